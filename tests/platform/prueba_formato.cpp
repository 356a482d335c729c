#include "platform/formato.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(Formato, DecimalesRedondeanMitadesLejosDeCero) {
  struct Caso {
    double valor;
    int decimales;
    const char *esperado;
  };
  const Caso casos[] = {
      {2.5, 0, "3"},      {-2.5, 0, "-3"},     {0.125, 2, "0.13"},       {-0.125, 2, "-0.13"},
      {1.005, 2, "1.01"}, {-0.001, 2, "0.00"}, {1234.5678, 1, "1234.6"}, {0.0, 3, "0.000"},
  };
  for (const Caso &c : casos) EXPECT_EQ(FormateaDecimales(c.valor, c.decimales), c.esperado) << c.valor;
}

TEST(Formato, IgnoraLaConfiguracionRegionalDelUsuario) {
  const char *anterior = std::setlocale(LC_NUMERIC, nullptr);
  std::string guardado = anterior ? anterior : "C";
  // A locale with a decimal comma, when the machine has one; the helpers must not follow it.
  bool cambiado = std::setlocale(LC_NUMERIC, "es_ES.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(FormateaC("%.2lf|%d|%s", 3.25, 7, "x"), "3.25|7|x");
  EXPECT_EQ(LeeDouble(" 1.5 "), 1.5);
  std::setlocale(LC_NUMERIC, guardado.c_str());
  if (!cambiado) GTEST_LOG_(INFO) << "no comma locale here; checked in the C locale only";
}

TEST(Formato, LecturaEstrictaYPorPrefijo) {
  EXPECT_EQ(LeeDouble("1,5"), std::nullopt);
  EXPECT_EQ(LeeDouble(""), std::nullopt);
  EXPECT_EQ(LeeEntero("12x"), std::nullopt);
  EXPECT_EQ(LeeEntero(" -42\r\n"), -42);
  EXPECT_DOUBLE_EQ(LeeDoublePrefijo("2.75m"), 2.75);
  EXPECT_EQ(LeeEnteroPrefijo("abc"), 0);
  // Long outputs are not cut at any buffer size.
  std::string largo(1000, 'a');
  EXPECT_EQ(FormateaC("%s%s", largo.c_str(), largo.c_str()).size(), 2000u);
}

// The arguments a pattern takes: what a translation is compared by before its text replaces the
// program's own.
TEST(Formato, FirmaDeLasConversiones) {
  struct Caso {
    const char *patron, *firma;
  };
  const Caso casos[] = {
      {"sin conversiones", ""},
      {"100 %% seguro", ""},
      {"El documento:\n\n\" %s \"\n\nse ha creado", "s"},
      {"CURVAS_ISOLUX_a_%dm_y_%.2dcm", "ii"},
      {"%.2lf lux, %6.2lf m, %.lf º", "fff"},
      {"%ld elementos", "l"},
      {"%lld %zu %Lf %ls %p %c %x", "LzFSpii"},
      {"%*d|%-*.*s", "iiiis"},
      {"%s%s", "ss"},
      {"%n", "?"},
      {"%1$s", "?"},
      {"%y", "?"},
      {"final %", "?"},
      {"%-08.3", "?"},
  };
  for (const Caso &c : casos) EXPECT_EQ(FirmaFormatoC(c.patron), c.firma) << c.patron;
  // Count, kind and order all count.
  EXPECT_NE(FirmaFormatoC("%s %d"), FirmaFormatoC("%d %s"));
  EXPECT_NE(FirmaFormatoC("%d"), FirmaFormatoC("%ld"));
  EXPECT_EQ(FirmaFormatoC("%5.1f"), FirmaFormatoC("%e"));
}
