// Small plans built in code for the calculation tests: the current plan of a fresh project with
// rectangles of any element kind and walls, released when the fixture ends.
#pragma once

#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/recinto_formas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace plano_prueba {

// An element of the current plan through the given points (closed unless it is a wall).
inline Recinto *AnnadeRecinto(int16_t tipo, std::initializer_list<Punto> puntos) {
  Recinto *r = CreaRecintoPorPuntos(tipo, puntos, tipo != RECINTO_PARED);
  ListaAnnade(ObtenPlanoActual()->recintos, r);
  return r;
}

inline Recinto *AnnadeRectangulo(int16_t tipo, double x0, double y0, double x1, double y1) {
  return AnnadeRecinto(tipo, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// A fresh project and current plan (no element), with both grids started.
class PlanoPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    ASSERT_NE(ObtenPlanoActual()->recintos, nullptr);
    ASSERT_NE(ObtenObjetivoPlanoActual(), nullptr);
  }
  Plano *Plan() { return ObtenPlanoActual(); }
  ObjetivoIluminacion *Objetivo() { return ObtenObjetivoPlanoActual(); }
};

} // namespace plano_prueba
