/*
 * Keeps the underline flag and its kind in step, and turns the half-point size into a line height.
 */
#include "rtf/fuente_rtf.h"

#include <utility>

FuenteRTF::FuenteRTF(int32_t numero, std::string familia, std::string nombre)
    : numero_(numero), familia_(std::move(familia)), nombre_(std::move(nombre)) {}

void FuenteRTF::PonSubrayadoPalabras(bool valor) {
  subrayado_ = valor;
  tipoSubrayado_ = valor ? 0 : -1;
}

void FuenteRTF::PonSubrayado(bool valor) {
  subrayado_ = valor;
  tipoSubrayado_ = valor ? 1 : -1;
}

// 24 half-points are 240 twips or 0.423 cm, giving 0.523.
double FuenteRTF::ObtenAltoLinea() const { return tamanno_ * 0.5 * 20.0 / 567.0 + 0.1; }
