#include "core/vista_plano.h"

#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/punto.h"

void CalculaExtensionPlano(const Plano *plano, double rectangulo[4])
{
  if (!plano) {
    rectangulo[0] = rectangulo[1] = rectangulo[2] = rectangulo[3] = 0.0;
    return;
  }
  rectangulo[0] = plano->vistaIzquierda;
  rectangulo[1] = plano->vistaArriba;
  rectangulo[2] = plano->vistaDerecha;
  rectangulo[3] = plano->vistaAbajo;
  double minX = 1e8, maxY = -1e8, maxX = -1e8, minY = 1e8;
  bool hayPuntos = false;
  // Walked through the nodes so that the lists' cursors stay where their owners left them.
  for (const NodoLista *n = plano->recintos ? plano->recintos->primero : nullptr; n; n = n->siguiente) {
    const auto *r = static_cast<const Recinto *>(n->elemento);
    if (r->tipo == RECINTO_DIBUJO_DXF && r->capa && static_cast<const CapaDXF *>(r->capa)->visible == 0)
      continue;
    for (const NodoLista *m = r->puntos ? r->puntos->primero : nullptr; m; m = m->siguiente) {
      const auto *p = static_cast<const Punto *>(m->elemento);
      hayPuntos = true;
      if (p->x < minX) minX = p->x;
      if (p->x > maxX) maxX = p->x;
      if (p->y < minY) minY = p->y;
      if (p->y > maxY) maxY = p->y;
    }
  }
  if (hayPuntos) {
    rectangulo[0] = minX;
    rectangulo[1] = maxY;
    rectangulo[2] = maxX;
    rectangulo[3] = minY;
  }
  if (rectangulo[2] - rectangulo[0] < 0.0001)
    rectangulo[2] = rectangulo[0] + 0.01;
  if (rectangulo[1] - rectangulo[3] < 0.0001)
    rectangulo[1] = rectangulo[3] + 0.01;
}
