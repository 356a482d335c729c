#include "rtf/texto_rtf.h"

#include <gtest/gtest.h>

TEST(TextoRTF, EscapaLosCaracteresDeControl) {
  const struct {
    const char *texto, *esperado;
  } casos[] = {
      {"Proyecto {A}", "Proyecto \\{A\\}"},
      {"C:\\planos\\uno", "C:\\\\planos\\\\uno"},
      {"\\par}{", "\\\\par\\}\\{"},
      {"sin cambios: áé €\n", "sin cambios: áé €\n"},
      {"", ""},
  };
  for (const auto &c : casos) EXPECT_EQ(EscapaTextoRTF(c.texto), c.esperado) << c.texto;
}

TEST(TextoRTF, CodificaEnWindows1252YUnicode) {
  const struct {
    const char *utf8;
    std::string esperado;
  } casos[] = {
      {"\\f0 Año", "\\f0 A\xF1o"},
      {"€ “x” ÿ", "\x80 \x93x\x94 \xFF"},
      {"Ω≥", "\\u937?\\u8805?"},
      {"\xEF\xBF\xBF", "\\u-1?"},   // U+FFFF: the number is a signed 16-bit value
      {"😀", "\\u-10179?\\u-8704?"}, // beyond the basic plane: two surrogates
      {"a\xFF"
       "b",
       "a\\u-3?b"}, // an invalid byte becomes U+FFFD
  };
  for (const auto &c : casos) EXPECT_EQ(CodificaTextoRTF(c.utf8), c.esperado) << c.utf8;
}
