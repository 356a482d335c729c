#include "core/tabla_monedas.h"

#include "platform/modulo_idioma.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class TablaMonedasTest : public ::testing::Test {
protected:
  void SetUp() override { IniciaTablaMonedas(); }
};

// A row written as a language module's text overriding it: code, symbol, decimals, singular,
// plural and long name.
std::string TextoFila(const Moneda &m) {
  return m.codigo + "," + m.simbolo + "," + std::to_string(m.decimales) + "," + m.singular + "," + m.plural +
         "," + m.nombreLargo;
}
} // namespace

TEST_F(TablaMonedasTest, FilasIncorporadas) {
  const char *const filas[NUM_MONEDAS] = {
      "ESP,pts.,0,peseta,pesetas,pesetas españolas", "EUR,\u20ac,2,euro,euros,euros",
      "USD,$,2,dólar,dólares,dólares USA",           "GBP,\u00a3,2,libra,libras,libras esterlinas",
      "AUD,$,2,dólar,dólares,dólares australianos",  "SEK,kr.,2,corona,coronas,coronas suecas",
      "JPY,\u00a5,2,yen,yens,yens japoneses",
  };
  for (int i = 0; i < NUM_MONEDAS; i++) {
    const Moneda *m = ObtenMoneda(i);
    ASSERT_NE(m, nullptr) << i;
    EXPECT_EQ(TextoFila(*m), filas[i]) << i;
    // Its own text given back to the row changes nothing.
    AplicaTextoMoneda(i, filas[i]);
    EXPECT_EQ(TextoFila(*ObtenMoneda(i)), filas[i]) << i;
  }
  EXPECT_EQ(ObtenMoneda(NUM_MONEDAS), nullptr);
  EXPECT_EQ(ObtenMoneda(-1), nullptr);
}

TEST_F(TablaMonedasTest, BusquedaPorCodigo) {
  EXPECT_EQ(SimboloMoneda("eur"), "\u20ac");
  EXPECT_EQ(SimboloMoneda("Gbp"), "\u00a3");
  EXPECT_EQ(SimboloMoneda("XXX"), "XXX");
  EXPECT_EQ(SimboloMoneda(""), "");
  EXPECT_EQ(DecimalesMoneda("ESP"), 0);
  EXPECT_EQ(DecimalesMoneda("JPY"), 2);
  EXPECT_EQ(DecimalesMoneda("XXX"), 0);
  // Two rows with the symbol "$": each code finds its own row.
  EXPECT_EQ(BuscaMoneda("aud")->nombreLargo, "dólares australianos");
}

TEST_F(TablaMonedasTest, TextosQueSustituyenFilas) {
  // Only three fields: code, symbol and decimals change, the names stay.
  AplicaTextoMoneda(1, "EUR,EUR,3");
  const Moneda *eur = ObtenMoneda(1);
  EXPECT_EQ(eur->simbolo, "EUR");
  EXPECT_EQ(eur->decimales, 3);
  EXPECT_EQ(eur->singular, "euro");
  EXPECT_EQ(eur->nombreLargo, "euros");
  // An empty text changes nothing; decimals that are no number in range keep the old value.
  AplicaTextoMoneda(1, "");
  EXPECT_EQ(ObtenMoneda(1)->simbolo, "EUR");
  for (const char *malos : {"EUR,E,x", "EUR,E,-1", "EUR,E,1000000", "EUR,E,"}) {
    AplicaTextoMoneda(1, malos);
    EXPECT_EQ(ObtenMoneda(1)->decimales, 3) << malos;
  }
  // Codes are found in table order: a module giving two rows one code makes the first win.
  AplicaTextoMoneda(6, "SEK,S2,0");
  EXPECT_EQ(SimboloMoneda("sek"), "kr.");
  AplicaTextoMoneda(NUM_MONEDAS, "ZZZ,z,1"); // no such row: ignored
  EXPECT_EQ(SimboloMoneda("ZZZ"), "ZZZ");

  IniciaTablaMonedas();
  EXPECT_EQ(SimboloMoneda("EUR"), "\u20ac");
  EXPECT_EQ(DecimalesMoneda("JPY"), 2);
}

TEST_F(TablaMonedasTest, CargaDesdeUnModulo) {
  auto modulo = ModuloIdioma::CreaDesdeTexto("[cadenas]\n"
                                             "280\tESP,Pta,1,peseta,pesetas,Spanish pesetas\n"
                                             "282\tUSD,US$\n"
                                             "286\t\n");
  ASSERT_NE(modulo, nullptr);
  CargaTextosMonedas(modulo.get());
  EXPECT_EQ(SimboloMoneda("ESP"), "Pta");
  EXPECT_EQ(DecimalesMoneda("ESP"), 1);
  EXPECT_EQ(BuscaMoneda("ESP")->nombreLargo, "Spanish pesetas");
  EXPECT_EQ(SimboloMoneda("USD"), "US$");
  EXPECT_EQ(BuscaMoneda("USD")->nombreLargo, "dólares USA");
  EXPECT_EQ(SimboloMoneda("JPY"), "\u00a5"); // empty text: row kept
  EXPECT_EQ(SimboloMoneda("EUR"), "\u20ac"); // not in the module: row kept
  CargaTextosMonedas(nullptr);
  EXPECT_EQ(SimboloMoneda("ESP"), "Pta");

  // The built-in Spanish module carries the same rows as the built-in table.
  IniciaTablaMonedas();
  CargaTextosMonedas(ModuloIdioma::Programa());
  EXPECT_EQ(SimboloMoneda("EUR"), "\u20ac");
  EXPECT_EQ(BuscaMoneda("ESP")->nombreLargo, "pesetas españolas");
  EXPECT_EQ(DecimalesMoneda("JPY"), 2);
}
