/*
 * Builds one plan's results by hand and hands them to the program's list, returning the same
 * object for the test to adjust.
 */
#include "comun/resultados_prueba.h"

#include "calculation/rejilla_calculo.h"
#include "calculation/resultados.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"

#include <gtest/gtest.h>

Resultados *ResultadosPlanoPrueba(const char *nombre, bool conSennalizacion) {
  auto *r = new Resultados(nullptr);
  r->nombrePlano = nombre;
  r->objetivoIluminacion = CreaObjetivoIluminacionPorDefecto();
  r->iluminacion = new ResultadosIluminacion;
  r->iluminacion->primeros = new ResultadosCalculo{};
  r->iluminacion->superficiePrimera = 100.0;
  // With the 100 above, 80 % of the surface complies.
  r->iluminacion->superficieCumplePrimera = 80.0;
  if (conSennalizacion) {
    r->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    r->sennalizacion = ListaCrea();
    // Set while the list is empty, so entries a test adds later find both functions in place.
    ListaPonFunciones(r->sennalizacion, LiberaResultadosSennalizacion, ComparaResultadosSennalizacion);
  }
  EXPECT_EQ(ListaAnnade(ObtenListaResultados(), r), 0);
  return r;
}
