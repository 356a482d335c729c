// The calculation's event pump holds back every user action but Esc.
#include "platform/bomba_calculo.h"
#include "platform/procesos.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(BombaCalculo, SoloPasaEsc) {
  QPushButton boton;
  int pulsaciones = 0;
  QObject::connect(&boton, &QPushButton::clicked, [&] { ++pulsaciones; });
  {
    BombaCalculo bomba;
    QCoreApplication::postEvent(&boton, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    QCoreApplication::postEvent(&boton, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
    bomba.Procesa();
    EXPECT_FALSE(bomba.TomaTeclaEscape());
    EXPECT_EQ(pulsaciones, 0) << "the button's key press was held back";
    QCoreApplication::postEvent(&boton, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    bomba.Procesa();
    EXPECT_TRUE(bomba.TomaTeclaEscape());
    EXPECT_FALSE(bomba.TomaTeclaEscape()) << "taken once";
  }
  // Afterwards input goes through again.
  QCoreApplication::postEvent(&boton, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
  QCoreApplication::postEvent(&boton, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
  QCoreApplication::processEvents();
  EXPECT_EQ(pulsaciones, 1);
}

// A message box that the calculation shows while its pump holds the input back (the missing
// photometries' notice at its end) takes its keys: it closes on Esc, which is the box's and not the
// calculation's, and the input is held back again once it has closed.
TEST(BombaCalculo, UnaCajaModalMostradaDuranteElCalculoRecibeSusTeclas) {
  QPushButton boton;
  int pulsaciones = 0;
  QObject::connect(&boton, &QPushButton::clicked, [&] { ++pulsaciones; });
  BombaCalculo bomba;
  QMessageBox caja;
  caja.setStandardButtons(QMessageBox::Ok);
  constexpr int kNoContestada = -7;
  // The key once the box runs; should the box never take it, the box is hidden from outside
  // after a while (its closing would be held back too) so that the test ends, and fails, instead
  // of waiting for ever.
  QTimer::singleShot(0, &caja, [&caja] {
    QCoreApplication::postEvent(&caja, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  });
  QTimer::singleShot(static_cast<int>(PlazoEspera(10000)), &caja, [&caja] {
    caja.setResult(kNoContestada);
    caja.hide();
  });
  const int respuesta = caja.exec();
  EXPECT_NE(respuesta, kNoContestada) << "the box never took its Esc";
  EXPECT_EQ(caja.clickedButton(), caja.button(QMessageBox::Ok));
  bomba.Procesa();
  EXPECT_FALSE(bomba.TomaTeclaEscape()) << "the box's Esc is not the calculation's";
  QCoreApplication::postEvent(&boton, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
  QCoreApplication::postEvent(&boton, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
  bomba.Procesa();
  EXPECT_EQ(pulsaciones, 0) << "held back again once the box closed";
}
