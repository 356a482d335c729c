/*
 * Turns a recognised metafile image, or bytes recognised here, into the RTF writer's picture;
 * whatever is not an enhanced metafile is labelled WMF, and unrecognised bytes give nothing.
 */
#include "rtf/metarchivo_rtf.h"

#include "rtf/imagen_wmf.h"

MetarchivoRTF ObtenMetarchivoRTF(const ImagenWMF &imagen) {
  MetarchivoRTF m;
  m.tipo = imagen.tipo == IMAGEN_EMF ? MetarchivoRTF::Tipo::EMF : MetarchivoRTF::Tipo::WMF;
  m.bits.assign(imagen.Bits());
  m.tieneLimites = imagen.tieneLimites;
  for (int i = 0; i < 4; ++i) m.limites[i] = imagen.limites[i];
  return m;
}

std::optional<MetarchivoRTF> LeeMetarchivoRTF(std::string_view bytes) {
  ImagenWMF imagen;
  if (!ReconoceImagenWMF(bytes, imagen)) return std::nullopt;
  return ObtenMetarchivoRTF(imagen);
}
