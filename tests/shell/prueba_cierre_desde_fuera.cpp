// A close asked for from outside (SIGTERM as a logout or a shutdown sends it, SIGINT, SIGHUP) while a
// command of the main window is in its middle: a dialog, a box or a progress form up. The signal is a
// real one, sent to this process through the program's own handlers; the main window is the real one
// with its event loop running. The close waits for the command and is served when the command ends:
// the save question for a modified project, then the window closes and the event loop ends. It never
// runs in the command's middle and is never dropped.
#include "shell/proyectos_principal_prueba.h"

#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/fichero_proyecto.h"
#include "platform/disco_duradero.h"
#include "platform/mensajes_pendientes.h"
#include "report/form_config_informe_2.h"
#include "shell/cierre_desde_fuera.h"
#include "shell/form_lst_proys.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char *kPreguntaGuardarCierre = "¿ Desea grabarlo antes ?";

class CierreDesdeFueraPrincipal : public ProyectosPrincipalPrueba {
protected:
  void SetUp() override {
    ProyectosPrincipalPrueba::SetUp();
    ASSERT_TRUE(InstalaCierreDesdeFuera(*qApp));
    VentanaPrincipalMostrada();
  }
  void TearDown() override {
    QuitaCierreDesdeFuera();
    PonGanchoPasosDisco(nullptr);
    ProyectosPrincipalPrueba::TearDown();
  }

  // The signal sent to this process, and the event loop turned until the program has taken it in
  // (the handler writes into a pipe that the loop reads), as it is while a dialog's loop runs.
  void EnviaSennal(int sennal) {
    const int antes = ObtenNumCierresPedidos();
    ASSERT_EQ(kill(getpid(), sennal), 0);
    for (int i = 0; i < 1000 && ObtenNumCierresPedidos() == antes; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(ObtenNumCierresPedidos(), antes + 1) << "the program did not take the signal in";
    ventanaAbiertaTrasSennal_ = v().isVisible();
  }

  // A nested event loop, as a modal box or dialog runs, in which the signal comes.
  void SennalEnBucleAnidado(int sennal) {
    QEventLoop bucle;
    QTimer::singleShot(0, &bucle, [&] {
      EnviaSennal(sennal);
      bucle.quit();
    });
    bucle.exec();
  }

  // Runs the command from the application's event loop, as the program runs a click; true when that
  // loop ended (the window's close ends it). Should the close not have come within a hundred turns
  // of the loop after the command, the loop is left, which fails the test. (The application's own
  // loop, as in the program: a loop that the close ended leaves no mark on the next one.)
  bool ComandoEnElBucle(const std::function<void()> &comando) {
    int quedan = -1; // the turns left once the command has ended
    QTimer vuelta;
    vuelta.setInterval(0);
    QObject::connect(&vuelta, &QTimer::timeout, qApp, [&] {
      if (quedan > 0 && --quedan == 0) QCoreApplication::exit(99);
    });
    QTimer::singleShot(0, qApp, [&] {
      comando();
      quedan = 100;
    });
    vuelta.start();
    return QCoreApplication::exec() == 0;
  }

  // The project changed and not saved.
  static void ModificaProyecto() {
    ObtenProyecto()->descripcion = "cambio sin guardar";
    ObtenProyecto()->modificado = 1;
  }

  // Every box recorded; the save question answered `respuestaGuardar`, the rest as a user who goes on.
  void RegistraCajas(int respuestaGuardar = IDNO) {
    PonGanchoCajaMensaje([this, respuestaGuardar](const CajaMensajeMostrada &c) -> int {
      cajas_.push_back(c.texto);
      if (c.texto.find(kPreguntaGuardarCierre) != std::string::npos) return respuestaGuardar;
      const uint32_t botones = c.tipo & 0xF;
      return botones == MB_YESNO || botones == MB_YESNOCANCEL ? IDYES : IDOK;
    });
  }

  int PreguntasGuardar() const {
    int n = 0;
    for (const std::string &c : cajas_) n += c.find(kPreguntaGuardarCierre) != std::string::npos;
    return n;
  }

  std::vector<std::string> cajas_;
  bool ventanaAbiertaTrasSennal_ = false;
};

} // namespace

// Each command with its dialog up (the open-project list, the report options, Guardar como's folder
// chooser) and the signal sent meanwhile; the dialog then cancelled. Once the command has ended the
// save question comes (the project stays modified), No, and the program ends: the window closed, the
// event loop over. On the old code the close was taken for a click on the busy window's close box
// and dropped: no question, the window stayed.
TEST_F(CierreDesdeFueraPrincipal, UnCierreDuranteElDialogoDeUnComandoSeAtiendeAlTerminarElComando) {
  struct Caso {
    const char *nombre;
    int sennal;
    int preguntasDelComando; // the save questions the command itself asks first
    std::function<void()> comando;
  };
  const Caso casos[] = {
      {"Abrir, su lista de proyectos", SIGTERM, 1,
       [this] {
         AlAbrir<TFormLstProys>([this](TFormLstProys &d) {
           EnviaSennal(SIGTERM);
           EXPECT_TRUE(d.isVisible()) << "the close did not wait for the dialog";
           d.bitbtCancelarClick();
         });
         QTest::mouseClick(v().bitbtAbrirPro, Qt::LeftButton);
       }},
      {"Imprimir Informe, sus opciones", SIGHUP, 0,
       [this] {
         AlAbrir<TFormConfigInforme_2>([this](TFormConfigInforme_2 &d) {
           EnviaSennal(SIGHUP);
           EXPECT_TRUE(d.isVisible()) << "the close did not wait for the dialog";
           d.bitbtCancelarClick();
         });
         v().ActImprProy->trigger();
       }},
      {"Guardar como, su elector de carpetas", SIGINT, 0,
       [this] {
         // The chooser runs its own loop; it is then cancelled.
         PonGanchoDialogo([this](const DialogoMostrado &) {
           SennalEnBucleAnidado(SIGINT);
           return RespuestaDialogo{};
         });
         v().GuardarcomoPro->trigger();
       }},
      {"Abrir, la pregunta de guardar antes (una caja en medio del comando)", SIGTERM, 1,
       [this] {
         // The command's save question runs its own loop, in which the signal comes; Cancel.
         PonGanchoCajaMensaje([this](const CajaMensajeMostrada &c) -> int {
           cajas_.push_back(c.texto);
           if (cajas_.size() > 1) return IDNO; // the close's question
           SennalEnBucleAnidado(SIGTERM);
           return IDCANCEL;
         });
         QTest::mouseClick(v().bitbtAbrirPro, Qt::LeftButton);
       }},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    ModificaProyecto();
    cajas_.clear();
    ventanaAbiertaTrasSennal_ = false;
    RegistraCajas();
    v().show();
    const int pedidos = ObtenNumCierresPedidos();
    const bool terminado = ComandoEnElBucle(caso.comando);
    PonGanchoDialogo(nullptr);
    EXPECT_EQ(ObtenNumCierresPedidos(), pedidos + 1);
    EXPECT_TRUE(ventanaAbiertaTrasSennal_) << "the close did not wait for the command";
    EXPECT_EQ(PreguntasGuardar(), caso.preguntasDelComando + 1) << ::testing::PrintToString(cajas_);
    const std::string ultima = cajas_.empty() ? std::string() : cajas_.back();
    EXPECT_NE(ultima.find(kPreguntaGuardarCierre), std::string::npos)
        << "the last box is not the close's save question: " << ::testing::PrintToString(cajas_);
    EXPECT_FALSE(v().isVisible()) << "the window did not close";
    EXPECT_TRUE(terminado) << "the event loop did not end";
  }
}

// The signal while a save's progress form pumps the pending events between two files: the save ends
// whole (the project saved: no question), then the window closes.
TEST_F(CierreDesdeFueraPrincipal, UnCierreDuranteUnGuardadoEsperaAQueTermine) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  ModificaProyecto();
  cajas_.clear();
  RegistraCajas();
  bool enviada = false;
  bool guardadoEnCurso = false;
  PonGanchoPasosDisco([&](const PasoDiscoHecho &) {
    if (enviada) return;
    enviada = true;
    guardadoEnCurso = HayComandoEnCurso();
    // What the progress form does at a step of the save: the pending events dispatched.
    const int antes = ObtenNumCierresPedidos();
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    for (int i = 0; i < 1000 && ObtenNumCierresPedidos() == antes; ++i) (void)ProcesaMensajesPendientes();
    EXPECT_EQ(ObtenNumCierresPedidos(), antes + 1);
    ventanaAbiertaTrasSennal_ = v().isVisible();
  });
  const bool terminado = ComandoEnElBucle([&] { QTest::mouseClick(v().bitbtGuardarPro, Qt::LeftButton); });
  PonGanchoPasosDisco(nullptr);
  ASSERT_TRUE(enviada);
  EXPECT_TRUE(guardadoEnCurso);
  EXPECT_TRUE(ventanaAbiertaTrasSennal_) << "the close did not wait for the save";
  EXPECT_EQ(ObtenProyecto()->modificado, 0);
  EXPECT_EQ(PreguntasGuardar(), 0) << ::testing::PrintToString(cajas_);
  Proyecto leido;
  ASSERT_EQ(CargaProyecto(obra / "PROY.DAT", &leido), CARGA_PROYECTO_OK);
  EXPECT_EQ(leido.descripcion, "cambio sin guardar");
  LiberaContenidoProyecto(&leido);
  EXPECT_FALSE(v().isVisible()) << "the window did not close";
  EXPECT_TRUE(terminado) << "the event loop did not end";
}
