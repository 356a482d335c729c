// TFormDXF: the DXF layers of the current plan after an import: which layers are shown (the check
// of each item is the layer's visible flag), turning the shown layers' drawing into obstacles, and
// deleting the hidden layers with what is drawn on them. Every action is applied to the plan at
// once, marks the plan modified, and the active plan window repaints. The work area opens it with
// all four buttons; the product palette with the two select buttons only. Closing changes nothing.
#pragma once

#include <QDialog>

struct Lista;
struct Plano;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TFormDXF : public QDialog {
  Q_OBJECT

public:
  explicit TFormDXF(QWidget *propietario);

  // On the first call keeps the plan and its layer list; refills the list, sets the enabled
  // states, and shows the buttons by the flags.
  void MuestraCapas(Plano *plano, bool seleccionarTodas, bool borrar, bool obstaculos,
                    bool deseleccionarTodas);
  void RellenaCapas();
  void TraduceTextos();

  void chLiBoxCapasClickCheck(QListWidgetItem *item);
  void btSeleccionarTodasClick();
  void btDeseleccionarTodasClick();
  void btObstaculosClick();
  void btBorrarClick();
  void bitbtCerrarClick();

  QListWidget *chLiBoxCapas = nullptr;
  QPushButton *btSeleccionarTodas = nullptr, *btDeseleccionarTodas = nullptr;
  QPushButton *btObstaculos = nullptr, *btBorrar = nullptr;
  QLabel *lbNota = nullptr;
  QPushButton *bitbtCerrar = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;
  void reject() override;

private:
  // The enabled states, a repaint of the dialog and of the active plan window.
  void ActualizaEstado();
  void PonVisibleTodas(bool visible);

  Plano *plano_ = nullptr;
  Lista *capas_ = nullptr;
};
