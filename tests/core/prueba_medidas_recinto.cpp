/*
 * Checks the length of a recinto's outline, the point found at a given distance along it, and the
 * lookup of recintos by type in a list. The first two measure recintos built from literal points
 * by a helper and released through a smart pointer. The lookup works on a list that owns its
 * recintos. Null input is tried for each function.
 */
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/plano.h"
#include "core/punto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace {

struct LiberaRecintoAlSalir {
  void operator()(Recinto *r) const { LiberaRecinto(r); }
};
using RecintoPropio = std::unique_ptr<Recinto, LiberaRecintoAlSalir>;

RecintoPropio RecintoCon(int16_t tipo, std::initializer_list<Punto> puntos) {
  RecintoPropio r(CreaRecinto(tipo));
  for (const Punto &p : puntos) {
    // The list stores pointers, so each point needs its own heap copy; the initializer list's
    // points are gone after the call. Nothing here frees the copies, which go with the recinto.
    auto *copia = static_cast<Punto *>(std::malloc(sizeof(Punto)));
    *copia = p;
    ListaAnnade(r->puntos, copia);
    // The count is a separate field from the list and has to be kept in step by hand.
    ++r->numPuntos;
  }
  return r;
}

} // namespace

TEST(MedidasRecinto, LongitudSinTramoDeCierre) {
  EXPECT_DOUBLE_EQ(LongitudRecinto(RecintoCon(RECINTO_RECORRIDO, {{0, 0}, {3, 0}, {3, 4}}).get()), 7.0);
  RecintoPropio cuadrado = RecintoCon(RECINTO_AREA, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  cuadrado->cerrado = 1;
  // The closed unit square has a perimeter of 4, but the side from the last point back to the
  // first is not counted.
  EXPECT_DOUBLE_EQ(LongitudRecinto(cuadrado.get()), 3.0);
  EXPECT_EQ(LongitudRecinto(RecintoCon(RECINTO_RECORRIDO, {{2, 2}}).get()), 0.0);
  EXPECT_EQ(LongitudRecinto(nullptr), 0.0);
}

TEST(MedidasRecinto, PuntoADistancia) {
  RecintoPropio r = RecintoCon(RECINTO_RECORRIDO, {{0, 0}, {3, 0}, {3, 4}});
  struct Caso {
    double d;
    int32_t estado;
    double x, y;
  } casos[] = {
      {0.0, 0, 0, 0}, {1.5, 0, 1.5, 0},  {3.0005, 0, 3, 0}, {5, 0, 3, 2},
      {7.0, 0, 3, 4}, {7.0009, 0, 3, 4}, {7.1, 1, -9, -9},
  };
  // Distance 5 uses up the first side of 3 and goes 2 along the second, giving (3, 2). 3.0005
  // snaps to the vertex (3, 0), and 7.0009 still counts as the end of an outline of length 7. At
  // 7.1 the call fails and leaves the point at -9.
  for (const Caso &c : casos) {
    Punto p{-9, -9};
    EXPECT_EQ(PuntoADistanciaRecinto(r.get(), c.d, &p), c.estado) << c.d;
    EXPECT_NEAR(p.x, c.x, 1e-12) << c.d;
    EXPECT_NEAR(p.y, c.y, 1e-12) << c.d;
  }
  Punto p{-9, -9};
  // A single point has no segment to walk along, so even distance 0 fails.
  EXPECT_EQ(PuntoADistanciaRecinto(RecintoCon(RECINTO_RECORRIDO, {{1, 1}}).get(), 0.0, &p), 1);
  EXPECT_EQ(PuntoADistanciaRecinto(nullptr, 0.0, &p), 1);
  EXPECT_EQ(p.x, -9);
}

TEST(MedidasRecinto, RecintosDeUnTipoEnOrdenDeLista) {
  Lista *lista = ListaCrea();
  // With this destructor, ListaDestruye also frees the four recintos.
  ListaPonDestructor(lista, [](void *r) { LiberaRecinto(static_cast<Recinto *>(r)); });
  Recinto *area = CreaRecinto(RECINTO_AREA);
  Recinto *ruta1 = CreaRecinto(RECINTO_RECORRIDO);
  Recinto *obstaculo = CreaRecinto(RECINTO_OBSTACULO);
  Recinto *ruta2 = CreaRecinto(RECINTO_RECORRIDO);
  for (Recinto *r : {area, ruta1, obstaculo, ruta2}) ListaAnnade(lista, r);
  EXPECT_EQ(CuentaRecintosTipo(lista, RECINTO_RECORRIDO), 2);
  EXPECT_EQ(CuentaRecintosTipo(lista, RECINTO_PEANA), 0);
  // The number counts from 1 among recintos of that type only: ruta1 is second in the list but
  // first of its type.
  EXPECT_EQ(ObtenRecintoTipo(lista, RECINTO_RECORRIDO, 1), ruta1);
  EXPECT_EQ(ObtenRecintoTipo(lista, RECINTO_RECORRIDO, 2), ruta2);
  // A successful search also moves the list's current element to the recinto found.
  EXPECT_EQ(ListaObtenActual(lista), ruta2);
  EXPECT_EQ(ObtenRecintoTipo(lista, RECINTO_RECORRIDO, 3), nullptr);
  EXPECT_EQ(ObtenRecintoTipo(lista, RECINTO_RECORRIDO, 0), nullptr);
  EXPECT_EQ(ObtenRecintoTipo(lista, RECINTO_AREA, 1), area);
  ListaDestruye(lista);
  EXPECT_EQ(CuentaRecintosTipo(nullptr, RECINTO_AREA), 0);
  EXPECT_EQ(ObtenRecintoTipo(nullptr, RECINTO_AREA, 1), nullptr);
}
