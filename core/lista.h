// Lista: the system's one collection type. A doubly linked list of untyped, non-null element
// pointers with a built-in cursor, handled through free functions over a heap header.
//
// Invariants: numElementos counts the elements; when the list is not empty posicion is the
// cursor's 1-based index, otherwise it is 0. Unless the list is contigua (below), primero/ultimo are
// null exactly when it is empty and the cursor (actual) designates the node at posicion.
//
// Walks move the cursor (ListaRebobina then ListaObtenSiguiente until null, or ListaObtenElemento
// from 1 to ListaObtenNumElementos), so two walks of one list may not interleave. The list never
// copies elements; ListaDestruye frees them with the element destructor (the standard free when
// none is set), ListaDestruyeNodos leaves them alone. Single-threaded.
//
// A list made with ListaCreaConReserva also has room, in the same allocation as its header, for a
// given number of elements of one size (the points of a plan element, whose count is known when it
// is made): ListaAnnadeEnReserva appends an element in that room, without an allocation of its own.
// Such elements belong to the list: they are released with it, never on their own, so whoever takes
// an element out of a list frees it with ListaLiberaElemento. Every other operation treats them as
// any element. While such a list only gains elements of its room at the tail and loses them off the
// tail it has no nodes at all (`contigua`): its elements are the room's first slots in order, the
// cursor is only its position, and primero/actual/ultimo stay null, so it is read through the
// functions below or Elementos, never by following nodes. Any other change first gives it one
// heap node per element; when those cannot be had the change fails as an add does for lack of
// memory (a removal then returns null and leaves the list as it was).
//
// The elements of some lists carry memory for one node of their own (the drawing elements of a DXF
// import, in their store's slots): a list told so (ListaPonNodoDelElemento) links such an element
// with that node while it is not linking it elsewhere, and gives it back, never freed, when the
// element leaves the list. Walks and nodes are the same as with heap nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

// Frees one element.
using DestructorElemento = void (*)(void *elemento);
// Compares a search key with one element: 0 when the element matches the key.
using ComparadorElementos = int (*)(const void *clave, const void *elemento);

struct NodoLista {
  NodoLista *siguiente;
  NodoLista *anterior;
  void *elemento;
};

// The memory an element carries for a node of its own, zero-filled while no list links it with
// it; null for an element without one.
using NodoDelElemento = NodoLista *(*)(void *elemento);

struct Lista {
  NodoLista *primero;
  NodoLista *actual;
  NodoLista *ultimo;
  int32_t posicion;
  int32_t numElementos;
  // The rest in 8 bytes, so that the header takes 40 (an imported drawing has a list per element).
  // The room of ListaCreaConReserva, kCabeceraListaConReserva bytes after the header's start:
  // `capacidadReserva` elements of ListaTamElementoReserva bytes, `usadosReserva` of them handed
  // out. 0 otherwise.
  uint64_t capacidadReserva : 24;
  uint64_t usadosReserva : 24;
  // Which of the process's sets of element functions (destructor, comparator, node of the element)
  // and room element size the list has: set and read through the functions below, never by hand;
  // 0 is none at all.
  uint64_t funciones : 14;
  // Nonzero while the list has no nodes: its elements are the room's first numElementos slots.
  uint64_t contigua : 1;
  // Nonzero for a list made by ListaIniciaConReserva in a block its caller keeps: the list never
  // frees that block.
  uint64_t bloqueAjeno : 1;
};

// The most elements the room of a list can have.
inline constexpr int32_t kMaxCapacidadReserva = (int32_t{1} << 24) - 1;

// Where the room of a list with room starts. The room's elements are aligned as a pointer is (8
// bytes) when the list's block is: a type that needs more cannot live in a room.
inline constexpr size_t kCabeceraListaConReserva =
    (sizeof(Lista) + alignof(void *) - 1) / alignof(void *) * alignof(void *);

// Results of the adding operations. 2 is not used.
enum ResultadoLista : int {
  LISTA_OK = 0,
  LISTA_SIN_MEMORIA = 1,
  LISTA_NULA = 3,
};

// A new empty list (no callbacks, position 0); null when out of memory.
Lista *ListaCrea();
// A new empty list like ListaCrea with room for `capacidad` elements of `tamElemento` bytes (see
// above; each takes that size rounded up to a multiple of 8); null when out of memory or for a
// negative capacity, one above kMaxCapacidadReserva or a size of 0.
Lista *ListaCreaConReserva(int32_t capacidad, size_t tamElemento);
// The bytes of the block ListaIniciaConReserva needs for that room (a multiple of 8); 0 for a
// capacity or a size refused above or a block too large.
size_t ListaTamBloqueConReserva(int32_t capacidad, size_t tamElemento);
// A list with room like ListaCreaConReserva's, made in `bloque`: zero-filled, aligned as a pointer,
// at least ListaTamBloqueConReserva(capacidad, tamElemento) bytes, kept by the caller. The list then
// behaves as any list with room, except that destroying it frees its nodes and elements but never
// the block, which stays the caller's. Null for a null block or a capacity or size refused above.
Lista *ListaIniciaConReserva(void *bloque, int32_t capacidad, size_t tamElemento);
// Frees every element (head to tail, each right after its node) and the list. Null is ignored.
void ListaDestruye(Lista *lista);
// Frees the nodes and the list, not the elements (for lists that borrow them). Null is ignored.
void ListaDestruyeNodos(Lista *lista);

// Appends at the tail; the cursor stays, except on an empty list where the new node becomes it.
int ListaAnnade(Lista *lista, void *elemento);
// Appends at the tail a zero-filled element taken from the list's room and returns it, for the
// caller to fill; the cursor moves as with ListaAnnade. Null, the list unchanged, when the room is
// used up or the list has none (or is null): the caller then adds a heap element of its own.
void *ListaAnnadeEnReserva(Lista *lista);
// Inserts before the head; the cursor stays on its node (its position grows by one).
int ListaAnnadeAlPrincipio(Lista *lista, void *elemento);
// Inserts right after the cursor node; cursor and position unchanged.
int ListaInsertaTrasActual(Lista *lista, void *elemento);
// Replaces the element of the cursor node without freeing the old one; 3 for a null or empty list.
int ListaSustituyeActual(Lista *lista, void *elemento);

// Cursor to the head; returns its element (null for a null or empty list).
void *ListaRebobina(Lista *lista);
// Like ListaRebobina, but a null or empty list is left untouched.
void *ListaObtenPrimero(Lista *lista);
// Cursor to the tail; returns its element (null for a null or empty list).
void *ListaObtenUltimo(Lista *lista);
// The cursor's element; null for a null or empty list.
void *ListaObtenActual(Lista *lista);
// Steps the cursor forward / back and returns that element; null (cursor unchanged) at the end.
void *ListaObtenSiguiente(Lista *lista);
void *ListaObtenAnterior(Lista *lista);
// The element at a 1-based position, leaving the cursor there; null (cursor unchanged) outside
// 1..count. Moves from the cursor, so an ascending counted loop is linear.
void *ListaObtenElemento(Lista *lista, int32_t posicion);
// Count / cursor position; -1 for a null list.
int32_t ListaObtenNumElementos(const Lista *lista);
int32_t ListaObtenPosicion(const Lista *lista);

// Unlinks the cursor node and returns its element (not freed). The following node takes over the
// cursor at the same position; after removing the tail the cursor is on the new tail.
void *ListaBorraActual(Lista *lista);
// Removes the node holding exactly this pointer; returns it, or null when it is not in the list or
// memory is short (above: the list, its cursor included, is then as it was).
void *ListaBorraElemento(Lista *lista, void *elemento);
// Unlinks the head / tail node and returns its element; null for a null or empty list.
void *ListaExtraePrimero(Lista *lista);
void *ListaExtraeUltimo(Lista *lista);

// True when the element lives in the list's room.
bool ListaEsElementoDeReserva(const Lista *lista, const void *elemento);
// Frees an element already taken out of the list as ListaDestruye would (the destructor, else the
// standard free); an element of the list's room is left to the list. Null is ignored.
void ListaLiberaElemento(const Lista *lista, void *elemento);

// Callback setters; the list must exist (a null list is ignored).
void ListaPonDestructor(Lista *lista, DestructorElemento destructor);
void ListaPonComparador(Lista *lista, ComparadorElementos comparador);
void ListaPonFunciones(Lista *lista, DestructorElemento destructor, ComparadorElementos comparador);
// Tells an empty list that its elements may carry a node of their own (see above); ignored for a
// list that has elements, whose nodes are already what they are.
void ListaPonNodoDelElemento(Lista *lista, NodoDelElemento nodoDelElemento);
// The callbacks set; null for a null list or one without them.
DestructorElemento ListaObtenDestructor(const Lista *lista);
ComparadorElementos ListaObtenComparador(const Lista *lista);
// The bytes from one element of the list's room to the next; 0 for a null list or one without room.
size_t ListaTamElementoReserva(const Lista *lista);

// First element from the head for which comparador(clave, elemento) is 0, cursor left on it.
// Null when none matches or no comparator is set (the cursor is then on the tail).
void *ListaBusca(Lista *lista, const void *clave);
// -1 (all bits set) when this exact pointer is in the list, cursor left on it; 0 otherwise.
int ListaContiene(Lista *lista, const void *elemento);

// A typed walk over a list's elements in order, head to tail, that leaves the cursor alone: it
// follows the nodes, so it may run inside another walk or a cursor loop of the same list. A null
// list walks as an empty one. The list must not gain or lose nodes during the walk. The const
// variant (a const T) is the only one a const list gives:
//   for (Recinto *r : Elementos<Recinto>(plano->recintos)) ...
//   for (const Punto *p : Elementos<const Punto>(listaConst)) ...
template <typename T>
class Elementos {
public:
  class Iterador {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T *;
    using difference_type = std::ptrdiff_t;
    using pointer = T **;
    using reference = T *;

    Iterador() = default;
    explicit Iterador(const NodoLista *nodo) : nodo_(nodo) {}
    // In the room of a list without nodes, `paso` bytes from one element to the next.
    Iterador(const char *elemento, size_t paso) : elemento_(elemento), paso_(paso) {}
    T *operator*() const {
      return static_cast<T *>(nodo_ ? nodo_->elemento : static_cast<void *>(const_cast<char *>(elemento_)));
    }
    Iterador &operator++() {
      if (nodo_)
        nodo_ = nodo_->siguiente;
      else
        elemento_ += paso_;
      return *this;
    }
    Iterador operator++(int) {
      Iterador antes = *this;
      ++*this;
      return antes;
    }
    bool operator==(const Iterador &otro) const = default;

  private:
    const NodoLista *nodo_ = nullptr;
    const char *elemento_ = nullptr;
    size_t paso_ = 0;
  };

  explicit Elementos(Lista *lista) : lista_(lista) {}
  explicit Elementos(const Lista *lista) requires std::is_const_v<T> : lista_(lista) {}

  Iterador begin() const {
    if (lista_ && lista_->contigua) return Iterador(Reserva(), Paso());
    return Iterador(lista_ ? lista_->primero : nullptr);
  }
  Iterador end() const {
    if (lista_ && lista_->contigua)
      return Iterador(Reserva() + static_cast<size_t>(lista_->numElementos) * Paso(), Paso());
    return Iterador();
  }
  bool empty() const { return !lista_ || lista_->numElementos <= 0; }

private:
  const char *Reserva() const { return reinterpret_cast<const char *>(lista_) + kCabeceraListaConReserva; }
  size_t Paso() const { return ListaTamElementoReserva(lista_); }

  const Lista *lista_;
};

// Test seam: the next `llamadas`-th allocation of a list's memory (a node, or a list made by
// ListaCrea or ListaCreaConReserva) fails (1 = the very next one); 0 turns the simulated shortage
// off. Lets tests check that a failed add leaves the list unchanged, and that whoever needs a list
// says so when it cannot be had.
void ListaSimulaFaltaMemoria(int llamadas);
