// The externally lit signs chapter of the RTF report: which sign faces become rows and in which
// order and numbering, the cells of a row (a luminaire's angles, the pictogram, the illuminance
// against the requirement, red below it, "--" when it cannot be computed), no chapter without such
// signs, both brands alike; and the document as LibreOffice lays it out.
#include "comun/rotulos_externos_prueba.h"
#include "rtf_pruebas.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/calculo_rejillas.h"
#include "calculation/iluminancia_puntos.h"
#include "core/carpetas_configuracion.h"
#include "core/ini_programa.h"
#include "core/opciones_informe.h"
#include "core/plano_actual.h"
#include "core/servicios_gestor_proyectos.h"
#include "platform/dialogos_fichero.h"
#include "comun/proyecto_prueba.h"
#include "rtf/exporta_informe_rtf.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "core/ficha_rotulo.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/rotulos_externos_informe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

// One table row of the document: each cell's RTF as written, and its text without control words.
struct FilaRTF {
  std::vector<std::string> crudas, textos;
};

std::vector<FilaRTF> FilasTablas(const std::string &rtf) {
  std::vector<FilaRTF> filas;
  const std::regex control("\\\\[a-z]+-?\\d* ?");
  size_t desde = 0;
  for (size_t fin = rtf.find("\\row}", desde); fin != std::string::npos; fin = rtf.find("\\row}", desde)) {
    const size_t inicio = rtf.rfind("\\intbl\\cgrid ", fin);
    if (inicio != std::string::npos && inicio >= desde) {
      FilaRTF fila;
      std::string resto = rtf.substr(inicio + 13, fin - inicio - 13);
      for (size_t c = resto.find("\\cell "); c != std::string::npos; c = resto.find("\\cell ")) {
        const std::string cruda = resto.substr(0, c);
        fila.crudas.push_back(cruda);
        fila.textos.push_back(cruda.find("\\pict") != std::string::npos
                                  ? "[pictograma]"
                                  : std::regex_replace(cruda, control, ""));
        resto = resto.substr(c + 6);
      }
      filas.push_back(std::move(fila));
    }
    desde = fin + 5;
  }
  return filas;
}

// The rows of the list: 18 cells whose second holds a number.
std::vector<FilaRTF> FilasLista(const std::string &rtf) {
  std::vector<FilaRTF> lista;
  for (FilaRTF &f : FilasTablas(rtf))
    if (f.textos.size() == 18 && !f.textos[1].empty() &&
        std::isdigit(static_cast<unsigned char>(f.textos[1][0])))
      lista.push_back(std::move(f));
  return lista;
}

// The illuminance cell: "--" when it cannot be computed, red strictly below a requirement (the
// number printed may equal the requirement's), black at it, above it and with none required.
TEST(CeldaIluminanciaRotulo, RojoPorDebajoDeLaRequerida) {
  const struct {
    double iluminancia, requerida;
    std::string celda; // R marks the red form
  } casos[] = {
      {-1.0, 5.0, "--"},     {-1.0, -1.0, "--"},     {-1.000001, 5.0, "--"}, {0.996, 1.0, "R1.00"},
      {1.0, 1.0, "1.00"},    {4.004, 4.0, "4.00"},   {3.994, 4.0, "R3.99"},  {0.5, -1.0, "0.50"},
      {-2.0, 1.0, "R-2.00"}, {12.345, 0.0, "12.35"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::to_string(c.iluminancia) + " against " + std::to_string(c.requerida));
    const std::string esperada = c.celda[0] == 'R' ? "\\cf7 " + c.celda.substr(1) + " \\cf2" : c.celda;
    EXPECT_EQ(CeldaIluminanciaRotulo(c.iluminancia, c.requerida, 7, 2), esperada);
  }
  EXPECT_EQ(TextoRequisitoRotulos(-1.0), "No se exige iluminación mínima.");
  EXPECT_EQ(TextoRequisitoRotulos(2.5), "Iluminación mínima requerida: 2.50 lx.");
  EXPECT_EQ(TextoRequisitoRotulos(0.0), "Iluminación mínima requerida: 0.00 lx.");
}

TEST(CategoriaSennalizacion, TresCategoriasSinMayusculas) {
  const std::pair<const char *, int> casos[] = {{"EVAC", 0},  {"fire", 1}, {"Infor", 2},
                                                {"OTRA", -1}, {"", -1},    {nullptr, -1}};
  for (const auto &[categoria, indice] : casos)
    EXPECT_EQ(IndiceCategoriaSennalizacion(categoria), indice) << (categoria ? categoria : "null");
}

class RotulosExternosRTF : public RotulosExternosPrueba {
protected:
  void TearDown() override {
    PonBitmapsPlanoInformeRTF({});
    PonFuncionesInterfazCalculo({});
    RotulosExternosPrueba::TearDown();
  }
  // The chapter of the category written by the brand's report as the document's first chapter:
  // the document's RTF, the chapter's result and the writer's final status.
  std::string Capitulo(const fs::path &fichero, const char *categoria, bool kemro = false,
                       int *resultado = nullptr, int *estado = nullptr, uint8_t *indicador = nullptr) {
    {
      std::unique_ptr<InformeRTF> informe =
          kemro ? std::make_unique<InformeRTFKEMRO>(fichero) : std::make_unique<InformeRTF>(fichero);
      EXPECT_EQ(informe->IniciaDocumento(), 0);
      rojo_ = informe->ObtenIndiceColor(255, 0, 0);
      negro_ = informe->ObtenIndiceColor(0, 0, 0);
      const int r = informe->EscribePlanoRotulosExternos(Plan(), categoria);
      if (resultado) *resultado = r;
      if (indicador) *indicador = informe->ObtenIndicador();
      EXPECT_EQ(informe->TerminaDocumento(), 0);
      if (estado) *estado = informe->ObtenEstado();
    }
    return LeeFicheroPrueba(fichero);
  }
  std::string Rojo(const std::string &valor) const {
    return "\\cf" + std::to_string(rojo_) + " " + valor + " \\cf" + std::to_string(negro_);
  }
  // A numbered-signs bitmap that records what was asked: grey with a black frame.
  void BitmapNumerado(std::vector<std::string> *pedidos) {
    BitmapsPlanoInformeRTF b;
    b.creaBitmapRotulosNumerados = [pedidos](int32_t w, int32_t h, const char *categoria) {
      if (pedidos)
        pedidos->push_back(std::string(categoria) + " " + std::to_string(w) + "x" + std::to_string(h));
      auto mapa = std::make_unique<MapaBits>(w, h);
      mapa->Rellena(RGB(255, 255, 255));
      mapa->Contexto().Rectangulo(50, 50, w - 50, h - 50);
      mapa->Contexto().RellenaRectangulo(RECT{60, 60, w - 60, h - 60}, CreaBrochaSolida(0x808080));
      return mapa;
    };
    PonBitmapsPlanoInformeRTF(std::move(b));
  }

  int rojo_ = -1, negro_ = -1;
};

// A category whose signs are all lit from inside, an unknown category and one without signs give
// no chapter: nothing written, 0, and the next chapter is still the document's first. Signs of the
// category lit from outside or photoluminescent give both sections with the category's title.
TEST_F(RotulosExternosRTF, SoloConRotulosIluminadosDesdeFuera) {
  ColocaRotulos("ISO", 2, 3, {{0, 33}}); // EVAC, lit from inside
  ColocaRotulos("ISO", 4, 3, {{1, 34}}); // FIRE, lit from outside
  const fs::path vacio = CarpetaPrueba() / "vacio.rtf";
  {
    InformeRTF informe(vacio);
    ASSERT_EQ(informe.IniciaDocumento(), 0);
    ASSERT_EQ(informe.TerminaDocumento(), 0);
  }
  const std::string sinCapitulo = LeeFicheroPrueba(vacio);
  const struct {
    const char *categoria;
    bool escribe;
    const char *titulo;
  } casos[] = {{"EVAC", false, nullptr},
               {"INFOR", false, nullptr},
               {"OTRA", false, nullptr},
               {"FIRE", true, "Señalización antiincendios: Rótulos iluminados externamente"},
               {"fire", true, "Señalización antiincendios: Rótulos iluminados externamente"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.categoria);
    int r = -1, estado = -1;
    uint8_t indicador = 9;
    const std::string rtf =
        Capitulo(CarpetaPrueba() / "rotulos.rtf", c.categoria, false, &r, &estado, &indicador);
    if (!c.escribe) {
      EXPECT_EQ(estado, 0);
      EXPECT_EQ(r, 0);
      EXPECT_EQ(rtf, sinCapitulo);
      EXPECT_EQ(indicador, 1) << "the next chapter opens the document";
      continue;
    }
    // No bitmap function: the picture is missing (5), the list is written all the same.
    EXPECT_EQ(r, 5);
    EXPECT_EQ(estado, 5);
    EXPECT_EQ(indicador, 0);
    EXPECT_EQ(Cuenta(rtf, "{\\sect}"), 1u) << "the list's section follows the picture's";
    EXPECT_EQ(Cuenta(rtf, "\\cols2\\colsx113"), 1u) << "the list in two columns 0.2 cm apart";
    EXPECT_EQ(Cuenta(rtf, "Rótulos iluminados externamente"), 0u) << "the document's texts are Windows-1252";
    EXPECT_EQ(Cuenta(rtf, "R\xF3tulos iluminados externamente"), 2u) << "the title of both sections";
    EXPECT_EQ(FilasLista(rtf).size(), 1u);
  }
}

// Rows in the database's order of x, then y, one per face of the category lit from outside or
// photoluminescent, faces in order, numbered from 1; marker lights, signs lit from inside and of
// other categories take no number. A luminaire's angles in degrees, padded to three characters;
// none for another product; "--" for an illuminance that cannot be computed (no work area).
TEST_F(RotulosExternosRTF, FilasEnElOrdenDelPlanoNumerado) {
  ColocaRotulos("ISO", 8, 3, {{0, 31}, {1, 33}, {2, 32}, {3, 34}}, 0, 30 * kRad, 90 * kRad);
  ColocaRotulos("CAJA", 2, 4, {{0, 31}}, 0, 30 * kRad, 90 * kRad);
  ColocaRotulos("ISO", 1, 1, {{0, 31}}, 4); // a marker light
  ColocaRotulos("ISO", 8, 1, {{4, 32}});
  ColocaRotulos("ISO", 5, 5, {{0, 33}}); // lit from inside
  const std::string rtf = Capitulo(CarpetaPrueba() / "filas.rtf", "EVAC");
  const std::vector<FilaRTF> filas = FilasLista(rtf);
  const std::vector<std::vector<std::string>> esperadas = {
      {"1", "2.00", "4.00", "2.50", "", "", "", "--"},
      {"2", "8.00", "1.00", "2.50", "  0", "  0", "  0", "--"},
      {"3", "8.00", "3.00", "2.50", " 90", " 30", "  0", "--"},
      {"4", "8.00", "3.00", "2.50", " 90", " 30", "  0", "--"},
  };
  ASSERT_EQ(filas.size(), esperadas.size()) << rtf;
  for (size_t k = 0; k < filas.size(); ++k) {
    SCOPED_TRACE(k + 1);
    const std::vector<std::string> &t = filas[k].textos;
    EXPECT_EQ((std::vector<std::string>{t[1], t[5], t[7], t[9], t[11], t[13], t[15], t[17]}), esperadas[k]);
    EXPECT_EQ(t[3], "[pictograma]") << "every sign shows a pictogram";
    for (int vacia : {0, 2, 4, 6, 8, 10, 12, 14, 16}) EXPECT_EQ(t[vacia], "") << "cell " << vacia + 1;
  }
  // The requirement line, the column titles and the Greek letters' heading.
  const std::vector<FilaRTF> todas = FilasTablas(rtf);
  ASSERT_GE(todas.size(), 10u);
  EXPECT_EQ(todas[1].textos, (std::vector<std::string>{"", "No se exige iluminaci\xF3n m\xEDnima."}));
  EXPECT_EQ(todas[3].textos, (std::vector<std::string>{"", "Identificaci\xF3n", "Coordenadas", "Resultado"}));
  EXPECT_EQ(todas[5].textos, (std::vector<std::string>{"", "", "m", "\xBA", "lx"}));
  EXPECT_EQ(todas[7].textos, (std::vector<std::string>{"", "", "", "", "", "x", "", "y", "", "h", "", "g", "",
                                                       "a", "", "b", "", ""}));
  EXPECT_NE(todas[7].crudas[11].find("\\f2 "), std::string::npos) << "the symbol font for the Greek letters";
  EXPECT_NE(todas[7].crudas[17].find("\\f3 "), std::string::npos) << "then Arial again";
}

// The illuminance computed on each sign against the objective's requirement: red strictly below
// it, black at or above it or with none required; a plan without a calculation area computes
// -2.00, a number judged like any other.
TEST_F(RotulosExternosRTF, IluminanciaContraLaRequerida) {
  SimulaAreaTrabajo();
  ProductoColocado *rotulo = ColocaRotulos("ISO", 5, 5, {{0, 31}});
  Coloca("ISO", 5, 3, 2.5);
  ObjetivoSennalizacion *o = Plan()->objetivoSennalizacion;
  o->iluminanciaRotuloExterno = 1.0;
  std::vector<FilaRTF> filas = FilasLista(Capitulo(CarpetaPrueba() / "sin_area.rtf", "EVAC"));
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_NE(filas[0].crudas[17].find(Rojo("-2.00")), std::string::npos) << filas[0].crudas[17];

  plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 10);
  const double e = CalculaIluminanciaRotuloExterno({rotulo, 0});
  ASSERT_GT(e, 0.0);
  const std::string valor = FormateaC("%.2lf", e);
  const struct {
    const char *nombre;
    double requerida;
    std::string requisito;
    bool rojo;
  } casos[] = {
      {"none required", -1.0, "No se exige iluminaci\xF3n m\xEDnima.", false},
      {"exactly the required value", e, FormateaC("Iluminaci\xF3n m\xEDnima requerida: %.2lf lx.", e), false},
      {"just below the required value", e + 0.001,
       FormateaC("Iluminaci\xF3n m\xEDnima requerida: %.2lf lx.", e + 0.001), true},
      {"well above", e / 2, FormateaC("Iluminaci\xF3n m\xEDnima requerida: %.2lf lx.", e / 2), false},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    o->iluminanciaRotuloExterno = c.requerida;
    const std::string rtf = Capitulo(CarpetaPrueba() / "requerida.rtf", "EVAC");
    const std::vector<FilaRTF> todas = FilasTablas(rtf);
    ASSERT_GE(todas.size(), 2u);
    EXPECT_EQ(todas[1].textos[1], c.requisito);
    filas = FilasLista(rtf);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].crudas[17].find(Rojo(valor)) != std::string::npos, c.rojo) << filas[0].crudas[17];
    EXPECT_NE(filas[0].crudas[17].find(valor), std::string::npos);
  }
}

// The second brand writes the chapter exactly as the first.
TEST_F(RotulosExternosRTF, LaSegundaMarcaEscribeLoMismo) {
  ColocaRotulos("ISO", 8, 3, {{0, 31}, {2, 32}}, 0, 30 * kRad, 90 * kRad);
  ColocaRotulos("CAJA", 2, 4, {{0, 31}});
  std::vector<std::string> pedidos;
  BitmapNumerado(&pedidos);
  int r1 = -1, r2 = -1;
  const std::string primera = Capitulo(CarpetaPrueba() / "primera.rtf", "EVAC", false, &r1);
  const std::string segunda = Capitulo(CarpetaPrueba() / "segunda.rtf", "EVAC", true, &r2);
  EXPECT_EQ(r1, 0);
  EXPECT_EQ(r2, 0);
  EXPECT_EQ(primera, segunda);
  EXPECT_EQ(FilasLista(primera).size(), 3u);
  // The plan's box of the landscape page is 26.2 × 13.3 cm: the plan lies, 2500 pixels wide.
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0], pedidos[1]);
  EXPECT_EQ(pedidos[0].substr(0, 10), "EVAC 2500x");
}

// The colour of the darkest pixels in the word's box on the page as LibreOffice drew it: 'r' red,
// 'k' black, '?' none.
char ColorEnPdf(const fs::path &pdf, int pagina, const std::string &palabra) {
  const std::string bbox = EjecutaOrden("pdftotext -bbox -f " + std::to_string(pagina) + " -l " +
                                        std::to_string(pagina) + " '" + pdf.string() + "' -");
  const std::regex palabraRe(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">" +
      std::regex_replace(palabra, std::regex("[.*+?^${}()|\\[\\]\\\\-]"), "\\$&") + "</word>");
  std::smatch m;
  if (!std::regex_search(bbox, m, palabraRe)) return '?';
  const fs::path png = pdf.parent_path() / ("color" + std::to_string(pagina));
  EjecutaOrden("pdftoppm -r 144 -png -singlefile -f " + std::to_string(pagina) + " -l " +
               std::to_string(pagina) + " '" + pdf.string() + "' '" + png.string() + "'");
  std::unique_ptr<MapaBits> imagen = MapaBits::CargaFichero(png.string() + ".png");
  if (!imagen) return '?';
  int rojos = 0, negros = 0;
  for (int y = static_cast<int>(std::stod(m[2]) * 2); y < static_cast<int>(std::stod(m[4]) * 2); ++y)
    for (int x = static_cast<int>(std::stod(m[1]) * 2); x < static_cast<int>(std::stod(m[3]) * 2); ++x) {
      if (x >= imagen->Ancho() || y >= imagen->Alto()) continue;
      const COLORREF c = imagen->LeePixel(x, y);
      const int rr = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      if (rr > 150 && g < 100 && b < 100) ++rojos;
      if (rr < 100 && g < 100 && b < 100) ++negros;
    }
  return rojos > negros ? 'r' : negros > 0 ? 'k' : '?';
}

// Through LibreOffice: the picture page with the title and the plan picture, then the list's
// page in two columns under the same title: the requirement, the column titles, the rows in the
// plan's numbering, a miss red, a pass and "--" black.
TEST_F(RotulosExternosRTF, DocumentoEnLibreOffice) {
  EXIGE_PROGRAMAS("soffice", "pdfinfo", "pdftotext", "pdftoppm", "pdfimages");
  SimulaAreaTrabajo();
  plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 40, 10);
  ProductoColocado *cerca = ColocaRotulos("ISO", 5, 5, {{0, 31}});
  ColocaRotulos("ISO", 30, 8, {{0, 32}, {1, 31}}, 0, 0.0, 90 * kRad); // photoluminescent, then lit
  ColocaRotulos("CAJA", 20, 2, {{0, 33}});                            // lit from inside: no row
  Coloca("ISO", 5, 3, 2.5);
  ColocaRotulos("ISO", 1, 1, {{0, 31}}, 4); // a marker light: no row
  const double e = CalculaIluminanciaRotuloExterno({cerca, 0});
  ASSERT_GT(e, 0.0);
  // The sign near the luminaire passes, the far ones miss.
  Plan()->objetivoSennalizacion->iluminanciaRotuloExterno = e;
  BitmapNumerado(nullptr);
  const fs::path fichero = CarpetaPrueba() / "rotulos_externos.rtf";
  int r = -1, estado = -1;
  const std::string rtf = Capitulo(fichero, "EVAC", false, &r, &estado);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(estado, 0);
  const std::vector<FilaRTF> filas = FilasLista(rtf);
  ASSERT_EQ(filas.size(), 3u);

  std::vector<std::string> paginas = PaginasPDF(fichero);
  ASSERT_EQ(paginas.size(), 2u);
  for (std::string &p : paginas) p = Compacta(std::regex_replace(p, std::regex("\\s+"), " "));
  for (const std::string &p : paginas) {
    EXPECT_NE(p.find("Proyecto : Hospital comarcal"), std::string::npos) << p;
    EXPECT_NE(p.find("Plano : Planta baja"), std::string::npos) << p;
    // The long title breaks its text in its box in two lines, the second beside the project line.
    EXPECT_NE(p.find("Señalización evacuación: Rótulos"), std::string::npos) << p;
    EXPECT_NE(p.find("Hospital comarcal iluminados externamente"), std::string::npos) << p;
  }
  const std::string valor = FormateaC("%.2lf", e);
  size_t desde = 0;
  for (const std::string &t :
       {std::string("Iluminación mínima requerida: ") + valor + " lx.",
        std::string("Identificación Coordenadas Resultado"), std::string("m º lx"), std::string("x y h"),
        std::string("1 5.00 5.00 2.50 0 0 0 ") + valor, std::string("2 30.00 8.00 2.50 90 0 0"),
        std::string("3 30.00 8.00 2.50 90 0 0")}) {
    const size_t en = paginas[1].find(t, desde);
    EXPECT_NE(en, std::string::npos) << t << "\n" << paginas[1];
    if (en != std::string::npos) desde = en;
  }
  EXPECT_EQ(paginas[1].find(" 4 "), std::string::npos) << "three rows only";
  const fs::path pdf = CarpetaPrueba() / "convertido" / "rotulos_externos.pdf";
  EXPECT_EQ(ColorEnPdf(pdf, 2, valor), 'k') << "at the requirement";
  const std::string lejos = filas[1].textos[17];
  ASSERT_NE(filas[1].crudas[17].find("\\cf"), std::string::npos) << "the far sign misses";
  EXPECT_EQ(ColorEnPdf(pdf, 2, std::regex_replace(lejos, std::regex("^\\s+|\\s+$"), "")), 'r');
  // The plan picture: one JPEG image on the first page, grey where the plan is drawn.
  const std::string imagenes = EjecutaOrden("pdfimages -list '" + pdf.string() + "'");
  EXPECT_NE(imagenes.find(" jpeg "), std::string::npos) << imagenes;
  EjecutaOrden("pdftoppm -f 1 -l 1 -r 40 -png -singlefile '" + pdf.string() + "' '" +
               (CarpetaPrueba() / "pagina1").string() + "'");
  std::unique_ptr<MapaBits> pagina = MapaBits::CargaFichero(CarpetaPrueba() / "pagina1.png");
  ASSERT_NE(pagina, nullptr);
  int grises = 0;
  for (int32_t y = 0; y < pagina->Alto(); ++y)
    for (int32_t x = 0; x < pagina->Ancho(); ++x) {
      const int g = static_cast<int>(pagina->LeePixel(x, y) & 0xFF);
      if (g > 100 && g < 160) ++grises;
    }
  EXPECT_GT(grises, 40000) << "the plan fills most of the landscape page";
}

// The plan command writes the chapter after the category's other signage chapters when the
// options ask for it (word 28 for evacuation signs), and leaves it out when they do not.
TEST_F(RotulosExternosRTF, ElComandoDelPlanoLoEscribeSiSePide) {
  PreparaProyectoSinBaseIntercambio();
  // Signage on for the project and its catalogue.
  Proyecto *proyecto = ObtenProyecto();
  delete proyecto->sennalizacion;
  proyecto->sennalizacion = new IndicadorSennalizacion{4, 1};
  if (!proyecto->catalogo) proyecto->catalogo = new InfoCatalogo();
  proyecto->catalogo->usaTablasSennalizacion = 1;
  plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 40, 10);
  Coloca("ISO", 5, 3, 2.5);
  ColocaRotulos("ISO", 5, 5, {{0, 31}});
  ASSERT_EQ(GuardaPlanoEnDirTrabajo(Plan()), 0);
  ReconstruyeListaPlanosProyecto();
  (void)PreparaCalculoPlano(); // as loading a plan does; the calculation checks its grids
  PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.5);
  PonTamCeldaCercano(ObtenRejillaCalculo(2), 0.5);

  OpcionesInforme opciones{};
  FuncionesExportaInformeRTF f;
  f.muestraOpciones = [&opciones](int32_t) { return GuardaOpcionesInforme(opciones); };
  PonFuncionesExportaInformeRTF(std::move(f));
  const fs::path rtf = CarpetaPrueba() / "informe.rtf";
  PonGanchoDialogo([&rtf](const DialogoMostrado &) {
    RespuestaDialogo r;
    r.aceptado = true;
    r.ruta = rtf.string();
    return r;
  });
  const struct {
    std::vector<int> palabras;
    bool escrito;
  } casos[] = {{{24, 25, 28}, true}, {{24, 25, 26}, false}, {{24, 28}, false}, {{25, 28}, false}};
  for (const auto &c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.palabras));
    opciones = OpcionesInforme{};
    for (int p : c.palabras) opciones.opcion[p] = 1;
    fs::remove(rtf);
    EXPECT_EQ(ExportaInformePlanoRTF(Plan()), EXPORTA_RTF_HECHO);
    const std::string texto = LeeFicheroPrueba(rtf);
    EXPECT_EQ(texto.find("R\xF3tulos iluminados externamente") != std::string::npos, c.escrito);
    EXPECT_EQ(FilasLista(texto).size(), c.escrito ? 1u : 0u);
  }
  PonFuncionesExportaInformeRTF({});
  PonGanchoDialogo(nullptr);
}

} // namespace
