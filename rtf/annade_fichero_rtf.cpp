#include "rtf/annade_fichero_rtf.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/disco_duradero.h"

namespace {
// The whole file; false when it cannot be opened or read.
bool LeeEntero(std::FILE *f, std::string &bytes) {
  char trozo[65536];
  size_t n;
  while ((n = std::fread(trozo, 1, sizeof trozo, f)) > 0) bytes.append(trozo, n);
  return !std::ferror(f);
}

bool LeeFichero(const std::filesystem::path &ruta, const char *modo, std::string &bytes) {
  std::FILE *f = std::fopen(ruta.c_str(), modo);
  if (!f) return false;
  const bool ok = LeeEntero(f, bytes);
  std::fclose(f);
  return ok;
}

// Writes the joined text beside `destino` and moves it into its place.
bool SustituyeFichero(const std::filesystem::path &destino, const std::string &a, size_t corte,
                      const std::string &b, size_t desde) {
  std::string plantilla = destino.string() + ".XXXXXX";
  const int fd = mkstemp(plantilla.data());
  if (fd < 0) return false;
  const std::filesystem::path temporal = plantilla;
  std::FILE *f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    std::filesystem::remove(temporal);
    return false;
  }
  static const char kSeccion[] = "{\\sect}\\sectd ";
  bool ok = std::fwrite(a.data(), 1, corte, f) == corte;
  ok = ok && std::fwrite(kSeccion, 1, sizeof kSeccion - 1, f) == sizeof kSeccion - 1;
  ok = ok && std::fwrite(b.data() + desde, 1, b.size() - desde, f) == b.size() - desde;
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) {
    // The joined file keeps the permissions of the document it replaces.
    std::filesystem::permissions(temporal, std::filesystem::status(destino, ec).permissions(), ec);
    std::filesystem::rename(temporal, destino, ec);
    ok = !ec;
    // The new entry on the disk too, as a save's: the joined document is whole there when the
    // user is told it is made. Once renamed it has replaced the document: a flush that fails now
    // cannot bring that back, so it is no failure of the joining.
    if (ok) (void)SincronizaCarpetaDe(destino);
  }
  if (!ok) std::filesystem::remove(temporal, ec);
  return ok;
}
} // namespace

int AnnadeFicheroRTF(const std::filesystem::path &destino, const std::filesystem::path &origen) {
  if (destino.empty() || origen.empty()) return ANNADE_RTF_RUTA_VACIA;
  try {
    std::string a, b;
    // "r+b" for destino: it is to be rewritten, so it must be writable now.
    if (!LeeFichero(destino, "r+b", a)) return ANNADE_RTF_NO_SE_ABRE;
    if (!LeeFichero(origen, "rb", b)) return ANNADE_RTF_NO_SE_ABRE;
    const size_t cierre = a.rfind('}');
    if (cierre == std::string::npos) return ANNADE_RTF_DESTINO_SIN_CIERRE;
    const size_t apertura = b.find('{');
    if (apertura == std::string::npos) return ANNADE_RTF_ORIGEN_SIN_APERTURA;
    return SustituyeFichero(destino, a, cierre, b, apertura + 1) ? ANNADE_RTF_OK : ANNADE_RTF_FALLA_ESCRITURA;
  } catch (const std::bad_alloc &) {
    return ANNADE_RTF_SIN_MEMORIA;
  }
}
