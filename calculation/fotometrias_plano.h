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

// Fixed folders in place of the two searched before DATOS/FOTO (tools and tests). Left empty, each
// look-up takes the open project's DISTLUM inside the working folder once the project has been
// saved, and the working catalogue's photometry folder after refreshing the catalogue link.
void PonCarpetasFotometrias(const std::filesystem::path &distlumProyecto,
                            const std::filesystem::path &catalogo);

// The path of a photometric file by the search order; the DATOS/FOTO path (existing or not) when
// no earlier folder holds it. Empty for an empty name.
std::filesystem::path ObtenRutaFotometria(const std::string &nombre);

// Releases any list, then loads each distinct name (any case) that opens as a sound file; names
// that cannot be found or opened are skipped (the calculation reports them). The number loaded.
int32_t CargaFotometrias(const std::vector<std::string> &nombres);
// Releases any list, then loads the photometric files of the products placed on the plan as the
// project database records them: the distinct FichNarel of the PRODUCTOS rows whose CodProd is that
// of a PRODUCTOSUTILIZADOS row of the plan. -1 (and no list) when there is no data module or the
// query fails; else the number loaded.
int32_t CargaFotometriasPlano(const char *idPlano);
// The same for the current plan: what every calculation loads before it starts.
int32_t CargaFotometriasPlanoActual();
// Closes every loaded file and forgets the list.
void LiberaFotometrias();
// The loaded file of that name (its last path component, any case); null when none or no list.
const Fotometria *BuscaFotometria(const std::string &nombre);

// Copies photometric files, found by the search order, into the folder (created when missing): of
// every product of PRODUCTOS with no name and no code; of the products of that reference name; of
// the product of that name and code (of that code when no name is given). A file already in the
// folder stays unless its layout is bad, when the catalogue's or DATOS/FOTO's copy replaces it.
// Rows without a file name copy nothing. 0 ok; -1 when there is no data module, the query failed
// or any copy failed (a missing file included); the other files are still copied.
int CopiaFotometriasADir(const char *codigo, const char *nombre, const std::filesystem::path &carpeta);
