// Measures, hit tests and counts on the polygonal elements of a plan (metres). Element lists hold
// Recinto records; the outline of a closed element includes the segment from its last point back
// to its first.
#pragma once

#include <cstdint>

struct Lista;
struct Plano;
struct Punto;
struct Recinto;

// Shortest distance from the point to the element's outline; -1.0 when either is missing or the
// element has fewer than 2 points.
double DistanciaPuntoRecinto(const Punto *punto, const Recinto *recinto);
// The nearest element not on a hidden layer, when it lies within 5 % of the view window's width;
// the first of equals wins; null otherwise.
Recinto *BuscaRecintoCercano(const Plano *plano, const Punto *punto);
// Sum of the segments between consecutive points (no closing segment); 0.0 when missing or fewer
// than 2 points.
double LongitudRecinto(const Recinto *recinto);
// The point at that distance from the first point along the segments. 0 found; 1 when the
// distance lies beyond the end, the element is missing or has fewer than 2 points.
int PuntoADistanciaRecinto(const Recinto *recinto, double distancia, Punto *punto);
// 1 when every point satisfies left ≤ x ≤ right and bottom ≤ y ≤ top (also for no points), 0 when
// one lies outside, -1 when either argument is missing. rectangulo = {left, top, right, bottom}.
int RecintoDentroRectangulo(const double rectangulo[4], const Recinto *recinto);
// Number of elements of that type (0 for a null or empty list).
int32_t CuentaRecintosTipo(const Lista *lista, int16_t tipo);
// The n-th element (1-based) of that type, cursor left on it; null when there are fewer or n < 1.
Recinto *ObtenRecintoTipo(Lista *lista, int16_t tipo, int32_t n);
// The 1-based position of the element among the elements of its type (the count of that type when
// it is not in the list); 0 when the list has none of that type.
int32_t ObtenOrdenRecintoTipo(Lista *lista, const Recinto *recinto);
