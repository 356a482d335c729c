/*
 * Holds a picture in a QImage and gives it pixel access, file loading and saving, and a drawing
 * context. Storage is RGB32 whatever the bit depth: a 16-bit bitmap drops the low bits when
 * LeePixel reads a pixel, while writes, fills and saved files keep what is stored.
 */
#include "platform/mapa_bits.h"

#include "platform/contexto_dispositivo.h"
#include "platform/datos_mapa_bits.h"
#include "platform/destino_qt.h"

#include <algorithm>

MapaBits::MapaBits(int32_t ancho, int32_t alto, int bitsPorPixel)
    : datos_(std::make_unique<DatosMapaBits>()) {
  datos_->imagen = QImage(std::max(ancho, 1), std::max(alto, 1), QImage::Format_RGB32);
  // A new QImage has undefined contents, so it has to be filled.
  datos_->imagen.fill(0xFF000000u);
  datos_->bitsPorPixel = (bitsPorPixel == 15 || bitsPorPixel == 16) ? 16 : 32;
  // Comes last because the target is given this bitmap, whose data must already exist. The member
  // order also destroys the context before the data.
  contexto_ = std::make_unique<ContextoDispositivo>(std::make_unique<DestinoMapaBits>(*this));
}

MapaBits::~MapaBits() = default;

std::unique_ptr<MapaBits> MapaBits::CargaFichero(const std::filesystem::path &ruta) {
  QImage imagen(QString::fromStdString(ruta.string()));
  if (imagen.isNull()) return nullptr;
  auto mapa = std::make_unique<MapaBits>(imagen.width(), imagen.height());
  // Replaces only the picture; the data object and the context made by the constructor stay in
  // place.
  mapa->datos_->imagen = imagen.convertToFormat(QImage::Format_RGB32);
  return mapa;
}

bool MapaBits::GuardaFichero(const std::filesystem::path &ruta) const {
  return datos_->imagen.save(QString::fromStdString(ruta.string()));
}

int32_t MapaBits::Ancho() const { return datos_->imagen.width(); }
int32_t MapaBits::Alto() const { return datos_->imagen.height(); }
int MapaBits::BitsPorPixel() const { return datos_->bitsPorPixel; }

COLORREF MapaBits::LeePixel(int32_t x, int32_t y) const {
  // No real pixel can equal this value, since RGB leaves the top byte at zero.
  if (x < 0 || y < 0 || x >= Ancho() || y >= Alto()) return 0xFFFFFFFFu;
  const uint8_t *p = datos_->imagen.constScanLine(y) + 4 * x; // blue, green, red, opaque
  COLORREF c = RGB(p[2], p[1], p[0]);
  // A 5-5-5 bitmap keeps the top five bits of each channel.
  return datos_->bitsPorPixel == 16 ? (c & 0x00F8F8F8u) : c;
}

void MapaBits::EscribePixel(int32_t x, int32_t y, COLORREF color) {
  if (x < 0 || y < 0 || x >= Ancho() || y >= Alto()) return;
  // scanLine detaches a QImage that shares its data, so a pointer obtained earlier from Fila may
  // no longer show the current pixels.
  reinterpret_cast<QRgb *>(datos_->imagen.scanLine(y))[x] =
      qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

void MapaBits::Rellena(COLORREF color) {
  datos_->imagen.fill(qRgb(GetRValue(color), GetGValue(color), GetBValue(color)));
}

const uint8_t *MapaBits::Fila(int32_t y) const {
  if (y < 0 || y >= Alto()) return nullptr;
  return datos_->imagen.constScanLine(y);
}

int32_t MapaBits::BytesPorFila() const { return static_cast<int32_t>(datos_->imagen.bytesPerLine()); }

ContextoDispositivo &MapaBits::Contexto() { return *contexto_; }
const ContextoDispositivo &MapaBits::Contexto() const { return *contexto_; }
