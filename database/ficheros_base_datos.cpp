#include "database/ficheros_base_datos.h"

#include "core/gestor_proyectos.h"

#include "core/plano.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/utilidades_ficheros.h"
#include "database/modulo_datos_oledb.h"
#include "database/silencio_conexion.h"

#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr const char *kBase = "proyecto.mdb";

// The folder's file of that name in any letter case (names written on Windows); empty when none.
fs::path BuscaSinMayusculas(const fs::path &carpeta, const char *nombre) {
  std::error_code ec;
  for (const auto &e : fs::directory_iterator(carpeta, ec))
    if (IgualSinMayusculas(e.path().filename().string(), nombre)) return e.path();
  return {};
}
} // namespace

fs::path ObtenCarpetaBaseIntercambio() { return ObtenDirTemporal(); }
fs::path ObtenCarpetaTrabajoBaseDatos() { return ObtenDirTrabajo(); }

bool ExisteBaseDatos(const char *carpeta) {
  std::error_code ec;
  return carpeta && fs::is_regular_file(fs::path(carpeta) / kBase, ec);
}

int CopiaBaseDatos(const char *origen, const char *destino) {
  if (!destino) return 1;
  const fs::path desde = origen ? fs::path(origen) : ObtenCarpetaDatosPrograma();
  return CopiaFichero(desde / kBase, fs::path(destino) / kBase) == COPIA_OK ? 0 : 1;
}

int CopiaBaseDatosADirTrabajo() {
  // A private folder deleted or replaced is said as such, and nothing is copied into it.
  if (!DirTemporalIntacto(true)) return 1;
  const fs::path intercambio = ObtenCarpetaBaseIntercambio();
  if (intercambio.empty() ||
      CopiaFichero(ObtenCarpetaTrabajoBaseDatos() / kBase, intercambio / kBase) != COPIA_OK) {
    MuestraCajaMensaje(nullptr, "CopiaBaseDatosADirTrabajo", "", MB_OK);
    return 1;
  }
  return 0;
}

int CopiaBaseDatosDesdeDirTrabajo() {
  const fs::path intercambio = ObtenCarpetaBaseIntercambio();
  if (intercambio.empty()) return -1;
  const fs::path trabajo = ObtenCarpetaTrabajoBaseDatos();
  if (!DirTemporalIntacto(false)) return -1;
  std::error_code ec;
  fs::create_directories(trabajo, ec);
  return CopiaFichero(intercambio / kBase, trabajo / kBase) == COPIA_OK ? 0 : -1;
}

int ConectaBaseDatos(const char *fichero) {
  return ModuloDatosOLEDB && ModuloDatosOLEDB->PonBaseDatos(fichero) ? 0 : -1;
}

int ConectaBaseDatosActual() {
  if (!ModuloDatosOLEDB) return -1;
  const char *fichero = ModuloDatosOLEDB->ObtenRutaBaseDatos();
  std::error_code ec;
  if (!fichero || !fs::is_regular_file(fichero, ec)) return -1;
  return ModuloDatosOLEDB->ConectaMDB() ? 0 : -1;
}

int DesconectaBaseDatos() {
  if (ModuloDatosOLEDB) ModuloDatosOLEDB->DesconectaMDB();
  return 0;
}

int PreparaBaseDatosProyecto(const char *carpeta) {
  if (!carpeta || !ModuloDatosOLEDB) return -1;
  TModuloDatosOLEDB &m = *ModuloDatosOLEDB;
  // A database that does not open is reported by the caller, in the program's words.
  const SilenciaErrorConexion silencio;
  const fs::path dir = carpeta;
  const fs::path dbf = BuscaSinMayusculas(dir, "LUMPRES.DBF");
  int resultado = 0;
  if (!ExisteBaseDatos(carpeta)) {
    const fs::path antigua = BuscaSinMayusculas(dir, "proyectoOrbel.mdb");
    std::error_code ec;
    if (!antigua.empty()) {
      fs::rename(antigua, dir / kBase, ec);
      if (ec) resultado = -1;
    } else if (CopiaBaseDatos(nullptr, carpeta) != 0) {
      resultado = -1;
    }
  }
  if (resultado == 0 && !dbf.empty() && !m.AbreDBF(dbf.c_str())) resultado = -1;
  if (resultado == 0) {
    const std::string base = (dir / kBase).string();
    if (!m.PonBaseDatos(base.c_str()) || m.ActualizaEsquema() == MODULO_DATOS_FALLO)
      resultado = -1;
    else
      resultado = m.SincronizaProyecto();
  }
  if (!dbf.empty()) {
    m.DesconectaDBF();
    std::error_code ec;
    fs::remove(dbf, ec);
  }
  return resultado;
}

int GuardaPlanoBaseDatos(Plano *plano, const char *observaciones) {
  if (!plano || !ModuloDatosOLEDB) return -1;
  try {
    const bool ok = plano->cargado ? ModuloDatosOLEDB->ActualizaPlano(plano, observaciones)
                                   : ModuloDatosOLEDB->InsertaPlano(plano, observaciones);
    return ok ? 0 : -1;
  } catch (const ErrorBaseDatos &) {
    return -1; // rolled back by the table operation
  }
}

std::optional<std::string> DeduceCatalogoBaseDatos(const char *fichero) {
  if (!fichero || !ModuloDatosOLEDB) return std::nullopt;
  TModuloDatosOLEDB &m = *ModuloDatosOLEDB;
  const char *actual = m.ObtenRutaBaseDatos();
  // At most 1023 characters of the current file were ever remembered; a longer path could not be
  // put back, so it is refused before the module is touched.
  if (actual && std::char_traits<char>::length(actual) > 1023) return std::nullopt;
  const std::optional<std::string> anterior = actual ? std::optional<std::string>(actual) : std::nullopt;
  const bool estabaAbierta = m.ConexionMDB.EstaAbierta();
  m.DesconectaMDB();
  std::optional<std::string> catalogo;
  if (m.PonBaseDatos(fichero)) {
    try {
      m.ConexionMDB.Abre();
      catalogo = m.DeduceCatalogoPorPrecios();
    } catch (const ErrorBaseDatos &) {
      catalogo.reset();
    }
    m.DesconectaMDB();
  }
  // Put back as it was found: the same file, open only when it was open.
  if (anterior && m.PonBaseDatos(anterior->c_str()) && estabaAbierta) m.ConectaMDB();
  return catalogo;
}

int BorraProductosSinPrecio() {
  if (!ModuloDatosOLEDB) return -1;
  int resultado = -1;
  try {
    resultado = ModuloDatosOLEDB->BorraProductosSinPrecio();
  } catch (const ErrorBaseDatos &) {
    resultado = -1;
  }
  // The references are read again whatever happened; a table that cannot be read is this
  // operation's failure too, never an error escaping to the caller.
  try {
    if (ModuloDatosOLEDB->CargaReferencias() < 0) resultado = -1;
  } catch (const ErrorBaseDatos &) {
    resultado = -1;
  }
  return resultado == 0 ? 0 : -1;
}

int32_t CuentaProductosBaseDatos(const char *fichero) {
  if (!ModuloDatosOLEDB) return -1;
  try {
    return ModuloDatosOLEDB->CuentaProductosBase(fichero);
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}

int CopiaBaseIntercambioPorDefecto(const char *origen, const char *destino) {
  if (!origen || !destino) return 0;
  const fs::path carpeta = fs::path(destino) / "XXX_DEFAULT";
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  if (!fs::exists(carpeta / kBase, ec))
    CopiaFichero(fs::path(origen) / "XXX_DEFAULT" / kBase, carpeta / kBase);
  return 0;
}
