// Marker-light runs (TramoProducto): a row of identical marker lights along a polyline, stored only
// as rows of the project database and referred to by code (CodigoTramoProducto: the 36-character
// UUID text plus two NUL bytes, compared without regard to letter case; empty = no run).
//
// This unit holds the program-wide selection of runs (SeleccionTramosProducto: a Lista of owned
// 38-byte code copies, the most recently selected at the head; it exists from the products plan
// window's creation to its destruction) and the polyline helpers with which the renderers and the
// DXF export spread a run's units. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/tipos_dibujo.h"

struct Lista;
struct Punto;

inline constexpr size_t kTamCodigoTramoProducto = 38;

// --- Selection ---
// Destroys the selection (freeing its codes) and creates a new empty one.
void VaciaSeleccionTramosProducto();
// Destroys the selection and leaves none.
void LiberaSeleccionTramosProducto();
Lista *ObtenSeleccionTramosProducto();
int32_t ObtenNumTramosProductoSeleccionados();
// True when the code is selected (any letter case); the list's cursor is left on it.
bool EsTramoProductoSeleccionado(const char *codigo);
// Selected: removed (0). Otherwise a copy is added at the head (1; 0 when it cannot be allocated
// or no selection exists).
int AlternaSeleccionTramoProducto(const char *codigo);
// The code of the first (most recently added) selected run; an empty text when none.
void ObtenPrimerTramoProductoSeleccionado(char codigo[kTamCodigoTramoProducto]);

// --- Polyline helpers ---
// Minimum distance in pixels from the point to the polyline of n points; 100000000.0 when n < 2.
double DistanciaPuntoPolilineaPixeles(POINT punto, const POINT *puntos, int32_t n);
// Length of segment i, from point i to point i + 1.
double LongitudSegmentoPolilinea(const Punto *puntos, int32_t i);
// The point at that distance along the polyline: 0 found; 1 (out untouched) when the polyline is
// not longer than the distance, n < 2 or an argument is null.
int PuntoADistanciaPolilinea(const Punto *puntos, int32_t n, double distancia, Punto *punto);
