/*
 * Gives the area of a figure made of four quarter ellipses and paints it on a plan view. Painting
 * starts from the polygon, whose points are worked out in view pixels relative to the luminaire,
 * turned by its angle and cut to whole pixels; the drawing step then shifts them to their place
 * and fills them. The object keeps its measures in metres and changes nothing, so one figure can
 * serve several views.
 */
#include "core/elipse_cobertura.h"

#include "core/comprobar_valores.h"
#include "core/vista_plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/objetos_graficos.h"
#include "platform/region.h"

#include <cmath>
#include <numbers>

ElipseCobertura::ElipseCobertura(double centroX, double centroY, double semiejeXPositivo,
                                 double semiejeXNegativo, double semiejeYPositivo, double semiejeYNegativo)
    : centroX_(centroX), centroY_(centroY), xPositivo_(semiejeXPositivo), xNegativo_(semiejeXNegativo),
      yPositivo_(semiejeYPositivo), yNegativo_(semiejeYNegativo) {}

double ElipseCobertura::CalculaArea() const {
  // An absent semi-axis would enter the sum as a negative length: 3, -1, 2, 2 would give 2π
  // instead of no area.
  for (double s : {xPositivo_, xNegativo_, yPositivo_, yNegativo_})
    if (EsIgual(s, -1.0)) return -1.0;
  const double a1 = xPositivo_, a2 = xNegativo_, b1 = yPositivo_, b2 = yNegativo_;
  return std::numbers::pi / 4 * (a1 * b1 + a2 * b1 + a2 * b2 + a1 * b2);
}

std::unique_ptr<POINT[]> ElipseCobertura::CalculaPoligono(int32_t n, const Plano *plano,
                                                          double angulo) const {
  if (!plano || n < 1) return nullptr;
  // Lengths in pixels of the view; the y ones carry the view's y direction.
  auto enX = [plano](double v) {
    // Subtracting the position of 0 cancels the view's offset and leaves a length.
    return v >= 0.0 ? double(PasaXPlanoAPantalla(plano, v) - PasaXPlanoAPantalla(plano, 0.0)) : 0.0;
  };
  auto enY = [plano](double v) {
    return v >= 0.0 ? double(PasaYPlanoAPantalla(plano, v) - PasaYPlanoAPantalla(plano, 0.0)) : 0.0;
  };
  const double xp = enX(xPositivo_), xn = enX(xNegativo_), yp = enY(yPositivo_), yn = enY(yNegativo_);
  if (xp == 0.0 && xn == 0.0 && yp == 0.0 && yn == 0.0) return nullptr;
  // The angle is negated because the turn is applied to pixels, where y runs against the plan's y.
  const double phi = -angulo, c = std::cos(phi), s = std::sin(phi);
  const double cx0 = PasaXPlanoAPantalla(plano, centroX_) - PasaXPlanoAPantalla(plano, 0.0);
  const double cy0 = PasaYPlanoAPantalla(plano, centroY_) - PasaYPlanoAPantalla(plano, 0.0);
  const int32_t cx = static_cast<int32_t>(std::trunc(cx0 * c - cy0 * s));
  const int32_t cy = static_cast<int32_t>(std::trunc(cx0 * s + cy0 * c));
  const int32_t total = 4 * n;
  auto puntos = std::make_unique<POINT[]>(static_cast<size_t>(total));
  for (int32_t k = 0; k <= total - 2; ++k) {
    const double theta = k * 2 * std::numbers::pi / total;
    double a, b;
    // The quarter is chosen before the turn: with n = 2, k = 3 gives 135°, so xn and yp apply.
    switch (ObtenCuadranteAngulo(theta)) {
    case 1:
      a = xp;
      b = yp;
      break;
    case 2:
      a = xn;
      b = yp;
      break;
    case 3:
      a = xn;
      b = yn;
      break;
    default:
      a = xp;
      b = yn;
      break;
    }
    const double ct = std::cos(theta), st = std::sin(theta);
    // The offsets are cut towards zero before the centre is added, so the outline keeps its shape
    // wherever the centre falls.
    puntos[k] = {static_cast<int32_t>(std::trunc(a * ct * c - b * st * s)) + cx,
                 static_cast<int32_t>(std::trunc(a * ct * s + b * st * c)) + cy};
  }
  puntos[total - 1] = puntos[0];
  return puntos;
}

void ElipseCobertura::Dibuja(ContextoDispositivo &dc, const Plano *plano, int32_t n, double angulo, double dx,
                             double dy, COLORREF color, int rop) const {
  auto puntos = CalculaPoligono(n, plano, angulo);
  if (!puntos) return;
  const int32_t total = 4 * n;
  for (int32_t i = 0; i < total; ++i)
    puntos[i] = {static_cast<int32_t>(std::trunc(puntos[i].x + dx)),
                 static_cast<int32_t>(std::trunc(puntos[i].y + dy))};
  const Pluma plumaAnterior = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, color));
  const Brocha brochaAnterior = dc.SeleccionaBrocha(CreaBrochaSolida(color));
  const int ropAnterior = dc.PonModoMezcla(rop);
  if (total < 3)
    dc.Polilinea(puntos.get(), total);
  else
    dc.PintaRegion(Region::Poligono(puntos.get(), total, ALTERNATE));
  // The previous mode, brush and pen go back so that later drawing is unaffected.
  dc.PonModoMezcla(ropAnterior);
  dc.SeleccionaBrocha(brochaAnterior);
  dc.SeleccionaPluma(plumaAnterior);
}
