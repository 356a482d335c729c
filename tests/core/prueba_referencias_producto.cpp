/*
 * Checks how products are tied to catalogue references and what a reference's type allows. Lookup
 * by code or name is the base: the predicates on references find the reference first and then
 * judge its type, so a failed lookup gives type -1 and a negative answer. Other tests cover the
 * search for a placed product by identifier, the warning about unknown types and the detection of
 * references from another catalogue. The fixture tests work on a shared reference list and current
 * plan, and read warnings back from the recorded message boxes.
 */
#include "core/referencias_producto.h"

#include "core/tabla_cadenas.h"
#include "productos_prueba.h"

#include "platform/caja_mensaje.h"

namespace {
using Referencias = ProductosPrueba;

// One row of the type table. The field calculable is a number because the function has three
// results: 0, 1, and 2 for type 5.
struct CasoTipo {
  int32_t tipo;
  int calculable;
  bool luminoso, luminaria, baliza;
};

TEST(TiposProducto, TablaDePredicadosPorTipo) {
  // 0x104 has low byte 4, so it must answer exactly as type 4 does. Type -1 matches no known type
  // and fails everything.
  const CasoTipo casos[] = {
      {0, 1, true, true, false},     {1, 0, false, false, false},
      {2, 0, false, false, false},   {3, 0, true, true, false},
      {4, 0, true, false, true},     {5, 2, true, true, false},
      {6, 0, false, false, false},   {-1, 0, false, false, false},
      {0x104, 0, true, false, true}, // only the low byte counts
  };
  for (const CasoTipo &c : casos) {
    SCOPED_TRACE(c.tipo);
    EXPECT_EQ(EsTipoCalculable(c.tipo), c.calculable);
    EXPECT_EQ(EsTipoLuminoso(c.tipo), c.luminoso);
    EXPECT_EQ(EsTipoLuminaria(c.tipo), c.luminaria);
    EXPECT_EQ(EsTipoBaliza(c.tipo), c.baliza);
  }
}

TEST_F(Referencias, BuscaQuitaBlancosFinalesYPrefiereElCodigo) {
  ReferenciaCatalogo *a = AnnadeReferencia("LUM A", "C-1");
  ReferenciaCatalogo *b = AnnadeReferencia("LUM B");
  ReferenciaCatalogo *blanca = AnnadeReferencia("BLANCA", " ");

  // These are writable arrays because the lookup trims the texts in place; a string literal must
  // not be modified.
  char codigo[] = "c-1  ";
  char nombre[] = "lum b ";
  // The code points to one reference and the name to the other: the code wins, whatever its letter
  // case.
  EXPECT_EQ(BuscaReferencia(codigo, nombre), a);
  EXPECT_STREQ(codigo, "c-1"); // the caller's texts lost their trailing blanks
  EXPECT_STREQ(nombre, "lum b");

  char otro[] = "C-9";
  char nombreB[] = "LUM B";
  EXPECT_EQ(BuscaReferencia(otro, nombreB), nullptr); // a code that matches nothing: the name is not used
  EXPECT_EQ(BuscaReferencia(nullptr, nombreB), b);

  // A code made only of blanks keeps one blank and is still a code.
  char blancos[] = "   ";
  // The three blanks shrink to one, which equals the code of BLANCA, so the valid name LUM B is
  // not tried.
  EXPECT_EQ(BuscaReferencia(blancos, nombreB), blanca);
  EXPECT_STREQ(blancos, " ");

  // The cast selects the character-pointer form; optional strings have their own, used below. With
  // neither code nor name there is nothing to find.
  EXPECT_EQ(BuscaReferencia(static_cast<char *>(nullptr), nullptr), nullptr);

  // An optional without a value plays the part of null, and a tab counts as a trailing blank. The
  // caller's string is trimmed here too.
  std::optional<std::string> cod = "C-1\t", nom;
  EXPECT_EQ(BuscaReferencia(cod, nom), a);
  EXPECT_EQ(cod, "C-1");
}

TEST_F(Referencias, PredicadosDeReferencia) {
  AnnadeReferencia("LUZ", "C-0", 0);
  AnnadeReferencia("BAL", nullptr, 4);
  AnnadeReferencia("RARA", nullptr, 9);
  EXPECT_EQ(EsReferenciaCalculable("C-0", nullptr), 1);
  EXPECT_TRUE(EsReferenciaLuminaria("c-0 ", "otra"));
  EXPECT_TRUE(EsReferenciaBaliza(nullptr, "bal"));
  EXPECT_FALSE(EsReferenciaLuminaria(nullptr, "BAL"));
  EXPECT_TRUE(EsReferenciaLuminosa(nullptr, "BAL"));
  EXPECT_EQ(ObtenTipoReferencia(nullptr, "RARA"), 9);
  EXPECT_FALSE(EsReferenciaLuminosa(nullptr, "RARA")); // an unknown type fails every predicate
  // -1 means that no reference was found, which differs from 9 above: a reference found with a
  // type that is not known.
  EXPECT_EQ(ObtenTipoReferencia(nullptr, nullptr), -1);
  EXPECT_EQ(ObtenTipoReferencia(nullptr, "NADA"), -1);
  EXPECT_EQ(EsReferenciaCalculable(nullptr, "NADA"), 0);
}

TEST(ProductoCalculable, TipoCincoSoloConectado) {
  ProductoColocado p;
  EXPECT_FALSE(EsProductoCalculable(nullptr));
  p.tipo = 0;
  EXPECT_TRUE(EsProductoCalculable(&p));
  p.tipo = 5;
  EXPECT_FALSE(EsProductoCalculable(&p));
  // Type 5 needs this field set to be calculable. It stays set for type 3 below, which shows that
  // it does not help other types.
  p.centralizada = 1;
  EXPECT_TRUE(EsProductoCalculable(&p));
  p.tipo = 3;
  EXPECT_FALSE(EsProductoCalculable(&p));
}

TEST_F(Referencias, BuscaProductoColocadoPorIdentificadorSinMayusculas) {
  ProductoColocado *p = Coloca("A");
  // Overwrites the identifier given on placement so that the test can search for a known text. The
  // whole identifier must match: the prefix "abcd" finds nothing.
  std::strcpy(p->idColocado, "abcd-ef");
  Coloca("B");
  EXPECT_EQ(BuscaProductoColocado("ABCD-EF", ObtenPlanoActual()->productos), p);
  EXPECT_EQ(BuscaProductoColocado("abcd", ObtenPlanoActual()->productos), nullptr);
  EXPECT_EQ(BuscaProductoColocado(nullptr, ObtenPlanoActual()->productos), nullptr);
}

TEST_F(Referencias, AvisoDeTiposDesconocidosNombraCadaReferencia) {
  EXPECT_FALSE(HayReferenciasTipoDesconocido());
  AnnadeReferencia("BUENA", nullptr, 5);
  AvisaReferenciasTipoDesconocido();
  EXPECT_TRUE(ObtenCajasMostradas().empty());

  AnnadeReferencia("NUEVA 1", nullptr, 6);
  AnnadeReferencia("NUEVA 2", nullptr, 200);
  ASSERT_TRUE(HayReferenciasTipoDesconocido());
  AvisaReferenciasTipoDesconocido();
  // Both unknown references share a single box, their names separated by a line break with none
  // after the last.
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  const CajaMensajeMostrada &c = ObtenCajasMostradas()[0];
  EXPECT_EQ(c.texto, std::string(TextoCadena(791)) + "NUEVA 1\nNUEVA 2");
  EXPECT_TRUE(c.texto.ends_with("referencias:\n\nNUEVA 1\nNUEVA 2"));
  EXPECT_EQ(c.titulo, "Gestor de Productos");
  // The mask keeps the icon bits of the message box type, so the buttons chosen do not affect the
  // check.
  EXPECT_EQ(c.tipo & 0xF0u, MB_ICONEXCLAMATION);
}

TEST_F(Referencias, OtroCatalogo) {
  ProductoColocado *p = Coloca("A");
  // The product is judged through its reference, and "cat_a" equals the working catalogue CAT_A
  // without regard to letter case.
  AnnadeReferencia("A", nullptr, 0, "cat_a");
  PonCatalogo("CAT_A", false);
  EXPECT_FALSE(EsReferenciaDeOtroCatalogo(p));
  PonCatalogo("CAT_B", false);
  EXPECT_TRUE(EsReferenciaDeOtroCatalogo(p));
  PonCatalogo("ESP_000", false); // a legacy working catalogue is never the reference's own
  EXPECT_TRUE(EsReferenciaDeOtroCatalogo(p));
  EXPECT_FALSE(EsReferenciaDeOtroCatalogo(nullptr));

  // No data module here: the loaded list is judged as it is.
  auto *r = static_cast<ReferenciaCatalogo *>(ListaObtenElemento(ObtenListaReferencias(), 1));
  // ESP_000 is still the working catalogue here. Null answers yes even for an unused reference,
  // while passing that same name answers no, so the two calls are not interchangeable.
  EXPECT_TRUE(HayReferenciasDeOtroCatalogo(nullptr));
  EXPECT_FALSE(HayReferenciasDeOtroCatalogo("ESP_000"));
  EXPECT_FALSE(HayReferenciasDeOtroCatalogo("CAT_B")); // not used
  r->Utilizados = 2;
  // The same question changes its answer once the reference has units in use, and goes back to no
  // when the catalogue named is the reference's own.
  EXPECT_TRUE(HayReferenciasDeOtroCatalogo("CAT_B"));
  EXPECT_FALSE(HayReferenciasDeOtroCatalogo("Cat_A"));
}
} // namespace
