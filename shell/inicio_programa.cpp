#include "shell/inicio_programa.h"

#include "shell/form_catalogos.h"

#include "calculation/fotometrias_plano.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/rejilla_calculo.h"
#include "core/carpetas_configuracion.h"
#include "core/comprueba_dir_escribible.h"
#include "core/configuracion_general.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "core/texto_error_sistema.h"
#include "core/texto_nombrado.h"
#include "core/utilidades_sistema.h"
#include "core/version_fichero.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/ficheros_base_datos.h"
#include "database/mensajes_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "database/productos_preseleccionados.h"
#include "platform/arquitectura.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/codificacion.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "platform/perfil_privado.h"
#include "platform/traduccion_qt.h"
#include "shell/estado_programa.h"
#include "shell/form_dir_proy_no_valido_cambiar.h"
#include "shell/funciones_interfaz.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> g_arquitecturaPrueba;
std::string g_rutaPrograma;
std::string g_carpetaPrograma;
bool g_finalizado = false;
// Start-up has registered the shutdown routine in this run (the exits before it release nothing).
bool g_registrada = false;
// The settings files whose trouble this start has already told the user of.
std::set<std::string> g_ajustesAvisados;

void FinalizaAlSalir() {
  if (g_registrada) FinalizaPrograma();
}

void Mensaje(const std::string &texto, int titulo, uint32_t tipo) {
  MuestraCajaMensaje(nullptr, texto, TextoCadena(titulo), tipo);
}

// A settings file that is not one (a folder, a broken link, links in a loop, a pipe) or cannot be
// read gives nothing but empty values: the user is told which file and what is wrong with it
// before the first question those empty values raise (the projects folder), and start-up goes on.
void AvisaFicheroAjustes(const char *fichero, const std::string &contenido) {
  if (!fichero || !*fichero) return;
  const DiagnosticoFicheroPerfil d = DiagnosticaFicheroPerfil(fichero);
  std::string problema;
  switch (d.estado) {
  case EstadoFicheroPerfil::UTILIZABLE: return;
  case EstadoFicheroPerfil::CARPETA: problema = TextoNombrado("AJUSTES_ES_CARPETA", "es una carpeta."); break;
  case EstadoFicheroPerfil::ENLACE_ROTO:
    problema = FormateaC(TextoNombrado("AJUSTES_ENLACE_ROTO", "es un enlace a:\n\n %s\n\nque no existe."),
                         d.destino.c_str());
    break;
  case EstadoFicheroPerfil::BUCLE_ENLACES:
    problema = TextoNombrado("AJUSTES_BUCLE_ENLACES",
                             "es un enlace que no lleva a ningún fichero: sus enlaces forman un bucle.");
    break;
  case EstadoFicheroPerfil::NO_ORDINARIO:
    problema = TextoNombrado("AJUSTES_NO_ORDINARIO",
                             "no es un fichero ordinario (es una tubería, un dispositivo o un socket).");
    break;
  case EstadoFicheroPerfil::ILEGIBLE:
    problema = FormateaC(TextoNombrado("AJUSTES_ILEGIBLE", "no se puede leer. %s"),
                         TextoErrorSistema(std::error_code(d.error, std::generic_category())).c_str());
    break;
  }
  // A broken link into a folder that exists is mended by the first write (which creates the file
  // the link leads to): a failure of that write is news, told when the settings are written.
  std::error_code ec;
  if (d.estado != EstadoFicheroPerfil::ENLACE_ROTO || !fs::is_directory(d.destino.parent_path(), ec))
    g_ajustesAvisados.insert(fichero);
  Mensaje(
      FormateaC(TextoNombrado("AJUSTES_FICHERO_NO_VALIDO",
                              "El fichero de configuración:\n\n %s\n\n%s\n\nOrbel no encuentra en él %s."),
                fichero, problema.c_str(), contenido.c_str()),
      15, MB_OK | MB_ICONEXCLAMATION);
}

// Ends the settings batch of start-up: a settings file that could not be written is told once,
// with its name and why; what it was to keep holds for this run.
void CierraLoteAjustes() {
  std::vector<FalloEscrituraPerfil> fallos;
  if (CierraLotePerfiles(&fallos)) return;
  for (const FalloEscrituraPerfil &f : fallos) {
    if (!g_ajustesAvisados.insert(f.fichero.string()).second) continue;
    Mensaje(FormateaC(TextoNombrado("AJUSTES_NO_GUARDADOS",
                                    "No se pudo guardar la configuración en el fichero:\n\n %s\n\n%s\n\nLo "
                                    "cambiado en la configuración vale solo hasta cerrar Orbel."),
                      f.fichero.c_str(),
                      TextoErrorSistema(std::error_code(f.error, std::generic_category())).c_str()),
            15, MB_OK | MB_ICONEXCLAMATION);
  }
}

// A settings batch an exception cuts short is ended too (without a word: the exception is said).
struct CierraLoteAlSalir {
  ~CierraLoteAlSalir() { (void)CierraLotePerfiles(); }
};

// The machine names of one family, in one spelling.
std::string NormalizaMaquina(const std::string &m) {
  if (m == "x86_64" || m == "amd64" || m == "x64") return "x86_64";
  if (m == "x86" || (m.size() == 4 && m[0] == 'i' && m.substr(2) == "86")) return "i686";
  if (m == "aarch64" || m == "arm64" || m == "aarch64_be") return "aarch64";
  if (m.rfind("arm", 0) == 0) return "arm";
  return m;
}

std::string QuitaSeparadoresFinales(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Step 3: the default signage switch of new projects, "SI" in the user INI's SENNALIZACION key (in
// any case); off otherwise, and when the key is missing.
uint8_t LeeSennalizacionDefecto() {
  const GestorFichConfig *ini = ObtenIniUsuario();
  return ini && IgualSinMayusculas(ini->LeeValor("QORVE", "SENNALIZACION", 16), "SI") ? 1 : 0;
}

// The reason a folder that failed the writability test cannot be written, when the disk is full:
// two line breaks and the system's sentence; else nothing.
std::string MotivoDiscoLleno(const std::string &carpeta) {
  std::error_code causa;
  (void)CompruebaDirEscribible(carpeta, causa);
  return EsDiscoLleno(causa) ? "\n\n" + TextoErrorSistema(causa) : std::string();
}

// Step 13: the project manager; its fatal results end the process after their message.
void IniciaProyectos() {
  const int r = IniciaGestorProyectos();
  if (r == 0 || r == 5) return;
  switch (r) {
  case 1:
    Mensaje(FormateaC(TextoCadena(315), ObtenDirTemporal().c_str()), 8, MB_OK | MB_ICONEXCLAMATION);
    break;
  case 2:
    Mensaje(FormateaC(TextoCadena(316), ObtenDirTemporal().c_str()) + MotivoDiscoLleno(ObtenDirTemporal()), 8,
            MB_OK | MB_ICONEXCLAMATION);
    break;
  case 3:
    Mensaje(FormateaC(TextoCadena(315), ObtenDirTrabajo().c_str()), 8, MB_OK | MB_ICONEXCLAMATION);
    break;
  case 7: Mensaje(FormateaC(TextoCadena(315), ObtenCarpetaUsuario()), 8, MB_OK); break;
  case 8:
    Mensaje(FormateaC(TextoCadena(316), ObtenCarpetaUsuario()) + MotivoDiscoLleno(ObtenCarpetaUsuario()), 8, MB_OK);
    break;
  default: break;
  }
  TerminaPrograma(EXIT_FALLO_ARRANQUE);
}

// Step 14: where the catalogue program finds this program.
void EscribeClavesQorve(const std::string &temporal) {
  GestorFichConfig *ini = ObtenIniUsuario();
  const std::string version = TextoVersionCompilacion();
  const std::string temp = LeeVariableEntorno("TEMP").value_or("").substr(0, 1023);
  const std::string exportacion = (fs::path(temporal) / "proyecto.mdb").string();
  const std::pair<const char *, std::string> claves[] = {
      {"VERSION", version}, {"PROGQORVE", g_rutaPrograma},  {"DIRQORVE", g_carpetaPrograma},
      {"DIRTEMP", temp},    {"FICHEROEXPORT", exportacion}, {"FICHEROCONFIG", ini->ObtenRuta()},
  };
  for (const auto &[clave, valor] : claves) {
    // A path whose name is not UTF-8 is not stored: the settings are kept in UTF-8, and converted it
    // would name another folder. The key is left out rather than left naming an earlier one.
    // Start-up goes on when the INI cannot be written: the catalogue program then reads the keys an
    // earlier start left, which name this same installation.
    if (!EsUtf8Valido(valor))
      (void)ini->BorraValor("QORVE", clave);
    else
      (void)ini->EscribeValor("QORVE", clave, valor.c_str());
  }
}

// Step 15: a usable projects folder, or the dialog that asks for one.
void CompruebaDirProyectos() {
  const std::string carpeta = ObtenIniUsuario()->LeeValor("QORVE", "DIRPROYECTOS", 1024);
  std::error_code causa;
  const int r = carpeta.empty() ? DIR_NO_EXISTE : CompruebaDirEscribible(carpeta, causa);
  if (r == DIR_ESCRIBIBLE) {
    PonDirProyectos(carpeta.c_str());
    return;
  }
  const std::string mensaje = MensajeDirProyectosNoValido(r, carpeta, causa);
  int resultado;
  {
    TFormDirProyNoValidoCambiar dialogo(nullptr, carpeta.c_str(), mensaje.c_str());
    resultado = dialogo.exec();
  }
  if (resultado == DIR_PROY_CERRAR_ORBEL) TerminaPrograma(0);
}

// Step 16.
void PonValoresPorDefecto() {
  PonNombresPorDefecto(TextoCadena(2), TextoCadena(2));
  PonTextoVersion("ORBEL");
  PonToleraVersionNueva(false);
  CargaObjetivosPorDefecto();
  CargaListasNormativas();
  PonIndicadorSennalizacionDefecto(ObtenGestorSennalizacion().ObtenSennalizacionDefecto());
  CargaConfiguracionGeneral();
}

// Step 19: the working catalogue among the installed ones, and the catalogue of new projects.
void EligeCatalogoTrabajo() {
  Lista *lista = ObtenListaCatalogos();
  DatosCatalogo *elegido = EligeCatalogoInstalado(lista);
  DatosCatalogo *propio = nullptr;
  if (!elegido || !elegido->catalogo) {
    std::string nombre = BuscaCatalogoPreseleccionado();
    if (nombre.empty()) {
      Mensaje(TextoCadena(320), 21, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
      nombre = "XXX_000";
    }
    propio = CreaDatosCatalogoDesdeNombre(nombre.c_str(), ObtenIniUsuario());
    if (!propio || !propio->catalogo) {
      LiberaDatosCatalogo(propio);
      ListaDestruye(lista);
      Mensaje(TextoCadena(20), 21, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
      TerminaPrograma(EXIT_FALLO_ARRANQUE);
    }
    elegido = propio;
  }
  const InfoCatalogo &c = *elegido->catalogo;
  PonCatalogoTrabajo(c.nombre.c_str());
  PonInfoCatalogoDefecto(c.nombre.c_str(), c.descripcion.c_str(), c.moneda, c.decimales, c.preciosEnCatalogo,
                         c.usaTablasSennalizacion);
  LiberaDatosCatalogo(propio);
  ListaDestruye(lista);
}

// Step 20: the project left in the working folder, or a new one.
void AbreProyectoInicial() {
  bool nuevo = true;
  bool leeUltimo = false;
  if (HayProyectoEnDirTrabajo()) {
    if (MuestraCajaMensaje(nullptr, TextoCadena(77), TextoCadena(15), MB_OKCANCEL) == IDOK) {
      if (CargaProyectoDirTrabajo() == 0) {
        // What was recovered was never saved: closing must still offer to save it.
        ObtenProyecto()->modificado = 1;
        LeeDirUltimoProyecto();
        nuevo = false;
      } else {
        Mensaje(TextoCadena(215), 15, MB_OK | MB_ICONEXCLAMATION);
        leeUltimo = true;
      }
    }
  }
  if (!nuevo) return;
  EnviaCierraBaseExportacion();
  PonAtiendeMensajesCatalogo(0);
  if (leeUltimo)
    LeeDirUltimoProyecto();
  else
    PonDirUltimoProyecto(ObtenDirProyectos());
  if (AbreProyecto(nullptr) == -1) {
    Mensaje(TextoCadena(502), 8, MB_OK | MB_ICONEXCLAMATION);
    TerminaPrograma(EXIT_FALLO_ARRANQUE);
  }
}

const char *NuloSiVacio(const std::string &s) { return s.empty() ? nullptr : s.c_str(); }

// Steps 21 and 22: the open project's catalogue and the link with its program.
void EnlazaCatalogoProyecto() {
  Proyecto *proyecto = ObtenProyecto();
  DatosCatalogo *deducido = nullptr;
  if (!proyecto->catalogo) {
    switch (DeduceCatalogoProyecto(*proyecto, &deducido)) {
    case DeduccionCatalogo::Deducida: break;
    case DeduccionCatalogo::SinNombre:
      Mensaje(TextoCadena(326), 21, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
      TerminaPrograma(EXIT_FALLO_ARRANQUE);
    case DeduccionCatalogo::SinDatos:
      LiberaDatosCatalogo(deducido);
      Mensaje(TextoCadena(20), 21, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
      TerminaPrograma(EXIT_FALLO_ARRANQUE);
    }
  }
  FinalizaEnlaceCatalogo();
  if (proyecto->catalogo) {
    EnlazaCatalogoSegunIni(proyecto->catalogo);
  } else if (deducido) {
    IniciaEnlaceCatalogo(deducido->catalogo, NuloSiVacio(deducido->programa),
                         NuloSiVacio(deducido->dirFotometrias), NuloSiVacio(deducido->dirPictogramas),
                         deducido->versionPrograma);
  }
  LiberaDatosCatalogo(deducido);
}

} // namespace

std::string TextoVersionCompilacion() {
  std::string texto = __DATE__;
  texto += ',';
  return texto += __TIME__;
}

const std::string &ObtenRutaProgramaArranque() { return g_rutaPrograma; }
const std::string &ObtenCarpetaProgramaArranque() { return g_carpetaPrograma; }

void IniciaModulosPrograma() {
  RegistraMensajesCatalogo();
  if (!ModuloDatosOLEDB) CreaModuloDatos();
}

bool EsArquitecturaAceptada(const std::string &nativa, const std::string &programa) {
  const std::string n = NormalizaMaquina(nativa);
  const std::string p = NormalizaMaquina(programa);
  if (n.empty() || p.empty()) return false;
  if (n == p) return true;
  // A 32-bit build on its 64-bit sibling runs on the processor itself, not emulated.
  return (p == "i686" && n == "x86_64") || (p == "arm" && n == "aarch64");
}

std::string NombreArquitecturaMostrado(const std::string &nativa) {
  const std::string n = NormalizaMaquina(nativa);
  if (n.empty()) return TextoCadena(15);
  if (n == "i686") return "IA32/AMD32";
  if (n == "x86_64") return "AMD64";
  if (n == "arm") return "ARM";
  if (n == "aarch64") return "ARM64";
  return nativa;
}

void PonArquitecturaNativaPrueba(std::optional<std::string> maquina) {
  g_arquitecturaPrueba = std::move(maquina);
}

bool CompruebaArquitectura() {
  const std::string nativa = g_arquitecturaPrueba ? *g_arquitecturaPrueba : ObtenNombreArquitecturaNativa();
  if (EsArquitecturaAceptada(nativa, ObtenNombreArquitecturaPrograma())) return false;
  Mensaje(FormateaC(TextoCadena(1836), NombreArquitecturaMostrado(nativa).c_str()), 15,
          MB_OK | MB_ICONEXCLAMATION);
  return true;
}

void TerminaPrograma(int codigo) {
  CierraLoteAjustes(); // what an interrupted start-up wrote
  // The shutdown runs here, before exit() starts destroying the program's static objects.
  if (g_registrada) FinalizaPrograma();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(codigo);
}

void InicializaPrograma() {
  g_finalizado = false;
  g_registrada = false;
  g_ajustesAvisados.clear();
  // The settings files are read once and written once for the whole start-up (up to the messages
  // to the catalogue program, which reads them); an exception out of it ends the batch too.
  AbreLotePerfiles();
  CierraLoteAlSalir cierraLote;

  // 1-4: folders, INI objects, signage manager, currencies, language (every later message is in
  // the chosen language).
  // Start-up goes on without the user folder: the settings kept there are then not written.
  (void)CreaCarpetaUsuario();
  CalculaCarpetaCompartida();
  CreaInisPrograma();
  IniciaGestorSennalizacion(LeeSennalizacionDefecto());
  IniciaTablaMonedas();
  IniciaIdioma();
  (void)PonIdiomaDialogosQt(ObtenTablaIdiomas()[ObtenIndiceIdioma()].codigo); // English without one
  // Every table of calls between the modules and up into the windows (the project manager's real
  // services and the RTF report's writers among them), before any step that uses one.
  InstalaFuncionesInterfaz();
  InstalaDialogosCatalogo(); // the catalogue chooser, "not available" and other-catalogue dialogs

  // 5. Before anything is written: a refused machine leaves no trace.
  if (CompruebaArquitectura()) TerminaPrograma(EXIT_FALLO_ARRANQUE);

  // 7. The program's own place: PROGQORVE, DIRQORVE and the parent of DATOS.
  g_rutaPrograma = ObtenRutaPrograma().string();
  g_carpetaPrograma = ObtenCarpetaPrograma().string();

  // 8. One instance per user; the second one leaves the INI and the working folder alone.
  const EstadoOtraInstancia instancia = CompruebaOtraInstancia("MUTEX_ORBEL");
  if (instancia == EstadoOtraInstancia::EN_EJECUCION) {
    EmiteAviso();
    Mensaje(TextoCadena(11), 15, MB_OK);
    TerminaPrograma(0);
  }
  // Without the lock a second copy could not be seen, and both would work in one working folder.
  if (instancia == EstadoOtraInstancia::SIN_BLOQUEO) {
    Mensaje(FormateaC(TextoNombrado("INSTANCIA_SIN_BLOQUEO",
                                    "Orbel no puede comprobar si ya está en ejecución: no tiene una carpeta "
                                    "temporal privada donde tomar su bloqueo.\n\n%s\n\nCompruebe la carpeta "
                                    "temporal (TMPDIR) y la carpeta de caché del usuario."),
                      ObtenCarpetaTemporalHabitual().c_str()),
            15, MB_OK | MB_ICONSTOP);
    TerminaPrograma(EXIT_FALLO_ARRANQUE);
  }

  // 10. From here on every end of the process runs the shutdown.
  static const bool registrada = [] { return std::atexit(FinalizaAlSalir) == 0; }();
  (void)registrada;
  g_registrada = true;

  // The settings files as this start found them, and what writes cut short left beside them.
  AvisaFicheroAjustes(ObtenIniUsuario() ? ObtenIniUsuario()->ObtenRuta() : nullptr,
                      TextoNombrado("AJUSTES_CONTENIDO_USUARIO",
                                    "su configuración (la carpeta de proyectos, el idioma, los catálogos)"));
  AvisaFicheroAjustes(ObtenIniCatalogos() ? ObtenIniCatalogos()->ObtenRuta() : nullptr,
                      TextoNombrado("AJUSTES_CONTENIDO_CATALOGOS", "los catálogos instalados en el equipo"));
  (void)BorraRestosEscrituraCarpetaUsuario();

  // 11. The calculation's two work blocks; without them the program runs but cannot calculate.
  if (IniciaRejillasCalculo() != 0) Mensaje(TextoCadena(107), 15, MB_OK | MB_ICONEXCLAMATION);

  // 12-14.
  const std::optional<std::string> temp = LeeVariableEntorno("TEMP");
  const std::string temporal = QuitaSeparadoresFinales(temp && !temp->empty() ? *temp : g_carpetaPrograma);
  IniciaProyectos();
  EscribeClavesQorve(temporal);

  // 15-16. A project folder a save cut short left hidden is put back before any project is opened.
  CompruebaDirProyectos();
  if (const char *proyectos = ObtenDirProyectos(); proyectos && *proyectos)
    (void)RecuperaGuardadosInterrumpidos(proyectos);
  PonValoresPorDefecto();

  // 17. The installation's template database.
  const std::string datos = ObtenCarpetaDatosPrograma().string();
  if (!ExisteBaseDatos(datos.c_str())) {
    Mensaje(TextoCadena(514), 21, MB_OK | MB_ICONEXCLAMATION);
    TerminaPrograma(EXIT_FALLO_ARRANQUE);
  }

  // 18-19.
  LeeCatalogoTrabajo();
  ObtenDirCatalogoTrabajo();
  CopiaBaseIntercambioPorDefecto(datos.c_str(), ObtenCarpetaUsuario());
  EligeCatalogoTrabajo();

  // 20-22.
  AbreProyectoInicial();
  EnlazaCatalogoProyecto();

  // 23. The project's photometric files and pictograms beside it in the working folder.
  const fs::path trabajo = ObtenDirTrabajo();
  CopiaFotometriasADir(nullptr, nullptr, trabajo / "DISTLUM");
  GestorSennalizacion &sennalizacion = ObtenGestorSennalizacion();
  // A pictogram that does not reach the folder is looked up in the catalogue's folders instead.
  (void)sennalizacion.CopiaPictogramasADir(nullptr, trabajo / sennalizacion.ObtenNombreDirPictogramas());

  CierraLoteAjustes();
  // 24-25. The catalogue program re-reads the exchange database; stale catalogue windows close.
  EnviaReleeCatalogo();
  PonAtiendeMensajesCatalogo(1);
  if (ExisteVentanaCatalogoAntiguo()) EnviaCierraQorve();
  if (!ExisteVentanaCatalogo(ObtenNombreCatalogoTrabajo()) && ExisteVentanaCatalogoNuevo())
    EnviaCierraCatalogo();
}

void EnLoteAjustes(const std::function<void()> &paso) {
  AbreLotePerfiles();
  CierraLoteAlSalir cierraLote;
  paso();
  CierraLoteAjustes();
}

void FinalizaPrograma() {
  if (g_finalizado) return;
  g_finalizado = true;
  if (ExisteVentanaCatalogoNuevo()) EnviaCierraVentanaQorve();
  if (ExisteVentanaCatalogoAntiguo()) EnviaCierraQorve();
  LiberaEstadoPrograma();
  g_rutaPrograma.clear();
  g_carpetaPrograma.clear();
}

bool EstaFinalizadoPrograma() { return g_finalizado; }

namespace {
constexpr int kIntentosPantallaX11 = 3;
bool EntornoDado(const char *valor) { return valor && *valor; }
} // namespace

std::string PlataformaQtPorDefecto(const std::vector<std::string> &argumentos, const char *qtQpaPlatform,
                                   const char *xdgSessionType, const char *display, const char *waylandDisplay) {
  // Qt reads "-platform" and "--platform" alike; the program's own name (argument 0) is not one.
  for (std::size_t i = 1; i < argumentos.size(); ++i)
    if (argumentos[i] == "-platform" || argumentos[i] == "--platform") return {};
  if (EntornoDado(qtQpaPlatform) || !EntornoDado(display) || EntornoDado(waylandDisplay) ||
      (xdgSessionType && std::string(xdgSessionType) == "wayland"))
    return {};
  std::string lista;
  for (int i = 0; i < kIntentosPantallaX11; ++i) lista += i ? ";xcb" : "xcb";
  return lista;
}
