// The product manager's catalogue lists as tests and benchmarks build them in code: reference and
// sign-sheet lists that free what they hold, made the program's own, and their rows. Needs no test
// framework, so that the benchmarks use it too.
#pragma once

#include "core/ficha_rotulo.h"
#include "core/gestor_productos.h"
#include "core/lista.h"
#include "core/referencia_catalogo.h"

#include <cstdint>

// A new empty list that frees the references it holds.
inline Lista *CreaListaReferenciasPrueba() {
  Lista *refs = ListaCrea();
  ListaPonDestructor(refs, LiberaReferenciaCatalogo);
  return refs;
}

// A new reference of that name added to the list; the caller fills in the rest.
inline ReferenciaCatalogo *AnnadeReferenciaPrueba(Lista *refs, const char *nombre) {
  auto *r = new ReferenciaCatalogo();
  r->Referencia = nombre;
  ListaAnnade(refs, r);
  return r;
}

// An empty reference list as the program's own.
inline void VaciaListaReferenciasPrueba() { PonListaReferencias(CreaListaReferenciasPrueba()); }

// An empty sign-sheet list as the program's own.
inline void VaciaListaFichasRotuloPrueba() {
  Lista *fichas = ListaCrea();
  ListaPonDestructor(fichas, LiberaFichaRotulo);
  PonListaFichasRotulo(fichas);
}

// A sign sheet of the code, scope ("EVAC", "FIRE", "INFOR") and lighting kind ("EXT", "INT",
// "FOT", ...) added to the program's sign-sheet list; the caller gives it its sizes.
inline FichaRotulo *AnnadeFichaRotuloPrueba(int32_t codigo, const char *ambito, const char *iluminacion) {
  auto *f = new FichaRotulo();
  f->CodRotulo = codigo;
  f->Ambito = ambito;
  f->TipoIluminacion = iluminacion;
  ListaAnnade(ObtenListaFichasRotulo(), f);
  return f;
}
