// The bitmap operations through which both reports place plan pictures and logos: the size and
// turn of a plan picture for a page frame, a bitmap turned by an angle, a bitmap stretched into a
// page rectangle keeping its proportions (anchored top-left, or centred for a logo picture), and a
// bitmap encoded as a JPEG picture for the RTF report. Bitmaps are platform bitmaps owned by the
// caller; a null bitmap draws nothing.
#pragma once

#include "platform/imagen_jpeg.h"
#include "platform/tipos_dibujo.h"

#include <cstdint>
#include <memory>

class ContextoDispositivo;
class MapaBits;
struct Plano;

inline constexpr double kCuartoVuelta = 1.5707963267948966;
// The longer side of every plan picture of the reports, in pixels.
inline constexpr int32_t kLadoImagenPlano = 2500;

// The picture size for a page frame {left, top, right, bottom} (any unit; only its proportions
// count) and the turn (0 or a quarter turn) that puts the plan's longer side along the frame's.
// The plan is turned exactly when one of the plan's and the frame's height/width ratios is above
// 1 and the other is not; the picture has the frame's proportions in its own orientation and its
// longer side is `lado` pixels. A plan or frame without width counts as tall; without any extent
// as square. Both sides are at least 1.
void CalculaTamannoImagenPlano(const double marco[4], const Plano *plano, SIZE *tamanno, double *angulo,
                               int32_t lado = kLadoImagenPlano);

// A new bitmap holding the source turned counter-clockwise by `angulo` radians: a quarter turn
// makes the source's right edge the top edge; the uncovered corners of other angles are red. The
// source is left as it is. With a file name the result is also written there (format by the
// extension). Null for a null source.
std::unique_ptr<MapaBits> GiraBitmap(const MapaBits *fuente, double angulo, const char *fichero = nullptr);

// Stretches the bitmap into the rectangle (logical units of the context; on a page top > bottom)
// keeping its proportions: it fills the rectangle in one direction and is anchored at the top-left
// corner. Returns the rectangle the picture took ({0, 0, 0, 0} when nothing is drawn: a null or
// empty bitmap, or a rectangle without width or height).
RECT DibujaBitmapProporcional(ContextoDispositivo &dc, const MapaBits *mapa, int32_t izquierda,
                              int32_t arriba, int32_t derecha, int32_t abajo);

// Draws a logo picture keeping its proportions in the rectangle, centred when `centra` is set,
// else anchored top-left. Returns the rectangle it took ({0, 0, 0, 0} for none).
RECT DibujaGraficoProporcional(ContextoDispositivo &dc, const MapaBits *grafico, const RECT &rect,
                               bool centra);

// The bitmap encoded as a JPEG picture of the same size (default quality); the bitmap passes to
// this function. Null for a null bitmap or when the encoding fails.
std::unique_ptr<ImagenJPEG> ConvierteBitmapEnJpeg(std::unique_ptr<MapaBits> mapa);
