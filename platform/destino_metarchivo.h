// The metafile recorder: a back end of `ContextoDispositivo` that writes each drawing call as
// metafile records instead of pixels, in the device units of the recording context. An enhanced
// metafile (EMF) records 32-bit coordinates over a reference screen of 96 pixels per inch; a
// Windows metafile (WMF) records 16-bit coordinates (clamped) at 1270 units per inch, with the
// picture's bounds as its window. Before each figure the recorder writes the pen, brush, font,
// colours, modes and clip region the context holds, when they changed.
//
// Not recorded: text justification (texts are written whole) and pixel reads (a metafile has no
// pixels: ObtenPixel answers 0xFFFFFFFF).
#pragma once

#include "platform/destino_dibujo.h"

#include <cstdint>
#include <string>
#include <vector>

// The reference screen of enhanced metafiles: 1920 × 1440 pixels at 96 pixels per inch, that is
// exactly 508 × 381 mm, so frames convert to pixels without drift.
CaracteristicasDispositivo ObtenReferenciaPantallaEMF();

class DestinoMetarchivo final : public DestinoDibujo {
public:
  enum class Formato {
    WMF,
    EMF
  };
  // limites: the picture's bounds in device units (EMF: reference pixels; WMF: the window of the
  // picture). marco: the EMF frame in hundredths of a millimetre. descripcion: the EMF
  // description, UTF-8 texts separated by zeros (may be empty).
  DestinoMetarchivo(Formato formato, const RECT &limites, const RECT &marco = {},
                    const std::string &descripcion = {});

  // Ends the recording: the metafile's bytes (a WMF without the placeable header). Later calls
  // give the same bytes; drawing after the end is ignored.
  const std::string &Cierra();
  Formato ObtenFormato() const { return formato_; }

  CaracteristicasDispositivo Caracteristicas() const override;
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
  // What a figure needs written before it.
  enum Necesita : unsigned {
    PLUMA = 1,
    BROCHA = 2,
    FUENTE = 4,
    TEXTO = 8
  };
  void Prepara(const ContextoDispositivo &dc, unsigned necesita);
  void Olvida(); // the next figures write every value and object again
  void PreparaRecorte(const ContextoDispositivo &dc);
  void EscribePluma(const Pluma &pluma);
  void EscribeBrocha(const Brocha &brocha);
  void EscribeFuente(const Fuente &fuente);
  int32_t CreaObjeto();
  void SeleccionaYBorra(int32_t nuevo, int32_t &actual);
  void Valor(uint32_t emf, uint16_t wmf, uint32_t valor);
  void RellenaRectanguloDispositivo(const ContextoDispositivo &dc, const RECT &r, const Brocha &brocha,
                                    int mezcla);
  void Registro(uint32_t tipo, const std::string &cuerpo); // EMF
  void RegistroW(uint16_t funcion, const std::vector<int16_t> &parametros, const std::string &resto = {});

  Formato formato_;
  RECT limites_;
  RECT marco_;
  std::string descripcion_;
  std::string registros_;
  uint32_t numRegistros_ = 0;
  uint32_t registroMaximo_ = 0; // WMF: largest record in words
  bool cerrado_ = false;
  std::string bytes_;

  // What the metafile holds now; -1 and the flags below force a first write.
  std::vector<bool> objetos_;
  int32_t pluma_ = -1, brocha_ = -1, fuente_ = -1;
  Pluma plumaEscrita_{};
  Brocha brochaEscrita_{};
  Fuente fuenteEscrita_{};
  COLORREF colorTexto_ = 0, colorFondo_ = 0;
  int modoFondo_ = 0, mezcla_ = 0, relleno_ = 0;
  uint32_t alineacion_ = 0;
  bool hayRecorte_ = false;
  Region recorte_;
  bool recorteGuardadoWMF_ = false;
};
