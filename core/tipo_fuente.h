// TipoFuente: a font description that selects itself into a device context and remembers the font
// it replaced, so that Restaura puts the context back as it was. Attribute changes on a selected
// font (weight, italic, underline) re-select it so that the next text uses them. Heights are in the
// context's logical units with the usual sign rule (negative = character height).
#pragma once

#include "platform/contexto_dispositivo.h"

#include <cstdint>

class TipoFuente {
public:
  explicit TipoFuente(const char *cara);
  TipoFuente(const char *cara, int32_t alto, int32_t ancho);
  ~TipoFuente();
  TipoFuente(const TipoFuente &) = delete;
  TipoFuente &operator=(const TipoFuente &) = delete;

  // Height, width, angles 0; weight 400; no italic, underline or strike-out; face "Times New Roman".
  void PonValoresPorDefecto();
  // Selects the font into the context (restoring a previous selection first).
  void Selecciona(ContextoDispositivo *dc);
  // Puts back the font it replaced; nothing when not selected.
  void Restaura();
  // Re-selects a selected font so that a changed attribute applies.
  void Recrea();
  // Weights above 900, and every negative weight, become 900.
  void PonPeso(int32_t peso);
  void PonCursiva(uint8_t cursiva);
  void PonSubrayado(uint8_t subrayado);
  // On the remembered context: the text colour unless 0xFFFFFFFF, the background colour unless
  // 0xFFFFFFFF, the background mode unless -1.
  void PonColores(COLORREF texto, COLORREF fondo, int modoFondo);

  bool EstaSeleccionada() const { return dc_ != nullptr && seleccionada_; }
  const Fuente &ObtenFuente() const { return fuente_; }
  uint8_t ObtenCalidad() const { return calidad_; }

private:
  void CopiaCara(const char *cara);

  Fuente fuente_;
  uint8_t calidad_ = 0;
  uint8_t pasoFamilia_ = 0x12;
  bool seleccionada_ = false;
  Fuente anterior_;
  ContextoDispositivo *dc_ = nullptr;
};
