#include "platform/dialogo_impresion.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A kept printer the spooler does not know: the dialog is not shown and the call fails with
// PDERR_PRINTERNOTFOUND, the choice left as it was.
TEST(DialogoImpresion, ImpresoraGuardadaQueNoExiste) {
  const std::vector<std::string> impresoras = ObtenImpresorasDisponibles();
  const std::string nombre = "Orbel-Prueba-No-Existe";
  ASSERT_EQ(std::find(impresoras.begin(), impresoras.end(), nombre), impresoras.end());
  EleccionImpresora e;
  e.impresora = nombre;
  e.apaisado = true;
  EXPECT_FALSE(MuestraDialogoImpresion(nullptr, PD_RETURNDC, e));
  EXPECT_EQ(ObtenErrorDialogoImpresion(), PDERR_PRINTERNOTFOUND);
  EXPECT_EQ(e.impresora, nombre);
  EXPECT_TRUE(e.apaisado);
}

// The test hook answers instead of the user; a failure it reports is the dialog's error, an
// accepted dialog clears it.
TEST(DialogoImpresion, GanchoContestaYSeRegistraElError) {
  PonGanchoDialogoImpresion([](EleccionImpresora &e, uint32_t indicadores, uint32_t *error) {
    if (indicadores & PD_NOSELECTION) {
      *error = 0x1234;
      return false;
    }
    e.fichero = "/tmp/x.pdf";
    return true;
  });
  EleccionImpresora e;
  EXPECT_FALSE(MuestraDialogoImpresion(nullptr, PD_RETURNDC | PD_NOSELECTION, e));
  EXPECT_EQ(ObtenErrorDialogoImpresion(), 0x1234u);
  EXPECT_TRUE(MuestraDialogoImpresion(nullptr, PD_RETURNDC, e));
  EXPECT_EQ(ObtenErrorDialogoImpresion(), PDERR_NINGUNO);
  EXPECT_EQ(e.fichero, "/tmp/x.pdf");
  PonGanchoDialogoImpresion(nullptr);
}

} // namespace
