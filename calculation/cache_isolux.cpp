/*
 * Manages the contents of a grid's isolux cache, which owns its curves through bare pointers.
 * Preparing it copies the grid's extremes, so the grid's statistics must be final by then.
 */
#include "calculation/cache_isolux.h"

#include "calculation/rejilla_calculo.h"
#include "core/lista.h"

#include <new>

CacheIsolux *CreaCacheIsolux() { return new (std::nothrow) CacheIsolux; }

void VaciaCacheIsolux(CacheIsolux *cache) {
  if (!cache) return;
  for (EntradaCacheIsolux &e : cache->entradas) ListaDestruye(e.curva);
  // Keeps its capacity: the same levels are traced again after the next calculation.
  cache->entradas.clear();
  cache->iterador = 0;
  cache->valida = 0;
}

int32_t PreparaCacheIsolux(RejillaCalculo *rejilla) {
  if (!rejilla || !rejilla->cacheIsolux) return 1;
  CacheIsolux *cache = rejilla->cacheIsolux;
  // Emptied first so that no curve of the previous values survives beside the new bounds and
  // extremes.
  VaciaCacheIsolux(cache);
  cache->xmin = rejilla->xmin;
  cache->ymin = rejilla->ymin;
  cache->xmax = rejilla->xmax;
  cache->ymax = rejilla->ymax;
  cache->tamCelda = rejilla->tamCelda;
  cache->maximo = rejilla->resultados.maximo;
  cache->minimo = rejilla->resultados.minimo;
  cache->valida = 1;
  return 0;
}

void LiberaCacheIsolux(CacheIsolux *cache) {
  VaciaCacheIsolux(cache);
  delete cache;
}
