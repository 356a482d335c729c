// The marker-light run being edited (EdicionTramoProducto): its code, its vertices in Orden order
// (metres) and the selected vertex (index and copy always denote the same vertex; a vertex is
// selected while the copy exists). Empty until EditaTramoProductoSeleccionado and
// CargaVerticesTramoProductoEnEdicion, loaded until TerminaEdicionTramoProducto. Every vertex change
// made here goes to the database first and the array follows it, so that both stay in step.
// Used by the products plan window. Main thread only.
#pragma once

#include "core/tramos_producto.h"

#include <cstdint>

struct Punto;

// The first selected run becomes the run being edited.
void EditaTramoProductoSeleccionado();
// Stores and returns the vertex count of the run being edited; -1 (count 0) when it cannot be read.
int32_t CargaNumVerticesTramoProductoEnEdicion();
// Reloads the count and the vertex array from the database; the read's status.
int CargaVerticesTramoProductoEnEdicion();
void LiberaVerticesTramoProductoEnEdicion();
// Frees the array and the selected vertex, empties the code; count 0.
void TerminaEdicionTramoProducto();

void ObtenCodigoTramoProductoEnEdicion(char codigo[kTamCodigoTramoProducto]);
int32_t ObtenNumVerticesTramoProductoEnEdicion();
// The vertex array, or null when none is loaded. Valid until the next reload.
const Punto *ObtenVerticesTramoProductoEnEdicion();
bool HayVerticeSeleccionadoTramoProducto();
const Punto *ObtenVerticeSeleccionadoTramoProducto();
int32_t ObtenIndiceVerticeSeleccionadoTramoProducto();

// Selects the first vertex (in Orden order) less than 6 pixels away on each axis in the current
// plan's view; the new selected vertex, or null (then no vertex is selected).
const Punto *SeleccionaVerticeTramoProductoEnEdicion(POINT punto);
// True when a vertex is selected and the point lies less than 0.1 m from it on both axes.
bool EsVerticeSeleccionadoTramoProducto(Punto punto);
// Moves the selected vertex; the array and the copy follow only when the database took it.
// -4 when no vertex is selected.
int MueveVerticeSeleccionadoTramoProducto(double x, double y);
// Inserts a vertex on the segment nearest to the point, at the point's foot on it (an end of the
// segment when the foot falls outside), and selects it. The insert's status; -4 when fewer than two
// vertices are loaded.
int InsertaVerticeTramoProductoEnEdicion(Punto punto);
// Deletes the selected vertex. With fewer than 3 vertices the user is asked first, since the run
// then goes as a whole (with the edit and the selection): 0 done, 1 the user declined, -4 no
// vertex selected, else the database's failure (nothing changed here).
int BorraVerticeSeleccionadoTramoProducto();
