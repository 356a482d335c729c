// The externally lit signs' pages read back from the PDF: which sign faces become rows and in
// which order (the database's x, then y; faces in order; marker lights, internally lit signs and
// other categories left out), the angles only for a luminaire, the blocks and pages with the
// numbering running on, the requirement line, and the illuminance's verdict at the requirement's
// edge. Also the signage coverage page's picture with the exits legend under it.
#include "comun/rotulos_externos_prueba.h"
#include "informe_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/iluminancia_puntos.h"
#include "core/ficha_rotulo.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/trabajo_impresion.h"
#include "report/informe.h"

#include <QWidget>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

class RotulosExternosInforme : public RotulosExternosPrueba, protected AreaTrabajoInforme {
protected:
  void SetUp() override {
    RotulosExternosPrueba::SetUp();
    pdf_ = CarpetaPrueba() / "rotulos.pdf";
  }
  void TearDown() override {
    CierraAreaTrabajo();
    RotulosExternosPrueba::TearDown();
  }
  // The document of `f` on a fresh job; `paginas` the page numbers the report took.
  std::vector<PalabraPdf> Imprime(const std::function<void(Informe &)> &f, int *paginas = nullptr) {
    return ImprimePdf(pdf_, "Rotulos", f, paginas);
  }
  static const PalabraPdf *EnFila(const std::vector<PalabraPdf> &w, const PalabraPdf &numero,
                                  const std::string &texto) {
    for (const PalabraPdf &p : w)
      if (p.pagina == numero.pagina && std::abs(p.yMax - numero.yMax) < 0.3 && p.xMin > numero.xMin &&
          p.texto == texto)
        return &p;
    return nullptr;
  }

  std::filesystem::path pdf_;
};

// Without an externally lit sign of the category neither operation prints a page.
TEST_F(RotulosExternosInforme, SinRotulosExternosDeLaCategoriaNoHayPaginas) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ColocaRotulos("ISO", 2, 3, {{0, 33}}); // lit from inside
  ColocaRotulos("ISO", 4, 3, {{0, 34}}); // another category
  for (const char *categoria : {"EVAC", "INFOR", "OTRA"}) {
    SCOPED_TRACE(categoria);
    TrabajoImpresion t;
    t.PonFicheroSalida(pdf_);
    ASSERT_TRUE(t.IniciaDocumento("Nada"));
    Informe informe(t);
    informe.ImprimeRotulosIluminadosExternamente(categoria);
    informe.ImprimeTablaIluminacionRotulos(categoria);
    EXPECT_EQ(informe.ObtenNumPagina(), 1);
    t.AbortaDocumento();
  }
}

// Rows in the database's order of x, then y, one per qualifying face in face order; the angles of
// a luminaire in degrees (γ, α, β), none for another product; "--" in black when the illuminance
// cannot be computed (no work area); no requirement line without a required illuminance.
TEST_F(RotulosExternosInforme, FilasPorOrdenDeLaBaseYPorCara) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  ColocaRotulos("ISO", 8, 3, {{0, 31}, {1, 33}, {2, 32}, {3, 34}}, 0, 30 * kRad, 90 * kRad);
  ColocaRotulos("CAJA", 2, 4, {{0, 31}}, 0, 30 * kRad, 90 * kRad);
  ColocaRotulos("ISO", 1, 1, {{0, 31}}, 4); // a marker light
  ColocaRotulos("ISO", 8, 1, {{4, 32}});
  int paginas = 0;
  const std::vector<PalabraPdf> w =
      Imprime([](Informe &i) { i.ImprimeTablaIluminacionRotulos("EVAC"); }, &paginas);
  EXPECT_EQ(paginas, 1);
  const std::string t = TextoSeguidoPdf(pdf_);
  for (const char *fila : {"1 2.00 4.00 2.50 --", "2 8.00 1.00 2.50 0 0 0 --", "3 8.00 3.00 2.50 90 30 0 --",
                           "4 8.00 3.00 2.50 90 30 0 --", "No se exige iluminación mínima.",
                           "Identificación Coordenadas Resultado"})
    EXPECT_NE(t.find(fila), std::string::npos) << fila << "\n" << t;
  EXPECT_FALSE(BuscaPalabra(w, "5")) << "the marker light, the internally lit and the FIRE signs give no row";
  const PalabraPdf *guion = BuscaPalabra(w, "--");
  ASSERT_TRUE(guion);
  EXPECT_EQ(ColorPalabra(pdf_, *guion), 'k');
}

// Rows fill the left block, then the right block under its own header, then a new page with its
// header and title block; the numbers run on. 15 rows fit a block of the landscape page.
TEST_F(RotulosExternosInforme, BloquesYPaginasConNumeracionSeguida) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  struct Caso {
    int filas, paginas, cabecerasPrimera;
  };
  for (const Caso c : {Caso{15, 1, 1}, Caso{16, 1, 2}, Caso{30, 1, 2}, Caso{31, 2, 2}}) {
    SCOPED_TRACE(c.filas);
    Plano *plano = Plan();
    while (ListaObtenNumElementos(plano->productos) < c.filas)
      ColocaRotulos("ISO", 1 + ListaObtenNumElementos(plano->productos), 2, {{0, 31}});
    int paginas = 0;
    const std::vector<PalabraPdf> w =
        Imprime([](Informe &i) { i.ImprimeTablaIluminacionRotulos("EVAC"); }, &paginas);
    EXPECT_EQ(paginas, c.paginas);
    ASSERT_EQ(NumPaginasPdf(w, pdf_), c.paginas);
    int cabeceras = 0;
    for (const PalabraPdf &p : w) cabeceras += p.pagina == 1 && p.texto == "Identificación";
    EXPECT_EQ(cabeceras, c.cabecerasPrimera);
    const PalabraPdf *primera = BuscaPalabra(w, "1", 1);
    const PalabraPdf *ultima = BuscaPalabra(w, std::to_string(c.filas), c.paginas);
    ASSERT_TRUE(primera && ultima);
    const bool derecha = c.filas > 15 && c.filas <= 30;
    EXPECT_EQ(ultima->xMin > primera->xMin + 100, derecha) << "the last row's block";
    EXPECT_TRUE(EnFila(w, *ultima, FormateaC("%.2lf", static_cast<double>(c.filas))));
    EXPECT_FALSE(BuscaPalabra(w, std::to_string(c.filas + 1)));
    if (c.paginas == 2) {
      EXPECT_TRUE(BuscaPalabra(w, "Identificación", 2));
      int titulos = 0;
      for (const PalabraPdf &p : w) titulos += p.texto == "externamente";
      EXPECT_EQ(titulos, 2) << "the title block on every table page";
    }
  }
}

// The illuminance against the requirement: at least the required value is black, below it red;
// a plan without a calculation area gets -2.00, a number and so judged (red when required).
TEST_F(RotulosExternosInforme, IluminanciaContraLaRequerida) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  SimulaAreaTrabajo();
  ProductoColocado *rotulo = ColocaRotulos("ISO", 5, 5, {{0, 31}});
  Coloca("ISO", 5, 3, 2.5);
  ObjetivoSennalizacion *o = Plan()->objetivoSennalizacion;
  o->iluminanciaRotuloExterno = 1.0;
  {
    const std::vector<PalabraPdf> w = Imprime([](Informe &i) { i.ImprimeTablaIluminacionRotulos("EVAC"); });
    const PalabraPdf *valor = BuscaPalabra(w, "-2.00");
    ASSERT_TRUE(valor) << TextoSeguidoPdf(pdf_);
    EXPECT_EQ(ColorPalabra(pdf_, *valor), 'r') << "no calculation area";
  }
  plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 10);
  CaraRotulo cara = rotulo->tablaRotulos->caras[0];
  const double e = CalculaIluminanciaRotulo(&cara, rotulo);
  ASSERT_GT(e, 0.0);
  const std::string texto = FormateaC("%.2lf", e);
  struct Caso {
    const char *nombre;
    double requerida;
    std::string requisito;
    char color;
  };
  for (const Caso &c :
       {Caso{"none required", -1.0, "No se exige iluminación mínima.", 'k'},
        Caso{"exactly the required value", e, FormateaC("requerida: %.2lf lx.", e), 'k'},
        Caso{"just below the required value", e + 0.01, FormateaC("requerida: %.2lf lx.", e + 0.01), 'r'},
        Caso{"well above", e / 2, FormateaC("requerida: %.2lf lx.", e / 2), 'k'}}) {
    SCOPED_TRACE(c.nombre);
    o->iluminanciaRotuloExterno = c.requerida;
    const std::vector<PalabraPdf> w = Imprime([](Informe &i) { i.ImprimeTablaIluminacionRotulos("EVAC"); });
    EXPECT_NE(TextoSeguidoPdf(pdf_).find(c.requisito), std::string::npos) << TextoSeguidoPdf(pdf_);
    const PalabraPdf *valor = BuscaPalabra(w, texto);
    ASSERT_TRUE(valor) << texto;
    EXPECT_EQ(ColorPalabra(pdf_, *valor), c.color);
  }
}

// The section: a picture page with the numbered signs drawn inside its frame, then the table page,
// each with its own page number and the category's title block.
TEST_F(RotulosExternosInforme, PaginaDeImagenYTabla) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  plano_prueba::AnnadeRectangulo(RECINTO_PARED, 0, 0, 40, 10);
  AbreAreaTrabajo();
  ColocaRotulos("ISO", 10, 5, {{0, 34}});
  ColocaRotulos("ISO", 30, 5, {{0, 34}, {2, 34}});
  int paginas = 0;
  const std::vector<PalabraPdf> w =
      Imprime([](Informe &i) { i.ImprimeRotulosIluminadosExternamente("FIRE"); }, &paginas);
  EXPECT_EQ(paginas, 2);
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 2);
  for (int pagina : {1, 2}) EXPECT_TRUE(BuscaPalabra(w, "antiincendios:", pagina)) << pagina;
  EXPECT_FALSE(BuscaPalabra(w, "Identificación", 1)) << "the picture page has no table";
  EXPECT_TRUE(BuscaPalabra(w, "3", 2));
  // The picture: dark pixels (the walls, the numbered signs) inside the frame, none below it.
  const PaginaGris g = LeePaginaPdf(pdf_, 1);
  ASSERT_GT(g.ancho, g.alto) << "landscape";
  EXPECT_NE(g.ExtensionOscura(200, 450, g.ancho - 200, g.alto - 250).first, -1);
}

// The coverage page: the plan's signage picture in its frame and, under it on the left, the legend
// of the exit types the plan has, the coverage table to its right.
TEST_F(RotulosExternosInforme, CoberturaConImagenYLeyendaDeSalidas) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  plano_prueba::AnnadeRectangulo(RECINTO_PARED, 0, 0, 40, 10);
  AbreAreaTrabajo();
  ColocaRotulos("ISO", 10, 5, {{0, 31}});
  if (!Plan()->salidas) Plan()->salidas = CreaListaSalidas();
  ListaAnnade(Plan()->salidas, CreaSalida(SALIDA_EMERGENCIA, 0, 5));
  ListaAnnade(Plan()->salidas, CreaSalida(SALIDA_HABITUAL, 40, 5));
  int paginas = 0;
  const std::vector<PalabraPdf> w =
      Imprime([](Informe &i) { i.ImprimeCoberturaSennalizacion("EVAC"); }, &paginas);
  EXPECT_EQ(paginas, 1);
  const std::string t = TextoSeguidoPdf(pdf_);
  EXPECT_NE(t.find("Salida Habitual"), std::string::npos) << t;
  EXPECT_NE(t.find("Salida de Emergencia"), std::string::npos) << t;
  EXPECT_EQ(t.find("NO SALIDA"), std::string::npos) << "only the exit types the plan has";
  // The exit rows in their order (emergency, habitual), uncovered exits in red.
  const size_t emergencia = t.find("Salidas emergencia: 0 de 1 (0 %) cumplido"),
               habituales = t.find("Salidas habituales: 0 de 1 (0 %) cumplido");
  ASSERT_NE(emergencia, std::string::npos) << t;
  ASSERT_NE(habituales, std::string::npos) << t;
  EXPECT_LT(emergencia, habituales);
  const PalabraPdf *cero = BuscaPalabra(w, "(0");
  ASSERT_TRUE(cero);
  EXPECT_EQ(ColorPalabra(pdf_, *cero), 'r');
  const PalabraPdf *leyenda = BuscaPalabra(w, "Habitual");
  const PalabraPdf *tabla = BuscaPalabra(w, "Objetivos");
  ASSERT_TRUE(leyenda && tabla);
  EXPECT_LT(leyenda->xMin, 110.0) << "the legend at the frame's left";
  EXPECT_GT(tabla->xMin, leyenda->xMax) << "the table to the legend's right";
  // The legend's line is 5 mm under the frame, which ends 45 mm above the body's bottom (200 mm
  // down the page).
  EXPECT_NEAR(leyenda->yMax, 200.0 - 45.0 + 5.0, 2.0);
  const PaginaGris g = LeePaginaPdf(pdf_, 1);
  EXPECT_NE(g.ExtensionOscura(200, 450, g.ancho - 200, 1450).first, -1) << "the picture in its frame";
}

// The installation page's messages where a distance or an illuminance has no figure, as the plan
// gains exits, a wall, point objects and signs: no exits; exits but no sign of the category; a
// point object the category's only sign cannot see across the wall; exits the evacuation sign
// cannot see; and no externally lit sign of the category all along.
TEST_F(RotulosExternosInforme, InstalacionMensajesSegunElPlano) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ObjetivoSennalizacion *o = Plan()->objetivoSennalizacion;
  o->distanciaSalidaRotulo = 10.0;
  o->distanciaPuntoSeguridadRotulo = 10.0;
  o->iluminanciaRotuloExterno = 5.0;
  ColocaRotulos("ISO", 2, 5, {{0, 34}}); // a FIRE sign lit from outside
  const double arriba[3] = {0, 0, 1};
  // "exteriormente" ends the illuminance row's label, and the message when no sign of the
  // category is lit from outside.
  struct Paso {
    const char *nombre;
    std::function<void()> annade;
    const char *categoria;
    std::vector<const char *> presentes, ausentes;
    int exteriormente;
  };
  const std::vector<Paso> pasos = {
      {"no exits", [] {}, "EVAC", {"declaradas"}, {"colocados", "visión"}, 2},
      {"an exit beyond a wall, no evacuation sign",
       [&] {
         plano_prueba::AnnadeRecinto(RECINTO_PARED, {{5, -1}, {5, 11}})->cerrado = 0;
         if (!Plan()->salidas) Plan()->salidas = CreaListaSalidas();
         ListaAnnade(Plan()->salidas, CreaSalida(SALIDA_EMERGENCIA, 8, 5));
       },
       "EVAC",
       {"colocados"},
       {"declaradas", "visión"},
       2},
      {"a point object beyond the wall from the fire sign",
       [&] { ListaAnnade(Plan()->puntosSeguridad, CreaPuntoSeguridad(PUNTO_SEGURIDAD, 8, 4, 1.0, arriba)); },
       "FIRE",
       {"visión", "Seguridad/Cuadros"},
       {"colocados", "Cuadros"},
       1},
      {"an evacuation sign lit from inside, beyond the wall from the exit",
       [&] {
         ColocaRotulos("ISO", 2, 6, {{0, 33}});
       },
       "EVAC",
       {"visión", "Salidas"},
       {"colocados", "declaradas"},
       2},
  };
  for (const Paso &p : pasos) {
    SCOPED_TRACE(p.nombre);
    p.annade();
    const std::vector<PalabraPdf> w =
        Imprime([&](Informe &i) { i.ImprimeInstalacionSennalizacion(p.categoria); });
    for (const char *s : p.presentes) EXPECT_TRUE(BuscaPalabra(w, s)) << s << "\n" << TextoPdf(w);
    for (const char *s : p.ausentes) EXPECT_FALSE(BuscaPalabra(w, s)) << s << "\n" << TextoPdf(w);
    int exteriormente = 0;
    for (const PalabraPdf &palabra : w) exteriormente += palabra.texto == "exteriormente";
    EXPECT_EQ(exteriormente, p.exteriormente) << TextoPdf(w);
  }
}

} // namespace
