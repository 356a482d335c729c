// TFormBarraProgeso: the small always-on-top form shown during long operations: caption "ORBEL",
// 350 × 179 pixels, the operation's text in Label1 and a progress bar ProgressBar1 (0 to 100 until
// the caller sets its own range). The operation creates, configures, shows and destroys it; the
// user cannot close it (neither its frame's close box nor Esc), and the operation paints it with
// Pinta, since it lets no event loop run of its own.
#pragma once

#include <QDialog>

class QEventLoop;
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

  // Paints the form now, as its text and bar stand, and handles the window system's events waiting
  // (AtiendeVentanas). The first time after it is shown, the events are handled until the window
  // system has shown it and it has painted (at most a couple of seconds): the user's input meanwhile
  // is dropped (ComandoEnCurso) and the catalogue's messages wait. Nothing when the form is hidden.
  void Pinta();
  // Handles the window system's events waiting now (paints asked for, a closed window's leaving the
  // screen) while an operation holds the main thread: the user's input to the windows open is
  // dropped and the catalogue's messages wait for the operation's end.
  static void AtiendeVentanas();
  // How many times it has painted (for the tests).
  int NumPintados() const { return pintados_; }

  void reject() override {}

protected:
  void paintEvent(QPaintEvent *evento) override;
  void closeEvent(QCloseEvent *evento) override;

private:
  int paso_ = 10;
  int pintados_ = 0;
  QEventLoop *esperaPintado_ = nullptr;
};
