/*
 * Reads and writes the whole text through stdio in binary mode, with no conversion, so line ends
 * and accented bytes come back exactly as they were saved.
 */
#include "core/observaciones.h"
#include "core/ficheros_dir_trabajo.h"

#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

namespace {
fs::path Fichero(const fs::path &carpeta) { return carpeta / kFicheroObservaciones; }
} // namespace

std::optional<std::string> LeeObservaciones(const fs::path &carpeta_trabajo) {
  FILE *f = std::fopen(Fichero(carpeta_trabajo).c_str(), "rb");
  if (!f) return std::nullopt;
  std::string texto;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) texto.append(buf, n);
  const bool error = std::ferror(f);
  std::fclose(f);
  if (error || texto.empty()) return std::nullopt;
  return texto;
}

bool GuardaObservaciones(const fs::path &carpeta_trabajo, const char *texto) {
  FILE *f = std::fopen(Fichero(carpeta_trabajo).c_str(), "wb");
  if (!f) return false;
  // Counts up to the first zero byte. A null text gives 0, and the file, already emptied by "wb",
  // then reads back as nullopt.
  const size_t largo = texto ? std::strlen(texto) : 0;
  bool ok = std::fwrite(texto ? texto : "", 1, largo, f) == largo;
  if (std::fclose(f) != 0) ok = false;
  return ok;
}
