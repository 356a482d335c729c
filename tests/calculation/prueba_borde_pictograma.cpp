// Where a face's pictogram stands, for every orientation a product takes: the edge it stands on is
// an edge of the face that carries pictograms (corners 1-2 or 3-4 as ObtenEsquinaCara numbers
// them, moved outwards by the separation along the angle returned), the face's centre lies on the
// inner side, and the pictogram's rectangle has one of its long sides centred on that edge.
#include "luminarias_prueba.h"

#include "comun/vista_plano_prueba.h"
#include "calculation/cuerpo_producto.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/vista_plano.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class BordePictograma : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    Referencia("ISO", "ISOTROPA.NRL", 100.0);
  }
  void Vista(double lado) { AjustaVentanaPlanoPrueba(Plan(), 0, lado, lado, 0, 800, 800); }
};

bool Cerca(Punto a, Punto b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; }

TEST_F(BordePictograma, ElBordeEsUnLadoDeLaCaraYElRectanguloSeApoyaEnEl) {
  const struct {
    double alfa, beta, gamma;
  } orientaciones[] = {{0.0, 0.0, 0.0},  {0.5, 0.3, 2.9}, {PI_MEDIOS, 0.0, 0.7},
                       {2.6, -0.4, 5.5}, {PI, 0.0, 0.25}, {PI_MEDIOS, 1.2, -2.0}};
  constexpr double kSeparacion = 0.01;
  for (double vista : {4.0, 400.0}) {
    Vista(vista);
    for (const auto &o : orientaciones) {
      ProductoColocado *p = Coloca("ISO", vista * 0.37, vista * 0.61, 2.5);
      p->alfa = o.alfa;
      p->beta = o.beta;
      p->gamma = o.gamma;
      for (int32_t monocromo : {0, 1}) {
        for (int32_t cara : {1, 2, 4, 8, 16}) {
          SCOPED_TRACE(::testing::Message()
                       << "view " << vista << " alfa " << o.alfa << " beta " << o.beta << " gamma " << o.gamma
                       << " mono " << monocromo << " face " << cara);
          double normal[3], arriba[3];
          ASSERT_TRUE(CalculaNormalCara(cara, p, normal));
          ASSERT_TRUE(CalculaArribaCara(cara, p, arriba));
          double angulo = 0;
          Punto borde[2];
          ASSERT_TRUE(CalculaBordePictograma(Plan(), p, cara, monocromo, &angulo, borde, normal, arriba,
                                             kSeparacion));
          Punto esquinas[4];
          for (int32_t n = 1; n <= 4; ++n)
            ASSERT_TRUE(ObtenEsquinaCara(Plan(), p, cara, &esquinas[n - 1], monocromo, n));
          int cuales[2] = {-1, -1};
          for (int k = 0; k < 2; ++k) {
            const Punto atras{borde[k].x - kSeparacion * std::cos(angulo),
                              borde[k].y - kSeparacion * std::sin(angulo)};
            for (int n = 0; n < 4; ++n)
              if (Cerca(atras, esquinas[n])) cuales[k] = n;
            EXPECT_GE(cuales[k], 0) << "end " << k << " is not a corner of the face";
          }
          EXPECT_NE(cuales[0], cuales[1]);
          // Corners 1-2 and 3-4 are the face's edges that carry a pictogram; 1-3 and 2-4 when
          // corners 1 and 2 fall together (a face seen edge-on).
          const int menor = std::min(cuales[0], cuales[1]), mayor = std::max(cuales[0], cuales[1]);
          if (Cerca(esquinas[0], esquinas[1]))
            EXPECT_TRUE((menor == 0 && mayor == 2) || (menor == 1 && mayor == 3)) << menor << "-" << mayor;
          else
            EXPECT_TRUE((menor == 0 && mayor == 1) || (menor == 2 && mayor == 3)) << menor << "-" << mayor;
          // The face's centre is not beyond the edge: outwards is away from it.
          Punto centro{};
          ASSERT_TRUE(CalculaCentroCara(Plan(), p, cara, monocromo, &centro));
          const double haciaCentro =
              (centro.x - borde[0].x) * std::cos(angulo) + (centro.y - borde[0].y) * std::sin(angulo);
          EXPECT_LE(haciaCentro, 1e-9);

          ColocacionPictograma c;
          ASSERT_TRUE(CalculaColocacionPictograma(Plan(), p, cara, &c, monocromo));
          Punto r[4];
          CalculaRectanguloPictograma(c, 0.0, r);
          const Punto medio{(borde[0].x + borde[1].x) / 2, (borde[0].y + borde[1].y) / 2};
          const Punto abajo{(r[0].x + r[1].x) / 2, (r[0].y + r[1].y) / 2};
          const Punto arribaR{(r[2].x + r[3].x) / 2, (r[2].y + r[3].y) / 2};
          EXPECT_TRUE(Cerca(abajo, medio) || Cerca(arribaR, medio))
              << "the rectangle does not stand on the edge's middle";
        }
      }
    }
  }
}

} // namespace
