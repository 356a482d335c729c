// The per-plan results summary: the record's snapshot of a plan, its lighting block and its
// signage blocks per category, and the program-wide list that the reports read.
#include "luminarias_prueba.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/estadisticas_recorridos.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/resultados.h"
#include "core/gestor_productos.h"
#include "core/objetivo_sennalizacion.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"

#include <cstring>

using plano_prueba::AnnadeRecinto;
using plano_prueba::AnnadeRectangulo;

namespace {

// Fixture for the results record: each test starts from a 20 by 10 m area with a 3 m ceiling, two
// crossing routes and a signage objective, then adds the signs, exits and points it needs. The
// distances and counts expected below depend on these coordinates, so changing them here changes
// the numbers in the tests.
class ResultadosPlano : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    // Emptied first so that the sign codes a test uses resolve only to the cards it adds itself.
    VaciaFichasRotulo();
    Referencia("ISO", "ISOTROPA.NRL", 100.0);
    SimulaAreaTrabajo();
    // Created only when the plan has none, so an objective already in place is neither replaced
    // nor leaked.
    if (!Plan()->objetivoSennalizacion) Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    Plan()->nombre = "Planta baja";
    Plan()->alturaTecho = 3.0;
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 10);
    AnnadeRecinto(RECINTO_RECORRIDO, {{1, 5}, {19, 5}});
    AnnadeRecinto(RECINTO_RECORRIDO, {{5, 1}, {5, 9}});
  }
  // Turns an ordinary luminaire into a sign by giving it a face table with a code on face 0 alone.
  // The code must match a card added with AnnadeFichaRotulo, since the card's category decides
  // which signage block the sign falls into. The "ISO" reference has to exist already, which SetUp
  // takes care of.
  ProductoColocado *ColocaRotulo(double x, double y, double z, int32_t codigo) {
    ProductoColocado *p = Coloca("ISO", x, y, z);
    p->tablaRotulos = CreaTablaCarasRotulo();
    p->tablaRotulos->caras[0].codigoRotulo = codigo;
    p->carasConRotulo = 1;
    p->tablaRotulos->caras[0].normal[1] = -1.0;
    return p;
  }
  // The exit list is made on first use, because the plan may hold none until then.
  void AnnadeSalida(double x, double y) {
    if (!Plan()->salidas) Plan()->salidas = CreaListaSalidas();
    ListaAnnade(Plan()->salidas, CreaSalida(SALIDA_HABITUAL, x, y));
  }
  // A requerida of -1 gives the point no level of its own, so the plan objective's level applies.
  // The calculada value is written by hand, which lets a test check the counting without running a
  // calculation.
  PuntoSeguridad *AnnadePunto(double x, double y, int16_t tipo, double requerida, double calculada) {
    const double n[3] = {0, 0, 1};
    PuntoSeguridad *p = CreaPuntoSeguridad(tipo, x, y, 1.0, n);
    p->iluminanciaRequerida = requerida;
    p->iluminanciaCalculada = calculada;
    ListaAnnade(Plan()->puntosSeguridad, p);
    return p;
  }
  // AnadeResultadosPlano answers only a status, so the new record is fetched from the end of the
  // list. The pointer must not be used after the list is created again or destroyed, as both drop
  // the records.
  Resultados *Ultimo() { return static_cast<Resultados *>(ListaObtenUltimo(ObtenListaResultados())); }
};

TEST_F(ResultadosPlano, RegistroDeIluminacionSinSegundoPlanoNiSennalizacion) {
  AnnadeSalida(1, 1);
  AnnadeSalida(19, 9);
  AnnadePunto(2, 2, PUNTO_SEGURIDAD, -1, 0);
  // Test points stay out of the record's count: two points are added but numPuntos is 1.
  AnnadePunto(3, 2, PUNTO_PRUEBA, -1, 0);
  Coloca("ISO", 10, 5, 2.5);
  LiberaObjetivoSennalizacion(Plan()->objetivoSennalizacion);
  // Cleared after the release so that the plan keeps no dangling pointer. The record then has
  // neither a signage objective nor signage blocks.
  Plan()->objetivoSennalizacion = nullptr;
  // The calculation has to come before the record is added, as the lighting block copies what the
  // grids hold at that moment.
  PreparaCalculoPlano();
  ASSERT_EQ(CalculaPlanoActual(), 0);

  EXPECT_EQ(AnadeResultadosPlano(Plan()), -1) << "no list yet";
  CreaListaResultados();
  ASSERT_EQ(AnadeResultadosPlano(Plan()), 0);
  Resultados *r = Ultimo();
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->idPlano, Plan()->identificador);
  EXPECT_EQ(r->nombrePlano, "Planta baja");
  EXPECT_EQ(r->numRecorridos, 2);
  EXPECT_EQ(r->numPuntos, 1);
  EXPECT_EQ(r->numSalidas, 2);
  ASSERT_NE(r->objetivoIluminacion, nullptr);
  // The record owns a separate copy of the objective, not the plan's pointer.
  EXPECT_NE(r->objetivoIluminacion, Plan()->objetivo);
  EXPECT_EQ(r->objetivoSennalizacion, nullptr);
  EXPECT_EQ(r->sennalizacion, nullptr);

  ASSERT_NE(r->iluminacion, nullptr);
  RejillaCalculo *g1 = ObtenRejillaCalculo(1);
  ResultadosCalculo *enRejilla = ObtenResultadosRejilla(g1);
  ASSERT_NE(r->iluminacion->primeros, nullptr);
  // Exact equality is intended: the figures are copied from the grid, not worked out again.
  EXPECT_EQ(r->iluminacion->primeros->minimo, enRejilla->minimo);
  EXPECT_EQ(r->iluminacion->primeros->maximo, enRejilla->maximo);
  EXPECT_EQ(r->iluminacion->primeros->media, enRejilla->media);
  EXPECT_GT(r->iluminacion->primeros->maximo, 0.0);
  // With a single calculation height the second block is null, while its surfaces are 0 and not
  // -1.
  EXPECT_EQ(r->iluminacion->segundos, nullptr);
  EXPECT_EQ(r->iluminacion->superficieSegunda, 0.0);
  EXPECT_EQ(r->iluminacion->superficieCumpleSegunda, 0.0);
  EXPECT_EQ(r->iluminacion->superficiePrimera, CalculaSuperficieRejilla(g1));
  EXPECT_GT(r->iluminacion->superficiePrimera, 0.0);
  EXPECT_EQ(r->iluminacion->superficieCumplePrimera, CalculaSuperficieCumpleObjetivo(g1));
  EXPECT_EQ(r->iluminacion->recorridosMinimo, CuentaRecorridosCumplenMinimo(g1));
  EXPECT_EQ(r->iluminacion->recorridosMedia, CuentaRecorridosCumplenMedia(g1));
  EXPECT_EQ(r->iluminacion->recorridosUniformidad, CuentaRecorridosCumplenUniformidad(g1));

  // A snapshot: later changes to the grid do not reach it.
  const double antes = r->iluminacion->primeros->maximo;
  enRejilla->maximo = antes + 100.0;
  EXPECT_EQ(r->iluminacion->primeros->maximo, antes);
}

TEST_F(ResultadosPlano, SegundoPlanoCopiaSusResultados) {
  // A height of zero or more switches on the second plane. It is set before the calculation so
  // that both grids are filled.
  Objetivo()->alturaSegundoPlano = 1.0;
  Coloca("ISO", 10, 5, 2.5);
  PreparaCalculoPlano();
  ASSERT_EQ(CalculaPlanoActual(), 0);
  CreaListaResultados();
  ASSERT_EQ(AnadeResultadosPlano(Plan()), 0);
  const ResultadosIluminacion *i = Ultimo()->iluminacion;
  ASSERT_NE(i->segundos, nullptr);
  EXPECT_EQ(i->segundos->maximo, ObtenResultadosRejilla(ObtenRejillaCalculo(2))->maximo);
  EXPECT_NE(i->segundos->maximo, i->primeros->maximo) << "the planes are at different heights";
  EXPECT_GT(i->superficieSegunda, 0.0);
}

TEST_F(ResultadosPlano, BloquesEvacEInforDeSennalizacion) {
  AnnadeFichaRotulo(1, "EVAC", "INT");
  AnnadeFichaRotulo(4, "INFOR", "FOT");
  ObjetivoSennalizacion *o = Plan()->objetivoSennalizacion;
  // With a limit of 10 m, only the exit 6 m away is counted in salidasVistas.
  o->distanciaSalidaRotulo = 10.0;
  o->iluminanciaRotuloExterno = -1.0;
  ColocaRotulo(2, 3, 2.5, 1);
  ColocaRotulo(8, 3, 2.2, 4);
  AnnadeSalida(2, 9);  // 6 m from the EVAC sign
  AnnadeSalida(18, 3); // 16 m: seen, but beyond the objective's distance
  CreaListaResultados();
  // No grid calculation has run here: the signage blocks are built from the plan's signs, exits
  // and points alone.
  ASSERT_EQ(AnadeResultadosPlano(Plan()), 0);
  Resultados *r = Ultimo();
  ASSERT_NE(r->objetivoSennalizacion, nullptr);
  ASSERT_NE(r->sennalizacion, nullptr);
  ASSERT_EQ(ListaObtenNumElementos(r->sennalizacion), 2);
  auto *evac = static_cast<ResultadosSennalizacion *>(ListaObtenPrimero(r->sennalizacion));
  auto *infor = static_cast<ResultadosSennalizacion *>(ListaObtenUltimo(r->sennalizacion));
  EXPECT_EQ(evac->categoria, "EVAC");
  EXPECT_EQ(infor->categoria, "INFOR");
  EXPECT_EQ(ListaBusca(r->sennalizacion, "INFOR"), infor);
  EXPECT_EQ(ListaBusca(r->sennalizacion, "FIRE"), nullptr);

  EXPECT_EQ(evac->salidasVistas, 1);
  // -1 means that the figure does not apply to the category, as distinct from a count of 0.
  EXPECT_EQ(evac->puntosCubiertos, -1);
  EXPECT_DOUBLE_EQ(evac->alturaMinima, 2.5);
  EXPECT_DOUBLE_EQ(evac->alturaMaxima, 2.5);
  // Ceiling height less sign height: 3.0 - 2.5 = 0.5.
  EXPECT_NEAR(evac->distanciaTecho, 0.5, 1e-12);
  // The farthest exit seen, from (2, 3) to (18, 3), is reported even though it lies past the 10 m
  // limit and is missing from the count.
  EXPECT_DOUBLE_EQ(evac->distanciaSalidas, 16.0);
  EXPECT_EQ(evac->distanciaPuntos, -1.0);
  EXPECT_EQ(evac->luxMinimo, -1.0) << "no externally lit EVAC sign";

  EXPECT_EQ(infor->salidasVistas, -1);
  EXPECT_EQ(infor->recorridosCubiertos, -1);
  EXPECT_EQ(infor->puntosCubiertos, -1);
  EXPECT_EQ(infor->distanciaSalidas, -1.0);
  EXPECT_EQ(infor->distanciaPuntos, -1.0);
  EXPECT_DOUBLE_EQ(infor->alturaMinima, 2.2);
  EXPECT_GE(infor->luxMinimo, 0.0) << "a photoluminescent sign gets its lux measured";
  // Each category has one sign here, and a distance between signs needs two.
  for (auto *b : {evac, infor}) EXPECT_EQ(b->distanciaEntreRotulos, -1.0);

  // The borrowed tracer is gone and the plan's elements are back in the window's mapping.
  EXPECT_EQ(ObtenGestorSennalizacion().ObtenTrazador(), nullptr);
}

TEST_F(ResultadosPlano, BloqueFireCuentaPuntos) {
  AnnadeFichaRotulo(3, "FIRE", "INT");
  Plan()->objetivoSennalizacion->distanciaPuntoSeguridadRotulo = 10.0;
  ColocaRotulo(2, 3, 2.5, 3);
  AnnadePunto(2, 8, PUNTO_EXTINTOR, -1, -1);
  AnnadePunto(30, 8, PUNTO_SEGURIDAD, -1, -1); // off the plan: never seen
  CreaListaResultados();
  ASSERT_EQ(AnadeResultadosPlano(Plan()), 0);
  ASSERT_EQ(ListaObtenNumElementos(Ultimo()->sennalizacion), 1);
  auto *fire = static_cast<ResultadosSennalizacion *>(ListaObtenPrimero(Ultimo()->sennalizacion));
  EXPECT_EQ(fire->categoria, "FIRE");
  EXPECT_EQ(fire->puntosCubiertos, 1);
  EXPECT_EQ(fire->salidasVistas, -1);
  // From (2, 3) to (2, 8) is 5 m. The unseen point, more than 28 m away, does not enter the
  // distance.
  EXPECT_DOUBLE_EQ(fire->distanciaPuntos, 5.0);
  EXPECT_EQ(fire->distanciaSalidas, -1.0);
}

TEST_F(ResultadosPlano, ListaDelProgramaYRegistrosVacios) {
  // Destroying twice checks that the call tolerates having no list and leaves the pointer null.
  DestruyeListaResultados();
  DestruyeListaResultados();
  EXPECT_EQ(ObtenListaResultados(), nullptr);
  CreaListaResultados();
  ASSERT_EQ(AnadeResultadosPlano(Plan()), 0);
  // A null plan is not an error: it answers 0 and still adds a record, an empty one. Only a
  // missing list gives -1.
  ASSERT_EQ(AnadeResultadosPlano(nullptr), 0);
  Resultados *vacio = Ultimo();
  EXPECT_EQ(vacio->idPlano[0], '\0');
  EXPECT_FALSE(vacio->nombrePlano);
  EXPECT_EQ(vacio->numRecorridos, 0);
  EXPECT_EQ(vacio->objetivoIluminacion, nullptr);
  EXPECT_EQ(vacio->iluminacion, nullptr);
  EXPECT_EQ(vacio->sennalizacion, nullptr);
  EXPECT_EQ(ListaObtenNumElementos(ObtenListaResultados()), 2);
  // Records are looked up by plan identifier, so the empty record added second does not get in the
  // way.
  EXPECT_EQ(ListaBusca(ObtenListaResultados(), Plan()->identificador),
            ListaObtenPrimero(ObtenListaResultados()));

  Plan()->nombre.clear();
  ASSERT_EQ(AnadeResultadosPlano(Plan()), 0);
  EXPECT_FALSE(Ultimo()->nombrePlano) << "a plan without a name gives an empty record";

  // A second creation drops the old records.
  CreaListaResultados();
  EXPECT_EQ(ListaObtenNumElementos(ObtenListaResultados()), 0);
  DestruyeListaResultados();
  EXPECT_EQ(ObtenListaResultados(), nullptr);
}

// A point is judged against its own required level when it has one, otherwise against the
// objective's. The calculated value is first rounded to two decimals, so 4.994 fails a level of 5
// and 4.996 meets it.
TEST_F(ResultadosPlano, PuntosQueCumplenSuIluminancia) {
  Objetivo()->iluminanciaPuntosSeguridad = 5.0;
  AnnadePunto(1, 1, PUNTO_SEGURIDAD, -1, 5.0);         // objective's 5: met
  AnnadePunto(1, 1, PUNTO_SEGURIDAD, -1, 4.994);       // 4.99 < 5
  AnnadePunto(1, 1, PUNTO_EXTINTOR, -1, 4.996);        // rounds to 5.00: met
  AnnadePunto(1, 1, PUNTO_CUADRO_ELECTRICO, 2.0, 2.5); // its own 2: met
  AnnadePunto(1, 1, PUNTO_SEGURIDAD, 10.0, 6.0);       // its own 10: not met
  AnnadePunto(1, 1, PUNTO_PRUEBA, -1, 50.0);           // test points never count
  EXPECT_EQ(CuentaPuntosCumplenIluminancia(Plan()), 3);
  Objetivo()->iluminanciaPuntosSeguridad = -1.0; // not set: met
  // Without an objective level the 4.994 point is met as well, making 4. The point that asks for
  // 10 on its own account still fails with 6.
  EXPECT_EQ(CuentaPuntosCumplenIluminancia(Plan()), 4);
  EXPECT_EQ(CuentaPuntosCumplenIluminancia(nullptr), 0);
}

} // namespace
