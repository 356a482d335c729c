// The journal of a save in place (proyecto_dir_trabajo.h): what a save writes into the project
// folder once every new file is on the disk under its temporary name, so that whoever finds it (the
// next save, the next start) finishes the renames and deletes it lists. Its writing, reading and
// finishing, and the save's temporary names.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// In the project folder while a save puts its new files in place: which new file takes which name
// and which of the project's files go. Its presence says that every new file is on the disk under
// its temporary name; whoever finds it (the next save, the next start) finishes the renames.
inline constexpr const char *kDiarioGuardado = ".guardado-en-curso";
inline constexpr const char *kCabeceraDiario = "ORBEL GUARDADO 1";
// The temporary name of a new file in its final folder: the prefix and a number.
inline constexpr const char *kPrefijoNuevo = ".orbel-nuevo-";

// A name's line in a list of names, one a line (the journal, the record of the project's own
// files). A name with a line break is written escaped after a "/", which no file name holds: "\n"
// for the line break, "\\" for a backslash, so that the name comes back whole; every other name
// keeps its plain line, as a record has always held it.
std::string LineaFicheroPropio(const std::string &nombre);
// The name of a line (LineaFicheroPropio); nothing for an escape it does not know.
std::optional<std::string> NombreFicheroPropio(const std::string &linea);

bool EsNuevoDelGuardado(const std::string &n);
// A file of a save's own under a temporary name: a new file not yet in place, or what a copy or
// the journal's writing cut short left (".{name}.copia-{process}-{count}").
bool EsTemporalDelGuardado(const std::string &n);

struct DiarioGuardado {
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> renombres; // temporary name → final name
  std::vector<std::filesystem::path> borrados;                                    // the project's files that go
};

std::string TextoDiario(const DiarioGuardado &d);
// The journal of {carpeta}; nothing when it is not one of ours, whole. `carpetasPropias`: the
// project's own folders, the only ones a journal's path may go into.
std::optional<DiarioGuardado> LeeDiario(const std::filesystem::path &carpeta,
                                        const std::vector<std::string> &carpetasPropias);
// Deletes the temporary files of a save of its own in the project folder and its own folders.
void BorraTemporalesDelGuardado(const std::filesystem::path &carpeta, const std::vector<std::string> &carpetasPropias);
// Flushes each folder of the set; false, with errno, at the first that fails.
bool SincronizaCarpetas(const std::set<std::filesystem::path> &carpetas);
// TerminaGuardadoInterrumpido (proyecto_dir_trabajo.h), with the project's own folders.
bool TerminaDiarioGuardado(const std::filesystem::path &carpeta, const std::vector<std::string> &carpetasPropias);
