// The shell's own pictures where a user must tell them apart: the signage categories' pictures
// beside their boxes, which differ by their white mark and not only by their colour, and the
// delete glyph of the menus, drawn whatever the desktop's icon theme.
#include "interfaz/imagenes_interfaz.h"

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The picture's white pixels, as a mask of 0 and 1 of its size.
std::vector<int> Blancos(const QPixmap &p) {
  const QImage i = p.toImage().convertToFormat(QImage::Format_RGB32);
  std::vector<int> m;
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x) m.push_back(qGray(i.pixel(x, y)) > 200 ? 1 : 0);
  return m;
}

} // namespace

TEST(ImagenesInterfaz, LasCategoriasSeDistinguenSinSuColor) {
  for (const QSize tam : {QSize(22, 14), QSize(18, 12)}) {
    SCOPED_TRACE(tam.width());
    const std::array<std::vector<int>, 3> marcas = {Blancos(ImagenCategoriaSennalizacion("EVAC", tam)),
                                                    Blancos(ImagenCategoriaSennalizacion("FIRE", tam)),
                                                    Blancos(ImagenCategoriaSennalizacion("INFOR", tam))};
    for (size_t a = 0; a < 3; ++a) {
      int blancos = 0;
      for (int b : marcas[a]) blancos += b;
      EXPECT_GT(blancos, 4) << "category " << a << " has no mark to see";
      for (size_t b = a + 1; b < 3; ++b) {
        int distintos = 0;
        for (size_t k = 0; k < marcas[a].size(); ++k) distintos += marcas[a][k] != marcas[b][k];
        EXPECT_GT(distintos, 6) << "categories " << a << " and " << b << " differ only by colour";
      }
    }
    EXPECT_EQ(ImagenCategoriaSennalizacion("evac", tam).toImage(), ImagenCategoriaSennalizacion("EVAC", tam).toImage());
  }
}

TEST(ImagenesInterfaz, GlifoDeBorrarSinTemaDelEscritorio) {
  const QString tema = QIcon::themeName();
  QIcon::setThemeName(QStringLiteral("tema-que-no-existe"));
  const QIcon icono = IconoInterfaz(GlifoInterfaz::Borrar);
  EXPECT_FALSE(icono.isNull());
  EXPECT_FALSE(icono.pixmap(16, 16).isNull());
  QIcon::setThemeName(tema);
}
