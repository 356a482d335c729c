/*
 * Creates, compares and frees the layer records of a DXF drawing and wires them to a Lista.
 * CreaListaCapasDXF gives the list its destructor and comparator, on which BuscaCapaDXF and
 * DestruyeListaCapasDXF depend.
 */
#include "core/capa_dxf.h"

#include "platform/mayusculas.h"

CapaDXF *CreaCapaDXF(const std::string &nombre, int32_t flags, int32_t color, const std::string &tipoLinea) {
  auto *capa = new CapaDXF;
  capa->nombre = nombre;
  capa->flags = flags;
  capa->color = color;
  capa->tipoLinea = tipoLinea;
  // Off or frozen in the drawing: hidden, as CAD programs show it.
  capa->visible = color < 0 || (flags & 1) != 0 ? 0 : 1;
  capa->ajena = MismaCapaDXF(nombre, "ORBEL") ? 0 : 1;
  return capa;
}

void LiberaCapaDXF(void *capa) { delete static_cast<CapaDXF *>(capa); }

bool MismaCapaDXF(const std::string &a, const std::string &b) { return IgualSinMayusculasUnicode(a, b); }

std::string ClaveCapaDXF(std::string_view nombre) { return PliegaMayusculasUnicode(nombre); }

int ComparaNombreCapaDXF(const void *nombre, const void *capa) {
  // Null matches nothing. The result only tells equal from different, so it cannot serve to sort
  // layers.
  if (!nombre || !capa) return 1;
  return MismaCapaDXF(static_cast<const char *>(nombre), static_cast<const CapaDXF *>(capa)->nombre) ? 0 : 1;
}

Lista *CreaListaCapasDXF() {
  Lista *lista = ListaCrea();
  ListaPonFunciones(lista, LiberaCapaDXF, ComparaNombreCapaDXF);
  return lista;
}

void DestruyeListaCapasDXF(Lista *lista) { ListaDestruye(lista); }

int AnnadeCapaDXF(Lista *lista, CapaDXF *capa) { return ListaAnnade(lista, capa); }

CapaDXF *BuscaCapaDXF(Lista *lista, const char *nombre) {
  if (!nombre) return nullptr;
  return static_cast<CapaDXF *>(ListaBusca(lista, nombre));
}
