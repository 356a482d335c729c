// TBarraPestanas: the owner-drawn tab strip of the main window's page control. Every change of tab
// that a click, a key, the wheel or the program asks for goes first through a veto callback
// (`puedeCambiar`, the design's OnChanging); a refused change leaves the current tab as it was.
// Tabs are drawn as the design says: the active one bold white on black, the others underlined
// black on light grey (RGB 210, 214, 215), captions centred, font size 12.
#pragma once

#include <QTabBar>

#include <functional>

class TBarraPestanas : public QTabBar {
  Q_OBJECT

public:
  explicit TBarraPestanas(QWidget *padre = nullptr);

  // Asked with the current and the wanted index before each change; false refuses it.
  std::function<bool(int actual, int nueva)> puedeCambiar;
  // The fixed width of each tab (the design's 300), as long as the caption fits; 0 fits each tab
  // to its caption.
  void PonAnchoPestana(int ancho);
  // The captions' point size (12) and what a tab's height adds to its caption's (12 pixels).
  void PonTamanoLetra(int puntos);
  int ObtenTamanoLetra() const { return puntos_; }
  void PonMargenAlto(int pixeles);

  // Changes the tab through the veto; true when the tab is `indice` afterwards.
  bool CambiaPestana(int indice);

protected:
  QSize tabSizeHint(int indice) const override;
  QSize minimumTabSizeHint(int indice) const override;
  void paintEvent(QPaintEvent *evento) override;
  void mousePressEvent(QMouseEvent *evento) override;
  void keyPressEvent(QKeyEvent *evento) override;
  void wheelEvent(QWheelEvent *evento) override;

private:
  QFont FuentePestana(bool activa) const;
  int anchoPestana_ = 300;
  int puntos_ = 12;
  int margenAlto_ = 12;
};
