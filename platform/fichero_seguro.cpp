#include "platform/fichero_seguro.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/uuid.h"

namespace {
constexpr size_t kCifrasTemporal = 8;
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
    ruta += "." + GeneraTextoUuid().substr(0, kCifrasTemporal) + std::string(kExtensionTemporal);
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
  const size_t largo = 1 + kCifrasTemporal + kExtensionTemporal.size();
  if (nombre.size() <= largo || !nombre.ends_with(kExtensionTemporal)) return false;
  const std::string_view marca = nombre.substr(nombre.size() - largo, 1 + kCifrasTemporal);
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
