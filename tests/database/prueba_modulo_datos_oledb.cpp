/*
 * Checks the state the data module keeps between calls: its database path, its DBF folder and its
 * two connections. The tests set a path, connect, run an operation and then compare path and
 * connection with what they were. Setting a path opens nothing; opening happens on connecting, and
 * that is where a missing file is reported. Failures meant for the user are checked through the
 * list of message boxes shown.
 */
#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// Both databases are empty, without the project schema, so a test creates the tables it needs. The
// module starts with neither a database nor a DBF folder set.
class ModuloDatos : public ::testing::Test {
protected:
  void SetUp() override {
    a_ = CarpetaPrueba() / "a.mdb";
    b_ = CarpetaPrueba() / "b.mdb";
    ConexionBaseDatos::CreaBaseDatosVacia(a_);
    ConexionBaseDatos::CreaBaseDatosVacia(b_);
    CreaModuloDatos();
  }
  TModuloDatosOLEDB &m() { return *ModuloDatosOLEDB; }
  fs::path a_, b_;
};
} // namespace

TEST_F(ModuloDatos, PonBaseDatosMismoFicheroEnOtraCajaNoCambiaNada) {
  EXPECT_EQ(m().ObtenRutaBaseDatos(), nullptr);
  EXPECT_EQ(m().ObtenCarpetaDBF(), nullptr);
  ASSERT_TRUE(m().PonBaseDatos(a_.c_str()));
  ASSERT_TRUE(m().ConectaMDB());
  std::string otraCaja = a_.string();
  // Replaces the last five characters, "a.mdb", by "A.MDB"; the folder part stays the same.
  otraCaja.replace(otraCaja.size() - 5, 5, "A.MDB");
  EXPECT_TRUE(m().PonBaseDatos(otraCaja.c_str()));
  EXPECT_TRUE(m().ConexionMDB.EstaAbierta());
  // The spelling given first is kept, and the open connection is not dropped for what is the same
  // file.
  EXPECT_EQ(std::string(m().ObtenRutaBaseDatos()), a_.string());
  // Another file closes the connection; the next ConectaMDB opens the new file.
  EXPECT_TRUE(m().PonBaseDatos(b_.c_str()));
  EXPECT_FALSE(m().ConexionMDB.EstaAbierta());
  ASSERT_TRUE(m().ConectaMDB());
  EXPECT_EQ(m().ConexionMDB.ObtenFichero(), b_);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// PonBaseDatos accepts a path that does not exist; ConectaMDB then fails with one message box and
// must not leave a new empty file behind.
TEST_F(ModuloDatos, ConectarUnFicheroQueNoExisteAvisa) {
  const fs::path falta = CarpetaPrueba() / "falta.mdb";
  ASSERT_TRUE(m().PonBaseDatos(falta.c_str()));
  EXPECT_FALSE(m().ConectaMDB());
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Error while connecting");
  EXPECT_FALSE(fs::exists(falta));
}

TEST_F(ModuloDatos, AbreDBFFijaLaCarpetaUnaVez) {
  const fs::path carpeta = CarpetaPrueba() / "Export";
  fs::create_directories(carpeta);
  EXPECT_FALSE(m().AbreDBF(nullptr));
  // REFLUM.DBF itself does not exist: the folder in the path is what has to be there.
  ASSERT_TRUE(m().AbreDBF((carpeta / "REFLUM.DBF").c_str()));
  EXPECT_EQ(std::string(m().ObtenCarpetaDBF()), carpeta.string());
  EXPECT_TRUE(m().ConexionDBF.EstaAbierta());
  std::string otra = (CarpetaPrueba() / "EXPORT" / "lumpres.dbf").string();
  EXPECT_TRUE(m().AbreDBF(otra.c_str()));
  EXPECT_EQ(std::string(m().ObtenCarpetaDBF()), carpeta.string());
  EXPECT_FALSE(m().AbreDBF((CarpetaPrueba() / "no_hay" / "X.DBF").c_str()));
  // Two calls have failed by now but one box was shown: the null path fails silently, the missing
  // folder does not.
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Error ");
}

TEST_F(ModuloDatos, BorraTablaDeOtroFicheroRestauraElEstado) {
  EXPECT_EQ(m().BorraTabla("T", a_.c_str()), -1); // no database set yet
  ConexionBaseDatos otra;
  otra.PonFichero(b_);
  otra.Ejecuta("CREATE TABLE T (x)");
  otra.Cierra();
  ASSERT_TRUE(m().PonBaseDatos(a_.c_str()));
  ASSERT_TRUE(m().ConectaMDB());
  // Dropping a table that is not there counts as done and gives 0; -1 is kept for a database that
  // is not set or cannot be opened.
  EXPECT_EQ(m().BorraTabla("NO_EXISTE", b_.c_str()), 0);
  EXPECT_EQ(std::string(m().ObtenRutaBaseDatos()), a_.string());
  EXPECT_TRUE(m().ConexionMDB.EstaAbierta());
  EXPECT_EQ(m().BorraTabla("t", b_.c_str()), 0);
  EXPECT_FALSE(otra.ExisteTabla("T"));
  // ExisteTabla opened this connection again after the earlier close, so it is closed once more
  // before going on.
  otra.Cierra();
  // Repeats the check from a closed connection: after a failure the module must stay closed, not
  // merely return to its path.
  m().DesconectaMDB();
  EXPECT_EQ(m().BorraTabla("T", (CarpetaPrueba() / "falta.mdb").c_str()), -1);
  EXPECT_EQ(std::string(m().ObtenRutaBaseDatos()), a_.string());
  EXPECT_FALSE(m().ConexionMDB.EstaAbierta());
}

TEST_F(ModuloDatos, VaciaTabla) {
  ASSERT_TRUE(m().PonBaseDatos(a_.c_str()));
  m().ConexionMDB.Ejecuta("CREATE TABLE T (x)");
  m().ConexionMDB.Ejecuta("INSERT INTO T VALUES (1), (2)");
  EXPECT_TRUE(m().VaciaTabla("T"));
  EXPECT_FALSE(m().VaciaTabla("NO_EXISTE"));
  // The number of rows deleted is 0, which shows that VaciaTabla had already emptied the table.
  EXPECT_EQ(m().ConexionMDB.Ejecuta("DELETE FROM T"), 0);
}

TEST_F(ModuloDatos, AlDestruirSoloBorraLaBaseDeIntercambio) {
  // Left on another file (a failure path): that file survives the module.
  ASSERT_TRUE(m().PonBaseDatos(a_.c_str()));
  // Destroying the module deletes its database just when that is proyecto.mdb in the private
  // temporary folder; a_ lies elsewhere and stays.
  DestruyeModuloDatos();
  EXPECT_TRUE(fs::exists(a_));
  const fs::path intercambio = ObtenCarpetaTemporalPrivada() / "proyecto.mdb";
  ConexionBaseDatos::CreaBaseDatosVacia(intercambio);
  CreaModuloDatos();
  ASSERT_TRUE(m().PonBaseDatos(intercambio.c_str()));
  ASSERT_TRUE(m().ConectaMDB());
  DestruyeModuloDatos();
  EXPECT_FALSE(fs::exists(intercambio));
  CreaModuloDatos();
  ASSERT_TRUE(m().PonBaseDatos(intercambio.c_str())); // already gone: nothing to delete
}
