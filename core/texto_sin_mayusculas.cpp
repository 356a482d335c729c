/*
 * Compares two UTF-8 texts one code point at a time, folding both sides to lower case.
 */
#include "core/texto_sin_mayusculas.h"

#include "platform/codificacion.h"

namespace {
char32_t Minuscula(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // Á (0xC1) gives á (0xE1). 0xD7 is the multiplication sign, which has no case; adding 32 would
  // make it equal to the division sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}
} // namespace

bool SonIgualesSinMayusculas(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (Minuscula(SiguienteCodigoUtf8(a, i)) != Minuscula(SiguienteCodigoUtf8(b, j))) return false;
  return i == a.size() && j == b.size();
}
