// Plane geometry on points in metres (y up): distances, segment boxes, line intersection,
// direction angles, points along arcs, distance to a polyline, rotation and centroid.
// Angles are in radians. Points are passed by pointer; a null point counts as missing and gets
// the documented error result. Arrays and points returned here are zero-filled heap blocks that
// the caller releases with the standard free.
#pragma once

#include "core/lista.h"
#include "core/punto.h"

#include <cstdint>
#include <optional>

// Euclidean distance; -1.0 when either point is missing.
double DistanciaPuntos(const Punto *a, const Punto *b);
// Whether p lies in the axis-aligned box spanned by a-b, each bound tolerant.
bool PuntoEnCajaTramo(const Punto *a, const Punto *b, const Punto *p);
// PuntoEnCajaTramo on segment `tramo` (0-based) of a list of Punto: the elements at positions
// tramo + 1 and tramo + 2. False when the list, p or either element is missing. Moves the cursor.
bool PuntoEnCajaTramoLista(Lista *lista, int32_t tramo, const Punto *p);
// Intersection of the line through p1 with direction angulo1 and the line through p2 with
// direction angulo2; null for parallel lines, a missing point or no memory.
Punto *InterseccionRectas(const Punto *p1, double angulo1, const Punto *p2, double angulo2);
// InterseccionRectas as a value: nothing for parallel lines.
std::optional<Punto> CorteRectas(const Punto &p1, double angulo1, const Punto &p2, double angulo2);
// The midpoint of a and b.
Punto PuntoMedio(const Punto &a, const Punto &b);
// Direction of b seen from a, from +X counter-clockwise, in [0, 2π); 0 for coincident points.
double AnguloDireccion(const Punto *a, const Punto *b);
// Direction of b seen from a, from +Y towards -X, in (-π, π]; 0 for coincident points.
double AnguloDesdeEjeY(const Punto *a, const Punto *b);
// n points (n >= 2) along the shorter arc around the centre, from a to b; the radius goes
// linearly from a's distance to b's. Null for a missing point, n < 2 or no memory.
Punto *PuntosArcoCorto(const Punto *a, const Punto *b, const Punto *centro, int32_t n);
// n points counter-clockwise from the end with the smaller direction angle to the other end,
// even when that is the longer arc.
Punto *PuntosArco(const Punto *a, const Punto *b, const Punto *centro, int32_t n);
// As PuntosArco, with the angles measured from +Y (AnguloDesdeEjeY).
Punto *PuntosArcoDesdeEjeY(const Punto *a, const Punto *b, const Punto *centro, int32_t n);
// Distance from p to the polyline through the points of a list of Punto: the smallest distance
// to any of its segments. -1.0 when p or the list is missing or the list is empty; 1e8 for a
// list of one point. Moves the cursor.
double DistanciaPuntoPolilinea(const Punto *p, Lista *lista);
// destino[i] = origen[i] rotated counter-clockwise about the origin. 0 done; -1 for a missing
// array or n <= 0. The arrays are separate.
int GirarPuntos(const Punto *origen, Punto *destino, int32_t n, double angulo);
// Mean of the points; when cerrado the last point (the repeated first) is left out. (0, 0) when
// no point remains or the array is missing.
Punto CentroidePuntos(const Punto *puntos, int32_t n, bool cerrado);
