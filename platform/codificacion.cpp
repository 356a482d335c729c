/*
 * Converts between UTF-8, code points and Windows-1252 bytes. SiguienteCodigoUtf8 is the one
 * decoder, used by both validation and conversion to Windows-1252, and AnnadeUtf8 is its matching
 * encoder. Bad input raises no error: it becomes U+FFFD or the caller's substitute. The table for
 * 0x80..0x9F serves both directions, so a change to it alters reading and writing alike.
 */
#include "platform/codificacion.h"

namespace {
// Code points of bytes 0x80..0x9F in Windows-1252; 0 marks the undefined ones.
constexpr char32_t kAlto1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

void AnnadeUtf8(std::string &d, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    d += static_cast<char>(cp);
  } else if (cp < 0x800) {
    d += static_cast<char>(0xC0 | (cp >> 6));
    d += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
    d += static_cast<char>(0xE0 | (cp >> 12));
    d += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    d += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    d += static_cast<char>(0xF0 | (cp >> 18));
    d += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    d += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    d += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The caller must ensure pos < s.size(), since the first byte is read unchecked.
char32_t SiguienteCodigoUtf8(std::string_view s, size_t &pos) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(pos);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int n = 0;
  char32_t cp = 0, minimo = 0;
  if ((c & 0xE0) == 0xC0) {
    n = 1;
    cp = c & 0x1F;
    // Smallest code point that needs this length; it rejects overlong forms such as C0 80, which
    // would decode to 0.
    minimo = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 2;
    cp = c & 0x0F;
    minimo = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 3;
    cp = c & 0x07;
    minimo = 0x10000;
  } else {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= n; ++i) {
    if (pos + i >= s.size() || (b(pos + i) & 0xC0) != 0x80) {
      // Skips only the lead byte, so the byte that broke the sequence is read afresh: E2 41 gives
      // U+FFFD and then 'A'.
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b(pos + i) & 0x3F);
  }
  if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += n + 1;
  return cp;
}

bool EsUtf8Valido(std::string_view s) {
  size_t pos = 0;
  while (pos < s.size()) {
    size_t antes = pos;
    char32_t cp = SiguienteCodigoUtf8(s, pos);
    // A genuine U+FFFD in the text is EF BF BD and advances three bytes; only a decoding error
    // advances one.
    if (cp == 0xFFFD && pos == antes + 1 && static_cast<unsigned char>(s[antes]) >= 0x80) return false;
  }
  return true;
}

std::string Cp1252AUtf8(std::string_view bytes) {
  std::string d;
  d.reserve(bytes.size());
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      d += ch;
    else if (c < 0xA0)
      AnnadeUtf8(d, kAlto1252[c - 0x80] ? kAlto1252[c - 0x80] : 0xFFFD);
    else
      AnnadeUtf8(d, c);
  }
  return d;
}

std::string TextoExternoAUtf8(std::string_view bytes) {
  // Decided for the whole text: a single invalid byte makes all of it read as Windows-1252.
  return EsUtf8Valido(bytes) ? std::string(bytes) : Cp1252AUtf8(bytes);
}

int CodigoCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kAlto1252[i] && kAlto1252[i] == cp) return 0x80 + i;
  return -1;
}

std::string Utf8ACp1252(std::string_view utf8, char sustituto) {
  std::string d;
  d.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    int c = CodigoCp1252(SiguienteCodigoUtf8(utf8, pos));
    d += c < 0 ? sustituto : static_cast<char>(c);
  }
  return d;
}

std::string_view CortaUtf8(std::string_view s, size_t max_bytes) {
  if (s.size() <= max_bytes) return s;
  // Steps back over continuation bytes to a character start. For 61 E2 82 AC and a limit of 3, the
  // cut moves from 3 to 1 and leaves "a". The result is a view into the caller's text.
  size_t corte = max_bytes;
  while (corte > 0 && (static_cast<unsigned char>(s[corte]) & 0xC0) == 0x80) --corte;
  return s.substr(0, corte);
}
