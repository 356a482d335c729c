// The plan drawing primitives: elements filled and outlined, route arrowheads, DXF drawing layers,
// the point objects' symbols, markers, labels and values, numbering, and the XOR feedback.
#include "plano_editor_prueba.h"

#include "core/objetivo_iluminacion.h"
#include "core/puntos_plano.h"
#include "core/colores_editor.h"
#include "core/primitivas_plano.h"
#include "core/seleccion_recintos.h"
#include "platform/destino_registro.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

using PrimitivasPlano = PlanoEditorPrueba;

// Copies the recorded calls of one operation in the order they were made, so tests may index the
// result and still use it after the recorder is cleared or gone.
std::vector<LlamadaDibujo> LlamadasDe(const DestinoRegistro &r, const std::string &operacion) {
  std::vector<LlamadaDibujo> v;
  for (const LlamadaDibujo &l : r.Llamadas())
    if (l.operacion == operacion) v.push_back(l);
  return v;
}

std::vector<std::string> Textos(const DestinoRegistro &r) {
  std::vector<std::string> v;
  for (const LlamadaDibujo &l : LlamadasDe(r, "Texto")) v.push_back(l.texto);
  return v;
}

} // namespace

// The pixels read are the middle of the area, the middle of the obstacle at (7, 7), and (5, 5),
// which lies in the gap between the two. The last one would catch a fill that spills over its
// outline.
TEST_F(PrimitivasPlano, RellenaSoloLosRecintosDelTipo) {
  AnnadeRectangulo(RECINTO_AREA, 1, 1, 4, 4);
  AnnadeRectangulo(RECINTO_OBSTACULO, 6, 6, 8, 8);
  // The first flag asks for a fill instead of an outline. The second skips elements on foreign
  // drawing layers and has no bearing on an area.
  DibujaRecintosTipo(mapa->Contexto(), RECINTO_AREA, ColorRojo, true, false);
  EXPECT_EQ(Pixel(2.5, 2.5), ColorRGB(ColorRojo));
  EXPECT_EQ(Pixel(7, 7), 0x00FFFFFFu) << "an obstacle is another type";
  EXPECT_EQ(Pixel(5, 5), 0x00FFFFFFu);
}

TEST_F(PrimitivasPlano, ContornoCerradoRepiteElPrimerPuntoYLaPolilineaAbiertaNo) {
  AnnadeRectangulo(RECINTO_AREA, 1, 1, 4, 4);
  AnnadeRecinto(RECINTO_PARED, {{5, 1}, {5, 9}}, false);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  // The order of the types fixes the indexes used below: the area's outline is recorded as
  // lineas[0] and the wall's as lineas[1].
  for (int16_t tipo : {RECINTO_AREA, RECINTO_PARED})
    DibujaRecintosTipo(dc, tipo, ColorObstaculo, false, false);
  const auto lineas = LlamadasDe(registro, "Polilinea");
  ASSERT_EQ(lineas.size(), 2u);
  // A rectangle has four corners, and closing it adds the first one again, which makes five
  // points.
  ASSERT_EQ(lineas[0].puntos.size(), 5u);
  EXPECT_EQ(lineas[0].puntos.front(), lineas[0].puntos.back());
  EXPECT_EQ(lineas[0].estado.pluma.ancho, 2);
  EXPECT_EQ(lineas[0].estado.modoMezcla, R2_COPYPEN);
  ASSERT_EQ(lineas[1].puntos.size(), 2u) << "a wall is not closed";
  EXPECT_EQ(lineas[1].puntos[1], (POINT{Px(5), Py(9)}));
  EXPECT_EQ(dc.ObtenPluma(), Pluma{}) << "the pen is put back";
}

TEST_F(PrimitivasPlano, FlechaDeRecorridoApuntaAtrasDesdeElUltimoPuntoDistinto) {
  struct Caso {
    const char *nombre;
    // An initializer_list does not own its points. They live as long as casos only because Caso is
    // an aggregate filled in with braces; a constructor taking the list would leave this member
    // dangling.
    std::initializer_list<Punto> puntos;
    POINT punta;
    int32_t dxAtras, dyAtras; // where the barbs lie, seen from the tip (signs)
  };
  // Pixel rows grow downwards while plan y grows upwards. A route from (3, 8) to (3, 2) therefore
  // runs down the screen, and its barbs lie 10 rows above the tip, at Py(2) - 10, hence the -1.
  const Caso casos[] = {
      {"towards +x, last two equal", {{1, 5}, {6, 5}, {6, 5}}, {Px(6), Py(5)}, -1, 0},
      {"towards -y (rows grow)", {{3, 8}, {3, 2}}, {Px(3), Py(2)}, 0, -1},
      {"one repeated point: +x", {{4, 4}, {4, 4}}, {Px(4), Py(4)}, -1, 0},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Recinto *r = AnnadeRecinto(RECINTO_RECORRIDO, c.puntos, false);
    POINT f[3];
    // The result fills f as barb, tip, barb. The assertion has to stop the test on failure,
    // because f starts uninitialised and is read just below.
    ASSERT_TRUE(CalculaFlechaRecorrido(12, f, r));
    EXPECT_EQ(f[1], c.punta);
    // Barbs of 12 pixels at 30° each side: 10 pixels back (12 cos 30° truncated), about 6 across.
    for (const POINT &b : {f[0], f[2]}) {
      if (c.dxAtras != 0) {
        EXPECT_EQ(b.x - c.punta.x, 10 * c.dxAtras);
        EXPECT_NEAR(std::abs(b.y - c.punta.y), 6, 1);
      } else {
        EXPECT_EQ(b.y - c.punta.y, 10 * c.dyAtras);
        EXPECT_NEAR(std::abs(b.x - c.punta.x), 6, 1);
      }
    }
    // The checks above compare absolute distances, so two barbs on the same side would pass them.
    // This one tells the sides apart.
    EXPECT_NE(f[0], f[2]) << "one barb each side";
  }
  // A single point is refused, whereas two equal points are accepted and give an arrow towards +x,
  // as in the last case above.
  Recinto *uno = AnnadeRecinto(RECINTO_RECORRIDO, {{1, 1}}, false);
  POINT f[3] = {};
  EXPECT_FALSE(CalculaFlechaRecorrido(12, f, uno));
}

TEST_F(PrimitivasPlano, RecorridoRellenoConservaSuFlecha) {
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 5}, {6, 5}, {6, 8}}, false);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  // Filling replaces the outline with a region, so the one polyline left is the arrowhead: three
  // points with the tip in the middle, at the route's last point (6, 8).
  DibujaRecintosTipo(dc, RECINTO_RECORRIDO, ColorRecorrido, true, false);
  EXPECT_EQ(LlamadasDe(registro, "RellenaRegion").size(), 1u);
  const auto lineas = LlamadasDe(registro, "Polilinea");
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_EQ(lineas[0].puntos.size(), 3u);
  EXPECT_EQ(lineas[0].puntos[1], (POINT{Px(6), Py(8)}));
}

TEST_F(PrimitivasPlano, FlechaEnMetrosParaLaExportacion) {
  Recinto *r = AnnadeRecinto(RECINTO_RECORRIDO, {{0, 0}, {4, 0}}, false);
  Lista *salida = ListaCrea();
  // The function writes into points that already exist in the list, so the caller must supply
  // three allocated ones beforehand.
  for (int i = 0; i < 3; ++i) ListaAnnade(salida, std::calloc(1, sizeof(Punto)));
  ASSERT_TRUE(CalculaFlechaRecorridoPlano(r, salida, 1.0));
  // List positions count from 1, so elements 1, 2 and 3 are barb, tip and barb, the same order as
  // in the pixel version.
  const auto *p0 = static_cast<Punto *>(ListaObtenElemento(salida, 1));
  const auto *p1 = static_cast<Punto *>(ListaObtenElemento(salida, 2));
  const auto *p2 = static_cast<Punto *>(ListaObtenElemento(salida, 3));
  EXPECT_DOUBLE_EQ(p1->x, 4.0);
  // With barbs 1 m long and the tip at (4, 0), the ends fall at about (3.134, 0.5) and (3.134,
  // -0.5).
  EXPECT_NEAR(p0->x, 4.0 - std::cos(std::numbers::pi / 6), 1e-12);
  EXPECT_NEAR(p0->y, std::sin(std::numbers::pi / 6), 1e-12) << "barb at a - 30°, pointing back";
  EXPECT_NEAR(p2->y, -std::sin(std::numbers::pi / 6), 1e-12);
  // Taking the last element out hands it to the caller, who frees it. From here on p2 is dangling,
  // so its checks must stay above this line.
  std::free(ListaExtraeUltimo(salida));
  EXPECT_FALSE(CalculaFlechaRecorridoPlano(r, salida, 1.0)) << "fewer than three output points";
  ListaDestruye(salida);
}

TEST_F(PrimitivasPlano, DibujoDXFSegunCapaVisibleYPropia) {
  if (!Plan()->capas) Plan()->capas = CreaListaCapasDXF();
  CapaDXF *propia = CreaCapaDXF("ORBEL", 0, 7, "CONTINUOUS");
  CapaDXF *ajena = CreaCapaDXF("MUROS", 0, 7, "CONTINUOUS");
  // The negative colour number is what makes the layer hidden, as the check of visible below
  // confirms.
  CapaDXF *oculta = CreaCapaDXF("ORBEL2", 0, -7, "CONTINUOUS");
  for (CapaDXF *c : {propia, ajena, oculta}) AnnadeCapaDXF(Plan()->capas, c);
  ASSERT_EQ(propia->ajena, 0);
  ASSERT_EQ(oculta->visible, 0);
  for (CapaDXF *c : {propia, ajena, oculta})
    AnnadeRecinto(RECINTO_DIBUJO_DXF, {{1, 1}, {2, 2}}, false)->capa = c;

  struct Caso {
    bool omiteAjenas;
    size_t dibujados;
  };
  // Of the three elements, skipping foreign layers leaves only the one on ORBEL. Without skipping,
  // the one on MUROS is drawn too, and the hidden layer stays out both times.
  for (const Caso c : {Caso{true, 1}, Caso{false, 2}}) {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    DibujaRecintosTipo(dc, RECINTO_DIBUJO_DXF, ColorGris, false, c.omiteAjenas);
    const auto lineas = LlamadasDe(registro, "Polilinea");
    EXPECT_EQ(lineas.size(), c.dibujados) << "skip foreign " << c.omiteAjenas;
    for (const LlamadaDibujo &l : lineas) EXPECT_EQ(l.estado.pluma.ancho, 1);
  }
}

// A drawing element keeps no pixel array: it is drawn from its points with the view of the moment,
// closed or open as its flag says, and a copy of it keeps none either; an area beside it keeps its
// array as before.
TEST_F(PrimitivasPlano, DibujoDXFSinPixelesGuardadosSigueLaVista) {
  Recinto *abierto = AnnadeRecinto(RECINTO_DIBUJO_DXF, {{1, 1}, {3, 2}, {4, 4}}, false);
  Recinto *cerrado = AnnadeRecinto(RECINTO_DIBUJO_DXF, {{5, 5}, {6, 5}, {6, 6}}, true);
  Recinto *area = AnnadeRectangulo(RECINTO_AREA, 1, 1, 2, 2);
  EXPECT_EQ(abierto->pixeles, nullptr);
  EXPECT_EQ(cerrado->pixeles, nullptr);
  EXPECT_NE(area->pixeles, nullptr);
  // Each call uses a new recorder, so the counts and indexes below refer to one drawing only.
  const auto dibuja = [] {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    DibujaRecintosTipo(dc, RECINTO_DIBUJO_DXF, ColorGris, false, false);
    return LlamadasDe(registro, "Polilinea");
  };
  // Both scales are worked out before the loop starts, so the assignment inside it does not affect
  // the second value: the passes use the original scale and then exactly half of it.
  for (double escala : {Plan()->escala, Plan()->escala / 2}) {
    Plan()->escala = escala; // the view zoomed in, no pixels recomputed
    const auto lineas = dibuja();
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].puntos, (std::vector<POINT>{{Px(1), Py(1)}, {Px(3), Py(2)}, {Px(4), Py(4)}}));
    EXPECT_EQ(lineas[1].puntos,
              (std::vector<POINT>{{Px(5), Py(5)}, {Px(6), Py(5)}, {Px(6), Py(6)}, {Px(5), Py(5)}}));
  }
  // The copy is made from the selection, so the closed element must be the only one selected.
  SeleccionaSoloRecinto(cerrado);
  Recinto *copia = CopiaRecintoSeleccionado(1, 1, 10, 10);
  LimpiaSeleccion();
  ASSERT_NE(copia, nullptr);
  EXPECT_EQ(copia->pixeles, nullptr);
  // The copy does not join the plan by itself. Appending it here makes it the third one drawn, and
  // its first point has moved from (5, 5) to (6, 6) by the offset of (1, 1).
  ListaAnnade(Plan()->recintos, copia);
  const auto lineas = dibuja();
  ASSERT_EQ(lineas.size(), 3u);
  EXPECT_EQ(lineas[2].puntos.front(), (POINT{Px(6), Py(6)}));
}

TEST_F(PrimitivasPlano, DiagonalDelCuadroSoloEnPixelesYDecimasDeMilimetro) {
  PuntoSeguridad *p = AnnadePunto(PUNTO_CUADRO_ELECTRICO, 5, 5);
  struct Caso {
    int modo;
    size_t lineas;
  };
  // The outline is drawn in every mode tried here; only the diagonal depends on the mode, which
  // the function reads from the context, so it must be set before the call.
  for (const Caso c :
       {Caso{MM_TEXT, 1}, Caso{MM_LOMETRIC, 1}, Caso{MM_ISOTROPIC, 0}, Caso{MM_ANISOTROPIC, 0}}) {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    dc.PonModoMapeo(c.modo);
    DibujaSimboloCuadro(dc, ColorRojo, R2_COPYPEN, p, 6);
    EXPECT_EQ(LlamadasDe(registro, "Polilinea").size(), 1u);
    EXPECT_EQ(LlamadasDe(registro, "Linea").size(), c.lineas) << "map mode " << c.modo;
  }
}

TEST_F(PrimitivasPlano, MarcaDelPlanoDeMedidaSegunSuNormal) {
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 5, 5);
  struct Caso {
    // Orientation 0 points up the screen and a positive angle turns anticlockwise, so a quarter
    // turn moves the end from 12 pixels above the point to 12 pixels to its left.
    char plano;
    double orientacion;
    POINT fin;
  };
  // 3 × 4 pixels long for a vertical plane, none for a horizontal one.
  const Caso casos[] = {{'h', 0.0, {Px(5), Py(5)}},
                        {'v', 0.0, {Px(5), Py(5) - 12}},
                        {'v', std::numbers::pi / 2, {Px(5) - 12, Py(5)}}};
  for (const Caso &c : casos) {
    IniciaNormalPunto(p, c.plano);
    // Set after the normal is initialised, so that the angle drawn is the one of this case.
    p->orientacion = c.orientacion;
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    DibujaNormalPunto(dc, ColorRojo, R2_COPYPEN, 4, p);
    const auto lineas = LlamadasDe(registro, "Linea");
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0].puntos[0], (POINT{Px(5), Py(5)}));
    EXPECT_EQ(lineas[0].puntos[1], c.fin) << c.plano << " " << c.orientacion;
  }
}

TEST_F(PrimitivasPlano, SimboloDelPuntoRellenoYGirado) {
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 5, 5);
  IniciaNormalPunto(p, 'h');
  DibujaPuntoSeguridad(mapa->Contexto(), p, ColorRojo, R2_COPYPEN);
  EXPECT_EQ(Pixel(5, 5), ColorRGB(ColorRojo));
  POINT contorno[5];
  CalculaContornoPunto(contorno, 4, p);
  EXPECT_EQ(contorno[0], contorno[4]);
  // Corners 0 and 2 are opposite each other, so their x distance is the full side of 4 pixels
  // while the symbol is not turned.
  EXPECT_EQ(contorno[2].x - contorno[0].x, 4) << "a square of the symbol size";
  p->orientacion = std::numbers::pi / 4;
  CalculaContornoPunto(contorno, 4, p);
  EXPECT_EQ(contorno[0].x, contorno[2].x) << "turned 45°: two corners on the vertical through the point";
  EXPECT_EQ(contorno[0].x, Px(5));
}

TEST_F(PrimitivasPlano, ColorDelValorFrenteASuRequisito) {
  ObtenObjetivoPlanoActual()->iluminanciaPuntosSeguridad = 5.0;
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 5, 5);
  // The two values only need to differ: the function returns one of them, and the test never draws
  // with them.
  constexpr COLORREF bajo = 1, cumple = 2;
  struct Caso {
    int16_t tipo;
    double requerida, calculada, objetivo;
    COLORREF color;
  };
  // Rounding turns 0.996 into 1.00, which meets 1.00, and 0.994 into 0.99, which does not. A
  // requirement of -1 means none of its own, so the objective's 5.0 applies; if that is negative
  // too, the point complies. A test point complies even with 0 against 10.
  const Caso casos[] = {
      {PUNTO_SEGURIDAD, 1.0, 0.996, 5.0, cumple}, // both rounded to 0.01 first
      {PUNTO_SEGURIDAD, 1.0, 0.994, 5.0, bajo},
      {PUNTO_SEGURIDAD, -1.0, 4.99, 5.0, bajo}, // the objective's requirement
      {PUNTO_SEGURIDAD, -1.0, 5.0, 5.0, cumple},
      {PUNTO_SEGURIDAD, -1.0, 0.0, -1.0, cumple}, // no requirement at all
      {PUNTO_PRUEBA, 10.0, 0.0, 5.0, cumple},
  };
  for (const Caso &c : casos) {
    p->tipo = c.tipo;
    p->iluminanciaRequerida = c.requerida;
    p->iluminanciaCalculada = c.calculada;
    ObtenObjetivoPlanoActual()->iluminanciaPuntosSeguridad = c.objetivo;
    EXPECT_EQ(ColorValorPunto(p, bajo, cumple), c.color)
        << c.requerida << " " << c.calculada << " " << c.objetivo;
  }
}

TEST_F(PrimitivasPlano, ValorDelPuntoConFondoOpacoYEstadoRestaurado) {
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 5, 5);
  p->iluminanciaRequerida = 1.0;
  p->iluminanciaCalculada = 0.5;
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  // This has to be a copy, because the drawing changes the context's state. The reference taken
  // afterwards shows the live state to compare with it.
  const EstadoContexto antes = dc.Estado();
  DibujaPuntoSeguridadValor(dc, p, ColorSeleccion, ColorRojo, 0x02FFFF80, ColorNegro, R2_COPYPEN);
  const auto textos = LlamadasDe(registro, "Texto");
  // A single space is recorded before the value, so the value itself is at index 1.
  ASSERT_EQ(textos.size(), 2u);
  EXPECT_EQ(textos[0].texto, " ");
  EXPECT_EQ(textos[0].estado.modoFondo, TRANSPARENT);
  EXPECT_EQ(textos[0].estado.fuente.cara, "Verdana");
  EXPECT_EQ(textos[1].texto, "0.50");
  EXPECT_EQ(textos[1].estado.colorTexto, ColorRojo) << "below its own requirement";
  EXPECT_EQ(textos[1].estado.modoFondo, OPAQUE);
  EXPECT_EQ(textos[1].estado.colorFondo, ColorNegro);
  // With top and centre alignment the anchor is the middle of the text's upper edge, so the value
  // hangs centred 6 pixels below the point.
  EXPECT_EQ(textos[1].estado.alineacionTexto, TA_TOP | TA_CENTER);
  EXPECT_EQ(textos[1].puntos[0], (POINT{Px(5), Py(5) + 6}));
  const EstadoContexto &despues = dc.Estado();
  EXPECT_EQ(despues.colorTexto, antes.colorTexto);
  EXPECT_EQ(despues.modoFondo, antes.modoFondo);
  EXPECT_EQ(despues.alineacionTexto, antes.alineacionTexto);
  EXPECT_EQ(despues.fuente, antes.fuente);
  EXPECT_EQ(despues.brocha, antes.brocha);
}

TEST_F(PrimitivasPlano, PuntosNumeradosSaltanLosDeTest) {
  AnnadePunto(PUNTO_SEGURIDAD, 1, 1);
  AnnadePunto(PUNTO_PRUEBA, 2, 2);
  AnnadePunto(PUNTO_EXTINTOR, 3, 3);
  AnnadePunto(PUNTO_CUADRO_ELECTRICO, 4, 4);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  DibujaPuntosNumerados(dc, ColorRojo, false, true, 0, 0, 1);
  // The test point uses up no number and records no text, so the extinguisher after it gets 2.
  // Each numbered point records a space and then its number.
  const std::vector<std::string> esperados = {" ", "1", " ", "2", " ", "3"};
  EXPECT_EQ(Textos(registro), esperados);
  const auto textos = LlamadasDe(registro, "Texto");
  EXPECT_EQ(textos[1].puntos[0], (POINT{Px(1) - 12, Py(1) - 24}));

  // Without clearing, index 1 would still find the number from the first drawing. The last
  // argument, now -1, reverses only the vertical offset: 24 is added to y instead of subtracted,
  // and x stays 12 to the left.
  registro.Limpia();
  DibujaPuntosNumerados(dc, ColorRojo, false, true, 0, 0, -1);
  EXPECT_EQ(LlamadasDe(registro, "Texto")[1].puntos[0], (POINT{Px(1) - 12, Py(1) + 24}))
      << "numbers stay above the symbol on a device whose y grows upwards";
}

// No call at all may be recorded, not even a change that leaves nothing visible, although both
// flags are on.
TEST_F(PrimitivasPlano, PuntosNumeradosNadaConSoloPuntosDeTest) {
  AnnadePunto(PUNTO_PRUEBA, 2, 2);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  DibujaPuntosNumerados(dc, ColorRojo, true, true, 0, 0, 1);
  EXPECT_TRUE(registro.Llamadas().empty());
}

TEST_F(PrimitivasPlano, GiroDelPuntoDibujadoDosVecesSeBorra) {
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 5, 5);
  AnnadeRectangulo(RECINTO_AREA, 1, 1, 9, 9);
  DibujaRecintosTipo(mapa->Contexto(), RECINTO_AREA, ColorPedestal, true, false);
  for (double angulo : {1.0, -2.0, 4.0}) {
    // The angle must stay the same between the two drawings below, since XOR only cancels when the
    // same pixels are touched twice.
    p->orientacion = angulo;
    // A fresh copy is taken on each pass, before the first drawing, as the reference for the
    // second.
    MapaBits antes(204, 204);
    antes.Contexto().TransfiereBloque(0, 0, 204, 204, mapa->Contexto(), 0, 0, SRCCOPY);
    DibujaGiroPunto(mapa->Contexto(), p);
    int cambiados = 0;
    for (int y = 0; y < 204; ++y)
      for (int x = 0; x < 204; ++x) cambiados += mapa->LeePixel(x, y) != antes.LeePixel(x, y);
    // Without this check a function that draws nothing would pass the comparison that follows.
    EXPECT_GT(cambiados, 100) << angulo;
    DibujaGiroPunto(mapa->Contexto(), p);
    for (int y = 0; y < 204; ++y)
      for (int x = 0; x < 204; ++x)
        ASSERT_EQ(mapa->LeePixel(x, y), antes.LeePixel(x, y)) << angulo << " at " << x << "," << y;
  }
}

TEST_F(PrimitivasPlano, MarcoDeLosRecintosEnNegroPorDentro) {
  AnnadeRectangulo(RECINTO_AREA, 1, 1, 4, 4);
  AnnadeRectangulo(RECINTO_PEANA, 6, 1, 9, 4);
  // Removes the clip, so that it cannot cut off the edges of the frame read below.
  mapa->Contexto().SeleccionaRecorte(nullptr);
  DibujaMarcoRecintos(mapa->Contexto());
  EXPECT_EQ(mapa->LeePixel(Px(1), Py(2.5)), 0u) << "the left edge, inside";
  EXPECT_EQ(mapa->LeePixel(Px(6) + 1, Py(2.5)), 0u);
  EXPECT_EQ(Pixel(2.5, 2.5), 0x00FFFFFFu) << "only the frame";
  EXPECT_EQ(Pixel(5, 2.5), 0x00FFFFFFu) << "between the two";
  const std::optional<Region> region = CreaRegionRecintos();
  // The test must stop here if there is no region, because reading an empty optional is undefined.
  // The region joins both rectangles but not the gap at x = 5.
  ASSERT_TRUE(region.has_value());
  EXPECT_TRUE(region->ContienePunto(Px(2.5), Py(2.5)));
  EXPECT_TRUE(region->ContienePunto(Px(7.5), Py(2.5)));
  EXPECT_FALSE(region->ContienePunto(Px(5), Py(2.5)));
}

TEST_F(PrimitivasPlano, SinAreasNoHayRegionNiMarco) {
  AnnadeRectangulo(RECINTO_OBSTACULO, 1, 1, 4, 4);
  EXPECT_FALSE(CreaRegionRecintos().has_value());
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  // The return value is COMPLEXREGION even though no clip was set, so it does not tell whether
  // there were areas; HayRecorte does.
  EXPECT_EQ(RecortaRecintos(dc), COMPLEXREGION);
  EXPECT_FALSE(dc.HayRecorte()) << "the clip is left as it was";
}

TEST_F(PrimitivasPlano, ExtensionTotalConPuntos) {
  AnnadeRectangulo(RECINTO_AREA, 1, 1, 4, 4);
  AnnadePunto(PUNTO_SEGURIDAD, 7, 0.5);
  double r[4];
  // Fills the four values as smallest x, largest y, largest x, smallest y. The area alone gives 1,
  // 4, 4, 1; the point at (7, 0.5) then pushes the third to 7 and the fourth to 0.5.
  CalculaExtensionTotal(r);
  EXPECT_DOUBLE_EQ(r[0], 1);
  EXPECT_DOUBLE_EQ(r[1], 4);
  EXPECT_DOUBLE_EQ(r[2], 7);
  EXPECT_DOUBLE_EQ(r[3], 0.5);
}
