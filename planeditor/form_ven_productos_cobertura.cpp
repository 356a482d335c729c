// The coverage display of the products window: the two coverage ellipses of the luminaire last
// given (the open-area and the route objective of the current plan), computed by the calculation
// and drawn around a product, the ellipse of the lower requirement in amber and the other dark,
// with the objective values and the covered areas written beside them by the quadrant of the
// product's orientation.
#include "planeditor/form_ven_productos.h"

#include "calculation/distancias_cobertura.h"
#include "core/comprobar_valores.h"
#include "core/elipse_cobertura.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tipo_fuente.h"
#include "core/vista_plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"

#include <cmath>

namespace {

// COLORREF holds red, green and blue from the low byte up, so this is red 250, green 200, blue 50.
// The 0x02 high byte marks a PALETTERGB value, matched against the palette selected in the
// context.
constexpr COLORREF kColorCoberturaAmbar = 0x0232C8FA;
constexpr COLORREF kColorCoberturaOscuro = 0x02321414;
constexpr COLORREF kColorTextoCobertura = 0x02FF8000;
constexpr int32_t kPuntosCuadrante = 10;
constexpr int32_t kSeparacionLineas = 15;

bool Igual(double a, double b) { return std::fabs(a - b) <= 1e-5; }

// The point of the ellipse's semi-axis on which its texts are written, times the fraction.
Punto PuntoSemieje(const ElipseCobertura &e, double k) {
  // The X semi-axes win whenever one is positive, and the longer side is taken: xp = 4, xn = 6, k
  // = 0.5 gives (-3, 0). A tie goes to the positive side. The Y pair is only a fallback, and with
  // both at -1 the point is the origin.
  const double xp = e.ObtenSemiejeXPositivo(), xn = e.ObtenSemiejeXNegativo();
  if (xp > 0 || xn > 0) return Punto{(xp >= xn ? xp : -xn) * k, 0.0};
  const double yp = e.ObtenSemiejeYPositivo(), yn = e.ObtenSemiejeYNegativo();
  if (Igual(yp, -1.0) && Igual(yn, -1.0)) return Punto{0.0, 0.0};
  return Punto{0.0, (yp >= yn ? yp : -yn) * k};
}

} // namespace

std::string TextoLuxCobertura(double lux) {
  return lux < 0 ? std::string("-- lx.") : FormateaC("%.2lf lx.", lux);
}

std::string TextoAreaCobertura(double area) {
  // The escapes are the UTF-8 bytes of the superscript two, so whoever draws the text has to take
  // it as UTF-8.
  return Igual(area, -1.0) ? std::string("-- m\xC2\xB2") : FormateaC("(%.2lf m\xC2\xB2)", area);
}

std::unique_ptr<ElipseCobertura> TFormVenProductos::CalculaElipse(const char *nombre, const char *codigo,
                                                                  uint8_t caras, int16_t rotulos,
                                                                  double angulo, double beta, double alfa,
                                                                  double z, bool recorrido) {
  // Null pointers become empty optionals, because building a std::string from null is undefined.
  std::optional<std::string> cod, nom;
  if (codigo) cod = codigo;
  if (nombre) nom = nombre;
  const ReferenciaCatalogo *k = BuscaReferencia(cod, nom);
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  if (!k || !o) return nullptr;
  ParametrosCobertura p;
  p.referencia = k;
  p.alturaMontaje = z;
  p.alfa = alfa;
  p.beta = beta;
  p.gamma = angulo;
  p.numRotulos = rotulos;
  p.carasRotulo = caras;
  p.alturaPlano = o->alturaPlano;
  // Only the required level and the uniformity depend on the route flag; mounting height, plane
  // height and maintenance factor are the same for both ellipses.
  p.iluminanciaMinima = recorrido ? o->minimoRecorridos : o->iluminanciaPlano;
  p.uniformidad = recorrido ? o->uniformidadRecorridos : o->uniformidadPlano;
  p.factorFlujo = o->factorMantenimiento;
  // Set beforehand because the call's result is discarded: semi-axes it leaves untouched stay at
  // -1, which PuntoSemieje reads as missing.
  double cx = 0, cy = 0, xp = -1, xn = -1, yp = -1, yn = -1;
  (void)CalculaDistanciasCobertura(p, &cx, &cy, &xp, &xn, &yp, &yn); // a failure gives absent semi-axes
  return std::make_unique<ElipseCobertura>(cx, cy, xp, xn, yp, yn);
}

void TFormVenProductos::CalculaElipseAntipanico(const char *nombre, const char *codigo, uint8_t caras,
                                                int16_t rotulos, double angulo, double beta, double alfa,
                                                double z) {
  elipseAntipanico_.reset();
  elipseAntipanico_ = CalculaElipse(nombre, codigo, caras, rotulos, angulo, beta, alfa, z, false);
}

void TFormVenProductos::CalculaElipseRecorrido(const char *nombre, const char *codigo, uint8_t caras,
                                               int16_t rotulos, double angulo, double beta, double alfa,
                                               double z) {
  elipseRecorrido_.reset();
  elipseRecorrido_ = CalculaElipse(nombre, codigo, caras, rotulos, angulo, beta, alfa, z, true);
}

// Replaces both ellipses together, so the drawing pairs values of one luminaire. They stay until
// the next calculation; drawing only reads them.
void TFormVenProductos::MuestraDistanciasCobertura(const char *nombre, const char *codigo, uint8_t caras,
                                                   int16_t rotulos, double angulo, double beta, double alfa,
                                                   double z) {
  CalculaElipseAntipanico(nombre, codigo, caras, rotulos, angulo, beta, alfa, z);
  CalculaElipseRecorrido(nombre, codigo, caras, rotulos, angulo, beta, alfa, z);
}

// y comes before x, both being the product's position in pixels. gamma is applied here, so a
// turned product needs no new calculation when its ellipses were computed with an angle of 0.
void TFormVenProductos::DibujaDistanciasCobertura(ContextoDispositivo &dc, int rop, int32_t y, int32_t x,
                                                  double gamma) {
  const Plano *plano = ObtenPlanoActual();
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  if (!plano || !o) return;
  const double lp = o->iluminanciaPlano, lr = o->minimoRecorridos;
  // With lp = 0.5 and lr = 1 the open-area ellipse is amber and the route one dark. Equal levels
  // make both colours amber, and then only the open-area ellipse is drawn.
  const COLORREF colorA = lp > lr ? kColorCoberturaOscuro : kColorCoberturaAmbar;
  const COLORREF colorR = lp < lr ? kColorCoberturaOscuro : kColorCoberturaAmbar;
  if (elipseAntipanico_) elipseAntipanico_->Dibuja(dc, plano, kPuntosCuadrante, gamma, x, y, colorA, rop);
  if (lp != lr && elipseRecorrido_)
    elipseRecorrido_->Dibuja(dc, plano, kPuntosCuadrante, gamma, x, y, colorR, rop);

  // GDI text ignores the mix mode, so a second XOR drawing could not erase the labels; the states
  // that redraw at each move stop before them.
  if (estado_ == EstadoVenProductos::MoviendoProductos || estado_ == EstadoVenProductos::Colocando ||
      estado_ == EstadoVenProductos::Orientando)
    return;
  if (!elipseAntipanico_ || !elipseRecorrido_) return;
  const bool antipanicoMenor = lp < lr;
  const ElipseCobertura &menor = antipanicoMenor ? *elipseAntipanico_ : *elipseRecorrido_;
  const ElipseCobertura &mayor = antipanicoMenor ? *elipseRecorrido_ : *elipseAntipanico_;
  const double luxMenor = antipanicoMenor ? lp : lr, luxMayor = antipanicoMenor ? lr : lp;

  // Where pixel y grows downwards, a turn by gamma in the plan is one by -gamma here: dx = 100, dy
  // = 0 and a gamma of 90 degrees give (0, -100), straight up.
  const double omega = NormalizaAngulo(-gamma);
  auto pixel = [&](Punto q) {
    // Subtracting the converted origin cancels the view's scroll and leaves a pure pixel offset.
    const double dx = PasaXPlanoAPantalla(plano, q.x) - PasaXPlanoAPantalla(plano, 0.0);
    const double dy = PasaYPlanoAPantalla(plano, q.y) - PasaYPlanoAPantalla(plano, 0.0);
    const int32_t rx = static_cast<int32_t>(dx * std::cos(omega) - dy * std::sin(omega));
    const int32_t ry = static_cast<int32_t>(dx * std::sin(omega) + dy * std::cos(omega));
    return POINT{x + rx, y + ry};
  };
  // The anchor is the text's top right corner, so the text extends left and down from the point;
  // the other quadrants mirror this.
  uint32_t alineacion = TA_RIGHT | TA_TOP;
  switch (ObtenCuadranteAngulo(gamma)) {
  case 2: alineacion = TA_LEFT | TA_TOP; break;
  case 3: alineacion = TA_LEFT | TA_BOTTOM; break;
  case 4: alineacion = TA_RIGHT | TA_BOTTOM; break;
  default: break;
  }
  TipoFuente fuente("Arial", 13, 0);
  fuente.Selecciona(&dc);
  const int modoFondo = dc.PonModoFondo(TRANSPARENT);
  const COLORREF colorTexto = dc.PonColorTexto(kColorTextoCobertura);
  const uint32_t alineacionAnterior = dc.PonAlineacionTexto(alineacion);
  auto escribe = [&](const ElipseCobertura &e, double k, double lux) {
    const POINT p = pixel(PuntoSemieje(e, k));
    dc.DibujaTexto(p.x, p.y, TextoLuxCobertura(lux));
    dc.DibujaTexto(p.x, p.y + kSeparacionLineas, TextoAreaCobertura(e.CalculaArea()));
  };
  escribe(menor, 1.0, luxMenor);
  // The other ellipse is labelled halfway along its semi-axis; equal areas get one label only.
  if (!Igual(menor.CalculaArea(), mayor.CalculaArea())) escribe(mayor, 0.5, luxMayor);
  dc.PonAlineacionTexto(alineacionAnterior);
  dc.PonColorTexto(colorTexto);
  dc.PonModoFondo(modoFondo);
  fuente.Restaura();
}
