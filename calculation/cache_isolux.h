// The isolux curves of one calculation grid, traced per level on first request and kept until
// the grid is invalidated. Each grid owns one cache. This unit holds the cache record and its
// life cycle (create, prepare from a filled grid, empty, release); the tracing and the fetching
// of curves (ObtenSiguienteIsolux) belong to the isolux tracer.
#pragma once

#include <cstdint>
#include <vector>

struct Lista;
struct RejillaCalculo;

struct EntradaCacheIsolux {
  double nivel; // lux
  Lista *curva; // of Punto (plan metres), owned by the cache
};

struct CacheIsolux {
  std::vector<EntradaCacheIsolux> entradas;              // one per traced curve, a level's contiguous
  double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0; // copy of the grid's bounds
  double tamCelda = 0.0;
  double maximo = 0.0; // lux, copied from the grid's results
  double minimo = 0.0;
  int32_t iterador = 0;
  uint32_t valida = 0;
};

// A new empty cache; nullptr when out of memory.
CacheIsolux *CreaCacheIsolux();
// Destroys every cached curve; the cache is then empty and not valid. Null is ignored.
void VaciaCacheIsolux(CacheIsolux *cache);
// Empties the grid's cache and takes the grid's bounds, cell size, maximum and minimum; valid.
// Returns 0 (1 when the grid has no cache).
int32_t PreparaCacheIsolux(RejillaCalculo *rejilla);
// Empties and frees the cache. Null is ignored.
void LiberaCacheIsolux(CacheIsolux *cache);
