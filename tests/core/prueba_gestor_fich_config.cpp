/*
 * Splits a configuration file path into its parts and reads values into buffers of limited size,
 * checking the returned length, the terminator and that nothing lands just past the end.
 */
#include "core/gestor_fich_config.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(GestorFichConfig, PartesDeLaRuta) {
  GestorFichConfig g("/home/u/.local/share/Travenio/Orbel/Orbel.ini");
  EXPECT_STREQ(g.ObtenDirectorio(), "/home/u/.local/share/Travenio/Orbel");
  EXPECT_STREQ(g.ObtenNombreFichero(), "Orbel.ini");
  EXPECT_STREQ(g.ObtenRuta(), "/home/u/.local/share/Travenio/Orbel/Orbel.ini");
  // Without a folder in the path every part is empty, even the file name, and writing is refused.
  for (const char *sin_carpeta : {"Orbel.ini", "", static_cast<const char *>(nullptr)}) {
    GestorFichConfig s(sin_carpeta);
    EXPECT_STREQ(s.ObtenDirectorio(), "");
    EXPECT_STREQ(s.ObtenNombreFichero(), "");
    EXPECT_STREQ(s.ObtenRuta(), "");
    EXPECT_FALSE(s.EscribeValor("QORVE", "IDIOMA", "ES"));
  }
}

TEST(GestorFichConfig, LimiteDelBuffer) {
  const std::string largo(2000, 'x');
  GestorFichConfig g((CarpetaPrueba() / "Orbel.ini").c_str());
  ASSERT_TRUE(g.EscribeValor("QORVE", "DIRPROYECTOS", largo.c_str()));
  struct Caso {
    int tam;
    int esperado;
  } casos[] = {{1024, 1023}, {1023, 1022}, {2001, 2000}, {5000, 2000}, {1, 0}};
  for (const Caso &c : casos) {
    // The spare # bytes reveal a write just past tam. The terminator counts in tam, so 1023 yields
    // 1022 characters.
    std::vector<char> buffer(static_cast<size_t>(c.tam) + 8, '#');
    EXPECT_EQ(g.LeeValor("qorve", "DirProyectos", buffer.data(), c.tam), c.esperado) << c.tam;
    EXPECT_EQ(std::strlen(buffer.data()), static_cast<size_t>(c.esperado));
    EXPECT_EQ(buffer[static_cast<size_t>(c.tam)], '#') << "wrote past the buffer of " << c.tam;
  }
  // A value is cut at a character boundary, never inside one.
  ASSERT_TRUE(g.EscribeValor("QORVE", "NOMBRE", "añb"));
  // In UTF-8 ñ takes two bytes: beside the terminator there is room for a and half of ñ, so just a
  // comes back.
  char buf[3];
  EXPECT_EQ(g.LeeValor("QORVE", "NOMBRE", buf, 3), 1);
  EXPECT_STREQ(buf, "a");
  EXPECT_EQ(g.LeeValor("QORVE", "FALTA", buf, 3), 0);
  EXPECT_STREQ(buf, "");
}
