// The visibility zones of the signs: operations of the signage manager that build each face's fan
// of rays, cache it in the face record until the product changes, free it and draw it on screen
// and in the report pictures. The signage tracer paints the same zones for the covered-area and
// route counts.
#include "calculation/gestor_sennalizacion.h"

#include "calculation/cuerpo_producto.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/trazador_calculo.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/geometria.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto.h"
#include "core/vista_plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "platform/objetos_graficos.h"

#include <cmath>
#include <cstdlib>

namespace {

// One bit per face, in the order in which the loops below calculate and draw them; CaraConRotulo
// turns a bit into the face's index in the product's table.
constexpr int32_t kBitsCaras[kNumCarasRotulo] = {1, 2, 4, 8, 16};

// A normal this close to the vertical has no heading in the plan: atan2 of its two near-zero parts
// would give an arbitrary angle, so both the cone and the fan give up on it.
bool NormalVertical(const double *normal) {
  return std::fabs(normal[0]) < 1e-5 && std::fabs(normal[1]) < 1e-5;
}

// The face of a bit when the product has a sign table and the face carries a sign.
CaraRotulo *CaraConRotulo(ProductoColocado *producto, int32_t bitCara) {
  if (!producto || !producto->tablaRotulos || !TieneRotuloCara(bitCara, producto)) return nullptr;
  return ObtenCaraRotulo(producto, ObtenIndiceCara(bitCara));
}

// Null for a null face, for a code below 1 and for a code without a record, so callers need a
// single test.
const FichaRotulo *FichaDe(const CaraRotulo *cara) {
  return cara && cara->codigoRotulo >= 1 ? BuscaFichaRotulo(cara->codigoRotulo) : nullptr;
}

// Takes FichaDe's result unchecked: a null record, or one without a lighting type, matches
// nothing.
bool EsTipo(const FichaRotulo *ficha, const char *tipo) {
  return ficha && ficha->TipoIluminacion && IgualSinMayusculas(*ficha->TipoIluminacion, tipo);
}

// The pointer is cleared because the face outlives its zone: drawing and the next release look at
// it again.
void LiberaZona(CaraRotulo &cara) {
  ListaDestruye(cara.zona);
  cara.zona = nullptr;
}

// The reach of one ray in a raster. No raster, or a sign whose centre stands on nothing walkable:
// nothing is visible (not the rounding of the centre to its pixel).
double AlcanceEn(const Trazador *trazador, const Punto &centro, double distancia, double angulo) {
  if (!trazador ||
      !trazador->EsTransitable(trazador->PasaXPlanoAPixel(centro.x), trazador->PasaYPlanoAPixel(centro.y)))
    return 0.0;
  const Punto destino{centro.x + distancia * std::cos(angulo), centro.y + distancia * std::sin(angulo)};
  // Starts at the centre, so a search that writes nothing gives a reach of 0.
  Punto ultimo = centro;
  trazador->BuscaUltimoPuntoVisible(&destino, &centro, &ultimo);
  return DistanciaPuntos(&centro, &ultimo);
}

} // namespace

// Keeps a ray's reach inside the vision cone around the normal and makes it 0 outside. h is what
// the cone takes off each side of the half plane: with anguloCono = 2π/3, h is π/6 and the limit
// π/3, so a ray 50° off the normal keeps its reach and one 70° off gets 0. Without a target, or
// with -1 as its angle, h is 0 and the whole half plane counts.
double GestorSennalizacion::AplicaConoVision(double alcance, double angulo, const double *normal) const {
  if (!normal || NormalVertical(normal)) return 0.0;
  const Plano *actual = ObtenPlanoActual();
  const ObjetivoSennalizacion *o = actual ? actual->objetivoSennalizacion : nullptr;
  const double h = !o || o->anguloCono == -1.0 ? 0.0 : (PI - o->anguloCono) / 2.0;
  // The difference is not wrapped by whole turns: the angle has to be given around atan2's own
  // value, as the fan does.
  return std::fabs(angulo - std::atan2(normal[1], normal[0])) <= PI / 2.0 - h ? alcance : 0.0;
}

// One ray, by the same two steps as each ray of the fan: the reach in the raster, then the cone.
// The angle is in radians.
double GestorSennalizacion::CalculaAlcanceRayo(const Punto *centro, double distancia, double angulo,
                                               const double *normal) const {
  if (!centro || !normal) return 0.0;
  TrazadorCalculo trazador;
  return AplicaConoVision(AlcanceEn(trazador.Obten(), *centro, distancia, angulo), angulo, normal);
}

// Returns a new list of points, in order of angle, that the caller owns; null without a sign code,
// a horizontal heading, a visibility distance or memory. A ray that is stopped at once or lies
// outside the cone still adds its point, on the centre itself.
Lista *GestorSennalizacion::CalculaPoligonoVisibilidad(Plano *plano, int32_t codigoRotulo,
                                                       const Punto *centro, const double *normal) const {
  if (codigoRotulo <= 0 || !centro || !normal || NormalVertical(normal)) return nullptr;
  const double theta = std::atan2(normal[1], normal[0]);
  // Half a turn facing the normal in steps of π/100 (1.8°): a normal along x gives rays from -90°
  // to 90°.
  const double inicio = theta - PI / 2.0, fin = theta + PI / 2.0, paso = PI / (50 * 2);
  const double d = CalculaDistanciaVisibilidad(plano, codigoRotulo);
  if (d <= 0.0) return nullptr;
  Lista *zona = ListaCrea();
  if (!zona) return nullptr;
  // One raster for the whole fan.
  TrazadorCalculo trazador;
  double anterior = inicio;
  // The test looks at the previous angle, so that rounding cannot lose the ray at fin. Ray 100
  // lands on fin, give or take rounding; if it is not past it, one more ray follows a whole step
  // beyond, where the cone gives 0 and the point falls on the centre.
  for (int32_t i = 0; anterior <= fin; ++i) {
    // Worked out from i instead of adding paso each time, so rounding errors do not pile up along
    // the fan.
    const double a = inicio + i * paso;
    const double r = AplicaConoVision(AlcanceEn(trazador.Obten(), *centro, d, a), a, normal);
    auto *p = static_cast<Punto *>(std::malloc(sizeof(Punto)));
    // The list keeps the pointer, so the coordinates can be written after linking. When linking
    // fails, p belongs to no list and has to be freed apart.
    if (!p || ListaAnnade(zona, p) != LISTA_OK) {
      std::free(p);
      ListaDestruye(zona);
      return nullptr;
    }
    *p = {centro->x + r * std::cos(a), centro->y + r * std::sin(a)};
    anterior = a;
  }
  return zona;
}

// A face without a sign is no failure and returns OK untouched. Otherwise the centre and normal
// are stored in the face along with the zone, since drawing later starts the rays from that stored
// centre.
int32_t GestorSennalizacion::CalculaZonaVisibilidadCara(Plano *plano, ProductoColocado *producto,
                                                        int32_t bitCara, int32_t monocromo) const {
  CaraRotulo *cara = CaraConRotulo(producto, bitCara);
  if (!cara) return ZONA_VISIBILIDAD_OK;
  Punto centro{};
  CalculaCentroCara(plano, producto, bitCara, monocromo, &centro);
  cara->centro[0] = centro.x;
  cara->centro[1] = centro.y;
  CalculaNormalCara(bitCara, producto, cara->normal);
  // Released before the pointer is overwritten, or the previous fan would leak.
  LiberaZona(*cara);
  cara->zona = CalculaPoligonoVisibilidad(plano, cara->codigoRotulo, &centro, cara->normal);
  return cara->zona ? ZONA_VISIBILIDAD_OK : ZONA_VISIBILIDAD_SIN_ZONA;
}

int32_t GestorSennalizacion::CalculaZonasVisibilidadLuminaria(Plano *plano, ProductoColocado *producto,
                                                              int32_t monocromo) const {
  // Not read here: it stays alive across the loop so that the tracers made for each face can
  // borrow its raster instead of each building one.
  TrazadorCalculo trazador;
  int32_t resultado = ZONA_VISIBILIDAD_OK;
  // A face left without a zone does not stop the others, but one is enough to change the result.
  for (int32_t bit : kBitsCaras)
    if (CalculaZonaVisibilidadCara(plano, producto, bit, monocromo) != ZONA_VISIBILIDAD_OK)
      resultado = ZONA_VISIBILIDAD_SIN_ZONA;
  return resultado;
}

void GestorSennalizacion::LiberaZonasTablaCaras(TablaCarasRotulo *tabla) {
  if (!tabla) return;
  for (CaraRotulo &cara : tabla->caras) LiberaZona(cara);
}

void GestorSennalizacion::LiberaZonasVisibilidadLuminaria(ProductoColocado *producto) {
  if (producto) LiberaZonasTablaCaras(producto->tablaRotulos);
}

void GestorSennalizacion::LiberaZonasVisibilidadPlano(Plano *plano) {
  if (plano)
    for (ProductoColocado *producto : Elementos<ProductoColocado>(plano->productos))
      LiberaZonasVisibilidadLuminaria(producto);
  // Done even when plano is null.
  DestruyeTrazador();
}

// --- Drawing ---

void GestorSennalizacion::DibujaRayosZona(ContextoDispositivo &dc, const Plano *plano, const CaraRotulo *cara,
                                          COLORREF color, int modoMezcla) {
  if (!plano || !cara || !cara->zona || plano->escala == 0.0) return;
  // The previous pen, brush and mix mode are kept and put back in reverse order at the end, so the
  // caller's context comes out as it went in.
  const Pluma pluma = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, color));
  const Brocha brocha = dc.SeleccionaBrocha(CreaBrochaSolida(color));
  const int modo = dc.PonModoMezcla(modoMezcla);
  const int32_t cx = PasaXPlanoAPantalla(plano, cara->centro[0]),
                cy = PasaYPlanoAPantalla(plano, cara->centro[1]);
  for (const Punto *p : Elementos<const Punto>(cara->zona)) {
    // Back to the centre for each ray, because drawing a line moves the current position to its
    // end.
    dc.MueveA(cx, cy);
    dc.LineaA(PasaXPlanoAPantalla(plano, p->x), PasaYPlanoAPantalla(plano, p->y));
  }
  dc.PonModoMezcla(modo);
  dc.SeleccionaBrocha(brocha);
  dc.SeleccionaPluma(pluma);
}

void GestorSennalizacion::DibujaEtiquetaLuxRotulo(ContextoDispositivo &dc, double iluminancia,
                                                  const CaraRotulo *cara, COLORREF colorBajo,
                                                  COLORREF colorAlcanzado, COLORREF colorFondo,
                                                  int modoMezcla) {
  const Plano *plano = ObtenPlanoActual();
  if (modoMezcla == R2_XORPEN || !cara || !cara->zona || !plano || plano->escala == 0.0) return;
  double sx = 0, sy = 0;
  int32_t n = 0;
  for (const Punto *p : Elementos<const Punto>(cara->zona)) {
    // Rays that reached nothing end on the centre and would pull the mean towards it. Points that
    // share just one coordinate with the centre are left out too.
    if (!EsIgual(p->x, cara->centro[0]) && !EsIgual(p->y, cara->centro[1])) {
      sx += p->x;
      sy += p->y;
      ++n;
    }
  }
  // No ray counted: there is no mean to take, and the division below would be by zero.
  if (n == 0) return;
  // Halfway between the centre and the mean of the points: centre (0, 0) with points (4, 2) and
  // (6, 2) gives a mean of (5, 2) and a label at (2.5, 1).
  const double x = (cara->centro[0] + sx / n) / 2.0, y = (cara->centro[1] + sy / n) / 2.0;
  const ObjetivoSennalizacion *o = plano->objetivoSennalizacion;
  const COLORREF texto = !o || iluminancia >= o->iluminanciaRotuloExterno ? colorAlcanzado : colorBajo;

  Fuente fuente;
  fuente.cara = "Verdana";
  fuente.alto = -16; // 12 points at 96 pixels per inch
  fuente.peso = 400;
  const Fuente anteriorFuente = dc.SeleccionaFuente(fuente);
  const int fondo = dc.PonModoFondo(OPAQUE);
  const uint32_t alineacion = dc.PonAlineacionTexto(6); // centred on the point
  const COLORREF colorTexto = dc.PonColorTexto(texto);
  const COLORREF colorFondoAnterior = dc.PonColorFondo(colorFondo);
  const int modo = dc.PonModoMezcla(modoMezcla);
  dc.DibujaTexto(PasaXPlanoAPantalla(plano, x), PasaYPlanoAPantalla(plano, y),
                 FormateaDecimales(iluminancia, 2) + " lx");
  dc.PonModoMezcla(modo);
  dc.PonColorFondo(colorFondoAnterior);
  dc.PonColorTexto(colorTexto);
  dc.PonAlineacionTexto(alineacion);
  dc.PonModoFondo(fondo);
  dc.SeleccionaFuente(anteriorFuente);
}

// Draws the zone already stored in the face and calculates none: without an earlier calculation no
// ray appears.
void GestorSennalizacion::DibujaZonaVisibilidadCara(ContextoDispositivo &dc, Plano *plano,
                                                    ProductoColocado *producto, int32_t bitCara,
                                                    int32_t monocromo, int modoMezcla) const {
  CaraRotulo *cara = CaraConRotulo(producto, bitCara);
  if (!cara) return;
  const FichaRotulo *ficha = FichaDe(cara);
  COLORREF color =
      ficha ? ObtenColorCategoria(ficha->Ambito ? ficha->Ambito->c_str() : nullptr) : ColorCategoriaNinguna;
  const Plano *actual = ObtenPlanoActual();
  const ObjetivoSennalizacion *o = actual ? actual->objetivoSennalizacion : nullptr;
  bool sinLuz = false;
  double e = 0.0;
  if (o && o->iluminanciaRotuloExterno > 0.0 && (EsTipo(ficha, "EXT") || EsTipo(ficha, "FOT"))) {
    e = CalculaIluminanciaRotulo(cara, producto);
    // A negative illuminance does not count as too little light: the face keeps its category
    // colour. With a target of 5, 3.2 marks it and 5 does not.
    if (e >= 0.0 && e < o->iluminanciaRotuloExterno) {
      sinLuz = true;
      color = ColorRotuloSinLuz;
    }
  }
  // An underlit face is left out altogether in monochrome; in colour it gets its rays in the
  // warning colour and the lux label.
  if (!(monocromo && sinLuz)) DibujaRayosZona(dc, plano, cara, color, modoMezcla);
  if (sinLuz && !monocromo)
    DibujaEtiquetaLuxRotulo(dc, e, cara, ColorEtiquetaLuxBajo, ColorEtiquetaLuxAlcanzado,
                            ColorEtiquetaLuxFondo, modoMezcla);
}

void GestorSennalizacion::DibujaZonasVisibilidadLuminaria(ContextoDispositivo &dc, Plano *plano,
                                                          ProductoColocado *producto, int32_t monocromo,
                                                          int modoMezcla) const {
  if (!producto) return;
  // Freed first because the calculation skips faces that carry no sign, which would otherwise keep
  // an old zone.
  LiberaZonasVisibilidadLuminaria(producto);
  CalculaZonasVisibilidadLuminaria(plano, producto, monocromo);
  for (int32_t bit : kBitsCaras) DibujaZonaVisibilidadCara(dc, plano, producto, bit, monocromo, modoMezcla);
}

int32_t GestorSennalizacion::DibujaZonasVisibilidadCategoria(ContextoDispositivo &dc, Plano *plano,
                                                             ProductoColocado *producto,
                                                             const char *categoria, int32_t monocromo,
                                                             int modoMezcla) const {
  if (!producto || !categoria) return DIBUJA_ZONAS_ARGUMENTO_NULO;
  LiberaZonasVisibilidadLuminaria(producto);
  CalculaZonasVisibilidadLuminaria(plano, producto, monocromo);
  int32_t resultado = DIBUJA_ZONAS_OK;
  for (int32_t bit : kBitsCaras) {
    const CaraRotulo *cara = CaraConRotulo(producto, bit);
    if (!cara) continue;
    const FichaRotulo *ficha = FichaDe(cara);
    // A sign without a record is reported in the result, yet the remaining faces are still drawn.
    if (!ficha) {
      resultado = DIBUJA_ZONAS_SIN_FICHA;
      continue;
    }
    if (ficha->Ambito && IgualSinMayusculas(*ficha->Ambito, categoria))
      DibujaZonaVisibilidadCara(dc, plano, producto, bit, monocromo, modoMezcla);
  }
  return resultado;
}
