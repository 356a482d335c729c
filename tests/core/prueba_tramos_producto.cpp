// Marker-light runs: the selection of run codes and the polyline helpers.
#include "core/lista.h"
#include "core/punto.h"
#include "core/referencia_catalogo.h"
#include "core/tramos_producto.h"

#include "core/tramos_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TramosProducto, SeleccionDeCodigos) {
  LiberaSeleccionTramosProducto();
  EXPECT_EQ(ObtenNumTramosProductoSeleccionados(), 0);
  EXPECT_EQ(AlternaSeleccionTramoProducto("a"), 0); // no selection yet
  char codigo[kTamCodigoTramoProducto] = "x";
  ObtenPrimerTramoProductoSeleccionado(codigo);
  EXPECT_STREQ(codigo, "");

  VaciaSeleccionTramosProducto();
  const std::string a = "0A1B2C3D-0000-0000-0000-000000000001", b = "0A1B2C3D-0000-0000-0000-000000000002";
  EXPECT_EQ(AlternaSeleccionTramoProducto(a.c_str()), 1);
  EXPECT_EQ(AlternaSeleccionTramoProducto(b.c_str()), 1);
  ObtenPrimerTramoProductoSeleccionado(codigo);
  EXPECT_EQ(codigo, b); // the last one selected comes first
  EXPECT_TRUE(EsTramoProductoSeleccionado("0a1b2c3d-0000-0000-0000-000000000001"));
  // Selecting a selected run (in another letter case) removes it.
  EXPECT_EQ(AlternaSeleccionTramoProducto("0a1b2c3d-0000-0000-0000-000000000002"), 0);
  EXPECT_EQ(ObtenNumTramosProductoSeleccionados(), 1);
  ObtenPrimerTramoProductoSeleccionado(codigo);
  EXPECT_EQ(codigo, a);
  LiberaSeleccionTramosProducto();
  EXPECT_EQ(ObtenSeleccionTramosProducto(), nullptr);
}

TEST(TramosProducto, DistanciaEnPixelesAUnaPolilinea) {
  const POINT linea[] = {{0, 0}, {100, 0}, {100, 100}};
  struct Caso {
    POINT p;
    double distancia;
  };
  for (const auto &c : {Caso{{50, 15}, 15.0}, Caso{{50, -16}, 16.0}, Caso{{115, 50}, 15.0},
                        Caso{{-9, -12}, 15.0}, Caso{{109, 112}, 15.0}}) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_DOUBLE_EQ(DistanciaPuntoPolilineaPixeles(c.p, linea, 3), c.distancia);
  }
  // A single vertex is never near.
  EXPECT_EQ(DistanciaPuntoPolilineaPixeles({0, 0}, linea, 1), 100000000.0);
}

TEST(TramosProducto, PuntoADistanciaYLongitudDeTramo) {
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
  EXPECT_EQ(PuntoADistanciaPolilinea(p, 3, 7.0, &q), 1); // the whole length: not found
  EXPECT_EQ(q.x, -1);
  EXPECT_EQ(PuntoADistanciaPolilinea(p, 1, 0.0, &q), 1);
}

// Runs of the current plan drawn at 100 px per metre: (x, y) m is pixel (100 x, 1000 - 100 y).
class TramosPlano : public TramosPrueba {};

TEST_F(TramosPlano, BuscaElTramoHasta15PixelesInclusive) {
  const std::string t = Tramo({{1, 5}, {3, 5}, {3, 3}});
  Tramo({{9, 9}}); // a single vertex is never near, even under the cursor
  Tramo({});       // no vertices: skipped
  char codigo[kTamCodigoTramoProducto];
  struct Caso {
    Punto p;
    bool encontrado;
  };
  for (const Caso &c :
       {Caso{{2, 5.15}, true}, Caso{{2, 5.16}, false}, Caso{{2, 4.85}, true}, Caso{{3.15, 4}, true},
        Caso{{3.16, 4}, false}, Caso{{0.91, 5.12}, true}, Caso{{9, 9}, false}}) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    std::strcpy(codigo, "basura");
    ASSERT_EQ(BuscaTramoProductoEnPunto(ObtenPlanoActual(), c.p, codigo), 0);
    EXPECT_EQ(std::string(codigo), c.encontrado ? t : "");
  }
  // The runs of another plan are not looked at.
  Tramo({{1, 7}, {3, 7}}, "OTRO-PLANO");
  ASSERT_EQ(BuscaTramoProductoEnPunto(ObtenPlanoActual(), {2, 7}, codigo), 0);
  EXPECT_STREQ(codigo, "");
}

TEST_F(TramosPlano, AIgualDistanciaGanaElCodigoMenorSinMirarMayusculas) {
  TramoConCodigo("00000000-0000-0000-0000-00000000000B", {{1, 5}, {3, 5}});
  TramoConCodigo("00000000-0000-0000-0000-00000000000a", {{1, 4.8}, {3, 4.8}});
  char codigo[kTamCodigoTramoProducto];
  ASSERT_EQ(BuscaTramoProductoEnPunto(ObtenPlanoActual(), {2, 4.9}, codigo), 0);
  EXPECT_STREQ(codigo, "00000000-0000-0000-0000-00000000000a");
  // Nearer to B: B.
  ASSERT_EQ(BuscaTramoProductoEnPunto(ObtenPlanoActual(), {2, 4.95}, codigo), 0);
  EXPECT_STREQ(codigo, "00000000-0000-0000-0000-00000000000B");
}

TEST_F(TramosPlano, BusquedaConLaBaseFallandoDaMenosUnoYNada) {
  Tramo({{1, 5}, {3, 5}});
  char codigo[kTamCodigoTramoProducto];
  for (int llamada = 1;; ++llamada) {
    SCOPED_TRACE(llamada);
    std::strcpy(codigo, "basura");
    PonFalloBaseDatos(llamada);
    const int r = BuscaTramoProductoEnPunto(ObtenPlanoActual(), {2, 5}, codigo);
    const bool fallo = FalloBaseDatosProducido();
    PonFalloBaseDatos(0);
    if (!fallo) {
      EXPECT_EQ(r, 0);
      EXPECT_NE(std::string(codigo), "");
      break;
    }
    EXPECT_EQ(r, -1);
    EXPECT_STREQ(codigo, "");
  }
}

TEST_F(TramosPlano, SeleccionPorRectangulo) {
  const std::string dentro = Tramo({{1, 1}, {4, 3}}); // (4, 3) on the right and top edges
  const std::string fuera = Tramo({{1, 1}, {4.001, 3}});
  const std::string vacio = Tramo({}); // in every rectangle
  const std::string otroPlano = Tramo({{2, 2}, {3, 3}}, "OTRO-PLANO");
  const double rect[4] = {1, 3, 4, 1};
  EXPECT_TRUE(EsTramoProductoEnRectangulo(dentro.c_str(), rect));
  EXPECT_FALSE(EsTramoProductoEnRectangulo(fuera.c_str(), rect));

  LiberaSeleccionTramosProducto();
  ASSERT_EQ(SeleccionaTramosProductoEnRectangulo(plano(), rect), 0); // creates the selection
  EXPECT_EQ(ObtenNumTramosProductoSeleccionados(), 2);
  EXPECT_TRUE(EsTramoProductoSeleccionado(dentro.c_str()));
  EXPECT_TRUE(EsTramoProductoSeleccionado(vacio.c_str()));
  EXPECT_FALSE(EsTramoProductoSeleccionado(otroPlano.c_str()));
  // Adding again toggles nothing off; another run joins.
  AlternaSeleccionTramoProducto(otroPlano.c_str());
  ASSERT_EQ(SeleccionaTramosProductoEnRectangulo(plano(), rect), 0);
  EXPECT_EQ(ObtenNumTramosProductoSeleccionados(), 3);
  // The "only" form starts from an empty selection.
  const double pequenno[4] = {5, 6, 6, 5};
  ASSERT_EQ(SeleccionaSoloTramosProductoEnRectangulo(plano(), pequenno), 0);
  EXPECT_EQ(ObtenNumTramosProductoSeleccionados(), 1);
  EXPECT_TRUE(EsTramoProductoSeleccionado(vacio.c_str()));

  PonFalloBaseDatos(1);
  EXPECT_EQ(SeleccionaTramosProductoEnRectangulo(plano(), rect), -1);
  PonFalloBaseDatos(1);
  EXPECT_FALSE(EsTramoProductoEnRectangulo(dentro.c_str(), rect));
}

TEST_F(TramosPlano, CadaCambioDifundeReleeCatalogo) {
  char codigo[kTamCodigoTramoProducto];
  // Creation broadcasts whatever the insert gave (here: no reference at all).
  EXPECT_EQ(CreaTramoProducto(codigo, plano(), nullptr, nullptr, 4, 1, nullptr, 2.0), -2);
  EXPECT_EQ(Difusiones(), 1);
  const std::string t = Tramo({{1, 1}, {2, 2}});
  EXPECT_EQ(Difusiones(), 2);
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE Codigos = 'KB'"), 3);

  // A copy goes to the target plan under a new code with its vertices; broadcast on success only.
  char copia[kTamCodigoTramoProducto];
  ASSERT_EQ(CopiaTramoProducto(t.c_str(), copia, "OTRO-PLANO"), 0);
  EXPECT_NE(std::string(copia), t);
  EXPECT_EQ(Vertices(copia), Vertices(t));
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM TRAMOSPRODUCTOS1 WHERE CodPlano = 'OTRO-PLANO'"), 1);
  EXPECT_EQ(Difusiones(), 3);
  PonFalloBaseDatos(1);
  EXPECT_NE(CopiaTramoProducto(t.c_str(), copia, "OTRO-PLANO"), 0);
  PonFalloBaseDatos(0);
  EXPECT_EQ(Difusiones(), 3);

  // Deleting with nothing selected does nothing; the selected run goes with its vertices.
  VaciaSeleccionTramosProducto();
  EXPECT_EQ(BorraTramoProductoSeleccionado(plano()), 0);
  EXPECT_EQ(Difusiones(), 3);
  AlternaSeleccionTramoProducto(t.c_str());
  EXPECT_EQ(BorraTramoProductoSeleccionado(plano()), 0);
  EXPECT_EQ(Difusiones(), 4);
  EXPECT_EQ(ObtenNumTramosProductoSeleccionados(), 1); // the selection is the caller's
  EXPECT_EQ(Vertices(t), "");
  EXPECT_EQ(CuentaTramosProductoPlano(plano()), 0);
  // A failed delete broadcasts too.
  PonFalloBaseDatos(1);
  EXPECT_EQ(BorraTramoProducto("OTRO-PLANO", copia), -1);
  PonFalloBaseDatos(0);
  EXPECT_EQ(Difusiones(), 5);
  EXPECT_EQ(CuentaTramosProductoPlano("OTRO-PLANO"), 1);
  // An empty code deletes every run of the plan.
  EXPECT_EQ(BorraTramoProducto("OTRO-PLANO", ""), 0);
  EXPECT_EQ(CuentaTramosProductoPlano("OTRO-PLANO"), 0);
  EXPECT_EQ(Difusiones(), 6);
  // The hidden window was listening at every one of these.
  for (int32_t a : atiende_) EXPECT_EQ(a, 1);
}

TEST_F(TramosPlano, CambioDeReferenciaDifundeConLaVentanaSorda) {
  const std::string a = Tramo({{1, 1}, {2, 2}}), b = Tramo({{3, 3}, {4, 4}});
  Lista *lista = ObtenListaTramosProductoPlano(plano());
  ASSERT_NE(lista, nullptr);
  EXPECT_EQ(ListaObtenNumElementos(lista), 2);
  const int antes = Difusiones();
  EXPECT_EQ(ActualizaTramosProducto(plano(), lista, "KL", "LUM", 7), 0);
  ASSERT_EQ(Difusiones(), antes + 1);
  EXPECT_EQ(atiende_.back(), 0);
  EXPECT_EQ(ObtenAtiendeMensajesCatalogo(), 1);
  EXPECT_EQ(Entero("SELECT SUM(Unidades) FROM TRAMOSPRODUCTOS1 WHERE codRef = 'KL' AND TDpOrbel = 0"), 14);
  const ReferenciaCatalogo *r = ObtenReferenciaTramoProducto(a.c_str());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Referencia, "LUM");
  EXPECT_EQ(ObtenReferenciaTramoProducto("NO-EXISTE"), nullptr);

  // Runs by reference: plain equality, so a run without a code is not found by a null code.
  Lista *conLum = ObtenTramosProductoPlanoReferencia(plano(), "KL", "LUM");
  EXPECT_EQ(ListaObtenNumElementos(conLum), 2);
  ListaDestruye(conLum);
  Tramo({{5, 5}, {6, 6}}, nullptr, nullptr, "SINCOD");
  Lista *sinCodigo = ObtenTramosProductoPlanoReferencia(plano(), nullptr, "SINCOD");
  ASSERT_NE(sinCodigo, nullptr);
  EXPECT_EQ(ListaObtenNumElementos(sinCodigo), 0);
  ListaDestruye(sinCodigo);
}

TEST_F(TramosPlano, AlturaAlineacionLimitesYUltimoVertice) {
  const std::string a = Tramo({{1, 1}, {2, 3}}), b = Tramo({{5, 2}, {6, 4}, {7, 0.5}});
  VaciaSeleccionTramosProducto();
  AlternaSeleccionTramoProducto(a.c_str());
  AlternaSeleccionTramoProducto(b.c_str());
  const int antes = Difusiones();

  for (char letra : {'z', 'Z', ' '}) {
    EXPECT_EQ(AlineaTramosProductoSeleccionados(9.0, letra), -4);
  }
  EXPECT_EQ(Vertices(a), "1,1;2,3;");
  ASSERT_EQ(AlineaTramosProductoSeleccionados(3.0, 'y'), 0);
  EXPECT_EQ(Vertices(a), "1,3;2,5;");
  EXPECT_EQ(Vertices(b), "5,3;6,5;7,1.5;");
  ASSERT_EQ(AlineaTramosProductoSeleccionados(0.0, 'X'), 0);
  EXPECT_EQ(Vertices(b), "0,3;1,5;2,1.5;");
  EXPECT_EQ(Vertices(a), "0,3;1,5;");

  double limites[4];
  ObtenLimitesTramosProductoPlano(plano(), limites);
  EXPECT_EQ(limites[0], 0);
  EXPECT_EQ(limites[1], 5);
  EXPECT_EQ(limites[2], 2);
  EXPECT_EQ(limites[3], 1.5);

  EXPECT_EQ(PonAlturaTramosProducto(ObtenSeleccionTramosProducto(), 4.25), 0);
  EXPECT_DOUBLE_EQ(ObtenAlturaTramoProducto(a.c_str()), 4.25);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM TRAMOSPRODUCTOSPOLILINEAS WHERE Z = 4.25"), 5);
  EXPECT_EQ(CuentaVerticesTramoProductoSeleccionado(), 3); // b was selected last

  // Taking back the last vertex gives the remaining count and the new last vertex.
  Punto ultimo{-1, -1};
  EXPECT_EQ(BorraUltimoVerticeTramoProducto(b.c_str(), &ultimo), 2);
  EXPECT_EQ(ultimo.x, 1);
  EXPECT_EQ(ultimo.y, 5);
  Punto primero{-1, -1};
  ASSERT_EQ(ObtenPrimerVerticeTramoProducto(b.c_str(), &primero), 0);
  EXPECT_EQ(primero.x, 0);

  // Moving and scaling a plan's contents.
  EXPECT_EQ(DesplazaTramosProductoPlano(plano(), 1, 1), 0);
  EXPECT_EQ(Vertices(a), "-1,2;0,4;"); // subtracted, as the plan's other contents
  EXPECT_EQ(EscalaTramosProductoPlano(plano(), 2), 0);
  EXPECT_EQ(Vertices(a), "-2,4;0,8;");
  EXPECT_EQ(Difusiones(), antes); // none of these broadcasts
}

TEST_F(TramosPlano, ListaDelPlanoSeConservaSiLaLecturaFalla) {
  Tramo({{1, 1}, {2, 2}});
  Lista *primera = ObtenListaTramosProductoPlano(plano());
  ASSERT_NE(primera, nullptr);
  PonFalloBaseDatos(1);
  EXPECT_EQ(ObtenListaTramosProductoPlano(plano()), nullptr);
  PonFalloBaseDatos(0);
  Tramo({{3, 1}, {4, 2}});
  Lista *segunda = ObtenListaTramosProductoPlano(plano());
  ASSERT_NE(segunda, nullptr);
  EXPECT_EQ(ListaObtenNumElementos(segunda), 2);
  EXPECT_EQ(CuentaTramosProductoPlano(plano()), 2);
}

// Moving the plan's origin must not pass for done when the runs stayed where they were: the rest
// of the plan would move away from them.
TEST_F(TramosPlano, DesplazamientoFallidoLoDiceYNoMueveNada) {
  const std::string a = Tramo({{0, 1}, {1, 3}});
  PonFalloBaseDatos(1);
  EXPECT_EQ(DesplazaTramosProductoPlano(plano(), 1, 1), MODULO_DATOS_FALLO);
  PonFalloBaseDatos(0);
  EXPECT_EQ(Vertices(a), "0,1;1,3;");
  EXPECT_EQ(DesplazaTramosProductoPlano(plano(), 1, 1), MODULO_DATOS_OK);
  EXPECT_EQ(Vertices(a), "-1,0;0,2;");
}

} // namespace
