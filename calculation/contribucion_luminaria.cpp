/*
 * Computes how much light one luminaire sends to a point. Preparation looks up the reference and
 * its photometry once and stores the emission point, the rotation terms, the fluxes and the sign
 * faces in a record. Each node or point then turns its offset into photometric angles, reads the
 * intensity, picks the flux of the face crossed and applies the inverse-square law. Preparation
 * adds the names of products it cannot use to two shared lists, shown later in a warning. These
 * lists and the evaluation counter have no locking, so threads may share only prepared records,
 * each with its own totals.
 */
#include "calculation/contribucion_luminaria.h"

#include "calculation/fotometria.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/matematica_segura.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/trazador.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/orientacion_producto.h"
#include "core/producto_colocado.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"

#include <cmath>

namespace {

// Limits each list of names and also the joined text of the warning, in bytes.
constexpr size_t LongitudMaximaLista = 1023;
constexpr double RadianesPorGrado = 0.01745329251993791;

std::string g_sinFotometria, g_sinReferencia;
bool g_avisoActivo = true;
// Threads must not add here directly: they count into a variable of their own, which one thread
// later adds with SumaContadorIntensidades.
double g_contador = 0.0;

// Adds the name unless the list's text already holds it; cut at the list's limit.
void AnnadeALista(std::string &lista, const std::string &nombre) {
  if (nombre.empty() || lista.find(nombre) != std::string::npos) return;
  if (!lista.empty()) lista += ",";
  lista += nombre;
  if (lista.size() > LongitudMaximaLista) lista.resize(LongitudMaximaLista);
}

// Returns -1 when the plan has no lighting target, which the preparation reads as "leave the
// fluxes unscaled".
double FactorMantenimientoPlanoActual() {
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  return o ? o->factorMantenimiento : -1.0;
}

} // namespace

// --- Preparation -------------------------------------------------------------------------------

LuminariaCalculo PreparaLuminariaCalculo(ProductoColocado *producto, const Trazador *trazador) {
  // Only a complete preparation sets emite, so each early return below hands back a record that
  // still has its default.
  LuminariaCalculo l;
  l.producto = producto;
  if (!producto) return l;
  // Sight lines start at the product's own position, not at the displaced emission point used for
  // angles and distances.
  if (trazador) {
    l.pixelX = trazador->PasaXPlanoAPixel(producto->x);
    l.pixelY = trazador->PasaYPlanoAPixel(producto->y);
  }
  ReferenciaCatalogo *ref = BuscaReferenciaProducto(producto);
  const std::string nombre = producto->referencia.value_or("");
  if (!ref) {
    AnnadeALista(g_sinReferencia, nombre);
    return l;
  }
  const Fotometria *fotometria = ref->FichNarel ? BuscaFotometria(*ref->FichNarel) : nullptr;
  // A total flux of -1 means unset, so the product is listed with those lacking photometry even if
  // its file was found.
  if (!fotometria || ref->LT == -1.0) {
    l.referencia = ref;
    l.fotometria = fotometria;
    AnnadeALista(g_sinFotometria, nombre);
    return l;
  }
  // The assignment below replaces the whole record, so the pixels must be carried across it.
  const int32_t pixelX = l.pixelX, pixelY = l.pixelY;
  l = PreparaLuminariaConFotometria(producto, ref, fotometria);
  l.pixelX = pixelX;
  l.pixelY = pixelY;
  const double mantenimiento = FactorMantenimientoPlanoActual();
  // Both fluxes are scaled alike, which keeps the ratio between sign faces and bare ones: with a
  // factor of 0.8, 250 lm become 200.
  if (mantenimiento != -1.0) {
    l.flujo *= mantenimiento;
    l.flujoCaraRotulo *= mantenimiento;
  }
  return l;
}

// Works from its arguments without the plan's maintenance factor or the warning lists, so the
// fluxes are the unmaintained ones. The caller must keep the product, reference and photometry
// alive as long as the record, which stores their pointers.
LuminariaCalculo PreparaLuminariaConFotometria(ProductoColocado *producto, const ReferenciaCatalogo *ref,
                                               const Fotometria *fotometria) {
  LuminariaCalculo l;
  l.producto = producto;
  l.referencia = ref;
  l.fotometria = fotometria;
  if (!producto || !ref || !fotometria) return l;
  double dx = 0, dy = 0, dz = 0;
  CalculaDesplazamientoEmision(producto, &dx, &dy, &dz);
  l.sx = producto->x + dx;
  l.sy = producto->y + dy;
  l.sz = producto->z + dz;
  // The angles are negated because a direction in plan axes has to be turned back into the
  // luminaire's own axes. The sines and cosines are taken here once, since each node reuses them.
  l.cg = std::cos(-producto->gamma);
  l.sg = std::sin(-producto->gamma);
  l.ca = std::cos(-producto->alfa);
  l.sa = std::sin(-producto->alfa);
  l.cb = std::cos(-producto->beta);
  l.sb = std::sin(-producto->beta);
  const double f = RadianesPorGrado * ref->GiroMedidasPhy, t = RadianesPorGrado * ref->GiroMedidasTheta,
               b = RadianesPorGrado * ref->GiroMedidasBeta;
  l.giroMedidas = f != 0.0 || t != 0.0 || b != 0.0;
  l.cf = std::cos(-f);
  l.sf = std::sin(-f);
  l.ct = std::cos(-t);
  l.st = std::sin(-t);
  l.cbm = std::cos(-b);
  l.sbm = std::sin(-b);

  const double base = ref->LT * ref->FactorFlujoAccNoRotulo;
  l.flujo = base;
  l.flujoCaraRotulo = base;
  if (producto->numRotulos > 0) {
    l.conRotulos = true;
    const double factor = ObtenFactorFlujoRotulo(producto, ref);
    // With a base of 250, a sign factor of 0.5 and an intensity factor of 0.8: mandatory positions
    // and a nonzero sign count in the reference give flujo 125 and flujoCaraRotulo 200. With
    // neither, flujo stays 250 and flujoCaraRotulo is 125.
    const bool obligadas = TienePosicionRotuloObligadaEmerg(ref);
    if (obligadas) l.flujo = base * factor;
    // A face behind a sign that is not a mandatory one: the mandatory factor (when applied) is
    // taken back and the face's own applies. Written as one product, so a factor of 0 cannot
    // divide by zero. An unset intensity factor (-1) means no factor.
    const double intensidad = ref->FactorIntensidadAccRotulo == -1.0 ? 1.0 : ref->FactorIntensidadAccRotulo;
    l.flujoCaraRotulo = base * (ObtenNumRotulosReferencia(ref) != 0 ? intensidad : factor);
    // Faces are the bits 1, 2, 4, 8 and 16, the same values ObtenCaraRotuloDireccion returns, so a
    // face can be tested directly against either mask.
    for (int i = 0; i < 5; ++i) {
      const int32_t bit = 1 << i;
      if (TieneRotuloCara(bit, producto)) l.carasConRotulo = static_cast<uint16_t>(l.carasConRotulo | bit);
      if (EsCaraObligadaRotuloEmerg(bit, producto))
        l.carasObligadas = static_cast<uint16_t>(l.carasObligadas | bit);
    }
  }
  l.emite = true;
  return l;
}

// --- Direction and emission --------------------------------------------------------------------

namespace {

// Rotates the offset about the vertical axis by gamma, about x by alfa and about the resulting
// vertical axis by beta; the order matters, as rotations do not commute. The height enters the
// last angle negated: a point 3 m straight below an unrotated luminaire has z2 = -3 and passes +3.
void DireccionLuz(double dx, double dy, double dz, double cg, double sg, double ca, double sa, double cb,
                  double sb, double *g, double *c) {
  const double x1 = cg * dx - sg * dy;
  const double y1 = sg * dx + cg * dy;
  const double y2 = ca * y1 - sa * dz;
  const double z2 = sa * y1 + ca * dz;
  const double x3 = cb * x1 - sb * y2;
  const double y3 = sb * x1 + cb * y2;
  *c = ArcoTangenteSegura(x3, y3);
  *g = ArcoTangenteSegura(RaizSegura(x3 * x3 + y3 * y3), -z2);
}

} // namespace

// Takes the angles themselves and evaluates their trigonometry on each call, and leaves out the
// measuring rotation. For many points of one luminaire, DireccionLuminaria reuses the prepared
// terms.
void CalculaDireccionFotometrica(double x, double y, double z, double sx, double sy, double sz, double alfa,
                                 double beta, double gamma, double *g, double *c) {
  DireccionLuz(x - sx, y - sy, z - sz, std::cos(-gamma), std::sin(-gamma), std::cos(-alfa), std::sin(-alfa),
               std::cos(-beta), std::sin(-beta), g, c);
}

void DireccionLuminaria(const LuminariaCalculo &l, double x, double y, double z, double *g, double *c) {
  DireccionLuz(x - l.sx, y - l.sy, z - l.sz, l.cg, l.sg, l.ca, l.sa, l.cb, l.sb, g, c);
  if (!l.giroMedidas) return;
  // The reference's measuring rotation undone (the product manager's CorrigeDireccionGiroMedidas,
  // with the reference and the trigonometry taken once per luminaire).
  const double X = std::sin(*g) * std::cos(*c), Y = std::sin(*g) * std::sin(*c), Z = std::cos(*g);
  // The direction, now a unit vector, is turned about z by the phi term, about y by theta and
  // about z again by beta.
  const double X1 = l.cf * X - l.sf * Y, Y1 = l.sf * X + l.cf * Y;
  const double Z2 = l.ct * Z - l.st * X1, X2 = l.st * Z + l.ct * X1;
  const double X3 = l.cbm * X2 - l.sbm * Y1, Y3 = l.sbm * X2 + l.cbm * Y1;
  *c = (X3 == 0.0 && Y3 == 0.0) ? 0.0 : std::atan2(Y3, X3);
  // Being a square root, rho is not negative, so the new g stays between 0 and π.
  const double rho = std::sqrt(X3 * X3 + Y3 * Y3);
  *g = (rho == 0.0 && Z2 == 0.0) ? 0.0 : std::atan2(rho, Z2);
}

// Takes radians and returns the first matching face in the order 1, 2, 16, 4, 8, or -1 when none
// matches. The ranges overlap, so the order decides: with faces 4 and 16 signed and c at 135°,
// both fit and 16 is returned. Face 1 depends on g alone and the others on c alone.
int32_t ObtenCaraRotuloDireccion(uint16_t caras, double g, double c) {
  if (caras == 0) return -1;
  const double a = NormalizaAngulo(g), b = NormalizaAngulo(c);
  if ((caras & 1) && a >= 0.0 && a <= PI_MEDIOS) return 1;
  // This range straddles the zero angle, so it needs two intervals: 270° to 360° and 0° to 90°.
  if ((caras & 2) && ((EsMayorOIgual(b, TRES_PI_MEDIOS) && EsMenorOIgual(b, DOS_PI)) ||
                      (EsMayorOIgual(b, 0.0) && EsMenorOIgual(b, PI_MEDIOS))))
    return 2;
  if ((caras & 16) && b > 0.0 && b < PI) return 16;
  if ((caras & 4) && EsMayorOIgual(b, PI_MEDIOS) && EsMenorOIgual(b, TRES_PI_MEDIOS)) return 4;
  if ((caras & 8) && b >= PI && b < DOS_PI) return 8;
  return -1;
}

// Rebuilds the face mask from the product on each call; EmisionLuminaria uses the mask stored at
// preparation instead.
int32_t ObtenCaraRotuloDireccion(const ProductoColocado *producto, const ReferenciaCatalogo *referencia,
                                 double g, double c) {
  if (!producto || !referencia || producto->numRotulos == 0) return -1;
  uint16_t caras = 0;
  for (int i = 0; i < 5; ++i)
    if (TieneRotuloCara(1 << i, producto)) caras = static_cast<uint16_t>(caras | (1 << i));
  return ObtenCaraRotuloDireccion(caras, g, c);
}

// The photometry gives intensity per 1000 lumens, hence the 0.001: a value of 200 with a flux of
// 250 lm yields 50 cd.
double EmisionLuminaria(const LuminariaCalculo &l, double g, double c) {
  double flujo = l.flujo;
  if (l.conRotulos) {
    const int32_t cara = ObtenCaraRotuloDireccion(l.carasConRotulo, g, c);
    // A mandatory face keeps flujo, which already includes the sign factor; applying the face flux
    // there would replace it.
    if (cara != -1 && !(l.carasObligadas & cara)) flujo = l.flujoCaraRotulo;
  }
  const double intensidad = ObtenIntensidadLuminosa(l.fotometria, g * GradosPorRadian, c * GradosPorRadian);
  return 0.001 * intensidad * flujo;
}

// --- Contributions -----------------------------------------------------------------------------

bool EsLuminariaVisible(const LuminariaCalculo &l, const Trazador *trazador, double x, double y) {
  // Tested before the tracer, so a luminaire without shadows still counts when there is no tracer.
  if (l.sinSombras) return true;
  if (!trazador) return false;
  return trazador->EsVisibleEntrePixeles(l.pixelX, l.pixelY, trazador->PasaXPlanoAPixel(x),
                                         trazador->PasaYPlanoAPixel(y));
}

void SumaContribucionNodo(const LuminariaCalculo &l, const Trazador *trazador, double x, double y, double z0,
                          const double *alturas, int32_t n, double *e) {
  // Without a tracer the pixel 0 is harmless: a luminaire with shadows is then rejected, and one
  // without them ignores the pixel.
  const int32_t columna = trazador ? trazador->PasaXPlanoAPixel(x) : 0;
  const int32_t fila = trazador ? trazador->PasaYPlanoAPixel(y) : 0;
  SumaContribucionNodoEnPixel(l, trazador, columna, fila, x, y, z0, alturas, n, e);
}

void SumaContribucionNodoEnPixel(const LuminariaCalculo &l, const Trazador *trazador, int32_t columna,
                                 int32_t fila, double x, double y, double z0, const double *alturas,
                                 int32_t n, double *e) {
  if (!l.emite) return;
  if (!l.sinSombras && (!trazador || !trazador->EsVisibleEntrePixeles(l.pixelX, l.pixelY, columna, fila)))
    return;
  SumaContribucionNodoVisible(l, x, y, z0, alturas, n, e);
}

// Counts into the shared counter, so it is for one thread at a time; parallel callers use the
// overload with their own counter.
void SumaContribucionNodoVisible(const LuminariaCalculo &l, double x, double y, double z0,
                                 const double *alturas, int32_t n, double *e) {
  SumaContribucionNodoVisible(l, x, y, z0, alturas, n, e, &g_contador);
}

// Adds to e[0..n-1] without clearing it, so the caller zeroes the array once and sums luminaires
// into it. The illuminance on a horizontal plane is I·cos/r², written as I·|dz|/r³ to avoid an
// arccosine: 50 cd at 4 m across and 3 m up gives 50·3/125 = 1.2 lux.
void SumaContribucionNodoVisible(const LuminariaCalculo &l, double x, double y, double z0,
                                 const double *alturas, int32_t n, double *e, double *evaluaciones) {
  if (!l.emite) return;
  const double ddx = x - l.sx, ddy = y - l.sy;
  const double d2 = ddx * ddx + ddy * ddy;
  const double d = std::sqrt(d2);
  for (int32_t k = 0; k < n; ++k) {
    const double zk = z0 + alturas[k];
    const double dz = l.sz - zk;
    double g, c;
    DireccionLuminaria(l, x, y, zk, &g, &c);
    *evaluaciones += 1.0;
    const double e0 = EmisionLuminaria(l, g, c);
    // A node practically at the emission point is skipped, because r2 would approach 0 and the
    // quotient would blow up.
    if (e0 > 0.0 && (d > DistanciaMinimaContribucion || std::fabs(dz) > DistanciaMinimaContribucion)) {
      const double r2 = d2 + dz * dz;
      e[k] += e0 * std::fabs(dz) / (r2 * std::sqrt(r2));
    }
  }
}

double CalculaAnguloIncidencia(double x, double y, double z, const double normal[3], double sx, double sy,
                               double sz) {
  const double vx = sx - x, vy = sy - y, vz = sz - z;
  const double nv = std::sqrt(vx * vx + vy * vy + vz * vz);
  const double nn = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  if (nv == 0.0 && nn == 0.0) return 0.0;
  // One zero vector: no meaningful angle; treated as grazing, which lights nothing.
  if (nv == 0.0 || nn == 0.0) return PI_MEDIOS;
  double coseno = (vx * normal[0] + vy * normal[1] + vz * normal[2]) / (nv * nn);
  // Rounding can push the quotient slightly past ±1, where acos returns NaN.
  coseno = coseno > 1.0 ? 1.0 : (coseno < -1.0 ? -1.0 : coseno);
  return std::acos(coseno);
}

// Like the node sum, but for a plane of any orientation: the cosine comes from the normal, which
// need not have unit length. With 50 cd, 2 m straight above an upward normal, the result is 50·1/4
// = 12.5 lux. A surface facing away has a negative cosine and gets 0.
double ContribucionPunto(const LuminariaCalculo &l, const Trazador *trazador, double x, double y, double z,
                         const double normal[3]) {
  if (!l.emite || !EsLuminariaVisible(l, trazador, x, y)) return 0.0;
  if (normal[0] == 0.0 && normal[1] == 0.0 && normal[2] == 0.0) return 0.0;
  double g, c;
  DireccionLuminaria(l, x, y, z, &g, &c);
  const double e0 = EmisionLuminaria(l, g, c);
  const double dz = l.sz - z, ddx = x - l.sx, ddy = y - l.sy;
  const double r2 = dz * dz + ddx * ddx + ddy * ddy;
  const double r = std::sqrt(r2);
  const double coseno = std::cos(CalculaAnguloIncidencia(x, y, z, normal, l.sx, l.sy, l.sz));
  // cos(π/2) is a hair above 0: a grazing or undefined angle lights nothing.
  if (e0 > 0.0 && r > DistanciaMinimaContribucion && coseno >= 0.0 && coseno > 1e-12) return e0 * coseno / r2;
  return 0.0;
}

// Prepares the luminaire anew on each call, lookups and warning lists included; loops over many
// nodes should prepare once and call SumaContribucionNodo.
std::vector<double> CalculaContribucionNodo(double x, double y, double z0, ProductoColocado *producto,
                                            const Trazador *trazador) {
  const int32_t n = ObtenNumAlturasCalculo();
  std::vector<double> e(static_cast<size_t>(n), 0.0);
  double alturas[2] = {0.0, 0.0};
  for (int32_t k = 0; k < n; ++k)
    if (const RejillaCalculo *g = ObtenRejillaCalculo(k + 1)) alturas[k] = g->alturaPlano;
  SumaContribucionNodo(PreparaLuminariaCalculo(producto, trazador), trazador, x, y, z0, alturas, n, e.data());
  return e;
}

double CalculaContribucionPunto(double x, double y, double z, const double normal[3],
                                ProductoColocado *producto, const Trazador *trazador) {
  return ContribucionPunto(PreparaLuminariaCalculo(producto, trazador), trazador, x, y, z, normal);
}

// --- Counter, switch and lists -----------------------------------------------------------------

void ReiniciaContadorIntensidades() { g_contador = 0.0; }
double ObtenContadorIntensidades() { return g_contador; }
void SumaContadorIntensidades(double n) { g_contador += n; }

void ActivaAvisoFotometrias() { g_avisoActivo = true; }
void DesactivaAvisoFotometrias() { g_avisoActivo = false; }
bool EsAvisoFotometriasActivo() { return g_avisoActivo; }
// The grid calculation calls this before preparing its luminaires, so that the warning at its end
// names only that run's products.
void VaciaAvisoFotometrias() {
  g_sinFotometria.clear();
  g_sinReferencia.clear();
}
const std::string &ObtenListaSinFotometria() { return g_sinFotometria; }
const std::string &ObtenListaSinReferencia() { return g_sinReferencia; }

// The switch silences the warning only for callers that pass true; the grid calculation passes
// false and so ignores it.
void MuestraAvisoFotometrias(void *propietario, bool respetaInterruptor) {
  if (g_sinFotometria.empty() && g_sinReferencia.empty()) return;
  if (respetaInterruptor && !g_avisoActivo) return;
  std::string texto;
  if (!g_sinFotometria.empty()) texto += std::string(TextoCadena(257)) + g_sinFotometria + "\n\n";
  if (!g_sinReferencia.empty()) texto += std::string(TextoCadena(357)) + g_sinReferencia;
  // The missing references come last in the text, so they are the first to be cut.
  if (texto.size() > LongitudMaximaLista) texto.resize(LongitudMaximaLista);
  MuestraCajaMensaje(propietario, texto, TextoCadena(29), MB_OK);
}
