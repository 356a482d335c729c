// PaletaColores: the program's logical palette of the 30 colours of `TablaColores`, for screens of
// at most 256 colours. The plan windows and the reports bracket their drawing with Selecciona and
// Restaura. On a true-colour device realising maps no entry, so Selecciona gives null and the
// palette-relative colours simply draw their RGB. One program-wide object; main thread only.
#pragma once

#include "platform/colores.h"
#include "platform/contexto_dispositivo.h"

#include <array>
#include <cstdint>
#include <memory>

struct EntradaPaleta {
  uint8_t rojo, verde, azul, indicadores; // indicadores: PC_RESERVED (0x01)
};

struct PaletaLogica {
  uint16_t version = 0x300;
  std::array<EntradaPaleta, 30> entradas{};
};

class PaletaColores {
public:
  // The screen's palette size (SIZEPALETTE): 0 on true colour. At most 256 builds the palette.
  explicit PaletaColores(int32_t tamPaletaPantalla = 0);
  ~PaletaColores();

  // Adds one use; creates the palette on the first use; the palette, or null when it is disabled
  // or realising mapped no entry.
  const PaletaLogica *Selecciona(ContextoDispositivo &dc);
  void Restaura(ContextoDispositivo &dc);

  bool EstaHabilitada() const { return logica_ != nullptr; }
  bool EstaCreada() const { return creada_; }
  int32_t ObtenUsos() const { return usos_; }
  const PaletaLogica *ObtenPaletaLogica() const { return logica_.get(); }

private:
  int32_t usos_ = 0;
  std::unique_ptr<PaletaLogica> logica_;
  bool creada_ = false;
  int32_t tamPaletaPantalla_;
};
