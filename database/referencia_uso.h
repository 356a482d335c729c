// The catalogue reference that a use names (a placed product, a marker-light run), looked up in
// the program-wide reference list with the product manager's rule: by code when a code is given
// (the name is then not used), else by name; letter case ignored, trailing blanks of the given
// texts left out. Null when nothing matches, when neither text is given or before the first load.
// The pointer is valid until the reference list is next rebuilt.
#pragma once

struct ReferenciaCatalogo;

const ReferenciaCatalogo *BuscaReferenciaUso(const char *codigo, const char *nombre);
