/*
 * Keeps one proyecto.mdb per catalogue in the user folder and moves it to and from the exchange
 * database. Loading seeds the folder from the catalogue's own database, lets
 * AbreBaseProductosPreseleccionados fall back on the template and update the schema, then closes
 * the module and copies the file over the exchange one. Saving goes the other way through
 * CreaBaseSinPlanos. User-folder paths come from CarpetaCatalogoUsuario, and its empty result
 * makes these operations return -1 before touching a file.
 */
#include "database/productos_preseleccionados.h"

#include "core/carpetas_configuracion.h"
#include "core/ini_programa.h"
#include "core/utilidades_ficheros.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/ficheros_base_datos.h"
#include "database/modulo_datos_oledb.h"
#include "database/nombre_fichero_catalogo.h"

#include "platform/carpetas_sistema.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr const char *kBaseProyecto = "proyecto.mdb";
std::string g_dirCatalogoTrabajo;

// The catalogue's folder in the user folder; empty for a name that is not a bare folder name.
fs::path CarpetaCatalogoUsuario(const char *catalogo) {
  const char *usuario = ObtenCarpetaUsuario();
  if (!catalogo || !usuario || !*usuario || !EsNombreFicheroSimple(catalogo)) return {};
  return fs::path(usuario) / catalogo;
}

// Where the catalogue program keeps its own database: the folder of its executable (as the INI
// names it, either separator), else {program folder}/DATOS/<catalogue>. Empty when neither has one.
fs::path BaseDelCatalogo(const char *catalogo) {
  std::error_code ec;
  std::string programa = LeeProgramaCatalogo(catalogo, ObtenIniUsuario());
  const size_t corte = programa.find_last_of("/\\");
  // For "C:\Cat\cat.exe" the cut is at 6 and the folder tried is "C:\Cat". A program name without
  // a separator gives no folder, so the search goes straight to the installed data.
  if (corte != std::string::npos) {
    const fs::path propia = fs::path(programa.substr(0, corte)) / kBaseProyecto;
    if (fs::is_regular_file(propia, ec)) return propia;
  }
  const fs::path instalada = ObtenCarpetaDatosPrograma() / catalogo / kBaseProyecto;
  if (fs::is_regular_file(instalada, ec)) return instalada;
  return {};
}
} // namespace

const char *ObtenDirCatalogoTrabajo() {
  const fs::path carpeta = CarpetaCatalogoUsuario(ObtenCatalogoTrabajo());
  g_dirCatalogoTrabajo = carpeta.string();
  // The pointer refers to the cached string, so the next call, a load or LiberaDirCatalogoTrabajo
  // can invalidate it.
  return g_dirCatalogoTrabajo.c_str();
}

void LiberaDirCatalogoTrabajo() {
  g_dirCatalogoTrabajo.clear();
  g_dirCatalogoTrabajo.shrink_to_fit();
}

int AbreBaseProductosPreseleccionados() {
  if (!ModuloDatosOLEDB) return -1;
  const fs::path carpeta = CarpetaCatalogoUsuario(ObtenCatalogoTrabajo());
  if (carpeta.empty()) return -1;
  std::error_code ec;
  if (!fs::exists(carpeta / kBaseProyecto, ec)) {
    fs::create_directories(carpeta, ec);
    if (CopiaBaseDatos(nullptr, carpeta.c_str()) != 0) return -1;
  }
  const std::string fichero = (carpeta / kBaseProyecto).string();
  if (!ModuloDatosOLEDB->PonBaseDatos(fichero.c_str())) return -1;
  // Only MODULO_DATOS_FALLO counts as an error; other results of the schema update give 0.
  return ModuloDatosOLEDB->ActualizaEsquema() == MODULO_DATOS_FALLO ? -1 : 0;
}

int CargaBaseProductosPreseleccionados() {
  const char *catalogo = ObtenCatalogoTrabajo();
  const fs::path carpeta = CarpetaCatalogoUsuario(catalogo);
  g_dirCatalogoTrabajo = carpeta.string();
  if (carpeta.empty()) return -1;
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  if (!fs::exists(carpeta / kBaseProyecto, ec)) {
    const fs::path propia = BaseDelCatalogo(catalogo);
    // A failed seed does not stop the load: if no file results, the call below copies the template
    // instead.
    if (!propia.empty()) CopiaFichero(propia, carpeta / kBaseProyecto);
  }
  // Success leaves the module set to the preselection file and nothing here sets it back, so a
  // caller that wants the exchange database must select it again.
  if (AbreBaseProductosPreseleccionados() != 0) return -1;
  const fs::path intercambio = ObtenCarpetaBaseIntercambio();
  if (intercambio.empty()) return -1;
  // The module was left on the preselection database, closed: a plain file copy.
  ModuloDatosOLEDB->DesconectaMDB();
  return CopiaFichero(carpeta / kBaseProyecto, intercambio / kBaseProyecto) == COPIA_OK ? 0 : -1;
}

int GuardaProductosPreseleccionados() {
  if (!ModuloDatosOLEDB) return -1;
  // This is the link's catalogue, not the configured one, so the folder can differ from the one a
  // load used.
  const fs::path carpeta = CarpetaCatalogoUsuario(ObtenNombreCatalogoTrabajo());
  if (carpeta.empty()) return -1;
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  // The outcome is tested instead of ec, since a folder that already existed serves as well as a
  // new one.
  if (!fs::is_directory(carpeta, ec)) return -1;
  return ModuloDatosOLEDB->CreaBaseSinPlanos(carpeta.c_str()) ? 0 : -1;
}
