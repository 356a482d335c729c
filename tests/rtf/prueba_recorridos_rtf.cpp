// The evacuation routes' chapters (each route's objectives against its results, a miss's number
// red; two routes to a page) and the anti-panic volume's table, read back as written and through
// LibreOffice.
#include "plano_recorridos_prueba.h"
#include "rtf_pruebas.h"

#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRojo = 3, kNegro = 1;

std::string Rojo(const std::string &valor) {
  return "\\cf" + std::to_string(kRojo) + " " + valor + " \\cf" + std::to_string(kNegro);
}

// The rows of one route: which rows its objective asks for, and a miss's number alone in red,
// compared at hundredths (the covered length at tenths, passing from 100.0 %).
TEST(FilasRecorridoRTF, ObjetivosContraResultados) {
  const struct {
    const char *caso;
    double uniformidadObjetivo, mediaObjetivo, minimoObjetivo;
    EstadisticasRecorridoRTF e; // maximo, minimo, media, uniformidad, porcentaje
    std::vector<std::string> filas;
  } casos[] = {
      {"everything passes, the covered length at 99.96 %",
       40.0,
       1.0,
       1.0,
       {20.0, 1.5, 0.996, 13.3333, 99.96},
       {"\\tab Uniform. en recorrido: \\tab 40.00 mx/mn \\tab 13.33 mx/mn",
        "\\tab Iluminación media: \\tab 1.00 lx \\tab 1.00 lx.",
        "\\tab lx. mínimos: \\tab 1.00 lx. \\tab 1.50 lx.", "\\tab lx. máximos: \\tab ---- \\tab 20.00 lx.",
        "\\tab Longitud cubierta: \\tab con 1.00 lx. o más \\tab 100.0 %"}},
      {"every number misses",
       10.0,
       1.0,
       2.0,
       {20.0, 1.994, 0.994, 10.006, 99.94},
       {"\\tab Uniform. en recorrido: \\tab 10.00 mx/mn \\tab " + Rojo("10.01") + " mx/mn",
        "\\tab Iluminación media: \\tab 1.00 lx \\tab " + Rojo("0.99") + " lx.",
        "\\tab lx. mínimos: \\tab 2.00 lx. \\tab " + Rojo("1.99") + " lx.",
        "\\tab lx. máximos: \\tab ---- \\tab 20.00 lx.",
        "\\tab Longitud cubierta: \\tab con 2.00 lx. o más \\tab " + Rojo("99.9") + " %"}},
      {"only the minimum set",
       -1.0,
       -1.0,
       1.0,
       {8.0, 2.0, 4.0, 4.0, 100.0},
       {"\\tab lx. mínimos: \\tab 1.00 lx. \\tab 2.00 lx.", "\\tab lx. máximos: \\tab ---- \\tab 8.00 lx.",
        "\\tab Longitud cubierta: \\tab con 1.00 lx. o más \\tab 100.0 %"}},
      {"a negative objective keeps its row with dashes",
       -2.0,
       -1.0,
       -1.0,
       {8.0, 2.0, 4.0, 4.0, 100.0},
       {"\\tab Uniform. en recorrido: \\tab ---- \\tab " + Rojo("4.00") + " mx/mn",
        "\\tab lx. máximos: \\tab ---- \\tab 8.00 lx."}},
      {"a grid not valid prints its -1.00",
       -1.0,
       -1.0,
       1.0,
       {-1.0, -1.0, -1.0, -1.0, -1.0},
       {"\\tab lx. mínimos: \\tab 1.00 lx. \\tab " + Rojo("-1.00") + " lx.",
        "\\tab lx. máximos: \\tab ---- \\tab -1.00 lx.",
        "\\tab Longitud cubierta: \\tab con 1.00 lx. o más \\tab " + Rojo("-1.0") + " %"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    ObjetivoIluminacion o;
    o.uniformidadRecorridos = c.uniformidadObjetivo;
    o.mediaRecorridos = c.mediaObjetivo;
    o.minimoRecorridos = c.minimoObjetivo;
    EXPECT_EQ(FilasResultadoRecorrido(c.e, o, kRojo, kNegro), c.filas);
  }
}

// The volume's rows: each only with its objective set; uniformity at most and lumens at least
// the objective at hundredths, a miss's number red; the surface row never coloured.
TEST(FilasVolumenRTF, ObjetivosContraResultados) {
  const struct {
    const char *caso;
    double lux, uniformidad, lumenes;
    VolumenAntipanicoRTF v; // porcentaje, superficie, uniformidad, lumenes
    std::vector<std::string> filas;
  } casos[] = {
      {"only the uniformity, 4.004 against 4.0 passes",
       -1.0,
       4.0,
       -1.0,
       {50.0, 80.0, 4.004, 0.0},
       {"\\tab Uniformidad: \\tab 4.00 mx/mn. \\tab 4.00 mx/mn"}},
      {"4.006 misses",
       -1.0,
       4.0,
       -1.0,
       {50.0, 80.0, 4.006, 0.0},
       {"\\tab Uniformidad: \\tab 4.00 mx/mn. \\tab " + Rojo("4.01") + "  mx/mn"}},
      {"all three, the lumens short",
       0.5,
       40.0,
       2.0,
       {47.5, 80.0, 10.15, 1.994},
       {"\\tab Superficie cubierta: \\tab con 0.50 lx. o más \\tab 47.5 % de 80.0 m²",
        "\\tab Uniformidad: \\tab 40.00 mx/mn. \\tab 10.15 mx/mn",
        "\\tab Lúmenes / m²: \\tab 2.00 lm/m² \\tab " + Rojo("1.99") + "  lm/m²"}},
      {"lumens at 1.996 pass; a negative lux objective shows dashes",
       -3.0,
       -1.0,
       2.0,
       {0.0, 0.0, 1.0, 1.996},
       {"\\tab Superficie cubierta: \\tab ---- \\tab  0.0 % de  0.0 m²",
        "\\tab Lúmenes / m²: \\tab 2.00 lm/m² \\tab 2.00 lm/m²"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    ObjetivoIluminacion o;
    o.iluminanciaPlano = c.lux;
    o.uniformidadPlano = c.uniformidad;
    o.lumenesM2 = c.lumenes;
    EXPECT_EQ(FilasVolumenAntipanico(c.v, o, kRojo, kNegro), c.filas);
  }
}

class RecorridosRTF : public PlanoRecorridosPrueba {
protected:
  // The plan with its routes as an outlined white bitmap, each route's graph a dark grey area.
  static void DibujosRecorridos() {
    BitmapsPlanoInformeRTF b;
    b.creaBitmapRecorridos = [](int32_t w, int32_t h) {
      auto mapa = std::make_unique<MapaBits>(w, h);
      mapa->Rellena(RGB(255, 255, 255));
      mapa->Contexto().Rectangulo(50, 50, w - 50, h - 50);
      return mapa;
    };
    PonBitmapsPlanoInformeRTF(std::move(b));
    DibujosPlanoInformeRTF d;
    d.dibujaGraficoRecorrido = [](ContextoDispositivo &dc, const RECT &r, RejillaCalculo *, int32_t) {
      dc.RellenaRectangulo(r, CreaBrochaSolida(0x404040));
    };
    PonDibujosPlanoInformeRTF(std::move(d));
  }
  std::string Documento(const fs::path &fichero, bool kemro, const std::function<int(InformeRTF &)> &capitulo,
                        int *resultado = nullptr) {
    {
      std::unique_ptr<InformeRTF> informe =
          kemro ? std::make_unique<InformeRTFKEMRO>(fichero) : std::make_unique<InformeRTF>(fichero);
      EXPECT_EQ(informe->IniciaDocumento(), 0);
      const int r = capitulo(*informe);
      if (resultado) *resultado = r;
      EXPECT_EQ(informe->TerminaDocumento(), 0);
    }
    return LeeFicheroPrueba(fichero);
  }
};

// Two routes to a landscape page, one per column, after the title page: one route leaves the
// second column empty, three routes put the third on a page of its own; every route's graph is
// an outlined picture in its column.
TEST_F(RecorridosRTF, DosRecorridosPorPagina) {
  EXIGE_PROGRAMAS("soffice", "pdfinfo", "pdftotext", "pdfimages");
  DibujosRecorridos();
  Objetivo()->minimoRecorridos = 1.0;
  Objetivo()->uniformidadRecorridos = -1.0;
  Objetivo()->mediaRecorridos = -1.0;
  const struct {
    int recorridos;
    std::vector<std::vector<std::string>> paginas; // the routes' names on each page after the title
  } casos[] = {
      {1, {{"Recorrido 1"}}},
      {3, {{"Recorrido 1", "Recorrido 2"}, {"Recorrido 3"}}},
  };
  int hechos = 0;
  for (const auto &c : casos) {
    SCOPED_TRACE(c.recorridos);
    Recorridos(c.recorridos - hechos);
    hechos = c.recorridos;
    const fs::path fichero = CarpetaPrueba() / ("recorridos" + std::to_string(c.recorridos) + ".rtf");
    int r = -1;
    const std::string rtf = Documento(
        fichero, false, [](InformeRTF &i) { return i.EscribeRecorridos(ObtenRejillaCalculo(1)); }, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(Cuenta(rtf, "\\column "), static_cast<size_t>(c.recorridos / 2));
    // The JPEG pictures: the plan without outline, then each route's graph outlined (a shape
    // with its line, or a paragraph of its own with its box).
    std::vector<bool> contornos;
    for (size_t en = rtf.find("\\jpegblip"); en != std::string::npos; en = rtf.find("\\jpegblip", en + 1)) {
      const size_t forma = rtf.rfind("{\\shp{", en), parrafo = rtf.rfind("{\\pard", en);
      const size_t desde = forma == std::string::npos                        ? parrafo
                           : parrafo == std::string::npos || forma > parrafo ? forma
                                                                             : parrafo;
      ASSERT_NE(desde, std::string::npos);
      const std::string dueno = rtf.substr(desde, en - desde);
      contornos.push_back(dueno.find("{\\sp{\\sn fLine}{\\sv 1}}") != std::string::npos ||
                          dueno.find("\\box\\brdrs") != std::string::npos);
    }
    std::vector<bool> esperados(static_cast<size_t>(c.recorridos) + 1, true);
    esperados[0] = false;
    EXPECT_EQ(contornos, esperados);

    std::vector<std::string> paginas = PaginasPDF(fichero, false);
    ASSERT_EQ(paginas.size(), c.paginas.size() + 1);
    for (std::string &p : paginas) p = Compacta(std::regex_replace(p, std::regex("\\s+"), " "));
    EXPECT_NE(paginas[0].find("Recorridos de evacuación"), std::string::npos) << paginas[0];
    EXPECT_EQ(paginas[0].find("Recorrido 1"), std::string::npos);
    for (size_t k = 0; k < c.paginas.size(); ++k) {
      const std::string &p = paginas[k + 1];
      for (int n = 1; n <= c.recorridos; ++n) {
        const std::string nombre = "Recorrido " + std::to_string(n);
        const bool aqui = std::find(c.paginas[k].begin(), c.paginas[k].end(), nombre) != c.paginas[k].end();
        EXPECT_EQ(p.find(nombre) != std::string::npos, aqui) << nombre << " on page " << k + 2 << ": " << p;
      }
      EXPECT_NE(p.find("Objetivos Resultados"), std::string::npos) << p;
      EXPECT_NE(p.find("Altura del plano de medida: 0.00 m."), std::string::npos) << p;
    }
    const fs::path pdf = CarpetaPrueba() / "convertido" / fichero.filename().replace_extension(".pdf");
    const std::string imagenes = EjecutaOrden("pdfimages -list '" + pdf.string() + "'");
    EXPECT_EQ(Cuenta(imagenes, " image "), static_cast<size_t>(c.recorridos + 1)) << imagenes;
  }
}

// On a route page read by LibreOffice, each column's rows stand under its route's graph, never
// beside it, and are whole: the results header, the covered length's label and its result on one
// line inside the column. The graph keeps its box's width.
TEST_F(RecorridosRTF, FilasBajoElGrafico) {
  EXIGE_PROGRAMAS("soffice", "pdfinfo", "pdftotext", "pdftoppm");
  DibujosRecorridos();
  Objetivo()->minimoRecorridos = 1.0;
  Objetivo()->uniformidadRecorridos = 40.0;
  Objetivo()->mediaRecorridos = 1.0;
  Recorridos(2);
  const fs::path fichero = CarpetaPrueba() / "filas.rtf";
  int r = -1;
  (void)Documento(
      fichero, false, [](InformeRTF &i) { return i.EscribeRecorridos(ObtenRejillaCalculo(1)); }, &r);
  EXPECT_EQ(r, 0);
  ASSERT_EQ(PaginasPDF(fichero).size(), 2u);
  const fs::path pdf = CarpetaPrueba() / "convertido" / "filas.pdf";
  const fs::path png = CarpetaPrueba() / "filas";
  EjecutaOrden("pdftoppm -f 2 -l 2 -r 36 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'");
  std::unique_ptr<MapaBits> pagina = MapaBits::CargaFichero(png.string() + ".png");
  ASSERT_NE(pagina, nullptr);
  const double puntosPorPixel = 72.0 / 36.0;
  const std::vector<PalabraPDF> palabras = PalabrasPDF(pdf, 2);
  // The landscape page in points: the text columns split at its middle; the second ends at the
  // right margin (1.0 cm).
  const double anchoPagina = pagina->Ancho() * puntosPorPixel, mitad = anchoPagina / 2.0;
  const double cm = 72.0 / 2.54;
  const struct {
    const char *columna;
    double izquierda, derecha; // points
  } columnas[] = {{"first", 0.0, mitad}, {"second", mitad, anchoPagina - 1.0 * cm}};
  for (const auto &c : columnas) {
    SCOPED_TRACE(std::string(c.columna) + " column");
    // The graph: the rows and columns of the dark grey stand-in on this side of the page (a
    // line of text has too few such pixels to count).
    const int32_t desde = static_cast<int32_t>(c.izquierda / puntosPorPixel);
    const int32_t hasta = std::min(pagina->Ancho(), static_cast<int32_t>(c.derecha / puntosPorPixel));
    std::vector<int> porFila(static_cast<size_t>(pagina->Alto())),
        porColumna(static_cast<size_t>(pagina->Ancho()));
    for (int32_t y = 0; y < pagina->Alto(); ++y)
      for (int32_t x = desde; x < hasta; ++x) {
        const int g = static_cast<int>(pagina->LeePixel(x, y) & 0xFF);
        if (g >= 0x38 && g <= 0x48) ++porFila[static_cast<size_t>(y)], ++porColumna[static_cast<size_t>(x)];
      }
    const auto Extremos = [](const std::vector<int> &v, int minimo) {
      int primero = -1, ultimo = -1;
      for (int i = 0; i < static_cast<int>(v.size()); ++i)
        if (v[static_cast<size_t>(i)] >= minimo) {
          if (primero < 0) primero = i;
          ultimo = i;
        }
      return std::pair{primero, ultimo};
    };
    const auto [primeraFila, ultimaFila] = Extremos(porFila, 50);
    const auto [primeraColumna, ultimaColumna] = Extremos(porColumna, 50);
    ASSERT_GE(primeraFila, 0) << "the graph is drawn";
    // The stand-in fills the 12.6 cm box less 35 of its 1500 pixels on each side.
    EXPECT_GT((ultimaColumna - primeraColumna) * puntosPorPixel, 11.5 * cm);
    const double fondoGrafico = (ultimaFila + 1) * puntosPorPixel;
    const auto Busca = [&](const std::string &texto) {
      for (const PalabraPDF &p : palabras)
        if (p.texto == texto && p.x0 >= c.izquierda && p.x1 <= c.derecha) return p;
      ADD_FAILURE() << "'" << texto << "' is not whole in the column";
      return PalabraPDF{texto, 0, 0, 0, 0};
    };
    for (const char *texto : {"Objetivos", "Resultados",
                              "recorrido:", "media:", "mínimos:", "máximos:", "Longitud", "cubierta:"}) {
      const PalabraPDF p = Busca(texto);
      EXPECT_GT(p.y0, fondoGrafico) << texto << " beside the graph, whose foot is at " << fondoGrafico;
    }
    // The covered length's label and its result's percent sign on one line.
    const PalabraPDF etiqueta = Busca("Longitud");
    const PalabraPDF porcentaje = Busca("%");
    EXPECT_NEAR(porcentaje.y0, etiqueta.y0, 1.0);
    EXPECT_GT(porcentaje.x0, Busca("Resultados").x0 - 1.0);
  }
}

// The volume's table sits at the foot of its landscape page under its title with both heights;
// the second brand writes no volume chapter at all.
TEST_F(RecorridosRTF, VolumenAntipanico) {
  EXIGE_PROGRAMAS("soffice", "pdfinfo", "pdftotext");
  Objetivo()->iluminanciaPlano = -1.0;
  Objetivo()->lumenesM2 = -1.0;
  Objetivo()->uniformidadPlano = 4.0;
  ObtenRejillaCalculo(1)->alturaPlano = 0.0;
  ObtenRejillaCalculo(2)->alturaPlano = 2.0;
  ResultadosCalculo *res = ObtenResultadosPlanoActual();
  ASSERT_NE(res, nullptr);
  res->uniformidad = 4.006;
  int r = -1;
  const fs::path fichero = CarpetaPrueba() / "volumen.rtf";
  const std::string rtf = Documento(
      fichero, false, [](InformeRTF &i) { return i.EscribeVolumenAntipanico(); }, &r);
  EXPECT_EQ(r, 0);
  EXPECT_NE(rtf.find(" 4.01 \\cf"), std::string::npos) << "4.006 misses 4.0 in red";
  const std::vector<std::string> paginas = PaginasPDF(fichero);
  ASSERT_EQ(paginas.size(), 1u) << "the table still on the title's page";
  const std::string p = Compacta(std::regex_replace(paginas[0], std::regex("\\s+"), " "));
  // The long title breaks its text in its box, the second line beside the project line.
  size_t desde = 0;
  for (const char *t : {"Iluminación antipánico en el", "volumen de 0.00 m. a 2.00 m.",
                        "Objetivos Resultados", "Uniformidad: 4.00 mx/mn. 4.01 mx/mn"}) {
    const size_t en = p.find(t, desde);
    EXPECT_NE(en, std::string::npos) << t << "\n" << p;
    if (en != std::string::npos) desde = en;
  }
  // At the foot: the rows are in the page's lower half.
  const std::vector<std::string> lineas = [&] {
    std::vector<std::string> v;
    std::string l;
    for (char ch : paginas[0])
      if (ch == '\n')
        v.push_back(l), l.clear();
      else
        l += ch;
    return v;
  }();
  size_t fila = 0;
  for (size_t k = 0; k < lineas.size(); ++k)
    if (lineas[k].find("Uniformidad:") != std::string::npos) fila = k;
  EXPECT_GT(fila, lineas.size() / 2) << paginas[0];

  const fs::path segunda = CarpetaPrueba() / "volumen_segunda.rtf";
  const std::string vacio = Documento(
      segunda, true, [](InformeRTF &i) { return i.EscribeVolumenAntipanico(); }, &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(vacio.find("volumen"), std::string::npos);
}

} // namespace

namespace {

// The product location plan page's box and turn on the portrait page (21 × 29.7 cm, margins
// 1.5 cm: a box 17.0 cm wide, cut at 25.7 cm): a square plan turns (a square box lies, a square
// plan stands); below the cut the box's height is whole centimetres; the second brand never
// turns; a plan without extent counts as square.
TEST(MarcoPlanoProductosRTF, GiroSegunPlanoYCaja) {
  const struct {
    double ancho, alto; // plan window, m
    bool girable;
    double y1, rb;
    bool girado;
    int32_t alto1500;
  } casos[] = {
      {20, 20, true, 20.0, 1.0, true, 1500},          {40, 20, true, 25.7, 22.7 / 17.0, true, 1123},
      {20, 40, true, 25.7, 22.7 / 17.0, false, 2002}, {25, 20, true, 24.0, 21.0 / 17.0, true, 1214},
      {40, 20, false, 11.0, 8.0 / 17.0, false, 705},  {0, 20, true, 20.0, 1.0, true, 1500},
      {20, 0, false, 20.0, 1.0, false, 1500},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::to_string(c.ancho) + " x " + std::to_string(c.alto) +
                 (c.girable ? "" : " second brand"));
    Plano plano;
    plano.vistaIzquierda = 0, plano.vistaAbajo = 0, plano.vistaDerecha = c.ancho, plano.vistaArriba = c.alto;
    const MarcoPlanoProductosRTF m =
        CalculaMarcoPlanoProductos(21.0, 29.7, 1.5, 1.5, 1.5, 1.5, &plano, c.girable);
    EXPECT_DOUBLE_EQ(m.x1, 17.5);
    EXPECT_NEAR(m.y1, c.y1, 1e-9);
    EXPECT_NEAR(m.rb, c.rb, 1e-9);
    EXPECT_EQ(m.girado, c.girado);
    EXPECT_EQ(m.altoGrabacion, c.alto1500);
  }
}

} // namespace

namespace {

// The product location plan page through LibreOffice: the plan recorded with its products is
// turned to stand in the portrait box when it lies (first brand), left lying by the second
// brand, and an upright plan is never turned; the dark stand-in of the products shows so.
TEST_F(RecorridosRTF, PlanoDeProductosGirado) {
  EXIGE_PROGRAMAS("soffice", "pdftoppm", "pdftotext");
  DibujosPlanoInformeRTF d;
  d.dibujaProductos = [](ContextoDispositivo &dc, const RECT *r) {
    if (r) dc.RellenaRectangulo(*r, CreaBrochaSolida(0x202020));
  };
  PonDibujosPlanoInformeRTF(std::move(d));
  const struct {
    double ancho, alto;
    bool kemro, alta; // the dark area taller than wide on the page
  } casos[] = {{40, 20, false, true}, {20, 40, false, true}, {40, 20, true, false}};
  int k = 0;
  for (const auto &c : casos) {
    SCOPED_TRACE(std::to_string(c.ancho) + " x " + std::to_string(c.alto) + (c.kemro ? " second brand" : ""));
    Plan()->vistaIzquierda = 0, Plan()->vistaAbajo = 0, Plan()->vistaDerecha = c.ancho,
    Plan()->vistaArriba = c.alto;
    const fs::path fichero = CarpetaPrueba() / ("productos" + std::to_string(k++) + ".rtf");
    int r = -1;
    const std::string rtf = Documento(
        fichero, c.kemro, [](InformeRTF &i) { return i.EscribePlanoProductos(); }, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(Cuenta(rtf, "\\emfblip"), 1u);
    const std::vector<std::string> paginas = PaginasPDF(fichero);
    // The first brand opens its section with a break (after the document's empty first page) and puts
    // the tables on a page of their own; the second brand writes on in the current section.
    ASSERT_EQ(paginas.size(), c.kemro ? 1u : 3u);
    const size_t hoja = c.kemro ? 0 : 1;
    EXPECT_NE(paginas[hoja].find("Plano de situación de Productos"), std::string::npos) << paginas[hoja];
    const fs::path pdf = CarpetaPrueba() / "convertido" / fichero.filename().replace_extension(".pdf");
    const fs::path png = CarpetaPrueba() / ("pagina" + std::to_string(k));
    const std::string numero = std::to_string(hoja + 1);
    EjecutaOrden("pdftoppm -f " + numero + " -l " + numero + " -r 30 -png -singlefile '" + pdf.string() +
                 "' '" + png.string() + "'");
    std::unique_ptr<MapaBits> pagina = MapaBits::CargaFichero(png.string() + ".png");
    ASSERT_NE(pagina, nullptr);
    // The stand-in's grey (0x20), counted by rows and columns so that text does not count.
    std::vector<int> filas(static_cast<size_t>(pagina->Alto())),
        columnas(static_cast<size_t>(pagina->Ancho()));
    for (int32_t y = 0; y < pagina->Alto(); ++y)
      for (int32_t x = 0; x < pagina->Ancho(); ++x) {
        const int g = static_cast<int>(pagina->LeePixel(x, y) & 0xFF);
        if (g >= 0x18 && g <= 0x28) ++filas[static_cast<size_t>(y)], ++columnas[static_cast<size_t>(x)];
      }
    const auto Extension = [](const std::vector<int> &v) {
      int primero = -1, ultimo = -1;
      for (int i = 0; i < static_cast<int>(v.size()); ++i)
        if (v[static_cast<size_t>(i)] >= 10) {
          if (primero < 0) primero = i;
          ultimo = i;
        }
      return ultimo - primero;
    };
    const int x0 = 0, x1 = Extension(columnas), y0 = 0, y1 = Extension(filas);
    ASSERT_GT(x1 - x0, 20) << "the products' stand-in is drawn";
    EXPECT_EQ(y1 - y0 > x1 - x0, c.alta) << (x1 - x0) << " x " << (y1 - y0);
  }
}

} // namespace
