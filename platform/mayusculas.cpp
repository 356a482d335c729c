/*
 * Changes and compares letter case in UTF-8 text, in two families. One maps code points by fixed
 * ranges of Latin, Greek and Cyrillic letters; the other uses Qt's Unicode case folding and keeps
 * invalid bytes distinct. Comparisons in both walk the two texts one code point at a time, without
 * building converted copies.
 */
#include "platform/mayusculas.h"

#include "platform/codificacion.h"

#include <QChar>
#include <QString>

char32_t MinusculaCodigo(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if (cp < 0xC0) return cp;
  // 0xD7 is the multiplication sign, which sits among the capitals and has no small form.
  if (cp <= 0xDE) return cp == 0xD7 ? cp : cp + 0x20;
  if (cp >= 0x100 && cp <= 0x137) return cp | 1u; // pairs capital (even), small (odd)
  // Here the capital is the odd one: 0x139 becomes 0x13A, and an even code is already small.
  if (cp >= 0x139 && cp <= 0x148) return (cp & 1u) ? cp + 1 : cp;
  if (cp >= 0x14A && cp <= 0x177) return cp | 1u;
  // The small form of this letter lies back in Latin-1, away from its capital.
  if (cp == 0x178) return 0xFF;
  if (cp >= 0x179 && cp <= 0x17E) return (cp & 1u) ? cp + 1 : cp;
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 0x20;
  // This Cyrillic block lies 0x50 from its small letters, not 0x20: 0x401 becomes 0x451.
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
  return cp;
}

char32_t MayusculaCodigo(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
  if (cp < 0xE0) return cp;
  if (cp <= 0xFE) return cp == 0xF7 ? cp : cp - 0x20;
  if (cp == 0xFF) return 0x178;
  if (cp >= 0x100 && cp <= 0x137) return cp & ~1u;
  if (cp >= 0x139 && cp <= 0x148) return (cp & 1u) ? cp : cp - 1;
  if (cp >= 0x14A && cp <= 0x177) return cp & ~1u;
  if (cp >= 0x179 && cp <= 0x17E) return (cp & 1u) ? cp : cp - 1;
  // 0x3C2 is the final sigma; subtracting 0x20 would give 0x3A2, which is not a letter.
  if (cp >= 0x3B1 && cp <= 0x3CB && cp != 0x3C2) return cp - 0x20;
  if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
  if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
  return cp;
}

bool IgualSinMayusculas(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (MinusculaCodigo(SiguienteCodigoUtf8(a, i)) != MinusculaCodigo(SiguienteCodigoUtf8(b, j)))
      return false;
  // Both texts must be used up, or "ab" would equal "abc".
  return i == a.size() && j == b.size();
}

namespace {
template <typename F>
std::string Transforma(std::string_view texto, F f) {
  std::string r;
  r.reserve(texto.size());
  for (size_t i = 0; i < texto.size();) {
    size_t inicio = i;
    char32_t cp = SiguienteCodigoUtf8(texto, i);
    // Copying the source bytes also keeps a genuine U+FFFD unchanged.
    if (cp == 0xFFFD) {
      r.append(texto.substr(inicio, i - inicio)); // keep bytes that are not UTF-8 as they were
      continue;
    }
    AnnadeUtf8(r, f(cp));
  }
  return r;
}
} // namespace

std::string AMinusculas(std::string_view texto) { return Transforma(texto, MinusculaCodigo); }
std::string AMayusculas(std::string_view texto) { return Transforma(texto, MayusculaCodigo); }

namespace {
// The code point of `texto` at `pos` (advancing it) folded as Unicode folds it; a byte that is not
// UTF-8 gives a value of its own past the last code point, so that it matches only itself.
char32_t SiguientePlegado(std::string_view texto, size_t &pos) {
  const size_t inicio = pos;
  const char32_t cp = SiguienteCodigoUtf8(texto, pos);
  if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 0x20 : cp;
  // A genuine U+FFFD takes three bytes, so a length of one marks a bad byte. Byte 0xE9 becomes
  // 0x1100E9, above the last code point 0x10FFFF.
  if (cp == 0xFFFD && pos - inicio == 1) return 0x110000 + static_cast<unsigned char>(texto[inicio]);
  return QChar::toCaseFolded(cp);
}
} // namespace

std::string PliegaMayusculasUnicode(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (size_t i = 0; i < texto.size();) {
    const size_t inicio = i;
    const char32_t cp = SiguientePlegado(texto, i);
    if (cp >= 0x110000)
      r.push_back(texto[inicio]); // a byte that is not UTF-8, as it was
    else
      AnnadeUtf8(r, cp);
  }
  return r;
}

bool IgualSinMayusculasUnicode(std::string_view a, std::string_view b) {
  // Identical bytes need no decoding or folding.
  if (a == b) return true;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (SiguientePlegado(a, i) != SiguientePlegado(b, j)) return false;
  return i == a.size() && j == b.size();
}
