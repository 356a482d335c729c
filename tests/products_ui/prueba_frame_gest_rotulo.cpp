// The sign-face frames and the sign dialog: hit tests on the slots, the drag that exchanges signs,
// the half turn offered for a forbidden move between opposite faces, the count move without sign
// tables, the notes, and the dialog's reference line.

#include <gtest/gtest.h>

#include "comun/proyecto_prueba.h"
#include "core/caras_rotulo.h"
#include "core/hueco_rotulo.h"
#include "core/producto_colocado.h"
#include "core/tabla_cadenas.h"
#include "planeditor/plano_editor_prueba.h"
#include "planeditor/ventana_productos_prueba.h"
#include "platform/caja_mensaje.h"
#include "products_ui/form_gest_rotulo.h"
#include "products_ui/frame_gest_rotulo.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using plano_editor_prueba::PlanoEditorPrueba;

// The sign-label frame on a luminaire of the catalogue list, shown so that its paint box has its
// size; every box is answered with `respuesta`.
class FrameRotulo : public PlanoEditorPrueba {
protected:
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba());
    ASSERT_NO_FATAL_FAILURE(InsertaProductosPrueba("('LUZ', 'K1', 0, 0)"));
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([this](const CajaMensajeMostrada &) { return respuesta; });
    frame = std::make_unique<TFrameGestRotulo>(nullptr);
    frame->resize(437, 345);
    frame->show();
  }
  void TearDown() override {
    frame.reset();
    PlanoEditorPrueba::TearDown();
  }
  // A luminaire at (5, 5) that may carry signs on the faces of `posibles`, with signs on `con`.
  static ProductoColocado Producto(uint16_t posibles, uint16_t con, uint16_t obligadas = 0, double beta = 0) {
    ProductoColocado p;
    p.referencia = "LUZ";
    p.codigoReferencia = "K1";
    p.x = 5;
    p.y = 5;
    p.z = 2.5;
    p.beta = beta;
    p.carasPosibles = posibles;
    p.carasConRotulo = con;
    p.carasObligadasEmergencia = obligadas;
    p.numRotulos = static_cast<int16_t>(CuentaCarasMascara(con));
    return p;
  }
  // A pixel inside the slot of the face and of no other slot.
  QPoint Centro(int32_t cara) const {
    const HuecoRotulo *h = frame->ObtenHuecoCara(cara);
    EXPECT_NE(h, nullptr) << "slot of face " << cara;
    if (!h) return {-1000, -1000};
    const POINT *c = h->ObtenContorno();
    const int x = (c[0].x + c[1].x + c[2].x + c[3].x) / 4, y = (c[0].y + c[1].y + c[2].y + c[3].y) / 4;
    EXPECT_EQ(frame->ObtenCarasEnPunto(x, y), cara) << "the centre of face " << cara << " is its own";
    return {x, y};
  }
  void Arrastra(int32_t desde, int32_t hasta) {
    const QPoint a = Centro(desde), b = Centro(hasta);
    frame->pbLuminariaMouseDown(Qt::LeftButton, a.x(), a.y());
    frame->pbLuminariaMouseMove(b.x(), b.y());
    frame->pbLuminariaMouseMove(b.x(), b.y());
    frame->pbLuminariaMouseUp(Qt::LeftButton, b.x(), b.y());
  }

  std::unique_ptr<TFrameGestRotulo> frame;
  int respuesta = IDYES;
};

TEST_F(FrameRotulo, SinRotulosNoHayHuecosYLosClicsNoHacenNada) {
  ProductoColocado p = Producto(1 | 2 | 4, 0);
  frame->PonProducto(&p);
  for (int32_t cara : {1, 2, 4, 8, 16}) EXPECT_EQ(frame->ObtenHuecoCara(cara), nullptr);
  frame->pbLuminariaMouseDown(Qt::LeftButton, 218, 172);
  EXPECT_EQ(frame->ObtenEstadoArrastre(), 0);
  EXPECT_EQ(frame->ObtenRotuloSeleccionado(), 255);
}

TEST_F(FrameRotulo, LosHuecosSonLosDeLasCarasPosiblesYElPlanoRecuperaSuVista) {
  const VistaPlano antes = ObtenVistaPlano(Plan());
  ProductoColocado p = Producto(1 | 2 | 4, 2);
  frame->PonProducto(&p);
  EXPECT_EQ(ObtenVistaPlano(Plan()), antes) << "the zoomed view is given back";
  EXPECT_NE(frame->ObtenHuecoCara(1), nullptr);
  EXPECT_NE(frame->ObtenHuecoCara(2), nullptr);
  EXPECT_NE(frame->ObtenHuecoCara(4), nullptr);
  EXPECT_EQ(frame->ObtenHuecoCara(8), nullptr) << "face 8 may carry no sign";
  EXPECT_EQ(frame->ObtenHuecoCara(3), nullptr) << "only single face bits have a slot";
  EXPECT_EQ(frame->ObtenCarasEnPunto(-50, -50), -1);
  const QPoint c2 = Centro(2), c4 = Centro(4);
  EXPECT_EQ(frame->ObtenCaraEnPunto(c2.x(), c2.y(), true), 2);
  EXPECT_EQ(frame->ObtenCaraEnPunto(c2.x(), c2.y(), false), 255);
  EXPECT_EQ(frame->ObtenCaraEnPunto(c4.x(), c4.y(), false), 4);
  EXPECT_EQ(frame->ObtenLadoMenorDibujo(), 345);
}

// A mandatory sign of face 2 dropped on the empty opposite face 4 is refused; the half turn is
// offered instead. Yes turns beta by π (3.5 → 3.5 - π; π → exactly 0); No or Cancel leave it.
TEST_F(FrameRotulo, MovimientoProhibidoEntreCarasOpuestasOfreceElGiro) {
  struct Caso {
    double beta;
    int respuesta;
    double esperado;
  };
  const double pi = std::numbers::pi;
  for (const Caso &c : {Caso{3.5, IDYES, 3.5 - pi}, Caso{pi, IDYES, 0.0}, Caso{pi - 5e-6, IDYES, 0.0},
                        Caso{1.0, IDYES, 1.0 + pi}, Caso{3.5, IDNO, 3.5}, Caso{3.5, IDCANCEL, 3.5}}) {
    SCOPED_TRACE(testing::Message() << "beta " << c.beta << " answer " << c.respuesta);
    LimpiaCajasMostradas();
    respuesta = c.respuesta;
    ProductoColocado p = Producto(2 | 4, 2, 2, c.beta);
    frame->PonProducto(&p);
    Arrastra(2, 4);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(1252));
    EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(307));
    EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_NEAR(frame->ObtenAnguloBeta(), c.esperado, 1e-12);
    if (c.esperado == 0.0) {
      EXPECT_EQ(frame->ObtenAnguloBeta(), 0.0) << "exactly 0";
    }
    EXPECT_EQ(frame->ObtenPosicionRotulo(), 2) << "the sign stays on its face";
    EXPECT_EQ(frame->ObtenEstadoArrastre(), 0);
    EXPECT_EQ(frame->ObtenRotuloSeleccionado(), 255);
    EXPECT_FALSE(frame->lbNota->isVisible());
  }
  EXPECT_NEAR(3.5 - pi, 0.358, 5e-4);
}

// A forbidden move between faces that are not opposite changes nothing and asks nothing.
TEST_F(FrameRotulo, MovimientoProhibidoEntreCarasNoOpuestasNoPreguntaNada) {
  ProductoColocado p = Producto(1 | 2, 2, 2, 0.5);
  frame->PonProducto(&p);
  Arrastra(2, 1);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_EQ(frame->ObtenPosicionRotulo(), 2);
  EXPECT_EQ(frame->ObtenAnguloBeta(), 0.5);
}

// A fixed sign dropped back on its own face 2 is refused as well, and the turn is offered.
TEST_F(FrameRotulo, RotuloFijoSobreSuPropiaCaraOfreceElGiro) {
  ProductoColocado p = Producto(2 | 4, 2, 0, 0.25);
  p.carasFijas = 2;
  frame->PonProducto(&p);
  Arrastra(2, 2);
  EXPECT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NEAR(frame->ObtenAnguloBeta(), 0.25 + std::numbers::pi, 1e-12);
}

// Without sign tables in the catalogue only the count moves: the face bit goes to the empty face,
// and a drop on a face that already carries a sign does nothing.
TEST_F(FrameRotulo, SinTablasSoloSeMueveLaCuenta) {
  ProductoColocado p = Producto(1 | 2 | 4, 1 | 4);
  frame->PonProducto(&p);
  Arrastra(1, 4);
  EXPECT_EQ(frame->ObtenPosicionRotulo(), 1 | 4) << "onto a face with a sign: nothing";
  Arrastra(1, 2);
  EXPECT_EQ(frame->ObtenPosicionRotulo(), 2 | 4);
  EXPECT_EQ(frame->ObtenTablaCarasRotulo(), nullptr) << "no table appears";
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// The exchange carries the code, the name and the fixed flag with the sign, and clears the old
// face; with both faces signed the signs swap.
TEST_F(FrameRotulo, IntercambioLlevaCodigoNombreYFijo) {
  ProductoColocado p = Producto(1 | 2 | 4, 1 | 4);
  p.carasFijas = 1;
  p.tablaRotulos = CreaTablaCarasRotulo();
  p.tablaRotulos->caras[0].codigoRotulo = 7;
  p.tablaRotulos->caras[0].nombreRotulo = "SALIDA";
  p.tablaRotulos->caras[2].codigoRotulo = 9;
  p.tablaRotulos->caras[2].nombreRotulo = "EXTINTOR";
  frame->PonProducto(&p);
  LiberaTablaCarasRotulo(p.tablaRotulos);
  p.tablaRotulos = nullptr;

  frame->IntercambiaRotulos(1, 2);
  EXPECT_EQ(frame->ObtenPosicionRotulo(), 2 | 4);
  EXPECT_EQ(frame->ObtenCarasFijasRotulo(), 2) << "the fixed flag follows the sign";
  TablaCarasRotulo *t = frame->ObtenTablaCarasRotulo();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caras[0].codigoRotulo, 0);
  EXPECT_FALSE(t->caras[0].nombreRotulo.has_value());
  EXPECT_EQ(t->caras[1].codigoRotulo, 7);
  EXPECT_EQ(t->caras[1].nombreRotulo.value_or(""), "SALIDA");

  // The target's fixed flag follows its sign back onto the origin face.
  frame->IntercambiaRotulos(4, 2);
  t = frame->ObtenTablaCarasRotulo();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(frame->ObtenPosicionRotulo(), 2 | 4);
  EXPECT_EQ(frame->ObtenCarasFijasRotulo(), 4);
  EXPECT_EQ(t->caras[1].codigoRotulo, 9);
  EXPECT_EQ(t->caras[1].nombreRotulo.value_or(""), "EXTINTOR");
  EXPECT_EQ(t->caras[2].codigoRotulo, 7);
  EXPECT_EQ(t->caras[2].nombreRotulo.value_or(""), "SALIDA");
}

// Idle notes: over a slot with a sign, over an empty slot, off every slot; the drag notes.
TEST_F(FrameRotulo, NotasDeLasCaras) {
  ProductoColocado p = Producto(1 | 2, 1);
  frame->PonProducto(&p);
  const QPoint c1 = Centro(1), c2 = Centro(2);
  frame->pbLuminariaMouseMove(c2.x(), c2.y());
  EXPECT_TRUE(frame->lbNota->isVisible());
  EXPECT_EQ(frame->lbNota->text().toStdString(), "Cara del aparato sin rótulo");
  frame->pbLuminariaMouseMove(c1.x(), c1.y());
  EXPECT_EQ(frame->lbNota->text().toStdString(), "Cara del aparato con rótulo");
  frame->pbLuminariaMouseMove(-40, -40);
  EXPECT_FALSE(frame->lbNota->isVisible());
  frame->pbLuminariaMouseDown(Qt::RightButton, c1.x(), c1.y());
  EXPECT_EQ(frame->ObtenEstadoArrastre(), 0) << "left button only";
  frame->pbLuminariaMouseDown(Qt::LeftButton, c1.x(), c1.y());
  EXPECT_EQ(frame->ObtenEstadoArrastre(), 1);
  EXPECT_EQ(frame->ObtenRotuloSeleccionado(), 1);
  EXPECT_EQ(frame->lbNota->text().toStdString(), "Rótulo seleccionado");
  frame->pbLuminariaMouseMove(c2.x(), c2.y());
  EXPECT_EQ(frame->ObtenEstadoArrastre(), 2);
  EXPECT_EQ(frame->lbNota->text().toStdString(), "Moviendo rótulo");
  frame->pbLuminariaMouseUp(Qt::LeftButton, -40, -40);
  EXPECT_EQ(frame->ObtenEstadoArrastre(), 0);
  EXPECT_EQ(frame->ObtenPosicionRotulo(), 1) << "a drop outside every slot changes nothing";
}

// Without the products plan window the pictogram frame has no panels to take slots from: it
// gets none and still edits its copy.
TEST_F(FrameRotulo, MarcoDePictogramasSinVentanaDeProductos) {
  TFrameGestPictRotulo pict(nullptr);
  ProductoColocado p = Producto(1 | 2, 1);
  pict.PonProducto(&p);
  for (int32_t cara : {1, 2, 4, 8, 16}) EXPECT_EQ(pict.ObtenHuecoCara(cara), nullptr);
  pict.IntercambiaRotulos(1, 2);
  EXPECT_EQ(pict.ObtenPosicionRotulo(), 2);
  EXPECT_EQ(p.carasConRotulo, 1) << "the host's product is untouched";
}

// The sign dialog: texts, the sign-label frame with signage off, the reference line black for the
// working catalogue and red for a reference missing from the list; OK 1, Cancel 2.
TEST_F(FrameRotulo, DialogoDeRotulos) {
  ProductoColocado p = Producto(1 | 2, 1);
  p.referencia = "NO-EXISTE";
  p.codigoReferencia = "ZZ";
  TFormGestRotulo dialogo(nullptr, &p);
  EXPECT_EQ(dialogo.windowTitle().toStdString(), "Mover rótulo");
  EXPECT_EQ(dialogo.lbRef->text().toStdString(), "NO-EXISTE");
  EXPECT_EQ(dialogo.lbRef->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(dialogo.ObtenFrameVisible(), dialogo.frameGestRotulo);
  EXPECT_FALSE(dialogo.FrameGestPictRotulo1->isVisibleTo(&dialogo));
  EXPECT_EQ(dialogo.ObtenFrameVisible()->ObtenPosicionRotulo(), 1);
  dialogo.bitbtAceptar->click();
  EXPECT_EQ(dialogo.result(), 1);
  dialogo.bitbtCancelar->click();
  EXPECT_EQ(dialogo.result(), 2);
}

// The frame's own drawing of a luminaire whose arrows would reach far (the sample isotropic
// photometry, some 0.8 m of arrow where the frame shows 0.7 m): every arrow, on every face, ends
// inside the drawing, clear of its edge (10 pixels less rounding), in frames of several
// shapes.
class FrameRotuloFlechas : public plano_editor_prueba::VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    ASSERT_NO_FATAL_FAILURE(PreparaBaseProductos("('LUZ', 'K1', 0, 0)"));
    ContestaCajas();
    plano_editor_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 9, 9);
    AbreVentanaProductos();
    ASSERT_NO_FATAL_FAILURE(PonFotometriaIsotropaPrueba("LUZ"));
    // Placed through the window, so that the plan uses the reference and loads its photometry.
    luminaria = ColocaProducto("LUZ", "K1", 4.5, 4.5);
    ASSERT_NE(luminaria, nullptr);
    luminaria->carasPosibles = 1 | 2 | 4 | 8 | 16;
  }
  void TearDown() override {
    CierraVentanaProductos();
    VentanaProductosPrueba::TearDown();
  }
  ProductoColocado *luminaria = nullptr;
};

TEST_F(FrameRotuloFlechas, LasFlechasNoSalenDelDibujo) {
  const struct {
    int ancho, alto;
  } marcos[] = {{437, 345}, {345, 437}, {300, 200}};
  for (const auto &m : marcos) {
    SCOPED_TRACE(std::to_string(m.ancho) + " x " + std::to_string(m.alto));
    TFrameGestRotulo frame(nullptr);
    frame.resize(m.ancho + 40, m.alto + 40);
    frame.show();
    frame.pbLuminaria->setFixedSize(m.ancho, m.alto);
    frame.PonProducto(luminaria);
    const QImage imagen = frame.pbLuminaria->grab().toImage();
    ASSERT_EQ(imagen.width(), m.ancho);
    constexpr int kBorde = 6;
    int cian = 0, cerca = 0;
    for (int y = 0; y < imagen.height(); ++y)
      for (int x = 0; x < imagen.width(); ++x) {
        if ((imagen.pixel(x, y) & 0xFFFFFF) != 0x80FFFF) continue; // the emission cyan
        ++cian;
        if (x < kBorde || y < kBorde || x >= m.ancho - kBorde || y >= m.alto - kBorde) ++cerca;
      }
    EXPECT_GT(cian, 4 * 30) << "four arrows of at least 30 pixels";
    EXPECT_EQ(cerca, 0) << "arrow pixels within " << kBorde << " pixels of the drawing's edge";
  }
}

} // namespace
