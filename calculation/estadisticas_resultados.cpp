/*
 * Measures the route figures anew on the first-height grid and writes each one through a single
 * lambda that takes a pointer to member, so the grids and the plan receive the same value.
 */
#include "calculation/estadisticas_resultados.h"

#include "calculation/estadisticas_recorridos.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/puntos_plano.h"

double ActualizaEstadisticasResultados() {
  RejillaCalculo *g1 = ObtenRejillaCalculo(1);
  if (!g1) return 0.0;
  ResultadosCalculo *plano = ObtenResultadosPlanoActual();
  // With two heights the second grid gets the first grid's route values; nothing is measured on
  // it.
  RejillaCalculo *g2 = ObtenNumAlturasCalculo() == 2 ? ObtenRejillaCalculo(2) : nullptr;
  const auto guarda = [&](double ResultadosCalculo::*campo, double valor) {
    g1->resultados.*campo = valor;
    if (plano) plano->*campo = valor;
    if (g2) g2->resultados.*campo = valor;
  };
  guarda(&ResultadosCalculo::minimoRecorridos, CalculaMinimoRecorridos(g1));
  const double porcentaje = CalculaPorcentajeCumpleRecorridos(g1);
  guarda(&ResultadosCalculo::mediaMinimaRecorrido, CalculaMinimaMediaRecorridos(g1));
  guarda(&ResultadosCalculo::uniformidadMaximaRecorrido, CalculaMaximaUniformidadRecorridos(g1));
  g1->resultados.reservado = AlturaUsoMinimaPuntos();
  return porcentaje;
}
