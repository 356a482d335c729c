/*
 * Finds out whether a folder is usable by really creating, writing and deleting a file in it and
 * then a subfolder of the same name, stopping at the first step that fails. The clean-up relies on
 * the same naming rule to recognise what an interrupted test left behind. A hook shared by the
 * whole process can make the write fail.
 */
#include "core/comprueba_dir_escribible.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// 4 + 7 = 11, tied to the seven-turn loop in HazNombreUnico: change one alone and the names it
// gives are no longer recognised.
constexpr size_t kLargoNombreSonda = 11; // "TEMP" and seven

std::function<bool(const fs::path &)> g_ganchoEscritura;

// The test file's write, or the test seam's refusal of it.
ssize_t EscribePrueba(const fs::path &carpeta, int fd, const std::string &texto) {
  if (g_ganchoEscritura) {
    // Zeroed so that an error left by an earlier call is not taken for the hook's own.
    errno = 0;
    if (!g_ganchoEscritura(carpeta)) {
      if (errno == 0) errno = EIO;
      return -1;
    }
  }
  return ::write(fd, texto.data(), texto.size());
}

// "TEMP" and seven letters or digits that name nothing in the folder yet.
bool HazNombreUnico(const fs::path &carpeta, std::string &nombre) {
  std::random_device semilla;
  std::mt19937 azar(semilla());
  // Both bounds are included: with 36 characters the index runs 0 … 35 and never reaches the
  // terminating zero.
  std::uniform_int_distribution<int> letra(0, static_cast<int>(std::strlen(kLetras)) - 1);
  for (int intento = 0; intento < 100; ++intento) {
    std::string n = "TEMP";
    for (int i = 0; i < 7; ++i) n += kLetras[letra(azar)];
    std::error_code ec;
    // An error while looking counts as a taken name, so a folder that cannot be examined uses up
    // the 100 tries.
    if (!fs::exists(carpeta / n, ec) && !ec) {
      nombre = n;
      return true;
    }
  }
  return false;
}

} // namespace

void PonGanchoEscrituraPruebaDir(std::function<bool(const fs::path &)> gancho) {
  g_ganchoEscritura = std::move(gancho);
}

bool EsNombrePruebaEscritura(const std::string &n) {
  if (n.size() != kLargoNombreSonda || n.compare(0, 4, "TEMP") != 0) return false;
  // strchr also finds the set's terminating zero, so a zero byte in the name is refused
  // separately.
  for (size_t i = 4; i < n.size(); ++i)
    if (!std::strchr(kLetras, n[i]) || n[i] == '\0') return false;
  return true;
}

int CompruebaDirEscribible(const fs::path &carpeta) {
  std::error_code causa;
  return CompruebaDirEscribible(carpeta, causa);
}

int CompruebaDirEscribible(const fs::path &carpeta, std::error_code &causa) {
  causa.clear();
  // Reads errno, so it has to be called straight after the failing call.
  const auto falla = [&causa](int resultado) {
    causa.assign(errno, std::generic_category());
    return resultado;
  };
  std::error_code ec;
  fs::file_status estado = fs::status(carpeta, ec);
  if (!fs::exists(estado)) {
    causa = ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory);
    return DIR_NO_EXISTE;
  }
  if (!fs::is_directory(estado)) {
    causa = std::make_error_code(std::errc::not_a_directory);
    return DIR_NO_ES_CARPETA;
  }
  std::string nombre;
  if (!HazNombreUnico(carpeta, nombre)) {
    causa = std::make_error_code(std::errc::file_exists);
    return DIR_SIN_NOMBRE_TEMPORAL;
  }
  fs::path prueba = carpeta / nombre;

  // O_EXCL: a file that appeared since the name was chosen is never truncated.
  int fd = ::open(prueba.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return falla(DIR_FALLO_FICHERO);
  if (EscribePrueba(carpeta, fd, nombre) != static_cast<ssize_t>(nombre.size())) {
    // Taken before close and unlink, which may overwrite errno.
    causa.assign(errno ? errno : EIO, std::generic_category());
    ::close(fd);
    ::unlink(prueba.c_str());
    return DIR_FALLO_FICHERO;
  }
  // Some file systems report a failed write only on closing.
  if (::close(fd) != 0) {
    causa.assign(errno, std::generic_category());
    ::unlink(prueba.c_str());
    return DIR_FALLO_FICHERO;
  }
  if (::unlink(prueba.c_str()) != 0) return falla(DIR_FALLO_FICHERO);

  if (::mkdir(prueba.c_str(), 0700) != 0) return falla(DIR_FALLO_CREAR_CARPETA);
  if (::rmdir(prueba.c_str()) != 0) return falla(DIR_FALLO_BORRAR_CARPETA);
  return DIR_ESCRIBIBLE;
}

bool EsRestoPruebaEscritura(const fs::path &ruta) {
  const std::string nombre = ruta.filename().string();
  if (!EsNombrePruebaEscritura(nombre)) return false;
  std::error_code ec;
  // Does not follow links, so a link fails both type tests below.
  const fs::file_status estado = fs::symlink_status(ruta, ec);
  if (fs::is_directory(estado)) return fs::is_empty(ruta, ec) && !ec;
  if (!fs::is_regular_file(estado)) return false;
  const uintmax_t largo = fs::file_size(ruta, ec);
  // Bounds the read to 11 bytes. In a file named TEMPABC1234, the contents TEMPABC pass the final
  // comparison and TEMPX does not.
  if (ec || largo > nombre.size()) return false;
  std::string contenido(static_cast<size_t>(largo), '\0');
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const ssize_t leidos = largo ? ::read(fd, contenido.data(), contenido.size()) : 0;
  ::close(fd);
  if (leidos != static_cast<ssize_t>(largo)) return false;
  // What the test writes is its own name; stopped before or while writing, a part of it.
  return nombre.compare(0, contenido.size(), contenido) == 0;
}

// A test still under way looks just like a leftover, so this must not run beside one in the same
// folder.
void BorraRestosPruebaEscritura(const fs::path &carpeta) {
  std::error_code ec;
  std::vector<fs::path> restos;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
    if (EsRestoPruebaEscritura(it->path())) restos.push_back(it->path());
  // Removal waits until the listing ends, so the folder does not change while it is being read.
  for (const fs::path &resto : restos) fs::remove(resto, ec);
}
