#include "core/geometria.h"

#include "core/comprobar_valores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr double R2 = 0.7071067811865476; // √2 / 2

struct LiberaC {
  void operator()(void *p) const { std::free(p); }
};
using PuntosC = std::unique_ptr<Punto, LiberaC>;

// A list that owns heap copies of the points (freed with free, the list's default).
struct ListaPuntos {
  Lista *lista = ListaCrea();
  ListaPuntos(std::initializer_list<Punto> puntos) {
    for (const Punto &p : puntos) {
      auto *copia = static_cast<Punto *>(std::malloc(sizeof(Punto)));
      *copia = p;
      ListaAnnade(lista, copia);
    }
  }
  ~ListaPuntos() { ListaDestruye(lista); }
};

void EsperaPuntos(const Punto *obtenidos, const std::vector<Punto> &esperados) {
  ASSERT_NE(obtenidos, nullptr);
  for (size_t i = 0; i < esperados.size(); i++) {
    EXPECT_NEAR(obtenidos[i].x, esperados[i].x, 1e-9) << "point " << i;
    EXPECT_NEAR(obtenidos[i].y, esperados[i].y, 1e-9) << "point " << i;
  }
}

} // namespace

TEST(Geometria, Distancias) {
  const Punto a{0, 0}, b{3, 4};
  EXPECT_DOUBLE_EQ(DistanciaPuntos(&a, &b), 5.0);
  EXPECT_EQ(DistanciaPuntos(&a, nullptr), -1.0);
  EXPECT_EQ(DistanciaPuntos(nullptr, &b), -1.0);
}

TEST(Geometria, PuntoEnCajaDeTramo) {
  const Punto a{2, 0}, b{1, 1};
  struct Caso {
    Punto p;
    bool dentro;
  };
  const Caso casos[] = {
      {{0.999995, 0.5}, true}, // tolerant low bound on the smaller end
      {{0.99, 0.5}, false},    {{2.000005, 1.000005}, true}, {{1.5, 1.01}, false},
      {{1.5, -0.01}, false},   {{1.5, 0.5}, true},
  };
  for (const Caso &c : casos) EXPECT_EQ(PuntoEnCajaTramo(&a, &b, &c.p), c.dentro) << c.p.x << "," << c.p.y;
  EXPECT_FALSE(PuntoEnCajaTramo(nullptr, &b, &a));

  ListaPuntos l{{0, 0}, {2, 0}, {1, 1}};
  const Punto p{1.5, 0.5};
  EXPECT_FALSE(PuntoEnCajaTramoLista(l.lista, 0, &p)); // segment (0,0)-(2,0): y out
  EXPECT_TRUE(PuntoEnCajaTramoLista(l.lista, 1, &p));  // segment (2,0)-(1,1)
  EXPECT_FALSE(PuntoEnCajaTramoLista(l.lista, 2, &p)); // no third point after position 3
  EXPECT_FALSE(PuntoEnCajaTramoLista(l.lista, -1, &p));
  EXPECT_FALSE(PuntoEnCajaTramoLista(nullptr, 0, &p));
  EXPECT_FALSE(PuntoEnCajaTramoLista(l.lista, 1, nullptr));
}

TEST(Geometria, InterseccionDeRectas) {
  const Punto o{0, 0}, q{1, 5};
  PuntosC r(InterseccionRectas(&o, 0, &q, PI_MEDIOS));
  EsperaPuntos(r.get(), {{1, 0}});
  PuntosC r2(InterseccionRectas(&q, PI_MEDIOS, &o, 0)); // the vertical one first
  EsperaPuntos(r2.get(), {{1, 0}});
  const Punto c{0, 2};
  PuntosC r3(InterseccionRectas(&o, PI / 4, &c, -PI / 4)); // y = x meets y = 2 - x
  EsperaPuntos(r3.get(), {{1, 1}});
  EXPECT_EQ(InterseccionRectas(&o, 0, &q, PI), nullptr); // parallel
  EXPECT_EQ(InterseccionRectas(&o, 0.3, &q, 0.3 + DOS_PI), nullptr);
  EXPECT_EQ(InterseccionRectas(nullptr, 0, &q, 1), nullptr);
}

TEST(Geometria, AngulosDeDireccion) {
  const Punto o{0, 0};
  struct Caso {
    Punto b;
    double direccion, desdeEjeY;
  };
  const Caso casos[] = {
      {{0, -1}, TRES_PI_MEDIOS, PI},
      {{-1, 0}, PI, PI_MEDIOS},
      {{1, 0}, 0, -PI_MEDIOS},
      {{0, 1}, PI_MEDIOS, 0},
      {{0, 0}, 0, 0},
      {{1, -1}, 7 * PI / 4, -3 * PI / 4},
      {{0.000001, -2}, TRES_PI_MEDIOS, PI},
  };
  for (const Caso &c : casos) {
    EXPECT_NEAR(AnguloDireccion(&o, &c.b), c.direccion, 1e-12) << c.b.x << "," << c.b.y;
    EXPECT_NEAR(AnguloDesdeEjeY(&o, &c.b), c.desdeEjeY, 1e-12) << c.b.x << "," << c.b.y;
  }
}

TEST(Geometria, Arcos) {
  const Punto centro{0, 0}, a{0, -1}, b{1, 0};
  PuntosC corto(PuntosArcoCorto(&a, &b, &centro, 3));
  EsperaPuntos(corto.get(), {{0, -1}, {R2, -R2}, {1, 0}}); // through 7π/4, from a
  PuntosC cortoInverso(PuntosArcoCorto(&b, &a, &centro, 3));
  EsperaPuntos(cortoInverso.get(), {{1, 0}, {R2, -R2}, {0, -1}}); // still from its first end
  PuntosC arco(PuntosArco(&a, &b, &centro, 3));
  EsperaPuntos(arco.get(), {{1, 0}, {-R2, R2}, {0, -1}}); // from angle 0 the long way to 3π/2

  // From +Y: b lies at -π/2 and a at π, so the arc runs from b through +Y (angle π/4 from +Y
  // is up and to the left).
  PuntosC desdeY(PuntosArcoDesdeEjeY(&a, &b, &centro, 3));
  EsperaPuntos(desdeY.get(), {{1, 0}, {-R2, R2}, {0, -1}});
  const Punto izquierda{-1, 0}, arriba{0, 1};
  PuntosC desdeY2(PuntosArcoDesdeEjeY(&izquierda, &arriba, &centro, 3)); // from 0 to π/2
  EsperaPuntos(desdeY2.get(), {{0, 1}, {-R2, R2}, {-1, 0}});

  // The radius goes linearly from the start end's to the other's.
  const Punto cerca{1, 0}, lejos{0, 2};
  for (auto funcion : {PuntosArcoCorto, PuntosArco, PuntosArcoDesdeEjeY}) {
    PuntosC p(funcion(&cerca, &lejos, &centro, 3));
    ASSERT_NE(p, nullptr);
    std::vector<double> radios;
    for (int i = 0; i < 3; i++) radios.push_back(DistanciaPuntos(&p.get()[i], &centro));
    // Whichever end starts, the middle radius is 1.5 and the ends are 1 and 2.
    EXPECT_NEAR(radios[1], 1.5, 1e-12);
    EXPECT_NEAR(std::min(radios[0], radios[2]), 1.0, 1e-12);
    EXPECT_NEAR(std::max(radios[0], radios[2]), 2.0, 1e-12);
  }
  PuntosC corto2(PuntosArcoCorto(&cerca, &lejos, &centro, 3));
  EsperaPuntos(corto2.get(), {{1, 0}, {1.5 * R2, 1.5 * R2}, {0, 2}});

  EXPECT_EQ(PuntosArcoCorto(&a, &b, &centro, 1), nullptr);
  EXPECT_EQ(PuntosArco(&a, nullptr, &centro, 20), nullptr);
  EXPECT_EQ(PuntosArcoDesdeEjeY(&a, &b, nullptr, 20), nullptr);
}

TEST(Geometria, DistanciaAPolilinea) {
  ListaPuntos tramo{{0, 0}, {1, 0}};
  struct Caso {
    Punto p;
    double distancia;
  };
  const Caso casos[] = {
      {{0.5, 1}, 1.0},
      {{3, 0}, 2.0},                 // beyond the end: to the end point
      {{-3, 0}, 3.0},                // beyond the start, on the line's extension
      {{-0.5, 1}, std::sqrt(1.25)},  // beyond the start, off the line
      {{1.2, -0.4}, std::sqrt(0.2)}, // beyond the end, off the line
      {{0.5, 0}, 0.0},
  };
  for (const Caso &c : casos)
    EXPECT_NEAR(DistanciaPuntoPolilinea(&c.p, tramo.lista), c.distancia, 1e-12) << c.p.x << "," << c.p.y;

  ListaPuntos ele{{0, 0}, {2, 0}, {2, 2}};
  const Punto dentro{1.5, 1};
  EXPECT_NEAR(DistanciaPuntoPolilinea(&dentro, ele.lista), 0.5, 1e-12); // the nearer of two segments

  ListaPuntos uno{{0, 0}};
  ListaPuntos ninguno{};
  const Punto p{5, 5};
  EXPECT_EQ(DistanciaPuntoPolilinea(&p, uno.lista), 1e8);
  EXPECT_EQ(DistanciaPuntoPolilinea(&p, ninguno.lista), -1.0);
  EXPECT_EQ(DistanciaPuntoPolilinea(nullptr, tramo.lista), -1.0);
  EXPECT_EQ(DistanciaPuntoPolilinea(&p, nullptr), -1.0);
}

TEST(Geometria, GiroYCentroide) {
  const Punto origen[] = {{1, 0}, {0, 2}};
  Punto destino[2] = {};
  EXPECT_EQ(GirarPuntos(origen, destino, 2, PI_MEDIOS), 0);
  EsperaPuntos(destino, {{0, 1}, {-2, 0}});
  EXPECT_EQ(GirarPuntos(origen, destino, 0, 1.0), -1);
  EXPECT_EQ(GirarPuntos(nullptr, destino, 2, 1.0), -1);
  EXPECT_EQ(GirarPuntos(origen, nullptr, 2, 1.0), -1);

  const Punto contorno[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
  const Punto cerrado = CentroidePuntos(contorno, 5, true);
  EXPECT_DOUBLE_EQ(cerrado.x, 1.0);
  EXPECT_DOUBLE_EQ(cerrado.y, 1.0);
  const Punto abierto = CentroidePuntos(contorno, 5, false);
  EXPECT_DOUBLE_EQ(abierto.x, 0.8);
  EXPECT_DOUBLE_EQ(abierto.y, 0.8);
  const Punto vacio = CentroidePuntos(contorno, 1, true);
  EXPECT_EQ(vacio.x, 0.0);
  EXPECT_EQ(vacio.y, 0.0);
}
