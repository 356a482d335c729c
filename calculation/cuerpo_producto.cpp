/*
 * Turns a placed product into the plan-view outline of a box: a base outline, a second outline
 * raised from it by the depth, and six faces cut from those ten points. Control runs from the
 * product's angles and the view-dependent measures to both outlines, then to face polygons and the
 * body's centre. Points start around a local origin; most position results subtract the centre and
 * add the product's x, y. Sign outlines and pictogram placement build on the same body. Nothing is
 * kept between calls, so a changed view or product shows up on the next call, while a filled
 * CuerpoProducto stays as it was.
 */
#include "calculation/cuerpo_producto.h"

#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/ficha_rotulo.h"
#include "core/gestor_productos.h"
#include "core/geometria.h"
#include "core/orientacion_producto.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto.h"
#include "core/vista_plano.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A missing plan and a zero scale both count as having no view. The pixel minimums are then
// skipped and the real measures are used, so no length is drawn from a conversion that has no
// scale.
bool TieneVista(const Plano *plano) { return plano && plano->escala != 0.0; }

// Plan length of n pixels at the plan's view.
double LongitudPixeles(const Plano *plano, int32_t n) {
  // Subtracting the plan position of pixel 0 takes out the view's offset and leaves a length
  // instead of a coordinate.
  return PasaXPantallaAPlano(plano, n) - PasaXPantallaAPlano(plano, 0);
}

// A length raised to 2 pixels' length when it is shorter on the screen.
double AlMenosDosPixeles(const Plano *plano, double v) {
  if (PasaXPlanoAPantalla(plano, v) - PasaXPlanoAPantalla(plano, 0) < 2) return LongitudPixeles(plano, 2);
  return v;
}

// In radians: a1 is the tilt, whose sine sets how far the raised outline moves in plan; a3 gives
// the direction of that move; a2 decides how the tilt is shared among the four side faces.
struct Angulos {
  double a1 = 0, a2 = 0, a3 = 0;
};

Angulos AngulosProducto(ProductoColocado *producto) {
  Angulos a;
  CalculaAngulosEjesProducto(producto, &a.a1, &a.a2, &a.a3);
  return a;
}

// Local normal of each face, in the order 1, 2, 4, 8, 16, 32.
constexpr double kNormales[6][3] = {{0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
// Polygon indices of corners 1 … 4 of each face.
// Local "up" of each face.
constexpr double kArribas[6][3] = {{0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}};
// Corners 1-2 form one edge and 3-4 the opposite one, while 1-3 and 2-4 join them. On the side
// faces 1 and 2 lie on the base and 3 and 4 on the raised outline. The numbers index the point
// order of PoligonoDeCara, so neither can be reordered alone; BordePictogramaCon relies on the
// pairing.
constexpr int32_t kEsquinas[6][4] = {{3, 0, 2, 1}, {2, 3, 1, 0}, {3, 2, 0, 1},
                                     {0, 3, 1, 2}, {3, 0, 2, 1}, {0, 3, 1, 2}};

// 0 … 5 for the face codes 1, 2, 4, 8, 16, 32; -1 for anything else.
int IndiceCara(int32_t cara) {
  // The code must be exactly one bit: 8 gives 3, while 0 or a combination such as 6 gives -1.
  for (int i = 0; i < 6; ++i)
    if (cara == (1 << i)) return i;
  return -1;
}

// Takes the first four points and leaves out a polygon's fifth, which repeats the first and would
// pull the mean towards it.
Punto Media4(const Punto *p) {
  return {(p[0].x + p[1].x + p[2].x + p[3].x) / 4.0, (p[0].y + p[1].y + p[2].y + p[3].y) / 4.0};
}

} // namespace

// Half length, half width and depth in plan units, enlarged when the body would be too small to
// see. Any output pointer may be null.
void ObtenMedidasProducto(const Plano *plano, double *semilargo, double *semiancho, double *fondo,
                          int32_t monocromo) {
  double l = SemilargoCuerpo, w = SemianchoCuerpo, t = FondoCuerpo;
  if (TieneVista(plano)) {
    const double s = LongitudPixeles(plano, monocromo ? 12 : 6);
    // One factor for the three measures keeps the body's proportions. If the half length were 0.1
    // and the 6 pixels covered 0.3, k would be 3 and the width and depth would triple too. The
    // 2-pixel minimum comes afterwards, measure by measure, and can alter the proportions of a
    // very thin body.
    const double k = SemilargoCuerpo >= s ? 1.0 : std::fabs(s / SemilargoCuerpo);
    l = AlMenosDosPixeles(plano, k * SemilargoCuerpo);
    w = AlMenosDosPixeles(plano, k * SemianchoCuerpo);
    t = AlMenosDosPixeles(plano, k * FondoCuerpo);
  }
  if (semilargo) *semilargo = l;
  if (semiancho) *semiancho = w;
  if (fondo) *fondo = t;
}

// Returns 2 when signs can go on both a y side (faces 2, 4) and an x side (8, 16), 1 for the x
// sides alone, and 0 otherwise, which includes a product with no possible side face.
int32_t ObtenTipoMontajeRotulos(const ProductoColocado *producto) {
  const bool lados = EsCaraPosibleRotulo(2, producto) || EsCaraPosibleRotulo(4, producto);
  const bool extremos = EsCaraPosibleRotulo(8, producto) || EsCaraPosibleRotulo(16, producto);
  if (lados && extremos) return 2;
  return extremos ? 1 : 0;
}

void CalculaContornoBase(const Plano *plano, const ProductoColocado *producto, Punto contorno[5],
                         int32_t monocromo) {
  double l = 0, w = 0;
  ObtenMedidasProducto(plano, &l, &w, nullptr, monocromo);
  double a = l, b = w; // kind 0: long along x
  // The long dimension follows the faces that can carry signs: kind 1 swaps the axes so that faces
  // 8 and 16 are the long ones, and kind 2 makes the base square so that all four sides are
  // equally long.
  switch (ObtenTipoMontajeRotulos(producto)) {
  case 1: a = w, b = l; break;
  case 2: a = l, b = l; break;
  default: break;
  }
  contorno[0] = {-a, b};
  contorno[1] = {-a, -b};
  contorno[2] = {a, -b};
  contorno[3] = {a, b};
  contorno[4] = {-a, b};
}

namespace {

void ProyectaConAngulos(const Punto *entrada, Punto *salida, const Angulos &a, int32_t n) {
  // The body's outlines have 5 points: those stay on the stack.
  Punto fijos[8];
  std::vector<Punto> dinamicos;
  Punto *girados = fijos;
  if (n > 8) {
    dinamicos.resize(static_cast<size_t>(n));
    girados = dinamicos.data();
  }
  GirarPuntos(entrada, girados, n, a.a2);
  const double c = std::cos(a.a1);
  for (int32_t i = 0; i < n; ++i) girados[i].x *= c;
  GirarPuntos(girados, salida, n, a.a3);
}

// Expects points already projected, since it adds one and the same offset to all of them. With a1
// = 0 the offset is zero and the raised outline falls on the base, so the side faces shrink to
// segments. With a1 = π/2, a3 = 0 and a height of 1 the points move by (0, 1).
void ElevaConAngulos(const Punto *entrada, Punto *salida, double altura, const Angulos &a, int32_t n) {
  const double d = std::sin(a.a1) * altura;
  const double dx = -d * std::sin(a.a3), dy = d * std::cos(a.a3);
  for (int32_t i = 0; i < n; ++i) salida[i] = {entrada[i].x + dx, entrada[i].y + dy};
}

// The base outline turned with the product (b) and raised by the depth (u): every face is made of
// these points. The product's angles are worked out once.
void CalculaBaseYTechoCon(const Plano *plano, const ProductoColocado *producto, int32_t monocromo,
                          const Angulos &a, Punto b[5], Punto u[5]) {
  Punto base[5];
  CalculaContornoBase(plano, producto, base, monocromo);
  double t = 0;
  ObtenMedidasProducto(plano, nullptr, nullptr, &t, monocromo);
  ProyectaConAngulos(base, b, a, 5);
  ElevaConAngulos(b, u, t, a, 5);
}

void CalculaBaseYTecho(const Plano *plano, ProductoColocado *producto, int32_t monocromo, Punto b[5],
                       Punto u[5]) {
  CalculaBaseYTechoCon(plano, producto, monocromo, AngulosProducto(producto), b, u);
}

// Face 1 is the raised outline and 32 the base; each side face joins one base edge to the same
// edge raised. Any other code falls into the branch of 16, so callers check it with IndiceCara
// first.
void PoligonoDeCara(int32_t cara, const Punto b[5], const Punto u[5], Punto poligono[5]) {
  auto pon = [&](Punto p0, Punto p1, Punto p2, Punto p3) {
    poligono[0] = p0, poligono[1] = p1, poligono[2] = p2, poligono[3] = p3, poligono[4] = p0;
  };
  switch (cara) {
  case 1: pon(u[0], u[1], u[2], u[3]); break;
  case 32: pon(b[0], b[1], b[2], b[3]); break;
  case 2: pon(u[0], u[3], b[3], b[0]); break;
  case 4: pon(u[1], u[2], b[2], b[1]); break;
  case 8: pon(b[0], u[0], u[1], b[1]); break;
  default: // 16
    pon(b[3], u[3], u[2], b[2]);
    break;
  }
}

// Each of the eight corners belongs to three faces, so the mean of the six face centres is also
// the mean of the corners. The result is in the local frame, without the product's x, y.
Punto CentroDeBaseYTecho(const Punto b[5], const Punto u[5]) {
  double sx = 0, sy = 0;
  for (int i = 0; i < 6; ++i) {
    Punto p[5];
    PoligonoDeCara(1 << i, b, u, p);
    const Punto c = Media4(p);
    sx += c.x;
    sy += c.y;
  }
  return {sx / 6.0, sy / 6.0};
}

} // namespace

void ProyectaPuntosProducto(const Punto *entrada, Punto *salida, ProductoColocado *producto, int32_t n) {
  if (!entrada || !salida || n <= 0) return;
  ProyectaConAngulos(entrada, salida, AngulosProducto(producto), n);
}

void ElevaPuntosProducto(const Punto *entrada, Punto *salida, double altura, ProductoColocado *producto,
                         int32_t n) {
  if (!entrada || !salida || n <= 0) return;
  ElevaConAngulos(entrada, salida, altura, AngulosProducto(producto), n);
}

// Works the angles out once and stores the outlines unshifted, with the centre and the position
// beside them. ObtenPoligonoCaraCuerpo and CalculaAngulosCarasCuerpo can then serve all faces
// without going back to the product.
bool CalculaCuerpoProducto(const Plano *plano, ProductoColocado *producto, int32_t monocromo,
                           CuerpoProducto *cuerpo) {
  if (!producto || !cuerpo) return false;
  const Angulos a = AngulosProducto(producto);
  CalculaBaseYTechoCon(plano, producto, monocromo, a, cuerpo->base, cuerpo->techo);
  cuerpo->centro = CentroDeBaseYTecho(cuerpo->base, cuerpo->techo);
  cuerpo->x = producto->x;
  cuerpo->y = producto->y;
  cuerpo->a1 = a.a1;
  cuerpo->a2 = a.a2;
  cuerpo->a3 = a.a3;
  return true;
}

bool ObtenPoligonoCaraCuerpo(const CuerpoProducto &cuerpo, int32_t cara, Punto poligono[5]) {
  if (IndiceCara(cara) < 0) return false;
  Punto p[5];
  PoligonoDeCara(cara, cuerpo.base, cuerpo.techo, p);
  // Moves the body's centre onto the product's position: with the centre at (0.1, 0) and the
  // product at (5, 3), a corner at (0.4, 0.2) ends at (5.3, 3.2).
  for (int i = 0; i < 5; ++i)
    poligono[i] = {p[i].x - cuerpo.centro.x + cuerpo.x, p[i].y - cuerpo.centro.y + cuerpo.y};
  return true;
}

// The polygon stays in the local frame. A caller that wants it on the plan must subtract
// CalculaCentroProducto, taken with the same monocromo, and add the product's position.
bool CalculaPoligonoCara(const Plano *plano, ProductoColocado *producto, Punto poligono[5], int32_t monocromo,
                         int32_t cara) {
  if (!producto || IndiceCara(cara) < 0) return false;
  Punto b[5], u[5];
  CalculaBaseYTecho(plano, producto, monocromo, b, u);
  PoligonoDeCara(cara, b, u, poligono);
  return true;
}

Punto CalculaCentroProducto(const Plano *plano, ProductoColocado *producto, int32_t monocromo) {
  if (!producto) return {0, 0};
  Punto b[5], u[5];
  CalculaBaseYTecho(plano, producto, monocromo, b, u);
  return CentroDeBaseYTecho(b, u);
}

// Corner numbers start at 1. Corner 1 of face 1 is polygon point 3; a number outside 1 to 4 or an
// unknown face gives -1, which must not be used as an index.
int32_t ObtenIndiceEsquina(int32_t esquina, int32_t cara) {
  const int i = IndiceCara(cara);
  if (i < 0 || esquina < 1 || esquina > 4) return -1;
  return kEsquinas[i][esquina - 1];
}

bool ObtenEsquinaCara(const Plano *plano, ProductoColocado *producto, int32_t cara, Punto *esquina,
                      int32_t monocromo, int32_t numero) {
  const int32_t indice = ObtenIndiceEsquina(numero, cara);
  if (!esquina || indice < 0 || !producto) return false;
  Punto b[5], u[5], p[5];
  CalculaBaseYTecho(plano, producto, monocromo, b, u);
  PoligonoDeCara(cara, b, u, p);
  // The shift uses the centre of the whole body, not of this face, so corners taken from different
  // faces still meet.
  const Punto c = CentroDeBaseYTecho(b, u);
  *esquina = {p[indice].x - c.x + producto->x, p[indice].y - c.y + producto->y};
  return true;
}

bool CalculaCentroCara(const Plano *plano, ProductoColocado *producto, int32_t cara, int32_t monocromo,
                       Punto *centro) {
  if (!centro || !producto || IndiceCara(cara) < 0) return false;
  Punto b[5], u[5], p[5];
  CalculaBaseYTecho(plano, producto, monocromo, b, u);
  PoligonoDeCara(cara, b, u, p);
  const Punto c = CentroDeBaseYTecho(b, u);
  Punto e[4];
  for (int32_t n = 1; n <= 4; ++n) {
    const Punto &q = p[ObtenIndiceEsquina(n, cara)];
    e[n - 1] = {q.x - c.x + producto->x, q.y - c.y + producto->y};
  }
  *centro = Media4(e);
  return true;
}

namespace {

// The face's normal and up direction with the product's angles already worked out (i a face index).
void NormalCaraCon(int i, const Angulos &a, double normal[3]) {
  // The table's z is passed negated, so face 1 of an unturned product gives (0, 0, 1).
  // CalculaColocacionPictograma chooses its layout by the sign of this z, so a change here also
  // moves and turns pictograms.
  GiraPunto3D(kNormales[i][0], kNormales[i][1], -kNormales[i][2], a.a1, a.a2, a.a3, &normal[0], &normal[1],
              &normal[2]);
}

void ArribaCaraCon(int i, const Angulos &a, double arriba[3]) {
  GiraPunto3D(kArribas[i][0], kArribas[i][1], kArribas[i][2], -a.a1, a.a2, a.a3, &arriba[0], &arriba[1],
              &arriba[2]);
}

} // namespace

bool CalculaNormalCara(int32_t cara, ProductoColocado *producto, double normal[3]) {
  if (!normal) return false;
  // Cleared before the other checks, so a failed call leaves a zero vector instead of old values.
  normal[0] = normal[1] = normal[2] = 0.0;
  const int i = IndiceCara(cara);
  if (!producto || i < 0) return false;
  NormalCaraCon(i, AngulosProducto(producto), normal);
  return true;
}

namespace {

// Distance from p to the segment a-b.
double DistanciaPuntoSegmento(Punto p, Punto a, Punto b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double l2 = dx * dx + dy * dy;
  // The projection of p as a fraction of the segment; the clamp below turns points beyond an end
  // into the distance to that end. A segment of zero length gives t = 0, the distance to a, and
  // avoids dividing by zero.
  double t = l2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// A dot product brought to exactly ±1 within the tolerance (and never past it), for acos.
double CosenoAcotado(double c) {
  // Rounding can push a dot product just past 1, where acos gives NaN. The snap also makes nearly
  // aligned directions compare as equal.
  if (std::fabs(c - 1.0) < TOLERANCIA) return 1.0;
  if (std::fabs(c + 1.0) < TOLERANCIA) return -1.0;
  return std::clamp(c, -1.0, 1.0);
}

// Raised to the plan length of n pixels when shorter than n pixels on the screen.
double AlMenosPixeles(const Plano *plano, double v, int32_t n) {
  if (!TieneVista(plano)) return v;
  if (PasaXPlanoAPantalla(plano, v) - PasaXPlanoAPantalla(plano, 0) < n) return LongitudPixeles(plano, n);
  return v;
}

} // namespace

bool CalculaArribaCara(int32_t cara, ProductoColocado *producto, double arriba[3]) {
  if (!arriba) return false;
  arriba[0] = arriba[1] = arriba[2] = 0.0;
  const int i = IndiceCara(cara);
  if (!producto || i < 0) return false;
  ArribaCaraCon(i, AngulosProducto(producto), arriba);
  return true;
}

namespace {

// Inclination of each face from 0 to π, in face-code order. The turn a3 does not enter, because
// turning the body in plan leaves its inclinations alone. With a1 = 0 the faces give 0, four times
// π/2, and π; with a1 = π/2 and a2 = 0 face 2 gives π and face 4 gives 0.
void AngulosCarasCon(const Angulos &a, double angulos[6]) {
  const double s1 = std::sin(a.a1);
  const double crudos[6] = {a.a1,
                            std::acos(std::clamp(-std::cos(a.a2) * s1, -1.0, 1.0)),
                            std::acos(std::clamp(std::cos(a.a2) * s1, -1.0, 1.0)),
                            std::acos(std::clamp(std::sin(a.a2) * s1, -1.0, 1.0)),
                            std::acos(std::clamp(-std::sin(a.a2) * s1, -1.0, 1.0)),
                            PI + a.a1};
  for (int i = 0; i < 6; ++i) {
    double v = NormalizaAngulo(crudos[i]);
    // Folds the upper half turn back, as an inclination has no side: for a1 = 0.5 face 32 starts
    // at about 3.64 and ends at about 2.64, which is π - 0.5.
    if (v > PI) v = DOS_PI - v;
    angulos[i] = v;
  }
}

} // namespace

void CalculaAngulosCaras(ProductoColocado *producto, double angulos[6]) {
  AngulosCarasCon(AngulosProducto(producto), angulos);
}

void CalculaAngulosCarasCuerpo(const CuerpoProducto &cuerpo, double angulos[6]) {
  AngulosCarasCon(Angulos{cuerpo.a1, cuerpo.a2, cuerpo.a3}, angulos);
}

// Picks the smallest unused angle six times. The strict comparison leaves equal angles in
// face-code order, so the result does not vary between calls; `mejor < 0` accepts the first unused
// face, so an index is found in each round.
void OrdenaCarasPorAngulo(const double angulos[6], int32_t caras[6], double ordenados[6]) {
  bool usado[6] = {};
  for (int k = 0; k < 6; ++k) {
    int mejor = -1;
    for (int i = 0; i < 6; ++i)
      if (!usado[i] && (mejor < 0 || angulos[i] < angulos[mejor])) mejor = i;
    usado[mejor] = true;
    caras[k] = 1 << mejor;
    ordenados[k] = angulos[mejor];
  }
}

// An invalid face or a null product gives 0, which is also a real angle, so callers that must tell
// them apart have to check beforehand.
double ObtenAnguloCara(ProductoColocado *producto, int32_t cara) {
  const int i = IndiceCara(cara);
  if (!producto || i < 0) return 0.0;
  double angulos[6];
  CalculaAngulosCaras(producto, angulos);
  return angulos[i];
}

void ObtenMedidasProductoPixeles(const Plano *plano, int32_t monocromo, int32_t medidas[2]) {
  double l = 0, w = 0;
  ObtenMedidasProducto(plano, &l, &w, nullptr, monocromo);
  medidas[0] = std::max(2, PasaXPlanoAPantalla(plano, l) - PasaXPlanoAPantalla(plano, 0));
  medidas[1] = std::max(2, PasaXPlanoAPantalla(plano, w) - PasaXPlanoAPantalla(plano, 0));
}

// Gives zeros when there is no sign record or a dimension in it is zero;
// CalculaColocacionPictograma takes a zero as the signal to try another source.
void CalculaSemidimensionesPictograma(const Plano *plano, double *semiancho, double *semialto,
                                      int32_t monocromo, const FichaRotulo *ficha) {
  double a = 0.0, h = 0.0;
  if (ficha) {
    // Halves the record's full width and divides it by a thousand in one step: 300 becomes 0.15.
    a = ficha->Anchura * 0.0005;
    h = ficha->Altura * 0.0005;
    // Both must be non-zero because the factor below divides by the width. That factor also
    // multiplies the height, so the sign keeps its shape until the 2-pixel minimum acts.
    if (a != 0.0 && h != 0.0 && TieneVista(plano)) {
      const double s = LongitudPixeles(plano, monocromo ? 12 : 6);
      const double k = a >= s ? 1.0 : s / a;
      a = AlMenosPixeles(plano, a * k, 2);
      h = AlMenosPixeles(plano, h * k, 2);
    }
  }
  if (semiancho) *semiancho = a;
  if (semialto) *semialto = h;
}

// Outline of the sign on one face, placed on the plan. Face 32 is refused. The base outline is
// widened by g on all sides, then the edge belonging to the face is projected and raised; face 1
// uses the whole outline.
bool CalculaPoligonoRotulo(const Plano *plano, ProductoColocado *producto, Punto poligono[5],
                           int32_t monocromo, int32_t cara) {
  if (!producto || !poligono || IndiceCara(cara) < 0 || cara == 32) return false;
  double w = 0, t = 0;
  ObtenMedidasProducto(plano, nullptr, &w, &t, monocromo);
  double g = 0.0;
  if (monocromo)
    g = AlMenosPixeles(plano, cara == 1 ? w : 1.5 * w, cara == 1 ? 3 : 5);
  else
    g = AlMenosPixeles(plano, cara == 1 ? w / 3.0 : w / 2.0, 2);
  Punto base[5];
  CalculaContornoBase(plano, producto, base, monocromo);
  base[0].x -= g, base[0].y += g;
  base[1].x -= g, base[1].y -= g;
  base[2].x += g, base[2].y -= g;
  base[3].x += g, base[3].y += g;
  Punto borde[4];
  int32_t n = 2;
  switch (cara) {
  case 1:
    for (int i = 0; i < 4; ++i) borde[i] = base[i];
    n = 4;
    break;
  case 2: borde[0] = base[0], borde[1] = base[3]; break;
  case 4: borde[0] = base[1], borde[1] = base[2]; break;
  case 8: borde[0] = base[0], borde[1] = base[1]; break;
  default: borde[0] = base[3], borde[1] = base[2]; break; // 16
  }
  // For a side face n is 2 and just the first two entries of each array are filled; the polygon
  // built below reads no further.
  Punto pb[4], pt[4];
  ProyectaPuntosProducto(borde, pb, producto, n);
  // Raising must follow projection, since it works on projected points. Face 1 goes up to 1.5
  // times the depth, beyond the body's own raised face, while a side sign spans the depth from
  // base to top.
  ElevaPuntosProducto(pb, pt, cara == 1 ? 1.5 * t : t, producto, n);
  if (cara == 1) {
    for (int i = 0; i < 4; ++i) poligono[i] = pt[i];
    poligono[4] = pt[0];
  } else {
    poligono[0] = pb[0], poligono[1] = pt[0], poligono[2] = pt[1], poligono[3] = pb[1], poligono[4] = pb[0];
  }
  // The body's centre is used, not the centre of the widened sign, so that the sign keeps its
  // place relative to the faces.
  const Punto c = CalculaCentroProducto(plano, producto, monocromo);
  for (int i = 0; i < 5; ++i)
    poligono[i] = {poligono[i].x - c.x + producto->x, poligono[i].y - c.y + producto->y};
  return true;
}

namespace {

// CalculaBordePictograma with the product's angles worked out once: the corners and the centre of
// the face are those of ObtenEsquinaCara and CalculaCentroCara, from one body.
bool BordePictogramaCon(const Plano *plano, ProductoColocado *producto, int32_t cara, int32_t monocromo,
                        const Angulos &angulos, double *angulo, Punto borde[2], const double normal[3],
                        const double arriba[3], double separacion) {
  const int indiceCara = IndiceCara(cara);
  if (!producto || indiceCara < 0) return false;
  Punto cb[5], cu[5], cp[5];
  CalculaBaseYTechoCon(plano, producto, monocromo, angulos, cb, cu);
  PoligonoDeCara(cara, cb, cu, cp);
  const Punto cc = CentroDeBaseYTecho(cb, cu);
  Punto c[4];
  for (int32_t n = 1; n <= 4; ++n) {
    const Punto &q = cp[ObtenIndiceEsquina(n, cara)];
    c[n - 1] = {q.x - cc.x + producto->x, q.y - cc.y + producto->y};
  }
  Punto a[2], b[2];
  // When corners 1 and 2 coincide in plan, that edge is seen end-on and has no direction, so the
  // other pair of opposite edges, 1-3 and 2-4, is taken.
  if (std::fabs(c[0].x - c[1].x) > TOLERANCIA || std::fabs(c[0].y - c[1].y) > TOLERANCIA) {
    a[0] = c[0], a[1] = c[1], b[0] = c[2], b[1] = c[3];
  } else {
    a[0] = c[0], a[1] = c[2], b[0] = c[1], b[1] = c[3];
  }
  const double theta = AnguloDireccion(&a[0], &a[1]);
  const double p = theta + PI_MEDIOS, m = theta - PI_MEDIOS;
  const double dp[2] = {std::cos(p), std::sin(p)}, dm[2] = {std::cos(m), std::sin(m)};
  // True when the perpendicular p lies at least as close to v as m does; a tie goes to p. Only the
  // plan components of v count.
  auto eligeP = [&](const double v[3]) {
    return std::acos(CosenoAcotado(dp[0] * v[0] + dp[1] * v[1])) <=
           std::acos(CosenoAcotado(dm[0] * v[0] + dm[1] * v[1]));
  };
  bool usaP = false;
  // An up direction that shows in plan decides the side. When it has no plan component the normal
  // decides, and the choice is reversed for a face whose inclination is π.
  if (arriba && (arriba[0] != 0.0 || arriba[1] != 0.0)) {
    usaP = eligeP(arriba);
  } else if (normal) {
    usaP = eligeP(normal);
    double angulosCaras[6];
    AngulosCarasCon(angulos, angulosCaras);
    if (EsIgual(angulosCaras[indiceCara], PI)) usaP = !usaP;
  }
  const double phi = usaP ? p : m;
  const double u[2] = {std::cos(phi), std::sin(phi)};
  const Punto centro = Media4(c);
  // Both edges are moved one unit along u before measuring, because unmoved they can be equally
  // far from the centre. With edges at y = 0.2 and y = -0.2 and u = (0, 1) the distances become
  // 1.2 and 0.8, so the farther one is the edge on the side of u.
  const double da =
      DistanciaPuntoSegmento(centro, {a[0].x + u[0], a[0].y + u[1]}, {a[1].x + u[0], a[1].y + u[1]});
  const double db =
      DistanciaPuntoSegmento(centro, {b[0].x + u[0], b[0].y + u[1]}, {b[1].x + u[0], b[1].y + u[1]});
  const Punto *e = da < db ? b : a;
  borde[0] = {e[0].x + separacion * u[0], e[0].y + separacion * u[1]};
  borde[1] = {e[1].x + separacion * u[0], e[1].y + separacion * u[1]};
  if (angulo) *angulo = phi;
  return true;
}

} // namespace

bool CalculaBordePictograma(const Plano *plano, ProductoColocado *producto, int32_t cara, int32_t monocromo,
                            double *angulo, Punto borde[2], const double normal[3], const double arriba[3],
                            double separacion) {
  if (!producto || IndiceCara(cara) < 0) return false;
  return BordePictogramaCon(plano, producto, cara, monocromo, AngulosProducto(producto), angulo, borde,
                            normal, arriba, separacion);
}

// Finds the corner, size and rotation of the pictogram next to the face's outer edge. The outputs
// are written at the end, so a failed call leaves `colocacion` untouched.
bool CalculaColocacionPictograma(const Plano *plano, ProductoColocado *producto, int32_t cara,
                                 ColocacionPictograma *colocacion, int32_t monocromo) {
  const int i = IndiceCara(cara);
  if (!producto || !colocacion || i < 0 || cara == 32) return false;
  const Angulos angulos = AngulosProducto(producto);
  double n[3], u[3];
  NormalCaraCon(i, angulos, n);
  ArribaCaraCon(i, angulos, u);
  const FichaRotulo *ficha = nullptr;
  if (TieneRotuloCara(cara, producto) && producto->tablaRotulos &&
      producto->tablaRotulos->caras[i].codigoRotulo > 0)
    ficha = BuscaFichaRotulo(producto->tablaRotulos->caras[i].codigoRotulo);
  double sa = 0, sh = 0;
  CalculaSemidimensionesPictograma(plano, &sa, &sh, monocromo, ficha);
  // The size comes from the sign record, else from the product's sign half dimensions, else from
  // the body's half length and half width. One missing dimension replaces both, so the two come
  // from the same source.
  if (sa == 0.0 || sh == 0.0) ObtenSemidimensionesRotulo(producto, &sa, &sh);
  if (sa == 0.0 || sh == 0.0) ObtenMedidasProducto(plano, &sa, &sh, nullptr, monocromo);
  const double w = 2.0 * sa, h = 2.0 * sh;
  const bool plano_ = n[2] < 0.0;
  double phi = 0.0;
  Punto borde[2];
  if (!BordePictogramaCon(plano, producto, cara, monocromo, angulos, &phi, borde, n, u, 0.01)) return false;
  const Punto medio{(borde[0].x + borde[1].x) / 2.0, (borde[0].y + borde[1].y) / 2.0};
  const double d = AnguloDireccion(&borde[0], &borde[1]);
  double r = 0.0;
  // Chooses the way along the edge so that the height direction of CalculaRectanguloPictograma, r
  // - π/2, points away from the body, or towards it when `plano_` is set. With d = 0 and phi =
  // π/2, r is π, or 0 with `plano_`.
  if (EsIgual(NormalizaAngulo(phi - d), PI_MEDIOS))
    r = plano_ ? d : d + PI;
  else
    r = plano_ ? d + PI : d;
  // Going back half the width from the middle of the edge centres the pictogram on it.
  double x = medio.x - w / 2.0 * std::cos(r), y = medio.y - w / 2.0 * std::sin(r);
  // Here the height runs back towards the body, so the corner starts one height further out; the
  // rectangle then covers the same strip beside the edge.
  if (plano_) {
    x += h * std::cos(phi);
    y += h * std::sin(phi);
  }
  colocacion->anclaje = 1;
  colocacion->esquinaX = x;
  colocacion->esquinaY = y;
  colocacion->ancho = w;
  colocacion->alto = h;
  colocacion->rotacion = NormalizaAngulo(r);
  return true;
}

void CalculaRectanguloPictograma(const ColocacionPictograma &c, double margen, Punto rectangulo[4]) {
  const double cr = std::cos(c.rotacion), sr = std::sin(c.rotacion);
  // Along the width (cr, sr); across towards the height (sr, -cr).
  const double w = c.ancho + 2.0 * margen, h = c.alto + 2.0 * margen;
  // The first corner moves back by the margin along both axes. With rotation 0, corner (0, 0),
  // size 2 by 1 and margin 0.5 it is (-0.5, 0.5), and the opposite one is (2.5, -1.5). The four
  // points are not closed with a fifth.
  const Punto p0{c.esquinaX - margen * cr - margen * sr, c.esquinaY - margen * sr + margen * cr};
  rectangulo[0] = p0;
  rectangulo[1] = {p0.x + w * cr, p0.y + w * sr};
  rectangulo[2] = {rectangulo[1].x + h * sr, rectangulo[1].y - h * cr};
  rectangulo[3] = {p0.x + h * sr, p0.y - h * cr};
}
