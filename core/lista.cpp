// Lista: doubly linked list of element pointers with a cursor. Headers and nodes are zero-filled
// heap blocks; elements without a destructor are released with the standard free, so the blocks
// of the list itself use calloc/free as well.
#include "core/lista.h"

#include <cstdlib>

namespace {

int g_fallaReservaEn = 0;

NodoLista *ReservaNodo(void *elemento) {
  if (g_fallaReservaEn > 0 && --g_fallaReservaEn == 0) return nullptr;
  auto *nodo = static_cast<NodoLista *>(std::calloc(1, sizeof(NodoLista)));
  if (nodo) nodo->elemento = elemento;
  return nodo;
}

// Makes a lone node first, last and cursor of an empty list.
void PonUnicoNodo(Lista *lista, NodoLista *nodo) {
  lista->primero = lista->ultimo = lista->actual = nodo;
  lista->posicion = 1;
  lista->numElementos = 1;
}

void LiberaNodos(Lista *lista, bool liberaElementos) {
  NodoLista *nodo = lista->primero;
  while (nodo) {
    NodoLista *siguiente = nodo->siguiente;
    if (liberaElementos) {
      if (lista->destructor)
        lista->destructor(nodo->elemento);
      else
        std::free(nodo->elemento);
    }
    std::free(nodo);
    nodo = siguiente;
  }
  std::free(lista);
}

} // namespace

void ListaSimulaFaltaMemoria(int llamadas) { g_fallaReservaEn = llamadas > 0 ? llamadas : 0; }

Lista *ListaCrea() { return static_cast<Lista *>(std::calloc(1, sizeof(Lista))); }

void ListaDestruye(Lista *lista) {
  if (lista) LiberaNodos(lista, true);
}

void ListaDestruyeNodos(Lista *lista) {
  if (lista) LiberaNodos(lista, false);
}

namespace {

// The insertions' common part: a null list, a node that cannot be had, the first node of an empty
// list; otherwise `enlaza` links the node into the non-empty list, which then counts it.
template <class F>
int InsertaNodo(Lista *lista, void *elemento, F enlaza) {
  if (!lista) return LISTA_NULA;
  NodoLista *nodo = ReservaNodo(elemento);
  if (!nodo) return LISTA_SIN_MEMORIA;
  if (lista->numElementos == 0) {
    PonUnicoNodo(lista, nodo);
    return LISTA_OK;
  }
  enlaza(nodo);
  lista->numElementos++;
  return LISTA_OK;
}

} // namespace

int ListaAnnade(Lista *lista, void *elemento) {
  return InsertaNodo(lista, elemento, [lista](NodoLista *nodo) {
    nodo->anterior = lista->ultimo;
    lista->ultimo->siguiente = nodo;
    lista->ultimo = nodo;
  });
}

int ListaAnnadeAlPrincipio(Lista *lista, void *elemento) {
  return InsertaNodo(lista, elemento, [lista](NodoLista *nodo) {
    nodo->siguiente = lista->primero;
    lista->primero->anterior = nodo;
    lista->primero = nodo;
    lista->posicion++;
  });
}

int ListaInsertaTrasActual(Lista *lista, void *elemento) {
  return InsertaNodo(lista, elemento, [lista](NodoLista *nodo) {
    NodoLista *actual = lista->actual;
    nodo->anterior = actual;
    nodo->siguiente = actual->siguiente;
    if (actual->siguiente)
      actual->siguiente->anterior = nodo;
    else
      lista->ultimo = nodo;
    actual->siguiente = nodo;
  });
}

int ListaSustituyeActual(Lista *lista, void *elemento) {
  if (!lista || !lista->actual) return LISTA_NULA;
  lista->actual->elemento = elemento;
  return LISTA_OK;
}

void *ListaRebobina(Lista *lista) {
  if (!lista) return nullptr;
  lista->actual = lista->primero;
  lista->posicion = lista->primero ? 1 : 0;
  return lista->actual ? lista->actual->elemento : nullptr;
}

void *ListaObtenPrimero(Lista *lista) {
  if (!lista || !lista->primero) return nullptr;
  return ListaRebobina(lista);
}

void *ListaObtenUltimo(Lista *lista) {
  if (!lista || !lista->ultimo) return nullptr;
  lista->actual = lista->ultimo;
  lista->posicion = lista->numElementos;
  return lista->actual->elemento;
}

void *ListaObtenActual(Lista *lista) {
  if (!lista || !lista->actual) return nullptr;
  return lista->actual->elemento;
}

void *ListaObtenSiguiente(Lista *lista) {
  if (!lista || !lista->actual || !lista->actual->siguiente) return nullptr;
  lista->actual = lista->actual->siguiente;
  lista->posicion++;
  return lista->actual->elemento;
}

void *ListaObtenAnterior(Lista *lista) {
  if (!lista || !lista->actual || !lista->actual->anterior) return nullptr;
  lista->actual = lista->actual->anterior;
  lista->posicion--;
  return lista->actual->elemento;
}

void *ListaObtenElemento(Lista *lista, int32_t posicion) {
  if (!lista || posicion < 1 || posicion > lista->numElementos) return nullptr;
  if (posicion < lista->posicion) ListaRebobina(lista);
  while (lista->posicion < posicion) ListaObtenSiguiente(lista);
  return lista->actual->elemento;
}

int32_t ListaObtenNumElementos(const Lista *lista) { return lista ? lista->numElementos : -1; }

int32_t ListaObtenPosicion(const Lista *lista) { return lista ? lista->posicion : -1; }

void *ListaBorraActual(Lista *lista) {
  if (!lista || !lista->actual) return nullptr;
  NodoLista *nodo = lista->actual;
  void *elemento = nodo->elemento;
  if (nodo->anterior)
    nodo->anterior->siguiente = nodo->siguiente;
  else
    lista->primero = nodo->siguiente;
  if (nodo->siguiente) {
    nodo->siguiente->anterior = nodo->anterior;
    lista->actual = nodo->siguiente; // takes over the same position
  } else {
    lista->ultimo = nodo->anterior;
    lista->actual = nodo->anterior;
    lista->posicion--; // 0 once the list is empty
  }
  lista->numElementos--;
  std::free(nodo);
  return elemento;
}

void *ListaBorraElemento(Lista *lista, void *elemento) {
  if (!lista || !elemento) return nullptr;
  for (int32_t i = 1; i <= lista->numElementos; i++)
    if (ListaObtenElemento(lista, i) == elemento) return ListaBorraActual(lista);
  return nullptr;
}

void *ListaExtraePrimero(Lista *lista) {
  if (!lista || !lista->primero) return nullptr;
  if (lista->actual == lista->primero) return ListaBorraActual(lista);
  NodoLista *nodo = lista->primero;
  void *elemento = nodo->elemento;
  lista->primero = nodo->siguiente;
  lista->primero->anterior = nullptr; // the cursor is elsewhere, so a next node exists
  lista->numElementos--;
  lista->posicion--;
  std::free(nodo);
  return elemento;
}

void *ListaExtraeUltimo(Lista *lista) {
  if (!lista || !lista->ultimo) return nullptr;
  if (lista->actual == lista->ultimo) return ListaBorraActual(lista);
  NodoLista *nodo = lista->ultimo;
  void *elemento = nodo->elemento;
  lista->ultimo = nodo->anterior;
  lista->ultimo->siguiente = nullptr;
  lista->numElementos--;
  std::free(nodo);
  return elemento;
}

void ListaPonDestructor(Lista *lista, DestructorElemento destructor) {
  if (lista) lista->destructor = destructor;
}

void ListaPonComparador(Lista *lista, ComparadorElementos comparador) {
  if (lista) lista->comparador = comparador;
}

void ListaPonFunciones(Lista *lista, DestructorElemento destructor, ComparadorElementos comparador) {
  if (!lista) return;
  lista->destructor = destructor;
  lista->comparador = comparador;
}

void *ListaBusca(Lista *lista, const void *clave) {
  if (!lista) return nullptr;
  if (!lista->comparador) {
    // Nothing can match: the cursor ends where a fruitless search leaves it.
    if (!ListaObtenUltimo(lista)) ListaRebobina(lista);
    return nullptr;
  }
  for (void *elemento = ListaRebobina(lista); elemento; elemento = ListaObtenSiguiente(lista))
    if (lista->comparador(clave, elemento) == 0) return elemento;
  return nullptr;
}

int ListaContiene(Lista *lista, const void *elemento) {
  for (void *e = ListaObtenPrimero(lista); e; e = ListaObtenSiguiente(lista))
    if (e == elemento) return -1;
  return 0;
}
