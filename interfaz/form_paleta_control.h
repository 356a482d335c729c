// TFormPaletaControl: the base of the three tool palettes that stand on the tabs of the tools form.
// A palette lives inside its tab page (the owner is made its parent) and fills it. The base gives
// every palette a border that marks the tool in use and the virtual Actualiza, through which the
// work area and the plan windows ask the active palette to show the current plan and tool state.
// Main thread only.
#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;

class TFormPaletaControl : public QWidget {
  Q_OBJECT

public:
  explicit TFormPaletaControl(QWidget *propietario);

  // Refresh from the current plan; the base has nothing to show.
  virtual void Actualiza() {}
  virtual void TraduceTextos() {}

  // Shows the border around a tool button: the control's parent, 1 pixel beyond the control on the
  // left and top, 2 on the right and bottom.
  void MarcaBoton(QWidget *control);
  void QuitaMarcaBoton();
  // True while the border shows (a tool of the palette is in use), whether or not the palette
  // itself is on screen.
  bool HayBotonMarcado() const;
  // The control the border marks; null while none is marked.
  QWidget *ObtenBotonMarcado() const;

protected:
  void resizeEvent(QResizeEvent *evento) override;

private:
  QFrame *shBorde_ = nullptr;
  QPointer<QWidget> marcado_;
};
