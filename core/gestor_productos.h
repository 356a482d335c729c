// The product manager's program-wide lists: the catalogue references of the open project (one
// ReferenciaCatalogo per PRODUCTOS row) and the sign data sheets (one FichaRotulo per
// CAT_FICHA_ROTULOS row). The data module rebuilds each as a whole (CargaReferencias,
// CargaFichasRotulos), so a pointer into them is valid only until the next rebuild.
#pragma once

#include "core/elemento_conjunto.h"
#include "core/ficha_rotulo.h"
#include "core/lista.h"
#include "core/referencia_catalogo.h"

// Set by the reference loader when priced and unpriced rows follow each other (references of
// other catalogues that the product dialogs offer to clean up).
extern bool ReferenciasPreciosMezclados;

// Null before the first load.
Lista *ObtenListaReferencias();
// Replaces the reference list (the previous one is released first). For the loader.
void PonListaReferencias(Lista *lista);
Lista *ObtenListaFichasRotulo();
// Replaces the sign-sheet list (the previous one is destroyed first). For the loader.
void PonListaFichasRotulo(Lista *lista);

// The sheet whose code is `codigo`; null for 0, -1 or no match.
FichaRotulo *BuscaFichaRotulo(int32_t codigo);

// Frees a reference's texts and destroys its element list; the record itself stays.
void LiberaCamposReferencia(ReferenciaCatalogo *referencia);
// Element destructor of reference lists: frees the fields and the record.
void LiberaReferenciaCatalogo(void *referencia);
// Frees every reference of the list and the list; a null list is ignored.
void LiberaListaReferencias(Lista *lista);
void LiberaListaElementos(Lista *lista);
// Element destructor of the Elementos lists.
void LiberaElementoConjunto(void *elemento);
// True when the element's type is "ELTO_ROTULO" (any letter case).
bool EsElementoRotulo(const ElementoConjunto *elemento);
// True when the set code's first field (before the first "+", blanks trimmed) equals the
// element's article code (blanks trimmed), any letter case; false when either is missing.
bool EsArticuloPrincipalElemento(const char *codigoConjunto, const ElementoConjunto *elemento);
// Element destructor of the sign-sheet list.
void LiberaFichaRotulo(void *ficha);
void LiberaListaFichasRotulo(Lista *lista);
// Destroys the program-wide sign-sheet list (shutdown).
void LiberaFichasRotulo();
