#include "core/lista.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Borrowed elements: addresses of a fixed array, so the order of the pointers is easy to read.
int g_datos[8];
void *E(int i) { return &g_datos[i]; }

// A list borrowing elements E(0)..E(n-1), with the cursor placed at `cursor` (1-based; 0 = head).
Lista *CreaListaDe(int n, int cursor = 0) {
  Lista *l = ListaCrea();
  for (int i = 0; i < n; i++) EXPECT_EQ(ListaAnnade(l, E(i)), LISTA_OK);
  if (cursor > 0) {
    EXPECT_EQ(ListaObtenElemento(l, cursor), E(cursor - 1));
  }
  return l;
}

// The elements head to tail, read through the links (forward) and checked against the backward
// links, so a broken link on either side shows; a list without nodes has neither, and its walk
// must agree with its positions.
std::vector<void *> Contenido(const Lista *l) {
  std::vector<void *> adelante, atras;
  if (l->contigua) {
    EXPECT_EQ(l->primero, nullptr);
    EXPECT_EQ(l->ultimo, nullptr);
    auto *cursor = const_cast<Lista *>(l);
    const int32_t posicion = ListaObtenPosicion(l);
    for (void *e : Elementos<void>(cursor)) adelante.push_back(e);
    for (int32_t i = 1; i <= l->numElementos; ++i) atras.push_back(ListaObtenElemento(cursor, i));
    if (posicion > 0) ListaObtenElemento(cursor, posicion);
    EXPECT_EQ(adelante, atras) << "the walk and the positions disagree";
    EXPECT_EQ(static_cast<int32_t>(adelante.size()), l->numElementos);
    return adelante;
  }
  for (NodoLista *n = l->primero; n; n = n->siguiente) adelante.push_back(n->elemento);
  for (NodoLista *n = l->ultimo; n; n = n->anterior) atras.insert(atras.begin(), n->elemento);
  EXPECT_EQ(adelante, atras) << "forward and backward links disagree";
  EXPECT_EQ(static_cast<int32_t>(adelante.size()), l->numElementos);
  return adelante;
}

// Count, position and cursor element in one check; `actual` null means an empty list.
void CompruebaCursor(const Lista *l, int32_t num, int32_t pos, void *actual) {
  EXPECT_EQ(ListaObtenNumElementos(l), num);
  EXPECT_EQ(ListaObtenPosicion(l), pos);
  if (l->contigua) {
    EXPECT_EQ(ListaObtenActual(const_cast<Lista *>(l)), actual);
    EXPECT_EQ(l->actual, nullptr);
  } else if (actual) {
    ASSERT_NE(l->actual, nullptr);
    EXPECT_EQ(l->actual->elemento, actual);
  } else {
    EXPECT_EQ(l->actual, nullptr);
    EXPECT_EQ(l->primero, nullptr);
    EXPECT_EQ(l->ultimo, nullptr);
  }
}

} // namespace

TEST(Lista, ListaNulaYListaNueva) {
  EXPECT_EQ(ListaObtenNumElementos(nullptr), -1);
  EXPECT_EQ(ListaObtenPosicion(nullptr), -1);
  EXPECT_EQ(ListaAnnade(nullptr, E(0)), LISTA_NULA);
  EXPECT_EQ(ListaAnnadeAlPrincipio(nullptr, E(0)), LISTA_NULA);
  EXPECT_EQ(ListaInsertaTrasActual(nullptr, E(0)), LISTA_NULA);
  EXPECT_EQ(ListaSustituyeActual(nullptr, E(0)), LISTA_NULA);
  EXPECT_EQ(ListaRebobina(nullptr), nullptr);
  EXPECT_EQ(ListaObtenSiguiente(nullptr), nullptr);
  EXPECT_EQ(ListaObtenElemento(nullptr, 1), nullptr);
  EXPECT_EQ(ListaBorraActual(nullptr), nullptr);
  EXPECT_EQ(ListaExtraePrimero(nullptr), nullptr);
  EXPECT_EQ(ListaBusca(nullptr, "x"), nullptr);
  EXPECT_EQ(ListaContiene(nullptr, E(0)), 0);
  ListaDestruye(nullptr);
  ListaDestruyeNodos(nullptr);

  Lista *l = ListaCrea();
  ASSERT_NE(l, nullptr);
  CompruebaCursor(l, 0, 0, nullptr);
  EXPECT_EQ(ListaObtenDestructor(l), nullptr);
  EXPECT_EQ(ListaObtenComparador(l), nullptr);
  // Nothing to walk, replace or remove in an empty list.
  EXPECT_EQ(ListaRebobina(l), nullptr);
  EXPECT_EQ(ListaObtenPrimero(l), nullptr);
  EXPECT_EQ(ListaObtenUltimo(l), nullptr);
  EXPECT_EQ(ListaObtenActual(l), nullptr);
  EXPECT_EQ(ListaObtenSiguiente(l), nullptr);
  EXPECT_EQ(ListaObtenAnterior(l), nullptr);
  EXPECT_EQ(ListaSustituyeActual(l, E(0)), LISTA_NULA);
  EXPECT_EQ(ListaBorraActual(l), nullptr);
  EXPECT_EQ(ListaExtraePrimero(l), nullptr);
  EXPECT_EQ(ListaExtraeUltimo(l), nullptr);
  CompruebaCursor(l, 0, 0, nullptr);
  ListaDestruyeNodos(l);
}

// Each adding operation on an empty list and on a list of three with the cursor on a given node.
TEST(Lista, AnnadirRespetaElCursor) {
  enum Operacion {
    ANNADE,
    AL_PRINCIPIO,
    TRAS_ACTUAL
  };
  struct Caso {
    Operacion op;
    int num, cursor;                    // list before: E(0)..E(num-1), cursor at position `cursor`
    int posEsperada, actualEsperado;    // cursor after: position and index of its element
    std::vector<int> contenidoEsperado; // indices, 7 = the added element
  };
  const Caso casos[] = {
      {ANNADE, 0, 0, 1, 7, {7}},
      {ANNADE, 3, 2, 2, 1, {0, 1, 2, 7}},
      {ANNADE, 3, 3, 3, 2, {0, 1, 2, 7}},
      {AL_PRINCIPIO, 0, 0, 1, 7, {7}},
      {AL_PRINCIPIO, 3, 2, 3, 1, {7, 0, 1, 2}},
      {AL_PRINCIPIO, 3, 1, 2, 0, {7, 0, 1, 2}},
      {TRAS_ACTUAL, 0, 0, 1, 7, {7}},
      {TRAS_ACTUAL, 3, 3, 3, 2, {0, 1, 2, 7}}, // the new node becomes the tail
      {TRAS_ACTUAL, 3, 1, 1, 0, {0, 7, 1, 2}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(testing::Message() << "operation " << c.op << " on " << c.num << " at " << c.cursor);
    Lista *l = CreaListaDe(c.num, c.cursor);
    int r = c.op == ANNADE         ? ListaAnnade(l, E(7))
            : c.op == AL_PRINCIPIO ? ListaAnnadeAlPrincipio(l, E(7))
                                   : ListaInsertaTrasActual(l, E(7));
    EXPECT_EQ(r, LISTA_OK);
    CompruebaCursor(l, c.num + 1, c.posEsperada, E(c.actualEsperado));
    std::vector<void *> esperado;
    for (int i : c.contenidoEsperado) esperado.push_back(E(i));
    EXPECT_EQ(Contenido(l), esperado);
    EXPECT_EQ(l->ultimo->elemento, esperado.back());
    ListaDestruyeNodos(l);
  }
}

TEST(Lista, SinMemoriaNoCambiaLaLista) {
  Lista *l = CreaListaDe(3, 2);
  for (int op = 0; op < 3; op++) {
    ListaSimulaFaltaMemoria(1);
    int r = op == 0   ? ListaAnnade(l, E(7))
            : op == 1 ? ListaAnnadeAlPrincipio(l, E(7))
                      : ListaInsertaTrasActual(l, E(7));
    EXPECT_EQ(r, LISTA_SIN_MEMORIA) << op;
    CompruebaCursor(l, 3, 2, E(1));
    EXPECT_EQ(Contenido(l), (std::vector<void *>{E(0), E(1), E(2)}));
  }
  // The shortage was for one call only.
  EXPECT_EQ(ListaAnnade(l, E(7)), LISTA_OK);
  ListaSimulaFaltaMemoria(0);
  ListaDestruyeNodos(l);
}

TEST(Lista, RecorridoConElCursor) {
  Lista *l = CreaListaDe(3, 2);
  EXPECT_EQ(ListaObtenActual(l), E(1));
  EXPECT_EQ(ListaRebobina(l), E(0));
  CompruebaCursor(l, 3, 1, E(0));
  EXPECT_EQ(ListaObtenAnterior(l), nullptr); // at the head: unchanged
  CompruebaCursor(l, 3, 1, E(0));
  EXPECT_EQ(ListaObtenSiguiente(l), E(1));
  EXPECT_EQ(ListaObtenSiguiente(l), E(2));
  EXPECT_EQ(ListaObtenSiguiente(l), nullptr); // at the tail: unchanged
  CompruebaCursor(l, 3, 3, E(2));
  EXPECT_EQ(ListaObtenAnterior(l), E(1));
  CompruebaCursor(l, 3, 2, E(1));
  EXPECT_EQ(ListaObtenUltimo(l), E(2));
  CompruebaCursor(l, 3, 3, E(2));
  EXPECT_EQ(ListaObtenPrimero(l), E(0));
  CompruebaCursor(l, 3, 1, E(0));

  EXPECT_EQ(ListaSustituyeActual(l, E(5)), LISTA_OK);
  CompruebaCursor(l, 3, 1, E(5));
  EXPECT_EQ(Contenido(l), (std::vector<void *>{E(5), E(1), E(2)}));
  ListaDestruyeNodos(l);
}

TEST(Lista, ObtenElementoPorPosicion) {
  Lista *l = CreaListaDe(4, 3);
  // Out of range: null, cursor stays at 3.
  for (int32_t pos : {0, -1, 5}) {
    EXPECT_EQ(ListaObtenElemento(l, pos), nullptr) << pos;
    CompruebaCursor(l, 4, 3, E(2));
  }
  // Backwards (rewinds), same, forwards.
  const int32_t orden[] = {1, 4, 4, 2, 3, 1};
  for (int32_t pos : orden) {
    EXPECT_EQ(ListaObtenElemento(l, pos), E(pos - 1)) << pos;
    CompruebaCursor(l, 4, pos, E(pos - 1));
  }
  ListaDestruyeNodos(l);
}

// Removal of the cursor node, of the head and of the tail, from each cursor position.
TEST(Lista, BorrarYExtraerMuevenElCursor) {
  enum Operacion {
    BORRA_ACTUAL,
    EXTRAE_PRIMERO,
    EXTRAE_ULTIMO
  };
  struct Caso {
    Operacion op;
    int num, cursor;
    int devuelto;                    // index of the element returned
    int posEsperada, actualEsperado; // actualEsperado -1: emptied list
  };
  const Caso casos[] = {
      {BORRA_ACTUAL, 3, 3, 2, 2, 1}, // tail removed: cursor on the new tail
      {BORRA_ACTUAL, 3, 2, 1, 2, 2}, // the following node takes the position
      {BORRA_ACTUAL, 3, 1, 0, 1, 1},
      {BORRA_ACTUAL, 1, 1, 0, 0, -1},
      {EXTRAE_PRIMERO, 3, 1, 0, 1, 1}, // cursor on the head moves to the new head
      {EXTRAE_PRIMERO, 3, 3, 0, 2, 2}, // any other cursor keeps its node
      {EXTRAE_PRIMERO, 1, 1, 0, 0, -1},
      {EXTRAE_ULTIMO, 3, 3, 2, 2, 1}, // cursor on the tail moves to the new tail
      {EXTRAE_ULTIMO, 3, 1, 2, 1, 0},
      {EXTRAE_ULTIMO, 3, 2, 2, 2, 1},
      {EXTRAE_ULTIMO, 1, 1, 0, 0, -1},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(testing::Message() << "operation " << c.op << " on " << c.num << " at " << c.cursor);
    Lista *l = CreaListaDe(c.num, c.cursor);
    void *r = c.op == BORRA_ACTUAL     ? ListaBorraActual(l)
              : c.op == EXTRAE_PRIMERO ? ListaExtraePrimero(l)
                                       : ListaExtraeUltimo(l);
    EXPECT_EQ(r, E(c.devuelto));
    CompruebaCursor(l, c.num - 1, c.posEsperada, c.actualEsperado < 0 ? nullptr : E(c.actualEsperado));
    std::vector<void *> esperado;
    for (int i = 0; i < c.num; i++)
      if (i != c.devuelto) esperado.push_back(E(i));
    EXPECT_EQ(Contenido(l), esperado);
    ListaDestruyeNodos(l);
  }
}

TEST(Lista, BorraElementoPorPuntero) {
  Lista *l = CreaListaDe(3, 1);
  int ajeno = 0;
  EXPECT_EQ(ListaBorraElemento(l, &ajeno), nullptr);
  EXPECT_EQ(ListaBorraElemento(l, nullptr), nullptr);
  EXPECT_EQ(ListaObtenNumElementos(l), 3);
  EXPECT_EQ(ListaBorraElemento(l, E(1)), E(1));
  CompruebaCursor(l, 2, 2, E(2));
  EXPECT_EQ(Contenido(l), (std::vector<void *>{E(0), E(2)}));
  ListaDestruyeNodos(l);
}

namespace {
int g_llamadasComparador = 0;
int ComparaNombre(const void *clave, const void *elemento) {
  g_llamadasComparador++;
  return std::strcmp(static_cast<const char *>(clave), static_cast<const char *>(elemento));
}
} // namespace

TEST(Lista, BuscaConComparador) {
  char a[] = "uno", b[] = "dos", c[] = "dos";
  Lista *l = ListaCrea();
  ListaAnnade(l, a);
  ListaAnnade(l, b);
  ListaAnnade(l, c);

  g_llamadasComparador = 0;
  EXPECT_EQ(ListaBusca(l, "dos"), nullptr); // no comparator yet
  EXPECT_EQ(g_llamadasComparador, 0);

  ListaPonComparador(l, ComparaNombre);
  EXPECT_EQ(ListaBusca(l, "dos"), b); // the first match from the head
  CompruebaCursor(l, 3, 2, b);
  EXPECT_EQ(ListaBusca(l, "tres"), nullptr);
  CompruebaCursor(l, 3, 3, c); // a fruitless search ends on the tail
  ListaDestruyeNodos(l);

  Lista *vacia = ListaCrea();
  ListaPonComparador(vacia, ComparaNombre);
  EXPECT_EQ(ListaBusca(vacia, "dos"), nullptr);
  CompruebaCursor(vacia, 0, 0, nullptr);
  ListaDestruyeNodos(vacia);
}

TEST(Lista, ContieneDevuelveTodosLosBits) {
  Lista *l = CreaListaDe(3, 3);
  EXPECT_EQ(ListaContiene(l, E(1)), -1);
  CompruebaCursor(l, 3, 2, E(1));
  EXPECT_EQ(ListaContiene(l, E(5)), 0);
  EXPECT_EQ(ListaContiene(l, nullptr), 0);
  ListaDestruyeNodos(l);
  Lista *vacia = ListaCrea();
  EXPECT_EQ(ListaContiene(vacia, E(0)), 0);
  ListaDestruyeNodos(vacia);
}

namespace {
std::vector<std::string> g_liberados;
void LiberaTexto(void *elemento) {
  g_liberados.push_back(*static_cast<std::string *>(elemento));
  delete static_cast<std::string *>(elemento);
}
} // namespace

TEST(Lista, DestruyeLiberaCadaElemento) {
  // With a destructor: called head to tail, once per element (ASan reports any leak or double free).
  g_liberados.clear();
  Lista *l = ListaCrea();
  ListaPonFunciones(l, LiberaTexto, ComparaNombre);
  EXPECT_EQ(ListaObtenComparador(l), ComparaNombre);
  ListaAnnade(l, new std::string("b"));
  ListaAnnadeAlPrincipio(l, new std::string("a"));
  ListaAnnade(l, new std::string("c"));
  ListaDestruye(l);
  EXPECT_EQ(g_liberados, (std::vector<std::string>{"a", "b", "c"}));

  // Without one: the standard free (a leak or a mismatched release would fail under ASan).
  Lista *m = ListaCrea();
  for (int i = 0; i < 3; i++) ListaAnnade(m, std::malloc(16));
  ListaDestruye(m);

  // ListaDestruyeNodos leaves borrowed elements alone.
  g_liberados.clear();
  std::string propio("propio");
  Lista *n = ListaCrea();
  ListaPonDestructor(n, LiberaTexto);
  ListaAnnade(n, &propio);
  ListaDestruyeNodos(n);
  EXPECT_TRUE(g_liberados.empty());
}

namespace {

std::vector<void *> RecorreTipado(const Lista *l) {
  std::vector<void *> v;
  for (const int *e : Elementos<const int>(l)) v.push_back(const_cast<int *>(e));
  return v;
}

} // namespace

TEST(ElementosLista, ListaNulaYVaciaNoRecorrenNada) {
  int visitas = 0;
  for ([[maybe_unused]] int *e : Elementos<int>(static_cast<Lista *>(nullptr))) ++visitas;
  EXPECT_EQ(visitas, 0);
  EXPECT_TRUE(Elementos<int>(static_cast<Lista *>(nullptr)).empty());
  Lista *l = ListaCrea();
  EXPECT_TRUE(Elementos<int>(l).empty());
  EXPECT_TRUE(RecorreTipado(l).empty());
  CompruebaCursor(l, 0, 0, nullptr);
  ListaDestruyeNodos(l);
}

// The walk gives the elements head to tail, whatever the cursor, and leaves the cursor where it
// was: at the head, in the middle, at the tail, and after nodes were added before it.
TEST(ElementosLista, OrdenYCursorIntacto) {
  for (int cursor : {0, 1, 3, 5}) {
    SCOPED_TRACE(cursor);
    Lista *l = CreaListaDe(5, cursor);
    const int32_t posicion = ListaObtenPosicion(l);
    void *actual = ListaObtenActual(l);
    EXPECT_EQ(RecorreTipado(l), Contenido(l));
    EXPECT_EQ(RecorreTipado(l), (std::vector<void *>{E(0), E(1), E(2), E(3), E(4)}));
    CompruebaCursor(l, 5, posicion, actual);
    ListaDestruyeNodos(l);
  }
  Lista *l = CreaListaDe(2, 2);
  ASSERT_EQ(ListaAnnadeAlPrincipio(l, E(7)), LISTA_OK);
  EXPECT_EQ(RecorreTipado(l), (std::vector<void *>{E(7), E(0), E(1)}));
  CompruebaCursor(l, 3, 3, E(1));
  ListaDestruyeNodos(l);
}

// Two walks of one list nest, and a cursor loop of the list runs inside a walk, neither
// disturbing the other: every pair is seen once, and the cursor loop still sees every element.
TEST(ElementosLista, RecorridosAnidados) {
  Lista *l = CreaListaDe(4);
  std::vector<std::pair<void *, void *>> pares;
  int vueltasCursor = 0;
  for (int *a : Elementos<int>(l)) {
    for (int *b : Elementos<int>(l)) pares.emplace_back(a, b);
    for (void *e = ListaRebobina(l); e; e = ListaObtenSiguiente(l)) ++vueltasCursor;
  }
  ASSERT_EQ(pares.size(), 16u);
  for (size_t i = 0; i < pares.size(); ++i) {
    EXPECT_EQ(pares[i].first, E(static_cast<int>(i / 4)));
    EXPECT_EQ(pares[i].second, E(static_cast<int>(i % 4)));
  }
  EXPECT_EQ(vueltasCursor, 16);
  CompruebaCursor(l, 4, 4, E(3)); // where the last cursor loop left it
  ListaDestruyeNodos(l);
}

// A const list only gives const elements; a list gives either.
static_assert(std::is_same_v<decltype(*Elementos<const int>(static_cast<const Lista *>(nullptr)).begin()),
                             const int *>);
static_assert(!std::is_constructible_v<Elementos<int>, const Lista *>);
static_assert(std::is_constructible_v<Elementos<const int>, Lista *>);

namespace {
int g_destruidos = 0;
void CuentaYLibera(void *e) {
  ++g_destruidos;
  std::free(e);
}
} // namespace

// A list with room: its elements come zero-filled from the room, in order, until it is used up;
// then the caller's heap elements follow. Elements of the room may leave the list like any other,
// and only the heap ones are ever freed (by the destructor, by ListaLiberaElemento, by the
// list's end); ASan reports an element freed twice, a room element freed on its own, or a leak.
TEST(Lista, ReservaDaElementosSinReservasPropias) {
  EXPECT_EQ(ListaCreaConReserva(-1, 16), nullptr);
  EXPECT_EQ(ListaCreaConReserva(4, 0), nullptr);
  EXPECT_EQ(ListaAnnadeEnReserva(nullptr), nullptr);
  Lista *sinSitio = ListaCreaConReserva(0, 16);
  ASSERT_NE(sinSitio, nullptr);
  EXPECT_EQ(ListaAnnadeEnReserva(sinSitio), nullptr);
  CompruebaCursor(sinSitio, 0, 0, nullptr);
  ListaDestruye(sinSitio);
  Lista *corriente = ListaCrea();
  EXPECT_EQ(ListaAnnadeEnReserva(corriente), nullptr);
  ListaDestruye(corriente);

  struct Par {
    double x, y;
  };
  g_destruidos = 0;
  Lista *l = ListaCreaConReserva(3, sizeof(Par));
  ASSERT_NE(l, nullptr);
  ListaPonDestructor(l, CuentaYLibera);
  std::vector<void *> enReserva;
  for (int i = 0; i < 3; ++i) {
    auto *p = static_cast<Par *>(ListaAnnadeEnReserva(l));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 0.0);
    EXPECT_EQ(p->y, 0.0);
    *p = {i * 1.0, -i * 1.0};
    EXPECT_TRUE(ListaEsElementoDeReserva(l, p));
    enReserva.push_back(p);
  }
  CompruebaCursor(l, 3, 1, enReserva[0]); // appended at the tail, the cursor on the first
  EXPECT_EQ(ListaAnnadeEnReserva(l), nullptr);
  EXPECT_EQ(ListaObtenNumElementos(l), 3);

  void *propio = std::malloc(sizeof(Par));
  void *alPrincipio = std::malloc(sizeof(Par));
  EXPECT_FALSE(ListaEsElementoDeReserva(l, propio));
  ASSERT_EQ(ListaAnnade(l, propio), LISTA_OK);
  ASSERT_EQ(ListaAnnadeAlPrincipio(l, alPrincipio), LISTA_OK);
  EXPECT_EQ(Contenido(l),
            (std::vector<void *>{alPrincipio, enReserva[0], enReserva[1], enReserva[2], propio}));
  EXPECT_EQ(static_cast<Par *>(ListaObtenElemento(l, 3))->x, 1.0);

  // Out of the middle and off both ends, each released as ListaDestruye would.
  ASSERT_EQ(ListaBorraElemento(l, enReserva[1]), enReserva[1]);
  ListaLiberaElemento(l, enReserva[1]);
  EXPECT_EQ(g_destruidos, 0);
  ListaLiberaElemento(l, ListaExtraeUltimo(l));
  ListaLiberaElemento(l, ListaExtraePrimero(l));
  EXPECT_EQ(g_destruidos, 2);
  ListaLiberaElemento(l, nullptr);
  EXPECT_EQ(Contenido(l), (std::vector<void *>{enReserva[0], enReserva[2]}));
  // A slot that left the list is not handed out again.
  EXPECT_EQ(ListaAnnadeEnReserva(l), nullptr);
  ListaObtenElemento(l, 1);
  EXPECT_EQ(ListaBorraActual(l), enReserva[0]);
  CompruebaCursor(l, 1, 1, enReserva[2]);
  ASSERT_EQ(ListaAnnade(l, std::malloc(sizeof(Par))), LISTA_OK);
  ListaDestruye(l); // the one heap element left goes to the destructor
  EXPECT_EQ(g_destruidos, 3);

  // Borrowed room: ListaDestruyeNodos leaves a heap element to its owner.
  Lista *m = ListaCreaConReserva(2, 24);
  void *ajeno = std::malloc(8);
  ASSERT_NE(ListaAnnadeEnReserva(m), nullptr);
  ASSERT_EQ(ListaInsertaTrasActual(m, ajeno), LISTA_OK);
  ASSERT_NE(ListaAnnadeEnReserva(m), nullptr);
  EXPECT_EQ(ListaObtenNumElementos(m), 3);
  int recorridos = 0;
  for ([[maybe_unused]] const void *e : Elementos<const void>(m)) ++recorridos;
  EXPECT_EQ(recorridos, 3);
  ListaDestruyeNodos(m);
  std::free(ajeno);
}

namespace {

enum OpLista {
  REBOBINA,
  SIGUIENTE,
  ANTERIOR,
  ULTIMO,
  TERCERO,
  BORRA_ACTUAL,
  EXTRAE_PRIMERO,
  EXTRAE_ULTIMO,
  INSERTA_TRAS,
  AL_PRINCIPIO,
  SUSTITUYE_MISMO,
  SUSTITUYE_OTRO,
};

// One operation, its result as a pointer (the element, or the add's code as one); the elements
// added are elemento(5), (6) and (7).
void *Aplica(Lista *l, OpLista op, void *(*elemento)(int) = E) {
  const auto codigo = [](int r) { return reinterpret_cast<void *>(static_cast<intptr_t>(r)); };
  switch (op) {
  case REBOBINA: return ListaRebobina(l);
  case SIGUIENTE: return ListaObtenSiguiente(l);
  case ANTERIOR: return ListaObtenAnterior(l);
  case ULTIMO: return ListaObtenUltimo(l);
  case TERCERO: return ListaObtenElemento(l, 3);
  case BORRA_ACTUAL: return ListaBorraActual(l);
  case EXTRAE_PRIMERO: return ListaExtraePrimero(l);
  case EXTRAE_ULTIMO: return ListaExtraeUltimo(l);
  case INSERTA_TRAS: return codigo(ListaInsertaTrasActual(l, elemento(5)));
  case AL_PRINCIPIO: return codigo(ListaAnnadeAlPrincipio(l, elemento(6)));
  case SUSTITUYE_MISMO: return codigo(ListaSustituyeActual(l, ListaObtenActual(l)));
  case SUSTITUYE_OTRO: return codigo(ListaSustituyeActual(l, elemento(7)));
  }
  return nullptr;
}

} // namespace

// A list with room filled from its room keeps no nodes until a change needs them, and reads and
// changes exactly as a linked list holding the same elements: each sequence runs on both, with
// the results, contents and cursor compared after every step. Growing and shrinking at the tail
// keeps it without nodes; anything else gives it nodes first. A list made in a block of the
// caller's behaves the same, and destroying it leaves the block alone (here a stack array: ASan
// reports any attempt to free it) with an empty list in it.
TEST(Lista, ReservaSinNodosSeComportaComoLaEnlazada) {
  struct Caso {
    std::vector<OpLista> ops;
    bool sigueSinNodos;
  };
  const Caso casos[] = {
      {{ULTIMO, EXTRAE_ULTIMO, BORRA_ACTUAL, ANTERIOR, SIGUIENTE, REBOBINA, TERCERO}, true},
      {{TERCERO, EXTRAE_ULTIMO, EXTRAE_ULTIMO, SUSTITUYE_MISMO, EXTRAE_ULTIMO, EXTRAE_ULTIMO, EXTRAE_ULTIMO,
        BORRA_ACTUAL, REBOBINA, ULTIMO},
       true},
      {{TERCERO, BORRA_ACTUAL, SIGUIENTE, BORRA_ACTUAL, BORRA_ACTUAL, ANTERIOR}, false},
      {{EXTRAE_PRIMERO, REBOBINA, SIGUIENTE, EXTRAE_ULTIMO, TERCERO}, false},
      {{SIGUIENTE, INSERTA_TRAS, ULTIMO, ANTERIOR, ANTERIOR}, false},
      {{AL_PRINCIPIO, TERCERO, SUSTITUYE_OTRO, REBOBINA, SIGUIENTE}, false},
  };
  for (const bool enBloque : {false, true})
  for (const Caso &c : casos) {
    SCOPED_TRACE(enBloque ? "en un bloque ajeno" : "con su propio bloque");
    alignas(std::max_align_t) unsigned char bloque[kCabeceraListaConReserva + 4 * sizeof(double)] = {};
    ASSERT_EQ(ListaTamBloqueConReserva(4, sizeof(double)), sizeof bloque);
    Lista *sinNodos =
        enBloque ? ListaIniciaConReserva(bloque, 4, sizeof(double)) : ListaCreaConReserva(4, sizeof(double));
    ASSERT_NE(sinNodos, nullptr);
    EXPECT_EQ(sinNodos == reinterpret_cast<Lista *>(bloque), enBloque);
    Lista *enlazada = ListaCrea();
    for (int i = 0; i < 4; ++i) {
      void *e = ListaAnnadeEnReserva(sinNodos);
      ASSERT_NE(e, nullptr);
      ASSERT_EQ(ListaAnnade(enlazada, e), LISTA_OK);
    }
    EXPECT_TRUE(sinNodos->contigua);
    EXPECT_EQ(sinNodos->primero, nullptr);
    for (size_t i = 0; i < c.ops.size(); ++i) {
      SCOPED_TRACE("paso " + std::to_string(i));
      EXPECT_EQ(Aplica(sinNodos, c.ops[i]), Aplica(enlazada, c.ops[i]));
      EXPECT_EQ(Contenido(sinNodos), Contenido(enlazada));
      EXPECT_EQ(ListaObtenPosicion(sinNodos), ListaObtenPosicion(enlazada));
      EXPECT_EQ(ListaObtenActual(sinNodos), ListaObtenActual(enlazada));
    }
    EXPECT_EQ(sinNodos->contigua != 0, c.sigueSinNodos);
    ListaDestruyeNodos(sinNodos);
    ListaDestruyeNodos(enlazada);
    if (enBloque) {
      const auto *vacia = reinterpret_cast<const Lista *>(bloque);
      EXPECT_EQ(vacia->numElementos, 0);
      EXPECT_EQ(vacia->primero, nullptr);
      EXPECT_EQ(vacia->capacidadReserva, 0);
    }
  }
}

// The block's size and the refusals are those of ListaCreaConReserva; a list in a block of its own
// that gains heap elements and nodes frees them (LSan), never the block.
TEST(Lista, ReservaEnBloqueAjenoLiberaSoloLoSuyo) {
  EXPECT_EQ(ListaTamBloqueConReserva(-1, 16), 0u);
  EXPECT_EQ(ListaTamBloqueConReserva(4, 0), 0u);
  EXPECT_EQ(ListaTamBloqueConReserva(0, 16), kCabeceraListaConReserva);
  EXPECT_EQ(ListaTamBloqueConReserva(3, 20), kCabeceraListaConReserva + 3 * 24);
  EXPECT_EQ(ListaTamBloqueConReserva(kMaxCapacidadReserva, 16), kCabeceraListaConReserva + 16 * size_t{kMaxCapacidadReserva});
  EXPECT_EQ(ListaTamBloqueConReserva(kMaxCapacidadReserva + 1, 16), 0u);
  EXPECT_EQ(ListaCreaConReserva(kMaxCapacidadReserva + 1, 16), nullptr);
  alignas(std::max_align_t) unsigned char bloque[kCabeceraListaConReserva + 2 * 16] = {};
  EXPECT_EQ(ListaIniciaConReserva(nullptr, 2, 16), nullptr);
  EXPECT_EQ(ListaIniciaConReserva(bloque, -1, 16), nullptr);
  Lista *l = ListaIniciaConReserva(bloque, 2, 16);
  ASSERT_NE(l, nullptr);
  void *a = ListaAnnadeEnReserva(l);
  void *b = ListaAnnadeEnReserva(l);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(ListaAnnadeEnReserva(l), nullptr);
  EXPECT_TRUE(ListaEsElementoDeReserva(l, a));
  void *propio = std::malloc(16);
  ASSERT_EQ(ListaAnnadeAlPrincipio(l, propio), LISTA_OK);
  EXPECT_EQ(Contenido(l), (std::vector<void *>{propio, a, b}));
  ListaDestruye(l);
  EXPECT_EQ(reinterpret_cast<Lista *>(bloque)->numElementos, 0);
}

// The nodes a change needs cannot be had: the change fails and the list stays as it was, still
// without nodes (and ASan sees the nodes had before the failure given back). A slot taken off the
// tail is not handed out again.
TEST(Lista, ReservaSinNodosSinMemoriaParaEnlazarNoCambia) {
  Lista *l = ListaCreaConReserva(4, 16);
  std::vector<void *> r;
  for (int i = 0; i < 3; ++i) r.push_back(ListaAnnadeEnReserva(l));
  ListaObtenElemento(l, 2);
  for (int falla : {1, 2, 3}) {
    ListaSimulaFaltaMemoria(falla);
    EXPECT_EQ(ListaBorraActual(l), nullptr);
    ListaSimulaFaltaMemoria(falla);
    EXPECT_EQ(ListaExtraePrimero(l), nullptr);
    ListaSimulaFaltaMemoria(falla);
    EXPECT_EQ(ListaBorraElemento(l, r[0]), nullptr);
    ListaSimulaFaltaMemoria(falla);
    EXPECT_EQ(ListaAnnade(l, E(0)), LISTA_SIN_MEMORIA);
    ListaSimulaFaltaMemoria(0);
    EXPECT_EQ(Contenido(l), r);
    CompruebaCursor(l, 3, 2, r[1]);
    EXPECT_TRUE(l->contigua);
  }
  EXPECT_EQ(ListaBorraActual(l), r[1]);
  EXPECT_FALSE(l->contigua);
  CompruebaCursor(l, 2, 2, r[2]);
  EXPECT_EQ(Contenido(l), (std::vector<void *>{r[0], r[2]}));
  ListaDestruye(l);

  Lista *m = ListaCreaConReserva(3, 16);
  void *a = ListaAnnadeEnReserva(m);
  void *b = ListaAnnadeEnReserva(m);
  EXPECT_EQ(ListaExtraeUltimo(m), b);
  EXPECT_TRUE(m->contigua);
  void *c = ListaAnnadeEnReserva(m);
  EXPECT_NE(c, b);
  EXPECT_TRUE(ListaEsElementoDeReserva(m, c));
  EXPECT_EQ(Contenido(m), (std::vector<void *>{a, c}));
  EXPECT_EQ(ListaAnnadeEnReserva(m), nullptr);
  ListaDestruye(m);
}

namespace {

// Elements that carry a node of their own: all of g_conNodo but the last two, which have none.
struct ConNodo {
  NodoLista nodo;
  int valor;
};
ConNodo g_conNodo[8];
void *C(int i) { return &g_conNodo[i]; }
NodoLista *NodoDe(void *e) {
  auto *c = static_cast<ConNodo *>(e);
  return c >= g_conNodo && c < g_conNodo + 6 ? &c->nodo : nullptr;
}
bool NodoLibre(const ConNodo &c) { return !c.nodo.siguiente && !c.nodo.anterior && !c.nodo.elemento; }

// A list of C(0)..C(n-1) whose elements may carry their node.
Lista *CreaListaConNodos(int n) {
  Lista *l = ListaCrea();
  ListaPonNodoDelElemento(l, NodoDe);
  for (int i = 0; i < n; ++i) EXPECT_EQ(ListaAnnade(l, C(i)), LISTA_OK);
  return l;
}

int g_conNodoLiberados = 0;
void LiberaConNodo(void *e) {
  ++g_conNodoLiberados;
  delete static_cast<ConNodo *>(e);
}
NodoLista *NodoDeCualquiera(void *e) { return &static_cast<ConNodo *>(e)->nodo; }

} // namespace

// A list whose elements carry a node of their own reads and changes exactly as one with heap nodes
// (same sequences as above, compared after each step); it links each element with its own node
// while that is free, and gives the node back zero-filled, never freed (they are in a static array:
// ASan reports any free of one), whenever the element leaves, is replaced or the list goes.
TEST(Lista, ElementosConNodoPropioSeComportanComoConNodosDelMonton) {
  const std::vector<OpLista> casos[] = {
      {TERCERO, BORRA_ACTUAL, SIGUIENTE, BORRA_ACTUAL, BORRA_ACTUAL, ANTERIOR, INSERTA_TRAS},
      {EXTRAE_PRIMERO, REBOBINA, SIGUIENTE, EXTRAE_ULTIMO, TERCERO, AL_PRINCIPIO, EXTRAE_PRIMERO},
      {SIGUIENTE, INSERTA_TRAS, ULTIMO, ANTERIOR, BORRA_ACTUAL, INSERTA_TRAS},
      {AL_PRINCIPIO, TERCERO, SUSTITUYE_OTRO, SUSTITUYE_MISMO, REBOBINA, SUSTITUYE_OTRO, SIGUIENTE},
      {REBOBINA, SUSTITUYE_MISMO, BORRA_ACTUAL, SUSTITUYE_OTRO, EXTRAE_ULTIMO, EXTRAE_ULTIMO, EXTRAE_ULTIMO},
  };
  for (const auto &ops : casos) {
    Lista *conNodos = CreaListaConNodos(4);
    Lista *delMonton = ListaCrea();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(ListaAnnade(delMonton, C(i)), LISTA_OK);
    int k = 0;
    for (const NodoLista *n = conNodos->primero; n; n = n->siguiente) EXPECT_EQ(n, &g_conNodo[k++].nodo);
    for (size_t i = 0; i < ops.size(); ++i) {
      SCOPED_TRACE("paso " + std::to_string(i));
      EXPECT_EQ(Aplica(conNodos, ops[i], C), Aplica(delMonton, ops[i], C));
      const std::vector<void *> contenido = Contenido(conNodos);
      EXPECT_EQ(contenido, Contenido(delMonton));
      EXPECT_EQ(ListaObtenPosicion(conNodos), ListaObtenPosicion(delMonton));
      EXPECT_EQ(ListaObtenActual(conNodos), ListaObtenActual(delMonton));
      // An element's own node links that element (one added twice has a heap node the second time).
      for (const NodoLista *n = conNodos->primero; n; n = n->siguiente)
        if (n >= &g_conNodo[0].nodo && n <= &g_conNodo[7].nodo) {
          EXPECT_EQ(n->elemento, reinterpret_cast<const ConNodo *>(n));
        }
      for (int e = 0; e < 6; ++e)
        if (std::find(contenido.begin(), contenido.end(), C(e)) == contenido.end()) {
          EXPECT_TRUE(NodoLibre(g_conNodo[e])) << "element " << e << " left its node linked";
        }
    }
    ListaDestruyeNodos(conNodos);
    ListaDestruyeNodos(delMonton);
    for (int e = 0; e < 6; ++e) EXPECT_TRUE(NodoLibre(g_conNodo[e])) << e;
  }
}

// An element already linked by its own node gets a heap one in a second list, and its own again
// once the first lets it go; a replacement that needs a heap node and cannot have one leaves the
// list as it was; the node is given back before the destructor frees the element that holds it
// (ASan: no use after free); a list with elements keeps the nodes it has.
TEST(Lista, NodoPropioUnaVezYDevueltoAntesDeLiberarElElemento) {
  Lista *a = CreaListaConNodos(2);
  Lista *b = CreaListaConNodos(0);
  ASSERT_EQ(ListaAnnade(b, C(1)), LISTA_OK);
  EXPECT_EQ(a->ultimo, &g_conNodo[1].nodo);
  EXPECT_NE(b->primero, &g_conNodo[1].nodo);
  EXPECT_EQ(ListaBorraElemento(a, C(1)), C(1));
  EXPECT_TRUE(NodoLibre(g_conNodo[1]));
  ASSERT_EQ(ListaAnnadeAlPrincipio(a, C(1)), LISTA_OK);
  EXPECT_EQ(a->primero, &g_conNodo[1].nodo);
  EXPECT_EQ(ListaExtraeUltimo(b), C(1)); // its heap node goes (LSan would see it left)
  EXPECT_EQ(a->primero, &g_conNodo[1].nodo);

  // C(6) has no node of its own: replacing C(1)'s own node needs a heap one.
  ListaRebobina(a);
  ListaSimulaFaltaMemoria(1);
  EXPECT_EQ(ListaSustituyeActual(a, C(6)), LISTA_SIN_MEMORIA);
  ListaSimulaFaltaMemoria(0);
  EXPECT_EQ(Contenido(a), (std::vector<void *>{C(1), C(0)}));
  EXPECT_EQ(a->primero, &g_conNodo[1].nodo);
  ASSERT_EQ(ListaSustituyeActual(a, C(6)), LISTA_OK);
  EXPECT_TRUE(NodoLibre(g_conNodo[1]));
  EXPECT_EQ(Contenido(a), (std::vector<void *>{C(6), C(0)}));
  // Set on a list with elements: ignored, its nodes stay what they are.
  ListaPonNodoDelElemento(a, nullptr);
  EXPECT_EQ(ListaBorraElemento(a, C(0)), C(0));
  EXPECT_TRUE(NodoLibre(g_conNodo[0]));
  ListaDestruyeNodos(a);
  ListaDestruyeNodos(b);

  g_conNodoLiberados = 0;
  Lista *d = ListaCrea();
  ListaPonDestructor(d, LiberaConNodo);
  ListaPonNodoDelElemento(d, NodoDeCualquiera);
  EXPECT_EQ(ListaObtenDestructor(d), LiberaConNodo);
  for (int i = 0; i < 3; ++i) {
    auto *e = new ConNodo{};
    ASSERT_EQ(ListaInsertaTrasActual(d, e), LISTA_OK);
    EXPECT_EQ(e->nodo.elemento, e); // linked with it
  }
  ListaDestruye(d);
  EXPECT_EQ(g_conNodoLiberados, 3);
}

// The functions set one at a time keep each other, and a room's element size is kept through them.
TEST(Lista, FuncionesDeLaListaSeConservanEntreSi) {
  Lista *l = ListaCreaConReserva(3, 24);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(ListaTamElementoReserva(l), 24u);
  auto *primero = static_cast<char *>(ListaAnnadeEnReserva(l));
  ListaPonDestructor(l, LiberaTexto);
  ListaPonComparador(l, ComparaNombre);
  ListaPonNodoDelElemento(l, NodoDe); // ignored: the list has an element
  EXPECT_EQ(ListaObtenDestructor(l), LiberaTexto);
  EXPECT_EQ(ListaObtenComparador(l), ComparaNombre);
  EXPECT_EQ(ListaTamElementoReserva(l), 24u);
  EXPECT_EQ(ListaAnnadeEnReserva(l), primero + 24);
  ListaPonFunciones(l, nullptr, ComparaNombre);
  EXPECT_EQ(ListaObtenDestructor(l), nullptr);
  EXPECT_EQ(ListaObtenComparador(l), ComparaNombre);
  EXPECT_EQ(ListaAnnadeEnReserva(l), primero + 48);
  std::vector<char *> recorrido;
  for (char *e : Elementos<char>(l)) recorrido.push_back(e);
  EXPECT_EQ(recorrido, (std::vector<char *>{primero, primero + 24, primero + 48}));
  EXPECT_EQ(ListaTamElementoReserva(nullptr), 0u);
  Lista *sinReserva = ListaCrea();
  EXPECT_EQ(ListaTamElementoReserva(sinReserva), 0u);
  ListaDestruye(sinReserva);
  ListaDestruye(l);
}
