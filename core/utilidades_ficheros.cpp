#include "core/utilidades_ficheros.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/disco_duradero.h"
#include "platform/fichero_seguro.h"
#include "platform/instancia_unica.h"

namespace fs = std::filesystem;

namespace {

GanchoCopiaFichero g_gancho;

// A refused operation fails as the system's would: with errno set (the hook may set its own).
bool PermiteOperacion(OperacionCopia operacion, size_t bytes) {
  if (!g_gancho) return true;
  errno = 0;
  if (g_gancho(operacion, bytes)) return true;
  if (errno == 0) errno = EIO;
  return false;
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Creates a new, empty temporary file beside the target with the permissions an ordinary new
// file gets (read and write for the owner, as the umask allows for others).
constexpr std::string_view kMarcaCopia = ".copia-";

int CreaTemporalJunto(const fs::path &destino, std::string &rutaTemporal) {
  const fs::path carpeta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
  static unsigned contador = 0;
  for (int intento = 0; intento < 100; intento++) {
// GCC 12 at -O3 takes the standard library's insertion of the text before a string (the
// "text" + string that follows) for a copy beyond the address space, overlapping itself: a false
// alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
    rutaTemporal = (carpeta / ("." + destino.filename().string() + std::string(kMarcaCopia) +
                               std::to_string(getpid()) + "-" + std::to_string(++contador)))
                       .string();
#pragma GCC diagnostic pop
    const int fd = ::open(rutaTemporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

ssize_t LeeCompleto(int fd, char *buffer, size_t tamano) {
  ssize_t r;
  do r = ::read(fd, buffer, tamano);
  while (r < 0 && errno == EINTR);
  return r;
}

// Copies the pieces from one descriptor to the other; false on any read or write error.
bool CopiaPiezas(int origen, int destino, size_t tamanoOrigen) {
  std::unique_ptr<char[]> buffer;
  const size_t tamanoBuffer = std::max<size_t>(1, std::min(tamanoOrigen, TAMANO_PIEZA_COPIA));
  buffer.reset(new (std::nothrow) char[tamanoBuffer]);
  if (!buffer) return false;
  for (;;) {
    if (!PermiteOperacion(OperacionCopia::LECTURA, tamanoBuffer)) return false;
    const ssize_t leidos = LeeCompleto(origen, buffer.get(), tamanoBuffer);
    if (leidos < 0) return false;
    if (leidos == 0) return true;
    const size_t n = static_cast<size_t>(leidos);
    if (!PermiteOperacion(OperacionCopia::ESCRITURA, n)) return false;
    if (!EscribeEnDisco(destino, buffer.get(), n)) return false;
  }
}

bool EsOculto(const fs::path &ruta) {
  const std::string nombre = ruta.filename().string();
  return !nombre.empty() && nombre[0] == '.';
}

// The entries of a folder, sorted by name so that a copy runs in a repeatable order.
std::vector<fs::directory_entry> Entradas(const fs::path &carpeta, std::error_code &ec) {
  std::vector<fs::directory_entry> entradas;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
    entradas.push_back(*it);
  std::sort(entradas.begin(), entradas.end(),
            [](const fs::directory_entry &a, const fs::directory_entry &b) { return a.path() < b.path(); });
  return entradas;
}

int CopiaFicheroInterna(const fs::path &origen, const fs::path &destino, bool duradera);

// A durable copy flushes every file before it takes its name and each folder once its entries are
// in place, so that what a power cut leaves under a name is whole.
// `fallido`, when given, gets the path whose step failed.
int CopiaCarpeta(const fs::path &origen, const fs::path &destino, bool recursiva, bool duradera,
                 fs::path *fallido = nullptr) {
  const auto falla = [fallido](const fs::path &ruta) {
    const int causa = errno;
    if (fallido) *fallido = ruta;
    errno = causa;
    return 1;
  };
  std::error_code ec;
  if (!fs::is_directory(origen, ec)) {
    errno = ec ? ec.value() : ENOTDIR;
    return falla(origen);
  }
  // Nothing is written into the private folder once it was deleted or replaced.
  if (!RutaEnCarpetaBloqueoIntacta(destino)) {
    errno = ENOENT;
    return falla(destino);
  }
  if (duradera) {
    if (!CreaCarpetaEnDisco(destino)) return falla(destino);
  } else {
    fs::create_directories(destino, ec);
  }
  if (!fs::is_directory(destino, ec)) {
    errno = ec ? ec.value() : ENOTDIR;
    return falla(destino);
  }
  std::vector<fs::directory_entry> entradas = Entradas(origen, ec);
  if (ec) {
    errno = ec.value();
    return falla(origen);
  }
  for (const fs::directory_entry &e : entradas) {
    if (EsOculto(e.path())) continue;
    const fs::path objetivo = destino / e.path().filename();
    // Links to folders are not followed, so a link cannot make the copy loop.
    if (e.is_directory(ec) && !e.is_symlink(ec)) {
      if (recursiva && CopiaCarpeta(e.path(), objetivo, true, duradera, fallido) != 0) return 1;
    } else if (e.is_regular_file(ec)) {
      if (CopiaFicheroInterna(e.path(), objetivo, duradera) != COPIA_OK) return falla(e.path());
    }
  }
  if (duradera && !SincronizaCarpetaEnDisco(destino)) return falla(destino);
  return 0;
}

} // namespace

bool EsTemporalCopia(std::string_view nombre, long *proceso) {
  // .{file name}.copia-{process}-{count}
  return nombre.size() > 1 && nombre[0] == '.' && nombre.rfind(kMarcaCopia) > 1 &&
         EsTemporalDeProceso(nombre, kMarcaCopia, '-', proceso);
}

void PonGanchoCopiaFichero(GanchoCopiaFichero gancho) { g_gancho = std::move(gancho); }

int CopiaFichero(const fs::path &origen, const fs::path &destino) {
  return CopiaFicheroInterna(origen, destino, false);
}

namespace {

// Writes a new file under a temporary name beside the target (`escribe` fills it), flushed to the
// disk when durable, and renames it over the target only when every byte is there.
int EscribeJuntoYRenombra(const fs::path &destino, bool duradera,
                          const std::function<bool(int fd)> &escribe) {
  // Nothing is written into the private folder once it was deleted or replaced.
  if (!RutaEnCarpetaBloqueoIntacta(destino)) {
    errno = ENOENT;
    return COPIA_SIN_ACCESO;
  }
  std::string temporal;
  Descriptor objetivo;
  objetivo.fd = CreaTemporalJunto(destino, temporal);
  if (objetivo.fd < 0) return COPIA_SIN_ACCESO;
  bool ok = escribe(objetivo.fd);
  if (ok && duradera) ok = SincronizaFicheroEnDisco(objetivo.fd);
  // close reports delayed write errors (full disk on some file systems).
  const int fd = objetivo.fd;
  objetivo.fd = -1;
  if (::close(fd) != 0) ok = false;
  if (ok && !RenombraEnDisco(temporal, destino)) ok = false;
  if (!ok) {
    const int causa = errno; // the failed step's, not the clean-up's
    ::unlink(temporal.c_str());
    errno = causa;
    return COPIA_ERROR_E_S;
  }
  return COPIA_OK;
}

int CopiaFicheroInterna(const fs::path &origen, const fs::path &destino, bool duradera) {
  Descriptor fuente;
  fuente.fd = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC);
  if (fuente.fd < 0) return COPIA_SIN_ACCESO;
  struct stat st {};
  if (::fstat(fuente.fd, &st) != 0) return COPIA_ERROR_E_S;
  const size_t tamano = static_cast<size_t>(std::max<off_t>(st.st_size, 0));
  return EscribeJuntoYRenombra(destino, duradera, [&](int fd) { return CopiaPiezas(fuente.fd, fd, tamano); });
}

} // namespace

int CopiaFicheroDuradero(const fs::path &origen, const fs::path &destino) {
  return CopiaFicheroInterna(origen, destino, true);
}

int CopiaFicherosDirectorio(const fs::path &origen, const fs::path &destino, fs::path *fallido) {
  return CopiaCarpeta(origen, destino, false, false, fallido);
}

int CopiaArbolDirectorio(const fs::path &origen, const fs::path &destino) {
  return CopiaCarpeta(origen, destino, true, false);
}

int CopiaArbolDirectorioDuradera(const fs::path &origen, const fs::path &destino) {
  return CopiaCarpeta(origen, destino, true, true);
}

int EscribeFicheroDuradero(const fs::path &destino, const std::string &contenido) {
  const int r = EscribeJuntoYRenombra(
      destino, true, [&](int fd) { return EscribeEnDisco(fd, contenido.data(), contenido.size()); });
  if (r != COPIA_OK) return r;
  return SincronizaCarpetaDe(destino) ? COPIA_OK : COPIA_ERROR_E_S;
}

int BorraFicherosDirectorio(const fs::path &carpeta) {
  std::error_code ec;
  if (!fs::is_directory(carpeta, ec)) return 1;
  std::vector<fs::directory_entry> entradas = Entradas(carpeta, ec);
  if (ec) return 1;
  int resultado = 0;
  for (const fs::directory_entry &e : entradas) {
    if (EsOculto(e.path()) || (e.is_directory(ec) && !e.is_symlink(ec))) continue;
    if (::unlink(e.path().c_str()) != 0) resultado = 1;
  }
  return resultado;
}

int BorraArbolDirectorio(const fs::path &carpeta) {
  struct stat st {};
  if (::lstat(carpeta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 1;
  std::error_code ec;
  // Everything goes, hidden entries included: otherwise the folder could never be removed.
  for (const fs::directory_entry &e : Entradas(carpeta, ec)) {
    if (e.is_directory(ec) && !e.is_symlink(ec))
      BorraArbolDirectorio(e.path());
    else
      BorraEnDisco(e.path());
  }
  return BorraEnDisco(carpeta) ? 0 : 1;
}

namespace {
size_t UltimoSeparador(const std::string &ruta) { return ruta.find_last_of("/\\"); }
} // namespace

std::string ObtenDirectorioRuta(const std::string &ruta) {
  const size_t i = UltimoSeparador(ruta);
  return i == std::string::npos ? ruta : ruta.substr(0, i);
}

std::string ObtenFicheroRuta(const std::string &ruta) {
  const size_t i = UltimoSeparador(ruta);
  return i == std::string::npos ? ruta : ruta.substr(i + 1);
}
