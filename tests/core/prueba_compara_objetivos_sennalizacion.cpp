// The comparison of two signage objectives, and the plan synchronisation that decides with it
// whether a plan follows the project's signage objective.
#include "core/objetivo_sennalizacion.h"
#include "core/plano_actual.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/gestor_proyectos_prueba.h"

namespace {

// Hands a test's objective back through the project's own release function, so ObjetivoPtr frees
// it even when an ASSERT leaves the test early. unique_ptr does not call the deleter for a null
// pointer.
struct BorraObjetivo {
  void operator()(ObjetivoSennalizacion *o) const { LiberaObjetivoSennalizacion(o); }
};
using ObjetivoPtr = std::unique_ptr<ObjetivoSennalizacion, BorraObjetivo>;

// An objective with a value in every field, none of them the default.
ObjetivoPtr ObjetivoCompleto(uint32_t regla) {
  ObjetivoPtr o(CreaObjetivoSennalizacionPorDefecto());
  o->nombre = "CTE";
  o->regla = regla;
  o->distanciaVisionFija = 12.5;
  // The five flags alternate 1, 0, 1, 0, 1. A case that changes one must therefore write the
  // opposite of the value here: 0 for the safety points, 1 for the routes.
  o->sennalizarPuntosSeguridad = 1;
  o->sennalizarRecorridos = 0;
  o->sennalizarSalidasHabituales = 1;
  o->sennalizarSalidasEmergencia = 0;
  o->sennalizarNoSalidas = 1;
  o->distanciaSalidaRotulo = 30.0;
  o->distanciaPuntoSeguridadRotulo = 20.0;
  o->distanciaEntreLuminariasRotulo = 15.0;
  o->alturaMaximaRotulo = 2.5;
  o->alturaMinimaRotulo = 2.0;
  o->distanciaTecho = 0.3;
  o->iluminanciaRotuloExterno = 5.0;
  o->anguloCono = 0.7;
  return o;
}

// One row of the comparison table: two complete objectives are built with regla, cambia alters the
// second, and iguales is the answer expected in both directions.
struct CasoComparacion {
  const char *que;
  uint32_t regla;
  std::function<void(ObjetivoSennalizacion &)> cambia;
  bool iguales;
};

} // namespace

// Every row but the first changes a single field, so a wrong answer points at that field. The
// fixed distance is the conditional one: going from 12.5 to 99 leaves two CTE objectives equal,
// but makes two FIJA objectives differ.
TEST(ComparaObjetivosSennalizacion, CadaCampoCuentaConLaToleranciaYElNombreNo) {
  // Half the 1e-5 tolerance, and below it twice the tolerance. Both keep well away from the limit
  // itself, where floating-point rounding of sums such as 30.0 + 1e-5 could tip the result either
  // way.
  const double casi = 0.5e-5; // within the tolerance
  const double fuera = 2e-5;  // beyond it
  const CasoComparacion casos[] = {
      {"the same values", REGLA_CTE, [](ObjetivoSennalizacion &) {}, true},
      {"another name", REGLA_CTE, [](ObjetivoSennalizacion &o) { o.nombre = "OTRO"; }, true},
      {"no name", REGLA_CTE, [](ObjetivoSennalizacion &o) { o.nombre.reset(); }, true},
      {"another rule", REGLA_CTE, [](ObjetivoSennalizacion &o) { o.regla = REGLA_EN1838; }, false},
      {"fixed distance, rule CTE", REGLA_CTE, [](ObjetivoSennalizacion &o) { o.distanciaVisionFija = 99.0; },
       true},
      {"fixed distance, rule FIJA", REGLA_FIJA,
       [](ObjetivoSennalizacion &o) { o.distanciaVisionFija = 99.0; }, false},
      {"fixed distance within 1e-5", REGLA_FIJA,
       [&](ObjetivoSennalizacion &o) { o.distanciaVisionFija += casi; }, true},
      {"safety points flag", REGLA_CTE, [](ObjetivoSennalizacion &o) { o.sennalizarPuntosSeguridad = 0; },
       false},
      {"routes flag", REGLA_CTE, [](ObjetivoSennalizacion &o) { o.sennalizarRecorridos = 1; }, false},
      {"habitual exits flag", REGLA_CTE, [](ObjetivoSennalizacion &o) { o.sennalizarSalidasHabituales = 0; },
       false},
      {"emergency exits flag", REGLA_CTE, [](ObjetivoSennalizacion &o) { o.sennalizarSalidasEmergencia = 1; },
       false},
      {"not-an-exit flag", REGLA_CTE, [](ObjetivoSennalizacion &o) { o.sennalizarNoSalidas = 0; }, false},
      {"exit distance", REGLA_CTE, [&](ObjetivoSennalizacion &o) { o.distanciaSalidaRotulo += fuera; },
       false},
      {"exit distance within 1e-5", REGLA_CTE,
       [&](ObjetivoSennalizacion &o) { o.distanciaSalidaRotulo -= casi; }, true},
      {"safety point distance", REGLA_CTE,
       [&](ObjetivoSennalizacion &o) { o.distanciaPuntoSeguridadRotulo += fuera; }, false},
      {"luminaire distance", REGLA_CTE,
       [&](ObjetivoSennalizacion &o) { o.distanciaEntreLuminariasRotulo -= fuera; }, false},
      {"highest sign", REGLA_CTE, [&](ObjetivoSennalizacion &o) { o.alturaMaximaRotulo += fuera; }, false},
      {"lowest sign", REGLA_CTE, [&](ObjetivoSennalizacion &o) { o.alturaMinimaRotulo += fuera; }, false},
      {"ceiling clearance", REGLA_CTE, [&](ObjetivoSennalizacion &o) { o.distanciaTecho += fuera; }, false},
      {"lux on external signs", REGLA_CTE,
       [&](ObjetivoSennalizacion &o) { o.iluminanciaRotuloExterno += fuera; }, false},
      {"cone angle", REGLA_CTE, [&](ObjetivoSennalizacion &o) { o.anguloCono += fuera; }, false},
      {"cone angle within 1e-5", REGLA_CTE, [&](ObjetivoSennalizacion &o) { o.anguloCono += casi; }, true},
  };
  for (const CasoComparacion &c : casos) {
    SCOPED_TRACE(c.que);
    // A new pair for each row, so that one row's change does not carry over into the next.
    ObjetivoPtr a = ObjetivoCompleto(c.regla);
    ObjetivoPtr b = ObjetivoCompleto(c.regla);
    c.cambia(*b);
    EXPECT_EQ(ComparaObjetivosSennalizacion(a.get(), b.get()), c.iguales);
    // The swapped call checks symmetry: a difference must count whether the changed value is above
    // or below the other one, and whichever argument holds it.
    EXPECT_EQ(ComparaObjetivosSennalizacion(b.get(), a.get()), c.iguales);
  }
}

// Two nulls are unequal although the pointers match, so a true result also tells the caller that
// both objectives exist.
TEST(ComparaObjetivosSennalizacion, NuloNuncaEsIgual) {
  ObjetivoPtr a = ObjetivoCompleto(REGLA_CTE);
  EXPECT_FALSE(ComparaObjetivosSennalizacion(nullptr, nullptr));
  EXPECT_FALSE(ComparaObjetivosSennalizacion(a.get(), nullptr));
  EXPECT_FALSE(ComparaObjetivosSennalizacion(nullptr, a.get()));
}

// The project manager's synchronisation with the real comparison in its services table.
class SincronizaObjetivoSennalizacion : public GestorProyectosPrueba {
protected:
  // The base set-up runs first because the rest works on the current project and plan. The
  // project's signage objective gets rule FIJA, under which the fixed distance counts too.
  void SetUp() override {
    GestorProyectosPrueba::SetUp();
    ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
    // Takes this one entry from a newly built services table, which holds the default, and leaves
    // the other services as the base fixture set them.
    s.comparaObjetivosSennalizacion = ServiciosGestorProyectos{}.comparaObjetivosSennalizacion;
    PonServiciosGestorProyectos(std::move(s));
    Proyecto *p = ObtenProyecto();
    // The project owns its objective: the old one is freed before the pointer is overwritten, and
    // release() passes the new one over so that ObjetivoPtr does not free it as well.
    LiberaObjetivoSennalizacion(p->objetivoSennalizacion);
    p->objetivoSennalizacion = ObjetivoCompleto(REGLA_FIJA).release();
    plano = ObtenPlanoActual();
    // The lighting objective follows and is in line: only the signage decides.
    ActualizaObjetivosPlano(plano);
  }
  // Gives the plan a copy of the project's signage objective, changed, following or not.
  void PonObjetivoPlano(bool sigue, const std::function<void(ObjetivoSennalizacion &)> &cambia) {
    // The plan owns its record separately from the project's, so cambia alters the plan's copy
    // alone. Nothing is synchronised here; the test makes that call itself.
    LiberaObjetivoSennalizacion(plano->objetivoSennalizacion);
    plano->objetivoSennalizacion = CopiaObjetivoSennalizacion(ObtenProyecto()->objetivoSennalizacion);
    cambia(*plano->objetivoSennalizacion);
    plano->sigueObjetivoSennalizacionProyecto = sigue ? 1 : 0;
  }
  // Borrowed from the project manager; this fixture does not free it.
  Plano *plano = nullptr;
};

TEST_F(SincronizaObjetivoSennalizacion, ElServicioPorDefectoEsLaComparacionDeLosObjetivos) {
  ObjetivoPtr a = ObjetivoCompleto(REGLA_FIJA);
  ObjetivoPtr b = ObjetivoCompleto(REGLA_FIJA);
  b->distanciaVisionFija += 1.0;
  // Stops the test here if the entry is empty, before the calls below go through it.
  ASSERT_TRUE(ObtenServiciosGestorProyectos().comparaObjetivosSennalizacion);
  EXPECT_TRUE(ObtenServiciosGestorProyectos().comparaObjetivosSennalizacion(a.get(), a.get()));
  EXPECT_FALSE(ObtenServiciosGestorProyectos().comparaObjetivosSennalizacion(a.get(), b.get()));
}

// For a plan that follows, the result is 1 when the project's values had to be copied in and 0
// when they already agreed. A ceiling clearance of 0.300005 against 0.3 counts as agreeing.
TEST_F(SincronizaObjetivoSennalizacion, UnPlanoQueSigueSoloCambiaCuandoLosValoresDifieren) {
  struct Caso {
    const char *que;
    std::function<void(ObjetivoSennalizacion &)> cambia;
    int cambio;
  } casos[] = {
      {"equal", [](ObjetivoSennalizacion &) {}, 0},
      {"within 1e-5", [](ObjetivoSennalizacion &o) { o.distanciaTecho += 0.5e-5; }, 0},
      {"a distance beyond 1e-5", [](ObjetivoSennalizacion &o) { o.distanciaSalidaRotulo += 2e-5; }, 1},
      {"the fixed distance of rule FIJA", [](ObjetivoSennalizacion &o) { o.distanciaVisionFija = 3.0; }, 1},
      {"a flag", [](ObjetivoSennalizacion &o) { o.sennalizarNoSalidas = 0; }, 1},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    PonObjetivoPlano(true, c.cambia);
    EXPECT_EQ(ActualizaObjetivosPlano(plano), c.cambio);
    // Whatever it held, the plan now holds the project's values.
    EXPECT_TRUE(
        ComparaObjetivosSennalizacion(plano->objetivoSennalizacion, ObtenProyecto()->objetivoSennalizacion));
    // The plan must hold a copy, not the project's pointer: the next PonObjetivoPlano frees the
    // plan's record and would take the project's with it.
    EXPECT_NE(plano->objetivoSennalizacion, ObtenProyecto()->objetivoSennalizacion);
  }
}

// A plan with its own objective starts following when name and values both match. The comparison
// ignores names, so the synchronisation has to check the name separately, without regard to letter
// case.
TEST_F(SincronizaObjetivoSennalizacion, UnPlanoPropioDelMismoNombreYValoresPasaASeguirAlProyecto) {
  struct Caso {
    const char *que;
    std::function<void(ObjetivoSennalizacion &)> cambia;
    bool sigue;
  } casos[] = {
      {"equal, name in other letter case", [](ObjetivoSennalizacion &o) { o.nombre = "cte"; }, true},
      {"within 1e-5", [](ObjetivoSennalizacion &o) { o.iluminanciaRotuloExterno -= 0.5e-5; }, true},
      {"fixed distance under another rule",
       [](ObjetivoSennalizacion &o) {
         o.regla = REGLA_CTE;
         o.distanciaVisionFija = 1.0;
       },
       false}, // the rule itself differs from the project's FIJA
      {"another name", [](ObjetivoSennalizacion &o) { o.nombre = "PROPIO"; }, false},
      {"a cone angle beyond 1e-5", [](ObjetivoSennalizacion &o) { o.anguloCono += 2e-5; }, false},
      {"a flag", [](ObjetivoSennalizacion &o) { o.sennalizarRecorridos = 1; }, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    PonObjetivoPlano(false, c.cambia);
    // Copied as text, since the synchronisation could replace the record that holds it.
    const std::string antes = plano->objetivoSennalizacion->nombre.value_or("");
    EXPECT_EQ(ActualizaObjetivosPlano(plano), c.sigue ? 1 : 0);
    EXPECT_EQ(plano->sigueObjetivoSennalizacionProyecto, c.sigue ? 1 : 0);
    // Here a result of 1 means that the follow flag changed: a plan named "cte" stays "cte" and
    // does not take the project's "CTE".
    EXPECT_EQ(plano->objetivoSennalizacion->nombre.value_or(""), antes); // its own record is kept
  }
}

TEST_F(SincronizaObjetivoSennalizacion, LaDistanciaFijaNoCuentaFueraDeLaReglaFija) {
  // Must come before PonObjetivoPlano, which copies the rule from the project. Both sides then
  // have EN1838, and 1.0 against 12.5 does not keep the plan from following.
  ObtenProyecto()->objetivoSennalizacion->regla = REGLA_EN1838;
  PonObjetivoPlano(false, [](ObjetivoSennalizacion &o) { o.distanciaVisionFija = 1.0; });
  EXPECT_EQ(ActualizaObjetivosPlano(plano), 1);
  EXPECT_EQ(plano->sigueObjetivoSennalizacionProyecto, 1);
}

TEST_F(SincronizaObjetivoSennalizacion, CadaSincronizacionSoloTocaSuClaseDeObjetivo) {
  Proyecto *p = ObtenProyecto();
  ASSERT_TRUE(p->objetivo);
  // Both follow flags are set, so a lighting objective left behind by the signage call is not
  // explained by a plan that does not follow.
  plano->sigueObjetivoProyecto = 1;
  PonObjetivoPlano(true, [](ObjetivoSennalizacion &) {});
  p->objetivo->iluminanciaPlano += 1.0;
  // Both project objectives move by 1.0, far beyond the tolerance, so each synchronisation has
  // something to copy.
  p->objetivoSennalizacion->distanciaTecho += 1.0;

  // The signage objective saved in the project reaches the plan; its lighting waits.
  EXPECT_EQ(SincronizaObjetivoSennalizacionPlano(plano), 1);
  EXPECT_TRUE(ComparaObjetivosSennalizacion(plano->objetivoSennalizacion, p->objetivoSennalizacion));
  EXPECT_NE(ComparaObjetivosIluminacion(plano->objetivo, p->objetivo), 1);
  // A repeated call finds the values in line and reports no change.
  EXPECT_EQ(SincronizaObjetivoSennalizacionPlano(plano), 0);

  EXPECT_EQ(SincronizaObjetivoPlano(plano), 1);
  EXPECT_EQ(ComparaObjetivosIluminacion(plano->objetivo, p->objetivo), 1);
  EXPECT_NE(plano->objetivo, p->objetivo);
  EXPECT_EQ(SincronizaObjetivoPlano(plano), 0);
  // With no plan there is nothing to update, which counts as no change, not as an error.
  EXPECT_EQ(SincronizaObjetivoPlano(nullptr), 0);
  EXPECT_EQ(SincronizaObjetivoSennalizacionPlano(nullptr), 0);
}
