// The two commands that write the report as an RTF document: the current plan's report and the
// whole project's. Both ask for the report options and a file name, make the brand's report
// object, write the chapters that the options and each plan's contents call for and tell the user
// the outcome. EscribeApartadosPlanoRTF, shared by both, makes a plan current, calculates it
// through the results palette (CalculaDesdePaletaResultados), appends its results to the results
// list the project's summaries read and writes its chapters. The project's command ends by
// asking the catalogue program for the products' data sheets in RTF (option word 12), which it
// writes beside the document.
//
// The work area, the options dialog and the main window are reached through the table below,
// which start-up fills (InstalaFuncionesInterfaz) and tests fill with their own; the messages and
// the save dialog go through the platform layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/caja_mensaje.h"

class InformeRTF;
struct OpcionesInforme;
struct Plano;

struct FuncionesExportaInformeRTF {
  // The report options dialog in mode 0 (project) or 1 (plan), told that the report is the RTF
  // one, centred on the main window and shown modally; it stores the options when accepted. False: cancelled. Empty: accepted with
  // the options as stored.
  std::function<bool(int32_t modo)> muestraOpciones;
  // The work area's mode: 1 plan, 2 products, 3 results. Empty: 1.
  std::function<int32_t()> obtenModo;
  // Switches the work area to mode 1, 2 or 3 and paints its window once, so that the current
  // plan's view and pixel coordinates are those of the window. Empty: nothing.
  std::function<void(int32_t modo)> activaModo;
  // The results palette's display mode (0 shading … 3 routes) and height (1 or 2). Empty: 0 and 1.
  std::function<int32_t()> obtenModoResultados;
  std::function<int32_t()> obtenAlturaResultados;
  // Sets the results height (1 or 2). Empty: nothing.
  std::function<void(int32_t altura)> ponAlturaResultados;
  // Refreshes the results palette from the program's state. Empty: nothing.
  std::function<void()> actualizaPaleta;
  // Shows the main window's plans tab when hidden, and brings the main window to the front.
  // Empty: nothing.
  std::function<void()> muestraPestanaPlanos;
  std::function<void()> traeVentanaPrincipal;
  // The window that owns the commands' messages (the work form). Empty: none.
  std::function<HVentana()> ventanaTrabajo;
};

// Replaces the whole table (a default table empties it).
void PonFuncionesExportaInformeRTF(FuncionesExportaInformeRTF funciones);
const FuncionesExportaInformeRTF &ObtenFuncionesExportaInformeRTF();

// How a command ended.
enum ResultadoExportaRTF : int {
  EXPORTA_RTF_HECHO = 0,         // a document was written and its outcome told (success or not)
  EXPORTA_RTF_CANCELADO = 1,     // options, save dialog or a question cancelled: nothing written
  EXPORTA_RTF_SIN_FICHERO = 2,   // the file could not be created (439)
  EXPORTA_RTF_ERROR = 3,         // a plan could not be opened or calculated, or the plan was not saved
  EXPORTA_RTF_SIN_DOCUMENTO = 4, // the options ask for no document (the project command)
};

// Results of EscribeApartadosPlanoRTF.
enum ResultadoApartadosPlanoRTF : int {
  APARTADOS_RTF_HECHO = 0,        // written, or skipped (no element or no placed unit)
  APARTADOS_RTF_SIN_PLANO = -1,   // the plan could not be made current (86)
  APARTADOS_RTF_SIN_CALCULO = -2, // the calculation was interrupted (444)
};

// The report of `plano` (the current plan). With no entry of the project's plan list for the
// plan, message 86 and no file.
int ExportaInformePlanoRTF(Plano *plano);
// The project's report; restores the user's plan and work-area mode at the end.
int ExportaInformeProyectoRTF();
// One plan's sections (see above). The options are those of the command (word 2 forced on by the
// plan command).
// `ficheroPlano` is the file name of the plan's entry in the project's plan list.
[[nodiscard]] int EscribeApartadosPlanoRTF(InformeRTF &informe, const std::string &ficheroPlano,
                                           const OpcionesInforme &opciones);

// The folder of a path (cut at its last separator, '\\' or '/'); empty without one.
std::string CarpetaDeRutaRTF(const std::string &ruta);
// The outcome message of a document from the writer's status (436, 437, 438 or 442), the path
// between a double quote and a blank on each side.
std::string MensajeResultadoRTF(int estado, const std::string &ruta);
// Whether the project command writes a document with these options (besides the products' data
// sheets, which the catalogue program writes apart, beside the document).
bool HayDocumentoProyectoRTF(const OpcionesInforme &o);
