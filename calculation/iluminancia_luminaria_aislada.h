// One luminaire on its own, away from any plan: the coverage searches place a catalogue reference
// at a position and orientation and ask for its illuminance on a horizontal measuring plane. No
// line of sight, no maintenance factor of the plan (a flux factor is given instead), no lists of
// missing photometry. The photometric file is the caller's, opened by itself. Metres, radians, lux.
#pragma once

#include "calculation/contribucion_luminaria.h"

#include <cstdint>

struct Fotometria;
struct ReferenciaCatalogo;

// The luminaire of the reference at (x, y, z) with the angles, sign count and signed-face mask
// given, the reference's possible and mandatory face masks, and its flux (LT, its sign rules)
// times the factor when the factor is >= 0. emite = false when the reference or the file is
// missing, LT is unset or the temporary product cannot be made. The result keeps no product.
LuminariaCalculo PreparaLuminariaAislada(const ReferenciaCatalogo *referencia, const Fotometria *fotometria,
                                         double x, double y, double z, double alfa, double beta, double gamma,
                                         int16_t numRotulos, uint8_t carasRotulo, double factorFlujo);

// Illuminance (lux) at (x, y) on the horizontal plane at height h: E0·dz / (d² + dz²)^1.5 with
// dz the height of the emission point above the plane; 0 when the luminaire does not emit, the
// emission is not positive, the source lies below the plane, or the point is the source itself.
double CalculaIluminanciaLuminariaAislada(const LuminariaCalculo &luminaria, double x, double y, double h);
