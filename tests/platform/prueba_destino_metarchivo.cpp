// The metafile recorder: the header it closes with, and objects and modes written only when they
// change, in the device units of the recording.
#include <gtest/gtest.h>

#include "platform/contexto_dispositivo.h"
#include "platform/destino_metarchivo.h"
#include "platform/registros_metarchivo.h"

#include <map>

namespace {
uint32_t L32(const std::string &b, size_t p) {
  return static_cast<uint8_t>(b[p]) | static_cast<uint8_t>(b[p + 1]) << 8 |
         static_cast<uint8_t>(b[p + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[p + 3])) << 24;
}
uint16_t L16(const std::string &b, size_t p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[p]) | static_cast<uint8_t>(b[p + 1]) << 8);
}

// Record types of an enhanced metafile with their count, and the records in order.
std::vector<uint32_t> RegistrosEMF(const std::string &b) {
  std::vector<uint32_t> r;
  for (size_t p = 0; p + 8 <= b.size(); p += L32(b, p + 4)) {
    r.push_back(L32(b, p));
    if (L32(b, p + 4) < 8) break;
  }
  return r;
}
} // namespace

TEST(DestinoMetarchivo, EMFConCabeceraYCambiosSoloCuandoCambian) {
  DestinoMetarchivo destino(DestinoMetarchivo::Formato::EMF, {0, 0, 100, 50}, {0, 0, 2645, 1322},
                            std::string("A\0B", 3));
  ContextoDispositivo dc(destino);
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 2, RGB(255, 0, 0)));
  dc.Rectangulo(10, 10, 20, 20);
  dc.Rectangulo(30, 10, 40, 20); // same pen, brush and modes: only the figure
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 2, RGB(0, 0, 255)));
  dc.Elipse(50, 10, 60, 20);
  const std::string b = destino.Cierra();
  ASSERT_GE(b.size(), 108u);
  EXPECT_EQ(L32(b, 40), kFirmaEMF);
  EXPECT_EQ(L32(b, 48), b.size()) << "total size";
  const std::vector<uint32_t> r = RegistrosEMF(b);
  EXPECT_EQ(L32(b, 52), r.size()) << "record count";
  EXPECT_EQ(r.front(), EMR_HEADER);
  EXPECT_EQ(r.back(), EMR_EOF);
  EXPECT_EQ(std::count(r.begin(), r.end(), EMR_CREATEPEN), 2);
  EXPECT_EQ(std::count(r.begin(), r.end(), EMR_CREATEBRUSHINDIRECT), 1);
  EXPECT_EQ(std::count(r.begin(), r.end(), EMR_SETROP2), 1);
  EXPECT_EQ(std::count(r.begin(), r.end(), EMR_RECTANGLE), 2);
  // The old pen is deleted once the new one is selected: two objects at most at once.
  EXPECT_EQ(std::count(r.begin(), r.end(), EMR_DELETEOBJECT), 1);
  EXPECT_EQ(L16(b, 56), 4) << "handles: the metafile, a pen, a brush and the replacing pen";
  EXPECT_EQ(L32(b, 60), 5u) << "'A', zero, 'B', zero, and the closing zero";
  EXPECT_EQ(destino.Cierra(), b) << "closing twice gives the same bytes";
}

TEST(DestinoMetarchivo, WMFEnUnidadesDelDispositivoYVentanaDeLosLimites) {
  DestinoMetarchivo destino(DestinoMetarchivo::Formato::WMF, {0, 0, 1270, 635});
  ContextoDispositivo dc(destino);
  dc.PonModoMapeo(MM_LOMETRIC); // 0.1 mm, y up, on a device of 1270 units per inch: × 5
  dc.Rectangulo(0, 0, 100, -50);
  const std::string b = destino.Cierra();
  EXPECT_EQ(L16(b, 0), 1);
  EXPECT_EQ(L16(b, 2), 9);
  EXPECT_EQ(L32(b, 6) * 2, b.size()) << "size in words";
  // The window is the bounds: SetWindowOrg (0, 0), SetWindowExt (635 high, 1270 wide).
  EXPECT_EQ(L16(b, 18 + 4), META_SETWINDOWORG);
  EXPECT_EQ(L16(b, 28 + 4), META_SETWINDOWEXT);
  EXPECT_EQ(L16(b, 28 + 6), 635);
  EXPECT_EQ(L16(b, 28 + 8), 1270);
  const size_t rect = b.rfind(std::string("\x1B\x04", 2));
  ASSERT_NE(rect, std::string::npos);
  EXPECT_EQ(L16(b, rect + 2), 250) << "bottom";
  EXPECT_EQ(L16(b, rect + 4), 500) << "right";
  EXPECT_EQ(L16(b, b.size() - 2), META_EOF);
}
