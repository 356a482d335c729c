/*
 * Creates, copies and frees exits, keeps them in a plan's exit list and moves them to and from
 * their file chunk. Once appended, an exit belongs to the list, whose destructor frees it.
 */
#include "core/salida.h"

#include <new>

#include "core/bytes_registro.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"
#include "core/plano.h"

namespace {
void DestruyeSalida(void *e) { LiberaSalida(static_cast<Salida *>(e)); }
} // namespace

Salida *CreaSalida(int16_t tipo, double x, double y) {
  auto *s = new (std::nothrow) Salida;
  if (!s) return nullptr;
  s->tipo = tipo;
  s->x = x;
  s->y = y;
  return s;
}

Salida *CopiaSalida(const Salida *salida) { return salida ? new (std::nothrow) Salida(*salida) : nullptr; }
void LiberaSalida(Salida *salida) { delete salida; }

Lista *CreaListaSalidas() {
  Lista *l = ListaCrea();
  if (l) ListaPonDestructor(l, DestruyeSalida);
  return l;
}

int AnnadeSalidaPlano(Plano *plano, Salida *salida) {
  if (!plano || !salida) return -1;
  // The list is made at the first exit and dropped with the last one removed, so a plan may have
  // none.
  if (!plano->salidas && !(plano->salidas = CreaListaSalidas())) return LISTA_SIN_MEMORIA;
  return ListaAnnade(plano->salidas, salida);
}

int BorraSalidaPlano(Plano *plano, Salida *salida) {
  // Only an exit found in the list is freed; after -1 it is untouched.
  if (!plano || !plano->salidas || !salida || !ListaBorraElemento(plano->salidas, salida)) return -1;
  LiberaSalida(salida);
  if (ListaObtenNumElementos(plano->salidas) == 0) {
    ListaDestruye(plano->salidas);
    plano->salidas = nullptr;
  }
  return 0;
}

int32_t EscribeSalida(BloqueFichero &padre, const Salida &s) {
  // The kind takes bytes 2 to 3, x 4 to 11 and y 12 to 19; LeeSalida must use the same offsets.
  auto im = ImagenEscritura::ConTamano(20);
  im.PonI16(2, s.tipo);
  im.PonF64(4, s.x);
  im.PonF64(12, s.y);
  return EscribeBloque(padre, "EXIT", im);
}

Salida *LeeSalida(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != 0) return nullptr;
  const auto im = ImagenLectura::ConTamano(bloque.datos, 20);
  auto *s = new (std::nothrow) Salida;
  if (!s) return nullptr;
  s->tipo = im.I16(2);
  s->x = im.F64(4);
  s->y = im.F64(12);
  return s;
}
