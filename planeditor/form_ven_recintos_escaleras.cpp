// The areas window's stair drawing tool: the contour of side 1 clicked vertex by vertex (states 22
// and 23, the right button taking the last vertex back), then the width (state 24), which builds
// side 2 and the sections and puts the stair into the plan with the plan's ceiling height and a
// step every 0.3 m of its flights. The feedback is part of the window's painting: each step repaints.
#include "calculation/iluminancia_puntos.h"
#include "core/colores_editor.h"
#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/redondeo.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/herramientas_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"

#include <vector>

namespace {

constexpr double kHuellaPorDefecto = 0.3; // metres of flight per step of a new stair

} // namespace

void TFormVenRecintos::IniciaCreacionEscalera() {
  DeseleccionaTodo();
  PonEstado(EstadoVenRecintos::EscaleraPrimerVertice);
  ActualizaPaleta();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  setFocus(Qt::OtherFocusReason);
}

void TFormVenRecintos::AnnadeVerticeEscalera(int32_t x, int32_t y) {
  const Punto p = PuntoPlano(x, y);
  if (estado_ == EstadoVenRecintos::EscaleraPrimerVertice) {
    if (!CreaEscaleraActual()) return;
    midiendo_ = true;
    OcultaPista();
  }
  if (AnnadePuntoEscaleraActual(p, 1) != PUNTO_ESCALERA_OK) {
    // Out of memory: the stair being drawn goes, as a cancelled one would.
    BorraEscaleraActual();
    ReiniciaHerramienta();
    Invalida();
    return;
  }
  primerPixel_ = segundoPixel_ = POINT{x, y};
  primerPunto_ = segundoPunto_ = p;
  estado_ = EstadoVenRecintos::EscaleraSiguientes;
  ActualizaPaleta();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  Invalida();
}

void TFormVenRecintos::QuitaVerticeEscalera(int32_t x, int32_t y) {
  Punto ultimo{};
  const int32_t quedan = QuitaUltimoVerticeEscaleraActual(&ultimo);
  if (quedan <= 0) {
    BorraEscaleraActual();
    estado_ = EstadoVenRecintos::EscaleraPrimerVertice;
    midiendo_ = false;
    BorraBarraEstadoEditor();
    PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
    OcultaPista();
  } else {
    primerPunto_ = ultimo;
    segundoPunto_ = PuntoPlano(x, y);
    segundoPixel_ = POINT{x, y};
  }
  Invalida();
}

void TFormVenRecintos::TerminaContornoEscalera() {
  if (NumVerticesEscalera(ObtenEscaleraActual()) >= 2) {
    IniciaAnchoEscalera();
    return;
  }
  (void)MuestraCajaMensaje(this, "No ha marcado un mínimo de 2 vértices.\nNo se creará la Escalera.", "ORBEL",
                           MB_OK | MB_ICONEXCLAMATION); // OK only
  BorraEscaleraActual();
  ReiniciaHerramienta();
  ActualizaPaleta();
  BorraBarraEstadoEditor();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  Invalida();
  setFocus(Qt::OtherFocusReason);
}

void TFormVenRecintos::IniciaAnchoEscalera() {
  estado_ = EstadoVenRecintos::EscaleraAncho;
  midiendo_ = false;
  OcultaPista();
  BorraBarraEstadoEditor();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  ActualizaPaleta();
  Invalida();
}

void TFormVenRecintos::TerminaAnchoEscalera(int32_t x, int32_t y) {
  Escalera *e = ObtenEscaleraActual();
  Plano *plano = ObtenPlanoActual();
  std::vector<ApoyoFueraDeContorno> avisos;
  const bool construida = e && GeneraSegundoLadoEscalera(e, PuntoPlano(x, y)) == SEGUNDO_LADO_OK &&
                          RehaceTramosEscalera(e, &avisos) == REHACE_TRAMOS_OK;
  for (const ApoyoFueraDeContorno &a : avisos)
    (void)MuestraCajaMensaje(this, TextoApoyoFueraDeContorno(a), "ORBEL",
                             MB_OK | MB_ICONEXCLAMATION); // OK only
  if (!construida) {
    // A width of nothing (the click on the line of the last segment) builds no stair.
    (void)MuestraCajaMensaje(this, "No se creará la Escalera.", "ORBEL",
                             MB_OK | MB_ICONEXCLAMATION); // OK only
    BorraEscaleraActual();
    ReiniciaHerramienta();
    ActualizaPaleta();
    Invalida();
    return;
  }
  const double altura = plano->alturaTecho;
  const double longitud = LongitudTramosEscalera(e);
  const auto peldannos = static_cast<int32_t>(RedondeaEntero(longitud / kHuellaPorDefecto));
  e->huella = peldannos > 0 ? longitud / peldannos : 0.0;
  e->contrahuella = peldannos > 0 ? altura / peldannos : 0.0;
  PonDesnivelYPeldanosEscalera(e, altura, peldannos);
  // The stair goes into the plan as drawn (the stair editor, when the user opens it, edits it there).
  if (!plano->escaleras) plano->escaleras = CreaListaEscaleras();
  OlvidaEscaleraActual();
  if (!plano->escaleras || AnnadeEscalera(plano->escaleras, e) != LISTA_OK) {
    LiberaEscalera(e);
    ReiniciaHerramienta();
    Invalida();
    return;
  }
  (void)MarcaPlanoModificado(); // the plan in memory is what counts
  InvalidaRejillas();
  (void)CalculaIluminanciaPuntos(); // a point without its photometry keeps its old value
  ReiniciaHerramienta();
  (void)CambiaSeleccionEscalera(e); // the new stair alone
  ActualizaPaleta();
  BorraBarraEstadoEditor();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  Invalida();
  setFocus(Qt::OtherFocusReason);
}
