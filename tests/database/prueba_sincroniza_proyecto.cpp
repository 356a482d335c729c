/*
 * Runs the project synchronisation on a database file while lambdas stand in for the steps around
 * it, then checks the returned code, the order in which plans are visited, the message boxes and
 * the bytes of the file. The lambdas read the fixture's members when they are called, so a test
 * sets the plans and their outcomes after SetUp and before the run. One test instead has the
 * project's own step set installed, and the last one checks the plan-free copy of a database.
 */
#include "database/sincroniza_proyecto.h"

#include "database/exportacion_dbf.h"
#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "database/exportacion_prueba.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/consulta_base_datos.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// A working folder with its database; the steps of the other units are stand-ins that record
// their calls and return what the test asks.
class Sincronizacion : public CarpetaTrabajoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CarpetaTrabajoPrueba::SetUp());
    // Later tests build on this row: the import must not duplicate 'A', and the plan-free copy
    // must bring its count of 1 down to 0.
    m().ConexionMDB.Ejecuta("INSERT INTO PRODUCTOS (Referencia, Utilizados) VALUES ('A', 1)");
    m().DesconectaMDB();
    ServiciosSincronizacion s;
    s.cargaProyecto = [this](const std::string &c) {
      EXPECT_EQ(c, carpeta.string());
      ++cargas;
      return 0;
    };
    s.liberaProyecto = [this] { ++liberaciones; };
    s.guardaProductosProyecto = [] { return 0; };
    s.aseguraProductosTramos = [] { return 0; };
    s.listaPlanos = [this](const std::string &) { return planos; };
    // The name is recorded before the outcome is chosen, so plans that fail show up in vistos too.
    // A plan with no entry in estados gives 0.
    s.sincronizaPlano = [this](const std::string &, const PlanoSincronizado &p) {
      vistos.push_back(p.nombre);
      return estados.count(p.nombre) ? estados[p.nombre] : 0;
    };
    s.eliminaPlanosHuerfanos = [](const std::vector<PlanoSincronizado> &) { return 0; };
    s.actualizaProductosProyecto = [] { return 0; };
    s.refrescaReferenciasTramos = [] { return 0; };
    s.recalculaUtilizados = [] { return 1; };
    PonServiciosSincronizacion(s);
  }
  TModuloDatosOLEDB &m() { return *ModuloDatosOLEDB; }
  // Gives write access to the installed set, so a test can replace one step and keep the others
  // from SetUp.
  ServiciosSincronizacion &s() {
    return const_cast<ServiciosSincronizacion &>(ObtenServiciosSincronizacion());
  }
  std::vector<std::string> Referencias() {
    std::vector<std::string> r;
    ConsultaBaseDatos q(m().ConexionMDB);
    q.PonSQL("SELECT Referencia FROM PRODUCTOS ORDER BY Referencia");
    for (q.Abre(); !q.EsFin(); q.Siguiente()) r.push_back(q.Campo("Referencia").ComoTexto());
    m().DesconectaMDB();
    return r;
  }
  // An empty list means a project without plans; nullopt means that the list could not be
  // obtained.
  std::optional<std::vector<PlanoSincronizado>> planos = std::vector<PlanoSincronizado>{};
  // Outcome for each plan, keyed by its name and not by its file.
  std::map<std::string, int> estados;
  std::vector<std::string> vistos;
  int cargas = 0, liberaciones = 0;
};
} // namespace

TEST_F(Sincronizacion, BaseQueCoincideTerminaEnUnoSinCopiaDeSeguridad) {
  planos = std::vector<PlanoSincronizado>{{"p1.pln", "Planta 1"}, {"p2.pln", "Planta 2"}};
  EXPECT_EQ(m().SincronizaProyecto(), 1);
  EXPECT_EQ(vistos, (std::vector<std::string>{"Planta 1", "Planta 2"}));
  EXPECT_FALSE(fs::exists(carpeta / "proyecto_AUX.mdb"));
  EXPECT_FALSE(m().ConexionMDB.EstaAbierta());
  EXPECT_EQ(cargas, 1);
  EXPECT_EQ(liberaciones, 1);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

TEST_F(Sincronizacion, PlanoIlegibleSeAvisaYSeSigue) {
  planos = std::vector<PlanoSincronizado>{{"p1.pln", "Roto"}, {"p2.pln", "Bueno"}};
  estados["Roto"] = kPlanoIlegible;
  // With the recount at 0 instead of the default 1, the expected result of 1 cannot come from the
  // recount.
  s().recalculaUtilizados = [] { return 0; };
  EXPECT_EQ(m().SincronizaProyecto(), 1);
  EXPECT_EQ(vistos, (std::vector<std::string>{"Roto", "Bueno"}));
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Error leyendo el plano:\n Roto");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Gestor de Proyectos");
}

// A failure stays a failure (an unreadable plan after it, or later changes, do not turn it into
// success), and the database is put back byte for byte, whichever step failed.
TEST_F(Sincronizacion, UnFalloDevuelveLaBaseIntactaDesdeLaCopia) {
  struct Caso {
    const char *paso;
  } casos[] = {{"productos"}, {"tramos"}, {"lista"}, {"plano"}, {"recuento"}};
  for (const Caso &c : casos) {
    // A fresh folder and database for each case.
    TearDown();
    fs::remove_all(carpeta);
    // Without this, the -1 left for "Malo" by the "plano" case would also make the "recuento" case
    // fail at the plan. The load and release counters are not reset, so they are compared with
    // each other below and not with 1.
    estados.clear();
    SetUp();
    const std::string original = LeeFicheroPrueba(bd);
    planos = std::vector<PlanoSincronizado>{{"p1.pln", "Malo"}, {"p2.pln", "Roto"}};
    // Every step changes the database before the failing one reports.
    auto cambia = [this] { m().ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = 99"); };
    // As a std::string, the comparisons in the lambdas look at the text; with the const char *
    // they would compare addresses.
    const std::string paso = c.paso;
    s().guardaProductosProyecto = [=] {
      cambia();
      return paso == "productos" ? -1 : 1;
    };
    s().aseguraProductosTramos = [=] { return paso == "tramos" ? -1 : 1; };
    if (paso == "lista") s().listaPlanos = [](const std::string &) { return std::nullopt; };
    if (paso == "plano") estados["Malo"] = -1;
    // In the "plano" case "Malo" gives -1 and this plan comes after it, so the result must still
    // be -1.
    estados["Roto"] = kPlanoIlegible;
    if (paso == "recuento") s().recalculaUtilizados = [] { return -1; };
    EXPECT_EQ(m().SincronizaProyecto(), -1) << c.paso;
    EXPECT_EQ(LeeFicheroPrueba(bd), original) << c.paso;
    EXPECT_FALSE(fs::exists(carpeta / "proyecto_AUX.mdb")) << c.paso;
    EXPECT_FALSE(m().ConexionMDB.EstaAbierta()) << c.paso;
    EXPECT_EQ(liberaciones, cargas) << c.paso;
  }
}

TEST_F(Sincronizacion, SinLosPasosDeLosFicherosNoHaySincronizacion) {
  const std::string antes = LeeFicheroPrueba(bd);
  PonServiciosSincronizacion(ServiciosSincronizacionProyecto());
  EXPECT_EQ(m().SincronizaProyecto(), -1);
  // Now the load succeeds, so the second -1 has to come from something other than its return
  // value.
  s().cargaProyecto = [](const std::string &) { return 0; };
  EXPECT_EQ(m().SincronizaProyecto(), -1);
  EXPECT_EQ(LeeFicheroPrueba(bd), antes);
  EXPECT_FALSE(fs::exists(carpeta / "proyecto_AUX.mdb"));
}

// 'A' is already in PRODUCTOS and stays a single row. The other two rows differ only in the case
// of the reference and in the catalogue; the one that remains is "nueva", whose catalogue X
// matches the name given by obtenNombreCatalogo.
TEST_F(Sincronizacion, ImportaLaTablaHeredadaSinDuplicados) {
  const std::vector<CampoExportacion> campos = {
      {"UTILIZADAS", 'N', 4, 0}, {"REFERENCIA", 'C', 12, 0}, {"CODIGOS", 'C', 8, 0}, {"CATALOGO", 'C', 8, 0}};
  EscribeFicheroPrueba(
      carpeta / "lumpres.dbf",
      TablaExportacion(campos, {{"1", "A"}, {"2", "NUEVA", "", "Y"}, {"2", "nueva", "", "X"}}));
  s().obtenNombreCatalogo = [] { return std::optional<std::string>("X"); };
  EXPECT_EQ(m().SincronizaProyecto(), 1);
  EXPECT_EQ(Referencias(), (std::vector<std::string>{"A", "nueva"}));
  EXPECT_TRUE(fs::exists(carpeta / "lumpres.dbf")); // deleting it is the caller's
}

TEST_F(Sincronizacion, BaseSinPlanos) {
  const fs::path intercambio = ObtenCarpetaTemporalPrivada() / "proyecto.mdb";
  // copy_file without options throws if the target exists, so the temporary folder must not hold a
  // proyecto.mdb yet.
  fs::copy_file(bd, intercambio);
  ASSERT_TRUE(m().PonBaseDatos(intercambio.c_str()));
  m().ConexionMDB.Ejecuta("INSERT INTO PLANOS (IdPlano) VALUES ('p')");
  m().ConexionMDB.Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, Ref) VALUES ('c', 'A')");
  m().ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET NoUbicados = 3");
  m().ConexionMDB.Ejecuta("CREATE TABLE AUXILIAR (x INTEGER)");
  const fs::path preseleccion = CarpetaPrueba() / "EUR_000";
  fs::create_directories(preseleccion);
  ASSERT_TRUE(m().CreaBaseSinPlanos(preseleccion.c_str()));
  // Making the copy must leave the module on the database it had before.
  EXPECT_STREQ(m().ObtenRutaBaseDatos(), intercambio.c_str());
  ConexionBaseDatos c;
  c.PonFichero(preseleccion / "proyecto.mdb");
  EXPECT_FALSE(c.ExisteTabla("AUXILIAR"));
  // Both tables must still exist in the copy, with no rows.
  for (const char *t : {"PLANOS", "PRODUCTOSUTILIZADOS"}) {
    ConsultaBaseDatos q(c);
    q.PonSQL(std::string("SELECT COUNT(*) AS N FROM ") + t);
    q.Abre();
    EXPECT_EQ(q.Campo("N").ComoEntero(), 0) << t;
  }
  ConsultaBaseDatos q(c);
  q.PonSQL("SELECT Referencia, Utilizados, NoUbicados FROM PRODUCTOS");
  q.Abre();
  EXPECT_EQ(q.Campo("Referencia").ComoTexto(), "A");
  EXPECT_EQ(q.Campo("Utilizados").ComoEntero(), 0);
  EXPECT_EQ(q.Campo("NoUbicados").ComoEntero(), 0);
  // The exchange database keeps its plans.
  EXPECT_TRUE(m().ConexionMDB.ExisteTabla("AUXILIAR"));
  EXPECT_FALSE(m().CreaBaseSinPlanos((CarpetaPrueba() / "no" / "existe").c_str()));
}
