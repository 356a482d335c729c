/*
 * Fills an ImagenJPEG from files or from pixels in memory. A JPEG file is decoded only to check it
 * and learn its size, and its own bytes are kept; other sources become a QImage that is encoded
 * through one common save step, after flattening where there may be transparency. The result is
 * written only once everything has succeeded, so a failed call leaves the caller's picture as it
 * was.
 */
#include "platform/imagen_jpeg.h"

#include "platform/datos_mapa_bits.h"
#include "platform/mapa_bits.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

namespace {
bool Guarda(const QImage &opaca, ImagenJPEG &imagen) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !opaca.save(&buffer, "JPEG")) return false;
  imagen.ancho = opaca.width();
  imagen.alto = opaca.height();
  imagen.datos.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

bool Codifica(const QImage &origen, ImagenJPEG &imagen) {
  if (origen.isNull()) return false;
  // An opaque picture (the plans, the graphs) is encoded as it is: flattening it would give back
  // the same pixels through two full copies.
  if (origen.format() == QImage::Format_RGB32) return Guarda(origen, imagen);
  // JPEG has no alpha: flatten onto white so transparent parts do not turn black.
  QImage opaca(origen.size(), QImage::Format_RGB32);
  opaca.fill(Qt::white);
  {
    // The inner block frees this converted copy before encoding starts.
    QImage conAlfa = origen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaca.height(); ++y) {
      const QRgb *origenFila = reinterpret_cast<const QRgb *>(conAlfa.constScanLine(y));
      QRgb *destino = reinterpret_cast<QRgb *>(opaca.scanLine(y));
      for (int x = 0; x < opaca.width(); ++x) {
        const QRgb p = origenFila[x];
        const int a = qAlpha(p);
        // A premultiplied channel is at most its alpha, so the sum stays within 255. Black at
        // alpha 128 gives 0 + 127 = 127, a mid grey; alpha 0 gives 255, pure white.
        const auto mezcla = [a](int c) { return c + (255 - a); }; // premultiplied over white
        destino[x] = qRgb(mezcla(qRed(p)), mezcla(qGreen(p)), mezcla(qBlue(p)));
      }
    }
  }
  return Guarda(opaca, imagen);
}

bool LeeFichero(const std::filesystem::path &fichero, QByteArray &bytes) {
  QFile f(QString::fromStdString(fichero.string()));
  if (!f.open(QIODevice::ReadOnly)) return false;
  bytes = f.readAll();
  // readAll has no failure result of its own, so a read cut short shows only in the error state.
  return f.error() == QFileDevice::NoError;
}
} // namespace

bool CargaImagenJPEGFichero(const std::filesystem::path &fichero, ImagenJPEG &imagen) {
  QByteArray bytes;
  if (!LeeFichero(fichero, bytes)) return false;
  QImage decodificada;
  if (!decodificada.loadFromData(bytes, "JPEG")) return false;
  imagen.ancho = decodificada.width();
  imagen.alto = decodificada.height();
  // Stores the file's bytes and not a new encoding, so no quality is lost.
  imagen.datos.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

bool ConvierteFicheroBMPEnJPEG(const std::filesystem::path &fichero, ImagenJPEG &imagen) {
  QByteArray bytes;
  if (!LeeFichero(fichero, bytes)) return false;
  QImage mapa;
  if (!mapa.loadFromData(bytes, "BMP")) return false;
  return Codifica(mapa, imagen);
}

bool CodificaPixelesEnJPEG(const uint32_t *pixeles, int32_t ancho, int32_t alto, ImagenJPEG &imagen) {
  if (!pixeles || ancho <= 0 || alto <= 0) return false;
  // This QImage wraps the caller's memory without copying it; the pixels need to stay valid only
  // until this call returns. Being RGB32, it goes through Codifica without the flattening step.
  QImage mapa(reinterpret_cast<const uchar *>(pixeles), ancho, alto, static_cast<qsizetype>(ancho) * 4,
              QImage::Format_RGB32);
  return Codifica(mapa, imagen);
}

bool CodificaMapaBitsEnJPEG(const MapaBits &mapa, ImagenJPEG &imagen) {
  const QImage &origen = mapa.Datos().imagen;
  if (mapa.BitsPorPixel() == 32 && origen.format() == QImage::Format_RGB32) return Guarda(origen, imagen);
  // A 5-5-5 bitmap keeps the top five bits of each channel, as its pixels read.
  const int32_t w = mapa.Ancho(), h = mapa.Alto();
  QImage copia(w, h, QImage::Format_RGB32);
  if (copia.isNull()) return false;
  // 0xF8 clears the low three bits of a channel, so 0x47 is encoded as 0x40, the same value
  // LeePixel reports.
  const uint32_t canal = mapa.BitsPorPixel() == 16 ? 0xF8u : 0xFFu;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t *fila = mapa.Fila(y);
    auto *destino = reinterpret_cast<uint32_t *>(copia.scanLine(y));
    for (int32_t x = 0; x < w; ++x) {
      // Bytes lie as blue, green, red, so p[2] is the red that goes into bits 16 to 23.
      const uint8_t *p = fila + 4 * x;
      destino[x] = 0xFF000000u | (p[2] & canal) << 16 | (p[1] & canal) << 8 | (p[0] & canal);
    }
  }
  return Guarda(copia, imagen);
}
