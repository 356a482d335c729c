/*
 * Builds the second side of a stair from its first side and the cursor, cuts the two sides into
 * joints and flights, and turns these sections into plan outlines, pixel polygons and regions for
 * finding the section under a pixel. Side 2 has to exist first, since the section rebuild needs as
 * many points on it as on side 1. The rebuild stores supports and a centre in each joint; the
 * outline code later reads them from the neighbouring sections to clip flights and close arcs.
 * Sides changed afterwards therefore need a new rebuild, and regions fit only the plan view they
 * were made with.
 */
#include "core/escalera_geometria.h"

#include "core/comprobar_valores.h"
#include "core/escalera.h"
#include "core/escalera_edicion.h"
#include "core/geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/texto_nombrado.h"
#include "core/vista_plano.h"
#include "platform/formato.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

bool Iguales(const Punto &a, const Punto &b) { return EsIgual(a.x, b.x) && EsIgual(a.y, b.y); }

// The n points of a side; empty for a missing list.
std::vector<Punto> PuntosLado(Lista *lado) {
  std::vector<Punto> v;
  for (const Punto *p : Elementos<const Punto>(lado)) v.push_back(*p);
  return v;
}

// Both sides of a stair with a complete side 2: n >= 2 and as many points on side 2.
struct Lados {
  std::vector<Punto> l, r;
  int32_t n() const { return static_cast<int32_t>(l.size()); }
};

// Side 2 may be missing or hold another number of points than side 1. Checking this once here lets
// the rebuild index L and R with the same i without further tests.
std::optional<Lados> LadosCompletos(const Escalera *e) {
  if (!e) return std::nullopt;
  Lados s{PuntosLado(e->lado1), PuntosLado(e->lado2)};
  if (s.l.size() < 2 || s.r.size() != s.l.size()) return std::nullopt;
  return s;
}

double AnguloSegmento(const std::vector<Punto> &p, int32_t i) { return AnguloDireccion(&p[i], &p[i + 1]); }

bool EnCaja(const Punto &a, const Punto &b, const Punto &p) { return PuntoEnCajaTramo(&a, &b, &p); }

// Whether two direction angles have the same slope (the tangents equal within the tolerance; two
// vertical directions are parallel, one vertical and one not are not).
bool MismaPendiente(double a1, double a2) {
  // The tangent blows up near a vertical direction, so verticals are told apart by their cosine
  // before any tangents are compared. Directions half a turn apart, such as 0 and π, count as the
  // same slope, because they lie on parallel lines.
  const bool v1 = EsIgual(std::cos(a1), 0.0), v2 = EsIgual(std::cos(a2), 0.0);
  if (v1 || v2) return v1 && v2;
  return EsIgual(std::tan(a1), std::tan(a2));
}

} // namespace

// --- Second side --------------------------------------------------------------------------------

double LadoAnchoEscalera(const Punto &cursor) {
  const Escalera *e = ObtenEscaleraActual();
  if (!e) return PI_MEDIOS;
  const std::vector<Punto> l = PuntosLado(e->lado1);
  if (l.size() < 2) return PI_MEDIOS;
  const int32_t n = static_cast<int32_t>(l.size());
  // The sign of the turn tells the side. With the last segment along +x and the cursor above its
  // end, the direction from cursor to end points down, so d is negative or beyond π and the result
  // is 3π/2. Without a stair or a segment, π/2 is returned as a default.
  const double d = AnguloDireccion(&cursor, &l[n - 1]) - AnguloSegmento(l, n - 2);
  return d < 0.0 || d > PI ? TRES_PI_MEDIOS : PI_MEDIOS;
}

double AnchoEscaleraEnCursor(const Punto &cursor) {
  const Escalera *e = ObtenEscaleraActual();
  if (!e) return 0.0;
  const std::vector<Punto> l = PuntosLado(e->lado1);
  if (l.size() < 2) return 0.0;
  const int32_t n = static_cast<int32_t>(l.size());
  const double lado = LadoAnchoEscalera(cursor);
  // Projects the line from the last vertex to the cursor on the segment's normal. With a segment
  // along +x and the cursor 3 right of and 4 above its end, the distance is 5 and the cosine's
  // size 4/5, which gives a width of 4; moving the cursor along the segment's direction changes
  // nothing.
  return std::fabs(std::cos(lado - AnguloDireccion(&l[n - 1], &cursor) + AnguloSegmento(l, n - 2))) *
         DistanciaPuntos(&cursor, &l[n - 1]);
}

// Offsets each vertex of side 1 by the width: end vertices along the normal of their only segment,
// inner ones to where the offset lines of both adjoining segments cross. Width and side are read
// from the current stair, which is why the argument must be that same stair. When a point can't be
// appended, the new width and the points added so far stay in place.
int GeneraSegundoLadoEscalera(Escalera *escalera, const Punto &cursor) {
  if (!escalera || !EsEscaleraActual(escalera)) return SEGUNDO_LADO_NULO;
  const std::vector<Punto> l = PuntosLado(escalera->lado1);
  const int32_t n = static_cast<int32_t>(l.size());
  if (n < 2) return SEGUNDO_LADO_SIN_GEOMETRIA;
  // The width is measured and checked before anything is changed, so a cursor on the segment's
  // line leaves the old width and side 2 untouched. The negated comparison also turns away a NaN.
  const double w = AnchoEscaleraEnCursor(cursor);
  if (!(w > TOLERANCIA) || !std::isfinite(w)) return SEGUNDO_LADO_SIN_GEOMETRIA;
  const double lado = LadoAnchoEscalera(cursor);
  escalera->ancho = w;
  ListaDestruye(escalera->lado2);
  // Cleared at once, so that the appends below can't reach the destroyed list through the stair.
  escalera->lado2 = nullptr;
  // The offset of a point along the normal of a segment of angle a, on the cursor's side.
  auto desplaza = [&](const Punto &p, double a) {
    return Punto{p.x - w * std::cos(a + lado), p.y - w * std::sin(a + lado)};
  };
  for (int32_t i = 0; i < n; ++i) {
    Punto r;
    if (i == 0 || i == n - 1) {
      r = desplaza(l[i], AnguloSegmento(l, i == 0 ? 0 : n - 2));
    } else {
      const double a0 = AnguloSegmento(l, i - 1), a1 = AnguloSegmento(l, i);
      const Punto q0 = desplaza(l[i - 1], a0), q1 = desplaza(l[i], a1);
      // For side 1 at (0,0), (4,0), (4,4) and the cursor at (3,4), the width is 1 and the offset
      // lines are y = 1 and x = 3, so the inner vertex becomes (3,1). Parallel segments have no
      // single crossing; there the vertex is moved along the normal of the following segment
      // instead.
      const std::optional<Punto> x = MismaPendiente(a0, a1) ? std::nullopt : CorteRectas(q0, a0, q1, a1);
      r = x ? *x : q1;
    }
    if (AnnadePuntoEscaleraActual(r, 2) != PUNTO_ESCALERA_OK) return SEGUNDO_LADO_SIN_MEMORIA;
  }
  return SEGUNDO_LADO_OK;
}

// --- Queries ------------------------------------------------------------------------------------

TramoEscalera *ObtenTramoEscalera(const Escalera *e, int32_t s) {
  if (!e || !e->tramos || s < 0) return nullptr;
  // List elements are numbered from 1, sections from 0.
  return static_cast<TramoEscalera *>(ListaObtenElemento(e->tramos, s + 1));
}

int32_t NumTramosEscalera(const Escalera *e) {
  return e && e->tramos ? ListaObtenNumElementos(e->tramos) : 0;
}

int32_t NumVerticesEscalera(const Escalera *escalera) {
  if (!escalera) return -1;
  return escalera->lado1 ? ListaObtenNumElementos(escalera->lado1) : 0;
}

std::optional<Punto> PuntoLadoEscalera(const Escalera *escalera, int lado, int32_t i) {
  if (!escalera || i < 0 || (lado != 1 && lado != 2)) return std::nullopt;
  const auto *p =
      static_cast<const Punto *>(ListaObtenElemento(lado == 1 ? escalera->lado1 : escalera->lado2, i + 1));
  if (!p) return std::nullopt;
  return *p;
}

std::optional<Punto> ObtenPuntoContornoEscalera(const Escalera *escalera, int32_t k) {
  const int32_t n = NumVerticesEscalera(escalera);
  if (n <= 0 || k < 0 || k >= 2 * n) return std::nullopt;
  // Side 2 is walked backwards so that the index runs round the stair. With n = 3, k = 2 is L(2),
  // k = 3 is R(2) and k = 5 is R(0).
  return k < n ? PuntoLadoEscalera(escalera, 1, k) : PuntoLadoEscalera(escalera, 2, 2 * n - 1 - k);
}

int32_t IndiceVerticeOpuesto(const Escalera *escalera, int32_t k) {
  const int32_t n = NumVerticesEscalera(escalera);
  if (n <= 0 || k < 0 || k >= 2 * n) return -1;
  // With n = 3, index 1, which is L(1), gives 4, which is R(1). Applying it twice returns the
  // first index.
  return 2 * n - 1 - k;
}

double AnguloSegmentoLado(int32_t i, Lista *puntos) {
  if (!puntos) return -1.0;
  const int32_t n = ListaObtenNumElementos(puntos);
  // A negative index gives 1000.0 too, and so does a list with fewer than two points.
  if (i < 0 || i > n - 2) return 1000.0;
  const auto *a = static_cast<const Punto *>(ListaObtenElemento(puntos, i + 1));
  const auto *b = static_cast<const Punto *>(ListaObtenElemento(puntos, i + 2));
  return AnguloDireccion(a, b);
}

double AnguloEjeTramo(const Escalera *escalera, int32_t j) {
  const int32_t n = NumVerticesEscalera(escalera);
  if (n < 0 || j < 0 || j > n - 2) return -1.0;
  const std::optional<Punto> l0 = PuntoLadoEscalera(escalera, 1, j),
                             l1 = PuntoLadoEscalera(escalera, 1, j + 1);
  const std::optional<Punto> r0 = PuntoLadoEscalera(escalera, 2, j),
                             r1 = PuntoLadoEscalera(escalera, 2, j + 1);
  // A side 2 that is missing or too short for this flight ends here with -1.0, the same value as
  // for a bad index.
  if (!l0 || !l1 || !r0 || !r1) return -1.0;
  const Punto m0 = PuntoMedio(*l0, *r0), m1 = PuntoMedio(*l1, *r1);
  return AnguloDireccion(&m0, &m1);
}

int PuntoApoyoTramo(const Punto &a, const Punto &b, double anguloB, double anguloEje, Punto *apoyo) {
  const std::optional<Punto> x = CorteRectas(a, anguloEje + PI_MEDIOS, b, anguloB);
  // A null apoyo also gives -1, so a caller can't tell it from parallel lines.
  if (!x || !apoyo) return -1;
  *apoyo = *x;
  return 0;
}

// --- Sections -----------------------------------------------------------------------------------

std::string TextoApoyoFueraDeContorno(const ApoyoFueraDeContorno &aviso) {
  return aviso.siguiente
             ? FormateaC(TextoNombrado("ESC_APOYO_SIGUIENTE_FUERA",
                                       "En el vétice: %d el apoyo en el segmento siguiente no pasa por el contorno "),
                         static_cast<int>(aviso.vertice))
             : FormateaC(TextoNombrado("ESC_APOYO_ANTERIOR_FUERA",
                                       "En el vétice: %d el apoyo en el segmento anterior no pasa por el contorno "),
                         static_cast<int>(aviso.vertice));
}

// Works in one pass over the vertex pairs, adding the joint of each pair and then the flight that
// follows it, which gives the alternating order the section indices rely on: n = 3 yields joint,
// flight, joint, flight, joint. The old list is destroyed first, so a failure never brings it
// back; running out of memory midway leaves the sections added so far.
int RehaceTramosEscalera(Escalera *escalera, std::vector<ApoyoFueraDeContorno> *avisos) {
  if (!escalera) return REHACE_TRAMOS_NULA;
  DestruyeListaTramosEscalera(escalera->tramos);
  escalera->tramos = CreaListaTramosEscalera();
  if (!escalera->tramos) return REHACE_TRAMOS_SIN_MEMORIA;
  const std::optional<Lados> lados = LadosCompletos(escalera);
  if (!lados) return REHACE_TRAMOS_SIN_GEOMETRIA;
  const std::vector<Punto> &L = lados->l, &R = lados->r;
  const int32_t n = lados->n();
  std::vector<double> eje(n - 1), a1(n - 1), a2(n - 1);
  for (int32_t j = 0; j + 1 < n; ++j) {
    eje[j] = AnguloEjeTramo(escalera, j);
    a1[j] = AnguloSegmento(L, j);
    a2[j] = AnguloSegmento(R, j);
  }
  auto annade = [&](TramoEscalera *t) {
    if (!t) return false;
    if (ListaAnnade(escalera->tramos, t) == LISTA_OK) return true;
    // The list didn't take the section, so it is still owned here and would leak if not freed.
    LiberaTramoEscalera(t);
    return false;
  };
  // The support of the cut line of flight j through vertex pair i: first the cut through L(i)
  // meeting side 2; when that falls outside side-2 segment j, the cut through R(i) meeting side 1.
  // *desdeL tells which held.
  auto apoyo = [&](int32_t i, int32_t j, bool siguiente, bool *desdeL) {
    Punto s = R[i];
    if (PuntoApoyoTramo(L[i], R[i], a2[j], eje[j], &s) == 0 && EnCaja(R[j], R[j + 1], s)) {
      *desdeL = true;
      return s;
    }
    *desdeL = false;
    // The starting value matters: if the lines are parallel, PuntoApoyoTramo leaves s alone, and
    // the vertex L(i) itself becomes the support, with a warning.
    s = L[i];
    if (PuntoApoyoTramo(R[i], L[i], a1[j], eje[j], &s) != 0 || !EnCaja(L[j], L[j + 1], s))
      if (avisos) avisos->push_back({i, siguiente});
    return s;
  };
  for (int32_t i = 0; i < n; ++i) {
    Punto siguiente{}, anterior{}, centro{};
    bool siguienteDesdeL = false, anteriorDesdeL = false;
    if (i < n - 1) siguiente = apoyo(i, i, true, &siguienteDesdeL);
    if (i > 0) anterior = apoyo(i, i - 1, false, &anteriorDesdeL);
    if (i == 0) {
      // The first joint has no flight before it, so its previous support is the vertex on the side
      // where the next support lies, and its centre is normally the vertex facing it. The last
      // joint does the same with the roles of the supports exchanged.
      anterior = siguienteDesdeL ? R[0] : L[0];
      centro = EnCaja(R[0], R[1], anterior) ? L[0] : R[0];
    } else if (i == n - 1) {
      siguiente = anteriorDesdeL ? R[i] : L[i];
      centro = EnCaja(R[i - 1], R[i], siguiente) ? L[i] : R[i];
    } else {
      const Punto &finAnterior = anteriorDesdeL ? L[i] : R[i];
      const Punto &inicioSiguiente = siguienteDesdeL ? L[i] : R[i];
      // The centre is where the two cut lines meet, each taken through the vertex it really
      // started from. With side 1 at (0,0), (4,0), (4,4) and side 2 at (0,1), (3,1), (3,4), both
      // cuts at vertex 1 start from R(1), the supports are (3,0) and (4,1), and the centre is
      // (3,1). In a straight run the cuts are parallel and the start of the next one serves as
      // centre.
      const std::optional<Punto> x =
          CorteRectas(finAnterior, eje[i - 1] + PI_MEDIOS, inicioSiguiente, eje[i] + PI_MEDIOS);
      centro = x ? *x : inicioSiguiente;
    }
    if (!annade(CreaTramoEscaleraPuntos(TRAMO_UNION_CURVA, &L[i], &R[i], &anterior, &siguiente, &centro)))
      return REHACE_TRAMOS_SIN_MEMORIA;
    if (i < n - 1) {
      const Punto *esquinas[4] = {&L[i], &L[i + 1], &R[i], &R[i + 1]};
      if (!annade(CreaTramoEscalera(TRAMO_PELDANNOS, esquinas, -1.0, -1, -1.0, -1.0)))
        return REHACE_TRAMOS_SIN_MEMORIA;
    }
  }
  return REHACE_TRAMOS_OK;
}

int32_t NumPuntosContornoTramo(const Escalera *escalera, int32_t tramo) {
  const TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  if (!t) return -1;
  switch (t->tipo) {
  case TRAMO_PELDANNOS:
  case TRAMO_RAMPA:
  case TRAMO_UNION_RECTA: return 4;
  // Must agree with the size of what PuntosContornoTramo returns. A curved joint whose arc can't
  // be made still counts 23 here, though its outline is empty.
  case TRAMO_UNION_CURVA: return 3 + kPuntosArcoUnionEscalera;
  default: return 0;
  }
}

namespace {

// The four corners of a flight clipped at the supports of the joints around it.
std::vector<Punto> ContornoTramoConPeldannos(const Escalera *e, int32_t s, const TramoEscalera &t) {
  const TramoEscalera *antes = ObtenTramoEscalera(e, s - 1), *despues = ObtenTramoEscalera(e, s + 1);
  const Punto *p = t.puntos;
  // A support lies on one side only, so it replaces the corner just where it falls within that
  // side's segment; on the other side the corner stays. Index 3 of the joint before is its next
  // support, index 2 of the joint after its previous support. A flight from (0,0)–(4,0) to
  // (0,1)–(3,1) with a support at (3,0) thus ends at (3,0) and (3,1), square to its axis.
  auto recorta = [](const TramoEscalera *union_, int indice, const Punto &a, const Punto &b,
                    const Punto &sino) {
    return union_ && EnCaja(a, b, union_->puntos[indice]) ? union_->puntos[indice] : sino;
  };
  return {recorta(antes, 3, p[0], p[1], p[0]), recorta(despues, 2, p[0], p[1], p[1]),
          recorta(antes, 3, p[2], p[3], p[2]), recorta(despues, 2, p[2], p[3], p[3])};
}

// Picks the arc's ends A and B, samples the arc, then closes the outline over the points facing
// them on the other side. Each closing point is pushed even when it repeats another, which keeps
// the count fixed at 23. With supports (3,0) and (4,1) and both centre and R(i) at (3,1), all
// three closing points are (3,1) and the outline is a quarter disc.
std::vector<Punto> ContornoUnionCurva(const Escalera *e, int32_t s, const TramoEscalera &t) {
  const Punto &l = t.puntos[0], &r = t.puntos[1], &anterior = t.puntos[2], &siguiente = t.puntos[3],
              &centro = t.puntos[4];
  const int32_t ultimo = 2 * (NumVerticesEscalera(e) - 1);
  const bool extremo = s == 0 || s == ultimo;
  Punto a, b;
  if (Iguales(centro, l) || Iguales(centro, r)) {
    a = anterior;
    b = siguiente;
  } else if (extremo) {
    a = l;
    b = r;
  } else {
    // A centre away from both vertices gives no fixed pair of ends, so the four points are sorted
    // by distance from it and the two farthest become A and B, which puts the arc on the outer
    // side of the turn. Three passes suffice, as the last point then falls into place.
    Punto orden[4] = {l, r, anterior, siguiente};
    for (int i = 0; i < 3; ++i) {
      int menor = i;
      for (int k = i + 1; k < 4; ++k)
        if (DistanciaPuntos(&orden[k], &centro) < DistanciaPuntos(&orden[menor], &centro)) menor = k;
      std::swap(orden[i], orden[menor]);
    }
    a = orden[3];
    b = orden[2];
  }
  std::vector<Punto> v;
  {
    // The array is released with free, so the deleter must stay matched to it; the points are
    // copied out before that happens.
    std::unique_ptr<Punto, decltype(&std::free)> arco(
        PuntosArcoCorto(&a, &b, &centro, kPuntosArcoUnionEscalera), &std::free);
    if (!arco) return {};
    v.assign(arco.get(), arco.get() + kPuntosArcoUnionEscalera);
  }
  // The clipped sides of the flights on either side (inner joints only).
  struct Segmento {
    Punto a, b;
    bool Contiene(const Punto &p) const { return EnCaja(a, b, p); }
  };
  std::optional<Segmento> ant1, ant2, sig1, sig2;
  if (!extremo) {
    const TramoEscalera *pa = ObtenTramoEscalera(e, s - 1), *ps = ObtenTramoEscalera(e, s + 1);
    if (pa) {
      const Punto *q = pa->puntos;
      ant1 = Segmento{q[0], EnCaja(q[0], q[1], anterior) ? anterior : q[1]};
      ant2 = Segmento{q[2], EnCaja(q[2], q[3], anterior) ? anterior : q[3]};
    }
    if (ps) {
      const Punto *q = ps->puntos;
      sig1 = Segmento{EnCaja(q[0], q[1], siguiente) ? siguiente : q[0], q[1]};
      sig2 = Segmento{EnCaja(q[2], q[3], siguiente) ? siguiente : q[2], q[3]};
    }
  }
  // Finds which clipped flight side holds the point and returns the end of that flight's other
  // side at this joint. The previous flight is tried before the next one, so a point on both is
  // treated as belonging to the previous. End joints, and points on none of the sides, fall back
  // to the opposite vertex of the pair.
  auto opuesto = [&](const Punto &x) {
    if (!extremo) {
      if (ant1 && ant2 && ant1->Contiene(x)) return ant2->b;
      if (ant1 && ant2 && ant2->Contiene(x)) return ant1->b;
      if (sig1 && sig2 && sig1->Contiene(x)) return sig2->a;
      if (sig1 && sig2 && sig2->Contiene(x)) return sig1->a;
    }
    return Iguales(x, l) ? r : l;
  };
  const Punto ob = opuesto(b), oa = opuesto(a);
  const bool enLado1 = (ant1 && ant1->Contiene(ob)) || (sig1 && sig1->Contiene(ob));
  v.push_back(ob);
  // At the first and last joint there is no flight on one side: the opposite point of B stands
  // for the corner, so that the outline adds no vertex of its own.
  v.push_back(extremo ? ob : (enLado1 ? l : r));
  v.push_back(oa);
  return v;
}

} // namespace

std::vector<Punto> PuntosContornoTramo(const Escalera *escalera, int32_t tramo) {
  const TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  if (!t) return {};
  switch (t->tipo) {
  case TRAMO_PELDANNOS:
  case TRAMO_RAMPA: return ContornoTramoConPeldannos(escalera, tramo, *t);
  // Taken in this order the four points already go round the joint, so the pixel version closes
  // them without exchanging any.
  case TRAMO_UNION_RECTA: return {t->puntos[0], t->puntos[2], t->puntos[1], t->puntos[3]};
  case TRAMO_UNION_CURVA: return ContornoUnionCurva(escalera, tramo, *t);
  default: return {};
  }
}

std::vector<POINT> PuntosContornoTramoPixeles(const Escalera *escalera, int32_t tramo) {
  std::vector<Punto> p = PuntosContornoTramo(escalera, tramo);
  if (p.empty()) return {};
  // A non-empty outline proves that the section exists, so the pointer needs no test.
  const TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  // A flight goes round: start 1, end 1, end 2, start 2.
  if (EsTramoConPeldannos(t->tipo)) std::swap(p[2], p[3]);
  std::vector<POINT> v;
  v.reserve(p.size() + 1);
  for (const Punto &q : p) v.push_back(PasaPuntoPlanoAPantalla(ObtenPlanoActual(), q));
  v.push_back(v.front());
  return v;
}

std::vector<Region> CreaRegionesTramos(const Escalera *escalera) {
  std::vector<Region> regiones;
  const int32_t tramos = escalera && escalera->tramos ? ListaObtenNumElementos(escalera->tramos) : 0;
  for (int32_t s = 0; s < tramos; ++s) {
    const std::vector<POINT> p = PuntosContornoTramoPixeles(escalera, s);
    // A section without an outline still gets an entry, because a region's position in the vector
    // is its section index and BuscaTramoEnPunto returns that position.
    regiones.push_back(Region::Poligono(p.data(), static_cast<int>(p.size()), ALTERNATE));
  }
  return regiones;
}

int BorraRegionesTramos(std::vector<Region> &regiones) {
  regiones.clear();
  return 0;
}

int32_t BuscaTramoEnPunto(int32_t x, int32_t y, const std::vector<Region> &regiones) {
  for (size_t i = 0; i < regiones.size(); ++i)
    if (regiones[i].ContienePunto(x, y)) return static_cast<int32_t>(i);
  return -1;
}

// The output is emptied before the null test, so points from an earlier call never survive.
// Reversing side 2 joins L(n-1) to R(n-1) and keeps the sides from crossing: n = 3 gives L0 L1 L2
// R2 R1 R0 L0. Without side 2 the polyline stays open.
int ContornoEscaleraPixeles(const Escalera *escalera, std::vector<POINT> &puntos) {
  puntos.clear();
  if (!escalera) return 1;
  for (const Punto &p : PuntosLado(escalera->lado1))
    puntos.push_back(PasaPuntoPlanoAPantalla(ObtenPlanoActual(), p));
  const std::vector<Punto> r = PuntosLado(escalera->lado2);
  if (r.empty()) return 0;
  for (auto it = r.rbegin(); it != r.rend(); ++it)
    puntos.push_back(PasaPuntoPlanoAPantalla(ObtenPlanoActual(), *it));
  if (!puntos.empty()) puntos.push_back(puntos.front());
  return 0;
}
