#include "platform/mensajes_pendientes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <functional>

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
