#include "core/operaciones_plano.h"

#include "core/comprobar_valores.h"
#include "core/escalera.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/recuentos_productos.h"
#include "core/recinto_formas.h"
#include "core/salida.h"

#include <cstring>

namespace {

template <typename T, typename F>
void RecorreLista(const Lista *lista, F &&funcion)
{
  for (const NodoLista *n = lista ? lista->primero : nullptr; n; n = n->siguiente)
    funcion(static_cast<T *>(n->elemento));
}

// Applies one change of coordinates to every x, y the plan holds.
template <typename F>
void TransformaCoordenadas(Plano *plano, F &&cambia)
{
  RecorreLista<Recinto>(plano->recintos, [&](Recinto *r) {
    RecorreLista<Punto>(r->puntos, [&](Punto *p) { cambia(p->x, p->y); });
  });
  RecorreLista<ProductoColocado>(plano->productos, [&](ProductoColocado *p) { cambia(p->x, p->y); });
  RecorreLista<PuntoSeguridad>(plano->puntosSeguridad, [&](PuntoSeguridad *p) { cambia(p->x, p->y); });
  RecorreLista<Salida>(plano->salidas, [&](Salida *s) { cambia(s->x, s->y); });
  cambia(plano->vistaIzquierda, plano->vistaArriba);
  cambia(plano->vistaDerecha, plano->vistaAbajo);
}

} // namespace

void EscalaPlano(Plano *plano, double factor)
{
  if (!plano) return;
  TransformaCoordenadas(plano, [factor](double &x, double &y) {
    x *= factor;
    y *= factor;
  });
  RecorreLista<Escalera>(plano->escaleras, [factor](Escalera *e) { EscalaEscalera(e, factor); });
  plano->escala *= factor;
  plano->modificado = 1;
}

void TrasladaPlano(Plano *plano, double dx, double dy)
{
  if (!plano) return;
  TransformaCoordenadas(plano, [dx, dy](double &x, double &y) {
    x -= dx;
    y -= dy;
  });
  RecorreLista<Escalera>(plano->escaleras, [dx, dy](Escalera *e) { TrasladaEscalera(e, dx, dy); });
  plano->modificado = 1;
}

void ActualizaPixelesPlano(Plano *plano)
{
  if (!plano) return;
  RecorreLista<Recinto>(plano->recintos, [plano](Recinto *r) { ActualizaPixelesRecinto(plano, r); });
}

void EsquinaInferiorRecintos(const Plano *plano, Punto *esquina)
{
  if (!plano || !esquina) return;
  bool hay = false;
  Punto minimo{};
  RecorreLista<const Recinto>(plano->recintos, [&](const Recinto *r) {
    if (r->tipo != RECINTO_AREA) return;
    RecorreLista<const Punto>(r->puntos, [&](const Punto *p) {
      if (!hay) {
        minimo = *p;
        hay = true;
      }
      if (p->x < minimo.x) minimo.x = p->x;
      if (p->y < minimo.y) minimo.y = p->y;
    });
  });
  if (hay) *esquina = minimo;
}

double ObtenAlturaMaximaRecintos(const Plano *plano)
{
  double maximo = 0.0;
  if (!plano) return maximo;
  RecorreLista<const Recinto>(plano->recintos, [&](const Recinto *r) {
    if (r->tipo == RECINTO_DIBUJO_DXF) return;
    double altura;
    std::memcpy(&altura, r->reservado, sizeof altura);
    if (EsMayorOIgual(altura, maximo)) maximo = altura;
  });
  return maximo;
}

double ObtenAlturaMaximaPlano(const Plano *plano)
{
  double maximo = 0.0;
  if (!plano) return maximo;
  for (const double altura : {ObtenAlturaMaximaRecintos(plano), ObtenAlturaMaximaEscaleras(plano),
                              AlturaMaximaPuntosPlano(plano), ObtenAlturaMaximaProductos(plano)})
    if (EsMayorOIgual(altura, maximo)) maximo = altura;
  return maximo;
}
