/*
 * Keeps the open project, the current plan and the program's folders as static state behind
 * accessors. IniciaGestorProyectos settles the temporary folder first, because the working folder,
 * the plan's recovery copy and the temporary INI all take their paths from it;
 * FinalizaGestorProyectos deletes those and then forgets the folders. The last project and RTF
 * folders live in memory and are also written to the temporary INI while its folder is intact. The
 * project and plan contents are freed separately, by LiberaProyectoYPlanoActual.
 */
#include "core/gestor_proyectos.h"

#include <cstring>
#include <optional>
#include <string>

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/carpetas_configuracion.h"
#include "core/comprueba_dir_escribible.h"
#include "core/proyecto_compartido.h"
#include "core/ficheros_dir_trabajo.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/utilidades_ficheros.h"
#include "platform/carpetas_sistema.h"
#include "platform/instancia_unica.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/salida.h"

namespace {
Proyecto g_proyecto;
Plano g_plano_actual;
uint8_t g_recalcula_al_cargar = 1;
std::string g_dir_proyectos;
uint8_t g_usar_dir_proyectos = 0;
// The optional separates "not set yet", for which the accessor returns null, from a folder set to
// the empty text.
std::optional<std::string> g_dir_ultimo_proyecto;
std::optional<std::string> g_dir_rtf;
std::string g_dir_programa;
std::string g_dir_temporal;
const char *const kNombreDirTrabajo = "PROYTMP";
std::unique_ptr<GestorFichConfig> g_ini_temporal;

namespace fs = std::filesystem;

// The size test keeps a lone root separator: "/tmp//" becomes "/tmp", but "/" stays "/".
std::string QuitaSeparadoresFinales(std::string carpeta) {
  while (carpeta.size() > 1 && (carpeta.back() == '/' || carpeta.back() == '\\')) carpeta.pop_back();
  return carpeta;
}

bool CreaSiFalta(const std::string &carpeta) {
  std::error_code ec;
  if (fs::is_directory(carpeta, ec)) return true;
  fs::create_directories(carpeta, ec);
  // The answer comes from looking again, not from create_directories: a folder that another
  // program made meanwhile counts as success, and a plain file of that name as failure.
  return fs::is_directory(carpeta, ec);
}
} // namespace

const char *ObtenDirProyectos() { return g_dir_proyectos.c_str(); }

int PonDirProyectos(const char *carpeta) {
  // A null folder is stored as the empty text and still sets the flag.
  g_dir_proyectos = carpeta ? carpeta : "";
  g_usar_dir_proyectos = 1;
  return 0;
}

uint8_t ObtenUsarDirProyectos() { return g_usar_dir_proyectos; }
void PonUsarDirProyectos(uint8_t usar) { g_usar_dir_proyectos = usar; }
const char *ObtenDirUltimoProyecto() {
  return g_dir_ultimo_proyecto ? g_dir_ultimo_proyecto->c_str() : nullptr;
}

Proyecto *ObtenProyecto() { return &g_proyecto; }
Plano *ObtenPlanoActual() { return &g_plano_actual; }
ObjetivoIluminacion *ObtenObjetivoPlanoActual() { return g_plano_actual.objetivo; }
ResultadosCalculo *ObtenResultadosPlanoActual() { return g_plano_actual.resultados; }

void PonResultadosPlanoActual(const ResultadosCalculo *resultados) {
  // Overwrites the bytes of the plan's existing record, so pointers to it stay valid. Nothing is
  // allocated: if either side is missing, the call does nothing. The source must not overlap the
  // plan's own record, as memcpy requires.
  if (resultados && g_plano_actual.resultados)
    std::memcpy(static_cast<void *>(g_plano_actual.resultados), resultados, kTamResultadosCalculo);
}

int32_t ObtenNumRecintosPlano() {
  return g_plano_actual.recintos ? ListaObtenNumElementos(g_plano_actual.recintos) : -1;
}

int InsertaRecintoPlanoActual(Recinto *r) { return ListaInsertaTrasActual(g_plano_actual.recintos, r); }
int InsertaLuminariaPlanoActual(ProductoColocado *p) {
  return ListaInsertaTrasActual(g_plano_actual.productos, p);
}
int InsertaPuntoSeguridadPlanoActual(PuntoSeguridad *p) {
  return ListaInsertaTrasActual(g_plano_actual.puntosSeguridad, p);
}
int InsertaLuminariaProyecto(ProductoColocado *p) { return ListaInsertaTrasActual(g_proyecto.productos, p); }
int InsertaSalidaPlanoActual(Salida *s) { return AnnadeSalidaPlano(&g_plano_actual, s); }

int ObtenNormalPuntosSeguridadPlanoActual(double *x, double *y, double *z) {
  if (!x || !y || !z) return -1;
  // Without an objective the normal is (0, 0, 1), straight up.
  const ObjetivoIluminacion *o = g_plano_actual.objetivo;
  *x = o ? o->normalPuntosSeguridad[0] : 0.0;
  *y = o ? o->normalPuntosSeguridad[1] : 0.0;
  *z = o ? o->normalPuntosSeguridad[2] : 1.0;
  return 0;
}

void PonRecalculoAlCargarPlano(uint8_t recalcula) { g_recalcula_al_cargar = recalcula; }
uint8_t ObtenRecalculoAlCargarPlano() { return g_recalcula_al_cargar; }

void ReiniciaProyecto() { PonValoresDefectoProyecto(&g_proyecto); }
// Reads the project's objectives, so when both are reset the project has to go first.
void ReiniciaPlanoActual() { IniciaPlano(&g_proyecto, &g_plano_actual); }

void LiberaProyectoYPlanoActual() {
  LiberaContenidoPlano(&g_plano_actual);
  // The static record outlives its contents; a fresh Plano replaces the pointers just freed, which
  // the accessors would otherwise still hand out.
  g_plano_actual = Plano{};
  LiberaContenidoProyecto(&g_proyecto);
}

// Before start-up (tools, tests of single units) the folder is the one start-up would take.
const std::string &ObtenDirTemporal() {
  if (!g_dir_temporal.empty()) return g_dir_temporal;
  // Static because the function returns a reference. Each call before start-up rewrites it from
  // TEMP, so a reference kept from an earlier call sees the new text.
  static std::string antesDeIniciar;
  const std::optional<std::string> temp = LeeVariableEntorno("TEMP");
  antesDeIniciar = temp ? QuitaSeparadoresFinales(*temp) : std::string();
  return antesDeIniciar;
}
std::string ObtenDirTrabajo() { return (fs::path(ObtenDirTemporal()) / kNombreDirTrabajo).string(); }
std::string ObtenRutaPlanoTemporal() { return (fs::path(ObtenDirTemporal()) / "PLANO.TMP").string(); }

const char *LeeDirUltimoProyecto() {
  std::string valor;
  if (g_ini_temporal) valor = g_ini_temporal->LeeValor("DIRECTORIOS", "PATHPROY", 1024);
  // With no INI or no stored key the remembered folder becomes the empty text, replacing any
  // earlier one. The returned pointer lasts only until the folder is next set or cleared.
  g_dir_ultimo_proyecto = valor;
  return g_dir_ultimo_proyecto->c_str();
}

const char *PonDirUltimoProyecto(const char *carpeta) {
  // The text is copied into a temporary before the old value is replaced, so carpeta may be the
  // pointer that ObtenDirUltimoProyecto returned.
  g_dir_ultimo_proyecto = std::string(carpeta ? carpeta : "");
  // Kept in memory for this run; the temporary INI only carries it to the next start (not through
  // a private folder deleted or replaced meanwhile).
  if (g_ini_temporal && CarpetaBloqueoIntacta(g_dir_temporal))
    (void)g_ini_temporal->EscribeValor("DIRECTORIOS", "PATHPROY", g_dir_ultimo_proyecto->c_str());
  return g_dir_ultimo_proyecto->c_str();
}

const char *PonDirectorioRTF(const char *carpeta) {
  g_dir_rtf = std::string(carpeta ? carpeta : "");
  // Kept in memory for this run, like the last project folder.
  if (g_ini_temporal && CarpetaBloqueoIntacta(g_dir_temporal))
    (void)g_ini_temporal->EscribeValor("DIRECTORIOS", "DIRECTORIO_RTF", g_dir_rtf->c_str());
  return g_dir_rtf->c_str();
}

const char *ObtenDirectorioRTF() { return g_dir_rtf ? g_dir_rtf->c_str() : nullptr; }

int IniciaGestorProyectos() {
  g_dir_programa = ObtenCarpetaPrograma().string();
  const std::optional<std::string> temp = LeeVariableEntorno("TEMP");
  // A TEMP that is set but empty counts as absent and gives way to the program folder.
  g_dir_temporal = QuitaSeparadoresFinales(temp && !temp->empty() ? *temp : g_dir_programa);
  if (!CreaSiFalta(g_dir_temporal)) return 1;
  if (CompruebaDirEscribible(g_dir_temporal) != DIR_ESCRIBIBLE) return 2;
  g_ini_temporal =
      std::make_unique<GestorFichConfig>((fs::path(g_dir_temporal) / "OrbelTemp.ini").string().c_str());

  const char *usuario = ObtenCarpetaUsuario();
  const int usuario_ok = CompruebaDirEscribible(usuario ? usuario : "");
  if (usuario_ok == DIR_NO_EXISTE) return 7;
  if (usuario_ok == DIR_FALLO_FICHERO) return 8;

  // The legacy per-user profile has no counterpart here, so only the user INI is read.
  std::string leido;
  if (GestorFichConfig *ini = ObtenIniUsuario()) leido = ini->LeeValor("QORVE", "DIRPROYECTOS", 1024);
  const std::string defecto = (ObtenCarpetaDocumentos() / "DEROVIDUVI").string();
  // The default is created even when the user INI names another folder, because it is the fallback
  // below. Its result is ignored here.
  CreaSiFalta(defecto);
  // Assigned directly and not through PonDirProyectos, which would also turn on the
  // use-projects-folder flag.
  g_dir_proyectos = leido.empty() ? defecto : leido;
  if (CompruebaDirEscribible(g_dir_proyectos) != DIR_ESCRIBIBLE) {
    g_dir_proyectos = defecto;
    return 5;
  }
  // Comes last, so each earlier error return leaves the working folder uncreated by this call.
  if (!CreaSiFalta(ObtenDirTrabajo())) return 3;
  return 0;
}

void FinalizaGestorProyectos() {
  // A private folder deleted or replaced while the program ran is not ours to empty any more.
  if (!g_dir_temporal.empty() && CarpetaBloqueoIntacta(g_dir_temporal)) {
    // Worked out while g_dir_temporal is still set; once that is cleared, ObtenDirTemporal answers
    // from TEMP, which may be another folder.
    const fs::path trabajo = ObtenDirTrabajo();
    // The filesystem calls given this code report failure through it instead of throwing, and it
    // is not examined, so a file that cannot be deleted does not stop the rest of the shutdown.
    std::error_code ec;
    // The working folder's own subfolders: the project's photometric files and its pictograms
    // (the signage manager's folder name), so that the folder itself goes too.
    for (const char *sub : {"DISTLUM", "PICTOGRAMAS"})
      if (fs::exists(trabajo / sub, ec)) BorraArbolDirectorio(trabajo / sub);
    if (fs::exists(trabajo, ec)) BorraFicherosDirectorio(trabajo);
    fs::remove(trabajo / kFicheroPropiosDirTrabajo, ec); // hidden: not among the files above
    fs::remove(trabajo, ec); // stays while another subfolder remains
    fs::remove(ObtenRutaPlanoTemporal(), ec);
    if (g_ini_temporal && *g_ini_temporal->ObtenRuta()) fs::remove(g_ini_temporal->ObtenRuta(), ec);
  }
  OlvidaProyectoAbierto(); // other programs are told at once that it is no longer open here
  // The handle can go only now, since its path was needed above to delete the INI file.
  g_ini_temporal.reset();
  g_dir_proyectos.clear();
  g_dir_temporal.clear();
  g_dir_programa.clear();
  g_dir_ultimo_proyecto.reset();
  g_dir_rtf.reset();
  g_usar_dir_proyectos = 0;
}
