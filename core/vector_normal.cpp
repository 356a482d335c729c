/*
 * Sets a measuring-plane normal from a letter and classifies normals with the tolerance of
 * EsIgual.
 */
#include "core/vector_normal.h"

#include "core/comprobar_valores.h"

int IniciarNormal(VectorNormal *normal, char tipo) {
  if (!normal) return -1;
  switch (tipo) {
  case 'h': *normal = {0, 0, 1}; break;
  case 'v': *normal = {0, 1, 0}; break;
  case 'o': *normal = {0, 0, 0}; break;
  default: break;
  }
  return 0;
}

bool NormalDefinida(const VectorNormal *normal) {
  if (!normal) return false;
  return !EsIgual(normal->x, 0) || !EsIgual(normal->y, 0) || !EsIgual(normal->z, 0);
}

// NormalDefinida goes first: it rejects null before z is read, and (0, 0, 0), whose z is 0 too.
bool NormalEsVertical(const VectorNormal *normal) { return NormalDefinida(normal) && EsIgual(normal->z, 0); }
