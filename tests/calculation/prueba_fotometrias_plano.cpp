// The photometry list of a plan read from the project database, and the copying of photometric
// files into a project's folder.
#include "calculation/fotometrias_plano.h"

#include "comun/entorno_pruebas.h"
#include "core/gestor_proyectos.h"
#include "core/proyecto.h"
#include "database/estructura_base_datos.h"
#include "database/modulo_datos_oledb.h"
#include "platform/conexion_base_datos.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>

namespace fs = std::filesystem;

namespace {

// A project database with products and placements, the sample photometric files as the
// catalogue's folder, and the project's DISTLUM folder (not created yet).
class FotometriasPlano : public ::testing::Test {
protected:
  void SetUp() override {
    catalogo_ = CarpetaPrueba() / "catalogo";
    fs::create_directories(catalogo_);
    for (const char *f : {"ISOTROPA.NRL", "LAMBERT.NRL", "ASIMETRICA.NRL"})
      fs::copy_file(CarpetaFuentes() / "data" / "FOTO" / f, catalogo_ / f);
    distlum_ = CarpetaPrueba() / "trabajo" / "DISTLUM";
    PonCarpetasFotometrias(distlum_, catalogo_);

    base_ = CarpetaPrueba() / "proyecto.mdb";
    ConexionBaseDatos::CreaBaseDatosVacia(base_);
    CreaModuloDatos();
    ASSERT_TRUE(ModuloDatosOLEDB->PonBaseDatos(base_.c_str()));
    for (const char *t : {"PRODUCTOS", "PRODUCTOSUTILIZADOS"})
      ASSERT_EQ(ModuloDatosOLEDB->CreaTabla(t, BuscaEstructuraTabla(t)), 0) << t;
    ConexionBaseDatos bd;
    bd.PonFichero(base_);
    bd.Abre();
    const struct {
      int codProd;
      const char *referencia, *codigo, *fichero;
    } productos[] = {
        {1, "LUM-A", "C1", "isotropa.nrl"},
        {2, "LUM-B", "C2", "ISOTROPA.NRL"},
        {3, "LUM-C", "C3", "LAMBERT.NRL"},
        {4, "LUM-D", "C4", "ASIMETRICA.NRL"},
        {5, "LUM-E", "C5", nullptr},
        {6, "LUM-F", "C6", "NOEXISTE.NRL"},
        {7, "LUM-G", "C7", ""},
    };
    for (const auto &p : productos)
      bd.Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, FichNarel) VALUES (?, ?, ?, ?)",
                 {static_cast<double>(p.codProd), std::string(p.referencia), std::string(p.codigo),
                  p.fichero ? ValorBaseDatos(std::string(p.fichero)) : ValorBaseDatos()});
    // Plan P1 places A twice, B, C, E, F and G; plan P2 places D only.
    const struct {
      const char *id, *plano;
      int codProd;
    } colocados[] = {{"a1", "P1", 1}, {"a2", "P1", 1}, {"b", "P1", 2}, {"c", "P1", 3},
                     {"e", "P1", 5},  {"f", "P1", 6},  {"g", "P1", 7}, {"d", "P2", 4}};
    for (const auto &c : colocados)
      bd.Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CodProd) VALUES (?, ?, ?)",
                 {std::string(c.id), std::string(c.plano), static_cast<double>(c.codProd)});
  }
  static std::set<std::string> Ficheros(const fs::path &carpeta) {
    std::set<std::string> nombres;
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(carpeta, ec))
      nombres.insert(e.path().filename().string());
    return nombres;
  }
  fs::path catalogo_, distlum_, base_;
};

} // namespace

TEST_F(FotometriasPlano, CargaLosFicherosDeLosProductosColocadosEnElPlano) {
  // A and B share one file (names differ only in case); the missing file is skipped.
  EXPECT_EQ(CargaFotometriasPlano("P1"), 2);
  EXPECT_NE(BuscaFotometria("ISOTROPA.NRL"), nullptr);
  EXPECT_NE(BuscaFotometria("lambert.nrl"), nullptr);
  EXPECT_EQ(BuscaFotometria("ASIMETRICA.NRL"), nullptr); // placed on another plan only
  EXPECT_EQ(BuscaFotometria("NOEXISTE.NRL"), nullptr);

  // Loading another plan replaces the list.
  EXPECT_EQ(CargaFotometriasPlano("P2"), 1);
  EXPECT_NE(BuscaFotometria("asimetrica.nrl"), nullptr);
  EXPECT_EQ(BuscaFotometria("LAMBERT.NRL"), nullptr);
  EXPECT_EQ(CargaFotometriasPlano("SIN-PRODUCTOS"), 0);
}

TEST_F(FotometriasPlano, SinConsultaPosibleNoQuedaLista) {
  ASSERT_EQ(CargaFotometriasPlano("P1"), 2);
  EXPECT_EQ(CargaFotometriasPlano(nullptr), -1);
  EXPECT_EQ(BuscaFotometria("LAMBERT.NRL"), nullptr);

  // A database without the placements table: the query fails.
  ASSERT_EQ(CargaFotometriasPlano("P1"), 2);
  {
    ConexionBaseDatos bd;
    bd.PonFichero(base_);
    bd.Abre();
    bd.Ejecuta("DROP TABLE PRODUCTOSUTILIZADOS");
  }
  ModuloDatosOLEDB->DesconectaMDB();
  EXPECT_EQ(CargaFotometriasPlano("P1"), -1);
  EXPECT_EQ(BuscaFotometria("LAMBERT.NRL"), nullptr);
  EXPECT_EQ(CopiaFotometriasADir(nullptr, "LUM-C", distlum_), 0);

  DestruyeModuloDatos();
  EXPECT_EQ(CargaFotometriasPlano("P1"), -1);
  EXPECT_EQ(CopiaFotometriasADir(nullptr, nullptr, distlum_), -1);
}

TEST_F(FotometriasPlano, CopiaPorReferenciaOCodigo) {
  struct Caso {
    const char *nombre;
    const char *codigo, *referencia;
    int resultado;
    std::set<std::string> copiados;
  } casos[] = {
      {"una referencia", nullptr, "LUM-C", 0, {"LAMBERT.NRL"}},
      {"referencia y codigo", "C3", "LUM-C", 0, {"LAMBERT.NRL"}},
      {"codigo de otra referencia", "C4", "LUM-C", 0, {}},
      {"codigo solo", "C4", nullptr, 0, {"ASIMETRICA.NRL"}},
      {"sin fichero", nullptr, "LUM-E", 0, {}},
      {"fichero vacio", nullptr, "LUM-G", 0, {}},
      {"fichero que falta", nullptr, "LUM-F", -1, {}},
      {"referencia desconocida", nullptr, "NADA", 0, {}},
  };
  int i = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    const fs::path destino = CarpetaPrueba() / ("destino" + std::to_string(i++));
    EXPECT_EQ(CopiaFotometriasADir(c.codigo, c.referencia, destino), c.resultado);
    EXPECT_TRUE(fs::is_directory(destino));
    EXPECT_EQ(Ficheros(destino), c.copiados);
  }
}

TEST_F(FotometriasPlano, CopiaTodoAlDistlumDelProyecto) {
  // One file missing: the others are still copied and the result says it failed. The two names
  // of the same file give one copy (the second finds the first in place).
  EXPECT_EQ(CopiaFotometriasADir(nullptr, nullptr, distlum_), -1);
  std::set<std::string> minusculas;
  for (std::string n : Ficheros(distlum_)) {
    for (char &ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    minusculas.insert(n);
  }
  EXPECT_EQ(minusculas, (std::set<std::string>{"asimetrica.nrl", "isotropa.nrl", "lambert.nrl"}));
  EXPECT_EQ(LeeFicheroPrueba(distlum_ / "LAMBERT.NRL"), LeeFicheroPrueba(catalogo_ / "LAMBERT.NRL"));
}

TEST_F(FotometriasPlano, EnSuSitioSoloSeSustituyeElFicheroDannado) {
  fs::create_directories(distlum_);
  // A sound file already in place stays as it is, even when the catalogue's differs.
  fs::copy_file(catalogo_ / "ISOTROPA.NRL", distlum_ / "LAMBERT.NRL");
  EXPECT_EQ(CopiaFotometriasADir(nullptr, "LUM-C", distlum_), 0);
  EXPECT_EQ(LeeFicheroPrueba(distlum_ / "LAMBERT.NRL"), LeeFicheroPrueba(catalogo_ / "ISOTROPA.NRL"));

  // A damaged one is replaced from the catalogue's folder.
  EscribeFicheroPrueba(distlum_ / "LAMBERT.NRL", std::string(600, '\x7f'));
  ASSERT_EQ(CompruebaFicheroFotometria(distlum_ / "LAMBERT.NRL"), 1);
  EXPECT_EQ(CopiaFotometriasADir("C3", "LUM-C", distlum_), 0);
  EXPECT_EQ(LeeFicheroPrueba(distlum_ / "LAMBERT.NRL"), LeeFicheroPrueba(catalogo_ / "LAMBERT.NRL"));
  EXPECT_EQ(Ficheros(distlum_), (std::set<std::string>{"LAMBERT.NRL"}));
}

TEST_F(FotometriasPlano, ElDistlumDelProyectoCuentaSoloUnaVezGuardado) {
  // The real folders: the working folder's DISTLUM and the program's DATOS/FOTO.
  const fs::path programa = CarpetaPrueba() / "programa";
  setenv("ORBEL_DIR_PROGRAMA", programa.c_str(), 1);
  PonCarpetasFotometrias({}, catalogo_);
  ReiniciaProyecto();
  const fs::path distlum = fs::path(ObtenDirTrabajo()) / "DISTLUM";
  fs::create_directories(distlum);
  fs::copy_file(catalogo_ / "LAMBERT.NRL", distlum / "isotropa.nrl");
  EscribeFicheroPrueba(programa / "DATOS" / "FOTO" / "SOLO.NRL",
                       LeeFicheroPrueba(catalogo_ / "ISOTROPA.NRL"));

  ObtenProyecto()->guardado = 0;
  EXPECT_EQ(ObtenRutaFotometria("ISOTROPA.NRL"), catalogo_ / "ISOTROPA.NRL") << "never saved";
  ObtenProyecto()->guardado = 1;
  EXPECT_EQ(ObtenRutaFotometria("ISOTROPA.NRL"), distlum / "isotropa.nrl");
  EXPECT_EQ(ObtenRutaFotometria("lambert.nrl"), catalogo_ / "LAMBERT.NRL");
  EXPECT_EQ(ObtenRutaFotometria("solo.nrl"), programa / "DATOS" / "FOTO" / "SOLO.NRL")
      << "found in DATOS/FOTO even with the project's DISTLUM there";
  EXPECT_EQ(ObtenRutaFotometria("FALTA.NRL"), programa / "DATOS" / "FOTO" / "FALTA.NRL")
      << "the last folder, whether the file exists or not";
  EXPECT_EQ(ObtenRutaFotometria("../../FOTO/SOLO.NRL"), programa / "DATOS" / "FOTO" / "SOLO.NRL")
      << "a name from data never leaves the folders";
  EXPECT_TRUE(ObtenRutaFotometria("").empty());

  unsetenv("ORBEL_DIR_PROGRAMA");
}
