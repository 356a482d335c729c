/*
 * Gives the lux that one catalogue luminaire throws on a horizontal plane, without needing a plan.
 * Preparation runs once for a position and orientation; the evaluation then reads its result for
 * as many points as wanted. They share no state beyond that value, and when its emite is false the
 * evaluation returns 0.
 */
#include "calculation/iluminancia_luminaria_aislada.h"

#include "calculation/fotometria.h"
#include "core/caras_rotulo.h"
#include "core/producto_colocado.h"
#include "core/referencia_catalogo.h"

#include <cmath>

LuminariaCalculo PreparaLuminariaAislada(const ReferenciaCatalogo *referencia, const Fotometria *fotometria,
                                         double x, double y, double z, double alfa, double beta, double gamma,
                                         int16_t numRotulos, uint8_t carasRotulo, double factorFlujo) {
  LuminariaCalculo l;
  if (!referencia || !fotometria || referencia->LT == -1.0) return l;
  // The emission offset and the sign rules read the reference through a placed product; a
  // temporary one stands for it while the luminaire is prepared.
  ProductoColocado *producto = CreaProductoColocado();
  if (!producto) return l;
  producto->tipo = static_cast<uint16_t>(referencia->TipoDpOrbel);
  producto->referencia = referencia->Referencia;
  producto->codigoReferencia = referencia->Codigos;
  producto->x = x;
  producto->y = y;
  producto->z = z;
  producto->alfa = alfa;
  producto->beta = beta;
  producto->gamma = gamma;
  producto->numRotulos = numRotulos;
  producto->carasConRotulo = carasRotulo;
  producto->carasPosibles = ObtenPosiblePosicionRotulo(referencia);
  producto->carasObligadasEmergencia = ObtenPosicionRotuloObligadaEmerg(referencia);
  producto->carasObligadasSegunda = ObtenPosicionRotuloObligadaPRed(referencia);
  l = PreparaLuminariaConFotometria(producto, referencia, fotometria);
  LiberaProductoColocado(producto);
  // The product was released just above, so its address must not leave with the result.
  l.producto = nullptr;
  // A negative factor leaves the prepared flux alone, while 0 is applied. Both fluxes are scaled
  // alike to keep their ratio.
  if (l.emite && factorFlujo >= 0.0) {
    l.flujo *= factorFlujo;
    l.flujoCaraRotulo *= factorFlujo;
  }
  return l;
}

double CalculaIluminanciaLuminariaAislada(const LuminariaCalculo &l, double x, double y, double h) {
  if (!l.emite) return 0.0;
  const double dz = l.sz - h;
  if (dz < 0.0) return 0.0;
  const double ddx = x - l.sx, ddy = y - l.sy;
  const double r2 = ddx * ddx + ddy * ddy + dz * dz;
  // At the source itself the direction and the distance are undefined: no value.
  if (r2 == 0.0) return 0.0;
  double g, c;
  DireccionLuminaria(l, x, y, h, &g, &c);
  const double e0 = EmisionLuminaria(l, g, c);
  // The negated test also stops a NaN emission.
  if (!(e0 > 0.0)) return 0.0;
  // With e0 = 100, 1.5 m sideways and dz = 2, r2 is 6.25 and the result is 200 / 15.625 = 12.8 lx.
  const double e = e0 * dz / (r2 * std::sqrt(r2));
  return std::isfinite(e) ? e : 0.0;
}
