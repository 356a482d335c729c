// TFormAcercaDeOrbel: the program's about box (name, version, the maker's two lines and the
// product logo). Texts are set at creation, so a change of language shows at the next opening.
// The close button, Enter (on press) and Escape (on release) end it with result 1.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TFormAcercaDeOrbel : public QDialog {
  Q_OBJECT

public:
  explicit TFormAcercaDeOrbel(QWidget *propietario);

  void TraduceTextos();
  void bitbtCerrarClick();

  QLabel *lbTitVersion = nullptr, *lbVersion = nullptr, *lbDesarrollo = nullptr, *lbDesarrollo2 = nullptr,
         *Image1 = nullptr;
  QPushButton *bitbtCerrar = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;
  void reject() override;
};
