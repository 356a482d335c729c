// Texts that warn the user when a point object, a product or an exit is placed where it cannot be.
// The placement status is the plan window's check: -1 the check failed, 1 not on a floor or
// pedestal, 2 the object's height is not above the plan's height there; any other value gives no
// warning. Heights in metres, printed with two decimals.
//
// The Texto* functions take the values the warning needs; the ObtenAviso* ones take the record
// and the plan's height at the record's position, which the plan window reads from its
// off-screen tracer (only status 2 uses it).
#pragma once

struct ProductoColocado;
struct PuntoSeguridad;
struct Salida;

#include <optional>
#include <string>

// tipoPunto: 2 electrical panel, 3 test point, anything else a safety point.
std::optional<std::string> TextoAvisoColocacionPunto(int tipoPunto, double alturaUso, double alturaPlano,
                                                     int estado);
std::optional<std::string> TextoAvisoColocacionProducto(double alturaColocacion, double alturaPlano,
                                                        int estado);
// tipoSalida: 0 habitual exit, 1 emergency exit, anything else a non-exit.
std::optional<std::string> TextoAvisoColocacionSalida(int tipoSalida, int estado);

// The warning for a record placed with that status; none for a null record or a status without
// warning.
std::optional<std::string> ObtenAvisoColocacionPunto(const PuntoSeguridad *punto, int estado,
                                                     double alturaPlano);
std::optional<std::string> ObtenAvisoColocacionProducto(const ProductoColocado *producto, int estado,
                                                        double alturaPlano);
std::optional<std::string> ObtenAvisoColocacionSalida(const Salida *salida, int estado);
