// Placed products as the tests put them on a plan: a new product with its own identifier in the
// plan's list, for the test to place and, where it needs, to record in the project database.
#pragma once

#include "core/caras_rotulo.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "database/modulo_datos_oledb.h"

#include <gtest/gtest.h>

// A new product of the reference and of the code (each when given) with a fresh identifier, added
// to the plan's product list (which must exist).
inline ProductoColocado *AnnadeProductoPrueba(Plano *plano, const char *referencia,
                                              const char *codigo = nullptr) {
  ProductoColocado *p = CreaProductoColocado();
  if (referencia) p->referencia = referencia;
  if (codigo) p->codigoReferencia = codigo;
  EXPECT_EQ(GeneraUuidProductoColocado(plano->productos, p), 0);
  ListaAnnade(plano->productos, p);
  return p;
}

// The product recorded in the project database as placed on the plan.
inline void RegistraProductoPrueba(ProductoColocado *p, Plano *plano) {
  ASSERT_NE(ModuloDatosOLEDB, nullptr);
  EXPECT_EQ(ModuloDatosOLEDB->InsertaLuminariaColocada(p, plano), 0) << p->referencia.value_or("");
}

// A sign of the code on one face of the product (1, 2, 4, 8, 16), its sign table made when it has
// none.
inline void PonRotuloEnCaraPrueba(ProductoColocado *p, int32_t bitCara, int32_t codigo) {
  if (!p->tablaRotulos) p->tablaRotulos = CreaTablaCarasRotulo();
  p->tablaRotulos->caras[ObtenIndiceCara(bitCara)].codigoRotulo = codigo;
  p->carasConRotulo = static_cast<uint16_t>(p->carasConRotulo | bitCara);
}
