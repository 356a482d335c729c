// The view of a plan: the one place where plan coordinates (metres, y up) and device pixels meet,
// the fitting of a plan's view window into a pixel rectangle, and the extent of a plan. Every
// window that draws a plan, the reports and the off-screen tracer convert through these functions;
// nothing else does coordinate arithmetic of its own.
//
// A plan's view: scale (metres per pixel), origin x and y (the device pixel of the view window's
// left and top edges), view window {left, top, right, bottom} in metres, and the y direction (+1
// when device rows grow downwards, -1 when upwards). Rectangles are {left, top, right, bottom}
// with top ≥ bottom (y up). The conversions allocate nothing; they expect a non-null plan with a
// non-zero scale (a new plan has 0.02 m per pixel).
#pragma once

#include <cstdint>

#include "core/punto.h"
#include "platform/tipos_dibujo.h"

struct Plano;

// A plan's view transform as a value: scale, origin, view window and y direction, as the plan
// holds them. A drawing into a page or a picture computes one for its rectangle and draws with it
// under GuardaVistaPlano, so that the plan keeps its own.
struct VistaPlano {
  double escala = 0.0;
  int16_t origenX = 0, origenY = 0;
  double izquierda = 0.0, arriba = 0.0, derecha = 0.0, abajo = 0.0;
  int32_t direccionY = 0;
  bool operator==(const VistaPlano &) const = default;
};

// The plan's view; all zeros for a null plan.
VistaPlano ObtenVistaPlano(const Plano *plano);
// Makes the view the plan's own; the elements' pixel arrays are left for ActualizaPixelesPlano.
// Nothing for a null plan.
void PonVistaPlano(Plano *plano, const VistaPlano &vista);
// The plan's world window becomes {left, top, right, bottom} (metres); the scale and origin wait
// for the window's next AjustaVistaPlano. Nothing for a null plan or rectangle.
void PonVentanaPlano(Plano *plano, const double rectangulo[4]);
// The plan's view window fitted into the rectangle as AjustaVistaPlano fits it, without touching
// the plan. All zeros for a null plan.
VistaPlano CalculaVistaRectangulo(const Plano *plano, int32_t izquierda, int32_t arriba, int32_t derecha,
                                  int32_t abajo);

// The rectangle widened on every side by 5 % of its width (the margin of the plan pictures).
void AnnadeMargenVentana(double rectangulo[4]);
// CalculaExtensionPlano with that margin: the window of the printed plan's axes.
void CalculaVentanaElementosConMargen(const Plano *plano, double rectangulo[4]);
// The step of a plan's grid and axis ticks in its view: 1, 10 or pasoBase m, the first whose span
// exceeds 10 pixels; else pasoBase + 10000 (no grid).
double CalculaPasoReticula(const Plano *plano, double pasoBase);

// Keeps a plan's view across a drawing that uses another: the view is saved on construction (and,
// given one, the temporary view is put in its place with the elements' pixels to match), and on
// destruction, whatever way the drawing left, the saved view and the pixels of it are put back.
// Nothing for a null plan.
class GuardaVistaPlano {
public:
  explicit GuardaVistaPlano(Plano *plano);
  GuardaVistaPlano(Plano *plano, const VistaPlano &temporal);
  ~GuardaVistaPlano();
  GuardaVistaPlano(const GuardaVistaPlano &) = delete;
  GuardaVistaPlano &operator=(const GuardaVistaPlano &) = delete;

  const VistaPlano &ObtenGuardada() const { return guardada_; }

private:
  Plano *plano_;
  VistaPlano guardada_;
};

// px = RedondeaEntero((x - view left) / scale + origin x).
int32_t PasaXPlanoAPantalla(const Plano *plano, double x);
// py = origin y + direction · RedondeaEntero((view top - y) / scale): rounded before the direction
// is applied.
int32_t PasaYPlanoAPantalla(const Plano *plano, double y);
// Both coordinates of a plan point.
POINT PasaPuntoPlanoAPantalla(const Plano *plano, const Punto &p);
// x = (px - origin x) · scale + view left.
double PasaXPantallaAPlano(const Plano *plano, int32_t px);
// y = view top - direction · (py - origin y) · scale.
double PasaYPantallaAPlano(const Plano *plano, int32_t py);

// Sets the plan's scale, origin and y direction so that its view window fits the device rectangle
// (left, top, right, bottom): the scale comes from the rectangle shrunk by 2 pixels on each side,
// the origin stays at the unshrunk corner of the fitted axis and the plan is centred across the
// other. A bottom above the top (rows growing upwards) gives direction -1. A view window thinner
// than 1e-108 m is widened to that size (far from 0, to the next representable value, and the fit
// is made for the window so set); a rectangle with no width or height after the margins counts as
// one pixel; an origin beyond 16 bits stays at their edge. Nothing for a null plan.
void AjustaVistaPlano(Plano *plano, int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);

// The bounding rectangle of the points of every element of the plan (DXF drawing elements on a
// hidden layer left out), from the first point on, at any coordinates; the plan's view window when
// no element has a point. Never thinner than 0.01 m on either axis. A null plan gives all zeros.
void CalculaExtensionPlano(const Plano *plano, double rectangulo[4]);
