/*
 * Tests the schema upgrade of a project database on real files in the test folder. Every test
 * starts with an empty database set in the global data module; most then plant old tables through
 * its connection, run the upgrade and read the result back by query or as raw file bytes. The
 * upgrade answers 1 when it changed the database, 0 when there was nothing to do and -1 when it
 * failed. After a failure the file must hold exactly its former bytes, so tests close the
 * connection before they take the bytes to compare.
 */
#include "core/utilidades_ficheros.h"
#include "database/estructura_base_datos.h"
#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/fallo_base_datos.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {
class Esquema : public ::testing::Test {
protected:
  void SetUp() override {
    f_ = CarpetaPrueba() / "proyecto.mdb";
    ConexionBaseDatos::CreaBaseDatosVacia(f_);
    CreaModuloDatos();
    ASSERT_TRUE(ModuloDatosOLEDB->PonBaseDatos(f_.c_str()));
  }
  // Looks the connection up through the global pointer at each call, so it stays right when a test
  // replaces the module.
  ConexionBaseDatos &c() { return ModuloDatosOLEDB->ConexionMDB; }
  int Actualiza() { return ModuloDatosOLEDB->ActualizaEsquema(); }
  std::vector<std::string> Indices() {
    std::vector<std::string> r;
    ConsultaBaseDatos q(c());
    // SQLite keeps a null sql for the indexes it makes itself for PRIMARY KEY and UNIQUE, so this
    // filter leaves just those created by a statement.
    q.PonSQL("SELECT tbl_name || '.' || name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
             "ORDER BY 1");
    for (q.Abre(); !q.EsFin(); q.Siguiente()) r.push_back(q.CampoEn(0).ComoTexto());
    return r;
  }
  // An older PRODUCTOS: the two old column names, no GiroMedidasPhy, an extra column.
  void CreaProductosAntiguo(bool conNombresAntiguos) {
    std::string sql =
        "CREATE TABLE PRODUCTOS (CodProd INTEGER PRIMARY KEY, Referencia TEXT, Precio REAL, Extra TEXT";
    if (conNombresAntiguos) sql += ", conRotulo REAL, flujoRotulo REAL";
    c().Ejecuta(sql + ")");
    // The gap between codes 7 and 12 would reveal a rebuild that renumbers the rows.
    c().Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Precio) VALUES (7, 'A', 1.5), (12, 'B', NULL)");
    // Derives the value from the row's own key (7 gives 14, 12 gives 24), so a value copied to the
    // wrong row or column shows.
    if (conNombresAntiguos) c().Ejecuta("UPDATE PRODUCTOS SET conRotulo = CodProd * 2, flujoRotulo = 0.5");
  }
  fs::path Copia() const { return CarpetaPrueba() / "proyecto_AUX.mdb"; }
  fs::path f_;
};
} // namespace

TEST_F(Esquema, BaseVaciaRecibeLasSieteTablasConSusIndices) {
  EXPECT_EQ(Actualiza(), 1);
  // The upgrade leaves the connection closed, and the listing that follows has to work from that
  // state.
  EXPECT_FALSE(c().EstaAbierta());
  EXPECT_EQ(c().ListaTablas(), (std::vector<std::string>{"CAT_ELEMENTOS", "CAT_FICHA_ROTULOS", "PLANOS",
                                                         "PRODUCTOS", "PRODUCTOSUTILIZADOS",
                                                         "TRAMOSPRODUCTOS1", "TRAMOSPRODUCTOSPOLILINEAS"}));
  EXPECT_EQ(Indices(), (std::vector<std::string>{
                           "PLANOS.PLANOS_IdPlano", "PRODUCTOS.PRODUCTOS_CodProd",
                           "PRODUCTOSUTILIZADOS.PRODUCTOSUTILIZADOS_IdColocado",
                           "TRAMOSPRODUCTOS1.TRAMOSPRODUCTOS1_CodTramoProducto",
                           "TRAMOSPRODUCTOSPOLILINEAS.TRAMOSPRODUCTOSPOLILINEAS_CodTramoProducto"}));
  EXPECT_EQ(c().ListaColumnas("PLANOS"),
            (std::vector<std::string>{"Descripcion", "IdPlano", "NombreFichPlano", "NombrePlano",
                                      "Observaciones"}));
  EXPECT_THROW(c().Ejecuta("INSERT INTO PLANOS (Descripcion) VALUES ('sin id')"), ErrorBaseDatos); // NOT NULL
  EXPECT_FALSE(fs::exists(Copia()));
  c().Cierra();
  // A database that matches is left untouched.
  const std::string antes = LeeFicheroPrueba(f_);
  EXPECT_EQ(Actualiza(), 0);
  EXPECT_EQ(LeeFicheroPrueba(f_), antes);
  EXPECT_FALSE(fs::exists(Copia()));
}

TEST_F(Esquema, CreaTablaNoRepiteNiAceptaNulos) {
  EXPECT_EQ(ModuloDatosOLEDB->CreaTabla(nullptr, CamposAuxiliar), -1);
  EXPECT_EQ(ModuloDatosOLEDB->CreaTabla("AUXILIAR", nullptr), -1);
  EXPECT_EQ(ModuloDatosOLEDB->CreaTabla("AUXILIAR", CamposAuxiliar), 0);
  // Table names are compared without regard to case, so this counts as a repeat of AUXILIAR.
  EXPECT_EQ(ModuloDatosOLEDB->CreaTabla("auxiliar", CamposAuxiliar), -1);
  EXPECT_EQ(c().ListaColumnas("AUXILIAR").size(), 11u);
  EXPECT_EQ(ObtenTamanoCampo("planos", "IDPLANO"), 36u);
  // An unknown field yields size 0 rather than an error.
  EXPECT_EQ(ObtenTamanoCampo("PLANOS", "Nada"), 0u);
}

TEST_F(Esquema, ProductosAntiguoSeReconstruyeConLosNombresNuevos) {
  CreaProductosAntiguo(true);
  // PLANOS has all the required columns plus one more, so one upgrade covers both a table that is
  // rebuilt and one that is kept.
  c().Ejecuta("CREATE TABLE PLANOS (IdPlano TEXT, Descripcion TEXT, NombreFichPlano TEXT, NombrePlano TEXT, "
              "Observaciones TEXT, Viejo TEXT)");
  c().Ejecuta("INSERT INTO PLANOS (IdPlano, Viejo) VALUES ('p1', 'se queda')");
  EXPECT_EQ(Actualiza(), 1);
  const auto columnas = c().ListaColumnas("PRODUCTOS");
  EXPECT_EQ(columnas.size(), 29u);
  for (const char *vieja : {"conRotulo", "flujoRotulo", "Extra"})
    EXPECT_EQ(std::count(columnas.begin(), columnas.end(), vieja), 0) << vieja;
  ConsultaBaseDatos q(c());
  q.PonSQL("SELECT * FROM PRODUCTOS ORDER BY CodProd");
  q.Abre();
  EXPECT_EQ(q.Campo("CodProd").ComoEntero(), 7);
  // 14 is 7 * 2, carried over from conRotulo; the 0.5 below comes from flujoRotulo.
  EXPECT_EQ(q.Campo("NumRotulos").ComoEntero(), 14);
  EXPECT_EQ(q.Campo("FactorFlujoAccRotulo").ComoDouble(), 0.5);
  EXPECT_EQ(q.Campo("Precio").ComoDouble(), 1.5);
  EXPECT_TRUE(q.Campo("GiroMedidasPhy").EsNulo());
  q.Siguiente();
  EXPECT_EQ(q.Campo("CodProd").ComoEntero(), 12);
  EXPECT_EQ(q.Campo("Referencia").ComoTexto(), "B");
  q.Cierra();
  // A complete table with an extra column keeps it.
  EXPECT_EQ(c().ListaColumnas("PLANOS").back(), "Viejo");
  // New rows continue the database's numbering.
  c().Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES ('C')");
  // The lower-case 'c' must find the row stored as 'C', so this also checks that text comparison
  // ignores case.
  q.PonSQL("SELECT CodProd FROM PRODUCTOS WHERE Referencia = 'c'");
  q.Abre();
  EXPECT_GT(q.Campo("CodProd").ComoEntero(), 12);
}

TEST_F(Esquema, SinNombreAntiguoLaColumnaNuevaQuedaNula) {
  CreaProductosAntiguo(false);
  EXPECT_EQ(Actualiza(), 1);
  ConsultaBaseDatos q(c());
  q.PonSQL("SELECT count(*) AS n FROM PRODUCTOS WHERE NumRotulos IS NULL AND FactorFlujoAccRotulo IS NULL");
  q.Abre();
  EXPECT_EQ(q.Campo("n").ComoEntero(), 2);
}

TEST_F(Esquema, UnFalloEnCualquierPasoDejaElFicheroComoEstaba) {
  CreaProductosAntiguo(true);
  // Lacks four of the required columns, so the faults also fall on a second table that needs
  // upgrading.
  c().Ejecuta("CREATE TABLE PLANOS (IdPlano TEXT)");
  c().Ejecuta("INSERT INTO PLANOS VALUES ('p1')");
  c().Cierra();
  const std::string original = LeeFicheroPrueba(f_);
  int n = 1;
  // Round n makes the nth database call fail. Each round can reuse the same file because the
  // failed one before left it intact. The first n beyond the last call triggers no fault, so that
  // upgrade completes and ends the loop: with 40 calls, rounds 1 to 40 fail and round 41 succeeds.
  // The limit of 500 keeps a fault that is always reported from looping forever.
  for (; n < 500; ++n) {
    PonFalloBaseDatos(n);
    const int r = Actualiza();
    if (!FalloBaseDatosProducido()) {
      EXPECT_EQ(r, 1);
      break;
    }
    EXPECT_EQ(r, -1) << "fallo en la llamada " << n;
    EXPECT_EQ(LeeFicheroPrueba(f_), original) << "fallo en la llamada " << n;
    EXPECT_FALSE(fs::exists(Copia()));
  }
  // Disarms the fault, or the queries below could trip it.
  PonFalloBaseDatos(0);
  EXPECT_GT(n, 10); // the loop reached the end of the upgrade
  ConsultaBaseDatos q(c());
  q.PonSQL("PRAGMA integrity_check");
  q.Abre();
  EXPECT_EQ(q.CampoEn(0).ComoTexto(), "ok");
  EXPECT_EQ(c().ListaTablas().size(), 7u);
}

TEST_F(Esquema, SinCopiaDeSeguridadNoSeTocaNada) {
  // A fresh module forgets the path that SetUp gave it.
  DestruyeModuloDatos();
  CreaModuloDatos();
  EXPECT_EQ(Actualiza(), -1); // no database set
  ASSERT_TRUE(ModuloDatosOLEDB->PonBaseDatos((CarpetaPrueba() / "falta.mdb").c_str()));
  // A missing file must make the upgrade fail, not bring a new empty database into being, as
  // SQLite does by default when it opens one.
  EXPECT_EQ(Actualiza(), -1);
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "falta.mdb"));
}

TEST_F(Esquema, UnaCopiaDeSeguridadFallidaNoTocaElFichero) {
  CreaProductosAntiguo(true);
  c().Cierra();
  const std::string original = LeeFicheroPrueba(f_);
  for (const OperacionCopia falla : {OperacionCopia::LECTURA, OperacionCopia::ESCRITURA}) {
    // The hook returns false for the chosen operation alone, so reading and writing fail in
    // separate rounds.
    PonGanchoCopiaFichero([falla](OperacionCopia op, size_t) { return op != falla; });
    EXPECT_EQ(Actualiza(), -1);
    // An empty hook restores normal copying; left in place, it would make the final upgrade fail
    // too.
    PonGanchoCopiaFichero({});
    EXPECT_EQ(LeeFicheroPrueba(f_), original);
    EXPECT_FALSE(fs::exists(Copia()));
  }
  EXPECT_EQ(Actualiza(), 1); // the same file upgrades once the copy works
}
