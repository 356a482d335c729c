// TFrameEscalera: the stair schematic, a fixed side view of eight steps with its three dimension
// lines (total height, riser, tread), and the controls that show or take the values beside them.
// It knows nothing of the stair: its host writes the controls and handles the two edits. Every
// position is worked out in integer pixels at each paint of the paint box.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class TFrameEscalera : public QWidget {
  Q_OBJECT

public:
  // `anchoCaja` x `altoCaja`: the paint box (390 x 220 by default), at 8, 8 in the frame.
  explicit TFrameEscalera(QWidget *padre = nullptr, int anchoCaja = 390, int altoCaja = 220);

  QLabel *lbNPeldanos = nullptr;
  QLineEdit *edNPeldanos = nullptr;
  QLabel *lbHuellaValor = nullptr;
  QLabel *lbHuella = nullptr;
  QLineEdit *edDesnivel = nullptr;
  QLabel *lbDesnivel = nullptr;
  QLabel *lbContraHuellaValor = nullptr;
  QLabel *lbContraHuella = nullptr;
  QWidget *pbEscalera = nullptr;

  // The host's read-only, borderless look (the sections page's instance).
  void PonSoloLectura();
  void pbEscaleraPaint();
  void TraduceTextos();

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override;
};
