// Small plans for the plan editor's tests: the current plan of a fresh project, its view fitted to
// a square bitmap so that 1 m is 20 pixels (plan x = 0 at column 0, y = 10 at row 0), and helpers
// that add elements and point objects.
#pragma once

#include "core/capa_dxf.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/recinto_formas.h"
#include "core/punto_seguridad.h"
#include "core/vista_plano.h"
#include "platform/mapa_bits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>

namespace plano_editor_prueba {

inline Recinto *AnnadeRecinto(int16_t tipo, std::initializer_list<Punto> puntos, bool cerrado = true) {
  Recinto *r = CreaRecintoPorPuntos(tipo, puntos, cerrado);
  ListaAnnade(ObtenPlanoActual()->recintos, r);
  ActualizaPixelesPlano(ObtenPlanoActual());
  return r;
}

inline Recinto *AnnadeRectangulo(int16_t tipo, double x0, double y0, double x1, double y1) {
  return AnnadeRecinto(tipo, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

inline PuntoSeguridad *AnnadePunto(int16_t tipo, double x, double y) {
  PuntoSeguridad *p = CreaPuntoSeguridad(tipo, x, y, 1.0, nullptr);
  ListaAnnade(ObtenPlanoActual()->puntosSeguridad, p);
  return p;
}

// The current plan's view window, in metres.
inline void PonVentanaVistaPlano(double izquierda, double arriba, double derecha, double abajo) {
  Plano *plano = ObtenPlanoActual();
  plano->vistaIzquierda = izquierda;
  plano->vistaArriba = arriba;
  plano->vistaDerecha = derecha;
  plano->vistaAbajo = abajo;
}

// The view window {0, 10, 10, 0} fitted to a 204 × 204 pixel rectangle: 0.05 m per pixel.
inline void AjustaVistaPrueba() {
  PonVentanaVistaPlano(0, 10, 10, 0);
  Plano *plano = ObtenPlanoActual();
  AjustaVistaPlano(plano, 0, 0, 204, 204);
  ActualizaPixelesPlano(plano);
}

class PlanoEditorPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    ASSERT_NE(Plan()->recintos, nullptr);
    if (!Plan()->puntosSeguridad) Plan()->puntosSeguridad = CreaListaPuntosSeguridad();
    AjustaVistaPrueba();
    mapa = std::make_unique<MapaBits>(204, 204);
    mapa->Rellena(0x00FFFFFF);
  }
  Plano *Plan() { return ObtenPlanoActual(); }
  // The pixel of a plan point in the test view.
  static int32_t Px(double x) { return PasaXPlanoAPantalla(ObtenPlanoActual(), x); }
  static int32_t Py(double y) { return PasaYPlanoAPantalla(ObtenPlanoActual(), y); }
  COLORREF Pixel(double x, double y) const { return mapa->LeePixel(Px(x), Py(y)); }

  std::unique_ptr<MapaBits> mapa;
};

} // namespace plano_editor_prueba
