/*
 * Keeps one program-wide list of borrowed element pointers and runs the operations that work on
 * it. A missing list counts as an empty selection, so the counting and single-element queries work
 * before anything is selected. Rectangle picking filters the plan's elements into the list, while
 * copy and move go through ObtenSeleccionUnica and do nothing unless exactly one element is
 * selected. Deletion walks the list, takes each element out of the plan and frees it, then empties
 * the list so that no freed pointer stays selected.
 */
#include "core/seleccion_recintos.h"

#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/puntos_recinto.h"
#include "core/recinto_formas.h"
#include "core/redondeo.h"

#include <cstdlib>
#include <cstring>

namespace {

Lista *g_seleccionRecintos = nullptr;

// An element without a layer counts as visible.
bool EstaOculto(const Recinto *r) { return r->capa && static_cast<const CapaDXF *>(r->capa)->visible == 0; }

// A pixel moved by a shift stays within 32 bits, as every pixel of the plan does (EnteroAcotado).
int32_t PixelDesplazado(int32_t pixel, int32_t desplazamiento) {
  // The sum is made in double, so 2147483647 + 10 gives 2147483657 instead of overflowing before
  // EnteroAcotado bounds it.
  return EnteroAcotado(static_cast<double>(pixel) + desplazamiento);
}

} // namespace

Lista *ObtenSeleccion() { return g_seleccionRecintos; }

int32_t CuentaSeleccion() { return g_seleccionRecintos ? g_seleccionRecintos->numElementos : 0; }

int32_t LimpiaSeleccion() {
  const int32_t antes = CuentaSeleccion();
  ListaDestruyeNodos(g_seleccionRecintos);
  g_seleccionRecintos = ListaCrea();
  return antes;
}

void LiberaSeleccion() {
  ListaDestruyeNodos(g_seleccionRecintos);
  g_seleccionRecintos = nullptr;
}

bool EstaRecintoEnLista(const Recinto *recinto, Lista *lista) {
  return lista && lista->numElementos > 0 && ListaContiene(lista, recinto) != 0;
}

int32_t SeleccionaSoloRecinto(Recinto *recinto) {
  LimpiaSeleccion();
  if (g_seleccionRecintos && recinto) ListaAnnade(g_seleccionRecintos, recinto);
  return CuentaSeleccion();
}

int32_t AlternaSeleccionRecinto(Recinto *recinto) {
  if (!g_seleccionRecintos || !recinto) return CuentaSeleccion();
  // The removal doubles as the membership test: only an element that was not found in the list
  // gets inserted.
  if (!ListaBorraElemento(g_seleccionRecintos, recinto)) ListaInsertaTrasActual(g_seleccionRecintos, recinto);
  return CuentaSeleccion();
}

int32_t DeseleccionaRecinto(Recinto *recinto) {
  if (!g_seleccionRecintos) return 0;
  ListaBorraElemento(g_seleccionRecintos, recinto);
  return CuentaSeleccion();
}

Recinto *ObtenSeleccionUnica() {
  return CuentaSeleccion() == 1 ? static_cast<Recinto *>(g_seleccionRecintos->primero->elemento) : nullptr;
}

int32_t AnnadeRecintosEnRectangulo(const Plano *plano, const double rectangulo[4]) {
  if (!g_seleccionRecintos) g_seleccionRecintos = ListaCrea();
  if (!g_seleccionRecintos || !plano || !rectangulo) return 0;
  int32_t annadidos = 0;
  for (Recinto *r : Elementos<Recinto>(plano->recintos)) {
    // Skipping the elements already selected lets successive rectangles add up without duplicates:
    // with three elements inside and one of them selected before, the result is 2.
    if (EstaOculto(r) || EstaRecintoEnLista(r, g_seleccionRecintos) ||
        RecintoDentroRectangulo(rectangulo, r) != 1)
      continue;
    if (ListaInsertaTrasActual(g_seleccionRecintos, r) == LISTA_OK) ++annadidos;
  }
  return annadidos;
}

int32_t SeleccionaRecintosEnRectangulo(const Plano *plano, const double rectangulo[4]) {
  LimpiaSeleccion();
  return AnnadeRecintosEnRectangulo(plano, rectangulo);
}

int BorraSeleccion(Plano *plano) {
  int borrado = 0;
  for (const NodoLista *n = g_seleccionRecintos ? g_seleccionRecintos->primero : nullptr; n && plano;
       n = n->siguiente) {
    auto *r = static_cast<Recinto *>(n->elemento);
    // An element that is not in this plan's list is neither freed nor counted. The loop walks the
    // selection's own nodes, so taking the element out of the plan does not disturb it.
    if (!ListaBorraElemento(plano->recintos, r)) continue;
    // The type has to be read here, before the record is freed below.
    if (r->tipo == RECINTO_RECORRIDO && plano->numRecorridos > 0) plano->numRecorridos--;
    LiberaContenidoRecinto(r);
    LiberaRecinto(r);
    borrado = 1;
  }
  LimpiaSeleccion();
  return borrado;
}

Recinto *CopiaRecintoSeleccionado(double dx, double dy, int32_t dpx, int32_t dpy) {
  const Recinto *origen = ObtenSeleccionUnica();
  if (!origen) return nullptr;
  // The copy joins neither the plan nor the selection, so the caller receives it as its own. It
  // shares the original's layer pointer.
  Recinto *copia = CreaRecinto(origen->tipo, NumPuntosDe(origen));
  if (!copia) return nullptr;
  const int32_t cuenta = origen->numPuntos;
  copia->numPuntos = origen->numPuntos;
  copia->capa = origen->capa;
  copia->cerrado = origen->cerrado;
  for (const Punto p : PuntosDe(origen)) {
    if (!AnnadePuntoARecinto(copia, p.x + dx, p.y + dy)) {
      LiberaRecinto(copia);
      return nullptr;
    }
  }
  if (copia->tipo == RECINTO_DIBUJO_DXF) return copia; // drawn from its points
  // One entry more than the points, for the closing pixel: 4 points take 5 entries, and entry 4
  // repeats entry 0. The zeroed memory leaves every pixel at 0 when the original has none.
  copia->pixeles =
      static_cast<PixelRecinto *>(std::calloc(static_cast<size_t>(cuenta) + 1, sizeof(PixelRecinto)));
  if (!copia->pixeles) {
    LiberaRecinto(copia);
    return nullptr;
  }
  for (int32_t i = 0; origen->pixeles && i < cuenta; ++i)
    copia->pixeles[i] = {PixelDesplazado(origen->pixeles[i].x, dpx), PixelDesplazado(origen->pixeles[i].y, dpy)};
  copia->pixeles[cuenta] = copia->pixeles[0];
  return copia;
}

bool MueveRecintoSeleccionado(double dx, double dy, int32_t dpx, int32_t dpy) {
  Recinto *r = ObtenSeleccionUnica();
  if (!r) return true;
  // Memory short for a drawing element moved out of its slot's range: it stays where it was.
  if (!CambiaCadaPuntoRecinto(r, [dx, dy](double &x, double &y) {
        x += dx;
        y += dy;
      }))
    return false;
  // Pixels move only after the points have succeeded, so a failure leaves both as they were. The
  // bound includes the closing pixel, index 4 for 4 points.
  for (int32_t i = 0; r->pixeles && i <= r->numPuntos; ++i) {
    r->pixeles[i].x = PixelDesplazado(r->pixeles[i].x, dpx);
    r->pixeles[i].y = PixelDesplazado(r->pixeles[i].y, dpy);
  }
  return true;
}
