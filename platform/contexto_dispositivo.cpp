/*
 * Keeps the state of a GDI-style device context and turns its calls into calls on a DestinoDibujo,
 * the back end that draws. Shapes and text go on in logical units together with the context
 * itself, which gives the back end access to the mapping and the selected objects. Clipping is
 * different: its rectangles are converted here and kept in device units. Map mode, extents and
 * origins in estado_ define the conversion. GuardaEstado and RestauraEstado copy estado_ whole,
 * but not the target or the selected bitmap.
 */
#include "platform/contexto_dispositivo.h"

#include "platform/datos_region.h"
#include "platform/destino_dibujo.h"
#include "platform/destino_qt.h"
#include "platform/fuente_qt.h"
#include "platform/mapa_bits.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdlib>

DestinoDibujo::~DestinoDibujo() = default;

namespace {
// Rounds halves away from zero, as the device conversions do.
int32_t Redondea(double v) { return static_cast<int32_t>(std::lround(v)); }

// Logical units per inch of the fixed map modes.
int32_t UnidadesPorPulgada(int modo) {
  // An inch is 25.4 mm, so units of 0.1 mm give 254 and units of 0.01 mm give 2540; a twip is a
  // twentieth of a point, 72 × 20 = 1440. Zero tells MapaPorDefecto that the mode has no fixed
  // scale.
  switch (modo) {
  case MM_LOMETRIC: return 254;
  case MM_HIMETRIC: return 2540;
  case MM_LOENGLISH: return 100;
  case MM_HIENGLISH: return 1000;
  case MM_TWIPS: return 1440;
  default: return 0;
  }
}
} // namespace

// The target is borrowed: it must live as long as the context draws on it.
ContextoDispositivo::ContextoDispositivo(DestinoDibujo &destino) : destino_(&destino) {}

// destino.get() has to run before the move empties the pointer. Members are initialised in the
// order of their declaration, so destino_ must stay declared before destinoPropio_.
ContextoDispositivo::ContextoDispositivo(std::unique_ptr<DestinoDibujo> destino)
    : destino_(destino.get()), destinoPropio_(std::move(destino)) {}

ContextoDispositivo::~ContextoDispositivo() = default;

MapaBits *ContextoDispositivo::ObtenMapaBits() const { return destino_->MapaBitsDestino(); }

int32_t ContextoDispositivo::ObtenCapacidad(int indice) const {
  const CaracteristicasDispositivo c = destino_->Caracteristicas();
  switch (indice) {
  case HORZRES: return c.ancho;
  case VERTRES: return c.alto;
  case LOGPIXELSX: return c.pppX;
  case LOGPIXELSY: return c.pppY;
  // Millimetres from pixels: 1920 pixels at 96 per inch give 1920 × 25.4 / 96 = 508. The lower
  // bound of 1 avoids a division by zero when the target reports no resolution.
  case HORZSIZE: return Redondea(c.ancho * 25.4 / std::max(c.pppX, 1));
  case VERTSIZE: return Redondea(c.alto * 25.4 / std::max(c.pppY, 1));
  case BITSPIXEL: return c.bitsPorPixel;
  case SIZEPALETTE: return 0;
  case PHYSICALWIDTH: return c.anchoFisico;
  case PHYSICALHEIGHT: return c.altoFisico;
  case PHYSICALOFFSETX: return c.desplazamientoX;
  case PHYSICALOFFSETY: return c.desplazamientoY;
  default: return 0;
  }
}

std::unique_ptr<ContextoDispositivo> ContextoDispositivo::CreaContextoCompatible() const {
  // A new memory context draws on a bitmap of a single pixel until SeleccionaMapaBits gives it a
  // real one.
  auto mapa = std::make_unique<MapaBits>(1, 1);
  auto destino = std::make_unique<DestinoMapaBits>(*mapa);
  auto dc = std::make_unique<ContextoDispositivo>(*destino);
  // Moving the owners leaves the bitmap and the target where they are in memory, so the pointers
  // already taken to them stay valid.
  dc->mapaPropio_ = std::move(mapa);
  dc->destinoMemoria_ = std::move(destino);
  dc->esMemoria_ = true;
  dc->PonModoMapeo(estado_.modoMapeo);
  // The other modes derive their extents from the resolution of the new target; these two have
  // extents set by the caller, so they are copied. Origins, pen, brush and font start at their
  // defaults.
  if (estado_.modoMapeo == MM_ISOTROPIC || estado_.modoMapeo == MM_ANISOTROPIC) {
    dc->estado_.extensionVentana = estado_.extensionVentana;
    dc->estado_.extensionVista = estado_.extensionVista;
  }
  return dc;
}

// Null brings back the context's own bitmap, and null is also returned when that one was in use,
// so passing the result back in restores the earlier selection. The selected bitmap stays the
// caller's and must outlive its selection.
MapaBits *ContextoDispositivo::SeleccionaMapaBits(MapaBits *mapa) {
  if (!esMemoria_) return nullptr;
  MapaBits *anterior = mapaSeleccionado_;
  mapaSeleccionado_ = mapa;
  // This destroys the target destino_ still points to, so destino_ is redirected before anything
  // else uses it.
  destinoMemoria_ = std::make_unique<DestinoMapaBits>(mapa ? *mapa : *mapaPropio_);
  destino_ = destinoMemoria_.get();
  return anterior;
}

// ---------------------------------------------------------------- map modes

void ContextoDispositivo::MapaPorDefecto() {
  const CaracteristicasDispositivo c = destino_->Caracteristicas();
  int32_t unidades = UnidadesPorPulgada(estado_.modoMapeo);
  // One inch in logical units is set against one inch in pixels: in MM_LOMETRIC at 96 pixels per
  // inch, 254 units cover 96 pixels. The negative vertical extent makes logical y grow upwards.
  if (unidades > 0) {
    estado_.extensionVentana = {unidades, unidades};
    estado_.extensionVista = {c.pppX, -c.pppY};
  } else if (estado_.modoMapeo == MM_TEXT) {
    estado_.extensionVentana = {1, 1};
    estado_.extensionVista = {1, 1};
  }
}

int ContextoDispositivo::PonModoMapeo(int modo) {
  // No map mode has the value 0, so it can report a refusal; the state is then untouched.
  if (modo < MM_TEXT || modo > MM_ANISOTROPIC) return 0;
  int anterior = estado_.modoMapeo;
  estado_.modoMapeo = modo;
  if (modo == MM_ISOTROPIC) {
    // Starts from the 0.1 mm scale until the caller sets its own extents.
    if (anterior != MM_ISOTROPIC && anterior != MM_ANISOTROPIC) {
      // MapaPorDefecto reads the mode from the state and sets nothing for MM_ISOTROPIC, so the
      // metric mode is put in place just for the call. Coming from either scalable mode, the
      // extents already set are kept.
      estado_.modoMapeo = MM_LOMETRIC;
      MapaPorDefecto();
      estado_.modoMapeo = MM_ISOTROPIC;
    }
  } else if (modo != MM_ANISOTROPIC) {
    MapaPorDefecto();
  }
  return anterior;
}

void ContextoDispositivo::AjustaIsotropico() {
  if (estado_.modoMapeo != MM_ISOTROPIC) return;
  SIZE &v = estado_.extensionVista;
  const SIZE &w = estado_.extensionVentana;
  // A zero extent gives no scale to compare, and dividing by it would fail.
  if (w.cx == 0 || w.cy == 0 || v.cx == 0 || v.cy == 0) return;
  // The axis with the smaller scale wins; the other viewport extent shrinks to match it.
  double sx = std::abs(static_cast<double>(v.cx) / w.cx);
  double sy = std::abs(static_cast<double>(v.cy) / w.cy);
  // With a window of 100 × 100 and a viewport of 200 × 50 the scales are 2 and 0.5; the viewport
  // width becomes 0.5 × 100 = 50, and both axes end at 0.5.
  if (sx < sy) {
    int32_t cy = Redondea(sx * std::abs(w.cy));
    // The sign is kept, so a flipped axis stays flipped. At least one pixel remains, because
    // DispositivoALogico divides by this extent.
    v.cy = v.cy < 0 ? -std::max(cy, 1) : std::max(cy, 1);
  } else if (sy < sx) {
    int32_t cx = Redondea(sy * std::abs(w.cx));
    v.cx = v.cx < 0 ? -std::max(cx, 1) : std::max(cx, 1);
  }
}

// In MM_ISOTROPIC set this extent before the viewport's, because the adjustment overwrites the
// viewport and the size asked for is lost. Window 400 × 100, then viewport 200 × 50, keeps 200 ×
// 50. In the other order, starting from a window of 100 × 100, the viewport shrinks first to 50 ×
// 50 and then to 50 × 13.
SIZE ContextoDispositivo::PonExtensionVentana(int32_t cx, int32_t cy) {
  SIZE anterior = estado_.extensionVentana;
  // In the fixed modes, or with a zero extent, nothing changes and the current extent is still
  // returned, so the result does not show a refusal.
  if ((estado_.modoMapeo == MM_ISOTROPIC || estado_.modoMapeo == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
    estado_.extensionVentana = {cx, cy};
    AjustaIsotropico();
  }
  return anterior;
}

SIZE ContextoDispositivo::PonExtensionVista(int32_t cx, int32_t cy) {
  SIZE anterior = estado_.extensionVista;
  if ((estado_.modoMapeo == MM_ISOTROPIC || estado_.modoMapeo == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
    estado_.extensionVista = {cx, cy};
    AjustaIsotropico();
  }
  return anterior;
}

POINT ContextoDispositivo::PonOrigenVentana(int32_t x, int32_t y) {
  POINT anterior = estado_.origenVentana;
  // Origins can be moved in any map mode, unlike extents. This logical point is the one that falls
  // on origenVista.
  estado_.origenVentana = {x, y};
  return anterior;
}

POINT ContextoDispositivo::PonOrigenVista(int32_t x, int32_t y) {
  POINT anterior = estado_.origenVista;
  estado_.origenVista = {x, y};
  return anterior;
}

// The scale is signed: vertically it is negative in the fixed metric and English modes, so callers
// that want a length take its absolute value.
double ContextoDispositivo::EscalaX() const {
  return static_cast<double>(estado_.extensionVista.cx) / estado_.extensionVentana.cx;
}
double ContextoDispositivo::EscalaY() const {
  return static_cast<double>(estado_.extensionVista.cy) / estado_.extensionVentana.cy;
}

POINT ContextoDispositivo::LogicoADispositivo(POINT p) const {
  // Worked in double and rounded once at the end, so the product cannot overflow 32 bits. With
  // window origin 100, viewport origin 10 and 254 units to 96 pixels, x = 227 gives 10 + 127 × 96
  // / 254 = 58.
  const EstadoContexto &e = estado_;
  return POINT{e.origenVista.x + Redondea((static_cast<double>(p.x) - e.origenVentana.x) *
                                          e.extensionVista.cx / e.extensionVentana.cx),
               e.origenVista.y + Redondea((static_cast<double>(p.y) - e.origenVentana.y) *
                                          e.extensionVista.cy / e.extensionVentana.cy)};
}

POINT ContextoDispositivo::DispositivoALogico(POINT p) const {
  // The inverse formula, but a round trip need not return the same point: at 254 units to 96
  // pixels, x = 1 goes to pixel 0 and comes back as 0.
  const EstadoContexto &e = estado_;
  return POINT{e.origenVentana.x + Redondea((static_cast<double>(p.x) - e.origenVista.x) *
                                            e.extensionVentana.cx / e.extensionVista.cx),
               e.origenVentana.y + Redondea((static_cast<double>(p.y) - e.origenVista.y) *
                                            e.extensionVentana.cy / e.extensionVista.cy)};
}

void ContextoDispositivo::PasaLogicoADispositivo(POINT *puntos, int n) const {
  // A null array or a count of zero or less converts nothing.
  for (int i = 0; puntos && i < n; ++i) puntos[i] = LogicoADispositivo(puntos[i]);
}

void ContextoDispositivo::PasaDispositivoALogico(POINT *puntos, int n) const {
  for (int i = 0; puntos && i < n; ++i) puntos[i] = DispositivoALogico(puntos[i]);
}

int32_t ContextoDispositivo::LongitudXADispositivo(int32_t logica) const {
  // A length ignores the origins and the direction of the axis. A short one can round to 0, which
  // callers needing a visible width must allow for.
  return Redondea(std::abs(logica * EscalaX()));
}
int32_t ContextoDispositivo::LongitudYADispositivo(int32_t logica) const {
  return Redondea(std::abs(logica * EscalaY()));
}
int32_t ContextoDispositivo::LongitudYALogica(int32_t dispositivo) const {
  return Redondea(std::abs(dispositivo / EscalaY()));
}

// ---------------------------------------------------------------- objects and modes

Pluma ContextoDispositivo::SeleccionaPluma(const Pluma &pluma) { return std::exchange(estado_.pluma, pluma); }
// The previous object is handed back so that the caller can select it again after drawing.
Brocha ContextoDispositivo::SeleccionaBrocha(const Brocha &brocha) {
  return std::exchange(estado_.brocha, brocha);
}
Fuente ContextoDispositivo::SeleccionaFuente(const Fuente &fuente) {
  return std::exchange(estado_.fuente, fuente);
}
COLORREF ContextoDispositivo::PonColorTexto(COLORREF color) {
  return std::exchange(estado_.colorTexto, color);
}
COLORREF ContextoDispositivo::PonColorFondo(COLORREF color) {
  return std::exchange(estado_.colorFondo, color);
}
int ContextoDispositivo::PonModoFondo(int modo) {
  // Neither valid mode is 0, so 0 tells a refusal from a previous mode.
  if (modo != TRANSPARENT && modo != OPAQUE) return 0;
  return std::exchange(estado_.modoFondo, modo);
}
int ContextoDispositivo::PonModoMezcla(int modo) {
  // The binary raster operations are numbered from 1 to 16.
  if (modo < 1 || modo > 16) return 0;
  return std::exchange(estado_.modoMezcla, modo);
}
uint32_t ContextoDispositivo::PonAlineacionTexto(uint32_t flags) {
  return std::exchange(estado_.alineacionTexto, flags);
}
int ContextoDispositivo::PonModoRellenoPoligono(int modo) {
  if (modo != ALTERNATE && modo != WINDING) return 0;
  return std::exchange(estado_.modoRellenoPoligono, modo);
}
int ContextoDispositivo::PonModoEstirado(int modo) { return std::exchange(estado_.modoEstirado, modo); }

// ---------------------------------------------------------------- save and restore

int ContextoDispositivo::GuardaEstado() {
  guardados_.push_back(estado_);
  // The level returned counts from 1 and can be given to RestauraEstado.
  return static_cast<int>(guardados_.size());
}

bool ContextoDispositivo::RestauraEstado(int nivel) {
  const int total = static_cast<int>(guardados_.size());
  // A negative level counts back from the latest save: with three saved, -1 gives 3 and -3 gives
  // 1. A positive one names the level itself.
  int destino = nivel < 0 ? total + nivel + 1 : nivel; // the level to bring back
  if (nivel == 0 || destino < 1 || destino > total) return false;
  estado_ = guardados_[destino - 1];
  // The restored level leaves the stack along with those saved after it: going back to level 1 of
  // 3 empties it, so a level can be restored only once.
  guardados_.resize(destino - 1);
  return true;
}

// ---------------------------------------------------------------- lines and shapes

POINT ContextoDispositivo::MueveA(int32_t x, int32_t y) {
  return std::exchange(estado_.posicion, POINT{x, y});
}

void ContextoDispositivo::LineaA(int32_t x, int32_t y) {
  POINT desde = estado_.posicion;
  // The position has already moved when the target draws, so the starting point is passed
  // separately and cannot be read from the state.
  estado_.posicion = {x, y};
  destino_->DibujaLinea(*this, desde, POINT{x, y});
}

void ContextoDispositivo::Polilinea(const POINT *puntos, int n) {
  // The current position is neither used as a starting point nor changed, unlike in LineaA.
  if (!puntos || n < 2) return;
  destino_->DibujaPolilinea(*this, puntos, n);
}

void ContextoDispositivo::Poligono(const POINT *puntos, int n) {
  if (!puntos || n < 2) return;
  destino_->DibujaPoliPoligono(*this, puntos, &n, 1);
}

void ContextoDispositivo::PoliPoligono(const POINT *puntos, const int *cuentas, int numPoligonos) {
  if (!puntos || !cuentas || numPoligonos < 1) return;
  // One polygon that is too short refuses the whole call before anything is drawn. The points lie
  // end to end in a single array: counts of 4 and 3 take seven points.
  for (int i = 0; i < numPoligonos; ++i)
    if (cuentas[i] < 2) return;
  destino_->DibujaPoliPoligono(*this, puntos, cuentas, numPoligonos);
}

void ContextoDispositivo::Rectangulo(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo) {
  destino_->DibujaRectangulo(*this, RECT{izquierda, arriba, derecha, abajo});
}

void ContextoDispositivo::Elipse(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo) {
  destino_->DibujaElipse(*this, RECT{izquierda, arriba, derecha, abajo});
}

void ContextoDispositivo::Arco(const RECT &caja, POINT inicio, POINT fin, TipoArco tipo) {
  destino_->DibujaArco(*this, caja, inicio, fin, tipo);
}

void ContextoDispositivo::RellenaRectangulo(const RECT &rect, const Brocha &brocha) {
  destino_->RellenaRectangulo(*this, rect, brocha);
}

bool ContextoDispositivo::RellenaPatron(int32_t x, int32_t y, int32_t ancho, int32_t alto, uint32_t rop) {
  // Just these operations are passed on, as they need no source bitmap; with any other nothing is
  // drawn and the result is false.
  switch (rop) {
  case PATCOPY:
  case PATINVERT:
  case DSTINVERT:
  case BLACKNESS:
  case WHITENESS: break;
  default: return false;
  }
  destino_->RellenaPatron(*this, RECT{x, y, x + ancho, y + alto}, rop);
  return true;
}

COLORREF ContextoDispositivo::PonPixel(int32_t x, int32_t y, COLORREF color) {
  return destino_->PonPixel(*this, POINT{x, y}, color);
}

COLORREF ContextoDispositivo::ObtenPixel(int32_t x, int32_t y) const {
  return destino_->ObtenPixel(*this, POINT{x, y});
}

// ---------------------------------------------------------------- text

int32_t ContextoDispositivo::CalculaAltoCaracter(const Fuente &fuente) const {
  // A negative height is the character height itself, -20 giving 20. A positive one is the height
  // of the cell and is divided by the font's proportion: 24 with a proportion of 1.2 also gives
  // 20.
  double alto;
  if (fuente.alto < 0)
    alto = -static_cast<double>(fuente.alto);
  else if (fuente.alto > 0)
    alto = fuente.alto / ObtenProporcionCelda(fuente);
  else {
    // Default size: 12 points of the device, as logical units.
    double pixeles = 12.0 * destino_->Caracteristicas().pppY / 72.0;
    // At 96 pixels per inch 12 points are 16 pixels; in MM_LOMETRIC that is 16 × 254 / 96, rounded
    // to 42 units. The absolute value is needed because the vertical scale may be negative.
    alto = pixeles / std::abs(EscalaY());
  }
  return std::max<int32_t>(Redondea(alto), 1);
}

SIZE ContextoDispositivo::MideTextoConFuente(const Fuente &fuente, const std::string &texto) const {
  // The font is built at its logical height, so the widths come out in logical units with no
  // conversion through EscalaX.
  QFontMetricsF m(CreaFuenteQt(fuente, CalculaAltoCaracter(fuente), true));
  double ancho = m.horizontalAdvance(TextoDibujado(fuente, texto));
  // Ascent and descent are rounded separately, as in ObtenMetricaTexto, so both report the same
  // height: 10.4 and 3.4 give 13, while their sum would round to 14.
  return SIZE{Redondea(ancho), Redondea(m.ascent()) + Redondea(m.descent())};
}

SIZE ContextoDispositivo::ObtenExtensionTexto(const std::string &texto) const {
  SIZE s = MideTextoConFuente(estado_.fuente, texto);
  if (estado_.cortesJustificacion > 0 && estado_.extraJustificacion != 0) {
    int32_t blancos = static_cast<int32_t>(std::count(texto.begin(), texto.end(), ' '));
    // The extra goes to the first `cortes` blanks; a text with fewer blanks gets its share only.
    int32_t usados = std::min(blancos, estado_.cortesJustificacion);
    // With an extra of 10 over 4 breaks, a text with 3 blanks grows by 10 × 3 / 4 = 7, the
    // fraction dropped. The product is taken in 64 bits so that it cannot overflow.
    s.cx += static_cast<int32_t>(static_cast<int64_t>(estado_.extraJustificacion) * usados /
                                 estado_.cortesJustificacion);
  }
  return s;
}

MetricaTexto ContextoDispositivo::ObtenMetricaTexto() const {
  const Fuente &f = estado_.fuente;
  const int32_t em = CalculaAltoCaracter(f);
  QFontMetricsF m(CreaFuenteQt(f, em, true));
  MetricaTexto t;
  t.ascendente = Redondea(m.ascent());
  t.descendente = Redondea(m.descent());
  t.alto = t.ascendente + t.descendente;
  // What the cell has beyond the character height: ascent 18 and descent 5 with a height of 20
  // leave 3. It is held at 0 for fonts whose cell is smaller.
  t.interlineadoInterno = std::max(0, t.alto - em);
  t.interlineadoExterno = std::max(0, Redondea(m.leading()));
  t.anchoMedio = Redondea(m.averageCharWidth());
  t.anchoMaximo = Redondea(m.maxWidth());
  // A weight of 0 means none was asked for, so the normal weight is reported.
  t.peso = f.peso == 0 ? FW_NORMAL : f.peso;
  t.cursiva = f.cursiva;
  t.subrayado = f.subrayado;
  return t;
}

void ContextoDispositivo::PonJustificacionTexto(int32_t extra, int32_t cortes) {
  // Either value out of use switches justification off, and both are cleared together. The setting
  // otherwise lasts over later texts, so a caller ends a justified line with zeros.
  if (cortes <= 0 || extra == 0) {
    estado_.extraJustificacion = 0;
    estado_.cortesJustificacion = 0;
    return;
  }
  estado_.extraJustificacion = extra;
  estado_.cortesJustificacion = cortes;
}

void ContextoDispositivo::DibujaTexto(int32_t x, int32_t y, const std::string &texto) {
  // With this flag x and y are ignored: the text starts at the current position, which then moves
  // so that the next piece can follow on.
  if (estado_.alineacionTexto & TA_UPDATECP) {
    POINT p = estado_.posicion;
    destino_->DibujaTexto(*this, p, texto);
    // Measured with justification included, so that consecutive pieces of a justified line join
    // up.
    int32_t ancho = ObtenExtensionTexto(texto).cx;
    // TA_CENTER contains the bit of TA_RIGHT, so it serves as the mask for horizontal alignment.
    // From x = 100 a text 50 wide leaves the position at 150 when left-aligned and at 50 when
    // right-aligned; centred text leaves it in place.
    uint32_t h = estado_.alineacionTexto & TA_CENTER;
    if (h == TA_LEFT)
      estado_.posicion.x += ancho;
    else if (h == TA_RIGHT)
      estado_.posicion.x -= ancho;
    return;
  }
  destino_->DibujaTexto(*this, POINT{x, y}, texto);
}

// ---------------------------------------------------------------- regions and clipping

void ContextoDispositivo::RellenaRegion(const Region &region, const Brocha &brocha) {
  destino_->RellenaRegion(*this, region, brocha);
}

void ContextoDispositivo::EnmarcaRegion(const Region &region, const Brocha &brocha, int32_t ancho,
                                        int32_t alto) {
  // The thickness is passed in pixels, and at least one, so that a thin frame does not vanish: 1
  // unit at 254 to 96 pixels would round to 0.
  int32_t w = std::max(1, LongitudXADispositivo(ancho));
  int32_t h = std::max(1, LongitudYADispositivo(alto));
  destino_->EnmarcaRegion(*this, region, brocha, w, h);
}

void ContextoDispositivo::PintaRegion(const Region &region) {
  // With the current brush under the current mix mode: the back end reads both from the state.
  destino_->RellenaRegion(*this, region, estado_.brocha);
}

void ContextoDispositivo::InvierteRegion(const Region &region) { destino_->InvierteRegion(*this, region); }

int ContextoDispositivo::SeleccionaRecorte(const Region *region) {
  // Null removes clipping altogether, whereas an empty region clips everything away; hayRecorte
  // tells the two apart.
  if (!region) {
    estado_.hayRecorte = false;
    estado_.recorte = Region();
    return NULLREGION;
  }
  estado_.hayRecorte = true;
  // Taken without conversion: the region must already be in device units, like the rectangles
  // combined with it below.
  estado_.recorte = *region;
  return estado_.recorte.Tipo();
}

int ContextoDispositivo::IntersectaRecorteRectangulo(int32_t izquierda, int32_t arriba, int32_t derecha,
                                                     int32_t abajo) {
  // Converted now, so a later change of map mode or origin does not move the clip.
  POINT a = LogicoADispositivo({izquierda, arriba});
  POINT b = LogicoADispositivo({derecha, abajo});
  Region rect = Region::Rectangulo(a.x, a.y, b.x, b.y);
  // With no clip the whole surface is drawable, so the intersection is the rectangle itself.
  if (!estado_.hayRecorte) {
    estado_.hayRecorte = true;
    estado_.recorte = rect;
  } else {
    // Works from a copy because Combina writes its result into the same region that serves as an
    // operand.
    Region actual = estado_.recorte;
    estado_.recorte.Combina(actual, rect, RGN_AND);
  }
  return estado_.recorte.Tipo();
}

int ContextoDispositivo::ExcluyeRecorteRectangulo(int32_t izquierda, int32_t arriba, int32_t derecha,
                                                  int32_t abajo) {
  POINT a = LogicoADispositivo({izquierda, arriba});
  POINT b = LogicoADispositivo({derecha, abajo});
  Region rect = Region::Rectangulo(a.x, a.y, b.x, b.y);
  if (!estado_.hayRecorte) {
    // A difference needs something to subtract from, so the absence of a clip is first turned into
    // the full area of the device.
    const CaracteristicasDispositivo c = destino_->Caracteristicas();
    estado_.recorte = Region::Rectangulo(0, 0, c.ancho, c.alto);
    estado_.hayRecorte = true;
  }
  Region actual = estado_.recorte;
  estado_.recorte.Combina(actual, rect, RGN_DIFF);
  return estado_.recorte.Tipo();
}

// ---------------------------------------------------------------- blits

bool ContextoDispositivo::TransfiereBloque(int32_t xDestino, int32_t yDestino, int32_t ancho, int32_t alto,
                                           const ContextoDispositivo &fuente, int32_t xFuente,
                                           int32_t yFuente, uint32_t rop) {
  // One width and height serve both contexts, each in its own logical units. Under different
  // mappings the two blocks can therefore differ in pixels, although the call asks for no
  // stretching.
  return destino_->TransfiereBloque(*this, RECT{xDestino, yDestino, xDestino + ancho, yDestino + alto},
                                    fuente, RECT{xFuente, yFuente, xFuente + ancho, yFuente + alto}, rop);
}

bool ContextoDispositivo::EstiraBloque(int32_t xDestino, int32_t yDestino, int32_t anchoDestino,
                                       int32_t altoDestino, const ContextoDispositivo &fuente,
                                       int32_t xFuente, int32_t yFuente, int32_t anchoFuente,
                                       int32_t altoFuente, uint32_t rop) {
  // The sizes may be negative, and the edges then come out reversed: x = 100 with a width of -50
  // gives a left edge of 100 and a right edge of 50.
  return destino_->TransfiereBloque(
      *this, RECT{xDestino, yDestino, xDestino + anchoDestino, yDestino + altoDestino}, fuente,
      RECT{xFuente, yFuente, xFuente + anchoFuente, yFuente + altoFuente}, rop);
}
