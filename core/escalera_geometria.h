// Stair geometry. A stair is drawn as an open polyline (side 1) and a width; side 2 is the
// parallel polyline on the side of the cursor. Both sides hold n points: L(i) on side 1, R(i) on
// side 2, and L(i), R(i) form vertex pair i. From them the stair is cut into 2n-1 sections in the
// order joint 0, flight 0, joint 1, … flight n-2, joint n-1: section s is a joint when even and a
// flight (of flight index s/2) when odd.
//
// Contour index k over 0 … 2n-1: k < n is L(k), k >= n is R(2n-1-k). Flight j's axis joins the
// midpoints of L(j)R(j) and L(j+1)R(j+1). A cut line passes through a vertex perpendicular to a
// flight's axis; where it meets the opposite side is a support.
//
// A flight or ramp holds P0 = L(j), P1 = L(j+1), P2 = R(j), P3 = R(j+1); a joint at vertex i holds
// P0 = L(i), P1 = R(i), P2 = the previous support, P3 = the next support, P4 = the centre.
// Coordinates are plan metres (y up) unless pixels are said; pixels are those of the current
// plan's view. Angles are radians.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/punto.h"
#include "platform/region.h"
#include "platform/tipos_dibujo.h"

struct Escalera;
struct TramoEscalera;
struct Lista;

// Points of the arc of a curved joint.
inline constexpr int32_t kPuntosArcoUnionEscalera = 20;

// --- Second side (works on the current stair of the editing state) -----------------------------

// The perpendicular distance from the cursor to the line of the last segment of side 1.
double AnchoEscaleraEnCursor(const Punto &cursor);
// The side of side 1 the cursor is on, as an angle added to the segment's: π/2 or 3π/2.
double LadoAnchoEscalera(const Punto &cursor);

enum ResultadoSegundoLado : int {
  SEGUNDO_LADO_OK = 0,
  SEGUNDO_LADO_NULO = 1, // no stair, or it is not the current stair
  SEGUNDO_LADO_SIN_MEMORIA = -1,
  SEGUNDO_LADO_SIN_GEOMETRIA = 2, // fewer than two vertices or no width: nothing built
};
// Sets the stair's width from the cursor and rebuilds side 2 on the cursor's side. The stair must
// be the current stair (its points are appended through the editing state).
[[nodiscard]] int GeneraSegundoLadoEscalera(Escalera *escalera, const Punto &cursor);

// --- Queries ------------------------------------------------------------------------------------

// Section s of the stair (0-based); null for a bad stair or index. The number of sections, 0 for
// a stair without a list.
TramoEscalera *ObtenTramoEscalera(const Escalera *escalera, int32_t tramo);
int32_t NumTramosEscalera(const Escalera *escalera);
// The vertex count n (points of side 1); -1 for null.
int32_t NumVerticesEscalera(const Escalera *escalera);
// L(i), R(i); nothing outside the side.
std::optional<Punto> PuntoLadoEscalera(const Escalera *escalera, int lado, int32_t i);
// The point of contour index k; nothing for a bad stair or index.
std::optional<Punto> ObtenPuntoContornoEscalera(const Escalera *escalera, int32_t k);
// 2n-1-k: the other point of the same vertex pair; -1 for a bad stair or index.
int32_t IndiceVerticeOpuesto(const Escalera *escalera, int32_t k);
// Direction of segment i (points i, i+1) of a point list; -1.0 for a null list; 1000.0 when
// i > count-2.
double AnguloSegmentoLado(int32_t i, Lista *puntos);
// The axis angle of flight j; -1.0 for a null stair or j > n-2.
double AnguloEjeTramo(const Escalera *escalera, int32_t j);
// The intersection of the line through a perpendicular to the axis with the line through b at
// anguloB. 0 and *apoyo set; -1 for parallel lines (apoyo unchanged).
int PuntoApoyoTramo(const Punto &a, const Punto &b, double anguloB, double anguloEje, Punto *apoyo);

// --- Sections -------------------------------------------------------------------------------

// A support that the rebuild found outside both sides' segments (it goes on with the point it
// computed): the vertex, and whether it was the support of the following flight or the previous.
struct ApoyoFueraDeContorno {
  int32_t vertice = 0;
  bool siguiente = true;
};
// The text of the warning for one such support.
std::string TextoApoyoFueraDeContorno(const ApoyoFueraDeContorno &aviso);

enum ResultadoRehaceTramos : int {
  REHACE_TRAMOS_OK = 0,
  REHACE_TRAMOS_NULA = 1,
  REHACE_TRAMOS_SIN_GEOMETRIA = 2, // fewer than two vertex pairs: the section list is left empty
  REHACE_TRAMOS_SIN_MEMORIA = -1,
};
// Rebuilds the 2n-1 sections from the two sides: every joint curved (kind 3) and every flight of
// steps (kind 0) with all fixed values free. Supports outside the contour are added to *avisos
// when given; the caller shows them.
[[nodiscard]] int RehaceTramosEscalera(Escalera *escalera,
                                       std::vector<ApoyoFueraDeContorno> *avisos = nullptr);

// 4 for flights, ramps and straight joints, 23 for curved joints, -1 for a bad stair or index,
// 0 for any other kind.
int32_t NumPuntosContornoTramo(const Escalera *escalera, int32_t tramo);
// The section's outline in plan metres; empty for a bad stair or index.
//   flight or ramp: start and end on side 1, start and end on side 2 (clipped at the supports);
//   straight joint: L(i), previous support, R(i), next support;
//   curved joint: 20 arc points from A to B about the centre, then the opposite point of B, L(i)
//   or R(i), and the opposite point of A.
std::vector<Punto> PuntosContornoTramo(const Escalera *escalera, int32_t tramo);
// The closed pixel polygon of a section (5 or 24 points); empty for a bad stair or index.
std::vector<POINT> PuntosContornoTramoPixeles(const Escalera *escalera, int32_t tramo);
// One polygon region (alternate fill) per section.
std::vector<Region> CreaRegionesTramos(const Escalera *escalera);
int BorraRegionesTramos(std::vector<Region> &regiones);
// The lowest section index whose region holds the pixel; -1 when none.
int32_t BuscaTramoEnPunto(int32_t x, int32_t y, const std::vector<Region> &regiones);
// The closed contour in pixels: side 1, side 2 reversed, the first point again (2n+1 points);
// without side 2 only side 1. 0; 1 for a null stair.
int ContornoEscaleraPixeles(const Escalera *escalera, std::vector<POINT> &puntos);
