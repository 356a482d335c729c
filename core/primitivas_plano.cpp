/*
 * Draws the current plan's elements, point objects and axes on a device context, and derives clip
 * regions, arrowheads and extents from the same geometry. Elements go through PixelesRecinto,
 * which gives device points from the stored pixel array or projects a drawing element's points,
 * and then become a polygon region or a polyline. Point objects keep no pixels: their shapes are
 * built as small plan offsets, turned about the origin, moved to the point and projected by
 * PixelDe. Both paths read the view of the current plan, so it must be set before a call. Code
 * that builds a region for another map mode brackets it with PasaRecintosADispositivo and
 * PasaRecintosALogico, which rewrite the shared pixel arrays.
 */
#include "core/primitivas_plano.h"

#include "core/capa_dxf.h"
#include "core/geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/primitivas_rop.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/puntos_recinto.h"
#include "core/recuentos_productos.h"
#include "core/redondeo.h"
#include "core/tabla_cadenas.h"
#include "core/tipo_fuente.h"
#include "core/vista_plano.h"
#include "core/colores_editor.h"
#include "platform/formato.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kRad30 = std::numbers::pi / 6.0;
constexpr double kRad45 = std::numbers::pi / 4.0;
constexpr double kRad90 = std::numbers::pi / 2.0;
constexpr int32_t kTamFlechaRecorrido = 12;

// The text settings a label changes, put back when it goes.
class TextoTemporal {
public:
  explicit TextoTemporal(ContextoDispositivo &dc)
      : dc_(dc), color_(dc.ObtenColorTexto()), fondo_(dc.ObtenColorFondo()), modo_(dc.ObtenModoFondo()),
        alineacion_(dc.ObtenAlineacionTexto()), mezcla_(dc.ObtenModoMezcla()) {}
  ~TextoTemporal() {
    dc_.PonColorTexto(color_);
    dc_.PonColorFondo(fondo_);
    dc_.PonModoFondo(modo_);
    dc_.PonAlineacionTexto(alineacion_);
    dc_.PonModoMezcla(mezcla_);
  }

private:
  ContextoDispositivo &dc_;
  COLORREF color_, fondo_;
  int modo_;
  uint32_t alineacion_;
  int mezcla_;
};

// Writes a text with a font of its own, top-centred, in the colour; transparent unless a
// background is given.
void EscribeEtiqueta(ContextoDispositivo &dc, const char *cara, int32_t alto, int32_t peso, COLORREF color,
                     const COLORREF *fondo, int32_t x, int32_t y, const std::string &texto) {
  // Declared before the font so that it is destroyed after it: Restaura puts the old font back
  // first, then the saved colours, alignment and mix mode return.
  TextoTemporal guarda(dc);
  TipoFuente fuente(cara, alto, 0);
  fuente.PonPeso(peso);
  fuente.Selecciona(&dc);
  fuente.PonColores(color, fondo ? *fondo : 0xFFFFFFFF, fondo ? OPAQUE : TRANSPARENT);
  // With this alignment y is the top edge of the text and x its middle, which is what the offsets
  // computed by the callers assume.
  dc.PonAlineacionTexto(TA_TOP | TA_CENTER);
  dc.DibujaTexto(x, y, texto);
  fuente.Restaura();
}

// The element's pixel array as device points: count + 1 entries when closed, else count; empty
// when it has no points or no pixels yet. A drawing element keeps no array: its points are
// projected with the current plan's view here, as the array would have been.
std::vector<POINT> PixelesRecinto(const Recinto *r, bool cierra) {
  std::vector<POINT> puntos;
  if (!r || r->numPuntos <= 0) return puntos;
  // A drawing element that does have a pixel array skips this branch and is read from the array
  // like the other kinds.
  if (!r->pixeles && r->tipo == RECINTO_DIBUJO_DXF) {
    const Plano *plano = ObtenPlanoActual();
    if (!plano) return puntos;
    puntos.reserve(static_cast<size_t>(r->numPuntos) + 1);
    for (const Punto p : PuntosDe(r)) {
      // The list may hold more points than numPuntos says; the count wins, so the result never
      // exceeds numPuntos entries before closing.
      if (puntos.size() == static_cast<size_t>(r->numPuntos)) break;
      puntos.push_back(POINT{PasaXPlanoAPantalla(plano, p.x), PasaYPlanoAPantalla(plano, p.y)});
    }
    if (puntos.empty()) return puntos;
    if (cierra) puntos.push_back(puntos.front());
    return puntos;
  }
  if (!r->pixeles) return puntos;
  // Closing reads one entry past the point count, so the array must hold numPuntos + 1 entries
  // with the first point repeated at the end: for a 4-point element, indices 0 to 4.
  const int n = r->numPuntos + (cierra ? 1 : 0);
  puntos.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) puntos.push_back(POINT{r->pixeles[i].x, r->pixeles[i].y});
  return puntos;
}

bool TienePuntos(const Recinto *r) {
  // A drawing element passes without a pixel array because PixelesRecinto projects it on demand;
  // other kinds need the array to be there already.
  return r && r->numPuntos > 0 && (r->pixeles || r->tipo == RECINTO_DIBUJO_DXF) && NumPuntosDe(r) > 0;
}

bool EsAreaOPeana(const Recinto *r) { return r->tipo == RECINTO_AREA || r->tipo == RECINTO_PEANA; }

// The plan length of a number of pixels in the current view.
double LongitudPlanoPixeles(int32_t pixeles) {
  const Plano *plano = ObtenPlanoActual();
  // Subtracting the plan position of pixel 0 cancels the view's offset and leaves its scale. The x
  // scale is used for vertical lengths too.
  return PasaXPantallaAPlano(plano, pixeles) - PasaXPantallaAPlano(plano, 0);
}

POINT PixelDe(double x, double y) {
  const Plano *plano = ObtenPlanoActual();
  return POINT{PasaXPlanoAPantalla(plano, x), PasaYPlanoAPantalla(plano, y)};
}

// (x, y) turned counter-clockwise by the angle.
Punto Gira(double x, double y, double angulo) {
  // The turn is about (0, 0), so callers pass an offset from the point object and add the object's
  // position afterwards.
  Punto origen{x, y}, destino{0, 0};
  GirarPuntos(&origen, &destino, 1, angulo);
  return destino;
}

void DibujaFlecha(ContextoDispositivo &dc, const Recinto *r, COLORREF color, int32_t grosor, int rop) {
  POINT flecha[3];
  if (CalculaFlechaRecorrido(kTamFlechaRecorrido, flecha, r))
    DibujaPolilineaGrosorROP(dc, 3, flecha, color, grosor, rop);
}

bool OmiteDibujoDXF(const Recinto *r, bool omiteAjenas) {
  // A drawing element with no layer is never left out, since there is no visibility or ownership
  // to consult.
  if (r->tipo != RECINTO_DIBUJO_DXF || !r->capa) return false;
  const auto *capa = static_cast<const CapaDXF *>(r->capa);
  return capa->visible == 0 || (omiteAjenas && capa->ajena != 0);
}

// The current plan's areas; walked with Elementos, so that the list's cursor stays where its owner
// left it.
Lista *RecintosActuales() {
  const Plano *plano = ObtenPlanoActual();
  return plano ? plano->recintos : nullptr;
}

void ConviertePixelesRecintos(const ContextoDispositivo &dc, bool aDispositivo) {
  for (Recinto *r : Elementos<Recinto>(RecintosActuales())) {
    // The array is overwritten in place, so each conversion to device units must be followed by
    // the one back before anything else draws from it. Just the first numPuntos entries change,
    // which is enough for CreaRegionRecintos because it asks for unclosed polygons.
    if (!r->pixeles || r->numPuntos <= 0) continue;
    for (int i = 0; i < r->numPuntos; ++i) {
      POINT p{r->pixeles[i].x, r->pixeles[i].y};
      p = aDispositivo ? dc.LogicoADispositivo(p) : dc.DispositivoALogico(p);
      r->pixeles[i].x = p.x;
      r->pixeles[i].y = p.y;
    }
  }
}

} // namespace

// ---------------------------------------------------------------- elements

void DibujaRecinto(ContextoDispositivo &dc, const Recinto *recinto, COLORREF color, bool relleno, int rop,
                   int32_t grosor) {
  if (!TienePuntos(recinto)) return;
  if (relleno) {
    // A polygon region closes itself, so the repeated first point is not asked for. The mix mode
    // and pen width play no part in the fill; they still apply to a route's arrowhead below.
    const std::vector<POINT> puntos = PixelesRecinto(recinto, false);
    dc.RellenaRegion(Region::Poligono(puntos.data(), static_cast<int>(puntos.size()), ALTERNATE),
                     CreaBrochaSolida(color));
  } else {
    const std::vector<POINT> puntos = PixelesRecinto(recinto, recinto->cerrado != 0);
    DibujaPolilineaGrosorROP(dc, static_cast<int>(puntos.size()), puntos.data(), color, grosor, rop);
  }
  if (recinto->tipo == RECINTO_RECORRIDO) DibujaFlecha(dc, recinto, color, grosor, rop);
}

void DibujaRecintosTipo(ContextoDispositivo &dc, int16_t tipo, COLORREF color, bool relleno,
                        bool omiteAjenas) {
  const int32_t grosor = tipo == RECINTO_DIBUJO_DXF ? 1 : 2;
  for (const Recinto *r : Elementos<const Recinto>(RecintosActuales())) {
    if (r->tipo != tipo || OmiteDibujoDXF(r, omiteAjenas)) continue;
    DibujaRecinto(dc, r, color, relleno, R2_COPYPEN, grosor);
  }
}

void DibujaContornoRecintos(ContextoDispositivo &dc) {
  for (const Recinto *r : Elementos<const Recinto>(RecintosActuales())) {
    if (!EsAreaOPeana(r) || !TienePuntos(r)) continue;
    // Closed whatever the element's own cerrado flag says, unlike DibujaRecinto, which follows the
    // flag.
    const std::vector<POINT> puntos = PixelesRecinto(r, true);
    DibujaPolilineaGrosorROP(dc, static_cast<int>(puntos.size()), puntos.data(), ColorNegro, 2, R2_COPYPEN);
  }
}

std::optional<Region> CreaRegionRecintos() {
  std::optional<Region> union_;
  for (const Recinto *r : Elementos<const Recinto>(RecintosActuales())) {
    if (!EsAreaOPeana(r) || !TienePuntos(r)) continue;
    const std::vector<POINT> puntos = PixelesRecinto(r, false);
    // ALTERNATE is the even-odd rule within one polygon, so a self-crossing outline leaves holes.
    // Overlap between two elements stays filled, because the polygons are joined with RGN_OR and
    // not put into one polygon.
    Region poligono = Region::Poligono(puntos.data(), static_cast<int>(puntos.size()), ALTERNATE);
    if (!union_) {
      union_ = std::move(poligono);
    } else {
      // The union goes into a fresh region, so that neither operand is also the destination, and
      // is then moved over the running result. The first polygon needs no combining and is simply
      // moved in.
      Region suma;
      suma.Combina(*union_, poligono, RGN_OR);
      union_ = std::move(suma);
    }
  }
  return union_;
}

int RecortaRecintos(ContextoDispositivo &dc) {
  const std::optional<Region> region = CreaRegionRecintos();
  if (!region) return COMPLEXREGION;
  // The region is a local that ends with this call, so the context must not depend on it
  // afterwards; GDI clip selection works on a copy.
  return dc.SeleccionaRecorte(&*region);
}

void DibujaMarcoRecintos(ContextoDispositivo &dc) {
  const int32_t n = ObtenNumRecintosPlano();
  if (n <= 0) return;
  // Clears an earlier clip first; otherwise parts of the frame outside it would be cut away.
  dc.SeleccionaRecorte(nullptr);
  if (const std::optional<Region> region = CreaRegionRecintos()) {
    dc.EnmarcaRegion(*region, CreaBrochaSolida(ColorNegro), 2, 2);
    return;
  }
  DibujaContornoRecintos(dc);
  DibujaRecintosTipo(dc, RECINTO_AREA, ColorBlanco, true, false);
  DibujaRecintosTipo(dc, RECINTO_PEANA, ColorBlanco, true, false);
}

void PasaRecintosADispositivo(const ContextoDispositivo &dc) { ConviertePixelesRecintos(dc, true); }
void PasaRecintosALogico(const ContextoDispositivo &dc) { ConviertePixelesRecintos(dc, false); }

namespace {
// The last point of a route and the nearest earlier one that differs from it (the last itself when
// none does); false for fewer than 2 points.
bool UltimoTramo(const Recinto *r, Punto *ultimo, Punto *anterior) {
  if (!r || !r->puntos || ListaObtenNumElementos(r->puntos) < 2) return false;
  // The last point differing from the tail is the last such one met walking forward.
  const Punto *cola = nullptr;
  // Walks to the tail to learn the final point. The count check above guarantees at least two
  // elements, so cola is set when it is dereferenced.
  for (const Punto *p : Elementos<const Punto>(r->puntos)) cola = p;
  *ultimo = *cola;
  *anterior = *ultimo;
  // Comparison is exact, so repeated end points are stepped over: for A, B, C, C the result is C
  // with B before it. If all points are equal, anterior keeps the value of the last point.
  for (const Punto *p : Elementos<const Punto>(r->puntos))
    if (p->x != ultimo->x || p->y != ultimo->y) *anterior = *p;
  return true;
}
} // namespace

bool CalculaFlechaRecorrido(int32_t tam, POINT flecha[3], const Recinto *recinto) {
  Punto p{}, q{};
  if (!flecha || !UltimoTramo(recinto, &p, &q)) return false;
  // The direction is taken between projected pixels, not plan metres, so the barbs match the
  // segment as drawn, including a y axis that runs the other way.
  const POINT pp = PixelDe(p.x, p.y), pq = PixelDe(q.x, q.y);
  // Two different plan points can land on the same pixel in a distant view; the angle is then 0,
  // as for a route whose points are all equal.
  const double a =
      (pp == pq) ? 0.0 : std::atan2(static_cast<double>(pp.y - pq.y), static_cast<double>(pp.x - pq.x));
  // The negative length turns the unit vectors round, so the barbs trail behind the tip. With tam
  // 12 and a segment along +x, the first barb is offset by about (-10.4, 6) before the casts drop
  // the fraction.
  const double s = -static_cast<double>(tam);
  flecha[0] = POINT{pp.x + static_cast<int32_t>(std::cos(a - kRad30) * s),
                    pp.y + static_cast<int32_t>(std::sin(a - kRad30) * s)};
  flecha[1] = pp;
  flecha[2] = POINT{pp.x + static_cast<int32_t>(std::cos(a + kRad30) * s),
                    pp.y + static_cast<int32_t>(std::sin(a + kRad30) * s)};
  return true;
}

bool CalculaFlechaRecorridoPlano(const Recinto *recinto, Lista *puntos, double longitud) {
  Punto p{}, q{};
  // The three list elements must exist beforehand because they are overwritten, not added. All the
  // conditions are checked before the first write, so a false result leaves the list as it was.
  if (!puntos || ListaObtenNumElementos(puntos) < 3 || !UltimoTramo(recinto, &p, &q)) return false;
  const double a = (p.x == q.x && p.y == q.y) ? 0.0 : std::atan2(p.y - q.y, p.x - q.x);
  // Here the subtraction does the work of the negative length in the pixel version: for a segment
  // along +x and longitud 1, the barbs lie at about (-0.87, 0.5) and (-0.87, -0.5) from the tip.
  const Punto salida[3] = {{p.x - std::cos(a - kRad30) * longitud, p.y - std::sin(a - kRad30) * longitud},
                           p,
                           {p.x - std::cos(a + kRad30) * longitud, p.y - std::sin(a + kRad30) * longitud}};
  auto destino = Elementos<Punto>(puntos).begin();
  // The iterator yields a pointer to a Punto, hence the double dereference: the values change
  // while the list keeps its elements, and those after the third stay untouched.
  for (const Punto &s : salida) *(*destino++) = s;
  return true;
}

// ---------------------------------------------------------------- point objects

int32_t TamSimboloTipoPunto(int16_t tipo) {
  switch (tipo) {
  case PUNTO_CUADRO_ELECTRICO: return 6;
  case PUNTO_PRUEBA: return 12;
  default: return 4;
  }
}

void CalculaContornoPunto(POINT contorno[5], int32_t tam, const PuntoSeguridad *punto) {
  if (!contorno || !punto) return;
  // Half the size is cut to whole pixels before conversion: 4 gives 2, 6 gives 3, and an odd 5
  // would also give 2, a square 4 pixels wide.
  const double h = LongitudPlanoPixeles(static_cast<int32_t>(tam * 0.5));
  // Corners run round the square with the first repeated, so a polyline closes. Entries 1 and 3
  // are opposite corners, and DibujaSimboloCuadro relies on that for its diagonal.
  const Punto esquinas[5] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
  Punto giradas[5];
  GirarPuntos(esquinas, giradas, 5, punto->orientacion);
  for (int i = 0; i < 5; ++i) contorno[i] = PixelDe(punto->x + giradas[i].x, punto->y + giradas[i].y);
}

void DibujaNormalPunto(ContextoDispositivo &dc, COLORREF color, int rop, int32_t tam,
                       const PuntoSeguridad *punto) {
  if (!punto) return;
  double nx = 0, ny = 0, nz = 0;
  ObtenNormalPunto(punto, &nx, &ny, &nz);
  const double r = std::sqrt(nx * nx + ny * ny);
  // The tilt is the angle between the normal and the vertical: 0 for (0, 0, 1), 90° for a
  // horizontal normal. A zero vector counts as untilted.
  const double t = (nz != 0.0 || r != 0.0) ? std::atan2(r, nz) : 0.0;
  // The marker is the tilt's projection: at size 4 a horizontal normal gives 12 pixels, a 30° tilt
  // 6, and a vertical normal no length at all. Its direction comes from the orientation, not from
  // nx and ny.
  const double d = std::sin(t) * LongitudPlanoPixeles(3 * tam);
  const Punto fin = Gira(0.0, d, punto->orientacion);
  const POINT a = PixelDe(punto->x, punto->y), b = PixelDe(punto->x + fin.x, punto->y + fin.y);
  DibujaLineaROP(dc, a.x, a.y, b.x, b.y, color, rop);
}

void DibujaSimboloPunto(ContextoDispositivo &dc, COLORREF color, int rop, const PuntoSeguridad *punto,
                        int32_t tam) {
  if (!punto) return;
  POINT contorno[5];
  CalculaContornoPunto(contorno, tam, punto);
  // Regions are device units: the outline follows the context's map mode.
  dc.PasaLogicoADispositivo(contorno, 5);
  // Painting a region uses the brush and mix mode selected in the context, so both are set for
  // this one call and then put back.
  const Brocha brocha = dc.SeleccionaBrocha(CreaBrochaSolida(color));
  const int mezcla = dc.PonModoMezcla(rop);
  dc.PintaRegion(Region::Poligono(contorno, 5, ALTERNATE));
  dc.PonModoMezcla(mezcla);
  dc.SeleccionaBrocha(brocha);
}

void DibujaSimboloCuadro(ContextoDispositivo &dc, COLORREF color, int rop, const PuntoSeguridad *punto,
                         int32_t tam) {
  if (!punto) return;
  POINT contorno[5];
  CalculaContornoPunto(contorno, tam, punto);
  DibujaPolilineaROP(dc, 5, contorno, color, rop);
  // The diagonal joins the opposite corners 1 and 3, in the coordinates already used for the
  // outline; the contour is not converted to device units here, as lines follow the map mode
  // themselves.
  const int modo = dc.ObtenModoMapeo();
  if (modo == MM_TEXT || modo == MM_LOMETRIC)
    DibujaLineaROP(dc, contorno[1].x, contorno[1].y, contorno[3].x, contorno[3].y, color, rop);
}

namespace {
// Marker and symbol of a point in the colour and mix mode, at the size.
void DibujaMarcaYSimbolo(ContextoDispositivo &dc, const PuntoSeguridad *punto, COLORREF color, int rop,
                         int32_t tam) {
  DibujaNormalPunto(dc, color, rop, tam, punto);
  switch (punto->tipo) {
  case PUNTO_CUADRO_ELECTRICO: DibujaSimboloCuadro(dc, color, rop, punto, tam); break;
  // A test point has no square; its marker and its text label stand for it.
  case PUNTO_PRUEBA: break;
  default: DibujaSimboloPunto(dc, color, rop, punto, tam); break;
  }
}

std::string EtiquetaPunto(const PuntoSeguridad *punto) {
  // Only a test point has visible text, entry 406 of the string table; the other kinds get a
  // single blank.
  return punto->tipo == PUNTO_PRUEBA ? TextoCadena(406) : " ";
}
} // namespace

void DibujaPuntoSeguridad(ContextoDispositivo &dc, const PuntoSeguridad *punto, COLORREF color, int rop) {
  if (!punto) return;
  const int32_t s = TamSimboloTipoPunto(punto->tipo);
  DibujaMarcaYSimbolo(dc, punto, color, rop, s);
  const POINT p = PixelDe(punto->x, punto->y);
  // The font height equals the symbol size and the text hangs from its top, so starting half a
  // size higher centres it on the point: for a test point, 12 high from 6 above.
  EscribeEtiqueta(dc, "Verdana", s, punto->tipo == PUNTO_PRUEBA ? FW_BOLD : FW_NORMAL, color, nullptr, p.x,
                  p.y - s / 2, EtiquetaPunto(punto));
}

COLORREF ColorValorPunto(const PuntoSeguridad *punto, COLORREF colorBajo, COLORREF colorCumple) {
  if (!punto || punto->tipo == PUNTO_PRUEBA) return colorCumple;
  double requerida = punto->iluminanciaRequerida;
  // A negative requirement means the point sets none of its own, and the same convention holds for
  // the objective. Zero is a real requirement, so it does not fall through to the objective.
  if (requerida < 0) {
    const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
    if (!objetivo || objetivo->iluminanciaPuntosSeguridad < 0) return colorCumple;
    requerida = objetivo->iluminanciaPuntosSeguridad;
  }
  // Rounding both sides keeps the colour in line with the two decimals printed: 4.996 against 5
  // compares as 5.00 and meets it, while 4.994 compares as 4.99 and does not.
  return RedondeaMultiplo(punto->iluminanciaCalculada, 0.01) >= RedondeaMultiplo(requerida, 0.01)
             ? colorCumple
             : colorBajo;
}

void DibujaPuntoSeguridadValor(ContextoDispositivo &dc, const PuntoSeguridad *punto, COLORREF color,
                               COLORREF colorBajo, COLORREF colorCumple, COLORREF colorFondo, int rop) {
  if (!punto) return;
  DibujaPuntoSeguridad(dc, punto, color, rop);
  const POINT p = PixelDe(punto->x, punto->y);
  // The value starts a fixed 6 pixels below the point, whatever the symbol's size.
  EscribeEtiqueta(dc, "Verdana", 12, FW_NORMAL, ColorValorPunto(punto, colorBajo, colorCumple), &colorFondo,
                  p.x, p.y + 6, FormateaDecimales(punto->iluminanciaCalculada, 2));
}

void DibujaPuntoSeguridadROP(ContextoDispositivo &dc, const PuntoSeguridad *punto, int rop) {
  DibujaPuntoSeguridad(dc, punto, ColorSeleccion, rop);
}

void DibujaPuntosNumerados(ContextoDispositivo &dc, COLORREF color, bool verValor, bool verNumero,
                           COLORREF colorCumple, COLORREF colorBajo, int32_t direccionY) {
  // The loop dereferences the plan without a test of its own, so these checks must find nothing
  // when there is no current plan.
  if (!HayPuntoDeTipo(PUNTO_SEGURIDAD) && !HayPuntoDeTipo(PUNTO_EXTINTOR) &&
      !HayPuntoDeTipo(PUNTO_CUADRO_ELECTRICO))
    return;
  const Plano *plano = ObtenPlanoActual();
  // Reduces the direction to its sign, with 0 taken as downwards. Below, y - d * n is above the
  // point and y + d * n below it, on either kind of device.
  const int32_t d = direccionY < 0 ? -1 : 1;
  int numero = 0;
  for (const PuntoSeguridad *punto : Elementos<const PuntoSeguridad>(plano->puntosSeguridad)) {
    if (punto->tipo == PUNTO_PRUEBA) continue;
    // Counted after the test points are skipped, so they leave no gap: a safety point, a test
    // point and an extinguisher give 1, none, 2. The count advances even when numbers are not
    // shown.
    ++numero;
    // Size 12 is used for every kind here, not the size from TamSimboloTipoPunto.
    DibujaMarcaYSimbolo(dc, punto, color, R2_COPYPEN, 12);
    const POINT p = PixelDe(punto->x, punto->y);
    EscribeEtiqueta(dc, "Arial", 12, FW_NORMAL, ColorBlanco, nullptr, p.x, p.y - d * 6, EtiquetaPunto(punto));
    if (verValor)
      EscribeEtiqueta(dc, "Arial", 24, FW_NORMAL, ColorValorPunto(punto, colorBajo, colorCumple), nullptr,
                      p.x, p.y + d * 12, FormateaDecimales(punto->iluminanciaCalculada, 2));
    if (verNumero)
      EscribeEtiqueta(dc, "Arial", 24, FW_NORMAL, ColorNegro, nullptr, p.x - 12, p.y - d * 24,
                      FormateaC("%d", numero));
  }
}

void DibujaGiroPunto(ContextoDispositivo &dc, const PuntoSeguridad *punto) {
  if (!punto) return;
  // Taken from pixels, so the guide lines keep the same length on the drawing at any zoom.
  const double largo = LongitudPlanoPixeles(100);
  const double theta = punto->orientacion;
  const Punto girado = Gira(0.0, largo, theta);
  const POINT centro = PixelDe(punto->x, punto->y);
  const POINT arriba = PixelDe(punto->x, punto->y + largo);
  const POINT fin = PixelDe(punto->x + girado.x, punto->y + girado.y);
  DibujaLineaROP(dc, centro.x, centro.y, arriba.x, arriba.y, ColorBlanco, R2_XORPEN);
  DibujaLineaROP(dc, centro.x, centro.y, fin.x, fin.y, ColorBlanco, R2_XORPEN);
  // Without a turn there is no arc, and so no end tangent for the arrowhead.
  if (theta == 0.0) return;
  // The arc from the upright direction to the turned one, angles from +y counter-clockwise.
  constexpr int kPuntosArco = 20;
  const double radio = largo / 3.0;
  POINT arco[kPuntosArco];
  Punto finArco{};
  for (int i = 0; i < kPuntosArco; ++i) {
    // Dividing by 19 makes the 20 points include both ends: i = 0 is upright and i = 19 the full
    // turn. A negative theta sweeps clockwise with the same formula.
    const double a = theta * i / (kPuntosArco - 1);
    // Angles start at +y, hence the minus on the sine: a turn of 90° ends at (-radio, 0), to the
    // left of the centre. After the loop finArco holds the last point, which becomes the arrow
    // tip.
    finArco = Punto{punto->x - radio * std::sin(a), punto->y + radio * std::cos(a)};
    arco[i] = PixelDe(finArco.x, finArco.y);
  }
  DibujaPolilineaROP(dc, kPuntosArco, arco, ColorBlanco, R2_XORPEN);
  const Punto origen{punto->x, punto->y};
  // A quarter turn from the radius gives the tangent pointing back along the arc. For theta = 90°
  // the tip lies at 180° from the centre, so b is 90°, towards where the arc came from, and the
  // barbs open at 45° and 135°.
  const double b = AnguloDireccion(&origen, &finArco) + (theta > 0 ? -kRad90 : kRad90);
  const double barba = LongitudPlanoPixeles(12);
  const POINT flecha[3] = {
      PixelDe(finArco.x + barba * std::cos(b + kRad45), finArco.y + barba * std::sin(b + kRad45)),
      PixelDe(finArco.x, finArco.y),
      PixelDe(finArco.x + barba * std::cos(b - kRad45), finArco.y + barba * std::sin(b - kRad45))};
  DibujaPolilineaROP(dc, 3, flecha, ColorBlanco, R2_XORPEN);
}

// ---------------------------------------------------------------- other

void DibujaLineaPantalla(ContextoDispositivo &dc, COLORREF color, POINT p1, POINT p2, int rop) {
  DibujaLineaROP(dc, p1.x, p1.y, p2.x, p2.y, color, rop);
}

void CalculaExtensionTotal(double rectangulo[4]) {
  if (!rectangulo) return;
  const Plano *plano = ObtenPlanoActual();
  CalculaExtensionPlano(plano, rectangulo);
  // The order is left, top, right, bottom with y upwards, so entries 0 and 3 are minima and 1 and
  // 2 maxima.
  auto amplia = [&](const double caja[4]) {
    if (caja[0] < rectangulo[0]) rectangulo[0] = caja[0];
    if (caja[1] > rectangulo[1]) rectangulo[1] = caja[1];
    if (caja[2] > rectangulo[2]) rectangulo[2] = caja[2];
    if (caja[3] < rectangulo[3]) rectangulo[3] = caja[3];
  };
  if (ListaObtenNumElementos(plano->puntosSeguridad) > 0) {
    // The box starts as the current extent, so if the call leaves it unchanged, widening has no
    // effect. The products' box below starts from the extent already widened by the points.
    double caja[4] = {rectangulo[0], rectangulo[1], rectangulo[2], rectangulo[3]};
    CajaPuntos(caja);
    amplia(caja);
  }
  if (ListaObtenNumElementos(plano->productos) > 0) {
    double caja[4] = {rectangulo[0], rectangulo[1], rectangulo[2], rectangulo[3]};
    CalculaLimitesProductosPlano(caja);
    amplia(caja);
  }
}

void DibujaEjesPlano(ContextoDispositivo &dc, const double ventana[4], double paso, double pasoBase,
                     int32_t direccionY, bool imprimiendo) {
  const Plano *plano = ObtenPlanoActual();
  auto PasaXAPantalla = [plano](double x) { return PasaXPlanoAPantalla(plano, x); };
  auto PasaYAPantalla = [plano](double y) { return PasaYPlanoAPantalla(plano, y); };
  // Pen, font, colours and alignment change several times below; the whole state is saved once
  // here and popped by RestauraEstado(-1), so no path may return between the two.
  dc.GuardaEstado();
  const int32_t f = imprimiendo ? 20 : 12;
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorNegro));
  dc.SeleccionaFuente(Fuente{.alto = f, .cara = "Arial"});
  dc.PonColorTexto(ColorNegro);
  dc.PonModoFondo(TRANSPARENT);

  const double xmin = ventana[0], ymax = ventana[1], xmax = ventana[2], ymin = ventana[3];
  const double g = paso;
  // Used as a factor without being reduced to its sign, unlike in DibujaPuntosNumerados, so
  // callers must pass 1 or -1 for the offsets to be in pixels.
  const int32_t d = direccionY;
  auto linea = [&](double x0, double y0, double x1, double y1) {
    dc.MueveA(PasaXAPantalla(x0), PasaYAPantalla(y0));
    dc.LineaA(PasaXAPantalla(x1), PasaYAPantalla(y1));
  };
  auto texto = [&](uint32_t alineacion, int32_t x, int32_t y, const std::string &t) {
    dc.PonAlineacionTexto(alineacion);
    dc.DibujaTexto(x, y, t);
  };
  linea(xmin, ymin, xmin, ymax);
  texto(TA_BOTTOM | TA_CENTER, PasaXAPantalla(xmin), PasaYAPantalla(ymax) - d * f / 2, "Y (m.)");
  linea(xmin, ymin, xmax, ymin);
  // The title clears the row of values, which starts 8 pixels below the axis and is f high: at f =
  // 12 it begins 20 pixels down.
  texto(TA_TOP | TA_RIGHT, PasaXAPantalla(xmax), PasaYAPantalla(ymin) + d * (8 + f), "X (m.)");

  // The values of one axis that get a tick: multiples of the step within [desde, hasta].
  struct Marcas {
    double primero, ultimo;
  };
  auto marca = [&](double desde, double hasta, bool ejeX) -> Marcas {
    // With no ticks to label, the ends of the window are returned and get the values instead.
    if (g > pasoBase) return {desde, hasta};
    Marcas m{0, 0};
    bool hay = false;
    const double n = std::trunc(std::fabs(hasta - desde) / g + 2);
    // Starting from a whole multiple of the step keeps ticks on multiples rather than on the
    // window's edge. For -3 to 7 with step 1, n is 12: the loop starts at -12, skips up to -3 and
    // marks -3 to 7. The step must be positive, as it both divides and advances.
    for (double val = -n * g; val <= hasta; val += g) {
      if (val < desde) continue;
      if (!hay) m.primero = val;
      hay = true;
      m.ultimo = val;
      // Repeated addition leaves rounding error, so zero is recognised within a tolerance; an
      // exact test could miss the long tick.
      const int32_t largo = std::fabs(val) <= 0.0001 ? 8 : 4;
      if (ejeX) {
        const int32_t px = PasaXAPantalla(val), py = PasaYAPantalla(ymin);
        dc.MueveA(px, py - largo);
        dc.LineaA(px, py + largo);
      } else {
        const int32_t px = PasaXAPantalla(xmin), py = PasaYAPantalla(val);
        dc.MueveA(px - largo, py);
        dc.LineaA(px + largo, py);
      }
    }
    // A window narrower than the step may contain no multiple; its two ends are then labelled.
    if (!hay) return {desde, hasta};
    return m;
  };
  const Marcas mx = marca(xmin, xmax, true);
  const Marcas my = marca(ymin, ymax, false);
  const int32_t filaX = PasaYAPantalla(ymin) + d * 8;
  for (double val : {mx.primero, mx.ultimo})
    texto(TA_TOP | TA_CENTER, PasaXAPantalla(val), filaX, FormateaC("%2.1lf", val));
  // The strict comparison avoids writing zero again when it is already the first or last tick:
  // ticks from -3 to 7 add 0.0, ticks from 0 to 7 do not.
  if (mx.primero < 0 && mx.ultimo > 0) texto(TA_TOP | TA_CENTER, PasaXAPantalla(0.0), filaX, "0.0");
  const int32_t columnaY = PasaXAPantalla(xmin) - 8;
  for (double val : {my.primero, my.ultimo})
    texto(TA_BOTTOM | TA_RIGHT, columnaY, PasaYAPantalla(val) + d * f / 2, FormateaC("%2.1lf", val));
  if (my.primero < 0 && my.ultimo > 0)
    texto(TA_BOTTOM | TA_RIGHT, columnaY, PasaYAPantalla(0.0) + d * f / 2, "0.0");
  dc.RestauraEstado(-1);
}
