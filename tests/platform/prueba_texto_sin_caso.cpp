/*
 * Checks text comparison that ignores case, in UTF-8 and beyond ASCII: equality, ordering, and the
 * reduction of one code point to its plain small letter.
 */
#include "platform/mayusculas.h"
#include "platform/texto_sin_caso.h"

#include <gtest/gtest.h>

TEST(TextoSinCaso, IgualdadSinCasoConAcentos) {
  struct Caso {
    const char *a, *b;
    bool iguales;
  };
  // The last pair ends in a byte that is never valid UTF-8: it must still equal itself while the
  // letter before it is matched without case.
  const Caso casos[] = {
      {"SEÑAL", "señal", true},  {"Ángulo Ñ", "áNGULO ñ", true},
      {"ÇÉÏÔÜ", "çéïôü", true},  {"ŁÓDŹ", "łódź", true},
      {"ΣΩ", "σω", true},        {"ДОМ", "дом", true},
      {"senal", "señal", false}, {"e", "é", false},
      {"abc", "abcd", false},    {"", "", true},
      {"ÿ", "Ÿ", true},          {"a\xff", "A\xff", true},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(IgualSinMayusculas(c.a, c.b), c.iguales) << c.a << " / " << c.b;
    // The ordering must give 0 exactly for the pairs the equality accepts.
    EXPECT_EQ(ComparaSinCaso(c.a, c.b) == 0, c.iguales) << c.a << " / " << c.b;
  }
}

TEST(TextoSinCaso, OrdenPorLetraAntesQueAcento) {
  EXPECT_LT(ComparaSinCaso("Ángel", "Beta"), 0);  // accented A sorts among the A's
  EXPECT_LT(ComparaSinCaso("angel", "Ángel"), 0); // and after the plain letter on a tie
  EXPECT_GT(ComparaSinCaso("zeta", "Ñu"), 0);
  // Without the mark both begin with "nu", and "nube" goes on, so length decides before the accent
  // is looked at.
  EXPECT_GT(ComparaSinCaso("nube", "ñu"), 0); // ñ orders as an n with a mark
  EXPECT_LT(ComparaSinCaso("ab", "ABC"), 0);
  EXPECT_GT(ComparaSinCaso("b", "A"), 0);
}

TEST(TextoSinCaso, LetraSinAcento) {
  EXPECT_EQ(QuitaAcentoCodigo(U'É'), U'e');
  EXPECT_EQ(QuitaAcentoCodigo(U'ñ'), U'n');
  EXPECT_EQ(QuitaAcentoCodigo(U'Ł'), U'l');
  EXPECT_EQ(QuitaAcentoCodigo(U'Q'), U'q');
  // × sits among the accented capitals of Latin-1, so a plain shift to small letters would turn it
  // into ÷.
  EXPECT_EQ(QuitaAcentoCodigo(U'×'), U'×');
}
