/*
 * Checks how a DBF export table is imported into the PRODUCTOS table of a project database, how
 * duplicated references are removed, and how usage counters move. A typical test seeds PRODUCTOS
 * through Producto, writes LUMPRES.DBF through Exporta, runs an operation of the global data
 * module and reads the outcome back with Filas or Valor. The helpers work directly on the module's
 * own ConexionMDB, so they follow the module when a test points it at another database. Several
 * tests also check that an operation leaves the module's paths and connections as they were.
 */
#include "database/modulo_datos_oledb.h"
#include "database/exportacion_dbf.h"
#include "database/nombre_fichero_catalogo.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "database/exportacion_prueba.h"
#include "platform/consulta_base_datos.h"

#include <gtest/gtest.h>

#include <optional>

namespace fs = std::filesystem;

namespace {
// Row values are matched to these columns from the left and a row may stop early: {"1", "B"} gives
// just UTILIZADAS and REFERENCIA. The order here therefore fixes the meaning of the row literals
// in the tests.
const std::vector<CampoExportacion> kExport = {
    {"UTILIZADAS", 'N', 6, 0}, {"REFERENCIA", 'C', 20, 0}, {"CODIGOS", 'C', 10, 0},
    {"CATALOGO", 'C', 10, 0},  {"PRECIO", 'N', 8, 2},      {"COBERTURA", 'N', 8, 2},
    {"ConRotulo", 'N', 3, 0},  {"NOUBICADAS", 'N', 4, 0},  {"FICHNAREL", 'C', 20, 0}};

// A project database in the working folder, the data module set to it.
class Importacion : public CarpetaTrabajoPrueba {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(CarpetaTrabajoPrueba::SetUp()); }
  TModuloDatosOLEDB &m() { return *ModuloDatosOLEDB; }
  // The values are bound as parameters, so a name needs no SQL quoting. Columns not listed here
  // keep whatever the schema gives a new row.
  void Producto(const char *ref, const char *cod, const char *cat = nullptr, int utilizados = 0) {
    m().ConexionMDB.Ejecuta(
        "INSERT INTO PRODUCTOS (Referencia, Codigos, Catalogo, Utilizados) VALUES (?, ?, ?, ?)",
        {ValorBaseDatos(ref), ValorBaseDatos(cod), ValorBaseDatos(cat), ValorBaseDatos(utilizados)});
  }
  // The table goes into the working folder under the name the import looks for there; a test that
  // needs another place or name writes its own file.
  void Exporta(const std::vector<std::vector<std::string>> &filas,
               const std::vector<CampoExportacion> &campos = kExport) {
    EscribeFicheroPrueba(carpeta / "LUMPRES.DBF", TablaExportacion(campos, filas));
  }
  // "ref|cod|cat" per row, ordered by name and code.
  std::vector<std::string> Filas() {
    // A null column and an empty text look the same between the bars, so a test that must tell
    // them apart asks Valor for "Codigos IS NULL".
    std::vector<std::string> r;
    ConsultaBaseDatos q(m().ConexionMDB);
    // The order ignores letter case: the duplicates test expects "tres" between "DOBLE" and "UNA".
    // Expected lists must be written in that order.
    q.PonSQL("SELECT Referencia, Codigos, Catalogo FROM PRODUCTOS ORDER BY Referencia, Codigos, Catalogo");
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      r.push_back(q.Campo("Referencia").ComoTexto() + "|" + q.Campo("Codigos").ComoTexto() + "|" +
                  q.Campo("Catalogo").ComoTexto());
    return r;
  }
  // The column is pasted into the SQL, so it may be an expression: "Codigos IS NULL" yields 1 or
  // 0. The reference is bound as a parameter.
  std::optional<double> Valor(const char *columna, const char *ref) {
    ConsultaBaseDatos q(m().ConexionMDB);
    q.PonSQL(std::string("SELECT ") + columna + " AS V FROM PRODUCTOS WHERE Referencia = ?");
    q.AnnadeParametro(ref);
    q.Abre();
    // A missing row and a null value both give nullopt. Expecting nullopt proves a null only where
    // Filas has already shown that the row exists.
    if (q.EsFin() || q.Campo("V").EsNulo()) return std::nullopt;
    return q.Campo("V").ComoDouble();
  }
};
} // namespace

// A stored row is matched by name or by code, both ignoring case. "Conjunto" with code "c-1" is
// thus renamed to "Conjunto nuevo" by the exported code "C-1".
TEST_F(Importacion, ActualizaBorraEInsertaSinMirarMayusculas) {
  Producto("luz a", nullptr);         // updated from "LUZ A" and takes its letter case
  Producto("VIEJA", nullptr, "X", 4); // not exported: deleted whatever its counter
  Producto("Conjunto", "c-1");        // matched by code
  Exporta({{"3", "LUZ A", "", "EUR", "12.50", "", "2", ""},
           {"1", "Conjunto nuevo", "C-1", "EUR", "", "7.25", "", "5"},
           {"2", "NUEVA", "N1", "EUR", "2.49", "", "", ""},
           {"1", "NUEVA2", "N1", "EUR", "", "", "", ""}}); // same code, both new: both inserted
  // Taken before the import, because the last checks compare the connection with the state it had
  // here and not with a fixed value.
  const bool mdbAbierta = m().ConexionMDB.EstaAbierta();
  ASSERT_TRUE(m().ImportaDBF());
  EXPECT_EQ(Filas(), (std::vector<std::string>{"Conjunto nuevo|C-1|EUR", "LUZ A||EUR", "NUEVA|N1|EUR",
                                               "NUEVA2|N1|EUR"}));
  EXPECT_EQ(Valor("Utilizados", "LUZ A"), 3.0);
  EXPECT_EQ(Valor("Codigos IS NULL", "LUZ A"), 1.0); // a blank code is no code
  EXPECT_EQ(Valor("Precio", "LUZ A"), 12.0);         // 12.5: half to even
  EXPECT_EQ(Valor("Precio", "NUEVA"), 2.0);          // 2.49
  EXPECT_EQ(Valor("NumRotulos", "LUZ A"), 2.0);
  EXPECT_EQ(Valor("NoUbicados", "LUZ A"), 0.0); // null NOUBICADAS
  EXPECT_EQ(Valor("Cobertura", "LUZ A"), std::nullopt);
  EXPECT_EQ(Valor("NoUbicados", "Conjunto nuevo"), 5.0);
  EXPECT_FLOAT_EQ(*Valor("Cobertura", "Conjunto nuevo"), 7.25f);
  // The module is left as it was found.
  EXPECT_EQ(m().ConexionMDB.EstaAbierta(), mdbAbierta);
  EXPECT_EQ(m().ConexionDBF.EstaAbierta(), false);
}

// Without a CODIGOS column the exported "A" has no code, so the stored "A" with code K1 does not
// survive and an "A" without code stands in its place. "B" has no code on either side.
TEST_F(Importacion, SinColumnaDeCodigosSeBorranLasFilasConCodigo) {
  const std::vector<CampoExportacion> sinCodigos = {{"UTILIZADAS", 'N', 6, 0}, {"REFERENCIA", 'C', 20, 0}};
  Producto("A", "K1");
  Producto("B", nullptr);
  Exporta({{"1", "A"}, {"1", "B"}}, sinCodigos);
  ASSERT_TRUE(m().ImportaDBF());
  EXPECT_EQ(Filas(), (std::vector<std::string>{"A||", "B||"}));
}

// When the export has no rows, a product in use is kept. Use shows in three ways here: a counter
// of 2, a placed product with code 'k9', and a section naming 'en tramo', the last two ignoring
// case. LIBRE has none of them and goes. With a non-empty export the counter does not protect a
// row, as VIEJA shows in the first test.
TEST_F(Importacion, ExportacionVaciaNoBorraLoQueSeUsa) {
  Producto("USADA", nullptr, nullptr, 2);
  Producto("COLOCADA", "K9");
  Producto("EN TRAMO", nullptr);
  Producto("LIBRE", nullptr);
  m().ConexionMDB.Ejecuta(
      "INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, CodRef, Ref) VALUES ('id1', 'k9', 'COLOCADA')");
  m().ConexionMDB.Ejecuta(
      "INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, nombreRef) VALUES ('t1', 'en tramo')");
  // The table has its columns but no rows, which is a valid import; a missing table makes
  // ImportaDBF fail instead.
  Exporta({});
  ASSERT_TRUE(m().ImportaDBF());
  EXPECT_EQ(Filas(), (std::vector<std::string>{"COLOCADA|K9|", "EN TRAMO||", "USADA||"}));
}

// The module is first connected to another DBF folder, so that each failed import can be seen to
// put that folder back.
TEST_F(Importacion, FallosYRestauracionDeLaCarpetaDBF) {
  const fs::path otra = CarpetaPrueba() / "otra";
  fs::create_directories(otra);
  ASSERT_TRUE(m().PonCarpetaDBF(otra.c_str()));
  ASSERT_TRUE(m().ConectaDBF());
  // No table at all; then a table without UTILIZADAS.
  EXPECT_FALSE(m().ImportaDBF());
  EXPECT_STREQ(m().ObtenCarpetaDBF(), otra.c_str());
  EXPECT_TRUE(m().ConexionDBF.EstaAbierta());
  // REFERENCIA alone is not enough: the table is found this time, but the import refuses it
  // because it lacks UTILIZADAS.
  Exporta({{"A"}}, {{"REFERENCIA", 'C', 20, 0}});
  EXPECT_FALSE(m().ImportaDBF());
  EXPECT_STREQ(m().ObtenCarpetaDBF(), otra.c_str());
  // Outside the working folder the table is REFLUM.DBF.
  const fs::path fuera = CarpetaPrueba() / "cat" / "proyecto.mdb";
  fs::create_directories(fuera.parent_path());
  fs::copy_file(bd, fuera);
  ASSERT_TRUE(m().PonBaseDatos(fuera.c_str()));
  // The table is looked for beside the database. The lower-case name is still found, and the
  // LUMPRES.DBF without UTILIZADAS left in the working folder plays no part, or the import would
  // fail again.
  EscribeFicheroPrueba(fuera.parent_path() / "reflum.dbf", TablaExportacion(kExport, {{"1", "R"}}));
  ASSERT_TRUE(m().ImportaDBF());
  EXPECT_EQ(Filas(), (std::vector<std::string>{"R||"}));
}

// A file name with a folder in it does not reject the row: "B" is imported and just its FichNarel
// stays null.
TEST_F(Importacion, NombresDeFicheroConCarpetaNoEntran) {
  Exporta({{"1", "A", "", "", "", "", "", "", "luz.ldt"}, {"1", "B", "", "", "", "", "", "", "../../x.ldt"}});
  ASSERT_TRUE(m().ImportaDBF());
  ConsultaBaseDatos q(m().ConexionMDB);
  q.PonSQL("SELECT Referencia, FichNarel FROM PRODUCTOS ORDER BY Referencia");
  q.Abre();
  EXPECT_EQ(q.Campo("FichNarel").ComoTexto(), "luz.ldt");
  q.Siguiente();
  EXPECT_TRUE(q.Campo("FichNarel").EsNulo());
  // The refused names cover the empty name, the two dot folders, both path separators, a drive
  // colon and a control character.
  for (const char *malo : {"", ".", "..", "a/b", "a\\b", "c:x", "x\ny"})
    EXPECT_FALSE(EsNombreFicheroSimple(malo)) << malo;
  EXPECT_TRUE(EsNombreFicheroSimple("Señal 1.WMF"));
}

// "X" is the preferred catalogue. Of the three "TRES" rows the one from X stays, likewise for
// "COD"; of the two "DOBLE" rows the one with a code stays; the row without a name goes. Nine rows
// become four, yet the result is 1: it means that something was removed, 0 that nothing was, -1
// that no file was given.
TEST_F(Importacion, DuplicadosEnLaBaseDeDatos) {
  Producto("TRES", nullptr, "Y");
  Producto("tres", nullptr, "X");
  Producto("TRES", nullptr, "Y");
  Producto("DOBLE", "D1");
  Producto("DOBLE", nullptr);
  Producto("COD", "Z1", "Y");
  Producto("COD", "z1", "X");
  Producto(nullptr, "SIN");
  Producto("UNA", nullptr);
  EXPECT_EQ(m().EliminaReferenciasDuplicadas(bd.c_str(), "X"), 1);
  EXPECT_EQ(Filas(), (std::vector<std::string>{"COD|z1|X", "DOBLE|D1|", "tres||X", "UNA||"}));
  EXPECT_EQ(m().EliminaReferenciasDuplicadas(bd.c_str(), "X"), 0);
  EXPECT_EQ(m().EliminaReferenciasDuplicadas(nullptr, "X"), -1);
}

TEST_F(Importacion, DuplicadosDeOtraBaseDeDatosDejanElModuloComoEstaba) {
  const fs::path otra = CarpetaPrueba() / "otra.mdb";
  fs::copy_file(bd, otra);
  {
    // The block ends this connection before the module works on the same file.
    ConexionBaseDatos c;
    c.PonFichero(otra);
    c.Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES ('A'), ('a')");
  }
  ASSERT_TRUE(m().ConectaMDB());
  EXPECT_EQ(m().EliminaReferenciasDuplicadas(otra.c_str(), nullptr), 1);
  EXPECT_STREQ(m().ObtenRutaBaseDatos(), bd.c_str());
  EXPECT_TRUE(m().ConexionMDB.EstaAbierta());
  ConexionBaseDatos c;
  c.PonFichero(otra);
  // Ejecuta returns the number of rows affected, so 1 shows that a single row still answers to
  // 'A'.
  EXPECT_EQ(c.Ejecuta("DELETE FROM PRODUCTOS WHERE Referencia = 'A'"), 1);
  EXPECT_EQ(m().EliminaReferenciasDuplicadas((CarpetaPrueba() / "falta.mdb").c_str(), nullptr), -1);
  EXPECT_STREQ(m().ObtenRutaBaseDatos(), bd.c_str());
}

// The export file is only read: its duplicates are left out of the import.
TEST_F(Importacion, DuplicadosDeLaExportacionSeQuitanAlImportar) {
  // The byte D1 is the Ñ of the export's single-byte text, read back below as "SEÑAL". The literal
  // is split after it because the following A is a hexadecimal digit and would be taken into the
  // escape.
  Exporta({{"1", "LUZ", "", "Y"},
           {"1", "luz", "", "X"},
           {"1", "LUZ", "", "Y"},
           {"1",
            "SE\xD1"
            "AL",
            "S1", "Y"},
           {"1",
            "SE\xD1"
            "AL",
            "", "Y"}});
  const std::string antes = LeeFicheroPrueba(carpeta / "LUMPRES.DBF");
  // On an export file the result 1 reports duplicates found; the byte comparison that follows
  // proves that the file keeps them.
  EXPECT_EQ(m().EliminaReferenciasDuplicadas((carpeta / "LUMPRES.DBF").c_str(), "X"), 1);
  EXPECT_EQ(LeeFicheroPrueba(carpeta / "LUMPRES.DBF"), antes);
  ASSERT_TRUE(m().ImportaDBF());
  EXPECT_EQ(Filas(), (std::vector<std::string>{"luz||X", "SEÑAL|S1|Y"}));
}

TEST_F(Importacion, CodigoYContadoresDeUnaFila) {
  Producto("A", "K1");
  Producto("B", nullptr, nullptr, 2);
  // The code comes back in an array the caller owns and must free with delete[]. A null result
  // means no code, or no name to look up.
  char *c = m().ObtenCodigoReferencia("A");
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c, "K1");
  delete[] c;
  EXPECT_EQ(m().ObtenCodigoReferencia("B"), nullptr);
  EXPECT_EQ(m().ObtenCodigoReferencia(nullptr), nullptr);
  EXPECT_TRUE(m().ExisteReferenciaSinCodigo("PRODUCTOS", "b"));
  EXPECT_FALSE(m().ExisteReferenciaSinCodigo("PRODUCTOS", "A"));
  EXPECT_FALSE(m().ExisteReferenciaSinCodigo("PRODUCTOS", nullptr));
  Exporta({{"1", "B"}, {"1", "A", "K1"}});
  // With the export open, its file name can be passed as the table, and the same question is then
  // answered from the export rows.
  ASSERT_TRUE(m().AbreDBF((carpeta / "LUMPRES.DBF").c_str()));
  EXPECT_TRUE(m().ExisteReferenciaSinCodigo("LUMPRES.DBF", "B"));
  EXPECT_FALSE(m().ExisteReferenciaSinCodigo("LUMPRES.DBF", "A"));

  EXPECT_FALSE(m().SumaUtilizados(nullptr, nullptr, 1));
  // The code takes precedence over the name: "ignorado" is no product, yet K1 finds "A" and its
  // counter goes from 0 to 3.
  EXPECT_TRUE(m().SumaUtilizados("K1", "ignorado", 3));
  EXPECT_EQ(Valor("Utilizados", "A"), 3.0);
  struct Caso {
    int resta;
    int resultado;
    double queda;
  } casos[] = {{1, 0, 1.0}, {3, -2, 0.0}};
  // Both cases run on the same row, so their order matters. From 2, taking 1 leaves 1 and returns
  // 0; from 1, taking 3 would give -2, so the counter stops at 0 and the shortfall -2 is returned.
  for (const Caso &k : casos) {
    EXPECT_EQ(m().RestaUtilizados(nullptr, "B", k.resta), k.resultado);
    EXPECT_EQ(Valor("Utilizados", "B"), k.queda);
  }
  // Set back to 2 for the boundary: taking exactly what is there leaves 0 and is no shortfall.
  m().ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = 2 WHERE Referencia = 'B'");
  EXPECT_EQ(m().RestaUtilizados(nullptr, "B", 2), 0);
  EXPECT_EQ(Valor("Utilizados", "B"), 0.0);
  EXPECT_EQ(m().RestaUtilizados(nullptr, nullptr, 1), -1);
}
