// Installs the RTF report's writers in the table the database and catalogue subsystem calls them
// through (EscritoresInformeRTF): the budget written by this program (begin document, project
// product list, end document) and the back cover that completes the catalogue program's budget
// (begin, logos page, end). Each makes the brand's report class on the file. Start-up calls it
// once (InstalaFuncionesInterfaz); tests call it themselves.
#pragma once

#include <string>

// 0 written; 1 the file could not be created; 2 a write failed (what was written stays).
int EscribePresupuestoRTF(const std::string &fichero);
int EscribeContraPortadaRTF(const std::string &fichero);

void PonAccionesInformeRTF();
