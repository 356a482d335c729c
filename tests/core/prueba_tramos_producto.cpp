// Marker-light runs: the selection of run codes and the polyline helpers.
#include "core/lista.h"
#include "core/punto.h"
#include "core/tramos_producto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TramosProducto, SeleccionDeCodigos)
{
  LiberaSeleccionTramosProducto();
  EXPECT_EQ(ObtenNumTramosProductoSeleccionados(), 0);
  EXPECT_EQ(AlternaSeleccionTramoProducto("a"), 0);  // no selection yet
  char codigo[kTamCodigoTramoProducto] = "x";
  ObtenPrimerTramoProductoSeleccionado(codigo);
  EXPECT_STREQ(codigo, "");

  VaciaSeleccionTramosProducto();
  const std::string a = "0A1B2C3D-0000-0000-0000-000000000001", b = "0A1B2C3D-0000-0000-0000-000000000002";
  EXPECT_EQ(AlternaSeleccionTramoProducto(a.c_str()), 1);
  EXPECT_EQ(AlternaSeleccionTramoProducto(b.c_str()), 1);
  ObtenPrimerTramoProductoSeleccionado(codigo);
  EXPECT_EQ(codigo, b);  // the last one selected comes first
  EXPECT_TRUE(EsTramoProductoSeleccionado("0a1b2c3d-0000-0000-0000-000000000001"));
  // Selecting a selected run (in another letter case) removes it.
  EXPECT_EQ(AlternaSeleccionTramoProducto("0a1b2c3d-0000-0000-0000-000000000002"), 0);
  EXPECT_EQ(ObtenNumTramosProductoSeleccionados(), 1);
  ObtenPrimerTramoProductoSeleccionado(codigo);
  EXPECT_EQ(codigo, a);
  LiberaSeleccionTramosProducto();
  EXPECT_EQ(ObtenSeleccionTramosProducto(), nullptr);
}

TEST(TramosProducto, DistanciaEnPixelesAUnaPolilinea)
{
  const POINT linea[] = {{0, 0}, {100, 0}, {100, 100}};
  struct Caso {
    POINT p;
    double distancia;
  };
  for (const auto &c : {Caso{{50, 15}, 15.0}, Caso{{50, -16}, 16.0}, Caso{{115, 50}, 15.0}, Caso{{-9, -12}, 15.0},
                        Caso{{109, 112}, 15.0}}) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_DOUBLE_EQ(DistanciaPuntoPolilineaPixeles(c.p, linea, 3), c.distancia);
  }
  // A single vertex is never near.
  EXPECT_EQ(DistanciaPuntoPolilineaPixeles({0, 0}, linea, 1), 100000000.0);
}

TEST(TramosProducto, PuntoADistanciaYLongitudDeTramo)
{
  const Punto p[] = {{0, 0}, {3, 0}, {3, 4}};
  EXPECT_DOUBLE_EQ(LongitudSegmentoPolilinea(p, 1), 4.0);
  Punto q{-1, -1};
  EXPECT_EQ(PuntoADistanciaPolilinea(p, 3, 0.0, &q), 0);
  EXPECT_EQ(q.x, 0);
  EXPECT_EQ(q.y, 0);
  EXPECT_EQ(PuntoADistanciaPolilinea(p, 3, 5.0, &q), 0);
  EXPECT_DOUBLE_EQ(q.x, 3);
  EXPECT_DOUBLE_EQ(q.y, 2);
  q = {-1, -1};
  EXPECT_EQ(PuntoADistanciaPolilinea(p, 3, 7.0, &q), 1);  // the whole length: not found
  EXPECT_EQ(q.x, -1);
  EXPECT_EQ(PuntoADistanciaPolilinea(p, 1, 0.0, &q), 1);
}

} // namespace
