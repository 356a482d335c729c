// The areas window's mouse tools (the state machine EstadoVenRecintos): selection by click and by
// rectangle, rectangles, circles, polygons and polylines, the scale change, the new origin, move
// and copy, vertex dragging and the zoom windows. Each event has one handler that switches on the
// state; the XOR feedback that follows the pointer is drawn and erased by one function
// (DibujaRealimentacionEstado) at the stored tool points. Pixels are client pixels; plan points
// are metres, taken from the pixel through the plan's view and never snapped.
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/trazador.h"
#include "core/avisos_usuario.h"
#include "core/capa_dxf.h"
#include "core/colores_editor.h"
#include "core/comprobar_valores.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/fichero_plano.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/operaciones_plano.h"
#include "core/paleta_colores.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/primitivas_plano.h"
#include "core/primitivas_rop.h"
#include "core/protege_manejador.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/recinto_en_curso.h"
#include "core/recinto_formas.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "core/tramos_producto.h"
#include "core/vista_plano.h"
#include "database/modulo_datos_oledb.h"
#include "objectives_ui/form_ed_escalera.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/herramientas_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "planeditor/form_escala.h"
#include "interfaz/form_paleta_control.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <cstdlib>

namespace {

// The limit is exclusive: a press held 249 ms selects on release, one held 250 ms only returns the
// tool to idle. It counts only while the pointer has not moved, because the first move turns the
// press into a drag or a selection rectangle.
constexpr uint32_t kClickCorto = 250; // ms between press and release of a click

// Null while there is no work form, or when that form has no active palette, so both users below
// test the result before calling into it.
TFormPaletaControl *PaletaActiva() { return FormTrabajo ? FormTrabajo->ObtenPaletaActiva() : nullptr; }

// Panels 0 and 1 of the status bar hold the coordinates. PonLectura uses 2 to 4 for dx, dy and
// distance, and the tools write their instruction text to panel 5, so this leaves the other four
// panels as they were.
void PonLecturaXY(const Punto &p) {
  PonTextoBarraEstadoEditor(FormateaC("x = %.2lf", p.x), 0);
  PonTextoBarraEstadoEditor(FormateaC("y = %.2lf", p.y), 1);
}

// Status bar emptied, then x and y of the point.
void BorraBarraConLectura(const Punto &p) {
  BorraBarraEstadoEditor();
  PonLecturaXY(p);
}

} // namespace

// Shared with the other tool units of the window (planeditor/herramientas_recintos.h).
void ActualizaPaleta() {
  if (TFormPaletaControl *paleta = PaletaActiva()) paleta->Actualiza();
}

void QuitaMarcaPaleta() {
  if (TFormPaletaControl *paleta = PaletaActiva()) paleta->QuitaMarcaBoton();
}

// Grids 1 and 2 are always invalidated as a pair, since a change in the plan's geometry makes the
// values of both stale. Callers do this after changing walls, areas or stairs; routes are left out
// by the callers that test the element type.
void InvalidaRejillas() {
  InvalidaRejilla(ObtenRejillaCalculo(1));
  InvalidaRejilla(ObtenRejillaCalculo(2));
}

// The conversion goes through the current view of the plan, so the same pixel gives another point
// after a zoom or a move of the origin. A point that must survive such a change has to be taken
// before it.
Punto PuntoPlano(int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  return Punto{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)};
}

// ---------------------------------------------------------------- helpers of the tools

void TFormVenRecintos::VaciaSelecciones() {
  (void)LimpiaSeleccion();
  (void)VaciaSeleccionPuntos();
  (void)VaciaSeleccionEscaleras();
  (void)VaciaSeleccionSalidas();
}

// The grab is taken only on a visible window and released only when this window holds it. That
// makes Captura(false) harmless without a grab, which the cancel paths rely on: they call it
// whether or not the tool had captured the mouse.
void TFormVenRecintos::Captura(bool captura) {
  if (captura && isVisible())
    grabMouse();
  else if (!captura && QWidget::mouseGrabber() == this)
    releaseMouse();
}

// Sets the start and the current position to the same place, in pixels and in metres, so a
// measurement begins at dx = 0 and dy = 0 and the first feedback has no displacement. The pixel
// and plan pairs must stay in step: drawing uses the former, geometry the latter.
void TFormVenRecintos::TomaPrimerPunto(int32_t x, int32_t y) {
  primerPixel_ = segundoPixel_ = POINT{x, y};
  primerPunto_ = segundoPunto_ = PuntoPlano(x, y);
}

// Drawing in XOR twice at the same points restores the picture, so this one function both shows
// and erases. Callers must keep the calls paired and leave the stored points and the state
// unchanged between a drawing and its erasure.
void TFormVenRecintos::DibujaRealimentacionXOR() {
  ContextoDispositivo &dc = ObtenContexto();
  ObtenPaletaColores().Selecciona(dc);
  DibujaRealimentacionEstado(dc);
  ObtenPaletaColores().Restaura(dc);
  Presenta();
}

// The first call erases the feedback at the old position and the second draws it at the new one.
// It needs feedback already on the picture at the stored points; without it the first call would
// draw a stray figure that nothing removes.
void TFormVenRecintos::SigueRealimentacion(int32_t x, int32_t y) {
  DibujaRealimentacionXOR();
  segundoPixel_ = POINT{x, y};
  segundoPunto_ = PuntoPlano(x, y);
  DibujaRealimentacionXOR();
}

// Also its own inverse through XOR. Callers keep in zoomVisible_ whether the rectangle is on the
// picture, and must erase it before changing either corner pixel.
void TFormVenRecintos::DibujaRectanguloZoom() {
  ContextoDispositivo &dc = ObtenContexto();
  DibujaRectanguloROP(dc, pixelZoom1_.x, pixelZoom1_.y, pixelZoom2_.x, pixelZoom2_.y, ColorGris, R2_XORPEN);
  Presenta();
}

// Gives the zoom rectangle the window's proportions by deriving its height from its width; the
// pointer's y only decides the direction. In a window of 800 by 600, from (100, 100) to x = 300,
// the height is 200 * 600 / 800 = 150, so y becomes 250, or -50 when the pointer is above the
// first corner. On the first corner's row it goes downwards.
int32_t TFormVenRecintos::CorrigeYZoom(int32_t x, int32_t y) const {
  if (ancho_ <= 0) return y;
  const double s = y < pixelZoom1_.y ? -1.0 : 1.0;
  return static_cast<int32_t>(
      std::trunc(pixelZoom1_.y + std::abs(x - pixelZoom1_.x) * static_cast<double>(alto_) / ancho_ * s));
}

// Writes x and y, and while something is measured also the offset and distance from its start.
// During the second corner of a zoom the start is esquinaZoom1_, so a drawing interrupted by the
// zoom keeps its own primerPunto_. From (1, 1) to (4, 5) the panels show dx = 3, dy = 4 and d = 5.
void TFormVenRecintos::PonLectura(int32_t x, int32_t y) {
  if (!HayBarraEstadoEditor()) return;
  const Punto p = PuntoPlano(x, y);
  const uint8_t zoom = ObtenEstadoZoom();
  // Zoom states 2 and 4 are those with the first corner placed. In 1 and 3 there is no corner yet,
  // so only x and y are shown even if a drawing below is still measuring.
  const bool desdeZoom = midiendo_ && (zoom == 2 || zoom == 4);
  if ((midiendo_ && zoom == 0) || desdeZoom) {
    const Punto &origen = desdeZoom ? esquinaZoom1_ : primerPunto_;
    const double dx = p.x - origen.x, dy = p.y - origen.y;
    PonLecturaXY(p);
    PonTextoBarraEstadoEditor(FormateaC("dx = %.2lf", dx), 2);
    PonTextoBarraEstadoEditor(FormateaC("dy = %.2lf", dy), 3);
    PonTextoBarraEstadoEditor(FormateaC("d = %.2lf", std::sqrt(dx * dx + dy * dy)), 4);
  } else {
    PonLecturaXY(p);
  }
}

// ---------------------------------------------------------------- events

void TFormVenRecintos::PulsaBotonIzquierdo(bool, int32_t x, int32_t y, uint32_t tiempo) {
  // A zoom window is driven by releases alone, through SueltaZoom. Ignoring the press keeps the
  // tool underneath in its state until the zoom ends.
  if (ObtenEstadoZoom() != 0) return;
  switch (estado_) {
  case EstadoVenRecintos::Reposo:
    // The press decides nothing yet. A short press without movement becomes a click in
    // SueltaBotonIzquierdo, while the first move becomes a drag or a selection rectangle in
    // IniciaArrastreDesdeReposo, which starts from the position kept here.
    estado_ = EstadoVenRecintos::PulsadoEnReposo;
    tiempoPulsacion_ = tiempo;
    TomaPrimerPunto(x, y);
    return;
  // IniciaArrastre may find nothing it can drag; it then returns without touching the state and
  // the tool goes on waiting for a press.
  case EstadoVenRecintos::MoverEspera: IniciaArrastre(x, y); return;
  case EstadoVenRecintos::EdicionVertices:
    if (SeleccionaVerticeRecinto(POINT{x, y})) {
      estado_ = EstadoVenRecintos::ArrastreVertice;
      Invalida();
    }
    return;
  case EstadoVenRecintos::DuplicarEscalera: ColocaCopiaEscalera(x, y); return;
  case EstadoVenRecintos::OrientacionPuntoEspera: EmpiezaGiroPunto(); return;
  case EstadoVenRecintos::EdicionEscalera:
    if (SeleccionaVerticeEscaleraActual(POINT{x, y})) estado_ = EstadoVenRecintos::ArrastreVerticeEscalera;
    Invalida();
    return;
  case EstadoVenRecintos::OrientacionEscaleraBase: {
    Captura(true);
    estado_ = EstadoVenRecintos::OrientacionEscaleraGiro;
    // A selected vertex replaces the pressed position as the centre of the turn. The replacement
    // must come after TomaPrimerPunto, which would overwrite it, and it changes only the plan
    // points: the pixel pair stays where the button went down.
    const Punto *vertice = ObtenVerticeSeleccionado();
    TomaPrimerPunto(x, y);
    if (vertice) primerPunto_ = segundoPunto_ = *vertice;
    PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
    Invalida();
    return;
  }
  // These states do their work in SueltaBotonIzquierdo, and the press is deliberately empty.
  // Acting here as well would handle one click twice, for instance adding two polygon vertices.
  case EstadoVenRecintos::PulsadoEnReposo:
  case EstadoVenRecintos::RectanguloSeleccion:
  case EstadoVenRecintos::RectanguloPrimerPunto:
  case EstadoVenRecintos::RectanguloOpuesto:
  case EstadoVenRecintos::CirculoCentro:
  case EstadoVenRecintos::CirculoExterior:
  case EstadoVenRecintos::PoligonoPrimerVertice:
  case EstadoVenRecintos::PoligonoSiguientes:
  case EstadoVenRecintos::EscalaPrimerPunto:
  case EstadoVenRecintos::EscalaUltimoPunto:
  case EstadoVenRecintos::NuevoOrigen:
  case EstadoVenRecintos::MoverArrastre:
  case EstadoVenRecintos::ArrastreVertice:
  case EstadoVenRecintos::ColocacionPunto:
  case EstadoVenRecintos::OrientacionPunto:
  case EstadoVenRecintos::EscaleraPrimerVertice:
  case EstadoVenRecintos::EscaleraSiguientes:
  case EstadoVenRecintos::EscaleraAncho:
  case EstadoVenRecintos::MoverEscaleras:
  case EstadoVenRecintos::ArrastreVerticeEscalera:
  case EstadoVenRecintos::OrientacionEscaleraGiro:
  case EstadoVenRecintos::ColocacionSalida:
  case EstadoVenRecintos::MoverSalidas: return;
  }
}

void TFormVenRecintos::MueveRaton(bool, int32_t x, int32_t y, bool botonIzquierdo, bool control) {
  // Repeated events for the same position are dropped before any feedback is redrawn. This also
  // absorbs the event that MueveZoom causes when it places the cursor itself, because it stores
  // the new position in ultimoPuntero_ beforehand.
  if (x == ultimoPuntero_.x && y == ultimoPuntero_.y) return;
  ultimoPuntero_ = POINT{x, y};
  PonLectura(x, y);
  // The XOR feedback goes onto the picture as it stands after any pending repaint.
  PintaSiPendiente();
  const uint8_t zoom = ObtenEstadoZoom();
  // With a corner placed the zoom rectangle follows the pointer. The test after it also stops zoom
  // states 1 and 3, so the suspended tool below does not react to the pointer while a corner is
  // being chosen.
  if (zoom == 2 || zoom == 4) {
    MueveZoom(x, y);
    return;
  }
  if (zoom != 0) return;
  switch (estado_) {
  case EstadoVenRecintos::Reposo: MuestraDistanciaSeleccion(x, y); return;
  case EstadoVenRecintos::PulsadoEnReposo: IniciaArrastreDesdeReposo(x, y); return;
  case EstadoVenRecintos::RectanguloSeleccion:
  case EstadoVenRecintos::RectanguloOpuesto:
  case EstadoVenRecintos::CirculoExterior:
  case EstadoVenRecintos::PoligonoSiguientes:
  case EstadoVenRecintos::EscalaUltimoPunto:
  case EstadoVenRecintos::MoverArrastre:
  case EstadoVenRecintos::MoverSalidas: SigueRealimentacion(x, y); return;
  case EstadoVenRecintos::EdicionVertices: {
    const Plano *plano = ObtenPlanoActual();
    // The hand cursor appears when the pointer is at most 2 pixels from a vertex on both axes:
    // offsets (2, 2) count, (3, 0) does not. This only sets the cursor; the press makes its own
    // search through SeleccionaVerticeRecinto.
    bool sobreVertice = false;
    if (recintoEdicion_ && recintoEdicion_->puntos)
      for (const Punto *p : Elementos<const Punto>(recintoEdicion_->puntos))
        if (std::abs(PasaXPlanoAPantalla(plano, p->x) - x) < 3 &&
            std::abs(PasaYPlanoAPantalla(plano, p->y) - y) < 3)
          sobreVertice = true;
    setCursor(sobreVertice ? Qt::PointingHandCursor : Qt::CrossCursor);
    return;
  }
  case EstadoVenRecintos::ArrastreVertice:
    // The feedback is erased while the vertex still has its old position, then drawn with the new
    // one. The drag writes straight into the element's point, so the element changes at each move;
    // its pixels and the grids are brought up to date only by TerminaArrastreVertice.
    DibujaRealimentacionXOR();
    if (vertice_) *vertice_ = PuntoPlano(x, y);
    segundoPixel_ = POINT{x, y};
    DibujaRealimentacionXOR();
    return;
  // The stair's band and width line are part of the painting: the pointer moves, the window repaints.
  case EstadoVenRecintos::EscaleraPrimerVertice:
  case EstadoVenRecintos::EscaleraSiguientes:
  case EstadoVenRecintos::EscaleraAncho:
    segundoPixel_ = POINT{x, y};
    segundoPunto_ = PuntoPlano(x, y);
    // Before the first vertex there is no contour to show, so the position is stored without a
    // repaint.
    if (estado_ != EstadoVenRecintos::EscaleraPrimerVertice) Invalida();
    return;
  // A stair's contour from the drag buffer follows the pointer.
  case EstadoVenRecintos::MoverEscaleras:
  case EstadoVenRecintos::DuplicarEscalera:
    // Each pixel advances by the pointer's step since the last event, not by the whole distance
    // from the press. If the pointer goes from x = 50 to x = 57, a pixel at 100 goes to 107.
    // segundoPixel_ must therefore be updated after the loop, not before it.
    for (POINT &q : ContornoArrastre()) q = POINT{q.x + x - segundoPixel_.x, q.y + y - segundoPixel_.y};
    segundoPixel_ = POINT{x, y};
    segundoPunto_ = PuntoPlano(x, y);
    Invalida();
    return;
  case EstadoVenRecintos::EdicionEscalera: {
    bool sobreVertice = false;
    const Escalera *e = ObtenEscaleraActual();
    // The index runs over the contour of both sides, two points for each vertex of the stair; an
    // index without a point gives an empty optional and is skipped. The tolerance is 2 pixels on
    // each axis, the same as for the vertices of other elements.
    for (int32_t k = 0; k < 2 * NumVerticesEscalera(e); ++k)
      if (const std::optional<Punto> v = ObtenPuntoContornoEscalera(e, k)) {
        const POINT q{PasaXPlanoAPantalla(ObtenPlanoActual(), v->x),
                      PasaYPlanoAPantalla(ObtenPlanoActual(), v->y)};
        sobreVertice = sobreVertice || (std::abs(q.x - x) <= 2 && std::abs(q.y - y) <= 2);
      }
    setCursor(sobreVertice ? Qt::PointingHandCursor : Qt::CrossCursor);
    return;
  }
  case EstadoVenRecintos::ArrastreVerticeEscalera: {
    const Punto p = PuntoPlano(x, y);
    MueveVerticeSeleccionado(p.x, p.y);
    Invalida();
    return;
  }
  case EstadoVenRecintos::OrientacionEscaleraBase: {
    Lista *seleccion = ObtenListaEscalerasSeleccionadas();
    const Escalera *e = seleccion ? static_cast<const Escalera *>(ListaObtenPrimero(seleccion)) : nullptr;
    setCursor(SeleccionaVerticeEscalera(POINT{x, y}, e) ? Qt::PointingHandCursor : Qt::SizeAllCursor);
    Invalida();
    return;
  }
  case EstadoVenRecintos::OrientacionEscaleraGiro:
    // The stair itself turns during the movement. GiraEscaleraHasta applies the angle between the
    // previous and the new pointer direction and then stores the new one, so repeated calls add up
    // to the full turn and the release repeats the call only for the remaining step.
    GiraEscaleraHasta(x, y);
    PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
    Invalida();
    return;
  case EstadoVenRecintos::OrientacionPunto: {
    // The point turns only while the left button is held; plain pointer movement in this state
    // leaves its direction alone.
    if (!botonIzquierdo) return;
    ContextoDispositivo &dc = ObtenContexto();
    ObtenPaletaColores().Selecciona(dc);
    OrientaPuntoConRaton(dc, x, control, y);
    ObtenPaletaColores().Restaura(dc);
    Presenta();
    return;
  }
  case EstadoVenRecintos::RectanguloPrimerPunto:
  case EstadoVenRecintos::CirculoCentro:
  case EstadoVenRecintos::PoligonoPrimerVertice:
  case EstadoVenRecintos::EscalaPrimerPunto:
  case EstadoVenRecintos::NuevoOrigen:
  case EstadoVenRecintos::MoverEspera:
  case EstadoVenRecintos::ColocacionPunto:
  case EstadoVenRecintos::OrientacionPuntoEspera:
  case EstadoVenRecintos::ColocacionSalida: return;
  }
}

void TFormVenRecintos::SueltaBotonIzquierdo(bool mayusculas, int32_t x, int32_t y, uint32_t tiempo) {
  // The zoom takes the release before any tool sees it, so a window can be zoomed halfway through
  // a polygon or a stair and the drawing then goes on from its unchanged state.
  if (ObtenEstadoZoom() != 0) {
    SueltaZoom(x, y);
    return;
  }
  // Qt delivers a double click as press, release, double click, release. The first release has
  // already added its vertex, so this second one finishes the polygon or the stair contour instead
  // of adding another vertex at the same place. The flag is cleared first, so that it consumes
  // exactly one release.
  if (dobleClick_) {
    dobleClick_ = false;
    if (estado_ == EstadoVenRecintos::PulsadoEnReposo)
      EditaObjetoDobleClick(x, y);
    else if (estado_ == EstadoVenRecintos::PoligonoSiguientes ||
             estado_ == EstadoVenRecintos::EscaleraSiguientes)
      TerminaElemento();
    return;
  }
  switch (estado_) {
  case EstadoVenRecintos::PulsadoEnReposo:
    // Unsigned, so that the message clock's wrap-around still counts forwards.
    if (static_cast<uint32_t>(tiempo - tiempoPulsacion_) < kClickCorto)
      SeleccionaConClick(mayusculas, x, y);
    else
      estado_ = EstadoVenRecintos::Reposo;
    return;
  case EstadoVenRecintos::RectanguloSeleccion: SeleccionaConRectangulo(mayusculas, x, y); return;
  case EstadoVenRecintos::RectanguloPrimerPunto:
  case EstadoVenRecintos::CirculoCentro:
    // With the mouse captured, the moves and the second click still reach this window when the
    // pointer is outside it. The first corner or centre comes from this release, and the figure is
    // closed by the next one.
    Captura(true);
    TomaPrimerPunto(x, y);
    midiendo_ = true;
    // The next state is chosen from the current one, so rectangle and circle share these steps. It
    // must be set before the feedback is drawn, because the state decides which figure is drawn.
    estado_ = estado_ == EstadoVenRecintos::RectanguloPrimerPunto ? EstadoVenRecintos::RectanguloOpuesto
                                                                  : EstadoVenRecintos::CirculoExterior;
    PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
    // Any pending repaint is done before the first XOR drawing. A repaint that came between the
    // drawing and its erasure would wipe the figure, and the erasure would then leave one behind.
    PintaSiPendiente();
    DibujaRealimentacionXOR();
    return;
  case EstadoVenRecintos::RectanguloOpuesto:
  case EstadoVenRecintos::CirculoExterior: CreaRecintoForma(x, y); return;
  case EstadoVenRecintos::PoligonoPrimerVertice: {
    TomaPrimerPunto(x, y);
    // Without an element in progress there is nothing to add vertices to, so a failure here ends
    // the tool at once instead of going on to the following vertices.
    if (IniciaRecintoEnCurso(tipoElemento_, primerPunto_.x, primerPunto_.y, x, y) != RECINTO_EN_CURSO_OK) {
      estado_ = EstadoVenRecintos::Reposo;
      midiendo_ = false;
      return;
    }
    midiendo_ = true;
    estado_ = EstadoVenRecintos::PoligonoSiguientes;
    ActualizaPaleta();
    PintaSiPendiente();
    DibujaRealimentacionXOR();
    return;
  }
  case EstadoVenRecintos::PoligonoSiguientes: AnnadeVerticePoligono(x, y); return;
  case EstadoVenRecintos::EscalaPrimerPunto:
    TomaPrimerPunto(x, y);
    midiendo_ = true;
    estado_ = EstadoVenRecintos::EscalaUltimoPunto;
    PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
    PintaSiPendiente();
    DibujaRealimentacionXOR();
    return;
  case EstadoVenRecintos::EscalaUltimoPunto: CambiaEscala(x, y); return;
  case EstadoVenRecintos::NuevoOrigen:
    // DesplazaOrigen reports its own failures and then leaves the plan where it was. The tool ends
    // in either case, so another attempt starts again from the palette.
    DesplazaOrigen(PuntoPlano(x, y));
    estado_ = EstadoVenRecintos::Reposo;
    QuitaMarcaPaleta();
    Invalida();
    return;
  case EstadoVenRecintos::MoverArrastre: TerminaArrastre(x, y); return;
  case EstadoVenRecintos::ArrastreVertice: TerminaArrastreVertice(x, y); return;
  case EstadoVenRecintos::ColocacionPunto: ColocaPunto(x, y); return;
  case EstadoVenRecintos::ColocacionSalida: ColocaSalida(x, y); return;
  case EstadoVenRecintos::MoverSalidas: TerminaArrastreSalidas(x, y); return;
  case EstadoVenRecintos::EscaleraPrimerVertice:
  case EstadoVenRecintos::EscaleraSiguientes: AnnadeVerticeEscalera(x, y); return;
  case EstadoVenRecintos::EscaleraAncho: TerminaAnchoEscalera(x, y); return;
  case EstadoVenRecintos::ArrastreVerticeEscalera: SueltaVerticeEscalera(x, y); return;
  case EstadoVenRecintos::MoverEscaleras:
    // The shift comes from the last position followed by MueveRaton, where the contour was last
    // shown. It has to be applied before the selection is emptied, because the selection is the
    // list of stairs to move.
    if (Lista *seleccion = ObtenListaEscalerasSeleccionadas())
      DesplazaEscaleras(seleccion, segundoPunto_.x - primerPunto_.x, segundoPunto_.y - primerPunto_.y);
    (void)VaciaSeleccionEscaleras(); // the former count is of no use here
    (void)MarcaPlanoModificado();    // the plan in memory is what counts
    InvalidaRejillas();
    (void)CalculaIluminanciaPuntos(); // a point without its photometry keeps its old value
    estado_ = EstadoVenRecintos::Reposo;
    ContornoArrastre().clear();
    setCursor(Qt::CrossCursor);
    Captura(false);
    Invalida();
    return;
  case EstadoVenRecintos::OrientacionPunto: TerminaGiroPunto(); return;
  case EstadoVenRecintos::OrientacionEscaleraGiro: {
    GiraEscaleraHasta(x, y);
    Lista *seleccion = ObtenListaEscalerasSeleccionadas();
    Escalera *e = seleccion ? static_cast<Escalera *>(ListaObtenPrimero(seleccion)) : nullptr;
    // The stair is read from the selection before the tool is reset, so that it can be selected
    // again afterwards whatever the reset does to the selection.
    ReiniciaHerramienta();
    if (e) (void)CambiaSeleccionEscalera(e);
    Captura(false);
    (void)MarcaPlanoModificado(); // the plan in memory is what counts
    InvalidaRejillas();
    Invalida();
    return;
  }
  // These states act on the press, so the release that ends the same click is ignored. In vertex
  // editing, for example, a press that hits no vertex leaves the state as it was and its release
  // arrives here.
  case EstadoVenRecintos::Reposo:
  case EstadoVenRecintos::MoverEspera:
  case EstadoVenRecintos::EdicionVertices:
  case EstadoVenRecintos::OrientacionPuntoEspera:
  case EstadoVenRecintos::DuplicarEscalera:
  case EstadoVenRecintos::EdicionEscalera:
  case EstadoVenRecintos::OrientacionEscaleraBase: return;
  }
}

void TFormVenRecintos::SueltaBotonDerecho(bool, int32_t x, int32_t y) {
  const Punto p = PuntoPlano(x, y);
  // A right click during a zoom cancels the zoom alone. The state of the tool below is untouched
  // and its instruction text comes back through ObtenTextoEstado. The rectangle is erased only
  // when it is on the picture, since an extra XOR would draw it.
  if (ObtenEstadoZoom() != 0) {
    Captura(false);
    if (zoomVisible_) DibujaRectanguloZoom();
    zoomVisible_ = false;
    midiendo_ = false;
    PonEstadoZoom(0);
    PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
    PonLecturaXY(p);
    ActualizaPaleta();
    return;
  }
  switch (estado_) {
  case EstadoVenRecintos::RectanguloOpuesto:
  case EstadoVenRecintos::CirculoExterior:
    // With one corner or the centre placed there is a figure on the picture, so it is erased
    // first. The rest of the cancellation is shared with the states that have drawn nothing yet.
    PintaSiPendiente();
    DibujaRealimentacionXOR();
    [[fallthrough]];
  case EstadoVenRecintos::RectanguloPrimerPunto:
  case EstadoVenRecintos::CirculoCentro:
  case EstadoVenRecintos::PoligonoPrimerVertice:
  case EstadoVenRecintos::EscalaPrimerPunto:
  case EstadoVenRecintos::NuevoOrigen:
    Captura(false);
    midiendo_ = false;
    BorraBarraConLectura(p);
    estado_ = EstadoVenRecintos::Reposo;
    QuitaMarcaPaleta();
    ActualizaPaleta(); // the FIN button goes with the polygon tool
    return;
  // While a polygon or a stair contour is being drawn the right button takes back the last vertex
  // instead of cancelling. Repeated clicks lead back to the first vertex state, where a further
  // one leaves the tool.
  case EstadoVenRecintos::PoligonoSiguientes: QuitaVerticePoligono(x, y); return;
  case EstadoVenRecintos::EscaleraPrimerVertice: TerminaContornoEscalera(); return;
  case EstadoVenRecintos::EscaleraSiguientes: QuitaVerticeEscalera(x, y); return;
  case EstadoVenRecintos::EdicionEscalera:
  case EstadoVenRecintos::ArrastreVerticeEscalera:
    // A right click that opened the context menu must not end the edit as well, or the menu's
    // commands would act on a stair no longer being edited.
    if (!menuMostrado_) TerminaEdicionEscalera();
    return;
  case EstadoVenRecintos::EscaleraAncho:
    BorraEscaleraActual(); // the stair being drawn is not the plan's yet
    ReiniciaHerramienta();
    ActualizaPaleta();
    Invalida();
    return;
  case EstadoVenRecintos::EscalaUltimoPunto:
    midiendo_ = false;
    estado_ = EstadoVenRecintos::Reposo;
    QuitaMarcaPaleta();
    BorraBarraEstadoEditor();
    Invalida();
    return;
  // Cancelling a move or copy leaves the element or point where it is: during the drag only the
  // outline in the drag buffer moved. The object is also deselected, and copia_ is cleared so that
  // the next drag is not taken for a copy.
  case EstadoVenRecintos::MoverEspera:
  case EstadoVenRecintos::MoverArrastre:
    Captura(false);
    ContornoArrastre().clear();
    copia_ = false;
    setCursor(Qt::CrossCursor);
    estado_ = EstadoVenRecintos::Reposo;
    BorraBarraEstadoEditor();
    if (Recinto *r = ObtenSeleccionUnica()) (void)DeseleccionaRecinto(r);
    if (PuntoSeguridad *ps = ObtenPuntoSeleccionadoUnico()) (void)DeseleccionaPunto(ps);
    Invalida();
    return;
  case EstadoVenRecintos::EdicionVertices: TerminaEdicionRecinto(); return;
  // A vertex being dragged stays where it was dragged and the edit ends with its usual steps, so
  // that the element's pixels, the grids and the plan follow the vertex.
  case EstadoVenRecintos::ArrastreVertice:
    TerminaArrastreVertice(x, y);
    TerminaEdicionRecinto();
    return;
  case EstadoVenRecintos::ColocacionPunto:
  case EstadoVenRecintos::ColocacionSalida:
    ReiniciaHerramienta();
    QuitaMarcaPaleta();
    Invalida();
    return;
  case EstadoVenRecintos::Reposo:
  case EstadoVenRecintos::PulsadoEnReposo:
  case EstadoVenRecintos::OrientacionPunto: CancelaGiroPunto(); [[fallthrough]];
  case EstadoVenRecintos::RectanguloSeleccion:
  case EstadoVenRecintos::OrientacionPuntoEspera:
  case EstadoVenRecintos::MoverEscaleras:
  case EstadoVenRecintos::DuplicarEscalera:
  case EstadoVenRecintos::OrientacionEscaleraBase:
  case EstadoVenRecintos::OrientacionEscaleraGiro:
  case EstadoVenRecintos::MoverSalidas:
    Captura(false);
    ReiniciaHerramienta();
    Invalida();
    return;
  }
}

// ---------------------------------------------------------------- idle and selection

void TFormVenRecintos::MuestraDistanciaSeleccion(int32_t x, int32_t y) {
  Recinto *r = ObtenSeleccionUnica();
  PuntoSeguridad *ps = ObtenPuntoSeleccionadoUnico();
  // The distance is shown only when exactly one object is selected among elements and points
  // together. One element plus one point gives 2 and shows nothing; selected stairs and exits do
  // not count.
  if (CuentaSeleccion() + CuentaPuntosSeleccionados() != 1) return;
  const Punto p = PuntoPlano(x, y);
  std::string capa;
  double d = 0.0;
  if (r) {
    d = DistanciaPuntoRecinto(&p, r);
    if (r->capa) capa = FormateaC("(Capa : %s)", static_cast<const CapaDXF *>(r->capa)->nombre.c_str());
  } else if (ps) {
    d = DistanciaAPuntoSeguridad(&p, ps);
  } else {
    return;
  }
  // String 219 is used as a printf format, so its text must take a floating value and then a
  // string, in that order. The string argument is passed even when it is empty, as for a point or
  // an element without a layer.
  PonTextoBarraEstadoEditor(FormateaC(TextoCadena(219), d, capa.c_str()), 5);
}

// Decides what a drag from idle means by testing the pressed position for a point, then an exit,
// then a stair that is already selected. Anything else, including an element such as an area or a
// wall, starts a selection rectangle; elements are dragged through the move and copy commands
// instead.
void TFormVenRecintos::IniciaArrastreDesdeReposo(int32_t x, int32_t y) {
  // What lies under the press is what the drag takes, from where it was pressed, however far the
  // first move has gone.
  const POINT pulsado = primerPixel_;
  if (PuntoSeguridad *ps = BuscaPuntoEnPixel(pulsado.x, pulsado.y)) {
    // The selected elements must be cleared here because IniciaArrastre looks for a single
    // selected element before it looks for a point. An element left selected would be dragged in
    // place of the point.
    LimpiaSeleccion();
    VaciaSeleccionSalidas();
    (void)SeleccionaSoloPunto(ps);
    copia_ = false; // a drag from idle is always a move
    estado_ = EstadoVenRecintos::MoverEspera;
    IniciaArrastre(pulsado.x, pulsado.y);
    Invalida();
    SigueRealimentacion(x, y);
    return;
  }
  const Punto enPlano = PuntoPlano(pulsado.x, pulsado.y);
  if (Salida *salida = BuscaSalidaEnPunto(ObtenPlanoActual(), &enPlano)) {
    VaciaSelecciones();
    (void)AlternaSeleccionSalida(salida);
    PonSalidaActual(salida);
    tipoSalida_ = salida->tipo;
    std::vector<POINT> &contorno = ContornoArrastre();
    // The buffer gets its full size before CalculaSimboloSalida writes the outline into it through
    // a bare pointer; the same count is passed to both.
    contorno.assign(static_cast<size_t>(NumPuntosCuadroSalida()), POINT{});
    CalculaSimboloSalida(contorno.data(), NumPuntosCuadroSalida(), TamanoCuadroSalida(false), salida);
    TomaPrimerPunto(pulsado.x, pulsado.y);
    Captura(true);
    estado_ = EstadoVenRecintos::MoverSalidas;
    setCursor(Qt::DragMoveCursor);
    Invalida();
    PintaSiPendiente();
    // The outline is first drawn at the pressed position and then followed to the current one,
    // because SigueRealimentacion begins by erasing what is on the picture.
    DibujaRealimentacionXOR();
    SigueRealimentacion(x, y);
    return;
  }
  // Unlike points and exits, a stair must already be selected to be dragged. A press on an
  // unselected one falls through to the selection rectangle.
  if (Escalera *e = BuscaEscaleraEnPunto(ObtenPlanoActual(), enPlano); e && EsEscaleraSeleccionada(e)) {
    (void)ContornoEscaleraPixeles(e, ContornoArrastre()); // never null here
    TomaPrimerPunto(pulsado.x, pulsado.y);
    PonEscaleraMoviendo(e);
    Captura(true);
    estado_ = EstadoVenRecintos::MoverEscaleras;
    setCursor(Qt::DragMoveCursor);
    // The contour is computed where the stair stands and must catch up with the first move:
    // pressed at x = 50 with the pointer now at 58, it shifts by 8. segundoPixel_ then takes the
    // current position, since later moves add only their step from it.
    for (POINT &q : ContornoArrastre()) q = POINT{q.x + x - pulsado.x, q.y + y - pulsado.y};
    segundoPixel_ = POINT{x, y};
    segundoPunto_ = PuntoPlano(x, y);
    Invalida();
    return;
  }
  midiendo_ = true;
  segundoPixel_ = POINT{x, y};
  segundoPunto_ = PuntoPlano(x, y);
  // The state is set before the feedback is drawn, as the drawing depends on it. There is no
  // rectangle on the picture yet, so one call is enough here; erasing and redrawing starts with
  // the next move.
  estado_ = EstadoVenRecintos::RectanguloSeleccion;
  DibujaRealimentacionXOR();
}

void TFormVenRecintos::SeleccionaConClick(bool mayusculas, int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  const Punto p = PuntoPlano(x, y);
  segundoPunto_ = p;
  Recinto *recinto = BuscaRecintoCercano(plano, &p);
  PuntoSeguridad *punto = BuscaPuntoEnPixel(x, y);
  Escalera *escalera = BuscaEscaleraEnPunto(plano, p);
  Salida *salida = BuscaSalidaEnPunto(plano, &p);
  // Compared in this order; only a strictly nearer one replaces the one before.
  enum class Gana {
    Nada,
    Recinto,
    Punto,
    Escalera,
    Salida
  } gana = Gana::Nada;
  double mejor = 0.0;
  auto compara = [&](bool hay, double d, Gana tipo) {
    // The first candidate present is taken whatever its distance, because mejor starts at 0 and
    // could not be beaten otherwise.
    if (hay && (gana == Gana::Nada || d < mejor)) {
      gana = tipo;
      mejor = d;
    }
  };
  compara(recinto != nullptr, recinto ? DistanciaPuntoRecinto(&p, recinto) : 0.0, Gana::Recinto);
  compara(punto != nullptr, punto ? DistanciaAPuntoSeguridad(&p, punto) : 0.0, Gana::Punto);
  compara(escalera != nullptr, escalera ? DistanciaPuntoEscalera(&p, escalera) : 0.0, Gana::Escalera);
  compara(salida != nullptr, salida ? DistanciaASalida(&p, salida) : 0.0, Gana::Salida);
  // Emptying comes after the search and before the choice is applied, so that a plain click leaves
  // just the winner selected. With Shift the other selected objects stay and only the winner's
  // selection changes.
  if (!mayusculas) VaciaSelecciones();
  switch (gana) {
  case Gana::Nada: break;
  case Gana::Recinto: (void)AlternaSeleccionRecinto(recinto); break; // the new count is not needed
  case Gana::Punto: (void)AlternaSeleccionPunto(punto); break;
  case Gana::Escalera: (void)CambiaSeleccionEscalera(escalera); break;
  case Gana::Salida: (void)AlternaSeleccionSalida(salida); break;
  }
  estado_ = EstadoVenRecintos::Reposo;
  Invalida();
}

void TFormVenRecintos::SeleccionaConRectangulo(bool mayusculas, int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  segundoPixel_ = POINT{x, y};
  segundoPunto_ = PuntoPlano(x, y);
  midiendo_ = false;
  BorraBarraConLectura(segundoPunto_);
  // The corners may come in any order and are sorted into left, top, right, bottom. Plan y grows
  // upwards, so top is the larger y: a drag from (4, 1) to (1, 3) gives {1, 3, 4, 1}. The box for
  // the stairs takes the same four values.
  const double r[4] = {std::min(primerPunto_.x, segundoPunto_.x), std::max(primerPunto_.y, segundoPunto_.y),
                       std::max(primerPunto_.x, segundoPunto_.x), std::min(primerPunto_.y, segundoPunto_.y)};
  const CajaPlano caja{r[0], r[1], r[2], r[3]};
  if (mayusculas) {
    (void)AnnadeRecintosEnRectangulo(plano, r); // counts only
    (void)SeleccionaPuntosEnRectangulo(r);
    (void)SeleccionaEscalerasEnRectangulo(caja);
    (void)SeleccionaSalidasEnRectangulo(r);
  } else {
    (void)SeleccionaRecintosEnRectangulo(plano, r);
    (void)SeleccionaSoloPuntosEnRectangulo(r);
    (void)SeleccionaSoloEscalerasEnRectangulo(caja);
    (void)SeleccionaSoloSalidasEnRectangulo(r);
  }
  estado_ = EstadoVenRecintos::Reposo;
  Invalida();
}

// Opens the editor of the nearest point, stair or exit under a double click. Elements such as
// areas and walls are not candidates, so a double click on one only empties the selection.
void TFormVenRecintos::EditaObjetoDobleClick(int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  const Punto p = PuntoPlano(x, y);
  VaciaSelecciones();
  PuntoSeguridad *punto = BuscaPuntoEnPixel(x, y);
  Escalera *escalera = BuscaEscaleraEnPunto(plano, p);
  Salida *salida = BuscaSalidaEnPunto(plano, &p);
  // The nearest wins from 100000; only a strictly smaller distance replaces, so ties go to the
  // earlier of point, stair, exit.
  double mejor = 100000.0;
  int gana = 0;
  auto compara = [&](bool hay, double d, int tipo) {
    // A distance of -1 marks an absent or unmeasurable candidate. Without the explicit test it
    // would beat every real distance, being the smallest.
    if (hay && !EsIgual(d, -1.0) && d < mejor) {
      mejor = d;
      gana = tipo;
    }
  };
  compara(punto != nullptr, punto ? DistanciaAPuntoSeguridad(&p, punto) : -1.0, 1);
  compara(escalera != nullptr, escalera ? DistanciaPuntoEscalera(&p, escalera) : -1.0, 2);
  compara(salida != nullptr, salida ? DistanciaASalida(&p, salida) : -1.0, 3);
  // The tool is idle again before an editor opens, so no press is left pending while the dialog is
  // up, and the state holds whether the edit is accepted or cancelled.
  estado_ = EstadoVenRecintos::Reposo;
  switch (gana) {
  case 1:
    (void)SeleccionaSoloPunto(punto);
    EditaPuntoSeleccionado();
    break;
  case 2:
    (void)VaciaSeleccionEscaleras(); // the former count is of no use here
    (void)CambiaSeleccionEscalera(escalera);
    // Accepted, the plan holds the edited stair (selected in its place); cancelled, nothing changed.
    (void)EditaDatosEscalera(escalera, this);
    break;
  case 3:
    (void)AlternaSeleccionSalida(salida);
    (void)EditaSalida(salida); // it marks the plan modified itself when accepted
    break;
  default: break;
  }
  Invalida();
}

// ---------------------------------------------------------------- rectangles, circles, polygons

void TFormVenRecintos::CreaRecintoForma(int32_t x, int32_t y) {
  // The capture is released before anything else because a grabbed mouse would keep its clicks
  // from reaching the message box that may follow.
  Captura(false);
  Plano *plano = ObtenPlanoActual();
  segundoPixel_ = POINT{x, y};
  segundoPunto_ = PuntoPlano(x, y);
  // The state still tells which figure was drawn, so it must not be reset before this. A rectangle
  // takes two opposite corners; a circle takes its centre and a point outside it, and also the
  // pixels of both.
  Recinto *r = estado_ == EstadoVenRecintos::RectanguloOpuesto
                   ? CreaRecintoRectangulo(plano, tipoElemento_, primerPunto_.x, primerPunto_.y,
                                           segundoPunto_.x, segundoPunto_.y)
                   : CreaRecintoCirculo(plano, tipoElemento_, primerPunto_.x, primerPunto_.y, segundoPunto_.x,
                                        segundoPunto_.y, primerPixel_.x, primerPixel_.y, x, y);
  bool recalcula = false;
  if (!r) {
    (void)MuestraCajaMensaje(this, TextoCadena(38), TextoCadena(26), MB_OK | MB_ICONEXCLAMATION); // OK only
  } else if (InsertaRecintoPlanoActual(r) != LISTA_OK) {
    LiberaRecinto(r); // the plan stays as it was; the tool ends normally
  } else {
    ActualizaPixelesRecinto(plano, r);
    (void)MarcaPlanoModificado(); // the recovery copy's failure does not undo the element
    InvalidaRejillas();
    recalcula = true;
    // Only a new area can trigger the origin rule, and it has to be in the plan by now because the
    // rule reads the lower corner of the plan's elements. If that corner is (2, 1), the origin
    // moves there; at (0, 0) nothing moves.
    if (r->tipo == RECINTO_AREA) AplicaReglaOrigen();
  }
  midiendo_ = false;
  BorraBarraConLectura(segundoPunto_);
  estado_ = EstadoVenRecintos::Reposo;
  Invalida();
  QuitaMarcaPaleta();
  if (recalcula) (void)CalculaIluminanciaPuntos(); // points that cannot be calculated keep -1
}

void TFormVenRecintos::AnnadeVerticePoligono(int32_t x, int32_t y) {
  PintaSiPendiente();
  DibujaRealimentacionXOR(); // the rubber band goes
  const Punto p = PuntoPlano(x, y);
  if (AnnadePuntoRecintoEnCurso(p.x, p.y, x, y) != RECINTO_EN_CURSO_OK) {
    // The vertex was not added, so the band goes back exactly where it was and the polygon can
    // continue from its last vertex.
    DibujaRealimentacionXOR();
    return;
  }
  ContextoDispositivo &dc = ObtenContexto();
  // The finished side is drawn from the previous vertex before TomaPrimerPunto replaces it. It is
  // also XOR, which lets QuitaVerticePoligono remove it later by drawing it again.
  DibujaLineaROP(dc, primerPixel_.x, primerPixel_.y, x, y, ColorGrisClaro, R2_XORPEN);
  TomaPrimerPunto(x, y);
  DibujaRealimentacionXOR();
}

void TFormVenRecintos::QuitaVerticePoligono(int32_t x, int32_t y) {
  PintaSiPendiente();
  DibujaRealimentacionXOR(); // the rubber band goes
  Punto ultimo{0, 0};
  PixelRecinto pixel{0, 0};
  const int quedan = QuitaUltimoPuntoRecintoEnCurso(&ultimo, &pixel);
  // With no vertex left there is no band to redraw; the erased one stays off and the tool waits
  // for a first vertex again. The palette is refreshed because its FIN button depends on the
  // tool's state.
  if (quedan <= 0) {
    estado_ = EstadoVenRecintos::PoligonoPrimerVertice;
    midiendo_ = false;
    ActualizaPaleta();
    return;
  }
  // The fixed segment to the removed vertex, drawn again, is gone.
  const Plano *plano = ObtenPlanoActual();
  // After removing C from A, B, C, the vertex returned is B, while primerPixel_ still holds C.
  // Drawing B to C once more erases that side, and only then does B become the start of the new
  // band, so the order of these steps matters.
  const POINT nuevo{PasaXPlanoAPantalla(plano, ultimo.x), PasaYPlanoAPantalla(plano, ultimo.y)};
  ContextoDispositivo &dc = ObtenContexto();
  DibujaLineaROP(dc, nuevo.x, nuevo.y, primerPixel_.x, primerPixel_.y, ColorGrisClaro, R2_XORPEN);
  primerPunto_ = ultimo;
  primerPixel_ = nuevo;
  segundoPixel_ = POINT{x, y};
  segundoPunto_ = PuntoPlano(x, y);
  DibujaRealimentacionXOR();
}

// ---------------------------------------------------------------- scale

void TFormVenRecintos::CambiaEscala(int32_t x, int32_t y) {
  const Punto p = PuntoPlano(x, y);
  const double d = std::hypot(p.x - primerPunto_.x, p.y - primerPunto_.y);
  // Two points closer than 1 cm give no usable reference length, so the click is ignored and the
  // tool keeps waiting for a second point.
  if (d < 0.01) return;
  segundoPunto_ = p;
  Plano *plano = ObtenPlanoActual();
  {
    TFormEscala dialogo(this, QPoint(primerPixel_.x, primerPixel_.y), QPoint(x, y), d);
    // The plan is scaled only when the dialog is accepted. Its block ends before the tool is
    // reset, so the dialog is already destroyed when the window is repainted.
    if (dialogo.exec() == 1) EscalaContenidoPlano(plano, dialogo.ObtenFactorEscala());
  }
  ReiniciaHerramienta();
  QuitaMarcaPaleta();
  Invalida();
}

void TFormVenRecintos::EscalaContenidoPlano(Plano *plano, double factor) {
  // The runs and the placed luminaires live in the database and change first, so that a failure
  // leaves the plan, its runs and its luminaires at one scale; the memory the plan's elements need
  // for it is had before any of them.
  // A step that takes the plan's scale, its view or the view fitted to the whole plan (any wall,
  // area, product, point, exit, stair or drawing element, in view or not) beyond what a plan file
  // holds would leave a plan that cannot be saved and opened again: it is refused before anything
  // changes.
  if (factor > 0.0 && !EscalaPlanoLegible(*plano, factor)) {
    (void)MuestraCajaMensaje(this,
                             FormateaC(TextoNombrado("ESCALA_FUERA_DE_LIMITE",
                                                     "Este cambio de escala llevaría el plano más allá de %g m, "
                                                     "la mayor medida que guarda un plano.\n\nNo se ha "
                                                     "cambiado la escala."),
                                       kMedidaPlanoMaxima),
                             TextoCadena(834), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (factor > 0.0 && !PreparaEscalaPlano(plano, factor)) {
    (void)MuestraCajaMensaje(this, TextoCadena(20), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION); // OK only
    return;
  }
  const std::string fallo = TextoFalloBaseDatosTemporal(ObtenDirTrabajo());
  // Written as a negated comparison so that NaN is caught along with zero and negative factors.
  // The short circuit then keeps the database untouched, and the user gets the same failure box as
  // when the runs cannot be scaled.
  if (!(factor > 0.0) || EscalaTramosProductoPlano(plano->identificador, factor) != 0) {
    (void)MuestraCajaMensaje(this, fallo, TextoCadena(21), MB_OK | MB_ICONERROR); // OK only
    return;
  }
  if (ModuloDatosOLEDB) {
    bool escaladas = false;
    // An exception and a non-zero result count as the same failure, so both lead to undoing the
    // runs already scaled. The undo uses the inverse factor: 2.5 is taken back with 0.4.
    try {
      escaladas = ModuloDatosOLEDB->EscalaLuminariasPlano(plano, factor) == 0;
    } catch (const ErrorBaseDatos &) {
      escaladas = false;
    }
    if (!escaladas) {
      (void)EscalaTramosProductoPlano(plano->identificador, 1.0 / factor); // back; the box says it failed
      (void)MuestraCajaMensaje(this, fallo, TextoCadena(21), MB_OK | MB_ICONERROR); // OK only
      return;
    }
  }
  (void)EscalaPlano(plano, factor); // prepared above: it cannot fail
  // The stored pixels were computed from the unscaled coordinates, so they are refreshed before
  // anything paints or hit-tests with them.
  ActualizaPixelesPlano(plano);
  InvalidaRejillas();
  (void)CalculaIluminanciaPuntos(); // points that cannot be calculated keep -1
  (void)MarcaPlanoModificado();     // the recovery copy's failure does not undo the change
}

// ---------------------------------------------------------------- move and copy

void TFormVenRecintos::IniciaArrastre(int32_t x, int32_t y) {
  std::vector<POINT> &contorno = ContornoArrastre();
  contorno.clear();
  if (Recinto *r = ObtenSeleccionUnica()) {
    if (!r->pixeles || r->numPuntos < 1) return;
    const bool abierto = r->tipo == RECINTO_RECORRIDO || r->tipo == RECINTO_PARED;
    // A closed element needs one pixel more, the one that returns to its start: a rectangle of 4
    // points gives 5 outline pixels, while a route or wall of 4 points gives 4. The pixel array of
    // a closed element must therefore hold numPuntos + 1 entries.
    const int n = r->numPuntos + (abierto ? 0 : 1);
    for (int i = 0; i < n; ++i) contorno.push_back(POINT{r->pixeles[i].x, r->pixeles[i].y});
  } else if (PuntoSeguridad *ps = ObtenPuntoSeleccionadoUnico()) {
    POINT puntos[5];
    // The outline of a point's symbol is five pixels; this array and the copy into the drag buffer
    // both depend on that number.
    CalculaContornoPunto(puntos, TamSimboloTipoPunto(ps->tipo), ps);
    contorno.assign(puntos, puntos + 5);
  } else {
    return;
  }
  TomaPrimerPunto(x, y);
  Captura(true);
  estado_ = EstadoVenRecintos::MoverArrastre;
  setCursor(Qt::DragMoveCursor);
  PintaSiPendiente();
  DibujaRealimentacionXOR();
}

void TFormVenRecintos::TerminaArrastre(int32_t x, int32_t y) {
  Plano *plano = ObtenPlanoActual();
  segundoPixel_ = POINT{x, y};
  segundoPunto_ = PuntoPlano(x, y);
  const double dx = segundoPunto_.x - primerPunto_.x, dy = segundoPunto_.y - primerPunto_.y;
  const int32_t dpx = segundoPixel_.x - primerPixel_.x, dpy = segundoPixel_.y - primerPixel_.y;
  // The tracer is built only when the plan has safety points, and the flag is true only if the
  // creation succeeded. The same flag decides the destruction at the end, so the two stay paired.
  const bool trazador = ListaObtenNumElementos(plano->puntosSeguridad) > 0 && CreaTrazador() == 0;

  if (PuntoSeguridad *ps = ObtenPuntoSeleccionadoUnico()) {
    // The notice must come before the move because AvisaColocacionPunto adds the offset to the
    // point's present position; afterwards the offset would count twice. It only informs, and the
    // point moves whatever the answer.
    if (trazador) AvisaColocacionPunto(ps, dx, dy);
    PuntoSeguridad *resultado = nullptr;
    if (!copia_) {
      MuevePuntoSeleccionado(dx, dy);
      resultado = ps;
      (void)VaciaSeleccionPuntos();
    } else if (PuntoSeguridad *copia = CopiaPuntoSeleccionadoDesplazado(dx, dy)) {
      // On success the plan owns the copy. On failure the copy is freed here, and resultado stays
      // null, so the plan is not marked modified and the original keeps its selection.
      if (InsertaPuntoSeguridadPlanoActual(copia) == LISTA_OK) {
        resultado = copia;
        (void)VaciaSeleccionPuntos();
      } else {
        LiberaPuntoSeguridad(copia);
      }
    }
    ActualizaPixelesPlano(plano);
    if (resultado) {
      (void)MarcaPlanoModificado();             // the recovery copy's failure does not undo the move
      (void)CalculaIluminanciaPunto(resultado); // a point that cannot be calculated keeps -1
      if (copia_) (void)SeleccionaSoloPunto(resultado);
    }
  } else if (Recinto *r = ObtenSeleccionUnica()) {
    Recinto *resultado = nullptr;
    if (!copia_) {
      if (MueveRecintoSeleccionado(dx, dy, dpx, dpy)) {
        resultado = r;
        (void)LimpiaSeleccion();
      } else {
        (void)MuestraCajaMensaje(this, TextoCadena(20), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION); // OK only
      }
    } else if (Recinto *copia = CopiaRecintoSeleccionado(dx, dy, dpx, dpy)) {
      if (InsertaRecintoPlanoActual(copia) == LISTA_OK) {
        resultado = copia;
        (void)LimpiaSeleccion();
      } else {
        LiberaRecinto(copia);
      }
    }
    ActualizaPixelesPlano(plano);
    if (resultado) {
      // Every move marks the plan modified, routes included, so that nothing is lost at closing.
      (void)MarcaPlanoModificado();
      // A route has no part in the lighting grids, so moving or copying one skips both the
      // invalidation and the recalculation of the points.
      if (resultado->tipo != RECINTO_RECORRIDO) {
        InvalidaRejillas();
        (void)CalculaIluminanciaPuntos(); // points that cannot be calculated keep -1
      }
      if (copia_) (void)SeleccionaSoloRecinto(resultado);
      if (resultado->tipo == RECINTO_AREA) AplicaReglaOrigen();
    }
  }
  if (trazador) DestruyeTrazador();
  ContornoArrastre().clear();
  copia_ = false;
  BorraBarraEstadoEditor();
  estado_ = EstadoVenRecintos::Reposo;
  setCursor(Qt::CrossCursor);
  Captura(false);
  Invalida();
}

void TFormVenRecintos::AvisaColocacionPunto(const PuntoSeguridad *punto, double dx, double dy) {
  const Trazador *t = ObtenTrazador();
  if (!t) return;
  // The check works on a local copy shifted to the destination, so the plan's own point is not
  // changed here.
  PuntoSeguridad destino = *punto;
  destino.x += dx;
  destino.y += dy;
  if (t->EstaFueraDeRecintos(destino.x, destino.y, true) != 1) return;
  if (const auto aviso = ObtenAvisoColocacionPunto(&destino, 1, t->ObtenAlturaEnPunto(destino.x, destino.y)))
    (void)MuestraCajaMensaje(this, *aviso, TextoCadena(26), MB_OK | MB_ICONEXCLAMATION); // OK only
}

// ---------------------------------------------------------------- point objects and exits

bool TFormVenRecintos::EstaFueraDeRecintos(double x, double y, double *alturaPlano) {
  // Without a tracer the answer is false, so a position that cannot be checked is accepted.
  // alturaPlano is written only when the result is true; callers set it beforehand.
  const Trazador *t = ObtenTrazador();
  if (!t || t->EstaFueraDeRecintos(x, y, true) != 1) return false;
  *alturaPlano = t->ObtenAlturaEnPunto(x, y);
  return true;
}

void TFormVenRecintos::ColocaPunto(int32_t x, int32_t y) {
  TomaPrimerPunto(x, y);
  PuntoSeguridad *punto = CreaPuntoSeguridadEnPunto(tipoPunto_, primerPunto_.x, primerPunto_.y);
  if (!punto) {
    const int cadena = tipoPunto_ == PUNTO_CUADRO_ELECTRICO ? 474 : tipoPunto_ == PUNTO_PRUEBA ? 473 : 391;
    (void)MuestraCajaMensaje(this, TextoCadena(cadena), TextoCadena(26),
                             MB_OK | MB_ICONEXCLAMATION); // OK only
  } else {
    const bool trazador = CreaTrazador() == 0;
    double altura = 0.0;
    if (trazador && EstaFueraDeRecintos(punto->x, punto->y, &altura)) {
      // Not on a floor or pedestal: the point is not placed and the tool waits for another click.
      DestruyeTrazador();
      if (const auto aviso = ObtenAvisoColocacionPunto(punto, 1, altura))
        (void)MuestraCajaMensaje(this, *aviso, TextoCadena(26), MB_OK | MB_ICONEXCLAMATION); // OK only
      // The point was never inserted, so this function still owns it and frees it. Returning here
      // skips the reset at the end and leaves the placement tool active.
      LiberaPuntoSeguridad(punto);
      return;
    }
    if (trazador) DestruyeTrazador();
    if (InsertaPuntoSeguridadPlanoActual(punto) == LISTA_OK) {
      (void)MarcaPlanoModificado();         // the recovery copy's failure does not undo the point
      (void)CalculaIluminanciaPunto(punto); // a point that cannot be calculated keeps -1
    } else {
      LiberaPuntoSeguridad(punto);
      // The pointer is cleared because the vertical plane test at the end would otherwise read the
      // freed point.
      punto = nullptr;
    }
  }
  // The placement tool is reset before the point's orientation starts below; in the opposite order
  // the reset would cancel the orientation just begun.
  ReiniciaHerramienta();
  QuitaMarcaPaleta();
  Invalida();
  // A point measured on a vertical plane is turned at once to face its wall.
  if (punto && EsNormalPuntoVertical(punto)) {
    (void)SeleccionaSoloPunto(punto);
    IniciaOrientacionPunto();
  }
}

void TFormVenRecintos::ColocaSalida(int32_t x, int32_t y) {
  TomaPrimerPunto(x, y);
  Salida *salida = CreaSalida(tipoSalida_, primerPunto_.x, primerPunto_.y);
  if (!salida) {
    const int cadena = tipoSalida_ == 1 ? 1455 : tipoSalida_ == 2 ? 1456 : 1454;
    (void)MuestraCajaMensaje(this, TextoCadena(cadena), TextoCadena(26),
                             MB_OK | MB_ICONEXCLAMATION); // OK only
  } else {
    const bool trazador = CreaTrazador() == 0;
    double altura = 0.0;
    // An exit outside the areas is refused as a point is: it is freed and the tool stays active
    // for another click. The tracer is destroyed on both paths before the function goes on.
    if (trazador && EstaFueraDeRecintos(salida->x, salida->y, &altura)) {
      DestruyeTrazador();
      if (const auto aviso = ObtenAvisoColocacionSalida(salida, 1))
        (void)MuestraCajaMensaje(this, *aviso, TextoCadena(26), MB_OK | MB_ICONEXCLAMATION); // OK only
      LiberaSalida(salida);
      return;
    }
    if (trazador) DestruyeTrazador();
    if (InsertaSalidaPlanoActual(salida) == LISTA_OK)
      (void)MarcaPlanoModificado(); // the recovery copy's failure does not undo the exit
    else
      LiberaSalida(salida);
  }
  ReiniciaHerramienta();
  QuitaMarcaPaleta();
  Invalida();
}

void TFormVenRecintos::TerminaArrastreSalidas(int32_t x, int32_t y) {
  segundoPixel_ = POINT{x, y};
  segundoPunto_ = PuntoPlano(x, y);
  (void)DesplazaSalidas(ObtenSeleccionSalidas(), segundoPunto_.x - primerPunto_.x,
                        segundoPunto_.y - primerPunto_.y); // 1 only for a missing list
  // A move outside the areas is told, and stays.
  if (Salida *primera = ObtenPrimeraSalidaSeleccionada(); primera && CreaTrazador() == 0) {
    double altura = 0.0;
    // The exits have already been moved, so the first one's coordinates are those of its
    // destination and no offset is added. Only this first selected exit is checked, however many
    // were moved.
    const bool fuera = EstaFueraDeRecintos(primera->x, primera->y, &altura);
    DestruyeTrazador();
    if (fuera)
      if (const auto aviso = ObtenAvisoColocacionSalida(primera, 1))
        (void)MuestraCajaMensaje(this, *aviso, TextoCadena(26), MB_OK | MB_ICONEXCLAMATION); // OK only
  }
  (void)VaciaSeleccionSalidas();
  (void)MarcaPlanoModificado(); // the recovery copy's failure does not undo the move
  ContornoArrastre().clear();
  estado_ = EstadoVenRecintos::Reposo;
  setCursor(Qt::CrossCursor);
  Captura(false);
  Invalida();
}

// ---------------------------------------------------------------- vertex drag

void TFormVenRecintos::TerminaArrastreVertice(int32_t x, int32_t y) {
  Plano *plano = ObtenPlanoActual();
  // The release position is final and replaces the one written by the last move. Pixels are then
  // recomputed from it, which the hit tests on the element need.
  if (vertice_) *vertice_ = PuntoPlano(x, y);
  if (recintoEdicion_) {
    ActualizaPixelesRecinto(plano, recintoEdicion_);
    if (recintoEdicion_->tipo != RECINTO_RECORRIDO) InvalidaRejillas();
    // Every vertex edit marks the plan modified, walls and routes included.
    (void)MarcaPlanoModificado();
  }
  // Only the drag ends here. The element stays in vertex editing, so further vertices can be moved
  // until a right click calls TerminaEdicionRecinto.
  estado_ = EstadoVenRecintos::EdicionVertices;
  Invalida();
}

// ---------------------------------------------------------------- zoom windows

void TFormVenRecintos::MueveZoom(int32_t x, int32_t y) {
  const int32_t yCorregida = CorrigeYZoom(x, y);
  // The old rectangle has to go while pixelZoom2_ still holds its corner. On the first move it is
  // already on the picture, since SueltaZoom draws it when the first corner is placed.
  if (zoomVisible_) DibujaRectanguloZoom();
  pixelZoom2_ = POINT{x, yCorregida};
  esquinaZoom2_ = PuntoPlano(x, yCorregida);
  DibujaRectanguloZoom();
  zoomVisible_ = true;
  if (yCorregida != y) {
    // The position is stored before the cursor is placed there, so that MueveRaton ignores the
    // event this causes instead of correcting it again.
    ultimoPuntero_ = POINT{x, yCorregida};
    QCursor::setPos(mapToGlobal(QPoint(x, yCorregida)));
  }
}

void TFormVenRecintos::SueltaZoom(int32_t x, int32_t y) {
  const uint8_t zoom = ObtenEstadoZoom();
  if (zoom == 1 || zoom == 3) {
    Captura(true);
    pixelZoom1_ = pixelZoom2_ = POINT{x, y};
    esquinaZoom1_ = esquinaZoom2_ = PuntoPlano(x, y);
    midiendo_ = true;
    // The first corner takes enlargement from 1 to 2 and reduction from 3 to 4; the next release
    // with a usable rectangle ends either at 0.
    PonEstadoZoom(zoom + 1);
    PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
    PintaSiPendiente();
    DibujaRectanguloZoom();
    zoomVisible_ = true;
    return;
  }
  // A release on the first corner's row or column encloses nothing, so the zoom keeps waiting.
  // With the two checks that follow, it also guarantees that dx and dy are not 0 in the divisions
  // below.
  if (x == pixelZoom1_.x || y == pixelZoom1_.y) return;
  const int32_t y2 = CorrigeYZoom(x, y);
  // A window without size, or a corner that the aspect puts on the first one's row, has no
  // rectangle to fit: the tool keeps waiting.
  if (ancho_ <= 0 || alto_ <= 0 || y2 == pixelZoom1_.y) return;
  Plano *plano = ObtenPlanoActual();
  const int32_t minX = std::min(pixelZoom1_.x, x), maxX = std::max(pixelZoom1_.x, x);
  const int32_t minY = std::min(pixelZoom1_.y, y2), maxY = std::max(pixelZoom1_.y, y2);
  if (zoom == 2) {
    // The window is given as left, top, right, bottom in metres. Screen y grows downwards, so the
    // smaller pixel row is the top of the plan's window.
    const double v[4] = {PasaXPantallaAPlano(plano, minX), PasaYPantallaAPlano(plano, minY),
                         PasaXPantallaAPlano(plano, maxX), PasaYPantallaAPlano(plano, maxY)};
    PonVentanaPlano(plano, v);
  } else {
    const double W = plano->vistaDerecha - plano->vistaIzquierda, H = plano->vistaArriba - plano->vistaAbajo;
    const double dx = maxX - minX, dy = maxY - minY;
    // Reduction makes the whole current view fit inside the drawn rectangle. With a view from 0 to
    // 20 m, a window 800 pixels wide and a rectangle from 200 to 600, the left edge becomes 0 - 20
    // * 200 / 400 = -10 and the right one 20 + 20 * 200 / 400 = 30. The old 20 m then fill half
    // the window.
    const double v[4] = {plano->vistaIzquierda - W * minX / dx, plano->vistaArriba + H * minY / dy,
                         plano->vistaDerecha + W * (ancho_ - maxX) / dx,
                         plano->vistaAbajo - H * (alto_ - maxY) / dy};
    PonVentanaPlano(plano, v);
  }
  zoomVisible_ = false;
  ActualizaVista();
  Captura(false);
  midiendo_ = false;
  PonEstadoZoom(0);
  BorraBarraEstadoEditor();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  // The view has already changed, so this reads the coordinates that the pointer's pixel has in
  // the new view.
  PonLecturaXY(PuntoPlano(x, y2));
  ActualizaPaleta();
  Invalida();
}

// ---------------------------------------------------------------- Qt events

void TFormVenRecintos::mousePressEvent(QMouseEvent *evento) {
  const QPoint p = evento->position().toPoint();
  const bool mayusculas = evento->modifiers() & Qt::ShiftModifier;
  // Qt's timestamp is wider and is cut to 32 bits in the same way at press and release, so their
  // unsigned difference stays right across a wrap: pressed at 0xFFFFFFF0 and released at
  // 0x00000010 gives 32 ms.
  const auto tiempo = static_cast<uint32_t>(evento->timestamp());
  ProtegeManejador(this, [&] {
    // With the tools idle and the search panel open, a press only folds the panel and is not
    // passed on. The left release that follows finds the idle state and does nothing.
    if (estado_ == EstadoVenRecintos::Reposo && ObtenEstadoZoom() == 0 && PanelBusquedaAbiertoEditor()) {
      PliegaPanelBusquedaEditor();
      return;
    }
    if (evento->button() == Qt::LeftButton)
      PulsaBotonIzquierdo(mayusculas, p.x(), p.y(), tiempo);
    else if (evento->button() == Qt::RightButton)
      PulsaBotonDerecho(mayusculas, p.x(), p.y());
  });
}

void TFormVenRecintos::mouseReleaseEvent(QMouseEvent *evento) {
  const QPoint p = evento->position().toPoint();
  const bool mayusculas = evento->modifiers() & Qt::ShiftModifier;
  const auto tiempo = static_cast<uint32_t>(evento->timestamp());
  ProtegeManejador(this, [&] {
    if (evento->button() == Qt::LeftButton)
      SueltaBotonIzquierdo(mayusculas, p.x(), p.y(), tiempo);
    else if (evento->button() == Qt::RightButton)
      SueltaBotonDerecho(mayusculas, p.x(), p.y());
  });
}

void TFormVenRecintos::mouseMoveEvent(QMouseEvent *evento) {
  const QPoint p = evento->position().toPoint();
  const bool mayusculas = evento->modifiers() & Qt::ShiftModifier;
  // For a move event button() names no button, so the held ones are read from buttons().
  const bool izquierdo = evento->buttons() & Qt::LeftButton;
  const bool control = evento->modifiers() & Qt::ControlModifier;
  ProtegeManejador(this, [&] { MueveRaton(mayusculas, p.x(), p.y(), izquierdo, control); });
}

void TFormVenRecintos::mouseDoubleClickEvent(QMouseEvent *evento) {
  // This arrives in place of the second press, and the base handler that would forward it as a
  // press is not called. The release after it still reaches SueltaBotonIzquierdo.
  if (evento->button() == Qt::LeftButton) FormDblClick();
}

void TFormVenRecintos::keyReleaseEvent(QKeyEvent *evento) {
  // A held key produces repeated release events; dropping those leaves one call for the real
  // release.
  if (evento->isAutoRepeat()) return;
  const bool mayusculas = evento->modifiers() & Qt::ShiftModifier;
  const int tecla = evento->key();
  ProtegeManejador(this, [&] { FormKeyUp(tecla, mayusculas); });
}
