// Answering a modal dialog that a command under test opens: the dialog's own event loop runs inside
// the command, so the answer is given from a timer.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs `f` on the modal dialog of that class once it is up; a dialog still open afterwards is
// cancelled, so that no test can hang on it. Polled: the command may pump events (the catalogue
// link does) before its dialog is up; after 2000 polls without it the test fails.
template <class Dialogo>
void AlAbrirDialogo(std::function<void(Dialogo &)> f) {
  auto *reloj = new QTimer(qApp);
  auto intentos = std::make_shared<int>(0);
  reloj->setInterval(5);
  QObject::connect(reloj, &QTimer::timeout, qApp, [reloj, intentos, f] {
    auto *d = qobject_cast<Dialogo *>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) {
      if (++*intentos < 2000) return;
      ADD_FAILURE() << "no dialog of the expected class came up";
      reloj->stop();
      reloj->deleteLater();
      return;
    }
    reloj->stop();
    reloj->deleteLater();
    f(*d);
    if (d->isVisible()) d->done(2);
  });
  reloj->start();
}
