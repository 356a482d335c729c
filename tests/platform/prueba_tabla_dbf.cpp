/*
 * Checks the DBF reader on tables built in memory and the folder connection that finds such files
 * by name. The first tests hand bytes straight to a TablaDBF and look at its rows, columns and
 * code page, or at what a refused file leaves behind. The last writes a real file under the test
 * folder and reads it through ConexionCarpetaDBF, where failures come as exceptions instead of a
 * false result.
 */
#include "platform/tabla_dbf.h"

#include "comun/entorno_pruebas.h"
#include "comun/tabla_dbf_prueba.h"
#include "platform/conexion_carpeta_dbf.h"
#include "platform/error_base_datos.h"

#include <gtest/gtest.h>

namespace {
// Name, type, width and decimals. With its mark byte a record takes 1 + 8 + 8 + 4 + 1 + 8 = 30
// bytes, so the 10 bytes cut off below fall inside the last record.
const std::vector<CampoDbfPrueba> kCampos = {{"REFERENCIA", 'C', 8, 0},
                                             {"PRECIO", 'N', 8, 2},
                                             {"UNIDADES", 'N', 4, 0},
                                             {"PARED", 'L', 1, 0},
                                             {"FECHA", 'D', 8, 0}};
// One record of kCampos: texts padded on the right, numbers on the left, to each field's width.
std::string Reg(char marca, const std::vector<std::string> &valores) {
  return RegistroDbfPrueba(marca, kCampos, valores);
}
} // namespace

TEST(TablaDBF, LeeValoresConSuPaginaDeCodigos) {
  // "SEÑAL" in Windows-1252 (Ñ = 0xD1) and in code page 850 (Ñ = 0xA5).
  struct Caso {
    uint8_t controlador;
    std::string senal;
    int pagina;
  };
  // Each literal is split after the hex escape because A is a hex digit too: unsplit, the escape
  // would run on as \xD1A, too big for a char.
  for (const Caso &c : {Caso{0x57,
                             "SE\xD1"
                             "AL",
                             1252},
                        Caso{0x02,
                             "SE\xA5"
                             "AL",
                             850},
                        Caso{0x00,
                             "SE\xD1"
                             "AL",
                             1252}}) {
    const std::string bytes =
        TablaDbfPrueba(c.controlador, kCampos,
                       {Reg(' ', {c.senal, "12.50", "3", "T", "20240131"}),
                        Reg('*', {"BORRADA", "1.00", "1", "F", ""}), Reg(' ', {" B 1", "", "", "?", ""})});
    TablaDBF t;
    std::string error;
    ASSERT_TRUE(t.LeeBytes(bytes, &error)) << error;
    EXPECT_EQ(t.ObtenPaginaCodigos(), c.pagina);
    ASSERT_EQ(t.ObtenNumFilas(), 2); // the deleted record is left out
    EXPECT_EQ(t.Valor(0, "referencia"), ValorBaseDatos("SEÑAL"));
    EXPECT_EQ(t.Valor(0, "Precio"), ValorBaseDatos(12.5));
    EXPECT_EQ(t.Valor(0, "UNIDADES"), ValorBaseDatos(3));
    // A true logical reads as -1, not 1.
    EXPECT_EQ(t.Valor(0, "PARED"), ValorBaseDatos(-1));
    EXPECT_EQ(t.Valor(0, "FECHA"), ValorBaseDatos("20240131"));
    EXPECT_EQ(t.Valor(1, "REFERENCIA"), ValorBaseDatos(" B 1")); // leading blanks of a text stay
    EXPECT_TRUE(t.Valor(1, "PRECIO").EsNulo());
    EXPECT_TRUE(t.Valor(1, "UNIDADES").EsNulo());
    EXPECT_TRUE(t.Valor(1, "PARED").EsNulo());
    EXPECT_TRUE(t.Valor(1, "FECHA").EsNulo());
    // An unknown column or a row past the end gives null instead of throwing.
    EXPECT_TRUE(t.Valor(0, "NO_EXISTE").EsNulo());
    EXPECT_TRUE(t.Valor(5, 0).EsNulo());
  }
}

TEST(TablaDBF, FicherosMalFormados) {
  const std::string buena = TablaDbfPrueba(
      0x57, kCampos,
      {Reg(' ', {"A", "1.00", "1", "T", "20240131"}), Reg(' ', {"B", "2.00", "2", "F", "20240131"})});
  TablaDBF t;
  ASSERT_TRUE(t.LeeBytes(buena));
  ASSERT_EQ(t.ObtenNumFilas(), 2);
  // Cut inside the second record: only the complete one is read.
  ASSERT_TRUE(t.LeeBytes(buena.substr(0, buena.size() - 10)));
  EXPECT_EQ(t.ObtenNumFilas(), 1);

  // Bytes 8-9 hold the header's length and 10-11 the record's, so 60000 points past the end of the
  // file and 5 falls short of the 30 bytes needed. The 0x0D at byte 32, where the first field
  // should start, ends the field list at once.
  std::string cabeceraLarga = buena;
  Pon16DbfPrueba(cabeceraLarga, 8, 60000);
  std::string registroCorto = buena;
  Pon16DbfPrueba(registroCorto, 10, 5); // shorter than its fields
  std::string sinCampos = buena;
  sinCampos[32] = '\x0D';
  // t still holds the row of the cut file here, so the empty file, tried first, shows that a
  // failed read drops the former table.
  for (const std::string &mala :
       {std::string(), buena.substr(0, 20), cabeceraLarga, registroCorto, sinCampos}) {
    std::string error;
    EXPECT_FALSE(t.LeeBytes(mala, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(t.ObtenNumFilas(), 0);
    EXPECT_TRUE(t.ObtenCampos().empty());
  }
}

TEST(ConexionCarpetaDBF, TablasDeUnaCarpetaSinMirarMayusculas) {
  const auto carpeta = CarpetaPrueba() / "exporta";
  EscribeFicheroPrueba(carpeta / "REFLUM.DBF",
                       TablaDbfPrueba(0x57, kCampos, {Reg(' ', {"A", "1.00", "1", "T", "20240131"})}));
  ConexionCarpetaDBF c;
  c.PonCarpeta(CarpetaPrueba() / "no_hay");
  EXPECT_THROW(c.Abre(), ErrorBaseDatos);
  EXPECT_FALSE(c.EstaAbierta());
  c.PonCarpeta(carpeta);
  c.Abre();
  EXPECT_TRUE(c.EstaAbierta());
  // Neither the case nor the extension has to match the file's name on disk.
  EXPECT_EQ(c.LeeTabla("reflum.dbf").ObtenNumFilas(), 1);
  EXPECT_EQ(c.LeeTabla("RefLum").Valor(0, "REFERENCIA"), ValorBaseDatos("A"));
  EXPECT_THROW(c.LeeTabla("LUMPRES.DBF"), ErrorBaseDatos);
}
