// Coverage distances of one catalogue reference: how far an isolated luminaire keeps a horizontal
// measuring plane at or above a required illuminance. Walks along an axis in 0.1 m samples (with an
// optional uniformity limit on the covered stretch), the four distances around the point of best
// coverage (the coverage ellipse), the largest spacing of two such luminaires along an axis, and
// the ellipse's area for a reference under a lighting objective.
//
// The luminaire stands at the origin; the plan's geometry, its line of sight and its maintenance
// factor play no part (a flux factor is passed instead). Each search opens the reference's
// photometric file itself and closes it at its end. Metres, radians, lux.
//
// Status codes: 0.0 done; -1.0 no reference, or its photometric file cannot be opened (or its LT
// is unset); -2.0 the luminaire is exactly at the plane height; -3.0 a minimum illuminance <= 0;
// -4.0 (coverage distances only) a pattern of covered directions that gives no ellipse.
#pragma once

#include <cstdint>

struct ReferenciaCatalogo;

inline constexpr double PasoMuestraCobertura = 0.1;
// A covered stretch must begin within this distance of the origin on both axes.
inline constexpr double LimiteBusquedaCobertura = 20.0;
// No stretch is followed, and no spacing tried, beyond this length: it keeps an absurd flux or a
// minimum close to 0 from walking without end.
inline constexpr double AlcanceMaximoCobertura = 200.0;

// The parameters every search shares.
struct ParametrosCobertura {
  const ReferenciaCatalogo *referencia = nullptr;
  double alturaMontaje = 0.0; // Z of the luminaire
  double alfa = 0.0, beta = 0.0, gamma = 0.0;
  int16_t numRotulos = 0;
  uint8_t carasRotulo = 0;        // faces carrying a sign
  double alturaPlano = 0.0;       // h of the measuring plane
  double iluminanciaMinima = 0.0; // Emin
  double uniformidad = -1.0;      // largest maximum/minimum of a stretch; <= 0: no limit
  double factorFlujo = -1.0;      // multiplies the flux when >= 0
};

// Walks from (x0, y0) along the axis ('x' or 'y') in the direction (+1 or -1, by sign) and gives
// the distances from the start point to the first and to the last sample of the first covered
// stretch, both -1.0 when none begins within the search limit. With a uniformity limit a stretch
// that breaks it is walked again with the target raised to its maximum / U. A status code; an
// axis other than 'x' or 'y' gives -1.0.
double RecorreEjeCobertura(const ParametrosCobertura &p, char eje, int32_t direccion, double x0, double y0,
                           double *distanciaInicio, double *distanciaFin);

// The centre of the coverage ellipse and its four semi-axes (towards +x, -x, +y, -y). All four 0
// around (0, 0) when nothing is covered; the centre (0, 0) and the distances -1.0 on any non-zero
// status.
double CalculaDistanciasCobertura(const ParametrosCobertura &p, double *centroX, double *centroY,
                                  double *xPositivo, double *xNegativo, double *yPositivo, double *yNegativo);

// The largest spacing (metres, 0.0 when none) of two luminaires along the axis at which every
// sample of the line between them, at the best cross offset, reaches the minimum and (with a limit)
// meets the uniformity. The cross offset is written unless the cross walks give no usable pattern
// (then 0.0). Negative status codes as above.
double CalculaDistanciaEntreLuminarias(const ParametrosCobertura &p, char eje, double *desplazamientoCruzado);

// The area (m²) of the coverage ellipse of the reference mounted at the current plan's ceiling
// height (on the wall when it is a wall-mounted reference), under the project's default lighting
// objective when the plan identifier is empty or null, else the current plan's: its plane height,
// minimum and uniformity on routes, and maintenance factor as the flux factor. -1.0 when a
// semi-axis is missing (any failure of the search) or there is no reference or objective.
double CalculaAreaCoberturaReferencia(const ReferenciaCatalogo *referencia, const char *idPlano);
