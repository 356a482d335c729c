// Installs the RTF report's writers in the table the database and catalogue subsystem calls them
// through (EscritoresInformeRTF): the budget written by this program (begin document, project
// product list, end document) and the back cover that completes the catalogue program's budget
// (begin, logos page, end). Each makes the brand's report class on the file. Start-up calls it
// once (InstalaFuncionesInterfaz); tests call it themselves.
#pragma once

#include <functional>
#include <string>

class InformeRTF;

// One document of the brand's report on the file with the chapter between its beginning and its
// end: 0 written; 1 the file could not be created; 2 a write failed (what was written stays);
// CAPITULO_NO_ESCRITO when the chapter is one this program does not write yet (the document holds
// no chapter then, and must not be taken for one written).
[[nodiscard]] int EscribeDocumentoRTF(const std::string &fichero,
                                      const std::function<int(InformeRTF &)> &capitulo);

// The results of EscribeDocumentoRTF.
[[nodiscard]] int EscribePresupuestoRTF(const std::string &fichero);
[[nodiscard]] int EscribeContraPortadaRTF(const std::string &fichero);

void PonAccionesInformeRTF();
