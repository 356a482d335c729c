// GrafXY: the graph of a function y = f(x) given as a callback, drawn into any device context: a
// framed plot area inset by a margin, the curve sampled from the left end of the x range to half a
// unit before its right end (the parts at or below a minimum level in a second colour; broken where
// the function has no value, when told what "no value" is) with an arrow head, a line at the minimum level, ticks and labels on both axes, three titles and the
// measured average against a reference. The results window draws the illuminance along the
// current evacuation route with it (x in metres, y in lux); the report draws the same graph with
// the print flag (larger fonts and margin, no average label).
//
// The plot rectangle of the last drawing is shared by every graph and is what XADispositivo and
// YADispositivo convert with, so that a mouse hit test reads the graph last drawn. Main thread only.
#pragma once

#include "platform/colores.h"
#include "platform/tipos_dibujo.h"

#include <cstdint>
#include <optional>
#include <string>

class ContextoDispositivo;

class GrafXY {
public:
  using Funcion = double (*)(double x);

  GrafXY(double xMin, double yMin, double xMax, double yMax, Funcion funcion, bool impresion);

  // Note the order: x range, then y range.
  void PonRangos(double xMin, double xMax, double yMin, double yMax);
  // 0 (below 1e-6): one sample per pixel.
  void PonPasoX(double paso);
  void PonNivelMinimo(double nivel);
  // -1.0 leaves a value unset; an empty label writes the measured value alone.
  void PonLineaMedia(double mediaReferencia, double mediaMedida, const std::string &etiqueta);
  // An empty text is not drawn.
  void PonTitulos(const std::string &titulo, const std::string &tituloX, const std::string &tituloY);
  void PonFuncion(Funcion funcion);
  // The function's values below the limit mean "no value there": the curve leaves a gap instead of
  // drawing them. Without it every value is drawn.
  void PonSinValorBajo(double limite);

  void ObtenRangos(double *xMin, double *yMin, double *xMax, double *yMax, double *pasoX,
                   double *nivelMinimo) const;
  int32_t ObtenMargen() const { return margen_; }
  double ObtenMediaReferencia() const { return mediaReferencia_; }
  double ObtenMediaMedida() const { return mediaMedida_; }
  const std::string &ObtenTitulo() const { return titulo_; }

  // Plot pixels of a value on the last drawing's plot rectangle, truncated toward zero. A range of
  // zero width gives the left (bottom) edge.
  int32_t XADispositivo(double x) const;
  int32_t YADispositivo(double y) const;
  // The plot rectangle of the last drawing of any graph.
  static RECT ObtenRectanguloGrafico();

  // The whole graph in the rectangle; frame only: a plain rectangle with the curve pen and the
  // context's brush instead of the grey bevelled fill.
  void Dibuja(ContextoDispositivo &dc, int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo,
              bool soloMarco);
  void DibujaEjes(ContextoDispositivo &dc);
  void DibujaEtiquetas(ContextoDispositivo &dc, const RECT &grafico);

  COLORREF colorFondo = 0x02C0C0C0;
  COLORREF colorTexto = 0x02000000;
  COLORREF colorEjes = 0x02000000;
  COLORREF colorCurva = 0x02A00000;
  COLORREF colorBajoMinimo = 0x02000080;

private:
  double mediaReferencia_ = -1.0;
  double mediaMedida_ = -1.0;
  std::string etiquetaMedia_;
  double xMin_, yMin_, xMax_, yMax_;
  double pasoX_ = 0.0;
  double nivelMinimo_ = 0.0;
  Funcion funcion_;
  std::optional<double> limiteSinValor_;
  bool hayNivelMinimo_ = false;
  bool hayLineaMedia_ = false;
  std::string titulo_, tituloX_, tituloY_;
  int32_t margen_ = 30;
  int32_t direccionY_ = 1;
  bool impresion_;
};
