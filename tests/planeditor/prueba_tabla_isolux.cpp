// The isolux levels: the default and custom tables, the level text, the entry rules of the
// dialog, and the dialog itself accepting and cancelling.
#include "plano_editor_prueba.h"

#include "core/config_calculo.h"
#include "core/tabla_cadenas.h"
#include "planeditor/form_valores_isolux.h"
#include "planeditor/servicios_editor_plano.h"
#include "calculation/tabla_isolux.h"
#include "platform/caja_mensaje.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

// Fixture whose message boxes are answered by a hook, so no test waits for a user. Each box shown
// is still recorded and can be read through ObtenCajasMostradas.
class TablaIsoluxPlano : public PlanoEditorPrueba {
protected:
  // The custom table and the recorded boxes are cleared here so that nothing left by an earlier
  // test counts in this one. The hook captures the fixture and reads respuesta when a box is
  // shown, so a test may set the answer after SetUp.
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    LiberaTablaIsoluxPersonalizada();
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje(
        [this](const CajaMensajeMostrada &c) { return respuesta ? respuesta : BotonPorDefectoCaja(c.tipo); });
  }
  // The table has no length: it ends at the first value that is not positive. A null table and one
  // holding only the terminator both give an empty vector.
  static std::vector<double> Niveles(TablaIsolux t) {
    std::vector<double> v;
    for (int i = 0; t && t[i] > 0; ++i) v.push_back(t[i]);
    return v;
  }
  // Takes the text of the rows rather than their values, so the comparisons also check the
  // two-decimal format.
  static std::vector<std::string> Filas(const TFormValoresIsolux &d) {
    std::vector<std::string> v;
    for (int i = 0; i < d.lbValores->count(); ++i) v.push_back(d.lbValores->item(i)->text().toStdString());
    return v;
  }
  // Button the hook returns; 0 leaves the box its default button.
  int respuesta = 0;
};

} // namespace

TEST_F(TablaIsoluxPlano, TablaPorDefectoOPropiaDelPlano) {
  EXPECT_EQ(Niveles(ObtenTablaIsolux(Plan())), (std::vector<double>{0.5, 1, 2, 5, 10, 20}));
  EXPECT_EQ(IndiceNivelIsolux(2.0), 2);
  EXPECT_EQ(IndiceNivelIsolux(3.0), -1);
  PonValoresIsolux(Plan(), "0.20,1.00,3.00,0.00");
  EXPECT_EQ(Niveles(ObtenTablaIsolux(Plan())), (std::vector<double>{0.2, 1, 3}));
  EXPECT_EQ(IndiceNivelIsolux(3.0), 2);
  // Another text gives another table: the table always belongs to the plan asking.
  PonValoresIsolux(Plan(), "7.00,0.00");
  EXPECT_EQ(Niveles(ObtenTablaIsolux(Plan())), (std::vector<double>{7}));
  // The terminator alone is still a text of the plan's own, so the six default levels do not come
  // back.
  PonValoresIsolux(Plan(), "0.00");
  EXPECT_TRUE(Niveles(ObtenTablaIsolux(Plan())).empty()) << "an empty own list: no levels at all";
  EXPECT_EQ(CreaTablaIsoluxPersonalizada(nullptr), -1);
  // An unreadable item in the middle does not make the creation fail; only the null text above
  // returns -1.
  EXPECT_EQ(CreaTablaIsoluxPersonalizada("1.00,x,3.00,0.00"), 0);
}

TEST_F(TablaIsoluxPlano, ListaOrdenadaSinRepetidosYSuTexto) {
  std::vector<double> v;
  EXPECT_EQ(TextoValoresIsolux(v), "0.00");
  EXPECT_TRUE(AnadeValorIsolux(v, 1.0));
  EXPECT_TRUE(AnadeValorIsolux(v, 2.0));
  // Values equal at two decimals count as repeated: 1.004 would be written as 1.00, so it is
  // refused and the list stays as it was.
  EXPECT_FALSE(AnadeValorIsolux(v, 1.004)) << "1.00 is there already";
  // Added last but expected first: insertion keeps ascending order.
  EXPECT_TRUE(AnadeValorIsolux(v, 0.5));
  EXPECT_EQ(v, (std::vector<double>{0.5, 1.0, 2.0}));
  EXPECT_EQ(TextoValoresIsolux(v), "0.50,1.00,2.00,0.00");
}

TEST_F(TablaIsoluxPlano, EntradasDelValor) {
  struct Caso {
    const char *texto;
    // Whether two decimals would lose part of the value: true for 1,234 and 3.1400001, false for
    // 2.500, whose third decimal is zero.
    bool redondeo;
    bool acepta;
    // Compared only when the entry is accepted, and not rounded: 1,234 gives 1.234, with the comma
    // read as a decimal separator.
    double valor;
  };
  const Caso casos[] = {
      {"1,234", true, true, 1.234}, {"2.500", false, true, 2.5},
      {"1234", false, true, 1234},  {"0", false, false, 0},
      {"-3", false, false, 0},      {"abc", false, false, 0},
      {"0.5", false, true, 0.5},    {"3.1400001", true, true, 3.1400001},
      {"inf", false, false, 0},     {"1e999", false, false, 0},
      {"nan", false, false, 0},     {"-inf", false, false, 0},
      {"1e13", false, false, 0},    {"12abc", false, false, 0},
  };
  for (const Caso &c : casos) {
    const EntradaIsolux e = AnalizaEntradaIsolux(c.texto);
    EXPECT_FALSE(e.vacia);
    EXPECT_EQ(e.redondeo, c.redondeo) << c.texto;
    EXPECT_EQ(e.valor.has_value(), c.acepta) << c.texto;
    if (e.valor) {
      EXPECT_DOUBLE_EQ(*e.valor, c.valor) << c.texto;
    }
  }
  EXPECT_TRUE(AnalizaEntradaIsolux("").vacia);
}

// The plan's text is set before the dialog is built, because the constructor takes from it both
// the checked option and the rows.
TEST_F(TablaIsoluxPlano, DialogoAnadeAvisaYRechaza) {
  PonValoresIsolux(Plan(), "1.00,2.00,0.00");
  TFormValoresIsolux d(nullptr, Plan());
  EXPECT_TRUE(d.rbPersonalizar->isChecked());
  EXPECT_TRUE(d.edValor->isEnabled());
  EXPECT_EQ(Filas(d), (std::vector<std::string>{"1.00", "2.00"}));

  d.edValor->setText("1,234");
  d.bitbtAnadirClick();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Se redondeará a : 1.23");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ORBEL");
  EXPECT_EQ(Filas(d), (std::vector<std::string>{"1.00", "1.23", "2.00"}));
  EXPECT_TRUE(d.edValor->text().isEmpty());

  for (const char *malo : {"0", "-3", "abc"}) {
    // Emptied on each pass so that exactly one box can be asserted for each refused entry.
    LimpiaCajasMostradas();
    d.edValor->setText(malo);
    d.bitbtAnadirClick();
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u) << malo;
    EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(733));
    EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));
    EXPECT_EQ(d.edValor->text().toStdString(), malo) << "kept for correction";
  }
  EXPECT_EQ(Filas(d).size(), 3u);

  d.lbValores->setCurrentRow(2);
  d.bitbtBorrarClick();
  EXPECT_EQ(Filas(d), (std::vector<std::string>{"1.00", "1.23"}));
  EXPECT_EQ(d.lbValores->currentRow(), 1) << "the last row went: the one before is selected";
}

// Three dialogs in turn on the same plan, each starting from what the one before left: an empty
// own list is accepted, then the default, then an edit is cancelled. The repaint count goes 1, 2,
// 2.
TEST_F(TablaIsoluxPlano, AceptarGuardaElTextoYRepintaResultados) {
  int repintados = 0;
  ServiciosEditorPlano s;
  s.invalidaVentanaResultados = [&] { ++repintados; };
  PonServiciosEditorPlano(s);
  // Zeroed so that the 1 checked later can only come from this test's steps.
  Plan()->modificado = 0;
  {
    TFormValoresIsolux d(nullptr, Plan());
    EXPECT_TRUE(d.rbDefecto->isChecked());
    EXPECT_FALSE(d.edValor->isEnabled());
    EXPECT_EQ(Filas(d).size(), 6u) << "the default levels";
    d.rbPersonalizar->click();
    EXPECT_TRUE(d.bitbtBorrarTodos->isEnabled());
    respuesta = IDYES;
    d.bitbtBorrarTodosClick();
    EXPECT_TRUE(Filas(d).empty());
    d.bitbtAceptarClick();
    EXPECT_EQ(d.result(), 1);
  }
  ASSERT_NE(ObtenValoresIsolux(Plan()), nullptr);
  EXPECT_STREQ(ObtenValoresIsolux(Plan()), "0.00") << "an empty own list";
  EXPECT_TRUE(Niveles(ObtenTablaIsolux(Plan())).empty());
  EXPECT_EQ(repintados, 1);
  EXPECT_EQ(Plan()->modificado, 1);

  {
    TFormValoresIsolux d(nullptr, Plan());
    EXPECT_TRUE(d.rbPersonalizar->isChecked()) << "the choice is shown again";
    d.rbDefecto->click();
    // The default levels are listed again although the plan still holds the empty list; the plan
    // changes on accepting.
    EXPECT_EQ(Filas(d).size(), 6u);
    d.bitbtAceptarClick();
  }
  // Null means the default levels, while "0.00" means an own list without levels; the two must
  // stay distinct.
  EXPECT_EQ(ObtenValoresIsolux(Plan()), nullptr) << "back to the default levels";

  {
    TFormValoresIsolux d(nullptr, Plan());
    d.rbPersonalizar->click();
    d.edValor->setText("3");
    d.bitbtAnadirClick();
    d.bitbtCancelarClick();
    // The dialog's own cancel code; Qt's Rejected would be 0.
    EXPECT_EQ(d.result(), 2);
  }
  EXPECT_EQ(ObtenValoresIsolux(Plan()), nullptr) << "cancel changes nothing";
  EXPECT_EQ(repintados, 2);
}

// Switching to the custom option starts from the six default levels, so six rows after answering
// no means that none was deleted.
TEST_F(TablaIsoluxPlano, BorrarTodosPreguntaYNoNoBorra) {
  TFormValoresIsolux d(nullptr, Plan());
  d.rbPersonalizar->click();
  respuesta = IDNO;
  d.bitbtBorrarTodosClick();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(734));
  EXPECT_EQ(Filas(d).size(), 6u);
}
