#include "platform/bloqueo_carpeta.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The offsets of the marks: a range of 2^32 bytes for each, one byte per user id.
constexpr off_t kRangoMarca = off_t{1} << 32;
off_t BaseMarca(MarcaCarpeta marca) { return marca == MarcaCarpeta::ABIERTA ? kRangoMarca : 2 * kRangoMarca; }

using ClaveCarpeta = std::pair<dev_t, ino_t>;

int AbreCarpeta(const fs::path &carpeta) {
  int fd;
  do fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool Clave(int fd, ClaveCarpeta &clave) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  clave = {st.st_dev, st.st_ino};
  return true;
}

// Whether the path still names the folder open on fd.
bool NombraCarpeta(const fs::path &carpeta, const ClaveCarpeta &clave) {
  struct stat st {};
  return ::stat(carpeta.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && clave == ClaveCarpeta{st.st_dev, st.st_ino};
}

// Network file systems, whose flock is made of the same locks as the marks.
bool AdmiteMarcas(int fd) {
  struct statfs sf {};
  if (::fstatfs(fd, &sf) != 0) return false;
  switch (static_cast<uint32_t>(sf.f_type)) {
  case 0x6969u:     // NFS
  case 0x517Bu:     // SMB
  case 0xFF534D42u: // CIFS
  case 0xFE534D42u: // SMB2
    return false;
  default: return true;
  }
}

bool PonMarca(int fd, MarcaCarpeta marca) {
  if (!AdmiteMarcas(fd)) return false;
  struct flock fl {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = BaseMarca(marca) + static_cast<off_t>(::geteuid());
  fl.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The marks of other descriptions than fd's in [desde, hasta): a lock found splits the range, as
// the system names one conflicting lock at a time, not necessarily the first.
void BuscaMarcas(int fd, off_t desde, off_t hasta, off_t base, std::vector<uid_t> &usuarios) {
  if (desde >= hasta) return;
  struct flock q {};
  q.l_type = F_WRLCK;
  q.l_whence = SEEK_SET;
  q.l_start = desde;
  q.l_len = hasta - desde;
  if (::fcntl(fd, F_OFD_GETLK, &q) != 0 || q.l_type == F_UNLCK) return;
  const off_t inicio = std::max(q.l_start, desde);
  const off_t fin = q.l_len == 0 ? hasta : std::min(q.l_start + q.l_len, hasta);
  for (off_t o = inicio; o < fin && o < inicio + 1024; ++o) usuarios.push_back(static_cast<uid_t>(o - base));
  BuscaMarcas(fd, desde, inicio, base, usuarios);
  BuscaMarcas(fd, fin, hasta, base, usuarios);
}

// The mark of the folder open in this program.
struct MarcaAbierta {
  int fd = -1;
  ClaveCarpeta clave{};
};
MarcaAbierta &MarcaPropia() {
  static MarcaAbierta marca;
  return marca;
}

// --- Test seams.

RespuestaFlockCarpeta &RespuestaFlock() {
  static RespuestaFlockCarpeta respuesta = RespuestaFlockCarpeta::SISTEMA;
  return respuesta;
}
int &ErrorFicheroSimulado() {
  static int error = 0;
  return error;
}
std::string &EquipoSimulado() {
  static std::string nombre;
  return nombre;
}
bool &ProcesosOcultos() {
  static bool ocultos = false;
  return ocultos;
}
std::function<void(PasoFicheroBloqueo)> &GanchoFichero() {
  static std::function<void(PasoFicheroBloqueo)> gancho;
  return gancho;
}
int &ErrorEnlaceSimulado() {
  static int error = 0;
  return error;
}
int &ErrorLecturaSimulado() {
  static int error = 0;
  return error;
}
std::function<int64_t()> &RelojSimulado() {
  static std::function<int64_t()> reloj;
  return reloj;
}

void PasoFichero(PasoFicheroBloqueo paso) {
  if (GanchoFichero()) GanchoFichero()(paso);
}

// This process's monotonic clock, in milliseconds.
int64_t RelojMonotono() {
  if (RelojSimulado()) return RelojSimulado()();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// flock on the folder's directory, or the answer the test gives in its place.
int FlockCarpeta(int fd, ModoBloqueoCarpeta modo) {
  switch (RespuestaFlock()) {
  case RespuestaFlockCarpeta::REHUSADO: errno = EBADF; return -1; // as NFS answers an exclusive one
  case RespuestaFlockCarpeta::CONCEDIDO: return 0;
  case RespuestaFlockCarpeta::SISTEMA: break;
  }
  int r;
  do r = ::flock(fd, (modo == ModoBloqueoCarpeta::EXCLUSIVO ? LOCK_EX : LOCK_SH) | LOCK_NB);
  while (r != 0 && errno == EINTR);
  return r;
}

// --- This computer and this process, as the lock file names them.

// The first line of a file of the system, or nothing.
std::string PrimeraLinea(const char *fichero) {
  std::ifstream f(fichero);
  std::string linea;
  std::getline(f, linea);
  return linea;
}
// The installation's own identity: two computers may share a host name ("localhost").
const std::string &MaquinaPropia() {
  static const std::string maquina = [] {
    std::string m = PrimeraLinea("/etc/machine-id");
    return m.empty() ? PrimeraLinea("/var/lib/dbus/machine-id") : m;
  }();
  return maquina;
}
// Changes at every start of the computer: a process of an earlier start has ended.
const std::string &ArranquePropio() {
  static const std::string arranque = PrimeraLinea("/proc/sys/kernel/random/boot_id");
  return arranque;
}
// When a process started, in clock ticks since the computer did (0 when unknown): a pid used
// again by a later process has another.
uint64_t InicioProceso(int64_t pid) {
  if (ProcesosOcultos() && pid != ::getpid()) return 0;
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string linea;
  if (!std::getline(f, linea)) return 0;
  const size_t fin = linea.rfind(')'); // the command's name may hold spaces and brackets
  if (fin == std::string::npos) return 0;
  std::istringstream campos(linea.substr(fin + 1));
  std::string campo;
  for (int n = 3; n <= 22 && campos >> campo; ++n)
    if (n == 22) return std::strtoull(campo.c_str(), nullptr, 10);
  return 0;
}

constexpr const char *kCabeceraFichero = "ORBEL BLOQUEO 1";

std::string ContenidoPropio() {
  std::ostringstream t;
  t << kCabeceraFichero << "\nusuario=" << NombreUsuario(::geteuid()) << "\nuid=" << ::geteuid()
    << "\nequipo=" << NombreEquipo() << "\nmaquina=" << MaquinaPropia() << "\narranque=" << ArranquePropio()
    << "\nproceso=" << ::getpid() << "\ninicio=" << InicioProceso(::getpid())
    << "\ntomado=" << std::time(nullptr) << "\nFIN\n";
  return t.str();
}

// A whole decimal field, or false (empty, other characters, out of range).
template <typename Entero> bool LeeCampoEntero(const std::string &texto, Entero &valor) {
  const char *fin = texto.data() + texto.size();
  const auto [hasta, error] = std::from_chars(texto.data(), fin, valor);
  return !texto.empty() && error == std::errc{} && hasta == fin;
}

// What a lock file says, with what is needed to judge it.
struct LeidoFichero {
  TitularBloqueoCarpeta titular;
  std::string maquina, arranque;
  uint64_t inicio = 0;
};

LeidoFichero InterpretaFichero(const std::string &contenido, const struct stat &st) {
  LeidoFichero l;
  l.titular.tomado = HoraBloqueoValida(st.st_mtim.tv_sec) ? st.st_mtim.tv_sec : 0;
  std::istringstream s(contenido);
  std::string linea;
  if (!std::getline(s, linea) || linea != kCabeceraFichero) return l;
  std::map<std::string, std::string> campos;
  while (std::getline(s, linea)) {
    if (linea == "FIN") {
      TitularBloqueoCarpeta &t = l.titular;
      t.usuario = campos["usuario"];
      t.equipo = campos["equipo"];
      if (!LeeCampoEntero(campos["proceso"], t.proceso) || t.proceso < 0) t.proceso = 0;
      // A time that cannot be one (garbage, far in the past or the future) is unknown.
      if (const std::string &h = campos["tomado"]; !h.empty()) {
        int64_t tomado = 0;
        t.tomado = LeeCampoEntero(h, tomado) && HoraBloqueoValida(tomado) ? tomado : 0;
      }
      l.maquina = campos["maquina"];
      l.arranque = campos["arranque"];
      if (!LeeCampoEntero(campos["inicio"], l.inicio)) l.inicio = 0;
      t.legible = t.proceso > 0 && !t.equipo.empty();
      t.esteEquipo = t.legible && EsProgramaDeEsteEquipo({t.equipo, l.maquina, l.arranque, t.proceso, l.inicio}) &&
                     l.maquina == MaquinaPropia();
      return l;
    }
    if (const size_t igual = linea.find('='); igual != std::string::npos)
      campos[linea.substr(0, igual)] = linea.substr(igual + 1);
  }
  return l; // cut short: being written, or a file that is no lock of ours
}

// The start of a lock file of ours, cut short.
bool EsaMedias(const std::string &contenido) {
  const std::string cabecera = kCabeceraFichero;
  return cabecera.starts_with(contenido) ||
         (contenido.starts_with(cabecera + "\n") && contenido.find("\nFIN\n") == std::string::npos);
}

// Reads at most a few kilobytes from the start: a lock file is small.
bool LeeDescriptor(int fd, std::string &contenido) {
  contenido.clear();
  char memoria[4096];
  for (off_t desde = 0; contenido.size() < 16384;) {
    const ssize_t n = ::pread(fd, memoria, sizeof memoria, desde);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    contenido.append(memoria, static_cast<size_t>(n));
    desde += n;
  }
  return true;
}

using Identidad = BloqueoCarpeta::Identidad;

Identidad IdentidadDe(const struct stat &st) {
  return {st.st_dev, st.st_ino, st.st_size, static_cast<int64_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

// How long writing a lock file may take: one empty or cut short for longer was left so.
constexpr int64_t kSegundosEscritura = 10;

// The cut lock files this process has seen, each with when it first saw it so, by its own clock.
struct CortadoVisto {
  Identidad identidad;
  int64_t desde = 0;
};
std::vector<CortadoVisto> &CortadosVistos() {
  static std::vector<CortadoVisto> vistos;
  return vistos;
}

// The watch of a file ends (taken over, or changed).
void OlvidaCortado(const Identidad &identidad) {
  std::erase_if(CortadosVistos(), [&](const CortadoVisto &v) {
    return v.identidad.dispositivo == identidad.dispositivo && v.identidad.inodo == identidad.inodo;
  });
}

// Whether a lock file empty or cut short is older than writing one takes: by its time on the
// disk against this computer's clock (a time ahead of it tells nothing), or by this process's own
// watch of that very file, unchanged for that long (two computers' clocks may differ).
bool CortadoHaceRato(const Identidad &identidad) {
  if (HoraBloqueoValida(identidad.modificado) &&
      identidad.modificado <= static_cast<int64_t>(std::time(nullptr)) - kSegundosEscritura)
    return true;
  const int64_t ahora = RelojMonotono();
  std::vector<CortadoVisto> &vistos = CortadosVistos();
  for (const CortadoVisto &v : vistos)
    if (v.identidad == identidad) return ahora - v.desde >= kSegundosEscritura * 1000;
  // A file seen before with other bytes or times has changed: watched afresh.
  OlvidaCortado(identidad);
  if (vistos.size() >= 64) vistos.erase(vistos.begin());
  vistos.push_back({identidad, ahora});
  return false;
}

enum class Lectura {
  LEIDO,
  NO_HAY,
  ILEGIBLE, // a regular file this account may not read
  AJENO,    // no regular file: the user's
};

// Opens the lock file of the folder open on `carpeta`, never following a link.
int AbreFicheroExistente(int carpeta, int modo) {
  if (ErrorLecturaSimulado() != 0) {
    struct stat st {};
    if (::fstatat(carpeta, kFicheroBloqueoCarpeta, &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    errno = ErrorLecturaSimulado();
    return -1;
  }
  int fd;
  do fd = ::openat(carpeta, kFicheroBloqueoCarpeta, modo | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// The lock file of the folder open on `carpeta`: its bytes, what they say and the file's identity.
// One that cannot be read is known by its identity and time alone.
Lectura LeeFichero(int carpeta, std::string &contenido, LeidoFichero &leido, Identidad &identidad) {
  contenido.clear();
  leido = {};
  identidad = {};
  struct stat st {};
  if (::fstatat(carpeta, kFicheroBloqueoCarpeta, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Lectura::NO_HAY : Lectura::ILEGIBLE;
  if (!S_ISREG(st.st_mode)) return Lectura::AJENO;
  identidad = IdentidadDe(st);
  leido.titular.tomado = HoraBloqueoValida(st.st_mtim.tv_sec) ? st.st_mtim.tv_sec : 0;
  const int fd = AbreFicheroExistente(carpeta, O_RDONLY);
  if (fd < 0) return errno == ENOENT ? Lectura::NO_HAY : errno == ELOOP ? Lectura::AJENO : Lectura::ILEGIBLE;
  struct stat abierto {};
  const bool ok = ::fstat(fd, &abierto) == 0 && S_ISREG(abierto.st_mode) && LeeDescriptor(fd, contenido);
  ::close(fd);
  if (!ok) return Lectura::ILEGIBLE;
  identidad = IdentidadDe(abierto);
  leido = InterpretaFichero(contenido, abierto);
  return Lectura::LEIDO;
}

// Whether the holder is a live process of this computer, one that has ended, or unknown here.
EstadoProgramaNombrado Juzga(const LeidoFichero &l) {
  if (!l.titular.esteEquipo) return EstadoProgramaNombrado::OTRO_EQUIPO;
  // This very process holds no lock file it does not know of (one it held is let go with it).
  if (l.titular.proceso == ::getpid() && l.arranque == ArranquePropio()) return EstadoProgramaNombrado::TERMINADO;
  return JuzgaProgramaNombrado({l.titular.equipo, l.maquina, l.arranque, l.titular.proceso, l.inicio});
}

// The hidden name of the lock file a save makes before it links it to its name:
// `.orbel-bloqueo.` and 16 hexadecimal digits, its own.
constexpr size_t kCifrasTemporal = 16;
std::string NombreTemporal() {
  uint64_t azar = 0;
  if (::getrandom(&azar, sizeof azar, 0) != static_cast<ssize_t>(sizeof azar)) {
    static uint64_t cuenta = 0;
    azar = static_cast<uint64_t>(RelojMonotono()) * 0x9E3779B97F4A7C15ull ^
           (static_cast<uint64_t>(::getpid()) << 32) ^ ++cuenta;
  }
  char cifras[kCifrasTemporal + 1];
  std::snprintf(cifras, sizeof cifras, "%016llx", static_cast<unsigned long long>(azar));
  return std::string(kFicheroBloqueoCarpeta) + "." + cifras;
}
bool EsNombreTemporal(const std::string &nombre) {
  const std::string prefijo = std::string(kFicheroBloqueoCarpeta) + ".";
  return nombre.size() == prefijo.size() + kCifrasTemporal && nombre.starts_with(prefijo) &&
         std::all_of(nombre.begin() + static_cast<std::ptrdiff_t>(prefijo.size()), nombre.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Writes this program's lock file content into fd and flushes it; false with errno.
bool EscribeContenido(int fd) {
  // Whatever the umask: every account that can read the folder may read who holds it. A file
  // system without permissions refuses the change, and its files are readable all the same.
  (void)::fchmod(fd, 0644);
  const std::string contenido = ContenidoPropio();
  for (size_t hecho = 0; hecho < contenido.size();) {
    const ssize_t n = ::write(fd, contenido.data() + hecho, contenido.size() - hecho);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    hecho += static_cast<size_t>(n);
  }
  int r;
  do r = ::fsync(fd);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

// Closes a file just written: close() is where NFS says what the write met.
bool CierraEscrito(int fd, bool escrito, int &error) {
  if (!escrito) error = errno ? errno : EIO;
  if (::close(fd) != 0 && escrito) {
    error = errno ? errno : EIO;
    return false;
  }
  return escrito;
}

// The answers of link(2) of a file system that makes no hard links (EOPNOTSUPP is ENOTSUP here).
bool SinEnlacesDuros(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

// Makes the lock file where the file system makes no hard links: the name made exclusively, then
// written and flushed before it is closed.
int CreaFicheroSinEnlace(int carpeta, ClaveCarpeta &clave) {
  int fd;
  do fd = ::openat(carpeta, kFicheroBloqueoCarpeta, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  PasoFichero(PasoFicheroBloqueo::NOMBRE_CREADO);
  int error = 0;
  if (!CierraEscrito(fd, EscribeContenido(fd) && Clave(fd, clave), error)) {
    ::unlinkat(carpeta, kFicheroBloqueoCarpeta, 0);
    errno = error;
    return -1;
  }
  return 0;
}

// The answer of CreaFichero when its own hidden name was gone before its link (another computer's
// clean-up, its clock ahead, took it for a cut one): nothing was made, and the making is tried
// again, as when the name was taken.
constexpr int kTemporalPerdido = EAGAIN;

// Makes the lock file of the folder open on `carpeta`, whole or not at all: written and flushed
// under a name of this save's own, then linked to its name (which fails when the name is taken,
// on the server's word on NFS and SMB), the folder flushed, the save's own name removed. Its
// identity on the disk, or -1 with errno (EEXIST: the name is taken; kTemporalPerdido: its own
// name went before the link).
int CreaFichero(int carpeta, ClaveCarpeta &clave) {
  if (ErrorFicheroSimulado() != 0) {
    errno = ErrorFicheroSimulado();
    return -1;
  }
  const std::string temporal = NombreTemporal();
  int fd;
  do fd = ::openat(carpeta, temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  int error = 0;
  bool hecho = CierraEscrito(fd, EscribeContenido(fd) && Clave(fd, clave), error);
  if (hecho) {
    PasoFichero(PasoFicheroBloqueo::TEMPORAL_ESCRITO);
    int r = -1;
    if (ErrorEnlaceSimulado() != 0)
      errno = ErrorEnlaceSimulado();
    else
      r = ::linkat(carpeta, temporal.c_str(), carpeta, kFicheroBloqueoCarpeta, 0);
    if (r != 0) {
      error = errno;
      // On NFS a link whose reply was lost says it failed although it was made.
      struct stat st {}, nombre{};
      if (ErrorEnlaceSimulado() == 0 && ::fstatat(carpeta, temporal.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          st.st_nlink == 2 && ::fstatat(carpeta, kFicheroBloqueoCarpeta, &nombre, AT_SYMLINK_NOFOLLOW) == 0 &&
          nombre.st_dev == st.st_dev && nombre.st_ino == st.st_ino)
        r = 0;
      else if (error == ENOENT && ::fstatat(carpeta, temporal.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
               errno == ENOENT && ::fstatat(carpeta, ".", &st, 0) == 0 && st.st_nlink > 0)
        error = kTemporalPerdido; // its own name removed by somebody else, in a folder still there
    }
    hecho = r == 0;
    if (hecho) {
      ::fsync(carpeta); // the name stays with its content
      PasoFichero(PasoFicheroBloqueo::ENLAZADO);
    }
  }
  ::unlinkat(carpeta, temporal.c_str(), 0);
  if (!hecho && SinEnlacesDuros(error)) return CreaFicheroSinEnlace(carpeta, clave);
  errno = error;
  return hecho ? 0 : -1;
}

// What makings of lock files cut short (a kill, a power cut) left under their makers' own names in
// the folder open on `carpeta`: those naming a program of this computer that has ended, and those
// empty or cut short for longer than writing one takes. Nothing else is touched.
void BorraTemporalesAbandonados(int carpeta) {
  std::vector<std::string> nombres;
  const int fd = ::openat(carpeta, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR *d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return;
  }
  while (const dirent *e = ::readdir(d))
    if (EsNombreTemporal(e->d_name)) nombres.emplace_back(e->d_name);
  ::closedir(d);
  for (const std::string &nombre : nombres) {
    const int f = ::openat(carpeta, nombre.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (f < 0) continue;
    struct stat st {};
    std::string contenido;
    const bool leido = ::fstat(f, &st) == 0 && S_ISREG(st.st_mode) && LeeDescriptor(f, contenido);
    ::close(f);
    if (!leido) continue;
    const LeidoFichero l = InterpretaFichero(contenido, st);
    const bool abandonado =
        l.titular.legible
            ? JuzgaProgramaNombrado({l.titular.equipo, l.maquina, l.arranque, l.titular.proceso, l.inicio}) ==
                  EstadoProgramaNombrado::TERMINADO
            : EsaMedias(contenido) && CortadoHaceRato(IdentidadDe(st));
    if (abandonado) ::unlinkat(carpeta, nombre.c_str(), 0);
  }
}

enum class Relevo {
  TOMADO,
  OCUPADO,
  OTRA_VEZ,
  NO_PUEDE
};

// Takes over the lock file whose bytes were `visto` and whose identity `identidad`: one taker at a
// time holds a lock on the old file while it checks that the name still holds it, unchanged,
// removes it and makes its own, exclusively. Another taker, or one that comes later, finds either
// that lock held (OCUPADO), the name holding another file (OTRA_VEZ), or the new lock file. One
// this account may not read (another account's) is known by its identity alone. NO_PUEDE leaves
// the reason in `error`.
Relevo RelevaFichero(int carpeta, const std::string &visto, const Identidad &identidad, ClaveCarpeta &clave,
                     int &error) {
  const auto falla = [&error](Relevo r) {
    if (r == Relevo::NO_PUEDE) error = errno ? errno : EIO;
    return r;
  };
  int fd = AbreFicheroExistente(carpeta, O_RDWR);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) fd = AbreFicheroExistente(carpeta, O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return Relevo::OTRA_VEZ;
    if (errno != EACCES && errno != EPERM) return falla(Relevo::NO_PUEDE);
    struct stat st {};
    if (::fstatat(carpeta, kFicheroBloqueoCarpeta, &st, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT ? Relevo::OTRA_VEZ : falla(Relevo::NO_PUEDE);
    if (!visto.empty() || !S_ISREG(st.st_mode) || IdentidadDe(st) != identidad) return Relevo::OTRA_VEZ;
    if (::unlinkat(carpeta, kFicheroBloqueoCarpeta, 0) != 0)
      return errno == ENOENT ? Relevo::OTRA_VEZ : falla(Relevo::NO_PUEDE);
    if (CreaFichero(carpeta, clave) != 0)
      return errno == EEXIST || errno == kTemporalPerdido ? Relevo::OTRA_VEZ : falla(Relevo::NO_PUEDE);
    return Relevo::TOMADO;
  }
  const auto fin = [fd](Relevo r) {
    const int e = errno;
    ::close(fd); // lets the lock go
    errno = e;
    return r;
  };
  struct stat st {
  }, ahora{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fin(Relevo::OTRA_VEZ);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    return fin(errno == EWOULDBLOCK ? Relevo::OCUPADO : falla(Relevo::NO_PUEDE));
  std::string contenido;
  if (::fstatat(carpeta, kFicheroBloqueoCarpeta, &ahora, AT_SYMLINK_NOFOLLOW) != 0 || ahora.st_dev != st.st_dev ||
      ahora.st_ino != st.st_ino || IdentidadDe(st) != identidad || !LeeDescriptor(fd, contenido) ||
      contenido != visto)
    return fin(Relevo::OTRA_VEZ);
  if (::unlinkat(carpeta, kFicheroBloqueoCarpeta, 0) != 0)
    return fin(errno == ENOENT ? Relevo::OTRA_VEZ : falla(Relevo::NO_PUEDE));
  if (CreaFichero(carpeta, clave) != 0)
    return fin(errno == EEXIST || errno == kTemporalPerdido ? Relevo::OTRA_VEZ : falla(Relevo::NO_PUEDE));
  return fin(Relevo::TOMADO);
}

// Neither the folder nor a file in it can be written: nothing can be saved there, which the save
// says itself.
bool EsCarpetaNoEscribible(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT ||
         error == ENOENT || error == ENOTDIR;
}

} // namespace

struct BloqueoCarpeta::Abierto {
  int fd = -1;
  pid_t proceso = ::getpid(); // a child made by fork shares no lock of its parent's
  ModoBloqueoCarpeta modo = ModoBloqueoCarpeta::COMPARTIDO;
  ClaveCarpeta clave{};
  fs::path fichero; // the lock file this process made, if any
  ClaveCarpeta claveFichero{};
  ~Abierto();
};

namespace {

// The locks this process holds, by folder; each lives while one of its holders does.
std::map<ClaveCarpeta, std::weak_ptr<BloqueoCarpeta::Abierto>> &BloqueosTomados() {
  static std::map<ClaveCarpeta, std::weak_ptr<BloqueoCarpeta::Abierto>> tomados;
  return tomados;
}

} // namespace

BloqueoCarpeta::Abierto::~Abierto() {
  if (auto it = BloqueosTomados().find(clave); it != BloqueosTomados().end() && it->second.expired())
    BloqueosTomados().erase(it);
  // The lock file goes while the name still holds the one made here (another program may have
  // taken it over as its user asked), in the folder wherever it is now.
  struct stat st {};
  if (!fichero.empty() && fd >= 0 && proceso == ::getpid() &&
      ::fstatat(fd, kFicheroBloqueoCarpeta, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      ClaveCarpeta{st.st_dev, st.st_ino} == claveFichero)
    ::unlinkat(fd, kFicheroBloqueoCarpeta, 0);
  if (fd >= 0) ::close(fd); // lets the lock and the saving mark go
}

BloqueoCarpeta::~BloqueoCarpeta() = default;
BloqueoCarpeta::BloqueoCarpeta(BloqueoCarpeta &&otro) noexcept = default;
BloqueoCarpeta &BloqueoCarpeta::operator=(BloqueoCarpeta &&otro) noexcept = default;

void BloqueoCarpeta::Suelta() { tomado_.reset(); }

EstadoBloqueoCarpeta BloqueoCarpeta::Toma(const fs::path &carpeta, ModoBloqueoCarpeta modo) {
  Suelta();
  titular_ = {};
  sinBloqueo_ = false;
  entradaAjena_.clear();
  errorRelevo_ = 0;
  // A folder replaced at its path while the lock was taken (moved aside by a save that renames
  // it) is let go and the new one tried, a few times.
  for (int intento = 0; intento < 8; ++intento) {
    const int fd = AbreCarpeta(carpeta);
    ClaveCarpeta clave{};
    if (fd < 0) return EstadoBloqueoCarpeta::NO_DISPONIBLE;
    if (!Clave(fd, clave)) {
      ::close(fd);
      return EstadoBloqueoCarpeta::NO_DISPONIBLE;
    }
    if (auto it = BloqueosTomados().find(clave); it != BloqueosTomados().end()) {
      if (std::shared_ptr<Abierto> ya = it->second.lock(); ya && ya->proceso == ::getpid()) {
        ::close(fd);
        if (modo == ModoBloqueoCarpeta::EXCLUSIVO && ya->modo != modo) return EstadoBloqueoCarpeta::NO_DISPONIBLE;
        tomado_ = std::move(ya);
        return EstadoBloqueoCarpeta::TOMADO;
      }
    }
    const bool conFlock = FlockCarpeta(fd, modo) == 0;
    if (!conFlock && errno == EWOULDBLOCK) {
      ::close(fd);
      return EstadoBloqueoCarpeta::OCUPADO;
    }
    if (!NombraCarpeta(carpeta, clave)) {
      ::close(fd);
      continue;
    }
    auto abierto = std::make_shared<Abierto>();
    abierto->fd = fd;
    abierto->modo = modo;
    abierto->clave = clave;
    // The lock file, whatever flock answered: a lock that reaches this computer only is no
    // proof that another computer is kept out.
    tomado_ = abierto;
    const EstadoBloqueoCarpeta fichero = TomaFichero(carpeta, modo, false);
    if (fichero == EstadoBloqueoCarpeta::OCUPADO || fichero == EstadoBloqueoCarpeta::OTRO_EQUIPO) {
      tomado_.reset();
      return fichero;
    }
    if (fichero == EstadoBloqueoCarpeta::NO_DISPONIBLE && !conFlock) {
      tomado_.reset();
      return EstadoBloqueoCarpeta::NO_DISPONIBLE;
    }
    if (modo == ModoBloqueoCarpeta::EXCLUSIVO) PonMarca(fd, MarcaCarpeta::GUARDANDO);
    BloqueosTomados()[clave] = abierto;
    return EstadoBloqueoCarpeta::TOMADO;
  }
  return EstadoBloqueoCarpeta::NO_DISPONIBLE;
}

EstadoBloqueoCarpeta BloqueoCarpeta::TomaFichero(const fs::path &carpeta, ModoBloqueoCarpeta modo,
                                                 bool relevo) {
  const int dir = tomado_->fd;
  const fs::path fichero = carpeta / kFicheroBloqueoCarpeta;
  const std::string visto = std::move(contenidoVisto_);
  const Identidad identidadVista = identidadVista_;
  contenidoVisto_.clear();
  identidadVista_ = {};
  entradaAjena_.clear();
  errorRelevo_ = 0;
  const auto hecho = [&](const ClaveCarpeta &claveFichero) {
    tomado_->fichero = fichero;
    tomado_->claveFichero = claveFichero;
    BorraTemporalesAbandonados(dir);
    return EstadoBloqueoCarpeta::TOMADO;
  };
  for (int intento = 0; intento < 8; ++intento) {
    ClaveCarpeta claveFichero{};
    if (modo == ModoBloqueoCarpeta::EXCLUSIVO) {
      if (CreaFichero(dir, claveFichero) == 0) return hecho(claveFichero);
      if (errno == kTemporalPerdido) continue; // made again, whoever holds the name now judged
      if (errno != EEXIST) {
        sinBloqueo_ = !EsCarpetaNoEscribible(errno);
        return EstadoBloqueoCarpeta::NO_DISPONIBLE;
      }
    }
    std::string contenido;
    LeidoFichero leido;
    Identidad identidad;
    switch (LeeFichero(dir, contenido, leido, identidad)) {
    case Lectura::NO_HAY:
      if (modo == ModoBloqueoCarpeta::COMPARTIDO) return EstadoBloqueoCarpeta::TOMADO;
      continue; // gone meanwhile
    case Lectura::AJENO:
      // A folder, a link, a pipe: the user's, never removed nor taken for a save under way. The
      // exclusive lock goes on with flock alone, as where no lock file can be made.
      if (modo == ModoBloqueoCarpeta::COMPARTIDO) return EstadoBloqueoCarpeta::TOMADO;
      entradaAjena_ = fichero;
      sinBloqueo_ = true;
      return EstadoBloqueoCarpeta::NO_DISPONIBLE;
    case Lectura::ILEGIBLE:
      // Another account's, that this one may not read: the user decides, as for another
      // computer's; the file is known by its identity.
      titular_ = leido.titular;
      if (!relevo || !visto.empty() || identidad != identidadVista) {
        identidadVista_ = identidad;
        return EstadoBloqueoCarpeta::OTRO_EQUIPO;
      }
      if (modo == ModoBloqueoCarpeta::COMPARTIDO) return EstadoBloqueoCarpeta::TOMADO;
      break;
    case Lectura::LEIDO:
      titular_ = leido.titular;
      if (!leido.titular.legible && EsaMedias(contenido)) {
        // Empty or cut short: made a moment ago and being written, or left so by a save cut
        // short (a kill, a power cut, an earlier version that wrote it after making it): taken
        // over at once once it is older than writing one takes.
        if (!CortadoHaceRato(identidad)) return EstadoBloqueoCarpeta::OCUPADO;
        break;
      }
      const EstadoProgramaNombrado juicio = Juzga(leido);
      if (juicio == EstadoProgramaNombrado::VIVO) return EstadoBloqueoCarpeta::OCUPADO;
      if (juicio == EstadoProgramaNombrado::OTRO_EQUIPO) {
        if (!relevo || contenido != visto || identidad != identidadVista) {
          contenidoVisto_ = contenido;
          identidadVista_ = identidad;
          return EstadoBloqueoCarpeta::OTRO_EQUIPO;
        }
        if (modo == ModoBloqueoCarpeta::COMPARTIDO) return EstadoBloqueoCarpeta::TOMADO;
      }
      break;
    }
    // A lock file its holder left when it ended (on this computer), a cut one, or the one the
    // user chose to take over: taken over, one taker at a time. The shared lock removes it at
    // once.
    int error = 0;
    switch (RelevaFichero(dir, contenido, identidad, claveFichero, error)) {
    case Relevo::TOMADO:
      OlvidaCortado(identidad);
      if (modo == ModoBloqueoCarpeta::EXCLUSIVO) return hecho(claveFichero);
      ::unlinkat(dir, kFicheroBloqueoCarpeta, 0);
      return EstadoBloqueoCarpeta::TOMADO;
    case Relevo::OCUPADO: return EstadoBloqueoCarpeta::OCUPADO;
    case Relevo::OTRA_VEZ: relevo = false; continue; // changed meanwhile: judged again
    case Relevo::NO_PUEDE:
      // Not to be taken over from here: the user decides, as for another computer's, and is told
      // why when the take-over fails; an opening goes on.
      if (modo == ModoBloqueoCarpeta::COMPARTIDO) return EstadoBloqueoCarpeta::TOMADO;
      if (relevo) {
        errorRelevo_ = error;
        return EstadoBloqueoCarpeta::NO_DISPONIBLE;
      }
      contenidoVisto_ = contenido;
      identidadVista_ = identidad;
      return EstadoBloqueoCarpeta::OTRO_EQUIPO;
    }
  }
  return EstadoBloqueoCarpeta::OCUPADO;
}

EstadoBloqueoCarpeta BloqueoCarpeta::Releva(const fs::path &carpeta, ModoBloqueoCarpeta modo) {
  const std::string visto = contenidoVisto_;
  const Identidad identidadVista = identidadVista_;
  const TitularBloqueoCarpeta titular = titular_;
  EstadoBloqueoCarpeta estado = Toma(carpeta, modo);
  if (estado != EstadoBloqueoCarpeta::OTRO_EQUIPO || contenidoVisto_ != visto || identidadVista_ != identidadVista)
    return estado;
  // The same lock file as the user was shown: taken over (or, for an opening, gone past), with the
  // folder's own lock as Toma took it.
  contenidoVisto_ = visto;
  identidadVista_ = identidadVista;
  titular_ = titular;
  const int fd = AbreCarpeta(carpeta);
  ClaveCarpeta clave{};
  if (fd < 0 || !Clave(fd, clave)) {
    if (fd >= 0) ::close(fd);
    return EstadoBloqueoCarpeta::NO_DISPONIBLE;
  }
  const bool conFlock = FlockCarpeta(fd, modo) == 0;
  if (!conFlock && errno == EWOULDBLOCK) {
    ::close(fd);
    return EstadoBloqueoCarpeta::OCUPADO;
  }
  auto abierto = std::make_shared<Abierto>();
  abierto->fd = fd;
  abierto->modo = modo;
  abierto->clave = clave;
  tomado_ = abierto;
  estado = TomaFichero(carpeta, modo, true);
  if (estado != EstadoBloqueoCarpeta::TOMADO) {
    tomado_.reset();
    return estado;
  }
  if (modo == ModoBloqueoCarpeta::EXCLUSIVO) PonMarca(fd, MarcaCarpeta::GUARDANDO);
  BloqueosTomados()[clave] = abierto;
  return EstadoBloqueoCarpeta::TOMADO;
}

bool FicheroBloqueoPropio(const fs::path &carpeta) {
  const int fd = AbreCarpeta(carpeta);
  if (fd < 0) return false;
  ClaveCarpeta clave{};
  bool propio = false;
  if (Clave(fd, clave)) {
    const auto it = BloqueosTomados().find(clave);
    const std::shared_ptr<BloqueoCarpeta::Abierto> tomado =
        it != BloqueosTomados().end() ? it->second.lock() : nullptr;
    struct stat st {};
    propio = tomado && tomado->proceso == ::getpid() && tomado->modo == ModoBloqueoCarpeta::EXCLUSIVO &&
             !tomado->fichero.empty() && ::fstatat(fd, kFicheroBloqueoCarpeta, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISREG(st.st_mode) && ClaveCarpeta{st.st_dev, st.st_ino} == tomado->claveFichero;
  }
  ::close(fd);
  return propio;
}

std::vector<uid_t> UsuariosConMarcaCarpeta(const fs::path &carpeta, MarcaCarpeta marca) {
  std::vector<uid_t> usuarios;
  const int fd = AbreCarpeta(carpeta);
  ClaveCarpeta clave{};
  if (fd < 0) return usuarios;
  if (Clave(fd, clave) && AdmiteMarcas(fd)) {
    // Asked through the description that holds this program's own mark, which it then leaves out.
    int propio = fd;
    if (marca == MarcaCarpeta::ABIERTA && MarcaPropia().fd >= 0 && MarcaPropia().clave == clave)
      propio = MarcaPropia().fd;
    if (marca == MarcaCarpeta::GUARDANDO)
      if (auto it = BloqueosTomados().find(clave); it != BloqueosTomados().end())
        if (std::shared_ptr<BloqueoCarpeta::Abierto> ya = it->second.lock(); ya && ya->proceso == ::getpid())
          propio = ya->fd;
    const off_t base = BaseMarca(marca);
    BuscaMarcas(propio, base, base + kRangoMarca, base, usuarios);
  }
  ::close(fd);
  std::sort(usuarios.begin(), usuarios.end());
  usuarios.erase(std::unique(usuarios.begin(), usuarios.end()), usuarios.end());
  return usuarios;
}

bool MarcaCarpetaAbierta(const fs::path &carpeta) {
  QuitaMarcaCarpetaAbierta();
  const int fd = AbreCarpeta(carpeta);
  if (fd < 0) return false;
  ClaveCarpeta clave{};
  if (!Clave(fd, clave) || !PonMarca(fd, MarcaCarpeta::ABIERTA)) {
    ::close(fd);
    return false;
  }
  MarcaPropia() = {fd, clave};
  return true;
}

void QuitaMarcaCarpetaAbierta() {
  if (MarcaPropia().fd >= 0) ::close(MarcaPropia().fd);
  MarcaPropia() = {};
}

std::string NombreUsuario(uid_t usuario) {
  std::vector<char> memoria(16384);
  passwd pw{};
  passwd *encontrado = nullptr;
  if (::getpwuid_r(usuario, &pw, memoria.data(), memoria.size(), &encontrado) == 0 && encontrado &&
      encontrado->pw_name && *encontrado->pw_name)
    return encontrado->pw_name;
  return std::to_string(usuario);
}

ProgramaNombrado ProgramaPropio() {
  return {NombreEquipo(), MaquinaPropia(), ArranquePropio(), ::getpid(), InicioProceso(::getpid())};
}

bool EsProgramaDeEsteEquipo(const ProgramaNombrado &programa) {
  return !programa.equipo.empty() && programa.equipo == NombreEquipo() &&
         (programa.maquina.empty() || programa.maquina == MaquinaPropia());
}

EstadoProgramaNombrado JuzgaProgramaNombrado(const ProgramaNombrado &programa) {
  if (!EsProgramaDeEsteEquipo(programa)) return EstadoProgramaNombrado::OTRO_EQUIPO;
  if (programa.arranque != ArranquePropio()) return EstadoProgramaNombrado::TERMINADO;
  if (programa.proceso == ::getpid()) return EstadoProgramaNombrado::VIVO;
  if (programa.proceso <= 0 || programa.proceso > INT_MAX) return EstadoProgramaNombrado::TERMINADO;
  if (const uint64_t inicio = InicioProceso(programa.proceso); inicio != 0)
    return inicio == programa.inicio ? EstadoProgramaNombrado::VIVO : EstadoProgramaNombrado::TERMINADO;
  // Not to be seen in /proc (mounted so that other accounts' processes are hidden): alive as long
  // as the id is in use.
  return ::kill(static_cast<pid_t>(programa.proceso), 0) == 0 || errno == EPERM ? EstadoProgramaNombrado::VIVO
                                                                                : EstadoProgramaNombrado::TERMINADO;
}

bool HoraBloqueoValida(int64_t segundos) {
  constexpr int64_t k2000 = 946684800;
  return segundos >= k2000 && segundos <= static_cast<int64_t>(std::time(nullptr)) + 86400;
}

void PonRespuestaFlockCarpeta(RespuestaFlockCarpeta respuesta) { RespuestaFlock() = respuesta; }
void PonErrorFicheroBloqueoCarpeta(int error) { ErrorFicheroSimulado() = error; }
void PonGanchoFicheroBloqueoCarpeta(std::function<void(PasoFicheroBloqueo paso)> gancho) {
  GanchoFichero() = std::move(gancho);
}
void PonErrorEnlaceFicheroBloqueoCarpeta(int error) { ErrorEnlaceSimulado() = error; }
void PonErrorLecturaFicheroBloqueoCarpeta(int error) { ErrorLecturaSimulado() = error; }
void PonRelojFicheroBloqueoCarpeta(std::function<int64_t()> milisegundos) {
  RelojSimulado() = std::move(milisegundos);
}
void PonNombreEquipo(const std::string &nombre) { EquipoSimulado() = nombre; }
void PonProcesosOcultos(bool ocultos) { ProcesosOcultos() = ocultos; }

std::string NombreEquipo() {
  if (!EquipoSimulado().empty()) return EquipoSimulado();
  char nombre[HOST_NAME_MAX + 1] = {};
  if (::gethostname(nombre, sizeof nombre - 1) != 0 || !*nombre) return "?";
  return nombre;
}
