// The photometry list: the photometric files of the products of one plan, loaded around each
// calculation (grid, point objects, signs) and found by file name. A file is looked for in the
// open project's DISTLUM folder (once the project has been saved), then in the working catalogue's
// photometry folder, then in DATOS/FOTO of the program; names are matched without regard to case.
// Program-wide state, main thread only; at most one list exists.
#pragma once

#include "calculation/fotometria.h"

#include <filesystem>
#include <string>
#include <vector>

// The folders searched before DATOS/FOTO: the project's DISTLUM (empty while the project has not
// been saved) and the catalogue's photometry folder (empty when the catalogue gives none). The
// project manager and the catalogue link set them.
void PonCarpetasFotometrias(const std::filesystem::path &distlumProyecto, const std::filesystem::path &catalogo);

// The path of a photometric file by the search order; the DATOS/FOTO path (existing or not) when
// no earlier folder holds it. Empty for an empty name.
std::filesystem::path ObtenRutaFotometria(const std::string &nombre);

// Releases any list, then loads each distinct name (any case) that opens as a sound file; names
// that cannot be found or opened are skipped (the calculation reports them). The number loaded.
int32_t CargaFotometrias(const std::vector<std::string> &nombres);
// Closes every loaded file and forgets the list.
void LiberaFotometrias();
// The loaded file of that name (its last path component, any case); null when none or no list.
const Fotometria *BuscaFotometria(const std::string &nombre);
