// The stair editor's rules without a display: a value typed into a cell of the sections grid with
// its questions and answers, the three beacon layout rules, the beacon page's texts, the
// schematic's geometry and putting the edited stair back into the plan.
#include <gtest/gtest.h>

#include "escalera_editor_prueba.h"
#include "objectives_ui/edicion_escalera_editor.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

using EdicionEscaleraEditor = EscaleraEditorPrueba;

// One edit of flight 1: what is typed and where, the button the message hook presses if a box
// appears, and the state the stair must be left in.
struct CasoValorCelda {
  const char *nombre;
  double fijaTramo3; // height fixed on flight 3 before the edit; -1.0 none
  int columna;
  const char *texto;
  int respuesta;
  ResultadoValorCelda resultado;
  const char *inicioPregunta; // the box shown, by its start; "" none
  double alturaTotal;         // the stair's total height afterwards
  double desnivelTramo1;      // the height of flight 1 afterwards
};

// Every row works on its own copy of the fixture's stair, 3 m high with 10 steps, so an edit that
// is applied in one row does not reach the next.
TEST_F(EdicionEscaleraEditor, ValorDeCeldaPorCasos) {
  // With flight 3 fixed at 1.0, flight 1 can only be 3.0 - 1.0 = 2.0 high: typing 2 asks nothing,
  // while 1.5 asks, and Yes makes the stair 1.5 + 1.0 = 2.5. With nothing fixed, a flight may take
  // up to the whole 3.0, so 5 asks and Yes raises the total to 5.0. The count 4294967297 is 2^32 +
  // 1, which cut to 32 bits would be 1 and pass, so the limit has to be applied to the full value.
  const CasoValorCelda casos[] = {
      {"altura repartida", -1.0, kColumnaDesnivel, "1,2", IDYES, ResultadoValorCelda::Aplicado, "", 3.0, 1.2},
      {"mayor que el total: sí", -1.0, kColumnaDesnivel, "5", IDYES,
       ResultadoValorCelda::AplicadoTrasPregunta,
       "Valor incorrecto.\nDesnivel máx. posible para el tramo es: 3.000\nPara poder asignar el desnivel "
       "indicado "
       "al tramo el desnivel de la escalera se modificará a: 5.000",
       5.0, 5.0},
      {"mayor que el total: no", -1.0, kColumnaDesnivel, "5", IDNO, ResultadoValorCelda::Sigue,
       "Valor incorrecto.\nDesnivel máx.", 3.0, 1.5},
      {"mayor que el total: cancelar", -1.0, kColumnaDesnivel, "5", IDCANCEL, ResultadoValorCelda::Cancelado,
       "Valor incorrecto.\nDesnivel máx.", 3.0, 1.5},
      {"único libre y menor", 1.0, kColumnaDesnivel, "1.5", IDYES, ResultadoValorCelda::AplicadoTrasPregunta,
       "Valor incorrecto.\nÚnico Desnivel posible para el tramo es: 2.000\nPara poder asignar el desnivel "
       "indicado "
       "al tramo el desnivel de la escalera se modificará a: 2.500",
       2.5, 1.5},
      {"único libre y justo", 1.0, kColumnaDesnivel, "2", IDYES, ResultadoValorCelda::Aplicado, "", 3.0, 2.0},
      {"texto no numérico", -1.0, kColumnaDesnivel, "abc", IDYES, ResultadoValorCelda::Sigue,
       "Valor incorrecto.\nTiene que ser un valor numérico y positivo.", 3.0, 1.5},
      {"negativo", -1.0, kColumnaPeldannos, "-2", IDYES, ResultadoValorCelda::Sigue,
       "Valor incorrecto.\nTiene que ser un valor numérico y positivo.", 3.0, 1.5},
      {"cero peldaños con toda la altura fija", 1.5, kColumnaPeldannos, "0", IDYES,
       ResultadoValorCelda::AplicadoTrasPregunta, "El desnivel de la escalera será: 1.500.\n¿Continuar?", 1.5,
       0.0},
      {"cero peldaños, no", 1.5, kColumnaPeldannos, "0", IDNO, ResultadoValorCelda::Sigue,
       "El desnivel de la escalera será: 1.500.", 3.0, 1.5},
      {"peldaños con altura libre", -1.0, kColumnaPeldannos, "3", IDYES, ResultadoValorCelda::Aplicado, "",
       3.0, 1.5},
      // Flight 1 is 1.5 m long: at most 15 steps of 0.10 m.
      {"tantos peldaños como caben", -1.0, kColumnaPeldannos, "15", IDYES, ResultadoValorCelda::Aplicado, "",
       3.0, 1.5},
      {"un peldaño más de los que caben", -1.0, kColumnaPeldannos, "16", IDYES, ResultadoValorCelda::Sigue,
       "Valor incorrecto.\nEl número máximo de peldaños es 15\n(huella mínima de 0.10 m).", 3.0, 1.5},
      {"peldaños por encima de 2^32", -1.0, kColumnaPeldannos, "4294967297", IDYES, ResultadoValorCelda::Sigue,
       "Valor incorrecto.\nEl número máximo de peldaños es 15", 3.0, 1.5},
      {"peldaños 1e300", -1.0, kColumnaPeldannos, "1e300", IDYES, ResultadoValorCelda::Sigue,
       "Valor incorrecto.\nEl número máximo de peldaños es 15", 3.0, 1.5},
  };
  for (const CasoValorCelda &c : casos) {
    SCOPED_TRACE(c.nombre);
    Escalera *e = CopiaEscalera(escalera_);
    ASSERT_NE(e, nullptr);
    // The list counts from 1 and the sections from 0, so element 2 is section 1, the first flight.
    auto *t1 = static_cast<TramoEscalera *>(ListaObtenElemento(e->tramos, 2));
    if (c.fijaTramo3 != -1.0) {
      // In the rows for the steps column the value of fijaTramo3 only switches this on: both
      // flights get 1.5. Zero steps in flight 1 then leave flight 3's 1.5 as the whole height,
      // which is the 1.500 in the question.
      if (c.columna == kColumnaPeldannos) {
        // Every height fixed: both flights.
        PonPeldanosODesnivelTramo(e, 1, -1.0, 1.5);
        PonPeldanosODesnivelTramo(e, 3, -1.0, 1.5);
      } else {
        PonPeldanosODesnivelTramo(e, 3, -1.0, c.fijaTramo3);
      }
      // States the 3 m total again once the flights are fixed, as the limits that the rows expect
      // are worked out from it.
      PonDesnivelYPeldanosEscalera(e, 3.0, -1);
    }
    // Read after the heights are fixed and before the edit, so that a refused edit is compared
    // with the row's own starting state.
    const double alturaFijaAntes = t1->alturaFija;
    LimpiaCajasMostradas();
    respuesta_ = c.respuesta;
    EXPECT_EQ(AplicaValorCelda(nullptr, e, 1, c.columna, c.texto), c.resultado);
    // The row gives only the start of the message: rfind with position 0 can match nowhere but at
    // the beginning, so 0 means that the text starts with it. An empty string asks for no box at
    // all.
    if (*c.inicioPregunta) {
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_EQ(ObtenCajasMostradas()[0].texto.rfind(c.inicioPregunta, 0), 0u)
          << ObtenCajasMostradas()[0].texto;
      EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ORBEL");
    } else {
      EXPECT_TRUE(ObtenCajasMostradas().empty());
    }
    EXPECT_NEAR(e->altura, c.alturaTotal, 1e-9);
    EXPECT_NEAR(DesnivelTramo(e, 1), c.desnivelTramo1, 1e-9);
    // Sigue keeps the cell's edit open and Cancelado gives it up, but neither may write to the
    // flight. The comparison is exact because the field should not have been recalculated either.
    if (c.resultado == ResultadoValorCelda::Sigue || c.resultado == ResultadoValorCelda::Cancelado) {
      EXPECT_EQ(t1->alturaFija, alturaFijaAntes);
    }
    // The stair's total steps always follow its sections.
    EXPECT_EQ(e->peldannos, NumPeldanosTramo(e, 1) + NumPeldanosTramo(e, 3));
    (void)LiberaEscalera(e); // always 0
  }
}

// Typed values that are no finite number, in either numeric column: message M1, the edit stays open
// and the stair is as it was.
TEST_F(EdicionEscaleraEditor, ValoresNoFinitosEnLasCeldasNoCambianLaEscalera) {
  // One stair serves all the texts below, since none of them may change it; these values, taken
  // once, hold for every pass.
  const int32_t fijos = Tramo(1)->peldannosFijos;
  const double alturaFija = Tramo(1)->alturaFija;
  for (int columna : {kColumnaPeldannos, kColumnaDesnivel})
    for (const char *texto : {"inf", "-inf", "1e999", "nan", "infinity", "-1e999", "5abc"}) {
      // Overflow turns 1e999 into an infinity, and 5abc begins with a valid number, so the whole
      // text has to be checked and not just the part that converts.
      SCOPED_TRACE(testing::Message() << columna << " \"" << texto << '"');
      LimpiaCajasMostradas();
      EXPECT_EQ(AplicaValorCelda(nullptr, escalera_, 1, columna, texto), ResultadoValorCelda::Sigue);
      // Comparing the whole list also proves that one box was shown, not several.
      EXPECT_EQ(Textos(), std::vector<std::string>{"Valor incorrecto.\nTiene que ser un valor numérico y positivo."});
      EXPECT_EQ(escalera_->peldannos, 10);
      EXPECT_EQ(Tramo(1)->peldannosFijos, fijos);
      EXPECT_EQ(Tramo(1)->alturaFija, alturaFija);
      EXPECT_DOUBLE_EQ(escalera_->altura, 3.0);
    }
  // A height beyond any measure is refused the same way.
  LimpiaCajasMostradas();
  // Unlike 1e999, 1e300 is a finite double, so a test for finiteness alone would let it through;
  // the height needs an upper limit too.
  EXPECT_EQ(AplicaValorCelda(nullptr, escalera_, 1, kColumnaDesnivel, "1e300"), ResultadoValorCelda::Sigue);
  EXPECT_EQ(ObtenCajasMostradas().size(), 1u);
  // With -1 the limit is for the whole stair: two flights of 1.5 m at 0.10 m a step give 15 + 15 =
  // 30. With a section number it is that flight's own 15.
  EXPECT_EQ(MaxPeldannosEscalera(escalera_, -1), 30);
  EXPECT_EQ(MaxPeldannosEscalera(escalera_, 1), 15);
}

// An empty text is a valid edit that hands the value back to the calculation, unlike a text that
// is no number, which is refused with a message.
TEST_F(EdicionEscaleraEditor, VaciarUnaCeldaDevuelveElValorALaEscalera) {
  EXPECT_EQ(AplicaValorCelda(nullptr, escalera_, 1, kColumnaDesnivel, "1"), ResultadoValorCelda::Aplicado);
  EXPECT_EQ(AplicaValorCelda(nullptr, escalera_, 1, kColumnaPeldannos, "2"), ResultadoValorCelda::Aplicado);
  EXPECT_TRUE(EsDesnivelTramoFijo(escalera_, 1));
  EXPECT_TRUE(EsNumPeldanosTramoFijo(escalera_, 1));
  EXPECT_EQ(NumPeldanosTramo(escalera_, 1), 2);
  // Flight 3 is not fixed, so it takes what flight 1 leaves: 3.0 - 1.0 = 2.0.
  EXPECT_NEAR(DesnivelTramo(escalera_, 3), 2.0, 1e-9);
  EXPECT_EQ(AplicaValorCelda(nullptr, escalera_, 1, kColumnaDesnivel, ""), ResultadoValorCelda::Aplicado);
  EXPECT_EQ(AplicaValorCelda(nullptr, escalera_, 1, kColumnaPeldannos, ""), ResultadoValorCelda::Aplicado);
  EXPECT_FALSE(EsDesnivelTramoFijo(escalera_, 1));
  EXPECT_FALSE(EsNumPeldanosTramoFijo(escalera_, 1));
  // With nothing fixed, the two equal flights share the 3 m again, 1.5 each, and the stair is back
  // at its 10 steps.
  EXPECT_NEAR(DesnivelTramo(escalera_, 1), 1.5, 1e-9);
  EXPECT_EQ(escalera_->peldannos, 10);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  // A section that names nothing, or a column without a number, changes nothing.
  EXPECT_EQ(AplicaValorCelda(nullptr, escalera_, 9, kColumnaDesnivel, "1"), ResultadoValorCelda::Cancelado);
  EXPECT_EQ(AplicaValorCelda(nullptr, escalera_, 1, 5, "1"), ResultadoValorCelda::Cancelado);
}

TEST_F(EdicionEscaleraEditor, CeldasEditablesPorTipoDeTramo) {
  // Flight 3 becomes a ramp so that one stair offers all three cases: a joint (0), a flight of
  // steps (1) and a ramp (3).
  ASSERT_EQ(CambiaTipoTramo(escalera_, 3, TRAMO_RAMPA), 0);
  std::string editables;
  for (int32_t s : {0, 1, 3})
    for (int c = 0; c < 8; ++c)
      if (EsCeldaEditableTramo(escalera_, s, c))
        editables += std::to_string(s) + ":" + std::to_string(c) + " ";
  // Each pair is section:column. The joint opens only column 7, the flight of steps columns 2, 3
  // and 4, and the ramp loses column 3.
  EXPECT_EQ(editables, "0:7 1:2 1:3 1:4 3:2 3:4 ");
  // Sections run from 0 to 4, so 5 is just past the end. Column 7 is one that a joint would open,
  // so the false comes from the section and not from the column.
  EXPECT_FALSE(EsCeldaEditableTramo(escalera_, 5, 7));
}

// --- Beacons ------------------------------------------------------------------------------------

struct CasoBalizas {
  const char *nombre;
  ReglaBalizas regla;
  const char *texto;
  // Whether the text was touched. An unusable value left untouched is accepted without a message
  // and without being applied, so it does not hold the user on the page.
  bool modificado;
  int resultado;
  // Differs from regla when the edit is refused, empty or untouched: the stair then keeps the one
  // beacon per step it started with.
  ReglaBalizas reglaDespues;
  int32_t balizas; // -2: as many as CalculaNumBalizasEscalera gives at 2.5 m
  const char *mensaje;
};

TEST_F(EdicionEscaleraEditor, ReglasDeBalizamientoPorCasos) {
  // The count for the whole stair is rounded to the nearest whole number, 2.5 to 3 and 2,4 to 2,
  // with point or comma. The count per step is multiplied by the stair's steps: 2 x 10 = 20.
  const CasoBalizas casos[] = {
      {"en escalera redondea", ReglaBalizas::EnEscalera, "2.5", true, BALIZAMIENTO_VALIDO,
       ReglaBalizas::EnEscalera, 3, ""},
      {"en escalera con coma", ReglaBalizas::EnEscalera, "2,4", true, BALIZAMIENTO_VALIDO,
       ReglaBalizas::EnEscalera, 2, ""},
      {"dos por peldaño", ReglaBalizas::PorPeldanno, "2", true, BALIZAMIENTO_VALIDO,
       ReglaBalizas::PorPeldanno, 20, ""},
      {"separación con coma", ReglaBalizas::Distancia, "2,5", true, BALIZAMIENTO_VALIDO,
       ReglaBalizas::Distancia, -2, ""},
      {"vacío no cambia", ReglaBalizas::EnEscalera, "", true, BALIZAMIENTO_VALIDO, ReglaBalizas::PorPeldanno,
       10, ""},
      {"recuento no numérico", ReglaBalizas::PorPeldanno, "x", true, BALIZAMIENTO_NUMERO_INVALIDO,
       ReglaBalizas::PorPeldanno, 10, "Valor incorrecto.\nTiene que ser un valor numérico y positivo."},
      {"separación cero", ReglaBalizas::Distancia, "0", true, BALIZAMIENTO_DISTANCIA_INVALIDA,
       ReglaBalizas::PorPeldanno, 10, "Valor incorrecto.\nTiene que ser un valor numérico mayor que 0."},
      {"separación cero sin tocar", ReglaBalizas::Distancia, "0", false, BALIZAMIENTO_VALIDO,
       ReglaBalizas::PorPeldanno, 10, ""},
      // Below a centimetre the count would be beyond any stair (2,147,483,647 at 1e-300 m).
      {"separación absurda", ReglaBalizas::Distancia, "1e-300", true, BALIZAMIENTO_DISTANCIA_INVALIDA,
       ReglaBalizas::PorPeldanno, 10, "Valor incorrecto.\nTiene que ser un valor numérico mayor que 0."},
      {"separación absurda sin tocar", ReglaBalizas::Distancia, "0,001", false, BALIZAMIENTO_VALIDO,
       ReglaBalizas::PorPeldanno, 10, ""},
  };
  for (const CasoBalizas &c : casos) {
    SCOPED_TRACE(c.nombre);
    Escalera *e = CopiaEscalera(escalera_);
    ASSERT_EQ(EligeReferenciaBalizas(e, "B1", "BALIZA"), ELIGE_BALIZAS_OK);
    // The first product: one beacon per step.
    ASSERT_EQ(e->balizas->numBalizas, e->peldannos);
    // Rows whose edit is not applied expect this rule and 10 beacons afterwards, so the starting
    // point is checked before the edit.
    ASSERT_EQ(ReglaActivaBalizas(*e->balizas), ReglaBalizas::PorPeldanno);
    LimpiaCajasMostradas();
    EXPECT_EQ(AplicaBalizamiento(nullptr, e, c.regla, c.texto, c.modificado), c.resultado);
    EXPECT_EQ(ReglaActivaBalizas(*e->balizas), c.reglaDespues);
    const int32_t esperadas = c.balizas == -2 ? CalculaNumBalizasEscalera(e, -1, 2.5, -1) : c.balizas;
    EXPECT_EQ(e->balizas->numBalizas, esperadas);
    // The expected count comes from the program's own calculation, so a zero on both sides would
    // match; hence the check that it is above zero and that the 2.5 m was stored.
    if (c.balizas == -2) {
      EXPECT_GT(esperadas, 0);
      EXPECT_DOUBLE_EQ(e->balizas->separacionMaxima, 2.5);
    }
    if (*c.mensaje) {
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_EQ(ObtenCajasMostradas()[0].texto, c.mensaje);
      // These refusals are titled ERROR, while the boxes of the sections grid carry ORBEL.
      EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ERROR");
    } else {
      EXPECT_TRUE(ObtenCajasMostradas().empty());
    }
    (void)LiberaEscalera(e); // always 0
  }
}

// Covers both ends of choosing a product: an unknown one leaves the stair without a layout, not
// with an empty one, and a second choice swaps the product but keeps the rule and the count.
TEST_F(EdicionEscaleraEditor, ElegirOtraVezConservaLaReglaYUnaReferenciaDesconocidaNoCreaNada) {
  EXPECT_EQ(EligeReferenciaBalizas(escalera_, "NADA", "NADA"), ELIGE_BALIZAS_REFERENCIA);
  EXPECT_EQ(escalera_->balizas, nullptr);
  ASSERT_EQ(EligeReferenciaBalizas(escalera_, "B1", "BALIZA"), ELIGE_BALIZAS_OK);
  // Seven differs from the 10 that a first choice gives, so a layout built anew by the second
  // choice would show up in the count.
  ASSERT_EQ(AplicaBalizamiento(nullptr, escalera_, ReglaBalizas::EnEscalera, "7", true), BALIZAMIENTO_VALIDO);
  ASSERT_EQ(EligeReferenciaBalizas(escalera_, "K1", "LUZ"), ELIGE_BALIZAS_OK);
  EXPECT_EQ(escalera_->balizas->referencia, "LUZ");
  EXPECT_EQ(escalera_->balizas->numBalizas, 7);
  EXPECT_EQ(ReglaActivaBalizas(*escalera_->balizas), ReglaBalizas::EnEscalera);
}

TEST_F(EdicionEscaleraEditor, PaginaDeBalizasSinBalizasYConReferenciaDeOtroCatalogo) {
  // Without a layout the page still has texts to show: dashes for the reference, N.D. for the
  // price and 1 as the count per step.
  ValoresPaginaBalizamiento sin = CalculaPaginaBalizamiento(escalera_);
  EXPECT_FALSE(sin.conBalizas);
  EXPECT_EQ(sin.referencia, "-------------------");
  EXPECT_EQ(sin.precio, "N.D.");
  EXPECT_EQ(sin.porPeldanno, "1");

  // The table is changed directly by SQL, so the references are loaded again before one is chosen;
  // the page is then worked out from the new catalogue and price.
  Ejecuta("UPDATE PRODUCTOS SET Catalogo = 'OTRO', Precio = 12.5");
  ASSERT_EQ(m().CargaReferencias(), 0);
  ASSERT_EQ(EligeReferenciaBalizas(escalera_, "B1", "BALIZA"), ELIGE_BALIZAS_OK);
  ValoresPaginaBalizamiento con = CalculaPaginaBalizamiento(escalera_);
  EXPECT_TRUE(con.conBalizas);
  EXPECT_EQ(con.referencia, "BALIZA");
  EXPECT_TRUE(con.referenciaEncontrada);
  EXPECT_TRUE(con.deOtroCatalogo);
  EXPECT_EQ(con.tipoProducto, 4);
  // The row does have a price, 12.5, but the product belongs to another catalogue, so the page
  // gives none.
  EXPECT_EQ(con.precio, "N.D.");
  EXPECT_FALSE(con.precioDisponible);
  EXPECT_EQ(con.enEscalera, "10");
  EXPECT_EQ(con.porPeldanno, "1");
}

// --- Schematic ----------------------------------------------------------------------------------

TEST(EsquemaEscalera, GeometriaEnteraDeLasCajasDeDibujo) {
  // The floor lies 20 pixels above the bottom of the box, 220 - 20 = 200, and eight steps of 18
  // pixels rise from it to 200 - 144 = 56.
  const GeometriaEsquemaEscalera g = CalculaGeometriaEsquemaEscalera(390, 220);
  EXPECT_EQ(g.w, 25);
  EXPECT_EQ(g.h, 18);
  EXPECT_EQ(g.x0, 80);
  EXPECT_EQ(g.y0, 200);
  EXPECT_EQ(g.y0 - 8 * g.h, 56); // top step
  EXPECT_EQ(g.xd, 335);
  EXPECT_EQ(g.xr, 68);
  EXPECT_EQ(g.yt, 47);
  // A box 40 pixels narrower takes 5 from the width of each of the eight steps, 25 to 20. The
  // sizes are whole pixels.
  const GeometriaEsquemaEscalera t = CalculaGeometriaEsquemaEscalera(350, 200);
  EXPECT_EQ(t.w, 20);
  EXPECT_EQ(t.h, 16);
  EXPECT_EQ(t.y0, 180);
  // The sizes are not held at a minimum: a box too small for the margins gives zero or less, which
  // code that draws with them has to test for.
  const GeometriaEsquemaEscalera p = CalculaGeometriaEsquemaEscalera(150, 60);
  EXPECT_LE(p.w, 0);
  EXPECT_LE(p.h, 0);
}

// --- Putting the stair back ---------------------------------------------------------------------

TEST_F(EdicionEscaleraEditor, LaEscaleraEditadaVuelveConOtroIdentificadorYLasBalizasCuentan) {
  ASSERT_EQ(EligeReferenciaBalizas(escalera_, "B1", "BALIZA"), ELIGE_BALIZAS_OK); // 10 beacons
  // A second stair placed after the first, so that a replacement in the same position can be told
  // from one added at the end.
  Escalera *otra = CopiaEscalera(escalera_);
  ASSERT_EQ(AnnadeEscalera(ObtenPlanoActual()->escaleras, otra), LISTA_OK);
  (void)CambiaSeleccionEscalera(escalera_);
  // Kept in a string of its own, as escalera_ leaves the plan in the exchange and is not read
  // after it.
  const std::string idAntes = escalera_->identificador;
  Escalera *editada = CopiaEscalera(escalera_);
  ASSERT_EQ(AplicaBalizamiento(nullptr, editada, ReglaBalizas::PorPeldanno, "2", true), BALIZAMIENTO_VALIDO);
  // Cleared after the preparations, so that the mark found at the end can only come from putting
  // the stair back.
  ObtenPlanoActual()->modificado = 0;

  // The plan receives a stair with an identifier of its own, different from both the old one and
  // the edited one. The edited stair stays with the caller, who releases it at the end.
  Escalera *nueva = ReponEscaleraEditada(escalera_, editada);
  ASSERT_NE(nueva, nullptr);
  Lista *lista = ObtenPlanoActual()->escaleras;
  ASSERT_EQ(ListaObtenNumElementos(lista), 2);
  EXPECT_EQ(ListaObtenElemento(lista, 1), nueva); // in the place of the one it replaces
  EXPECT_EQ(ListaObtenElemento(lista, 2), otra);
  EXPECT_NE(std::string(nueva->identificador), idAntes);
  EXPECT_NE(std::string(nueva->identificador), std::string(editada->identificador));
  EXPECT_EQ(BuscaEscalera(lista, idAntes.c_str()), nullptr);
  EXPECT_EQ(nueva->balizas->numBalizas, 20);
  // The table starts at 20 used; the replaced stair gives back its 10 and the new one takes 20,
  // which makes 30. The other stair's beacons are not in the sum, as adding it to the list did not
  // touch the count.
  EXPECT_EQ(m().ObtenUtilizadosReferencia("BALIZA", "B1"), 20 - 10 + 20);
  // The selection passes from the replaced stair to the new one, and the total stays at one.
  EXPECT_TRUE(EsEscaleraSeleccionada(nueva));
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 1);
  EXPECT_NE(ObtenPlanoActual()->modificado, 0);
  (void)LiberaEscalera(editada); // always 0
}

TEST_F(EdicionEscaleraEditor, UnaEscaleraEnCreacionNoSeLiberaYQuedaComoActual) {
  // The current stair under creation is not in the plan's list yet, so there is no position for
  // the new one to take over.
  Escalera *enCreacion = CreaEscaleraActual();
  ASSERT_NE(enCreacion, nullptr);
  Escalera *nueva = ReponEscaleraEditada(enCreacion, escalera_);
  ASSERT_NE(nueva, nullptr);
  // The new stair takes over as the current one, so whoever was drawing must go on with it and not
  // with the pointer held before.
  EXPECT_EQ(ObtenEscaleraActual(), nueva);
  // The fixture's stair and the new one: here the new stair is added and nothing is taken out.
  EXPECT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->escaleras), 2);
  EXPECT_TRUE(ListaContiene(ObtenPlanoActual()->escaleras, nueva));
  EXPECT_FALSE(ListaContiene(ObtenPlanoActual()->escaleras, enCreacion));
  (void)LiberaEscalera(enCreacion); // the creator's own: always 0
}

} // namespace
