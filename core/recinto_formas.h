// Making and maintaining the polygonal elements (Recinto) of a plan: rectangles, circles and arcs
// in one call, the pixel array kept in step with the points, removing one point, and releasing an
// element's contents. Metres and degrees; pixels of the plan's view (core/vista_plano.h).
//
// Pixel array invariant: point count + 1 device points, the pixel of each point in list order and
// then the first pixel again. Point lists hold Punto records, in the list's room when the element
// was made with its count known (circles, arcs, elements through given points), else allocated
// with malloc (freed by the list's default destructor); a DXF import's drawing element keeps them
// in its store's slot instead, until it is given a list (core/puntos_recinto.h). Pixel arrays are
// malloc'd as well (freed by LiberaRecinto).
#pragma once

#include "core/punto.h"

#include <cstdint>
#include <initializer_list>

class AlmacenRecintos;
struct Plano;
struct Recinto;
struct PixelRecinto;

// A closed element of 4 points with the given type. Its pixel array follows (x1, y1), (x2, y1),
// (x2, y2), (x1, y1); its point list reads (x1, y1), (x1, y2), (x2, y2), (x2, y1): the same outline
// in the other turning sense. Null when memory is short.
Recinto *CreaRecintoRectangulo(const Plano *plano, int16_t tipo, double x1, double y1, double x2, double y2);
// An element of the given type through `puntos` in order, closed or open, with no pixel array
// (ActualizaPixelesRecinto makes it). Null when memory is short.
Recinto *CreaRecintoPorPuntos(int16_t tipo, std::initializer_list<Punto> puntos, bool cerrado);
// A closed element approximating the circle about (cx, cy) through (x, y), with a step of at least
// 10° (finer for large pixel radii); the last point lies on the first. The pixel radius comes from
// the two pixels, or from the radius seen as an x coordinate when they coincide. Null for a radius
// under 0.001 m or when memory is short (a shortage half way returns the points made so far).
// With a store the element is made in it (a DXF import's drawing elements).
Recinto *CreaRecintoCirculo(const Plano *plano, int16_t tipo, double cx, double cy, double x, double y,
                            int32_t pcx, int32_t pcy, int32_t px, int32_t py, AlmacenRecintos *almacen = nullptr);
// An open element along the arc counter-clockwise from angulo0 to angulo1 (degrees), in segments
// under 10° (at least 2). Null for a radius under 0.001 m or when memory is short. With a store the
// element is made in it.
Recinto *CreaRecintoArco(const Plano *plano, int16_t tipo, double cx, double cy, double radio, double angulo0,
                         double angulo1, AlmacenRecintos *almacen = nullptr);

// Recomputes the element's pixel array from its points in the plan's view (allocated when missing
// or too short) and repeats the first pixel at the end.
void ActualizaPixelesRecinto(const Plano *plano, Recinto *recinto);
// 1 when the point (this very record) was in the element, else 0. The point leaves the list (and
// is freed); with 2 or more points left the pixels are recomputed, otherwise the element is taken
// out of the plan's element list (not freed: it stays the caller's).
int QuitaPuntoRecinto(Plano *plano, Recinto *recinto, Punto *punto);
// Destroys the element's point list and pixel array; the record is left to the caller.
void LiberaContenidoRecinto(Recinto *recinto);

// A new Punto appended to the element's points: in its store's slot while it has room there (the
// element is given a point list once it has not), else in its point list's room while it lasts,
// else as a heap record of its own; false when memory is short.
bool AnnadePuntoARecinto(Recinto *recinto, double x, double y);
