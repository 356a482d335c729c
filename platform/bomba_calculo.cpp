/*
 * Lets a long computation run the event loop in short turns while an application-wide filter
 * swallows user input. The constructor installs the filter and the wait cursor, and the destructor
 * undoes both. TomaTeclaEscape pumps through Procesa; a key event delivered there sets the
 * filter's flag, which is then read and cleared. Suspende and Reanuda take the same filter off and
 * put it back, so they belong in pairs.
 */
#include "platform/bomba_calculo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWindow>

class FiltroBombaCalculo : public QObject {
public:
  bool escape = false;
  // The modal window shown when the calculation started: none, or the dialog it runs under.
  QPointer<QWindow> modalInicial;

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override {
    // A modal window shown since (a message box of the calculation) takes the user's answer: held
    // back, it could never be answered. It blocks every other window meanwhile.
    if (HayModalNueva()) return QObject::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::KeyPress:
      // The flag stays set until TomaTeclaEscape takes it, so an Esc delivered during a direct
      // Procesa call is not lost.
      if (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) escape = true;
      return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::Drop: return true;
    default: return QObject::eventFilter(objeto, evento);
    }
  }

private:
  bool HayModalNueva() const {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
    QWindow *modal = QGuiApplication::modalWindow();
    // If the initial dialog is destroyed, the QPointer turns null and whatever modal window is up
    // then counts as new.
    return modal && modal != modalInicial;
  }
};

namespace {
constexpr auto IntervaloBomba = std::chrono::milliseconds(15);
}

BombaCalculo::BombaCalculo() {
  if (!QCoreApplication::instance()) return;
  filtro_ = std::make_unique<FiltroBombaCalculo>();
  QCoreApplication::instance()->installEventFilter(filtro_.get());
  if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
    filtro_->modalInicial = QGuiApplication::modalWindow();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    cursorPuesto_ = true;
  }
}

BombaCalculo::~BombaCalculo() {
  // Override cursors form a stack, so this pop must match the one push of the constructor.
  if (cursorPuesto_) QGuiApplication::restoreOverrideCursor();
  if (filtro_ && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(filtro_.get());
}

void BombaCalculo::Procesa() {
  if (!filtro_) return;
  // Stamped before the events run: a handler that calls TomaTeclaEscape early on does not pump
  // again inside this pump.
  ultima_ = std::chrono::steady_clock::now();
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

bool BombaCalculo::TomaTeclaEscape() {
  if (!filtro_) return false;
  // After a pump, a call 5 ms later just reads the flag, while one 16 ms later pumps first.
  if (std::chrono::steady_clock::now() - ultima_ >= IntervaloBomba) Procesa();
  const bool escape = filtro_->escape;
  filtro_->escape = false;
  return escape;
}

void BombaCalculo::Suspende() {
  if (filtro_ && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(filtro_.get());
}

void BombaCalculo::Reanuda() {
  if (filtro_ && QCoreApplication::instance())
    QCoreApplication::instance()->installEventFilter(filtro_.get());
}
