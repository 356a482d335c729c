// Measures and look-ups on plan elements (Recinto) that the calculation needs: the length of an
// element's polyline, the point at a distance along it, and the elements of one type counted and
// numbered in list order (the evacuation routes of a plan are its elements of type 3, numbered
// from 1). Metres.
#pragma once

#include <cstdint>

struct Lista;
struct Punto;
struct Recinto;

// Sum of the lengths of the segments between consecutive points, without a closing segment;
// 0.0 for a missing element or fewer than 2 points.
double LongitudRecinto(Recinto *recinto);
// The point at that distance from the first point, measured along the segments (a vertex when the
// distance lies within 0.001 m of it). 0 found; 1 when the distance lies beyond the end, the
// element or the output is missing or it has fewer than 2 points (the output is then not written).
int32_t PuntoADistanciaRecinto(Recinto *recinto, double distancia, Punto *punto);
// Number of elements of that type in a list of Recinto; 0 for a missing or empty list.
int32_t CuentaRecintosTipo(Lista *recintos, int16_t tipo);
// The n-th (1-based) element of that type, the list's cursor left on it; null when there are fewer
// or n < 1.
Recinto *ObtenRecintoTipo(Lista *recintos, int16_t tipo, int32_t n);
