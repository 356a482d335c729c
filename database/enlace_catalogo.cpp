#include "database/enlace_catalogo.h"

#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "core/texto_error_sistema.h"
#include "core/texto_nombrado.h"
#include "database/configuracion_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/atomo_global.h"
#include "platform/caja_mensaje.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "platform/mensajes_pendientes.h"
#include "platform/procesos.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

EnlaceCatalogo g_enlace;
TiemposEnlaceCatalogo g_tiempos;
AccionesEnlaceCatalogo g_accionesEnlace;
std::function<void(MiradaVentanaCatalogo)> g_ganchoSinVentana;
// Catalogue programs this run started: reaped when they end (looked at before each search for a
// catalogue's window), so none lingers as a zombie. Only these: other children have their waiters.
std::vector<ProcesoHijo> g_lanzados;
// The catalogue program this run started last whose window had not come when the wait for it
// ended (slow to start on a busy machine): the next start waits for it rather than start a second
// one, or ends it first when it is stopped or is another catalogue's. Only until its window comes
// (looked at with the reaping): it is then a running catalogue program like any other, found by
// its window; one that later runs without a window (it closed it, and is slow to end or stays) is
// no longer on its way to one, and the next start starts a catalogue program as if none ran. A
// window that came and went again with nothing looking counts as come: the bus is watched from
// before the program's start, and an endpoint of its that came and is gone is seen there.
struct ProgramaEnCamino {
  pid_t pid = -1;
  std::string catalogo;
  std::shared_ptr<VigiaRegistrosBus> vigia; // null when the bus cannot be watched
  std::vector<std::string> registrados;     // ids of its endpoints that came on the bus since its start
};
std::optional<ProgramaEnCamino> g_enCamino;
// What the catalogue program said of the last document it could not make: the file and the reason.
struct DocumentoNoCreado {
  std::string fichero;
  int64_t causa = 0;
};
std::optional<DocumentoNoCreado> g_noCreado;
// The last document request the catalogue program did not answer: why, as far as the link can tell.
enum class SinRespuesta {
  NINGUNA,
  TERMINADO,       // its program ended (or dropped the request) before answering
  SIN_ACABAR,      // it took the request and was still at it when the time-out passed
  COLGADO_CERRADO, // stopped, before or while at it; this run had started it and ended it
  COLGADO,         // the same, a program this run did not start: left to the user
  OCUPADO,         // running, it did not take the request: at work on another document, left to it
  SIN_PROGRAMA,    // it could not be brought up: g_falloArranque says why
};
SinRespuesta g_sinRespuesta = SinRespuesta::NINGUNA;
// Why the last start of a catalogue program failed.
struct FalloArranque {
  enum Causa {
    NO_INSTALADO,  // not among the installed catalogues
    NO_INICIADO,   // its program could not be started (`error`)
    TERMINADO,     // it ended, and no window came in time
    SIN_VENTANA,   // it runs, and no window came in time: it may yet come
    DETENIDO,      // stopped before showing its window: it was ended, to be started again
    OTRO_CATALOGO, // the window of another catalogue came
  } causa = NO_INSTALADO;
  std::string programa;
  int error = 0;
};
std::optional<FalloArranque> g_falloArranque;
// The catalogue program said what became of the RTF budget (MC_PRESUPUESTO_RTF_OK or _ERROR)
// during the last budget request.
bool g_presupuestoRTFDicho = false;

const char *ClaseCatalogoNuevo() { return TextoCadena(343); }
const char *ClaseCatalogoAntiguo() { return TextoCadena(16); }
const char *TituloCatalogoAntiguo() { return TextoCadena(17); }

void Espera(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The link's time-outs as this run takes them (a test run stretches them: PlazoEspera); the polling
// interval and the pause after a window shows are not time-outs and stay.
TiemposEnlaceCatalogo Tiempos() {
  TiemposEnlaceCatalogo t = g_tiempos;
  for (uint32_t *plazo : {&t.msCorto, &t.msFicha, &t.msLargo, &t.msEsperaVentana, &t.msEsperaCambio})
    *plazo = PlazoEspera(*plazo);
  return t;
}

// True when the window is of that process, or of the process group it leads (a launcher's).
bool EsVentanaDe(const VentanaBus &v, pid_t pid) {
  return v.pid == pid || (v.pid > 0 && ::getpgid(static_cast<pid_t>(v.pid)) == pid);
}

// A catalogue program's window: the current generation's, or the legacy one's.
bool EsVentanaCatalogo(const VentanaBus &v) {
  return IgualSinMayusculas(v.clase, ClaseCatalogoNuevo()) ||
         (IgualSinMayusculas(v.clase, ClaseCatalogoAntiguo()) &&
          IgualSinMayusculas(v.titulo, TituloCatalogoAntiguo()));
}

void RecogeLanzados() {
  for (auto it = g_lanzados.begin(); it != g_lanzados.end();) {
    if (EsperaProceso(*it, 0))
      it = g_lanzados.erase(it);
    else
      ++it;
  }
  // The one on its way whose window has come is on its way no more: its window is on the bus, or
  // it came and went (an endpoint of its came since its start and is gone), whoever looked.
  if (g_enCamino) {
    if (g_enCamino->vigia)
      for (const VentanaBus &v : g_enCamino->vigia->Nuevos())
        if (EsVentanaDe(v, g_enCamino->pid)) g_enCamino->registrados.push_back(v.id);
    const std::vector<VentanaBus> ventanas = ListaVentanasBus();
    const bool ventana = std::any_of(ventanas.begin(), ventanas.end(), [](const VentanaBus &v) {
      return EsVentanaCatalogo(v) && EsVentanaDe(v, g_enCamino->pid);
    });
    const bool idaYVuelta =
        std::any_of(g_enCamino->registrados.begin(), g_enCamino->registrados.end(), [&ventanas](const std::string &id) {
          return std::none_of(ventanas.begin(), ventanas.end(), [&id](const VentanaBus &v) { return v.id == id; });
        });
    if (ventana || idaYVuelta) g_enCamino.reset();
  }
}

// True when the program this run started that is still on its way to its window is that
// catalogue's: the others were closed before it started, and are not closed again (its window,
// should it come meanwhile, is not one of the others').
bool EnCaminoPara(const char *nombre) {
  return g_enCamino && nombre && IgualSinMayusculas(g_enCamino->catalogo, nombre) &&
         ProcesoEnMarcha(g_enCamino->pid);
}

// That catalogue's window, if it is on the bus (the old catalogue's has a title of its own).
std::optional<VentanaBus> BuscaVentanaCatalogo(const char *nombre) {
  RecogeLanzados();
  if (!nombre) return std::nullopt;
  return EsCatalogoNuevo(nombre) ? BuscaVentanaBus(ClaseCatalogoNuevo(), nombre)
                                 : BuscaVentanaBus(ClaseCatalogoAntiguo(), TituloCatalogoAntiguo());
}

// A look for the catalogue's window by a request or a start (`mirada`): the test seam is told of
// one that found none, before the link acts on it.
std::optional<VentanaBus> MiraVentana(const char *nombre, MiradaVentanaCatalogo mirada) {
  std::optional<VentanaBus> v = BuscaVentanaCatalogo(nombre);
  if (!v && g_ganchoSinVentana) g_ganchoSinVentana(mirada);
  return v;
}

void Difunde(int mensaje) {
  DifundeMensajeBus(MensajesCatalogo[mensaje], 0, 0, std::nullopt, Tiempos().msCorto);
}

// Replaces an atom field by a new atom for the text (the old one goes first); false when the
// text does not fit an atom.
bool RenuevaAtomo(uint16_t &campo, const std::string &texto) {
  BorraAtomoGlobal(campo);
  campo = AnnadeAtomoGlobal(texto);
  return campo != 0;
}

std::optional<int64_t> EnviaConAtomo(const VentanaBus &v, int mensaje, uint16_t atomo, int64_t lParam,
                                     uint32_t ms, FaltaRespuestaBus *falta = nullptr) {
  std::optional<std::string> texto = atomo ? ObtenNombreAtomoGlobal(atomo) : std::nullopt;
  return EnviaMensajeBusTiempo(v, MensajesCatalogo[mensaje], atomo, lParam, texto, ms, falta);
}

// Ends the catalogue program of that process when this run started it (the process, or the group
// it leads), and reaps it: false when it is not one of those.
bool TerminaLanzado(int64_t pid) {
  const pid_t grupo = pid > 0 ? ::getpgid(static_cast<pid_t>(pid)) : -1;
  for (auto it = g_lanzados.begin(); it != g_lanzados.end(); ++it)
    if (it->pid == pid || (grupo > 0 && it->pid == grupo)) {
      TerminaProceso(*it);
      g_lanzados.erase(it);
      return true;
    }
  return false;
}

bool EsLanzado(int64_t pid) {
  const pid_t grupo = pid > 0 ? ::getpgid(static_cast<pid_t>(pid)) : -1;
  return std::any_of(g_lanzados.begin(), g_lanzados.end(),
                     [&](const ProcesoHijo &h) { return h.pid == pid || (grupo > 0 && h.pid == grupo); });
}

// The catalogue program still on its way (started by this run, running, no window yet), taken
// out of the record: nothing when there is none.
std::optional<ProgramaEnCamino> TomaEnCamino() {
  RecogeLanzados();
  std::optional<ProgramaEnCamino> p;
  p.swap(g_enCamino);
  if (!p) return std::nullopt;
  const bool lanzado = std::any_of(g_lanzados.begin(), g_lanzados.end(),
                                   [&](const ProcesoHijo &h) { return h.pid == p->pid; });
  if (!lanzado || !ProcesoEnMarcha(p->pid)) return std::nullopt;
  return p;
}

// The text said when the catalogue program did not answer in time and this run ended it.
const char *TextoColgadoCerrado() {
  return TextoNombrado("CATALOGO_DOCUMENTO_COLGADO_CERRADO",
                       "El programa del catálogo no respondió a tiempo y se ha cerrado: se pondrá en marcha de "
                       "nuevo cuando se le vuelva a pedir.");
}

void EmpiezaPeticionDocumento() {
  g_noCreado.reset();
  g_sinRespuesta = SinRespuesta::NINGUNA;
  g_presupuestoRTFDicho = false;
}

// The user asked whether a catalogue program at work on something else is to be ended, so that
// the request is served by a new one. No by default: what it is doing is lost when it is ended.
bool PreguntaCerrarOcupado() {
  return MuestraCajaMensaje(nullptr,
                            TextoNombrado("CATALOGO_OCUPADO_PREGUNTA",
                                          "El programa del catálogo está ocupado con otro trabajo y no atiende "
                                          "esta petición.\n\n¿Desea cerrarlo y ponerlo en marcha de nuevo? Lo "
                                          "que está haciendo no se terminará."),
                            TextoCadena(76), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST) == IDYES;
}

// A document request that brought no answer: why, as far as the link can tell. A catalogue program
// that is stopped (it never took the request, or stopped while at it) is ended when this run
// started it, so that the next request starts it again; one that ended is started again by the
// next request. One that runs and did not take the request is at work on something else (a
// document it was left to finish): it is never ended unasked (nor asked of when `pregunta` is
// false). True when the user had it ended, so that the request is to be made again to a new one.
bool AnotaSinRespuesta(const VentanaBus &v, FaltaRespuestaBus falta, bool pregunta) {
  switch (falta) {
  case FaltaRespuestaBus::NINGUNA:
  case FaltaRespuestaBus::SIN_VENTANA: g_sinRespuesta = SinRespuesta::TERMINADO; return false;
  case FaltaRespuestaBus::SIN_ACABAR:
  case FaltaRespuestaBus::COLGADO: break;
  }
  if (!ProcesoEnMarcha(v.pid)) {
    g_sinRespuesta = SinRespuesta::TERMINADO;
    RecogeLanzados();
    return false;
  }
  if (ProcesoDetenido(v.pid)) {
    g_sinRespuesta = TerminaLanzado(v.pid) ? SinRespuesta::COLGADO_CERRADO : SinRespuesta::COLGADO;
    return false;
  }
  if (falta == FaltaRespuestaBus::SIN_ACABAR) {
    g_sinRespuesta = SinRespuesta::SIN_ACABAR; // took it and is still at it: left to finish
    return false;
  }
  if (pregunta && EsLanzado(v.pid) && PreguntaCerrarOcupado() && TerminaLanzado(v.pid)) return true;
  g_sinRespuesta = SinRespuesta::OCUPADO;
  return false;
}

bool AseguraCatalogoEnMarcha();

// Asks the catalogue program's window (`busca` finds it) for a document and judges what came
// back. What the program answers, and when, is its own: the document counts as not made only when
// it said so (MC_DOCUMENTO_NO_CREADO, kept meanwhile) or gave no answer at all. A busy program the
// user had ended is started again and asked once more (and the user is not asked again).
int PideDocumento(const std::function<std::optional<VentanaBus>()> &busca, int mensaje, uint16_t atomo) {
  for (bool pregunta = true;; pregunta = false) {
    const std::optional<VentanaBus> v = busca();
    FaltaRespuestaBus falta = FaltaRespuestaBus::SIN_VENTANA;
    const std::optional<int64_t> respuesta =
        v ? EnviaConAtomo(*v, mensaje, atomo, 0, Tiempos().msLargo, &falta) : std::nullopt;
    if (respuesta) return g_noCreado ? ENVIO_CATALOGO_DOCUMENTO_NO_CREADO : ENVIO_CATALOGO_OK;
    // The RTF report's budget, without an answer, may have been told of on its own word.
    if (g_presupuestoRTFDicho) return g_noCreado ? ENVIO_CATALOGO_DOCUMENTO_NO_CREADO : ENVIO_CATALOGO_OK;
    if (!v) {
      g_sinRespuesta = SinRespuesta::TERMINADO;
      return ENVIO_CATALOGO_DOCUMENTO_NO_CREADO;
    }
    if (!AnotaSinRespuesta(*v, falta, pregunta)) return ENVIO_CATALOGO_DOCUMENTO_NO_CREADO;
    EmpiezaPeticionDocumento();
    if (!AseguraCatalogoEnMarcha()) return ENVIO_CATALOGO_DOCUMENTO_NO_CREADO;
  }
}

void CierraOtrosCatalogos() {
  if (ExisteVentanaCatalogoAntiguo()) {
    PonAtiendeMensajesCatalogo(0);
    EnviaCierraQorve();
    PonAtiendeMensajesCatalogo(1);
  }
  if (ExisteVentanaCatalogoNuevo()) EnviaCierraCatalogo();
}

// The catalogue cannot be brought up: out of the user's list, unavailable, discarded for the run.
void MarcaNoDisponible(const char *nombre, bool soloSiEsElDelEnlace) {
  QuitaCatalogoDeIni(nombre);
  if (!soloSiEsElDelEnlace || IgualSinMayusculas(nombre ? nombre : "", ObtenNombreCatalogoTrabajo()))
    g_enlace.catalogoDisponible = 0;
  DescartaCatalogo(nombre);
  CierraOtrosCatalogos();
}

// A start that failed only because its program was slow to show its window (it may yet come: the
// next start waits for it), or was stopped before it showed it (ended: the next start starts it
// again): no reason to give the catalogue up.
bool FalloArranquePasajero() {
  return g_falloArranque &&
         (g_falloArranque->causa == FalloArranque::SIN_VENTANA || g_falloArranque->causa == FalloArranque::DETENIDO);
}

std::string TextoFalloArranque();

bool AseguraCatalogoEnMarcha() {
  const char *nombre = ObtenNombreCatalogoTrabajo();
  const bool enCamino = EnCaminoPara(nombre);
  if (MiraVentana(nombre, MiradaVentanaCatalogo::PETICION)) return true;
  if (!enCamino) CierraOtrosCatalogos();
  // Started for a request only: minimised, its window does not come up over the program's.
  if (LanzaCatalogoMinimizado(nombre)) return true;
  g_sinRespuesta = SinRespuesta::SIN_PROGRAMA;
  if (!FalloArranquePasajero()) MarcaNoDisponible(nombre, false);
  return false;
}

bool Lanza(const char *nombre, bool minimizado) {
  g_falloArranque = FalloArranque{};
  if (!nombre) return false;
  RecogeLanzados();
  Lista *lista = ObtenListaCatalogos();
  DatosCatalogo *datos = BuscaCatalogoEnLista(lista, nombre);
  if (!datos) {
    ListaDestruye(lista);
    return false;
  }
  g_falloArranque->programa = datos->programa;
  const std::string programa = datos->programa;
  ListaDestruye(lista);
  // The one on its way is taken before the catalogue's window is looked for: should its window
  // come right after the look, it is still the one waited for (a window it shows is taken), never
  // forgotten for a second one. One whose window is there already is on its way no more.
  std::optional<ProgramaEnCamino> previo = TomaEnCamino();
  const bool esperaPrevio =
      previo && IgualSinMayusculas(previo->catalogo, nombre) && !ProcesoDetenido(previo->pid);
  // A window of its own that came a moment ago is taken as one that comes while it is waited for.
  if (const std::optional<VentanaBus> v = MiraVentana(nombre, MiradaVentanaCatalogo::ARRANQUE);
      v && !(esperaPrevio && EsVentanaDe(*v, previo->pid)))
    return true;

  // The windows there before the start are those of programs just asked to close, which may take
  // a while to go (a busy machine): the program waits for a window that appears, or for one of
  // the program it waits for (one on its way may have shown it a moment ago).
  std::vector<std::string> previas;
  for (const VentanaBus &v : ListaVentanasBus()) previas.push_back(v.id);
  std::optional<ProcesoHijo> hijo;
  const auto Aparecida = [&previas, &hijo](const char *clase, const char *titulo) -> std::optional<VentanaBus> {
    for (VentanaBus &v : ListaVentanasBus())
      if (IgualSinMayusculas(v.clase, clase) && (!titulo || IgualSinMayusculas(v.titulo, titulo)) &&
          (std::find(previas.begin(), previas.end(), v.id) == previas.end() ||
           (hijo && (v.pid == hijo->pid || ::getpgid(static_cast<pid_t>(v.pid)) == hijo->pid))))
        return v;
    return std::nullopt;
  };
  // Never two catalogue programs: the one this run started that is still on its way is waited for
  // (its window when it comes); when it is stopped, or started for another catalogue, it is ended
  // (asked first) before another starts.
  bool enCamino = false;
  ProgramaEnCamino camino{-1, nombre, nullptr, {}};
  if (previo) {
    if (esperaPrevio) {
      hijo = ProcesoHijo{previo->pid};
      camino = std::move(*previo);
      enCamino = true;
    } else {
      TerminaLanzado(previo->pid);
    }
  }
  if (!hijo) {
    // The bus watched from before the start: should it be slow to show its window, a window it
    // then shows and closes with nothing looking is seen all the same.
    camino.vigia = std::make_shared<VigiaRegistrosBus>();
    if (!camino.vigia->Vigila()) camino.vigia.reset();
    errno = 0;
    hijo = IniciaProceso({programa, "QORVE"}, minimizado);
    if (hijo) {
      g_lanzados.push_back(*hijo);
      camino.pid = hijo->pid;
    } else {
      g_falloArranque->causa = FalloArranque::NO_INICIADO, g_falloArranque->error = errno;
    }
  }
  std::optional<VentanaBus> antigua, nueva;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(Tiempos().msEsperaVentana);
  // A program stopped before showing its window shows none until it is continued: it is given up
  // as one stopped in a request is, once the bus's hung time passes.
  const auto colgado = std::chrono::milliseconds(PlazoEspera(ObtenAjustesBus().msColgado));
  bool detenido = false;
  std::chrono::steady_clock::time_point detenidoDesde{};
  while (hijo) {
    // The time is taken before the look: a window there at the look is taken, however late the
    // look comes.
    const auto ahora = std::chrono::steady_clock::now();
    antigua = Aparecida(ClaseCatalogoAntiguo(), TituloCatalogoAntiguo());
    nueva = Aparecida(ClaseCatalogoNuevo(), nullptr);
    if (antigua || nueva) break;
    if (g_ganchoSinVentana) g_ganchoSinVentana(MiradaVentanaCatalogo::ESPERA);
    if (!ProcesoDetenido(hijo->pid)) {
      detenido = false;
    } else if (!detenido) {
      detenido = true;
      detenidoDesde = ahora;
    }
    if (detenido && ahora - detenidoDesde >= colgado) {
      g_falloArranque->causa = FalloArranque::DETENIDO;
      break;
    }
    // A program that ended may have been a launcher whose catalogue is still to come: it is
    // waited for all the same.
    if (ahora >= limite) {
      g_falloArranque->causa = ProcesoDetenido(hijo->pid)  ? FalloArranque::DETENIDO
                               : ProcesoEnMarcha(hijo->pid) ? FalloArranque::SIN_VENTANA
                                                            : FalloArranque::TERMINADO;
      break;
    }
    Espera(g_tiempos.msSondeoVentana);
  }
  if (hijo && !antigua && !nueva) {
    if (g_falloArranque->causa == FalloArranque::DETENIDO)
      TerminaLanzado(hijo->pid);
    else if (g_falloArranque->causa == FalloArranque::SIN_VENTANA)
      g_enCamino = std::move(camino);
  }
  bool delCatalogo = false;
  if (nueva)
    delCatalogo = IgualSinMayusculas(nueva->titulo.substr(0, 255), nombre);
  else if (antigua)
    delCatalogo = !EsCatalogoNuevo(nombre);
  if (!minimizado) {
    if (delCatalogo) Espera(g_tiempos.msTrasVentana);
    // The one on its way may have been started minimised, for a request: it is to be seen now.
    if (delCatalogo && enCamino) {
      if (nueva)
        EnviaConAtomo(*nueva, MC_ABRE_VENTANA_QORVE, 0, 0, Tiempos().msCorto);
      else
        PideActivarVentanaBus(*antigua);
    }
  } else if ((delCatalogo && nueva) || (!delCatalogo && !ExisteVentanaCatalogoNuevo())) {
    Espera(g_tiempos.msTrasVentana);
    MinimizaVentanaEntradaQorve();
  }
  if (hijo && delCatalogo) g_falloArranque.reset();
  else if (antigua || nueva) g_falloArranque->causa = FalloArranque::OTRO_CATALOGO;
  return hijo && delCatalogo;
}

// The argument of a request by reference: the code when one is given and the catalogue program
// knows codes (7.02 on), else the name.
std::pair<std::string, bool> ArgumentoReferencia(const char *codigo, const char *referencia) {
  if (codigo && *codigo && MayorOIgual(g_enlace.versionPrograma, 7.02)) return {codigo, true};
  return {referencia ? referencia : "", false};
}

void EnviaFicha(const char *codigo, const char *referencia, bool imprime) {
  if (!g_enlace.iniciado) return;
  g_enlace.bloqueCompartido.clear();
  BorraAtomoGlobal(g_enlace.atomoReferencia);
  g_enlace.atomoReferencia = 0;
  const auto [texto, porCodigo] = ArgumentoReferencia(codigo, referencia);
  if (texto.empty()) return;
  g_enlace.bloqueCompartido = texto;
  g_enlace.atomoReferencia = AnnadeAtomoGlobal(texto);
  std::optional<VentanaBus> v = ObtenVentanaCatalogo();
  if (!g_enlace.atomoReferencia || !v) return;
  const uint32_t ms = imprime ? Tiempos().msLargo : Tiempos().msFicha;
  if (porCodigo)
    EnviaConAtomo(*v, imprime ? MC_IMPRIME_FICHA_CODIGO : MC_VER_FICHA_CODIGO, g_enlace.atomoReferencia, 0,
                  ms);
  else
    EnviaConAtomo(*v, imprime ? MC_IMPRIME_FICHA_CATALOGO : MC_VER_FICHA_CATALOGO, g_enlace.atomoReferencia,
                  static_cast<int64_t>(reinterpret_cast<intptr_t>(g_enlace.bloqueCompartido.c_str())), ms);
}

std::string PrecioRotulo(double precio) {
  return TienePreciosCatalogo() ? FormateaDecimales(precio, ObtenDecimalesCatalogo())
                                : FormateaDecimales(precio, 6);
}

} // namespace

void PonTiemposEnlaceCatalogo(const TiemposEnlaceCatalogo &tiempos) { g_tiempos = tiempos; }
void PonGanchoSinVentanaCatalogo(std::function<void(MiradaVentanaCatalogo)> gancho) {
  g_ganchoSinVentana = std::move(gancho);
}
TiemposEnlaceCatalogo ObtenTiemposEnlaceCatalogo() { return g_tiempos; }
void PonAccionesEnlaceCatalogo(AccionesEnlaceCatalogo acciones) { g_accionesEnlace = std::move(acciones); }
const AccionesEnlaceCatalogo &ObtenAccionesEnlaceCatalogo() { return g_accionesEnlace; }
const EnlaceCatalogo &ObtenEnlaceCatalogo() { return g_enlace; }

void IniciaEnlaceCatalogo(const InfoCatalogo *catalogo, const char *programa, const char *dirFotometrias,
                          const char *dirPictogramas, double version) {
  LiberaInfoCatalogo(g_enlace.catalogo);
  g_enlace.catalogo = catalogo ? CopiaInfoCatalogo(catalogo) : nullptr;
  if (g_enlace.catalogo && g_enlace.catalogo->descripcion.empty())
    g_enlace.catalogo->descripcion = TextoCadena(342);
  g_enlace.programa = programa ? programa : "";
  std::error_code ec;
  g_enlace.catalogoDisponible =
      !g_enlace.programa.empty() && std::filesystem::is_regular_file(g_enlace.programa, ec);
  g_enlace.versionPrograma = version;
  g_enlace.dirFotometrias = dirFotometrias ? std::optional<std::string>(dirFotometrias) : std::nullopt;
  g_enlace.dirPictogramas = dirPictogramas ? std::optional<std::string>(dirPictogramas) : std::nullopt;
  const char *nombre = g_enlace.catalogo ? g_enlace.catalogo->nombre.c_str() : nullptr;
  if (EsCatalogoNuevo(nombre)) {
    g_enlace.tituloVentana = nombre;
    g_enlace.claseVentana = ClaseCatalogoNuevo();
  } else {
    g_enlace.tituloVentana = TituloCatalogoAntiguo();
    g_enlace.claseVentana = ClaseCatalogoAntiguo();
  }
  g_enlace.iniciado = 1;
  g_enlace.referenciasOtrosCatalogos = 0;
  g_enlace.bloqueCompartido.assign(256, '\0');
  g_enlace.atomoReferencia = g_enlace.atomoImprimePresupuesto = g_enlace.atomoExportaPresupuesto = 0;
}

void FinalizaEnlaceCatalogo() {
  RecogeLanzados();
  LiberaInfoCatalogo(g_enlace.catalogo);
  g_enlace.catalogo = nullptr;
  g_enlace.tituloVentana.clear();
  g_enlace.claseVentana.clear();
  g_enlace.programa.clear();
  g_enlace.dirFotometrias.reset();
  g_enlace.dirPictogramas.reset();
  g_enlace.bloqueCompartido.clear();
  for (uint16_t *a :
       {&g_enlace.atomoReferencia, &g_enlace.atomoImprimePresupuesto, &g_enlace.atomoExportaPresupuesto}) {
    BorraAtomoGlobal(*a);
    *a = 0;
  }
  g_enlace.catalogoDisponible = 0;
  g_enlace.referenciasOtrosCatalogos = 0;
  g_enlace.iniciado = 0;
}

int CambiaCatalogoProyecto(const InfoCatalogo *catalogo, const char *programa, const char *dirFotometrias,
                           const char *dirPictogramas, double version) {
  Proyecto *proyecto = ObtenProyecto();
  if (proyecto && proyecto->catalogo) {
    if (!catalogo) return 1;
    if (!PonInfoCatalogoProyecto(proyecto, catalogo->nombre.c_str(), catalogo->descripcion.c_str(),
                                 catalogo->moneda, catalogo->decimales, catalogo->preciosEnCatalogo,
                                 catalogo->usaTablasSennalizacion))
      return 1;
  }
  // The arguments may be the link's own texts: copies survive its release.
  const std::string p = programa ? programa : "";
  const std::optional<std::string> f =
      dirFotometrias ? std::optional<std::string>(dirFotometrias) : std::nullopt;
  const std::optional<std::string> g =
      dirPictogramas ? std::optional<std::string>(dirPictogramas) : std::nullopt;
  InfoCatalogo *copia = catalogo ? CopiaInfoCatalogo(catalogo) : nullptr;
  FinalizaEnlaceCatalogo();
  IniciaEnlaceCatalogo(copia, programa ? p.c_str() : nullptr, f ? f->c_str() : nullptr,
                       g ? g->c_str() : nullptr, version);
  LiberaInfoCatalogo(copia);
  return 0;
}

void PonProgramaEnlace(const char *programa) {
  if (g_enlace.iniciado && !g_enlace.programa.empty() && programa) g_enlace.programa = programa;
}
void PonDirFotometriasEnlace(const char *carpeta) {
  if (g_enlace.iniciado)
    g_enlace.dirFotometrias = carpeta ? std::optional<std::string>(carpeta) : std::nullopt;
}
void PonDirPictogramasEnlace(const char *carpeta) {
  if (g_enlace.iniciado)
    g_enlace.dirPictogramas = carpeta ? std::optional<std::string>(carpeta) : std::nullopt;
}

void RefrescaEnlaceCatalogo(const GestorFichConfig *ini) {
  const std::string nombre = ObtenNombreCatalogoTrabajo();
  Lista *lista = ObtenListaCatalogos();
  g_enlace.catalogoDisponible = BuscaCatalogoEnLista(lista, nombre.c_str()) ? 1 : 0;
  ListaDestruye(lista);
  PonProgramaEnlace(LeeProgramaCatalogo(nombre.c_str(), ini).c_str());
  PonDirFotometriasEnlace(LeeDirFotometriasCatalogo(nombre.c_str(), ini).c_str());
  PonDirPictogramasEnlace(LeeDirPictogramasCatalogo(nombre.c_str(), ini).c_str());
}

void PonAtiendeMensajesCatalogo(int32_t atiende) { g_enlace.atiendeMensajes = atiende; }
int32_t ObtenAtiendeMensajesCatalogo() { return g_enlace.atiendeMensajes; }
const char *ObtenNombreCatalogoTrabajo() {
  return g_enlace.catalogo ? g_enlace.catalogo->nombre.c_str() : "";
}
const char *ObtenMonedaCatalogo() { return g_enlace.catalogo ? g_enlace.catalogo->moneda : ""; }
uint16_t ObtenDecimalesCatalogo() { return g_enlace.catalogo ? g_enlace.catalogo->decimales : 0; }
const char *ObtenDescripcionCatalogo() {
  return g_enlace.catalogo ? g_enlace.catalogo->descripcion.c_str() : "";
}
bool TienePreciosCatalogo() { return g_enlace.catalogo && g_enlace.catalogo->preciosEnCatalogo; }
bool UsaTablasSennalizacionCatalogo() {
  return g_enlace.catalogo && g_enlace.catalogo->usaTablasSennalizacion;
}
const char *ObtenDirFotometriasCatalogo() {
  return g_enlace.dirFotometrias ? g_enlace.dirFotometrias->c_str() : nullptr;
}
const char *ObtenDirPictogramasCatalogo() {
  return g_enlace.dirPictogramas ? g_enlace.dirPictogramas->c_str() : nullptr;
}
const char *ObtenProgramaCatalogo() { return g_enlace.programa.c_str(); }
double ObtenVersionProgramaCatalogo() { return g_enlace.versionPrograma; }
void MarcaReferenciasOtrosCatalogos() { g_enlace.referenciasOtrosCatalogos = 1; }
void DesmarcaReferenciasOtrosCatalogos() { g_enlace.referenciasOtrosCatalogos = 0; }
bool HayReferenciasOtrosCatalogos() { return g_enlace.referenciasOtrosCatalogos != 0; }
void PonCatalogoDisponible(int32_t disponible) { g_enlace.catalogoDisponible = disponible; }
bool EsCatalogoDisponible() { return g_enlace.catalogoDisponible != 0; }

bool EsCatalogoNuevo(const char *nombre) {
  if (!nombre) return false;
  for (const char *antiguo : {"XXX_000", "ESP_000", "EUR_000"})
    if (IgualSinMayusculas(nombre, antiguo)) return false;
  return true;
}

bool MayorOIgual(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a >= b; }

bool ExisteVentanaCatalogo(const char *nombre) { return BuscaVentanaCatalogo(nombre).has_value(); }

bool ExisteVentanaCatalogoAntiguo() {
  RecogeLanzados();
  return BuscaVentanaBus(ClaseCatalogoAntiguo(), TituloCatalogoAntiguo()).has_value();
}

bool ExisteVentanaCatalogoNuevo() {
  RecogeLanzados();
  return BuscaVentanaBus(ClaseCatalogoNuevo(), nullptr).has_value();
}

std::optional<std::string> ObtenTituloVentanaCatalogo() {
  RecogeLanzados();
  std::optional<VentanaBus> v = BuscaVentanaBus(ClaseCatalogoNuevo(), nullptr);
  if (!v) return std::nullopt;
  return v->titulo.substr(0, 255);
}

std::optional<VentanaBus> ObtenVentanaCatalogo() {
  RecogeLanzados();
  if (g_enlace.claseVentana.empty()) return std::nullopt;
  return BuscaVentanaBus(g_enlace.claseVentana.c_str(), g_enlace.tituloVentana.c_str());
}

void MinimizaVentanaEntradaQorve() {
  if (std::optional<VentanaBus> v = BuscaVentanaBus("TEntradaQorve", nullptr)) PideMinimizarVentanaBus(*v);
}

bool ActivaVentanaCatalogo() {
  if (!g_enlace.iniciado) return false;
  std::optional<VentanaBus> v = ObtenVentanaCatalogo();
  if (!v) return false;
  if (!EsCatalogoNuevo(ObtenNombreCatalogoTrabajo()))
    PideActivarVentanaBus(*v);
  else
    EnviaAbreVentanaQorve();
  return true;
}

bool PonEnMarchaCatalogoTrabajo() {
  EmpiezaPeticionDocumento();
  return AseguraCatalogoEnMarcha();
}

bool LanzaCatalogo(const char *nombre) { return Lanza(nombre, false); }
bool LanzaCatalogoMinimizado(const char *nombre) { return Lanza(nombre, true); }

int AbreCatalogoTrabajo() {
  const bool enCamino = EnCaminoPara(ObtenNombreCatalogoTrabajo());
  if (ActivaVentanaCatalogo()) return ABRE_CATALOGO_OK;
  if (!enCamino) CierraOtrosCatalogos();
  if (EsCatalogoDisponible()) {
    const std::string nombre = ObtenNombreCatalogoTrabajo();
    if (LanzaCatalogo(nombre.c_str())) return ABRE_CATALOGO_OK;
    // Installed all the same: the user is told why it did not open, and nothing is given up.
    if (FalloArranquePasajero()) {
      MuestraCajaMensaje(nullptr, TextoFalloArranque(), TextoCadena(76), MB_OK | MB_ICONWARNING);
      return ABRE_CATALOGO_NINGUNO;
    }
    MarcaNoDisponible(nombre.c_str(), false);
  }
  int resultado = ABRE_CATALOGO_NINGUNO;
  bool elegido = false;
  if (!EsCatalogoDisponible()) {
    bool primeraVez = true, confirmado = false;
    Lista *lista = ObtenListaCatalogos();
    while (lista && ListaObtenNumElementos(lista) > 0) {
      const std::string mensaje = primeraVez ? FormateaC(TextoCadena(1271), ObtenDescripcionCatalogo())
                                             : std::string(TextoCadena(1272));
      std::optional<std::string> eleccion =
          g_accionesEnlace.eligeCatalogo ? g_accionesEnlace.eligeCatalogo(mensaje) : std::nullopt;
      if (!eleccion) {
        resultado = ABRE_CATALOGO_CANCELADO;
        elegido = true;
        break;
      }
      if (!confirmado) {
        if (MuestraCajaMensaje(nullptr, TextoCadena(351), TextoCadena(76), MB_OKCANCEL | MB_ICONWARNING) !=
            IDOK)
          continue; // the chooser again, without asking again
        confirmado = true;
      }
      const int envio = EnviaActualizaReferencia(nullptr, nullptr, eleccion->c_str());
      if (envio == ENVIO_CATALOGO_SIN_PROGRAMA) {
        // The chosen catalogue is installed all the same: why it did not open, nothing given up.
        ListaDestruye(lista);
        (void)DiceActualizaReferenciaNoEnviada(nullptr, envio);
        return ABRE_CATALOGO_NINGUNO;
      }
      if (envio != ENVIO_CATALOGO_OK) {
        resultado = ABRE_CATALOGO_NINGUNO;
        primeraVez = false;
        ListaDestruye(lista);
        lista = ObtenListaCatalogos();
        continue;
      }
      elegido = true;
      const auto limite =
          std::chrono::steady_clock::now() + std::chrono::milliseconds(Tiempos().msEsperaCambio);
      for (;;) {
        if (IgualSinMayusculas(ObtenNombreCatalogoTrabajo(), *eleccion)) {
          resultado = ABRE_CATALOGO_OK;
          break;
        }
        if (std::chrono::steady_clock::now() >= limite) {
          resultado = ABRE_CATALOGO_NO_RESPONDE;
          break;
        }
        Espera(10);
      }
      break;
    }
    ListaDestruye(lista);
  }
  if (!elegido || resultado == ABRE_CATALOGO_NINGUNO) {
    if (EsConfiguracionKemro())
      MuestraCajaMensaje(nullptr, TextoCadena(349), TextoCadena(21), MB_OK | MB_ICONWARNING);
    else if (g_accionesEnlace.muestraCatalogoNoDisponible)
      g_accionesEnlace.muestraCatalogoNoDisponible();
    return ABRE_CATALOGO_NINGUNO;
  }
  return resultado;
}

int EnviaActualizaReferencia(const char *codigo, const char *referencia, const char *catalogo) {
  if (!catalogo) return ENVIO_CATALOGO_NO_DISPONIBLE;
  const bool enCamino = EnCaminoPara(catalogo);
  if (!MiraVentana(catalogo, MiradaVentanaCatalogo::PETICION)) {
    if (!enCamino) CierraOtrosCatalogos();
    if (!LanzaCatalogoMinimizado(catalogo)) {
      // Only slow (or stopped, and ended): it is waited for, or started again, next time.
      if (FalloArranquePasajero()) return ENVIO_CATALOGO_SIN_PROGRAMA;
      MarcaNoDisponible(catalogo, true);
      return ENVIO_CATALOGO_NO_DISPONIBLE;
    }
  }
  std::optional<VentanaBus> v = BuscaVentanaBus(ClaseCatalogoNuevo(), catalogo);
  if (referencia) {
    const auto [texto, porCodigo] = ArgumentoReferencia(codigo, referencia);
    if (RenuevaAtomo(g_enlace.atomoReferencia, texto) && v)
      EnviaConAtomo(*v, porCodigo ? MC_ACTUALIZA_REFERENCIA_CODIGO : MC_ACTUALIZA_REFERENCIA,
                    g_enlace.atomoReferencia, 0, Tiempos().msLargo);
  } else if (v) {
    EnviaConAtomo(*v, MC_ACTUALIZA_REFERENCIA, 0, 0, Tiempos().msLargo);
  }
  return ENVIO_CATALOGO_OK;
}

void EnviaVerFicha(const char *codigo, const char *referencia) { EnviaFicha(codigo, referencia, false); }
void EnviaImprimeFicha(const char *codigo, const char *referencia) { EnviaFicha(codigo, referencia, true); }

namespace {
// A request for every product's data sheet: no argument, wParam and lParam 0.
int EnviaFichasTecnicas(int mensaje) {
  if (!g_enlace.iniciado) return 0;
  EmpiezaPeticionDocumento();
  if (!AseguraCatalogoEnMarcha()) return ENVIO_CATALOGO_SIN_PROGRAMA;
  return PideDocumento(ObtenVentanaCatalogo, mensaje, 0);
}
} // namespace

void AnotaDocumentoNoCreadoCatalogo(const MensajeBus &mensaje) {
  g_noCreado = DocumentoNoCreado{mensaje.texto.value_or(std::string()), mensaje.lParam};
}

void AnotaPresupuestoRTFCatalogo() { g_presupuestoRTFDicho = true; }

namespace {
// Why the catalogue program could not be brought up.
std::string TextoFalloArranque() {
  const FalloArranque f = g_falloArranque.value_or(FalloArranque{});
  switch (f.causa) {
  case FalloArranque::NO_INSTALADO: break;
  case FalloArranque::NO_INICIADO:
    return FormateaC(TextoNombrado("CATALOGO_ARRANQUE_NO_INICIADO",
                                   "No se pudo poner en marcha el programa del catálogo:\n\n\"%s\"\n\n%s"),
                     f.programa.c_str(),
                     TextoErrorSistema(std::error_code(f.error ? f.error : ENOENT, std::generic_category())).c_str());
  case FalloArranque::TERMINADO:
    return FormateaC(TextoNombrado("CATALOGO_ARRANQUE_TERMINADO",
                                   "El programa del catálogo:\n\n\"%s\"\n\nterminó sin abrir su ventana."),
                     f.programa.c_str());
  case FalloArranque::SIN_VENTANA:
    return TextoNombrado("CATALOGO_ARRANQUE_SIN_VENTANA",
                         "El programa del catálogo no abrió su ventana a tiempo: se volverá a buscar cuando se le "
                         "vuelva a pedir.");
  case FalloArranque::DETENIDO: return TextoColgadoCerrado();
  case FalloArranque::OTRO_CATALOGO:
    return TextoNombrado("CATALOGO_ARRANQUE_OTRO_CATALOGO",
                         "El programa del catálogo abrió la ventana de otro catálogo.");
  }
  return TextoNombrado("CATALOGO_ARRANQUE_NO_INSTALADO", "El catálogo del proyecto no está instalado.");
}
} // namespace

bool DiceActualizaReferenciaNoEnviada(HVentana propietario, int envio, uint32_t tipo) {
  switch (envio) {
  case ENVIO_CATALOGO_NO_DISPONIBLE:
    (void)MuestraCajaMensaje(propietario, TextoCadena(349), TextoCadena(21), MB_ICONEXCLAMATION | tipo);
    return false;
  case ENVIO_CATALOGO_SIN_PROGRAMA:
    (void)MuestraCajaMensaje(propietario, TextoFalloArranque(), TextoCadena(76), MB_ICONWARNING | tipo);
    return false;
  default: return true;
  }
}

bool ActualizaReferenciasAntesDelDocumento(HVentana propietario, uint32_t tipo) {
  // Not sent: the references are not updated yet, so the document the user wanted them updated for
  // is not made without them; a catalogue only slow is asked again with the next one.
  return DiceActualizaReferenciaNoEnviada(
      propietario, EnviaActualizaReferencia(nullptr, nullptr, ObtenNombreCatalogoTrabajo()), tipo);
}

std::string TextoDocumentoNoCreadoCatalogo() {
  if (!g_noCreado) {
    switch (g_sinRespuesta) {
    case SinRespuesta::SIN_PROGRAMA: return TextoFalloArranque();
    case SinRespuesta::OCUPADO:
      // The request stays with the catalogue program: one that takes its requests in turn may
      // still serve it when it is free, and the message protocol has no way to withdraw it.
      return TextoNombrado("CATALOGO_DOCUMENTO_OCUPADO",
                           "El programa del catálogo está ocupado con otro trabajo y todavía no ha atendido la "
                           "petición: puede que haga el documento cuando termine. Compruebe si lo ha hecho antes "
                           "de volver a pedirlo.");
    case SinRespuesta::SIN_ACABAR:
      return TextoNombrado("CATALOGO_DOCUMENTO_SIN_ACABAR",
                           "El programa del catálogo no acabó el documento a tiempo: puede que aún lo esté haciendo.");
    case SinRespuesta::COLGADO_CERRADO: return TextoColgadoCerrado();
    case SinRespuesta::COLGADO:
      return TextoNombrado("CATALOGO_DOCUMENTO_COLGADO",
                           "El programa del catálogo no respondió a tiempo. Ciérrelo y vuelva a pedir el documento.");
    case SinRespuesta::NINGUNA:
    case SinRespuesta::TERMINADO: break;
    }
    return TextoNombrado("CATALOGO_DOCUMENTO_TERMINADO",
                         "El programa del catálogo terminó antes de acabar el documento.");
  }
  std::string causa;
  switch (g_noCreado->causa) {
  case CAUSA_DOCUMENTO_SOLO_LECTURA:
    causa = TextoNombrado("CATALOGO_DOCUMENTO_SOLO_LECTURA",
                          "Ya hay un fichero de solo lectura con ese nombre: se ha dejado como estaba.");
    break;
  case CAUSA_DOCUMENTO_SIN_PRODUCTOS:
    causa = TextoNombrado("CATALOGO_DOCUMENTO_SIN_PRODUCTOS",
                          "El proyecto no usa ningún producto del catálogo.");
    break;
  case CAUSA_DOCUMENTO_IMPORTES:
    causa = TextoNombrado("CATALOGO_DOCUMENTO_IMPORTES",
                          "Unas unidades, un precio o un importe no se pueden contar en el presupuesto.");
    break;
  default:
    causa = g_noCreado->causa > 0 && g_noCreado->causa <= 4095
                ? TextoErrorSistema(std::error_code(static_cast<int>(g_noCreado->causa), std::generic_category()))
                : std::string();
  }
  return g_noCreado->fichero.empty() ? causa : "\"" + g_noCreado->fichero + "\"\n\n" + causa;
}

std::string TextoFalloDocumentoCatalogo(std::string texto, int resultado, const std::filesystem::path &documento) {
  const bool sinPrograma = resultado == ENVIO_CATALOGO_SIN_PROGRAMA && g_sinRespuesta == SinRespuesta::SIN_PROGRAMA;
  if (resultado != ENVIO_CATALOGO_DOCUMENTO_NO_CREADO && !sinPrograma) return texto;
  // The catalogue program names the file it did not make; otherwise, the one asked for.
  if ((!g_noCreado || g_noCreado->fichero.empty()) && !documento.empty())
    texto += "\n\n\"" + documento.string() + "\"";
  return texto + "\n\n" + TextoDocumentoNoCreadoCatalogo();
}

int EnviaImprimeFichasTecnicas() { return EnviaFichasTecnicas(MC_IMPRIME_FICHA_CATALOGO); }
int EnviaExportaFichasRTF() { return EnviaFichasTecnicas(MC_EXPORTA_FICHA_RTF); }

std::filesystem::path RutaDocumentoCatalogo(const std::filesystem::path &informe, bool presupuesto,
                                            const char *extension) {
  if (informe.empty()) return {};
  const std::string que =
      presupuesto ? TextoNombrado("CATALOGO_NOMBRE_PRESUPUESTO", "Presupuesto") : TextoCadena(1509);
  return informe.parent_path() / (informe.stem().string() + " - " + que + extension);
}

CarpetaDocumentoCatalogo::CarpetaDocumentoCatalogo(std::filesystem::path documento)
    : documento_(std::move(documento)) {
  if (documento_.empty()) return;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(documento_.parent_path(), ec), fin; !ec && it != fin;
       it.increment(ec))
    antes_.insert(it->path().filename().string());
}

std::optional<std::filesystem::path> CarpetaDocumentoCatalogo::NombreLibre() const {
  if (documento_.empty() || !antes_.count(documento_.filename().string())) return std::nullopt;
  const std::string raiz = documento_.stem().string() + " (";
  const std::string extension = documento_.extension().string();
  std::set<std::string> nuevos;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(documento_.parent_path(), ec), fin; !ec && it != fin;
       it.increment(ec)) {
    const std::string nombre = it->path().filename().string();
    if (antes_.count(nombre)) continue;
    // "<its name> (n)<its extension>", n from 2.
    if (nombre.size() <= raiz.size() + extension.size() + 1 || nombre.compare(0, raiz.size(), raiz) != 0 ||
        nombre.compare(nombre.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    const std::string numero = nombre.substr(raiz.size(), nombre.size() - raiz.size() - extension.size() - 1);
    if (nombre[nombre.size() - extension.size() - 1] != ')' || numero.empty() || numero.size() > 9 ||
        numero[0] == '0' || numero.find_first_not_of("0123456789") != std::string::npos || numero == "1")
      continue;
    nuevos.insert(nombre);
  }
  if (nuevos.empty()) return std::nullopt;
  return documento_.parent_path() / *nuevos.begin();
}

std::string TextoNombreLibreCatalogo(const CarpetaDocumentoCatalogo &carpeta, bool presupuesto) {
  const std::optional<std::filesystem::path> libre = carpeta.NombreLibre();
  if (!libre) return {};
  const std::filesystem::path &habitual = carpeta.Documento();
  return FormateaC(presupuesto ? TextoNombrado("CATALOGO_PRESUPUESTO_NOMBRE_LIBRE",
                                               "El presupuesto se ha guardado como:\n\n\"%s\"\n\nporque ya había "
                                               "otro fichero con el nombre \"%s\", que se ha dejado como estaba.")
                               : TextoNombrado("CATALOGO_FICHAS_NOMBRE_LIBRE",
                                               "Las fichas técnicas se han guardado como:\n\n\"%s\"\n\nporque ya "
                                               "había otro fichero con el nombre \"%s\", que se ha dejado como estaba."),
                   libre->c_str(), habitual.filename().c_str());
}

std::string TextoImprimePresupuesto(int32_t pagina, double precio, int32_t num, const char *nombreProyecto) {
  return FormateaC("NP=%dPL=%sNR=%dPR=%s", pagina, PrecioRotulo(precio).c_str(), num,
                   nombreProyecto ? nombreProyecto : "");
}

std::string TextoExportaPresupuesto(uint8_t formato, uint8_t completa, double precio, int32_t num,
                                    const char *nombreProyecto) {
  return FormateaC("PP=%dFE=%dPL=%sNR=%dPR=%s", completa ? 0 : 1, formato, PrecioRotulo(precio).c_str(), num,
                   nombreProyecto ? nombreProyecto : "");
}

int EnviaImprimePresupuesto(int32_t pagina, double precio, int32_t num, const char *nombreProyecto) {
  EmpiezaPeticionDocumento();
  if (!AseguraCatalogoEnMarcha()) return ENVIO_CATALOGO_SIN_PROGRAMA;
  if (!RenuevaAtomo(g_enlace.atomoImprimePresupuesto,
                    TextoImprimePresupuesto(pagina, precio, num, nombreProyecto)))
    return -1;
  return PideDocumento(ObtenVentanaCatalogo, MC_IMPRIME_PRESUPUESTO, g_enlace.atomoImprimePresupuesto);
}

int EnviaExportaPresupuesto(uint8_t formato, uint8_t completa, double precio, int32_t num,
                            const char *nombreProyecto) {
  EmpiezaPeticionDocumento();
  if (!AseguraCatalogoEnMarcha()) return ENVIO_CATALOGO_SIN_PROGRAMA;
  if (!RenuevaAtomo(g_enlace.atomoExportaPresupuesto,
                    TextoExportaPresupuesto(formato, completa, precio, num, nombreProyecto)))
    return -2;
  // The catalogue program tells the outcome of a budget exported on its own itself (any answer is
  // its own); the RTF report's budget is told on its word. Without an answer, and without that
  // word, it is said here.
  return PideDocumento([] { return BuscaVentanaBus(ClaseCatalogoNuevo(), ObtenNombreCatalogoTrabajo()); },
                       MC_EXPORTA_PRESUPUESTO, g_enlace.atomoExportaPresupuesto);
}

int EnviaExportaPresupuesto(uint8_t formato, uint8_t completa) {
  const Proyecto *proyecto = ObtenProyecto();
  // A count that fails is no labels: the budget then lacks them rather than carrying "NR=-1" or
  // the request being lost.
  int32_t rotulos = 0;
  if (ModuloDatosOLEDB) {
    try {
      rotulos = std::max<int32_t>(ModuloDatosOLEDB->CuentaRotulosGenericos(), 0);
    } catch (const ErrorBaseDatos &) {
      rotulos = 0;
    }
  }
  return EnviaExportaPresupuesto(formato, completa, proyecto ? proyecto->precioRotuloGenerico : 0.0, rotulos,
                                 proyecto ? proyecto->nombre.c_str() : "");
}

void EnviaAbreVentanaQorve() {
  if (std::optional<VentanaBus> v = ObtenVentanaCatalogo())
    EnviaConAtomo(*v, MC_ABRE_VENTANA_QORVE, 0, 0, Tiempos().msCorto);
}

void EnviaReleeCatalogo() { Difunde(MC_RELEE_CATALOGO); }

void EnviaCierraBaseExportacion() {
  Difunde(MC_CIERRA_BASE_EXPORTACION);
  ProcesaMensajesPendientes();
}

void EnviaCierraQorve() { Difunde(MC_CIERRA_QORVE); }
void EnviaCierraCatalogo() { Difunde(MC_CIERRA_CATALOGO); }
void EnviaCierraVentanaQorve() { Difunde(MC_CIERRA_VENTANA_QORVE); }
