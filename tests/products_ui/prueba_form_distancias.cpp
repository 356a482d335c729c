// The coverage distances dialog: the halving rule of the covered stretch, what it shows after a
// calculation and after a failed one, its fill modes, editing with Cancel and with "Pared", and
// the one program-wide instance that the products grid shows without blocking.

#include <gtest/gtest.h>

#include "comun/proyecto_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/tabla_cadenas.h"
#include "core/proyecto.h"
#include "platform/caja_mensaje.h"
#include "products_ui/form_distancias.h"
#include "products_ui/form_prod_presel.h"
#include "products_ui/frame_prod_presel.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <numbers>

namespace {

// The luminaire sits at 0 and the stretch runs from centro - negativo to centro + positivo. Its
// length is positivo + negativo, halved when those two ends have opposite signs. In the first case
// the ends are -2.5 and 0.5, so 3.0 becomes 1.5; in the third they are 1.5 and 3.0, so 1.5 stays
// whole. An end exactly at 0 gives a product of 0 and no halving.
TEST(DistanciaCubierta, SeDivideCuandoLaLuminariaEstaDentroDeSuTramo) {
  struct Caso {
    double centro, positivo, negativo, esperada;
  } casos[] = {
      {-0.5, 1.0, 2.0, 1.5}, // inside its own stretch: (0.5)(-2.5) < 0
      {0.0, 1.0, 1.0, 1.0},  // centred on the luminaire
      {2.0, 1.0, 0.5, 1.5},  // the stretch lies wholly on one side
      {-3.0, 1.0, 0.5, 1.5}, // wholly on the other side
      {1.0, 0.0, 1.0, 1.0},  // touching the luminaire: not inside
  };
  for (const Caso &c : casos)
    EXPECT_DOUBLE_EQ(DistanciaCubiertaEje(c.centro, c.positivo, c.negativo), c.esperada)
        << c.centro << " " << c.positivo << " " << c.negativo;
}

class FormDistancias_ : public ProyectoPrueba {
protected:
  std::vector<ParametrosCobertura> busquedas;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    InsertaProductosPrueba("('LUZ', NULL, 0, 0), ('PARED', 'W1', 0, 0)");
    // A known ceiling height, which the dialog takes as mounting height when nothing else is
    // given.
    ObtenPlanoActual()->alturaTecho = 3.0;
    LimpiaCajasMostradas();
    // Answers each message box at once with OK, so no test waits for a user. The boxes are still
    // recorded, and the list is emptied just before so that a test counts its own.
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
  }

  // A covered zone 1.0 m towards +x and 2.0 m towards -x around a centre at x = -0.5, 1.2 m each
  // way along y around y = 0.
  void BusquedaFija() {
    // Replaces the coverage search for the whole program, not for one dialog. The function keeps a
    // pointer to this fixture, so it must not be called once the test has ended.
    PonBusquedaCobertura([this](const ParametrosCobertura &p, double *cx, double *cy, double *xp, double *xn,
                                double *yp, double *yn) {
      busquedas.push_back(p);
      *cx = -0.5;
      *cy = 0.0;
      *xp = 1.0;
      *xn = 2.0;
      *yp = 1.2;
      *yn = 1.2;
      return 0.0;
    });
  }
  // The texts of the four distances and the surface, for the tests that check them together.
  static std::vector<QString> Resultados(TFormDistancias &d) {
    return {d.lbdx1->text(), d.lbdy1->text(), d.lbdx2->text(), d.lbdy2->text(), d.lbValorSuperficie->text()};
  }
};

TEST_F(FormDistancias_, MuestraLasDistanciasDeLaBusqueda) {
  BusquedaFija();
  TFormDistancias d(nullptr, "LUZ", nullptr);
  d.CalculaDistanciasReferencia(nullptr, "LUZ", 0, 0, 0.0, 0.0, TFormDistancias::ObjetivoProyecto);
  // Along x the ends are -2.5 and 0.5, on both sides of the luminaire, so (1.0 + 2.0) / 2 = 1.50.
  // The surface matches an ellipse with these half axes: pi x 1.5 x 1.2 = 5.65.
  EXPECT_EQ(d.lbdx1->text(), "1.50 m.");
  EXPECT_EQ(d.lbdy1->text(), "1.20 m.") << "centred on the luminaire: halved";
  EXPECT_TRUE(d.lbValorSuperficie->text().startsWith("5.65 m")) << d.lbValorSuperficie->text().toStdString();
  EXPECT_FALSE(d.MuestraErrores());
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  ASSERT_EQ(busquedas.size(), 1u);
  EXPECT_DOUBLE_EQ(busquedas[0].alturaMontaje, 3.0) << "the plan's default height";
  EXPECT_DOUBLE_EQ(busquedas[0].iluminanciaMinima, 1.0) << "the project's minimum on routes";
  EXPECT_EQ(d.edAltura->text(), "3.00");
}

TEST_F(FormDistancias_, SinLuxesMinimosAvisaYNoMuestraDistancias) {
  // The calculation's own search: a minimum of 0 on routes leaves the field empty.
  ObtenProyecto()->objetivo->minimoRecorridos = 0.0;
  TFormDistancias d(nullptr, "LUZ", nullptr);
  d.CalculaDistanciasReferencia(nullptr, "LUZ", 0, 0, 0.0, 0.0, TFormDistancias::ObjetivoProyecto);
  EXPECT_EQ(d.edLxMin->text(), "");
  for (const QString &t : Resultados(d)) EXPECT_EQ(t, "-----");
  EXPECT_TRUE(d.MuestraErrores());
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "El valor de Luxes mínimos no está definido.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Módulo de Cálculo");
}

TEST_F(FormDistancias_, RellenaConElObjetivoDelPlanoODelProyecto) {
  BusquedaFija();
  ASSERT_NE(ObtenPlanoActual()->objetivo, nullptr);
  // Plan and project get different minimums, and a maintenance factor is set just on the plan, so
  // the fields tell which objective filled them. The project mode leaves the factor empty.
  ObtenPlanoActual()->objetivo->minimoRecorridos = 2.5;
  ObtenPlanoActual()->objetivo->factorMantenimiento = 0.8;
  ObtenProyecto()->objetivo->minimoRecorridos = 1.25;
  struct Caso {
    int modo;
    const char *lux, *factor;
  } casos[] = {{TFormDistancias::ObjetivoPlano, "2.50", "0.800"},
               {TFormDistancias::ObjetivoProyecto, "1.25", ""}};
  for (const Caso &c : casos) {
    // A new dialog for each mode, so that an empty factor cannot be confused with a text left by
    // the mode before.
    TFormDistancias d(nullptr, "LUZ", nullptr);
    d.CalculaDistanciasReferencia(nullptr, "LUZ", 0, 0, 0.0, 0.0, c.modo);
    EXPECT_EQ(d.edLxMin->text(), c.lux) << c.modo;
    EXPECT_EQ(d.edFacMan->text(), c.factor) << c.modo;
  }
  // Mode 0 keeps what the fields hold.
  TFormDistancias d(nullptr, "LUZ", nullptr);
  // The typed 9 matches neither objective, so finding it in the field and in the search proves
  // that nothing was filled in.
  d.edLxMin->setText("9");
  d.CalculaDistanciasReferencia(nullptr, "LUZ", 0, 0, 0.0, 0.0, TFormDistancias::SinRelleno);
  EXPECT_EQ(d.edLxMin->text(), "9");
  EXPECT_DOUBLE_EQ(busquedas.back().iluminanciaMinima, 9.0);
}

TEST_F(FormDistancias_, CancelarDevuelveLosTextosAnteriores) {
  BusquedaFija();
  TFormDistancias d(nullptr, "LUZ", nullptr);
  d.CalculaDistanciasReferencia(nullptr, "LUZ", 0, 0, 0.0, 0.0, TFormDistancias::ObjetivoProyecto);
  // Taken after the calculation and before editing starts, since these are the texts that Cancel
  // has to bring back.
  const std::vector<QString> antes = {d.edAltura->text(), d.edPlanoMedida->text(), d.edLxMin->text(),
                                      d.edUnif->text()};
  d.bitbtModificar->click();
  EXPECT_TRUE(d.EstaEditando());
  EXPECT_FALSE(d.edAltura->isReadOnly());
  EXPECT_TRUE(d.bitbtModificar->isHidden());
  d.edAltura->setText("4.75");
  d.edLxMin->setText("7");
  d.edUnif->setText("12");
  // The mounting choice changes along with the texts, so Cancel has to restore the ceiling option
  // as well as the fields.
  d.rbPared->click();
  d.bitbtCancelar->click();
  EXPECT_FALSE(d.EstaEditando());
  EXPECT_TRUE(d.edAltura->isReadOnly());
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ((std::vector<QString>{d.edAltura->text(), d.edPlanoMedida->text(), d.edLxMin->text(),
                                  d.edUnif->text()}),
            antes);
  EXPECT_TRUE(d.rbTecho->isChecked());
  EXPECT_EQ(d.lbdx1->text(), "1.50 m.") << "the results stay those of the last calculation";
  EXPECT_EQ(busquedas.size(), 1u) << "nothing recomputed";
}

TEST_F(FormDistancias_, ParedRecalculaConAlfaMedioPiYOcultaDy2) {
  BusquedaFija();
  TFormDistancias d(nullptr, "LUZ", nullptr);
  // Qt reports a child widget as visible just when its window is shown, so without this the checks
  // on lbdy2 would say nothing about the mounting mode.
  d.show();
  d.CalculaDistanciasReferencia(nullptr, "LUZ", 0, 0, 0.0, 0.0, TFormDistancias::ObjetivoProyecto);
  EXPECT_TRUE(d.lbdy2->isVisible());
  // Keeps the ceiling drawing before the switch, to compare it with the one drawn after accepting.
  const QImage techo = d.imgEsquema->pixmap().toImage();
  d.bitbtModificar->click();
  d.rbPared->click();
  // Choosing the wall does not calculate by itself; Accept runs the second search, now with alfa
  // at pi / 2. The wall layout also hides the second y distance and moves the first x label.
  d.bitbtAceptar->click();
  ASSERT_EQ(busquedas.size(), 2u);
  EXPECT_DOUBLE_EQ(busquedas[1].alfa, std::numbers::pi / 2.0);
  EXPECT_FALSE(d.lbdy2->isVisible());
  EXPECT_NE(d.imgEsquema->pixmap().toImage(), techo) << "the wall schematic";
  EXPECT_EQ(d.lbdx1->pos(), QPoint(45, 195));
}

// The sign is dropped both in the field, rewritten as "0.700", and in the value the search gets as
// factorFlujo.
TEST_F(FormDistancias_, FactorNegativoSeUsaEnValorAbsoluto) {
  BusquedaFija();
  TFormDistancias d(nullptr, "LUZ", nullptr);
  d.CalculaDistanciasReferencia(nullptr, "LUZ", 0, 0, 0.0, 0.0, TFormDistancias::ObjetivoProyecto);
  d.bitbtModificar->click();
  d.edFacMan->setText("-0.7");
  d.bitbtAceptar->click();
  EXPECT_EQ(d.edFacMan->text(), "0.700");
  EXPECT_DOUBLE_EQ(busquedas.back().factorFlujo, 0.7);
}

// The exit check returns whether the height is acceptable and shows one message when it is not. It
// must be a number, not negative and different from the measuring plane. Zero passes with the
// plane at 1.0, so the luminaire may lie below the plane.
TEST_F(FormDistancias_, AlturasIgualesSeRechazanAlSalirDelCampo) {
  TFormDistancias d(nullptr, "LUZ", nullptr);
  d.bitbtModificar->click();
  struct Caso {
    const char *altura, *plano;
    bool valida;
  } casos[] = {{"2,5", "0.0", true},
               {"2.5", "2.5", false},
               {"abc", "0.0", false},
               {"-1", "0.0", false},
               {"0", "1.0", true}};
  for (const Caso &c : casos) {
    // Emptied for each case, because the count of boxes below is that of a single exit.
    LimpiaCajasMostradas();
    d.edAltura->setText(c.altura);
    d.edPlanoMedida->setText(c.plano);
    EXPECT_EQ(d.edAlturaExit(), c.valida) << c.altura;
    EXPECT_EQ(ObtenCajasMostradas().size(), c.valida ? 0u : 1u) << c.altura;
  }
  // A valid height is left as typed: "0" does not turn into "0.00" on leaving the field.
  EXPECT_EQ(d.edAltura->text(), "0");
  d.edAltura->setText("2,5");
  (void)d.edAlturaExit();
  EXPECT_EQ(d.edAltura->text(), "2.5") << "the comma becomes a full stop";
}

// Typed values that are no finite measure: each checked field refuses them with its own message,
// and none reaches the coverage search, whichever field holds it when the user accepts.
TEST_F(FormDistancias_, ValoresNoFinitosSeRechazanYNoLleganAlCalculo) {
  BusquedaFija();
  TFormDistancias d(nullptr, "LUZ", nullptr);
  d.CalculaDistanciasReferencia(nullptr, "LUZ", 0, 0, 0.0, 0.0, TFormDistancias::ObjetivoProyecto);
  // Puts good values in all five fields, so that whatever is refused afterwards is due to the one
  // field then overwritten.
  const auto validos = [&d] {
    d.edAltura->setText("3");
    d.edPlanoMedida->setText("0");
    d.edLxMin->setText("1");
    d.edUnif->setText("40");
    d.edFacMan->setText("0.7");
  };
  // Infinities, a number too large for a double, a NaN, and two that are finite but lie beyond the
  // limit of 1e12 checked further down.
  const char *const malos[] = {"inf", "-inf", "1e999", "nan", "1e300", "-2e12"};
  // Ties a field to its exit check and to the number of the message it must show, through member
  // pointers, so one loop serves them all. Both heights share message 462. The factor field is not
  // in this table and is tested just through Accept.
  struct Campo {
    QLineEdit *TFormDistancias::*edit;
    bool (TFormDistancias::*salida)();
    int cadena;
  } campos[] = {{&TFormDistancias::edAltura, &TFormDistancias::edAlturaExit, 462},
                {&TFormDistancias::edPlanoMedida, &TFormDistancias::edPlanoMedidaExit, 462},
                {&TFormDistancias::edLxMin, &TFormDistancias::edLxMinExit, 461},
                {&TFormDistancias::edUnif, &TFormDistancias::edUnifExit, 771}};
  d.bitbtModificar->click();
  for (const Campo &c : campos)
    for (const char *texto : malos) {
      SCOPED_TRACE(testing::Message() << c.cadena << " \"" << texto << '"');
      validos();
      (d.*c.edit)->setText(texto);
      LimpiaCajasMostradas();
      EXPECT_FALSE((d.*c.salida)());
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(c.cadena));
    }
  // Leaves editing, because each pass of the next loop starts it again with the modify button.
  d.bitbtCancelar->click();
  for (QLineEdit *TFormDistancias::*edit : {&TFormDistancias::edAltura, &TFormDistancias::edPlanoMedida,
                                             &TFormDistancias::edLxMin, &TFormDistancias::edUnif,
                                             &TFormDistancias::edFacMan})
    for (const char *texto : malos) {
      SCOPED_TRACE(texto);
      d.bitbtModificar->click();
      validos();
      (d.*edit)->setText(texto);
      // Drops earlier searches so that just those started by this Accept are examined. None at all
      // is a valid outcome too: the loop below then has nothing to check.
      busquedas.clear();
      d.bitbtAceptar->click();
      for (const ParametrosCobertura &p : busquedas)
        for (double v : {p.alturaMontaje, p.alturaPlano, p.iluminanciaMinima, p.uniformidad, p.factorFlujo})
          EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= 1e12) << v;
    }
}

TEST_F(FormDistancias_, UnaInstanciaParaTodoElPrograma) {
  BusquedaFija();
  TFormDistancias *a = ObtenFormDistancias("LUZ", nullptr);
  // Asking with another reference and code must give back the same object and not a second window.
  EXPECT_EQ(ObtenFormDistancias("PARED", "W1"), a);
  EXPECT_TRUE(a->windowFlags() & Qt::WindowStaysOnTopHint);
  MuestraDistanciasCoberturaGrid(nullptr, "LUZ", false, nullptr);
  EXPECT_TRUE(a->isVisible()) << "shown without blocking";
  EXPECT_FALSE(a->isModal());
  EXPECT_EQ(a->lbRef->text(), "LUZ");
  // Closing here hides the window without destroying it, so both the local pointer and the global
  // one can still be used.
  CierraFormDistanciasVisible();
  EXPECT_FALSE(a->isVisible());
  EXPECT_EQ(FormDistancias, a) << "it lives on";
}

} // namespace

namespace {

// While the dialog shows, the products grid's row decides what it shows.
TEST_F(FormDistancias_, SigueLaFilaDelGridYSeCierraConUnaNoLuminosa) {
  BusquedaFija();
  // A product of type 1, which gives no light, is added before the grid is filled so that it gets
  // a row.
  InsertaProductosPrueba("('EXTINTOR', 'X9', 1, 0)");
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  auto *m = static_cast<ModeloProdPresel *>(f.dbgProductos->model());
  // Looks the row up by reference, so the test does not depend on the grid's order. Making the
  // index current is what a user's click on the row does, and the dialog reacts to that change.
  auto selecciona = [&](const std::string &ref) {
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->Fila(i)->referencia == ref) f.dbgProductos->setCurrentIndex(m->index(i, COL_REFERENCIA));
  };
  selecciona("LUZ");
  f.bitbtVerCobertura->click();
  ASSERT_NE(FormDistancias, nullptr);
  EXPECT_TRUE(FormDistancias->isVisible());
  EXPECT_EQ(FormDistancias->lbRef->text(), "LUZ");
  // Just the row changes, with no second press of the coverage button: the open dialog has to
  // follow by itself.
  selecciona("PARED");
  ASSERT_NE(FormDistancias, nullptr);
  EXPECT_EQ(FormDistancias->lbRef->text(), "PARED") << "the new row's coverage at once";
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  // Here the dialog is destroyed and the global pointer goes back to null, unlike the plain close,
  // which keeps the object. One message names the reference that gives no light.
  selecciona("EXTINTOR");
  EXPECT_EQ(FormDistancias, nullptr) << "closed";
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "La referencia:\n\n\"EXTINTOR\"\n\nno aporta iluminación en emergencia.\n");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Gestor de Productos");
}

} // namespace

namespace {

TEST_F(FormDistancias_, CerrarLaListaDeProductosCierraElDialogo) {
  BusquedaFija();
  TFormProdPresel lista(nullptr, false, false, false, false, "", true);
  // The list is passed as the last argument, which ties the dialog to it while it stays
  // non-blocking.
  MuestraDistanciasCoberturaGrid(nullptr, "LUZ", true, &lista);
  ASSERT_NE(FormDistancias, nullptr);
  ASSERT_TRUE(FormDistancias->isVisible());
  lista.bitbtCerrar->click();
  // The list ends with its own result code 2, which is neither of Qt's Accepted (1) and Rejected
  // (0).
  EXPECT_EQ(lista.result(), 2);
  // The dialog is hidden but still exists after the list closes, so the global pointer can be read
  // here.
  EXPECT_FALSE(FormDistancias->isVisible());
}

} // namespace
