// The program-wide results view state that the results palette owns and the results window, the
// report writers and the calculation read: the display mode (0 "Tramas" grey shading, 1 "Isolux"
// curves, 2 "Cortes" sections, 3 "Recorridos" evacuation routes), the measuring plane shown (1 the
// first measuring height, 2 the second), whether safety points and electrical panels are drawn on
// the results, and whether the running calculation was started by the Calcular button (it then
// draws the results window band by band). Each value is read and written only through its pair of
// functions; the values survive plan and project changes. Main thread only.
#pragma once

#include <cstdint>

void PonModoResultados(int8_t modo);
int32_t ObtenModoResultados();
void PonAlturaResultados(uint32_t plano);
uint32_t ObtenAlturaResultados();
void PonVerPuntosSeguridad(uint8_t ver);
uint8_t ObtenVerPuntosSeguridad();
void PonCalculoInteractivo(uint8_t interactivo);
uint8_t EsCalculoInteractivoPaleta();

// Back to the values at program start: shading, first plane, points shown, not interactive.
void ReiniciaEstadoVistaResultados();
