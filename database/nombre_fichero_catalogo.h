// Names of files that come from catalogue tables (photometric files, pictograms): they are used to
// copy and delete files of the program's own folders, so only a bare file name is accepted.
#pragma once

#include <string_view>

// True for a non-empty name without folder separators, without "." or ".." as the whole name,
// without control characters and without a drive colon.
bool EsNombreFicheroSimple(std::string_view nombre);
