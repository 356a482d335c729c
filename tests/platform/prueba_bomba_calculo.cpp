// The calculation's event pump holds back every user action but Esc.
#include "platform/bomba_calculo.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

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
