#include "core/capa_dxf.h"

#include <gtest/gtest.h>

TEST(CapaDXF, ListaDeCapasPorNombre) {
  Lista *capas = CreaListaCapasDXF();
  ASSERT_NE(capas, nullptr);
  EXPECT_EQ(AnnadeCapaDXF(capas, CreaCapaDXF("MUROS", 0, 7, "CONTINUOUS")), LISTA_OK);
  EXPECT_EQ(AnnadeCapaDXF(capas, CreaCapaDXF("ORBEL", 0, 1, "CONTINUOUS")), LISTA_OK);
  EXPECT_EQ(AnnadeCapaDXF(capas, CreaCapaDXF("Cotas", 0, -3, "DASHED")), LISTA_OK);

  CapaDXF *orbel = BuscaCapaDXF(capas, "ORBEL");
  ASSERT_NE(orbel, nullptr);
  EXPECT_EQ(orbel->ajena, 0);
  EXPECT_EQ(orbel->visible, 1);
  EXPECT_EQ(orbel->tipo, TIPO_CAPA_DXF);
  CapaDXF *cotas = BuscaCapaDXF(capas, "Cotas");
  ASSERT_NE(cotas, nullptr);
  EXPECT_EQ(cotas->visible, 0); // switched off in the DXF file
  EXPECT_EQ(cotas->ajena, 1);
  EXPECT_EQ(cotas->tipoLinea, "DASHED");
  // Names compare without regard to letter case, as CAD programs name layers, accented capitals too.
  EXPECT_EQ(BuscaCapaDXF(capas, "cotas"), cotas);
  EXPECT_EQ(BuscaCapaDXF(capas, "orbel"), orbel);
  EXPECT_EQ(BuscaCapaDXF(capas, "COTA"), nullptr);
  EXPECT_EQ(AnnadeCapaDXF(capas, CreaCapaDXF("Iluminación", 0, 2, "")), LISTA_OK);
  EXPECT_NE(BuscaCapaDXF(capas, "ILUMINACIÓN"), nullptr);
  EXPECT_EQ(BuscaCapaDXF(capas, "ILUMINACION"), nullptr);
  // In every script, as Unicode folds letter case; the first spelling stays the layer's name.
  EXPECT_EQ(AnnadeCapaDXF(capas, CreaCapaDXF("TƯỜNG", 0, 2, "")), LISTA_OK);
  CapaDXF *tuong = BuscaCapaDXF(capas, "tường");
  ASSERT_NE(tuong, nullptr);
  EXPECT_EQ(tuong->nombre, "TƯỜNG");
  EXPECT_EQ(AnnadeCapaDXF(capas, CreaCapaDXF("ΤΟΙΧΟΣ", 0, 2, "")), LISTA_OK);
  EXPECT_NE(BuscaCapaDXF(capas, "τοιχος"), nullptr);
  EXPECT_EQ(BuscaCapaDXF(capas, "τοιχο"), nullptr);
  // The program's own layer in any spelling.
  CapaDXF *propia = CreaCapaDXF("Orbel", 0, 1, "");
  EXPECT_EQ(propia->ajena, 0);
  LiberaCapaDXF(propia);
  EXPECT_EQ(BuscaCapaDXF(capas, nullptr), nullptr);
  EXPECT_EQ(BuscaCapaDXF(nullptr, "ORBEL"), nullptr);
  EXPECT_EQ(AnnadeCapaDXF(nullptr, nullptr), LISTA_NULA);
  // The list owns its layers: ASan reports any that is not freed.
  DestruyeListaCapasDXF(capas);
  DestruyeListaCapasDXF(nullptr);
}

// A layer starts hidden when the drawing has it off (negative colour) or frozen (flag 1 of group
// 70), as no CAD program shows it; locked (4) or frozen only in new viewports (2) it is shown.
TEST(CapaDXF, OcultaSiApagadaOCongelada) {
  struct Caso {
    int32_t flags, color, visible;
  } casos[] = {{0, 7, 1}, {1, 7, 0}, {0, -7, 0}, {1, -7, 0}, {5, 3, 0}, {4, 3, 1}, {2, 3, 1}, {16, 3, 1}};
  for (const Caso &c : casos) {
    CapaDXF *capa = CreaCapaDXF("A", c.flags, c.color, "");
    EXPECT_EQ(capa->visible, c.visible) << c.flags << " " << c.color;
    EXPECT_EQ(capa->flags, c.flags);
    EXPECT_EQ(capa->color, c.color);
    LiberaCapaDXF(capa);
  }
}

// The key a map of layers finds them by names the same layers as MismaCapaDXF, pair by pair:
// letter case in every script, accents, "ß", bytes that are not UTF-8, a NUL byte inside a name.
TEST(CapaDXF, LaClaveNombraLasMismasCapas) {
  using namespace std::string_literals;
  const std::string nombres[] = {"MUROS",
                                 "muros",
                                 "Muros",
                                 "MURO",
                                 "Iluminación",
                                 "ILUMINACIÓN",
                                 "ILUMINACION",
                                 "TƯỜNG",
                                 "tường",
                                 "ΤΟΙΧΟΣ",
                                 "τοιχος",
                                 "τοιχοσ",
                                 "Maße",
                                 "MASSE",
                                 "MAẞE",
                                 "ПЕРЕГОРОДКА",
                                 "перегородка",
                                 "\xC3",
                                 "\xE3",
                                 "A\xFF",
                                 "a\xFF",
                                 "AB\0C"s,
                                 "ab\0c"s,
                                 "AB",
                                 "",
                                 "0"};
  for (const std::string &a : nombres)
    for (const std::string &b : nombres)
      EXPECT_EQ(ClaveCapaDXF(a) == ClaveCapaDXF(b), MismaCapaDXF(a, b)) << '"' << a << "\" \"" << b << '"';
  EXPECT_EQ(ClaveCapaDXF("Muros"), ClaveCapaDXF("MUROS"));
  EXPECT_NE(ClaveCapaDXF("Maße"), ClaveCapaDXF("MASSE"));
  EXPECT_NE(ClaveCapaDXF("AB\0C"s), ClaveCapaDXF("AB"));
}
