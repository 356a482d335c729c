// The older shading and isolux chapters of the RTF report: the objectives against the grid's
// results and the notes as each brand writes them, the pictures recorded in their boxes with the
// box's proportions, and the pages as LibreOffice lays them out with the pictures visible.
#include "plano_recorridos_prueba.h"
#include "rtf_pruebas.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/dibujo_resultados.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "comun/rejilla_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/metarchivo_rtf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <utility>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The document's texts are Windows-1252: "²" and "á" are one byte each.
const std::string kM2 = "m\xB2";

// The paragraph texts that start with the tab of a row, in order.
std::vector<std::string> FilasTabuladas(const std::string &rtf) {
  std::vector<std::string> filas;
  const std::regex fila(
      "\\\\pard\\\\plain(?:\\\\s[ab]\\d+ )*(?:(?:\\\\tq[cr])?\\\\tx\\d+)*\\\\f\\d+ \\\\fs\\d+ \\\\cf\\d+ "
      "(?:\\\\(?:ulw|ul|b|i) )*(\\\\tab .*?)\\\\par(?!d)");
  for (std::sregex_iterator i(rtf.begin(), rtf.end(), fila), fin; i != fin; ++i) filas.push_back((*i)[1]);
  return filas;
}

// A paragraph of the document: its space before and left indent (cm) and its text.
struct ParrafoRTF {
  double antes = 0.0, sangria = 0.0;
  std::string texto;
};
// The paragraphs whose text starts with `inicio`.
std::vector<ParrafoRTF> Parrafos(const std::string &rtf, const std::string &inicio) {
  std::vector<ParrafoRTF> parrafos;
  const std::regex parrafo(
      "\\{\\\\pard\\\\plain (?:\\\\sb(\\d+) )?\\\\li(\\d+) [^\\n]*?\\\\q[lcrj] ([^\\n]*?)\\\\par\\}");
  for (std::sregex_iterator i(rtf.begin(), rtf.end(), parrafo), fin; i != fin; ++i) {
    const std::smatch &m = *i;
    if (m[3].str().rfind(inicio, 0) != 0) continue;
    parrafos.push_back({m[1].matched ? std::stod(m[1]) / 567.0 : 0.0, std::stod(m[2]) / 567.0, m[3]});
  }
  return parrafos;
}

// The positioned metafile pictures as boxes in cm from the margins {left, right, top, bottom},
// and a fifth value 1 when the frame keeps the text off its sides, else 0.
std::vector<std::vector<double>> CajasEMF(const std::string &rtf) {
  std::vector<std::vector<double>> cajas;
  const std::regex marco("\\\\pvmrg(\\\\nowrap)?\\\\posx(-?\\d+)\\\\posy(-?\\d+)\\\\absw(\\d+)\\\\absh(\\d+)"
                         "\\{\\\\pict\\\\emfblip");
  for (std::sregex_iterator i(rtf.begin(), rtf.end(), marco), fin; i != fin; ++i) {
    const std::smatch &m = *i;
    const double x = std::stod(m[2]) / 567.0, y = std::stod(m[3]) / 567.0;
    cajas.push_back(
        {x, x + std::stod(m[4]) / 567.0, y, y + std::stod(m[5]) / 567.0, m[1].matched ? 1.0 : 0.0});
  }
  return cajas;
}

class RejillasRTF : public PlanoRecorridosPrueba {
protected:
  void SetUp() override {
    PlanoRecorridosPrueba::SetUp();
    ActualizaPixelesPlano(Plan());
    (void)PreparaCalculoPlano();
    PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.5);
    PonTamCeldaCercano(ObtenRejillaCalculo(2), 0.5);
  }
  // The chapter written by the brand's report on a portrait page, as the older chapters expect
  // their section: the document's RTF, and the chapter's result.
  std::string Capitulo(const fs::path &fichero, bool kemro, const std::function<int(InformeRTF &)> &capitulo,
                       int *resultado = nullptr) {
    {
      std::unique_ptr<InformeRTF> informe =
          kemro ? std::make_unique<InformeRTFKEMRO>(fichero) : std::make_unique<InformeRTF>(fichero);
      EXPECT_EQ(informe->IniciaDocumento(), 0);
      EXPECT_EQ(informe->DefineSeccion('V', 1, true, 1, -1.0, true), 0);
      const int r = capitulo(*informe);
      if (resultado) *resultado = r;
      EXPECT_EQ(informe->TerminaDocumento(), 0);
      EXPECT_EQ(informe->ObtenEstado(), 0);
    }
    return LeeFicheroPrueba(fichero);
  }
  // Drawings of the shading and the isolux curves that fill the rectangle they get with grey and
  // record it.
  void DibujosGrises(std::vector<std::pair<std::string, RECT>> *rectangulos) {
    DibujosPlanoInformeRTF d;
    const auto Dibuja = [rectangulos](const char *nombre) {
      return [rectangulos, nombre](ContextoDispositivo &dc, RejillaCalculo *, const RECT *r) {
        rectangulos->emplace_back(nombre, *r);
        dc.RellenaRectangulo(*r, CreaBrochaSolida(0x808080));
      };
    };
    d.dibujaSombreado = Dibuja("sombreado");
    d.dibujaIsolux = Dibuja("isolux");
    PonDibujosPlanoInformeRTF(std::move(d));
  }
};

// The objectives against the grid's results: the first brand prints every row; the second brand
// pads the covered surface to four characters and prints the lumens only on the floor, with two
// decimals. The maintenance factor is empty when not set.
TEST_F(RejillasRTF, FilasSegunLaMarcaYLaAltura) {
  RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  rejilla->tamCelda = 0.25;
  rejilla->resultados.uniformidad = 4.04;
  rejilla->resultados.lumenesPorMetroCuadrado = 1.996;
  rejilla->resultados.media = 12.346;
  ObjetivoIluminacion *o = Objetivo();
  o->uniformidadPlano = 40.0;
  o->iluminanciaPlano = 0.5;
  o->lumenesM2 = 2.0;
  const std::string u = "\\tab Uniformidad:\\tab 40.0 mx/mn.\\tab 4.0 mx/mn";
  const std::string media = "\\tab Iluminaci\xF3n media:\\tab ----\\tab 12.35 lx";
  const std::string superficie = "\\tab Superficie cubierta:\\tab con 0.50 lx. o m\xE1s\\tab ";
  const std::string lumenes = "\\tab L\xFAmenes / " + kM2 + ":";
  const struct {
    bool kemro;
    double altura, factor;
    std::vector<std::string> filas;
    std::string mantenimiento; // the maintenance factor paragraph
    double antesMantenimiento;
  } casos[] = {
      {false,
       0.0,
       0.8,
       {u, superficie + "0.0 % de 80.0 " + kM2, lumenes + "\\tab 2.0 lm/" + kM2 + "\\tab 2.00 lm/" + kM2,
        media},
       "Factor de Mantenimiento: 0.800",
       1.9},
      {false,
       1.0,
       -1.0,
       {u, superficie + "0.0 % de 80.0 " + kM2, lumenes + "\\tab 2.0 lm/" + kM2 + "\\tab 2.00 lm/" + kM2,
        media},
       "",
       1.9},
      {true,
       0.0,
       0.8,
       {u, superficie + " 0.0 % de 80.0 " + kM2, lumenes + "\\tab 2.00 lm/" + kM2 + "\\tab 2.00 lm/" + kM2,
        media},
       "Factor de Mantenimiento: 0.800",
       2.7},
      {true,
       1.0,
       0.8,
       {u, superficie + " 0.0 % de 80.0 " + kM2, media},
       "Factor de Mantenimiento: 0.800",
       2.7},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.kemro ? "second brand at " : "first brand at ") + std::to_string(c.altura));
    rejilla->alturaPlano = c.altura;
    o->factorMantenimiento = c.factor;
    int r = -1;
    const std::string rtf = Capitulo(
        CarpetaPrueba() / "rejilla.rtf", c.kemro,
        [rejilla](InformeRTF &i) { return i.EscribeRejillaAltura(rejilla); }, &r);
    EXPECT_EQ(r, 0);
    std::vector<std::string> filas = FilasTabuladas(rtf);
    ASSERT_FALSE(filas.empty());
    EXPECT_EQ(filas[0], "\\tab Objetivos \\tab Resultados");
    filas.erase(filas.begin());
    EXPECT_EQ(filas, c.filas);
    EXPECT_NE(rtf.find(FormateaC("Gr\xE1"
                                 "fico de tramas del plano a %.2lf m.",
                                 c.altura)),
              std::string::npos);
    const std::vector<ParrafoRTF> resolucion = Parrafos(rtf, "Resoluci\xF3n del C\xE1lculo: 0.25 m.");
    ASSERT_EQ(resolucion.size(), 1u);
    EXPECT_NEAR(resolucion[0].sangria, 0.5, 0.002);
    // The maintenance factor is the paragraph before the resolution's, whatever its text.
    const size_t enResolucion = rtf.find("Resoluci\xF3n del C\xE1lculo");
    const size_t inicioParrafo = rtf.rfind("{\\pard\\plain ", rtf.rfind("{\\pard\\plain ", enResolucion) - 1);
    const std::vector<ParrafoRTF> mantenimiento =
        Parrafos(rtf.substr(inicioParrafo, enResolucion - inicioParrafo), c.mantenimiento);
    ASSERT_EQ(mantenimiento.size(), 1u) << rtf.substr(inicioParrafo, enResolucion - inicioParrafo);
    EXPECT_EQ(mantenimiento[0].texto, c.mantenimiento);
    EXPECT_NEAR(mantenimiento[0].antes, c.antesMantenimiento, 0.002);
  }
}

// The notes under both older chapters: the first brand's disclaimer, the measures note and the
// catalogue's description, indented; the second brand's own disclaimer and the measures note
// without indent, no third note, the disclaimer nearer the table on the floor.
TEST_F(RejillasRTF, NotasDeCadaMarca) {
  RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  const struct {
    const char *nombre;
    bool kemro, isolux;
    double altura;
    std::vector<std::string> marcas; // the disclaimer's first word, then "" for each further note
    std::vector<double> antes;
    double sangria;
  } casos[] = {
      {"first brand, shading", false, false, 0.0, {"TRAVENIO", "", ""}, {1.0, 0.1, 0.1}, 0.5},
      {"first brand, isolux", false, true, 1.0, {"TRAVENIO", "", ""}, {6.6, 0.1, 0.1}, 0.5},
      {"second brand, shading on the floor", true, false, 0.0, {"KEMRO", ""}, {0.4, 0.1}, 0.0},
      {"second brand, shading above it", true, false, 1.0, {"KEMRO", ""}, {0.9, 0.1}, 0.0},
      {"second brand, isolux", true, true, 0.0, {"KEMRO", ""}, {5.8, 0.1}, 0.0},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    rejilla->alturaPlano = c.altura;
    const std::string rtf = Capitulo(CarpetaPrueba() / "notas.rtf", c.kemro, [&](InformeRTF &i) {
      return c.isolux ? i.EscribeIsolux(rejilla) : i.EscribeRejillaAltura(rejilla);
    });
    const std::vector<ParrafoRTF> notas = Parrafos(rtf, "Nota ");
    ASSERT_EQ(notas.size(), c.marcas.size()) << rtf;
    for (size_t k = 0; k < notas.size(); ++k) {
      SCOPED_TRACE(k + 1);
      EXPECT_EQ(notas[k].texto.rfind("Nota " + std::to_string(k + 1) + ": " + c.marcas[k], 0), 0u)
          << notas[k].texto;
      EXPECT_NEAR(notas[k].antes, c.antes[k], 0.002);
      EXPECT_NEAR(notas[k].sangria, c.sangria, 0.002);
    }
    EXPECT_NE(notas[0].texto.find("no se responsabiliza"), std::string::npos);
  }
}

// The pictures in their boxes on the portrait page (text 18.5 × 26.0 cm), each recorded 1500
// units wide with its box's proportions and the plan drawn 50 units inside: the shading over the
// text width (the second brand's 0.5 cm narrower) and the legend under it; the isolux curves
// 0.5 cm in from both sides (the second brand's from the left margin). No text beside a plan
// picture; the first brand's lines may pass beside the legend, the second brand's may not.
// Without a grid there is no plan picture, and the chapter still reports 0.
TEST_F(RejillasRTF, ImagenesEnSusCajas) {
  const struct {
    const char *nombre;
    bool kemro, isolux, conRejilla;
    std::vector<std::vector<double>> cajas;
    std::vector<std::pair<std::string, int32_t>> dibujos; // the drawing and its rectangle's bottom
  } casos[] = {
      {"first brand, shading",
       false,
       false,
       true,
       {{0, 18.5, 4, 16, 1}, {7, 16, 16, 18.5, 0}},
       {{"sombreado", 922}}},
      {"second brand, shading",
       true,
       false,
       true,
       {{0, 18.0, 4, 16, 1}, {7, 16, 16, 18.5, 1}},
       {{"sombreado", 950}}},
      {"first brand, isolux", false, true, true, {{0.5, 18.0, 4, 16, 1}}, {{"isolux", 978}}},
      {"second brand, isolux", true, true, true, {{0, 18.0, 4, 16, 1}}, {{"isolux", 950}}},
      {"shading without a grid", false, false, false, {{7, 16, 16, 18.5, 0}}, {}},
      {"isolux without a grid", true, true, false, {}, {}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    std::vector<std::pair<std::string, RECT>> dibujos;
    DibujosGrises(&dibujos);
    RejillaCalculo *rejilla = c.conRejilla ? ObtenRejillaCalculo(1) : nullptr;
    int r = -1;
    const std::string rtf = Capitulo(
        CarpetaPrueba() / "imagenes.rtf", c.kemro,
        [&](InformeRTF &i) { return c.isolux ? i.EscribeIsolux(rejilla) : i.EscribeRejillaAltura(rejilla); },
        &r);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(dibujos.size(), c.dibujos.size());
    for (size_t k = 0; k < dibujos.size(); ++k) {
      const RECT &r = dibujos[k].second;
      EXPECT_EQ(dibujos[k].first, c.dibujos[k].first);
      EXPECT_EQ(r.left, 50);
      EXPECT_EQ(r.top, 50);
      EXPECT_EQ(r.right, 1450);
      // The frame's height is truncated from the box's proportions in centimetres.
      EXPECT_NEAR(r.bottom, c.dibujos[k].second, 1) << dibujos[k].first;
    }
    const std::vector<std::vector<double>> cajas = CajasEMF(rtf);
    ASSERT_EQ(cajas.size(), c.cajas.size());
    for (size_t k = 0; k < cajas.size(); ++k)
      for (size_t j = 0; j < 5; ++j) EXPECT_NEAR(cajas[k][j], c.cajas[k][j], 0.002) << k << " " << j;
  }
}

// The volume's results in the older form: the title with both heights, the three rows always
// (dashes for objectives not set), the covered surface of the height that covers less, the
// plan's uniformity and lumens with one decimal and no colour, the notes; the second brand writes
// nothing at all.
TEST_F(RejillasRTF, ResultadoDelVolumenEnSuFormaAntigua) {
  RejillaCalculo *primera = ObtenRejillaCalculo(1), *segunda = ObtenRejillaCalculo(2);
  primera->alturaPlano = 0.0;
  segunda->alturaPlano = 2.0;
  for (RejillaCalculo *g : {primera, segunda})
    ASSERT_EQ(DimensionaRejillaEnExtension(g, 0, 8, 10, 0, nullptr), 0);
  LlenaNodosRejilla(primera, [](double x, double) { return x; });
  LlenaNodosRejilla(segunda, [](double x, double) { return x / 2.0; });
  ObjetivoIluminacion *o = Objetivo();
  o->iluminanciaPlano = 5.0;
  o->uniformidadPlano = 40.0;
  o->lumenesM2 = -1.0;
  ResultadosCalculo *plano = ObtenResultadosPlanoActual();
  ASSERT_NE(plano, nullptr);
  plano->uniformidad = 4.04;
  plano->lumenesPorMetroCuadrado = 1.996;
  // The second height covers less: its share of its surface is the one reported.
  const double c1 = CalculaSuperficieCumpleObjetivo(primera), c2 = CalculaSuperficieCumpleObjetivo(segunda);
  ASSERT_LT(c2, c1);
  const double superficie = CalculaSuperficieRejilla(segunda);
  ASSERT_GT(superficie, 0.0);
  const std::string cubierta = FormateaC("%4.1lf %% de %4.1lf ", c2 * 100.0 / superficie, superficie) + kM2;
  ASSERT_NE(cubierta, FormateaC("%4.1lf %% de %4.1lf ", c1 * 100.0 / superficie, superficie) + kM2);

  int r = -1;
  const std::string rtf = Capitulo(
      CarpetaPrueba() / "volumen.rtf", false, [](InformeRTF &i) { return i.EscribeResultadoVolumen(); }, &r);
  EXPECT_EQ(r, 0);
  const std::vector<ParrafoRTF> titulo =
      Parrafos(rtf, "Resultado del alumbrado antip\xE1nico en el volumen de 0.00 m. a 2.00 m.");
  ASSERT_EQ(titulo.size(), 1u);
  EXPECT_NEAR(titulo[0].sangria, 0.75, 0.002);
  EXPECT_NEAR(titulo[0].antes, 2.0, 0.002);
  EXPECT_EQ(
      FilasTabuladas(rtf),
      (std::vector<std::string>{"\\tab Objetivos \\tab Resultados",
                                "\\tab Superficie cubierta: \\tab con 5.00 lx. o m\xE1s \\tab " + cubierta,
                                "\\tab Uniformidad: \\tab 40.0 mx/mn. \\tab 4.0 mx/mn",
                                "\\tab L\xFAmenes / " + kM2 + ": \\tab ---- \\tab  2.0 lm/" + kM2}));
  const std::vector<ParrafoRTF> notas = Parrafos(rtf, "Nota ");
  ASSERT_EQ(notas.size(), 3u);
  EXPECT_NEAR(notas[0].antes, 14.3, 0.002);

  const fs::path vacio = CarpetaPrueba() / "vacio.rtf";
  const std::string sinCapitulo = Capitulo(vacio, true, [](InformeRTF &) { return 0; });
  EXPECT_EQ(Capitulo(CarpetaPrueba() / "volumen_segunda.rtf", true,
                     [&r](InformeRTF &i) { return r = i.EscribeResultadoVolumen(); }),
            sinCapitulo);
  EXPECT_EQ(r, 0);
}

// Frames keep the text off their sides only while asked to, and the frame is otherwise the same.
TEST(MarcosSinTextoAlLado, SoloMientrasSePide) {
  const std::optional<MetarchivoRTF> emf = LeeMetarchivoRTF(CreaEMF(20, 10, 0x808080));
  ASSERT_TRUE(emf.has_value());
  std::vector<std::string> marcos;
  const std::string rtf = EscribeConRTF([&](RTF &r) {
    for (const bool sinTextoAlLado : {false, true, false}) {
      r.PonMarcosSinTextoAlLado(sinTextoAlLado);
      EXPECT_EQ(r.EscribeImagenEMF(&*emf, 1.0, 3.0, 2.0, 3.0), 0);
    }
  });
  const std::regex marco(
      "\\{\\\\pard\\\\plain\\\\phmrg\\\\pvmrg(\\\\nowrap)?\\\\posx567\\\\posy1134\\\\absw1134\\\\absh567\\{");
  std::vector<bool> sinTexto;
  for (std::sregex_iterator i(rtf.begin(), rtf.end(), marco), fin; i != fin; ++i)
    sinTexto.push_back((*i)[1].matched);
  EXPECT_EQ(sinTexto, (std::vector<bool>{false, true, false})) << rtf.substr(0, 600);
}

// The page's pixels in the box (cm from the page's top-left corner) at 40 dpi that are grey or
// coloured: neither white nor black.
int PixelesDibujados(const MapaBits &pagina, double x0, double y0, double x1, double y1) {
  const double px = 40.0 / 2.54;
  int n = 0;
  for (int32_t y = static_cast<int32_t>(y0 * px); y < static_cast<int32_t>(y1 * px) && y < pagina.Alto(); ++y)
    for (int32_t x = static_cast<int32_t>(x0 * px); x < static_cast<int32_t>(x1 * px) && x < pagina.Ancho();
         ++x) {
      const COLORREF c = pagina.LeePixel(x, y);
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      const int mayor = std::max({r, g, b}), menor = std::min({r, g, b});
      if (mayor < 235 && (mayor > 40 || mayor - menor > 30)) ++n;
    }
  return n;
}

// Both chapters of a calculated plan through LibreOffice, for each brand: a page each with its
// title, the plan picture visible in its box (the shading's greys, the isolux curves' colours),
// the shading's legend under it, the rows and the notes after the pictures.
TEST_F(RejillasRTF, DocumentoEnLibreOffice) {
  EXIGE_PROGRAMAS("soffice", "pdfinfo", "pdftotext", "pdftoppm");
  Referencia("ISO", "ISOTROPA.NRL", 100.0);
  Coloca("ISO", 2.5, 4, 2.8);
  ASSERT_EQ(CalculaPlanoActual(), 0);
  Objetivo()->uniformidadPlano = 40.0;
  Objetivo()->iluminanciaPlano = 0.5;
  Objetivo()->factorMantenimiento = 0.8;
  DibujosPlanoInformeRTF d;
  d.dibujaSombreado = [](ContextoDispositivo &dc, RejillaCalculo *rejilla, const RECT *r) {
    DibujoResultados::DibujaSombreadoInforme(dc, rejilla, DibujoResultados::VistaInforme(r));
  };
  d.dibujaIsolux = [](ContextoDispositivo &dc, RejillaCalculo *rejilla, const RECT *r) {
    DibujoResultados::DibujaIsoluxInforme(dc, rejilla, DibujoResultados::VistaInforme(r),
                                          [](double) { return COLORREF{0x020000C0}; });
  };
  PonDibujosPlanoInformeRTF(std::move(d));
  for (const bool kemro : {false, true}) {
    SCOPED_TRACE(kemro ? "second brand" : "first brand");
    const fs::path fichero = CarpetaPrueba() / (kemro ? "rejillas_segunda.rtf" : "rejillas.rtf");
    int r1 = -1, r2 = -1;
    Capitulo(fichero, kemro, [&](InformeRTF &i) {
      r1 = i.EscribeRejillaAltura(ObtenRejillaCalculo(1));
      (void)i.EscribeNuevaSeccion(); // a failed break shows in the writer's status
      (void)i.DefineSeccion('V', 1, true, 1, -1.0, true);
      r2 = i.EscribeIsolux(ObtenRejillaCalculo(1));
      return 0;
    });
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(r2, 0);
    std::vector<std::string> paginas = PaginasPDF(fichero);
    ASSERT_GE(paginas.size(), 2u);
    for (std::string &p : paginas) p = Compacta(std::regex_replace(p, std::regex("\\s+"), " "));
    // The isolux chapter has the last page to itself; the shading's chapter opens the document
    // (its last note may run onto a page of its own with the reader's substitute fonts).
    const size_t isolux = paginas.size() - 1;
    EXPECT_EQ(paginas[0].find("Gráfico de tramas del plano a 0.00 m."), paginas[0].find_first_not_of(" "))
        << paginas[0];
    EXPECT_EQ(paginas[isolux].find("Curvas isolux en el plano a 0.00 m."),
              paginas[isolux].find_first_not_of(" "))
        << paginas[isolux];
    std::string sombreado;
    for (size_t k = 0; k < isolux; ++k) sombreado += paginas[k];
    const std::string marca = kemro ? "KEMRO" : "TRAVENIO";
    const std::vector<std::pair<std::string, std::vector<std::string>>> textos = {
        {sombreado,
         {"Gráfico de tramas del plano a 0.00 m.", "Factor de Mantenimiento:",
          "Resolución del Cálculo: 0.50 m.", "Objetivos Resultados", "Uniformidad: 40.0 mx/mn. 10.2 mx/mn",
          "Superficie cubierta:", "Iluminación media: ---- 0.59 lx", "Nota 1: " + marca, "Nota 2:"}},
        {paginas[isolux],
         {"Curvas isolux en el plano a 0.00 m.", "Factor de Mantenimiento: 0.800",
          "Resolución del Cálculo: 0.50 m.", "Nota 1: " + marca, "Nota 2:"}}};
    for (const auto &[texto, trozos] : textos) {
      size_t desde = 0;
      for (const std::string &t : trozos) {
        const size_t en = texto.find(t, desde);
        EXPECT_NE(en, std::string::npos) << t << "\n" << texto;
        if (en != std::string::npos) desde = en;
      }
      EXPECT_EQ(texto.find("Nota 3:") != std::string::npos, !kemro) << texto;
    }
    const fs::path pdf = CarpetaPrueba() / "convertido" / fichero.filename().replace_extension(".pdf");
    const fs::path png = CarpetaPrueba() / "pagina";
    // Margins: left 1.5 cm, top 2.7 cm; the pictures' boxes from 4.0 to 16.0 cm under the top margin.
    for (const size_t pagina : {size_t{0}, isolux}) {
      SCOPED_TRACE(pagina + 1);
      EjecutaOrden("pdftoppm -f " + std::to_string(pagina + 1) + " -l " + std::to_string(pagina + 1) +
                   " -r 40 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'");
      std::unique_ptr<MapaBits> imagen = MapaBits::CargaFichero(png.string() + ".png");
      ASSERT_NE(imagen, nullptr);
      // The shading fills its areas with greys; the isolux curves are lines in their colour.
      EXPECT_GT(PixelesDibujados(*imagen, 1.5, 6.7, 20.0, 18.7), pagina == 0 ? 1500 : 300)
          << "the plan picture";
      if (pagina == 0) {
        EXPECT_GT(PixelesDibujados(*imagen, 8.5, 18.7, 17.5, 21.2), 100) << "the legend";
      }
    }
  }
}

} // namespace
