// The one place where start-up fills every table of calls from the logic subsystems up into the
// user interface (and the RTF report's writers that the database subsystem calls): the
// calculation, the DXF import and export, the project manager, the exits, the language switch,
// the catalogue link, the hidden message window, the project synchronisation and the plan
// windows. Where the window an entry belongs to is not built yet, the entry does what that
// window's absence means (no work area: nothing shown, false, 0; no dialog: as if cancelled) and
// says so; the windows point their entries at themselves when they are made.
#pragma once

#include <string>
#include <vector>

// Fills every table with the program's functions. Called once by start-up, after the INI objects,
// the string table and the data module exist and before the first window; calling it again
// installs the same functions again.
void InstalaFuncionesInterfaz();

// The entries left empty, as "Table.entry" in table order; empty when every entry is filled.
std::vector<std::string> EntradasVaciasFuncionesInterfaz();
