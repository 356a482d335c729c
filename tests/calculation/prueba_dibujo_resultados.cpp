// The results drawings for the reports, without any window: a 10 m square area with a grid of
// known values, drawn into a report rectangle whose view is not the plan's own, on a raster
// context (pixels read back where the geometry puts them) and on the recording back end (calls
// and their places); the plan's own view is the same after every drawing.
#include "../planeditor/plano_editor_prueba.h"

#include "calculation/cache_isolux.h"
#include "calculation/dibujo_resultados.h"
#include "calculation/estadisticas_recorridos.h"
#include "calculation/rejilla_calculo.h"
#include "comun/rejilla_prueba.h"
#include "core/colores_editor.h"
#include "core/graf_xy.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_iluminacion.h"
#include "platform/caja_mensaje.h"
#include "platform/destino_registro.h"
#include "rtf/imagen_wmf.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

COLORREF Rgb(COLORREF c) { return c & 0x00FFFFFFu; }

// The report rectangle of the raster tests on a 400 × 300 bitmap. The plan's 10 m window fits its
// height: 196 pixels (the rectangle less 2 on each side) for 10 m, so x = 0 lies at column
// 50 + (296 - 196) / 2 = 100, x = 10 at 296, y = 10 at row 50 and y = 0 at row 246.
constexpr RECT kRectangulo{50, 50, 350, 250};
int32_t ColumnaInforme(double x) { return static_cast<int32_t>(std::lround(100 + x * 19.6)); }
int32_t FilaInforme(double y) { return static_cast<int32_t>(std::lround(50 + (10 - y) * 19.6)); }

class DibujoInforme : public PlanoEditorPrueba {
protected:
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    area = AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
    hoja = std::make_unique<MapaBits>(400, 300);
    hoja->Rellena(0x00FFFFFF);
    PonGanchoCajaMensaje([this](const CajaMensajeMostrada &c) {
      cajas.push_back(c.texto);
      return IDOK;
    });
    vistaPropia = ObtenVistaPlano(Plan());
    esquinaPropia = area->pixeles[2];
  }
  void TearDown() override {
    // Whatever was drawn, the plan's own view and its pixels are as they were.
    EXPECT_EQ(ObtenVistaPlano(Plan()), vistaPropia);
    EXPECT_EQ(area->pixeles[2].x, esquinaPropia.x);
    EXPECT_EQ(area->pixeles[2].y, esquinaPropia.y);
    PonGanchoCajaMensaje(nullptr);
    LiberaRejillasCalculo();
    PlanoEditorPrueba::TearDown();
  }
  COLORREF Hoja(double x, double y) const { return hoja->LeePixel(ColumnaInforme(x), FilaInforme(y)); }

  Recinto *area = nullptr;
  std::unique_ptr<MapaBits> hoja;
  std::vector<std::string> cajas;
  VistaPlano vistaPropia;
  PixelRecinto esquinaPropia{};
};

TEST_F(DibujoInforme, LaVistaDelRectanguloNoEsLaDelPlano) {
  const VistaPlano v = DibujoResultados::VistaInforme(&kRectangulo);
  EXPECT_NE(v, vistaPropia);
  Plano conVista;
  PonVistaPlano(&conVista, v);
  const std::pair<double, double> puntos[] = {{0, 0}, {10, 10}, {5, 5}, {0, 10}};
  for (auto [x, y] : puntos) {
    EXPECT_NEAR(PasaXPlanoAPantalla(&conVista, x), ColumnaInforme(x), 1) << x;
    EXPECT_NEAR(PasaYPlanoAPantalla(&conVista, y), FilaInforme(y), 1) << y;
  }
  // Without a rectangle the caller has fitted the view: the plan's own.
  EXPECT_EQ(DibujoResultados::VistaInforme(nullptr), vistaPropia);
}

// Bands of 1 m cells: below the objective (0.4 lx), at it (0.5 lx) and 3.17 lx; shaded only inside
// the area, in the report's view, with the area framed in black and nothing left of it.
TEST_F(DibujoInforme, SombreadoEnLaVistaDelInforme) {
  ObtenObjetivoPlanoActual()->iluminanciaPlano = 0.5;
  LlenaPrimeraRejilla(7, 10, [](double x, double) {
    if (x <= 1.0) return 0.4;
    if (x >= 2.0 && x <= 3.0) return 0.5;
    if (x >= 4.0 && x <= 5.0) return 3.17;
    return 1.0;
  });
  DibujoResultados::DibujaSombreadoInforme(hoja->Contexto(), ObtenRejillaCalculo(1),
                                           DibujoResultados::VistaInforme(&kRectangulo));
  EXPECT_EQ(Hoja(0.5, 4.5), 0x00FFFFFFu) << "below the objective: the page's colour";
  EXPECT_EQ(Hoja(2.5, 4.5), 0x00404040u);
  EXPECT_EQ(Hoja(4.5, 4.5), 0x00A0A0A0u);
  // The frame, 2 pixels inside the area's left edge.
  EXPECT_EQ(Rgb(hoja->LeePixel(ColumnaInforme(0), FilaInforme(5))), 0u);
  // Left of the area, where the plan's own view (0..204 pixels) would have put shading: nothing.
  for (int x = 55; x < 95; x += 5) EXPECT_EQ(hoja->LeePixel(x, 150), 0x00FFFFFFu) << x;
  EXPECT_EQ(hoja->LeePixel(320, 150), 0x00FFFFFFu);
  EXPECT_TRUE(cajas.empty());
}

// In the isolux picture every level takes the caller's colour with a 3-pixel pen and no label, and
// the curves lie where the report's view puts them: a radial field's level crosses the line
// y = 5 at its radius from the centre.
TEST_F(DibujoInforme, IsoluxConLosColoresDelLlamadorYSinEtiquetas) {
  ObtenObjetivoPlanoActual()->iluminanciaPlano = 3.0;
  LlenaPrimeraRejilla(3, 10, [](double x, double y) { return 10.0 - std::hypot(x - 5, y - 5); });
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  std::vector<double> pedidos;
  DibujoResultados::DibujaIsoluxInforme(dc, ObtenRejillaCalculo(1),
                                        DibujoResultados::VistaInforme(&kRectangulo), [&](double nivel) {
                                          pedidos.push_back(nivel);
                                          return nivel == 5.0 ? COLORREF{0x02123456} : COLORREF{0x02654321};
                                        });
  EXPECT_EQ(pedidos, (std::vector<double>{0.5, 1, 2, 5, 10, 20}));
  int curvasCinco = 0;
  for (const LlamadaDibujo &l : registro.Llamadas()) {
    EXPECT_NE(l.operacion, "Texto") << l.texto;
    if (l.operacion != "Polilinea") continue;
    EXPECT_EQ(l.estado.pluma.ancho, 3);
    if (l.estado.pluma.color != 0x02123456) continue;
    ++curvasCinco;
    // The 5 lx level is the circle of radius 5 about (5, 5): 98 pixels in the report's view.
    for (const POINT &p : l.puntos)
      EXPECT_NEAR(std::hypot(p.x - ColumnaInforme(5), p.y - FilaInforme(5)), 98.0, 4.0);
  }
  EXPECT_GE(curvasCinco, 1);
}

// Every route numbered at its middle vertex, coloured by whether it meets the routes' average
// objective; on a device whose y grows upward (a rectangle with its bottom above its top) the
// number's bottom edge is 13 units below the vertex, so that the 26-unit text is centred on it.
TEST_F(DibujoInforme, RecorridosColoreadosPorSuObjetivoEnUnDispositivoConYHaciaArriba) {
  ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  o->minimoRecorridos = -1.0;
  o->uniformidadRecorridos = -1.0;
  o->mediaRecorridos = 1.0;
  LlenaPrimeraRejilla(7, 10, [](double, double y) { return y < 5 ? 4.0 : 0.3; });
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 2}, {5, 2}, {9, 2}}, false);
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 8}, {5, 8}, {9, 8}}, false);
  ASSERT_TRUE(RecorridoCumpleObjetivos(ObtenRejillaCalculo(1), 1));
  ASSERT_FALSE(RecorridoCumpleObjetivos(ObtenRejillaCalculo(1), 2));

  // 0.1 mm with y up: a 300 × 200 mm picture.
  const RECT rectangulo{0, 2000, 3000, 0};
  const VistaPlano vista = DibujoResultados::VistaInforme(&rectangulo);
  ASSERT_EQ(vista.direccionY, -1);
  Plano conVista;
  PonVistaPlano(&conVista, vista);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  DibujoResultados::DibujaRecorridosInforme(dc, vista);

  const std::pair<COLORREF, double> esperados[] = {{0x02A00000, 2.0}, {0x02000080, 8.0}};
  for (size_t i = 0; i < 2; ++i) {
    const auto [color, y] = esperados[i];
    const std::string numero = " " + std::to_string(i + 1) + " ";
    const POINT vertice{PasaXPlanoAPantalla(&conVista, 5), PasaYPlanoAPantalla(&conVista, y)};
    bool texto = false, trazo = false;
    for (const LlamadaDibujo &l : registro.Llamadas()) {
      if (l.operacion == "Texto" && l.texto == numero) {
        texto = true;
        EXPECT_EQ(l.puntos.at(0).x, vertice.x);
        EXPECT_EQ(l.puntos.at(0).y, vertice.y - 13);
        EXPECT_EQ(l.estado.colorTexto, color);
        EXPECT_EQ(l.estado.fuente.alto, 26);
      }
      if (l.operacion == "Polilinea" && l.estado.pluma.color == color &&
          std::find_if(l.puntos.begin(), l.puntos.end(), [&](const POINT &p) {
            return p.x == vertice.x && p.y == vertice.y;
          }) != l.puntos.end())
        trazo = true;
    }
    EXPECT_TRUE(texto) << numero;
    EXPECT_TRUE(trazo) << numero;
  }
}

// One route: the plan and route n in the report blue; a route that does not exist draws the plan
// alone.
TEST_F(DibujoInforme, UnRecorridoOSoloElPlano) {
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 5}, {9, 5}}, false);
  for (int32_t n : {1, 2}) {
    hoja->Rellena(0x00FFFFFF);
    DibujoResultados::DibujaRecorridoInforme(hoja->Contexto(), DibujoResultados::VistaInforme(&kRectangulo),
                                             n);
    EXPECT_EQ(Rgb(Hoja(5, 5)), n == 1 ? 0x00A00000u : 0x00FFFFFFu) << n;
    EXPECT_EQ(Rgb(hoja->LeePixel(ColumnaInforme(0), FilaInforme(2))), 0u) << "the plan's frame";
  }
}

// The route graph in its rectangle: route n becomes the current one, the title names it, and the
// plot is framed inside the print margin of 40.
TEST_F(DibujoInforme, GraficoDelRecorrido) {
  LlenaPrimeraRejilla(7, 10, [](double, double) { return 2.0; });
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 2}, {9, 2}}, false);
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 8}, {5, 8}}, false);
  PonRecorridoActual(1);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  DibujoResultados::DibujaGraficoRecorridoInforme(dc, RECT{35, 35, 565, 365}, ObtenRejillaCalculo(1), 2);
  EXPECT_EQ(ObtenRecorridoActual(), 2);
  bool titulo = false;
  int32_t izquierda = 1 << 30;
  for (const LlamadaDibujo &l : registro.Llamadas()) {
    titulo |= l.operacion == "Texto" && l.texto.find("2") != std::string::npos &&
              l.texto.find("recorrido") != std::string::npos;
    for (const POINT &p : l.puntos) izquierda = std::min(izquierda, p.x);
  }
  EXPECT_TRUE(titulo);
  EXPECT_GE(izquierda, 35);
}

// A route that crosses nodes without value (a wall, an obstacle): its statistics skip those samples
// and its graph leaves them out, no stroke going down to the foot of the plot.
TEST_F(DibujoInforme, GraficoDelRecorridoConHueco) {
  LlenaPrimeraRejilla(7, 10, [](double x, double) { return x > 4.2 && x < 5.8 ? -1.0 : 2.0; });
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 2}, {9, 2}}, false);
  RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  ASSERT_EQ(CalculaMinimoRecorrido(rejilla, 1), 2.0) << "the statistics skip the samples without value";
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  const RECT r{35, 35, 565, 365};
  DibujoResultados::DibujaGraficoRecorridoInforme(dc, r, rejilla, 1);
  const RECT plot = GrafXY::ObtenRectanguloGrafico();
  ASSERT_EQ(plot.bottom, r.bottom - 40);
  int32_t masBajo = 0, antes = 0, despues = 0;
  for (const LlamadaDibujo &l : registro.Llamadas()) {
    if (l.operacion != "Linea" || (l.color != 0x02A00000 && l.color != 0x02000080)) continue;
    for (const POINT &p : l.puntos) masBajo = std::max(masBajo, p.y);
    antes += l.puntos[1].x < (plot.left + plot.right) / 2 - 20;
    despues += l.puntos[0].x > (plot.left + plot.right) / 2 + 20;
  }
  EXPECT_LE(masBajo, plot.bottom);
  EXPECT_GT(antes, 3);
  EXPECT_GT(despues, 3);
}

// The points picture: nothing at all on a plan with only test points; the numbered points
// otherwise, in the report's view.
TEST_F(DibujoInforme, PuntosNumeradosONadaConSoloPuntosDePrueba) {
  AnnadePunto(PUNTO_PRUEBA, 5, 5);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  DibujoResultados::DibujaPuntosInforme(dc, DibujoResultados::VistaInforme(&kRectangulo));
  EXPECT_TRUE(registro.Llamadas().empty());

  AnnadePunto(PUNTO_EXTINTOR, 3, 7);
  DibujoResultados::DibujaPuntosInforme(dc, DibujoResultados::VistaInforme(&kRectangulo));
  bool numero = false;
  for (const LlamadaDibujo &l : registro.Llamadas())
    if (l.operacion == "Texto" && l.texto == "1") {
      numero = true;
      // Left of and above the symbol by 12 and 24 units.
      EXPECT_NEAR(l.puntos.at(0).x, ColumnaInforme(3) - 12, 1);
      EXPECT_NEAR(l.puntos.at(0).y, FilaInforme(7) - 24, 1);
    }
  EXPECT_TRUE(numero);
}

// The RTF report's way: the shading recorded as an enhanced metafile of 1500 × 1000 units with the
// plan fitted into the inner rectangle (50 units in from the frame), then played into a bitmap of
// a fifth of that size. The plan's 10 m fill 896 units of height from x = 300, y = 50: on the
// bitmap x = 0 m lies at column 60 and 1 m spans about 17.9 pixels.
TEST_F(DibujoInforme, SombreadoGrabadoEnUnMetarchivo) {
  ObtenObjetivoPlanoActual()->iluminanciaPlano = 0.5;
  LlenaPrimeraRejilla(7, 10, [](double x, double) { return x >= 4.0 && x <= 5.0 ? 3.17 : 0.4; });
  MapaBits jugado(300, 200);
  ASSERT_NO_FATAL_FAILURE(GrabaYJuegaSombreado(ObtenRejillaCalculo(1), jugado));
  auto pixel = [&](double x, double y) {
    return jugado.LeePixel(static_cast<int32_t>(60 + x * 17.92), static_cast<int32_t>(10 + (10 - y) * 17.92));
  };
  EXPECT_EQ(pixel(4.5, 5.0), 0x00A0A0A0u);
  EXPECT_EQ(pixel(2.5, 5.0), 0x00FFFFFFu) << "below the objective";
  EXPECT_EQ(jugado.LeePixel(30, 100), 0x00FFFFFFu) << "left of the plan";
}

} // namespace
