/*
 * Checks that raw pixels and bitmap files become JPEG data of the right size, and that a JPEG file
 * is loaded with its bytes unchanged. Qt decodes the encoded result, so the encoder is judged by a
 * separate reader. Unusable input must give false.
 */
#include "platform/imagen_jpeg.h"

#include <gtest/gtest.h>

#include <QImage>

#include "comun/entorno_pruebas.h"

TEST(ImagenJPEG, CodificaPixelesYLeeElFichero) {
  std::vector<uint32_t> pixeles(30 * 20, 0xFFFF0000);
  // Index 16 * 30 = 480 starts row 16, so rows 16 to 19 are blue. Row 16 is also a JPEG block
  // edge, which keeps the two colours out of one block.
  for (size_t i = 16 * 30; i < pixeles.size(); ++i) pixeles[i] = 0xFF0000FF; // blue bottom rows
  ImagenJPEG jpeg;
  ASSERT_TRUE(CodificaPixelesEnJPEG(pixeles.data(), 30, 20, jpeg));
  EXPECT_EQ(jpeg.ancho, 30);
  EXPECT_EQ(jpeg.alto, 20);
  ASSERT_GE(jpeg.datos.size(), 4u);
  EXPECT_EQ(jpeg.datos.substr(0, 2), "\xFF\xD8");
  QImage leida;
  ASSERT_TRUE(leida.loadFromData(reinterpret_cast<const uchar *>(jpeg.datos.data()),
                                 static_cast<int>(jpeg.datos.size()), "JPEG"));
  // JPEG is lossy, so the colours are bounded, not compared exactly. Blue at row 19 also shows
  // that the rows are not flipped.
  EXPECT_GT(qRed(leida.pixel(5, 2)), 200);
  EXPECT_GT(qBlue(leida.pixel(15, 19)), 150);

  const auto fichero = EscribeFicheroPrueba(CarpetaPrueba() / "a.jpg", jpeg.datos);
  ImagenJPEG desdeFichero;
  ASSERT_TRUE(CargaImagenJPEGFichero(fichero, desdeFichero));
  EXPECT_EQ(desdeFichero.datos, jpeg.datos); // kept as written, not encoded again
  EXPECT_EQ(desdeFichero.ancho, 30);
  EXPECT_FALSE(CodificaPixelesEnJPEG(pixeles.data(), 0, 20, jpeg));
  EXPECT_FALSE(CodificaPixelesEnJPEG(nullptr, 30, 20, jpeg));
}

TEST(ImagenJPEG, MapaDeBitsDeFicheroYFicherosMalos) {
  QImage bmp(8, 4, QImage::Format_RGB32);
  bmp.fill(qRgb(0, 200, 0));
  const auto ruta = CarpetaPrueba() / "b.bmp";
  ASSERT_TRUE(bmp.save(QString::fromStdString(ruta.string()), "BMP"));
  ImagenJPEG jpeg;
  ASSERT_TRUE(ConvierteFicheroBMPEnJPEG(ruta, jpeg));
  EXPECT_EQ(jpeg.ancho, 8);
  EXPECT_EQ(jpeg.alto, 4);
  // The content decides, not the .jpg name.
  const auto texto = EscribeFicheroPrueba(CarpetaPrueba() / "t.jpg", "no soy una imagen");
  EXPECT_FALSE(CargaImagenJPEGFichero(texto, jpeg));
  EXPECT_FALSE(ConvierteFicheroBMPEnJPEG(texto, jpeg));
  EXPECT_FALSE(CargaImagenJPEGFichero(CarpetaPrueba() / "falta.jpg", jpeg));
  EXPECT_FALSE(CargaImagenJPEGFichero(ruta, jpeg)); // a bitmap is not a JPEG file
}
