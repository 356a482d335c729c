// The results table's rules on hand-made results: the rounding of the comparisons, the route
// coverage that rounds up to 100 %, the volume between two planes when the second is darker, and
// the rows whose value or objective is not available.
#include "objectives_ui/tabla_resultados.h"

#include "core/tabla_cadenas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A first plane that meets a plain objective everywhere.
DatosTablaResultados DatosCumplen() {
  // Baseline from which the tests change a few fields, so a different mark can be traced to them.
  // Illuminances lie above their objectives (0.6 against 0.5, 1.5 against 1.0), whereas
  // uniformities lie below theirs (10 and 3 against 40), because those objectives are upper
  // limits.
  DatosTablaResultados d;
  ObjetivoIluminacion &o = d.objetivo;
  o.iluminanciaPlano = 0.5;
  o.iluminanciaPuntosSeguridad = 5.0;
  o.minimoRecorridos = 1.0;
  o.mediaRecorridos = 2.0;
  o.uniformidadPlano = 40.0;
  o.uniformidadRecorridos = 40.0;
  // A negative objective means not set: its cell reads "---" and the row counts as met.
  o.lumenesM2 = -1.0;
  o.factorMantenimiento = 0.8;
  d.altura1 = 0.0;
  ResultadosCalculo &r = d.primera;
  r.minimo = 0.6;
  r.reservado = 6.0;
  r.minimoRecorridos = 1.5;
  r.uniformidad = 10.0;
  r.lumenesPorMetroCuadrado = 12.5;
  r.maximo = 6.0;
  r.media = 3.25;
  r.lumenesTotales = 1000.0;
  r.uniformidadMaximaRecorrido = 3.0;
  r.mediaMinimaRecorrido = 2.5;
  // With a single plane, the plan's overall results equal the first plane's. This is a copy, so it
  // must come after the fields of r are filled.
  d.plano = r;
  d.porcentajeRecorridos = 100.0;
  d.puntosCumplen = true;
  d.superficie1 = 80.0;
  // Coverage is the complying surface over the total: 80 / 80 gives "100.0 %".
  d.superficieCumple1 = 80.0;
  return d;
}

TEST(TablaResultados, UnPlanoQueCumpleTieneTodasLasMarcasYElVolumenVacio) {
  const TablaResultados t = CalculaTablaResultados(DatosCumplen());
  for (int i = 0; i < NUM_FILAS_RESULTADOS; ++i) {
    EXPECT_EQ(t.filas[i].marca, MarcaResultado::Cumple) << i;
    EXPECT_FALSE(t.filas[i].plano.rojo) << i;
  }
  EXPECT_EQ(t.filas[FILA_MINIMO_RECORRIDOS].objetivo, "1.00");
  EXPECT_EQ(t.filas[FILA_MINIMO_RECORRIDOS].plano.texto, "1.50 ");
  EXPECT_EQ(t.filas[FILA_COBERTURA_RECORRIDOS].objetivo, ">= 1.00 lx.");
  EXPECT_EQ(t.filas[FILA_COBERTURA_RECORRIDOS].plano.texto, "100.0 %");
  EXPECT_EQ(t.filas[FILA_COBERTURA_PLANO].plano.texto, "100.0 %");
  EXPECT_EQ(t.filas[FILA_LUMENES_M2].objetivo, "---");
  // These rows have a second cell for the volume between two planes. With one plane it shows four
  // dashes, unlike the three of an unset objective.
  for (int i : {FILA_COBERTURA_PLANO, FILA_UNIFORMIDAD_PLANO, FILA_LUMENES_M2})
    EXPECT_EQ(t.filas[i].volumen.texto, "----") << i;
  EXPECT_EQ(t.alturaPlano, "h = 0.00 m.");
  EXPECT_TRUE(t.volumen.empty());
  EXPECT_EQ(t.media, "3.25 lx");
  EXPECT_EQ(t.superficie, "80.0 m²");
  EXPECT_EQ(t.factorMantenimiento, "0.80");
}

// Illuminances and uniformities are compared at two decimals: 40.004 becomes 40.00 and meets the
// limit of 40, while 40.006 becomes 40.01 and fails; 0.996 becomes 1.00 and meets 1.0. Route
// coverage is compared at one decimal: 99.96 becomes 100.0, but 99.94 becomes 99.9.
TEST(TablaResultados, LasComparacionesSeHacenSobreValoresRedondeados) {
  struct Caso {
    const char *caso;
    // Changes the baseline for one case. A plain function pointer is enough because the lambdas
    // capture nothing.
    void (*cambia)(DatosTablaResultados &);
    int fila;
    MarcaResultado marca;
    bool rojo;
  } casos[] = {
      {"route uniformity equal after rounding",
       [](DatosTablaResultados &d) { d.primera.uniformidadMaximaRecorrido = 40.004; },
       FILA_UNIFORMIDAD_RECORRIDOS, MarcaResultado::Cumple, false},
      {"route uniformity above after rounding",
       [](DatosTablaResultados &d) { d.primera.uniformidadMaximaRecorrido = 40.006; },
       FILA_UNIFORMIDAD_RECORRIDOS, MarcaResultado::NoCumple, true},
      {"route minimum a hair below rounds up to it",
       [](DatosTablaResultados &d) { d.primera.minimoRecorridos = 0.996; }, FILA_MINIMO_RECORRIDOS,
       MarcaResultado::Cumple, false},
      {"route minimum below", [](DatosTablaResultados &d) { d.primera.minimoRecorridos = 0.99; },
       FILA_MINIMO_RECORRIDOS, MarcaResultado::NoCumple, true},
      {"an objective of 0 on routes is always met",
       [](DatosTablaResultados &d) {
         d.objetivo.minimoRecorridos = 0.0;
         // The value is zero as well, so a strict "greater than" comparison would fail this case.
         d.primera.minimoRecorridos = 0.0;
       },
       FILA_MINIMO_RECORRIDOS, MarcaResultado::Cumple, false},
      {"route mean below", [](DatosTablaResultados &d) { d.primera.mediaMinimaRecorrido = 1.5; },
       FILA_MEDIA_RECORRIDOS, MarcaResultado::NoCumple, true},
      {"99.96 % of the route rounds to 100.0",
       [](DatosTablaResultados &d) { d.porcentajeRecorridos = 99.96; }, FILA_COBERTURA_RECORRIDOS,
       MarcaResultado::Cumple, false},
      {"99.94 % of the route has no mark", [](DatosTablaResultados &d) { d.porcentajeRecorridos = 99.94; },
       FILA_COBERTURA_RECORRIDOS, MarcaResultado::Ninguna, false},
      {"a point short of its requirement", [](DatosTablaResultados &d) { d.puntosCumplen = false; },
       FILA_PUNTOS_SEGURIDAD, MarcaResultado::NoCumple, true},
      {"plane minimum below the objective: no mark", [](DatosTablaResultados &d) { d.primera.minimo = 0.4; },
       FILA_COBERTURA_PLANO, MarcaResultado::Ninguna, false},
      {"a plane objective of 0 is compared and met",
       [](DatosTablaResultados &d) {
         // Zero is a real objective here, unlike a negative one, and a minimum of 0 just reaches
         // it.
         d.objetivo.iluminanciaPlano = 0.0;
         d.primera.minimo = 0.0;
       },
       FILA_COBERTURA_PLANO, MarcaResultado::Cumple, false},
      {"plane uniformity above", [](DatosTablaResultados &d) { d.primera.uniformidad = 41.0; },
       FILA_UNIFORMIDAD_PLANO, MarcaResultado::NoCumple, true},
      {"lumens per m² below", [](DatosTablaResultados &d) { d.objetivo.lumenesM2 = 13.0; }, FILA_LUMENES_M2,
       MarcaResultado::NoCumple, true},
  };
  for (const Caso &c : casos) {
    // Each case starts from a new baseline, so changes do not pile up from one case to the next.
    DatosTablaResultados d = DatosCumplen();
    c.cambia(d);
    const FilaResultado f = CalculaTablaResultados(d).filas[c.fila];
    EXPECT_EQ(f.marca, c.marca) << c.caso;
    // In these cases red goes with NoCumple alone. The coverage rows that fall short lose their
    // mark but stay black.
    EXPECT_EQ(f.plano.rojo, c.rojo) << c.caso;
  }
}

TEST(TablaResultados, ObjetivosSinFijarYValoresNoDisponibles) {
  DatosTablaResultados d = DatosCumplen();
  // No routes and no point object: their values are not available.
  d.primera.minimoRecorridos = d.primera.mediaMinimaRecorrido = d.primera.uniformidadMaximaRecorrido = -1.0;
  // -1 marks a value as not available, while the objective of 5.0 for the points remains set.
  d.primera.reservado = -1.0;
  d.objetivo.iluminanciaPlano = -1.0;
  d.objetivo.mediaRecorridos = 0.0;
  // Even a minimum of 0 counts as met below, because the plane objective is unset.
  d.primera.minimo = 0.0;
  const TablaResultados t = CalculaTablaResultados(d);
  for (int i :
       {FILA_MINIMO_RECORRIDOS, FILA_MEDIA_RECORRIDOS, FILA_UNIFORMIDAD_RECORRIDOS, FILA_PUNTOS_SEGURIDAD}) {
    EXPECT_EQ(t.filas[i].plano.texto, "----") << i;
    EXPECT_FALSE(t.filas[i].plano.rojo) << i;
    // A missing value is not a failure: these rows keep their mark although three of the four
    // still have an objective above zero.
    EXPECT_EQ(t.filas[i].marca, MarcaResultado::Cumple) << i;
  }
  // The baseline's 100 % is still in the data, yet the cell shows dashes and the row gets no mark
  // when the routes have no values.
  EXPECT_EQ(t.filas[FILA_COBERTURA_RECORRIDOS].plano.texto, "----");
  EXPECT_EQ(t.filas[FILA_COBERTURA_RECORRIDOS].marca, MarcaResultado::Ninguna);
  // The route mean's objective is 0 here, and it is displayed like an unset one.
  EXPECT_EQ(t.filas[FILA_MEDIA_RECORRIDOS].objetivo, "---");
  EXPECT_EQ(t.filas[FILA_COBERTURA_PLANO].objetivo, "---");
  EXPECT_EQ(t.filas[FILA_COBERTURA_PLANO].marca, MarcaResultado::Cumple);
  // The table above is already calculated, so reusing d does not affect its checks.
  d.objetivo.factorMantenimiento = -1.0;
  EXPECT_EQ(CalculaTablaResultados(d).factorMantenimiento, "----");
}

TEST(TablaResultados, UnSegundoPlanoMasOscuroQuitaLaMarcaDeCobertura) {
  DatosTablaResultados d = DatosCumplen();
  d.dosAlturas = true;
  d.altura2 = 1.0;
  // Copied before the minimum is lowered, so the two planes' results differ only in that value.
  d.segunda = d.primera;
  d.segunda.minimo = 0.3;
  d.superficie2 = 80.0;
  // 60 of 80 m² comply, which gives the 75.0 % expected in the volume cell.
  d.superficieCumple2 = 60.0;
  d.plano.minimo = 0.3; // the lower of both planes
  // Above the limit of 40, while the first plane keeps its 10.
  d.plano.uniformidad = 45.0;
  const TablaResultados t = CalculaTablaResultados(d);
  const FilaResultado &cobertura = t.filas[FILA_COBERTURA_PLANO];
  EXPECT_EQ(cobertura.plano.texto, "100.0 %");
  EXPECT_EQ(cobertura.volumen.texto, "75.0 %") << "the darker plane's surfaces";
  EXPECT_EQ(cobertura.marca, MarcaResultado::Ninguna) << "the first plane alone would meet it";
  // The plan's uniformity over both planes decides the mark and colours its own cell only.
  const FilaResultado &uniformidad = t.filas[FILA_UNIFORMIDAD_PLANO];
  EXPECT_EQ(uniformidad.volumen.texto, "45.00");
  EXPECT_TRUE(uniformidad.volumen.rojo);
  EXPECT_FALSE(uniformidad.plano.rojo);
  EXPECT_EQ(uniformidad.marca, MarcaResultado::NoCumple);
  EXPECT_EQ(t.volumen, "h = 0.00-1.00 m.");
  // The planes' surfaces are not added together: two of 80 still read 80.0, not 160.0.
  EXPECT_EQ(t.superficie, "80.0 m²");
  // The volume cell, dashes with one plane, is filled once there are two; 12.5 comes from the
  // baseline.
  EXPECT_EQ(t.filas[FILA_LUMENES_M2].volumen.texto, "12.50");
}

} // namespace
