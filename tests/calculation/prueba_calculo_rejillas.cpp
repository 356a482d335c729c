// The grid calculation of a plan: both measuring heights, values against the point-source law,
// obstacles and pedestals, moving the whole plan, the user's interruption and the messages.
#include "luminarias_prueba.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/estadisticas_recorridos.h"
#include "core/comprobar_valores.h"
#include "core/punto_seguridad.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"
#include "platform/hilos_calculo.h"

#include "comun/estado_vectorial_prueba.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

using plano_prueba::AnnadeRectangulo;

namespace {

class CalculoRejillas : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    LimpiaCajasMostradas();
    Referencia("ISO", "ISOTROPA.NRL", 100.0);
  }
  // A 10 × 8 m room with a pedestal and an obstacle, two luminaires.
  void Sala(double dx = 0, double dy = 0) {
    AnnadeRectangulo(RECINTO_AREA, dx + 0, dy + 0, dx + 10, dy + 8);
    AnnadeRectangulo(RECINTO_PEANA, dx + 1, dy + 1, dx + 3, dy + 3);
    AnnadeRectangulo(RECINTO_OBSTACULO, dx + 6, dy + 5, dx + 7, dy + 7);
    Coloca("ISO", dx + 2.5, dy + 4, 2.8);
    Coloca("ISO", dx + 8, dy + 3, 2.8);
  }
  double Lux(int32_t altura, double x, double y) {
    return ValorCeldaEnPunto(ObtenRejillaCalculo(altura), x, y);
  }
};

} // namespace

TEST_F(CalculoRejillas, DosAlturasLlenanAmbasRejillasSegunLaLeyDelCuadrado) {
  Sala();
  Objetivo()->alturaPlano = 0.0;
  Objetivo()->alturaSegundoPlano = 1.0;
  Plan()->alturaPeana = 0.5;
  ASSERT_NO_FATAL_FAILURE(CalculaConCeldas(0.5));

  const double I0 = I0Isotropa();
  auto esperado = [&](double x, double y, double z) {
    double e = 0;
    for (auto [lx, ly] : {std::pair{2.5, 4.0}, {8.0, 3.0}}) {
      const double h = 2.8 - z, d2 = (x - lx) * (x - lx) + (y - ly) * (y - ly);
      e += 0.001 * I0 * 100.0 * h / std::pow(d2 + h * h, 1.5);
    }
    return e;
  };
  // A node on the floor at both heights (stored in hundredths, truncated).
  EXPECT_NEAR(Lux(1, 5.0, 4.0), esperado(5.0, 4.0, 0.0), 0.0100001);
  EXPECT_NEAR(Lux(2, 5.0, 4.0), esperado(5.0, 4.0, 1.0), 0.0100001);
  // On the pedestal the plane heights stand on its 0.5 m.
  EXPECT_NEAR(Lux(1, 2.0, 2.0), esperado(2.0, 2.0, 0.5), 0.0100001);
  EXPECT_NEAR(Lux(2, 2.0, 2.0), esperado(2.0, 2.0, 1.5), 0.0100001);
  // The obstacle and the outside get no value.
  EXPECT_EQ(Lux(1, 6.5, 6.0), -1.0);
  EXPECT_EQ(Lux(1, 12.0, 4.0), -1.0);

  const ResultadosCalculo *plan = ObtenResultadosPlanoActual();
  const ResultadosCalculo &r1 = ObtenRejillaCalculo(1)->resultados, &r2 = ObtenRejillaCalculo(2)->resultados;
  EXPECT_DOUBLE_EQ(plan->maximo, std::max(r1.maximo, r2.maximo));
  EXPECT_DOUBLE_EQ(plan->minimo, std::min(r1.minimo, r2.minimo));
  EXPECT_DOUBLE_EQ(plan->lumenesTotales, 200.0);
  EXPECT_GT(r1.minimo, 0.0);
}

TEST_F(CalculoRejillas, MoverTodoElPlanoNoCambiaNada) {
  auto calcula = [this](double dx, double dy) {
    LiberaContenidoPlano(Plan());
    ReiniciaPlanoActual();
    Objetivo()->alturaPlano = 0.0;
    Sala(dx, dy);
    PreparaCalculoPlano();
    PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.5);
    EXPECT_EQ(CalculaPlanoActual(), 0);
    return *ObtenResultadosPlanoActual();
  };
  const ResultadosCalculo a = calcula(0, 0), b = calcula(10.0, -20.0);
  EXPECT_NEAR(a.minimo, b.minimo, 1e-9);
  EXPECT_NEAR(a.maximo, b.maximo, 1e-9);
  EXPECT_NEAR(a.media, b.media, 1e-9);
  EXPECT_NEAR(a.uniformidad, b.uniformidad, 1e-9);
}

TEST_F(CalculoRejillas, EscInterrumpeYDejaLasRejillasInvalidas) {
  Sala();
  PreparaCalculoPlano();
  QWidget ventana;
  QCoreApplication::postEvent(&ventana, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  // The question's default button is Yes.
  EXPECT_EQ(CalculaPlanoActual(), 1);
  EXPECT_FALSE(SonRejillasValidas());
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(ObtenCajasMostradas().front().texto, TextoCadena(30));

  // No goes on from the same node.
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDNO; });
  QCoreApplication::postEvent(&ventana, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_EQ(CalculaPlanoActual(), 0);
  EXPECT_TRUE(SonRejillasValidas());
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
}

// A grid that was never dimensioned keeps its placeholder nodes with no columns or rows: the
// calculation fails instead of stepping rows by a division by zero (or writing past its nodes).
TEST_F(CalculoRejillas, RejillasSinDimensionarFallan) {
  Sala();
  Objetivo()->alturaPlano = 0.0;
  Objetivo()->alturaSegundoPlano = 1.0;
  struct Caso {
    int32_t rejilla, columnas, filas;
  } casos[] = {{1, 0, 0}, {1, 12, 0}, {1, 0, 9},
               {2, 0, 0}, {2, 12, 0}, {1, 5000, 5000}}; // the last: more nodes than held
  for (const Caso &c : casos) {
    SCOPED_TRACE(testing::Message() << c.rejilla << ": " << c.columnas << " x " << c.filas);
    PreparaCalculoPlano();
    ASSERT_EQ(DimensionaRejilla(ObtenRejillaCalculo(1)), 0);
    ASSERT_EQ(DimensionaRejilla(ObtenRejillaCalculo(2)), 0);
    RejillaCalculo *g = ObtenRejillaCalculo(c.rejilla);
    ASSERT_FALSE(g->nodos.empty());
    g->columnas = c.columnas;
    g->filas = c.filas;
    EXPECT_EQ(CalculaRejillasCon(nullptr, nullptr), -1);
    EXPECT_FALSE(SonRejillasValidas());
  }
  // Freshly created grids hold only their placeholder.
  ASSERT_EQ(IniciaRejillasCalculo(), 0);
  ASSERT_FALSE(ObtenRejillaCalculo(1)->nodos.empty());
  EXPECT_EQ(ObtenRejillaCalculo(1)->columnas, 0);
  EXPECT_EQ(CalculaRejillasCon(nullptr, nullptr), -1);
}

TEST_F(CalculoRejillas, PlanoDemasiadoGrandeYProgreso) {
  static std::vector<std::string> textos;
  textos.clear();
  FuncionesInterfazCalculo f;
  f.ponTextoBarraEstado = [](const char *t, int32_t panel) {
    if (panel == 5) textos.emplace_back(t);
  };
  PonFuncionesInterfazCalculo(f);
  Sala();
  PreparaCalculoPlano();
  ASSERT_EQ(CalculaPlanoActual(), 0);
  EXPECT_GE(textos.size(), 90u);
  EXPECT_LE(textos.size(), 101u);
  ASSERT_FALSE(textos.empty());
  // The spare last row and column are never reached: the last text is in the nineties.
  EXPECT_EQ(textos.back().substr(0, 3), "  9") << textos.back();
  EXPECT_NE(textos.back().find(TextoCadena(722)), std::string::npos);

  AnnadeRectangulo(RECINTO_AREA, 0, 0, 30000, 30000);
  PreparaCalculoPlano();
  LimpiaCajasMostradas();
  EXPECT_EQ(CalculaPlanoActual(), 2);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(500));
}

TEST_F(CalculoRejillas, PuntosSobrePlanosHorizontalesYVerticales) {
  SimulaAreaTrabajo();
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  Coloca("ISO", 5, 5, 3.0);
  const double n[3] = {0, 0, 1};
  PuntoSeguridad *suelo = CreaPuntoSeguridad(PUNTO_SEGURIDAD, 7, 5, 1.0, n);
  const double v[3] = {-1, 0, 0};
  PuntoSeguridad *frente = CreaPuntoSeguridad(PUNTO_SEGURIDAD, 7, 5, 1.0, v);
  const double w[3] = {1, 0, 0};
  PuntoSeguridad *espalda = CreaPuntoSeguridad(PUNTO_SEGURIDAD, 7, 5, 1.0, w);
  PuntoSeguridad *girado = CreaPuntoSeguridad(PUNTO_SEGURIDAD, 5, 7, 1.0, w);
  girado->orientacion = PI_MEDIOS; // +x turned a quarter: +y, away from the luminaire
  for (PuntoSeguridad *p : {suelo, frente, espalda, girado}) ListaAnnade(Plan()->puntosSeguridad, p);
  ASSERT_EQ(CalculaIluminanciaPuntos(), 0);
  const double I0 = I0Isotropa(), r2 = 2.0 * 2.0 + 2.0 * 2.0, r = std::sqrt(r2);
  EXPECT_NEAR(suelo->iluminanciaCalculada, 0.001 * I0 * 100 * (2.0 / r) / r2, 1e-9);
  EXPECT_NEAR(frente->iluminanciaCalculada, 0.001 * I0 * 100 * (2.0 / r) / r2, 1e-9);
  EXPECT_EQ(espalda->iluminanciaCalculada, 0.0);
  EXPECT_EQ(girado->iluminanciaCalculada, 0.0);

  // Away from 45° the two planes part: cos = h / r on the floor, d / r on the wall facing the
  // luminaire (h = 2 m below it, d along x).
  for (double d : {0.5, 1.0, 3.5}) {
    const double frenteX[3] = {-1, 0, 0};
    PuntoSeguridad *h = CreaPuntoSeguridad(PUNTO_SEGURIDAD, 5 + d, 5, 1.0, n);
    PuntoSeguridad *v = CreaPuntoSeguridad(PUNTO_SEGURIDAD, 5 + d, 5, 1.0, frenteX);
    ListaAnnade(Plan()->puntosSeguridad, h);
    ListaAnnade(Plan()->puntosSeguridad, v);
    ASSERT_EQ(CalculaIluminanciaPuntos(), 0);
    const double q2 = 4.0 + d * d, q = std::sqrt(q2);
    EXPECT_NEAR(h->iluminanciaCalculada, 0.001 * I0 * 100 * (2.0 / q) / q2, 1e-9) << d;
    EXPECT_NEAR(v->iluminanciaCalculada, 0.001 * I0 * 100 * (d / q) / q2, 1e-9) << d;
  }

  // A sign face: its own luminaire never lights it.
  ProductoColocado *rotulo = Coloca("ISO", 5, 8, 2.0);
  CaraRotulo cara;
  cara.normal[0] = 0;
  cara.normal[1] = -1;
  cara.normal[2] = 0;
  cara.centro[0] = 5;
  cara.centro[1] = 8;
  const double conOtra = CalculaIluminanciaRotulo(&cara, rotulo);
  EXPECT_GT(conOtra, 0.0);
  LiberaProductoColocado(static_cast<ProductoColocado *>(
      ListaBorraElemento(Plan()->productos, ListaObtenPrimero(Plan()->productos))));
  EXPECT_EQ(CalculaIluminanciaRotulo(&cara, rotulo), 0.0) << "only its own luminaire is left";
}

TEST_F(CalculoRejillas, LaFotometriaEsLaQueLaBaseDelProyectoRegistraParaElPlano) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
  Referencia("LAM", "LAMBERT.NRL", 100.0);
  Coloca("ISO", 3, 4, 2.8);
  // On the plan but without its row in the project database: its file is not loaded.
  ProductoColocado *sinFila = CreaProductoColocado();
  sinFila->referencia = "LAM";
  sinFila->x = 7;
  sinFila->y = 4;
  sinFila->z = 2.8;
  ListaAnnade(Plan()->productos, sinFila);
  PreparaCalculoPlano();
  LimpiaCajasMostradas();
  ASSERT_EQ(CalculaPlanoActual(), 0);
  EXPECT_EQ(ObtenListaSinFotometria(), "LAM");
  EXPECT_GT(Lux(1, 3, 4), 0.0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find(TextoCadena(257)), std::string::npos);
  EXPECT_EQ(BuscaFotometria("LAMBERT.NRL"), nullptr) << "released after the calculation";

  // Without a project database nothing can be loaded: every luminaire is reported and lights
  // nothing, and the calculation itself still succeeds.
  DestruyeModuloDatos();
  ASSERT_EQ(CalculaPlanoActual(), 0);
  EXPECT_EQ(ObtenListaSinFotometria(), "ISO,LAM");
  EXPECT_EQ(Lux(1, 3, 4), 0.0);
}

TEST_F(CalculoRejillas, LosRecorridosSeMidenEnLaPrimeraRejilla) {
  Sala();
  Recinto *ruta = plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{0.5, 4.5}, {9.5, 4.5}});
  ruta->cerrado = 0;
  Objetivo()->alturaSegundoPlano = 1.0;
  PreparaCalculoPlano();
  ASSERT_EQ(CalculaPlanoActual(), 0);
  RejillaCalculo *g1 = ObtenRejillaCalculo(1), *g2 = ObtenRejillaCalculo(2);
  const ResultadosCalculo &r1 = g1->resultados, &r2 = g2->resultados;
  EXPECT_GT(r1.minimoRecorridos, 0.0);
  EXPECT_GE(r1.mediaMinimaRecorrido, r1.minimoRecorridos);
  EXPECT_GE(r1.uniformidadMaximaRecorrido, 1.0);
  EXPECT_DOUBLE_EQ(r1.minimoRecorridos, CalculaMinimoRecorridos(g1));
  EXPECT_DOUBLE_EQ(r1.mediaMinimaRecorrido, CalculaMinimaMediaRecorridos(g1));
  EXPECT_DOUBLE_EQ(r1.uniformidadMaximaRecorrido, CalculaMaximaUniformidadRecorridos(g1));
  // The second grid's results carry the first grid's route values, not its own.
  EXPECT_NE(CalculaMinimoRecorridos(g2), r1.minimoRecorridos);
  EXPECT_DOUBLE_EQ(r2.minimoRecorridos, r1.minimoRecorridos);
  EXPECT_DOUBLE_EQ(r2.mediaMinimaRecorrido, r1.mediaMinimaRecorrido);
  EXPECT_DOUBLE_EQ(r2.uniformidadMaximaRecorrido, r1.uniformidadMaximaRecorrido);
}

TEST_F(CalculoRejillas, SinNodosSobreLasAreasNoQuedanRejillasValidas) {
  // An obstacle covering the whole area: every node is on the obstacle or outside.
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
  AnnadeRectangulo(RECINTO_OBSTACULO, -1, -1, 11, 9);
  Coloca("ISO", 5, 4, 2.8);
  PreparaCalculoPlano();
  ASSERT_EQ(CalculaPlanoActual(), 0);
  EXPECT_FALSE(SonRejillasValidas());
  const ResultadosCalculo &r = ObtenRejillaCalculo(1)->resultados;
  EXPECT_EQ(r.minimo, 0.0);
  EXPECT_EQ(ObtenRejillaCalculo(1)->celdasCalculadas, 0);
  EXPECT_TRUE(std::isfinite(r.lumenesPorMetroCuadrado));
  EXPECT_EQ(r.minimoRecorridos, -1.0);
  EXPECT_EQ(ObtenResultadosPlanoActual()->minimo, r.minimo);
  EXPECT_EQ(ObtenResultadosPlanoActual()->maximo, r.maximo);
}

TEST_F(CalculoRejillas, SoloLucenLosProductosCalculablesYCuentanSusLumenesDeEmergencia) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
  Referencia("SINEM", "ISOTROPA.NRL", 100.0)->Lumenemerg = -1.0;
  const struct {
    const char *caso, *referencia;
    uint16_t tipo, conectada;
    bool luce;
    double lumenes;
  } casos[] = {
      {"calculable luminaire", "ISO", 0, 0, true, 100.0},
      {"centrally supplied, connected", "ISO", 5, 1, true, 100.0},
      {"centrally supplied, not connected", "ISO", 5, 0, false, 0.0},
      {"marker light", "ISO", 4, 0, false, 100.0},
      {"non-calculable luminaire", "ISO", 3, 0, false, 100.0},
      {"reference without emergency lumens", "SINEM", 0, 0, true, 0.0},
  };
  for (const auto &c : casos) {
    while (void *anterior = ListaExtraePrimero(Plan()->productos))
      LiberaProductoColocado(static_cast<ProductoColocado *>(anterior));
    ProductoColocado *p = Coloca(c.referencia, 5, 4, 2.8);
    p->tipo = c.tipo;
    p->centralizada = c.conectada;
    PreparaCalculoPlano();
    ASSERT_EQ(CalculaPlanoActual(), 0) << c.caso;
    EXPECT_EQ(Lux(1, 5, 4) > 0.0, c.luce) << c.caso;
    EXPECT_EQ(ObtenRejillaCalculo(1)->resultados.lumenesTotales, c.lumenes) << c.caso;
  }
}

// The interface's painting (status bar, result rows) returns with the vector registers' upper
// halves in use, as Qt's 256-bit drawing code does; the node loop clears them after every call up
// into the interface, so the nodes after it run their trigonometry at full speed. Seen here as
// the state each callback finds when it is called again.
TEST_F(CalculoRejillas, ElBucleDeNodosLimpiaElEstadoVectorialQueDejaLaInterfaz) {
  if (!estado_vectorial_prueba::SePuedeObservar())
    GTEST_SKIP() << "the processor does not report the state in use";
  static std::vector<bool> sucioAlVolver;
  static int llamadas = 0;
  sucioAlVolver.clear();
  llamadas = 0;
  auto pintaYEnsucia = [] {
    // Found at each call: what the loop did since the previous one.
    if (llamadas++ > 0) sucioAlVolver.push_back(estado_vectorial_prueba::MitadesSuperioresEnUso());
    estado_vectorial_prueba::EnsuciaMitadesSuperiores();
  };
  static void (*pinta)() = nullptr;
  pinta = pintaYEnsucia;
  FuncionesInterfazCalculo f;
  f.esCalculoInteractivo = [] { return true; };
  f.ponTextoBarraEstado = [](const char *, int32_t) { pinta(); };
  f.dibujaFilasResultados = [](int32_t, int32_t) { pinta(); };
  PonFuncionesInterfazCalculo(f);
  Sala();
  PreparaCalculoPlano();
  PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.5);
  ASSERT_EQ(CalculaPlanoActual(), 0);
  ASSERT_GT(sucioAlVolver.size(), 20u);
  EXPECT_EQ(std::count(sucioAlVolver.begin(), sucioAlVolver.end(), true), 0);
}

TEST_F(CalculoRejillas, ElCalculoInteractivoDibujaLasFilasDeCincoEnCinco) {
  static std::vector<std::pair<int32_t, int32_t>> bandas;
  bandas.clear();
  FuncionesInterfazCalculo f;
  f.esCalculoInteractivo = [] { return true; };
  f.dibujaFilasResultados = [](int32_t desde, int32_t hasta) { bandas.emplace_back(desde, hasta); };
  PonFuncionesInterfazCalculo(f);
  Sala();
  PreparaCalculoPlano();
  PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.5);
  ASSERT_EQ(CalculaPlanoActual(), 0);
  const int32_t filas = ObtenRejillaCalculo(1)->filas;
  ASSERT_FALSE(bandas.empty());
  EXPECT_EQ(bandas.front().first, 0);
  for (size_t i = 0; i < bandas.size(); ++i) {
    EXPECT_LE(bandas[i].second - bandas[i].first, 4) << i;
    EXPECT_EQ(bandas[i].first % 5, 0) << i;
    if (i > 0) {
      EXPECT_EQ(bandas[i].first, bandas[i - 1].second + 1) << i;
    }
  }
  // The last band ends at the last row (the spare row included when it closes a short band).
  EXPECT_EQ(bandas.back().second, filas % 5 == 0 ? filas - 1 : filas);
}

TEST_F(CalculoRejillas, PuntosSinAreasSinTrabajoYConElInterruptorDeAvisos) {
  SimulaAreaTrabajo();
  const double n[3] = {0, 0, 1};
  PuntoSeguridad *p = CreaPuntoSeguridad(PUNTO_SEGURIDAD, 5, 4, 1.0, n);
  ListaAnnade(Plan()->puntosSeguridad, p);
  ProductoColocado *iso = Coloca("ISO", 5, 4, 2.8);
  LimpiaCajasMostradas();
  // No calculation area: -2 silently, the point keeps "not calculated".
  EXPECT_EQ(CalculaIluminanciaPuntos(), -2);
  EXPECT_EQ(CalculaIluminanciaPunto(p), -2);
  EXPECT_EQ(p->iluminanciaCalculada, -1.0);
  CaraRotulo cara;
  EXPECT_EQ(CalculaIluminanciaRotulo(&cara, iso), -2.0);
  EXPECT_EQ(CalculaIluminanciaRotulo(nullptr, iso), -3.0);
  EXPECT_TRUE(ObtenCajasMostradas().empty());

  // A luminaire without photometric file: with the switch off the points are silent about it,
  // the single point still reports it.
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
  Referencia("SINF", nullptr, 100.0);
  Coloca("SINF", 2, 2, 2.8);
  DesactivaAvisoFotometrias();
  EXPECT_EQ(CalculaIluminanciaPuntos(), 0);
  EXPECT_GT(p->iluminanciaCalculada, 0.0);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_EQ(CalculaIluminanciaPunto(p), 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("SINF"), std::string::npos);
  ActivaAvisoFotometrias();
  LimpiaCajasMostradas();
  EXPECT_EQ(CalculaIluminanciaPuntos(), 0);
  EXPECT_EQ(ObtenCajasMostradas().size(), 1u);

  PonFuncionesInterfazCalculo({});
  EXPECT_EQ(CalculaIluminanciaPuntos(), -1) << "no work area";
}

TEST(ProgresoCalculo, PorcentajeRedondeaMitadesHaciaArriba) {
  // Halves go up (printf's %4.0lf would give 12, 38 … and 0).
  const struct {
    int64_t nodo, total;
    const char *texto;
  } casos[] = {{1, 8, "  13"},     {3, 8, "  38"},     {5, 8, "  63"}, {1, 200, "   1"}, {7, 8, "  88"},
               {199, 200, " 100"}, {200, 200, " 100"}, {0, 0, "   0"}, {1, 3, "  33"}};
  for (const auto &c : casos)
    EXPECT_EQ(FormateaPorcentajeProgreso(c.nodo, c.total), c.texto) << c.nodo << "/" << c.total;
}

// ---------------------------------------------------------------- on every core

namespace {

// ORBEL_HILOS for the life of the object (null: unset, every core), as it was afterwards.
class HilosDePrueba {
public:
  explicit HilosDePrueba(const char *hilos) {
    if (const char *antes = std::getenv("ORBEL_HILOS")) antes_ = antes;
    if (hilos)
      setenv("ORBEL_HILOS", hilos, 1);
    else
      unsetenv("ORBEL_HILOS");
  }
  ~HilosDePrueba() {
    if (antes_)
      setenv("ORBEL_HILOS", antes_->c_str(), 1);
    else
      unsetenv("ORBEL_HILOS");
  }
  HilosDePrueba(const HilosDePrueba &) = delete;
  HilosDePrueba &operator=(const HilosDePrueba &) = delete;

private:
  std::optional<std::string> antes_;
};

// Everything a calculation leaves: both grids' nodes and counts, their results and the plan's,
// the intensity evaluations.
struct FotoCalculo {
  std::vector<int32_t> nodos[2];
  int64_t celdas[2][2] = {};
  ResultadosCalculo resultados[2] = {}, plano = {};
  double evaluaciones = 0.0;
};

FotoCalculo Fotografia() {
  FotoCalculo f;
  for (int k = 0; k < 2; ++k) {
    const RejillaCalculo *g = ObtenRejillaCalculo(k + 1);
    f.nodos[k] = g->nodos;
    f.celdas[k][0] = g->celdasCalculadas;
    f.celdas[k][1] = g->celdasObjetivo;
    f.resultados[k] = g->resultados;
  }
  f.plano = *ObtenResultadosPlanoActual();
  f.evaluaciones = ObtenContadorIntensidades();
  return f;
}

// Equal to the bit: the results compared as bytes.
void ExigeIguales(const FotoCalculo &a, const FotoCalculo &b) {
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(testing::Message() << "grid " << k + 1);
    ASSERT_EQ(a.nodos[k].size(), b.nodos[k].size());
    for (size_t i = 0; i < a.nodos[k].size(); ++i) ASSERT_EQ(a.nodos[k][i], b.nodos[k][i]) << "node " << i;
    EXPECT_EQ(a.celdas[k][0], b.celdas[k][0]);
    EXPECT_EQ(a.celdas[k][1], b.celdas[k][1]);
    EXPECT_EQ(std::memcmp(&a.resultados[k], &b.resultados[k], sizeof(ResultadosCalculo)), 0);
  }
  EXPECT_EQ(std::memcmp(&a.plano, &b.plano, sizeof(ResultadosCalculo)), 0);
  EXPECT_EQ(a.evaluaciones, b.evaluaciones);
}

} // namespace

// The nodes are computed on several threads and taken in order on this one: with 1, 2 or every
// thread, the same nodes, counts, statistics and evaluations, to the bit, on plans with walls,
// obstacles, a pedestal, a route, luminaires of every sample file turned every way, and grids
// small (one piece) and fine (many pieces).
TEST_F(CalculoRejillas, EnVariosHilosElCalculoEsElDeUnSoloHiloNodoANodo) {
  Referencia("LAM", "LAMBERT.NRL", 150.0);
  Referencia("ASI", "ASIMETRICA.NRL", 200.0);
  Referencia("BAT", "MURCIELAGO.NRL", 250.0);
  Objetivo()->alturaPlano = 0.0;
  Objetivo()->alturaSegundoPlano = 1.0;
  Objetivo()->iluminanciaPlano = 1.0;
  Objetivo()->factorMantenimiento = 0.8;
  Plan()->alturaPeana = 0.5;
  Sala();
  plano_prueba::AnnadeRecinto(RECINTO_PARED, {{0, 6}, {4, 6}})->cerrado = 0;
  plano_prueba::AnnadeRecinto(RECINTO_PARED, {{5, 0}, {5, 2.5}})->cerrado = 0;
  plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{0.5, 4.5}, {9.5, 4.5}})->cerrado = 0;
  Coloca("LAM", 1.5, 7, 2.5, 0.3, 0.7);
  Coloca("ASI", 6, 1.5, 2.6, -0.4, 2.0);
  Coloca("BAT", 9, 7, 3.0, 0.0, -1.1);
  for (const double celda : {0.5, 0.1}) {
    SCOPED_TRACE(testing::Message() << "cell " << celda);
    FotoCalculo serie;
    {
      HilosDePrueba hilos("1");
      ASSERT_NO_FATAL_FAILURE(CalculaConCeldas(celda));
      serie = Fotografia();
    }
    ASSERT_GT(serie.celdas[0][0], 0);
    ASSERT_GT(serie.evaluaciones, 0.0);
    for (const char *n : {"2", "3", static_cast<const char *>(nullptr)}) {
      SCOPED_TRACE(n ? n : "every core");
      HilosDePrueba hilos(n);
      ASSERT_NO_FATAL_FAILURE(CalculaConCeldas(celda));
      ExigeIguales(Fotografia(), serie);
    }
  }
}

// Esc in the middle of a calculation on several threads stops it there: both grids invalid, the
// progress no further than a piece beyond, and the next calculation runs whole and gives what one
// thread gives.
TEST_F(CalculoRejillas, EscAMitadDelCalculoEnVariosHilosLoDetieneYElProgramaSigue) {
  static QWidget *ventana = nullptr;
  static std::vector<std::string> textos;
  static bool pulsada = false;
  textos.clear();
  pulsada = false;
  QWidget destino;
  ventana = &destino;
  FuncionesInterfazCalculo f;
  f.ponTextoBarraEstado = [](const char *t, int32_t panel) {
    if (panel != 5) return;
    textos.emplace_back(t);
    if (!pulsada && std::atoi(t) >= 30) {
      pulsada = true;
      QCoreApplication::postEvent(ventana, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
  };
  PonFuncionesInterfazCalculo(f);
  Sala();
  Objetivo()->alturaSegundoPlano = 1.0;
  FotoCalculo serie;
  {
    HilosDePrueba hilos("1");
    pulsada = true; // no Esc this time
    ASSERT_NO_FATAL_FAILURE(CalculaConCeldas(0.1));
    serie = Fotografia();
  }
  for (const char *n : {"4", static_cast<const char *>(nullptr)}) {
    SCOPED_TRACE(n ? n : "every core");
    HilosDePrueba hilos(n);
    textos.clear();
    pulsada = false;
    PreparaCalculoPlano();
    PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.1);
    PonTamCeldaCercano(ObtenRejillaCalculo(2), 0.1);
    // The question's default button is Yes.
    EXPECT_EQ(CalculaPlanoActual(), CALCULO_INTERRUMPIDO);
    EXPECT_FALSE(SonRejillasValidas());
    EXPECT_FALSE(ObtenRejillaCalculo(1)->valida);
    EXPECT_FALSE(ObtenRejillaCalculo(2)->valida);
    ASSERT_TRUE(pulsada);
    ASSERT_FALSE(textos.empty());
    EXPECT_LT(std::atoi(textos.back().c_str()), 60) << textos.back();

    pulsada = true; // no Esc this time
    ASSERT_NO_FATAL_FAILURE(CalculaConCeldas(0.1));
    ExigeIguales(Fotografia(), serie);
  }
  ventana = nullptr;
}

// ORBEL_HILOS gives the threads when it is a whole number from 1 on; anything else means every
// core. A split loop covers every index once, with one thread or several.
TEST(HilosCalculo, ElEntornoDaLosHilosYElRepartoCubreCadaIndiceUnaVez) {
  int32_t todos = 0;
  {
    HilosDePrueba hilos(nullptr);
    todos = ObtenHilosCalculo();
  }
  ASSERT_GE(todos, 1);
  const struct {
    const char *valor;
    int32_t hilos;
  } casos[] = {{"1", 1}, {"2", 2}, {"16", 16}, {"99999", 1024}, {"", todos},
               {"0", todos}, {"-3", todos}, {"dos", todos}, {"4x", todos}};
  for (const auto &c : casos) {
    HilosDePrueba hilos(c.valor);
    EXPECT_EQ(ObtenHilosCalculo(), c.hilos) << '"' << c.valor << '"';
  }
  for (const int32_t n : {1, 3}) {
    HilosCalculo hilos(n);
    std::vector<std::atomic<int>> vistas(5000);
    hilos.Reparte(7, 5000, [&](int64_t desde, int64_t hasta) {
      for (int64_t i = desde; i < hasta; ++i) vistas[static_cast<size_t>(i)] += 1;
    });
    for (size_t i = 0; i < vistas.size(); ++i) ASSERT_EQ(vistas[i].load(), i < 7 ? 0 : 1) << n << " threads, " << i;
    EXPECT_THROW(hilos.Reparte(0, 100, [](int64_t, int64_t) { throw std::bad_alloc(); }), std::bad_alloc);
  }
}
