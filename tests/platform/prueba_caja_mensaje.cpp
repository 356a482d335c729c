/*
 * Checks that an installed hook answers message boxes in place of a user, that each box shown is
 * recorded with its answer, and which button is the default for a set of flags.
 */
#include "platform/caja_mensaje.h"

#include <gtest/gtest.h>

TEST(CajaMensaje, ElGanchoContestaYRegistra) {
  // The answer hangs on the title alone, so the two calls below get different buttons.
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return c.titulo == "ERROR" ? IDOK : IDNO; });
  EXPECT_EQ(MuestraCajaMensaje(nullptr, "Falta el fichero", "ERROR", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(MuestraCajaMensaje(nullptr, "¿Grabar?", "Gestor de Proyectos", MB_YESNO), IDNO);
  // Stops here on a wrong count, before index 1 is read.
  ASSERT_EQ(ObtenCajasMostradas().size(), 2u);
  EXPECT_EQ(ObtenCajasMostradas()[1].texto, "¿Grabar?");
  EXPECT_EQ(ObtenCajasMostradas()[1].respuesta, IDNO);
}

TEST(CajaMensaje, BotonPorDefecto) {
  EXPECT_EQ(BotonPorDefectoCaja(MB_OK), IDOK);
  EXPECT_EQ(BotonPorDefectoCaja(MB_YESNO), IDYES);
  EXPECT_EQ(BotonPorDefectoCaja(MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(BotonPorDefectoCaja(MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
  EXPECT_EQ(BotonPorDefectoCaja(MB_OKCANCEL | MB_DEFBUTTON3), IDOK); // out of range: the first
}
