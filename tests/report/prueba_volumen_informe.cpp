// The anti-panic volume page of a plan calculated on two planes, read back from the PDF: both
// heights in the title, the covered surface of the less covered plane, and the rows that follow
// the objectives that are set.
#include "calculation/luminarias_prueba.h"
#include "informe_prueba.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/objetivo_iluminacion.h"
#include "core/proyecto.h"
#include "platform/formato.h"
#include "platform/trabajo_impresion.h"
#include "report/informe.h"

#include <string>

namespace {

class VolumenInforme : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    SimulaAreaTrabajo();
    Referencia("ISO", "ISOTROPA.NRL", 300.0);
    plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 12, 6);
    Coloca("ISO", 3, 3, 2.8);
    Plan()->nombre = "Planta baja";
    ObtenProyecto()->nombre = "Hospital comarcal";
    Objetivo()->alturaPlano = 0.0;
    Objetivo()->alturaSegundoPlano = 2.0;
    Objetivo()->iluminanciaPlano = 0.5;
    ASSERT_EQ(PreparaCalculoPlano(), 0);
    ASSERT_EQ(ObtenNumAlturasCalculo(), 2);
    ASSERT_EQ(CalculaPlanoActual(), 0);
    pdf_ = CarpetaPrueba() / "volumen.pdf";
  }
  void TearDown() override {
    PonFuncionesInterfazCalculo({});
    LuminariasPrueba::TearDown();
  }
  std::string Imprime() {
    TrabajoImpresion t;
    t.PonFicheroSalida(pdf_);
    EXPECT_TRUE(t.IniciaDocumento("Volumen"));
    {
      Informe informe(t);
      informe.ImprimeVolumenAntipanico();
      EXPECT_EQ(informe.ObtenNumPagina(), 2);
    }
    EXPECT_TRUE(t.TerminaDocumento());
    return TextoSeguidoPdf(pdf_);
  }
  std::filesystem::path pdf_;
};

// The title names both planes; the covered-surface row shows the less covered plane's percentage
// and total surface, not the other plane's.
TEST_F(VolumenInforme, TituloYSuperficieDelPlanoMenosCubierto) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  RejillaCalculo *g1 = ObtenRejillaCalculo(1), *g2 = ObtenRejillaCalculo(2);
  const double c1 = CalculaSuperficieCumpleObjetivo(g1), c2 = CalculaSuperficieCumpleObjetivo(g2);
  ASSERT_NE(c1, c2) << "the fixture's planes must differ";
  RejillaCalculo *menos = c1 <= c2 ? g1 : g2, *mas = c1 <= c2 ? g2 : g1;
  const auto fila = [](RejillaCalculo *g) {
    const double s = CalculaSuperficieRejilla(g);
    return FormateaC("%4.1lf %% de %4.1lf m²", 100.0 * CalculaSuperficieCumpleObjetivo(g) / s, s);
  };
  ASSERT_NE(fila(menos), fila(mas));
  Objetivo()->uniformidadPlano = -1.0;
  Objetivo()->lumenesM2 = -1.0;
  const std::string t = Imprime();
  // The title block wraps the title onto two lines.
  EXPECT_NE(t.find("Iluminación antipánico en el volumen de"), std::string::npos) << t;
  EXPECT_NE(t.find("0.00 m. a 2.00 m."), std::string::npos) << t;
  EXPECT_NE(t.find("Superficie cubierta: con 0.50 lx. o más " + fila(menos)), std::string::npos) << t;
  EXPECT_EQ(t.find(fila(mas)), std::string::npos);
  EXPECT_EQ(t.find("Uniformidad:"), std::string::npos) << "an unset objective drops its row";
}

// Only the uniformity objective set: one row, red when the rounded result is worse.
TEST_F(VolumenInforme, SoloUniformidad) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  Objetivo()->iluminanciaPlano = -1.0;
  Objetivo()->lumenesM2 = -1.0;
  Objetivo()->uniformidadPlano = 3.0;
  ObtenResultadosPlanoActual()->uniformidad = 3.004;
  std::string t = Imprime();
  EXPECT_NE(t.find("Objetivos Resultados Uniformidad: 3.00 mx/mn. 3.00 mx/mn"), std::string::npos) << t;
  EXPECT_EQ(t.find("Superficie cubierta"), std::string::npos);
  std::vector<PalabraPdf> w = LeePalabrasPdf(pdf_);
  const PalabraPdf *negro = nullptr;
  for (const PalabraPdf &p : w)
    if (p.texto == "3.00" && p.xMin > 250) negro = &p;
  ASSERT_TRUE(negro);
  EXPECT_EQ(ColorPalabra(pdf_, *negro), 'k');
  ObtenResultadosPlanoActual()->uniformidad = 3.006;
  t = Imprime();
  w = LeePalabrasPdf(pdf_);
  const PalabraPdf *rojo = BuscaPalabra(w, "3.01");
  ASSERT_TRUE(rojo);
  EXPECT_EQ(ColorPalabra(pdf_, *rojo), 'r');
}

} // namespace
