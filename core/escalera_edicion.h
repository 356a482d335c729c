// The program-wide stair editing state: the stair being created or whose contour is being edited
// (the current stair, not in the plan's stair list while it is created), the selected contour
// vertex, the stairs highlighted by the orient, move and duplicate tools, and the selection of
// stairs (a list that borrows the plan's stairs and never frees them). Main thread only.
#pragma once

#include <cstdint>

#include "core/punto.h"

struct Escalera;
struct Lista;
struct Plano;

// --- Current stair ------------------------------------------------------------------------------

// A new stair (CreaEscalera) becomes current; the former current stair is forgotten, not freed.
// Null when out of memory.
Escalera *CreaEscaleraActual();
Escalera *ObtenEscaleraActual();
void PonEscaleraActual(Escalera *escalera);
// Clears the current stair without freeing it.
void OlvidaEscaleraActual();
// False for null.
bool EsEscaleraActual(const Escalera *escalera);
// When there is a current stair: it leaves the plan's stair list (freed with it) or, when it is not
// in the list, is freed alone; the current stair is cleared.
void BorraEscaleraActual();

// Appends a copy of the point to side 1 or 2 of the current stair, creating the side's list when
// missing.
enum ResultadoPuntoEscaleraActual : int {
  PUNTO_ESCALERA_OK = 0,
  PUNTO_ESCALERA_SIN_MEMORIA = -1,
  PUNTO_ESCALERA_SIN_ESCALERA = -2, // no current stair, or a side other than 1 or 2
};
[[nodiscard]] int AnnadePuntoEscaleraActual(const Punto &punto, int lado);
// Removes the last point of side 1 of the current stair; returns the count left and, when points
// remain, the new last point in *ultimo. -1 without a current stair.
int32_t QuitaUltimoVerticeEscaleraActual(Punto *ultimo);

// --- Highlights (identity tests; null clears) ---------------------------------------------------

void PonEscaleraOrientando(Escalera *escalera);
bool EsEscaleraOrientando(const Escalera *escalera);
void PonEscaleraMoviendo(Escalera *escalera);
bool EsEscaleraMoviendo(const Escalera *escalera);
void PonEscaleraDuplicando(Escalera *escalera);
bool EsEscaleraDuplicando(const Escalera *escalera);

// --- Selected contour vertex --------------------------------------------------------------------

bool HayVerticeSeleccionado();
// A copy of the selected contour point; null when none.
const Punto *ObtenVerticeSeleccionado();
// Its contour index; -1 when none.
int32_t ObtenIndiceVerticeSeleccionado();
// Selects contour index k of the current stair (its point kept as a copy); false when there is no
// current stair or k is not a contour index.
bool PonVerticeSeleccionado(int32_t indiceContorno);
// True when a vertex is selected and the plan point equals it (EsIgual on x and y).
bool EsVerticeSeleccionado(const Punto &punto);
void QuitaSeleccionVertice();

// --- Selection of stairs ------------------------------------------------------------------------

// 0 without a list.
int32_t CuentaEscalerasSeleccionadas();
bool EsEscaleraSeleccionada(const Escalera *escalera);
// True when the stair is in the list; false for null arguments or an empty list.
bool EstaEscaleraEnLista(Lista *lista, const Escalera *escalera);
// Removed when present, else inserted after the list's cursor; the new count.
int32_t CambiaSeleccionEscalera(Escalera *escalera);
// When exactly one stair is selected and it is the current stair, the current stair is cleared
// (not freed); the highlights and the selected vertex are cleared and the selection emptied.
// Returns the former count.
int32_t VaciaSeleccionEscaleras();
Lista *ObtenListaEscalerasSeleccionadas();

// Empties everything above that may point into the plan's stairs (selection, highlights, the
// current stair when it is one of them, the selected vertex). Null is ignored.
void VaciaEdicionEscalerasDePlano(const Plano *plano);
// Frees the state as at start (the current stair is freed when it is in no plan's list).
void LiberaEdicionEscaleras();
