// The back end of a device context. The context keeps the state and passes each drawing call on
// with its logical coordinates; the back end reads whatever state it needs (map mode, pen, brush,
// font, colours, mix mode, clip region) from the context. The bitmap and page back ends render with
// Qt; the recorder of the tests logs the calls; a metafile recorder writes them as records.
#pragma once

#include "platform/colores.h"
#include "platform/objetos_graficos.h"
#include "platform/region.h"
#include "platform/tipos_dibujo.h"

#include <string>

class ContextoDispositivo;
class MapaBits;

// What a device is: its size in pixels, its resolution and, for pages, the paper around the
// printable area.
struct CaracteristicasDispositivo {
  int32_t ancho = 1; // pixels
  int32_t alto = 1;  // pixels
  int32_t pppX = 96; // pixels per inch
  int32_t pppY = 96;
  int32_t anchoFisico = 1; // the whole paper, pixels
  int32_t altoFisico = 1;
  int32_t desplazamientoX = 0; // printable area from the paper's corner, pixels
  int32_t desplazamientoY = 0;
  int32_t bitsPorPixel = 32;
};

class DestinoDibujo {
public:
  virtual ~DestinoDibujo();

  virtual CaracteristicasDispositivo Caracteristicas() const = 0;
  // The bitmap drawn on, for blits out of this device; null when there is none.
  virtual MapaBits *MapaBitsDestino() const { return nullptr; }

  virtual void DibujaLinea(const ContextoDispositivo &dc, POINT desde, POINT hasta) = 0;
  virtual void DibujaPolilinea(const ContextoDispositivo &dc, const POINT *puntos, int n) = 0;
  virtual void DibujaPoliPoligono(const ContextoDispositivo &dc, const POINT *puntos, const int *cuentas,
                                  int numPoligonos) = 0;
  // Rectangles come normalised (left < right, top < bottom in device order is not implied).
  virtual void DibujaRectangulo(const ContextoDispositivo &dc, const RECT &rect) = 0;
  virtual void DibujaElipse(const ContextoDispositivo &dc, const RECT &rect) = 0;
  virtual void DibujaArco(const ContextoDispositivo &dc, const RECT &caja, POINT inicio, POINT fin,
                          TipoArco tipo) = 0;
  virtual void RellenaRectangulo(const ContextoDispositivo &dc, const RECT &rect, const Brocha &brocha) = 0;
  // PatBlt with the current brush (rop PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS).
  virtual void RellenaPatron(const ContextoDispositivo &dc, const RECT &rect, uint32_t rop) = 0;
  virtual COLORREF PonPixel(const ContextoDispositivo &dc, POINT p, COLORREF color) = 0;
  virtual COLORREF ObtenPixel(const ContextoDispositivo &dc, POINT p) const = 0;
  // Text at the reference point, aligned by the context's alignment flags.
  virtual void DibujaTexto(const ContextoDispositivo &dc, POINT p, const std::string &texto) = 0;
  virtual void RellenaRegion(const ContextoDispositivo &dc, const Region &region, const Brocha &brocha) = 0;
  // Frame thickness in device pixels.
  virtual void EnmarcaRegion(const ContextoDispositivo &dc, const Region &region, const Brocha &brocha,
                             int32_t anchoDispositivo, int32_t altoDispositivo) = 0;
  virtual void InvierteRegion(const ContextoDispositivo &dc, const Region &region) = 0;
  // Copies the source rectangle of the source context onto the destination rectangle (both in
  // their contexts' logical units), stretching when the sizes differ. False when the source has
  // no pixels.
  virtual bool TransfiereBloque(const ContextoDispositivo &dc, const RECT &destino,
                                const ContextoDispositivo &fuente, const RECT &rectFuente, uint32_t rop) = 0;
};
