// TFormAcercaDeTravenio: the maker's information box: its picture, legend, postal address,
// telephone and fax, and two links (web site, mail) opened with the desktop. Texts are set at
// creation. The close button, Enter (on press) and Escape (on release) end it with result 1.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TFormAcercaDeTravenio : public QDialog {
  Q_OBJECT

public:
  explicit TFormAcercaDeTravenio(QWidget *propietario);

  void TraduceTextos();
  void bitbtCerrarClick();
  void lbWebClick();
  void lbMailClick();

  // The maker's contact details (data of this program, not of the string table).
  static const char *const kTelefono;
  static const char *const kFax;
  static const char *const kWeb;
  static const char *const kMail;

  QLabel *Image1 = nullptr, *lbLeyenda = nullptr, *lbDireccion1 = nullptr, *lbDireccion2 = nullptr,
         *lbDireccion3 = nullptr, *lbTitTel = nullptr, *lbTel = nullptr, *lbTitFax = nullptr,
         *lbFax = nullptr, *lbTitWeb = nullptr, *lbWeb = nullptr, *lbTitMail = nullptr, *lbMail = nullptr;
  QPushButton *bitbtCerrar = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;
  void reject() override;
  bool eventFilter(QObject *objeto, QEvent *evento) override;
};
