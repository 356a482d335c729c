// What the plan windows ask of the window that hosts them and of the shell: the work area's status
// bar and the main window's plan search panel. Start-up fills the table (InstalaFuncionesInterfaz)
// and the work area and the shell point its entries at themselves when they are made; tests fill
// it with their own. Every entry may be empty: the plan windows then do without, as each says.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TFormTrabajo;

struct ServiciosEditorPlano {
  // The work area's status bar: whether it exists (empty: no), one panel's text (0 to 5), all
  // panels emptied (empty: nothing written).
  std::function<bool()> hayBarraEstado;
  std::function<void(const std::string &texto, int32_t panel)> ponTextoBarraEstado;
  std::function<void()> borraBarraEstado;
  // The work area's display flags: the drawing grid, the DXF template. Empty: 0 (not shown).
  std::function<uint32_t()> obtenVerReticula;
  std::function<uint32_t()> obtenVerPlantillaDXF;
  // The work area's plan-name caption. Empty: no caption written.
  std::function<void(const std::string &texto)> ponNombrePlano;
  // Repaints the results window (with erase). Empty: nothing repainted.
  std::function<void()> invalidaVentanaResultados;
  // The main window's plan search panel: open (wider than its minimum; empty: closed), and the
  // focus given to its plan list (empty: the focus stays).
  std::function<bool()> estaPanelBusquedaAbierto;
  std::function<void()> enfocaListaPlanos;
  // Folds the main window's plan search panel. Empty: nothing folded.
  std::function<void()> pliegaPanelBusqueda;
  // The work area the main window hosts. Empty: none (null).
  std::function<TFormTrabajo *()> obtenAreaTrabajo;
  // The results palette's view choices: display mode (0 shading, 1 isolux, 2 sections, 3 routes;
  // empty: 0), measuring plane (1 first, 2 second height; empty: 1), point objects shown, signage
  // tab active and its three category checks (EVAC, FIRE, INFOR) (empty: no).
  std::function<int32_t()> obtenModoResultados;
  std::function<int32_t()> obtenAlturaResultados;
  std::function<bool()> obtenVerPuntosSeguridad;
  std::function<bool()> esPestanaSennalizacion;
  std::function<bool()> obtenVerZonasEvac;
  std::function<bool()> obtenVerZonasFire;
  std::function<bool()> obtenVerZonasInfor;
};

// Replaces the whole table (a default table empties it).
void PonServiciosEditorPlano(ServiciosEditorPlano servicios);
const ServiciosEditorPlano &ObtenServiciosEditorPlano();

// Convenience wrappers that do nothing (or answer false) when the entry is empty.
bool HayBarraEstadoEditor();
void PonTextoBarraEstadoEditor(const std::string &texto, int32_t panel);
void BorraBarraEstadoEditor();
uint32_t ObtenVerReticulaEditor();
uint32_t ObtenVerPlantillaDXFEditor();
void PonNombrePlanoEditor(const std::string &texto);
// The plan-name panel of a plan window that paints the current plan: "project : plan", or
// "project : " while the plan is not loaded from its file.
void PonNombrePlanoActualEditor();
void InvalidaVentanaResultadosEditor();
bool PanelBusquedaAbiertoEditor();
void EnfocaListaPlanosEditor();
void PliegaPanelBusquedaEditor();
TFormTrabajo *AreaTrabajoPrincipal();
// Without a results palette: shading, first height, no points, no signage tab, no category.
int32_t ObtenModoResultadosEditor();
int32_t ObtenAlturaResultadosEditor();
bool ObtenVerPuntosSeguridadEditor();
bool EsPestanaSennalizacionEditor();
bool ObtenVerZonasEvacEditor();
bool ObtenVerZonasFireEditor();
bool ObtenVerZonasInforEditor();
