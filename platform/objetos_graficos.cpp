/*
 * Builds pens and brushes from values brought into range, and maps font faces and Symbol text to
 * what can be drawn. The functions keep no state between calls; the two font lookups share the
 * same folding of names to small letters.
 */
#include "platform/objetos_graficos.h"

#include <algorithm>
#include <cctype>

Pluma CreaPluma(int estilo, int32_t ancho, COLORREF color) {
  if (estilo < PS_SOLID || estilo > PS_INSIDEFRAME) estilo = PS_SOLID;
  // A negative width becomes 0, the pen of one device pixel.
  return Pluma{estilo, std::max<int32_t>(ancho, 0), color};
}

Brocha CreaBrochaSolida(COLORREF color) { return Brocha{BS_SOLID, color, HS_HORIZONTAL}; }
Brocha CreaBrochaNula() { return Brocha{BS_NULL, 0, HS_HORIZONTAL}; }
Brocha CreaBrochaTrama(int trama, COLORREF color) {
  // An unknown hatch falls back to horizontal lines; the brush stays hatched.
  if (trama < HS_HORIZONTAL || trama > HS_DIAGCROSS) trama = HS_HORIZONTAL;
  return Brocha{BS_HATCHED, color, trama};
}

namespace {
std::string Minusculas(std::string s) {
  // The cast matters: tolower is undefined for negative values, which bytes above 127 have where
  // char is signed.
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
} // namespace

std::string ObtenCaraInstalada(const std::string &cara) {
  struct Equivalencia {
    const char *cara;
    const char *instalada;
  };
  // Names here must be in small letters, as the key is folded before comparing. Installed faces
  // map to themselves, or "DejaVu Sans" would end in the default. Only whole names match: "Arial
  // Narrow" gets the default.
  static const Equivalencia tabla[] = {
      {"arial", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},
      {"ms sans serif", "DejaVu Sans"},
      {"verdana", "DejaVu Sans"},
      {"tahoma", "DejaVu Sans"},
      {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},
      {"symbol", "DejaVu Serif"},
      {"courier new", "Liberation Mono"},
      {"courier", "Liberation Mono"},
      {"liberation sans", "Liberation Sans"},
      {"liberation serif", "Liberation Serif"},
      {"liberation mono", "Liberation Mono"},
      {"dejavu sans", "DejaVu Sans"},
      {"dejavu serif", "DejaVu Serif"},
      {"dejavu sans mono", "DejaVu Sans Mono"},
  };
  const std::string clave = Minusculas(cara);
  for (const auto &e : tabla)
    if (clave == e.cara) return e.instalada;
  return "Liberation Sans";
}

bool EsFuenteSimbolos(const Fuente &fuente) {
  return fuente.juego == 2 || Minusculas(fuente.cara) == "symbol";
}

std::string TraduceTextoSimbolos(const std::string &texto) {
  // The letters of the symbol encoding, A to Z and a to z.
  static const char *const mayusculas[26] = {"Α", "Β", "Χ", "Δ", "Ε", "Φ", "Γ", "Η", "Ι", "ϑ", "Κ", "Λ", "Μ",
                                             "Ν", "Ο", "Π", "Θ", "Ρ", "Σ", "Τ", "Υ", "ς", "Ω", "Ξ", "Ψ", "Ζ"};
  static const char *const minusculas[26] = {"α", "β", "χ", "δ", "ε", "φ", "γ", "η", "ι", "ϕ", "κ", "λ", "μ",
                                             "ν", "ο", "π", "θ", "ρ", "σ", "τ", "υ", "ϖ", "ω", "ξ", "ψ", "ζ"};
  std::string salida;
  // Each Greek letter in the tables takes two bytes in UTF-8, so twice the length is always
  // enough.
  salida.reserve(texto.size() * 2);
  for (char c : texto) {
    // Works byte by byte: the bytes of a multi-byte UTF-8 character are all above 127, match
    // neither range and pass through unchanged. 'G' is index 6, "Γ".
    if (c >= 'A' && c <= 'Z')
      salida += mayusculas[c - 'A'];
    else if (c >= 'a' && c <= 'z')
      salida += minusculas[c - 'a'];
    else
      salida += c;
  }
  return salida;
}
