// The text writer of the printed report: one program-wide text cursor (x, and y on the baseline,
// in the context's logical units), the height of the last text measured and the margins. Texts are
// written left-aligned, aligned, or justified, and wrapped at blanks within a right limit; each
// writing call returns null when the whole text was written, or the rest that did not fit.
//
// An x or y of -1 stands for the cursor's; a right limit of -1 for the right margin; an unset left
// margin (-1) counts as 0 and an unset right margin leaves no right limit. Lines go down the page:
// y grows in MM_TEXT and shrinks in every other map mode. A word wider than the room is cut
// (hard break); at least one character goes on each line, so every call ends.
// Main thread only, one writing sequence at a time.
#pragma once

#include "platform/contexto_dispositivo.h"

#include <cstdint>

void PonXCursorTexto(int32_t x);
void PonYCursorTexto(int32_t y);
void PonCursorTexto(int32_t x, int32_t y);
void DesplazaCursorTexto(int32_t dx, int32_t dy);
int32_t ObtenXCursorTexto();
int32_t ObtenYCursorTexto();
void PonAltoLineaTexto(int32_t alto);
int32_t ObtenAltoLineaTexto();
void PonMargenesTexto(int32_t izquierdo, int32_t derecho, int32_t superior, int32_t inferior);
// Back to the start state: cursor (0, 0), line height 0, margins unset.
void RestableceCursorTexto();

int32_t ObtenAltoTexto(ContextoDispositivo &dc);
int32_t ObtenAscendenteTexto(ContextoDispositivo &dc);
int32_t ObtenDescendenteTexto(ContextoDispositivo &dc);
int32_t ObtenAnchoTexto(ContextoDispositivo &dc, const char *texto); // 0 for null
// Width in the low 16 bits, height in the high 16 bits; 0 for null.
uint32_t ObtenExtensionTexto(ContextoDispositivo &dc, const char *texto);
bool EsFinDePalabra(char c);
// True when the part of the text before `posicion` is narrower than `ancho`.
bool CabeTextoHasta(ContextoDispositivo &dc, const char *texto, int posicion, int32_t ancho);

const char *EscribeTexto(ContextoDispositivo &dc, int32_t x, int32_t y, const char *texto, int32_t derecha);
// alineacion: 0 left, 2 right, 6 centred.
const char *EscribeTextoAlineado(ContextoDispositivo &dc, int32_t x, int32_t y, const char *texto,
                                 int32_t derecha, uint32_t alineacion);
const char *EscribeLineaJustificada(ContextoDispositivo &dc, int32_t x, int32_t y, const char *texto,
                                    int32_t derecha);
// Justified lines inside the rectangle; line height 0 = the font's height. The rest that did not
// fit, or null.
const char *EscribeParrafo(ContextoDispositivo &dc, const char *texto, const RECT &rect, int32_t altoLinea);
void SaltaLinea(ContextoDispositivo &dc);
int CuentaLineasTexto(ContextoDispositivo &dc, int32_t izquierda, const char *texto, int32_t derecha);
