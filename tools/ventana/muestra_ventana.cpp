// Shows the main window over a small sample plan, so that it can be looked at and photographed:
//   orbel-muestra-ventana <ventana> [detalle] [anchura altura]
// with <ventana> one of:
//   proyecto [planos]        the PROYECTO tab (with that many plans listed over the sample
//                            products, when given);
//   zonaobj 1|2              the PROYECTO tab with its objectives zone in edit (lighting or signage);
//   planos 1|2|3, plegado    the PLANOS tab with the work area in that mode (1 plan geometry,
//                            2 products, 3 results), "plegado" with the plan search panel folded;
//   productos [2]            the products window with a luminaire of each kind, a place-only item,
//                            a marker light and an unknown product placed, one selected (2: a
//                            close-up of the luminaires);
//   objetivos 1|2, normativas 1|2, predefinidos
//                            the plan objectives dialog (lighting or signage tab, editing), the
//                            lists of standards, the dialog that picks a lighting standard;
//   calculo, tabla, resumen  the results mode after a calculation of the sample plan lit by two
//                            luminaires, with the results table or the signage summary over it;
//   calcular [2]             the results mode of the plan lit by five luminaires recorded in a
//                            project database, not calculated, at the finest cell size (the
//                            longest calculation of the plan, to be stopped with Esc); 2: each
//                            calculation held at its first progress step until Esc is pressed,
//                            saying so on stderr (SostieneCalculoHastaEsc);
//   vertices, poligono       the areas window editing the obstacle's vertices, one picked, with the
//                            vertex menu shown; or drawing a polygon (three vertices and the band);
//   paleta 1|2|3             the plan-edit palette (1 signage on, drawing a route; 2 signage off,
//                            drawing an obstacle polygon; 3 DXF layers and template, placing a point);
//   dxf, punto, salida       the DXF layers, point object or exit dialog over the window;
//   importadxf <fichero>     the DXF import of that file into the sample plan, with its box;
//   escalera 1|2|3           the stair editor on a sample stair (page General, Tramos or
//                            Balizamiento);
//   infoplano 0|1|2          the plan record dialog (0 modify, 1 duplicate, 2 create);
//   lstproys, lstplanos      the open-project dialog, the pick-a-plan dialog;
//   zona                     the designer zone in edit with its border;
//   informe, informe-plano   the report options dialog of the project or of the plan report;
//   listaproductos [2]       the products list window over a sample products table with prices,
//                            one reference of another catalogue (2: the list of the current plan);
//   configuracion, tecnica   the program settings window, the technical configuration view;
//   gestrotulo [2]           the sign dialog on a ceiling luminaire (2: its reference missing
//                            from the catalogue);
//   ediprod, angulos         the placed-product editor on a sample luminaire; the angle help;
//   paletaproductos 1|2|3    the products palette in the work area (1 a selected luminaire as the
//                            reference; 2 a marker light laid as a run of 5, FIN shown; 3 as 1,
//                            with signage on);
//   edtramo                  the marker-light run editor with a note;
//   distancias 1|2|3, modifusadas, sustituir
//                            the coverage distances dialog (1 ceiling, 2 wall, 3 editing), the
//                            change-quantity dialog, the reference substitution dialog;
//   presupuesto, acerca, travenio, escala, modoubic
//                            a dialog over the window (budget format, about boxes, scale,
//                            placement mode of marker lights).
// The window stays until it is closed. Every folder is taken from the environment, as
// the program takes it: point XDG_DATA_HOME, TMPDIR and HOME at a scratch folder.
#include "dxf/importa_plano_dxf.h"
#include "platform/dialogos_fichero.h"
#include "calculation/calculo_rejillas.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_productos.h"
#include "database/modulo_datos_oledb.h"
#include "platform/conexion_base_datos.h"
#include "core/objetivo_sennalizacion.h"
#include "core/producto_colocado.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "objectives_ui/form_paleta_resultados.h"
#include "objectives_ui/form_resul.h"
#include "objectives_ui/form_resumen.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "core/recinto_formas.h"
#include "core/tabla_monedas.h"
#include "core/vista_plano.h"
#include "core/seleccion_recintos.h"
#include "core/gestor_productos.h"
#include "core/producto_colocado.h"
#include "core/referencia_catalogo.h"
#include "planeditor/form_ven_productos.h"
#include "products_ui/form_ed_tramo.h"
#include "products_ui/form_edi_prod.h"
#include "products_ui/form_gest_rotulo.h"
#include "products_ui/form_info_angulos.h"
#include "products_ui/form_modo_ubic.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/ref_ubicacion.h"
#include "products_ui/form_distancias.h"
#include "products_ui/form_modif_usadas.h"
#include "products_ui/form_prod_presel.h"
#include "products_ui/form_sustituir_ref.h"
#include "planeditor/form_trabajo.h"
#include "objectives_ui/form_obj_todos.h"
#include "objectives_ui/form_ed_escalera.h"
#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "objectives_ui/form_sel_obj_predef.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "objectives_ui/frame_todas_normativas.h"
#include "objectives_ui/frame_todos_objs.h"
#include "core/configuracion_general.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "planeditor/form_ven_resultados.h"
#include "planeditor/form_ven_recintos.h"
#include "interfaz/barra_pestanas.h"
#include "shell/form_acerca_de_orbel.h"
#include "shell/form_config_orbel.h"
#include "shell/form_congif_general.h"
#include "report/form_config_informe_2.h"
#include "shell/form_acerca_de_travenio.h"
#include "core/capa_dxf.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/salida.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/form_dxf.h"
#include "planeditor/form_ed_pto_seguridad.h"
#include "planeditor/form_edi_salida.h"
#include "planeditor/form_escala.h"
#include "planeditor/form_herramientas.h"
#include "planeditor/form_pal_edicion_plano.h"
#include "shell/form_formato_presu.h"
#include "planeditor/form_info_plano.h"
#include "shell/form_lst_proys.h"
#include "shell/form_principal.h"
#include "planeditor/frame_lst_planos.h"
#include "shell/frame_portada_informe.h"
#include "core/configuracion_general.h"
#include "core/lista_proyectos.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include <QCheckBox>
#include <QKeyEvent>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include "shell/funciones_interfaz.h"
#include "platform/ventanas.h"
#include "platform/procesos.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QStackedWidget>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

void AnnadeRectangulo(int16_t tipo, double x1, double y1, double x2, double y2) {
  Plano *plano = ObtenPlanoActual();
  if (Recinto *r = CreaRecintoRectangulo(plano, tipo, x1, y1, x2, y2)) ListaAnnade(plano->recintos, r);
}

// Two rooms and a corridor with an obstacle and a pedestal.
void PreparaPlanoMuestra() {
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  Proyecto *proyecto = ObtenProyecto();
  proyecto->nombre = "Nave de muestra";
  proyecto->descripcion = "Plano de muestra para ver la ventana principal";
  Plano *plano = ObtenPlanoActual();
  plano->nombre = "Planta baja";
  AnnadeRectangulo(0, 0, 0, 20, 12);
  AnnadeRectangulo(0, 20, 0, 32, 12);
  AnnadeRectangulo(1, 6, 4, 9, 7);
  AnnadeRectangulo(2, 24, 2, 27, 4);
  if (!proyecto->planos) proyecto->planos = CreaListaCabecerasPlano();
  CabeceraPlano *c = CreaCabeceraPlano();
  c->nombre = plano->nombre;
  ListaAnnade(proyecto->planos, c);
}

void AnnadeCapas() {
  Plano *plano = ObtenPlanoActual();
  if (!plano->capas) plano->capas = CreaListaCapasDXF();
  for (const char *nombre : {"MUROS", "PUERTAS", "COTAS", "MOBILIARIO", "ORBEL_TEXTOS"}) {
    CapaDXF *c = CreaCapaDXF(nombre, 0, 7, "CONTINUOUS");
    c->visible = std::strcmp(nombre, "COTAS") != 0;
    (void)AnnadeCapaDXF(plano->capas, c); // a sample: a layer that could not be added is not shown
  }
}

// A few standards of each kind in the configuration (in memory only), the first ones the defaults,
// and a project with signage.
void PreparaNormativasMuestra() {
  CreaConfiguracionGeneralPorDefecto();
  ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
  const struct {
    const char *nombre;
    double plano, recorrido;
  } ilum[] = {{"CTE DB-SU4", 0.5, 1.0}, {"EN 1838", 0.5, 1.0}, {"UNE 23035", 1.0, 1.5}};
  for (const auto &n : ilum) {
    auto *o = CreaObjetivoIluminacionPorDefecto();
    o->nombre = n.nombre;
    o->iluminanciaPlano = n.plano;
    o->minimoRecorridos = n.recorrido;
    o->factorMantenimiento = 0.8;
    ListaAnnade(config->normativas, o);
  }
  for (const char *n : {"CTE", "EN 1838"}) {
    auto *o = CreaObjetivoSennalizacionPorDefecto();
    o->nombre = n;
    o->regla = n[0] == 'C' ? REGLA_CTE : REGLA_EN1838;
    o->distanciaEntreLuminariasRotulo = 30.0;
    ListaAnnade(config->normativasSennalizacion, o);
  }
  PonObjetivoIluminacionDefecto(
      static_cast<ObjetivoIluminacion *>(ListaObtenElemento(config->normativas, 1)));
  LiberaObjetivoIluminacion(config->objetivo);
  config->objetivo = CopiaObjetivoIluminacionDefecto();
  Proyecto *proyecto = ObtenProyecto();
  LiberaObjetivoIluminacion(proyecto->objetivo);
  proyecto->objetivo = CopiaObjetivoIluminacionDefecto();
  ObtenPlanoActual()->objetivo = CopiaObjetivoIluminacionDefecto();
  ObtenPlanoActual()->objetivo->iluminanciaPlano = 2.0; // differs from its standard: drawn red
  if (!proyecto->sennalizacion) proyecto->sennalizacion = CreaIndicadorSennalizacion(1);
  proyecto->sennalizacion->activo = 1;
  if (!proyecto->catalogo) proyecto->catalogo = CreaInfoCatalogo("EUR_710", "Catálogo", "EUR", 2, 1, 0);
  proyecto->catalogo->usaTablasSennalizacion = 1;
}

// The areas window in the middle of a tool, as a user leaves it between two clicks.
void MuestraAreasEnCurso(TFormPrincipal &ventana, bool vertices) {
  ventana.CambiaPestana(1);
  ventana.PliegaPanelBusqueda();
  TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo();
  TFormVenRecintos *areas = trabajo ? trabajo->ObtenVentanaRecintos() : nullptr;
  if (!areas) return;
  QApplication::processEvents();
  areas->MuestraPlanoCompleto();
  const Plano *plano = ObtenPlanoActual();
  auto pixel = [plano](double x, double y) {
    return POINT{PasaXPlanoAPantalla(plano, x), PasaYPlanoAPantalla(plano, y)};
  };
  if (vertices) {
    Recinto *obstaculo = nullptr;
    for (Recinto *r : Elementos<Recinto>(plano->recintos))
      if (r->tipo == 1) obstaculo = r;
    (void)SeleccionaSoloRecinto(obstaculo);
    areas->IniciaEdicionRecinto(obstaculo);
    const POINT v = pixel(9, 7);
    areas->PulsaBotonIzquierdo(false, v.x, v.y, 0);
    areas->SueltaBotonIzquierdo(false, v.x, v.y, 10);
    const POINT m = pixel(7.5, 4);
    areas->PulsaBotonDerecho(false, m.x, m.y);
    return;
  }
  areas->IniciaCreacionElemento(1, 2);
  for (const Punto &p : {Punto{12, 2}, Punto{17, 2}, Punto{17, 9}}) {
    const POINT q = pixel(p.x, p.y);
    areas->SueltaBotonIzquierdo(false, q.x, q.y, 0);
  }
  const POINT q = pixel(13, 10);
  areas->MueveRaton(false, q.x, q.y);
}

void AnnadeReferencia(const char *nombre, int16_t tipo) {
  auto *r = new ReferenciaCatalogo();
  r->CodProd = ListaObtenNumElementos(ObtenListaReferencias()) + 1;
  r->Referencia = nombre;
  r->TipoDpOrbel = tipo;
  ListaAnnade(ObtenListaReferencias(), r);
}

ProductoColocado *AnnadeProducto(const char *nombre, double x, double y, double alfa, double gamma) {
  Plano *plano = ObtenPlanoActual();
  if (!plano->productos) plano->productos = CreaListaProductosColocados();
  ProductoColocado *p = CreaProductoColocado();
  p->referencia = nombre;
  p->x = x;
  p->y = y;
  p->z = 2.5;
  p->alfa = alfa;
  p->gamma = gamma;
  GeneraUuidProductoColocado(plano->productos, p);
  ListaAnnade(plano->productos, p);
  return p;
}

// Products of every kind: ceiling and wall luminaires with a sign on face 1 or 2, one not
// calculated, a place-only item, a marker light and a product whose reference is unknown.
void PreparaProductosMuestra() {
  Lista *referencias = ListaCrea();
  ListaPonDestructor(referencias, LiberaReferenciaCatalogo);
  PonListaReferencias(referencias);
  AnnadeReferencia("LUZ", 0);
  AnnadeReferencia("SOLO", 1);
  AnnadeReferencia("NOCALC", 3);
  AnnadeReferencia("BALIZA", 4);
  for (int i = 0; i < 3; ++i) {
    ProductoColocado *p = AnnadeProducto("LUZ", 3.0 + 4.0 * i, 9.0, i == 0 ? 0.0 : AlfaPared, 0.5 * i);
    p->carasPosibles = 3;
    p->carasConRotulo = i == 2 ? 2 : 1;
    p->numRotulos = 1;
  }
  AnnadeProducto("NOCALC", 15.0, 3.0, 0.0, 0.0);
  AnnadeProducto("SOLO", 22.0, 8.0, 0.0, 0.0);
  AnnadeProducto("BALIZA", 26.0, 8.0, 0.0, 0.0);
  AnnadeProducto("DESCONOCIDA", 30.0, 8.0, 0.0, 0.0);
}

// A project database with the sample products, their counts, prices and catalogues (one of
// another catalogue), under a priced working catalogue, for the products grid.
void PreparaBaseProductosMuestra() {
  const std::filesystem::path base = std::filesystem::temp_directory_path() / "orbel-muestra-productos.mdb";
  std::error_code ec;
  std::filesystem::remove(base, ec);
  ConexionBaseDatos::CreaBaseDatosVacia(base);
  CreaModuloDatos();
  if (!ModuloDatosOLEDB->PonBaseDatos(base.c_str()) || ModuloDatosOLEDB->ActualizaEsquema() != 1) return;
  ModuloDatosOLEDB->ConexionMDB.Ejecuta(
      "INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, TipoDpOrbel, Utilizados, NoUbicados, "
      "LumenEmerg, Price, Catalogo) VALUES "
      "(1, 'LUZ', 'K100', 0, 3, 0, 215, 48.5, 'EUR_710'), "
      "(2, 'SOLO', NULL, 1, 1, 1, NULL, 12, 'EUR_710'), "
      "(3, 'NOCALC+KIT+TELEMANDO', NULL, 3, 1, 0, 90, 61.25, 'EUR_710'), "
      "(4, 'BALIZA', NULL, 4, 6, 5, 12.5, 9.9, 'EUR_999'), "
      "(5, 'SIN USAR', NULL, 0, 0, 0, 100, 30, 'EUR_710')",
      {});
  (void)ModuloDatosOLEDB->CargaReferencias(); // the grid shows what was loaded
  InfoCatalogo *info = CreaInfoCatalogo("EUR_710", "Catálogo de muestra", "EUR", 2, 1, 0);
  IniciaEnlaceCatalogo(info, "", "", "", 1.0);
  LiberaInfoCatalogo(info);
  PonCatalogoDisponible(1);
}

// Isotropic luminaires from DATOS/FOTO over the sample plan, with their reference, and a signage
// objective. With a project database (in TMPDIR) the palette's own Calcular finds their photometry.
void ColocaLuminariasMuestra(std::initializer_list<double> xs, bool conBase) {
  Lista *referencias = ListaCrea();
  ListaPonDestructor(referencias, LiberaReferenciaCatalogo);
  auto *r = new ReferenciaCatalogo();
  r->CodProd = 1;
  r->Referencia = "ISO";
  r->FichNarel = "ISOTROPA.NRL";
  r->LT = r->Lumenemerg = 3000.0;
  r->FactorFlujoAccNoRotulo = 1.0;
  ListaAnnade(referencias, r);
  PonListaReferencias(referencias);
  Plano *plano = ObtenPlanoActual();
  plano->cargado = 1;
  std::strcpy(plano->identificador, "PLANO-DE-MUESTRA");
  if (conBase) {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "orbel-muestra.mdb";
    std::error_code ec;
    std::filesystem::remove(base, ec);
    ConexionBaseDatos::CreaBaseDatosVacia(base);
    CreaModuloDatos();
    if (!ModuloDatosOLEDB->PonBaseDatos(base.c_str()) || ModuloDatosOLEDB->ActualizaEsquema() != 1) return;
    ModuloDatosOLEDB->ConexionMDB.Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, FichNarel, LT, "
                                          "Utilizados) VALUES (1, 'ISO', 'ISOTROPA.NRL', "
                                          "3000, 0)",
                                          {});
  }
  for (double x : xs) {
    ProductoColocado *p = CreaProductoColocado();
    p->referencia = "ISO";
    p->x = x;
    p->y = 6.0;
    p->z = 2.8;
    GeneraUuidProductoColocado(plano->productos, p);
    ListaAnnade(plano->productos, p);
    if (conBase) (void)ModuloDatosOLEDB->InsertaLuminariaColocada(p, plano); // unlit if it failed
  }
  plano->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  plano->objetivoSennalizacion->alturaMinimaRotulo = 2.0;
  plano->objetivoSennalizacion->alturaMaximaRotulo = 2.5;
}

// The sample plan calculated as the palette does, but with the photometry loaded by name.
void CalculaPlanoMuestra() {
  ColocaLuminariasMuestra({10.0, 26.0}, false);
  for (int32_t k = 1; k <= ObtenNumAlturasCalculo(); ++k)
    if (DimensionaRejilla(ObtenRejillaCalculo(k)) != REJILLA_OK) return;
  CargaFotometrias({"ISOTROPA.NRL"});
  (void)CalculaRejillas(); // the picture shows what came of it
  LiberaFotometrias();
}

// Notes an Esc key press and lets it go on to the calculation's own filter.
class VigilaEsc : public QObject {
public:
  bool vista = false;

protected:
  bool eventFilter(QObject *, QEvent *evento) override {
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape)
      vista = true;
    return false;
  }
};

void EscribeMarca(const char *marca) {
  std::fputs(marca, stderr);
  std::fflush(stderr);
}

// Each calculation held at its first progress step, handling the events as the calculation's pump
// does, until an Esc key press comes (at most a minute, stretched by ORBEL_FACTOR_ESPERAS): a test
// that presses Esc while the calculation runs finds it running on any machine, however fast it
// calculates. An Esc that came before is the calculation's already: its next look at the events
// asks. "[calculo] en curso" on stderr when the hold starts, "[calculo] fin" when the calculation
// ends, however it ends: a test can tell an Esc the calculation never saw from one still coming.
void SostieneCalculoHastaEsc() {
  FuncionesInterfazCalculo c = ObtenFuncionesInterfazCalculo();
  auto sostenido = std::make_shared<bool>(false);
  c.ponTextoBarraEstado = [escribe = c.ponTextoBarraEstado, sostenido](const char *texto, int32_t panel) {
    if (escribe) escribe(texto, panel);
    if (*sostenido) return;
    *sostenido = true;
    EscribeMarca("[calculo] en curso\n");
    // Installed after the pump's filter, so it sees each event first.
    VigilaEsc vigia;
    QCoreApplication::instance()->installEventFilter(&vigia);
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(PlazoEspera(60000));
    while (!vigia.vista && std::chrono::steady_clock::now() < fin) {
      QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    QCoreApplication::instance()->removeEventFilter(&vigia);
  };
  c.borraBarraEstado = [borra = c.borraBarraEstado, sostenido] {
    if (borra) borra();
    *sostenido = false;
    EscribeMarca("[calculo] fin\n");
  };
  PonFuncionesInterfazCalculo(std::move(c));
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  PonNombreFicheroPrograma("orbel");
  if (CreaCarpetaUsuario() != 0) return 1;
  CalculaCarpetaCompartida();
  CreaInisPrograma();
  IniciaTablaMonedas();
  IniciaIdioma();
  InstalaFuncionesInterfaz();    // the calls up into the windows, as the program makes them
  (void)IniciaRejillasCalculo(); // the viewer calculates nothing
  PreparaPlanoMuestra();

  const std::string pestana = argc > 1 ? argv[1] : "proyecto";
  const int modo = argc > 2 ? std::atoi(argv[2]) : 1;
  TFormPrincipal ventana;
  if (argc > 4) ventana.resize(std::atoi(argv[3]), std::atoi(argv[4]));
  ventana.show();
  if (pestana == "calcular") {
    ColocaLuminariasMuestra({4.0, 10.0, 16.0, 22.0, 28.0}, true);
    ventana.CambiaPestana(1);
    if (TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo()) {
      trabajo->ActivaModoResultados();
      (void)PonNivelResolucion(0); // 0 when already the finest
      if (TFormPaletaResultados *paleta = ObtenPaletaResultados()) paleta->Actualiza();
    }
    if (modo == 2) SostieneCalculoHastaEsc();
  }
  const bool calculo = pestana == "calculo" || pestana == "tabla" || pestana == "resumen";
  if (calculo) {
    ventana.CambiaPestana(1);
    if (TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo()) {
      trabajo->ActivaModoResultados();
      if (TFormPaletaResultados *paleta = ObtenPaletaResultados()) {
        paleta->Actualiza();
        CalculaPlanoMuestra();
        paleta->Actualiza();
        trabajo->ObtenVentanaResultados()->Invalida();
      }
    }
  }
  if (pestana == "vertices" || pestana == "poligono") MuestraAreasEnCurso(ventana, pestana == "vertices");
  if (pestana == "importadxf" && argc > 2) {
    // The plan tab and the DXF import of the file given, as the palette's button starts it: its
    // closing box is shown as the program shows it.
    ventana.CambiaPestana(1);
    const std::string fichero = argv[2];
    PonGanchoDialogo([fichero](const DialogoMostrado &) { return RespuestaDialogo{true, fichero, ""}; });
    QTimer::singleShot(500, [] { (void)ImportaPlanoDXF(); });
  }
  if (pestana == "planos" || pestana == "plegado") {
    ventana.CambiaPestana(1);
    if (pestana == "plegado") ventana.PliegaPanelBusqueda();
    TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo();
    if (trabajo && modo == 2) trabajo->ActivaModoProductos();
    if (trabajo && modo == 3) trabajo->ActivaModoResultados();
  }
  if (pestana == "paleta") {
    // 1 signage on, drawing an evacuation route; 2 signage off, drawing an obstacle polygon;
    // 3 signage on with DXF layers and the template shown, placing a safety point.
    ventana.CambiaPestana(1);
    TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo();
    ObtenPlanoActual()->cargado = 1;
    Proyecto *proyecto = ObtenProyecto();
    PonInfoCatalogoProyecto(proyecto, "ESP_100", "", "EUR", 2, 0, 1);
    PonIndicadorSennalizacionProyecto(proyecto, modo == 2 ? 0 : 1);
    if (modo == 3) {
      AnnadeCapas();
      trabajo->PonVerPlantillaDXF(1);
    }
    auto *paleta = dynamic_cast<TFormPalEdicionPlano *>(trabajo->ObtenPaletaEdicionPlano());
    TFormVenRecintos *recintos = trabajo->ObtenVentanaRecintos();
    if (modo == 1) recintos->IniciaCreacionElemento(3, 2);
    if (modo == 2) recintos->IniciaCreacionElemento(1, 2);
    if (modo == 3) recintos->IniciaColocacionPunto(0);
    if (paleta) paleta->Actualiza();
  }
  if (pestana == "productos") {
    // 1 one luminaire selected; 2 as 1, close up; 3 signage on, nothing selected: every sign's
    // vision area.
    PreparaProductosMuestra();
    if (modo == 3) {
      ObtenPlanoActual()->cargado = 1;
      PonInfoCatalogoProyecto(ObtenProyecto(), "ESP_100", "", "EUR", 2, 0, 1);
      PonIndicadorSennalizacionProyecto(ObtenProyecto(), 1);
    }
    ventana.CambiaPestana(1);
    if (TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo()) {
      trabajo->ActivaModoProductos();
      TFormVenProductos *productos = trabajo->ObtenVentanaProductos();
      ProductoColocado *p =
          static_cast<ProductoColocado *>(ListaObtenElemento(ObtenPlanoActual()->productos, 2));
      if (modo != 3) (void)productos->AlternaSeleccionProducto(p); // a new selection: added
      if (modo == 2) {
        // Close up of the three luminaires.
        const double ventana[4] = {1.0, 11.0, 13.0, 7.0};
        PonVentanaPlano(ObtenPlanoActual(), ventana);
        productos->ActualizaVista();
      }
      productos->Invalida();
    }
  }
  if (pestana == "paletaproductos" || pestana == "edtramo") {
    // The products palette in the work area's tools column: 1 a selected luminaire as the
    // reference; 2 a marker light being laid as a run of 5 (FIN shown); 3 as 1, with signage on.
    PreparaProductosMuestra();
    ObtenPlanoActual()->cargado = 1;
    if (pestana == "paletaproductos" && modo == 3) {
      PonInfoCatalogoProyecto(ObtenProyecto(), "ESP_100", "", "EUR", 2, 0, 1);
      PonIndicadorSennalizacionProyecto(ObtenProyecto(), 1);
    }
    for (ReferenciaCatalogo *r : Elementos<ReferenciaCatalogo>(ObtenListaReferencias()))
      r->Catalogo = ObtenNombreCatalogoTrabajo();
    ventana.CambiaPestana(1);
    if (TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo()) {
      trabajo->ActivaModoProductos();
      TFormVenProductos *productos = trabajo->ObtenVentanaProductos();
      TFormPaletaProductos *paleta = ObtenPaletaProductos();
      const int indice = pestana == "paletaproductos" && modo != 2 ? 1 : 6;
      ProductoColocado *p =
          static_cast<ProductoColocado *>(ListaObtenElemento(ObtenPlanoActual()->productos, indice));
      (void)productos->AlternaSeleccionProducto(p); // a new selection: added
      RefUbicacion::PonDesdeProducto(p);
      if (paleta && indice == 6) {
        paleta->PonModoTramo(true);
        paleta->PonTextoUnidadesTramo("5");
        if (pestana == "paletaproductos") productos->IniciaTramoProducto();
      }
      productos->Invalida();
    }
  }
  std::unique_ptr<QDialog> dialogo;
  if (pestana == "edtramo") {
    // The run editor on the sample marker light, with a note.
    auto *d = new TFormEdTramo(&ventana);
    d->CargaTramo();
    d->chbNota->setChecked(true);
    d->chbNotaClick();
    d->edNota->setText(QString::fromUtf8("Recorrido de evacuación del almacén"));
    dialogo.reset(d);
  }
  if (pestana == "objetivos" || pestana == "normativas" || pestana == "predefinidos")
    PreparaNormativasMuestra();
  if (pestana == "objetivos") {
    Plano *plano = ObtenPlanoActual();
    auto *d = new TFormObjTodos(&ventana, 0, plano->objetivoSennalizacion, 0, plano->objetivo);
    dialogo.reset(d);
    d->show();
    if (modo == 2) {
      d->FrameTodosObjs1->CambiaPestana(TFrameTodosObjs::kPestanaSennalizacion);
      d->FrameTodosObjs1->FrameObjSenal->bitbtModif->click();
    } else {
      d->FrameTodosObjs1->FrameObjIlum->bitbtModif->click();
    }
  } else if (pestana == "normativas") {
    auto *d = new QDialog(&ventana);
    auto *t = new TFrameTodasNormativas(d);
    auto *l = new QVBoxLayout(d);
    l->addWidget(t);
    t->PonObjetivos("CTE DB-SU4", 2, 2, "Ninguna");
    if (modo == 2) t->CambiaPestana(TFrameTodasNormativas::kPestanaSennalizacion);
    d->resize(720, 760);
    dialogo.reset(d);
  } else if (pestana == "predefinidos") {
    dialogo = std::make_unique<TFormSelObjPredef>(&ventana, 0, "EN 1838");
  } else if (pestana == "presupuesto") {
    auto *d = new TFormFormatoPresu(&ventana);
    d->PreparaOpciones();
    dialogo.reset(d);
  } else if (pestana == "acerca") {
    dialogo = std::make_unique<TFormAcercaDeOrbel>(&ventana);
  } else if (pestana == "tabla") {
    dialogo = std::make_unique<TFormResul>(&ventana);
  } else if (pestana == "resumen") {
    dialogo = std::make_unique<TFormResumen>(&ventana, 1);
  } else if (pestana == "travenio") {
    dialogo = std::make_unique<TFormAcercaDeTravenio>(&ventana);
  } else if (pestana == "dxf") {
    AnnadeCapas();
    auto *d = new TFormDXF(&ventana);
    d->MuestraCapas(ObtenPlanoActual(), true, true, true, true);
    dialogo.reset(d);
  } else if (pestana == "punto") {
    PuntoSeguridad *punto = CreaPuntoSeguridad(PUNTO_SEGURIDAD, 4.0, 6.0, 1.5, nullptr);
    if (!ObtenPlanoActual()->puntosSeguridad)
      ObtenPlanoActual()->puntosSeguridad = CreaListaPuntosSeguridad();
    ListaAnnade(ObtenPlanoActual()->puntosSeguridad, punto);
    (void)VaciaSeleccionPuntos();     // makes the selection; it was empty
    (void)SeleccionaSoloPunto(punto); // the one point of the sample
    dialogo = std::make_unique<TFormEdPtoSeguridad>(&ventana);
  } else if (pestana == "salida") {
    static Salida salida{20, SALIDA_EMERGENCIA, 12.5, 3.0};
    dialogo = std::make_unique<TFormEdiSalida>(&ventana, &salida);
  } else if (pestana == "escala") {
    dialogo = std::make_unique<TFormEscala>(&ventana, QPoint(100, 100), QPoint(300, 100), 12.5);
  } else if (pestana == "escalera") {
    PreparaProductosMuestra();
    // An L-shaped stair 1.2 m wide, 3 m up, with one marker light per step.
    Escalera *e = CreaEscaleraActual();
    for (const Punto &p : {Punto{2, 2}, Punto{6, 2}, Punto{6, 6}}) (void)AnnadePuntoEscaleraActual(p, 1);
    (void)GeneraSegundoLadoEscalera(e, {5, 3});
    (void)RehaceTramosEscalera(e);
    OlvidaEscaleraActual();
    PonDesnivelYPeldanosEscalera(e, 3.0, 18);
    e->nombre = "Escalera de emergencia del ala norte";
    e->balizas = CreaBaseEscalera();
    (void)PonReferenciaBalizas(e, nullptr, "BALIZA");
    e->balizas->numBalizasDado = -1;
    e->balizas->separacionMaxima = -1.0;
    e->balizas->balizasPorPeldanno = 1;
    e->balizas->numBalizas = CalculaNumBalizasEscalera(e, -1, -1.0, 1);
    if (!ObtenPlanoActual()->escaleras) ObtenPlanoActual()->escaleras = CreaListaEscaleras();
    (void)AnnadeEscalera(ObtenPlanoActual()->escaleras, e);
    auto *d = new TFormEdEscalera(&ventana, e);
    dialogo.reset(d);
    d->show();
    (void)d->CambiaPestana(modo - 1);
  } else if (pestana == "listaproductos") {
    // The project's products with the sample luminaires placed; mode 2 the list of the current plan.
    PreparaProductosMuestra();
    PreparaBaseProductosMuestra();
    auto *d = new TFormProdPresel(&ventana, modo == 2, modo == 2, false, false,
                                  modo == 2 ? ObtenPlanoActual()->identificador : "", true);
    d->setWindowTitle(QString::fromUtf8(TextoCadena(526)));
    dialogo.reset(d);
  } else if (pestana == "distancias") {
    // The coverage distances of the sample luminaire: mode 1 ceiling, 2 wall, 3 editing. The
    // viewer has no photometry: a fixed covered zone stands in for the search.
    PreparaProductosMuestra();
    PonBusquedaCobertura([](const ParametrosCobertura &, double *cx, double *cy, double *xp, double *xn,
                            double *yp, double *yn) {
      *cx = -0.5;
      *cy = 0.0;
      *xp = 1.0;
      *xn = 2.0;
      *yp = 1.2;
      *yn = 1.2;
      return 0.0;
    });
    auto *d = new TFormDistancias(&ventana, "LUZ", nullptr);
    d->CalculaDistanciasReferencia(nullptr, "LUZ", 0, 0, modo == 2 ? 1.5707963267948966 : 0.0, 0.0,
                                   TFormDistancias::ObjetivoProyecto);
    if (modo == 3) d->bitbtModificarClick();
    dialogo.reset(d);
  } else if (pestana == "modifusadas") {
    dialogo = std::make_unique<TFormModifUsadas>(&ventana, 3, "EXTINTOR POLVO 6 KG EFICACIA 27A-183B", "X9");
  } else if (pestana == "sustituir") {
    PreparaProductosMuestra();
    PreparaBaseProductosMuestra();
    dialogo = std::make_unique<TFormSustituirRef>(
        &ventana, modo == 2 ? ObtenPlanoActual()->identificador : "", nullptr, "LUZ", true);
  } else if (pestana == "modoubic") {
    auto *d = new TFormModoUbic(&ventana);
    d->CargaModoPaleta();
    dialogo.reset(d);
  } else if (pestana == "configuracion") {
    dialogo = std::make_unique<TFormConfigOrbel>(&ventana);
  } else if (pestana == "tecnica") {
    dialogo = std::make_unique<TFormCongifGeneral>(&ventana);
  } else if (pestana == "gestrotulo") {
    // The sign dialog on the first sample luminaire (ceiling, a sign on face 1): mode 2 shows
    // a product whose reference is missing from the catalogue.
    PreparaProductosMuestra();
    ventana.CambiaPestana(1);
    if (TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo()) trabajo->ActivaModoProductos();
    auto *p = static_cast<ProductoColocado *>(ListaObtenElemento(ObtenPlanoActual()->productos, 1));
    p->carasPosibles = 1 | 2 | 4;
    if (modo == 2) p->referencia = "FUERA-DE-CATALOGO";
    dialogo = std::make_unique<TFormGestRotulo>(&ventana, p);
  } else if (pestana == "ediprod") {
    // The placed-product editor on the first sample luminaire.
    PreparaProductosMuestra();
    ventana.CambiaPestana(1);
    if (TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo()) trabajo->ActivaModoProductos();
    auto *p = static_cast<ProductoColocado *>(ListaObtenElemento(ObtenPlanoActual()->productos, 1));
    dialogo = std::make_unique<TFormEdiProd>(&ventana, p);
  } else if (pestana == "angulos") {
    dialogo = std::make_unique<TFormInfoAngulos>(&ventana);
  } else if (pestana == "informe" || pestana == "informe-plano") {
    auto *d = new TFormConfigInforme_2(pestana == "informe" ? 0 : 1, &ventana);
    d->MuestraOpciones();
    dialogo.reset(d);
  } else if (pestana == "infoplano") {
    auto *d = new TFormInfoPlano(&ventana, static_cast<uint8_t>(modo), "");
    if (modo != kModoInfoPlanoCrea) {
      d->edNombre->setText(
          QString::fromUtf8(modo == kModoInfoPlanoDuplica ? "Copia de Planta baja" : "Planta baja"));
      d->edDescripcion->setText("Oficinas y almacén");
      d->edObservaciones->setText("Revisado en obra");
      d->edFichero->setText("01Planta baja.pln");
    }
    dialogo.reset(d);
  } else if (pestana == "lstproys") {
    // A real listing of a folder with a project whose file was left empty, then sample projects.
    const std::filesystem::path carpeta =
        std::filesystem::temp_directory_path() / ("orbel-muestra-" + std::to_string(::getpid()));
    std::filesystem::create_directories(carpeta / "Almacen");
    { std::ofstream vacio(carpeta / "Almacen" / "PROY.DAT"); }
    Lista *listado = ListaProyectosDirectorio(carpeta);
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    for (const char *n : {"Nave industrial", "Hospital comarcal", "Colegio"})
      ListaAnnade(listado, new EntradaListaProyectos{n, n});
    ListaAnnade(listado, new EntradaListaProyectos{
                             "Oficinas", "Oficinas", ENTRADA_PROYECTO_VERSION_NUEVA,
                             std::string("Oficinas ") +
                                 TextoNombrado("PROYECTO_LISTA_VERSION_NUEVA", "(versión más reciente)")});
    ObtenConfiguracionGeneral()->proyectos = listado;
    dialogo = std::make_unique<TFormLstProys>(&ventana, ObtenNombreEntradaProyecto, listado, TextoCadena(92),
                                              TextoCadena(93), false);
  } else if (pestana == "lstplanos") {
    dialogo = std::make_unique<TFormLstPlanos>(&ventana);
  } else if (pestana == "zona") {
    ventana.framePortadaInforme1->bitbtModif->click();
  } else if (pestana == "zonaobj") {
    PreparaNormativasMuestra();
    ventana.InicializaPestanaProyecto();
    TFrameTodosObjs *objetivos = ventana.FrameTodosObjs1;
    if (modo == 2) (void)objetivos->CambiaPestana(TFrameTodosObjs::kPestanaSennalizacion);
    if (modo == 2)
      objetivos->FrameObjSenal->bitbtModif->click();
    else
      objetivos->FrameObjIlum->bitbtModif->click();
  } else if (pestana == "proyecto" && argc > 2) {
    PreparaBaseProductosMuestra();
    for (int i = 1; ModuloDatosOLEDB && i <= modo; ++i) {
      const std::string n = std::to_string(i);
      ModuloDatosOLEDB->ConexionMDB.Ejecuta(
          "INSERT INTO PLANOS (IdPlano, NombrePlano, NombreFichPlano, Descripcion) VALUES (?, ?, ?, ?)",
          {ValorBaseDatos("PLANO-" + n), ValorBaseDatos("Planta " + n),
           ValorBaseDatos("0" + n + "Planta " + n + ".pln"), ValorBaseDatos("Planta número " + n)});
    }
    ventana.InicializaPestanaProyecto();
  }
  if (dialogo) {
    dialogo->show();
    CentraVentana(dialogo.get(), &ventana);
  }
  const int r = app.exec();
  dialogo.reset();
  if (ModuloDatosOLEDB) {
    DestruyeModuloDatos();
    std::error_code ec;
    std::filesystem::remove(std::filesystem::temp_directory_path() / "orbel-muestra.mdb", ec);
  }
  LiberaProyectoYPlanoActual();
  LiberaRejillasCalculo();
  LiberaModulosIdioma();
  LiberaTablaMonedas();
  DestruyeInisPrograma();
  return r;
}
