/*
 * Checks queries against a small table T: bound parameters, counts of changed rows, field lookup,
 * conversions, errors and what closing the connection does to an open query. A query is given its
 * SQL, then its parameters in the order of the placeholders, and is then run with Ejecuta or
 * opened with Abre and read row by row until EsFin. Either way the connection is opened if it is
 * closed.
 */
#include "platform/consulta_base_datos.h"

#include "comun/entorno_pruebas.h"
#include "platform/conexion_base_datos.h"
#include "platform/error_base_datos.h"

#include <gtest/gtest.h>

namespace {
class ConsultaBD : public ::testing::Test {
protected:
  void SetUp() override {
    ConexionBaseDatos::CreaBaseDatosVacia(CarpetaPrueba() / "p.mdb");
    c_.PonFichero(CarpetaPrueba() / "p.mdb"); // left closed: the first query opens it
    c_.Ejecuta("CREATE TABLE T (Nombre TEXT, Numero REAL, Entero INTEGER)");
  }
  ConexionBaseDatos c_;
};
} // namespace

TEST_F(ConsultaBD, ParametrosLigadosNoSeInterpretan) {
  const std::string raro = "x'); DROP TABLE T; --";
  ConsultaBaseDatos q(c_);
  q.PonSQL("INSERT INTO T (Nombre, Numero, Entero) VALUES (?, ?, ?)");
  q.AnnadeParametro(raro);
  q.AnnadeParametro(1.5);
  q.AnnadeParametro(nullptr);
  EXPECT_EQ(q.Ejecuta(), 1);
  // The same object takes new SQL with one placeholder; the three values bound before do not carry
  // over.
  q.PonSQL("SELECT * FROM T WHERE Nombre = ?");
  q.AnnadeParametro(raro);
  q.Abre();
  ASSERT_FALSE(q.EsFin());
  EXPECT_EQ(q.Campo("NOMBRE").ComoTexto(), raro);
  EXPECT_TRUE(q.Campo("entero").EsNulo());
  EXPECT_TRUE(c_.ExisteTabla("T"));
}

TEST_F(ConsultaBD, FilasAfectadas) {
  for (int i = 0; i < 5; ++i) c_.Ejecuta("INSERT INTO T (Entero) VALUES (?)", {i});
  // Of the values 0 to 4, only 3 and 4 match, hence 2.
  EXPECT_EQ(c_.Ejecuta("UPDATE T SET Numero = 1 WHERE Entero >= ?", {3}), 2);
  EXPECT_EQ(c_.Ejecuta("DELETE FROM T WHERE Entero = ?", {99}), 0);
  EXPECT_EQ(c_.Ejecuta("DELETE FROM T"), 5);
}

TEST_F(ConsultaBD, CampoQueFaltaNuloOFallo) {
  c_.Ejecuta("INSERT INTO T (Nombre) VALUES ('a')");
  ConsultaBaseDatos q(c_);
  q.PonSQL("SELECT Nombre FROM T");
  q.Abre();
  // The two lookups differ on a missing field: BuscaCampo returns null for the caller to test,
  // Campo throws.
  EXPECT_EQ(q.BuscaCampo("Precio"), nullptr);
  EXPECT_THROW(q.Campo("Precio"), ErrorBaseDatos);
  ASSERT_NE(q.BuscaCampo("nombre"), nullptr);
}

TEST_F(ConsultaBD, Conversiones) {
  c_.Ejecuta("INSERT INTO T VALUES ('12.5', 2.5, 7), (NULL, 3.5, NULL), ('abc', -1e10, 4294967296)");
  ConsultaBaseDatos q(c_);
  q.PonSQL("SELECT * FROM T");
  q.Abre();
  EXPECT_EQ(q.Campo("Nombre").ComoDouble(), 12.5);
  EXPECT_EQ(q.Campo("Numero").ComoEntero(), 2); // halves to even
  EXPECT_EQ(q.Campo("Numero").ComoTexto(), "2.5");
  EXPECT_EQ(q.Campo("Entero").ComoTexto(), "7");
  q.Siguiente();
  // A null reads as empty text or as 0 without an error, so EsNulo is the way to tell it from a
  // real zero.
  EXPECT_EQ(q.Campo("Nombre").ComoTexto(), "");
  EXPECT_EQ(q.Campo("Nombre").ComoEntero(), 0);
  EXPECT_EQ(q.Campo("Numero").ComoEntero(), 4);
  q.Siguiente();
  // 'abc' is no number, and neither -1e10 nor 4294967296, which is 2 to the 32nd, fits a 32-bit
  // integer; each throws and nothing is cut to fit.
  EXPECT_THROW(q.Campo("Nombre").ComoDouble(), ErrorBaseDatos);
  EXPECT_THROW(q.Campo("Numero").ComoEntero(), ErrorBaseDatos);
  EXPECT_THROW(q.Campo("Entero").ComoEntero(), ErrorBaseDatos);
  q.Siguiente();
  EXPECT_TRUE(q.EsFin());
}

TEST_F(ConsultaBD, ErroresDelProveedorComoExcepcion) {
  ConsultaBaseDatos q(c_);
  q.PonSQL("SELECT * FROM NO_EXISTE");
  EXPECT_THROW(q.Abre(), ErrorBaseDatos);
  q.PonSQL("SELECT * FROM T WHERE Nombre = ?"); // a parameter left unbound
  EXPECT_THROW(q.Abre(), ErrorBaseDatos);
  EXPECT_FALSE(q.EstaAbierta());
}

TEST_F(ConsultaBD, CerrarLaConexionCierraSusConsultas) {
  c_.Ejecuta("INSERT INTO T (Entero) VALUES (1), (2)");
  ConsultaBaseDatos q(c_);
  q.PonSQL("SELECT Entero FROM T");
  q.Abre();
  c_.Cierra();
  // The query reports its end as well as being closed, so a loop on EsFin stops. Opening it again
  // runs the SQL from the first row.
  EXPECT_FALSE(q.EstaAbierta());
  EXPECT_TRUE(q.EsFin());
  q.Abre(); // opens the connection again
  EXPECT_EQ(q.Campo("Entero").ComoEntero(), 1);
}
