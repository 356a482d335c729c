// TFormModoUbic: the small modal dialog that asks, each time a marker-light reference is about to
// be placed, whether to lay a run of marker lights (and how many) or a single marker light. The
// products window makes it, loads it with the palette's mode (CargaModoPaleta), shows it modally
// and, on result 1, copies the answer back into the palette.
#pragma once

#include <QDialog>

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormModoUbic : public QDialog {
  Q_OBJECT

public:
  explicit TFormModoUbic(QWidget *propietario);

  void TraduceTextos();
  // Copies the products palette's mode and units into the dialog (units shown when 0 or more);
  // without a palette the dialog keeps its own start: run mode with quantity "0".
  void CargaModoPaleta();
  // The quantity as "%lf" reads it, truncated towards zero; -1 when it is not a number.
  int32_t ObtenCantidad() const;
  bool EsIndependiente() const;

  void bitbtAceptarClick();
  void bitbtCancelarClick();
  void rbTramoClick();
  void rbIndependienteClick();

  QGroupBox *gbUbicar = nullptr;
  QRadioButton *rbTramo = nullptr, *rbIndependiente = nullptr;
  QLabel *lbCantidad = nullptr;
  QLineEdit *edCantidad = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

protected:
  void showEvent(QShowEvent *evento) override;
  void keyPressEvent(QKeyEvent *evento) override;
  void reject() override;
};
