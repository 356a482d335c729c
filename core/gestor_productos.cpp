/*
 * Holds the program-wide lists of catalogue references and sign sheets, and releases what their
 * records own. The lists are handed out as plain pointers, and installing another list frees the
 * previous one, so earlier pointers into it go dead. References are taken out and freed one by
 * one, each with its own element list, while sheet and element lists go whole to ListaDestruye.
 */
#include "core/gestor_productos.h"

#include "platform/mayusculas.h"

#include <string_view>

bool ReferenciasPreciosMezclados = false;

namespace {
Lista *g_referencias = nullptr;
Lista *g_fichas = nullptr;

std::string_view Recorta(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
} // namespace

Lista *ObtenListaReferencias() { return g_referencias; }

void PonListaReferencias(Lista *lista) {
  // Putting back the list already held must not free it, or the global would point at released
  // memory.
  if (g_referencias != lista) LiberaListaReferencias(g_referencias);
  g_referencias = lista;
}

Lista *ObtenListaFichasRotulo() { return g_fichas; }

void PonListaFichasRotulo(Lista *lista) {
  if (g_fichas != lista) LiberaListaFichasRotulo(g_fichas);
  g_fichas = lista;
}

FichaRotulo *BuscaFichaRotulo(int32_t codigo) {
  // 0 and -1 are refused before the search, so a sheet stored under either code cannot be found
  // here.
  if (codigo == 0 || codigo == -1) return nullptr;
  for (FichaRotulo *f : Elementos<FichaRotulo>(g_fichas)) {
    if (f && f->CodRotulo == codigo) return f;
  }
  return nullptr;
}

void LiberaCamposReferencia(ReferenciaCatalogo *r) {
  if (!r) return;
  r->Referencia.clear();
  r->FichNarel.reset();
  r->Catalogo.clear();
  r->Fabricante.clear();
  r->FichNarelP.reset();
  r->Codigos.reset();
  LiberaListaElementos(r->Elementos);
  // The record outlives this call, so it must not keep a pointer to the destroyed list.
  r->Elementos = nullptr;
}

void LiberaReferenciaCatalogo(void *referencia) {
  auto *r = static_cast<ReferenciaCatalogo *>(referencia);
  // The fields go first, while the record still exists. A null passes through both steps without
  // effect.
  LiberaCamposReferencia(r);
  delete r;
}

void LiberaListaReferencias(Lista *lista) {
  if (!lista) return;
  while (auto *r = static_cast<ReferenciaCatalogo *>(ListaExtraePrimero(lista))) {
    LiberaCamposReferencia(r);
    delete r;
  }
  ListaDestruye(lista);
}

void LiberaListaElementos(Lista *lista) { ListaDestruye(lista); }

void LiberaElementoConjunto(void *elemento) { delete static_cast<ElementoConjunto *>(elemento); }

bool EsElementoRotulo(const ElementoConjunto *e) {
  return e && e->TipoElto && IgualSinMayusculas(*e->TipoElto, "ELTO_ROTULO");
}

bool EsArticuloPrincipalElemento(const char *codigoConjunto, const ElementoConjunto *e) {
  if (!codigoConjunto || !e || !e->CodArticulo) return false;
  std::string_view codigo(codigoConjunto);
  // Without a '+', find gives npos and substr keeps the whole code. "AB12 + C3" is compared as
  // "AB12" once Recorta has removed the blank.
  codigo = codigo.substr(0, codigo.find('+'));
  return IgualSinMayusculas(Recorta(codigo), Recorta(*e->CodArticulo));
}

void LiberaFichaRotulo(void *ficha) { delete static_cast<FichaRotulo *>(ficha); }

void LiberaListaFichasRotulo(Lista *lista) { ListaDestruye(lista); }

void LiberaFichasRotulo() {
  LiberaListaFichasRotulo(g_fichas);
  g_fichas = nullptr;
}
