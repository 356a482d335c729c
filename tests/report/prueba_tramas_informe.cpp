// The anti-panic lighting page of a calculated plan, read back from the PDF (subtitle by the flags,
// the picture inside its frame, the legends the flags ask for, the results table), and the results
// table's verdicts on the rounding cases.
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
#include "report/informe_kemro.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace {

class TramasInforme : public LuminariasPrueba, protected AreaTrabajoInforme {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
    Referencia("ISO", "ISOTROPA.NRL", 500.0);
    Plan()->nombre = "Planta baja";
    ObtenProyecto()->nombre = "Hospital comarcal";
    Objetivo()->iluminanciaPlano = 0.5;
    if (Vertical()) {
      // The same plan standing: 6 m wide, 12 m tall.
      plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 6, 12);
      Coloca("ISO", 3, 3, 2.8);
      Coloca("ISO", 3, 9, 2.8);
      Plan()->vistaIzquierda = -0.3, Plan()->vistaArriba = 12.6, Plan()->vistaDerecha = 6.3,
      Plan()->vistaAbajo = -0.6;
    } else {
      plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 12, 6);
      Coloca("ISO", 3, 3, 2.8);
      Coloca("ISO", 9, 3, 2.8);
      Plan()->vistaIzquierda = -0.6, Plan()->vistaArriba = 6.3, Plan()->vistaDerecha = 12.6,
      Plan()->vistaAbajo = -0.3;
    }
    ASSERT_NO_FATAL_FAILURE(AbreAreaTrabajoCalculada(0.25));
    pdf_ = CarpetaPrueba() / "tramas.pdf";
  }
  // A plan taller than wide, whose picture the landscape page turns.
  virtual bool Vertical() const { return false; }
  void TearDown() override {
    CierraAreaTrabajo();
    LuminariasPrueba::TearDown();
  }
  std::vector<PalabraPdf> Imprime(const std::function<void(Informe &)> &f) {
    return ImprimePdf(pdf_, "Tramas", f);
  }

  std::filesystem::path pdf_;
};

// One page per call whatever the flags, none with both off; the subtitle names what is drawn;
// the illuminance legend with the shading, the isolux legend with the curves.
TEST_F(TramasInforme, PaginaSegunLosIndicadores) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  struct Caso {
    bool sombreado, isolux;
    const char *subtitulo;
    bool escala, curvas;
  };
  for (const Caso &c : {Caso{true, false, "Tramas a 0.00 m.", true, false},
                        Caso{false, true, "Isolux a 0.00 m.", false, true},
                        Caso{true, true, "Tramas e isolux a 0.00 m.", true, true}}) {
    SCOPED_TRACE(c.subtitulo);
    int paginas = -1;
    (void)Imprime([&](Informe &i) {
      i.ImprimeTramasIsolux(1, c.sombreado, c.isolux);
      paginas = i.ObtenNumPagina() - 1;
    });
    EXPECT_EQ(paginas, 1);
    const std::string t = TextoSeguidoPdf(pdf_);
    EXPECT_NE(t.find(c.subtitulo), std::string::npos) << t;
    EXPECT_NE(t.find("Iluminación antipánico"), std::string::npos);
    EXPECT_NE(t.find("Leyenda:"), std::string::npos);
    EXPECT_EQ(t.find("0.50 1.0 3.0") != std::string::npos, c.escala) << "the illuminance scale's ticks";
    EXPECT_EQ(t.find("0.5 1.0 2.0 5.0 10.0 20.0 lx.") != std::string::npos, c.curvas) << "the isolux legend";
    EXPECT_NE(t.find("Iluminación media:"), std::string::npos) << "the results table";
    // The picture fills the frame {L + 3 mm, T - 15 mm, R - 3 mm, B + 45 mm} from its top-left
    // corner and stays inside it.
    const PaginaGris g = LeePaginaPdf(pdf_, 1);
    int dentro = 0, fuera = 0;
    for (int y = 420; y < 1450; y += 4)
      for (int x = 180; x < 2740; x += 4) dentro += g.pixeles[y * g.ancho + x] < 230;
    for (int y = 1455; y < 1490; y += 2)
      for (int x = 1100; x < 1600; x += 2) fuera += g.Oscuro(x, y);
    EXPECT_GT(dentro, 100);
    EXPECT_EQ(fuera, 0) << "nothing between the picture's frame and the legends";
  }
  int paginas = -1;
  (void)Imprime([&](Informe &i) {
    i.ImprimeTramasIsolux(1, false, false);
    paginas = i.ObtenNumPagina() - 1;
  });
  EXPECT_EQ(paginas, 0);
}

// Verdicts compare the values rounded to 0.01: equal after rounding passes (black), a worse
// rounded result is red; an objective below 0 that is set shows "----".
TEST_F(TramasInforme, ResultadosRojoONegroAlRedondear) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  struct Caso {
    const char *nombre;
    double uniObjetivo, uniResultado, lumObjetivo, lumResultado;
    const char *uniTexto, *lumTexto;
    char uniColor, lumColor;
  };
  RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  for (const Caso &c : {Caso{"equal once rounded", 40.0, 40.004, 1.2, 1.196, "40.00", "1.20", 'k', 'k'},
                        Caso{"worse once rounded", 40.0, 40.006, 1.2, 1.194, "40.01", "1.19", 'r', 'r'},
                        Caso{"better", 40.0, 12.0, 1.2, 3.5, "12.00", "3.50", 'k', 'k'}}) {
    SCOPED_TRACE(c.nombre);
    Objetivo()->uniformidadPlano = c.uniObjetivo;
    Objetivo()->lumenesM2 = c.lumObjetivo;
    rejilla->resultados.uniformidad = c.uniResultado;
    rejilla->resultados.lumenesPorMetroCuadrado = c.lumResultado;
    const std::vector<PalabraPdf> w = Imprime([&](Informe &i) {
      i.EmpiezaPagina();
      i.ImprimeResultados(rejilla, RECT{200, -300, 1250, -700});
      i.AcabaPagina();
    });
    const PalabraPdf *uni = BuscaPalabra(w, c.uniTexto);
    const PalabraPdf *lum = BuscaPalabra(w, c.lumTexto);
    ASSERT_TRUE(uni && lum);
    EXPECT_EQ(ColorPalabra(pdf_, *uni), c.uniColor);
    EXPECT_EQ(ColorPalabra(pdf_, *lum), c.lumColor);
    EXPECT_EQ(ColorPalabra(pdf_, *BuscaPalabra(w, "mx/mn")), 'k') << "the unit keeps the colour before";
    const std::string t = TextoSeguidoPdf(pdf_);
    EXPECT_NE(t.find("Objetivos Resultados"), std::string::npos) << t;
    EXPECT_NE(t.find("Superficie cubierta: con 0.50 lx. o más"), std::string::npos) << t;
  }
  // A set negative objective prints "----"; an unset one (-1) leaves its row out.
  Objetivo()->uniformidadPlano = -2.0;
  Objetivo()->lumenesM2 = -1.0;
  (void)Imprime([&](Informe &i) {
    i.EmpiezaPagina();
    i.ImprimeResultados(rejilla, RECT{200, -300, 1250, -700});
    i.AcabaPagina();
  });
  const std::string t = TextoSeguidoPdf(pdf_);
  EXPECT_NE(t.find("Uniformidad: ----"), std::string::npos) << t;
  EXPECT_EQ(t.find("Lúmenes"), std::string::npos) << t;
}

// The second brand's table: one decimal for the uniformity and the lumens objective, verdicts on
// the values as they are (equal once rounded is no longer enough), and the lumens row only for a
// grid on the floor; the first brand's table on the same values for comparison.
TEST_F(TramasInforme, ResultadosDeLaSegundaMarca) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  struct Caso {
    const char *nombre;
    bool segunda;
    double altura;
    const char *uniObjetivo, *uniTexto, *lumObjetivo, *lumTexto;
    char uniColor, lumColor;
  };
  RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  const double alturaOriginal = rejilla->alturaPlano;
  Objetivo()->uniformidadPlano = 40.0;
  Objetivo()->lumenesM2 = 1.2;
  rejilla->resultados.uniformidad = 40.004;
  rejilla->resultados.lumenesPorMetroCuadrado = 1.196;
  for (const Caso &c : {Caso{"first brand", false, 0.0, "40.00", "40.00", "1.20", "1.20", 'k', 'k'},
                        Caso{"second brand on the floor", true, 0.0, "40.0", "40.0", "1.2", "1.20", 'r', 'r'},
                        Caso{"second brand at 1 m", true, 1.0, "40.0", "40.0", nullptr, nullptr, 'r', '?'},
                        Caso{"first brand at 1 m", false, 1.0, "40.00", "40.00", "1.20", "1.20", 'k', 'k'}}) {
    SCOPED_TRACE(c.nombre);
    rejilla->alturaPlano = c.altura;
    TrabajoImpresion t;
    t.PonFicheroSalida(pdf_);
    ASSERT_TRUE(t.IniciaDocumento("Resultados"));
    {
      std::unique_ptr<Informe> i =
          c.segunda ? std::make_unique<InformeKEMRO>(t) : std::make_unique<Informe>(t);
      i->EmpiezaPagina();
      i->ImprimeResultados(rejilla, RECT{200, -300, 1250, -700});
      i->AcabaPagina();
    }
    ASSERT_TRUE(t.TerminaDocumento());
    const std::vector<PalabraPdf> w = LeePalabrasPdf(pdf_);
    const std::string texto = TextoSeguidoPdf(pdf_);
    EXPECT_NE(texto.find(std::string("Uniformidad: ") + c.uniObjetivo + " mx/mn. " + c.uniTexto + " mx/mn"),
              std::string::npos)
        << texto;
    // The result is the second word with the text (the objective comes first).
    const auto Resultado = [&](const char *numero) -> const PalabraPdf * {
      const PalabraPdf *hallada = nullptr;
      for (const PalabraPdf &p : w)
        if (p.texto == numero && (!hallada || p.xMin > hallada->xMin)) hallada = &p;
      return hallada;
    };
    ASSERT_TRUE(Resultado(c.uniTexto));
    EXPECT_EQ(ColorPalabra(pdf_, *Resultado(c.uniTexto)), c.uniColor);
    if (!c.lumObjetivo) {
      EXPECT_EQ(texto.find("Lúmenes"), std::string::npos) << texto;
      continue;
    }
    EXPECT_NE(texto.find(std::string("Lúmenes / m²: ") + c.lumObjetivo + " lm/m² " + c.lumTexto + " lm/m²"),
              std::string::npos)
        << texto;
    const PalabraPdf *lum = Resultado(c.lumTexto);
    ASSERT_TRUE(lum);
    EXPECT_EQ(ColorPalabra(pdf_, *lum), c.lumColor);
  }
  rejilla->alturaPlano = alturaOriginal;
}

class TramasPlanoVertical : public TramasInforme {
protected:
  bool Vertical() const override { return true; }
};

// The shaded area's box inside the picture frame {L + 3 mm, T - 15 mm, R - 3 mm, B + 45 mm}:
// {x min, y min, x max, y max} of the pixels darker than white paper, in page pixels (0.1 mm).
std::array<int, 4> CajaSombreada(const PaginaGris &g) {
  std::array<int, 4> caja{g.ancho, g.alto, -1, -1};
  for (int y = 420; y < 1450; y += 2)
    for (int x = 180; x < 2740; x += 2)
      if (g.pixeles[y * g.ancho + x] < 230) {
        caja[0] = std::min(caja[0], x), caja[1] = std::min(caja[1], y);
        caja[2] = std::max(caja[2], x), caja[3] = std::max(caja[3], y);
      }
  return caja;
}

// A plan taller than wide is turned a quarter turn on the landscape page: its 12 m side lies
// along the page, so its shaded area is twice as wide as tall and spreads over most of the frame's
// width, as the lying plan's does; unturned it would take a narrow strip at the frame's left.
TEST_F(TramasPlanoVertical, PlanoVerticalGiradoEnLaPagina) {
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  (void)Imprime([](Informe &i) { i.ImprimeTramasIsolux(1, true, false); });
  const std::array<int, 4> c = CajaSombreada(LeePaginaPdf(pdf_, 1));
  ASSERT_GE(c[2], 0) << "no shading in the frame";
  const int ancho = c[2] - c[0], alto = c[3] - c[1];
  EXPECT_GT(ancho, 1500) << "the long side along the page";
  EXPECT_NEAR(static_cast<double>(ancho) / alto, 2.0, 0.25);
}

} // namespace
