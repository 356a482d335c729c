#include "core/proyecto_dir_trabajo.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/comprueba_dir_escribible.h"
#include "core/fichero_plano.h"
#include "core/fichero_proyecto.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/logo_proyectista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "core/utilidades_ficheros.h"
#include "core/version_fichero.h"
#include "platform/caja_mensaje.h"
#include "platform/disco_duradero.h"
#include "platform/formato.h"
#include "platform/instancia_unica.h"
#include "platform/progreso_operacion.h"
#include "platform/texto_sin_caso.h"
#include "platform/ventanas.h"

namespace fs = std::filesystem;

namespace {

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
    const int refresco = ServiciosDir().actualizaDatosReferenciasPlano ? ServiciosDir().actualizaDatosReferenciasPlano(actual) : -1;
    if (refresco == REFRESCO_PRODUCTOS_FALLO) return false;
    if (!ServiciosDir().leeLuminariasPlano || ServiciosDir().leeLuminariasPlano(actual) != 0) return false;
    if (refresco == REFRESCO_PRODUCTOS_CAMBIADO) actual->modificado = 1;
    return GuardaPlanoTemporal() == GUARDA_PLANO_OK;
  }
  return false;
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
    if (!fs::exists(origen / "PROY.DAT", ec) || CopiaFicherosDirectorio(origen, trabajo) != 0) {
      abandona(ABRE_PROYECTO_NUEVO_EN_SU_LUGAR);
    } else {
      if (fs::is_directory(origen / "DISTLUM", ec))
        CopiaFicherosDirectorio(origen / "DISTLUM", trabajo / "DISTLUM");
      const std::string pict = CarpetaPictogramas();
      if (!pict.empty() && fs::is_directory(origen / pict, ec))
        CopiaFicherosDirectorio(origen / pict, trabajo / pict);
    }
  }

  // The form is only a sign of life: the synchronisation below shows its own progress.
  MuestraProgresoOperacion(3, TextoNombrado("SINCRONIZANDO_LUMINARIAS", "Sincronizando la Base de Luminarias..."));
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
    const int r = ServiciosDir().preparaBaseDatosProyecto ? ServiciosDir().preparaBaseDatosProyecto(trabajo.string()) : -1;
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
    if (LlamaEnteroDir(ServiciosDir().cargaBaseProductosPreseleccionados) != 0) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (LlamaEnteroDir(ServiciosDir().copiaBaseDatosDesdeDirTrabajo) != 0) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (CopiaLogoProyectistaADirTrabajo() != 0) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (GuardaProyectoDirTrabajo() != GUARDA_PROYECTO_OK) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    ReconstruyeListaPlanosProyecto();
    ObtenPlanoActual()->nombreFichero.clear();
    (void)CambiaPlanoActual(nullptr); // no name: an empty plan, nothing is read or written
    if (ServiciosDir().avisaReferenciasTipoDesconocido) ServiciosDir().avisaReferenciasTipoDesconocido();
  }
  LlamaEnteroDir(ServiciosDir().abreBaseIntercambio);
  if (ObtenProyecto()->planos) ListaPonComparador(ObtenProyecto()->planos, ComparaCabeceraPlanoPorNombre);
  return resultado;
}

namespace {

// Written last into a complete new copy of a project folder: a copy without it was cut short.
constexpr const char *MARCA_COPIA_COMPLETA = ".copia-completa";
// The suffixes of the hidden folders a save leaves beside a project folder while it runs.
constexpr const char *SUFIJO_PREPARACION = ".guardando";
constexpr const char *SUFIJO_ANTERIOR = ".anterior";

struct CarpetasGuardado {
  fs::path padre, destino, preparacion, anterior;
};

CarpetasGuardado CarpetasDeGuardado(const fs::path &padre, const std::string &base) {
  return {padre, padre / base, padre / ("." + base + SUFIJO_PREPARACION), padre / ("." + base + SUFIJO_ANTERIOR)};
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

// The subfolders of the old copy that the working folder does not own (the user's own) go into the
// new copy, flushed on both sides. False when one could not be moved. What a folder-writability
// probe left behind goes with the old copy.
bool PasaSubcarpetasDelUsuario(const fs::path &anterior, const fs::path &destino) {
  const std::string pict = CarpetaPictogramas();
  std::error_code ec;
  bool movidas = false, bien = true;
  std::vector<fs::path> subcarpetas;
  for (fs::directory_iterator it(anterior, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    const std::string n = it->path().filename().string();
    if (!it->is_directory(ec2) || it->is_symlink(ec2) || n == "DISTLUM" || (!pict.empty() && n == pict) ||
        EsRestoPruebaEscritura(it->path()))
      continue;
    if (!Existe(destino / n)) subcarpetas.push_back(it->path());
  }
  if (ec) return false;
  for (const fs::path &sub : subcarpetas) {
    if (RenombraEnDisco(sub, destino / sub.filename()))
      movidas = true;
    else
      bien = false;
  }
  if (movidas) bien = SincronizaCarpetaEnDisco(destino) && SincronizaCarpetaEnDisco(anterior) && bien;
  return bien;
}

// Puts a renamed project folder's name on the disk: the folder itself, then its parent.
bool SincronizaTrasRenombrar(const fs::path &carpeta, const fs::path &padre) {
  return SincronizaCarpetaEnDisco(carpeta) && SincronizaCarpetaEnDisco(padre);
}

// Deletes the old copy once the new one is whole under the project's name, its user subfolders
// moved across first. Nothing is deleted when a subfolder could not be moved.
void RetiraCopiaAnterior(const CarpetasGuardado &c) {
  if (!EsCarpetaReal(c.anterior)) return;
  if (!PasaSubcarpetasDelUsuario(c.anterior, c.destino)) return;
  if (BorraArbolDirectorio(c.anterior) == 0) SincronizaCarpetaEnDisco(c.padre);
}

enum class GuardadoRecuperado {
  NINGUNO,
  COPIA_NUEVA,
  COPIA_ANTERIOR,
  // The new copy carries the mark but cannot be opened whole: the old one took the name and the
  // new one stays hidden beside it.
  ANTERIOR_CONSERVANDO_NUEVA,
  // The copy under the name cannot be opened whole: the old one stays hidden beside it.
  AMBAS_CONSERVADAS,
  // The only copy left, put back under the name although it cannot be opened whole.
  NUEVA_NO_ENTERA,
  FALLO,
};

// What a save cut short left of the project folder {padre}/{base}, put back under its name. A copy
// is deleted only when the one that keeps the name opens whole.
GuardadoRecuperado RecuperaGuardado(const CarpetasGuardado &c) {
  if (Existe(c.destino)) {
    // Cut short after the new copy took the name: only the old copy is left to delete, and only
    // when what holds the name is that complete new copy.
    if (!EsCarpetaReal(c.anterior) || !EsCopiaCompleta(c.destino)) return GuardadoRecuperado::NINGUNO;
    if (!CopiaProyectoEntera(c.destino)) return GuardadoRecuperado::AMBAS_CONSERVADAS;
    RetiraCopiaAnterior(c);
    return GuardadoRecuperado::NINGUNO;
  }
  const bool hayAnterior = EsCarpetaReal(c.anterior);
  bool nuevaConservada = false;
  if (EsCopiaCompleta(c.preparacion)) {
    const bool entera = CopiaProyectoEntera(c.preparacion);
    if (entera || !hayAnterior) {
      if (!RenombraEnDisco(c.preparacion, c.destino)) return GuardadoRecuperado::FALLO;
      if (!entera) {
        SincronizaTrasRenombrar(c.destino, c.padre);
        return GuardadoRecuperado::NUEVA_NO_ENTERA;
      }
      if (!SincronizaTrasRenombrar(c.destino, c.padre)) return GuardadoRecuperado::COPIA_NUEVA;
      RetiraCopiaAnterior(c);
      return GuardadoRecuperado::COPIA_NUEVA;
    }
    nuevaConservada = true;
  }
  if (hayAnterior) {
    // The new copy (if any) was not complete: it stays hidden until the next save replaces it.
    if (!RenombraEnDisco(c.anterior, c.destino)) return GuardadoRecuperado::FALLO;
    SincronizaTrasRenombrar(c.destino, c.padre);
    return nuevaConservada ? GuardadoRecuperado::ANTERIOR_CONSERVANDO_NUEVA : GuardadoRecuperado::COPIA_ANTERIOR;
  }
  return GuardadoRecuperado::NINGUNO;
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

// Moves an entry aside under its name with `sufijo` (and a number when that is taken), a name that
// no save and no recovery takes for its own. False when it cannot be.
bool Aparta(const fs::path &ruta, const std::string &sufijo) {
  for (int i = 1; i < 1000; ++i) {
    const fs::path aparte = ruta.string() + sufijo + (i == 1 ? std::string() : "-" + std::to_string(i));
    if (Existe(aparte)) continue;
    if (!RenombraEnDisco(ruta, aparte)) return false;
    SincronizaCarpetaEnDisco(ruta.parent_path());
    return true;
  }
  return false;
}

// An entry at a leftover's name that is not a real folder (a file, a link, perhaps to a folder of
// the user's) is never followed nor deleted: it is moved aside. False when it cannot be.
bool ApartaEntradaAjena(const fs::path &ruta) {
  return !Existe(ruta) || EsCarpetaReal(ruta) || Aparta(ruta, ".apartado");
}

void AvisaGuardado(const std::string &texto) {
  MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool EsNombreCarpetaProyecto(const std::string &nombre) {
  return !nombre.empty() && nombre != "." && nombre != ".." && nombre.find('/') == std::string::npos &&
         nombre.find('\\') == std::string::npos;
}

bool EsNombreCarpetaProyectoNuevo(const std::string &nombre) {
  return EsNombreCarpetaProyecto(nombre) && !nombre.starts_with('.') && !nombre.ends_with(SUFIJO_PREPARACION) &&
         !nombre.ends_with(SUFIJO_ANTERIOR);
}

int CompruebaNombreCarpetaProyecto(const std::string &nombre) {
  if (EsNombreCarpetaProyectoNuevo(nombre)) return CARPETA_PROYECTO_OK;
  AvisaGuardado(FormateaC(TextoNombrado("NOMBRE_CARPETA_PROYECTO_NO_VALIDO",
                                        "El nombre:\n\n\"%s\"\n\nno vale para la carpeta de un proyecto: no puede "
                                        "estar vacío, ser \".\" ni \"..\", llevar barras, empezar por un punto "
                                        "ni acabar en \".guardando\" o \".anterior\"."),
                          nombre.c_str()));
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
    std::string copia;
    switch (RecuperaGuardado(c)) {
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
                        c.preparacion.c_str());
      break;
    case GuardadoRecuperado::AMBAS_CONSERVADAS:
      copia = FormateaC(TextoNombrado("GUARDADO_CONSERVA_AMBAS",
                                      "la copia nueva no se abre entera; la copia anterior al guardado se "
                                      "conserva en:\n  %s"),
                        c.anterior.c_str());
      break;
    case GuardadoRecuperado::NUEVA_NO_ENTERA:
      copia = TextoNombrado("GUARDADO_RECUPERADO_NUEVA_NO_ENTERA",
                            "la copia nueva, la única que quedaba, aunque no se abre entera");
      break;
    case GuardadoRecuperado::NINGUNO:
    case GuardadoRecuperado::FALLO: continue;
    }
    ++recuperados;
    lineas += " " + base + ": " + copia + "\n";
  }
  if (recuperados > 0) {
    const std::string texto =
        FormateaC(TextoNombrado("GUARDADOS_RECUPERADOS",
                                "Un guardado interrumpido había dejado oculta la carpeta de estos proyectos "
                                "en:\n %s\n\nSe ha recuperado:\n%s"),
                  carpeta.c_str(), lineas.c_str());
    MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_OK | MB_ICONINFORMATION);
  }
  return recuperados;
}

int GuardaProyectoEnDir(const char *destinoDado) {
  if (!destinoDado || !*destinoDado) return CARPETA_PROYECTO_FALLO;
  if (CompruebaDirTrabajoParaGuardar() != CARPETA_PROYECTO_OK) return CARPETA_PROYECTO_FALLO;
  // A plan the project lists that is not in the working folder would be lost from the saved copy.
  const std::vector<std::string> faltan = PlanosQueFaltanEnDirTrabajo();
  if (!faltan.empty()) {
    AvisaGuardado(FormateaC(TextoNombrado("PLANOS_FALTAN_DIR_TRABAJO",
                                          "Faltan en la carpeta de trabajo los planos:\n%s\n"
                                          "El proyecto guardado se conserva como estaba."),
                            UnePorLineas(faltan).c_str()));
    return CARPETA_PROYECTO_FALLO;
  }
  if (GuardaProyectoDirTrabajo() != GUARDA_PROYECTO_OK) return CARPETA_PROYECTO_FALLO;
  const fs::path destino = fs::path(destinoDado).lexically_normal();
  const fs::path padre = destino.has_filename() ? destino.parent_path() : destino.parent_path().parent_path();
  const std::string base = (destino.has_filename() ? destino : destino.parent_path()).filename().string();
  if (!EsNombreCarpetaProyecto(base)) return CARPETA_PROYECTO_FALLO;
  const CarpetasGuardado c = CarpetasDeGuardado(padre, base);
  std::error_code ec;
  fs::create_directories(padre, ec);

  // What an earlier save cut short left is put back first, so that no copy is deleted below while
  // it is the only one. A staging folder that is not needed for that is thrown away; anything
  // else found under the leftovers' names is moved aside, never followed.
  const GuardadoRecuperado recuperado = RecuperaGuardado(c);
  if (recuperado == GuardadoRecuperado::FALLO) return CARPETA_PROYECTO_FALLO;
  for (const fs::path &resto : {c.preparacion, c.anterior}) {
    if (!ApartaEntradaAjena(resto)) {
      AvisaGuardado(FormateaC(TextoNombrado("RESTO_GUARDADO_AJENO",
                                            "El guardado necesita el nombre:\n\n %s\n\ny no puede apartar lo "
                                            "que hay con ese nombre. Apártelo y vuelva a guardar."),
                              resto.c_str()));
      return CARPETA_PROYECTO_FALLO;
    }
  }
  if (recuperado == GuardadoRecuperado::AMBAS_CONSERVADAS) {
    // The copy under the name does not open whole: the old one, whole, is kept aside for good.
    if (!Aparta(c.anterior, ".conservada")) return CARPETA_PROYECTO_FALLO;
  } else if (Existe(c.anterior)) {
    // An older copy beside the project that holds the name (its user subfolders moved across).
    if (!Existe(c.destino) || !PasaSubcarpetasDelUsuario(c.anterior, c.destino) ||
        BorraArbolDirectorio(c.anterior) != 0)
      return CARPETA_PROYECTO_FALLO;
  }
  if (Existe(c.preparacion) && BorraArbolDirectorio(c.preparacion) != 0) return CARPETA_PROYECTO_FALLO;

  // The whole new copy is made beside the target, every file and folder of it on the disk, and
  // marked complete; the target is not touched until then. What a writability probe killed
  // half-way left in the working folder is not carried into it.
  const auto descarta = [&] {
    BorraArbolDirectorio(c.preparacion);
    return CARPETA_PROYECTO_FALLO;
  };
  BorraRestosPruebaEscritura(ObtenDirTrabajo());
  if (CopiaArbolDirectorioDuradera(ObtenDirTrabajo(), c.preparacion) != 0) return descarta();
  if (ServiciosDir().borraTablaAuxiliar) {
    ServiciosDir().borraTablaAuxiliar(c.preparacion.string());
    if (fs::exists(c.preparacion / "proyecto.mdb", ec) && !SincronizaFicheroEnDisco(c.preparacion / "proyecto.mdb"))
      return descarta();
  }
  if (EscribeFicheroDuradero(c.preparacion / MARCA_COPIA_COMPLETA, "ORBEL\n") != COPIA_OK ||
      !SincronizaCarpetaEnDisco(padre))
    return descarta();

  // Each rename reaches the disk (the folder, then its parent) before the next step, so a power
  // cut at any moment leaves the old copy or the new one under a name the recovery knows.
  const bool habia = Existe(c.destino);
  if (habia && !RenombraEnDisco(c.destino, c.anterior)) return descarta();
  if (habia && !SincronizaTrasRenombrar(c.anterior, padre)) {
    if (RenombraEnDisco(c.anterior, c.destino)) SincronizaCarpetaEnDisco(padre);
    return descarta();
  }
  if (!RenombraEnDisco(c.preparacion, c.destino)) {
    if (habia && RenombraEnDisco(c.anterior, c.destino)) SincronizaCarpetaEnDisco(padre);
    return descarta();
  }
  // Not sure to be on the disk: the old copy stays hidden beside it for the recovery.
  if (!SincronizaTrasRenombrar(c.destino, padre)) return CARPETA_PROYECTO_FALLO;
  if (habia) RetiraCopiaAnterior(c);
  return CARPETA_PROYECTO_OK;
}

int BorraDirProyecto(const char *carpeta) {
  if (!carpeta || !*carpeta) return CARPETA_PROYECTO_FALLO;
  return BorraArbolDirectorio(carpeta) == 0 ? CARPETA_PROYECTO_OK : CARPETA_PROYECTO_FALLO;
}

void ConfirmaSenalizacionRevisada() {
  Proyecto *proyecto = ObtenProyecto();
  if (proyecto->sennalizacionRevisada || !HaySennalizacion()) return;
  const std::string texto =
      FormateaC(TextoNombrado("SENNALIZACION_REVISADA", "¿Está revisada la señalización del proyecto:\n\n %s?"),
                proyecto->nombre.c_str());
  if (MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_YESNO | MB_ICONQUESTION) == IDYES)
    proyecto->sennalizacionRevisada = 1;
}

namespace {

std::string TextoCarpetaNoEscribible(const std::string &carpeta) {
  return std::string(TextoCadena(81)) + "\n\n" + FormateaC(TextoCadena(316), carpeta.c_str());
}

} // namespace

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
    AvisaGuardado(TextoCarpetaNoEscribible(carpeta.string()) + "\n\n" + causa.message());
    return CARPETA_PROYECTO_FALLO;
  default: return CARPETA_PROYECTO_OK; // a folder still to be made, or no folder: the save says so
  }
}

int GuardaProyectoEnCarpetaProyecto() {
  Proyecto *proyecto = ObtenProyecto();
  const char *ultimo = ObtenDirUltimoProyecto();
  const fs::path destino = fs::path(ultimo ? ultimo : "") / proyecto->carpeta;
  if (proyecto->carpeta.empty() || CompruebaDirEscribible(destino) == DIR_FALLO_FICHERO) {
    AvisaGuardado(TextoCarpetaNoEscribible(destino.string()));
    return CARPETA_PROYECTO_FALLO;
  }
  if (CompruebaCarpetaQueContieneProyecto(destino.string()) != CARPETA_PROYECTO_OK)
    return CARPETA_PROYECTO_FALLO;
  ConfirmaSenalizacionRevisada();
  if (GuardaProyectoEnDir(destino.c_str()) != CARPETA_PROYECTO_OK) {
    AvisaGuardado(TextoCadena(81));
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
  while (sinBarraFinal.size() > 1 && sinBarraFinal.back() == '/') sinBarraFinal.pop_back(); // "…/Obra/" names Obra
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
    const std::optional<std::string> elegida = ServiciosDir().eligeCreaDir ? ServiciosDir().eligeCreaDir() : std::nullopt;
    if (!elegida) return GUARDAR_PROYECTO_PARA;
    if (PonCarpetaProyectoElegida(*elegida) != CARPETA_PROYECTO_OK) return GUARDAR_PROYECTO_PARA;
  }
  return GuardaProyectoEnCarpetaProyecto() == CARPETA_PROYECTO_OK ? GUARDAR_PROYECTO_SIGUE
                                                                  : GUARDAR_PROYECTO_PARA;
}
