// The program's start-up and shutdown: the modules every later step needs (the catalogue
// protocol's messages, the data module, the tables of calls between the modules and up into the
// windows), the start-up that builds every program-wide object before the main window exists
// (InicializaPrograma), the check that the program runs on the machine it was built for
// (CompruebaArquitectura) and the shutdown routine (FinalizaPrograma).
//
// Start-up is sequential on the main thread. A fatal step shows its message and ends the process
// through TerminaPrograma: exit code 0 for the second instance and for "Cerrar Orbel" in the
// projects-folder dialog, EXIT_FALLO_ARRANQUE for every failure. From the registration of the
// shutdown routine on, every end of the process runs it first, once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Exit code of a start-up that failed (architecture, folders, installation, catalogue, project).
inline constexpr int EXIT_FALLO_ARRANQUE = 1;

// Registered messages of the catalogue link and the data module. The entry calls it before
// InicializaPrograma; tests that start the program do the same. (Start-up itself fills the tables
// of calls up into the windows, once the INI objects and the string table exist.)
void IniciaModulosPrograma();

// Start-up: every program-wide object, the open project included, and every table of calls up
// into the user interface (InstalaFuncionesInterfaz). Ends the process itself on a fatal failure
// (after its message).
void InicializaPrograma();

// Runs what follows start-up and reads the settings again (the main window's construction, whose
// panels read the catalogues' entries) as one settings batch, as start-up is: each settings file
// read at most once, what it changes written once at the end; a file that could not be written
// is said, as at start-up, unless start-up said it already.
void EnLoteAjustes(const std::function<void()> &paso);

// True when the program must not run on this machine, after string 1836 naming the machine's
// native architecture. The refusal protects the results from emulation: a build runs on the
// machine it was built for (and a 32-bit x86 or ARM build on its 64-bit sibling, which runs it
// natively); any other native machine, or one the system cannot name, is refused.
bool CompruebaArquitectura();
// The verdict alone, on machine names as the system gives them ("x86_64", "i686", "aarch64" …).
bool EsArquitecturaAceptada(const std::string &nativa, const std::string &programa);
// The name string 1836 shows: "IA32/AMD32", "AMD64", "ARM", "ARM64", the machine's own name for
// any other, and the text of string 15 when the system cannot name it (empty name).
std::string NombreArquitecturaMostrado(const std::string &nativa);
// Tests: the native machine name CompruebaArquitectura takes in place of the system's (an empty
// text: a system that cannot tell); nullopt gives the system's back.
void PonArquitecturaNativaPrueba(std::optional<std::string> maquina);

// The platform list the program gives Qt (-platform) when nothing chose one: "xcb;xcb;xcb" in an
// X11 session, so that an X server that accepts the connection and drops it (a busy virtual one
// does, now and then) is tried again instead of ending the start with Qt's fatal "could not connect
// to display" before any window; a display that cannot be reached at all still ends the start, after
// the last try. Empty (Qt's own choice) when the user gave -platform (or --platform) among the
// arguments, when QT_QPA_PLATFORM is set, when there is no DISPLAY, or in a Wayland session.
std::string PlataformaQtPorDefecto(const std::vector<std::string> &argumentos, const char *qtQpaPlatform,
                                   const char *xdgSessionType, const char *display, const char *waylandDisplay);

// Shutdown: tells the catalogue programs to close their windows, then releases every
// program-wide module in the documented order (the working folder is deleted). Runs once: later
// calls do nothing until the next InicializaPrograma. The entry calls it after the message loop
// and the windows are gone, before the application object is destroyed; an exit() after start-up
// registered it runs it too.
void FinalizaPrograma();
bool EstaFinalizadoPrograma();

// Ends the process with the code: runs the shutdown routine first when start-up has registered
// it, then exit(). Never returns.
[[noreturn]] void TerminaPrograma(int codigo);

// The program path, its folder and the user INI keys written at start-up (for the technical view).
const std::string &ObtenRutaProgramaArranque();
const std::string &ObtenCarpetaProgramaArranque();
// The VERSION value: the build's date and time, "Jan 13 2025,19:34:12".
std::string TextoVersionCompilacion();
