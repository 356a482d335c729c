// The light that one placed luminaire sends to a point: the direction from its emission point in
// its own photometric frame (placement angles, then the reference's measuring rotation), the
// intensity from its photometric file (cd/klm), the flux with the corrections of its signs and the
// plan's maintenance factor, shadowing in plan view through the tracer, and from these the
// illuminance in lux on a horizontal plane (grid nodes) or on a plane of any normal (point objects
// and sign faces). Metres, radians, lux.
//
// Luminaires are prepared once per calculation (`LuminariaCalculo`: reference, photometry, trig of
// the angles, fluxes), so the per-node work does no look-up. The lists of references without
// photometry or without catalogue entry are program-wide, emptied by every calculation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Fotometria;
struct ProductoColocado;
struct ReferenciaCatalogo;
class Trazador;

inline constexpr double GradosPorRadian = 57.2957795131;
inline constexpr double DistanciaMinimaContribucion = 0.001;

struct LuminariaCalculo {
  ProductoColocado *producto = nullptr;
  const ReferenciaCatalogo *referencia = nullptr;
  const Fotometria *fotometria = nullptr;
  bool emite = false;             // reference and photometry found, LT set
  bool sinSombras = false;        // the line of sight is not tested (benchmark comparison)
  double sx = 0, sy = 0, sz = 0;  // emission point
  int32_t pixelX = 0, pixelY = 0; // the product's position on the tracer
  // cos and sin of -gamma, -alfa, -beta (the placement undone) and of the measuring rotation.
  double cg = 1, sg = 0, ca = 1, sa = 0, cb = 1, sb = 0;
  bool giroMedidas = false;
  double cf = 1, sf = 0, ct = 1, st = 0, cbm = 1, sbm = 0;
  // Flux (lm, maintenance included) leaving through no signed face, and through a signed face
  // that is not a mandatory emergency face.
  double flujo = 0.0;
  double flujoCaraRotulo = 0.0;
  bool conRotulos = false;
  uint16_t carasConRotulo = 0;
  uint16_t carasObligadas = 0;
};

// Prepares a luminaire for the current plan (its objective's maintenance factor) against the
// loaded photometry list and the tracer (null: nothing visible). A luminaire that cannot emit is
// listed (no reference, or no photometry / LT unset) and left with emite = false.
LuminariaCalculo PreparaLuminariaCalculo(ProductoColocado *producto, const Trazador *trazador);
// The same without the plan: a luminaire of a given reference and open photometric file, its flux
// with the corrections of its signs and no maintenance factor (the caller applies any factor to
// both fluxes), no tracer position. emite = false when an argument is null.
LuminariaCalculo PreparaLuminariaConFotometria(ProductoColocado *producto,
                                               const ReferenciaCatalogo *referencia,
                                               const Fotometria *fotometria);

// The photometric direction (γ from the downward axis, C from +y towards +x) of a point seen from
// the source with the placement angles, before the measuring rotation.
void CalculaDireccionFotometrica(double x, double y, double z, double sx, double sy, double sz, double alfa,
                                 double beta, double gamma, double *g, double *c);
// The same with a prepared luminaire, the measuring rotation applied.
void DireccionLuminaria(const LuminariaCalculo &l, double x, double y, double z, double *g, double *c);
// The emitted value E0 = 0.001 × I × flux for a direction (0 above the horizontal).
double EmisionLuminaria(const LuminariaCalculo &l, double g, double c);
// The sign face (1, 2, 4, 8, 16) a direction leaves the device through, -1 when none.
int32_t ObtenCaraRotuloDireccion(uint16_t carasConRotulo, double g, double c);
int32_t ObtenCaraRotuloDireccion(const ProductoColocado *producto, const ReferenciaCatalogo *referencia,
                                 double g, double c);

// Whether the line in plan view from the luminaire's position to (x, y) is free.
bool EsLuminariaVisible(const LuminariaCalculo &l, const Trazador *trazador, double x, double y);
// Illuminance (lux) on horizontal planes at z0 + each height, added into e[0..n-1]; the line of
// sight is checked once for all of them.
void SumaContribucionNodo(const LuminariaCalculo &l, const Trazador *trazador, double x, double y, double z0,
                          const double *alturas, int32_t n, double *e);
// The same with the node's pixel on the tracer given (the grid takes it once per node).
void SumaContribucionNodoEnPixel(const LuminariaCalculo &l, const Trazador *trazador, int32_t columna,
                                 int32_t fila, double x, double y, double z0, const double *alturas,
                                 int32_t n, double *e);
// The same for a node whose line of sight the caller has found free (or does not test).
void SumaContribucionNodoVisible(const LuminariaCalculo &l, double x, double y, double z0,
                                 const double *alturas, int32_t n, double *e);
// The same with the intensity evaluations counted in *evaluaciones instead of the program-wide
// counter (a thread of the grid calculation counts its own).
void SumaContribucionNodoVisible(const LuminariaCalculo &l, double x, double y, double z0,
                                 const double *alturas, int32_t n, double *e, double *evaluaciones);
// Illuminance (lux) at a point on a plane of the given normal.
double ContribucionPunto(const LuminariaCalculo &l, const Trazador *trazador, double x, double y, double z,
                         const double normal[3]);
// Angle between the normal and the direction from the point to the source; 0 when both are zero
// vectors, π/2 (no light) when only one is.
double CalculaAnguloIncidencia(double x, double y, double z, const double normal[3], double sx, double sy,
                               double sz);

// The same for one product on its own (prepared on each call), one value per measuring height of
// the current plan; the tracer in use (null: nothing visible).
std::vector<double> CalculaContribucionNodo(double x, double y, double z0, ProductoColocado *producto,
                                            const Trazador *trazador);
double CalculaContribucionPunto(double x, double y, double z, const double normal[3],
                                ProductoColocado *producto, const Trazador *trazador);

// The evaluation counter (diagnostic).
void ReiniciaContadorIntensidades();
double ObtenContadorIntensidades();
void SumaContadorIntensidades(double n);

// The warning switch and the two lists.
void ActivaAvisoFotometrias();
void DesactivaAvisoFotometrias();
bool EsAvisoFotometriasActivo();
void VaciaAvisoFotometrias();
const std::string &ObtenListaSinFotometria();
const std::string &ObtenListaSinReferencia();
// Shows both lists in one box titled string 29 (nothing when both are empty, or when the caller
// respects the switch and it is off).
void MuestraAvisoFotometrias(void *propietario, bool respetaInterruptor);
