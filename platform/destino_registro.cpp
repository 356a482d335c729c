/*
 * Turns each drawing call into a record appended to one list, then repeats the call with the same
 * arguments on a second back end when one was given. The drawing methods go through one helper
 * that copies the context's state, and then fill in what is particular to their operation.
 * Recording comes before forwarding, so the list follows the order in which calls arrive. Queries
 * are answered by the second back end, or by a stored or fixed value when there is none, and leave
 * no record.
 */
#include "platform/destino_registro.h"

namespace {
// The corners are taken as they stand, left/top first, without sorting: {10, 20, 110, 70} gives
// (10,20) and (110,70), and an inverted rectangle stays inverted in the record.
std::vector<POINT> Esquinas(const RECT &r) { return {POINT{r.left, r.top}, POINT{r.right, r.bottom}}; }
// A region is recorded by its bounds alone, so two regions of different shape with equal limits
// give the same points.
std::vector<POINT> Esquinas(const Region &region) { return Esquinas(region.Limites()); }
} // namespace

// The second back end is held as a bare pointer and is not deleted here, so it must outlive this
// object. Null means that calls are recorded only.
DestinoRegistro::DestinoRegistro(CaracteristicasDispositivo caracteristicas, DestinoDibujo *reenvio)
    : caracteristicas_(caracteristicas), reenvio_(reenvio) {}

// The stored characteristics count only without a second back end; otherwise its own are reported,
// so that code which adapts to the device matches what is really drawn.
CaracteristicasDispositivo DestinoRegistro::Caracteristicas() const {
  return reenvio_ ? reenvio_->Caracteristicas() : caracteristicas_;
}

MapaBits *DestinoRegistro::MapaBitsDestino() const {
  return reenvio_ ? reenvio_->MapaBitsDestino() : nullptr;
}

// The reference points into llamadas_, so it holds only until the next call is recorded or the
// list is cleared. Callers finish filling the record before they forward.
LlamadaDibujo &DestinoRegistro::Anota(const ContextoDispositivo &dc, const char *operacion,
                                      std::vector<POINT> puntos, COLORREF color) {
  LlamadaDibujo &l = llamadas_.emplace_back();
  l.operacion = operacion;
  l.puntos = std::move(puntos);
  l.color = color;
  // The state is stored in the record itself, so later changes to the context do not alter calls
  // already noted.
  l.estado = dc.Estado();
  return l;
}

LlamadaDibujo &DestinoRegistro::AnotaRelleno(const ContextoDispositivo &dc, const char *operacion,
                                             std::vector<POINT> puntos, const Brocha &brocha) {
  LlamadaDibujo &l = Anota(dc, operacion, std::move(puntos), brocha.color);
  // The whole brush is kept beside its colour, because a fill may use a brush other than the one
  // selected in the context's state.
  l.brocha = brocha;
  return l;
}

void DestinoRegistro::DibujaLinea(const ContextoDispositivo &dc, POINT desde, POINT hasta) {
  Anota(dc, "Linea", {desde, hasta}, dc.Estado().pluma.color);
  if (reenvio_) reenvio_->DibujaLinea(dc, desde, hasta);
}

void DestinoRegistro::DibujaPolilinea(const ContextoDispositivo &dc, const POINT *puntos, int n) {
  // The points are copied because the array belongs to the caller; n must be the number of
  // readable points, and 0 records an empty list.
  Anota(dc, "Polilinea", std::vector<POINT>(puntos, puntos + n), dc.Estado().pluma.color);
  if (reenvio_) reenvio_->DibujaPolilinea(dc, puntos, n);
}

void DestinoRegistro::DibujaPoliPoligono(const ContextoDispositivo &dc, const POINT *puntos,
                                         const int *cuentas, int numPoligonos) {
  // Noted without points at first, since their number is known only after adding up the polygon
  // sizes.
  LlamadaDibujo &l = Anota(dc, "Poligono");
  l.cuentas.assign(cuentas, cuentas + numPoligonos);
  int total = 0;
  // The polygons lie one after another in a single array: sizes {3, 4} make total 7, with points 0
  // to 2 in the first polygon and 3 to 6 in the second.
  for (int c : l.cuentas) total += c;
  l.puntos.assign(puntos, puntos + total);
  l.color = dc.Estado().pluma.color;
  l.brocha = dc.Estado().brocha;
  if (reenvio_) reenvio_->DibujaPoliPoligono(dc, puntos, cuentas, numPoligonos);
}

void DestinoRegistro::DibujaRectangulo(const ContextoDispositivo &dc, const RECT &rect) {
  // An outlined and filled shape uses both tools: the colour comes from the pen, and the brush is
  // added through the returned reference.
  Anota(dc, "Rectangulo", Esquinas(rect), dc.Estado().pluma.color).brocha = dc.Estado().brocha;
  if (reenvio_) reenvio_->DibujaRectangulo(dc, rect);
}

void DestinoRegistro::DibujaElipse(const ContextoDispositivo &dc, const RECT &rect) {
  Anota(dc, "Elipse", Esquinas(rect), dc.Estado().pluma.color).brocha = dc.Estado().brocha;
  if (reenvio_) reenvio_->DibujaElipse(dc, rect);
}

void DestinoRegistro::DibujaArco(const ContextoDispositivo &dc, const RECT &caja, POINT inicio, POINT fin,
                                 TipoArco tipo) {
  // The type of arc survives only in the operation's name; a value that is neither Arco nor Cuerda
  // is noted as "Tarta".
  LlamadaDibujo &l = Anota(dc, tipo == TipoArco::Arco     ? "Arco"
                               : tipo == TipoArco::Cuerda ? "Cuerda"
                                                          : "Tarta");
  // Order matters to whoever reads the record: points 0 and 1 are the box, 2 is the start and 3 is
  // the end.
  l.puntos = Esquinas(caja);
  l.puntos.push_back(inicio);
  l.puntos.push_back(fin);
  l.color = dc.Estado().pluma.color;
  if (reenvio_) reenvio_->DibujaArco(dc, caja, inicio, fin, tipo);
}

void DestinoRegistro::RellenaRectangulo(const ContextoDispositivo &dc, const RECT &rect,
                                        const Brocha &brocha) {
  AnotaRelleno(dc, "RellenaRectangulo", Esquinas(rect), brocha);
  if (reenvio_) reenvio_->RellenaRectangulo(dc, rect, brocha);
}

void DestinoRegistro::RellenaPatron(const ContextoDispositivo &dc, const RECT &rect, uint32_t rop) {
  // This fill takes no brush argument, so the context's current one is recorded, together with the
  // raster operation.
  AnotaRelleno(dc, "RellenaPatron", Esquinas(rect), dc.Estado().brocha).rop = rop;
  if (reenvio_) reenvio_->RellenaPatron(dc, rect, rop);
}

COLORREF DestinoRegistro::PonPixel(const ContextoDispositivo &dc, POINT p, COLORREF color) {
  Anota(dc, "PonPixel", {p}, color);
  // Without a second back end nothing is drawn, and the result is derived from the requested
  // colour alone.
  return reenvio_ ? reenvio_->PonPixel(dc, p, color) : ColorRGB(color);
}

COLORREF DestinoRegistro::ObtenPixel(const ContextoDispositivo &dc, POINT p) const {
  return reenvio_ ? reenvio_->ObtenPixel(dc, p) : 0xFFFFFFFFu;
}

void DestinoRegistro::DibujaTexto(const ContextoDispositivo &dc, POINT p, const std::string &texto) {
  Anota(dc, "Texto", {p}, dc.Estado().colorTexto).texto = texto;
  if (reenvio_) reenvio_->DibujaTexto(dc, p, texto);
}

void DestinoRegistro::RellenaRegion(const ContextoDispositivo &dc, const Region &region,
                                    const Brocha &brocha) {
  AnotaRelleno(dc, "RellenaRegion", Esquinas(region), brocha);
  if (reenvio_) reenvio_->RellenaRegion(dc, region, brocha);
}

// The two frame thicknesses reach the second back end but are not part of the record.
void DestinoRegistro::EnmarcaRegion(const ContextoDispositivo &dc, const Region &region, const Brocha &brocha,
                                    int32_t anchoDispositivo, int32_t altoDispositivo) {
  AnotaRelleno(dc, "EnmarcaRegion", Esquinas(region), brocha);
  if (reenvio_) reenvio_->EnmarcaRegion(dc, region, brocha, anchoDispositivo, altoDispositivo);
}

void DestinoRegistro::InvierteRegion(const ContextoDispositivo &dc, const Region &region) {
  // An inversion has no colour of its own, so colour and brush keep their defaults.
  Anota(dc, "InvierteRegion", Esquinas(region));
  if (reenvio_) reenvio_->InvierteRegion(dc, region);
}

bool DestinoRegistro::TransfiereBloque(const ContextoDispositivo &dc, const RECT &destino,
                                       const ContextoDispositivo &fuente, const RECT &rectFuente,
                                       uint32_t rop) {
  LlamadaDibujo &l = Anota(dc, "TransfiereBloque", Esquinas(destino));
  // The source corners follow those of the destination: points 0 and 1 are the destination, 2 and
  // 3 the source. The source context itself is not recorded.
  for (const POINT &p : Esquinas(rectFuente)) l.puntos.push_back(p);
  l.rop = rop;
  // With recording only, the transfer counts as successful, so the calling code continues as after
  // a real one.
  return reenvio_ ? reenvio_->TransfiereBloque(dc, destino, fuente, rectFuente, rop) : true;
}
