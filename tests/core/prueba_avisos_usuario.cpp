/*
 * Checks the warnings about where a safety point, an exit or a product is placed, and the message
 * box built from a format. The text functions take a placement state and plain values and return
 * an optional that is empty when there is nothing to warn of. The record forms read those values
 * from the record. Message boxes are answered by a hook and read back from the list of boxes
 * shown.
 */
#include "core/avisos_usuario.h"
#include "core/mensaje_formato.h"
#include "core/producto_colocado.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"

#include <gtest/gtest.h>

TEST(AvisosUsuario, TextosPorEstado) {
  // The last argument is the state: 0 and 3 give no text, even with the point at 1 m under a plan
  // height of 2 m.
  EXPECT_FALSE(TextoAvisoColocacionPunto(0, 1, 2, 0).has_value());
  EXPECT_FALSE(TextoAvisoColocacionPunto(0, 1, 2, 3).has_value());
  EXPECT_FALSE(TextoAvisoColocacionSalida(0, 2).has_value());
  EXPECT_EQ(*TextoAvisoColocacionProducto(1, 2, -1), "Error comprobando la validez de la posición");
  // rfind from position 0 can match only at the start, so 0 means the text begins with this
  // prefix.
  EXPECT_EQ(
      TextoAvisoColocacionPunto(2, 0, 0, 1)->rfind("Colocación incorrecta del Cuadro Eléctrico.\nDebe", 0),
      0u);
  EXPECT_EQ(TextoAvisoColocacionPunto(3, 0, 0, 1)->rfind("Colocación incorrecta del Punto de Test.", 0), 0u);
  // The double nearest 1.005 lies just below it, so a plain %.2f would print 1.00; the text must
  // round it up to 1.01.
  EXPECT_EQ(
      *TextoAvisoColocacionPunto(0, 1.005, 2.5, 2),
      "La altura de utilización del Punto de Seguridad es h = 1.01 m.\nDebe ser superior a la altura del "
      "plano en esa posición que es h = 2.50 m.");
  EXPECT_NE(TextoAvisoColocacionSalida(1, 1)->find("Salidas de Emergencia"), std::string::npos);
  EXPECT_NE(TextoAvisoColocacionSalida(7, 1)->find("NO Salidas"), std::string::npos);
}

TEST(MensajeFormato, TextoLargoEnteroYValoresComoTexto) {
  // Long enough that a cut at a shorter fixed buffer would break the whole-string comparison.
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

// The record forms take the kind and height from the record: a test point 1.5 m high over a
// plan 2 m high there, an emergency exit off the areas, a product mounted at 2.5 m.
TEST(AvisosUsuario, AvisosDeColocacionDeRegistros) {
  PuntoSeguridad punto;
  punto.tipo = 3;
  punto.alturaUso = 1.5;
  // The record form takes the state before the plan's height, the text form takes it last.
  EXPECT_EQ(ObtenAvisoColocacionPunto(&punto, 2, 2.0), TextoAvisoColocacionPunto(3, 1.5, 2.0, 2));
  EXPECT_EQ(*ObtenAvisoColocacionPunto(&punto, 1, 0.0), TextoCadena(475));
  // A null record gives no text, even in state 1, which warns for a real point.
  EXPECT_FALSE(ObtenAvisoColocacionPunto(nullptr, 1, 0.0).has_value());
  EXPECT_FALSE(ObtenAvisoColocacionPunto(&punto, 0, 0.0).has_value());
  Salida salida;
  salida.tipo = 1;
  EXPECT_EQ(*ObtenAvisoColocacionSalida(&salida, 1), TextoCadena(1815));
  EXPECT_FALSE(ObtenAvisoColocacionSalida(&salida, 2).has_value());
  EXPECT_FALSE(ObtenAvisoColocacionSalida(nullptr, 1).has_value());
  ProductoColocado producto;
  producto.z = 2.5;
  EXPECT_NE(ObtenAvisoColocacionProducto(&producto, 2, 3.0)->find("h = 2.50 m"), std::string::npos);
  EXPECT_FALSE(ObtenAvisoColocacionProducto(nullptr, 2, 3.0).has_value());
}
