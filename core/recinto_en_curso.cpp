/*
 * Builds one element point by point, holding it in a single pointer until it is finished or
 * dropped. Between calls the pixel array has one entry more than there are points, which
 * TerminaRecintoEnCurso fills to close the outline.
 */
#include "core/recinto_en_curso.h"

#include "core/lista.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/recinto_formas.h"

#include <cstdlib>

namespace {

Recinto *g_enCurso = nullptr;

// Resizes the pixel array to `entradas` entries; false (array unchanged) when memory is short.
bool RedimensionaPixeles(Recinto *r, int32_t entradas) {
  // On failure realloc leaves the old block valid, so the pointer is replaced only after success.
  void *nuevo = std::realloc(r->pixeles, static_cast<size_t>(entradas) * sizeof(PixelRecinto));
  if (!nuevo) return false;
  r->pixeles = static_cast<PixelRecinto *>(nuevo);
  return true;
}

} // namespace

int IniciaRecintoEnCurso(int16_t tipo, double x, double y, int32_t px, int32_t py) {
  LiberaRecinto(g_enCurso);
  // Stored before the first point is added, because AnnadePuntoRecintoEnCurso works on g_enCurso.
  g_enCurso = CreaRecinto(tipo);
  if (!g_enCurso) return RECINTO_EN_CURSO_FALLO;
  if (AnnadePuntoRecintoEnCurso(x, y, px, py) != RECINTO_EN_CURSO_OK) {
    LiberaRecinto(g_enCurso);
    g_enCurso = nullptr;
    return RECINTO_EN_CURSO_FALLO;
  }
  return RECINTO_EN_CURSO_OK;
}

int AnnadePuntoRecintoEnCurso(double x, double y, int32_t px, int32_t py) {
  Recinto *r = g_enCurso;
  if (!r) return RECINTO_EN_CURSO_FALLO;
  // Room for the new point and the closing pixel: the first point asks for 2 entries. Growing
  // first means a failure leaves points and count unchanged.
  if (!RedimensionaPixeles(r, r->numPuntos + 2)) return RECINTO_EN_CURSO_FALLO;
  if (!AnnadePuntoARecinto(r, x, y)) return RECINTO_EN_CURSO_FALLO;
  r->numPuntos++;
  r->pixeles[r->numPuntos - 1] = {px, py};
  return RECINTO_EN_CURSO_OK;
}

int QuitaUltimoPuntoRecintoEnCurso(Punto *punto, PixelRecinto *pixel) {
  Recinto *r = g_enCurso;
  if (!r) return -1;
  ListaLiberaElemento(r->puntos, ListaExtraeUltimo(r->puntos));
  r->numPuntos = static_cast<int16_t>(ListaObtenNumElementos(r->puntos));
  if (r->numPuntos == 0) {
    LiberaRecinto(r);
    g_enCurso = nullptr;
    return 0;
  }
  // Shrinking cannot fail in a way that matters: the old, larger array stays valid.
  RedimensionaPixeles(r, r->numPuntos + 1);
  // The list holds at least one point here, so the walk always ends on a valid last point.
  if (punto) {
    const Punto *ultimo = nullptr;
    for (const Punto *p : Elementos<const Punto>(r->puntos)) ultimo = p;
    *punto = *ultimo;
  }
  if (pixel) *pixel = r->pixeles[r->numPuntos - 1];
  return r->numPuntos;
}

Recinto *TerminaRecintoEnCurso() {
  Recinto *r = g_enCurso;
  if (!r) return nullptr;
  r->pixeles[r->numPuntos] = r->pixeles[0];
  // Ownership passes to the caller, so a later discard must not find the element here.
  g_enCurso = nullptr;
  return r;
}

Recinto *ObtenRecintoEnCurso() { return g_enCurso; }

void DescartaRecintoEnCurso() {
  LiberaRecinto(g_enCurso);
  g_enCurso = nullptr;
}
