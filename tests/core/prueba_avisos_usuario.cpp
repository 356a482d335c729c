#include "core/avisos_usuario.h"
#include "core/mensaje_formato.h"
#include "platform/caja_mensaje.h"

#include <gtest/gtest.h>

TEST(AvisosUsuario, TextosPorEstado) {
  EXPECT_FALSE(TextoAvisoColocacionPunto(0, 1, 2, 0).has_value());
  EXPECT_FALSE(TextoAvisoColocacionPunto(0, 1, 2, 3).has_value());
  EXPECT_FALSE(TextoAvisoColocacionSalida(0, 2).has_value());
  EXPECT_EQ(*TextoAvisoColocacionProducto(1, 2, -1), "Error comprobando la validez de la posición");
  EXPECT_EQ(
      TextoAvisoColocacionPunto(2, 0, 0, 1)->rfind("Colocación incorrecta del Cuadro Eléctrico.\nDebe", 0),
      0u);
  EXPECT_EQ(TextoAvisoColocacionPunto(3, 0, 0, 1)->rfind("Colocación incorrecta del Punto de Test.", 0), 0u);
  EXPECT_EQ(
      *TextoAvisoColocacionPunto(0, 1.005, 2.5, 2),
      "La altura de utilización del Punto de Seguridad es h = 1.01 m.\nDebe ser superior a la altura del "
      "plano en esa posición que es h = 2.50 m.");
  EXPECT_NE(TextoAvisoColocacionSalida(1, 1)->find("Salidas de Emergencia"), std::string::npos);
  EXPECT_NE(TextoAvisoColocacionSalida(7, 1)->find("NO Salidas"), std::string::npos);
}

TEST(MensajeFormato, TextoLargoEnteroYValoresComoTexto) {
  const std::string largo(600, 'x');
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDYES; });
  EXPECT_EQ(MuestraMensajeFormato(MB_YESNO, "Aviso", "%s tiene %d%%: %s", "El plano", 50, largo.c_str()),
            IDYES);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "El plano tiene 50%: " + largo);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Aviso");
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_YESNO));
  // A user text with format characters is shown as it is.
  MuestraMensajeFormato(MB_OK, "Aviso", "%s", "100%s %n");
  EXPECT_EQ(ObtenCajasMostradas()[1].texto, "100%s %n");
}
