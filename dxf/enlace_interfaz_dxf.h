// The calls of the DXF import and export up into the user interface and into the plan editor:
// the work area's mode and flags, the palettes' DXF controls, the plan window's view, the layer
// dialog, the wait cursor, the results palette and the plan's isolux level table. The shell fills
// the table at start-up; tests fill it with their own. An entry left empty is skipped, except
// where its comment says what its absence means.
#pragma once

#include <cstdint>

struct Plano;

struct FuncionesInterfazDXF {
  // The plan's isolux levels, ended by the first value <= 0; null when the plan has no table. Left
  // empty: no table (the export's isolux curves then fail).
  const double *(*obtenTablaIsolux)(Plano *plano) = nullptr;
  // Work area: mode (1 plan geometry, 2 products, 3 results; 0 when empty), template and grid flags.
  int32_t (*obtenModo)() = nullptr;
  void (*ponVerPlantillaDXF)(bool ver) = nullptr;
  // Grid display off or on, with the plan-geometry palette's grid box following it.
  void (*ponVerReticula)(bool ver) = nullptr;
  // Plan-geometry palette: DXF controls on or off, template box checked.
  void (*activaControlesDXF)() = nullptr;
  void (*desactivaControlesDXF)() = nullptr;
  void (*marcaPlantillaDXF)() = nullptr;
  // Product palette: template box enabled and checked.
  void (*activaPlantillaDXFProductos)() = nullptr;
  // The current plan window shows the world rectangle {left, top, right, bottom} and refits its view.
  void (*ajustaVentanaPlano)(const double rectangulo[4]) = nullptr;
  // Wait cursor on (true) or the previous cursor back (false).
  void (*cursorEspera)(bool espera) = nullptr;
  // The DXF layer dialog on the plan, placed at the bottom right of the plan window, shown modally.
  void (*muestraDialogoCapasDXF)(Plano *plano) = nullptr;
  // Results: the work area to results mode, the palette to isolux display, and the calculation
  // (which the user may cancel).
  void (*activaModoResultados)() = nullptr;
  void (*ponModoIsolux)() = nullptr;
  void (*calcula)() = nullptr;
};

// Replaces the whole table (a default table empties it).
void PonFuncionesInterfazDXF(const FuncionesInterfazDXF &funciones);
const FuncionesInterfazDXF &ObtenFuncionesInterfazDXF();
