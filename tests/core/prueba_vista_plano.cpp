// The plan view transform and the operations on a plan's elements: fitting, round trips, scaling
// and moving a plan, the shape makers, the polygon builder, measures and the selection.
#include "core/capa_dxf.h"
#include "core/escalera.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/recinto_en_curso.h"
#include "core/recinto_formas.h"
#include "core/seleccion_recintos.h"
#include "core/vista_plano.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// A plan with the view window of a new plan (-1, 19, 19, -1) and scale 0.02.
struct PlanoNuevo {
  Plano plano;
  PlanoNuevo() {
    plano.escala = 0.02;
    plano.vistaIzquierda = -1;
    plano.vistaArriba = 19;
    plano.vistaDerecha = 19;
    plano.vistaAbajo = -1;
    plano.direccionY = 1;
    plano.recintos = ListaCrea();
    ListaPonDestructor(plano.recintos, [](void *e) { LiberaRecinto(static_cast<Recinto *>(e)); });
  }
  ~PlanoNuevo() {
    ListaDestruye(plano.recintos);
    ListaDestruye(plano.productos);
  }
  Recinto *Annade(int16_t tipo, std::initializer_list<std::pair<double, double>> puntos,
                  bool cerrado = true) {
    Recinto *r = CreaRecinto(tipo);
    for (auto [x, y] : puntos) AnnadePuntoARecinto(r, x, y);
    r->numPuntos = static_cast<int16_t>(puntos.size());
    r->cerrado = cerrado ? 1 : 0;
    ListaAnnade(plano.recintos, r);
    return r;
  }
};

std::vector<Punto> PuntosDe(const Recinto *r) {
  std::vector<Punto> v;
  for (const Punto *p : Elementos<const Punto>(r->puntos)) v.push_back(*p);
  return v;
}

struct CasoAjuste {
  int32_t l, t, r, b;
  int32_t direccion;
  double escala;
  int16_t origenX, origenY;
  // Expected pixels of the view window's corners.
  int32_t pxIzq, pxDer, pyArriba, pyAbajo;
};

TEST(VistaPlano, AjustaVistaPlanoEnAmbasDirecciones) {
  const CasoAjuste casos[] = {
      // Wider device: the height is fitted and the plan centred across the width.
      {0, 0, 404, 204, 1, 0.1, 100, 0, 100, 300, 0, 200},
      // Rows growing upwards: the width is fitted and the plan centred across the height.
      {0, 404, 204, 0, -1, 0.1, 0, 304, 0, 200, 304, 104},
      // Taller device, rows down: width fitted, centred vertically.
      {10, 20, 214, 424, 1, 0.1, 10, 120, 10, 210, 120, 320},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "," << c.r << "," << c.b);
    PlanoNuevo p;
    AjustaVistaPlano(&p.plano, c.l, c.t, c.r, c.b);
    EXPECT_EQ(p.plano.direccionY, c.direccion);
    EXPECT_NEAR(p.plano.escala, c.escala, 1e-12);
    EXPECT_EQ(p.plano.origenX, c.origenX);
    EXPECT_EQ(p.plano.origenY, c.origenY);
    EXPECT_EQ(PasaXPlanoAPantalla(&p.plano, -1), c.pxIzq);
    EXPECT_EQ(PasaXPlanoAPantalla(&p.plano, 19), c.pxDer);
    EXPECT_EQ(PasaYPlanoAPantalla(&p.plano, 19), c.pyArriba);
    EXPECT_EQ(PasaYPlanoAPantalla(&p.plano, -1), c.pyAbajo);
  }
}

TEST(VistaPlano, IdaYVueltaEntrePlanoYPantalla) {
  struct Vista {
    double escala, izq, arriba;
    int16_t ox, oy;
    int32_t dir;
  };
  const Vista vistas[] = {{0.1, -1, 19, 100, 0, 1},
                          {0.1, -1, 19, 0, 304, -1},
                          {0.0137, 250.5, -40.25, -37, 12, 1},
                          {2.5, -1e4, 3e3, 5, 600, -1}};
  const double puntos[][2] = {{0, 0}, {-1, 19}, {3.33, -7.77}, {1234.5678, 42.4242}, {-0.049, 0.051}};
  for (const auto &v : vistas) {
    Plano plano;
    PonVistaPlano(&plano, VistaPlano{.escala = v.escala,
                                     .origenX = v.ox,
                                     .origenY = v.oy,
                                     .izquierda = v.izq,
                                     .arriba = v.arriba,
                                     .direccionY = v.dir});
    for (const auto &p : puntos) {
      SCOPED_TRACE(testing::Message() << "escala " << v.escala << " punto " << p[0] << "," << p[1]);
      const int32_t px = PasaXPlanoAPantalla(&plano, p[0]), py = PasaYPlanoAPantalla(&plano, p[1]);
      // Back to metres: within half a pixel's worth.
      EXPECT_LE(std::fabs(PasaXPantallaAPlano(&plano, px) - p[0]), v.escala / 2 + 1e-9);
      EXPECT_LE(std::fabs(PasaYPantallaAPlano(&plano, py) - p[1]), v.escala / 2 + 1e-9);
      // A pixel goes to metres and comes back to itself.
      EXPECT_EQ(PasaXPlanoAPantalla(&plano, PasaXPantallaAPlano(&plano, px)), px);
      EXPECT_EQ(PasaYPlanoAPantalla(&plano, PasaYPantallaAPlano(&plano, py)), py);
    }
  }
}

TEST(VistaPlano, VentanaDegeneradaYRectanguloSinTamanoNoRompenElAjuste) {
  PlanoNuevo p;
  p.plano.vistaDerecha = p.plano.vistaIzquierda; // no width
  AjustaVistaPlano(&p.plano, 0, 0, 4, 4);        // nothing left after the margins
  EXPECT_TRUE(std::isfinite(p.plano.escala));
  EXPECT_GT(p.plano.escala, 0.0);
  EXPECT_GT(p.plano.vistaDerecha - p.plano.vistaIzquierda, 0.0);
  // A window with neither width nor height: the scale must still be usable.
  PlanoNuevo punto;
  punto.plano.vistaDerecha = punto.plano.vistaIzquierda;
  punto.plano.vistaArriba = punto.plano.vistaAbajo;
  AjustaVistaPlano(&punto.plano, 0, 0, 404, 204);
  EXPECT_GT(punto.plano.escala, 0.0);
  EXPECT_EQ(PasaXPlanoAPantalla(&punto.plano, punto.plano.vistaIzquierda), punto.plano.origenX);
  // Far away points stay at the edge of the pixel range.
  EXPECT_EQ(PasaXPlanoAPantalla(&punto.plano, 1e6), INT32_MAX);
  EXPECT_EQ(PasaYPlanoAPantalla(&punto.plano, 1e6), INT32_MIN);
}

// A window without width far from 0: the window set is the next representable value wider, and
// the fit is made for it, so that both its edges land in the device and the origin is its own.
TEST(VistaPlano, VentanaDegeneradaLejosDelOrigen) {
  struct Caso {
    double x;
  } casos[] = {{1e10}, {4e15}, {1e300}, {-1e300}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.x);
    PlanoNuevo p;
    p.plano.vistaIzquierda = p.plano.vistaDerecha = c.x;
    p.plano.vistaArriba = 1;
    p.plano.vistaAbajo = 0;
    AjustaVistaPlano(&p.plano, 0, 0, 404, 204);
    ASSERT_GT(p.plano.vistaDerecha, p.plano.vistaIzquierda);
    EXPECT_GT(p.plano.escala, 0.0);
    for (double x : {p.plano.vistaIzquierda, p.plano.vistaDerecha}) {
      EXPECT_GE(PasaXPlanoAPantalla(&p.plano, x), 0);
      EXPECT_LE(PasaXPlanoAPantalla(&p.plano, x), 404);
    }
    for (double y : {p.plano.vistaArriba, p.plano.vistaAbajo}) {
      EXPECT_GE(PasaYPlanoAPantalla(&p.plano, y), 0);
      EXPECT_LE(PasaYPlanoAPantalla(&p.plano, y), 204);
    }
  }
}

TEST(VistaPlano, EscalarYTrasladarElPlano) {
  PlanoNuevo p;
  AjustaVistaPlano(&p.plano, 0, 0, 404, 204);
  Recinto *r = p.Annade(RECINTO_AREA, {{1, 1}, {5, 1}, {5, 4}});
  ActualizaPixelesPlano(&p.plano);
  const std::vector<PixelRecinto> antes(r->pixeles, r->pixeles + 4);
  ASSERT_TRUE(EscalaPlano(&p.plano, 2.0));
  EXPECT_EQ(p.plano.modificado, 1);
  EXPECT_DOUBLE_EQ(p.plano.escala, 0.2);
  EXPECT_DOUBLE_EQ(p.plano.vistaDerecha, 38);
  EXPECT_DOUBLE_EQ(PuntosDe(r)[2].x, 10);
  ActualizaPixelesPlano(&p.plano);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r->pixeles[i].x, antes[static_cast<size_t>(i)].x);
    EXPECT_EQ(r->pixeles[i].y, antes[static_cast<size_t>(i)].y);
  }

  // An empty plan still has its view window scaled.
  PlanoNuevo vacio;
  ASSERT_TRUE(EscalaPlano(&vacio.plano, 2.0));
  EXPECT_DOUBLE_EQ(vacio.plano.vistaIzquierda, -2);
  EXPECT_DOUBLE_EQ(vacio.plano.vistaArriba, 38);

  PlanoNuevo t;
  t.plano.productos = CreaListaProductosColocados();
  ProductoColocado *prod = CreaProductoColocado(t.plano.productos);
  prod->x = 6;
  prod->y = 4;
  prod->z = 2.5;
  ListaAnnade(t.plano.productos, prod);
  ASSERT_TRUE(TrasladaPlano(&t.plano, 5, 3));
  EXPECT_DOUBLE_EQ(prod->x, 1);
  EXPECT_DOUBLE_EQ(prod->y, 1);
  EXPECT_DOUBLE_EQ(prod->z, 2.5);
  EXPECT_DOUBLE_EQ(t.plano.vistaIzquierda, -6);
  EXPECT_DOUBLE_EQ(t.plano.escala, 0.02);
  EXPECT_EQ(t.plano.modificado, 1);
}

TEST(VistaPlano, RectanguloCirculoYArcos) {
  PlanoNuevo p;
  AjustaVistaPlano(&p.plano, 0, 0, 404, 204);
  Recinto *rect = CreaRecintoRectangulo(&p.plano, RECINTO_OBSTACULO, 0, 0, 2, 1);
  ASSERT_NE(rect, nullptr);
  const auto v = PuntosDe(rect);
  ASSERT_EQ(v.size(), 4u);
  const double esperado[4][2] = {{0, 0}, {0, 1}, {2, 1}, {2, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[static_cast<size_t>(i)].x, esperado[i][0]);
    EXPECT_EQ(v[static_cast<size_t>(i)].y, esperado[i][1]);
  }
  EXPECT_EQ(rect->cerrado, 1);
  // The pixels follow the other turning sense: (0,0), (2,0), (2,1), (0,1), (0,0).
  EXPECT_EQ(rect->pixeles[1].x, PasaXPlanoAPantalla(&p.plano, 2));
  EXPECT_EQ(rect->pixeles[1].y, PasaYPlanoAPantalla(&p.plano, 0));
  EXPECT_EQ(rect->pixeles[4].x, rect->pixeles[0].x);
  EXPECT_EQ(rect->pixeles[4].y, rect->pixeles[0].y);
  LiberaRecinto(rect);

  Recinto *circulo = CreaRecintoCirculo(&p.plano, RECINTO_AREA, 3, 4, 4, 4, 100, 100, 150, 100);
  ASSERT_NE(circulo, nullptr);
  EXPECT_EQ(circulo->numPuntos, 37);
  const auto c = PuntosDe(circulo);
  EXPECT_NEAR(c.back().x, c.front().x, 1e-9);
  EXPECT_NEAR(c.back().y, c.front().y, 1e-9);
  for (const auto &q : c) EXPECT_NEAR(std::hypot(q.x - 3, q.y - 4), 1.0, 1e-12);
  LiberaRecinto(circulo);
  EXPECT_EQ(CreaRecintoCirculo(&p.plano, RECINTO_AREA, 3, 4, 3.0005, 4, 100, 100, 150, 100), nullptr);

  struct CasoArco {
    double a0, a1;
    int16_t puntos;
  };
  for (const auto &caso : {CasoArco{350, 15, 4}, CasoArco{0, 95, 11}, CasoArco{0, 45, 6}}) {
    SCOPED_TRACE(testing::Message() << caso.a0 << " -> " << caso.a1);
    Recinto *arco = CreaRecintoArco(&p.plano, RECINTO_PARED, 0, 0, 2, caso.a0, caso.a1);
    ASSERT_NE(arco, nullptr);
    EXPECT_EQ(arco->numPuntos, caso.puntos);
    EXPECT_EQ(arco->cerrado, 0);
    const auto a = PuntosDe(arco);
    EXPECT_NEAR(std::atan2(a.front().y, a.front().x), std::remainder(caso.a0 * M_PI / 180, 2 * M_PI), 1e-9);
    EXPECT_NEAR(std::atan2(a.back().y, a.back().x), std::remainder(caso.a1 * M_PI / 180, 2 * M_PI), 1e-9);
    LiberaRecinto(arco);
  }
  EXPECT_EQ(CreaRecintoArco(&p.plano, RECINTO_PARED, 0, 0, 0.0005, 0, 90), nullptr);
}

TEST(VistaPlano, PoligonoPuntoAPunto) {
  EXPECT_EQ(AnnadePuntoRecintoEnCurso(1, 1, 1, 1), -1);
  EXPECT_EQ(QuitaUltimoPuntoRecintoEnCurso(nullptr, nullptr), -1);
  EXPECT_EQ(TerminaRecintoEnCurso(), nullptr);

  // Removing the only point discards the element.
  ASSERT_EQ(IniciaRecintoEnCurso(RECINTO_AREA, 0, 0, 10, 20), 0);
  EXPECT_EQ(QuitaUltimoPuntoRecintoEnCurso(nullptr, nullptr), 0);
  EXPECT_EQ(ObtenRecintoEnCurso(), nullptr);

  ASSERT_EQ(IniciaRecintoEnCurso(RECINTO_OBSTACULO, 0.123456, 0, 10, 20), 0);
  ASSERT_EQ(AnnadePuntoRecintoEnCurso(1, 0, 30, 20), 0);
  ASSERT_EQ(AnnadePuntoRecintoEnCurso(1, 1, 30, 40), 0);
  ASSERT_EQ(AnnadePuntoRecintoEnCurso(9, 9, 99, 99), 0);
  Punto ultimo{};
  PixelRecinto pixel{};
  EXPECT_EQ(QuitaUltimoPuntoRecintoEnCurso(&ultimo, &pixel), 3);
  EXPECT_EQ(ultimo.x, 1);
  EXPECT_EQ(ultimo.y, 1);
  EXPECT_EQ(pixel.x, 30);
  EXPECT_EQ(pixel.y, 40);
  Recinto *r = TerminaRecintoEnCurso();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(ObtenRecintoEnCurso(), nullptr);
  EXPECT_EQ(r->numPuntos, 3);
  EXPECT_EQ(r->cerrado, 0);
  EXPECT_EQ(PuntosDe(r)[0].x, 0.123456); // stored exactly as passed
  // The clicked pixels are kept, and the first is repeated at the end.
  EXPECT_EQ(r->pixeles[1].x, 30);
  EXPECT_EQ(r->pixeles[3].x, 10);
  EXPECT_EQ(r->pixeles[3].y, 20);
  LiberaRecinto(r);
}

TEST(VistaPlano, MedidasDeUnRecinto) {
  PlanoNuevo p;
  Recinto *ele = p.Annade(RECINTO_PARED, {{0, 0}, {3, 0}, {3, 4}}, false);
  struct Caso {
    double distancia;
    int estado;
    double x, y;
  };
  for (const auto &c : {Caso{3.0005, 0, 3, 0}, Caso{5, 0, 3, 2}, Caso{7.0009, 0, 3, 4}, Caso{7.1, 1, -9, -9},
                        Caso{0, 0, 0, 0}}) {
    SCOPED_TRACE(c.distancia);
    Punto q{-9, -9};
    EXPECT_EQ(PuntoADistanciaRecinto(ele, c.distancia, &q), c.estado);
    EXPECT_NEAR(q.x, c.x, 1e-9);
    EXPECT_NEAR(q.y, c.y, 1e-9);
  }
  Recinto *cuadrado = p.Annade(RECINTO_AREA, {{10, 10}, {11, 10}, {11, 11}, {10, 11}});
  EXPECT_DOUBLE_EQ(LongitudRecinto(cuadrado), 3.0);
  // The closing segment counts for the distance of a closed element, not of an open one.
  const Punto izquierda{9.5, 10.5};
  EXPECT_NEAR(DistanciaPuntoRecinto(&izquierda, cuadrado), 0.5, 1e-12);
  cuadrado->cerrado = 0;
  EXPECT_NEAR(DistanciaPuntoRecinto(&izquierda, cuadrado), std::hypot(0.5, 0.5), 1e-12);
  // Off to the side beyond an end the distance is that end's.
  const Punto lejos{-3, 4};
  EXPECT_NEAR(DistanciaPuntoRecinto(&lejos, ele), 5.0, 1e-12);

  Recinto *uno = CreaRecinto(RECINTO_AREA);
  AnnadePuntoARecinto(uno, 0, 0);
  uno->numPuntos = 1;
  EXPECT_EQ(DistanciaPuntoRecinto(&lejos, uno), -1.0);
  EXPECT_EQ(LongitudRecinto(uno), 0.0);
  Punto q{};
  EXPECT_EQ(PuntoADistanciaRecinto(uno, 0, &q), 1);
  LiberaRecinto(uno);

  const double rect[4] = {0, 4, 3, 0};
  EXPECT_EQ(RecintoDentroRectangulo(rect, ele), 1); // border counts as inside
  const double estrecho[4] = {0, 4, 2.999, 0};
  EXPECT_EQ(RecintoDentroRectangulo(estrecho, ele), 0);
  EXPECT_EQ(RecintoDentroRectangulo(nullptr, ele), -1);
}

TEST(VistaPlano, RecintoCercanoDentroDelCincoPorCientoDeLaVista) {
  PlanoNuevo p; // view window 20 m wide: limit 1 m
  Recinto *pared = p.Annade(RECINTO_PARED, {{0, 0}, {10, 0}}, false);
  const Punto cerca{5, 0.9}, lejos{5, 1.1};
  EXPECT_EQ(BuscaRecintoCercano(&p.plano, &cerca), pared);
  EXPECT_EQ(BuscaRecintoCercano(&p.plano, &lejos), nullptr);
  // A hidden layer takes no part; another element at the same distance then wins.
  Recinto *otra = p.Annade(RECINTO_PARED, {{0, 1.8}, {10, 1.8}}, false);
  CapaDXF capa;
  capa.visible = 0;
  pared->capa = &capa;
  EXPECT_EQ(BuscaRecintoCercano(&p.plano, &cerca), otra);
  pared->capa = nullptr;
  EXPECT_EQ(BuscaRecintoCercano(&p.plano, &cerca), pared);
}

TEST(VistaPlano, CuentasYOrdenPorTipo) {
  PlanoNuevo p;
  p.Annade(RECINTO_AREA, {{0, 0}});
  Recinto *o1 = p.Annade(RECINTO_OBSTACULO, {{0, 0}});
  p.Annade(RECINTO_AREA, {{0, 0}});
  Recinto *o2 = p.Annade(RECINTO_OBSTACULO, {{0, 0}});
  EXPECT_EQ(CuentaRecintosTipo(p.plano.recintos, RECINTO_OBSTACULO), 2);
  EXPECT_EQ(CuentaRecintosTipo(p.plano.recintos, RECINTO_PEANA), 0);
  EXPECT_EQ(ObtenRecintoTipo(p.plano.recintos, RECINTO_OBSTACULO, 2), o2);
  EXPECT_EQ(ListaObtenPosicion(p.plano.recintos), 4);
  EXPECT_EQ(ObtenRecintoTipo(p.plano.recintos, RECINTO_OBSTACULO, 3), nullptr);
  EXPECT_EQ(ObtenRecintoTipo(p.plano.recintos, RECINTO_OBSTACULO, 0), nullptr);
  EXPECT_EQ(ObtenOrdenRecintoTipo(p.plano.recintos, o1), 1);
  EXPECT_EQ(ObtenOrdenRecintoTipo(p.plano.recintos, o2), 2);
}

TEST(VistaPlano, SeleccionYBorrado) {
  LimpiaSeleccion();
  PlanoNuevo p;
  p.plano.numRecorridos = 1;
  Recinto *r1 = p.Annade(RECINTO_RECORRIDO, {{0, 0}, {1, 0}}, false);
  Recinto *r2 = p.Annade(RECINTO_RECORRIDO, {{0, 2}, {1, 2}}, false);
  Recinto *area = p.Annade(RECINTO_AREA, {{5, 5}, {6, 5}, {6, 6}});
  const double todo[4] = {-1, 3, 2, -1};
  EXPECT_EQ(SeleccionaRecintosEnRectangulo(&p.plano, todo), 2);
  EXPECT_EQ(AnnadeRecintosEnRectangulo(&p.plano, todo), 0); // already selected
  EXPECT_EQ(ObtenSeleccionUnica(), nullptr);
  EXPECT_EQ(AlternaSeleccionRecinto(area), 3);
  EXPECT_EQ(AlternaSeleccionRecinto(area), 2);
  EXPECT_EQ(DeseleccionaRecinto(area), 2);
  EXPECT_TRUE(EstaRecintoEnLista(r1, ObtenSeleccion()));
  EXPECT_EQ(BorraSeleccion(&p.plano), 1);
  EXPECT_EQ(p.plano.numRecorridos, 0); // never below 0
  EXPECT_EQ(ListaObtenNumElementos(p.plano.recintos), 1);
  EXPECT_EQ(CuentaSeleccion(), 0);
  (void)r2;

  // Copy and move of the single selected element.
  AjustaVistaPlano(&p.plano, 0, 0, 404, 204);
  ActualizaPixelesRecinto(&p.plano, area);
  EXPECT_EQ(SeleccionaSoloRecinto(area), 1);
  Recinto *copia = CopiaRecintoSeleccionado(1, 2, 10, -20);
  ASSERT_NE(copia, nullptr);
  EXPECT_EQ(PuntosDe(copia)[2].x, 7);
  EXPECT_EQ(PuntosDe(copia)[2].y, 8);
  EXPECT_EQ(PuntosDe(area)[2].x, 6); // the original stays
  EXPECT_EQ(copia->pixeles[3].x, area->pixeles[0].x + 10);
  EXPECT_EQ(copia->pixeles[3].y, area->pixeles[0].y - 20);
  LiberaRecinto(copia);
  const int32_t pxAntes = area->pixeles[3].x;
  EXPECT_TRUE(MueveRecintoSeleccionado(1, 0, 10, 0));
  EXPECT_EQ(PuntosDe(area)[0].x, 6);
  EXPECT_EQ(area->pixeles[3].x, pxAntes + 10);
  LimpiaSeleccion();
  EXPECT_EQ(CopiaRecintoSeleccionado(0, 0, 0, 0), nullptr);
}

// A copy or a drag of an element whose pixels lie at the edge of their range (far outside the
// device, as a view fitted to a far drawing leaves them) keeps them there.
TEST(VistaPlano, ArrastreDePixelesEnElBordeDelRango) {
  LimpiaSeleccion();
  PlanoNuevo p;
  Recinto *area = p.Annade(RECINTO_AREA, {{5, 5}, {6, 5}, {6, 6}});
  AjustaVistaPlano(&p.plano, 0, 0, 404, 204);
  ActualizaPixelesRecinto(&p.plano, area);
  area->pixeles[1] = {INT32_MAX, INT32_MIN};
  area->pixeles[2] = {INT32_MIN, INT32_MAX};
  ASSERT_EQ(SeleccionaSoloRecinto(area), 1);
  struct Caso {
    int32_t dx, dy;
  } casos[] = {{10, -10}, {-10, 10}};
  for (const Caso &c : casos) {
    Recinto *copia = CopiaRecintoSeleccionado(0, 0, c.dx, c.dy);
    ASSERT_NE(copia, nullptr);
    EXPECT_EQ(copia->pixeles[1].x, c.dx > 0 ? INT32_MAX : INT32_MAX - 10);
    EXPECT_EQ(copia->pixeles[1].y, c.dy < 0 ? INT32_MIN : INT32_MIN + 10);
    EXPECT_EQ(copia->pixeles[2].x, c.dx < 0 ? INT32_MIN : INT32_MIN + 10);
    EXPECT_EQ(copia->pixeles[2].y, c.dy > 0 ? INT32_MAX : INT32_MAX - 10);
    LiberaRecinto(copia);
  }
  EXPECT_TRUE(MueveRecintoSeleccionado(0, 0, 10, -10));
  EXPECT_EQ(area->pixeles[1].x, INT32_MAX);
  EXPECT_EQ(area->pixeles[1].y, INT32_MIN);
  EXPECT_EQ(area->pixeles[2].x, INT32_MIN + 10);
  LimpiaSeleccion();
}

TEST(VistaPlano, EsquinaInferiorYAlturaMaxima) {
  PlanoNuevo p;
  Punto esquina{-77, -77};
  EsquinaInferiorRecintos(&p.plano, &esquina);
  EXPECT_EQ(esquina.x, -77); // untouched without areas
  p.Annade(RECINTO_OBSTACULO, {{-10, -10}});
  Recinto *a = p.Annade(RECINTO_AREA, {{2, 5}, {4, 3}});
  p.Annade(RECINTO_AREA, {{3, 1}});
  EsquinaInferiorRecintos(&p.plano, &esquina);
  EXPECT_EQ(esquina.x, 2);
  EXPECT_EQ(esquina.y, 1);
  EXPECT_EQ(ObtenAlturaMaximaRecintos(&p.plano), 0.0);
  const double alta = 3.5, dxf = 9.0;
  std::memcpy(a->reservado, &alta, sizeof alta);
  Recinto *dibujo = p.Annade(RECINTO_DIBUJO_DXF, {{0, 0}});
  std::memcpy(dibujo->reservado, &dxf, sizeof dxf);
  EXPECT_EQ(ObtenAlturaMaximaRecintos(&p.plano), 3.5);

  // The plan's highest point also counts its stairs, point objects and products.
  EXPECT_EQ(ObtenAlturaMaximaPlano(nullptr), 0.0);
  EXPECT_EQ(ObtenAlturaMaximaPlano(&p.plano), 3.5);
  EXPECT_EQ(AlturaMaximaEscalerasPlano(&p.plano), 0.0) << "no stairs";
  p.plano.escaleras = CreaListaEscaleras();
  EXPECT_EQ(AlturaMaximaEscalerasPlano(&p.plano), 0.0) << "an empty stair list";
  Escalera *escalera = CreaEscalera();
  escalera->altura = 4.25;
  ListaAnnade(p.plano.escaleras, escalera);
  Escalera *baja = CreaEscalera();
  baja->altura = 1.5;
  ListaAnnade(p.plano.escaleras, baja);
  EXPECT_EQ(AlturaMaximaEscalerasPlano(&p.plano), 4.25) << "the highest of two, whatever their order";
  EXPECT_EQ(ObtenAlturaMaximaPlano(&p.plano), 4.25);
  p.plano.puntosSeguridad = CreaListaPuntosSeguridad();
  ListaAnnade(p.plano.puntosSeguridad, CreaPuntoSeguridad(0, 1, 1, 5.0, nullptr));
  EXPECT_EQ(ObtenAlturaMaximaPlano(&p.plano), 5.0);
  p.plano.productos = CreaListaProductosColocados();
  ProductoColocado *alto = CreaProductoColocado();
  alto->z = 6.5;
  ListaAnnade(p.plano.productos, alto);
  EXPECT_EQ(ObtenAlturaMaximaPlano(&p.plano), 6.5);
  ListaDestruye(p.plano.escaleras);
  ListaDestruye(p.plano.puntosSeguridad);
}

TEST(VistaPlano, QuitarPuntosHastaSacarElRecintoDelPlano) {
  PlanoNuevo p;
  AjustaVistaPlano(&p.plano, 0, 0, 404, 204);
  Recinto *r = p.Annade(RECINTO_PARED, {{0, 0}, {1, 0}, {2, 0}}, false);
  ActualizaPixelesRecinto(&p.plano, r);
  Punto ajeno{0, 0};
  EXPECT_EQ(QuitaPuntoRecinto(&p.plano, r, &ajeno), 0);
  EXPECT_EQ(QuitaPuntoRecinto(&p.plano, r, static_cast<Punto *>(ListaObtenUltimo(r->puntos))), 1);
  EXPECT_EQ(r->numPuntos, 2);
  EXPECT_EQ(r->pixeles[2].x, r->pixeles[0].x);
  EXPECT_EQ(QuitaPuntoRecinto(&p.plano, r, static_cast<Punto *>(ListaObtenUltimo(r->puntos))), 1);
  EXPECT_EQ(ListaObtenNumElementos(p.plano.recintos), 0); // out of the plan, still ours
  LiberaRecinto(r);
}

} // namespace

// The fit into a rectangle computed without the plan is the fit AjustaVistaPlano makes, in both
// y directions, and leaves the plan as it was.
TEST(VistaPlano, VistaDeUnRectanguloSinTocarElPlano) {
  const int32_t rectangulos[][4] = {{0, 0, 404, 204}, {0, 404, 204, 0}, {10, 20, 214, 424}};
  for (const auto &r : rectangulos) {
    PlanoNuevo p;
    const VistaPlano antes = ObtenVistaPlano(&p.plano);
    const VistaPlano calculada = CalculaVistaRectangulo(&p.plano, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(ObtenVistaPlano(&p.plano), antes);
    AjustaVistaPlano(&p.plano, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(ObtenVistaPlano(&p.plano), calculada) << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
  }
  EXPECT_EQ(CalculaVistaRectangulo(nullptr, 0, 0, 10, 10), VistaPlano{});
}

// Whatever way a drawing with a temporary view leaves (to its end, by an early return, by an
// exception), the plan's view and its elements' pixels are those it had before.
TEST(VistaPlano, GuardaVistaPlanoDevuelveLaVistaYLosPixeles) {
  PlanoNuevo p;
  Recinto *r = p.Annade(RECINTO_AREA, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  AjustaVistaPlano(&p.plano, 0, 0, 404, 204);
  ActualizaPixelesPlano(&p.plano);
  const VistaPlano antes = ObtenVistaPlano(&p.plano);
  const PixelRecinto esquinaAntes = r->pixeles[2];
  const VistaPlano temporal = CalculaVistaRectangulo(&p.plano, 50, 3000, 3050, 0);
  ASSERT_NE(temporal, antes);

  enum class Salida {
    Final,
    Temprana,
    Excepcion
  };
  for (Salida salida : {Salida::Final, Salida::Temprana, Salida::Excepcion}) {
    SCOPED_TRACE(static_cast<int>(salida));
    PixelRecinto esquinaDurante{};
    auto dibuja = [&]() {
      GuardaVistaPlano guarda(&p.plano, temporal);
      EXPECT_EQ(ObtenVistaPlano(&p.plano), temporal);
      EXPECT_EQ(guarda.ObtenGuardada(), antes);
      esquinaDurante = r->pixeles[2];
      if (salida == Salida::Temprana) return;
      if (salida == Salida::Excepcion) throw std::runtime_error("fallo al dibujar");
      // A drawing that refits the plan on its own is undone as well.
      AjustaVistaPlano(&p.plano, 0, 0, 7, 7);
      ActualizaPixelesPlano(&p.plano);
    };
    if (salida == Salida::Excepcion)
      EXPECT_THROW(dibuja(), std::runtime_error);
    else
      dibuja();
    // The pixels followed the temporary view while it was in place ...
    Plano conTemporal;
    PonVistaPlano(&conTemporal, temporal);
    EXPECT_EQ(esquinaDurante.x, PasaXPlanoAPantalla(&conTemporal, 10));
    EXPECT_EQ(esquinaDurante.y, PasaYPlanoAPantalla(&conTemporal, 10));
    EXPECT_NE(esquinaDurante.y, esquinaAntes.y);
    // ... and are the plan's own again afterwards.
    EXPECT_EQ(ObtenVistaPlano(&p.plano), antes);
    EXPECT_EQ(r->pixeles[2].x, esquinaAntes.x);
    EXPECT_EQ(r->pixeles[2].y, esquinaAntes.y);
  }
  // A plan that is not there is left alone.
  GuardaVistaPlano nada(nullptr, temporal);
  EXPECT_EQ(nada.ObtenGuardada(), VistaPlano{});
}
