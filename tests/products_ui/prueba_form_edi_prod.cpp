// The placed-product editor and the angle definitions help: filling from the product, the OK
// sequence through the database (the product whole again after a failed store), the generic sign
// label, the field checks, the data-sheet button, and the help's hints and picture.

#include <gtest/gtest.h>

#include "comun/productos_plano_prueba.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/plano_editor_prueba.h"
#include "platform/caja_mensaje.h"
#include "platform/modulo_idioma.h"
#include "products_ui/form_edi_prod.h"
#include "products_ui/form_info_angulos.h"
#include "products_ui/frame_gest_rotulo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <memory>
#include <string>

namespace {

using plano_editor_prueba::PlanoEditorPrueba;

// The project database's query helpers.
struct Base : ProyectoPrueba {
  using ProyectoPrueba::Ejecuta;
  using ProyectoPrueba::Texto;
};

class EditorProducto : public PlanoEditorPrueba {
protected:
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    std::strcpy(Plan()->identificador, "PLANO-DE-PRUEBA");
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba());
    ASSERT_NO_FATAL_FAILURE(InsertaProductosPrueba("('LUZ', 'K1', 0, 0), ('BALIZA', 'K4', 4, 0)"));
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
  }
  // A product of the plan recorded in the project database.
  ProductoColocado *Producto(const char *nombre, const char *codigo, uint16_t tipo) {
    ProductoColocado *p = AnnadeProductoPrueba(Plan(), nombre, codigo);
    p->tipo = tipo;
    p->x = 2.125;
    p->y = 3.5;
    p->z = 2.5;
    p->alfa = 0.25;
    p->beta = 0.5;
    p->gamma = 0.75;
    RegistraProductoPrueba(p, Plan());
    return p;
  }
  std::string Columna(const char *columna, const ProductoColocado *p) {
    return Base::Texto(std::string("SELECT ") + columna + " FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?",
                       {std::string(p->idColocado)});
  }
};

// A marker light is not orientable: the angle edits show "  ------  " and are disabled, the
// positions "%4.2lf"; OK stores and leaves its three angles exactly as they were.
TEST_F(EditorProducto, BalizaSinAngulosYOkLosDejaIguales) {
  ProductoColocado *p = Producto("BALIZA", "K4", 4);
  TFormEdiProd d(nullptr, p);
  EXPECT_EQ(d.edX->text().toStdString(), "2.12") << "%4.2lf";
  EXPECT_EQ(d.edY->text().toStdString(), "3.50");
  EXPECT_EQ(d.edZ->text().toStdString(), "2.50");
  for (QLineEdit *e : {d.edAlfa, d.edBeta, d.edGamma}) {
    EXPECT_EQ(e->text().toStdString(), "  ------  ");
    EXPECT_FALSE(e->isEnabled());
  }
  EXPECT_EQ(d.gbOrientacion->toolTip().toStdString(), "La referencia no es orientable");
  EXPECT_FALSE(d.chbCentralizada->isEnabled());
  d.edY->setText(QStringLiteral("4"));
  d.BitBtnAceptarClick();
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(p->alfa, 0.25);
  EXPECT_EQ(p->beta, 0.5);
  EXPECT_EQ(p->gamma, 0.75);
  EXPECT_EQ(p->y, 4.0);
  EXPECT_EQ(Columna("CoordenadaY", p).substr(0, 1), "4");
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// A luminaire shows its angles in degrees; a height typed with a comma is stored with its decimals.
TEST_F(EditorProducto, LuminariaConAngulosYAlturaConComa) {
  ProductoColocado *p = Producto("LUZ", "K1", 0);
  TFormEdiProd d(nullptr, p);
  EXPECT_EQ(d.edAlfa->text().toStdString(), "14.3");
  EXPECT_EQ(d.edBeta->text().toStdString(), "28.6");
  EXPECT_EQ(d.edGamma->text().toStdString(), "43.0");
  EXPECT_TRUE(d.edAlfa->isEnabled());
  d.edZ->setText(QStringLiteral("2,75"));
  EXPECT_TRUE(d.edZExit());
  d.edAlfa->setText(QStringLiteral("120"));
  d.BitBtnAceptarClick();
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(p->z, 2.75);
  EXPECT_DOUBLE_EQ(p->alfa, 120 * 0.01745329251993791) << "alfa is stored as typed, out of 0 - 90";
  EXPECT_DOUBLE_EQ(p->beta, 28.6 * 0.01745329251993791) << "the shown value is what is stored";
}

// A field that holds no number is refused with its own message, focus and selection back on it.
TEST_F(EditorProducto, CampoNoNumerico) {
  struct Caso {
    QLineEdit *TFormEdiProd::*edit;
    bool (TFormEdiProd::*salida)();
    int cadena;
  };
  ProductoColocado *p = Producto("LUZ", "K1", 0);
  TFormEdiProd d(nullptr, p);
  for (const Caso &c : {Caso{&TFormEdiProd::edX, &TFormEdiProd::edXExit, 573},
                        Caso{&TFormEdiProd::edY, &TFormEdiProd::edYExit, 574},
                        Caso{&TFormEdiProd::edZ, &TFormEdiProd::edZExit, 576},
                        Caso{&TFormEdiProd::edGamma, &TFormEdiProd::edGammaExit, 1245},
                        Caso{&TFormEdiProd::edAlfa, &TFormEdiProd::edAlfaExit, 1247},
                        Caso{&TFormEdiProd::edBeta, &TFormEdiProd::edBetaExit, 1246}}) {
    SCOPED_TRACE(c.cadena);
    LimpiaCajasMostradas();
    QLineEdit *e = d.*c.edit;
    e->setText(QStringLiteral("x1,5"));
    EXPECT_FALSE((d.*c.salida)());
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(c.cadena));
    EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));
    EXPECT_EQ(e->selectedText(), e->text());
    e->setText(QStringLiteral("1,5"));
    EXPECT_TRUE((d.*c.salida)());
  }
}

// Typed values that are no finite measure are refused like any other text that is no number, on
// leaving the field and on OK (Enter takes no leaving): the dialog stays open and neither the
// product nor its database row changes.
TEST_F(EditorProducto, ValoresNoFinitosOFueraDeRangoSeRechazan) {
  struct Caso {
    QLineEdit *TFormEdiProd::*edit;
    bool (TFormEdiProd::*salida)();
    int cadena;
  };
  const Caso campos[] = {{&TFormEdiProd::edX, &TFormEdiProd::edXExit, 573},
                         {&TFormEdiProd::edY, &TFormEdiProd::edYExit, 574},
                         {&TFormEdiProd::edZ, &TFormEdiProd::edZExit, 576},
                         {&TFormEdiProd::edGamma, &TFormEdiProd::edGammaExit, 1245},
                         {&TFormEdiProd::edAlfa, &TFormEdiProd::edAlfaExit, 1247},
                         {&TFormEdiProd::edBeta, &TFormEdiProd::edBetaExit, 1246}};
  ProductoColocado *p = Producto("LUZ", "K1", 0);
  const double antes[6] = {p->x, p->y, p->z, p->alfa, p->beta, p->gamma};
  const std::string filaAntes = Columna("CoordenadaX", p) + Columna("CoordenadaY", p) + Columna("CoordenadaZ", p);
  for (const Caso &c : campos)
    for (const char *texto : {"inf", "-inf", "1e999", "nan", "infinity", "1e300", "-5e12"}) {
      SCOPED_TRACE(testing::Message() << c.cadena << " \"" << texto << '"');
      TFormEdiProd d(nullptr, p);
      QLineEdit *e = d.*c.edit;
      e->setText(QString::fromLatin1(texto));
      LimpiaCajasMostradas();
      EXPECT_FALSE((d.*c.salida)());
      d.BitBtnAceptarClick();
      EXPECT_NE(d.result(), 1);
      ASSERT_EQ(ObtenCajasMostradas().size(), 2u);
      EXPECT_EQ(ObtenCajasMostradas()[1].texto, TextoCadena(c.cadena));
      const double ahora[6] = {p->x, p->y, p->z, p->alfa, p->beta, p->gamma};
      for (int i = 0; i < 6; ++i) EXPECT_EQ(ahora[i], antes[i]) << i;
    }
  EXPECT_EQ(Columna("CoordenadaX", p) + Columna("CoordenadaY", p) + Columna("CoordenadaZ", p), filaAntes);
  // The same fields take a valid value.
  TFormEdiProd d(nullptr, p);
  d.edX->setText(QStringLiteral("-1e12"));
  d.edGamma->setText(QStringLiteral("720"));
  d.BitBtnAceptarClick();
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(p->x, -1e12);
  EXPECT_DOUBLE_EQ(p->gamma, 720 * 0.01745329251993791);
}

// A generic sign label (one sign, a reference without signs): unticking stores count 0 and no
// faces; the next opening shows the box unchecked and disabled. Unticking and ticking again
// keeps the count.
TEST_F(EditorProducto, RotuloGenerico) {
  ProductoColocado *p = Producto("LUZ", "K1", 0);
  p->numRotulos = 1;
  p->carasPosibles = 1;
  p->carasConRotulo = 1;
  {
    TFormEdiProd d(nullptr, p);
    EXPECT_TRUE(d.chbRotulo->isChecked());
    EXPECT_TRUE(d.chbRotulo->isEnabled());
    d.chbRotulo->click();
    d.chbRotulo->click();
    d.BitBtnAceptarClick();
    EXPECT_EQ(p->numRotulos, 1);
    EXPECT_EQ(p->carasConRotulo, 1);
  }
  {
    TFormEdiProd d(nullptr, p);
    d.chbRotulo->click();
    EXPECT_FALSE(d.chbRotulo->isChecked());
    d.BitBtnAceptarClick();
    EXPECT_EQ(d.result(), 1);
  }
  EXPECT_EQ(p->numRotulos, 0);
  EXPECT_EQ(p->carasConRotulo, 0);
  EXPECT_EQ(Columna("Rotulo", p), "0");
  EXPECT_EQ(Columna("PosicionRotulo", p), "0");
  TFormEdiProd d(nullptr, p);
  EXPECT_FALSE(d.chbRotulo->isChecked());
  EXPECT_FALSE(d.chbRotulo->isEnabled());
}

// An update that touches no row: message 512, the product exactly as before, the dialog open.
TEST_F(EditorProducto, ActualizacionSinFilasRestauraElProducto) {
  ProductoColocado *p = Producto("LUZ", "K1", 0);
  p->numRotulos = 1;
  p->carasPosibles = 1;
  p->carasConRotulo = 1;
  Base::Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS");
  TFormEdiProd d(nullptr, p);
  d.edX->setText(QStringLiteral("7,5"));
  d.edBeta->setText(QStringLiteral("90"));
  d.chbRotulo->click();
  d.chbCentralizada->setChecked(true);
  d.BitBtnAceptarClick();
  EXPECT_EQ(d.result(), 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto.rfind("No se pudo modificar la Base de Datos:", 0), 0u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("proyecto.mdb"), std::string::npos);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));
  EXPECT_EQ(p->x, 2.125);
  EXPECT_EQ(p->beta, 0.5);
  EXPECT_EQ(p->numRotulos, 1);
  EXPECT_EQ(p->carasConRotulo, 1);
  EXPECT_EQ(p->centralizada, 0);
}

// The data-sheet button closes the dialog with 7 and changes nothing.
TEST_F(EditorProducto, FichaTecnicaCierraConSiete) {
  ProductoColocado *p = Producto("LUZ", "K1", 0);
  TFormEdiProd d(nullptr, p);
  EXPECT_EQ(d.bitbtFicha->toolTip().toStdString(), "Ver Ficha Técnica");
  d.edX->setText(QStringLiteral("9"));
  d.bitbtFichaClick();
  EXPECT_EQ(d.result(), 7);
  EXPECT_EQ(p->x, 2.125);
}

// Turning the device in the sign frame brings the beta edit along.
TEST_F(EditorProducto, ElGiroDelMarcoLlegaABeta) {
  ProductoColocado *p = Producto("LUZ", "K1", 0);
  p->beta = 0.0;
  TFormEdiProd d(nullptr, p);
  d.edBeta->setText(QStringLiteral("0.0"));
  d.frameGestRotulopbLuminariaMouseUp(Qt::LeftButton, 0, 0);
  EXPECT_EQ(d.edBeta->text().toStdString(), "0.0") << "no change while the frame agrees";
  d.edBeta->setText(QStringLiteral("abc"));
  d.frameGestRotulopbLuminariaMouseUp(Qt::LeftButton, 0, 0);
  EXPECT_EQ(d.edBeta->text().toStdString(), " 0.0") << "a text without a number is replaced (%4.1lf)";
}

// The angle help: each marked place's hint is its angle's definition, and the picture is drawn.
TEST(InfoAngulos, PistasYDibujo) {
  CargarTextosRecurso(ModuloIdioma::Programa()); // the named texts, as the program's start loads them
  TFormInfoAngulos d(nullptr);
  EXPECT_EQ(d.windowTitle().toStdString(), TextoCadena(150));
  EXPECT_EQ(d.shAlfa->geometry(), QRect(280, 328, 57, 57));
  EXPECT_EQ(d.shBeta->geometry(), QRect(440, 352, 57, 57));
  EXPECT_EQ(d.shGamma->geometry(), QRect(3, 608, 57, 57));
  EXPECT_EQ(d.shAlfa->toolTip(), d.lbAlfa->text());
  EXPECT_EQ(d.shBeta->toolTip(), d.lbBeta->text());
  EXPECT_EQ(d.shGamma->toolTip(), d.lbGamma->text());
  EXPECT_EQ(d.lbBeta->text().toStdString(),
            "Autogiro del aparato sobre el eje normal a su superficie de amarre.");
  EXPECT_EQ(d.pbDibujo->size(), QSize(500, 666));
  d.show();
  const QImage imagen = d.pbDibujo->grab().toImage();
  int noBlancos = 0;
  for (int y = 0; y < imagen.height(); y += 3)
    for (int x = 0; x < imagen.width(); x += 3)
      if ((imagen.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++noBlancos;
  EXPECT_GT(noBlancos, 200) << "the axes picture is played into the paint box";
}

} // namespace
