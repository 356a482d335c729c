#include "core/proyecto_dir_trabajo.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/comprueba_dir_escribible.h"
#include "core/fichero_plano.h"
#include "core/fichero_proyecto.h"
#include "core/ficheros_dir_trabajo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/logo_proyectista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/proyecto_compartido.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "core/texto_error_sistema.h"
#include "core/texto_nombrado.h"
#include "core/utilidades_ficheros.h"
#include "core/version_fichero.h"
#include "platform/caja_mensaje.h"
#include "platform/disco_duradero.h"
#include "platform/formato.h"
#include "platform/instancia_unica.h"
#include "platform/mayusculas.h"
#include "platform/progreso_operacion.h"
#include "platform/texto_sin_caso.h"
#include "platform/ventanas.h"

namespace fs = std::filesystem;

namespace {

// Written last into a complete new copy of a project folder: a copy without it was cut short.
constexpr const char *MARCA_COPIA_COMPLETA = ".copia-completa";
// The suffixes of the hidden folders a save leaves beside a project folder while it runs, and of
// what it sets aside for good: a copy the recovery keeps, an entry moved out of a leftover's way.
constexpr const char *SUFIJO_PREPARACION = ".guardando";
constexpr const char *SUFIJO_ANTERIOR = ".anterior";
constexpr const char *SUFIJO_CONSERVADA = ".conservada";
constexpr const char *SUFIJO_APARTADO = ".apartado";

// The files and folders a project folder and its working copy hold for the program itself; the
// files this program and the catalogue program write there are kFicherosEscritosDirTrabajo.
constexpr const char *kNombresPropios[] = {"PROY.DAT", "PLANO.TMP", "DISTLUM", "PICTOGRAMAS"};
// The project database, the copy the schema update keeps beside it, an older version's name of it
// and the legacy table the opening reads and deletes. The database engine makes its own files
// beside a database under its name followed by "-" (journal, write-ahead log, shared memory, …).
constexpr const char *kBasesDatos[] = {"proyecto.mdb", "proyecto_AUX.mdb", "proyectoOrbel.mdb",
                                       "LUMPRES.DBF"};

const ServiciosGestorProyectos &ServiciosDir() { return ObtenServiciosGestorProyectos(); }
int LlamaEnteroDir(const std::function<int()> &f) { return f ? f() : -1; }

std::string CarpetaPictogramas() {
  return ServiciosDir().obtenCarpetaPictogramas ? ServiciosDir().obtenCarpetaPictogramas() : std::string();
}
bool HaySennalizacion() { return ServiciosDir().haySennalizacion && ServiciosDir().haySennalizacion(); }

std::vector<std::string> FicherosConIndicador(Lista *planos, uint32_t indicador) {
  std::vector<std::string> v;
  for (int32_t i = 1; planos && i <= ListaObtenNumElementos(planos); ++i) {
    void *e = ListaObtenElemento(planos, i);
    if (e && EsCabeceraPlano(e) && (static_cast<CabeceraPlano *>(e)->indicadores & indicador))
      v.push_back(static_cast<CabeceraPlano *>(e)->nombreFichero);
  }
  return v;
}

std::string UnePorLineas(const std::vector<std::string> &v) {
  std::string t;
  for (const std::string &s : v) t += (t.empty() ? "" : "\n") + s;
  return t;
}

// The plans of the plans table of {carpeta}/proyecto.mdb; nothing when it cannot be read.
std::optional<std::vector<PlanoBaseDatos>> PlanosBaseDatos(const fs::path &carpeta) {
  if (!ServiciosDir().leePlanosBaseDatos) return std::nullopt;
  return ServiciosDir().leePlanosBaseDatos(carpeta.string());
}

// Whether a plan of a plans table has its file among the plan files of a folder: by identifier or
// by file name.
bool PlanoConFichero(const PlanoBaseDatos &fila, Lista *ficheros) {
  for (int32_t i = 1; ficheros && i <= ListaObtenNumElementos(ficheros); ++i) {
    void *e = ListaObtenElemento(ficheros, i);
    if (!e || !EsCabeceraPlano(e)) continue;
    const auto *c = static_cast<const CabeceraPlano *>(e);
    if (!fila.identificador.empty() && ComparaSinCaso(c->identificador, fila.identificador) == 0) return true;
    if (!fila.fichero.empty() && ComparaSinCaso(c->nombreFichero, fila.fichero) == 0) return true;
  }
  return false;
}

// How a plan is named to the user: its file, with the plan's name when it has one.
std::string NombraPlano(const std::string &fichero, const std::string &nombre) {
  if (nombre.empty() || nombre == fichero) return fichero;
  return fichero.empty() ? nombre : fichero + " (" + nombre + ")";
}

// The plans the plans table lists whose file is not among `ficheros`.
std::vector<PlanoBaseDatos> PlanosSinFichero(const std::vector<PlanoBaseDatos> &filas, Lista *ficheros) {
  std::vector<PlanoBaseDatos> faltan;
  for (const PlanoBaseDatos &fila : filas)
    if (!PlanoConFichero(fila, ficheros)) faltan.push_back(fila);
  return faltan;
}

bool EsNombreFicheroPropio(const std::string &nombre);
std::string NombreLibrePlano(const fs::path &carpeta, const std::string &nombre);

// A file of a project folder that is the project's: a plan file (a hidden one too), or one under a
// name the project keeps for its files (PROY.DAT, its database, the logo, what this program and
// the catalogue write into the working folder).
bool EsFicheroDelProyecto(const fs::path &ruta) {
  const std::string n = ruta.filename().string();
  return (!n.starts_with('.') && EsNombreFicheroPropio(n)) || EsFicheroPlano(ruta);
}

// The files of a folder's top (not hidden, as a copy takes them) in name order.
std::vector<std::string> NombresFicheros(const fs::path &carpeta) {
  std::vector<std::string> nombres;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    const std::string n = it->path().filename().string();
    if (!n.starts_with('.') && it->is_regular_file(ec2)) nombres.push_back(n);
  }
  std::sort(nombres.begin(), nombres.end());
  return nombres;
}

// The record of the project's own files of a project folder (kFicheroPropiosDirTrabajo): the
// folder on its first line, a name on each of the others.
struct FicherosPropios {
  fs::path carpeta;
  std::set<std::string> nombres;
};

fs::path RutaFicherosPropios() { return fs::path(ObtenDirTrabajo()) / kFicheroPropiosDirTrabajo; }

// A name's line in the record. A name with a line break is written escaped after a "/", which no
// file name holds: "\n" for the line break, "\\" for a backslash, so that the name comes back
// whole; every other name keeps its plain line, as a record has always held it.
std::string LineaFicheroPropio(const std::string &nombre) {
  if (nombre.find('\n') == std::string::npos) return nombre;
  std::string linea = "/";
  for (const char c : nombre) {
    if (c == '\n')
      linea += "\\n";
    else if (c == '\\')
      linea += "\\\\";
    else
      linea += c;
  }
  return linea;
}

// The name of a line of the record (LineaFicheroPropio); nothing for an escape it does not know.
std::optional<std::string> NombreFicheroPropio(const std::string &linea) {
  if (!linea.starts_with('/')) return linea;
  std::string nombre;
  for (size_t i = 1; i < linea.size(); ++i) {
    if (linea[i] != '\\') {
      nombre += linea[i];
      continue;
    }
    if (++i == linea.size()) return std::nullopt;
    if (linea[i] == 'n')
      nombre += '\n';
    else if (linea[i] == '\\')
      nombre += '\\';
    else
      return std::nullopt;
  }
  return nombre;
}

void AnotaFicherosPropios(const fs::path &carpeta, const std::vector<std::string> &nombres) {
  std::error_code ec;
  const std::string ruta = carpeta.lexically_normal().string();
  std::string texto = ruta + "\n";
  for (const std::string &n : nombres) texto += LineaFicheroPropio(n) + "\n";
  // Without a record the save takes every file of the project's kinds for its own, as before.
  if (ruta.find('\n') != std::string::npos || EscribeFicheroDuradero(RutaFicherosPropios(), texto) != COPIA_OK)
    fs::remove(RutaFicherosPropios(), ec);
}

std::optional<FicherosPropios> LeeFicherosPropios() {
  std::ifstream f(RutaFicherosPropios(), std::ios::binary);
  std::string linea;
  if (!f || !std::getline(f, linea) || linea.empty()) return std::nullopt;
  FicherosPropios propios{linea, {}};
  while (std::getline(f, linea))
    if (!linea.empty())
      if (const std::optional<std::string> nombre = NombreFicheroPropio(linea)) propios.nombres.insert(*nombre);
  return propios;
}

bool MismaCarpetaProyecto(const fs::path &a, const fs::path &b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) || a.lexically_normal() == b.lexically_normal();
}

// Whether a folder holds a project: its PROY.DAT reads (one of a newer version too).
bool EsCarpetaDeProyecto(const fs::path &carpeta) {
  std::error_code ec;
  if (!fs::is_regular_file(carpeta / "PROY.DAT", ec)) return false;
  const bool tolerabaNueva = ObtenToleraVersionNueva();
  PonToleraVersionNueva(true);
  Proyecto leido;
  const int r = CargaProyecto(carpeta / "PROY.DAT", &leido);
  LiberaContenidoProyecto(&leido);
  PonToleraVersionNueva(tolerabaNueva);
  return r == CARGA_PROYECTO_OK || r == CARGA_PROYECTO_VERSION_NUEVA;
}

// Which files of an existing folder a save into it takes for the project's own, and so replaces:
// the names of its record when the record is that folder's (what the opening brought, or the last
// save wrote); in a folder without a record, the project's kinds of files (EsFicheroDelProyecto)
// where the folder holds a project, and none where it does not (papers, a documents folder): every
// file there is the user's, kept, under a name of its own where it meets one of the project's.
class PropiosDeCarpeta {
public:
  explicit PropiosDeCarpeta(const fs::path &carpeta) {
    if (std::optional<FicherosPropios> r = LeeFicherosPropios(); r && MismaCarpetaProyecto(r->carpeta, carpeta))
      registro_ = std::move(r->nombres);
    else
      proyecto_ = EsCarpetaDeProyecto(carpeta);
  }
  // Whether the entry `e` of the folder (a link when `enlace`) is the project's own.
  bool Sustituye(const fs::path &e, bool enlace) const {
    if (registro_) return registro_->count(e.filename().string()) > 0;
    return proyecto_ && !enlace && EsFicheroDelProyecto(e);
  }

private:
  std::optional<std::set<std::string>> registro_;
  bool proyecto_ = false;
};

// Brings the project's own files of its folder (EsFicheroDelProyecto) into the working folder; the
// user's other files stay in the project folder alone, and every save carries them across as they
// are there. A hidden plan file comes under a name a plan may have, after the others so that it
// takes none of theirs, with a line for the box that names the renamed plans. `traidos` gets the
// names brought, as the project folder has them. 0; 1 when a copy failed.
int TraeFicherosDelProyecto(const fs::path &origen, const fs::path &trabajo, std::vector<std::string> &traidos,
                            std::string &renombrados) {
  std::error_code ec;
  if (!fs::is_directory(origen, ec) || !RutaEnCarpetaBloqueoIntacta(trabajo)) return 1;
  fs::create_directories(trabajo, ec);
  std::vector<std::string> ocultos;
  for (const std::string &n : NombresFicheros(origen)) {
    if (!EsFicheroDelProyecto(origen / n)) continue;
    if (CopiaFichero(origen / n, trabajo / n) != COPIA_OK) return 1;
    traidos.push_back(n);
  }
  for (fs::directory_iterator it(origen, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    const std::string n = it->path().filename().string();
    if (n.starts_with('.') && it->is_regular_file(ec2) && !EsTemporalCopia(n) && EsFicheroPlano(it->path()))
      ocultos.push_back(n);
  }
  std::sort(ocultos.begin(), ocultos.end());
  for (const std::string &n : ocultos) {
    const std::string nuevo = NombreLibrePlano(trabajo, n);
    if (nuevo.empty()) continue; // it stays in the project folder, which the save keeps
    if (CopiaFichero(origen / n, trabajo / nuevo) != COPIA_OK) return 1;
    traidos.push_back(n);
    renombrados += " " + n + "  →  " + nuevo + "\n";
  }
  return 0;
}

// Empties the working folder: its files, DISTLUM and the pictogram folder.
int VaciaDirTrabajo() {
  if (!DirTemporalIntacto(false)) return -1;
  const fs::path trabajo = ObtenDirTrabajo();
  std::error_code ec;
  if (!fs::exists(trabajo, ec)) {
    fs::create_directories(trabajo, ec);
    return fs::is_directory(trabajo, ec) ? 0 : -1;
  }
  fs::remove(ObtenRutaPlanoTemporal(), ec);
  fs::remove(trabajo / kFicheroPropiosDirTrabajo, ec);
  if (BorraFicherosDirectorio(trabajo) != 0) return -1;
  for (const std::string &sub : {std::string("DISTLUM"), CarpetaPictogramas()}) {
    if (sub.empty() || !fs::exists(trabajo / sub, ec)) continue;
    if (BorraArbolDirectorio(trabajo / sub) != 0) return -1;
  }
  return 0;
}

// Recovers the current plan from PLANO.TMP; false when it cannot be recovered.
bool RecuperaPlanoTemporal() {
  Proyecto *proyecto = ObtenProyecto();
  Plano *actual = ObtenPlanoActual();
  Plano leido;
  const int r = CargaPlano(&leido, ObtenRutaPlanoTemporal());
  if (r != CARGA_PLANO_OK && r != CARGA_PLANO_VERSION_NUEVA) {
    LiberaContenidoPlano(&leido);
    return false;
  }
  LiberaContenidoPlano(actual);
  *actual = leido;
  leido = Plano{};
  for (int32_t i = 1; proyecto->planos && i <= ListaObtenNumElementos(proyecto->planos); ++i) {
    void *e = ListaObtenElemento(proyecto->planos, i);
    if (!e || !EsCabeceraPlano(e)) continue;
    auto *c = static_cast<CabeceraPlano *>(e);
    if (ComparaSinCaso(c->identificador, actual->identificador) != 0) continue;
    actual->nombreFichero = c->nombreFichero;
    // 1 means the refresh changed product data: the plan is kept and must be saved, as a plan
    // switch does; only an error throws the recovered edit away.
    const int refresco = ServiciosDir().actualizaDatosReferenciasPlano
                             ? ServiciosDir().actualizaDatosReferenciasPlano(actual)
                             : -1;
    if (refresco == REFRESCO_PRODUCTOS_FALLO) return false;
    if (!ServiciosDir().leeLuminariasPlano || ServiciosDir().leeLuminariasPlano(actual) != 0) return false;
    if (refresco == REFRESCO_PRODUCTOS_CAMBIADO) actual->modificado = 1;
    return GuardaPlanoTemporal() == GUARDA_PLANO_OK;
  }
  return false;
}

// A name for a plan file whose name the project keeps for itself: the same name (without leading
// dots) with ".pln" (and a number when that is taken), one that no entry of the folder has.
std::string NombreLibrePlano(const fs::path &carpeta, const std::string &nombre) {
  // A hidden name stays reserved whatever is added after it: its leading dots go.
  std::string base = nombre;
  base.erase(0, base.find_first_not_of('.'));
  if (base.empty()) base = "plano";
  for (int i = 1; i < 1000; ++i) {
    std::string n = base;
    if (i > 1) n.append("-").append(std::to_string(i));
    n += ".pln";
    std::error_code ec;
    if (!EsNombreReservadoProyecto(n) && !fs::exists(fs::symlink_status(carpeta / n, ec))) return n;
  }
  return {};
}

// The plan files of the working folder under a name the project keeps for itself (written by a
// version that let such names through, or hidden plans of the project folder brought in under a
// name of their own, already in `lineas`: the database engine takes "proyecto.mdb-journal" for its
// journal and deletes it, the save's mark would take ".copia-completa") are renamed before anything
// opens the database there, and a box names them. The database's rows follow the files when it is
// prepared, and the next save keeps the plans under their new names.
void RenombraPlanosConNombreReservado(const fs::path &trabajo, std::string lineas) {
  Lista *planos = ListaCabecerasPlanoDirectorio(trabajo);
  for (CabeceraPlano *c : Elementos<CabeceraPlano>(planos)) {
    if (!c || !EsCabeceraPlano(c) || !EsNombreReservadoProyecto(c->nombreFichero)) continue;
    const std::string nuevo = NombreLibrePlano(trabajo, c->nombreFichero);
    std::error_code ec;
    if (!nuevo.empty()) fs::rename(trabajo / c->nombreFichero, trabajo / nuevo, ec);
    if (nuevo.empty() || ec) continue;
    lineas += " " + c->nombreFichero + "  →  " + nuevo + "\n";
  }
  ListaDestruye(planos);
  if (lineas.empty()) return;
  MuestraCajaMensaje(
      ObtenVentanaConFoco(),
      FormateaC(TextoNombrado("PLANOS_NOMBRE_RESERVADO_RENOMBRADOS",
                              "Estos ficheros de planos tenían un nombre que Orbel reserva para "
                              "sí mismo y se han renombrado:\n\n%s\nAl guardar el proyecto "
                              "se guardarán con su nombre nuevo."),
                lineas.c_str()),
      TextoCadena(8), MB_OK | MB_ICONINFORMATION);
}

// The box, once at each opening, that names the files of the project folder named as plans that
// are another program's: they are no plans of this program, stay in the folder as they are, and
// every save keeps them there as the user's files.
void AvisaFicherosAjenosConExtensionPlano(const fs::path &origen) {
  const std::vector<std::string> ajenos = FicherosAjenosConExtensionPlano(origen);
  if (ajenos.empty()) return;
  std::string lineas;
  for (const std::string &n : ajenos) lineas += " " + n + "\n";
  MuestraCajaMensaje(ObtenVentanaConFoco(),
                     FormateaC(TextoNombrado("FICHEROS_PLN_AJENOS",
                                             "Estos ficheros de la carpeta del proyecto no son planos de "
                                             "Orbel, aunque su nombre acabe en \".pln\":\n\n%s\nSon de "
                                             "otro programa: Orbel no los abre y los deja en la carpeta "
                                             "tal como están, también al guardar el proyecto."),
                               lineas.c_str()),
                     TextoCadena(8), MB_OK | MB_ICONINFORMATION);
}

std::string TextoDirTemporalSustituido() {
  return FormateaC(TextoNombrado("DIR_TEMPORAL_SUSTITUIDO",
                                 "La carpeta temporal de Orbel:\n\n %s\n\nya no es la que Orbel usaba al "
                                 "empezar: se ha borrado o sustituido mientras Orbel estaba abierto.\n\n"
                                 "Orbel no escribirá nada en ella. El proyecto guardado se conserva como "
                                 "estaba; cierre Orbel y vuelva a abrir el proyecto."),
                   ObtenDirTemporal().c_str());
}

} // namespace

bool DirTemporalIntacto(bool avisa) {
  if (CarpetaBloqueoIntacta(ObtenDirTemporal())) return true;
  if (avisa)
    MuestraCajaMensaje(ObtenVentanaConFoco(), TextoDirTemporalSustituido(), TextoCadena(8),
                       MB_OK | MB_ICONEXCLAMATION);
  return false;
}

std::string TextoFalloBaseDatosTemporal(const std::string &carpeta) {
  if (!DirTemporalIntacto(false)) return TextoDirTemporalSustituido();
  return FormateaC(TextoCadena(512), carpeta.c_str(), "proyecto.mdb");
}

std::vector<std::string> ListaFicherosPlanosDannados(Lista *planos) {
  return FicherosConIndicador(planos, CABECERA_DANNADO);
}
std::vector<std::string> ListaFicherosPlanosNuevos(Lista *planos) {
  return FicherosConIndicador(planos, CABECERA_VERSION_NUEVA);
}

bool HayProyectoEnDirTrabajo() {
  std::error_code ec;
  return fs::exists(fs::path(ObtenDirTrabajo()) / "PROY.DAT", ec);
}

int GuardaProyectoDirTrabajo() {
  if (!DirTemporalIntacto(false)) return GUARDA_PROYECTO_NO_SE_CREA;
  return GuardaProyecto(fs::path(ObtenDirTrabajo()) / "PROY.DAT", ObtenProyecto());
}

int CargaProyectoDirTrabajo() {
  std::error_code ec;
  if (!fs::exists(fs::path(ObtenDirTemporal()) / "proyecto.mdb", ec))
    return CARGA_DIR_TRABAJO_SIN_BASE_INTERCAMBIO;
  LlamaEnteroDir(ServiciosDir().abreBaseIntercambio);

  Proyecto leido;
  const int r = CargaProyecto(fs::path(ObtenDirTrabajo()) / "PROY.DAT", &leido);
  if (r != CARGA_PROYECTO_OK && r != CARGA_PROYECTO_VERSION_NUEVA) {
    LiberaContenidoProyecto(&leido);
    return CARGA_DIR_TRABAJO_SIN_PROYECTO;
  }
  Proyecto *proyecto = ObtenProyecto();
  LiberaContenidoProyecto(proyecto);
  *proyecto = leido;
  leido = Proyecto{};
  proyecto->modificado = 0;

  const IndicadorSennalizacion *defecto = ObtenIndicadorSennalizacionDefecto();
  const uint16_t activoDefecto = defecto ? defecto->activo : 0;
  if (!proyecto->sennalizacion || proyecto->sennalizacion->activo != activoDefecto) {
    PonIndicadorSennalizacionProyecto(proyecto, activoDefecto);
    proyecto->modificado = 1;
  }
  const uint16_t revisada = proyecto->sennalizacionRevisada;
  if (ServiciosDir().ajustaRevisionSennalizacion) ServiciosDir().ajustaRevisionSennalizacion(proyecto);
  if (proyecto->sennalizacionRevisada != revisada) proyecto->modificado = 1;
  proyecto->guardado = proyecto->carpeta.empty() ? 0 : 1;
  ReconstruyeListaPlanosProyecto();

  const bool hayTemporal = fs::exists(ObtenRutaPlanoTemporal(), ec);
  if (!hayTemporal || !RecuperaPlanoTemporal()) {
    ReiniciaPlanoActual();
    if (hayTemporal) fs::remove(ObtenRutaPlanoTemporal(), ec);
    LlamaEnteroDir(ServiciosDir().regeneraBaseIntercambio);
  }
  ObtenPlanoActual()->cargado = ObtenPlanoActual()->nombreFichero.empty() ? 0 : 1;
  if (ServiciosDir().preparaCalculoPlano) ServiciosDir().preparaCalculoPlano();
  if (ServiciosDir().avisaReferenciasTipoDesconocido) ServiciosDir().avisaReferenciasTipoDesconocido();
  return CARGA_DIR_TRABAJO_OK;
}

int AbreProyecto(const char *nombreDado) {
  PonToleraVersionNueva(false);
  if (ServiciosDir().borraBaseIntercambio) ServiciosDir().borraBaseIntercambio();
  if (VaciaDirTrabajo() != 0) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
  OlvidaProyectoAbierto();

  const fs::path trabajo = ObtenDirTrabajo();
  std::string nombre = nombreDado ? nombreDado : "";
  int resultado = ABRE_PROYECTO_OK;
  const auto abandona = [&](int codigo) {
    if (codigo != ABRE_PROYECTO_OK) resultado = codigo;
    nombre.clear();
    VaciaDirTrabajo();
  };
  std::error_code ec;

  if (!nombre.empty()) {
    const char *ultimo = ObtenDirUltimoProyecto();
    const fs::path origen = fs::path(ultimo ? ultimo : "") / nombre;
    std::vector<std::string> traidos;
    std::string renombrados;
    // The files are copied as no save is writing them: one under way is waited for.
    AperturaCompartida apertura(origen);
    if (!apertura.Tomada() || !fs::exists(origen / "PROY.DAT", ec) ||
        TraeFicherosDelProyecto(origen, trabajo, traidos, renombrados) != 0) {
      abandona(ABRE_PROYECTO_NUEVO_EN_SU_LUGAR);
    } else {
      AnotaFicherosPropios(origen, traidos);
      if (fs::is_directory(origen / "DISTLUM", ec))
        CopiaFicherosDirectorio(origen / "DISTLUM", trabajo / "DISTLUM");
      const std::string pict = CarpetaPictogramas();
      if (!pict.empty() && fs::is_directory(origen / pict, ec))
        CopiaFicherosDirectorio(origen / pict, trabajo / pict);
      apertura.Termina();
      AvisaFicherosAjenosConExtensionPlano(origen);
      RenombraPlanosConNombreReservado(trabajo, renombrados);
    }
  }

  // The form is only a sign of life: the synchronisation below shows its own progress.
  MuestraProgresoOperacion(
      3, TextoNombrado("SINCRONIZANDO_LUMINARIAS", "Sincronizando la Base de Luminarias..."));
  AvanzaProgresoOperacion();
  PonPosicionProgresoOperacion(2);
  CierraProgresoOperacion();

  if (!nombre.empty()) {
    // Whether the project file itself was written by a newer version.
    PonToleraVersionNueva(true);
    Proyecto prueba;
    const bool proyectoNuevo = CargaProyecto(trabajo / "PROY.DAT", &prueba) == CARGA_PROYECTO_VERSION_NUEVA;
    LiberaContenidoProyecto(&prueba);
    PonToleraVersionNueva(false);

    Lista *planos = ListaPlanosDirTrabajo();
    std::vector<std::string> dannados = ListaFicherosPlanosDannados(planos);
    std::vector<std::string> nuevos = ListaFicherosPlanosNuevos(planos);
    // A plan the project's database lists whose file is missing is named with the damaged ones:
    // going on drops it, and what is placed on it, from the database.
    if (const auto filas = PlanosBaseDatos(trabajo))
      for (const PlanoBaseDatos &fila : PlanosSinFichero(*filas, planos))
        dannados.push_back(NombraPlano(fila.fichero, fila.nombre));
    ListaDestruye(planos);
    if (!dannados.empty()) {
      const std::string texto = FormateaC(TextoCadena(667), UnePorLineas(dannados).c_str());
      if (MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_YESNO | MB_ICONINFORMATION) !=
          IDYES)
        abandona(ABRE_PROYECTO_OK);
    }
    if (!nombre.empty() && (!nuevos.empty() || proyectoNuevo)) {
      if (proyectoNuevo) nuevos.push_back("PROY.DAT");
      const std::string texto = FormateaC(TextoCadena(666), UnePorLineas(nuevos).c_str());
      if (MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_YESNO | MB_ICONINFORMATION) !=
          IDYES)
        abandona(ABRE_PROYECTO_OK);
      else
        PonToleraVersionNueva(true);
    }
  }

  if (!nombre.empty()) {
    const int r = ServiciosDir().preparaBaseDatosProyecto
                      ? ServiciosDir().preparaBaseDatosProyecto(trabajo.string())
                      : -1;
    if (r == -2)
      abandona(ABRE_PROYECTO_OK);
    else if (r == -1)
      abandona(ABRE_PROYECTO_SIN_BASE_DATOS);
  }
  if (!nombre.empty() && LlamaEnteroDir(ServiciosDir().regeneraBaseIntercambio) != 0) {
    MuestraCajaMensaje(ObtenVentanaConFoco(), FormateaC(TextoCadena(511), ObtenDirTemporal().c_str()),
                       TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    abandona(ABRE_PROYECTO_SIN_BASE_INTERCAMBIO);
  }
  if (!nombre.empty()) {
    if (CargaProyectoDirTrabajo() != CARGA_DIR_TRABAJO_OK) {
      abandona(ABRE_PROYECTO_NUEVO_EN_SU_LUGAR);
    } else {
      Proyecto *proyecto = ObtenProyecto();
      if (proyecto->carpeta != nombre) {
        proyecto->carpeta = nombre;
        proyecto->modificado = 1;
      }
      if (!proyecto->sennalizacionRevisada && HaySennalizacion())
        MuestraCajaMensaje(ObtenVentanaConFoco(), TextoCadena(1590), TextoCadena(307),
                           MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
    }
  }

  if (nombre.empty()) {
    ReiniciaProyecto();
    Proyecto *proyecto = ObtenProyecto();
    proyecto->sennalizacionRevisada = 1;
    if (ServiciosDir().ajustaRevisionSennalizacion) ServiciosDir().ajustaRevisionSennalizacion(proyecto);
    if (LlamaEnteroDir(ServiciosDir().cargaBaseProductosPreseleccionados) != 0)
      return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (LlamaEnteroDir(ServiciosDir().copiaBaseDatosDesdeDirTrabajo) != 0)
      return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (CopiaLogoProyectistaADirTrabajo() != 0) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (GuardaProyectoDirTrabajo() != GUARDA_PROYECTO_OK) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    ReconstruyeListaPlanosProyecto();
    ObtenPlanoActual()->nombreFichero.clear();
    (void)CambiaPlanoActual(nullptr); // no name: an empty plan, nothing is read or written
    if (ServiciosDir().avisaReferenciasTipoDesconocido) ServiciosDir().avisaReferenciasTipoDesconocido();
  }
  LlamaEnteroDir(ServiciosDir().abreBaseIntercambio);
  if (ObtenProyecto()->planos) ListaPonComparador(ObtenProyecto()->planos, ComparaCabeceraPlanoPorNombre);
  if (nombre.empty()) OlvidaProyectoAbierto();
  return resultado;
}

namespace {

struct CarpetasGuardado {
  fs::path padre, destino, preparacion, anterior;
};

CarpetasGuardado CarpetasDeGuardado(const fs::path &padre, const std::string &base) {
  return {padre, padre / base, padre / ("." + base + SUFIJO_PREPARACION),
          padre / ("." + base + SUFIJO_ANTERIOR)};
}

bool Existe(const fs::path &ruta) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(ruta, ec));
}

bool EsCarpetaReal(const fs::path &ruta) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(ruta, ec));
}

bool EsCopiaCompleta(const fs::path &carpeta) {
  std::error_code ec;
  return EsCarpetaReal(carpeta) && fs::is_regular_file(carpeta / MARCA_COPIA_COMPLETA, ec);
}

// Whether a copy of a project folder can be opened whole: its PROY.DAT reads, every plan file in
// it parses and there are as many as PROY.DAT counts, and its database opens with every plan it
// lists present.
bool CopiaProyectoEntera(const fs::path &carpeta) {
  const bool tolerabaNueva = ObtenToleraVersionNueva();
  PonToleraVersionNueva(true); // a newer copy is whole all the same
  Proyecto leido;
  const int r = CargaProyecto(carpeta / "PROY.DAT", &leido);
  const uint16_t contados = leido.numPlanos;
  LiberaContenidoProyecto(&leido);
  bool entera = r == CARGA_PROYECTO_OK || r == CARGA_PROYECTO_VERSION_NUEVA;
  Lista *planos = entera ? ListaCabecerasPlanoDirectorio(carpeta) : nullptr;
  const int32_t n = planos ? ListaObtenNumElementos(planos) : 0;
  if (entera && (!planos || n < contados)) entera = false;
  for (int32_t i = 1; entera && i <= n; ++i) {
    const auto *c = static_cast<const CabeceraPlano *>(ListaObtenElemento(planos, i));
    Plano plano;
    const int lectura = c ? CargaPlano(&plano, carpeta / c->nombreFichero) : CARGA_PLANO_INSERVIBLE;
    LiberaContenidoPlano(&plano);
    entera = lectura == CARGA_PLANO_OK || lectura == CARGA_PLANO_VERSION_NUEVA;
  }
  if (entera) {
    const auto filas = PlanosBaseDatos(carpeta);
    entera = filas && PlanosSinFichero(*filas, planos).empty();
  }
  ListaDestruye(planos);
  PonToleraVersionNueva(tolerabaNueva);
  return entera;
}

// What the carry of a save listed in the old copy of a project folder: each entry, by name, with
// the file it was then (device and inode), that the new copy replaces (the project's own files) or
// holds itself (a file of the user's linked across, a link copied). Anything else found in the old
// copy once the new one holds the name is the user's, and is moved across.
struct EntradaListada {
  dev_t dispositivo = 0;
  ino_t inodo = 0;
};
using ListadoAnterior = std::map<std::string, EntradaListada>;

bool MismoFichero(const struct stat &st, const EntradaListada &e) {
  return st.st_dev == e.dispositivo && st.st_ino == e.inodo;
}

// What emptying the old copy did beyond deleting what the new copy replaces: the entries of the
// user's kept under a name of their own (" a  →  a (2)"), and those that could not be moved and
// stay in the old copy, with the reason (" a: …").
struct Retirada {
  std::vector<std::string> conservados;
  std::vector<std::string> quedan;
};

// The progress form of a save, shown while it copies the project and carries the user's entries
// (two steps for each entry of the project folder), moved on by hundredths; closed before any box.
class ProgresoGuardado {
public:
  explicit ProgresoGuardado(const fs::path &carpeta) {
    std::error_code ec;
    int64_t entradas = 0;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) ++entradas;
    maximo_ = std::min<int64_t>(2 * entradas + 1, 1 << 30);
    MuestraProgresoOperacion(static_cast<int32_t>(maximo_),
                             TextoNombrado("GUARDANDO_PROYECTO", "Guardando el proyecto..."));
  }
  ~ProgresoGuardado() { Cierra(); }
  ProgresoGuardado(const ProgresoGuardado &) = delete;
  ProgresoGuardado &operator=(const ProgresoGuardado &) = delete;
  void Avanza() {
    if (!abierto_ || hechos_ >= maximo_) return;
    ++hechos_;
    if (hechos_ * 100 / maximo_ != mostrados_ * 100 / maximo_ || hechos_ == maximo_) {
      mostrados_ = hechos_;
      PonPosicionProgresoOperacion(static_cast<int32_t>(hechos_));
    }
  }
  void Cierra() {
    if (abierto_) CierraProgresoOperacion();
    abierto_ = false;
  }

private:
  int64_t maximo_ = 1, hechos_ = 0, mostrados_ = 0;
  bool abierto_ = true;
};

// The folders of the project's own in a project folder: the photometric files and the pictograms.
bool EsCarpetaPropia(const std::string &nombre) {
  const std::string pict = CarpetaPictogramas();
  return nombre == "DISTLUM" || (!pict.empty() && nombre == pict);
}

// A subfolder of the user's in the project folder that a save could not move into the new copy:
// moving a folder to another parent writes its ".." entry, so it needs write permission on the
// folder itself, which the save gives for the moment of the move to the user's own folders only.
// Its name and the reason; nothing when every one can be moved.
std::optional<std::pair<std::string, int>> CarpetaDelUsuarioQueNoSeMueve(const fs::path &carpeta) {
  if (!EsCarpetaReal(carpeta)) return std::nullopt;
  std::error_code ec;
  std::vector<std::string> nombres;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
    nombres.push_back(it->path().filename().string());
  std::sort(nombres.begin(), nombres.end());
  for (const std::string &n : nombres) {
    struct stat st {};
    const fs::path ruta = carpeta / n;
    if (::lstat(ruta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || EsCarpetaPropia(n) ||
        EsRestoPruebaEscritura(ruta))
      continue;
    if (::faccessat(AT_FDCWD, ruta.c_str(), W_OK, AT_EACCESS) == 0 || st.st_uid == ::geteuid()) continue;
    return std::make_pair(n, errno == 0 ? EACCES : errno);
  }
  return std::nullopt;
}

// Moves an entry of the old copy into the project folder under `destino`, never over an entry
// there unless `sustituye` (a new version of a file of the user's taking its old version's place).
// A folder of the user's own without write permission gets it for the move and its mode back
// after. False, with errno, when it cannot be moved.
bool LlevaAlProyecto(const fs::path &origen, const fs::path &destino, const struct stat &st, bool sustituye) {
  const auto mueve = [&] {
    return sustituye ? RenombraEnDisco(origen, destino) : RenombraSinSustituirEnDisco(origen, destino);
  };
  if (mueve()) return true;
  if (errno != EACCES || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & S_IWUSR))
    return false;
  const mode_t modo = st.st_mode & 07777;
  if (::chmod(origen.c_str(), modo | S_IWUSR) != 0) {
    errno = EACCES;
    return false;
  }
  const bool movida = mueve();
  const int causa = errno;
  ::chmod((movida ? destino : origen).c_str(), modo);
  errno = causa;
  return movida;
}

// A name for an entry of the user's that meets one of the project's under its name in the new
// copy: "carta (2).pdf", "PROY (3).DAT", "Fotos (2)", … that neither copy has.
std::string NombreConservado(const fs::path &anterior, const fs::path &nueva, const std::string &nombre) {
  const fs::path n(nombre);
  const std::string raiz = n.stem().string(), extension = n.extension().string();
  for (int i = 2; i < 1000; ++i) {
    const std::string otro = raiz + " (" + std::to_string(i) + ")" + extension;
    if (!Existe(anterior / otro) && !Existe(nueva / otro)) return otro;
  }
  return {};
}

// Test seam: how a file of the user's is linked into the new copy.
std::function<int(const char *, const char *)> &EnlaceGuardado() {
  static std::function<int(const char *, const char *)> enlaza;
  return enlaza;
}

// An entry of the old copy linked into the new one (no byte read or copied, so a file of another
// account's that this one cannot read goes too): a link as the link it is. False where the file
// system makes no hard links, or refuses this one: it is then moved across once the new copy holds
// the name.
bool EnlazaEntradaDelUsuario(const fs::path &origen, const fs::path &destino, bool enlace) {
  if (enlace) {
    std::error_code ec;
    fs::copy_symlink(origen, destino, ec);
    return !ec;
  }
  return (EnlaceGuardado() ? EnlaceGuardado()(origen.c_str(), destino.c_str())
                           : ::link(origen.c_str(), destino.c_str())) == 0;
}

// The entries of the old copy of a project folder that are not the project's own go into its new
// copy, before it is marked complete: files (hidden ones too), named pipes and sockets linked,
// links as links. The project's own are the names the record of this folder holds (what the
// opening brought, or the last save wrote); a folder without a record (another project's folder
// chosen in "save as", a working folder of an older version) has its project's kinds of files
// taken for its own where it holds a project, and none where it does not (PropiosDeCarpeta). A file of the user's that meets one of the new copy's under its name is kept
// under a name of its own, and a line names it in `conservados`. Every entry judged is in
// `listado`; the rest (subfolders, files that could not be linked) is moved across once the new
// copy holds the name (RetiraCopiaAnterior); the completeness mark and what a probe or a copy cut
// short left stay behind. False, with errno, when the old copy cannot be listed.
bool TraeFicherosDelUsuario(const fs::path &anterior, const fs::path &nueva,
                            std::vector<std::string> &conservados, ListadoAnterior &listado,
                            const std::function<void()> &avanza) {
  if (!EsCarpetaReal(anterior)) return true;
  const PropiosDeCarpeta propios(anterior);
  std::error_code ec;
  std::vector<fs::path> entradas;
  for (fs::directory_iterator it(anterior, ec), fin; !ec && it != fin; it.increment(ec))
    entradas.push_back(it->path());
  if (ec) {
    errno = ec.value();
    return false;
  }
  std::sort(entradas.begin(), entradas.end());
  bool traidas = false;
  for (const fs::path &e : entradas) {
    avanza();
    const std::string n = e.filename().string();
    struct stat st {};
    if (::lstat(e.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    if (n == MARCA_COPIA_COMPLETA || EsTemporalCopia(n) || EsRestoPruebaEscritura(e)) continue;
    const bool enlace = S_ISLNK(st.st_mode);
    const EntradaListada listada{st.st_dev, st.st_ino};
    // Only a file or a link can be the project's: a pipe or a socket is never opened to be judged.
    if ((enlace || S_ISREG(st.st_mode)) && propios.Sustituye(e, enlace)) {
      listado[n] = listada;
      continue;
    }
    std::string nombre = n;
    if (Existe(nueva / n)) {
      nombre = NombreConservado(anterior, nueva, n);
      if (nombre.empty()) continue; // kept by its move, which says so when it cannot be
    }
    if (!EnlazaEntradaDelUsuario(e, nueva / nombre, enlace)) continue;
    if (nombre != n) conservados.push_back(" " + n + "  →  " + nombre);
    listado[n] = listada;
    traidas = true;
  }
  return !traidas || SincronizaCarpetaEnDisco(nueva);
}

// The box that names the user's files kept under a name of their own.
void AvisaConservados(const fs::path &destino, const std::vector<std::string> &conservados) {
  if (conservados.empty()) return;
  MuestraCajaMensaje(
      ObtenVentanaConFoco(),
      FormateaC(TextoNombrado("GUARDADO_CONSERVA_AMBOS",
                              "La carpeta del proyecto:\n\n %s\n\ntenía ficheros con el nombre de otros del "
                              "proyecto. Se conservan los dos; los de la carpeta, con otro nombre:\n\n%s"),
                destino.c_str(), UnePorLineas(conservados).c_str()),
      TextoCadena(8), MB_OK | MB_ICONINFORMATION);
}

// The text that names what of the user's stays in the hidden old copy of a project folder.
// `volvera`: the folder is the old copy the recovery empties again (else one set aside for good).
std::string TextoQuedanEnCopiaAnterior(const fs::path &anterior, const fs::path &destino,
                                       const std::vector<std::string> &quedan, bool volvera) {
  return FormateaC(
             TextoNombrado("GUARDADO_QUEDAN_EN_ANTERIOR",
                           "No se han podido llevar a la carpeta del proyecto:\n\n %s\n\nestos ficheros "
                           "o carpetas suyos:\n\n%s\n\nSe conservan en la carpeta oculta:\n\n %s"),
             destino.c_str(), UnePorLineas(quedan).c_str(), anterior.c_str()) +
         "\n\n" +
         (volvera
              ? TextoNombrado("GUARDADO_QUEDAN_VOLVERAN",
                              "Orbel volverá a llevarlos al guardar el proyecto y al empezar; también puede "
                              "moverlos usted.")
              : TextoNombrado("GUARDADO_QUEDAN_MUEVALOS", "Muévalos usted a donde los quiera."));
}

// Puts a renamed project folder's name on the disk: the folder itself, then its parent.
bool SincronizaTrasRenombrar(const fs::path &carpeta, const fs::path &padre) {
  return SincronizaCarpetaEnDisco(carpeta) && SincronizaCarpetaEnDisco(padre);
}

// Empties the old copy, entry by entry, once the new one is whole under the project's name, and
// deletes it. What the carry listed (`listado`) and has not changed since is deleted: the new copy
// replaces it or holds it. Everything else is the user's and goes into the project folder: the
// user's folders, files that could not be linked, and whatever reached the folder after the
// listing (a file written meanwhile; a new version saved by renaming it over the old one, which
// takes the old one's place). An entry that meets one of the new copy's under its name is kept
// under a name of its own. Without a listing (a copy an earlier save left behind) what the new
// copy holds itself and the project's kinds of files are what it replaces. The folder is deleted
// only once empty, so nothing that reaches it meanwhile goes; what cannot be moved stays in it
// and is named in `retirada.quedan`. True when the old copy is gone.
bool RetiraCopiaAnterior(const CarpetasGuardado &c, const ListadoAnterior *listado, Retirada &retirada,
                         const std::function<void()> &avanza = {}) {
  if (!EsCarpetaReal(c.anterior)) return true;
  std::set<std::pair<dev_t, ino_t>> enNueva;
  std::error_code ec;
  for (fs::directory_iterator it(c.destino, ec), fin; !listado && !ec && it != fin; it.increment(ec)) {
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0) enNueva.insert({st.st_dev, st.st_ino});
  }
  std::set<std::string> fallidas;
  for (int vuelta = 0; vuelta < 100; ++vuelta) {
    std::vector<fs::path> entradas;
    ec.clear();
    for (fs::directory_iterator it(c.anterior, ec), fin; !ec && it != fin; it.increment(ec))
      entradas.push_back(it->path());
    if (ec) return false;
    std::sort(entradas.begin(), entradas.end());
    std::vector<fs::path> borrar, arboles;
    bool movidas = false, otraVez = false;
    for (const fs::path &e : entradas) {
      if (avanza) avanza();
      const std::string n = e.filename().string();
      struct stat st {};
      if (fallidas.count(n) || ::lstat(e.c_str(), &st) != 0) continue;
      const bool carpeta = S_ISDIR(st.st_mode);
      if (n == MARCA_COPIA_COMPLETA || EsTemporalCopia(n) || EsRestoPruebaEscritura(e) ||
          (carpeta && EsCarpetaPropia(n))) {
        (carpeta ? arboles : borrar).push_back(e);
        continue;
      }
      const auto listada = listado ? listado->find(n) : ListadoAnterior::const_iterator{};
      const bool esListada = listado && listada != listado->end();
      if (!carpeta && (listado ? esListada && MismoFichero(st, listada->second)
                               : enNueva.count({st.st_dev, st.st_ino}) > 0 ||
                                     (S_ISREG(st.st_mode) && EsFicheroDelProyecto(e)))) {
        borrar.push_back(e);
        continue;
      }
      std::string nombre = n;
      bool sustituye = false;
      struct stat ya {};
      if (::lstat((c.destino / n).c_str(), &ya) == 0) {
        sustituye = esListada && !carpeta && !S_ISDIR(ya.st_mode) && MismoFichero(ya, listada->second);
        if (!sustituye) nombre = NombreConservado(c.anterior, c.destino, n);
      }
      if (nombre.empty()) errno = EEXIST;
      if (nombre.empty() || !LlevaAlProyecto(e, c.destino / nombre, st, sustituye)) {
        if (errno == EEXIST && !nombre.empty()) { // the name was taken meanwhile: another one
          otraVez = true;
          continue;
        }
        fallidas.insert(n);
        retirada.quedan.push_back(" " + n + ": " +
                                  TextoErrorSistema(std::error_code(errno, std::generic_category())));
        continue;
      }
      if (nombre != n) retirada.conservados.push_back(" " + n + "  →  " + nombre);
      movidas = true;
    }
    // Nothing is deleted before what was moved is on the disk under its new name.
    if (movidas && !(SincronizaCarpetaEnDisco(c.destino) && SincronizaCarpetaEnDisco(c.anterior)))
      return false;
    bool hecho = movidas || otraVez;
    for (const fs::path &e : borrar) hecho = BorraEnDisco(e) || hecho;
    for (const fs::path &e : arboles) hecho = BorraArbolDirectorio(e) == 0 || hecho;
    if (BorraEnDisco(c.anterior)) {
      SincronizaCarpetaEnDisco(c.padre);
      return true;
    }
    // Something reached the old copy after it was listed: it is listed again.
    if (!hecho) break;
  }
  return false;
}

enum class GuardadoRecuperado {
  NINGUNO,
  COPIA_NUEVA,
  COPIA_ANTERIOR,
  // The new copy carries the mark but cannot be opened whole: the old one took the name and the
  // new one is set aside under a name of its own.
  ANTERIOR_CONSERVANDO_NUEVA,
  // The copy under the name cannot be opened whole: the old one is set aside under a name of its own.
  AMBAS_CONSERVADAS,
  // The only copy left, put back under the name although it cannot be opened whole.
  NUEVA_NO_ENTERA,
  FALLO,
};

struct Recuperacion {
  GuardadoRecuperado tipo = GuardadoRecuperado::NINGUNO;
  fs::path conservada; // where a copy that is kept now is
};

// Moves an entry aside under its name with `sufijo` (and a number when that is taken), a name that
// no save and no recovery takes for its own. Where it went; nothing when it cannot be moved.
std::optional<fs::path> Aparta(const fs::path &ruta, const std::string &sufijo) {
  for (int i = 1; i < 1000; ++i) {
    const fs::path aparte = ruta.string() + sufijo + (i == 1 ? std::string() : "-" + std::to_string(i));
    if (Existe(aparte)) continue;
    if (!RenombraEnDisco(ruta, aparte)) return std::nullopt;
    SincronizaCarpetaEnDisco(ruta.parent_path());
    return aparte;
  }
  return std::nullopt;
}

// What a save cut short left of the project folder {padre}/{base}, put back under its name. A copy
// is deleted only when the one that keeps the name opens whole; a copy kept for the user is set
// aside under a name of its own (".X.guardando.conservada", ".X.anterior.conservada"), which no
// later save reuses and no later recovery finds again. An old copy left beside a new one is
// emptied into it (RetiraCopiaAnterior): `retirada` gets what of the user's it kept under another
// name or could not move.
Recuperacion RecuperaGuardado(const CarpetasGuardado &c, Retirada &retirada) {
  if (Existe(c.destino)) {
    // Cut short after the new copy took the name: only the old copy is left to delete, and only
    // when what holds the name is that complete new copy.
    if (!EsCarpetaReal(c.anterior) || !EsCopiaCompleta(c.destino)) return {};
    if (!CopiaProyectoEntera(c.destino)) {
      // The copy under the name does not open whole: the old one, whole, is kept aside for good.
      const std::optional<fs::path> aparte = Aparta(c.anterior, SUFIJO_CONSERVADA);
      return {GuardadoRecuperado::AMBAS_CONSERVADAS, aparte.value_or(c.anterior)};
    }
    RetiraCopiaAnterior(c, nullptr, retirada);
    return {};
  }
  const bool hayAnterior = EsCarpetaReal(c.anterior);
  std::optional<fs::path> nuevaConservada;
  if (EsCopiaCompleta(c.preparacion)) {
    const bool entera = CopiaProyectoEntera(c.preparacion);
    if (entera || !hayAnterior) {
      if (!RenombraEnDisco(c.preparacion, c.destino)) return {GuardadoRecuperado::FALLO, {}};
      if (!entera) {
        SincronizaTrasRenombrar(c.destino, c.padre);
        return {GuardadoRecuperado::NUEVA_NO_ENTERA, {}};
      }
      if (SincronizaTrasRenombrar(c.destino, c.padre)) RetiraCopiaAnterior(c, nullptr, retirada);
      return {GuardadoRecuperado::COPIA_NUEVA, {}};
    }
    // Set aside before the old copy takes the name: the staging name is the next save's (which
    // sets a complete copy it finds there aside itself when this could not).
    nuevaConservada = Aparta(c.preparacion, SUFIJO_CONSERVADA).value_or(c.preparacion);
  }
  if (hayAnterior) {
    // A new copy that was not complete stays at the staging name, which the next save clears.
    if (!RenombraEnDisco(c.anterior, c.destino)) return {GuardadoRecuperado::FALLO, {}};
    SincronizaTrasRenombrar(c.destino, c.padre);
    if (nuevaConservada) return {GuardadoRecuperado::ANTERIOR_CONSERVANDO_NUEVA, *nuevaConservada};
    return {GuardadoRecuperado::COPIA_ANTERIOR, {}};
  }
  return {};
}

// The line of the recovery box that tells what became of the project {base}; nothing for a
// recovery that did nothing or failed.
std::optional<std::string> LineaRecuperado(const std::string &base, const Recuperacion &r,
                                           const Retirada &retirada = {}, const fs::path &anterior = {}) {
  std::string copia;
  switch (r.tipo) {
  case GuardadoRecuperado::COPIA_NUEVA:
    copia = TextoNombrado("GUARDADO_RECUPERADO_NUEVA", "la copia nueva, completa");
    break;
  case GuardadoRecuperado::COPIA_ANTERIOR:
    copia = TextoNombrado("GUARDADO_RECUPERADO_ANTERIOR", "la copia anterior al guardado");
    break;
  case GuardadoRecuperado::ANTERIOR_CONSERVANDO_NUEVA:
    copia = FormateaC(TextoNombrado("GUARDADO_RECUPERADO_ANTERIOR_CONSERVA_NUEVA",
                                    "la copia anterior al guardado; la copia nueva no se abre entera y "
                                    "se conserva en:\n  %s"),
                      r.conservada.c_str());
    break;
  case GuardadoRecuperado::AMBAS_CONSERVADAS:
    copia = FormateaC(TextoNombrado("GUARDADO_CONSERVA_AMBAS",
                                    "la copia nueva no se abre entera; la copia anterior al guardado se "
                                    "conserva en:\n  %s"),
                      r.conservada.c_str());
    break;
  case GuardadoRecuperado::NUEVA_NO_ENTERA:
    copia = TextoNombrado("GUARDADO_RECUPERADO_NUEVA_NO_ENTERA",
                          "la copia nueva, la única que quedaba, aunque no se abre entera");
    break;
  case GuardadoRecuperado::NINGUNO:
    if (retirada.conservados.empty() && retirada.quedan.empty()) return std::nullopt;
    copia = TextoNombrado("GUARDADO_RECUPERADO_DEL_USUARIO",
                          "lo suyo que un guardado había dejado en la copia anterior");
    break;
  case GuardadoRecuperado::FALLO: return std::nullopt;
  }
  std::string linea = " " + base + ": " + copia + "\n";
  if (!retirada.conservados.empty())
    linea += FormateaC(TextoNombrado("GUARDADO_RECUPERADO_CON_OTRO_NOMBRE",
                                     "  con otro nombre, porque la copia nueva tiene el suyo:\n%s\n"),
                       UnePorLineas(retirada.conservados).c_str());
  if (!retirada.quedan.empty())
    linea += FormateaC(
        TextoNombrado("GUARDADO_RECUPERADO_QUEDAN",
                      "  no se han podido llevar a la carpeta del proyecto y siguen en:\n  %s\n%s\n"),
        anterior.c_str(), UnePorLineas(retirada.quedan).c_str());
  return linea;
}

// The recovery box: the projects folder and a line for each project put back.
void AvisaRecuperados(const fs::path &carpeta, const std::string &lineas) {
  const std::string texto =
      FormateaC(TextoNombrado("GUARDADOS_RECUPERADOS",
                              "Un guardado interrumpido había dejado oculta la carpeta de estos proyectos "
                              "en:\n %s\n\nSe ha recuperado:\n%s"),
                carpeta.c_str(), lineas.c_str());
  MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_OK | MB_ICONINFORMATION);
}

// The project folder name of a save's leftover ".X.guardando" / ".X.anterior"; empty otherwise,
// also when X could not be a project folder's name (".", "..": the projects folder itself or the
// one above it).
std::string BaseDeRestoGuardado(const std::string &nombre) {
  for (const std::string fin : {SUFIJO_PREPARACION, SUFIJO_ANTERIOR}) {
    if (nombre.size() > fin.size() + 1 && nombre.starts_with('.') && nombre.ends_with(fin)) {
      std::string base = nombre.substr(1, nombre.size() - fin.size() - 1);
      return EsNombreCarpetaProyecto(base) ? base : std::string();
    }
  }
  return {};
}

// The plans the open project knows of that are missing from the working folder: those of its
// plan list and those of the plans table of the working folder's database (the copy the save
// writes), so that plan files gone from the folder are found even after the list was rebuilt
// from what is left there.
std::vector<std::string> PlanosQueFaltanEnDirTrabajo() {
  std::vector<std::string> faltan;
  const Proyecto *proyecto = ObtenProyecto();
  const fs::path trabajo = ObtenDirTrabajo();
  for (int32_t i = 1; proyecto->planos && i <= ListaObtenNumElementos(proyecto->planos); ++i) {
    void *e = ListaObtenElemento(proyecto->planos, i);
    if (!e || !EsCabeceraPlano(e)) continue;
    const auto *c = static_cast<const CabeceraPlano *>(e);
    std::error_code ec;
    if (c->nombreFichero.empty() || !fs::is_regular_file(trabajo / c->nombreFichero, ec))
      faltan.push_back(" " + c->nombre + " (" + c->nombreFichero + ")");
  }
  if (const auto filas = PlanosBaseDatos(trabajo)) {
    Lista *presentes = ListaPlanosDirTrabajo();
    for (const PlanoBaseDatos &fila : PlanosSinFichero(*filas, presentes)) {
      const std::string linea = " " + fila.nombre + " (" + fila.fichero + ")";
      if (std::find(faltan.begin(), faltan.end(), linea) == faltan.end()) faltan.push_back(linea);
    }
    ListaDestruye(presentes);
  }
  return faltan;
}

// An entry at a leftover's name that is not a real folder (a file, a link, perhaps to a folder of
// the user's) is never followed nor deleted: it is moved aside. False when it cannot be.
bool ApartaEntradaAjena(const fs::path &ruta) {
  return !Existe(ruta) || EsCarpetaReal(ruta) || Aparta(ruta, SUFIJO_APARTADO).has_value();
}

void AvisaGuardado(const std::string &texto) {
  MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool EsNombreCarpetaProyecto(const std::string &nombre) {
  return !nombre.empty() && nombre != "." && nombre != ".." && nombre.find('/') == std::string::npos &&
         nombre.find('\\') == std::string::npos;
}

namespace {

// The names of the files the project keeps in its folder besides its plans.
bool EsNombreFicheroPropio(const std::string &nombre) {
  const auto igual = [&](const std::string &otro) {
    return !otro.empty() && IgualSinMayusculas(nombre, otro);
  };
  for (const char *propio : kNombresPropios)
    if (igual(propio)) return true;
  for (const char *escrito : kFicherosEscritosDirTrabajo)
    if (igual(escrito)) return true;
  if (igual(CarpetaPictogramas())) return true;
  for (int formato = 0; formato < kFormatoLogoNinguno; ++formato)
    if (igual(NombreLogoProyectista(formato).value_or(""))) return true;
  for (const char *base : kBasesDatos) {
    const size_t largo = std::strlen(base);
    if (nombre.size() < largo || !IgualSinMayusculas(nombre.substr(0, largo), base)) continue;
    // The engine's own files add "-" and a word or number, never a dot.
    if (nombre.size() == largo || (nombre[largo] == '-' && nombre.find('.', largo) == std::string::npos))
      return true;
  }
  return false;
}

} // namespace

bool EsNombreReservadoProyecto(const std::string &nombre) {
  if (nombre.starts_with('.') || EsNombreFicheroPropio(nombre)) return true;
  // Only the names the probe itself makes, in its capitals: "Temperatura" is a name like any other.
  if (EsNombrePruebaEscritura(nombre)) return true;
  // A leftover's suffix, also numbered ("-2") as what is set aside may be.
  std::string minusculas = AMinusculas(nombre);
  const size_t guion = minusculas.rfind('-');
  const bool numerado = guion != std::string::npos && guion + 1 < minusculas.size() &&
                        minusculas.find_first_not_of("0123456789", guion + 1) == std::string::npos;
  for (const std::string &n : {minusculas, numerado ? minusculas.substr(0, guion) : minusculas})
    for (const char *sufijo : {SUFIJO_PREPARACION, SUFIJO_ANTERIOR, SUFIJO_CONSERVADA, SUFIJO_APARTADO})
      if (n.ends_with(sufijo)) return true;
  return false;
}

bool EsNombreCarpetaProyectoNuevo(const std::string &nombre) {
  return EsNombreCarpetaProyecto(nombre) && !EsNombreReservadoProyecto(nombre);
}

std::string TextoNombresReservadosProyecto() {
  std::string escritos;
  for (const char *escrito : kFicherosEscritosDirTrabajo) escritos.append(escritos.empty() ? "" : ", ").append(escrito);
  return FormateaC(
      TextoNombrado("NOMBRES_RESERVADOS_PROYECTO",
                    "Orbel reserva para sí, en mayúsculas o minúsculas: los nombres que empiezan por un "
                    "punto; PROY.DAT, PLANO.TMP, DISTLUM, PICTOGRAMAS y los del logotipo del proyectista "
                    "(proyectista.jpg, …); los de los ficheros que Orbel y el catálogo escriben en la "
                    "carpeta de trabajo (%s); proyecto.mdb y los ficheros que su base de datos crea "
                    "junto a él (proyecto.mdb-journal, -wal, -shm, …); TEMP seguido de siete mayúsculas "
                    "o cifras, tal cual (como TEMPA1B2C3D); y los nombres que acaban en \".guardando\", "
                    "\".anterior\", \".conservada\" o \".apartado\"."),
      escritos.c_str());
}

int CompruebaNombreCarpetaProyecto(const std::string &nombre) {
  if (EsNombreCarpetaProyectoNuevo(nombre)) return CARPETA_PROYECTO_OK;
  AvisaGuardado(
      FormateaC(TextoNombrado("NOMBRE_CARPETA_PROYECTO_NO_VALIDO",
                              "El nombre:\n\n\"%s\"\n\nno vale para la carpeta de un proyecto: no puede "
                              "estar vacío, ser \".\" ni \"..\", llevar barras ni ser un nombre "
                              "reservado.\n\n%s"),
                nombre.c_str(), TextoNombresReservadosProyecto().c_str()));
  return CARPETA_PROYECTO_FALLO;
}

int CompruebaDirTrabajoParaGuardar() {
  if (!DirTemporalIntacto(true)) return CARPETA_PROYECTO_FALLO;
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(ObtenDirTrabajo(), ec))) return CARPETA_PROYECTO_OK;
  AvisaGuardado(FormateaC(TextoNombrado("DIR_TRABAJO_DESAPARECIDO",
                                        "Ha desaparecido la carpeta de trabajo del proyecto:\n\n %s\n\n"
                                        "(puede haberla borrado un programa que limpia los archivos "
                                        "temporales).\n\nNo se puede guardar el proyecto. El proyecto "
                                        "guardado se conserva como estaba."),
                          ObtenDirTrabajo().c_str()));
  return CARPETA_PROYECTO_FALLO;
}

int RecuperaGuardadosInterrumpidos(const fs::path &carpeta) {
  // What a writability probe of the projects folder left when it was cut short goes too.
  BorraRestosPruebaEscritura(carpeta);
  std::error_code ec;
  std::vector<std::string> bases;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string base = BaseDeRestoGuardado(it->path().filename().string());
    if (!base.empty() && std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(base);
  }
  std::sort(bases.begin(), bases.end());
  std::string lineas;
  int recuperados = 0;
  for (const std::string &base : bases) {
    const CarpetasGuardado c = CarpetasDeGuardado(carpeta, base);
    BloqueoCarpeta bloqueo; // another program's save under way is no save cut short
    if (GuardaOtroPrograma(bloqueo, {c.destino, c.anterior})) continue;
    Retirada retirada;
    const Recuperacion recuperado = RecuperaGuardado(c, retirada);
    const std::optional<std::string> linea = LineaRecuperado(base, recuperado, retirada, c.anterior);
    if (!linea) continue;
    ++recuperados;
    lineas += *linea;
  }
  if (recuperados > 0) AvisaRecuperados(carpeta, lineas);
  return recuperados;
}

std::string TextoGuardadoFallido(const std::error_code &causa) {
  std::string texto = TextoCadena(81);
  if (!causa) return texto;
  texto += "\n\n" + TextoErrorSistema(causa);
  if (causa.value() == ENAMETOOLONG)
    texto +=
        "\n\n" + std::string(TextoNombrado("GUARDADO_NOMBRE_LARGO",
                                           "El guardado hace su copia junto a la carpeta del proyecto, con "
                                           "un nombre once caracteres más largo: acorte el nombre de la "
                                           "carpeta."));
  return texto;
}

namespace {

int GuardaProyectoEnDirTomado(const char *destinoDado, std::error_code *causaDada) {
  std::error_code propia;
  std::error_code &causa = causaDada ? *causaDada : propia;
  causa.clear();
  // The system's reason for the step that just failed; called before anything else is tried.
  const auto anota = [&causa] {
    if (!causa && errno != 0) causa.assign(errno, std::generic_category());
    return CARPETA_PROYECTO_FALLO;
  };
  if (!destinoDado || !*destinoDado) return CARPETA_PROYECTO_FALLO;
  const fs::path destino = fs::path(destinoDado).lexically_normal();
  const fs::path padre = destino.has_filename() ? destino.parent_path() : destino.parent_path().parent_path();
  const std::string base = (destino.has_filename() ? destino : destino.parent_path()).filename().string();
  if (!EsNombreCarpetaProyecto(base)) return CARPETA_PROYECTO_FALLO;
  const CarpetasGuardado c = CarpetasDeGuardado(padre, base);
  std::error_code ec;
  // A target folder that is empty now (as the folder chooser makes it) is not left behind empty by
  // a save that fails.
  const bool destinoVacio = EsCarpetaReal(c.destino) && fs::is_empty(c.destino, ec) && !ec;
  const auto falla = [&] {
    if (destinoVacio && EsCarpetaReal(c.destino) && fs::is_empty(c.destino, ec) && !ec &&
        BorraEnDisco(c.destino))
      SincronizaCarpetaEnDisco(padre);
    return CARPETA_PROYECTO_FALLO;
  };
  const auto fallaSistema = [&] {
    anota();
    return falla();
  };
  if (CompruebaDirTrabajoParaGuardar() != CARPETA_PROYECTO_OK) return falla();
  // A plan the project lists that is not in the working folder would be lost from the saved copy.
  const std::vector<std::string> faltan = PlanosQueFaltanEnDirTrabajo();
  if (!faltan.empty()) {
    AvisaGuardado(FormateaC(TextoNombrado("PLANOS_FALTAN_DIR_TRABAJO",
                                          "Faltan en la carpeta de trabajo los planos:\n%s\n"
                                          "El proyecto guardado se conserva como estaba."),
                            UnePorLineas(faltan).c_str()));
    return falla();
  }
  errno = 0;
  if (GuardaProyectoDirTrabajo() != GUARDA_PROYECTO_OK) return fallaSistema();
  fs::create_directories(padre, ec);

  // What an earlier save cut short left is put back first, so that no copy is deleted below while
  // it is the only one; a copy it keeps for the user is set aside and named in its box. A staging
  // folder that is not needed for that is thrown away; anything else found under the leftovers'
  // names is moved aside, never followed.
  errno = 0;
  Retirada devuelta;
  const Recuperacion recuperado = RecuperaGuardado(c, devuelta);
  if (recuperado.tipo == GuardadoRecuperado::FALLO) return fallaSistema();
  const std::optional<std::string> lineaRecuperado = LineaRecuperado(base, recuperado, devuelta, c.anterior);
  if (recuperado.tipo == GuardadoRecuperado::ANTERIOR_CONSERVANDO_NUEVA ||
      recuperado.tipo == GuardadoRecuperado::AMBAS_CONSERVADAS ||
      (recuperado.tipo == GuardadoRecuperado::NINGUNO && lineaRecuperado && devuelta.quedan.empty()))
    AvisaRecuperados(padre, lineaRecuperado.value_or(""));
  for (const fs::path &resto : {c.preparacion, c.anterior}) {
    if (!ApartaEntradaAjena(resto)) {
      AvisaGuardado(FormateaC(TextoNombrado("RESTO_GUARDADO_AJENO",
                                            "El guardado necesita el nombre:\n\n %s\n\ny no puede apartar lo "
                                            "que hay con ese nombre. Apártelo y vuelva a guardar."),
                              resto.c_str()));
      return falla();
    }
  }
  errno = 0;
  if (recuperado.tipo == GuardadoRecuperado::AMBAS_CONSERVADAS) {
    // The copy under the name does not open whole: the old one, whole, is never deleted.
    if (Existe(c.anterior) && !Aparta(c.anterior, SUFIJO_CONSERVADA)) return fallaSistema();
  } else if (Existe(c.anterior)) {
    // An older copy beside the project that holds the name: what of the user's it holds goes into
    // the project folder; what cannot stays in it, set aside for good under a name of its own, and
    // is named.
    if (!Existe(c.destino)) return fallaSistema();
    Retirada retirada;
    if (!RetiraCopiaAnterior(c, nullptr, retirada) && Existe(c.anterior)) {
      const std::optional<fs::path> aparte = Aparta(c.anterior, SUFIJO_CONSERVADA);
      if (!aparte) return fallaSistema();
      if (!retirada.quedan.empty())
        AvisaGuardado(TextoQuedanEnCopiaAnterior(*aparte, c.destino, retirada.quedan, false));
    }
    AvisaConservados(c.destino, retirada.conservados);
  }
  // Every folder of the user's must go into the new copy: one that cannot is named before anything
  // is written.
  if (const auto carpeta = CarpetaDelUsuarioQueNoSeMueve(c.destino)) {
    AvisaGuardado(FormateaC(
        TextoNombrado(
            "GUARDADO_CARPETA_DEL_USUARIO_NO_SE_MUEVE",
            "La carpeta del proyecto:\n\n %s\n\ntiene dentro la carpeta:\n\n %s\n\nque el "
            "guardado no puede llevar a la copia nueva del proyecto: %s\n\nPara llevar una "
            "carpeta hace falta permiso de escritura sobre ella. Déselo a su usuario o sáquela de la "
            "carpeta del proyecto, y vuelva a guardar. El proyecto guardado se conserva como "
            "estaba."),
        c.destino.c_str(), carpeta->first.c_str(),
        TextoErrorSistema(std::error_code(carpeta->second, std::generic_category())).c_str()));
    return falla();
  }
  // A complete copy at the staging name beside the project that holds the name is one the
  // recovery kept and could not set aside: it is set aside now, never deleted.
  if (Existe(c.destino) && EsCopiaCompleta(c.preparacion)) {
    const std::optional<fs::path> aparte = Aparta(c.preparacion, SUFIJO_CONSERVADA);
    if (!aparte) return fallaSistema();
    AvisaRecuperados(
        padre, LineaRecuperado(base, {GuardadoRecuperado::ANTERIOR_CONSERVANDO_NUEVA, *aparte}).value_or(""));
  }
  if (Existe(c.preparacion) && BorraArbolDirectorio(c.preparacion) != 0) return fallaSistema();

  // The whole new copy is made beside the target, every file and folder of it on the disk, and
  // marked complete; the target is not touched until then. What a writability probe killed
  // half-way left in the working folder is not carried into it.
  const auto descarta = [&](bool conCausa = true) {
    if (conCausa) anota();
    BorraArbolDirectorio(c.preparacion);
    return falla();
  };
  BorraRestosPruebaEscritura(ObtenDirTrabajo());
  ProgresoGuardado progreso(c.destino);
  errno = 0;
  if (CopiaArbolDirectorioDuradera(ObtenDirTrabajo(), c.preparacion) != 0) return descarta();
  // The new copy is locked as the old one is: once it holds the name, another program's save waits
  // until this one has emptied the old copy.
  BloqueoCarpeta bloqueoNueva;
  (void)bloqueoNueva.Toma(c.preparacion, ModoBloqueoCarpeta::EXCLUSIVO);
  progreso.Avanza();
  if (ServiciosDir().borraTablaAuxiliar) {
    ServiciosDir().borraTablaAuxiliar(c.preparacion.string());
    errno = 0;
    if (fs::exists(c.preparacion / "proyecto.mdb", ec) &&
        !SincronizaFicheroEnDisco(c.preparacion / "proyecto.mdb"))
      return descarta();
  }
  // The user's files of the old copy are linked into it before it is marked complete; what cannot
  // be linked goes across by a rename once it holds the name.
  std::vector<std::string> conservados;
  ListadoAnterior listado;
  const auto avanza = [&progreso] { progreso.Avanza(); };
  errno = 0;
  if (!TraeFicherosDelUsuario(c.destino, c.preparacion, conservados, listado, avanza)) return descarta();
  // The mark is never written over a file the copy brought.
  if (Existe(c.preparacion / MARCA_COPIA_COMPLETA)) {
    progreso.Cierra();
    AvisaGuardado(FormateaC(TextoNombrado("MARCA_GUARDADO_OCUPADA",
                                          "La copia nueva del proyecto trae un fichero con el nombre que el "
                                          "guardado reserva para marcarla completa:\n\n %s\n\nNo se "
                                          "escribe encima: el proyecto no se ha guardado y el proyecto "
                                          "guardado se conserva como estaba."),
                            (c.preparacion / MARCA_COPIA_COMPLETA).c_str()));
    return descarta(false);
  }
  errno = 0;
  if (EscribeFicheroDuradero(c.preparacion / MARCA_COPIA_COMPLETA, "ORBEL\n") != COPIA_OK ||
      !SincronizaCarpetaEnDisco(padre))
    return descarta();

  // Each rename reaches the disk (the folder, then its parent) before the next step, so a power
  // cut at any moment leaves the old copy or the new one under a name the recovery knows.
  const bool habia = Existe(c.destino);
  errno = 0;
  if (habia && !RenombraEnDisco(c.destino, c.anterior)) return descarta();
  if (habia && !SincronizaTrasRenombrar(c.anterior, padre)) {
    anota();
    if (RenombraEnDisco(c.anterior, c.destino)) SincronizaCarpetaEnDisco(padre);
    return descarta();
  }
  if (!RenombraEnDisco(c.preparacion, c.destino)) {
    anota();
    if (habia && RenombraEnDisco(c.anterior, c.destino)) SincronizaCarpetaEnDisco(padre);
    return descarta();
  }
  // What this save wrote is the project's own in that folder from now on.
  AnotaFicherosPropios(c.destino, NombresFicheros(ObtenDirTrabajo()));
  // Not sure to be on the disk: the old copy stays hidden beside it for the recovery, which
  // empties it into the project folder.
  const bool enDisco = SincronizaTrasRenombrar(c.destino, padre);
  if (!enDisco) anota();
  Retirada retirada;
  if (habia && enDisco) RetiraCopiaAnterior(c, &listado, retirada, avanza);
  progreso.Cierra();
  conservados.insert(conservados.end(), retirada.conservados.begin(), retirada.conservados.end());
  AvisaConservados(c.destino, conservados);
  if (!retirada.quedan.empty())
    AvisaGuardado(TextoQuedanEnCopiaAnterior(c.anterior, c.destino, retirada.quedan, true));
  return enDisco ? CARPETA_PROYECTO_OK : CARPETA_PROYECTO_FALLO;
}

} // namespace

int GuardaProyectoEnDir(const char *destino, std::error_code *causa) {
  // One save at a time into a folder: another program's save under way is waited for.
  GuardadoCompartido compartido(destino ? destino : "");
  if (!compartido.Tomado()) return CARPETA_PROYECTO_FALLO;
  return compartido.Termina(GuardaProyectoEnDirTomado(destino, causa));
}

void PonEnlaceGuardado(std::function<int(const char *origen, const char *destino)> enlaza) {
  EnlaceGuardado() = std::move(enlaza);
}

int BorraDirProyecto(const char *carpeta) {
  if (!carpeta || !*carpeta) return CARPETA_PROYECTO_FALLO;
  return BorraArbolDirectorio(carpeta) == 0 ? CARPETA_PROYECTO_OK : CARPETA_PROYECTO_FALLO;
}

void ConfirmaSenalizacionRevisada() {
  Proyecto *proyecto = ObtenProyecto();
  if (proyecto->sennalizacionRevisada || !HaySennalizacion()) return;
  const std::string texto = FormateaC(
      TextoNombrado("SENNALIZACION_REVISADA", "¿Está revisada la señalización del proyecto:\n\n %s?"),
      proyecto->nombre.c_str());
  if (MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_YESNO | MB_ICONQUESTION) == IDYES)
    proyecto->sennalizacionRevisada = 1;
}

namespace {

std::string TextoCarpetaNoEscribible(const std::string &carpeta) {
  return std::string(TextoCadena(81)) + "\n\n" + FormateaC(TextoCadena(316), carpeta.c_str());
}

} // namespace

std::string TextoCarpetaProyectoNoEscribible(const std::string &carpeta, const std::error_code &causa) {
  // A full disk is said as the save says it when the disk fills during the copy.
  return EsDiscoLleno(causa) ? TextoGuardadoFallido(causa) : TextoCarpetaNoEscribible(carpeta);
}

std::string TextoPreguntaGuardarEnCarpetaExistente(const std::string &carpeta) {
  const fs::path ruta = fs::path(carpeta).lexically_normal();
  const PropiosDeCarpeta propios(ruta);
  const std::string pict = CarpetaPictogramas();
  std::vector<std::string> sustituidos;
  std::error_code ec;
  for (fs::directory_iterator it(ruta, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    const fs::path e = it->path();
    const std::string n = e.filename().string();
    const bool enlace = it->is_symlink(ec2);
    if (!enlace && it->is_directory(ec2)) {
      // The program's subfolders come from the working folder; the user's others are kept.
      if (n == "DISTLUM" || (!pict.empty() && n == pict)) sustituidos.push_back(n + "/");
      continue;
    }
    if (!enlace && !it->is_regular_file(ec2)) continue;
    if (n == MARCA_COPIA_COMPLETA || EsTemporalCopia(n) || EsRestoPruebaEscritura(e)) continue;
    if (propios.Sustituye(e, enlace)) sustituidos.push_back(n);
  }
  std::sort(sustituidos.begin(), sustituidos.end());
  if (sustituidos.empty())
    return FormateaC(TextoNombrado("GUARDAR_EN_CARPETA_SIN_PROYECTO",
                                   "Ya existe el directorio:\n\n\"%s\"\n\nNo guarda ningún proyecto de Orbel: "
                                   "el proyecto se guardará en él sin sustituir ninguno de sus ficheros, y "
                                   "los que tengan el nombre de uno del proyecto se conservarán con otro "
                                   "nombre.\n\n¿Desea guardar el proyecto en él?"),
                     carpeta.c_str());
  // A long list is cut short: the box must fit on the screen.
  constexpr size_t kLineas = 15;
  std::string lineas;
  for (size_t i = 0; i < sustituidos.size() && i < kLineas; ++i) lineas += " " + sustituidos[i] + "\n";
  if (sustituidos.size() > kLineas)
    lineas += FormateaC(TextoNombrado("GUARDAR_EN_CARPETA_Y_MAS", " … y %d más"),
                        static_cast<int>(sustituidos.size() - kLineas)) +
              "\n";
  return FormateaC(TextoNombrado("GUARDAR_EN_CARPETA_SUSTITUYE",
                                 "Ya existe el directorio:\n\n\"%s\"\n\nAl sobreescribirlo se sustituirá "
                                 "lo que tiene del proyecto:\n\n%s\nSus demás ficheros y carpetas se "
                                 "conservarán.\n\n¿Desea sobreescribirlo?"),
                   carpeta.c_str(), lineas.c_str());
}

int CompruebaCarpetaQueContieneProyecto(const std::string &destino) {
  fs::path carpeta = fs::path(destino).lexically_normal();
  if (!carpeta.has_filename()) carpeta = carpeta.parent_path();
  carpeta = carpeta.parent_path();
  if (carpeta.empty()) return CARPETA_PROYECTO_OK;
  std::error_code causa;
  switch (CompruebaDirEscribible(carpeta, causa)) {
  case DIR_FALLO_FICHERO:
  case DIR_FALLO_CREAR_CARPETA:
  case DIR_FALLO_BORRAR_CARPETA:
    AvisaGuardado(TextoCarpetaNoEscribible(carpeta.string()) + "\n\n" + TextoErrorSistema(causa));
    return CARPETA_PROYECTO_FALLO;
  default: return CARPETA_PROYECTO_OK; // a folder still to be made, or no folder: the save says so
  }
}

int GuardaProyectoEnCarpetaProyecto() {
  Proyecto *proyecto = ObtenProyecto();
  const char *ultimo = ObtenDirUltimoProyecto();
  const fs::path destino = fs::path(ultimo ? ultimo : "") / proyecto->carpeta;
  std::error_code causaPrueba;
  if (proyecto->carpeta.empty() || CompruebaDirEscribible(destino, causaPrueba) == DIR_FALLO_FICHERO) {
    AvisaGuardado(TextoCarpetaProyectoNoEscribible(destino.string(), causaPrueba));
    return CARPETA_PROYECTO_FALLO;
  }
  if (CompruebaCarpetaQueContieneProyecto(destino.string()) != CARPETA_PROYECTO_OK)
    return CARPETA_PROYECTO_FALLO;
  ConfirmaSenalizacionRevisada();
  GuardadoCompartido compartido(destino); // its box says why nothing was saved
  if (!compartido.Tomado()) return CARPETA_PROYECTO_FALLO;
  std::error_code causa;
  if (GuardaProyectoEnDir(destino.c_str(), &causa) != CARPETA_PROYECTO_OK) {
    AvisaGuardado(TextoGuardadoFallido(causa));
    return CARPETA_PROYECTO_FALLO;
  }
  proyecto->modificado = 0;
  proyecto->guardado = 1;
  return CARPETA_PROYECTO_OK;
}

int PonCarpetaProyectoElegida(const std::string &elegida) {
  // The name is taken as it was chosen, before any "." or ".." in it is resolved: "…/.." must
  // not make the folder above the project's parent the project.
  std::string sinBarraFinal = elegida;
  while (sinBarraFinal.size() > 1 && sinBarraFinal.back() == '/')
    sinBarraFinal.pop_back(); // "…/Obra/" names Obra
  const fs::path ruta(sinBarraFinal);
  const std::string carpeta = ruta.filename().string();
  if (sinBarraFinal == "/") {
    AvisaGuardado(TextoCarpetaNoEscribible(elegida));
    return CARPETA_PROYECTO_FALLO;
  }
  if (CompruebaNombreCarpetaProyecto(carpeta) != CARPETA_PROYECTO_OK) return CARPETA_PROYECTO_FALLO;
  ObtenProyecto()->carpeta = carpeta;
  PonDirUltimoProyecto(ruta.parent_path().lexically_normal().c_str());
  return CARPETA_PROYECTO_OK;
}

int PreguntaGuardarProyecto() {
  Proyecto *proyecto = ObtenProyecto();
  if (!proyecto->modificado && !ObtenPlanoActual()->modificado) return GUARDAR_PROYECTO_SIGUE;
  const int respuesta =
      MuestraCajaMensaje(ObtenVentanaConFoco(), FormateaC(TextoCadena(13), proyecto->nombre.c_str()),
                         TextoCadena(8), MB_YESNOCANCEL);
  if (respuesta == IDNO) return GUARDAR_PROYECTO_SIGUE;
  if (respuesta != IDYES) return GUARDAR_PROYECTO_PARA;
  if (CompruebaDirTrabajoParaGuardar() != CARPETA_PROYECTO_OK) return GUARDAR_PROYECTO_PARA;
  if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) return GUARDAR_PROYECTO_PARA;

  if (proyecto->carpeta.empty()) {
    PonDirUltimoProyecto(ObtenDirProyectos());
    const std::optional<std::string> elegida =
        ServiciosDir().eligeCreaDir ? ServiciosDir().eligeCreaDir() : std::nullopt;
    if (!elegida) return GUARDAR_PROYECTO_PARA;
    if (PonCarpetaProyectoElegida(*elegida) != CARPETA_PROYECTO_OK) return GUARDAR_PROYECTO_PARA;
  }
  return GuardaProyectoEnCarpetaProyecto() == CARPETA_PROYECTO_OK ? GUARDAR_PROYECTO_SIGUE
                                                                  : GUARDAR_PROYECTO_PARA;
}
