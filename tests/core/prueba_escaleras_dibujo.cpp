// Stairs drawn into a bitmap and through the recording back end: outlines, step lines and their
// numbers along the stair's direction, the arrowhead, the beacon colour and exclusive-or erasing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/vista_plano_prueba.h"
#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_dibujo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "platform/destino_registro.h"
#include "platform/mapa_bits.h"

namespace {

constexpr COLORREF kBlanco = 0x00FFFFFF;

// RGB of a palette-relative colour.
COLORREF Rgb(COLORREF c) { return c & 0x00FFFFFF; }

class DibujoEscaleras : public ::testing::Test {
protected:
  void SetUp() override {
    Plano *plano = ObtenPlanoActual();
    PonEscalaPlanoPrueba(plano, 0.01, -0.5, 2.0); // 1 pixel per centimetre
    plano->escaleras = CreaListaEscaleras();
    // A straight stair 3 m long and 1.2 m wide with ten steps of 0.3 m, in the plan's list.
    escalera_ = CreaEscaleraActual();
    for (const Punto &p : {Punto{0, 0}, Punto{3, 0}})
      ASSERT_EQ(AnnadePuntoEscaleraActual(p, 1), PUNTO_ESCALERA_OK);
    ASSERT_EQ(GeneraSegundoLadoEscalera(escalera_, {1, 1.2}), SEGUNDO_LADO_OK);
    ASSERT_EQ(RehaceTramosEscalera(escalera_), REHACE_TRAMOS_OK);
    PonDesnivelYPeldanosEscalera(escalera_, 1.5, 10);
    ASSERT_EQ(escalera_->peldannos, 10);
    OlvidaEscaleraActual();
    ASSERT_EQ(AnnadeEscalera(plano->escaleras, escalera_), LISTA_OK);
    mapa_.Rellena(kBlanco);
  }

  // The step numbers drawn, in drawing order.
  std::vector<std::string> Numeros() {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    DibujaPeldanosEscalera(dc, escalera_, true, ColorPeldannos, R2_COPYPEN);
    std::vector<std::string> v;
    for (const LlamadaDibujo &l : registro.Llamadas())
      if (l.operacion == "Texto") v.push_back(l.texto);
    return v;
  }

  Escalera *escalera_ = nullptr;
  MapaBits mapa_{400, 250};
};

TEST_F(DibujoEscaleras, LineasDePeldannoContornoYFlechaEnSusPixeles) {
  DibujaEscalera(mapa_.Contexto(), escalera_, ColorEscaleraNormal, R2_COPYPEN);
  // The flight's outline on side 1 (y = 0 m is pixel row 200), between step lines.
  EXPECT_EQ(mapa_.LeePixel(125, 200), Rgb(ColorEscaleraNormal));
  // Step line 5 at x = 1.5 m (pixel 200), near side 1, in the colour of stairs without beacons.
  EXPECT_EQ(mapa_.LeePixel(200, 190), Rgb(ColorPeldannos));
  EXPECT_EQ(mapa_.LeePixel(215, 190), kBlanco);
  // The arrowhead at the top end (3 m, the axis at 0.6 m: pixel 350, 140), 30 pixels long, filled.
  EXPECT_EQ(mapa_.LeePixel(335, 143), Rgb(ColorEscaleraNormal));
  EXPECT_EQ(mapa_.LeePixel(65, 143), kBlanco);
  EXPECT_EQ(mapa_.Contexto().ObtenModoMezcla(), R2_COPYPEN);
}

TEST_F(DibujoEscaleras, ConPendienteContrariaLaFlechaVaAlPrincipioYLosNumerosCrecenHaciaEl) {
  const std::vector<std::string> subiendo = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  EXPECT_EQ(Numeros(), subiendo);
  escalera_->pendiente = -1;
  const std::vector<std::string> bajando = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
  EXPECT_EQ(Numeros(), bajando);
  DibujaEsquemaEscalera(mapa_.Contexto(), escalera_, ColorEscaleraNormal, R2_COPYPEN);
  EXPECT_EQ(mapa_.LeePixel(65, 143), Rgb(ColorEscaleraNormal));
  EXPECT_EQ(mapa_.LeePixel(335, 143), kBlanco);
}

TEST_F(DibujoEscaleras, UnTramoSinPeldannosDibujaSoloSuArranqueYNingunNumero) {
  PonPeldanosODesnivelTramo(escalera_, 1, 0.0, -1.0);
  ASSERT_EQ(NumPeldanosTramo(escalera_, 1), 0);
  EXPECT_TRUE(Numeros().empty());
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  DibujaPeldanosTramo(dc, escalera_, 1, true, ColorPeldannos, R2_COPYPEN);
  ASSERT_EQ(registro.Llamadas().size(), 1u);
  EXPECT_EQ(registro.Llamadas()[0].operacion, "Linea");
}

TEST_F(DibujoEscaleras, LosPeldannosDeUnaEscaleraConBalizasSonMagenta) {
  escalera_->balizas = CreaBaseEscalera();
  escalera_->balizas->numBalizas = 0;
  DibujaEscalera(mapa_.Contexto(), escalera_, ColorEscaleraNormal, R2_COPYPEN);
  EXPECT_EQ(mapa_.LeePixel(200, 190), Rgb(ColorPeldannos));
  escalera_->balizas->numBalizas = 4;
  DibujaEscalera(mapa_.Contexto(), escalera_, ColorEscaleraNormal, R2_COPYPEN);
  EXPECT_EQ(mapa_.LeePixel(200, 190), Rgb(ColorPeldannosConBalizas));
}

TEST_F(DibujoEscaleras, DibujarDosVecesConOExclusivoDejaElFondoComoEstaba) {
  PonEscaleraActual(escalera_);
  ASSERT_TRUE(PonVerticeSeleccionado(1));
  for (int vez = 0; vez < 2; ++vez) {
    DibujaContornosTramos(mapa_.Contexto(), escalera_, ColorEscaleraResaltada, R2_XORPEN);
    DibujaPeldanosEscalera(mapa_.Contexto(), escalera_, false, ColorPeldannos, R2_XORPEN);
    DibujaEscaleraEnEdicion(mapa_.Contexto(), escalera_, ColorEscaleraResaltada, R2_XORPEN);
    DibujaEdicionVertice(mapa_.Contexto(), true);
    (void)DibujaAnchoEscaleraEnCreacion(mapa_.Contexto(), 300, 100, ColorEscaleraResaltada, R2_XORPEN);
    if (vez == 0) {
      EXPECT_NE(mapa_.LeePixel(200, 190), kBlanco);
    }
  }
  for (int y = 0; y < mapa_.Alto(); ++y)
    for (int x = 0; x < mapa_.Ancho(); ++x) ASSERT_EQ(mapa_.LeePixel(x, y), kBlanco) << x << "," << y;
}

TEST_F(DibujoEscaleras, ElPlanoPintaCadaEscaleraSegunSuEstadoDeEdicion) {
  DibujaEscalerasPlano(mapa_.Contexto());
  EXPECT_EQ(mapa_.LeePixel(125, 200), Rgb(ColorEscaleraNormal));
  EXPECT_EQ(CambiaSeleccionEscalera(escalera_), 1);
  DibujaEscalerasPlano(mapa_.Contexto());
  EXPECT_EQ(mapa_.LeePixel(125, 200), Rgb(ColorEscaleraResaltada));
  // Being moved, it is drawn only as the drag buffer's contour.
  mapa_.Rellena(kBlanco);
  PonEscaleraMoviendo(escalera_);
  DibujaEscalerasPlano(mapa_.Contexto());
  EXPECT_EQ(mapa_.LeePixel(125, 200), kBlanco);
  const std::vector<POINT> arrastre = {{10, 10}, {100, 10}, {100, 50}, {10, 50}, {10, 10}};
  DibujaEscalerasPlano(mapa_.Contexto(), &arrastre);
  EXPECT_EQ(mapa_.LeePixel(50, 10), kBlanco ^ Rgb(ColorEscaleraResaltada)); // exclusive-or
}

} // namespace
