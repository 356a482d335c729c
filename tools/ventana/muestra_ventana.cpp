// Shows the main window over a small sample plan, so that it can be looked at and photographed:
//   orbel-muestra-ventana [proyecto | planos 1|2|3 | plegado 1|2|3 | productos | presupuesto | acerca |
//                          travenio | escala | modoubic | objetivos 1|2 | normativas 1|2 | predefinidos |
//                          escalera 1|2|3]
//                         [anchura altura]
// "planos" opens the PLANOS tab with the work area in that mode (1 plan geometry, 2 products,
// 3 results), "plegado" the same with the plan search panel folded; "productos" the products window
// with a luminaire of each kind, a place-only item, a marker light and an unknown product placed,
// one of them selected (with 2: a close-up of the luminaires); "objetivos" opens the plan
// objectives dialog (1 the lighting tab, 2 the signage tab, both editing), "normativas" the lists
// of standards (1 lighting, 2 signage) and "predefinidos" the dialog that picks a lighting
// standard, each over a few sample standards; the others open a dialog over the window (the budget
// format, an about box, the scale dialog, the placement mode of marker lights); "escalera" opens the
// stair editor on an L-shaped stair with marker lights, on its page 1 General, 2 Tramos or
// 3 Balizamiento.
// The window stays until it is closed. Every folder is taken from the environment, as
// the program takes it: point XDG_DATA_HOME, TMPDIR and HOME at a scratch folder.
#include "calculation/rejilla_calculo.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/recinto_formas.h"
#include "core/tabla_monedas.h"
#include "core/vista_plano.h"
#include "core/gestor_productos.h"
#include "core/producto_colocado.h"
#include "core/referencia_catalogo.h"
#include "planeditor/form_ven_productos.h"
#include "products_ui/form_modo_ubic.h"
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
#include "shell/barra_pestanas.h"
#include "shell/form_acerca_de_orbel.h"
#include "shell/form_acerca_de_travenio.h"
#include "shell/form_escala.h"
#include "shell/form_formato_presu.h"
#include "shell/form_principal.h"
#include "shell/funciones_interfaz.h"
#include "platform/ventanas.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QStackedWidget>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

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
  if (pestana == "planos" || pestana == "plegado") {
    ventana.CambiaPestana(1);
    if (pestana == "plegado") ventana.PliegaPanelBusqueda();
    TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo();
    if (trabajo && modo == 2) trabajo->ActivaModoProductos();
    if (trabajo && modo == 3) trabajo->ActivaModoResultados();
  }
  if (pestana == "productos") {
    PreparaProductosMuestra();
    ventana.CambiaPestana(1);
    if (TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo()) {
      trabajo->ActivaModoProductos();
      TFormVenProductos *productos = trabajo->ObtenVentanaProductos();
      ProductoColocado *p =
          static_cast<ProductoColocado *>(ListaObtenElemento(ObtenPlanoActual()->productos, 2));
      (void)productos->AlternaSeleccionProducto(p); // a new selection: added
      if (modo == 2) {
        // Close up of the three luminaires.
        const double ventana[4] = {1.0, 11.0, 13.0, 7.0};
        PonVentanaPlano(ObtenPlanoActual(), ventana);
        productos->ActualizaVista();
      }
      productos->Invalida();
    }
  }
  std::unique_ptr<QDialog> dialogo;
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
  } else if (pestana == "travenio") {
    dialogo = std::make_unique<TFormAcercaDeTravenio>(&ventana);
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
  } else if (pestana == "modoubic") {
    auto *d = new TFormModoUbic(&ventana);
    d->CargaModoPaleta();
    dialogo.reset(d);
  }
  if (dialogo) {
    dialogo->show();
    CentraVentana(dialogo.get(), &ventana);
  }
  const int r = app.exec();
  dialogo.reset();
  LiberaProyectoYPlanoActual();
  LiberaRejillasCalculo();
  LiberaModulosIdioma();
  LiberaTablaMonedas();
  DestruyeInisPrograma();
  return r;
}
