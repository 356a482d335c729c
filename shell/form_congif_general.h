// TFormCongifGeneral: the read-only technical view of where the program and its data live and
// what the catalogue link uses (the user INI's QORVE section, the catalogue program, photometry
// and pictogram folders, the catalogue's flags and versions). Opened from the program settings
// window; it writes nothing and only closes (Cerrar, Enter or Escape).
#pragma once

#include <QDialog>

#include <string>

class QGridLayout;
class QLabel;
class QPushButton;

class TFormCongifGeneral : public QDialog {
  Q_OBJECT

public:
  explicit TFormCongifGeneral(QWidget *propietario);

  void BitBtn1Click();
  // The value shown beside a title label (by the value label's name, e.g. "lbIdioma"); empty when
  // there is no such label.
  std::string TextoValor(const char *nombre) const;

  QPushButton *BitBtn1 = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;

private:
  void AnnadeFila(int titulo, const char *nombre, const std::string &valor, bool conPista);
  QGridLayout *rejilla_ = nullptr;
  int filas_ = 0;
};
