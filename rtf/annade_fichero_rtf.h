// Joins two RTF documents: the second becomes a new section at the end of the first, which is
// rewritten in place. Used to put a budget and its back cover behind a report.
#pragma once

#include <filesystem>

// Appends document `origen` (only read) to document `destino`: destino's last "}" and whatever
// follows it are replaced by "{\sect}\sectd " and origen's text after its first "{", so that
// origen's own final "}" closes the joined document. The new text goes to a file beside destino
// that then takes its place: on any failure destino is left exactly as it was.
// 0 joined; -1 an empty path; -2 a file cannot be opened (destino must be writable); -3 no
// memory; -4 writing the joined document failed; -5 destino holds no "}"; -6 origen no "{".
int AnnadeFicheroRTF(const std::filesystem::path &destino, const std::filesystem::path &origen);
