// The reader against DXF files written by other programs: the real fixtures under
// tests/fixtures/dxf (with the counts python3-ezdxf reads from each, expected.json), and drawings
// that python3-ezdxf writes and reads back in the test itself.
#include "dxf/parser_dxf.h"

#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "lector_registro_dxf.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Text that is not valid JSON gives an empty object instead of an error, so each caller checks a
// minimum number of entries before it relies on the contents.
QJsonObject LeeJson(const fs::path &ruta) {
  const std::string texto = LeeFicheroPrueba(ruta);
  return QJsonDocument::fromJson(QByteArray::fromStdString(texto)).object();
}

// A missing key or a value that is not a string gives "", so a lookup such as "ezdxf_read" can be
// tested with starts_with even when the entry lacks it.
std::string Cadena(const QJsonValue &v) { return v.toString().toStdString(); }

// Counts of one reading, in the terms of expected.json.
struct Recuento {
  // An entry appears only when something is counted, so a kind that does not occur is absent, not
  // zero. The expected map has to be built the same way to compare equal.
  std::map<std::string, std::map<std::string, int>> por_capa; // layer -> type -> count
  // Totals over the whole file, not per layer: how many polylines are closed, and the sum of their
  // vertices.
  int lw_cerradas = 0, lw_vertices = 0;
  int poli_cerradas = 0, poli_vertices = 0;
};

// Tallies the lists that the reader filled, so it has to run after Procesa. It takes the vertex
// totals from the count stored with each polyline and does not walk the vertices.
Recuento Cuenta(const LectorRegistroDXF &l) {
  Recuento r;
  for (const auto &d : l.lineas) ++r.por_capa[d.Capa]["LINE"];
  for (const auto &d : l.arcos) ++r.por_capa[d.Capa]["ARC"];
  for (const auto &d : l.circulos) ++r.por_capa[d.Capa]["CIRCLE"];
  for (const auto &d : l.puntos) ++r.por_capa[d.Capa]["POINT"];
  for (const auto &[d, n] : l.polilineas) {
    ++r.por_capa[d.Capa]["POLYLINE"];
    // Bit 1 of the flags means closed, so masking adds 1 or 0 whatever other bits are set: flags 9
    // (8 + 1) add 1, flags 8 add 0.
    r.poli_cerradas += d.Flags & 1;
    r.poli_vertices += n;
  }
  for (const auto &[d, n] : l.lwpolylines) {
    ++r.por_capa[d.Capa]["LWPOLYLINE"];
    r.lw_cerradas += d.Flags & 1;
    r.lw_vertices += n;
  }
  return r;
}

} // namespace

TEST(ParserDXFFicheros, CuentaLoMismoQueEzdxf) {
  const fs::path carpeta = CarpetaFixtures() / "dxf";
  const QJsonObject ficheros = LeeJson(carpeta / "expected.json")["files"].toObject();
  // Without this floor, an unreadable expected.json would give an empty object, and the loop would
  // pass without checking a single file.
  ASSERT_GE(ficheros.size(), 19);
  for (auto it = ficheros.begin(); it != ficheros.end(); ++it) {
    const std::string nombre = it.key().toStdString();
    const QJsonObject esperado = it.value().toObject();
    SCOPED_TRACE(nombre);
    LectorRegistroDXF lector(carpeta / nombre);
    // Procesa fires the callbacks that fill the lector's lists, so the state is read after it and
    // covers the whole reading.
    const int procesa = lector.Procesa();
    const int estado = lector.ObtenEstado();

    // A binary file is refused outright: state -2, unlike the -1 of a reading that stops half-way,
    // and not one callback fired.
    if (esperado["binary"].toBool()) {
      EXPECT_EQ(estado, -2);
      EXPECT_TRUE(lector.eventos.empty());
      continue;
    }
    // Only the start of the text is matched, as the error's details may follow. Any other value,
    // another kind of recovery included, goes on to the full comparison below and must end in
    // state 0.
    if (Cadena(esperado["ezdxf_read"]).starts_with("recover (DXFStructureError")) {
      // Header variables between sections and no final EOF: the entities of the first section are
      // reported, then a clean failure.
      EXPECT_EQ(procesa, -1);
      EXPECT_EQ(estado, -1);
      EXPECT_GT(lector.eventos.size(), 1u);
      continue;
    }
    EXPECT_EQ(procesa, 0);
    EXPECT_EQ(estado, 0);

    std::vector<std::string> capas_esperadas;
    for (const QJsonValue &v : esperado["layers_in_file"].toArray()) capas_esperadas.push_back(Cadena(v));
    std::vector<std::string> capas;
    for (const auto &c : lector.capas) capas.push_back(c.Nombre);
    // Compared as vectors, so the order of the layer table and any repeated name count too.
    EXPECT_EQ(capas, capas_esperadas);

    const Recuento r = Cuenta(lector);
    std::map<std::string, std::map<std::string, int>> por_capa_esperado;
    const QJsonObject pc = esperado["per_layer"].toObject();
    for (auto c = pc.begin(); c != pc.end(); ++c) {
      const QJsonObject tipos = c.value().toObject();
      // Zero counts are skipped because Cuenta never creates them: {LINE: 3, ARC: 0} becomes
      // {LINE: 3}, and a layer with nothing but zeros gets no entry. Keeping them would make equal
      // drawings compare as different.
      for (auto t = tipos.begin(); t != tipos.end(); ++t)
        if (t.value().toInt() != 0)
          por_capa_esperado[c.key().toStdString()][t.key().toStdString()] = t.value().toInt();
    }
    // The maps must match whole, so a nonzero count in per_layer of a kind that Cuenta does not
    // tally would fail here.
    EXPECT_EQ(r.por_capa, por_capa_esperado);

    // A file without this detail gives an empty object, whose values read as 0, so the reader must
    // then have found no closed polylines and no vertices.
    const QJsonObject lw = esperado["lwpolyline_detail"].toObject();
    EXPECT_EQ(r.lw_cerradas, lw["closed"].toInt());
    EXPECT_EQ(r.lw_vertices, lw["vertices"].toInt());
    const QJsonObject pl = esperado["polyline_detail"].toObject();
    EXPECT_EQ(r.poli_cerradas, pl["closed"].toInt());
    EXPECT_EQ(r.poli_vertices, pl["vertices"].toInt());
  }
}

namespace {

// Writes one drawing per version with ezdxf (several layers, one non-ASCII; every entity kind the
// reader takes, a block that must not be reported, a polyface mesh), a CR LF copy of each, and what
// ezdxf itself reads back from each file as JSON.
const char *const kGuionEzdxf = R"PY(
import ezdxf, json, random, sys
from ezdxf.render import forms
carpeta = sys.argv[1]
random.seed(7)
for version in ['R12', 'R2000', 'R2010']:
    doc = ezdxf.new(version)
    doc.layers.add('MUROS', color=7)
    doc.layers.add('Señal Ñ', color=3)
    doc.layers.add('PUERTAS', color=1)
    bloque = doc.blocks.new('SIMBOLO')
    bloque.add_line((0, 0), (1, 1), dxfattribs={'layer': 'MUROS'})
    bloque.add_circle((0, 0), 1, dxfattribs={'layer': 'MUROS'})
    msp = doc.modelspace()
    capas = ['MUROS', 'Señal Ñ', 'PUERTAS']
    def r():
        return random.uniform(-1000, 1000) / 3.0
    for i in range(40):
        a = {'layer': capas[i % 3]}
        k = i % 7
        if k == 0: msp.add_line((r(), r(), r()), (r(), r(), 0), dxfattribs=a)
        elif k == 1: msp.add_arc((r(), r()), abs(r()) + 0.1, r() % 360, r() % 360, dxfattribs=a)
        elif k == 2: msp.add_circle((r(), r(), r()), abs(r()) + 0.1, dxfattribs=a)
        elif k == 3: msp.add_point((r(), r(), r()), dxfattribs=a)
        elif k == 4: msp.add_polyline2d([(r(), r()) for _ in range(i % 5 + 2)], close=(i % 2 == 0), dxfattribs=a)
        elif k == 5: msp.add_polyline3d([(r(), r(), r()) for _ in range(3)], dxfattribs=a)
        elif version != 'R12':
            msp.add_lwpolyline([(r(), r(), 0.5, 0.25, 0.125 * (j % 3)) for j in range(i % 4 + 1)],
                               format='xyseb', close=(i % 2 == 1), dxfattribs=a)
    msp.add_blockref('SIMBOLO', (5, 5), dxfattribs={'layer': 'PUERTAS'})
    cara = msp.add_polyface(dxfattribs={'layer': 'MUROS'})
    cara.append_faces([[(0, 0, 0), (1, 0, 0), (1, 1, 0)], [(1, 1, 0), (0, 1, 0), (0, 0, 0)]])
    msp.add_text('no se lee', dxfattribs={'layer': 'MUROS'})
    ruta = f'{carpeta}/{version}_lf.dxf'
    doc.saveas(ruta)
    datos = open(ruta, 'rb').read()
    assert b'\r\n' not in datos
    open(f'{carpeta}/{version}_crlf.dxf', 'wb').write(datos.replace(b'\n', b'\r\n'))

    leido = ezdxf.readfile(ruta)
    entidades = []
    for e in leido.modelspace():
        t = e.dxftype()
        d = {'tipo': t, 'capa': e.dxf.layer}
        if t == 'LINE': d['v'] = [*e.dxf.start, *e.dxf.end]
        elif t == 'ARC': d['v'] = [*e.dxf.center, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
        elif t == 'CIRCLE': d['v'] = [*e.dxf.center, e.dxf.radius]
        elif t == 'POINT': d['v'] = [*e.dxf.location]
        elif t == 'POLYLINE':
            d['flags'] = e.dxf.flags
            d['vertices'] = [[*v.dxf.location, v.dxf.flags] for v in e.vertices]
        elif t == 'LWPOLYLINE':
            d['flags'] = e.dxf.flags
            d['vertices'] = [list(p) for p in e.get_points('xyseb')]
        else: continue
        entidades.append(d)
    capas_leidas = [l.dxf.name for l in leido.layers]
    json.dump({'capas': capas_leidas, 'entidades': entidades},
              open(f'{carpeta}/{version}.json', 'w', encoding='utf-8'), ensure_ascii=False)
)PY";

// The reader's entities in file order, in the terms of the JSON above.
std::vector<QJsonObject> Entidades(const LectorRegistroDXF &l) {
  // Rebuilds the file order from the event log: the lector keeps one list per kind, and only the
  // events tell how the kinds interleave. Each event takes the next record of its kind, so Linea,
  // Arco, Linea reads lineas 0, arcos 0, lineas 1. A log that names more records than a list holds
  // makes at() throw.
  std::vector<QJsonObject> r;
  // One cursor per list. iv and ipw are not reset between polylines, because the vertices of all
  // of them lie in one flat list: after polylines of 3 and 2 vertices, which take 0 to 2 and 3 to
  // 4, the next starts at 5.
  size_t il = 0, ia = 0, ic = 0, ip = 0, iv = 0, ipl = 0, ilw = 0, ipw = 0;
  auto arr = [](std::initializer_list<double> v) {
    QJsonArray a;
    for (double x : v) a.append(x);
    return a;
  };
  for (const std::string &e : l.eventos) {
    QJsonObject o;
    // The space after the word is part of the match, so an event whose name merely begins with the
    // same letters is not taken for this kind.
    if (e.starts_with("Linea ")) {
      const auto &d = l.lineas.at(il++);
      o = {{"tipo", "LINE"},
           {"capa", QString::fromStdString(d.Capa)},
           {"v", arr({d.XInicio, d.YInicio, d.ZInicio, d.XFin, d.YFin, d.ZFin})}};
    } else if (e.starts_with("Arco ")) {
      const auto &d = l.arcos.at(ia++);
      o = {{"tipo", "ARC"},
           {"capa", QString::fromStdString(d.Capa)},
           {"v", arr({d.XCentro, d.YCentro, d.ZCentro, d.Radio, d.AnguloInicio, d.AnguloFin})}};
    } else if (e.starts_with("Circulo ")) {
      const auto &d = l.circulos.at(ic++);
      o = {{"tipo", "CIRCLE"},
           {"capa", QString::fromStdString(d.Capa)},
           {"v", arr({d.XCentro, d.YCentro, d.ZCentro, d.Radio})}};
    } else if (e.starts_with("Punto ")) {
      const auto &d = l.puntos.at(ip++);
      o = {{"tipo", "POINT"}, {"capa", QString::fromStdString(d.Capa)}, {"v", arr({d.X, d.Y, d.Z})}};
    } else if (e.starts_with("FinPolilinea ")) {
      // The closing event stands for the whole polyline, since its record carries the vertex count
      // n needed to take its share of the flat list.
      const auto &[d, n] = l.polilineas.at(ipl++);
      QJsonArray vs;
      for (int32_t k = 0; k < n; ++k) {
        const auto &v = l.vertices.at(iv++);
        // The cast is needed because arr takes a list of doubles, and braces do not allow an
        // integer variable to narrow to double.
        vs.append(arr({v.X, v.Y, v.Z, static_cast<double>(v.Flags)}));
      }
      o = {{"tipo", "POLYLINE"},
           {"capa", QString::fromStdString(d.Capa)},
           {"flags", d.Flags},
           {"vertices", vs}};
    } else if (e.starts_with("FinLW ")) {
      const auto &[d, n] = l.lwpolylines.at(ilw++);
      QJsonArray vs;
      for (int32_t k = 0; k < n; ++k) {
        const auto &v = l.puntos_lw.at(ipw++);
        // This order has to follow the script's 'xyseb': x, y, start width, end width, bulge.
        vs.append(arr({v.X, v.Y, v.AnchoInicial, v.AnchoFinal, v.Comba}));
      }
      o = {{"tipo", "LWPOLYLINE"},
           {"capa", QString::fromStdString(d.Capa)},
           {"flags", d.Flags},
           {"vertices", vs}};
    } else {
      // Other events, such as those for layers, are passed over, as the script skips the kinds it
      // does not record.
      continue;
    }
    r.push_back(o);
  }
  return r;
}

} // namespace

// Drawings written by ezdxf in R12, R2000 and R2010, with LF and CR LF: the callbacks receive
// exactly what ezdxf reads from the same file (same layers, same entities in the same order, same
// numbers to the last bit).
TEST(ParserDXFFicheros, LeeLoQueEscribeEzdxf) {
  EXIGE_EZDXF();
  const fs::path carpeta = CarpetaPrueba();
  QProcess p;
  // The arguments go without a shell, so the multi-line script arrives intact. After -c and its
  // code, the folder is sys.argv[1].
  p.start("/usr/bin/python3", {"-c", kGuionEzdxf, QString::fromStdString(carpeta.string())});
  // False both when Python cannot be started and when two minutes pass, so the exit code is looked
  // at only for a run that ended.
  ASSERT_TRUE(p.waitForFinished(120000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

  for (const std::string version : {"R12", "R2000", "R2010"}) {
    // There is one JSON per version, read by ezdxf from the LF file. The CR LF copy is held to the
    // same list, so a carriage return left in a layer name would show up as a difference.
    const QJsonObject ezdxf = LeeJson(carpeta / (version + ".json"));
    const QJsonArray esperadas = ezdxf["entidades"].toArray();
    // The script writes 40 turns plus the polyface mesh, which ezdxf reads as a POLYLINE: 41
    // entities. R12 has no LWPOLYLINE and skips five turns (6, 13, 20, 27, 34), leaving 36.
    ASSERT_GE(esperadas.size(), 30);
    for (const std::string fin : {"_lf", "_crlf"}) {
      SCOPED_TRACE(version + fin);
      LectorRegistroDXF lector(carpeta / (version + fin + ".dxf"));
      EXPECT_EQ(lector.Procesa(), 0);
      EXPECT_EQ(lector.ObtenEstado(), 0);

      std::set<std::string> capas, capas_ezdxf;
      for (const auto &c : lector.capas) capas.insert(c.Nombre);
      for (const QJsonValue &v : ezdxf["capas"].toArray()) capas_ezdxf.insert(Cadena(v));
      // Sets, so neither the order of the layers nor a repeated name is checked here, unlike in
      // the fixtures test.
      EXPECT_EQ(capas, capas_ezdxf);
      // Two equal sets could both lack the name, so the non-ASCII layer is looked for by itself.
      EXPECT_TRUE(capas.count("Señal Ñ"));

      const std::vector<QJsonObject> leidas = Entidades(lector);
      // Stops here on a different count: the loop indexes both lists together, and one missing
      // entity would shift every later pair.
      ASSERT_EQ(leidas.size(), static_cast<size_t>(esperadas.size()));
      for (size_t i = 0; i < leidas.size(); ++i) {
        // Numbers are compared without tolerance. That works because Python writes each double to
        // JSON with enough digits to read back as the same value.
        EXPECT_EQ(leidas[i], esperadas[static_cast<qsizetype>(i)].toObject())
            << i << ": " << QJsonDocument(leidas[i]).toJson(QJsonDocument::Compact).toStdString() << " vs "
            << QJsonDocument(esperadas[static_cast<qsizetype>(i)].toObject())
                   .toJson(QJsonDocument::Compact)
                   .toStdString();
      }
    }
  }
}
