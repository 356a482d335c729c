// The current placement reference (RefUbicacion) and the placement-mode dialog of marker lights.

#include <gtest/gtest.h>

#include "core/producto_colocado.h"
#include "core/tabla_cadenas.h"
#include "products_ui/form_modo_ubic.h"
#include "products_ui/ref_ubicacion.h"
#include "platform/caja_mensaje.h"
#include "interfaz/form_paleta_control.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <cstring>
#include <string>

namespace {

// A palette that counts its refreshes.
class PaletaContadora : public TFormPaletaControl {
public:
  PaletaContadora() : TFormPaletaControl(nullptr) {}
  // Counts calls, so a test can tell by the difference how often the reference notified its
  // palette.
  void Actualiza() override { ++refrescos; }
  int refrescos = 0;
};

TEST(RefUbicacion, CopiaElProductoYAvisaALaPaleta) {
  PaletaContadora paleta;
  // The palette is a local of this test and RefUbicacion is used through static calls, so the
  // pointer set here is withdrawn on the last line, before the palette is destroyed.
  RefUbicacion::PonPaleta(&paleta);
  EXPECT_EQ(RefUbicacion::ObtenProducto(), nullptr) << "empty at start";
  ProductoColocado p;
  p.referencia = "LUZ";
  p.codigoReferencia = "K1";
  p.x = 1.5;
  p.alfa = 0.25;
  p.numRotulos = 1;
  p.numSerie = 77;
  p.carasConRotulo = 2;
  // The identifier has 37 characters, 35 between the braces, and the copy is checked for that
  // length below.
  std::strcpy(p.idColocado, "{0123456789-ABCDEF-0123456789-ABCDEF}");
  p.tablaRotulos = CreaTablaCarasRotulo();
  p.tablaRotulos->caras[1].codigoRotulo = 9;
  // Taken after PonPaleta, so only the refreshes caused by the two PonDesdeProducto calls are
  // counted.
  const int antes = paleta.refrescos;
  RefUbicacion::PonDesdeProducto(&p);
  ProductoColocado *r = RefUbicacion::ObtenProducto();
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r, &p);
  EXPECT_EQ(*r->referencia, "LUZ");
  EXPECT_EQ(*r->codigoReferencia, "K1");
  EXPECT_EQ(r->x, 1.5);
  EXPECT_EQ(r->alfa, 0.25);
  EXPECT_EQ(r->carasConRotulo, 2);
  EXPECT_EQ(r->numSerie, 0) << "the serial number is not copied";
  EXPECT_EQ(std::strlen(r->idColocado), 37u);
  ASSERT_NE(r->tablaRotulos, nullptr);
  EXPECT_NE(r->tablaRotulos, p.tablaRotulos) << "its own table";
  EXPECT_EQ(r->tablaRotulos->caras[1].codigoRotulo, 9);
  LiberaTablaCarasRotulo(p.tablaRotulos);
  EXPECT_EQ(paleta.refrescos, antes + 1);
  // Null empties the reference and still refreshes the palette, hence the second count.
  RefUbicacion::PonDesdeProducto(nullptr);
  EXPECT_EQ(RefUbicacion::ObtenProducto(), nullptr);
  EXPECT_EQ(paleta.refrescos, antes + 2);
  RefUbicacion::PonPaleta(nullptr);
}

TEST(RefUbicacion, UnTramoDesconocidoVaciaLaReferencia) {
  ProductoColocado p;
  p.referencia = "LUZ";
  // A real product goes in first; otherwise the null expected after the unknown run would prove
  // nothing.
  RefUbicacion::PonDesdeProducto(&p);
  RefUbicacion::PonDesdeTramo("{NO-EXISTE}");
  EXPECT_EQ(RefUbicacion::ObtenProducto(), nullptr);
  RefUbicacion::PonDesdeTramo(nullptr);
  EXPECT_EQ(RefUbicacion::ObtenProducto(), nullptr);
}

class ModoUbicacion : public ::testing::Test {
protected:
  void SetUp() override {
    LimpiaCajasMostradas();
    // Each box is answered at once with its default button, so the accept handler returns without
    // a user.
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
  }
};

// Text with no leading number reads as -1, and decimals are cut, so "2.7" gives 2. In run mode a
// negative quantity keeps the dialog from being accepted, while 0 passes; in independent mode
// "abc" also reads as -1 but is accepted.
TEST_F(ModoUbicacion, LaCantidadSeLeeTruncadaYSoloSeExigeEnTramo) {
  const struct {
    const char *texto;
    bool independiente;
    int32_t cantidad;
    int resultado;
  } casos[] = {{"2.7", false, 2, 1}, {"0", false, 0, 1},   {"", false, -1, 0},
               {"-3", false, -3, 0}, {"abc", true, -1, 1}, {"  12", false, 12, 1}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.texto);
    LimpiaCajasMostradas();
    TFormModoUbic d(nullptr);
    d.CargaModoPaleta();
    EXPECT_TRUE(d.rbTramo->isChecked()) << "run mode to start";
    if (c.independiente) QTest::mouseClick(d.rbIndependiente, Qt::LeftButton);
    EXPECT_EQ(d.edCantidad->isEnabled(), !c.independiente);
    // QLineEdit takes setText even while disabled, so the text also reaches the field in the
    // independent case.
    d.edCantidad->setText(QString::fromUtf8(c.texto));
    EXPECT_EQ(d.ObtenCantidad(), c.cantidad);
    d.bitbtAceptarClick();
    EXPECT_EQ(d.result(), c.resultado);
    EXPECT_EQ(d.EsIndependiente(), c.independiente);
    if (c.resultado == 0) {
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(1106));
      EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));
    } else {
      EXPECT_TRUE(ObtenCajasMostradas().empty());
    }
  }
  TFormModoUbic d(nullptr);
  d.bitbtCancelarClick();
  // Cancel ends with 2, which differs from the 0 left by a refused accept.
  EXPECT_EQ(d.result(), 2);
}

} // namespace
