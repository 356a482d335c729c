// The report options file and the observations memo read by a user who may read them but not
// write them (a shared installation, a project copied from a read-only medium): both are opened
// for reading only, so their contents come through. A file the user cannot even read leaves the
// report options in force (what was last set), never an empty record. Run as an unprivileged
// user in a child process, so that the file permissions count whoever runs the tests.
#include "core/carpetas_configuracion.h"
#include "core/observaciones.h"
#include "core/opciones_informe.h"

#include "comun/entorno_pruebas.h"
#include "opciones_informe_prueba.h"
#include "sin_privilegios_prueba.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A record no default has: word i holds i + 2.
OpcionesInforme Patron(int desplazamiento) {
  OpcionesInforme o{};
  for (int i = 0; i < NUM_OPCIONES_INFORME; ++i) o.opcion[i] = i + desplazamiento;
  return o;
}

std::string Texto(const OpcionesInforme &o) {
  std::ostringstream s;
  for (int i = 0; i < NUM_OPCIONES_INFORME; ++i) s << o.opcion[i] << ' ';
  return s.str();
}

class FicherosSoloLectura : public OpcionesInformePrueba {
protected:
  void SetUp() override {
    OpcionesInformePrueba::SetUp();
    AbreCarpetaPruebaAlHijo();
  }
  // Every folder from the test folder down to `carpeta` open to the child for reading.
  static void AbreCamino(const fs::path &carpeta) {
    for (fs::path p = carpeta; p != CarpetaPrueba() && p.has_parent_path(); p = p.parent_path())
      ::chmod(p.c_str(), 0755);
  }
};

// The user's INFORME.CFG in read-only mode (0444) or unreadable (0000). Readable, its words are
// what the caller gets; unreadable, the caller gets the record last set, which a save that could
// not write the file still made the one in force.
TEST_F(FicherosSoloLectura, OpcionesDelInformeSoloLecturaOIlegibles) {
  const struct {
    mode_t modo;
    bool guardaAntes; // a save (refused by the file) before the load
    int esperado;     // the offset of the pattern the caller gets
  } casos[] = {
      {0444, false, 2},
      {0444, true, 2},
      {0000, true, 7},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(testing::Message() << "mode " << std::oct << c.modo << " save " << c.guardaAntes);
    fs::create_directories(usuario_.parent_path());
    EscribeFicheroPrueba(usuario_, SerializaOpcionesInforme(Patron(2)));
    ASSERT_EQ(::chmod(usuario_.c_str(), c.modo), 0);
    AbreCamino(usuario_.parent_path());
    const std::optional<std::string> visto = EjecutaSinPrivilegios([&] {
      std::string guardado;
      if (c.guardaAntes) guardado = GuardaOpcionesInforme(Patron(7)) ? "escrito " : "no escrito ";
      OpcionesInforme o{};
      CargaOpcionesInforme(&o);
      return guardado + Texto(o);
    });
    ASSERT_TRUE(visto.has_value()) << "the unprivileged child did not run";
    EXPECT_EQ(*visto, std::string(c.guardaAntes ? "no escrito " : "") + Texto(Patron(c.esperado)));
    ASSERT_EQ(::chmod(usuario_.c_str(), 0644), 0);
    EXPECT_EQ(LeeFicheroPrueba(usuario_), SerializaOpcionesInforme(Patron(2))) << "the file is untouched";
  }
}

// The observations memo of a project in a read-only file is read whole.
TEST_F(FicherosSoloLectura, ObservacionesEnUnFicheroSoloLectura) {
  const fs::path carpeta = CarpetaPrueba() / "PROYTMP";
  const std::string memo = "Revisar la escalera\r\nnorte";
  EscribeFicheroPrueba(carpeta / "OBSERVACIONES.TXT", memo);
  ASSERT_EQ(::chmod((carpeta / "OBSERVACIONES.TXT").c_str(), 0444), 0);
  AbreCamino(carpeta);
  const std::optional<std::string> visto =
      EjecutaSinPrivilegios([&] { return LeeObservaciones(carpeta).value_or("<nada>"); });
  ASSERT_TRUE(visto.has_value()) << "the unprivileged child did not run";
  EXPECT_EQ(*visto, memo);
}

} // namespace
