// Fixture of the product-manager tests: a fresh project and current plan, a reference list and a
// sign-sheet list built in code.
#pragma once

#include "comun/listas_catalogo_prueba.h"
#include "database/enlace_catalogo.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class ProductosPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    VaciaListaReferenciasPrueba();
    VaciaListaFichasRotuloPrueba();
  }

  ReferenciaCatalogo *AnnadeReferencia(const char *nombre, const char *codigo = nullptr, int16_t tipo = 0,
                                       const char *catalogo = "CAT_A") {
    ReferenciaCatalogo *r = AnnadeReferenciaPrueba(ObtenListaReferencias(), nombre);
    if (codigo) r->Codigos = codigo;
    r->TipoDpOrbel = tipo;
    r->Catalogo = catalogo;
    return r;
  }
  // A sign element of a reference's set.
  static ElementoConjunto *AnnadeElemento(ReferenciaCatalogo *r, int32_t codElto, int32_t cara, bool fija,
                                          const char *tipo = "ELTO_ROTULO") {
    if (!r->Elementos) {
      r->Elementos = ListaCrea();
      ListaPonDestructor(r->Elementos, LiberaElementoConjunto);
    }
    auto *e = new ElementoConjunto();
    e->CodElto = codElto;
    e->CaraElto = cara;
    e->EsCaraEltoFija = fija ? 1 : 0;
    e->TipoElto = tipo;
    ListaAnnade(r->Elementos, e);
    return e;
  }
  FichaRotulo *AnnadeFicha(int32_t codigo, const char *nombre, const char *ambito = "EVAC",
                           const char *iluminacion = "FOTOLUM", double anchura = -1, double altura = -1) {
    FichaRotulo *f = AnnadeFichaRotuloPrueba(codigo, ambito, iluminacion);
    f->Nombre = nombre;
    f->Anchura = anchura;
    f->Altura = altura;
    return f;
  }
  // A product placed on the given plan (the current plan by default).
  ProductoColocado *Coloca(const char *ref, const char *codigo = nullptr, Plano *plano = nullptr) {
    Plano *pl = plano ? plano : ObtenPlanoActual();
    if (!pl->productos) pl->productos = CreaListaProductosColocados();
    ProductoColocado *p = CreaProductoColocado();
    if (ref) p->referencia = ref;
    if (codigo) p->codigoReferencia = codigo;
    ListaAnnade(pl->productos, p);
    return p;
  }
  static void PonCatalogo(const char *nombre, bool tablas) {
    PonInfoCatalogoProyecto(ObtenProyecto(), nombre, "", "EUR", 2, 1, tablas ? 1 : 0);
    // The working catalogue is the link's: the one the project was opened with.
    IniciaEnlaceCatalogo(ObtenProyecto()->catalogo, "", nullptr, nullptr, 7.03);
  }
};
