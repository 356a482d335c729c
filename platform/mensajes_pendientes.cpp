#include "platform/mensajes_pendientes.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

int ProcesaMensajesPendientes() {
  if (!QCoreApplication::instance()) return 0;
  QAbstractEventDispatcher *despachador = QAbstractEventDispatcher::instance(QThread::currentThread());
  if (!despachador) return 0;
  // Bounded, so that a handler that keeps posting work cannot hold the caller for ever.
  constexpr int MAXIMO_RONDAS = 1000;
  int rondas = 0;
  while (rondas < MAXIMO_RONDAS && despachador->processEvents(QEventLoop::AllEvents)) rondas++;
  return rondas;
}
