// The stair editor as a user works it: typing on the General page, the sections grid's overlay
// editors with their questions and page vetoes, the beacon page's rules and price, the schematic by
// its pixels, and what OK and Cancel leave in the plan and the project database.
#include <gtest/gtest.h>

#include "escalera_editor_prueba.h"
#include "objectives_ui/edicion_escalera_editor.h"
#include "objectives_ui/form_ed_escalera.h"
#include "objectives_ui/frame_escalera.h"
#include "core/vista_plano.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

class FormEdEscalera : public EscaleraEditorPrueba {
protected:
  void SetUp() override {
    EscaleraEditorPrueba::SetUp();
    ASSERT_EQ(EligeReferenciaBalizas(escalera_, "B1", "BALIZA"), ELIGE_BALIZAS_OK); // 10 beacons
    ASSERT_EQ(escalera_->balizas->numBalizas, 10);
    ASSERT_TRUE(m().SumaUtilizados("B1", "BALIZA", -10)); // the plan's beacons are among the 20 used
    d_ = std::make_unique<TFormEdEscalera>(nullptr, escalera_);
    d_->show();
    d_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d_.get()));
    LimpiaCajasMostradas();
  }
  void TearDown() override {
    d_.reset();
    EscaleraEditorPrueba::TearDown();
  }

  Escalera *Copia() const { return d_->ObtenEscalera(); }
  QWidget *Celdas() const { return d_->strGridTramos->viewport(); }
  void DobleClicEnCelda(int fila, int columna) {
    const QPoint c = d_->RectanguloCelda(fila, columna).center();
    QTest::mouseDClick(Celdas(), Qt::LeftButton, {}, c);
  }
  void Teclea(QWidget *w, const QString &texto) {
    w->setFocus();
    QTest::keyClicks(w, texto);
  }
  // Pixels of that colour inside the cell of the grid's picture.
  int PixelesDeColor(int fila, int columna, QColor color) {
    const QImage imagen = Celdas()->grab().toImage();
    const QRect r = d_->RectanguloCelda(fila, columna);
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (QColor(imagen.pixel(x, y)) == color) ++n;
    return n;
  }

  std::unique_ptr<TFormEdEscalera> d_;
};

TEST_F(FormEdEscalera, CeroPeldannosPreguntaYNoDejaTodoComoEstaba) {
  ASSERT_EQ(d_->PestanaActiva(), TFormEdEscalera::kPestanaGeneral);
  EXPECT_EQ(d_->frameEscaleraGeneral->edNPeldanos->text(), "10");
  EXPECT_EQ(d_->frameEscaleraGeneral->edDesnivel->text(), "3.00");
  respuesta_ = IDNO;
  QLineEdit *e = d_->frameEscaleraGeneral->edNPeldanos;
  e->setFocus();
  e->selectAll();
  QTest::keyClick(e, Qt::Key_0);
  ASSERT_EQ(Textos(), std::vector<std::string>{"¿Desea pasar a rampa todos los tramos de la escalera?"});
  EXPECT_EQ(Copia()->peldannos, 10);
  EXPECT_FALSE(EsEscaleraSinPeldanos(Copia()));
  EXPECT_EQ(static_cast<const TramoEscalera *>(ListaObtenElemento(Copia()->tramos, 2))->tipo,
            TRAMO_PELDANNOS);
  // Yes turns every flight into a ramp.
  respuesta_ = IDYES;
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  QTest::keyClick(e, Qt::Key_0);
  EXPECT_EQ(Copia()->peldannos, 0);
  // Another count is kept, the total height too, with a comma.
  e->selectAll();
  QTest::keyClicks(e, "12");
  EXPECT_EQ(Copia()->peldannos, 12);
  QLineEdit *h = d_->frameEscaleraGeneral->edDesnivel;
  h->setFocus();
  h->selectAll();
  QTest::keyClicks(h, "2,4");
  EXPECT_DOUBLE_EQ(Copia()->altura, 2.4);
  EXPECT_EQ(escalera_->peldannos, 10); // the plan's stair is never touched
  EXPECT_DOUBLE_EQ(escalera_->altura, 3.0);
}

// The step count typed on the General page is bounded by the stair's 3 m of flights: at most 30
// steps. Eight typed nines apply the first only, each further digit is refused with the most
// steps the stair holds; texts that are no number never change the stair; the height refuses
// what is no finite measure.
TEST_F(FormEdEscalera, PeldannosAcotadosPorLaLongitudYValoresNoFinitosRechazados) {
  QLineEdit *e = d_->frameEscaleraGeneral->edNPeldanos;
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, "30");
  EXPECT_EQ(Copia()->peldannos, 30);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  e->selectAll();
  QTest::keyClicks(e, "9");
  const int32_t nueve = Copia()->peldannos; // 9 shared over two flights of 1.5 m: 5 each
  EXPECT_LE(nueve, 10);
  QTest::keyClicks(e, "9999999");
  EXPECT_EQ(Copia()->peldannos, nueve);
  ASSERT_EQ(ObtenCajasMostradas().size(), 7u);
  for (const std::string &t : Textos())
    EXPECT_EQ(t, "Valor incorrecto.\nEl número máximo de peldaños es 30\n(huella mínima de 0.10 m).");
  for (const char *texto : {"inf", "-inf", "nan", "-1"}) {
    SCOPED_TRACE(texto);
    LimpiaCajasMostradas();
    e->selectAll();
    QTest::keyClicks(e, texto);
    EXPECT_EQ(Copia()->peldannos, nueve);
    ASSERT_FALSE(ObtenCajasMostradas().empty());
    EXPECT_EQ(Textos().back(), "Valor incorrecto.\nTiene que ser un valor numérico y positivo.");
  }
  QLineEdit *h = d_->frameEscaleraGeneral->edDesnivel;
  for (const char *texto : {"inf", "1e999", "nan", "1e300"}) {
    SCOPED_TRACE(texto);
    LimpiaCajasMostradas();
    h->setFocus();
    h->selectAll();
    QTest::keyClicks(h, texto);
    EXPECT_TRUE(std::isfinite(Copia()->altura) && Copia()->altura <= 1e12) << Copia()->altura;
    ASSERT_FALSE(ObtenCajasMostradas().empty());
    EXPECT_EQ(Textos().back(), "Valor incorrecto.\nTiene que ser un valor numérico y positivo.");
  }
  EXPECT_EQ(escalera_->peldannos, 10); // the plan's stair is never touched
}

TEST_F(FormEdEscalera, EsquemaEnSusPixelesParaLaCajaDeDiseno) {
  TFrameEscalera *f = d_->frameEscaleraGeneral;
  ASSERT_EQ(f->pbEscalera->size(), QSize(390, 220));
  const QImage imagen = f->pbEscalera->grab().toImage();
  const QColor negro(0, 0, 0), fondo(220, 224, 226);
  EXPECT_EQ(QColor(imagen.pixel(5, 5)), fondo);
  EXPECT_EQ(QColor(imagen.pixel(80, 190)), negro);  // first riser, x0 = 80 from y0 = 200
  EXPECT_EQ(QColor(imagen.pixel(268, 56)), negro);  // top step's tread at y = 56
  EXPECT_EQ(QColor(imagen.pixel(268, 60)), fondo);  // under it, inside the stair
  EXPECT_EQ(QColor(imagen.pixel(335, 128)), negro); // total height dimension line
  EXPECT_EQ(QColor(imagen.pixel(336, 128)), fondo);
  EXPECT_EQ(QColor(imagen.pixel(68, 191)), negro); // riser dimension line
  EXPECT_EQ(QColor(imagen.pixel(270, 47)), negro); // tread dimension line
  EXPECT_EQ(QColor(imagen.pixel(270, 45)), fondo);
  EXPECT_EQ(QColor(imagen.pixel(150, 210)), fondo); // below the floor line
  // The height edit is centred on its dimension line.
  const QRect ed = f->edDesnivel->geometry();
  EXPECT_EQ(ed.left() + ed.width() / 2, 8 + 335);
}

TEST_F(FormEdEscalera, DesnivelMayorQueElTotalPreguntaYSiSubeElTotal) {
  ASSERT_TRUE(d_->CambiaPestana(TFormEdEscalera::kPestanaTramos));
  ASSERT_EQ(d_->strGridTramos->rowCount(), 5);
  DobleClicEnCelda(2, kColumnaDesnivel);
  QLineEdit *e = d_->edPestanaTramosGridTramos;
  ASSERT_TRUE(e->isVisible());
  EXPECT_EQ(e->text(), "1.500");
  EXPECT_EQ(e->geometry(), d_->RectanguloCelda(2, kColumnaDesnivel));
  e->selectAll();
  QTest::keyClicks(e, "4");
  QTest::keyClick(e, Qt::Key_Return);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto.rfind(
                "Valor incorrecto.\nDesnivel máx. posible para el tramo es: 3.000"
                "\nPara poder asignar el desnivel indicado al tramo el desnivel de la "
                "escalera se modificará a: 4.000",
                0),
            0u);
  EXPECT_DOUBLE_EQ(Copia()->altura, 4.0);
  EXPECT_NEAR(DesnivelTramo(Copia(), 1), 4.0, 1e-9);
  EXPECT_FALSE(e->isVisible());
  EXPECT_EQ(d_->lbTotalDesnivel->text(), "Total\n4.000 m.");
  EXPECT_EQ(d_->strGridTramos->item(1, 3)->text(), "4.000");
}

TEST_F(FormEdEscalera, VaciarUnaCeldaLaDevuelveAlCalculoEnAzul) {
  ASSERT_TRUE(d_->CambiaPestana(TFormEdEscalera::kPestanaTramos));
  const QColor azul(0, 64, 128), negro(0, 0, 0);
  DobleClicEnCelda(4, kColumnaPeldannos);
  QLineEdit *e = d_->edPestanaTramosGridTramos;
  e->selectAll();
  QTest::keyClicks(e, "3");
  QTest::keyClick(e, Qt::Key_Return);
  ASSERT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_EQ(NumPeldanosTramo(Copia(), 3), 3);
  EXPECT_EQ(d_->lbTotalnPeldanos->text(), "Total\n8");
  // Off the cell, it shows the fixed count in black.
  QTest::keyClick(d_->strGridTramos, Qt::Key_Left);
  EXPECT_GT(PixelesDeColor(4, kColumnaPeldannos, negro), 0);
  EXPECT_EQ(PixelesDeColor(4, kColumnaPeldannos, azul), 0);
  DobleClicEnCelda(4, kColumnaPeldannos);
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  QTest::keyClick(e, Qt::Key_Return);
  EXPECT_FALSE(EsNumPeldanosTramoFijo(Copia(), 3));
  EXPECT_EQ(NumPeldanosTramo(Copia(), 3), 5);
  QTest::keyClick(d_->strGridTramos, Qt::Key_Left);
  EXPECT_GT(PixelesDeColor(4, kColumnaPeldannos, azul), 0);
  EXPECT_EQ(PixelesDeColor(4, kColumnaPeldannos, negro), 0);
}

TEST_F(FormEdEscalera, EscapeEnLaListaDeTiposDeshaceLosCambios) {
  ASSERT_TRUE(d_->CambiaPestana(TFormEdEscalera::kPestanaTramos));
  DobleClicEnCelda(2, 2);
  QComboBox *c = d_->cbPestanaTramosGridTramos;
  ASSERT_TRUE(c->isVisible());
  EXPECT_EQ(c->currentText(), "tramo");
  QTest::keyClick(c, Qt::Key_Down); // "rampa": applied at once
  EXPECT_EQ(static_cast<const TramoEscalera *>(ListaObtenElemento(Copia()->tramos, 2))->tipo, TRAMO_RAMPA);
  EXPECT_EQ(Copia()->peldannos, 5);
  EXPECT_EQ(d_->strGridTramos->item(1, 1)->text(), "rampa");
  const std::string identificador = Copia()->identificador;
  QTest::keyClick(c, Qt::Key_Escape);
  EXPECT_FALSE(c->isVisible());
  EXPECT_TRUE(d_->isVisible()); // Escape in the list does not close the editor
  EXPECT_EQ(static_cast<const TramoEscalera *>(ListaObtenElemento(Copia()->tramos, 2))->tipo,
            TRAMO_PELDANNOS);
  EXPECT_EQ(Copia()->peldannos, 10);
  EXPECT_EQ(Copia()->balizas->numBalizas, 10);
  EXPECT_EQ(identificador, Copia()->identificador);
  EXPECT_EQ(d_->strGridTramos->item(1, 1)->text(), "tramo");
  // A joint offers only its two kinds.
  DobleClicEnCelda(3, 7);
  ASSERT_TRUE(c->isVisible());
  EXPECT_EQ(c->count(), 2);
  EXPECT_EQ(c->itemText(0), "recta");
  EXPECT_EQ(c->itemText(1), "curva");
}

TEST_F(FormEdEscalera, SalirDeTramosConLaEdicionAbiertaAvisaYSeQueda) {
  ASSERT_TRUE(d_->CambiaPestana(TFormEdEscalera::kPestanaTramos));
  DobleClicEnCelda(2, kColumnaPeldannos);
  ASSERT_TRUE(d_->edPestanaTramosGridTramos->isVisible());
  EXPECT_FALSE(d_->CambiaPestana(TFormEdEscalera::kPestanaGeneral));
  EXPECT_EQ(d_->PestanaActiva(), TFormEdEscalera::kPestanaTramos);
  ASSERT_EQ(Textos(),
            std::vector<std::string>{"Está modificando el nº de peldanos, debe terminar el proceso"});
  QTest::keyClick(d_->edPestanaTramosGridTramos, Qt::Key_Escape);
  LimpiaCajasMostradas();
  DobleClicEnCelda(2, kColumnaDesnivel);
  EXPECT_FALSE(d_->CambiaPestana(TFormEdEscalera::kPestanaBalizamiento));
  ASSERT_EQ(Textos(), std::vector<std::string>{"Está modificando el desnivel, debe terminar el proceso"});
  QTest::keyClick(d_->edPestanaTramosGridTramos, Qt::Key_Escape);
  EXPECT_TRUE(d_->CambiaPestana(TFormEdEscalera::kPestanaGeneral));
}

TEST_F(FormEdEscalera, BalizamientoPorPeldannoSeparacionConComaYEnEscaleraRedondeado) {
  ASSERT_TRUE(d_->CambiaPestana(TFormEdEscalera::kPestanaBalizamiento));
  EXPECT_TRUE(d_->rbPestanaBalizamientoPeldano->isChecked());
  EXPECT_EQ(d_->lbNBalizasEscalera->text(), "10"); // one beacon per step
  EXPECT_EQ(d_->lbPestanaBalizamientoRef->text(), "BALIZA");
  QLineEdit *e = d_->edPestanaBalizamiento;
  ASSERT_TRUE(e->isVisible());
  EXPECT_EQ(e->text(), "1");

  QTest::mouseClick(d_->rbPestanaBalizamientoDistMx, Qt::LeftButton);
  ASSERT_TRUE(d_->rbPestanaBalizamientoDistMx->isChecked());
  EXPECT_EQ(e->geometry(), d_->lbDistMxBalizas->geometry());
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, "2,5");
  QTest::keyClick(e, Qt::Key_Return);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_DOUBLE_EQ(Copia()->balizas->separacionMaxima, 2.5);
  EXPECT_EQ(Copia()->balizas->numBalizas, CalculaNumBalizasEscalera(Copia(), -1, 2.5, -1));
  EXPECT_EQ(d_->lbDistMxBalizas->text(), "2.500");

  QTest::mouseClick(d_->rbPestanaBalizamientoEscalera, Qt::LeftButton);
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, "2.5");
  QTest::keyClick(e, Qt::Key_Return);
  EXPECT_EQ(Copia()->balizas->numBalizas, 3);
  EXPECT_EQ(d_->lbNBalizasEscalera->text(), "3");

  // A bad count cannot leave the page.
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, "x");
  EXPECT_FALSE(d_->CambiaPestana(TFormEdEscalera::kPestanaGeneral));
  ASSERT_EQ(Textos(),
            std::vector<std::string>{"Valor incorrecto.\nTiene que ser un valor numérico y positivo."});
  EXPECT_EQ(Copia()->balizas->numBalizas, 3);
}

TEST_F(FormEdEscalera, ReferenciaDeOtroCatalogoSinPrecio) {
  Ejecuta("UPDATE PRODUCTOS SET Catalogo = 'OTRO', Precio = 12.5");
  ASSERT_EQ(m().CargaReferencias(), 0);
  ASSERT_TRUE(d_->CambiaPestana(TFormEdEscalera::kPestanaBalizamiento));
  EXPECT_EQ(d_->lbPrecioTotal->text(), "N.D.");
  EXPECT_EQ(d_->lbPrecioTotal->toolTip(), "El precio no está disponible");
  EXPECT_EQ(d_->lbPestanaBalizamientoRef->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(d_->lbPestanaBalizamientoRef->toolTip(), "Descatalogada");
  // Deleting the layout empties the page.
  d_->bitbtPestanaBalizamientoBorrar->click();
  EXPECT_EQ(Copia()->balizas, nullptr);
  EXPECT_EQ(d_->lbPestanaBalizamientoRef->text(), "-------------------");
  EXPECT_FALSE(d_->edPestanaBalizamiento->isVisible());
  EXPECT_FALSE(d_->rbPestanaBalizamientoPeldano->isEnabled());
  EXPECT_EQ(escalera_->balizas->numBalizas, 10);
}

TEST_F(FormEdEscalera, ElegirLaBalizaEnLaListaDeProductosUsables) {
  (void)QuitaBalizamientoEscalera(Copia()); // always 0
  ASSERT_TRUE(d_->CambiaPestana(TFormEdEscalera::kPestanaBalizamiento));
  EXPECT_EQ(d_->lbPrecioTotal->text(), "N.D.");
  QStringList listados;
  QTimer::singleShot(0, [&] {
    auto *lista = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(lista, nullptr);
    for (QListWidget *l : lista->findChildren<QListWidget *>())
      for (int i = 0; i < l->count(); ++i) listados << l->item(i)->text();
    lista->done(1);
  });
  d_->bitbtPestanaBalizamientoSustituirRef->click();
  EXPECT_EQ(listados, QStringList{"BALIZA"}); // marker lights only
  ASSERT_NE(Copia()->balizas, nullptr);
  EXPECT_EQ(Copia()->balizas->referencia, "BALIZA");
  EXPECT_EQ(Copia()->balizas->numBalizas, Copia()->peldannos);
  EXPECT_TRUE(d_->rbPestanaBalizamientoPeldano->isChecked());
}

TEST_F(FormEdEscalera, EscapeYEnterCierranDesdeLaDescripcion) {
  d_->memoDescripcion->setFocus();
  QTest::keyClicks(d_->memoDescripcion, "Norte");
  EXPECT_EQ(Copia()->nombre, "Norte");
  QTest::keyClick(d_->memoDescripcion, Qt::Key_Escape);
  EXPECT_FALSE(d_->isVisible());
  EXPECT_EQ(d_->result(), 2);
}

// --- OK and Cancel through the stairs unit's exchange ------------------------------------------

class IntercambioEscalera : public EscaleraEditorPrueba {
protected:
  void SetUp() override {
    EscaleraEditorPrueba::SetUp();
    ASSERT_EQ(EligeReferenciaBalizas(escalera_, "B1", "BALIZA"), ELIGE_BALIZAS_OK); // 10 beacons
    ObtenPlanoActual()->modificado = 0;
  }
  // Opens the editor through the exchange; `accion` runs inside it, then `tecla` closes it.
  bool Edita(std::function<void(TFormEdEscalera &)> accion, Qt::Key tecla) {
    QTimer::singleShot(0, [accion, tecla] {
      TFormEdEscalera *d = TFormEdEscalera::Abierto();
      ASSERT_NE(d, nullptr);
      d->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      accion(*d);
      d->bitbtAceptar->setFocus();
      QTest::keyClick(d->bitbtAceptar, tecla);
      if (d->isVisible()) {
        ADD_FAILURE() << "the key did not close the editor";
        d->done(0);
      }
    });
    return EditaDatosEscalera(escalera_, nullptr);
  }
};

TEST_F(IntercambioEscalera, AceptarGuardaLaEscaleraConOtroIdentificadorYLasBalizasSiguen) {
  const std::string idAntes = escalera_->identificador;
  (void)CambiaSeleccionEscalera(escalera_);
  const bool aceptado = Edita(
      [](TFormEdEscalera &d) {
        ASSERT_TRUE(d.CambiaPestana(TFormEdEscalera::kPestanaBalizamiento));
        QTest::mouseClick(d.rbPestanaBalizamientoEscalera, Qt::LeftButton);
        d.edPestanaBalizamiento->setFocus();
        d.edPestanaBalizamiento->selectAll();
        QTest::keyClicks(d.edPestanaBalizamiento, "4");
        QTest::keyClick(d.edPestanaBalizamiento, Qt::Key_Return);
      },
      Qt::Key_Return);
  EXPECT_TRUE(aceptado);
  EXPECT_EQ(TFormEdEscalera::Abierto(), nullptr);
  Lista *lista = ObtenPlanoActual()->escaleras;
  ASSERT_EQ(ListaObtenNumElementos(lista), 1);
  auto *nueva = static_cast<Escalera *>(ListaObtenPrimero(lista));
  EXPECT_NE(std::string(nueva->identificador), idAntes);
  EXPECT_EQ(nueva->balizas->numBalizas, 4);
  EXPECT_EQ(m().ObtenUtilizadosReferencia("BALIZA", "B1"), 20 - 10 + 4);
  EXPECT_TRUE(EsEscaleraSeleccionada(nueva));
  EXPECT_NE(ObtenPlanoActual()->modificado, 0);
}

TEST_F(IntercambioEscalera, CancelarNoTocaNiElPlanoNiLaBase) {
  const std::string idAntes = escalera_->identificador;
  const bool aceptado = Edita(
      [](TFormEdEscalera &d) {
        QLineEdit *h = d.frameEscaleraGeneral->edDesnivel;
        h->setFocus();
        h->selectAll();
        QTest::keyClicks(h, "5");
        ASSERT_DOUBLE_EQ(d.ObtenEscalera()->altura, 5.0);
      },
      Qt::Key_Escape);
  EXPECT_FALSE(aceptado);
  Lista *lista = ObtenPlanoActual()->escaleras;
  ASSERT_EQ(ListaObtenNumElementos(lista), 1);
  EXPECT_EQ(ListaObtenPrimero(lista), escalera_);
  EXPECT_EQ(std::string(escalera_->identificador), idAntes);
  EXPECT_DOUBLE_EQ(escalera_->altura, 3.0);
  EXPECT_EQ(m().ObtenUtilizadosReferencia("BALIZA", "B1"), 20);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 0);
}

} // namespace

namespace {

TEST_F(FormEdEscalera, RuedaYFlechasSeParanEnElPrimerYUltimoTramo) {
  ASSERT_TRUE(d_->CambiaPestana(TFormEdEscalera::kPestanaTramos));
  ASSERT_EQ(d_->TramoSeleccionado(), 1);
  auto rueda = [&](int delta) {
    const QPoint c = d_->RectanguloCelda(1, 1).center();
    QWheelEvent e(c, Celdas()->mapToGlobal(c), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Celdas(), &e);
  };
  for (int i = 0; i < 6; ++i) rueda(-120);
  EXPECT_EQ(d_->TramoSeleccionado(), 4);
  EXPECT_EQ(d_->frameEscaleraTramos->edNPeldanos->text(), "0"); // the last joint's values
  for (int i = 0; i < 6; ++i) rueda(120);
  EXPECT_EQ(d_->TramoSeleccionado(), 0);
  // The main window's routing reaches the same handlers.
  d_->strGridTramosMouseWheelUp();
  EXPECT_EQ(d_->TramoSeleccionado(), 1);
  EXPECT_EQ(d_->frameEscaleraTramos->edNPeldanos->text(), "5");
  d_->strGridTramos->setFocus();
  for (int i = 0; i < 9; ++i) QTest::keyClick(d_->strGridTramos, Qt::Key_Right);
  EXPECT_EQ(d_->ColumnaSeleccionada(), 7);
  for (int i = 0; i < 9; ++i) QTest::keyClick(d_->strGridTramos, Qt::Key_Left);
  EXPECT_EQ(d_->ColumnaSeleccionada(), 1);
  QTest::keyClick(d_->strGridTramos, Qt::Key_Up);
  QTest::keyClick(d_->strGridTramos, Qt::Key_Up);
  EXPECT_EQ(d_->TramoSeleccionado(), 0);
  EXPECT_TRUE(d_->isVisible()); // Escape and Enter on the grid belong to the grid
  QTest::keyClick(d_->strGridTramos, Qt::Key_Escape);
  EXPECT_TRUE(d_->isVisible());
}

} // namespace

namespace {

// The pixel of a plan point in the editor's own view of its stair (the stair's box fitted into the
// paint box less 10 pixels a side), worked out on the plan under a guard that gives its view back.
QPoint PixelEnVista(const TFormEdEscalera &d, double x, double y) {
  Plano *plano = ObtenPlanoActual();
  GuardaVistaPlano guarda(plano);
  CajaPlano caja;
  CajaEscalera(d.ObtenEscalera(), &caja);
  const double ventana[4] = {caja.izquierda, caja.arriba, caja.derecha, caja.abajo};
  PonVentanaPlano(plano, ventana);
  AjustaVistaPlano(plano, 10, 10, d.pbEscalera->width() - 10, d.pbEscalera->height() - 10);
  return {PasaXPlanoAPantalla(plano, x), PasaYPlanoAPantalla(plano, y)};
}

TEST_F(FormEdEscalera, ClicEnLaVistaSeleccionaTramoSinTocarLaVistaDelPlano) {
  const VistaPlano vista = ObtenVistaPlano(ObtenPlanoActual());
  (void)d_->pbEscalera->grab(); // a paint: the stair's view, the section regions
  EXPECT_EQ(ObtenVistaPlano(ObtenPlanoActual()), vista);
  ASSERT_EQ(d_->TramoSeleccionado(), 1);
  // The second flight (x from 1.5 to 3 m) is selected by a click on it.
  QTest::mouseClick(d_->pbEscalera, Qt::LeftButton, {}, PixelEnVista(*d_, 2.25, 0.6));
  EXPECT_EQ(d_->TramoSeleccionado(), 3);
  // Outside every section nothing changes.
  QTest::mouseClick(d_->pbEscalera, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(d_->TramoSeleccionado(), 3);
  // With a value being typed on the sections page, the click only shows the pending edit.
  ASSERT_TRUE(d_->CambiaPestana(TFormEdEscalera::kPestanaTramos));
  DobleClicEnCelda(4, kColumnaDesnivel);
  ASSERT_TRUE(d_->edPestanaTramosGridTramos->isVisible());
  LimpiaCajasMostradas();
  (void)d_->pbEscalera->grab();
  QTest::mouseClick(d_->pbEscalera, Qt::LeftButton, {}, PixelEnVista(*d_, 0.75, 0.6));
  EXPECT_EQ(d_->TramoSeleccionado(), 3);
  EXPECT_EQ(Textos(), std::vector<std::string>{"Está modificando el desnivel, debe terminar el proceso"});
  EXPECT_EQ(ObtenVistaPlano(ObtenPlanoActual()), vista);
}

} // namespace

namespace {

TEST_F(FormEdEscalera, UnClicEnOtraCeldaAplicaElValorYLuegoSelecciona) {
  ASSERT_TRUE(d_->CambiaPestana(TFormEdEscalera::kPestanaTramos));
  DobleClicEnCelda(2, kColumnaDesnivel);
  QLineEdit *e = d_->edPestanaTramosGridTramos;
  ASSERT_TRUE(e->hasFocus());
  e->selectAll();
  QTest::keyClicks(e, "1");
  // The click leaves the edit: the press does not select, the release applies the value.
  QTest::mouseClick(Celdas(), Qt::LeftButton, {}, d_->RectanguloCelda(4, kColumnaPeldannos).center());
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_FALSE(e->isVisible());
  EXPECT_NEAR(DesnivelTramo(Copia(), 1), 1.0, 1e-9);
  EXPECT_NEAR(DesnivelTramo(Copia(), 3), 2.0, 1e-9);
  EXPECT_EQ(d_->TramoSeleccionado(), 3);
  EXPECT_EQ(d_->ColumnaSeleccionada(), kColumnaPeldannos);
  // A bad value keeps the edit open with its message, and the selection where it was.
  DobleClicEnCelda(2, kColumnaDesnivel);
  e->selectAll();
  QTest::keyClicks(e, "a");
  QTest::mouseClick(Celdas(), Qt::LeftButton, {}, d_->RectanguloCelda(5, 2).center());
  EXPECT_EQ(Textos(),
            std::vector<std::string>{"Valor incorrecto.\nTiene que ser un valor numérico y positivo."});
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(d_->TramoSeleccionado(), 1);
  EXPECT_NEAR(DesnivelTramo(Copia(), 1), 1.0, 1e-9);
}

} // namespace

// Opened from a plan window, the editor stands at the window's quarter point as far as the screen
// lets it: a large window near the screen's corner does not push it past the screen's edges.
TEST_F(IntercambioEscalera, ElEditorQuedaEnLaPantalla) {
  QWidget ventana;
  const QRect zona = ventana.screen()->availableGeometry();
  ventana.setGeometry(zona.left() + zona.width() / 2, zona.top() + zona.height() / 2, zona.width() * 2 / 3,
                      zona.height() * 2 / 3);
  ventana.show();
  QRect editor;
  PonGanchoEditorEscalera([&editor](TFormEdEscalera &d) {
    editor = QRect(d.pos(), d.size());
    return 2;
  });
  EXPECT_FALSE(EditaDatosEscalera(escalera_, &ventana));
  PonGanchoEditorEscalera(nullptr);
  ASSERT_FALSE(editor.isEmpty());
  // As much of it is on the screen as its size allows.
  const QRect visible = editor.intersected(zona);
  EXPECT_EQ(visible.width(), std::min(editor.width(), zona.width())) << editor.x() << " in " << zona.width();
  EXPECT_EQ(visible.height(), std::min(editor.height(), zona.height())) << editor.y() << " in " << zona.height();
}
