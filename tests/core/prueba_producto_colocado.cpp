/*
 * Checks how placed products are written to DSAL files, read back and copied. Two groups are
 * covered: LUMS, where a product comes with its sign faces, and SLLU, which holds the product
 * record alone. ImagenSlum builds the fixed record by hand, so the written file is compared byte
 * by byte before it is read back. Further cases feed in padded texts, face numbers out of range,
 * an unknown block and the older SLUM record.
 */
#include "core/producto_colocado.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comun/entorno_pruebas.h"
#include "core/bloques_prueba.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"

namespace {

class ProductoColocadoPrueba : public ::testing::Test {
protected:
  std::filesystem::path Ruta() { return CarpetaPrueba() / "p.dat"; }

  // Reads every LUMS and SLLU group of a DSAL file into one list each.
  void LeeGrupos(Lista *lums, Lista *sllu) {
    // The lists come in as parameters because ASSERT_EQ can only be used in a function that
    // returns void.
    BloqueFichero raiz{};
    ASSERT_EQ(AbreFicheroBloquesLectura("DSAL", Ruta(), raiz), 0);
    while (auto b = LeeCabeceraBloque(raiz)) {
      // Every block is either read or skipped, which leaves the file at the next header. One that
      // is left alone would have its contents taken for headers.
      if (EsEtiqueta(*b, "LUMS"))
        EXPECT_EQ(LeeListaProductosColocados(lums, *b), LECTURA_PRODUCTO_OK);
      else if (EsEtiqueta(*b, "SLLU"))
        EXPECT_EQ(LeeListaProductosCompatible(sllu, *b), LECTURA_PRODUCTO_OK);
      else
        SaltaBloque(*b);
    }
    CierraFicheroBloquesLectura();
  }
};

std::string ImagenSlum(const char *id) {
  // The pieces add up to 132 bytes, the number in the first field: 54 up to the last double, 20
  // more up to the identifier at offset 74, 38 for the identifier and 20 for the rest.
  std::string s = U16LE(132) + Ceros(4);
  for (double v : {1.0, 2.0, 3.0, 0.5, 0.25, 0.125}) s += F64LE(v);
  s += U16LE(2) + U32LE(77) + Ceros(12) + U16LE(4);
  std::string ident(id);
  // An identifier has 36 characters; the zero padding up to 38 also ends it as a C string.
  ident.resize(38, '\0');
  s += ident + Ceros(4) + U16LE(1) + U16LE(0x1F) + U16LE(2) + U16LE(6) + U16LE(8) + U16LE(16) + Ceros(4);
  return s;
}

TEST_F(ProductoColocadoPrueba, SlumEIrotConSusDesplazamientos) {
  ProductoColocado p;
  // Copies 36 characters and no terminator, so the string comparisons below count on the array
  // being zero after them.
  std::memcpy(p.idColocado, "0123456789abcdef0123456789abcdef0123", 36);
  p.referencia = "REF-1";
  p.x = 1.0, p.y = 2.0, p.z = 3.0, p.alfa = 0.5, p.beta = 0.25, p.gamma = 0.125;
  p.numRotulos = 2, p.numSerie = 77, p.tipo = 4, p.centralizada = 1;
  p.carasPosibles = 0x1F, p.carasObligadasEmergencia = 2, p.carasConRotulo = 6;
  p.carasObligadasSegunda = 8, p.carasFijas = 16;
  p.tablaRotulos = CreaTablaCarasRotulo();
  p.tablaRotulos->caras[2].codigoRotulo = 31;
  p.tablaRotulos->caras[2].nombreRotulo = "SALIDA";
  // The expected IRot block holds 2, the position in the table, and not this 9.
  p.tablaRotulos->caras[2].cara = 9; // the writer stores each face's place
  Lista *l = CreaListaProductosColocados();
  // The list frees its elements when destroyed, so it gets a copy of its own; `p` is on the stack.
  ListaAnnade(l, CopiaProductoColocado(&p));
  ASSERT_EQ(AbreFicheroBloquesEscritura("DSAL", Ruta()), 0);
  BloqueFichero raiz{};
  EXPECT_GT(EscribeListaProductosColocados(l, raiz), 0);
  EXPECT_GT(EscribeListaProductosCompatible(l, raiz), 0);
  ASSERT_EQ(CierraFicheroBloquesEscritura(4 + raiz.posicion), 0);

  const std::string slum = Bloque("SLum", ImagenSlum(p.idColocado) + "REF-1" + Ceros(1) + Ceros(1));
  // Fixed part of a face: 2 + 4 + 40 + 4 + 4 + 4 = 58 bytes, with the code 31 at offset 50,
  // followed by the name. The other four faces have no sign, and no block is expected for them.
  std::string irot = U16LE(58) + U32LE(2) + Ceros(40) + Ceros(4) + U32LE(31) + Ceros(4) + "SALIDA" + Ceros(1);
  EXPECT_EQ(LeeFicheroPrueba(Ruta()),
            Form("DSAL", Bloque("LUMS", Bloque("LUSE", slum + Bloque("ISen", Bloque("IRot", irot)))) +
                             Bloque("SLLU", slum)));

  Lista *lums = CreaListaProductosColocados(), *sllu = CreaListaProductosColocados();
  LeeGrupos(lums, sllu);
  ASSERT_EQ(ListaObtenNumElementos(lums), 1);
  ASSERT_EQ(ListaObtenNumElementos(sllu), 1);
  auto *leido = static_cast<ProductoColocado *>(ListaObtenElemento(lums, 1));
  EXPECT_STREQ(leido->idColocado, p.idColocado);
  EXPECT_EQ(leido->referencia, "REF-1");
  EXPECT_FALSE(leido->codigoReferencia);
  EXPECT_EQ(leido->carasFijas, 16);
  ASSERT_TRUE(ObtenCaraRotulo(leido, 2));
  EXPECT_EQ(ObtenCaraRotulo(leido, 2)->nombreRotulo, "SALIDA");
  // Valid faces run from 0 to 4; 5 gives null instead of reading past the table.
  EXPECT_EQ(ObtenCaraRotulo(leido, 5), nullptr);
  // SLLU carries no ISen block, so the product comes back without a table of faces.
  EXPECT_EQ(static_cast<ProductoColocado *>(ListaObtenElemento(sllu, 1))->tablaRotulos, nullptr);
  ListaDestruye(lums);
  ListaDestruye(sllu);
  ListaDestruye(l);
  // Only the table of `p` needs freeing here; the copy in the list had its own, already gone with
  // the list.
  LiberaTablaCarasRotulo(p.tablaRotulos);
}

TEST_F(ProductoColocadoPrueba, TextosYCarasAlLeer) {
  std::string sinRotulo = Bloque("ISen", "");
  // Two face numbers outside 0 to 4: 7 here, and -1 in the next block, written as 0xFFFFFFFF.
  std::string irot7 = U16LE(58) + U32LE(7) + Ceros(44) + U32LE(12) + Ceros(4) + "EVAC" + Ceros(1);
  std::string irotNeg = U16LE(58) + U32LE(0xFFFFFFFF) + Ceros(44) + U32LE(13) + Ceros(4) + "X" + Ceros(1);
  EscribeFicheroPrueba(
      Ruta(),
      Form("DSAL",
           Bloque("LUMS",
                  Bloque("LUSE", Bloque("SLum", ImagenSlum("a") + "R1   " + Ceros(1) + "   " + Ceros(1)) +
                                     sinRotulo) +
                      Bloque("LUSE", Bloque("SLum", ImagenSlum("b") + "R2" + Ceros(1) + "C2 " + Ceros(1)) +
                                         Bloque("ISen", Bloque("IRot", irot7) + Bloque("IRot", irotNeg) +
                                                            Bloque("zzzz", "")))) +
               Bloque("SLLU", Bloque("SLUM", Ceros(4) + F64LE(4) + F64LE(5) + F64LE(6) + Ceros(24) +
                                                 "Vieja " + Ceros(1)))));
  Lista *lums = CreaListaProductosColocados(), *sllu = CreaListaProductosColocados();
  LeeGrupos(lums, sllu);
  ASSERT_EQ(ListaObtenNumElementos(lums), 2);
  auto *a = static_cast<ProductoColocado *>(ListaObtenElemento(lums, 1));
  // Trailing blanks in the stored text are dropped, "R1   " reading as "R1".
  EXPECT_EQ(a->referencia, "R1");
  EXPECT_FALSE(a->codigoReferencia); // blanks only: no code
  ASSERT_TRUE(a->tablaRotulos);      // an empty ISen gives five empty faces
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(a->tablaRotulos->caras[i].cara, i);
    EXPECT_EQ(a->tablaRotulos->caras[i].codigoRotulo, 0);
  }
  auto *b = static_cast<ProductoColocado *>(ListaObtenElemento(lums, 2));
  EXPECT_EQ(b->codigoReferencia, "C2");
  const CaraRotulo *c2 = ObtenCaraRotulo(b, 2);
  EXPECT_EQ(c2->cara, 2); // stored index 7 goes to slot 2
  EXPECT_EQ(c2->codigoRotulo, 12);
  EXPECT_EQ(c2->nombreRotulo, "EVAC");
  // No face took code 13, so the block numbered -1 was discarded. The unknown zzzz block beside it
  // did not stop the read.
  for (int i : {0, 1, 3, 4}) EXPECT_EQ(ObtenCaraRotulo(b, i)->codigoRotulo, 0);
  ASSERT_EQ(ListaObtenNumElementos(sllu), 1);
  auto *v = static_cast<ProductoColocado *>(ListaObtenElemento(sllu, 1));
  EXPECT_EQ(v->referencia, "Vieja");
  EXPECT_EQ(v->x, 4.0);
  EXPECT_EQ(v->z, 6.0);
  // The older record starts with zeros and has 52 fixed bytes, so the 132 does not come from the
  // file: the reader fills in the current size, and leaves the identifier empty because there is
  // none to read.
  EXPECT_EQ(v->tamano, 132);
  EXPECT_STREQ(v->idColocado, "");
  ListaDestruye(lums);
  ListaDestruye(sllu);
}

// A copy stands for the same product and keeps its identifier, while a duplicate is a new product
// and gets another.
TEST_F(ProductoColocadoPrueba, CopiaYDuplicado) {
  ProductoColocado *p = CreaProductoColocado();
  EXPECT_EQ(std::strlen(p->idColocado), 36u);
  p->tablaRotulos = CreaTablaCarasRotulo();
  p->tablaRotulos->caras[1].nombreRotulo = "A";
  ProductoColocado *c = CopiaProductoColocado(p);
  ProductoColocado *d = DuplicaProductoColocado(nullptr, p);
  EXPECT_STREQ(c->idColocado, p->idColocado);
  EXPECT_STRNE(d->idColocado, p->idColocado);
  EXPECT_NE(c->tablaRotulos, p->tablaRotulos);
  EXPECT_EQ(c->tablaRotulos->caras[1].nombreRotulo, "A");
  EXPECT_EQ(CopiaProductoColocado(nullptr), nullptr);
  // All three are freed separately, so a table of faces shared between them would be released
  // twice.
  for (auto *x : {p, c, d}) LiberaProductoColocado(x);
}

} // namespace
