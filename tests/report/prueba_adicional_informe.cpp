// The additional information chapter and the closing page of the printed report, read back from
// the PDF.
#include "informe_prueba.h"

#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/opciones_informe.h"
#include "core/objetivo_iluminacion.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "platform/modulo_idioma.h"
#include "report/informe_kemro.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests switch sections on, print through Imprime, then compare what it returns and what it
// leaves in paginasTomadas_ and entradas_, and read pdf_ back only when a page was printed.
class AdicionalInforme : public ProyectoPrueba {
protected:
  void SetUp() override {
    ProyectoPrueba::SetUp();
    ObtenProyecto()->nombre = "Hospital comarcal";
    pdf_ = CarpetaPrueba() / "adicional.pdf";
    CargarTextosRecurso(ModuloIdioma::Programa()); // the program's own Spanish texts
  }

  // Turns every switch off, then on only the listed ones. As the cases below show, 1 is the
  // chapter itself, and 38, 39, 22 and 23 its catalogue, objectives, axes and commissioning
  // sections; without 1 the others print nothing.
  static void Opciones(std::initializer_list<int> encendidas) {
    OpcionesInforme o;
    // Read first, so that whatever else the record holds is kept when it is saved back.
    ObtenOpcionesInforme(&o);
    for (int32_t &w : o.opcion) w = 0;
    for (int w : encendidas) o.opcion[w] = 1;
    (void)GuardaOpcionesInforme(o); // the program-wide record is set even when the file is not written
  }

  // Prints with `imprime`; the pages of the document (0 when none was started).
  int Imprime(const std::function<void(Informe &)> &imprime) {
    // The job is declared outside the block because the report prints on it: the report is
    // destroyed first, and only then is the job ended or aborted.
    TrabajoImpresion trabajo;
    trabajo.PonFicheroSalida(pdf_);
    EXPECT_TRUE(trabajo.IniciaDocumento("Adicional"));
    {
      std::unique_ptr<Informe> creado = CreaInforme(trabajo);
      Informe &informe = *creado;
      imprime(informe);
      // The counter holds the next page number, so 1 means none was taken.
      paginasTomadas_ = informe.ObtenNumPagina() - 1;
      // The index belongs to the report, so its entries are copied before the report goes.
      entradas_.clear();
      for (const auto &e : informe.Indice().Entradas()) entradas_.push_back({e.texto, e.pagina});
    }
    const int n = trabajo.NumPaginas();
    // A job without pages is aborted instead of ended, so a chapter that prints nothing returns 0
    // here.
    if (n > 0) {
      EXPECT_TRUE(trabajo.TerminaDocumento());
    } else {
      trabajo.AbortaDocumento();
    }
    return n;
  }

  fs::path pdf_;
  // Pages that took a page number, which can be fewer than Imprime returns: the closing page
  // returns 1 and leaves 0 here.
  int paginasTomadas_ = 0;
  std::vector<std::pair<std::string, int32_t>> entradas_;
};

// Which sections, on which pages and halves, with their index entries.
TEST_F(AdicionalInforme, SeccionesDosPorPagina) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  // Each page holds two sections, filled in order by those switched on. With all four, axes is the
  // third and opens page 2; with 38 and 23 alone, commissioning moves up to page 1.
  const struct Caso {
    std::vector<int> palabras;
    int paginas;
    std::vector<std::pair<std::string, int32_t>> entradas;
  } casos[] = {
      {{38, 39, 22, 23}, 0, {}}, // the chapter is off
      {{1}, 0, {}},              // on, with no section
      {{1, 22}, 1, {{"Definición de ejes y ángulos", 1}}},
      {{1, 38, 23}, 1, {{"Catálogo TRAVENIO", 1}, {"Puesta en marcha de la instalación", 1}}},
      {{1, 38, 39, 22, 23},
       2,
       {{"Catálogo TRAVENIO", 1},
        {"Objetivos lumínicos", 1},
        {"Definición de ejes y ángulos", 2},
        {"Puesta en marcha de la instalación", 2}}},
  };
  for (const Caso &c : casos) {
    // The number of switches differs in every case, so it is enough to tell which one failed.
    SCOPED_TRACE(c.palabras.size());
    OpcionesInforme o;
    ObtenOpcionesInforme(&o);
    for (int32_t &w : o.opcion) w = 0;
    for (int w : c.palabras) o.opcion[w] = 1;
    (void)GuardaOpcionesInforme(o); // the program-wide record is set even when the file is not written
    EXPECT_EQ(Imprime([](Informe &i) { i.ImprimeInformacionAdicional(); }), c.paginas);
    EXPECT_EQ(paginasTomadas_, c.paginas);
    EXPECT_EQ(entradas_, c.entradas);
    if (c.paginas > 0) {
      const std::vector<PalabraPdf> w = LeePalabrasPdf(pdf_);
      // Looked for on the last page, so in the four-section case it is page 2 that must carry the
      // title block.
      const PalabraPdf *adicional = BuscaPalabra(w, "adicional", c.paginas);
      ASSERT_TRUE(adicional) << TextoPdf(w);
      EXPECT_GT(adicional->yMax, 20.0) << "the title block on the frame's top line";
    }
  }
}

// The axes section draws its title, the axes picture with its labels, and the three angle
// definitions one under the other beside their labels, the picture above them.
TEST_F(AdicionalInforme, DefinicionDeEjesDibujaLaImagenYLasTresDefiniciones) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  Opciones({1, 22});
  ASSERT_EQ(Imprime([](Informe &i) { i.ImprimeInformacionAdicional(); }), 1);
  const std::string t = TextoSeguidoPdf(pdf_);
  const size_t titulo = t.find("Definición de ejes y ángulos");
  ASSERT_NE(titulo, std::string::npos) << t;
  for (const char *eje : {"Eje longitudinal", "Eje transversal", "Eje normal"})
    EXPECT_NE(t.find(eje), std::string::npos) << eje << " of the picture: " << t;
  const std::vector<PalabraPdf> w = LeePalabrasPdf(pdf_);
  // The first words of each definition, in order down the page.
  const PalabraPdf *gamma = BuscaPalabra(w, "proyección");
  const PalabraPdf *alfa = BuscaPalabra(w, "fijación");
  const PalabraPdf *beta = BuscaPalabra(w, "Autogiro");
  const PalabraPdf *imagen = BuscaPalabra(w, "transversal");
  ASSERT_TRUE(gamma && alfa && beta && imagen) << TextoPdf(w);
  // y grows down the page, so a yMax smaller than the next yMin means one block ends before the
  // next begins.
  EXPECT_LT(imagen->yMax, gamma->yMin) << "the picture above the definitions";
  EXPECT_LT(gamma->yMax, alfa->yMin);
  EXPECT_LT(alfa->yMax, beta->yMin);
  EXPECT_NE(t.find("Un valor 90 es colocación en pared"), std::string::npos) << t;
  // Each definition has its label at the left of its first line.
  for (const PalabraPdf *d : {gamma, alfa, beta}) {
    // The label is recognised by its colon alone: a separate word left of the definition, with its
    // bottom within 1.5 mm of the definition's.
    const PalabraPdf *etiqueta = nullptr;
    for (const PalabraPdf &p : w)
      if (p.texto == ":" && std::abs(p.yMax - d->yMax) < 1.5 && p.xMax < d->xMin) etiqueta = &p;
    EXPECT_NE(etiqueta, nullptr) << d->texto;
  }
}

// The observations split into lines without carriage returns; the objective's name, or "Sin norma".
TEST_F(AdicionalInforme, NotaDeObjetivosConObservaciones) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  Opciones({1, 39, 20});
  fs::create_directories(ObtenDirTrabajo());
  {
    // The block closes the stream, so the text is on disk before printing starts. Binary mode
    // keeps the carriage return and line feed exactly as written on every platform.
    std::ofstream f(fs::path(ObtenDirTrabajo()) / "OBSERVACIONES.TXT", std::ios::binary);
    f << "Primera linea\r\nSegunda linea";
  }
  ASSERT_TRUE(ObtenProyecto()->objetivo);
  ObtenProyecto()->objetivo->nombre = "CTE DB SUA 4";
  ASSERT_EQ(Imprime([](Informe &i) { i.ImprimeInformacionAdicional(); }), 1);
  const std::vector<PalabraPdf> w = LeePalabrasPdf(pdf_);
  const std::string t = TextoSeguidoPdf(pdf_);
  EXPECT_NE(t.find("Cálculos realizados según norma *: CTE DB SUA 4"), std::string::npos) << t;
  // The first observation follows the label on its line; the second starts under it at the left
  // edge, 20 mm from the page's side.
  EXPECT_NE(t.find("especificaciones del cliente: Primera linea"), std::string::npos) << t;
  EXPECT_EQ(t.find('\r'), std::string::npos);
  const PalabraPdf *primera = BuscaPalabra(w, "Primera"), *segunda = BuscaPalabra(w, "Segunda");
  ASSERT_TRUE(primera && segunda) << TextoPdf(w);
  EXPECT_GT(segunda->yMin, primera->yMax - 0.5) << "the second line below the first";
  EXPECT_NEAR(segunda->xMin, 20.0, 0.8) << "from the half's left edge";
  EXPECT_NE(t.find("(*) Es posible que algún plano"), std::string::npos) << t;
}

// The commissioning title: its quoted term in red, the rest in the text colour.
TEST_F(AdicionalInforme, PuestaEnMarchaConElTerminoEnRojo) {
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  Opciones({1, 23});
  ASSERT_EQ(Imprime([](Informe &i) { i.ImprimeInformacionAdicional(); }), 1);
  const std::vector<PalabraPdf> w = LeePalabrasPdf(pdf_);
  const PalabraPdf *concepto = BuscaPalabra(w, "concepto");
  const PalabraPdf *incluye = BuscaPalabra(w, "incluye:");
  // The closing quote is part of the word as pdftotext splits it, so a substring is searched
  // instead of calling BuscaPalabra. The capital M and the quote keep out the section title,
  // "Puesta en marcha de la instalación".
  const PalabraPdf *marcha = nullptr;
  for (const PalabraPdf &p : w)
    if (p.texto.find("Marcha\"") != std::string::npos) marcha = &p;
  ASSERT_TRUE(concepto && incluye && marcha) << TextoPdf(w);
  EXPECT_EQ(ColorPalabra(pdf_, *concepto), 'k');
  EXPECT_EQ(ColorPalabra(pdf_, *marcha), 'r');
  EXPECT_EQ(ColorPalabra(pdf_, *incluye), 'k');
  EXPECT_NEAR(concepto->yMax, incluye->yMax, 0.5) << "one baseline";
}

// The closing page only for the maker's own name, whatever its case; no page number.
TEST_F(AdicionalInforme, UltimaPaginaSoloParaLaEmpresaDeLaMarca) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  // The whole name is compared without regard to case: "TraVenio" matches, "TRAVENIO SL" does not,
  // and neither does an empty name.
  const struct {
    const char *empresa;
    int paginas;
  } casos[] = {{"travenio", 1}, {"TraVenio", 1}, {"TRAVENIO SL", 0}, {"", 0}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.empresa);
    Proyecto *p = ObtenProyecto();
    // The project holds its proyectista by plain pointer, so the old one is deleted before the new
    // one takes its place.
    delete p->proyectista;
    p->proyectista = CreaProyectista("Ana", c.empresa, "", "", "", "", "");
    int32_t dibujados = -1, pedidos = -1;
    // The logo counts are read inside the function because Imprime destroys the report before it
    // returns.
    EXPECT_EQ(Imprime([&](Informe &i) {
                i.ImprimeUltimaPagina();
                dibujados = i.ObtenLogosDibujados();
                pedidos = i.ObtenLogosPedidos();
              }),
              c.paginas);
    EXPECT_EQ(paginasTomadas_, 0);
    if (c.paginas) {
      EXPECT_NE(TextoSeguidoPdf(pdf_).find("www.travenio.es"), std::string::npos);
      EXPECT_EQ(pedidos, 6);
      EXPECT_EQ(dibujados, 6) << "every box of the page has its picture";
    }
  }
}

// The catalogue note's label and the catalogue's description are two words, in both brands.
TEST_F(AdicionalInforme, NotaDelCatalogoSeparaEtiquetaYDescripcion) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  InfoCatalogo *info = CreaInfoCatalogo("EUR_710", "Muestra EUR_710", "EUR", 2, 1, 0);
  IniciaEnlaceCatalogo(info, "", nullptr, nullptr, 7.02);
  LiberaInfoCatalogo(info);
  Opciones({1, 38});
  for (const char *programa : {"orbel", "kemro"}) {
    SCOPED_TRACE(programa);
    // Set before Imprime, which creates a new report each time: the program's name decides which
    // brand's report CreaInforme returns.
    PonNombreFicheroPrograma(programa);
    ASSERT_EQ(Imprime([](Informe &i) { i.ImprimeInformacionAdicional(); }), 1);
    const std::vector<PalabraPdf> w = LeePalabrasPdf(pdf_);
    const PalabraPdf *etiqueta = BuscaPalabra(w, "utilizado:", 1);
    // BuscaPalabra compares whole words, so a label joined to the description, as in
    // "utilizado:Muestra", would already fail here. The 0.5 mm gap below then confirms the blank.
    ASSERT_TRUE(etiqueta) << TextoPdf(w);
    const PalabraPdf *descripcion = BuscaPalabra(w, "Muestra", 1);
    ASSERT_TRUE(descripcion) << TextoPdf(w);
    EXPECT_NEAR(descripcion->yMax, etiqueta->yMax, 1.0) << "on the label's line";
    EXPECT_GT(descripcion->xMin, etiqueta->xMax + 0.5) << "a blank between them";
  }
  // The program name and the catalogue link are program-wide, so both are put back for the tests
  // that follow.
  PonNombreFicheroPrograma(nullptr);
  FinalizaEnlaceCatalogo();
}

// The second brand's report: its catalogue note, no commissioning text, its own closing page.
class AdicionalKemro : public AdicionalInforme {
protected:
  void SetUp() override {
    AdicionalInforme::SetUp();
    PonNombreFicheroPrograma("kemro");
  }
  void TearDown() override { PonNombreFicheroPrograma(nullptr); }
};

TEST_F(AdicionalKemro, NotasDeLaSegundaMarcaSinPuestaEnMarcha) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  // Commissioning alone: this brand has no such section, so the chapter prints no page at all,
  // just as with no section switched on.
  Opciones({1, 23});
  EXPECT_EQ(Imprime([](Informe &i) {
              EXPECT_NE(dynamic_cast<InformeKEMRO *>(&i), nullptr);
              i.ImprimeInformacionAdicional();
            }),
            0);
  // Four sections are asked for and three printed: catalogue and objectives share page 1, and axes
  // stands alone on page 2.
  Opciones({1, 38, 39, 22, 23});
  ASSERT_EQ(Imprime([](Informe &i) { i.ImprimeInformacionAdicional(); }), 2);
  EXPECT_EQ(entradas_,
            (std::vector<std::pair<std::string, int32_t>>{
                {"Catálogo KEMRO", 1}, {"Objetivos lumínicos", 1}, {"Definición de ejes y ángulos", 2}}));
  const std::string t = TextoSeguidoPdf(pdf_);
  EXPECT_NE(t.find("Catálogo Kemro utilizado:"), std::string::npos) << t;
  EXPECT_NE(t.find("KEMRO no se responsabiliza"), std::string::npos) << t;
  EXPECT_EQ(t.find("TRAVENIO no se responsabiliza"), std::string::npos) << t;
  EXPECT_EQ(t.find("Puesta en marcha"), std::string::npos) << t;
}

TEST_F(AdicionalKemro, UltimaPaginaDeLaSegundaMarca) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  // Each brand prints the closing page only for its own maker's name: "TRAVENIO" gets a page in
  // the first brand but none here. This page asks for 3 pictures, against 6 in the first brand.
  const struct {
    const char *empresa;
    int paginas;
  } casos[] = {{"Kemro", 1}, {"TRAVENIO", 0}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.empresa);
    Proyecto *p = ObtenProyecto();
    delete p->proyectista;
    p->proyectista = CreaProyectista("Ana", c.empresa, "", "", "", "", "");
    int32_t dibujados = -1, pedidos = -1;
    EXPECT_EQ(Imprime([&](Informe &i) {
                i.ImprimeUltimaPagina();
                dibujados = i.ObtenLogosDibujados();
                pedidos = i.ObtenLogosPedidos();
              }),
              c.paginas);
    if (c.paginas) {
      EXPECT_NE(TextoSeguidoPdf(pdf_).find("www.kemro.es"), std::string::npos);
      EXPECT_EQ(pedidos, 3);
      EXPECT_EQ(dibujados, 3) << "every box of the page has its picture";
    }
  }
}

} // namespace
