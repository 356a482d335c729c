// TFormBarraProgeso: the small always-on-top form shown during long operations: caption "ORBEL",
// 350 × 179 pixels, the operation's text in Label1 and a progress bar ProgressBar1 (0 to 100 until
// the caller sets its own range). The operation creates, configures, shows and destroys it.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class TFormBarraProgeso : public QDialog {
  Q_OBJECT
public:
  explicit TFormBarraProgeso(QWidget *propietario = nullptr);

  QLabel *Label1;
  QProgressBar *ProgressBar1;

  // The bar's step (StepIt advances by it) and the step itself.
  void PonPaso(int paso) { paso_ = paso; }
  void StepIt();

private:
  int paso_ = 10;
};
