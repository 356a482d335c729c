/*
 * Checks how a plan is saved to a chunk file, loaded again and listed from its folder. A test
 * fills the plan the fixture has prepared, or builds file bytes by hand with the chunk helpers,
 * and then compares the bytes, the loaded fields and the return codes. A refused load must leave
 * its target as it was, and a refused or failed save must leave the old file. The same limit on
 * measures is followed through saving, loading, listing and changing the scale. The switches for
 * newer versions and simulated write failures outlive a call, so tests that set them put them
 * back.
 */
#include "core/fichero_plano.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <limits>
#include <string>
#include <vector>

#include "comun/entorno_pruebas.h"
#include "core/bloques_prueba.h"
#include "core/capa_dxf.h"
#include "core/config_calculo.h"
#include "core/escalera.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"
#include "core/version_fichero.h"

namespace fs = std::filesystem;

namespace {

// The top-level tags of a chunk file's bytes.
std::vector<std::string> Etiquetas(const std::string &f) {
  std::vector<std::string> v;
  // The walk starts at 12, past FORM, the form length and the type, and stops when fewer than the
  // 8 bytes of a header are left.
  for (size_t pos = 12; pos + 8 <= f.size();) {
    v.push_back(f.substr(pos, 4));
    uint32_t lon = 0;
    // The length is stored with its lowest byte first, so the bytes are gathered from the last to
    // the first: 04 01 00 00 gives 0x104, or 260. The cast to uint8_t keeps a byte above 127 from
    // being sign-extended into the higher bits.
    for (int i = 3; i >= 0; --i) lon = lon << 8 | static_cast<uint8_t>(f[pos + 4 + i]);
    pos += 8 + lon;
  }
  return v;
}

void AnnadeRecinto(Plano *p, int16_t tipo, std::initializer_list<Punto> puntos) {
  Recinto *r = CreaRecinto(tipo);
  for (Punto q : puntos) {
    // The list is given a pointer, so the point is copied to a block of its own; the address of q
    // would be dead after the loop step.
    auto *m = static_cast<Punto *>(std::malloc(sizeof(Punto)));
    *m = q;
    ListaAnnade(r->puntos, m);
  }
  r->cerrado = 1;
  ListaAnnade(p->recintos, r);
}

class FicheroPlanoPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    plano = CreaPlano();
    IniciaPlano(nullptr, plano);
    plano->nombre = "Planta baja";
  }
  // This plan is on the heap and is freed as a whole, while plans declared as locals in a test
  // have only their contents freed, with LiberaContenidoPlano.
  void TearDown() override { LiberaPlano(plano); }
  // A plan with one of every kind of element.
  void Completa() {
    plano->descripcion = "Con todo";
    plano->nombreFichero = "PLN000001";
    AnnadeRecinto(plano, RECINTO_AREA, {{0, 0}, {10, 0}, {10, 8}, {0, 8}});
    AnnadeRecinto(plano, RECINTO_RECORRIDO, {{1, 1}, {9, 1}});
    AnnadeRecinto(plano, RECINTO_PARED, {{5, 0}, {5, 8}});
    ProductoColocado *lum = CreaProductoColocado(plano->productos);
    lum->referencia = "LUM-1";
    lum->x = 2;
    lum->tablaRotulos = CreaTablaCarasRotulo();
    // Filling the second face and leaving the first at its default shows whether a face comes back
    // at its own index.
    lum->tablaRotulos->caras[1].codigoRotulo = 12;
    lum->tablaRotulos->caras[1].nombreRotulo = "SALIDA";
    ListaAnnade(plano->productos, lum);
    double normal[3] = {0, 0, 1};
    PuntoSeguridad *ps = CreaPuntoSeguridad(PUNTO_EXTINTOR, 3, 4, 1.2, normal);
    ps->etiqueta = "Extintor 1";
    ListaAnnade(plano->puntosSeguridad, ps);
    AnnadeSalidaPlano(plano, CreaSalida(SALIDA_EMERGENCIA, 10, 4));
    plano->escaleras = CreaListaEscaleras();
    Escalera *e = CreaEscalera();
    e->lado1 = CreaListaPuntosEscalera();
    ListaAnnade(e->lado1, CreaPuntoEscalera(1, 2));
    AnnadeEscalera(plano->escaleras, e);
    plano->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    PonValoresIsolux(plano, "1.00,0.50,0.00");
    // The caches, as the editors keep them.
    plano->numAreas = plano->numRecorridos = plano->numObstaculos = plano->numProductos = 1;
  }
  fs::path Ruta(const char *n = "PLN000001") { return CarpetaPrueba() / n; }
  Plano *plano = nullptr;
};

TEST_F(FicheroPlanoPrueba, UnPlanoNuevoTieneExactamenteCuatroBloques) {
  ASSERT_EQ(GuardaPlano(plano, Ruta()), 0);
  EXPECT_EQ(Etiquetas(LeeFicheroPrueba(Ruta())), (std::vector<std::string>{"VERS", "SDT2", "DOBJ", "CCAL"}));
}

TEST_F(FicheroPlanoPrueba, UnPlanoConTodoVuelveByteAByte) {
  Completa();
  ASSERT_EQ(GuardaPlano(plano, Ruta()), 0);
  std::string bytes = LeeFicheroPrueba(Ruta());
  EXPECT_EQ(Etiquetas(bytes), (std::vector<std::string>{"VERS", "SDT2", "DOBJ", "CCAL", "SLRE", "LUMS",
                                                        "SLLU", "LPTS", "OBSE", "LEXI", "ESLS"}));
  // The target starts zeroed and doesn't go through IniciaPlano: CargaPlano itself has to supply
  // the lists.
  Plano leido{};
  ASSERT_EQ(CargaPlano(&leido, Ruta()), 0);
  EXPECT_EQ(leido.nombre, "Planta baja");
  EXPECT_EQ(leido.cargado, 1);
  EXPECT_EQ(leido.modificado, 0);
  EXPECT_EQ(leido.numAreas, 1);
  EXPECT_EQ(leido.numRecorridos, 1);
  EXPECT_EQ(leido.numObstaculos, 1);
  ASSERT_EQ(leido.numProductos, 1); // LUMS and SLLU give each product once
  auto *lum = static_cast<ProductoColocado *>(ListaObtenElemento(leido.productos, 1));
  ASSERT_TRUE(lum->tablaRotulos);
  EXPECT_EQ(lum->tablaRotulos->caras[1].nombreRotulo, "SALIDA");
  EXPECT_EQ(ObtenValoresIsolux(&leido), std::string("1.00,0.50,0.00"));
  EXPECT_STREQ(leido.identificador, plano->identificador);
  // Written again from what was read, the same bytes (the loaded flag is stored, so it is set
  // in the source too for the comparison).
  plano->cargado = 1;
  ASSERT_EQ(GuardaPlano(plano, Ruta("a")), 0);
  ASSERT_EQ(GuardaPlano(&leido, Ruta("b")), 0);
  EXPECT_EQ(LeeFicheroPrueba(Ruta("b")), LeeFicheroPrueba(Ruta("a")));
  LiberaContenidoPlano(&leido);
}

TEST_F(FicheroPlanoPrueba, LosElementosDeDibujoDXFNoSeGuardan) {
  CapaDXF *capa = CreaCapaDXF("MUROS", 0, 7, "CONTINUOUS");
  AnnadeCapaDXF(plano->capas, capa);
  AnnadeRecinto(plano, RECINTO_DIBUJO_DXF, {{0, 0}, {1, 1}});
  static_cast<Recinto *>(ListaObtenUltimo(plano->recintos))->capa = capa;
  ASSERT_EQ(GuardaPlano(plano, Ruta()), 0);
  EXPECT_EQ(Etiquetas(LeeFicheroPrueba(Ruta())).size(), 4u);
  Plano leido{};
  ASSERT_EQ(CargaPlano(&leido, Ruta()), 0);
  EXPECT_EQ(ListaObtenNumElementos(leido.recintos), 0);
  EXPECT_EQ(ListaObtenNumElementos(leido.capas), 0);
  LiberaContenidoPlano(&leido);
}

TEST_F(FicheroPlanoPrueba, UnFicheroCopiadoTomaSuNombreNuevoYElIndicador4) {
  plano->nombreFichero = "PLN000001";
  ASSERT_EQ(GuardaPlano(plano, Ruta()), 0);
  // The copy still holds PLN000001 as its stored name. The loader goes by the name on disk, and
  // sets modificado, as the plan in memory now differs from its file.
  fs::copy_file(Ruta(), Ruta("PLNCOPIA"));
  Plano leido{};
  ASSERT_EQ(CargaPlano(&leido, Ruta("PLNCOPIA")), 0);
  EXPECT_EQ(leido.nombreFichero, "PLNCOPIA");
  EXPECT_EQ(leido.modificado, 1);
  LiberaContenidoPlano(&leido);

  EscribeFicheroPrueba(CarpetaPrueba() / "PROY.DAT", "no es un plano");
  EscribeFicheroPrueba(CarpetaPrueba() / "otro.bin", "tampoco");
  std::string roto = LeeFicheroPrueba(Ruta());
  // Cutting 3 bytes leaves the form length larger than the file, so the plan can't be opened, but
  // it is still listed, as damaged. PROY.DAT and otro.bin are left out of the list.
  EscribeFicheroPrueba(CarpetaPrueba() / "PLNROTO", roto.substr(0, roto.size() - 3));
  Lista *l = ListaCabecerasPlanoDirectorio(CarpetaPrueba());
  ASSERT_EQ(ListaObtenNumElementos(l), 3);
  auto *c1 = static_cast<CabeceraPlano *>(ListaObtenElemento(l, 1));
  auto *c2 = static_cast<CabeceraPlano *>(ListaObtenElemento(l, 2));
  auto *c3 = static_cast<CabeceraPlano *>(ListaObtenElemento(l, 3));
  EXPECT_EQ(c1->nombreFichero, "PLN000001");
  EXPECT_EQ(c1->indicadores, 0u);
  EXPECT_EQ(c1->nombre, "Planta baja");
  EXPECT_STREQ(c1->identificador, plano->identificador);
  EXPECT_EQ(c2->nombreFichero, "PLNCOPIA");
  EXPECT_EQ(c2->indicadores, static_cast<uint32_t>(CABECERA_NOMBRE_CAMBIADO));
  EXPECT_EQ(c3->nombreFichero, "PLNROTO");
  EXPECT_EQ(c3->indicadores, static_cast<uint32_t>(CABECERA_DANNADO));
  ListaDestruye(l);
}

// A ".pln" file is a plan whatever a cut write left of it: too short for the plan header, even
// empty, or zeros, it is listed damaged so that opening the project names it. Another program's
// file under the same extension (a text, another chunk file) is no plan and is not listed; short
// files of other kinds are no plans either.
TEST_F(FicheroPlanoPrueba, UnPlanoPlnIlegibleDeCualquierLongitudSeListaDannado) {
  plano->nombreFichero = "01Planta.pln";
  ASSERT_EQ(GuardaPlano(plano, Ruta("01Planta.pln")), 0);
  const std::string sano = LeeFicheroPrueba(Ruta("01Planta.pln"));
  std::string enorme = sano;
  // Offset 16 is the length field of the first chunk, after the 12 bytes of the file header and
  // the 4 of the tag. The file size doesn't change, so the form length still matches and only the
  // chunk length gives the damage away.
  enorme.replace(16, 4, U32LE(0xFFFFFFF0u)); // the first chunk claims almost 4 GB
  // The numbers in front of the names fix the order of the list, since the checks below go by
  // position. Content decides between the two arrays: FORM alone can be the start of a cut plan,
  // whereas FORX can't, and AIFF is a complete file of another type. The upper-case extension in
  // 03Corto.PLN counts like the lower-case one.
  const struct {
    const char *fichero;
    std::string bytes;
  } dannados[] = {
      {"02Vacio.pln", ""},
      {"03Corto.PLN", "FORM"},
      {"04Cabecera.pln", sano.substr(0, 11)},
      {"05Ceros.pln", std::string(4096, '\0')},
      {"06Enorme.pln", enorme},
  }, ajenos[] = {
      {"07Basura.pln", "no es un plano"},
      {"08Sonido.pln", "FORM" + U32LE(4) + "AIFF"},
      {"09Casi.pln", "FORX"},
  };
  for (const auto &d : dannados) EscribeFicheroPrueba(Ruta(d.fichero), d.bytes);
  for (const auto &a : ajenos) EscribeFicheroPrueba(Ruta(a.fichero), a.bytes);
  EscribeFicheroPrueba(Ruta("nota.txt"), "");
  EscribeFicheroPrueba(Ruta("logo.bmp"), "BM");
  Lista *l = ListaCabecerasPlanoDirectorio(CarpetaPrueba());
  ASSERT_EQ(ListaObtenNumElementos(l), static_cast<int32_t>(std::size(dannados)) + 1);
  auto *sanoListado = static_cast<CabeceraPlano *>(ListaObtenElemento(l, 1));
  EXPECT_EQ(sanoListado->nombreFichero, "01Planta.pln");
  EXPECT_EQ(sanoListado->indicadores, 0u);
  EXPECT_EQ(ClasificaFicheroPlano(Ruta("01Planta.pln")), ClaseFicheroPlano::PLANO);
  for (size_t i = 0; i < std::size(dannados); ++i) {
    SCOPED_TRACE(dannados[i].fichero);
    // Lists count from 1 and the sound plan comes first, so dannados[0] is element 2.
    auto *c = static_cast<CabeceraPlano *>(ListaObtenElemento(l, static_cast<int32_t>(i) + 2));
    EXPECT_EQ(c->nombreFichero, dannados[i].fichero);
    EXPECT_EQ(c->indicadores, static_cast<uint32_t>(CABECERA_DANNADO));
    EXPECT_EQ(ClasificaFicheroPlano(Ruta(dannados[i].fichero)), ClaseFicheroPlano::DANNADO);
    EXPECT_TRUE(EsFicheroPlano(Ruta(dannados[i].fichero)));
  }
  for (const auto &a : ajenos) {
    SCOPED_TRACE(a.fichero);
    EXPECT_EQ(ClasificaFicheroPlano(Ruta(a.fichero)), ClaseFicheroPlano::AJENO);
    EXPECT_FALSE(EsFicheroPlano(Ruta(a.fichero)));
  }
  // This file is empty, like 02Vacio.pln, so here the extension alone makes the difference.
  EXPECT_EQ(ClasificaFicheroPlano(Ruta("nota.txt")), ClaseFicheroPlano::NINGUNO);
  EXPECT_EQ(FicherosAjenosConExtensionPlano(CarpetaPrueba()),
            (std::vector<std::string>{"07Basura.pln", "08Sonido.pln", "09Casi.pln"}));
  ListaDestruye(l);
}

TEST_F(FicheroPlanoPrueba, UnSDT2De130BytesLeeAlturaDePuntos15) {
  // The record begins with its own size, 130, and the scale sits at 2 + 24 = 26. Zeros fill it up
  // to byte 130, and then come the name and two empty strings, each ended by a zero byte.
  std::string sdt2 =
      U16LE(130) + Ceros(24) + F64LE(0.05) + Ceros(130 - 34) + "Viejo" + Ceros(1) + Ceros(1) + Ceros(1);
  auto ruta = EscribeFicheroPrueba(Ruta(), Form("DSAL", Bloque("SDT2", sdt2)));
  Plano leido{};
  ASSERT_EQ(CargaPlano(&leido, ruta), 0);
  // The record is zero apart from its size and scale, so 1.5 can't have been read from it: it is
  // the default for a record too short to hold this height.
  EXPECT_EQ(leido.alturaPuntos, 1.5);
  EXPECT_EQ(leido.escala, 0.05);
  EXPECT_EQ(leido.nombre, "Viejo");
  EXPECT_EQ(leido.identificador[0], 0);
  EXPECT_EQ(leido.sigueObjetivoProyecto, 1); // no DOBJ: the default objective, followed
  ASSERT_TRUE(leido.objetivo);
  EXPECT_TRUE(leido.configCalculo);
  LiberaContenidoPlano(&leido);
}

TEST_F(FicheroPlanoPrueba, FallosQueHacenIlegibleElPlanoDejanElDestinoIntacto) {
  std::string sdt2;
  {
    ASSERT_EQ(GuardaPlano(plano, Ruta()), 0);
    std::string f = LeeFicheroPrueba(Ruta());
    // The SDT2 chunk is cut out of a real file. It starts at 12 + 8 + 84 = 104, after the file
    // header and the VERS chunk, and takes 8 bytes of header, 213 besides the name and the name
    // itself, here 8 + 213 + 11 = 232. A change to the layout of either chunk has to be followed
    // here.
    sdt2 = f.substr(12 + 8 + 84, 8 + 213 + plano->nombre.size());
  }
  std::string srecMalo = Bloque("SLRE", Bloque("SREC", Bloque("SPUN", F64LE(0) + F64LE(0))));
  std::string nuevo = Bloque("VERS", DatosVers("20150708", "29990101", "X"));
  struct Caso {
    const char *nombre;
    std::string cuerpo;
    bool tolera;
    int esperado;
  } casos[] = {
      {"sin datos de plano", Bloque("CCAL", U16LE(14) + F64LE(1) + Ceros(4) + Ceros(1)), false, 1},
      {"SREC sin SRED", sdt2 + srecMalo, false, 1},
      {"nuevo sin tolerancia", nuevo + sdt2, false, 1},
      {"nuevo con tolerancia", nuevo + sdt2, true, 5},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PonToleraVersionNueva(c.tolera);
    auto ruta = EscribeFicheroPrueba(Ruta("caso"), Form("DSAL", c.cuerpo));
    Plano destino{};
    // The name marks the target: it must still be there after a refusal with 1, while code 5 goes
    // with a loaded plan, whose name is Planta baja.
    destino.nombre = "intacto";
    EXPECT_EQ(CargaPlano(&destino, ruta), c.esperado);
    EXPECT_EQ(destino.nombre, c.esperado == 1 ? "intacto" : "Planta baja");
    LiberaContenidoPlano(&destino);
  }
  // The scan lists a newer file with flag 1 whatever the switch says.
  PonToleraVersionNueva(false);
  // With the first file gone, the folder holds only caso, with the newer plan from the final round
  // as its content. The switch was turned off above because that round had left it on.
  fs::remove(Ruta());
  Lista *l = ListaCabecerasPlanoDirectorio(CarpetaPrueba());
  ASSERT_EQ(ListaObtenNumElementos(l), 1);
  EXPECT_EQ(static_cast<CabeceraPlano *>(ListaObtenElemento(l, 1))->indicadores & CABECERA_VERSION_NUEVA, 1u);
  ListaDestruye(l);
}

TEST_F(FicheroPlanoPrueba, MedidasNoFinitasOAbsurdasHacenIlegibleElPlano) {
  plano->nombreFichero = "PLN000001";
  ASSERT_EQ(GuardaPlano(plano, Ruta()), 0);
  const std::string original = LeeFicheroPrueba(Ruta());
  // The sum is 112, where the SDT2 data begin; the field positions below count from there, so the
  // scale is at 112 + 26 = 138 in the file. The assertion stops the test if the VERS chunk changes
  // size and the offsets no longer hold.
  const size_t datos = 12 + 8 + 84 + 8; // the SDT2 data, after the VERS chunk
  ASSERT_EQ(original.substr(datos - 8, 4), "SDT2");
  struct Campo {
    const char *nombre;
    size_t posicion;
  } campos[] = {{"escala", 26},         {"altura del techo", 38}, {"vista izquierda", 84},
                {"vista arriba", 92},   {"vista derecha", 100},   {"vista abajo", 108}};
  // The check goes by magnitude, whatever the sign: 1e16 lies above the limit of 1e15 and is
  // refused, while -4.5e9 lies within it and is accepted, even as a scale.
  struct Valor {
    double valor;
    bool legible;
  } valores[] = {{std::numeric_limits<double>::infinity(), false},
                 {-std::numeric_limits<double>::infinity(), false},
                 {std::numeric_limits<double>::quiet_NaN(), false},
                 {1e93, false},
                 {-1e174, false},
                 {1e16, false},
                 {-4.5e9, true}, // a map drawn in millimetres
                 {123.25, true}};
  for (const Campo &c : campos)
    for (const Valor &v : valores) {
      SCOPED_TRACE(testing::Message() << c.nombre << " = " << v.valor);
      std::string f = original;
      // Eight bytes replace eight, so the chunk and form lengths stay right and only the measure
      // can be the cause of a refusal.
      f.replace(datos + c.posicion, 8, F64LE(v.valor));
      // A folder of its own keeps the original plan, saved in the test folder, out of the scan,
      // which must find one file.
      const fs::path carpeta = CarpetaPrueba() / "medidas";
      fs::create_directories(carpeta);
      const fs::path ruta = EscribeFicheroPrueba(carpeta / "PLNMEDIDAS", f);
      Plano destino{};
      destino.nombre = "intacto";
      EXPECT_EQ(CargaPlano(&destino, ruta), v.legible ? CARGA_PLANO_OK : CARGA_PLANO_INSERVIBLE);
      EXPECT_EQ(destino.nombre, v.legible ? "Planta baja" : "intacto");
      LiberaContenidoPlano(&destino);
      // The project's plan list names it as damaged.
      Lista *l = ListaCabecerasPlanoDirectorio(carpeta);
      ASSERT_EQ(ListaObtenNumElementos(l), 1);
      EXPECT_EQ(static_cast<CabeceraPlano *>(ListaObtenElemento(l, 1))->indicadores & CABECERA_DANNADO,
                v.legible ? 0u : static_cast<uint32_t>(CABECERA_DANNADO));
      ListaDestruye(l);
    }
  // The older plan data likewise.
  const std::string sdat = Ceros(12) + U16LE(0) + U16LE(0) + Ceros(134 - 16) + F64LE(0.04) + U16LE(3) +
                           U16LE(4) + F64LE(3.0) + F64LE(0.7) + F64LE(0) + Ceros(182 - 170) + Ceros(10) +
                           F64LE(-2) + F64LE(1e174) + F64LE(20) + F64LE(-2) + "Antiguo" + Ceros(1) + "desc" +
                           Ceros(1) + "PLNVIEJO" + Ceros(1);
  Plano leido{};
  // The record matches the one that UnSDATAntiguoSeLee loads, except that the second of its last
  // four doubles, the top of the view, is 1e174 instead of 20.
  EXPECT_EQ(CargaPlano(&leido, EscribeFicheroPrueba(Ruta("PLNVIEJO"), Form("DSAL", Bloque("SDAT", sdat)))),
            CARGA_PLANO_INSERVIBLE);
  LiberaContenidoPlano(&leido);
}

// The writer refuses what the reader would refuse: the file keeps the last plan that opens.
TEST_F(FicheroPlanoPrueba, NoSeEscribeUnPlanoQueNoSePuedeLeer) {
  plano->nombreFichero = "PLN000001";
  ASSERT_EQ(GuardaPlano(plano, Ruta()), GUARDA_PLANO_OK);
  const std::string anterior = LeeFicheroPrueba(Ruta());
  struct Caso {
    const char *nombre;
    double Plano::*campo;
    double valor;
  } casos[] = {{"escala", &Plano::escala, 1e16},
               {"vista izquierda", &Plano::vistaIzquierda, -2e15},
               {"vista abajo", &Plano::vistaAbajo, std::numeric_limits<double>::quiet_NaN()},
               {"altura del techo", &Plano::alturaTecho, std::numeric_limits<double>::infinity()}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    // Only one field may be out of range at a time, so the old value is kept and put back after
    // the checks.
    const double antes = plano->*c.campo;
    plano->*c.campo = c.valor;
    EXPECT_EQ(GuardaPlano(plano, Ruta()), GUARDA_PLANO_MEDIDAS_ILEGIBLES);
    EXPECT_EQ(LeeFicheroPrueba(Ruta()), anterior);
    plano->*c.campo = antes;
  }
  Plano leido{};
  EXPECT_EQ(CargaPlano(&leido, Ruta()), CARGA_PLANO_OK);
  LiberaContenidoPlano(&leido);
  // At the limit it is written, and read back.
  plano->vistaDerecha = kMedidaPlanoMaxima;
  ASSERT_EQ(GuardaPlano(plano, Ruta()), GUARDA_PLANO_OK);
  EXPECT_EQ(CargaPlano(&leido, Ruta()), CARGA_PLANO_OK);
  EXPECT_EQ(leido.vistaDerecha, kMedidaPlanoMaxima);
  LiberaContenidoPlano(&leido);
}

// A change of scale is judged on everything the plan holds, not on its view: whatever lies far
// outside it (a hidden layer's drawing too), the view fitted to the whole plan afterwards, with its
// margin, must still be one the file holds. The plan: a wall at the origin in a 20 x 15 m view, and
// one thing 1.02e14 m away, so that a factor of 10 takes it (and the fitted view) past 1e15 m.
TEST_F(FicheroPlanoPrueba, LaEscalaSeJuzgaSobreTodoLoQueGuardaElPlano) {
  // As a constexpr, kLejos can be read in the lambdas without a capture.
  constexpr double kLejos = 1.02e14;
  struct Caso {
    const char *nombre;
    std::function<void(Plano *)> pon;
  } casos[] = {
      {"wall",
       [](Plano *p) {
         AnnadeRecinto(p, RECINTO_PARED, {{kLejos, 5}, {kLejos, 6}});
       }},
      {"area",
       [](Plano *p) {
         AnnadeRecinto(p, RECINTO_AREA, {{5, 5}, {kLejos, 5}, {kLejos, 6}});
       }},
      {"drawing element on a hidden layer",
       [](Plano *p) {
         CapaDXF *capa = CreaCapaDXF("LEJOS", 0, 7, "CONTINUOUS");
         capa->visible = 0;
         AnnadeCapaDXF(p->capas, capa);
         AnnadeRecinto(p, RECINTO_DIBUJO_DXF, {{kLejos, 0}, {kLejos, 1}});
         static_cast<Recinto *>(ListaObtenUltimo(p->recintos))->capa = capa;
       }},
      {"product",
       [](Plano *p) {
         ProductoColocado *lum = CreaProductoColocado(p->productos);
         lum->referencia = "LUM-1";
         lum->x = kLejos;
         ListaAnnade(p->productos, lum);
       }},
      {"point object",
       [](Plano *p) {
         double normal[3] = {0, 0, 1};
         ListaAnnade(p->puntosSeguridad, CreaPuntoSeguridad(PUNTO_EXTINTOR, 3, -kLejos, 1.2, normal));
       }},
      {"exit", [](Plano *p) { AnnadeSalidaPlano(p, CreaSalida(SALIDA_EMERGENCIA, -kLejos, 4)); }},
      {"stair",
       [](Plano *p) {
         p->escaleras = CreaListaEscaleras();
         Escalera *e = CreaEscalera();
         e->lado1 = CreaListaPuntosEscalera();
         ListaAnnade(e->lado1, CreaPuntoEscalera(1, 2));
         ListaAnnade(e->lado1, CreaPuntoEscalera(1, kLejos));
         AnnadeEscalera(p->escaleras, e);
       }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Plano *p = CreaPlano();
    IniciaPlano(nullptr, p);
    p->vistaIzquierda = 0;
    p->vistaArriba = 15;
    p->vistaDerecha = 20;
    p->vistaAbajo = 0;
    p->escala = 0.05;
    AnnadeRecinto(p, RECINTO_PARED, {{0, 0}, {1, 1}});
    EXPECT_TRUE(EscalaPlanoLegible(*p, 10.0)) << "the view and the wall at the origin alone";
    c.pon(p);
    EXPECT_TRUE(EscalaPlanoLegible(*p, 1.0));
    // At 8 the far element lands at 8.16e14, which leaves room for the margin below 1e15; at 10 it
    // lands at 1.02e15, over the limit by itself.
    EXPECT_TRUE(EscalaPlanoLegible(*p, 8.0));
    EXPECT_FALSE(EscalaPlanoLegible(*p, 10.0));
    EXPECT_TRUE(MedidasPlanoValidas(*p)) << "the view itself stays readable";
    LiberaPlano(p);
  }
  // A coordinate that is no number is no measure at any factor.
  AnnadeRecinto(plano, RECINTO_PARED, {{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}});
  // Comparisons such as value > limit are false for NaN, so a check written that way would let it
  // through; it has to be refused even at a factor of 1.
  EXPECT_FALSE(EscalaPlanoLegible(*plano, 1.0));
}

// A plan with nothing on it is fitted to its view, widened by the fit's margin: a factor is judged
// on that fitted view, not on the view alone.
TEST_F(FicheroPlanoPrueba, LaEscalaDeUnPlanoVacioSeJuzgaSobreSuVistaAjustada) {
  Plano *p = CreaPlano();
  IniciaPlano(nullptr, p);
  p->vistaIzquierda = 0;
  p->vistaArriba = 5;
  p->vistaDerecha = 10;
  p->vistaAbajo = 0;
  p->escala = 0.05;
  // The margin is 5% of the width on either side. At 9e13 the view is 9e14 wide, so 4.5e13 is
  // added at both ends and the right edge comes to 9.45e14, under 1e15.
  EXPECT_TRUE(EscalaPlanoLegible(*p, 9e13)) << "fitted from -4.5e13 to 9.45e14";
  EXPECT_FALSE(EscalaPlanoLegible(*p, 1e14)) << "the view at the limit, fitted to 1.05e15";
  p->vistaIzquierda = -10;
  p->vistaDerecha = 0;
  // Here the view lies left of the origin, so it is the left edge that goes over the limit: -1e15
  // - 5e13 = -1.05e15.
  EXPECT_FALSE(EscalaPlanoLegible(*p, 1e14)) << "fitted from -1.05e15";
  LiberaPlano(p);
}

// A plan data measure beyond the limit is named: which one and its value.
TEST_F(FicheroPlanoPrueba, LaMedidaIlegibleSeNombra) {
  EXPECT_FALSE(BuscaMedidaPlanoIlegible(*plano));
  struct Caso {
    double Plano::*campo;
    double valor;
    MedidaPlano medida;
  } casos[] = {{&Plano::escala, 1e16, MedidaPlano::ESCALA},
               {&Plano::alturaTecho, -2e15, MedidaPlano::ALTURA_TECHO},
               {&Plano::alturaPeana, 3e15, MedidaPlano::ALTURA_PEANA},
               {&Plano::vistaAbajo, -4e15, MedidaPlano::VISTA},
               {&Plano::alturaPuntos, 5e15, MedidaPlano::ALTURA_PUNTOS}};
  for (const Caso &c : casos) {
    const double antes = plano->*c.campo;
    plano->*c.campo = c.valor;
    // The bottom edge is reported as VISTA and not by a name of its own. The assertion comes
    // before m is used, since an empty optional has no value to read.
    const std::optional<MedidaPlanoIlegible> m = BuscaMedidaPlanoIlegible(*plano);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->medida, c.medida);
    EXPECT_EQ(m->valor, c.valor);
    plano->*c.campo = antes;
  }
}

TEST_F(FicheroPlanoPrueba, UnSDATAntiguoSeLee) {
  // The subtractions in Ceros mark offsets: 12 + 2 + 2 = 16 bytes are written and zeros fill up to
  // 134, where the scale goes. The fields after it reach 170, zeros run to 182 and 10 more to 192,
  // where the four view edges start; the three strings follow them.
  std::string sdat = Ceros(12) + U16LE(0) + U16LE(0) + Ceros(134 - 16) + F64LE(0.04) + U16LE(3) + U16LE(4) +
                     F64LE(3.0) + F64LE(0.7) + F64LE(0) + Ceros(182 - 170) + Ceros(10) + F64LE(-2) +
                     F64LE(20) + F64LE(20) + F64LE(-2) + "Antiguo" + Ceros(1) + "desc" + Ceros(1) +
                     "PLNVIEJO" + Ceros(1);
  auto ruta = EscribeFicheroPrueba(Ruta("PLNVIEJO"), Form("DSAL", Bloque("SDAT", sdat)));
  Plano leido{};
  ASSERT_EQ(CargaPlano(&leido, ruta), 0);
  EXPECT_EQ(leido.nombre, "Antiguo");
  EXPECT_EQ(leido.escala, 0.04);
  EXPECT_EQ(leido.origenY, 4);
  EXPECT_EQ(leido.alturaTecho, 3.0);
  EXPECT_EQ(leido.vistaArriba, 20.0);
  EXPECT_EQ(leido.modificado, 0);
  EXPECT_TRUE(leido.productos && leido.recintos && leido.capas);
  LiberaContenidoPlano(&leido);
}

TEST_F(FicheroPlanoPrueba, UnaEscrituraFallidaConservaElFicheroAnterior) {
  ASSERT_EQ(GuardaPlano(plano, Ruta()), 0);
  std::string antes = LeeFicheroPrueba(Ruta());
  Completa();
  // The fifth write fails, when four writes of the fuller plan have already gone through, so the
  // old bytes can only survive if the new ones go elsewhere first.
  SimulaFalloEscrituraBloques(5);
  EXPECT_EQ(GuardaPlano(plano, Ruta()), 2);
  SimulaFalloEscrituraBloques(0);
  EXPECT_EQ(LeeFicheroPrueba(Ruta()), antes);
}

} // namespace
