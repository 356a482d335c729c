// The check an edit runs when the user leaves it: by Tab, Backtab or a mouse click elsewhere
// (never when a message box or another window takes the focus, nor when code moves it). The
// check stores an accepted value or shows its own message; after a refusal the focus goes back to
// the edit through a queued call (optionally with the text selected), so that the user corrects
// it. While a check runs (its message box takes the focus) no other check of the same edit starts.
// Leaving the edit for one of the exempt controls (a Cancel button) runs no check: Cancel cancels
// even while an edit holds a bad value.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

class ValidacionAlSalir : public QObject {
  Q_OBJECT

public:
  // Installs the check on the edit (the object is the edit's child). `comprueba` returns true when
  // the text was accepted.
  static ValidacionAlSalir *Instala(QLineEdit *edit, std::function<bool()> comprueba,
                                    std::vector<QWidget *> exentos = {}, bool seleccionaAlVolver = false);

  // The focus back to the edit after a refusal, queued (what the check does on its own).
  void DevuelveFoco();

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  ValidacionAlSalir(QLineEdit *edit, std::function<bool()> comprueba, std::vector<QWidget *> exentos,
                    bool seleccionaAlVolver);

  QLineEdit *edit_;
  std::function<bool()> comprueba_;
  std::vector<QPointer<QWidget>> exentos_;
  bool selecciona_;
  bool comprobando_ = false;
};
