// TFormVenEdicion: the base of the three plan windows of the work area. It decides when and into
// which rectangle the current plan's view is fitted (the transform itself belongs to the plan and
// to core/vista_plano.h, which this window calls and never repeats), zooms with the wheel, reads
// the pointer out into the status bar, owns the window's off-screen plan raster (Trazador, 600 ×
// 800) and its back buffer, and offers the virtual operations with which the work area, the
// reports and the derived windows refit the view, ask for the plan's extents and pick colours.
//
// Painting: the window draws into its back buffer (a bitmap the size of its client) through
// ObtenContexto, the window's own device context. Invalida asks for a whole repaint (FormPaint into
// the buffer at the next paint event); Presenta only shows the buffer as it stands, so that the
// tools' XOR feedback, drawn straight into the buffer between repaints, appears without one.
// Pixels; metres for plan values. Main thread only.
#pragma once

#include "platform/colores.h"
#include "platform/contexto_dispositivo.h"
#include "platform/tipos_dibujo.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MapaBits;
struct ProductoColocado;
struct PuntoSeguridad;
class QCursor;
class QLabel;
class Trazador;
struct ReferenciaCatalogo;

// The program's two rotation cursors, an open circle with an arrow head: 1 while turning, 2 armed
// (with a dot in the centre).
QCursor CreaCursorGiro(int numero);

// The absolute value of a whole number (pixel distances).
int32_t ValorAbsolutoEntero(int32_t valor);

class TFormVenEdicion : public QWidget {
  Q_OBJECT

public:
  // Bounds from the work area's placement rectangle when the owner is one, else the owner's client.
  explicit TFormVenEdicion(QWidget *propietario);
  ~TFormVenEdicion() override;

  // ---- Virtual operations
  // Refit: the client rectangle becomes the window's rectangle, the plan's view is fitted into it,
  // the window copies the plan's y direction, the elements' pixels follow and the window repaints.
  virtual void ActualizaVista();
  // Extents of the plan's content {left, top, right, bottom}: elements (the view window without
  // any), widened by the point objects and, with signage on, by the exits.
  virtual void ObtenLimitesPlano(double rectangulo[4]);
  // Colour of a catalogue reference: its position among the references in use, of 12 colours;
  // black for none, for one without code and name, or when colouring is off.
  virtual COLORREF ColorReferencia(const ReferenciaCatalogo *referencia, uint8_t colorea);
  // Entry i mod 13 of the index colours.
  virtual COLORREF ColorIndice(int32_t indice);
  // Colour of an isolux level: yellow, green or red for the plan objective's plane, route and
  // safety-point illuminance; index colours for 10, 20 and 2 lux; else ColorNivelDefecto.
  virtual COLORREF ColorNivelIsolux(double nivel);
  virtual COLORREF ColorNivelDefecto();
  // The whole repaint into the back buffer; the base only clears it.
  virtual void FormPaint();
  // ---- Signage drawings (form_ven_edicion_sennalizacion.cpp)
  // With signage on, the visibility zones of the product's signed faces onto the window.
  virtual void DibujaZonasRotulosProducto(ProductoColocado *producto, int rop);
  // The zones of one category for every placed product of the plan; nothing without a category.
  virtual void DibujaZonasRotulosCapa(ContextoDispositivo &dc, const char *categoria, int32_t monocromo);
  // The signage plane of one category: the plan base (fitted into the pixel rectangle when one is
  // given), the zones and pictograms of the category, then EVAC routes and exits or FIRE points.
  virtual void DibujaPlanoSennalizacion(ContextoDispositivo &dc, const char *categoria, RECT *rectangulo);
  virtual void DibujaPlanoRotulosNumerados(ContextoDispositivo &dc, const char *categoria, RECT *rectangulo,
                                           const void *selector);
  virtual void DibujaPlanoRotulosNumeradosCapa(ContextoDispositivo &dc, const char *categoria,
                                               RECT *rectangulo);
  // As DibujaRotulosNumeradosCapa when both the category and the selector are given.
  virtual void DibujaRotulosNumerados(ContextoDispositivo &dc, const char *categoria, const void *selector);
  // The externally lit and photoluminescent signs of the category, numbered in the order of the
  // products' x, then y (marker lights left out), as the project database holds them.
  virtual void DibujaRotulosNumeradosCapa(ContextoDispositivo &dc, const char *categoria);
  // The pictograms of the category on every placed product of the plan.
  void DibujaPictogramasCapa(ContextoDispositivo &dc, const char *categoria, int32_t monocromo);
  // The vertices of a marker-light run in pixels, in their order, into the caller's array (sized
  // from the run's vertex count); their number, or -1 when the database cannot be read.
  int32_t ObtenPixelesTramoProducto(const char *codigo, POINT *pixeles);
  // The point object's measuring plane made horizontal or vertical: plan marked modified,
  // illuminance recomputed, window repainted. A null point is ignored.
  void PonPlanoHorizontalPunto(PuntoSeguridad *punto);
  void PonPlanoVerticalPunto(PuntoSeguridad *punto);

  // ---- Handlers
  void FormShow();
  void FormResize();
  // Pointer readout, throttled by the message time: more than 100 ms after the last readout of
  // any plan window.
  void FormMouseMove(int32_t x, int32_t y, uint32_t tiempo);
  bool FormMouseWheel(int32_t delta, POINT posicion);
  // Wheel zoom about the pointer: the view's width changes by 10 % rounded up to whole metres and
  // its height in proportion, the plan point under the pointer kept in place. Refused past the
  // limits (in: 0.1 m already spans 100 pixels; out: the content is 30 pixels wide or less) and
  // when the view would lose its width.
  void ZoomRueda(int32_t delta, POINT posicion);
  // Pans: the plan's content moves by (dx, dy) pixels on the window; the scale stays.
  void DesplazaVista(int32_t dx, int32_t dy);

  // ---- Off-screen raster
  // 0 built and painted, 1 the raster could not be made, 2 the plan has no elements (none built).
  uint32_t CreaTrazador();
  void DestruyeTrazador();
  Trazador *ObtenTrazador() const { return trazador_.get(); }
  // Another plan became current: the raster of the plan that was current is dropped (the next
  // query builds one of the new plan) and the whole window is drawn again at the next paint, so
  // that neither the placement checks nor the picture show the old plan.
  void DescartaPlanoAnterior();

  // ---- View
  void ObtenVentanaConMargen(double rectangulo[4]);
  void ObtenVentanaElementosConMargen(double rectangulo[4]);
  void AjustaVistaCliente();
  // Fits the view into any rectangle (a page, a picture), which is shrunk in place by the 2-pixel
  // margin; the window's y direction follows the rectangle's.
  void AjustaVistaRectangulo(RECT *rectangulo);
  // 1, 10 or 25 m, the first whose span exceeds 10 pixels; else base + 10000 (no grid).
  double ObtenPasoReticula() const;
  double ObtenPasoReticulaBase() const { return pasoReticulaBase_; }
  // The grid lines of the current step over the plan area the rectangle shows, each across the
  // whole width or height given; nothing when the step means no grid.
  void DibujaLineasReticula(ContextoDispositivo &dc, const RECT &r, int32_t ancho, int32_t alto) const;
  int32_t PasaXAPantalla(double x) const;
  int32_t PasaYAPantalla(double y) const;
  int32_t ObtenDireccionY() const { return direccionY_; }
  const RECT &ObtenRectangulo() const { return rectangulo_; }
  int32_t ObtenAncho() const { return ancho_; }
  int32_t ObtenAlto() const { return alto_; }

  // Axes, ticks and labels of a plan picture.
  void DibujaEjes(ContextoDispositivo &dc, bool imprimiendo);

  // ---- Zoom sub-state (0 none; 1, 2 zoom window corners; 3, 4 zoom-out window corners)
  uint8_t ObtenEstadoZoom() const { return estadoZoom_; }
  void PonEstadoZoom(uint8_t estado) { estadoZoom_ = estado; }

  // The rotation cursor (CreaCursorGiro) in the window and on the screen.
  void PonCursorGiro(int numero);

  // ---- Hint near the cursor
  void MuestraPista(const std::string &texto);
  void OcultaPista();
  bool HayPista() const { return pista_ != nullptr; }
  // The text of the hint shown ("" when none).
  std::string ObtenTextoPista() const;

  // ---- Painting
  ContextoDispositivo &ObtenContexto();
  const MapaBits &ObtenBufer() const { return *bufer_; }
  void Invalida();
  void Presenta();
  // Runs a pending repaint into the buffer now (the paint event does it too).
  void PintaSiPendiente();

  // The drag outline buffer of the derived windows' tools.
  std::vector<POINT> &ContornoArrastre() { return contornoArrastre_; }

  // Forgets when the last pointer readout was (start of a test).
  static void ReiniciaLecturaPuntero();

protected:
  void paintEvent(QPaintEvent *evento) override;
  void resizeEvent(QResizeEvent *evento) override;
  void showEvent(QShowEvent *evento) override;
  void mouseMoveEvent(QMouseEvent *evento) override;
  void wheelEvent(QWheelEvent *evento) override;

  RECT rectangulo_{};
  int32_t ancho_ = 0, alto_ = 0;
  int32_t direccionY_ = 1;
  POINT ultimoRaton_{};

private:
  void AseguraBufer();
  // The plan base of the signage drawings: framed areas and pedestals, obstacles and walls.
  void DibujaBasePlanoSennalizacion(ContextoDispositivo &dc, RECT *rectangulo);
  void PonPlanoPunto(PuntoSeguridad *punto, char tipo);

  double pasoReticulaBase_ = 25.0;
  std::unique_ptr<Trazador> trazador_;
  QLabel *pista_ = nullptr;
  uint8_t estadoZoom_ = 0;
  std::vector<POINT> contornoArrastre_;
  std::unique_ptr<MapaBits> bufer_;
  bool pinturaPendiente_ = true;
};
