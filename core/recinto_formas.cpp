/*
 * Builds elements as rectangles, circles, arcs or given points, and keeps their points, counts and
 * screen pixels in step. AnnadePuntoARecinto is the common way to add a point, wherever the
 * element stores them; it leaves numPuntos to its caller. A pixel array has one entry per point
 * plus a repeat of the first, and drawing elements have none. After the view or the points change,
 * ActualizaPixelesRecinto works the pixels out again.
 */
#include "core/recinto_formas.h"

#include "core/almacen_recintos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/puntos_recinto.h"
#include "core/vista_plano.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double kRadianesPorGradoFormas = 0.01745329251993791;

PixelRecinto PixelDe(const Plano *plano, double x, double y) {
  return {PasaXPlanoAPantalla(plano, x), PasaYPlanoAPantalla(plano, y)};
}

// A zeroed element of record size 30 with an empty point list (room for `puntos`) and `entradas`
// zeroed pixels (none for a drawing element); in the store when there is one.
Recinto *NuevoRecinto(int16_t tipo, int32_t puntos, size_t entradas, AlmacenRecintos *almacen = nullptr) {
  Recinto *r = almacen ? almacen->CreaRecinto(tipo, puntos) : CreaRecinto(tipo, puntos);
  // Drawing elements leave without pixels, which is why the circle and arc code tests r->pixeles
  // before writing.
  if (!r || tipo == RECINTO_DIBUJO_DXF) return r;
  r->pixeles = static_cast<PixelRecinto *>(std::calloc(entradas, sizeof(PixelRecinto)));
  if (!r->pixeles) {
    LiberaRecinto(r);
    return nullptr;
  }
  return r;
}

Punto *NuevoPunto(double x, double y) {
  auto *p = static_cast<Punto *>(std::malloc(sizeof(Punto)));
  if (p) *p = {x, y};
  return p;
}

} // namespace

bool AnnadePuntoARecinto(Recinto *recinto, double x, double y) {
  // A slot that cannot take the point is first turned into a list with the same points, and the
  // new point then goes on that list below.
  if (PuntosHueco *hueco = PuntosDelHueco(recinto)) {
    if (AnnadePuntoAlHueco(hueco, x, y)) return true;
    if (!DaListaDePuntos(recinto)) return false;
  }
  if (auto *enReserva = static_cast<Punto *>(ListaAnnadeEnReserva(recinto->puntos))) {
    *enReserva = {x, y};
    return true;
  }
  // No reserved room was left, so the point gets its own allocation, which is released again if
  // the list refuses it.
  Punto *p = NuevoPunto(x, y);
  if (!p) return false;
  if (ListaAnnade(recinto->puntos, p) != LISTA_OK) {
    std::free(p);
    return false;
  }
  return true;
}

Recinto *CreaRecintoRectangulo(const Plano *plano, int16_t tipo, double x1, double y1, double x2, double y2) {
  // Five pixels: four corners and the closing one. The pixels are written unconditionally, so the
  // type must be one that gets a pixel array.
  Recinto *r = NuevoRecinto(tipo, 0, 5);
  if (!r) return nullptr;
  r->numPuntos = 4;
  r->cerrado = 1;
  const Punto esquinas[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  for (int i = 0; i < 4; ++i) {
    r->pixeles[i] = PixelDe(plano, esquinas[i].x, esquinas[i].y);
    Punto *p = NuevoPunto(esquinas[i].x, esquinas[i].y);
    // Each point goes after the cursor, which stays on the first one.
    if (!p || ListaInsertaTrasActual(r->puntos, p) != LISTA_OK) {
      std::free(p);
      LiberaRecinto(r);
      return nullptr;
    }
  }
  r->pixeles[4] = r->pixeles[0];
  return r;
}

Recinto *CreaRecintoPorPuntos(int16_t tipo, std::initializer_list<Punto> puntos, bool cerrado) {
  // No plan is given, so no pixels are worked out here; ActualizaPixelesRecinto can make them
  // later.
  Recinto *r = CreaRecinto(tipo, static_cast<int32_t>(puntos.size()));
  if (!r) return nullptr;
  for (const Punto &p : puntos)
    if (!AnnadePuntoARecinto(r, p.x, p.y)) {
      LiberaRecinto(r);
      return nullptr;
    }
  r->numPuntos = static_cast<int16_t>(puntos.size());
  r->cerrado = cerrado ? 1 : 0;
  return r;
}

Recinto *CreaRecintoCirculo(const Plano *plano, int16_t tipo, double cx, double cy, double x, double y,
                            int32_t pcx, int32_t pcy, int32_t px, int32_t py, AlmacenRecintos *almacen) {
  const double radio = std::hypot(x - cx, y - cy);
  double radioPixeles = std::hypot(static_cast<double>(px - pcx), static_cast<double>(py - pcy));
  // Centre and edge fall on the same pixel, so the radius in plan units is converted instead, with
  // 0.1 as the substitute for a result near zero.
  if (radioPixeles <= 0.001) {
    radioPixeles = PasaXPlanoAPantalla(plano, radio);
    if (radioPixeles < 0.001) radioPixeles = 0.1;
  }
  if (radio < 0.001) return nullptr;
  double pasoGrados = 3.0 / radioPixeles;
  // The step is at least 10 degrees, which gives 37 points, the last practically on the first. A
  // pixel radius of 0.1 gives 30 degrees and 13 points.
  if (pasoGrados < 10.0) pasoGrados = 10.0;
  double paso = pasoGrados * kRadianesPorGradoFormas;
  auto n = static_cast<int32_t>(2 * std::numbers::pi / paso + 1);
  if (n < 6) {
    paso = 1.0471975511965976;
    n = static_cast<int32_t>(2 * std::numbers::pi / paso + 1);
  }
  Recinto *r = NuevoRecinto(tipo, n, static_cast<size_t>(n) + 1, almacen);
  if (!r) return nullptr;
  r->numPuntos = static_cast<int16_t>(n);
  r->cerrado = 1;
  for (int32_t i = 0; i < n; ++i) {
    const double px2 = cx + radio * std::cos(i * paso), py2 = cy + radio * std::sin(i * paso);
    if (!AnnadePuntoARecinto(r, px2, py2)) break;
    if (r->pixeles) r->pixeles[i] = PixelDe(plano, px2, py2);
  }
  // The loop may stop early when memory is short, so the count is taken from the points really
  // stored, and the closing pixel goes after the last of them.
  r->numPuntos = static_cast<int16_t>(NumPuntosDe(r));
  if (r->pixeles) r->pixeles[r->numPuntos] = r->pixeles[0];
  return r;
}

Recinto *CreaRecintoArco(const Plano *plano, int16_t tipo, double cx, double cy, double radio, double angulo0,
                         double angulo1, AlmacenRecintos *almacen) {
  // Sweeps run towards larger angles and may pass 360: from 350 to 15 gives 360 - 335 = 25
  // degrees.
  const double barridoGrados = angulo1 >= angulo0 ? angulo1 - angulo0 : 360.0 - (angulo0 - angulo1);
  const double barrido = barridoGrados * kRadianesPorGradoFormas, inicio = angulo0 * kRadianesPorGradoFormas;
  if (radio < 0.001) return nullptr;
  // Steps of at most about 10 degrees: 25 degrees gives 3 steps of 8.33 and so 4 points. A short
  // arc still gets 2 steps, hence 3 points.
  auto n = static_cast<int32_t>(barrido / 0.1745329251993791 + 1);
  if (n < 2) n = 2;
  const double paso = barrido / n;
  // n steps need n + 1 points, and one more pixel for the repeated first.
  Recinto *r = NuevoRecinto(tipo, n + 1, static_cast<size_t>(n) + 2, almacen);
  if (!r) return nullptr;
  r->cerrado = 0;
  for (int32_t i = 0; i <= n; ++i) {
    const double a = inicio + i * paso;
    const double x = cx + radio * std::cos(a), y = cy + radio * std::sin(a);
    if (!AnnadePuntoARecinto(r, x, y)) break;
    if (r->pixeles) r->pixeles[i] = PixelDe(plano, x, y);
  }
  r->numPuntos = static_cast<int16_t>(NumPuntosDe(r));
  if (r->pixeles) r->pixeles[r->numPuntos] = r->pixeles[0];
  return r;
}

void ActualizaPixelesRecinto(const Plano *plano, Recinto *recinto) {
  if (!plano || !recinto) return;
  const int32_t cuenta = NumPuntosDe(recinto);
  if (cuenta < 0) return;
  if (recinto->tipo == RECINTO_DIBUJO_DXF) { // drawn straight from its points
    std::free(recinto->pixeles);
    recinto->pixeles = nullptr;
    return;
  }
  // The array may be shorter than the list when points were added without it; grow it then.
  if (!recinto->pixeles || cuenta > recinto->numPuntos) {
    // The new array is obtained before the old one is freed, so a failure keeps the old pixels. An
    // element with numPuntos 4 and 6 stored points gets 7 entries.
    auto *nuevo =
        static_cast<PixelRecinto *>(std::calloc(static_cast<size_t>(cuenta) + 1, sizeof(PixelRecinto)));
    if (!nuevo) return;
    std::free(recinto->pixeles);
    recinto->pixeles = nuevo;
  }
  int32_t i = 0;
  for (const Punto p : PuntosDe(recinto)) recinto->pixeles[i++] = PixelDe(plano, p.x, p.y);
  recinto->pixeles[cuenta] = recinto->pixeles[0];
}

int QuitaPuntoRecinto(Plano *plano, Recinto *recinto, Punto *punto) {
  if (!recinto || !punto || !ListaBorraElemento(recinto->puntos, punto)) return 0;
  ListaLiberaElemento(recinto->puntos, punto);
  // Updated before the pixels, so that ActualizaPixelesRecinto finds the counts equal and reuses
  // the array.
  recinto->numPuntos = static_cast<int16_t>(ListaObtenNumElementos(recinto->puntos));
  // Two points still make a line; with fewer the element leaves the plan's list but is not freed
  // here.
  if (recinto->numPuntos >= 2)
    ActualizaPixelesRecinto(plano, recinto);
  else if (plano)
    ListaBorraElemento(plano->recintos, recinto);
  return 1;
}

void LiberaContenidoRecinto(Recinto *recinto) {
  if (!recinto) return;
  ListaDestruye(recinto->puntos);
  // Must come before the slot is looked up, since PuntosDelHueco finds a slot only while the
  // element has no list.
  recinto->puntos = nullptr;
  // An element of a slot has none left in its slot either (whether or not it had a list).
  if (PuntosHueco *hueco = PuntosDelHueco(recinto)) hueco->numero = 0;
  std::free(recinto->pixeles);
  recinto->pixeles = nullptr;
}
