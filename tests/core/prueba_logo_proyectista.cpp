/*
 * Checks how a designer's logo is recognised by file name, found in a folder, deleted, and carried
 * into a new project. A format is an index from 0 to 4, with 5 for every other name, and the same
 * order decides which logo wins a search. The first tests work on a scratch folder, while the
 * fixture-based ones open projects and follow the logo from the user folder to the working folder.
 * The list of shown message boxes and the copy hook outlive a single call, so tests that use them
 * clear or reset them.
 */
#include "core/logo_proyectista.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos_prueba.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/sin_privilegios_prueba.h"
#include "core/utilidades_ficheros.h"

namespace fs = std::filesystem;

TEST(LogoProyectista, FormatoPorLaUltimaExtension) {
  struct Caso {
    const char *fichero;
    int formato;
  } casos[] = {
      {"logo.jpeg", 0}, {"logo.Jpeg", 0}, {"LOGO.JPEG", 0},        {"logo.jpg", 1},        {"x.BMP", 2},
      {"x.wmf", 3},     {"a.b.emf", 4},   {"a.emf.txt", 5},        {"sinpunto", 5},        {"x.jpe", 5},
      {"", 5},          {nullptr, 5},     {"dir.jpg/sinpunto", 5}, {"dir.x\\logo.bmp", 2},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(FormatoLogo(c.fichero), c.formato) << (c.fichero ? c.fichero : "null");
}

TEST(LogoProyectista, NombresDeLosFormatos) {
  const char *nombres[] = {"proyectista.jpeg", "proyectista.jpg", "proyectista.bmp", "proyectista.wmf",
                           "proyectista.emf"};
  for (int f = 0; f < 5; ++f) {
    // The assertion ends the test here if the optional is empty, before the next line dereferences
    // it.
    ASSERT_TRUE(NombreLogoProyectista(f).has_value());
    EXPECT_EQ(*NombreLogoProyectista(f), nombres[f]);
    EXPECT_EQ(FormatoLogo(nombres[f]), f); // each name's own format
  }
  // 5 is a valid answer from FormatoLogo but has no file name, so both ends just outside 0 to 4
  // must give an empty result.
  EXPECT_FALSE(NombreLogoProyectista(5).has_value());
  EXPECT_FALSE(NombreLogoProyectista(-1).has_value());
}

TEST(LogoProyectista, BuscaTomaElPrimerFormatoEnOrden) {
  const fs::path carpeta = CarpetaPrueba() / "logos";
  fs::create_directories(carpeta);
  EXPECT_FALSE(BuscaLogoProyectista(carpeta).has_value());
  EscribeFicheroPrueba(carpeta / "proyectista.emf", "e");
  // This has format 1, ahead of the emf's 4, yet it must not win because its base name differs.
  EscribeFicheroPrueba(carpeta / "otro.jpg", "o");
  EXPECT_EQ(BuscaLogoProyectista(carpeta), carpeta / "proyectista.emf");
  EscribeFicheroPrueba(carpeta / "Proyectista.BMP", "b"); // found whatever its letter case
  // Format 2 beats the emf's 4 although the emf was written first, and the returned path keeps the
  // letter case found on disk.
  EXPECT_EQ(BuscaLogoProyectista(carpeta), carpeta / "Proyectista.BMP");
  EXPECT_FALSE(BuscaLogoProyectista(CarpetaPrueba() / "no-existe").has_value());
}

TEST(LogoProyectista, BorraTodosLosLogosYNadaMas) {
  const fs::path carpeta = CarpetaPrueba() / "logos";
  fs::create_directories(carpeta);
  EscribeFicheroPrueba(carpeta / "otro.jpg", "o");
  // Nothing to delete counts as success: the result is 0 and no box appears.
  EXPECT_EQ(BorraLogosProyectista(carpeta), 0);
  EXPECT_TRUE(ObtenCajasMostradas().empty());

  EscribeFicheroPrueba(carpeta / "proyectista.jpeg", "j");
  EscribeFicheroPrueba(carpeta / "PROYECTISTA.WMF", "w");
  EscribeFicheroPrueba(carpeta / "proyectista.emf", "e");
  fs::create_directories(carpeta / "proyectista.bmp"); // a folder is no logo file
  EXPECT_EQ(BorraLogosProyectista(carpeta), 3);
  // The proyectista.bmp folder is still there, so the search has to skip folders too.
  EXPECT_FALSE(BuscaLogoProyectista(carpeta).has_value());
  EXPECT_TRUE(fs::exists(carpeta / "otro.jpg"));
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

TEST(LogoProyectista, UnLogoQueNoSePuedeBorrarSeDiceConSuCarpeta) {
  AbreCarpetaPruebaAlHijo();
  const fs::path carpeta = CarpetaPrueba() / "logos";
  EscribeFicheroPrueba(carpeta / "proyectista.jpg", "j");
  EscribeFicheroPrueba(carpeta / "proyectista.bmp", "b");
  // Without write permission on the folder, its entries can be listed but not removed. A
  // privileged user would bypass these bits, hence the unprivileged run below.
  fs::permissions(carpeta, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::optional<std::string> visto = EjecutaSinPrivilegios([&] {
    LimpiaCajasMostradas();
    const int r = BorraLogosProyectista(carpeta);
    // The result and each box are packed into one string, result first, so the checks outside need
    // only that value.
    std::string t = std::to_string(r);
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
      t += "|" + c.titulo + "|" + std::to_string(c.tipo) + "|" + c.texto;
    return t;
  });
  // Write access comes back before the assertion, which could otherwise leave the test with the
  // folder still locked.
  fs::permissions(carpeta, fs::perms::owner_all);
  ASSERT_TRUE(visto.has_value());
  const std::string cola = "\n\nDirectorio: " + carpeta.string();
  const std::string caja =
      "|ERROR|" + std::to_string(MB_OK | MB_ICONEXCLAMATION) + "|No se ha podido borrar el fichero:\n ";
  // Both failures share one box, with names joined by a comma. Directory listing order is
  // unspecified, so either order is accepted.
  EXPECT_TRUE(*visto == "-1" + caja + "proyectista.jpg,proyectista.bmp" + cola ||
              *visto == "-1" + caja + "proyectista.bmp,proyectista.jpg" + cola)
      << *visto;
  EXPECT_TRUE(fs::exists(carpeta / "proyectista.jpg"));
}

using LogoEnProyectoNuevo = GestorProyectosPrueba;

TEST_F(LogoEnProyectoNuevo, UnProyectoNuevoTomaElLogoDeLaCarpetaDeUsuario) {
  ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
  EXPECT_FALSE(HayLogoProyectista());

  EscribeFicheroPrueba(fs::path(ObtenCarpetaUsuario()) / "Proyectista.Jpg", "logo del usuario");
  // Opening again with the logo now in the user folder is what brings it in; the first open found
  // none.
  ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
  ASSERT_TRUE(HayLogoProyectista());
  EXPECT_EQ(*ObtenLogoProyectista(), fs::path(ObtenDirTrabajo()) / "Proyectista.Jpg");
  EXPECT_EQ(LeeFicheroPrueba(*ObtenLogoProyectista()), "logo del usuario");
}

TEST_F(LogoEnProyectoNuevo, UnLogoQueNoSeCopiaHaceFallarElProyectoNuevo) {
  // A logo that cannot be read: the copy fails and the new project is not set up.
  EscribeFicheroPrueba(fs::path(ObtenCarpetaUsuario()) / "proyectista.jpeg", "logo");
  // Returning false makes that step fail, so only reads are refused.
  PonGanchoCopiaFichero([](OperacionCopia op, size_t) { return op != OperacionCopia::LECTURA; });
  // The direct call shows the copy's own error, -2, which AbreProyecto then reports as its own
  // code.
  EXPECT_EQ(CopiaLogoProyectistaADirTrabajo(), -2);
  EXPECT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_SIN_DIR_TRABAJO);
  PonGanchoCopiaFichero(nullptr);
  EXPECT_FALSE(fs::exists(fs::path(ObtenDirTrabajo()) / "PROY.DAT"));
}

// A copy hook that an earlier test left behind (here refusing every read) ends with that test: the
// next project still copies the designer's logo into the working folder.
TEST_F(LogoEnProyectoNuevo, UnGanchoDeCopiaDeUnaPruebaAnteriorNoLlegaAlLogoDelProyectoNuevo) {
  PonGanchoCopiaFichero([](OperacionCopia op, size_t) { return op != OperacionCopia::LECTURA; });
  RestableceEstadoPruebas();
  // Repeats by hand the setup the framework would run before a next test; the wrapper stops this
  // test if that setup fails fatally.
  ASSERT_NO_FATAL_FAILURE(SetUp());
  EscribeFicheroPrueba(fs::path(ObtenCarpetaUsuario()) / "proyectista.jpeg", "logo");
  ASSERT_EQ(AbreProyecto(nullptr), 0);
  ASSERT_TRUE(HayLogoProyectista());
  EXPECT_EQ(LeeFicheroPrueba(*ObtenLogoProyectista()), "logo");
}
