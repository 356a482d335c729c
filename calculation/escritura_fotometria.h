// Writes photometric files in the layout read by fotometria.h: the stand-in catalogue installs
// them and the sample files of DATOS/FOTO are made with it. The writer writes what the record
// holds, consistent or not (each parallel's count as stored, then all its intensities), so that
// the tests can also build files that the reader must refuse.
#pragma once

#include "calculation/fotometria.h"

#include <filesystem>
#include <string>

// The file's bytes. The header text (UTF-8) is written in Windows-1252 followed by 0x1A and zero
// filler; a text of 512 bytes or more fills the header without end mark.
std::string ComponeBytesFotometria(const Fotometria &fotometria);

// Writes the bytes to the path, replacing any file there; false when it cannot be written whole.
bool EscribeFicheroFotometria(const std::filesystem::path &ruta, const std::string &bytes);
