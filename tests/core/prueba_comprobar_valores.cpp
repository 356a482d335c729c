/*
 * Pins down the tolerance rules behind the number, angle and text checks. Comparisons accept a
 * difference below 1e-5, angles are brought into the range from 0 up to, but not including, a
 * whole turn, and the quadrant follows from the normalised angle. The text checks judge the number
 * a string begins with, whatever the locale of the process.
 */
#include "core/comprobar_valores.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

TEST(ComprobarValores, ComparacionesTolerantes) {
  EXPECT_TRUE(EsIgual(1.0, 1.000005));
  EXPECT_FALSE(EsIgual(1.0, 1.00002));
  EXPECT_FALSE(EsIgual(0.0, 1e-5)); // the bound itself is outside
  EXPECT_TRUE(EsMenorOIgual(1.000005, 1.0));
  EXPECT_TRUE(EsMenorOIgual(0.5, 1.0));
  EXPECT_FALSE(EsMenorOIgual(1.00002, 1.0));
  EXPECT_TRUE(EsMayorOIgual(1.0, 1.000005));
  EXPECT_TRUE(EsMayorOIgual(2.0, 1.0));
  EXPECT_FALSE(EsMayorOIgual(1.0, 1.00002));
}

TEST(ComprobarValores, NormalizaAngulo) {
  struct Caso {
    double angulo, esperado;
  };
  const Caso casos[] = {
      {-PI_MEDIOS, TRES_PI_MEDIOS},
      {7 * PI, PI},
      {DOS_PI - 0.000005, 0.0}, // within the tolerance of a whole turn
      {-0.000005, 0.0},
      {-DOS_PI + 0.000005, 0.0},
      {DOS_PI, 0.0},
      {-DOS_PI, 0.0},
      {1.0, 1.0},
      {-7 * PI - 1.0, PI - 1.0},
  };
  // The 1e-9 margin is far tighter than the 0.000005 offsets in the table, so those rows pass only
  // if the result really snaps to 0.
  for (const Caso &c : casos) EXPECT_NEAR(NormalizaAngulo(c.angulo), c.esperado, 1e-9) << c.angulo;
  EXPECT_EQ(NormalizaAngulo(-0.000005), 0.0); // exactly 0, not a tiny value
  // Near 1e20 neighbouring doubles lie 16384 apart, far more than a turn, so only the range of the
  // result can be checked.
  for (double enorme : {1e300, -1e300, 1e20, -123456789.0}) {
    const double a = NormalizaAngulo(enorme);
    EXPECT_GE(a, 0.0) << enorme;
    EXPECT_LT(a, DOS_PI) << enorme;
  }
}

TEST(ComprobarValores, CuadranteIncluyeSuLimiteSuperior) {
  struct Caso {
    double angulo;
    int cuadrante;
  };
  // A limit belongs to the quadrant it closes. Negative angles are normalised first: -DOS_PI + 0.1
  // becomes 0.1, quadrant 1.
  const Caso casos[] = {
      {0, 1},          {PI_MEDIOS, 1},      {PI_MEDIOS + 0.000001, 1}, {PI_MEDIOS + 0.001, 2}, {PI, 2},
      {PI + 0.001, 3}, {TRES_PI_MEDIOS, 3}, {DOS_PI - 0.1, 4},         {-DOS_PI + 0.1, 1},     {-0.1, 4},
  };
  for (const Caso &c : casos) EXPECT_EQ(ObtenCuadranteAngulo(c.angulo), c.cuadrante) << c.angulo;
}

TEST(ComprobarValores, TextosNumericos) {
  struct Caso {
    const char *texto;
    bool numerico, positivo, noNegativo;
  };
  // Reading stops where the number can no longer continue, so "2,5" counts as 2. A value too large
  // for a double, such as 1e400, is still numeric and positive.
  const Caso casos[] = {
      {"12abc", true, true, true}, {"abc", false, false, false}, {"", false, false, false},
      {"0", true, false, true},    {"-0.5", true, false, false}, {"  2.5 m", true, true, true},
      {"2,5", true, true, true},   {"+3", true, true, true},     {".5", true, true, true},
      {"-", false, false, false},  {"1e400", true, true, true},  {"\t-1e-3", true, false, false},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(EsValorNumerico(c.texto), c.numerico) << '"' << c.texto << '"';
    EXPECT_EQ(EsValorPositivo(c.texto), c.positivo) << '"' << c.texto << '"';
    EXPECT_EQ(EsValorNoNegativo(c.texto), c.noNegativo) << '"' << c.texto << '"';
  }
  EXPECT_FALSE(EsValorNumerico(nullptr));
  EXPECT_FALSE(EsValorPositivo(nullptr));
}

TEST(ComprobarValores, TextosNumericosIgnoranLaConfiguracionRegional) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string anterior = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    std::setlocale(LC_NUMERIC, anterior.c_str());
    GTEST_SKIP() << "no locale with a decimal comma on this machine";
  }
  // With a comma locale a plain scan would read "0.5" as 0; the point is always the separator.
  const bool positivo = EsValorPositivo("0.5");
  // Read as 0, which is not positive; taking the comma as separator would give 0.5.
  const bool coma = EsValorPositivo("0,5");
  std::setlocale(LC_NUMERIC, anterior.c_str());
  EXPECT_TRUE(positivo);
  EXPECT_FALSE(coma);
}
