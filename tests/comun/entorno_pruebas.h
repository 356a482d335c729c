// Test environment: every test runs with its own empty folder, and every folder the program reads
// or writes (user data, common data, documents, temporary, home) points inside it. Message boxes
// are answered by a hook that presses the default button; tests may install their own.
#pragma once

#include <filesystem>
#include <string>

// What every test ends with, whatever it started and whatever faults it planned, so that the next
// one begins from the program's state before start-up in whatever order the tests run: the
// program's whole state released, the planned faults and the file, dialog and message-box hooks
// back to their defaults.
void RestableceEstadoPruebas();

// The folder of the running test (created empty before the test starts, removed after it).
std::filesystem::path CarpetaPrueba();

// Folder of the small fixture files of the tests (tests/fixtures).
std::filesystem::path CarpetaFixtures();
// Folder of the source tree and of the build tree.
std::filesystem::path CarpetaFuentes();
std::filesystem::path CarpetaBinarios();
// The stand-in catalogue program the tests start: the sanitized one (build/orbel-catalogo) from the
// sanitized copy of a test program, the optimised one (orbel-catalogo_optimizada) from the
// optimised copy, each built as the program it runs beside.
std::filesystem::path ProgramaCatalogoSuplente();

// Writes a file (creating its folders) and returns its path.
std::filesystem::path EscribeFicheroPrueba(const std::filesystem::path &ruta, const std::string &contenido);
std::string LeeFicheroPrueba(const std::filesystem::path &ruta);
