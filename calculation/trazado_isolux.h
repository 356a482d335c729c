// Isolux tracing: the curves of a calculation grid along which the illuminance equals a level,
// found by marching from cell to cell with linear interpolation along the grid edges, and fetched
// through the grid's isolux cache, which traces each level once (on its first request) and keeps
// its curves until the grid is invalidated. Lux; curve points in plan metres.
//
// Fetching: for one level, call ObtenSiguienteIsolux until it returns null (the null resets the
// position). The position is shared by all levels, so a level is fetched to its end before the
// next one is asked for. A curve is a Lista of Punto owned by the cache: read it, never free it.
// A closed curve repeats its first point at its end; an open one (ending at the grid's border or
// at nodes without value) runs from one end to the other.
//
// Callers: the results window, the reports and the DXF export.
#pragma once

#include <cstdint>

struct Lista;
struct Punto;
struct RejillaCalculo;

// The next curve of the level, or null: at the end of the level's curves, for a level at or outside
// the cache's minimum and maximum, for a cache that is not prepared, or when the level cannot be
// traced for lack of memory. A level that gives no curve is traced again at every request.
Lista *ObtenSiguienteIsolux(RejillaCalculo *rejilla, double nivel);

// Traces every curve of the level and appends it to the grid's cache. 0 done (also when no curve
// was found); 1 when the grid has no cache or the visited-node table cannot be allocated.
int32_t TrazaNivelIsolux(RejillaCalculo *rejilla, double nivel);

// Where the level crosses the edge from p1 (value e1) to p2 (value e2); -1.0 is a node without
// value. An edge is crossed only downwards: e1 at or above the level and e2 below it, both with
// value, the crossing interpolated linearly. A node exactly at the level next to a node without
// value is itself the crossing. Equal values never cross. Writes the crossing and returns true.
bool CorteIsolux(const Punto &p1, double e1, const Punto &p2, double e2, double nivel, Punto *corte);
