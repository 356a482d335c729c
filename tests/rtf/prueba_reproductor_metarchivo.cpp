// The metafile player record by record: one small enhanced metafile per record kind the player
// knows (a few kinds need a record before them: a path, a clip), played upright and turned on the
// recording back end and on a raster; what draws is checked against the calls recorded. And
// clipping records whose rectangles are far larger than any device.
#include <gtest/gtest.h>

#include "platform/contexto_dispositivo.h"
#include "platform/destino_registro.h"
#include "platform/mapa_bits.h"
#include "platform/registros_metarchivo.h"
#include "rtf/imagen_wmf.h"
#include "rtf/reproductor_metarchivo.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

// Little-endian bytes of one record or of several.
struct Bytes {
  // A std::string holds the zero bytes a record is full of, so size() is the true byte count that
  // the size and offset fields rely on.
  std::string b;
  // Writes the low byte first by shifting, so the result does not depend on the host's byte order:
  // 0x00CC0020 becomes 20 00 CC 00. Like the other writers it returns the object, so the fields of
  // a record chain in file order.
  Bytes &U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  // Negative values go out in two's complement: -12 becomes F4 FF FF FF.
  Bytes &I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  Bytes &I16(int16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
    return *this;
  }
  // Copies the bit pattern of the float instead of converting its value: 1.0f is written as
  // 0x3F800000, not as the integer 1.
  Bytes &F32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return U32(v);
  }
  // Appends raw bytes with neither a length nor a terminator; the bitmap data goes through here
  // too, so the caller must write the count or size itself.
  Bytes &Texto(const std::string &t) {
    b += t;
    return *this;
  }
  // Adds zeros up to the next multiple of 4 and nothing when the size is one already: 10 bytes
  // become 12, 12 stay 12.
  Bytes &Relleno() {
    while (b.size() % 4) b += '\0';
    return *this;
  }
};

// A record: type, size, then the body (padded to 4 bytes).
std::string Registro(uint32_t tipo, Bytes cuerpo) {
  // Padding comes before the size is computed, so the size field includes it and the next record
  // starts on a 4-byte boundary. The body was passed by value, so the caller's bytes stay as they
  // were.
  cuerpo.Relleno();
  Bytes r;
  // The 8 counts the type and size fields themselves: a rectangle with four 32-bit values gives 8
  // + 16 = 24.
  r.U32(tipo).U32(static_cast<uint32_t>(8 + cuerpo.b.size()));
  return r.b + cuerpo.b;
}
// Shorthand for bodies made of 32-bit integers only. Without values it gives a bare 8-byte record,
// as for EMR_SAVEDC; bodies with floats or 16-bit fields need the overload above, to which this
// one hands its bytes.
std::string Registro(uint32_t tipo, std::initializer_list<int32_t> valores = {}) {
  Bytes c;
  for (int32_t v : valores) c.I32(v);
  return Registro(tipo, c);
}

// An enhanced metafile whose frame is `marco` hundredths of a millimetre square (100 × 100
// reference pixels by default, 1 pixel per millimetre), its header `cabecera` bytes long, with the
// records and an end record.
std::string Emf(const std::string &registros, uint32_t cabecera = kTamannoCabeceraEMF,
                int32_t marco = 10000) {
  Bytes h;
  // The header's own size is written before its bytes exist. The zero fill below makes it true,
  // provided `cabecera` is a multiple of 4 and not below the 88 bytes of fields written here.
  h.U32(EMR_HEADER).U32(cabecera);
  h.I32(0).I32(0).I32(99).I32(99);       // bounds, pixels
  h.I32(0).I32(0).I32(marco).I32(marco); // frame, hundredths of a millimetre
  h.U32(kFirmaEMF).U32(0x10000);
  // Three values after the 8 bytes of type and size make 20 bytes, and the last value repeats that
  // size, as the end record requires.
  const std::string fin = Registro(EMR_EOF, {0, 16, 20});
  // The total is taken from `cabecera` rather than from h, which is still incomplete at this
  // point. For the clipping test below: 108 + 24 + 20 = 152.
  h.U32(static_cast<uint32_t>(cabecera + registros.size() + fin.size()));
  // Eight handles leave room for the object indices 1 to 3 that the cases create and select.
  h.U32(3).I16(8).I16(0).U32(0).U32(0).U32(0); // records, handles, reserved, description, palette
  // 1000 pixels over 1000 millimetres fix the scale: a frame of 10000 hundredths is 100 mm, hence
  // 100 pixels, and one of 50000 is 500 pixels.
  h.I32(1000).I32(1000).I32(1000).I32(1000);   // reference device: pixels and millimetres
  while (h.b.size() < cabecera) h.U32(0);
  return h.b + registros + fin;
}

// Header and bits of a 2 × 2 bitmap of 24 bits: red, green / blue, white.
std::string CabeceraDIB() {
  // The fields add up to the 40 bytes announced first. The positive height means rows stored from
  // the bottom up, and the 16 is the size of the bits: two rows of 2 × 3 = 6 bytes, each padded to
  // 8.
  Bytes c;
  c.U32(40).I32(2).I32(2).I16(1).I16(24).U32(0).U32(16).I32(0).I32(0).U32(0).U32(0);
  return c.b;
}
// The lengths are given explicitly because the literals contain zero bytes, at which a plain
// conversion to string would stop. The first row is the lower one, blue and white.
std::string BitsDIB() {
  // Bottom-up rows, blue-green-red, each padded to 8 bytes.
  return std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8) +
         std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
}

// `xy` is a flat list of x, y pairs, so the point count is half its length. The caller must make
// `de16` agree with `tipo`, since nothing here ties the two together.
std::string Poli(uint32_t tipo, std::vector<int32_t> xy, bool de16) {
  Bytes c;
  // The bounds and the count stay 32 bits wide in the 16-bit kinds as well; just the coordinates
  // shrink.
  c.I32(0).I32(0).I32(100).I32(100).U32(static_cast<uint32_t>(xy.size() / 2));
  for (int32_t v : xy) de16 ? c.I16(static_cast<int16_t>(v)) : c.I32(v);
  return Registro(tipo, c);
}

// Two separate triangles in one record. Played as polylines the last call holds the second figure
// alone, starting at (60, 60); played as polygons a single call carries both, with the counts {3,
// 3}.
std::string PoliPoli(uint32_t tipo, bool de16) {
  Bytes c;
  // After the bounds come the number of figures (2), the points in total (6) and the points of
  // each figure (3 and 3). The total must equal the sum of the counts.
  c.I32(0).I32(0).I32(100).I32(100).U32(2).U32(6).U32(3).U32(3);
  for (int32_t v : {10, 10, 40, 10, 40, 40, 60, 60, 90, 60, 90, 90})
    de16 ? c.I16(static_cast<int16_t>(v)) : c.I32(v);
  return Registro(tipo, c);
}

// The same four letters in either width. The wide literal needs its length of 8, because each
// letter is followed by a zero byte.
std::string TextoExt(bool ancho) {
  const std::string texto = ancho ? std::string("H\0o\0l\0a\0", 8) : std::string("Hola");
  Bytes c;
  c.I32(0).I32(0).I32(100).I32(100).U32(1).F32(1).F32(1); // bounds, graphics mode, scales
  // The count is in characters, so it is 4 for both kinds although the wide text takes 8 bytes.
  // The offset 76 runs from the start of the record: 8 bytes of type and size plus the 68 written
  // before the text. A field added here would have to move it.
  c.I32(30).I32(40).U32(4).U32(76).U32(0);                // reference, characters, offset, options
  c.I32(0).I32(0).I32(0).I32(0).U32(0);                   // rectangle, no spacing
  return Registro(ancho ? EMR_EXTTEXTOUTW : EMR_EXTTEXTOUTA, c.Texto(texto));
}

// Stretches the 2 × 2 bitmap to 40 × 20 reference pixels at (20, 30), the corner its case looks
// for at twice the size.
std::string EstiraDIB() {
  const std::string cab = CabeceraDIB(), bits = BitsDIB();
  Bytes c;
  c.I32(0).I32(0).I32(100).I32(100).I32(20).I32(30).I32(0).I32(0).I32(2).I32(2);
  // Offsets are measured from the start of the record: 8 + 72 bytes of fixed fields put the bitmap
  // header at 80, and its 40 bytes put the bits at 120.
  c.U32(80)
      .U32(static_cast<uint32_t>(cab.size()))
      .U32(static_cast<uint32_t>(80 + cab.size()))
      .U32(static_cast<uint32_t>(bits.size()));
  c.U32(0).U32(0x00CC0020).I32(40).I32(20); // DIB colours, SRCCOPY, destination size
  return Registro(EMR_STRETCHDIBITS, c.Texto(cab + bits));
}

// Builds two record kinds from one shared layout: a pattern fill without a source, or a stretched
// copy of the bitmap. The player is expected to turn the first into RellenaPatron and the second
// into TransfiereBloque.
std::string Blt(bool estira) {
  Bytes c;
  c.I32(0).I32(0).I32(100).I32(100).I32(10).I32(10).I32(30).I32(20);       // bounds, destination
  c.U32(estira ? 0x00CC0020 : 0x00F00021).I32(0).I32(0);                   // SRCCOPY / PATCOPY, source
  c.F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0);               // source transform, colour, usage
  // Zero offsets and sizes tell that no bitmap follows. That is enough for PATCOPY, which paints
  // with the current brush and reads no source.
  if (!estira) return Registro(EMR_BITBLT, c.U32(0).U32(0).U32(0).U32(0)); // no bitmap: a fill
  const std::string cab = CabeceraDIB(), bits = BitsDIB();
  // This kind ends with the source width and height, 8 bytes more than the plain fill, so the
  // bitmap header starts at 108 instead of 100 and the bits at 148.
  c.U32(108)
      .U32(static_cast<uint32_t>(cab.size()))
      .U32(static_cast<uint32_t>(108 + cab.size()))
      .U32(static_cast<uint32_t>(bits.size()))
      .I32(2)
      .I32(2);
  return Registro(EMR_STRETCHBLT, c.Texto(cab + bits));
}

std::string Fuente() {
  Bytes c;
  // The index 1 is what the case selects later. The height of -12 is negative, which asks for a
  // character height rather than a cell height, and it must come out as -24 at twice the size.
  c.U32(1).I32(-12).I32(0).I32(0).I32(0).I32(700).U32(0).U32(0); // index, height … weight, flags
  c.Texto(std::string("A\0r\0i\0a\0l\0", 10));
  while (c.b.size() < 4 + 92) c.b += '\0';
  // The fill above brought the body to 96 bytes, the 4 of the index and the 92 of a LOGFONTW; its
  // zeros also end the face name.
  return Registro(EMR_EXTCREATEFONTINDIRECTW, c);
}

std::string RegionRecorte(int32_t modo) {
  Bytes c;
  // 48 bytes of region data are the 32 of the region header plus 16 for its one rectangle. A
  // second rectangle would change this size as well as the count and byte size in the header.
  c.U32(48).I32(modo);                                             // data size, mode
  c.U32(32).U32(1).U32(1).U32(16).I32(20).I32(20).I32(60).I32(60); // region header and bounds
  c.I32(20).I32(20).I32(60).I32(60);                               // one rectangle, reference pixels
  return Registro(EMR_EXTSELECTCLIPRGN, c);
}

// The figure that makes a state change visible. Without any change it lands on (20, 40) to (120,
// 160) when played upright, which the expected numbers in the cases start from.
const std::string kRectangulo = Registro(EMR_RECTANGLE, {10, 20, 60, 80});
// A finished path that has drawn nothing yet; a fill, stroke or clip record has to follow. It is
// built from kRectangulo during start-up, so it must stay below it in the file.
const std::string kCamino = Registro(EMR_BEGINPATH) + kRectangulo + Registro(EMR_ENDPATH);

struct Caso {
  const char *nombre;
  // Used for the coverage check alone. What gets played is `registros`, so a wrong kind here would
  // go unnoticed when the record runs.
  uint32_t tipo;         // the kind under test (the table must cover every kind the player knows)
  std::string registros; // the record, with what it needs before it or to show its effect
  // Compared with the last call because a record may cause several, as two polylines do. With ""
  // the test demands that no call at all was recorded.
  const char *llamada;   // the last call recorded; "" when nothing may draw
  // Further checks on that last call, run for the upright play only, so they can use exact device
  // pixels. When left out, the name of the call and its position on the picture are enough.
  std::function<void(const LlamadaDibujo &)> comprueba = nullptr;
};

// Reference pixel (x, y) of the picture on the 200 × 200 upright play: twice the size.
POINT Dos(int32_t x, int32_t y) { return POINT{2 * x, 2 * y}; }

std::vector<Caso> Casos() {
  // Records that merely change state draw nothing, so a rectangle follows and its recorded call
  // shows the new state or the shifted corners. With the window origin at 10 the left edge is (10
  // - 10) × 2 = 0; with the viewport origin at 5 it is (10 + 5) × 2 = 30.
  auto conRectangulo = [](const std::string &r) { return r + kRectangulo; };
  // Order does not matter here, since each case is played as a metafile of its own. Cases that
  // create an object must also select it by the same index before drawing, and the deleted brush
  // is selected again on purpose to see that its colour does not come back.
  std::vector<Caso> c = {
      {"SETMAPMODE", EMR_SETMAPMODE, Registro(EMR_SETMAPMODE, {MM_ANISOTROPIC}), ""},
      {"SETWINDOWEXTEX", EMR_SETWINDOWEXTEX,
       Registro(EMR_SETMAPMODE, {MM_ANISOTROPIC}) + Registro(EMR_SETWINDOWEXTEX, {200, 200}) +
           Registro(EMR_SETVIEWPORTEXTEX, {100, 100}) + kRectangulo,
       "Rectangulo", [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos[1].x, 60); }},  // half size
      {"SETVIEWPORTEXTEX", EMR_SETVIEWPORTEXTEX, Registro(EMR_SETVIEWPORTEXTEX, {100, 100}), ""},
      {"SETWINDOWORGEX", EMR_SETWINDOWORGEX, conRectangulo(Registro(EMR_SETWINDOWORGEX, {10, 0})), "Rectangulo",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos[0].x, 0); }},
      {"SETVIEWPORTORGEX", EMR_SETVIEWPORTORGEX, conRectangulo(Registro(EMR_SETVIEWPORTORGEX, {5, 0})), "Rectangulo",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos[0].x, 30); }},
      {"SCALEWINDOWEXTEX", EMR_SCALEWINDOWEXTEX, Registro(EMR_SCALEWINDOWEXTEX, {2, 1, 2, 1}), ""},
      {"SCALEVIEWPORTEXTEX", EMR_SCALEVIEWPORTEXTEX, Registro(EMR_SCALEVIEWPORTEXTEX, {0, 1, 2, 1}), ""},
      {"SETWORLDTRANSFORM", EMR_SETWORLDTRANSFORM,
       conRectangulo(Registro(EMR_SETWORLDTRANSFORM, Bytes().F32(1).F32(0).F32(0).F32(1).F32(20).F32(0))),
       "Rectangulo", [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos[0].x, 60); }},
      {"MODIFYWORLDTRANSFORM", EMR_MODIFYWORLDTRANSFORM,
       conRectangulo(Registro(EMR_MODIFYWORLDTRANSFORM, Bytes().F32(0.5f).F32(0).F32(0).F32(0.5f).F32(0).F32(0).U32(4))),
       "Rectangulo", [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos[1].y, 80); }},
      {"SETBKMODE", EMR_SETBKMODE, conRectangulo(Registro(EMR_SETBKMODE, {TRANSPARENT})), "Rectangulo",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.estado.modoFondo, TRANSPARENT); }},
      {"SETPOLYFILLMODE", EMR_SETPOLYFILLMODE, conRectangulo(Registro(EMR_SETPOLYFILLMODE, {WINDING})), "Rectangulo",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.estado.modoRellenoPoligono, WINDING); }},
      {"SETROP2", EMR_SETROP2, conRectangulo(Registro(EMR_SETROP2, {R2_NOT})), "Rectangulo",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.estado.modoMezcla, R2_NOT); }},
      {"SETTEXTALIGN", EMR_SETTEXTALIGN, Registro(EMR_SETTEXTALIGN, {TA_BASELINE}) + TextoExt(true), "Texto",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.estado.alineacionTexto, static_cast<uint32_t>(TA_BASELINE)); }},
      {"SETTEXTCOLOR", EMR_SETTEXTCOLOR, Registro(EMR_SETTEXTCOLOR, {0x0000FF}) + TextoExt(true), "Texto",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.estado.colorTexto, 0x0000FFu); }},
      {"SETBKCOLOR", EMR_SETBKCOLOR, Registro(EMR_SETBKCOLOR, {0x00FF00}) + TextoExt(false), "Texto",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.estado.colorFondo, 0x00FF00u); }},
      {"MOVETOEX", EMR_MOVETOEX, Registro(EMR_MOVETOEX, {10, 10}), ""},
      {"LINETO", EMR_LINETO, Registro(EMR_MOVETOEX, {10, 10}) + Registro(EMR_LINETO, {50, 60}), "Linea",
       [](const LlamadaDibujo &l) {
         // The assertion leaves the lambda when the count is wrong, so the indexing below stays in
         // range. The start point comes from the move record, not from the line record.
         ASSERT_EQ(l.puntos.size(), 2u);
         EXPECT_EQ(l.puntos[0], Dos(10, 10));
         EXPECT_EQ(l.puntos[1], Dos(50, 60));
       }},
      {"SAVEDC", EMR_SAVEDC, Registro(EMR_SAVEDC), ""},
      {"RESTOREDC", EMR_RESTOREDC,
       Registro(EMR_SAVEDC) + Registro(EMR_SETBKMODE, {TRANSPARENT}) + Registro(EMR_RESTOREDC, {-1}) + kRectangulo,
       "Rectangulo", [](const LlamadaDibujo &l) { EXPECT_EQ(l.estado.modoFondo, OPAQUE); }},
      {"SELECTOBJECT", EMR_SELECTOBJECT,
       conRectangulo(Registro(EMR_SELECTOBJECT, {static_cast<int32_t>(kObjetoStock | STOCK_NULL_PEN)})), "Rectangulo",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.estado.pluma.estilo, PS_NULL); }},
      {"CREATEPEN", EMR_CREATEPEN,
       Registro(EMR_CREATEPEN, {1, PS_DASH, 0, 0, 0x0000FF}) + Registro(EMR_SELECTOBJECT, {1}) + kRectangulo,
       "Rectangulo", [](const LlamadaDibujo &l) {
         // Style and colour come from the pen created under index 1. Colours carry red in the low
         // byte, so 0x0000FF is red.
         EXPECT_EQ(l.estado.pluma.estilo, PS_DASH);
         EXPECT_EQ(l.estado.pluma.color, 0x0000FFu);
       }},
      {"EXTCREATEPEN", EMR_EXTCREATEPEN,
       Registro(EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, PS_SOLID, 3, BS_SOLID, 0x00FF00, 0, 0}) +
           Registro(EMR_SELECTOBJECT, {1}) + kRectangulo,
       "Rectangulo", [](const LlamadaDibujo &l) {
         EXPECT_EQ(l.estado.pluma.color, 0x00FF00u);
         EXPECT_EQ(l.estado.pluma.ancho, 6);  // 3 picture pixels at twice the size
       }},
      {"CREATEBRUSHINDIRECT", EMR_CREATEBRUSHINDIRECT,
       Registro(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, 0xFF0000, 0}) + Registro(EMR_SELECTOBJECT, {2}) + kRectangulo,
       "Rectangulo", [](const LlamadaDibujo &l) { EXPECT_EQ(l.estado.brocha.color, 0xFF0000u); }},
      {"DELETEOBJECT", EMR_DELETEOBJECT,
       Registro(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, 0xFF0000, 0}) + Registro(EMR_DELETEOBJECT, {2}) +
           Registro(EMR_SELECTOBJECT, {2}) + kRectangulo,
       "Rectangulo", [](const LlamadaDibujo &l) { EXPECT_NE(l.estado.brocha.color, 0xFF0000u); }},
      {"CREATEDIBPATTERNBRUSHPT", EMR_CREATEDIBPATTERNBRUSHPT,
       Registro(EMR_CREATEDIBPATTERNBRUSHPT, {3, 0, 0, 0, 0, 0}) + Registro(EMR_SELECTOBJECT, {3}) + kRectangulo,
       "Rectangulo", [](const LlamadaDibujo &l) { EXPECT_EQ(l.estado.brocha.color, 0x808080u); }},
      {"EXTCREATEFONTINDIRECTW", EMR_EXTCREATEFONTINDIRECTW, Fuente() + Registro(EMR_SELECTOBJECT, {1}) + TextoExt(true),
       "Texto", [](const LlamadaDibujo &l) {
         // The face name was stored as 16-bit characters and padded with zeros; the player must
         // hand it on as plain text without them.
         EXPECT_EQ(l.estado.fuente.cara, "Arial");
         EXPECT_EQ(l.estado.fuente.alto, -24);
       }},
      {"RECTANGLE", EMR_RECTANGLE, kRectangulo, "Rectangulo",
       [](const LlamadaDibujo &l) {
         // Both corners are checked, and the count first, because a rectangle is recorded as its
         // two opposite corners.
         ASSERT_EQ(l.puntos.size(), 2u);
         EXPECT_EQ(l.puntos[0], Dos(10, 20));
         EXPECT_EQ(l.puntos[1], Dos(60, 80));
       }},
      {"ELLIPSE", EMR_ELLIPSE, Registro(EMR_ELLIPSE, {10, 20, 60, 80}), "Elipse",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos[1], Dos(60, 80)); }},
      {"ROUNDRECT", EMR_ROUNDRECT, Registro(EMR_ROUNDRECT, {10, 20, 60, 80, 10, 10}), "Poligono"},
      {"ARC", EMR_ARC, Registro(EMR_ARC, {10, 10, 90, 90, 90, 50, 50, 10}), "Arco"},
      {"CHORD", EMR_CHORD, Registro(EMR_CHORD, {10, 10, 90, 90, 90, 50, 50, 10}), "Cuerda"},
      {"PIE", EMR_PIE, Registro(EMR_PIE, {10, 10, 90, 90, 90, 50, 50, 10}), "Tarta"},
      {"ARCTO", EMR_ARCTO, Registro(EMR_ARCTO, {10, 10, 90, 90, 90, 50, 50, 10}), "Arco"},
      {"SETPIXELV", EMR_SETPIXELV, Registro(EMR_SETPIXELV, {30, 40, 0x0000FF}), "PonPixel",
       [](const LlamadaDibujo &l) {
         // at() throws on an empty list, which fails the test instead of reading out of range.
         EXPECT_EQ(l.puntos.at(0), Dos(30, 40));
         EXPECT_EQ(l.color, 0x0000FFu);
       }},
      {"POLYLINE", EMR_POLYLINE, Poli(EMR_POLYLINE, {10, 10, 50, 10, 50, 50}, false), "Polilinea",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos.size(), 3u); }},
      {"POLYGON", EMR_POLYGON, Poli(EMR_POLYGON, {10, 10, 50, 10, 50, 50}, false), "Poligono"},
      {"POLYBEZIER", EMR_POLYBEZIER, Poli(EMR_POLYBEZIER, {10, 10, 30, 0, 60, 90, 90, 90}, false), "Polilinea",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos.back(), Dos(90, 90)); }},
      {"POLYLINETO", EMR_POLYLINETO, Poli(EMR_POLYLINETO, {50, 10, 50, 50}, false), "Polilinea",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos.size(), 3u); }},  // from the current position
      {"POLYBEZIERTO", EMR_POLYBEZIERTO, Poli(EMR_POLYBEZIERTO, {30, 0, 60, 90, 90, 90}, false), "Polilinea"},
      {"POLYLINE16", EMR_POLYLINE16, Poli(EMR_POLYLINE16, {10, 10, 50, 10, 50, 50}, true), "Polilinea",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos.at(2), Dos(50, 50)); }},
      {"POLYGON16", EMR_POLYGON16, Poli(EMR_POLYGON16, {10, 10, 50, 10, 50, 50}, true), "Poligono"},
      {"POLYBEZIER16", EMR_POLYBEZIER16, Poli(EMR_POLYBEZIER16, {10, 10, 30, 0, 60, 90, 90, 90}, true), "Polilinea"},
      {"POLYLINETO16", EMR_POLYLINETO16, Poli(EMR_POLYLINETO16, {50, 10, 50, 50}, true), "Polilinea"},
      {"POLYBEZIERTO16", EMR_POLYBEZIERTO16, Poli(EMR_POLYBEZIERTO16, {30, 0, 60, 90, 90, 90}, true), "Polilinea"},
      {"POLYPOLYLINE", EMR_POLYPOLYLINE, PoliPoli(EMR_POLYPOLYLINE, false), "Polilinea",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos.at(0), Dos(60, 60)); }},  // the second figure
      {"POLYPOLYGON", EMR_POLYPOLYGON, PoliPoli(EMR_POLYPOLYGON, false), "Poligono",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.cuentas, (std::vector<int>{3, 3})); }},
      {"POLYPOLYLINE16", EMR_POLYPOLYLINE16, PoliPoli(EMR_POLYPOLYLINE16, true), "Polilinea"},
      {"POLYPOLYGON16", EMR_POLYPOLYGON16, PoliPoli(EMR_POLYPOLYGON16, true), "Poligono",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.cuentas, (std::vector<int>{3, 3})); }},
      {"BEGINPATH", EMR_BEGINPATH, Registro(EMR_BEGINPATH) + kRectangulo, ""},  // the figure goes into the path
      {"ENDPATH", EMR_ENDPATH, kCamino, ""},
      {"ABORTPATH", EMR_ABORTPATH,
       Registro(EMR_BEGINPATH) + kRectangulo + Registro(EMR_ABORTPATH) + Registro(EMR_FILLPATH, {0, 0, 0, 0}), ""},
      {"CLOSEFIGURE", EMR_CLOSEFIGURE,
       Registro(EMR_BEGINPATH) + Poli(EMR_POLYLINE, {10, 10, 50, 10, 50, 50}, false) + Registro(EMR_CLOSEFIGURE) +
           Registro(EMR_ENDPATH) + Registro(EMR_STROKEPATH, {0, 0, 0, 0}),
       "Polilinea", [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos.size(), 4u); }},  // back to the start
      {"FILLPATH", EMR_FILLPATH, kCamino + Registro(EMR_FILLPATH, {0, 0, 0, 0}), "Poligono",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.estado.pluma.estilo, PS_NULL); }},
      {"STROKEPATH", EMR_STROKEPATH, kCamino + Registro(EMR_STROKEPATH, {0, 0, 0, 0}), "Polilinea"},
      {"STROKEANDFILLPATH", EMR_STROKEANDFILLPATH, kCamino + Registro(EMR_STROKEANDFILLPATH, {0, 0, 0, 0}),
       "Poligono", [](const LlamadaDibujo &l) { EXPECT_NE(l.estado.pluma.estilo, PS_NULL); }},
      {"SELECTCLIPPATH", 67, kCamino + Registro(67, {RGN_COPY}) + Registro(EMR_ELLIPSE, {0, 0, 100, 100}), "Elipse",
       [](const LlamadaDibujo &l) {
         // The path's rectangle covers (20, 40) to (120, 160) on the device, so (70, 100) lies
         // inside and (150, 100) to its right. The ellipse is there to carry the clip into a
         // recorded call.
         ASSERT_TRUE(l.estado.hayRecorte);
         EXPECT_TRUE(l.estado.recorte.ContienePunto(70, 100));
         EXPECT_FALSE(l.estado.recorte.ContienePunto(150, 100));
       }},
      {"INTERSECTCLIPRECT", EMR_INTERSECTCLIPRECT,
       Registro(EMR_INTERSECTCLIPRECT, {10, 10, 50, 50}) + Registro(EMR_ELLIPSE, {0, 0, 100, 100}), "Elipse",
       [](const LlamadaDibujo &l) {
         // 10 to 50 becomes 20 to 100 on the device: (50, 50) is kept and (150, 150) cut off.
         ASSERT_TRUE(l.estado.hayRecorte);
         EXPECT_TRUE(l.estado.recorte.ContienePunto(50, 50));
         EXPECT_FALSE(l.estado.recorte.ContienePunto(150, 150));
       }},
      {"EXCLUDECLIPRECT", EMR_EXCLUDECLIPRECT,
       Registro(EMR_EXCLUDECLIPRECT, {10, 10, 50, 50}) + Registro(EMR_ELLIPSE, {0, 0, 100, 100}), "Elipse",
       [](const LlamadaDibujo &l) {
         // The same rectangle and points as in the intersection, with the answers swapped. No clip
         // was set before, so the exclusion has to start from the whole drawing area and still
         // leave a clip behind.
         ASSERT_TRUE(l.estado.hayRecorte);
         EXPECT_FALSE(l.estado.recorte.ContienePunto(50, 50));
         EXPECT_TRUE(l.estado.recorte.ContienePunto(150, 150));
       }},
      {"EXTSELECTCLIPRGN", EMR_EXTSELECTCLIPRGN, conRectangulo(RegionRecorte(RGN_COPY)), "Rectangulo",
       [](const LlamadaDibujo &l) {
         // The region's 20 to 60 becomes 40 to 120 on the device, so (80, 80) is inside and (20,
         // 20) outside.
         ASSERT_TRUE(l.estado.hayRecorte);
         EXPECT_TRUE(l.estado.recorte.ContienePunto(80, 80));
         EXPECT_FALSE(l.estado.recorte.ContienePunto(20, 20));
       }},
      {"EXTTEXTOUTA", EMR_EXTTEXTOUTA, TextoExt(false), "Texto",
       [](const LlamadaDibujo &l) {
         // The recorded text is the same for the narrow and the wide record, so both cases compare
         // with one plain string.
         EXPECT_EQ(l.texto, "Hola");
         EXPECT_EQ(l.puntos.at(0), Dos(30, 40));
       }},
      {"EXTTEXTOUTW", EMR_EXTTEXTOUTW, TextoExt(true), "Texto", [](const LlamadaDibujo &l) { EXPECT_EQ(l.texto, "Hola"); }},
      {"STRETCHDIBITS", EMR_STRETCHDIBITS, EstiraDIB(), "TransfiereBloque",
       [](const LlamadaDibujo &l) { EXPECT_EQ(l.puntos.at(0), Dos(20, 30)); }},
      {"BITBLT", EMR_BITBLT, Blt(false), "RellenaPatron"},
      {"STRETCHBLT", EMR_STRETCHBLT, Blt(true), "TransfiereBloque"},
  };
  return c;
}

// Plays one metafile on a fresh recorder and, when `raster` is not null, on that bitmap too. Only
// the recorder's calls are returned; the pixels stay in the raster for the caller to read.
std::vector<LlamadaDibujo> Juega(const std::string &emf, const TransformacionMetarchivo &t,
                                 MapaBits *raster) {
  // The picture has its own release function, so the pointer carries it as deleter and the picture
  // is freed on the early return as well.
  std::unique_ptr<ImagenWMF, void (*)(ImagenWMF *)> imagen(CreaImagenWMFDatos(emf), LiberaImagenWMF);
  // ASSERT_ macros cannot be used in a function that returns a value. This records the failure and
  // the next line leaves with an empty list, before a null picture is dereferenced.
  EXPECT_TRUE(imagen);
  if (!imagen) return {};
  CaracteristicasDispositivo c;
  // The recorder gets the size of the 200 × 200 rasters used by the tests, so both plays map the
  // picture to the same pixels.
  c.ancho = c.alto = 200;
  // Declared before the context that draws into it, so it is destroyed after it.
  DestinoRegistro registro(c);
  ContextoDispositivo dc(registro);
  ReproduceMetarchivo(dc, *imagen, t);
  if (raster) ReproduceMetarchivo(raster->Contexto(), *imagen, t);
  return registro.Llamadas();
}

} // namespace

// First checks that the table has a case for each listed kind, then plays each case upright, where
// the last call is compared in detail, and turned, where only drawing or not drawing and the range
// of the points are compared. A kind added to the player needs an entry in both the table and the
// list.
TEST(ReproductorMetarchivo, CadaRegistroConocidoSeReproduce) {
  const std::vector<Caso> casos = Casos();
  std::set<uint32_t> tipos;
  for (const Caso &c : casos) tipos.insert(c.tipo);
  // Every kind of the record list (the header and end records frame every case).
  for (uint32_t t : std::initializer_list<uint32_t>{EMR_SETMAPMODE,
                                                    EMR_SETWINDOWEXTEX,
                                                    EMR_SETVIEWPORTEXTEX,
                                                    EMR_SETWINDOWORGEX,
                                                    EMR_SETVIEWPORTORGEX,
                                                    EMR_SCALEWINDOWEXTEX,
                                                    EMR_SCALEVIEWPORTEXTEX,
                                                    EMR_SETWORLDTRANSFORM,
                                                    EMR_MODIFYWORLDTRANSFORM,
                                                    EMR_SETBKMODE,
                                                    EMR_SETPOLYFILLMODE,
                                                    EMR_SETROP2,
                                                    EMR_SETTEXTALIGN,
                                                    EMR_SETTEXTCOLOR,
                                                    EMR_SETBKCOLOR,
                                                    EMR_MOVETOEX,
                                                    EMR_LINETO,
                                                    EMR_SAVEDC,
                                                    EMR_RESTOREDC,
                                                    EMR_SELECTOBJECT,
                                                    EMR_DELETEOBJECT,
                                                    EMR_CREATEPEN,
                                                    EMR_EXTCREATEPEN,
                                                    EMR_CREATEBRUSHINDIRECT,
                                                    EMR_CREATEDIBPATTERNBRUSHPT,
                                                    EMR_EXTCREATEFONTINDIRECTW,
                                                    EMR_RECTANGLE,
                                                    EMR_ELLIPSE,
                                                    EMR_ROUNDRECT,
                                                    EMR_ARC,
                                                    EMR_CHORD,
                                                    EMR_PIE,
                                                    EMR_ARCTO,
                                                    EMR_SETPIXELV,
                                                    EMR_POLYLINE,
                                                    EMR_POLYGON,
                                                    EMR_POLYBEZIER,
                                                    EMR_POLYLINETO,
                                                    EMR_POLYBEZIERTO,
                                                    EMR_POLYLINE16,
                                                    EMR_POLYGON16,
                                                    EMR_POLYBEZIER16,
                                                    EMR_POLYLINETO16,
                                                    EMR_POLYBEZIERTO16,
                                                    EMR_POLYPOLYLINE,
                                                    EMR_POLYPOLYGON,
                                                    EMR_POLYPOLYLINE16,
                                                    EMR_POLYPOLYGON16,
                                                    EMR_BEGINPATH,
                                                    EMR_ENDPATH,
                                                    EMR_ABORTPATH,
                                                    EMR_CLOSEFIGURE,
                                                    EMR_FILLPATH,
                                                    EMR_STROKEPATH,
                                                    EMR_STROKEANDFILLPATH,
                                                    67u,
                                                    EMR_INTERSECTCLIPRECT,
                                                    EMR_EXCLUDECLIPRECT,
                                                    EMR_EXTSELECTCLIPRGN,
                                                    EMR_EXTTEXTOUTA,
                                                    EMR_EXTTEXTOUTW,
                                                    EMR_STRETCHDIBITS,
                                                    EMR_BITBLT,
                                                    EMR_STRETCHBLT})
    EXPECT_TRUE(tipos.count(t)) << "record kind " << t << " has no case";

  // Maps the whole picture to 200 × 200 device pixels: with 100 reference pixels across, pixel 50
  // lands on 100.
  const TransformacionMetarchivo recto{200, 0, 0, 200, 0, 0};
  // Turned by 30 degrees about the box's corner, moved to stay on the device.
  const TransformacionMetarchivo girado{173.2, 100, -100, 173.2, 100, 0};
  // Shared by the cases and not read in this test; it makes the raster back end run the same
  // records. Drawings pile up on it, so its pixels say nothing about a single case.
  MapaBits raster(200, 200);
  for (const Caso &c : casos) {
    // Adds the case name to failures raised further down, including those inside Juega and in the
    // case's own checks.
    SCOPED_TRACE(c.nombre);
    const std::string emf = Emf(c.registros);
    const auto llamadas = Juega(emf, recto, &raster);
    if (*c.llamada == '\0') {
      // The message is evaluated only when the check fails, so front() is not called on an empty
      // list.
      EXPECT_TRUE(llamadas.empty()) << llamadas.front().operacion;
    } else {
      // Guards back() below. Being an assertion, it ends the whole test, so the cases after this
      // one are not played.
      ASSERT_FALSE(llamadas.empty());
      const LlamadaDibujo &l = llamadas.back();
      EXPECT_EQ(l.operacion, c.llamada);
      // Whatever it draws lies on the picture's 200 × 200 pixels.
      for (const POINT &p : l.puntos) {
        // One pixel of slack on each side of 0 to 200 for rounding and for edges that lie on the
        // border.
        EXPECT_GE(p.x, -1);
        EXPECT_LE(p.x, 201);
        EXPECT_GE(p.y, -1);
        EXPECT_LE(p.y, 201);
      }
      if (c.comprueba) c.comprueba(l);
    }
    // Turned, the same records draw as well (figures become polygons) and stay on the device.
    const auto giradas = Juega(emf, girado, &raster);
    // Names are not compared here, because a turned rectangle is no longer recorded as one. What
    // must hold is that turning neither loses a drawing nor creates one.
    EXPECT_EQ(giradas.empty(), *c.llamada == '\0');
    for (const LlamadaDibujo &l : giradas)
      for (const POINT &p : l.puntos) {
        // The turned box keeps its side of 200, but its corners reach from 0 to about 273 in both
        // directions, so the limits are wider than in the upright play.
        EXPECT_GE(p.x, -110);
        EXPECT_LE(p.x, 310);
        EXPECT_GE(p.y, -10);
        EXPECT_LE(p.y, 310);
      }
  }
}

// A 152-byte picture whose one clipping record excludes a rectangle of 262,000 × 61,000 units
// (its frame 500 pixels across, played at 0.4 device pixels to the unit): built at full size, the
// turned clip took half a minute and a gigabyte. Built on the device's pixels only, it plays at
// once and what follows it is clipped as the record says.
TEST(ReproductorMetarchivo, RecorteEnormeGiradoSeLimitaAlDispositivo) {
  const std::string exclusion = Registro(EMR_EXCLUDECLIPRECT, {-131000, -30500, 131000, 30500});
  // The longer frame gives 500 reference pixels, so on 200 device pixels a unit measures 200 / 500
  // = 0.4.
  const std::string emf = Emf(exclusion, 108, 50000);
  // Header 108, clipping record 24 and end record 20. The check keeps the example at the size
  // described above should the builders change.
  ASSERT_EQ(emf.size(), 152u);
  const TransformacionMetarchivo girado{173.2, 100, -100, 173.2, 100, 0};
  MapaBits raster(200, 200);
  // A clipping record draws nothing by itself, so the recorder must stay empty.
  EXPECT_TRUE(Juega(emf, girado, &raster).empty());

  // The excluded rectangle covers the whole picture: a filled rectangle after it paints nothing,
  // while without the clip it paints.
  const std::string relleno = Registro(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x0000FF, 0}) +
                              Registro(EMR_SELECTOBJECT, {1}) + Registro(EMR_RECTANGLE, {10, 10, 490, 490});
  // Counts the pixels that are exactly red, each comparison adding 0 or 1. The fill colour
  // 0x0000FF used above is the same value as RGB(255, 0, 0).
  auto rojos = [](const MapaBits &m) {
    int n = 0;
    for (int y = 0; y < m.Alto(); ++y)
      for (int x = 0; x < m.Ancho(); ++x) n += m.LeePixel(x, y) == RGB(255, 0, 0);
    return n;
  };
  for (const TransformacionMetarchivo &t : {girado, TransformacionMetarchivo{200, 0, 0, 200, 0, 0}}) {
    // New bitmaps for each transformation, so red from one pass cannot be counted in the next.
    MapaBits recortado(200, 200), libre(200, 200);
    // Both start out white, so any red found later was painted by the metafile.
    recortado.Contexto().RellenaRectangulo(RECT{0, 0, 200, 200}, CreaBrochaSolida(0xFFFFFF));
    libre.Contexto().RellenaRectangulo(RECT{0, 0, 200, 200}, CreaBrochaSolida(0xFFFFFF));
    // The exclusion comes first because a clip acts on what is drawn after it.
    const auto llamadas = Juega(Emf(exclusion + relleno, 108, 50000), t, &recortado);
    // The clipped rectangle still reaches the recorder as a call, with the clip in its state; it
    // is the raster that shows the effect on pixels.
    ASSERT_FALSE(llamadas.empty());
    // The exclusion removes the whole picture, and the clip must then remain set but empty.
    // Dropping an empty clip would mean no clipping, and the rectangle would be painted in full.
    ASSERT_TRUE(llamadas.back().estado.hayRecorte);
    // The middle of the device; upright it is the unit (250, 250), well within the excluded
    // rectangle.
    EXPECT_FALSE(llamadas.back().estado.recorte.ContienePunto(100, 100));
    EXPECT_EQ(rojos(recortado), 0);
    // The control play without the exclusion. Its calls are ignored, as only the pixels matter.
    Juega(Emf(relleno, 108, 50000), t, &libre);
    // Shows that the zero above is due to the clip and not to a rectangle that fails to draw.
    // Upright it covers about 192 × 192 pixels, since 480 × 0.4 = 192, so 1000 leaves a wide
    // margin for the outline and for what the turn pushes off the device.
    EXPECT_GT(rojos(libre), 1000);
  }
}
