// The element being built point by point in the plan geometry window: at most one Recinto under
// construction, owned here until TerminaRecintoEnCurso hands it over. Each point keeps the pixel
// the user clicked (it is not recomputed from x and y). Main thread only.
#pragma once

#include <cstdint>

struct Recinto;
struct Punto;
struct PixelRecinto;

enum EstadoRecintoEnCurso : int {
  RECINTO_EN_CURSO_OK = 0,
  RECINTO_EN_CURSO_FALLO = -1,
};
// Starts a new element of the type with its first point. RECINTO_EN_CURSO_FALLO when memory is
// short (nothing is then being built). Starting again while building drops the element being built.
[[nodiscard]] int IniciaRecintoEnCurso(int16_t tipo, double x, double y, int32_t px, int32_t py);
// Appends a point with its pixel. RECINTO_EN_CURSO_FALLO when nothing is being built or memory is
// short.
[[nodiscard]] int AnnadePuntoRecintoEnCurso(double x, double y, int32_t px, int32_t py);
// Removes the last point and returns how many are left, writing the new last point and its pixel
// (either output may be null). With none left the element is discarded, nothing is being built and
// 0 is returned; -1 when nothing was being built.
int QuitaUltimoPuntoRecintoEnCurso(Punto *punto, PixelRecinto *pixel);
// Repeats the first pixel after the last and hands the element to the caller (its closed flag left
// clear for the caller to set); null when nothing was being built.
Recinto *TerminaRecintoEnCurso();
// The element being built, or null.
Recinto *ObtenRecintoEnCurso();
// Frees the element being built, if any; nothing is being built afterwards.
void DescartaRecintoEnCurso();
