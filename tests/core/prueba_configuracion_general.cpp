/*
 * Exercises loading and saving of the general settings: designer details, default lighting
 * objective and lists of standards. The fixture points the program at a scratch folder; the tests
 * plant files there or in the user's folder, call the load functions, and look at both the shared
 * configuration record and the files on disk. The record stays in memory between calls, so seeing
 * what was really stored takes a release and a new load.
 */
#include "core/configuracion_general.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "comun/entorno_pruebas.h"
#include "core/bloques_prueba.h"
#include "core/carpetas_configuracion.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"

namespace fs = std::filesystem;

namespace {

// The plain default-objective layout of old versions: a 256-byte name, six f64 and a u16.
std::string ObjetivoAntiguo(const std::string &nombre, double plano) {
  std::string n = nombre;
  // Pads with zeros, or cuts, to the fixed 256 bytes; the whole record is then 256 + 6 * 8 + 2 =
  // 306 bytes, with no tag in front.
  n.resize(256, '\0');
  return n + F64LE(plano) + F64LE(5) + F64LE(1) + F64LE(40) + F64LE(-1) + F64LE(0) + U16LE(0);
}

class ConfiguracionGeneralPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    programa = CarpetaPrueba() / "programa";
    fs::create_directories(programa / "DATOS");
    // Set before the user's folder is created and anything is loaded, so that every later call in
    // the test sees the scratch program folder.
    setenv("ORBEL_DIR_PROGRAMA", programa.c_str(), 1);
    ASSERT_EQ(CreaCarpetaUsuario(), 0);
    usuario = ObtenCarpetaUsuario();
  }
  // The environment outlives the fixture; without this, later tests in the same process would
  // still be sent to this folder.
  void TearDown() override { unsetenv("ORBEL_DIR_PROGRAMA"); }
  fs::path programa, usuario;
};

TEST_F(ConfiguracionGeneralPrueba, QorveCfgSeReescribeConMarcaMalaYCortaA255) {
  // The length is right, 4 + 1792 bytes, and only the mark is wrong; that is enough for the load
  // to replace the file with an empty record.
  EscribeFicheroPrueba(usuario / "QORVE.CFG", "XXXX" + std::string(1792, 'a'));
  CargaConfiguracionGeneral();
  std::string f = LeeFicheroPrueba(usuario / "QORVE.CFG");
  ASSERT_EQ(f.size(), kTamFicheroProyectista);
  EXPECT_EQ(f, "FKLX" + std::string(1792, '\0'));
  ASSERT_TRUE(ObtenConfiguracionGeneral()->proyectista);
  EXPECT_EQ(ObtenConfiguracionGeneral()->proyectista->proyectista, "");

  Proyectista p;
  p.proyectista = std::string(300, 'x');
  p.correo = "a@b.es";
  SustituyeProyectista(&p);
  GuardaProyectista();
  EXPECT_EQ(ObtenDatosProyectista()->proyectista.size(), 300u); // the record in memory keeps it
  EXPECT_EQ(LeeFicheroPrueba(usuario / "QORVE.CFG").size(), kTamFicheroProyectista);
  // Drops the record in memory so that the next load has to read the disk, where the 300 letters
  // are down to 255.
  LiberaConfiguracionGeneral();
  CargaConfiguracionGeneral();
  EXPECT_EQ(ObtenConfiguracionGeneral()->proyectista->proyectista, std::string(255, 'x'));
  EXPECT_EQ(ObtenConfiguracionGeneral()->proyectista->correo, "a@b.es");
  EXPECT_EQ(ObtenDatosProyectista()->correo, "a@b.es");
}

TEST_F(ConfiguracionGeneralPrueba, LaMigracionPrefiereElFicheroMasNuevo) {
  // Each source carries its own iluminanciaPlano, so the value loaded tells which one won: 4 for
  // OBJET_V4.DEF, 1 for OBJET.DEF, 7 for DATOS, and 0.2, the built-in default, when there is no
  // file.
  struct Caso {
    const char *nombre;
    bool v4, antiguo, datos;
    double esperado;
  } casos[] = {
      {"V4 y el antiguo", true, true, true, 4.0},
      {"solo el antiguo", false, true, true, 1.0},
      {"solo DATOS", false, false, true, 7.0},
      {"ninguno", false, false, false, 0.2},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    // The load of the previous case wrote OBJET_V5.DEF here; left in place, it could be read
    // instead of the files planted below.
    for (const char *n : {"OBJET_V5.DEF", "OBJET_V4.DEF", "OBJET.DEF"}) fs::remove(usuario / n);
    fs::remove(programa / "DATOS" / "OBJET_V5.DEF");
    if (c.v4) EscribeFicheroPrueba(usuario / "OBJET_V4.DEF", ObjetivoAntiguo("V4", 4.0));
    if (c.antiguo) EscribeFicheroPrueba(usuario / "OBJET.DEF", ObjetivoAntiguo("V1", 1.0));
    if (c.datos) {
      ObjetivoIluminacion *o = CreaObjetivoIluminacionPorDefecto();
      o->iluminanciaPlano = 7.0;
      // The save goes to the path set here, which gives DATOS a file in the current form without
      // spelling out its bytes.
      PonFicheroObjetivosDefecto(programa / "DATOS" / "OBJET_V5.DEF");
      ASSERT_EQ(GuardaObjetivoIluminacionDefecto(o), 0);
      LiberaObjetivoIluminacion(o);
    }
    CargaObjetivosPorDefecto();
    ASSERT_TRUE(ObtenObjetivoIluminacionDefecto());
    EXPECT_EQ(ObtenObjetivoIluminacionDefecto()->iluminanciaPlano, c.esperado);
    // Whatever it came from, the user's file now has the current form.
    EXPECT_EQ(LeeFicheroPrueba(usuario / "OBJET_V5.DEF").substr(8, 4), "FOBJ");
    if (c.v4) {
      EXPECT_TRUE(fs::exists(usuario / "OBJET_V4.DEF")); // older files stay
    }
  }
}

// The DATOS folder the build writes is read by the program's own readers.
TEST_F(ConfiguracionGeneralPrueba, LosFicherosDeDatosInstaladosSeLeen) {
  fs::path datos = CarpetaBinarios() / "DATOS";
  if (!fs::exists(datos / "LSTNORM_V5.DEF")) GTEST_SKIP() << "DATOS has not been built";
  for (const char *n : {"OBJET_V5.DEF", "LSTNORM_V5.DEF", "LSTNORMSEN_V1.DEF", "QORVE.CFG"})
    fs::copy_file(datos / n, programa / "DATOS" / n);
  CargaObjetivosPorDefecto();
  CargaListasNormativas();
  CargaConfiguracionGeneral();
  const ConfiguracionGeneral *c = ObtenConfiguracionGeneral();
  ASSERT_EQ(ListaObtenNumElementos(c->normativas), 5);
  ASSERT_EQ(ListaObtenNumElementos(c->normativasSennalizacion), 5);
  for (const char *n : {"EN 1838", "CTE", "FRANCIA", "PORTUGAL", "BS-5266"}) {
    SCOPED_TRACE(n);
    ObjetivoIluminacion *o = BuscaObjetivoIluminacion(c->normativas, n);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->minimoRecorridos, 1.0);
    EXPECT_EQ(o->iluminanciaPuntosSeguridad, 5.0);
    ASSERT_TRUE(BuscaObjetivoSennalizacion(c->normativasSennalizacion, n));
  }
  EXPECT_EQ(BuscaObjetivoSennalizacion(c->normativasSennalizacion, "CTE")->regla, REGLA_CTE);
  EXPECT_EQ(ObtenObjetivoIluminacionDefecto()->iluminanciaPlano, 0.5);
  // Only DATOS was given a QORVE.CFG, so the one in the user's folder comes from the load.
  EXPECT_EQ(LeeFicheroPrueba(usuario / "QORVE.CFG").size(), kTamFicheroProyectista);
  EXPECT_EQ(c->proyectista->empresa, "");
}

} // namespace
