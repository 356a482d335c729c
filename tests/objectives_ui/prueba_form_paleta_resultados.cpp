// The results palette in a real work area over a small calculated plan: the Calcular button with
// its Esc notice, green frame and hints, the grid-size failure, the resolution list, the
// calculate-now questions of the results frame, the results table and the signage summary opened
// from it, Esc during a calculation, and the results window's picture in each display mode.
#include "../calculation/luminarias_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/enlace_paleta_resultados.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/gestor_sennalizacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "dxf/exporta_resultados_dxf.h"
#include "objectives_ui/estado_vista_resultados.h"
#include "objectives_ui/form_paleta_resultados.h"
#include "objectives_ui/form_resul.h"
#include "objectives_ui/frame_todos_resul.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_resultados.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "platform/formato.h"
#include "platform/datos_mapa_bits.h"
#include "platform/mapa_bits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the results palette inside a real work area and checks what a user would see: buttons,
// questions, dialogs and painted pixels. SetUp connects the work area and palette, then wraps two
// of the calculation's interface functions so that progress and drawn rows are counted while the
// original functions still run. Message boxes are answered by a hook from a value each test sets
// beforehand, and modal dialogs are closed by a timer. Tests build a plan, refresh the palette,
// press its controls and compare the grids' validity with what the palette shows.
class PaletaResultados : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    Plan()->cargado = 1;
    Objetivo()->iluminanciaPlano = 0.5;
    // Tests check the exact number and text of the boxes, so the list must start empty.
    LimpiaCajasMostradas();
    // Answers each box with respuesta, or with the default button for its type while respuesta is
    // 0. The capture of this ties the hook to the fixture's lifetime.
    PonGanchoCajaMensaje([this](const CajaMensajeMostrada &c) {
      if (alPreguntar) alPreguntar(c);
      return respuesta ? respuesta : BotonPorDefectoCaja(c.tipo);
    });
    panel = std::make_unique<QWidget>();
    panel->resize(900, 760);
    // Created with panel as its parent, so it is destroyed along with panel and not deleted here.
    trabajo = new TFormTrabajo(panel.get());
    panel->show();
    ConectaAreaTrabajo();
    ConectaPaletaResultados();
    // What the calculation shows on its way, as seen from outside.
    FuncionesInterfazCalculo c = ObtenFuncionesInterfazCalculo();
    // The table is read after the Conecta calls, and each function is copied before it is
    // replaced, so the wrapper can pass the call on to the one installed before it.
    const auto escribe = c.ponTextoBarraEstado;
    c.ponTextoBarraEstado = [this, escribe](const char *texto, int32_t panel) {
      ++progresos;
      // Latches the notice's visibility. The notice is hidden again by the time the click returns,
      // so it can only be observed from inside the calculation.
      avisoVisible = avisoVisible || P().lbCancelar->isVisible();
      if (escribe) escribe(texto, panel);
    };
    const auto dibuja = c.dibujaFilasResultados;
    c.dibujaFilasResultados = [this, dibuja](int32_t desde, int32_t hasta) {
      ++filasDibujadas;
      if (dibuja) dibuja(desde, hasta);
    };
    // The table above is a local copy; the wrappers take effect only once it is installed here.
    PonFuncionesInterfazCalculo(c);
    trabajo->ActivaModoResultados();
  }
  void TearDown() override {
    // The widgets are destroyed while the function tables are still filled; the tables are emptied
    // afterwards.
    panel.reset();
    PonServiciosEditorPlano({});
    // The table holds wrappers that capture this fixture, so they must not stay installed after it
    // is gone.
    PonFuncionesInterfazCalculo({});
    PonFuncionesInterfazDXF({});
    PonFuncionesPaletaResultados({});
    LiberaRejillasCalculo();
    LuminariasPrueba::TearDown();
  }
  // Looks the palette up on each call instead of keeping a pointer, and dereferences the result,
  // so it may be used only while the palette exists.
  TFormPaletaResultados &P() { return *ObtenPaletaResultados(); }
  TFrameTodosResul &F() { return *P().FrameTodosResul1; }
  void Pulsa(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
  // A room with two isotropic luminaires.
  void PlanoConDosLuminarias() {
    // The reference is set up before Coloca uses its name, and the palette is refreshed last, when
    // the plan is complete. The two luminaires stand at x = 3 and x = 7, symmetric about the
    // middle of the 10 m side.
    Referencia("ISO", "ISOTROPA.NRL", 5000.0);
    plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
    Coloca("ISO", 3, 4, 2.8);
    Coloca("ISO", 7, 4, 2.8);
    P().Actualiza();
  }
  std::vector<std::string> Textos() const {
    std::vector<std::string> v;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) v.push_back(c.texto);
    return v;
  }
  // Closes the next modal dialog as soon as it shows, noting its caption.
  void CierraDialogoModal() {
    // Must be called before the click that opens the dialog, because that click does not return
    // until the dialog closes. The timer keeps firing inside the dialog's own event loop, every 10
    // ms, until it finds a modal window. As a child of panel, it goes with it if none ever
    // appears.
    auto *temporizador = new QTimer(panel.get());
    QObject::connect(temporizador, &QTimer::timeout, temporizador, [this, temporizador] {
      if (QWidget *w = QApplication::activeModalWidget()) {
        dialogos.push_back(w->windowTitle().toStdString());
        w->close();
        // Deferred deletion, because the timer is still running its own slot at this point.
        temporizador->deleteLater();
      }
    });
    temporizador->start(10);
  }
  // Builds the expected question from the radio button's current label, so it follows the plane
  // height shown there. The temporary string behind c_str() lives until the whole call has
  // finished.
  std::string Pregunta1185(const QRadioButton *radio) const {
    return FormateaC(TextoCadena(1185), radio->text().toStdString().c_str());
  }

  std::unique_ptr<QWidget> panel;
  TFormTrabajo *trabajo = nullptr;
  // Button to answer with; 0 means the default button of each box.
  int respuesta = 0;
  std::function<void(const CajaMensajeMostrada &)> alPreguntar;
  // Counts of status bar texts and of row drawing calls. A count of zero progress texts is how
  // tests recognise that nothing was calculated.
  int progresos = 0, filasDibujadas = 0;
  bool avisoVisible = false;
  // Captions of the modal dialogs closed by the timer, in the order they appeared.
  std::vector<std::string> dialogos;
};

TEST_F(PaletaResultados, CalcularMuestraElAvisoYLuegoElMarcoVerde) {
  PlanoConDosLuminarias();
  // Grids whose range was never computed: the list starts at the smallest table size of at least
  // 0.33 m (the plan's own stored size would otherwise decide).
  ASSERT_EQ(IniciaRejillasCalculo(), 0);
  P().Actualiza();
  EXPECT_EQ(P().cbResolucion->currentText().toStdString(), "0.33");
  // Entry 0 of the list is the table size at the grid's indiceMinimo, so a position in the list is
  // an offset from that index.
  EXPECT_EQ(P().cbResolucion->itemText(0).toStdString(),
            FormateaC("%3.2lf", ObtenTamCeldaTabla(ObtenRejillaCalculo(1)->indiceMinimo)));
  // Without a valid calculation there is no green frame and the hint is text 716; once the grids
  // are valid, the frame shows and the hint becomes 715.
  EXPECT_FALSE(P().shCalcular->isVisible());
  EXPECT_EQ(P().bitbtCalcular->toolTip().toStdString(), TextoCadena(716));
  EXPECT_FALSE(P().lbCancelar->isVisible());

  Pulsa(P().bitbtCalcular);
  EXPECT_TRUE(avisoVisible) << "the Esc notice while it runs";
  EXPECT_GT(filasDibujadas, 0) << "the rows drawn as they are computed";
  EXPECT_FALSE(P().lbCancelar->isVisible());
  ASSERT_TRUE(SonRejillasValidas());
  EXPECT_TRUE(P().shCalcular->isVisible());
  EXPECT_EQ(P().bitbtCalcular->toolTip().toStdString(), TextoCadena(715));
  // The button does not stay pressed after the run, and the interactive calculation flag is back
  // to 0.
  EXPECT_FALSE(P().HayBotonMarcado());
  EXPECT_EQ(EsCalculoInteractivoPaleta(), 0);
  EXPECT_TRUE(ObtenCajasMostradas().empty()) << (Textos().empty() ? "" : Textos()[0]);

  // A second press finds the grids valid: nothing is calculated again.
  progresos = 0;
  Pulsa(P().bitbtCalcular);
  EXPECT_EQ(progresos, 0);

  // The size already in use changes nothing; another one invalidates the calculation.
  const int actual = P().cbResolucion->currentIndex();
  // The signal is emitted by hand because QComboBox sends activated for a user's choice and not
  // for setCurrentIndex.
  Q_EMIT P().cbResolucion->activated(actual);
  EXPECT_TRUE(P().shCalcular->isVisible());
  P().cbResolucion->setCurrentIndex(actual + 1);
  Q_EMIT P().cbResolucion->activated(actual + 1);
  EXPECT_FALSE(SonRejillasValidas());
  EXPECT_FALSE(P().shCalcular->isVisible());
  EXPECT_EQ(P().bitbtCalcular->toolTip().toStdString(), TextoCadena(716));
  // The list position is added to the minimum index: if the first entry was in use, actual is 0
  // and the grid ends at indiceMinimo + 1.
  EXPECT_EQ(ObtenRejillaCalculo(1)->indiceActual, ObtenRejillaCalculo(1)->indiceMinimo + actual + 1);
}

TEST_F(PaletaResultados, UnAreaDemasiadoGrandeDice500YEscondeElAviso) {
  Referencia("ISO", "ISOTROPA.NRL", 5000.0);
  // A room of 2,000,000 by 1,000,000 m would need 2e12 cells even with cells of one metre.
  plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 2.0e6, 1.0e6);
  Coloca("ISO", 3, 4, 2.8);
  P().Actualiza();
  Pulsa(P().bitbtCalcular);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(500));
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(29));
  // The failure path must hide the Esc notice too, just as a completed calculation does.
  EXPECT_FALSE(P().lbCancelar->isVisible());
  EXPECT_FALSE(SonRejillasValidas());
  EXPECT_FALSE(P().shCalcular->isVisible());
  EXPECT_EQ(progresos, 0) << "nothing calculated";
}

TEST_F(PaletaResultados, EscDuranteElCalculoDejaLasRejillasInvalidas) {
  PlanoConDosLuminarias();
  respuesta = IDYES; // to question 30
  // The key waits in the queue: the calculation's first look at the events finds it.
  QCoreApplication::postEvent(trabajo->ObtenVentanaResultados(),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  Pulsa(P().bitbtCalcular);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(30));
  // Stopping leaves the grid invalid, so the palette looks as it did before the press: no green
  // frame, hint 716 and no notice.
  EXPECT_FALSE(EsRejillaValida(ObtenRejillaCalculo(1)));
  EXPECT_FALSE(P().shCalcular->isVisible());
  EXPECT_EQ(P().bitbtCalcular->toolTip().toStdString(), TextoCadena(716));
  EXPECT_FALSE(P().lbCancelar->isVisible());
}

TEST_F(PaletaResultados, RecorridosFuerzaElPrimerPlanoYCadaPlanoSinCalculoPregunta) {
  // The second height is set before PreparaCalculoPlano and the palette refresh, so that the
  // second plane's button is enabled and labelled with it.
  Objetivo()->alturaSegundoPlano = 1.0;
  PreparaCalculoPlano();
  PlanoConDosLuminarias();
  EXPECT_EQ(F().rbAltura2->text().toStdString(), "h = 1.00 m.");
  ASSERT_TRUE(F().rbAltura2->isEnabled());
  // Answering No keeps the grids uncalculated, so later steps can raise the question again.
  respuesta = IDNO;
  Pulsa(F().rbAltura2);
  // The plane changes even though the calculation was declined.
  EXPECT_EQ(ObtenAlturaResultados(), 2u);
  EXPECT_EQ(Textos(), std::vector<std::string>{Pregunta1185(F().rbAltura2)});
  // Clicking the plane already shown asks nothing.
  LimpiaCajasMostradas();
  Pulsa(F().rbAltura2);
  EXPECT_TRUE(ObtenCajasMostradas().empty());

  Pulsa(F().rbRecorridos);
  EXPECT_EQ(ObtenModoResultados(), 3);
  // The second plane was selected; entering the routes mode moves the selection to the first and
  // disables the second's button until another mode is chosen.
  EXPECT_EQ(ObtenAlturaResultados(), 1u);
  EXPECT_TRUE(F().rbAltura1->isChecked());
  EXPECT_FALSE(F().rbAltura2->isEnabled());
  EXPECT_FALSE(F().chbPSeguridad->isEnabled());
  EXPECT_EQ(Textos(), std::vector<std::string>{Pregunta1185(F().rbAltura1)}) << "the first plane only";
  Pulsa(F().rbTramas);
  EXPECT_TRUE(F().rbAltura2->isEnabled());

  // One plane: "No habilitado", disabled, and the measuring plane back to 1 on each refresh.
  Objetivo()->alturaSegundoPlano = -1.0;
  // Selects the second plane on purpose, so that the refresh has something to correct.
  PonAlturaResultados(2);
  P().Actualiza();
  EXPECT_EQ(F().rbAltura2->text().toStdString(), TextoCadena(359));
  EXPECT_FALSE(F().rbAltura2->isEnabled());
  EXPECT_EQ(ObtenAlturaResultados(), 1u);
}

TEST_F(PaletaResultados, ResumenConDosPlanosSinCalcularPreguntaUnaVezYAbreLaTabla) {
  Objetivo()->alturaSegundoPlano = 1.0;
  PreparaCalculoPlano();
  PlanoConDosLuminarias();
  respuesta = IDYES;
  // Armed before the click, which blocks until the results table is closed.
  CierraDialogoModal();
  Pulsa(F().btResultados);
  // With both planes uncalculated there is one question, text 1186, naming both heights, instead
  // of one question for each plane.
  const std::string pregunta = FormateaC(TextoCadena(1186), F().rbAltura1->text().toStdString().c_str(),
                                         F().rbAltura2->text().toStdString().c_str());
  EXPECT_EQ(Textos(), std::vector<std::string>{pregunta});
  EXPECT_TRUE(SonRejillasValidas()) << "one Yes calculates both planes";
  EXPECT_EQ(dialogos, std::vector<std::string>{TextoCadena(684)});
  // The table refreshed the route and point figures that the reports read.
  EXPECT_EQ(ObtenRejillaCalculo(1)->resultados.reservado, -1.0) << "no point object";

  // No answers Yes: nothing opens.
  LimpiaCajasMostradas();
  dialogos.clear();
  // Only the second grid is invalidated, so the question returns to the single-plane text 1185 and
  // names that plane.
  InvalidaRejilla(ObtenRejillaCalculo(2));
  respuesta = IDNO;
  Pulsa(F().btResultados);
  EXPECT_EQ(Textos(), std::vector<std::string>{Pregunta1185(F().rbAltura2)});
  QTest::qWait(30);
  EXPECT_TRUE(dialogos.empty());
}

TEST_F(PaletaResultados, LaTablaDeResultadosMuestraValoresYMarcasDelCalculo) {
  PlanoConDosLuminarias();
  // The computed uniformity is above this objective, which the table treats as a failure: red
  // figure and red cross.
  Objetivo()->uniformidadPlano = 1.5; // far below what two spots over a room give
  Pulsa(P().bitbtCalcular);
  ASSERT_TRUE(SonRejillasValidas());
  // Built directly and never shown, so no modal loop starts. The grids must already be valid,
  // because the table's figures come from them.
  TFormResul tabla(nullptr);
  EXPECT_EQ(tabla.windowTitle().toStdString(), TextoCadena(684));
  const auto &uniformidad = tabla.ObtenCeldas(FILA_UNIFORMIDAD_PLANO);
  EXPECT_EQ(uniformidad.plano->text().toStdString(),
            FormateaC("%4.2lf", ObtenRejillaCalculo(1)->resultados.uniformidad));
  EXPECT_EQ(uniformidad.plano->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  const QImage cruz = uniformidad.marca->pixmap().toImage();
  EXPECT_EQ(cruz.pixelColor(6, 6).red(), 255) << "the red cross";
  EXPECT_EQ(cruz.pixelColor(6, 6).green(), 0);
  // No route and no point object: "----" in black with the tick; no volume with one height.
  const auto &recorridos = tabla.ObtenCeldas(FILA_MINIMO_RECORRIDOS);
  EXPECT_EQ(recorridos.plano->text().toStdString(), "----");
  EXPECT_EQ(recorridos.plano->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_FALSE(recorridos.marca->pixmap().isNull());
  // The coverage row carries no mark at all, unlike the minimum row above, which shows the tick
  // next to its dashes.
  EXPECT_TRUE(tabla.ObtenCeldas(FILA_COBERTURA_RECORRIDOS).marca->pixmap().isNull());
  EXPECT_EQ(tabla.ObtenCeldas(FILA_LUMENES_M2).volumen->text().toStdString(), "----");
  // isVisibleTo asks whether the label would show if the table did. The table is never shown here,
  // so isVisible would be false for every label and prove nothing.
  EXPECT_FALSE(tabla.lbVolumen->isVisibleTo(&tabla));
  EXPECT_EQ(tabla.lbAlturaPlanoMedida1->text().toStdString(), "h = 0.00 m.");
}

TEST_F(PaletaResultados, PestanaDeSennalizacionYSusAreasDeVision) {
  PlanoConDosLuminarias();
  EXPECT_FALSE(F().HayPestanaSennalizacion()) << "signage off for the project";
  Proyecto *proyecto = ObtenProyecto();
  proyecto->sennalizacion = new IndicadorSennalizacion{4, 1};
  // The old catalogue is released before its pointer is overwritten.
  LiberaInfoCatalogo(proyecto->catalogo);
  proyecto->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
  // Changing the project's data does not add the tab by itself in this test; the palette is
  // refreshed before the tab is looked for.
  P().Actualiza();
  ASSERT_TRUE(F().HayPestanaSennalizacion());
  EXPECT_FALSE(P().MuestraAreaVisionEvac()) << "the illumination tab is the active one";

  // Clicks the centre of the tab itself, so the change follows the same path as a user's.
  QTest::mouseClick(F().pgCtrlResult->tabBar(), Qt::LeftButton, {},
                    F().pgCtrlResult->tabBar()->tabRect(TFrameTodosResul::tbShSenalizacion).center());
  EXPECT_TRUE(P().EsPestanaSennalizacionActiva());
  EXPECT_TRUE(P().MuestraAreaVisionEvac());
  EXPECT_TRUE(F().chbSennalFire->isChecked());
  // Clearing one box switches off that vision area alone; the other two still answer true.
  Pulsa(F().chbSennalEvac);
  EXPECT_FALSE(P().MuestraAreaVisionEvac());
  EXPECT_FALSE(F().chbSennalEvac->isChecked());
  EXPECT_TRUE(P().MuestraAreaVisionFire());
  EXPECT_TRUE(P().MuestraAreaVisionInfor());

  // The signage summary opens without any calculation.
  Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  CierraDialogoModal();
  Pulsa(F().btResultSenal);
  EXPECT_EQ(dialogos, std::vector<std::string>{TextoCadena(1630)});
  EXPECT_FALSE(SonRejillasValidas());
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  ObtenGestorSennalizacion().DestruyeTrazador();

  // Back to the illumination tab of an uncalculated plan: the selected plane is asked about.
  respuesta = IDNO;
  QTest::mouseClick(F().pgCtrlResult->tabBar(), Qt::LeftButton, {},
                    F().pgCtrlResult->tabBar()->tabRect(TFrameTodosResul::tbShIluminacion).center());
  EXPECT_EQ(Textos(), std::vector<std::string>{Pregunta1185(F().rbAltura1)});
  // This area answered true on the signage tab. Leaving the tab is enough to make it false, with
  // its box untouched.
  EXPECT_FALSE(P().MuestraAreaVisionFire());

  // Signage off again: the tab goes, the queries answer false.
  proyecto->sennalizacion->activo = 0;
  P().Actualiza();
  EXPECT_FALSE(F().HayPestanaSennalizacion());
}

TEST_F(PaletaResultados, ResumenDeSennalizacionSinObjetivoAvisa1628) {
  PlanoConDosLuminarias();
  // Guards the precondition: the warning is expected only because the plan has no signage
  // objective.
  ASSERT_EQ(Plan()->objetivoSennalizacion, nullptr);
  Pulsa(F().btResultSenal);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(1628));
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(307));
  EXPECT_FALSE(P().MuestraAreaVisionEvac()) << "signage is off for the project";
}

TEST_F(PaletaResultados, LaExportacionDXFCalculaConLaPaletaYPasaAIsolux) {
  PlanoConDosLuminarias();
  // Starts outside the results mode, so the mode checked after the export must have been set by
  // the export itself.
  trabajo->ActivaModoPlano();
  respuesta = IDYES; // to "No tiene un cálculo válido ... ¿Desea exportar las curvas Isolux?"
  // An empty reply stands for a file dialog closed without choosing a file, so the test stops at
  // that point.
  PonGanchoDialogo([](const DialogoMostrado &) { return RespuestaDialogo{}; }); // then no file
  ExportaResultadosDXF();
  EXPECT_EQ(Textos(), std::vector<std::string>{TextoCadena(336)});
  // Two separate modes are checked: 3 is the work area's results mode, while 1 is the isolux
  // display inside it.
  EXPECT_EQ(trabajo->ObtenModo(), 3);
  EXPECT_EQ(ObtenModoResultados(), 1);
  EXPECT_TRUE(F().rbIsolux->isChecked());
  EXPECT_TRUE(SonRejillasValidas());
  EXPECT_TRUE(P().shCalcular->isVisible());
  EXPECT_EQ(ObtenDialogosMostrados().size(), 1u);

  // The report writers' calculation and mode switches reach the same palette.
  InvalidaRejilla(ObtenRejillaCalculo(1));
  PonModoDesdePaletaResultados(3);
  EXPECT_TRUE(F().rbRecorridos->isChecked());
  CalculaDesdePaletaResultados();
  EXPECT_TRUE(SonRejillasValidas());
}

// The whole road of a user: calculate, then shading, isolux, sections and routes, each seen on the
// results window's picture.
TEST_F(PaletaResultados, CadaModoCambiaLaImagenDeLaVentanaDeResultados) {
  PlanoConDosLuminarias();
  // An open line from (1, 2) to (9, 2), so the route is 9 - 1 = 8 m long; cerrado = 0 keeps its
  // end from being joined to its start.
  Recinto *ruta = plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{1, 2}, {9, 2}});
  ruta->cerrado = 0;
  Objetivo()->minimoRecorridos = 0.5;
  Pulsa(P().bitbtCalcular);
  ASSERT_TRUE(SonRejillasValidas());
  TFormVenResultados &v = *trabajo->ObtenVentanaResultados();
  // Flushes pending events, paints if a repaint is due and takes a deep copy. Without copy(), a
  // later mode's painting could alter or detach from the picture kept for comparison.
  const auto imagen = [&] {
    QApplication::processEvents();
    v.PintaSiPendiente();
    return v.ObtenBufer().Datos().imagen.copy();
  };
  // Converts plan coordinates to a pixel and drops the alpha byte, so white compares as 0xFFFFFF
  // and black as 0.
  const auto pixel = [&](const QImage &i, double x, double y) {
    return i.pixel(v.PasaXAPantalla(x), v.PasaYAPantalla(y)) & 0xFFFFFFu;
  };
  const QImage tramas = imagen();
  // Sampled 0.2 m away from the luminaire at (3, 4) on each axis, not at its exact position.
  EXPECT_EQ(pixel(tramas, 3.2, 4.2), 0xFFFFFFu) << "above 20 lx under a luminaire";
  // 0.3 m inside the room corner at (10, 8). Equal red and green below 255 are read as a grey.
  const QRgb esquina = pixel(tramas, 9.7, 7.7);
  EXPECT_EQ(qRed(esquina), qGreen(esquina));
  EXPECT_LT(qRed(esquina), 255) << "grey in the far corner";

  Pulsa(F().rbIsolux);
  EXPECT_EQ(ObtenModoResultados(), 1);
  const QImage isolux = imagen();
  // The same corner point that was grey in the shading picture.
  EXPECT_EQ(pixel(isolux, 9.7, 7.7), 0u) << "isolux curves on black";
  EXPECT_NE(isolux, tramas);

  Pulsa(F().rbCortes);
  EXPECT_EQ(ObtenModoResultados(), 2);
  const QImage cortes = imagen();
  EXPECT_FALSE(F().chbPSeguridad->isEnabled());
  // A width above zero shows that the panel for the first graph has been laid out.
  const RECT g1 = v.ObtenPanelGrafico1();
  EXPECT_GT(g1.right - g1.left, 0) << "the section graphs beside the plan";
  EXPECT_NE(cortes, tramas);
  EXPECT_NE(cortes, isolux);

  Pulsa(F().rbRecorridos);
  EXPECT_EQ(ObtenModoResultados(), 3);
  const QImage recorridos = imagen();
  EXPECT_NE(recorridos, cortes);
  double xMax = 0;
  // Only the upper end of the x range is wanted; null is passed for the other five values.
  v.ObtenGrafico().ObtenRangos(nullptr, nullptr, &xMax, nullptr, nullptr, nullptr);
  // The axis runs to 8.5, half a metre past the end of the 8 m route.
  EXPECT_DOUBLE_EQ(xMax, 8.5) << "the graph of the 8 m route";
  // The grids stay valid through all the mode changes, so no change of mode asks to calculate.
  EXPECT_TRUE(ObtenCajasMostradas().empty()) << (Textos().empty() ? "" : Textos()[0]);
}

} // namespace
