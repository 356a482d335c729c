// ConfigCalculo: the calculation settings of a plan (grid cell size in metres, default 1/3, and the
// isolux levels text, e.g. "1.00,0.50,0.00"; none by default).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Plano;

struct ConfigCalculo {
  uint16_t tamano = 14;
  double tamCelda = 1.0 / 3.0;
  std::optional<std::string> valoresIsolux;
};

ConfigCalculo *CreaConfigCalculo();
void LiberaConfigCalculo(ConfigCalculo *config);
// The plan's cell size (settings created when missing); 1/3 for a null plan.
double ObtenTamCeldaCalculo(Plano *plano);
// Stores the cell size and returns it; 1/3 when it cannot be stored.
double PonTamCeldaCalculo(Plano *plano, double tam);
// The isolux text or null (settings created when missing).
const char *ObtenValoresIsolux(Plano *plano);
// Replaces the isolux text (null clears it) and returns the stored text.
const char *PonValoresIsolux(Plano *plano, const char *valores);
