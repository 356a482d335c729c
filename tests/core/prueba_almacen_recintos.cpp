// The store of an import's drawing elements: slots carved from chunks that go back to the system
// with their last element once the store is gone, elements that outlive the store, edited past
// their room or emptied before they are freed, and the elements it leaves to the heap. Built with
// the address sanitizer, a freed slot must be poisoned and every node or point made on the heap for
// an element in a chunk must be freed with it (LeakSanitizer scans the chunks as heap blocks).
#include "core/almacen_recintos.h"

#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/puntos_recinto.h"
#include "core/recinto_formas.h"
#include "core/seleccion_recintos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr uintptr_t kTamTrozo = uintptr_t{2} << 20;

size_t Trozos() { return ObtenEstadoAlmacenesRecintos().trozos; }

uintptr_t TrozoDe(const void *p) { return reinterpret_cast<uintptr_t>(p) & ~(kTamTrozo - 1); }

// A freed slot is poisoned where the sanitizer runs; a live one is not.
void CompruebaEnvenenado(const void *p, bool envenenado) {
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__asan_address_is_poisoned(p) != 0, envenenado);
#else
  (void)p;
  (void)envenenado;
#endif
}

std::vector<Punto> VectorDe(const Recinto *r) {
  const PuntosRecinto puntos = PuntosDe(r);
  return {puntos.begin(), puntos.end()};
}

bool Iguales(const std::vector<Punto> &a, const std::vector<Punto> &b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Punto &p, const Punto &q) { return p.x == q.x && p.y == q.y; });
}

} // namespace

// Thousands of elements over several chunks, freed in a shuffled order: a chunk the store has left
// goes back exactly when its last element is freed; the chunk being filled stays while the store
// lives, and once the store is gone goes back with its last element too. Each element is what
// CreaRecinto makes (type, no points, no pixels), with room in its slot for its points and no point
// list, and its points are its own: none is overwritten by a neighbour's.
TEST(AlmacenRecintos, CadaTrozoVuelveConSuUltimoElemento) {
  const size_t antes = Trozos();
  std::vector<Recinto *> elementos;
  auto *almacen = new AlmacenRecintos;
  constexpr int kElementos = 32000;
  for (int i = 0; i < kElementos; ++i) {
    const int32_t puntos = 2 + i % 37;
    Recinto *r = almacen->CreaRecinto(RECINTO_DIBUJO_DXF, puntos);
    ASSERT_NE(r, nullptr);
    ASSERT_GT(r->bytesAlmacen, 0u);
    EXPECT_EQ(r->tipo, RECINTO_DIBUJO_DXF);
    EXPECT_EQ(r->numPuntos, 0);
    EXPECT_EQ(r->pixeles, nullptr);
    EXPECT_EQ(r->tamano, 30);
    ASSERT_EQ(NumPuntosDe(r), 0);
    ASSERT_NE(PuntosDelHueco(r), nullptr);
    EXPECT_EQ(PuntosDelHueco(r)->capacidad, puntos);
    for (int32_t k = 0; k < puntos; ++k) ASSERT_TRUE(AnnadePuntoARecinto(r, i, k));
    EXPECT_EQ(r->puntos, nullptr); // every point in its slot
    EXPECT_EQ(NumPuntosDe(r), puntos);
    r->numPuntos = static_cast<int16_t>(puntos);
    elementos.push_back(r);
  }
  std::map<uintptr_t, int> porTrozo;
  for (Recinto *r : elementos) porTrozo[TrozoDe(r)]++;
  ASSERT_GE(porTrozo.size(), 3u);
  EXPECT_EQ(Trozos(), antes + porTrozo.size());
  const uintptr_t abierto = TrozoDe(elementos.back());

  std::mt19937 azar(7);
  std::shuffle(elementos.begin(), elementos.end(), azar);
  // The first half freed with the store alive: only a chunk left behind and emptied goes back.
  const size_t mitad = elementos.size() / 2;
  for (size_t i = 0; i < mitad; ++i) {
    Recinto *r = elementos[i];
    const int x = static_cast<int>(PuntosDelHueco(r)->primero.x);
    std::vector<Punto> esperado;
    for (int32_t k = 0; k < 2 + x % 37; ++k)
      esperado.push_back({static_cast<double>(x), static_cast<double>(k)});
    ASSERT_TRUE(Iguales(VectorDe(r), esperado)) << "elemento " << x;
    const uintptr_t trozo = TrozoDe(r);
    const size_t trozosAntes = Trozos();
    LiberaRecinto(r);
    const bool vuelve = --porTrozo[trozo] == 0 && trozo != abierto;
    EXPECT_EQ(Trozos(), trozosAntes - (vuelve ? 1 : 0));
    if (!vuelve) CompruebaEnvenenado(r, true);
  }
  // The store gone: its chunk stays with the elements in it, and every chunk goes with its last.
  const bool abiertoVacio = porTrozo[abierto] == 0;
  const size_t conStore = Trozos();
  delete almacen;
  EXPECT_EQ(Trozos(), conStore - (abiertoVacio ? 1 : 0));
  for (size_t i = mitad; i < elementos.size(); ++i) {
    const uintptr_t trozo = TrozoDe(elementos[i]);
    const size_t trozosAntes = Trozos();
    LiberaRecinto(elementos[i]);
    EXPECT_EQ(Trozos(), trozosAntes - (--porTrozo[trozo] == 0 ? 1 : 0));
  }
  EXPECT_EQ(Trozos(), antes);
}

// An element of a chunk edited as any other: points added past its slot's room (it is given a point
// list, then heap nodes and points), a point taken out of the middle, values changed; one emptied
// by LiberaContenidoRecinto before it is freed, as the deletion of the selected elements does; a
// copy, which is a heap element of its own and outlives the chunk. Nothing leaks and nothing is
// freed twice (ASan, LSan).
TEST(AlmacenRecintos, ElementosEditadosVaciadosYCopiados) {
  const size_t antes = Trozos();
  Recinto *editado = nullptr, *vaciado = nullptr, *copia = nullptr;
  {
    AlmacenRecintos almacen;
    editado = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 3);
    vaciado = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 2);
    ASSERT_TRUE(editado && vaciado);
    EXPECT_EQ(TrozoDe(editado), TrozoDe(vaciado));
    for (double x : {1.0, 2.0, 3.0}) ASSERT_TRUE(AnnadePuntoARecinto(editado, x, -x));
    for (double x : {4.0, 5.0}) ASSERT_TRUE(AnnadePuntoARecinto(vaciado, x, x));
    EXPECT_EQ(Trozos(), antes + 1);
  }
  EXPECT_EQ(Trozos(), antes + 1); // held by its elements

  // Past the room: a point list with the slot's points in its room, then heap points and nodes.
  EXPECT_EQ(editado->puntos, nullptr);
  ASSERT_TRUE(AnnadePuntoARecinto(editado, 4, -4));
  ASSERT_NE(editado->puntos, nullptr);
  EXPECT_EQ(PuntosDelHueco(editado), nullptr);
  ASSERT_TRUE(AnnadePuntoARecinto(editado, 5, -5));
  EXPECT_FALSE(editado->puntos->contigua);
  auto *segundo = static_cast<Punto *>(ListaObtenElemento(editado->puntos, 2));
  EXPECT_TRUE(ListaEsElementoDeReserva(editado->puntos, segundo));
  EXPECT_EQ(QuitaPuntoRecinto(nullptr, editado, segundo), 1);
  static_cast<Punto *>(ListaObtenElemento(editado->puntos, 4))->y = 50;
  editado->numPuntos = static_cast<int16_t>(ListaObtenNumElementos(editado->puntos));
  EXPECT_TRUE(Iguales(VectorDe(editado), {{1, -1}, {3, -3}, {4, -4}, {5, 50}}));

  // A copy as the element tools make one: a heap element.
  copia = CreaRecinto(editado->tipo, ListaObtenNumElementos(editado->puntos));
  ASSERT_NE(copia, nullptr);
  EXPECT_EQ(copia->bytesAlmacen, 0u);
  for (const Punto *p : Elementos<const Punto>(editado->puntos))
    ASSERT_TRUE(AnnadePuntoARecinto(copia, p->x, p->y));

  LiberaContenidoRecinto(vaciado);
  EXPECT_EQ(vaciado->puntos, nullptr);
  EXPECT_TRUE(PuntosDe(vaciado).empty());
  LiberaRecinto(vaciado);
  CompruebaEnvenenado(vaciado, true);
  CompruebaEnvenenado(editado, false);
  EXPECT_EQ(Trozos(), antes + 1);
  LiberaRecinto(editado);
  EXPECT_EQ(Trozos(), antes);
  EXPECT_TRUE(Iguales(VectorDe(copia), {{1, -1}, {3, -3}, {4, -4}, {5, 50}}));
  LiberaRecinto(copia);
}

// What a slot would not suit is made by CreaRecinto on the heap: an element without points to
// foresee, one bigger than an eighth of a chunk; a store that never made a slot holds no chunk.
// Arcs and circles made through a store are in it.
TEST(AlmacenRecintos, LoQueNoCabeEnUnHuecoEsDelMonton) {
  const size_t antes = Trozos();
  {
    AlmacenRecintos almacen;
    Recinto *sinPuntos = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 0);
    Recinto *grande = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 40000);
    ASSERT_TRUE(sinPuntos && grande);
    EXPECT_EQ(sinPuntos->bytesAlmacen, 0u);
    EXPECT_EQ(grande->bytesAlmacen, 0u);
    EXPECT_EQ(grande->puntos->capacidadReserva, 40000);
    EXPECT_EQ(Trozos(), antes);
    Plano plano;
    plano.escala = 0.01;
    Recinto *arco = CreaRecintoArco(&plano, RECINTO_DIBUJO_DXF, 0, 0, 1, 0, 90, &almacen);
    Recinto *circulo = CreaRecintoCirculo(&plano, RECINTO_DIBUJO_DXF, 0, 0, 1, 0, 0, 0, 0, 0, &almacen);
    ASSERT_TRUE(arco && circulo);
    EXPECT_GT(arco->bytesAlmacen, 0u);
    EXPECT_GT(circulo->bytesAlmacen, 0u);
    EXPECT_EQ(arco->pixeles, nullptr);
    EXPECT_EQ(NumPuntosDe(circulo), circulo->numPuntos);
    EXPECT_EQ(circulo->puntos, nullptr);
    EXPECT_EQ(Trozos(), antes + 1);
    for (Recinto *r : {sinPuntos, grande, arco, circulo}) LiberaRecinto(r);
    EXPECT_EQ(Trozos(), antes + 1); // the store's own
  }
  EXPECT_EQ(Trozos(), antes);
}

// A slot is the element and its points, without a gap; the nodes for the
// plan's list lie side by side at the chunk's end. The plan's element list (CreaListaRecintos) links an element of a slot with that
// node, a heap element with a heap one; an element taken out of the middle, moved to another such
// list, replaced in its place by a copy or left in the list when it goes gives its node back before
// the element is freed (ASan: a node used after its slot is freed, or a slot's node given to free,
// is reported), and the chunk goes back with the last element.
TEST(AlmacenRecintos, ListaDelPlanEnlazaConElNodoDelHueco) {
  const size_t antes = Trozos();
  std::vector<Recinto *> r;
  Lista *plano = CreaListaRecintos();
  Lista *otro = CreaListaRecintos();
  ASSERT_TRUE(plano && otro);
  {
    AlmacenRecintos almacen;
    for (int i = 0; i < 5; ++i) {
      r.push_back(almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 2));
      ASSERT_NE(r.back(), nullptr);
      EXPECT_EQ(BytesHuecoRecinto(r.back()), sizeof(Recinto) + sizeof(PuntosHueco) + 2 * sizeof(float));
      ASSERT_EQ(ListaInsertaTrasActual(plano, r.back()), LISTA_OK);
    }
  }
  EXPECT_EQ(reinterpret_cast<char *>(r[1]), reinterpret_cast<char *>(r[0]) + BytesHuecoRecinto(r[0]));
  // The nodes side by side, from the chunk's end down.
  EXPECT_EQ(NodoPropioDeRecinto(r[1]), NodoPropioDeRecinto(r[0]) - 1);
  EXPECT_EQ(TrozoDe(NodoPropioDeRecinto(r[0])), TrozoDe(r[0]));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(NodoPropioDeRecinto(r[0]) + 1), TrozoDe(r[0]) + kTamTrozo);
  Recinto *copia = CreaRecinto(RECINTO_DIBUJO_DXF, 2);
  ASSERT_NE(copia, nullptr);
  EXPECT_EQ(NodoPropioDeRecinto(copia), nullptr);
  ASSERT_EQ(ListaAnnade(plano, copia), LISTA_OK);
  // Inserted after the cursor, which stays on the first: 0 4 3 2 1, then the copy.
  std::vector<void *> orden;
  for (const NodoLista *n = plano->primero; n; n = n->siguiente) {
    orden.push_back(n->elemento);
    EXPECT_EQ(n == NodoPropioDeRecinto(n->elemento), n->elemento != copia);
  }
  EXPECT_EQ(orden, (std::vector<void *>{r[0], r[4], r[3], r[2], r[1], copia}));

  EXPECT_EQ(ListaBorraElemento(plano, r[3]), r[3]);
  LiberaRecinto(r[3]);
  CompruebaEnvenenado(r[3], true);
  EXPECT_EQ(ListaBorraElemento(plano, r[2]), r[2]);
  ASSERT_EQ(ListaAnnade(otro, r[2]), LISTA_OK);
  EXPECT_EQ(otro->primero, NodoPropioDeRecinto(r[2]));
  ASSERT_EQ(ListaObtenElemento(plano, 1), r[0]);
  ASSERT_EQ(ListaSustituyeActual(plano, copia), LISTA_OK); // the copy twice: its node a heap one
  EXPECT_NE(plano->primero, NodoPropioDeRecinto(r[0]));
  LiberaRecinto(r[0]);
  EXPECT_EQ(Trozos(), antes + 1);
  EXPECT_EQ(ListaBorraElemento(plano, copia), copia);
  EXPECT_EQ(ListaBorraElemento(plano, copia), copia);
  LiberaRecinto(copia);
  orden.clear();
  for (void *e : Elementos<void>(plano)) orden.push_back(e);
  EXPECT_EQ(orden, (std::vector<void *>{r[4], r[1]}));
  ListaDestruye(plano);
  EXPECT_EQ(Trozos(), antes + 1);
  ListaDestruye(otro);
  EXPECT_EQ(Trozos(), antes);
}

// A store told to expect many bytes prepares chunks on a thread of its own: whatever it prepared and
// never used goes back with the store, and what it used goes back with its last element, whichever
// of the two threads got each chunk ready.
TEST(AlmacenRecintos, TrozosPreparadosSeUsanOSeDevuelven) {
  const size_t antes = Trozos();
  std::vector<Recinto *> elementos;
  {
    AlmacenRecintos almacen(size_t{64} << 20);
    for (int i = 0; i < 24000; ++i) {
      Recinto *r = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 37);
      ASSERT_NE(r, nullptr);
      ASSERT_GT(r->bytesAlmacen, 0u);
      for (int k = 0; k < 37; ++k) ASSERT_TRUE(AnnadePuntoARecinto(r, i, k));
      elementos.push_back(r);
    }
  }
  std::map<uintptr_t, int> porTrozo;
  for (Recinto *r : elementos) porTrozo[TrozoDe(r)]++;
  EXPECT_GE(porTrozo.size(), 4u);
  EXPECT_EQ(Trozos(), antes + porTrozo.size());
  for (Recinto *r : elementos) {
    EXPECT_EQ(VectorDe(r).back().y, 36);
    LiberaRecinto(r);
  }
  EXPECT_EQ(Trozos(), antes);
  { AlmacenRecintos sinUso(size_t{64} << 20); }
  EXPECT_EQ(Trozos(), antes);
}

// Points kept in a slot: the first exactly, the others within single precision of their distance
// from it wherever the drawing lies (a map's coordinates, hundreds of kilometres from the origin).
// Changing every point (the plan moved or scaled) keeps them in the slot while their distances fit
// single precision's range; beyond it, as for a point added that far from the first, the element is
// given a point list holding every point exactly.
TEST(AlmacenRecintos, PuntosDelHuecoEnPrecisionSimpleDesdeElPrimero) {
  const size_t antes = Trozos();
  {
    AlmacenRecintos almacen;
    const std::vector<Punto> mapa = {{512345.678, 4123456.789},
                                     {512357.001, 4123456.789},
                                     {512357.001, 4123470.333},
                                     {512300.5, 4123400.25}};
    Recinto *r = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 4);
    ASSERT_NE(r, nullptr);
    for (const Punto &p : mapa) ASSERT_TRUE(AnnadePuntoARecinto(r, p.x, p.y));
    ASSERT_EQ(r->puntos, nullptr);
    std::vector<Punto> leidos = VectorDe(r);
    ASSERT_EQ(leidos.size(), mapa.size());
    EXPECT_EQ(leidos[0].x, mapa[0].x);
    EXPECT_EQ(leidos[0].y, mapa[0].y);
    for (size_t i = 1; i < mapa.size(); ++i) {
      EXPECT_NEAR(leidos[i].x, mapa[i].x, 1e-5) << i;
      EXPECT_NEAR(leidos[i].y, mapa[i].y, 1e-5) << i;
    }

    ASSERT_TRUE(CambiaCadaPuntoRecinto(r, [](double &x, double &y) {
      x -= 512000;
      y -= 4123000;
    }));
    EXPECT_EQ(r->puntos, nullptr);
    const std::vector<Punto> movidos = VectorDe(r);
    for (size_t i = 0; i < mapa.size(); ++i) {
      EXPECT_NEAR(movidos[i].x, leidos[i].x - 512000, 1e-5) << i;
      EXPECT_NEAR(movidos[i].y, leidos[i].y - 4123000, 1e-5) << i;
    }
    // Scaled so far that the distances leave single precision's range: a list, with the values
    // the change gave exactly.
    ASSERT_TRUE(CambiaCadaPuntoRecinto(r, [](double &x, double &y) {
      x *= 1e38;
      y *= 1e38;
    }));
    ASSERT_NE(r->puntos, nullptr);
    const std::vector<Punto> escalados = VectorDe(r);
    ASSERT_EQ(escalados.size(), mapa.size());
    for (size_t i = 0; i < mapa.size(); ++i) {
      EXPECT_EQ(escalados[i].x, movidos[i].x * 1e38) << i;
      EXPECT_EQ(escalados[i].y, movidos[i].y * 1e38) << i;
    }

    Recinto *lejano = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 3);
    ASSERT_NE(lejano, nullptr);
    for (const Punto &p : std::vector<Punto>{{0, 0}, {1e39, 0.5}, {2.1, 2.2}})
      ASSERT_TRUE(AnnadePuntoARecinto(lejano, p.x, p.y));
    ASSERT_NE(lejano->puntos, nullptr);
    EXPECT_TRUE(Iguales(VectorDe(lejano), {{0, 0}, {1e39, 0.5}, {2.1, 2.2}}));
    EXPECT_EQ(NumPuntosDe(lejano), 3);
    LiberaRecinto(r);
    LiberaRecinto(lejano);
  }
  EXPECT_EQ(Trozos(), antes);
}

// Memory short for the point list an element of a slot needs once a change of the whole plan (or
// of the element alone) takes its points beyond the slot's range: nothing changes, neither that
// element nor the ones before it, and the caller is told; never a plan half scaled. Prepared first,
// the change cannot fail any more; with the memory, every element changes.
TEST(AlmacenRecintos, SinMemoriaElPlanoCambiaEnteroONoCambia) {
  constexpr double kLejos = std::numeric_limits<float>::max(); // the farthest a slot keeps a point
  AlmacenRecintos almacen;
  Plano *plano = CreaPlano();
  ASSERT_EQ(IniciaPlano(nullptr, plano), 0);
  auto dibujo = [&](const std::vector<Punto> &puntos) {
    Recinto *r = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, static_cast<int32_t>(puntos.size()));
    for (const Punto &p : puntos) EXPECT_TRUE(AnnadePuntoARecinto(r, p.x, p.y));
    EXPECT_EQ(ListaAnnade(plano->recintos, r), LISTA_OK);
    return r;
  };
  Recinto *cerca = dibujo({{1, 2}, {3, 4}});
  Recinto *lejos = dibujo({{0, 0}, {kLejos, 0}});
  ASSERT_EQ(lejos->puntos, nullptr);
  const std::vector<Punto> cercaAntes = VectorDe(cerca), lejosAntes = VectorDe(lejos);
  const double escalaAntes = plano->escala;
  plano->modificado = 0;
  // Each change takes the far element's points out of its slot's range.
  ASSERT_FALSE(CabenEnSuHueco(lejos, {{0, 0}, {2 * kLejos, 0}}));
  ASSERT_FALSE(CabenEnSuHueco(lejos, {{1e54, 0}, {kLejos + 1e54, 0}}));
  ASSERT_EQ(SeleccionaSoloRecinto(lejos), 1);

  struct Caso {
    const char *que;
    bool (*cambia)(Plano *);
  };
  for (const Caso &c : {Caso{"scaled", [](Plano *p) { return EscalaPlano(p, 2.0); }},
                        Caso{"moved", [](Plano *p) { return TrasladaPlano(p, -1e54, 0); }},
                        Caso{"element moved", [](Plano *) { return MueveRecintoSeleccionado(1e54, 0, 0, 0); }}}) {
    SCOPED_TRACE(c.que);
    ListaSimulaFaltaMemoria(1);
    EXPECT_FALSE(c.cambia(plano));
    ListaSimulaFaltaMemoria(0);
    EXPECT_TRUE(Iguales(VectorDe(cerca), cercaAntes));
    EXPECT_TRUE(Iguales(VectorDe(lejos), lejosAntes));
    EXPECT_EQ(lejos->puntos, nullptr);
    EXPECT_EQ(plano->escala, escalaAntes);
    EXPECT_EQ(plano->modificado, 0);
  }
  LimpiaSeleccion();

  // Prepared, the far element has its list (the same points), and the scale needs no more memory.
  EXPECT_TRUE(PreparaEscalaPlano(plano, 2.0));
  ASSERT_NE(lejos->puntos, nullptr);
  EXPECT_TRUE(Iguales(VectorDe(lejos), lejosAntes));
  EXPECT_EQ(cerca->puntos, nullptr) << "an element whose points still fit keeps them in its slot";
  ListaSimulaFaltaMemoria(1);
  EXPECT_TRUE(EscalaPlano(plano, 2.0));
  ListaSimulaFaltaMemoria(0);
  EXPECT_TRUE(Iguales(VectorDe(lejos), {{0, 0}, {2 * kLejos, 0}}));
  EXPECT_TRUE(Iguales(VectorDe(cerca), {{2, 4}, {6, 8}}));
  EXPECT_EQ(plano->escala, 2 * escalaAntes);
  EXPECT_EQ(plano->modificado, 1);
  LiberaPlano(plano);
}
