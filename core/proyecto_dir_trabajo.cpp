#include "core/proyecto_dir_trabajo.h"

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
#include "platform/formato.h"
#include "platform/progreso_operacion.h"
#include "platform/texto_sin_caso.h"
#include "platform/ventanas.h"

namespace fs = std::filesystem;

namespace {

const ServiciosGestorProyectos &S() { return ObtenServiciosGestorProyectos(); }
int LlamaEntero(const std::function<int()> &f) { return f ? f() : -1; }

std::string CarpetaPictogramas() {
  return S().obtenCarpetaPictogramas ? S().obtenCarpetaPictogramas() : std::string();
}
bool HaySennalizacion() { return S().haySennalizacion && S().haySennalizacion(); }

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

// Empties the working folder: its files, DISTLUM and the pictogram folder.
int VaciaDirTrabajo() {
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
    const int refresco = S().actualizaDatosReferenciasPlano ? S().actualizaDatosReferenciasPlano(actual) : -1;
    if (refresco == REFRESCO_PRODUCTOS_FALLO) return false;
    if (!S().leeLuminariasPlano || S().leeLuminariasPlano(actual) != 0) return false;
    if (refresco == REFRESCO_PRODUCTOS_CAMBIADO) actual->modificado = 1;
    return GuardaPlanoTemporal() == GUARDA_PLANO_OK;
  }
  return false;
}

} // namespace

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
  return GuardaProyecto(fs::path(ObtenDirTrabajo()) / "PROY.DAT", ObtenProyecto());
}

int CargaProyectoDirTrabajo() {
  std::error_code ec;
  if (!fs::exists(fs::path(ObtenDirTemporal()) / "proyecto.mdb", ec))
    return CARGA_DIR_TRABAJO_SIN_BASE_INTERCAMBIO;
  LlamaEntero(S().abreBaseIntercambio);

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
  if (S().ajustaRevisionSennalizacion) S().ajustaRevisionSennalizacion(proyecto);
  if (proyecto->sennalizacionRevisada != revisada) proyecto->modificado = 1;
  proyecto->guardado = proyecto->carpeta.empty() ? 0 : 1;
  ReconstruyeListaPlanosProyecto();

  const bool hayTemporal = fs::exists(ObtenRutaPlanoTemporal(), ec);
  if (!hayTemporal || !RecuperaPlanoTemporal()) {
    ReiniciaPlanoActual();
    if (hayTemporal) fs::remove(ObtenRutaPlanoTemporal(), ec);
    LlamaEntero(S().regeneraBaseIntercambio);
  }
  ObtenPlanoActual()->cargado = ObtenPlanoActual()->nombreFichero.empty() ? 0 : 1;
  if (S().preparaCalculoPlano) S().preparaCalculoPlano();
  if (S().avisaReferenciasTipoDesconocido) S().avisaReferenciasTipoDesconocido();
  return CARGA_DIR_TRABAJO_OK;
}

int AbreProyecto(const char *nombreDado) {
  PonToleraVersionNueva(false);
  if (S().borraBaseIntercambio) S().borraBaseIntercambio();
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
    const std::vector<std::string> dannados = ListaFicherosPlanosDannados(planos);
    std::vector<std::string> nuevos = ListaFicherosPlanosNuevos(planos);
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
    const int r = S().preparaBaseDatosProyecto ? S().preparaBaseDatosProyecto(trabajo.string()) : -1;
    if (r == -2)
      abandona(ABRE_PROYECTO_OK);
    else if (r == -1)
      abandona(ABRE_PROYECTO_SIN_BASE_DATOS);
  }
  if (!nombre.empty() && LlamaEntero(S().regeneraBaseIntercambio) != 0) {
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
    if (S().ajustaRevisionSennalizacion) S().ajustaRevisionSennalizacion(proyecto);
    if (LlamaEntero(S().cargaBaseProductosPreseleccionados) != 0) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (LlamaEntero(S().copiaBaseDatosDesdeDirTrabajo) != 0) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (CopiaLogoProyectistaADirTrabajo() != 0) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (GuardaProyectoDirTrabajo() != GUARDA_PROYECTO_OK) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    ReconstruyeListaPlanosProyecto();
    ObtenPlanoActual()->nombreFichero.clear();
    (void)CambiaPlanoActual(nullptr); // no name: an empty plan, nothing is read or written
    if (S().avisaReferenciasTipoDesconocido) S().avisaReferenciasTipoDesconocido();
  }
  LlamaEntero(S().abreBaseIntercambio);
  if (ObtenProyecto()->planos) ListaPonComparador(ObtenProyecto()->planos, ComparaCabeceraPlanoPorNombre);
  return resultado;
}

int GuardaProyectoEnDir(const char *destinoDado) {
  if (!destinoDado || !*destinoDado) return CARPETA_PROYECTO_FALLO;
  if (GuardaProyectoDirTrabajo() != GUARDA_PROYECTO_OK) return CARPETA_PROYECTO_FALLO;
  const fs::path destino = fs::path(destinoDado).lexically_normal();
  const fs::path padre = destino.has_filename() ? destino.parent_path() : destino.parent_path().parent_path();
  const std::string base = (destino.has_filename() ? destino : destino.parent_path()).filename().string();
  const fs::path preparacion = padre / ("." + base + ".guardando");
  const fs::path anterior = padre / ("." + base + ".anterior");
  std::error_code ec;
  fs::remove_all(preparacion, ec);
  fs::remove_all(anterior, ec);

  // The whole new copy is made beside the target; the target is not touched until it is complete.
  if (CopiaArbolDirectorio(ObtenDirTrabajo(), preparacion) != 0) {
    fs::remove_all(preparacion, ec);
    return CARPETA_PROYECTO_FALLO;
  }
  if (S().borraTablaAuxiliar) S().borraTablaAuxiliar(preparacion.string());

  const bool habia = fs::exists(destino, ec);
  if (habia) {
    fs::rename(destino, anterior, ec);
    if (ec) {
      fs::remove_all(preparacion, ec);
      return CARPETA_PROYECTO_FALLO;
    }
  }
  fs::rename(preparacion, destino, ec);
  if (ec) {
    std::error_code ec2;
    if (habia) fs::rename(anterior, destino, ec2);
    fs::remove_all(preparacion, ec2);
    return CARPETA_PROYECTO_FALLO;
  }
  if (habia) {
    // Subfolders of the project folder that the working folder does not own stay with it.
    const std::string pict = CarpetaPictogramas();
    for (fs::directory_iterator it(anterior, ec), fin; !ec && it != fin; it.increment(ec)) {
      std::error_code ec2;
      const std::string n = it->path().filename().string();
      if (!it->is_directory(ec2) || n == "DISTLUM" || (!pict.empty() && n == pict)) continue;
      if (!fs::exists(destino / n, ec2)) fs::rename(it->path(), destino / n, ec2);
    }
    fs::remove_all(anterior, ec);
  }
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

void AvisaNoSeGuardo(const std::string &texto) {
  MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_OK | MB_ICONEXCLAMATION);
}

std::string TextoCarpetaNoEscribible(const std::string &carpeta) {
  return std::string(TextoCadena(81)) + "\n\n" + FormateaC(TextoCadena(316), carpeta.c_str());
}

} // namespace

int GuardaProyectoEnCarpetaProyecto() {
  Proyecto *proyecto = ObtenProyecto();
  const char *ultimo = ObtenDirUltimoProyecto();
  const fs::path destino = fs::path(ultimo ? ultimo : "") / proyecto->carpeta;
  if (proyecto->carpeta.empty() || CompruebaDirEscribible(destino) == DIR_FALLO_FICHERO) {
    AvisaNoSeGuardo(TextoCarpetaNoEscribible(destino.string()));
    return CARPETA_PROYECTO_FALLO;
  }
  ConfirmaSenalizacionRevisada();
  if (GuardaProyectoEnDir(destino.c_str()) != CARPETA_PROYECTO_OK) {
    AvisaNoSeGuardo(TextoCadena(81));
    return CARPETA_PROYECTO_FALLO;
  }
  proyecto->modificado = 0;
  proyecto->guardado = 1;
  return CARPETA_PROYECTO_OK;
}

int PonCarpetaProyectoElegida(const std::string &elegida) {
  fs::path ruta = fs::path(elegida).lexically_normal();
  if (!ruta.has_filename()) ruta = ruta.parent_path(); // a chosen "…/Obra/" names Obra
  const std::string carpeta = ruta.filename().string();
  if (carpeta.empty() || carpeta == "." || carpeta == "..") {
    AvisaNoSeGuardo(TextoCarpetaNoEscribible(elegida));
    return CARPETA_PROYECTO_FALLO;
  }
  ObtenProyecto()->carpeta = carpeta;
  PonDirUltimoProyecto(ruta.parent_path().c_str());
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
  if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) return GUARDAR_PROYECTO_PARA;

  if (proyecto->carpeta.empty()) {
    PonDirUltimoProyecto(ObtenDirProyectos());
    const std::optional<std::string> elegida = S().eligeCreaDir ? S().eligeCreaDir() : std::nullopt;
    if (!elegida) return GUARDAR_PROYECTO_PARA;
    if (PonCarpetaProyectoElegida(*elegida) != CARPETA_PROYECTO_OK) return GUARDAR_PROYECTO_PARA;
  }
  return GuardaProyectoEnCarpetaProyecto() == CARPETA_PROYECTO_OK ? GUARDAR_PROYECTO_SIGUE
                                                                  : GUARDAR_PROYECTO_PARA;
}
