/*
 * Checks the text helpers: counting and taking fields by separator, removing or replacing
 * characters, getting a file name from a path, trimming blanks and changing to upper case. Some
 * return a new text, with no value for null input; others change the caller's buffer, so their
 * tests use writable arrays.
 */
#include "core/textos.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Textos, CamposPorSeparador) {
  // A text has one field more than it has separators, so ";" has 2, but an empty or null text has
  // 0.
  struct Caso {
    const char *texto, *sep;
    int campos;
  } cuentas[] = {{"a;b;c", ";", 3}, {"abc", ";", 1},      {"", ";", 0},  {nullptr, ";", 0},
                 {";", ";", 2},     {"a, b, c", ", ", 3}, {"abc", "", 1}};
  for (const Caso &c : cuentas)
    EXPECT_EQ(CuentaCampos(c.texto, c.sep), c.campos) << (c.texto ? c.texto : "null");

  // Fields are numbered from 1. An empty field gives "", while a number out of range gives no
  // value.
  EXPECT_EQ(ObtenCampo("a;b;c", ";", 2), "b");
  EXPECT_EQ(ObtenCampo("a;b;c", ";", 3), "c");
  EXPECT_EQ(ObtenCampo("a;b", ";", 3), std::nullopt);
  EXPECT_EQ(ObtenCampo("a;;c", ";", 2), "");
  EXPECT_EQ(ObtenCampo("línea 1\nlínea 2", "\n", 2), "línea 2");
  EXPECT_EQ(ObtenCampo("a;b", ";", 0), std::nullopt);
  EXPECT_EQ(ObtenCampo(nullptr, ";", 1), std::nullopt);
  EXPECT_EQ(ObtenCampo("EUR,€,2", ",", 2), "€");
}

TEST(Textos, CaracteresYBlancos) {
  EXPECT_EQ(QuitaCaracter("a\r\nb\r\n", '\r'), "a\nb\n");
  EXPECT_EQ(QuitaCaracter(nullptr, '\r'), std::nullopt);

  char t[] = "C:\\a\\b.txt";
  ReemplazaCaracter(t, '\\', '/');
  EXPECT_STREQ(t, "C:/a/b.txt");
  // Replacing with the terminator would cut the text short, so the call leaves it unchanged.
  ReemplazaCaracter(t, '/', '\0');
  EXPECT_STREQ(t, "C:/a/b.txt");
  ReemplazaCaracter(static_cast<char *>(nullptr), 'a', 'b');

  EXPECT_EQ(NombreFicheroDeRuta("/p/FOTO/lum.ldt"), "lum.ldt");
  EXPECT_EQ(NombreFicheroDeRuta("lum.ldt"), "lum.ldt");
  EXPECT_EQ(NombreFicheroDeRuta("/p/"), "");

  struct Caso {
    // A text of blanks alone keeps one here, whereas QuitaBlancos leaves nothing.
    const char *antes, *despues;
  } finales[] = {{"abc  \t ", "abc"}, {"   ", " "}, {"", ""}, {" a", " a"}};
  for (const Caso &c : finales) {
    char buf[16];
    std::strcpy(buf, c.antes);
    QuitaBlancosFinales(buf);
    EXPECT_STREQ(buf, c.despues) << "[" << c.antes << "]";
  }
  EXPECT_EQ(QuitaBlancos("  a b \t"), "a b");
  EXPECT_EQ(QuitaBlancos("   "), "");
  EXPECT_EQ(QuitaBlancos(nullptr), std::nullopt);

  char m[] = "señal ñandú-1 ÿ";
  EXPECT_EQ(PasaAMayusculas(m), 0);
  EXPECT_STREQ(m, "SEÑAL ÑANDÚ-1 Ÿ");
  EXPECT_EQ(PasaAMayusculas(nullptr), -1);
}
