// The statistics refreshed before the results table and the reports read them: after a
// calculation the lowest illuminance at the point objects is "not available" in the grid's
// results until they are refreshed, and a report's snapshot of the plan refreshes them itself.
#include "luminarias_prueba.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/estadisticas_recorridos.h"
#include "calculation/estadisticas_resultados.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/resultados.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/puntos_plano.h"
#include "core/punto_seguridad.h"

namespace {

class EstadisticasResultados : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    SimulaAreaTrabajo();
    Referencia("ISO", "ISOTROPA.NRL", 5000.0);
    plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
    Recinto *ruta = plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{1, 4}, {9, 4}});
    ruta->cerrado = 0;
    Coloca("ISO", 3, 4, 2.8);
    if (!Plan()->puntosSeguridad) Plan()->puntosSeguridad = CreaListaPuntosSeguridad();
    ListaAnnade(Plan()->puntosSeguridad, CreaPuntoSeguridad(0, 8, 6, 0.0, nullptr));
    Objetivo()->iluminanciaPlano = 0.5;
    Objetivo()->minimoRecorridos = 1.0;
    ASSERT_EQ(PreparaCalculoPlano(), 0);
    ASSERT_EQ(CalculaPlanoActual(), 0);
  }
  void TearDown() override {
    DestruyeListaResultados();
    LuminariasPrueba::TearDown();
  }
};

TEST_F(EstadisticasResultados, RefrescaRecorridosYPuntosEnLosResultados) {
  ResultadosCalculo &r = ObtenRejillaCalculo(1)->resultados;
  ASSERT_EQ(r.reservado, -1.0) << "the calculation leaves the point value to the refresh";
  const double minimoPuntos = AlturaUsoMinimaPuntos();
  ASSERT_GT(minimoPuntos, 0.0);
  // Stale route values, as a later edit of the routes would leave them.
  r.minimoRecorridos = r.mediaMinimaRecorrido = r.uniformidadMaximaRecorrido = 12345.0;
  const double porcentaje = ActualizaEstadisticasResultados();
  EXPECT_EQ(porcentaje, CalculaPorcentajeCumpleRecorridos(ObtenRejillaCalculo(1)));
  EXPECT_EQ(r.reservado, minimoPuntos);
  EXPECT_EQ(r.minimoRecorridos, CalculaMinimoRecorridos(ObtenRejillaCalculo(1)));
  EXPECT_EQ(r.mediaMinimaRecorrido, CalculaMinimaMediaRecorridos(ObtenRejillaCalculo(1)));
  EXPECT_EQ(ObtenResultadosPlanoActual()->minimoRecorridos, r.minimoRecorridos);
  EXPECT_NE(r.minimoRecorridos, 12345.0);
}

TEST_F(EstadisticasResultados, LaInstantaneaDeUnInformeLosRefresca) {
  ObtenRejillaCalculo(1)->resultados.uniformidadMaximaRecorrido = 12345.0;
  CreaListaResultados();
  ASSERT_EQ(AnadeResultadosPlano(Plan()), 0);
  const Resultados *r = nullptr;
  for (const Resultados *e : Elementos<const Resultados>(ObtenListaResultados())) r = e;
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->iluminacion, nullptr);
  EXPECT_EQ(r->iluminacion->primeros->reservado, AlturaUsoMinimaPuntos()) << "never -1 in a report";
  EXPECT_EQ(r->iluminacion->primeros->uniformidadMaximaRecorrido,
            CalculaMaximaUniformidadRecorridos(ObtenRejillaCalculo(1)));
}

} // namespace
