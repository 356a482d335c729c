// Installs the RTF report's writers where the database and catalogue subsystem asks for them:
// the budget written by this program (begin document, project product list, end document) and
// the back cover that completes the catalogue program's budget (begin, logos page, end). Each
// makes the brand's report class on the file. Start-up calls it once; tests call it themselves.
#pragma once

#include <string>

// RTF_OK written; RTF_SIN_FICHERO the file could not be created; RTF_ERROR_ESCRITURA a write
// failed (what was written stays).
[[nodiscard]] int EscribePresupuestoRTF(const std::string &fichero);
[[nodiscard]] int EscribeContraPortadaRTF(const std::string &fichero);

void PonAccionesInformeRTF();
