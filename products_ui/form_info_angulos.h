// TFormInfoAngulos: the help dialog that explains the three orientation angles of a placed
// product: the language module's picture of the room axes and a luminaire, three marked places on
// it whose hints give each angle's definition, and one paragraph per angle.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

class TFormInfoAngulos : public QDialog {
  Q_OBJECT

public:
  explicit TFormInfoAngulos(QWidget *propietario);

  void TraduceTextos();
  void pbDibujoPaint();
  void bitbtCerrarClick() { done(1); }

  QWidget *Panel1 = nullptr, *pbDibujo = nullptr;
  QWidget *shAlfa = nullptr, *shBeta = nullptr, *shGamma = nullptr;
  QLabel *lbTitAlfa = nullptr, *lbTitBeta = nullptr, *lbTitGamma = nullptr;
  QLabel *lbAlfa = nullptr, *lbBeta = nullptr, *lbGamma = nullptr;
  QPushButton *bitbtCerrar = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;
};
