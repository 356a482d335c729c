// Locks on a folder that programs of several accounts share (a project folder in a shared projects
// folder), on this computer and on others. Two kinds, independent of each other:
//  - the lock of the folder's contents: exclusive while a program writes the folder's files (a
//    save), shared while one reads them (an opening copies them). Taking it never blocks: a caller
//    that must wait tries again. It is two locks in one:
//     * flock on the folder's own directory: no file is made, any account that can read the
//       folder can take it, and the kernel lets it go when the holder ends in any way. It keeps
//       programs apart only where the file system makes it reach: on a local file system.
//       NFS refuses an exclusive one on a folder, and older SMB clients, sshfs and other FUSE
//       file systems grant it on one computer only.
//     * the lock file (kFicheroBloqueoCarpeta) in the folder, made by the exclusive lock and
//       removed when it is let go; it names its holder: the user, the computer and the process.
//       It is whole or absent: written and flushed under a hidden name of its maker's own
//       (`.orbel-bloqueo.<16 hex digits>`, readable by every account that can read the folder),
//       then linked to its name, which fails when the name is taken (the server decides on NFS
//       and SMB); where the file system makes no hard links, made with an exclusive create and
//       flushed before it is closed. It is present only while a program writes the folder. One
//       left by a program of this computer that has ended is taken over; so is one empty or cut
//       short (an earlier version's, or one a power cut emptied) once it is older than writing
//       one takes, by the clocks or by this process's own watch of it. One of another computer
//       is not judged here: the caller asks the user (OTRO_EQUIPO, Titular(), Releva). An entry
//       at that name that is no regular file is the user's: never touched; the exclusive lock
//       then has flock alone (EntradaAjena()), the shared one ignores it. The shared lock makes
//       no lock file: it waits while a live program of this computer holds one, and removes one
//       a program of this computer left when it ended, or a cut one.
//  - marks that tell the other programs what this one does with the folder: it has it open, or it
//    is saving it. Each is a read lock (an open file description lock, which never excludes
//    anybody) on one byte of the directory, at an offset made of the mark and the account's user
//    id, so that another program learns whose it is from the lock itself.
// A lock is on the folder the path names when it is taken: a folder moved away meanwhile is let go
// and the one now at the path taken instead.
// On network file systems (NFS, SMB) no marks are made: there flock is made of the same kind of
// locks, and a mark held for as long as a project is open would stand in the way of every save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

enum class ModoBloqueoCarpeta {
  COMPARTIDO, // reading the folder's files: many at once, never while one writes them
  EXCLUSIVO,  // writing them: one at a time
};

enum class EstadoBloqueoCarpeta {
  TOMADO,        // this process holds it
  OCUPADO,       // another program holds it in a mode that excludes this one
  OTRO_EQUIPO,   // the lock file of another computer (or one whose holder cannot be read) is there
  NO_DISPONIBLE, // no folder at the path, or it cannot be opened or locked: nothing is known
};

// The name of the folder's lock file: hidden, the program's own.
inline constexpr const char *kFicheroBloqueoCarpeta = ".orbel-bloqueo";

// Who holds a folder's lock file, as it says.
struct TitularBloqueoCarpeta {
  bool legible = false;    // whether it was read whole (else only `tomado` is known, from the file)
  bool esteEquipo = false; // made on this computer
  std::string usuario;     // login name
  std::string equipo;      // host name
  int64_t proceso = 0;
  // When it was made: seconds since 1970, by its computer's clock (the file's time where it does
  // not say); 0 when unknown (no time, or none HoraBloqueoValida takes).
  int64_t tomado = 0;
};

// Whether a lock file's time can be one: from 2000 on and at most a day ahead of this computer's
// clock. Any other (a garbage field, a file system's bogus time) is unknown.
bool HoraBloqueoValida(int64_t segundos);

// The lock of a folder's contents, held by this object until it is let go or destroyed. Within
// this process a folder's lock is taken once and shared by every holder that asks for it again
// (a save inside a save): it is let go with the last of them. A process that holds the shared
// lock of a folder gets NO_DISPONIBLE when it asks for the exclusive one.
class BloqueoCarpeta {
public:
  BloqueoCarpeta() = default;
  ~BloqueoCarpeta();
  BloqueoCarpeta(BloqueoCarpeta &&) noexcept;
  BloqueoCarpeta &operator=(BloqueoCarpeta &&) noexcept;
  BloqueoCarpeta(const BloqueoCarpeta &) = delete;
  BloqueoCarpeta &operator=(const BloqueoCarpeta &) = delete;

  // Tries once, without waiting (a lock held here already is let go first). The exclusive lock
  // also marks the folder as being saved by this account (UsuariosConMarcaCarpeta). TOMADO when
  // either lock was taken; NO_DISPONIBLE when neither could be (SinBloqueo() then tells a folder
  // that is there but cannot be locked in any way from one that is not there or cannot be
  // written, where nothing can be saved).
  EstadoBloqueoCarpeta Toma(const std::filesystem::path &carpeta, ModoBloqueoCarpeta modo);
  // After OTRO_EQUIPO, as the user asked: the exclusive lock takes over the lock file the last try
  // found, only if it is still that one (else the answer of a new try); the shared lock goes on
  // without minding it.
  EstadoBloqueoCarpeta Releva(const std::filesystem::path &carpeta, ModoBloqueoCarpeta modo);
  void Suelta();
  bool Tomado() const { return static_cast<bool>(tomado_); }
  // The holder of the lock file that the last try found (OCUPADO, OTRO_EQUIPO); `legible` false
  // when it found none.
  const TitularBloqueoCarpeta &Titular() const { return titular_; }
  // After NO_DISPONIBLE: the folder is there, and neither flock nor a lock file could be had.
  bool SinBloqueo() const { return sinBloqueo_; }
  // After a try of the exclusive lock: the entry at the lock file's name that is no regular file
  // (a folder, a link, a pipe: the user's, left as it is), which kept the lock file from being
  // made; empty when there is none.
  const std::filesystem::path &EntradaAjena() const { return entradaAjena_; }
  // After Releva of the exclusive lock answered NO_DISPONIBLE: why the lock file the user chose to
  // take over could not be (an errno value); 0 otherwise.
  int ErrorRelevo() const { return errorRelevo_; }

  struct Abierto;
  // What identifies a lock file on the disk: the same file, unchanged.
  struct Identidad {
    dev_t dispositivo = 0;
    ino_t inodo = 0;
    off_t tamanno = 0;
    int64_t modificado = 0; // seconds
    long modificadoNs = 0;
    bool operator==(const Identidad &) const = default;
  };

private:
  EstadoBloqueoCarpeta TomaFichero(const std::filesystem::path &carpeta, ModoBloqueoCarpeta modo,
                                   bool relevo);

  std::shared_ptr<Abierto> tomado_;
  TitularBloqueoCarpeta titular_;
  std::string contenidoVisto_; // the lock file's bytes the last try found (none when unreadable)
  Identidad identidadVista_;   // and the file itself
  std::filesystem::path entradaAjena_;
  int errorRelevo_ = 0;
  bool sinBloqueo_ = false;
};

// Whether this process holds the exclusive lock of the folder now at that path with a lock file of
// its own: the entry at the lock file's name is still the very file it made (nobody took it over).
// While it is so, no other program that keeps the lock file is saving into the folder, on this
// computer or on another; where the save has flock alone, or no lock, it is false.
bool FicheroBloqueoPropio(const std::filesystem::path &carpeta);

enum class MarcaCarpeta {
  ABIERTA,   // a program has the folder's project open
  GUARDANDO, // a program is saving into it (held with the exclusive lock)
};

// The user ids of the accounts whose programs other than this one mark the folder so, each once,
// in increasing order; empty when none does or nothing can be known.
std::vector<uid_t> UsuariosConMarcaCarpeta(const std::filesystem::path &carpeta, MarcaCarpeta marca);

// Marks the folder as open in this program, until another folder is marked, the mark is removed
// or the process ends; one folder at a time. False when no mark could be made (no folder, a
// network file system, no locks there).
bool MarcaCarpetaAbierta(const std::filesystem::path &carpeta);
void QuitaMarcaCarpetaAbierta();

// The login name of an account; its number as text when the system knows no name for it.
std::string NombreUsuario(uid_t usuario);

// A program as a lock file or a save's journal names it: enough to tell, on this computer, whether
// it has ended. One rule judges both.
struct ProgramaNombrado {
  std::string equipo;   // host name
  std::string maquina;  // the installation's machine id; empty where the record does not say
  std::string arranque; // the computer's boot id when it wrote
  int64_t proceso = 0;  // process id
  uint64_t inicio = 0;  // when the process started, in clock ticks since the boot (0 unknown)
};
enum class EstadoProgramaNombrado {
  VIVO,        // a live process of this computer (this very process included)
  TERMINADO,   // of this computer, and ended (killed, crashed, the computer restarted)
  OTRO_EQUIPO, // another computer's, or one that cannot be told: nothing can be known from here
};
// This process, as it names itself.
ProgramaNombrado ProgramaPropio();
// Whether a record of that program's was made on this computer: the same host name and, where the
// record names one, the same machine id (two computers may share a host name).
bool EsProgramaDeEsteEquipo(const ProgramaNombrado &programa);
// Of this computer: ended when the computer has restarted since, or no process of that id and
// start runs now. Where /proc hides other accounts' processes, a process is alive as long as its id
// is in use.
EstadoProgramaNombrado JuzgaProgramaNombrado(const ProgramaNombrado &programa);

// Test seams. What flock answers on a folder, as a network file system does: the system's own
// answer, refused (NFS), or granted to every program (a lock that reaches this computer only, seen
// from two computers); and what making the lock file answers: the system's own (0), or the error
// given. The name of this computer ("" for its own): a program under another name is another
// computer.
enum class RespuestaFlockCarpeta {
  SISTEMA,
  REHUSADO,
  CONCEDIDO
};
void PonRespuestaFlockCarpeta(RespuestaFlockCarpeta respuesta);
void PonErrorFicheroBloqueoCarpeta(int error);
// The steps of the making of a lock file, each called once it is done: a test stops the program
// there (as a kill or a power cut would). An empty function removes the hook.
enum class PasoFicheroBloqueo {
  TEMPORAL_ESCRITO, // written and flushed under its maker's own name, not linked yet
  ENLAZADO,         // linked to its name and the folder flushed; the maker's name still there
  NOMBRE_CREADO,    // where no hard link can be made: the name made, nothing written in it yet
};
void PonGanchoFicheroBloqueoCarpeta(std::function<void(PasoFicheroBloqueo paso)> gancho);
// What link(2) answers when the lock file is linked to its name: the system's own (0), or the
// error given (EPERM: a file system that makes no hard links).
void PonErrorEnlaceFicheroBloqueoCarpeta(int error);
// What opening an existing lock file answers: the system's own (0), or the error given (EACCES:
// another account's, that this one may not read).
void PonErrorLecturaFicheroBloqueoCarpeta(int error);
// This process's monotonic clock, in milliseconds, by which it times a cut lock file it watches;
// an empty function gives back the system's.
void PonRelojFicheroBloqueoCarpeta(std::function<int64_t()> milisegundos);
void PonNombreEquipo(const std::string &nombre);
// /proc as mounted so that other accounts' processes are hidden: no process but this one is seen.
void PonProcesosOcultos(bool ocultos);
// The name of this computer, as the lock file names it.
std::string NombreEquipo();
