// A close asked for from outside (SIGTERM as a logout or a shutdown sends it, SIGINT, SIGHUP, the
// desktop session's end) while a command of the main window is in its middle: a dialog, a box or a
// progress form up. The signal is a real one, sent to this process through the program's own
// handlers; the session's end comes as Qt brings it (its request to save, then the spontaneous Quit
// that the platform's end of the program makes); the main window is the real one with its event
// loop running. The close waits for the command and is served when the command ends: the save
// question for a modified project, then the window closes and the event loop ends. It never runs in
// the command's middle and is never dropped. The session's request to save alone (a checkpoint
// looks the same) only asks to save, in its own words, and the program goes on.
#include "shell/proyectos_principal_prueba.h"

#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/fichero_proyecto.h"
#include "database/ventana_mensajes_catalogo.h"
#include "platform/disco_duradero.h"
#include "platform/mensajes_pendientes.h"
#include "platform/trama_bus.h"
#include "report/form_config_informe_2.h"
#include "shell/cierre_desde_fuera.h"
#include "shell/form_lst_proys.h"
#include "shell/form_principal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char *kPreguntaGuardarCierre = "¿ Desea grabarlo antes ?";
constexpr const char *kPreguntaGuardarSesion = "La sesión del escritorio pide guardar el trabajo.";

// Counts the closes that reach a window (its QWindow's, as QWindow::close() sends them) while it
// lives. Qt's close of every window at the program's end retries until none is visible: past a
// bound the window is hidden, which ends such a loop, so that a close reported done on a window that
// stays fails the test instead of hanging it.
class GuardaBucleCierres : public QObject {
public:
  static constexpr int kMaximo = 50;
  explicit GuardaBucleCierres(QWidget &ventana) : ventana_(ventana) { qApp->installEventFilter(this); }
  ~GuardaBucleCierres() override { qApp->removeEventFilter(this); }
  GuardaBucleCierres(const GuardaBucleCierres &) = delete;
  GuardaBucleCierres &operator=(const GuardaBucleCierres &) = delete;
  int cierres = 0;
  bool cortado = false;

protected:
  bool eventFilter(QObject *receptor, QEvent *evento) override {
    if (evento->type() == QEvent::Close && receptor == ventana_.windowHandle() && ++cierres >= kMaximo &&
        !cortado) {
      cortado = true;
      ventana_.hide();
    }
    return false;
  }

private:
  QWidget &ventana_;
};

// The session manager's connection as Qt's session support holds it: a socket notifier whose
// activation reads and handles one message of the session manager. Each message sent brings what
// the caller gives: the request to save (AtiendeSesionPideGuardar, as Qt's commitDataRequest runs
// it), the end of the program (the spontaneous Quit Qt's session support sends at the session's
// Die), or nothing (a checkpoint's completion).
class GestorSesionSimulado {
public:
  GestorSesionSimulado() {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, conexion_), 0);
    notificador_ = new QSocketNotifier(conexion_[0], QSocketNotifier::Read, &receptor_);
    QObject::connect(notificador_, &QSocketNotifier::activated, &receptor_, [this] {
      char c = 0;
      if (read(conexion_[0], &c, 1) != 1) return;
      ++atendidos_;
      const std::function<void()> trae = std::exchange(trae_, nullptr);
      if (trae) trae();
    });
    PonGestorSesionParaPruebas(&receptor_);
  }
  ~GestorSesionSimulado() {
    PonGestorSesionParaPruebas(nullptr);
    delete notificador_;
    for (const int fd : conexion_)
      if (fd >= 0) ::close(fd);
  }
  GestorSesionSimulado(const GestorSesionSimulado &) = delete;
  GestorSesionSimulado &operator=(const GestorSesionSimulado &) = delete;

  // One message, delivered by the event loop as the connection's are.
  void Envia(std::function<void()> trae) {
    trae_ = std::move(trae);
    const int antes = atendidos_;
    ASSERT_EQ(write(conexion_[1], "m", 1), 1);
    for (int i = 0; i < 1000 && atendidos_ == antes; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(atendidos_, antes + 1) << "the session manager's message was not delivered";
  }
  void PideGuardar(bool *sigue) {
    Envia([sigue] { *sigue = AtiendeSesionPideGuardar(); });
  }
  void TerminaPrograma() {
    Envia([] { QCoreApplication::quit(); });
  }
  void CompletaCheckpoint() {
    Envia([] {});
  }

private:
  QObject receptor_;
  QSocketNotifier *notificador_ = nullptr;
  int conexion_[2] = {-1, -1};
  int atendidos_ = 0;
  std::function<void()> trae_;
};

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

  // A nested event loop, as a modal box or dialog runs, in which the close from outside comes.
  static void EnBucleAnidado(const std::function<void()> &llega) {
    QEventLoop bucle;
    QTimer::singleShot(0, &bucle, [&] {
      llega();
      bucle.exit();
    });
    bucle.exec();
  }

  struct ComandoConDialogo {
    const char *nombre;
    int preguntasDelComando; // the save questions the command itself asks first
    std::function<void()> comando;
  };

  // Each command with its dialog up (the open-project list, the report options, Guardar como's folder
  // chooser, a box of the command's own) and `llega` run meanwhile, in the dialog's event loop; the
  // dialog then cancelled, the box answered Cancel. A dialog's check that it is still up follows.
  std::vector<ComandoConDialogo> ComandosConDialogo(const std::function<void()> &llega) {
    return {
        {"Abrir, su lista de proyectos", 1,
         [this, llega] {
           AlAbrir<TFormLstProys>([llega](TFormLstProys &d) {
             llega();
             EXPECT_TRUE(d.isVisible()) << "the close did not wait for the dialog";
             d.bitbtCancelarClick();
           });
           QTest::mouseClick(v().bitbtAbrirPro, Qt::LeftButton);
         }},
        {"Imprimir Informe, sus opciones", 0,
         [this, llega] {
           AlAbrir<TFormConfigInforme_2>([llega](TFormConfigInforme_2 &d) {
             llega();
             EXPECT_TRUE(d.isVisible()) << "the close did not wait for the dialog";
             d.bitbtCancelarClick();
           });
           v().ActImprProy->trigger();
         }},
        {"Guardar como, su elector de carpetas", 0,
         [this, llega] {
           // The chooser runs its own loop; it is then cancelled.
           PonGanchoDialogo([llega](const DialogoMostrado &) {
             EnBucleAnidado(llega);
             return RespuestaDialogo{};
           });
           v().GuardarcomoPro->trigger();
         }},
        {"Abrir, la pregunta de guardar antes (una caja en medio del comando)", 1,
         [this, llega] {
           // The command's save question runs its own loop, in which the close comes; Cancel.
           PonGanchoCajaMensaje([this, llega](const CajaMensajeMostrada &c) -> int {
             cajas_.push_back(c.texto);
             if (cajas_.size() > 1) return IDNO; // the close's question
             EnBucleAnidado(llega);
             return IDCANCEL;
           });
           QTest::mouseClick(v().bitbtAbrirPro, Qt::LeftButton);
         }},
    };
  }

  // The command run from the event loop with the close coming during its dialog: the close served
  // once the command has ended (`cierres` closes asked for, the last box the close's save question,
  // answered No), the window closed and the event loop over. Without a close (`cierres` 0), a
  // request to save that came meanwhile: the last box is the session's save question, answered No,
  // and the program goes on.
  void CompruebaCierreTrasComando(const ComandoConDialogo &caso, int cierres) {
    ModificaProyecto();
    cajas_.clear();
    ventanaAbiertaTrasSennal_ = false;
    RegistraCajas();
    v().show();
    const int pedidos = ObtenNumCierresPedidos();
    const bool terminado = ComandoEnElBucle(caso.comando);
    PonGanchoDialogo(nullptr);
    const bool termina = cierres > 0;
    EXPECT_EQ(ObtenNumCierresPedidos(), pedidos + cierres);
    EXPECT_TRUE(ventanaAbiertaTrasSennal_) << "the close did not wait for the command";
    EXPECT_EQ(PreguntasGuardar(), caso.preguntasDelComando + (termina ? 1 : 0)) << ::testing::PrintToString(cajas_);
    EXPECT_EQ(PreguntasSesion(), termina ? 0 : 1) << ::testing::PrintToString(cajas_);
    const std::string ultima = cajas_.empty() ? std::string() : cajas_.back();
    EXPECT_NE(ultima.find(termina ? kPreguntaGuardarCierre : kPreguntaGuardarSesion), std::string::npos)
        << "the last box is not the " << (termina ? "close's" : "session's")
        << " save question: " << ::testing::PrintToString(cajas_);
    EXPECT_EQ(v().isVisible(), !termina) << (termina ? "the window did not close" : "the window closed");
    EXPECT_EQ(terminado, termina) << "whether the event loop ended";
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

  // Every box recorded; the save questions answered `respuestaGuardar` (the close's,
  // `respuestaCierre` when given), the rest as a user who goes on.
  void RegistraCajas(int respuestaGuardar = IDNO, int respuestaCierre = 0) {
    PonGanchoCajaMensaje([this, respuestaGuardar, respuestaCierre](const CajaMensajeMostrada &c) -> int {
      cajas_.push_back(c.texto);
      if (c.texto.find(kPreguntaGuardarCierre) != std::string::npos)
        return respuestaCierre != 0 ? respuestaCierre : respuestaGuardar;
      if (c.texto.find(kPreguntaGuardarSesion) != std::string::npos) return respuestaGuardar;
      const uint32_t botones = c.tipo & 0xF;
      return botones == MB_YESNO || botones == MB_YESNOCANCEL ? IDYES : IDOK;
    });
  }

  int PreguntasGuardar() const { return Cuenta(kPreguntaGuardarCierre); }
  int PreguntasSesion() const { return Cuenta(kPreguntaGuardarSesion); }
  int Cuenta(const char *pregunta) const {
    int n = 0;
    for (const std::string &c : cajas_) n += c.find(pregunta) != std::string::npos;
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
  // One signal for each command, in the commands' order.
  const int sennales[] = {SIGTERM, SIGHUP, SIGINT, SIGTERM};
  int sennal = 0;
  const std::vector<ComandoConDialogo> casos = ComandosConDialogo([this, &sennal] { EnviaSennal(sennal); });
  ASSERT_EQ(casos.size(), std::size(sennales));
  for (size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(casos[i].nombre);
    sennal = sennales[i];
    CompruebaCierreTrasComando(casos[i], 1);
  }
}

// The session's end while each command's dialog is up, as Qt brings it: the session's request to
// save (commitDataRequest), its end of the program (the spontaneous Quit that Qt's session support
// and QCoreApplication::quit() send alike), or both, the session going on without waiting. The
// request is put off (the session cannot wait for the dialog), the dialog stays, and once the
// command has ended the close is served as for a signal: the save question, then the end. The
// request to save alone (a checkpoint's is the same) asks the session's save question after the
// command, and the program goes on: with the request both, one question, the close's. On the old
// code the end of the program closed the dialog under the user and Qt's close of every window then
// retried for ever on the main window, whose close was dropped yet reported done; the request to save
// let the session end under the dialog, and later the request to save alone ended the program.
TEST_F(CierreDesdeFueraPrincipal, ElFinDeLaSesionDuranteElDialogoDeUnComandoSeAtiendeAlTerminarElComando) {
  struct Llegada {
    const char *nombre;
    bool pideGuardar;
    bool terminaPrograma;
  };
  const Llegada llegadas[] = {
      {"la sesion pide guardar", true, false},
      {"la sesion termina el programa", false, true},
      {"la sesion pide guardar y termina sin esperar", true, true},
  };
  for (const Llegada &llegada : llegadas) {
    SCOPED_TRACE(llegada.nombre);
    bool cortado = false;
    const auto llega = [&] {
      GuardaBucleCierres guarda(v());
      const int antes = ObtenNumCierresPedidos();
      if (llegada.pideGuardar) {
        EXPECT_FALSE(AtiendeSesionPideGuardar()) << "the session's end was not put off";
      }
      if (llegada.terminaPrograma) QCoreApplication::quit();
      EXPECT_EQ(ObtenNumCierresPedidos(), antes + llegada.terminaPrograma);
      EXPECT_EQ(guarda.cierres, 0) << "the main window was closed in the command's middle";
      cortado = cortado || guarda.cortado;
      ventanaAbiertaTrasSennal_ = v().isVisible();
    };
    for (const ComandoConDialogo &caso : ComandosConDialogo(llega)) {
      SCOPED_TRACE(caso.nombre);
      CompruebaCierreTrasComando(caso, llegada.terminaPrograma);
      EXPECT_FALSE(cortado) << "Qt's close of every window retried for ever";
      cortado = false;
    }
  }
}

// The session with no command under way: served at once. Its request to save (a checkpoint's, or
// the first step of its end: Qt does not tell them apart) asks the session's save question for a
// modified project, in words about saving, and the program goes on whatever the answer; the session
// may go on unless the user keeps the changes (Cancel). Its end of the program asks the close's
// question and ends on No. When the end follows the request (the logout: the session manager's next
// message), there is one question: after the session's No the end closes without asking again,
// unless the user has come back to the program since (a key); after the session's Yes the project is
// saved. After a checkpoint (its completion, the session manager's next message) a later end asks
// again. On the old code the request to save ran the close: a checkpoint ended the program; and after
// a checkpoint's No the later end closed without a question, the changes lost.
TEST_F(CierreDesdeFueraPrincipal, ElFinDeLaSesionSinComandoPreguntaYTerminaONoTermina) {
  struct Caso {
    const char *nombre;
    bool pideGuardar; // the request to save
    bool terminaPrograma; // the end of the program, after the request when both
    bool guardado; // the project saved once (in a folder of its own) before the change
    bool modificado;
    int respuesta;
    bool teclaEntreMedias; // the user presses a key in the main window between the two
    bool checkpointCompleto; // the session manager's completion of a checkpoint between the two
    bool sesionSigue; // what the request answers the session
    int preguntasSesion;
    int preguntasCierre;
    bool termina;
  };
  const Caso casos[] = {
      {"pide guardar, No", true, false, false, true, IDNO, false, false, true, 1, 0, false},
      {"pide guardar, Cancelar", true, false, false, true, IDCANCEL, false, false, false, 1, 0, false},
      {"pide guardar, sin cambios", true, false, false, false, IDNO, false, false, true, 0, 0, false},
      {"termina el programa, No", false, true, false, true, IDNO, false, false, false, 0, 1, true},
      {"termina el programa, Cancelar", false, true, false, true, IDCANCEL, false, false, false, 0, 1, false},
      {"pide guardar, No, y termina", true, true, false, true, IDNO, false, false, true, 1, 0, true},
      {"pide guardar, Cancelar, y termina", true, true, false, true, IDCANCEL, false, false, false, 1, 1, false},
      {"pide guardar, No, una tecla, y termina", true, true, false, true, IDNO, true, false, true, 1, 1, true},
      {"pide guardar, No, el checkpoint se completa, y termina", true, true, false, true, IDNO, false, true, true,
       1, 1, true},
      {"pide guardar, Si, y termina", true, true, true, true, IDYES, false, false, true, 1, 0, true},
  };
  GestorSesionSimulado gestor;
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    v().show();
    if (caso.guardado) {
      (void)ObraConDosPlanos();
      ASSERT_FALSE(HasFailure());
    }
    if (caso.modificado) ModificaProyecto();
    else ObtenProyecto()->modificado = 0;
    cajas_.clear();
    RegistraCajas(caso.respuesta);
    const int pedidos = ObtenNumCierresPedidos();
    bool sesionSigue = false;
    const bool terminado = ComandoEnElBucle([&] {
      ASSERT_FALSE(HayComandoEnCurso());
      if (caso.pideGuardar) {
        gestor.PideGuardar(&sesionSigue);
        EXPECT_TRUE(v().isVisible()) << "the request to save closed the window";
      }
      if (caso.teclaEntreMedias) QTest::keyClick(&v(), Qt::Key_Shift);
      if (caso.checkpointCompleto) gestor.CompletaCheckpoint();
      if (caso.terminaPrograma) gestor.TerminaPrograma();
    });
    EXPECT_EQ(ObtenNumCierresPedidos(), pedidos + caso.terminaPrograma);
    EXPECT_EQ(PreguntasSesion(), caso.preguntasSesion) << ::testing::PrintToString(cajas_);
    EXPECT_EQ(PreguntasGuardar(), caso.preguntasCierre) << ::testing::PrintToString(cajas_);
    EXPECT_EQ(cajas_.size(), static_cast<size_t>(caso.preguntasSesion + caso.preguntasCierre))
        << ::testing::PrintToString(cajas_);
    if (caso.pideGuardar) {
      EXPECT_EQ(sesionSigue, caso.sesionSigue) << "whether the session may go on";
    }
    if (caso.respuesta == IDYES) {
      EXPECT_EQ(ObtenProyecto()->modificado, 0) << "the session's Yes did not save";
    }
    EXPECT_EQ(v().isVisible(), !caso.termina);
    EXPECT_EQ(terminado, caso.termina) << "whether the event loop ended";
  }
}

// The session's save question answered No, then a close from outside of any other kind: a signal
// (SIGTERM, SIGHUP, SIGINT, also long after the No), the catalogue program's close over the bus, an
// end of the program that no message of the session manager brought, the session manager's end that
// comes after the checkpoint's completion. That No answered its own question: each of them asks the
// close's question (here Cancel, and the program goes on with its changes). On the old code each
// closed the program at once with no question, the changes lost.
TEST_F(CierreDesdeFueraPrincipal, UnNoALaSesionSoloContestaSuPreguntaYLosCierresSiguientesPreguntan) {
  GestorSesionSimulado gestor;
  struct Caso {
    const char *nombre;
    std::function<void()> cierra;
    bool completaCheckpoint;
  };
  const Caso casos[] = {
      {"SIGTERM", [this] { EnviaSennal(SIGTERM); }, false},
      {"SIGHUP", [this] { EnviaSennal(SIGHUP); }, false},
      {"SIGINT", [this] { EnviaSennal(SIGINT); }, false},
      {"SIGTERM tras completarse el checkpoint", [this] { EnviaSennal(SIGTERM); }, true},
      {"el cierre del catalogo por el bus",
       [] {
         MensajeBus cierra;
         cierra.tipo = TipoMensajeBus::CIERRA;
         (void)ProcVentanaMensajesCatalogo(0, cierra);
       },
       false},
      {"un fin del programa sin mensaje del gestor de sesion", [] { QCoreApplication::quit(); }, false},
      {"el fin de la sesion tras completarse el checkpoint", [&gestor] { gestor.TerminaPrograma(); }, true},
  };
  ASSERT_TRUE(ObtenAccionesVentanaMensajes().terminaPrograma) << "the bus's close has no action";
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    v().show();
    ModificaProyecto();
    cajas_.clear();
    RegistraCajas(IDNO, IDCANCEL);
    const int pedidos = ObtenNumCierresPedidos();
    bool sesionSigue = false;
    const bool terminado = ComandoEnElBucle([&] {
      gestor.PideGuardar(&sesionSigue);
      if (caso.completaCheckpoint) gestor.CompletaCheckpoint();
      caso.cierra();
    });
    EXPECT_TRUE(sesionSigue);
    EXPECT_EQ(ObtenNumCierresPedidos(), pedidos + 1);
    EXPECT_EQ(PreguntasSesion(), 1) << ::testing::PrintToString(cajas_);
    EXPECT_EQ(PreguntasGuardar(), 1) << "the close did not ask: " << ::testing::PrintToString(cajas_);
    EXPECT_EQ(cajas_.size(), 2U) << ::testing::PrintToString(cajas_);
    EXPECT_TRUE(v().isVisible()) << "the window closed";
    EXPECT_FALSE(terminado) << "the program ended";
    EXPECT_EQ(ObtenProyecto()->modificado, 1) << "the changes were lost";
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
