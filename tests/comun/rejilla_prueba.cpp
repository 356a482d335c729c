/*
 * Fills calculation grids from a formula and plays a grid's report shading into a bitmap.
 * LlenaPrimeraRejilla dimensions the grid, fills it through LlenaNodosRejilla and only then
 * prepares the isolux cache.
 */
#include "comun/rejilla_prueba.h"

#include "calculation/cache_isolux.h"
#include "calculation/dibujo_resultados.h"
#include "platform/mapa_bits.h"
#include "rtf/imagen_wmf.h"

#include <gtest/gtest.h>

#include <algorithm>

void LlenaNodosRejilla(RejillaCalculo *g, const IluminanciaPrueba &lux) {
  // Inverted extremes, so that the first node with a value replaces both; with no such node they
  // stay so.
  double minimo = 1e300, maximo = -1e300;
  for (size_t i = 1; i < g->nodos.size(); ++i) {
    const double e = lux(ObtenXNodo(g, static_cast<int32_t>(i)), ObtenYNodo(g, static_cast<int32_t>(i)));
    if (e < 0) continue;
    g->nodos[i] = static_cast<int32_t>(e * 100.0);
    // Taken from the stored value, not from e: 1.239 lux is stored as 123 and counts as 1.23.
    minimo = std::min(minimo, g->nodos[i] * 0.01);
    maximo = std::max(maximo, g->nodos[i] * 0.01);
  }
  g->resultados.minimo = minimo;
  g->resultados.maximo = maximo;
  g->valida = 1;
}

void LlenaPrimeraRejilla(int32_t indice, double lado, const IluminanciaPrueba &lux) {
  RejillaCalculo *g = ObtenRejillaCalculo(1);
  g->indiceActual = indice;
  ASSERT_EQ(DimensionaRejillaEnExtension(g, 0, lado, lado, 0, nullptr), 0);
  LlenaNodosRejilla(g, lux);
  ASSERT_EQ(PreparaCacheIsolux(g), 0);
}

void GrabaYJuegaSombreado(RejillaCalculo *rejilla, MapaBits &jugado) {
  const RECT marco{0, 0, 1500, 1000};
  const RECT interior{50, 50, 1450, 950};
  ImagenWMF *imagen = CreaImagenWMF(2, &marco, nullptr, "");
  ASSERT_NE(imagen, nullptr);
  DibujoResultados::DibujaSombreadoInforme(*ObtenDCImagenWMF(imagen), rejilla,
                                           DibujoResultados::VistaInforme(&interior));
  ASSERT_NE(CierraImagenWMF(imagen), nullptr);
  // Pixels the shading leaves untouched then read as white, whatever the bitmap held before.
  jugado.Rellena(0x00FFFFFF);
  const RECT caja{0, 0, jugado.Ancho(), jugado.Alto()};
  DibujaImagenWMF(imagen, &jugado.Contexto(), &caja, 0);
  LiberaImagenWMF(imagen);
}
