// The work area's DXF import commands: ImportaPlanoDXF reads a drawing chosen by the user into the
// current plan as a template of drawing elements by layer (QorveDXF), reports the outcome, turns
// the layer "ORBEL" into obstacles and shows the template; MuestraCapasDXF opens the layer dialog.
// The dialogs and the work area's controls are reached through FuncionesInterfazDXF.
#pragma once

#include <cstdint>
#include <string>

// 0 the drawing was imported; 1 the user cancelled the file dialog; -1 the file is damaged (what
// was read before the damage is kept and shown; when that is no element, the plan is left as it
// was, without the layers the file's table brought); -2 not a DXF text; -3 the file could not be
// opened; -4 the drawing gives no element (all its geometry lies inside blocks or on paper space,
// or it has none): the user is told so and the plan keeps its layers as they were; -5 the drawing
// reaches beyond the largest measure a plan file holds (kMedidaPlanoMaxima): the user is told the
// limit and the plan is left as it was. A polyline cut to the most points an element holds is
// named in the message of the outcome.
enum ResultadoImportaDXF : int32_t {
  IMPORTA_DXF_OK = 0,
  IMPORTA_DXF_CANCELADA = 1,
  IMPORTA_DXF_DANNADO = -1,
  IMPORTA_DXF_NO_ES_DXF = -2,
  IMPORTA_DXF_SIN_FICHERO = -3,
  IMPORTA_DXF_SIN_ELEMENTOS = -4,
  IMPORTA_DXF_FUERA_DE_LIMITE = -5,
};
int32_t ImportaPlanoDXF();
void MuestraCapasDXF();

// The folder of the last imported file, the next import dialog's first folder (kept while the
// program runs; empty at start).
const std::string &ObtenCarpetaUltimaImportacionDXF();
void PonCarpetaUltimaImportacionDXF(const std::string &carpeta);
