// TFormFormatoPresu: asks in which format the project's budget is exported (FIEBDC and plain text
// through the catalogue program, RTF always). The opener calls PreparaOpciones, shows the dialog
// modally and reads ObtenFormato: 0 FIEBDC, 1 plain text, 2 RTF, -1 cancelled.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QRadioButton;

class TFormFormatoPresu : public QDialog {
  Q_OBJECT

public:
  explicit TFormFormatoPresu(QWidget *propietario);

  Q_INVOKABLE void TraduceTextos();
  // Texts; the installed catalogues read again from the user INI; the options the working
  // catalogue allows enabled and the first of them checked.
  void PreparaOpciones();
  int8_t ObtenFormato() const { return formato_; }

  void bitbtAceptarClick();
  void bitbtCancelarClick();

  QLabel *lb_Texto = nullptr;
  QRadioButton *rb_FIEBDC = nullptr, *rb_TEXTO = nullptr, *rb_RTF = nullptr, *rb_FIEBDC_TEXTO = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;
  void reject() override;

private:
  int8_t formato_ = -1;
};
