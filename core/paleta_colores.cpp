/*
 * Builds the logical palette once, from TablaColores, and hands it out only when the device
 * realises at least one entry.
 */
#include "core/paleta_colores.h"

#include "core/config_colores.h"

PaletaColores::PaletaColores(int32_t tamPaletaPantalla) : tamPaletaPantalla_(tamPaletaPantalla) {
  // Above 256, logica_ stays null, which disables the object: Selecciona gives null and Restaura
  // returns at once.
  if (tamPaletaPantalla_ > 256) return;
  logica_ = std::make_unique<PaletaLogica>();
  for (int i = 0; i < NUM_COLORES_TABLA; ++i) {
    const COLORREF c = TablaColores[i];
    logica_->entradas[static_cast<size_t>(i)] = EntradaPaleta{GetRValue(c), GetGValue(c), GetBValue(c), 0x01};
  }
}

PaletaColores::~PaletaColores() { usos_ = 0; }

const PaletaLogica *PaletaColores::Selecciona(ContextoDispositivo &dc) {
  ++usos_;
  if (!logica_) return nullptr;
  creada_ = true;
  return dc.RealizaPaleta() > 0 ? logica_.get() : nullptr;
}

void PaletaColores::Restaura(ContextoDispositivo &) {
  if (!logica_ || !creada_) return;
  if (usos_ == 0)
    creada_ = false; // made again on the next use
  else
    --usos_;
}
