/*
 * Keeps one process-wide table of callbacks through which the plan windows reach the window around
 * them without including its classes. The wrappers look their entry up at the moment of the call,
 * so a table replaced later takes effect at once. An empty entry is tested for first, because
 * calling an empty std::function throws std::bad_function_call.
 */
#include "planeditor/servicios_editor_plano.h"

#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "platform/formato.h"

#include <utility>

namespace {
// Built on first use, so code in another source file can fill it whatever the order of static
// initialisation.
ServiciosEditorPlano &Servicios() {
  static ServiciosEditorPlano servicios;
  return servicios;
}
} // namespace

// An entry left empty in the argument is empty afterwards, even if it was set before. To change a
// single entry, copy the current table, alter the copy and hand it back.
void PonServiciosEditorPlano(ServiciosEditorPlano servicios) { Servicios() = std::move(servicios); }
const ServiciosEditorPlano &ObtenServiciosEditorPlano() { return Servicios(); }

bool HayBarraEstadoEditor() { return Servicios().hayBarraEstado && Servicios().hayBarraEstado(); }
void PonTextoBarraEstadoEditor(const std::string &texto, int32_t panel) {
  if (Servicios().ponTextoBarraEstado) Servicios().ponTextoBarraEstado(texto, panel);
}
void BorraBarraEstadoEditor() {
  if (Servicios().borraBarraEstado) Servicios().borraBarraEstado();
}
bool PanelBusquedaAbiertoEditor() {
  return Servicios().estaPanelBusquedaAbierto && Servicios().estaPanelBusquedaAbierto();
}
void EnfocaListaPlanosEditor() {
  if (Servicios().enfocaListaPlanos) Servicios().enfocaListaPlanos();
}
uint32_t ObtenVerReticulaEditor() {
  return Servicios().obtenVerReticula ? Servicios().obtenVerReticula() : 0;
}
uint32_t ObtenVerPlantillaDXFEditor() {
  return Servicios().obtenVerPlantillaDXF ? Servicios().obtenVerPlantillaDXF() : 0;
}
void PonNombrePlanoEditor(const std::string &texto) {
  if (Servicios().ponNombrePlano) Servicios().ponNombrePlano(texto);
}
void PonNombrePlanoActualEditor() {
  const Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  const Proyecto *proyecto = ObtenProyecto();
  // A plan without a project still gets its caption, with nothing before the colon.
  const std::string nombreProyecto = proyecto ? proyecto->nombre : std::string();
  PonNombrePlanoEditor(plano->cargado ? FormateaC("%s : %s", nombreProyecto.c_str(), plano->nombre.c_str())
                                      : FormateaC("%s : ", nombreProyecto.c_str()));
}
void InvalidaVentanaResultadosEditor() {
  if (Servicios().invalidaVentanaResultados) Servicios().invalidaVentanaResultados();
}
void PliegaPanelBusquedaEditor() {
  if (Servicios().pliegaPanelBusqueda) Servicios().pliegaPanelBusqueda();
}
TFormTrabajo *AreaTrabajoPrincipal() {
  return Servicios().obtenAreaTrabajo ? Servicios().obtenAreaTrabajo() : nullptr;
}
int32_t ObtenModoResultadosEditor() {
  return Servicios().obtenModoResultados ? Servicios().obtenModoResultados() : 0;
}
int32_t ObtenAlturaResultadosEditor() {
  // The planes are numbered from 1, so the fallback is 1 here and not the 0 the display mode uses.
  return Servicios().obtenAlturaResultados ? Servicios().obtenAlturaResultados() : 1;
}
namespace {
bool Pregunta(const std::function<bool()> &f) { return f && f(); }
} // namespace
bool ObtenVerPuntosSeguridadEditor() { return Pregunta(Servicios().obtenVerPuntosSeguridad); }
bool EsPestanaSennalizacionEditor() { return Pregunta(Servicios().esPestanaSennalizacion); }
bool ObtenVerZonasEvacEditor() { return Pregunta(Servicios().obtenVerZonasEvac); }
bool ObtenVerZonasFireEditor() { return Pregunta(Servicios().obtenVerZonasFire); }
bool ObtenVerZonasInforEditor() { return Pregunta(Servicios().obtenVerZonasInfor); }
