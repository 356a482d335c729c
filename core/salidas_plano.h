// The exits (Salida) of the current plan: the program-wide selection and the exit being dragged,
// counting, deletion, moving, editing through the exit editor, the pick with a 15-pixel tolerance,
// the bounding box and the drawing of each exit as a small triangle coloured by its type. Exits are
// picked and rectangle-selected only while signage is on for the project.
//
// SeleccionSalidas borrows pointers to exits of the current plan (emptying it frees nodes only);
// it does not exist before the first selection. SalidaActual is the exit being dragged, cleared
// with the selection. Metres; pixels of the current plan's view. Main thread only.
#pragma once

#include "platform/colores.h"
#include "platform/tipos_dibujo.h"

#include <cstdint>
#include <functional>

class ContextoDispositivo;
struct Lista;
struct Plano;
struct Punto;
struct Salida;

// --- Selection and the exit being dragged ---
// The former count (0 without a list); clears SalidaActual; the list becomes a new empty one.
int32_t VaciaSeleccionSalidas();
// Destroys the selection (nodes only) and leaves none; clears SalidaActual.
void LiberaSeleccionSalidas();
Lista *ObtenSeleccionSalidas();
// Creates the selection when missing; removes the exit when selected, else appends it. New count.
int32_t AlternaSeleccionSalida(Salida *salida);
Salida *ObtenPrimeraSalidaSeleccionada();
int32_t CuentaSalidasSeleccionadas();
bool ListaContieneSalida(Lista *lista, const Salida *salida);
bool EsSalidaSeleccionada(const Salida *salida);
void PonSalidaActual(Salida *salida);
bool EsSalidaActual(const Salida *salida);

// --- Counts, changes, queries ---
bool EsSalidaDeTipo(const Salida *salida, int16_t tipo);
// -1 when the plan has no exit list.
int32_t CuentaSalidas(const Plano *plano);
int32_t CuentaSalidasTipo(const Plano *plano, int16_t tipo);
// True when signage is on and the exit lies in {left, top, right, bottom} (borders included).
bool EsSalidaEnRectangulo(const double rectangulo[4], const Salida *salida);
int32_t SeleccionaSalidasEnRectangulo(const double rectangulo[4]);
int32_t SeleccionaSoloSalidasEnRectangulo(const double rectangulo[4]);
// Removes and frees every selected exit, then empties the selection; false (selection kept) when
// none is selected.
bool BorraSalidasSeleccionadas();
// 0, or 1 for a null argument.
int DesplazaSalida(Salida *salida, double dx, double dy);
int DesplazaSalidas(Lista *salidas, double dx, double dy);
double DistanciaASalida(const Punto *punto, const Salida *salida);
// The nearest exit strictly closer than 15 pixels of the plan's view (first of equals); null when
// none or when signage is off.
Salida *BuscaSalidaEnPunto(const Plano *plano, const Punto *punto);
// What the exit editing asks of the user interface; start-up fills it (InstalaFuncionesInterfaz),
// tests with their own.
struct AccionesSalidas {
  // The modal exit editor on the exit, owned by and centred on the active plan window; its modal
  // result (1 accepted). Empty: no editor, as if cancelled (the exit stays as it is).
  std::function<int(Salida *salida)> editaSalida;
};
// Replaces the whole table (a default table empties it).
void PonAccionesSalidas(AccionesSalidas acciones);
const AccionesSalidas &ObtenAccionesSalidas();
// Opens the exit editor; true (and the plan marked modified) when the user accepted.
bool EditaSalida(Salida *salida);
// The bounding box of the plan's exits; nothing written when it has none.
void CajaSalidas(double rectangulo[4]);

// --- Symbol and drawing ---
// 30 pixels in the signage-plan style, else 14.
int32_t TamanoCuadroSalida(bool estiloSennalizacion);
int32_t NumPuntosCuadroSalida();
// Fills n (4) points of the upward triangle of that size centred on the exit.
void CalculaSimboloSalida(POINT *puntos, int32_t n, int32_t tamano, const Salida *salida);
COLORREF ColorSalida(const Salida *salida);
COLORREF ColorContornoSalida(const Salida *salida, bool estiloSennalizacion);
void RellenaSimboloSalida(ContextoDispositivo &dc, COLORREF color, const Salida *salida, int rop,
                          bool estiloSennalizacion);
void RellenaPoligonoSalida(ContextoDispositivo &dc, const Salida *salida, const POINT *puntos, COLORREF color,
                           int rop);
void DibujaContornoSalida(ContextoDispositivo &dc, COLORREF color, const Salida *salida, int rop,
                          bool estiloSennalizacion);
// Fills the symbol and, when the exit is not selected, draws its outline.
void DibujaSalida(ContextoDispositivo &dc, const Salida *salida, COLORREF color, int rop,
                  bool estiloSennalizacion);
// Every exit of the current plan in list order. The exit being dragged is drawn in XOR on the
// 4-point outline the active plan window keeps for the drag (`contornoArrastre`; not drawn when
// null), other selected exits in the selection colour, the rest in their type colour with outline.
void DibujaSalidas(ContextoDispositivo &dc, bool estiloSennalizacion,
                   const POINT *contornoArrastre = nullptr);

// The plan windows' selection colour (palette-relative, entry 17 of TablaColores).
inline constexpr COLORREF kColorSeleccion = PALETTERGB(255, 255, 34);
