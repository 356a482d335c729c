// One row of PRODUCTOS as the program uses it: a catalogue reference of the project. Owned by the
// program-wide reference list (core/gestor_productos.h), which the data module rebuilds as a whole
// after every change of PRODUCTOS. Flux in lumens, rotations in degrees; -1 marks an unset value
// where the column was null (see TModuloDatosOLEDB::CargaReferencias for every default).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Lista;

struct ReferenciaCatalogo {
  std::string Referencia;
  double Lumenemerg = -1.0;
  double LT = -1.0;
  double PrecioReferencia = 0.0;
  std::optional<std::string> FichNarel;
  int32_t Utilizados = 0;
  int32_t EnPared = 0;
  std::string Catalogo = " ";
  std::string Fabricante = " ";
  int16_t TipoDpOrbel = 0;
  int32_t CodProd = 0;
  double LumenP = -1.0;
  std::optional<std::string> FichNarelP;
  std::optional<std::string> Codigos; // set code; several joined by "+"
  int32_t NoUbicados = 0;
  int32_t PosiblePosicionRotulo = -1;
  int32_t ObligadaPosicionRotuloEmerg = -1;
  int32_t ObligadaPosicionRotuloPRed = -1;
  double LTP = -1.0;
  int32_t NumRotulos = -1;
  double GiroMedidasPhy = 0.0;
  double GiroMedidasTheta = 0.0;
  double GiroMedidasBeta = 0.0;
  double DistanciaAmarreEmision = 0.0;
  double FactorFlujoAccRotulo = -1.0;
  double FactorFlujoAccNoRotulo = 1.0;
  double FactorIntensidadAccRotulo = -1.0;
  Lista *Elementos = nullptr; // ElementoConjunto of the set; null without a code
};
