// The plan-edit palette over a real work area: the heights it edits, signage moving its groups,
// each tool button starting its tool in the areas window with the button marked and FIN following
// the polyline tools, the point objects' area check and the DXF controls.
#include "paleta_plano_prueba.h"

#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/plano.h"
#include "platform/dialogos_fichero.h"

#include "objectives_ui/form_obj_todos.h"
#include "planeditor/form_dxf.h"

#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace paleta_plano_prueba;

namespace {

// Tests act on the palette as a user would and then read the plan, the areas window or the work
// area to see what arrived. The palette does not follow changes made directly to those, which is
// why many tests call Actualiza before reading its controls.
class PaletaPlano : public PaletaPlanoPrueba {
protected:
  // Types the text into the edit and presses Enter, as a user ends a height.
  void Teclea(QLineEdit *edit, const char *texto) {
    // Setting the text does not apply it; the Enter that follows runs the check.
    edit->setText(QString::fromUtf8(texto));
    QTest::keyClick(edit, Qt::Key_Return);
  }
};

} // namespace

TEST_F(PaletaPlano, AlturaDelPedestalConComaMarcaElPlanoUnaVez) {
  Plan()->alturaPeana = 0.5;
  // The flag is cleared by hand so that the 1 below can come only from this edit.
  Plan()->modificado = 0;
  Teclea(paleta->edPedestalAltura, "1,25");
  EXPECT_EQ(paleta->edPedestalAltura->text().toStdString(), "1.25");
  EXPECT_DOUBLE_EQ(Plan()->alturaPeana, 1.25);
  EXPECT_EQ(Plan()->modificado, 1);
  EXPECT_TRUE(ObtenCajasMostradas().empty());

  // The same value again leaves the plan as saved.
  Plan()->modificado = 0;
  // "1.250" reads as the 1.25 the plan already has. The edit is still rewritten with two decimals,
  // but the plan is not marked as modified.
  Teclea(paleta->edPedestalAltura, "1.250");
  EXPECT_EQ(paleta->edPedestalAltura->text().toStdString(), "1.25");
  EXPECT_EQ(Plan()->modificado, 0);
}

TEST_F(PaletaPlano, AlturasNoValidasSeRechazanYElPlanConservaSuValor) {
  // The ceiling has its own message and box title, and refuses 0 as well as negative values. The
  // title is kept as text because it differs between rows.
  struct Caso {
    const char *edit;
    const char *texto;
    int cadena;
    const char *titulo;
  } casos[] = {
      {"edPedestalAltura", "-1", 1273, "ERROR"}, {"edPedestalAltura", "abc", 1273, "ERROR"},
      {"edPtoSegAltura", "-0,5", 1273, "ERROR"}, {"edPtoSegAltura", "inf", 1273, "ERROR"},
      {"edPtoSegAltura", "0x1A", 1273, "ERROR"}, {"edAlturaTecho", "0", 626, "ORBEL"},
      {"edAlturaTecho", "-3", 626, "ORBEL"},     {"edAlturaTecho", "nan", 626, "ORBEL"},
  };
  Plan()->alturaPeana = 0.5;
  Plan()->alturaPuntos = 1.5;
  Plan()->alturaTecho = 3.0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.texto);
    LimpiaCajasMostradas();
    Plan()->modificado = 0;
    // The edits are looked up by object name, so renaming a control breaks these rows.
    auto *edit = paleta->findChild<QLineEdit *>(c.edit);
    ASSERT_NE(edit, nullptr);
    Teclea(edit, c.texto);
    EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(c.cadena, c.titulo)});
    EXPECT_EQ(edit->selectedText().toStdString(), c.texto) << "the text is selected for correction";
    EXPECT_EQ(Plan()->modificado, 0);
  }
  // Read once after all the rows: no refused text reached any of the three heights.
  EXPECT_DOUBLE_EQ(Plan()->alturaPeana, 0.5);
  EXPECT_DOUBLE_EQ(Plan()->alturaPuntos, 1.5);
  EXPECT_DOUBLE_EQ(Plan()->alturaTecho, 3.0);

  // A positive ceiling is taken.
  LimpiaCajasMostradas();
  Teclea(paleta->edAlturaTecho, "2,8");
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_DOUBLE_EQ(Plan()->alturaTecho, 2.8);
  EXPECT_EQ(paleta->edAlturaTecho->text().toStdString(), "2.80");
  EXPECT_EQ(Plan()->modificado, 1);
}

TEST_F(PaletaPlano, SalirDeLaAlturaConTabuladorLaCompruebaYDevuelveElFoco) {
  panel->activateWindow();
  // Focus changes take effect only in an active window, so the test cannot go on without it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
  Plan()->alturaPuntos = 1.5;
  paleta->edPtoSegAltura->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(paleta->edPtoSegAltura->hasFocus());
  paleta->edPtoSegAltura->setText("2,5");
  // The reason given to setFocus matters: leaving by Tab or by mouse runs the check, as a user's
  // move does.
  paleta->bitbtRutaEvacuacion->setFocus(Qt::TabFocusReason);
  EXPECT_DOUBLE_EQ(Plan()->alturaPuntos, 2.5);
  EXPECT_EQ(paleta->edPtoSegAltura->text().toStdString(), "2.50");

  paleta->edPtoSegAltura->setFocus(Qt::OtherFocusReason);
  paleta->edPtoSegAltura->setText("x");
  paleta->bitbtRutaEvacuacion->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(1273, 21)});
  QApplication::processEvents(); // the queued return of the focus
  EXPECT_TRUE(paleta->edPtoSegAltura->hasFocus());
  EXPECT_DOUBLE_EQ(Plan()->alturaPuntos, 2.5);
  // Code moving the focus checks nothing.
  LimpiaCajasMostradas();
  // The edit still holds the bad "x", so the absence of a box comes from the reason of the focus
  // change and not from a valid text.
  paleta->bitbtRutaEvacuacion->setFocus(Qt::OtherFocusReason);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

TEST_F(PaletaPlano, SinSennalizacionSeOcultanLasSalidasYSubenLosGrupos) {
  Sennalizacion(true);
  // Changing the signage setting does not move anything by itself; Actualiza lays the palette out
  // again.
  paleta->Actualiza();
  for (QToolButton *b : {paleta->bitbtSalidaHabitual, paleta->bitbtSalidaE, paleta->bitbtNoSalida})
    EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
  EXPECT_EQ(paleta->gbInsertar->height(), 146);
  EXPECT_EQ(paleta->gbPlantillaDXF->y(), 577);
  EXPECT_EQ(paleta->chbGrid->y(), 635);

  Sennalizacion(false);
  paleta->Actualiza();
  for (QToolButton *b : {paleta->bitbtSalidaHabitual, paleta->bitbtSalidaE, paleta->bitbtNoSalida})
    EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
  // Without the row of exit buttons the group is 30 pixels lower, 146 to 116, and what lies below
  // moves up by the same 30: 577 to 547 and 635 to 605.
  EXPECT_EQ(paleta->gbInsertar->height(), 116);
  EXPECT_EQ(paleta->gbPlantillaDXF->y(), 547);
  EXPECT_EQ(paleta->chbGrid->y(), 605);
  // Nothing overlaps: the groups keep their order down the palette.
  EXPECT_LT(paleta->gbInsertar->geometry().bottom(), paleta->gbPlantillaDXF->y());
  EXPECT_LT(paleta->gbPlantillaDXF->geometry().bottom(), paleta->chbGrid->y());
}

TEST_F(PaletaPlano, CadaBotonIniciaSuHerramientaYElFinLaSigue) {
  AnnadeRectangulo(0, 0, 0, 5, 5);
  // Tools of the same shape share a window state, so the element type is what tells them apart: 0
  // area, 1 obstacle, 2 pedestal, 3 evacuation route and 4 obstacle line. FIN belongs to the tools
  // that take vertices one by one, since a rectangle or circle ends by itself.
  struct Caso {
    QToolButton *boton;
    EstadoVenRecintos estado;
    int16_t tipo;
    bool fin;
    bool finDebajo;
    int pista; // FIN's hint (0: FIN hidden)
  } casos[] = {
      {paleta->bitbtObsRectangulo, EstadoVenRecintos::RectanguloPrimerPunto, 1, false, false, 0},
      {paleta->bitbtObsCirculo, EstadoVenRecintos::CirculoCentro, 1, false, false, 0},
      {paleta->bitbtObsPoligono, EstadoVenRecintos::PoligonoPrimerVertice, 1, true, true, 751},
      {paleta->bitbtObsLinea, EstadoVenRecintos::PoligonoPrimerVertice, 4, true, true, 42},
      {paleta->bitbtRecRectangulo, EstadoVenRecintos::RectanguloPrimerPunto, 0, false, false, 0},
      {paleta->bitbtRecCirculo, EstadoVenRecintos::CirculoCentro, 0, false, false, 0},
      {paleta->bitbtRecPoligono, EstadoVenRecintos::PoligonoPrimerVertice, 0, true, false, 752},
      {paleta->bitbtPedRectangulo, EstadoVenRecintos::RectanguloPrimerPunto, 2, false, false, 0},
      {paleta->bitbtPedCirculo, EstadoVenRecintos::CirculoCentro, 2, false, false, 0},
      {paleta->bitbtPedPoligono, EstadoVenRecintos::PoligonoPrimerVertice, 2, true, false, 753},
      {paleta->bitbtRutaEvacuacion, EstadoVenRecintos::PoligonoPrimerVertice, 3, true, false, 754},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.boton->objectName().toStdString());
    // The tools are started one after another without a reset, so each click must also take over
    // from the previous tool, moving the mark and showing or hiding FIN.
    QTest::mouseClick(c.boton, Qt::LeftButton);
    EXPECT_EQ(Ventana().ObtenEstado(), c.estado);
    EXPECT_EQ(Ventana().ObtenTipoElemento(), c.tipo);
    EXPECT_EQ(paleta->ObtenBotonMarcado(), c.boton);
    EXPECT_EQ(paleta->bitbtFin->isHidden(), !c.fin);
    if (c.fin) {
      // There is a single FIN button, moved into the group of the tool in use. Sharing the parent
      // is also what makes the two geometries below comparable.
      EXPECT_EQ(paleta->bitbtFin->parentWidget(), c.boton->parentWidget());
      const QRect b = c.boton->geometry(), f = paleta->bitbtFin->geometry();
      if (c.finDebajo) {
        // QRect::bottom is the last row inside the button, so + 1 gives the first row below it and
        // 3 is the gap. A button with top 20 and height 25 has bottom 44, which puts FIN at 48.
        EXPECT_EQ(f.topLeft(), QPoint(b.left(), b.bottom() + 1 + 3));
      } else {
        // The same reckoning sideways, with a gap of 5 pixels from the button's right edge and the
        // tops aligned.
        EXPECT_EQ(f.topLeft(), QPoint(b.right() + 1 + 5, b.top()));
      }
      EXPECT_EQ(paleta->bitbtFin->toolTip().toStdString(), TextoCadena(c.pista));
      EXPECT_LE(f.right(), c.boton->parentWidget()->width()) << "FIN stays inside its group";
    }
  }
}

TEST_F(PaletaPlano, LupaOrigenYEscalaPasanALaVentana) {
  AnnadeRectangulo(0, 0, 0, 5, 5);
  QTest::mouseClick(paleta->bitbtLupaMas, Qt::LeftButton);
  EXPECT_EQ(Ventana().ObtenEstadoZoom(), 1);
  EXPECT_EQ(paleta->ObtenBotonMarcado(), paleta->bitbtLupaMas);
  // The zoom state is kept apart from the tool state, so it is cleared here before the other tools
  // are tried.
  Ventana().PonEstadoZoom(0);

  QTest::mouseClick(paleta->bitbtCoord, Qt::LeftButton);
  EXPECT_EQ(Ventana().ObtenEstado(), EstadoVenRecintos::NuevoOrigen);
  EXPECT_EQ(paleta->ObtenBotonMarcado(), nullptr) << "the origin tool marks no button";
  // Scaling is started straight from the origin tool, without finishing or resetting it.
  QTest::mouseClick(paleta->bitbtEscalar, Qt::LeftButton);
  EXPECT_EQ(Ventana().ObtenEstado(), EstadoVenRecintos::EscalaPrimerPunto);

  // Puts the view far from the 5 by 5 rectangle, so that a right edge below 100 can only come from
  // fitting the plan again.
  PonVentanaVistaPlano(100, 200, 300, 0);
  QTest::mouseClick(paleta->bitbtLupaIgual, Qt::LeftButton);
  EXPECT_LT(Plan()->vistaDerecha, 100) << "the whole plan is shown again";
}

TEST_F(PaletaPlano, ElFinTerminaElPoligonoYSeOculta) {
  AnnadeRectangulo(0, 0, 0, 5, 5);
  QTest::mouseClick(paleta->bitbtRutaEvacuacion, Qt::LeftButton);
  ASSERT_FALSE(paleta->bitbtFin->isHidden());
  // The tool is reset in the window, behind the palette's back. Actualiza then reads the window's
  // state and drops the mark, FIN and the button that FIN was next to.
  Ventana().ReiniciaHerramienta();
  paleta->Actualiza();
  EXPECT_TRUE(paleta->bitbtFin->isHidden());
  EXPECT_EQ(paleta->ObtenBotonMarcado(), nullptr);
  EXPECT_EQ(paleta->ObtenBotonJuntoFin(), nullptr);
}

TEST_F(PaletaPlano, LosPuntosPidenUnAreaDeCalculo) {
  struct Caso {
    QToolButton *boton;
    int cadena;
    int16_t tipo;
  } casos[] = {{paleta->bitbtPtoSeguridad, 627, 0}, {paleta->bitbtCuadroElectrico, 628, 2}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.boton->objectName().toStdString());
    LimpiaCajasMostradas();
    QTest::mouseClick(c.boton, Qt::LeftButton);
    EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(c.cadena, 21)});
    // The refused click leaves the window idle, so no placing starts behind the message.
    EXPECT_EQ(Ventana().ObtenEstado(), EstadoVenRecintos::Reposo);
  }
  AnnadeRectangulo(2, 0, 0, 2, 2); // a pedestal is not a floor area
  LimpiaCajasMostradas();
  QTest::mouseClick(paleta->bitbtPtoSeguridad, Qt::LeftButton);
  EXPECT_EQ(ObtenCajasMostradas().size(), 1u);

  // The same two buttons are tried again now that there is a floor area of type 0; this is the
  // only change that lets them through.
  AnnadeRectangulo(0, 0, 0, 5, 5);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.boton->objectName().toStdString());
    LimpiaCajasMostradas();
    QTest::mouseClick(c.boton, Qt::LeftButton);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_EQ(Ventana().ObtenEstado(), EstadoVenRecintos::ColocacionPunto);
    EXPECT_EQ(Ventana().ObtenTipoPunto(), c.tipo);
    EXPECT_EQ(paleta->ObtenBotonMarcado(), c.boton);
    EXPECT_TRUE(paleta->bitbtFin->isHidden());
  }
}

TEST_F(PaletaPlano, ControlesDXFSegunCapasYPlantilla) {
  // No layers: the layer buttons and the template box are off.
  paleta->Actualiza();
  EXPECT_FALSE(paleta->btCapasDXF->isEnabled());
  EXPECT_FALSE(paleta->btVerDXF->isEnabled());
  EXPECT_FALSE(paleta->chbPlantillaDXF->isEnabled());

  // A plan may have no layer list yet. It is created only when absent, so that an existing list is
  // not replaced.
  if (!Plan()->capas) Plan()->capas = CreaListaCapasDXF();
  ASSERT_EQ(AnnadeCapaDXF(Plan()->capas, CreaCapaDXF("MUROS", 0, 7, "CONTINUOUS")), 0);
  // The flag lives in the work area; the box shows it after Actualiza.
  trabajo->PonVerPlantillaDXF(1);
  paleta->Actualiza();
  EXPECT_TRUE(paleta->chbPlantillaDXF->isChecked());
  EXPECT_TRUE(paleta->btCapasDXF->isEnabled());
  EXPECT_TRUE(paleta->btVerDXF->isEnabled());

  // The user unchecks the template: both layer buttons go off though the plan has layers.
  QTest::mouseClick(paleta->chbPlantillaDXF, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
  EXPECT_FALSE(paleta->chbPlantillaDXF->isChecked());
  EXPECT_EQ(trabajo->ObtenVerPlantillaDXF(), 0u);
  EXPECT_FALSE(paleta->btCapasDXF->isEnabled());
  EXPECT_FALSE(paleta->btVerDXF->isEnabled());
  // The refresh must not enable the buttons because of the layers alone: they need the template to
  // be shown too.
  paleta->Actualiza();
  EXPECT_FALSE(paleta->btCapasDXF->isEnabled());

  // The DXF import's calls through its table reach the palette.
  ObtenFuncionesInterfazDXF().desactivaControlesDXF();
  EXPECT_FALSE(paleta->chbPlantillaDXF->isEnabled());
  ObtenFuncionesInterfazDXF().activaControlesDXF();
  ObtenFuncionesInterfazDXF().marcaPlantillaDXF();
  EXPECT_TRUE(paleta->chbPlantillaDXF->isEnabled());
  EXPECT_TRUE(paleta->chbPlantillaDXF->isChecked());

  // The grid box follows the flag the import sets through the same table, both ways.
  ObtenFuncionesInterfazDXF().ponVerReticula(true);
  EXPECT_TRUE(paleta->chbGrid->isChecked());
  ObtenFuncionesInterfazDXF().ponVerReticula(false);
  EXPECT_FALSE(paleta->chbGrid->isChecked());
  // The box and the work area's flag are checked separately, since the call has to change both.
  EXPECT_EQ(trabajo->ObtenVerReticula(), 0u);
}

TEST_F(PaletaPlano, ReticulaYPanelSinPlanoCargado) {
  QTest::mouseClick(paleta->chbGrid, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
  EXPECT_EQ(trabajo->ObtenVerReticula(), 1u);
  QTest::mouseClick(paleta->chbGrid, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
  EXPECT_EQ(trabajo->ObtenVerReticula(), 0u);

  Plan()->cargado = 0;
  paleta->Actualiza();
  // Disabling the panel is enough: in Qt a child of a disabled widget reports itself as disabled,
  // so the tool buttons follow without being touched one by one.
  EXPECT_FALSE(paleta->Panel1->isEnabled());
  EXPECT_FALSE(paleta->bitbtObsRectangulo->isEnabled());
  Plan()->cargado = 1;
  paleta->Actualiza();
  EXPECT_TRUE(paleta->bitbtObsRectangulo->isEnabled());
}

TEST_F(PaletaPlano, TextosDeLaTabla) {
  EXPECT_EQ(paleta->BtObjetivos->text().toStdString(), TextoCadena(748));
  EXPECT_EQ(paleta->bitbtLupaMas->toolTip().toStdString(), TextoCadena(600));
  EXPECT_EQ(paleta->gbObstaculos->title().toStdString(), "1 Crear Obstáculo");
  EXPECT_EQ(paleta->bitbtObsLinea->toolTip().toStdString(), TextoCadena(1177));
  EXPECT_EQ(paleta->gbAreaCalculo->title().toStdString(), TextoCadena(612));
  EXPECT_EQ(paleta->bitbtSalidaE->toolTip().toStdString(), TextoCadena(1484));
  EXPECT_EQ(paleta->chbGrid->text().toStdString(), TextoCadena(743));
  EXPECT_EQ(paleta->bitbtFin->text().toStdString(), "FIN");
  // Every caption fits its control at the program's font.
  for (QAbstractButton *b : paleta->findChildren<QAbstractButton *>()) {
    // Glyph buttons have no caption to measure.
    if (b->text().isEmpty()) continue;
    // The width is measured in pixels with each button's own font, so a longer text in the table
    // or another font can make this fail.
    EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << b->text().toStdString();
  }
}

TEST_F(PaletaPlano, ObjetivosAbreElDialogoDelPlanoMarcandoElBoton) {
  // Proves that the queued check ran. If the dialog did not open, the expectations inside the
  // lambda would simply be skipped.
  bool visto = false;
  // Queued before the click because the click blocks while the dialog is open. The captured locals
  // stay alive, as the click returns only after the dialog is closed.
  QTimer::singleShot(0, [&] {
    auto *d = qobject_cast<TFormObjTodos *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    visto = true;
    // The mark lasts as long as the dialog: it is read here while the dialog is open, and found
    // gone after the click returns.
    EXPECT_EQ(paleta->ObtenBotonMarcado(), paleta->BtObjetivos);
    EXPECT_EQ(d->windowTitle().toStdString(), "Objetivos lumínicos del plano");
    d->bitbtCerrarClick();
  });
  QTest::mouseClick(paleta->BtObjetivos, Qt::LeftButton);
  EXPECT_TRUE(visto);
  EXPECT_EQ(paleta->ObtenBotonMarcado(), nullptr);
}

TEST_F(PaletaPlano, EnUnaPaginaBajaElPanelSeDesplaza) {
  auto *desplazamiento = paleta->findChild<QScrollArea *>();
  ASSERT_NE(desplazamiento, nullptr);
  // 400 pixels is less than the palette's full height, so part of it no longer fits. The new
  // scroll range is read after the pending events, which carry the layout change.
  paleta->resize(TFormPalEdicionPlano::kAncho, 400);
  QApplication::processEvents();
  EXPECT_GT(desplazamiento->verticalScrollBar()->maximum(), 0);
  // The grid box is reached by scrolling to the end.
  desplazamiento->verticalScrollBar()->setValue(desplazamiento->verticalScrollBar()->maximum());
  // mapTo gives the box's position as seen in the palette, scroll included, so the two limits mean
  // that the whole height of the box is in view.
  const QPoint enPaleta = paleta->chbGrid->mapTo(paleta, QPoint(0, 0));
  EXPECT_GE(enPaleta.y(), 0);
  EXPECT_LE(enPaleta.y() + paleta->chbGrid->height(), 400);

  paleta->resize(TFormPalEdicionPlano::kAncho, TFormPalEdicionPlano::kAlto);
  QApplication::processEvents();
  EXPECT_EQ(desplazamiento->verticalScrollBar()->maximum(), 0) << "tall enough: nothing to scroll";
}

TEST_F(PaletaPlano, LosBotonesDeCapasAbrenElDialogoMarcados) {
  if (!Plan()->capas) Plan()->capas = CreaListaCapasDXF();
  ASSERT_EQ(AnnadeCapaDXF(Plan()->capas, CreaCapaDXF("MUROS", 0, 7, "CONTINUOUS")), 0);
  trabajo->PonVerPlantillaDXF(1);
  paleta->Actualiza();
  // Both buttons open the same dialog with the plan's single layer; what differs is which of them
  // is marked meanwhile.
  for (QPushButton *boton : {paleta->btCapasDXF, paleta->btVerDXF}) {
    SCOPED_TRACE(boton->objectName().toStdString());
    ASSERT_TRUE(boton->isEnabled());
    bool visto = false;
    QTimer::singleShot(0, [&] {
      auto *d = qobject_cast<TFormDXF *>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      visto = true;
      EXPECT_EQ(paleta->ObtenBotonMarcado(), boton);
      EXPECT_EQ(d->chLiBoxCapas->count(), 1);
      d->bitbtCerrarClick();
    });
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_TRUE(visto);
    EXPECT_EQ(paleta->ObtenBotonMarcado(), nullptr);
  }
}

TEST_F(PaletaPlano, ImportarDXFMuestraLaPlantillaYSusControles) {
  const std::string fichero = std::string(ORBEL_DIR_FIXTURES) + "/dxf/jscad__sample-files__floorplan.dxf";
  // The reply accepts the dialog with the fixture's path. The mark is checked inside the hook
  // because that is the moment at which the file dialog would be open.
  PonGanchoDialogo([&](const DialogoMostrado &) {
    EXPECT_EQ(paleta->ObtenBotonMarcado(), paleta->btImportarDXF);
    return RespuestaDialogo{true, fichero, {}};
  });
  // The grid is switched on first; otherwise finding it off after the import would prove nothing.
  QTest::mouseClick(paleta->chbGrid, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
  ASSERT_EQ(trabajo->ObtenVerReticula(), 1u);
  QTest::mouseClick(paleta->btImportarDXF, Qt::LeftButton);
  // The hook holds a reference to a local path, so it is removed before the test ends.
  PonGanchoDialogo(nullptr);
  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  LimpiaDialogosMostrados();
  // The controls below depend on the plan having layers, so the test stops here if the import
  // brought none.
  ASSERT_GT(ListaObtenNumElementos(Plan()->capas), 0);
  EXPECT_EQ(trabajo->ObtenVerPlantillaDXF(), 1u);
  EXPECT_TRUE(paleta->chbPlantillaDXF->isEnabled());
  EXPECT_TRUE(paleta->chbPlantillaDXF->isChecked());
  EXPECT_TRUE(paleta->btCapasDXF->isEnabled());
  EXPECT_TRUE(paleta->btVerDXF->isEnabled());
  EXPECT_EQ(trabajo->ObtenVerReticula(), 0u) << "the import hides the grid";
  EXPECT_FALSE(paleta->chbGrid->isChecked()) << "and the box shows it";
  EXPECT_EQ(paleta->ObtenBotonMarcado(), nullptr);
}

TEST_F(PaletaPlano, LasSalidasInicianSuColocacion) {
  // The exit buttons are shown only with signage on, and the palette has to be refreshed to bring
  // them back.
  Sennalizacion(true);
  paleta->Actualiza();
  struct Caso {
    QToolButton *boton;
    int16_t tipo;
  } casos[] = {{paleta->bitbtSalidaHabitual, 0}, {paleta->bitbtSalidaE, 1}, {paleta->bitbtNoSalida, 2}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.boton->objectName().toStdString());
    // The window returns to rest in each round, so the placing state read below must come from
    // this click and not from the one before.
    Ventana().ReiniciaHerramienta();
    ASSERT_TRUE(c.boton->isEnabled());
    QTest::mouseClick(c.boton, Qt::LeftButton);
    // No area has been added in this test: unlike the point objects, exits can start being placed
    // without one.
    EXPECT_EQ(Ventana().ObtenEstado(), EstadoVenRecintos::ColocacionSalida);
    // The three buttons lead to the same state, and only the exit kind tells them apart.
    EXPECT_EQ(Ventana().ObtenTipoSalida(), c.tipo);
    EXPECT_TRUE(paleta->bitbtFin->isHidden());
  }
}
