/*
 * Checks the counters kept in PRODUCTOS, Utilizados for units in use and NoUbicados for those not
 * yet placed, against the tables and in-memory lists they are computed from. Tests insert rows
 * with plain SQL, call the data module and read the result back as short texts such as "6/3". Much
 * of it turns on how a product is matched: by code without regard to letter case when there is
 * one, otherwise by name among the rows without a code. The module is a shared global, so several
 * tests also check that its connection is left as it was found.
 */
#include "core/escalera.h"
#include "core/gestor_productos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "platform/consulta_base_datos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace fs = std::filesystem;

namespace {
class Contadores : public ::testing::Test {
protected:
  void SetUp() override {
    f_ = CarpetaPrueba() / "proyecto.mdb";
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(f_));
  }
  // proyecto_ is a plain member whose product list is created on demand, so its contents have to
  // be released here after each test.
  void TearDown() override { LiberaContenidoProyecto(&proyecto_); }
  TModuloDatosOLEDB &m() { return *ModuloDatosOLEDB; }
  void Ejecuta(const std::string &sql, const std::vector<ValorBaseDatos> &p = {}) {
    m().ConexionMDB.Ejecuta(sql, p);
  }
  // "Utilizados/NoUbicados" of the row with that CodProd.
  std::string Cuenta(int codProd) {
    // Gives "?" when the row does not exist and "null" for an unset NoUbicados, so neither can be
    // mistaken for a count of 0.
    ConsultaBaseDatos q(m().ConexionMDB);
    q.PonSQL("SELECT Utilizados, NoUbicados FROM PRODUCTOS WHERE CodProd = ?");
    q.AnnadeParametro(codProd);
    q.Abre();
    if (q.EsFin()) return "?";
    return q.Campo("Utilizados").ComoTexto() + "/" +
           (q.Campo("NoUbicados").EsNulo() ? "null" : q.Campo("NoUbicados").ComoTexto());
  }
  void ProductoProyecto(const char *nombre, const char *codigo) {
    // The list is created with the first product and then holds each one added; a null code leaves
    // the product's code untouched.
    if (!proyecto_.productos) proyecto_.productos = CreaListaProductosColocados();
    ProductoColocado *p = CreaProductoColocado();
    p->referencia = nombre;
    if (codigo) p->codigoReferencia = codigo;
    ListaAnnade(proyecto_.productos, p);
  }
  fs::path f_;
  Proyecto proyecto_;
};

// The caller receives ownership and passes it on to a list whose destructor is
// LiberaReferenciaCatalogo. With a null code Codigos stays without a value, which is different
// from an empty code.
ReferenciaCatalogo *ReferenciaConUnidades(const char *nombre, const char *codigo, int32_t unidades) {
  auto *r = new ReferenciaCatalogo();
  r->Referencia = nombre;
  if (codigo) r->Codigos = codigo;
  r->Utilizados = unidades;
  return r;
}
} // namespace

TEST_F(Contadores, RecuentoCompletoDelProyecto) {
  // 1 A (code KA), 2 B (code KB), 3 C (no code; the run names it), 4 D unused, 5 C with a code.
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpOrbel, Utilizados, NoUbicados) VALUES "
          "('A', 'KA', 0, 9, 9), ('B', 'KB', 4, 9, 9), ('C', NULL, 4, 9, 9), ('D', 'KD', 0, 9, 9), ('C', "
          "'KC', 4, 9, 9)");
  // Expected totals: A has 3 placed rows plus 3 project products, so 6 used and 3 unplaced. B has
  // 10 units from a run plus 6 beacons, so 16. The run named 'c' has no code and gives its 4 units
  // to row 3, not to row 5, which has the code KC. All counters start at 9, so a row left
  // uncounted would show.
  Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CodProd, Ref, CodRef) VALUES "
          "('1', 'P1', 1, 'A', 'KA'), ('2', 'P1', 1, 'A', 'KA'), ('3', 'P2', 1, 'A', 'KA')");
  Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, codRef, nombreRef, Unidades) VALUES "
          "('T1', 'P1', 'kb', 'B', 10), ('T2', 'P2', NULL, 'c', 4)");
  // Lower-case name and code must still match row A with code KA.
  for (int i = 0; i < 3; ++i) ProductoProyecto("a", "ka");
  Lista *balizas = ListaCrea();
  ListaPonDestructor(balizas, LiberaReferenciaCatalogo);
  ListaAnnade(balizas, ReferenciaConUnidades("B", "KB", 6));
  // Closed on purpose: the recount must open the connection itself and close it again.
  m().DesconectaMDB();
  EXPECT_EQ(m().RecalculaUtilizados(&proyecto_, balizas), 1);
  EXPECT_FALSE(m().ConexionMDB.EstaAbierta()); // left as it was found
  EXPECT_EQ(Cuenta(1), "6/3");
  EXPECT_EQ(Cuenta(2), "16/0");
  EXPECT_EQ(Cuenta(3), "4/0");
  EXPECT_EQ(Cuenta(4), "0/0");
  EXPECT_EQ(Cuenta(5), "0/0");
  ListaDestruye(balizas);
}

TEST_F(Contadores, ModificaNoUbicados) {
  struct Caso {
    const char *utilizados, *noUbicados;
    int cantidad;
    const char *esperado;
  };
  // The first case asks for 5 fewer with 2 unplaced, so both counters drop by 2. In the third,
  // NULL counts as 0 and becomes 3. In the last, NoUbicados goes from 3 to 1 while Utilizados
  // would go from 1 to -1 and stops at 0.
  const Caso casos[] = {
      {"8", "2", -5, "6/0"}, // more removed than unplaced: only the unplaced go
      {"8", "5", -2, "6/3"},
      {"8", "NULL", 3, "11/3"},
      {"1", "3", -2, "0/1"}, // Utilizados never below 0
  };
  for (const Caso &c : casos) {
    Ejecuta("DELETE FROM PRODUCTOS");
    // The counters are pasted in as text so that a case can use the SQL word NULL.
    Ejecuta(std::string("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, Utilizados, NoUbicados) VALUES "
                        "(1, 'R', 'K', ") +
            c.utilizados + ", " + c.noUbicados + ")");
    // The code decides, in either letter case; the different name does not prevent the match.
    EXPECT_EQ(m().ModificaNoUbicados("otro nombre", "k", c.cantidad), 0);
    EXPECT_EQ(Cuenta(1), c.esperado) << c.utilizados << "/" << c.noUbicados << " " << c.cantidad;
  }
  // With neither code nor name there is no product to look for: the call fails and the row keeps
  // its counters.
  EXPECT_EQ(m().ModificaNoUbicados(nullptr, nullptr, 1), -1);
  EXPECT_EQ(Cuenta(1), "0/1");
}

TEST_F(Contadores, RestasConSueloYListas) {
  Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, Utilizados) VALUES (1, 'R', NULL, 2), (2, "
          "'R', 'K', 5), "
          "(3, 'Z', 'KZ', 1)");
  // Taking 3 from 2 stops at 0 and returns -2, whereas taking 5 from 5 below reaches 0 exactly and
  // returns 0.
  EXPECT_EQ(m().RestaUtilizados(nullptr, "r", 3), -2);
  EXPECT_EQ(Cuenta(1), "0/null");
  EXPECT_EQ(Cuenta(2), "5/null"); // the row with a code is another use
  EXPECT_EQ(m().RestaUtilizados("K", nullptr, 5), 0);
  EXPECT_EQ(Cuenta(2), "0/null");
  EXPECT_EQ(m().RestaUtilizados(nullptr, nullptr, 1), -1);
  EXPECT_FALSE(m().SumaUtilizados(nullptr, nullptr, 1));
  // Sets the row without a code to 4, the starting point of the list sums that follow.
  EXPECT_EQ(m().PonUtilizados("R", nullptr, 4), 0);
  EXPECT_EQ(m().ObtenUtilizadosReferencia("r", nullptr), 4);
  EXPECT_EQ(m().ObtenUtilizadosReferencia("nada", nullptr), 0);

  Lista *lista = ListaCrea();
  ListaPonDestructor(lista, LiberaReferenciaCatalogo);
  ListaAnnade(lista, ReferenciaConUnidades("R", nullptr, 3));
  ListaAnnade(lista, ReferenciaConUnidades("Z", "KZ", 0)); // skipped
  ListaAnnade(lista, ReferenciaConUnidades("Z", "kz", 3));
  // Each entry is subtracted once, not seven times: R goes from 4 to 1. The later call with 2 adds
  // each entry once, so R returns to 4, but Z goes from 0 to 3 because the earlier stop at 0 is
  // not remembered.
  EXPECT_EQ(m().SumaUtilizadosLista(lista, -7), 1); // the sign counts, not the value
  EXPECT_EQ(Cuenta(1), "1/null");
  EXPECT_EQ(Cuenta(3), "0/null"); // 1 - 3 stops at 0
  EXPECT_EQ(m().SumaUtilizadosLista(lista, 2), 1);
  EXPECT_EQ(Cuenta(1), "4/null");
  EXPECT_EQ(Cuenta(3), "3/null");
  ListaDestruye(lista);
  Lista *vacia = ListaCrea();
  // An empty list changes nothing and returns 0, not the 1 of the calls above.
  EXPECT_EQ(m().SumaUtilizadosLista(vacia, 1), 0);
  ListaDestruye(vacia);
}

TEST_F(Contadores, FilasDeProductoParaLosTramos) {
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, Catalogo, TipoDpOrbel) VALUES ('SINCOD', NULL, "
          "'EUR_000', 4), ('TIENE', 'KT', NULL, 4)");
  Ejecuta(
      "INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, codRef, nombreRef, TDpOrbel, Unidades) "
      "VALUES "
      "('1', 'P', 'KN', 'NUEVA', 4, 1), ('2', 'P', 'kn', 'NUEVA', 4, 1), ('3', 'P', 'KS', 'sincod', 4, 1), "
      "('4', 'P', 'KT', 'TIENE', 4, 1), ('5', 'P', NULL, 'LIBRE', 4, 2), ('6', 'P', NULL, 'libre', 4, 3)");
  // Lists the products in CodProd order, so added rows come after the existing ones; a NULL column
  // shows as empty text.
  auto filas = [&] {
    ConsultaBaseDatos q(m().ConexionMDB);
    q.PonSQL("SELECT Referencia, Codigos, Catalogo, TipoDpOrbel FROM PRODUCTOS ORDER BY CodProd");
    std::vector<std::string> r;
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      r.push_back(q.Campo("Referencia").ComoTexto() + "|" + q.Campo("Codigos").ComoTexto() + "|" +
                  q.Campo("Catalogo").ComoTexto() + "|" + q.Campo("TipoDpOrbel").ComoTexto());
    return r;
  };
  EXPECT_EQ(m().AseguraProductosTramos(), 0);
  // SINCOD takes the code KS from its run and loses its catalogue, TIENE already matches, and the
  // runs with KN and kn share one new row, as do LIBRE and libre.
  const std::vector<std::string> esperadas{"SINCOD|KS||4", "TIENE|KT||4", "NUEVA|KN||4", "LIBRE|||4"};
  EXPECT_EQ(filas(), esperadas);
  EXPECT_EQ(m().AseguraProductosTramos(), 0);
  EXPECT_EQ(filas(), esperadas); // nothing more the second time

  // Code-less runs of one name in two letter cases form one group.
  EXPECT_EQ(m().SumaUtilizadosTramos(), 1);
  // 2 units of LIBRE plus 3 of libre make 5; the two runs with KN and kn have one unit each and
  // make 2.
  EXPECT_EQ(m().ObtenUtilizadosReferencia("LIBRE", nullptr), 5);
  EXPECT_EQ(m().ObtenUtilizadosReferencia(nullptr, "KN"), 2);

  Ejecuta("UPDATE PRODUCTOS SET Referencia = 'RENOMBRADA', TipoDpOrbel = 1 WHERE Codigos = 'KN'");
  Ejecuta("UPDATE PRODUCTOS SET TipoDpOrbel = 3 WHERE Referencia = 'LIBRE'");
  // Copies name and type from the products to the runs. Runs 1 and 2 follow their code to the new
  // name; run 6 takes type 3 but keeps its own spelling "libre".
  EXPECT_EQ(m().RefrescaReferenciasTramos(), 1);
  ConsultaBaseDatos q(m().ConexionMDB);
  // Joins all runs, sorted in the subquery, into one text so that a single comparison covers them.
  q.PonSQL("SELECT group_concat(CodTramoProducto || ':' || nombreRef || ':' || TDpOrbel, ' ') AS t FROM "
           "(SELECT * FROM TRAMOSPRODUCTOS1 ORDER BY CodTramoProducto)");
  q.Abre();
  EXPECT_EQ(q.Campo("t").ComoTexto(),
            "1:RENOMBRADA:1.0 2:RENOMBRADA:1.0 3:SINCOD:4.0 4:TIENE:4.0 5:LIBRE:3.0 6:libre:3.0");
}

TEST_F(Contadores, PlanosQueUsanUnaReferenciaYFilasDeUnPlano) {
  Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, Ref, CodRef) VALUES ('1', 'P1', 'A', 'KA'), "
          "('2', 'P2', 'A', 'ka'), ('3', 'P3', 'A', NULL)");
  Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, codRef, nombreRef) VALUES ('T', 'p2', "
          "'KA', 'A'), "
          "('U', 'P4', 'KA', 'A')");
  // P2 comes from both tables, once as 'p2', but must appear once. P3 is left out because its row
  // has no code although the name matches.
  Lista *planos = m().ObtenPlanosConReferencia("KA", "A");
  ASSERT_NE(planos, nullptr);
  std::vector<std::string> ids;
  for (int i = 1; i <= ListaObtenNumElementos(planos); ++i)
    ids.push_back(IdentificadorEntradaPlano(ListaObtenElemento(planos, i)));
  // The order of the plans is not part of what is checked, so the identifiers are sorted first.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"P1", "P2", "P4"}));
  ListaDestruye(planos);

  Plano plano;
  std::strcpy(plano.identificador, "P1");
  plano.productos = CreaListaProductosColocados();
  // The table has row '1' for P1 while the plan is empty, so they differ; once the plan holds
  // product '1' they agree.
  EXPECT_FALSE(m().CoincidenColocadasPlano(&plano));
  ProductoColocado *p = CreaProductoColocado();
  std::strcpy(p->idColocado, "1");
  ListaAnnade(plano.productos, p);
  EXPECT_TRUE(m().CoincidenColocadasPlano(&plano));
  // A plan without rows in the table counts as matching even though it still holds a product.
  std::strcpy(plano.identificador, "SIN FILAS");
  EXPECT_TRUE(m().CoincidenColocadasPlano(&plano));
  ListaDestruye(plano.productos);
  // The list has just been destroyed, so the plan must not keep a pointer to it.
  plano.productos = nullptr;
}

TEST_F(Contadores, ProductosDeOtraBase) {
  const fs::path otra = CarpetaPrueba() / "otra.mdb";
  // Copied before X is inserted, so the other database has 0 products and the module's own has 1.
  fs::copy_file(f_, otra);
  Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES ('X')");
  EXPECT_EQ(m().CuentaProductosBase(otra.c_str()), 0);
  // Counting in another file must leave the module on its own database and connected.
  EXPECT_STREQ(m().ObtenRutaBaseDatos(), f_.c_str());
  EXPECT_TRUE(m().ConexionMDB.EstaAbierta());
  EXPECT_EQ(m().CuentaProductosBase(f_.c_str()), 1);
  // A missing file gives -1, which keeps it apart from a database with no products.
  EXPECT_EQ(m().CuentaProductosBase((CarpetaPrueba() / "no.mdb").c_str()), -1);
}

namespace {
// Returns the first column of the first row as text, or "?" when the query finds no row.
std::string Valor(TModuloDatosOLEDB &m, const std::string &sql) {
  ConsultaBaseDatos q(m.ConexionMDB);
  q.PonSQL(sql);
  q.Abre();
  return q.EsFin() ? "?" : q.CampoEn(0).ComoTexto();
}

void AnnadeEscaleraBalizas(Plano &plano, const char *codigo, const char *nombre, int32_t balizas) {
  if (!plano.escaleras) plano.escaleras = CreaListaEscaleras();
  Escalera *e = CreaEscalera();
  // The stair is added in any case; its beacon layout exists only if a code or a name is given, so
  // both null makes a stair without beacons.
  if (nombre || codigo) {
    e->balizas = CreaBaseEscalera();
    if (codigo) e->balizas->codigo = codigo;
    if (nombre) e->balizas->referencia = nombre;
    e->balizas->numBalizas = balizas;
    e->balizas->tipoProducto = 4;
  }
  AnnadeEscalera(plano.escaleras, e);
}

// Writes each entry as code/name/type/units, with "-" for one without a code, in list order.
std::string Entradas(Lista *lista) {
  std::string t;
  const int32_t n = ListaObtenNumElementos(lista);
  for (int32_t i = 1; i <= n; ++i) {
    auto *r = static_cast<ReferenciaCatalogo *>(ListaObtenElemento(lista, i));
    t += (i > 1 ? " " : "") + r->Codigos.value_or("-") + "/" + r->Referencia + "/" +
         std::to_string(r->TipoDpOrbel) + "/" + std::to_string(r->Utilizados);
  }
  return t;
}
} // namespace

TEST_F(Contadores, BalizasDeEscalerasAcumuladasPorReferencia) {
  Plano p1, p2;
  AnnadeEscaleraBalizas(p1, "KB", "B", 6);
  AnnadeEscaleraBalizas(p1, "kb", "b", 4);        // same code in another letter case
  AnnadeEscaleraBalizas(p1, nullptr, nullptr, 0); // no marker-light layout
  AnnadeEscaleraBalizas(p1, nullptr, "C", 2);
  AnnadeEscaleraBalizas(p2, nullptr, "c", 3); // the code-less entry of its name
  AnnadeEscaleraBalizas(p2, "KC", "C", 5);    // a code never joins a code-less entry
  Lista *balizas = ListaCrea();
  ListaPonDestructor(balizas, LiberaReferenciaCatalogo);
  EXPECT_EQ(m().AcumulaReferenciasEscalerasPlano(&p1, balizas), 0);
  EXPECT_EQ(m().AcumulaReferenciasEscalerasPlano(&p2, balizas), 0);
  // KB joins 6 and 4 to make 10, the entry C without a code joins 2 from the first plan and 3 from
  // the second, and KC keeps its 5 apart.
  EXPECT_EQ(Entradas(balizas), "KB/B/4/10 -/C/4/5 KC/C/4/5");

  // Deleting a plan takes its beacons off; duplicating one adds them (counters never below 0).
  Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, TipoDpOrbel, Utilizados, NoUbicados) VALUES "
          "(1, 'B', 'KB', 4, 12, 0), (2, 'C', NULL, 4, 3, 0), (3, 'C', 'KC', 4, 5, 0)");
  // Subtracts the accumulated units: 12 - 10 leaves 2, 3 - 5 stops at 0, and 5 - 5 gives 0.
  EXPECT_EQ(m().SumaUtilizadosLista(balizas, -1), 1);
  EXPECT_EQ(Cuenta(1), "2/0");
  EXPECT_EQ(Cuenta(2), "0/0");
  EXPECT_EQ(Cuenta(3), "0/0");
  ListaDestruye(balizas);
  DestruyeListaEscaleras(p1.escaleras);
  DestruyeListaEscaleras(p2.escaleras);
}

TEST_F(Contadores, FilasDeProductoParaLasBalizasDeEscaleras) {
  Plano p;
  AnnadeEscaleraBalizas(p, "K1", "UNO", 2);
  AnnadeEscaleraBalizas(p, "K2", "DOS", 2);
  AnnadeEscaleraBalizas(p, nullptr, "TRES", 2);
  // Returns 1 when rows were added, not how many: three are missing here. The repeat returns 0 and
  // adds none.
  EXPECT_EQ(m().AseguraProductosEscalerasPlano(&p), 1);
  EXPECT_EQ(Valor(m(), "SELECT COUNT(*) FROM PRODUCTOS WHERE TipoDpOrbel = 4"), "3");
  EXPECT_EQ(Valor(m(), "SELECT Codigos FROM PRODUCTOS WHERE Referencia = 'UNO'"), "K1");
  EXPECT_EQ(m().AseguraProductosEscalerasPlano(&p), 0); // nothing missing any more
  EXPECT_EQ(Valor(m(), "SELECT COUNT(*) FROM PRODUCTOS"), "3");
  DestruyeListaEscaleras(p.escaleras);

  // Three stairs sharing one missing reference add one row; a code-less row of the stair's name
  // takes the stair's code instead of a new row.
  Plano q;
  AnnadeEscaleraBalizas(q, "K4", "CUATRO", 1);
  AnnadeEscaleraBalizas(q, "k4", "CUATRO", 1);
  AnnadeEscaleraBalizas(q, "K4", "CUATRO", 1);
  Ejecuta(
      "INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpOrbel, Utilizados) VALUES ('CINCO', NULL, 4, 0)");
  // The name matches CINCO in another letter case, so K5 is written into that row; the only new
  // row is the one for CUATRO.
  AnnadeEscaleraBalizas(q, "K5", "cinco", 1);
  EXPECT_EQ(m().AseguraProductosEscalerasPlano(&q), 1);
  EXPECT_EQ(Valor(m(), "SELECT COUNT(*) FROM PRODUCTOS WHERE Referencia = 'CUATRO'"), "1");
  EXPECT_EQ(Valor(m(), "SELECT COUNT(*) FROM PRODUCTOS WHERE Referencia = 'CINCO'"), "1");
  EXPECT_EQ(Valor(m(), "SELECT Codigos FROM PRODUCTOS WHERE Referencia = 'CINCO'"), "K5");
  DestruyeListaEscaleras(q.escaleras);
}
