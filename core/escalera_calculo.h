// Stair computations: axis lengths, step counts, heights, risers and treads of the flights and
// ramps (some fixed by the user, the rest shared out), kind changes, and the beacon layout
// (marker lights on the steps: their count, per step, spacing and reference). Sections are those
// of core/escalera_geometria.h. A free section is a flight or ramp whose fixed height is -1.0.
// Comparisons with -1.0 and 0.0 are exact unless EsIgual is named; a division whose divisor is
// zero gives 0.0 (or no beacon) instead of an infinity or a NaN.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Escalera;
struct Plano;

// The section's axis length in metres; -1.0 for a null stair, a missing section or an axis that
// does not meet its edges.
double LongitudTramo(const Escalera *escalera, int32_t tramo);
// Sums over the flights and ramps (all, or those with a fixed height); -1.0 for null.
double LongitudTramosEscalera(const Escalera *escalera);
double LongitudTramosDesnivelFijo(const Escalera *escalera);
// The sum of the fixed heights of the sections of kind 0 (flights) or 1 (ramps); -1.0 for null.
double SumaDesnivelesFijosTipo(const Escalera *escalera, int tipo);
// Steps of a flight: its fixed count, else round(length / tread); 0 for ramps and joints; -1 for
// a null stair or a missing section.
int32_t NumPeldanosTramo(const Escalera *escalera, int32_t tramo);
// Height of a section: 0.0 for joints; its fixed height; else its share of the free height in
// proportion to its length. -1.0 for null.
double DesnivelTramo(const Escalera *escalera, int32_t tramo);

// Sets the total height (-1.0 keeps it) and/or the total steps (-1 keeps them), recomputes every
// flight and ramp, takes the total steps from the sections and recounts the beacons.
void PonDesnivelYPeldanosEscalera(Escalera *escalera, double altura, int32_t peldannos);
// Recomputes a flight's tread and riser from the stair's tread, or resets a ramp; nothing for joints.
void RecalculaTramo(Escalera *escalera, int32_t tramo);
// Fixes a section's height (when not -1.0) or else its steps (when not -1.0) and recomputes it.
void PonPeldanosODesnivelTramo(Escalera *escalera, int32_t tramo, double peldannos, double altura);
// Changes a section's kind within its family (flight and ramp, straight and curved joint). 0 (also
// when unchanged or across families, which changes nothing); -1 for null.
int CambiaTipoTramo(Escalera *escalera, int32_t tramo, uint8_t tipo);

// True when no section is a flight of steps; true for null.
bool EsEscaleraSinPeldanos(const Escalera *escalera);
bool EsDesnivelTramoFijo(const Escalera *escalera, int32_t tramo);
bool EsNumPeldanosTramoFijo(const Escalera *escalera, int32_t tramo);
// Flights and ramps without a fixed height; 0 for null.
int32_t CuentaTramosDesnivelLibre(const Escalera *escalera);

// The beacon count by the first rule set: maximum spacing (not -1.0), beacons per step (not -1),
// else the beacons per stair. -1 for null.
int32_t CalculaNumBalizasEscalera(const Escalera *escalera, int32_t balizasPorEscalera,
                                  double separacionMaxima, int32_t balizasPorPeldanno);
// Beacons of one flight at that spacing: the sum over its step lines of ceil(width / spacing); 0
// without steps; -1 for a spacing that is not positive.
int32_t NumBalizasTramo(const Escalera *escalera, int32_t tramo, double separacion);
// The stair's width at step line k of a flight; -1.0 otherwise.
double AnchoPeldano(const Escalera *escalera, int32_t tramo, int32_t k);
// Beacons per step and their spacing; -1 / -1.0 when they cannot be given or the stair has no
// layout.
int32_t NumBalizasPorPeldano(const Escalera *escalera);
double DistanciaEntreBalizas(const Escalera *escalera);

enum ResultadoReferenciaBalizas : int {
  REFERENCIA_BALIZAS_OK = 0,
  REFERENCIA_BALIZAS_ARGUMENTOS = -2,  // null stair, no layout, or neither text given
  REFERENCIA_BALIZAS_DESCONOCIDA = -3, // the reference's product type cannot be had
};
[[nodiscard]] int PonReferenciaBalizas(Escalera *escalera, const char *codigo, const char *referencia);
// Frees the layout and clears it: 0; 1 for null.
int QuitaBalizamientoEscalera(Escalera *escalera);
// Copies of the layout's code (only when it has one: *codigo is left as it was otherwise) and
// reference (nothing without a layout). 0; -2 for a null stair.
int ObtenReferenciaBalizas(const Escalera *escalera, std::optional<std::string> *codigo,
                           std::optional<std::string> *referencia);
// Beacons of the reference on the stairs of the plan with that identifier (by code, case-insensitive;
// with no code, by reference name among layouts without a code); a plan read from its file for the
// count is released. -1 when both keys are null.
int32_t CuentaBalizasReferenciaPlano(const char *idPlano, const char *codigo, const char *referencia);
