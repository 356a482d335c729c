#include "platform/mayusculas.h"

#include <gtest/gtest.h>

#include <string>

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

// Unicode's case folding, in every script: accented Greek capitals and final sigma, Latin Extended-B
// and Additional, Armenian, Georgian capitals, fullwidth letters; one character for one, so that
// "ß" is not "ss". Bytes that are not UTF-8 match only themselves.
TEST(Mayusculas, PlegadoUnicode) {
  struct Caso {
    const char *a, *b;
    bool iguales;
  } casos[] = {{"ΩΜΈΓΑ", "ωμέγα", true},
               {"ΆΈΉΊΌΎΏ", "άέήίόύώ", true},
               {"ΤΟΙΧΟΣ", "τοιχος", true}, // final sigma
               {"ΤΟΙΧΟΣ", "τοιχοσ", true},
               {"TƯỜNG", "tường", true},
               {"PEREȚI ȘI", "pereți și", true},
               {"ǄEMAL Ǉ", "ǆemal ǉ", true},
               {"ẞ", "ß", true},
               {"ԱՐՄԵՆ", "արմեն", true},
               {"ＭＵＲＯ", "ｍｕｒｏ", true},
               {"Catalogos.ini", "CATALOGOS.INI", true},
               {"Maße", "MASSE", false},
               {"ILUMINACIÓN", "ILUMINACION", false},
               {"abc", "abcd", false},
               {"a\xe9", "A\xc9", false}, // not UTF-8: no case
               {"a\xe9", "A\xe9", true},
               {"a\xe9", "a\xef\xbf\xbd", false}, // nor the replacement character
               {"", "", true}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(IgualSinMayusculasUnicode(c.a, c.b), c.iguales);
    EXPECT_EQ(PliegaMayusculasUnicode(c.a) == PliegaMayusculasUnicode(c.b), c.iguales);
  }
  EXPECT_EQ(PliegaMayusculasUnicode("TƯỜNG ΣΟΦΟΣ"), "tường σοφοσ");
  EXPECT_EQ(PliegaMayusculasUnicode("A\xff"
                                    "B"),
            "a\xff"
            "b"); // bytes that are not UTF-8 stay as they were
  EXPECT_EQ(PliegaMayusculasUnicode(std::string("A\0B", 3)), std::string("a\0b", 3));
}
