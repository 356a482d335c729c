/*
 * Keeps a QRegion inside DatosRegion, behind a pointer, and does all region arithmetic through it.
 * The shape makers start from an empty region and fill it only when the shape has an area;
 * Combina, Tipo and the queries then work on that QRegion. Rectangles leave as RECTs whose right
 * and bottom lie outside.
 */
#include "platform/region.h"

#include "platform/datos_region.h"

#include <QPolygon>

Region::Region() : datos_(std::make_unique<DatosRegion>()) {}
Region::~Region() = default;
Region::Region(const Region &otra) : datos_(std::make_unique<DatosRegion>(*otra.datos_)) {}
Region &Region::operator=(const Region &otra) {
  if (this != &otra) *datos_ = *otra.datos_;
  return *this;
}
// Swaps with a fresh empty DatosRegion, so the source stays a usable empty region. The methods
// dereference datos_ unchecked, so it must never become null.
Region::Region(Region &&otra) noexcept : datos_(std::make_unique<DatosRegion>()) {
  std::swap(datos_, otra.datos_);
}
// The source ends up holding this region's former contents, not an empty region.
Region &Region::operator=(Region &&otra) noexcept {
  std::swap(datos_, otra.datos_);
  return *this;
}

Region Region::Rectangulo(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo) {
  Region r;
  if (izquierda > derecha) std::swap(izquierda, derecha);
  if (arriba > abajo) std::swap(arriba, abajo);
  // Corners may come in any order: 10 and 4 become 4 and 10, a width of 6. Zero width or height
  // leaves the region empty.
  if (derecha > izquierda && abajo > arriba)
    r.datos_->region = QRegion(izquierda, arriba, derecha - izquierda, abajo - arriba);
  return r;
}

Region Region::Poligono(const POINT *puntos, int n, int modoRelleno) {
  Region r;
  if (!puntos || n < 3) return r;
  QPolygon poligono(n);
  for (int i = 0; i < n; ++i) poligono.setPoint(i, puntos[i].x, puntos[i].y);
  // A mode other than WINDING fills as even-odd.
  r.datos_->region = QRegion(poligono, modoRelleno == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  return r;
}

Region Region::Elipse(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo) {
  Region r;
  if (izquierda > derecha) std::swap(izquierda, derecha);
  if (arriba > abajo) std::swap(arriba, abajo);
  if (derecha > izquierda && abajo > arriba)
    r.datos_->region = QRegion(izquierda, arriba, derecha - izquierda, abajo - arriba, QRegion::Ellipse);
  return r;
}

int Region::Combina(const Region &a, const Region &b, int modo) {
  // Built apart, so this region may itself be `a` or `b`, and an unknown mode returns before
  // anything changes.
  QRegion resultado;
  switch (modo) {
  case RGN_AND: resultado = a.datos_->region.intersected(b.datos_->region); break;
  case RGN_OR: resultado = a.datos_->region.united(b.datos_->region); break;
  case RGN_XOR: resultado = a.datos_->region.xored(b.datos_->region); break;
  case RGN_DIFF: resultado = a.datos_->region.subtracted(b.datos_->region); break;
  case RGN_COPY: resultado = a.datos_->region; break;
  default: return ERROR_REGION;
  }
  datos_->region = resultado;
  return Tipo();
}

bool Region::ContienePunto(int32_t x, int32_t y) const { return datos_->region.contains(QPoint(x, y)); }
bool Region::EstaVacia() const { return datos_->region.isEmpty(); }

int Region::Tipo() const {
  if (datos_->region.isEmpty()) return NULLREGION;
  return datos_->region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Limites() const {
  if (datos_->region.isEmpty()) return {};
  QRect r = datos_->region.boundingRect();
  // QRect::right() is the last pixel inside, so the outer edge comes from the width: left 4 and
  // width 6 give 10, not 9.
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

std::vector<RECT> Region::Rectangulos() const {
  std::vector<RECT> v;
  for (const QRect &r : datos_->region)
    v.push_back(RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  return v;
}

void Region::Desplaza(int32_t dx, int32_t dy) { datos_->region.translate(dx, dy); }

bool operator==(const Region &a, const Region &b) { return a.datos_->region == b.datos_->region; }
