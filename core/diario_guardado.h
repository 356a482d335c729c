// The journal of a save in place (proyecto_dir_trabajo.h) and the save's temporary names. A save
// names its files with a mark of its own (FichaGuardado), so that two saves never take each
// other's files. Before it writes a new file it puts a journal in the project folder naming the
// temporary files it is about to make; once they are all on the disk it replaces that journal
// with one that also says which new file takes which name and which of the project's files go.
// Whoever finds a journal (the save itself, the next save, an opening, the next start) finishes it:
// the renames and deletes it lists that are still to do, and its temporary files that are left.
// A journal that only names temporary files is of a save that never reached its renames: it is
// undone (its temporary files go) only when the program that wrote it is provably no longer
// saving (this computer's, ended, or this program between saves), by the rule that judges a lock
// file's holder (JuzgaProgramaNombrado); another computer's is left alone, as its save may be
// under way. What the write of a journal cut short left (its temporary copy) goes likewise, judged
// by the owner it names.
//
// Finishing touches only what the journal may name: a rename only from a temporary name of the
// journal's own save to a name that is free or the project's own, a delete only of a file the
// project takes for its own (the caller says which), each an ordinary file in the project folder or
// in one of its own folders, never through a link. A file at a journal's name that is not one of
// ours, whole (cut short, another program's, a user's, naming paths outside the project or names
// longer than the file system takes), is never acted upon and never blocks a save: it is left as it
// is and named to the caller. So is another save's journal whose finishing fails for a reason of
// the names it gives (a path too long, another file system, a folder where a file was, a busy file);
// a failure of the disk or of the permissions fails the finishing, as a save must not go on over a
// cut save. Either way the folder may hold a mix of two versions: an opening opens none of it
// (DiariosQueCambian) until the journal is finished, or until a whole save supersedes it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// The name of the journal of an earlier version's save (one at a time, without a mark), which is
// still finished; a save now writes its journal under that name, "-" and its mark.
inline constexpr const char *kDiarioGuardado = ".guardado-en-curso";
inline constexpr const char *kCabeceraDiario = "ORBEL GUARDADO 1";
// The temporary name of a new file in its final folder: the prefix, the save's mark, "-" and a
// number (an earlier version's: the prefix and a number).
inline constexpr const char *kPrefijoNuevo = ".orbel-nuevo-";

// A name's line in a list of names, one a line (the journal, the record of the project's own
// files). A name with a line break is written escaped after a "/", which no file name holds: "\n"
// for the line break, "\\" for a backslash, so that the name comes back whole; every other name
// keeps its plain line, as a record has always held it.
std::string LineaFicheroPropio(const std::string &nombre);
// The name of a line (LineaFicheroPropio); nothing for an escape it does not know.
std::optional<std::string> NombreFicheroPropio(const std::string &linea);

// A new mark for a save: sixteen hexadecimal digits drawn at random.
std::string FichaGuardado();
// The journal's name and the temporary name of the `numero`th new file of the save `ficha`.
std::string NombreDiario(const std::string &ficha);
std::string NombreNuevo(const std::string &ficha, int numero);
// Whether a path relative to the project folder may be in a journal: a name (any bytes but "/",
// not "." or "..") in the folder or in one of `carpetasPropias`; no absolute path, no "..".
bool EsRutaDelDiario(const std::filesystem::path &relativa, const std::vector<std::string> &carpetasPropias);

struct DiarioGuardado {
  std::string duenno;                            // the program that writes it (DuennoGuardado)
  std::vector<std::filesystem::path> temporales; // the temporary files the save makes
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> renombres; // temporary name → final name
  std::vector<std::filesystem::path> borrados;                                    // the project's files that go
};

// This program, as its journals name it (ProgramaPropio): the computer's host name, its boot, the
// process and its start, the machine id; one line, fields split by tabs.
std::string DuennoGuardado();
std::string TextoDiario(const DiarioGuardado &d);
// Writes the journal of the save `ficha` into {carpeta}, on the disk. A COPIA_* code.
int EscribeDiario(const std::filesystem::path &carpeta, const std::string &ficha, const DiarioGuardado &d);

// While an object lives, the save `ficha` runs in this program: its journal is not undone.
class FichaEnCurso {
public:
  explicit FichaEnCurso(std::string ficha);
  ~FichaEnCurso();
  FichaEnCurso(const FichaEnCurso &) = delete;
  FichaEnCurso &operator=(const FichaEnCurso &) = delete;

private:
  std::string ficha_;
};

// Whether the project's file at a path relative to the project folder may be deleted or replaced
// by a journal (the caller's judgement of what is the project's own).
using EsPropioDelDiario = std::function<bool(const std::filesystem::path &relativa)>;

// Another save's journal that could not be finished, and why: the file whose rename or delete
// failed (empty when no step of it was reached) and the system's reason.
struct DiarioSinTerminar {
  std::filesystem::path diario;
  std::error_code causa;
  std::filesystem::path fichero;
};

// Finishes the journals of the project folder {carpeta} (its earlier version's one and each save's)
// and removes the copies their writes cut short left, of saves that have ended. `soloFicha`, when
// given, the one journal of that save alone. False, with errno, when a step failed. The files at
// journal names that are not journals of ours are added to `ajenos`; another save's journals left
// unfinished, whatever the reason, to `sinTerminar` (one whose step failed for a reason of its
// names is left and the finishing goes on; any other failure ends it).
bool TerminaDiarios(const std::filesystem::path &carpeta, const std::vector<std::string> &carpetasPropias,
                    const EsPropioDelDiario &esPropio, std::vector<std::filesystem::path> *ajenos,
                    const std::string &soloFicha = {}, std::vector<DiarioSinTerminar> *sinTerminar = nullptr);
// Whether {carpeta} holds a file at a journal's name, or the copy a journal's write left.
bool HayDiarios(const std::filesystem::path &carpeta);
// The journals of ours, whole, in {carpeta} that rename or delete files: saves cut short after they
// wrote their new files, whose folder holds a mix of two versions until they are finished. Judged
// by the names and contents TerminaDiarios takes; a file at a journal's name that is no journal of
// ours is none of them.
std::vector<std::filesystem::path> DiariosQueCambian(const std::filesystem::path &carpeta,
                                                     const std::vector<std::string> &carpetasPropias);
// What SuperaDiarios left of the other saves' journals that rename or delete.
struct DiariosNoSuperados {
  // Of a save that may still be under way, as far as this program can tell: not known to have ended
  // by the rule that judges a lock file's holder, in a folder where no lock file of this save's
  // keeps other saves out. The user decides (AnulaDiarios).
  std::vector<std::filesystem::path> dudosos;
  // Of a save that has ended, that could not be made void, and why (`fichero` the journal itself):
  // a later finishing would put their files over the newer ones.
  std::vector<DiarioSinTerminar> fallidos;
};
// Once the save `fichaPropia` has written the journal that puts a whole version in place in
// {carpeta}: the other journals there that rename or delete are of older saves, cut short, which
// no later finishing may ever put over this one. Each whose save has ended is made void: first
// written again without its renames and deletes (its new files not yet renamed named as temporary
// files of its own; an earlier version's journal, which names no temporary files, left naming
// nothing), then undone: its temporary files and the journal go. Where it cannot be written again
// it is removed, then its temporary files. A save has ended when the rule that judges a lock file's
// holder says so, or when `sinOtroGuardado` says that no other save can be under way in the folder
// (this save holds the folder's lock file, asked before each journal): then every such journal,
// another computer's, an earlier version's, one whose owner line cannot be read, is the remains of
// a save that ended.
DiariosNoSuperados SuperaDiarios(const std::filesystem::path &carpeta, const std::vector<std::string> &carpetasPropias,
                                 const std::string &fichaPropia, const std::function<bool()> &sinOtroGuardado);
// Makes void, as SuperaDiarios does, the journals named that still rename or delete (the user has
// said that their saves have ended); those that could not be, and why.
std::vector<DiarioSinTerminar> AnulaDiarios(const std::filesystem::path &carpeta,
                                            const std::vector<std::string> &carpetasPropias,
                                            const std::vector<std::filesystem::path> &diarios);
// Flushes each folder of the set; false, with errno, at the first that fails.
bool SincronizaCarpetas(const std::set<std::filesystem::path> &carpetas);
