/*
 * Turns the numeric state of a placement check into the warning text for a safety point, a product
 * or an exit. The Obten functions reject a null object, read its type or height and hand over to
 * the Texto functions, which decide by the state: -1 gives the text of a failed check, 1 a string
 * from the table, and 2, for points and products, a message comparing two heights. Any other state
 * gives no text.
 */
#include "core/avisos_usuario.h"

#include "core/producto_colocado.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "platform/formato.h"

namespace {
// Shared by the three kinds of object, so that state -1 reads the same for all.
std::string ErrorComprobando() {
  return TextoNombrado("POSICION_ERROR_COMPROBANDO", "Error comprobando la validez de la posición");
}

// Heights go through the rounding helper (halves away from zero), not printf.
std::string TextoAltura(const char *patron, double propia, double plano) {
  // The pattern must hold exactly two %s, the object's own height first and the plan's second. The
  // temporary strings live until the call ends, so their c_str() stays valid.
  return FormateaC(patron, FormateaDecimales(propia, 2).c_str(), FormateaDecimales(plano, 2).c_str());
}
} // namespace

std::optional<std::string> TextoAvisoColocacionPunto(int tipoPunto, double alturaUso, double alturaPlano,
                                                     int estado) {
  if (estado == -1) return ErrorComprobando();
  // Type 2 takes string 476, type 3 takes 475 and any other type 392, the same split as the switch
  // below.
  if (estado == 1) return std::string(TextoCadena(tipoPunto == 2 ? 476 : tipoPunto == 3 ? 475 : 392));
  if (estado != 2) return std::nullopt;
  switch (tipoPunto) {
  case 2:
    return TextoAltura(TextoNombrado("ALTURA_CUADRO_ELECTRICO",
                                     "La altura de utilización del Cuadro Eléctrico es h = %s m.\nDebe ser "
                                     "superior a la altura del plano en esa posición que es h = %s m."),
                       alturaUso, alturaPlano);
  case 3:
    return TextoAltura(TextoNombrado("ALTURA_PUNTO_TEST",
                                     "La altura de utilización del Punto de Test es h = %s m.\nDebe ser "
                                     "superior a la altura del plano en esa posición que es h = %s m."),
                       alturaUso, alturaPlano);
  default:
    return TextoAltura(TextoNombrado("ALTURA_PUNTO_SEGURIDAD",
                                     "La altura de utilización del Punto de Seguridad es h = %s m.\nDebe ser "
                                     "superior a la altura del plano en esa posición que es h = %s m."),
                       alturaUso, alturaPlano);
  }
}

std::optional<std::string> TextoAvisoColocacionProducto(double alturaColocacion, double alturaPlano,
                                                        int estado) {
  if (estado == -1) return ErrorComprobando();
  if (estado == 1) return std::string(TextoCadena(68));
  if (estado != 2) return std::nullopt;
  return TextoAltura(TextoNombrado("ALTURA_PRODUCTO",
                                   "La altura de colocación del producto es h = %s m.\nDebe ser superior a la "
                                   "altura del plano en esa posición que es h = %s m."),
                     alturaColocacion, alturaPlano);
}

// Exits have no height message: state 2 gives no text here.
std::optional<std::string> TextoAvisoColocacionSalida(int tipoSalida, int estado) {
  if (estado == -1) return ErrorComprobando();
  if (estado != 1) return std::nullopt;
  // Type 0 takes string 1814, type 1 takes 1815 and any other type 1816.
  return std::string(TextoCadena(tipoSalida == 0 ? 1814 : tipoSalida == 1 ? 1815 : 1816));
}

std::optional<std::string> ObtenAvisoColocacionPunto(const PuntoSeguridad *punto, int estado,
                                                     double alturaPlano) {
  if (!punto) return std::nullopt;
  return TextoAvisoColocacionPunto(punto->tipo, punto->alturaUso, alturaPlano, estado);
}

std::optional<std::string> ObtenAvisoColocacionProducto(const ProductoColocado *producto, int estado,
                                                        double alturaPlano) {
  if (!producto) return std::nullopt;
  // The product's z serves as its placement height.
  return TextoAvisoColocacionProducto(producto->z, alturaPlano, estado);
}

std::optional<std::string> ObtenAvisoColocacionSalida(const Salida *salida, int estado) {
  if (!salida) return std::nullopt;
  return TextoAvisoColocacionSalida(salida->tipo, estado);
}
