// The device context: where every window, bitmap, page and metafile of the program is drawn.
//
// A context keeps the drawing state (map mode and extents, pen, brush, font, colours, modes, text
// alignment, current position, clip region, justification) and hands each drawing call, in integer
// logical coordinates, to its back end (`DestinoDibujo`): a bitmap in memory, a page of a print
// job, a recorder for tests, or a metafile recorder. The rules are those the system's drawing code
// was written for:
// - MM_TEXT is one unit per pixel with y down; the metric modes have y up, with the origin at the
//   top-left of the device (of the printable area on a page), so every point of a page has y <= 0;
//   MM_ISOTROPIC and MM_ANISOTROPIC use window and viewport extents and origins. Text and images
//   are always drawn upright.
// - A line leaves out its last pixel; a rectangle or ellipse leaves out its right and bottom edge;
//   polygons fill by the polygon fill mode (ALTERNATE by default).
// - A pen of width 0 is one device pixel wide; other widths are logical units.
// - Font heights are logical units: negative = character height, positive = cell height. Text
//   metrics and extents are computed in logical units from the font's outlines, so a page lays out
//   the same in a window, in a PDF and on paper.
// - R2_XORPEN changes only the colour bits of the pixels: drawing the same figure twice restores
//   every pixel exactly. Raster operations act on bitmaps; on a page they draw as R2_COPYPEN.
// - Colours are COLORREF; the high byte (palette index or palette-relative) is ignored.
// Main thread only.
#pragma once

#include "platform/colores.h"
#include "platform/objetos_graficos.h"
#include "platform/region.h"
#include "platform/tipos_dibujo.h"

#include <memory>
#include <string>
#include <vector>

class DestinoDibujo;
class MapaBits;

// tm* values of the current font, in logical units.
struct MetricaTexto {
  int32_t alto = 0; // ascent + descent
  int32_t ascendente = 0;
  int32_t descendente = 0;
  int32_t interlineadoInterno = 0; // alto - character height
  int32_t interlineadoExterno = 0;
  int32_t anchoMedio = 0;
  int32_t anchoMaximo = 0;
  int32_t peso = FW_NORMAL;
  bool cursiva = false;
  bool subrayado = false;
  char caracterCorte = ' '; // the character that justification widens
};

// The whole state that GuardaEstado saves and RestauraEstado brings back.
struct EstadoContexto {
  int modoMapeo = MM_TEXT;
  POINT origenVentana{};
  POINT origenVista{};
  SIZE extensionVentana{1, 1};
  SIZE extensionVista{1, 1};
  Pluma pluma{};
  Brocha brocha{};
  Fuente fuente{};
  COLORREF colorTexto = 0x000000;
  COLORREF colorFondo = 0xFFFFFF;
  int modoFondo = OPAQUE;
  int modoMezcla = R2_COPYPEN;
  uint32_t alineacionTexto = TA_LEFT | TA_TOP;
  int modoRellenoPoligono = ALTERNATE;
  int modoEstirado = BLACKONWHITE;
  POINT posicion{};
  int32_t extraJustificacion = 0; // logical units spread over the blanks of the next texts
  int32_t cortesJustificacion = 0;
  bool hayRecorte = false;
  Region recorte; // device units, valid while hayRecorte
};

class ContextoDispositivo {
public:
  // A context drawing on the given back end, which must outlive it.
  explicit ContextoDispositivo(DestinoDibujo &destino);
  // A context that owns its back end.
  explicit ContextoDispositivo(std::unique_ptr<DestinoDibujo> destino);
  ~ContextoDispositivo();
  ContextoDispositivo(const ContextoDispositivo &) = delete;
  ContextoDispositivo &operator=(const ContextoDispositivo &) = delete;

  DestinoDibujo &Destino() const { return *destino_; }
  const EstadoContexto &Estado() const { return estado_; }
  // The bitmap this context draws on, or null (pages, recorders).
  MapaBits *ObtenMapaBits() const;
  // GetDeviceCaps: HORZRES, VERTRES, LOGPIXELSX … of the device; SIZEPALETTE is 0 (true colour).
  int32_t ObtenCapacidad(int indice) const;

  // A memory context compatible with this one (same device resolution and map mode) drawing on
  // a 1 × 1 bitmap of its own until SeleccionaMapaBits gives it another.
  std::unique_ptr<ContextoDispositivo> CreaContextoCompatible() const;
  // Memory contexts only: draws from now on into the bitmap (null: back to the context's own
  // 1 × 1 bitmap). Returns the bitmap selected before (null for the own one). The bitmap must
  // outlive its selection.
  MapaBits *SeleccionaMapaBits(MapaBits *mapa);

  // ---- Map modes and coordinates
  int PonModoMapeo(int modo); // returns the previous mode; 0 for an unknown mode (nothing changes)
  int ObtenModoMapeo() const { return estado_.modoMapeo; }
  SIZE PonExtensionVentana(int32_t cx, int32_t cy); // only in MM_ISOTROPIC / MM_ANISOTROPIC
  SIZE PonExtensionVista(int32_t cx, int32_t cy);
  POINT PonOrigenVentana(int32_t x, int32_t y);
  POINT PonOrigenVista(int32_t x, int32_t y);
  SIZE ObtenExtensionVentana() const { return estado_.extensionVentana; }
  SIZE ObtenExtensionVista() const { return estado_.extensionVista; }
  POINT ObtenOrigenVentana() const { return estado_.origenVentana; }
  POINT ObtenOrigenVista() const { return estado_.origenVista; }
  void PasaLogicoADispositivo(POINT *puntos, int n) const;
  void PasaDispositivoALogico(POINT *puntos, int n) const;
  POINT LogicoADispositivo(POINT p) const;
  POINT DispositivoALogico(POINT p) const;
  // Device units per logical unit on each axis (negative when the axis is reversed).
  double EscalaX() const;
  double EscalaY() const;
  // A logical length along x or y as device pixels, and back (magnitudes, rounded).
  int32_t LongitudXADispositivo(int32_t logica) const;
  int32_t LongitudYADispositivo(int32_t logica) const;
  int32_t LongitudYALogica(int32_t dispositivo) const;

  // ---- Objects and modes; each call returns what it replaced
  Pluma SeleccionaPluma(const Pluma &pluma);
  Brocha SeleccionaBrocha(const Brocha &brocha);
  Fuente SeleccionaFuente(const Fuente &fuente);
  const Pluma &ObtenPluma() const { return estado_.pluma; }
  const Brocha &ObtenBrocha() const { return estado_.brocha; }
  const Fuente &ObtenFuente() const { return estado_.fuente; }
  COLORREF PonColorTexto(COLORREF color);
  COLORREF PonColorFondo(COLORREF color);
  int PonModoFondo(int modo);  // TRANSPARENT or OPAQUE
  int PonModoMezcla(int modo); // R2_COPYPEN, R2_XORPEN …
  uint32_t PonAlineacionTexto(uint32_t flags);
  int PonModoRellenoPoligono(int modo); // ALTERNATE or WINDING
  int PonModoEstirado(int modo);
  COLORREF ObtenColorTexto() const { return estado_.colorTexto; }
  COLORREF ObtenColorFondo() const { return estado_.colorFondo; }
  int ObtenModoFondo() const { return estado_.modoFondo; }
  int ObtenModoMezcla() const { return estado_.modoMezcla; }
  uint32_t ObtenAlineacionTexto() const { return estado_.alineacionTexto; }
  // The 256-colour palette calls: accepted, and nothing to do on true colour (0 entries mapped).
  int RealizaPaleta() { return 0; }

  // ---- Save and restore of the whole state
  int GuardaEstado(); // the new save level (1, 2 …)
  // A positive level restores that level (dropping the ones above); a negative one goes that
  // many levels back (-1 = the last save). False when there is no such level.
  bool RestauraEstado(int nivel);

  // ---- Lines and shapes (logical units)
  POINT MueveA(int32_t x, int32_t y); // returns the previous position
  POINT ObtenPosicion() const { return estado_.posicion; }
  void LineaA(int32_t x, int32_t y); // from the position to (x, y), last pixel left out
  void Polilinea(const POINT *puntos, int n);
  void Poligono(const POINT *puntos, int n);
  void PoliPoligono(const POINT *puntos, const int *cuentas, int numPoligonos);
  void Rectangulo(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);
  void Elipse(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);
  // Arc, chord or pie of the ellipse in the box, counter-clockwise from the radial through inicio
  // to the radial through fin (the same points give the whole ellipse).
  void Arco(const RECT &caja, POINT inicio, POINT fin, TipoArco tipo = TipoArco::Arco);
  // The rectangle (right and bottom left out) with the brush; the pen and the mix mode are not used.
  void RellenaRectangulo(const RECT &rect, const Brocha &brocha);
  // PatBlt: the rectangle with the current brush under PATCOPY, PATINVERT, DSTINVERT, BLACKNESS
  // or WHITENESS.
  bool RellenaPatron(int32_t x, int32_t y, int32_t ancho, int32_t alto, uint32_t rop);
  COLORREF PonPixel(int32_t x, int32_t y, COLORREF color); // the colour set, 0xFFFFFFFF outside
  COLORREF ObtenPixel(int32_t x, int32_t y) const;         // 0xFFFFFFFF outside or on a page

  // ---- Text (UTF-8)
  void DibujaTexto(int32_t x, int32_t y, const std::string &texto);
  SIZE ObtenExtensionTexto(const std::string &texto) const; // width with justification, cell height
  MetricaTexto ObtenMetricaTexto() const;
  // Spreads `extra` logical units over the `cortes` blanks of the texts drawn next; (0, 0) ends it.
  void PonJustificacionTexto(int32_t extra, int32_t cortes);

  // ---- Regions (device units) and clipping
  void RellenaRegion(const Region &region, const Brocha &brocha);
  // Frames the region's outline with the brush, ancho × alto logical units thick, inside it.
  void EnmarcaRegion(const Region &region, const Brocha &brocha, int32_t ancho, int32_t alto);
  void PintaRegion(const Region &region); // with the current brush and mix mode
  void InvierteRegion(const Region &region);
  // Selects a copy of the region as the clip region (null removes the clipping). Returns the kind
  // of the new clip region (NULLREGION when there is none).
  int SeleccionaRecorte(const Region *region);
  // Narrows the clip region to the rectangle (logical units).
  int IntersectaRecorteRectangulo(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);
  int ExcluyeRecorteRectangulo(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);
  bool HayRecorte() const { return estado_.hayRecorte; }
  const Region &ObtenRecorte() const { return estado_.recorte; }

  // ---- Blits from another context (a bitmap's); rectangles in each context's logical units
  bool TransfiereBloque(int32_t xDestino, int32_t yDestino, int32_t ancho, int32_t alto,
                        const ContextoDispositivo &fuente, int32_t xFuente, int32_t yFuente, uint32_t rop);
  bool EstiraBloque(int32_t xDestino, int32_t yDestino, int32_t anchoDestino, int32_t altoDestino,
                    const ContextoDispositivo &fuente, int32_t xFuente, int32_t yFuente, int32_t anchoFuente,
                    int32_t altoFuente, uint32_t rop);

  // Extent of a text with the given font in this context (no justification), for the back ends.
  SIZE MideTextoConFuente(const Fuente &fuente, const std::string &texto) const;
  // The character height (em) of a font in this context, in logical units, at least 1.
  int32_t CalculaAltoCaracter(const Fuente &fuente) const;

private:
  void AjustaIsotropico();
  void MapaPorDefecto();

  DestinoDibujo *destino_ = nullptr;
  std::unique_ptr<DestinoDibujo> destinoPropio_;
  std::unique_ptr<MapaBits> mapaPropio_; // memory contexts: the 1 × 1 bitmap
  std::unique_ptr<DestinoDibujo> destinoMemoria_;
  MapaBits *mapaSeleccionado_ = nullptr;
  bool esMemoria_ = false;
  EstadoContexto estado_;
  std::vector<EstadoContexto> guardados_;
};
