// The DXF writer: block names and their suffix rules, the isolux layer names, the file form of
// texts, the text placement of the hooks, the write failures, and whole exports of small plans
// read back by python3-ezdxf and by our own reader.
#include "dxf/dxf_orbel.h"

#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "comun/listas_catalogo_prueba.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/proyecto.h"
#include "core/referencia_catalogo.h"
#include "core/tramos_producto.h"
#include "database/modulo_datos_oledb.h"
#include "lector_registro_dxf.h"
#include "plano_dxf_prueba.h"
#include "platform/conexion_base_datos.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The suffixes keep one fixed order, _ROT, then _ALFAP or _ALFAN, then _NOCALCEMER, so a new one
// may have to go in the middle of the name. Adding one that is already there changes nothing, and
// a tilt suffix is kept even when the new angle has the opposite sign. In the isolux layer names
// the centimetres are cut, not rounded: 2.759 gives 2m and 75cm.
TEST(EscritorDXFNombres, SufijosEnSuOrden) {
  using E = EscritorDXF;
  // A quarter turn; its sign chooses between _ALFAP and _ALFAN, and 0 adds no suffix.
  const double p = std::numbers::pi / 2;
  struct Caso {
    std::string obtenido, esperado;
  } casos[] = {
      {E::AnnadeSufijoRotulo("E7"), "E7_ROT"},
      {E::AnnadeSufijoRotulo("E7_ROT"), "E7_ROT"},
      {E::AnnadeSufijoRotulo("E7_ALFAP_NOCALCEMER"), "E7_ROT_ALFAP_NOCALCEMER"},
      {E::AnnadeSufijoRotulo("E7_NOCALCEMER"), "E7_ROT_NOCALCEMER"},
      {E::AnnadeSufijoAlfa("E7", p), "E7_ALFAP"},
      {E::AnnadeSufijoAlfa("E7", -p), "E7_ALFAN"},
      {E::AnnadeSufijoAlfa("E7", 0.0), "E7"},
      {E::AnnadeSufijoAlfa("E7_ROT_NOCALCEMER", p), "E7_ROT_ALFAP_NOCALCEMER"},
      {E::AnnadeSufijoAlfa("E7_ROT", -p), "E7_ROT_ALFAN"},
      {E::AnnadeSufijoAlfa("E7_ALFAN", p), "E7_ALFAN"},
      {E::AnnadeSufijoNoCalculable("E12"), "E12_NOCALCEMER"},
      {E::AnnadeSufijoNoCalculable("E12_NOCALCEMER"), "E12_NOCALCEMER"},
      {E::AnnadeSufijoAlfaBloque("PUNTO_DE_SEGURIDAD", p), "PUNTO_DE_SEGURIDAD_ALFAP"},
      // Whatever the order in which they were added.
      {E::AnnadeSufijoRotulo(E::AnnadeSufijoAlfa(E::AnnadeSufijoNoCalculable("E7"), p)),
       "E7_ROT_ALFAP_NOCALCEMER"},
      {E::AnnadeSufijoAlfa(E::AnnadeSufijoRotulo(E::AnnadeSufijoNoCalculable("E7")), -p),
       "E7_ROT_ALFAN_NOCALCEMER"},
      {E::AnnadeSufijoNoCalculable(E::AnnadeSufijoAlfa(E::AnnadeSufijoRotulo("E7"), p)),
       "E7_ROT_ALFAP_NOCALCEMER"},
      {E::NombreCapaIsolux(0.85), "CURVAS_ISOLUX_a_0m_y_85cm"},
      {E::NombreCapaIsolux(1.0), "CURVAS_ISOLUX_a_1m_y_00cm"},
      {E::NombreCapaIsolux(2.759), "CURVAS_ISOLUX_a_2m_y_75cm"},
  };
  for (const auto &c : casos) EXPECT_EQ(c.obtenido, c.esperado);
}

// Characters of code page 1252 become one byte, and others become \U+ with four hexadecimal
// digits. Control characters take the caret form, with 64 added to the code: a tab, 9, becomes ^I,
// since 73 is I. A real caret is followed by a blank so that it is not taken for such a pair. The
// emoji needs more than four digits and becomes "?".
TEST(EscritorDXFNombres, TextoEnFormaDeFichero) {
  struct Caso {
    std::string utf8, fichero;
  } casos[] = {
      {"Salida 1", "Salida 1"},   {"línea\nsegunda\r\n", "l\xEDnea^Jsegunda^M^J"},
      {"a^b\tc", "a^ b^Ic"},      {"RECORRIDO DE EVACUACIÓN €", "RECORRIDO DE EVACUACI\xD3N \x80"},
      {"ΛΑ", "\\U+039B\\U+0391"}, {std::string("\xF0\x9F\x98\x80"), "?"},
  };
  for (const auto &c : casos) EXPECT_EQ(CodificaTextoDXF(c.utf8), c.fichero) << c.utf8;
}

// The lines of a file, without their CR LF ends (every line must have one).
std::vector<std::string> LineasFichero(const fs::path &ruta) {
  const std::string texto = LeeFicheroPrueba(ruta);
  std::vector<std::string> lineas;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    const size_t fin = texto.find("\r\n", inicio);
    EXPECT_NE(fin, std::string::npos) << "a line without CR LF";
    // Without this exit `fin + 2` would wrap around and the search would start again near the
    // beginning. The expectation above has already recorded the failure.
    if (fin == std::string::npos) break;
    lineas.push_back(texto.substr(inicio, fin - inicio));
    // Skips both characters of the line end.
    inicio = fin + 2;
  }
  return lineas;
}

// The value of group `codigo` after the first occurrence of the pair (0, entidad) from `desde`.
std::string ValorGrupo(const std::vector<std::string> &l, size_t desde, const std::string &codigo) {
  // The lines alternate between group code and value, so `desde` must be the index of a code line,
  // or values would be compared as codes. The search does not stop at the end of the entity: a
  // group it lacks is taken from a later one, and "?" means that none was found up to the end of
  // the file.
  for (size_t i = desde; i + 1 < l.size(); i += 2)
    if (l[i] == codigo) return l[i + 1];
  return "?";
}

// The layer decides how the given point is used. The legend lowers y by 0.0475 whatever the
// height, and the marker-light labels lower it by half the height. Product references are centred,
// counting half the height per character: "Señal" at 0.1 starts at -5 x 0.05 = -0.25. The ñ counts
// as one character although it takes two bytes in UTF-8.
TEST(EscritorDXFHooks, TextosColocadosSegunLaCapa) {
  struct Caso {
    std::string capa, texto;
    double x, y, altura;
    std::string xEsperada, yEsperada;
  } casos[] = {
      {"LEYENDA", "LEYENDA", 3.0, 10.0, 0.2, "3.000000", "9.952500"},
      {"leyenda", "Texto", 3.0, 10.0, 0.1, "3.000000", "9.952500"},
      {"ETIQUETAS_BALIZAMIENTO", "Pasillo", 1.0, 10.0, 0.05, "1.000000", "9.975000"},
      {"REF_PRODUCTOS", "E12", 0.0, 0.0, 0.05, "-0.075000", "-0.025000"},
      {"REF_PRODUCTOS", "Señal", 0.0, 0.0, 0.1, "-0.250000", "-0.050000"},
  };
  for (const auto &c : casos) {
    const fs::path ruta = CarpetaPrueba() / "texto.dxf";
    {
      // The inner block ends the life of the writer before the file is read back, so nothing can
      // still be waiting in its buffer.
      DXFOrbel escritor(ruta);
      ASSERT_EQ(escritor.ObtenEstado(), 0);
      EXPECT_EQ(escritor.Texto(c.x, c.y, c.altura, c.texto, c.capa, 255), 0);
      EXPECT_EQ(escritor.ObtenEstado(), 0);
    }
    const auto l = LineasFichero(ruta);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], " 0");
    EXPECT_EQ(l[1], "TEXT");
    // Starts at 2 to pass the pair that opens the entity. The codes are compared as text, so the
    // leading blank is part of them.
    EXPECT_EQ(ValorGrupo(l, 2, " 8"), c.capa);
    EXPECT_EQ(ValorGrupo(l, 2, " 10"), c.xEsperada) << c.capa << " " << c.texto;
    EXPECT_EQ(ValorGrupo(l, 2, " 20"), c.yEsperada) << c.capa << " " << c.texto;
    EXPECT_EQ(ValorGrupo(l, 2, " 30"), "0.000000");
  }
}

TEST(EscritorDXFHooks, PolilineaAbiertaConSusVertices) {
  const fs::path ruta = CarpetaPrueba() / "polilinea.dxf";
  {
    DXFOrbel escritor(ruta);
    Lista *puntos = ListaCrea();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {2.5, 0.0}, {2.5, 1.0}}) {
      // The list stores pointers, so each point needs its own memory that outlives this loop.
      auto *p = static_cast<Punto *>(std::malloc(sizeof(Punto)));
      *p = {x, y};
      ListaAnnade(puntos, p);
    }
    EXPECT_EQ(escritor.Polilinea(puntos, 1.5, "CAPA", 76), 0);
    ListaDestruye(puntos);
  }
  // The height 1.5 is expected in the header and again in each vertex, and so are the layer and
  // the colour 76. The header has no group 70, so the polyline is open, and SEQEND is the last
  // record because the hook alone was called, without the sections of a whole file.
  const std::vector<std::string> esperadas = {
      " 0",  "POLYLINE", " 8",  "CAPA",     " 62", "76",       " 67", "0",      " 60", "0",    " 66", "1",
      " 10", "0",        " 20", "0",        " 30", "1.500000", " 0",  "VERTEX", " 8",  "CAPA", " 62", "76",
      " 10", "0.000000", " 20", "0.000000", " 30", "1.500000", " 0",  "VERTEX", " 8",  "CAPA", " 62", "76",
      " 10", "2.500000", " 20", "0.000000", " 30", "1.500000", " 0",  "VERTEX", " 8",  "CAPA", " 62", "76",
      " 10", "2.500000", " 20", "1.000000", " 30", "1.500000", " 0",  "SEQEND"};
  EXPECT_EQ(LineasFichero(ruta), esperadas);
}

TEST(EscritorDXFFallos, FicheroQueNoSePuedeCrear) {
  // The folder does not exist, so the file cannot be opened and the constructor leaves -3. The
  // state must survive Escribe, so that a caller who asks only at the end still learns of it.
  DXFOrbel escritor(CarpetaPrueba() / "no_existe" / "plano.dxf");
  EXPECT_EQ(escritor.ObtenEstado(), -3);
  escritor.Escribe(); // does nothing
  EXPECT_EQ(escritor.ObtenEstado(), -3);
}

// ---------------------------------------------------------------------------------------------
// Whole exports.

class EscritorDXFPlano : public PlanoDXFPrueba {
protected:
  // The order of the calls matters: the position in the list, counted from 1, is the number in the
  // block name, so the second reference added is drawn with the E2 blocks. A number of signs above
  // 0 selects the _ROT blocks.
  static ReferenciaCatalogo *AnnadeReferencia(const char *nombre, int16_t tipo, int32_t rotulos = 0) {
    ReferenciaCatalogo *r = AnnadeReferenciaPrueba(ObtenListaReferencias(), nombre);
    r->TipoDpOrbel = tipo;
    r->NumRotulos = rotulos;
    return r;
  }
  static ProductoColocado *Coloca(const char *ref, uint16_t tipo, double x, double y) {
    Plano *pl = ObtenPlanoActual();
    // The list of products is made on first use, since an empty plan may have none.
    if (!pl->productos) pl->productos = CreaListaProductosColocados();
    ProductoColocado *p = CreaProductoColocado();
    p->referencia = ref;
    p->tipo = tipo;
    p->x = x;
    p->y = y;
    p->z = 2.5;
    ListaAnnade(pl->productos, p);
    // The list holds this same object, so a test can still set its angles after it has been added.
    return p;
  }
  static Recinto *AnnadeRecinto(int16_t tipo, std::vector<std::pair<double, double>> puntos, bool cerrado) {
    Recinto *r = CreaRecinto(tipo);
    for (auto [x, y] : puntos) {
      auto *p = static_cast<Punto *>(std::malloc(sizeof(Punto)));
      *p = {x, y};
      ListaAnnade(r->puntos, p);
    }
    // The count is kept apart from the list and has to match it.
    r->numPuntos = static_cast<int16_t>(puntos.size());
    r->cerrado = cerrado ? 1 : 0;
    ListaAnnade(ObtenPlanoActual()->recintos, r);
    return r;
  }
  // Placed at height 1 with its normal pointing up. The type decides the block: 0 gives
  // PUNTO_DE_SEGURIDAD and 2 gives CUADRO_ELECTRICO.
  static void AnnadePunto(int16_t tipo, double x, double y) {
    Plano *pl = ObtenPlanoActual();
    if (!pl->puntosSeguridad) pl->puntosSeguridad = CreaListaPuntosSeguridad();
    const double normal[3] = {0, 0, 1};
    ListaAnnade(pl->puntosSeguridad, CreaPuntoSeguridad(tipo, x, y, 1.0, normal));
  }
};

// What ezdxf reads from a file: layers (name and colour), block names in order with their entity
// types, and the modelspace entities (type, layer, block name, text, vertices, position).
const char *const kLeeConEzdxf = R"PY(
import ezdxf, json, sys
doc = ezdxf.readfile(sys.argv[1])
def ent(e):
    d = {'t': e.dxftype(), 'capa': e.dxf.layer}
    if e.dxftype() == 'INSERT': d['bloque'] = e.dxf.name; d['rot'] = e.dxf.rotation; d['p'] = list(e.dxf.insert)
    if e.dxftype() == 'TEXT': d['texto'] = e.dxf.text; d['p'] = list(e.dxf.insert); d['h'] = e.dxf.height
    if e.dxftype() == 'POLYLINE': d['v'] = [list(v.dxf.location) for v in e.vertices]
    if e.dxftype() == 'CIRCLE': d['r'] = e.dxf.radius
    if e.dxf.hasattr('color'): d['color'] = e.dxf.color
    return d
json.dump({
  'version': doc.dxfversion,
  'capas': [[l.dxf.name, l.dxf.color, l.is_on()] for l in doc.layers],
  'bloques': [[b.name, [e.dxftype() for e in b]] for b in doc.blocks if not b.name.startswith('*')],
  'modelo': [ent(e) for e in doc.modelspace()],
}, sys.stdout, ensure_ascii=False)
)PY";

// The script is passed whole with -c, so the path arrives as its first argument. It has two
// minutes to finish, and its error output is shown when the exit code is not 0. Output that is not
// valid JSON gives an empty object, so the comparisons of the caller fail instead of reading
// garbage.
QJsonObject LeeConEzdxf(const fs::path &ruta) {
  QProcess p;
  p.start("/usr/bin/python3", {"-c", kLeeConEzdxf, QString::fromStdString(ruta.string())});
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A value that is missing or is not a string gives an empty text.
std::string S(const QJsonValue &v) { return v.toString().toStdString(); }

TEST_F(EscritorDXFPlano, PlanoLeidoPorEzdxfYPorNuestroLector) {
  EXIGE_EZDXF();
  AnnadeReferencia("Sin uso", 0);
  AnnadeReferencia("Lum\nRótulo ^", 0, 1); // position 2, with signs; a name that needs escaping
  AnnadeReferencia("Caja", 1);             // position 3, place-only
  AnnadeRecinto(RECINTO_AREA, {{0, 0}, {0, 4}, {6, 4}, {6, 0}}, true);
  AnnadeRecinto(RECINTO_OBSTACULO, {{1, 1}, {1, 2}, {2, 2}}, true);
  // The last point is repeated on purpose: the final segment has no length and gives no direction
  // for the arrowhead.
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 3}, {5, 3}, {5, 3}}, false);
  ProductoColocado *lum = Coloca("Lum\nRótulo ^", 0, 2, 2);
  lum->alfa = std::numbers::pi / 2;
  lum->gamma = std::numbers::pi;
  Coloca("Caja", 1, 4, 1);
  // No reference has this name, so the product is expected with the general block E0.
  Coloca("Desconocida", 0, 5, 1);
  AnnadePunto(0, 3, 3);
  AnnadePunto(2, 4, 3);
  AnnadePunto(3, 4, 4); // test point: not exported

  const fs::path ruta = CarpetaPrueba() / "plano.dxf";
  {
    DXFOrbel escritor(ruta);
    ASSERT_EQ(escritor.ObtenEstado(), 0);
    escritor.Escribe();
    // Without a valid calculation the isolux part writes nothing and does not fail.
    EXPECT_EQ(escritor.ObtenEstado(), 0);
  }

  const QJsonObject leido = LeeConEzdxf(ruta);
  std::vector<std::string> capas;
  for (const QJsonValue &c : leido["capas"].toArray()) capas.push_back(S(c.toArray()[0]));
  // ezdxf adds "0" and "Defpoints"; no isolux layer without a valid calculation.
  const std::vector<std::string> capasEsperadas = {"0",
                                                   "AREAS_DE_CALCULO",
                                                   "REF_PRODUCTOS",
                                                   "POSICION_PRODUCTOS",
                                                   "PUNTOS_DE_SEGURIDAD",
                                                   "RECORRIDOS_DE_EVACUACION",
                                                   "LEYENDA",
                                                   "POSICION_BALIZAMIENTO",
                                                   "ETIQUETAS_BALIZAMIENTO",
                                                   "Defpoints"};
  // Both lists are sorted because only the set of layers matters here, not the order in which
  // ezdxf returns them.
  std::vector<std::string> capasOrdenadas = capas, esperadasOrdenadas = capasEsperadas;
  std::sort(capasOrdenadas.begin(), capasOrdenadas.end());
  std::sort(esperadasOrdenadas.begin(), esperadasOrdenadas.end());
  EXPECT_EQ(capasOrdenadas, esperadasOrdenadas);

  std::map<std::string, std::vector<std::string>> bloques;
  std::vector<std::string> nombresBloques;
  // The order of the block names is kept, because it is compared below.
  for (const QJsonValue &b : leido["bloques"].toArray()) {
    nombresBloques.push_back(S(b.toArray()[0]));
    for (const QJsonValue &t : b.toArray()[1].toArray()) bloques[nombresBloques.back()].push_back(S(t));
  }
  // 6 point-object blocks, 12 of E0, 6 of E2 (it carries signs), 2 of E3 (not calculable); none of
  // the unused reference.
  std::vector<std::string> esperados = {"PUNTO_DE_SEGURIDAD",       "PUNTO_DE_SEGURIDAD_ALFAP",
                                        "PUNTO_DE_SEGURIDAD_ALFAN", "CUADRO_ELECTRICO",
                                        "CUADRO_ELECTRICO_ALFAP",   "CUADRO_ELECTRICO_ALFAN"};
  // Three prefixes with six endings each give 18 names, which with the 6 above and the 2 of E3
  // make 26. Plain E2 is absent because that reference carries signs and only its _ROT form is
  // written.
  for (const std::string b : {"E0", "E0_ROT", "E2_ROT"})
    for (const char *s : {"", "_ALFAP", "_ALFAN", "_NOCALCEMER", "_ALFAP_NOCALCEMER", "_ALFAN_NOCALCEMER"})
      esperados.push_back(b + s);
  esperados.push_back("E3");
  esperados.push_back("E3_NOCALCEMER");
  std::vector<std::string> sinModelo;
  for (const auto &n : nombresBloques)
    if (!n.starts_with("*")) sinModelo.push_back(n);
  EXPECT_EQ(sinModelo, esperados);
  // A luminaire with signs: outline, two inner outlines, the tilt line, two diagonals, its label.
  EXPECT_EQ(bloques["E2_ROT_ALFAP"], (std::vector<std::string>{"POLYLINE", "POLYLINE", "POLYLINE", "POLYLINE",
                                                               "POLYLINE", "POLYLINE", "TEXT"}));
  EXPECT_EQ(bloques["E3_NOCALCEMER"], (std::vector<std::string>{"POLYLINE", "POLYLINE", "TEXT"}));
  EXPECT_EQ(bloques["CUADRO_ELECTRICO_ALFAN"],
            (std::vector<std::string>{"POLYLINE", "POLYLINE", "POLYLINE"}));

  std::map<std::string, int> porCapa;
  std::vector<QJsonObject> inserts, textos, polilineas;
  for (const QJsonValue &v : leido["modelo"].toArray()) {
    const QJsonObject e = v.toObject();
    // Counts by layer and type together, with keys such as "LEYENDA:TEXT".
    ++porCapa[S(e["capa"]) + ":" + S(e["t"])];
    if (S(e["t"]) == "INSERT") inserts.push_back(e);
    if (S(e["t"]) == "TEXT") textos.push_back(e);
    if (S(e["t"]) == "POLYLINE") polilineas.push_back(e);
  }
  EXPECT_EQ(porCapa["AREAS_DE_CALCULO:POLYLINE"], 1);         // the obstacle is not exported
  EXPECT_EQ(porCapa["RECORRIDOS_DE_EVACUACION:POLYLINE"], 2); // route and arrowhead
  EXPECT_EQ(porCapa["POSICION_PRODUCTOS:INSERT"], 3);
  // One text for each placed product, including the one with an unknown reference.
  EXPECT_EQ(porCapa["REF_PRODUCTOS:TEXT"], 3);
  EXPECT_EQ(porCapa["PUNTOS_DE_SEGURIDAD:INSERT"], 2);

  // The closed area repeats its first corner.
  ASSERT_FALSE(polilineas.empty());
  const QJsonArray area = polilineas[0]["v"].toArray();
  // Four corners and the repeated first one.
  ASSERT_EQ(area.size(), 5);
  EXPECT_EQ(area[0].toArray(), area[4].toArray());
  // Arrowhead at (5, 3), pointing along +x from the last point that differs.
  const QJsonArray flecha = polilineas[2]["v"].toArray();
  // The ends of the head lie 0.2 from the tip and 30 degrees to each side of the route. The first
  // is at 5 - 0.1732 = 4.8268 and 3 + 0.1 = 3.1, and the middle vertex is the tip itself.
  ASSERT_EQ(flecha.size(), 3);
  EXPECT_NEAR(flecha[0].toArray()[0].toDouble(), 5 - 0.2 * std::cos(-std::numbers::pi / 6), 1e-6);
  EXPECT_NEAR(flecha[0].toArray()[1].toDouble(), 3 - 0.2 * std::sin(-std::numbers::pi / 6), 1e-6);
  EXPECT_NEAR(flecha[1].toArray()[0].toDouble(), 5.0, 1e-9);

  // The wall luminaire turned half a revolution: rotation 2 pi in degrees and the opposite tilt.
  ASSERT_EQ(inserts.size(), 3u + 2u + 4u); // products, point objects, legend (2 + 2)
  // The product has a positive `alfa`, yet the block is the _ALFAN one: the half turn added to
  // `gamma`, pi + pi = 2 pi, is made up for by the opposite tilt.
  EXPECT_EQ(S(inserts[0]["bloque"]), "E2_ROT_ALFAN");
  EXPECT_NEAR(inserts[0]["rot"].toDouble(), 2 * std::numbers::pi * kGradosPorRadianDXF, 1e-5);
  // Products of type 1 take the _NOCALCEMER block, while the unknown reference of type 0 below
  // takes the plain one.
  EXPECT_EQ(S(inserts[1]["bloque"]), "E3_NOCALCEMER");
  EXPECT_EQ(S(inserts[2]["bloque"]), "E0");
  EXPECT_EQ(S(inserts[3]["bloque"]), "PUNTO_DE_SEGURIDAD");
  EXPECT_EQ(S(inserts[4]["bloque"]), "CUADRO_ELECTRICO");

  // The reference name kept on one line, its line break and caret in caret form.
  ASSERT_FALSE(textos.empty());
  EXPECT_EQ(S(textos[0]["texto"]), "Lum^JRótulo ^ ");
  // The legend: title, point objects, route, then the two used references, 0.4 apart.
  std::vector<std::string> leyenda;
  // The unknown reference has no row in the legend, though it is drawn in the plan.
  for (const auto &t : textos)
    if (S(t["capa"]) == "LEYENDA") leyenda.push_back(S(t["texto"]));
  EXPECT_EQ(leyenda, (std::vector<std::string>{"LEYENDA", "PUNTO DE SEGURIDAD", "CUADRO ELÉCTRICO",
                                               "RECORRIDO DE EVACUACIÓN", "Lum^JRótulo ^ ", "Caja"}));

  // Our own reader takes the same file whole, with the same layers.
  LectorRegistroDXF lector(ruta);
  EXPECT_EQ(lector.Procesa(), 0);
  EXPECT_EQ(lector.ObtenEstado(), 0);
  std::vector<std::string> nuestras;
  for (const auto &c : lector.capas) nuestras.push_back(c.Nombre);
  // The ten layers above without the two that ezdxf adds.
  EXPECT_EQ(nuestras.size(), 8u);
  EXPECT_EQ(lector.polilineas.size(), 4u); // area, route, arrowhead, the legend's route line
}

// Linux lets /dev/full be opened but refuses each write for lack of space. The state is therefore
// 0 after the constructor and 1 after Escribe, and it is read while the writer still exists, so
// the failure must be noticed before the file is closed.
TEST_F(EscritorDXFPlano, DiscoLlenoEsUnFallo) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  AnnadeRecinto(RECINTO_AREA, {{0, 0}, {0, 4}, {6, 4}}, true);
  DXFOrbel escritor("/dev/full");
  ASSERT_EQ(escritor.ObtenEstado(), 0);
  escritor.Escribe();
  EXPECT_EQ(escritor.ObtenEstado(), 1);
}

TEST_F(EscritorDXFPlano, PlanoVacioSoloConTituloDeLeyenda) {
  const fs::path ruta = CarpetaPrueba() / "vacio.dxf";
  {
    DXFOrbel escritor(ruta);
    escritor.Escribe();
    EXPECT_EQ(escritor.ObtenEstado(), 0);
  }
  const auto l = LineasFichero(ruta);
  ASSERT_GE(l.size(), 2u);
  // The file ends with the pair (0, EOF) and nothing after it.
  EXPECT_EQ(l[l.size() - 2], " 0");
  EXPECT_EQ(l.back(), "EOF");
  // After the blocks (whose symbols carry their labels), the ENTITIES section holds the title only.
  size_t entidades = 0;
  // Stays at 0 when the section is missing, which the assertion below catches, as the name of a
  // section cannot be the first pair of the file.
  for (size_t i = 0; i + 1 < l.size(); i += 2)
    if (l[i] == " 2" && l[i + 1] == "ENTITIES") entidades = i;
  ASSERT_GT(entidades, 0u);
  std::vector<std::string> tipos;
  // Starts after the pair with the section name and collects only the values of group 0, which are
  // the entity types and the end marks.
  for (size_t i = entidades + 2; i + 1 < l.size(); i += 2)
    if (l[i] == " 0") tipos.push_back(l[i + 1]);
  EXPECT_EQ(tipos, (std::vector<std::string>{"TEXT", "ENDSEC", "EOF"}));
  EXPECT_EQ(ValorGrupo(l, entidades, " 1"), "LEYENDA");
}

// A plan at map coordinates (millimetres, 4000 km north): the legend is written beside the plan,
// 2 below and right of its content, not thousands of kilometres away.
TEST_F(EscritorDXFPlano, LeyendaJuntoAUnPlanoEnCoordenadasDeMapa) {
  // The area reaches x = 500050000 on the right and y = 4000000000 at the bottom, so the legend
  // belongs at 500050002 and 3999999998.
  AnnadeRecinto(RECINTO_AREA, {{500000000, 4000000000}, {500000000, 4000030000}, {500050000, 4000030000}}, true);
  const fs::path ruta = CarpetaPrueba() / "mapa.dxf";
  {
    DXFOrbel escritor(ruta);
    escritor.Escribe();
    EXPECT_EQ(escritor.ObtenEstado(), 0);
  }
  const auto l = LineasFichero(ruta);
  size_t titulo = 0;
  for (size_t i = 0; i + 1 < l.size(); i += 2)
    if (l[i] == " 1" && l[i + 1] == "LEYENDA") titulo = i;
  ASSERT_GT(titulo, 0u);
  // Walks back pair by pair from the title to the start of its TEXT entity, because the position
  // is written before the text.
  size_t texto = titulo;
  while (texto > 0 && !(l[texto] == " 0" && l[texto + 1] == "TEXT")) texto -= 2;
  // The position must keep its decimals at these magnitudes: 0.0475 is the usual lowering of the
  // legend texts, and the tolerance is far smaller than that.
  EXPECT_NEAR(std::stod(ValorGrupo(l, texto, " 10")), 500050002.0, 1e-3);
  EXPECT_NEAR(std::stod(ValorGrupo(l, texto, " 20")), 3999999998.0 - 0.0475, 1e-3);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Marker-light runs, read from a project database.

namespace {

class EscritorDXFTramos : public ProyectoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    // The run needs an existing product, and its insertion needs the database that the base class
    // has just opened.
    ASSERT_NO_FATAL_FAILURE(InsertaProductosPrueba("('BALIZA', 'KB', 4, 0)"));
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
  }
  // `codigo` is filled by CreaTramoProducto and then names the run when its vertices are added.
  // The position -1 appends, so the vertices keep the order of the list.
  static void Tramo(int32_t unidades, const char *etiqueta, std::initializer_list<Punto> puntos) {
    char codigo[kTamCodigoTramoProducto];
    ASSERT_EQ(CreaTramoProducto(codigo, ObtenPlanoActual()->identificador, "KB", "BALIZA", 4, unidades,
                                etiqueta, 2.5),
              0);
    for (const Punto &p : puntos) ASSERT_EQ(ModuloDatosOLEDB->InsertaVerticeTramo(codigo, -1, p.x, p.y), 0);
  }
};

// The (0, type) entities of the ENTITIES section on a layer, each as its groups.
std::vector<std::map<std::string, std::string>> EntidadesEnCapa(const std::vector<std::string> &l,
                                                                const std::string &capa) {
  // Moves to the section name first, so that the symbols inside the blocks are not counted as
  // entities of the plan. Without that section the result is empty.
  size_t i = 0;
  while (i + 1 < l.size() && !(l[i] == " 2" && l[i + 1] == "ENTITIES")) i += 2;
  std::vector<std::map<std::string, std::string>> v;
  for (i += 2; i + 1 < l.size(); i += 2) {
    // Group 0 opens a new entity and the following groups belong to it. Their codes lose the
    // leading blank, so " 10" is looked up as "10". A group that is repeated within an entity
    // keeps its last value.
    if (l[i] == " 0")
      v.push_back({{"0", l[i + 1]}});
    else if (!v.empty())
      v.back()[l[i].substr(1)] = l[i + 1];
  }
  // Records without group 8, such as SEQEND, ENDSEC and EOF, have no layer and are dropped too.
  std::erase_if(v, [&](const auto &e) { return !e.contains("8") || e.at("8") != capa; });
  return v;
}

TEST_F(EscritorDXFTramos, TramosConSimbolosEtiquetaYCantidad) {
  const std::string etiqueta(86, 'a'); // two lines: 85 and 1 characters
  Tramo(3, etiqueta.c_str(), {{0, 0}, {4, 0}});
  const fs::path ruta = CarpetaPrueba() / "tramos.dxf";
  {
    DXFOrbel escritor(ruta);
    escritor.Escribe();
    EXPECT_EQ(escritor.ObtenEstado(), 0);
  }
  const auto l = LineasFichero(ruta);
  // The marker light's blocks: not calculable, so its plain and its _NOCALCEMER block.
  int definidos = 0;
  // Group 3 repeats the name of a block in its definition, so each block counts once and the
  // inserted symbols, which use group 2, do not count.
  for (size_t i = 0; i + 1 < l.size(); i += 2) definidos += l[i] == " 3" && l[i + 1].starts_with("E1");
  EXPECT_EQ(definidos, 2);

  const auto posicion = EntidadesEnCapa(l, "POSICION_BALIZAMIENTO");
  ASSERT_EQ(posicion.size(), 1u + 2u + 3u); // polyline, 2 vertices, 3 symbols (SEQEND has no layer)
  EXPECT_EQ(posicion[0].at("30"), "2.500000");
  // The symbols are spread evenly with one at each end: 3 units over a length of 4 stand 4 / (3 -
  // 1) = 2 apart.
  const std::vector<std::string> xs = {"0.000000", "2.000000", "4.000000"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(posicion[3 + k].at("0"), "INSERT");
    EXPECT_EQ(posicion[3 + k].at("2"), "E1_NOCALCEMER");
    EXPECT_EQ(posicion[3 + k].at("10"), xs[k]);
    EXPECT_EQ(posicion[3 + k].at("30"), "2.500000");
  }
  const auto etiquetas = EntidadesEnCapa(l, "ETIQUETAS_BALIZAMIENTO");
  ASSERT_EQ(etiquetas.size(), 3u);
  EXPECT_EQ(etiquetas[0].at("1"), std::string(85, 'a'));
  EXPECT_EQ(etiquetas[1].at("1"), "a");
  EXPECT_EQ(etiquetas[0].at("10"), "-0.125000"); // both lines start at 2 - 85 x 0.025
  EXPECT_EQ(etiquetas[1].at("10"), "-0.125000");
  EXPECT_EQ(etiquetas[0].at("20"), "0.275000"); // 0.3 less half the height
  // The second line lies 0.1 below the first.
  EXPECT_EQ(etiquetas[1].at("20"), "0.175000");
  EXPECT_EQ(etiquetas[2].at("1"), "Cantidad: 3");
  // The 11 characters of the text are centred on x = 2, so it starts at 2 - 11 x 0.025 = 1.725.
  EXPECT_EQ(etiquetas[2].at("10"), "1.725000");
  EXPECT_EQ(etiquetas[2].at("20"), "0.075000");
  const auto referencias = EntidadesEnCapa(l, "REF_PRODUCTOS");
  ASSERT_EQ(referencias.size(), 1u);
  EXPECT_EQ(referencias[0].at("1"), "BALIZA");
  // The six letters start at 2 - 6 x 0.025 = 1.85, and y is -0.165 - 0.025 = -0.19.
  EXPECT_EQ(referencias[0].at("10"), "1.850000"); // centred on (2, -0.165)
  EXPECT_EQ(referencias[0].at("20"), "-0.190000");
  bool filaLeyenda = false;
  // Lines and symbols of the legend have no group 1, and at() would throw for them, so its
  // presence is checked first.
  for (const auto &e : EntidadesEnCapa(l, "LEYENDA"))
    filaLeyenda |= e.contains("1") && e.at("1") == "TRAMO DE BALIZAMIENTO";
  EXPECT_TRUE(filaLeyenda);
}

TEST_F(EscritorDXFTramos, TramoSinUnidadesYEtiquetaLarga) {
  // 255 is exactly 3 x 85, which also checks that no empty fourth line is written.
  Tramo(0, std::string(255, 'b').c_str(), {{0, 0}, {0, 2}, {2, 2}});
  const fs::path ruta = CarpetaPrueba() / "tramos.dxf";
  {
    DXFOrbel escritor(ruta);
    escritor.Escribe();
    EXPECT_EQ(escritor.ObtenEstado(), 0);
  }
  const auto l = LineasFichero(ruta);
  const auto posicion = EntidadesEnCapa(l, "POSICION_BALIZAMIENTO");
  ASSERT_EQ(posicion.size(), 1u + 3u); // polyline and vertices: no symbols without units
  const auto etiquetas = EntidadesEnCapa(l, "ETIQUETAS_BALIZAMIENTO");
  ASSERT_EQ(etiquetas.size(), 4u); // three lines of 85 and the quantity
  for (int k = 0; k < 3; ++k) EXPECT_EQ(etiquetas[k].at("1"), std::string(85, 'b'));
  EXPECT_EQ(etiquetas[3].at("1"), "Cantidad: 0");
  // The run is 4 long, so its middle by length falls on the second vertex, and the text starts at
  // 0 - 11 x 0.025 = -0.275.
  EXPECT_EQ(etiquetas[3].at("10"), "-0.275000"); // the midpoint (0, 2), 11 characters
}

} // namespace
