// The evacuation route chapter of a calculated plan read back from the PDF: the picture page,
// routes paired on landscape pages (1 and 2 with the divider, 3 alone without it), each with its
// title, its profile and its table, whose rows follow the objectives that are set.
#include "calculation/luminarias_prueba.h"
#include "informe_prueba.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/objetivo_iluminacion.h"
#include "core/proyecto.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/trabajo_impresion.h"
#include "report/informe.h"
#include "comun/rejilla_prueba.h"

#include <QWidget>

#include <cmath>
#include <memory>
#include <string>

namespace {

class RecorridosInforme : public LuminariasPrueba, protected AreaTrabajoInforme {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
    Referencia("ISO", "ISOTROPA.NRL", 500.0);
    plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 12, 6);
    for (double y : {1.0, 3.0, 5.0}) {
      Recinto *r = plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{1, y}, {11, y}});
      r->cerrado = 0;
    }
    Coloca("ISO", 3, 3, 2.8);
    Coloca("ISO", 9, 3, 2.8);
    Plan()->nombre = "Planta baja";
    ObtenProyecto()->nombre = "Hospital comarcal";
    Plan()->vistaIzquierda = -0.6, Plan()->vistaArriba = 6.3, Plan()->vistaDerecha = 12.6,
    Plan()->vistaAbajo = -0.3;
    ASSERT_NO_FATAL_FAILURE(AbreAreaTrabajoCalculada(0.25));
    pdf_ = CarpetaPrueba() / "recorridos.pdf";
  }
  void TearDown() override {
    CierraAreaTrabajo();
    LuminariasPrueba::TearDown();
  }
  std::vector<PalabraPdf> Imprime(int *paginas) {
    return ImprimePdf(
        pdf_, "Recorridos", [](Informe &i) { i.ImprimeRecorridos(1); }, paginas);
  }

  std::filesystem::path pdf_;
};

// Three routes: the picture page, routes 1 and 2 on one page with the divider between the halves,
// route 3 alone on the next without it.
TEST_F(RecorridosInforme, TresRecorridosEnDosPaginas) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  int paginas = -1;
  const std::vector<PalabraPdf> w = Imprime(&paginas);
  EXPECT_EQ(paginas, 3);
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 3);
  const auto titulo = [&](const char *n, int pagina) -> const PalabraPdf * {
    for (size_t i = 0; i + 1 < w.size(); ++i)
      if (w[i].pagina == pagina && w[i].texto == "Recorrido" && w[i + 1].texto == n) return &w[i];
    return nullptr;
  };
  const PalabraPdf *r1 = titulo("1", 2), *r2 = titulo("2", 2), *r3 = titulo("3", 3);
  ASSERT_TRUE(r1 && r2 && r3);
  EXPECT_NEAR(r1->xMin, 20.0, 1.0);
  EXPECT_NEAR(r2->xMin, 156.0, 1.0);
  EXPECT_NEAR(r3->xMin, 20.0, 1.0);
  EXPECT_FALSE(titulo("3", 2));
  const auto divisoria = [&](int pagina) {
    const PaginaGris g = LeePaginaPdf(pdf_, pagina);
    int oscuros = 0;
    for (int y = 600; y < 1700; y += 10)
      oscuros += g.Oscuro(1509, y) || g.Oscuro(1510, y) || g.Oscuro(1511, y);
    return oscuros;
  };
  EXPECT_GT(divisoria(2), 90);
  EXPECT_EQ(divisoria(3), 0);
  // Each route's table and its measuring height.
  const std::string t = TextoSeguidoPdf(pdf_);
  size_t alturas = 0;
  for (size_t i = t.find("Altura del plano de medida: 0.00 m."); i != std::string::npos;
       i = t.find("Altura del plano de medida: 0.00 m.", i + 1))
    ++alturas;
  EXPECT_EQ(alturas, 3u);
}

// Only the minimum route objective set: the rows minimum, maximum and covered length, in order.
TEST_F(RecorridosInforme, FilasSegunLosObjetivos) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  Objetivo()->uniformidadRecorridos = -1.0;
  Objetivo()->mediaRecorridos = -1.0;
  Objetivo()->minimoRecorridos = 1.0;
  int paginas = -1;
  (void)Imprime(&paginas);
  const std::string t = TextoSeguidoPdf(pdf_);
  const size_t a = t.find("lx. mínimos: 1.00 lx."), b = t.find("lx. máximos: ----"),
               c = t.find("Longitud cubierta: con 1.00 lx. o más");
  ASSERT_NE(a, std::string::npos) << t;
  ASSERT_NE(b, std::string::npos) << t;
  ASSERT_NE(c, std::string::npos) << t;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_EQ(t.find("Uniform. en recorrido"), std::string::npos);
}

// The route table's verdicts on the rounding cases, from a grid whose values are set: route 1
// (y = 1, x from 1 to 11) meets `bajo` lux left of x = 6 and `alto` lux right of it, so its minimum
// is `bajo` and its uniformity alto / bajo. Results compare with the objectives rounded to 0.01.
TEST_F(RecorridosInforme, TablaRojoONegroAlRedondear) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  Objetivo()->uniformidadRecorridos = 3.0;
  Objetivo()->mediaRecorridos = -1.0;
  Objetivo()->minimoRecorridos = 1.0;
  struct Caso {
    const char *nombre;
    double bajo, alto;
    const char *uniformidad, *minimo;
    char colorUniformidad, colorMinimo;
  };
  RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  for (const Caso &c : {Caso{"3.004 is 3.00 once rounded", 2.50, 7.51, "3.00", "2.50", 'k', 'k'},
                        Caso{"3.008 is 3.01 once rounded", 2.50, 7.52, "3.01", "2.50", 'r', 'k'},
                        Caso{"a minimum of 0.99 against 1.00", 0.99, 2.97, "3.00", "0.99", 'k', 'r'},
                        Caso{"a minimum equal to the objective", 1.00, 2.00, "2.00", "1.00", 'k', 'k'}}) {
    SCOPED_TRACE(c.nombre);
    // Stored in truncated hundredths: half a hundredth more keeps the value meant.
    LlenaNodosRejilla(rejilla, [&](double x, double) { return (x < 6.0 ? c.bajo : c.alto) + 0.005; });
    TrabajoImpresion t;
    t.PonFicheroSalida(pdf_);
    ASSERT_TRUE(t.IniciaDocumento("Tabla"));
    {
      Informe informe(t);
      informe.EmpiezaPagina();
      informe.ImprimeTablaRecorrido(200, -400, 1100, -900, 1, rejilla);
      informe.AcabaPagina();
    }
    ASSERT_TRUE(t.TerminaDocumento());
    const std::vector<PalabraPdf> w = LeePalabrasPdf(pdf_);
    // The rightmost word with the text on the row that starts with `etiqueta`.
    const auto Resultado = [&](const char *etiqueta, const char *texto) -> const PalabraPdf * {
      const PalabraPdf *e = BuscaPalabra(w, etiqueta);
      if (!e) return nullptr;
      const PalabraPdf *r = nullptr;
      for (const PalabraPdf &p : w)
        if (std::abs(p.yMax - e->yMax) < 0.3 && p.texto == texto && (!r || p.xMin > r->xMin)) r = &p;
      return r;
    };
    const PalabraPdf *u = Resultado("Uniform.", c.uniformidad);
    const PalabraPdf *m = Resultado("mínimos:", c.minimo);
    ASSERT_TRUE(u && m) << TextoSeguidoPdf(pdf_);
    EXPECT_GT(u->xMin, 85.0) << "the result column";
    EXPECT_GT(m->xMin, 85.0) << "the result column";
    EXPECT_EQ(ColorPalabra(pdf_, *u), c.colorUniformidad);
    EXPECT_EQ(ColorPalabra(pdf_, *m), c.colorMinimo);
  }
}

} // namespace
