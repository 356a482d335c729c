/*
 * Checks conversion of bytes in several named code pages to UTF-8, including malformed and empty
 * input.
 */
#include "platform/pagina_codigos.h"

#include <gtest/gtest.h>

TEST(PaginaCodigos, ConvierteAUtf8) {
  const struct {
    const char *pagina;
    // Some literals below are split because a hex escape swallows following hex digits: "\xa4al"
    // would parse as \xa4a.
    std::string bytes;
    const char *utf8;
  } casos[] = {
      {"CP850",
       "Se\xa4"
       "al \x82",
       "Señal é"},
      {"CP932", "\x90}\x96\xca", "図面"},
      {"CP1253", "\xc1\xc2", "ΑΒ"},
      {"ISO-8859-2",
       "\xb3\xf3"
       "d\xbc",
       "łódź"},
      {"CP932", "a\x81", "a\xEF\xBF\xBD"}, // a double-byte character cut at the end
      {"CP1253",
       "\xaa"
       "b",
       "\xEF\xBF\xBD"
       "b"}, // a byte the code page leaves undefined
      {"CP850", "", ""},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.pagina);
    const auto r = PaginaCodigosAUtf8(c.pagina, c.bytes);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, c.utf8);
  }
  // An unknown page yields no value, whereas undecodable bytes still succeed with U+FFFD.
  EXPECT_FALSE(PaginaCodigosAUtf8("NO-EXISTE-9999", "abc").has_value());
}
