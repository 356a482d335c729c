/*
 * Hands out numbers for texts from a table in memory and counts how often each text was added, so
 * a number keeps its text until it has been deleted as many times.
 */
#include "platform/atomo_global.h"

#include <map>

namespace {

constexpr uint16_t PRIMER_ATOMO = 0xC000;
constexpr size_t MAXIMO_TEXTO_ATOMO = 255;

struct Atomo {
  std::string texto;
  int cuenta = 0;
};

std::map<uint16_t, Atomo> &Tabla() {
  static std::map<uint16_t, Atomo> tabla;
  return tabla;
}

} // namespace

uint16_t AnnadeAtomoGlobal(const std::string &texto) {
  if (texto.empty() || texto.size() > MAXIMO_TEXTO_ATOMO || texto.find('\0') != std::string::npos) return 0;
  auto &tabla = Tabla();
  for (auto &[numero, atomo] : tabla)
    if (atomo.texto == texto) {
      atomo.cuenta++;
      return numero;
    }
  // The lowest free number is taken, so one freed by BorraAtomoGlobal can soon stand for another
  // text. The counter has 32 bits because a uint16_t would wrap from 0xFFFF to 0 and never fail
  // the test.
  for (uint32_t n = PRIMER_ATOMO; n <= 0xFFFF; n++)
    if (!tabla.count(static_cast<uint16_t>(n))) {
      tabla[static_cast<uint16_t>(n)] = Atomo{texto, 1};
      return static_cast<uint16_t>(n);
    }
  return 0;
}

void BorraAtomoGlobal(uint16_t atomo) {
  auto it = Tabla().find(atomo);
  if (it == Tabla().end()) return;
  // A text added twice has a count of 2: the first deletion leaves 1 and the atom stays, the
  // second leaves 0 and removes it.
  if (--it->second.cuenta <= 0) Tabla().erase(it);
}

std::optional<std::string> ObtenNombreAtomoGlobal(uint16_t atomo) {
  auto it = Tabla().find(atomo);
  if (it == Tabla().end()) return std::nullopt;
  return it->second.texto;
}

int CuentaAtomosGlobales() { return static_cast<int>(Tabla().size()); }
