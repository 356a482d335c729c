// The mouse and key tools of the products window: one tool state, a prompt per state, and what a
// press, a move, a release, a double click and a key release do in each.
#include "planeditor/form_ven_productos.h"

#include "calculation/gestor_sennalizacion.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/trazador.h"
#include "core/avisos_usuario.h"
#include "core/textos.h"
#include "core/texto_nombrado.h"
#include "core/caras_rotulo.h"
#include "core/colores_editor.h"
#include "core/edicion_tramo_producto.h"
#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_edicion.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/primitivas_plano.h"
#include "core/primitivas_rop.h"
#include "core/protege_manejador.h"
#include "core/punto_seguridad.h"
#include "platform/texto_sin_caso.h"
#include "core/referencia_catalogo.h"
#include "core/operaciones_plano.h"
#include "core/puntos_plano.h"
#include "core/referencias_producto.h"
#include "core/salidas_plano.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "core/vista_plano.h"
#include "database/exportador_prod.h"
#include "database/modulo_datos_oledb.h"
#include "objectives_ui/form_ed_escalera.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/ventanas.h"
#include "products_ui/form_modo_ubic.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/ref_ubicacion.h"
#include "planeditor/frame_lst_planos.h"
#include "planeditor/form_ed_pto_seguridad.h"
#include "interfaz/form_paleta_control.h"
#include "interfaz/servicios_interfaz.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>
#include <memory>

namespace {

// Key codes of the key release.
constexpr int kTeclaEscape = 0x1B, kTeclaInsertar = 0x2D, kTeclaSuprimir = 0x2E, kTeclaIzquierda = 0x25,
              kTeclaArriba = 0x26, kTeclaDerecha = 0x27, kTeclaAbajo = 0x28;

// Packs the modifiers and the pressed buttons into one bit mask, so Shift with the left button
// gives ssShift | ssLeft. The handlers below test single bits of it, above all ssShift to extend a
// selection and ssLeft to see whether a drag still goes on.
uint32_t TeclasDe(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  uint32_t t = 0;
  if (m & Qt::ShiftModifier) t |= ssShift;
  if (m & Qt::AltModifier) t |= ssAlt;
  if (m & Qt::ControlModifier) t |= ssCtrl;
  if (b & Qt::LeftButton) t |= ssLeft;
  if (b & Qt::RightButton) t |= ssRight;
  if (b & Qt::MiddleButton) t |= ssMiddle;
  return t;
}

// Returns false for a button other than the three handled and leaves *boton as it was; the Qt
// events below then drop the event before any tool sees it.
bool BotonDe(Qt::MouseButton b, BotonRaton *boton) {
  switch (b) {
  case Qt::LeftButton: *boton = BotonRaton::Izquierdo; return true;
  case Qt::RightButton: *boton = BotonRaton::Derecho; return true;
  case Qt::MiddleButton: *boton = BotonRaton::Central; return true;
  default: return false;
  }
}

} // namespace

// ---------------------------------------------------------------- prompt

std::string TFormVenProductos::ObtenTextoEstado() const {
  // The zoom comes before the tool state: it runs on top of whatever tool is active without
  // changing estado_, so its prompt must win while it lasts.
  if (ObtenEstadoZoom() == 1) return TextoCadena(1010);
  if (ObtenEstadoZoom() == 2) return TextoCadena(1011);
  switch (estado_) {
  case EstadoVenProductos::Reposo:
  case EstadoVenProductos::RectanguloSeleccion: {
    // The count covers products and runs, not points or stairs. That is why zero does not yet mean
    // that nothing is selected, and the single point and then the single stair are tried before
    // the prompt is left empty.
    const int32_t n = CuentaElementosSeleccionados();
    if (n == 0) {
      if (const PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico())
        return TextoCadena(p->tipo == 2 ? 1148 : p->tipo == 3 ? 1149 : 1147);
      if (CuentaEscalerasSeleccionadas() == 1)
        return TextoNombrado("ESCALERA_SELECCIONADA", "escalera seleccionada");
      return std::string();
    }
    // One element with an empty product list can only be a run, so it gets text 1141; a product
    // gets 72.
    if (n == 1) return TextoCadena(ListaObtenNumElementos(seleccion_) == 0 ? 1141 : 72);
    return FormateaC(TextoCadena(258), n);
  }
  case EstadoVenProductos::PulsadoEnReposo: return std::string();
  case EstadoVenProductos::MoviendoProductos: return TextoCadena(73);
  case EstadoVenProductos::Colocando: return TextoCadena(69);
  case EstadoVenProductos::OrientacionEspera: return TextoCadena(70);
  case EstadoVenProductos::Orientando: return TextoCadena(74);
  case EstadoVenProductos::SeleccionMultiple:
    return FormateaC(TextoCadena(258), CuentaElementosSeleccionados());
  case EstadoVenProductos::OrientacionPuntoEspera: {
    const PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico();
    const int16_t tipo = p ? p->tipo : 0;
    return TextoCadena(tipo == 2 ? 1310 : tipo == 3 ? 1309 : 1308);
  }
  case EstadoVenProductos::OrientandoPunto: {
    const PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico();
    // The orientation is kept in radians and shown in degrees: the factor is 180/pi, so 1.5708
    // reads as about 90. Without a single selected point it shows 0.
    return FormateaC(TextoCadena(1311), p ? p->orientacion * 57.2957795131 : 0.0);
  }
  case EstadoVenProductos::TramoPrimerVertice: return TextoCadena(1136);
  case EstadoVenProductos::TramoSiguientes: return TextoCadena(1137);
  case EstadoVenProductos::DuplicandoTramo: return TextoCadena(1145);
  case EstadoVenProductos::ExportacionReferencia: return TextoCadena(1225);
  case EstadoVenProductos::ExportacionPlano: return TextoCadena(1226);
  case EstadoVenProductos::ExportacionInsercion: return TextoCadena(1227);
  // These keep the last prompt written.
  case EstadoVenProductos::MoviendoPunto:
  case EstadoVenProductos::MoviendoTramo:
  case EstadoVenProductos::EdicionTramo:
  case EstadoVenProductos::ArrastreVerticeTramo: return ultimoPrompt_;
  }
  return std::string();
}

// Prompts go through here rather than straight to the bar because ObtenTextoEstado returns the
// remembered text for the states that have none of their own. They use pane 5; panes 0 to 4 hold
// coordinates and zoom measures.
void TFormVenProductos::MuestraPrompt(const std::string &texto) {
  ultimoPrompt_ = texto;
  PonTextoBarraEstadoEditor(texto, 5);
}

// ---------------------------------------------------------------- press

void TFormVenProductos::FormMouseDown(BotonRaton boton, uint32_t teclas, int32_t x, int32_t y) {
  // With the search panel open, a press of any button at rest only folds the panel. The state
  // stays Reposo, so the left release that follows does nothing either.
  if (estado_ == EstadoVenProductos::Reposo && ObtenEstadoZoom() == 0 && PanelBusquedaAbiertoEditor()) {
    PliegaPanelBusquedaEditor();
    return;
  }
  if (boton == BotonRaton::Izquierdo)
    PulsaBotonIzquierdo(teclas, x, y);
  else if (boton == BotonRaton::Derecho)
    PulsaBotonDerecho(teclas, x, y);
}

void TFormVenProductos::PulsaBotonIzquierdo(uint32_t, int32_t x, int32_t y) {
  // The zoom takes its corners from releases, in SueltaZoom, so a press must not reach the tool
  // underneath.
  if (ObtenEstadoZoom() != 0) return;
  const Plano *plano = ObtenPlanoActual();
  switch (estado_) {
  case EstadoVenProductos::Reposo:
  case EstadoVenProductos::SeleccionMultiple:
    // A press at rest is not yet a click or a drag. The first move turns it into a drag in
    // IniciaArrastre; a release with no move before it ends as a click in TerminaClic.
    estado_ = EstadoVenProductos::PulsadoEnReposo;
    // The anchor is kept twice: in pixels for what is drawn on the screen, and in plan coordinates
    // for the displacement applied at the release.
    pixelAncla_ = pixelActual_ = POINT{x, y};
    anclaX_ = actualX_ = PasaXPantallaAPlano(plano, x);
    anclaY_ = actualY_ = PasaYPantallaAPlano(plano, y);
    OcultaPista();
    break;
  case EstadoVenProductos::Colocando: {
    // When no product could be added the tool stays in Colocando, so the user can press again
    // elsewhere.
    ProductoColocado *p = AnnadeProductoColocado(x, y);
    if (!p) break;
    Plano *actual = ObtenPlanoActual();
    actual->numProductos = static_cast<uint16_t>(ListaObtenNumElementos(actual->productos));
    // The former current product leaves the selection before HazActual replaces actual_;
    // afterwards there would be no pointer left to take it out with.
    if (actual_) {
      (void)ListaBorraElemento(seleccion_, actual_); // null when it was not selected
      actual_ = nullptr;
    }
    HazActual(p);
    (void)AnnadeSeleccionProducto(p); // a new product: never selected yet
    MuestraCoberturaProducto(p);
    estado_ = EstadoVenProductos::Reposo;
    OcultaPista();
    MuestraPrompt(TextoCadena(72));
    RefUbicacion::PonDesdeProducto(p);
    // A luminaire whose alfa is AlfaPared goes straight on to its orientation. This comes after
    // the return to Reposo and the prompt, so that those do not overwrite what the start of the
    // orientation sets.
    if (EsReferenciaLuminaria(TextoONulo(p->codigoReferencia), TextoONulo(p->referencia)) &&
        p->alfa == AlfaPared)
      IniciaOrientacion();
    (void)MarcaPlanoModificado(); // the plan in memory is what counts
    AvisaListasYCatalogo();
    if (EsProductoCalculable(p)) RefrescaIluminacion();
    Invalida();
    // repaint() paints at once instead of waiting for the event loop, so the new product is on
    // screen when the press ends.
    repaint();
    break;
  }
  case EstadoVenProductos::OrientacionEspera:
    MuestraPrompt(TextoCadena(74));
    // The grab keeps moves and the release coming here when the cursor leaves the window. From now
    // on moves turn the product and the left release stores the result in TerminaOrientacion.
    grabMouse();
    PonCursorGiro(1);
    estado_ = EstadoVenProductos::Orientando;
    Invalida();
    break;
  case EstadoVenProductos::OrientacionPuntoEspera:
    grabMouse();
    PonCursorGiro(1);
    // The state has to change before the prompt is asked for, because ObtenTextoEstado chooses the
    // text by the state.
    estado_ = EstadoVenProductos::OrientandoPunto;
    MuestraPrompt(ObtenTextoEstado());
    Invalida();
    break;
  case EstadoVenProductos::DuplicandoTramo:
  case EstadoVenProductos::EdicionTramo: PulsaEnTramo(x, y); break;
  default: break;
  }
}

// ---------------------------------------------------------------- move

void TFormVenProductos::FormMouseMove(uint32_t teclas, int32_t x, int32_t y) {
  // A move event with no change of position is ignored. It matters most after a press: there is no
  // minimum distance, so whatever move gets past this line in PulsadoEnReposo starts a drag.
  if (ultimoMovimiento_.x == x && ultimoMovimiento_.y == y) return;
  ultimoMovimiento_ = POINT{x, y};
  const Plano *plano = ObtenPlanoActual();
  const double px = PasaXPantallaAPlano(plano, x), py = PasaYPantallaAPlano(plano, y);
  PonTextoBarraEstadoEditor(FormateaC("x = %3.2lf", px), 0);
  PonTextoBarraEstadoEditor(FormateaC("y = %3.2lf", py), 1);
  // While the second zoom corner is being chosen the move belongs to the zoom alone. In zoom state
  // 1, before the first corner, only the coordinates are refreshed.
  if (ObtenEstadoZoom() == 2) {
    MueveZoom(x, y);
    return;
  }
  if (ObtenEstadoZoom() == 1) return;
  ContextoDispositivo &dc = ObtenContexto();
  switch (estado_) {
  case EstadoVenProductos::Reposo:
  case EstadoVenProductos::SeleccionMultiple: {
    std::string nombre;
    // The hint looks for a product first, then a run, then a stair, and shows the first one found
    // under the cursor.
    if (const ProductoColocado *p = BuscaProductoEnPixel(x, y)) {
      nombre = p->referencia.value_or(std::string());
    } else {
      char codigo[kTamCodigoTramoProducto] = {};
      // Two things are checked because a search can succeed and still find no run: 0 says that it
      // worked, and a code that is not empty says that a run is there.
      if (BuscaTramoProductoEnPunto(plano, Punto{px, py}, codigo) == 0 && codigo[0]) {
        if (const ReferenciaCatalogo *k = ObtenReferenciaTramoProducto(codigo)) nombre = k->Referencia;
      } else if (const Escalera *e = BuscaEscaleraEnPunto(plano, Punto{px, py})) {
        // A stair hints at the reference of its beacons, when it has any.
        std::optional<std::string> codigoBalizas, referencia;
        if (ObtenReferenciaBalizas(e, &codigoBalizas, &referencia) == 0 && referencia) nombre = *referencia;
      }
    }
    // The old hint is hidden on each move, so leaving an item clears its name even when nothing
    // new is found.
    OcultaPista();
    if (!nombre.empty()) MuestraPista(nombre);
    break;
  }
  case EstadoVenProductos::PulsadoEnReposo: IniciaArrastre(teclas); break;
  case EstadoVenProductos::MoviendoProductos:
    // The left button is no longer down although no release was handled, so the grab is given up
    // here and the drag ends.
    if (!(teclas & ssLeft)) {
      releaseMouse();
      estado_ = EstadoVenProductos::Reposo;
      break;
    }
    if (actual_) {
      // The buffer must hold what the last paint drew before the XOR erases it.
      PintaSiPendiente();
      // In exclusive or, drawing the same overlay twice removes it. This call erases it at the old
      // place and the one after the move draws it at the new one, so nothing may change the
      // product before this line.
      DibujaSuperposicionesActual(dc);
      MueveProductoActualSegunTipo(dc, x, y);
      // The zones of the product follow it: the ones kept for its former place are dropped.
      GestorSennalizacion::LiberaZonasVisibilidadLuminaria(actual_);
      DibujaSuperposicionesActual(dc);
      RefUbicacion::PonDesdeProducto(actual_);
      Presenta();
    }
    break;
  case EstadoVenProductos::Colocando:
    PintaSiPendiente();
    // The product being placed is the one held by RefUbicacion. It is not on the plan yet, but it
    // is moved with the cursor so that its overlays preview the result; without one, this step is
    // skipped.
    if (ProductoColocado *ref = RefUbicacion::ObtenProducto()) {
      DibujaSuperposicionesProducto(dc, ref, R2_XORPEN);
      ref->x = px;
      ref->y = py;
      // The kept zones are dropped only between the two drawings: the first one still needs them
      // to erase what it drew, the second must not use them at the new place.
      GestorSennalizacion::LiberaZonasVisibilidadLuminaria(ref);
      DibujaSuperposicionesProducto(dc, ref, R2_XORPEN);
      Presenta();
    }
    // With a current product, a rubber line runs from the anchor pixel to the cursor and the hint
    // gives the distance. With the product at (2, 3) and the cursor at (5, 7) it reads 5.00 m.
    if (actual_) {
      DibujaLineaROP(dc, pixelActual_.x, pixelActual_.y, pixelAncla_.x, pixelAncla_.y, ColorSeleccionXOR,
                     R2_XORPEN);
      pixelActual_ = POINT{x, y};
      DibujaLineaROP(dc, pixelActual_.x, pixelActual_.y, pixelAncla_.x, pixelAncla_.y, ColorSeleccionXOR,
                     R2_XORPEN);
      MuestraPista(FormateaC("%.2lf m.", std::hypot(px - actual_->x, py - actual_->y)));
      Presenta();
    }
    break;
  case EstadoVenProductos::Orientando:
    // A move without the left button ends the turn here, without going through TerminaOrientacion,
    // so nothing is written to the database.
    if (!(teclas & ssLeft)) {
      estado_ = EstadoVenProductos::Reposo;
      BorraBarraEstadoEditor();
      actual_ = nullptr;
      Invalida();
      releaseMouse();
      break;
    }
    PintaSiPendiente();
    DibujaSuperposicionesActual(dc);
    OrientaProducto(dc, actual_, x, y, (teclas & ssCtrl) != 0);
    DibujaSuperposicionesActual(dc);
    Presenta();
    break;
  case EstadoVenProductos::RectanguloSeleccion:
    // The first rectangle erases the one drawn for the previous cursor position, so pixelActual_
    // must not be updated until after it.
    DibujaRectanguloROP(dc, pixelAncla_.x, pixelAncla_.y, pixelActual_.x, pixelActual_.y, ColorGris,
                        R2_XORPEN);
    pixelActual_ = POINT{x, y};
    actualX_ = px;
    actualY_ = py;
    DibujaRectanguloROP(dc, pixelAncla_.x, pixelAncla_.y, pixelActual_.x, pixelActual_.y, ColorGris,
                        R2_XORPEN);
    Presenta();
    break;
  case EstadoVenProductos::MoviendoTramo:
    // Dragging runs draws nothing from here; only the cursor position is kept. TerminaMovimiento
    // works out the displacement and moves the runs at the release.
    pixelActual_ = POINT{x, y};
    actualX_ = px;
    actualY_ = py;
    break;
  case EstadoVenProductos::MoviendoPunto: MuevePuntoArrastrado(dc, x, y); break;
  case EstadoVenProductos::OrientandoPunto:
    if (!(teclas & ssLeft)) {
      estado_ = EstadoVenProductos::Reposo;
      BorraBarraEstadoEditor();
      Invalida();
      releaseMouse();
      break;
    }
    // The buffer must hold what the last paint drew before the XOR erases it.
    PintaSiPendiente();
    // The parameter order differs from OrientaProducto: here the Ctrl flag stands between x and y.
    OrientaPuntoSeleccionado(dc, x, (teclas & ssCtrl) != 0, y);
    Presenta();
    break;
  case EstadoVenProductos::ExportacionReferencia:
  case EstadoVenProductos::ExportacionInsercion:
    pixelActual_ = POINT{x, y};
    actualX_ = px;
    actualY_ = py;
    // While an export waits for a point, the prompt also follows the cursor as a hint. Hiding it
    // first makes it appear again at the new position.
    OcultaPista();
    MuestraPista(ObtenTextoEstado());
    break;
  case EstadoVenProductos::TramoSiguientes:
  case EstadoVenProductos::DuplicandoTramo:
  case EstadoVenProductos::EdicionTramo:
  case EstadoVenProductos::ArrastreVerticeTramo: MueveEnTramo(dc, x, y); break;
  default: break;
  }
}

void TFormVenProductos::DibujaSuperposicionesActual(ContextoDispositivo &dc) {
  // As the paint draws them during a drag: the zones of the selection's current product, its
  // emission vectors and its coverage ellipses, each in exclusive or.
  DibujaSuperposicionesProducto(dc, actual_, R2_XORPEN);
}

// Turns a pending press into a drag. What was caught is decided in order: product, run, point, and
// with none of them a selection rectangle. The search uses the anchor and not the present cursor,
// which has already moved off the pressed pixel.
void TFormVenProductos::IniciaArrastre(uint32_t teclas) {
  const bool shift = (teclas & ssShift) != 0;
  const Plano *plano = ObtenPlanoActual();
  VaciaSeleccionPuntos();
  ProductoColocado *p = BuscaProductoEnPixel(pixelAncla_.x, pixelAncla_.y);
  char codigo[kTamCodigoTramoProducto] = {};
  // A failed search counts as no run. The code is emptied because the branches below tell by its
  // first character whether a run was caught.
  if (!p && BuscaTramoProductoEnPunto(plano, Punto{anclaX_, anclaY_}, codigo) != 0) codigo[0] = '\0';
  PuntoSeguridad *punto = !p && !codigo[0] ? BuscaPuntoEnPixel(pixelAncla_.x, pixelAncla_.y) : nullptr;
  if (p) {
    // Dragging an item that is already selected keeps the whole group, so it moves together. An
    // unselected one starts a new selection unless Shift is down.
    if (!shift && !EstaSeleccionado(p)) VaciaSeleccion();
    HazActual(p);
    (void)AnnadeSeleccionProducto(p); // 0 when it was selected already
    MuestraCoberturaProducto(p);
    grabMouse();
    estado_ = EstadoVenProductos::MoviendoProductos;
    PonCursorArrastre();
    const int32_t n = CuentaElementosSeleccionados();
    if (n == 1) {
      MuestraPrompt(TextoCadena(73));
      RefUbicacion::PonDesdeProducto(p);
    } else {
      MuestraPrompt(FormateaC(TextoCadena(1144), n));
    }
    Invalida();
  } else if (codigo[0]) {
    // The run is toggled out and in again when it was selected, so it ends up selected and first
    // in either case. ObtenPrimerTramoProductoSeleccionado below then returns the run that was
    // pressed and not another one of the group.
    if (EsTramoProductoSeleccionado(codigo))
      (void)AlternaSeleccionTramoProducto(codigo); // goes back in, at the head, below
    else if (!shift)
      VaciaSeleccion();
    (void)AlternaSeleccionTramoProducto(codigo); // not selected now: added
    grabMouse();
    estado_ = EstadoVenProductos::MoviendoTramo;
    PonCursorArrastre();
    const int32_t n = CuentaElementosSeleccionados();
    MuestraPrompt(n == 1 ? std::string(TextoCadena(1142)) : FormateaC(TextoCadena(1144), n));
    char primero[kTamCodigoTramoProducto] = {};
    ObtenPrimerTramoProductoSeleccionado(primero);
    RefUbicacion::PonDesdeTramo(primero);
    Invalida();
  } else if (punto) {
    VaciaSeleccion();
    if (SeleccionaSoloPunto(punto) < 1) return; // not selected: the press stays a press
    // The outline has five vertices because it is drawn as one polyline. It is stored so that the
    // first move in MuevePuntoArrastrado can erase exactly what the paint drew.
    POINT contorno[5];
    CalculaContornoPunto(contorno, kLadoContornoPunto, punto);
    ContornoArrastre().assign(contorno, contorno + 5);
    grabMouse();
    MuestraPrompt(TextoCadena(328));
    estado_ = EstadoVenProductos::MoviendoPunto;
    PonCursorArrastre();
    Invalida();
  } else {
    // Nothing lies under the press, so a rubber rectangle starts. Products and runs stay selected
    // until the release, where Shift decides whether the rectangle adds to them or replaces them.
    rectanguloElastico_ = 1;
    estado_ = EstadoVenProductos::RectanguloSeleccion;
  }
}

// ---------------------------------------------------------------- release

void TFormVenProductos::FormMouseUp(BotonRaton boton, uint32_t teclas, int32_t x, int32_t y) {
  // The right button cancels on its release, not on its press. A middle button release does
  // nothing.
  if (boton == BotonRaton::Izquierdo)
    SueltaBotonIzquierdo(teclas, x, y);
  else if (boton == BotonRaton::Derecho)
    CancelaOperacion(teclas, x, y);
}

void TFormVenProductos::SueltaBotonIzquierdo(uint32_t teclas, int32_t x, int32_t y) {
  // The flag belongs to the second press of a double click and is used up at its release. If that
  // press turned into a drag, the flag is dropped and the release goes on below as an ordinary
  // one.
  if (dobleClic_) {
    switch (estado_) {
    case EstadoVenProductos::PulsadoEnReposo:
      EditaSeleccionDobleClic(teclas, x, y);
      return;
    case EstadoVenProductos::MoviendoProductos:
    case EstadoVenProductos::Orientando:
    case EstadoVenProductos::MoviendoTramo: dobleClic_ = 0; break;
    case EstadoVenProductos::TramoSiguientes:
      // The double click finishes the run: its first click's release already appended the
      // vertex where it was made, which a second append would repeat as a zero-length segment.
      dobleClic_ = 0;
      TerminaTramoProducto();
      return;
    default: break;
    }
  }
  // This must come before the tool states: during a zoom the release marks a corner and the tool
  // underneath must not take it as its own.
  if (ObtenEstadoZoom() != 0) {
    SueltaZoom(x, y);
    return;
  }
  switch (estado_) {
  case EstadoVenProductos::PulsadoEnReposo: TerminaClic(teclas, x, y); break;
  case EstadoVenProductos::MoviendoProductos:
  case EstadoVenProductos::MoviendoTramo: TerminaMovimiento(x, y); break;
  case EstadoVenProductos::Orientando: TerminaOrientacion(); break;
  case EstadoVenProductos::SeleccionMultiple: TerminaSeleccionMultiple(teclas, x, y); break;
  case EstadoVenProductos::RectanguloSeleccion: TerminaRectangulo(teclas, x, y); break;
  case EstadoVenProductos::TramoPrimerVertice:
  case EstadoVenProductos::TramoSiguientes:
  case EstadoVenProductos::ArrastreVerticeTramo: SueltaEnTramo(x, y); break;
  case EstadoVenProductos::MoviendoPunto: TerminaMovimientoPunto(x, y); break;
  case EstadoVenProductos::OrientandoPunto: {
    // The point is fetched first because VuelveAReposo empties the point selection; after that
    // call there would be no way to know which one to select again.
    PuntoSeguridad *punto = ObtenPuntoSeleccionadoUnico();
    (void)MarcaPlanoModificado(); // the plan in memory is what counts
    VuelveAReposo();
    if (punto) (void)SeleccionaSoloPunto(punto); // the point that was oriented stays selected
    Invalida();
    releaseMouse();
    break;
  }
  case EstadoVenProductos::ExportacionReferencia: EligePlanoExportacion(x, y); break;
  case EstadoVenProductos::ExportacionInsercion: {
    if (ExportadorActual) {
      const Plano *plano = ObtenPlanoActual();
      ExportadorActual->PonPuntoDestino(Punto{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)});
      // A result other than 0 is a failure and is reported. In either case the grids are refreshed
      // and the tool goes back to rest, which also deletes the exporter.
      if (ExportadorActual->Exporta() != 0)
        (void)MuestraCajaMensaje(this, TextoCadena(1228), TextoCadena(21), MB_OK | MB_ICONSTOP); // OK only
      ActualizaGridsPrincipal();
    }
    VuelveAReposo();
    Invalida();
    break;
  }
  default: break;
  }
}

void TFormVenProductos::EditaSeleccionDobleClic(uint32_t teclas, int32_t x, int32_t y) {
  // The first click of a double click on the item that was the single selection took it out:
  // the item under the cursor is selected again, so that the double click always edits it.
  if (CuentaElementosSeleccionados() == 0 && !ObtenPuntoSeleccionadoUnico() && CuentaEscalerasSeleccionadas() == 0)
    TerminaClic(teclas & ~ssShift, x, y);
  // Set after the optional TerminaClic above, which chooses a state of its own.
  estado_ = EstadoVenProductos::Reposo;
  dobleClic_ = 0;
  Lista *escaleras = ObtenListaEscalerasSeleccionadas();
  // At most one editor opens. A current product comes first, then a single run with no product
  // selected, then a point, then a single stair.
  if (actual_) {
    if (accionesPaleta_.editaProducto) accionesPaleta_.editaProducto();
  } else if (ListaObtenNumElementos(seleccion_) == 0 && ObtenNumTramosProductoSeleccionados() == 1) {
    if (accionesPaleta_.editaTramo) accionesPaleta_.editaTramo();
  } else if (ObtenPuntoSeleccionadoUnico()) {
    TFormEdPtoSeguridad editor(this);
    if (editor.exec() == 1) (void)MarcaPlanoModificado(); // the recovery copy's failure is harmless
  } else if (CuentaEscalerasSeleccionadas() == 1 && escaleras) {
    (void)EditaDatosEscalera(static_cast<Escalera *>(ListaObtenPrimero(escaleras)), this); // either way
  }
  Invalida();
}

// The point itself does not move during the drag, only its outline does; TerminaMovimientoPunto
// applies the displacement at the release.
void TFormVenProductos::MuevePuntoArrastrado(ContextoDispositivo &dc, int32_t x, int32_t y) {
  std::vector<POINT> &contorno = ContornoArrastre();
  const PuntoSeguridad *punto = ObtenPuntoSeleccionadoUnico();
  // Fewer than five vertices means that no drag outline is kept, and the drawing below reads five.
  if (!punto || contorno.size() < 5) return;
  // The buffer must hold the outline the last paint drew before the XOR erases it.
  PintaSiPendiente();
  DibujaPolilineaTramo(dc, contorno.data(), R2_XORPEN, ColorSeleccion, 5);
  POINT nuevo[5];
  CalculaContornoPunto(nuevo, kLadoContornoPunto, punto);
  // Each vertex is worked out from the unmoved point plus the whole displacement since the press,
  // so no error builds up from move to move. With the anchor at (100, 100) and the cursor at (130,
  // 90), each vertex is shifted by (30, -10).
  for (int i = 0; i < 5; ++i)
    contorno[static_cast<size_t>(i)] = POINT{nuevo[i].x + x - pixelAncla_.x, nuevo[i].y + y - pixelAncla_.y};
  pixelActual_ = POINT{x, y};
  DibujaPolilineaTramo(dc, contorno.data(), R2_XORPEN, ColorSeleccion, 5);
  Presenta();
}

void TFormVenProductos::TerminaMovimientoPunto(int32_t x, int32_t y) {
  Plano *plano = ObtenPlanoActual();
  pixelActual_ = POINT{x, y};
  actualX_ = PasaXPantallaAPlano(plano, x);
  actualY_ = PasaYPantallaAPlano(plano, y);
  if (PuntoSeguridad *punto = ObtenPuntoSeleccionadoUnico()) {
    // The point is moved by the displacement from the anchor and not set to the cursor, so
    // pressing it off centre does not make it jump. The steps below read its new position, so the
    // move has to come first.
    MuevePuntoSeleccionado(actualX_ - anclaX_, actualY_ - anclaY_);
    ActualizaPixelesPlano(plano);
    (void)CalculaIluminanciaPunto(punto); // a point that cannot be calculated keeps -1
    if (const Trazador *t = ObtenTrazador()) {
      // A point dropped outside the areas stays where it was dropped: the warning only informs.
      const int32_t estado = t->EstaFueraDeRecintos(punto->x, punto->y, true);
      if (estado != 0)
        if (const auto aviso =
                ObtenAvisoColocacionPunto(punto, estado, t->ObtenAlturaEnPunto(punto->x, punto->y)))
          (void)MuestraCajaMensaje(this, *aviso, TextoCadena(67), MB_OK | MB_ICONEXCLAMATION); // OK only
    }
  }
  (void)VaciaSeleccionPuntos(); // the count is not needed
  plano->modificado = 1;
  // Without vertices the stored outline is no longer drawn or moved; the next drag fills it again.
  ContornoArrastre().clear();
  BorraBarraEstadoEditor();
  Invalida();
  estado_ = EstadoVenProductos::Reposo;
  PonCursorCruz();
  releaseMouse();
}

void TFormVenProductos::EligePlanoExportacion(int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  // Without a pending export there is nothing to choose a plan for, so the tool just goes back to
  // rest.
  if (!ExportadorActual) {
    VuelveAReposo();
    Invalida();
    return;
  }
  ExportadorActual->PonPuntoOrigen(Punto{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)});
  OcultaPista();
  estado_ = EstadoVenProductos::ExportacionPlano;
  MuestraPrompt(ObtenTextoEstado());
  // Showing the target plan returns the work area to idle, which drops the pending export: the
  // export is held here meanwhile and stays pending afterwards, whether the target is another plan
  // or this one.
  std::unique_ptr<ExportadorProd> exportador(ExportadorActual);
  ExportadorActual = nullptr;
  auto dialogo = std::make_unique<TFormLstPlanos>(this);
  if (QWidget *principal = VentanaPrincipal()) CentraVentana(dialogo.get(), principal);
  if (dialogo->exec() != 1) {
    VuelveAReposo(); // the held export is dropped at the end of this scope
    Invalida();
    return;
  }
  const std::string id = dialogo->ObtenIdPlano();
  // The destination is copied out of the dialog now, because the dialog is destroyed before the
  // export goes on.
  exportador->PonPlanoDestino(id.c_str(), dialogo->ObtenNombrePlano().c_str());
  // Another plan's products are about to replace this plan's: nothing may stay borrowed.
  if (ComparaSinCaso(exportador->ObtenIdPlanoOrigen(), id) != 0) {
    VaciaSeleccion();
    (void)VaciaSeleccionPuntos(); // the count is not needed
  }
  // The dialog's own frame is used to show the chosen plan, so it must still exist at this call
  // and can only be destroyed afterwards.
  dialogo->FrameLstPlanos1->bitbtVisualizarClick();
  dialogo.reset();
  // Success is judged by the result: if the current plan is not the chosen one after the call, the
  // plan was not shown. Returning here lets the local pointer destroy the export.
  if (ComparaSinCaso(ObtenPlanoActual()->identificador, id) != 0) {
    // The target plan could not be shown (its message was given): the copy has nowhere to go.
    VuelveAReposo();
    Invalida();
    return;
  }
  delete ExportadorActual; // one created while the plan was shown would be a stranger
  // Ownership goes back to the global pointer. From here on the insertion click uses the export,
  // and VuelveAReposo deletes it.
  ExportadorActual = exportador.release();
  estado_ = EstadoVenProductos::ExportacionInsercion;
  RefrescaPaleta();
  MuestraPrompt(ObtenTextoEstado());
  Invalida();
}

// Ends a press that never became a drag. It is also called for a double click that finds nothing
// selected, with Shift taken out of the mask so that the item is selected afresh.
void TFormVenProductos::TerminaClic(uint32_t teclas, int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  VaciaSeleccionPuntos();
  (void)VaciaSeleccionEscaleras(); // the former count is of no use here
  // Without Shift the selection is emptied first, so the toggles below can only add. With Shift, a
  // click on a selected item takes it out.
  if (!(teclas & ssShift)) VaciaSeleccion();
  ProductoColocado *p = BuscaProductoEnPixel(x, y);
  char codigo[kTamCodigoTramoProducto] = {};
  if (p) {
    (void)AlternaSeleccionProducto(p); // added or taken out
    // A product is current only while it is the only one in the product list. With none or
    // several, actual_ is cleared so that actions on one product find nothing.
    if (ListaObtenNumElementos(seleccion_) == 1)
      HazActual(static_cast<ProductoColocado *>(ListaObtenPrimero(seleccion_)));
    else
      actual_ = nullptr;
  } else if (BuscaTramoProductoEnPunto(
                 plano, Punto{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)}, codigo) == 0 &&
             codigo[0]) {
    (void)AlternaSeleccionTramoProducto(codigo); // added or taken out
  }
  // Points, and after them stairs, are tried only when no product or run is selected, so neither
  // joins a product selection from here.
  if (CuentaElementosSeleccionados() == 0)
    if (PuntoSeguridad *punto = BuscaPuntoEnPixel(x, y)) (void)SeleccionaSoloPunto(punto); // count not needed
  if (CuentaElementosSeleccionados() == 0 && !ObtenPuntoSeleccionadoUnico())
    if (Escalera *e = BuscaEscaleraEnPunto(
            plano, Punto{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)}))
      (void)CambiaSeleccionEscalera(e); // the selection was emptied: the stair goes in
  const int32_t n = CuentaElementosSeleccionados();
  // Only products and runs count towards SeleccionMultiple; a single point or stair leaves the
  // tool in Reposo.
  estado_ = n > 1 ? EstadoVenProductos::SeleccionMultiple : EstadoVenProductos::Reposo;
  MuestraPrompt(ObtenTextoEstado());
  if (n == 1 && actual_) {
    RefUbicacion::PonDesdeProducto(actual_);
    MuestraCoberturaProducto(actual_);
  } else if (n == 1) {
    char primero[kTamCodigoTramoProducto] = {};
    ObtenPrimerTramoProductoSeleccionado(primero);
    RefUbicacion::PonDesdeTramo(primero);
  } else if (n > 1) {
    // With several selected, the placement data is taken from the item just clicked, not from the
    // first of the list.
    if (p)
      RefUbicacion::PonDesdeProducto(p);
    else if (codigo[0])
      RefUbicacion::PonDesdeTramo(codigo);
  }
  RefrescaPaleta();
  Invalida();
}

// Ends both product and run drags, since a mixed selection moves as one. Runs are shifted in the
// database, products are moved in memory and written row by row, and then warnings are shown and
// the selection is emptied.
void TFormVenProductos::TerminaMovimiento(int32_t x, int32_t y) {
  Plano *plano = ObtenPlanoActual();
  // The two drags leave the current product in different places: a product drag has been moving it
  // with the cursor, a run drag has not touched it. The steps below need to know which one this
  // was.
  const bool desdeTramo = estado_ == EstadoVenProductos::MoviendoTramo;
  pixelActual_ = POINT{x, y};
  actualX_ = PasaXPantallaAPlano(plano, x);
  actualY_ = PasaYPantallaAPlano(plano, y);
  // The displacement for whatever has not moved yet: an anchor at (2, 3) and a release at (5, 7)
  // give dx = 3 and dy = 4.
  const double dx = actualX_ - anclaX_, dy = actualY_ - anclaY_;
  if (ModuloDatosOLEDB && ObtenSeleccionTramosProducto() && ObtenNumTramosProductoSeleccionados() > 0 &&
      ModuloDatosOLEDB->DesplazaTramos(ObtenSeleccionTramosProducto(), dx, dy) != 0)
    MuestraErrorBaseDatos(TextoCadena(21), false);
  bool calculable = false;
  std::string aviso;
  const int32_t seleccionados = ListaObtenNumElementos(seleccion_);
  // Writes the new position of one product and returns whether it worked. Only a result of 1 is
  // success; otherwise, or without a data module, the product goes back to (x0, y0), so memory and
  // database stay in step.
  auto actualizaFila = [&](ProductoColocado *p, double x0, double y0) {
    if (ModuloDatosOLEDB && ModuloDatosOLEDB->ActualizaLuminariaColocada(p, plano) == 1) return true;
    p->x = x0;
    p->y = y0;
    GestorSennalizacion::LiberaZonasVisibilidadLuminaria(p);
    MuestraErrorBaseDatos(TextoCadena(21), false);
    return false;
  };
  if (actual_ && seleccionados < 2) {
    // Where the product stood before the drag: the kept copy taken when the drag caught it.
    const double x0 = desdeTramo ? actual_->x : copiaActual_.x, y0 = desdeTramo ? actual_->y : copiaActual_.y;
    // After a run drag the product still stands at its old place and takes the displacement. After
    // a product drag it is set to the release position, because adding the displacement to a
    // product that already followed the cursor would count it twice.
    if (desdeTramo) {
      actual_->x += dx;
      actual_->y += dy;
    } else {
      actual_->x = actualX_;
      actual_->y = actualY_;
      GestorSennalizacion::LiberaZonasVisibilidadLuminaria(actual_);
    }
    if (actualizaFila(actual_, x0, y0)) {
      calculable = EsProductoCalculable(actual_);
      (void)CompruebaColocacion(actual_, &aviso); // the warning, when any, is shown below
    }
  } else if (seleccionados >= 2) {
    std::string nombres;
    for (ProductoColocado *p : Elementos<ProductoColocado>(seleccion_)) {
      const bool esActual = p == actual_;
      const double x0 = esActual && !desdeTramo ? copiaActual_.x : p->x;
      const double y0 = esActual && !desdeTramo ? copiaActual_.y : p->y;
      // Only the current product followed the cursor, so it takes the release position. The others
      // still stand where they were and take the displacement.
      if (esActual && !desdeTramo) {
        p->x = actualX_;
        p->y = actualY_;
      } else {
        p->x += dx;
        p->y += dy;
      }
      if (!(esActual && desdeTramo)) GestorSennalizacion::LiberaZonasVisibilidadLuminaria(p);
      // The first row that cannot be written ends the loop: products already stored keep their new
      // places and the ones after it are not moved.
      if (!actualizaFila(p, x0, y0)) break;
      calculable = calculable || EsProductoCalculable(p);
      const Trazador *trazador = ObtenTrazador();
      if (trazador) {
        // The flag passed to the area check is true for products that take part in the calculation
        // or carry at least one sign.
        const bool comprueba = EsProductoCalculable(p) || p->numRotulos > 0;
        if (trazador->EstaFueraDeRecintos(p->x, p->y, comprueba) == 1) {
          // The comma goes in before each name but the first, so two misplaced products read as
          // "A,B".
          if (!nombres.empty()) nombres += ",";
          nombres += p->referencia.value_or(std::string());
        }
      }
    }
    if (!nombres.empty()) aviso = std::string(TextoNombrado("REFERENCIAS_MAL_UBICADAS", "Referencias con Ubicación incorrecta:\n\n")) + nombres;
  }
  // The lighting is refreshed once for the whole move, not once per product, and only if a
  // calculable product was moved.
  if (calculable) RefrescaIluminacion();
  if (!aviso.empty()) {
    // The box is modal, so the refresh is asked for before it opens; otherwise the plan behind it
    // would still show the drag.
    RefrescaPaleta();
    Invalida();
    (void)MuestraCajaMensaje(this, aviso, TextoCadena(67), MB_OK | MB_ICONEXCLAMATION); // OK only
  }
  VaciaSeleccion();
  plano->modificado = 1;
  ContornoArrastre().clear();
  estado_ = EstadoVenProductos::Reposo;
  BorraBarraEstadoEditor();
  RefrescaPaleta();
  Invalida();
  releaseMouse();
  PonCursorCruz();
}

// Stores the turned product. If the row cannot be written, or there is no data module, the product
// is restored from the copy and the zones worked out for the rejected direction are dropped.
void TFormVenProductos::TerminaOrientacion() {
  if (actual_) {
    if (!ModuloDatosOLEDB || ModuloDatosOLEDB->ActualizaLuminariaColocada(actual_, ObtenPlanoActual()) != 1) {
      RestauraCopiaActual();
      GestorSennalizacion::LiberaZonasVisibilidadLuminaria(actual_);
      MuestraErrorBaseDatos(TextoCadena(21), false);
    } else {
      if (EsProductoCalculable(actual_)) RefrescaIluminacion();
      ObtenPlanoActual()->modificado = 1;
      // The copy now holds the stored state, so a later failed turn returns to this direction and
      // not to an older one.
      copiaActual_ = *actual_;
      MuestraCoberturaProducto(actual_);
    }
  }
  estado_ = EstadoVenProductos::Reposo;
  BorraBarraEstadoEditor();
  MuestraPrompt(TextoCadena(72));
  RefrescaPaleta();
  PonCursorCruz();
  Invalida();
  releaseMouse();
}

void TFormVenProductos::TerminaSeleccionMultiple(uint32_t teclas, int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  if (!(teclas & ssShift)) VaciaSeleccion();
  if (ProductoColocado *p = BuscaProductoEnPixel(x, y)) {
    if (ListaObtenNumElementos(seleccion_) >= 2 || !actual_)
      (void)AlternaSeleccionProducto(p); // added or out
  } else {
    char codigo[kTamCodigoTramoProducto] = {};
    if (BuscaTramoProductoEnPunto(plano, Punto{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)},
                                  codigo) == 0 &&
        codigo[0])
      (void)AlternaSeleccionTramoProducto(codigo); // added or taken out
  }
  estado_ =
      CuentaElementosSeleccionados() > 1 ? EstadoVenProductos::SeleccionMultiple : EstadoVenProductos::Reposo;
  Invalida();
}

void TFormVenProductos::TerminaRectangulo(uint32_t teclas, int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  actualX_ = PasaXPantallaAPlano(plano, x);
  actualY_ = PasaYPantallaAPlano(plano, y);
  pixelActual_ = POINT{x, y};
  rectanguloElastico_ = 0;
  // The order is left, top, right, bottom, with the larger y as the top. Dragging from (5, 1) to
  // (2, 4) gives {2, 4, 5, 1}, so the direction of the drag makes no difference.
  const double r[4] = {std::min(anclaX_, actualX_), std::max(anclaY_, actualY_), std::max(anclaX_, actualX_),
                       std::min(anclaY_, actualY_)};
  VaciaSeleccionPuntos();
  (void)VaciaSeleccionEscaleras(); // the former count is of no use here
  // Shift adds what the rectangle holds to the selection; without it the rectangle replaces both
  // products and runs.
  if (teclas & ssShift) {
    AnnadeSeleccionEnRectangulo(r);
    (void)SeleccionaTramosProductoEnRectangulo(plano->identificador, r); // unreadable runs: none added
  } else {
    SeleccionaEnRectangulo(r);
    (void)SeleccionaSoloTramosProductoEnRectangulo(plano->identificador, r); // unreadable runs: none selected
  }
  const int32_t n = CuentaElementosSeleccionados();
  const bool hayProductos = ListaObtenNumElementos(seleccion_) > 0;
  char primero[kTamCodigoTramoProducto] = {};
  // The code stays empty when no run is selected. It is used below only where no product is
  // selected.
  ObtenPrimerTramoProductoSeleccionado(primero);
  if (n == 0) {
    estado_ = EstadoVenProductos::Reposo;
    RefrescaPaleta();
    BorraBarraEstadoEditor();
  } else if (n == 1) {
    estado_ = EstadoVenProductos::Reposo;
    if (hayProductos) {
      HazActual(static_cast<ProductoColocado *>(ListaObtenPrimero(seleccion_)));
      RefUbicacion::PonDesdeProducto(actual_);
      MuestraCoberturaProducto(actual_);
    } else {
      // The single item is a run, so no product may stay current, or the actions on one product
      // would still reach it.
      actual_ = nullptr;
      RefUbicacion::PonDesdeTramo(primero);
    }
    RefrescaPaleta();
    MuestraPrompt(ObtenTextoEstado());
  } else {
    estado_ = EstadoVenProductos::SeleccionMultiple;
    if (hayProductos)
      RefUbicacion::PonDesdeProducto(static_cast<ProductoColocado *>(ListaObtenPrimero(seleccion_)));
    else
      RefUbicacion::PonDesdeTramo(primero);
    RefrescaPaleta();
    MuestraPrompt(ObtenTextoEstado());
  }
  Invalida();
}

// ---------------------------------------------------------------- zoom window

void TFormVenProductos::MueveZoom(int32_t x, int32_t y) {
  ContextoDispositivo &dc = ObtenContexto();
  const Plano *plano = ObtenPlanoActual();
  // Erases the rectangle of the previous move; it has to use the old second corner, so it comes
  // before that corner is replaced.
  DibujaRectanguloROP(dc, pixelZoom1_.x, pixelZoom1_.y, pixelZoom2_.x, pixelZoom2_.y, ColorGris, R2_XORPEN);
  // The width divides below, so it is held at 1 or more for a window with no width yet.
  const int32_t ancho = std::max(1, ObtenAncho()), alto = ObtenAlto();
  // The rectangle keeps the proportions of the window: x gives the height and y only says whether
  // it goes up or down. In a window of 800 by 600, with the first corner at (100, 100) and the
  // cursor at (180, 90), the height is 80 * 600 / 800 = 60 and the corrected y is 40.
  const int32_t signo = y < pixelZoom1_.y ? -1 : 1;
  const int32_t yCorregida =
      pixelZoom1_.y +
      static_cast<int32_t>(std::abs(x - pixelZoom1_.x) * static_cast<double>(alto) / ancho) * signo;
  pixelZoom2_ = POINT{x, yCorregida};
  zoom2X_ = PasaXPantallaAPlano(plano, x);
  zoom2Y_ = PasaYPantallaAPlano(plano, yCorregida);
  // The cursor is put on the corrected corner. The move this causes gives the same y again, so it
  // does not repeat endlessly.
  if (yCorregida != y) QCursor::setPos(mapToGlobal(QPoint(x, yCorregida)));
  DibujaRectanguloROP(dc, pixelZoom1_.x, pixelZoom1_.y, pixelZoom2_.x, pixelZoom2_.y, ColorGris, R2_XORPEN);
  if (rectanguloElastico_) {
    const double cx = PasaXPantallaAPlano(plano, x), cy = PasaYPantallaAPlano(plano, y);
    // Panes 2 to 4 measure from the first corner; a shift of (3, 4) shows d = 5.00.
    const double dx = cx - zoom1X_, dy = cy - zoom1Y_;
    PonTextoBarraEstadoEditor(FormateaC("x = %.2lf", cx), 0);
    PonTextoBarraEstadoEditor(FormateaC("y = %.2lf", cy), 1);
    PonTextoBarraEstadoEditor(FormateaC("dx = %.2lf", dx), 2);
    PonTextoBarraEstadoEditor(FormateaC("dy = %.2lf", dy), 3);
    PonTextoBarraEstadoEditor(FormateaC("d = %.2lf", std::hypot(dx, dy)), 4);
  }
  Presenta();
}

void TFormVenProductos::SueltaZoom(int32_t x, int32_t y) {
  Plano *plano = ObtenPlanoActual();
  // The first release sets both corners to the same point and moves on to zoom state 2, in which
  // MueveZoom stretches the second one.
  if (ObtenEstadoZoom() == 1) {
    grabMouse();
    pixelZoom1_ = pixelZoom2_ = POINT{x, y};
    zoom1X_ = zoom2X_ = PasaXPantallaAPlano(plano, x);
    zoom1Y_ = zoom2Y_ = PasaYPantallaAPlano(plano, y);
    rectanguloElastico_ = 1;
    PonEstadoZoom(2);
    MuestraPrompt(TextoCadena(1011));
    return;
  }
  if (ObtenEstadoZoom() != 2) return;
  // A rectangle with no width or no height is not accepted; the zoom stays in state 2 and waits
  // for another release.
  if (x == pixelZoom1_.x || y == pixelZoom1_.y) return;
  const int32_t ancho = std::max(1, ObtenAncho()), alto = ObtenAlto();
  const int32_t signo = y < pixelZoom1_.y ? -1 : 1;
  const int32_t yCorregida =
      pixelZoom1_.y +
      static_cast<int32_t>(std::abs(x - pixelZoom1_.x) * static_cast<double>(alto) / ancho) * signo;
  // The corrected height can still be cut down to 0: in a window of 800 by 600, one pixel of width
  // gives 0.75, which becomes 0. Such a window could not be shown.
  if (yCorregida == pixelZoom1_.y) return;
  // The corners are sorted so that the rectangle may be drawn in any direction. In pixels the top
  // is the smaller y.
  const int32_t izquierda = std::min(pixelZoom1_.x, x), derecha = std::max(pixelZoom1_.x, x);
  const int32_t arriba = std::min(pixelZoom1_.y, yCorregida), abajo = std::max(pixelZoom1_.y, yCorregida);
  const double ventana[4] = {PasaXPantallaAPlano(plano, izquierda), PasaYPantallaAPlano(plano, arriba),
                             PasaXPantallaAPlano(plano, derecha), PasaYPantallaAPlano(plano, abajo)};
  PonVentanaPlano(plano, ventana);
  ActualizaVista();
  // The view has changed, so the old anchor pixel now lies over another part of the plan. It is
  // worked out again from the plan coordinates, which still hold, for the tool that was active
  // under the zoom.
  pixelAncla_ = POINT{PasaXPlanoAPantalla(plano, anclaX_), PasaYPlanoAPantalla(plano, anclaY_)};
  releaseMouse();
  rectanguloElastico_ = 0;
  PonEstadoZoom(0);
  // A press left pending from before the zoom will not get its release, so it is given up; other
  // tool states go on as they were.
  if (estado_ == EstadoVenProductos::PulsadoEnReposo) estado_ = EstadoVenProductos::Reposo;
  RefrescaPaleta();
  BorraBarraEstadoEditor();
  PonTextoBarraEstadoEditor(FormateaC("x = %.2lf", PasaXPantallaAPlano(plano, x)), 0);
  PonTextoBarraEstadoEditor(FormateaC("y = %.2lf", PasaYPantallaAPlano(plano, y)), 1);
  MuestraPrompt(ObtenTextoEstado());
  setFocus();
}

// Only the zoom state changes. estado_ is left alone, so the active tool goes on when the zoom
// ends or is cancelled.
void TFormVenProductos::IniciaZoomVentana() {
  PonEstadoZoom(1);
  RefrescaPaleta();
  MuestraPrompt(TextoCadena(1010));
  OcultaPista();
}

void TFormVenProductos::MuestraPlanoCompleto() {
  double ventana[4];
  ObtenVentanaConMargen(ventana);
  PonVentanaPlano(ObtenPlanoActual(), ventana);
  ActualizaVista();
}

// ---------------------------------------------------------------- cancel, keys, tool starts

void TFormVenProductos::CancelaOperacion(uint32_t, int32_t x, int32_t y) {
  // The release of the press that opened a popup menu leaves the selection to the menu.
  if (menuMostrado_ && menuMostrado_->isVisible()) return;
  // During a zoom, cancelling ends the zoom alone and leaves the tool underneath running. The
  // mouse is released only in state 2 because the first corner is what grabs it.
  if (ObtenEstadoZoom() != 0) {
    if (ObtenEstadoZoom() == 2) releaseMouse();
    PonEstadoZoom(0);
    rectanguloElastico_ = 0;
    if (estado_ == EstadoVenProductos::PulsadoEnReposo) estado_ = EstadoVenProductos::Reposo;
    Invalida();
    RefrescaPaleta();
    BorraBarraEstadoEditor();
    MuestraPrompt(ObtenTextoEstado());
    return;
  }
  switch (estado_) {
  case EstadoVenProductos::Reposo:
  case EstadoVenProductos::Colocando:
  case EstadoVenProductos::SeleccionMultiple:
    VuelveAReposo();
    RefrescaPaleta();
    BorraBarraEstadoEditor();
    Invalida();
    break;
  case EstadoVenProductos::OrientacionEspera:
  case EstadoVenProductos::OrientacionPuntoEspera:
  case EstadoVenProductos::ExportacionReferencia:
  case EstadoVenProductos::ExportacionPlano:
  case EstadoVenProductos::ExportacionInsercion:
    VuelveAReposo();
    Invalida();
    break;
  case EstadoVenProductos::TramoPrimerVertice: TerminaTramoProducto(); break;
  // While a run is being drawn, cancelling goes back one vertex at a time; only in
  // TramoPrimerVertice does it end the run.
  case EstadoVenProductos::TramoSiguientes: QuitaUltimoVerticeTramo(x, y); break;
  case EstadoVenProductos::DuplicandoTramo:
    releaseMouse();
    ContornoArrastre().clear();
    estado_ = EstadoVenProductos::Reposo;
    MuestraPrompt(ObtenTextoEstado());
    Invalida();
    break;
  case EstadoVenProductos::EdicionTramo: TerminaEdicionTramo(); break;
  // Drags, turns and the selection rectangle in progress are not cancelled here; they end with the
  // left button.
  default: break;
  }
}

void TFormVenProductos::FormKeyUp(int tecla, uint32_t) {
  Plano *plano = ObtenPlanoActual();
  switch (tecla) {
  case 'O':
    // A current product takes precedence over a selected point.
    if (actual_)
      IniciaOrientacion();
    else if (ObtenPuntoSeleccionadoUnico())
      IniciaOrientacionPunto();
    break;
  case kTeclaInsertar:
    if (estado_ == EstadoVenProductos::Reposo || estado_ == EstadoVenProductos::SeleccionMultiple) {
      IniciaColocacionProducto();
    } else if (estado_ == EstadoVenProductos::EdicionTramo) {
      // A vertex at the cursor, when the cursor is over the run being edited.
      const QPoint cursor = mapFromGlobal(QCursor::pos());
      if (EsTramoEnEdicionEnPixel(cursor.x(), cursor.y())) AnnadeVerticeTramoEnPixel(POINT{cursor.x(), cursor.y()});
    }
    break;
  case kTeclaSuprimir:
  case 'D':
    // While a run is edited, Delete acts on its selected vertex and only after a yes. In the other
    // states it goes through the selected elements, points and stairs in turn.
    if (estado_ == EstadoVenProductos::EdicionTramo) {
      if (HayVerticeSeleccionadoTramoProducto() &&
          MuestraCajaMensaje(this, TextoCadena(1143), "ORBEL", MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES)
        BorraVerticeTramoEnEdicion();
    } else {
      BorraElementosSeleccionados();
      // The selected point objects go with their own question.
      if (ObtenSeleccionPuntos() && ListaObtenNumElementos(ObtenSeleccionPuntos()) > 0) menuPtoSegBorrarClick();
      // A selected stair goes as its menu's "Borrar (Supr.)" takes it.
      if (CuentaEscalerasSeleccionadas() > 0) menuEscaleraBorrarClick();
    }
    break;
  case kTeclaIzquierda:
  case kTeclaDerecha: {
    // The step is a tenth of the visible width, rounded up to a whole unit: a view 24 wide moves
    // by ceil(2.4) = 3. Both edges shift by the same amount, so the scale does not change.
    const double d = std::ceil(0.1 * (plano->vistaDerecha - plano->vistaIzquierda));
    const double s = tecla == kTeclaIzquierda ? -d : d;
    plano->vistaIzquierda += s;
    plano->vistaDerecha += s;
    ActualizaPixelesPlano(plano);
    Invalida();
    break;
  }
  case kTeclaArriba:
  case kTeclaAbajo: {
    // The same step for the height. The top edge has the larger y, so the arrow up adds to both
    // edges.
    const double d = std::ceil(0.1 * (plano->vistaArriba - plano->vistaAbajo));
    const double s = tecla == kTeclaArriba ? d : -d;
    plano->vistaArriba += s;
    plano->vistaAbajo += s;
    ActualizaPixelesPlano(plano);
    Invalida();
    break;
  }
  case kTeclaEscape: {
    // A key brings no position, but taking back a run's last vertex needs one, so the cursor is
    // used.
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    CancelaOperacion(0, cursor.x(), cursor.y());
    break;
  }
  default: break;
  }
}

// Drops every selection and the pending export along with the tool. Code that needs a selected
// item or the export afterwards has to take it out first, as EligePlanoExportacion does. It does
// not release the mouse, which is left to the callers that grabbed it.
void TFormVenProductos::VuelveAReposo() {
  estado_ = EstadoVenProductos::Reposo;
  VaciaSeleccion();
  VaciaSeleccionPuntos();
  VaciaSeleccionSalidas();
  (void)VaciaSeleccionEscaleras(); // the former count is of no use here
  delete ExportadorActual; // its destructor clears the pending exporter
  OcultaPista();
  PonCursorCruz();
  RefrescaPaleta();
  BorraBarraEstadoEditor();
}

void TFormVenProductos::IniciaColocacionProducto() {
  // A multiple selection does not block a placement: it is emptied and the tool goes to rest. Any
  // other state but Reposo makes the next check refuse.
  if (estado_ == EstadoVenProductos::SeleccionMultiple) {
    VaciaSeleccion();
    estado_ = EstadoVenProductos::Reposo;
    BorraBarraEstadoEditor();
    Invalida();
  }
  if (estado_ != EstadoVenProductos::Reposo) return;
  ProductoColocado *ref = ReferenciaDeColocacion();
  if (!ref) return;
  // Only beacon references can be placed as a run, so the question is put for them alone; the rest
  // go straight to independent placement.
  if (!EsReferenciaBaliza(TextoONulo(ref->codigoReferencia), TextoONulo(ref->referencia))) {
    IniciaColocacionIndependiente();
    return;
  }
  auto dialogo = std::make_unique<TFormModoUbic>(this);
  dialogo->CargaModoPaleta();
  if (QWidget *principal = VentanaPrincipal()) CentraVentana(dialogo.get(), principal);
  if (dialogo->exec() != 1) {
    setFocus();
    return;
  }
  // The palette keeps the answer for the next placement; the run takes its units.
  if (TFormPaletaProductos *paleta = ObtenPaletaProductos()) {
    paleta->PonModoIndependiente(dialogo->EsIndependiente());
    paleta->PonModoTramo(!dialogo->EsIndependiente());
    if (!dialogo->EsIndependiente())
      paleta->PonTextoUnidadesTramo(dialogo->edCantidad->text().toUtf8().constData());
  }
  if (dialogo->EsIndependiente()) {
    IniciaColocacionIndependiente();
  } else {
    // The number of units has to be stored before the run starts, while the dialog that holds it
    // still exists.
    unidadesTramoNuevo_ = dialogo->ObtenCantidad();
    IniciaTramoProducto();
  }
}

// ---------------------------------------------------------------- Qt events

void TFormVenProductos::mousePressEvent(QMouseEvent *evento) {
  BotonRaton boton{};
  if (!BotonDe(evento->button(), &boton)) return;
  const QPoint p = evento->position().toPoint();
  const uint32_t teclas = TeclasDe(evento->modifiers(), evento->buttons());
  ProtegeManejador(this, [&] { FormMouseDown(boton, teclas, p.x(), p.y()); });
}

void TFormVenProductos::mouseReleaseEvent(QMouseEvent *evento) {
  BotonRaton boton{};
  if (!BotonDe(evento->button(), &boton)) return;
  const QPoint p = evento->position().toPoint();
  // Qt leaves the released button out of buttons(), so a left release arrives without ssLeft in
  // the mask. The handlers learn which button it was from boton.
  const uint32_t teclas = TeclasDe(evento->modifiers(), evento->buttons());
  ProtegeManejador(this, [&] { FormMouseUp(boton, teclas, p.x(), p.y()); });
}

void TFormVenProductos::mouseMoveEvent(QMouseEvent *evento) {
  const QPoint p = evento->position().toPoint();
  const uint32_t teclas = TeclasDe(evento->modifiers(), evento->buttons());
  ProtegeManejador(this, [&] { FormMouseMove(teclas, p.x(), p.y()); });
}

void TFormVenProductos::mouseDoubleClickEvent(QMouseEvent *evento) {
  // The second press of a double click: the flag for the release, then the press itself.
  ProtegeManejador(this, [&] { FormDblClick(); });
  // Qt sends this event in place of the second press. Without the forwarding the tool would not
  // reach PulsadoEnReposo and the release would find no double click to end there.
  mousePressEvent(evento);
}

void TFormVenProductos::keyReleaseEvent(QKeyEvent *evento) {
  // A key held down makes Qt send repeated releases; ignoring them gives one action per keystroke,
  // so holding an arrow moves the view once.
  if (evento->isAutoRepeat()) return;
  int tecla = 0;
  switch (evento->key()) {
  case Qt::Key_O: tecla = 'O'; break;
  case Qt::Key_D: tecla = 'D'; break;
  case Qt::Key_Insert: tecla = kTeclaInsertar; break;
  case Qt::Key_Delete: tecla = kTeclaSuprimir; break;
  case Qt::Key_Left: tecla = kTeclaIzquierda; break;
  case Qt::Key_Right: tecla = kTeclaDerecha; break;
  case Qt::Key_Up: tecla = kTeclaArriba; break;
  case Qt::Key_Down: tecla = kTeclaAbajo; break;
  case Qt::Key_Escape: tecla = kTeclaEscape; break;
  // Keys with no action here go to the base class, so that Qt can offer them to the parent widget.
  default: QWidget::keyReleaseEvent(evento); return;
  }
  const uint32_t teclas = TeclasDe(evento->modifiers(), Qt::NoButton);
  ProtegeManejador(this, [&] { FormKeyUp(tecla, teclas); });
}
