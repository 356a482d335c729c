// The hidden message window ("VentanaQorve" / "VentanaMensajes"): the endpoint on the message bus
// at which the catalogue program's answers arrive, and the work each answer implies: references
// reloaded and carried into the project's products, the runs and the current plan; the project
// switched to another catalogue (and back on failure); an RTF budget completed with the back
// cover. While the link's accept-messages flag is 0 every message is answered 0 and ignored.
//
// The calculation (grids, safety points, photometric files) and the signage manager's pictograms
// are called directly. What belongs to the user interface (lists, palettes, the plan window, the
// dialogs) goes through the actions table that start-up fills (InstalaFuncionesInterfaz); tests
// fill it with their own. An action left empty is skipped. The RTF report's back cover is written
// by the writer that the RTF report installs (EscritoresInformeRTF); without one the RTF
// completion fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/bus_mensajes.h"
#include "platform/caja_mensaje.h"

struct AccionesVentanaMensajes {
  // The main window's exit action (a system close request). Empty: the program goes on.
  std::function<void()> terminaPrograma;
  // Every product and plan list refreshed. Empty: the lists show the old data until refreshed.
  std::function<void()> actualizaGrids;
  // Coverage, open product editor and plan window refreshed. Empty: nothing refreshed.
  std::function<void()> refrescaVistaProductos;
  // The discontinued-references dialog. Empty: not shown.
  std::function<void()> muestraRefDescatalogadas;
  // The window with the focus redrawn. Empty: nothing redrawn.
  std::function<void()> redibujaVentanaFoco;
  // The objectives' signage tab and the current palette updated. Empty: nothing updated.
  std::function<void()> actualizaTrasCambioCatalogo;
  // Owner of the "not updated" boxes: the preselected-products window when open, else null.
  // Empty: null (the window with the focus owns them).
  std::function<HVentana()> obtenPropietarioAvisos;
};
// Replaces the whole table (a default table empties it).
void PonAccionesVentanaMensajes(AccionesVentanaMensajes acciones);
const AccionesVentanaMensajes &ObtenAccionesVentanaMensajes();

// Creates the endpoint (destroying an existing one first); false when it cannot be registered.
bool VentanaMensajesCatalogo();
void DestruyeVentanaMensajesCatalogo();
bool HayVentanaMensajesCatalogo();
// The window procedure: the handler of every message that reaches the endpoint.
int64_t ProcVentanaMensajesCatalogo(uint32_t numero, const MensajeBus &mensaje);
