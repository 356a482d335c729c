// The placement palette: the empty state, the reference's name split at its first "+", choosing
// a reference through the products list window (height, wall mounting, run mode for marker
// lights), the run units, and the signage layout.

#include "lista_productos_prueba.h"
#include <gtest/gtest.h>

#include "calculation/gestor_sennalizacion.h"
#include "comun/proyecto_prueba.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "platform/caja_mensaje.h"
#include "products_ui/form_modo_ubic.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/form_prod_presel.h"
#include "products_ui/frame_prod_presel.h"
#include "products_ui/ref_ubicacion.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {

// Shared ground for the palette tests: a linked catalogue, no boxes on record, and a current plan
// that is loaded and has a ceiling height. A reference reaches the palette in two ways: Referencia
// sets it directly, while EligeEnLista goes through the products list window as a user would.
class PaletaProductos : public ProyectoPrueba {
protected:
  void SetUp() override {
    // A fatal failure inside the base SetUp leaves just that function; the macro makes this one
    // return too, so the steps below do not run on a half-built project.
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    EnlazaCatalogoPrueba();
    LimpiaCajasMostradas();
    // Each box is answered with its default button, so a refusal message cannot leave a test
    // waiting for a user. The tests read the boxes back afterwards through ObtenCajasMostradas.
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
    ObtenPlanoActual()->cargado = 1;
    // This height comes back as the z of the wall luminaire in ElegirReferenciaDesdeLaLista, and
    // as "3.20" in its height edit.
    ObtenPlanoActual()->alturaTecho = 3.2;
  }

  // Makes a reference the current one without opening the list. The palette is not passed in: it
  // is found through RefUbicacion, so it must be built before this call for its labels to follow.
  // A null codigo leaves codigoReferencia as the product was built.
  static void Referencia(const char *nombre, const char *codigo) {
    ProductoColocado p;
    p.referencia = nombre;
    if (codigo) p.codigoReferencia = codigo;
    p.tipo = 0;
    RefUbicacion::PonDesdeProducto(&p);
  }

  // Chooses the row of the reference in the products list window that BtMas opens, once that
  // window is up (its shown event runs a refresh that may process events first).
  static void EligeCuandoVisible(const QString &ref) {
    TFormProdPresel *lista = FormProdPresel;
    if (!lista || !lista->isVisible()) {
      // Tries again after 10 ms. The lambda holds its own copy of ref, because it runs after this
      // call, and the parameter it was given, are gone.
      QTimer::singleShot(10, [ref] { EligeCuandoVisible(ref); });
      return;
    }
    EligeEnListaProductos(lista, ref);
  }
  static void EligeEnLista(TFormPaletaProductos &paleta, const QString &ref) {
    // The choice has to be queued before the click: the list runs its own event loop inside
    // BtMasClick, and that loop delivers the timer. By the time the click returns, the window is
    // closed and the caller can check the result at once.
    QTimer::singleShot(0, [ref] { EligeCuandoVisible(ref); });
    paleta.BtMasClick();
  }
};

// With no reference chosen, the schematic's place holds a text and the reference group is
// disabled, but the button that opens the list stays enabled, as it is the way out of this state.
// Neither placement mode is checked.
TEST_F(PaletaProductos, EstadoVacio) {
  TFormPaletaProductos paleta(nullptr);
  // Building the palette registers it with RefUbicacion; Referencia depends on this.
  EXPECT_EQ(RefUbicacion::ObtenPaleta(), &paleta);
  EXPECT_EQ(paleta.PanelDibujo->text(), QString::fromUtf8(TextoCadena(561)));
  EXPECT_FALSE(paleta.GBReferencia->isEnabled());
  EXPECT_TRUE(paleta.BtMas->isEnabled());
  EXPECT_FALSE(paleta.rbIndependiente->isChecked());
  EXPECT_FALSE(paleta.rbTramo->isChecked());
  EXPECT_TRUE(paleta.EdAltura->text().isEmpty());
  EXPECT_TRUE(paleta.PanelProductos->isEnabled()) << "the current plan is loaded";
}

// The name is cut at its first "+", which appears in neither label: "A+B+C" gives "A" and "B+C".
// Without a "+" the second label is empty, and a leading "+" leaves the first one empty.
TEST_F(PaletaProductos, NombrePartidoEnElPrimerMas) {
  InsertaProductosPrueba("('A+B+C', NULL, 0, 0), ('SOLA', NULL, 0, 0), ('+X', NULL, 0, 0)");
  TFormPaletaProductos paleta(nullptr);
  const struct {
    const char *nombre, *base, *resto;
  } casos[] = {{"A+B+C", "A", "B+C"}, {"SOLA", "SOLA", ""}, {"+X", "", "X"}};
  for (const auto &c : casos) {
    Referencia(c.nombre, nullptr);
    EXPECT_EQ(paleta.LbRefBase->text(), c.base) << c.nombre;
    EXPECT_EQ(paleta.LbRefResto->text(), c.resto) << c.nombre;
    EXPECT_TRUE(paleta.GBReferencia->isEnabled());
    EXPECT_TRUE(paleta.PanelDibujo->text().isEmpty()) << "the schematic is shown";
  }
  // The previous pass left a valid reference on show, so this also proves that the palette goes
  // back to the empty state, not merely that it starts in it.
  Referencia("DESCONOCIDA", nullptr);
  EXPECT_FALSE(paleta.GBReferencia->isEnabled()) << "no catalogue entry: the empty state";
}

// A reference whose row belongs to another catalogue is still shown, but in red, with a closing
// remark in its hint and with the data-sheet button disabled.
TEST_F(PaletaProductos, OtroCatalogoEnRojoSinFicha) {
  InsertaProductosPrueba("('LUZ', 'K1', 0, 0)");
  Ejecuta("UPDATE PRODUCTOS SET CATALOGO = 'EUR_999'");
  // The UPDATE changes the table alone; the references are loaded again so that the palette looks
  // up the changed row.
  ASSERT_EQ(m().CargaReferencias(), 0);
  TFormPaletaProductos paleta(nullptr);
  Referencia("LUZ", "K1");
  EXPECT_EQ(paleta.LbRefBase->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_TRUE(paleta.LbRefBase->toolTip().endsWith(QString::fromUtf8(TextoCadena(566))));
  EXPECT_FALSE(paleta.bitbtVerFicha->isEnabled());
}

// Choices made one after another on the same palette, so each step also checks what the previous
// one left behind: a wall luminaire, a marker light, and then two attempts that must keep the
// marker light.
TEST_F(PaletaProductos, ElegirReferenciaDesdeLaLista) {
  InsertaProductosPrueba("('APLIQUE', 'K1', 0, 1), ('BALIZA', NULL, 4, 1), ('EXTINTOR', NULL, 1, 1)");
  // The wall mounting comes from this column; it leads to the kAlfaPared angle and the checked
  // wall button below.
  Ejecuta("UPDATE PRODUCTOS SET COLOCACION = 'PARED' WHERE REFERENCIA = 'APLIQUE'");
  ASSERT_EQ(m().CargaReferencias(), 0);
  TFormPaletaProductos paleta(nullptr);

  EligeEnLista(paleta, "APLIQUE");
  ProductoColocado *p = RefUbicacion::ObtenProducto();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->referencia, "APLIQUE");
  EXPECT_EQ(p->codigoReferencia, "K1");
  EXPECT_EQ(p->alfa, TFormPaletaProductos::kAlfaPared) << "the exact wall value";
  // The height is the plan's alturaTecho set in SetUp, not a value of the catalogue row.
  EXPECT_EQ(p->z, 3.2);
  EXPECT_TRUE(paleta.rbPared->isChecked());
  EXPECT_FALSE(paleta.rbTecho->isChecked());
  EXPECT_EQ(paleta.EdAltura->text(), "3.20");
  EXPECT_TRUE(paleta.rbIndependiente->isChecked());
  EXPECT_FALSE(paleta.rbTramo->isEnabled());

  // Units are entered beforehand so that the empty edit checked below proves that choosing a
  // marker light clears them.
  paleta.PonUnidadesTramo(9);
  EligeEnLista(paleta, "BALIZA");
  // The product is asked for again after the choice instead of trusting the pointer obtained for
  // the previous reference.
  p = RefUbicacion::ObtenProducto();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->referencia, "BALIZA");
  EXPECT_EQ(p->z, 0.0) << "a marker light lies on the floor";
  EXPECT_TRUE(paleta.EsModoTramo());
  EXPECT_TRUE(paleta.rbTramo->isEnabled());
  EXPECT_TRUE(paleta.edTramoUnidades->isEnabled());
  EXPECT_TRUE(paleta.edTramoUnidades->text().isEmpty());
  EXPECT_FALSE(paleta.gbOrientacion->isEnabled()) << "not a luminaire";

  // A place-only item cannot be placed from the list: its double click chooses nothing.
  EligeEnLista(paleta, "EXTINTOR");
  EXPECT_EQ(RefUbicacion::ObtenProducto()->referencia, "BALIZA");
  EligeEnLista(paleta, "NINGUNA");
  EXPECT_EQ(RefUbicacion::ObtenProducto()->referencia, "BALIZA") << "closing the list changes nothing";
}

// The units are a whole number from 0 to 99999, and -1 stands for no valid number. Decimals are
// cut, not rounded (7.99 gives 7), and 0 is a valid value distinct from -1. Enter applies the same
// limits, but rewrites the edit or shows a message.
TEST_F(PaletaProductos, UnidadesDelTramo) {
  TFormPaletaProductos paleta(nullptr);
  const struct {
    const char *texto;
    int32_t unidades;
  } casos[] = {{"", -1},           {"7.99", 7},      {"abc", -1},        {"0", 0}, {"12", 12}, {"99999", 99999},
               {"100000", -1},     {"2000000000", -1}, {"-5", -1}};
  for (const auto &c : casos) {
    paleta.edTramoUnidades->setText(c.texto);
    EXPECT_EQ(paleta.ObtenUnidadesTramo(), c.unidades) << c.texto;
  }
  // Enter replaces the text with the number read from it, so 4.9 becomes 4 and no box appears.
  paleta.edTramoUnidades->setText("4.9");
  paleta.edTramoUnidadesKeyDown(Qt::Key_Return);
  EXPECT_EQ(paleta.edTramoUnidades->text(), "4");
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  for (const char *malo : {"-1", "", "x", "100000", "2000000000"}) {
    paleta.edTramoUnidades->setText(malo);
    paleta.edTramoUnidadesKeyDown(Qt::Key_Return);
    ASSERT_FALSE(ObtenCajasMostradas().empty()) << malo;
    EXPECT_EQ(ObtenCajasMostradas().back().texto, TextoCadena(1106));
    EXPECT_EQ(paleta.edTramoUnidades->text(), malo) << "the text stays for correction";
  }
  // The empty state disables the group; the edit's own state is what the accessors set.
  paleta.ActivaModoTramo(true);
  paleta.PonModoTramo(true);
  // isEnabledTo looks at the edit's state below gbUbicar; plain isEnabled would be false here
  // whatever the accessors did, because the group itself is disabled.
  EXPECT_TRUE(paleta.edTramoUnidades->isEnabledTo(paleta.gbUbicar));
  paleta.ActivaModoTramo(false);
  EXPECT_FALSE(paleta.edTramoUnidades->isEnabledTo(paleta.gbUbicar));
  // Run mode is made available again first, so that what ends it is the switch to independent mode
  // and not its being disabled.
  paleta.ActivaModoTramo(true);
  paleta.PonModoIndependiente(true);
  EXPECT_FALSE(paleta.EsModoTramo());
}

// Without signage its two controls are hidden, the product box is shorter, and the export button
// and the DXF group take their higher positions. The first assertion guards the premise, since the
// layout depends on the project's state.
TEST_F(PaletaProductos, SinSennalizacionLosControlesSuben) {
  ASSERT_FALSE(ObtenGestorSennalizacion().HaySennalizacion());
  TFormPaletaProductos paleta(nullptr);
  EXPECT_TRUE(paleta.chBDistVision->isHidden());
  EXPECT_TRUE(paleta.gbSennalizacion->isHidden());
  EXPECT_EQ(paleta.GBProducto->height(), TFormPaletaProductos::kAltoProductoSinSennalizacion);
  EXPECT_EQ(paleta.bitbtExportProd->y(), TFormPaletaProductos::kTopExportarSinSennalizacion);
  EXPECT_EQ(paleta.gbDXF->y(), TFormPaletaProductos::kTopDXFSinSennalizacion);
}

} // namespace

namespace {

// The mode dialog starts from the palette's mode and units: "2.7" arrives as 2. An invalid
// quantity keeps it from being accepted, and in independent mode the quantity is empty and
// disabled.
TEST_F(PaletaProductos, ElDialogoDeModoTomaElDeLaPaleta) {
  TFormPaletaProductos paleta(nullptr);
  paleta.ActivaModoTramo(true);
  paleta.PonModoTramo(true);
  paleta.PonTextoUnidadesTramo("2.7");
  {
    TFormModoUbic d(nullptr);
    d.CargaModoPaleta();
    EXPECT_TRUE(d.rbTramo->isChecked());
    EXPECT_EQ(d.edCantidad->text(), "2");
    EXPECT_EQ(d.ObtenCantidad(), 2);
    for (const char *malo : {"", "100000", "2000000000"}) {
      // Clearing the record on each pass means that the box found below was raised by this very
      // value.
      LimpiaCajasMostradas();
      d.edCantidad->setText(malo);
      d.bitbtAceptarClick();
      EXPECT_EQ(d.result(), 0) << "an empty or absurd quantity is refused: " << malo;
      ASSERT_FALSE(ObtenCajasMostradas().empty()) << malo;
      EXPECT_EQ(ObtenCajasMostradas().back().texto, TextoCadena(1106));
    }
  }
  paleta.PonModoIndependiente(true);
  paleta.edTramoUnidades->clear();
  TFormModoUbic d(nullptr);
  d.CargaModoPaleta();
  EXPECT_TRUE(d.rbIndependiente->isChecked());
  EXPECT_TRUE(d.edCantidad->text().isEmpty());
  EXPECT_FALSE(d.edCantidad->isEnabled());
}

} // namespace

namespace {

// Hosted in the work area's tools column (130 pixels), the palette lays its controls out in one
// column: nothing stands past the column's right edge, no caption is cut, and every box holds its
// controls. Widened again to the design width, the design's layout comes back.
TEST_F(PaletaProductos, EnLaColumnaEstrechaNadaQuedaCortado) {
  TFormPaletaProductos paleta(nullptr);
  paleta.resize(130, 900);
  paleta.show();
  // The sizes are measured once the window is really on screen, after the layout for the narrow
  // width has been applied.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&paleta));
  EXPECT_LE(paleta.PanelProductos->width(), 130);
  const QRect pagina = paleta.PanelProductos->rect();
  for (QWidget *w : paleta.PanelProductos->findChildren<QWidget *>()) {
    // Hidden controls have no place in the column, and widgets without a name are skipped as well.
    if (w->isHidden() || w->objectName().isEmpty()) continue;
    // The control's rectangle is taken to page coordinates, because its own geometry is relative
    // to its parent, which may be a box inside the page.
    const QRect r(w->mapTo(paleta.PanelProductos, QPoint(0, 0)), w->size());
    EXPECT_TRUE(pagina.contains(r)) << w->objectName().toStdString();
    if (QWidget *padre = w->parentWidget(); padre && padre != paleta.PanelProductos) {
      EXPECT_TRUE(padre->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty()) {
      const int margen = qobject_cast<QPushButton *>(b) ? 4 : 20; // the indicator of boxes and radios
      EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + margen, b->width())
          << w->objectName().toStdString();
    }
  }
  const int abajo = paleta.GBProducto->geometry().bottom();
  EXPECT_GT(paleta.bitbtExportProd->y(), abajo);
  EXPECT_GT(paleta.gbDXF->y(), paleta.bitbtExportProd->geometry().bottom());

  // Going back to the design size must give the exact design figures, so nothing of the narrow
  // layout may remain.
  paleta.resize(TFormPaletaProductos::kAncho, TFormPaletaProductos::kAlto);
  EXPECT_EQ(paleta.GBProducto->geometry(),
            QRect(6, 80, 215, TFormPaletaProductos::kAltoProductoSinSennalizacion));
  EXPECT_EQ(paleta.gbDXF->y(), TFormPaletaProductos::kTopDXFSinSennalizacion);
  EXPECT_EQ(paleta.rbIndependiente->geometry(), QRect(8, 18, 180, 18));
}

} // namespace

namespace {

// The widest line of a control's caption, and how many lines it has.
int AnchoTexto(const QWidget &w, const QString &texto) {
  int ancho = 0;
  // A text without line breaks gives a single piece, so one-line captions are measured the same
  // way.
  for (const QString &linea : texto.split(QLatin1Char('\n')))
    ancho = std::max(ancho, w.fontMetrics().horizontalAdvance(linea));
  return ancho;
}

// With signage on, the palette in the tools column of a 1280x800 screen (130 by 682 pixels)
// needs no vertical scroll bar: the page keeps the column's whole width, every caption of a
// box, radio, button or label reads whole (all its lines), and no control lies outside the page
// or outside the box that holds it.
TEST_F(PaletaProductos, ConSennalizacionLaColumnaEstrechaNoCortaTextos) {
  // Both the catalogue data and the indicator are set before the palette is built; the assertion
  // after them confirms that together they turn signage on.
  PonInfoCatalogoProyecto(ObtenProyecto(), "EUR_710", "", "EUR", 2, 1, 1);
  PonIndicadorSennalizacionProyecto(ObtenProyecto(), 1);
  ASSERT_TRUE(ObtenGestorSennalizacion().HaySennalizacion());
  TFormPaletaProductos paleta(nullptr);
  paleta.resize(130, 682);
  paleta.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&paleta));
  paleta.Actualiza();
  // Without these two assertions the loop below would skip the signage controls if they were
  // hidden, and the test would pass without having measured them.
  ASSERT_TRUE(paleta.gbSennalizacion->isVisibleTo(&paleta));
  ASSERT_TRUE(paleta.chBDistVision->isVisibleTo(&paleta));
  EXPECT_EQ(paleta.PanelProductos->width(), 130) << "a scroll bar narrows the page";
  EXPECT_LE(paleta.PanelProductos->height(), 682);
  const QRect pagina = paleta.PanelProductos->rect();
  int textos = 0;
  for (QWidget *w : paleta.PanelProductos->findChildren<QWidget *>()) {
    // Unlike isHidden, this also leaves out controls whose enclosing box is hidden.
    if (!w->isVisibleTo(paleta.PanelProductos) || w->objectName().isEmpty()) continue;
    const std::string nombre = w->objectName().toStdString();
    const QRect r(w->mapTo(paleta.PanelProductos, QPoint(0, 0)), w->size());
    EXPECT_TRUE(pagina.contains(r)) << nombre;
    if (QWidget *padre = w->parentWidget(); padre && padre != paleta.PanelProductos) {
      EXPECT_TRUE(padre->rect().contains(w->geometry())) << nombre;
    }
    QString texto;
    int margen = 0;
    if (auto *c = qobject_cast<QCheckBox *>(w)) {
      texto = c->text();
      // The room beside the caption is asked of the style, indicator plus spacing, so the check
      // holds for whichever style is in use.
      margen = c->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) +
               c->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c);
    } else if (auto *rb = qobject_cast<QRadioButton *>(w)) {
      texto = rb->text();
      margen = rb->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, rb) +
               rb->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, rb);
    } else if (auto *b = qobject_cast<QPushButton *>(w)) {
      texto = b->text();
      margen = 4;
    } else if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap()) {
      texto = l->text();
    }
    if (texto.isEmpty()) continue;
    // Counted so that the check after the loop fails if hardly any caption was measured.
    ++textos;
    EXPECT_LE(AnchoTexto(*w, texto) + margen, w->width()) << nombre << ": " << texto.toStdString();
    // Each line break adds a line: a two-line caption in a font 15 pixels high needs 30, and the 2
    // pixels of tolerance accept a control 28 high.
    const int lineas = static_cast<int>(texto.count(QLatin1Char('\n'))) + 1;
    EXPECT_LE(lineas * w->fontMetrics().height(), w->height() + 2) << nombre << ": " << texto.toStdString();
  }
  EXPECT_GT(textos, 10) << "the captions were checked";
  EXPECT_GT(paleta.bitbtExportProd->y(), paleta.GBProducto->geometry().bottom());
  EXPECT_GT(paleta.gbDXF->y(), paleta.bitbtExportProd->geometry().bottom());

  // At the design width the caption is on one line again, and the design's layout is back.
  paleta.resize(TFormPaletaProductos::kAncho, TFormPaletaProductos::kAlto);
  // Compared with the resource text itself, so line breaks put in for the narrow column must be
  // gone.
  EXPECT_EQ(paleta.chBDistVision->text(), QString::fromUtf8(TextoCadena(1600)));
  EXPECT_EQ(paleta.gbDXF->y(), TFormPaletaProductos::kTopDXFConSennalizacion);
}

} // namespace
