// The plan import: layers and drawing elements made from small drawings written here and from the
// real drawings of tests/fixtures/dxf (against the counts python3-ezdxf reads from them), hostile
// values, and the import command with its dialogs, messages and the "ORBEL" layer.
#include "dxf/qorve_dxf.h"

#include "comun/entorno_pruebas.h"
#include "core/almacen_recintos.h"
#include "core/capa_dxf.h"
#include "core/capas_plano.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/puntos_recinto.h"
#include "core/recinto_en_curso.h"
#include "core/recinto_formas.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "dxf/importa_plano_dxf.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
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

  ASSERT_EQ(ListaObtenNumElementos(Plan()->capas), 3);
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
  EXPECT_EQ(ParesDe(e[2]), (std::vector<std::pair<double, double>>{{0, 0}, {4, 0}, {4, 3}})); // bulge ignored
  EXPECT_EQ(e[2]->cerrado, 1);
  EXPECT_EQ(e[2]->numPuntos, 3);
  EXPECT_EQ(CapaDe(e[3]), "<ninguna>"); // the circle's layer is not in the table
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
  EXPECT_EQ(ListaObtenNumElementos(Plan()->capas), 2); // "a" differs from "A"
  EXPECT_EQ(BuscaCapaDXF(Plan()->capas, "A"), capa);
  EXPECT_EQ(capa->color, 1);
  EXPECT_EQ(capa->visible, 0);
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0]->capa, capa);
  EXPECT_EQ(e[1]->capa, capa);
}

TEST_F(ImportaDXF, MallaDeCarasDaUnElementoConTodosSusVertices) {
  std::string cuerpo = Dxf({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "64"}});
  for (auto [x, y, f] :
       {std::tuple{"0", "0", "192"}, {"1", "0", "192"}, {"1", "1", "192"}, {"0", "0", "128"}})
    cuerpo += Dxf({{0, "VERTEX"}, {8, "0"}, {10, x}, {20, y}, {70, f}});
  cuerpo += Dxf({{0, "SEQEND"}});
  ASSERT_EQ(Importa(Entidades(cuerpo)), 0);
  const auto e = Elementos();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(ParesDe(e[0]).size(), 4u);
  EXPECT_EQ(e[0]->cerrado, 0);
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

    std::vector<std::string> nombres;
    for (const QJsonValue &v : esperado["layers_in_file"].toArray())
      if (std::find(nombres.begin(), nombres.end(), v.toString().toStdString()) == nombres.end())
        nombres.push_back(v.toString().toStdString());
    EXPECT_EQ(ListaObtenNumElementos(Plan()->capas), static_cast<int32_t>(nombres.size()));

    std::map<std::string, int> esperados, obtenidos;
    const QJsonObject pc = esperado["per_layer"].toObject();
    for (auto c = pc.begin(); c != pc.end(); ++c) {
      const QJsonObject t = c.value().toObject();
      const bool enTabla = std::find(nombres.begin(), nombres.end(), c.key().toStdString()) != nombres.end();
      const int n = t["LINE"].toInt() + t["ARC"].toInt() + t["CIRCLE"].toInt() + t["POLYLINE"].toInt() +
                    t["LWPOLYLINE"].toInt();
      if (n) esperados[enTabla ? c.key().toStdString() : "<ninguna>"] += n;
    }
    for (Recinto *r : Elementos()) {
      ++obtenidos[CapaDe(r)];
      EXPECT_EQ(r->tipo, RECINTO_DIBUJO_DXF);
      EXPECT_EQ(r->numPuntos, NumPuntosDe(r));
    }
    EXPECT_EQ(obtenidos, esperados);
  }
  EXPECT_GE(importados, 15);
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
      nombres.push_back(static_cast<CapaDXF *>(ListaObtenElemento(Plan()->capas, i))->nombre);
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
  Interfaz::llamadas.clear();
  Interfaz::modo = 1;
  PonFuncionesInterfazDXF(Interfaz::Tabla());
  PonGanchoDialogo([&](const DialogoMostrado &) { return RespuestaDialogo{true, ruta.string(), ""}; });
  LimpiaCajasMostradas();
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });

  ImportaPlanoDXF();

  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  const DialogoMostrado &d = ObtenDialogosMostrados()[0];
  EXPECT_EQ(d.tipo, TipoDialogo::AbrirFichero);
  EXPECT_EQ(d.titulo, "Elija fichero DXF");
  EXPECT_EQ(ObtenCarpetaUltimaImportacionDXF(), (CarpetaPrueba() / "planos").string());
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Importador de Planos");
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(210));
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
    Interfaz::llamadas.clear();
    PonFuncionesInterfazDXF(Interfaz::Tabla());
    PonGanchoDialogo([&](const DialogoMostrado &) { return RespuestaDialogo{true, ruta.string(), ""}; });
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &m) { return BotonPorDefectoCaja(m.tipo); });
    ImportaPlanoDXF();
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(c.cadena));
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
    Interfaz::llamadas.clear();
    PonFuncionesInterfazDXF(Interfaz::Tabla());
    PonGanchoDialogo([&](const DialogoMostrado &) { return RespuestaDialogo{true, ruta.string(), ""}; });
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &m) { return BotonPorDefectoCaja(m.tipo); });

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

} // namespace
