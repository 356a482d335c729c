/*
 * Draws the plan's enclosures into a 32-bit bitmap and answers questions by reading pixels:
 * whether a straight line is unobstructed, whether a point stands on walkable floor, how much the
 * signs' visibility zones cover. The constructor fixes the scale; the enclosures are projected to
 * pixels, painted, and classified by ActualizaMemoria into a floor memory that the line walks
 * read. A distance map, derived from that memory on first use, lets walks jump, so painting must
 * be followed by ActualizaMemoria. The signage measures reuse the same raster: each wipes it,
 * paints what it needs and then counts pixels or samples points.
 */
#include "calculation/trazador.h"

#include "calculation/gestor_sennalizacion.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/trazador_calculo.h"
#include "core/caras_rotulo.h"
#include "core/gestor_productos.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_sennalizacion.h"

#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto.h"
#include "core/redondeo.h"
#include "platform/mayusculas.h"
#include "core/vista_plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/objetos_graficos.h"
#include "platform/region.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// A rounded pixel, kept within ±2^30 so that a point far outside the raster (a plan of huge
// measures) stays beyond its edge without overflowing, and the difference of two pixels, as the
// sight lines take it, still fits in 32 bits.
constexpr double kPixelMaximo = 1073741824.0;
// A NaN fails to equal itself and becomes pixel 0; clamp would let it through, and converting it
// to an integer is undefined.
int32_t Redondea(double v) {
  const double r = RedondeaEntero(v);
  if (r != r) return 0;
  return static_cast<int32_t>(std::clamp(r, -kPixelMaximo, kPixelMaximo));
}

// The row of a mostly horizontal line at a column, and the column of a mostly vertical one at a
// row (m the line's slope): one expression for every walk, so that all meet the same pixels.
// Either stays between the ends' coordinates and moves by at most one per step along the line,
// since |m| <= 1 in the first and |1/m| < 1 in the second.
int32_t FilaEnColumna(double m, int32_t x, int32_t x1, int32_t y1) {
  // The cast truncates instead of rounding: from (0,0) to (4,2) the slope is 0.5 and columns 0, 1,
  // 2, 3 read rows 0, 0, 1, 1.
  return static_cast<int32_t>(m * (x - x1) + y1);
}
int32_t ColumnaEnFila(double m, int32_t y, int32_t y1, int32_t x1) {
  // Used for slopes steeper than 1 in absolute value, so the division never meets a zero slope.
  return static_cast<int32_t>((y - y1) / m + x1);
}

// The chessboard distance to the nearest pixel that is not walkable, capped (a cap below the true
// distance only shortens the jumps): one pass from the top left over the neighbours already met,
// one from the bottom right over the others.
void CalculaDistancias(const Trazador::Suelo *suelos, int32_t ancho, int32_t alto, uint8_t *d) {
  // The cap must fit in eight bits, since the distances are stored as uint8_t.
  constexpr int32_t tope = Trazador::DistanciaMaximaMapa;
  const auto w = static_cast<size_t>(ancho);
  for (int32_t y = 0; y < alto; ++y) {
    const size_t fila = static_cast<size_t>(y) * w;
    for (int32_t x = 0; x < ancho; ++x) {
      const size_t i = fila + static_cast<size_t>(x);
      // Blocked pixels are the seeds at 0. The raster's border is not one: a floor pixel on the
      // edge takes its distance from blocked pixels alone, which is enough because the jumping
      // walks stay inside the rectangle of two ends within the raster.
      if (suelos[i] == Trazador::Suelo::Otro) {
        d[i] = 0;
        continue;
      }
      int32_t v = tope;
      if (x > 0 && d[i - 1] + 1 < v) v = d[i - 1] + 1;
      if (y > 0) {
        const size_t j = i - w;
        if (d[j] + 1 < v) v = d[j] + 1;
        if (x > 0 && d[j - 1] + 1 < v) v = d[j - 1] + 1;
        if (x + 1 < ancho && d[j + 1] + 1 < v) v = d[j + 1] + 1;
      }
      d[i] = static_cast<uint8_t>(v);
    }
  }
  // The second pass corrects what the first could not see ahead. In a one-row raster blocked,
  // floor, floor, floor, blocked, the first pass leaves 0, 1, 2, 3, 0 and this one makes it 0, 1,
  // 2, 1, 0.
  for (int32_t y = alto - 1; y >= 0; --y) {
    const size_t fila = static_cast<size_t>(y) * w;
    for (int32_t x = ancho - 1; x >= 0; --x) {
      const size_t i = fila + static_cast<size_t>(x);
      int32_t v = d[i];
      if (v == 0) continue;
      if (x + 1 < ancho && d[i + 1] + 1 < v) v = d[i + 1] + 1;
      if (y + 1 < alto) {
        const size_t j = i + w;
        if (d[j] + 1 < v) v = d[j] + 1;
        if (x > 0 && d[j - 1] + 1 < v) v = d[j - 1] + 1;
        if (x + 1 < ancho && d[j + 1] + 1 < v) v = d[j + 1] + 1;
      }
      d[i] = static_cast<uint8_t>(v);
    }
  }
}

} // namespace

Trazador::Trazador(Plano *plano, const ContextoDispositivo *dc, int32_t ancho, int32_t alto)
    : ancho_(ancho > 0 ? ancho : 1), alto_(alto > 0 ? alto : 1), plano_(plano) {
  try {
    dib_ = std::make_unique<DIB>(ancho_, alto_, 32);
  } catch (const std::bad_alloc &) {
    // Without a bitmap the object stays unprepared: dib_ is null, and ObtenEstado reports that as
    // -1.
    return;
  }
  if (dc) dib_->GetHDC().PonModoMapeo(dc->ObtenModoMapeo());
  double e[4];
  CalculaExtensionPlano(plano, e);
  // The margin is 5 % of the width and is used on all four sides: a plan 40 m wide gets 2 m around
  // it, whatever its height.
  const double m = 0.05 * (e[2] - e[0]);
  izquierda_ = e[0] - m;
  arriba_ = e[1] + m;
  derecha_ = e[2] + m;
  abajo_ = e[3] - m;
  // Reads the four limits just set, so it has to follow them.
  AjustaVista();
  esquinas_[0] = {0, 0};
  esquinas_[1] = {ancho_, 0};
  esquinas_[2] = {ancho_, alto_};
  esquinas_[3] = {0, alto_};
  esquinas_[4] = {0, 0};
  // These reference colours are passed through MatchColor to be compared with stored pixels. They
  // must be set before Limpia, whose ActualizaMemoria already classifies with them.
  area_ = dib_->MatchColor(ColorTrazadorArea);
  peana_ = dib_->MatchColor(ColorTrazadorPeana);
  mascara_ = dib_->MatchColor(0x00FFFFFF);
  Limpia(ColorTrazadorFondo);
}

Trazador::~Trazador() = default;

int32_t Trazador::ObtenEstado() const { return dib_ ? 0 : -1; }

// Chooses one scale, in metres per pixel, for both axes: the larger of the two needed, so the
// whole extent fits, and centres the other axis. A raster of 104 by 54 has 100 by 50 useful
// pixels; an extent of 40 by 12 m needs 0.4 and 0.24, so the scale is 0.4, the height takes 30
// pixels and origenY_ becomes (50 - 30) / 2 = 10.
void Trazador::AjustaVista() {
  direccionY_ = 1;
  const double anchoUtil = ancho_ - 4.0, altoUtil = alto_ - 4.0;
  const double anchoMundo = derecha_ - izquierda_, altoMundo = arriba_ - abajo_;
  const double ex = anchoUtil > 0 ? anchoMundo / anchoUtil : anchoMundo;
  const double ey = altoUtil > 0 ? altoMundo / altoUtil : altoMundo;
  escala_ = ex > ey ? ex : ey;
  // An extent of zero size, or one that is not a number, gets scale 1, because the conversions to
  // pixels divide by it.
  if (!(escala_ > 0.0)) escala_ = 1.0;
  if (ey >= ex) {
    origenY_ = 0;
    origenX_ = static_cast<int16_t>(Redondea((anchoUtil - anchoMundo / escala_) * 0.5));
  } else {
    origenX_ = 0;
    origenY_ = static_cast<int16_t>(Redondea((altoUtil - altoMundo / escala_) * 0.5));
  }
}

int32_t Trazador::PasaXPlanoAPixel(double x) const { return Redondea((x - izquierda_) / escala_ + origenX_); }
int32_t Trazador::PasaYPlanoAPixel(double y) const {
  // Rows grow downwards while plan y grows upwards, hence the distance from arriba_.
  // PasaYPixelAPlano leaves direccionY_ out and is the inverse for the value 1 that AjustaVista
  // sets.
  return Redondea((arriba_ - y) / escala_) * direccionY_ + origenY_;
}
double Trazador::PasaXPixelAPlano(int32_t columna) const {
  // Undoes PasaXPlanoAPixel except for its rounding: at 0.4 m per pixel, a point inside the raster
  // converted there and back may move by up to 0.2 m.
  return (columna - origenX_) * escala_ + izquierda_;
}
double Trazador::PasaYPixelAPlano(int32_t fila) const { return arriba_ - (fila - origenY_) * escala_; }

void Trazador::ActualizaMemoria() {
  suelos_.clear();
  // The distances were computed from the old floor. Emptying them makes ObtenMapaDistancias build
  // them again at the next request; stale ones could jump over a new obstacle.
  distancias_.clear();
  if (!dib_) return;
  const MapaBits &mapa = dib_->ObtenMapaBits();
  // Everything starts as blocked, so a row whose pixels cannot be read stays impassable.
  suelos_.assign(static_cast<size_t>(ancho_) * static_cast<size_t>(alto_), Suelo::Otro);
  for (int32_t y = 0; y < alto_; ++y) {
    const uint8_t *p = mapa.Fila(y);
    if (!p) continue;
    Suelo *destino = &suelos_[static_cast<size_t>(y) * static_cast<size_t>(ancho_)];
    for (int32_t x = 0; x < ancho_; ++x, p += 4) {
      // Pixels are stored blue, green, red and one spare byte, so the colour is assembled
      // backwards. Floor and plinth are both walkable; any other colour blocks.
      const COLORREF c = RGB(p[2], p[1], p[0]) & mascara_;
      destino[x] = c == area_ ? Suelo::Area : (c == peana_ ? Suelo::Peana : Suelo::Otro);
    }
  }
}

void Trazador::Limpia(COLORREF color) {
  if (!dib_) return;
  dib_->ObtenMapaBits().Rellena(color);
  ActualizaMemoria();
}

void Trazador::ProyectaRecintos() {
  if (!plano_ || !plano_->recintos) return;
  for (Recinto *r : Elementos<Recinto>(plano_->recintos)) {
    const int32_t cuenta = ListaObtenNumElementos(r->puntos);
    // A drawing element is never painted here, and keeps no pixel array.
    if (cuenta <= 0 || r->tipo == RECINTO_DIBUJO_DXF) continue;
    // Sized from the list itself, which a damaged count field cannot overrun.
    std::free(r->pixeles);
    // One element more than there are points, to repeat the first at the end and close the
    // outline. The array lives in the enclosure itself, so projecting the same plan with another
    // raster replaces these pixels.
    r->pixeles =
        static_cast<PixelRecinto *>(std::calloc(static_cast<size_t>(cuenta) + 1, sizeof(PixelRecinto)));
    if (!r->pixeles) continue;
    r->numPuntos = static_cast<int16_t>(cuenta);
    int32_t i = 0;
    for (const Punto *p : Elementos<const Punto>(r->puntos))
      r->pixeles[i++] = {PasaXPlanoAPixel(p->x), PasaYPlanoAPixel(p->y)};
    r->pixeles[cuenta] = r->pixeles[0];
  }
}

void Trazador::PintaRecintosTipo(ContextoDispositivo &dc, int16_t tipo, COLORREF color, bool relleno) {
  if (!plano_ || !plano_->recintos) return;
  std::vector<POINT> pixeles;
  for (const Recinto *r : Elementos<const Recinto>(plano_->recintos)) {
    const int32_t cuenta = ListaObtenNumElementos(r->puntos);
    // The array is read up to index cuenta, so an enclosure whose points changed since it was
    // projected is skipped rather than read past its end.
    if (r->tipo != tipo || cuenta <= 0 || !r->pixeles || r->numPuntos != cuenta) continue;
    pixeles.resize(static_cast<size_t>(cuenta) + 1);
    for (int32_t i = 0; i <= cuenta; ++i)
      pixeles[static_cast<size_t>(i)] = {r->pixeles[i].x, r->pixeles[i].y};
    // The region closes itself and takes the points without the repeated one. ALTERNATE leaves
    // holes where an outline overlaps itself an even number of times.
    if (relleno) {
      dc.RellenaRegion(Region::Poligono(pixeles.data(), cuenta, ALTERNATE), CreaBrochaSolida(color));
    } else {
      const Pluma anterior = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 2, color));
      const int modo = dc.PonModoMezcla(R2_COPYPEN);
      // A closed wall of four points passes five and gets four sides; an open one passes four and
      // gets three.
      dc.Polilinea(pixeles.data(), r->cerrado ? cuenta + 1 : cuenta);
      dc.PonModoMezcla(modo);
      dc.SeleccionaPluma(anterior);
    }
  }
}

void Trazador::PintaRecintos() {
  if (!dib_) return;
  ProyectaRecintos();
  PintaRecintosProyectados();
}

void Trazador::PintaRecintosProyectados() {
  ContextoDispositivo &dc = dib_->GetHDC();
  // True colour: the application palette maps nothing, so the colours draw as they are.
  PintaRecintosTipo(dc, RECINTO_AREA, ColorTrazadorArea, true);
  // Later paint covers earlier paint, so the order decides what a shared pixel means: a plinth
  // replaces floor, an obstacle replaces both, and walls are drawn last as lines. The memory is
  // rebuilt once, after all of them.
  PintaRecintosTipo(dc, RECINTO_PEANA, ColorTrazadorPeana, true);
  PintaRecintosTipo(dc, RECINTO_OBSTACULO, ColorTrazadorObstaculo, true);
  PintaRecintosTipo(dc, RECINTO_PARED, ColorTrazadorObstaculo, false);
  ActualizaMemoria();
}

// Calls visita for each walkable pixel in order from the first end, and returns false at the first
// blocked one, which is not visited. A vertical line includes its last pixel, the others leave it
// out: (0,0) to (0,3) reads four pixels, (0,0) to (3,0) reads columns 0, 1 and 2.
template <typename F>
bool Trazador::RecorreLinea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, F visita) const {
  // Every pixel of the walk lies in the rectangle of its ends (the truncated coordinate stays
  // between theirs), so with both ends inside the raster the memory is read without the bounds
  // checks: the shadowing of every node by every luminaire is most of the calculation's time.
  const bool dentro = !suelos_.empty() && static_cast<uint32_t>(x1) < static_cast<uint32_t>(ancho_) &&
                      static_cast<uint32_t>(x2) < static_cast<uint32_t>(ancho_) &&
                      static_cast<uint32_t>(y1) < static_cast<uint32_t>(alto_) &&
                      static_cast<uint32_t>(y2) < static_cast<uint32_t>(alto_);
  const Suelo *memoria = dentro ? suelos_.data() : nullptr;
  const size_t ancho = static_cast<size_t>(ancho_);
  auto transitable = [&](int32_t x, int32_t y) {
    return memoria ? memoria[static_cast<size_t>(y) * ancho + static_cast<size_t>(x)] != Suelo::Otro
                   : EsTransitable(x, y);
  };
  if (x1 == x2) {
    const int32_t paso = y2 >= y1 ? 1 : -1;
    for (int32_t y = y1;; y += paso) {
      if (!transitable(x1, y)) return false;
      visita(x1, y);
      if (y == y2) return true;
    }
  }
  const double m = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
  if (std::fabs(m) <= 1.0) {
    const int32_t paso = x2 > x1 ? 1 : -1;
    for (int32_t x = x1; x != x2; x += paso) {
      const int32_t y = FilaEnColumna(m, x, x1, y1);
      if (!transitable(x, y)) return false;
      visita(x, y);
    }
  } else {
    const int32_t paso = y2 > y1 ? 1 : -1;
    for (int32_t y = y1; y != y2; y += paso) {
      const int32_t x = ColumnaEnFila(m, y, y1, x1);
      if (!transitable(x, y)) return false;
      visita(x, y);
    }
  }
  return true;
}

// Built on first request and kept until the floor memory changes. It is const yet fills
// distancias_, so that first call must not overlap another one. Null means no memory of the floor
// or no room for the map; EsVisibleEntrePixeles then walks pixel by pixel.
const uint8_t *Trazador::ObtenMapaDistancias() const {
  if (suelos_.empty()) return nullptr;
  if (distancias_.empty()) {
    try {
      distancias_.resize(suelos_.size());
    } catch (const std::bad_alloc &) {
      distancias_.clear();
      return nullptr;
    }
    CalculaDistancias(suelos_.data(), ancho_, alto_, distancias_.data());
  }
  return distancias_.data();
}

uint8_t Trazador::ObtenDistanciaBloqueo(int32_t columna, int32_t fila) const {
  // As unsigned numbers, negative coordinates become huge, so one comparison rejects both sides of
  // the raster. Outside it the answer is 0, the same as on a blocked pixel.
  if (static_cast<uint32_t>(columna) >= static_cast<uint32_t>(ancho_) ||
      static_cast<uint32_t>(fila) >= static_cast<uint32_t>(alto_))
    return 0;
  const uint8_t *d = ObtenMapaDistancias();
  return d ? d[static_cast<size_t>(fila) * static_cast<size_t>(ancho_) + static_cast<size_t>(columna)] : 0;
}

// Both ends must lie inside the raster and the distance map must be available: neither is checked
// here, EsVisibleEntrePixeles does it first.
bool Trazador::RecorreLineaSaltando(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  // From a pixel at distance d from the nearest blocked one, the next d - 1 pixels of the line lie
  // within d - 1 columns and rows of it (one step along the line moves the other coordinate by
  // at most one), so they are walkable: the walk reads the pixel d steps on. A blocked pixel of
  // the line is never jumped over, and the first one read ends the walk as it ends RecorreLinea's.
  const uint8_t *d = ObtenMapaDistancias();
  const auto ancho = static_cast<size_t>(ancho_);
  auto distancia = [&](int32_t x, int32_t y) {
    return static_cast<int32_t>(d[static_cast<size_t>(y) * ancho + static_cast<size_t>(x)]);
  };
  if (x1 == x2) {
    // Both ends included.
    const int32_t pasos = std::abs(y2 - y1) + 1, paso = y2 >= y1 ? 1 : -1;
    // Past the zero test a jump is at least 1, so the loop advances. With distances 4 at step 0
    // and 1 at step 4, the steps read are 0, 4 and 5; a 0 at step 5 ends the walk as blocked.
    for (int32_t j = 0; j < pasos;) {
      const int32_t salto = distancia(x1, y1 + paso * j);
      if (salto == 0) return false;
      j += salto;
    }
    return true;
  }
  // The end pixel excluded.
  const double m = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
  if (std::fabs(m) <= 1.0) {
    const int32_t pasos = std::abs(x2 - x1), paso = x2 > x1 ? 1 : -1;
    for (int32_t j = 0; j < pasos;) {
      const int32_t x = x1 + paso * j;
      const int32_t salto = distancia(x, FilaEnColumna(m, x, x1, y1));
      if (salto == 0) return false;
      j += salto;
    }
  } else {
    const int32_t pasos = std::abs(y2 - y1), paso = y2 > y1 ? 1 : -1;
    for (int32_t j = 0; j < pasos;) {
      const int32_t y = y1 + paso * j;
      const int32_t salto = distancia(ColumnaEnFila(m, y, y1, x1), y);
      if (salto == 0) return false;
      j += salto;
    }
  }
  return true;
}

namespace {

// One line of SonVisiblesDesde: the step j along its longer axis is the next pixel to read; its
// answer goes to its place in the batch.
struct Carril {
  // Slope and first pixel feed the same row and column formulas as the single walks, so both read
  // the same pixels. paso is 1 or -1 along the longer axis, and pasos leaves the end pixel out.
  double m;
  int32_t x1, y1, paso, j, pasos;
  uint32_t salida;
};

// One jump of every line still walking; the lines that ended (blocked, or past their last pixel)
// leave the list with their answer written.
template <bool Horizontal>
size_t AvanzaCarriles(Carril *carriles, size_t cuenta, const uint8_t *d, size_t ancho, uint8_t *visibles) {
  // Compacts the list in place: every line is copied to slot quedan, which moves on only if the
  // line continues, and never passes the line being read. When the second of three lines ends, the
  // third moves into its slot and 2 is returned.
  size_t quedan = 0;
  for (size_t a = 0; a < cuenta; ++a) {
    Carril c = carriles[a];
    int32_t x, y;
    if constexpr (Horizontal) {
      x = c.x1 + c.paso * c.j;
      y = FilaEnColumna(c.m, x, c.x1, c.y1);
    } else {
      y = c.y1 + c.paso * c.j;
      x = ColumnaEnFila(c.m, y, c.y1, c.x1);
    }
    const int32_t salto = d[static_cast<size_t>(y) * ancho + static_cast<size_t>(x)];
    c.j += salto;
    // Written at every jump: 1 is provisional while the line goes on, and a blocked pixel met
    // later turns it into 0 just before the line leaves the list.
    visibles[c.salida] = salto != 0 ? 1 : 0;
    carriles[quedan] = c;
    quedan += (salto != 0 && c.j < c.pasos) ? 1 : 0;
  }
  return quedan;
}

} // namespace

// Gives for each origin the answer EsVisibleEntrePixeles would give, but advances many lines in
// turn through the shared distance map. Lines are split by their longer axis, so that each list
// uses a single formula.
void Trazador::SonVisiblesDesde(const POINT *origenes, size_t n, int32_t x2, int32_t y2,
                                uint8_t *visibles) const {
  if (!origenes || !visibles) return;
  const uint8_t *d = ObtenMapaDistancias();
  const auto ancho = static_cast<size_t>(ancho_);
  auto enRaster = [&](int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(ancho_) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(alto_);
  };
  // Without a distance map this is false and every line goes to the single walk, so the null map
  // is not read below.
  const bool destinoDentro = d && enRaster(x2, y2);
  constexpr size_t Tanda = 64;
  Carril horizontales[Tanda], verticales[Tanda];
  for (size_t inicio = 0; inicio < n; inicio += Tanda) {
    const size_t fin = n - inicio > Tanda ? inicio + Tanda : n;
    size_t nh = 0, nv = 0;
    for (size_t i = inicio; i < fin; ++i) {
      const int32_t x1 = origenes[i].x, y1 = origenes[i].y;
      // Lines with an end off the raster, and vertical ones, are few: walked on their own.
      if (!destinoDentro || !enRaster(x1, y1) || x1 == x2) {
        visibles[i] = EsVisibleEntrePixeles(x1, y1, x2, y2) ? 1 : 0;
        continue;
      }
      const double m = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
      // Counted from the start of the batch; AvanzaCarriles receives the output array already
      // shifted by inicio.
      const auto salida = static_cast<uint32_t>(i - inicio);
      if (std::fabs(m) <= 1.0)
        horizontales[nh++] = {m, x1, y1, x2 > x1 ? 1 : -1, 0, std::abs(x2 - x1), salida};
      else
        verticales[nv++] = {m, x1, y1, y2 > y1 ? 1 : -1, 0, std::abs(y2 - y1), salida};
    }
    // Ends because each round either removes a line or moves it on by at least one pixel. Every
    // line listed has at least one step, so its answer is written in the first round.
    while (nh + nv > 0) {
      nh = AvanzaCarriles<true>(horizontales, nh, d, ancho, visibles + inicio);
      nv = AvanzaCarriles<false>(verticales, nv, d, ancho, visibles + inicio);
    }
  }
}

bool Trazador::EsVisibleDesde(double x0, double y0, double x1, double y1) const {
  return EsVisibleEntrePixeles(PasaXPlanoAPixel(x0), PasaYPlanoAPixel(y0), PasaXPlanoAPixel(x1),
                               PasaYPlanoAPixel(y1));
}

bool Trazador::EsVisibleEntrePixeles(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  const bool dentro = static_cast<uint32_t>(x1) < static_cast<uint32_t>(ancho_) &&
                      static_cast<uint32_t>(x2) < static_cast<uint32_t>(ancho_) &&
                      static_cast<uint32_t>(y1) < static_cast<uint32_t>(alto_) &&
                      static_cast<uint32_t>(y2) < static_cast<uint32_t>(alto_);
  // Both walks give the same answer, the jumping one with fewer reads. With an end outside the
  // raster the pixel-by-pixel walk is needed, because the map has no entry there.
  if (dentro && ObtenMapaDistancias()) return RecorreLineaSaltando(x1, y1, x2, y2);
  return RecorreLinea(x1, y1, x2, y2, [](int32_t, int32_t) {});
}

bool Trazador::EsVisibleEntrePixelesPasoAPaso(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  // Reads every pixel and neither needs nor builds the distance map.
  return RecorreLinea(x1, y1, x2, y2, [](int32_t, int32_t) {});
}

int32_t Trazador::EsProductoVisibleDesde(double x, double y, const ProductoColocado *producto) const {
  if (!producto) return 0;
  // The walk starts at the product, so its own pixel must be walkable: a product standing on a
  // wall or obstacle pixel sees nothing.
  return EsVisibleDesde(producto->x, producto->y, x, y) ? 1 : 0;
}

// Walks from origen, the second argument, towards destino and keeps the last walkable pixel. The
// result is that pixel's position, not the exact point: even on success a line that is not
// vertical stops one pixel before the destination's.
int32_t Trazador::BuscaUltimoPuntoVisible(const Punto *destino, const Punto *origen, Punto *ultimo) const {
  if (!destino || !origen || !ultimo) return 0;
  const int32_t x1 = PasaXPlanoAPixel(origen->x), y1 = PasaYPlanoAPixel(origen->y);
  // From a blocked start nothing is visited, so the position of the start's own pixel is returned
  // with 0.
  if (!EsTransitable(x1, y1)) {
    *ultimo = {PasaXPixelAPlano(x1), PasaYPixelAPlano(y1)};
    return 0;
  }
  int32_t ux = x1, uy = y1;
  const bool llega = RecorreLinea(x1, y1, PasaXPlanoAPixel(destino->x), PasaYPlanoAPixel(destino->y),
                                  [&](int32_t x, int32_t y) { ux = x, uy = y; });
  *ultimo = {PasaXPixelAPlano(ux), PasaYPixelAPlano(uy)};
  return llega ? 1 : 0;
}

bool Trazador::EstaEnRecintos(double x, double y) const {
  return EsTransitable(PasaXPlanoAPixel(x), PasaYPlanoAPixel(y));
}

int32_t Trazador::EstaFueraDeRecintos(double x, double y, bool comprueba) const {
  // With comprueba false the point is accepted unseen and the answer is 0.
  return comprueba && !EstaEnRecintos(x, y) ? 1 : 0;
}

double Trazador::DecodificaAltura(COLORREF color, const Plano *plano) {
  // Any blue marks a plinth and gives a fixed coded value. Otherwise the red byte is a fraction of
  // the plan's maximum height: with a maximum of 5.1 m, red 100 gives 100 × 5.1 / 255 = 2 m.
  if (((color >> 16) & 0xFF) != 0) return AlturaPeanaCodificada;
  return (color & 0xFF) * ObtenAlturaMaximaPlano(plano) * (1.0 / 255.0);
}

double Trazador::ObtenAlturaEnPunto(double x, double y) const {
  if (!dib_) return 0.0;
  // Meaningful only while the raster holds colours that encode heights.
  return DecodificaAltura(dib_->GetPixel(PasaXPlanoAPixel(x), PasaYPlanoAPixel(y)), plano_);
}

// --- TrazadorSennalizacion ---------------------------------------------------------------------

COLORREF TrazadorSennalizacion::ObtenColorCategoria(const char *categoria) {
  if (!categoria) return ColorTrazadorFondo;
  // The 2 in the top byte is the palette-relative mark of a Win32 COLORREF, not part of the shade.
  // That is why these values go through MatchColor before being compared with pixels read back.
  if (IgualSinMayusculas(categoria, "EVAC")) return 0x02008000;
  if (IgualSinMayusculas(categoria, "FIRE")) return 0x02000080;
  if (IgualSinMayusculas(categoria, "INFOR")) return 0x02FF8000;
  return ColorTrazadorFondo;
}

double TrazadorSennalizacion::CalculaSuperficieLibre() {
  if (!dib_) return 0.0;
  Limpia(ColorTrazadorFondo);
  // Paints the pixels already stored in the enclosures, so they must have been projected for this
  // raster's scale beforehand.
  PintaRecintosProyectados();
  int64_t cuenta = 0;
  for (int32_t y = 0; y < alto_; ++y)
    for (int32_t x = 0; x < ancho_; ++x) cuenta += EsTransitable(x, y) ? 1 : 0;
  // The difference between neighbouring columns cancels the origin and leaves the side of a pixel
  // in metres, the same on both axes. At 0.1 m, 5000 walkable pixels are 50 m².
  const double s = PasaXPixelAPlano(5) - PasaXPixelAPlano(4);
  return static_cast<double>(cuenta) * s * s;
}

void TrazadorSennalizacion::PintaPoligonoZona(const CaraRotulo *cara, COLORREF color) {
  const int32_t n = cara ? ListaObtenNumElementos(cara->zona) : 0;
  if (!dib_ || n <= 0) return;
  std::vector<POINT> pixeles;
  pixeles.reserve(static_cast<size_t>(n) + 2);
  const POINT centro{PasaXPlanoAPixel(cara->centro[0]), PasaYPlanoAPixel(cara->centro[1])};
  // The outline runs from the sign's centre along the zone's points and back to the centre, so the
  // filled shape includes the sign itself.
  pixeles.push_back(centro);
  for (const Punto *p : Elementos<const Punto>(cara->zona))
    pixeles.push_back({PasaXPlanoAPixel(p->x), PasaYPlanoAPixel(p->y)});
  pixeles.push_back(centro);
  ContextoDispositivo &dc = dib_->GetHDC();
  const Pluma pluma = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, color));
  const Brocha brocha = dc.SeleccionaBrocha(CreaBrochaSolida(color));
  const int modo = dc.PonModoMezcla(R2_COPYPEN);
  dc.RellenaRegion(Region::Poligono(pixeles.data(), static_cast<int>(pixeles.size()), ALTERNATE),
                   CreaBrochaSolida(color));
  dc.PonModoMezcla(modo);
  dc.SeleccionaBrocha(brocha);
  dc.SeleccionaPluma(pluma);
  ActualizaMemoria();
}

void TrazadorSennalizacion::PintaZonaCara(ProductoColocado *producto, int32_t bitCara) {
  if (!TieneRotuloCara(bitCara, producto)) return;
  const CaraRotulo *cara = ObtenCaraRotulo(producto, ObtenIndiceCara(bitCara));
  if (!cara || !cara->zona) return;
  const FichaRotulo *ficha = cara->codigoRotulo >= 1 ? BuscaFichaRotulo(cara->codigoRotulo) : nullptr;
  // A sign without a card or Ambito would be painted in the background colour; PintaZonasLuminaria
  // skips such signs before coming here.
  PintaPoligonoZona(cara, ficha && ficha->Ambito ? ObtenColorCategoria(ficha->Ambito->c_str())
                                                 : ColorTrazadorFondo);
}

void TrazadorSennalizacion::PintaZonasLuminaria(ProductoColocado *producto, const char *categoria) {
  if (!producto || !producto->tablaRotulos || !categoria) return;
  const GestorSennalizacion &gestor = ObtenGestorSennalizacion();
  const ObjetivoSennalizacion *objetivo = plano_ ? plano_->objetivoSennalizacion : nullptr;
  // Each face is one bit, so a product with several signs is tested and painted face by face.
  for (int32_t bit : {1, 2, 4, 8, 16}) {
    if (!TieneRotuloCara(bit, producto)) continue;
    CaraRotulo *cara = ObtenCaraRotulo(producto, ObtenIndiceCara(bit));
    if (!cara) continue;
    // A missing zone is built before the category is tested, so faces of other categories get
    // theirs here too. PintaZonaCara paints nothing without one.
    if (!cara->zona) gestor.CalculaZonaVisibilidadCara(plano_, producto, bit, 0);
    const FichaRotulo *ficha = cara->codigoRotulo >= 1 ? BuscaFichaRotulo(cara->codigoRotulo) : nullptr;
    if (!ficha || !ficha->Ambito || !IgualSinMayusculas(*ficha->Ambito, categoria)) continue;
    // An externally lit sign counts only when bright enough: with 5 lux required, 4.9 is skipped
    // and 5 is painted. Without an objective, or with a requirement of -1.0, no illuminance is
    // computed. The negated comparison also skips a result that is not a number.
    if (ficha->TipoIluminacion && IgualSinMayusculas(*ficha->TipoIluminacion, "EXT") && objetivo &&
        objetivo->iluminanciaRotuloExterno != -1.0 &&
        !(CalculaIluminanciaRotulo(cara, producto) >= objetivo->iluminanciaRotuloExterno))
      continue;
    PintaZonaCara(producto, bit);
  }
}

void TrazadorSennalizacion::PintaZonasCategoria(const char *categoria) {
  if (!plano_ || !plano_->productos) return;
  // One raster of the plan for the zones still to be built.
  TrazadorCalculo trazador;
  // Zones of one category share a colour, so where they overlap they merge and a pixel is later
  // counted once.
  for (ProductoColocado *producto : Elementos<ProductoColocado>(plano_->productos))
    PintaZonasLuminaria(producto, categoria);
}

double TrazadorSennalizacion::CalculaSuperficieCubierta(const char *categoria) {
  if (!dib_) return 0.0;
  // Wiped first, so zones of a category painted earlier cannot hide or add pixels.
  Limpia(ColorTrazadorFondo);
  PintaZonasCategoria(categoria);
  const COLORREF buscado = dib_->MatchColor(ObtenColorCategoria(categoria));
  int64_t cuenta = 0;
  for (int32_t y = 0; y < alto_; ++y)
    for (int32_t x = 0; x < ancho_; ++x) cuenta += dib_->GetPixel(x, y) == buscado ? 1 : 0;
  const double s = PasaXPixelAPlano(5) - PasaXPixelAPlano(4);
  return static_cast<double>(cuenta) * s * s;
}

namespace {

// Walks the samples of every evacuation route (0, 0.2, 0.4 … m, below the route's length); the
// visitor answers whether to go on along that route.
template <typename F>
void RecorreMuestrasRecorridos(const Plano *plano, F visita) {
  if (!plano) return;
  for (const Recinto *r : Elementos<const Recinto>(plano->recintos)) {
    if (r->tipo != RECINTO_RECORRIDO) continue;
    const double longitud = LongitudRecinto(r);
    // A route of 0.5 m is sampled at 0, 0.2 and 0.4 m; one of zero length gives no sample.
    for (double d = 0.0; d < longitud; d += 0.2) {
      Punto p{};
      if (PuntoADistanciaRecinto(r, d, &p) != 0) break;
      if (!visita(r, p)) break;
    }
  }
}

} // namespace

// Samples of all routes are pooled, so long routes weigh more: a covered route of 9.9 m gives 50
// samples and an uncovered one of 1.9 m gives 10, which makes 50 / 60, or 83.3 %. Without samples
// the result is 100.
double TrazadorSennalizacion::CalculaPorcentajeRecorridosCubiertos() {
  if (!dib_) return 0.0;
  Limpia(ColorTrazadorFondo);
  PintaZonasCategoria("EVAC");
  int64_t cubiertas = 0, todas = 0;
  RecorreMuestrasRecorridos(plano_, [&](const Recinto *, const Punto &p) {
    ++todas;
    cubiertas += EstaCubierto(&p, "EVAC") ? 1 : 0;
    return true;
  });
  return todas == 0 ? 100.0 : static_cast<double>(cubiertas) / static_cast<double>(todas) * 100.0;
}

int32_t TrazadorSennalizacion::CuentaRecorridosCubiertos() {
  const int32_t recorridos = plano_ ? CuentaRecintosTipo(plano_->recintos, RECINTO_RECORRIDO) : 0;
  // Without routes the count itself is returned, zero or negative; with routes but no bitmap the
  // answer is 0.
  if (recorridos <= 0 || !dib_) return recorridos <= 0 ? recorridos : 0;
  Limpia(ColorTrazadorFondo);
  PintaZonasCategoria("EVAC");
  // A route is covered until one of its samples is not; a route without samples is covered.
  int32_t cubiertos = 0;
  for (const Recinto *r : Elementos<const Recinto>(plano_->recintos)) {
    if (r->tipo != RECINTO_RECORRIDO) continue;
    bool fuera = false;
    const double longitud = LongitudRecinto(r);
    // Stops at the first uncovered sample, since one is enough to discount the whole route, while
    // the percentage above still credits its covered samples.
    for (double d = 0.0; d < longitud && !fuera; d += 0.2) {
      Punto p{};
      // A position that cannot be obtained ends the sampling, and the route is judged on the
      // samples read so far.
      if (PuntoADistanciaRecinto(r, d, &p) != 0) break;
      fuera = !EstaCubierto(&p, "EVAC");
    }
    cubiertos += fuera ? 0 : 1;
  }
  return cubiertos;
}

// Reads the raster as it was last painted, so Limpia and PintaZonasCategoria with the same
// category must come first. The precision is one pixel.
bool TrazadorSennalizacion::EstaCubierto(const Punto *punto, const char *categoria) const {
  if (!punto || !dib_) return false;
  return dib_->GetPixel(PasaXPlanoAPixel(punto->x), PasaYPlanoAPixel(punto->y)) ==
         dib_->MatchColor(ObtenColorCategoria(categoria));
}
