/*
 * Checks the operations that take a database path, work on that file through the shared data
 * module and then return the module to its own file. Each test starts with two databases of equal
 * content, actual and otra, with the module set to actual. An operation is run on one of them, its
 * result code is checked, and the stored counter is read through a separate connection so that the
 * module's state does not influence the check.
 */
#include "database/operaciones_otra_base.h"

#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "platform/consulta_base_datos.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// Two project databases with the schema; the module is set to the first.
class OtraBase : public ::testing::Test {
protected:
  // Crea leaves the module set to the file it has just made, so the path must be set to actual
  // again after both calls.
  void SetUp() override {
    CreaModuloDatos();
    actual = Crea("actual");
    otra = Crea("otra");
    ASSERT_TRUE(m().PonBaseDatos(actual.c_str()));
  }
  TModuloDatosOLEDB &m() { return *ModuloDatosOLEDB; }
  // The schema update must come before the inserts, as the new file has no tables. EXPECT is used
  // because ASSERT cannot appear in a function that returns a value. The closing disconnect lets a
  // test start with the module closed.
  fs::path Crea(const char *nombre) {
    const fs::path f = CarpetaPrueba() / nombre / "proyecto.mdb";
    fs::create_directories(f.parent_path());
    ConexionBaseDatos::CreaBaseDatosVacia(f);
    EXPECT_TRUE(m().PonBaseDatos(f.c_str()));
    EXPECT_EQ(m().ActualizaEsquema(), 1);
    m().ConexionMDB.Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, Utilizados) VALUES ('A', 'C1', 2)");
    m().ConexionMDB.Ejecuta("INSERT INTO PRODUCTOS (Referencia, Utilizados) VALUES ('SIN USO', 0)");
    m().DesconectaMDB();
    return f;
  }
  // Opens its own connection, so it neither needs nor changes the module's path and open state.
  static int Utilizados(const fs::path &f) {
    ConexionBaseDatos c;
    c.PonFichero(f);
    ConsultaBaseDatos q(c);
    q.PonSQL("SELECT Utilizados FROM PRODUCTOS WHERE Referencia = 'A'");
    q.Abre();
    return q.Campo("Utilizados").ComoEntero();
  }
  fs::path actual, otra;
};
} // namespace

// Whichever file the operation runs on, the module ends on its own file in its own open state.
TEST_F(OtraBase, ElModuloQuedaComoEstaba) {
  struct Caso {
    bool mismaBase, abierta;
  } casos[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  // The value changes with each case, so a write that did not happen cannot pass thanks to an
  // earlier one. The cases write 10 and 11 to otra, then 12 and 13 to actual.
  int valor = 10;
  for (const Caso &c : casos) {
    const fs::path &destino = c.mismaBase ? actual : otra;
    if (c.abierta)
      ASSERT_TRUE(m().ConectaMDB());
    else
      m().DesconectaMDB();
    EXPECT_EQ(PonUtilizadosBase(destino.c_str(), "A", "C1", valor), 0);
    EXPECT_STREQ(m().ObtenRutaBaseDatos(), actual.c_str());
    // On the module's own database the connection ends open even if it was closed before; on
    // another file it returns to the state it had.
    EXPECT_EQ(m().ConexionMDB.EstaAbierta(), c.abierta || c.mismaBase) << c.mismaBase << c.abierta;
    m().DesconectaMDB();
    EXPECT_EQ(Utilizados(destino), valor);
    EXPECT_EQ(LeeUtilizadosReferenciaBase(destino.c_str(), nullptr, "C1"), valor);
    ++valor;
  }
  EXPECT_EQ(Utilizados(actual), 13);
  EXPECT_EQ(Utilizados(otra), 11);
}

TEST_F(OtraBase, SinClavesNoSeTocaNada) {
  ASSERT_TRUE(m().ConectaMDB());
  EXPECT_EQ(PonUtilizadosBase(otra.c_str(), nullptr, nullptr, 5), -1);
  // A code alone is not enough here: this operation needs the name, while the reading one above is
  // content with the code.
  EXPECT_EQ(ModificaNoUbicadosBase(otra.c_str(), nullptr, "C1", 5), -1);
  EXPECT_EQ(LeeUtilizadosReferenciaBase(nullptr, "A", nullptr), -1);
  EXPECT_EQ(PurgaProductosNoUsadosBase(nullptr), -1);
  EXPECT_TRUE(m().ConexionMDB.EstaAbierta());
  EXPECT_EQ(Utilizados(otra), 2);
}

// The file exists but holds plain text. The result is -3, distinct from the -1 of missing keys,
// and the module still returns to its own path.
TEST_F(OtraBase, FicheroQueNoEsUnaBaseDaFalloDeOperacion) {
  const fs::path basura = EscribeFicheroPrueba(CarpetaPrueba() / "basura.mdb", "no es una base de datos");
  EXPECT_EQ(PonUtilizadosBase(basura.c_str(), "A", nullptr, 1), -3);
  EXPECT_STREQ(m().ObtenRutaBaseDatos(), actual.c_str());
  EXPECT_FALSE(m().ConexionMDB.EstaAbierta());
}

// 'SIN USO' has counter 0 and no use anywhere, so the purge removes it.
TEST_F(OtraBase, PurgaDejaSoloLoUsadoYCierraLaConexion) {
  EXPECT_EQ(PurgaProductosNoUsadosBase(otra.c_str()), 0);
  EXPECT_FALSE(m().ConexionMDB.EstaAbierta());
  ConexionBaseDatos c;
  c.PonFichero(otra);
  ConsultaBaseDatos q(c);
  q.PonSQL("SELECT COUNT(*) AS n FROM PRODUCTOS WHERE Referencia = 'SIN USO'");
  q.Abre();
  EXPECT_EQ(q.Campo("n").ComoEntero(), 0);
}
