#include "core/gestor_productos.h"
#include "core/lista.h"
#include "core/punto.h"
#include "database/modulo_datos_oledb.h"

#include "comun/fallo_base_datos_prueba.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "platform/consulta_base_datos.h"
#include "platform/fallo_base_datos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace fs = std::filesystem;

namespace {
// A project database with the full schema, products P (code KP) and S (no code).
class Tramos : public ProyectoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpOrbel, Utilizados) VALUES ('P', 'KP', 4, 0), "
            "('S', NULL, 4, 0), "
            "('S', 'KS', 4, 0), ('Q', 'KQ', 1, 0)");
    ASSERT_EQ(m().CargaReferencias(), 0);
  }
  int32_t Utilizados(const char *codigo) {
    return codigo ? Entero("SELECT Utilizados FROM PRODUCTOS WHERE Codigos = ?", {codigo})
                  : Entero("SELECT Utilizados FROM PRODUCTOS WHERE Referencia = 'S' AND Codigos IS NULL");
  }
  // "code:x,y;…" of every vertex of the run in Orden order.
  std::string Vertices(const char *tramo) {
    ConsultaBaseDatos q(m().ConexionMDB);
    q.PonSQL("SELECT Orden, X, Y FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? ORDER BY Orden");
    q.AnnadeParametro(tramo);
    std::string r;
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      r += q.Campo("Orden").ComoTexto() + ":" + q.Campo("X").ComoTexto() + "," + q.Campo("Y").ComoTexto() +
           ";";
    return r;
  }
  // A run of the plan with the given vertices, appended one by one.
  void Tramo(const char *codigo, const char *plano, const char *codRef, const char *nombre, int unidades,
             std::initializer_list<Punto> puntos) {
    ASSERT_EQ(m().InsertaTramo(codigo, plano, codRef, nombre, 4, unidades, "etiqueta", 2.5), 0);
    for (const Punto &p : puntos) ASSERT_EQ(m().InsertaVerticeTramo(codigo, -1, p.x, p.y), 0);
  }
  // Runs A and B of plan P1 (product P, 2 units, 2 vertices; the product without code, 3 units)
  // and run C of plan P2 (product P, 7 units): 4 vertex rows, KP used 9 times and S 3 times.
  void TresTramos() {
    ASSERT_NO_FATAL_FAILURE(Tramo("A", "P1", "KP", "P", 2, {{0, 0}, {1, 0}}));
    ASSERT_NO_FATAL_FAILURE(Tramo("B", "P1", nullptr, "S", 3, {{5, 5}}));
    ASSERT_NO_FATAL_FAILURE(Tramo("C", "P2", "KP", "P", 7, {{9, 9}}));
  }
  // Runs `operacion` over the three runs of TresTramos with a database fault planned at call 1, 2,
  // … (below `limite`) until a run of it meets none, whose number it leaves in `n`. Every run
  // leaves no transaction open; the one without fault answers 0, and each failed one answers -1 and
  // leaves `plano` with its `tramos` runs, the vertex rows and the counters as they were.
  void FallaEnCadaLlamada(const std::function<int()> &operacion, int limite, const char *plano, int tramos,
                          int &n) {
    FallaEnCadaLlamadaPrueba(
        operacion, limite, 0,
        [&] {
          ASSERT_EQ(m().CuentaTramosPlano(plano), tramos);
          ASSERT_EQ(Entero("SELECT COUNT(*) FROM TRAMOSPRODUCTOSPOLILINEAS"), 4);
          ASSERT_EQ(Utilizados("KP"), 9);
          ASSERT_EQ(Utilizados(nullptr), 3);
        },
        &n);
  }
};
} // namespace

TEST_F(Tramos, OrdenSeRenumeraAlInsertarYBorrar) {
  Tramo("T", "P1", "KP", "P", 1, {{0, 0}, {1, 1}, {2, 2}});
  EXPECT_EQ(Vertices("T"), "0:0,0;1:1,1;2:2,2;");
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM TRAMOSPRODUCTOSPOLILINEAS WHERE Z IS NULL"), 3);
  ASSERT_EQ(m().InsertaVerticeTramo("T", 1, 9, 9), 0);
  EXPECT_EQ(Vertices("T"), "0:0,0;1:9,9;2:1,1;3:2,2;");
  ASSERT_EQ(m().InsertaVerticeTramo("T", -1, 7, 7), 0);
  EXPECT_EQ(Vertices("T"), "0:0,0;1:9,9;2:1,1;3:2,2;4:7,7;");
  EXPECT_EQ(m().InsertaVerticeTramo("T", 9, 5, 5), -1); // would leave a gap
  ASSERT_EQ(m().BorraVerticeTramo("T", 0), 0);
  EXPECT_EQ(Vertices("T"), "0:9,9;1:1,1;2:2,2;3:7,7;");
  ASSERT_EQ(m().BorraVerticeTramo("T", -1), 0);
  EXPECT_EQ(Vertices("T"), "0:9,9;1:1,1;2:2,2;");
  ASSERT_EQ(m().MueveVerticeTramo("T", 1, 4, 5), 0);
  EXPECT_EQ(m().CuentaVerticesTramo("T"), 3);

  Punto p{-1, -1};
  EXPECT_EQ(m().ObtenVerticeTramo("T", -1, &p), 0);
  EXPECT_EQ(p.x, 2.0);
  EXPECT_EQ(m().ObtenVerticeTramo("T", 8, &p), 0);
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.y, 0.0);
  double v[6] = {};
  EXPECT_EQ(m().ObtenPuntosTramo("T", v, 2), -1); // no room for the third vertex: nothing written
  EXPECT_EQ(v[0], 0.0);
  EXPECT_EQ(m().ObtenPuntosTramo("T", v, 3), 0);
  EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{9, 9, 4, 5, 2, 2}));

  ASSERT_EQ(m().PonAlturaTramo("T", 3.0), 0);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM TRAMOSPRODUCTOSPOLILINEAS WHERE Z = 3"), 3);
  EXPECT_EQ(m().ObtenAlturaTramo("T"), 3.0);
  EXPECT_EQ(m().ObtenAlturaTramo("NO"), 0.0);
}

TEST_F(Tramos, UnidadesEnLosContadoresConYSinCodigo) {
  Tramo("A", "P1", "kp", "P", 5, {{0, 0}});
  EXPECT_EQ(Utilizados("KP"), 5);
  Tramo("B", "P1", nullptr, "s", 3, {{0, 0}});
  EXPECT_EQ(Utilizados(nullptr), 3); // only the code-less row of that name
  EXPECT_EQ(Utilizados("KS"), 0);
  EXPECT_EQ(m().InsertaTramo("C", "P1", nullptr, nullptr, 4, 1, nullptr, 0), -2);
  // A reference change moves the units (here kept: -1) from one counter to the other.
  ASSERT_EQ(m().ActualizaReferenciaTramo("A", "KQ", "Q", -1), 0);
  EXPECT_EQ(Utilizados("KP"), 0);
  EXPECT_EQ(Utilizados("KQ"), 5);
  EXPECT_EQ(m().ObtenUnidadesTramo("A"), 5);
  EXPECT_EQ(Entero("SELECT TDpOrbel FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = 'A'"), 1);
  EXPECT_EQ(m().ActualizaReferenciaTramo("A", "NADA", "X", 2), -1); // unknown reference: nothing moves
  EXPECT_EQ(Utilizados("KQ"), 5);
  ASSERT_EQ(m().BorraTramos("P1", "A"), 0);
  EXPECT_EQ(Utilizados("KQ"), 0);
  // A counter already lower than the run's units stops at 0.
  Ejecuta("UPDATE PRODUCTOS SET Utilizados = 1 WHERE Referencia = 'S' AND Codigos IS NULL");
  ASSERT_EQ(m().BorraTramos("P1", ""), 0);
  EXPECT_EQ(Utilizados(nullptr), 0);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM TRAMOSPRODUCTOS1"), 0);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM TRAMOSPRODUCTOSPOLILINEAS"), 0);
}

TEST_F(Tramos, CopiasConDesplazamiento) {
  Tramo("T", "P1", "KP", "P", 2, {{1, 1}, {2, 3}});
  Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET xCoordEti = 10, yCoordEti = 20");
  ASSERT_EQ(m().PonAlturaTramo("T", 1.5), 0);
  char nuevo[kTamIdentificador] = {};
  ASSERT_EQ(m().CopiaTramoDesplazado("T", nuevo, "P2", 1.0, 2.0), 0);
  ASSERT_EQ(std::strlen(nuevo), 36u);
  EXPECT_EQ(Vertices(nuevo), "0:2,3;1:3,5;");
  EXPECT_EQ(
      Entero("SELECT COUNT(*) FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ? AND CodPlano = 'P2' AND "
             "xCoordEti = 11 "
             "AND yCoordEti = 22 AND Z = 1.5 AND Unidades = 2 AND codRef = 'KP' AND Etiqueta = 'etiqueta'",
             {nuevo}),
      1);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? AND Z = 1.5",
                   {nuevo}),
            2);
  EXPECT_EQ(Utilizados("KP"), 4);

  Lista *lista = ListaCrea();
  EXPECT_EQ(m().CopiaTramosDesplazados(nullptr, "P3", 0, 0), -4);
  EXPECT_EQ(m().CopiaTramosDesplazados(lista, "P3", 0, 0), 0);
  char t[] = "T";
  ListaAnnade(lista, t);
  ListaAnnade(lista, nuevo);
  ASSERT_EQ(m().CopiaTramosDesplazados(lista, "P3", -1.0, 0.0), 0);
  EXPECT_EQ(m().CuentaTramosPlano("P3"), 2);
  EXPECT_EQ(Utilizados("KP"), 8);
  ListaDestruyeNodos(lista);
}

TEST_F(Tramos, CopiaDeUnPlanoTodoONada) {
  // The target plan's own run C is not counted again.
  ASSERT_NO_FATAL_FAILURE(TresTramos());
  ASSERT_EQ(m().CopiaTramosPlano("VACIO", "P3"), 0);
  EXPECT_FALSE(m().ConexionMDB.EstaEnTransaccion());
  int n = 0;
  ASSERT_NO_FATAL_FAILURE(
      FallaEnCadaLlamada([this] { return m().CopiaTramosPlano("P1", "P2"); }, 200, "P2", 1, n));
  EXPECT_GT(n, 5);
  EXPECT_EQ(m().CuentaTramosPlano("P2"), 3);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM TRAMOSPRODUCTOSPOLILINEAS"), 7);
  EXPECT_EQ(Utilizados("KP"), 11);
  EXPECT_EQ(Utilizados(nullptr), 6);
}

TEST_F(Tramos, BorradoFallidoDejaTramosYContadores) {
  ASSERT_NO_FATAL_FAILURE(TresTramos());
  int n = 0;
  ASSERT_NO_FATAL_FAILURE(FallaEnCadaLlamada([this] { return m().BorraTramos("P1", ""); }, 100, "P1", 2, n));
  EXPECT_GT(n, 3);
  EXPECT_EQ(m().CuentaTramosPlano("P1"), 0);
  EXPECT_EQ(m().CuentaTramosPlano("P2"), 1); // no row of another plan
  EXPECT_EQ(Vertices("C"), "0:9,9;");
  EXPECT_EQ(Utilizados("KP"), 7);
  EXPECT_EQ(Utilizados(nullptr), 0);
}

TEST_F(Tramos, MoverAlinearEscalarYLimites) {
  Tramo("A", "P1", "KP", "P", 1, {{0, 0}, {4, 1}});
  Tramo("B", "P1", "KP", "P", 1, {{2, -3}});
  Tramo("C", "P2", "KP", "P", 1, {{3, 3}});
  double r[4] = {};
  ASSERT_EQ(m().ObtenLimitesTramosPlano("P1", r), 0);
  EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 1, 4, -3}));
  ASSERT_EQ(m().ObtenLimitesTramosPlano("SIN", r), 0);
  EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 0, 0, 0}));

  ASSERT_EQ(m().DesplazaTramosPlano("P2", 1.0, 1.0), 0);
  EXPECT_EQ(Vertices("C"), "0:2,2;");
  ASSERT_EQ(m().EscalaTramosPlano("P2", 2.0), 0);
  EXPECT_EQ(Vertices("C"), "0:4,4;");

  Lista *lista = ListaCrea();
  char b[] = "B", c[] = "C";
  ListaAnnade(lista, b);
  ListaAnnade(lista, c);
  EXPECT_EQ(m().AlineaTramos(lista, 'z', 5.0), -4);
  EXPECT_EQ(Vertices("B"), "0:2,-3;");
  ASSERT_EQ(m().AlineaTramos(lista, 'y', 5.0), 0);
  EXPECT_EQ(Vertices("B"), "0:2,5;");
  EXPECT_EQ(Vertices("C"), "0:4,5;");
  ASSERT_EQ(m().DesplazaTramos(lista, 1.0, 0.0), 0);
  EXPECT_EQ(Vertices("B"), "0:3,5;");
  ASSERT_EQ(m().ActualizaEtiquetaTramos(lista, nullptr), 0);
  EXPECT_FALSE(m().ObtenEtiquetaTramo("B").has_value());
  ASSERT_EQ(m().ActualizaEtiquetaTramo("C", "Norte"), 0);
  EXPECT_EQ(m().ObtenEtiquetaTramo("C").value_or(""), "Norte");
  EXPECT_EQ(m().ObtenCodRefTramo("C").value_or(""), "KP");
  EXPECT_EQ(m().ObtenNombreRefTramo("C").value_or(""), "P");
  EXPECT_FALSE(m().ObtenCodRefTramo("NO").has_value());
  ListaDestruyeNodos(lista);
}
