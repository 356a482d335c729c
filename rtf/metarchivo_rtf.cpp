#include "rtf/metarchivo_rtf.h"

namespace {
uint32_t Lee32(std::string_view b, size_t pos) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[pos])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[pos + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[pos + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[pos + 3])) << 24;
}
uint16_t Lee16(std::string_view b, size_t pos) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[pos]) |
                               static_cast<unsigned char>(b[pos + 1]) << 8);
}
constexpr size_t kCabeceraEMF = 88;
constexpr size_t kCabeceraColocable = 22;
constexpr size_t kCabeceraWMF = 18;
} // namespace

std::optional<MetarchivoRTF> LeeMetarchivoRTF(std::string_view b) {
  MetarchivoRTF m;
  if (b.size() >= kCabeceraEMF && Lee32(b, 40) == 0x464D4520) {
    const uint32_t total = Lee32(b, 48);
    if (total < kCabeceraEMF || total > b.size()) return std::nullopt;
    m.tipo = MetarchivoRTF::Tipo::EMF;
    m.bits.assign(b.substr(0, total));
    m.tieneLimites = true;
    for (int i = 0; i < 4; ++i) m.limites[i] = static_cast<int32_t>(Lee32(b, 24 + 4 * i));
    return m;
  }
  if (b.size() >= kCabeceraColocable + kCabeceraWMF && Lee32(b, 0) == 0x9AC6CDD7) {
    m.tipo = MetarchivoRTF::Tipo::WMF;
    m.bits.assign(b.substr(kCabeceraColocable));
    m.tieneLimites = true;
    for (int i = 0; i < 4; ++i) m.limites[i] = static_cast<int16_t>(Lee16(b, 6 + 2 * i));
    return m;
  }
  if (b.size() >= kCabeceraWMF && Lee16(b, 0) <= 1 && Lee16(b, 2) == 9) {
    m.tipo = MetarchivoRTF::Tipo::WMF;
    m.bits.assign(b);
    return m;
  }
  return std::nullopt;
}
