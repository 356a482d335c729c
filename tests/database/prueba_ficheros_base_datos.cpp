/*
 * Checks how a project's database file is found, brought up to date, copied and queried, using
 * real database files in the test folder. The first fixture works on a project folder and replaces
 * the synchronisation services, so that only the handling of files is exercised. The second builds
 * a database with the full schema and leaves the global data module connected to it, for tests
 * that save plans, deduce a catalogue or delete products. Both create the module again in SetUp,
 * and it must exist before any of the functions under test is called.
 */
#include "database/ficheros_base_datos.h"

#include "core/gestor_productos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "database/sincroniza_proyecto.h"

#include "comun/entorno_pruebas.h"
#include "database/exportacion_prueba.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/consulta_base_datos.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace fs = std::filesystem;

namespace {
// A working folder with an older project's files; the file and plan steps are stand-ins.
class FicherosBase : public ::testing::Test {
protected:
  void SetUp() override {
    carpeta = CarpetaPrueba() / "PROYTMP";
    fs::create_directories(carpeta);
    CreaModuloDatos();
    ServiciosSincronizacion s;
    s.cargaProyecto = [](const std::string &) { return 0; };
    s.guardaProductosProyecto = s.aseguraProductosTramos = s.actualizaProductosProyecto =
        s.refrescaReferenciasTramos = [] { return 0; };
    s.recalculaUtilizados = [] { return 1; }; // a recount that succeeds reports a change
    s.listaPlanos = [](const std::string &) { return std::vector<PlanoSincronizado>{}; };
    s.sincronizaPlano = [](const std::string &, const PlanoSincronizado &) { return 0; };
    s.eliminaPlanosHuerfanos = [](const std::vector<PlanoSincronizado> &) { return 0; };
    PonServiciosSincronizacion(s);
  }
  fs::path carpeta;
};
} // namespace

// Only the old file name is present at first, so ExisteBaseDatos says no. The preparation must
// leave the database as proyecto.mdb, bring the row of LUMPRES.DBF into PRODUCTOS and remove both
// old files, returning 1.
TEST_F(FicherosBase, NombreAntiguoYTablaHeredada) {
  ConexionBaseDatos::CreaBaseDatosVacia(carpeta / "proyectoOrbel.mdb");
  EscribeFicheroPrueba(
      carpeta / "LUMPRES.DBF",
      TablaExportacion({{"UTILIZADAS", 'N', 4, 0}, {"REFERENCIA", 'C', 10, 0}}, {{"1", "A"}}));
  EXPECT_FALSE(ExisteBaseDatos(carpeta.c_str()));
  EXPECT_EQ(PreparaBaseDatosProyecto(carpeta.c_str()), 1);
  EXPECT_TRUE(ExisteBaseDatos(carpeta.c_str()));
  EXPECT_FALSE(fs::exists(carpeta / "proyectoOrbel.mdb"));
  EXPECT_FALSE(fs::exists(carpeta / "LUMPRES.DBF"));
  // A connection of its own reads what is really in the file, whatever the module holds.
  ConexionBaseDatos c;
  c.PonFichero(carpeta / "proyecto.mdb");
  ConsultaBaseDatos q(c);
  q.PonSQL("SELECT Referencia FROM PRODUCTOS");
  q.Abre();
  ASSERT_FALSE(q.EsFin());
  EXPECT_EQ(q.Campo("Referencia").ComoTexto(), "A");
}

TEST_F(FicherosBase, SinBaseNiPlantillaFalla) {
  // The test program's folder has no installed template.
  if (fs::exists(ObtenCarpetaDatosPrograma() / "proyecto.mdb")) GTEST_SKIP() << "a template is installed";
  // The two functions report failure differently: CopiaBaseDatos gives 1, while
  // PreparaBaseDatosProyecto gives -1 and keeps 1 for success.
  EXPECT_EQ(CopiaBaseDatos(nullptr, carpeta.c_str()), 1);
  EXPECT_EQ(PreparaBaseDatosProyecto(carpeta.c_str()), -1);
}

// A project database that does not open: the preparation fails without a box of its own (the
// project manager says, in the program's words, that the project could not be opened); outside
// it the module still reports a connection that fails.
TEST_F(FicherosBase, UnaBaseDannadaFallaSinCajaPropia) {
  // Two kinds of damage: a file with nothing of a database in it, and one that begins with the
  // text of an SQLite header but continues with bytes that make no sense.
  for (const std::string &bytes :
       {std::string(4096, 'x'), std::string("SQLite format 3") + std::string(200, '\xff')}) {
    EscribeFicheroPrueba(carpeta / "proyecto.mdb", bytes);
    LimpiaCajasMostradas();
    EXPECT_EQ(PreparaBaseDatosProyecto(carpeta.c_str()), -1);
    // The text of the box is only evaluated when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(ObtenCajasMostradas().empty()) << ObtenCajasMostradas().front().texto;
  }
  // Setting the path succeeds even with a damaged file, because nothing is opened until
  // ConectaMDB. The list of boxes was empty after the loop, so the single box found below comes
  // from that call.
  ASSERT_TRUE(ModuloDatosOLEDB->PonBaseDatos((carpeta / "proyecto.mdb").c_str()));
  EXPECT_FALSE(ModuloDatosOLEDB->ConectaMDB());
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Error while connecting");
}

// The first call creates the user's folder and file. The second finds the file there and must
// leave it alone, yet still returns 0. The different texts show which of the two files survived.
TEST_F(FicherosBase, BaseDeIntercambioPorDefectoNuncaSeSobrescribe) {
  const fs::path datos = CarpetaPrueba() / "DATOS", usuario = CarpetaPrueba() / "usuario";
  EscribeFicheroPrueba(datos / "XXX_DEFAULT" / "proyecto.mdb", "plantilla");
  EXPECT_EQ(CopiaBaseIntercambioPorDefecto(datos.c_str(), usuario.c_str()), 0);
  EXPECT_EQ(LeeFicheroPrueba(usuario / "XXX_DEFAULT" / "proyecto.mdb"), "plantilla");
  EscribeFicheroPrueba(usuario / "XXX_DEFAULT" / "proyecto.mdb", "del usuario");
  EXPECT_EQ(CopiaBaseIntercambioPorDefecto(datos.c_str(), usuario.c_str()), 0);
  EXPECT_EQ(LeeFicheroPrueba(usuario / "XXX_DEFAULT" / "proyecto.mdb"), "del usuario");
}

namespace {
// A project database with the schema, the module set to it and its connection open.
class BaseConEsquema : public ::testing::Test {
protected:
  // The tables do not exist until ActualizaEsquema has run on the connected file, and it returns 1
  // when it has done its work. The last call leaves the connection open, which the tests below
  // count on.
  void SetUp() override {
    bd = CarpetaPrueba() / "proyecto.mdb";
    ConexionBaseDatos::CreaBaseDatosVacia(bd);
    CreaModuloDatos();
    ASSERT_EQ(ConectaBaseDatos(bd.c_str()), 0);
    ASSERT_EQ(ModuloDatosOLEDB->ActualizaEsquema(), 1);
    ASSERT_EQ(ConectaBaseDatosActual(), 0);
  }
  // The query must name its result n, because the value is read by that name.
  int Cuenta(const std::string &sql) {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL(sql);
    q.Abre();
    return q.Campo("n").ComoEntero();
  }
  fs::path bd;
};
} // namespace

TEST_F(BaseConEsquema, PlanoNuevoSeInsertaYElCargadoSeActualiza) {
  Plano *plano = CreaPlano();
  plano->nombre = "Planta baja";
  std::snprintf(plano->identificador, sizeof plano->identificador, "%s", "plano-1");
  EXPECT_EQ(GuardaPlanoBaseDatos(plano, "obs"), 0);
  // This flag decides between the two ways of saving: at 0 the plan is inserted, at 1 its existing
  // row is updated. Without it the second save would not be the update under test, which must
  // leave one row with the new name.
  plano->cargado = 1;
  plano->nombre = "Planta primera";
  EXPECT_EQ(GuardaPlanoBaseDatos(plano, nullptr), 0);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) AS n FROM PLANOS"), 1);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) AS n FROM PLANOS WHERE NombrePlano = 'Planta primera'"), 1);
  EXPECT_EQ(GuardaPlanoBaseDatos(nullptr, nullptr), -1);
  LiberaPlano(plano);
}

// Asking another file for its catalogue leaves the module on its own file, in its own state.
TEST_F(BaseConEsquema, DeducirElCatalogoDeOtraBaseNoCambiaLaActual) {
  // Both files are called proyecto.mdb and differ only in their folder, so the check on the path
  // compares the whole of it.
  const fs::path otra = CarpetaPrueba() / "otra" / "proyecto.mdb";
  fs::create_directories(otra.parent_path());
  {
    // The block closes this connection before the module is asked about the file. The table has
    // just the three columns needed, and its only price is in Price, which gives EUR_000.
    ConexionBaseDatos::CreaBaseDatosVacia(otra);
    ConexionBaseDatos c;
    c.PonFichero(otra);
    c.Ejecuta("CREATE TABLE PRODUCTOS (Referencia TEXT, Precio REAL, Price REAL)");
    c.Ejecuta("INSERT INTO PRODUCTOS VALUES ('A', NULL, 12)");
  }
  // The open state goes first because the loop closes the connection for the second turn. The
  // deduction must leave the module as it found it in both states.
  for (bool abierta : {true, false}) {
    if (!abierta) DesconectaBaseDatos();
    EXPECT_EQ(DeduceCatalogoBaseDatos(otra.c_str()), std::optional<std::string>("EUR_000"));
    EXPECT_STREQ(ModuloDatosOLEDB->ObtenRutaBaseDatos(), bd.c_str());
    EXPECT_EQ(ModuloDatosOLEDB->ConexionMDB.EstaAbierta(), abierta);
  }
  const fs::path basura = EscribeFicheroPrueba(CarpetaPrueba() / "basura.mdb", "no es una base");
  // A file that is not a database gives no name, and the module still keeps its own path.
  EXPECT_EQ(DeduceCatalogoBaseDatos(basura.c_str()), std::nullopt);
  EXPECT_STREQ(ModuloDatosOLEDB->ObtenRutaBaseDatos(), bd.c_str());
}

// A priced catalogue drops its unpriced rows unless a placed product uses them; what stays
// unpriced marks references of other catalogues.
TEST_F(BaseConEsquema, ProductosSinPrecioNoColocadosSeBorran) {
  InfoCatalogo info;
  info.nombre = "EUR_000";
  IniciaEnlaceCatalogo(&info, "", "", "", 0.0);
  auto &c = ModuloDatosOLEDB->ConexionMDB;
  c.Ejecuta("INSERT INTO PRODUCTOS (Referencia, Price) VALUES ('CON PRECIO', 10)");
  c.Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES ('SIN PRECIO')");
  c.Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES ('COLOCADO')");
  // The product's code is taken from its row by a SELECT, since the insert above did not choose
  // it. This row is what makes COLOCADO count as placed.
  c.Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CodProd) "
            "SELECT 'x', 'p', CodProd FROM PRODUCTOS WHERE Referencia = 'COLOCADO'");
  // The references are loaded with all three products, so the last check also shows that the list
  // in memory follows the deletion. CON PRECIO stays for its price and COLOCADO for its use, and
  // the latter, still without a price, is what HayReferenciasOtrosCatalogos reports.
  ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
  EXPECT_EQ(BorraProductosSinPrecio(), 0);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) AS n FROM PRODUCTOS WHERE Referencia = 'SIN PRECIO'"), 0);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) AS n FROM PRODUCTOS"), 2);
  EXPECT_TRUE(HayReferenciasOtrosCatalogos());
  EXPECT_EQ(ListaObtenNumElementos(ObtenListaReferencias()), 2);
}
