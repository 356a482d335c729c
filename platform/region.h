// Regions: sets of device pixels built from rectangles and polygons and combined with one another.
// As on the system's platform, a region's coordinates are device units: a context uses them as they
// stand for clipping, filling, framing and painting (in the pixel map mode they are also the logical
// units). A polygon region holds the pixels whose centres the polygon covers, so its right and
// bottom edges stay outside, as with a filled polygon.
#pragma once

#include "platform/tipos_dibujo.h"

#include <memory>
#include <vector>

struct DatosRegion;

class Region {
public:
  Region(); // empty
  ~Region();
  Region(const Region &otra);
  Region &operator=(const Region &otra);
  Region(Region &&) noexcept;
  Region &operator=(Region &&) noexcept;

  static Region Rectangulo(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);
  // modoRelleno ALTERNATE (even-odd) or WINDING; fewer than 3 points give an empty region.
  static Region Poligono(const POINT *puntos, int n, int modoRelleno = ALTERNATE);
  static Region Elipse(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);

  // This region becomes a combined with b (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY); the
  // result is the kind of the new region (NULLREGION, SIMPLEREGION, COMPLEXREGION), or
  // ERROR_REGION for an unknown mode (the region is left as it was).
  int Combina(const Region &a, const Region &b, int modo);

  bool ContienePunto(int32_t x, int32_t y) const;
  bool EstaVacia() const;
  int Tipo() const;     // NULLREGION, SIMPLEREGION or COMPLEXREGION
  RECT Limites() const; // {0,0,0,0} when empty
  std::vector<RECT> Rectangulos() const;
  void Desplaza(int32_t dx, int32_t dy);
  friend bool operator==(const Region &a, const Region &b);

  const DatosRegion &Datos() const { return *datos_; }
  DatosRegion &Datos() { return *datos_; }

private:
  std::unique_ptr<DatosRegion> datos_;
};
