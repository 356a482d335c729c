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
  EXPECT_EQ(BuscaCapaDXF(capas, "cotas"), nullptr); // names compare with their case
  EXPECT_EQ(BuscaCapaDXF(capas, "orbel"), nullptr);
  EXPECT_EQ(BuscaCapaDXF(capas, nullptr), nullptr);
  EXPECT_EQ(BuscaCapaDXF(nullptr, "ORBEL"), nullptr);
  EXPECT_EQ(AnnadeCapaDXF(nullptr, nullptr), LISTA_NULA);
  // The list owns its layers: ASan reports any that is not freed.
  DestruyeListaCapasDXF(capas);
  DestruyeListaCapasDXF(nullptr);
}
