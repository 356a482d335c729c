/*
 * Checks the database connection on real files: opening, table listing, text comparison, column
 * types, counters, rounding, transactions, the journal, a second process and a provoked failure.
 * The fixture makes a new database with the table PRUEBA and leaves c_ open on it. Tests write
 * through Inserta or Ejecuta and mostly read back through Columna, which runs a query of its own
 * on the same connection, so both see the same pending transaction.
 */
#include "platform/conexion_base_datos.h"

#include "comun/entorno_pruebas.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/fallo_base_datos.h"
#include "platform/formato.h"
#include "platform/tipos_jet.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// An open connection on a new database with one table of every column type.
class ConexionBD : public ::testing::Test {
protected:
  // The file is created before Abre because opening does not create one. The number given to
  // DefineColumnaJet is the length of the TEXT column and 0 for the types that have none.
  void SetUp() override {
    fichero_ = CarpetaPrueba() / "proyecto.mdb";
    ConexionBaseDatos::CreaBaseDatosVacia(fichero_);
    c_.PonFichero(fichero_);
    c_.Abre();
    c_.Ejecuta("CREATE TABLE PRUEBA (" + DefineColumnaJet("Id", "COUNTER", 0, false) + "," +
               DefineColumnaJet("Nombre", "TEXT", 10, false) + "," +
               DefineColumnaJet("Valor", "SINGLE", 0, false) + "," +
               DefineColumnaJet("Doble", "DOUBLE", 0, false) + "," + DefineColumnaJet("Si", "BIT", 0, false) +
               "," + DefineColumnaJet("Num", "LONG", 0, false) + ")");
  }
  // Names two columns only, so the counter fills Id, Doble and Num stay null and Si takes 0. The
  // result is the number of rows added, not the new Id.
  int64_t Inserta(const char *nombre, double valor = 0.0) {
    return c_.Ejecuta("INSERT INTO PRUEBA (Nombre, Valor) VALUES (?, ?)", {nombre, valor});
  }
  // Takes the first field of each row as text: a null becomes an empty string, a query without
  // rows gives an empty vector and a database error passes on as an exception.
  std::vector<std::string> Columna(const std::string &sql) {
    std::vector<std::string> r;
    ConsultaBaseDatos q(c_);
    q.PonSQL(sql);
    for (q.Abre(); !q.EsFin(); q.Siguiente()) r.push_back(q.CampoEn(0).ComoTexto());
    return r;
  }
  fs::path fichero_;
  ConexionBaseDatos c_;
};
} // namespace

TEST(ConexionBaseDatosSinFichero, AbrirFallaYNoCreaNada) {
  ConexionBaseDatos c;
  EXPECT_THROW(c.Abre(), ErrorBaseDatos); // no file set
  c.PonFichero(CarpetaPrueba() / "no_existe.mdb");
  EXPECT_THROW(c.Abre(), ErrorBaseDatos);
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "no_existe.mdb"));
  EXPECT_FALSE(c.EstaAbierta());
  // The file exists but holds no database, so this failure comes from the content and not from a
  // missing file.
  c.PonFichero(EscribeFicheroPrueba(CarpetaPrueba() / "basura.mdb", std::string(4096, 'x')));
  EXPECT_THROW(c.Abre(), ErrorBaseDatos);
  EXPECT_FALSE(c.EstaAbierta());
  EXPECT_THROW(ConexionBaseDatos::CreaBaseDatosVacia(CarpetaPrueba() / "basura.mdb"), ErrorBaseDatos);
}

TEST_F(ConexionBD, TablasYColumnasSinLasDelProveedor) {
  Inserta("a"); // the counter makes the provider add a table of its own
  c_.Ejecuta("CREATE TABLE OTRA (x)");
  EXPECT_EQ(c_.ListaTablas(), (std::vector<std::string>{"OTRA", "PRUEBA"}));
  // Case is ignored but the whole name has to match, so a prefix is not enough.
  EXPECT_TRUE(c_.ExisteTabla("prueba"));
  EXPECT_FALSE(c_.ExisteTabla("PRUEB"));
  EXPECT_EQ(c_.ListaColumnas("prueba"),
            (std::vector<std::string>{"Id", "Nombre", "Valor", "Doble", "Si", "Num"}));
  EXPECT_TRUE(c_.ListaColumnas("NADA").empty());
}

TEST_F(ConexionBD, TextoComparaSinCasoEnTodasLasClausulas) {
  for (const char *n : {"SEÑAL", "señal", "Árbol", "árbol", "beta", "Alfa"}) Inserta(n);
  EXPECT_EQ(Columna("SELECT count(*) FROM PRUEBA WHERE Nombre = 'Señal'"), (std::vector<std::string>{"2"}));
  // Ñ and N stay different letters: 'SENAL' matches nothing, and the 2 rows are Árbol and árbol.
  EXPECT_EQ(Columna("SELECT count(*) FROM PRUEBA WHERE Nombre IN ('SENAL', 'ÁRBOL')"),
            (std::vector<std::string>{"2"}));
  // The six rows fold into four names: señal, árbol, beta and Alfa.
  EXPECT_EQ(Columna("SELECT count(*) FROM (SELECT DISTINCT Nombre FROM PRUEBA)"),
            (std::vector<std::string>{"4"}));
  EXPECT_EQ(Columna("SELECT count(*) FROM PRUEBA GROUP BY Nombre").size(), 4u);
  EXPECT_EQ(
      Columna("SELECT Nombre FROM PRUEBA WHERE Nombre <> 'señal' AND Nombre <> 'árbol' ORDER BY Nombre"),
      (std::vector<std::string>{"Alfa", "beta"}));
  const auto todos = Columna("SELECT Nombre FROM PRUEBA ORDER BY Nombre");
  ASSERT_EQ(todos.size(), 6u);
  EXPECT_EQ(todos[0], "Alfa"); // Á sorts among the A's, before B
  // Positions 1 and 2 hold the two forms of árbol, which compare equal, so their order is left
  // unchecked.
  EXPECT_EQ(todos[3], "beta");
}

TEST_F(ConexionBD, TiposComoLosDeclaraLaBaseDeDatos) {
  // TEXT(10) counts characters, not bytes; one more fails.
  EXPECT_EQ(Inserta("ÑÑÑÑÑÑÑÑÑÑ", 0.1), 1);
  EXPECT_THROW(Inserta("ÑÑÑÑÑÑÑÑÑÑÑ"), ErrorBaseDatos);
  // Gets Id 2, as checked below: the row refused just before used up no number.
  Inserta("dos", 12.5);
  ConsultaBaseDatos q(c_);
  q.PonSQL("SELECT Id, Valor, Si, Doble FROM PRUEBA ORDER BY Id");
  q.Abre();
  EXPECT_EQ(q.Campo("id").ComoEntero(), 1);
  EXPECT_EQ(q.Campo("VALOR").ComoDouble(), static_cast<double>(0.1f)); // the float stored, not 0.1
  EXPECT_EQ(q.Campo("si").ComoEntero(), 0);                            // a yes/no not given is 0
  EXPECT_TRUE(q.Campo("Doble").EsNulo());
  q.Siguiente();
  EXPECT_EQ(q.Campo("Id").ComoEntero(), 2); // numbered by the database
  EXPECT_EQ(q.Campo("Valor").ComoDouble(), 12.5);
  q.Siguiente();
  EXPECT_TRUE(q.EsFin());
}

// A money amount is read as stored, wherever the column's type would round it: 12.4 read through
// single precision is 12.3999996, and 4,000,000,000 units of it 1,525.88 short.
TEST_F(ConexionBD, ImporteComoSeGuardoAunEnColumnaSingle) {
  c_.Ejecuta("INSERT INTO PRUEBA (Nombre, Valor, Doble, Num) VALUES ('a', 12.4, 0.1, 7), ('b', NULL, NULL, NULL)");
  ConsultaBaseDatos q(c_);
  q.PonSQL("SELECT Valor, Doble, Num FROM PRUEBA ORDER BY Id");
  q.Abre();
  EXPECT_EQ(q.Campo("Valor").ComoDouble(), static_cast<double>(12.4f)) << "other values keep the type's precision";
  EXPECT_EQ(q.Campo("Valor").ComoImporte(), 12.4);
  EXPECT_EQ(FormateaC("%.2lf", 2.0 * 2000000000.0 * q.Campo("Valor").ComoImporte()), "49600000000.00");
  EXPECT_EQ(q.Campo("Doble").ComoImporte(), 0.1);
  EXPECT_EQ(q.Campo("Num").ComoImporte(), 7.0);
  q.Siguiente();
  // A null amount counts as zero and does not throw.
  EXPECT_EQ(q.Campo("Valor").ComoImporte(), 0.0);
}

TEST_F(ConexionBD, ContadorNoReutilizaNumeros) {
  Inserta("a");
  Inserta("b");
  // Row 2 holds the highest number when it goes. A counter that took the maximum plus one would
  // hand out 2 again; the next row gets 3.
  c_.Ejecuta("DELETE FROM PRUEBA WHERE Id = ?", {2});
  Inserta("c");
  EXPECT_EQ(Columna("SELECT Id FROM PRUEBA ORDER BY Id"), (std::vector<std::string>{"1", "3"}));
}

TEST_F(ConexionBD, RedondeoAlPar) {
  struct Caso {
    const char *expr;
    const char *esperado;
  };
  // A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. 0.125 is exact in binary,
  // hence a true tie, and gives 0.12. A null stays null and reads as empty text.
  const Caso casos[] = {{"round(2.5)", "2"},         {"round(3.5)", "4"}, {"round(-2.5)", "-2"},
                        {"round(0.125, 2)", "0.12"}, {"round(1.7)", "2"}, {"round(NULL)", ""}};
  for (const Caso &c : casos)
    EXPECT_EQ(Columna(std::string("SELECT ") + c.expr), (std::vector<std::string>{c.esperado})) << c.expr;
}

TEST_F(ConexionBD, TransaccionConfirmadaYAnulada) {
  c_.IniciaTransaccion();
  EXPECT_THROW(c_.IniciaTransaccion(), ErrorBaseDatos); // no nesting
  Inserta("uno");
  c_.ConfirmaTransaccion();
  c_.IniciaTransaccion();
  Inserta("dos");
  // Two rows change because the connection sees its own uncommitted 'dos' beside 'uno'. The
  // rollback removes the row and the update together, which leaves 'uno' with a null Num.
  EXPECT_EQ(c_.Ejecuta("UPDATE PRUEBA SET Num = ?", {7}), 2);
  c_.AnulaTransaccion();
  EXPECT_FALSE(c_.EstaEnTransaccion());
  EXPECT_EQ(Columna("SELECT Nombre || '/' || ifnull(Num, 'nulo') FROM PRUEBA"),
            (std::vector<std::string>{"uno/nulo"}));
  EXPECT_THROW(c_.ConfirmaTransaccion(), ErrorBaseDatos);
  // Closing with a transaction open rolls it back.
  c_.IniciaTransaccion();
  Inserta("tres");
  c_.Cierra();
  // The query opens the closed connection again and finds just 'uno'.
  EXPECT_EQ(Columna("SELECT count(*) FROM PRUEBA"), (std::vector<std::string>{"1"}));
}

TEST_F(ConexionBD, DiarioDeRetrocesoNuncaWal) {
  // SQLite stores WAL mode in the database file, so it outlives closing and the next Abre has to
  // change it back.
  c_.Ejecuta("PRAGMA journal_mode=WAL"); // as another program might leave it
  c_.Cierra();
  c_.Abre();
  EXPECT_EQ(Columna("PRAGMA journal_mode"), (std::vector<std::string>{"delete"}));
  Inserta("x");
  // Between statements the file is complete on its own: no journal or log beside it.
  EXPECT_FALSE(fs::exists(fs::path(fichero_.string() + "-wal")));
  EXPECT_FALSE(fs::exists(fs::path(fichero_.string() + "-journal")));
  const fs::path copia = CarpetaPrueba() / "copia.mdb";
  // Copied while c_ is still open: the row turns up in the copy only if the main file already
  // holds it.
  fs::copy_file(fichero_, copia);
  ConexionBaseDatos otra;
  otra.PonFichero(copia);
  ConsultaBaseDatos q(otra);
  q.PonSQL("SELECT Nombre FROM PRUEBA");
  q.Abre();
  EXPECT_EQ(q.Campo("Nombre").ComoTexto(), "x");
}

TEST_F(ConexionBD, OtroProcesoEscribeYLaConexionAbiertaLoVe) {
  Inserta("antes");
  EXPECT_EQ(Columna("SELECT count(*) FROM PRUEBA"), (std::vector<std::string>{"1"}));
  // The child opens a connection of its own, since a SQLite connection must not be carried across
  // a fork. It catches every exception and leaves with _exit, or it would go on running the tests
  // and the parent's cleanup in a second process.
  const pid_t hijo = fork();
  ASSERT_NE(hijo, -1);
  if (hijo == 0) {
    int rc = 1;
    try {
      ConexionBaseDatos otra;
      otra.PonFichero(fichero_);
      // No Abre before this: starting a transaction opens the connection by itself.
      otra.IniciaTransaccion();
      otra.Ejecuta("INSERT INTO PRUEBA (Nombre) VALUES (?)", {"del otro"});
      otra.Ejecuta("INSERT INTO PRUEBA (Nombre) VALUES (?)", {"proceso"});
      otra.ConfirmaTransaccion();
      rc = 0;
    } catch (...) {}
    _exit(rc);
  }
  int estado = 0;
  ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
  // The child returns 0 only after its commit, so both rows are in the file before the parent
  // looks.
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  EXPECT_TRUE(c_.EstaAbierta());
  EXPECT_EQ(Columna("SELECT Nombre FROM PRUEBA ORDER BY Id"),
            (std::vector<std::string>{"antes", "del otro", "proceso"}));
}

TEST_F(ConexionBD, FalloProvocadoEnLaEnesimaLlamada) {
  // The count starts here and each Inserta is one call, so 'uno' passes and 'dos' fails.
  PonFalloBaseDatos(2);
  EXPECT_NO_THROW(Inserta("uno"));
  EXPECT_THROW(Inserta("dos"), ErrorBaseDatos);
  EXPECT_TRUE(FalloBaseDatosProducido());
  EXPECT_NO_THROW(Inserta("tres")); // the fault fires once
  EXPECT_EQ(Columna("SELECT Nombre FROM PRUEBA ORDER BY Id"), (std::vector<std::string>{"uno", "tres"}));
}
