/*
 * Checks how product rows become the in-memory catalogue and how the module searches, deletes,
 * inserts and reconciles them. A test writes rows with plain SQL, calls CargaReferencias to bring
 * them into the global reference list, then inspects that list by position. Plain SQL does not
 * refresh the list, so it shows the rows of the last load until the next one. Later tests go on to
 * the placed products of a project, comparing them with the rows in both directions:
 * GuardaProductosProyecto writes to the table, ActualizaProductosProyecto writes to the products.
 */
#include "core/gestor_productos.h"
#include "core/carpetas_configuracion.h"
#include "core/ini_programa.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "platform/fallo_base_datos.h"
#include "database/modulo_datos_oledb.h"

#include "comun/fallo_base_datos_prueba.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// A project database with the full schema, the data module set to it.
class Productos : public ::testing::Test {
protected:
  void SetUp() override {
    const fs::path f = CarpetaPrueba() / "proyecto.mdb";
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(f));
  }
  TModuloDatosOLEDB &m() { return *ModuloDatosOLEDB; }
  void Ejecuta(const std::string &sql, const std::vector<ValorBaseDatos> &p = {}) {
    m().ConexionMDB.Ejecuta(sql, p);
  }
  // Positions start at 1. The tests ask again after each load instead of keeping the pointer,
  // since a load builds the list anew.
  ReferenciaCatalogo *Ref(int i) {
    return static_cast<ReferenciaCatalogo *>(ListaObtenElemento(ObtenListaReferencias(), i));
  }
  int NumRefs() { return ListaObtenNumElementos(ObtenListaReferencias()); }
};
} // namespace

TEST_F(Productos, TablaVaciaYCatalogoDeducidoDelIni) {
  EXPECT_EQ(m().CargaReferencias(), 0);
  EXPECT_EQ(NumRefs(), 0);
  EXPECT_FALSE(ReferenciasPreciosMezclados);
  EXPECT_EQ(m().DeduceCatalogoPorPrecios(), "XXX_000"); // no INI at all
  ASSERT_EQ(CreaCarpetaUsuario(), 0);
  CreaInisPrograma();
  EXPECT_EQ(m().DeduceCatalogoPorPrecios(), "XXX_000"); // entry missing
  // The entry is written straight to the file, past the INI object that has just been asked for
  // it, so the new answer shows that the earlier miss was not remembered.
  EscribeFicheroPrueba(ObtenIniUsuario()->ObtenRuta(), "[Qorve]\nPreciosEnCatalogo=si\n");
  EXPECT_EQ(m().DeduceCatalogoPorPrecios(), "EUR_000");
  // With the same INI entry, one row priced in Precio is enough to turn the answer from EUR_000
  // into ESP_000.
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, Precio) VALUES ('A', 3)");
  EXPECT_EQ(m().DeduceCatalogoPorPrecios(), "ESP_000");
}

// A row with no values must still load. Most missing numbers become -1, which keeps "not given"
// apart from a real 0, but FactorFlujoAccNoRotulo becomes 1 and GiroMedidasPhy 0. Catalogo and
// Fabricante become one blank, not an empty text, while FichNarel and Codigos stay without a
// value.
TEST_F(Productos, ValoresPorDefectoDeUnaFilaVacia) {
  Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES (NULL)");
  ASSERT_EQ(m().CargaReferencias(), 0);
  ASSERT_EQ(NumRefs(), 1);
  const ReferenciaCatalogo *r = Ref(1);
  EXPECT_EQ(r->Referencia, "");
  EXPECT_EQ(r->Lumenemerg, -1.0);
  EXPECT_EQ(r->LT, -1.0);
  EXPECT_EQ(r->LumenP, -1.0);
  EXPECT_EQ(r->LTP, -1.0);
  EXPECT_EQ(r->FactorFlujoAccRotulo, -1.0);
  EXPECT_EQ(r->FactorFlujoAccNoRotulo, 1.0);
  EXPECT_EQ(r->FactorIntensidadAccRotulo, -1.0);
  EXPECT_EQ(r->PosiblePosicionRotulo, -1);
  EXPECT_EQ(r->ObligadaPosicionRotuloEmerg, -1);
  EXPECT_EQ(r->ObligadaPosicionRotuloPRed, -1);
  EXPECT_EQ(r->NumRotulos, -1);
  EXPECT_EQ(r->GiroMedidasPhy, 0.0);
  EXPECT_EQ(r->Catalogo, " ");
  EXPECT_EQ(r->Fabricante, " ");
  EXPECT_FALSE(r->FichNarel.has_value());
  EXPECT_FALSE(r->Codigos.has_value());
  EXPECT_EQ(r->Elementos, nullptr);
  EXPECT_EQ(r->CodProd, 1);
  EXPECT_EQ(r->EnPared, 0);
}

TEST_F(Productos, ColumnaDePrecioElegidaEnLaPrimeraFila) {
  struct Caso {
    const char *catalogo;
    double esperadoPrimera, esperadoSegunda;
  };
  // The catalogue of the first row picks the price column for the whole load. Without one, Precio
  // is read: 12.5 and 4. With EUR_000, Price is read: the NULL of A gives 0, and B gives 9
  // although its own catalogue is NULL.
  for (const Caso &c : {Caso{nullptr, 12.5, 4.0}, Caso{"EUR_000", 0.0, 9.0}}) {
    Ejecuta("DELETE FROM PRODUCTOS");
    Ejecuta("INSERT INTO PRODUCTOS (Referencia, Catalogo, Price, Precio) VALUES ('A', ?, NULL, 12.5), ('B', "
            "NULL, 9, 4)",
            {c.catalogo});
    ASSERT_EQ(m().CargaReferencias(), 0);
    ASSERT_EQ(NumRefs(), 2);
    EXPECT_EQ(Ref(1)->PrecioReferencia, c.esperadoPrimera) << (c.catalogo ? c.catalogo : "null");
    EXPECT_EQ(Ref(2)->PrecioReferencia, c.esperadoSegunda) << (c.catalogo ? c.catalogo : "null");
  }
}

// Prices are summed and printed: read as stored, never in single precision (the column's type).
// Two runs of 2,000,000,000 units at 12.40 make 49,600,000,000.00, not 49,599,998,474.12.
TEST_F(Productos, PrecioLeidoComoSeGuardo) {
  Ejecuta("DELETE FROM PRODUCTOS");
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, Catalogo, Price, Utilizados) VALUES ('A', 'EUR_710', 12.4, ?)",
          {2000000000.0});
  ASSERT_EQ(m().CargaReferencias(), 0);
  ASSERT_EQ(NumRefs(), 1);
  EXPECT_EQ(Ref(1)->PrecioReferencia, 12.4);
  EXPECT_EQ(Ref(1)->Utilizados, 2000000000);
  // The parentheses multiply units by price first, which is done in double. Doubling the units
  // first would give 4,000,000,000, more than a signed 32-bit integer holds.
  EXPECT_EQ(FormateaC("%.2lf", 2 * (Ref(1)->Utilizados * Ref(1)->PrecioReferencia)), "49600000000.00");
}

TEST_F(Productos, PreciosMezcladosYColocacionEnPared) {
  struct Caso {
    std::vector<ValorBaseDatos> precios;
    bool mezclados;
  };
  // Prices are mixed when some rows have one and others do not, in whatever order. Rows that all
  // lack a price are not mixed. The catalogue C1 on each row makes the load read Price.
  const Caso casos[] = {{{1.0, nullptr, 2.0}, true},
                        {{1.0, 2.0, 3.0}, false},
                        {{nullptr, nullptr}, false},
                        {{nullptr, 5.0}, true}};
  for (const Caso &c : casos) {
    Ejecuta("DELETE FROM PRODUCTOS");
    for (const ValorBaseDatos &p : c.precios)
      Ejecuta("INSERT INTO PRODUCTOS (Referencia, Catalogo, Price) VALUES ('R', 'C1', ?)", {p});
    ASSERT_EQ(m().CargaReferencias(), 0);
    EXPECT_EQ(ReferenciasPreciosMezclados, c.mezclados) << c.precios.size();
  }
  Ejecuta("DELETE FROM PRODUCTOS");
  Ejecuta(
      "INSERT INTO PRODUCTOS (Referencia, Colocacion) VALUES ('a', 'pared'), ('b', 'TECHO'), ('c', NULL)");
  ASSERT_EQ(m().CargaReferencias(), 0);
  // EnPared is derived from the text of Colocacion: 'pared' gives 1, while another text or a NULL
  // gives 0.
  EXPECT_EQ(Ref(1)->EnPared, 1);
  EXPECT_EQ(Ref(2)->EnPared, 0);
  EXPECT_EQ(Ref(3)->EnPared, 0);
}

TEST_F(Productos, ElementosDelConjuntoYArticuloPrincipal) {
  // The set code joins article codes with a plus sign, and the rows of CAT_ELEMENTOS are tied to
  // it through CodConjunto whatever the letter case. The row of 'OTRO' must stay out although it
  // names the same article.
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos) VALUES ('Conjunto', 'L100+S200')");
  Ejecuta("INSERT INTO CAT_ELEMENTOS (CodConjunto, CodArticulo, CaraElto, CodElto, EsCaraEltoFija, TipoElto) "
          "VALUES "
          "('l100+s200', '  l100 ', 2.7, NULL, -1, 'ELTO_ROTULO'), ('L100+S200', 'S200', NULL, 31, 0, NULL), "
          "('OTRO', 'L100', 1, 1, 0, NULL)");
  ASSERT_EQ(m().CargaReferencias(), 0);
  const ReferenciaCatalogo *r = Ref(1);
  ASSERT_NE(r->Elementos, nullptr);
  ASSERT_EQ(ListaObtenNumElementos(r->Elementos), 2);
  const auto *e1 = static_cast<ElementoConjunto *>(ListaObtenElemento(r->Elementos, 1));
  const auto *e2 = static_cast<ElementoConjunto *>(ListaObtenElemento(r->Elementos, 2));
  // 2.7 is cut to 2, not rounded to 3, and a NULL face or element number becomes -1. The stored -1
  // of EsCaraEltoFija is a database true and loads as 1.
  EXPECT_EQ(e1->CaraElto, 2);
  EXPECT_EQ(e1->CodElto, -1);
  EXPECT_EQ(e1->EsCaraEltoFija, 1);
  // '  l100 ' is the main article because, without blanks and letter case, it matches the start of
  // the set code L100+S200; S200 does not.
  EXPECT_EQ(e1->EsArticuloPrincipal, 1);
  EXPECT_TRUE(EsElementoRotulo(e1));
  EXPECT_EQ(e2->CaraElto, -1);
  EXPECT_EQ(e2->CodElto, 31);
  EXPECT_EQ(e2->EsArticuloPrincipal, 0);
  // A null code gives no list at all, whereas an unknown code gives an empty one that the caller
  // has to free.
  EXPECT_EQ(m().CargaElementosReferencia(nullptr), nullptr);
  Lista *vacia = m().CargaElementosReferencia("NADA");
  EXPECT_EQ(ListaObtenNumElementos(vacia), 0);
  LiberaListaElementos(vacia);
}

TEST_F(Productos, BusquedasSinMayusculasConAcentosYCodigoNuevo) {
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, Catalogo) VALUES ('SEÑAL', 'C1'), ('SEÑAL', 'C1')");
  // Only the first of the two equal names is left without a code, which is what
  // PonCodigoReferencia looks for below.
  Ejecuta("UPDATE PRODUCTOS SET Codigos = 'K1' WHERE CodProd = 2");
  // Letter case is ignored for Ñ too, but Ñ and N remain different letters, so "senal" finds
  // nothing.
  EXPECT_TRUE(m().ExisteReferenciaProducto("señal"));
  EXPECT_FALSE(m().ExisteReferenciaProducto("senal"));
  EXPECT_FALSE(m().ExisteReferenciaProducto(nullptr));
  EXPECT_TRUE(m().ExisteCodigoProducto("k1"));
  EXPECT_FALSE(m().ExisteCodigoProducto(nullptr));
  // Setting the code also clears the catalogue of that row, which loads as one blank, and reloads
  // the list without a call from here.
  EXPECT_TRUE(m().PonCodigoReferencia("Señal", "K2"));
  ASSERT_EQ(NumRefs(), 2); // reloaded
  EXPECT_EQ(Ref(1)->Codigos, "K2");
  EXPECT_EQ(Ref(1)->Catalogo, " ");
  EXPECT_EQ(Ref(2)->Codigos, "K1"); // a row that had a code keeps it
  EXPECT_EQ(Ref(2)->Catalogo, "C1");
  EXPECT_FALSE(m().PonCodigoReferencia(nullptr, "K3"));
}

TEST_F(Productos, FichasDeRotuloEnMayusculas) {
  Ejecuta("INSERT INTO CAT_FICHA_ROTULOS (CodRotulo, Pictograma, Ambito, Altura, Anchura, Color) VALUES "
          "(31, 'salida.wmf', 'evacuación', NULL, NULL, NULL), (32, NULL, NULL, 148, 210, 'verde')");
  ASSERT_EQ(m().CargaReferencias(), 0);
  const FichaRotulo *f = BuscaFichaRotulo(31);
  ASSERT_NE(f, nullptr);
  // Pictogram and scope are upper-cased on loading, accented letters included. A missing size
  // becomes -1, while a missing colour stays without a value.
  EXPECT_EQ(f->Pictograma, "SALIDA.WMF");
  EXPECT_EQ(f->Ambito, "EVACUACIÓN");
  EXPECT_EQ(f->Altura, -1.0);
  EXPECT_EQ(f->Anchura, -1.0);
  EXPECT_FALSE(f->Color.has_value());
  EXPECT_EQ(BuscaFichaRotulo(32)->Anchura, 210.0);
  EXPECT_EQ(BuscaFichaRotulo(0), nullptr);
  EXPECT_EQ(BuscaFichaRotulo(-1), nullptr);
  // A database file that is gone leaves the sheets as they were.
  ASSERT_TRUE(m().PonBaseDatos((CarpetaPrueba() / "falta.mdb").c_str()));
  // The answer is 0 here too, so it does not tell a missing database file from a completed load.
  EXPECT_EQ(m().CargaReferencias(), 0);
  EXPECT_NE(BuscaFichaRotulo(31), nullptr);
}

TEST_F(Productos, RecargaFallidaConservaLasReferenciasAnteriores) {
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, Price) VALUES ('A', 'KA', 1), ('B', NULL, 2)");
  // The element of KC has no product yet. It is there so that reference C, added later, loads with
  // elements that the check can look for.
  Ejecuta("INSERT INTO CAT_ELEMENTOS (CodConjunto, CodArticulo, CaraElto) VALUES ('KA', 'L1', 1), ('KC', 'L2', "
          "2)");
  Ejecuta("INSERT INTO CAT_FICHA_ROTULOS (CodRotulo, Pictograma) VALUES (31, 'salida.wmf')");
  ASSERT_EQ(m().CargaReferencias(), 0);
  // The catalogue then changes; a reload that fails at any database call leaves the references
  // (and the sign sheets) whole: those loaded before, or the new ones once their read is done.
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, Price) VALUES ('C', 'KC', 3)");
  Ejecuta("INSERT INTO CAT_FICHA_ROTULOS (CodRotulo, Pictograma) VALUES (32, 'otra.wmf')");
  // Turns the exception into -1, so that the helper sees a thrown failure as an ordinary failed
  // answer.
  const auto recarga = [&] {
    try {
      return m().CargaReferencias();
    } catch (const ErrorBaseDatos &) {
      return -1;
    }
  };
  int fallosConReferenciasAnteriores = 0;
  // Runs after a failed reload and accepts two states. With 2 references the old list is still in
  // place, and then sign sheet 32 must not have appeared. With 3 the new list is complete,
  // elements included, and sheet 32 may or may not be loaded, since the fault can strike between
  // the two reads.
  const auto enteras = [&] {
    const int n = NumRefs();
    ASSERT_TRUE(n == 2 || n == 3) << n;
    EXPECT_EQ(Ref(1)->Referencia, "A");
    ASSERT_NE(Ref(1)->Elementos, nullptr);
    EXPECT_EQ(ListaObtenNumElementos(Ref(1)->Elementos), 1);
    EXPECT_EQ(Ref(2)->Referencia, "B");
    if (n == 3) {
      EXPECT_EQ(Ref(3)->Referencia, "C");
      ASSERT_NE(Ref(3)->Elementos, nullptr);
    } else {
      ++fallosConReferenciasAnteriores;
      EXPECT_EQ(BuscaFichaRotulo(32), nullptr);
    }
    EXPECT_NE(BuscaFichaRotulo(31), nullptr);
  };
  int limpia = 0;
  // The reload is repeated with the fault at a later database call each time, up to 200, and has
  // to answer 0 when no fault strikes. A value of limpia below 200 shows that the loop got past
  // the last call instead of running out of tries.
  ASSERT_NO_FATAL_FAILURE(FallaEnCadaLlamadaPrueba(recarga, 200, 0, enteras, &limpia));
  EXPECT_LT(limpia, 200);
  EXPECT_GE(fallosConReferenciasAnteriores, 3); // the faults met the read of PRODUCTOS itself
  EXPECT_EQ(NumRefs(), 3);
  EXPECT_NE(BuscaFichaRotulo(32), nullptr);
}

TEST_F(Productos, BorrarYPurgarProductos) {
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, Utilizados) VALUES ('A', 'KA', 0), ('B', NULL, 0), "
          "('C', 'KC', 2), ('D', NULL, 1)");
  Ejecuta("INSERT INTO CAT_ELEMENTOS (CodConjunto, CodArticulo) VALUES ('KA', 'x'), ('KC', 'y')");
  ConexionBaseDatos &c = m().ConexionMDB;
  auto cuenta = [&](const char *tabla) {
    ConsultaBaseDatos q(c);
    q.PonSQL(std::string("SELECT count(*) AS n FROM ") + tabla);
    q.Abre();
    return q.Campo("n").ComoEntero();
  };
  // A and B have no units in use and go, and the element row of KA goes with A. C and D stay
  // because their counters are 2 and 1.
  EXPECT_EQ(m().PurgaProductosNoUsados(), 0);
  EXPECT_EQ(cuenta("PRODUCTOS"), 2);
  EXPECT_EQ(cuenta("CAT_ELEMENTOS"), 1);
  // With neither code nor name there is nothing to match, and the call is refused instead of
  // deleting rows.
  EXPECT_FALSE(BorraProductoCatalogo(nullptr, nullptr));
  EXPECT_TRUE(BorraProductoCatalogo(nullptr, "d")); // by name: no elements touched
  EXPECT_EQ(cuenta("PRODUCTOS"), 1);
  EXPECT_EQ(cuenta("CAT_ELEMENTOS"), 1);
  EXPECT_TRUE(BorraProductoCatalogo("kc", "otro nombre")); // by code only
  EXPECT_EQ(cuenta("PRODUCTOS"), 0);
  EXPECT_EQ(cuenta("CAT_ELEMENTOS"), 0);
  EXPECT_FALSE(c.EstaEnTransaccion());
}

TEST_F(Productos, ConsultasDelPresupuesto) {
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, TipoDpOrbel) VALUES ('L', 0), ('B', 4), ('O', 1), ('N', NULL)");
  Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, Ref) VALUES ('1', 'P1', 'L'), ('2', 'p1', "
          "'l'), ('3', 'P2', 'L')");
  ConsultaBaseDatos p(m().ConexionMDB), u(m().ConexionMDB), t(m().ConexionMDB);
  // Counting moves the query to its end, so fields of the current row have to be read before it or
  // after a new open.
  auto filas = [](ConsultaBaseDatos &q) {
    int n = 0;
    for (; !q.EsFin(); q.Siguiente()) ++n;
    return n;
  };
  EXPECT_EQ(m().ListaProductosPresupuesto(p, u, "", false, true, true, true, t), 0);
  EXPECT_EQ(filas(p), 3); // luminaires win over marker lights: 0, 4 and no type
  // The fourth argument is false in this call, and the query of used units is not opened.
  EXPECT_FALSE(u.EstaAbierta());
  m().ListaProductosPresupuesto(p, u, "P1", true, false, false, true, t);
  EXPECT_EQ(filas(p), 1);
  ASSERT_FALSE(u.EsFin());
  // Rows '1' and '2' count together although plan and reference differ in letter case; row '3'
  // belongs to P2.
  EXPECT_EQ(u.Campo("USADOS").ComoEntero(), 2);
  EXPECT_EQ(filas(t), 0);
}

namespace {
// A null name or code leaves the optional field without a value, which the module treats as
// "search by the other one".
ProductoColocado *Producto(Lista *lista, const char *nombre, const char *codigo, uint16_t tipo = 0) {
  ProductoColocado *p = CreaProductoColocado(lista);
  if (nombre) p->referencia = nombre;
  if (codigo) p->codigoReferencia = codigo;
  p->tipo = tipo;
  ListaAnnade(lista, p);
  return p;
}
} // namespace

TEST_F(Productos, InsertaProductoLuminariaYRecargaLasReferencias) {
  struct Caso {
    uint16_t posibles;
    int16_t rotulos;
    int numRotulosEsperado;
  };
  // The number of signs is stored only when some face can carry one: with a face mask of 0 the 1
  // is saved as 0, with a mask of 6 the 2 is kept.
  for (const Caso &c : {Caso{0, 1, 0}, Caso{6, 2, 2}}) {
    Ejecuta("DELETE FROM PRODUCTOS");
    ProductoColocado p;
    p.referencia = "LUM-1";
    p.codigoReferencia = "K1";
    p.tipo = 3;
    p.numRotulos = c.rotulos;
    p.carasPosibles = c.posibles;
    p.carasObligadasEmergencia = 2;
    p.carasObligadasSegunda = 4;
    ASSERT_TRUE(m().InsertaProductoLuminaria(&p));
    ASSERT_EQ(NumRefs(), 1); // found at once, without a reload by the caller
    const ReferenciaCatalogo *r = Ref(1);
    EXPECT_EQ(r->Referencia, "LUM-1");
    EXPECT_EQ(r->Codigos.value_or(""), "K1");
    EXPECT_EQ(r->TipoDpOrbel, 3);
    EXPECT_EQ(r->NumRotulos, c.numRotulosEsperado);
    EXPECT_EQ(r->PosiblePosicionRotulo, c.posibles);
    EXPECT_EQ(r->ObligadaPosicionRotuloEmerg, 2);
    EXPECT_EQ(r->ObligadaPosicionRotuloPRed, 4);
    EXPECT_EQ(r->Utilizados, 0);
    EXPECT_EQ(r->NoUbicados, 0);
  }
  EXPECT_FALSE(m().InsertaProductoLuminaria(nullptr));
}

TEST_F(Productos, InsertaProductoLuminariaFallidaNoDejaNadaYRecarga) {
  ProductoColocado p;
  p.referencia = std::string(300, 'x'); // longer than the column allows
  Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES ('OTRA')");
  // The 300 characters make the insert answer false. OTRA was written with plain SQL and this test
  // loads nothing itself, so the one reference found comes from the reload inside the call.
  EXPECT_FALSE(m().InsertaProductoLuminaria(&p));
  EXPECT_FALSE(m().ConexionMDB.EstaEnTransaccion());
  EXPECT_EQ(NumRefs(), 1); // reloaded all the same
  // A failure at any database call leaves no row and no open transaction.
  p.referencia = "NUEVA";
  // Inserting answers true when done, false on a failure.
  const auto inserta = [&] { return m().InsertaProductoLuminaria(&p) ? 0 : -1; };
  FallaEnCadaLlamadaPrueba(inserta, 50, 0,
                           [&] { Ejecuta("DELETE FROM PRODUCTOS WHERE Referencia = 'NUEVA'"); });
}

TEST_F(Productos, GuardaProductosProyecto) {
  Proyecto proyecto;
  EXPECT_EQ(m().GuardaProductosProyecto(nullptr), -1);
  // A project without a product list has nothing to save and is no failure; only the null project
  // gives -1.
  EXPECT_EQ(m().GuardaProductosProyecto(&proyecto), 0); // no list
  proyecto.productos = CreaListaProductosColocados();
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, Catalogo) VALUES ('EXISTE', NULL, NULL), ('SINCOD', "
          "NULL, 'EUR_000'), "
          "('CONCOD', 'KC', NULL)");
  Producto(proyecto.productos, "existe", nullptr); // its row exists: left alone
  Producto(proyecto.productos, "CONCOD", "kc");    // the code exists
  EXPECT_EQ(m().GuardaProductosProyecto(&proyecto), 0);
  Producto(proyecto.productos, "SinCod", "KS");      // the code-less row of its name takes the code
  Producto(proyecto.productos, "NUEVO", nullptr, 4); // inserted
  Producto(proyecto.productos, "NUEVO2", "KN");      // inserted with its code
  // 1 means that at least one row was written. The first two products are still in the list and
  // are passed over again.
  EXPECT_EQ(m().GuardaProductosProyecto(&proyecto), 1);
  ConsultaBaseDatos q(m().ConexionMDB);
  q.PonSQL("SELECT Referencia, Codigos, Catalogo, TipoDpOrbel FROM PRODUCTOS ORDER BY CodProd");
  std::vector<std::string> filas;
  for (q.Abre(); !q.EsFin(); q.Siguiente())
    filas.push_back(q.Campo("Referencia").ComoTexto() + "|" + q.Campo("Codigos").ComoTexto() + "|" +
                    q.Campo("Catalogo").ComoTexto() + "|" + q.Campo("TipoDpOrbel").ComoTexto());
  // SINCOD keeps its stored spelling, takes the code KS and loses its catalogue EUR_000. The type
  // of the older rows is NULL and reads as empty text, which sets it apart from the 0 written for
  // NUEVO2.
  EXPECT_EQ(filas, (std::vector<std::string>{"EXISTE|||", "SINCOD|KS||", "CONCOD|KC||", "NUEVO|||4",
                                             "NUEVO2|KN||0"}));
  EXPECT_EQ(m().GuardaProductosProyecto(&proyecto), 0); // everything there now
  ListaDestruye(proyecto.productos);
  proyecto.productos = nullptr;
}

TEST_F(Productos, ActualizaProductosProyecto) {
  Proyecto proyecto;
  // Here a missing list is a failure, unlike in GuardaProductosProyecto, which answers 0 for it.
  EXPECT_EQ(m().ActualizaProductosProyecto(&proyecto), -1);
  proyecto.productos = CreaListaProductosColocados();
  Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpOrbel) VALUES ('Nombre Nuevo', 'K1', 4), "
          "('SEÑAL', 'K2', 1), "
          "('LIBRE', NULL, 0)");
  // The code decides when there is one: k1 finds its row although the name "viejo" does not match,
  // and the product takes name and type from that row. Without a code the name finds the row and
  // the product takes its code. A product with no row stays as it is.
  ProductoColocado *porCodigo = Producto(proyecto.productos, "viejo", "k1", 0);
  ProductoColocado *igual = Producto(proyecto.productos, "señal", "K2", 1); // differs only in case
  ProductoColocado *porNombre = Producto(proyecto.productos, "Señal", nullptr, 1);
  ProductoColocado *sinFila = Producto(proyecto.productos, "NADA", nullptr, 3);
  EXPECT_EQ(m().ActualizaProductosProyecto(&proyecto), 1);
  EXPECT_EQ(porCodigo->referencia.value_or(""), "Nombre Nuevo");
  EXPECT_EQ(porCodigo->tipo, 4);
  // A difference in letter case alone is not a change, so the spelling of the project is kept.
  EXPECT_EQ(igual->referencia.value_or(""), "señal");
  EXPECT_EQ(porNombre->codigoReferencia.value_or(""), "K2");
  EXPECT_EQ(porNombre->tipo, 1);
  EXPECT_EQ(sinFila->tipo, 3);
  EXPECT_FALSE(sinFila->codigoReferencia.has_value());
  // Nothing differs after the first pass, so a repeated call answers 0.
  EXPECT_EQ(m().ActualizaProductosProyecto(&proyecto), 0);
  ListaDestruye(proyecto.productos);
  proyecto.productos = nullptr;
}
