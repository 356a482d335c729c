/*
 * Escaping and encoding are separate steps: `CodificaTextoRTF` lets braces and backslashes through
 * as RTF syntax, so foreign text must pass through `EscapaTextoRTF` first, and only once, or its
 * backslashes double.
 */
#include "rtf/texto_rtf.h"

#include "platform/codificacion.h"
#include "platform/formato.h"

std::string EscapaTextoRTF(std::string_view texto) {
  std::string d;
  d.reserve(texto.size() + 8);
  for (char c : texto) {
    if (c == '\\' || c == '{' || c == '}') d += '\\';
    d += c;
  }
  return d;
}

namespace {
// RTF reads the number of \u as a signed 16-bit value.
void AnnadeUnicode(std::string &d, unsigned unidad) {
  d += FormateaC("\\u%d?", static_cast<int>(static_cast<int16_t>(static_cast<uint16_t>(unidad))));
}
} // namespace

std::string CodificaTextoRTF(std::string_view utf8) {
  std::string d;
  d.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[pos]);
    if (c < 0x80) { // the common case: control words and plain text
      d += static_cast<char>(c);
      ++pos;
      continue;
    }
    const char32_t cp = SiguienteCodigoUtf8(utf8, pos);
    const int byte = CodigoCp1252(cp);
    if (byte >= 0) {
      d += static_cast<char>(byte);
    } else if (cp > 0xFFFF) {
      const char32_t v = cp - 0x10000;
      AnnadeUnicode(d, 0xD800 + (v >> 10));
      AnnadeUnicode(d, 0xDC00 + (v & 0x3FF));
    } else {
      AnnadeUnicode(d, cp);
    }
  }
  return d;
}
