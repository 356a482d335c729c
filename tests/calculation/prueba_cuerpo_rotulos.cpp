// The sign side of a device body: face angles and their order, "up" directions, sign panels and
// the pictogram placement; and the signage manager's per-product pictogram dispatchers, which
// hand each face of the category to the products window.
#include "luminarias_prueba.h"

#include "calculation/cuerpo_producto.h"
#include "comun/listas_catalogo_prueba.h"
#include "comun/vista_plano_prueba.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/gestor_sennalizacion.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/ficha_rotulo.h"
#include "core/gestor_productos.h"
#include "core/lista.h"
#include "core/punto.h"
#include "core/vista_plano.h"
#include "platform/destino_registro.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class CuerpoRotulos : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    Referencia("ISO", "ISOTROPA.NRL", 100.0);
    VaciaFichasRotulo();
    // A close view: 6 pixels are shorter than the body's half-length, so the body keeps its size.
    AjustaVentanaPlanoPrueba(Plan(), 0, 4, 4, 0, 800, 800);
  }
  static void Ficha(int32_t codigo, const char *ambito, const char *tipo) {
    FichaRotulo *f = AnnadeFichaRotuloPrueba(codigo, ambito, tipo);
    f->Anchura = 200;
    f->Altura = 100;
  }
  ProductoColocado *ConRotulos(std::initializer_list<std::pair<int32_t, int32_t>> caras) {
    ProductoColocado *p = Coloca("ISO", 2, 2, 2.5);
    p->tablaRotulos = CreaTablaCarasRotulo();
    for (auto [bit, codigo] : caras) {
      p->tablaRotulos->caras[ObtenIndiceCara(bit)].codigoRotulo = codigo;
      p->carasConRotulo = static_cast<uint16_t>(p->carasConRotulo | bit);
      p->carasPosibles = static_cast<uint16_t>(p->carasPosibles | bit);
    }
    return p;
  }
};

TEST_F(CuerpoRotulos, AngulosDeLasCarasYSuOrdenSegunLaInclinacion) {
  ProductoColocado *p = Coloca("ISO", 2, 2, 2.5);
  const struct {
    double alfa;
    std::vector<int32_t> orden;
  } casos[] = {
      {0.0, {1, 2, 4, 8, 16, 32}}, {0.5, {1, 4, 8, 16, 2, 32}}, {1.5707963267944118, {4, 1, 8, 16, 32, 2}}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.alfa);
    p->alfa = c.alfa;
    double angulos[6], ordenados[6];
    int32_t caras[6];
    CalculaAngulosCaras(p, angulos);
    for (double a : angulos) {
      EXPECT_GE(a, 0.0);
      EXPECT_LE(a, PI);
    }
    OrdenaCarasPorAngulo(angulos, caras, ordenados);
    EXPECT_EQ(std::vector<int32_t>(caras, caras + 6), c.orden);
    for (int i = 1; i < 6; ++i) EXPECT_LE(ordenados[i - 1], ordenados[i]);
    EXPECT_EQ(ObtenAnguloCara(p, caras[0]), ordenados[0]);
  }
  EXPECT_EQ(ObtenAnguloCara(nullptr, 1), 0.0);
}

// Face 1's panel is the outline grown around the body; a side face's panel is a strip outside it.
TEST_F(CuerpoRotulos, PanelesDeRotuloFueraDelCuerpo) {
  ProductoColocado *p = ConRotulos({{1, 5}, {2, 5}});
  Punto cara[5], panel[5];
  ASSERT_TRUE(CalculaPoligonoCara(Plan(), p, cara, 0, 1));
  ASSERT_TRUE(CalculaPoligonoRotulo(Plan(), p, panel, 0, 1));
  const Punto c = CalculaCentroProducto(Plan(), p, 0);
  double l = 0, w = 0;
  ObtenMedidasProducto(Plan(), &l, &w, nullptr, 0);
  // Grown by W / 3 on each side, centred on the product.
  EXPECT_NEAR(std::fabs(panel[0].x - p->x), l + w / 3.0, 1e-9);
  EXPECT_NEAR(std::fabs(panel[0].y - p->y), w + w / 3.0, 1e-9);
  EXPECT_NEAR(cara[0].x - c.x + p->x, p->x - l, 1e-9);
  ASSERT_TRUE(CalculaPoligonoRotulo(Plan(), p, panel, 0, 2));
  for (int i = 0; i < 4; ++i)
    EXPECT_GT(panel[i].y - p->y, w) << "face 2's strip stands beyond the body's side";
  EXPECT_FALSE(CalculaPoligonoRotulo(Plan(), p, panel, 0, 32));
  EXPECT_FALSE(CalculaPoligonoRotulo(Plan(), nullptr, panel, 0, 1));
}

TEST_F(CuerpoRotulos, ColocacionDelPictogramaConElTamannoDeSuFicha) {
  Ficha(5, "EVAC", "INT");
  ProductoColocado *p = ConRotulos({{2, 5}});
  ColocacionPictograma c;
  ASSERT_TRUE(CalculaColocacionPictograma(Plan(), p, 2, &c, 0));
  EXPECT_EQ(c.anclaje, 1);
  EXPECT_NEAR(c.ancho, 0.2, 1e-9) << "200 mm";
  EXPECT_NEAR(c.alto, 0.1, 1e-9);
  EXPECT_GE(c.rotacion, 0.0);
  EXPECT_LT(c.rotacion, DOS_PI);
  Punto r[4];
  CalculaRectanguloPictograma(c, 0.0, r);
  EXPECT_NEAR(std::hypot(r[1].x - r[0].x, r[1].y - r[0].y), 0.2, 1e-9);
  EXPECT_NEAR(std::hypot(r[3].x - r[0].x, r[3].y - r[0].y), 0.1, 1e-9);
  // Centred on the face's edge, beyond the body on face 2's side.
  const double mx = (r[0].x + r[1].x) / 2, my = (r[0].y + r[1].y) / 2;
  EXPECT_NEAR(mx, p->x, 1e-6);
  EXPECT_GT(my, p->y);
  Punto grande[4];
  CalculaRectanguloPictograma(c, 0.01, grande);
  EXPECT_NEAR(std::hypot(grande[1].x - grande[0].x, grande[1].y - grande[0].y), 0.22, 1e-9);
  EXPECT_FALSE(CalculaColocacionPictograma(Plan(), p, 32, &c, 0));
}

TEST_F(CuerpoRotulos, ArribaDeLasCarasLateralesEsVerticalEnElTecho) {
  ProductoColocado *p = Coloca("ISO", 2, 2, 2.5);
  double u[3];
  for (int32_t cara : {2, 4, 8, 16}) {
    ASSERT_TRUE(CalculaArribaCara(cara, p, u));
    EXPECT_NEAR(std::fabs(u[2]), 1.0, 1e-9) << cara;
  }
  EXPECT_FALSE(CalculaArribaCara(64, p, u));
  EXPECT_EQ(u[0], 0.0);
}

// The dispatchers hand the products window the faces of the category (and, for the numbered
// plans, only the externally lit and photoluminescent ones); a signed face without a sheet gives -2
// and the others are still drawn.
TEST_F(CuerpoRotulos, LosDespachadoresEntreganLasCarasDeLaCategoria) {
  Ficha(5, "EVAC", "INT");
  Ficha(6, "evac", "EXT");
  Ficha(7, "FIRE", "FOT");
  ProductoColocado *p = ConRotulos({{1, 5}, {2, 6}, {4, 7}, {8, 99}});
  std::vector<std::string> llamadas;
  FuncionesInterfazCalculo f;
  f.dibujaPictogramaRotulo = [&](ContextoDispositivo &, int32_t cara, int32_t mono, ProductoColocado *q) {
    EXPECT_EQ(q, p);
    llamadas.push_back("P" + std::to_string(cara) + "/" + std::to_string(mono));
  };
  f.dibujaRotuloNumerado = [&](ContextoDispositivo &, int32_t cara, int32_t *contador, ProductoColocado *) {
    ++*contador;
    llamadas.push_back("N" + std::to_string(cara) + "#" + std::to_string(*contador));
  };
  PonFuncionesInterfazCalculo(f);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  const GestorSennalizacion &g = ObtenGestorSennalizacion();
  EXPECT_EQ(g.DibujaPictogramasLuminaria(dc, p, "EVAC", 1),
            GestorSennalizacion::PICTOGRAMAS_LUMINARIA_SIN_FICHA);
  EXPECT_EQ(llamadas, (std::vector<std::string>{"P1/1", "P2/1"}));
  llamadas.clear();
  int32_t contador = 3;
  EXPECT_EQ(g.NumeraRotulosExternos(dc, p, "EVAC", &contador),
            GestorSennalizacion::PICTOGRAMAS_LUMINARIA_SIN_FICHA);
  EXPECT_EQ(g.NumeraRotulosExternos(dc, p, "FIRE", &contador),
            GestorSennalizacion::PICTOGRAMAS_LUMINARIA_SIN_FICHA);
  EXPECT_EQ(llamadas, (std::vector<std::string>{"N2#4", "N4#5"}));
  p->carasConRotulo = 1;
  EXPECT_EQ(g.DibujaPictogramasLuminaria(dc, p, "INFOR", 0), GestorSennalizacion::PICTOGRAMAS_LUMINARIA_OK);
}

// The body worked out once (as the products window draws every face from it) gives, bit for bit,
// the faces, corners and angles that the per-face functions work out each on their own: turned,
// tilted and wall products, the three mounting kinds, a reference that is not loaded, a close and
// a far view, colour and monochrome sizes.
TEST_F(CuerpoRotulos, ElCuerpoDeUnaVezDaLasMismasCarasQueCadaCaraPorSuCuenta) {
  const struct {
    const char *referencia;
    double alfa, beta, gamma;
    uint16_t carasPosibles;
    double vista; // metres across the 800-pixel view
  } casos[] = {
      {"ISO", 0.0, 0.0, 0.0, 0, 4},           {"ISO", 0.0, 0.0, 1.1, 2, 4},
      {"ISO", 0.5, 0.3, 2.9, 8, 4},           {"ISO", PI_MEDIOS, 0.0, 0.7, 2 | 8, 4},
      {"ISO", PI_MEDIOS, 1.2, -2.0, 16, 300}, {"ISO", 2.6, -0.4, 5.5, 4 | 16, 300},
      {"ISO", PI, 0.0, 0.25, 1, 300},         {"NADA", 0.8, 0.0, 1.0, 8, 4},
  };
  for (const auto &c : casos) {
    for (int32_t monocromo : {0, 1}) {
      SCOPED_TRACE(::testing::Message()
                   << c.referencia << " alfa " << c.alfa << " beta " << c.beta << " gamma " << c.gamma
                   << " view " << c.vista << " mono " << monocromo);
      AjustaVentanaPlanoPrueba(Plan(), 0, c.vista, c.vista, 0, 800, 800);
      ProductoColocado *p = Coloca(c.referencia, 1.3, 2.7, 2.5, c.alfa, c.gamma);
      p->beta = c.beta;
      p->carasPosibles = c.carasPosibles;
      CuerpoProducto cuerpo;
      ASSERT_TRUE(CalculaCuerpoProducto(Plan(), p, monocromo, &cuerpo));
      const Punto centro = CalculaCentroProducto(Plan(), p, monocromo);
      EXPECT_EQ(cuerpo.centro.x, centro.x);
      EXPECT_EQ(cuerpo.centro.y, centro.y);
      for (int32_t cara : {1, 2, 4, 8, 16, 32}) {
        Punto solo[5], deUnaVez[5];
        ASSERT_TRUE(CalculaPoligonoCara(Plan(), p, solo, monocromo, cara));
        ASSERT_TRUE(ObtenPoligonoCaraCuerpo(cuerpo, cara, deUnaVez));
        for (int i = 0; i < 5; ++i) {
          EXPECT_EQ(deUnaVez[i].x, solo[i].x - centro.x + p->x) << "face " << cara << " point " << i;
          EXPECT_EQ(deUnaVez[i].y, solo[i].y - centro.y + p->y) << "face " << cara << " point " << i;
        }
        for (int32_t n = 1; n <= 4; ++n) {
          Punto esquina{};
          ASSERT_TRUE(ObtenEsquinaCara(Plan(), p, cara, &esquina, monocromo, n));
          const Punto &q = deUnaVez[ObtenIndiceEsquina(n, cara)];
          EXPECT_EQ(q.x, esquina.x) << "face " << cara << " corner " << n;
          EXPECT_EQ(q.y, esquina.y) << "face " << cara << " corner " << n;
        }
      }
      Punto nada[5];
      EXPECT_FALSE(ObtenPoligonoCaraCuerpo(cuerpo, 64, nada));
      double solos[6], deUnaVez[6];
      CalculaAngulosCaras(p, solos);
      CalculaAngulosCarasCuerpo(cuerpo, deUnaVez);
      for (int i = 0; i < 6; ++i) EXPECT_EQ(deUnaVez[i], solos[i]) << "face index " << i;
    }
  }
  CuerpoProducto vacio;
  EXPECT_FALSE(CalculaCuerpoProducto(Plan(), nullptr, 0, &vacio));
}

} // namespace
