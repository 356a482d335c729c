#include "platform/bloqueo_carpeta.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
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

} // namespace

struct BloqueoCarpeta::Abierto {
  int fd = -1;
  pid_t proceso = ::getpid(); // a child made by fork shares no lock of its parent's
  ModoBloqueoCarpeta modo = ModoBloqueoCarpeta::COMPARTIDO;
  ClaveCarpeta clave{};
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
  if (fd >= 0) ::close(fd); // lets the lock and the saving mark go
}

BloqueoCarpeta::~BloqueoCarpeta() = default;
BloqueoCarpeta::BloqueoCarpeta(BloqueoCarpeta &&otro) noexcept = default;
BloqueoCarpeta &BloqueoCarpeta::operator=(BloqueoCarpeta &&otro) noexcept = default;

void BloqueoCarpeta::Suelta() { tomado_.reset(); }

EstadoBloqueoCarpeta BloqueoCarpeta::Toma(const fs::path &carpeta, ModoBloqueoCarpeta modo) {
  Suelta();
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
    int r;
    do r = ::flock(fd, (modo == ModoBloqueoCarpeta::EXCLUSIVO ? LOCK_EX : LOCK_SH) | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
      const bool ocupado = errno == EWOULDBLOCK;
      ::close(fd);
      return ocupado ? EstadoBloqueoCarpeta::OCUPADO : EstadoBloqueoCarpeta::NO_DISPONIBLE;
    }
    if (!NombraCarpeta(carpeta, clave)) {
      ::close(fd);
      continue;
    }
    if (modo == ModoBloqueoCarpeta::EXCLUSIVO) PonMarca(fd, MarcaCarpeta::GUARDANDO);
    auto abierto = std::make_shared<Abierto>();
    abierto->fd = fd;
    abierto->modo = modo;
    abierto->clave = clave;
    BloqueosTomados()[clave] = abierto;
    tomado_ = std::move(abierto);
    return EstadoBloqueoCarpeta::TOMADO;
  }
  return EstadoBloqueoCarpeta::NO_DISPONIBLE;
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
