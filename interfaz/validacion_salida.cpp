/*
 * Runs a caller's check when the focus leaves a line edit. Instala creates the object and attaches
 * it as an event filter; eventFilter selects the departures that count, runs the check and, on a
 * refusal, calls DevuelveFoco.
 */
#include "interfaz/validacion_salida.h"

#include "core/protege_manejador.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

ValidacionAlSalir::ValidacionAlSalir(QLineEdit *edit, std::function<bool()> comprueba,
                                     std::vector<QWidget *> exentos, bool seleccionaAlVolver)
    : QObject(edit), edit_(edit), comprueba_(std::move(comprueba)), selecciona_(seleccionaAlVolver) {
  // QPointer turns null if an exempt widget is destroyed first, so no dangling pointer is compared
  // later.
  for (QWidget *w : exentos) exentos_.emplace_back(w);
}

ValidacionAlSalir *ValidacionAlSalir::Instala(QLineEdit *edit, std::function<bool()> comprueba,
                                              std::vector<QWidget *> exentos, bool seleccionaAlVolver) {
  auto *v = new ValidacionAlSalir(edit, std::move(comprueba), std::move(exentos), seleccionaAlVolver);
  edit->installEventFilter(v);
  return v;
}

void ValidacionAlSalir::DevuelveFoco() {
  QPointer<QLineEdit> edit(edit_);
  const bool selecciona = selecciona_;
  // Queued because the focus change is still under way here. The edit may be hidden or destroyed
  // before the call runs, hence the guarded pointer and the visibility test.
  QTimer::singleShot(0, edit_, [edit, selecciona] {
    if (!edit || !edit->isVisible()) return;
    edit->setFocus(Qt::OtherFocusReason);
    if (selecciona) edit->selectAll();
  });
}

bool ValidacionAlSalir::eventFilter(QObject *objeto, QEvent *evento) {
  if (objeto != edit_ || evento->type() != QEvent::FocusOut || comprobando_) return false;
  const Qt::FocusReason razon = static_cast<QFocusEvent *>(evento)->reason();
  if (razon != Qt::TabFocusReason && razon != Qt::BacktabFocusReason && razon != Qt::MouseFocusReason)
    return false;
  // The widget taking the focus is already the application's focus widget.
  QWidget *nuevo = QApplication::focusWidget();
  for (const QPointer<QWidget> &w : exentos_)
    if (w && w == nuevo) return false;
  comprobando_ = true;
  // Starts as true, so a check that fails before answering does not pull the focus back.
  bool aceptado = true;
  (void)ProtegeManejador(edit_->window(), [&] { aceptado = comprueba_(); }); // a failure was shown
  comprobando_ = false;
  if (!aceptado) DevuelveFoco();
  // False lets the edit process its own focus-out event too.
  return false;
}
