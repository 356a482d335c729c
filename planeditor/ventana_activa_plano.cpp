/*
 * Forwards requests to whichever plan window is active at the time of the call, looked up afresh
 * each time and null without a work area.
 */
#include "planeditor/ventana_activa_plano.h"

#include "calculation/trazador.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_edicion.h"

namespace {
TFormVenEdicion *VentanaActiva() { return FormTrabajo ? FormTrabajo->ObtenVentanaActiva() : nullptr; }
} // namespace

void ActualizaVistaVentanaActiva() {
  if (TFormVenEdicion *v = VentanaActiva()) v->ActualizaVista();
}

void InvalidaVentanaActiva() {
  if (TFormVenEdicion *v = VentanaActiva()) {
    v->Invalida();
    v->update();
  }
}

int32_t EstadoFueraDeRecintos(double x, double y) {
  TFormVenEdicion *v = VentanaActiva();
  if (!v) return 0;
  // True only for a tracer made here, so one the window already held survives the clean-up below.
  const bool creado = !v->ObtenTrazador() && v->CreaTrazador() == 0;
  const int32_t estado = v->ObtenTrazador() ? v->ObtenTrazador()->EstaFueraDeRecintos(x, y, true) : 0;
  if (creado) v->DestruyeTrazador();
  return estado;
}

QWidget *ObtenVentanaActivaPlano() { return VentanaActiva(); }
QWidget *ObtenAreaTrabajo() { return FormTrabajo; }
