// The metafile library: Windows metafiles (plain, or with the 22-byte placeable header) and
// enhanced metafiles, loaded from files or from the language module's pictures, recorded through a
// device context, played fitted into a rectangle (optionally turned) and handed to the RTF writer.
//
// Loading keeps the exact bytes and knows where the metafile bits start. Every size and offset is
// checked against the data, and every record must lie inside the bits: a truncated or hostile file
// is refused (null), never read past its end. Bounds are a placeable header's bounding box (in its
// own units) or an enhanced metafile's frame (hundredths of a millimetre); a plain Windows metafile
// has none. Playing goes through the context's own drawing calls (see reproductor_metarchivo.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class ContextoDispositivo;
class ModuloIdioma;
struct GrabacionImagenWMF;
struct RECT;

enum : int32_t {
  IMAGEN_WMF = 0,
  IMAGEN_WMF_COLOCABLE = 1,
  IMAGEN_EMF = 2
};

struct ImagenWMF {
  ImagenWMF();
  ~ImagenWMF();
  ImagenWMF(const ImagenWMF &) = delete;
  ImagenWMF &operator=(const ImagenWMF &) = delete;

  int32_t tipo = IMAGEN_WMF;
  uint8_t cabeceraWMF[18] = {};
  uint8_t cabeceraColocable[22] = {};
  uint8_t cabeceraEMF[88] = {};
  std::string datos;              // the whole file, resource or recording
  int32_t desplazamientoBits = 0; // 22 for a loaded placeable file, else 0
  int32_t tamannoBits = 0;
  bool hayMetarchivo = false; // the bits were checked record by record and can be played
  bool tieneLimites = false;
  int32_t limites[4] = {0, 0, 0, 0};             // left, top, right, bottom
  std::unique_ptr<GrabacionImagenWMF> grabacion; // while being recorded

  std::string_view Bits() const;
};

// Recognises metafile bytes (enhanced, placeable, plain, in that order) into `imagen`: kind,
// headers, bits, bounds, and checks the records. False for bytes of none of the kinds, for sizes the
// bytes do not hold and for records that leave the bits.
bool ReconoceImagenWMF(std::string_view datos, ImagenWMF &imagen);

// A .WMF or .EMF file; null when it cannot be read or is not a sound metafile.
ImagenWMF *CargaImagenWMFFichero(const std::filesystem::path &fichero);
// The picture `nombre` of the language module (null module: the program's own); null for a null
// name, a missing picture or bytes that are not a sound metafile.
ImagenWMF *CargaImagenWMFRecurso(const ModuloIdioma *modulo, const char *nombre);
// A picture made from metafile bytes in memory; null as for a file.
ImagenWMF *CreaImagenWMFDatos(std::string_view datos);
void LiberaImagenWMF(ImagenWMF *imagen); // null is ignored
// 1 and the bounds, or 0 for a null image or rectangle or an image without bounds.
int ObtenLimitesImagenWMF(const ImagenWMF *imagen, RECT *rectangulo);
// The whole data (file, resource or recording); null for a null image.
const char *ObtenBitsImagenWMF(const ImagenWMF *imagen);

// Plays the picture into the rectangle (logical units), inset by ObtenMargenDibujoWMF device
// units. modo 0 stretches; 1 to 5 keep the picture's proportions when its bounds are known and put
// it centred, at the top, left, right or bottom. The context's state is saved and restored.
int DibujaImagenWMF(const ImagenWMF *imagen, ContextoDispositivo *dc, const RECT *rectangulo, int modo);
// Plays the picture fitted into the box (x, y, ancho, alto in logical units; modo as above) and
// turned by `angulo` radians about the anchor: 0 the box's centre, 1 top-left, 2 top-right,
// 3 bottom-right, 4 bottom-left. modo is clamped to 0..5 and anclaje to 0..4.
int DibujaImagenWMFGirada(const ImagenWMF *imagen, ContextoDispositivo *dc, int32_t x, int32_t y,
                          int32_t ancho, int32_t alto, int modo, int anclaje, double angulo);

// Starts recording. tipo 0, 1 or 3: a Windows metafile, placeable (kind 1) when bounds are given,
// plain (kind 0) without; tipo 2: an enhanced metafile whose bounds are reference-screen pixels
// (the recording context draws in those pixels). fichero: also written there when closed (null: in
// memory only). descripcion: the enhanced metafile's description (two texts, each ended by a zero).
// Null for another tipo, an enhanced metafile without bounds, or bounds beyond 16 bits for a
// Windows metafile.
ImagenWMF *CreaImagenWMF(int tipo, const RECT *limites, const char *fichero, const char *descripcion,
                         size_t tamannoDescripcion = 0);
ContextoDispositivo *ObtenDCImagenWMF(const ImagenWMF *imagen);
// Ends the recording: the image gets its bytes (and, for kind 1, its placeable header). Returns the
// image itself for an enhanced metafile (it stands for the handle), null for the other kinds.
const ImagenWMF *CierraImagenWMF(ImagenWMF *imagen);

// The bytes of the picture as a file holds them: a recorded placeable picture gets its header.
std::string ObtenFicheroImagenWMF(const ImagenWMF *imagen);

int ObtenMargenDibujoWMF(); // 1
// The exclusive or of the first ten 16-bit words of a placeable header.
uint16_t CalculaSumaControlWMF(const uint8_t *cabecera);
