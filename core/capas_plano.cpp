#include "core/capas_plano.h"

#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/puntos_recinto.h"

#include <algorithm>

namespace {

bool EstaEnCapa(const Recinto *r, const CapaDXF *capa) {
  return r && r->capa && MismaCapaDXF(static_cast<const CapaDXF *>(r->capa)->nombre, capa->nombre);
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

bool ConvierteCapasEnObstaculos(Plano *plano, const std::vector<std::string> &nombres) {
  std::vector<CapaDXF *> capas;
  for (const std::string &nombre : nombres)
    if (CapaDXF *capa = BuscaCapaPlano(plano, nombre.c_str());
        capa && std::find(capas.begin(), capas.end(), capa) == capas.end())
      capas.push_back(capa);
  if (capas.empty()) return true;
  auto enAlguna = [&capas](const Recinto *r) {
    return std::any_of(capas.begin(), capas.end(), [r](const CapaDXF *capa) { return EstaEnCapa(r, capa); });
  };
  // A wall is the user's element, with a point list: the layers' elements are each given one
  // first, and should memory be short for one of them every layer stays a drawing.
  for (Recinto *r : Elementos<Recinto>(plano->recintos))
    if (enAlguna(r) && !DaListaDePuntos(r)) return false;
  for (Recinto *r : Elementos<Recinto>(plano->recintos)) {
    if (enAlguna(r)) {
      r->tipo = RECINTO_PARED;
      r->capa = nullptr;
    }
  }
  for (CapaDXF *capa : capas) QuitaCapa(plano, capa);
  return true;
}

bool ConvierteCapaEnObstaculos(Plano *plano, const char *nombre) {
  return !nombre || ConvierteCapasEnObstaculos(plano, {nombre});
}
