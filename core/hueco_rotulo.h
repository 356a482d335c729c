// HuecoRotulo: the clickable zone of one face of a placed product on the plan, into which the user
// drops a sign: a closed 5-point pixel outline with a polygon region for hit tests. Made from the
// face's pixel outline grown outward by 6 pixels (a face seen edge-on, at 90° or 270° within 0.1°,
// becomes a band 12 pixels wide along its segment), or from a rectangle in plan coordinates.
#pragma once

#include "platform/region.h"
#include "platform/tipos_dibujo.h"

#include <cstdint>

struct Punto;

class HuecoRotulo {
public:
  // From the face's 5-point pixel outline (the fifth equal to the first) and its angle in degrees.
  HuecoRotulo(const POINT contorno[5], uint8_t cara, double anguloGrados);
  // From a rectangle of the current plan: origin, width and height in metres, angle in radians.
  HuecoRotulo(uint8_t cara, const Punto &origen, double ancho, double alto, double angulo);

  bool ContienePunto(int32_t x, int32_t y) const;
  uint8_t ObtenCara() const { return cara_; }
  const POINT *ObtenContorno() const { return contorno_; }
  const POINT *ObtenPoligonoRegion() const { return poligono_; }

private:
  POINT poligono_[5]{};
  POINT contorno_[5]{};
  Region region_;
  uint8_t cara_ = 0;
};
