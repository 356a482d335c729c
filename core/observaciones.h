// The project's free observations text, printed in the reports when the observations option is
// on. It lives in "OBSERVACIONES.TXT" of the working folder (raw bytes, no terminator), so it is
// saved and opened with the project. The caller passes the working folder of the project manager.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The text; nullopt when the file is missing, empty or cannot be read.
std::optional<std::string> LeeObservaciones(const std::filesystem::path &carpeta_trabajo);
// Writes the text (an empty file for a null text); false when it was not written whole.
bool GuardaObservaciones(const std::filesystem::path &carpeta_trabajo, const char *texto);
