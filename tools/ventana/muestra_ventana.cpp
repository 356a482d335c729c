// Shows the main window over a small sample plan, so that it can be looked at and photographed:
//   orbel-muestra-ventana [proyecto | planos 1|2|3 | plegado 1|2|3 | presupuesto | acerca | travenio |
//                          escala | vertices | poligono]
//                         [anchura altura]
// "vertices" opens the areas window editing the obstacle's vertices, one picked, with the vertex
// menu shown; "poligono" the same window drawing a polygon (three vertices and the rubber band).
// "planos" opens the PLANOS tab with the work area in that mode (1 plan geometry, 2 products,
// 3 results), "plegado" the same with the plan search panel folded; the others open the budget format dialog, an about box or the scale dialog over the window. The window stays until it is closed. Every folder is taken from the environment, as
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
#include "core/seleccion_recintos.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_recintos.h"
#include "shell/barra_pestanas.h"
#include "shell/form_acerca_de_orbel.h"
#include "shell/form_acerca_de_travenio.h"
#include "shell/form_escala.h"
#include "shell/form_formato_presu.h"
#include "shell/form_principal.h"
#include "shell/funciones_interfaz.h"
#include "platform/ventanas.h"

#include <QApplication>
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
  if (pestana == "vertices" || pestana == "poligono") MuestraAreasEnCurso(ventana, pestana == "vertices");
  if (pestana == "planos" || pestana == "plegado") {
    ventana.CambiaPestana(1);
    if (pestana == "plegado") ventana.PliegaPanelBusqueda();
    TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo();
    if (trabajo && modo == 2) trabajo->ActivaModoProductos();
    if (trabajo && modo == 3) trabajo->ActivaModoResultados();
  }
  std::unique_ptr<QDialog> dialogo;
  if (pestana == "presupuesto") {
    auto *d = new TFormFormatoPresu(&ventana);
    d->PreparaOpciones();
    dialogo.reset(d);
  } else if (pestana == "acerca") {
    dialogo = std::make_unique<TFormAcercaDeOrbel>(&ventana);
  } else if (pestana == "travenio") {
    dialogo = std::make_unique<TFormAcercaDeTravenio>(&ventana);
  } else if (pestana == "escala") {
    dialogo = std::make_unique<TFormEscala>(&ventana, QPoint(100, 100), QPoint(300, 100), 12.5);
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
