#include "shell/estado_programa.h"

#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/exporta_informe_rtf.h"

#include "objectives_ui/estado_vista_resultados.h"

#include "calculation/contribucion_luminaria.h"
#include "calculation/enlace_paleta_resultados.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/estadisticas_recorridos.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/resultados.h"
#include "core/carpetas_configuracion.h"
#include "core/configuracion_general.h"
#include "core/escalera.h"
#include "core/escritor_texto.h"
#include "core/fichero_bloques.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/ini_programa.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/opciones_informe.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/salidas_plano.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/selecciones_plano.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "core/tramos_producto.h"
#include "core/version_fichero.h"
#include "database/escritores_informe_rtf.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/exportacion_dbf.h"
#include "database/escritores_informe_rtf.h"
#include "database/exportador_prod.h"
#include "database/modulo_datos_oledb.h"
#include "database/presupuesto.h"
#include "database/productos_preseleccionados.h"
#include "database/sincroniza_proyecto.h"
#include "database/ventana_mensajes_catalogo.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "dxf/exporta_resultados_dxf.h"
#include "dxf/importa_plano_dxf.h"
#include "planeditor/form_ven_edicion.h"
#include "planeditor/form_ven_resultados.h"
#include "interfaz/servicios_interfaz.h"
#include "planeditor/servicios_editor_plano.h"
#include "products_ui/dialogo_modal_productos.h"
#include "products_ui/form_distancias.h"
#include "products_ui/form_sustituir_ref.h"
#include "products_ui/ref_ubicacion.h"
#include "calculation/tabla_isolux.h"

#include <string>

void LiberaEstadoPrograma() {
  // The shutdown order: first what reads the plan and the catalogue (grids, isolux table), then
  // the link, the configuration, the languages and the hidden window, the INI objects, and last
  // the project manager with the working folder and the lists read from the catalogue.
  LiberaRejillasCalculo();
  LiberaTablaIsoluxPersonalizada();
  LiberaFormDistancias();
  PonGanchoDialogoProductos(nullptr);
  PonBusquedaCobertura(nullptr);
  PonSustitucionReferencia(nullptr);

  FinalizaEnlaceCatalogo();
  LiberaConfiguracionGeneral();
  LiberaModulosIdioma();
  LiberaTablaMonedas();
  DestruyeVentanaMensajesCatalogo();

  DestruyeInisPrograma();

  LiberaCatalogosDescartados();
  FinalizaGestorProyectos();
  LiberaDirCatalogoTrabajo();
  LiberaFichasRotulo();
  BorraEscalerasPlanoActual();

  LiberaCatalogoTrabajo();
  LiberaCarpetasConfiguracion();
  LiberaGestorSennalizacion();

  // What the shutdown order leaves to the forms and to the end of the process: the open project
  // and current plan (their selections go with them), the data module that holds the project
  // database, the product manager's references, the defaults given to new projects and plans,
  // the language and the texts, and what the calculation and the plan windows keep between uses.
  AbandonaFicheroBloques();
  delete ExportadorActual;
  RefUbicacion::PonPaleta(nullptr);
  RefUbicacion::Vacia();
  LiberaProyectoYPlanoActual();
  LiberaSeleccionesPlano();
  DestruyeModuloDatos();
  PonListaReferencias(nullptr);
  ReferenciasPreciosMezclados = false;
  LiberaListaTramosProductoPlano();

  LiberaObjetivoIluminacionDefecto();
  LiberaObjetivoSennalizacionDefecto();
  LiberaDefectosProyecto();
  PonNombresPorDefecto("Unnamed", "Unnamed");
  RestableceVersionesFichero();
  PonRecalculoAlCargarPlano(1);
  RestableceOpcionesInforme();
  RestableceCursorTexto();
  RestableceIdioma();
  RestableceTablasTexto();

  LiberaFotometrias();
  PonCarpetasFotometrias({}, {});
  DestruyeListaResultados();
  VaciaAvisoFotometrias();
  ActivaAvisoFotometrias();
  ReiniciaContadorIntensidades();
  PonRecorridoActual(0);
  ReiniciaEstadoVistaResultados();
  PonFuncionesPaletaResultados({});
  TFormVenEdicion::ReiniciaLecturaPuntero();
  TFormVenResultados::ReiniciaLectura();
  TFormVenResultados::PonPuntoCorte(Punto{0.0, 0.0});
  PonCarpetaUltimaExportacionDXF(std::string());
  PonCarpetaUltimaImportacionDXF(std::string());
  OlvidaFilasDepuradas();

  // The tables through which the modules reach the user interface and each other, filled by
  // start-up (and by tests with their own): empty again, so that nothing calls into a window or a
  // test that no longer exists.
  PonServiciosGestorProyectos({});
  PonServiciosSincronizacion(ServiciosSincronizacionProyecto());
  PonFuncionesInterfazCalculo({});
  PonFuncionesInterfazDXF({});
  PonServiciosEditorPlano({});
  PonServiciosInterfaz({});
  PonAccionesSalidas({});
  PonAccionesEnlaceCatalogo({});
  PonTiemposEnlaceCatalogo({});
  PonEsperaRegistroCatalogo(8000);
  PonAccionesVentanaMensajes({});
  PonEscritoresInformeRTF({});
  PonFuncionesExportaInformeRTF({});
  PonDibujosPlanoInformeRTF({});
  PonBitmapsPlanoInformeRTF({});
  PonRutaDocumentoRTF(std::string());
}
