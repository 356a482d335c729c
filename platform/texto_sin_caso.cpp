#include "platform/texto_sin_caso.h"

#include "platform/codificacion.h"

namespace {
// Base letters of U+00C0..U+00FF ('\0' where the character is not a letter with a base).
constexpr char kBaseLatin1[64 + 1] = "aaaaaaaceeeeiiii"  // C0..CF
                                     "dnooooo\0ouuuuyts"  // D0..DF (D7 ×, DE þ, DF ß)
                                     "aaaaaaaceeeeiiii"  // E0..EF
                                     "dnooooo\0ouuuuyty"; // F0..FF (F7 ÷, FE þ)
// Base letters of U+0100..U+017F, Latin Extended-A.
constexpr char kBaseLatinA[128 + 1] = "aaaaaaccccccccdd"  // 0100
                                      "ddeeeeeeeeeegggg"  // 0110
                                      "gggghhhhiiiiiiii"  // 0120
                                      "iiiijjkkklllllll"  // 0130
                                      "lllnnnnnnnnnoooo"  // 0140
                                      "oooorrrrrrssssss"  // 0150
                                      "ssttttttuuuuuuuu"  // 0160
                                      "uuuuwwyyyzzzzzzs"; // 0170

std::string Transforma(std::string_view utf8, char32_t (*f)(char32_t)) {
  std::string r;
  r.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) AnnadeUtf8(r, f(SiguienteCodigoUtf8(utf8, pos)));
  return r;
}
} // namespace

char32_t PasaCodigoAMinuscula(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  if (cp >= 0x100 && cp <= 0x17F) {
    if (cp == 0x130) return 'i';
    if (cp == 0x178) return 0xFF;
    const bool parImpar = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if (parImpar) return (cp % 2 == 1) ? cp + 1 : cp;
    if (cp == 0x131 || cp == 0x138 || cp == 0x149 || cp == 0x17F) return cp;
    return (cp % 2 == 0) ? cp + 1 : cp;
  }
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 32;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
  return cp;
}

char32_t PasaCodigoAMayuscula(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
  if (cp == 0xFF) return 0x178;
  if (cp >= 0x100 && cp <= 0x17F) {
    if (cp == 0x131) return 'I';
    const bool parImpar = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if (parImpar) return (cp % 2 == 0) ? cp - 1 : cp;
    if (cp == 0x130 || cp == 0x138 || cp == 0x149 || cp == 0x17F) return cp;
    return (cp % 2 == 1) ? cp - 1 : cp;
  }
  if (cp >= 0x3B1 && cp <= 0x3CB && cp != 0x3C2) return cp - 32;
  if (cp >= 0x430 && cp <= 0x44F) return cp - 32;
  if (cp >= 0x450 && cp <= 0x45F) return cp - 80;
  return cp;
}

char32_t QuitaAcentoCodigo(char32_t cp) {
  cp = PasaCodigoAMinuscula(cp);
  if (cp >= 0xC0 && cp <= 0xFF && kBaseLatin1[cp - 0xC0] != '\0') return static_cast<unsigned char>(kBaseLatin1[cp - 0xC0]);
  if (cp >= 0x100 && cp <= 0x17F) return static_cast<unsigned char>(kBaseLatinA[cp - 0x100]);
  return cp;
}

std::string PasaAMinusculas(std::string_view utf8) { return Transforma(utf8, PasaCodigoAMinuscula); }
std::string PasaAMayusculas(std::string_view utf8) { return Transforma(utf8, PasaCodigoAMayuscula); }

bool SonIgualesSinCaso(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (PasaCodigoAMinuscula(SiguienteCodigoUtf8(a, i)) != PasaCodigoAMinuscula(SiguienteCodigoUtf8(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

int ComparaSinCaso(std::string_view a, std::string_view b) {
  // Two passes: letters without accents decide the order; accents only break ties.
  for (auto f : {QuitaAcentoCodigo, PasaCodigoAMinuscula}) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
      const char32_t x = f(SiguienteCodigoUtf8(a, i)), y = f(SiguienteCodigoUtf8(b, j));
      if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
  }
  return 0;
}
