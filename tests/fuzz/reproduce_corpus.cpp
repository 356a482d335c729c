// Replays saved inputs through a fuzz target's entry point, for the ordinary test build (where
// the sanitizers watch): the target named first on the command line (dxf for fuzz_dxf), then every
// file named after it and every file inside a folder named there. Fails on an unknown target, and
// when no input is found, so that a lost corpus does not pass silently.
#include "entorno_fuzz.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

// Each target's entry point, renamed at its compilation (objetivos_fuzz.inc lists them).
#define OBJETIVO_FUZZ(nombre) extern "C" int OrbelFuzz_##nombre(const uint8_t *datos, size_t tamano);
#include "objetivos_fuzz.inc"
#undef OBJETIVO_FUZZ

namespace {

struct ObjetivoFuzz {
  std::string_view nombre;
  int (*entrada)(const uint8_t *datos, size_t tamano);
};

#define OBJETIVO_FUZZ(nombre) {#nombre, OrbelFuzz_##nombre},
constexpr ObjetivoFuzz kObjetivos[] = {
#include "objetivos_fuzz.inc"
};
#undef OBJETIVO_FUZZ

} // namespace

int main(int argc, char **argv) {
  const ObjetivoFuzz *objetivo = nullptr;
  for (const ObjetivoFuzz &o : kObjetivos)
    if (argc > 1 && o.nombre == argv[1]) objetivo = &o;
  if (objetivo == nullptr) {
    std::fprintf(stderr, "usage: %s <target> <input or folder>...; targets:", argv[0]);
    for (const ObjetivoFuzz &o : kObjetivos) std::fprintf(stderr, " %.*s", int(o.nombre.size()), o.nombre.data());
    std::fprintf(stderr, "\n");
    return 1;
  }
  std::vector<fs::path> entradas;
  for (int i = 2; i < argc; ++i) {
    const fs::path p = argv[i];
    if (fs::is_directory(p)) {
      for (const auto &e : fs::recursive_directory_iterator(p))
        if (e.is_regular_file()) entradas.push_back(e.path());
    } else {
      entradas.push_back(p);
    }
  }
  if (entradas.empty()) {
    std::fprintf(stderr, "no input to replay\n");
    return 1;
  }
  for (const fs::path &p : entradas) {
    std::ifstream f(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s (%zu bytes)\n", p.filename().c_str(), bytes.size());
    objetivo->entrada(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
  }
  std::fprintf(stderr, "%zu inputs replayed\n", entradas.size());
  return 0;
}
