/*
 * Turns a context's drawing calls into the bytes of a Windows metafile, either EMF or the older
 * 16-bit WMF. Each figure first compares the context's state with a mirror of what was last
 * written, appends records only for the differences, then appends its own record with coordinates
 * already converted to device units. The records gather in one string, and `Cierra` writes the end
 * record, puts a header with the final sizes and counts in front and keeps the result. After that,
 * further records are dropped. Pens, brushes and fonts live in a table of slots that has to match
 * the one a reader builds while playing the file.
 */
#include "platform/destino_metarchivo.h"

#include "platform/codificacion.h"
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"
#include "platform/registros_metarchivo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Low byte first, whatever the byte order of the machine: 0x1234 is appended as 34 12. The wider
// writers are built on this one.
void P16(std::string &s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
void P32(std::string &s, uint32_t v) {
  P16(s, static_cast<uint16_t>(v & 0xFFFF));
  P16(s, static_cast<uint16_t>(v >> 16));
}
void PI32(std::string &s, int32_t v) { P32(s, static_cast<uint32_t>(v)); }
void PRect(std::string &s, const RECT &r) {
  PI32(s, r.left);
  PI32(s, r.top);
  PI32(s, r.right);
  PI32(s, r.bottom);
}
// Saturates instead of wrapping, so a coordinate too large for WMF stays on its own side: 40000
// becomes 32767, where a plain cast would give -25536.
int16_t Corta16(int32_t v) {
  return static_cast<int16_t>(
      std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}
int32_t RedondeaCoordenada(double v) { return static_cast<int32_t>(std::lround(v)); }

RECT Normaliza(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}
// Where y points up, the logical top maps to the larger device y, so the corners are sorted again
// after the conversion; callers can then count on left <= right and top <= bottom.
RECT RectEnDispositivo(const ContextoDispositivo &dc, const RECT &r) {
  POINT a = dc.LogicoADispositivo({r.left, r.top}), b = dc.LogicoADispositivo({r.right, r.bottom});
  return Normaliza(RECT{a.x, a.y, b.x, b.y});
}
// The box includes its extreme points (right and bottom are not one past them), as the bounds
// field of an EMF record expects. No points give an all-zero box.
RECT Envolvente(const std::vector<POINT> &p) {
  if (p.empty()) return {};
  RECT r{p[0].x, p[0].y, p[0].x, p[0].y};
  for (const POINT &q : p) {
    r.left = std::min(r.left, q.x);
    r.top = std::min(r.top, q.y);
    r.right = std::max(r.right, q.x);
    r.bottom = std::max(r.bottom, q.y);
  }
  return r;
}
// Code points from 0x10000 up become a surrogate pair: 0x1F600 leaves 0xF600, whose high bits give
// 0xD83D and low ten bits 0xDE00. The loop ends because each decoding step moves `pos` forward.
std::u16string AUtf16(std::string_view utf8) {
  std::u16string d;
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = SiguienteCodigoUtf8(utf8, pos);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      d += static_cast<char16_t>(0xD800 + (cp >> 10));
      d += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      d += static_cast<char16_t>(cp);
    }
  }
  return d;
}
// EMF records must be a multiple of 4 bytes long; a length that already is one stays as it is.
void Relleno4(std::string &s) {
  while (s.size() % 4) s += '\0';
}
// The region's rectangles as RGNDATA (header and rectangles), device units.
std::string BytesRegion(const Region &region) {
  // The header takes 32 bytes: its own size, the type (1, rectangles), the count, the bytes of the
  // rectangles and the bounds. Three rectangles give 48 bytes of data and 80 in all.
  const std::vector<RECT> rects = region.Rectangulos();
  std::string d;
  P32(d, 32);
  P32(d, 1);
  P32(d, static_cast<uint32_t>(rects.size()));
  P32(d, static_cast<uint32_t>(rects.size() * 16));
  PRect(d, region.Limites());
  for (const RECT &r : rects) PRect(d, r);
  return d;
}
} // namespace

// The device that EMF coordinates refer to. `Caracteristicas` gives it to the context and `Cierra`
// writes it into the header, so both must keep using the same values or the drawing changes size
// when played.
CaracteristicasDispositivo ObtenReferenciaPantallaEMF() {
  CaracteristicasDispositivo c;
  c.ancho = c.anchoFisico = 1920;
  c.alto = c.altoFisico = 1440;
  c.pppX = c.pppY = 96;
  return c;
}

// The mirror is cleared before anything is recorded, so the first figure writes all the state it
// needs. An EMF reserves slot 0 and hands out objects from 1; a WMF starts at 0 and opens with its
// window origin and extent, y before x as in its other coordinate parameters. The frame and the
// description wait for the EMF header.
DestinoMetarchivo::DestinoMetarchivo(Formato formato, const RECT &limites, const RECT &marco,
                                     const std::string &descripcion)
    : formato_(formato), limites_(Normaliza(limites)), marco_(marco), descripcion_(descripcion) {
  Olvida();
  if (formato_ == Formato::EMF) {
    objetos_.push_back(true); // index 0 is the metafile itself
  } else {
    RegistroW(META_SETWINDOWORG, {Corta16(limites_.top), Corta16(limites_.left)});
    RegistroW(META_SETWINDOWEXT,
              {Corta16(limites_.bottom - limites_.top), Corta16(limites_.right - limites_.left)});
  }
}

CaracteristicasDispositivo DestinoMetarchivo::Caracteristicas() const {
  if (formato_ == Formato::EMF) return ObtenReferenciaPantallaEMF();
  CaracteristicasDispositivo c;
  // At least one pixel each way, even for empty limits, so the device never has a zero size.
  c.ancho = c.anchoFisico = std::max(1, limites_.right - limites_.left);
  c.alto = c.altoFisico = std::max(1, limites_.bottom - limites_.top);
  // 1270 units per inch make one unit 0.02 mm.
  c.pppX = c.pppY = 1270;
  return c;
}

// ---------------------------------------------------------------- records

void DestinoMetarchivo::Registro(uint32_t tipo, const std::string &cuerpo) {
  // Once closed, the stream already ends with its end record, so later ones are ignored.
  if (cerrado_) return;
  std::string r;
  P32(r, tipo);
  // The size counts the 8 bytes of type and size as well: a 16-byte body gives 24. Nothing is
  // padded here, so the caller must pass a body whose length is a multiple of 4.
  P32(r, static_cast<uint32_t>(8 + cuerpo.size()));
  registros_ += r;
  registros_ += cuerpo;
  ++numRegistros_;
}

void DestinoMetarchivo::RegistroW(uint16_t funcion, const std::vector<int16_t> &parametros,
                                  const std::string &resto) {
  if (cerrado_) return;
  std::string cuerpo;
  // Parameters go out in the order given; callers list them in the file's order, which is the
  // reverse of the arguments of the matching drawing call.
  for (int16_t p : parametros) P16(cuerpo, static_cast<uint16_t>(p));
  cuerpo += resto;
  if (cuerpo.size() % 2) cuerpo += '\0';
  // WMF sizes are in 16-bit words, with 3 for the size and function fields: a move with two
  // parameters takes 5. The odd byte is padded first so the halving is exact.
  const uint32_t palabras = static_cast<uint32_t>(3 + cuerpo.size() / 2);
  P32(registros_, palabras);
  P16(registros_, funcion);
  registros_ += cuerpo;
  // The WMF header needs the size of the largest record, so it is tracked as records are added.
  registroMaximo_ = std::max(registroMaximo_, palabras);
  ++numRegistros_;
}

// Takes the lowest free slot. A WMF creation record carries no index and the reader picks the
// lowest free one itself, so any other choice here would make later selections name the wrong
// object. The table never shrinks, so its size at the end is the number of slots the header must
// announce.
int32_t DestinoMetarchivo::CreaObjeto() {
  for (size_t i = 0; i < objetos_.size(); ++i)
    if (!objetos_[i]) {
      objetos_[i] = true;
      return static_cast<int32_t>(i);
    }
  objetos_.push_back(true);
  return static_cast<int32_t>(objetos_.size() - 1);
}

// Selects the new object before deleting the old one, because an object must not be deleted while
// it is selected. With a pen in slot 1, the next pen is created in 2, then 1 is freed and the one
// after takes it again. A negative `actual` means there is nothing to delete yet.
void DestinoMetarchivo::SeleccionaYBorra(int32_t nuevo, int32_t &actual) {
  std::string c;
  if (formato_ == Formato::EMF) {
    PI32(c, nuevo);
    Registro(EMR_SELECTOBJECT, c);
  } else {
    RegistroW(META_SELECTOBJECT, {static_cast<int16_t>(nuevo)});
  }
  if (actual >= 0) {
    if (formato_ == Formato::EMF) {
      std::string b;
      PI32(b, actual);
      Registro(EMR_DELETEOBJECT, b);
    } else {
      RegistroW(META_DELETEOBJECT, {static_cast<int16_t>(actual)});
    }
    objetos_[actual] = false;
  }
  actual = nuevo;
}

// Expects the width already in device units and the colour without its high byte, as `Prepara`
// leaves them. The pen is kept as the mirror that the next comparison uses, so it must be stored
// exactly as it was written.
void DestinoMetarchivo::EscribePluma(const Pluma &p) {
  const int32_t i = CreaObjeto();
  if (formato_ == Formato::EMF) {
    std::string c;
    PI32(c, i);
    PI32(c, p.estilo);
    PI32(c, p.ancho);
    // An EMF pen holds its width as a point, and only the x part counts.
    PI32(c, 0);
    P32(c, p.color & 0xFFFFFF);
    Registro(EMR_CREATEPEN, c);
  } else {
    // The colour does not fit in one word, so it goes as two, low word first.
    RegistroW(META_CREATEPENINDIRECT,
              {static_cast<int16_t>(p.estilo), Corta16(p.ancho), 0, static_cast<int16_t>(p.color & 0xFFFF),
               static_cast<int16_t>((p.color >> 16) & 0xFF)});
  }
  SeleccionaYBorra(i, pluma_);
  plumaEscrita_ = p;
}

void DestinoMetarchivo::EscribeBrocha(const Brocha &b) {
  const int32_t i = CreaObjeto();
  if (formato_ == Formato::EMF) {
    std::string c;
    PI32(c, i);
    PI32(c, b.estilo);
    P32(c, b.color & 0xFFFFFF);
    PI32(c, b.trama);
    Registro(EMR_CREATEBRUSHINDIRECT, c);
  } else {
    RegistroW(META_CREATEBRUSHINDIRECT,
              {static_cast<int16_t>(b.estilo), static_cast<int16_t>(b.color & 0xFFFF),
               static_cast<int16_t>((b.color >> 16) & 0xFF), static_cast<int16_t>(b.trama)});
  }
  SeleccionaYBorra(i, brocha_);
  // Stored with the colour already masked; a stray high byte here would make the next comparison
  // fail and write the same brush again.
  brochaEscrita_ = b;
}

void DestinoMetarchivo::EscribeFuente(const Fuente &f) {
  const int32_t i = CreaObjeto();
  std::string c;
  if (formato_ == Formato::EMF) PI32(c, i);
  // Both formats list the same font fields in the same order; only the width of the numbers
  // changes, 32 bits or saturated 16.
  auto n = [&](int32_t v) {
    formato_ == Formato::EMF ? PI32(c, v) : P16(c, static_cast<uint16_t>(Corta16(v)));
  };
  n(f.alto);
  n(f.ancho);
  n(f.escapamiento);
  n(f.orientacion);
  n(f.peso);
  c += static_cast<char>(f.cursiva ? 1 : 0);
  c += static_cast<char>(f.subrayado ? 1 : 0);
  c += static_cast<char>(f.tachado ? 1 : 0);
  c += static_cast<char>(f.juego);
  c += std::string(4, '\0'); // precisions, quality, pitch and family: defaults
  if (formato_ == Formato::EMF) {
    // The name field has a fixed 32 characters. Cutting at 31 keeps at least one zero at the end,
    // and the EMF body comes to 4 + 20 + 8 + 64 = 96 bytes.
    std::u16string cara = AUtf16(f.cara).substr(0, 31);
    cara.resize(32, u'\0');
    for (char16_t u : cara) P16(c, static_cast<uint16_t>(u));
    Registro(EMR_EXTCREATEFONTINDIRECTW, c);
  } else {
    std::string cara = Utf8ACp1252(f.cara).substr(0, 31);
    cara.resize(32, '\0');
    RegistroW(META_CREATEFONTINDIRECT, {}, c + cara);
  }
  SeleccionaYBorra(i, fuente_);
  fuenteEscrita_ = f;
}

// Writes one state value with the record type of the current format. WMF colours need two words;
// the other values fit in one.
void DestinoMetarchivo::Valor(uint32_t emf, uint16_t wmf, uint32_t valor) {
  if (formato_ == Formato::EMF) {
    std::string c;
    P32(c, valor);
    Registro(emf, c);
  } else if (wmf == META_SETTEXTCOLOR || wmf == META_SETBKCOLOR) {
    RegistroW(wmf, {static_cast<int16_t>(valor & 0xFFFF), static_cast<int16_t>(valor >> 16)});
  } else {
    RegistroW(wmf, {static_cast<int16_t>(valor)});
  }
}

void DestinoMetarchivo::PreparaRecorte(const ContextoDispositivo &dc) {
  const EstadoContexto &e = dc.Estado();
  // Nothing is written while the clip equals the last one recorded; two states without clipping
  // are equal whatever their regions hold.
  if (e.hayRecorte == hayRecorte_ && (!e.hayRecorte || e.recorte == recorte_)) return;
  if (formato_ == Formato::EMF) {
    std::string c;
    // With no clip the region data is empty, and a copy of size 0 tells the reader to remove the
    // clipping.
    const std::string datos = e.hayRecorte ? BytesRegion(e.recorte) : std::string();
    P32(c, static_cast<uint32_t>(datos.size()));
    P32(c, RGN_COPY);
    Registro(EMR_EXTSELECTCLIPRGN, c + datos);
  } else {
    // A Windows metafile cannot select a region back out: the clip lives in a saved level, and
    // the restore that ends it brings back the objects of that level, written again below.
    if (recorteGuardadoWMF_) {
      // The old level has to be closed before a new one is opened, or the new rectangle would be
      // intersected with the old clip. The restore also undoes the state written since the save,
      // so the mirror no longer holds and is cleared.
      RegistroW(META_RESTOREDC, {-1});
      recorteGuardadoWMF_ = false;
      Olvida();
    }
    if (e.hayRecorte) {
      RegistroW(META_SAVEDC, {});
      recorteGuardadoWMF_ = true;
      // WMF receives the bounding box of the region, since the record takes a single rectangle.
      const RECT r = e.recorte.Limites();
      RegistroW(META_INTERSECTCLIPRECT,
                {Corta16(r.bottom), Corta16(r.right), Corta16(r.top), Corta16(r.left)});
    }
  }
  hayRecorte_ = e.hayRecorte;
  recorte_ = e.recorte;
}

// Fills the mirror with values no real state has, so the next comparison fails and writes the
// state again. Colours are compared as 24 bits, so 0xFFFFFFFF cannot match one. The slot numbers
// are left alone: the next selection still needs them to delete the old objects.
void DestinoMetarchivo::Olvida() {
  plumaEscrita_ = Pluma{-1, -1, 0};
  brochaEscrita_ = Brocha{-1, 0, -1};
  fuenteEscrita_.cara = std::string(1, '\x01');
  colorTexto_ = colorFondo_ = 0xFFFFFFFF;
  alineacion_ = 0xFFFFFFFF;
  modoFondo_ = mezcla_ = relleno_ = -1;
}

// `necesita` is a set of flags naming the state the coming figure depends on; the rest waits until
// a figure needs it.
void DestinoMetarchivo::Prepara(const ContextoDispositivo &dc, unsigned necesita) {
  if (cerrado_) return;
  // The clip goes first: in a WMF it may restore a saved level, which would undo any state written
  // before it.
  PreparaRecorte(dc);
  const EstadoContexto &e = dc.Estado();
  if (necesita & PLUMA) {
    Pluma p = e.pluma;
    // Sizes are converted like the coordinates. Width 0 stays 0, the one-pixel pen, while a
    // positive width never falls below 1, which keeps thin pens on a coarse scale visible.
    if (p.ancho > 0) p.ancho = std::max(1, dc.LongitudXADispositivo(p.ancho));
    p.color &= 0xFFFFFF;
    if (pluma_ < 0 || !(p == plumaEscrita_)) EscribePluma(p);
  }
  if (necesita & BROCHA) {
    Brocha b = e.brocha;
    b.color &= 0xFFFFFF;
    if (brocha_ < 0 || !(b == brochaEscrita_)) EscribeBrocha(b);
  }
  if (necesita & FUENTE) {
    Fuente f = e.fuente;
    // The sign survives because it tells character height from cell height, and the conversion
    // returns magnitudes: at two pixels per unit, -12 becomes -24. Height 0 is replaced by the
    // context's own default, written as a character height, so the reader does not choose one.
    f.alto = f.alto == 0 ? -std::max(1, dc.LongitudYADispositivo(dc.CalculaAltoCaracter(f)))
                         : (f.alto < 0 ? -1 : 1) * std::max(1, dc.LongitudYADispositivo(f.alto));
    if (f.ancho != 0) f.ancho = std::max(1, dc.LongitudXADispositivo(f.ancho));
    if (fuente_ < 0 || !(f == fuenteEscrita_)) EscribeFuente(f);
  }
  if (necesita & TEXTO) {
    // Each text record carries its own point, so the reader must not take the position from its
    // current one.
    const uint32_t alineacion = e.alineacionTexto & ~static_cast<uint32_t>(TA_UPDATECP);
    // The assignment inside the call updates the mirror with the very value written.
    if (colorTexto_ != (e.colorTexto & 0xFFFFFF))
      Valor(EMR_SETTEXTCOLOR, META_SETTEXTCOLOR, colorTexto_ = e.colorTexto & 0xFFFFFF);
    if (alineacion_ != alineacion) Valor(EMR_SETTEXTALIGN, META_SETTEXTALIGN, alineacion_ = alineacion);
  }
  // The background also shows in the gaps of styled pens and hatched brushes, so figures need it
  // as well as text.
  if (necesita & (TEXTO | PLUMA | BROCHA)) {
    if (colorFondo_ != (e.colorFondo & 0xFFFFFF))
      Valor(EMR_SETBKCOLOR, META_SETBKCOLOR, colorFondo_ = e.colorFondo & 0xFFFFFF);
    if (modoFondo_ != e.modoFondo)
      Valor(EMR_SETBKMODE, META_SETBKMODE, static_cast<uint32_t>(modoFondo_ = e.modoFondo));
  }
  // Checked for every figure, whatever flags were passed.
  if (mezcla_ != e.modoMezcla)
    Valor(EMR_SETROP2, META_SETROP2, static_cast<uint32_t>(mezcla_ = e.modoMezcla));
  if (relleno_ != e.modoRellenoPoligono)
    Valor(EMR_SETPOLYFILLMODE, META_SETPOLYFILLMODE, static_cast<uint32_t>(relleno_ = e.modoRellenoPoligono));
}

// ---------------------------------------------------------------- figures

void DestinoMetarchivo::DibujaLinea(const ContextoDispositivo &dc, POINT desde, POINT hasta) {
  // Each line writes its start as well as its end, so the result does not depend on the position
  // the reader was left at.
  Prepara(dc, PLUMA);
  const POINT a = dc.LogicoADispositivo(desde), b = dc.LogicoADispositivo(hasta);
  if (formato_ == Formato::EMF) {
    std::string c, d;
    PI32(c, a.x);
    PI32(c, a.y);
    Registro(EMR_MOVETOEX, c);
    PI32(d, b.x);
    PI32(d, b.y);
    Registro(EMR_LINETO, d);
  } else {
    RegistroW(META_MOVETO, {Corta16(a.y), Corta16(a.x)});
    RegistroW(META_LINETO, {Corta16(b.y), Corta16(b.x)});
  }
}

void DestinoMetarchivo::DibujaPolilinea(const ContextoDispositivo &dc, const POINT *puntos, int n) {
  Prepara(dc, PLUMA);
  // Works on a copy, because the conversion overwrites the points in place and the caller's array
  // is constant.
  std::vector<POINT> p(puntos, puntos + n);
  dc.PasaLogicoADispositivo(p.data(), n);
  std::string c;
  if (formato_ == Formato::EMF) {
    PRect(c, Envolvente(p));
    PI32(c, n);
    for (const POINT &q : p) {
      PI32(c, q.x);
      PI32(c, q.y);
    }
    Registro(EMR_POLYLINE, c);
  } else {
    // Points inside WMF data go x first, unlike parameters, which go y first.
    for (const POINT &q : p) {
      P16(c, static_cast<uint16_t>(Corta16(q.x)));
      P16(c, static_cast<uint16_t>(Corta16(q.y)));
    }
    RegistroW(META_POLYLINE, {static_cast<int16_t>(n)}, c);
  }
}

void DestinoMetarchivo::DibujaPoliPoligono(const ContextoDispositivo &dc, const POINT *puntos,
                                           const int *cuentas, int numPoligonos) {
  Prepara(dc, PLUMA | BROCHA);
  // `puntos` holds the polygons one after another, so the sum of the counts is its length: counts
  // of 4 and 3 mean 7 points.
  int total = 0;
  for (int i = 0; i < numPoligonos; ++i) total += cuentas[i];
  std::vector<POINT> p(puntos, puntos + total);
  dc.PasaLogicoADispositivo(p.data(), total);
  std::string c;
  if (formato_ == Formato::EMF) {
    PRect(c, Envolvente(p));
    // A single polygon uses the simpler record, with no polygon count and no list of counts.
    if (numPoligonos > 1) {
      PI32(c, numPoligonos);
      PI32(c, total);
      for (int i = 0; i < numPoligonos; ++i) PI32(c, cuentas[i]);
    } else {
      PI32(c, total);
    }
    for (const POINT &q : p) {
      PI32(c, q.x);
      PI32(c, q.y);
    }
    Registro(numPoligonos > 1 ? EMR_POLYPOLYGON : EMR_POLYGON, c);
  } else {
    std::string cuentasW;
    for (int i = 0; i < numPoligonos; ++i) P16(cuentasW, static_cast<uint16_t>(cuentas[i]));
    for (const POINT &q : p) {
      P16(c, static_cast<uint16_t>(Corta16(q.x)));
      P16(c, static_cast<uint16_t>(Corta16(q.y)));
    }
    // All the counts come before the first point, so the reader can tell where each polygon
    // starts.
    if (numPoligonos > 1)
      RegistroW(META_POLYPOLYGON, {static_cast<int16_t>(numPoligonos)}, cuentasW + c);
    else
      RegistroW(META_POLYGON, {static_cast<int16_t>(total)}, c);
  }
}

namespace {
// The order WMF uses for boxes: bottom, right, top, left.
std::vector<int16_t> RectW(const RECT &r) {
  return {Corta16(r.bottom), Corta16(r.right), Corta16(r.top), Corta16(r.left)};
}
} // namespace

void DestinoMetarchivo::DibujaRectangulo(const ContextoDispositivo &dc, const RECT &rect) {
  Prepara(dc, PLUMA | BROCHA);
  const RECT r = RectEnDispositivo(dc, rect);
  if (formato_ == Formato::EMF) {
    std::string c;
    PRect(c, r);
    Registro(EMR_RECTANGLE, c);
  } else {
    RegistroW(META_RECTANGLE, RectW(r));
  }
}

void DestinoMetarchivo::DibujaElipse(const ContextoDispositivo &dc, const RECT &rect) {
  Prepara(dc, PLUMA | BROCHA);
  const RECT r = RectEnDispositivo(dc, rect);
  if (formato_ == Formato::EMF) {
    std::string c;
    PRect(c, r);
    Registro(EMR_ELLIPSE, c);
  } else {
    RegistroW(META_ELLIPSE, RectW(r));
  }
}

void DestinoMetarchivo::DibujaArco(const ContextoDispositivo &dc, const RECT &caja, POINT inicio, POINT fin,
                                   TipoArco tipo) {
  // An open arc has no inside, so the brush is written only for chords and pies.
  Prepara(dc, tipo == TipoArco::Arco ? PLUMA : PLUMA | BROCHA);
  const RECT r = RectEnDispositivo(dc, caja);
  const POINT a = dc.LogicoADispositivo(inicio), b = dc.LogicoADispositivo(fin);
  if (formato_ == Formato::EMF) {
    std::string c;
    PRect(c, r);
    PI32(c, a.x);
    PI32(c, a.y);
    PI32(c, b.x);
    PI32(c, b.y);
    Registro(tipo == TipoArco::Arco ? EMR_ARC : tipo == TipoArco::Cuerda ? EMR_CHORD : EMR_PIE, c);
  } else {
    // WMF reverses the whole list: the end point, then the start point, then the box.
    std::vector<int16_t> p = {Corta16(b.y), Corta16(b.x), Corta16(a.y), Corta16(a.x)};
    for (int16_t v : RectW(r)) p.push_back(v);
    RegistroW(tipo == TipoArco::Arco ? META_ARC : tipo == TipoArco::Cuerda ? META_CHORD : META_PIE, p);
  }
}

// The common path of the fills. It takes device units with right and bottom left out, and bypasses
// `Prepara` because brush and mix mode come from the caller, not from the context. The mirror is
// still updated, so the next ordinary figure sees the difference and writes the context's own pen,
// brush and mode again.
void DestinoMetarchivo::RellenaRectanguloDispositivo(const ContextoDispositivo &dc, const RECT &r,
                                                     const Brocha &brocha, int mezcla) {
  // Checked before any record is written; after the widening below, an empty rectangle would fill
  // a pixel.
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (cerrado_) return;
  PreparaRecorte(dc);
  // The rectangle record also draws an outline, so a null pen is selected to leave only the
  // filling.
  const Pluma nula{PS_NULL, 0, 0};
  if (pluma_ < 0 || !(plumaEscrita_ == nula)) EscribePluma(nula);
  Brocha b = brocha;
  b.color &= 0xFFFFFF;
  if (brocha_ < 0 || !(b == brochaEscrita_)) EscribeBrocha(b);
  if (mezcla_ != mezcla) Valor(EMR_SETROP2, META_SETROP2, static_cast<uint32_t>(mezcla_ = mezcla));
  // Without a pen a rectangle fills one pixel less to the right and at the bottom.
  const RECT g{r.left, r.top, r.right + 1, r.bottom + 1};
  if (formato_ == Formato::EMF) {
    std::string c;
    PRect(c, g);
    Registro(EMR_RECTANGLE, c);
  } else {
    RegistroW(META_RECTANGLE, RectW(g));
  }
}

void DestinoMetarchivo::RellenaRectangulo(const ContextoDispositivo &dc, const RECT &rect,
                                          const Brocha &brocha) {
  // The mix mode is fixed to copying, whatever the context has selected.
  RellenaRectanguloDispositivo(dc, RectEnDispositivo(dc, rect), brocha, R2_COPYPEN);
}

void DestinoMetarchivo::RellenaPatron(const ContextoDispositivo &dc, const RECT &rect, uint32_t rop) {
  const RECT r = RectEnDispositivo(dc, rect);
  // Each operation is expressed as a brush plus a mix mode. R2_NOT ignores the brush, so the black
  // one given for DSTINVERT has no effect on the colour. An unlisted operation is drawn like
  // PATCOPY.
  switch (rop) {
  case BLACKNESS: RellenaRectanguloDispositivo(dc, r, CreaBrochaSolida(0), R2_COPYPEN); break;
  case WHITENESS: RellenaRectanguloDispositivo(dc, r, CreaBrochaSolida(0xFFFFFF), R2_COPYPEN); break;
  case DSTINVERT: RellenaRectanguloDispositivo(dc, r, CreaBrochaSolida(0), R2_NOT); break;
  case PATINVERT: RellenaRectanguloDispositivo(dc, r, dc.Estado().brocha, R2_XORPEN); break;
  default: RellenaRectanguloDispositivo(dc, r, dc.Estado().brocha, R2_COPYPEN); break;
  }
}

COLORREF DestinoMetarchivo::PonPixel(const ContextoDispositivo &dc, POINT p, COLORREF color) {
  // No flags: a pixel uses no pen, brush or font, but the clip still has to be current.
  Prepara(dc, 0);
  const POINT d = dc.LogicoADispositivo(p);
  if (formato_ == Formato::EMF) {
    std::string c;
    PI32(c, d.x);
    PI32(c, d.y);
    P32(c, color & 0xFFFFFF);
    Registro(EMR_SETPIXELV, c);
  } else {
    RegistroW(META_SETPIXEL, {static_cast<int16_t>(color & 0xFFFF),
                              static_cast<int16_t>((color >> 16) & 0xFF), Corta16(d.y), Corta16(d.x)});
  }
  // The colour asked for, even if the point lies outside the clip, since a recorder has no pixels
  // to read back.
  return color & 0xFFFFFF;
}

COLORREF DestinoMetarchivo::ObtenPixel(const ContextoDispositivo &, POINT) const { return 0xFFFFFFFF; }

void DestinoMetarchivo::DibujaTexto(const ContextoDispositivo &dc, POINT p, const std::string &texto) {
  if (texto.empty()) return;
  Prepara(dc, FUENTE | TEXTO);
  const POINT d = dc.LogicoADispositivo(p);
  if (formato_ == Formato::EMF) {
    const std::u16string u = AUtf16(texto);
    std::string c;
    // An empty box, right and bottom below left and top: the extent of the text is not computed
    // here.
    PRect(c, RECT{0, 0, -1, -1});
    P32(c, 1); // GM_COMPATIBLE
    P32(c, 0); // scales: unused in that mode
    P32(c, 0);
    PI32(c, d.x);
    PI32(c, d.y);
    // Counts UTF-16 units, not characters or bytes; a surrogate pair counts as two.
    P32(c, static_cast<uint32_t>(u.size()));
    // Offsets run from the start of the record: 8 bytes of type and size plus 68 of fixed fields.
    P32(c, 76); // the text follows the fixed part of the record
    P32(c, 0);
    PRect(c, RECT{});
    P32(c, 0); // no advances: the reader measures the text
    for (char16_t ch : u) P16(c, static_cast<uint16_t>(ch));
    // The padding is not part of the count: three letters take 6 bytes plus 2 of filling, and the
    // count stays 3.
    Relleno4(c);
    Registro(EMR_EXTTEXTOUTW, c);
  } else {
    // The length travels in a signed 16-bit word, so the text is cut at 32752 bytes, below the
    // 32767 limit.
    const std::string b = Utf8ACp1252(texto).substr(0, 0x7FF0);
    std::string c = b;
    // The point after the text must start on a whole word. Five letters occupy 6 bytes, while the
    // length written is still 5.
    if (c.size() % 2) c += '\0';
    P16(c, static_cast<uint16_t>(Corta16(d.y)));
    P16(c, static_cast<uint16_t>(Corta16(d.x)));
    RegistroW(META_TEXTOUT, {static_cast<int16_t>(b.size())}, c);
  }
}

void DestinoMetarchivo::RellenaRegion(const ContextoDispositivo &dc, const Region &region,
                                      const Brocha &brocha) {
  // The region is already in device units, so its rectangles are not converted; the context's mix
  // mode applies to them.
  for (const RECT &r : region.Rectangulos())
    RellenaRectanguloDispositivo(dc, r, brocha, dc.Estado().modoMezcla);
}

void DestinoMetarchivo::EnmarcaRegion(const ContextoDispositivo &dc, const Region &region,
                                      const Brocha &brocha, int32_t anchoDispositivo,
                                      int32_t altoDispositivo) {
  // The frame is what the region loses when shrunk by the thickness on every side.
  Region interior = region, desplazada, tmp;
  const int32_t d[4][2] = {
      {anchoDispositivo, 0}, {-anchoDispositivo, 0}, {0, altoDispositivo}, {0, -altoDispositivo}};
  // Intersecting the region with copies moved each way leaves its inside. For a span 0..10 and a
  // thickness of 2, the copies 2..12 and -2..8 leave 2..8, so the frame is 0..2 and 8..10. A
  // thickness of 6 leaves nothing, and the whole region is painted.
  for (const auto &v : d) {
    desplazada = region;
    desplazada.Desplaza(v[0], v[1]);
    tmp = interior;
    interior.Combina(tmp, desplazada, RGN_AND);
  }
  Region marco;
  marco.Combina(region, interior, RGN_DIFF);
  for (const RECT &r : marco.Rectangulos()) RellenaRectanguloDispositivo(dc, r, brocha, R2_COPYPEN);
}

void DestinoMetarchivo::InvierteRegion(const ContextoDispositivo &dc, const Region &region) {
  // Relies on the rectangles not overlapping, as a pixel inverted twice returns to its first
  // colour.
  for (const RECT &r : region.Rectangulos()) RellenaRectanguloDispositivo(dc, r, CreaBrochaSolida(0), R2_NOT);
}

bool DestinoMetarchivo::TransfiereBloque(const ContextoDispositivo &dc, const RECT &destino,
                                         const ContextoDispositivo &fuente, const RECT &rectFuente,
                                         uint32_t rop) {
  // Only a context that draws on a bitmap has pixels to copy; a page or another recorder gives
  // false and records nothing.
  const MapaBits *mapa = fuente.ObtenMapaBits();
  if (!mapa) return false;
  const RECT s = RectEnDispositivo(fuente, rectFuente);
  const RECT d = RectEnDispositivo(dc, destino);
  const int32_t ancho = s.right - s.left, alto = s.bottom - s.top;
  // An empty source or destination counts as done, with no record written.
  if (ancho <= 0 || alto <= 0 || d.right <= d.left || d.bottom <= d.top) return true;
  // The product is taken in 64 bits so it cannot overflow. The limit of 16777216 pixels also keeps
  // the byte size, row padding included, within 32 bits.
  if (static_cast<int64_t>(ancho) * alto > 16 * 1024 * 1024) return false;
  Prepara(dc, 0);
  // A 24-bit bottom-up DIB of the source rectangle.
  const int32_t fila = (ancho * 3 + 3) / 4 * 4;
  std::string dib;
  // The 40-byte bitmap header: its size, width, height, one plane, 24 bits, no compression, the
  // size of the pixels and four zero fields.
  P32(dib, 40);
  PI32(dib, ancho);
  PI32(dib, alto);
  P16(dib, 1);
  P16(dib, 24);
  P32(dib, 0);
  P32(dib, static_cast<uint32_t>(fila * alto));
  for (int i = 0; i < 4; ++i) P32(dib, 0);
  std::string bits;
  bits.reserve(static_cast<size_t>(fila) * alto);
  // A positive height in the header means the bottom row comes first, so the rows are read from
  // last to first.
  for (int32_t y = alto - 1; y >= 0; --y) {
    for (int32_t x = 0; x < ancho; ++x) {
      COLORREF c = mapa->LeePixel(s.left + x, s.top + y);
      // 0xFFFFFFFF is not a colour; left as it is, its low bytes would come out as white.
      if (c == 0xFFFFFFFF) c = 0;
      bits += static_cast<char>(GetBValue(c));
      bits += static_cast<char>(GetGValue(c));
      bits += static_cast<char>(GetRValue(c));
    }
    // Rows fill whole groups of 4 bytes: a width of 5 uses 15, and one zero is added.
    bits.append(static_cast<size_t>(fila - ancho * 3), '\0');
  }
  if (formato_ == Formato::EMF) {
    std::string c;
    // Bounds include their last pixel, hence the -1; the destination size further down is the full
    // width and height.
    PRect(c, RECT{d.left, d.top, d.right - 1, d.bottom - 1});
    PI32(c, d.left);
    PI32(c, d.top);
    PI32(c, 0);
    PI32(c, 0);
    PI32(c, ancho);
    PI32(c, alto);
    // Offsets from the start of the record: 80 bytes of fixed fields, then the 40 of the bitmap
    // header, so the pixels start at 120.
    P32(c, 80);
    P32(c, 40);
    P32(c, 120);
    P32(c, static_cast<uint32_t>(bits.size()));
    P32(c, 0);
    P32(c, rop);
    PI32(c, d.right - d.left);
    PI32(c, d.bottom - d.top);
    Registro(EMR_STRETCHDIBITS, c + dib.substr(0, 40) + bits);
  } else {
    RegistroW(META_STRETCHDIB,
              {static_cast<int16_t>(rop & 0xFFFF), static_cast<int16_t>(rop >> 16), 0, Corta16(alto),
               Corta16(ancho), 0, 0, Corta16(d.bottom - d.top), Corta16(d.right - d.left), Corta16(d.top),
               Corta16(d.left)},
              dib + bits);
  }
  return true;
}

// ---------------------------------------------------------------- end

const std::string &DestinoMetarchivo::Cierra() {
  // A second call returns the same bytes and adds nothing. The header is built last because it
  // holds totals known only when all the records are in.
  if (cerrado_) return bytes_;
  if (formato_ == Formato::EMF) {
    std::string fin;
    P32(fin, 0);
    P32(fin, 20);
    // The end record closes with its own size again: 8 bytes of type and size plus 12 of body.
    P32(fin, 20);
    Registro(EMR_EOF, fin);
    // Set only after the end record, which would otherwise be dropped like any other.
    cerrado_ = true;
    std::string desc;
    uint32_t caracteres = 0;
    if (!descripcion_.empty()) {
      std::u16string u = AUtf16(descripcion_);
      // The text must end in two zeros. "abc" becomes 5 units, and that is the count written; the
      // padding to 12 bytes is left out of it. A description already ending in a zero gets just
      // one more.
      if (u.back() != u'\0') u += u'\0';
      u += u'\0';
      caracteres = static_cast<uint32_t>(u.size());
      for (char16_t ch : u) P16(desc, static_cast<uint16_t>(ch));
      Relleno4(desc);
    }
    const CaracteristicasDispositivo ref = ObtenReferenciaPantallaEMF();
    // 108 bytes is the fixed part of the header, so the description starts there; without one, its
    // offset is 0.
    const uint32_t tamCabecera = 108 + static_cast<uint32_t>(desc.size());
    std::string h;
    P32(h, EMR_HEADER);
    P32(h, tamCabecera);
    PRect(h, RECT{limites_.left, limites_.top, limites_.right - 1, limites_.bottom - 1});
    PRect(h, marco_);
    P32(h, kFirmaEMF);
    P32(h, 0x10000);
    P32(h, static_cast<uint32_t>(tamCabecera + registros_.size()));
    // The header counts as a record itself, and the end record is already in the total.
    P32(h, numRegistros_ + 1);
    P16(h, static_cast<uint16_t>(objetos_.size()));
    P16(h, 0);
    P32(h, caracteres);
    P32(h, caracteres ? 108 : 0);
    P32(h, 0);
    PI32(h, ref.ancho);
    PI32(h, ref.alto);
    // The reference size in millimetres, then below in micrometres: 1920 pixels at 96 per inch
    // give 508 and 508000.
    PI32(h, RedondeaCoordenada(ref.ancho * 25.4 / ref.pppX));
    PI32(h, RedondeaCoordenada(ref.alto * 25.4 / ref.pppY));
    P32(h, 0);
    P32(h, 0);
    P32(h, 0);
    PI32(h, RedondeaCoordenada(ref.ancho * 25400.0 / ref.pppX));
    PI32(h, RedondeaCoordenada(ref.alto * 25400.0 / ref.pppY));
    bytes_ = h + desc + registros_;
  } else {
    // A level still open for the clip is closed first, so every save in the file has its restore.
    if (recorteGuardadoWMF_) RegistroW(META_RESTOREDC, {-1});
    RegistroW(META_EOF, {});
    cerrado_ = true;
    std::string h;
    P16(h, 1);
    // The header length in words, matching the 18 bytes written here. The file size below is in
    // words too and includes them.
    P16(h, 9);
    P16(h, 0x0300);
    P32(h, static_cast<uint32_t>((kTamannoCabeceraWMF + registros_.size()) / 2));
    P16(h, static_cast<uint16_t>(objetos_.size()));
    P32(h, registroMaximo_);
    P16(h, 0);
    bytes_ = h + registros_;
  }
  return bytes_;
}
