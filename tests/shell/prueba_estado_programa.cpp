/*
 * Checks that LiberaEstadoPrograma puts the program-wide modules back to how they stand before
 * start-up, and that it can be called again with nothing left to free. A table pairs a module's
 * name with a function that reads its live global state; CompruebaComoAlArrancar runs the whole
 * table and then releases once more. One test does this with nothing started. The other starts the
 * modules in turn, gives them values the table would notice, opens a project, releases, and runs
 * the table after the first and after the second release.
 */
#include "shell/estado_programa.h"

#include "calculation/gestor_sennalizacion.h"
#include "calculation/rejilla_calculo.h"
#include "core/carpetas_configuracion.h"
#include "core/configuracion_general.h"
#include "core/escalera.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/puntos_plano.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_monedas.h"
#include "core/tramos_producto.h"
#include "core/version_fichero.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "database/ventana_mensajes_catalogo.h"
#include "dxf/exporta_resultados_dxf.h"
#include "dxf/importa_plano_dxf.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each program-wide module looks like before start-up.
struct EstadoInicial {
  // Printed with the failure, since the predicate alone would not say which module kept its state.
  const char *modulo;
  std::function<bool()> comoAlArrancar;
};

// Built once, but it holds functions and not values, so the same table serves before and after a
// release.
const std::vector<EstadoInicial> &EstadosIniciales() {
  static const std::vector<EstadoInicial> estados = {
      {"rejillas de calculo", [] { return !ObtenRejillaCalculo(1) && !ObtenRejillaCalculo(2); }},
      {"enlace con el catalogo",
       [] { return ObtenEnlaceCatalogo().iniciado == 0 && !ObtenEnlaceCatalogo().catalogo; }},
      {"bloque de configuracion",
       [] { return !ObtenConfiguracionGeneral()->proyectista && !ObtenConfiguracionGeneral()->normativas; }},
      {"tabla de monedas",
       [] { return SimboloMoneda("EUR") == ObtenMoneda(1)->simbolo && ObtenMoneda(1)->simbolo != "¤"; }},
      {"ventana oculta de mensajes", [] { return !HayVentanaMensajesCatalogo(); }},
      {"objetos INI", [] { return !ObtenIniUsuario() && !ObtenIniCatalogos(); }},
      {"gestor de proyectos",
       [] { return *ObtenDirProyectos() == '\0' && !ObtenDirUltimoProyecto() && !ObtenUsarDirProyectos(); }},
      {"catalogo de trabajo", [] { return *ObtenCatalogoTrabajo() == '\0'; }},
      {"nombre del programa", [] { return !EsConfiguracionKemro(); }},
      {"fichas de rotulos", [] { return !ObtenListaFichasRotulo(); }},
      {"referencias del catalogo", [] { return !ObtenListaReferencias() && !ReferenciasPreciosMezclados; }},
      {"proyecto y plano actual",
       [] {
         // Both getters are dereferenced unchecked, so the current plan and project must still
         // exist as objects after a release; only what hangs from them has to be gone.
         return !ObtenPlanoActual()->recintos && !ObtenPlanoActual()->escaleras && !ObtenProyecto()->objetivo;
       }},
      {"modulo de datos", [] { return ModuloDatosOLEDB == nullptr; }},
      {"selecciones",
       [] {
         return !ObtenSeleccion() && !ObtenSeleccionPuntos() && !ObtenSeleccionSalidas() &&
                !ObtenSeleccionTramosProducto();
       }},
      {"objetivo por defecto", [] { return ObtenObjetivoIluminacionDefecto()->nombre != "Propio"; }},
      {"idioma", [] { return ObtenIndiceIdioma() == -1; }},
      {"gestor de sennalizacion", [] { return ObtenGestorSennalizacion().ObtenSennalizacionDefecto() == 0; }},
      {"carpetas de los DXF",
       [] {
         return ObtenCarpetaUltimaExportacionDXF().empty() && ObtenCarpetaUltimaImportacionDXF().empty();
       }},
      {"version de los ficheros",
       [] {
         // Compared with the text the start-up test sets, not with the real product name, so the
         // check does not depend on that name.
         return !ObtenToleraVersionNueva() && std::strcmp(ObtenVersionPrograma().producto, "OTRO") != 0;
       }},
  };
  return estados;
}

void CompruebaComoAlArrancar(const char *cuando) {
  // EXPECT and not ASSERT: a module that kept its state does not hide the ones after it in the
  // table.
  for (const EstadoInicial &e : EstadosIniciales())
    EXPECT_TRUE(e.comoAlArrancar()) << e.modulo << ", " << cuando;
  // Asking for the signage manager or the default objective above may create them again.
  LiberaEstadoPrograma();
}

} // namespace

TEST(EstadoPrograma, SinNadaIniciadoSeLiberaDosVecesSinFallo) {
  LiberaEstadoPrograma();
  LiberaEstadoPrograma();
  CompruebaComoAlArrancar("sin nada iniciado");
}

TEST(EstadoPrograma, TodoLoIniciadoVuelveAComoAlArrancar) {
  // Start-up, as far as the modules go without the windows.
  PonNombreFicheroPrograma("kemro");
  ASSERT_EQ(CreaCarpetaUsuario(), 0);
  CalculaCarpetaCompartida();
  CreaInisPrograma();
  IniciaGestorSennalizacion(1);
  IniciaTablaMonedas();
  // The symbol of currency 1 becomes ¤, the very one the table refuses, so an override that
  // outlived the release would show. OTRO and Propio below work the same way.
  AplicaTextoMoneda(1, "EUR,¤,2,euro,euros,Euro");
  ASSERT_EQ(IniciaIdioma(), 0);
  ASSERT_EQ(IniciaRejillasCalculo(), 0);
  ASSERT_EQ(IniciaGestorProyectos(), 0);
  // Copied before the release, because the folder's absence is checked after it, when the project
  // manager has been shut down.
  const fs::path trabajo = ObtenDirTrabajo();
  ASSERT_TRUE(fs::is_directory(trabajo));
  PonDirProyectos(CarpetaPrueba().c_str());
  PonDirUltimoProyecto(CarpetaPrueba().c_str());
  PonCarpetaUltimaExportacionDXF(CarpetaPrueba().string());
  PonCarpetaUltimaImportacionDXF(CarpetaPrueba().string());
  PonTextoVersion("OTRO");
  PonToleraVersionNueva(true);
  ObjetivoIluminacion propio;
  propio.nombre = "Propio";
  PonObjetivoIluminacionDefecto(&propio);
  CreaConfiguracionGeneralPorDefecto();
  PonCatalogoTrabajo("ORBEL_700");
  InfoCatalogo *info = CreaInfoCatalogo("ORBEL_700", "Catálogo", "EUR", 2, 1, 0);
  IniciaEnlaceCatalogo(info, "", nullptr, nullptr, 7.02);
  LiberaInfoCatalogo(info);
  // The window has to exist before the release; otherwise the later check that there is none would
  // pass with nothing removed. The same holds for the list of references below.
  ASSERT_TRUE(VentanaMensajesCatalogo());

  // The project with its database, a plan with an element, a stair and a selection of them.
  ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba());
  IniciaProyectoPrueba();
  ASSERT_NO_FATAL_FAILURE(InsertaProductosPrueba("('LUZ', 'K1', 0, 0)"));
  ASSERT_NE(ObtenListaReferencias(), nullptr);
  ReferenciasPreciosMezclados = true;
  Recinto *area = CreaRecinto(0);
  ASSERT_EQ(InsertaRecintoPlanoActual(area), 0);
  // The selection and the current plan now refer to the same area, so the release meets it from
  // both sides.
  SeleccionaSoloRecinto(area);
  VaciaSeleccionPuntos();
  VaciaSeleccionSalidas();
  VaciaSeleccionTramosProducto();
  ObtenPlanoActual()->escaleras = CreaListaEscaleras();
  PonListaFichasRotulo(ListaCrea());

  LiberaEstadoPrograma();
  EXPECT_FALSE(fs::exists(trabajo)) << "the working folder is removed at shutdown";
  CompruebaComoAlArrancar("tras liberar");
  LiberaEstadoPrograma();
  CompruebaComoAlArrancar("tras liberar dos veces");
}
