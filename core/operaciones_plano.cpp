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

#include <cstring>

namespace {

// Applies one change of coordinates to every x, y the plan holds.
template <typename F>
void TransformaCoordenadas(Plano *plano, F &&cambia) {
  // A drawing element that keeps its points in its slot and whose changed points no longer fit
  // there is given a point list; should memory be short even for that, it keeps its points.
  for (Recinto *r : Elementos<Recinto>(plano->recintos)) (void)CambiaCadaPuntoRecinto(r, cambia);
  for (ProductoColocado *p : Elementos<ProductoColocado>(plano->productos)) cambia(p->x, p->y);
  for (PuntoSeguridad *p : Elementos<PuntoSeguridad>(plano->puntosSeguridad)) cambia(p->x, p->y);
  for (Salida *s : Elementos<Salida>(plano->salidas)) cambia(s->x, s->y);
  cambia(plano->vistaIzquierda, plano->vistaArriba);
  cambia(plano->vistaDerecha, plano->vistaAbajo);
}

} // namespace

void EscalaPlano(Plano *plano, double factor) {
  if (!plano) return;
  TransformaCoordenadas(plano, [factor](double &x, double &y) {
    x *= factor;
    y *= factor;
  });
  for (Escalera *e : Elementos<Escalera>(plano->escaleras)) EscalaEscalera(e, factor);
  plano->escala *= factor;
  plano->modificado = 1;
}

void TrasladaPlano(Plano *plano, double dx, double dy) {
  if (!plano) return;
  TransformaCoordenadas(plano, [dx, dy](double &x, double &y) {
    x -= dx;
    y -= dy;
  });
  for (Escalera *e : Elementos<Escalera>(plano->escaleras)) TrasladaEscalera(e, dx, dy);
  plano->modificado = 1;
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
