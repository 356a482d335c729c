#include "core/vista_plano.h"

#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/puntos_recinto.h"
#include "core/redondeo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// A rounded pixel is held in 32 bits (EnteroAcotado): points far outside the device (a huge zoom, a
// degenerate view) stay at the edge of the range instead of overflowing.
int32_t PasaXPlanoAPantalla(const Plano *plano, double x) {
  return EnteroAcotado(RedondeaEntero((x - plano->vistaIzquierda) / plano->escala + plano->origenX));
}

int32_t PasaYPlanoAPantalla(const Plano *plano, double y) {
  return EnteroAcotado(plano->origenY +
                       plano->direccionY * RedondeaEntero((plano->vistaArriba - y) / plano->escala));
}

double PasaXPantallaAPlano(const Plano *plano, int32_t px) {
  return (px - plano->origenX) * plano->escala + plano->vistaIzquierda;
}

double PasaYPantallaAPlano(const Plano *plano, int32_t py) {
  return plano->vistaArriba - plano->direccionY * ((py - plano->origenY) * plano->escala);
}

namespace {

// The view's origin is held in 16 bits: a value beyond them stays at the edge, as pixels do.
int16_t OrigenAcotado(double v) {
  return static_cast<int16_t>(std::clamp<int32_t>(EnteroAcotado(v), INT16_MIN, INT16_MAX));
}

} // namespace

void AjustaVistaPlano(Plano *plano, int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo) {
  if (!plano) return;
  const int32_t direccion = abajo - arriba < 0 ? -1 : 1;
  plano->direccionY = direccion;
  // Margins of 2 pixels for the scale; done in 64 bits so that no rectangle overflows.
  const int64_t l = int64_t{izquierda} + 2, r0 = int64_t{derecha} - 2;
  const int64_t t = int64_t{arriba} + 2 * direccion;
  int64_t b = int64_t{abajo} - 2 * direccion, r = r0;
  if (b == t) b = t + 1;
  if (r == l) r = l + 1;
  const double anchoDisp = static_cast<double>(r - l), altoDisp = static_cast<double>(b - t);
  const double aspectoDisp = std::fabs(anchoDisp / altoDisp);
  double w = std::fabs(plano->vistaDerecha - plano->vistaIzquierda);
  double h = std::fabs(plano->vistaArriba - plano->vistaAbajo);
  if (w < 1e-108) {
    plano->vistaDerecha = plano->vistaIzquierda + 1e-108;
    // Away from 0 the sum rounds back to the left edge: take the next representable value then.
    if (plano->vistaDerecha <= plano->vistaIzquierda)
      plano->vistaDerecha = std::nextafter(plano->vistaIzquierda, HUGE_VAL);
    w = 1e-108;
  }
  if (h < 1e-108) {
    plano->vistaArriba = plano->vistaAbajo + 1e-108;
    if (plano->vistaArriba <= plano->vistaAbajo)
      plano->vistaArriba = std::nextafter(plano->vistaAbajo, HUGE_VAL);
    h = 1e-108;
  }
  // Far from 0 the window set is wider than asked (the next representable value): decide from it.
  w = std::fabs(plano->vistaDerecha - plano->vistaIzquierda);
  h = std::fabs(plano->vistaArriba - plano->vistaAbajo);
  if (aspectoDisp > w / h) {
    plano->escala = std::fabs((plano->vistaAbajo - plano->vistaArriba) / altoDisp);
    plano->origenY = OrigenAcotado(arriba);
    plano->origenX = OrigenAcotado(
        izquierda +
        RedondeaEntero((anchoDisp - (plano->vistaDerecha - plano->vistaIzquierda) / plano->escala) * 0.5));
  } else {
    plano->escala = std::fabs((plano->vistaDerecha - plano->vistaIzquierda) / anchoDisp);
    plano->origenX = OrigenAcotado(izquierda);
    plano->origenY = OrigenAcotado(
        arriba + direccion * RedondeaEntero((altoDisp * direccion -
                                             (plano->vistaArriba - plano->vistaAbajo) / plano->escala) *
                                            0.5));
  }
}

void CalculaExtensionPlano(const Plano *plano, double rectangulo[4]) {
  if (!plano) {
    rectangulo[0] = rectangulo[1] = rectangulo[2] = rectangulo[3] = 0.0;
    return;
  }
  rectangulo[0] = plano->vistaIzquierda;
  rectangulo[1] = plano->vistaArriba;
  rectangulo[2] = plano->vistaDerecha;
  rectangulo[3] = plano->vistaAbajo;
  // From the first point on, so that a drawing lying wholly far from 0 (map coordinates) keeps
  // its own edges.
  double minX = 0, maxY = 0, maxX = 0, minY = 0;
  bool hayPuntos = false;
  // Walked through the nodes so that the lists' cursors stay where their owners left them.
  for (const Recinto *r : Elementos<const Recinto>(plano->recintos)) {
    if (r->tipo == RECINTO_DIBUJO_DXF && r->capa && static_cast<const CapaDXF *>(r->capa)->visible == 0)
      continue;
    for (const Punto p : PuntosDe(r)) {
      if (!hayPuntos) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        hayPuntos = true;
      }
      if (p.x < minX) minX = p.x;
      if (p.x > maxX) maxX = p.x;
      if (p.y < minY) minY = p.y;
      if (p.y > maxY) maxY = p.y;
    }
  }
  if (hayPuntos) {
    rectangulo[0] = minX;
    rectangulo[1] = maxY;
    rectangulo[2] = maxX;
    rectangulo[3] = minY;
  }
  if (rectangulo[2] - rectangulo[0] < 0.0001) rectangulo[2] = rectangulo[0] + 0.01;
  if (rectangulo[1] - rectangulo[3] < 0.0001) rectangulo[1] = rectangulo[3] + 0.01;
}

VistaPlano ObtenVistaPlano(const Plano *plano) {
  if (!plano) return VistaPlano{};
  return VistaPlano{plano->escala,      plano->origenX,      plano->origenY,    plano->vistaIzquierda,
                    plano->vistaArriba, plano->vistaDerecha, plano->vistaAbajo, plano->direccionY};
}

void PonVistaPlano(Plano *plano, const VistaPlano &v) {
  if (!plano) return;
  plano->escala = v.escala;
  plano->origenX = v.origenX;
  plano->origenY = v.origenY;
  plano->vistaIzquierda = v.izquierda;
  plano->vistaArriba = v.arriba;
  plano->vistaDerecha = v.derecha;
  plano->vistaAbajo = v.abajo;
  plano->direccionY = v.direccionY;
}

void PonVentanaPlano(Plano *plano, const double rectangulo[4]) {
  if (!plano || !rectangulo) return;
  plano->vistaIzquierda = rectangulo[0];
  plano->vistaArriba = rectangulo[1];
  plano->vistaDerecha = rectangulo[2];
  plano->vistaAbajo = rectangulo[3];
}

VistaPlano CalculaVistaRectangulo(const Plano *plano, int32_t izquierda, int32_t arriba, int32_t derecha,
                                  int32_t abajo) {
  if (!plano) return VistaPlano{};
  // The fit is computed on a scratch plan holding only the view, so that there is one fitting rule.
  Plano borrador;
  PonVistaPlano(&borrador, ObtenVistaPlano(plano));
  AjustaVistaPlano(&borrador, izquierda, arriba, derecha, abajo);
  return ObtenVistaPlano(&borrador);
}

GuardaVistaPlano::GuardaVistaPlano(Plano *plano) : plano_(plano), guardada_(ObtenVistaPlano(plano)) {}

GuardaVistaPlano::GuardaVistaPlano(Plano *plano, const VistaPlano &temporal) : GuardaVistaPlano(plano) {
  if (!plano_) return;
  PonVistaPlano(plano_, temporal);
  ActualizaPixelesPlano(plano_);
}

GuardaVistaPlano::~GuardaVistaPlano() {
  if (!plano_) return;
  PonVistaPlano(plano_, guardada_);
  ActualizaPixelesPlano(plano_);
}

void AnnadeMargenVentana(double r[4]) {
  const double m = (r[2] - r[0]) * 0.05;
  r[0] -= m;
  r[2] += m;
  r[1] += m;
  r[3] -= m;
}

void CalculaVentanaElementosConMargen(const Plano *plano, double rectangulo[4]) {
  CalculaExtensionPlano(plano, rectangulo);
  AnnadeMargenVentana(rectangulo);
}

double CalculaPasoReticula(const Plano *plano, double pasoBase) {
  const int32_t cero = PasaXPlanoAPantalla(plano, 0.0);
  for (double paso : {1.0, 10.0, pasoBase}) {
    const int64_t d = int64_t{PasaXPlanoAPantalla(plano, paso)} - cero;
    if ((d < 0 ? -d : d) > 10) return paso;
  }
  return pasoBase + 10000.0;
}

POINT PasaPuntoPlanoAPantalla(const Plano *plano, const Punto &p) {
  return {PasaXPlanoAPantalla(plano, p.x), PasaYPlanoAPantalla(plano, p.y)};
}
