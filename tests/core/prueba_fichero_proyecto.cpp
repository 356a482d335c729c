/*
 * Saves projects to chunked files and reads them back, one at a time and through the listing of a
 * projects folder. The fixture builds one project from known defaults; the tests write it, compare
 * bytes, or put hand-built and broken contents in its place. Loading answers with a code (0 read,
 * 7 read from a newer version, 5 and 1 refused), while the listing shows the outcome as an entry
 * state. The switch that tolerates newer versions outlives each call, so the tests that depend on
 * it set it themselves.
 */
#include "core/fichero_proyecto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comun/entorno_pruebas.h"
#include "core/bloques_prueba.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"
#include "core/lista_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/version_fichero.h"

namespace fs = std::filesystem;

namespace {

class FicheroProyectoPrueba : public ::testing::Test {
protected:
  // The catalogue, signage and designer defaults go in before PonValoresDefectoProyecto, which
  // hands them to the project; name and price follow it so that the defaults do not replace them.
  void SetUp() override {
    PonInfoCatalogoDefecto("Catálogo", "General", "EUR", 2, 1, 0);
    PonIndicadorSennalizacionDefecto(1);
    PonDatosProyectista("Ana", "Luz SA", nullptr, nullptr, nullptr, nullptr, "ana@luz.es");
    PonValoresDefectoProyecto(&proyecto);
    proyecto.nombre = "Hospital";
    proyecto.precioRotuloGenerico = 12.5;
  }
  // The contents of a Proyecto are freed by hand; the tests do the same with the ones they load.
  void TearDown() override { LiberaContenidoProyecto(&proyecto); }
  Proyecto proyecto;
};

TEST_F(FicheroProyectoPrueba, UnProyectoVuelveIgualYSinGruposDeProductosVacios) {
  auto ruta = CarpetaPrueba() / "PROY.DAT";
  ASSERT_EQ(GuardaProyecto(ruta, &proyecto), 0);
  // A project without products must leave no LUMS chunk in the file, while its designer must be
  // there as AUTR.
  std::string bytes = LeeFicheroPrueba(ruta);
  EXPECT_EQ(bytes.find("LUMS"), std::string::npos);
  EXPECT_NE(bytes.find("AUTR"), std::string::npos);
  Proyecto leido;
  ASSERT_EQ(CargaProyecto(ruta, &leido), 0);
  EXPECT_EQ(leido.nombre, "Hospital");
  EXPECT_EQ(leido.precioRotuloGenerico, 12.5);
  EXPECT_EQ(leido.guardado, 1);
  ASSERT_TRUE(leido.catalogo && leido.sennalizacion && leido.proyectista && leido.objetivo);
  EXPECT_EQ(leido.catalogo->nombre, "Catálogo");
  EXPECT_STREQ(leido.catalogo->moneda, "EUR");
  EXPECT_EQ(leido.sennalizacion->activo, 1);
  EXPECT_EQ(leido.proyectista->correo, "ana@luz.es");
  EXPECT_EQ(ListaObtenNumElementos(leido.productos), 0);
  // Loading leaves guardado at 1; without this reset the second save would not give the same bytes
  // as the first.
  leido.guardado = 0; // stored as it was in the source
  ASSERT_EQ(GuardaProyecto(CarpetaPrueba() / "b", &leido), 0);
  EXPECT_EQ(LeeFicheroPrueba(CarpetaPrueba() / "b"), bytes);
  LiberaContenidoProyecto(&leido);
}

TEST_F(FicheroProyectoPrueba, CasosDeLectura) {
  // The leading 58 counts itself: 2 + 54 + 2 bytes make the fixed part. The texts follow, each
  // ended by a zero byte: the name P and two empty ones.
  std::string pdt2 = U16LE(58) + Ceros(54) + U16LE(0) + "P" + Ceros(1) + Ceros(1) + Ceros(1);
  std::string nuevo = Bloque("VERS", DatosVers("20150708", "29990101", "X"));
  // Legacy PDAT: plan count 3, six objective values, modified, saved, price.
  std::string pdat = Ceros(12) + U16LE(3) + Ceros(4) + F64LE(0.5) + F64LE(5) + F64LE(1) + F64LE(40) +
                     F64LE(-1) + F64LE(0) + U16LE(0) + U16LE(1) + U16LE(1) + F64LE(7.0) + Ceros(4) + "Viejo" +
                     Ceros(1) + Ceros(1) + "dir" + Ceros(1);
  // A refused file must leave the name empty. The same newer-version bytes give 5 and no name
  // without tolerance, but 7 and P with it, although the PDT2 chunk is identical.
  struct Caso {
    const char *nombre;
    std::string fichero;
    bool tolera;
    int esperado;
    const char *nombreLeido;
  } casos[] = {
      {"sin AUTR", Form("DPRO", Bloque("PDT2", pdt2)), false, 0, "P"},
      {"sin PDT2", Form("DPRO", nuevo), false, 5, ""},
      {"otro tipo", Form("DSAL", Bloque("PDT2", pdt2)), false, 1, ""},
      {"nuevo sin tolerancia", Form("DPRO", nuevo + Bloque("PDT2", pdt2)), false, 5, ""},
      {"nuevo con tolerancia", Form("DPRO", nuevo + Bloque("PDT2", pdt2)), true, 7, "P"},
      {"PDAT antiguo", Form("DPRO", Bloque("PDAT", pdat)), false, 0, "Viejo"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PonToleraVersionNueva(c.tolera);
    auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "PROY.DAT", c.fichero);
    Proyecto leido;
    EXPECT_EQ(CargaProyecto(ruta, &leido), c.esperado);
    EXPECT_EQ(leido.nombre, c.nombreLeido);
    if (c.esperado == 0 || c.esperado == 7) {
      ASSERT_TRUE(leido.proyectista);
      EXPECT_EQ(leido.proyectista->proyectista, "");
      ASSERT_TRUE(leido.objetivo);
    }
    if (std::string(c.nombre) == "PDAT antiguo") {
      EXPECT_EQ(leido.numPlanos, 3);
      EXPECT_EQ(leido.precioRotuloGenerico, 7.0);
      EXPECT_EQ(leido.carpeta, "dir");
      EXPECT_EQ(leido.objetivo->alturaSegundoPlano, -1.0);
      EXPECT_EQ(leido.objetivo->normalPuntosSeguridad[2], 1.0);
      EXPECT_EQ(leido.objetivo->uniformidadRecorridos, 40.0);
    }
    LiberaContenidoProyecto(&leido);
  }
}

TEST_F(FicheroProyectoPrueba, ElListadoMarcaLosNuevosYRestauraElInterruptor) {
  fs::path carpeta = CarpetaPrueba() / "proyectos";
  // Folders are made out of order and one is hidden, so the listing has to sort them and skip
  // .oculto. With sin-proyecto left out too, a-otro, b-normal and nuevo make 3.
  for (const char *n : {"b-normal", "a-otro", ".oculto"}) {
    fs::create_directories(carpeta / n);
    proyecto.nombre = std::string("Proyecto ") + n;
    ASSERT_EQ(GuardaProyecto(carpeta / n / "PROY.DAT", &proyecto), 0);
  }
  fs::create_directories(carpeta / "sin-proyecto");
  fs::create_directories(carpeta / "nuevo");
  std::string pdt2 = U16LE(58) + Ceros(56) + "N" + Ceros(3);
  EscribeFicheroPrueba(
      carpeta / "nuevo" / "PROY.DAT",
      Form("DPRO", Bloque("VERS", DatosVers("20150708", "29990101", "X")) + Bloque("PDT2", pdt2)));
  // Even with tolerance off the newer project is listed under its own name, so the listing has to
  // read it tolerantly and then put the switch back as it was set here.
  for (const bool tolera : {true, false}) {
    SCOPED_TRACE(tolera);
    PonToleraVersionNueva(tolera);
    Lista *l = ListaProyectosDirectorio(carpeta);
    EXPECT_EQ(ObtenToleraVersionNueva(), tolera);
    ASSERT_EQ(ListaObtenNumElementos(l), 3);
    auto *e1 = static_cast<EntradaListaProyectos *>(ListaObtenElemento(l, 1));
    EXPECT_EQ(e1->carpeta, "a-otro");
    EXPECT_EQ(e1->estado, ENTRADA_PROYECTO_LEIDO);
    EXPECT_STREQ(ObtenNombreEntradaProyecto(e1), "Proyecto a-otro");
    EXPECT_EQ(ListaBusca(l, "Proyecto b-normal"), ListaObtenElemento(l, 2));
    // A project of a newer version is listed under the name it holds, marked.
    auto *e3 = static_cast<EntradaListaProyectos *>(ListaObtenElemento(l, 3));
    EXPECT_EQ(e3->carpeta, "nuevo");
    EXPECT_EQ(e3->nombreProyecto, "N");
    EXPECT_EQ(e3->estado, ENTRADA_PROYECTO_VERSION_NUEVA);
    EXPECT_STREQ(ObtenNombreEntradaProyecto(e3), "N (versión más reciente)");
    ListaDestruye(l);
  }
  // A missing folder is created and listed empty.
  Lista *l = ListaProyectosDirectorio(CarpetaPrueba() / "nueva");
  EXPECT_EQ(ListaObtenNumElementos(l), 0);
  EXPECT_TRUE(fs::is_directory(CarpetaPrueba() / "nueva"));
  ListaDestruye(l);
}

// A project file that does not read leaves its project in the listing, marked damaged and named by
// its folder, whatever happened to the file.
TEST_F(FicheroProyectoPrueba, ElListadoMarcaLosProyectosDannados) {
  const fs::path carpeta = CarpetaPrueba() / "proyectos";
  fs::create_directories(carpeta / "sano");
  ASSERT_EQ(GuardaProyecto(carpeta / "sano" / "PROY.DAT", &proyecto), 0);
  const std::string sano = LeeFicheroPrueba(carpeta / "sano" / "PROY.DAT");
  // The patches below need bytes 4 to 19. The form's tag, length and type and the first chunk's
  // tag take 4 bytes each, so that chunk's length starts at 16. A much shorter file would not hold
  // those fields.
  ASSERT_GT(sano.size(), 40u);
  std::string enorme = sano;
  enorme.replace(4, 4, U32LE(0xFFFFFFF0u)); // the whole file claims almost 4 GB
  std::string datoEnorme = sano;
  // The first chunk inside the form (its VERS) claims almost 4 GB.
  datoEnorme.replace(16, 4, U32LE(0xFFFFFFF0u));
  const struct {
    const char *carpeta;
    std::string bytes;
  } casos[] = {
      {"cortado", sano.substr(0, sano.size() / 2)},
      {"cortado-en-la-cabecera", sano.substr(0, 6)},
      {"vacio", ""},
      {"sobrescrito", std::string(sano.size(), 'x')},
      {"longitud-enorme", enorme},
      {"bloque-enorme", datoEnorme},
  };
  for (const auto &c : casos) {
    fs::create_directories(carpeta / c.carpeta);
    EscribeFicheroPrueba(carpeta / c.carpeta / "PROY.DAT", c.bytes);
  }
  Lista *l = ListaProyectosDirectorio(carpeta);
  // One more than the damaged cases, for sano: no broken file may drop its project or stop the
  // others from being listed.
  ASSERT_EQ(ListaObtenNumElementos(l), static_cast<int32_t>(std::size(casos)) + 1);
  for (const EntradaListaProyectos *e : Elementos<const EntradaListaProyectos>(l)) {
    SCOPED_TRACE(e->carpeta);
    if (e->carpeta == "sano") {
      EXPECT_EQ(e->estado, ENTRADA_PROYECTO_LEIDO);
      EXPECT_STREQ(ObtenNombreEntradaProyecto(e), "Hospital");
      continue;
    }
    EXPECT_EQ(e->estado, ENTRADA_PROYECTO_DANNADO);
    EXPECT_EQ(e->nombreProyecto, e->carpeta);
    EXPECT_EQ(std::string(ObtenNombreEntradaProyecto(e)), e->carpeta + " (dañado)");
  }
  ListaDestruye(l);
}

} // namespace
