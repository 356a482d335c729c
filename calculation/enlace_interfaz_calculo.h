// The calls of the calculation up into the user interface: the work area's status bar, the
// results palette's interactive flag, the results window's row drawing, the active plan window's
// tracer and the plan windows' hold of the old plan when another one becomes current. Start-up
// fills the table (InstalaFuncionesInterfaz); tests fill it with their own. Every entry may be
// empty: the calculation then does without, as each entry says.
#pragma once

#include <cstdint>
#include <functional>

class ContextoDispositivo;
class Trazador;
struct ProductoColocado;

struct FuncionesInterfazCalculo {
  // Whether the work area exists. Empty: no work area (false).
  std::function<bool()> hayAreaTrabajo;
  // The tracer of the work area's active plan window for the current plan, null when it holds
  // none. Empty: no tracer held by a window, so the calculation builds its own for the operation.
  std::function<Trazador *()> obtenTrazadorActivo;
  // Another plan became current: every plan window drops its raster of the plan that was current
  // and draws itself again. Empty: no plan windows, nothing held of the old plan.
  std::function<void()> descartaPlanoVentanas;
  // Writes a text into a panel of the work area's status bar and repaints it at once. Empty:
  // nothing written.
  std::function<void(const char *texto, int32_t panel)> ponTextoBarraEstado;
  // Empties the work area's status bar. Empty: nothing done.
  std::function<void()> borraBarraEstado;
  // True while a calculation started with the results palette's Calcular button runs. Empty:
  // false (no progress drawn row by row).
  std::function<bool()> esCalculoInteractivo;
  // Draws the grid rows from the first to the last (inclusive) in the results window. Empty:
  // nothing drawn.
  std::function<void(int32_t filaInicial, int32_t filaFinal)> dibujaFilasResultados;
  // The products window's drawing of a face's pictogram (frame off, R2_COPYPEN, with the
  // monochrome flag), and of a numbered sign (the pictogram, the counter raised by one and written
  // beside it). Empty: nothing drawn, the counter untouched.
  std::function<void(ContextoDispositivo &dc, int32_t bitCara, int32_t monocromo, ProductoColocado *producto)>
      dibujaPictogramaRotulo;
  std::function<void(ContextoDispositivo &dc, int32_t bitCara, int32_t *contador, ProductoColocado *producto)>
      dibujaRotuloNumerado;
};

// Replaces the whole table (a default table empties it).
void PonFuncionesInterfazCalculo(FuncionesInterfazCalculo funciones);
const FuncionesInterfazCalculo &ObtenFuncionesInterfazCalculo();

// Convenience wrappers that do nothing (or answer false / null) when the entry is empty.
bool HayAreaTrabajo();
Trazador *ObtenTrazadorActivo();
void DescartaPlanoVentanas();
void PonTextoBarraEstadoCalculo(const char *texto, int32_t panel);
void BorraBarraEstadoCalculo();
bool EsCalculoInteractivo();
void DibujaFilasResultados(int32_t filaInicial, int32_t filaFinal);
void DibujaPictogramaRotuloVentana(ContextoDispositivo &dc, int32_t bitCara, int32_t monocromo,
                                   ProductoColocado *producto);
void DibujaRotuloNumeradoVentana(ContextoDispositivo &dc, int32_t bitCara, int32_t *contador,
                                 ProductoColocado *producto);
