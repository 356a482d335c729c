// What the plan windows ask of the window that hosts them and of the shell: the work area's status
// bar and the main window's plan search panel. The work area and the shell fill the table when
// they are made; tests fill it with their own. Every entry may be empty: the plan windows then do
// without (no status bar to write to, no search panel open).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct ServiciosEditorPlano {
  // The work area's status bar: whether it exists, one panel's text (0 to 5), all panels emptied.
  std::function<bool()> hayBarraEstado;
  std::function<void(const std::string &texto, int32_t panel)> ponTextoBarraEstado;
  std::function<void()> borraBarraEstado;
  // The work area's display flags (the drawing grid, the DXF template) and its plan-name caption.
  std::function<uint32_t()> verReticula;
  std::function<uint32_t()> verPlantillaDXF;
  std::function<void(const std::string &texto)> ponNombrePlano;
  // Repaints the results window (with erase).
  std::function<void()> invalidaVentanaResultados;
  // The main window's plan search panel: open (wider than its minimum), and the focus given to its
  // plan list.
  std::function<bool()> panelBusquedaAbierto;
  std::function<void()> enfocaListaPlanos;
  // Folds the main window's plan search panel.
  std::function<void()> pliegaPanelBusqueda;
  // The results palette's view choices: display mode (0 shading, 1 isolux, 2 sections, 3 routes),
  // measuring plane (1 first, 2 second height), point objects shown, signage tab active and its
  // three category checks (EVAC, FIRE, INFOR).
  std::function<int32_t()> modoResultados;
  std::function<int32_t()> alturaResultados;
  std::function<bool()> verPuntosSeguridad;
  std::function<bool()> pestanaSennalizacion;
  std::function<bool()> verZonasEvac;
  std::function<bool()> verZonasFire;
  std::function<bool()> verZonasInfor;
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
void InvalidaVentanaResultadosEditor();
bool PanelBusquedaAbiertoEditor();
void EnfocaListaPlanosEditor();
void PliegaPanelBusquedaEditor();
// Without a results palette: shading, first height, no points, no signage tab, no category.
int32_t ObtenModoResultadosEditor();
int32_t ObtenAlturaResultadosEditor();
bool ObtenVerPuntosSeguridadEditor();
bool EsPestanaSennalizacionEditor();
bool ObtenVerZonasEvacEditor();
bool ObtenVerZonasFireEditor();
bool ObtenVerZonasInforEditor();
