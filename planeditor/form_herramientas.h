// TFormHerramientas: the narrow tools form at the right edge of the work area. Its tab strip
// chooses the work mode (plan geometry, products, results); each tab page hosts one palette,
// created by the work area. Changing the tab checks the current plan first: products need a
// calculation area; results need a calculation area or a pedestal, and a placed product. A refused
// change shows why and lands on the plan (or products) tab. Main thread only.
#pragma once

#include <QTabBar>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QStackedWidget;
class TFormPaletaControl;
class TFormTrabajo;

// The mode tabs, owner-drawn: 40 × 15 pixels each, the active caption bold white on black, the
// others underlined black on light grey, centred. The hint of the tab under the pointer is shown
// at once.
class BarraPestanasModos : public QTabBar {
  Q_OBJECT

public:
  static constexpr int32_t kAnchoPestana = 40;
  static constexpr int32_t kAltoPestana = 15;

  explicit BarraPestanasModos(QWidget *parent);

protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override;
  void paintEvent(QPaintEvent *evento) override;
  void mouseMoveEvent(QMouseEvent *evento) override;
};

class TFormHerramientas : public QWidget {
  Q_OBJECT

public:
  static constexpr int32_t kAncho = 130;
  enum Pestana : int32_t {
    tbShPlano = 0,
    tbShProductos = 1,
    tbShResultados = 2
  };

  // Placed at the right of the work area's placement rectangle: left = its right + 5, top 0,
  // width 130, height = the work area's height minus its status bar's.
  explicit TFormHerramientas(TFormTrabajo *areaTrabajo);

  // Captions 855, 857, 859 and hints 856, 858, 860 of the pages.
  void TraduceTextos();
  // Makes the plan page active and runs the change handler (the work area goes to plan editing).
  void SeleccionaPestanaPlano();
  // The page as a user would choose it: made active, then the change handler with its checks.
  void SeleccionaPestana(int32_t pestana);
  // Shows a page without running the change handler (the work area's own switches).
  void MuestraPestana(int32_t pestana);
  int32_t ObtenPestanaActiva() const;

  // The page that owns the palette of a mode (0 plan, 1 products, 2 results).
  QWidget *ObtenPagina(int32_t pestana) const { return paginas_[static_cast<size_t>(pestana)]; }
  BarraPestanasModos *ObtenBarraPestanas() const { return pgCtrlModos_; }
  // The palette of the current mode, set by the work area at every switch.
  TFormPaletaControl *ObtenPaletaActiva() const { return paletaActiva_; }
  void PonPaletaActiva(TFormPaletaControl *paleta) { paletaActiva_ = paleta; }

  // Places the form at the right of the work area's placement rectangle.
  void Coloca();

  // Change handler, by the page that became active.
  void pgCtrlModosChange(int32_t pestana);

private:
  TFormTrabajo *areaTrabajo_;
  BarraPestanasModos *pgCtrlModos_ = nullptr;
  QStackedWidget *pilaPaginas_ = nullptr;
  std::array<QWidget *, 3> paginas_{};
  TFormPaletaControl *paletaActiva_ = nullptr;
  bool cambiando_ = false;
};
