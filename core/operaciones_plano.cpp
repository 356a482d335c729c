#include "core/operaciones_plano.h"

#include "core/comprobar_valores.h"
#include "core/escalera.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/puntos_recinto.h"
#include "core/recuentos_productos.h"
#include "core/recinto_formas.h"
#include "core/salida.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The changes of coordinates of the whole plan.
auto Escala(double factor) {
  return [factor](double &x, double &y) {
    x *= factor;
    y *= factor;
  };
}
auto Traslado(double dx, double dy) {
  return [dx, dy](double &x, double &y) {
    x -= dx;
    y -= dy;
  };
}

// Makes sure that the change of coordinates can be made to every element of the plan: a drawing
// element that keeps its points in its slot and whose changed points no longer fit there is given
// a point list first. False when memory is short for one of them: no coordinate has changed.
template <typename F>
bool PreparaCambioCoordenadas(Plano *plano, const F &cambia) {
  if (!plano) return true;
  for (Recinto *r : Elementos<Recinto>(plano->recintos))
    if (!PreparaCambioCadaPunto(r, cambia)) return false;
  return true;
}

// Applies one change of coordinates to every x, y the plan holds, to all or (memory short) none.
template <typename F>
bool TransformaCoordenadas(Plano *plano, const F &cambia) {
  if (!PreparaCambioCoordenadas(plano, cambia)) return false; // nothing changed yet
  for (Recinto *r : Elementos<Recinto>(plano->recintos)) (void)CambiaCadaPuntoRecinto(r, cambia); // prepared
  for (ProductoColocado *p : Elementos<ProductoColocado>(plano->productos)) cambia(p->x, p->y);
  for (PuntoSeguridad *p : Elementos<PuntoSeguridad>(plano->puntosSeguridad)) cambia(p->x, p->y);
  for (Salida *s : Elementos<Salida>(plano->salidas)) cambia(s->x, s->y);
  cambia(plano->vistaIzquierda, plano->vistaArriba);
  cambia(plano->vistaDerecha, plano->vistaAbajo);
  return true;
}

} // namespace

bool PreparaEscalaPlano(Plano *plano, double factor) { return PreparaCambioCoordenadas(plano, Escala(factor)); }

bool PreparaTrasladoPlano(Plano *plano, double dx, double dy) {
  return PreparaCambioCoordenadas(plano, Traslado(dx, dy));
}

bool EscalaPlano(Plano *plano, double factor) {
  if (!plano) return true;
  if (!TransformaCoordenadas(plano, Escala(factor))) return false;
  for (Escalera *e : Elementos<Escalera>(plano->escaleras)) EscalaEscalera(e, factor);
  plano->escala *= factor;
  plano->modificado = 1;
  return true;
}

bool TrasladaPlano(Plano *plano, double dx, double dy) {
  if (!plano) return true;
  if (!TransformaCoordenadas(plano, Traslado(dx, dy))) return false;
  for (Escalera *e : Elementos<Escalera>(plano->escaleras)) TrasladaEscalera(e, dx, dy);
  plano->modificado = 1;
  return true;
}

bool ExtensionCoordenadasPlano(const Plano *plano, double rectangulo[4]) {
  if (!plano || !rectangulo) return false;
  bool hay = false, sinNumero = false;
  double r[4] = {};
  const auto amplia = [&](double x, double y) {
    if (std::isnan(x) || std::isnan(y)) sinNumero = true;
    if (!hay) {
      r[0] = r[2] = x;
      r[1] = r[3] = y;
      hay = true;
    }
    r[0] = std::min(r[0], x);
    r[2] = std::max(r[2], x);
    r[1] = std::max(r[1], y);
    r[3] = std::min(r[3], y);
  };
  for (const Recinto *e : Elementos<const Recinto>(plano->recintos))
    for (const Punto p : PuntosDe(e)) amplia(p.x, p.y);
  for (const ProductoColocado *p : Elementos<const ProductoColocado>(plano->productos)) amplia(p->x, p->y);
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(plano->puntosSeguridad)) amplia(p->x, p->y);
  for (const Salida *s : Elementos<const Salida>(plano->salidas)) amplia(s->x, s->y);
  for (const Escalera *e : Elementos<const Escalera>(plano->escaleras))
    RecorrePuntosEscalera(e, [&](const Punto &p) { amplia(p.x, p.y); });
  if (!hay) return false;
  // A coordinate that is not a number is no measure: the rectangle says so.
  for (int i = 0; i < 4; ++i) rectangulo[i] = sinNumero ? std::nan("") : r[i];
  return true;
}

void ActualizaPixelesPlano(Plano *plano) {
  if (!plano) return;
  for (Recinto *r : Elementos<Recinto>(plano->recintos)) ActualizaPixelesRecinto(plano, r);
}

void EsquinaInferiorRecintos(const Plano *plano, Punto *esquina) {
  if (!plano || !esquina) return;
  bool hay = false;
  Punto minimo{};
  for (const Recinto *r : Elementos<const Recinto>(plano->recintos)) {
    if (r->tipo != RECINTO_AREA) continue;
    for (const Punto p : PuntosDe(r)) {
      if (!hay) {
        minimo = p;
        hay = true;
      }
      if (p.x < minimo.x) minimo.x = p.x;
      if (p.y < minimo.y) minimo.y = p.y;
    }
  }
  if (hay) *esquina = minimo;
}

double ObtenAlturaMaximaRecintos(const Plano *plano) {
  double maximo = 0.0;
  if (!plano) return maximo;
  for (const Recinto *r : Elementos<const Recinto>(plano->recintos)) {
    if (r->tipo == RECINTO_DIBUJO_DXF) continue;
    double altura;
    std::memcpy(&altura, r->reservado, sizeof altura);
    if (EsMayorOIgual(altura, maximo)) maximo = altura;
  }
  return maximo;
}

double ObtenAlturaMaximaPlano(const Plano *plano) {
  double maximo = 0.0;
  if (!plano) return maximo;
  for (const double altura : {ObtenAlturaMaximaRecintos(plano), AlturaMaximaEscalerasPlano(plano),
                              AlturaMaximaPuntosPlano(plano), ObtenAlturaMaximaProductos(plano)})
    if (EsMayorOIgual(altura, maximo)) maximo = altura;
  return maximo;
}
