/*
 * Checks three helpers of the DXF text decoder with tables of input and expected result: the code
 * page name, the choice of UTF-8 by version, and the Unicode escapes.
 */
#include "dxf/decodificador_texto_dxf.h"

#include <gtest/gtest.h>

TEST(DecodificadorTextoDXF, NombresDePaginaDeCodigos) {
  // Case and trailing blanks do not matter. Empty, incomplete or unknown names fall back to
  // CP1252.
  const std::pair<const char *, const char *> casos[] = {
      {"ANSI_1252", "CP1252"}, {"ansi_1250", "CP1250"},     {"dos850", "CP850"},
      {"DOS932", "CP932"},     {"ISO8859-2", "ISO-8859-2"}, {"MAC-ROMAN", "MACINTOSH"},
      {"big5", "BIG5"},        {"KSC5601", "CP949"},        {"ANSI_1252  ", "CP1252"},
      {"", "CP1252"},          {"ANSI_", "CP1252"},         {"DOS85x", "CP1252"},
      {"UTF8", "CP1252"},
  };
  for (const auto &[dxf, c] : casos) EXPECT_EQ(NombrePaginaCodigosDXF(dxf), c) << dxf;
}

TEST(DecodificadorTextoDXF, VersionDecideUtf8) {
  // Needs the AC prefix and a number of at least 1021.
  const std::pair<const char *, bool> casos[] = {
      {"AC1009", false}, {"AC1018", false}, {"AC1021", true}, {"AC1032", true},
      {"ac1024", true},  {"", false},       {"AC10", false},  {"XX1027", false},
  };
  for (const auto &[version, utf8] : casos) {
    DecodificadorTextoDXF d;
    d.PonVersion(version);
    EXPECT_EQ(d.EsUtf8(), utf8) << version;
  }
}

TEST(DecodificadorTextoDXF, EscapesUnicode) {
  // A lone surrogate becomes U+FFFD, and an escape without four hexadecimal digits stays as it is.
  // Of two backslashes, only the second belongs to the escape.
  const std::pair<const char *, const char *> casos[] = {
      {"\\U+00C4x", "Äx"},          {"\\u+00e4", "ä"},          {"\\U+D800", "\xEF\xBF\xBD"},
      {"\\U+12G4", "\\U+12G4"},     {"fin\\U+00", "fin\\U+00"}, {"\\\\U+0041", "\\A"},
      {"sin escape", "sin escape"},
  };
  for (const auto &[entrada, salida] : casos)
    EXPECT_EQ(SustituyeEscapesUnicodeDXF(entrada), salida) << entrada;
}
