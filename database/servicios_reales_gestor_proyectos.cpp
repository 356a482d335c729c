/*
 * Builds a table of callbacks through which the project manager reaches the database files, the
 * plan and luminaire rows and the calculation grids, and installs it in one call. Nothing is read
 * or written while the table is built; the work happens when a callback runs. Callbacks that use
 * the data module look up its global pointer at that moment, and without a module they give a
 * fallback: -1, false, nullopt, an empty path or no action.
 */
#include "database/servicios_reales_gestor_proyectos.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/plano.h"
#include "core/servicios_gestor_proyectos.h"
#include "database/base_intercambio.h"
#include "database/ficheros_base_datos.h"
#include "database/modulo_datos_oledb.h"
#include "database/productos_preseleccionados.h"
#include "database/protege_llamada.h"
#include "platform/error_base_datos.h"

void PonServiciosRealesGestorProyectos() {
  // Starting from the table in force, not an empty one, is what keeps the entries that are not
  // assigned below.
  ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
  // The exchange database is rebuilt at the next open whatever is left of it.
  s.borraBaseIntercambio = [] { (void)Protege([] { return BorraBaseIntercambio(); }); };
  s.regeneraBaseIntercambio = [] { return Protege([] { return RegeneraBaseIntercambio(); }); };
  s.abreBaseIntercambio = [] { return Protege([] { return AbreBaseIntercambio(); }); };
  s.copiaBaseDatosDesdeDirTrabajo = [] {
    return Protege([] {
      // The connection is closed around the copy because the database file itself is being copied.
      // The result waits in r, so a failure code is returned only after reconnecting.
      DesconectaBaseDatos();
      const int r = CopiaBaseDatosDesdeDirTrabajo();
      ConectaBaseDatosActual();
      return r;
    });
  };
  s.copiaBaseDatosADirTrabajo = [] {
    return Protege([] {
      DesconectaBaseDatos();
      const int r = CopiaBaseDatosADirTrabajo();
      ConectaBaseDatosActual();
      return r;
    });
  };
  s.cargaBaseProductosPreseleccionados = [] {
    return Protege([] { return CargaBaseProductosPreseleccionados(); });
  };
  s.preparaBaseDatosProyecto = [](const std::string &carpeta) {
    return Protege([&] { return PreparaBaseDatosProyecto(carpeta.c_str()); });
  };
  s.obtenRutaBaseDatosActual = [] {
    // A null path becomes an empty string, since std::string must not be built from a null
    // pointer.
    const char *ruta = ModuloDatosOLEDB ? ModuloDatosOLEDB->ObtenRutaBaseDatos() : nullptr;
    return std::string(ruta ? ruta : "");
  };
  s.borraTablaAuxiliar = [](const std::string &carpeta) {
    if (!ModuloDatosOLEDB) return;
    const std::string fichero = (std::filesystem::path(carpeta) / "proyecto.mdb").string();
    // A scratch table: one left behind is emptied before its next use.
    (void)Protege([&] { return ModuloDatosOLEDB->BorraTabla("AUXILIAR", fichero.c_str()); });
  };
  // nullopt means the plans could not be read; an empty vector is a valid answer, a database
  // without plans.
  s.leePlanosBaseDatos = [](const std::string &carpeta) -> std::optional<std::vector<PlanoBaseDatos>> {
    if (!ModuloDatosOLEDB) return std::nullopt;
    const std::string fichero = (std::filesystem::path(carpeta) / "proyecto.mdb").string();
    try {
      return ModuloDatosOLEDB->LeePlanosBase(fichero.c_str());
    } catch (const ErrorBaseDatos &) {
      return std::nullopt; // what the read cannot give is not known
    }
  };
  s.guardaPlanoBaseDatos = [](Plano *plano) {
    return Protege([&] { return GuardaPlanoBaseDatos(plano, nullptr); });
  };
  s.borraPlanoBaseDatos = [](const std::string &id) {
    // A deletion that returns true becomes 1, and 1 == 1 gives true; one that returns false
    // becomes 0 and gives false.
    return ModuloDatosOLEDB &&
           Protege([&] { return ModuloDatosOLEDB->BorraPlano(id.c_str(), true) ? 1 : 0; }, 0) == 1;
  };
  s.leeLuminariasPlano = [](Plano *plano) {
    return ModuloDatosOLEDB ? Protege([&] { return ModuloDatosOLEDB->LeeLuminariasPlano(plano); }) : -1;
  };
  s.actualizaDatosReferenciasPlano = [](Plano *plano) {
    return ModuloDatosOLEDB ? Protege([&] { return ModuloDatosOLEDB->ActualizaDatosReferenciasPlano(plano); })
                            : -1;
  };
  s.preparaCalculoPlano = [] { PreparaCalculoPlano(); };
  s.invalidaRejillas = [] {
    InvalidaRejilla(ObtenRejillaCalculo(1));
    InvalidaRejilla(ObtenRejillaCalculo(2));
  };
  // The table is moved away here, so further entries must be assigned above this call.
  PonServiciosGestorProyectos(std::move(s));
}
