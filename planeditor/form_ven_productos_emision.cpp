// The emission vectors of a calculable luminaire: one arrow per face that may carry a sign,
// leaving the face away from the device, 0.1 m long per candela the luminaire emits in the face's
// direction (less for a face seen at an angle), kept between a minimum and a maximum pixel length;
// an arrow past the maximum shows a gap with three dots.
#include "planeditor/form_ven_productos.h"

#include "calculation/contribucion_luminaria.h"
#include "calculation/cuerpo_producto.h"
#include "calculation/fotometria.h"
#include "calculation/fotometrias_plano.h"
#include "core/caras_rotulo.h"
#include "core/geometria.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/vista_plano.h"
#include "platform/contexto_dispositivo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMetrosPorCandela = 0.1;
// Pixel limits. In a frame only the minimum is fixed; the maximum is worked out for each arrow
// from the room left.
constexpr int32_t kMinimoVentana = 15, kMaximoVentana = 500, kMinimoMarco = 30;
constexpr double kPi = 3.141592653589793;

// Angles are in degrees: ObtenIntensidadLuminosa receives them as they stand,
// ObtenCaraRotuloDireccion needs them in radians.
struct DireccionCara {
  int32_t cara;
  double theta, phi;
};
// Faces are single-bit codes. A code that is not in this table gets no arrow.
constexpr DireccionCara kDirecciones[] = {{1, 0, 0}, {2, 90, 0}, {4, 90, 180}, {8, 90, 270}, {16, 90, 90}};

// Loads the current plan's photometric files for the life of one drawing and releases them.
class FotometriasCargadas {
public:
  // Remembers whether the load succeeded, so that the destructor releases only what this object
  // loaded.
  FotometriasCargadas() {
    const Plano *plano = ObtenPlanoActual();
    cargadas_ = plano && CargaFotometriasPlano(plano->identificador) >= 0;
  }
  ~FotometriasCargadas() {
    if (cargadas_) LiberaFotometrias();
  }
  // A copy would release the same load twice.
  FotometriasCargadas(const FotometriasCargadas &) = delete;
  FotometriasCargadas &operator=(const FotometriasCargadas &) = delete;

private:
  bool cargadas_ = false;
};

void Segmento(ContextoDispositivo &dc, POINT a, POINT b) {
  dc.MueveA(a.x, a.y);
  dc.LineaA(b.x, b.y);
}

// While a drawing of the five arrows holds the files, one arrow does not load them again.
int profundidadCarga = 0;

} // namespace

// Returns the drawn length in pixels, or 0 without a plan. The direction must be a unit vector,
// because the length alone scales it.
int32_t TFormVenProductos::DibujaFlechaEmision(ContextoDispositivo &dc, const Plano *plano, Punto inicio,
                                               Punto direccion, double candelas, double anguloCara,
                                               int32_t minimo, int32_t maximo, COLORREF color, int rop) {
  if (!plano) return 0;
  // For example, 200 candelas give 20 m at angle 0 and 10 m at a right angle (pi/2).
  double largo = candelas * (1.0 - anguloCara / kPi) * kMetrosPorCandela;
  // Subtracting the screen position of 0 cancels the view's offset and leaves a pure length.
  int32_t n = PasaXPlanoAPantalla(plano, largo) - PasaXPlanoAPantalla(plano, 0.0);
  bool cortada = false;
  // The maximum is applied last, so it wins when it is smaller than the minimum, as can happen in
  // a small frame. A negative length also ends up at the minimum.
  if (n < minimo) n = minimo;
  if (n > maximo) {
    n = maximo;
    cortada = true;
  }
  // The limited pixel length goes back to plan units, since the points along the arrow are
  // computed on the plan and then projected.
  largo = PasaXPantallaAPlano(plano, n) - PasaXPantallaAPlano(plano, 0);
  auto punto = [&](double k) {
    return POINT{PasaXPlanoAPantalla(plano, inicio.x + k * largo * direccion.x),
                 PasaYPlanoAPantalla(plano, inicio.y + k * largo * direccion.y)};
  };
  const Pluma plumaAnterior = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, color));
  const Brocha brochaAnterior = dc.SeleccionaBrocha(CreaBrochaSolida(color));
  const int mezclaAnterior = dc.PonModoMezcla(rop);
  const POINT p0 = punto(0.0), p1 = punto(1.0);
  if (!cortada) {
    Segmento(dc, p0, p1);
  } else {
    const POINT a = punto(0.3), b = punto(0.7);
    Segmento(dc, p0, a);
    Segmento(dc, b, p1);
    for (double k : {0.4, 0.5, 0.6}) {
      const POINT q = punto(k);
      dc.Elipse(q.x - 1, q.y - 1, q.x + 1, q.y + 1);
    }
  }
  // The head is a tenth of the length within 7 to 12 pixels: 50 gives 7, 100 gives 10 and 500
  // gives 12.
  const int32_t s = std::clamp(n / 10, 7, 12);
  // The angle is taken between projected points, so the head follows the line as it appears on
  // screen. Coinciding points give 0.
  const double psi = (p0.x == p1.x && p0.y == p1.y) ? 0.0 : std::atan2(p1.y - p0.y, p1.x - p0.x);
  const POINT cabeza[3] = {{p1.x + static_cast<int32_t>(-s * std::cos(psi - kPi / 6)),
                            p1.y + static_cast<int32_t>(-s * std::sin(psi - kPi / 6))},
                           p1,
                           {p1.x + static_cast<int32_t>(-s * std::cos(psi + kPi / 6)),
                            p1.y + static_cast<int32_t>(-s * std::sin(psi + kPi / 6))}};
  dc.Polilinea(cabeza, 3);
  dc.PonModoMezcla(mezclaAnterior);
  dc.SeleccionaBrocha(brochaAnterior);
  dc.SeleccionaPluma(plumaAnterior);
  return n;
}

void TFormVenProductos::DibujaVectorEmisionCara(ContextoDispositivo &dc, int32_t cara, bool marco, int rop,
                                                COLORREF color, ProductoColocado *p) {
  const Plano *plano = ObtenPlanoActual();
  if (!plano || !p) return;
  ReferenciaCatalogo *k = BuscaReferencia(p->codigoReferencia, p->referencia);
  if (!k) return;
  const DireccionCara *dir = nullptr;
  for (const DireccionCara &d : kDirecciones)
    if (d.cara == cara) dir = &d;
  if (!dir) return;

  // The flux starts with the factor for no sign; the signs placed on the product then correct it.
  double flujo = k->LT * k->FactorFlujoAccNoRotulo;
  if (p->numRotulos > 0) {
    const bool obligada = TienePosicionRotuloObligadaEmerg(k);
    if (obligada) flujo *= ObtenFactorFlujoRotulo(p, k);
    const int32_t caraRotulo =
        ObtenCaraRotuloDireccion(p, k, dir->theta * kPi / 180.0, dir->phi * kPi / 180.0);
    // A sign on a face that is not obligatory replaces the obligatory factor: that one is divided
    // out again before the factor for this face is applied. The results 255 and -1 leave the flux
    // as it is.
    if (caraRotulo != 255 && caraRotulo != -1 && !EsCaraObligadaRotuloEmerg(caraRotulo, p)) {
      if (obligada) flujo /= ObtenFactorFlujoRotulo(p, k);
      flujo *=
          ObtenNumRotulosReferencia(k) != 0 ? k->FactorIntensidadAccRotulo : ObtenFactorFlujoRotulo(p, k);
    }
  }
  // A maintenance factor of -1.0 leaves the flux unchanged.
  if (const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual(); o && o->factorMantenimiento != -1.0)
    flujo *= o->factorMantenimiento;

  // Stays at -1 when no photometry is found; with a positive flux the candelas are then negative
  // and the arrow gets its minimum length.
  double intensidad = -1.0;
  {
    // Loads only when no caller holds the files. The photometry pointer must not leave this block,
    // since the files may be released at its end.
    std::unique_ptr<FotometriasCargadas> carga;
    if (profundidadCarga == 0) carga = std::make_unique<FotometriasCargadas>();
    if (k->FichNarel)
      if (const Fotometria *f = BuscaFotometria(*k->FichNarel))
        intensidad = ObtenIntensidadLuminosa(f, dir->theta, dir->phi);
  }
  // The intensity is scaled per thousand units of flux: 250 with a flux of 800 gives 200 candelas.
  const double candelas = 0.001 * intensidad * flujo;

  Punto poligono[5];
  if (!CalculaPoligonoCara(plano, p, poligono, 0, cara)) return;
  const Punto centroide = CentroidePuntos(poligono, 5, true);
  const Punto centro = CalculaCentroProducto(plano, p, 0);
  const Punto d{centroide.x - centro.x, centroide.y - centro.y};
  if (std::fabs(d.x) <= 0.001 && std::fabs(d.y) <= 0.001) return; // the face seen head-on
  const double beta = std::atan2(d.y, d.x);
  int32_t minimo = kMinimoVentana, maximo = kMaximoVentana;
  if (marco) {
    // The frame shows the product at the centre of its drawing: the arrow ends at least 10
    // pixels inside it, whatever the face's distance from the product.
    const int32_t distanciaCara =
        PasaXPlanoAPantalla(plano, std::hypot(d.x, d.y)) - PasaXPlanoAPantalla(plano, 0.0);
    minimo = kMinimoMarco;
    // With a shorter side of 200 and the face 20 pixels away, 70 remain; a negative remainder
    // becomes 0.
    maximo = std::max(0, ladoMenorMarco_ / 2 - distanciaCara - 10);
  }
  (void)DibujaFlechaEmision(dc, plano, Punto{p->x + d.x, p->y + d.y}, Punto{std::cos(beta), std::sin(beta)},
                            candelas, ObtenAnguloCara(p, cara), minimo, maximo, color,
                            rop); // length not needed
}

void TFormVenProductos::DibujaCoberturaProducto(ContextoDispositivo &dc, ProductoColocado *p, COLORREF color,
                                                int rop, bool marco) {
  if (!p) return;
  FotometriasCargadas carga;
  // Raised after the load and lowered before the release, so each arrow drawn in between uses the
  // files already held.
  ++profundidadCarga;
  for (int32_t cara : {1, 2, 4, 8, 16})
    if (EsCaraPosibleRotulo(cara, p)) DibujaVectorEmisionCara(dc, cara, marco, rop, color, p);
  --profundidadCarga;
}
