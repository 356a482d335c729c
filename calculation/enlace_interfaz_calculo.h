// The calls of the calculation up into the user interface: the work area's status bar, the
// results palette's interactive flag, the results window's row drawing and the active plan
// window's tracer. The shell fills the table at start-up; tests fill it with their own. Every
// entry may be null: the calculation then does without (no work area, nothing drawn, no tracer
// held by a window, so the calculation builds its own for the operation).
#pragma once

#include <cstdint>

class Trazador;

struct FuncionesInterfazCalculo
{
    bool (*hayAreaTrabajo)() = nullptr;
    // The tracer of the work area's active plan window for the current plan, null when it holds none.
    Trazador *(*obtenTrazadorActivo)() = nullptr;
    // Writes a text into a panel of the work area's status bar and repaints it at once.
    void (*ponTextoBarraEstado)(const char *texto, int32_t panel) = nullptr;
    void (*borraBarraEstado)() = nullptr;
    // True while a calculation started with the results palette's Calcular button runs.
    bool (*esCalculoInteractivo)() = nullptr;
    // Draws the grid rows from the first to the last (inclusive) in the results window.
    void (*dibujaFilasResultados)(int32_t filaInicial, int32_t filaFinal) = nullptr;
};

// Replaces the whole table (a default table empties it).
void PonFuncionesInterfazCalculo(const FuncionesInterfazCalculo &funciones);
const FuncionesInterfazCalculo &ObtenFuncionesInterfazCalculo();

// Convenience wrappers that do nothing (or answer false / null) when the entry is empty.
bool HayAreaTrabajo();
Trazador *ObtenTrazadorActivo();
void PonTextoBarraEstadoCalculo(const char *texto, int32_t panel);
void BorraBarraEstadoCalculo();
bool EsCalculoInteractivo();
void DibujaFilasResultados(int32_t filaInicial, int32_t filaFinal);
