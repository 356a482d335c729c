// MetarchivoRTF: a metafile picture as the RTF writer embeds it: its kind, the bits that go into
// the document and its bounds. The metafile library (imagen_wmf.h) recognises and checks the
// bytes; the writer takes its pictures in this form, and reads the metafile files it is given by
// name (header and footer pictures, picture shapes) with LeeMetarchivoRTF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ImagenWMF;

struct MetarchivoRTF {
  enum class Tipo {
    WMF,
    EMF
  };
  Tipo tipo = Tipo::WMF;
  // The metafile bits: for a Windows metafile without its 22-byte placeable header, for an
  // enhanced metafile the whole metafile.
  std::string bits;
  bool tieneLimites = false;
  // Left, top, right, bottom: a placeable metafile's bounding box in its own units, an enhanced
  // metafile's frame in hundredths of a millimetre. A plain Windows metafile has none.
  int32_t limites[4] = {0, 0, 0, 0};
};

// The picture of a loaded or recorded metafile image.
MetarchivoRTF ObtenMetarchivoRTF(const ImagenWMF &imagen);

// The bytes of a metafile file, recognised and checked by the metafile library (enhanced,
// placeable or plain). Nothing for any other bytes or for a file whose sizes or records do not fit.
std::optional<MetarchivoRTF> LeeMetarchivoRTF(std::string_view bytes);
