// The point objects' chapter read back from the PDF: the picture page and its legend, the table's
// halves (18 rows to a half of 133 mm, the right half under its own header, then a new page), and
// one rule for the objective shown and the verdict (the point's own minimum when it has one, else
// the plan's, else none), with the rounding cases.
#include "informe_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/recinto_formas.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/trabajo_impresion.h"
#include "report/informe.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kVertical[3] = {1.0, 0.0, 0.0};
constexpr double kHorizontal[3] = {0.0, 0.0, 1.0};

class PuntosInforme : public ProyectoPrueba, protected AreaTrabajoInforme {
protected:
  void SetUp() override {
    ProyectoPrueba::SetUp();
    Plano *p = ObtenPlanoActual();
    std::strcpy(p->identificador, "P1");
    p->nombre = "Planta baja";
    ObtenProyecto()->nombre = "Hospital comarcal";
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
    ListaAnnade(p->recintos, CreaRecintoPorPuntos(RECINTO_AREA, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, true));
    p->vistaIzquierda = -1, p->vistaArriba = 11, p->vistaDerecha = 21, p->vistaAbajo = -1;
    if (!p->puntosSeguridad) p->puntosSeguridad = CreaListaPuntosSeguridad();
    AbreAreaTrabajo();
    trabajo->ActivaModoResultados();
    pdf_ = CarpetaPrueba() / "puntos.pdf";
  }
  void TearDown() override {
    CierraAreaTrabajo();
    LiberaRejillasCalculo();
    ProyectoPrueba::TearDown();
  }
  PuntoSeguridad *Punto(int16_t tipo, double x, double y, double requerida, double calculada,
                        const double *normal = kHorizontal, double gamma = 0.0) {
    PuntoSeguridad *p = CreaPuntoSeguridad(tipo, x, y, 1.2, normal);
    p->iluminanciaRequerida = requerida;
    p->iluminanciaCalculada = calculada;
    p->orientacion = gamma;
    ListaAnnade(ObtenPlanoActual()->puntosSeguridad, p);
    return p;
  }
  std::vector<PalabraPdf> Imprime(int *paginas) {
    return ImprimePdf(
        pdf_, "Puntos", [](Informe &i) { i.ImprimePuntosSeguridad(); }, paginas);
  }

  std::filesystem::path pdf_;
};

// Only test points: the picture page and one table page with its header and no row; no point at
// all: nothing.
TEST_F(PuntosInforme, SoloPuntosDePrueba) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  int paginas = -1;
  {
    TrabajoImpresion t;
    t.PonFicheroSalida(pdf_);
    ASSERT_TRUE(t.IniciaDocumento("Nada"));
    Informe informe(t);
    informe.ImprimePuntosSeguridad();
    EXPECT_EQ(informe.ObtenNumPagina(), 1);
    t.AbortaDocumento();
  }
  Punto(PUNTO_PRUEBA, 2, 2, 1.0, 3.0);
  const std::vector<PalabraPdf> w = Imprime(&paginas);
  EXPECT_EQ(paginas, 2);
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 2);
  EXPECT_TRUE(BuscaPalabra(w, "Coordenadas", 2));
  EXPECT_FALSE(BuscaPalabra(w, "1.20", 2)) << "no row for a test point";
}

// 37 points: rows 1 to 18 in the left half, 19 to 36 in the right half under its own header, 37 on
// a new page; row numbers skip the test points.
TEST_F(PuntosInforme, MitadesYPaginas) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  for (int i = 0; i < 38; ++i) Punto(i == 5 ? PUNTO_PRUEBA : PUNTO_SEGURIDAD, 1 + i * 0.5, 5, 1.0, 3.0);
  int paginas = -1;
  const std::vector<PalabraPdf> w = Imprime(&paginas);
  EXPECT_EQ(paginas, 3);
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 3);
  const PalabraPdf *dieciocho = BuscaPalabra(w, "18", 2);
  const PalabraPdf *diecinueve = BuscaPalabra(w, "19", 2);
  const PalabraPdf *treintaysiete = BuscaPalabra(w, "37", 3);
  ASSERT_TRUE(dieciocho && diecinueve && treintaysiete);
  EXPECT_NEAR(dieciocho->xMin, 20.0, 1.0);
  EXPECT_NEAR(diecinueve->xMin, 156.0, 1.0) << "the right half";
  EXPECT_NEAR(treintaysiete->xMin, 20.0, 1.0);
  EXPECT_FALSE(BuscaPalabra(w, "38")) << "the test point takes no number";
  int cabeceras = 0;
  for (const PalabraPdf &p : w) cabeceras += p.pagina == 2 && p.texto == "Coordenadas";
  EXPECT_EQ(cabeceras, 2);
}

// The objective shown and the verdict follow one rule; results compare rounded to 0.01.
TEST_F(PuntosInforme, ObjetivoYVeredictoConUnaRegla) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  ObtenObjetivoPlanoActual()->iluminanciaPuntosSeguridad = 1.0;
  struct Caso {
    const char *nombre;
    double requerida, calculada;
    const char *objetivo, *resultado;
    char color;
  };
  const std::vector<Caso> casos = {
      {"own 5.00 against 4.996: equal once rounded", 5.0, 4.996, "5.00", "5.00", 'k'},
      {"no own objective, the plan's 1.00 against 0.99", -1.0, 0.99, "1.00", "0.99", 'r'},
      {"a negative own objective shows and judges by the plan's", -2.0, 0.5, "1.00", "0.50", 'r'},
      {"own 0.20 passes against 0.30", 0.2, 0.3, "0.20", "0.30", 'k'},
      {"not calculated", 1.5, -1.0, "1.50", "----", 'r'},
  };
  for (size_t i = 0; i < casos.size(); ++i)
    Punto(PUNTO_SEGURIDAD, 1 + i, 2, casos[i].requerida, casos[i].calculada);
  int paginas = -1;
  const std::vector<PalabraPdf> w = Imprime(&paginas);
  // The rows of the table page: each row's words share a baseline.
  for (size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(casos[i].nombre);
    const PalabraPdf *numero = BuscaPalabra(w, std::to_string(i + 1), 2);
    ASSERT_TRUE(numero);
    const PalabraPdf *objetivo = nullptr, *resultado = nullptr;
    for (const PalabraPdf &p : w) {
      if (p.pagina != 2 || std::abs(p.yMax - numero->yMax) > 0.3) continue;
      if (p.texto == casos[i].objetivo && p.xMin < 120 && p.xMin > 90) objetivo = &p;
      if (p.texto == casos[i].resultado && p.xMin > 120) resultado = &p;
    }
    ASSERT_TRUE(objetivo) << casos[i].objetivo;
    ASSERT_TRUE(resultado) << casos[i].resultado;
    EXPECT_EQ(ColorPalabra(pdf_, *resultado), casos[i].color);
  }
}

// Neither the point nor the plan has an objective: "----" and a black result.
TEST_F(PuntosInforme, SinObjetivoGuionesYNegro) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  ObtenObjetivoPlanoActual()->iluminanciaPuntosSeguridad = -1.0;
  Punto(PUNTO_SEGURIDAD, 3, 3, -1.0, 0.4);
  int paginas = -1;
  const std::vector<PalabraPdf> w = Imprime(&paginas);
  const std::string t = TextoSeguidoPdf(pdf_);
  EXPECT_NE(t.find("1 3.00 3.00 1.20 - ---- 0.40 (H)"), std::string::npos) << t;
  const PalabraPdf *r = BuscaPalabra(w, "0.40", 2);
  ASSERT_TRUE(r);
  EXPECT_EQ(ColorPalabra(pdf_, *r), 'k');
}

// The angle of a vertical measuring surface in whole degrees; a horizontal one shows "-".
TEST_F(PuntosInforme, AnguloDeSuperficieVertical) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  Punto(PUNTO_CUADRO_ELECTRICO, 2, 2, 1.0, 2.0, kVertical, 1.5708);
  Punto(PUNTO_SEGURIDAD, 4, 2, 1.0, 2.0, kHorizontal, 1.5708);
  int paginas = -1;
  (void)Imprime(&paginas);
  const std::string t = TextoSeguidoPdf(pdf_);
  EXPECT_NE(t.find("1 2.00 2.00 1.20 90 1.00 2.00 (V)"), std::string::npos) << t;
  EXPECT_NE(t.find("2 4.00 2.00 1.20 - 1.00 2.00 (H)"), std::string::npos) << t;
  EXPECT_NE(t.find("Cuadro Eléctrico"), std::string::npos) << "the legend under the picture";
}

} // namespace
