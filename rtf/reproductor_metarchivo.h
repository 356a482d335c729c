// The metafile player: interprets the records of a Windows or enhanced metafile onto a device
// context, through the context's own calls (pens, brushes, fonts, figures, text, clipping, blits),
// so a picture plays the same on a bitmap, on a page and into another recording.
//
// The picture's own space is mapped onto a unit square, which `TransformacionMetarchivo` places on
// the context's device pixels (a fitted box, possibly turned): for a Windows metafile the square is
// its window (origin and extent records; a placeable picture without them uses its bounding box),
// for an enhanced metafile its frame on the reference device. Inside, the picture's mapping modes,
// window and viewport, world transforms and saved levels are followed. Turned pictures draw their
// rectangles, ellipses and arcs as polygons. Unknown records are skipped; a record whose sizes or
// counts leave it ends the play there.
#pragma once

#include <string_view>

class ContextoDispositivo;
struct ImagenWMF;

// Device point = (a·u + c·v + e, b·u + d·v + f) for the point (u, v) of the unit square.
struct TransformacionMetarchivo {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// True when the bits are a sequence of whole records inside the data: a Windows metafile (18-byte
// header, records counted in words) or an enhanced metafile (header record first, 32-bit records).
bool CompruebaRegistrosMetarchivo(std::string_view bits, bool mejorado);

// Plays the image's bits. The context's state is saved before and restored after.
void ReproduceMetarchivo(ContextoDispositivo &dc, const ImagenWMF &imagen,
                         const TransformacionMetarchivo &destino);
