// The older routes plan and safety points plan pages, written into the current section by both
// brands: their recorded pictures' boxes, their rows without colours, their notes; read back as
// written and through LibreOffice.
#include "plano_recorridos_prueba.h"
#include "rtf_pruebas.h"

#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The positioned frames of the document's metafile pictures: left, top, width and height in
// twips from the margins.
std::vector<std::vector<long>> MarcosImagenes(const std::string &rtf) {
  static const std::regex marco(
      "\\\\phmrg\\\\pvmrg\\\\posx(-?\\d+)\\\\posy(-?\\d+)\\\\absw(\\d+)\\\\absh(\\d+)");
  std::vector<std::vector<long>> v;
  for (std::sregex_iterator i(rtf.begin(), rtf.end(), marco), fin; i != fin; ++i)
    v.push_back({std::stol((*i)[1]), std::stol((*i)[2]), std::stol((*i)[3]), std::stol((*i)[4])});
  return v;
}

// The paragraph that holds `texto`, from its opening brace.
std::string ParrafoDe(const std::string &rtf, const std::string &texto) {
  const size_t en = rtf.find(texto);
  if (en == std::string::npos) return "";
  const size_t desde = rtf.rfind("{\\pard", en);
  return rtf.substr(desde, en - desde);
}

class PlanosAntiguosRTF : public PlanoRecorridosPrueba {
protected:
  void SetUp() override {
    PlanoRecorridosPrueba::SetUp();
    // Each picture a filled rectangle, so that it shows on the page.
    DibujosPlanoInformeRTF d;
    d.dibujaRecorrido = [](ContextoDispositivo &dc, const RECT *r, int32_t) {
      if (r) dc.RellenaRectangulo(*r, CreaBrochaSolida(0x606060));
    };
    d.dibujaGraficoRecorrido = [](ContextoDispositivo &dc, const RECT &r, RejillaCalculo *, int32_t) {
      dc.RellenaRectangulo(r, CreaBrochaSolida(0x404040));
    };
    d.dibujaPuntos = [](ContextoDispositivo &dc, const RECT *r) {
      if (r) dc.RellenaRectangulo(*r, CreaBrochaSolida(0x505050));
    };
    PonDibujosPlanoInformeRTF(std::move(d));
  }
  void Punto(int16_t tipo, double x, double y, double requerida, double calculada, bool vertical,
             double orientacion) {
    if (!Plan()->puntosSeguridad) Plan()->puntosSeguridad = CreaListaPuntosSeguridad();
    const double horizontal[3] = {0.0, 0.0, 1.0}, lateral[3] = {1.0, 0.0, 0.0};
    PuntoSeguridad *p = CreaPuntoSeguridad(tipo, x, y, 1.2, vertical ? lateral : horizontal);
    p->iluminanciaRequerida = requerida;
    p->iluminanciaCalculada = calculada;
    p->orientacion = orientacion;
    ListaAnnade(Plan()->puntosSeguridad, p);
  }
  // The chapter on a portrait page of one column (text width 18.5 cm) set up before it; the
  // file's text (ANSI) as UTF-8.
  std::string Documento(const fs::path &fichero, bool kemro, const std::function<int(InformeRTF &)> &capitulo,
                        int *resultado) {
    {
      std::unique_ptr<InformeRTF> informe =
          kemro ? std::make_unique<InformeRTFKEMRO>(fichero) : std::make_unique<InformeRTF>(fichero);
      EXPECT_EQ(informe->IniciaDocumento(), 0);
      EXPECT_EQ(informe->DefineSeccion('V', 1, true, 1, -1.0, true), 0);
      *resultado = capitulo(*informe);
      EXPECT_EQ(informe->TerminaDocumento(), 0);
    }
    std::string utf8;
    for (const unsigned char ch : LeeFicheroPrueba(fichero))
      if (ch < 0x80) {
        utf8 += static_cast<char>(ch);
      } else {
        utf8 += static_cast<char>(0xC0 | (ch >> 6));
        utf8 += static_cast<char>(0x80 | (ch & 0x3F));
      }
    return utf8;
  }
};

// One page per route: the route and its graph recorded in their boxes (the second brand's over the
// whole text width, its graph 0.1 cm lower), the rows without colours whatever the results, and
// the brand's notes: the first brand's three indented, the second's two, unindented.
TEST_F(PlanosAntiguosRTF, PlanoDeRecorridosSegunMarca) {
  Objetivo()->minimoRecorridos = 1.0;
  Objetivo()->uniformidadRecorridos = 40.0;
  Objetivo()->factorMantenimiento = 0.8;
  Recorridos(2);
  const long W = 10490; // 18.5 cm
  const struct {
    bool kemro;
    std::vector<long> recorrido, grafico; // left, top, width, height (twips)
    const char *nota1, *sangria1;
    bool notaCatalogo;
  } casos[] = {
      {false,
       {284, 2268, W - 567, 4536},
       {284, 7031, W - 567, 3969},
       "Nota 1: TRAVENIO",
       "\\sb227 \\li284 ",
       true},
      {true, {0, 2268, W, 4536}, {0, 7088, W, 3969}, "Nota 1: KEMRO", "\\sb170 \\li0 ", false},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.kemro ? "second brand" : "first brand");
    int r = -1;
    const std::string rtf = Documento(
        CarpetaPrueba() / (c.kemro ? "recorridos_k.rtf" : "recorridos.rtf"), c.kemro,
        [](InformeRTF &i) { return i.EscribePlanoRecorridos(ObtenRejillaCalculo(1)); }, &r);
    EXPECT_EQ(r, 0);
    const std::vector<std::vector<long>> marcos = MarcosImagenes(rtf);
    ASSERT_EQ(marcos.size(), 4u) << "two pictures a route";
    for (size_t k = 0; k < 4; k += 2) {
      for (size_t m = 0; m < 4; ++m) {
        EXPECT_NEAR(marcos[k][m], c.recorrido[m], 1) << "route picture " << k / 2 + 1 << ", value " << m;
        EXPECT_NEAR(marcos[k + 1][m], c.grafico[m], 1) << "graph " << k / 2 + 1 << ", value " << m;
      }
    }
    EXPECT_EQ(Cuenta(rtf, "\\emfblip"), 4u);
    EXPECT_EQ(Cuenta(rtf, "\\page"), 1u) << "a page break between the two routes only";
    EXPECT_EQ(Cuenta(rtf, "Recorridos de Evacuación"), 2u);
    // The grid not valid: every statistic -1, printed as it comes and never red.
    for (const char *fila :
         {"\\tab Altura del plano de medida: \\tab 0.00 m.", "\\tab Factor de Mantenimiento: \\tab 0.800",
          "\\tab Uniform. en recorrido: \\tab 40.0 mx/mn \\tab -1.0 mx/mn",
          "\\tab lx. mínimos: \\tab 1.00 lx. \\tab -1.00 lx.",
          "\\tab lx. máximos: \\tab ---- \\tab -1.00 lx.",
          "\\tab Longitud cubierta: \\tab con 1.00 lx. o más \\tab -1.0 %"})
      EXPECT_EQ(Cuenta(rtf, fila), 2u) << fila;
    EXPECT_EQ(rtf.find("\\cf3"), std::string::npos) << "no colours";
    EXPECT_EQ(Cuenta(rtf, c.nota1), 2u);
    EXPECT_NE(ParrafoDe(rtf, c.nota1).find(c.sangria1), std::string::npos) << ParrafoDe(rtf, c.nota1);
    EXPECT_NE(ParrafoDe(rtf, "Nota 2:").find(c.kemro ? "\\li0 " : "\\li284 "), std::string::npos);
    EXPECT_EQ(rtf.find("Nota 3:") != std::string::npos, c.notaCatalogo);
  }
}

// Without routes the page says so, with no picture; an unset maintenance factor leaves an empty
// line, and without a minimum on routes neither that row's objective nor the covered length.
TEST_F(PlanosAntiguosRTF, PlanoDeRecorridosSinRecorridosNiObjetivos) {
  int r = -1;
  std::string rtf = Documento(
      CarpetaPrueba() / "sin.rtf", false, [](InformeRTF &i) { return i.EscribePlanoRecorridos(nullptr); },
      &r);
  EXPECT_EQ(r, 0);
  EXPECT_NE(rtf.find("No hay recorridos de evacuación declarados"), std::string::npos);
  EXPECT_TRUE(MarcosImagenes(rtf).empty());

  Recorridos(1);
  Objetivo()->minimoRecorridos = -1.0;
  Objetivo()->factorMantenimiento = -1.0;
  rtf = Documento(
      CarpetaPrueba() / "uno.rtf", true,
      [](InformeRTF &i) { return i.EscribePlanoRecorridos(ObtenRejillaCalculo(1)); }, &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(rtf.find("No hay recorridos"), std::string::npos);
  EXPECT_EQ(rtf.find("Factor de Mantenimiento"), std::string::npos);
  EXPECT_NE(rtf.find("\\tab lx. mínimos: \\tab ---- \\tab -1.00 lx."), std::string::npos);
  EXPECT_EQ(rtf.find("Longitud cubierta"), std::string::npos);
  EXPECT_EQ(rtf.find("\\page"), std::string::npos);
}

// The points plan: the picture in its box (the second brand's over the whole text width), the
// notes as footnotes (the first brand's disclaimer and catalogue, the second brand's disclaimer
// alone), the results title's space before, and the points' rows without colours: the angle only
// for a vertical plane, the plan's objective where the point has none, dashes for a point not
// calculated; test points left out.
TEST_F(PlanosAntiguosRTF, PlanoDePuntosSegunMarca) {
  Objetivo()->iluminanciaPuntosSeguridad = 5.0;
  Punto(PUNTO_SEGURIDAD, 1.0, 2.0, 1.0, 0.994, false, 0.0);
  Punto(PUNTO_PRUEBA, 3.0, 3.0, -1.0, 7.0, false, 0.0);
  Punto(PUNTO_EXTINTOR, 4.5, 6.25, -1.0, -1.0, true, 1.5707963267948966);
  const long W = 10490;
  const struct {
    bool kemro;
    std::vector<long> marco;
    const char *descargo;
    size_t notas; // footnotes, the table's included
    const char *antesResultado;
  } casos[] = {{false, {284, 2835, W - 567, 4536}, "TRAVENIO no se responsabiliza", 3, "\\sb170 "},
               {true, {0, 2835, W, 4536}, "KEMRO no se responsabiliza", 2, "\\sb284 "}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.kemro ? "second brand" : "first brand");
    int r = -1;
    const std::string rtf = Documento(
        CarpetaPrueba() / (c.kemro ? "puntos_k.rtf" : "puntos.rtf"), c.kemro,
        [](InformeRTF &i) { return i.EscribePlanoPuntosSeguridad(); }, &r);
    EXPECT_EQ(r, 0);
    const std::vector<std::vector<long>> marcos = MarcosImagenes(rtf);
    ASSERT_EQ(marcos.size(), 1u);
    for (size_t m = 0; m < 4; ++m) EXPECT_NEAR(marcos[0][m], c.marco[m], 1) << m;
    EXPECT_EQ(Cuenta(rtf, "{\\footnote"), c.notas);
    EXPECT_NE(rtf.find(c.descargo), std::string::npos);
    EXPECT_NE(ParrafoDe(rtf, "Resultado de Puntos de Seguridad").find(c.antesResultado), std::string::npos);
    size_t desde = rtf.find("Resultado de Puntos de Seguridad");
    for (const char *t : {"Nº",          "Coordenadas",
                          "Objetivo",    "Resultado",
                          "(m.)",        "(lx.)",
                          "\\b x\\cell", " 1\\cell",
                          "1.00\\cell",  "2.00\\cell",
                          "1.20\\cell",  "-\\cell",
                          "1.00\\cell",  "0.99 (Horizontal)\\cell",
                          " 2\\cell",    "4.50\\cell",
                          "6.25\\cell",  "90\\cell",
                          "5.00\\cell",  "----\\cell"}) {
      const size_t en = rtf.find(t, desde);
      EXPECT_NE(en, std::string::npos) << t;
      if (en != std::string::npos) desde = en;
    }
    EXPECT_EQ(rtf.find(" 3\\cell"), std::string::npos) << "the test point has no row";
    EXPECT_EQ(rtf.find("\\cf3"), std::string::npos) << "no colours";
  }
}

// A plan whose only point objects are test points: the page says there are none.
TEST_F(PlanosAntiguosRTF, PlanoDePuntosSoloDePrueba) {
  Punto(PUNTO_PRUEBA, 3.0, 3.0, -1.0, 7.0, false, 0.0);
  int r = -1;
  const std::string rtf = Documento(
      CarpetaPrueba() / "prueba.rtf", false, [](InformeRTF &i) { return i.EscribePlanoPuntosSeguridad(); },
      &r);
  EXPECT_EQ(r, 0);
  EXPECT_NE(rtf.find("No hay ni Puntos de Seguridad ni Cuadros Eléctricos definidos"), std::string::npos);
  EXPECT_TRUE(MarcosImagenes(rtf).empty());
  EXPECT_EQ(rtf.find("{\\footnote"), std::string::npos);
}

// Through LibreOffice: the first page shows its pictures (their stand-ins' greys) and its text,
// each route on a page of its own.
TEST_F(PlanosAntiguosRTF, PaginasLeidasPorLibreOffice) {
  EXIGE_PROGRAMAS("soffice", "pdfinfo", "pdftotext", "pdftoppm");
  Recorridos(2);
  Punto(PUNTO_SEGURIDAD, 1.0, 2.0, 1.0, 2.5, false, 0.0);
  const auto Recorridos = [](InformeRTF &i) { return i.EscribePlanoRecorridos(ObtenRejillaCalculo(1)); };
  const auto Puntos = [](InformeRTF &i) { return i.EscribePlanoPuntosSeguridad(); };
  const struct {
    const char *fichero;
    bool kemro;
    std::function<int(InformeRTF &)> capitulo;
    size_t titulos;                  // pages that start with the title (a page's overflow may follow it)
    std::vector<int> grises;         // the pictures' stand-ins on the first page
    std::vector<std::string> textos; // on the first page
  } casos[] = {
      {"recorridos_lo",
       false,
       Recorridos,
       2,
       {0x60, 0x40},
       {"Recorridos de Evacuación", "Objetivos Resultados", "lx. máximos: ---- -1.00 lx.", "Nota 3:"}},
      {"recorridos_lo_k", true, Recorridos, 2, {0x60, 0x40}, {"Recorridos de Evacuación", "Nota 1: KEMRO"}},
      {"puntos_lo",
       false,
       Puntos,
       1,
       {0x50},
       {"Plano de Situación de Puntos de Seguridad", "Resultado de Puntos de Seguridad",
        "1.00 2.00 1.20 - 1.00", "(Horizontal)"}},
      {"puntos_lo_k",
       true,
       Puntos,
       1,
       {0x50},
       {"Plano de Situación de Puntos de Seguridad", "1.00 2.00 1.20 - 1.00", "KEMRO no se responsabiliza"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.fichero);
    const fs::path rtf = CarpetaPrueba() / (std::string(c.fichero) + ".rtf");
    int r = -1;
    (void)Documento(rtf, c.kemro, c.capitulo, &r);
    EXPECT_EQ(r, 0);
    const std::vector<std::string> paginas = PaginasPDF(rtf);
    ASSERT_FALSE(paginas.empty());
    size_t titulos = 0;
    for (const std::string &p : paginas) titulos += p.find(c.textos[0]) != std::string::npos;
    EXPECT_EQ(titulos, c.titulos);
    const std::string primera = Compacta(std::regex_replace(paginas[0], std::regex("\\s+"), " "));
    for (const std::string &t : c.textos)
      EXPECT_NE(primera.find(t), std::string::npos) << t << "\n" << primera;
    const fs::path pdf = CarpetaPrueba() / "convertido" / (std::string(c.fichero) + ".pdf");
    const fs::path png = CarpetaPrueba() / c.fichero;
    EjecutaOrden("pdftoppm -f 1 -l 1 -r 20 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'");
    std::unique_ptr<MapaBits> pagina = MapaBits::CargaFichero(png.string() + ".png");
    ASSERT_NE(pagina, nullptr);
    for (int gris : c.grises) {
      int pixeles = 0;
      for (int32_t y = 0; y < pagina->Alto(); ++y)
        for (int32_t x = 0; x < pagina->Ancho(); ++x)
          if (std::abs(static_cast<int>(pagina->LeePixel(x, y) & 0xFF) - gris) <= 4) ++pixeles;
      EXPECT_GT(pixeles, 500) << "grey " << gris;
    }
  }
}

} // namespace
