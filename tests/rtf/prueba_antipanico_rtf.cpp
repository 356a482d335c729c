// The plan pictures' chapters: the anti-panic lighting's objectives against results (a miss's
// number red, by each brand's rule), its picture, and the luminaire location plan; read back as
// written and through LibreOffice.
#include "calculation/luminarias_prueba.h"
#include "rtf_pruebas.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/dibujo_resultados.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/lista.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/imagen_wmf.h"
#include "rtf/leyendas_informe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The unit as the document holds it: the writer turns the program's texts into the document's
// character set (Windows-1252), where "²" is one byte.
const std::string kLm = "lm/m\xB2";

// The JPEG picture shapes of a document placed from the paragraph they hang on, as boxes in cm
// {left from the margin, top from the paragraph, right, bottom}, in the order written.
std::vector<std::vector<double>> CajasJPEG(const std::string &rtf) {
  std::vector<std::vector<double>> cajas;
  static const std::regex forma("\\\\shpleft(-?\\d+)\\\\shptop(-?\\d+)\\\\shpright(-?\\d+)\\\\shpbottom(-?\\d+)"
                                "\\\\shpbxmargin\\\\shpbypara(?:(?!shpinst)[^\\n])*\\{\\\\pict \\\\picw\\d+\\\\pich\\d+\\\\jpegblip");
  for (std::sregex_iterator i(rtf.begin(), rtf.end(), forma), fin; i != fin; ++i) {
    std::vector<double> caja;
    for (int k = 1; k <= 4; ++k) caja.push_back(std::stod((*i)[k]) / 567.0);
    cajas.push_back({caja[0], caja[1], caja[2], caja[3]});
  }
  return cajas;
}

// The JPEG pictures in line, each in a paragraph of its own: {space before, left indent, right
// indent, width, height} in cm, and where in the document each starts.
struct ImagenEnLinea {
  std::vector<double> medidas;
  size_t posicion;
};
std::vector<ImagenEnLinea> ImagenesEnLinea(const std::string &rtf) {
  std::vector<ImagenEnLinea> imagenes;
  static const std::regex parrafo(
      "\\{\\\\pard\\\\plain(?:\\\\box\\\\brdrs\\\\brdrw10\\\\brsp0)?\\\\sb(-?\\d+)"
      "\\\\sa0\\\\li(-?\\d+)\\\\ri(-?\\d+)\\\\ql \\{\\\\pict\\\\picw\\d+\\\\pich\\d+"
      "\\\\picwgoal(\\d+)\\\\pichgoal(\\d+)\\\\jpegblip");
  for (std::sregex_iterator i(rtf.begin(), rtf.end(), parrafo), fin; i != fin; ++i) {
    std::vector<double> m;
    for (int k = 1; k <= 5; ++k) m.push_back(std::stod((*i)[k]) / 567.0);
    imagenes.push_back({m, static_cast<size_t>(i->position(0))});
  }
  return imagenes;
}

class AntipanicoRTF : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    ObtenProyecto()->nombre = "Hospital";
    Plan()->nombre = "Planta baja";
    rejilla_ = CreaRejillaCalculo();
  }
  void TearDown() override {
    LiberaRejillaCalculo(rejilla_);
    PonBitmapsPlanoInformeRTF({});
  }
  // The chapter's RTF as written by the brand's report, and its result.
  std::string Capitulo(bool kemro, bool tramas, bool isolux, int *resultado = nullptr) {
    const fs::path fichero = CarpetaPrueba() / "antipanico.rtf";
    {
      std::unique_ptr<InformeRTF> informe =
          kemro ? std::make_unique<InformeRTFKEMRO>(fichero) : std::make_unique<InformeRTF>(fichero);
      EXPECT_EQ(informe->IniciaDocumento(), 0);
      rojo_ = informe->ObtenIndiceColor(255, 0, 0);
      negro_ = informe->ObtenIndiceColor(0, 0, 0);
      const int r = informe->EscribeAntipanico(rejilla_, tramas, isolux);
      if (resultado) *resultado = r;
      EXPECT_EQ(informe->TerminaDocumento(), 0);
    }
    return LeeFicheroPrueba(fichero);
  }
  std::string Rojo(const std::string &valor, const std::string &unidad) const {
    return "\\cf" + std::to_string(rojo_) + " " + valor + " \\cf" + std::to_string(negro_) + " " + unidad;
  }

  RejillaCalculo *rejilla_ = nullptr;
  int rojo_ = -1, negro_ = -1;
};

// The uniformity passes at most the objective, the lumens at least: the first brand compares the
// values rounded to hundredths, the second brand unrounded and prints one decimal; above the
// floor the second brand has no lumens row.
TEST_F(AntipanicoRTF, CumpleONoSegunLaMarca) {
  const struct {
    bool kemro;
    double altura, uniformidad, objetivoU, lumenes, objetivoL;
    std::string filaU, filaL; // what the result cells hold; "" for no row
  } casos[] = {
      {false, 0.0, 4.004, 4.0, 1.996, 2.0, "4.00 mx/mn", "2.00 " + kLm},
      {true, 0.0, 4.004, 4.0, 1.996, 2.0, "R4.0|mx/mn", "R2.0|" + kLm},
      {false, 0.0, 4.006, 4.0, 1.994, 2.0, "R4.01|mx/mn", "R1.99|" + kLm},
      {true, 0.0, 3.9, 4.0, 2.5, 2.0, "3.9 mx/mn", "2.50 " + kLm},
      {true, 1.0, 3.9, 4.0, 2.5, 2.0, "3.9 mx/mn", ""}, // second height: no lumens row
      {false, 1.0, 3.9, 4.0, 2.5, 2.0, "3.90 mx/mn", "2.50 " + kLm},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.kemro ? "second brand " : "first brand ") + std::to_string(c.uniformidad));
    rejilla_->alturaPlano = c.altura;
    rejilla_->resultados.uniformidad = c.uniformidad;
    rejilla_->resultados.lumenesPorMetroCuadrado = c.lumenes;
    rejilla_->resultados.media = 12.345;
    Objetivo()->uniformidadPlano = c.objetivoU;
    Objetivo()->lumenesM2 = c.objetivoL;
    Objetivo()->iluminanciaPlano = -1.0;
    const std::string rtf = Capitulo(c.kemro, false, false);
    const auto Celda = [&](const std::string &fila) {
      if (fila.empty()) return fila;
      if (fila[0] != 'R') return fila;
      const size_t barra = fila.find('|');
      return Rojo(fila.substr(1, barra - 1), fila.substr(barra + 1));
    };
    EXPECT_NE(rtf.find(Celda(c.filaU)), std::string::npos) << Celda(c.filaU);
    if (c.filaL.empty())
      EXPECT_EQ(rtf.find("lm/m"), std::string::npos);
    else
      EXPECT_NE(rtf.find(Celda(c.filaL)), std::string::npos) << Celda(c.filaL);
    EXPECT_NE(rtf.find("12.35 lx"), std::string::npos);
    EXPECT_EQ(rtf.find("Leyenda:"), std::string::npos) << "no legend without a picture";
  }
}

// Unset objectives drop their rows; a negative one keeps its row with dashes; a grid without
// surface covers 0.0 % of 0.0 m².
TEST_F(AntipanicoRTF, FilasSegunElObjetivo) {
  Objetivo()->uniformidadPlano = 40.0;
  Objetivo()->lumenesM2 = -1.0;
  Objetivo()->iluminanciaPlano = -1.0;
  std::string rtf = Capitulo(false, false, false);
  EXPECT_NE(rtf.find("Uniformidad:"), std::string::npos);
  EXPECT_EQ(rtf.find("Superficie cubierta:"), std::string::npos);
  EXPECT_EQ(rtf.find("lm/m"), std::string::npos);
  EXPECT_NE(rtf.find("media:"), std::string::npos);

  Objetivo()->uniformidadPlano = -1.0;
  Objetivo()->iluminanciaPlano = -2.0;
  rtf = Capitulo(false, false, false);
  EXPECT_EQ(rtf.find("Uniformidad:"), std::string::npos);
  EXPECT_NE(rtf.find("Superficie cubierta:\\tab ----\\tab 0.0 % de "), std::string::npos) << rtf;
}

// Without a bitmap the chapter still writes its rows and says 5, in its result and the writer's
// status; with one, a JPEG picture turned to fill the landscape box when the plan is tall.
TEST_F(AntipanicoRTF, ImagenDelPlano) {
  Objetivo()->uniformidadPlano = 40.0;
  int r = 0;
  std::string rtf = Capitulo(false, true, false, &r);
  EXPECT_EQ(r, 5);
  // Only the shading's legend, in the legend column: no plan picture.
  const std::vector<std::vector<double>> cajas = CajasJPEG(rtf);
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_NEAR(cajas[0][0], 27.2 - 6.0, 0.01);
  EXPECT_TRUE(ImagenesEnLinea(rtf).empty());
  EXPECT_NE(rtf.find("Uniformidad:"), std::string::npos);

  std::vector<std::string> pedidos;
  BitmapsPlanoInformeRTF b;
  b.creaBitmapResultados = [&](int32_t w, int32_t h, RejillaCalculo *rejilla, bool tramas, bool isolux) {
    pedidos.push_back(std::to_string(w) + "x" + std::to_string(h) + (tramas ? " tramas" : "") +
                      (isolux ? " isolux" : "") + (rejilla == rejilla_ ? "" : " otra rejilla"));
    auto mapa = std::make_unique<MapaBits>(w, h);
    mapa->Contexto().RellenaRectangulo(RECT{0, 0, w, h}, CreaBrochaSolida(0x808080));
    return mapa;
  };
  PonBitmapsPlanoInformeRTF(std::move(b));
  Plan()->vistaIzquierda = 0, Plan()->vistaAbajo = 0, Plan()->vistaDerecha = 5, Plan()->vistaArriba = 10;
  rtf = Capitulo(false, true, true, &r);
  EXPECT_EQ(r, 0);
  EXPECT_NE(rtf.find("\\jpegblip"), std::string::npos);
  EXPECT_NE(rtf.find("Leyenda:"), std::string::npos);
  ASSERT_EQ(pedidos.size(), 1u);
  // A tall plan in a landscape box (26.2 × 10.8 cm): drawn tall, 2500 pixels high, then turned.
  EXPECT_EQ(pedidos[0], "1030x2500 tramas isolux");
}

// The legends sit in the legend column under the "Leyenda:" title: the shading's grey scale
// 1.2 cm high, the isolux levels 0.5 cm high, straight under the title alone or 0.2 cm under the
// grey scale; the picture of the plan comes first in every case.
TEST_F(AntipanicoRTF, LeyendasBajoElTitulo) {
  Objetivo()->uniformidadPlano = 40.0;
  BitmapsPlanoInformeRTF b;
  b.creaBitmapResultados = [](int32_t w, int32_t h, RejillaCalculo *, bool, bool) {
    return std::make_unique<MapaBits>(w, h);
  };
  PonBitmapsPlanoInformeRTF(std::move(b));
  // Placed from the rows' heading, the first paragraph under the plan (its top is the plan's
  // foot): the title 0.3 cm down, one 8-point line (0.382 cm) and 0.2 cm.
  const double T = 0.3 + 8.0 * 20.0 / 567.0 + 0.1 + 0.2;
  const struct {
    bool tramas, isolux;
    std::vector<std::vector<double>> leyendas; // {top, bottom} of each legend, in order
  } casos[] = {
      {true, false, {{T, T + 1.2}}},
      {false, true, {{T, T + 0.5}}},
      {true, true, {{T, T + 1.2}, {T + 1.4, T + 1.9}}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.tramas ? "shading " : "") + (c.isolux ? "isolux" : ""));
    int r = -1;
    const std::string rtf = Capitulo(false, c.tramas, c.isolux, &r);
    EXPECT_EQ(r, 0);
    const std::vector<std::vector<double>> cajas = CajasJPEG(rtf);
    ASSERT_EQ(cajas.size(), c.leyendas.size());
    // The plan first, in line: 0.5 cm in from both sides of the text, 26.2 × 10.8 cm.
    const std::vector<ImagenEnLinea> enLinea = ImagenesEnLinea(rtf);
    ASSERT_EQ(enLinea.size(), 1u);
    const std::vector<double> &plano = enLinea[0].medidas;
    EXPECT_NEAR(plano[1], 0.5, 0.01);
    EXPECT_NEAR(plano[2], 0.5, 0.01);
    EXPECT_NEAR(plano[3], 27.2 - 1.0, 0.01);
    EXPECT_NEAR(plano[4], 17.3 - 4.0 - 2.5, 0.01);
    EXPECT_LT(enLinea[0].posicion, rtf.find("\\shpbypara")) << "the plan first";
    // The legends hang on the rows' heading, written straight after them.
    const size_t ultima = rtf.rfind("\\jpegblip"), cabecera = rtf.find("Objetivos", ultima);
    EXPECT_NE(cabecera, std::string::npos);
    const std::string entre = rtf.substr(ultima, cabecera - ultima);
    EXPECT_FALSE(std::regex_search(entre, std::regex("\\\\par(?!d)"))) << "no paragraph between";
    for (size_t k = 0; k < c.leyendas.size(); ++k) {
      const std::vector<double> &caja = cajas[k];
      EXPECT_NEAR(caja[0], 27.2 - 6.0, 0.01);
      EXPECT_NEAR(caja[2], 27.2 - 0.5, 0.01);
      EXPECT_NEAR(caja[1], c.leyendas[k][0], 0.01) << k;
      EXPECT_NEAR(caja[3], c.leyendas[k][1], 0.01) << k;
    }
  }
}

// The illuminance legend as a picture holds the grey scale: a bitmap with greys between black
// and white, and a recorded metafile of the frame's size; no bitmap without pixels.
TEST_F(AntipanicoRTF, LeyendaComoImagen) {
  Objetivo()->iluminanciaPlano = 0.5;
  std::unique_ptr<MapaBits> mapa = CreaBitmapLeyenda(750, 163, false);
  ASSERT_NE(mapa, nullptr);
  int grises = 0;
  for (int32_t y = 0; y < mapa->Alto(); ++y)
    for (int32_t x = 0; x < mapa->Ancho(); ++x) {
      const COLORREF p = mapa->LeePixel(x, y);
      const int g = static_cast<int>(p & 0xFF);
      if (g > 40 && g < 215 && ((p >> 8) & 0xFF) == static_cast<COLORREF>(g)) ++grises;
    }
  EXPECT_GT(grises, 500);
  EXPECT_EQ(CreaBitmapLeyenda(0, 163, false), nullptr);
  EXPECT_EQ(CreaBitmapLeyendaIsolux(750, 68, nullptr, false), nullptr);
  InformeRTF informe(CarpetaPrueba() / "leyenda.rtf");
  const RECT marco = MarcoImagenRTF(1000, 0.0, 5.5, 0.0, 1.2);
  EXPECT_EQ(marco.bottom, 218);
  ImagenWMF *imagen = informe.CreaImagenWMFLeyenda(2, marco, true);
  ASSERT_NE(imagen, nullptr);
  LiberaImagenWMF(imagen);
}

// The two chapters with their pictures on a calculated plan, through LibreOffice: titles, the
// height line and the rows in order, two pictures, and the shading visible on the page.
TEST_F(AntipanicoRTF, DocumentoEnLibreOffice) {
  EXIGE_PROGRAMAS("soffice", "pdfinfo", "pdftotext", "pdfimages");
  Referencia("ISO", "ISOTROPA.NRL", 100.0);
  plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
  Coloca("ISO", 2.5, 4, 2.8);
  (void)PreparaCalculoPlano();
  PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.5);
  PonTamCeldaCercano(ObtenRejillaCalculo(2), 0.5);
  Plan()->vistaIzquierda = 0, Plan()->vistaAbajo = 0, Plan()->vistaDerecha = 10, Plan()->vistaArriba = 8;
  ActualizaPixelesPlano(Plan());
  ASSERT_EQ(CalculaPlanoActual(), 0);
  Objetivo()->uniformidadPlano = 40.0;
  Objetivo()->iluminanciaPlano = 0.5;
  BitmapsPlanoInformeRTF b;
  const auto Blanco = [](int32_t w, int32_t h) {
    auto mapa = std::make_unique<MapaBits>(w, h);
    mapa->Contexto().RellenaRectangulo(RECT{0, 0, w, h}, CreaBrochaSolida(0xFFFFFF));
    return mapa;
  };
  b.creaBitmapResultados = [Blanco](int32_t w, int32_t h, RejillaCalculo *rejilla, bool, bool) {
    auto mapa = Blanco(w, h);
    const RECT r{50, 50, w - 50, h - 50};
    DibujoResultados::DibujaSombreadoInforme(mapa->Contexto(), rejilla, DibujoResultados::VistaInforme(&r));
    return mapa;
  };
  b.creaBitmapProductos = [Blanco](int32_t w, int32_t h) {
    auto mapa = Blanco(w, h);
    mapa->Contexto().Rectangulo(50, 50, w - 50, h - 50);
    return mapa;
  };
  PonBitmapsPlanoInformeRTF(std::move(b));
  const fs::path rtf = CarpetaPrueba() / "capitulos.rtf";
  {
    InformeRTF informe(rtf);
    ASSERT_EQ(informe.IniciaDocumento(), 0);
    EXPECT_EQ(informe.EscribeTituloSituacionLuminarias(), 0);
    EXPECT_EQ(informe.EscribeAntipanico(ObtenRejillaCalculo(1), true, false), 0);
    ASSERT_EQ(informe.TerminaDocumento(), 0);
    ASSERT_EQ(informe.ObtenEstado(), 0);
  }
  std::vector<std::string> paginas = PaginasPDF(rtf);
  ASSERT_EQ(paginas.size(), 2u);
  for (std::string &p : paginas) p = Compacta(std::regex_replace(p, std::regex("\\s+"), " "));
  // The title on one line, above the project line.
  EXPECT_NE(paginas[0].find("Plano de situación de luminarias Proyecto : Hospital"), std::string::npos)
      << paginas[0];
  const std::string &p2 = paginas[1];
  size_t desde = 0;
  // The rows as the reader sees them: label, objective, result.
  for (const char *t :
       {"Iluminación antipánico Proyecto : Hospital", "Tramas a 0.00 m.", "Objetivos Resultados",
        "Uniformidad: 40.00 mx/mn. 10.15 mx/mn", "Superficie cubierta: con 0.50 lx. o más 47.5 % de 80.0 m²",
        "Iluminación media: ---- 0.59 lx"}) {
    const size_t en = p2.find(t, desde);
    EXPECT_NE(en, std::string::npos) << t << "\n" << p2;
    if (en != std::string::npos) desde = en;
  }
  // The legend's title stands beside the rows, in the legend column.
  EXPECT_NE(p2.find("Leyenda:"), std::string::npos) << p2;
  const fs::path pdf = CarpetaPrueba() / "convertido" / "capitulos.pdf";
  const std::string imagenes = EjecutaOrden("pdfimages -list '" + pdf.string() + "'");
  // The luminaire plan, the shading plan and the shading's legend.
  EXPECT_EQ(Cuenta(imagenes, " image "), 3u) << imagenes;
  EjecutaOrden("pdftoppm -f 2 -l 2 -r 40 -png -singlefile '" + pdf.string() + "' '" +
               (CarpetaPrueba() / "pagina").string() + "'");
  std::unique_ptr<MapaBits> pagina = MapaBits::CargaFichero(CarpetaPrueba() / "pagina.png");
  ASSERT_NE(pagina, nullptr);
  int grises = 0;
  for (int32_t y = 0; y < pagina->Alto(); ++y)
    for (int32_t x = 0; x < pagina->Ancho(); ++x) {
      const int g = static_cast<int>(pagina->LeePixel(x, y) & 0xFF);
      if (g > 60 && g < 230) ++grises;
    }
  EXPECT_GT(grises, 2000) << "the shading";
}

// Read by LibreOffice, the page keeps the order of its design: the height line, the plan picture
// under it, then the rows under the picture's foot, and the legend in its column beside the rows,
// under its title and whole on the page.
TEST_F(AntipanicoRTF, FilasBajoLaImagen) {
  EXIGE_PROGRAMAS("soffice", "pdfinfo", "pdftotext", "pdftoppm");
  Objetivo()->uniformidadPlano = 40.0;
  Objetivo()->iluminanciaPlano = 0.5;
  Objetivo()->lumenesM2 = 2.0;
  rejilla_->resultados.media = 1.5;
  BitmapsPlanoInformeRTF b;
  // A dark grey stand-in for the plan, which no line of text nor the legend's scale matches.
  b.creaBitmapResultados = [](int32_t w, int32_t h, RejillaCalculo *, bool, bool) {
    auto mapa = std::make_unique<MapaBits>(w, h);
    mapa->Contexto().RellenaRectangulo(RECT{0, 0, w, h}, CreaBrochaSolida(0x404040));
    return mapa;
  };
  b.creaBitmapProductos = [](int32_t w, int32_t h) { return std::make_unique<MapaBits>(w, h); };
  PonBitmapsPlanoInformeRTF(std::move(b));
  Plan()->vistaIzquierda = 0, Plan()->vistaAbajo = 0, Plan()->vistaDerecha = 20, Plan()->vistaArriba = 8;
  // As in a report, the chapter opens a page after another one.
  const fs::path rtf = CarpetaPrueba() / "antipanico.rtf";
  {
    InformeRTF informe(rtf);
    ASSERT_EQ(informe.IniciaDocumento(), 0);
    EXPECT_EQ(informe.EscribeTituloSituacionLuminarias(), 0);
    EXPECT_EQ(informe.EscribeAntipanico(rejilla_, true, true), 0);
    ASSERT_EQ(informe.TerminaDocumento(), 0);
  }
  ASSERT_EQ(PaginasPDF(rtf).size(), 2u);
  const int ultima = 2;
  const fs::path pdf = CarpetaPrueba() / "convertido" / "antipanico.pdf";
  const fs::path png = CarpetaPrueba() / "pagina";
  EjecutaOrden("pdftoppm -f " + std::to_string(ultima) + " -l " + std::to_string(ultima) +
               " -r 36 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'");
  std::unique_ptr<MapaBits> pagina = MapaBits::CargaFichero(png.string() + ".png");
  ASSERT_NE(pagina, nullptr);
  const double puntosPorPixel = 72.0 / 36.0, cm = 72.0 / 2.54;
  const double altoPagina = pagina->Alto() * puntosPorPixel, mitad = pagina->Ancho() * puntosPorPixel / 2.0;
  const std::vector<PalabraPDF> palabras = PalabrasPDF(pdf, ultima);
  const auto Busca = [&](const std::string &texto) {
    for (const PalabraPDF &p : palabras)
      if (p.texto == texto) return p;
    ADD_FAILURE() << "'" << texto << "' is not on the page";
    return PalabraPDF{texto, 0, 0, 0, 0};
  };

  // The plan: the rows of the page's left half holding many pixels of the stand-in.
  int primera = -1, ultimaFila = -1;
  for (int32_t y = 0; y < pagina->Alto(); ++y) {
    int n = 0;
    for (int32_t x = 0; x < pagina->Ancho() / 2; ++x) {
      const int g = static_cast<int>(pagina->LeePixel(x, y) & 0xFF);
      if (g >= 0x38 && g <= 0x48) ++n;
    }
    if (n >= 50) {
      if (primera < 0) primera = y;
      ultimaFila = y;
    }
  }
  ASSERT_GE(primera, 0) << "the plan is drawn";
  const double cima = primera * puntosPorPixel, fondo = (ultimaFila + 1) * puntosPorPixel;
  // 10.8 cm high, as its box.
  EXPECT_NEAR(fondo - cima, 10.8 * cm, 0.5 * cm);
  EXPECT_LT(Busca("Tramas").y1, cima) << "the height line above the plan";
  for (const char *texto : {"Objetivos", "Resultados", "Uniformidad:", "cubierta:", "media:", "lm/m²"}) {
    const PalabraPDF p = Busca(texto);
    EXPECT_GT((p.y0 + p.y1) / 2.0, fondo) << texto << " beside the plan, whose foot is at " << fondo;
    EXPECT_LT(p.y1, altoPagina - 1.0 * cm) << texto << " off the page";
  }

  // The legend: its title in the right half under the plan, its pictures (whatever is not white
  // in its 5.5 cm column below the title) straight under it and whole above the page's frame,
  // whose bottom line is the first row dark across half the page.
  const PalabraPDF titulo = Busca("Leyenda:");
  EXPECT_GT(titulo.x0, mitad);
  EXPECT_GT(titulo.y0, fondo);
  const auto Oscuros = [&](int32_t y, int32_t x0, int32_t x1) {
    int n = 0;
    for (int32_t x = std::max(0, x0); x < std::min(pagina->Ancho(), x1); ++x)
      if (static_cast<int>(pagina->LeePixel(x, y) & 0xFF) < 0xC0) ++n;
    return n;
  };
  const auto columna0 = static_cast<int32_t>(titulo.x0 / puntosPorPixel);
  const auto columna1 = static_cast<int32_t>((titulo.x0 + 5.5 * cm) / puntosPorPixel);
  int desde = -1, hasta = -1, borde = -1;
  for (auto y = static_cast<int32_t>(titulo.y1 / puntosPorPixel) + 1; y < pagina->Alto() && borde < 0; ++y) {
    if (Oscuros(y, 0, pagina->Ancho()) > pagina->Ancho() / 2) {
      borde = y;
    } else if (Oscuros(y, columna0, columna1) >= 20) {
      if (desde < 0) desde = y;
      hasta = y;
    }
  }
  ASSERT_GE(borde, 0) << "the page's frame";
  ASSERT_GE(desde, 0) << "the legend's pictures are drawn";
  EXPECT_LT(desde * puntosPorPixel - titulo.y1, 1.0 * cm) << "the legend straight under its title";
  EXPECT_GT((hasta - desde + 1) * puntosPorPixel, 1.0 * cm) << "the legend whole";
  EXPECT_LT(hasta + 1, borde) << "the legend inside the page";
}

} // namespace

namespace {

// The result cell of a point object: passes at hundredths, a dash when not calculated, the
// plane's letter always; red only against an objective.
TEST_F(AntipanicoRTF, ResultadoDePuntosDeSeguridad) {
  Objetivo()->iluminanciaPuntosSeguridad = -1.0;
  const double vertical[3] = {1.0, 0.0, 0.0};
  const struct {
    double requerida, calculada;
    bool esVertical;
    std::string celda; // R marks the red form
  } casos[] = {
      {1.0, 0.996, false, "0.996 (H)"}, {1.0, 0.994, false, "R0.99 (H)"}, {1.0, -1.0, false, "R- (H)"},
      {-1.0, -1.0, false, "- (H)"},     {-1.0, 0.2, true, "0.20 (V)"},    {5.0, 7.5, true, "7.50 (V)"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.celda);
    PuntoSeguridad p;
    p.iluminanciaRequerida = c.requerida;
    p.iluminanciaCalculada = c.calculada;
    if (c.esVertical) std::copy(vertical, vertical + 3, p.normal);
    std::string esperada = c.celda == "0.996 (H)" ? "1.00 (H)" : c.celda;
    if (esperada[0] == 'R') esperada = "\\cf3 " + esperada.substr(1) + " \\cf1";
    EXPECT_EQ(CeldaResultadoPunto(p, 3, 1), esperada);
  }
}

// The table lists the plan's point objects but its test points, numbered in list order, with the
// angle in degrees and the plan's objective where the point has none.
TEST_F(AntipanicoRTF, TablaDePuntosDeSeguridad) {
  Objetivo()->iluminanciaPuntosSeguridad = 5.0;
  if (!Plan()->puntosSeguridad) Plan()->puntosSeguridad = CreaListaPuntosSeguridad();
  const double normal[3] = {0.0, 0.0, 1.0};
  const struct {
    int16_t tipo;
    double x, y, calculada, orientacion;
  } puntos[] = {{PUNTO_SEGURIDAD, 1.0, 2.0, 6.0, 0.0},
                {PUNTO_PRUEBA, 3.0, 3.0, 1.0, 0.0},
                {2, 4.5, 6.25, 4.994, 1.5707963267948966}};
  for (const auto &d : puntos) {
    PuntoSeguridad *p = CreaPuntoSeguridad(d.tipo, d.x, d.y, 1.2, normal);
    p->iluminanciaCalculada = d.calculada;
    p->orientacion = d.orientacion;
    ListaAnnade(Plan()->puntosSeguridad, p);
  }
  const fs::path fichero = CarpetaPrueba() / "puntos.rtf";
  {
    InformeRTF informe(fichero);
    ASSERT_EQ(informe.IniciaDocumento(), 0);
    EXPECT_EQ(informe.EscribeTablaPuntosSeguridad(), 0);
    ASSERT_EQ(informe.TerminaDocumento(), 0);
  }
  const std::string rtf = LeeFicheroPrueba(fichero);
  const size_t uno = rtf.find(" 1\\cell");
  ASSERT_NE(uno, std::string::npos) << rtf;
  size_t desde = uno;
  for (const char *t : {"1.00", "2.00", "1.20", "0.00", "5.00", "6.00 (H)", " 2\\cell", "4.50", "6.25",
                        "1.20", "90.00", "5.00", "\\cf3 4.99 (H) \\cf1"}) {
    const size_t en = rtf.find(t, desde);
    EXPECT_NE(en, std::string::npos) << t;
    if (en != std::string::npos) desde = en;
  }
  EXPECT_EQ(rtf.find(" 3\\cell"), std::string::npos) << "the test point has no row";
}

} // namespace

namespace {

// The JPEG picture shapes placed from the margins, as boxes in cm {left, top, right, bottom}, and
// where each ends in the document.
struct FormaJPEG {
  std::vector<double> caja;
  size_t fin;
};
std::vector<FormaJPEG> FormasJPEGDesdeMargen(const std::string &rtf) {
  std::vector<FormaJPEG> formas;
  static const std::regex forma("\\\\shpleft(-?\\d+)\\\\shptop(-?\\d+)\\\\shpright(-?\\d+)\\\\shpbottom(-?\\d+)"
                                "\\\\shpbxmargin\\\\shpbymargin(?:(?!shpinst)[^\\n])*\\{\\\\pict \\\\picw\\d+\\\\pich\\d+\\\\jpegblip");
  for (std::sregex_iterator i(rtf.begin(), rtf.end(), forma), fin; i != fin; ++i) {
    std::vector<double> caja;
    for (int k = 1; k <= 4; ++k) caja.push_back(std::stod((*i)[k]) / 567.0);
    formas.push_back({caja, rtf.find("}}}}", static_cast<size_t>(i->position(0)))});
  }
  return formas;
}

// The safety points' title page: its title, the plan picture in the page's box and the point
// kinds' legend under it, both hanging on the page's closing paragraph (so that a reader shows
// them on this page, not on the next chapter's); without a bitmap for the plan, 5.
TEST_F(AntipanicoRTF, TituloDePuntosDeSeguridadConSuLeyenda) {
  if (!Plan()->puntosSeguridad) Plan()->puntosSeguridad = CreaListaPuntosSeguridad();
  const double normal[3] = {0.0, 0.0, 1.0};
  ListaAnnade(Plan()->puntosSeguridad, CreaPuntoSeguridad(PUNTO_SEGURIDAD, 1.0, 2.0, 1.2, normal));
  Plan()->vistaIzquierda = 0, Plan()->vistaAbajo = 0, Plan()->vistaDerecha = 20, Plan()->vistaArriba = 8;
  const fs::path fichero = CarpetaPrueba() / "puntos.rtf";
  const auto Escribe = [&](int esperado) {
    {
      InformeRTF informe(fichero);
      EXPECT_EQ(informe.IniciaDocumento(), 0);
      EXPECT_EQ(informe.EscribeTituloPuntosSeguridad(), esperado);
      EXPECT_EQ(informe.TerminaDocumento(), 0);
    }
    return LeeFicheroPrueba(fichero);
  };
  std::string rtf = Escribe(5);
  EXPECT_EQ(FormasJPEGDesdeMargen(rtf).size(), 1u) << "the legend alone";

  BitmapsPlanoInformeRTF b;
  b.creaBitmapPuntos = [](int32_t w, int32_t h) {
    auto mapa = std::make_unique<MapaBits>(w, h);
    mapa->Contexto().RellenaRectangulo(RECT{0, 0, w, h}, CreaBrochaSolida(0x808080));
    return mapa;
  };
  PonBitmapsPlanoInformeRTF(std::move(b));
  rtf = Escribe(0);
  EXPECT_NE(rtf.find("Puntos de seguridad"), std::string::npos);
  const std::vector<FormaJPEG> formas = FormasJPEGDesdeMargen(rtf);
  ASSERT_EQ(formas.size(), 2u);
  // Landscape text area 27.2 × 17.3 cm: the plan fitted into {0.5, 26.7} × {1.5, 15.3} keeping
  // its aspect (20 × 8 m, as wide as the box), the legend 0.2 cm under the box, 15 × 1 cm.
  EXPECT_NEAR(formas[0].caja[0], 0.5, 0.01);
  EXPECT_NEAR(formas[0].caja[1], 1.5, 0.01);
  EXPECT_LE(formas[0].caja[3], 15.3 + 0.01);
  EXPECT_NEAR(formas[1].caja[0], 0.5, 0.01);
  EXPECT_NEAR(formas[1].caja[1], 15.5, 0.01);
  EXPECT_NEAR(formas[1].caja[2], 15.5, 0.01);
  EXPECT_NEAR(formas[1].caja[3], 16.5, 0.01);
  // A paragraph after the legend, inside the chapter's section.
  const std::string resto = rtf.substr(formas[1].fin);
  EXPECT_TRUE(std::regex_search(resto, std::regex("\\\\par(?!d)"))) << resto;
}

} // namespace
