// TFormTrabajo: the work area, the borderless form that fills the main window's work panel and
// hosts everything with which a plan is edited: the three plan windows (areas, products, results),
// the tools form at the right with its three mode tabs and palettes, the plan-name panel at the
// top and the owner-drawn help status bar at the bottom, in which every tool writes its
// coordinates and prompts. It switches between three modes (1 plan geometry, 2 products,
// 3 results), one plan window and one palette visible in each, and offers the commands that the
// palettes, the plan windows' keys and the main window call: delete the selection, start a point
// object or an evacuation route, refresh the language, and the grid and DXF-template flags.
//
// The three palettes are for now empty palettes of the base class, of the size the tools form
// gives them.
//
// Layout, in pixels of the work area's client: the placement rectangle of the plan windows is
// {0, plan-name panel height, width - 135, height - 21}; the tools form stands in the 130-pixel
// strip at its right (left = placement right + 5); the status bar 2 pixels below the placement
// rectangle, 16 high. Main thread only.
#pragma once

#include "platform/tipos_dibujo.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QLabel;
class TFormHerramientas;
class TFormPaletaControl;
class TFormVenEdicion;
class TFormVenProductos;
class TFormVenRecintos;
class TFormVenResultados;

// The help status bar: six owner-drawn panels of 100, 100, 70, 70, 70 and 10 pixels, the last one
// taking what is left. Panels 0 to 4 show their text at the panel's left-top corner in black;
// the last one (the prompt), when not empty, the help picture in the square of the bar's height
// minus 2 and the text on yellow after it.
class BarraEstadoAyuda : public QWidget {
  Q_OBJECT

public:
  static constexpr int32_t kNumPaneles = 6;
  static constexpr std::array<int32_t, kNumPaneles> kAnchosPaneles{100, 100, 70, 70, 70, 10};

  explicit BarraEstadoAyuda(QWidget *parent);

  // Panels outside 0..5 are ignored.
  void PonTexto(int32_t panel, const std::string &texto);
  std::string ObtenTexto(int32_t panel) const;
  void Borra();
  // The rectangle of a panel in the bar's client (the last one reaches the right edge).
  RECT RectanguloPanel(int32_t panel) const;
  // True for the panel whose left is not less than the sum of the other panels' widths.
  bool EsUltimoPanel(const RECT &rectangulo) const;

protected:
  void paintEvent(QPaintEvent *evento) override;

private:
  std::array<std::string, kNumPaneles> textos_;
};

class TFormTrabajo : public QWidget {
  Q_OBJECT

public:
  // Fills its parent (the main window's work panel); creates the plan windows, the tools form
  // with its palettes, the status bar and the plan-name panel, and starts in plan mode.
  explicit TFormTrabajo(QWidget *parent = nullptr);
  ~TFormTrabajo() override;

  // ---- Modes
  // 1 plan geometry, 2 products, 3 results.
  int32_t ObtenModo() const { return modo_; }
  void ActivaModoPlano();
  void ActivaModoProductos();
  void ActivaModoResultados();
  // The palette of the current mode, as the tools form holds it.
  TFormPaletaControl *ObtenPaletaActiva() const;

  // ---- Status bar (panels 0 to 5; 5 the prompt or the calculation's progress)
  void BorraBarraEstado();
  void PonTextoBarraEstado(const std::string &texto, int32_t panel);
  std::string ObtenTextoBarraEstado(int32_t panel) const;
  BarraEstadoAyuda *ObtenBarraEstado() const { return stbarAyuda_; }

  // ---- Display flags (only the low byte of the argument counts) and the focus-on-paint switch
  void PonVerReticula(uint32_t ver);
  uint32_t ObtenVerReticula() const { return verReticula_; }
  void PonVerPlantillaDXF(uint32_t ver);
  uint32_t ObtenVerPlantillaDXF() const { return verPlantillaDXF_; }
  uint32_t ObtenTomaFoco() const { return tomaFoco_; }

  // ---- Plan-name panel
  void PonNombrePlano(const std::string &texto);
  std::string ObtenNombrePlano() const;

  // ---- Commands
  // Refreshes every language-dependent text: tools form, areas window, plan-edit palette,
  // products window, products palette, results window, results palette.
  void TraduceTextos();
  // Deletes the selected exits, point objects and elements, asking first (string 327) when more
  // than one object is selected; re-origins the plan in plan mode after deleting areas or pedestals.
  void BorraElementosSeleccionados();
  // Plan mode, then the areas window starts drawing an evacuation route.
  void IniciaRecorridoEvacuacion();
  // Point placement starts (kinds 0, 2, 3): refused with strings 627, 628, 629 while the plan has
  // no calculation area; else plan mode and the areas window places the point.
  void IniciaColocacionPuntoSeguridad();
  void IniciaColocacionCuadroElectrico();
  void IniciaColocacionPuntoTest();

  // ---- Parts
  const RECT &ObtenRectanguloColocacion() const { return rectanguloColocacion_; }
  TFormVenRecintos *ObtenVentanaRecintos() const { return venRecintos_; }
  TFormVenProductos *ObtenVentanaProductos() const { return venProductos_; }
  TFormVenResultados *ObtenVentanaResultados() const { return venResultados_; }
  // The plan window of the current mode.
  TFormVenEdicion *ObtenVentanaActiva() const { return ventanaActiva_; }
  TFormHerramientas *ObtenHerramientas() const { return herramientas_; }
  TFormPaletaControl *ObtenPaletaEdicionPlano() const { return palEdicionPlano_; }
  TFormPaletaControl *ObtenPaletaProductos() const { return palProductos_; }
  TFormPaletaControl *ObtenPaletaResultados() const { return palResultados_; }

  // ---- Handlers
  void FormPaint();
  void FormResize();
  void FormShow() {}

protected:
  void paintEvent(QPaintEvent *evento) override;
  void resizeEvent(QResizeEvent *evento) override;
  // Follows the size of a parent without a layout (the form fills its parent's client).
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  void CalculaRectanguloColocacion();
  // Points the globals of the plan windows and palettes at this area's own, or clears them.
  void PublicaVentanas(bool publica);
  void ColocaComponentes();
  // Steps shared by the three switches: mode stored, signage zones and the tracer dropped.
  void IniciaCambioModo(int32_t modo);
  // Steps shared after the per-mode steps: palette refreshed, status bar emptied, tab, focus.
  void TerminaCambioModo();
  void IniciaColocacionPunto(int16_t tipo, int cadenaError);

  RECT rectanguloColocacion_{};
  int32_t modo_ = 1;
  TFormHerramientas *herramientas_ = nullptr;
  TFormVenEdicion *ventanaActiva_ = nullptr;
  TFormVenRecintos *venRecintos_ = nullptr;
  TFormVenProductos *venProductos_ = nullptr;
  TFormVenResultados *venResultados_ = nullptr;
  TFormPaletaControl *palEdicionPlano_ = nullptr;
  TFormPaletaControl *palProductos_ = nullptr;
  TFormPaletaControl *palResultados_ = nullptr;
  BarraEstadoAyuda *stbarAyuda_ = nullptr;
  QLabel *pnlNombrePlano_ = nullptr;
  uint32_t verReticula_ = 0;
  uint32_t verPlantillaDXF_ = 0;
  uint32_t tomaFoco_ = 1;
};

// The work area, set by its constructor and cleared by its destructor; null while none exists.
extern TFormTrabajo *FormTrabajo;
// Its plan windows and palettes, set and cleared with it. The palettes are of their base class
// until their own classes are built.
extern TFormVenRecintos *FormVenRecintos;
extern TFormVenProductos *FormVenProductos;
extern TFormVenResultados *FormVenResultados;
extern TFormPaletaControl *FormPalEdicionPlano;
extern TFormPaletaControl *FormPaletaProductos;
extern TFormPaletaControl *FormPaletaResultados;

// The report-destination flag: 0 at start and once a print has begun, 1 once an RTF export has
// begun; the report options dialogs read it.
uint8_t EsInformeRTF();
void PonInformeRTF(uint8_t rtf);

// Copies a rectangle of four 32-bit words; returns the destination.
RECT *CopiaRectangulo(RECT *destino, const RECT *origen);

// Points the work-area entries of the tables of calls up into the user interface (plan editor
// services, calculation, DXF import and export) at the work area in FormTrabajo. Entries the work
// area does not answer are left as they were.
void ConectaAreaTrabajo();
