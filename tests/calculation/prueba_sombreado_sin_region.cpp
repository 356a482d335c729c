// The shading picture of the reports for a plan whose calculation areas enclose no surface (all
// their vertices on one line): the clip made from them is empty, and the picture then holds the
// plan without any shading and without any message box, as a document is printed or exported
// without anyone in front of it. Drawn on a raster context and through the metafile recorder.
#include "../planeditor/plano_editor_prueba.h"

#include "calculation/dibujo_resultados.h"
#include "calculation/rejilla_calculo.h"
#include "comun/rejilla_prueba.h"
#include "core/objetivo_iluminacion.h"
#include "platform/caja_mensaje.h"
#include "rtf/imagen_wmf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

class SombreadoSinRegion : public PlanoEditorPrueba {
protected:
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    PonGanchoCajaMensaje([this](const CajaMensajeMostrada &c) {
      cajas.push_back(c.texto);
      return IDOK;
    });
  }
  void TearDown() override {
    PonGanchoCajaMensaje(nullptr);
    LiberaRejillasCalculo();
    PlanoEditorPrueba::TearDown();
  }
  // Every pixel of the picture, by colour.
  static int CuentaColor(const MapaBits &m, COLORREF color) {
    int n = 0;
    for (int32_t y = 0; y < m.Alto(); ++y)
      for (int32_t x = 0; x < m.Ancho(); ++x)
        if ((m.LeePixel(x, y) & 0x00FFFFFFu) == color) ++n;
    return n;
  }

  std::vector<std::string> cajas;
};

constexpr COLORREF kGrisSombreado = 0x00A0A0A0u; // 3.17 lx over an objective of 0.5 lx

TEST_F(SombreadoSinRegion, NiCajaNiSombreadoEnMapaDeBitsNiEnMetarchivo) {
  const struct {
    const char *nombre;
    Punto p[4];
  } areas[] = {
      {"horizontal", {{0, 5}, {10, 5}, {10, 5}, {0, 5}}},
      {"vertical", {{5, 0}, {5, 0}, {5, 10}, {5, 10}}},
  };
  for (const auto &a : areas) {
    SCOPED_TRACE(a.nombre);
    ReiniciaPlanoActual();
    ASSERT_NE(Plan()->recintos, nullptr);
    AnnadeRecinto(RECINTO_AREA, {a.p[0], a.p[1], a.p[2], a.p[3]});
    AjustaVistaPrueba();
    ObtenObjetivoPlanoActual()->iluminanciaPlano = 0.5;
    ASSERT_NO_FATAL_FAILURE(LlenaPrimeraRejilla(7, 10, [](double, double) { return 3.17; }));
    cajas.clear();

    // On a raster page.
    MapaBits hoja(400, 300);
    hoja.Rellena(0x00FFFFFF);
    const RECT rectangulo{50, 50, 350, 250};
    DibujoResultados::DibujaSombreadoInforme(hoja.Contexto(), ObtenRejillaCalculo(1),
                                             DibujoResultados::VistaInforme(&rectangulo));
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    EXPECT_EQ(CuentaColor(hoja, kGrisSombreado), 0);

    // Recorded as the RTF report records it, then played.
    MapaBits jugado(300, 200);
    ASSERT_NO_FATAL_FAILURE(GrabaYJuegaSombreado(ObtenRejillaCalculo(1), jugado));
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    EXPECT_EQ(CuentaColor(jugado, kGrisSombreado), 0);
  }
}

// The same grid over a real area is shaded: the colour counted above is the shading's.
TEST_F(SombreadoSinRegion, ConUnAreaDeVerdadSeSombrea) {
  ObtenObjetivoPlanoActual()->iluminanciaPlano = 0.5;
  LlenaPrimeraRejilla(7, 10, [](double, double) { return 3.17; });
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  AjustaVistaPrueba();
  MapaBits hoja(400, 300);
  hoja.Rellena(0x00FFFFFF);
  const RECT rectangulo{50, 50, 350, 250};
  DibujoResultados::DibujaSombreadoInforme(hoja.Contexto(), ObtenRejillaCalculo(1),
                                           DibujoResultados::VistaInforme(&rectangulo));
  EXPECT_GT(CuentaColor(hoja, kGrisSombreado), 100 * 100);
  EXPECT_TRUE(cajas.empty());
}

} // namespace
