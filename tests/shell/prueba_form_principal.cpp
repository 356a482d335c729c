/*
 * Exercises the main window end to end: its captions, tabs, language menu, search panel, dialogs
 * and closing. Each test builds the window through the fixture, drives it with simulated clicks,
 * keys, wheel turns or triggered actions, and then reads its public widgets and the recorded
 * message boxes, opened addresses and user settings. What the window reads at construction, such
 * as language modules, plans in the project or the program name, is set up before it is created.
 * Message boxes are answered by a hook that stays installed until it is replaced, and the recorded
 * boxes pile up until they are cleared, so tests clear the list before counting.
 */
#include "shell/form_principal.h"
#include "products_ui/frame_prod_presel.h"

#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_edicion.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/formato.h"
#include "interfaz/barra_pestanas.h"
#include "shell/form_acerca_de_orbel.h"
#include "shell/form_formato_presu.h"
#include "planeditor/frame_lst_planos.h"
#include "shell/ventana_principal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QAbstractButton>
#include <QToolButton>

#include <memory>

namespace {

// Holds at most one main window per test. Tests keep a plain reference to it, which is valid only
// until ventana_ is reset.
class FormPrincipal_ : public VentanaPrincipalPrueba {
protected:
  // The window goes first, so its destructor still runs with the base fixture's environment in
  // place.
  void TearDown() override {
    ventana_.reset();
    VentanaPrincipalPrueba::TearDown();
  }
  // The new window is constructed before the assignment destroys a previous one, so a test that
  // needs a second window resets ventana_ first. Otherwise two would be alive together for a
  // moment.
  TFormPrincipal &Crea() {
    ventana_ = std::make_unique<TFormPrincipal>();
    return *ventana_;
  }
  // Shown at a fixed size, laid out.
  TFormPrincipal &CreaVisible() {
    // Tests that click, measure or grab the window need this variant: tab rectangles and widget
    // positions mean little until the layout has run. The fixed size makes the geometry
    // repeatable.
    TFormPrincipal &v = Crea();
    v.resize(1024, 700);
    v.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&v));
    return v;
  }
  // Sends a real click to the middle of the tab instead of setting the index, so the change passes
  // through the same question and refusal as a user's click. The window must already be laid out.
  static void PulsaPestana(TFormPrincipal &v, int indice) {
    QTest::mouseClick(v.pestanas, Qt::LeftButton, Qt::NoModifier, v.pestanas->tabRect(indice).center());
  }
  // Returns the captions in menu order. An action's isVisible is its own flag, so this also works
  // on a window that was never shown.
  static std::vector<std::string> IdiomasVisibles(TFormPrincipal &v) {
    std::vector<std::string> r;
    for (QAction *a : v.mnuIdiomas->actions())
      if (a->isVisible()) r.push_back(a->text().toStdString());
    return r;
  }

  // Looks the action up by object name and returns null when there is none. Choosing a language
  // builds the submenu again, so look the item up after each change instead of keeping the
  // pointer.
  static QAction *ItemIdioma(TFormPrincipal &v, const char *nombre) {
    for (QAction *a : v.mnuIdiomas->actions())
      if (a->objectName() == nombre) return a;
    return nullptr;
  }

  std::unique_ptr<TFormPrincipal> ventana_;
};

// A deliberately partial module: a section header, then one line per text with its number, a tab
// and the wording. For instance, 887 gives the first menu's title and 907 the first tab's caption.
// The title of menuPersonalizar has no entry, which the translation test relies on to check the
// Spanish fallback.
const char *const kModuloFrances = "[cadenas]\n"
                                   "887\tFichier\n"
                                   "889\tAide\n"
                                   "907\tPROJET\n"
                                   "917\tPLAN\n"
                                   "913\tPLANS\n"
                                   "886\tRECHERCHE DE PLANS\n"
                                   "1165\tNouveau projet\n"
                                   "519\tEXPORTATION DU BUDGET\n"
                                   "523\tvers un document RTF\n";

} // namespace

TEST_F(FormPrincipal_, TituloConLaVersionYCaptionsDeLaTablaDeCadenas) {
  IniciaIdiomaPrueba();
  TFormPrincipal &v = Crea();
  EXPECT_EQ(FormPrincipal, &v);
  EXPECT_EQ(v.windowTitle().toStdString(), "Orbel v8.04");
  EXPECT_EQ(v.menuArchivo->title().toStdString(), "Archivo");
  EXPECT_EQ(v.pestanas->tabText(0).toStdString(), "PROYECTO");
  EXPECT_EQ(v.pestanas->tabText(1).toStdString(), "PLANO");
  EXPECT_EQ(v.bitbtExportPresu->toolTip().toStdString(), "Exportar el presupuesto del proyecto...");
  // Compared with the string table itself, not a literal, so this checks which entry the tooltip
  // uses and not its wording.
  EXPECT_EQ(v.ActExportPresuProyRTF->toolTip().toStdString(), TextoCadena(883));
  // A project never saved shows no folder.
  EXPECT_EQ(v.pnlIdentifProyedNombreDir->text().toStdString(), "----------");
  EXPECT_EQ(v.pnlIdentifProyedNombreDir->toolTip().toStdString(), "El proyecto todavía no se ha guardado");
  // The global pointer must follow the window's lifetime: it equals the window while that lives
  // and is null once it is destroyed.
  ventana_.reset();
  EXPECT_EQ(FormPrincipal, nullptr);
}

// The product list's changing commands run inside the orange border around the list, with the
// other zones' buttons disabled; afterwards the border goes and the zones come back.
TEST_F(FormPrincipal_, LosComandosDeLaListaDeProductosVanDentroDelBordeNaranja) {
  TFormPrincipal &v = CreaVisible();
  ASSERT_TRUE(v.frameProdPresel1->envuelveComando);
  // Each flag starts at the value that would fail the checks below, so a wrapper that never ran
  // the command could not pass.
  bool corrido = false, borde = false, zonas = true;
  v.frameProdPresel1->envuelveComando([&] {
    corrido = true;
    // The state is sampled inside the command because the border and the disabled zones last only
    // as long as the command does.
    borde = v.shBorde->isVisible() && v.shBorde->geometry().contains(v.pnlProdPresel->geometry());
    zonas = v.pnlIdentifProybitbtModif->isEnabled();
  });
  EXPECT_TRUE(corrido);
  EXPECT_TRUE(borde) << "the border around the product list while the command runs";
  EXPECT_FALSE(zonas) << "the other zones disabled meanwhile";
  EXPECT_FALSE(v.shBorde->isVisible());
  EXPECT_TRUE(v.pnlIdentifProybitbtModif->isEnabled());
}

TEST_F(FormPrincipal_, CajaAcercaDeConLaVersion) {
  IniciaIdiomaPrueba();
  TFormPrincipal &v = Crea();
  std::string version, titulo;
  int resultado = 0;
  // Triggering the action blocks inside the modal dialog's own event loop. The zero timer is
  // queued beforehand and fires within that loop, when the dialog is the active modal widget. What
  // it reads is copied to locals so it can be checked once the trigger returns.
  QTimer::singleShot(0, [&] {
    auto *caja = qobject_cast<TFormAcercaDeOrbel *>(QApplication::activeModalWidget());
    ASSERT_NE(caja, nullptr);
    version = caja->lbVersion->text().toStdString();
    titulo = caja->windowTitle().toStdString();
    // Escape closes on its release.
    QTest::keyPress(caja, Qt::Key_Escape);
    EXPECT_TRUE(caja->isVisible());
    QTest::keyRelease(caja, Qt::Key_Escape);
    // Read after the key release, since the press alone must leave the box open. The 1 expected
    // later is QDialog's accepted code, so Escape counts as accepting here.
    resultado = caja->result();
  });
  v.mnuVersion->trigger();
  EXPECT_EQ(version, "Orbel v 8.04");
  EXPECT_EQ(titulo, "Acerca de");
  EXPECT_EQ(resultado, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FormPrincipal_, SoloSeListanLosIdiomasInstalados) {
  // The modules are put in place before the language start-up and the window's creation. Spanish
  // appears in the list below without any module, so two installed files give three visible
  // entries.
  InstalaModulo("orbel_fr.lng", kModuloFrances);
  InstalaModulo("orbel_it.lng", "[cadenas]\n887\tFile\n");
  IniciaIdiomaPrueba();
  TFormPrincipal &v = Crea();
  EXPECT_EQ(IdiomasVisibles(v), (std::vector<std::string>{"Español", "Français", "Italiano"}));
  // Languages without a module keep their action in the submenu but hidden and disabled, so the
  // total stays at NUM_IDIOMAS whatever is installed.
  ASSERT_EQ(v.mnuIdiomas->actions().size(), NUM_IDIOMAS);
  for (QAction *a : v.mnuIdiomas->actions()) {
    EXPECT_EQ(a->isEnabled(), a->isVisible()) << a->objectName().toStdString();
    EXPECT_EQ(a->isChecked(), a->objectName() == "idioma0") << a->objectName().toStdString();
  }
}

TEST_F(FormPrincipal_, ElegirUnIdiomaTraduceTodasLasVentanasAbiertas) {
  InstalaModulo("orbel_fr.lng", kModuloFrances);
  IniciaIdiomaPrueba();
  TFormPrincipal &v = CreaVisible();
  // A second window open beside the main one.
  TFormFormatoPresu presupuesto(&v);
  // The budget window is a local whose Qt parent is the main window. It is destroyed when the test
  // body ends, before TearDown resets ventana_, so the parent never tries to delete an object on
  // the stack.
  presupuesto.PreparaOpciones();
  presupuesto.show();
  EXPECT_EQ(presupuesto.windowTitle().toStdString(), "EXPORTACIÓN DEL PRESUPUESTO");

  QAction *frances = ItemIdioma(v, "idioma4");
  ASSERT_NE(frances, nullptr);
  frances->trigger();

  // The 4 in the action's name is the language index, while the user settings store the letter
  // code: choosing idioma4 gives index 4 and the saved value FR.
  EXPECT_EQ(ObtenIndiceIdioma(), 4);
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "IDIOMA", 16), "FR");
  EXPECT_EQ(v.menuArchivo->title().toStdString(), "Fichier");
  EXPECT_EQ(v.menuAyuda->title().toStdString(), "Aide");
  EXPECT_EQ(v.pestanas->tabText(0).toStdString(), "PROJET");
  EXPECT_EQ(v.pestanas->tabText(1).toStdString(), "PLAN");
  EXPECT_EQ(v.lbTitPlanos->text().toStdString(), "PLANS");
  EXPECT_EQ(v.pnlTitpnlBusqueda->text().toStdString(), "RECHERCHE DE PLANS");
  EXPECT_EQ(v.bitbtNuevoPro->toolTip().toStdString(), "Nouveau projet");
  // A text the module lacks keeps its Spanish wording.
  EXPECT_EQ(v.menuPersonalizar->title().toStdString(), "Personalizar");
  EXPECT_EQ(presupuesto.windowTitle().toStdString(), "EXPORTATION DU BUDGET");
  EXPECT_EQ(presupuesto.rb_RTF->text().toStdString(), "vers un document RTF");
  // The submenu is built again: the check mark is on the new language only.
  for (QAction *a : v.mnuIdiomas->actions())
    EXPECT_EQ(a->isChecked(), a->objectName() == "idioma4") << a->objectName().toStdString();

  // And back: every caption returns to Spanish.
  ItemIdioma(v, "idioma0")->trigger();
  EXPECT_EQ(v.menuArchivo->title().toStdString(), "Archivo");
  EXPECT_EQ(presupuesto.windowTitle().toStdString(), "EXPORTACIÓN DEL PRESUPUESTO");
}

TEST_F(FormPrincipal_, DePROYECTOAPLANOSSinPlanosPreguntaYSeQuedaEnPROYECTO) {
  IniciaIdiomaPrueba();
  TFormPrincipal &v = CreaVisible();
  ASSERT_EQ(v.ObtenPestanaActiva(), 0);
  // Both answers must leave the first tab active: No refuses outright, and Yes ends without a plan
  // having been made in this test.
  for (int respuesta : {IDNO, IDYES}) {
    SCOPED_TRACE(respuesta);
    LimpiaCajasMostradas();
    // The answer is captured by value because the hook outlives this pass of the loop. After the
    // last pass it remains installed and answers IDYES to the questions raised by the key and the
    // wheel.
    PonGanchoCajaMensaje([respuesta](const CajaMensajeMostrada &) { return respuesta; });
    PulsaPestana(v, 1);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto, "No hay ningún plano.\n\n¿Deseas crear un plano?");
    EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Gestor de Proyectos");
    EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
    // No plan was made: the tab stays.
    EXPECT_EQ(v.ObtenPestanaActiva(), 0);
    EXPECT_EQ(v.paginas->currentWidget(), v.pestanaProyecto);
  }
  // The keys and the wheel go through the same veto.
  LimpiaCajasMostradas();
  // The key press needs the tab bar focused. The list is not cleared between the key and the
  // wheel, so the count goes from 1 to 2 and shows that each one asked once.
  v.pestanas->setFocus();
  QTest::keyClick(v.pestanas, Qt::Key_Right);
  EXPECT_EQ(v.ObtenPestanaActiva(), 0);
  EXPECT_EQ(ObtenCajasMostradas().size(), 1u);
  const QPointF dentro = v.pestanas->tabRect(0).center();
  // The event carries both the local and the global position. A delta of -120 is one wheel notch
  // towards the user, which on a tab bar means the next tab, the same step as the Right key.
  QWheelEvent rueda(dentro, v.pestanas->mapToGlobal(dentro), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(v.pestanas, &rueda);
  EXPECT_EQ(v.ObtenPestanaActiva(), 0);
  EXPECT_EQ(ObtenCajasMostradas().size(), 2u);

  // With a plan in the project the change is made without a question, and back again.
  AnnadePlanoAlProyecto("Planta baja");
  LimpiaCajasMostradas();
  PulsaPestana(v, 1);
  EXPECT_EQ(v.ObtenPestanaActiva(), 1);
  EXPECT_EQ(v.paginas->currentWidget(), v.pestanaPlanos);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  PulsaPestana(v, 0);
  EXPECT_EQ(v.ObtenPestanaActiva(), 0);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

TEST_F(FormPrincipal_, PestanasDibujadasActivaBlancaSobreNegro) {
  IniciaIdiomaPrueba();
  TFormPrincipal &v = CreaVisible();
  const QImage imagen = v.pestanas->grab().toImage();
  // Probe the tabs away from their captions: a corner of each.
  const QPoint activa = v.pestanas->tabRect(0).topLeft() + QPoint(3, 3);
  const QPoint otra = v.pestanas->tabRect(1).topLeft() + QPoint(3, 3);
  // The grabbed image is in device pixels while tab rectangles are in logical ones. At a ratio of
  // 2, the probe 3 pixels in from a tab's corner becomes 6 pixels in the image; without the
  // scaling the samples could land on the wrong place.
  const qreal escala = imagen.devicePixelRatio();
  // Only the backgrounds are compared: black for the active tab, light grey for the other.
  EXPECT_EQ(imagen.pixelColor((activa * escala)).rgb(), QColor(0, 0, 0).rgb());
  EXPECT_EQ(imagen.pixelColor((otra * escala)).rgb(), QColor(210, 214, 215).rgb());
  EXPECT_GE(v.pestanas->tabRect(0).width(), 300);
}

TEST_F(FormPrincipal_, ElBotonDePliegueAbreYCierraElPanelDeBusqueda) {
  IniciaIdiomaPrueba();
  AnnadePlanoAlProyecto("Planta baja");
  TFormPrincipal &v = CreaVisible();
  // The panel belongs to the plans page, and the change is accepted because a plan was added
  // above. Pending events are then processed so that the layout is settled before widths are read.
  ASSERT_TRUE(v.CambiaPestana(1));
  QApplication::processEvents();
  // Open at first.
  EXPECT_EQ(v.AnchoPanelBusqueda(), 257);
  EXPECT_TRUE(v.PanelBusquedaAbierto());
  EXPECT_EQ(v.pnlBusquedabitbtDesplegar->toolTip().toStdString(), "Ocultar la búsqueda de planos");
  EXPECT_STREQ(v.GlifoBotonPliegue(), "HIRUKIEZKER");

  QTest::mouseClick(v.pnlBusquedabitbtDesplegar, Qt::LeftButton);
  // Folded means 2 pixels wide, not zero, and open means 257. The width the window reports and the
  // widget's real width are both checked so they cannot drift apart.
  EXPECT_EQ(v.AnchoPanelBusqueda(), 2);
  EXPECT_EQ(v.pnlBusqueda->width(), 2);
  EXPECT_FALSE(v.PanelBusquedaAbierto());
  EXPECT_EQ(v.pnlBusquedabitbtDesplegar->toolTip().toStdString(), "Mostrar la búsqueda de planos");
  EXPECT_STREQ(v.GlifoBotonPliegue(), "HIRUKIESKUBI");
  // The button follows the splitter and stays centred on the work area.
  const QPoint boton = v.pnlBusquedabitbtDesplegar->mapTo(v.pestanaPlanos, QPoint(0, 0));
  // The button, the splitter handle and the work area are all mapped to the plans page, because
  // coordinates relative to different parents cannot be compared.
  EXPECT_EQ(boton.x(), v.splitNavegar->handle(1)->mapTo(v.pestanaPlanos, QPoint(0, 0)).x());
  const int centroTrabajo = v.pnlTrabajo->mapTo(v.pestanaPlanos, QPoint(0, v.pnlTrabajo->height() / 2)).y();
  // One pixel of slack covers the integer halving: a height of 25 gives 12, not 12.5.
  EXPECT_LE(std::abs(boton.y() + v.pnlBusquedabitbtDesplegar->height() / 2 - centroTrabajo), 1);

  QTest::mouseClick(v.pnlBusquedabitbtDesplegar, Qt::LeftButton);
  EXPECT_EQ(v.AnchoPanelBusqueda(), 257);
  EXPECT_TRUE(v.PanelBusquedaAbierto());
  EXPECT_STREQ(v.GlifoBotonPliegue(), "HIRUKIEZKER");

  // Folding from the plan windows: an open panel folds, a folded one stays folded.
  v.PliegaPanelBusqueda();
  // Unlike the button, this call is not a toggle: repeating it must leave the width at 2.
  EXPECT_EQ(v.AnchoPanelBusqueda(), 2);
  v.PliegaPanelBusqueda();
  EXPECT_EQ(v.AnchoPanelBusqueda(), 2);
  EXPECT_STREQ(v.GlifoBotonPliegue(), "HIRUKIESKUBI");
}

TEST_F(FormPrincipal_, ElTutorialSeAbreEnElIdiomaQueCorresponde) {
  IniciaIdiomaPrueba();
  TFormPrincipal &v = Crea();
  struct Caso {
    const char *idioma, *codigo;
  } casos[] = {{"PT", "ES"}, {"FR", "FR"}, {"it", "IT"}, {"DE", "EN"}};
  // Each pair is the saved language and the code expected in the address. PT opens the Spanish
  // tutorial, lower-case it still matches Italian, and DE falls back to English.
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.idioma);
    // The setting changes after the window was created, so the menu command must read it each time
    // it is triggered and not keep a value from construction.
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", c.idioma));
    LimpiaDireccionesAbiertas();
    v.mnuTutorial->trigger();
    ASSERT_EQ(ObtenDireccionesAbiertas().size(), 1u);
    const std::string &d = ObtenDireccionesAbiertas()[0];
    EXPECT_NE(d.find("/comun/programas/redireccion.asp?zona=ORBELTUTORIAL&idioma="), std::string::npos) << d;
    // The address must end in an equals sign plus a two-letter code, so the last three characters
    // are enough: for PT they are =ES.
    EXPECT_EQ(d.substr(d.size() - 3), std::string("=") + c.codigo) << d;
  }
}

TEST_F(FormPrincipal_, CerrarRespondiendoCancelarALaPreguntaDeGuardarMantieneLaVentana) {
  IniciaIdiomaPrueba();
  TFormPrincipal &v = CreaVisible();
  // Marks the project as changed, which is what makes closing ask about saving. The next test
  // leaves it unmarked and expects no box.
  ObtenProyecto()->modificado = 1;
  const std::string nombre = ObtenProyecto()->nombre;
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDCANCEL; });
  LimpiaCajasMostradas();
  v.ActSalir->trigger();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, FormateaC(TextoCadena(13), nombre.c_str()));
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Gestor de Proyectos");
  EXPECT_TRUE(v.isVisible());
  EXPECT_EQ(FormPrincipal, &v);

  // No: nothing is saved and the window closes.
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDNO; });
  LimpiaCajasMostradas();
  // close() returns true only if the window accepted it. Closing hides the window without
  // destroying it, since ventana_ still owns it, so v can be read afterwards.
  EXPECT_TRUE(v.close());
  EXPECT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_FALSE(v.isVisible());
}

TEST_F(FormPrincipal_, UnProyectoSinCambiosSeCierraSinPreguntar) {
  IniciaIdiomaPrueba();
  TFormPrincipal &v = CreaVisible();
  LimpiaCajasMostradas();
  EXPECT_TRUE(v.close());
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_FALSE(v.isVisible());
}

namespace {
// Counts the key presses that reach a widget (the modifier keys themselves left aside).
class ContadorTeclas : public QObject {
public:
  int pulsaciones = 0;

protected:
  bool eventFilter(QObject *, QEvent *evento) override {
    if (evento->type() == QEvent::KeyPress) {
      const int tecla = static_cast<QKeyEvent *>(evento)->key();
      // QTest sends a separate press for Shift when given that modifier. Without this exclusion,
      // Shift+Left would count as 2 presses instead of 1.
      if (tecla != Qt::Key_Shift && tecla != Qt::Key_Control && tecla != Qt::Key_Alt) ++pulsaciones;
    }
    // Returning false lets the event go on to the widget, so counting does not alter what is being
    // tested.
    return false;
  }
};
} // namespace

TEST_F(FormPrincipal_, LasFlechasNoLleganALaVentanaDelPlano) {
  IniciaIdiomaPrueba();
  AnnadePlanoAlProyecto("Planta baja");
  TFormPrincipal &v = CreaVisible();
  ASSERT_TRUE(v.CambiaPestana(1));
  ASSERT_NE(v.ObtenAreaTrabajo(), nullptr);
  QWidget *plano = v.ObtenAreaTrabajo()->ObtenVentanaActiva();
  ASSERT_NE(plano, nullptr);
  ContadorTeclas contador;
  // A widget's own filters run before its key handler, so a count of 0 means the press was stopped
  // before it was delivered to the plan window.
  plano->installEventFilter(&contador);
  struct Caso {
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    int llegan;
  } casos[] = {{Qt::Key_Left, Qt::NoModifier, 0},    {Qt::Key_Right, Qt::NoModifier, 0},
               {Qt::Key_Up, Qt::NoModifier, 0},      {Qt::Key_Down, Qt::NoModifier, 0},
               {Qt::Key_Left, Qt::ShiftModifier, 1}, {Qt::Key_A, Qt::NoModifier, 1}};
  // The four plain arrows must be held back, while Shift+Left and an ordinary letter each arrive
  // once. The counter is reset for each case, so the counts do not add up.
  for (const Caso &c : casos) {
    contador.pulsaciones = 0;
    QTest::keyPress(plano, c.tecla, c.modificadores);
    QTest::keyRelease(plano, c.tecla, c.modificadores);
    EXPECT_EQ(contador.pulsaciones, c.llegan) << c.tecla << " " << c.modificadores;
  }
  // Elsewhere the arrows pass.
  ContadorTeclas otro;
  v.pnlIdentifProyedNombre->installEventFilter(&otro);
  QTest::keyClick(v.pnlIdentifProyedNombre, Qt::Key_Left);
  EXPECT_EQ(otro.pulsaciones, 1);
}

TEST_F(FormPrincipal_, LaSegundaMarcaMuestraSuLogoYOcultaLasCajasDelFabricante) {
  struct Caso {
    const char *programa;
    bool kemro;
  } casos[] = {{"orbel", false}, {"kemro", true}, {"KEMRO.exe", true}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.programa);
    // The old window is destroyed before the program name changes, so each window is built from
    // start to finish under a single name.
    ventana_.reset();
    PonNombreFicheroPrograma(c.programa);
    TFormPrincipal &v = Crea();
    // This window is never shown, so isVisible would be false for every child widget. isHidden
    // tells whether the logo itself was hidden. The KEMRO.exe case checks that neither capitals
    // nor the extension affect the match.
    EXPECT_EQ(v.imgLogoKemro->isHidden(), !c.kemro);
    EXPECT_EQ(v.imgLogoTipo->isHidden(), c.kemro);
    EXPECT_EQ(v.mnuVersion->isVisible(), !c.kemro);
    EXPECT_EQ(v.mnuTravenio->isVisible(), !c.kemro);
    EXPECT_FALSE(v.mnuOrbel->isVisible());
  }
}

TEST_F(FormPrincipal_, LaPistaDeLaVentanaDelPlanoSeOcultaAlSalirDeElla) {
  IniciaIdiomaPrueba();
  AnnadePlanoAlProyecto("Planta baja");
  TFormPrincipal &v = CreaVisible();
  ASSERT_TRUE(v.CambiaPestana(1));
  TFormVenEdicion *plano = v.ObtenAreaTrabajo()->ObtenVentanaActiva();
  ASSERT_NE(plano, nullptr);

  // A move over the plan window keeps its hint; a move over another window hides it.
  plano->MuestraPista("x: 1.00 y: 2.00");
  QTest::mouseMove(plano, QPoint(20, 20));
  EXPECT_TRUE(plano->HayPista());
  // Without tracking, a widget gets move events only while a button is held, so the simulated move
  // over the title would not be delivered to it.
  v.pnlTitpnlBusqueda->setMouseTracking(true);
  QTest::mouseMove(v.pnlTitpnlBusqueda, QPoint(5, 5));
  EXPECT_FALSE(plano->HayPista());

  // Leaving it for a window that does not follow the mouse.
  plano->MuestraPista("x: 1.00 y: 2.00");
  // The leave event is sent directly, with no move elsewhere, to check that leaving is enough by
  // itself to hide the hint.
  QEvent salida(QEvent::Leave);
  QApplication::sendEvent(plano, &salida);
  EXPECT_FALSE(plano->HayPista());
}

TEST_F(FormPrincipal_, LasLlamadasDeLasVentanasDelPlanoLleganALaVentanaPrincipal) {
  IniciaIdiomaPrueba();
  AnnadePlanoAlProyecto("Planta baja");
  {
    TFormPrincipal &v = CreaVisible();
    ASSERT_TRUE(v.CambiaPestana(1));
    EXPECT_TRUE(PanelBusquedaAbiertoEditor());
    // These editor functions take no window argument, so the main window has to be reachable
    // through what it registered. The effect is checked on the window itself: folding brings the
    // panel down to 2.
    PliegaPanelBusquedaEditor();
    EXPECT_EQ(v.AnchoPanelBusqueda(), 2);
    EXPECT_FALSE(PanelBusquedaAbiertoEditor());
    EnfocaListaPlanosEditor();
    EXPECT_TRUE(v.frameLstPlanos2->hasFocus());
  }
  // Once the window is gone the plan windows' calls find no panel.
  ventana_.reset();
  EXPECT_FALSE(PanelBusquedaAbiertoEditor());
  // Nothing is left to fold, and the call must simply return. The language-change callback must
  // also be null by now, or a later change would call into a destroyed window.
  PliegaPanelBusquedaEditor();
  EXPECT_EQ(ObtenAccionesCambioIdioma().traduceTextos, nullptr);
}

TEST_F(FormPrincipal_, UnCambioDeIdiomaPedidoDesdeFueraDelMenuTambienTraduceYMarca) {
  InstalaModulo("orbel_fr.lng", kModuloFrances);
  IniciaIdiomaPrueba();
  TFormPrincipal &v = Crea();
  // The language is changed by a direct call and no menu action is triggered, so the captions and
  // the check mark can only follow if the change itself reaches the window. A result of 0 is
  // required before going on.
  ASSERT_EQ(CambiaIdioma(4), 0);
  EXPECT_EQ(v.menuArchivo->title().toStdString(), "Fichier");
  EXPECT_EQ(v.pestanas->tabText(0).toStdString(), "PROJET");
  EXPECT_TRUE(ItemIdioma(v, "idioma4")->isChecked());
  EXPECT_FALSE(ItemIdioma(v, "idioma0")->isChecked());
}

TEST_F(FormPrincipal_, SiElSubmenuDeIdiomasNoEsUnMenuSeAvisaYNadaCambia) {
  IniciaIdiomaPrueba();
  TFormPrincipal &v = Crea();
  // A copy of the action pointers. Comparing it at the end proves that the same objects remain in
  // the same order, so the submenu was neither emptied nor built again.
  const auto antes = v.mnuIdiomas->actions();
  // Another component takes the submenu's name.
  v.mnuIdiomas->setObjectName(QStringLiteral("mnuIdiomasAparte"));
  // A plain action now carries the name the submenu had, so a lookup by that name finds a
  // component of the wrong type.
  auto *intruso = new QAction(&v);
  intruso->setObjectName(QStringLiteral("mnuIdiomas"));
  LimpiaCajasMostradas();
  v.CreaMenuIdiomas();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Error: The component is not a menuitem.");
  EXPECT_EQ(v.mnuIdiomas->actions(), antes);
}

TEST_F(FormPrincipal_, CerrarLaVentanaTerminaElBucleDeEventosYNoElSiguiente) {
  IniciaIdiomaPrueba();
  TFormPrincipal &v = CreaVisible();
  // Closed while the program's event loop runs: the loop ends with code 0. The guard only keeps a
  // failing run from waiting for ever.
  QTimer::singleShot(0, &v, [&v] { v.close(); });
  // If closing failed to end the loop, the timer would end it after 20 seconds with code 9, and
  // the comparison with 0 would fail instead of the run hanging.
  QTimer guarda;
  guarda.setSingleShot(true);
  QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(9); });
  guarda.start(20000);
  EXPECT_EQ(QApplication::exec(), 0);
  guarda.stop();
  EXPECT_FALSE(v.isVisible());

  // A window closed by code with no loop running leaves the next loop free to run.
  TFormPrincipal otra;
  // This window is closed while no loop runs. Were a quit request left pending by it, the next
  // loop could end early; getting back 5, the code passed by the loop's own timer, shows that it
  // ran normally.
  otra.show();
  EXPECT_TRUE(otra.close());
  QEventLoop bucle;
  QTimer::singleShot(0, &bucle, [&bucle] { bucle.exit(5); });
  EXPECT_EQ(bucle.exec(), 5);
}
