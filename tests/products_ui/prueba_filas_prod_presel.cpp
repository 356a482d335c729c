// The rows of the project products grid on a PRODUCTOS fixture: prices by working catalogue,
// coverage of non-calculable references, counts of a plan-bound grid, order, hiding unused rows,
// total price and the button states.

#include "lista_productos_prueba.h"
#include <gtest/gtest.h>

#include "comun/proyecto_prueba.h"
#include "core/escalera.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "database/enlace_catalogo.h"
#include "products_ui/filas_prod_presel.h"

#include <string>

namespace {

// Links a test catalogue under the given name, currency, decimals and price flag, then marks it
// available. Both settings outlive the call, so code that takes no catalogue argument, such as
// TextoPrecioTotal, answers by the last one linked here.
void PonCatalogoTrabajo(const char *nombre, const char *moneda, uint16_t decimales, uint16_t precios) {
  EnlazaCatalogoPrueba(nombre, moneda, decimales, precios);
  PonCatalogoDisponible(1);
}

// Finds a row by its exact reference, letter case included. The pointer leads into the caller's
// vector, so that vector must be a named variable that outlives it. An unknown reference gives
// null, and the tests dereference the result directly, so they ask just for references that the
// fixture inserts.
const FilaProdPresel *Fila(const std::vector<FilaProdPresel> &filas, const std::string &referencia) {
  for (const FilaProdPresel &f : filas)
    if (f.referencia == referencia) return &f;
  return nullptr;
}

// Four products, one for each kind of row the grid treats differently. Each tuple gives reference,
// code, type and used units: LUZ has 3 used, BALIZA 2, EXTINTOR 1 and OPACA none, and the totals,
// the order and the hiding tests all rest on those four numbers.
class FilasProdPresel : public ProyectoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    // A calculable luminaire, a non-calculable luminaire, a marker light, a place-only item.
    InsertaProductosPrueba("('LUZ', 'K1', 0, 3), ('OPACA', NULL, 3, 0), ('BALIZA', NULL, 4, 2), "
                           "('EXTINTOR', 'X9', 1, 1)");
    // PRECIO and PRICE get different amounts so that a test can tell from the value alone which
    // column was read.
    Ejecuta("UPDATE PRODUCTOS SET PRECIO = 10, PRICE = 20, CATALOGO = 'EUR_710', NOUBICADOS = 1, "
            "LUMENEMERG = 150.5");
    // Has to follow the update of all rows, which would otherwise give BALIZA a PRECIO and the
    // common catalogue again. Its PRICE stays at 20.
    Ejecuta("UPDATE PRODUCTOS SET PRECIO = NULL, CATALOGO = 'EUR_999' WHERE REFERENCIA = 'BALIZA'");
  }
};

// The name of the working catalogue picks the price column: ESP_000, in either letter case, reads
// PRECIO, and EUR_710 reads PRICE. A null in the chosen column is not filled from the other one.
TEST_F(FilasProdPresel, ElPrecioSaleDePrecioSoloConElCatalogoEspannol) {
  struct Caso {
    const char *catalogo;
    std::optional<double> precioLuz, precioBaliza;
  } casos[] = {{"esp_000", 10.0, std::nullopt}, {"ESP_000", 10.0, std::nullopt}, {"EUR_710", 20.0, 20.0}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.catalogo);
    PonCatalogoTrabajo(c.catalogo, "EUR", 2, 1);
    const auto filas = ConstruyeFilasProdPresel({});
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(Fila(filas, "LUZ")->precio, c.precioLuz);
    // LUZ has 3 units used, so its total is 30 under the Spanish catalogue and 60 under EUR_710.
    EXPECT_EQ(Fila(filas, "LUZ")->total,
              c.precioLuz ? std::optional<double>(*c.precioLuz * 3) : std::nullopt);
    EXPECT_EQ(Fila(filas, "BALIZA")->precio, c.precioBaliza);
    EXPECT_EQ(Fila(filas, "BALIZA")->total.has_value(), c.precioBaliza.has_value())
        << "no price, no total, even with PRICE set";
  }
}

// A row whose catalogue differs from the working one is flagged and its amount is left out of the
// footer total, though the row itself still has a price.
TEST_F(FilasProdPresel, OtroCatalogoEnRojoFueraDelTotal) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  const auto filas = ConstruyeFilasProdPresel({});
  EXPECT_TRUE(EsFilaOtroCatalogo(*Fila(filas, "BALIZA")));
  EXPECT_FALSE(EsFilaOtroCatalogo(*Fila(filas, "LUZ")));
  // LUZ 3 x 20 + EXTINTOR 1 x 20; the marker light (2 x 20) is of another catalogue.
  EXPECT_DOUBLE_EQ(CalculaPrecioTotalFilas(filas), 80.0);
  EXPECT_TRUE(HayReferenciasOtroCatalogoFilas(filas));
  EXPECT_EQ(TextoPrecioTotal(80.0), "80.00 €");

  // Brings BALIZA into the working catalogue too, written in lower case. The rows have to be built
  // again afterwards, because those in "filas" hold what the table said before.
  Ejecuta("UPDATE PRODUCTOS SET CATALOGO = 'eur_710'");
  EXPECT_FALSE(HayReferenciasOtroCatalogoFilas(ConstruyeFilasProdPresel({}))) << "letter case ignored";
  EXPECT_FALSE(HayReferenciasOtroCatalogoFilas({}));
}

// With a catalogue linked without prices the sum is 0 and the footer says "N.D." instead of an
// amount. The number formats depend just on the decimals passed in: 0 gives "0." and 2 gives
// "0.00".
TEST_F(FilasProdPresel, SinPreciosNoHayTotal) {
  PonCatalogoTrabajo("XXX_710", "   ", 0, 0);
  const auto filas = ConstruyeFilasProdPresel({});
  EXPECT_EQ(CalculaPrecioTotalFilas(filas), 0.0);
  EXPECT_EQ(TextoPrecioTotal(0.0), "N.D.");
  EXPECT_EQ(FormatoPrecioProdPresel(0), "0.");
  EXPECT_EQ(FormatoTotalProdPresel(0), "0.");
  EXPECT_EQ(FormatoPrecioProdPresel(2), "0.00");
  EXPECT_EQ(FormatoTotalProdPresel(2), "0.00");
}

// All products carry the same LUMENEMERG of 150.5, so the flux is not what makes a reference
// calculable. OPACA is a luminaire and still gets "NO" and a dashed coverage cell.
TEST_F(FilasProdPresel, ReferenciaNoCalculableSinCobertura) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  const auto filas = ConstruyeFilasProdPresel({});
  for (const char *ref : {"OPACA", "EXTINTOR", "BALIZA"}) {
    SCOPED_TRACE(ref);
    EXPECT_EQ(Fila(filas, ref)->calculable, "NO");
    EXPECT_EQ(TextoCeldaProdPresel(*Fila(filas, ref), COL_COBERTURA), "--");
  }
  EXPECT_EQ(Fila(filas, "LUZ")->calculable, "SI");
  EXPECT_EQ(TextoCeldaProdPresel(*Fila(filas, "LUZ"), COL_LUMENEMERG), "150.5");
}

// The first flag turns the type filter on and the next three choose types. With the filter off all
// 4 rows come back, and so they do with it on and no type chosen. The first two types together
// give 3 rows, and the third alone gives 1, which adding the second does not change.
TEST_F(FilasProdPresel, ElFiltroDeTiposEligeLasFilas) {
  struct Caso {
    ConfiguracionProdPresel config;
    size_t filas;
  } casos[] = {{{false, true, true, true, "", false}, 4},
               {{true, false, false, false, "", false}, 4},
               {{true, true, true, false, "", false}, 3},
               {{true, false, true, true, "", false}, 1},
               {{true, false, false, true, "", false}, 1}};
  for (const Caso &c : casos) EXPECT_EQ(ConstruyeFilasProdPresel(c.config).size(), c.filas);
}

TEST_F(FilasProdPresel, UnaRejillaDePlanoCuentaLoDelPlano) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  Plano *plano = ObtenPlanoActual();
  ASSERT_NE(plano, nullptr);
  const std::string id = plano->identificador;
  // Two LUZ units lie on this plan and one on 'OTRO', so the expected count is 2, neither the 3 of
  // all plans nor the 3 stored in PRODUCTOS. The code 'k1' must match 'K1', and a null code must
  // match BALIZA's null code.
  Ejecuta(
      "INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, Ref, CodRef) VALUES "
      "('1', ?, 'LUZ', 'k1'), ('2', ?, 'LUZ', 'K1'), ('3', 'OTRO', 'LUZ', 'K1'), ('4', ?, 'BALIZA', NULL)",
      {id, id, id});
  // Runs count by their units, not by their number: 5 + 2 = 7 for this plan, with the 9 of 'OTRO'
  // left out.
  Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, NombreRef, CodRef, Unidades) VALUES "
          "('T1', ?, 'BALIZA', NULL, 5), ('T2', ?, 'BALIZA', NULL, 2), ('T3', 'OTRO', 'BALIZA', NULL, 9)",
          {id, id});
  // Stair beacons come from the plan in memory, not from a table. The lower-case reference checks
  // that they are matched to BALIZA whatever the letter case.
  Escalera *escalera = CreaEscalera();
  escalera->balizas = CreaBaseEscalera();
  escalera->balizas->referencia = "baliza";
  escalera->balizas->numBalizas = 4;
  if (!plano->escaleras) plano->escaleras = CreaListaEscaleras();
  ASSERT_EQ(AnnadeEscalera(plano->escaleras, escalera), 0);

  ConfiguracionProdPresel config;
  config.idPlano = id;
  const auto filas = ConstruyeFilasProdPresel(config);
  EXPECT_EQ(Fila(filas, "LUZ")->utilizados, 2.0);
  EXPECT_EQ(Fila(filas, "BALIZA")->utilizados, 1.0 + 7.0 + 4.0) << "placed, run units and stair beacons";
  EXPECT_EQ(Fila(filas, "OPACA")->utilizados, 0.0);
  // The table holds NOUBICADOS = 1 for all products, but a grid bound to a plan shows no unplaced
  // units.
  for (const FilaProdPresel &f : filas) EXPECT_EQ(f.noUbicados, 0.0) << f.referencia;
  EXPECT_EQ(FilasVisiblesProdPresel(filas, true, COL_REFERENCIA, true).size(), 2u)
      << "hides what the plan does not use";
}

// Without a plan the used units come from PRODUCTOS. The last argument of FilasVisiblesProdPresel
// is true for ascending order, and the second one drops rows with no used units, here OPACA.
TEST_F(FilasProdPresel, OrdenYOcultarNoUtilizados) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  const auto filas = ConstruyeFilasProdPresel({});
  // Joins the references in row order, each followed by a blank, which is why the expected texts
  // end in one.
  auto nombres = [](const std::vector<const FilaProdPresel *> &v) {
    std::string s;
    for (const FilaProdPresel *f : v) s += f->referencia + " ";
    return s;
  };
  EXPECT_EQ(nombres(FilasVisiblesProdPresel(filas, false, COL_REFERENCIA, true)),
            "BALIZA EXTINTOR LUZ OPACA ");
  EXPECT_EQ(nombres(FilasVisiblesProdPresel(filas, false, COL_REFERENCIA, false)),
            "OPACA LUZ EXTINTOR BALIZA ");
  EXPECT_EQ(nombres(FilasVisiblesProdPresel(filas, false, COL_UTILIZADOS, false)),
            "LUZ BALIZA EXTINTOR OPACA ");
  EXPECT_EQ(nombres(FilasVisiblesProdPresel(filas, true, COL_UTILIZADOS, true)), "EXTINTOR BALIZA LUZ ");
}

TEST_F(FilasProdPresel, EstadoDeLosBotones) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  auto filas = ConstruyeFilasProdPresel({});
  EXPECT_FALSE(CalculaEstadoBotonesProdPresel(nullptr, false).borrarProd) << "no records";

  // Works on a copy, so changing its unplaced units leaves the built rows as they were.
  FilaProdPresel baliza = *Fila(filas, "BALIZA");
  EstadoBotonesProdPresel e = CalculaEstadoBotonesProdPresel(&baliza, false);
  EXPECT_TRUE(e.ubicar);
  EXPECT_TRUE(e.modifCantidad) << "marker light with unplaced units";
  EXPECT_FALSE(e.verFicha) << "another catalogue";
  EXPECT_FALSE(e.verCobertura);
  EXPECT_TRUE(e.actualizarDatos);
  baliza.noUbicados = 0;
  EXPECT_FALSE(CalculaEstadoBotonesProdPresel(&baliza, false).modifCantidad);

  // EXTINTOR keeps its quantity button with no unplaced units, where BALIZA has just lost it. Its
  // data sheet is offered because it belongs to the working catalogue.
  FilaProdPresel extintor = *Fila(filas, "EXTINTOR");
  extintor.noUbicados = 0;
  e = CalculaEstadoBotonesProdPresel(&extintor, false);
  EXPECT_TRUE(e.modifCantidad) << "place-only always";
  EXPECT_FALSE(e.ubicar);
  EXPECT_TRUE(e.verFicha);
  // The catalogue stays unavailable for the rest of the test, so the LUZ checks below also show
  // that coverage and substitution do not need it.
  PonCatalogoDisponible(0);
  EXPECT_FALSE(CalculaEstadoBotonesProdPresel(&extintor, true).verFicha) << "catalogue not available";

  const FilaProdPresel *luz = Fila(filas, "LUZ");
  e = CalculaEstadoBotonesProdPresel(luz, false);
  EXPECT_TRUE(e.verCobertura);
  EXPECT_TRUE(e.sustituir);
  EXPECT_FALSE(CalculaEstadoBotonesProdPresel(Fila(filas, "OPACA"), false).sustituir) << "unused";
}

} // namespace

// Money shows one way in the grid and its footer: the currency's decimals, zeros kept (a total of
// 3 x 44.90 is "134.70" beside the price "44.90" and the footer "134.70 €", never "134.7").
TEST_F(FilasProdPresel, PrecioTotalYPieConLosDecimalesDeLaMoneda) {
  struct Caso {
    const char *moneda;
    uint16_t decimales;
    const char *precio, *total, *pie;
  };
  // The amounts are 3 x 44.9 = 134.7 and 3 x 45 = 135. With no decimals the cell reads "45",
  // without the point that the bare format shows for zero. The footer takes its unit from the
  // currency, "€" or "pts.".
  for (const Caso &c : {Caso{"EUR", 2, "44.90", "134.70", "134.70 €"}, Caso{"EUR", 3, "44.900", "134.700", "134.700 €"},
                        Caso{"ESP", 0, "45", "135", "135 pts."}}) {
    SCOPED_TRACE(std::string(c.moneda) + " " + std::to_string(c.decimales));
    PonCatalogoTrabajo("EUR_710", c.moneda, c.decimales, 1);
    // The row is filled by hand, so the texts depend on the linked catalogue and not on the
    // fixture's products.
    FilaProdPresel fila;
    fila.referencia = "LUZ";
    fila.utilizados = 3;
    fila.precio = c.decimales == 0 ? 45.0 : 44.9;
    fila.total = *fila.precio * fila.utilizados;
    EXPECT_EQ(TextoCeldaProdPresel(fila, COL_PRICE), c.precio);
    EXPECT_EQ(TextoCeldaProdPresel(fila, COL_TOTAL), c.total);
    EXPECT_EQ(TextoPrecioTotal(*fila.total), c.pie);
    fila.total = 0.0; // a reference not used: its total is an amount all the same
    EXPECT_EQ(TextoCeldaProdPresel(fila, COL_TOTAL), TextoImporteProdPresel(0.0));
  }
}

// The coverage column's title: the objective's route minimum with a decimal point, as every figure of
// the table, and a blank before its unit; the project's objective without a plan key, the plan's
// with one.
TEST_F(FilasProdPresel, TituloDeCoberturaConPuntoYEspacio) {
  Proyecto *proyecto = ObtenProyecto();
  if (!proyecto->objetivo) proyecto->objetivo = CreaObjetivoIluminacionPorDefecto();
  Plano *plano = ObtenPlanoActual();
  if (!plano->objetivo) plano->objetivo = CreaObjetivoIluminacionPorDefecto();
  // The two minimums differ so that the title shows which objective was read: 1.00 for the empty
  // key, 0.50 for the plan's.
  proyecto->objetivo->minimoRecorridos = 1.0;
  plano->objetivo->minimoRecorridos = 0.5;
  EXPECT_EQ(TituloCoberturaProdPresel(""), "Cobertura (m²) 1.00 lx");
  EXPECT_EQ(TituloCoberturaProdPresel(plano->identificador), "Cobertura (m²) 0.50 lx");
}
