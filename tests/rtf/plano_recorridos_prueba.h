// The plan of the RTF report's route and point chapter tests: project "Hospital", plan "Planta
// baja", one 10 × 8 m area in a view of the same size, and the routes added on demand; the plan
// pictures' drawings are released after each test.
#pragma once

#include "calculation/luminarias_prueba.h"

#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "rtf/dibujos_plano_informe_rtf.h"

class PlanoRecorridosPrueba : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    ObtenProyecto()->nombre = "Hospital";
    Plan()->nombre = "Planta baja";
    plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
    Plan()->vistaIzquierda = 0, Plan()->vistaAbajo = 0, Plan()->vistaDerecha = 10, Plan()->vistaArriba = 8;
  }
  void TearDown() override {
    PonBitmapsPlanoInformeRTF({});
    PonDibujosPlanoInformeRTF({});
  }
  // n more evacuation routes across the area, 1 m apart.
  void Recorridos(int n) {
    for (int k = 0; k < n; ++k)
      plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{1.0, 1.0 + k}, {9.0, 1.0 + k}});
  }
};
