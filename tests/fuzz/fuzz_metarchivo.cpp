// Metafiles (WMF, placeable WMF, EMF) recognised and played on a raster: fitted, stretched and
// turned about each anchor.
#include "entorno_fuzz.h"

#include "platform/mapa_bits.h"
#include "platform/tipos_dibujo.h"
#include "rtf/imagen_wmf.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  ImagenWMF *imagen = CreaImagenWMFDatos(std::string_view(reinterpret_cast<const char *>(datos), tamano));
  if (!imagen) return 0;
  static MapaBits &mapa = *new MapaBits(96, 96); // kept to the end, as the application is
  const RECT caja{0, 0, 96, 96};
  DibujaImagenWMF(imagen, &mapa.Contexto(), &caja, 0);
  DibujaImagenWMF(imagen, &mapa.Contexto(), &caja, 1);
  DibujaImagenWMFGirada(imagen, &mapa.Contexto(), 10, 10, 70, 50, 1, 0, 0.7);
  DibujaImagenWMFGirada(imagen, &mapa.Contexto(), 10, 10, 70, 50, 0, 3, -2.2);
  LiberaImagenWMF(imagen);
  return 0;
}
