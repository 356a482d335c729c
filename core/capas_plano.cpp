#include "core/capas_plano.h"

#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/puntos_recinto.h"

namespace {

bool EstaEnCapa(const Recinto *r, const CapaDXF *capa) {
  return r && r->capa && static_cast<const CapaDXF *>(r->capa)->nombre == capa->nombre;
}

// The plan's layer of that name; null when it has none.
CapaDXF *BuscaCapaPlano(Plano *plano, const char *nombre) {
  if (!plano || !nombre || !plano->capas) return nullptr;
  return BuscaCapaDXF(plano->capas, nombre);
}

void QuitaCapa(Plano *plano, CapaDXF *capa) {
  ListaBorraElemento(plano->capas, capa);
  LiberaCapaDXF(capa);
}

} // namespace

int BorraCapaDXF(Plano *plano, const char *nombre) {
  CapaDXF *capa = BuscaCapaPlano(plano, nombre);
  if (!capa) return 0;
  Lista *l = plano->recintos;
  // After an unlink the cursor already stands on the element that took the removed one's place.
  void *e = ListaRebobina(l);
  while (e) {
    if (EstaEnCapa(static_cast<Recinto *>(e), capa)) {
      bool eraUltimo = ListaObtenPosicion(l) == ListaObtenNumElementos(l);
      LiberaRecinto(static_cast<Recinto *>(ListaBorraActual(l)));
      e = eraUltimo ? nullptr : ListaObtenActual(l);
    } else {
      e = ListaObtenSiguiente(l);
    }
  }
  QuitaCapa(plano, capa);
  return 0;
}

void ConvierteCapaEnObstaculos(Plano *plano, const char *nombre) {
  CapaDXF *capa = BuscaCapaPlano(plano, nombre);
  if (!capa) return;
  // A wall is the user's element, with a point list: the layer's elements are each given one
  // first, and should memory be short for one of them the layer stays a drawing.
  for (Recinto *r : Elementos<Recinto>(plano->recintos))
    if (EstaEnCapa(r, capa) && !DaListaDePuntos(r)) return;
  for (Recinto *r : Elementos<Recinto>(plano->recintos)) {
    if (EstaEnCapa(r, capa)) {
      r->tipo = RECINTO_PARED;
      r->capa = nullptr;
    }
  }
  QuitaCapa(plano, capa);
}
