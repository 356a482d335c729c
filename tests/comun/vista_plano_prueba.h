// A plan's view as tests set it: a window in metres fitted to a pixel rectangle, or a scale and a
// corner given by hand.
#pragma once

#include "core/plano.h"
#include "core/vista_plano.h"

#include <cstdint>

// The window {izquierda, arriba, derecha, abajo} in metres fitted to a rectangle of ancho × alto
// pixels from (0, 0).
inline void AjustaVentanaPlanoPrueba(Plano *plano, double izquierda, double arriba, double derecha,
                                     double abajo, int32_t ancho, int32_t alto) {
  const double ventana[4] = {izquierda, arriba, derecha, abajo};
  PonVentanaPlano(plano, ventana);
  AjustaVistaPlano(plano, 0, 0, ancho, alto);
}

// The view set by hand: `escala` metres a pixel, the plan point (izquierda, arriba) at pixel
// (0, 0) and plan y growing upwards. The window's right and bottom stay as they were.
inline void PonEscalaPlanoPrueba(Plano *plano, double escala, double izquierda, double arriba) {
  plano->escala = escala;
  plano->vistaIzquierda = izquierda;
  plano->vistaArriba = arriba;
  plano->origenX = plano->origenY = 0;
  plano->direccionY = 1;
}
