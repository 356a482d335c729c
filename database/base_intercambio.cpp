/*
 * Deletes, reopens and rebuilds the database file that the shared ModuloDatosOLEDB works on.
 * Deleting and opening both point the module at the path from RutaIntercambio, where an empty path
 * means there is no folder, and then reload its references. Rebuilding chains both around the
 * copy, so the file is closed and gone before it is replaced and opened.
 */
#include "database/base_intercambio.h"

#include "database/enlace_catalogo.h"
#include "database/ficheros_base_datos.h"
#include "database/modulo_datos_oledb.h"

#include "platform/error_base_datos.h"
#include "platform/instancia_unica.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string RutaIntercambio() {
  const fs::path carpeta = ObtenCarpetaBaseIntercambio();
  return carpeta.empty() ? std::string() : (carpeta / "proyecto.mdb").string();
}

// Turns a database exception into false, so callers can finish their remaining steps and report
// -1.
bool RecargaReferencias() {
  try {
    return ModuloDatosOLEDB->CargaReferencias() >= 0;
  } catch (const ErrorBaseDatos &) {
    return false;
  }
}
} // namespace

int BorraBaseIntercambio() {
  if (!ModuloDatosOLEDB) return -1;
  TModuloDatosOLEDB &m = *ModuloDatosOLEDB;
  const std::string ruta = RutaIntercambio();
  int resultado = 0;
  if (ruta.empty() || !m.PonBaseDatos(ruta.c_str())) resultado = -1;
  std::error_code ec;
  if (!ruta.empty() && fs::exists(ruta, ec)) {
    // Opening and closing makes sure no connection of ours still holds the file.
    if (resultado == 0 && !m.ConectaMDB()) resultado = -1;
    // Must precede the removal. fs::remove returns false without an error code when the file has
    // already gone, and that counts as a failure too.
    m.DesconectaMDB();
    // Never deleted from a private folder that was replaced: the file there is not ours.
    if (!RutaEnCarpetaBloqueoIntacta(ruta) || !fs::remove(ruta, ec) || ec) resultado = -1;
  }
  if (!RecargaReferencias()) resultado = -1;
  return resultado;
}

int AbreBaseIntercambio() {
  if (!ModuloDatosOLEDB) return -1;
  TModuloDatosOLEDB &m = *ModuloDatosOLEDB;
  const std::string ruta = RutaIntercambio();
  if (ruta.empty() || !m.PonBaseDatos(ruta.c_str()) || ConectaBaseDatosActual() != 0) return -1;
  return RecargaReferencias() ? 0 : -1;
}

int RegeneraBaseIntercambio() {
  EnviaCierraBaseExportacion();
  int resultado = 0;
  if (BorraBaseIntercambio() != 0) resultado = -1;
  if (CopiaBaseDatosADirTrabajo() != 0) resultado = -1;
  if (AbreBaseIntercambio() != 0) resultado = -1;
  // Sent last, once the new file is in place, and also after a failed step.
  EnviaReleeCatalogo();
  return resultado;
}
