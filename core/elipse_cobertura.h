// ElipseCobertura: the coverage ellipse of an emergency luminaire, from its coverage distances: a
// centre offset and four semi-axes (towards +x, -x, +y, -y in the luminaire's own frame), so the
// figure is four quarter ellipses. Metres; -1.0 marks an absent semi-axis (no area can be given),
// and a negative semi-axis counts as 0 when drawing. Pixels are those of the given plan's view.
#pragma once

#include "platform/colores.h"
#include "platform/tipos_dibujo.h"

#include <cstdint>
#include <memory>

class ContextoDispositivo;
struct Plano;

class ElipseCobertura {
public:
  ElipseCobertura(double centroX, double centroY, double semiejeXPositivo, double semiejeXNegativo,
                  double semiejeYPositivo, double semiejeYNegativo);

  double ObtenSemiejeXPositivo() const { return xPositivo_; }
  double ObtenSemiejeXNegativo() const { return xNegativo_; }
  double ObtenSemiejeYPositivo() const { return yPositivo_; }
  double ObtenSemiejeYNegativo() const { return yNegativo_; }
  // The covered area in square metres, (π/4)(a1 + a2)(b1 + b2); -1.0 when a semi-axis is absent.
  double CalculaArea() const;
  // 4n pixel points (the last equal to the first) of the figure turned by the angle (radians)
  // about the luminaire, relative to it; null when all four semi-axes are 0 in pixels or n < 1.
  std::unique_ptr<POINT[]> CalculaPoligono(int32_t n, const Plano *plano, double angulo) const;
  // Fills the polygon shifted to (dx, dy) with the colour under the raster operation; nothing when
  // CalculaPoligono gives null.
  void Dibuja(ContextoDispositivo &dc, const Plano *plano, int32_t n, double angulo, double dx, double dy,
              COLORREF color, int rop) const;

private:
  double centroX_, centroY_;
  double xPositivo_, xNegativo_, yPositivo_, yNegativo_;
};
