/*
 * Paints the lighting results of the current plan and reads them back under the mouse. FormPaint
 * leads to DibujaVentana, which draws the signage tab or one of four modes; each fits the plan's
 * view to its panel and leaves most of the drawing to DibujoResultados. Mouse handlers turn pixels
 * into metres through that same view and test the panels stored by the last paint, so they depend
 * on a paint having run. The section point and the readout are file-wide and outlive a window.
 * Dragging moves the cross in sections mode, and a press picks the route in routes mode.
 */
#include "planeditor/form_ven_resultados.h"

#include "calculation/dibujo_resultados.h"
#include "calculation/estadisticas_recorridos.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_iluminacion.h"
#include "core/operaciones_plano.h"
#include "core/paleta_colores.h"
#include "core/plano.h"
#include "core/primitivas_rop.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "core/vista_plano.h"
#include "core/colores_editor.h"
#include "planeditor/form_ven_recintos.h"
#include "core/primitivas_plano.h"
#include "planeditor/servicios_editor_plano.h"
#include "calculation/tabla_isolux.h"
#include "platform/formato.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Class-wide state: shared by every paint and readout for the whole run.
Punto gPuntoCorte{0.0, 0.0};
// Milliseconds of the event clock at the last readout, compared in FormMouseMove with the event's
// own time.
uint32_t gUltimaLecturaResultados = 0;
std::string gTextoX, gTextoY, gTextoValor;

constexpr COLORREF kColorPuntoCumple = 0x02FFFF80;

// Modes 1 to 3 are translated one by one; any other value, 0 included, gives the shaded view.
ModoResultados ModoPaleta() {
  switch (ObtenModoResultadosEditor()) {
  case 1: return ModoResultados::Isolux;
  case 2: return ModoResultados::Cortes;
  case 3: return ModoResultados::Recorridos;
  default: return ModoResultados::Tramas;
  }
}

// The border itself counts as outside: with left = 20 and right = 300, x runs from 21 to 299. A
// cross centred on the panel's edge is therefore not drawn.
bool EstrictamenteDentro(const RECT &r, POINT p) {
  return p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom;
}

// Point objects as every results mode shows them: red symbol, value against its requirement on
// black.
void DibujaPuntosResultados(ContextoDispositivo &dc) {
  const Plano *plano = ObtenPlanoActual();
  // Copy mode, not the XOR used while a point is being turned: these symbols are painted over and
  // not erased by a second drawing.
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(plano->puntosSeguridad))
    DibujaPuntoSeguridadValor(dc, p, ColorRojo, ColorRojo, kColorPuntoCumple, ColorNegro, R2_COPYPEN);
}

// Clips to the areas and pedestals, or removes the clip when they make no region.
void RecortaAreas(ContextoDispositivo &dc) {
  // Whoever calls this removes the clip again by selecting a null one after drawing; otherwise the
  // obstacles and luminaires drawn next would be cut at the areas' edges.
  if (!CreaRegionRecintos()) {
    dc.SeleccionaRecorte(nullptr);
    return;
  }
  RecortaRecintos(dc);
}

} // namespace

// Gives the index of the first level that is not below the value. A level of 0 or less ends the
// table, so a value above every level gets the index of that end mark, and a null table gives 0.
// With levels 1, 5, 10 and the end mark, 7 gives 2, exactly 5 gives 1 and 30 gives 3.
int32_t IndiceNivelIsoluxDefecto(double valor) {
  TablaIsolux tabla = ObtenTablaIsoluxDefecto();
  int32_t i = 0;
  while (tabla && tabla[i] > 0 && tabla[i] < valor) ++i;
  return i;
}

// Writes the view into the plan itself, not into the window, so whatever else converts through the
// plan sees the change.
void TFormVenResultados::MuestraPlanoEntero() {
  double v[4];
  ObtenVentanaConMargen(v);
  PonVentanaPlano(ObtenPlanoActual(), v);
}

TFormVenResultados::TFormVenResultados(QWidget *propietario) : TFormVenEdicion(propietario) {
  MuestraPlanoEntero();
  // The stored route number can be stale, since it outlives the window: 5 with three routes left
  // becomes 3. Without routes it is 0, a case kept apart because clamp needs its upper limit to be
  // no lower than 1.
  const int32_t n = CuentaRecorridos();
  PonRecorridoActual(n == 0 ? 0 : std::clamp(ObtenRecorridoActual(), 1, n));
  setCursor(Qt::CrossCursor);
  if (HayBarraEstadoEditor()) BorraBarraEstadoEditor();
}

TFormVenResultados::~TFormVenResultados() {
  // Takes the last readout off the bar, which would otherwise keep showing values of a closed
  // window.
  if (HayBarraEstadoEditor()) BorraBarraEstadoEditor();
}

// The leading :: selects the free function; without it the method would call itself.
int32_t TFormVenResultados::ObtenRecorridoActual() { return ::ObtenRecorridoActual(); }
void TFormVenResultados::PonRecorridoActual(int32_t recorrido) { ::PonRecorridoActual(recorrido); }
Punto TFormVenResultados::ObtenPuntoCorte() { return gPuntoCorte; }
void TFormVenResultados::PonPuntoCorte(Punto punto) { gPuntoCorte = punto; }
// With the time at 0, the next move is read at once as soon as the event clock is past 100 ms. The
// section point is not part of the readout and stays.
void TFormVenResultados::ReiniciaLectura() {
  gUltimaLecturaResultados = 0;
  gTextoX.clear();
  gTextoY.clear();
  gTextoValor.clear();
}

// Height 1 selects the first grid and any other value the second. The grid returned may hold no
// valid calculation, which is what EsRejillaValida tells. Routes mode does not come through here
// for its panels and readout: it takes grid 1 directly.
RejillaCalculo *TFormVenResultados::ObtenRejillaMostrada() {
  return ObtenRejillaCalculo(ObtenAlturaResultadosEditor() == 1 ? 1 : 2);
}

// The whole plan is set as the view before the base class does its own update.
void TFormVenResultados::ActualizaVista() {
  MuestraPlanoEntero();
  TFormVenEdicion::ActualizaVista();
}

void TFormVenResultados::FormPaint() {
  TFormVenEdicion::FormPaint();
  DibujaVentana(ObtenContexto(), RECT{0, 0, width(), height()});
}

// Must run before anything is drawn in the panel or converted to pixels, as both go through the
// plan's view. The fit comes first, then the window's copy of the plan's Y direction, which the
// numbered points of the signage tab receive.
void TFormVenResultados::AjustaVistaPanel(const RECT &panel) {
  Plano *plano = ObtenPlanoActual();
  AjustaVistaPlano(plano, panel.left, panel.top, panel.right, panel.bottom);
  direccionY_ = plano->direccionY;
  ActualizaPixelesPlano(plano);
}

// ---------------------------------------------------------------- rendering

uint8_t TFormVenResultados::NivelGris(double emin, double emax, double e) {
  return DibujoResultados::NivelGris(emin, emax, e);
}

COLORREF TFormVenResultados::ColorGrisCelda(uint8_t g) { return DibujoResultados::ColorGrisCelda(g); }

void TFormVenResultados::RellenaCelda(ContextoDispositivo &dc, uint8_t gris, int32_t x0, int32_t y0,
                                      int32_t x1, int32_t y1) {
  DibujoResultados::RellenaCelda(dc, gris, x0, y0, x1, y1);
}

void TFormVenResultados::DibujaTramas(ContextoDispositivo &dc, const RejillaCalculo *g) {
  DibujoResultados::DibujaTramas(dc, g);
}

// The last row comes before the first in the parameters, the reverse of DibujaResultados. Both are
// int32_t, so swapped arguments would compile without a word.
void TFormVenResultados::DibujaTramasFilas(ContextoDispositivo &dc, int32_t hasta, int32_t desde,
                                           const RejillaCalculo *g) {
  DibujoResultados::DibujaTramasFilas(dc, hasta, desde, g);
}

void TFormVenResultados::DibujaIsolux(ContextoDispositivo &dc, COLORREF color, RejillaCalculo *g,
                                      bool informe, COLORREF fondo) {
  // The drawing code asks this window for each level's colour through the callback.
  DibujoResultados::DibujaIsolux(dc, color, g, informe, fondo,
                                 [this](double nivel) { return ColorNivelIsolux(nivel); });
}

void TFormVenResultados::DibujaCurvasNivel(ContextoDispositivo &dc, COLORREF color, RejillaCalculo *g,
                                           bool informe, COLORREF fondo, double nivel) {
  DibujoResultados::DibujaCurvasNivel(dc, color, g, informe, fondo, nivel);
}

// Besides returning the count it stores it in numRecorridos_, which the route graph and the choice
// of route by mouse consult later.
int32_t TFormVenResultados::CuentaRecorridos() {
  numRecorridos_ = CuentaRecintosTipo(ObtenPlanoActual()->recintos, RECINTO_RECORRIDO);
  return numRecorridos_;
}

void TFormVenResultados::DibujaRecorridos(ContextoDispositivo &dc) {
  // Refreshes the stored count as it draws, so the count matches the plan of this paint.
  numRecorridos_ = DibujoResultados::DibujaRecorridos(dc);
}

void TFormVenResultados::DibujaRecintosFondo(ContextoDispositivo &dc) {
  DibujoResultados::DibujaRecintosFondo(dc);
}

void TFormVenResultados::DibujaObstaculos(ContextoDispositivo &dc) { DibujoResultados::DibujaObstaculos(dc); }

void TFormVenResultados::DibujaPuntosLuminarias(ContextoDispositivo &dc) {
  DibujoResultados::DibujaPuntosLuminarias(dc);
}

void TFormVenResultados::DibujaOrigen(ContextoDispositivo &dc) { DibujoResultados::DibujaOrigen(dc); }

void TFormVenResultados::DibujaReticula(ContextoDispositivo &dc, const RECT &r) {
  DibujaLineasReticula(dc, r, r.right - r.left, r.bottom - r.top);
}

// The section point comes from the file-wide variable. A full paint asks for the axes too, while a
// drag passes false for them.
void TFormVenResultados::DibujaCorteX(ContextoDispositivo &dc, bool ejes, const RejillaCalculo *rejilla,
                                      const RECT &panel) {
  DibujoResultados::DibujaCorteX(dc, ejes, rejilla, panel, gPuntoCorte);
}

void TFormVenResultados::DibujaCorteY(ContextoDispositivo &dc, bool ejes, const RejillaCalculo *rejilla,
                                      const RECT &panel) {
  DibujoResultados::DibujaCorteY(dc, ejes, rejilla, panel, gPuntoCorte);
}

// The report drawings take a view built from the caller's rectangle instead of fitting the plan to
// a panel of this window.
void TFormVenResultados::DibujaSombreadoInforme(ContextoDispositivo &dc, RejillaCalculo *rejilla,
                                                const RECT *rectangulo) {
  DibujoResultados::DibujaSombreadoInforme(dc, rejilla, DibujoResultados::VistaInforme(rectangulo));
}

void TFormVenResultados::DibujaIsoluxInforme(ContextoDispositivo &dc, RejillaCalculo *rejilla,
                                             const RECT *rectangulo) {
  DibujoResultados::DibujaIsoluxInforme(dc, rejilla, DibujoResultados::VistaInforme(rectangulo),
                                        [this](double nivel) { return ColorNivelIsolux(nivel); });
}

void TFormVenResultados::DibujaRecorridoInforme(ContextoDispositivo &dc, const RECT *rectangulo,
                                                int32_t recorrido) {
  DibujoResultados::DibujaRecorridoInforme(dc, DibujoResultados::VistaInforme(rectangulo), recorrido);
}

void TFormVenResultados::DibujaRecorridosInforme(ContextoDispositivo &dc, const RECT *rectangulo) {
  DibujoResultados::DibujaRecorridosInforme(dc, DibujoResultados::VistaInforme(rectangulo));
}

// Takes the bare rectangle, without a report view, because it is a graph and not a plan.
void TFormVenResultados::DibujaGraficoRecorridoInforme(ContextoDispositivo &dc, const RECT &rectangulo,
                                                       RejillaCalculo *rejilla, int32_t recorrido) {
  DibujoResultados::DibujaGraficoRecorridoInforme(dc, rectangulo, rejilla, recorrido);
}

void TFormVenResultados::DibujaPuntosInforme(ContextoDispositivo &dc, const RECT *rectangulo) {
  DibujoResultados::DibujaPuntosInforme(dc, DibujoResultados::VistaInforme(rectangulo));
}

// ---------------------------------------------------------------- painting

void TFormVenResultados::DibujaVentana(ContextoDispositivo &dc, const RECT &cliente) {
  // The palette stays selected until the restore at the end, so a new branch here must not return
  // early. The signage tab goes before the mode, which is not even read while that tab is shown.
  ObtenPaletaColores().Selecciona(dc);
  if (EsPestanaSennalizacionEditor()) {
    DibujaSennalizacion(dc, cliente);
  } else {
    const ModoResultados modo = ModoPaleta();
    switch (modo) {
    case ModoResultados::Tramas:
    case ModoResultados::Isolux: DibujaTramasIsolux(dc, cliente, modo); break;
    case ModoResultados::Cortes: DibujaCortes(dc, cliente); break;
    case ModoResultados::Recorridos: DibujaModoRecorridos(dc, cliente); break;
    }
  }
  PonNombrePlanoActualEditor();
  ObtenPaletaColores().Restaura(dc);
}

void TFormVenResultados::DibujaFondoPanel(ContextoDispositivo &dc, const RECT &cliente) {
  // The view is fitted first, since the grid and the origin are placed through it. The pen found
  // on entry is put back before the areas are drawn.
  AjustaVistaPanel(cliente);
  const Pluma anterior = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorGris));
  DibujaReticula(dc, cliente);
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorBlanco));
  DibujaOrigen(dc);
  dc.SeleccionaPluma(anterior);
  DibujaRecintosFondo(dc);
}

void TFormVenResultados::DibujaSennalizacion(ContextoDispositivo &dc, const RECT &cliente) {
  // A plan without areas shows no background either.
  if (ObtenNumRecintosPlano() <= 0) return;
  Plano *plano = ObtenPlanoActual();
  DibujaFondoPanel(dc, cliente);
  DibujaObstaculos(dc);
  // The order matters: the blocks at the end read entry 0 as EVAC and entry 1 as FIRE by position.
  // A new category belongs at the end of the array.
  const std::pair<const char *, bool> categorias[] = {{"EVAC", ObtenVerZonasEvacEditor()},
                                                      {"FIRE", ObtenVerZonasFireEditor()},
                                                      {"INFOR", ObtenVerZonasInforEditor()}};
  for (const auto &[categoria, ver] : categorias) {
    if (!ver) continue;
    for (ProductoColocado *producto : Elementos<ProductoColocado>(plano->productos))
      ObtenGestorSennalizacion().DibujaZonasVisibilidadCategoria(dc, plano, producto, categoria, 0,
                                                                 R2_COPYPEN);
  }
  // The signs' pictograms over every zone, category by category.
  for (const auto &[categoria, ver] : categorias)
    if (ver) DibujaPictogramasCapa(dc, categoria, 0);
  // Routes and exits go with the evacuation zones, and the numbered points below with the fire
  // ones. They come last, so that no zone covers them. INFOR adds nothing beyond its zones and
  // pictograms.
  if (categorias[0].second) {
    DibujaRecintosTipo(dc, RECINTO_RECORRIDO, ColorRecorrido, false, false);
    DibujaSalidas(dc, true);
  }
  if (categorias[1].second)
    DibujaPuntosNumerados(dc, ColorRojo, true, true, kColorPuntoCumple, ColorRojo, direccionY_);
}

void TFormVenResultados::DibujaTramasIsolux(ContextoDispositivo &dc, const RECT &cliente,
                                            ModoResultados modo) {
  if (ObtenNumRecintosPlano() <= 0) return;
  DibujaFondoPanel(dc, cliente);
  RejillaCalculo *rejilla = ObtenRejillaMostrada();
  // Without a valid grid the plan is still shown: background, obstacles and, if asked for, the
  // points. The luminaires are left out together with the results.
  if (EsRejillaValida(rejilla)) {
    if (modo == ModoResultados::Isolux) {
      DibujaIsolux(dc, ColorBlanco, rejilla, false, ColorNegro);
    } else {
      // The shading is clipped to the areas, as its cells need not end at their edges. The clip
      // goes away before the luminaires, which can then be drawn whole.
      RecortaAreas(dc);
      DibujaTramas(dc, rejilla);
      dc.SeleccionaRecorte(nullptr);
    }
    DibujaPuntosLuminarias(dc);
  }
  DibujaObstaculos(dc);
  if (ObtenVerPuntosSeguridadEditor()) DibujaPuntosResultados(dc);
}

bool TFormVenResultados::DentroPanelPlano(POINT p) const { return EstrictamenteDentro(panelPlano_, p); }

// Drawn in XOR, so a second call with the same centre erases the cross and brings back what was
// under it. Each line spans the whole plan panel.
void TFormVenResultados::DibujaCruz(ContextoDispositivo &dc, POINT c) {
  DibujaLineaPantalla(dc, ColorBlanco, POINT{panelPlano_.left, c.y}, POINT{panelPlano_.right, c.y},
                      R2_XORPEN);
  DibujaLineaPantalla(dc, ColorBlanco, POINT{c.x, panelPlano_.top}, POINT{c.x, panelPlano_.bottom},
                      R2_XORPEN);
}

void TFormVenResultados::DibujaCortes(ContextoDispositivo &dc, const RECT &cliente) {
  // The saved state covers the font, colours and alignment changed below; the restore with -1 goes
  // back to this most recent save.
  dc.GuardaEstado();
  dc.SeleccionaFuente(Fuente{.alto = 14, .cara = "Verdana"});
  dc.PonColorTexto(ColorNegro);
  dc.PonModoFondo(TRANSPARENT);
  dc.PonAlineacionTexto(TA_BOTTOM | TA_CENTER);
  // Three equal bands, each with 20 pixels of margin. A client area 640 high gives tercio = 213
  // and panels from 20 to 193, 233 to 406 and 446 to 619; the pixel lost in the division stays at
  // the bottom.
  const int32_t tercio = (cliente.bottom - cliente.top) / 3;
  auto banda = [&](int32_t i) {
    return RECT{cliente.left + 20, cliente.top + i * tercio + 20, cliente.right - 20,
                cliente.top + (i + 1) * tercio - 20};
  };
  panelPlano_ = banda(0);
  panelGrafico1_ = banda(1);
  panelGrafico2_ = banda(2);
  // The plan's view fits the top band alone; the other two hold graphs with scales of their own.
  AjustaVistaPanel(panelPlano_);
  for (const RECT &r : {panelGrafico1_, panelGrafico2_})
    DibujaRectanguloRelleno3D(dc, r.left, r.top, r.right, r.bottom, ColorGrisClaro, true);
  RejillaCalculo *rejilla = ObtenRejillaMostrada();
  RecortaAreas(dc);
  DibujaRecintosFondo(dc);
  if (EsRejillaValida(rejilla)) DibujaTramas(dc, rejilla);
  dc.SeleccionaRecorte(nullptr);
  DibujaObstaculos(dc);
  DibujaEjes(dc, false);
  // The point is kept in metres, so the cross stays on the same spot of the plan when the window
  // changes size. The conversion is valid only after the view has been fitted. If the point falls
  // outside the panel, the graph frames stay empty.
  const POINT c{PasaXAPantalla(gPuntoCorte.x), PasaYAPantalla(gPuntoCorte.y)};
  if (DentroPanelPlano(c)) {
    DibujaCruz(dc, c);
    DibujaCorteX(dc, true, rejilla, panelGrafico1_);
    DibujaCorteY(dc, true, rejilla, panelGrafico2_);
    Fuente negrita = dc.ObtenFuente();
    negrita.peso = 700;
    dc.SeleccionaFuente(negrita);
    // Aligned by its bottom to the panel's top edge, each title sits in the margin above its
    // graph.
    dc.PonAlineacionTexto(TA_BOTTOM | TA_LEFT);
    dc.DibujaTexto(panelGrafico1_.left, panelGrafico1_.top, TextoCadena(59));
    dc.DibujaTexto(panelGrafico2_.left, panelGrafico2_.top, TextoCadena(60));
  }
  dc.RestauraEstado(-1);
}

void TFormVenResultados::DibujaModoRecorridos(ContextoDispositivo &dc, const RECT &cliente) {
  dc.GuardaEstado();
  dc.PonColorFondo(ColorNegro);
  dc.PonAlineacionTexto(TA_BOTTOM | TA_CENTER);
  // Plan above, graph below: a client area 600 high gives panels from 20 to 280 and from 320 to
  // 580.
  const int32_t mitad = (cliente.bottom - cliente.top) / 2;
  panelPlano_ = RECT{cliente.left + 20, cliente.top + 20, cliente.right - 20, cliente.top + mitad - 20};
  panelGrafico1_ = RECT{cliente.left + 20, cliente.top + mitad + 20, cliente.right - 20, cliente.bottom - 20};
  AjustaVistaPanel(panelPlano_);
  DibujaEjes(dc, false);
  // Grid 1 whatever height is chosen in the editor; the graph and the readout of this mode make
  // the same choice, so the three agree.
  RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  RecortaAreas(dc);
  DibujaRecintosFondo(dc);
  if (EsRejillaValida(rejilla)) DibujaTramas(dc, rejilla);
  dc.SeleccionaRecorte(nullptr);
  DibujaObstaculos(dc);
  // Before the graph, which relies on the route count that this call stores.
  DibujaRecorridos(dc);
  DibujaGraficoRecorrido(dc);
  dc.RestauraEstado(-1);
}

// The illuminance along the current route, from its start to its end, against the objective; an
// empty graph saying why when there is no calculation or no route.
void TFormVenResultados::DibujaGraficoRecorrido(ContextoDispositivo &dc) {
  RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  // -1 stands for a mean that does not exist, here for want of an objective and below for want of
  // a route or a calculation.
  const double mediaObjetivo = objetivo ? objetivo->mediaRecorridos : -1.0;
  const int32_t actual = ObtenRecorridoActual();
  const Recinto *recorrido = numRecorridos_ > 0
                                 ? ObtenRecintoTipo(ObtenPlanoActual()->recintos, RECINTO_RECORRIDO, actual)
                                 : nullptr;
  // When both are missing, the title speaks of the calculation: text 64 is used only if the grid
  // is valid and it is the route that is lacking.
  if (!EsRejillaValida(rejilla) || !recorrido) {
    grafico_.PonRangos(0, 10, 0, 3);
    grafico_.PonTitulos(TextoCadena(EsRejillaValida(rejilla) ? 64 : 62), "(m)", "(lx)");
    grafico_.PonNivelMinimo(0);
    // The graph object lives from paint to paint, so the function of an earlier one has to be
    // taken away.
    grafico_.PonFuncion(nullptr);
    grafico_.PonLineaMedia(mediaObjetivo, -1.0, TextoCadena(1832));
  } else {
    grafico_.PonFuncion(ValorRecorridoADistancia);
    // The route's points without value are left out, as its statistics leave them.
    grafico_.PonSinValorBajo(0.0);
    // The axis runs half a metre past the route's end: a 12 m route gets 0 to 12.5. A maximum
    // below 0.1 would make a useless vertical scale, so 3 is used instead.
    const double maximo = rejilla->resultados.maximo;
    grafico_.PonRangos(0, LongitudRecinto(recorrido) + 0.5, 0, maximo < 0.1 ? 3.0 : maximo);
    grafico_.PonTitulos(FormateaC(TextoCadena(63), actual), "(m)", "(lx)");
    // The route's own minimum counts if it is positive; if not, the objective's illuminance for
    // the plane takes its place, and 0 when there is no objective.
    grafico_.PonNivelMinimo(objetivo && objetivo->minimoRecorridos > 0 ? objetivo->minimoRecorridos
                            : objetivo                                 ? objetivo->iluminanciaPlano
                                                                       : 0.0);
    CeldaRejilla celda{0, 0, 0, 0, 0, 0};
    // Called for the cell it fills in, not for its value: the cell size becomes the step along the
    // route, so the curve is sampled about once per cell.
    ValorRejillaEnPunto(rejilla, 0, 0, &celda);
    grafico_.PonPasoX(celda.tamCelda);
    grafico_.PonLineaMedia(mediaObjetivo, CalculaMediaRecorrido(rejilla, actual), TextoCadena(1832));
  }
  grafico_.Dibuja(dc, panelGrafico1_.left, panelGrafico1_.top, panelGrafico1_.right, panelGrafico1_.bottom,
                  false);
}

// Adds a range of grid rows over what is already on the window, outside a paint. It does not fit
// the view again, so the rows land where the last paint placed the plan. They are drawn as shading
// in whatever mode; what follows redraws the marks that the cells may have covered.
void TFormVenResultados::DibujaResultados(int32_t desde, int32_t hasta) {
  ContextoDispositivo &dc = ObtenContexto();
  ObtenPaletaColores().Selecciona(dc);
  const ModoResultados modo = ModoPaleta();
  if (ObtenNumRecintosPlano() > 0) {
    RecortaAreas(dc);
    DibujaTramasFilas(dc, hasta, desde, ObtenRejillaMostrada());
    dc.SeleccionaRecorte(nullptr);
    DibujaPuntosLuminarias(dc);
    DibujaObstaculos(dc);
    if (modo == ModoResultados::Recorridos) DibujaRecorridos(dc);
  }
  if ((modo == ModoResultados::Tramas || modo == ModoResultados::Isolux) && ObtenVerPuntosSeguridadEditor() &&
      ListaObtenNumElementos(ObtenPlanoActual()->puntosSeguridad) > 0)
    DibujaPuntosResultados(dc);
  ObtenPaletaColores().Restaura(dc);
  // Needed here and in ArrastraCruz, which draw outside FormPaint.
  Presenta();
}

// ---------------------------------------------------------------- mouse tool

std::string TFormVenResultados::ObtenTextoEstado() const {
  // Neither state has a hint. Without a default, the compiler can warn here when a state is added.
  switch (estado_) {
  case EstadoVenResultados::Reposo:
  case EstadoVenResultados::ArrastreCruz: return std::string();
  }
  return std::string();
}

// The cross follows each move, while the readout is limited in rate because it searches the plan
// and the grid.
void TFormVenResultados::FormMouseMove(int32_t x, int32_t y, uint32_t tiempo) {
  switch (estado_) {
  case EstadoVenResultados::Reposo: break;
  case EstadoVenResultados::ArrastreCruz: ArrastraCruz(x, y); break;
  }
  if (!HayBarraEstadoEditor()) return;
  // Unsigned, so that the message clock's wrap-around still counts forwards; exactly 100 ms is
  // too early.
  if (static_cast<uint32_t>(tiempo - gUltimaLecturaResultados) <= 100u) return;
  // Stored only when a readout is made, so skipped moves do not put off the next one: after a
  // readout at 1000, moves at 1050 and 1100 are skipped and one at 1101 is read.
  gUltimaLecturaResultados = tiempo;
  ActualizaLectura(x, y);
}

// Sorts the pointer into three places: on the route graph, on the plan or on neither. It then
// builds the three texts, each of which is assigned or emptied on every path, so no old text
// survives.
void TFormVenResultados::ActualizaLectura(int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  const ModoResultados modo = ModoPaleta();
  const double px = PasaXPantallaAPlano(plano, x), py = PasaYPantallaAPlano(plano, y);
  // Only routes mode narrows this down. In the other modes coordinates are shown for any position
  // in the window.
  bool enPlano = true;
  bool enGrafico = false, hayPuntoRecorrido = false;
  Punto puntoRecorrido{0.0, 0.0};
  // Asked in routes mode alone, because panelGrafico1_ also holds a section graph in sections
  // mode.
  if (modo == ModoResultados::Recorridos)
    enGrafico = LeeGraficoRecorrido(x, y, &hayPuntoRecorrido, &puntoRecorrido);
  if (enGrafico) {
    enPlano = false;
  } else if (modo == ModoResultados::Recorridos) {
    double v[4];
    ObtenVentanaConMargen(v);
    const int32_t x0 = PasaXAPantalla(v[0]), x1 = PasaXAPantalla(v[2]);
    const int32_t y0 = PasaYAPantalla(v[1]), y1 = PasaYAPantalla(v[3]);
    // The corners are ordered first: screen Y grows downwards, so the lower edge in metres may
    // give the larger pixel.
    enPlano =
        x >= std::min(x0, x1) && x <= std::max(x0, x1) && y >= std::min(y0, y1) && y <= std::max(y0, y1);
  }
  if (enGrafico) {
    // On the graph, the coordinates are those of the route's point at that distance, not of the
    // pointer, and are empty beyond the route's end.
    gTextoX = hayPuntoRecorrido ? FormateaC("x = %3.2lf m.", puntoRecorrido.x) : std::string();
    gTextoY = hayPuntoRecorrido ? FormateaC("y = %3.2lf m.", puntoRecorrido.y) : std::string();
  } else {
    gTextoX = enPlano ? FormateaC("x = %3.2lf m.", px) : std::string();
    gTextoY = enPlano ? FormateaC("y = %3.2lf m.", py) : std::string();
  }

  RejillaCalculo *rejilla =
      modo == ModoResultados::Recorridos ? ObtenRejillaCalculo(1) : ObtenRejillaMostrada();
  const std::string luxes = TextoCadena(1150);
  if (!EsRejillaValida(rejilla)) {
    gTextoValor.clear();
  } else {
    switch (modo) {
    case ModoResultados::Tramas:
    case ModoResultados::Cortes:
    case ModoResultados::Recorridos: {
      // On the graph the value is taken at the route's point, and elsewhere under the pointer. -1
      // means no value and empties the text; it also covers the graph beyond the route's end,
      // since enPlano is false there.
      double v;
      if (hayPuntoRecorrido)
        v = ValorCeldaEnPunto(rejilla, puntoRecorrido.x, puntoRecorrido.y);
      else if (modo == ModoResultados::Recorridos && !enPlano)
        v = -1.0;
      else
        v = ValorRejillaEnPunto(rejilla, px, py, nullptr);
      gTextoValor = v == -1.0 ? std::string() : FormateaC("%s = %3.2lf", luxes.c_str(), v);
      break;
    }
    case ModoResultados::Isolux: {
      const double v = ValorCeldaEnPunto(rejilla, px, py);
      // A node without value empties the readout, as the other modes do, rather than leave the
      // last value standing for a point that has none.
      if (v == -1.0) {
        gTextoValor.clear();
        break;
      }
      TablaIsolux t = ObtenTablaIsoluxDefecto();
      const int32_t i = IndiceNivelIsoluxDefecto(v);
      // Shows the value between its two neighbouring levels. With levels 1, 5 and 10, a value of 7
      // reads 5 < 7 < 10 and 0.4 reads 0 < 0.4 < 1. At 30 the index rests on the end mark, so the
      // text has a lower level only.
      const double inferior = i < 1 ? 0.0 : t[i - 1];
      gTextoValor = t[i] > 0 ? FormateaC("%s = %3.2lf < %3.2lf < %3.2lf", luxes.c_str(), inferior, v, t[i])
                             : FormateaC("%s = %3.2lf < %3.2lf", luxes.c_str(), inferior, v);
      break;
    }
    }
  }
  // Empty texts are sent as well, which wipes the previous readout from the bar.
  PonTextoBarraEstadoEditor(gTextoX, 0);
  PonTextoBarraEstadoEditor(gTextoY, 1);
  PonTextoBarraEstadoEditor(gTextoValor, 5);
}

// The return value says whether the pointer is inside the plotting area, and hayPunto whether that
// place belongs to the route. The point may be used only when hayPunto is true.
bool TFormVenResultados::LeeGraficoRecorrido(int32_t x, int32_t y, bool *hayPunto, Punto *punto) const {
  *hayPunto = false;
  const RECT &p = panelGrafico1_;
  const int32_t m = grafico_.ObtenMargen();
  const int32_t ancho = p.right - p.left - 2 * m;
  // The width test also protects the division below from a panel no wider than its two margins.
  if (ancho <= 0 || x < m + p.left || x > p.right - m || y < m + p.top || y > p.bottom - m) return false;
  double xMin = 0, xMax = 0;
  grafico_.ObtenRangos(&xMin, nullptr, &xMax, nullptr, nullptr, nullptr);
  // Pixels to metres along the route. A panel from 20 to 420 with a margin of 50 leaves 300
  // pixels; with a range of 0 to 12.5, x = 220 gives 150 * 12.5 / 300 = 6.25 m. The range's width
  // serves as the distance because DibujaGraficoRecorrido starts it at 0.
  const double d = (x - p.left - m) * std::abs(xMax - xMin) / ancho;
  const Recinto *recorrido =
      ObtenRecintoTipo(ObtenPlanoActual()->recintos, RECINTO_RECORRIDO, ObtenRecorridoActual());
  // No route, or beyond its end: the pointer is on the graph but on no point of the plan.
  if (recorrido && d <= LongitudRecinto(recorrido) && PuntoADistanciaRecinto(recorrido, d, punto) == 0)
    *hayPunto = true;
  return true;
}

void TFormVenResultados::ArrastraCruz(int32_t x, int32_t y) {
  ContextoDispositivo &dc = ObtenContexto();
  ObtenPaletaColores().Selecciona(dc);
  const POINT viejo{PasaXAPantalla(gPuntoCorte.x), PasaYAPantalla(gPuntoCorte.y)};
  // Erases the old cross by drawing it again, and only if it was inside the panel, since otherwise
  // none was drawn and this would leave one. It has to come before the stored point changes.
  if (DentroPanelPlano(viejo)) DibujaCruz(dc, viejo);
  const Plano *plano = ObtenPlanoActual();
  // Stored even when the pointer has left the panel. The cross then disappears, the graphs keep
  // their last curves, and the next move inside the panel draws it again.
  gPuntoCorte = Punto{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)};
  if (DentroPanelPlano(POINT{x, y})) {
    DibujaCruz(dc, POINT{x, y});
    RejillaCalculo *rejilla = ObtenRejillaMostrada();
    DibujaCorteX(dc, false, rejilla, panelGrafico1_);
    DibujaCorteY(dc, false, rejilla, panelGrafico2_);
  }
  ObtenPaletaColores().Restaura(dc);
  Presenta();
}

void TFormVenResultados::EligeRecorrido(int32_t x, int32_t y) {
  // No routes, nothing to choose; this also keeps the clamp below within a valid range.
  if (numRecorridos_ <= 0) return;
  Plano *plano = ObtenPlanoActual();
  const Punto p{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)};
  Recinto *r = BuscaRecintoCercano(plano, &p);
  // The nearest element decides: if it is not a route, the press is ignored even when a route lies
  // close by.
  if (!r || r->tipo != RECINTO_RECORRIDO) return;
  SeleccionaSoloRecinto(r);
  const int32_t n = std::clamp(ObtenOrdenRecintoTipo(plano->recintos, r), 1, numRecorridos_);
  // The element is selected in any case, but pressing the current route again costs no repaint.
  if (n == ObtenRecorridoActual()) return;
  PonRecorridoActual(n);
  Invalida();
}

void TFormVenResultados::PulsaIzquierdo(int32_t x, int32_t y) {
  switch (estado_) {
  case EstadoVenResultados::ArrastreCruz: return;
  case EstadoVenResultados::Reposo:
    switch (ModoPaleta()) {
    // The press only arms the drag; the cross moves with the first mouse move after it.
    case ModoResultados::Cortes: estado_ = EstadoVenResultados::ArrastreCruz; break;
    case ModoResultados::Recorridos: EligeRecorrido(x, y); break;
    case ModoResultados::Tramas:
    case ModoResultados::Isolux: break;
    }
    return;
  }
}

void TFormVenResultados::SueltaIzquierdo(int32_t, int32_t) {
  switch (estado_) {
  case EstadoVenResultados::Reposo: return;
  // No repaint: the next one shows the sections for the stored point.
  case EstadoVenResultados::ArrastreCruz: estado_ = EstadoVenResultados::Reposo; return;
  }
}

void TFormVenResultados::PulsaDerecho(int32_t, int32_t) {
  switch (estado_) {
  case EstadoVenResultados::Reposo:
  case EstadoVenResultados::ArrastreCruz: return;
  }
}

void TFormVenResultados::SueltaDerecho(int32_t, int32_t) {
  switch (estado_) {
  case EstadoVenResultados::Reposo:
  case EstadoVenResultados::ArrastreCruz: return;
  }
}

void TFormVenResultados::mouseMoveEvent(QMouseEvent *evento) {
  const QPoint p = evento->position().toPoint();
  // Cutting the timestamp to 32 bits does no harm, as FormMouseMove works with unsigned
  // differences.
  ProtegeManejador(this, [&] { FormMouseMove(p.x(), p.y(), static_cast<uint32_t>(evento->timestamp())); });
}

void TFormVenResultados::mousePressEvent(QMouseEvent *evento) {
  const QPoint p = evento->position().toPoint();
  ProtegeManejador(this, [&] {
    // With the search panel open and no zoom under way, the press just folds the panel and goes no
    // further, so it cannot start a drag or change the route by accident.
    if (ObtenEstadoZoom() == 0 && PanelBusquedaAbiertoEditor()) {
      PliegaPanelBusquedaEditor();
      return;
    }
    if (evento->button() == Qt::LeftButton)
      PulsaIzquierdo(p.x(), p.y());
    else if (evento->button() == Qt::RightButton)
      PulsaDerecho(p.x(), p.y());
  });
}

// Does not ask about the search panel: a release in Reposo does nothing, and one that ends a drag
// must get through.
void TFormVenResultados::mouseReleaseEvent(QMouseEvent *evento) {
  const QPoint p = evento->position().toPoint();
  ProtegeManejador(this, [&] {
    if (evento->button() == Qt::LeftButton)
      SueltaIzquierdo(p.x(), p.y());
    else if (evento->button() == Qt::RightButton)
      SueltaDerecho(p.x(), p.y());
  });
}
