// TFormVenResultados: the results window, the plan window of results mode. It shows the current
// plan's calculated illuminance as grey shading, isolux curves, two sections through a movable
// cross or the evacuation routes, or the sign visibility zones when the results palette's signage
// tab is active; it reads the position and illuminance under the pointer out into the status bar,
// lets the user drag the section cross and pick the current route.
//
// The drawing routines (shading, isolux, routes, fills, dots, origin, sections) are the Qt-free
// DibujoResultados; the members of the same names forward to it, drawing on any device context in
// the pixels of the current plan's view, so the caller fits the view first. Lux and metres;
// pixels on the context.
//
// Mouse tool: an explicit state machine (EstadoVenResultados) with one handler per event. The
// results palette's choices (display mode, plane, points, signage tab and categories) are read
// through the plan editor's services table. Main thread only.
#pragma once

#include "core/punto.h"
#include "planeditor/form_ven_edicion.h"
#include "core/graf_xy.h"

#include <cstdint>
#include <numbers>
#include <string>

struct RejillaCalculo;

// Display modes of the results palette.
enum class ModoResultados : int32_t {
  Tramas = 0,
  Isolux = 1,
  Cortes = 2,
  Recorridos = 3
};

// The mouse tool of the results window.
enum class EstadoVenResultados : uint8_t {
  Reposo = 0,       // readout; a click in routes mode picks a route; a press in sections mode drags
  ArrastreCruz = 1, // the section cross follows the pointer until the left button is released
};

// Index of the first default isolux level (0.5, 1, 2, 5, 10, 20 lx) at or above the value; 6
// when the value is above them all.
int32_t IndiceNivelIsoluxDefecto(double valor);

class TFormVenResultados : public TFormVenEdicion {
  Q_OBJECT

public:
  explicit TFormVenResultados(QWidget *propietario);
  ~TFormVenResultados() override;

  // Always the whole plan: the plan's extents widened by 5 % fitted to the client.
  void ActualizaVista() override;
  void FormPaint() override;
  // The whole drawing into the context for the client rectangle.
  void DibujaVentana(ContextoDispositivo &dc, const RECT &cliente);
  // Shading of grid rows desde..hasta of the shown grid straight into the window (a running
  // calculation's progress).
  void DibujaResultados(int32_t desde, int32_t hasta);
  // The window has no texts of its own.
  void TraduceTextos() {}

  // ---- Mouse tool: one handler per event
  void FormMouseMove(int32_t x, int32_t y, uint32_t tiempo);
  void PulsaIzquierdo(int32_t x, int32_t y);
  void SueltaIzquierdo(int32_t x, int32_t y);
  void PulsaDerecho(int32_t x, int32_t y);
  void SueltaDerecho(int32_t x, int32_t y);
  EstadoVenResultados ObtenEstado() const { return estado_; }
  // The prompt of the current state (the results window asks nothing of the user: none).
  std::string ObtenTextoEstado() const;

  // ---- Class-wide state
  static int32_t ObtenRecorridoActual();
  static void PonRecorridoActual(int32_t recorrido);
  static Punto ObtenPuntoCorte();
  static void PonPuntoCorte(Punto punto);
  // Forgets the last readout: when it was and the texts it left.
  static void ReiniciaLectura();

  int32_t ObtenNumRecorridos() const { return numRecorridos_; }
  const RECT &ObtenPanelPlano() const { return panelPlano_; }
  const RECT &ObtenPanelGrafico1() const { return panelGrafico1_; }
  const RECT &ObtenPanelGrafico2() const { return panelGrafico2_; }
  // The graph of the illuminance along the current route (routes mode).
  const GrafXY &ObtenGrafico() const { return grafico_; }
  // The grid the palette's plane shows (first or second height).
  static RejillaCalculo *ObtenRejillaMostrada();

  // ---- Rendering, on any context in the current plan's view: forwards to DibujoResultados
  // (calculation/dibujo_resultados.h), which the reports call without a window.
  static uint8_t NivelGris(double emin, double emax, double iluminancia);
  static COLORREF ColorGrisCelda(uint8_t gris);
  static void RellenaCelda(ContextoDispositivo &dc, uint8_t gris, int32_t x0, int32_t y0, int32_t x1,
                           int32_t y1);
  static void DibujaTramas(ContextoDispositivo &dc, const RejillaCalculo *rejilla);
  static void DibujaTramasFilas(ContextoDispositivo &dc, int32_t hasta, int32_t desde,
                                const RejillaCalculo *rejilla);
  // In reports each level takes ColorNivelIsolux.
  void DibujaIsolux(ContextoDispositivo &dc, COLORREF color, RejillaCalculo *rejilla, bool informe,
                    COLORREF fondo);
  static void DibujaCurvasNivel(ContextoDispositivo &dc, COLORREF color, RejillaCalculo *rejilla,
                                bool informe, COLORREF fondo, double nivel);
  // Routes numbered from 1, the current one in the selection colour; recounts the routes.
  void DibujaRecorridos(ContextoDispositivo &dc);
  static void DibujaRecintosFondo(ContextoDispositivo &dc);
  static void DibujaObstaculos(ContextoDispositivo &dc);
  static void DibujaPuntosLuminarias(ContextoDispositivo &dc);
  // With the context's current pen.
  static void DibujaOrigen(ContextoDispositivo &dc);
  void DibujaReticula(ContextoDispositivo &dc, const RECT &rectangulo);

  // ---- Report drawings (DibujoResultados), into a report's context: given a rectangle the plan is
  // fitted into it, else drawn in its own view; either way the plan's view is the same afterwards.
  void DibujaSombreadoInforme(ContextoDispositivo &dc, RejillaCalculo *rejilla, const RECT *rectangulo);
  void DibujaIsoluxInforme(ContextoDispositivo &dc, RejillaCalculo *rejilla, const RECT *rectangulo);
  void DibujaRecorridoInforme(ContextoDispositivo &dc, const RECT *rectangulo, int32_t recorrido);
  void DibujaRecorridosInforme(ContextoDispositivo &dc, const RECT *rectangulo);
  // Route n becomes the window's current route.
  void DibujaGraficoRecorridoInforme(ContextoDispositivo &dc, const RECT &rectangulo, RejillaCalculo *rejilla,
                                     int32_t recorrido);
  void DibujaPuntosInforme(ContextoDispositivo &dc, const RECT *rectangulo);

  // ---- Sections through the cross, into a graph panel (pixels); axes only on a full paint
  static void DibujaCorteX(ContextoDispositivo &dc, bool ejes, const RejillaCalculo *rejilla,
                           const RECT &panel);
  static void DibujaCorteY(ContextoDispositivo &dc, bool ejes, const RejillaCalculo *rejilla,
                           const RECT &panel);

protected:
  void mouseMoveEvent(QMouseEvent *evento) override;
  void mousePressEvent(QMouseEvent *evento) override;
  void mouseReleaseEvent(QMouseEvent *evento) override;

private:
  // The plan's world window set to its whole extent with the margin: this window always shows it all.
  void MuestraPlanoEntero();
  // The panel's view fitted, then its grid, origin cross and floors: what every mode draws on.
  void DibujaFondoPanel(ContextoDispositivo &dc, const RECT &cliente);
  void DibujaSennalizacion(ContextoDispositivo &dc, const RECT &cliente);
  void DibujaTramasIsolux(ContextoDispositivo &dc, const RECT &cliente, ModoResultados modo);
  void DibujaCortes(ContextoDispositivo &dc, const RECT &cliente);
  void DibujaModoRecorridos(ContextoDispositivo &dc, const RECT &cliente);
  void DibujaGraficoRecorrido(ContextoDispositivo &dc);
  // Routes mode: the pointer over the graph's plot reads the point at that distance along the
  // current route. False when the pointer is not over the plot.
  bool LeeGraficoRecorrido(int32_t x, int32_t y, bool *hayPunto, Punto *punto) const;
  void AjustaVistaPanel(const RECT &panel);
  // The two XOR lines of the cross through a pixel, across the plan panel.
  void DibujaCruz(ContextoDispositivo &dc, POINT centro);
  bool DentroPanelPlano(POINT p) const;
  void ActualizaLectura(int32_t x, int32_t y);
  void ArrastraCruz(int32_t x, int32_t y);
  void EligeRecorrido(int32_t x, int32_t y);
  int32_t CuentaRecorridos();

  EstadoVenResultados estado_ = EstadoVenResultados::Reposo;
  RECT panelPlano_{}, panelGrafico1_{}, panelGrafico2_{};
  int32_t numRecorridos_ = 0;
  GrafXY grafico_{-10.0 * std::numbers::pi, -1.5, 10.0 * std::numbers::pi, 1.5, nullptr, false};
};
