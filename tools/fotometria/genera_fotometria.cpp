// Writes the sample photometric files of the catalogue into a folder (the source tree's
// data/FOTO when they are regenerated), and with --invalidas also the files the reader must
// refuse, into a second folder.
//
//   orbel-genera-fotometria CARPETA [--invalidas CARPETA_INVALIDAS]
#include "calculation/escritura_fotometria.h"
#include "tools/fotometria/fotometrias_muestra.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

bool EscribeTodos(const std::filesystem::path &carpeta,
                  const std::vector<FicheroFotometriaMuestra> &ficheros) {
  std::error_code ec;
  std::filesystem::create_directories(carpeta, ec);
  for (const auto &f : ficheros) {
    if (!EscribeFicheroFotometria(carpeta / f.nombre, f.bytes)) {
      std::fprintf(stderr, "No se puede escribir %s\n", (carpeta / f.nombre).c_str());
      return false;
    }
  }
  return true;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2 && !(argc == 4 && std::string_view(argv[2]) == "--invalidas")) {
    std::fprintf(stderr, "Uso: %s CARPETA [--invalidas CARPETA_INVALIDAS]\n", argv[0]);
    return 2;
  }
  if (!EscribeTodos(argv[1], GeneraFotometriasMuestra())) return 1;
  if (argc == 4 && !EscribeTodos(argv[3], GeneraFotometriasInvalidas())) return 1;
  return 0;
}
