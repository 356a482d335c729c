// TFrameTodosResul: the frame inside the results palette's group box "Resultados". Its page
// control has two owner-drawn tabs: "Ilumin.", where the user picks the measuring plane and what
// the results window draws (shading, isolux, sections, routes, safety points) and opens the
// results table; and "Señaliz." (only while signage is on for the project), where the user
// switches the vision areas of the three sign categories and opens the signage summary. Every
// change repaints the results window and gives it the focus. When a change needs results that are
// not calculated the frame asks whether to calculate now (string 1185, or 1186 for both planes)
// and, on Yes, runs the palette's Calcular. The frame keeps no state of its own: the view state is
// program-wide and the three vision-area switches are the palette's; the palette's refresh sets
// the controls. Handlers run on the user's clicks only, and not while the frame is disabled.
#pragma once

#include <QTabBar>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFormPaletaResultados;

// The tab strip of the results frame: 55 × 15 tabs, the active caption bold white on black, the
// other underlined black on RGB (210, 214, 215); each tab's hint is its tooltip.
class BarraPestanasResultados : public QTabBar {
  Q_OBJECT

public:
  explicit BarraPestanasResultados(QWidget *padre);

protected:
  QSize tabSizeHint(int indice) const override;
  QSize minimumTabSizeHint(int indice) const override { return tabSizeHint(indice); }
  void paintEvent(QPaintEvent *evento) override;
};

class TFrameTodosResul : public QWidget {
  Q_OBJECT

public:
  TFrameTodosResul(QWidget *padre, TFormPaletaResultados *paleta);

  void TraduceTextos();

  // Page indices.
  enum : int {
    tbShIluminacion = 0,
    tbShSenalizacion = 1
  };
  int ObtenPaginaActiva() const;
  // Shows or hides the signage tab (signage on or off for the project).
  void MuestraPestanaSennalizacion(bool muestra);
  bool HayPestanaSennalizacion() const;
  // Makes a page current as the user's click does (the tab-change handler runs).
  void CambiaPagina(int pagina);

  // ---- Handlers
  void pgCtrlResultChange();
  void rbAltura1Click();
  void rbAltura2Click();
  void rbTramasClick();
  void rbIsoluxClick();
  void rbCortesClick();
  void rbRecorridosClick();
  void btValoresIsoluxClick();
  void chbPSeguridadClick();
  void btResultadosClick();
  void btResultSenalClick();
  void chbSennalEvacClick();
  void chbSennalFireClick();
  void chbSennalInforClick();

  QTabWidget *pgCtrlResult;
  QWidget *tbShIluminacionPagina, *tbShSenalizacionPagina;
  QWidget *pnlAlturas;
  QRadioButton *rbAltura1, *rbAltura2, *rbTramas, *rbIsolux, *rbCortes, *rbRecorridos;
  QPushButton *btValoresIsolux, *btResultados, *btResultSenal;
  QCheckBox *chbPSeguridad, *chbSennalEvac, *chbSennalFire, *chbSennalInfor;
  QLabel *imgSennalEvac, *imgSennalFire, *imgSennalInfor;

private:
  // Asks string 1185 about plane k (1 or 2) when its grid is not valid; Yes runs Calcular.
  void PreguntaCalcular(int plano);
  // The mode radios' common steps: the plane(s) selected asked about when not calculated.
  void PreguntaPlanosSeleccionados(bool soloPrimero);
  // A mode radio's click while the frame is enabled: the palette's mode, the focus back on the
  // results window, then the planes asked about.
  void CambiaModoPaleta(void (TFormPaletaResultados::*ponModo)(), bool soloPrimerPlano);
  void CambiaAltura(int plano);
  void CambiaCategoria(QCheckBox *casilla, int categoria);
  void ActualizaVentanaResultados();

  TFormPaletaResultados *paleta_;
  BarraPestanasResultados *barra_;
};
