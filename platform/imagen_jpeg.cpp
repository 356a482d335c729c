#include "platform/imagen_jpeg.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

namespace {
bool Codifica(const QImage &origen, ImagenJPEG &imagen) {
  if (origen.isNull()) return false;
  // JPEG has no alpha: flatten onto white so transparent parts do not turn black.
  QImage opaca(origen.size(), QImage::Format_RGB32);
  opaca.fill(Qt::white);
  {
    QImage conAlfa = origen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaca.height(); ++y) {
      const QRgb *origenFila = reinterpret_cast<const QRgb *>(conAlfa.constScanLine(y));
      QRgb *destino = reinterpret_cast<QRgb *>(opaca.scanLine(y));
      for (int x = 0; x < opaca.width(); ++x) {
        const QRgb p = origenFila[x];
        const int a = qAlpha(p);
        const auto mezcla = [a](int c) { return c + (255 - a); }; // premultiplied over white
        destino[x] = qRgb(mezcla(qRed(p)), mezcla(qGreen(p)), mezcla(qBlue(p)));
      }
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !opaca.save(&buffer, "JPEG")) return false;
  imagen.ancho = opaca.width();
  imagen.alto = opaca.height();
  imagen.datos.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

bool LeeFichero(const std::filesystem::path &fichero, QByteArray &bytes) {
  QFile f(QString::fromStdString(fichero.string()));
  if (!f.open(QIODevice::ReadOnly)) return false;
  bytes = f.readAll();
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
  QImage mapa(reinterpret_cast<const uchar *>(pixeles), ancho, alto, static_cast<qsizetype>(ancho) * 4,
              QImage::Format_RGB32);
  return Codifica(mapa, imagen);
}
