// The RTF report's plan pictures: the frame a box gives, what the plan windows are asked to draw
// and in which order, and a real shading picture of a calculated plan that LibreOffice shows.
#include "calculation/luminarias_prueba.h"
#include "rtf_pruebas.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/dibujo_resultados.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "platform/mapa_bits.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/imagen_wmf.h"
#include "rtf/informe_rtf.h"
#include "rtf/metarchivo_rtf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Texto(const RECT &r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(MarcoImagenRTF, ProporcionesDeLaCaja) {
  const struct {
    double ancho, izquierda, derecha, arriba, abajo;
    std::string marco;
  } casos[] = {
      {1500, 0.5, 18.5, 2.0, 11.0, "0,0,1500,750"}, // wider than high
      {1500, 0.0, 9.0, 0.0, 18.0, "0,0,1500,3000"}, // higher than wide
      {1500, 0.0, 3.0, 0.0, 1.0, "0,0,1500,500"},
      {1000, 0.0, 7.0, 0.0, 3.0, "0,0,1000,428"},  // truncated, the legend's width
      {1500, 4.0, 4.0, 0.0, 5.0, "0,0,1500,1500"}, // a box without width: square
  };
  for (const auto &c : casos)
    EXPECT_EQ(Texto(MarcoImagenRTF(c.ancho, c.izquierda, c.derecha, c.arriba, c.abajo)), c.marco) << c.marco;
  EXPECT_EQ(Texto(RectanguloInteriorImagen(RECT{0, 0, 1500, 750})), "50,50,1450,700");
}

// Each picture asks its renderer with the inner rectangle, then the axes (not the route graph),
// and gives the screen its view back last; a recording that cannot start draws nothing.
class ImagenesPlanoRTF : public ::testing::Test {
protected:
  void SetUp() override {
    DibujosPlanoInformeRTF d;
    const auto Anota = [this](const std::string &que, const RECT &r) {
      llamadas_.push_back(que + " " + Texto(r));
    };
    d.dibujaSombreado = [=](ContextoDispositivo &, RejillaCalculo *, const RECT *r) {
      Anota("sombreado", *r);
    };
    d.dibujaIsolux = [=](ContextoDispositivo &, RejillaCalculo *, const RECT *r) { Anota("isolux", *r); };
    d.dibujaProductos = [=](ContextoDispositivo &, const RECT *r) { Anota("productos", *r); };
    d.dibujaRecorrido = [=](ContextoDispositivo &, const RECT *r, int32_t n) {
      Anota("recorrido" + std::to_string(n), *r);
    };
    d.dibujaGraficoRecorrido = [=](ContextoDispositivo &dc, const RECT &r, RejillaCalculo *, int32_t n) {
      Anota("grafico" + std::to_string(n), r);
      // A mark to find in the bitmap: a black rectangle over the graph's place.
      dc.Rectangulo(r.left, r.top, r.right, r.bottom);
    };
    d.dibujaPuntos = [=](ContextoDispositivo &, const RECT *r) { Anota("puntos", *r); };
    d.dibujaEjes = [this](ContextoDispositivo &) { llamadas_.push_back("ejes"); };
    d.actualizaVista = [this] { llamadas_.push_back("vista"); };
    PonDibujosPlanoInformeRTF(std::move(d));
  }
  void TearDown() override { PonDibujosPlanoInformeRTF({}); }
  std::vector<std::string> llamadas_;
};

TEST_F(ImagenesPlanoRTF, OrdenDeLosDibujos) {
  InformeRTF informe(CarpetaPrueba() / "i.rtf");
  const RECT marco{0, 0, 1500, 900};
  const std::string interior = " 50,50,1450,850";
  using Crea = std::function<ImagenWMF *(int)>;
  const struct {
    const char *nombre;
    Crea crea;
    std::vector<std::string> llamadas;
  } casos[] = {
      {"sombreado",
       [&](int t) { return informe.CreaImagenWMFSombreado(t, marco, nullptr); },
       {"sombreado" + interior, "ejes", "vista"}},
      {"isolux",
       [&](int t) { return informe.CreaImagenWMFIsolux(t, marco, nullptr); },
       {"isolux" + interior, "ejes", "vista"}},
      {"productos",
       [&](int t) { return informe.CreaImagenWMFProductos(t, marco); },
       {"productos" + interior, "ejes", "vista"}},
      {"recorrido",
       [&](int t) { return informe.CreaImagenWMFRecorrido(t, marco, 3); },
       {"recorrido3" + interior, "ejes", "vista"}},
      {"grafico",
       [&](int t) { return informe.CreaImagenWMFGraficoRecorrido(t, marco, 2, nullptr); },
       {"grafico2" + interior, "vista"}},
      {"puntos",
       [&](int t) { return informe.CreaImagenWMFPuntos(t, marco); },
       {"puntos" + interior, "ejes", "vista"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    llamadas_.clear();
    ImagenWMF *imagen = c.crea(2);
    ASSERT_NE(imagen, nullptr);
    EXPECT_EQ(llamadas_, c.llamadas);
    const MetarchivoRTF m = ObtenMetarchivoRTF(*imagen);
    EXPECT_EQ(m.tipo, MetarchivoRTF::Tipo::EMF);
    ASSERT_TRUE(m.tieneLimites);
    // The frame in hundredths of a millimetre keeps the frame's proportions (1500 × 900).
    const double ancho = m.limites[2] - m.limites[0], alto = m.limites[3] - m.limites[1];
    ASSERT_GT(ancho, 0.0);
    EXPECT_NEAR(alto / ancho, 0.6, 0.01);
    LiberaImagenWMF(imagen);

    llamadas_.clear();
    EXPECT_EQ(c.crea(7), nullptr); // no such recording
    EXPECT_TRUE(llamadas_.empty()) << ::testing::PrintToString(llamadas_);
  }
}

TEST_F(ImagenesPlanoRTF, BitmapDelGraficoDeRecorrido) {
  InformeRTF informe(CarpetaPrueba() / "i.rtf");
  std::unique_ptr<MapaBits> mapa = informe.CreaBitmapGraficoRecorrido(400.7, 300.2, 1, nullptr);
  ASSERT_NE(mapa, nullptr);
  EXPECT_EQ(mapa->Ancho(), 400);
  EXPECT_EQ(mapa->Alto(), 300);
  EXPECT_EQ(llamadas_, (std::vector<std::string>{"grafico1 35,35,365,265", "vista"}));
  EXPECT_EQ(mapa->LeePixel(5, 5) & 0xFFFFFF, 0xFFFFFFu) << "white around the graph";
  EXPECT_EQ(mapa->LeePixel(35, 150) & 0xFFFFFF, 0x000000u) << "the graph's frame";
  EXPECT_EQ(informe.CreaBitmapGraficoRecorrido(0.5, 300, 1, nullptr), nullptr);
}

// A calculated plan's shading, recorded from the results renderer and embedded as an enhanced
// metafile: LibreOffice shows a picture with dark and light parts where the box is.
class ImagenCalculadaRTF : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    Referencia("ISO", "ISOTROPA.NRL", 100.0);
    plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
    Coloca("ISO", 2.5, 4, 2.8);
    (void)PreparaCalculoPlano();
    PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.5);
    PonTamCeldaCercano(ObtenRejillaCalculo(2), 0.5);
    // The plan's world window is its area, as a plan fitted to its content has it.
    Plan()->vistaIzquierda = 0, Plan()->vistaAbajo = 0, Plan()->vistaDerecha = 10, Plan()->vistaArriba = 8;
    ActualizaPixelesPlano(Plan());
    DibujosPlanoInformeRTF d;
    d.dibujaSombreado = [](ContextoDispositivo &dc, RejillaCalculo *rejilla, const RECT *r) {
      DibujoResultados::DibujaSombreadoInforme(dc, rejilla, DibujoResultados::VistaInforme(r));
    };
    PonDibujosPlanoInformeRTF(std::move(d));
  }
  void TearDown() override { PonDibujosPlanoInformeRTF({}); }
};

TEST_F(ImagenCalculadaRTF, SombreadoVisibleEnLibreOffice) {
  EXIGE_PROGRAMAS("soffice", "pdfinfo", "pdftotext", "pdftoppm");
  ASSERT_EQ(CalculaPlanoActual(), 0);
  const fs::path rtf = CarpetaPrueba() / "sombreado.rtf";
  {
    InformeRTF informe(rtf);
    ASSERT_EQ(informe.IniciaDocumento(), 0);
    ASSERT_EQ(informe.DefineSeccion('H', 1, true, 1, -1.0, true), 0);
    // A box of 16 × 10 cm from the margins' corner.
    ImagenWMF *imagen =
        informe.CreaImagenWMFSombreado(2, MarcoImagenRTF(1500, 0, 16, 0, 10), ObtenRejillaCalculo(1));
    ASSERT_NE(imagen, nullptr);
    const MetarchivoRTF m = ObtenMetarchivoRTF(*imagen);
    EXPECT_EQ(informe.EscribeImagenEMF(&m, 0, 16, 0, 10), 0);
    LiberaImagenWMF(imagen);
    ASSERT_EQ(informe.TerminaDocumento(), 0);
    ASSERT_EQ(informe.ObtenEstado(), 0);
  }
  ASSERT_EQ(PaginasPDF(rtf).size(), 1u);
  const fs::path pdf = CarpetaPrueba() / "convertido" / "sombreado.pdf";
  // The metafile comes out as vector drawing, not as an embedded image: read the rendered page.
  EjecutaOrden("pdftoppm -r 40 -png -singlefile '" + pdf.string() + "' '" +
               (CarpetaPrueba() / "pagina").string() + "'");
  std::unique_ptr<MapaBits> pagina = MapaBits::CargaFichero(CarpetaPrueba() / "pagina.png");
  ASSERT_NE(pagina, nullptr);
  // Landscape A4 at 40 dpi: the box lies in the upper left two thirds of the page.
  int oscuros = 0, grises = 0;
  for (int32_t y = 0; y < pagina->Alto() * 2 / 3; ++y)
    for (int32_t x = 0; x < pagina->Ancho() * 2 / 3; ++x) {
      const COLORREF c = pagina->LeePixel(x, y) & 0xFFFFFF;
      const int g = static_cast<int>(c & 0xFF);
      if (g < 60)
        ++oscuros;
      else if (g < 240)
        ++grises;
    }
  EXPECT_GT(oscuros, 100) << "walls, frame and axes";
  EXPECT_GT(grises, 2000) << "the shading";
}

} // namespace
