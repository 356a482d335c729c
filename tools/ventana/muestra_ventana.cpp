// Shows the main window over a small sample plan, so that it can be looked at and photographed:
//   orbel-muestra-ventana [proyecto | planos 1|2|3 | plegado 1|2|3 | presupuesto | acerca | travenio |
//                          infoplano 0|1|2 | lstproys | lstplanos | zona] [anchura altura]
// "planos" opens the PLANOS tab with the work area in that mode (1 plan geometry, 2 products,
// 3 results), "plegado" the same with the plan search panel folded; "presupuesto", "acerca" and
// "travenio" open the budget format dialog or an about box over the window; "infoplano" the plan
// record dialog (0 modify, 1 duplicate, 2 create), "lstproys" the open-project dialog, "lstplanos"
// the pick-a-plan dialog, and "zona" shows the designer zone in edit with its border. The window stays until it is closed. Every folder is taken from the environment, as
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
#include "planeditor/form_trabajo.h"
#include "shell/barra_pestanas.h"
#include "shell/form_acerca_de_orbel.h"
#include "shell/form_acerca_de_travenio.h"
#include "shell/form_formato_presu.h"
#include "shell/form_info_plano.h"
#include "shell/form_lst_proys.h"
#include "shell/form_principal.h"
#include "shell/frame_lst_planos.h"
#include "shell/frame_portada_informe.h"
#include "core/configuracion_general.h"
#include "core/lista_proyectos.h"
#include "core/tabla_cadenas.h"
#include <QLineEdit>
#include <QPushButton>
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
  std::unique_ptr<QDialog> dialogo;
  if (pestana == "presupuesto") {
    auto *d = new TFormFormatoPresu(&ventana);
    d->PreparaOpciones();
    dialogo.reset(d);
  } else if (pestana == "acerca") {
    dialogo = std::make_unique<TFormAcercaDeOrbel>(&ventana);
  } else if (pestana == "travenio") {
    dialogo = std::make_unique<TFormAcercaDeTravenio>(&ventana);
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
    Lista *listado = ListaCrea();
    ListaPonDestructor(listado, LiberaEntradaListaProyectos);
    for (const char *n : {"Nave industrial", "Hospital comarcal", "Colegio"})
      ListaAnnade(listado, new EntradaListaProyectos{n, n});
    ObtenConfiguracionGeneral()->proyectos = listado;
    dialogo = std::make_unique<TFormLstProys>(&ventana, ObtenNombreEntradaProyecto, listado, TextoCadena(92),
                                              TextoCadena(93), false);
  } else if (pestana == "lstplanos") {
    dialogo = std::make_unique<TFormLstPlanos>(&ventana);
  } else if (pestana == "zona") {
    ventana.framePortadaInforme1->bitbtModif->click();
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
