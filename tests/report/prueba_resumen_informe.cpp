// The lighting and signage summaries of the printed report, read back from the PDF: blocks, pages,
// the single index entry, the counts and the colour of the results that miss their objective.
#include "informe_prueba.h"

#include "calculation/rejilla_calculo.h"
#include "calculation/resultados.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/puntos_plano.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "comun/resultados_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds a signage result for one category and adds it to the plan's list before returning it.
// Every count and measure starts at -1, so a test fills in just the figures it needs. The tests
// set those fields after the insertion, through the returned pointer, so the list must hold this
// same object and the caller must not delete it.
ResultadosSennalizacion *Categoria(Resultados *r, const char *nombre) {
  auto *s = new ResultadosSennalizacion;
  s->categoria = nombre;
  s->salidasVistas = s->recorridosCubiertos = s->puntosCubiertos = -1;
  s->alturaMinima = s->alturaMaxima = s->distanciaTecho = s->distanciaEntreRotulos = -1.0;
  s->distanciaSalidas = s->distanciaPuntos = s->luxMinimo = -1.0;
  // EXPECT and not ASSERT: a fatal assertion expands to a bare return, which does not compile in a
  // function that returns a value.
  EXPECT_EQ(ListaAnnade(r->sennalizacion, s), 0);
  return s;
}

// Gives the tests a named project, a result list and a PDF path in the test folder. There is no
// TearDown here, so the base class's own one runs.
class ResumenesInforme : public ProyectoPrueba {
protected:
  // The base set-up comes first because the project and the test folder are used right after it.
  // The result list must exist before a test adds the results of its plans.
  void SetUp() override {
    ProyectoPrueba::SetUp();
    ObtenProyecto()->nombre = "Hospital comarcal";
    pdf_ = CarpetaPrueba() / "resumen.pdf";
    CreaListaResultados();
  }

  // The callback gets the live report, so the page counter and the index are checked inside it,
  // while the returned words come from the finished PDF. A second call in the same test writes to
  // the same path.
  std::vector<PalabraPdf> Imprime(const std::function<void(Informe &)> &imprime) {
    return ImprimePdf(pdf_, "Resumen", imprime);
  }

  fs::path pdf_;
};

TEST_F(ResumenesInforme, IluminacionUnPlanoConRecorridosEnRojo) {
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  Resultados *uno = ResultadosPlanoPrueba("Planta 1", false);
  uno->iluminacion->primeros->uniformidad = 40.004; // 40.00 after rounding: met
  // Four routes in the plan, 3 reaching the minimum and 4 the uniformity: the report should give 3
  // of 4 (75 %) and 4 of 4 (100 %).
  uno->numRecorridos = 4;
  uno->iluminacion->recorridosMinimo = 3;
  uno->iluminacion->recorridosUniformidad = 4;
  const std::vector<PalabraPdf> w = Imprime([](Informe &i) {
    i.ImprimeResumenIluminacion();
    // The counter holds the number of the next page: it starts at 1, so one printed page leaves it
    // at 2.
    EXPECT_EQ(i.ObtenNumPagina(), 2);
    // A failed ASSERT leaves just this lambda, not the test, but that is enough to keep the lines
    // below from indexing an empty list.
    ASSERT_EQ(i.Indice().Entradas().size(), 1u);
    EXPECT_EQ(i.Indice().Entradas()[0].texto, "Resultados lumínicos");
    EXPECT_EQ(i.Indice().Entradas()[0].pagina, 1);
  });
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 1);
  const std::string t = TextoSeguidoPdf(pdf_);
  for (const char *s :
       {"Plano : Planta 1", "Objetivos", "Resultados", "Antipánico", "0.20 lx", "80.0 % de 100.0 m²",
        "40.00 (cumplido)", "3 de 4 (75 %) cumplido", "4 de 4 (100 %) cumplido"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  // The shortfall in red, the routes that all meet in black.
  const PalabraPdf *tres = nullptr, *cuatro = nullptr;
  for (const PalabraPdf &p : w) {
    // The PDF text is split at spaces, so "(75 %)" yields the word "(75", whose colour stands for
    // the whole result. The first match is kept.
    if (p.texto == "(75" && !tres) tres = &p;
    if (p.texto == "(100" && !cuatro) cuatro = &p;
  }
  ASSERT_TRUE(tres && cuatro) << TextoPdf(w);
  EXPECT_EQ(ColorPalabra(pdf_, *tres), 'r');
  EXPECT_EQ(ColorPalabra(pdf_, *cuatro), 'k');
  // One entry: the left block only; the plan's header stands 90 mm above the block's bottom
  // (180 mm from the page's top on A4 landscape: 90 mm).
  const PalabraPdf *plano = BuscaPalabra(w, "Plano");
  ASSERT_TRUE(plano);
  EXPECT_NEAR(plano->xMin, 20.0, 0.8);
  EXPECT_NEAR(plano->yMax, 90.0, 1.5);
}

TEST_F(ResumenesInforme, IluminacionTresPlanosEnDosPaginas) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  for (const char *n : {"Planta 1", "Planta 2", "Planta 3"}) ResultadosPlanoPrueba(n, false);
  const std::vector<PalabraPdf> w = Imprime([](Informe &i) {
    i.ImprimeResumenIluminacion();
    EXPECT_EQ(i.ObtenNumPagina(), 3);
    // Two pages but one index entry: the title repeated on the second page must not add another.
    EXPECT_EQ(i.Indice().Entradas().size(), 1u);
  });
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 2);
  // "Planta 1" is read back as two words, so each plan is located by its number and its page.
  const PalabraPdf *p1 = BuscaPalabra(w, "1", 1), *p2 = BuscaPalabra(w, "2", 1),
                   *p3 = BuscaPalabra(w, "3", 2);
  ASSERT_TRUE(p1 && p2 && p3) << TextoPdf(w);
  // Text of the left block starts at about 20 mm, so x = 151 mm serves as the border between the
  // two blocks.
  EXPECT_LT(p1->xMin, 151.0);
  EXPECT_GT(p2->xMin, 151.0) << "the second plan in the right block";
  EXPECT_LT(p3->xMin, 151.0) << "the third in the left block of the next page";
  EXPECT_TRUE(BuscaPalabra(w, "Resumen:", 2)) << "the title again";
}

TEST_F(ResumenesInforme, SennalizacionCoberturaYAlturasPorCategoria) {
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  // Plans without a signage objective stand before and after the one that has it. If the first
  // took up a block, the plan checked below would move to the right one.
  ResultadosPlanoPrueba("Sin objetivo", false);
  Resultados *r = ResultadosPlanoPrueba("Planta señalizada", true);
  ResultadosPlanoPrueba("Otra sin objetivo", false);
  r->numSalidas = 5;
  r->numRecorridos = 4;
  r->numPuntos = 2;
  // With a minimum of 2.00, the 1.95 set for EVAC falls short and must print red, while the 2.10
  // of FIRE meets it and stays black.
  r->objetivoSennalizacion->alturaMinimaRotulo = 2.0;
  ResultadosSennalizacion *evac = Categoria(r, "EVAC");
  evac->salidasVistas = 5;
  evac->recorridosCubiertos = 3;
  evac->alturaMinima = 1.95;
  ResultadosSennalizacion *fire = Categoria(r, "FIRE");
  fire->puntosCubiertos = 3; // more than the plan's points: never above 100 %
  fire->alturaMinima = 2.10;
  const std::vector<PalabraPdf> w = Imprime([](Informe &i) {
    i.ImprimeResumenSennalizacion();
    EXPECT_EQ(i.ObtenNumPagina(), 2);
    ASSERT_EQ(i.Indice().Entradas().size(), 1u);
    EXPECT_EQ(i.Indice().Entradas()[0].texto, "Resultados señalización");
  });
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 1);
  const std::string t = TextoSeguidoPdf(pdf_);
  // The search is case-sensitive: "Sin objetivo" does not match "Otra sin objetivo", so the other
  // plan needs its own check.
  EXPECT_EQ(t.find("Sin objetivo"), std::string::npos) << t;
  EXPECT_EQ(t.find("Otra"), std::string::npos) << t;
  // "Infor." is expected although that category has no results here: the three column headings do
  // not depend on the data.
  for (const char *s :
       {"Cobertura", "5 de 5 (100 %) cumplido", "3 de 4 (75 %) cumplido", "2 de 2 (100 %) cumplido", "Evac.",
        "Incen.", "Infor.", "Alturas", "mínima = 2.00", "1.95", "2.10"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  const PalabraPdf *plano = BuscaPalabra(w, "Plano");
  ASSERT_TRUE(plano);
  EXPECT_LT(plano->xMin, 151.0) << "the only plan with an objective takes the left block";
  const PalabraPdf *bajo = BuscaPalabra(w, "1.95"), *alto = BuscaPalabra(w, "2.10");
  ASSERT_TRUE(bajo && alto);
  EXPECT_EQ(ColorPalabra(pdf_, *bajo), 'r');
  EXPECT_EQ(ColorPalabra(pdf_, *alto), 'k');
  EXPECT_LT(bajo->xMax, alto->xMin) << "EVAC before FIRE";
  const PalabraPdf *p75 = nullptr;
  for (const PalabraPdf &p : w)
    if (p.texto == "(75" && !p75) p75 = &p;
  ASSERT_TRUE(p75);
  EXPECT_EQ(ColorPalabra(pdf_, *p75), 'r');
}

// A summary with nothing to show must leave no trace: the counter stays at 1, the index stays
// empty and the job has no pages. The report is built by hand because these are read from the live
// objects and no PDF is read back.
TEST_F(ResumenesInforme, SennalizacionSinObjetivoNoImprime) {
  ResultadosPlanoPrueba("Planta 1", false);
  TrabajoImpresion trabajo;
  trabajo.PonFicheroSalida(pdf_);
  ASSERT_TRUE(trabajo.IniciaDocumento("Nada"));
  Informe informe(trabajo);
  informe.ImprimeResumenSennalizacion();
  EXPECT_EQ(informe.ObtenNumPagina(), 1);
  EXPECT_TRUE(informe.Indice().Entradas().empty());
  EXPECT_EQ(trabajo.NumPaginas(), 0);
}

} // namespace

namespace {

// The installation page of a plan without signs: the objectives, and the messages that tell why
// a distance or an illuminance has no figure.
TEST_F(ResumenesInforme, InstalacionSinRotulosDaLosMensajes) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  Plano *plano = ObtenPlanoActual();
  ASSERT_TRUE(plano);
  plano->nombre = "Planta baja";
  plano->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  ObjetivoSennalizacion *o = plano->objetivoSennalizacion;
  o->alturaMaximaRotulo = 2.5;
  // Only the fire case may mention the distance to point objects; the "infor" case lists its
  // wording among the absent texts.
  o->distanciaPuntoSeguridadRotulo = 10.0;
  o->iluminanciaRotuloExterno = 5.0;
  const struct {
    const char *categoria;
    std::vector<const char *> presentes, ausentes;
  } casos[] = {
      {"FIRE",
       {"antiincendios:", "máxima = 2.50", "No hay ni Puntos de Seguridad", "mínimo = 5.00",
        "No hay Rótulos iluminados exteriormente"},
       {"Salida y un"}},
      {"infor", {"máxima = 2.50", "No hay Rótulos iluminados exteriormente"}, {"Punto de Seguridad/Cuadro"}},
  };
  // Each case overwrites the same PDF, so its text is read before the next one prints.
  for (const auto &c : casos) {
    SCOPED_TRACE(c.categoria);
    (void)Imprime([&](Informe &i) {
      i.ImprimeInstalacionSennalizacion(c.categoria);
      EXPECT_EQ(i.ObtenNumPagina(), 2);
    }); // read back as text below
    const std::string t = TextoSeguidoPdf(pdf_);
    for (const char *s : c.presentes) EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    for (const char *s : c.ausentes) EXPECT_EQ(t.find(s), std::string::npos) << s << "\n" << t;
  }
}

} // namespace

namespace {

// The coverage table: the fixed viewing distance without a value, and point objects that no sign
// covers (test points are not counted) in red.
TEST_F(ResumenesInforme, CoberturaDePuntosSinRotulos) {
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  Plano *plano = ObtenPlanoActual();
  ASSERT_TRUE(plano);
  plano->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  plano->objetivoSennalizacion->regla = REGLA_FIJA;
  // A fixed rule with a negative distance has no figure to show, hence "FIJA (--)" below.
  plano->objetivoSennalizacion->distanciaVisionFija = -1.0;
  plano->objetivoSennalizacion->distanciaPuntoSeguridadRotulo = 10.0;
  if (!plano->puntosSeguridad) plano->puntosSeguridad = ListaCrea();
  // Three points go in and one is a test point, so the total is 2 and the result reads 0 of 2 (0
  // %). The type also serves as a coordinate, which keeps the points apart.
  for (int16_t tipo : {0, 2, 3})
    ASSERT_EQ(ListaAnnade(plano->puntosSeguridad, CreaPuntoSeguridadEnPunto(tipo, tipo, 1)), 0);
  const std::vector<PalabraPdf> w = Imprime([](Informe &i) {
    i.ImprimeCoberturaSennalizacion("FIRE");
    EXPECT_EQ(i.ObtenNumPagina(), 2);
  });
  const std::string t = TextoSeguidoPdf(pdf_);
  for (const char *s :
       {"antiincendios:", "Cobertura", "Distancia de visión", "FIJA (--)", "0 de 2 (0 %) cumplido"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  const PalabraPdf *cero = BuscaPalabra(w, "(0");
  ASSERT_TRUE(cero) << TextoPdf(w);
  EXPECT_EQ(ColorPalabra(pdf_, *cero), 'r');
}

} // namespace
