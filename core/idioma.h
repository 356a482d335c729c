// The language of the program: the table of the 23 languages, the choice at start-up from the
// user INI (key IDIOMA of section QORVE), the switch at run time from the language menu, and the
// modules loaded for them. Row 0 (Spanish) is the program itself; every other row has a module
// file "orbel_xx.lng" in the program folder. A missing or unreadable module falls back silently to
// Spanish and "ES" is stored, so the current row and the IDIOMA key always agree.
#pragma once

#include "platform/modulo_idioma.h"

#include <cstdint>
#include <functional>
#include <string>

struct Idioma {
  const char *codigo;         // "ES", "EN" ... (null in the row that ends the table)
  const char *nombre;         // as shown in the language menu
  const char *fichero_modulo; // "orbel_en.lng"
  const char *fichero_ayuda;  // "orbel_en.hlp"
  uint32_t disponible;        // 1 when the module file is present (row 0 always)
  const ModuloIdioma *modulo; // null until loaded
};

constexpr int NUM_IDIOMAS = 23;

// What a switch of language asks of the user interface; start-up fills it
// (InstalaFuncionesInterfaz), tests with their own. Each may be left empty: that step is skipped.
struct AccionesCambioIdioma {
  // The language menu: the old row's item unchecked, the new row's checked. Empty: no menu marked.
  std::function<void(int filaAnterior, int filaNueva)> marcaMenuIdiomas;
  // The help system told to quit for the new row's help file. Empty: no help closed.
  std::function<void(const std::string &ficheroAyuda)> cierraAyuda;
  // The work area and its plan window repainted. Empty: nothing repainted.
  std::function<void()> repintaAreaTrabajo;
  // New projects and plans take string 2 as their default names, and so does the open project
  // while it has none of its own (still the old default name). Empty: the old names stay.
  std::function<void()> ponNombresPorDefecto;
  // Every open window takes its captions again from the new texts (its TraduceTextos). Empty: the
  // windows keep the old captions.
  std::function<void()> traduceTextos;
};
// Replaces the whole table (a default table empties it).
void PonAccionesCambioIdioma(AccionesCambioIdioma acciones);
const AccionesCambioIdioma &ObtenAccionesCambioIdioma();

// Chooses the language (user INI, else DATOS/Orbel.ini, else "ES"), loads its module and every
// text, the currency texts included. Called by the shell after the INI objects exist and before any window. 0.
int IniciaIdioma(const ModuloIdioma *programa = ModuloIdioma::Programa());
// Switches to the language of a row; nothing when it is the current row, out of range or not
// available. 0.
int CambiaIdioma(int fila);
// Releases every loaded module (rows 1 on); the shell's shutdown.
void LiberaModulosIdioma();

// The module of the current row: source of its texts and pictures.
const ModuloIdioma *ObtenModuloIdioma();
// The help file name of the current row.
const char *ObtenFicheroAyudaIdioma();
// The 23 rows and the row with a null code that ends them.
const Idioma *ObtenTablaIdiomas();
// The current row; -1 until IniciaIdioma has run.
int ObtenIndiceIdioma();

// Back to the state before IniciaIdioma: no current row, every row available, modules released,
// no actions (start of a test).
void RestableceIdioma();
