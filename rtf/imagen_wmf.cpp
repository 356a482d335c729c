/*
 * Loads, records and plays Windows metafile pictures: EMF, placeable WMF and plain WMF. Bytes from
 * memory, a file or a resource all pass through ReconoceImagenWMF, which finds the format, copies
 * the headers and checks the records. A recording starts in CreaImagenWMF, is drawn on the context
 * from ObtenDCImagenWMF and becomes the same kind of data in CierraImagenWMF. Both drawing
 * functions need hayMetarchivo, which the record check sets, and hand ReproduceMetarchivo a
 * transform from the unit square to device units. Pictures travel as raw pointers that the caller
 * frees with LiberaImagenWMF.
 */
#include "rtf/imagen_wmf.h"

#include "platform/contexto_dispositivo.h"
#include "platform/destino_metarchivo.h"
#include "platform/modulo_idioma.h"
#include "platform/registros_metarchivo.h"
#include "rtf/reproductor_metarchivo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

// What exists only while a picture is being recorded. The context draws on destino, so it is
// declared after it and is therefore destroyed first.
struct GrabacionImagenWMF {
  std::unique_ptr<DestinoMetarchivo> destino;
  std::unique_ptr<ContextoDispositivo> dc;
  std::string fichero;
  RECT limites{};
};

// Constructor and destructor are defined here because the owned GrabacionImagenWMF is a complete
// type only in this file.
ImagenWMF::ImagenWMF() = default;
ImagenWMF::~ImagenWMF() = default;

// The view covers the metafile proper, without a placeable header or bytes past its declared end.
// It points into datos and dies when datos changes.
std::string_view ImagenWMF::Bits() const {
  return std::string_view(datos).substr(static_cast<size_t>(desplazamientoBits),
                                        static_cast<size_t>(tamannoBits));
}

namespace {
// Little-endian read. The caller guarantees four bytes from p; going through uint8_t stops a
// negative char from spreading its sign over the higher bytes.
uint32_t L32(std::string_view b, size_t p) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[p])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[p + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[p + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[p + 3])) << 24;
}
uint16_t L16(std::string_view b, size_t p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[p]) | static_cast<uint8_t>(b[p + 1]) << 8);
}
void E16(uint8_t *d, uint16_t v) {
  d[0] = static_cast<uint8_t>(v & 0xFF);
  d[1] = static_cast<uint8_t>(v >> 8);
}
// The limit also keeps every size within the int32_t of tamannoBits.
constexpr size_t kMaximoMetarchivo = 256u * 1024 * 1024; // beyond any picture of the program
} // namespace

// Fills m from a copy of the bytes. After a false result m may be partly filled, but a refusal
// past the size limit leaves it untouched. The tests run from the most distinctive signature to
// the weakest, plain WMF having no magic number.
bool ReconoceImagenWMF(std::string_view b, ImagenWMF &m) {
  if (b.size() > kMaximoMetarchivo) return false;
  m.datos.assign(b);
  m.tieneLimites = false;
  m.hayMetarchivo = false;
  if (b.size() >= kTamannoCabeceraEMF && L32(b, 40) == kFirmaEMF) {
    // The header's own byte count becomes the size, so trailing bytes are left out of Bits() and a
    // cut file is refused.
    const uint32_t total = L32(b, 48);
    if (total < kTamannoCabeceraEMF || total > b.size()) return false;
    m.tipo = IMAGEN_EMF;
    std::memcpy(m.cabeceraEMF, b.data(), kTamannoCabeceraEMF);
    m.desplazamientoBits = 0;
    m.tamannoBits = static_cast<int32_t>(total);
    m.tieneLimites = true;
    // These are the EMF frame, in hundredths of a millimetre, whereas a placeable picture gives
    // its bounds in logical units.
    for (int i = 0; i < 4; ++i) m.limites[i] = static_cast<int32_t>(L32(b, 24 + 4 * i));
  } else if (b.size() >= kTamannoCabeceraColocable + kTamannoCabeceraWMF && L32(b, 0) == kClaveWMFColocable) {
    m.tipo = IMAGEN_WMF_COLOCABLE;
    std::memcpy(m.cabeceraColocable, b.data(), kTamannoCabeceraColocable);
    std::memcpy(m.cabeceraWMF, b.data() + kTamannoCabeceraColocable, kTamannoCabeceraWMF);
    m.desplazamientoBits = kTamannoCabeceraColocable;
    m.tamannoBits = static_cast<int32_t>(b.size() - kTamannoCabeceraColocable);
    m.tieneLimites = true;
    // The bounds are signed 16-bit values: 0xFFFF must become -1, not 65535.
    for (int i = 0; i < 4; ++i) m.limites[i] = static_cast<int16_t>(L16(b, 6 + 2 * i));
  } else if (b.size() >= kTamannoCabeceraWMF && L16(b, 0) <= 1 && L16(b, 2) == 9) {
    m.tipo = IMAGEN_WMF;
    std::memcpy(m.cabeceraWMF, b.data(), kTamannoCabeceraWMF);
    m.desplazamientoBits = 0;
    m.tamannoBits = static_cast<int32_t>(b.size());
  } else {
    return false;
  }
  if (m.tipo != IMAGEN_EMF) {
    // The header's size (in words) must lie inside the data: a shorter file was cut.
    const uint64_t palabras = L32(m.Bits(), 6);
    // The header length of 9 words is tested again because the placeable branch looked only at its
    // key. The 64-bit product cannot overflow; 500 words need 1000 bytes, and the smallest valid
    // size is the header itself.
    if (L16(m.Bits(), 2) != 9 || palabras * 2 > static_cast<uint64_t>(m.tamannoBits) ||
        palabras * 2 < kTamannoCabeceraWMF)
      return false;
    m.tamannoBits = static_cast<int32_t>(palabras * 2);
  }
  m.hayMetarchivo = CompruebaRegistrosMetarchivo(m.Bits(), m.tipo == IMAGEN_EMF);
  return m.hayMetarchivo;
}

ImagenWMF *CreaImagenWMFDatos(std::string_view datos) {
  auto imagen = std::make_unique<ImagenWMF>();
  if (!ReconoceImagenWMF(datos, *imagen)) return nullptr;
  return imagen.release();
}

// Null when the file cannot be opened, measured or read whole. An empty file reads without error
// and is then refused by ReconoceImagenWMF.
ImagenWMF *CargaImagenWMFFichero(const std::filesystem::path &fichero) {
  std::ifstream f(fichero, std::ios::binary);
  if (!f) return nullptr;
  f.seekg(0, std::ios::end);
  const std::streamoff tam = f.tellg();
  if (tam < 0 || static_cast<uint64_t>(tam) > kMaximoMetarchivo) return nullptr;
  f.seekg(0);
  std::string bytes(static_cast<size_t>(tam), '\0');
  if (!f.read(bytes.data(), tam)) return nullptr;
  return CreaImagenWMFDatos(bytes);
}

// A null module means the program's own resources.
ImagenWMF *CargaImagenWMFRecurso(const ModuloIdioma *modulo, const char *nombre) {
  if (!nombre) return nullptr;
  if (!modulo) modulo = ModuloIdioma::Programa();
  const std::optional<std::string> bytes = modulo->LeeImagen(nombre);
  if (!bytes) return nullptr;
  return CreaImagenWMFDatos(*bytes);
}

void LiberaImagenWMF(ImagenWMF *imagen) { delete imagen; }

int ObtenLimitesImagenWMF(const ImagenWMF *imagen, RECT *r) {
  if (!imagen || !r || !imagen->tieneLimites) return 0;
  *r = RECT{imagen->limites[0], imagen->limites[1], imagen->limites[2], imagen->limites[3]};
  return 1;
}

// The pointer is to the start of the stored data, so in a loaded placeable picture it stands at
// the placeable header. It belongs to the picture.
const char *ObtenBitsImagenWMF(const ImagenWMF *imagen) { return imagen ? imagen->datos.data() : nullptr; }

int ObtenMargenDibujoWMF() { return 1; }

std::string ObtenFicheroImagenWMF(const ImagenWMF *imagen) {
  if (!imagen) return {};
  // A recorded placeable picture keeps its header apart from datos and has offset 0, so the header
  // is put in front here. A loaded one already holds it in datos, and adding it would double it.
  if (imagen->tipo == IMAGEN_WMF_COLOCABLE && imagen->desplazamientoBits == 0)
    return std::string(reinterpret_cast<const char *>(imagen->cabeceraColocable), kTamannoCabeceraColocable) +
           imagen->datos;
  return imagen->datos;
}

// XOR of the first ten 16-bit words, bytes 0 to 19 of the placeable header; the result goes in the
// word after them.
uint16_t CalculaSumaControlWMF(const uint8_t *cabecera) {
  uint16_t suma = 0;
  for (int i = 0; i < 10; ++i) suma ^= static_cast<uint16_t>(cabecera[2 * i] | cabecera[2 * i + 1] << 8);
  return suma;
}

// ---------------------------------------------------------------- playing

namespace {
// The fit of the picture's bounds into a box (origin x, y, extent w, h; h may be negative when the
// box runs upwards), by modo: 0 stretch, 1 centred, 2 top, 3 left, 4 right, 5 bottom.
void Ajusta(const ImagenWMF &imagen, int modo, double &x, double &y, double &w, double &h) {
  // Without bounds there is no proportion to keep, so any mode stretches.
  if (modo == 0 || !imagen.tieneLimites) return;
  const double ancho = static_cast<double>(imagen.limites[2]) - imagen.limites[0];
  const double alto = static_cast<double>(imagen.limites[3]) - imagen.limites[1];
  if (ancho == 0 || alto == 0 || w == 0 || h == 0) return;
  const double ri = std::abs(alto / ancho), rb = std::abs(h / w);
  const double x0 = x, y0 = y, w0 = w, h0 = h;
  // A 200 x 100 picture in a 100 x 100 box has ri 0.5 and rb 1: the width stays, h becomes 50 and
  // y moves down 25. The sign of the box's extent is kept, so a box running upwards stays so.
  if (rb > ri) {
    h = std::trunc(std::abs(w0) * ri) * (h0 < 0 ? -1 : 1);
    y = y0 + std::trunc((h0 - h) / 2);
  } else {
    w = std::trunc(std::abs(h0) / ri) * (w0 < 0 ? -1 : 1);
    x = x0 + std::trunc((w0 - w) / 2);
  }
  // Only the shortened direction can move. In the example above, mode 2 returns y to the top and
  // mode 5 puts it at 50, while 3 and 4 leave x as it was and the picture centred in height.
  switch (modo) {
  case 2: y = y0; break;
  case 3: x = x0; break;
  case 4: x = x0 + w0 - w; break;
  case 5: y = y0 + h0 - h; break;
  default: break;
  }
}
} // namespace

int DibujaImagenWMF(const ImagenWMF *imagen, ContextoDispositivo *dc, const RECT *rectangulo, int modo) {
  if (!imagen || !dc || !rectangulo || !imagen->hayMetarchivo) return 0;
  // The fit is made in device units, so the margin is in pixels whatever the context's mapping.
  POINT a = dc->LogicoADispositivo({rectangulo->left, rectangulo->top});
  POINT b = dc->LogicoADispositivo({rectangulo->right, rectangulo->bottom});
  if (a.x > b.x) std::swap(a.x, b.x);
  // A box whose bottom lies above its top plays the picture upside down into it.
  const int s = b.y < a.y ? -1 : 1;
  const int m = ObtenMargenDibujoWMF();
  // With margin 1, a device box from 10 to 110 gives izq 11 and der 108, a width of 97. The factor
  // s keeps the vertical margins inside the box when it runs upwards.
  const double izq = a.x + m, der = b.x - 2 * m, arr = a.y + s * m, aba = b.y - s * 2 * m;
  double x = izq, y = arr, w = der - izq, h = aba - arr;
  Ajusta(*imagen, std::clamp(modo, 0, 5), x, y, w, h);
  ReproduceMetarchivo(*dc, *imagen, TransformacionMetarchivo{w, 0, 0, h, x, y});
  return 0;
}

int DibujaImagenWMFGirada(const ImagenWMF *imagen, ContextoDispositivo *dc, int32_t x, int32_t y,
                          int32_t ancho, int32_t alto, int modo, int anclaje, double angulo) {
  if (!imagen || !dc || !imagen->hayMetarchivo) return 0;
  modo = std::clamp(modo, 0, 5);
  anclaje = std::clamp(anclaje, 0, 4);
  const double escalaY = dc->EscalaY();
  // A negative vertical scale mirrors the turn, so the angle changes sign to turn the same way on
  // the device.
  const double sy = (alto != 0 && (alto < 0) != (alto * escalaY < 0)) ? -1 : 1;
  const float ang = static_cast<float>(angulo * sy);
  double X = x, Y = y, W = ancho, H = alto;
  Ajusta(*imagen, modo, X, Y, W, H);
  // The anchor comes from the requested box, not the fitted picture: 0 centre, then 1 to 4 the
  // corners from top-left through top-right and bottom-right to bottom-left. The centre uses
  // integer division, so a side from 0 to 5 gives 2.
  const int32_t l = x, t = y, r = x + ancho, b = y + alto;
  double ax = 0, ay = 0;
  switch (anclaje) {
  case 0: ax = (l + r) / 2, ay = (t + b) / 2; break;
  case 1: ax = l, ay = t; break;
  case 2: ax = r, ay = t; break;
  case 3: ax = r, ay = b; break;
  default: ax = l, ay = b; break;
  }
  // The turn about the anchor in logical units, in single precision as the world transform keeps it.
  const float c = std::cos(ang), sn = std::sin(ang);
  const float fax = static_cast<float>(ax), fay = static_cast<float>(ay);
  const double m11 = c, m12 = sn, m21 = -sn, m22 = c;
  // This shift leaves the anchor in place. For a quarter turn about (50, 50), dx is 100 and dy 0,
  // so (50, 50) maps to itself and (0, 0) to (100, 0).
  const double dx = fax - fax * c + fay * sn, dy = fay - fay * c - fax * sn;
  // Unit square -> fitted box -> turned -> device.
  const double ua = W, ud = H, ue = X, uf = Y;
  const double ra = m11 * ua, rb = m12 * ua, rc = m21 * ud, rd = m22 * ud;
  const double re = m11 * ue + m21 * uf + dx, rf = m12 * ue + m22 * uf + dy;
  const EstadoContexto &e = dc->Estado();
  // The context's mapping is applied by hand, device = (logical - window origin) * scale + view
  // origin, because the player's transform must end in device units.
  const double kx = dc->EscalaX(), ky = escalaY;
  const double ox = e.origenVista.x - e.origenVentana.x * kx, oy = e.origenVista.y - e.origenVentana.y * ky;
  ReproduceMetarchivo(
      *dc, *imagen, TransformacionMetarchivo{ra * kx, rb * ky, rc * kx, rd * ky, re * kx + ox, rf * ky + oy});
  return 0;
}

// ---------------------------------------------------------------- recording

ImagenWMF *CreaImagenWMF(int tipo, const RECT *limites, const char *fichero, const char *descripcion,
                         size_t tamannoDescripcion) {
  // Type 2 records an EMF; 0, 1 and 3 all record a WMF, placeable when bounds are given and plain
  // otherwise. Null for another type or unusable bounds.
  if (tipo != 0 && tipo != 1 && tipo != 2 && tipo != 3) return nullptr;
  auto imagen = std::make_unique<ImagenWMF>();
  auto g = std::make_unique<GrabacionImagenWMF>();
  if (fichero) g->fichero = fichero;
  if (tipo == 2) {
    if (!limites || limites->right == limites->left || limites->bottom == limites->top) return nullptr;
    const RECT l = *limites;
    // The frame from the reference screen's size in millimetres and in pixels, cut to integers.
    const CaracteristicasDispositivo ref = ObtenReferenciaPantallaEMF();
    const double mmX = std::lround(ref.ancho * 25.4 / ref.pppX),
                 mmY = std::lround(ref.alto * 25.4 / ref.pppY);
    // On a screen 1920 pixels wide at 96 per inch, mmX is 508, so a right bound of 960 gives 25400
    // hundredths of a millimetre.
    const RECT marco{static_cast<int32_t>(l.left * mmX / ref.ancho * 100),
                     static_cast<int32_t>(l.top * mmY / ref.alto * 100),
                     static_cast<int32_t>(l.right * mmX / ref.ancho * 100),
                     static_cast<int32_t>(l.bottom * mmY / ref.alto * 100)};
    std::string desc;
    // A size of 0 means a null-terminated text; an explicit size lets the description contain null
    // characters.
    if (descripcion)
      desc.assign(descripcion, tamannoDescripcion ? tamannoDescripcion : std::strlen(descripcion));
    g->destino = std::make_unique<DestinoMetarchivo>(DestinoMetarchivo::Formato::EMF, l, marco, desc);
    g->dc = std::make_unique<ContextoDispositivo>(*g->destino);
    ContextoDispositivo &dc = *g->dc;
    // Equal window and view extents make one logical unit one device unit.
    dc.PonModoMapeo(MM_ANISOTROPIC);
    dc.PonExtensionVentana(l.right - l.left, l.bottom - l.top);
    dc.PonExtensionVista(l.right - l.left, l.bottom - l.top);
    dc.PonOrigenVentana(0, 0);
    dc.PonOrigenVista(0, 0);
    imagen->tipo = IMAGEN_EMF;
    imagen->tieneLimites = true;
    g->limites = l;
  } else {
    RECT l{0, 0, 1, 1};
    if (limites) {
      l = *limites;
      // The placeable header stores 16-bit bounds, so a value such as 40000 is refused instead of
      // wrapping.
      for (int32_t v : {l.left, l.top, l.right, l.bottom})
        if (v < INT16_MIN || v > INT16_MAX) return nullptr;
      imagen->tipo = IMAGEN_WMF_COLOCABLE;
      imagen->tieneLimites = true;
    } else {
      imagen->tipo = IMAGEN_WMF;
    }
    g->destino = std::make_unique<DestinoMetarchivo>(DestinoMetarchivo::Formato::WMF, l);
    g->dc = std::make_unique<ContextoDispositivo>(*g->destino);
    g->limites = l;
  }
  // For an EMF these are provisional pixel bounds: CierraImagenWMF replaces them with the recorded
  // frame.
  if (limites) {
    imagen->limites[0] = limites->left;
    imagen->limites[1] = limites->top;
    imagen->limites[2] = limites->right;
    imagen->limites[3] = limites->bottom;
  }
  imagen->grabacion = std::move(g);
  return imagen.release();
}

// The context belongs to the recording, so the pointer is no longer valid after CierraImagenWMF;
// from then on this returns null.
ContextoDispositivo *ObtenDCImagenWMF(const ImagenWMF *imagen) {
  return imagen && imagen->grabacion ? imagen->grabacion->dc.get() : nullptr;
}

// Ends the recording and fills the picture as if it had been loaded. The recording is moved to a
// local, which frees the context on return and makes a second call return null.
const ImagenWMF *CierraImagenWMF(ImagenWMF *imagen) {
  if (!imagen || !imagen->grabacion) return nullptr;
  std::unique_ptr<GrabacionImagenWMF> g = std::move(imagen->grabacion);
  const std::string bits = g->destino->Cierra();
  imagen->datos = bits;
  imagen->desplazamientoBits = 0;
  imagen->tamannoBits = static_cast<int32_t>(bits.size());
  if (imagen->tipo == IMAGEN_EMF) {
    std::memcpy(imagen->cabeceraEMF, bits.data(), kTamannoCabeceraEMF);
    for (int i = 0; i < 4; ++i) imagen->limites[i] = static_cast<int32_t>(L32(bits, 24 + 4 * i));
  } else {
    std::memcpy(imagen->cabeceraWMF, bits.data(), kTamannoCabeceraWMF);
    if (imagen->tipo == IMAGEN_WMF_COLOCABLE) {
      uint8_t *h = imagen->cabeceraColocable;
      // Zeroing first leaves the handle and reserved words at 0, and the checksum must come last
      // because it covers the fields written before it.
      std::memset(h, 0, kTamannoCabeceraColocable);
      E16(h, 0xCDD7);
      E16(h + 2, 0x9AC6);
      for (int i = 0; i < 4; ++i) E16(h + 6 + 2 * i, static_cast<uint16_t>(imagen->limites[i]));
      // Units per inch: 1270 makes each unit 0.02 mm.
      E16(h + 14, 1270);
      E16(h + 20, CalculaSumaControlWMF(h));
    }
  }
  imagen->hayMetarchivo = CompruebaRegistrosMetarchivo(imagen->Bits(), imagen->tipo == IMAGEN_EMF);
  if (!g->fichero.empty()) {
    const std::string fichero = ObtenFicheroImagenWMF(imagen);
    std::ofstream f(g->fichero, std::ios::binary | std::ios::trunc);
    f.write(fichero.data(), static_cast<std::streamsize>(fichero.size()));
  }
  // A WMF returns null even when closed normally; the caller still owns the picture through its
  // own pointer.
  return imagen->tipo == IMAGEN_EMF ? imagen : nullptr;
}
