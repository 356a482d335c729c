/*
 * Computes where a placed luminaire's axes and light point end up by turning vectors with
 * GiraPunto3D, first by the reference's measuring rotation and then by the placement angles. The
 * axis angles are recovered from the turned Z and Y unit vectors, and the emission offset from a
 * turned vector along Z. CorrigeDireccionGiroMedidas instead applies only the measuring rotation,
 * with its own formulas. All three look up the catalogue reference first and stop when there is
 * none.
 */
#include "core/orientacion_producto.h"

#include "core/comprobar_valores.h"
#include "core/producto_colocado.h"
#include "core/redondeo.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kGradosARadianes = 0.01745329251993791;

struct GiroMedidas {
  double t, f, b;
};

GiroMedidas ObtenGiroMedidas(const ReferenciaCatalogo &r) {
  return {kGradosARadianes * r.GiroMedidasTheta, kGradosARadianes * r.GiroMedidasPhy,
          kGradosARadianes * r.GiroMedidasBeta};
}

void PonCero(double *a) {
  if (a) *a = 0.0;
}
void Pon(double *a, double v) {
  if (a) *a = v;
}

struct Vector3 {
  double x, y, z;
};

// The unit vector as it points once the reference's measuring rotation and the placement angles
// are applied, each component rounded to a millionth.
Vector3 OrientaVector(Vector3 v, const GiroMedidas &g, const ProductoColocado &p) {
  // The order matters, as these rotations do not commute. GiraPunto3D takes its input by value, so
  // the same variables can receive the result.
  GiraPunto3D(v.x, v.y, v.z, g.t, -g.b, -g.f, &v.x, &v.y, &v.z);
  GiraPunto3D(v.x, v.y, v.z, p.alfa, p.beta, p.gamma, &v.x, &v.y, &v.z);
  return {RedondeaMultiplo(v.x, 1e-6), RedondeaMultiplo(v.y, 1e-6), RedondeaMultiplo(v.z, 1e-6)};
}
} // namespace

void GiraPunto3D(double x, double y, double z, double a1, double a2, double a3, double *xs, double *ys,
                 double *zs) {
  // Example: (0, 0, 1) with a1 = 90° and the other angles 0 gives y2 = 1 and z2 = 0, so a positive
  // a1 tips Z towards Y.
  const double x1 = std::cos(a2) * x - std::sin(a2) * y;
  const double y1 = std::sin(a2) * x + std::cos(a2) * y;
  const double y2 = std::sin(a1) * z + std::cos(a1) * y1;
  const double z2 = std::cos(a1) * z - std::sin(a1) * y1;
  const double x3 = std::cos(a3) * x1 - std::sin(a3) * y2;
  const double y3 = std::sin(a3) * x1 + std::cos(a3) * y2;
  Pon(xs, x3);
  Pon(ys, y3);
  Pon(zs, z2);
}

int CalculaAngulosEjesProducto(ProductoColocado *producto, double *angulo1, double *angulo2,
                               double *angulo3) {
  PonCero(angulo1);
  PonCero(angulo2);
  PonCero(angulo3);
  if (!producto) return ORIENTACION_ARGUMENTO_NULO;
  const ReferenciaCatalogo *r = BuscaReferenciaProducto(producto);
  if (!r) return ORIENTACION_SIN_REFERENCIA;
  const GiroMedidas g = ObtenGiroMedidas(*r);
  const Vector3 z = OrientaVector({0, 0, 1}, g, *producto);
  const Vector3 y = OrientaVector({0, 1, 0}, g, *producto);

  // Rounding can leave the component a hair outside [-1, 1], where acos has no value.
  double a1 = std::acos(std::clamp(z.z, -1.0, 1.0));
  if (a1 >= PI) a1 = PI;
  if (a1 <= 0) a1 = 0;
  double a2, a3;
  if (!EsIgual(std::sin(a1), 0)) {
    // GiraPunto3D takes the Z axis to (-sin a1 sin a3, cos a1's partner sin a1 cos a3, cos a1), so
    // a3 comes from x and y while sin a1 is not 0.
    a3 = std::atan2(-z.x, z.y);
    // The turned Y axis has z = -sin a1 cos a2, and cos(PI_MEDIOS - a1) is sin a1, so v is cos a2.
    // Rounding may push it past 1 or -1, hence the limits before acos.
    const double v = -y.z / std::cos(PI_MEDIOS - a1);
    a2 = v >= 1 ? 0.0 : v <= -1 ? PI : std::acos(v);
    // acos loses the sign of a2. This expression equals sin a1 sin a2, so it is negative just when
    // a2 is.
    if (z.x * y.y - z.y * y.x < 0) a2 = -a2;
  } else {
    // The device axis is vertical: the turn about it is read from the Y axis.
    a3 = 0;
    // With a3 fixed at 0 the Y axis gives a2 directly when Z points up. When it points down, a2 =
    // 90° gives Y = (-1, 0, 0): atan2 yields 90°, adding PI makes 270°, and the change of sign
    // gives -270°, the same turn.
    a2 = std::atan2(-y.x, y.y);
    if (EsIgual(std::fabs(a1), PI)) a2 += PI;
    if (z.z < 0) a2 = -a2;
  }
  Pon(angulo1, a1);
  Pon(angulo2, a2);
  Pon(angulo3, a3);
  return ORIENTACION_OK;
}

int CorrigeDireccionGiroMedidas(ProductoColocado *producto, double *polar, double *azimut) {
  if (!producto || !polar || !azimut) return ORIENTACION_ARGUMENTO_NULO;
  const ReferenciaCatalogo *r = BuscaReferenciaProducto(producto);
  // Returning before any write leaves the caller's direction as it was.
  if (!r) return ORIENTACION_SIN_REFERENCIA;
  const GiroMedidas g = ObtenGiroMedidas(*r);
  const double X = std::sin(*polar) * std::cos(*azimut);
  const double Y = std::sin(*polar) * std::sin(*azimut);
  const double Z = std::cos(*polar);
  const double X1 = std::cos(-g.f) * X - std::sin(-g.f) * Y;
  const double Y1 = std::sin(-g.f) * X + std::cos(-g.f) * Y;
  // The middle turn mixes Z and X, not Z and Y as in GiraPunto3D. With only g.t = 90°, a polar
  // angle of 0 becomes 90° at azimuth 180°.
  const double Z2 = std::cos(-g.t) * Z - std::sin(-g.t) * X1;
  const double X2 = std::sin(-g.t) * Z + std::cos(-g.t) * X1;
  const double X3 = std::cos(-g.b) * X2 - std::sin(-g.b) * Y1;
  const double Y3 = std::sin(-g.b) * X2 + std::cos(-g.b) * Y1;
  *azimut = (X3 == 0 && Y3 == 0) ? 0.0 : std::atan2(Y3, X3);
  const double horizontal = std::sqrt(X3 * X3 + Y3 * Y3);
  *polar = (horizontal == 0 && Z2 == 0) ? 0.0 : std::atan2(horizontal, Z2);
  return ORIENTACION_OK;
}

int CalculaDesplazamientoEmision(ProductoColocado *producto, double *dx, double *dy, double *dz) {
  PonCero(dx);
  PonCero(dy);
  PonCero(dz);
  if (!producto) return ORIENTACION_ARGUMENTO_NULO;
  const ReferenciaCatalogo *r = BuscaReferenciaProducto(producto);
  if (!r) return ORIENTACION_SIN_REFERENCIA;
  const double d = r->DistanciaAmarreEmision;
  if (d == 0.0) return ORIENTACION_OK;
  const GiroMedidas g = ObtenGiroMedidas(*r);
  double x, y, z;
  GiraPunto3D(0, 0, d, g.t, -g.b, -g.f, &x, &y, &z);
  GiraPunto3D(x, y, z, producto->alfa, producto->beta, producto->gamma, &x, &y, &z);
  Pon(dx, x);
  Pon(dy, y);
  // The sign of z is reversed here: a distance of 0.1 with every angle 0 gives (0, 0, -0.1).
  Pon(dz, -z);
  return ORIENTACION_OK;
}
