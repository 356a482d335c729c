#include "platform/mensajes_pendientes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <string>
#include <vector>

TEST(MensajesPendientes, DespachaLoQueEspera) {
  QObject receptor;
  int llamadas = 0;
  QMetaObject::invokeMethod(
      &receptor, [&] { llamadas++; }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(
      &receptor, [&] { llamadas++; }, Qt::QueuedConnection);
  EXPECT_GE(ProcesaMensajesPendientes(), 1);
  EXPECT_EQ(llamadas, 2);
}

TEST(MensajesPendientes, UnManejadorQueSeRepiteNoLoRetieneParaSiempre) {
  QObject receptor;
  int llamadas = 0;
  std::function<void()> repite = [&] {
    llamadas++;
    QMetaObject::invokeMethod(&receptor, repite, Qt::QueuedConnection);
  };
  QMetaObject::invokeMethod(&receptor, repite, Qt::QueuedConnection);
  EXPECT_GE(ProcesaMensajesPendientes(), 1);
  EXPECT_GE(llamadas, 1);
  // Drop what is still queued for the receptor before it goes.
  QCoreApplication::removePostedEvents(&receptor);
}

namespace {

// A window open before any command, with a button and a Ctrl+S action that count what they do.
struct VentanaAbierta {
  QWidget ventana;
  QPushButton *boton = new QPushButton(QStringLiteral("Guardar"), &ventana);
  QAction *accion = new QAction(&ventana);
  int pulsados = 0, disparados = 0;
  VentanaAbierta() {
    boton->setGeometry(10, 10, 100, 30);
    accion->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ventana.addAction(accion);
    QObject::connect(boton, &QPushButton::clicked, [this] { ++pulsados; });
    QObject::connect(accion, &QAction::triggered, [this] { ++disparados; });
    ventana.resize(200, 100);
    ventana.show();
    ventana.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
  }
  // What a user does: a click on the button, Ctrl+S, the space bar on the button.
  void Usa() {
    QTest::mouseClick(boton, Qt::LeftButton);
    QTest::keyClick(&ventana, Qt::Key_S, Qt::ControlModifier);
  }
};

} // namespace

// While a command runs, a click, a key or a shortcut on a window open when it began does nothing;
// a window shown since (the command's own dialog) takes them, until a command of its own runs; once
// the command is over the first window takes them again.
TEST(ComandoEnCurso, LaEntradaAUnaVentanaYaAbiertaSeDescartaMientrasDura) {
  VentanaAbierta abierta;
  abierta.Usa();
  ASSERT_EQ(abierta.pulsados, 1);
  ASSERT_EQ(abierta.disparados, 1);
  const int descartadasAntes = ObtenNumEntradasDescartadas();
  {
    const ComandoEnCurso comando;
    EXPECT_TRUE(HayComandoEnCurso());
    abierta.Usa();
    EXPECT_EQ(abierta.pulsados, 1);
    EXPECT_EQ(abierta.disparados, 1);
    EXPECT_GT(ObtenNumEntradasDescartadas(), descartadasAntes);

    QWidget dialogo;
    auto *aceptar = new QPushButton(QStringLiteral("Aceptar"), &dialogo);
    aceptar->setGeometry(10, 10, 100, 30);
    int aceptados = 0;
    QObject::connect(aceptar, &QPushButton::clicked, [&] { ++aceptados; });
    dialogo.show();
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_EQ(aceptados, 1);
    {
      const ComandoEnCurso suyo;
      QTest::mouseClick(aceptar, Qt::LeftButton);
      QTest::mouseClick(abierta.boton, Qt::LeftButton);
    }
    EXPECT_EQ(aceptados, 1);
    EXPECT_EQ(abierta.pulsados, 1);
  }
  EXPECT_FALSE(HayComandoEnCurso());
  abierta.ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&abierta.ventana));
  abierta.Usa();
  EXPECT_EQ(abierta.pulsados, 2);
  EXPECT_EQ(abierta.disparados, 2);
}

// A pump dispatches what waits (a posted call, a timer) but not the user's click, keys or frame's
// close box that reach a window open meanwhile; a close the command asks for itself closes.
TEST(ComandoEnCurso, UnBombeoNoDespachaLaEntradaNiElCierreDelUsuario) {
  VentanaAbierta abierta;
  int llamadas = 0;
  QMetaObject::invokeMethod(&abierta.ventana, [&] { llamadas++; }, Qt::QueuedConnection);
  QTimer::singleShot(0, &abierta.ventana, [&] {
    abierta.Usa();
    QCloseEvent cierre; // the frame's close box, as the window system hands it over
    QSpontaneKeyEvent::setSpontaneous(&cierre);
    qApp->notify(&abierta.ventana, &cierre);
  });
  EXPECT_GE(ProcesaMensajesPendientes(), 1);
  EXPECT_EQ(llamadas, 1);
  EXPECT_EQ(abierta.pulsados, 0);
  EXPECT_EQ(abierta.disparados, 0);
  EXPECT_TRUE(abierta.ventana.isVisible());
  {
    const ComandoEnCurso comando;
    EXPECT_TRUE(abierta.ventana.close());
  }
  EXPECT_FALSE(abierta.ventana.isVisible());
}

// What waits for the end of the commands runs from the event loop after the outermost command has
// ended: never at once, never in a command's middle (an inner mark's end, a pump), and once more
// later should another command have started before its turn came.
TEST(ComandoEnCurso, LoQueEsperaAlFinDelComandoCorreDespuesYNuncaEnMedio) {
  std::vector<std::string> hechos;
  TrasComandoEnCurso([&] { hechos.push_back("sin comando"); });
  EXPECT_TRUE(hechos.empty()) << "not at once";
  QCoreApplication::processEvents();
  EXPECT_EQ(hechos, std::vector<std::string>{"sin comando"});
  {
    const ComandoEnCurso comando;
    TrasComandoEnCurso([&] { hechos.push_back("tras el comando"); });
    { const ComandoEnCurso interior; }
    (void)ProcesaMensajesPendientes();
    QCoreApplication::processEvents();
    EXPECT_EQ(hechos.size(), 1u) << "it ran in the command's middle";
  }
  EXPECT_EQ(hechos.size(), 1u) << "it ran in the command's end";
  {
    // A command that started before the turn came: the turn finds it, and it waits for it too.
    const ComandoEnCurso otro;
    QCoreApplication::processEvents();
    EXPECT_EQ(hechos.size(), 1u) << "it ran in the next command's middle";
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(hechos, (std::vector<std::string>{"sin comando", "tras el comando"}));
  QCoreApplication::processEvents();
  EXPECT_EQ(hechos.size(), 2u) << "it ran twice";
}
