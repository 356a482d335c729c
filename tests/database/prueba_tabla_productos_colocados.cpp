/*
 * Checks the rows of placed luminaires in PRODUCTOSUTILIZADOS together with the Utilizados counter
 * of their product, which has to follow them. Inserting adds a unit, deleting takes it back, and
 * changing the reference moves it from one product to another; each is one transaction, so a fault
 * must undo row and counter together. The records of plano_ live apart from the rows, and the
 * tests let the two differ on purpose. SetUp loads the references before any placing, since a
 * record is tied to its product by code or name.
 */
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "comun/fallo_base_datos_prueba.h"
#include "comun/proyecto_prueba.h"
#include "platform/consulta_base_datos.h"
#include "platform/fallo_base_datos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace fs = std::filesystem;

namespace {
class Colocados : public ProyectoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    // LUZ has a code and SEÑAL has none, so that products can be found both ways.
    Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, TipoDpOrbel, Utilizados) VALUES (1, 'LUZ', "
            "'K1', 0, 0), "
            "(2, 'SEÑAL', NULL, 1, 0)");
    ASSERT_EQ(m().CargaReferencias(), 0);
    std::strcpy(plano_.identificador, "PLANO-1");
    plano_.productos = CreaListaProductosColocados();
  }
  void TearDown() override {
    // plano_ is a member and outlives TearDown, so its pointer is cleared once the list is gone.
    ListaDestruye(plano_.productos);
    plano_.productos = nullptr;
  }
  int32_t Utilizados(int codProd) {
    return Entero("SELECT Utilizados FROM PRODUCTOS WHERE CodProd = ?", {codProd});
  }
  int32_t Filas() { return Entero("SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS"); }
  // Adds the record to the plan in memory only; it has no row and counts no unit until
  // InsertaLuminariaColocada runs.
  ProductoColocado *Luminaria(const char *nombre, const char *codigo, double x, double y) {
    ProductoColocado *p = CreaProductoColocado();
    if (nombre) p->referencia = nombre;
    if (codigo) p->codigoReferencia = codigo;
    p->x = x;
    p->y = y;
    ListaAnnade(plano_.productos, p);
    return p;
  }
  Plano plano_;
};
} // namespace

TEST_F(Colocados, InsertarActualizarYBorrarLlevanElContador) {
  ProductoColocado *a = Luminaria("luz", "k1", 1, 2);
  // A nonzero value such as 7 is stored as -1, the database true, and 0 is stored as 0.
  a->centralizada = 7;
  a->numRotulos = 1;
  a->carasConRotulo = 2;
  ASSERT_EQ(m().InsertaLuminariaColocada(a, &plano_), 0);
  EXPECT_EQ(Utilizados(1), 1);
  EXPECT_EQ(Entero("SELECT Centralizada FROM PRODUCTOSUTILIZADOS"), -1);
  EXPECT_EQ(Entero("SELECT CodProd FROM PRODUCTOSUTILIZADOS"), 1);
  ProductoColocado *b = Luminaria("Señal", nullptr, 3, 4);
  ASSERT_EQ(m().InsertaLuminariaColocada(b, &plano_), 0);
  EXPECT_EQ(Utilizados(2), 1);
  ProductoColocado *x = Luminaria("NO EXISTE", nullptr, 0, 0);
  // A name that matches no product is refused, with no row added. The record stays in the plan, so
  // the later read also meets one that has no row.
  EXPECT_EQ(m().InsertaLuminariaColocada(x, &plano_), -1);
  EXPECT_EQ(Filas(), 2);

  a->x = 5;
  a->centralizada = 0;
  // The update answers 1 when done, while inserting and deleting answer 0.
  EXPECT_EQ(m().ActualizaLuminariaColocada(a, &plano_), 1);
  EXPECT_EQ(Entero("SELECT CoordenadaX FROM PRODUCTOSUTILIZADOS WHERE CodProd = 1"), 5);
  EXPECT_EQ(Entero("SELECT Centralizada FROM PRODUCTOSUTILIZADOS WHERE CodProd = 1"), 0);
  EXPECT_EQ(Utilizados(1), 1); // the update leaves counters alone
  EXPECT_EQ(m().ActualizaLuminariaColocada(x, &plano_), -1);

  // Reading back refreshes the record, keeping its face masks.
  a->x = 0;
  a->carasConRotulo = 9;
  a->referencia.reset();
  // The record is found again through its row although its name was wiped. The position returns to
  // the stored 5, and the name comes back as "luz", the spelling it was placed with and not the
  // LUZ of the catalogue. The mask 9 set in memory is not overwritten.
  ASSERT_EQ(m().LeeLuminariasPlano(&plano_), 0);
  EXPECT_EQ(a->x, 5.0);
  EXPECT_EQ(a->referencia.value_or(""), "luz");
  EXPECT_EQ(a->carasConRotulo, 9);

  EXPECT_EQ(m().BorraLuminariaColocada(a, &plano_), 0);
  EXPECT_EQ(Utilizados(1), 0);
  EXPECT_EQ(m().BorraLuminariaColocada(a, &plano_), -1); // no row: nothing changes
  EXPECT_EQ(Utilizados(1), 0);
}

TEST_F(Colocados, UnFalloDeshaceFilaYContador) {
  ProductoColocado *a = Luminaria("LUZ", "K1", 1, 2);
  // The check runs after the failed tries only; the last try meets no fault, answers 0 and leaves
  // one row and one unit.
  ASSERT_NO_FATAL_FAILURE(FallaEnCadaLlamadaPrueba([&] { return m().InsertaLuminariaColocada(a, &plano_); },
                                                   50, 0,
                                                   [&] {
                                                     ASSERT_EQ(Filas(), 0);
                                                     ASSERT_EQ(Utilizados(1), 0);
                                                   }));
  EXPECT_EQ(Utilizados(1), 1);
  // Needs the row left by the loop above. Until a deletion succeeds, row and counter must both
  // stay at 1.
  ASSERT_NO_FATAL_FAILURE(FallaEnCadaLlamadaPrueba([&] { return m().BorraLuminariaColocada(a, &plano_); }, 50,
                                                   0,
                                                   [&] {
                                                     ASSERT_EQ(Filas(), 1);
                                                     ASSERT_EQ(Utilizados(1), 1);
                                                   }));
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Utilizados(1), 0);
}

TEST_F(Colocados, BorrarUnPlanoDescuentaSinBajarDeCero) {
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(m().InsertaLuminariaColocada(Luminaria("LUZ", "K1", i, 0), &plano_), 0);
  // Makes the counter lower than the 3 rows, so that 2 - 3 has to stop at 0.
  Ejecuta("UPDATE PRODUCTOS SET Utilizados = 2 WHERE CodProd = 1");
  // Deleting answers true when done, false on a failure.
  const auto borra = [&] { return m().BorraLuminariasPlano("PLANO-1") ? 0 : -1; };
  ASSERT_NO_FATAL_FAILURE(FallaEnCadaLlamadaPrueba(borra, 30, 0, [&] {
    ASSERT_EQ(Filas(), 3);
    ASSERT_EQ(Utilizados(1), 2);
  }));
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Utilizados(1), 0);
}

TEST_F(Colocados, PosicionesCuentasYSincronizacion) {
  Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CodProd, CoordenadaX, CoordenadaY, "
          "TDpOrbel, Rotulo) VALUES "
          "('A', 'PLANO-1', 1, 1.004, 2, 0, 1), ('B', 'PLANO-1', 1, 1.001, 2, 4, 0), ('C', 'PLANO-1', 1, "
          "1.02, 2, 4, 1), "
          "('D', 'OTRO', 1, 1.0, 2, 0, 0)");
  ProductoColocado *l = Luminaria("luz", nullptr, 1.0, 2.0);
  // The record stands at 1.0. A at 1.004 and B at 1.001 count as the same position, C at 1.02 does
  // not, and D is left out because it belongs to another plan. B matches although its type
  // differs.
  EXPECT_EQ(m().BuscaLuminariasEnPosicion(l, &plano_), (std::vector<std::string>{"A", "B"}));
  l->referencia = "SIN FILA";
  EXPECT_TRUE(m().BuscaLuminariasEnPosicion(l, &plano_).empty());

  Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades) VALUES ('T1', 'PLANO-1', 2), "
          "('T2', 'PLANO-1', 5), "
          "('T3', 'OTRO', 9)");
  // The 3 placed rows of the plan plus 2 and 5 units of its stretches make 10; T3 belongs to
  // another plan.
  EXPECT_EQ(m().CuentaUnidadesPlano("PLANO-1"), 10);
  EXPECT_EQ(m().CuentaLuminariasPlanoTipo("PLANO-1", 4), 2);
  // A and C carry one sign each. SumaRotulos adds up the whole table and also gives 2, because D
  // has none.
  EXPECT_EQ(m().CuentaRotulosGenericosPlano(&plano_), 2);
  EXPECT_EQ(m().SumaRotulos(), 2);
  EXPECT_TRUE(m().CompruebaProductosLuminariasPlano("PLANO-1"));
  EXPECT_FALSE(m().CompruebaReferenciasLuminariasPlano("PLANO-1")); // rows without Ref and CodRef
  EXPECT_EQ(m().CuentaLuminariasPlano("VACIO"), 0);

  // As many rows as records: nothing is done, even with other identifiers.
  ListaDestruye(plano_.productos);
  plano_.productos = CreaListaProductosColocados();
  for (int i = 0; i < 3; ++i) Luminaria("LUZ", "K1", 0, 0);
  EXPECT_EQ(m().SincronizaLuminariasPlano(plano_.productos, &plano_), 0);
  // A fourth record makes the numbers differ, 4 against 3. None of the four has a row, so all are
  // added beside the old ones: 3 + 4 = 7.
  Luminaria("LUZ", "K1", 0, 0);
  EXPECT_EQ(m().SincronizaLuminariasPlano(plano_.productos, &plano_), 1);
  EXPECT_EQ(m().CuentaLuminariasPlano("PLANO-1"), 7);
  ListaDestruye(plano_.productos);
  plano_.productos = CreaListaProductosColocados();
  // Only this record remains against 7 rows. Its "a" matches the row 'A' whatever the letter case,
  // so that row stays and the other 6 go.
  std::strcpy(Luminaria("LUZ", "K1", 0, 0)->idColocado, "a");
  EXPECT_EQ(m().SincronizaLuminariasPlano(plano_.productos, &plano_), 1);
  EXPECT_EQ(m().CuentaLuminariasPlano("PLANO-1"), 1);
}

namespace {
// The fields a reference change touches, to compare a record with how it was.
std::string Estado(const ProductoColocado *p) {
  return p->referencia.value_or("null") + "|" + p->codigoReferencia.value_or("null") + "|" +
         std::to_string(p->tipo) + "|" + std::to_string(p->numRotulos) + "|" +
         std::to_string(p->carasConRotulo) + "|" + std::to_string(p->carasPosibles) + "|" +
         std::to_string(p->carasObligadasEmergencia) + "|" + std::to_string(p->carasObligadasSegunda) + "|" +
         std::to_string(p->centralizada);
}
} // namespace

TEST_F(Colocados, CambiaReferenciaMueveUnaUnidadYTomaLasCaras) {
  Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, TipoDpOrbel, Utilizados, NumRotulos, "
          "PosiblePosicionRotulo, "
          "ObligadaPosicionRotuloEmerg) VALUES (3, 'RÓTULO', 'K3', 5, 0, 2, 6, 2)");
  ASSERT_EQ(m().CargaReferencias(), 0);
  ProductoColocado *a = Luminaria("LUZ", "K1", 1, 2);
  a->centralizada = 1;
  ASSERT_EQ(m().InsertaLuminariaColocada(a, &plano_), 0);

  // By code (any letter case; the name is not used): type, texts and the reference's faces; a
  // centrally supplied product keeps its connection.
  ASSERT_EQ(m().CambiaReferenciaLuminaria(a, "k3", "otro", &plano_), 1);
  // After name, code and type 5 come 2 signs on the faces of mask 6, possible faces 6, faces 2
  // required in emergency, and 0 for the second requirement, whose missing value loads as -1 but
  // does not reach the record as such.
  EXPECT_EQ(Estado(a), "RÓTULO|K3|5|2|6|6|2|0|1");
  EXPECT_EQ(Entero("SELECT CodProd FROM PRODUCTOSUTILIZADOS"), 3);
  EXPECT_EQ(Entero("SELECT Rotulo FROM PRODUCTOSUTILIZADOS"), 2);
  EXPECT_EQ(Utilizados(1), 0);
  EXPECT_EQ(Utilizados(3), 1);

  // By name, to a reference without sign data: no signs, face 0 possible, connection cleared.
  ASSERT_EQ(m().CambiaReferenciaLuminaria(a, nullptr, "señal", &plano_), 1);
  // The old code K3 must go as well, because SEÑAL has none; a stale code would tie the product to
  // the wrong row. The possible faces become mask 1, which is face 0.
  EXPECT_EQ(Estado(a), "SEÑAL|null|1|0|0|1|0|0|0");
  EXPECT_EQ(Utilizados(3), 0);
  EXPECT_EQ(Utilizados(2), 1);

  // A generic sign label on a product without signs of its own survives the change.
  a->numRotulos = 1;
  a->carasConRotulo = 1;
  // Writes the label to the row first, so that the change below starts with record and row in
  // agreement.
  ASSERT_EQ(m().ActualizaLuminariaColocada(a, &plano_), 1);
  ASSERT_EQ(m().CambiaReferenciaLuminaria(a, "K1", "LUZ", &plano_), 1);
  EXPECT_EQ(Estado(a), "LUZ|K1|0|1|1|1|0|0|0");
  EXPECT_EQ(Entero("SELECT Rotulo FROM PRODUCTOSUTILIZADOS"), 1);
}

TEST_F(Colocados, CambiaReferenciaSinReferenciaOSinFilaDejaElRegistro) {
  ProductoColocado *a = Luminaria("LUZ", "K1", 1, 2);
  a->numRotulos = 1;
  a->carasConRotulo = 4;
  a->carasPosibles = 4;
  ASSERT_EQ(m().InsertaLuminariaColocada(a, &plano_), 0);
  const std::string antes = Estado(a);
  EXPECT_EQ(m().CambiaReferenciaLuminaria(a, nullptr, "NO EXISTE", &plano_), 0);
  // A given code is binding: the search does not fall back to the name, although SEÑAL exists.
  EXPECT_EQ(m().CambiaReferenciaLuminaria(a, "K9", "SEÑAL", &plano_), 0); // a code that matches nothing
  EXPECT_EQ(Estado(a), antes);
  // -1 marks a call that lacks the record, the plan, or both code and name; 0 marks a valid call
  // that changed nothing.
  EXPECT_EQ(m().CambiaReferenciaLuminaria(nullptr, nullptr, "SEÑAL", &plano_), -1);
  EXPECT_EQ(m().CambiaReferenciaLuminaria(a, nullptr, nullptr, &plano_), -1);
  EXPECT_EQ(m().CambiaReferenciaLuminaria(a, nullptr, "SEÑAL", nullptr), -1);

  // A record without a row: the rewrite changes nothing, so neither do the record and counters.
  ProductoColocado *b = Luminaria("LUZ", "K1", 5, 5);
  const std::string antesB = Estado(b);
  EXPECT_EQ(m().CambiaReferenciaLuminaria(b, nullptr, "SEÑAL", &plano_), 0);
  EXPECT_EQ(Estado(b), antesB);
  // This unit belongs to record a, which was placed at the start.
  EXPECT_EQ(Utilizados(1), 1);
  EXPECT_EQ(Utilizados(2), 0);
}

TEST_F(Colocados, CambiaReferenciaFallidaNoDejaNadaAMedias) {
  ProductoColocado *a = Luminaria("LUZ", "K1", 1, 2);
  ASSERT_EQ(m().InsertaLuminariaColocada(a, &plano_), 0);
  const std::string antes = Estado(a);
  const auto cambia = [&] { return m().CambiaReferenciaLuminaria(a, nullptr, "SEÑAL", &plano_); };
  // Success is 1 here, not 0. The record has to be compared too, because a rollback restores the
  // tables but not memory: it may change only once the database work is done.
  ASSERT_NO_FATAL_FAILURE(FallaEnCadaLlamadaPrueba(cambia, 50, 1, [&] {
    ASSERT_EQ(Estado(a), antes);
    ASSERT_EQ(Entero("SELECT CodProd FROM PRODUCTOSUTILIZADOS"), 1);
    ASSERT_EQ(Utilizados(1), 1);
    ASSERT_EQ(Utilizados(2), 0);
  }));
  EXPECT_EQ(Utilizados(1), 0);
  EXPECT_EQ(Utilizados(2), 1);
}
