/*
 * Builds a clickable polygon in screen pixels and answers whether a pixel lies in it. Both
 * constructors keep the outline apart from the polygon that becomes the region: the first widens
 * the polygon by a margin, the second uses the outline as it is. The shape is fixed at
 * construction, so it does not follow later changes of the plan's view.
 */
#include "core/hueco_rotulo.h"

#include "core/gestor_proyectos.h"
#include "core/punto.h"
#include "core/vista_plano.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kMargen = 6.0;

POINT TruncaPunto(double x, double y) {
  return {static_cast<int32_t>(std::trunc(x)), static_cast<int32_t>(std::trunc(y))};
}

bool EsDeCanto(double grados) {
  return (grados >= 89.9 && grados <= 90.1) || (grados >= 269.9 && grados <= 270.1);
}

} // namespace

HuecoRotulo::HuecoRotulo(const POINT contorno[5], uint8_t cara, double anguloGrados) : cara_(cara) {
  for (int i = 0; i < 5; ++i) contorno_[i] = contorno[i];
  if (EsDeCanto(anguloGrados)) {
    // Seen edge-on the face is a segment: a band along it from the first point to the farthest.
    const POINT a = contorno_[0];
    POINT b = a;
    // Starts below zero so that the first point tried is taken even at distance 0.
    int64_t mayor = -1;
    for (int i = 1; i < 5; ++i) {
      const int64_t dx = contorno_[i].x - a.x, dy = contorno_[i].y - a.y, d2 = dx * dx + dy * dy;
      if (d2 > mayor) {
        mayor = d2;
        b = contorno_[i];
      }
    }
    // All points on the first: no segment to follow; a square 12 pixels across stays clickable.
    if (b.x == a.x && b.y == a.y) {
      const double m = kMargen;
      poligono_[0] = TruncaPunto(a.x - m, a.y - m);
      poligono_[1] = TruncaPunto(a.x + m, a.y - m);
      poligono_[2] = TruncaPunto(a.x + m, a.y + m);
      poligono_[3] = TruncaPunto(a.x - m, a.y + m);
      poligono_[4] = poligono_[0];
      region_ = Region::Poligono(poligono_, 5, ALTERNATE);
      return;
    }
    const double ang = std::atan2(b.y - a.y, b.x - a.x);
    // u and v are the two unit normals of the segment. From (0, 0) to (100, 0) the band's corners
    // are (0, 6), (100, 6), (100, -6) and (0, -6).
    const double ux = std::cos(ang + std::numbers::pi / 2), uy = std::sin(ang + std::numbers::pi / 2);
    const double vx = std::cos(ang + std::numbers::pi / 2 + std::numbers::pi),
                 vy = std::sin(ang + std::numbers::pi / 2 + std::numbers::pi);
    poligono_[0] = TruncaPunto(a.x + kMargen * ux, a.y + kMargen * uy);
    poligono_[1] = TruncaPunto(b.x + kMargen * ux, b.y + kMargen * uy);
    poligono_[2] = TruncaPunto(b.x + kMargen * vx, b.y + kMargen * vy);
    poligono_[3] = TruncaPunto(a.x + kMargen * vx, a.y + kMargen * vy);
  } else {
    // The average of the five points, the repeated first counted twice, in integer division.
    int64_t sx = 0, sy = 0;
    for (const POINT &p : contorno_) {
      sx += p.x;
      sy += p.y;
    }
    const int64_t cx = sx / 5, cy = sy / 5;
    for (int i = 0; i < 4; ++i) {
      const POINT p = contorno_[i];
      // Moves the corner 6 pixels along the ray from the centre. For a square from (0, 0) to (100,
      // 100), with (0, 0) repeated, the centre is (40, 40) and (100, 100) goes to (104, 104). A
      // corner on the centre has no ray and moves right.
      const double ang = (p.x == cx && p.y == cy) ? 0.0 : std::atan2(double(p.y - cy), double(p.x - cx));
      poligono_[i] = TruncaPunto(p.x + kMargen * std::cos(ang), p.y + kMargen * std::sin(ang));
    }
  }
  poligono_[4] = poligono_[0];
  region_ = Region::Poligono(poligono_, 5, ALTERNATE);
}

HuecoRotulo::HuecoRotulo(uint8_t cara, const Punto &origen, double ancho, double alto, double angulo)
    : cara_(cara) {
  // Width runs along the angle and height at a right angle clockwise from it in plan axes: at
  // angle 0 the rectangle extends right and down from the origin.
  const double c = std::cos(angulo), s = std::sin(angulo);
  const Punto esquinas[5] = {origen,
                             {origen.x + ancho * c, origen.y + ancho * s},
                             {origen.x + ancho * c + alto * s, origen.y + ancho * s - alto * c},
                             {origen.x + alto * s, origen.y - alto * c},
                             origen};
  const Plano *plano = ObtenPlanoActual();
  for (int i = 0; i < 5; ++i) {
    contorno_[i] = {PasaXPlanoAPantalla(plano, esquinas[i].x), PasaYPlanoAPantalla(plano, esquinas[i].y)};
    poligono_[i] = contorno_[i];
  }
  region_ = Region::Poligono(poligono_, 5, ALTERNATE);
}

bool HuecoRotulo::ContienePunto(int32_t x, int32_t y) const { return region_.ContienePunto(x, y); }
