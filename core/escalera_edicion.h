// The program-wide stair editing state: the stair being created or whose contour is being edited
// (the current stair, not in the plan's stair list while it is created), the selected contour
// vertex, the stairs highlighted by the orient, move and duplicate tools, and the selection of
// stairs (a list that borrows the plan's stairs and never frees them). Main thread only.
#pragma once

#include <cstdint>

#include "core/punto.h"
#include "platform/tipos_dibujo.h"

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

// Rectangles and boxes are {left, top, right, bottom} in plan metres, top above bottom.
struct CajaPlano {
  double izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
};
// True when every point of both sides lies inside the rectangle (bounds included).
bool EscaleraEnRectangulo(const Escalera *escalera, const CajaPlano &rectangulo);
// The stairs of the current plan inside the rectangle and not yet selected are added; the number
// added. The "only" form empties the selection first.
int32_t SeleccionaEscalerasEnRectangulo(const CajaPlano &rectangulo);
int32_t SeleccionaSoloEscalerasEnRectangulo(const CajaPlano &rectangulo);

// --- Boxes and hit tests --------------------------------------------------------------------------

// Min x, max y, max x, min y over both sides, from {1e6, -1e6, -1e6, 1e6}; nothing written for
// null arguments. CajaEscalera walks side 2 with the count of side 1.
void CajaEscalera(const Escalera *escalera, CajaPlano *caja);
void CajaPuntosEscalera(const Escalera *escalera, CajaPlano *caja);
// The union of the boxes of the current plan's stairs, from the same start.
void CajaEscalerasPlano(CajaPlano *caja);
// The stair of the plan whose pixel contour is nearest the point's pixel (DistanciaPuntoPolilineaPixeles
// of core/tramos_producto.h), within 15 pixels; null.
Escalera *BuscaEscaleraEnPunto(const Plano *plano, const Punto &punto);
// The smaller distance to side 1 and to side 2 (metres); -1.0 for a null stair or no vertices.
double DistanciaPuntoEscalera(const Punto *punto, const Escalera *escalera);

// --- Vertices of the current stair ---------------------------------------------------------------

// The contour vertex nearest the pixel (whole-pixel distance), selected when under 120 pixels,
// else the selection is cleared. The selected copy or null.
const Punto *SeleccionaVerticeEscalera(POINT pixel, const Escalera *escalera);
const Punto *SeleccionaVerticeEscaleraActual(POINT pixel);
// The selected contour point and its copy take the coordinates.
void MueveVerticeSeleccionado(double x, double y);
// A new vertex pair on the segment of either side nearest the point; the sections are rebuilt
// first. 0, or -1 when memory for the points cannot be had or there is no current stair.
int InsertaVerticeEscalera(const Punto &punto);

enum ResultadoBorraVerticeEscalera : int {
  BORRA_VERTICE_HECHO = 0,     // the vertex pair went
  BORRA_VERTICE_ESCALERA = 1,  // the stair had two pairs: the user agreed and the whole stair went
  BORRA_VERTICE_CANCELADO = 2, // the user kept it
  BORRA_VERTICE_NULO = -1,     // no stair or no such contour index
};
// Removes the vertex pair of contour index k; with fewer than three pairs asks whether to delete
// the whole stair.
[[nodiscard]] int BorraVerticeEscalera(Escalera *escalera, int32_t k);
[[nodiscard]] int BorraVerticeSeleccionado();

// --- Moving and deleting -------------------------------------------------------------------------

// Adds (dx, dy) metres to every side and section point: 0; 1 for null.
int DesplazaEscalera(Escalera *escalera, double dx, double dy);
void DesplazaEscaleras(Lista *escaleras, double dx, double dy);
// The current plan's stair with the same identifier leaves its list and is freed; when none is
// found the given stair is freed. True when it was found.
bool BorraEscaleraPlano(Escalera *escalera);
// Every selected stair leaves the plan and is freed, its beacons taken from the used count of
// their reference; the current stair and the highlights are cleared and the selection emptied.
// The number deleted.
int32_t BorraEscalerasSeleccionadas();

// Empties everything above that may point into the plan's stairs (selection, highlights, the
// current stair when it is one of them, the selected vertex). Null is ignored.
void VaciaEdicionEscalerasDePlano(const Plano *plano);
// Frees the state as at start (the current stair is freed when it is in no plan's list).
void LiberaEdicionEscaleras();
