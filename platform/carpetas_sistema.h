// Known folders and environment of the machine, in the terms the system asks for them:
//   application data (per user)  $XDG_DATA_HOME, else $HOME/.local/share
//   common application data      $ORBEL_COMMON_DIR, else the user's application data
//   documents                    $XDG_DOCUMENTS_DIR, else $HOME/Documents
//   TEMP                         a private folder of the user: $TMPDIR (else /tmp)/orbel-<uid>,
//                                mode 0700, so that the system's fixed names (PROYTMP,
//                                proyecto.mdb, OrbelTemp.ini, PLANO.TMP) never meet another
//                                user's files on a shared /tmp
//   USERPROFILE                  $HOME
// The program folder is the folder of the running executable (or $ORBEL_DIR_PROGRAMA), and its
// installed data live in its DATOS subfolder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Empty path when the machine gives none (no variable and no home folder).
std::filesystem::path ObtenCarpetaDatosAplicacion();
std::filesystem::path ObtenCarpetaDatosComunes();
std::filesystem::path ObtenCarpetaDocumentos();

// The user's private temporary folder, created when missing. When the usual place is taken by
// something that is not a private folder of this user, a folder under the user's cache folder
// stands in for it. Empty path when no private folder can be had.
std::filesystem::path ObtenCarpetaTemporalPrivada();

// Where the private temporary folder is usually made: $TMPDIR (else /tmp)/orbel-<uid>.
std::filesystem::path ObtenCarpetaTemporalHabitual();

// The runtime folder the desktop libraries want ($XDG_RUNTIME_DIR): when it is not set, or is not
// a private folder of this user (owned, closed to others, not a link), the private temporary
// folder is given in its place, so that they neither
// make one of their own nor warn about it. False when no private folder can be had.
bool PonCarpetaEjecucionPrivada();

// Environment variables by their Windows names: TEMP and TMP give the private temporary folder,
// USERPROFILE the home folder; any other name is read as it is. Nullopt when not set.
std::optional<std::string> LeeVariableEntorno(std::string_view nombre);

// Full path of the running executable as it was started (a second name of the same file keeps its
// own name), its file name, and its folder.
std::filesystem::path ObtenRutaPrograma();
std::string ObtenNombreFicheroEjecutable();
std::filesystem::path ObtenCarpetaPrograma();
// {program folder}/DATOS
std::filesystem::path ObtenCarpetaDatosPrograma();

// A name that comes from data (photometric file, pictogram, logo, catalogue folder) looked up under
// `carpeta` without regard to letter case, one path component at a time, as Windows would find it.
// The path of the existing entry; when some component is not found, the path as given.
std::filesystem::path BuscaFicheroSinMayusculas(const std::filesystem::path &carpeta,
                                                const std::filesystem::path &nombre);
