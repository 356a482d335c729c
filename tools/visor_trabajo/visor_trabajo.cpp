// A small viewer of the work area: a plan with a few calculation areas, an obstacle, a pedestal, a
// route and point objects, shown in one of the three modes at a given size, with the status bar
// holding a readout and the current tool's prompt. It saves a picture of the window when asked, so
// that the layout can be looked at under a virtual display at any screen size and scale.
//
//   orbel-visor-trabajo [--modo 1|2|3] [--tamano ANCHOxALTO] [--captura fichero.png] [--segundos N]
#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/punto.h"
#include "core/recinto_formas.h"
#include "core/punto_seguridad.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_recintos.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

void AnnadeRecinto(int16_t tipo, std::initializer_list<Punto> puntos, bool cerrado = true) {
  Recinto *r = CreaRecintoPorPuntos(tipo, puntos, cerrado);
  ListaAnnade(ObtenPlanoActual()->recintos, r);
}

void PreparaPlano() {
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  ObtenProyecto()->nombre = "Hospital General";
  Plano *plano = ObtenPlanoActual();
  plano->nombre = "Planta baja";
  plano->cargado = 1;
  std::strcpy(plano->identificador, "PLANO-VISOR");
  AnnadeRecinto(0, {{0, 0}, {24, 0}, {24, 14}, {0, 14}});
  AnnadeRecinto(0, {{24, 4}, {36, 4}, {36, 10}, {24, 10}});
  AnnadeRecinto(1, {{6, 5}, {9, 5}, {9, 8}, {6, 8}});
  AnnadeRecinto(2, {{15, 9}, {19, 9}, {19, 12}, {15, 12}});
  AnnadeRecinto(4, {{12, 0}, {12, 6}}, false);
  AnnadeRecinto(3, {{2, 2}, {20, 2}, {30, 7}, {35, 7}}, false);
  if (!plano->puntosSeguridad) plano->puntosSeguridad = CreaListaPuntosSeguridad();
  ListaAnnade(plano->puntosSeguridad, CreaPuntoSeguridad(PUNTO_SEGURIDAD, 4, 12, 1.0, nullptr));
  ListaAnnade(plano->puntosSeguridad, CreaPuntoSeguridad(2, 30, 5, 1.0, nullptr));
  plano->vistaIzquierda = -2;
  plano->vistaArriba = 16;
  plano->vistaDerecha = 38;
  plano->vistaAbajo = -2;
}

} // namespace

int main(int argc, char **argv) {
  QApplication aplicacion(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  int modo = 1, ancho = 1024, alto = 700, segundos = 0;
  std::string captura;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opcion = argv[i];
    if (opcion == "--modo")
      modo = std::atoi(argv[i + 1]);
    else if (opcion == "--tamano")
      std::sscanf(argv[i + 1], "%dx%d", &ancho, &alto);
    else if (opcion == "--captura")
      captura = argv[i + 1];
    else if (opcion == "--segundos")
      segundos = std::atoi(argv[i + 1]);
  }

  PreparaPlano();
  (void)IniciaRejillasCalculo(); // without grids the results window shows no calculation

  QWidget panel;
  panel.setWindowTitle("PLANOS");
  panel.resize(ancho, alto);
  auto *trabajo = new TFormTrabajo(&panel);
  ConectaAreaTrabajo();
  if (modo == 2)
    trabajo->ActivaModoProductos();
  else if (modo == 3)
    trabajo->ActivaModoResultados();
  else
    trabajo->IniciaColocacionPuntoSeguridad();
  panel.show();

  QTimer::singleShot(700, &aplicacion, [&] {
    // A readout and, outside plan mode, a progress text, as the tools and the calculation write them.
    trabajo->PonTextoBarraEstado("x = 12.50", 0);
    trabajo->PonTextoBarraEstado("y = 3.25", 1);
    trabajo->PonTextoBarraEstado("dx = 1.00", 2);
    trabajo->PonTextoBarraEstado("dy = 0.50", 3);
    trabajo->PonTextoBarraEstado("d = 1.12", 4);
    if (modo != 1) trabajo->PonTextoBarraEstado("Calculando iluminancia en el plano de trabajo", 5);
    trabajo->ObtenBarraEstado()->repaint();
    if (!captura.empty()) panel.grab().save(QString::fromStdString(captura));
    if (segundos <= 0) aplicacion.quit();
  });
  if (segundos > 0) QTimer::singleShot(segundos * 1000, &aplicacion, &QApplication::quit);
  const int resultado = aplicacion.exec();
  LiberaRejillasCalculo();
  LiberaProyectoYPlanoActual();
  return resultado;
}
