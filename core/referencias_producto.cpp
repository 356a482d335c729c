/*
 * Finds catalogue references by code or name and answers questions about their type and catalogue.
 * The public searches end in one linear scan, Busca; they differ in the list they use and in
 * whether the given texts are trimmed in place first. The type predicates work on the low byte of
 * a type number, and their reference versions look the type up and pass it on. Nothing is cached
 * here, so answers follow the program-wide list as it stands at the moment of the call.
 */
#include "core/referencias_producto.h"

#include "core/gestor_productos.h"
#include "core/lista.h"
#include "core/producto_colocado.h"
#include "core/tabla_cadenas.h"
#include "core/textos.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"

#include "platform/caja_mensaje.h"
#include "platform/mayusculas.h"
#include "platform/ventanas.h"

#include <cstring>
#include <string_view>

namespace {
// The text without its trailing blanks, as QuitaBlancosFinales leaves it.
std::string_view SinBlancosFinales(const char *texto) {
  // Stopping at one character keeps a text of blanks as a single blank instead of an empty text.
  // The view points into the given text and is usable only while that text lives.
  std::string_view t(texto);
  while (t.size() > 1 && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// Only a null code leads to the search by name; an empty text still counts as a code. When several
// references match, the first in list order wins.
ReferenciaCatalogo *Busca(Lista *lista, const char *codigo, const char *nombre) {
  if (!codigo && !nombre) return nullptr;
  const int32_t n = ListaObtenNumElementos(lista);
  if (codigo) {
    const std::string_view c = SinBlancosFinales(codigo);
    for (int32_t i = 1; i <= n; ++i) {
      auto *r = static_cast<ReferenciaCatalogo *>(ListaObtenElemento(lista, i));
      // References that have no code are passed over, so they can be found by name only.
      if (r && r->Codigos && IgualSinMayusculas(*r->Codigos, c)) return r;
    }
    return nullptr;
  }
  const std::string_view nom = SinBlancosFinales(nombre);
  for (int32_t i = 1; i <= n; ++i) {
    auto *r = static_cast<ReferenciaCatalogo *>(ListaObtenElemento(lista, i));
    if (r && IgualSinMayusculas(r->Referencia, nom)) return r;
  }
  return nullptr;
}

// Masking also turns negative numbers into a byte: 0x0104 gives 4, and -1 gives 255, which lies
// outside the known types.
int32_t TipoBajo(int32_t tipo) { return tipo & 0xFF; }
} // namespace

ReferenciaCatalogo *BuscaReferenciaEnLista(Lista *lista, char *codigo, char *nombre) {
  QuitaBlancosFinales(codigo);
  QuitaBlancosFinales(nombre);
  return Busca(lista, codigo, nombre);
}

// Only texts that hold a value are trimmed; a missing one reaches the search as null.
ReferenciaCatalogo *BuscaReferenciaEnLista(Lista *lista, std::optional<std::string> &codigo,
                                           std::optional<std::string> &nombre) {
  if (codigo) QuitaBlancosFinales(*codigo);
  if (nombre) QuitaBlancosFinales(*nombre);
  return Busca(lista, TextoONulo(codigo), TextoONulo(nombre));
}

ReferenciaCatalogo *BuscaReferencia(char *codigo, char *nombre) {
  return BuscaReferenciaEnLista(ObtenListaReferencias(), codigo, nombre);
}

ReferenciaCatalogo *BuscaReferencia(std::optional<std::string> &codigo, std::optional<std::string> &nombre) {
  return BuscaReferenciaEnLista(ObtenListaReferencias(), codigo, nombre);
}

ReferenciaCatalogo *BuscaReferenciaSinCambiar(Lista *lista, const char *codigo, const char *nombre) {
  return Busca(lista, codigo, nombre);
}

// The product is not const because the search trims its code and name.
ReferenciaCatalogo *BuscaReferenciaProducto(ProductoColocado *producto) {
  if (!producto) return nullptr;
  return BuscaReferencia(producto->codigoReferencia, producto->referencia);
}

ProductoColocado *BuscaProductoColocado(const char *idColocado, Lista *productos) {
  if (!idColocado) return nullptr;
  for (ProductoColocado *p : Elementos<ProductoColocado>(productos)) {
    // The stored identifier is read up to the size of its array at most, so it needs no
    // terminating zero.
    if (p && IgualSinMayusculas(std::string_view(p->idColocado, strnlen(p->idColocado, kTamIdentificador)),
                                idColocado))
      return p;
  }
  return nullptr;
}

void LiberaElementoProductoColocado(void *producto) {
  if (producto) LiberaProductoColocado(static_cast<ProductoColocado *>(producto));
}

int EsTipoCalculable(int32_t tipo) {
  switch (TipoBajo(tipo)) {
  case 0: return 1;
  case 5: return 2;
  default: return 0;
  }
}

bool EsTipoLuminoso(int32_t tipo) {
  const int32_t t = TipoBajo(tipo);
  return t == 0 || t == 3 || t == 4 || t == 5;
}

bool EsTipoLuminaria(int32_t tipo) {
  const int32_t t = TipoBajo(tipo);
  return t == 0 || t == 3 || t == 5;
}

bool EsTipoBaliza(int32_t tipo) { return TipoBajo(tipo) == 4; }

// It uses the search that leaves the texts alone, which lets the reference predicates take const
// texts.
int32_t ObtenTipoReferencia(const char *codigo, const char *nombre) {
  const ReferenciaCatalogo *r = BuscaReferenciaSinCambiar(ObtenListaReferencias(), codigo, nombre);
  return r ? TipoBajo(r->TipoDpOrbel) : -1;
}

// A missing reference gives -1, which no predicate accepts.
int EsReferenciaCalculable(const char *codigo, const char *nombre) {
  return EsTipoCalculable(ObtenTipoReferencia(codigo, nombre));
}
bool EsReferenciaLuminosa(const char *codigo, const char *nombre) {
  return EsTipoLuminoso(ObtenTipoReferencia(codigo, nombre));
}
bool EsReferenciaLuminaria(const char *codigo, const char *nombre) {
  return EsTipoLuminaria(ObtenTipoReferencia(codigo, nombre));
}
bool EsReferenciaBaliza(const char *codigo, const char *nombre) {
  return EsTipoBaliza(ObtenTipoReferencia(codigo, nombre));
}

bool EsProductoCalculable(const ProductoColocado *producto) {
  if (!producto) return false;
  return producto->tipo == 0 || (producto->tipo == 5 && producto->centralizada != 0);
}

// The low byte runs from 0 to 255, so one test above 5 finds negative types as well.
bool HayReferenciasTipoDesconocido() {
  Lista *lista = ObtenListaReferencias();
  for (ReferenciaCatalogo *r : Elementos<ReferenciaCatalogo>(lista)) {
    if (r && TipoBajo(r->TipoDpOrbel) > 5) return true;
  }
  return false;
}

// The list is walked twice: first to learn whether there is anything to warn about, then to
// collect the names. The line break goes before each name except the first, which directly follows
// string 791.
void AvisaReferenciasTipoDesconocido() {
  if (!HayReferenciasTipoDesconocido()) return;
  std::string texto = TextoCadena(791);
  bool primero = true;
  Lista *lista = ObtenListaReferencias();
  for (ReferenciaCatalogo *r : Elementos<ReferenciaCatalogo>(lista)) {
    if (!r || TipoBajo(r->TipoDpOrbel) <= 5) continue;
    if (!primero) texto += '\n';
    texto += r->Referencia;
    primero = false;
  }
  MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(22), MB_ICONEXCLAMATION);
}

// The working catalogue is tested first, so no reference is looked up when it is not a current
// one. A product whose reference is missing counts as foreign before its Catalogo would be read.
bool EsReferenciaDeOtroCatalogo(ProductoColocado *producto) {
  if (!producto) return false;
  const char *trabajo = ObtenNombreCatalogoTrabajo();
  if (!EsCatalogoNuevo(trabajo)) return true;
  const ReferenciaCatalogo *r = BuscaReferenciaProducto(producto);
  return !r || !IgualSinMayusculas(r->Catalogo, trabajo);
}

bool HayReferenciasDeOtroCatalogo(const char *catalogo) {
  if (!catalogo) return true;
  if (!EsCatalogoNuevo(catalogo)) return false;
  // The reload rebuilds the list, so it has to come before the list is fetched below, and
  // reference pointers a caller kept from earlier are no longer valid. Without a data module the
  // list is used as it is.
  if (ModuloDatosOLEDB) ModuloDatosOLEDB->CargaReferencias();
  Lista *lista = ObtenListaReferencias();
  // Unused references are ignored, so a foreign reference that is merely listed does not make the
  // result true.
  for (ReferenciaCatalogo *r : Elementos<ReferenciaCatalogo>(lista)) {
    if (r && r->Utilizados != 0 && !IgualSinMayusculas(r->Catalogo, catalogo)) return true;
  }
  return false;
}
