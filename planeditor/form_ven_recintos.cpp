/*
 * Paints the plan window and words its status prompt, both chosen by the tool state in estado_. A
 * repaint goes from FormPaint to DibujaVentana, which draws the plan in layers, writes the prompt
 * from ObtenTextoEstado and finishes with the pointer feedback of DibujaRealimentacion. That
 * feedback is mostly XOR drawing, so repeating a call with the same stored points removes it. The
 * tool's points are kept in plan coordinates as well as in pixels, and for the shape-drawing
 * states the pixels are worked out again from the plan points before use.
 */
#include "planeditor/form_ven_recintos.h"

#include "calculation/dibujo_resultados.h"
#include "calculation/gestor_sennalizacion.h"
#include "core/escalera_dibujo.h"
#include "core/texto_nombrado.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/paleta_colores.h"
#include "core/plano.h"
#include "core/primitivas_rop.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/recinto_en_curso.h"
#include "core/recinto_formas.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "core/vista_plano.h"
#include "core/colores_editor.h"
#include "core/primitivas_plano.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/formato.h"

#include <QApplication>
#include <QCursor>

#include <cmath>
#include <vector>

namespace {
// The screen cursor back to the default: no application-wide cursor left in force.
void RestableceCursorRecintos() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}
} // namespace

// The palette is built on the first call and then shared by every caller, so it does not depend on
// the initialisation order of other static objects.
PaletaColores &ObtenPaletaColores() {
  static PaletaColores paleta;
  return paleta;
}

TFormVenRecintos::TFormVenRecintos(QWidget *propietario) : TFormVenEdicion(propietario) {
  LimpiaSeleccion();
  VaciaSeleccionPuntos();
  VaciaSeleccionEscaleras();
  setCursor(Qt::CrossCursor);
  RestableceCursorRecintos();
  CreaMenus();
}

TFormVenRecintos::~TFormVenRecintos() {
  // A non-null recintoEdicion_ marks an edit that is still open; ending it here lets its closing
  // work run while the window still exists.
  if (recintoEdicion_) TerminaEdicionRecinto();
}

void TFormVenRecintos::ReiniciaHerramienta() {
  estado_ = EstadoVenRecintos::Reposo;
  midiendo_ = false;
  VaciaSelecciones();
  OcultaPista();
  setCursor(Qt::CrossCursor);
  RestableceCursorRecintos();
}

void TFormVenRecintos::ActualizaVista() { TFormVenEdicion::ActualizaVista(); }

// Only stores the two values. Leaving out the second argument resets primerPunto_ to (0, 0), so a
// caller that changes state halfway through a tool must pass the point again to keep it. The kinds
// that the prompts name are set separately, through PonTipoElemento, PonTipoPunto, PonTipoSalida
// and PonCopia.
void TFormVenRecintos::PonEstado(EstadoVenRecintos estado, Punto primerPunto) {
  estado_ = estado;
  primerPunto_ = primerPunto;
}

std::string TFormVenRecintos::ObtenTextoEstado() const {
  // The zoom sub-state is tested first because a zoom runs on top of a tool whose state is kept.
  // Sub-states 1 and 3 share one prompt, 2 and 4 the other, and any other value falls through to
  // the tool's own prompt.
  switch (ObtenEstadoZoom()) {
  case 1:
  case 3: return TextoCadena(1010);
  case 2:
  case 4: return TextoCadena(1011);
  default: break;
  }
  // Picks one of three string numbers by element kind: 1 obstacle, 2 pedestal, anything else area.
  // With kind 2 in state RectanguloPrimerPunto the arguments 1000, 1003, 1006 give string 1006.
  auto porTipo = [](int16_t tipo, int area, int obstaculo, int peana) {
    return TextoCadena(tipo == 1 ? obstaculo : tipo == 2 ? peana : area);
  };
  switch (estado_) {
  case EstadoVenRecintos::Reposo:
  case EstadoVenRecintos::PulsadoEnReposo: {
    // Adds up all four selections, so two elements and one stair count as 3. A total of zero gives
    // an empty prompt instead of a message about nothing selected.
    const long n = static_cast<long>(CuentaSeleccion()) + CuentaPuntosSeleccionados() +
                   CuentaEscalerasSeleccionadas() + CuentaSalidasSeleccionadas();
    return n == 0 ? std::string() : FormateaC(TextoCadena(393), n);
  }
  case EstadoVenRecintos::RectanguloSeleccion: return std::string();
  case EstadoVenRecintos::RectanguloPrimerPunto: return porTipo(tipoElemento_, 1000, 1003, 1006);
  case EstadoVenRecintos::RectanguloOpuesto: return TextoCadena(202);
  case EstadoVenRecintos::CirculoCentro: return porTipo(tipoElemento_, 1001, 1004, 1007);
  case EstadoVenRecintos::CirculoExterior: return TextoCadena(203);
  case EstadoVenRecintos::PoligonoPrimerVertice:
  case EstadoVenRecintos::PoligonoSiguientes:
    // Routes (3) and walls (4) have strings of their own here because they are drawn as polylines;
    // the rectangle and circle prompts above do not tell them apart from areas.
    switch (tipoElemento_) {
    case 3: return TextoCadena(1009);
    case 4: return TextoCadena(42);
    default: return porTipo(tipoElemento_, 1002, 1005, 1008);
    }
  case EstadoVenRecintos::EscalaPrimerPunto: return TextoCadena(200);
  case EstadoVenRecintos::EscalaUltimoPunto: return TextoCadena(201);
  case EstadoVenRecintos::NuevoOrigen: return TextoCadena(44);
  case EstadoVenRecintos::MoverEspera: return TextoCadena(copia_ ? 329 : 328);
  case EstadoVenRecintos::MoverArrastre:
  case EstadoVenRecintos::EdicionVertices:
  case EstadoVenRecintos::ArrastreVertice:
  case EstadoVenRecintos::ArrastreVerticeEscalera: return std::string();
  case EstadoVenRecintos::ColocacionPunto:
    return TextoCadena(tipoPunto_ == 2 ? 398 : tipoPunto_ == 3 ? 395 : 394);
  case EstadoVenRecintos::OrientacionPuntoEspera: {
    // The pointer may be null when there is no single selected point; kind 0 then stands in and
    // the prompt is string 1308.
    const PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico();
    const int16_t tipo = p ? p->tipo : 0;
    return TextoCadena(tipo == 2 ? 1310 : tipo == 3 ? 1309 : 1308);
  }
  case EstadoVenRecintos::OrientacionPunto: {
    const PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico();
    // The factor is 180/π: orientations are held in radians and shown in degrees, so 1.5708
    // appears as 90.
    return FormateaC(TextoCadena(1311), p ? p->orientacion * 57.2957795131 : 0.0);
  }
  case EstadoVenRecintos::EscaleraPrimerVertice: return TextoNombrado("ESC_PRIMER_VERTICE", "Marque el 1º vértice del Contorno de la Escalera");
  case EstadoVenRecintos::EscaleraSiguientes:
    return TextoNombrado("ESC_SIGUIENTE_VERTICE", "Marque el siguiente vértice del Contorno de la Escalera");
  case EstadoVenRecintos::EscaleraAncho: return TextoNombrado("ESC_ANCHURA", "Marque la anchura de la Escalera");
  case EstadoVenRecintos::MoverEscaleras: return TextoNombrado("ESC_MOVIENDO", "Moviendo Escalera");
  case EstadoVenRecintos::DuplicarEscalera: return TextoNombrado("ESC_DUPLICANDO", "Duplicando Escalera");
  case EstadoVenRecintos::EdicionEscalera: return TextoNombrado("ESC_TITULO", "Editando Escalera");
  case EstadoVenRecintos::OrientacionEscaleraBase: return TextoNombrado("ESC_PUNTO_BASE", "Marque el punto base para orientar la Escalera");
  case EstadoVenRecintos::OrientacionEscaleraGiro:
    // The angle runs from the base point to the pointer point and is converted from radians to
    // degrees. The named text serves as the format string, so a translation must keep exactly one
    // floating-point conversion.
    return FormateaC(TextoNombrado("ESC_ANGULO_GIRO", "Marque el ángulo de giro de la Escalera : %.0lf º"),
                     AnguloDireccion(&primerPunto_, &segundoPunto_) * 57.2957795131);
  case EstadoVenRecintos::ColocacionSalida:
    return TextoCadena(tipoSalida_ == 1 ? 1452 : tipoSalida_ == 2 ? 1453 : 1451);
  case EstadoVenRecintos::MoverSalidas: {
    const Salida *s = ObtenPrimeraSalidaSeleccionada();
    const int16_t tipo = s ? s->tipo : 0;
    return TextoCadena(tipo == 1 ? 1458 : tipo == 2 ? 1459 : 1457);
  }
  }
  // The state switch has no default, which lets a compiler warn when a new state is added without
  // a prompt. This return covers a value outside the enumerators.
  return std::string();
}

void TFormVenRecintos::FormPaint() {
  ContextoDispositivo &dc = ObtenContexto();
  // The base class paints first, so that this window's drawing lies on top of it.
  TFormVenEdicion::FormPaint();
  ObtenPaletaColores().Selecciona(dc);
  DibujaVentana(dc, RECT{0, 0, width(), height()});
  ObtenPaletaColores().Restaura(dc);
  if (PanelBusquedaAbiertoEditor())
    EnfocaListaPlanosEditor();
  else
    setFocus();
}

void TFormVenRecintos::DibujaReticula(ContextoDispositivo &dc, const RECT &cliente) {
  DibujaLineasReticula(dc, cliente, ObtenAncho(), ObtenAlto());
}

// Uses the pixels exactly as stored and does not recompute them. To erase a figure, call it again
// before primerPixel_, segundoPixel_ or the dragged vertex changes; otherwise the second XOR pass
// misses the first and leaves both on screen.
void TFormVenRecintos::DibujaRealimentacionEstado(ContextoDispositivo &dc) {
  switch (estado_) {
  case EstadoVenRecintos::RectanguloSeleccion:
  case EstadoVenRecintos::RectanguloOpuesto:
    DibujaRectanguloROP(dc, primerPixel_.x, primerPixel_.y, segundoPixel_.x, segundoPixel_.y, ColorGris,
                        R2_XORPEN);
    break;
  case EstadoVenRecintos::CirculoExterior:
    DibujaCirculoROP(dc, primerPixel_.x, primerPixel_.y, segundoPixel_.x, segundoPixel_.y, ColorGris,
                     R2_XORPEN);
    break;
  case EstadoVenRecintos::PoligonoSiguientes:
    DibujaLineaROP(dc, primerPixel_.x, primerPixel_.y, segundoPixel_.x, segundoPixel_.y, ColorGris,
                   R2_XORPEN);
    break;
  case EstadoVenRecintos::EscalaUltimoPunto:
    DibujaSegmentoConAspas(dc, primerPixel_, segundoPixel_, ColorSeleccion, R2_XORPEN);
    break;
  case EstadoVenRecintos::MoverArrastre:
  case EstadoVenRecintos::MoverSalidas: {
    const std::vector<POINT> &contorno = ContornoArrastre();
    if (contorno.empty()) break;
    const int32_t dx = segundoPixel_.x - primerPixel_.x, dy = segundoPixel_.y - primerPixel_.y;
    // The shift is applied to a copy because the buffer must keep the outline as it was at the
    // start of the drag; shifting it in place would add up the offsets of successive calls. With
    // first pixel (100, 80) and pointer (130, 70) the offset is (30, -10), and a corner at (50,
    // 50) is drawn at (80, 40).
    std::vector<POINT> movido(contorno);
    for (POINT &q : movido) {
      q.x += dx;
      q.y += dy;
    }
    DibujaPolilineaROP(dc, static_cast<int>(movido.size()), movido.data(), ColorSeleccion, R2_XORPEN);
    break;
  }
  case EstadoVenRecintos::ArrastreVertice: DibujaArrastreVerticeRecinto(dc, vertice_); break;
  case EstadoVenRecintos::OrientacionPunto: DibujaPuntoOrientando(dc, ObtenPuntoSeleccionadoUnico()); break;
  // These states have no figure here, though some get theirs in DibujaRealimentacion, such as the
  // stair contour and the stair turn. They are listed instead of using a default so that a new
  // state has to be placed deliberately.
  case EstadoVenRecintos::Reposo:
  case EstadoVenRecintos::PulsadoEnReposo:
  case EstadoVenRecintos::RectanguloPrimerPunto:
  case EstadoVenRecintos::CirculoCentro:
  case EstadoVenRecintos::PoligonoPrimerVertice:
  case EstadoVenRecintos::EscalaPrimerPunto:
  case EstadoVenRecintos::NuevoOrigen:
  case EstadoVenRecintos::MoverEspera:
  case EstadoVenRecintos::EdicionVertices:
  case EstadoVenRecintos::ColocacionPunto:
  case EstadoVenRecintos::OrientacionPuntoEspera:
  case EstadoVenRecintos::EscaleraPrimerVertice:
  case EstadoVenRecintos::EscaleraSiguientes:
  case EstadoVenRecintos::EscaleraAncho:
  case EstadoVenRecintos::MoverEscaleras:
  case EstadoVenRecintos::DuplicarEscalera:
  case EstadoVenRecintos::EdicionEscalera:
  case EstadoVenRecintos::ArrastreVerticeEscalera:
  case EstadoVenRecintos::OrientacionEscaleraBase:
  case EstadoVenRecintos::OrientacionEscaleraGiro:
  case EstadoVenRecintos::ColocacionSalida: break;
  }
}

void TFormVenRecintos::DibujaRealimentacion(ContextoDispositivo &dc) {
  const Plano *plano = ObtenPlanoActual();
  switch (estado_) {
  case EstadoVenRecintos::RectanguloSeleccion:
  case EstadoVenRecintos::RectanguloOpuesto:
  case EstadoVenRecintos::CirculoExterior:
  case EstadoVenRecintos::PoligonoSiguientes:
  case EstadoVenRecintos::EscalaUltimoPunto:
    // The view may have changed since the tool took its points.
    primerPixel_ =
        POINT{PasaXPlanoAPantalla(plano, primerPunto_.x), PasaYPlanoAPantalla(plano, primerPunto_.y)};
    segundoPixel_ =
        POINT{PasaXPlanoAPantalla(plano, segundoPunto_.x), PasaYPlanoAPantalla(plano, segundoPunto_.y)};
    break;
  // Other states keep their stored pixels. In the drag states the outline buffer is in pixels too,
  // so only the difference between the two stored pixels matters.
  default: break;
  }
  // The stair being drawn: side 1 so far, then the band to the pointer or the width line.
  if (const Escalera *e = ObtenEscaleraActual(); e && (estado_ == EstadoVenRecintos::EscaleraSiguientes ||
                                                       estado_ == EstadoVenRecintos::EscaleraAncho)) {
    (void)DibujaContornoEscalera(dc, e, nullptr, ColorGris, R2_XORPEN); // it has a vertex in these states
    // The last vertex placed on side 1, where the band to the pointer starts. The result is
    // optional; when it is empty no band is drawn.
    const std::optional<Punto> ultimo = PuntoLadoEscalera(e, 1, NumVerticesEscalera(e) - 1);
    if (estado_ == EstadoVenRecintos::EscaleraSiguientes && ultimo)
      DibujaLineaROP(dc, PasaXPlanoAPantalla(plano, ultimo->x), PasaYPlanoAPantalla(plano, ultimo->y),
                     segundoPixel_.x, segundoPixel_.y, ColorGris, R2_XORPEN);
    else if (estado_ == EstadoVenRecintos::EscaleraAncho)
      (void)DibujaAnchoEscaleraEnCreacion(dc, segundoPixel_.x, segundoPixel_.y, ColorEscaleraResaltada,
                                          R2_XORPEN); // the width is shown by the click
  }
  if (estado_ == EstadoVenRecintos::OrientacionEscaleraGiro) DibujaGiroEscalera(dc);
  if (estado_ == EstadoVenRecintos::ArrastreVerticeEscalera) DibujaEdicionVertice(dc, true);
  if (estado_ == EstadoVenRecintos::PoligonoSiguientes) {
    if (Recinto *r = ObtenRecintoEnCurso()) {
      // The element's stored pixels are brought up to the current view before it is drawn, for the
      // same reason as the tool points above.
      ActualizaPixelesRecinto(plano, r);
      DibujaRecinto(dc, r, ColorGrisClaro, false, R2_XORPEN, 1);
    }
  }
  // Drawn in copy mode, so a second call repaints it instead of removing it. It has to come before
  // DibujaRealimentacionEstado, whose XOR lines for a dragged vertex would otherwise be painted
  // over.
  if (estado_ == EstadoVenRecintos::EdicionVertices || estado_ == EstadoVenRecintos::ArrastreVertice)
    DibujaRecintoEdicion(dc, recintoEdicion_);
  DibujaRealimentacionEstado(dc);
  // Tested apart from estado_, since a zoom window can be open over any tool state that was active
  // when it started.
  if (zoomVisible_)
    DibujaRectanguloROP(dc, pixelZoom1_.x, pixelZoom1_.y, pixelZoom2_.x, pixelZoom2_.y, ColorGris, R2_XORPEN);
}

void TFormVenRecintos::DibujaRecintoEdicion(ContextoDispositivo &dc, const Recinto *recinto) {
  if (!recinto || !recinto->puntos) return;
  DibujaRecinto(dc, recinto, ColorSeleccion, false, R2_COPYPEN, 1);
  for (Punto *p : Elementos<Punto>(recinto->puntos)) DibujaVerticeRecinto(dc, p);
}

void TFormVenRecintos::DibujaVerticeRecinto(ContextoDispositivo &dc, const Punto *vertice) {
  if (!vertice) return;
  const int32_t x = PasaXAPantalla(vertice->x), y = PasaYAPantalla(vertice->y);
  // The selected vertex is recognised by address, not by coordinates, so two vertices at the same
  // place are not both filled. For a vertex at pixel 100 the filled square is given 98 to 103 and
  // the outline 98 to 102.
  if (vertice == vertice_)
    DibujaRectanguloRellenoROP(dc, x - 2, y - 2, x + 3, y + 3, ColorBlanco, R2_COPYPEN);
  else
    DibujaRectanguloROP(dc, x - 2, y - 2, x + 2, y + 2, ColorBlanco, R2_COPYPEN);
}

// The lines start from the vertex's present coordinates, so it must be erased before the vertex is
// moved and drawn again afterwards. A null neighbour just leaves out its line.
void TFormVenRecintos::DibujaArrastreVerticeRecinto(ContextoDispositivo &dc, const Punto *vertice) {
  if (!vertice) return;
  const int32_t x = PasaXAPantalla(vertice->x), y = PasaYAPantalla(vertice->y);
  if (verticeAnterior_)
    DibujaLineaROP(dc, x, y, PasaXAPantalla(verticeAnterior_->x), PasaYAPantalla(verticeAnterior_->y),
                   ColorSeleccion, R2_XORPEN);
  if (verticeSiguiente_)
    DibujaLineaROP(dc, x, y, PasaXAPantalla(verticeSiguiente_->x), PasaYAPantalla(verticeSiguiente_->y),
                   ColorSeleccion, R2_XORPEN);
  DibujaRectanguloROP(dc, x - 2, y - 2, x + 2, y + 2, ColorSeleccion, R2_XORPEN);
}

void TFormVenRecintos::DibujaVentana(ContextoDispositivo &dc, const RECT &cliente) {
  Plano *plano = ObtenPlanoActual();
  // Only this first call's return value is kept: it is the pen the context had on entry. The later
  // pen changes drop theirs, and the last selection puts this one back.
  const Pluma anterior = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorGris));

  if (ObtenNumRecintosPlano() > 0) {
    // The order settles what stays visible where kinds overlap: areas lie underneath, then
    // pedestals, obstacles, walls and routes, with the DXF template last and only when it is
    // switched on.
    DibujaRecintosTipo(dc, RECINTO_AREA, ColorNegro, true, false);
    DibujaRecintosTipo(dc, RECINTO_PEANA, ColorPedestal, true, false);
    DibujaRecintosTipo(dc, RECINTO_OBSTACULO, ColorObstaculo, true, false);
    DibujaRecintosTipo(dc, RECINTO_PARED, ColorObstaculo, false, false);
    DibujaRecintosTipo(dc, RECINTO_RECORRIDO, ColorRecorrido, false, false);
    if (ObtenVerPlantillaDXFEditor()) DibujaRecintosTipo(dc, RECINTO_DIBUJO_DXF, ColorGris, false, false);
  }

  Lista *seleccionPuntos = ObtenSeleccionPuntos();
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(plano->puntosSeguridad)) {
    if (ListaContienePunto(p, seleccionPuntos)) {
      // The point being turned is the feedback's (DibujaRealimentacionEstado), in XOR.
      if (estado_ == EstadoVenRecintos::OrientacionPunto && p == ObtenPuntoSeleccionadoUnico()) continue;
      // In this state the selected point takes the orientation colour to show that a turn is
      // armed. Once the turn begins, the test above skips the point and the feedback draws it.
      const bool orientando = estado_ == EstadoVenRecintos::OrientacionPuntoEspera;
      DibujaPuntoSeguridadValor(dc, p, orientando ? ColorOrientacion : ColorSeleccion, ColorRojo, 0x02FFFF80,
                                ColorNegro, R2_COPYPEN);
    } else {
      DibujaPuntoSeguridad(dc, p, ColorRojo, R2_COPYPEN);
    }
  }

  if (ObtenGestorSennalizacion().HaySennalizacion()) DibujaSalidas(dc, false);

  // A stair being moved or duplicated is drawn as its outline from the drag buffer.
  const bool arrastraEscalera =
      estado_ == EstadoVenRecintos::MoverEscaleras || estado_ == EstadoVenRecintos::DuplicarEscalera;
  DibujaEscalerasPlano(dc, arrastraEscalera ? &ContornoArrastre() : nullptr);

  if (ObtenVerReticulaEditor()) {
    dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorGris));
    DibujaReticula(dc, cliente);
  }

  // DibujaOrigen receives no colour, so the pen has to be selected before the call.
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorBlanco));
  DibujoResultados::DibujaOrigen(dc);

  // Selected elements were already drawn with their kind; they are drawn again here so that the
  // highlight lies above the points, exits, stairs and grid.
  Lista *seleccion = ObtenSeleccion();
  for (const Recinto *r : Elementos<const Recinto>(seleccion))
    DibujaRecinto(dc, r, ColorSeleccion, false, R2_COPYPEN, 1);

  // The bar is cleared before the prompt is written; in the opposite order the prompt would be
  // wiped.
  BorraBarraEstadoEditor();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);

  // The feedback comes last among the drawing steps because XOR depends on the pixels beneath it.
  // Anything painted over it later would stop the tools from erasing it by drawing it again.
  DibujaRealimentacion(dc);

  dc.SeleccionaPluma(anterior);

  PonNombrePlanoActualEditor();
}
