// CreaBaseSinPlanos: the project's products without its plans, kept as the preselection of the
// working catalogue. The copy is made from the exchange database of the temporary folder.
#include "core/utilidades_ficheros.h"
#include "database/estructura_base_datos.h"
#include "database/modulo_datos_oledb.h"

#include "platform/carpetas_sistema.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

// Copies the database while the module is disconnected, redirects the module to the copy to strip
// it there, then points it back at the original. False can therefore also mean that the return
// failed, and a copy that was only partly stripped stays in the folder.
bool TModuloDatosOLEDB::CreaBaseSinPlanos(const char *carpeta) {
  if (!carpeta) return false;
  const fs::path origen = ObtenCarpetaTemporalPrivada() / "proyecto.mdb";
  const fs::path destino = fs::path(carpeta) / "proyecto.mdb";
  DesconectaMDB();
  if (CopiaFichero(origen, destino) != COPIA_OK) {
    // The module's path has not changed yet, so this reopens the database it was already set to.
    ConectaMDB();
    return false;
  }
  bool resultado = PonBaseDatos(destino.c_str());
  if (resultado) {
    resultado = ConectaMDB();
    // A table is emptied only if the schema lists it, and the first failure ends the walk over the
    // schema.
    for (const EstructuraTabla *t = EstructuraBaseDatos; resultado && t->nombre; ++t)
      for (std::string_view vacia :
           {"PLANOS", "PRODUCTOSUTILIZADOS", "TRAMOSPRODUCTOS1", "TRAMOSPRODUCTOSPOLILINEAS"})
        if (IgualSinMayusculas(t->nombre, vacia) && !VaciaTabla(t->nombre)) resultado = false;
    try {
      if (resultado) ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = 0, NoUbicados = 0");
      if (resultado && ConexionMDB.ExisteTabla("AUXILIAR") &&
          BorraTabla("AUXILIAR", destino.c_str()) != MODULO_DATOS_OK)
        resultado = false;
    } catch (const ErrorBaseDatos &) {
      resultado = false;
    }
  }
  // Runs after success and failure alike: the copy must be released before the module goes back to
  // the original.
  DesconectaMDB();
  if (!PonBaseDatos(origen.c_str()))
    resultado = false;
  else if (fs::exists(origen))
    ConectaMDB();
  return resultado;
}
