// The work area's DXF import commands: ImportaPlanoDXF reads a drawing chosen by the user into the
// current plan as a template of drawing elements by layer (QorveDXF), reports the outcome, turns
// the layer "ORBEL" into obstacles and shows the template; MuestraCapasDXF opens the layer dialog.
// The dialogs and the work area's controls are reached through FuncionesInterfazDXF.
#pragma once

#include <string>

void ImportaPlanoDXF();
void MuestraCapasDXF();

// The folder of the last imported file, the next import dialog's first folder (kept while the
// program runs; empty at start).
const std::string &ObtenCarpetaUltimaImportacionDXF();
void PonCarpetaUltimaImportacionDXF(const std::string &carpeta);
