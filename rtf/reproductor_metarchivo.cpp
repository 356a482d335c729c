/*
 * Plays the records of a Windows or enhanced metafile into a device context, and checks that a
 * metafile's chain of records holds together. Each record is read through a bounds-checked view
 * and either changes the player's state or draws. The player converts coordinates itself, so the
 * context works in device pixels, and it selects the state's pen, brush or font just before
 * drawing. Inside a path, lines and polygons are collected instead. Modes and colours that need no
 * conversion go straight to the context, which is why a saved level pairs a copy of the state with
 * a level of the context.
 */
#include "rtf/reproductor_metarchivo.h"

#include "platform/codificacion.h"
#include "platform/contexto_dispositivo.h"
#include "platform/destino_dibujo.h"
#include "platform/mapa_bits.h"
#include "platform/registros_metarchivo.h"
#include "rtf/imagen_wmf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

namespace {
// Bounds-checked little-endian reads: outside the view they give 0.
struct Lector {
  std::string_view b;
  // Compares n with what is left after pos instead of adding the two, so huge offsets from a
  // record cannot wrap round. With 10 bytes, position 8 and length 4, 4 exceeds the remaining 2
  // and the read is refused.
  bool Cabe(uint64_t pos, uint64_t n) const { return pos <= b.size() && n <= b.size() - pos; }
  uint8_t U8(uint64_t p) const { return Cabe(p, 1) ? static_cast<uint8_t>(b[p]) : 0; }
  // A value that fits in part reads as 0; the bytes that are there are not used.
  uint16_t U16(uint64_t p) const { return Cabe(p, 2) ? static_cast<uint16_t>(U8(p) | U8(p + 1) << 8) : 0; }
  int16_t I16(uint64_t p) const { return static_cast<int16_t>(U16(p)); }
  uint32_t U32(uint64_t p) const {
    return Cabe(p, 4) ? static_cast<uint32_t>(U16(p)) | static_cast<uint32_t>(U16(p + 2)) << 16 : 0;
  }
  int32_t I32(uint64_t p) const { return static_cast<int32_t>(U32(p)); }
  // Infinities and NaN become 0, since one of them in a world transform would spread to every
  // coordinate computed with it.
  float F32(uint64_t p) const {
    const uint32_t v = U32(p);
    float f;
    static_assert(sizeof f == 4);
    std::memcpy(&f, &v, 4);
    return std::isfinite(f) ? f : 0.0f;
  }
};

// Maps x to a*x + c*y + e and y to b*x + d*y + f. The fields stand in the order of a Windows
// XFORM, so a transform record can be read straight into one.
struct Afin {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // This transform after `o`: p -> this(o(p)).
  Afin Tras(const Afin &o) const {
    // The right-hand transform acts first. Doubling after a shift of 3 gives e = 2*3 = 6, that is
    // 2x + 6.
    return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
  }
  void Aplica(double x, double y, double &X, double &Y) const {
    X = a * x + c * y + e;
    Y = b * x + d * y + f;
  }
};

// Rounds to the nearest integer, halves away from zero. The clamp to ten million either way comes
// first, so that the conversion to 32 bits cannot overflow.
int32_t Entero(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(std::lround(std::clamp(v, -1.0e7, 1.0e7)));
}

// One slot of the metafile's object table. The kind tells which of the three members counts; OTRO
// holds a slot for an object that selecting ignores.
struct Objeto {
  enum Tipo {
    NINGUNO,
    PLUMA,
    BROCHA,
    FUENTE,
    OTRO
  } tipo = NINGUNO;
  Pluma pluma{};
  Brocha brocha{};
  Fuente fuente{};
};

// What a save record must keep and the context cannot hold for the player: mapping, world
// transform, objects in the picture's own units, text alignment and current position. The extents
// start at 1 and the record handlers refuse zeros, because the window's extents are divided by.
struct EstadoReproduccion {
  int modoMapeo = MM_TEXT;
  double ventanaOrg[2] = {0, 0}, ventanaExt[2] = {1, 1}, vistaOrg[2] = {0, 0}, vistaExt[2] = {1, 1};
  Afin mundo{};
  Pluma pluma{PS_SOLID, 0, 0};
  Brocha brocha = CreaBrochaSolida(0xFFFFFF);
  Fuente fuente{};
  uint32_t alineacion = 0;
  double posX = 0, posY = 0;
};

// Decodes a device-independent bitmap (header, palette and bits) of 1, 4, 8, 24 or 32 bits per
// pixel without compression; null for anything else or for sizes the data does not hold.
std::unique_ptr<MapaBits> DecodificaDIB(std::string_view cabecera, std::string_view bits) {
  Lector h{cabecera};
  const uint32_t tam = h.U32(0);
  // The header states its own size; 40 bytes is the smallest form that has all the fields read
  // below.
  if (tam < 40 || !h.Cabe(0, tam)) return nullptr;
  const int32_t ancho = h.I32(4), altoFirmado = h.I32(8);
  const uint16_t bpp = h.U16(14);
  const uint32_t compresion = h.U32(16), usados = h.U32(32);
  // A negative height marks rows stored from the top down. The lowest 32-bit value is refused
  // because it has no positive counterpart.
  if (ancho <= 0 || altoFirmado == 0 || altoFirmado == INT32_MIN) return nullptr;
  const int32_t alto = std::abs(altoFirmado);
  // Both limits apply: 4096 by 4096 is exactly the largest area allowed, while 8192 by 4096 fits
  // the sides but not the area.
  if (ancho > 8192 || alto > 8192 || static_cast<int64_t>(ancho) * alto > 16 * 1024 * 1024) return nullptr;
  // Compression 3 puts three 4-byte masks after the header. It passes here for 16 and 32 bits, but
  // the next test turns 16 away.
  if (compresion != 0 && !(compresion == 3 && (bpp == 32 || bpp == 16))) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  // A stated count of 0 means the full palette: 16 colours at 4 bits. A larger count than the
  // depth can address is cut, so 300 at 8 bits becomes 256.
  const uint32_t colores = bpp <= 8 ? (usados ? std::min<uint32_t>(usados, 1u << bpp) : 1u << bpp) : 0;
  const uint64_t paleta = tam + (compresion == 3 ? 12 : 0);
  if (!h.Cabe(paleta, colores * 4ull)) return nullptr;
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits and take 16 bytes.
  const uint64_t fila = (static_cast<uint64_t>(ancho) * bpp + 31) / 32 * 4;
  Lector d{bits};
  if (!d.Cabe(0, fila * alto)) return nullptr;
  auto mapa = std::make_unique<MapaBits>(ancho, alto);
  for (int32_t y = 0; y < alto; ++y) {
    // With a positive height the last row comes first in the data: in a picture of 10 rows, row 0
    // is read from stored row 9.
    const uint64_t base = fila * static_cast<uint64_t>(altoFirmado > 0 ? alto - 1 - y : y);
    for (int32_t x = 0; x < ancho; ++x) {
      COLORREF c = 0;
      if (bpp >= 24) {
        const uint64_t p = base + static_cast<uint64_t>(x) * (bpp / 8);
        // The bytes are stored blue, green, red; the fourth byte of a 32-bit pixel is not used.
        c = RGB(d.U8(p + 2), d.U8(p + 1), d.U8(p));
      } else {
        const uint64_t bit = static_cast<uint64_t>(x) * bpp;
        const uint8_t byte = d.U8(base + bit / 8);
        // The leftmost pixel sits in the highest bits of its byte. At 4 bits per pixel, pixel 0 is
        // shifted down by 4 and pixel 1 by 0.
        const uint32_t indice = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // An index past the palette leaves the pixel black.
        if (indice < colores) {
          const uint64_t p = paleta + indice * 4ull;
          c = RGB(h.U8(p + 2), h.U8(p + 1), h.U8(p));
        }
      }
      mapa->EscribePixel(x, y, c);
    }
  }
  return mapa;
}

// Plays one image once. It keeps references to the context and the image, so both must outlive it.
// The given transform takes the picture's unit square to device pixels.
class Reproductor {
public:
  Reproductor(ContextoDispositivo &dc, const ImagenWMF &imagen, const TransformacionMetarchivo &t)
      : dc_(dc), imagen_(imagen), destino_{t.a, t.b, t.c, t.d, t.e, t.f} {}

  void Reproduce() {
    mejorado_ = imagen_.tipo == IMAGEN_EMF;
    const std::string_view bits = imagen_.Bits();
    // Nothing has been changed yet, so an image without a metafile leaves the context as it was.
    if (!imagen_.hayMetarchivo) return;
    nivelInicial_ = dc_.GuardaEstado();
    // Equal extents and zero origins make one logical unit one device pixel. The coordinates are
    // converted before they reach the context, and a mapping left here by the caller would apply
    // on top of that.
    dc_.PonModoMapeo(MM_ANISOTROPIC);
    dc_.PonOrigenVentana(0, 0);
    dc_.PonOrigenVista(0, 0);
    dc_.PonExtensionVentana(1, 1);
    dc_.PonExtensionVista(1, 1);
    dc_.PonModoMezcla(R2_COPYPEN);
    dc_.PonColorTexto(0);
    dc_.PonColorFondo(0xFFFFFF);
    dc_.PonModoFondo(OPAQUE);
    dc_.PonModoRellenoPoligono(ALTERNATE);
    dc_.PonJustificacionTexto(0, 0);
    // Kept so that a record that drops the picture's clipping returns to the caller's clip and not
    // to an unclipped device.
    recorteInicial_ = dc_.HayRecorte() ? std::optional<Region>(dc_.ObtenRecorte()) : std::nullopt;
    if (mejorado_)
      ReproduceEMF(Lector{bits});
    else
      ReproduceWMF(Lector{bits});
    // Returns to the level saved at the start, which also discards levels the picture saved and
    // did not restore.
    dc_.RestauraEstado(nivelInicial_);
  }

private:
  // ---------------------------------------------------------------- coordinates

  Afin Pagina() const {
    // Logical page units to pixels of the reference device. The fixed modes take their scale from
    // the device's pixels per millimetre and have y up, hence the negative vertical scale. At 4
    // pixels per millimetre, 100 units of MM_LOMETRIC are 40 pixels.
    const EstadoReproduccion &e = est_;
    double sx = 1, sy = 1;
    switch (e.modoMapeo) {
    case MM_LOMETRIC: sx = pxPorMm_[0] * 0.1, sy = -pxPorMm_[1] * 0.1; break;
    case MM_HIMETRIC: sx = pxPorMm_[0] * 0.01, sy = -pxPorMm_[1] * 0.01; break;
    case MM_LOENGLISH: sx = pxPorMm_[0] * 0.254, sy = -pxPorMm_[1] * 0.254; break;
    case MM_HIENGLISH: sx = pxPorMm_[0] * 0.0254, sy = -pxPorMm_[1] * 0.0254; break;
    case MM_TWIPS: sx = pxPorMm_[0] * 25.4 / 1440, sy = -pxPorMm_[1] * 25.4 / 1440; break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      sx = e.vistaExt[0] / e.ventanaExt[0];
      sy = e.vistaExt[1] / e.ventanaExt[1];
      // The isotropic mode uses the smaller of the two scales for both axes and keeps their signs:
      // 2 and -3 become 2 and -2.
      if (e.modoMapeo == MM_ISOTROPIC) {
        const double m = std::min(std::abs(sx), std::abs(sy));
        sx = sx < 0 ? -m : m;
        sy = sy < 0 ? -m : m;
      }
      break;
    default: break;
    }
    // The offsets bring the window's origin onto the viewport's. With origins 10 and 5 and a scale
    // of 2 the offset is -15, and 10*2 - 15 is 5 again.
    return Afin{sx, 0, 0, sy, e.vistaOrg[0] - e.ventanaOrg[0] * sx, e.vistaOrg[1] - e.ventanaOrg[1] * sy};
  }

  // Logical point of the picture -> device pixel of the context.
  void Actualiza() {
    // Chains the steps from the right: world, page, frame to unit square, unit square to device. A
    // Windows metafile has no world or viewport here, so its window maps straight onto the unit
    // square.
    if (mejorado_)
      total_ = destino_.Tras(marco_).Tras(Pagina()).Tras(est_.mundo);
    else {
      const EstadoReproduccion &e = est_;
      total_ = destino_.Tras(Afin{1 / e.ventanaExt[0], 0, 0, 1 / e.ventanaExt[1],
                                  -e.ventanaOrg[0] / e.ventanaExt[0], -e.ventanaOrg[1] / e.ventanaExt[1]});
    }
    // Any turn or shear shows in the cross terms. Figures that the context can draw just upright
    // are then drawn as polygons.
    girado_ = std::abs(total_.b) > 1e-9 || std::abs(total_.c) > 1e-9;
    // The square root of the area factor: one scale for pen widths even when the axes differ.
    // Scales of 2 and 8 give 4.
    escala_ = std::sqrt(std::abs(total_.a * total_.d - total_.b * total_.c));
    // Device pixels of the picture's reference (EMF region data) -> context pixels.
    dispositivo_ = destino_.Tras(marco_);
  }

  // Uses total_ as the last Actualiza left it; changing the mapping in the state does not alter it
  // by itself.
  POINT P(double x, double y) const {
    double X, Y;
    total_.Aplica(x, y, X, Y);
    return POINT{Entero(X), Entero(Y)};
  }
  // For points that are already pixels of the reference device, such as region data: the world and
  // page steps are left out.
  POINT PD(double x, double y) const {
    double X, Y;
    dispositivo_.Aplica(x, y, X, Y);
    return POINT{Entero(X), Entero(Y)};
  }

  // ---------------------------------------------------------------- objects into the context

  void AplicaPluma() {
    // Works on a copy, so the state keeps the width in picture units. A width of 0 stays 0, the
    // thinnest line, and other widths come out at least 1 pixel: 3 at a scale of 0.1 rounds to 0
    // and is raised to 1.
    Pluma p = est_.pluma;
    if (p.ancho > 0) p.ancho = std::clamp(Entero(p.ancho * escala_), 1, 10000);
    dc_.SeleccionaPluma(p);
  }
  void AplicaFuente() {
    // Also a copy, so repeated texts are not scaled twice. Height follows the length of the
    // transformed y unit and width that of the x unit. The sign of the height is kept because it
    // tells character height from cell height, and zeros stay zero to leave the choice to the font
    // mapper.
    Fuente f = est_.fuente;
    const double ey = std::hypot(total_.c, total_.d), ex = std::hypot(total_.a, total_.b);
    if (f.alto != 0) f.alto = (f.alto < 0 ? -1 : 1) * std::clamp(Entero(std::abs(f.alto) * ey), 1, 100000);
    if (f.ancho != 0) f.ancho = std::clamp(Entero(std::abs(f.ancho) * ex), 1, 100000);
    // The picture's turn adds to the text's own angle, as seen on the device (y down).
    const double giro = std::atan2(-total_.b, total_.a) * 1800 / std::numbers::pi;
    // The angles are in tenths of a degree. An x axis that points straight up on the device (a =
    // 0, b negative) gives 900. Turns below a twentieth of such a unit are taken as rounding
    // noise.
    if (std::abs(giro) > 0.05) {
      f.escapamiento = static_cast<int32_t>(std::lround(f.escapamiento + giro)) % 3600;
      f.orientacion = f.escapamiento;
    }
    dc_.SeleccionaFuente(f);
  }
  // Brings transform, pen and brush up to date before a figure. The transform comes first because
  // the pen's width depends on its scale. The font is left to Texto.
  void Prepara() {
    Actualiza();
    AplicaPluma();
    dc_.SeleccionaBrocha(est_.brocha);
  }

  // ---------------------------------------------------------------- figures

  std::vector<POINT> Convierte(const std::vector<double> &xy) const {
    // Takes x and y alternately; an odd number left over at the end is ignored.
    std::vector<POINT> p;
    p.reserve(xy.size() / 2);
    for (size_t i = 0; i + 1 < xy.size(); i += 2) p.push_back(P(xy[i], xy[i + 1]));
    return p;
  }

  void FiguraCamino(std::vector<double> xy, bool cerrada) {
    // Fewer than two points make no figure. The two vectors below grow together, so the same index
    // finds a figure and its closed mark.
    if (xy.size() < 4) return;
    camino_.push_back(Convierte(xy));
    caminoCerrado_.push_back(cerrada);
  }

  void Polilinea(const std::vector<double> &xy) {
    if (enCamino_) {
      // Joins the open figure of the path.
      if (!camino_.empty() && !caminoCerrado_.back() && figuraAbierta_) {
        // The points are appended as they are. Two lines from A to B and on to C leave A, B, B, C;
        // the repeated point has no length and adds nothing to the outline.
        for (const POINT &q : Convierte(xy)) camino_.back().push_back(q);
      } else {
        FiguraCamino(xy, false);
        figuraAbierta_ = true;
      }
      return;
    }
    Prepara();
    std::vector<POINT> p = Convierte(xy);
    if (p.size() >= 2) dc_.Polilinea(p.data(), static_cast<int>(p.size()));
  }

  // The counts must add up to the points in xy, two numbers per point; the record handlers check
  // this before they call. In a path each figure is cut out of xy and stored as closed.
  void PoliPoligono(const std::vector<double> &xy, const std::vector<int> &cuentas) {
    if (enCamino_) {
      size_t k = 0;
      for (int n : cuentas) {
        FiguraCamino(
            std::vector<double>(xy.begin() + static_cast<long>(k), xy.begin() + static_cast<long>(k + 2 * n)),
            true);
        k += 2 * static_cast<size_t>(n);
      }
      // The next line must begin a figure of its own and not continue the polygon just stored.
      figuraAbierta_ = false;
      return;
    }
    Prepara();
    std::vector<POINT> p = Convierte(xy);
    std::vector<int> c;
    for (int n : cuentas)
      if (n >= 2) c.push_back(n);
    // If a figure has fewer than two points the whole group is dropped: leaving out its count
    // alone would shift the points of the figures after it.
    if (c.size() != cuentas.size() || p.empty()) return;
    dc_.PoliPoligono(p.data(), c.data(), static_cast<int>(c.size()));
  }

  // Points of the ellipse in the box, from angle t0 sweeping `barrido` (radians, counter-clockwise
  // in the picture's space as seen with y down).
  static std::vector<double> PuntosElipse(double l, double t, double r, double b, double t0, double barrido) {
    // The sine is subtracted because y grows downwards, so angles run counter-clockwise as seen.
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::abs(r - l) / 2, ry = std::abs(b - t) / 2;
    // About 16 steps per radian, kept between 8 and 96: a quarter turn takes 25 and a full turn
    // 96. There is one point more than steps, so both ends of the sweep are included.
    const int pasos = std::clamp(static_cast<int>(std::abs(barrido) * 16), 8, 96);
    std::vector<double> xy;
    for (int i = 0; i <= pasos; ++i) {
      const double a = t0 + barrido * i / pasos;
      xy.push_back(cx + rx * std::cos(a));
      xy.push_back(cy - ry * std::sin(a));
    }
    return xy;
  }

  void Rectangulo(double l, double t, double r, double b) {
    // The context's rectangle is upright and goes straight to the device, so a turned one, or one
    // that belongs to a path, has to be a polygon.
    if (girado_ || enCamino_) {
      PoliPoligono({l, t, r, t, r, b, l, b}, {4});
      return;
    }
    Prepara();
    POINT p = P(l, t), q = P(r, b);
    // The corners are sorted after the conversion, because a mirrored transform can swap left with
    // right or top with bottom.
    dc_.Rectangulo(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
  }

  // Takes the same two ways as the rectangle. The polygon form has 97 points, the last repeating
  // the first.
  void Elipse(double l, double t, double r, double b) {
    if (girado_ || enCamino_) {
      std::vector<double> xy = PuntosElipse(l, t, r, b, 0, 2 * std::numbers::pi);
      PoliPoligono(xy, {static_cast<int>(xy.size() / 2)});
      return;
    }
    Prepara();
    POINT p = P(l, t), q = P(r, b);
    dc_.Elipse(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
  }

  void RectanguloRedondeado(double l, double t, double r, double b, double w, double h) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // A corner ellipse cannot be larger than the rectangle: a corner width of 300 in a box 100
    // wide becomes 100, which rounds the whole side.
    w = std::min(std::abs(w), r - l);
    h = std::min(std::abs(h), b - t);
    const double pi = std::numbers::pi;
    std::vector<double> xy;
    auto esquina = [&](double cx0, double cy0, double a0) {
      std::vector<double> q = PuntosElipse(cx0 - w / 2, cy0 - h / 2, cx0 + w / 2, cy0 + h / 2, a0, pi / 2);
      xy.insert(xy.end(), q.begin(), q.end());
    };
    // The quarter arcs go counter-clockwise from the top right corner, each starting where a
    // straight side ends, so joining them in this order draws the four sides as well. In another
    // order the outline would cross itself.
    esquina(r - w / 2, t + h / 2, 0);
    esquina(l + w / 2, t + h / 2, pi / 2);
    esquina(l + w / 2, b - h / 2, pi);
    esquina(r - w / 2, b - h / 2, 3 * pi / 2);
    PoliPoligono(xy, {static_cast<int>(xy.size() / 2)});
  }

  void Arco(double l, double t, double r, double b, double xs, double ys, double xe, double ye,
            TipoArco tipo) {
    const double det = total_.a * total_.d - total_.b * total_.c;
    if (!girado_ && !enCamino_) {
      Prepara();
      POINT p = P(l, t), q = P(r, b), s = P(xs, ys), e = P(xe, ye);
      // A mirrored picture turns the other way: swapping the radials keeps the same arc.
      if (det < 0) std::swap(s, e);
      dc_.Arco(RECT{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)}, s, e,
               tipo);
      return;
    }
    // The tiny minimum radius keeps a flat box from causing a division by zero in the angles
    // below.
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::max(std::abs(r - l) / 2, 1e-9),
                 ry = std::max(std::abs(b - t) / 2, 1e-9);
    // The offsets are divided by the radii, so the angle is that of the ellipse's own parameter.
    // In a box 200 by 100, a start point 100 right of and 50 below the centre gives -45 degrees.
    const double a0 = std::atan2(-(ys - cy) / ry, (xs - cx) / rx);
    double barrido = std::atan2(-(ye - cy) / ry, (xe - cx) / rx) - a0;
    // The sweep is made positive. Start and end on the same radial give 0, which becomes a whole
    // turn.
    if (barrido <= 0) barrido += 2 * std::numbers::pi;
    // The picture's logical space may have y up: the sweep follows its device.
    const double detPagina = mejorado_ ? Pagina().Tras(est_.mundo).a * Pagina().Tras(est_.mundo).d : 1;
    // With y up the arc runs the other way round between the same two radials: a sweep of 90
    // degrees becomes -270.
    if (detPagina < 0) barrido = barrido - 2 * std::numbers::pi;
    std::vector<double> xy = PuntosElipse(l, t, r, b, a0, barrido);
    if (tipo == TipoArco::Arco) {
      Polilinea(xy);
      return;
    }
    // A pie gets the centre as its last point, so closing the polygon draws both radii. A chord is
    // closed directly from end to start.
    if (tipo == TipoArco::Tarta) {
      xy.push_back(cx);
      xy.push_back(cy);
    }
    PoliPoligono(xy, {static_cast<int>(xy.size() / 2)});
  }

  // Adds 16 points of a cubic curve to xy; c holds two control points and the end. The start is
  // not added, since the caller's list already ends with it, and at i = 16 the last point is the
  // curve's end itself.
  static void Bezier(std::vector<double> &xy, double x0, double y0, const double *c) {
    for (int i = 1; i <= 16; ++i) {
      const double t = i / 16.0, u = 1 - t;
      xy.push_back(u * u * u * x0 + 3 * u * u * t * c[0] + 3 * u * t * t * c[2] + t * t * t * c[4]);
      xy.push_back(u * u * u * y0 + 3 * u * u * t * c[1] + 3 * u * t * t * c[3] + t * t * t * c[5]);
    }
  }

  void Texto(double x, double y, const std::string &utf8) {
    if (utf8.empty() || enCamino_) return;
    Actualiza();
    AplicaFuente();
    // The update flag is taken out because the context's own position is not the picture's: with
    // the flag set, the text starts at the position kept in the state instead of the record's.
    dc_.PonAlineacionTexto(est_.alineacion & ~static_cast<uint32_t>(TA_UPDATECP));
    if (est_.alineacion & TA_UPDATECP) {
      x = est_.posX;
      y = est_.posY;
    }
    const POINT p = P(x, y);
    dc_.DibujaTexto(p.x, p.y, utf8);
  }

  void Pixel(double x, double y, COLORREF color) {
    if (enCamino_) return;
    Actualiza();
    const POINT p = P(x, y);
    dc_.PonPixel(p.x, p.y, color);
  }

  // The bitmap onto the destination rectangle (logical units of the picture).
  void Bloque(double x, double y, double w, double h, std::string_view cabecera, std::string_view bits,
              int32_t xs, int32_t ys, int32_t ws, int32_t hs, uint32_t rop) {
    if (enCamino_) return;
    Actualiza();
    POINT p = P(x, y), q = P(x + w, y + h);
    if (girado_) {
      // A turned bitmap is drawn upright in the box the turned corners span.
      const POINT r = P(x + w, y), s = P(x, y + h);
      p = {std::min({p.x, q.x, r.x, s.x}), std::min({p.y, q.y, r.y, s.y})};
      q = {std::max({p.x, q.x, r.x, s.x}), std::max({p.y, q.y, r.y, s.y})};
    }
    // An empty header marks a raster operation without a source. The four operations named here
    // keep their meaning and the rest fill with the brush.
    if (cabecera.empty()) {
      // No bitmap: a pattern fill of the rectangle.
      const RECT rc{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
      dc_.SeleccionaBrocha(est_.brocha);
      dc_.RellenaPatron(
          rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
          rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS ? rop : PATCOPY);
      return;
    }
    std::unique_ptr<MapaBits> mapa = DecodificaDIB(cabecera, bits);
    if (!mapa) return;
    // A source without width or height has nothing to stretch.
    if (ws == 0 || hs == 0) return;
    // The source rows of a bottom-up bitmap count from its bottom line.
    if (Lector{cabecera}.I32(8) > 0) ys = mapa->Alto() - ys - hs;
    uint32_t r = rop;
    // Raster operations outside these five are drawn as a plain copy, so the bitmap still appears.
    if (r != SRCCOPY && r != SRCPAINT && r != SRCAND && r != SRCINVERT && r != NOTSRCCOPY) r = SRCCOPY;
    // Width and height keep their sign, so a mirrored picture also mirrors its bitmap. For a
    // bottom-up bitmap the source row was turned round above: with height 100, row 10 and 20 rows,
    // the copy starts at row 70.
    dc_.EstiraBloque(p.x, p.y, q.x - p.x, q.y - p.y, mapa->Contexto(), xs, ys, ws, hs, r);
  }

  // ---------------------------------------------------------------- paths and clipping

  void LlenaCamino(bool rellena, bool traza) {
    // The path ends here even without its end record. Its points are already device pixels,
    // converted when they were collected, so just the pen depends on the current transform.
    enCamino_ = false;
    Actualiza();
    std::vector<POINT> puntos;
    std::vector<int> cuentas;
    for (size_t i = 0; i < camino_.size(); ++i) {
      // A figure of one point has no line or area, and its count is left out together with its
      // point.
      if (camino_[i].size() < 2) continue;
      puntos.insert(puntos.end(), camino_[i].begin(), camino_[i].end());
      cuentas.push_back(static_cast<int>(camino_[i].size()));
    }
    if (!cuentas.empty()) {
      if (rellena) {
        dc_.SeleccionaBrocha(est_.brocha);
        // Filling also draws the outline with the selected pen, so a fill alone selects a null pen
        // to suppress it.
        if (traza)
          AplicaPluma();
        else
          dc_.SeleccionaPluma(CreaPluma(PS_NULL, 0, 0));
        dc_.PoliPoligono(puntos.data(), cuentas.data(), static_cast<int>(cuentas.size()));
      } else if (traza) {
        AplicaPluma();
        // A stroke alone goes figure by figure, since open figures must stay open; closed ones get
        // their first point again at the end.
        for (size_t i = 0; i < camino_.size(); ++i) {
          std::vector<POINT> f = camino_[i];
          if (f.size() < 2) continue;
          if (caminoCerrado_[i]) f.push_back(f.front());
          dc_.Polilinea(f.data(), static_cast<int>(f.size()));
        }
      }
    }
    // Filling or stroking uses the path up, so a second such record without a new path draws
    // nothing.
    camino_.clear();
    caminoCerrado_.clear();
  }

  void CombinaRecorte(const Region &r, int modo) {
    // Copying needs no earlier clip. The other modes combine with the present one, and where the
    // context has none the whole device area stands in for it.
    if (modo == RGN_COPY) {
      dc_.SeleccionaRecorte(&r);
      return;
    }
    Region actual;
    if (dc_.HayRecorte())
      actual = dc_.ObtenRecorte();
    else {
      const CaracteristicasDispositivo c = dc_.Destino().Caracteristicas();
      actual = Region::Rectangulo(0, 0, c.ancho, c.alto);
    }
    Region nueva;
    // A failed combination leaves the present clip in place.
    if (nueva.Combina(actual, r, modo) != ERROR_REGION) dc_.SeleccionaRecorte(&nueva);
  }

  // The box where anything the picture clips can matter: the device and the picture's own place
  // on it, with as much again on every side (a recording may lie off the device's pixels).
  void CajaRecorte(double caja[4]) const {
    const CaracteristicasDispositivo c = dc_.Destino().Caracteristicas();
    double x0 = 0, y0 = 0, x1 = std::max(c.ancho, 1), y1 = std::max(c.alto, 1);
    for (const auto &[u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
      double X, Y;
      destino_.Aplica(u, v, X, Y);
      if (!std::isfinite(X) || !std::isfinite(Y)) continue;
      x0 = std::min(x0, X), y0 = std::min(y0, Y), x1 = std::max(x1, X), y1 = std::max(y1, Y);
    }
    // For a device of 800 by 600 with the picture inside it the margin is 802, and the box runs
    // from -802 to 1602 across and from -802 to 1402 down.
    const double m = std::max(x1 - x0, y1 - y0) + 2;
    caja[0] = x0 - m, caja[1] = y0 - m, caja[2] = x1 + m, caja[3] = y1 + m;
  }

  // A polygon region of device points, the polygon first trimmed to the clip box (each side in
  // turn): a region is built row by row, so one of a turned rectangle hundreds of thousands of
  // pixels across would cost its whole size. Inside the box the region is the same.
  Region RegionPoligono(const POINT *puntos, int n) const {
    double caja[4];
    CajaRecorte(caja);
    std::vector<std::pair<double, double>> poligono;
    // Doubles carry the polygon through the four cuts, so it is rounded once, at the end.
    for (int i = 0; i < n; ++i) poligono.emplace_back(puntos[i].x, puntos[i].y);
    // The sides go left, top, right, bottom, in the order of the box's four numbers; even ones
    // compare x and odd ones y. A polygon wholly outside becomes empty and ends the loop.
    for (int lado = 0; lado < 4 && !poligono.empty(); ++lado) {
      const bool enX = lado % 2 == 0;
      const double limite = caja[lado];
      const bool menor = lado < 2; // keep the side at or above the limit for the first two
      auto dentro = [&](const std::pair<double, double> &q) {
        const double v = enX ? q.first : q.second;
        return menor ? v >= limite : v <= limite;
      };
      std::vector<std::pair<double, double>> recortado;
      for (size_t i = 0; i < poligono.size(); ++i) {
        const auto &a = poligono[i], &b = poligono[(i + 1) % poligono.size()];
        const bool da = dentro(a), db = dentro(b);
        if (da) recortado.push_back(a);
        // The edge crosses the limit, so its two values differ and the division is defined. From
        // -10 to 30 with a limit of 0, t is 0.25. An edge leaving or entering adds its crossing
        // point after the inner corner, which keeps the corners in order.
        if (da != db) {
          const double va = enX ? a.first : a.second, vb = enX ? b.first : b.second;
          const double t = (limite - va) / (vb - va);
          const std::pair<double, double> corte{a.first + t * (b.first - a.first),
                                                a.second + t * (b.second - a.second)};
          // The cut coordinate is set to the limit itself, not to the interpolated value, so that
          // rounding cannot leave it just outside.
          recortado.push_back(enX ? std::pair{limite, corte.second} : std::pair{corte.first, limite});
        }
      }
      poligono = std::move(recortado);
    }
    std::vector<POINT> q;
    for (const auto &[x, y] : poligono) q.push_back(POINT{Entero(x), Entero(y)});
    return Region::Poligono(q.data(), static_cast<int>(q.size()));
  }

  // The union of many regions, joined in pairs so that each part is merged a few times, not once
  // per part that came before it.
  static Region UneRegiones(std::vector<Region> partes) {
    if (partes.empty()) return Region();
    // Each pass halves the list: five parts become three, two and then one. A part without a
    // partner moves on to the next pass unchanged.
    while (partes.size() > 1) {
      std::vector<Region> unidas;
      for (size_t i = 0; i + 1 < partes.size(); i += 2) {
        Region u;
        u.Combina(partes[i], partes[i + 1], RGN_OR);
        unidas.push_back(std::move(u));
      }
      if (partes.size() % 2) unidas.push_back(std::move(partes.back()));
      partes = std::move(unidas);
    }
    return std::move(partes.front());
  }

  void RecorteRectangulo(double l, double t, double r, double b, bool excluye) {
    Actualiza();
    // The corners go round the rectangle, as the polygon form needs. The upright form uses corners
    // 0 and 2, which are opposite each other, and sorts them in case the picture is mirrored.
    const POINT p[4] = {P(l, t), P(r, t), P(r, b), P(l, b)};
    const Region reg = girado_ ? RegionPoligono(p, 4)
                               : Region::Rectangulo(std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y),
                                                    std::max(p[0].x, p[2].x), std::max(p[0].y, p[2].y));
    CombinaRecorte(reg, excluye ? RGN_DIFF : RGN_AND);
  }

  // A null region removes the clip, which is right when the context came without one.
  void RestauraRecorteInicial() { dc_.SeleccionaRecorte(recorteInicial_ ? &*recorteInicial_ : nullptr); }

  // ---------------------------------------------------------------- saved levels

  void Guarda() {
    // Limits how deep a picture can nest. The two stacks grow and shrink together, so one index
    // finds the state and the matching level of the context.
    if (pila_.size() >= 256) return;
    pila_.push_back(est_);
    niveles_.push_back(dc_.GuardaEstado());
  }
  void Restaura(int32_t relativo) {
    // Counts back from the newest level; zero and positive numbers are ignored. With three levels
    // saved, -2 returns to the second one and leaves one on the stack, and a number beyond the
    // stack returns to the oldest.
    if (relativo >= 0 || pila_.empty()) return;
    // Negated in 64 bits because the lowest 32-bit number has no positive counterpart.
    const size_t quitar =
        std::min<size_t>(pila_.size(), static_cast<size_t>(-static_cast<int64_t>(relativo)));
    const size_t nivel = pila_.size() - quitar;
    est_ = pila_[nivel];
    dc_.RestauraEstado(niveles_[nivel]);
    pila_.resize(nivel);
    niveles_.resize(nivel);
  }

  // ---------------------------------------------------------------- objects

  Objeto *ObjetoEn(int64_t i) {
    // The pointer lasts until the table grows, so it must not be kept across a creation record.
    return i >= 0 && i < static_cast<int64_t>(objetos_.size()) ? &objetos_[i] : nullptr;
  }

  void Selecciona(uint32_t indice) {
    // The flag bit marks one of the system's stock objects, which has no slot in the table.
    // Indexes up to STOCK_BLACK_BRUSH pick from five greys, white to black, and stock fonts become
    // the default font.
    if (indice & kObjetoStock) {
      const uint32_t s = indice & ~kObjetoStock;
      static const COLORREF grises[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0};
      if (s <= STOCK_BLACK_BRUSH)
        est_.brocha = CreaBrochaSolida(grises[s]);
      else if (s == STOCK_NULL_BRUSH)
        est_.brocha = CreaBrochaNula();
      else if (s == STOCK_WHITE_PEN)
        est_.pluma = CreaPluma(PS_SOLID, 0, 0xFFFFFF);
      else if (s == STOCK_BLACK_PEN)
        est_.pluma = CreaPluma(PS_SOLID, 0, 0);
      else if (s == STOCK_NULL_PEN)
        est_.pluma = CreaPluma(PS_NULL, 0, 0);
      else if (s >= 10 && s <= 17)
        est_.fuente = Fuente{};
      return;
    }
    Objeto *o = ObjetoEn(indice);
    // An index out of range, an empty slot or an object of kind OTRO leaves the state alone.
    // Selecting copies the object, so deleting its slot later does not disturb what is selected.
    if (!o) return;
    if (o->tipo == Objeto::PLUMA)
      est_.pluma = o->pluma;
    else if (o->tipo == Objeto::BROCHA)
      est_.brocha = o->brocha;
    else if (o->tipo == Objeto::FUENTE)
      est_.fuente = o->fuente;
  }

  // WMF objects take the lowest free slot.
  void CreaW(const Objeto &o) {
    // Creation records of a Windows metafile do not name a slot, and later records refer to the
    // one Windows would have given. The search must therefore start at the front and reuse slots
    // emptied by deletion.
    for (Objeto &x : objetos_)
      if (x.tipo == Objeto::NINGUNO) {
        x = o;
        return;
      }
    if (objetos_.size() < 65535) objetos_.push_back(o);
  }
  void CreaE(uint32_t indice, const Objeto &o) {
    // Enhanced records name their own slot; 0 belongs to the metafile itself. The upper limit
    // keeps a damaged index from growing the table without bound, and an occupied slot is
    // overwritten.
    if (indice == 0 || indice >= 65536) return;
    if (indice >= objetos_.size()) objetos_.resize(indice + 1);
    objetos_[indice] = o;
  }

  static Pluma PlumaDe(int32_t estilo, int32_t ancho, COLORREF color) {
    // The low four bits hold the line style; the geometric flags above them are dropped, and
    // styles past the last known one become solid.
    int s = estilo & 0x0F;
    if (s > PS_INSIDEFRAME) s = PS_SOLID;
    return Pluma{s, std::clamp(ancho, 0, 100000), color & 0xFFFFFF};
  }
  static Brocha BrochaDe(uint32_t estilo, COLORREF color, int32_t trama) {
    // A hatch number outside the known range fails the second test and ends, like the patterns, as
    // the middle grey.
    if (estilo == BS_NULL) return CreaBrochaNula();
    if (estilo == BS_HATCHED && trama >= HS_HORIZONTAL && trama <= HS_DIAGCROSS)
      return CreaBrochaTrama(trama, color & 0xFFFFFF);
    if (estilo == BS_SOLID) return CreaBrochaSolida(color & 0xFFFFFF);
    return CreaBrochaSolida(0x808080); // pattern brushes: a middle grey stands for the pattern
  }
  static Objeto ObjetoDe(const Pluma &pluma) {
    Objeto o;
    o.tipo = Objeto::PLUMA;
    o.pluma = pluma;
    return o;
  }
  static Objeto ObjetoDe(const Brocha &brocha) {
    Objeto o;
    o.tipo = Objeto::BROCHA;
    o.brocha = brocha;
    return o;
  }
  static Objeto ObjetoDe(const Fuente &fuente) {
    Objeto o;
    o.tipo = Objeto::FUENTE;
    o.fuente = fuente;
    return o;
  }
  // The numbers of a logical font: height, width, escapement, orientation and weight, each of
  // `ancho` bytes (4 in an enhanced metafile, 2 in a Windows one) from `pos`, then the italic,
  // underline and strike-out flags and the character set, a byte each.
  static Fuente FuenteDe(const Lector &r, uint64_t pos, int ancho) {
    // Both layouts have the same order and differ in the size of their numbers. The weight, number
    // 4, is 16 bytes in with 4-byte numbers and 8 with 2-byte ones; the flags follow at 20 or 10.
    auto numero = [&](int i) {
      const uint64_t p = pos + static_cast<uint64_t>(i * ancho);
      return ancho == 4 ? r.I32(p) : r.I16(p);
    };
    Fuente f;
    f.alto = numero(0);
    f.ancho = numero(1);
    f.escapamiento = numero(2);
    f.orientacion = numero(3);
    f.peso = numero(4);
    const uint64_t marcas = pos + static_cast<uint64_t>(5 * ancho);
    f.cursiva = r.U8(marcas) != 0;
    f.subrayado = r.U8(marcas + 1) != 0;
    f.tachado = r.U8(marcas + 2) != 0;
    f.juego = r.U8(marcas + 3);
    return f;
  }
  // The kind of arc record: a chord, a pie, else an open arc.
  static TipoArco TipoArcoDe(bool cuerda, bool tarta) {
    if (cuerda) return TipoArco::Cuerda;
    return tarta ? TipoArco::Tarta : TipoArco::Arco;
  }

  // ---------------------------------------------------------------- records of one value

  // The records that set one value of the state, or act on one object or saved level, alike in
  // both kinds of metafile: an enhanced metafile keeps the value in 32 bits after the record's
  // header; a Windows metafile in its first parameter, of 16 bits (signed for a saved level) or 32
  // (a colour).
  enum class Ajuste : uint8_t {
    ModoFondo,
    ModoRelleno,
    Mezcla,
    Alineacion,
    ColorTexto,
    ColorFondo,
    Guarda,
    Restaura,
    Selecciona,
    Borra
  };
  enum class ValorW : uint8_t {
    U16,
    I16,
    U32
  };
  // Pairs the two record numbers of one operation. The last member says how the Windows record
  // stores its value; the enhanced form needs no such note.
  struct RegistroAjuste {
    uint32_t emf;
    uint16_t wmf;
    Ajuste ajuste;
    ValorW valorW;
  };
  static constexpr RegistroAjuste kRegistrosAjuste[] = {
      {EMR_SETBKMODE, META_SETBKMODE, Ajuste::ModoFondo, ValorW::U16},
      {EMR_SETPOLYFILLMODE, META_SETPOLYFILLMODE, Ajuste::ModoRelleno, ValorW::U16},
      {EMR_SETROP2, META_SETROP2, Ajuste::Mezcla, ValorW::U16},
      {EMR_SETTEXTALIGN, META_SETTEXTALIGN, Ajuste::Alineacion, ValorW::U16},
      {EMR_SETTEXTCOLOR, META_SETTEXTCOLOR, Ajuste::ColorTexto, ValorW::U32},
      {EMR_SETBKCOLOR, META_SETBKCOLOR, Ajuste::ColorFondo, ValorW::U32},
      {EMR_SAVEDC, META_SAVEDC, Ajuste::Guarda, ValorW::U16},
      {EMR_RESTOREDC, META_RESTOREDC, Ajuste::Restaura, ValorW::I16},
      {EMR_SELECTOBJECT, META_SELECTOBJECT, Ajuste::Selecciona, ValorW::U16},
      {EMR_DELETEOBJECT, META_DELETEOBJECT, Ajuste::Borra, ValorW::U16},
  };

  // Colours and modes go straight to the context, whose saved levels carry them. The alignment
  // stays in the state because Texto has to look at its update flag first.
  void Ajusta(Ajuste ajuste, uint32_t valor) {
    switch (ajuste) {
    case Ajuste::ModoFondo: dc_.PonModoFondo(static_cast<int32_t>(valor)); break;
    case Ajuste::ModoRelleno: dc_.PonModoRellenoPoligono(static_cast<int32_t>(valor)); break;
    case Ajuste::Mezcla: dc_.PonModoMezcla(static_cast<int32_t>(valor)); break;
    case Ajuste::Alineacion: est_.alineacion = valor; break;
    case Ajuste::ColorTexto: dc_.PonColorTexto(valor & 0xFFFFFF); break;
    case Ajuste::ColorFondo: dc_.PonColorFondo(valor & 0xFFFFFF); break;
    case Ajuste::Guarda: Guarda(); break;
    case Ajuste::Restaura: Restaura(static_cast<int32_t>(valor)); break;
    case Ajuste::Selecciona: Selecciona(valor); break;
    case Ajuste::Borra:
      // The slot is emptied, not erased, so the indexes of the other objects stay valid and CreaW
      // can give it out again.
      if (Objeto *o = ObjetoEn(valor)) *o = Objeto{};
      break;
    }
  }
  // True when the enhanced record was one of them, and played.
  bool AjustaEMF(uint32_t tipo, const Lector &r) {
    for (const RegistroAjuste &a : kRegistrosAjuste)
      if (a.emf == tipo) {
        // Byte 8 is the first after the record's type and size.
        Ajusta(a.ajuste, r.U32(8));
        return true;
      }
    return false;
  }
  bool AjustaWMF(uint16_t funcion, const Lector &r) {
    for (const RegistroAjuste &a : kRegistrosAjuste)
      if (a.wmf == funcion) {
        // A signed word is widened as signed, so a restore of -1 arrives as -1. Read as unsigned
        // it would be 65535, and Restaura would ignore it.
        const uint32_t valor = a.valorW == ValorW::U32   ? r.U32(0)
                               : a.valorW == ValorW::I16 ? static_cast<uint32_t>(int32_t{r.I16(0)})
                                                         : r.U16(0);
        Ajusta(a.ajuste, valor);
        return true;
      }
    return false;
  }

  // A line from the current position (inside a path, a piece of the open figure), which moves there.
  void LineaHasta(double x, double y) {
    EstadoReproduccion &e = est_;
    if (enCamino_)
      Polilinea({e.posX, e.posY, x, y});
    else {
      Prepara();
      const POINT a = P(e.posX, e.posY), b = P(x, y);
      dc_.MueveA(a.x, a.y);
      dc_.LineaA(b.x, b.y);
    }
    // The position is kept in picture units, so a later change of mapping still applies to it.
    e.posX = x, e.posY = y;
  }

  // The size of a device-independent bitmap's header and colour table, from which its bits start;
  // nullopt when the data does not hold them.
  static std::optional<uint64_t> InicioBitsDIB(std::string_view dib) {
    const Lector d{dib};
    const uint32_t tamCabecera = d.U32(0);
    const uint16_t bpp = d.U16(14);
    const uint32_t usados = d.U32(32);
    // A palette counts its stated colours, or the full number for its depth when 0 is stated; at
    // higher depths just the three masks of compression 3 count. A 40-byte header gives 1064 at 8
    // bits with a full palette, 52 with masks and 40 for plain 24 bits.
    const uint64_t colores = bpp <= 8 && bpp > 0 ? (usados ? usados : 1u << bpp) : (d.U32(16) == 3 ? 3 : 0);
    const uint64_t inicio = tamCabecera + 4 * colores;
    if (tamCabecera < 40 || inicio > dib.size()) return std::nullopt;
    return inicio;
  }

  // ---------------------------------------------------------------- enhanced metafiles

  std::vector<double> PuntosE(const Lector &r, uint64_t pos, uint32_t n, bool de16) const {
    std::vector<double> xy;
    // Reserves by the record's own count, so the callers first check that the record holds that
    // many points, of 4 or 8 bytes each.
    xy.reserve(2ull * n);
    for (uint32_t i = 0; i < n; ++i) {
      if (de16) {
        xy.push_back(r.I16(pos + 4ull * i));
        xy.push_back(r.I16(pos + 4ull * i + 2));
      } else {
        xy.push_back(r.I32(pos + 8ull * i));
        xy.push_back(r.I32(pos + 8ull * i + 4));
      }
    }
    return xy;
  }

  void ReproduceEMF(const Lector &todo) {
    // The frame (hundredths of a millimetre) on the reference device: the picture's unit square.
    const Lector h{todo.b};
    // The header gives the reference device's size in pixels and in millimetres. If either is
    // missing, 96 pixels per 25 millimetres stand in, which also avoids dividing by zero.
    int32_t disp[2] = {h.I32(72), h.I32(76)}, mm[2] = {h.I32(80), h.I32(84)};
    if (disp[0] <= 0 || disp[1] <= 0 || mm[0] <= 0 || mm[1] <= 0) {
      disp[0] = disp[1] = 96;
      mm[0] = mm[1] = 25;
    }
    pxPorMm_[0] = static_cast<double>(disp[0]) / mm[0];
    pxPorMm_[1] = static_cast<double>(disp[1]) / mm[1];
    // The frame becomes reference pixels: on a device of 1920 pixels over 480 millimetres, 10000
    // hundredths are 400 pixels.
    double l = h.I32(24) * pxPorMm_[0] / 100, t = h.I32(28) * pxPorMm_[1] / 100,
           r = h.I32(32) * pxPorMm_[0] / 100, b = h.I32(36) * pxPorMm_[1] / 100;
    // An empty frame is replaced by the bounds of the drawing, whose right and bottom pixels
    // belong to it, hence the added 1. If that is empty too, nothing is played.
    if (std::abs(r - l) < 1e-6 || std::abs(b - t) < 1e-6) {
      l = h.I32(8), t = h.I32(12), r = h.I32(16) + 1.0, b = h.I32(20) + 1.0;
    }
    if (std::abs(r - l) < 1e-6 || std::abs(b - t) < 1e-6) return;
    marco_ = Afin{1 / (r - l), 0, 0, 1 / (b - t), -l / (r - l), -t / (b - t)};
    // The header's handle count sizes the table in advance; CreaE enlarges it if a record names a
    // higher slot.
    objetos_.resize(std::clamp<uint32_t>(h.U16(56), 1, 65535));
    Actualiza();

    uint64_t pos = 0;
    const uint64_t fin = todo.b.size();
    while (pos + 8 <= fin) {
      const uint32_t tipo = todo.U32(pos), tam = todo.U32(pos + 4);
      // A size smaller than the record's own header, or larger than what is left, ends the play;
      // what was drawn before stays. The lower limit also makes sure that the loop advances.
      if (tam < 8 || tam > fin - pos) return;
      // The view covers the whole record with its type and size, so the offsets used by the
      // handlers count from the record's start. Reading past it gives zeros, not the next record.
      const Lector r{todo.b.substr(pos, tam)};
      pos += tam;
      if (tipo == EMR_EOF) return;
      RegistroEMF(tipo, r);
    }
  }

  void RegistroEMF(uint32_t tipo, const Lector &r) {
    const uint64_t n = r.b.size();
    EstadoReproduccion &e = est_;
    // The one-value records are tried first; the switch holds those that need more than that.
    if (AjustaEMF(tipo, r)) return;
    switch (tipo) {
    case EMR_SETMAPMODE: {
      const int32_t m = r.I32(8);
      if (m >= MM_TEXT && m <= MM_ANISOTROPIC) e.modoMapeo = m;
      break;
    }
    case EMR_SETWINDOWEXTEX:
      // A zero extent would make the page scale divide by zero or collapse, so the old extents
      // stay, both of them.
      if (r.I32(8) != 0 && r.I32(12) != 0) e.ventanaExt[0] = r.I32(8), e.ventanaExt[1] = r.I32(12);
      break;
    case EMR_SETVIEWPORTEXTEX:
      if (r.I32(8) != 0 && r.I32(12) != 0) e.vistaExt[0] = r.I32(8), e.vistaExt[1] = r.I32(12);
      break;
    case EMR_SETWINDOWORGEX: e.ventanaOrg[0] = r.I32(8), e.ventanaOrg[1] = r.I32(12); break;
    case EMR_SETVIEWPORTORGEX: e.vistaOrg[0] = r.I32(8), e.vistaOrg[1] = r.I32(12); break;
    case EMR_SCALEWINDOWEXTEX:
    case EMR_SCALEVIEWPORTEXTEX: {
      const int32_t xn = r.I32(8), xd = r.I32(12), yn = r.I32(16), yd = r.I32(20);
      if (xn == 0 || xd == 0 || yn == 0 || yd == 0) break;
      double *ext = tipo == EMR_SCALEWINDOWEXTEX ? e.ventanaExt : e.vistaExt;
      // Multiplies before dividing, in floating point: an extent of 100 scaled by 3/2 becomes
      // exactly 150.
      ext[0] = ext[0] * xn / xd;
      ext[1] = ext[1] * yn / yd;
      break;
    }
    case EMR_SETWORLDTRANSFORM:
      e.mundo = Afin{r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
      break;
    case EMR_MODIFYWORLDTRANSFORM: {
      const Afin x{r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
      switch (r.U32(32)) {
      case 1: e.mundo = Afin{}; break;
      case 2: e.mundo = e.mundo.Tras(x); break; // left multiply: x applies first
      case 3: e.mundo = x.Tras(e.mundo); break;
      case 4: e.mundo = x; break;
      default: break;
      }
      break;
    }
    case EMR_MOVETOEX:
      // A move inside a path ends the open figure, so the next line starts a new one.
      if (enCamino_) figuraAbierta_ = false;
      e.posX = r.I32(8), e.posY = r.I32(12);
      break;
    case EMR_LINETO: LineaHasta(r.I32(8), r.I32(12)); break;
    case EMR_CREATEPEN: CreaE(r.U32(8), ObjetoDe(PlumaDe(r.I32(12), r.I32(16), r.U32(24)))); break;
    case EMR_EXTCREATEPEN: {
      Pluma pluma = PlumaDe(r.I32(28), r.I32(32), r.U32(40));
      // An extended pen paints with a brush style, and a hollow one draws no line.
      if (r.U32(36) == BS_NULL) pluma.estilo = PS_NULL;
      CreaE(r.U32(8), ObjetoDe(pluma));
      break;
    }
    case EMR_CREATEBRUSHINDIRECT: CreaE(r.U32(8), ObjetoDe(BrochaDe(r.U32(12), r.U32(16), r.I32(20)))); break;
    // The pattern itself is not read: style 3 makes BrochaDe return its middle grey, and the slot
    // is filled so that selecting it works.
    case EMR_CREATEDIBPATTERNBRUSHPT: CreaE(r.U32(8), ObjetoDe(BrochaDe(3, 0, 0))); break;
    case EMR_EXTCREATEFONTINDIRECTW: {
      // The 12 bytes before the font and the 28 of its numbers, flags and remaining bytes must be
      // there; the face name starts right after them, at byte 40.
      if (n < 12 + 28) break;
      Fuente f = FuenteDe(r, 12, 4);
      std::string cara;
      for (uint64_t i = 0; i < 32 && r.Cabe(40 + 2 * i, 2); ++i) {
        const uint16_t u = r.U16(40 + 2 * i);
        if (u == 0) break;
        // Units are taken one at a time here, so surrogates cannot be joined and become the
        // replacement character.
        AnnadeUtf8(cara, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
      }
      if (!cara.empty()) f.cara = cara;
      CreaE(r.U32(8), ObjetoDe(f));
      break;
    }
    case EMR_RECTANGLE: Rectangulo(r.I32(8), r.I32(12), r.I32(16), r.I32(20)); break;
    case EMR_ELLIPSE: Elipse(r.I32(8), r.I32(12), r.I32(16), r.I32(20)); break;
    case EMR_ROUNDRECT:
      RectanguloRedondeado(r.I32(8), r.I32(12), r.I32(16), r.I32(20), r.I32(24), r.I32(28));
      break;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO:
      Arco(r.I32(8), r.I32(12), r.I32(16), r.I32(20), r.I32(24), r.I32(28), r.I32(32), r.I32(36),
           TipoArcoDe(tipo == EMR_CHORD, tipo == EMR_PIE));
      break;
    case EMR_SETPIXELV: Pixel(r.I32(8), r.I32(12), r.U32(16)); break;
    case EMR_POLYLINE:
    case EMR_POLYGON:
    case EMR_POLYBEZIER:
    case EMR_POLYLINETO:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINE16:
    case EMR_POLYGON16:
    case EMR_POLYBEZIER16:
    case EMR_POLYLINETO16:
    case EMR_POLYBEZIERTO16: {
      // The 16-bit forms have the higher record numbers, so one comparison tells them apart among
      // these cases.
      const bool de16 = tipo >= EMR_POLYBEZIER16;
      const uint32_t cuenta = r.U32(24);
      // Checked in 64 bits before the points are reserved. The minimum keeps the subtraction from
      // going below zero in a record shorter than 28 bytes.
      if (static_cast<uint64_t>(cuenta) * (de16 ? 4 : 8) > n - std::min<uint64_t>(n, 28)) return;
      std::vector<double> xy = PuntosE(r, 28, cuenta, de16);
      const bool hasta = tipo == EMR_POLYLINETO || tipo == EMR_POLYBEZIERTO || tipo == EMR_POLYLINETO16 ||
                         tipo == EMR_POLYBEZIERTO16;
      const bool bezier = tipo == EMR_POLYBEZIER || tipo == EMR_POLYBEZIERTO || tipo == EMR_POLYBEZIER16 ||
                          tipo == EMR_POLYBEZIERTO16;
      // The forms that continue from the current position get it as their first point, and from
      // there on are treated like the others.
      if (hasta) xy.insert(xy.begin(), {e.posX, e.posY});
      if (bezier && xy.size() >= 8) {
        std::vector<double> plano = {xy[0], xy[1]};
        // Three points, six numbers, make one curve from the end of the one before. Seven points
        // give two curves and a line of 33 points; an incomplete group at the end is left out.
        for (size_t i = 2; i + 6 <= xy.size(); i += 6)
          Bezier(plano, plano[plano.size() - 2], plano.back(), &xy[i]);
        xy = plano;
      }
      if (xy.size() < 4) break;
      if (tipo == EMR_POLYGON || tipo == EMR_POLYGON16)
        PoliPoligono(xy, {static_cast<int>(xy.size() / 2)});
      else
        Polilinea(xy);
      // Read after the curves were flattened, when the last point is the end of the last curve
      // drawn.
      if (hasta) e.posX = xy[xy.size() - 2], e.posY = xy.back();
      break;
    }
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16: {
      const bool de16 = tipo >= EMR_POLYPOLYLINE16;
      const uint32_t figuras = r.U32(24), cuenta = r.U32(28);
      // The points follow the list of counts: with two figures they start at byte 40.
      const uint64_t puntos = 32 + 4ull * figuras;
      if (puntos > n || static_cast<uint64_t>(cuenta) * (de16 ? 4 : 8) > n - puntos) return;
      std::vector<int> cuentas;
      uint64_t suma = 0;
      for (uint32_t i = 0; i < figuras; ++i) {
        const uint32_t c = r.U32(32 + 4ull * i);
        suma += c;
        cuentas.push_back(static_cast<int>(std::min<uint32_t>(c, cuenta)));
      }
      // The counts must add up to the stated total, or the slices taken below would run past the
      // points that were read.
      if (suma != cuenta) return;
      std::vector<double> xy = PuntosE(r, puntos, cuenta, de16);
      if (tipo == EMR_POLYPOLYGON || tipo == EMR_POLYPOLYGON16)
        PoliPoligono(xy, cuentas);
      else {
        size_t k = 0;
        for (int c : cuentas) {
          Polilinea(std::vector<double>(xy.begin() + static_cast<long>(k),
                                        xy.begin() + static_cast<long>(k + 2 * c)));
          k += 2 * static_cast<size_t>(c);
        }
      }
      break;
    }
    case EMR_BEGINPATH:
      enCamino_ = true;
      figuraAbierta_ = false;
      camino_.clear();
      caminoCerrado_.clear();
      break;
    // The figures stay stored until a fill, stroke or clip record uses them.
    case EMR_ENDPATH: enCamino_ = false; break;
    case EMR_ABORTPATH:
      enCamino_ = false;
      camino_.clear();
      caminoCerrado_.clear();
      break;
    case EMR_CLOSEFIGURE:
      // Marks the figure without adding a point; LlenaCamino repeats the first one when it
      // strokes.
      if (!caminoCerrado_.empty()) caminoCerrado_.back() = true;
      figuraAbierta_ = false;
      break;
    case EMR_FILLPATH: LlenaCamino(true, false); break;
    case EMR_STROKEPATH: LlenaCamino(false, true); break;
    case EMR_STROKEANDFILLPATH: LlenaCamino(true, true); break;
    case 67: { // EMR_SELECTCLIPPATH
      enCamino_ = false;
      std::vector<Region> partes;
      // A figure needs three points to enclose an area. The figures are united, so where two
      // overlap the overlap stays inside the clip.
      for (const auto &f : camino_)
        if (f.size() >= 3) partes.push_back(RegionPoligono(f.data(), static_cast<int>(f.size())));
      const Region reg = UneRegiones(std::move(partes));
      const int32_t modo = r.I32(8);
      // A mode outside the known ones replaces the clip.
      CombinaRecorte(reg, modo >= RGN_AND && modo <= RGN_COPY ? modo : RGN_COPY);
      camino_.clear();
      caminoCerrado_.clear();
      break;
    }
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT:
      RecorteRectangulo(r.I32(8), r.I32(12), r.I32(16), r.I32(20), tipo == EMR_EXCLUDECLIPRECT);
      break;
    case EMR_EXTSELECTCLIPRGN: {
      const uint32_t tam = r.U32(8);
      const int32_t modo = r.I32(12);
      if (modo < RGN_AND || modo > RGN_COPY) break;
      // Without region data, copying means dropping the picture's clipping, which goes back to the
      // clip the context had at the start. Other modes have nothing to combine.
      if (tam == 0 || tam < 32) {
        if (modo == RGN_COPY) RestauraRecorteInicial();
        break;
      }
      if (tam > n - std::min<uint64_t>(n, 16)) return;
      const uint32_t rects = r.U32(16 + 8);
      // After 16 bytes of record comes a region header of 32, whose third number counts the
      // rectangles, and then 16 bytes for each. The data was found to be at least 32 long, so the
      // subtraction cannot wrap.
      if (static_cast<uint64_t>(rects) * 16 > tam - 32) return;
      Actualiza();
      std::vector<Region> partes;
      for (uint32_t i = 0; i < rects; ++i) {
        const uint64_t p = 48 + 16ull * i;
        // Region data is in pixels of the reference device, so the corners go through PD. They are
        // taken round all four, because a turned destination makes a rectangle a tilted polygon.
        const POINT q[4] = {PD(r.I32(p), r.I32(p + 4)), PD(r.I32(p + 8), r.I32(p + 4)),
                            PD(r.I32(p + 8), r.I32(p + 12)), PD(r.I32(p), r.I32(p + 12))};
        partes.push_back(RegionPoligono(q, 4));
      }
      CombinaRecorte(UneRegiones(std::move(partes)), modo);
      break;
    }
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: {
      const uint32_t caracteres = r.U32(44), desplazamiento = r.U32(48);
      const uint64_t bytes = static_cast<uint64_t>(caracteres) * (tipo == EMR_EXTTEXTOUTW ? 2 : 1);
      // The text's offset counts from the record's start. One below 76 would point into the fixed
      // fields, and the count is limited before the string is built.
      if (!r.Cabe(desplazamiento, bytes) || desplazamiento < 76 || caracteres > 0x10000) return;
      std::string texto;
      if (tipo == EMR_EXTTEXTOUTW) {
        for (uint32_t i = 0; i < caracteres; ++i) {
          char32_t u = r.U16(desplazamiento + 2ull * i);
          if (u >= 0xD800 && u < 0xDC00 && i + 1 < caracteres) {
            const char32_t v = r.U16(desplazamiento + 2ull * (i + 1));
            if (v >= 0xDC00 && v < 0xE000) {
              // A high and a low surrogate make one character: D83D and DE00 give 0x10000 + 0xF400
              // + 0x200 = 0x1F600. The second unit is then skipped; one without its partner
              // becomes the replacement character, and a zero ends the text.
              u = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
              ++i;
            }
          }
          if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;
          if (u == 0) break;
          AnnadeUtf8(texto, u);
        }
      } else {
        texto = Cp1252AUtf8(r.b.substr(desplazamiento, bytes));
      }
      Texto(r.I32(36), r.I32(40), texto);
      break;
    }
    case EMR_STRETCHDIBITS: {
      const uint32_t offBmi = r.U32(48), cbBmi = r.U32(52), offBits = r.U32(56), cbBits = r.U32(60);
      // Header and bits are located by separate offsets, and both ranges must lie inside the
      // record before they are cut out.
      if (!r.Cabe(offBmi, cbBmi) || !r.Cabe(offBits, cbBits)) return;
      Bloque(r.I32(24), r.I32(28), r.I32(72), r.I32(76), r.b.substr(offBmi, cbBmi),
             r.b.substr(offBits, cbBits), r.I32(32), r.I32(36), r.I32(40), r.I32(44), r.U32(68));
      break;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT: {
      const uint32_t offBmi = r.U32(84), cbBmi = r.U32(88), offBits = r.U32(92), cbBits = r.U32(96);
      if (!r.Cabe(offBmi, cbBmi) || !r.Cabe(offBits, cbBits)) return;
      const int32_t w = r.I32(32), hh = r.I32(36);
      const bool estira = tipo == EMR_STRETCHBLT;
      // An empty header tells Bloque to fill with the brush. The plain copy stores no source size,
      // so the destination's stands for it; the stretching one has its own at bytes 100 and 104.
      Bloque(r.I32(24), r.I32(28), w, hh, cbBmi ? r.b.substr(offBmi, cbBmi) : std::string_view(),
             r.b.substr(offBits, cbBits), r.I32(44), r.I32(48), estira ? r.I32(100) : w,
             estira ? r.I32(104) : hh, r.U32(40));
      break;
    }
    default: break; // unknown or not drawn here: skipped
    }
  }

  // ---------------------------------------------------------------- Windows metafiles

  void ReproduceWMF(const Lector &todo) {
    // Without window records, a placeable picture maps its bounding box.
    if (imagen_.tieneLimites && imagen_.tipo == IMAGEN_WMF_COLOCABLE) {
      // The box gives a starting window; a window record later replaces it. A side without length
      // keeps the extent of 1, so there is no division by zero.
      est_.ventanaOrg[0] = imagen_.limites[0];
      est_.ventanaOrg[1] = imagen_.limites[1];
      if (imagen_.limites[2] != imagen_.limites[0])
        est_.ventanaExt[0] = imagen_.limites[2] - imagen_.limites[0];
      if (imagen_.limites[3] != imagen_.limites[1])
        est_.ventanaExt[1] = imagen_.limites[3] - imagen_.limites[1];
    }
    // The header's object count is a hint for the reservation, and its size is limited in case the
    // count is wrong.
    objetos_.reserve(std::min<uint32_t>(todo.U16(10), 1024));
    Actualiza();
    uint64_t pos = kTamannoCabeceraWMF;
    const uint64_t fin = todo.b.size();
    while (pos + 6 <= fin) {
      // Sizes count 16-bit words and include the 6 bytes of size and function: a record of 5 words
      // has 10 bytes, 4 of them parameters. One below 6 bytes would leave no room for its own
      // header, so the play ends there.
      const uint64_t tam = 2ull * todo.U32(pos);
      if (tam < 6 || tam > fin - pos) return;
      const uint16_t funcion = todo.U16(pos + 4);
      const Lector r{todo.b.substr(pos + 6, tam - 6)}; // the parameters
      pos += tam;
      if (funcion == META_EOF) return;
      RegistroWMF(funcion, r);
    }
  }

  std::vector<double> PuntosW(const Lector &r, uint64_t pos, uint32_t n) const {
    // Point lists store x before y, unlike the single coordinates of the other records.
    std::vector<double> xy;
    xy.reserve(2ull * n);
    for (uint32_t i = 0; i < n; ++i) {
      xy.push_back(r.I16(pos + 4ull * i));
      xy.push_back(r.I16(pos + 4ull * i + 2));
    }
    return xy;
  }

  void RegistroWMF(uint16_t funcion, const Lector &r) {
    const uint64_t n = r.b.size();
    EstadoReproduccion &e = est_;
    // Parameter i as a signed word. Windows stores them in the reverse of the call's order, so y
    // comes before x and the rectangle's bottom, word 0, before its right, top and left.
    auto W = [&](uint64_t i) { return static_cast<double>(r.I16(2 * i)); };
    if (AjustaWMF(funcion, r)) return;
    switch (funcion) {
    case META_SETWINDOWORG: e.ventanaOrg[0] = W(1), e.ventanaOrg[1] = W(0); break;
    case META_SETWINDOWEXT:
      if (W(0) != 0 && W(1) != 0) e.ventanaExt[0] = W(1), e.ventanaExt[1] = W(0);
      break;
    case META_OFFSETWINDOWORG: e.ventanaOrg[0] += W(1), e.ventanaOrg[1] += W(0); break;
    case META_SCALEWINDOWEXT:
      if (W(0) != 0 && W(1) != 0 && W(2) != 0 && W(3) != 0) {
        // From the last word back: x multiplier, x divisor, y multiplier, y divisor. Zeros are
        // refused above, so the extents stay usable as divisors.
        e.ventanaExt[0] = e.ventanaExt[0] * W(3) / W(2);
        e.ventanaExt[1] = e.ventanaExt[1] * W(1) / W(0);
      }
      break;
    case META_MOVETO: e.posX = W(1), e.posY = W(0); break;
    case META_LINETO: LineaHasta(W(1), W(0)); break;
    // The width is the x of a stored point; its y takes the two bytes before the colour and is
    // passed over.
    case META_CREATEPENINDIRECT: CreaW(ObjetoDe(PlumaDe(r.U16(0), r.I16(2), r.U32(6)))); break;
    case META_CREATEBRUSHINDIRECT: CreaW(ObjetoDe(BrochaDe(r.U16(0), r.U32(2), r.U16(6)))); break;
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPATTERNBRUSH: CreaW(ObjetoDe(BrochaDe(3, 0, 0))); break;
    case META_CREATEPALETTE:
    case META_CREATEREGION: {
      Objeto o;
      // Palettes and regions are not used, but they must take up a slot, or the objects created
      // after them would get the wrong numbers.
      o.tipo = Objeto::OTRO;
      CreaW(o);
      break;
    }
    case META_CREATEFONTINDIRECT: {
      Fuente f = FuenteDe(r, 0, 2);
      std::string cara;
      // The name follows the 10 bytes of numbers and 8 of flags. It ends at a zero, after 32 bytes
      // or at the record's end, whichever comes first.
      for (uint64_t i = 18; i < std::min<uint64_t>(n, 18 + 32) && r.U8(i) != 0; ++i)
        cara += static_cast<char>(r.U8(i));
      if (!cara.empty()) f.cara = Cp1252AUtf8(cara);
      CreaW(ObjetoDe(f));
      break;
    }
    case META_RECTANGLE: Rectangulo(W(3), W(2), W(1), W(0)); break;
    case META_ELLIPSE: Elipse(W(3), W(2), W(1), W(0)); break;
    case META_ROUNDRECT: RectanguloRedondeado(W(5), W(4), W(3), W(2), W(1), W(0)); break;
    case META_ARC:
    case META_CHORD:
    case META_PIE:
      Arco(W(7), W(6), W(5), W(4), W(3), W(2), W(1), W(0),
           TipoArcoDe(funcion == META_CHORD, funcion == META_PIE));
      break;
    case META_SETPIXEL: Pixel(W(3), W(2), r.U32(0)); break;
    case META_POLYLINE:
    case META_POLYGON: {
      const uint32_t cuenta = r.U16(0);
      // The count is checked against the record before the points are read; missing ones would
      // otherwise come back as zeros and draw lines to the origin.
      if (2 + 4ull * cuenta > n) return;
      std::vector<double> xy = PuntosW(r, 2, cuenta);
      if (xy.size() < 4) break;
      if (funcion == META_POLYGON)
        PoliPoligono(xy, {static_cast<int>(cuenta)});
      else
        Polilinea(xy);
      break;
    }
    case META_POLYPOLYGON: {
      const uint32_t figuras = r.U16(0);
      const uint64_t puntos = 2 + 2ull * figuras;
      if (puntos > n) return;
      std::vector<int> cuentas;
      uint64_t total = 0;
      for (uint32_t i = 0; i < figuras; ++i) {
        cuentas.push_back(r.U16(2 + 2ull * i));
        total += cuentas.back();
      }
      // Two figures of 4 and 3 points have their points from byte 6 and need 6 + 28 = 34 bytes.
      if (puntos + 4 * total > n) return;
      PoliPoligono(PuntosW(r, puntos, static_cast<uint32_t>(total)), cuentas);
      break;
    }
    case META_INTERSECTCLIPRECT:
    case META_EXCLUDECLIPRECT:
      RecorteRectangulo(W(3), W(2), W(1), W(0), funcion == META_EXCLUDECLIPRECT);
      break;
    case META_TEXTOUT: {
      const uint32_t cuenta = r.U16(0);
      // The text is padded to an even length: 5 characters take 6 bytes, which puts y at byte 8
      // and x at byte 10.
      const uint64_t relleno = (cuenta + 1) & ~1u;
      if (2 + relleno + 4 > n) return;
      Texto(r.I16(2 + relleno + 2), r.I16(2 + relleno), Cp1252AUtf8(r.b.substr(2, cuenta)));
      break;
    }
    case META_EXTTEXTOUT: {
      const double y = W(0), x = W(1);
      const uint32_t cuenta = r.U16(4), opciones = r.U16(6);
      // An opaque or clipping option puts a rectangle of 8 bytes before the text; without either
      // flag the text starts at byte 8.
      const uint64_t texto = 8 + ((opciones & 0x0006) ? 8 : 0);
      if (texto + cuenta > n) return;
      Texto(x, y, Cp1252AUtf8(r.b.substr(texto, cuenta)));
      break;
    }
    case META_PATBLT: Bloque(W(5), W(4), W(3), W(2), {}, {}, 0, 0, 0, 0, r.U32(0)); break;
    case META_STRETCHDIB: {
      // Eleven words come before the bitmap: the raster operation, the colour use, then the source
      // and destination boxes, each from height back to x.
      if (n < 22) return;
      const std::string_view dib = r.b.substr(22);
      const std::optional<uint64_t> inicio = InicioBitsDIB(dib);
      if (!inicio) return;
      Bloque(W(10), W(9), W(8), W(7), dib.substr(0, *inicio), dib.substr(*inicio), r.I16(12), r.I16(10),
             r.I16(8), r.I16(6), r.U32(0));
      break;
    }
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT: {
      const bool estira = funcion == META_DIBSTRETCHBLT;
      const uint64_t palabras = estira ? 10 : 8; // rop (two words) and the coordinates
      // No more than one word beyond the parameters means that no bitmap follows.
      if (n <= 2 * palabras + 2) {
        // Without a bitmap: a pattern fill.
        Bloque(W(palabras - 1), W(palabras - 2), W(palabras - 3), W(palabras - 4), {}, {}, 0, 0, 0, 0,
               r.U32(0));
        break;
      }
      const std::string_view dib = r.b.substr(2 * palabras);
      const std::optional<uint64_t> inicio = InicioBitsDIB(dib);
      if (!inicio) return;
      const std::string_view cabecera = dib.substr(0, *inicio), bits = dib.substr(*inicio);
      // The plain form stores no source size, so its call takes the destination's width and
      // height, words 5 and 4, for the source as well.
      if (estira)
        Bloque(W(9), W(8), W(7), W(6), cabecera, bits, r.I16(10), r.I16(8), r.I16(6), r.I16(4), r.U32(0));
      else
        Bloque(W(7), W(6), W(5), W(4), cabecera, bits, r.I16(6), r.I16(4), r.I16(10), r.I16(8), r.U32(0));
      break;
    }
    default: break;
    }
  }

  ContextoDispositivo &dc_;
  const ImagenWMF &imagen_;
  // The picture's unit square to device pixels, fixed for the whole play.
  Afin destino_;
  // Reference pixels to the unit square, taken from the enhanced header; it stays the identity for
  // a Windows metafile.
  Afin marco_{};
  // These values are derived by Actualiza from the state and the two transforms above, and are not
  // part of a saved level.
  Afin total_{};
  Afin dispositivo_{};
  bool girado_ = false;
  double escala_ = 1;
  bool mejorado_ = false;
  // Stays at 96 dots per inch until an enhanced header gives the reference device's own
  // resolution.
  double pxPorMm_[2] = {96 / 25.4, 96 / 25.4};
  int nivelInicial_ = 0;
  std::optional<Region> recorteInicial_;
  EstadoReproduccion est_;
  std::vector<EstadoReproduccion> pila_;
  std::vector<int> niveles_;
  std::vector<Objeto> objetos_;
  bool enCamino_ = false;
  // True while lines may still be added to the last figure of the path.
  bool figuraAbierta_ = false;
  // In device pixels, so changing the mapping after a figure is stored does not move it.
  std::vector<std::vector<POINT>> camino_;
  std::vector<bool> caminoCerrado_;
};
} // namespace

// Walks the sizes without playing. An end record makes the chain good and whatever follows it is
// not looked at; without one the last record must finish exactly at the end of the data, so a few
// stray bytes make it fail.
bool CompruebaRegistrosMetarchivo(std::string_view bits, bool mejorado) {
  const Lector l{bits};
  const uint64_t fin = bits.size();
  if (mejorado) {
    if (fin < kTamannoCabeceraEMF || l.U32(0) != EMR_HEADER) return false;
    uint64_t pos = 0;
    while (pos + 8 <= fin) {
      const uint32_t tipo = l.U32(pos), tam = l.U32(pos + 4);
      // Enhanced records are whole 32-bit words, so a size that is not a multiple of 4 is refused
      // as well.
      if (tam < 8 || tam % 4 != 0 || tam > fin - pos) return false;
      // The first record is the header and must itself hold the fields that the player reads from
      // it.
      if (pos == 0 && tam < kTamannoCabeceraEMF) return false;
      pos += tam;
      if (tipo == EMR_EOF) return true;
    }
    return pos == fin;
  }
  // The second word of a Windows metafile is its header's size in words, 9 for its 18 bytes.
  if (fin < kTamannoCabeceraWMF || l.U16(2) != 9) return false;
  uint64_t pos = kTamannoCabeceraWMF;
  while (pos + 6 <= fin) {
    const uint64_t tam = 2ull * l.U32(pos);
    if (tam < 6 || tam > fin - pos) return false;
    if (l.U16(pos + 4) == META_EOF) return true;
    pos += tam;
  }
  return pos == fin;
}

void ReproduceMetarchivo(ContextoDispositivo &dc, const ImagenWMF &imagen,
                         const TransformacionMetarchivo &destino) {
  // The player lives for this one call, so state, objects and path start afresh for each picture.
  Reproductor(dc, imagen, destino).Reproduce();
}
