// Texts that warn the user when a point object, a product or an exit is placed where it cannot be.
// The placement status is the plan window's check: -1 the check failed, 1 not on a floor or
// pedestal, 2 the object's height is not above the plan's height there; any other value gives no
// warning. Heights in metres, printed with two decimals.
//
// These take the values the warning needs; the forms that take the point, product and exit
// records come with those records and the plan window's tracer, and call these.
#pragma once

#include <optional>
#include <string>

// tipoPunto: 2 electrical panel, 3 test point, anything else a safety point.
std::optional<std::string> TextoAvisoColocacionPunto(int tipoPunto, double alturaUso, double alturaPlano,
                                                     int estado);
std::optional<std::string> TextoAvisoColocacionProducto(double alturaColocacion, double alturaPlano,
                                                        int estado);
// tipoSalida: 0 habitual exit, 1 emergency exit, anything else a non-exit.
std::optional<std::string> TextoAvisoColocacionSalida(int tipoSalida, int estado);
