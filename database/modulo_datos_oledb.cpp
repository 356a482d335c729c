/*
 * Holds the program's one data module and its basic work: setting, opening and closing the project
 * database and the dBASE folder, and dropping or emptying tables. Setting a target and opening it
 * are separate steps, and the last file and folder set are remembered so that a repeated request
 * costs nothing and a temporary switch can be undone. Provider exceptions are caught here and
 * become return values, in some cases after a message box. A shared counter silences the
 * connection boxes while guard objects live.
 */
#include "database/modulo_datos_oledb.h"
#include "database/silencio_conexion.h"

#include "core/proyecto_dir_trabajo.h"

#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/instancia_unica.h"
#include "platform/mayusculas.h"
#include "platform/tipos_jet.h"

namespace fs = std::filesystem;

TModuloDatosOLEDB *ModuloDatosOLEDB = nullptr;

namespace {
// The module's own messages are these fixed texts, not taken from the string table.
void MuestraErrorOLEDB(const char *texto) {
  MuestraCajaMensaje(nullptr, texto, "Error", MB_OK | MB_ICONERROR);
}
constexpr const char *kErrorConexion = "Error while connecting";
constexpr const char *kError = "Error ";

// A count rather than a flag, so guards can nest: with two alive, destroying the inner one leaves
// 1 and the boxes stay hidden.
int g_silencios = 0; // SilenciaErrorConexion alive
void MuestraErrorConexion() {
  if (g_silencios == 0) MuestraErrorOLEDB(kErrorConexion);
}
// A connection refused because the private folder was deleted or replaced says so, in the
// program's words, as the saves do.
void MuestraErrorConexion(const ErrorBaseDatos &e) {
  if (e.ObtenCodigo() != kErrorBaseDatosCarpetaSustituida) return MuestraErrorConexion();
  if (g_silencios == 0) (void)DirTemporalIntacto(true);
}
} // namespace

SilenciaErrorConexion::SilenciaErrorConexion() { ++g_silencios; }
SilenciaErrorConexion::~SilenciaErrorConexion() { --g_silencios; }

void CreaModuloDatos() {
  if (!ModuloDatosOLEDB) ModuloDatosOLEDB = new TModuloDatosOLEDB();
}

// Resetting the pointer lets CreaModuloDatos build a new instance later; a call without an
// instance does nothing.
void DestruyeModuloDatos() {
  delete ModuloDatosOLEDB;
  ModuloDatosOLEDB = nullptr;
}

TModuloDatosOLEDB::TModuloDatosOLEDB() = default;

TModuloDatosOLEDB::~TModuloDatosOLEDB() {
  ConexionMDB.Cierra();
  ConexionDBF.Cierra();
  if (!hayRutaBaseDatos_) return;
  // The module may be left on another file (a preselection database after a failure); only the
  // working copy of the temporary folder is ours to delete.
  const fs::path temporal = ObtenCarpetaTemporalPrivada();
  if (temporal.empty()) return;
  std::error_code ec;
  const fs::path intercambio = temporal / "proyecto.mdb";
  // fs::equivalent compares the files themselves, not their spelling, so another way of writing
  // the same path still matches. The error_code overloads report filesystem failures without
  // throwing from the destructor.
  if (RutaEnCarpetaBloqueoIntacta(rutaBaseDatos_) && fs::exists(rutaBaseDatos_, ec) &&
      fs::equivalent(rutaBaseDatos_, intercambio, ec))
    fs::remove(rutaBaseDatos_, ec);
}

bool TModuloDatosOLEDB::PonBaseDatos(const char *fichero) {
  if (!fichero) return false;
  if (hayRutaBaseDatos_ && IgualSinMayusculas(rutaBaseDatos_, fichero)) return true;
  try {
    ConexionMDB.PonFichero(fichero);
  } catch (const ErrorBaseDatos &) {
    MuestraErrorConexion();
    return false;
  }
  // Recorded only once the connection has accepted the file, so after a failure the remembered
  // path is still the previous one.
  rutaBaseDatos_ = fichero;
  hayRutaBaseDatos_ = true;
  return true;
}

bool TModuloDatosOLEDB::ConectaMDB() {
  try {
    ConexionMDB.Abre();
    return true;
  } catch (const ErrorBaseDatos &e) {
    MuestraErrorConexion(e);
    return false;
  }
}

bool TModuloDatosOLEDB::DesconectaMDB() {
  ConexionMDB.Cierra();
  return true;
}

const char *TModuloDatosOLEDB::ObtenRutaBaseDatos() const {
  // The pointer refers to the member string: copy the text before a call that sets another file.
  return hayRutaBaseDatos_ ? rutaBaseDatos_.c_str() : nullptr;
}

bool TModuloDatosOLEDB::PonCarpetaDBF(const char *carpeta) {
  if (!carpeta) return false;
  if (hayCarpetaDBF_ && IgualSinMayusculas(carpetaDBF_, carpeta)) return true;
  ConexionDBF.PonCarpeta(carpeta);
  carpetaDBF_ = carpeta;
  hayCarpetaDBF_ = true;
  return true;
}

bool TModuloDatosOLEDB::AbreDBF(const char *fichero) {
  if (!fichero) return false;
  const std::string ruta(fichero);
  const size_t barra = ruta.find_last_of("/\\");
  // For "C:/datos/LUM.DBF" the folder set is "C:/datos".
  if (!PonCarpetaDBF((barra == std::string::npos ? ruta : ruta.substr(0, barra)).c_str())) return false;
  return ConexionDBF.EstaAbierta() ? true : ConectaDBF();
}

bool TModuloDatosOLEDB::ConectaDBF() {
  if (ConexionDBF.EstaAbierta()) return true;
  try {
    ConexionDBF.Abre();
    return true;
  } catch (const ErrorBaseDatos &) {
    // This box does not consult g_silencios, so SilenciaErrorConexion has no effect on it.
    MuestraErrorOLEDB(kError);
    return false;
  }
}

bool TModuloDatosOLEDB::DesconectaDBF() {
  ConexionDBF.Cierra();
  return true;
}

const char *TModuloDatosOLEDB::ObtenCarpetaDBF() const {
  return hayCarpetaDBF_ ? carpetaDBF_.c_str() : nullptr;
}

int TModuloDatosOLEDB::BorraTabla(const char *tabla, const char *fichero) {
  if (!hayRutaBaseDatos_ || !tabla || !fichero) return -1;
  // A copy is needed because PonBaseDatos overwrites the member during the switch.
  const std::string anterior = rutaBaseDatos_;
  const bool estabaAbierta = ConexionMDB.EstaAbierta();
  int resultado = 0;
  const bool cambia = !IgualSinMayusculas(anterior, fichero);
  bool seguir = true;
  if (cambia) {
    ConexionMDB.Cierra();
    if (!PonBaseDatos(fichero)) {
      resultado = -1;
      seguir = false;
    }
  }
  if (seguir) {
    try {
      if (ConexionMDB.ExisteTabla(tabla)) ConexionMDB.Ejecuta("DROP TABLE " + EntrecomillaNombre(tabla));
    } catch (const ErrorBaseDatos &) {
      resultado = -1;
    }
  }
  // Runs even when the switch or the drop failed. If the switch failed, the remembered path is
  // still the old one and PonBaseDatos returns at once.
  if (cambia) {
    ConexionMDB.Cierra();
    if (!PonBaseDatos(anterior.c_str())) resultado = -1;
  }
  if (estabaAbierta) {
    try {
      ConexionMDB.Abre();
    } catch (const ErrorBaseDatos &) {
      resultado = -1;
    }
  } else {
    ConexionMDB.Cierra();
  }
  return resultado;
}

bool TModuloDatosOLEDB::VaciaTabla(const char *tabla) {
  if (!tabla) return false;
  try {
    ConexionMDB.Ejecuta("DELETE FROM " + EntrecomillaNombre(tabla));
    return true;
  } catch (const ErrorBaseDatos &) {
    return false;
  }
}
