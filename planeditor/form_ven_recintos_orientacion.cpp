// The areas window's orientation of a point object (states 20 and 21): started from the point's
// menu, the O key, the Vertical item or the placing of a point measured on a vertical plane; the
// press starts the turn, each move while the left button is held makes the point face the
// pointer, the release keeps the angle and the right button or Esc puts back the one it had.
//
// The orientation angle turns the point's upright direction (+y, where its symbol and its
// measuring normal point at angle 0) counter-clockwise; so that the point faces the pointer, the
// angle taken from the mouse is the pointer's direction from the point minus 90 degrees, within
// (-180, 180].
#include "calculation/iluminancia_puntos.h"
#include "core/colores_editor.h"
#include "core/plano_actual.h"
#include "core/primitivas_plano.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/redondeo.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/herramientas_recintos.h"
#include "planeditor/servicios_editor_plano.h"

#include <QApplication>

#include <cmath>

namespace {
constexpr double kGradosPorRadianOrientacion = 57.2957795131;
constexpr double kRadianesPorGradoOrientacion = 0.0174532925199379;
} // namespace

void TFormVenRecintos::IniciaOrientacion() {
  if (ObtenPuntoSeleccionadoUnico())
    IniciaOrientacionPunto();
  else
    IniciaOrientacionEscalera(); // it asks for a selected stair and no current one itself
}

void TFormVenRecintos::IniciaOrientacionPunto() {
  if (!ObtenPuntoSeleccionadoUnico()) return;
  estado_ = EstadoVenRecintos::OrientacionPuntoEspera;
  PonCursorGiro(2);
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  Invalida(); // the painting draws the point in the orientation colours in this state
}

void TFormVenRecintos::EmpiezaGiroPunto() {
  const PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico();
  if (!p) return;
  orientacionInicial_ = p->orientacion;
  PonCursorGiro(1);
  Captura(true);
  estado_ = EstadoVenRecintos::OrientacionPunto;
  Invalida();
}

void TFormVenRecintos::DibujaPuntoOrientando(ContextoDispositivo &dc, const PuntoSeguridad *punto) {
  if (!punto) return;
  DibujaPuntoSeguridadValor(dc, punto, ColorOrientacion, ColorRojo, 0x02FFFF80, ColorNegro, R2_XORPEN);
  DibujaGiroPunto(dc, punto);
}

void TFormVenRecintos::OrientaPuntoConRaton(ContextoDispositivo &dc, int32_t x, bool fino, int32_t y) {
  PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico();
  if (!p) return;
  DibujaPuntoOrientando(dc, p);
  const Punto w = PuntoPlano(x, y);
  double grados = 0.0;
  if (w.x != p->x || w.y != p->y) {
    grados = std::atan2(w.y - p->y, w.x - p->x) * kGradosPorRadianOrientacion - 90.0;
    if (grados <= -180.0) grados += 360.0;
  }
  p->orientacion = RedondeaMultiplo(grados, fino ? 1.0 : 5.0) * kRadianesPorGradoOrientacion;
  const double valor = p->iluminanciaCalculada;
  (void)CalculaIluminanciaPunto(p); // a point that cannot be calculated keeps -1
  DibujaPuntoOrientando(dc, p);
  // The value under the symbol is text, which XOR does not erase: a new value repaints the window.
  if (p->iluminanciaCalculada != valor) Invalida();
  const std::string indicacion = ObtenTextoEstado();
  PonTextoBarraEstadoEditor(indicacion, 5);
  OcultaPista();
  MuestraPista(indicacion);
}

void TFormVenRecintos::TerminaGiroPunto() {
  PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico();
  (void)MarcaPlanoModificado(); // the recovery copy's failure does not undo the turn
  ReiniciaHerramienta();
  if (p) (void)SeleccionaSoloPunto(p);
  Invalida();
  Captura(false);
}

void TFormVenRecintos::CancelaGiroPunto() {
  if (PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico(); p && p->orientacion != orientacionInicial_) {
    p->orientacion = orientacionInicial_;
    (void)CalculaIluminanciaPunto(p); // back to the value it had
  }
}

void TFormVenRecintos::DejaOrientacionPunto() {
  if (estado_ != EstadoVenRecintos::OrientacionPuntoEspera && estado_ != EstadoVenRecintos::OrientacionPunto)
    return;
  if (estado_ == EstadoVenRecintos::OrientacionPunto) {
    CancelaGiroPunto();
    Captura(false);
  }
  estado_ = EstadoVenRecintos::Reposo;
  setCursor(Qt::CrossCursor);
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void TFormVenRecintos::menuPtoSegHorizontalClick() {
  if (PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico()) PonPlanoHorizontalPunto(p);
}

void TFormVenRecintos::menuPtoSegVerticalClick() {
  PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico();
  if (!p || EsNormalPuntoVertical(p)) return;
  PonPlanoVerticalPunto(p);
  IniciaOrientacionPunto();
}
