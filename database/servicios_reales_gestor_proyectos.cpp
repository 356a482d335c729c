#include "database/servicios_reales_gestor_proyectos.h"

#include <filesystem>
#include <string>

#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/plano.h"
#include "core/servicios_gestor_proyectos.h"
#include "database/base_intercambio.h"
#include "database/ficheros_base_datos.h"
#include "database/modulo_datos_oledb.h"
#include "database/productos_preseleccionados.h"
#include "database/protege_llamada.h"

void PonServiciosRealesGestorProyectos() {
  ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
  s.borraBaseIntercambio = [] { Protege([] { return BorraBaseIntercambio(); }, -1); };
  s.regeneraBaseIntercambio = [] { return Protege([] { return RegeneraBaseIntercambio(); }, -1); };
  s.abreBaseIntercambio = [] { return Protege([] { return AbreBaseIntercambio(); }, -1); };
  s.copiaBaseDatosDesdeDirTrabajo = [] {
    return Protege([] {
      DesconectaBaseDatos();
      const int r = CopiaBaseDatosDesdeDirTrabajo();
      ConectaBaseDatosActual();
      return r;
    }, -1);
  };
  s.copiaBaseDatosADirTrabajo = [] {
    return Protege([] {
      DesconectaBaseDatos();
      const int r = CopiaBaseDatosADirTrabajo();
      ConectaBaseDatosActual();
      return r;
    }, -1);
  };
  s.cargaBaseProductosPreseleccionados = [] { return Protege([] { return CargaBaseProductosPreseleccionados(); }, -1); };
  s.preparaBaseDatosProyecto = [](const std::string &carpeta) {
    return Protege([&] { return PreparaBaseDatosProyecto(carpeta.c_str()); }, -1);
  };
  s.obtenRutaBaseDatosActual = [] {
    const char *ruta = ModuloDatosOLEDB ? ModuloDatosOLEDB->ObtenRutaBaseDatos() : nullptr;
    return std::string(ruta ? ruta : "");
  };
  s.borraTablaAuxiliar = [](const std::string &carpeta) {
    if (!ModuloDatosOLEDB) return;
    const std::string fichero = (std::filesystem::path(carpeta) / "proyecto.mdb").string();
    Protege([&] { return ModuloDatosOLEDB->BorraTabla("AUXILIAR", fichero.c_str()); }, -1);
  };
  s.guardaPlanoBaseDatos = [](Plano *plano) {
    return Protege([&] { return GuardaPlanoBaseDatos(plano, nullptr); }, -1);
  };
  s.borraPlanoBaseDatos = [](const std::string &id) {
    return ModuloDatosOLEDB && Protege([&] { return ModuloDatosOLEDB->BorraPlano(id.c_str(), true) ? 1 : 0; }, 0) == 1;
  };
  s.leeLuminariasPlano = [](Plano *plano) {
    return ModuloDatosOLEDB ? Protege([&] { return ModuloDatosOLEDB->LeeLuminariasPlano(plano); }, -1) : -1;
  };
  s.actualizaDatosReferenciasPlano = [](Plano *plano) {
    return ModuloDatosOLEDB ? Protege([&] { return ModuloDatosOLEDB->ActualizaDatosReferenciasPlano(plano); }, -1) : -1;
  };
  s.preparaCalculoPlano = [] { PreparaCalculoPlano(); };
  s.invalidaRejillas = [] {
    InvalidaRejilla(ObtenRejillaCalculo(1));
    InvalidaRejilla(ObtenRejillaCalculo(2));
  };
  PonServiciosGestorProyectos(std::move(s));
}
