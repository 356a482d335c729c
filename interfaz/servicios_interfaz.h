// What the windows ask of the main window: itself as the parent and centre of their dialogs, a
// refresh of its lists, its tabs, its plan report commands and its budget format dialog. The main
// window points the entries at itself when it is made and empties them when it goes; tests fill
// the table with their own. Every entry may be empty: the windows then do what the main window's
// absence means, as each says.
#pragma once

#include <cstdint>
#include <functional>

class QWidget;

struct ServiciosInterfaz {
  // The main window, parent and centre of the windows' dialogs. Empty: none (null).
  std::function<QWidget *()> ventanaPrincipal;
  // Refreshes the main window's lists (plans, products, objectives). Empty: nothing refreshed.
  std::function<void()> actualizaGrids;
  // The main window's active tab: 0 PROYECTO, 1 PLANOS. Empty: -1 (no main window).
  std::function<int()> pestanaActiva;
  // Changes the main window's tab as a click would (through its veto); true when it changed.
  // Empty: false.
  std::function<bool(int indice)> cambiaPestana;
  // Shows the PLANOS tab's page when it is hidden, so that the plan windows it hosts are laid out
  // for a document drawn from them. Empty: nothing shown.
  std::function<void()> muestraPaginaPlanos;
  // The main window's commands of the current plan's report: printed and RTF. Empty: nothing run.
  std::function<void()> imprimePlano;
  std::function<void()> exportaInformePlanoRTF;
  // The budget format dialog over `padre`: 0 FIEBDC, 1 plain text, 2 RTF, -1 cancelled.
  // Empty: -1.
  std::function<int8_t(QWidget *padre)> eligeFormatoPresupuesto;
};

// Replaces the whole table (a default table empties it).
void PonServiciosInterfaz(ServiciosInterfaz servicios);
const ServiciosInterfaz &ObtenServiciosInterfaz();

// Convenience wrappers that answer the empty entry's default.
QWidget *VentanaPrincipal();
void ActualizaGridsPrincipal();
int PestanaActivaPrincipal();
bool CambiaPestanaPrincipal(int indice);
void MuestraPaginaPlanosPrincipal();
void ImprimePlanoPrincipal();
void ExportaInformePlanoRTFPrincipal();
int8_t EligeFormatoPresupuesto(QWidget *padre);
