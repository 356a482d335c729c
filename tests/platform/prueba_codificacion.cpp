/*
 * Checks conversion between Windows-1252 and UTF-8, the validity test for UTF-8 and cutting text
 * at a byte limit.
 */
#include "platform/codificacion.h"

#include <gtest/gtest.h>

TEST(Codificacion, Cp1252IdaYVuelta) {
  // The literal is split because a hex escape swallows the hex digits after it: \xf1 followed by
  // "a" would be read as \xf1a.
  const std::string cp1252 = "Se\xf1"
                             "al \x80 \x93"
                             "cita\x94 \xe1";
  const std::string utf8 = Cp1252AUtf8(cp1252);
  EXPECT_EQ(utf8, "Señal € “cita” á");
  EXPECT_EQ(Utf8ACp1252(utf8), cp1252);
  // Characters outside the code page become "?", while the unassigned byte 0x81 becomes U+FFFD.
  EXPECT_EQ(Utf8ACp1252("γ≥"), "??");
  EXPECT_EQ(Cp1252AUtf8("\x81"), "\xEF\xBF\xBD");
}

TEST(Codificacion, ValidezYTextosExternos) {
  EXPECT_TRUE(EsUtf8Valido("Módulo de Cálculo"));
  EXPECT_FALSE(EsUtf8Valido("M\xf3"
                            "dulo"));
  EXPECT_FALSE(EsUtf8Valido("\xC3"));         // cut sequence
  EXPECT_FALSE(EsUtf8Valido("\xC0\xAF"));     // overlong
  EXPECT_FALSE(EsUtf8Valido("\xED\xA0\x80")); // surrogate
  EXPECT_EQ(TextoExternoAUtf8("M\xf3"
                              "dulo"),
            "Módulo");
  EXPECT_EQ(TextoExternoAUtf8("Módulo"), "Módulo");
}

TEST(Codificacion, CorteEnLimiteDeCaracter) {
  // ñ takes two bytes, so a limit of 2 would split it and "a" alone is kept.
  EXPECT_EQ(CortaUtf8("añb", 2), "a");
  EXPECT_EQ(CortaUtf8("añb", 3), "añ");
  EXPECT_EQ(CortaUtf8("abc", 10), "abc");
  EXPECT_EQ(CortaUtf8("€", 2), "");
}
