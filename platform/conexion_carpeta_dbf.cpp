/*
 * Finds a table by walking the folder and comparing file names without case, then has TablaDBF
 * parse the match. Being open is only a flag, set once the folder has been seen to exist.
 */
#include "platform/conexion_carpeta_dbf.h"

#include "platform/error_base_datos.h"
#include "platform/fallo_base_datos.h"
#include "platform/mayusculas.h"
#include "platform/texto_sin_caso.h"

namespace fs = std::filesystem;

void ConexionCarpetaDBF::PonCarpeta(const fs::path &carpeta) {
  Cierra();
  carpeta_ = carpeta;
}

void ConexionCarpetaDBF::Abre() {
  if (abierta_) return;
  CuentaLlamadaBaseDatos();
  std::error_code ec;
  if (carpeta_.empty() || !fs::is_directory(carpeta_, ec))
    throw ErrorBaseDatos("no existe la carpeta " + carpeta_.string());
  abierta_ = true;
}

TablaDBF ConexionCarpetaDBF::LeeTabla(std::string_view nombre) {
  Abre();
  CuentaLlamadaBaseDatos();
  std::string buscado(nombre);
  // Only a bare name gains the extension: "reflum" becomes "reflum.dbf", "reflum.old" stays as it
  // is.
  if (fs::path(buscado).extension().empty()) buscado += ".dbf";
  std::error_code ec;
  // A folder that cannot be opened gives an empty walk, ending in the missing table error.
  for (const fs::directory_entry &e : fs::directory_iterator(carpeta_, ec)) {
    if (!IgualSinMayusculas(e.path().filename().string(), buscado)) continue;
    TablaDBF t;
    std::string error;
    if (!t.Lee(e.path(), &error)) throw ErrorBaseDatos(error);
    return t;
  }
  throw ErrorBaseDatos("no existe la tabla " + buscado + " en " + carpeta_.string());
}
