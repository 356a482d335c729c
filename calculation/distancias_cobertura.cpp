/*
 * Samples the illuminance of one luminaire along lines parallel to the axes and derives coverage
 * lengths, an ellipse, a spacing and an area. Each search checks its parameters, opens the
 * photometric file, prepares the luminaire from it and passes that to the shared walk. The area
 * function works one level higher: it builds the parameters from a temporary product and a
 * lighting objective, then runs the ellipse search.
 */
#include "calculation/distancias_cobertura.h"

#include "calculation/fotometria.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/iluminancia_luminaria_aislada.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/elipse_cobertura.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/referencia_catalogo.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double AlfaPared = 1.5707963267944118; // the value wall-mounted luminaires carry
constexpr double ToleranciaLimite = 1e-9;        // keeps rounding of i × 0.1 off the limits

// As the deleter of a unique_ptr this closes the file on every return path; the pointer skips it
// when it holds null.
struct CierraFotometriaAlSalir {
  void operator()(Fotometria *f) const { CierraFotometria(f); }
};
using FotometriaAbierta = std::unique_ptr<Fotometria, CierraFotometriaAlSalir>;

// A missing file shows up as null. The searches hand that null to PreparaLuminaria and test emite,
// not the pointer.
FotometriaAbierta AbreFotometriaReferencia(const ReferenciaCatalogo *referencia) {
  if (!referencia || !referencia->FichNarel || referencia->FichNarel->empty()) return nullptr;
  const auto ruta = ObtenRutaFotometria(*referencia->FichNarel);
  if (ruta.empty()) return nullptr;
  return FotometriaAbierta(AbreFotometria(ruta));
}

// The checks every search makes first, in this order; 0.0 when the inputs are usable.
double CompruebaParametros(const ParametrosCobertura &p) {
  // The negated comparison also refuses NaN. With several faults the first test decides: a minimum
  // of 0 without a reference gives -3.0.
  if (!(p.iluminanciaMinima > 0.0)) return -3.0;
  if (p.alturaMontaje == p.alturaPlano) return -2.0;
  if (!p.referencia) return -1.0;
  return 0.0;
}

LuminariaCalculo PreparaLuminaria(const ParametrosCobertura &p, const Fotometria *f, double x, double y) {
  return PreparaLuminariaAislada(p.referencia, f, x, y, p.alturaMontaje, p.alfa, p.beta, p.gamma,
                                 p.numRotulos, p.carasRotulo, p.factorFlujo);
}

double RazonUniformidad(double maximo, double minimo) {
  if (maximo == 0.0 && minimo == 0.0) return 1.0;
  if (minimo == 0.0) return 999.0;
  return maximo / minimo;
}

// Starts are distances from 0 upwards, so -1.0 cannot be mistaken for one.
bool Cubierto(double inicio) { return !EsIgual(inicio, -1.0); }
bool EmpiezaEnCero(double inicio) { return EsIgual(inicio, 0.0); }

// The walk with the luminaire already prepared (its file open).
void Recorre(const ParametrosCobertura &p, const LuminariaCalculo &l, bool ejeX, int32_t direccion, double x0,
             double y0, double *inicio, double *fin) {
  *inicio = -1.0;
  *fin = -1.0;
  // A local copy, because a broken uniformity limit raises the target for the next walk.
  double objetivo = p.iluminanciaMinima;
  for (;;) {
    // Extremes start unbounded, so light of any level counts.
    double minimo = std::numeric_limits<double>::infinity();
    double maximo = -std::numeric_limits<double>::infinity();
    int32_t i = 0;
    for (;; ++i) {
      // Multiplying the index instead of adding 0.1 each time keeps rounding errors from piling
      // up.
      const double paso = i * PasoMuestraCobertura;
      const double x = ejeX ? x0 + paso * direccion : x0;
      const double y = ejeX ? y0 : y0 + paso * direccion;
      const bool empezado = Cubierto(*inicio);
      // The limit applies to the coordinates, not to the length walked: from x0 = 5 towards +x a
      // stretch must begin within 15 m. Once a stretch has begun, only its own length is limited.
      if (!empezado && (std::fabs(x) > LimiteBusquedaCobertura + ToleranciaLimite ||
                        std::fabs(y) > LimiteBusquedaCobertura + ToleranciaLimite)) {
        *inicio = -1.0;
        *fin = -1.0;
        return;
      }
      if (empezado && paso - *inicio > AlcanceMaximoCobertura + ToleranciaLimite) break;
      const double e = CalculaIluminanciaLuminariaAislada(l, x, y, p.alturaPlano);
      if (e >= objetivo) {
        if (!empezado) *inicio = paso;
        minimo = std::fmin(minimo, e);
        maximo = std::fmax(maximo, e);
      } else if (empezado) {
        // The failed sample has index i, so the end comes from i - 1: lit from 0 to 3.4 m and dark
        // at i = 35 gives an end of 3.4.
        break;
      }
    }
    // For example, values from 1 to 100 lx with a limit of 40 give a ratio of 100, so the target
    // becomes 100 / 40 = 2.5 lx and the next walk stops before the light falls below that.
    if (p.uniformidad > 0.0 && RazonUniformidad(maximo, minimo) > p.uniformidad) {
      // Only the brighter part of the stretch can meet the limit: walk again for it.
      objetivo = maximo / p.uniformidad;
      *inicio = -1.0;
      *fin = -1.0;
      continue;
    }
    *fin = (i - 1) * PasoMuestraCobertura;
    return;
  }
}

} // namespace

// Both outputs are set to -1.0 before the checks, so failing returns leave them so. A walk that
// finds no light still returns 0.0, and the caller must look at the distances to notice it. A
// direction of 0 counts as positive.
double RecorreEjeCobertura(const ParametrosCobertura &p, char eje, int32_t direccion, double x0, double y0,
                           double *distanciaInicio, double *distanciaFin) {
  double inicio = -1.0, fin = -1.0;
  if (distanciaInicio) *distanciaInicio = -1.0;
  if (distanciaFin) *distanciaFin = -1.0;
  const double estado = CompruebaParametros(p);
  if (estado != 0.0) return estado;
  if (eje != 'x' && eje != 'y') return -1.0;
  // Held until the function returns, as the walk uses a luminaire prepared from this open file.
  const FotometriaAbierta f = AbreFotometriaReferencia(p.referencia);
  const LuminariaCalculo l = PreparaLuminaria(p, f.get(), 0.0, 0.0);
  if (!l.emite) return -1.0;
  Recorre(p, l, eje == 'x', direccion < 0 ? -1 : 1, x0, y0, &inicio, &fin);
  if (distanciaInicio) *distanciaInicio = inicio;
  if (distanciaFin) *distanciaFin = fin;
  return 0.0;
}

// Four walks from the origin show which directions are lit. Their pattern selects a centre, and
// further walks from that centre measure the semi-axes that do not follow directly from the first
// four.
double CalculaDistanciasCobertura(const ParametrosCobertura &p, double *centroX, double *centroY,
                                  double *xPositivo, double *xNegativo, double *yPositivo,
                                  double *yNegativo) {
  double cx = 0.0, cy = 0.0, xp = -1.0, xn = -1.0, yp = -1.0, yn = -1.0;
  // The single way out once the locals exist. It captures them by reference, so it writes their
  // values at the time of the call, and a non-zero status discards partial results first.
  const auto escribe = [&](double estado) {
    if (estado != 0.0) {
      cx = cy = 0.0;
      xp = xn = yp = yn = -1.0;
    }
    if (centroX) *centroX = cx;
    if (centroY) *centroY = cy;
    if (xPositivo) *xPositivo = xp;
    if (xNegativo) *xNegativo = xn;
    if (yPositivo) *yPositivo = yp;
    if (yNegativo) *yNegativo = yn;
    return estado;
  };
  const double estado = CompruebaParametros(p);
  if (estado != 0.0) return escribe(estado);
  const FotometriaAbierta f = AbreFotometriaReferencia(p.referencia);
  const LuminariaCalculo l = PreparaLuminaria(p, f.get(), 0.0, 0.0);
  if (!l.emite) return escribe(-1.0);

  // Each a is the start and each b the end of a stretch, in the order +y, -y, +x, -x; all are
  // distances, positive in both directions.
  double a1, b1, a2, b2, a3, b3, a4, b4, ignorado;
  Recorre(p, l, false, +1, 0, 0, &a1, &b1);
  Recorre(p, l, false, -1, 0, 0, &a2, &b2);
  Recorre(p, l, true, +1, 0, 0, &a3, &b3);
  Recorre(p, l, true, -1, 0, 0, &a4, &b4);

  // The centre is captured by reference, so cx and cy must have their final values before this or
  // recorreX runs.
  const auto recorreY = [&] {
    Recorre(p, l, false, +1, cx, cy, &ignorado, &yp);
    Recorre(p, l, false, -1, cx, cy, &ignorado, &yn);
  };
  const auto recorreX = [&] {
    Recorre(p, l, true, +1, cx, cy, &ignorado, &xp);
    Recorre(p, l, true, -1, cx, cy, &ignorado, &xn);
  };
  if (EmpiezaEnCero(a1) && EmpiezaEnCero(a2) && EmpiezaEnCero(a3) && EmpiezaEnCero(a4)) {
    // The luminaire's own position is covered: centre the ellipse between the ends.
    cx = (b3 - b4) / 2;
    // Ends at 6.0 towards +x and 4.0 towards -x put cx at 1.0; cy follows in the same way.
    cy = (b1 - b2) / 2;
    recorreY();
    recorreX();
  } else if (!Cubierto(a1) && !Cubierto(a2) && Cubierto(a3) && !Cubierto(a4)) {
    // Light only towards +x, away from the origin: a stretch from 2.0 to 8.0 has L = 6.0, its
    // centre at 5.0 and semi-axes of 3.0 along x. Only y still has to be walked.
    const double L = b3 - a3;
    cx = b3 - L / 2;
    recorreY();
    xp = xn = L / 2;
  } else if (!Cubierto(a1) && !Cubierto(a2) && !Cubierto(a3) && Cubierto(a4)) {
    const double L = b4 - a4;
    // Distances towards -x are positive, hence the sign: 2.0 to 8.0 gives a centre of -5.0.
    cx = -(b4 - L / 2);
    recorreY();
    xp = xn = L / 2;
  } else if (Cubierto(a1) && !Cubierto(a2) && !Cubierto(a3) && !Cubierto(a4)) {
    const double L = b1 - a1;
    cy = b1 - L / 2;
    recorreX();
    yp = yn = L / 2;
  } else if (!Cubierto(a1) && Cubierto(a2) && !Cubierto(a3) && !Cubierto(a4)) {
    const double L = b2 - a2;
    cy = -(b2 - L / 2);
    recorreX();
    yp = yn = L / 2;
  } else if (!Cubierto(a1) && !Cubierto(a2) && !Cubierto(a3) && !Cubierto(a4)) {
    // A finished search, so the semi-axes are zeros and not the -1.0 that marks a failure.
    xp = xn = yp = yn = 0.0;
  } else {
    // Reached, for instance, when separate stretches begin at 2.0 towards +x and at 3.0 towards
    // +y.
    return escribe(-4.0);
  }
  return escribe(0.0);
}

// The first luminaire stays at the origin while the second moves away in 0.1 m steps. The first
// spacing that fails ends the search, and the last one that passed is returned.
double CalculaDistanciaEntreLuminarias(const ParametrosCobertura &p, char eje,
                                       double *desplazamientoCruzado) {
  const double estado = CompruebaParametros(p);
  if (estado != 0.0) return estado;
  if (eje != 'x' && eje != 'y') return -1.0;
  const FotometriaAbierta f = AbreFotometriaReferencia(p.referencia);
  const LuminariaCalculo primera = PreparaLuminaria(p, f.get(), 0.0, 0.0);
  if (!primera.emite) return -1.0;
  const bool ejeX = eje == 'x';

  // The cross offset: the middle of the stretch lit across the axis, walked without a limit.
  ParametrosCobertura sinLimite = p;
  sinLimite.uniformidad = -1.0;
  double a1, b1, a2, b2;
  Recorre(sinLimite, primera, !ejeX, +1, 0, 0, &a1, &b1);
  Recorre(sinLimite, primera, !ejeX, -1, 0, 0, &a2, &b2);
  double c;
  // A lit origin gives half the difference of the ends. Light on one side gives the middle of its
  // stretch: 2.0 to 6.0 gives 4.0, negative on the other side. Stretches on both sides that miss
  // the origin return before the offset is written.
  if (EmpiezaEnCero(a1) && EmpiezaEnCero(a2))
    c = (b1 - b2) / 2;
  else if (Cubierto(a1) && !Cubierto(a2))
    c = b1 - (b1 - a1) / 2;
  else if (!Cubierto(a1) && Cubierto(a2))
    c = -(b2 - (b2 - a2) / 2);
  else if (!Cubierto(a1) && !Cubierto(a2))
    c = 0.0;
  else
    return 0.0;
  if (desplazamientoCruzado) *desplazamientoCruzado = c;

  const double x0 = ejeX ? 0.0 : c, y0 = ejeX ? c : 0.0;
  double a3, b3, a4, b4;
  Recorre(p, primera, ejeX, +1, x0, y0, &a3, &b3);
  Recorre(p, primera, ejeX, -1, x0, y0, &a4, &b4);
  // A reach counts only when the light begins at the start point; a stretch further out
  // contributes 0.
  const double alcance3 = EmpiezaEnCero(a3) ? b3 : 0.0;
  const double alcance4 = EmpiezaEnCero(a4) ? b4 : 0.0;

  double mejor = 0.0;
  for (int32_t k = 0;; ++k) {
    // Starts at the sum of the two reaches: with 4.0 and 3.5 the second luminaire stands at 7.5,
    // where its light towards the first just meets that of the first at 4.0. Shorter spacings are
    // not tried.
    const double S = alcance3 + alcance4 + PasoMuestraCobertura * k;
    if (std::fabs(S) > AlcanceMaximoCobertura + ToleranciaLimite) return mejor;
    const LuminariaCalculo segunda = PreparaLuminaria(p, f.get(), ejeX ? S : 0.0, ejeX ? 0.0 : S);
    double minimo = std::numeric_limits<double>::infinity();
    double maximo = -std::numeric_limits<double>::infinity();
    for (int32_t j = 0;; ++j) {
      const double t = j * PasoMuestraCobertura;
      if (t > std::fabs(S) + ToleranciaLimite) break;
      // The luminaires stand on the axis itself, while the samples lie on the parallel line at the
      // cross offset c.
      const double x = ejeX ? t : c, y = ejeX ? c : t;
      const double e = CalculaIluminanciaLuminariaAislada(primera, x, y, p.alturaPlano) +
                       CalculaIluminanciaLuminariaAislada(segunda, x, y, p.alturaPlano);
      // The negated test makes a NaN sum end the search too.
      if (!(e >= p.iluminanciaMinima)) return mejor;
      minimo = std::fmin(minimo, e);
      maximo = std::fmax(maximo, e);
    }
    if (p.uniformidad > 0.0 && RazonUniformidad(maximo, minimo) > p.uniformidad) return mejor;
    mejor = std::fabs(S);
  }
}

double CalculaAreaCoberturaReferencia(const ReferenciaCatalogo *referencia, const char *idPlano) {
  if (!referencia) return -1.0;
  // Only whether the identifier is empty matters here; its text is not looked up. The mounting
  // height comes from the current plan in both cases.
  const ObjetivoIluminacion *objetivo =
      (!idPlano || !*idPlano) ? ObtenProyecto()->objetivo : ObtenObjetivoPlanoActual();
  if (!objetivo) return -1.0;

  // A product as it would be placed, so that its signs sit on the faces placement would give.
  ProductoColocado *producto = CreaProductoColocado();
  if (!producto) return -1.0;
  producto->tipo = static_cast<uint16_t>(referencia->TipoDpOrbel);
  producto->referencia = referencia->Referencia;
  producto->codigoReferencia = referencia->Codigos;
  const int32_t numRotulos = ObtenNumRotulosReferencia(referencia);
  producto->numRotulos = static_cast<int16_t>(numRotulos > 0 ? numRotulos : 0);
  producto->carasPosibles = ObtenPosiblePosicionRotulo(referencia);
  producto->carasObligadasEmergencia = ObtenPosicionRotuloObligadaEmerg(referencia);
  // Runs after the sign count and the allowed faces are set, and before carasConRotulo is read
  // below.
  AjustaCarasRotulos(producto);

  ParametrosCobertura p;
  p.referencia = referencia;
  p.alturaMontaje = ObtenPlanoActual()->alturaTecho;
  p.alfa = referencia->EnPared != 0 ? AlfaPared : 0.0;
  p.numRotulos = producto->numRotulos;
  p.carasRotulo = static_cast<uint8_t>(producto->carasConRotulo & 0xFF);
  p.alturaPlano = objetivo->alturaPlano;
  p.iluminanciaMinima = objetivo->minimoRecorridos;
  p.uniformidad = objetivo->uniformidadRecorridos;
  p.factorFlujo = objetivo->factorMantenimiento;
  // Released only now, because the sign count and faces had to be copied into p first.
  LiberaProductoColocado(producto);

  double cx, cy, xp, xn, yp, yn;
  // The status can be dropped: a failure leaves the semi-axes at -1.0, which the ellipse receives.
  CalculaDistanciasCobertura(p, &cx, &cy, &xp, &xn, &yp, &yn);
  return ElipseCobertura(cx, cy, xp, xn, yp, yn).CalculaArea();
}
