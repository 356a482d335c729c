// The back ends that render with Qt: a bitmap in memory (`DestinoMapaBits`) and, through
// `DestinoQt::PintorVectorial`, a page of a print job. Both share the conversion of the context's
// state into Qt pens, brushes and fonts.
//
// On a bitmap each figure is first drawn, without antialiasing and inside the clip region, into a
// mask of its bounding box; the mask's pixels are then mixed into the bitmap by the context's mix
// mode. So R2_XORPEN flips exactly the colour bits of each covered pixel once (drawing twice
// restores the bitmap), and thin lines, whose pixels are computed here, leave out their last pixel.
// On a page (vector output) figures are drawn directly and every mix mode draws as R2_COPYPEN.
#pragma once

#include "platform/destino_dibujo.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class DestinoQt : public DestinoDibujo {
public:
  void DibujaLinea(const ContextoDispositivo &dc, POINT desde, POINT hasta) override;
  void DibujaPolilinea(const ContextoDispositivo &dc, const POINT *puntos, int n) override;
  void DibujaPoliPoligono(const ContextoDispositivo &dc, const POINT *puntos, const int *cuentas,
                          int numPoligonos) override;
  void DibujaRectangulo(const ContextoDispositivo &dc, const RECT &rect) override;
  void DibujaElipse(const ContextoDispositivo &dc, const RECT &rect) override;
  void DibujaArco(const ContextoDispositivo &dc, const RECT &caja, POINT inicio, POINT fin,
                  TipoArco tipo) override;
  void RellenaRectangulo(const ContextoDispositivo &dc, const RECT &rect, const Brocha &brocha) override;
  void RellenaPatron(const ContextoDispositivo &dc, const RECT &rect, uint32_t rop) override;
  COLORREF PonPixel(const ContextoDispositivo &dc, POINT p, COLORREF color) override;
  COLORREF ObtenPixel(const ContextoDispositivo &dc, POINT p) const override;
  void DibujaTexto(const ContextoDispositivo &dc, POINT p, const std::string &texto) override;
  void RellenaRegion(const ContextoDispositivo &dc, const Region &region, const Brocha &brocha) override;
  void EnmarcaRegion(const ContextoDispositivo &dc, const Region &region, const Brocha &brocha,
                     int32_t anchoDispositivo, int32_t altoDispositivo) override;
  void InvierteRegion(const ContextoDispositivo &dc, const Region &region) override;
  bool TransfiereBloque(const ContextoDispositivo &dc, const RECT &destino, const ContextoDispositivo &fuente,
                        const RECT &rectFuente, uint32_t rop) override;

protected:
  // The bitmap's image (raster output), or null.
  virtual QImage *ImagenRaster() const = 0;
  // The painter of the open page (vector output), or null when no page is open.
  virtual QPainter *PintorVectorial() = 0;

private:
  using Pintura = std::function<void(QPainter &p, bool raster)>;
  // Draws a figure whose device pixels lie inside `caja` under the mix mode.
  void Pinta(const ContextoDispositivo &dc, const QRect &caja, int mezcla, const Pintura &pintura);
  void TrazaContorno(QPainter &p, bool raster, const ContextoDispositivo &dc, const QPolygon &puntos,
                     bool cerrado);
  // An open one-pixel outline in copy mode on a 32-bit image, where no clip cuts its box: its pixels (the ones the
  // mask would hold) are written straight into the image. False, with nothing drawn, when the
  // figure needs the mask.
  bool TrazaDirecto(const ContextoDispositivo &dc, const QPolygon &puntos);
  // A rectangle of the same size and drawing state as the one before (the cells of a shading)
  // reuses that one's mask, moved: drawn whole inside a 32-bit image, uncut by the clip, with no
  // hatch.
  // False, with nothing drawn, when the rectangle needs a mask of its own.
  bool PintaRectanguloRepetido(const ContextoDispositivo &dc, const QRect &caja, const Pintura &pintura);

  // A solid fill of a rectangle in copy mode on a 32-bit image, where no clip cuts it: the pixels
  // are set straight into the image. False, with nothing drawn, when it needs the mask.
  bool RellenaDirecto(const ContextoDispositivo &dc, const QRect &rect, COLORREF color);
  // A polygon figure whose box no clip cuts, with no hatch, drawn before with the same points
  // relative to its box and the same drawing state (the faces of the products when the window is
  // drawn again) reuses that one's mask, moved. False, with nothing drawn, when it does not fit the
  // cache's limits.
  bool PintaPoligonoRepetido(const ContextoDispositivo &dc, const QRect &caja, const QPolygon &todos,
                             const int *cuentas, int numPoligonos, const Pintura &pintura);

  struct MascaraRectangulo {
    struct Clave {
      int ancho = 0, alto = 0, anchoPluma = 0;
      Pluma pluma;
      Brocha brocha;
      int modoFondo = 0;
      COLORREF colorFondo = 0;
      bool unColor = false; // the colours above are left out: the mask's shape takes any one
      friend bool operator==(const Clave &, const Clave &) = default;
    } clave;
    QImage mascara;
    bool valida = false;
  };
  // The masks of the last rectangle sizes (a shading's cells come in a few sizes), replaced in turn.
  std::vector<MascaraRectangulo> mascarasRectangulo_;
  size_t siguienteMascaraRectangulo_ = 0;

  // Polygon masks by their points relative to the box and drawing state, kept up to a bounded
  // number of pixels; when full the cache starts again empty.
  struct ClavePoligono {
    int ancho = 0, alto = 0, anchoPluma = 0;
    Pluma pluma;
    Brocha brocha;
    int modoFondo = 0, modoRelleno = 0;
    COLORREF colorFondo = 0;
    std::vector<int> cuentas;
    std::vector<int> coordenadas; // x, y of every point, relative to the box's corner
    friend bool operator==(const ClavePoligono &, const ClavePoligono &) = default;
  };
  struct HashClavePoligono {
    size_t operator()(const ClavePoligono &c) const noexcept;
  };
  std::unordered_map<ClavePoligono, QImage, HashClavePoligono> mascarasPoligono_;
  ClavePoligono clavePoligonoBuscada_; // the key of the figure being drawn
  int64_t pixelesMascarasPoligono_ = 0;

  // The texts drawn on a bitmap, by font, text, scale and the state their pixels follow (alignment,
  // background, colours, justification): their measures, and the masks of their glyphs by where the
  // reference point lies in the box (the signs' pictograms repeat a few texts at a few angles). Kept
  // up to a bounded number of texts and pixels; when full the cache starts again empty.
  struct MedidaTexto {
    int32_t em = 0;
    double ascendente = 0, descendente = 0, ancho = 0;
  };
  struct MascaraTexto {
    QPoint desplazamiento; // the reference point from the box's corner
    QSize tamanno;
    QImage mascara;
  };
  struct TextoRepetido {
    MedidaTexto medida;
    std::vector<MascaraTexto> mascaras;
  };
  struct ClaveTexto {
    Fuente fuente;
    std::string texto;
    double escalaY = 1;
    int32_t pppY = 96;
    int32_t extra = 0, cortes = 0;
    uint32_t alineacion = 0;
    int modoFondo = 0;
    COLORREF colorFondo = 0, colorTexto = 0;
    friend bool operator==(const ClaveTexto &, const ClaveTexto &) = default;
  };
  struct HashClaveTexto {
    size_t operator()(const ClaveTexto &c) const noexcept;
  };
  static MedidaTexto MideTexto(const ContextoDispositivo &dc, const std::string &texto);
  // The entry of the text in the context's state, measured when new; null when the text is not
  // drawn on a bitmap the cache serves (or under a clip region).
  TextoRepetido *BuscaTextoRepetido(const ContextoDispositivo &dc, const std::string &texto);
  // The text's mask, drawn or reused, mixed into the bitmap. False, with nothing drawn, when the box
  // is cut by the bitmap's edge or too big to keep.
  bool PintaTextoRepetido(TextoRepetido &repetido, QPoint origen, const QRect &caja, const Pintura &pintura);
  std::unordered_map<ClaveTexto, TextoRepetido, HashClaveTexto> textos_;
  int64_t pixelesMascarasTexto_ = 0;
};

class MapaBits;

// Renders into a bitmap.
class DestinoMapaBits final : public DestinoQt {
public:
  explicit DestinoMapaBits(MapaBits &mapa) : mapa_(mapa) {}
  CaracteristicasDispositivo Caracteristicas() const override;
  MapaBits *MapaBitsDestino() const override { return &mapa_; }

protected:
  QImage *ImagenRaster() const override;
  QPainter *PintorVectorial() override { return nullptr; }

private:
  MapaBits &mapa_;
};
