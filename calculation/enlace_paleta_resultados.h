// The calls of the report writers and the DXF export up into the results palette: the calculation
// of the current plan as the palette's Calcular runs it (with its messages, its progress and Esc)
// and the display-mode switches that the report chapters make before they draw results. Start-up
// fills the table once the palette exists (ConectaPaletaResultados); tests fill it with their own.
// Every entry may be empty: each says what its absence means.
#pragma once

#include <cstdint>
#include <functional>

struct FuncionesPaletaResultados {
  // Calculates the current plan unless its grids are valid; SonRejillasValidas tells afterwards
  // whether results exist. Empty: nothing calculated.
  std::function<void()> calcula;
  // Switches the results display to mode 0 shading, 1 isolux, 2 sections or 3 routes (which
  // forces the first measuring plane) and repaints the results window; nothing when already in
  // it. Empty: the mode stays.
  std::function<void(int32_t modo)> ponModo;
};

// Replaces the whole table (a default table empties it).
void PonFuncionesPaletaResultados(FuncionesPaletaResultados funciones);
const FuncionesPaletaResultados &ObtenFuncionesPaletaResultados();

// Convenience wrappers that do nothing when the entry is empty.
void CalculaDesdePaletaResultados();
void PonModoDesdePaletaResultados(int32_t modo);
