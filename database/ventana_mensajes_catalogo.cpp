#include "database/ventana_mensajes_catalogo.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "calculation/fotometrias_plano.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/ficheros_dir_trabajo.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/escritores_informe_rtf.h"
#include "database/mensajes_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "database/presupuesto.h"
#include "database/protege_llamada.h"
#include "platform/formato.h"
#include "platform/mensajes_pendientes.h"
#include "platform/ventanas.h"
#include "rtf/annade_fichero_rtf.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<ExtremoBus> g_ventana;
AccionesVentanaMensajes g_accionesMensajes;

void Llama(const std::function<void()> &f) {
  if (f) f();
}

const uint32_t kAvisoError = MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST;

void Aviso(HVentana propietario, const std::string &texto, int titulo, uint32_t tipo = kAvisoError) {
  MuestraCajaMensaje(propietario, texto, TextoCadena(titulo), tipo);
}

HVentana PropietarioNoActualizado() {
  HVentana p = g_accionesMensajes.obtenPropietarioAvisos ? g_accionesMensajes.obtenPropietarioAvisos() : nullptr;
  return p ? p : ObtenVentanaConFoco();
}

int32_t CuentaReferencias() {
  Lista *l = ObtenListaReferencias();
  return l ? ListaObtenNumElementos(l) : 0;
}

void InvalidaRejillas() {
  InvalidaRejilla(ObtenRejillaCalculo(1));
  InvalidaRejilla(ObtenRejillaCalculo(2));
}

void CopiaFotometrias() {
  if (!ModuloDatosOLEDB) return;
  // Best effort, as the catalogue operations expect: a file that is not copied leaves its product
  // without photometry until the next copy, nothing is lost.
  (void)Protege(
      [] { return CopiaFotometriasADir(nullptr, nullptr, fs::path(ObtenDirTrabajo()) / "DISTLUM"); });
}

// Photometric files of every product, then the link's catalogue's pictograms replaced by those of
// every sign of the project.
void CopiaFicherosCatalogo() {
  CopiaFotometrias();
  const GestorSennalizacion &gestor = ObtenGestorSennalizacion();
  const fs::path pictogramas = fs::path(ObtenDirTrabajo()) / gestor.ObtenNombreDirPictogramas();
  // Best effort like the photometric files: a missing pictogram is drawn as an empty sign.
  (void)Protege(
      [&] { return gestor.BorraPictogramasDir(nullptr, ObtenNombreCatalogoTrabajo(), pictogramas); });
  (void)Protege([&] { return gestor.CopiaPictogramasADir(nullptr, pictogramas); });
}

void RefrescaTrasActualizar() {
  // A failed reload keeps the references already loaded; the grids show those.
  if (ModuloDatosOLEDB) (void)Protege([] { return ModuloDatosOLEDB->CargaReferencias(); });
  Llama(g_accionesMensajes.actualizaGrids);
  CalculaIluminanciaPuntos();
  Llama(g_accionesMensajes.refrescaVistaProductos);
}

// Steps shared by a reference update and a catalogue switch: the new names, codes and types go
// into the project's products, the runs and the current plan, and the plan is saved. False at the
// first failure (its message shown).
bool ActualizaReferenciasProyecto(const char *errorTramos) {
  const HVentana foco = ObtenVentanaConFoco();
  InvalidaRejillas();
  TModuloDatosOLEDB *m = ModuloDatosOLEDB;
  if (!m || Protege([m] {
              m->CargaReferencias();
              return m->ActualizaProductosProyecto(ObtenProyecto());
            }) == MODULO_DATOS_FALLO) {
    Aviso(foco,
          TextoNombrado("ERROR_REFERENCIAS_NO_UBICADOS",
                        "Error actualizando las referencias de los productos no ubicados"),
          21);
    return false;
  }
  if (Protege([m] { return m->RefrescaReferenciasTramos(); }) == MODULO_DATOS_FALLO) {
    Aviso(foco, errorTramos, 21);
    return false;
  }
  if (Protege([m] { return m->ActualizaDatosReferenciasPlano(ObtenPlanoActual()); }) == MODULO_DATOS_FALLO) {
    Aviso(foco, TextoFalloBaseDatosTemporal(ObtenDirTemporal()), 21);
    return false;
  }
  if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) {
    Aviso(foco, TextoFalloGuardaPlanoActual(), 21);
    return false;
  }
  return true;
}

void ReleeCatalogo() {
  const int32_t antes = CuentaReferencias();
  if (ModuloDatosOLEDB) {
    // A failed reconnection or reload leaves the references as they were: the count below then
    // sees no change and nothing is copied.
    (void)Protege([] {
      ModuloDatosOLEDB->DesconectaMDB();
      ModuloDatosOLEDB->ConectaMDB();
      return ModuloDatosOLEDB->CargaReferencias();
    });
  }
  if (CuentaReferencias() != antes) {
    MarcaPlanoModificado();
    CopiaFicherosCatalogo();
  }
  if (!ObtenProyecto()->catalogo && !HayReferenciasOtrosCatalogos() && ReferenciasPreciosMezclados)
    Llama(g_accionesMensajes.muestraRefDescatalogadas);
  Llama(g_accionesMensajes.actualizaGrids);
}

void ReferenciaActualizada() {
  if (ActualizaReferenciasProyecto(TextoCadena(1173))) {
    ObtenProyecto()->modificado = 1;
    CopiaFicherosCatalogo();
  } else {
    // What changed in memory is dropped: the plan comes back from its own file. A failed read
    // leaves the plan as it is in memory, which is all there is to keep.
    (void)RecargaPlanoActual();
  }
  RefrescaTrasActualizar();
}

void ReferenciaNoActualizada(const MensajeBus &m, bool porCodigo) {
  std::string texto = m.wParam != 0 && m.texto ? m.texto->substr(0, MAXIMO_TEXTO_BUS) : std::string();
  Llama(g_accionesMensajes.actualizaGrids);
  if (porCodigo) {
    std::optional<std::string> codigo = texto, nombre;
    ReferenciaCatalogo *r = texto.empty() ? nullptr : BuscaReferencia(codigo, nombre);
    texto = r ? r->Referencia : std::string();
  }
  Aviso(PropietarioNoActualizado(), FormateaC(TextoCadena(323), texto.c_str()), 76);
}

using ListaCatalogos = std::unique_ptr<Lista, void (*)(Lista *)>;
using CopiaCatalogo = std::unique_ptr<DatosCatalogo, void (*)(DatosCatalogo *)>;

// The installed catalogue whose program window runs, found in the list (kept by the caller, so
// that the entry lives as long as it is used); null when none runs or it is not installed.
DatosCatalogo *BuscaCatalogoEnCurso(ListaCatalogos &lista) {
  const std::optional<std::string> titulo = ObtenTituloVentanaCatalogo();
  if (!titulo) return nullptr;
  lista.reset(ObtenListaCatalogos());
  return lista ? BuscaCatalogoEnLista(lista.get(), titulo->c_str()) : nullptr;
}

// The catalogue to go back to: the project's own record as it stands, with the program, folders
// and version that the user INI gives for it. Null for a project without catalogue.
CopiaCatalogo CopiaCatalogoProyecto() {
  CopiaCatalogo copia(nullptr, LiberaDatosCatalogo);
  const InfoCatalogo *info = ObtenProyecto()->catalogo;
  if (!info) return copia;
  copia.reset(CreaDatosCatalogoDesdeNombre(info->nombre.c_str(), ObtenIniUsuario()));
  if (!copia) return copia;
  InfoCatalogo *propio = CopiaInfoCatalogo(info);
  if (!propio) {
    copia.reset();
    return copia;
  }
  LiberaInfoCatalogo(copia->catalogo);
  copia->catalogo = propio;
  return copia;
}

void BaseActualizada() {
  InvalidaRejillas();
  Llama(g_accionesMensajes.redibujaVentanaFoco);
  const HVentana foco = ObtenVentanaConFoco();
  ListaCatalogos lista(nullptr, ListaDestruye);
  DatosCatalogo *enCurso = BuscaCatalogoEnCurso(lista);
  if (!enCurso) {
    Aviso(foco, TextoCadena(324), 76);
    const auto &regenera = ObtenServiciosGestorProyectos().regeneraBaseIntercambio;
    if (!regenera || regenera() != 0) {
      const std::string de = (fs::path(ObtenDirTrabajo()) / "proyecto.mdb").string();
      const std::string a = (fs::path(ObtenDirTemporal()) / "proyecto.mdb").string();
      Aviso(foco, FormateaC(TextoCadena(736), de.c_str(), a.c_str()), 22);
    }
    CalculaIluminanciaPuntos();
    Llama(g_accionesMensajes.actualizaGrids);
    Llama(g_accionesMensajes.redibujaVentanaFoco);
    return;
  }

  const CopiaCatalogo copia = CopiaCatalogoProyecto();

  bool bien =
      CambiaCatalogoProyecto(enCurso->catalogo, enCurso->programa.c_str(), enCurso->dirFotometrias.c_str(),
                             enCurso->dirPictogramas.c_str(), enCurso->versionPrograma) == CAMBIA_CATALOGO_OK;
  if (!bien)
    Aviso(foco, TextoCadena(324), 76, MB_OK | MB_TOPMOST);
  else
    bien = ActualizaReferenciasProyecto(TextoNombrado(
        "ERROR_REFERENCIAS_TRAMOS", "Error actualizando las referencias de los productos ubicados en Tramos"));

  if (bien) {
    CopiaFicherosCatalogo();
    ObtenGestorSennalizacion().AjustaRevisionSennalizacion(ObtenProyecto());
    Llama(g_accionesMensajes.actualizaTrasCambioCatalogo);
    ObtenProyecto()->modificado = 1;
  } else {
    // The catalogue the project held a moment ago goes back; it cannot be refused.
    if (copia)
      (void)CambiaCatalogoProyecto(copia->catalogo, copia->programa.c_str(), copia->dirFotometrias.c_str(),
                                   copia->dirPictogramas.c_str(), copia->versionPrograma);
    CopiaFotometrias();
    // What changed in memory is dropped: the plan comes back from its own file. A failed read
    // leaves the plan as it is in memory, which is all there is to keep.
    (void)RecargaPlanoActual();
  }
  RefrescaTrasActualizar();
}

void BaseNoActualizada() {
  ListaCatalogos lista(nullptr, ListaDestruye);
  DatosCatalogo *enCurso = BuscaCatalogoEnCurso(lista);
  Llama(g_accionesMensajes.actualizaGrids);
  const std::string descripcion =
      enCurso && enCurso->catalogo ? enCurso->catalogo->descripcion : std::string();
  Aviso(PropietarioNoActualizado(), FormateaC(TextoCadena(322), descripcion.c_str()), 76);
}

void PresupuestoRTFOk() {
  const std::string &destino = RutaDocumentoRTF();
  const fs::path trabajo = ObtenDirTrabajo();
  // The catalogue's budget file goes, appended or not: a stale one would travel with the project.
  const fs::path presupuesto = trabajo / kFicheroPresupuestoRTF;
  bool bien = !destino.empty() && AnnadeFicheroRTF(destino, presupuesto) == ANNADE_RTF_OK;
  std::error_code ec;
  fs::remove(presupuesto, ec);
  if (bien) {
    const fs::path portada = trabajo / kFicheroContraPortada;
    const EscritoresInformeRTF &escritores = ObtenEscritoresInformeRTF();
    const int contraPortada =
        escritores.escribeContraPortada ? escritores.escribeContraPortada(portada.string()) : 1;
    // Without a logos page there is no back cover: appended, it would end the report on a blank page.
    bien = contraPortada == CONTRAPORTADA_NO_DEBIDA ||
           (contraPortada == 0 && AnnadeFicheroRTF(destino, portada) == ANNADE_RTF_OK);
    fs::remove(portada, ec);
  }
  if (bien)
    MuestraCajaMensaje(nullptr, FormateaC(TextoCadena(436), destino.c_str()), TextoCadena(335),
                       MB_OK | MB_TOPMOST);
  else
    Aviso(nullptr, FormateaC(TextoCadena(442), destino.c_str()), 21);
}

} // namespace

void PonAccionesVentanaMensajes(AccionesVentanaMensajes acciones) { g_accionesMensajes = std::move(acciones); }
const AccionesVentanaMensajes &ObtenAccionesVentanaMensajes() { return g_accionesMensajes; }

int64_t ProcVentanaMensajesCatalogo(uint32_t numero, const MensajeBus &mensaje) {
  // A message is a command too: no click on the windows open now starts another from its boxes.
  const ComandoEnCurso comando;
  if (mensaje.tipo == TipoMensajeBus::CIERRA) Llama(g_accionesMensajes.terminaPrograma);
  if (ObtenAtiendeMensajesCatalogo() == 0) return 0;
  if (mensaje.tipo != TipoMensajeBus::MENSAJE) return 0;
  switch (BuscaMensajeCatalogo(numero)) {
  case MC_RELEE_CATALOGO: ReleeCatalogo(); break;
  case MC_REFERENCIA_ACTUALIZADA: ReferenciaActualizada(); break;
  case MC_REFERENCIA_NO_ACTUALIZADA: ReferenciaNoActualizada(mensaje, false); break;
  case MC_REFERENCIA_NO_ACTUALIZADA_CODIGO: ReferenciaNoActualizada(mensaje, true); break;
  case MC_BASE_ACTUALIZADA: BaseActualizada(); break;
  case MC_BASE_NO_ACTUALIZADA: BaseNoActualizada(); break;
  case MC_PRESUPUESTO_RTF_OK:
    AnotaPresupuestoRTFCatalogo();
    PresupuestoRTFOk();
    break;
  case MC_PRESUPUESTO_RTF_ERROR: {
    AnotaPresupuestoRTFCatalogo();
    const char *descripcion = ObtenDescripcionCatalogo();
    Aviso(nullptr, FormateaC(TextoCadena(441), descripcion ? descripcion : ""), 21);
    break;
  }
  case MC_DOCUMENTO_NO_CREADO: AnotaDocumentoNoCreadoCatalogo(mensaje); break;
  default: break;
  }
  return 0;
}

bool VentanaMensajesCatalogo() {
  g_ventana.reset();
  auto v = std::make_unique<ExtremoBus>("VentanaQorve", "VentanaMensajes", ProcVentanaMensajesCatalogo);
  if (!v->EstaRegistrado()) return false;
  g_ventana = std::move(v);
  return true;
}

void DestruyeVentanaMensajesCatalogo() { g_ventana.reset(); }
bool HayVentanaMensajesCatalogo() { return g_ventana != nullptr; }
