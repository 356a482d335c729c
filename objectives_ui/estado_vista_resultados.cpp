/*
 * Keeps four file-local view values behind setter and getter pairs. The setters store what they
 * receive without a range check, so callers must pass valid values. ReiniciaEstadoVistaResultados
 * repeats the initial values, so change both together.
 */
#include "objectives_ui/estado_vista_resultados.h"

namespace {
int8_t g_modo = 0;
uint32_t g_altura = 1;
uint8_t g_verPuntos = 1;
uint8_t g_interactivo = 0;
} // namespace

void PonModoResultados(int8_t modo) { g_modo = modo; }
int32_t ObtenModoResultados() { return g_modo; }
void PonAlturaResultados(uint32_t plano) { g_altura = plano; }
uint32_t ObtenAlturaResultados() { return g_altura; }
void PonVerPuntosSeguridad(uint8_t ver) { g_verPuntos = ver; }
uint8_t ObtenVerPuntosSeguridad() { return g_verPuntos; }
void PonCalculoInteractivo(uint8_t interactivo) { g_interactivo = interactivo; }
uint8_t EsCalculoInteractivoPaleta() { return g_interactivo; }

void ReiniciaEstadoVistaResultados() {
  g_modo = 0;
  g_altura = 1;
  g_verPuntos = 1;
  g_interactivo = 0;
}
