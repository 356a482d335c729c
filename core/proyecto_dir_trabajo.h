// The open project between its own folder and the working folder: opening (the project folder
// copied into the working folder, its plan files checked, its database prepared), setting up a
// new project, loading what the working folder holds (also the recovery after an unclean end,
// with the current plan taken back from PLANO.TMP), and saving the working folder back into a
// project folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

struct Lista;

// File names of the plan list's entries marked damaged / written by a newer version.
std::vector<std::string> ListaFicherosPlanosDannados(Lista *planos);
std::vector<std::string> ListaFicherosPlanosNuevos(Lista *planos);

// Whether the private temporary folder, and the working folder in it, may be written: its path
// still names the folder this run locked. When a cleaner deleted it, or it was moved away and
// something put in its place, nothing is written there; `avisa` tells the user so in a box.
bool DirTemporalIntacto(bool avisa);
// What a box says when a write to the project database kept in the private folder (the exchange
// database; `carpeta` names its folder) failed: string 512 naming it, or, when that folder was
// deleted or replaced, why nothing was written there (the text of DirTemporalIntacto's box).
std::string TextoFalloBaseDatosTemporal(const std::string &carpeta);

// {working folder}/PROY.DAT exists.
bool HayProyectoEnDirTrabajo();
// Loads the working folder's project and recovers the current plan from PLANO.TMP: 0 ok; 2 the
// project file cannot be read (the open project is unchanged); 5 no exchange database.
enum EstadoCargaProyectoDirTrabajo : int {
  CARGA_DIR_TRABAJO_OK = 0,
  CARGA_DIR_TRABAJO_SIN_PROYECTO = 2,
  CARGA_DIR_TRABAJO_SIN_BASE_INTERCAMBIO = 5,
};
[[nodiscard]] int CargaProyectoDirTrabajo();
// Writes the open project to {working folder}/PROY.DAT; GuardaProyecto's code.
[[nodiscard]] int GuardaProyectoDirTrabajo();
// Opens the project in {last project folder}/{nombre} (null: a new project). 0 done; -1 the
// working folder could not be prepared or a new project could not be set up; -2 the project could
// not be opened and a new one was set up; -3 its database could not be prepared (new project);
// -5 the exchange database could not be rebuilt (new project). Only the project's own files come
// into the working folder (its plan files, hidden ones too, and the files under the names it keeps
// for itself); the user's other files stay in the project folder alone, and the names brought are
// recorded as the project's own there. No other file of the user's is opened: only files named as
// plans (the program's plan file names, ".pln", and those the project's database lists) are read to
// be judged. A save of the folder cut short is finished first (TerminaGuardadoInterrumpido),
// under the lock the copy takes, wherever the folder is. Another program's files named as plans
// (".pln"), and those that cannot be read, are
// the user's: a box names them, no plans of this program, left as they are. A plan file under a
// name the project keeps for itself
// (EsNombreReservadoProyecto, a hidden name included) is renamed in the working folder before its
// database is opened ("<name>.pln", without leading dots), and a box names it.
// The folder's lock (AperturaCompartida) is taken before anything of the open project is touched:
// when it is not (No at another computer's lock file, another program's save that did not end in
// time), nothing changes. The files are first copied aside and checked to be of one version: what
// they were before the copy (identity, size, times; the lock file and the save journals there) is
// what they are after it, else another program saved meanwhile and they are copied again, a few
// times at most (a box says so when the folder never settles). Every file and folder is copied
// whole, or nothing opens: a box names the private temporary folder, what the copy needs and what
// is free there when it is short of room, else the file or folder that could not be copied and the
// system's reason. A save cut short that this account
// cannot finish there leaves a mix of two versions in the folder: a box says why the project is
// not opened. Only then is the open project let go, and the project file recorded as the one open
// here is the one the checked copy brought (a save that lands after it is told by the next save).
enum EstadoAbreProyecto : int {
  ABRE_PROYECTO_OK = 0,
  ABRE_PROYECTO_SIN_DIR_TRABAJO = -1,
  ABRE_PROYECTO_NUEVO_EN_SU_LUGAR = -2,
  ABRE_PROYECTO_SIN_BASE_DATOS = -3,
  ABRE_PROYECTO_SIN_BASE_INTERCAMBIO = -5,
  // The project was not opened and the one open before stays open, untouched (its working
  // folder, plan, modified state and record of the disk): the user declined at a question, or a
  // box already said why (another program's save, a folder that kept changing, a cut save that
  // cannot be finished from here, a file or folder of the project that could not be copied). As Cancel in Abrir's list: no more is said. Never for a new
  // project (a null name), which takes no lock.
  ABRE_PROYECTO_SIN_ABRIR = -6,
};
[[nodiscard]] int AbreProyecto(const char *nombre);
// Test seam: called after each file an opening copies from the project folder (before the copy
// is checked), with its name there ("DISTLUM/" once a folder of its own is copied), and with an
// empty name once the copy is checked to be of one version, before the open project is let go.
// Null: none.
void PonGanchoCopiaApertura(std::function<void(const std::string &nombre)> gancho);
// Saves the working folder into the target folder X, in place: 0 ok, 1 failure. Only the
// project's own files there are written: its plans, PROY.DAT, its database (the scratch table
// AUXILIAR dropped from the saved copy), the files of DISTLUM and of the pictogram folder, and the
// files the record of the project's own files names; the project's files the working folder no
// longer has (a plan deleted) go. Nothing else of the folder is moved, renamed, linked, copied,
// opened or deleted, and the folder itself is never renamed. A journal naming the save's temporary
// files is written first; each new file is written under a temporary hidden name of this save's own
// (diario_guardado.h) in its final folder and flushed; then the journal, now also of what is
// renamed over what and what goes, is written again and flushed; then the renames (each folder
// flushed) and deletes; then the journal goes. A save, an opening or a start that finds a journal
// finishes it (TerminaGuardadoInterrumpido), so a power cut or a crash at any step leaves the old
// project or the new one whole. After the renames each final name must hold the very file this
// save wrote, in the folder it began in: when another program took or replaced one (another save
// at the same time, the folder moved away) the save fails, `causa` saying so
// (TextoGuardadoFallido). An entry of the user's at a name the save needs (a folder named as a plan
// file, the user's own PROY.DAT) is never replaced: a box names them before anything is written
// and offers to keep them under a name of their own ("… (2)"); a no saves nothing. Nothing is
// written when a plan the open project knows of (its plan list, the plans table of the working
// folder's database) is missing from the working folder: a box names the plans; nor when the
// working folder is gone (CompruebaDirTrabajoParaGuardar). What a save of an earlier version cut
// short left beside X is put back first (RecuperaGuardadosInterrumpidos). A progress form is shown
// while the files are written. On a failure `causa` (when given) gets the system's reason for the
// step that failed, if it has one, and a target folder that was empty (as the folder chooser makes
// it) is not left behind. The whole save holds the folder's lock (GuardadoCompartido): another
// program's save into it is waited for, and when it does not end in time a box says so and nothing
// is written.
// Results of the saves and deletes of a project folder (0 done, 1 not).
enum ResultadoCarpetaProyecto : int {
  CARPETA_PROYECTO_OK = 0,
  CARPETA_PROYECTO_FALLO = 1,
};
[[nodiscard]] int GuardaProyectoEnDir(const char *destino, std::error_code *causa = nullptr);
// Finishes the saves of the project folder `carpeta` that a power cut or a crash cut short: for
// each journal there (diario_guardado.h), the renames and deletes it lists that are still to do
// are done, each folder flushed, the temporary files it names removed and the journal removed.
// Only the project's own files (as the save judges them) are replaced or deleted, never through a
// link. Running it again does nothing more. A file at a journal's name that is not one of ours is
// left as it is and blocks nothing. False, with errno, when a step failed.
bool TerminaGuardadoInterrumpido(const std::filesystem::path &carpeta);
// The box of a save that failed: string 81, then the reason when there is one (the system's, or
// that another program took or replaced the files the save had just put in place).
std::string TextoGuardadoFallido(const std::error_code &causa);
// The box of a project folder that fails the writability test (`causa` its reason): a full disk is
// said as TextoGuardadoFallido says it; else string 81 and 316 with the folder.
std::string TextoCarpetaProyectoNoEscribible(const std::string &carpeta, const std::error_code &causa);
// At the start and when the projects are listed: finishes the saves of the project folders of a
// projects folder that a power cut or a crash cut short (TerminaGuardadoInterrumpido of each one
// with a journal), and puts back what a save of an earlier version, which renamed the project
// folder aside, left hidden (.X.guardando, .X.anterior, or both; X a project folder's name): the
// new copy under X when it is complete and opens whole (its PROY.DAT reads, its plans are all there
// and parse, its database opens), else the old one. The other copy is emptied into X, where only
// what is provably the project's old version goes (the very file X holds, by its inode; a file
// under the exact name of one of the project's files X holds) and everything else is moved across,
// under a name of its own ("… (2)") where the name is taken (what is left of a new copy that was
// never completed is not moved in: it is set aside whole, as is the other copy when the one under
// X does not open whole, under a name of its own, ".X.anterior.conservada", that nothing takes
// again). One box tells the user which projects were restored, where the copies kept
// are, and what of the user's is kept under another name or could not be moved. What a
// writability probe (CompruebaDirEscribible) cut short left in the projects folder is removed.
// A project another program is saving now (its folder's lock held) is left alone: its save is
// under way, not cut short. A file at a journal's name that is no journal of ours is named in a
// box, once in a run, and left as it is. Returns how many projects it names.
int RecuperaGuardadosInterrumpidos(const std::filesystem::path &carpeta);
// Deletes a folder with everything in it: 0 ok, 1 failure.
[[nodiscard]] int BorraDirProyecto(const char *carpeta);
// Asks about the signage review when still open and signage is on; a yes records it.
void ConfirmaSenalizacionRevisada();
// The end of every save of the project, once the current plan is saved: the target
// {last project folder}/{project folder} is checked for writing (string 81 and 316 when it cannot
// be written), the signage review asked about, and the working folder saved into it (string 81
// when that fails). On success the project is marked saved and not modified. 0 saved, 1 not.
[[nodiscard]] int GuardaProyectoEnCarpetaProyecto();
// The question before a save into the existing folder `carpeta` (Save as over it): it names what
// the save will replace there (the project's own files, as the save judges them, and the
// program's subfolders), says that everything else stays, or says that the folder holds no project
// and none of its files is replaced.
std::string TextoPreguntaGuardarEnCarpetaExistente(const std::string &carpeta);
// Before a save into `destino` that does not exist yet: the folder that holds it must take the new
// folder. When that folder exists and cannot be written, string 81 and 316 with that folder and
// the system's error text are shown and 1 is returned; else 0.
[[nodiscard]] int CompruebaCarpetaQueContieneProyecto(const std::string &destino);
// A name that can be a project folder's: not empty, not "." or "..", no "/" or "\".
bool EsNombreCarpetaProyecto(const std::string &nombre);
// The names the project folder, its working copy and the save keep for themselves, in any letter
// case, which neither a project folder nor a plan file may be given: hidden names (a leading dot:
// the save's completeness mark, its hidden copies and temporary files), PROY.DAT, PLANO.TMP,
// DISTLUM, the pictogram folder, the designer's logo, what this program and the catalogue program
// write into the working folder (kFicherosEscritosDirTrabajo: OBSERVACIONES.TXT, the budgets, the
// back cover, …), the project database and the other databases the program keeps beside it with
// every file the database engine adds under their names ("proyecto.mdb-journal", "-wal", "-shm",
// …), the names the writability probe makes ("TEMP" and seven capitals or digits, in that case
// only), and the suffixes of a save's leftovers (".guardando", ".anterior", ".conservada",
// ".apartado", numbered or not).
bool EsNombreReservadoProyecto(const std::string &nombre);
// The sentence that lists those names to the user.
std::string TextoNombresReservadosProyecto();
// A name the user may give a project folder: a project folder's name that is not reserved.
bool EsNombreCarpetaProyectoNuevo(const std::string &nombre);
// 0 when the name may be given a project folder; else a box says why not, and 1.
[[nodiscard]] int CompruebaNombreCarpetaProyecto(const std::string &nombre);
// Before a save: the private temporary folder must still be the one this run locked and the
// working folder must still be there (a temporary-files cleaner may have deleted either). 0; 1
// after a box that says which, the saved project untouched.
[[nodiscard]] int CompruebaDirTrabajoParaGuardar();
// A folder chosen for the project (the first save, "save as"): its last part, as chosen, becomes
// the project's folder name and the part before it the last project folder. 0; 1 when the path
// names no folder of its own, such as the file-system root (string 81 and 316 are shown), or when
// its last part is not a name a project folder may have (CompruebaNombreCarpetaProyecto).
[[nodiscard]] int PonCarpetaProyectoElegida(const std::string &elegida);
// Before opening, starting a new project or leaving: when the project or the current plan is
// modified, asks whether to save it (Yes, No, Cancel) and saves on Yes, the first save of a
// project going through the shell's folder chooser. 0 go on (saved or not wanted); 1 stop
// (cancelled, no folder chosen or the save failed). `pregunta`, when given, is the question's
// text in place of string 13's, with the project's name where its one "%s" stands.
enum DecisionGuardarProyecto : int {
  GUARDAR_PROYECTO_SIGUE = 0,
  GUARDAR_PROYECTO_PARA = 1,
};
[[nodiscard]] int PreguntaGuardarProyecto(const char *pregunta = nullptr);
