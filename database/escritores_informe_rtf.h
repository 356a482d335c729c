// The RTF report's writers that the budget export and the hidden message window call: the budget
// written by this program and the back cover that completes the catalogue program's budget. The
// RTF report installs them (PonAccionesInformeRTF, at start-up through InstalaFuncionesInterfaz);
// tests install their own.
#pragma once

#include <functional>
#include <string>

// The back cover's result when no logos page is due (the report's "chapter not written").
inline constexpr int CONTRAPORTADA_NO_DEBIDA = -1;

struct EscritoresInformeRTF {
  // The brand's RTF report writing the project's product list into the file (begin, products,
  // end): 0 written, 1 the writer could not open the file, 2 a write error. Empty: the budget
  // export fails (as if the file could not be opened).
  std::function<int(const std::string &fichero)> escribePresupuesto;
  // Writes the brand's back cover (logos page) into the file: 0 ok; CONTRAPORTADA_NO_DEBIDA when
  // the project has no logos page (its designer is not the brand), so that there is nothing to
  // append. Empty: the RTF completion of the catalogue program's budget fails.
  std::function<int(const std::string &fichero)> escribeContraPortada;
};

// Replaces the whole table (a default table empties it).
void PonEscritoresInformeRTF(EscritoresInformeRTF escritores);
const EscritoresInformeRTF &ObtenEscritoresInformeRTF();
