/*
 * Checks the joining of one RTF file onto the end of another, through real files in the test's
 * folder. Each case writes a fresh destination and source, runs the join, then compares the return
 * code and the bytes left on disk. Success must change the destination alone; a failure must leave
 * its earlier content intact.
 */
#include "rtf/annade_fichero_rtf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "comun/entorno_pruebas.h"

namespace {
struct Union {
  std::filesystem::path a, b;
};
// Both names are fixed, so each call replaces the previous case's pair and no case builds on an
// earlier join.
Union Prepara(const std::string &a, const std::string &b) {
  return {EscribeFicheroPrueba(CarpetaPrueba() / "informe.rtf", a),
          EscribeFicheroPrueba(CarpetaPrueba() / "presupuesto.rtf", b)};
}
} // namespace

TEST(AnnadeFicheroRTF, UneElSegundoComoSeccionNueva) {
  const struct {
    std::string a, b, esperado;
  } casos[] = {
      {"{\\rtf1 a}\n", "{\\rtf1 b}", "{\\rtf1 a{\\sect}\\sectd \\rtf1 b}"},
      // A tail after destino's last brace longer than the appended text does not survive.
      {"{\\rtf1 a}\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n", "{b}", "{\\rtf1 a{\\sect}\\sectd b}"},
      {"{\\rtf1 {x}a}", "\n{\\rtf1 {y}b}\n", "{\\rtf1 {x}a{\\sect}\\sectd \\rtf1 {y}b}\n"},
  };
  for (const auto &c : casos) {
    const Union u = Prepara(c.a, c.b);
    EXPECT_EQ(AnnadeFicheroRTF(u.a, u.b), 0);
    // The destination loses its last brace and what follows, the section break goes in, and the
    // source follows from after its first brace: "{\rtf1 a" + "{\sect}\sectd " + "\rtf1 b}". The
    // source's own last brace closes the joined document.
    EXPECT_EQ(LeeFicheroPrueba(u.a), c.esperado);
    EXPECT_EQ(LeeFicheroPrueba(u.b), c.b);
  }
  // Nothing but the two documents is left in the folder.
  int ficheros = 0;
  for (const auto &e : std::filesystem::directory_iterator(CarpetaPrueba())) ficheros += e.is_regular_file();
  EXPECT_EQ(ficheros, 2);
}

TEST(AnnadeFicheroRTF, UnFalloDejaElDestinoComoEstaba) {
  const struct {
    std::string a, b;
    int esperado;
  } casos[] = {
      {"sin llave de cierre", "{b}", -5},
      {"{\\rtf1 a}\n", "sin llave de apertura", -6},
  };
  // -5 means the destination has no closing brace, -6 that the source has no opening one.
  for (const auto &c : casos) {
    const Union u = Prepara(c.a, c.b);
    EXPECT_EQ(AnnadeFicheroRTF(u.a, u.b), c.esperado);
    EXPECT_EQ(LeeFicheroPrueba(u.a), c.a);
  }
  const Union u = Prepara("{a}", "{b}");
  EXPECT_EQ(AnnadeFicheroRTF(u.a, CarpetaPrueba() / "no_existe.rtf"), -2);
  EXPECT_EQ(AnnadeFicheroRTF(CarpetaPrueba() / "no_existe.rtf", u.b), -2);
  EXPECT_EQ(AnnadeFicheroRTF("", u.b), -1);
  EXPECT_EQ(AnnadeFicheroRTF(u.a, ""), -1);
  EXPECT_EQ(LeeFicheroPrueba(u.a), "{a}");
  // A failed join must not create the missing destination either.
  EXPECT_FALSE(std::filesystem::exists(CarpetaPrueba() / "no_existe.rtf"));
}

TEST(AnnadeFicheroRTF, OrigenDeSoloLecturaYDestinoProtegido) {
  // Root ignores permission bits, so the -2 expected below would not come.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  using std::filesystem::perms;
  const Union u = Prepara("{a}", "{b}");
  std::filesystem::permissions(u.b, perms::owner_read);
  EXPECT_EQ(AnnadeFicheroRTF(u.a, u.b), 0); // the source is only read
  EXPECT_EQ(LeeFicheroPrueba(u.a), "{a{\\sect}\\sectd b}");
  std::filesystem::permissions(u.a, perms::owner_read);
  EXPECT_EQ(AnnadeFicheroRTF(u.a, u.b), -2);
  EXPECT_EQ(LeeFicheroPrueba(u.a), "{a{\\sect}\\sectd b}");
}
