/*
 * Measures elements, finds the one nearest to a point, and counts or locates elements by type.
 * Distances and lengths share RecorreTramos, which hands over consecutive point pairs until its
 * callback returns true; only DistanciaPuntoRecinto adds the closing segment. The lookups by
 * position walk the list with its own cursor, so calling them during another cursor walk loses the
 * caller's place.
 */
#include "core/medidas_recinto.h"

#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/puntos_recinto.h"

#include <cmath>

namespace {

// Distance from p to the segment a–b: to the nearer end when the foot of the perpendicular falls
// outside the segment, else the perpendicular distance. (Measured from each end's own side, so a
// point off to the side beyond an end gets that end's distance, not the line's.)
double DistanciaSegmento(const Punto &p, const Punto &a, const Punto &b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  // t is the foot's position along the segment, 0 at a and 1 at b; a zero-length segment takes 0
  // to avoid dividing by zero. For a (0,0), b (10,0) and p (13,4), t is 1.3, cut to 1, and the
  // distance is 5, not 4.
  double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool EstaOculto(const Recinto *r) { return r->capa && static_cast<const CapaDXF *>(r->capa)->visible == 0; }

// Calls tramo(a, b) for each pair of consecutive points, in order, until it returns true; true then.
template <class F>
bool RecorreTramos(const Recinto *recinto, F tramo) {
  bool primero = true;
  Punto anterior{};
  for (const Punto p : PuntosDe(recinto)) {
    if (!primero && tramo(anterior, p)) return true;
    primero = false;
    anterior = p;
  }
  return false;
}

} // namespace

double DistanciaPuntoRecinto(const Punto *punto, const Recinto *recinto) {
  if (!punto || !recinto || NumPuntosDe(recinto) < 2) return -1.0;
  double minimo = HUGE_VAL; // any distance counts, however far (map coordinates)
  bool hayPrimero = false;
  Punto primero{}, ultimo{};
  RecorreTramos(recinto, [&](const Punto &a, const Punto &b) {
    if (!hayPrimero) primero = a;
    hayPrimero = true;
    ultimo = b;
    const double d = DistanciaSegmento(*punto, a, b);
    if (d < minimo) minimo = d;
    return false;
  });
  if (recinto->cerrado) minimo = std::fmin(minimo, DistanciaSegmento(*punto, ultimo, primero));
  return minimo;
}

Recinto *BuscaRecintoCercano(const Plano *plano, const Punto *punto) {
  if (!plano || !punto) return nullptr;
  // A view from x = 100 to x = 300 gives a limit of 10.
  const double limite = 0.05 * (plano->vistaDerecha - plano->vistaIzquierda);
  Recinto *mejor = nullptr;
  double mejorDistancia = 0.0;
  for (Recinto *r : Elementos<Recinto>(plano->recintos)) {
    if (EstaOculto(r)) continue;
    const double d = DistanciaPuntoRecinto(punto, r);
    // The -1.0 of an element without an outline would otherwise beat any real distance.
    if (d < 0.0) continue;
    if (!mejor || d < mejorDistancia) {
      mejor = r;
      mejorDistancia = d;
    }
  }
  return mejor && mejorDistancia <= limite ? mejor : nullptr;
}

double LongitudRecinto(const Recinto *recinto) {
  if (!recinto || NumPuntosDe(recinto) < 2) return 0.0;
  double total = 0.0;
  RecorreTramos(recinto, [&](const Punto &a, const Punto &b) {
    total += std::hypot(b.x - a.x, b.y - a.y);
    return false;
  });
  return total;
}

int PuntoADistanciaRecinto(const Recinto *recinto, double distancia, Punto *punto) {
  if (!recinto || NumPuntosDe(recinto) < 2 || !punto) return 1;
  double acumulada = 0.0;
  const bool hallado = RecorreTramos(recinto, [&](const Punto &a, const Punto &b) {
    const double tramo = std::hypot(b.x - a.x, b.y - a.y);
    acumulada += tramo;
    // For points (0,0), (10,0), (10,5) and distance 12, the second segment brings the sum to 15,
    // so t = (12 - 10) / 5 = 0.4 and the point is (10,2).
    if (acumulada > distancia) {
      const double t = (distancia - (acumulada - tramo)) / tramo;
      *punto = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      return true;
    }
    // Rounding can leave the sum a hair short of a distance meant to reach a segment's end, such
    // as the total length; within 0.001 that end is taken.
    if (std::fabs(acumulada - distancia) < 0.001) {
      *punto = b;
      return true;
    }
    return false;
  });
  return hallado ? 0 : 1;
}

int RecintoDentroRectangulo(const double rectangulo[4], const Recinto *recinto) {
  if (!rectangulo || !recinto) return -1;
  // y grows upwards, so index 3 is the lower bound and index 1 the upper. The negated test also
  // counts a NaN coordinate as outside.
  for (const Punto p : PuntosDe(recinto))
    if (!(rectangulo[0] <= p.x && p.x <= rectangulo[2] && rectangulo[3] <= p.y && p.y <= rectangulo[1]))
      return 0;
  return 1;
}

int32_t CuentaRecintosTipo(const Lista *lista, int16_t tipo) {
  int32_t cuenta = 0;
  for (const Recinto *r : Elementos<const Recinto>(lista))
    if (r->tipo == tipo) ++cuenta;
  return cuenta;
}

Recinto *ObtenRecintoTipo(Lista *lista, int16_t tipo, int32_t n) {
  if (n < 1) return nullptr;
  int32_t vistos = 0;
  for (auto *r = static_cast<Recinto *>(ListaRebobina(lista)); r;
       r = static_cast<Recinto *>(ListaObtenSiguiente(lista)))
    if (r->tipo == tipo && ++vistos == n) return r;
  return nullptr;
}

int32_t ObtenOrdenRecintoTipo(Lista *lista, const Recinto *recinto) {
  if (!recinto) return 0;
  const int32_t k = CuentaRecintosTipo(lista, recinto->tipo);
  // Position k needs no test: once the first k - 1 fail to match, k is the answer either way. Each
  // step walks the list again from its start, so long lists cost quadratic time.
  for (int32_t i = 1; i < k; ++i)
    if (ObtenRecintoTipo(lista, recinto->tipo, i) == recinto) return i;
  return k;
}
