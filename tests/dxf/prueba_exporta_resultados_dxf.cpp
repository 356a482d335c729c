// The DXF export command: the question about a missing calculation, the save dialog, the outcome
// messages, and the isolux curves of computed grids in the written drawing, read back by
// python3-ezdxf.
#include "dxf/exporta_resultados_dxf.h"

#include "calculation/cache_isolux.h"
#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "core/gestor_productos.h"
#include "core/idioma.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/tabla_cadenas.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "lector_registro_dxf.h"
#include "plano_dxf_prueba.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "platform/disco_duradero.h"
#include "platform/modulo_idioma.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Names of the interface hooks in the order the export calls them. It outlives each test, so SetUp
// empties it.
std::vector<std::string> g_llamadas;
// Levels in lux, handed to the export as a bare pointer with no length: the curves drawn are those
// of 1, 2 and 5, and the closing 0.0 ends the list. Static storage keeps the pointer good after
// the hook returns.
const double kTablaIsolux[] = {1.0, 2.0, 5.0, 0.0};

// Gives each test a named plan with one closed square area, interface hooks that only record their
// calls, and empty lists of boxes and dialogs. No grid is valid until a test calls LlenaRejilla,
// so by default the export asks its question first.
class ExportaDXF : public PlanoDXFPrueba {
protected:
  void SetUp() override {
    // A fatal failure in the base SetUp only returns from that function; the macro makes this one
    // stop too, before it touches a plan that may not be there.
    ASSERT_NO_FATAL_FAILURE(PlanoDXFPrueba::SetUp());
    ObtenPlanoActual()->nombre = "Planta baja";
    Recinto *r = CreaRecinto(RECINTO_AREA);
    for (auto [x, y] : {std::pair{-10.0, -10.0}, {-10.0, 10.0}, {10.0, 10.0}, {10.0, -10.0}}) {
      auto *p = static_cast<Punto *>(std::malloc(sizeof(Punto)));
      *p = {x, y};
      ListaAnnade(r->puntos, p);
    }
    // The number of vertices is kept apart from the list, so it has to be set by hand to match the
    // four points just added.
    r->numPuntos = 4;
    r->cerrado = 1;
    ListaAnnade(ObtenPlanoActual()->recintos, r);

    g_llamadas.clear();
    FuncionesInterfazDXF f;
    f.obtenTablaIsolux = [](Plano *) { return kTablaIsolux; };
    f.activaModoResultados = [] { g_llamadas.push_back("resultados"); };
    f.ponModoIsolux = [] { g_llamadas.push_back("isolux"); };
    f.calcula = [] { g_llamadas.push_back("calcula"); }; // cancelled: the grids stay invalid
    PonFuncionesInterfazDXF(f);
    // The remembered folder would otherwise carry over from an earlier export in the same process
    // and change where the first dialog opens.
    PonCarpetaUltimaExportacionDXF("");
    LimpiaCajasMostradas();
    LimpiaDialogosMostrados();
  }
  // Scripts the user for the exports that follow. The button answers only the Yes/No/Cancel
  // question, while other boxes take their default button; an empty path stands for a cancelled
  // save dialog. The hooks stay installed after this returns, hence the captures by value.
  static void Responde(int boton, const fs::path &ruta) {
    PonGanchoCajaMensaje([boton](const CajaMensajeMostrada &c) {
      // The low four bits of the type hold the set of buttons; the mask drops the icon and other
      // flags before comparing.
      return (c.tipo & 0xF) == MB_YESNOCANCEL ? boton : BotonPorDefectoCaja(c.tipo);
    });
    PonGanchoDialogo([ruta](const DialogoMostrado &) {
      return RespuestaDialogo{!ruta.empty(), ruta.string(), ""};
    });
  }
  static std::vector<std::string> Textos() {
    std::vector<std::string> v;
    for (const auto &c : ObtenCajasMostradas()) v.push_back(c.texto);
    return v;
  }
  // A computed grid over [-10, 10]² whose illuminance is 10 - r lux (a cone about the origin),
  // or 0 everywhere.
  static void LlenaRejilla(int32_t numAltura, double altura, bool cono) {
    // Stands in for a real calculation: sizes the grid, writes its nodes, then its extremes and
    // valid flag, and prepares the isolux cache last, when all of those are in place.
    RejillaCalculo *g = ObtenRejillaCalculo(numAltura);
    g->alturaPlano = altura;
    g->indiceActual = 3;
    ASSERT_EQ(DimensionaRejillaEnExtension(g, -10, 10, 10, -10, nullptr), 0);
    double maximo = 0;
    // Node numbers start at 1; slot 0 is left as it was.
    for (size_t i = 1; i < g->nodos.size(); ++i) {
      const double x = ObtenXNodo(g, static_cast<int32_t>(i)), y = ObtenYNodo(g, static_cast<int32_t>(i));
      // The cone would go negative beyond radius 10: at a corner r is about 14.14, which would
      // give -4.14, so it is held at 0.
      const double e = cono ? std::max(0.0, 10.0 - std::hypot(x, y)) : 0.0;
      // Nodes store whole hundredths of a lux. At (3, 4) r is 5, so 5.0 lux is stored as 500, and
      // the 0.01 below turns it back into 5.0.
      g->nodos[i] = static_cast<int32_t>(e * 100.0);
      // Taken from the stored value rather than from e, so that the maximum agrees with the nodes
      // after truncation.
      maximo = std::max(maximo, g->nodos[i] * 0.01);
    }
    g->resultados.minimo = 0;
    g->resultados.maximo = maximo;
    g->valida = 1;
    ASSERT_EQ(PreparaCacheIsolux(g), 0);
  }
};

std::vector<std::string> Capas(const fs::path &ruta) {
  LectorRegistroDXF lector(ruta);
  // EXPECT and not ASSERT, because a fatal assertion needs a function returning void.
  EXPECT_EQ(lector.Procesa(), 0);
  std::vector<std::string> v;
  for (const auto &c : lector.capas) v.push_back(c.Nombre);
  return v;
}

// Answering No goes on to the save dialog and writes the drawing without running a calculation.
TEST_F(ExportaDXF, SinCalculoValidoYRespuestaNo) {
  const fs::path ruta = CarpetaPrueba() / "salida" / "planta.dxf";
  fs::create_directories(ruta.parent_path());
  Responde(IDNO, ruta);
  ExportaResultadosDXF();

  EXPECT_EQ(Textos(), (std::vector<std::string>{TextoCadena(336), TextoCadena(333)}));
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Exportador de Datos");
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo & 0xF, static_cast<uint32_t>(MB_YESNOCANCEL));
  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  const DialogoMostrado &d = ObtenDialogosMostrados()[0];
  EXPECT_EQ(d.tipo, TipoDialogo::GuardarFichero);
  EXPECT_EQ(d.titulo, "Guardar fichero DXF");
  EXPECT_EQ(d.nombrePorDefecto, "Planta baja.dxf");
  EXPECT_EQ(d.carpetaInicial, std::string(std::getenv("HOME")));
  EXPECT_TRUE(g_llamadas.empty());
  EXPECT_EQ(ObtenCarpetaUltimaExportacionDXF(), ruta.parent_path().string());

  // Everything but the isolux layers; no temporary file left beside it.
  EXPECT_EQ(Capas(ruta),
            (std::vector<std::string>{"AREAS_DE_CALCULO", "REF_PRODUCTOS", "POSICION_PRODUCTOS",
                                      "PUNTOS_DE_SEGURIDAD", "RECORRIDOS_DE_EVACUACION", "LEYENDA",
                                      "POSICION_BALIZAMIENTO", "ETIQUETAS_BALIZAMIENTO"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(ruta.parent_path()), fs::directory_iterator()), 1);

  // The next export starts in the same folder.
  LimpiaDialogosMostrados();
  // The answers set above still hold, so this second run writes over the same file.
  ExportaResultadosDXF();
  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  EXPECT_EQ(ObtenDialogosMostrados()[0].carpetaInicial, ruta.parent_path().string());
}

// The success message comes once the drawing is whole under its name and on the disk, as a save
// is: its bytes flushed, its name given, its folder flushed.
TEST_F(ExportaDXF, ExitoConElDibujoEnteroEnElDisco) {
  const fs::path ruta = CarpetaPrueba() / "salida" / "planta.dxf";
  fs::create_directories(ruta.parent_path());
  Responde(IDNO, ruta);
  std::string leido;
  std::vector<PasoDiscoHecho> pasos, pasosAlAvisar;
  PonGanchoPasosDisco([&](const PasoDiscoHecho &p) { pasos.push_back(p); });
  PonGanchoCajaMensaje([&](const CajaMensajeMostrada &c) {
    if (c.texto == TextoCadena(333)) {
      // Read from inside the box hook, to catch the file as it is at the moment success is
      // announced; the steps are copied for the same reason, so later ones cannot count.
      leido = LeeFicheroPrueba(ruta);
      pasosAlAvisar = pasos;
    }
    return (c.tipo & 0xF) == MB_YESNOCANCEL ? IDNO : BotonPorDefectoCaja(c.tipo);
  });
  ExportaResultadosDXF();
  // The hook writes into a local vector, so it must not outlive this test.
  PonGanchoPasosDisco(nullptr);
  ASSERT_EQ(Textos().back(), TextoCadena(333));
  const std::string entero = LeeFicheroPrueba(ruta);
  EXPECT_EQ(leido, entero);
  EXPECT_NE(entero.find("EOF"), std::string::npos);
  struct stat fichero {};
  struct stat carpeta {};
  // Inodes are taken after the export, yet they match earlier steps: renaming keeps the inode, so
  // the flush made under a previous name is still recognised as this file's.
  ASSERT_EQ(stat(ruta.c_str(), &fichero), 0);
  ASSERT_EQ(stat(ruta.parent_path().c_str(), &carpeta), 0);
  std::vector<PasoDisco> orden;
  for (const PasoDiscoHecho &p : pasosAlAvisar)
    if ((p.paso == PasoDisco::SINCRONIZA_FICHERO || p.paso == PasoDisco::RENOMBRA) &&
        p.inodo == fichero.st_ino)
      orden.push_back(p.paso);
    else if (p.paso == PasoDisco::SINCRONIZA_CARPETA && p.inodo == carpeta.st_ino)
      orden.push_back(p.paso);
  // The order matters: flushing before the rename keeps the final name from pointing at bytes not
  // yet on the disk, and flushing the folder afterwards makes the new name itself last.
  EXPECT_EQ(orden, (std::vector<PasoDisco>{PasoDisco::SINCRONIZA_FICHERO, PasoDisco::RENOMBRA,
                                           PasoDisco::SINCRONIZA_CARPETA}));
}

TEST_F(ExportaDXF, CancelarYCalculoCancelado) {
  const fs::path ruta = CarpetaPrueba() / "planta.dxf";
  Responde(IDCANCEL, ruta);
  ExportaResultadosDXF();
  EXPECT_EQ(Textos(), std::vector<std::string>{TextoCadena(336)});
  EXPECT_TRUE(ObtenDialogosMostrados().empty());
  EXPECT_FALSE(fs::exists(ruta));

  LimpiaCajasMostradas();
  Responde(IDYES, ruta);
  ExportaResultadosDXF();
  // The list was not cleared after the Cancel round, so this exact match also shows that Cancel
  // called none of the three hooks.
  EXPECT_EQ(g_llamadas, (std::vector<std::string>{"resultados", "isolux", "calcula"}));
  // The calculation hook leaves the grids invalid, so a second box (337) follows the question, and
  // the export still goes ahead.
  EXPECT_EQ(Textos(), (std::vector<std::string>{TextoCadena(336), TextoCadena(337), TextoCadena(333)}));
  EXPECT_TRUE(fs::exists(ruta));

  // Cancelling the save dialog writes nothing and says nothing more.
  LimpiaCajasMostradas();
  Responde(IDNO, fs::path());
  ExportaResultadosDXF();
  EXPECT_EQ(Textos(), std::vector<std::string>{TextoCadena(336)});
}

TEST_F(ExportaDXF, FicheroQueNoSePuedeCrear) {
  const fs::path previo = EscribeFicheroPrueba(CarpetaPrueba() / "solo_lectura" / "planta.dxf", "anterior");
  // Without write permission on the folder no entry can be created or renamed in it, although its
  // files can still be read.
  fs::permissions(previo.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  Responde(IDNO, previo);
  ExportaResultadosDXF();
  // Restored before any check, so that a failure cannot leave behind a folder that resists
  // cleaning up.
  fs::permissions(previo.parent_path(), fs::perms::owner_all);
  if (::geteuid() == 0) {
    // root writes into any folder: the file is simply replaced.
    EXPECT_EQ(Textos().back(), TextoCadena(333));
  } else {
    EXPECT_EQ(Textos().back(), std::string(TextoCadena(334)) + "\n\n" +
                                   "No hay permiso para leer o escribir en el fichero o la carpeta.");
    EXPECT_EQ(LeeFicheroPrueba(previo), "anterior");
  }

  LimpiaCajasMostradas();
  // The export does not create a missing folder; it reports the failure with its reason.
  Responde(IDNO, CarpetaPrueba() / "no_existe" / "planta.dxf");
  ExportaResultadosDXF();
  EXPECT_EQ(Textos().back(), std::string(TextoCadena(334)) + "\n\n" +
                                 "Una carpeta o un fichero no existen, o han desaparecido mientras se usaban.");
  EXPECT_EQ(ObtenCajasMostradas().back().tipo & MB_ICONEXCLAMATION,
            static_cast<uint32_t>(MB_ICONEXCLAMATION));
}

// A read-only file at the chosen name is never replaced: the box says the results were not
// exported and why, in the language of the moment, and the file stays as it was, its mode too
// (whoever runs the program: the owner's permission is what counts). A writable file is replaced
// and keeps its mode.
TEST_F(ExportaDXF, UnFicheroDeSoloLecturaNoSeSustituye) {
  auto ingles = ModuloIdioma::CargaFichero(CarpetaFuentes() / "languages" / "orbel_en.lng");
  ASSERT_TRUE(ingles);
  const struct Caso {
    bool enIngles;
    const char *caja;
  } casos[] = {
      {false, "No ha sido posible exportar los resultados a formato .DXF.\n\n"
              "Ya hay un fichero de solo lectura con ese nombre: se ha dejado como estaba."},
      {true, "The results could not be exported to .DXF format.\n\n"
             "A read-only file already has that name: it was left as it was."},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.enIngles);
    const fs::path ruta = EscribeFicheroPrueba(CarpetaPrueba() / "protegido" / "planta.dxf", "anterior");
    fs::permissions(ruta, fs::perms(0444));
    // Only a raw pointer is passed, so the loaded module must stay alive while its language is in
    // use.
    if (c.enIngles) IniciaIdioma(ingles.get());
    LimpiaCajasMostradas();
    Responde(IDNO, ruta);
    ExportaResultadosDXF();
    // Back to the default language before the ASSERT below, which could leave the test early with
    // English still active for the following ones.
    if (c.enIngles) IniciaIdioma();
    ASSERT_FALSE(Textos().empty());
    EXPECT_EQ(Textos().back(), c.caja);
    EXPECT_EQ(ObtenCajasMostradas().back().tipo & MB_ICONEXCLAMATION, static_cast<uint32_t>(MB_ICONEXCLAMATION));
    // The cut keeps a failure message short if a whole drawing is there; 32 characters are more
    // than the 8 of the old text, so anything longer still differs.
    EXPECT_EQ(LeeFicheroPrueba(ruta).substr(0, 32), "anterior");
    EXPECT_EQ(fs::status(ruta).permissions() & fs::perms::mask, fs::perms(0444));
    EXPECT_EQ(std::distance(fs::directory_iterator(ruta.parent_path()), fs::directory_iterator()), 1);
  }

  const fs::path ruta = EscribeFicheroPrueba(CarpetaPrueba() / "compartido" / "planta.dxf", "anterior");
  // With the usual umask of 022 a new file would get 0644, so 0640 tells a kept mode from a
  // default one.
  fs::permissions(ruta, fs::perms(0640));
  LimpiaCajasMostradas();
  Responde(IDNO, ruta);
  ExportaResultadosDXF();
  EXPECT_EQ(Textos().back(), TextoCadena(333));
  EXPECT_NE(LeeFicheroPrueba(ruta).find("EOF"), std::string::npos);
  EXPECT_EQ(fs::status(ruta).permissions() & fs::perms::mask, fs::perms(0640));
}

// Prints as JSON each layer's colour and on state, and the entities on the isolux layers. For a
// polyline, r is the mean distance of its vertices from the origin, z is that of the first vertex,
// and cerrada means the first and last vertices coincide exactly. Any other entity is read as a
// label with text.
const char *const kIsoluxConEzdxf = R"PY(
import ezdxf, json, sys
doc = ezdxf.readfile(sys.argv[1])
capas = {l.dxf.name: [l.dxf.color, l.is_on()] for l in doc.layers}
curvas = []
for e in doc.modelspace():
    if not e.dxf.layer.startswith('CURVAS_ISOLUX'): continue
    if e.dxftype() == 'POLYLINE':
        v = [list(p.dxf.location) for p in e.vertices]
        curvas.append({'t': 'POLYLINE', 'capa': e.dxf.layer, 'color': e.dxf.color, 'n': len(v),
                       'z': v[0][2], 'r': sum((p[0]**2 + p[1]**2) ** 0.5 for p in v) / len(v),
                       'cerrada': v[0] == v[-1]})
    else:
        curvas.append({'t': e.dxftype(), 'capa': e.dxf.layer, 'color': e.dxf.color, 'texto': e.dxf.text})
json.dump({'capas': capas, 'curvas': curvas}, sys.stdout)
)PY";

// Two calculation heights: curves on the first (the grid is a cone 10 - r lux, so the curve of
// level L is the circle of radius 10 - L), none on the second whose maximum is 0; the objective's
// levels in colour 151, the one missing from the table added.
TEST_F(ExportaDXF, CurvasIsoluxDeDosAlturas) {
  EXIGE_EZDXF();
  ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  o->iluminanciaPlano = 3.0; // not in the table
  o->minimoRecorridos = 2.0; // in the table
  // Matches the height of the second grid filled below; the heights also give the layer names,
  // 0.85 becoming 0m_y_85cm.
  o->alturaSegundoPlano = 1.0;
  LlenaRejilla(1, 0.85, true);
  LlenaRejilla(2, 1.0, false);
  ASSERT_TRUE(SonRejillasValidas());

  const fs::path ruta = CarpetaPrueba() / "isolux.dxf";
  Responde(IDNO, ruta);
  ExportaResultadosDXF();
  EXPECT_EQ(Textos(), std::vector<std::string>{TextoCadena(333)}); // no question with a valid calculation

  QProcess p;
  p.start("/usr/bin/python3", {"-c", kIsoluxConEzdxf, QString::fromStdString(ruta.string())});
  ASSERT_TRUE(p.waitForFinished(120000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QJsonObject leido = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  const QJsonObject capas = leido["capas"].toObject();
  ASSERT_TRUE(capas.contains("CURVAS_ISOLUX_a_0m_y_85cm"));
  ASSERT_TRUE(capas.contains("CURVAS_ISOLUX_a_1m_y_00cm"));
  EXPECT_TRUE(capas["CURVAS_ISOLUX_a_0m_y_85cm"].toArray()[1].toBool());
  EXPECT_FALSE(capas["CURVAS_ISOLUX_a_1m_y_00cm"].toArray()[1].toBool()); // starts switched off

  std::map<std::string, int> colorDeNivel;
  std::vector<double> radios;
  for (const QJsonValue &v : leido["curvas"].toArray()) {
    const QJsonObject c = v.toObject();
    // Checked for every curve and label, which is what proves that the second height has none.
    EXPECT_EQ(c["capa"].toString(), "CURVAS_ISOLUX_a_0m_y_85cm");
    if (c["t"].toString() == "POLYLINE") {
      EXPECT_TRUE(c["cerrada"].toBool());
      EXPECT_GT(c["n"].toInt(), 10);
      EXPECT_DOUBLE_EQ(c["z"].toDouble(), 0.85);
      radios.push_back(c["r"].toDouble());
    } else {
      // Keyed by the label's text, so repeated labels of one level count once and their order does
      // not matter.
      colorDeNivel[c["texto"].toString().toStdString()] = c["color"].toInt();
    }
  }
  // Level 2.0 is in the table but is also an objective, so it takes 151 like the added 3.0; 1.0
  // and 5.0 keep 50.
  EXPECT_EQ(colorDeNivel, (std::map<std::string, int>{{"1.0", 50}, {"2.0", 151}, {"5.0", 50}, {"3.0", 151}}));
  // In drawing order: levels 1, 2, 5 of the table, then the objective's 3.
  ASSERT_EQ(radios.size(), 4u);
  // Radius is 10 minus the level: 10 - 1 = 9, 10 - 2 = 8, 10 - 5 = 5, 10 - 3 = 7. The tolerance
  // allows for curves traced through a grid of discrete, truncated values.
  const double esperados[] = {9, 8, 5, 7};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(radios[i], esperados[i], 0.15) << i;
}

} // namespace
