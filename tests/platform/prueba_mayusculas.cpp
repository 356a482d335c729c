#include "platform/mayusculas.h"

#include <gtest/gtest.h>

TEST(Mayusculas, ComparacionYConversion) {
  struct Caso {
    const char *a, *b;
    bool iguales;
  } casos[] = {{"Catalogos.ini", "CATALOGOS.INI", true},
               {"Señal", "SEÑAL", true},
               {"Ÿ", "ÿ", true},
               {"Łódź", "ŁÓDŹ", true},
               {"Ωμεγα", "ΩΜΕΓΑ", true},
               {"Москва", "МОСКВА", true},
               {"abc", "abcd", false},
               {"×", "÷", false}};
  for (const Caso &c : casos) EXPECT_EQ(IgualSinMayusculas(c.a, c.b), c.iguales) << c.a << " / " << c.b;
  EXPECT_EQ(AMayusculas("Módulo de cálculo ÿ"), "MÓDULO DE CÁLCULO Ÿ");
  EXPECT_EQ(AMinusculas("QORVE_Catálogo"), "qorve_catálogo");
  EXPECT_EQ(AMinusculas("a\xff"
                        "B"),
            "a\xff"
            "b"); // bytes that are not UTF-8 stay as they were
}
