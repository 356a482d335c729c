// The hidden message window ("VentanaQorve" / "VentanaMensajes"): the endpoint on the message bus
// at which the catalogue program's answers arrive, and the work each answer implies: references
// reloaded and carried into the project's products, the runs and the current plan; the project
// switched to another catalogue (and back on failure); an RTF budget completed with the back
// cover. While the link's accept-messages flag is 0 every message is answered 0 and ignored.
//
// The calculation (grids, safety points, photometric files) and the signage manager's pictograms
// are called directly. What belongs to the user interface (lists, palettes, the plan window, the
// dialogs) goes through the actions table that start-up fills; tests fill it with their own. An
// action left empty is skipped. The RTF report's back cover is written by the writer that the RTF
// report installs (PonAccionesInformeRTF); without one the RTF completion fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/bus_mensajes.h"
#include "platform/caja_mensaje.h"

struct AccionesVentanaMensajes {
  std::function<void()> salir;                        // the main window's exit action
  std::function<void()> actualizaGrids;               // every product and plan list
  std::function<void()> refrescaVistaProductos;       // coverage, open product editor, plan window
  std::function<void()> muestraRefDescatalogadas;     // the discontinued-references dialog
  std::function<void()> redibujaVentanaFoco;
  std::function<void()> actualizaTrasCambioCatalogo;  // objectives' signage tab, current palette
  // Owner of the "not updated" boxes: the preselected-products window when open, else null.
  std::function<HVentana()> propietarioAvisos;
};
void PonAccionesVentanaMensajes(AccionesVentanaMensajes acciones);

// Writes the brand's back cover (logos page) into the file: 0 ok. Kept apart from the user
// interface's actions: the RTF report, not the shell, provides it.
using EscritorContraPortadaRTF = std::function<int(const std::string &fichero)>;
void PonEscritorContraPortadaRTF(EscritorContraPortadaRTF escritor);

// Creates the endpoint (destroying an existing one first); false when it cannot be registered.
bool VentanaMensajesCatalogo();
void DestruyeVentanaMensajesCatalogo();
bool HayVentanaMensajesCatalogo();
// The window procedure: the handler of every message that reaches the endpoint.
int64_t ProcVentanaMensajesCatalogo(uint32_t numero, const MensajeBus &mensaje);
