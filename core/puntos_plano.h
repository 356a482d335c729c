// The point objects (PuntoSeguridad) of the current plan: creation at a clicked position, the
// program-wide selection, moving and copying, the pick by pixel, rectangle selection, the bounding
// box, the tallest point, the measuring-plane normal and the summaries of the computed illuminance.
// Positions are kept rounded to 0.01 m. Metres, lux; rectangles {left, top, right, bottom}, y up.
//
// SeleccionPuntos is a Lista of borrowed pointers to point objects of the current plan: emptying
// it frees nodes only. It does not exist until the first VaciaSeleccionPuntos. Main thread only.
#pragma once

#include <cstdint>

struct Lista;
struct Plano;
struct Punto;
struct PuntoSeguridad;

// --- Selection ---
Lista *ObtenSeleccionPuntos();
// The former count (0 without a list); the list is replaced by a new empty one.
int32_t VaciaSeleccionPuntos();
// Destroys the selection (nodes only) and leaves none.
void LiberaSeleccionPuntos();
int32_t CuentaPuntosSeleccionados();
bool ListaContienePunto(const PuntoSeguridad *punto, Lista *lista);
// Removes the point when selected, else appends it; the new count. Nothing (0) without a list.
int32_t AlternaSeleccionPunto(PuntoSeguridad *punto);
int32_t SeleccionaSoloPunto(PuntoSeguridad *punto);
int32_t DeseleccionaPunto(PuntoSeguridad *punto);
PuntoSeguridad *ObtenPuntoSeleccionadoUnico();
// 1 inside (borders included), 0 outside, -1 for a null argument.
int EsPuntoSeguridadEnRectangulo(const double rectangulo[4], const PuntoSeguridad *punto);
// Appends every point of the current plan not yet selected and inside; how many were added.
int32_t SeleccionaPuntosEnRectangulo(const double rectangulo[4]);
int32_t SeleccionaSoloPuntosEnRectangulo(const double rectangulo[4]);

// --- Changes ---
// A new point object at (x, y) rounded to 0.01 m, not yet in any list. Height of use: the first
// measuring plane of the plan's objective for a test point, else the plan's point height. Required
// and computed illuminance -1.0. Null when out of memory.
PuntoSeguridad *CreaPuntoSeguridadEnPunto(int16_t tipo, double x, double y);
// Removes every selected point from the plan and frees it; the selection is always emptied. True
// when at least one was removed.
bool BorraPuntosSeleccionados();
// With exactly one point selected: moves it and rounds to 0.01 m.
void MuevePuntoSeleccionado(double dx, double dy);
// With exactly one point selected: a moved, rounded copy (no label, not computed) for the caller
// to append; null otherwise.
PuntoSeguridad *CopiaPuntoSeleccionadoDesplazado(double dx, double dy);

// --- Queries ---
// The nearest point within 10 pixels of the pixel in the current plan's view (first of equals);
// null otherwise.
PuntoSeguridad *BuscaPuntoEnPixel(int32_t px, int32_t py);
double DistanciaPixelAPuntoSeguridad(int32_t px, int32_t py, const PuntoSeguridad *punto);
double DistanciaAPuntoSeguridad(const Punto *p, const PuntoSeguridad *punto);
bool HayPuntoDeTipo(int16_t tipo);
// The bounding box of the current plan's points; nothing written when it has none.
void CajaPuntos(double rectangulo[4]);
double AlturaMaximaPuntosPlano(const Plano *plano);
// The smallest computed illuminance of the points other than test points (from 1000.0); -1.0 when
// there is none.
double AlturaUsoMinimaPuntos();
// False when some point other than a test point falls short of its requirement (both rounded to
// 0.01 lux; a negative requirement stands for the plan objective's, and none at all is always met).
bool CompruebaAlturasUsoPuntos();
int32_t CuentaPuntosConIluminanciaSuficiente();
int32_t CuentaPuntosSinTest(const Lista *lista);

// --- Measuring-plane normal ---
int IniciaNormalPunto(PuntoSeguridad *punto, char tipo);
bool EsNormalPuntoDefinida(const PuntoSeguridad *punto);
// The point's own normal when defined, else the current plan objective's; 0, or -1 for a null
// argument.
int ObtenNormalPunto(const PuntoSeguridad *punto, double *x, double *y, double *z);
bool EsNormalPuntoVertical(const PuntoSeguridad *punto);
