/*
 * Builds, writes and reads the version record and decides whether a file is too new for this
 * program. Three file-level variables hold the state: the own record, the last one read and the
 * tolerance switch. Reading a block returns a separate record; it becomes the last one read only
 * through PonVersionLeida. EsVersionNueva ignores the switch, so the caller has to combine the
 * two.
 */
#include "core/version_fichero.h"

#include <cstring>
#include <string_view>

#include "core/bytes_registro.h"
#include "core/fichero_bloques.h"
#include "platform/codificacion.h"

namespace {

VersionFichero CreaVersionPropia() {
  VersionFichero v{};
  v.tamano = kTamVersionFichero;
  std::memcpy(v.fechaPrograma, "20150708", 8);
  std::memcpy(v.fechaLectorMinimo, "20121101", 8);
  std::memcpy(v.producto, "ORBEL", 5);
  return v;
}

VersionFichero g_propia = CreaVersionPropia();
VersionFichero g_leida{};
bool g_tolera_nueva = false;

} // namespace

const VersionFichero &ObtenVersionPrograma() { return g_propia; }

void PonTextoVersion(const char *texto) {
  // Cleared before the null test, so a null text leaves the product empty.
  std::memset(g_propia.producto, 0, sizeof g_propia.producto);
  if (!texto) return;
  std::string_view corto = CortaUtf8(texto, sizeof g_propia.producto - 1);
  std::memcpy(g_propia.producto, corto.data(), corto.size());
}

int32_t EscribeVersionFichero(BloqueFichero &padre, VersionFichero &version) {
  version.tamano = kTamVersionFichero;
  ImagenEscritura im(kTamVersionFichero);
  im.PonU32(0, version.tamano);
  for (size_t i = 0; i < 8; ++i) {
    im.PonU8(4 + i, static_cast<uint8_t>(version.fechaPrograma[i]));
    im.PonU8(12 + i, static_cast<uint8_t>(version.fechaLectorMinimo[i]));
  }
  // Writes 63 bytes at most, offsets 20 to 82, which keeps byte 83 out of the text's reach.
  im.PonCampoFijo(20, version.producto, sizeof version.producto - 1);
  return EscribeBloque(padre, "VERS", im);
}

std::unique_ptr<VersionFichero> LeeVersionFichero(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != 0) return nullptr;
  // A block shorter than four bytes has no size field and counts as a stored size of 0.
  uint32_t guardado = bloque.datos.size() >= 4 ? LeeU32Datos(bloque.datos.data()) : 0;
  ImagenLectura im(bloque.datos, guardado, kTamVersionFichero);
  auto v = std::make_unique<VersionFichero>();
  v->tamano = kTamVersionFichero;
  for (size_t i = 0; i < 8; ++i) {
    v->fechaPrograma[i] = static_cast<char>(im.U8(4 + i));
    v->fechaLectorMinimo[i] = static_cast<char>(im.U8(12 + i));
  }
  im.CampoFijo(20, v->producto, sizeof v->producto);
  bloque.datos.clear();
  return v;
}

void BorraVersionLeida() { g_leida = VersionFichero{}; }
void PonVersionLeida(const VersionFichero &version) { g_leida = version; }
const VersionFichero &ObtenVersionLeida() { return g_leida; }
const char *ObtenTextoVersionLeida() { return g_leida.producto; }

bool EsVersionNueva(const VersionFichero &version) {
  // Byte order equals date order for YYYYMMDD. With the own date 20150708, a reader date of
  // 20160101 gives true; 20121101 or an equal date gives false.
  return std::memcmp(g_propia.fechaPrograma, version.fechaLectorMinimo, 8) < 0;
}

void PonToleraVersionNueva(bool tolera) { g_tolera_nueva = tolera; }
bool ObtenToleraVersionNueva() { return g_tolera_nueva; }

void RestableceVersionesFichero() {
  g_propia = CreaVersionPropia();
  g_leida = VersionFichero{};
  g_tolera_nueva = false;
}
