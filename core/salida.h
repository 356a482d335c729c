// Salida: an exit of a plan and its EXIT chunk (20 bytes: u16 20, i16 kind, f64 x, f64 y). Metres.
#pragma once

#include <cstdint>

struct BloqueFichero;
struct Lista;
struct Plano;

enum : int16_t {
  SALIDA_HABITUAL = 0,
  SALIDA_EMERGENCIA = 1,
  SALIDA_NO_ES_SALIDA = 2
};

struct Salida {
  uint16_t tamano = 20;
  int16_t tipo = SALIDA_HABITUAL;
  double x = 0, y = 0;
};

Salida *CreaSalida(int16_t tipo, double x, double y);
Salida *CopiaSalida(const Salida *salida);
void LiberaSalida(Salida *salida);
Lista *CreaListaSalidas();
// Appends to the plan's exit list, creating it when missing. -1 for a null argument, else the
// list's result.
int AnnadeSalidaPlano(Plano *plano, Salida *salida);
// Removes and frees the exit; an emptied list is destroyed. 0 / -1 (no list, or not in it).
int BorraSalidaPlano(Plano *plano, Salida *salida);

int32_t EscribeSalida(BloqueFichero &padre, const Salida &salida);
Salida *LeeSalida(BloqueFichero &bloque);
