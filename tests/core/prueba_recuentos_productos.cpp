/*
 * Checks the totals taken over a plan: units used per catalogue reference, signs filtered by scope
 * and lighting, signs installed in the project or in one plan, and the bounding box and greatest
 * height of the products. Each test fills the current plan through the ProductosPrueba helpers and
 * compares the result with values worked out by hand. One fixture also opens a project database,
 * so that product runs stored in a table are added to the placements; without a database only
 * placements count. Extra plans made with CreaPlano are freed by the test that makes them.
 */
#include "core/recuentos_productos.h"

#include "database/modulo_datos_oledb.h"
#include "database/unidades_tramos_plano.h"
#include "productos_prueba.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "platform/caja_mensaje.h"

#include <memory>

namespace {
using Recuentos = ProductosPrueba;

// The current plan's identifier as text.
std::string IdPlanoActual() { return ObtenPlanoActual()->identificador; }

// Adds an open project database to the product fixture. The base SetUp runs first, and the macro
// around the opening is needed because a fatal failure inside a called function ends only that
// function, not its caller.
class RecuentosConBase : public ProductosPrueba {
protected:
  void SetUp() override {
    ProductosPrueba::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba());
  }
  // Stores one run row. Five values are bound for six columns, in column order, because TDpOrbel
  // is fixed at 4 in the statement itself; a new column must keep both lists in step.
  void InsertaTramo(const char *codigo, const std::string &plano, const char *codRef, const char *nombreRef,
                    int unidades) {
    ModuloDatosOLEDB->ConexionMDB.Ejecuta(
        "INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, codRef, nombreRef, TDpOrbel, Unidades) "
        "VALUES (?, ?, ?, ?, 4, ?)",
        {codigo, plano, codRef, nombreRef, unidades});
  }
};

TEST_F(RecuentosConBase, UnidadesPorPlanoSumanColocacionesYTramos) {
  AnnadeReferencia("BAL", "B-1", 4);
  AnnadeReferencia("LUZ", nullptr, 0);
  AnnadeReferencia("SIN USO", nullptr, 0);
  Coloca("BAL", "B-1");
  Coloca("otro nombre", "b-1 "); // the code decides
  Coloca("LUZ");
  InsertaTramo("T1", IdPlanoActual(), "B-1", "BAL", 5);
  InsertaTramo("T2", "otro-plano", "B-1", "BAL", 40);     // another plan's run does not count
  InsertaTramo("T3", IdPlanoActual(), nullptr, "luz", 2); // a run without code matches by name

  // The caller owns the returned list, so the pointer hands it to ListaDestruye even when a failed
  // ASSERT leaves the test early.
  std::unique_ptr<Lista, void (*)(Lista *)> usados(ObtenProductosUtilizadosPlano(), ListaDestruye);
  ASSERT_TRUE(usados);
  ASSERT_EQ(ListaObtenNumElementos(usados.get()), 3);
  // List positions start at 1, and here follow the order in which the references were added.
  auto uso = [&](int i) {
    return static_cast<ReferenciaCatalogo *>(ListaObtenElemento(usados.get(), i))->Utilizados;
  };
  EXPECT_EQ(uso(1), 7); // 2 placements + a run of 5
  // One placement plus the run of 2, whose name "luz" matches LUZ in another letter case.
  EXPECT_EQ(uso(2), 3);
  EXPECT_EQ(uso(3), 0);
  // The listed references keep their own counts; the copies share their element lists.
  auto *listada = static_cast<ReferenciaCatalogo *>(ListaObtenElemento(ObtenListaReferencias(), 1));
  EXPECT_EQ(listada->Utilizados, 0);

  std::vector<UnidadesTramo> tramos;
  // The result 0 reports success, not an amount: the units arrive in the vector, one entry per
  // matching row here.
  EXPECT_EQ(ObtenUnidadesTramosPlano("otro-plano", tramos), 0);
  ASSERT_EQ(tramos.size(), 1u);
  EXPECT_EQ(tramos[0].unidades, 40);
  EXPECT_EQ(ObtenUnidadesTramosPlano("x' OR '1'='1", tramos), 0); // the identifier is a value
  // The vector still held the entry of the previous call, so this also shows that each query
  // starts by emptying it.
  EXPECT_TRUE(tramos.empty());
}

TEST_F(Recuentos, SinBaseDeDatosCuentaSoloColocaciones) {
  AnnadeReferencia("LUZ");
  Coloca("LUZ");
  std::vector<UnidadesTramo> tramos;
  // With no database open the query reports -3, yet the usage list below is still built and holds
  // the single placement.
  EXPECT_EQ(ObtenUnidadesTramosPlano("x", tramos), -3);
  std::unique_ptr<Lista, void (*)(Lista *)> usados(ObtenProductosUtilizadosPlano(), ListaDestruye);
  EXPECT_EQ(static_cast<ReferenciaCatalogo *>(ListaObtenElemento(usados.get(), 1))->Utilizados, 1);
}

TEST_F(Recuentos, RotulosPorAmbitoEIluminacion) {
  AnnadeFicha(1, "SALIDA", "EVAC", "FOTOLUM");
  AnnadeFicha(2, "EXTINTOR", "INCEND", "FOTOLUM");
  AnnadeFicha(3, "SALIDA LED", "evac", "LED");
  // Puts a sign code on one face, creating the product's table the first time. Product C never
  // passes through here, so it covers the case of a null table.
  auto ponCara = [](ProductoColocado *p, int cara, int32_t codigo) {
    if (!p->tablaRotulos) p->tablaRotulos = CreaTablaCarasRotulo();
    p->tablaRotulos->caras[cara].codigoRotulo = codigo;
  };
  ProductoColocado *a = Coloca("A");
  ponCara(a, 0, 1);
  ponCara(a, 1, 3);
  ponCara(a, 2, -5); // negative codes never count
  ProductoColocado *b = Coloca("B");
  ponCara(b, 4, 2);
  ponCara(b, 3, 99); // a code without a sheet
  Coloca("C");       // no table

  const Plano *pl = ObtenPlanoActual();
  // Codes 1 and 3 on A and code 2 on B count, which gives 3; -5 and 99 drop out. In this function
  // an empty or null filter accepts everything.
  EXPECT_EQ(CuentaRotulosPlano(pl, "", ""), 3);
  EXPECT_EQ(CuentaRotulosPlano(pl, nullptr, nullptr), 3);
  // Sheets 1 and 3 match although the third has its scope in lower case.
  EXPECT_EQ(CuentaRotulosPlanoAmbito(pl, "EVAC"), 2);
  // The lighting comes before the scope in the arguments. Only sheet 1 has both values, since
  // sheet 2 differs in scope and sheet 3 in lighting.
  EXPECT_EQ(CuentaRotulosPlanoAmbitoIluminacion(pl, "fotolum", "EVAC"), 1);
  EXPECT_EQ(CuentaRotulosPlanoAmbitoIluminacion(pl, "LED", ""), 1);
  EXPECT_EQ(CuentaRotulosPlano(nullptr, "", ""), -1);
  // Null is not "no filter" in these two functions, as it is in CuentaRotulosPlano: it gives -1,
  // the same as a null plan.
  EXPECT_EQ(CuentaRotulosPlanoAmbito(pl, nullptr), -1);
  EXPECT_EQ(CuentaRotulosPlanoAmbitoIluminacion(pl, nullptr, "EVAC"), -1);
  Plano *vacio = CreaPlano();
  EXPECT_EQ(CuentaRotulosPlano(vacio, "", ""), 0);
  LiberaPlano(vacio);
}

TEST_F(Recuentos, RotulosUbicadosEnProyectoPlanoActualYOtroPlano) {
  ReferenciaCatalogo *r1 = AnnadeReferencia("A");
  r1->NumRotulos = 2;
  r1->Utilizados = 5; // once per reference, not per unit
  ReferenciaCatalogo *r2 = AnnadeReferencia("B");
  r2->NumRotulos = -1;
  r2->Utilizados = 1;
  ReferenciaCatalogo *r3 = AnnadeReferencia("C");
  r3->NumRotulos = 4;
  // A null plan asks for the project total, taken from the references. A gives its 2 signs, the
  // negative number of B adds nothing, and C has 4 signs but no recorded use.
  EXPECT_EQ(CuentaNumRotulosUbicados(nullptr), 2);

  Coloca("A")->numRotulos = 2;
  Coloca("A")->numRotulos = 1;
  // With a plan the sum runs over the placed products and their own numbers, 2 + 1 = 3, not over
  // the references.
  EXPECT_EQ(CuentaNumRotulosUbicados(ObtenPlanoActual()), 3);

  // A stale copy of the plan being edited counts the live products.
  Plano *copia = CreaPlano();
  // Only the identifier is copied, with its first letter in upper case. The copy has no products
  // of its own, so a result of 3 must come from the plan being edited, recognised without regard
  // to letter case.
  std::memcpy(copia->identificador, ObtenPlanoActual()->identificador, kTamIdentificador);
  copia->identificador[0] =
      static_cast<char>(std::toupper(static_cast<unsigned char>(copia->identificador[0])));
  EXPECT_EQ(CuentaNumRotulosUbicados(copia), 3);
  LiberaPlano(copia);

  // Another plan counts its own products, without any message.
  Plano *otro = CreaPlano();
  Coloca("A", nullptr, otro)->numRotulos = 4;
  Coloca("B", nullptr, otro)->numRotulos = 1;
  Coloca("C", nullptr, otro)->numRotulos = -3;
  // 4 + 1 = 5; the -3 is left out instead of being subtracted.
  EXPECT_EQ(CuentaNumRotulosUbicados(otro), 5);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  LiberaPlano(otro);
  Plano *sinProductos = CreaPlano();
  EXPECT_EQ(CuentaNumRotulosUbicados(sinProductos), 0);
  LiberaPlano(sinProductos);
}

TEST_F(Recuentos, LimitesYAlturaMaxima) {
  // The order is smallest x, largest y, largest x, smallest y. The 7s are a mark that shows
  // whether the function wrote anything.
  double limites[4] = {7, 7, 7, 7};
  CalculaLimitesProductosPlano(limites);
  EXPECT_EQ(limites[0], 7); // untouched without products
  EXPECT_EQ(ObtenAlturaMaximaProductos(ObtenPlanoActual()), 0.0);

  struct {
    double x, y, z;
  } puntos[] = {{1, 5, 2.5}, {-3, 2, 3.1}, {4, -1, 0.2}};
  for (auto &pt : puntos) {
    ProductoColocado *p = Coloca("A");
    p->x = pt.x;
    p->y = pt.y;
    p->z = pt.z;
  }
  // The three points give -3, 5, 4 and -1, each limit coming from whichever product reaches
  // furthest that way.
  CalculaLimitesProductosPlano(limites);
  EXPECT_EQ(limites[0], -3);
  EXPECT_EQ(limites[1], 5);
  EXPECT_EQ(limites[2], 4);
  EXPECT_EQ(limites[3], -1);
  EXPECT_EQ(ObtenAlturaMaximaProductos(ObtenPlanoActual()), 3.1);
  EXPECT_EQ(ObtenAlturaMaximaProductos(nullptr), 0.0);

  // At map coordinates (millimetres, far from 0) the box is the products' own.
  for (ProductoColocado *p : Elementos<ProductoColocado>(ObtenPlanoActual()->productos)) {
    p->x += 500000000.0;
    p->y += 4000000000.0;
  }
  // The array still holds the earlier box, and -3 would survive as smallest x if old values were
  // merged in. The expected numbers are whole and well within what a double holds exactly, for
  // example 500000000 - 3 = 499999997, so exact comparison is valid.
  CalculaLimitesProductosPlano(limites);
  EXPECT_EQ(limites[0], 499999997.0);
  EXPECT_EQ(limites[1], 4000000005.0);
  EXPECT_EQ(limites[2], 500000004.0);
  EXPECT_EQ(limites[3], 3999999999.0);

  Plano *bajo = CreaPlano();
  Coloca("A", nullptr, bajo)->z = -2; // starts from 0
  EXPECT_EQ(ObtenAlturaMaximaProductos(bajo), 0.0);
  LiberaPlano(bajo);
}
} // namespace
