// A back end that records every drawing call with its logical coordinates and the context's state
// at the time (font, colours, pen, brush, modes), for tests of the code that draws. It can pass
// each call on to another back end as well, so that the pixels can be checked too.
#pragma once

#include "platform/contexto_dispositivo.h"
#include "platform/destino_dibujo.h"

#include <string>
#include <vector>

struct LlamadaDibujo {
  std::string operacion;     // "Linea", "Polilinea", "Poligono", "Rectangulo", "Elipse", "Arco",
                             // "RellenaRectangulo", "RellenaPatron", "PonPixel", "Texto",
                             // "RellenaRegion", "EnmarcaRegion", "InvierteRegion", "TransfiereBloque"
  std::vector<POINT> puntos; // logical; rectangles as their two corners
  std::vector<int> cuentas;  // points per polygon of a polygon call
  std::string texto;
  COLORREF color = 0; // the colour the call draws with (pixel, brush of a fill)
  Brocha brocha{};    // the brush given to a fill call
  uint32_t rop = 0;
  EstadoContexto estado; // font, colours, pen, brush, map mode, alignment … at the call
};

class DestinoRegistro final : public DestinoDibujo {
public:
  explicit DestinoRegistro(CaracteristicasDispositivo caracteristicas = {}, DestinoDibujo *reenvio = nullptr);

  const std::vector<LlamadaDibujo> &Llamadas() const { return llamadas_; }
  void Limpia() { llamadas_.clear(); }

  CaracteristicasDispositivo Caracteristicas() const override;
  MapaBits *MapaBitsDestino() const override;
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

private:
  // Records a call with the context's state, its points and the colour it draws with.
  LlamadaDibujo &Anota(const ContextoDispositivo &dc, const char *operacion, std::vector<POINT> puntos = {},
                       COLORREF color = 0);
  // A fill with the brush, which gives the call its colour.
  LlamadaDibujo &AnotaRelleno(const ContextoDispositivo &dc, const char *operacion, std::vector<POINT> puntos,
                              const Brocha &brocha);

  CaracteristicasDispositivo caracteristicas_;
  DestinoDibujo *reenvio_;
  std::vector<LlamadaDibujo> llamadas_;
};
