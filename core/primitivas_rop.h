// One-call drawing primitives under a mix mode (R2_XORPEN for rubber-band feedback, R2_COPYPEN
// for ordinary drawing), and the bevelled lines and rectangles of owner-drawn panels. Each one
// selects its own pen or brush and mix mode and puts the context's back before it returns.
// Coordinates are the context's logical units; the pens are solid and one pixel wide unless a
// width is given.
#pragma once

#include "platform/contexto_dispositivo.h"

void DibujaLineaROP(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color,
                    int rop);
// Four lines: left, top, right, bottom.
void DibujaRectanguloROP(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         COLORREF color, int rop);
void DibujaRectanguloRellenoROP(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                COLORREF color, int rop);
// The circle centred on (x1, y1) through (x2, y2).
void DibujaCirculoROP(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color,
                      int rop);
void DibujaPolilineaROP(ContextoDispositivo &dc, int n, const POINT *puntos, COLORREF color, int rop);
void DibujaPolilineaGrosorROP(ContextoDispositivo &dc, int n, const POINT *puntos, COLORREF color,
                              int32_t grosor, int rop);
void DibujaPolilineaPlumaROP(ContextoDispositivo &dc, int n, const POINT *puntos, const Pluma &pluma,
                             int rop);
// The segment with a cross of 4 pixels each way over each end.
void DibujaSegmentoConAspas(ContextoDispositivo &dc, POINT p1, POINT p2, COLORREF color, int rop);

// Bevelled lines: black then white one pixel lower (or to the right) when `negroPrimero`, white
// then black otherwise; a horizontal line needs y1 = y2, a vertical one x1 = x2.
void DibujaLineaHorizontal3D(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             bool negroPrimero);
void DibujaLineaVertical3D(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           bool negroPrimero);
void DibujaRectanguloRelleno3D(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               COLORREF relleno, bool negroPrimero);
