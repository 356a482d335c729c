/*
 * Computes distances, tolerant box tests, line crossings, direction angles and sampled arcs on
 * plane points. The arc builders share one path: the two ends become angles and radii around the
 * centre, the start and sweep are chosen, and LlenaArco fills a block from ReservaPuntos that then
 * belongs to the caller. Near-vertical lines and near-coincident points are picked out with
 * EsIgual before a tangent or arctangent is used. Nothing is kept between calls, but the functions
 * that take a list move its cursor.
 */
#include "core/geometria.h"

#include "core/comprobar_valores.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// n must be positive, since a negative count would turn into a huge size_t. Callers pass 1 or an n
// already checked to be at least 2, and test the result for null.
Punto *ReservaPuntos(int32_t n) {
  return static_cast<Punto *>(std::calloc(static_cast<size_t>(n), sizeof(Punto)));
}

// One axis of PuntoEnCajaTramo: the smaller coordinate is the low end (a's on a tie).
bool EjeEnIntervalo(double a, double b, double p) {
  // Ordering the two ends makes the test independent of the segment's direction: a = 5 and b = 2
  // give the range 2 to 5.
  const double bajo = b < a ? b : a;
  const double alto = b < a ? a : b;
  return EsMenorOIgual(bajo, p) && EsMayorOIgual(alto, p);
}

// Fills n points from angle s through s + d, with the radius going from r1 to r2. desdeEjeY
// measures the angles from +Y towards -X.
void LlenaArco(Punto *puntos, int32_t n, const Punto &centro, double s, double d, double r1, double r2,
               bool desdeEjeY) {
  // The divisor n - 1 puts the first point on s and the last on s + d, so n must be at least 2.
  // With n = 5, f takes 0, 0.25, 0.5, 0.75 and 1.
  for (int32_t i = 0; i < n; i++) {
    const double f = static_cast<double>(i) / (n - 1);
    const double t = s + d * f;
    // The last radius is r2 itself, because r1 + (r2 - r1) can differ from it by rounding.
    const double r = i == n - 1 ? r2 : r1 + (r2 - r1) * f;
    // This is the inverse of AnguloDesdeEjeY: t = 0 lies straight above the centre and t = π/2
    // lies to its left.
    if (desdeEjeY)
      puntos[i] = {centro.x - r * std::sin(t), centro.y + r * std::cos(t)};
    else
      puntos[i] = {centro.x + r * std::cos(t), centro.y + r * std::sin(t)};
  }
}

// The arc from the end with the smaller angle to the other, counter-clockwise.
Punto *ArcoCreciente(const Punto *a, const Punto *b, const Punto *centro, int32_t n, bool desdeEjeY) {
  if (!a || !b || !centro || n < 2) return nullptr;
  Punto *puntos = ReservaPuntos(n);
  if (!puntos) return nullptr;
  const double alfaA = desdeEjeY ? AnguloDesdeEjeY(centro, a) : AnguloDireccion(centro, a);
  const double alfaB = desdeEjeY ? AnguloDesdeEjeY(centro, b) : AnguloDireccion(centro, b);
  // Each radius has to follow its own end through this ordering. Ends at 350° and 10° give s = 10°
  // and a sweep of 340°, so the arc does not pass through the direction where the angle measure
  // wraps round: +X normally, -Y when desdeEjeY is set.
  const bool empiezaEnA = alfaA <= alfaB;
  const double s = empiezaEnA ? alfaA : alfaB;
  const double e = empiezaEnA ? alfaB : alfaA;
  const double r1 = DistanciaPuntos(empiezaEnA ? a : b, centro);
  const double r2 = DistanciaPuntos(empiezaEnA ? b : a, centro);
  LlenaArco(puntos, n, *centro, s, e - s, r1, r2, desdeEjeY);
  return puntos;
}

// Distance from p to the segment a-b (to a when the segment has no length).
double DistanciaPuntoTramo(const Punto &p, const Punto &a, const Punto &b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double l2 = dx * dx + dy * dy;
  double t = 0;
  // t is the position of p's projection along the segment, clamped so that a projection beyond an
  // end counts as that end. For a = (0, 0), b = (4, 0), p = (6, 3), t goes from 1.5 to 1 and the
  // distance is measured to (4, 0), about 3.61.
  if (l2 > 0) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0);
  const Punto proyeccion{a.x + t * dx, a.y + t * dy};
  return DistanciaPuntos(&p, &proyeccion);
}

} // namespace

double DistanciaPuntos(const Punto *a, const Punto *b) {
  if (!a || !b) return -1.0;
  return std::sqrt((a->x - b->x) * (a->x - b->x) + (a->y - b->y) * (a->y - b->y));
}

bool PuntoEnCajaTramo(const Punto *a, const Punto *b, const Punto *p) {
  if (!a || !b || !p) return false;
  return EjeEnIntervalo(a->x, b->x, p->x) && EjeEnIntervalo(a->y, b->y, p->y);
}

bool PuntoEnCajaTramoLista(Lista *lista, int32_t tramo, const Punto *p) {
  // The upper limit keeps tramo + 2 from overflowing int32_t.
  if (!lista || !p || tramo < 0 || tramo > INT32_MAX - 2) return false;
  const auto *a = static_cast<const Punto *>(ListaObtenElemento(lista, tramo + 1));
  const auto *b = static_cast<const Punto *>(ListaObtenElemento(lista, tramo + 2));
  return a && b && PuntoEnCajaTramo(a, b, p);
}

Punto *InterseccionRectas(const Punto *p1, double angulo1, const Punto *p2, double angulo2) {
  if (!p1 || !p2) return nullptr;
  const double a1 = NormalizaAngulo(angulo1);
  const double a2 = NormalizaAngulo(angulo2);
  // A line has no sense of travel, so directions half a turn apart are parallel too: 0.5 and 0.5 +
  // π give null.
  if (EsIgual(a1, a2) || EsIgual(std::fabs(a1 - a2), PI)) return nullptr;
  Punto *r = ReservaPuntos(1);
  if (!r) return nullptr;
  const double t1 = std::tan(a1);
  const double t2 = std::tan(a2);
  // A vertical line has no usable slope, so its x comes straight from its point and y from the
  // other line. The parallel test above has already dealt with two vertical lines.
  if (EsIgual(a1, PI_MEDIOS) || EsIgual(a1, TRES_PI_MEDIOS)) {
    r->x = p1->x;
    r->y = (r->x - p2->x) * t2 + p2->y;
  } else if (EsIgual(a2, PI_MEDIOS) || EsIgual(a2, TRES_PI_MEDIOS)) {
    r->x = p2->x;
    r->y = (r->x - p1->x) * t1 + p1->y;
  } else {
    // Solves y1 + t1·(x - x1) = y2 + t2·(x - x2) for x. Lines through (0, 0) at 45° and (4, 0) at
    // 135° have slopes 1 and -1, giving x = 4 / 2 = 2 and then y = 2.
    r->x = (-t2 * p2->x + p2->y + t1 * p1->x - p1->y) / (t1 - t2);
    r->y = (r->x - p1->x) * t1 + p1->y;
  }
  return r;
}

double AnguloDireccion(const Punto *a, const Punto *b) {
  if (!a || !b) return 0;
  double angulo;
  if (EsIgual(a->x, b->x)) {
    if (EsIgual(a->y, b->y))
      angulo = 0;
    else
      angulo = b->y > a->y ? PI_MEDIOS : TRES_PI_MEDIOS;
  } else {
    angulo = std::atan2(b->y - a->y, b->x - a->x);
  }
  // atan2 answers between -π and π, so directions below the X axis need shifting: from (0, 0) to
  // (1, -1), -π/4 becomes 7π/4.
  return NormalizaAngulo(angulo);
}

double AnguloDesdeEjeY(const Punto *a, const Punto *b) {
  if (!a || !b) return 0;
  if (EsIgual(a->x, b->x)) {
    if (EsIgual(a->y, b->y) || b->y > a->y) return 0;
    return PI;
  }
  // Swapping the arguments and negating x moves the zero to +Y and makes the angle grow towards
  // -X: a point directly to the left gives π/2, one to the right -π/2.
  return std::atan2(-(b->x - a->x), b->y - a->y);
}

Punto *PuntosArcoCorto(const Punto *a, const Punto *b, const Punto *centro, int32_t n) {
  if (!a || !b || !centro || n < 2) return nullptr;
  Punto *puntos = ReservaPuntos(n);
  if (!puntos) return nullptr;
  const double alfaA = AnguloDireccion(centro, a);
  const double alfaB = AnguloDireccion(centro, b);
  const bool empiezaEnA = alfaA <= alfaB;
  double s = empiezaEnA ? alfaA : alfaB;
  double e = empiezaEnA ? alfaB : alfaA;
  double r1 = DistanciaPuntos(empiezaEnA ? a : b, centro);
  double r2 = DistanciaPuntos(empiezaEnA ? b : a, centro);
  // Ends at 350° (a) and 10° (b) first give s = 10° and d = 340°. That is over half a turn, so the
  // arc starts at 350° instead and sweeps 20°, running past 360° without harm to the sine and
  // cosine. A sweep of exactly π is kept as it is.
  double d = e - s;
  if (d > PI) {
    // The shorter arc runs from the larger angle on through 2π.
    std::swap(s, e);
    std::swap(r1, r2);
    d = DOS_PI - d;
  }
  LlenaArco(puntos, n, *centro, s, d, r1, r2, false);
  if (!EsIgual(alfaA, s)) std::reverse(puntos, puntos + n); // always from a to b
  return puntos;
}

Punto *PuntosArco(const Punto *a, const Punto *b, const Punto *centro, int32_t n) {
  return ArcoCreciente(a, b, centro, n, false);
}

Punto *PuntosArcoDesdeEjeY(const Punto *a, const Punto *b, const Punto *centro, int32_t n) {
  return ArcoCreciente(a, b, centro, n, true);
}

double DistanciaPuntoPolilinea(const Punto *p, Lista *lista) {
  if (!p || !lista) return -1.0;
  const int32_t m = ListaObtenNumElementos(lista);
  if (m <= 0) return -1.0;
  // Any distance counts, however far (map coordinates); no segment gives 1e8.
  double mejor = HUGE_VAL;
  const auto *anterior = static_cast<const Punto *>(ListaObtenElemento(lista, 1));
  // List positions count from 1, so m points give m - 1 segments. The last point is not joined to
  // the first unless the list repeats it.
  for (int32_t k = 2; k <= m; k++) {
    const auto *actual = static_cast<const Punto *>(ListaObtenElemento(lista, k));
    const double d = DistanciaPuntoTramo(*p, *anterior, *actual);
    if (d < mejor) mejor = d;
    anterior = actual;
  }
  return mejor == HUGE_VAL ? 1e8 : mejor;
}

int GirarPuntos(const Punto *origen, Punto *destino, int32_t n, double angulo) {
  if (!origen || !destino || n <= 0) return -1;
  const double c = std::cos(angulo), s = std::sin(angulo);
  for (int32_t i = 0; i < n; i++)
    destino[i] = {c * origen[i].x - s * origen[i].y, s * origen[i].x + c * origen[i].y};
  return 0;
}

Punto CentroidePuntos(const Punto *puntos, int32_t n, bool cerrado) {
  // A square stored as 5 points averages 4 of them; counting the repeated corner twice would pull
  // the mean towards it. A closed array of one point leaves none.
  const int32_t m = cerrado ? n - 1 : n;
  if (!puntos || m <= 0) return {0, 0};
  double sx = 0, sy = 0;
  for (int32_t i = 0; i < m; i++) {
    sx += puntos[i].x;
    sy += puntos[i].y;
  }
  return {sx / m, sy / m};
}

std::optional<Punto> CorteRectas(const Punto &p1, double angulo1, const Punto &p2, double angulo2) {
  Punto *q = InterseccionRectas(&p1, angulo1, &p2, angulo2);
  if (!q) return std::nullopt;
  // The point is copied out before its heap block is released.
  const Punto corte = *q;
  std::free(q);
  return corte;
}

Punto PuntoMedio(const Punto &a, const Punto &b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }
