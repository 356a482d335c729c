// The product manager's questions about catalogue references and placed products: finding a
// reference by code or name, the product types and their predicates, references of types this
// program cannot handle, and whether a product or the project uses references of a catalogue
// other than the working one.
//
// Product types (low byte of a reference's TipoDpOrbel or a placed product's type): 0 calculable
// luminaire, 1 place-only item, 2 handled like 1, 3 non-calculable luminaire, 4 marker light,
// 5 centrally supplied luminaire (calculated only when connected). Any other value is a type this
// program cannot handle; it fails every predicate.
//
// References are looked up in the program-wide list (core/gestor_productos.h); a pointer returned
// here is valid only until that list is rebuilt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Lista;
struct ProductoColocado;
struct ReferenciaCatalogo;

// The reference of a code and a name. The trailing blanks of both texts are removed in place (a
// text made only of blanks keeps its first blank). With a code, the first reference whose Codigos
// equals it, any letter case; the name is then not used, even when nothing matches the code.
// Without a code, the first reference whose Referencia equals the name, any letter case. Null
// when both are missing or nothing matches.
ReferenciaCatalogo *BuscaReferencia(char *codigo, char *nombre);
ReferenciaCatalogo *BuscaReferencia(std::optional<std::string> &codigo, std::optional<std::string> &nombre);
// The same search on a given list of references.
ReferenciaCatalogo *BuscaReferenciaEnLista(Lista *lista, char *codigo, char *nombre);
ReferenciaCatalogo *BuscaReferenciaEnLista(Lista *lista, std::optional<std::string> &codigo,
                                           std::optional<std::string> &nombre);
// The same search, leaving the given texts as they are (the comparison ignores their trailing
// blanks just the same).
ReferenciaCatalogo *BuscaReferenciaSinCambiar(Lista *lista, const char *codigo, const char *nombre);
// The reference of a placed product (its CodRef and Ref, trimmed in place); null for null.
ReferenciaCatalogo *BuscaReferenciaProducto(ProductoColocado *producto);

// The first product of a list of ProductoColocado whose placement identifier equals the text, any
// letter case; null when absent or either argument is null.
ProductoColocado *BuscaProductoColocado(const char *idColocado, Lista *productos);
// Element destructor of lists of copied placed products.
void LiberaElementoProductoColocado(void *producto);

// 1 always calculated (type 0), 2 calculated when connected (type 5), else 0.
int EsTipoCalculable(int32_t tipo);
// Types 0, 3, 4 and 5 give light.
bool EsTipoLuminoso(int32_t tipo);
// Types 0, 3 and 5.
bool EsTipoLuminaria(int32_t tipo);
// Type 4.
bool EsTipoBaliza(int32_t tipo);

// The predicates applied to the type of the reference of (code, name); 0 / false when both keys
// are missing or no reference is found. The given texts are not changed.
int EsReferenciaCalculable(const char *codigo, const char *nombre);
bool EsReferenciaLuminosa(const char *codigo, const char *nombre);
bool EsReferenciaLuminaria(const char *codigo, const char *nombre);
bool EsReferenciaBaliza(const char *codigo, const char *nombre);
// The low byte of the reference's type; -1 when both keys are missing or no reference is found.
int32_t ObtenTipoReferencia(const char *codigo, const char *nombre);
// True for type 0, and for type 5 when the product is connected (centralizada non-zero).
bool EsProductoCalculable(const ProductoColocado *producto);

// True when a reference of the program-wide list has a type outside 0 … 5; false for an empty or
// missing list.
bool HayReferenciasTipoDesconocido();
// When HayReferenciasTipoDesconocido: a warning (string 791 followed by the names of those
// references, one per line; title string 22; exclamation) owned by the window with the focus.
void AvisaReferenciasTipoDesconocido();

// True when the working catalogue is not a current one, or when the Catalogo of the product's
// reference differs from the working catalogue's name (any letter case). A product whose
// reference is not loaded is not known to belong to the working catalogue: true. False for null.
bool EsReferenciaDeOtroCatalogo(ProductoColocado *producto);
// True for a null name. False for a legacy catalogue name, without reloading anything. Otherwise
// the references are reloaded from the project database and the result is whether any used
// reference (Utilizados non-zero) belongs to a catalogue other than the named one; false when no
// list is loaded.
bool HayReferenciasDeOtroCatalogo(const char *catalogo);
