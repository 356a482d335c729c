// FuenteRTF: one font of an RTF document's font table, and the format (size, colour, styles) of
// the text written next when it is the writer's current font. Size in half-points.
#pragma once

#include <cstdint>
#include <string>

class FuenteRTF {
public:
  // The font of number `numero` (its 0-based place in the font table), 12 points, black, plain.
  FuenteRTF(int32_t numero, std::string familia, std::string nombre);

  int32_t ObtenIndice() const { return numero_; }
  const std::string &ObtenFamilia() const { return familia_; }
  int32_t ObtenJuegoCaracteres() const { return juegoCaracteres_; }
  int32_t ObtenPaso() const { return paso_; }
  const std::string &ObtenNombre() const { return nombre_; }
  int32_t ObtenTamanno() const { return tamanno_; } // half-points
  int32_t ObtenColor() const { return color_; }
  bool ObtenSubrayado() const { return subrayado_; }
  // 0 word underline, 1 continuous underline, -1 none.
  int32_t ObtenTipoSubrayado() const { return tipoSubrayado_; }
  bool ObtenNegrita() const { return negrita_; }
  bool ObtenCursiva() const { return cursiva_; }

  void PonTamanno(int puntos) { tamanno_ = 2 * puntos; }
  void PonSubrayadoPalabras(bool valor);
  void PonSubrayado(bool valor);
  void PonNegrita(bool valor) { negrita_ = valor; }
  void PonCursiva(bool valor) { cursiva_ = valor; }
  // A colour index of the writer's colour table (EscritorRTF::ObtenIndiceColor).
  void PonColor(int indice) { color_ = indice; }

  // Height in cm of a line of this font: the size in points at 567 twips per cm, plus 0.1 cm.
  double ObtenAltoLinea() const;

private:
  int32_t numero_;
  std::string familia_;
  int32_t juegoCaracteres_ = 0;
  int32_t paso_ = 0;
  std::string nombre_;
  int32_t tamanno_ = 24;
  int32_t color_ = 1;
  bool subrayado_ = false;
  int32_t tipoSubrayado_ = 0;
  bool negrita_ = false;
  bool cursiva_ = false;
};
