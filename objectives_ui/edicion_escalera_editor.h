// The stair editor's rules over its working copy, apart from its widgets: the value typed into a
// cell of the sections grid (with the questions that offer a new total height), the beacon layout
// page (its three rules, their validation and application, and the texts the page shows), the
// schematic frame's integer geometry, and putting an accepted stair back into the current plan.
// Messages go through the platform's message box (tests answer them through its hook).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/caja_mensaje.h"

struct Escalera;
struct BaseEscalera;

// --- Sections grid ------------------------------------------------------------------------------

// Grid columns whose numeric edit is validated.
inline constexpr int kColumnaPeldannos = 3;
inline constexpr int kColumnaDesnivel = 4;

enum class ResultadoValorCelda {
  Sigue,                // the edit stays open for another value (bad number, or No)
  Aplicado,             // the value is in the stair
  AplicadoTrasPregunta, // the value is in the stair after the user accepted a new total height
  Cancelado,            // Cancel: nothing changed
};

// The text typed into the numeric edit over column 3 (steps) or 4 (height) of section `tramo`,
// applied to the stair. An empty text frees the value (worked out again by the stair). A height
// that the stair's total height cannot hold, or the only height left when every other is fixed,
// asks whether to change the total height; a step count that takes a flight's height away from,
// or gives one to, a stair whose height is all fixed asks to confirm the new total. Every accepted
// value recomputes every section, the stair's total number of steps and its beacon count.
[[nodiscard]] ResultadoValorCelda AplicaValorCelda(HVentana propietario, Escalera *escalera, int32_t tramo,
                                                   int columna, const std::string &texto);

// The smallest tread (m) a typed step count may leave: the stair, or a section, holds at most its
// axis length over this many steps, so that a typed count can neither freeze the drawing of its
// steps nor leave the integer range.
inline constexpr double kHuellaMinimaEscalera = 0.1;
// The most steps the axis length of the stair's flights and ramps (tramo -1) or of one section
// allows with treads of at least kHuellaMinimaEscalera; at least 1.
int32_t MaxPeldannosEscalera(const Escalera *escalera, int32_t tramo);
// The step count typed for the whole stair (tramo -1) or for one section: a whole number from 0 to
// MaxPeldannosEscalera (a fraction is dropped). Any other text shows its message (M1 for no
// number, the most steps the length holds for a larger count) and gives nullopt.
std::optional<int32_t> LeePeldannosTecleados(HVentana propietario, const Escalera *escalera, int32_t tramo,
                                             const std::string &texto);
// A height typed for the stair or a section: a number from 0 to the largest typed measure; any
// other text shows M1 and gives nullopt.
std::optional<double> LeeDesnivelTecleado(HVentana propietario, const std::string &texto);

// Whether the user can edit the cell: flights columns 2, 3 and 4; ramps 2 and 4; joints 7.
bool EsCeldaEditableTramo(const Escalera *escalera, int32_t tramo, int columna);

// The stair's total steps as the sum over its sections, and its beacon count by its own layout
// rule (nothing for the count without a layout). After every change of a section.
void RecuentaPeldannosYBalizas(Escalera *escalera);

// --- Beacon layout ------------------------------------------------------------------------------

enum class ReglaBalizas {
  Distancia,
  PorPeldanno,
  EnEscalera
};

// The layout's active rule: spacing when it is given, else per step when given, else per stair.
ReglaBalizas ReglaActivaBalizas(const BaseEscalera &base);

enum ResultadoBalizamiento : int {
  BALIZAMIENTO_VALIDO = 0,
  BALIZAMIENTO_NUMERO_INVALIDO = -1,
  BALIZAMIENTO_DISTANCIA_INVALIDA = -2,
};

// The beacon edit's text under the rule: empty is valid (nothing changes); counts must be numbers
// of 0 or more (message B1), a spacing marked modified a number of at least 1 cm (message B2).
[[nodiscard]] int ValidaBalizamiento(HVentana propietario, ReglaBalizas regla, const std::string &texto,
                                     bool modificado);
// Validates and, when valid, sets the rule with that value on the stair's layout and recounts
// its beacons (a spacing below 1 cm changes nothing). Nothing without a layout.
[[nodiscard]] int AplicaBalizamiento(HVentana propietario, Escalera *escalera, ReglaBalizas regla,
                                     const std::string &texto, bool modificado);

enum ResultadoEligeBalizas : int {
  ELIGE_BALIZAS_OK = 0,
  ELIGE_BALIZAS_SIN_MEMORIA = -1,
  ELIGE_BALIZAS_REFERENCIA = -2, // the reference could not be set; the stair is left as it was
};
// The chosen marker light becomes the stair's beacon product. A new layout starts with one beacon
// per step; an existing one keeps its rule and count.
[[nodiscard]] int EligeReferenciaBalizas(Escalera *escalera, const char *codigo, const char *referencia);

// What the beacon page shows for the stair (no layout: the empty page).
struct ValoresPaginaBalizamiento {
  bool conBalizas = false;
  std::string referencia = "-------------------";
  bool referenciaEncontrada = false;
  bool deOtroCatalogo = false; // shown in red with the hint "Descatalogada"
  int tipoProducto = -1;       // of the catalogue reference; -1 when not found
  std::string distancia;       // lbDistMxBalizas
  std::string porPeldanno = "1";
  std::string enEscalera;
  std::string precio; // total price, or string 259 ("N.D.")
  bool precioDisponible = false;
  ReglaBalizas regla = ReglaBalizas::PorPeldanno;
};
ValoresPaginaBalizamiento CalculaPaginaBalizamiento(const Escalera *escalera);

// --- Schematic frame ----------------------------------------------------------------------------

// The side view's integer geometry for a paint box of W x H pixels.
struct GeometriaEsquemaEscalera {
  int w = 0, h = 0;   // one step
  int x0 = 0, y0 = 0; // bottom of the first riser
  int xd = 0;         // total height dimension line
  int xr = 0;         // riser dimension line
  int yt = 0;         // tread dimension line
};
GeometriaEsquemaEscalera CalculaGeometriaEsquemaEscalera(int ancho, int alto);

// --- Editor exchange ----------------------------------------------------------------------------

// Replaces `original` in the current plan by a copy of `editada` (with a new identifier): the copy
// keeps the list position, the current-stair and selection roles of the stair it replaces; the
// used counts of the beacon references follow (the old count out, the new one in); the plan is
// marked modified, both calculation grids invalidated and the point illuminances recomputed. A
// stair not in the plan's list (one being created) is not freed here. The new stair, or null when
// memory for the copy could not be had (the plan is then left as it was).
Escalera *ReponEscaleraEditada(Escalera *original, const Escalera *editada);
