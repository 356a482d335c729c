// The drivers on a plan that calculates: a 10 × 8 m room with one luminaire, saved in the working
// folder as the project's only plan and current. The plan's sections follow the option words; the
// index page shows which sections a set of words gave and on which page each starts (the plan
// information page opens a chapter that has sections, the anti-panic lighting page takes one page,
// the route chapter its picture page and one page for the fixture's route; the sections whose
// pages are not printed yet take none).
#include "calculation/luminarias_prueba.h"
#include "informe_prueba.h"
#include "comun/proyecto_prueba.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/iluminancia_puntos.h"
#include "core/carpetas_configuracion.h"
#include "core/ini_programa.h"
#include "core/opciones_informe.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogo_impresion.h"
#include "report/imprime_informe.h"
#include "calculation/enlace_paleta_resultados.h"
#include "calculation/rejilla_calculo.h"
#include "objectives_ui/estado_vista_resultados.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/servicios_editor_plano.h"
#include "report/form_config_informe_2.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace fs = std::filesystem;
using plano_prueba::AnnadeRecinto;
using plano_prueba::AnnadeRectangulo;

namespace {

class InformeCalculado : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    pdf_ = CarpetaPrueba() / "informe.pdf";
    PreparaProyectoSinBaseIntercambio();
    ObtenProyecto()->nombre = "Hospital comarcal";

    Referencia("ISO", "ISOTROPA.NRL", 100.0);
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
    AnnadeRecinto(RECINTO_RECORRIDO, {{1, 1}, {9, 1}, {9, 7}});
    Coloca("ISO", 2.5, 4, 2.8);
    Plan()->nombre = "Planta baja";
    ASSERT_EQ(GuardaPlanoEnDirTrabajo(Plan()), 0);
    ReconstruyeListaPlanosProyecto();
    (void)PreparaCalculoPlano(); // as loading a plan does; the calculation checks its grids
    PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.5);
    PonTamCeldaCercano(ObtenRejillaCalculo(2), 0.5);

    AceptaDialogosInforme(opciones_, pdf_);
    LimpiaCajasMostradas();
  }

  void Palabras(const std::vector<int> &palabras) {
    opciones_ = OpcionesInforme{};
    for (int p : palabras) opciones_.opcion[p] = 1;
  }

  fs::path pdf_;
  OpcionesInforme opciones_{};
};

TEST_F(InformeCalculado, ApartadosDelPlanoSegunLasPalabras) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  const std::string antipanico = TextoCadena(1503), recorridos = TextoCadena(1782), lista = TextoCadena(130);
  const struct {
    std::vector<int> palabras;
    std::vector<std::pair<std::string, int>> entradas; // the plan's index entries and pages, in order
    int avisos;
  } casos[] = {
      {{2, 37}, {}, 0},
      {{2, 17, 7, 37}, {{lista, 2}}, 0},
      {{17, 7, 37}, {{lista, 2}}, 0}, // the plan report's sections whatever the stored word 2
      {{2, 24, 18, 3, 37}, {{antipanico, 2}}, 0},
      {{2, 24, 18, 4, 37, 17, 7}, {{antipanico, 2}, {lista, 3}}, 0},
      {{2, 18, 3, 37, 17, 7}, {{lista, 2}}, 0}, // without RESULTADOS no results section
      {{2, 24, 19, 5, 37}, {{recorridos, 2}}, 0},
      {{2, 24, 19, 37}, {}, 0},
      {{2, 24, 18, 3, 19, 5, 17, 7, 37}, {{antipanico, 2}, {recorridos, 3}, {lista, 5}}, 0},
      {{2, 24, 18, 6, 9, 37}, {}, 2}, // the two sections without pages: one beep each
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.palabras));
    Palabras(c.palabras);
    fs::remove(pdf_);
    const int avisos = ObtenNumAvisosEmitidos();
    ASSERT_EQ(ImprimeInformePlano(nullptr, Plan()), INFORME_HECHO);
    EXPECT_EQ(ObtenNumAvisosEmitidos() - avisos, c.avisos);
    OpcionesInforme guardadas;
    ObtenOpcionesInforme(&guardadas);
    EXPECT_EQ(guardadas.opcion[2], opciones_.opcion[2]); // as the dialog stored it
    ASSERT_TRUE(fs::exists(pdf_));
    std::string esperado = "Índice página nº";
    if (!c.entradas.empty()) esperado += " Plano Planta baja";
    for (const auto &[e, pagina] : c.entradas) esperado += " " + e + " " + std::to_string(pagina);
    std::string texto = TextoSeguidoPdf(pdf_);
    const size_t indice = texto.find("Índice");
    ASSERT_NE(indice, std::string::npos) << texto;
    texto = texto.substr(indice);
    while (!texto.empty() && texto.back() == ' ') texto.pop_back();
    EXPECT_EQ(texto, esperado);
  }
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// The user stops the plan's calculation: no document, in the plan report and in the project
// report.
TEST_F(InformeCalculado, CalculoInterrumpidoNoDaDocumento) {
  Palabras({0, 2, 17, 7, 37});
  // The project report asks first whether to update references of other catalogues: No.
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) {
    return c.texto == TextoCadena(447) ? IDNO : BotonPorDefectoCaja(c.tipo);
  });
  QWidget ventana;
  for (int informe = 0; informe < 2; ++informe) {
    SCOPED_TRACE(informe);
    LimpiaCajasMostradas();
    QCoreApplication::postEvent(&ventana, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // The question's default button is Yes: the calculation stops.
    const int r = informe == 0 ? ImprimeInformePlano(nullptr, Plan()) : ImprimeInformeProyecto(nullptr);
    EXPECT_EQ(r, INFORME_ERROR);
    EXPECT_FALSE(fs::exists(pdf_));
    const auto &cajas = ObtenCajasMostradas();
    EXPECT_TRUE(std::any_of(cajas.begin(), cajas.end(),
                            [](const CajaMensajeMostrada &c) { return c.texto == TextoCadena(30); }));
  }
}

// The project report gives the work area back as it found it in results mode: the display mode
// (the anti-panic page switches to shading), the measuring plane and the first block's cell size,
// written into both blocks.
TEST_F(InformeCalculado, InformeProyectoDevuelveModoPlanoYCelda) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) {
    return c.texto == TextoCadena(447) ? IDNO : BotonPorDefectoCaja(c.tipo);
  });
  QWidget panel;
  panel.resize(800, 600);
  auto *trabajo = new TFormTrabajo(&panel);
  ConectaAreaTrabajo();
  trabajo->ActivaModoResultados();
  FuncionesPaletaResultados paleta;
  paleta.calcula = [] { (void)CalculaPlanoActual(); }; // read back through the grids
  paleta.ponModo = [](int32_t modo) { PonModoResultados(static_cast<int8_t>(modo)); };
  PonFuncionesPaletaResultados(paleta);
  PonModoResultados(1); // isolux
  PonAlturaResultados(1);
  PonTamCeldaCercano(ObtenRejillaCalculo(1), 1.0);
  PonTamCeldaCercano(ObtenRejillaCalculo(2), 0.25);
  const int32_t indice = ObtenRejillaCalculo(1)->indiceActual;
  const double tam = ObtenRejillaCalculo(1)->tamCelda;
  ASSERT_NE(ObtenRejillaCalculo(2)->tamCelda, tam);
  Palabras({2, 24, 18, 3, 37});
  EXPECT_EQ(ImprimeInformeProyecto(trabajo), INFORME_HECHO);
  EXPECT_EQ(trabajo->ObtenModo(), 3);
  EXPECT_EQ(ObtenModoResultados(), 1) << "isolux again after the shading page";
  EXPECT_EQ(ObtenAlturaResultados(), 1u);
  for (int32_t bloque : {1, 2}) {
    EXPECT_EQ(ObtenRejillaCalculo(bloque)->indiceActual, indice) << bloque;
    EXPECT_EQ(ObtenRejillaCalculo(bloque)->tamCelda, tam) << bloque;
  }
  PonFuncionesPaletaResultados({});
  PonServiciosEditorPlano({});
}

// A plan calculated on two planes with the volume page asked for (RESULTADOS, its plane pages and
// the volume word, no shading pages): the first brand prints the volume page under its own index
// entry; the second brand's report has no volume page and no entry for it.
TEST_F(InformeCalculado, VolumenAntipanicoSoloEnLaPrimeraMarca) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  Objetivo()->alturaSegundoPlano = 2.0;
  Objetivo()->iluminanciaPlano = 0.5;
  ASSERT_EQ(GuardaPlanoEnDirTrabajo(Plan()), 0);
  (void)PreparaCalculoPlano(); // the calculation checks its grids
  PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.5);
  PonTamCeldaCercano(ObtenRejillaCalculo(2), 0.5);
  const std::string antipanico = TextoCadena(1503);
  struct Restaura {
    ~Restaura() { PonNombreFicheroPrograma(nullptr); } // the first brand again, whatever happens
  } restaura;
  const struct {
    const char *programa;
    bool volumen;
  } casos[] = {{nullptr, true}, {"kemro", false}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.programa ? c.programa : "first brand");
    PonNombreFicheroPrograma(c.programa);
    Palabras({2, 24, 18, 15, 37});
    fs::remove(pdf_);
    ASSERT_EQ(ImprimeInformePlano(nullptr, Plan()), INFORME_HECHO);
    const std::string texto = TextoSeguidoPdf(pdf_);
    EXPECT_EQ(texto.find("en el volumen de") != std::string::npos, c.volumen) << texto;
    EXPECT_EQ(texto.find("Plano Planta baja " + antipanico + " 2") != std::string::npos, c.volumen) << texto;
  }
}

} // namespace
