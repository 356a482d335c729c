// The calls of the DXF import and export up into the user interface and into the plan editor:
// the work area's mode and flags, the palettes' DXF controls, the plan window's view, the layer
// dialog, the wait cursor, the results palette and the plan's isolux level table. Start-up fills
// the table (InstalaFuncionesInterfaz); tests fill it with their own. Every entry may be empty:
// each says what its absence means.
#pragma once

#include <cstdint>
#include <functional>

struct Plano;

struct FuncionesInterfazDXF {
  // The plan's isolux levels, ended by the first value <= 0; null when the plan has no table.
  // Empty: no table (the export's isolux curves then fail).
  std::function<const double *(Plano *plano)> obtenTablaIsolux;
  // Work area: mode (1 plan geometry, 2 products, 3 results; 0 when empty). Empty: 0.
  std::function<int32_t()> obtenModo;
  // Work area: DXF template shown or not. Empty: nothing done.
  std::function<void(bool ver)> ponVerPlantillaDXF;
  // Grid display off or on, with the plan-geometry palette's grid box following it. Empty: nothing
  // done.
  std::function<void(bool ver)> ponVerReticula;
  // Plan-geometry palette: DXF controls on or off, template box checked. Empty: nothing done.
  std::function<void()> activaControlesDXF;
  std::function<void()> desactivaControlesDXF;
  std::function<void()> marcaPlantillaDXF;
  // Product palette: template box enabled and checked. Empty: nothing done.
  std::function<void()> activaPlantillaDXFProductos;
  // The current plan window shows the world rectangle {left, top, right, bottom} and refits its
  // view. Empty: nothing shown (the plan keeps its stored view).
  std::function<void(const double rectangulo[4])> ajustaVentanaPlano;
  // Wait cursor on (true) or the previous cursor back (false). Empty: the cursor stays.
  std::function<void(bool espera)> ponCursorEspera;
  // The DXF layer dialog on the plan, placed at the bottom right of the plan window, shown
  // modally. Empty: no dialog (the layers stay as imported).
  std::function<void(Plano *plano)> muestraDialogoCapasDXF;
  // Results: the work area to results mode, the palette to isolux display, and the calculation
  // (which the user may cancel). Empty: nothing done (without a calculation the grids stay
  // invalid and the export of the results fails).
  std::function<void()> activaModoResultados;
  std::function<void()> ponModoIsolux;
  std::function<void()> calcula;
};

// Replaces the whole table (a default table empties it).
void PonFuncionesInterfazDXF(FuncionesInterfazDXF funciones);
const FuncionesInterfazDXF &ObtenFuncionesInterfazDXF();
