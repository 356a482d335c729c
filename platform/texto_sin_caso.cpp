#include "platform/texto_sin_caso.h"

#include "platform/codificacion.h"
#include "platform/mayusculas.h"

namespace {
// Base letters of U+00C0..U+00FF ('\0' where the character is not a letter with a base).
constexpr char kBaseLatin1[64 + 1] = "aaaaaaaceeeeiiii"   // C0..CF
                                     "dnooooo\0ouuuuyts"  // D0..DF (D7 ×, DE þ, DF ß)
                                     "aaaaaaaceeeeiiii"   // E0..EF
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

} // namespace

char32_t QuitaAcentoCodigo(char32_t cp) {
  cp = MinusculaCodigo(cp);
  if (cp >= 0xC0 && cp <= 0xFF && kBaseLatin1[cp - 0xC0] != '\0')
    return static_cast<unsigned char>(kBaseLatin1[cp - 0xC0]);
  if (cp >= 0x100 && cp <= 0x17F) return static_cast<unsigned char>(kBaseLatinA[cp - 0x100]);
  return cp;
}

int ComparaSinCaso(std::string_view a, std::string_view b) {
  // Two passes: letters without accents decide the order; accents only break ties.
  for (auto f : {QuitaAcentoCodigo, MinusculaCodigo}) {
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
