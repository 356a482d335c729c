// The program's entry: the application, the modules and the start-up, the main window, the hidden
// window that receives the catalogue program's messages, the message loop, and the shutdown once
// the main window has gone (before the application object is destroyed). The program reads no
// arguments of its own; Qt's (-platform, -display …) are Qt's.
//
// A close asked for from outside (SIGTERM, SIGINT, SIGHUP, the desktop session ending) runs the
// main window's close action, as its close box does (shell/cierre_desde_fuera.h).
#include "database/ventana_mensajes_catalogo.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "shell/cierre_desde_fuera.h"
#include "shell/form_principal.h"
#include "shell/inicio_programa.h"
#include "shell/registro_textos_ventanas.h"

#include <QApplication>
#include <QPointer>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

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
  (void)InstalaCierreDesdeFuera(app); // without it the signals end the program at once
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
    VentanaMensajesCatalogo();
    VentanaPrincipalMostrada();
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
