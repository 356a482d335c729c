// Converting the program's documents through LibreOffice, to read back what a user's word processor
// shows. One LibreOffice per test program, started at its first conversion and listening on a pipe of
// its own, converts every document of the run (tests/comun/convierte_documentos.py asks it through
// LibreOffice's Python bridge): a start of the whole office costs seconds, a conversion a fraction of
// one. Without that bridge, or when the office does not answer, each conversion starts LibreOffice
// as before (`soffice --convert-to`, with a profile of the test's own).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Converts the documents into `carpeta` (created when missing) in the format `formato`, as
// `soffice --convert-to` takes it: "pdf", or "<extension>:<filter>[:<options>]". The converted files'
// paths, in the same order. A failed conversion is a test failure showing LibreOffice's output.
std::vector<std::filesystem::path> ConvierteDocumentos(const std::vector<std::filesystem::path> &documentos,
                                                       const std::filesystem::path &carpeta,
                                                       const std::string &formato = "pdf");
