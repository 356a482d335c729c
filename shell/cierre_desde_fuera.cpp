#include "shell/cierre_desde_fuera.h"

#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/protege_manejador.h"
#include "core/texto_nombrado.h"
#include "platform/mensajes_pendientes.h"
#include "shell/form_principal.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSennales[] = {SIGTERM, SIGINT, SIGHUP};

int g_tuboSennales[2] = {-1, -1};
QPointer<QSocketNotifier> g_aviso;
QMetaObject::Connection g_sesion;
bool g_ventanaMostrada = false;
// A close was asked for before the main window existed: it closes as soon as it is shown.
bool g_cierrePendiente = false;
// A close waits for the command under way; the generation tells a wait of the handlers installed now
// from one of handlers taken away since (the tests install them again and again).
bool g_esperaComando = false;
int g_generacion = 0;
// The main window's close action runs for a close from outside: another one asked meanwhile (while
// its save question is up) is the same.
bool g_sirviendo = false;
int g_cierresPedidos = 0;
// The session's request to save waits for the command under way (its question comes after it).
bool g_guardadoEspera = false;
// The user answered No to the session's save question and has given the program no key or click
// since. That No answers its own question only: the one close it spares a second question is the
// end of the same logout, the session manager's end of the program in the very next message the
// session manager sends after its request (a checkpoint's next message is its completion, never an
// end). Every other close, a signal, the catalogue's, a later end of the session, asks.
bool g_cambiosDescartados = false;
// The session manager's messages delivered so far, the one being delivered (0: none), and the one
// that brought the request to save the No answered.
int g_mensajesGestor = 0;
int g_mensajeGestorEnCurso = 0;
int g_mensajePideGuardar = -1;
// The tests' stand-in for the session manager's connection: the parent of its socket notifier.
const QObject *g_gestorSesionPrueba = nullptr;

void ManejadorSennal(int) {
  const int guardado = errno;
  const char c = 1;
  [[maybe_unused]] const ssize_t n = write(g_tuboSennales[1], &c, 1);
  errno = guardado;
}

// `finDeLaSesionDelNo`: the close is the end of the logout whose save question the user has just
// answered No; it alone closes without the close's question.
void PideCierre(bool finDeLaSesionDelNo = false) {
  if (!g_ventanaMostrada || !FormPrincipal) {
    g_cierrePendiente = true;
    return;
  }
  if (g_sirviendo || g_esperaComando) return;
  // A command under way (a dialog, a box or a progress form in its middle) ends first, as the user
  // ends it; the close comes after it, from the event loop. Run now, the close would be refused as
  // the click on the busy window's close box it looks like.
  if (HayComandoEnCurso()) {
    g_esperaComando = true;
    TrasComandoEnCurso([generacion = g_generacion, finDeLaSesionDelNo] {
      if (generacion != g_generacion) return;
      g_esperaComando = false;
      PideCierre(finDeLaSesionDelNo && g_cambiosDescartados);
    });
    return;
  }
  // The close's question answers a request to save that waits too.
  g_guardadoEspera = false;
  if (FormPrincipal->isVisible()) {
    g_sirviendo = true;
    if (finDeLaSesionDelNo && g_cambiosDescartados) (void)FormPrincipal->CierraSinPreguntaGuardar();
    else FormPrincipal->close();
    g_sirviendo = false;
  } else {
    QCoreApplication::exit(0); // the window has already gone: only the loop is left to end
  }
}

// The session's save question for a modified project (Yes saves, No leaves the changes, Cancel keeps
// them), as a command of its own: a close asked for meanwhile waits for the answer. True when the
// session may go on.
bool PreguntaGuardarSesion() {
  if (!FormPrincipal || !FormPrincipal->isVisible()) return true;
  bool sigue = false;
  (void)ProtegeManejador(FormPrincipal, [&] {
    sigue = PreguntaGuardarProyecto(TextoNombrado("SESION_PIDE_GUARDAR",
                                                  "La sesión del escritorio pide guardar el trabajo.\n"
                                                  "El proyecto \"%s\" ha sido modificado\n"
                                                  "¿ Desea grabarlo ahora ?")) != GUARDAR_PROYECTO_PARA;
  });
  g_cambiosDescartados = sigue && (ObtenProyecto()->modificado || ObtenPlanoActual()->modificado);
  return sigue;
}

// A message of the session manager reaching the program: the activation of the socket notifier of
// Qt's session support (its receiver of the session manager's connection), which reads and handles
// one message, a request to save or the end of the program among them, before it returns.
bool EsMensajeGestorSesion(const QObject *receptor, const QEvent *evento) {
  if (evento->type() != QEvent::SockAct) return false;
  const QObject *padre = receptor->parent();
  return padre && (padre == g_gestorSesionPrueba ||
                   std::strcmp(padre->metaObject()->className(), "QSmSocketReceiver") == 0);
}

// Whether the close from outside has been served and the program is ending: the main window shown
// and closed since (its close action accepted), or gone.
bool CierreServido() { return g_ventanaMostrada && (!FormPrincipal || !FormPrincipal->isVisible()); }

// The window system's end of the program: the session manager's end of the session, or a quit asked
// of the platform (QCoreApplication::quit() goes the same way). Qt delivers it as a spontaneous Quit
// to the application, whose handling closes every top-level window, the active modal dialog first,
// and retries until none is visible. In a command's middle the main window's close from that loop is
// dropped (the window was open when the command began) yet reported done, so that loop would retry
// for ever with the command's dialog already gone. Once the main window is shown, the end is a close
// from outside instead: the close action, after the command under way. Before, Qt's own.
class FiltroFinPrograma : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *receptor, QEvent *evento) override {
    // The user back at the program: the No to the session's question was for that session's end only.
    if (g_cambiosDescartados && evento->spontaneous() &&
        (evento->type() == QEvent::KeyPress || evento->type() == QEvent::MouseButtonPress))
      g_cambiosDescartados = false;
    // The message is delivered here, so that what it brings (the end of the program) is known to
    // come from the session manager, and from which of its messages.
    if (EsMensajeGestorSesion(receptor, evento)) {
      const int previo = g_mensajeGestorEnCurso;
      g_mensajeGestorEnCurso = ++g_mensajesGestor;
      (void)receptor->event(evento);
      g_mensajeGestorEnCurso = previo;
      return true;
    }
    if (evento->type() != QEvent::Quit || !evento->spontaneous() || receptor != QCoreApplication::instance())
      return false;
    if (!g_ventanaMostrada || !FormPrincipal) return false;
    ++g_cierresPedidos;
    // The end of the logout whose request the user answered No: the session manager's end of the
    // program, in the message that follows the request's. Without a session manager's message
    // (QCoreApplication::quit(), the catalogue's close) it is not the session's end.
    const bool finDeLaSesionDelNo = g_cambiosDescartados && g_mensajeGestorEnCurso != 0 &&
                                    g_mensajeGestorEnCurso == g_mensajePideGuardar + 1;
    PideCierre(finDeLaSesionDelNo);
    // Accepted only once the program is ending; the close action decides, as for the close box.
    evento->setAccepted(CierreServido());
    return true;
  }
};

QPointer<FiltroFinPrograma> g_filtroFin;

void CierraTubo() {
  for (int &fd : g_tuboSennales) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

} // namespace

bool InstalaCierreDesdeFuera(QApplication &app) {
  if (g_tuboSennales[0] >= 0) return true;
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_tuboSennales) != 0) return false;
  fcntl(g_tuboSennales[1], F_SETFL, O_NONBLOCK);
  g_aviso = new QSocketNotifier(g_tuboSennales[0], QSocketNotifier::Read, &app);
  QObject::connect(g_aviso, &QSocketNotifier::activated, &app, [] {
    char basura[64];
    [[maybe_unused]] const ssize_t n = read(g_tuboSennales[0], basura, sizeof basura);
    ++g_cierresPedidos;
    PideCierre();
  });
  struct sigaction accion {};
  accion.sa_handler = ManejadorSennal;
  sigemptyset(&accion.sa_mask);
  accion.sa_flags = SA_RESTART;
  for (const int sennal : kSennales) sigaction(sennal, &accion, nullptr);
  // The session asks to save: the session's question, the program going on; what it cannot serve
  // now, or the user's Cancel, puts the session's end off.
  g_sesion = QObject::connect(
      &app, &QGuiApplication::commitDataRequest, &app,
      [](QSessionManager &sesion) {
        if (!AtiendeSesionPideGuardar()) sesion.cancel();
      },
      Qt::DirectConnection);
  g_filtroFin = new FiltroFinPrograma(&app);
  app.installEventFilter(g_filtroFin);
  return true;
}

void QuitaCierreDesdeFuera() {
  struct sigaction accion {};
  accion.sa_handler = SIG_DFL;
  sigemptyset(&accion.sa_mask);
  for (const int sennal : kSennales) sigaction(sennal, &accion, nullptr);
  delete g_aviso.data();
  delete g_filtroFin.data();
  QObject::disconnect(g_sesion);
  CierraTubo();
  g_ventanaMostrada = false;
  g_cierrePendiente = false;
  g_esperaComando = false;
  g_guardadoEspera = false;
  g_cambiosDescartados = false;
  g_mensajesGestor = 0;
  g_mensajeGestorEnCurso = 0;
  g_mensajePideGuardar = -1;
  g_gestorSesionPrueba = nullptr;
  ++g_generacion;
  g_cierresPedidos = 0;
}

void VentanaPrincipalMostrada() {
  g_ventanaMostrada = true;
  if (g_cierrePendiente) {
    g_cierrePendiente = false;
    QMetaObject::invokeMethod(qApp, [] { PideCierre(); }, Qt::QueuedConnection);
  }
}

bool AtiendeSesionPideGuardar() {
  // A new question: an earlier No does not answer it. The session's end that may follow is the next
  // message of the session manager after this one.
  g_cambiosDescartados = false;
  g_mensajePideGuardar = g_mensajesGestor;
  // Before the main window nothing of the user's is open to save.
  if (!g_ventanaMostrada || !FormPrincipal) return true;
  // Qt tells the session manager that the program has saved as soon as this returns: a question
  // that waits (for a command the user is in, or behind the close's question already up) holds the
  // session.
  if (HayComandoEnCurso()) {
    if (!g_sirviendo && !g_esperaComando && !g_guardadoEspera) {
      g_guardadoEspera = true;
      TrasComandoEnCurso([generacion = g_generacion] {
        if (generacion != g_generacion || !g_guardadoEspera) return;
        g_guardadoEspera = false;
        // A close asked for since waits too, after this: its question is the one.
        if (g_esperaComando) return;
        (void)PreguntaGuardarSesion();
      });
    }
    return false;
  }
  return PreguntaGuardarSesion();
}

int ObtenNumCierresPedidos() { return g_cierresPedidos; }

void PonGestorSesionParaPruebas(const QObject *emisor) { g_gestorSesionPrueba = emisor; }
