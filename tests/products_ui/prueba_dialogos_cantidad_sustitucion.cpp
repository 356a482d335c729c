// The change-quantity dialog (the whole text, one whole number 0..99,999; a larger one is told the
// limit, any other text message 774) and the reference substitution dialog (same reference, the
// question for calculable references, the kinds its grid lists), driven as a user would.

#include <gtest/gtest.h>

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"
#include "platform/modulo_idioma.h"
#include "core/plano.h"
#include "products_ui/dialogo_modal_productos.h"
#include "products_ui/form_modif_usadas.h"
#include "products_ui/form_sustituir_ref.h"
#include "products_ui/frame_prod_presel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// What the dialog says of a text: its count, that it is no count, or that it passes the limit.
enum class Respuesta {
  CUENTA,
  NO_ES_CUENTA,
  PASA_EL_LIMITE
};
struct CasoCantidad {
  const char *texto;
  int32_t cantidad; // the count accepted, when it is one
  // Accepted cases give just a text and a count; in the refused ones the count is 0 and is not
  // looked at.
  Respuesta respuesta = Respuesta::CUENTA;
};

class DialogoCantidad : public ::testing::TestWithParam<CasoCantidad> {
protected:
  void SetUp() override {
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
  }
};

// An accepted text gives result 1, its count in Cantidad and no box, so that branch returns early.
// A refused one leaves another result and exactly one box, whose text tells the reason.
TEST_P(DialogoCantidad, AceptaSoloUnNumeroEnteroAcotado) {
  const CasoCantidad c = GetParam();
  TFormModifUsadas d(nullptr, 3, "EXTINTOR", "X9");
  EXPECT_EQ(d.edUsadas->text(), "3") << "the current count";
  d.edUsadas->setText(QString::fromUtf8(c.texto));
  d.bitbtAceptar->click();
  if (c.respuesta == Respuesta::CUENTA) {
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.Cantidad(), c.cantidad);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    return;
  }
  EXPECT_NE(d.result(), 1) << "the dialog stays open";
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  const std::string &texto = ObtenCajasMostradas()[0].texto;
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Edición de Productos");
  if (c.respuesta == Respuesta::NO_ES_CUENTA) {
    EXPECT_EQ(texto, TextoCadena(774));
  } else {
    // A whole number past the limit is a count, only too large: the message says the limit.
    EXPECT_EQ(texto, "Valor incorrecto.\nEl número máximo de unidades sin ubicar es 99999.");
  }
}

// The limit is on the value, not the length: "099999" has six digits and is accepted as 99999,
// while "100000" is refused. Spaces around the number are dropped, so " 7 " gives 7. The long row
// of nines exceeds a 64-bit integer and must still count as past the limit. "1e5" and "-100000"
// reach 100000 in size, yet an exponent or a sign, even in "+5", makes them no count.
INSTANTIATE_TEST_SUITE_P(
    Textos, DialogoCantidad,
    ::testing::Values(
        CasoCantidad{"0", 0}, CasoCantidad{"12", 12}, CasoCantidad{" 7 ", 7}, CasoCantidad{"99999", 99999},
        CasoCantidad{"099999", 99999}, CasoCantidad{"100000", 0, Respuesta::PASA_EL_LIMITE},
        CasoCantidad{" 100000 ", 0, Respuesta::PASA_EL_LIMITE},
        // Never read as its first nine characters, 123456789.
        CasoCantidad{"1234567890", 0, Respuesta::PASA_EL_LIMITE},
        CasoCantidad{"99999999999999999999999", 0, Respuesta::PASA_EL_LIMITE},
        // A text past the limit with something else in it is no number at all.
        CasoCantidad{"100000abc", 0, Respuesta::NO_ES_CUENTA},
        CasoCantidad{"2.5", 0, Respuesta::NO_ES_CUENTA}, CasoCantidad{"-1", 0, Respuesta::NO_ES_CUENTA},
        CasoCantidad{"-100000", 0, Respuesta::NO_ES_CUENTA}, CasoCantidad{"abc", 0, Respuesta::NO_ES_CUENTA},
        CasoCantidad{"", 0, Respuesta::NO_ES_CUENTA}, CasoCantidad{"12abc", 0, Respuesta::NO_ES_CUENTA},
        CasoCantidad{"1e3", 0, Respuesta::NO_ES_CUENTA}, CasoCantidad{"1e5", 0, Respuesta::NO_ES_CUENTA},
        CasoCantidad{"+5", 0, Respuesta::NO_ES_CUENTA}));

// In English both reasons are in English, the limit's with its figure.
TEST(DialogoCantidadIngles, LasDosRazonesEnIngles) {
  const auto ingles = ModuloIdioma::CargaFichero(CarpetaFuentes() / "languages" / "orbel_en.lng");
  ASSERT_NE(ingles, nullptr);
  // A bare pointer is passed, so ingles keeps ownership and must stay alive while this language is
  // in use.
  IniciaIdioma(ingles.get());
  LimpiaCajasMostradas();
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
  for (const char *texto : {"100000", "abc"}) {
    TFormModifUsadas d(nullptr, 3, "EXTINTOR", "X9");
    d.edUsadas->setText(texto);
    d.bitbtAceptar->click();
    EXPECT_NE(d.result(), 1) << texto;
  }
  // The default language returns before the next ASSERT, since a failure there leaves the test and
  // would leave English set for the ones that run after it.
  IniciaIdioma();
  ASSERT_EQ(ObtenCajasMostradas().size(), 2u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "Incorrect value.\nThe maximum number of unplaced units is 99999.");
  EXPECT_EQ(ObtenCajasMostradas()[1].texto,
            "Incorrect value.\nIt must be a numeric value greater than or equal to zero.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Product Editing");
}

// The keys go to the dialog itself, not to the edit field, and Escape is tested on its release. A
// dialog not yet closed has result 0, so 2 proves that the cancel ran.
TEST(DialogoCantidadTeclas, EnterAceptaYEscapeCancela) {
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
  TFormModifUsadas d(nullptr, 3, "EXTINTOR", nullptr);
  d.edUsadas->setText("5");
  QTest::keyClick(&d, Qt::Key_Return);
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(d.Cantidad(), 5);
  TFormModifUsadas e(nullptr, 3, "EXTINTOR", nullptr);
  QTest::keyRelease(&e, Qt::Key_Escape);
  EXPECT_EQ(e.result(), 2);
}

// ---------------------------------------------------------------------------------------------

class DialogoSustitucion : public ProyectoPrueba {
public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    // The third value is the type. The tests below treat LUZ, of type 0, as calculable and
    // EXTINTOR and PLACA, of types 1 and 2, as not. PLACA appears with and without codes to make
    // two references of one name.
    InsertaProductosPrueba("('LUZ', 'K1', 0, 3), ('LUZ-B', 'K2', 0, 1), ('OPACA', NULL, 3, 1), "
                           "('BALIZA', NULL, 4, 2), ('BALIZA-B', NULL, 4, 0), ('EXTINTOR', 'X9', 1, 1), "
                           "('PLACA', NULL, 2, 1), ('PLACA', 'P1', 2, 0)");
    ObtenProyecto()->nombre = "Hospital";
    LimpiaCajasMostradas();
  }

  static QStringList Referencias(TFormSustituirRef &d) {
    QStringList l;
    QAbstractItemModel *m = d.FrameProdPresel1->dbgProductos->model();
    for (int i = 0; i < m->rowCount(); ++i) l << m->index(i, COL_REFERENCIA).data().toString();
    // Sorted so that the comparison does not depend on the grid's order; duplicates stay, so both
    // PLACA rows show.
    l.sort();
    return l;
  }
  // Makes the row of the reference with those codes (none when empty) the grid's current one.
  static void Elige(TFormSustituirRef &d, const std::string &ref, const std::string &codigos = {}) {
    // A row with null codes matches the empty default. When nothing matches, the grid's current
    // row is left as it was.
    auto *m = static_cast<ModeloProdPresel *>(d.FrameProdPresel1->dbgProductos->model());
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->Fila(i)->referencia == ref && m->Fila(i)->codigos.value_or("") == codigos)
        d.FrameProdPresel1->dbgProductos->setCurrentIndex(m->index(i, COL_REFERENCIA));
  }
};

TEST_F(DialogoSustitucion, ListaReferenciasDelMismoTipo) {
  struct Caso {
    const char *codigos, *nombre;
    // The lists are not symmetrical: for LUZ, type 0, the grid offers types 0, 3 and 4, but for
    // BALIZA, type 4, it offers just type 4. EXTINTOR, type 1, gets types 1 and 2 together.
    QStringList lista;
  } casos[] = {{nullptr, "BALIZA", {"BALIZA", "BALIZA-B"}},
               {"K1", "LUZ", {"BALIZA", "BALIZA-B", "LUZ", "LUZ-B", "OPACA"}},
               {"X9", "EXTINTOR", {"EXTINTOR", "PLACA", "PLACA"}}};
  for (const Caso &c : casos) {
    TFormSustituirRef d(nullptr, "", c.codigos, c.nombre, false);
    EXPECT_EQ(Referencias(d), c.lista) << c.nombre;
    // The dialog is not shown here, so isVisible would be false for every button; isHidden tells
    // which ones were hidden on purpose.
    EXPECT_TRUE(d.FrameProdPresel1->bitbtSustituir->isHidden());
    EXPECT_TRUE(d.FrameProdPresel1->bitbtnBorrarProd->isHidden());
    EXPECT_FALSE(d.FrameProdPresel1->bitbtVerFicha->isHidden());
    EXPECT_EQ(d.windowTitle(), "Sustituyendo Referencia en: Hospital");
  }
}

TEST_F(DialogoSustitucion, MismaReferenciaAvisaYSigueAbierto) {
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
  TFormSustituirRef d(nullptr, "", "X9", "EXTINTOR", false);
  Elige(d, "EXTINTOR", "X9");
  d.bitbtAceptar->click();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(
      ObtenCajasMostradas()[0].texto,
      "Ha elegido sustituir la referencia: EXTINTOR\n\npor EXTINTOR\n\npor lo que no hay nada que hacer.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Aviso");
  EXPECT_NE(d.result(), 1);
}

// PLACA without codes and PLACA with P1 share the name, but codes on one side alone make them
// different references, so the "nothing to do" notice must not appear.
TEST_F(DialogoSustitucion, MismoNombreConCodigosEsOtraReferencia) {
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
  TFormSustituirRef d(nullptr, "", nullptr, "PLACA", false);
  Elige(d, "PLACA", "P1");
  d.bitbtAceptar->click();
  EXPECT_EQ(d.result(), 1) << "neither is calculable: no question";
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_STREQ(d.ObtenCodigosNuevos(), "P1");
  EXPECT_STREQ(d.ObtenReferenciaNueva(), "PLACA");
}

// LUZ and LUZ-B are of type 0, so accepting asks first. Yes closes the dialog with result 1, while
// No and Cancel both leave another result. The boxes are cleared in each round because exactly one
// is expected per answer.
TEST_F(DialogoSustitucion, ReferenciaCalculablePreguntaAntesDeCerrar) {
  for (const int respuesta : {IDNO, IDCANCEL, IDYES}) {
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([respuesta](const CajaMensajeMostrada &) { return respuesta; });
    TFormSustituirRef d(nullptr, "", "K1", "LUZ", false);
    Elige(d, "LUZ-B", "K2");
    d.bitbtAceptar->click();
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto,
              "Sustituir la referencia: LUZ\n\npor LUZ-B\n\npuede modificar los "
              "resultados del cálculo de iluminación.\n\n¿Continuar?");
    EXPECT_EQ(ObtenCajasMostradas()[0].tipo & 0xF, static_cast<uint32_t>(MB_YESNOCANCEL));
    EXPECT_EQ(d.result() == 1, respuesta == IDYES) << respuesta;
  }
}

// Codes decide when present, without regard to case: K1 and k1 are the same under the names LUZ
// and OTRO, while K1 and K2 differ although both are LUZ. Names are compared, also without case,
// when neither side has codes, and empty codes count as none.
TEST(ReferenciasIguales, CodigosPrimeroYNombreSoloSinCodigos) {
  struct Caso {
    const char *ca, *na, *cb, *nb;
    bool igual;
  } casos[] = {{"K1", "LUZ", "k1", "OTRO", true},      {"K1", "LUZ", "K2", "LUZ", false},
               {nullptr, "luz", nullptr, "LUZ", true}, {nullptr, "LUZ", "K1", "LUZ", false},
               {"", "LUZ", nullptr, "LUZ", true},      {nullptr, "LUZ", nullptr, "LUZ-B", false}};
  for (const Caso &c : casos)
    EXPECT_EQ(EsMismaReferencia(c.ca, c.na, c.cb, c.nb), c.igual) << c.na << " " << c.nb;
}

} // namespace

namespace {

// "Sustituir por..." from a products grid: the substitution that the products window carries out,
// then the message that names the project (grid without a plan) or the plan.
class SustitucionDesdeGrid : public DialogoSustitucion {
protected:
  struct Llamada {
    bool enPlano;
    std::string viejo, nuevo, codigosNuevos;
  };
  std::vector<Llamada> llamadas;

  void Sustitucion(int resultado) {
    // The recorder replaces the real substitution, so no product changes. It copies the texts,
    // with null as empty, so they can be read after the call ends. The returned value picks the
    // message: 0 for success, 1 for the error.
    PonSustitucionReferencia(
        [this, resultado](bool enPlano, const char *, const char *viejo, const char *cn, const char *nuevo) {
          llamadas.push_back({enPlano, viejo ? viejo : "", nuevo ? nuevo : "", cn ? cn : ""});
          return resultado;
        });
  }
  // The dialog chooses the reference with those codes and accepts, or is cancelled.
  static void Elige(const std::string &ref, const std::string &codigos, bool acepta) {
    // The row is chosen even when cancelling, so the cancel test proves that a choice without
    // Accept is dropped. The qualified call is needed because this Elige hides the inherited one.
    PonGanchoDialogoProductos([ref, codigos, acepta](QDialog &d) {
      auto &s = static_cast<TFormSustituirRef &>(d);
      DialogoSustitucion::Elige(s, ref, codigos);
      if (!acepta) return 2;
      s.bitbtAceptar->click();
      return s.result();
    });
  }
  static void Selecciona(TFrameProdPresel &f, const std::string &ref) {
    // The name alone is compared, which is enough for EXTINTOR, with its single row; of the two
    // PLACA rows the later would win.
    auto *m = static_cast<ModeloProdPresel *>(f.dbgProductos->model());
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->Fila(i)->referencia == ref) f.dbgProductos->setCurrentIndex(m->index(i, COL_REFERENCIA));
  }
};

// The same substitution runs three times: success and failure for the project, then success for a
// plan. The plan's identifier makes enPlano true and puts "Planta baja" in the message in place of
// "Hospital".
TEST_F(SustitucionDesdeGrid, ExitoYFalloNombranElProyectoOElPlano) {
  ObtenPlanoActual()->nombre = "Planta baja";
  struct Caso {
    const char *idPlano;
    int resultado;
    const char *texto, *titulo;
    uint32_t tipo;
  } casos[] = {{"", 0, "La referencia: EXTINTOR\n\nse ha sustituído por PLACA\n\ncorrectamente en: Hospital",
                "ORBEL", MB_OK},
               {"", 1, "Error sustituyendo la referencia: EXTINTOR\n\npor PLACA en: Hospital", "ERROR",
                MB_OK | MB_ICONSTOP},
               {ObtenPlanoActual()->identificador, 0,
                "La referencia: EXTINTOR\n\nse ha sustituído por PLACA\n\ncorrectamente en: Planta baja",
                "ORBEL", MB_OK}};
  for (const Caso &c : casos) {
    LimpiaCajasMostradas();
    llamadas.clear();
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
    Sustitucion(c.resultado);
    Elige("PLACA", "P1", true);
    TFrameProdPresel f(nullptr);
    f.Configura(false, false, false, false, c.idPlano, false);
    f.RellenaGrid();
    Selecciona(f, "EXTINTOR");
    f.bitbtSustituirClick();
    ASSERT_EQ(llamadas.size(), 1u);
    // The first character is nonzero exactly when the identifier is not empty.
    EXPECT_EQ(llamadas[0].enPlano, *c.idPlano != 0);
    EXPECT_EQ(llamadas[0].codigosNuevos, "P1");
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto, c.texto);
    EXPECT_EQ(ObtenCajasMostradas()[0].titulo, c.titulo);
    EXPECT_EQ(ObtenCajasMostradas()[0].tipo, c.tipo);
  }
}

// The recorder is set to succeed, so a substitution made despite the cancel would show up both as
// a call and as a message box.
TEST_F(SustitucionDesdeGrid, CancelarNoSustituyeNada) {
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
  Sustitucion(0);
  Elige("PLACA", "P1", false);
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  Selecciona(f, "EXTINTOR");
  f.bitbtSustituirClick();
  EXPECT_TRUE(llamadas.empty());
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

} // namespace
