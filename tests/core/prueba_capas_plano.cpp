#include "core/capas_plano.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/almacen_recintos.h"
#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"

namespace {

class CapasPlanoPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    plano = CreaPlano();
    IniciaPlano(nullptr, plano);
    for (const char *n : {"MUROS", "COTAS"}) AnnadeCapaDXF(plano->capas, CreaCapaDXF(n, 0, 7, "CONTINUOUS"));
    // Elements in this order: MUROS, own area, MUROS, COTAS, MUROS (the last at the tail).
    for (const char *capa : {"MUROS", "", "MUROS", "COTAS", "MUROS"}) {
      Recinto *r = CreaRecinto(*capa ? RECINTO_DIBUJO_DXF : RECINTO_AREA);
      if (*capa) r->capa = BuscaCapaDXF(plano->capas, capa);
      ListaAnnade(plano->recintos, r);
    }
  }
  void TearDown() override { LiberaPlano(plano); }
  std::vector<int> Tipos() {
    std::vector<int> v;
    for (int32_t i = 1; i <= ListaObtenNumElementos(plano->recintos); ++i)
      v.push_back(static_cast<Recinto *>(ListaObtenElemento(plano->recintos, i))->tipo);
    return v;
  }
  Plano *plano = nullptr;
};

TEST_F(CapasPlanoPrueba, BorrarUnaCapaQuitaSusElementosAunSeguidosYAlFinal) {
  EXPECT_EQ(BorraCapaDXF(plano, "MUROS"), 0);
  EXPECT_EQ(Tipos(), (std::vector<int>{RECINTO_AREA, RECINTO_DIBUJO_DXF}));
  EXPECT_EQ(BuscaCapaDXF(plano->capas, "MUROS"), nullptr);
  EXPECT_NE(BuscaCapaDXF(plano->capas, "COTAS"), nullptr);
  // An absent layer changes nothing.
  EXPECT_EQ(BorraCapaDXF(plano, "MUROS"), 0);
  EXPECT_EQ(ListaObtenNumElementos(plano->recintos), 2);
  // A layer is named in any letter case, as CAD programs name it.
  EXPECT_EQ(BorraCapaDXF(plano, "cotas"), 0);
  EXPECT_EQ(BuscaCapaDXF(plano->capas, "COTAS"), nullptr);
  EXPECT_EQ(Tipos(), (std::vector<int>{RECINTO_AREA}));
  EXPECT_EQ(BorraCapaDXF(nullptr, "COTAS"), 0);
}

TEST_F(CapasPlanoPrueba, ConvertirUnaCapaLaHaceParedesPropias) {
  ConvierteCapaEnObstaculos(plano, "MUROS");
  EXPECT_EQ(Tipos(), (std::vector<int>{RECINTO_PARED, RECINTO_AREA, RECINTO_PARED, RECINTO_DIBUJO_DXF,
                                       RECINTO_PARED}));
  auto *r = static_cast<Recinto *>(ListaObtenElemento(plano->recintos, 1));
  EXPECT_EQ(r->capa, nullptr);
  EXPECT_EQ(ListaObtenNumElementos(plano->capas), 1);
  ConvierteCapaEnObstaculos(plano, "NADA");
  EXPECT_EQ(ListaObtenNumElementos(plano->capas), 1);
}

// Drawing elements keep their points in their import's store until they become walls: memory
// short for one wall's point list converts none of the layers asked for (their elements stay
// drawings on them, the layers stay); with the memory, all of them are converted at once.
TEST_F(CapasPlanoPrueba, SinMemoriaNingunaCapaSeConvierte) {
  AlmacenRecintos almacen;
  for (const char *capa : {"MUROS", "COTAS"}) {
    Recinto *r = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 2);
    ASSERT_TRUE(AnnadePuntoARecinto(r, 0, 0) && AnnadePuntoARecinto(r, 1, 1));
    r->capa = BuscaCapaDXF(plano->capas, capa);
    ASSERT_EQ(ListaAnnade(plano->recintos, r), LISTA_OK);
  }
  const std::vector<int> antes = Tipos();
  ListaSimulaFaltaMemoria(2); // the first of them has its list, the second has not
  EXPECT_FALSE(ConvierteCapasEnObstaculos(plano, {"MUROS", "COTAS"}));
  ListaSimulaFaltaMemoria(0);
  EXPECT_EQ(Tipos(), antes);
  EXPECT_NE(BuscaCapaDXF(plano->capas, "MUROS"), nullptr);
  EXPECT_NE(BuscaCapaDXF(plano->capas, "COTAS"), nullptr);

  EXPECT_TRUE(ConvierteCapasEnObstaculos(plano, {"MUROS", "NADA", "COTAS", "MUROS"}));
  EXPECT_EQ(Tipos(), (std::vector<int>{RECINTO_PARED, RECINTO_AREA, RECINTO_PARED, RECINTO_PARED,
                                       RECINTO_PARED, RECINTO_PARED, RECINTO_PARED}));
  EXPECT_EQ(ListaObtenNumElementos(plano->capas), 0);
}

} // namespace
