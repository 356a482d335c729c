// The work area's DXF export command: ExportaResultadosDXF writes the current plan with its
// products, runs, routes, point objects, isolux curves and legend to a DXF file the user chooses,
// offering first to run the calculation that the isolux curves need. The results palette and the
// calculation are reached through FuncionesInterfazDXF.
//
// The drawing is written to a temporary file beside the chosen one, which takes the chosen name
// only once every line went out: a failed export leaves any earlier file of that name as it was.
#pragma once

#include <string>

void ExportaResultadosDXF();

// The folder of the last exported file, the next save dialog's first folder (kept while the
// program runs; empty at start).
const std::string &ObtenCarpetaUltimaExportacionDXF();
void PonCarpetaUltimaExportacionDXF(const std::string &carpeta);
