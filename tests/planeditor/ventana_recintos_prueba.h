// The areas window over the current plan of a project with its database, driven as a user drives
// it: QTest presses, releases and keys on the real window. Its view shows 20 × 15 m in a 404 × 304
// window (2-pixel margins): 20 pixels per metre, plan x = 0 at column 0 and y = 15 at row 0, unless
// a test moves it.
#pragma once

#include "plano_editor_prueba.h"

#include "comun/proyecto_prueba.h"
#include "core/escalera.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/vista_plano.h"
#include "objectives_ui/form_ed_escalera.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace plano_editor_prueba {

class VentanaRecintosPrueba : public ProyectoPrueba {
protected:
  // The project, what the fixture prepares before the window, every message box answered OK, the
  // stair editor answered with `respuestaEditorEscalera`, and the window open.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    ASSERT_NO_FATAL_FAILURE(PreparaAntesDeLaVentana());
    RecogeCajas();
    PonGanchoEditorEscalera([this](TFormEdEscalera &) {
      ++editoresEscalera;
      return respuestaEditorEscalera;
    });
    ASSERT_NO_FATAL_FAILURE(AbreVentana());
  }
  // The plan's lists, the grids and the editor's services a fixture wants (by default, none).
  virtual void PreparaAntesDeLaVentana() { PonServiciosEditorPlano(ServiciosEditorPlano{}); }
  void TearDown() override {
    ventana.reset();
    PonGanchoCajaMensaje(nullptr);
    PonServiciosEditorPlano(ServiciosEditorPlano{});
  }
  // Every message box answered OK, its text kept in `cajas`.
  void RecogeCajas() {
    PonGanchoCajaMensaje([this](const CajaMensajeMostrada &c) {
      cajas.push_back(c.texto);
      return IDOK;
    });
  }
  // The window shown at 404 × 304 pixels on the view {0, 15, 20, 0}.
  void AbreVentana() {
    ventana = std::make_unique<TFormVenRecintos>(nullptr);
    ventana->resize(404, 304);
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    PonVista(0, 15, 20, 0);
  }
  // The current plan's view window, in metres, brought to the window and painted.
  void PonVista(double izquierda, double arriba, double derecha, double abajo) {
    const double v[4] = {izquierda, arriba, derecha, abajo};
    PonVentanaPlano(ObtenPlanoActual(), v);
    ventana->ActualizaVista();
    ventana->PintaSiPendiente();
  }
  // The window pixel of a plan point.
  static QPoint Px(double x, double y) {
    const Plano *p = ObtenPlanoActual();
    return QPoint(PasaXPlanoAPantalla(p, x), PasaYPlanoAPantalla(p, y));
  }
  void Pulsa(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::mousePress(ventana.get(), b, m, p);
  }
  void Suelta(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier,
              int demora = -1) {
    QTest::mouseRelease(ventana.get(), b, m, p, demora);
  }
  void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Pulsa(p, b, m);
    Suelta(p, b, m);
  }
  void Click(double x, double y) { Click(Px(x, y)); }
  // As the window system gives a double click: press, release, press, double click, release.
  void DobleClick(QPoint p) {
    Click(p);
    Pulsa(p);
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(p), ventana->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ventana.get(), &e);
    Suelta(p);
  }
  // A pointer move as the window receives it, with the buttons and keys held.
  void Mueve(QPoint p, Qt::MouseButtons botones = Qt::NoButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), ventana->mapToGlobal(QPointF(p)), Qt::NoButton, botones, m);
    QApplication::sendEvent(ventana.get(), &e);
  }
  void Tecla(Qt::Key tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyRelease(ventana.get(), tecla, m);
  }
  // A stair drawn with the stair tool: its base from (2, 2) to (12, 2), its width up to y = 4.
  // The first stair of the plan (null when none was made).
  Escalera *DibujaEscalera() {
    ventana->IniciaCreacionEscalera();
    Click(2, 2);
    DobleClick(Px(12, 2));
    Mueve(Px(8, 4));
    Click(8, 4);
    return static_cast<Escalera *>(ListaObtenPrimero(ObtenPlanoActual()->escaleras));
  }

  // The stair duplication started with the pointer over the plan point (4, 6); where the pointer
  // stands, in the window's pixels.
  QPoint EmpiezaDuplicacionEscalera() {
    QCursor::setPos(ventana->mapToGlobal(Px(4, 6)));
    ventana->IniciaDuplicacionEscalera();
    return ventana->mapFromGlobal(QCursor::pos());
  }

  std::unique_ptr<TFormVenRecintos> ventana;
  std::vector<std::string> cajas;
  // How many times the stair editor was shown, and the button it answers with (2: cancelled).
  int editoresEscalera = 0;
  int respuestaEditorEscalera = 2;
};

} // namespace plano_editor_prueba
