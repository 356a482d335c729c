// The plan import: layers and drawing elements made from small drawings written here and from the
// real drawings of tests/fixtures/dxf (against the counts python3-ezdxf reads from them), hostile
// values, and the import command with its dialogs, messages and the "ORBEL" layer.
#include "dxf/qorve_dxf.h"

#include "comun/entorno_pruebas.h"
#include "core/almacen_recintos.h"
#include "core/capa_dxf.h"
#include "core/capas_plano.h"
#include "core/fichero_plano.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/medidas_recinto.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/puntos_recinto.h"
#include "core/recinto_en_curso.h"
#include "core/recinto_formas.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "core/vista_plano.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "dxf/importa_plano_dxf.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "platform/mayusculas.h"
#include "platform/modulo_idioma.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A DXF text from (code, value) pairs.
std::string Dxf(std::initializer_list<std::pair<int, std::string>> pares) {
  std::string s;
  for (const auto &[c, v] : pares) s += std::to_string(c) + "\n" + v + "\n";
  return s;
}

std::string Capas(std::initializer_list<std::tuple<std::string, int, std::string>> capas) {
  std::string s =
      Dxf({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, std::to_string(capas.size())}});
  for (const auto &[nombre, color, tipo] : capas) {
    s += Dxf({{0, "LAYER"}, {2, nombre}, {70, "0"}, {62, std::to_string(color)}});
    if (!tipo.empty()) s += Dxf({{6, tipo}});
  }
  return s + Dxf({{0, "ENDTAB"}, {0, "ENDSEC"}});
}

std::string Entidades(const std::string &cuerpo) {
  return Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + cuerpo + Dxf({{0, "ENDSEC"}, {0, "EOF"}});
}

std::vector<std::pair<double, double>> ParesDe(const Recinto *r) {
  std::vector<std::pair<double, double>> v;
  for (const Punto p : PuntosDe(r)) v.emplace_back(p.x, p.y);
  return v;
}

// A drawing of tests/fixtures/dibujos_dxf: small drawings made for these tests, with the world
// coordinates they hold worked out by the DXF rules in that folder's README.
std::string DibujoPropio(const char *nombre) {
  return LeeFicheroPrueba(CarpetaFixtures() / "dibujos_dxf" / nombre);
}

double DistanciaA(std::pair<double, double> p, double cx, double cy) {
  return std::hypot(p.first - cx, p.second - cy);
}

class ImportaDXF : public ::testing::Test {
protected:
  void SetUp() override {
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    PonFuncionesInterfazDXF({});
    PonCarpetaUltimaImportacionDXF("");
  }
  static Plano *Plan() { return ObtenPlanoActual(); }
  static int Importa(const std::string &contenido, const char *nombre = "dibujo.dxf") {
    const fs::path ruta = EscribeFicheroPrueba(CarpetaPrueba() / nombre, contenido);
    QorveDXF lector(ruta, Plan());
    if (lector.ObtenEstado() != PARSER_DXF_OK) return lector.ObtenEstado();
    (void)lector.Procesa(); // the reader's state, returned, is what the tests check
    return lector.ObtenEstado();
  }
  static std::vector<Recinto *> Elementos() {
    std::vector<Recinto *> v;
    for (int32_t i = 1; i <= ListaObtenNumElementos(Plan()->recintos); ++i)
      v.push_back(static_cast<Recinto *>(ListaObtenElemento(Plan()->recintos, i)));
    return v;
  }
  static std::string CapaDe(Recinto *r) {
    return r->capa ? static_cast<CapaDXF *>(r->capa)->nombre : "<ninguna>";
  }
};

TEST_F(ImportaDXF, CapasYEntidadesDeUnDibujoPequenno) {
  const std::string dibujo =
      Capas({{"MUROS", 7, "CONTINUOUS"}, {"Apagada", -3, ""}, {"ORBEL", 1, ""}}) +
      Entidades(Dxf({{0, "LINE"},   {8, "MUROS"},   {10, "1"},         {20, "1"},        {11, "1"},
                     {21, "1"}, // equal points
                     {0, "ARC"},    {8, "Apagada"}, {10, "0"},         {20, "0"},        {40, "2"},
                     {50, "0"},     {51, "90"},     {0, "CIRCLE"},     {8, "Sin tabla"}, {10, "5"},
                     {20, "5"},     {40, "1"},      {0, "LWPOLYLINE"}, {8, "MUROS"},     {90, "3"},
                     {70, "1"},     {10, "0"},      {20, "0"},         {42, "1"},        {10, "4"},
                     {20, "0"},     {10, "4"},      {20, "3"},         {0, "POLYLINE"},  {8, "ORBEL"},
                     {66, "1"},     {70, "0"},      {0, "VERTEX"},     {8, "ORBEL"},     {10, "0"},
                     {20, "0"},     {0, "VERTEX"},  {8, "ORBEL"},      {10, "2"},        {20, "0"},
                     {0, "SEQEND"}, {0, "POINT"},   {8, "MUROS"},      {10, "9"},        {20, "9"},
                     {0, "TEXT"},   {8, "MUROS"},   {10, "0"},         {20, "0"},        {40, "1"},
                     {1, "hola"},   {0, "INSERT"},  {8, "MUROS"},      {2, "B"},         {10, "0"},
                     {20, "0"}}));
  // The user's own element being drawn is left alone.
  ASSERT_EQ(IniciaRecintoEnCurso(RECINTO_AREA, 7, 7, 70, 70), 0);
  ASSERT_EQ(Importa(dibujo), 0);
  ASSERT_NE(ObtenRecintoEnCurso(), nullptr);
  EXPECT_EQ(ObtenRecintoEnCurso()->numPuntos, 1);
  LiberaRecinto(TerminaRecintoEnCurso());

  // The three of the table, and the circle's, which the table lacks, made as the entity names it.
  ASSERT_EQ(ListaObtenNumElementos(Plan()->capas), 4);
  auto *sinTabla = BuscaCapaDXF(Plan()->capas, "Sin tabla");
  ASSERT_NE(sinTabla, nullptr);
  EXPECT_EQ(sinTabla->color, 7);
  EXPECT_EQ(sinTabla->visible, 1);
  EXPECT_EQ(sinTabla->ajena, 1);
  auto *muros = BuscaCapaDXF(Plan()->capas, "MUROS");
  auto *apagada = BuscaCapaDXF(Plan()->capas, "Apagada");
  auto *orbel = BuscaCapaDXF(Plan()->capas, "ORBEL");
  ASSERT_TRUE(muros && apagada && orbel);
  EXPECT_EQ(muros->color, 7);
  EXPECT_EQ(muros->tipoLinea, "CONTINUOUS");
  EXPECT_EQ(muros->visible, 1);
  EXPECT_EQ(muros->ajena, 1);
  EXPECT_EQ(apagada->visible, 0); // switched off in the drawing
  EXPECT_EQ(apagada->tipoLinea, "");
  EXPECT_EQ(orbel->ajena, 0);

  // Five elements (point, text and block reference left out); after the first, each goes right
  // after the cursor's element, so the list reads first, then the others in reverse.
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 5u);
  for (Recinto *r : e) EXPECT_EQ(r->tipo, RECINTO_DIBUJO_DXF);
  EXPECT_EQ(ParesDe(e[0]), (std::vector<std::pair<double, double>>{{1, 1}, {1, 1}}));
  EXPECT_EQ(CapaDe(e[0]), "MUROS");
  EXPECT_EQ(e[0]->cerrado, 0);
  EXPECT_EQ(CapaDe(e[1]), "ORBEL"); // the polyline, last in the file
  EXPECT_EQ(ParesDe(e[1]).size(), 2u);
  EXPECT_EQ(e[1]->cerrado, 0);
  // The first segment's bulge 1 is the half circle about (2, 0), counter-clockwise, so below it.
  const auto polilinea = ParesDe(e[2]);
  ASSERT_GT(polilinea.size(), 4u);
  EXPECT_EQ(polilinea.front(), (std::pair<double, double>{0, 0}));
  EXPECT_EQ(polilinea[polilinea.size() - 2], (std::pair<double, double>{4, 0}));
  EXPECT_EQ(polilinea.back(), (std::pair<double, double>{4, 3}));
  for (size_t i = 1; i + 2 < polilinea.size(); ++i) {
    EXPECT_NEAR(DistanciaA(polilinea[i], 2, 0), 2, 1e-6);
    EXPECT_LT(polilinea[i].second, 0);
  }
  EXPECT_EQ(e[2]->cerrado, 1);
  EXPECT_EQ(e[2]->numPuntos, static_cast<int16_t>(polilinea.size()));
  EXPECT_EQ(CapaDe(e[3]), "Sin tabla"); // the circle's layer is not in the table
  EXPECT_EQ(e[3]->cerrado, 1);
  EXPECT_EQ(CapaDe(e[4]), "Apagada"); // the arc: open, from (2, 0) to (0, 2)
  EXPECT_EQ(e[4]->cerrado, 0);
  const auto arco = ParesDe(e[4]);
  ASSERT_GE(arco.size(), 3u);
  EXPECT_NEAR(arco.front().first, 2.0, 1e-9);
  EXPECT_NEAR(arco.back().second, 2.0, 1e-9);
}

TEST_F(ImportaDXF, SegundaImportacionComparteCapas) {
  const std::string dibujo = Capas({{"A", 1, ""}}) + Entidades(Dxf({{0, "LINE"}, {8, "A"}, {11, "1"}}));
  ASSERT_EQ(Importa(dibujo), 0);
  auto *capa = BuscaCapaDXF(Plan()->capas, "A");
  capa->visible = 0; // the user hid it meanwhile
  ASSERT_EQ(Importa(Capas({{"A", 5, ""}, {"a", 2, ""}}) + Entidades(Dxf({{0, "LINE"}, {8, "A"}, {11, "2"}}))),
            0);
  EXPECT_EQ(ListaObtenNumElementos(Plan()->capas), 1); // "a" is "A", as CAD programs name layers
  EXPECT_EQ(BuscaCapaDXF(Plan()->capas, "A"), capa);
  EXPECT_EQ(BuscaCapaDXF(Plan()->capas, "a"), capa);
  EXPECT_EQ(capa->nombre, "A");
  EXPECT_EQ(capa->color, 1);
  EXPECT_EQ(capa->visible, 0);
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0]->capa, capa);
  EXPECT_EQ(e[1]->capa, capa);
}

// The plan's layers found by name as the list finds them: of two of one name in the plan (a plan
// of an earlier version may hold both), the first; a layer of the file's table in another
// spelling is that layer, and so is an entity's.
TEST_F(ImportaDXF, CapasDelPlanSeHallanComoEnSuLista) {
  if (!Plan()->capas) Plan()->capas = CreaListaCapasDXF();
  CapaDXF *primera = CreaCapaDXF("Muros", 0, 3, "");
  CapaDXF *segunda = CreaCapaDXF("MUROS", 0, 4, "");
  ASSERT_EQ(AnnadeCapaDXF(Plan()->capas, primera), LISTA_OK);
  ASSERT_EQ(AnnadeCapaDXF(Plan()->capas, segunda), LISTA_OK);
  // A byte-order mark makes the texts UTF-8.
  const std::string dibujo =
      "\xEF\xBB\xBF" + Capas({{"muros", 5, ""}, {"Ωμέγα", 1, ""}, {"ΩΜΈΓΑ", 2, ""}}) +
      Entidades(Dxf({{0, "LINE"}, {8, "MuRoS"}, {11, "1"}, {0, "LINE"}, {8, "ωμέγα"}, {11, "2"}}));
  ASSERT_EQ(Importa(dibujo), 0);
  std::vector<std::string> nombres;
  for (CapaDXF *c : ::Elementos<CapaDXF>(Plan()->capas)) nombres.push_back(c->nombre);
  EXPECT_EQ(nombres, (std::vector<std::string>{"Muros", "MUROS", "Ωμέγα"}));
  EXPECT_EQ(primera->color, 3);
  CapaDXF *omega = BuscaCapaDXF(Plan()->capas, "ωμέγα");
  ASSERT_NE(omega, nullptr);
  EXPECT_EQ(omega->color, 1);
  std::multiset<void *> capas;
  for (Recinto *r : Elementos()) capas.insert(r->capa);
  EXPECT_EQ(capas, (std::multiset<void *>{primera, omega}));
}

// A polyface mesh gives one element through its positions; its face records, whose location is
// (0, 0, 0), are no points of the drawing.
TEST_F(ImportaDXF, MallaDeCarasDaUnElementoPorSusPosiciones) {
  std::string cuerpo = Dxf({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "64"}});
  for (auto [x, y, f] :
       {std::tuple{"2", "2", "192"}, {"3", "2", "192"}, {"3", "3", "192"}, {"0", "0", "128"}})
    cuerpo += Dxf({{0, "VERTEX"}, {8, "0"}, {10, x}, {20, y}, {70, f}});
  cuerpo += Dxf({{0, "SEQEND"}});
  ASSERT_EQ(Importa(Entidades(cuerpo)), 0);
  auto e = Elementos();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(ParesDe(e[0]), (std::vector<std::pair<double, double>>{{2, 2}, {3, 2}, {3, 3}}));
  EXPECT_EQ(e[0]->cerrado, 0);

  // A drawing of a table top as a mesh of two triangles (tests/fixtures/dibujos_dxf).
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  ASSERT_EQ(Importa(DibujoPropio("malla_caras.dxf")), 0);
  e = Elementos();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(CapaDe(e[0]), "MESA");
  EXPECT_EQ(ParesDe(e[0]), (std::vector<std::pair<double, double>>{{1, 1}, {3, 1}, {3, 3}, {1, 3}}));
}

// Entities drawn in a plane of their own land where the drawing shows them: mirrored ones
// (extrusion (0, 0, -1)) at x -> -x, arcs still counter-clockwise; one in a vertical plane
// (extrusion (1, 0, 0)) seen from above as the segment it is.
TEST_F(ImportaDXF, EntidadesConExtrusionCaenEnSuSitio) {
  ASSERT_EQ(Importa(DibujoPropio("espejo.dxf")), 0);
  std::map<std::string, std::vector<std::pair<double, double>>> puntos;
  for (Recinto *r : Elementos()) puntos[CapaDe(r)] = ParesDe(r);
  ASSERT_EQ(puntos.size(), 4u);

  // The door swing: a quarter about (5, 2) from (5, 3) to (4, 2).
  const auto &puerta = puntos["PUERTAS"];
  ASSERT_GE(puerta.size(), 3u);
  EXPECT_NEAR(puerta.front().first, 5, 1e-9);
  EXPECT_NEAR(puerta.front().second, 3, 1e-9);
  EXPECT_NEAR(puerta.back().first, 4, 1e-6);
  EXPECT_NEAR(puerta.back().second, 2, 1e-6);
  for (const auto &p : puerta) {
    EXPECT_NEAR(DistanciaA(p, 5, 2), 1, 1e-6);
    EXPECT_LE(p.first, 5 + 1e-6);
    EXPECT_GE(p.second, 2 - 1e-6);
  }
  // The pillar: radius 2 about (10, 0).
  const auto &pilar = puntos["PILARES"];
  ASSERT_GE(pilar.size(), 6u);
  for (const auto &p : pilar) EXPECT_NEAR(DistanciaA(p, 10, 0), 2, 1e-6);
  EXPECT_EQ(puntos["MUROS"], (std::vector<std::pair<double, double>>{{-1, 1}, {-3, 1}, {-3, 4}}));
  // The circle about (5, 2, 3) in the plane x = 5: from above, the segment x = 5, y from 1 to 3.
  const auto &alzado = puntos["ALZADO"];
  ASSERT_GE(alzado.size(), 6u);
  double minimo = 10, maximo = -10;
  for (const auto &p : alzado) {
    EXPECT_NEAR(p.first, 5, 1e-6);
    minimo = std::min(minimo, p.second);
    maximo = std::max(maximo, p.second);
  }
  EXPECT_NEAR(minimo, 1, 1e-6);
  EXPECT_NEAR(maximo, 3, 1e-6);

  // A polyline in the plane x = 2.5 (extrusion (1, 0, 0), elevation 2.5): OCS (x, y) is world
  // (2.5, x, y), so from above the points (2.5, 4) and (2.5, 6).
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  ASSERT_EQ(Importa(Entidades(Dxf({{0, "LWPOLYLINE"},
                                   {90, "2"},
                                   {38, "2.5"},
                                   {10, "4"},
                                   {20, "7"},
                                   {10, "6"},
                                   {20, "9"},
                                   {210, "1"},
                                   {220, "0"},
                                   {230, "0"}}))),
            0);
  ASSERT_EQ(Elementos().size(), 1u);
  EXPECT_EQ(ParesDe(Elementos()[0]), (std::vector<std::pair<double, double>>{{2.5, 4}, {2.5, 6}}));
}

// A bulged segment is drawn as its arc with the points of an ARC (segments under 10°, at least
// 2): the closing segment of a closed polyline too, clockwise for a negative bulge.
TEST_F(ImportaDXF, SegmentosCombadosSonArcos) {
  ASSERT_EQ(Importa(DibujoPropio("combas.dxf")), 0);
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 2u);
  // Each arc's points between two vertices: on its circle, on its side, in steps under 10°.
  const auto revisaArco = [](const std::vector<std::pair<double, double>> &p, size_t desde, size_t hasta,
                             double cx, double cy, double r, auto lado) {
    ASSERT_LT(desde + 2, hasta); // at least one point between the vertices
    for (size_t i = desde; i <= hasta; ++i) {
      EXPECT_NEAR(DistanciaA(p[i], cx, cy), r, 1e-6) << i;
      if (i != desde && i != hasta) {
        EXPECT_TRUE(lado(p[i])) << i;
      }
      if (i > desde) {
        const double a0 = std::atan2(p[i - 1].second - cy, p[i - 1].first - cx);
        const double a1 = std::atan2(p[i].second - cy, p[i].first - cx);
        double paso = std::fabs(a1 - a0);
        if (paso > 3.15) paso = 2 * 3.141592653589793 - paso;
        EXPECT_LT(paso, 10.0 * 3.141592653589793 / 180 + 1e-9) << i;
      }
    }
  };
  // The closed stadium: (0, 0), (4, 0), half circle about (4, 1) to (4, 2), (0, 2), and the
  // closing half circle about (0, 1) back to the start.
  const auto estadio = ParesDe(e[0]);
  EXPECT_EQ(e[0]->cerrado, 1);
  ASSERT_GT(estadio.size(), 8u);
  EXPECT_EQ(estadio[0], (std::pair<double, double>{0, 0}));
  EXPECT_EQ(estadio[1], (std::pair<double, double>{4, 0}));
  const size_t arriba = static_cast<size_t>(
      std::find(estadio.begin(), estadio.end(), std::pair<double, double>{4, 2}) - estadio.begin());
  ASSERT_LT(arriba + 1, estadio.size());
  EXPECT_EQ(estadio[arriba + 1], (std::pair<double, double>{0, 2}));
  revisaArco(estadio, 1, arriba, 4, 1, 1, [](auto p) { return p.first > 4; });
  auto cierre =
      std::vector<std::pair<double, double>>(estadio.begin() + static_cast<long>(arriba) + 1, estadio.end());
  cierre.push_back(estadio[0]);
  revisaArco(cierre, 0, cierre.size() - 1, 0, 1, 1, [](auto p) { return p.first < 0; });
  // The R12 polyline: bulge -1 from (10, 0) to (12, 0), the half circle above (11, 0).
  const auto abierta = ParesDe(e[1]);
  EXPECT_EQ(e[1]->cerrado, 0);
  EXPECT_EQ(abierta.front(), (std::pair<double, double>{10, 0}));
  EXPECT_EQ(abierta.back(), (std::pair<double, double>{12, 0}));
  revisaArco(abierta, 0, abierta.size() - 1, 11, 0, 1, [](auto p) { return p.second > 0; });
}

// Slight and extreme bulges: a slight one keeps its points on the chord's side within the arc's
// own rise (its centre, kilometres away, takes no precision from them); coincident vertices and
// a bulge whose arc cannot be drawn leave the segment straight; nothing is drawn that is no number.
TEST_F(ImportaDXF, CombasExtremas) {
  struct Caso {
    const char *comba;
    double x1, y1;
    double flechaMaxima; // the largest distance of a point from the chord's line
    bool sinPuntosIntermedios;
  } casos[] = {
      {"1e-9", 10, 0, 10 * 1e-9 / 2, false},  // a rise of 5e-9 m over 10 m
      {"-1e-6", 0, 10, 10 * 1e-6 / 2, false}, // clockwise, a rise of 5 µm
      {"1", 0, 0, 0, true},                   // coincident vertices
      {"1", 0.0001, 0, 0, true},              // a half circle of radius 0.05 mm, under 0.001 m
      {"1e300", 1, 0, 1e300, false},          // all but a full turn: only finite points
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.comba);
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    ASSERT_EQ(Importa(Entidades(Dxf({{0, "LWPOLYLINE"},
                                     {10, "0"},
                                     {20, "0"},
                                     {42, c.comba},
                                     {10, std::to_string(c.x1)},
                                     {20, std::to_string(c.y1)}}))),
              0);
    ASSERT_EQ(Elementos().size(), 1u);
    const auto p = ParesDe(Elementos()[0]);
    EXPECT_EQ(p.front(), (std::pair<double, double>{0, 0}));
    if (c.sinPuntosIntermedios) {
      EXPECT_EQ(p.size(), 2u);
      continue;
    }
    ASSERT_GE(p.size(), 3u);
    const double largo = std::hypot(c.x1, c.y1);
    for (size_t i = 1; i + 1 < p.size(); ++i) {
      ASSERT_TRUE(std::isfinite(p[i].first) && std::isfinite(p[i].second)) << i;
      // Distance from the chord's line, on the arc's side (right of the chord for a positive bulge).
      const double cruz = (c.x1 * p[i].second - c.y1 * p[i].first) / largo;
      if (c.flechaMaxima < 1) {
        EXPECT_LE(std::fabs(cruz), c.flechaMaxima * 1.01 + 1e-12) << i;
        EXPECT_LE(cruz * (c.comba[0] == '-' ? -1 : 1), 1e-12) << i;
      }
    }
  }
}

// An element holds at most 32767 points: a polyline whose bulges would take it past them keeps its
// first 32767, and the import counts it among the cut ones for the user's message.
TEST_F(ImportaDXF, PolilineaCombadaQuePasaDelLimiteSeCorta) {
  std::string cuerpo = Dxf({{0, "LWPOLYLINE"}, {90, "2000"}});
  for (int i = 0; i < 2000; ++i) cuerpo += "10\n" + std::to_string(2 * i) + "\n20\n0\n42\n1\n";
  const fs::path ruta = EscribeFicheroPrueba(CarpetaPrueba() / "combas.dxf", Entidades(cuerpo));
  QorveDXF lector(ruta, Plan());
  ASSERT_EQ(lector.Procesa(), 0);
  EXPECT_EQ(lector.ObtenPolilineasCortadas(), 1);
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]->numPuntos, 32767);
  EXPECT_EQ(NumPuntosDe(e[0]), 32767);
  const auto p = ParesDe(e[0]);
  EXPECT_EQ(p.front(), (std::pair<double, double>{0, 0}));
  EXPECT_NEAR(DistanciaA(p[5], 1, 0), 1, 1e-6); // a point of the first half circle
}

// Values that are no usable geometry give no element and no crash or hang; an arc whose angles
// are far outside a turn is drawn within one turn.
TEST_F(ImportaDXF, ValoresHostiles) {
  const std::string cuerpo =
      Dxf({{0, "CIRCLE"},  {10, "-1e308"},    {20, "0"},  {40, "1e308"}, // its leftmost point overflows
           {0, "CIRCLE"},  {10, "0"},         {20, "0"},  {40, "0.0001"}, {0, "ARC"}, {10, "0"}, {20, "0"},
           {40, "0.0005"}, {50, "0"},         {51, "90"}, {0, "ARC"},     {10, "0"},  {20, "0"}, {40, "1"},
           {50, "-1e300"}, {51, "1e300"},     {0, "ARC"}, {10, "0"},      {20, "0"},  {40, "1"}, {50, "720"},
           {51, "810"},    {0, "LWPOLYLINE"}, {90, "2"},  {10, "0"},      {20, "0"},  {10, "1"}, {20, "1"}});
  ASSERT_EQ(Importa(Entidades(cuerpo)), 0);
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 3u); // two arcs and the polyline
  EXPECT_GE(e[0]->numPuntos, 2);
  EXPECT_LE(e[0]->numPuntos, 38);
  EXPECT_EQ(ParesDe(e[1]), (std::vector<std::pair<double, double>>{{0, 0}, {1, 1}}));
  const auto cuarto = ParesDe(e[2]); // 720..810 is the quarter from 0 to 90 degrees
  ASSERT_GE(cuarto.size(), 2u);
  EXPECT_NEAR(cuarto.front().first, 1.0, 1e-9);
  EXPECT_NEAR(cuarto.back().second, 1.0, 1e-9);
  EXPECT_LE(cuarto.size(), 11u);
}

TEST_F(ImportaDXF, PolilineaDeMasDe32767VerticesSeCorta) {
  std::string cuerpo = Dxf({{0, "LWPOLYLINE"}, {90, "32800"}});
  for (int i = 0; i < 32800; ++i) cuerpo += "10\n" + std::to_string(i) + "\n20\n0\n";
  ASSERT_EQ(Importa(Entidades(cuerpo)), 0);
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]->numPuntos, 32767);
  EXPECT_EQ(NumPuntosDe(e[0]), 32767);
}

// The imported elements keep their points in their slot, without a list or a node per point: they
// are edited afterwards as any element once given a point list, as the vertex editor gives them (a
// point taken out, points added past the slot's room, values changed in place), copied, and freed
// by the plan without a leak or a point freed twice (ASan). They are made in the reader's store, which outlives the reader while they live, and the
// plan's list links each with the node its slot has for it; a copy is a heap element of its own;
// an element taken out of the plan or deleted gives its node back first; the store's chunk goes
// back with the plan's last element.
TEST_F(ImportaDXF, ElementosImportadosSeEditanComoLosDemas) {
  const size_t trozosAntes = ObtenEstadoAlmacenesRecintos().trozos;
  ASSERT_EQ(Importa(Entidades(Dxf({{0, "LWPOLYLINE"}, {90, "4"},     {70, "1"}, {10, "0"}, {20, "0"},
                                   {10, "2"},         {20, "0"},     {10, "2"}, {20, "1"}, {10, "0"},
                                   {20, "1"},         {0, "LINE"},   {10, "5"}, {20, "5"}, {11, "6"},
                                   {21, "7"},         {0, "CIRCLE"}, {10, "9"}, {20, "9"}, {40, "1"}}))),
            0);
  auto e = Elementos();
  ASSERT_EQ(e.size(), 3u);
  Recinto *poligono = e[0], *circulo = e[1], *linea = e[2];
  ASSERT_EQ(ParesDe(poligono), (std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {2, 1}, {0, 1}}));
  EXPECT_EQ(ParesDe(linea), (std::vector<std::pair<double, double>>{{5, 5}, {6, 7}}));
  const int16_t puntosCirculo = circulo->numPuntos;
  ASSERT_GT(puntosCirculo, 6);
  for (const Recinto *r : e) {
    EXPECT_EQ(r->puntos, nullptr);
    EXPECT_NE(PuntosDelHueco(r), nullptr);
    EXPECT_EQ(NumPuntosDe(r), r->numPuntos);
    EXPECT_GT(r->bytesAlmacen, 0u);
  }
  for (const NodoLista *n = Plan()->recintos->primero; n; n = n->siguiente)
    EXPECT_EQ(n, NodoPropioDeRecinto(n->elemento));
  EXPECT_EQ(ObtenEstadoAlmacenesRecintos().trozos, trozosAntes + 1);

  ActualizaPixelesPlano(Plan());
  SeleccionaSoloRecinto(linea);
  Recinto *copia = CopiaRecintoSeleccionado(1, -1, 0, 0);
  LimpiaSeleccion();
  ASSERT_NE(copia, nullptr);
  EXPECT_EQ(ParesDe(copia), (std::vector<std::pair<double, double>>{{6, 4}, {7, 6}}));
  EXPECT_TRUE(copia->puntos->contigua);
  EXPECT_EQ(copia->bytesAlmacen, 0u);
  LiberaRecinto(copia);
  for (Recinto *r : e) ASSERT_TRUE(DaListaDePuntos(r));
  EXPECT_EQ(ParesDe(circulo).size(), static_cast<size_t>(puntosCirculo));
  EXPECT_EQ(
      QuitaPuntoRecinto(Plan(), poligono, static_cast<Punto *>(ListaObtenElemento(poligono->puntos, 2))), 1);
  ASSERT_TRUE(AnnadePuntoARecinto(poligono, 7, 8));
  ASSERT_TRUE(AnnadePuntoARecinto(poligono, 9, 10));
  static_cast<Punto *>(ListaObtenElemento(poligono->puntos, 1))->x = -1;
  ActualizaPixelesRecinto(Plan(), poligono);
  poligono->numPuntos = static_cast<int16_t>(ListaObtenNumElementos(poligono->puntos));
  EXPECT_EQ(ParesDe(poligono),
            (std::vector<std::pair<double, double>>{{-1, 0}, {2, 1}, {0, 1}, {7, 8}, {9, 10}}));
  EXPECT_EQ(poligono->pixeles, nullptr);

  // Every point of the circle out but one: the element leaves the plan and stays ours.
  for (int16_t i = 0; i < puntosCirculo - 1; ++i)
    ASSERT_EQ(QuitaPuntoRecinto(Plan(), circulo, static_cast<Punto *>(ListaObtenPrimero(circulo->puntos))),
              1);
  EXPECT_EQ(ListaObtenNumElementos(Plan()->recintos), 2);
  LiberaRecinto(circulo);
  // The line's points, both taken off the end as the element being drawn does.
  ListaLiberaElemento(linea->puntos, ListaExtraeUltimo(linea->puntos));
  EXPECT_EQ(ListaObtenNumElementos(linea->puntos), 1);
  SeleccionaSoloRecinto(poligono);
  EXPECT_EQ(BorraSeleccion(Plan()), 1);
  EXPECT_EQ(ListaObtenNumElementos(Plan()->recintos), 1);
  EXPECT_EQ(Plan()->recintos->primero, NodoPropioDeRecinto(linea));
  EXPECT_EQ(ObtenEstadoAlmacenesRecintos().trozos, trozosAntes + 1);
  ReiniciaPlanoActual();
  EXPECT_EQ(ObtenEstadoAlmacenesRecintos().trozos, trozosAntes);
}

TEST_F(ImportaDXF, LecturaCortadaGuardaLoTerminadoYDescartaLaPolilineaEnCurso) {
  const std::string cortado = Dxf({{0, "SECTION"},
                                   {2, "ENTITIES"},
                                   {0, "LINE"},
                                   {8, "0"},
                                   {11, "1"},
                                   {0, "LWPOLYLINE"},
                                   {10, "0"},
                                   {20, "0"},
                                   {10, "1"}});
  EXPECT_EQ(Importa(cortado), -1);
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]->numPuntos, 2); // the line; the unfinished polyline is dropped
}

// Every readable fixture: one layer per LAYER entry, one element per line, arc, circle and
// polyline on the layer ezdxf names, none for points.
TEST_F(ImportaDXF, FicherosReales) {
  const fs::path carpeta = CarpetaFixtures() / "dxf";
  const QJsonObject ficheros =
      QJsonDocument::fromJson(QByteArray::fromStdString(LeeFicheroPrueba(carpeta / "expected.json")))
          .object()["files"]
          .toObject();
  ASSERT_GE(ficheros.size(), 19);
  int importados = 0;
  for (auto it = ficheros.begin(); it != ficheros.end(); ++it) {
    const QJsonObject esperado = it.value().toObject();
    SCOPED_TRACE(it.key().toStdString());
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    QorveDXF lector(carpeta / it.key().toStdString(), Plan());
    (void)lector.Procesa(); // the reader's state is checked below
    if (esperado["binary"].toBool()) {
      EXPECT_EQ(lector.ObtenEstado(), PARSER_DXF_NO_ES_DXF);
      EXPECT_LE(ListaObtenNumElementos(Plan()->recintos), 0);
      continue;
    }
    if (esperado["ezdxf_read"].toString().startsWith("recover (DXFStructureError")) continue;
    ASSERT_EQ(lector.ObtenEstado(), 0);
    ++importados;

    // Layer names compare without regard to case: one layer per name of the table and per name
    // an imported entity gives that the table lacks.
    std::set<std::string> capas;
    for (const QJsonValue &v : esperado["layers_in_file"].toArray())
      capas.insert(PliegaMayusculasUnicode(v.toString().toStdString()));
    std::map<std::string, int> esperados, obtenidos;
    const QJsonObject pc = esperado["per_layer"].toObject();
    for (auto c = pc.begin(); c != pc.end(); ++c) {
      const QJsonObject t = c.value().toObject();
      const int n = t["LINE"].toInt() + t["ARC"].toInt() + t["CIRCLE"].toInt() + t["POLYLINE"].toInt() +
                    t["LWPOLYLINE"].toInt();
      if (!n) continue;
      esperados[PliegaMayusculasUnicode(c.key().toStdString())] += n;
      capas.insert(PliegaMayusculasUnicode(c.key().toStdString()));
    }
    EXPECT_EQ(ListaObtenNumElementos(Plan()->capas), static_cast<int32_t>(capas.size()));
    for (Recinto *r : Elementos()) {
      ++obtenidos[PliegaMayusculasUnicode(CapaDe(r))];
      EXPECT_EQ(r->tipo, RECINTO_DIBUJO_DXF);
      EXPECT_EQ(r->numPuntos, NumPuntosDe(r));
    }
    // The model-space entities left out, by kind, as ezdxf counts them.
    std::array<int32_t, NUM_TIPOS_NO_IMPORTADOS> fuera{};
    const QJsonObject tipos = esperado["modelspace_types"].toObject();
    for (auto t = tipos.begin(); t != tipos.end(); ++t) {
      const std::string tipo = t.key().toStdString();
      if (tipo == "LINE" || tipo == "ARC" || tipo == "CIRCLE" || tipo == "POLYLINE" || tipo == "LWPOLYLINE")
        continue;
      const int k = TipoNoImportadoDe(tipo);
      if (k >= 0) fuera[static_cast<size_t>(k)] += t.value().toInt();
    }
    EXPECT_EQ(lector.ObtenNoImportadas(), fuera);
    EXPECT_EQ(obtenidos, esperados);
  }
  EXPECT_GE(importados, 15);
}

// Real drawings with tilted and bulged polylines and a polyface mesh: the plan's extents are those
// of the geometry python3-ezdxf places in world coordinates (its OCS, bulge and mesh helpers, arcs
// sampled exactly), within the 10° chords of the arcs.
TEST_F(ImportaDXF, FicherosRealesEnCoordenadasDelMundo) {
  struct Caso {
    const char *fichero;
    double extension[4];
    int32_t puntos; // -1: not checked
  } casos[] = {
      {"mozman__ezdxf__POLI-ALL210_12.dxf",
       {1.399792, 11.646550, 17.651612, -2.394290},
       -1}, // extrusion tilted
      {"mozman__ezdxf__forms.dxf", {-246.0, -183.661767, 770.0, -878.0}, -1},
      {"jscad__sample-files__floorplan.dxf", {-684.062148, 351.367132, 182.090281, -220.632868}, -1},
      {"jscad__sample-files__heart.dxf", {1.4092, 0.7608, 2.0087, -0.7365}, 2666}, // 2738 face records out
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.fichero);
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    QorveDXF lector(CarpetaFixtures() / "dxf" / c.fichero, Plan());
    (void)lector.Procesa(); // the state of the readable fixtures is checked in FicherosReales
    double r[4];
    CalculaExtensionPlano(Plan(), r);
    const double tam = std::max(c.extension[2] - c.extension[0], c.extension[1] - c.extension[3]);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], c.extension[i], 0.002 * tam) << i;
    if (c.puntos >= 0) {
      ASSERT_EQ(Elementos().size(), 1u);
      EXPECT_EQ(NumPuntosDe(Elementos()[0]), c.puntos);
    }
  }
}

// Cut and byte-flipped copies of real drawings imported into a plan: every import ends, keeps its
// elements whole (as many points as it counts, a known type) and links them only to the plan's
// own layers, and a second reading into the same plan adds no layer twice.
TEST_F(ImportaDXF, CopiasDannadas) {
  const std::string original =
      LeeFicheroPrueba(CarpetaFixtures() / "dxf" / "jscad__sample-files__floorplan.dxf");
  ASSERT_GT(original.size(), 1000u);
  std::mt19937 azar(11);
  size_t importados = 0;
  for (int k = 0; k < 40; ++k) {
    std::string copia = original.substr(0, original.size() * static_cast<size_t>(k + 1) / 41);
    if (k % 2)
      for (int j = 0; j < 20; ++j) copia[azar() % copia.size()] = static_cast<char>(azar() % 256);
    SCOPED_TRACE(k);
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    for (int vez = 0; vez < 2; ++vez) {
      const int estado = Importa(copia);
      EXPECT_TRUE(estado == 0 || estado == -1 || estado == -2) << estado;
    }
    std::vector<std::string> nombres;
    for (int32_t i = 1; i <= ListaObtenNumElementos(Plan()->capas); ++i)
      nombres.push_back(
          PliegaMayusculasUnicode(static_cast<CapaDXF *>(ListaObtenElemento(Plan()->capas, i))->nombre));
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(std::adjacent_find(nombres.begin(), nombres.end()), nombres.end());
    importados += Elementos().size();
    for (Recinto *r : Elementos()) {
      EXPECT_EQ(r->tipo, RECINTO_DIBUJO_DXF);
      EXPECT_GE(r->numPuntos, 1);
      EXPECT_EQ(r->numPuntos, NumPuntosDe(r));
      if (r->capa) {
        EXPECT_TRUE(ListaContiene(Plan()->capas, r->capa));
      }
    }
  }
  EXPECT_GT(importados, 100u); // the copies do carry drawing
}

// Entities of a paper-space layout (group 67 = 1) are the sheet drawn around the model, not the
// plan: every kind is left out, model-space entities beside them still come in.
TEST_F(ImportaDXF, EspacioPapelNoEntraEnElPlano) {
  const std::string dibujo =
      Capas({{"HOJA", 7, ""}, {"MUROS", 7, ""}}) +
      Entidades(Dxf(
          {{0, "LINE"}, {8, "HOJA"},   {67, "1"},     {10, "0"},         {20, "0"},         {11, "420"},
           {21, "0"},   {0, "ARC"},    {8, "HOJA"},   {67, "1"},         {10, "0"},         {20, "0"},
           {40, "2"},   {50, "0"},     {51, "90"},    {0, "CIRCLE"},     {8, "HOJA"},       {67, "1"},
           {10, "5"},   {20, "5"},     {40, "1"},     {0, "LWPOLYLINE"}, {8, "HOJA"},       {67, "1"},
           {90, "2"},   {10, "0"},     {20, "0"},     {10, "4"},         {20, "0"},         {0, "POLYLINE"},
           {8, "HOJA"}, {67, "1"},     {66, "1"},     {0, "VERTEX"},     {8, "HOJA"},       {67, "1"},
           {10, "0"},   {20, "0"},     {0, "VERTEX"}, {8, "HOJA"},       {67, "1"},         {10, "2"},
           {20, "0"},   {0, "SEQEND"}, {67, "1"},     {0, "LINE"},       {8, "MUROS"},      {67, "0"},
           {10, "1"},   {20, "2"},     {11, "3"},     {21, "4"},         {0, "LWPOLYLINE"}, {8, "MUROS"},
           {90, "2"},   {10, "0"},     {20, "0"},     {10, "4"},         {20, "0"}}));
  ASSERT_EQ(Importa(dibujo), 0);
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 2u);
  for (Recinto *r : e) EXPECT_EQ(CapaDe(r), "MUROS");
  EXPECT_EQ(ListaObtenNumElementos(Plan()->capas), 2); // the layers themselves are the file's
}

// A real drawing whose title block is moved to paper space: only the model's arcs remain.
TEST_F(ImportaDXF, CajetinEnEspacioPapelDeUnDibujoReal) {
  std::string dibujo = LeeFicheroPrueba(CarpetaFixtures() / "dxf" / "jscad__sample-files__2Darcs.dxf");
  const std::string capa = "  8\r\nTitle Block\r\n";
  size_t movidas = 0;
  for (size_t p = dibujo.find(capa); p != std::string::npos; p = dibujo.find(capa, p + 1), ++movidas)
    dibujo.insert(p + capa.size(), " 67\r\n1\r\n");
  ASSERT_GE(movidas, 20u);
  ASSERT_EQ(Importa(dibujo), 0);
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 3u); // ezdxf: three ARC on layer "0" in model space
  for (Recinto *r : e) EXPECT_EQ(CapaDe(r), "0");
}

// --- The command --------------------------------------------------------------------------------

struct Interfaz {
  static inline std::vector<std::string> llamadas;
  static inline int32_t modo = 1;
  static inline double ventana[4] = {};
  static FuncionesInterfazDXF Tabla() {
    FuncionesInterfazDXF f;
    f.obtenModo = [] { return modo; };
    f.ponVerPlantillaDXF = [](bool v) { llamadas.push_back(v ? "plantilla" : "sin plantilla"); };
    f.ponVerReticula = [](bool v) { llamadas.push_back(v ? "reticula" : "sin reticula"); };
    f.activaControlesDXF = [] { llamadas.push_back("controles"); };
    f.desactivaControlesDXF = [] { llamadas.push_back("sin controles"); };
    f.marcaPlantillaDXF = [] { llamadas.push_back("marca"); };
    f.activaPlantillaDXFProductos = [] { llamadas.push_back("productos"); };
    f.ajustaVentanaPlano = [](const double r[4]) {
      for (int i = 0; i < 4; ++i) ventana[i] = r[i];
      llamadas.push_back("ventana");
    };
    f.ponCursorEspera = [](bool e) { llamadas.push_back(e ? "espera" : "cursor"); };
    f.muestraDialogoCapasDXF = [](Plano *plano) {
      llamadas.push_back("dialogo");
      // The user deletes every layer.
      while (ListaObtenNumElementos(plano->capas) > 0) {
        const std::string nombre = static_cast<CapaDXF *>(ListaObtenPrimero(plano->capas))->nombre;
        BorraCapaDXF(plano, nombre.c_str());
      }
    };
    return f;
  }
  // The command run on a drawing chosen as the user would, in the language of `idioma` (null:
  // Spanish): the text of its one box, and the outcome's own text (string 210) in that language;
  // the command must end in `resultado`.
  static std::pair<std::string, std::string> CajaDeImportacion(const std::string &dibujo,
                                                               const ModuloIdioma *idioma,
                                                               int32_t resultado = IMPORTA_DXF_OK) {
    if (idioma) IniciaIdioma(idioma);
    Prepara(EscribeFicheroPrueba(CarpetaPrueba() / "importado.dxf", dibujo));
    EXPECT_EQ(ImportaPlanoDXF(), resultado);
    PonGanchoCajaMensaje(nullptr);
    const auto &cajas = ObtenCajasMostradas();
    std::pair<std::string, std::string> r{
        cajas.size() == 1 ? cajas[0].texto : std::to_string(cajas.size()) + " cajas", TextoCadena(210)};
    if (idioma) IniciaIdioma();
    return r;
  }
  // The command set to import the file as the user would choose it, every box answered by default.
  static void Prepara(const fs::path &ruta, int32_t modoTrabajo = 1) {
    llamadas.clear();
    modo = modoTrabajo;
    PonFuncionesInterfazDXF(Tabla());
    PonGanchoDialogo([ruta](const DialogoMostrado &) { return RespuestaDialogo{true, ruta.string(), ""}; });
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
  }
};

TEST_F(ImportaDXF, ComandoImportaYConvierteLaCapaOrbel) {
  const fs::path ruta =
      EscribeFicheroPrueba(CarpetaPrueba() / "planos" / "casa.dxf",
                           Capas({{"MUROS", 7, ""}, {"ORBEL", 1, ""}}) + Entidades(Dxf({{0, "LINE"},
                                                                                        {8, "MUROS"},
                                                                                        {10, "0"},
                                                                                        {20, "0"},
                                                                                        {11, "10"},
                                                                                        {21, "4"},
                                                                                        {0, "LWPOLYLINE"},
                                                                                        {8, "ORBEL"},
                                                                                        {70, "1"},
                                                                                        {10, "1"},
                                                                                        {20, "1"},
                                                                                        {10, "2"},
                                                                                        {20, "1"},
                                                                                        {10, "2"},
                                                                                        {20, "2"}})));
  Interfaz::Prepara(ruta);

  ImportaPlanoDXF();

  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  const DialogoMostrado &d = ObtenDialogosMostrados()[0];
  EXPECT_EQ(d.tipo, TipoDialogo::AbrirFichero);
  EXPECT_EQ(d.titulo, "Elija fichero DXF");
  EXPECT_EQ(ObtenCarpetaUltimaImportacionDXF(), (CarpetaPrueba() / "planos").string());
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Importador de Planos");
  // The drawing says no unit: the box says so, with the size it came in with.
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            std::string(TextoCadena(210)) +
                "\n\nEl dibujo no declara la unidad de sus medidas: han entrado como metros y mide 10 × 4 m. "
                "Si no está en metros, use \"Escalar\" en la paleta del plano.");
  EXPECT_TRUE(ObtenCajasMostradas()[0].texto.starts_with("Fichero DXF importado correctamente."));

  // The "ORBEL" layer became walls of the user's own, with their points and closed flag.
  EXPECT_EQ(BuscaCapaDXF(Plan()->capas, "ORBEL"), nullptr);
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0]->tipo, RECINTO_DIBUJO_DXF);
  EXPECT_EQ(e[1]->tipo, RECINTO_PARED);
  EXPECT_EQ(e[1]->capa, nullptr);
  EXPECT_EQ(e[1]->cerrado, 1);
  EXPECT_EQ(ParesDe(e[1]).size(), 3u);
  EXPECT_NE(e[1]->puntos, nullptr);  // a wall has a point list, as the plan file writes it
  EXPECT_EQ(e[0]->puntos, nullptr);  // a drawing element keeps its points in its slot
  EXPECT_EQ(e[0]->pixeles, nullptr); // a drawing element is drawn from its points
  EXPECT_NE(e[1]->pixeles, nullptr); // pixels computed for the rest of the plan

  EXPECT_EQ(Interfaz::llamadas, (std::vector<std::string>{"espera", "cursor", "plantilla", "controles",
                                                          "marca", "ventana", "sin reticula"}));
  // The content (0, 4)-(10, 0) with 5 % of its width on every side.
  EXPECT_DOUBLE_EQ(Interfaz::ventana[0], -0.5);
  EXPECT_DOUBLE_EQ(Interfaz::ventana[1], 4.5);
  EXPECT_DOUBLE_EQ(Interfaz::ventana[2], 10.5);
  EXPECT_DOUBLE_EQ(Interfaz::ventana[3], -0.5);

  // The second import starts in the same folder; in product mode the product palette's box.
  Interfaz::llamadas.clear();
  Interfaz::modo = 2;
  LimpiaDialogosMostrados();
  ImportaPlanoDXF();
  EXPECT_EQ(ObtenDialogosMostrados()[0].carpetaInicial, (CarpetaPrueba() / "planos").string());
  EXPECT_EQ(Interfaz::llamadas[3], "productos");

  // The layer dialog: once every layer is gone, the palette's DXF controls are switched off.
  Interfaz::llamadas.clear();
  Interfaz::modo = 1;
  MuestraCapasDXF();
  EXPECT_EQ(Interfaz::llamadas, (std::vector<std::string>{"dialogo", "sin controles"}));
  PonGanchoCajaMensaje(nullptr);
}

// A 50 x 30 m building drawn in millimetres at map coordinates: the view is fitted to the building
// itself, a click near an element selects it and a distance from far away is measured.
TEST_F(ImportaDXF, ComandoConDibujoEnCoordenadasDeMapa) {
  const fs::path ruta =
      EscribeFicheroPrueba(CarpetaPrueba() / "mapa.dxf", DibujoPropio("edificio_mapa_mm.dxf"));
  Interfaz::Prepara(ruta);
  EXPECT_EQ(ImportaPlanoDXF(), 0);
  PonGanchoCajaMensaje(nullptr);

  double extension[4];
  CalculaExtensionPlano(Plan(), extension);
  EXPECT_EQ(extension[0], 500000000.0);
  EXPECT_EQ(extension[1], 4000030000.0);
  EXPECT_EQ(extension[2], 500050000.0);
  EXPECT_EQ(extension[3], 4000000000.0);
  // The building with 5 % of its width (2500 mm) on every side.
  EXPECT_EQ(Interfaz::ventana[0], 499997500.0);
  EXPECT_EQ(Interfaz::ventana[1], 4000032500.0);
  EXPECT_EQ(Interfaz::ventana[2], 500052500.0);
  EXPECT_EQ(Interfaz::ventana[3], 3999997500.0);
  // Seen in a window of 800 x 600 pixels the building fills it.
  PonVentanaPlano(Plan(), Interfaz::ventana);
  AjustaVistaPlano(Plan(), 0, 0, 800, 600);
  EXPECT_GT(PasaXPlanoAPantalla(Plan(), 500050000.0) - PasaXPlanoAPantalla(Plan(), 500000000.0), 700);
  ActualizaPixelesPlano(Plan());

  Recinto *muro = nullptr; // the inner wall, the line
  for (Recinto *r : Elementos())
    if (NumPuntosDe(r) == 2) muro = r;
  ASSERT_NE(muro, nullptr);
  const Punto junto{500020010.0, 4000015000.0};
  EXPECT_EQ(BuscaRecintoCercano(Plan(), &junto), muro);
  const Punto origen{0, 0};
  EXPECT_NEAR(DistanciaPuntoRecinto(&origen, muro), std::hypot(500020000.0, 4000000000.0), 1.0);
}

// A drawing that reaches beyond the largest measure a plan file holds is refused whole, with a
// message that gives the limit: the plan keeps only what it had and can be saved and opened again.
TEST_F(ImportaDXF, ComandoRechazaDibujoMasAllaDelLimite) {
  if (!Plan()->capas) Plan()->capas = CreaListaCapasDXF();
  ASSERT_EQ(AnnadeCapaDXF(Plan()->capas, CreaCapaDXF("MUROS", 0, 3, "")), LISTA_OK);
  Recinto *propio = CreaRecintoPorPuntos(RECINTO_PARED, {{0, 0}, {5, 0}}, false);
  ASSERT_EQ(ListaAnnade(Plan()->recintos, propio), LISTA_OK);
  struct Caso {
    std::string x;
    int32_t resultado;
  } casos[] = {{"2e15", IMPORTA_DXF_FUERA_DE_LIMITE},
               {"-1e300", IMPORTA_DXF_FUERA_DE_LIMITE},
               {"9.6e14", IMPORTA_DXF_FUERA_DE_LIMITE}, // its margin passes the limit
               {"4e14", IMPORTA_DXF_OK}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.x);
    const fs::path ruta = EscribeFicheroPrueba(
        CarpetaPrueba() / "lejos.dxf",
        Capas({{"LEJOS", 1, ""}}) +
            Entidades(Dxf({{0, "LINE"}, {8, "LEJOS"}, {10, "0"}, {20, "0"}, {11, c.x}, {21, "1"}})));
    Interfaz::Prepara(ruta);
    EXPECT_EQ(ImportaPlanoDXF(), c.resultado);
    PonGanchoCajaMensaje(nullptr);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    if (c.resultado == IMPORTA_DXF_FUERA_DE_LIMITE) {
      EXPECT_NE(ObtenCajasMostradas()[0].texto.find("1e+15"), std::string::npos);
      EXPECT_EQ(ObtenCajasMostradas()[0].tipo & MB_ICONEXCLAMATION,
                static_cast<uint32_t>(MB_ICONEXCLAMATION));
      EXPECT_EQ(Elementos(), (std::vector<Recinto *>{propio}));
      EXPECT_EQ(ListaObtenNumElementos(Plan()->capas), 1);
      EXPECT_EQ(std::find(Interfaz::llamadas.begin(), Interfaz::llamadas.end(), "ventana"),
                Interfaz::llamadas.end());
    } else {
      EXPECT_EQ(Elementos().size(), 2u);
      // The view fitted to the drawing is one the plan file holds.
      PonVentanaPlano(Plan(), Interfaz::ventana);
      AjustaVistaPlano(Plan(), 0, 0, 800, 600);
    }
    const fs::path plano = CarpetaPrueba() / "lejos.pln";
    ASSERT_EQ(GuardaPlano(Plan(), plano), GUARDA_PLANO_OK);
    Plano leido;
    EXPECT_EQ(CargaPlano(&leido, plano), CARGA_PLANO_OK);
    LiberaContenidoPlano(&leido);
  }
}

// A polyline cut to the most points an element holds is named in the outcome's message.
TEST_F(ImportaDXF, ComandoAvisaDeLaPolilineaCortada) {
  std::string cuerpo = Dxf({{0, "LWPOLYLINE"}, {90, "2000"}});
  for (int i = 0; i < 2000; ++i) cuerpo += "10\n" + std::to_string(2 * i) + "\n20\n0\n42\n1\n";
  const fs::path ruta = EscribeFicheroPrueba(CarpetaPrueba() / "larga.dxf", Entidades(cuerpo));
  Interfaz::Prepara(ruta);
  EXPECT_EQ(ImportaPlanoDXF(), 0);
  PonGanchoCajaMensaje(nullptr);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  const std::string &texto = ObtenCajasMostradas()[0].texto;
  EXPECT_TRUE(texto.starts_with(TextoCadena(210)));
  EXPECT_NE(texto.find("1 polilínea(s) del dibujo tienen más de 32767 puntos"), std::string::npos);
}

TEST_F(ImportaDXF, ComandoConFicherosQueNoSirven) {
  struct Caso {
    std::string nombre, contenido;
    int cadena;
    size_t elementos;
  } casos[] = {
      {"texto.dxf", "esto no es un dibujo\n", 208, 0},
      {"cortado.dxf", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}, {11, "1"}, {0, "LINE"}}),
       209, 1},
      {"", "", 262, 0}, // a file that cannot be opened
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.cadena);
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    const fs::path ruta = c.nombre.empty() ? CarpetaPrueba() / "no_existe.dxf"
                                           : EscribeFicheroPrueba(CarpetaPrueba() / c.nombre, c.contenido);
    Interfaz::Prepara(ruta);
    ImportaPlanoDXF();
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    // A file cut short says where its reading stopped; what it gave is said as for a whole one:
    // here, a drawing without its unit.
    EXPECT_EQ(ObtenCajasMostradas()[0].texto,
              c.cadena == 209
                  ? std::string(TextoCadena(209)) +
                        "\n\nLa lectura se ha detenido al final del fichero (línea 12) sin llegar a su marca "
                        "de fin: el fichero puede estar cortado."
                        "\n\nEl dibujo no declara la unidad de sus medidas: han entrado como metros y "
                        "mide 1 × 0 m. Si no está en metros, use \"Escalar\" en la paleta del plano."
                  : std::string(TextoCadena(c.cadena)));
    EXPECT_EQ(ObtenCajasMostradas()[0].tipo & MB_ICONEXCLAMATION, static_cast<uint32_t>(MB_ICONEXCLAMATION));
    EXPECT_EQ(Elementos().size(), c.elementos);
    // A damaged file goes on with what was read; the others end the command there.
    const bool sigue = c.cadena == 209;
    EXPECT_EQ(std::find(Interfaz::llamadas.begin(), Interfaz::llamadas.end(), "plantilla") !=
                  Interfaz::llamadas.end(),
              sigue);
  }
  PonGanchoCajaMensaje(nullptr);

  // Cancel: nothing happens.
  Interfaz::llamadas.clear();
  PonGanchoDialogo([](const DialogoMostrado &) { return RespuestaDialogo{}; });
  LimpiaCajasMostradas();
  ImportaPlanoDXF();
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_TRUE(Interfaz::llamadas.empty());
}

// Drawings that give the plan nothing (all geometry in blocks, or a real drawing without its
// entities): the user is told, the result is a failure, the plan keeps its layers and its view.
TEST_F(ImportaDXF, ComandoSinElementosQueImportarFalla) {
  std::string real = LeeFicheroPrueba(CarpetaFixtures() / "dxf" / "jscad__sample-files__2Dcircles.dxf");
  const size_t entidades = real.find("ENTITIES\r\n");
  ASSERT_NE(entidades, std::string::npos);
  const size_t fin = real.find("  0\r\nENDSEC", entidades);
  ASSERT_NE(fin, std::string::npos);
  real.erase(entidades + 10, fin - entidades - 10);
  const std::string bloques = Capas({{"MUROS", 7, ""}}) +
                              Dxf({{0, "SECTION"},
                                   {2, "BLOCKS"},
                                   {0, "BLOCK"},
                                   {8, "0"},
                                   {2, "PUERTA"},
                                   {70, "0"},
                                   {10, "0"},
                                   {20, "0"},
                                   {0, "LINE"},
                                   {8, "MUROS"},
                                   {10, "0"},
                                   {20, "0"},
                                   {11, "1"},
                                   {21, "0"},
                                   {0, "ENDBLK"},
                                   {0, "ENDSEC"}}) +
                              Entidades(Dxf({{0, "INSERT"},
                                             {8, "MUROS"},
                                             {2, "PUERTA"},
                                             {10, "3"},
                                             {20, "3"},
                                             {0, "LINE"},
                                             {8, "MUROS"},
                                             {67, "1"},
                                             {10, "0"},
                                             {20, "0"},
                                             {11, "1"},
                                             {21, "0"}}));
  for (const std::string *contenido : {static_cast<const std::string *>(&real), &bloques}) {
    LiberaProyectoYPlanoActual();
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    // A layer of the user's, from an earlier import, stays.
    if (!Plan()->capas) Plan()->capas = CreaListaCapasDXF();
    ASSERT_EQ(AnnadeCapaDXF(Plan()->capas, CreaCapaDXF("MUROS", 0, 3, "")), LISTA_OK);
    const fs::path ruta = EscribeFicheroPrueba(CarpetaPrueba() / "vacio.dxf", *contenido);
    Interfaz::Prepara(ruta);

    EXPECT_EQ(ImportaPlanoDXF(), -4);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    const CajaMensajeMostrada &caja = ObtenCajasMostradas()[0];
    EXPECT_EQ(caja.titulo, TextoCadena(205));
    EXPECT_NE(caja.texto, TextoCadena(210));
    EXPECT_NE(caja.texto.find("No se ha importado nada"), std::string::npos);
    EXPECT_EQ(caja.tipo & MB_ICONEXCLAMATION, static_cast<uint32_t>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(Elementos().empty());
    ASSERT_EQ(ListaObtenNumElementos(Plan()->capas), 1);
    EXPECT_EQ(BuscaCapaDXF(Plan()->capas, "MUROS")->color, 3);
    EXPECT_EQ(std::find(Interfaz::llamadas.begin(), Interfaz::llamadas.end(), "plantilla"),
              Interfaz::llamadas.end());
    EXPECT_EQ(std::find(Interfaz::llamadas.begin(), Interfaz::llamadas.end(), "ventana"),
              Interfaz::llamadas.end());
  }
  PonGanchoCajaMensaje(nullptr);
  PonGanchoDialogo([](const DialogoMostrado &) { return RespuestaDialogo{}; });
  EXPECT_EQ(ImportaPlanoDXF(), 1); // cancelled
}

// Layer names as CAD programs take them, without regard to letter case in any script: the first spelling met is
// the plan's layer, an entity on a layer the table lacks (or in a file without one) makes it, and
// "ORBEL" in any spelling becomes walls (tests/fixtures/dibujos_dxf/README.md).
TEST_F(ImportaDXF, ComandoTomaLasCapasSinDistinguirMayusculas) {
  using Puntos = std::vector<std::pair<double, double>>;
  struct Caso {
    const char *fichero;
    std::vector<std::string> capas;                    // the plan's, in order
    std::map<std::string, std::vector<Puntos>> dibujo; // the drawing elements by layer
    std::vector<Puntos> muros;
  } casos[] = {
      // Greek with its accented capitals and final sigma, Vietnamese, Romanian: one layer each;
      // "Maße" is not "MASSE", for CAD programs as for python3-ezdxf.
      {"capas_escrituras.dxf",
       {"0", "ΩΜΈΓΑ", "TƯỜNG", "ΤΟΙΧΟΣ", "PEREȚI", "MASSE", "Maße"},
       {{"ΩΜΈΓΑ", {{{0, 0}, {1, 0}}, {{0, 5}, {1, 5}}}},
        {"TƯỜNG", {{{0, 1}, {1, 1}}}},
        {"ΤΟΙΧΟΣ", {{{0, 2}, {1, 2}}}},
        {"PEREȚI", {{{0, 3}, {1, 3}}}},
        {"Maße", {{{0, 4}, {1, 4}}}}},
       {}},
      {"capas_mayusculas.dxf",
       {"0", "Muros", "Puertas"},
       {{"Muros", {{{0, 0}, {5, 0}}, {{5, 0}, {5, 4}}}}, {"Puertas", {{{1, 0}, {2, 0}}, {{3, 0}, {4, 0}}}}},
       {{{0, 0}, {5, 0}, {5, 4}, {0, 4}}}},
      {"sin_tablas.dxf",
       {"A-WALL", "A-DOOR"},
       {{"A-WALL", {{{0, 0}, {6, 0}}, {{6, 0}, {6, 3}}}}, {"A-DOOR", {{{2, 0}, {3, 0}}}}},
       {{{1, 1}, {2, 1}, {2, 2}}}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.fichero);
    LiberaProyectoYPlanoActual();
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    Interfaz::Prepara(EscribeFicheroPrueba(CarpetaPrueba() / c.fichero, DibujoPropio(c.fichero)));
    EXPECT_EQ(ImportaPlanoDXF(), IMPORTA_DXF_OK);
    PonGanchoCajaMensaje(nullptr);
    std::vector<std::string> capas;
    for (int32_t i = 1; i <= ListaObtenNumElementos(Plan()->capas); ++i)
      capas.push_back(static_cast<CapaDXF *>(ListaObtenElemento(Plan()->capas, i))->nombre);
    EXPECT_EQ(capas, c.capas);
    std::map<std::string, std::vector<Puntos>> dibujo;
    std::vector<Puntos> muros;
    for (Recinto *r : Elementos()) {
      if (r->tipo == RECINTO_PARED) {
        EXPECT_EQ(r->capa, nullptr);
        muros.push_back(ParesDe(r));
      } else {
        dibujo[CapaDe(r)].push_back(ParesDe(r));
      }
    }
    for (auto &[capa, elementos] : dibujo) std::sort(elementos.begin(), elementos.end());
    EXPECT_EQ(dibujo, c.dibujo);
    EXPECT_EQ(muros, c.muros);
  }
  // Every spelling finds the layer: the dialog hides and deletes by name.
  ASSERT_NE(BuscaCapaDXF(Plan()->capas, "a-door"), nullptr);
  EXPECT_EQ(BorraCapaDXF(Plan(), "a-Door"), 0);
  EXPECT_EQ(BuscaCapaDXF(Plan()->capas, "A-DOOR"), nullptr);
  EXPECT_EQ(Elementos().size(), 3u);
}

// A spline-fit POLYLINE (flag 4) gives its fitted curve (VERTEX flag 8) whether its frame's
// control points (flag 16) come before or after it; one whose curve is missing keeps its frame.
TEST_F(ImportaDXF, PolilineaAjustadaDaSuCurvaSinElMarco) {
  using Puntos = std::vector<std::pair<double, double>>;
  ASSERT_EQ(Importa(DibujoPropio("polilinea_spline.dxf")), 0);
  std::map<std::string, Puntos> puntos;
  std::map<std::string, uint16_t> cerrado;
  for (Recinto *r : Elementos()) {
    puntos[CapaDe(r)] = ParesDe(r);
    cerrado[CapaDe(r)] = r->cerrado;
  }
  EXPECT_EQ(puntos, (std::map<std::string, Puntos>{{"CURVAS", {{0, 0}, {1, 1.5}, {2, 2}, {3, 1.5}, {4, 0}}},
                                                   {"MUROS", {{11, 0.5}, {13, 0.5}, {13, 3.5}, {11, 3.5}}}}));
  EXPECT_EQ(cerrado["CURVAS"], 0);
  EXPECT_EQ(cerrado["MUROS"], 1);

  ReiniciaProyecto();
  ReiniciaPlanoActual();
  std::string cuerpo = Dxf({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "4"}});
  for (auto [x, y] : {std::pair{"0", "0"}, {"2", "4"}, {"4", "0"}})
    cuerpo += Dxf({{0, "VERTEX"}, {8, "0"}, {10, x}, {20, y}, {70, "16"}});
  cuerpo += Dxf({{0, "SEQEND"}});
  ASSERT_EQ(Importa(Entidades(cuerpo)), 0);
  ASSERT_EQ(Elementos().size(), 1u);
  EXPECT_EQ(ParesDe(Elementos()[0]), (Puntos{{0, 0}, {2, 4}, {4, 0}}));
}

// A UTF-8 byte-order mark before the first pair is passed over, and says the texts are UTF-8; a
// file of the mark alone is still no DXF file.
TEST_F(ImportaDXF, MarcaDeOrdenUtf8AlPrincipio) {
  ASSERT_EQ(Importa(DibujoPropio("marca_utf8.dxf")), 0);
  ASSERT_EQ(Elementos().size(), 1u);
  EXPECT_EQ(CapaDe(Elementos()[0]), "Iluminación");
  EXPECT_EQ(ParesDe(Elementos()[0]), (std::vector<std::pair<double, double>>{{0, 0}, {3, 0}}));
  EXPECT_EQ(ListaObtenNumElementos(Plan()->capas), 2);
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  EXPECT_EQ(Importa("\xEF\xBB\xBF"), PARSER_DXF_NO_ES_DXF);
  EXPECT_EQ(Importa("\xEF\xBB\xBF"
                    "esto no es un dibujo\n"),
            PARSER_DXF_NO_ES_DXF);
  EXPECT_EQ(Importa("\xEF\xBB" + Entidades(Dxf({{0, "LINE"}, {11, "1"}}))), PARSER_DXF_NO_ES_DXF);
}

// The model-space entities the import leaves out are named in its box by kind, the most numerous
// first, singular or plural, in both languages; those of paper space, of blocks, and the parts
// of another entity (ATTRIB, SEQEND) are not counted.
TEST_F(ImportaDXF, ComandoDiceLoQueNoImporto) {
  struct Caso {
    std::string dibujo;
    const char *espannol, *ingles; // the line, or null for none
  } casos[] = {
      {DibujoPropio("no_importadas.dxf"),
       "Sin importar: 3 referencias de bloque, 2 curvas spline, 2 textos, 1 elipse, 1 sombreado, 1 cota, "
       "1 punto, 1 otra entidad.",
       "Not imported: 3 block references, 2 splines, 2 texts, 1 ellipse, 1 hatch, 1 dimension, 1 point, "
       "1 other entity."},
      {Entidades(Dxf({{0, "LINE"},
                      {8, "0"},
                      {11, "1"},
                      {0, "INSERT"},
                      {8, "0"},
                      {2, "B"},
                      {0, "XLINE"},
                      {8, "0"},
                      {0, "RAY"},
                      {8, "0"},
                      {0, "SOLID"},
                      {0, "IMAGE"},
                      {0, "MLEADER"}})),
       "Sin importar: 2 líneas auxiliares, 1 referencia de bloque, 1 directriz, 1 imagen, 1 relleno sólido.",
       "Not imported: 2 construction lines, 1 block reference, 1 leader, 1 image, 1 solid fill."},
      {Entidades(Dxf({{0, "LINE"}, {8, "0"}, {11, "1"}, {0, "TEXT"}, {67, "1"}, {0, "VIEWPORT"}})), nullptr,
       nullptr},
  };
  auto ingles = ModuloIdioma::CargaFichero(CarpetaFuentes() / "languages" / "orbel_en.lng");
  ASSERT_TRUE(ingles);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.espannol ? c.espannol : "ninguna");
    for (bool enIngles : {false, true}) {
      LiberaProyectoYPlanoActual();
      ReiniciaProyecto();
      ReiniciaPlanoActual();
      const auto [texto, importado] =
          Interfaz::CajaDeImportacion(c.dibujo, enIngles ? ingles.get() : nullptr);
      EXPECT_TRUE(texto.starts_with(importado)) << texto;
      const char *linea = enIngles ? c.ingles : c.espannol;
      if (linea) {
        EXPECT_NE(texto.find(std::string("\n\n") + linea), std::string::npos) << texto;
      } else {
        EXPECT_EQ(texto.find(enIngles ? "Not imported" : "Sin importar"), std::string::npos) << texto;
      }
      if (enIngles) {
        EXPECT_EQ(texto.find("Sin importar"), std::string::npos) << texto;
      }
    }
  }
}

// The drawing's unit ($INSUNITS): one other than metres is named with the size the drawing came
// in with and its size at that unit; none (absent, or 0 "unitless") is said with the size; metres
// say nothing. The coordinates stay as they are.
TEST_F(ImportaDXF, ComandoDiceLaUnidadDelDibujo) {
  const std::string habitacion = DibujoPropio("habitacion_mm.dxf");
  const auto conUnidad = [&habitacion](const char *valor) {
    std::string d = habitacion;
    const std::string de = "$INSUNITS\n70\n4\n";
    const size_t p = d.find(de);
    if (valor)
      d.replace(p, de.size(), std::string("$INSUNITS\n70\n") + valor + "\n");
    else
      d.erase(p - 2, de.size() + 2);
    return d;
  };
  struct Caso {
    std::string dibujo;
    const char *espannol, *ingles;
  } casos[] = {
      {habitacion,
       "El dibujo declara sus medidas en milímetros: han entrado como metros y mide 8000 × 6000 m (a su "
       "tamaño, 8 × 6 m). Para llevarlo a su tamaño use \"Escalar\" en la paleta del plano.",
       "The drawing declares its measures in millimetres: they came in as metres and it measures 8000 × 6000 "
       "m "
       "(at its size, 8 × 6 m). To bring it to its size use \"Scale\" on the plan palette."},
      {conUnidad("1"),
       "El dibujo declara sus medidas en pulgadas: han entrado como metros y mide 8000 × 6000 m (a su "
       "tamaño, "
       "203.2 × 152.4 m). Para llevarlo a su tamaño use \"Escalar\" en la paleta del plano.",
       "The drawing declares its measures in inches: they came in as metres and it measures 8000 × 6000 m "
       "(at "
       "its size, 203.2 × 152.4 m). To bring it to its size use \"Scale\" on the plan palette."},
      {conUnidad("0"),
       "El dibujo no declara la unidad de sus medidas: han entrado como metros y mide 8000 × 6000 m. Si no "
       "está en metros, use \"Escalar\" en la paleta del plano.",
       "The drawing does not declare the unit of its measures: they came in as metres and it measures 8000 × "
       "6000 m. If it is not in metres, use \"Scale\" on the plan palette."},
      {conUnidad(nullptr),
       "El dibujo no declara la unidad de sus medidas: han entrado como metros y mide 8000 × 6000 m. Si no "
       "está en metros, use \"Escalar\" en la paleta del plano.",
       "The drawing does not declare the unit of its measures: they came in as metres and it measures 8000 × "
       "6000 m. If it is not in metres, use \"Scale\" on the plan palette."},
      {conUnidad("6"), nullptr, nullptr},
  };
  auto ingles = ModuloIdioma::CargaFichero(CarpetaFuentes() / "languages" / "orbel_en.lng");
  ASSERT_TRUE(ingles);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.espannol ? c.espannol : "metros");
    for (bool enIngles : {false, true}) {
      LiberaProyectoYPlanoActual();
      ReiniciaProyecto();
      ReiniciaPlanoActual();
      // A wall of the user's far away: the size is the drawing's, not the plan's.
      Recinto *propio = CreaRecintoPorPuntos(RECINTO_PARED, {{-500, -500}, {-400, -500}}, false);
      ASSERT_EQ(ListaAnnade(Plan()->recintos, propio), LISTA_OK);
      const auto [texto, importado] =
          Interfaz::CajaDeImportacion(c.dibujo, enIngles ? ingles.get() : nullptr);
      const char *linea = enIngles ? c.ingles : c.espannol;
      EXPECT_EQ(texto, linea ? importado + "\n\n" + linea : importado);
      double r[4];
      CalculaExtensionPlano(Plan(), r);
      EXPECT_EQ(r[2], 8000.0); // coordinates as they are
      EXPECT_EQ(r[1], 6000.0);
    }
  }
}

// A layer off in the drawing (negative colour) or frozen (flag 1 of group 70) starts hidden, as no
// CAD program shows it; locked or frozen only in new viewports it is shown. Its elements come in
// all the same, for the user to show (tests/fixtures/dibujos_dxf/README.md, as python3-ezdxf's
// is_off and is_frozen read them).
TEST_F(ImportaDXF, CapasCongeladasOApagadasEmpiezanOcultas) {
  ASSERT_EQ(Importa(DibujoPropio("capas_congeladas.dxf")), 0);
  struct Caso {
    const char *capa;
    int32_t flags, color, visible;
  } casos[] = {{"0", 0, 7, 1},       {"MUROS", 0, 7, 1},     {"MOBILIARIO", 1, 3, 0},     {"COTAS", 0, -2, 0},
               {"REJILLA", 5, 8, 0}, {"BLOQUEADA", 4, 1, 1}, {"NUEVAS_VENTANAS", 2, 6, 1}};
  ASSERT_EQ(ListaObtenNumElementos(Plan()->capas), static_cast<int32_t>(std::size(casos)));
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.capa);
    const CapaDXF *capa = BuscaCapaDXF(Plan()->capas, c.capa);
    ASSERT_NE(capa, nullptr);
    EXPECT_EQ(capa->flags, c.flags);
    EXPECT_EQ(capa->color, c.color);
    EXPECT_EQ(capa->visible, c.visible);
  }
  std::set<std::string> capas;
  for (Recinto *r : Elementos()) capas.insert(CapaDe(r));
  EXPECT_EQ(capas, (std::set<std::string>{"MUROS", "MOBILIARIO", "COTAS", "REJILLA", "BLOQUEADA",
                                          "NUEVAS_VENTANAS"}));
}

// A drawing that gives the plan nothing leaves it as it was, its own layers and elements the very
// same records (not changed by the file's spelling of them) and its view, and the box says why, in
// both languages. One whose model space holds only block references and dimensions says what was
// there; one damaged after its layer table and before any entity (a group code typed "1O" on line
// 49, where python3-ezdxf's readfile stops too) says where the reading stopped, and the layers its
// table made go again.
TEST_F(ImportaDXF, ComandoSinNadaQueImportarDejaElPlanoComoEstaba) {
  struct Caso {
    std::string dibujo;
    int32_t resultado;
    const char *espannol, *ingles;
  } casos[] = {
      {DibujoPropio("solo_bloques_y_cotas.dxf"), IMPORTA_DXF_SIN_ELEMENTOS,
       "El fichero DXF no contiene líneas, arcos, círculos ni polilíneas en el espacio modelo (fuera de "
       "bloques "
       "y de las presentaciones de papel).\n\nNo se ha importado nada.\n\nSin importar: 5 cotas, 2 "
       "referencias de bloque.",
       "The DXF file has no lines, arcs, circles or polylines in model space (outside blocks and paper "
       "layouts).\n\nNothing has been imported.\n\nNot imported: 5 dimensions, 2 block references."},
      {Capas({{"muros", 5, "DASHED"}, {"puertas", 1, ""}, {"COTAS", 2, ""}}) +
           Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "PUERTAS"}}) + "1O\n0\n" +
           Dxf({{20, "0"}, {11, "1"}, {21, "1"}, {0, "ENDSEC"}, {0, "EOF"}}),
       IMPORTA_DXF_DANNADO,
       "El fichero DXF tiene errores.\n\nNo se ha importado nada.\n\nLa lectura se ha detenido en el error, "
       "en la línea 49: lo que sigue no se ha leído.",
       "The DXF file has errors.\n\nNothing has been imported.\n\nThe reading stopped at the error, at line "
       "49: what follows was not read."},
  };
  auto ingles = ModuloIdioma::CargaFichero(CarpetaFuentes() / "languages" / "orbel_en.lng");
  ASSERT_TRUE(ingles);
  for (const Caso &c : casos) {
    for (bool enIngles : {false, true}) {
      SCOPED_TRACE(std::string(c.espannol) + (enIngles ? ", in English" : ""));
      LiberaProyectoYPlanoActual();
      ReiniciaProyecto();
      ReiniciaPlanoActual();
      if (!Plan()->capas) Plan()->capas = CreaListaCapasDXF();
      CapaDXF *propia = CreaCapaDXF("PUERTAS", 0, 3, "");
      ASSERT_EQ(AnnadeCapaDXF(Plan()->capas, propia), LISTA_OK);
      Recinto *muro = CreaRecintoPorPuntos(RECINTO_PARED, {{0, 0}, {5, 0}}, false);
      ASSERT_EQ(ListaAnnade(Plan()->recintos, muro), LISTA_OK);
      const auto [texto, importado] =
          Interfaz::CajaDeImportacion(c.dibujo, enIngles ? ingles.get() : nullptr, c.resultado);
      EXPECT_EQ(texto, enIngles ? c.ingles : c.espannol);
      EXPECT_EQ(Elementos(), (std::vector<Recinto *>{muro}));
      ASSERT_EQ(ListaObtenNumElementos(Plan()->capas), 1);
      EXPECT_EQ(ListaObtenPrimero(Plan()->capas), propia);
      EXPECT_EQ(propia->nombre, "PUERTAS");
      EXPECT_EQ(propia->color, 3);
      for (const char *llamada : {"plantilla", "ventana"})
        EXPECT_EQ(std::find(Interfaz::llamadas.begin(), Interfaz::llamadas.end(), llamada),
                  Interfaz::llamadas.end())
            << llamada;
    }
  }
}

// A file damaged half-way: the box says the reading stopped at the error, on the line
// python3-ezdxf names, that the rest was not read, and counts what was left out of what was read
// only. Drawn here (tests/fixtures/dibujos_dxf) and real (its 1441 lines come after the error).
TEST_F(ImportaDXF, ComandoDiceDondeSeDetuvoLaLectura) {
  struct Caso {
    std::string dibujo;
    const char *espannol, *ingles;
    size_t elementos;
  } casos[] = {
      {DibujoPropio("dannado_a_medias.dxf"),
       "La lectura se ha detenido en el error, en la línea 157: lo que sigue no se ha leído.\n\nDe lo leído "
       "hasta el error, sin importar: 3 textos.",
       "The reading stopped at the error, at line 157: what follows was not read.\n\nOf what was read up to "
       "the error, not imported: 3 texts.",
       0},
      {LeeFicheroPrueba(CarpetaFixtures() / "dxf" / "mozman__ezdxf__recover01.dxf"),
       "La lectura se ha detenido en el error, en la línea 1141: lo que sigue no se ha leído.\n\nDe lo leído "
       "hasta el error, sin importar: 63 textos.",
       "The reading stopped at the error, at line 1141: what follows was not read.\n\nOf what was read up to "
       "the error, not imported: 63 texts.",
       0},
      // Cut short after the code of its second line's layer group, on line 19: the first line is kept.
      {Dxf({{0, "SECTION"},
            {2, "ENTITIES"},
            {0, "TEXT"},
            {8, "0"},
            {1, "A"},
            {0, "LINE"},
            {8, "0"},
            {11, "1"},
            {0, "LINE"}}) +
           "8",
       "La lectura se ha detenido al final del fichero (línea 19) sin llegar a su marca de fin: el fichero "
       "puede estar cortado.\n\nDe lo leído hasta el error, sin importar: 1 texto.",
       "The reading stopped at the end of the file (line 19) before its end mark: the file may have been cut "
       "short.\n\nOf what was read up to the error, not imported: 1 text.",
       1},
  };
  auto ingles = ModuloIdioma::CargaFichero(CarpetaFuentes() / "languages" / "orbel_en.lng");
  ASSERT_TRUE(ingles);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.espannol);
    for (bool enIngles : {false, true}) {
      LiberaProyectoYPlanoActual();
      ReiniciaProyecto();
      ReiniciaPlanoActual();
      const auto [texto, importado] =
          Interfaz::CajaDeImportacion(c.dibujo, enIngles ? ingles.get() : nullptr, IMPORTA_DXF_DANNADO);
      // Nothing read before the damage: the box says nothing was imported.
      const std::string nada = c.elementos > 0 ? ""
                               : enIngles      ? "Nothing has been imported.\n\n"
                                               : "No se ha importado nada.\n\n";
      const std::string esperado =
          std::string(enIngles ? "The DXF file has errors." : "El fichero DXF tiene errores.") + "\n\n" +
          nada + (enIngles ? c.ingles : c.espannol);
      EXPECT_TRUE(texto.starts_with(esperado)) << texto;
      EXPECT_EQ(texto.find(enIngles ? "\n\nNot imported" : "\n\nSin importar"), std::string::npos) << texto;
      EXPECT_EQ(Elementos().size(), c.elementos);
    }
  }
}

// A layer name holding a NUL byte (no DXF name does) is read up to it, once, and one with another
// control character as the file gives it; refused for its size, the drawing leaves the plan as it
// was, its own layers and elements the very same records.
TEST_F(ImportaDXF, ComandoConCapaDeNombreConNulo) {
  if (!Plan()->capas) Plan()->capas = CreaListaCapasDXF();
  CapaDXF *propia = CreaCapaDXF("MUROS", 0, 3, "");
  ASSERT_EQ(AnnadeCapaDXF(Plan()->capas, propia), LISTA_OK);
  Recinto *muro = CreaRecintoPorPuntos(RECINTO_PARED, {{0, 0}, {5, 0}}, false);
  ASSERT_EQ(ListaAnnade(Plan()->recintos, muro), LISTA_OK);
  const std::string lejos = DibujoPropio("capa_nul_lejos.dxf");
  ASSERT_NE(lejos.find(std::string("LEJOS\0VIEJA", 11)), std::string::npos);
  const auto nombres = [] {
    std::vector<std::string> v;
    for (CapaDXF *c : ::Elementos<CapaDXF>(Plan()->capas)) v.push_back(c->nombre);
    return v;
  };

  Interfaz::Prepara(EscribeFicheroPrueba(CarpetaPrueba() / "nulo.dxf", lejos));
  EXPECT_EQ(ImportaPlanoDXF(), IMPORTA_DXF_FUERA_DE_LIMITE);
  PonGanchoCajaMensaje(nullptr);
  EXPECT_EQ(nombres(), (std::vector<std::string>{"MUROS"}));
  EXPECT_EQ(ListaObtenPrimero(Plan()->capas), propia);
  EXPECT_EQ(Elementos(), (std::vector<Recinto *>{muro}));

  // The same drawing within the limit: each layer once, the NUL's one by the name before it.
  std::string cerca = lejos;
  const std::string x = "\n2000000000000000.0\n";
  ASSERT_NE(cerca.find(x), std::string::npos);
  cerca.replace(cerca.find(x), x.size(), "\n20\n");
  Interfaz::Prepara(EscribeFicheroPrueba(CarpetaPrueba() / "nulo.dxf", cerca));
  EXPECT_EQ(ImportaPlanoDXF(), IMPORTA_DXF_OK);
  PonGanchoCajaMensaje(nullptr);
  EXPECT_EQ(nombres(), (std::vector<std::string>{"MUROS", "0", "LEJOS", "MARCA\x07"}));
  std::set<std::string> capas;
  for (Recinto *r : Elementos())
    if (r != muro) capas.insert(CapaDe(r));
  EXPECT_EQ(capas, (std::set<std::string>{"LEJOS", "MARCA\x07"}));
}

} // namespace
