#include "shell/cierre_desde_fuera.h"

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

void ManejadorSennal(int) {
  const int guardado = errno;
  const char c = 1;
  [[maybe_unused]] const ssize_t n = write(g_tuboSennales[1], &c, 1);
  errno = guardado;
}

void PideCierre() {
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
    TrasComandoEnCurso([generacion = g_generacion] {
      if (generacion != g_generacion) return;
      g_esperaComando = false;
      PideCierre();
    });
    return;
  }
  if (FormPrincipal->isVisible()) {
    g_sirviendo = true;
    FormPrincipal->close();
    g_sirviendo = false;
  } else {
    QCoreApplication::exit(0); // the window has already gone: only the loop is left to end
  }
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
    if (evento->type() != QEvent::Quit || !evento->spontaneous() || receptor != QCoreApplication::instance())
      return false;
    if (!g_ventanaMostrada || !FormPrincipal) return false;
    ++g_cierresPedidos;
    PideCierre();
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
  // The session asks before it ends: the close action decides, as for the close box; what it cannot
  // serve now puts the session's end off.
  g_sesion = QObject::connect(
      &app, &QGuiApplication::commitDataRequest, &app,
      [](QSessionManager &sesion) {
        if (!AtiendeFinDeSesion()) sesion.cancel();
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

bool AtiendeFinDeSesion() {
  ++g_cierresPedidos;
  PideCierre();
  // Qt tells the session manager that the program is done as soon as this returns, and the session
  // then ends: a close that waits (for a command the user is in, for the main window, or for the
  // close action's save question already up) or that the user refused must hold the session.
  return CierreServido() && !g_esperaComando && !g_cierrePendiente;
}

int ObtenNumCierresPedidos() { return g_cierresPedidos; }
