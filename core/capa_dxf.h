// CapaDXF: one layer of a DXF drawing imported into a plan. A plan keeps its layers in a Lista
// created by CreaListaCapasDXF, which owns the records and finds them by name without regard to
// letter case, as CAD programs name layers ("Muros" and "MUROS" are one layer, and so are "ΩΜΈΓΑ"
// and "ωμέγα" or "TƯỜNG" and "tường": Unicode's case folding, in every script). The DXF import
// creates the records; the DXF layer dialog changes `visible`.
#pragma once

#include "core/lista.h"

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int32_t TIPO_CAPA_DXF = 4;

struct CapaDXF {
  int32_t tipo = TIPO_CAPA_DXF;
  std::string nombre;
  int32_t flags = 0; // DXF flags (group 70): 1 frozen, 2 frozen in new viewports, 4 locked …
  int32_t color = 0; // DXF colour number; negative when the layer is off in the DXF file
  std::string tipoLinea;
  int32_t visible = 1; // at creation 0 for a layer off (negative colour) or frozen (flag 1), as no
                       // CAD program shows it; else 1
  int32_t ajena = 1;   // 0 for the program's own layer "ORBEL" (in any case), 1 for any other
};

// A new layer record with visible derived from the colour and the flags, and ajena from the name.
CapaDXF *CreaCapaDXF(const std::string &nombre, int32_t flags, int32_t color, const std::string &tipoLinea);
// Element destructor of a layer list (takes a CapaDXF*).
void LiberaCapaDXF(void *capa);
// Whether two layer names name the same layer (letter case aside, in every script): the one test
// every look-up of a layer by its name makes.
bool MismaCapaDXF(const std::string &a, const std::string &b);
// The key two names of one layer share (and no other name has): MismaCapaDXF(a, b) exactly when
// ClaveCapaDXF(a) == ClaveCapaDXF(b), so that a map of layers by it finds them as a walk of the
// list comparing each would. A list's key names are read up to their first NUL byte (c_str).
std::string ClaveCapaDXF(std::string_view nombre);
// Comparator of a layer list: 0 when the key (a zero-terminated name) names the layer.
int ComparaNombreCapaDXF(const void *nombre, const void *capa);

// A new empty layer list with its destructor and comparator; null when no memory.
Lista *CreaListaCapasDXF();
// Destroys the list and every layer in it. Null is ignored.
void DestruyeListaCapasDXF(Lista *lista);
// Appends a layer; the list's result code (LISTA_OK, LISTA_SIN_MEMORIA, LISTA_NULA).
int AnnadeCapaDXF(Lista *lista, CapaDXF *capa);
// The layer of that name (letter case aside), or null.
CapaDXF *BuscaCapaDXF(Lista *lista, const char *nombre);
