// MetarchivoRTF: a metafile picture as the RTF writer embeds it: its kind, the bits that go into
// the document and its bounds. The metafile library hands its pictures to the writer in this
// form; the writer reads the metafile files it is given by name (header and footer pictures,
// picture shapes) with LeeMetarchivoRTF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct MetarchivoRTF {
  enum class Tipo { WMF, EMF };
  Tipo tipo = Tipo::WMF;
  // The metafile bits: for a Windows metafile without its 22-byte placeable header, for an
  // enhanced metafile the whole metafile.
  std::string bits;
  bool tieneLimites = false;
  // Left, top, right, bottom: a placeable metafile's bounding box in its own units, an enhanced
  // metafile's frame in hundredths of a millimetre. A plain Windows metafile has none.
  int32_t limites[4] = {0, 0, 0, 0};
};

// Recognises the bytes of a metafile file: an enhanced metafile (" EMF" at offset 40), a
// placeable Windows metafile (key 0x9AC6CDD7) or a plain Windows metafile (header type 0 or 1,
// header size 9). Nothing for any other bytes or for sizes that the bytes do not hold.
std::optional<MetarchivoRTF> LeeMetarchivoRTF(std::string_view bytes);
