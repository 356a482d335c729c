/*
 * Holds a font description and lends it to a device context, keeping the font it displaced.
 * Selecciona stores the context and the old font, Restaura gives that font back, and the attribute
 * setters go through both when the font is in use. The destructor restores too, so a context must
 * outlive a font still selected into it.
 */
#include "core/tipo_fuente.h"

#include <cstring>

TipoFuente::TipoFuente(const char *cara) {
  PonValoresPorDefecto();
  CopiaCara(cara);
}

TipoFuente::TipoFuente(const char *cara, int32_t alto, int32_t ancho) : TipoFuente(cara) {
  fuente_.alto = alto;
  fuente_.ancho = ancho;
  calidad_ = 2; // proof quality
}

TipoFuente::~TipoFuente() { Restaura(); }

void TipoFuente::CopiaCara(const char *cara) {
  // The face field holds 31 bytes and its terminator; a longer name is cut at a character boundary.
  std::string c = cara ? cara : "";
  // Steps back while the first byte dropped is a continuation byte. If a two-byte ñ occupies bytes
  // 30 and 31, the cut moves from 31 to 30 and the whole letter goes.
  size_t fin = std::min<size_t>(c.size(), 31);
  while (fin > 0 && fin < c.size() && (static_cast<unsigned char>(c[fin]) & 0xC0) == 0x80) --fin;
  fuente_.cara = c.substr(0, fin);
}

void TipoFuente::PonValoresPorDefecto() {
  fuente_ = Fuente{};
  fuente_.alto = 0;
  fuente_.ancho = 0;
  fuente_.escapamiento = 0;
  fuente_.orientacion = 0;
  fuente_.peso = FW_NORMAL;
  fuente_.juego = 0;
  fuente_.cara = "Times New Roman";
  calidad_ = 0;
  pasoFamilia_ = 0x12;
}

void TipoFuente::Selecciona(ContextoDispositivo *dc) {
  // Without this, anterior_ would be overwritten with this object's own font and the original one
  // lost.
  if (EstaSeleccionada()) Restaura();
  if (!dc) return;
  dc_ = dc;
  anterior_ = dc->SeleccionaFuente(fuente_);
  seleccionada_ = true;
}

void TipoFuente::Restaura() {
  if (!EstaSeleccionada()) return;
  dc_->SeleccionaFuente(anterior_);
  // dc_ is kept, so PonColores still acts on that context after the font is put back; the context
  // must still exist then.
  seleccionada_ = false;
}

void TipoFuente::Recrea() {
  if (!EstaSeleccionada()) return;
  ContextoDispositivo *dc = dc_;
  Restaura();
  Selecciona(dc);
}

void TipoFuente::PonPeso(int32_t peso) {
  const bool estaba = EstaSeleccionada();
  ContextoDispositivo *dc = dc_;
  if (estaba) Restaura();
  // The unsigned cast turns a negative weight into a huge number, so one comparison catches both
  // ends: -1 and 1000 both give 900.
  fuente_.peso = static_cast<uint32_t>(peso) > 900u ? 900 : peso;
  if (estaba) Selecciona(dc);
}

void TipoFuente::PonCursiva(uint8_t cursiva) {
  fuente_.cursiva = cursiva != 0;
  Recrea();
}

void TipoFuente::PonSubrayado(uint8_t subrayado) {
  fuente_.subrayado = subrayado != 0;
  Recrea();
}

void TipoFuente::PonColores(COLORREF texto, COLORREF fondo, int modoFondo) {
  if (!dc_) return;
  if (texto != 0xFFFFFFFFu) dc_->PonColorTexto(texto);
  if (fondo != 0xFFFFFFFFu) dc_->PonColorFondo(fondo);
  if (modoFondo != -1) dc_->PonModoFondo(modoFondo);
}
