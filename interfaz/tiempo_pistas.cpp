#include "interfaz/tiempo_pistas.h"

namespace {
// The application's hint hide pause (milliseconds).
int g_tiempoPistas = 5000;
} // namespace

void PonTiempoPistas(int milisegundos) { g_tiempoPistas = milisegundos > 0 ? milisegundos : 5000; }
int ObtenTiempoPistas() { return g_tiempoPistas; }
