// Lista: doubly linked list of element pointers with a cursor. Headers and nodes are zero-filled
// heap blocks; elements without a destructor are released with the standard free, so the blocks
// of the list itself use calloc/free as well. A list with room holds its header and then its
// room's elements in one calloc block: those elements are never freed on their own. Until it needs
// nodes such a list has none, and its cursor is only its position. A list made in a block of its
// caller's (ListaIniciaConReserva) is the same, except that the block is never freed here.
// A node an element carries for itself is linked and given back, never allocated or freed.
#include "core/lista.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

int g_fallaReservaEn = 0;

// True for the allocation ListaSimulaFaltaMemoria said should fail.
bool FallaSimulada() { return g_fallaReservaEn > 0 && --g_fallaReservaEn == 0; }

// A list's element functions. The sets a process uses are few (the program's own functions), so a
// list keeps only the number of its set in a table that only grows: entries are written once,
// under the lock, before the count that publishes them.
// The size of a room's elements is kept with them: it never changes during a list's life.
struct JuegoFuncionesLista {
  DestructorElemento destructor;
  ComparadorElementos comparador;
  NodoDelElemento nodoDelElemento;
  size_t tamElementoReserva;
  bool operator==(const JuegoFuncionesLista &) const = default;
};

constexpr uint32_t kMaxJuegosFuncionesLista = uint32_t{1} << 14; // Lista::funciones' bits
static_assert(sizeof(Lista) == 40, "the header of an imported element's point list");
JuegoFuncionesLista g_juegosFuncionesLista[kMaxJuegosFuncionesLista]; // [0]: none
std::atomic<uint32_t> g_numJuegosFuncionesLista{1};
std::mutex g_cerrojoJuegosFuncionesLista;

const JuegoFuncionesLista &FuncionesDe(const Lista *lista) { return g_juegosFuncionesLista[lista->funciones]; }

uint16_t BuscaOAnnadeJuegoFunciones(const JuegoFuncionesLista &f) {
  uint32_t n = g_numJuegosFuncionesLista.load(std::memory_order_acquire);
  for (uint32_t i = 0; i < n; ++i)
    if (g_juegosFuncionesLista[i] == f) return static_cast<uint16_t>(i);
  std::lock_guard<std::mutex> cerrojo(g_cerrojoJuegosFuncionesLista);
  const uint32_t hasta = g_numJuegosFuncionesLista.load(std::memory_order_relaxed);
  for (uint32_t i = n; i < hasta; ++i)
    if (g_juegosFuncionesLista[i] == f) return static_cast<uint16_t>(i);
  // Every set is made of the program's own functions: their combinations cannot fill the table.
  if (hasta == kMaxJuegosFuncionesLista) std::abort();
  g_juegosFuncionesLista[hasta] = f;
  g_numJuegosFuncionesLista.store(hasta + 1, std::memory_order_release);
  return static_cast<uint16_t>(hasta);
}

// The number of a set, the last one asked for by this thread first (an import asks for the same
// one for each of its elements).
uint16_t NumeroDeJuegoFunciones(const JuegoFuncionesLista &f) {
  thread_local JuegoFuncionesLista ultimas{};
  thread_local uint16_t numeroUltimas = 0;
  if (f == ultimas) return numeroUltimas;
  numeroUltimas = BuscaOAnnadeJuegoFunciones(f);
  ultimas = f;
  return numeroUltimas;
}

// The list's functions changed by `cambia`.
template <class F>
void CambiaFuncionesLista(Lista *lista, F cambia) {
  JuegoFuncionesLista f = FuncionesDe(lista);
  cambia(f);
  lista->funciones = NumeroDeJuegoFunciones(f);
}

constexpr size_t kAlineacionReserva = alignof(void *);

constexpr size_t RedondeaReserva(size_t n) {
  return (n + kAlineacionReserva - 1) / kAlineacionReserva * kAlineacionReserva;
}

// Where the room's elements start, right after the header.
uintptr_t ElementosReserva(const Lista *lista) {
  return reinterpret_cast<uintptr_t>(lista) + kCabeceraListaConReserva;
}

// The element at a 1-based position of a list without nodes.
void *ElementoContiguo(const Lista *lista, int32_t posicion) {
  return reinterpret_cast<void *>(ElementosReserva(lista) +
                                 static_cast<size_t>(posicion - 1) * FuncionesDe(lista).tamElementoReserva);
}

bool EnRango(const void *p, uintptr_t inicio, size_t tam) {
  const auto d = reinterpret_cast<uintptr_t>(p);
  return d >= inicio && d - inicio < tam;
}

// True for a node the element carries for itself (never freed).
bool EsNodoPropio(const Lista *lista, const NodoLista *nodo) {
  const NodoDelElemento nodoDelElemento = FuncionesDe(lista).nodoDelElemento;
  return nodoDelElemento && nodoDelElemento(nodo->elemento) == nodo;
}

// A node for the element: its own when the list uses those and no list links it now, else a
// heap one; null when memory is short.
NodoLista *ReservaNodo(const Lista *lista, void *elemento) {
  if (const NodoDelElemento nodoDelElemento = FuncionesDe(lista).nodoDelElemento) {
    NodoLista *propio = nodoDelElemento(elemento);
    if (propio && !propio->elemento) {
      propio->elemento = elemento; // free, so zero-filled
      return propio;
    }
  }
  if (FallaSimulada()) return nullptr;
  auto *nodo = static_cast<NodoLista *>(std::calloc(1, sizeof(NodoLista)));
  if (nodo) nodo->elemento = elemento;
  return nodo;
}

// Gives back a node unlinked from the list, while its element still exists: an element's own one
// zero-filled (free for a list again), a heap one freed.
void SueltaNodo(const Lista *lista, NodoLista *nodo) {
  if (EsNodoPropio(lista, nodo))
    *nodo = NodoLista{};
  else
    std::free(nodo);
}

// Gives a list without nodes one heap node per element, in order, the cursor on the node at its
// position; false, the list unchanged, when they cannot all be had.
bool Enlaza(Lista *lista) {
  if (!lista->contigua) return true;
  NodoLista *primero = nullptr;
  NodoLista *ultimo = nullptr;
  NodoLista *actual = nullptr;
  for (int32_t i = 1; i <= lista->numElementos; ++i) {
    NodoLista *nodo = ReservaNodo(lista, ElementoContiguo(lista, i));
    if (!nodo) {
      while (primero) {
        NodoLista *siguiente = primero->siguiente;
        SueltaNodo(lista, primero);
        primero = siguiente;
      }
      return false;
    }
    nodo->anterior = ultimo;
    if (ultimo)
      ultimo->siguiente = nodo;
    else
      primero = nodo;
    ultimo = nodo;
    if (i == lista->posicion) actual = nodo;
  }
  lista->primero = primero;
  lista->ultimo = ultimo;
  lista->actual = actual;
  lista->contigua = 0;
  return true;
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
    void *elemento = nodo->elemento;
    // Given back before the element, which may take its own node with it.
    SueltaNodo(lista, nodo);
    if (liberaElementos) ListaLiberaElemento(lista, elemento);
    nodo = siguiente;
  }
  if (lista->bloqueAjeno) {
    // The block stays its owner's; what is left of the list is an empty one.
    *lista = Lista{};
    return;
  }
  std::free(lista);
}

} // namespace

void ListaSimulaFaltaMemoria(int llamadas) { g_fallaReservaEn = llamadas > 0 ? llamadas : 0; }

Lista *ListaCrea() { return FallaSimulada() ? nullptr : static_cast<Lista *>(std::calloc(1, sizeof(Lista))); }

size_t ListaTamBloqueConReserva(int32_t capacidad, size_t tamElemento) {
  if (capacidad < 0 || capacidad > kMaxCapacidadReserva || tamElemento == 0 || tamElemento > INT32_MAX / 2) return 0;
  const size_t paso = RedondeaReserva(tamElemento);
  const auto n = static_cast<size_t>(capacidad);
  if (n > (SIZE_MAX / 2) / paso) return 0;
  return kCabeceraListaConReserva + n * paso;
}

Lista *ListaIniciaConReserva(void *bloque, int32_t capacidad, size_t tamElemento) {
  if (!bloque || ListaTamBloqueConReserva(capacidad, tamElemento) == 0) return nullptr;
  auto *lista = new (bloque) Lista{};
  lista->capacidadReserva = static_cast<uint32_t>(capacidad);
  lista->funciones = NumeroDeJuegoFunciones({nullptr, nullptr, nullptr, RedondeaReserva(tamElemento)});
  lista->contigua = 1;
  lista->bloqueAjeno = 1;
  return lista;
}

Lista *ListaCreaConReserva(int32_t capacidad, size_t tamElemento) {
  const size_t tam = ListaTamBloqueConReserva(capacidad, tamElemento);
  if (tam == 0 || FallaSimulada()) return nullptr;
  void *bloque = std::calloc(1, tam);
  Lista *lista = ListaIniciaConReserva(bloque, capacidad, tamElemento);
  if (lista) lista->bloqueAjeno = 0;
  return lista;
}

bool ListaEsElementoDeReserva(const Lista *lista, const void *elemento) {
  return lista && lista->capacidadReserva > 0 &&
         EnRango(elemento, ElementosReserva(lista),
                 static_cast<size_t>(lista->capacidadReserva) * FuncionesDe(lista).tamElementoReserva);
}

void ListaLiberaElemento(const Lista *lista, void *elemento) {
  if (!lista || !elemento || ListaEsElementoDeReserva(lista, elemento)) return;
  if (const DestructorElemento destructor = FuncionesDe(lista).destructor)
    destructor(elemento);
  else
    std::free(elemento);
}

void ListaDestruye(Lista *lista) {
  if (lista) LiberaNodos(lista, true);
}

void ListaDestruyeNodos(Lista *lista) {
  if (lista) LiberaNodos(lista, false);
}

namespace {

void EnlazaAlFinal(Lista *lista, NodoLista *nodo) {
  nodo->anterior = lista->ultimo;
  lista->ultimo->siguiente = nodo;
  lista->ultimo = nodo;
}

// The insertions' common part: a null list, a node that cannot be had, the first node of an empty
// list; otherwise `enlaza` links the node into the non-empty list, which then counts it.
template <class F>
int InsertaNodo(Lista *lista, void *elemento, F enlaza) {
  if (!lista) return LISTA_NULA;
  if (!Enlaza(lista)) return LISTA_SIN_MEMORIA;
  NodoLista *nodo = ReservaNodo(lista, elemento);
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
  return InsertaNodo(lista, elemento, [lista](NodoLista *nodo) { EnlazaAlFinal(lista, nodo); });
}

void *ListaAnnadeEnReserva(Lista *lista) {
  if (!lista || lista->usadosReserva >= lista->capacidadReserva) return nullptr;
  // Zero-filled with the list's block, and handed out once.
  void *elemento = reinterpret_cast<void *>(ElementosReserva(lista) + static_cast<size_t>(lista->usadosReserva) *
                                                                         FuncionesDe(lista).tamElementoReserva);
  if (lista->contigua && lista->usadosReserva == lista->numElementos) {
    lista->usadosReserva++;
    if (lista->numElementos++ == 0) lista->posicion = 1;
    return elemento;
  }
  if (ListaAnnade(lista, elemento) != LISTA_OK) return nullptr;
  lista->usadosReserva++;
  return elemento;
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
  if (!lista || lista->numElementos == 0) return LISTA_NULA;
  if (lista->contigua && elemento == ElementoContiguo(lista, lista->posicion)) return LISTA_OK;
  if (!Enlaza(lista)) return LISTA_SIN_MEMORIA;
  NodoLista *actual = lista->actual;
  if (actual->elemento == elemento) return LISTA_OK;
  if (!EsNodoPropio(lista, actual)) {
    actual->elemento = elemento;
    return LISTA_OK;
  }
  // The old element's own node cannot hold another: a node of the new one's takes its place.
  NodoLista *nodo = ReservaNodo(lista, elemento);
  if (!nodo) return LISTA_SIN_MEMORIA;
  nodo->siguiente = actual->siguiente;
  nodo->anterior = actual->anterior;
  if (nodo->anterior)
    nodo->anterior->siguiente = nodo;
  else
    lista->primero = nodo;
  if (nodo->siguiente)
    nodo->siguiente->anterior = nodo;
  else
    lista->ultimo = nodo;
  lista->actual = nodo;
  *actual = NodoLista{};
  return LISTA_OK;
}

void *ListaRebobina(Lista *lista) {
  if (!lista) return nullptr;
  if (lista->contigua) {
    lista->posicion = lista->numElementos > 0 ? 1 : 0;
    return lista->posicion ? ElementoContiguo(lista, 1) : nullptr;
  }
  lista->actual = lista->primero;
  lista->posicion = lista->primero ? 1 : 0;
  return lista->actual ? lista->actual->elemento : nullptr;
}

void *ListaObtenPrimero(Lista *lista) {
  if (!lista || lista->numElementos == 0) return nullptr;
  return ListaRebobina(lista);
}

void *ListaObtenUltimo(Lista *lista) {
  if (!lista || lista->numElementos == 0) return nullptr;
  lista->posicion = lista->numElementos;
  if (lista->contigua) return ElementoContiguo(lista, lista->posicion);
  lista->actual = lista->ultimo;
  return lista->actual->elemento;
}

void *ListaObtenActual(Lista *lista) {
  if (!lista || lista->numElementos == 0) return nullptr;
  if (lista->contigua) return ElementoContiguo(lista, lista->posicion);
  return lista->actual->elemento;
}

void *ListaObtenSiguiente(Lista *lista) {
  if (!lista) return nullptr;
  if (lista->contigua) {
    if (lista->posicion == 0 || lista->posicion >= lista->numElementos) return nullptr;
    return ElementoContiguo(lista, ++lista->posicion);
  }
  if (!lista->actual || !lista->actual->siguiente) return nullptr;
  lista->actual = lista->actual->siguiente;
  lista->posicion++;
  return lista->actual->elemento;
}

void *ListaObtenAnterior(Lista *lista) {
  if (!lista) return nullptr;
  if (lista->contigua) {
    if (lista->posicion <= 1) return nullptr;
    return ElementoContiguo(lista, --lista->posicion);
  }
  if (!lista->actual || !lista->actual->anterior) return nullptr;
  lista->actual = lista->actual->anterior;
  lista->posicion--;
  return lista->actual->elemento;
}

void *ListaObtenElemento(Lista *lista, int32_t posicion) {
  if (!lista || posicion < 1 || posicion > lista->numElementos) return nullptr;
  if (lista->contigua) {
    lista->posicion = posicion;
    return ElementoContiguo(lista, posicion);
  }
  if (posicion < lista->posicion) ListaRebobina(lista);
  while (lista->posicion < posicion) ListaObtenSiguiente(lista);
  return lista->actual->elemento;
}

int32_t ListaObtenNumElementos(const Lista *lista) { return lista ? lista->numElementos : -1; }

int32_t ListaObtenPosicion(const Lista *lista) { return lista ? lista->posicion : -1; }

namespace {

// Takes the tail off a list without nodes; the cursor, when it was there, goes to the new tail.
void *QuitaUltimoContiguo(Lista *lista) {
  void *elemento = ElementoContiguo(lista, lista->numElementos);
  if (lista->posicion == lista->numElementos) lista->posicion--;
  lista->numElementos--;
  return elemento;
}

} // namespace

void *ListaBorraActual(Lista *lista) {
  if (!lista || lista->numElementos == 0) return nullptr;
  if (lista->contigua && lista->posicion == lista->numElementos) return QuitaUltimoContiguo(lista);
  if (!Enlaza(lista)) return nullptr;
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
  SueltaNodo(lista, nodo);
  return elemento;
}

void *ListaBorraElemento(Lista *lista, void *elemento) {
  if (!lista || !elemento) return nullptr;
  const int32_t posicion = lista->posicion;
  for (int32_t i = 1; i <= lista->numElementos; i++) {
    if (ListaObtenElemento(lista, i) != elemento) continue;
    void *borrado = ListaBorraActual(lista);
    // Only a list without nodes can fail here (its nodes could not be had): it is still without
    // nodes, so its cursor is only its position, which goes back to where it was.
    if (!borrado) lista->posicion = posicion;
    return borrado;
  }
  return nullptr;
}

void *ListaExtraePrimero(Lista *lista) {
  if (!lista || lista->numElementos == 0) return nullptr;
  if (lista->contigua && lista->numElementos == 1) return QuitaUltimoContiguo(lista);
  if (!Enlaza(lista)) return nullptr;
  if (lista->actual == lista->primero) return ListaBorraActual(lista);
  NodoLista *nodo = lista->primero;
  void *elemento = nodo->elemento;
  lista->primero = nodo->siguiente;
  lista->primero->anterior = nullptr; // the cursor is elsewhere, so a next node exists
  lista->numElementos--;
  lista->posicion--;
  SueltaNodo(lista, nodo);
  return elemento;
}

void *ListaExtraeUltimo(Lista *lista) {
  if (!lista || lista->numElementos == 0) return nullptr;
  if (lista->contigua) return QuitaUltimoContiguo(lista);
  if (lista->actual == lista->ultimo) return ListaBorraActual(lista);
  NodoLista *nodo = lista->ultimo;
  void *elemento = nodo->elemento;
  lista->ultimo = nodo->anterior;
  lista->ultimo->siguiente = nullptr;
  lista->numElementos--;
  SueltaNodo(lista, nodo);
  return elemento;
}

void ListaPonDestructor(Lista *lista, DestructorElemento destructor) {
  if (lista) CambiaFuncionesLista(lista, [destructor](JuegoFuncionesLista &f) { f.destructor = destructor; });
}

void ListaPonComparador(Lista *lista, ComparadorElementos comparador) {
  if (lista) CambiaFuncionesLista(lista, [comparador](JuegoFuncionesLista &f) { f.comparador = comparador; });
}

void ListaPonFunciones(Lista *lista, DestructorElemento destructor, ComparadorElementos comparador) {
  if (!lista) return;
  CambiaFuncionesLista(lista, [destructor, comparador](JuegoFuncionesLista &f) {
    f.destructor = destructor;
    f.comparador = comparador;
  });
}

void ListaPonNodoDelElemento(Lista *lista, NodoDelElemento nodoDelElemento) {
  if (!lista || lista->numElementos != 0) return;
  CambiaFuncionesLista(lista, [nodoDelElemento](JuegoFuncionesLista &f) { f.nodoDelElemento = nodoDelElemento; });
}

DestructorElemento ListaObtenDestructor(const Lista *lista) { return lista ? FuncionesDe(lista).destructor : nullptr; }

ComparadorElementos ListaObtenComparador(const Lista *lista) {
  return lista ? FuncionesDe(lista).comparador : nullptr;
}

size_t ListaTamElementoReserva(const Lista *lista) { return lista ? FuncionesDe(lista).tamElementoReserva : 0; }

void *ListaBusca(Lista *lista, const void *clave) {
  if (!lista) return nullptr;
  const ComparadorElementos comparador = FuncionesDe(lista).comparador;
  if (!comparador) {
    // Nothing can match: the cursor ends where a fruitless search leaves it.
    if (!ListaObtenUltimo(lista)) ListaRebobina(lista);
    return nullptr;
  }
  for (void *elemento = ListaRebobina(lista); elemento; elemento = ListaObtenSiguiente(lista))
    if (comparador(clave, elemento) == 0) return elemento;
  return nullptr;
}

int ListaContiene(Lista *lista, const void *elemento) {
  for (void *e = ListaObtenPrimero(lista); e; e = ListaObtenSiguiente(lista))
    if (e == elemento) return -1;
  return 0;
}
