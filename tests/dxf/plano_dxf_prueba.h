// The plan the DXF export tests write: a new project with an empty current plan, its calculation
// grids, and an empty reference list as the program's own, for the tests to fill.
#pragma once

#include "calculation/rejilla_calculo.h"
#include "comun/listas_catalogo_prueba.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/referencia_catalogo.h"

#include <gtest/gtest.h>

class PlanoDXFPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    VaciaListaReferenciasPrueba();
  }
};
