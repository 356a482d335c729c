/*
 * Checks how a plan's placed luminaires and stairs are brought into line with the PRODUCTOS table
 * after products have changed. A test writes product rows, loads the reference list, builds
 * records on plano_, runs a refresh and compares the records with the stored PRODUCTOSUTILIZADOS
 * rows. Luminaires take name, code, type and sign state from their product; stairs take the same
 * identity for their marker lights and warn when the product has stopped being one. A refresh
 * returns 1 when something changed, 0 when all was in line and -1 when a row could not be
 * rewritten.
 */
#include "core/escalera.h"
#include "core/gestor_productos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "comun/productos_plano_prueba.h"
#include "comun/proyecto_prueba.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fs = std::filesystem;

namespace {
class Refresco : public ProyectoPrueba {
protected:
  // The identifier must be the one that hand-written rows carry in IdPlano. Boxes shown by the
  // preparation are cleared so that the notices can be counted from zero.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    std::strcpy(plano_.identificador, "PLANO-1");
    plano_.productos = CreaListaProductosColocados();
    plano_.escaleras = CreaListaEscaleras();
    LimpiaCajasMostradas();
  }
  // The lists own the records added to them, so freeing the lists frees those too; the pointers
  // are then cleared because plano_ outlives this call.
  void TearDown() override {
    ListaDestruye(plano_.productos);
    DestruyeListaEscaleras(plano_.escaleras);
    plano_.productos = plano_.escaleras = nullptr;
  }
  // Gives the row as one text with its columns joined by "|", such as "LUZ NUEVA|3|0".
  std::string Texto(const std::string &sql, const std::vector<ValorBaseDatos> &p = {}) {
    return FilaConsultaPrueba(m().ConexionMDB, sql, p);
  }
  // The record belongs to the plan's list, so the returned pointer is valid until that list is
  // destroyed. It is not stored in the database until InsertaLuminariaColocada is called.
  ProductoColocado *Luminaria(const char *nombre, const char *codigo, int16_t rotulos) {
    ProductoColocado *p = AnnadeProductoPrueba(&plano_, nombre, codigo);
    p->numRotulos = rotulos;
    return p;
  }
  // A null code or name leaves that field without a value, which is not the same as an empty text.
  // The stair goes into the plan's list, which frees it.
  Escalera *EscaleraConBalizas(const char *codigo, const char *nombre, uint8_t tipo) {
    Escalera *e = CreaEscalera();
    e->balizas = CreaBaseEscalera();
    if (codigo) e->balizas->codigo = codigo;
    if (nombre) e->balizas->referencia = nombre;
    e->balizas->tipoProducto = tipo;
    AnnadeEscalera(plano_.escaleras, e);
    return e;
  }
  // Writes the fields in the order that CasoRotulos::esperado uses, so the two can be compared as
  // text.
  static std::string Caras(const ProductoColocado *p) {
    return std::to_string(p->numRotulos) + " " + std::to_string(p->carasConRotulo) + " " +
           std::to_string(p->carasPosibles) + " " + std::to_string(p->carasObligadasEmergencia) + " " +
           std::to_string(p->carasObligadasSegunda);
  }
  Plano plano_;
};

// One products row (sign columns as SQL literals) and one luminaire with its sign state.
struct CasoRotulos {
  const char *regla;
  // These texts are pasted into the INSERT as they stand, so a text value carries its own quotes,
  // as in "'CAT'", and NULL can be given.
  const char *catalogo, *numRotulos, *posibles, *factorFlujo, *obligadaEmerg, *obligadaPRed;
  // The sign state of the luminaire before the refresh. The faces are bit masks: 7 is three faces,
  // 3 is two.
  int16_t rotulos;
  uint16_t conRotulo, carasPosibles, obligadaE, obligadaP;
  const char *esperado; // sign count, faces with signs, possible, mandatory Emerg, mandatory PRed
  // 1 when the refresh had to change the luminaire, 0 when it already conformed.
  int resultado;
};
} // namespace

TEST_F(Refresco, ReglasDelEstadoDeRotulos) {
  // The letter tells what the product row offers. A: no catalogue. B: a catalogue but no sign
  // count. C: a sign count and its possible faces. D: a sign count without possible faces. For
  // example, in C a luminaire with one sign on face 1 meets possible faces 6 and mandatory faces 4
  // and 2, so its sign moves to face 4 and it ends as "1 4 6 4 2". In B a flux factor of 0.5 lets
  // one of two signs stay, while -1 removes them.
  const CasoRotulos casos[] = {
      {"A sin catálogo: un rótulo sin cara", "NULL", "NULL", "NULL", "-1", "NULL", "NULL", 1, 0, 4, 2, 2,
       "1 1 1 0 0", 1},
      {"A sin catálogo: rótulo con cara", "NULL", "NULL", "NULL", "-1", "NULL", "NULL", 1, 2, 2, 0, 0,
       "1 2 2 0 0", 0},
      {"B 3 rótulos, sin factor", "'CAT'", "NULL", "NULL", "-1", "NULL", "NULL", 3, 7, 7, 0, 0, "0 0 1 0 0",
       1},
      {"B 2 rótulos, con factor", "'CAT'", "NULL", "NULL", "0.5", "NULL", "NULL", 2, 3, 3, 0, 0, "1 1 1 0 0",
       1},
      {"B 1 rótulo, sin factor", "'CAT'", "NULL", "NULL", "-1", "NULL", "NULL", 1, 1, 1, 0, 0, "0 0 1 0 0",
       1},
      {"B 1 rótulo ya en su sitio", "'CAT'", "NULL", "NULL", "0.5", "NULL", "NULL", 1, 1, 1, 0, 0,
       "1 1 1 0 0", 0},
      {"B sin rótulos, caras de otro", "'CAT'", "NULL", "NULL", "0.5", "NULL", "NULL", 0, 0, 4, 0, 0,
       "0 0 1 0 0", 1},
      {"B cuenta negativa", "'CAT'", "NULL", "NULL", "-1", "NULL", "NULL", -1, 3, 3, 3, 3, "-1 3 3 3 3", 0},
      {"C rótulo genérico en producto sin rótulos", "'CAT'", "0", "6", "-1", "4", "2", 1, 1, 1, 0, 0,
       "1 4 6 4 2", 1},
      {"C cuenta del producto", "'CAT'", "2", "3", "-1", "0", "0", 0, 0, 1, 0, 0, "2 3 3 0 0", 1},
      {"C ya conforme", "'CAT'", "1", "1", "-1", "1", "0", 1, 1, 1, 1, 0, "1 1 1 1 0", 0},
      {"D 3 rótulos, el producto uno", "'CAT'", "1", "NULL", "-1", "NULL", "NULL", 3, 7, 7, 0, 0, "1 1 1 1 1",
       1},
      {"D 1 rótulo conforme", "'CAT'", "2", "NULL", "-1", "NULL", "NULL", 1, 1, 1, 1, 1, "1 1 1 1 1", 0},
      {"D 1 rótulo, producto sin rótulos", "'CAT'", "0", "NULL", "-1", "NULL", "NULL", 1, 0, 1, 1, 1,
       "1 1 1 0 0", 1},
      {"D sin rótulos, el producto uno", "'CAT'", "1", "NULL", "-1", "NULL", "NULL", 0, 0, 2, 0, 0,
       "1 1 1 1 1", 1},
      {"D sin rótulos conforme", "'CAT'", "3", "NULL", "-1", "NULL", "NULL", 0, 0, 1, 0, 0, "0 0 1 0 0", 0},
  };
  for (const CasoRotulos &c : casos) {
    // Adds the rule's text to a failure message, which would otherwise not tell which case of the
    // loop failed.
    SCOPED_TRACE(c.regla);
    // Both tables and the record list start empty in each case. The final query has no WHERE and
    // relies on there being a single placed row.
    Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS");
    Ejecuta("DELETE FROM PRODUCTOS");
    ListaDestruye(plano_.productos);
    plano_.productos = CreaListaProductosColocados();
    Ejecuta(std::string("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, TipoDpOrbel, Utilizados, "
                        "Catalogo, NumRotulos, "
                        "PosiblePosicionRotulo, FactorFlujoAccRotulo, ObligadaPosicionRotuloEmerg, "
                        "ObligadaPosicionRotuloPRed) VALUES (1, 'P', 'C', 0, 0, ") +
            c.catalogo + ", " + c.numRotulos + ", " + c.posibles + ", " + c.factorFlujo + ", " +
            c.obligadaEmerg + ", " + c.obligadaPRed + ")");
    // Must follow the insert: the module works from a loaded reference list, and storing or
    // rewriting a luminaire needs its product in it.
    ASSERT_EQ(m().CargaReferencias(), 0);
    ProductoColocado *l = Luminaria("P", "C", c.rotulos);
    // Set before the luminaire is stored, so that row and record start equal and any later
    // difference comes from the refresh.
    l->carasConRotulo = c.conRotulo;
    l->carasPosibles = c.carasPosibles;
    l->carasObligadasEmergencia = c.obligadaE;
    l->carasObligadasSegunda = c.obligadaP;
    ASSERT_EQ(m().InsertaLuminariaColocada(l, &plano_), 0);
    EXPECT_EQ(m().ActualizaReferenciasLuminarias(&plano_), c.resultado);
    EXPECT_EQ(Caras(l), c.esperado);
    // The stored row follows the record.
    EXPECT_EQ(Texto("SELECT Rotulo, PosicionRotulo, PosiblePosicionRotulo, ObligadaPosicionRotuloEmerg, "
                    "ObligadaPosicionRotuloPRed FROM PRODUCTOSUTILIZADOS"),
              std::to_string(l->numRotulos) + "|" + std::to_string(l->carasConRotulo) + "|" +
                  std::to_string(l->carasPosibles) + "|" + std::to_string(l->carasObligadasEmergencia) + "|" +
                  std::to_string(l->carasObligadasSegunda));
  }
}

// The three records reach their product in different ways: by code although the name is old, by
// name alone, and by name with a product that has no code. The refresh is then run again to show
// that it settles.
TEST_F(Refresco, IdentidadYFilasIncompletas) {
  Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, TipoDpOrbel, Utilizados, Catalogo) VALUES "
          "(1, 'LUZ NUEVA', 'K1', 3, 0, 'CAT'), (2, 'Señal', 'K2', 1, 0, 'CAT'), (3, 'BLOQUE', NULL, 5, 0, "
          "'CAT')");
  ASSERT_EQ(m().CargaReferencias(), 0);
  ProductoColocado *porCodigo = Luminaria("LUZ VIEJA", "k1", 0); // new name and type by its code
  porCodigo->tipo = 5;
  porCodigo->centralizada = 1;
  ProductoColocado *sinCodigo = Luminaria("señal", nullptr, 0); // takes the code the row has now
  sinCodigo->tipo = 1;
  ProductoColocado *conectado = Luminaria("BLOQUE", nullptr, 0); // a type 5 keeps its connection
  conectado->tipo = 5;
  conectado->centralizada = 1;
  for (ProductoColocado *p : {porCodigo, conectado}) ASSERT_EQ(m().InsertaLuminariaColocada(p, &plano_), 0);
  // This one's row was stored before the reference had a code.
  Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, CodProd, IdPlano, Ref, TDpOrbel, PosicionRotulo, "
          "PosiblePosicionRotulo, ObligadaPosicionRotuloEmerg, ObligadaPosicionRotuloPRed) VALUES (?, 2, "
          "'PLANO-1', 'señal', 1, 0, 0, 0, 0)",
          {sinCodigo->idColocado});
  // Neither code nor name nor row: nothing to refresh it from.
  ProductoColocado *huerfano = Luminaria(nullptr, nullptr, 2);

  EXPECT_EQ(m().ActualizaReferenciasLuminarias(&plano_), 1);
  EXPECT_EQ(porCodigo->referencia.value_or(""), "LUZ NUEVA");
  // The code that found the product keeps its own spelling, "k1" and not "K1"; the name and the
  // type are the ones taken over.
  EXPECT_EQ(porCodigo->codigoReferencia.value_or(""), "k1");
  EXPECT_EQ(porCodigo->tipo, 3);
  // The connection is dropped because the type went from 5 to 3; the record that stays a type 5
  // keeps its 1 further down.
  EXPECT_EQ(porCodigo->centralizada, 0);
  EXPECT_EQ(Texto("SELECT Ref, TDpOrbel, Centralizada FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?",
                  {porCodigo->idColocado}),
            "LUZ NUEVA|3|0");
  EXPECT_EQ(sinCodigo->codigoReferencia.value_or(""), "K2");
  EXPECT_EQ(sinCodigo->referencia.value_or(""), "Señal");
  EXPECT_EQ(
      Texto("SELECT CodRef, Ref FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", {sinCodigo->idColocado}),
      "K2|Señal");
  EXPECT_EQ(conectado->centralizada, 1);
  EXPECT_EQ(huerfano->numRotulos, 2);
  EXPECT_FALSE(huerfano->referencia.has_value());

  // All in line now: nothing to rewrite. A row that lost a face mask is completed.
  EXPECT_EQ(m().ActualizaReferenciasLuminarias(&plano_), 0);
  // Damages just the stored row. The record is still right, so the next refresh must compare
  // against the table as well as the product.
  Ejecuta("UPDATE PRODUCTOSUTILIZADOS SET PosicionRotulo = NULL WHERE IdColocado = ?",
          {conectado->idColocado});
  EXPECT_EQ(m().ActualizaReferenciasLuminarias(&plano_), 1);
  EXPECT_EQ(
      Texto("SELECT PosicionRotulo FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", {conectado->idColocado}),
      "0");
}

TEST_F(Refresco, EscalerasCuyasBalizasDejaronDeSerlo) {
  // Type 4 is the one that counts as a marker light here: A and B have stopped being so, and C is
  // still one under a new name.
  Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, TipoDpOrbel, Utilizados) VALUES "
          "(1, 'BALIZA A', 'BA', 0, 0), (2, 'BALIZA B', NULL, 3, 0), (3, 'BALIZA C', 'BC', 4, 0)");
  Escalera *a = EscaleraConBalizas("ba", "Baliza A", 4);
  Escalera *b = EscaleraConBalizas(nullptr, "baliza b", 4);
  Escalera *c = EscaleraConBalizas("BC", "antigua C", 4);
  // No product has this code or name, so its marker lights must keep both.
  Escalera *sinFila = EscaleraConBalizas("ZZ", "ZETA", 4);
  Escalera *otraA = EscaleraConBalizas("BA", "BALIZA A", 4);
  // Marker lights with neither code nor name, which the refresh must skip without an error or a
  // notice.
  EscaleraConBalizas(nullptr, nullptr, 4);
  AnnadeEscalera(plano_.escaleras, CreaEscalera()); // no marker-light layout

  EXPECT_EQ(m().ActualizaReferenciasEscaleras(&plano_), 1);
  // Unlike the luminaire's, the stair's code takes the spelling of the product row: "ba" becomes
  // "BA".
  EXPECT_EQ(a->balizas->codigo.value_or(""), "BA");
  EXPECT_EQ(a->balizas->referencia.value_or(""), "BALIZA A");
  EXPECT_EQ(a->balizas->tipoProducto, 0);
  EXPECT_EQ(otraA->balizas->tipoProducto, 0);
  // The product found by name has a null code, and this must not turn into an empty one.
  EXPECT_FALSE(b->balizas->codigo.has_value());
  EXPECT_EQ(b->balizas->referencia.value_or(""), "BALIZA B");
  EXPECT_EQ(b->balizas->tipoProducto, 3);
  EXPECT_EQ(c->balizas->referencia.value_or(""), "BALIZA C");
  EXPECT_EQ(c->balizas->tipoProducto, 4);
  EXPECT_EQ(sinFila->balizas->referencia.value_or(""), "ZETA");
  EXPECT_EQ(sinFila->balizas->codigo.value_or(""), "ZZ");

  // One notice, each name that stopped being a marker light listed once; a renamed marker light
  // is not listed.
  const auto &cajas = ObtenCajasMostradas();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].titulo, "Aviso");
  EXPECT_EQ(cajas[0].texto,
            "Las referencias han dejado de ser balizas.\nDebería sustituir los aparatos con estas "
            "referencias colocados en escaleras.\nBALIZA A, BALIZA B");
  // The mask keeps the icon bits of the message box type, so the check does not depend on which
  // buttons it has.
  EXPECT_EQ(cajas[0].tipo & 0xF0u, static_cast<uint32_t>(MB_ICONINFORMATION));

  // The first run already stored the new types in the stairs, so there is no change left to find
  // and the notice is not repeated.
  EXPECT_EQ(m().ActualizaReferenciasEscaleras(&plano_), 0);
  EXPECT_EQ(ObtenCajasMostradas().size(), 1u);
}

TEST_F(Refresco, UnaReescrituraFallidaDejaLasEscalerasSinTocar) {
  Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, TipoDpOrbel, Utilizados) VALUES (1, 'LUZ', "
          "'K1', 0, 0), "
          "(2, 'BALIZA', 'KB', 0, 0)");
  // The reference list does not know K1 yet, so the row cannot be rewritten.
  ProductoColocado *l = Luminaria("LUZ", "K1", 0);
  // The face columns are left out, so the row needs completing and the refresh must try to rewrite
  // it.
  Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, CodProd, IdPlano, CodRef, Ref, TDpOrbel) VALUES (?, "
          "1, 'PLANO-1', 'K1', 'LUZ', 0)",
          {l->idColocado});
  Escalera *e = EscaleraConBalizas("KB", "BALIZA", 4);
  EXPECT_EQ(m().ActualizaDatosReferenciasPlano(&plano_), -1);
  // Luminaires go before stairs, and a failure stops there: the marker lights keep type 4 although
  // their product now has 0. A later run can thus still find the change and give its notice.
  EXPECT_EQ(e->balizas->tipoProducto, 4);

  // Once the list is loaded the same call gets through: it returns 1 and the stair takes type 0,
  // and a further run finds nothing to do.
  ASSERT_EQ(m().CargaReferencias(), 0);
  EXPECT_EQ(m().ActualizaDatosReferenciasPlano(&plano_), 1);
  EXPECT_EQ(e->balizas->tipoProducto, 0);
  EXPECT_EQ(m().ActualizaDatosReferenciasPlano(&plano_), 0);
}
