// The results window and its rendering: the grey scale, the shading of a grid with known values
// read back as pixels, isolux curves of a radial field at the radii where it crosses each level,
// the mouse tool's transitions, the sections and the whole window after a real calculation.
#include "plano_editor_prueba.h"

#include "../calculation/luminarias_prueba.h"

#include "calculation/cache_isolux.h"
#include "calculation/calculo_rejillas.h"
#include "calculation/estadisticas_recorridos.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/rejilla_calculo.h"
#include "comun/listas_catalogo_prueba.h"
#include "comun/productos_plano_prueba.h"
#include "comun/rejilla_prueba.h"
#include "core/objetivo_iluminacion.h"
#include "core/tabla_cadenas.h"
#include "core/colores_editor.h"
#include "planeditor/form_ven_resultados.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/destino_registro.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

COLORREF Rgb(COLORREF c) { return c & 0x00FFFFFFu; }

class Resultados : public PlanoEditorPrueba {
protected:
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    ServiciosEditorPlano s;
    s.hayBarraEstado = [] { return true; };
    s.ponTextoBarraEstado = [this](const std::string &t, int32_t panel) { paneles[panel] = t; };
    s.obtenModoResultados = [this] { return modo; };
    s.obtenAlturaResultados = [] { return 1; };
    PonServiciosEditorPlano(s);
    TFormVenResultados::ReiniciaLectura();
  }
  // The drawing calls of the whole 300 × 600 window.
  static std::vector<LlamadaDibujo> DibujaVentana300x600(TFormVenResultados &v) {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    v.DibujaVentana(dc, RECT{0, 0, 300, 600});
    return registro.Llamadas();
  }
  // A calculation area of 10 × 10 m, the results mode, and a window of 300 × 600 over it.
  std::unique_ptr<TFormVenResultados> AbreVentana300x600(int32_t modoResultados) {
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
    modo = modoResultados;
    auto v = std::make_unique<TFormVenResultados>(nullptr);
    v->resize(300, 600);
    v->ActualizaVista();
    return v;
  }
  // A view of [0, lado]² on the 204-pixel test bitmap.
  void Vista(double lado) {
    PonVentanaVistaPlano(0, lado, lado, 0);
    AjustaVistaPlano(Plan(), 0, 0, 204, 204);
    ActualizaPixelesPlano(Plan());
  }

  int32_t modo = 0;
  std::map<int32_t, std::string> paneles;
};

TEST(NivelGris, EscalaLogaritmicaEntreElObjetivoYVeinteLux) {
  struct Caso {
    double emin, e;
    int esperado;
  } casos[] = {
      {0.5, 0.4, 0},                                        // below the objective: not painted
      {0.5, 0.5, 64},                                       // the objective itself
      {0.5, 20.0, 255},                                     // 20 lx and above are white
      {0.5, 300.0, 255}, {0.5, std::sqrt(0.5 * 20.0), 160}, // the geometric mean: half the scale
      {0.0, 0.001, 64},                                     // an objective of 0 counts as 0.001 lx
      {0.0, 0.0, 0},     {0.5, std::nan(""), 0},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(TFormVenResultados::NivelGris(c.emin, 20.0, c.e), c.esperado) << c.emin << " " << c.e;
  EXPECT_EQ(TFormVenResultados::ColorGrisCelda(64), 0x02404040u);
}

TEST_F(Resultados, TramasPintanCadaCeldaConSuGris) {
  ObtenObjetivoPlanoActual()->iluminanciaPlano = 0.5;
  // Bands of 1 m cells (x from 0): 0.4 lx, 0.5 lx, 3.17 lx and 20 lx; past x = 8 no value.
  LlenaPrimeraRejilla(7, 10, [](double x, double) {
    if (x <= 1.0) return 0.4;
    if (x >= 2.0 && x <= 3.0) return 0.5;
    if (x >= 4.0 && x <= 5.0) return 3.17;
    if (x >= 6.0 && x <= 7.0) return 20.0;
    if (x >= 8.0) return -1.0;
    return 1.0;
  });
  Vista(10);
  TFormVenResultados::DibujaTramas(mapa->Contexto(), ObtenRejillaCalculo(1));
  EXPECT_EQ(Pixel(0.5, 4.5), 0x00FFFFFFu) << "below the objective";
  EXPECT_EQ(Pixel(2.5, 4.5), 0x00404040u);
  EXPECT_EQ(Pixel(4.5, 4.5), 0x00A0A0A0u);
  EXPECT_EQ(Pixel(6.5, 4.5), 0x00FFFFFFu); // white shading ...
  EXPECT_EQ(Pixel(9.5, 4.5), 0x00FFFFFFu) << "no node with a value";
  // ... told from the untouched background on a black one.
  mapa->Rellena(0);
  TFormVenResultados::DibujaTramas(mapa->Contexto(), ObtenRejillaCalculo(1));
  EXPECT_EQ(Pixel(6.5, 4.5), 0x00FFFFFFu);
  EXPECT_EQ(Pixel(9.5, 4.5), 0u);
  EXPECT_EQ(Pixel(0.5, 4.5), 0u);

  // Only the rows asked for. The grid starts a margin cell below the extent (y = -1), so rows 1..2
  // reach y = 1: the cells up to [0, 1] are painted, the next is not.
  mapa->Rellena(0);
  TFormVenResultados::DibujaTramasFilas(mapa->Contexto(), 2, 1, ObtenRejillaCalculo(1));
  EXPECT_EQ(Pixel(2.5, 0.5), 0x00404040u);
  EXPECT_EQ(Pixel(2.5, 1.5), 0u);
  EXPECT_EQ(Pixel(2.5, 6.5), 0u);
}

TEST_F(Resultados, TramasDeUnaRejillaSinValoresNoPintanNada) {
  LlenaPrimeraRejilla(7, 10, [](double, double) { return -1.0; });
  Vista(10);
  TFormVenResultados::DibujaTramas(mapa->Contexto(), ObtenRejillaCalculo(1));
  for (int y = 0; y < 204; y += 7)
    for (int x = 0; x < 204; x += 7) ASSERT_EQ(mapa->LeePixel(x, y), 0x00FFFFFFu);
}

// Radius at which an isotropic source of 100 cd at 2 m gives the level.
double Radio(double nivel) { return std::sqrt(std::pow(100.0 * 2.0 / nivel, 2.0 / 3.0) - 4.0); }

TEST_F(Resultados, IsoluxDeUnCampoRadialSonCirculosDelRadioDeCadaNivel) {
  ObjetivoIluminacion *obj = ObtenObjetivoPlanoActual();
  obj->iluminanciaPlano = 3.0;
  obj->minimoRecorridos = 0.0;
  obj->iluminanciaPuntosSeguridad = 0.0;
  LlenaPrimeraRejilla(3, 20, [](double x, double y) {
    const double r2 = (x - 10) * (x - 10) + (y - 10) * (y - 10);
    return 100.0 * 2.0 / std::pow(r2 + 4.0, 1.5);
  });
  Vista(20);
  TFormVenResultados ventana(nullptr);
  Vista(20);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  ventana.DibujaIsolux(dc, ColorBlanco, ObtenRejillaCalculo(1), false, ColorNegro);

  const std::vector<double> niveles = {0.5, 1, 2, 5, 10, 20};
  std::set<double> encontrados;
  int objetivo = 0;
  for (const LlamadaDibujo &l : registro.Llamadas()) {
    if (l.operacion != "Polilinea") continue;
    std::vector<double> d;
    for (const POINT &p : l.puntos)
      d.push_back(std::hypot(PasaXPantallaAPlano(Plan(), p.x) - 10, PasaYPantallaAPlano(Plan(), p.y) - 10));
    double media = 0;
    for (double v : d) media += v / d.size();
    if (l.estado.pluma.color == 0x02FF8000) {
      ++objetivo;
      for (double v : d) EXPECT_NEAR(v, Radio(3.0), 0.15);
      continue;
    }
    ASSERT_EQ(l.estado.pluma.color, ColorBlanco);
    double nivel = niveles[0];
    for (double n : niveles)
      if (std::fabs(Radio(n) - media) < std::fabs(Radio(nivel) - media)) nivel = n;
    for (double v : d) EXPECT_NEAR(v, Radio(nivel), 0.15) << nivel;
    encontrados.insert(nivel);
  }
  EXPECT_EQ(encontrados.size(), niveles.size());
  EXPECT_EQ(objetivo, 1);
  // Labelled with the level, below a point of the curve.
  bool etiqueta = false;
  for (const LlamadaDibujo &l : registro.Llamadas())
    etiqueta |= l.operacion == "Texto" && l.texto == " 5.00 ";
  EXPECT_TRUE(etiqueta);
}

TEST_F(Resultados, IsoluxNadaConMaximoCero) {
  LlenaPrimeraRejilla(3, 20, [](double, double) { return 0.0; });
  TFormVenResultados ventana(nullptr);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  ventana.DibujaIsolux(dc, ColorBlanco, ObtenRejillaCalculo(1), false, ColorNegro);
  EXPECT_TRUE(registro.Llamadas().empty());
}

// The report drawings of the window, given a picture rectangle or none, leave the plan in the view
// the window shows: the screen needs no refit after a report. The route graph makes its route the
// window's current one.
// The signage tab draws the signs' pictograms of each category the palette checks, on every placed
// product whose sign belongs to it, and none of a category left unchecked.
TEST_F(Resultados, PestanaSennalizacionDibujaLosPictogramasDeCadaCategoriaMarcada) {
  VaciaListaFichasRotuloPrueba();
  AnnadeFichaRotuloPrueba(211, "EVAC", "INT");
  AnnadeFichaRotuloPrueba(212, "FIRE", "INT");
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  ProductoColocado *evac = AnnadeProductoPrueba(Plan(), "LUZ", "K1");
  evac->x = 2;
  evac->y = 2;
  PonRotuloEnCaraPrueba(evac, 1, 211);
  ProductoColocado *fuego = AnnadeProductoPrueba(Plan(), "LUZ", "K1");
  fuego->x = 6;
  fuego->y = 6;
  PonRotuloEnCaraPrueba(fuego, 2, 212);
  std::vector<std::pair<const ProductoColocado *, int32_t>> dibujados;
  FuncionesInterfazCalculo f;
  f.dibujaPictogramaRotulo = [&dibujados](ContextoDispositivo &, int32_t cara, int32_t monocromo,
                                          ProductoColocado *p) {
    EXPECT_EQ(monocromo, 0) << "on screen: in colour";
    dibujados.emplace_back(p, cara);
  };
  PonFuncionesInterfazCalculo(f);
  bool verEvac = false, verFuego = false;
  ServiciosEditorPlano s = ObtenServiciosEditorPlano();
  s.esPestanaSennalizacion = [] { return true; };
  s.obtenVerZonasEvac = [&verEvac] { return verEvac; };
  s.obtenVerZonasFire = [&verFuego] { return verFuego; };
  s.obtenVerZonasInfor = [] { return true; };
  PonServiciosEditorPlano(s);
  auto v = std::make_unique<TFormVenResultados>(nullptr);
  v->resize(300, 600);
  v->ActualizaVista();
  using Dibujo = std::vector<std::pair<const ProductoColocado *, int32_t>>;
  const struct {
    bool evac, fuego;
    Dibujo esperado;
  } casos[] = {
      {false, false, {}},
      {true, false, {{evac, 1}}},
      {false, true, {{fuego, 2}}},
      {true, true, {{evac, 1}, {fuego, 2}}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::to_string(c.evac) + std::to_string(c.fuego));
    verEvac = c.evac;
    verFuego = c.fuego;
    dibujados.clear();
    (void)DibujaVentana300x600(*v);
    EXPECT_EQ(dibujados, c.esperado);
  }
  PonFuncionesInterfazCalculo({});
  VaciaListaFichasRotuloPrueba();
}

TEST_F(Resultados, DibujosDeInformeDejanLaVistaDeLaVentana) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 2}, {9, 2}}, false);
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 8}, {9, 8}}, false);
  AnnadePunto(PUNTO_SEGURIDAD, 5, 5);
  LlenaPrimeraRejilla(7, 10, [](double x, double) { return 1.0 + x; });
  TFormVenResultados ventana(nullptr);
  ventana.resize(300, 300);
  ventana.ActualizaVista();
  const VistaPlano pantalla = ObtenVistaPlano(Plan());
  const Recinto *area = static_cast<const Recinto *>(Plan()->recintos->primero->elemento);
  const PixelRecinto esquina = area->pixeles[2];
  MapaBits hoja(400, 300);
  const RECT rectangulo{50, 50, 350, 250};
  RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  for (const RECT *r : {&rectangulo, static_cast<const RECT *>(nullptr)}) {
    ContextoDispositivo &dc = hoja.Contexto();
    ventana.DibujaSombreadoInforme(dc, rejilla, r);
    ventana.DibujaIsoluxInforme(dc, rejilla, r);
    ventana.DibujaRecorridoInforme(dc, r, 1);
    ventana.DibujaRecorridosInforme(dc, r);
    ventana.DibujaPuntosInforme(dc, r);
    EXPECT_EQ(ObtenVistaPlano(Plan()), pantalla) << (r ? "rectangle" : "none");
    EXPECT_EQ(area->pixeles[2].x, esquina.x);
    EXPECT_EQ(area->pixeles[2].y, esquina.y);
  }
  ventana.DibujaGraficoRecorridoInforme(hoja.Contexto(), RECT{35, 35, 365, 265}, rejilla, 2);
  EXPECT_EQ(TFormVenResultados::ObtenRecorridoActual(), 2);
  // The picture was drawn in the rectangle's view, not the window's: the plan starts at column 100
  // of the rectangle, while the window's view would have shaded from column 2.
  hoja.Rellena(0x00FFFFFF);
  ventana.DibujaSombreadoInforme(hoja.Contexto(), rejilla, &rectangulo);
  EXPECT_NE(hoja.LeePixel(200, 150), 0x00FFFFFFu);
  EXPECT_EQ(hoja.LeePixel(60, 150), 0x00FFFFFFu);
}

TEST(IndiceNivelIsoluxDefecto, PrimerNivelIgualOMayor) {
  const std::pair<double, int32_t> casos[] = {{0.3, 0}, {0.5, 0}, {7.3, 4}, {20, 5}, {25, 6}};
  for (auto [v, i] : casos) EXPECT_EQ(IndiceNivelIsoluxDefecto(v), i) << v;
}

// ---- The mouse tool

enum class Evento {
  PulsaIzquierdo,
  SueltaIzquierdo,
  PulsaDerecho,
  SueltaDerecho
};

TEST_F(Resultados, TransicionesDeLaHerramienta) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  struct Caso {
    int32_t modo;
    bool arrastrando;
    Evento evento;
    EstadoVenResultados esperado;
  } casos[] = {
      {0, false, Evento::PulsaIzquierdo, EstadoVenResultados::Reposo},
      {1, false, Evento::PulsaIzquierdo, EstadoVenResultados::Reposo},
      {2, false, Evento::PulsaIzquierdo, EstadoVenResultados::ArrastreCruz},
      {3, false, Evento::PulsaIzquierdo, EstadoVenResultados::Reposo},
      {2, false, Evento::SueltaIzquierdo, EstadoVenResultados::Reposo},
      {2, false, Evento::PulsaDerecho, EstadoVenResultados::Reposo},
      {2, true, Evento::PulsaIzquierdo, EstadoVenResultados::ArrastreCruz},
      {2, true, Evento::SueltaIzquierdo, EstadoVenResultados::Reposo},
      {2, true, Evento::PulsaDerecho, EstadoVenResultados::ArrastreCruz},
      {2, true, Evento::SueltaDerecho, EstadoVenResultados::ArrastreCruz},
      // The mode changed on the palette while dragging: the release still ends the drag.
      {0, true, Evento::SueltaIzquierdo, EstadoVenResultados::Reposo},
  };
  for (const Caso &c : casos) {
    TFormVenResultados v(nullptr);
    v.resize(300, 300);
    if (c.arrastrando) {
      modo = 2;
      v.PulsaIzquierdo(10, 10);
      ASSERT_EQ(v.ObtenEstado(), EstadoVenResultados::ArrastreCruz);
    }
    modo = c.modo;
    switch (c.evento) {
    case Evento::PulsaIzquierdo: v.PulsaIzquierdo(150, 150); break;
    case Evento::SueltaIzquierdo: v.SueltaIzquierdo(150, 150); break;
    case Evento::PulsaDerecho: v.PulsaDerecho(150, 150); break;
    case Evento::SueltaDerecho: v.SueltaDerecho(150, 150); break;
    }
    EXPECT_EQ(v.ObtenEstado(), c.esperado)
        << c.modo << " " << c.arrastrando << " " << static_cast<int>(c.evento);
    EXPECT_EQ(v.ObtenTextoEstado(), "");
  }
}

TEST_F(Resultados, ClicEnModoRecorridosEligeElRecorridoCercano) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 2}, {9, 2}}, false);
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 8}, {9, 8}}, false);
  TFormVenResultados::PonRecorridoActual(7);
  modo = 3;
  TFormVenResultados v(nullptr);
  EXPECT_EQ(TFormVenResultados::ObtenRecorridoActual(), 2) << "clamped to the route count";
  TFormVenResultados::PonRecorridoActual(1);
  v.resize(400, 400);
  v.ActualizaVista();
  v.PintaSiPendiente();
  // Near the area's edge at x = 0: neither selection nor route change.
  v.PulsaIzquierdo(v.PasaXAPantalla(0.05), v.PasaYAPantalla(5));
  EXPECT_EQ(TFormVenResultados::ObtenRecorridoActual(), 1);
  v.PulsaIzquierdo(v.PasaXAPantalla(5), v.PasaYAPantalla(8.1));
  EXPECT_EQ(TFormVenResultados::ObtenRecorridoActual(), 2);
}

TEST_F(Resultados, SinRecorridosElRecorridoActualEsCero) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  TFormVenResultados::PonRecorridoActual(3);
  TFormVenResultados v(nullptr);
  EXPECT_EQ(TFormVenResultados::ObtenRecorridoActual(), 0);
}

// ---- Sections

TEST_F(Resultados, ArrastrarLaCruzMueveElPuntoYRedibujaLosCortes) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  LlenaPrimeraRejilla(7, 10, [](double x, double) { return x; });
  modo = 2;
  TFormVenResultados v(nullptr);
  v.resize(300, 600);
  v.ActualizaVista();
  TFormVenResultados::PonPuntoCorte(Punto{5, 5});
  v.PintaSiPendiente();
  const RECT plano = v.ObtenPanelPlano();
  EXPECT_EQ(plano.top, 20);
  EXPECT_EQ(plano.bottom, 180);
  EXPECT_EQ(v.ObtenPanelGrafico1().top, 220);
  EXPECT_EQ(v.ObtenPanelGrafico2().bottom, 580);
  const int32_t x = v.PasaXAPantalla(3), y = v.PasaYAPantalla(7);
  const int32_t x5 = v.PasaXAPantalla(5);
  const COLORREF antes = v.ObtenBufer().LeePixel(x, plano.top + 5);
  const COLORREF cruzVieja = v.ObtenBufer().LeePixel(x5, plano.top + 5);
  v.PulsaIzquierdo(0, 0);
  v.FormMouseMove(x, y, 1000);
  EXPECT_NEAR(TFormVenResultados::ObtenPuntoCorte().x, 3, 0.1);
  EXPECT_NEAR(TFormVenResultados::ObtenPuntoCorte().y, 7, 0.1);
  // The cross moved: the old vertical line is gone, the new one is there.
  EXPECT_NE(v.ObtenBufer().LeePixel(x, plano.top + 5), antes);
  EXPECT_NE(v.ObtenBufer().LeePixel(x5, plano.top + 5), cruzVieja);
  // Outside the plan panel the point still follows the pointer.
  v.FormMouseMove(150, 400, 1050);
  EXPECT_LT(TFormVenResultados::ObtenPuntoCorte().y, 0);
  v.SueltaIzquierdo(150, 400);
  EXPECT_EQ(v.ObtenEstado(), EstadoVenResultados::Reposo);
}

TEST_F(Resultados, CortesConYSinCalculo) {
  const auto ventana = AbreVentana300x600(2);
  TFormVenResultados &v = *ventana;
  TFormVenResultados::PonPuntoCorte(Punto{5, 5});
  auto textos = [&] {
    std::vector<std::string> t;
    for (const LlamadaDibujo &l : DibujaVentana300x600(v))
      if (l.operacion == "Texto") t.push_back(l.texto);
    return t;
  };
  auto cuenta = [](const std::vector<std::string> &t, const std::string &s) {
    return std::count(t.begin(), t.end(), s);
  };
  std::vector<std::string> t = textos();
  EXPECT_EQ(cuenta(t, TextoCadena(61)), 2) << "no calculation: the message in both panels";
  EXPECT_EQ(cuenta(t, TextoCadena(59)), 1);

  // Illuminance = x: the section along x rises to the maximum, the y section is flat.
  LlenaPrimeraRejilla(7, 10, [](double x, double) { return x; });
  t = textos();
  EXPECT_EQ(cuenta(t, TextoCadena(61)), 0);
  EXPECT_EQ(cuenta(t, TextoCadena(60)), 1);
  EXPECT_EQ(cuenta(t, "(lx.)"), 2);
  EXPECT_EQ(cuenta(t, "10"), 2) << "each section's y ticks reach the maximum of 10 lx";

  // A point outside the plan panel: no cross, no sections, no titles.
  TFormVenResultados::PonPuntoCorte(Punto{500, 5});
  t = textos();
  EXPECT_EQ(cuenta(t, TextoCadena(59)), 0);
  EXPECT_EQ(cuenta(t, "(lx.)"), 0);
}

TEST_F(Resultados, GraficoDeRecorridosVacioDicePorQue) {
  const auto ventana = AbreVentana300x600(3);
  TFormVenResultados &v = *ventana;
  auto titulo = [&] {
    std::string t;
    for (const LlamadaDibujo &l : DibujaVentana300x600(v))
      if (l.operacion == "Texto" && l.estado.fuente.alto == 18 && l.texto.rfind("- ", 0) == 0) t = l.texto;
    return t;
  };
  // The graph fills the lower half of the window, inset by 20 pixels.
  EXPECT_EQ(titulo(), std::string("- ") + TextoCadena(62) + " -");
  EXPECT_EQ(v.ObtenPanelGrafico1().top, 320);
  EXPECT_EQ(v.ObtenPanelGrafico1().bottom, 580);
  double xMax = 0, yMax = 0;
  v.ObtenGrafico().ObtenRangos(nullptr, nullptr, &xMax, &yMax, nullptr, nullptr);
  EXPECT_EQ(xMax, 10.0);
  EXPECT_EQ(yMax, 3.0);
  // A calculation but no route.
  LlenaPrimeraRejilla(7, 10, [](double x, double) { return x; });
  EXPECT_EQ(titulo(), std::string("- ") + TextoCadena(64) + " -");
}

// ---- The window after a real calculation

class ResultadosCalculados : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    ServiciosEditorPlano s;
    s.hayBarraEstado = [] { return true; };
    s.ponTextoBarraEstado = [this](const std::string &t, int32_t panel) { paneles[panel] = t; };
    s.obtenModoResultados = [this] { return modo; };
    s.obtenVerPuntosSeguridad = [] { return false; };
    PonServiciosEditorPlano(s);
    TFormVenResultados::ReiniciaLectura();
  }
  int32_t modo = 0;
  std::map<int32_t, std::string> paneles;
};

TEST_F(ResultadosCalculados, VentanaPintaElCalculoDeUnPlanoPequenno) {
  Referencia("ISO", "ISOTROPA.NRL", 5000.0);
  plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
  plano_prueba::AnnadeRectangulo(RECINTO_OBSTACULO, 7, 5, 8, 7);
  Coloca("ISO", 3, 4, 2.8);
  Objetivo()->iluminanciaPlano = 0.5;
  PreparaCalculoPlano();
  ASSERT_EQ(CalculaPlanoActual(), 0);
  ASSERT_TRUE(EsRejillaValida(ObtenRejillaCalculo(1)));

  TFormVenResultados v(nullptr);
  v.resize(400, 360);
  v.ActualizaVista();
  v.PintaSiPendiente();
  const MapaBits &b = v.ObtenBufer();
  auto pixel = [&](double x, double y) { return b.LeePixel(v.PasaXAPantalla(x), v.PasaYAPantalla(y)); };
  // Under the luminaire the light is above 20 lx: white; a far corner is grey; the obstacle orange.
  const double bajo = ValorRejillaEnPunto(ObtenRejillaCalculo(1), 3.3, 4.3, nullptr);
  ASSERT_GT(bajo, 20.0);
  EXPECT_EQ(pixel(3.3, 4.3), 0x00FFFFFFu);
  const double esquina = ValorRejillaEnPunto(ObtenRejillaCalculo(1), 9.6, 0.4, nullptr);
  ASSERT_GT(esquina, 0.5);
  ASSERT_LT(esquina, 20.0);
  const COLORREF gris = pixel(9.6, 0.4);
  EXPECT_EQ(gris & 0xFF, (gris >> 8) & 0xFF);
  EXPECT_GT(gris & 0xFF, 64u);
  EXPECT_LT(gris & 0xFF, 255u);
  EXPECT_EQ(pixel(7.5, 6), Rgb(ColorObstaculo));
  // Outside the plan: the window's background.
  EXPECT_EQ(b.LeePixel(1, 1), 0x00C0C0C0u);

  // Readout at the luminaire's pixel: the grid's mean there.
  const int32_t px = v.PasaXAPantalla(3), py = v.PasaYAPantalla(4);
  v.FormMouseMove(px, py, 500);
  EXPECT_EQ(paneles[0], "x = 3.00 m.");
  const double e = ValorRejillaEnPunto(ObtenRejillaCalculo(1), PasaXPantallaAPlano(ObtenPlanoActual(), px),
                                       PasaYPantallaAPlano(ObtenPlanoActual(), py), nullptr);
  char texto[64];
  std::snprintf(texto, sizeof texto, "%s = %3.2lf", TextoCadena(1150), e);
  EXPECT_EQ(paneles[5], texto);
  // Exactly 100 ms later is too early; one more millisecond reads again.
  paneles.clear();
  v.FormMouseMove(px, py, 600);
  EXPECT_TRUE(paneles.empty());
  v.FormMouseMove(px, py, 601);
  EXPECT_FALSE(paneles.empty());

  // Isolux mode: white curves on black, no shading.
  modo = 1;
  v.Invalida();
  v.PintaSiPendiente();
  int blancos = 0;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 400; ++x) blancos += b.LeePixel(x, y) == 0x00FFFFFFu;
  EXPECT_GT(blancos, 100);
  // The corner that was grey lies between the 2 and 5 lx curves: the black area shows.
  EXPECT_EQ(pixel(9.6, 0.4), 0u);
  // Its readout brackets the nearest node's value by the default levels.
  paneles.clear();
  v.FormMouseMove(px, py, 1000);
  EXPECT_NE(paneles[5].find(" < "), std::string::npos) << paneles[5];
}

TEST_F(ResultadosCalculados, ModoRecorridosPintaLaIluminanciaDelRecorridoActual) {
  Referencia("ISO", "ISOTROPA.NRL", 5000.0);
  plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
  Recinto *ruta = plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{1, 4}, {9, 4}});
  ruta->cerrado = 0;
  Coloca("ISO", 3, 4, 2.8);
  Objetivo()->iluminanciaPlano = 0.5;
  Objetivo()->mediaRecorridos = 1.0;
  PreparaCalculoPlano();
  ASSERT_EQ(CalculaPlanoActual(), 0);
  modo = 3;
  TFormVenResultados v(nullptr);
  ASSERT_EQ(TFormVenResultados::ObtenRecorridoActual(), 1);
  v.resize(400, 600);
  v.ActualizaVista();

  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  v.DibujaVentana(dc, RECT{0, 0, 400, 600});
  std::vector<std::string> t;
  for (const LlamadaDibujo &l : registro.Llamadas())
    if (l.operacion == "Texto") t.push_back(l.texto);
  char titulo[128];
  std::snprintf(titulo, sizeof titulo, TextoCadena(63), 1);
  EXPECT_NE(std::find(t.begin(), t.end(), std::string("- ") + titulo + " -"), t.end());
  char media[64];
  std::snprintf(media, sizeof media, "%.2lf %s ", CalculaMediaRecorrido(ObtenRejillaCalculo(1), 1),
                TextoCadena(1832));
  EXPECT_NE(std::find(t.begin(), t.end(), media), t.end()) << media;

  // The route is 8 m long: x runs to 8.5, y to the grid's maximum, sampled every cell.
  const GrafXY &g = v.ObtenGrafico();
  double xMax = 0, yMax = 0, paso = 0, minimo = 0;
  g.ObtenRangos(nullptr, nullptr, &xMax, &yMax, &paso, &minimo);
  EXPECT_DOUBLE_EQ(xMax, 8.5);
  EXPECT_DOUBLE_EQ(yMax, ObtenRejillaCalculo(1)->resultados.maximo);
  EXPECT_EQ(minimo, Objetivo()->minimoRecorridos);
  ASSERT_GT(paso, 0);

  // On the window: the curve passes through the samples, in the curve colour above the minimum.
  v.PintaSiPendiente();
  const MapaBits &b = v.ObtenBufer();
  int muestras = 0;
  for (double d = paso; d < 8.0; d += paso) {
    const double e = ValorRecorridoADistancia(d);
    ASSERT_GT(e, minimo);
    const int32_t px = g.XADispositivo(d), py = g.YADispositivo(e);
    if (py <= GrafXY::ObtenRectanguloGrafico().top) continue; // clipped at the top of the plot
    EXPECT_EQ(b.LeePixel(px, py), 0x00A00000u) << d;
    ++muestras;
  }
  EXPECT_GT(muestras, 3);

  // The pointer over the plot reads the route point at that distance and its node's value.
  const RECT plot = GrafXY::ObtenRectanguloGrafico();
  const int32_t yMedio = (plot.top + plot.bottom) / 2;
  v.FormMouseMove(g.XADispositivo(2.0) + 1, yMedio, 500);
  EXPECT_EQ(paneles[1], "y = 4.00 m.");
  double x = 0;
  ASSERT_EQ(std::sscanf(paneles[0].c_str(), "x = %lf", &x), 1) << paneles[0];
  EXPECT_NEAR(x, 3.0, 0.1);
  char valor[64];
  std::snprintf(valor, sizeof valor, "%s = %3.2lf", TextoCadena(1150),
                ValorCeldaEnPunto(ObtenRejillaCalculo(1), x, 4.0));
  EXPECT_EQ(paneles[5], valor);
  // Past the route's end (8 m of 8.5): nothing to read.
  v.FormMouseMove(plot.right - 1, yMedio, 1000);
  EXPECT_EQ(paneles[0], "");
  EXPECT_EQ(paneles[1], "");
  EXPECT_EQ(paneles[5], "");
}

// The route crosses an obstacle: the samples there have no value, the route's statistics skip them
// and the window's graph leaves them out instead of dropping to the foot of the plot.
TEST_F(ResultadosCalculados, ModoRecorridosDejaHuecoDondeNoHayValor) {
  Referencia("ISO", "ISOTROPA.NRL", 5000.0);
  plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
  plano_prueba::AnnadeRectangulo(RECINTO_OBSTACULO, 4.5, 3, 5.5, 5);
  Recinto *ruta = plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{1, 4}, {9, 4}});
  ruta->cerrado = 0;
  Coloca("ISO", 3, 4, 2.8);
  Coloca("ISO", 7, 4, 2.8);
  Objetivo()->iluminanciaPlano = 0.5;
  PreparaCalculoPlano();
  ASSERT_EQ(CalculaPlanoActual(), 0);
  TFormVenResultados::PonRecorridoActual(1);
  ASSERT_LT(ValorRecorridoADistancia(4.0), 0.0) << "the obstacle's node has no value";
  ASSERT_GT(CalculaMinimoRecorrido(ObtenRejillaCalculo(1), 1), 0.0) << "the statistics skip it";
  modo = 3;
  TFormVenResultados v(nullptr);
  v.resize(400, 600);
  v.ActualizaVista();
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  v.DibujaVentana(dc, RECT{0, 0, 400, 600});
  const RECT plot = GrafXY::ObtenRectanguloGrafico();
  int trazos = 0;
  for (const LlamadaDibujo &l : registro.Llamadas()) {
    if (l.operacion != "Linea" || (l.color != 0x02A00000 && l.color != 0x02000080)) continue;
    if (l.puntos[0].y < plot.top || l.puntos[1].y < plot.top) continue; // the plan above
    ++trazos;
    for (const POINT &p : l.puntos) EXPECT_LE(p.y, plot.bottom) << p.x;
  }
  EXPECT_GT(trazos, 5);
}

} // namespace
