// The legends of the reports' plan pictures, recorded: the logarithmic positions, the illuminance
// legend's ticks and labels (its low end never below the log scale's floor, as the shading), the
// isolux legend's entries and the exits and points legend's entries.
#include "core/colores_editor.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "calculation/dibujo_resultados.h"
#include "platform/contexto_dispositivo.h"
#include "platform/destino_registro.h"
#include "rtf/leyendas_informe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PosicionLogaritmica, CasosDeLaEscala) {
  struct Caso {
    double v, bajo, alto;
    int32_t esperado;
  };
  for (const Caso &c : {Caso{1.0, 0.5, 20, 187}, Caso{0.4, 0.5, 20, 0}, Caso{25, 0.5, 20, 1000},
                        Caso{20, 0.5, 20, 1000}, Caso{0.5, 0.5, 20, 0},
                        // Ends below the floor are raised to 0.001 and 0.002.
                        Caso{0.0005, -1.0, 20, 0}, Caso{0.001, 0.0, 20, 0}, Caso{0.0015, 0.0, 0.0, 584}})
    EXPECT_EQ(CalculaPosicionLogaritmica(c.v, c.bajo, c.alto, 0, 1000), c.esperado)
        << c.v << " in " << c.bajo << " … " << c.alto;
  EXPECT_EQ(CalculaPosicionLogaritmica(1.0, 0.5, 20, 100, 1100), 287) << "from a";
}

class Leyendas : public ::testing::Test {
protected:
  void SetUp() override {
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    objetivo = ObtenObjetivoPlanoActual();
    ASSERT_NE(objetivo, nullptr);
  }
  struct Texto {
    std::string texto;
    POINT p;
  };
  static std::vector<Texto> Textos(const std::vector<LlamadaDibujo> &ll) {
    std::vector<Texto> t;
    for (const LlamadaDibujo &l : ll)
      if (l.operacion == "Texto") t.push_back({l.texto, l.puntos[0]});
    return t;
  }
  ObjetivoIluminacion *objetivo = nullptr;
};

// Objective 0.5 lx, 1000 units wide (w = 900): 0.50 first, then 1.0 (p = 169) to 20; the values
// not above the objective are skipped; "lx." after the scale.
TEST_F(Leyendas, IluminanciaMarcasDesdeElObjetivo) {
  objetivo->iluminanciaPlano = 0.5;
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  DibujaLeyenda(dc, RECT{0, 0, 1000, 200}, false);
  const std::vector<Texto> t = Textos(registro.Llamadas());
  std::vector<std::string> textos;
  for (const Texto &x : t) textos.push_back(x.texto);
  EXPECT_EQ(textos, (std::vector<std::string>{"0.50", "1.0", "3.0", "5.0", "7.5", "10", "15", "20", "lx."}));
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[0].p.x, 50);
  EXPECT_EQ(t[1].p.x, 50 + 169);
  EXPECT_EQ(t[7].p.x, 950);
  EXPECT_EQ(t[8].p.x, 980);
  EXPECT_EQ(t[0].p.y, 90) << "labels 9 steps below the top in a bitmap (y down)";
  // On a page (y up) the same layout goes downwards from the top, with the title's 5 steps.
  registro.Limpia();
  DibujaLeyenda(dc, RECT{0, -100, 1000, -300}, true);
  const std::vector<Texto> p = Textos(registro.Llamadas());
  ASSERT_GE(p.size(), 2u);
  EXPECT_EQ(p[0].texto, "Leyenda:");
  EXPECT_EQ(p[1].p.y, -100 - 140);
}

// An unset (-1) or zero objective starts the scale at the log floor, as the shading does: the
// first grey is the shading's grey of the start, and no label reads a negative illuminance.
TEST_F(Leyendas, IluminanciaSinObjetivoEmpiezaEnElPisoDeLaEscala) {
  for (double obj : {-1.0, 0.0}) {
    objetivo->iluminanciaPlano = obj;
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    DibujaLeyenda(dc, RECT{0, 0, 1000, 200}, false);
    const std::vector<Texto> t = Textos(registro.Llamadas());
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0].texto, "0.00") << obj;
    for (const Texto &x : t) EXPECT_NE(x.texto[0], '-') << obj << ": " << x.texto;
    const LlamadaDibujo *primero = nullptr;
    for (const LlamadaDibujo &l : registro.Llamadas())
      if (l.operacion == "Rectangulo") {
        primero = &l;
        break;
      }
    ASSERT_NE(primero, nullptr);
    EXPECT_EQ(primero->estado.brocha.color & 0xFFFFFF,
              DibujoResultados::ColorGrisCelda(DibujoResultados::NivelGris(obj, 20.0, 0.001)) & 0xFFFFFF)
        << "the legend's start has the shading's grey of the floor";
    EXPECT_EQ(primero->puntos[0].x, 50);
  }
  // Above 20 lx no grey step at all; the first tick at the scale's right end.
  objetivo->iluminanciaPlano = 25.0;
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  DibujaLeyenda(dc, RECT{0, 0, 1000, 200}, false);
  int rectangulos = 0;
  for (const LlamadaDibujo &l : registro.Llamadas()) rectangulos += l.operacion == "Rectangulo";
  EXPECT_EQ(rectangulos, 0);
  EXPECT_EQ(Textos(registro.Llamadas())[0].p.x, 950);
}

// Every coloured level an entry in table order; the levels of the default colour one "otros"
// entry last; then the unit.
TEST_F(Leyendas, IsoluxEntradasPorColorYOtros) {
  struct Caso {
    const char *nombre;
    double recorridos, puntos;
    std::vector<std::string> esperados;
  };
  for (const Caso &c :
       {Caso{"every level coloured", 1.0, 5.0, {"0.5", "1.0", "2.0", "5.0", "10.0", "20.0", "lx."}},
        Caso{"1 and 5 lx of the default colour",
             -1.0,
             -1.0,
             {"0.5", "2.0", "10.0", "20.0", "otros", "lx."}}}) {
    objetivo->iluminanciaPlano = 0.5;
    objetivo->minimoRecorridos = c.recorridos;
    objetivo->iluminanciaPuntosSeguridad = c.puntos;
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    DibujaLeyendaIsolux(dc, RECT{0, 0, 1500, 100}, ObtenPlanoActual(), false);
    std::vector<std::string> textos;
    std::vector<int32_t> xs;
    for (const Texto &x : Textos(registro.Llamadas())) {
      textos.push_back(x.texto);
      xs.push_back(x.p.x);
    }
    EXPECT_EQ(textos, c.esperados) << c.nombre;
    // Samples 10 steps apart, each label 5 steps after its sample.
    for (size_t i = 0; i + 1 < xs.size(); ++i)
      EXPECT_EQ(xs[i], 50 + 100 * static_cast<int32_t>(i)) << c.nombre;
    int lineasDefecto = 0;
    for (const LlamadaDibujo &l : registro.Llamadas())
      if (l.operacion == "Linea" && (l.estado.pluma.color & 0xFFFFFF) == (ColoresIndice[3] & 0xFFFFFF))
        ++lineasDefecto;
    EXPECT_EQ(lineasDefecto, c.esperados.size() == 6 ? 1 : 0) << c.nombre << ": the otros sample";
  }
}

// "FIRE" draws no exit entries and starts the points at the left edge; null draws both, the
// exits first with the gap of 30 before the points.
TEST_F(Leyendas, SalidasYPuntosSegunLaCategoria) {
  Plano *plano = ObtenPlanoActual();
  if (!plano->salidas) plano->salidas = CreaListaSalidas();
  if (!plano->puntosSeguridad) plano->puntosSeguridad = CreaListaPuntosSeguridad();
  ListaAnnade(plano->salidas, CreaSalida(SALIDA_EMERGENCIA, 1, 1));
  ListaAnnade(plano->puntosSeguridad, CreaPuntoSeguridad(0, 2, 2, 1.0, nullptr));
  auto dibuja = [&](const char *categoria) {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    DibujaLeyendaSalidas(dc, RECT{100, 0, 3000, 60}, plano, categoria);
    return registro.Llamadas();
  };
  const std::vector<LlamadaDibujo> fuego = dibuja("fire");
  std::vector<const LlamadaDibujo *> poligonos;
  for (const LlamadaDibujo &l : fuego)
    if (l.operacion == "Poligono") poligonos.push_back(&l);
  ASSERT_EQ(poligonos.size(), 1u) << "the safety point's square only";
  EXPECT_EQ(poligonos[0]->puntos[0].x, 100);
  EXPECT_EQ(poligonos[0]->puntos[0].y, 60);
  EXPECT_EQ(poligonos[0]->puntos[2].y, 48) << "upwards in a bitmap";
  ASSERT_EQ(Textos(fuego).size(), 1u);
  EXPECT_NE(Textos(fuego)[0].texto.find("Punto de Seguridad"), std::string::npos);

  const std::vector<LlamadaDibujo> todo = dibuja(nullptr);
  std::vector<const LlamadaDibujo *> p2;
  for (const LlamadaDibujo &l : todo)
    if (l.operacion == "Poligono") p2.push_back(&l);
  ASSERT_EQ(p2.size(), 2u);
  EXPECT_EQ(p2[0]->puntos.size(), 3u) << "the exit's triangle first";
  EXPECT_EQ(p2[0]->puntos[2].y, 30) << "apex up";
  EXPECT_EQ(p2[0]->estado.brocha.color & 0xFFFFFF, 0xFF0000u) << "emergency exit colour";
  EXPECT_GT(p2[1]->puntos[0].x, 100 + 30 + 30);
  EXPECT_TRUE(dibuja("INFOR").empty());
}

} // namespace
