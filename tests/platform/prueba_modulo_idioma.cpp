/*
 * Checks how a language module is read from text and how its lookups answer. Numbered strings come
 * first, then named texts under [textos] and image file names under [imagenes]. An absent number
 * gives an empty string, while an absent text or image gives nullopt. The second test checks the
 * module built into the program.
 */
#include "platform/modulo_idioma.h"

#include "comun/textos_informe_prueba.h"
#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(ModuloIdioma, FormatoDelFichero) {
  // Among numbered strings a second tab ends the text, so the note after 13 is dropped; under
  // [textos] a later tab belongs to the text.
  const fs::path ruta = EscribeFicheroPrueba(CarpetaPrueba() / "orbel_xx.lng",
                                             "# comment\n"
                                             "2\tUntitled\n"
                                             "13\tThe project \\\"%s\\\"\\nSave it?\tnote for translators\r\n"
                                             "13\tsecond line of 13 is ignored\n"
                                             "x\tnot a number\n"
                                             "14\t\n"
                                             "15\tC:\\qx\\%\n"
                                             "[textos]\n"
                                             "NOTATEXTO1\tLine 1\\nLine 2\twith a tab\n"
                                             "[imagenes]\n"
                                             "FOTO\tfoto.jpg\n"
                                             "FUERA\t../../etc/passwd\n"
                                             "[otra]\n"
                                             "99\tignored\n");
  // The image lies beside the module, where its bare name is looked up. LeeImagen returns the
  // bytes undecoded, so any content will do.
  EscribeFicheroPrueba(CarpetaPrueba() / "foto.jpg", "JPEGDATA");
  auto m = ModuloIdioma::CargaFichero(ruta);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->BuscaCadena(2), "Untitled");
  EXPECT_EQ(m->BuscaCadena(13), "The project \"%s\"\nSave it?");
  EXPECT_EQ(m->BuscaCadena(14), "");
  EXPECT_EQ(m->BuscaCadena(15), "C:\\qx\\%"); // a backslash that starts no escape stays
  // 99 stands under an unknown section, so it answers just like 14, which is present but empty.
  EXPECT_EQ(m->BuscaCadena(99), "");
  EXPECT_EQ(m->BuscaTexto("NOTATEXTO1"), "Line 1\nLine 2\twith a tab");
  // Names match by exact case.
  EXPECT_EQ(m->BuscaTexto("notatexto1"), std::nullopt);
  EXPECT_EQ(m->LeeImagen("FOTO"), "JPEGDATA");
  EXPECT_EQ(m->LeeImagen("FUERA"), std::nullopt);
  EXPECT_EQ(m->LeeImagen("NINGUNA"), std::nullopt);

  EXPECT_EQ(ModuloIdioma::CargaFichero(CarpetaPrueba() / "no.lng"), nullptr);
  EXPECT_EQ(ModuloIdioma::CargaFichero(CarpetaPrueba()), nullptr);

  // A module saved by an editor in Windows-1252 still reads.
  auto w = ModuloIdioma::CreaDesdeTexto("2\tSin t\xedtulo\n");
  // Byte ED followed by t is not valid UTF-8; read as Windows-1252 it is í, and the string comes
  // back in UTF-8.
  EXPECT_EQ(w->BuscaCadena(2), "Sin título");
}

TEST(ModuloIdioma, EspannolIncorporado) {
  const ModuloIdioma *es = ModuloIdioma::Programa();
  ASSERT_TRUE(es);
  EXPECT_TRUE(es->EsIncorporado());
  EXPECT_EQ(es->BuscaCadena(2), "Sin Nombre");
  EXPECT_EQ(es->BuscaCadena(13), "El proyecto \"%s\" ha sido modificado\n¿ Desea grabarlo antes ?");
  EXPECT_EQ(es->BuscaCadena(281), "EUR,€,2,euro,euros,euros");
  EXPECT_GT(es->NumeroCadenas(), 1000u);
  for (const char *nombre : kTextosLargosInforme) {
    auto t = es->BuscaTexto(nombre);
    // Stops before t is dereferenced, since an unknown name gives nullopt.
    ASSERT_TRUE(t) << nombre;
    EXPECT_GT(t->size(), 20u) << nombre;
  }
}
