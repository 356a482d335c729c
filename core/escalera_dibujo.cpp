/*
 * Paints stairs on a device context: outlines, numbered steps, the axis with its arrow, and the
 * square marks used in editing. DibujaEscalerasPlano chooses a look for each stair of the current
 * plan from its editing state and hands a colour and mix mode down to the smaller routines. Points
 * become pixels through the current plan's view, so the stair passed in has to belong to that
 * plan. The edited stair and the marks use XOR, where repeating the same drawing takes it off
 * again.
 */
#include "core/escalera_dibujo.h"

#include "core/comprobar_valores.h"
#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/primitivas_rop.h"
#include "core/tipo_fuente.h"
#include "core/vista_plano.h"
#include "platform/formato.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

POINT PixelPlano(const Punto &p) { return PasaPuntoPlanoAPantalla(ObtenPlanoActual(), p); }

// The context's pen, brush and mix mode put back when it goes.
class Estado {
public:
  explicit Estado(ContextoDispositivo &dc) : dc_(dc), nivel_(dc.GuardaEstado()) {}
  ~Estado() { (void)dc_.RestauraEstado(nivel_); } // a level just saved is always there
  Estado(const Estado &) = delete;
  Estado &operator=(const Estado &) = delete;

private:
  ContextoDispositivo &dc_;
  int nivel_;
};

// Side 2 counts when it has as many vertices as side 1, so that an index below n exists on both.
bool TieneLado2(const Escalera *e) {
  const int32_t n = NumVerticesEscalera(e);
  return n > 0 && e->lado2 && ListaObtenNumElementos(e->lado2) == n;
}

// Steps of the flights and ramps before section s (or after it).
int32_t PeldannosFuera(const Escalera *e, int32_t s, bool antes) {
  int32_t n = 0;
  // With five sections and s = 2 this covers sections 0 and 1, or else 3 and 4; section s itself
  // is not counted.
  for (int32_t i = antes ? 0 : s + 1; i < (antes ? s : NumTramosEscalera(e)); ++i)
    n += std::max(0, NumPeldanosTramo(e, i));
  return n;
}

void DibujaCuadro(ContextoDispositivo &dc, POINT p, COLORREF color, bool relleno) {
  if (relleno)
    DibujaRectanguloRellenoROP(dc, p.x - 3, p.y - 3, p.x + 3, p.y + 3, color, R2_XORPEN);
  else
    DibujaRectanguloROP(dc, p.x - 3, p.y - 3, p.x + 3, p.y + 3, color, R2_XORPEN);
}

} // namespace

// The order of the tests decides when several states hold: the current stair comes first, and
// moving goes before orienting. A moving stair shows just its outline at the dragged points, and
// nothing without them. A duplicating stair is drawn by its state and gets the dragged outline as
// well.
void DibujaEscalerasPlano(ContextoDispositivo &dc, const std::vector<POINT> *arrastre) {
  for (const Escalera *e : Elementos<const Escalera>(ObtenPlanoActual()->escaleras)) {
    if (EsEscaleraActual(e))
      DibujaEscaleraEnEdicion(dc, e, ColorEscaleraResaltada, R2_XORPEN);
    else if (!EsEscaleraSeleccionada(e))
      DibujaEscalera(dc, e, ColorEscaleraNormal, R2_COPYPEN);
    else if (EsEscaleraMoviendo(e)) {
      if (arrastre) (void)DibujaContornoEscaleraPuntos(dc, e, *arrastre, ColorEscaleraResaltada, R2_XORPEN);
    } else if (EsEscaleraOrientando(e))
      DibujaEscalera(dc, e, ColorEscaleraOrientando, R2_XORPEN);
    else
      DibujaEscalera(dc, e, ColorEscaleraResaltada, R2_COPYPEN);
    // Whether the stair has vertices or not, there is nothing to add.
    if (EsEscaleraDuplicando(e) && arrastre)
      (void)DibujaContornoEscaleraPuntos(dc, e, *arrastre, ColorEscaleraResaltada, R2_XORPEN);
  }
}

void DibujaEscalera(ContextoDispositivo &dc, const Escalera *escalera, COLORREF color, int rop) {
  if (!escalera) return;
  // While it is being turned, a stair is reduced to its outline and axis, without steps or
  // numbers.
  if (EsEscaleraOrientando(escalera)) {
    (void)DibujaContornoEscalera(dc, escalera, nullptr, color, rop); // 1 only without vertices
    DibujaEsquemaEscalera(dc, escalera, color, rop);
    return;
  }
  DibujaContornosTramos(dc, escalera, color, rop);
  // The steps do not take the colour passed in; theirs tells whether the layout holds at least one
  // beacon.
  const bool conBalizas = escalera->balizas && escalera->balizas->numBalizas >= 1;
  DibujaPeldanosEscalera(dc, escalera, true, conBalizas ? ColorPeldannosConBalizas : ColorPeldannos, rop);
  DibujaEsquemaEscalera(dc, escalera, color, rop);
}

int DibujaContornoEscalera(ContextoDispositivo &dc, const Escalera *escalera,
                           const std::vector<POINT> *puntos, COLORREF color, int rop) {
  if (NumVerticesEscalera(escalera) <= 0) return 1;
  std::vector<POINT> calculados;
  if (!puntos) {
    (void)ContornoEscaleraPixeles(escalera, calculados); // the stair is not null here
    puntos = &calculados;
  }
  // With both sides the outline takes all the vertices and one point more, so 4 per side make 9;
  // with side 1 alone it is a line of 4. The minimum below keeps a shorter list from being read
  // past its end.
  const size_t n = TieneLado2(escalera) ? 2 * static_cast<size_t>(NumVerticesEscalera(escalera)) + 1
                                        : static_cast<size_t>(NumVerticesEscalera(escalera));
  DibujaPolilineaROP(dc, static_cast<int>(std::min(n, puntos->size())), puntos->data(), color, rop);
  return 0;
}

int DibujaContornoEscaleraPuntos(ContextoDispositivo &dc, const Escalera *escalera,
                                 const std::vector<POINT> &puntos, COLORREF color, int rop) {
  return DibujaContornoEscalera(dc, escalera, &puntos, color, rop);
}

void DibujaEscaleraEnEdicion(ContextoDispositivo &dc, const Escalera *escalera, COLORREF color, int rop) {
  if (DibujaContornoEscalera(dc, escalera, nullptr, color, rop) != 0) return;
  DibujaEsquemaEscalera(dc, escalera, color, rop);
  DibujaVerticesEscalera(dc, escalera, color, rop);
}

void DibujaContornosTramos(ContextoDispositivo &dc, const Escalera *escalera, COLORREF color, int rop) {
  for (int32_t s = 0; s < NumTramosEscalera(escalera); ++s) DibujaContornoTramo(dc, escalera, s, color, rop);
}

void DibujaContornoTramo(ContextoDispositivo &dc, const Escalera *escalera, int32_t tramo, COLORREF color,
                         int rop) {
  const std::vector<POINT> p = PuntosContornoTramoPixeles(escalera, tramo);
  if (!p.empty()) DibujaPolilineaROP(dc, static_cast<int>(p.size()), p.data(), color, rop);
}

void DibujaPeldanosEscalera(ContextoDispositivo &dc, const Escalera *escalera, bool numeros, COLORREF color,
                            int rop) {
  for (int32_t s = 0; s < NumTramosEscalera(escalera); ++s)
    DibujaPeldanosTramo(dc, escalera, s, numeros, color, rop);
}

void DibujaPeldanosTramo(ContextoDispositivo &dc, const Escalera *escalera, int32_t tramo, bool numeros,
                         COLORREF color, int rop) {
  if (!escalera || !escalera->tramos) return;
  // The list counts its elements from 1, while sections count from 0.
  const auto *t = static_cast<const TramoEscalera *>(ListaObtenElemento(escalera->tramos, tramo + 1));
  if (!t || t->tipo != TRAMO_PELDANNOS) return;
  const std::vector<Punto> c = PuntosContornoTramo(escalera, tramo);
  if (c.size() < 4) return;
  const int32_t pasos = std::max(0, NumPeldanosTramo(escalera, tramo));
  const int32_t j = tramo / 2;
  const double a = AnguloEjeTramo(escalera, j);
  const double a1 = AnguloSegmentoLado(j, escalera->lado1), a2 = AnguloSegmentoLado(j, escalera->lado2);
  const std::optional<Punto> l = PuntoLadoEscalera(escalera, 1, j), r = PuntoLadoEscalera(escalera, 2, j);
  if (!l || !r) return;
  const Punto m0{(c[0].x + c[2].x) / 2.0, (c[0].y + c[2].y) / 2.0};
  // The two pixel ends of every step line.
  std::vector<std::pair<POINT, POINT>> lineas;
  // A flight of pasos steps has pasos + 1 lines, the first on the middle of the start edge. Each
  // lies k treads along the axis and is cut by both sides, as in AnchoPeldano.
  for (int32_t k = 0; k <= pasos; ++k) {
    const Punto mk{m0.x + k * t->huella * std::cos(a), m0.y + k * t->huella * std::sin(a)};
    const std::optional<Punto> p1 = CorteRectas(mk, a + PI_MEDIOS, *l, a1);
    const std::optional<Punto> p2 = CorteRectas(mk, a + PI_MEDIOS, *r, a2);
    // The numbering loop reads lines k - 1 and k, so it must not run with a line missing. Lines
    // already drawn stay.
    if (!p1 || !p2) return;
    lineas.emplace_back(PixelPlano(*p1), PixelPlano(*p2));
    DibujaLineaROP(dc, lineas.back().first.x, lineas.back().first.y, lineas.back().second.x,
                   lineas.back().second.y, color, rop);
  }
  if (!numeros || pasos == 0) return;
  // Declared before the font, so the context is restored last, once the font has been put back.
  Estado guarda(dc);
  TipoFuente fuente("Verdana", 12, 0);
  fuente.PonPeso(700);
  fuente.Selecciona(&dc);
  fuente.PonColores(color, 0xFFFFFFFF, TRANSPARENT);
  dc.PonAlineacionTexto(TA_BASELINE | TA_LEFT);
  dc.PonModoMezcla(rop);
  const bool subiendo = escalera->pendiente == 1;
  const int32_t base = PeldannosFuera(escalera, tramo, subiendo);
  for (int32_t k = 1; k <= pasos; ++k) {
    // Numbers grow uphill. With 5 steps here and a base of 3, they run from 4 to 8 when the stair
    // climbs from its start; otherwise the base counts the steps after this section and they run
    // from 8 down to 4.
    const int32_t numero = subiendo ? base + k : base + pasos - k + 1;
    const std::string texto = FormateaC("%.d", static_cast<int>(numero));
    const SIZE tam = dc.ObtenExtensionTexto(texto);
    const auto &[a0, b0] = lineas[k - 1];
    const auto &[a1k, b1k] = lineas[k];
    // The mean of the four ends of the two lines around the step is its middle, from which half
    // the text size is taken.
    const int32_t x = (a0.x + b0.x + a1k.x + b1k.x) / 4 - tam.cx / 2;
    const int32_t y = (a0.y + b0.y + a1k.y + b1k.y) / 4 - tam.cy / 2;
    dc.DibujaTexto(x, y, texto);
  }
  fuente.Restaura();
}

void DibujaEsquemaEscalera(ContextoDispositivo &dc, const Escalera *escalera, COLORREF color, int rop) {
  // The points dereferenced below need both sides to have vertex i.
  if (!TieneLado2(escalera)) return;
  const int32_t n = NumVerticesEscalera(escalera);
  std::vector<POINT> eje;
  for (int32_t i = 0; i < n; ++i) {
    const Punto l = *PuntoLadoEscalera(escalera, 1, i), r = *PuntoLadoEscalera(escalera, 2, i);
    eje.push_back(PixelPlano({(l.x + r.x) / 2.0, (l.y + r.y) / 2.0}));
  }
  DibujaPolilineaROP(dc, static_cast<int>(eje.size()), eje.data(), color, rop);
  if (n < 2) return;
  const Plano *plano = ObtenPlanoActual();
  // Subtracting the pixel of 0.0 removes the view's offset and leaves a length. At 50 pixels a
  // metre 0.3 gives 15; at 10 it gives 3, which is raised to 5.
  const int32_t s = std::max(5, PasaXPlanoAPantalla(plano, 0.3) - PasaXPlanoAPantalla(plano, 0.0));
  const bool alFinal = escalera->pendiente == 1;
  const POINT punta = alFinal ? eje.back() : eje.front();
  // The arrow points uphill, out of the stair. At the first vertex the segment's angle leads into
  // the stair, so half a turn is added.
  const double a = alFinal ? AnguloEjeTramo(escalera, n - 2) : AnguloEjeTramo(escalera, 0) + PI;
  const double octavo = PI / 8.0;
  // Screen y grows downwards, so the sine takes the opposite sign to the cosine. For a tip at
  // (100, 100), s = 16 and a = 0, the back corners are (85, 106) and (85, 93).
  const POINT flecha[3] = {
      {static_cast<int32_t>(punta.x - s * std::cos(a + octavo)),
       static_cast<int32_t>(punta.y + s * std::sin(a + octavo))},
      punta,
      {static_cast<int32_t>(punta.x - s * std::cos(a - octavo)),
       static_cast<int32_t>(punta.y + s * std::sin(a - octavo))},
  };
  Estado guarda(dc);
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, color));
  dc.SeleccionaBrocha(CreaBrochaSolida(color));
  dc.PonModoMezcla(rop);
  dc.Poligono(flecha, 3);
}

void DibujaVerticesEscalera(ContextoDispositivo &dc, const Escalera *escalera, COLORREF color, int) {
  const int32_t n = NumVerticesEscalera(escalera);
  // Contour indices run over both sides; DibujaVerticeEscalera skips an index that has no point.
  for (int32_t k = 0; k < 2 * n; ++k) DibujaVerticeEscalera(dc, escalera, k, color);
}

void DibujaVerticeEscalera(ContextoDispositivo &dc, const Escalera *escalera, int32_t k, COLORREF color) {
  const std::optional<Punto> p = ObtenPuntoContornoEscalera(escalera, k);
  if (!p) return;
  DibujaCuadro(dc, PixelPlano(*p), color, EsVerticeSeleccionado(*p));
}

// Draws the width from the last vertex of side 1 towards the cursor's side and returns it. The
// direction is taken from the last segment, n - 2, which is why fewer than two vertices give 0.0.
double DibujaAnchoEscaleraEnCreacion(ContextoDispositivo &dc, int32_t x, int32_t y, COLORREF color, int rop) {
  const Escalera *e = ObtenEscaleraActual();
  const int32_t n = NumVerticesEscalera(e);
  if (n < 2) return 0.0;
  const Plano *plano = ObtenPlanoActual();
  const Punto cursor{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)};
  const double w = AnchoEscaleraEnCursor(cursor);
  const double lado = LadoAnchoEscalera(cursor);
  const double a = AnguloSegmentoLado(n - 2, e->lado1);
  const Punto ultimo = *PuntoLadoEscalera(e, 1, n - 1);
  const POINT p = PixelPlano(ultimo);
  const POINT q = PixelPlano({ultimo.x - w * std::cos(lado + a), ultimo.y - w * std::sin(lado + a)});
  DibujaLineaROP(dc, p.x, p.y, q.x, q.y, color, rop);
  return w;
}

void DibujaEdicionVertice(ContextoDispositivo &dc, bool dibuja) {
  const Escalera *e = ObtenEscaleraActual();
  const Punto *v = ObtenVerticeSeleccionado();
  const int32_t n = NumVerticesEscalera(e);
  if (!dibuja || !v || n <= 0) return;
  const int32_t k = ObtenIndiceVerticeSeleccionado(), ultimo = 2 * n - 1;
  const POINT pv = PixelPlano(*v);
  // The contour is a ring: with 4 vertices per side, vertex 0 has neighbours 7 and 1, and vertex 7
  // has 6 and 0.
  for (const int32_t vecino : {k == 0 ? ultimo : k - 1, k == ultimo ? 0 : k + 1}) {
    const std::optional<Punto> q = ObtenPuntoContornoEscalera(e, vecino);
    if (!q) continue;
    const POINT pq = PixelPlano(*q);
    DibujaLineaROP(dc, pv.x, pv.y, pq.x, pq.y, ColorEscaleraResaltada, R2_XORPEN);
  }
  DibujaCuadro(dc, pv, ColorEscaleraResaltada, true);
}
