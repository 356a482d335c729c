#include "platform/fichero_seguro.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/disco_duradero.h"
#include "platform/uuid.h"

namespace {
constexpr size_t kCifrasTemporalSeguro = 8;
constexpr std::string_view kExtensionTemporal = ".tmp";
} // namespace

std::FILE *AbreTemporalJunto(const std::filesystem::path &destino, std::filesystem::path &temporal) {
  for (int intento = 0; intento < 16; ++intento) {
    std::filesystem::path ruta = destino;
// GCC 12 at -O3 takes the standard library's insertion of the text before a string (the
// "text" + string that follows) for a copy beyond the address space, overlapping itself: a false
// alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
    ruta += "." + GeneraTextoUuid().substr(0, kCifrasTemporalSeguro) + std::string(kExtensionTemporal);
#pragma GCC diagnostic pop
    int fd = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    std::FILE *f = ::fdopen(fd, "w+b");
    if (!f) {
      ::close(fd);
      ::unlink(ruta.c_str());
      return nullptr;
    }
    temporal = ruta;
    return f;
  }
  return nullptr;
}

bool ConsolidaTemporal(std::FILE *f, const std::filesystem::path &temporal,
                       const std::filesystem::path &destino) {
  bool bien = f != nullptr;
  if (f) {
    bien = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    if (std::fclose(f) != 0) bien = false;
  }
  if (bien) bien = ::rename(temporal.c_str(), destino.c_str()) == 0;
  if (!bien) ::unlink(temporal.c_str());
  return bien;
}

void DescartaTemporal(std::FILE *f, const std::filesystem::path &temporal) {
  if (f) std::fclose(f);
  if (!temporal.empty()) ::unlink(temporal.c_str());
}

bool EsTemporalJunto(std::string_view nombre) {
  const size_t largo = 1 + kCifrasTemporalSeguro + kExtensionTemporal.size();
  if (nombre.size() <= largo || !nombre.ends_with(kExtensionTemporal)) return false;
  const std::string_view marca = nombre.substr(nombre.size() - largo, 1 + kCifrasTemporalSeguro);
  return marca[0] == '.' && marca.find_first_not_of("0123456789abcdef", 1) == std::string_view::npos;
}

bool EsTemporalDeProceso(std::string_view nombre, std::string_view marca, char separador, long *proceso) {
  const size_t donde = nombre.rfind(marca);
  if (donde == std::string_view::npos || donde == 0) return false;
  const std::string_view resto = nombre.substr(donde + marca.size());
  const size_t raya = resto.find(separador);
  const auto Cifras = [](std::string_view t) {
    return !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (raya == std::string_view::npos || !Cifras(resto.substr(0, raya)) || !Cifras(resto.substr(raya + 1)))
    return false;
  if (proceso) *proceso = std::stol(std::string(resto.substr(0, raya)));
  return true;
}

namespace {

// The short name of a content being put in place, or written where the system has no unnamed
// files: ".orbel.tmp<process>_<n>".
constexpr std::string_view kPrefijoProvisional = ".orbel";
constexpr std::string_view kMarcaProvisional = ".tmp";

std::filesystem::path NombreProvisional(const std::filesystem::path &carpeta, int n) {
  return carpeta / (std::string(kPrefijoProvisional) + std::string(kMarcaProvisional) +
                    std::to_string(::getpid()) + "_" + std::to_string(n));
}

std::filesystem::path CarpetaDe(const std::filesystem::path &destino) {
  return destino.has_parent_path() ? destino.parent_path() : std::filesystem::path(".");
}

// What a process that ended while it put a document in this folder left behind.
void BorraProvisionalesHuerfanos(const std::filesystem::path &carpeta) {
  std::error_code ec;
  for (std::filesystem::directory_iterator i(carpeta, ec), fin; !ec && i != fin; i.increment(ec)) {
    const std::string nombre = i->path().filename().string();
    long proceso = 0;
    if (!nombre.starts_with(kPrefijoProvisional) ||
        !EsTemporalDeProceso(nombre, kMarcaProvisional, '_', &proceso) || proceso == ::getpid())
      continue;
    if (::kill(static_cast<pid_t>(proceso), 0) != 0 && errno == ESRCH) ::unlink(i->path().c_str());
  }
}

std::error_code Causa(int numero) { return {numero ? numero : EIO, std::generic_category()}; }

CarenciasSistemaFicheros g_carencias;

// The calls a file system may lack, failing as those file systems fail them where a test says so.
int AbreSinNombre(const std::filesystem::path &carpeta) {
  if (g_carencias.sinFicherosSinNombre) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::open(carpeta.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
}

int Enlaza(const std::filesystem::path &origen, const std::filesystem::path &destino, int indicadores) {
  if (g_carencias.sinEnlaces) {
    errno = EPERM;
    return -1;
  }
  return ::linkat(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), indicadores);
}

int RenombraSinReemplazar(const std::filesystem::path &origen, const std::filesystem::path &destino) {
  if (g_carencias.sinRenombreExclusivo) {
    errno = EINVAL;
    return -1;
  }
  return RenombraSinReemplazarEnDisco(origen, destino) ? 0 : -1;
}

// A link refused because the file system has none (FAT, exFAT, many network shares say EPERM) or
// the call is not there: the file system cannot do it, which is no matter of permissions.
bool EsSinSoporte(int numero) { return numero == EPERM || numero == EOPNOTSUPP || numero == ENOSYS; }

// Gives the named file `nombrado` the name `candidato` when nothing is there, never replacing
// what is: 0, or the reason (EEXIST for a name taken). A rename that never replaces, where the file
// system has it; else a link (network shares without that rename); else, on a file system with
// neither (FAT through FUSE), the name is taken by creating an empty file there exclusively and
// the content renamed over that very file. Should anything replace that empty file meanwhile, the
// name counts as taken; a process killed between the two steps leaves it empty.
int TomaNombreLibre(const std::filesystem::path &nombrado, const std::filesystem::path &candidato) {
  if (RenombraSinReemplazar(nombrado, candidato) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  if (Enlaza(nombrado, candidato, 0) == 0) {
    ::unlink(nombrado.c_str());
    return 0;
  }
  if (!EsSinSoporte(errno)) return errno;
  const int fd = ::open(candidato.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno;
  struct stat propio {};
  const bool conStat = ::fstat(fd, &propio) == 0;
  ::close(fd);
  const auto EsElPropio = [&] {
    struct stat ahora {};
    return conStat && ::lstat(candidato.c_str(), &ahora) == 0 && ahora.st_dev == propio.st_dev &&
           ahora.st_ino == propio.st_ino && ahora.st_size == 0;
  };
  if (!EsElPropio()) return EEXIST;
  if (RenombraEnDisco(nombrado, candidato)) return 0;
  const int numero = errno;
  if (EsElPropio()) ::unlink(candidato.c_str());
  return numero;
}

} // namespace

void PonCarenciasSistemaFicheros(const CarenciasSistemaFicheros &carencias) { g_carencias = carencias; }

bool EsFicheroSoloLectura(const std::filesystem::path &ruta) {
  struct stat st {};
  if (::lstat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The owner's write permission, whoever runs the program (the administrator may write anything).
  return (st.st_mode & S_IWUSR) == 0 || ::access(ruta.c_str(), W_OK) != 0;
}

FicheroEntero::~FicheroEntero() { Descarta(); }

bool FicheroEntero::Abre(const std::filesystem::path &destino, std::error_code &causa) {
  Descarta();
  causa.clear();
  destino_ = destino;
  const std::filesystem::path carpeta = CarpetaDe(destino);
  errno = 0;
  const long maximo = ::pathconf(carpeta.c_str(), _PC_NAME_MAX);
  if (maximo < 0 && errno != 0) {
    causa = Causa(errno);
    return false;
  }
  if (maximo > 0 && destino.filename().string().size() > static_cast<size_t>(maximo)) {
    causa = Causa(ENAMETOOLONG);
    return false;
  }
  struct stat st {};
  if (::stat(destino.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    causa = Causa(EISDIR);
    return false;
  }
  BorraProvisionalesHuerfanos(carpeta);
  fd_ = AbreSinNombre(carpeta);
  if (fd_ >= 0) {
    ruta_ = "/proc/self/fd/" + std::to_string(fd_);
    if (::access(ruta_.c_str(), W_OK) == 0) return true;
    ::close(fd_); // no way to reach it by a path: a named one instead
    fd_ = -1;
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    causa = Causa(errno);
    return false;
  }
  for (int n = 0; n < 1000; ++n) {
    const std::filesystem::path ruta = NombreProvisional(carpeta, n);
    fd_ = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      ruta_ = nombrado_ = ruta;
      return true;
    }
    if (errno != EEXIST) break;
  }
  causa = Causa(errno);
  return false;
}

std::optional<std::filesystem::path> FicheroEntero::Consolida(Sustitucion sustitucion, std::error_code &causa) {
  causa.clear();
  if (fd_ < 0) {
    causa = Causa(EBADF);
    return std::nullopt;
  }
  const std::filesystem::path carpeta = CarpetaDe(destino_);
  const auto Falla = [&](int numero) -> std::optional<std::filesystem::path> {
    causa = Causa(numero);
    Descarta();
    return std::nullopt;
  };
  if (!SincronizaFicheroEnDisco(fd_)) return Falla(errno);
  const bool sinNombre = nombrado_.empty();
  std::filesystem::path final;
  if (sustitucion == Sustitucion::REEMPLAZA) {
    struct stat anterior {};
    if (::lstat(destino_.c_str(), &anterior) == 0) {
      if (S_ISDIR(anterior.st_mode)) return Falla(EISDIR);
      if (EsFicheroSoloLectura(destino_)) return Falla(EACCES);
      // The file it replaces keeps its permissions: it is the user's (a file system that keeps
      // none of its own, as FAT through FUSE, may refuse to be asked).
      if (S_ISREG(anterior.st_mode) && ::fchmod(fd_, anterior.st_mode & 07777) != 0 && !EsSinSoporte(errno))
        return Falla(errno);
    }
    if (sinNombre) {
      // A name of its own in the folder first: a rename replaces at once, a link cannot.
      for (int n = 0; nombrado_.empty() && n < 1000; ++n) {
        const std::filesystem::path ruta = NombreProvisional(carpeta, n);
        if (Enlaza(ruta_, ruta, AT_SYMLINK_FOLLOW) == 0)
          nombrado_ = ruta;
        else if (errno != EEXIST)
          return Falla(EsSinSoporte(errno) ? EOPNOTSUPP : errno);
      }
      if (nombrado_.empty()) return Falla(EEXIST);
    }
    if (!RenombraEnDisco(nombrado_, destino_)) return Falla(errno);
    nombrado_.clear();
    final = destino_;
  } else {
    const std::string base = destino_.stem().string(), extension = destino_.extension().string();
    for (int n = 1; final.empty(); ++n) {
      const std::filesystem::path candidato =
          n == 1 ? destino_ : carpeta / (base + " (" + std::to_string(n) + ")" + extension);
      // An unnamed content takes a name only by a link, which fails on a name that is taken,
      // whatever took it meanwhile; a named one is renamed, never over anything.
      int numero = 0;
      if (!sinNombre)
        numero = TomaNombreLibre(nombrado_, candidato);
      else if (Enlaza(ruta_, candidato, AT_SYMLINK_FOLLOW) != 0)
        numero = EsSinSoporte(errno) ? EOPNOTSUPP : errno;
      if (numero == 0)
        final = candidato;
      else if (numero != EEXIST || n >= 1000)
        return Falla(numero);
    }
    nombrado_.clear();
  }
  // The document has its name: the previous file is gone, or was never there. The folder is
  // flushed so that the name outlives a power cut; a flush that fails now (an I/O error) cannot
  // bring the previous file back, so it is no failure of this writing, which is in place whole.
  (void)SincronizaCarpetaDe(final);
  ::close(fd_);
  fd_ = -1;
  ruta_.clear();
  return final;
}

void FicheroEntero::Descarta() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!nombrado_.empty()) ::unlink(nombrado_.c_str());
  nombrado_.clear();
  ruta_.clear();
}
