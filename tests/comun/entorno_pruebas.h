// Test environment: every test runs with its own empty folder, and every folder the program reads
// or writes (user data, common data, documents, temporary, home) points inside it. Message boxes
// are answered by a hook that presses the default button; tests may install their own.
#pragma once

#include <filesystem>
#include <string>

// The folder of the running test (created empty before the test starts, removed after it).
std::filesystem::path CarpetaPrueba();

// Folder of the small fixture files of the tests (tests/fixtures).
std::filesystem::path CarpetaFixtures();
// Folder of the source tree and of the build tree.
std::filesystem::path CarpetaFuentes();
std::filesystem::path CarpetaBinarios();

// Writes a file (creating its folders) and returns its path.
std::filesystem::path EscribeFicheroPrueba(const std::filesystem::path &ruta, const std::string &contenido);
std::string LeeFicheroPrueba(const std::filesystem::path &ruta);
