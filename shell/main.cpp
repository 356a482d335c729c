// The program's entry: the application, the modules and the start-up, the main window, the hidden
// window that receives the catalogue program's messages, the message loop, and the shutdown once
// the main window has gone (before the application object is destroyed). The program reads no
// arguments of its own; Qt's (-platform, -display …) are Qt's.
//
// A close request from outside (SIGTERM, SIGINT, the desktop session ending) runs the main
// window's close action, as its close box does: the save question, then the loop ends and the
// shutdown runs. The signal handler only writes a byte into a pipe; the loop does the work.
#include "database/ventana_mensajes_catalogo.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "shell/form_principal.h"
#include "shell/inicio_programa.h"
#include "shell/registro_textos_ventanas.h"

#include <QApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_tuboSennales[2] = {-1, -1};
// A close was asked for before the main window existed: it closes as soon as it is shown.
bool g_cierrePendiente = false;

void ManejadorSennal(int) {
  const int guardado = errno;
  const char c = 1;
  [[maybe_unused]] const ssize_t n = write(g_tuboSennales[1], &c, 1);
  errno = guardado;
}

bool g_ventanaMostrada = false;

void PideCierre() {
  if (!g_ventanaMostrada || !FormPrincipal)
    g_cierrePendiente = true;
  else if (FormPrincipal->isVisible())
    FormPrincipal->close();
  else
    QCoreApplication::exit(0); // the window has already gone: only the loop is left to end
}

void InstalaSennales(QApplication &app) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_tuboSennales) != 0) return;
  fcntl(g_tuboSennales[1], F_SETFL, O_NONBLOCK);
  auto *aviso = new QSocketNotifier(g_tuboSennales[0], QSocketNotifier::Read, &app);
  QObject::connect(aviso, &QSocketNotifier::activated, &app, [] {
    char basura[64];
    [[maybe_unused]] const ssize_t n = read(g_tuboSennales[0], basura, sizeof basura);
    PideCierre();
  });
  struct sigaction accion {};
  accion.sa_handler = ManejadorSennal;
  sigemptyset(&accion.sa_mask);
  accion.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &accion, nullptr);
  sigaction(SIGINT, &accion, nullptr);
  sigaction(SIGHUP, &accion, nullptr);
  // The session asks before it ends: the close action decides, as for the close box.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager &) { PideCierre(); });
}

// The arguments handed to Qt: the program's own, and the platform list PlataformaQtPorDefecto gives
// when nothing else chose the platform.
std::vector<char *> ArgumentosQt(int argc, char **argv, std::string &plataforma) {
  std::vector<char *> argumentos(argv, argv + argc);
  plataforma = PlataformaQtPorDefecto(std::vector<std::string>(argv, argv + argc), std::getenv("QT_QPA_PLATFORM"),
                                      std::getenv("XDG_SESSION_TYPE"), std::getenv("DISPLAY"),
                                      std::getenv("WAYLAND_DISPLAY"));
  if (!plataforma.empty()) {
    static char opcion[] = "-platform";
    argumentos.push_back(opcion);
    argumentos.push_back(plataforma.data());
  }
  argumentos.push_back(nullptr);
  return argumentos;
}

void MuestraExcepcion(const char *texto) {
  MuestraCajaMensaje(nullptr, texto ? texto : "", "ORBEL", MB_OK | MB_ICONERROR);
}

} // namespace

int main(int argc, char **argv) {
  // Before Qt looks for its runtime folder: the program's own private folder, not a warning.
  (void)PonCarpetaEjecucionPrivada();
  std::string plataforma;
  std::vector<char *> argumentos = ArgumentosQt(argc, argv, plataforma);
  int argumentosQt = static_cast<int>(argumentos.size()) - 1;
  QApplication app(argumentosQt, argumentos.data());
  // Numbers are written and read with a point, whatever the desktop's language.
  std::setlocale(LC_NUMERIC, "C");
  app.setQuitOnLastWindowClosed(false);
  InstalaSennales(app);
  // What the windows show, into the file ORBEL_REGISTRO_TEXTOS names (nothing without it).
  (void)InstalaRegistroTextosVentanas(app);

  int codigo = 0;
  QPointer<TFormPrincipal> principal;
  try {
    IniciaModulosPrograma();
    InicializaPrograma();
    // The main window's panels read the catalogues' entries of the settings as it is built.
    EnLoteAjustes([&principal] { principal = new TFormPrincipal(); });
    principal->show();
    g_ventanaMostrada = true;
    VentanaMensajesCatalogo();
    // A close asked for during start-up: once the loop runs (the close action ends the loop, so
    // it must not run before the loop has started).
    if (g_cierrePendiente)
      QMetaObject::invokeMethod(
          &app, [] { PideCierre(); }, Qt::QueuedConnection);
    codigo = app.exec();
  } catch (const std::exception &e) {
    MuestraExcepcion(e.what());
    codigo = EXIT_FALLO_ARRANQUE;
  } catch (...) {
    MuestraExcepcion("");
    codigo = EXIT_FALLO_ARRANQUE;
  }
  delete principal.data();
  FinalizaPrograma();
  return codigo;
}
