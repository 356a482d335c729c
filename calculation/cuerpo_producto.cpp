#include "calculation/cuerpo_producto.h"

#include "core/caras_rotulo.h"
#include "core/geometria.h"
#include "core/orientacion_producto.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto.h"
#include "core/vista_plano.h"

#include <cmath>
#include <vector>

namespace {

bool TieneVista(const Plano *plano) { return plano && plano->escala != 0.0; }

// Plan length of n pixels at the plan's view.
double LongitudPixeles(const Plano *plano, int32_t n) {
  return PasaXPantallaAPlano(plano, n) - PasaXPantallaAPlano(plano, 0);
}

// A length raised to 2 pixels' length when it is shorter on the screen.
double AlMenosDosPixeles(const Plano *plano, double v) {
  if (PasaXPlanoAPantalla(plano, v) - PasaXPlanoAPantalla(plano, 0) < 2) return LongitudPixeles(plano, 2);
  return v;
}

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
constexpr int32_t kEsquinas[6][4] = {{3, 0, 2, 1}, {2, 3, 1, 0}, {3, 2, 0, 1},
                                     {0, 3, 1, 2}, {3, 0, 2, 1}, {0, 3, 1, 2}};

// 0 … 5 for the face codes 1, 2, 4, 8, 16, 32; -1 for anything else.
int IndiceCara(int32_t cara) {
  for (int i = 0; i < 6; ++i)
    if (cara == (1 << i)) return i;
  return -1;
}

Punto Media4(const Punto *p) {
  return {(p[0].x + p[1].x + p[2].x + p[3].x) / 4.0, (p[0].y + p[1].y + p[2].y + p[3].y) / 4.0};
}

} // namespace

void ObtenMedidasProducto(const Plano *plano, double *semilargo, double *semiancho, double *fondo,
                          int32_t monocromo) {
  double l = SemilargoCuerpo, w = SemianchoCuerpo, t = FondoCuerpo;
  if (TieneVista(plano)) {
    const double s = LongitudPixeles(plano, monocromo ? 12 : 6);
    const double k = SemilargoCuerpo >= s ? 1.0 : std::fabs(s / SemilargoCuerpo);
    l = AlMenosDosPixeles(plano, k * SemilargoCuerpo);
    w = AlMenosDosPixeles(plano, k * SemianchoCuerpo);
    t = AlMenosDosPixeles(plano, k * FondoCuerpo);
  }
  if (semilargo) *semilargo = l;
  if (semiancho) *semiancho = w;
  if (fondo) *fondo = t;
}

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

void ProyectaPuntosProducto(const Punto *entrada, Punto *salida, ProductoColocado *producto, int32_t n) {
  if (!entrada || !salida || n <= 0) return;
  const Angulos a = AngulosProducto(producto);
  std::vector<Punto> girados(static_cast<size_t>(n));
  GirarPuntos(entrada, girados.data(), n, a.a2);
  for (Punto &p : girados) p.x *= std::cos(a.a1);
  GirarPuntos(girados.data(), salida, n, a.a3);
}

void ElevaPuntosProducto(const Punto *entrada, Punto *salida, double altura, ProductoColocado *producto,
                         int32_t n) {
  if (!entrada || !salida || n <= 0) return;
  const Angulos a = AngulosProducto(producto);
  const double d = std::sin(a.a1) * altura;
  for (int32_t i = 0; i < n; ++i)
    salida[i] = {entrada[i].x - d * std::sin(a.a3), entrada[i].y + d * std::cos(a.a3)};
}

bool CalculaPoligonoCara(const Plano *plano, ProductoColocado *producto, Punto poligono[5], int32_t monocromo,
                         int32_t cara) {
  if (!producto || IndiceCara(cara) < 0) return false;
  Punto base[5], b[5], u[5];
  CalculaContornoBase(plano, producto, base, monocromo);
  double t = 0;
  ObtenMedidasProducto(plano, nullptr, nullptr, &t, monocromo);
  ProyectaPuntosProducto(base, b, producto, 5);
  ElevaPuntosProducto(b, u, t, producto, 5);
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
  return true;
}

Punto CalculaCentroProducto(const Plano *plano, ProductoColocado *producto, int32_t monocromo) {
  double sx = 0, sy = 0;
  for (int i = 0; i < 6; ++i) {
    Punto p[5];
    if (!CalculaPoligonoCara(plano, producto, p, monocromo, 1 << i)) return {0, 0};
    const Punto c = Media4(p);
    sx += c.x;
    sy += c.y;
  }
  return {sx / 6.0, sy / 6.0};
}

int32_t ObtenIndiceEsquina(int32_t esquina, int32_t cara) {
  const int i = IndiceCara(cara);
  if (i < 0 || esquina < 1 || esquina > 4) return -1;
  return kEsquinas[i][esquina - 1];
}

bool ObtenEsquinaCara(const Plano *plano, ProductoColocado *producto, int32_t cara, Punto *esquina,
                      int32_t monocromo, int32_t numero) {
  const int32_t indice = ObtenIndiceEsquina(numero, cara);
  Punto p[5];
  if (!esquina || indice < 0 || !CalculaPoligonoCara(plano, producto, p, monocromo, cara)) return false;
  const Punto c = CalculaCentroProducto(plano, producto, monocromo);
  *esquina = {p[indice].x - c.x + producto->x, p[indice].y - c.y + producto->y};
  return true;
}

bool CalculaCentroCara(const Plano *plano, ProductoColocado *producto, int32_t cara, int32_t monocromo,
                       Punto *centro) {
  Punto e[4];
  if (!centro) return false;
  for (int32_t n = 1; n <= 4; ++n)
    if (!ObtenEsquinaCara(plano, producto, cara, &e[n - 1], monocromo, n)) return false;
  *centro = Media4(e);
  return true;
}

bool CalculaNormalCara(int32_t cara, ProductoColocado *producto, double normal[3]) {
  if (!normal) return false;
  normal[0] = normal[1] = normal[2] = 0.0;
  const int i = IndiceCara(cara);
  if (!producto || i < 0) return false;
  const Angulos a = AngulosProducto(producto);
  GiraPunto3D(kNormales[i][0], kNormales[i][1], -kNormales[i][2], a.a1, a.a2, a.a3, &normal[0], &normal[1],
              &normal[2]);
  return true;
}
