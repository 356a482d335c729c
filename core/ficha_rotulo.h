// One row of CAT_FICHA_ROTULOS: the data sheet of a sign. Sizes in millimetres (-1 when empty);
// texts upper-cased when read. Owned by the program-wide sign-sheet list; freed by LiberaFichaRotulo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct FichaRotulo {
  double Altura = -1.0;
  double AlturaTecnica = -1.0;
  std::optional<std::string> Ambito;
  double Anchura = -1.0;
  double AnchuraTecnica = -1.0;
  int32_t CodRotulo = 0;
  std::optional<std::string> Color;
  std::optional<std::string> Pictograma;
  std::optional<std::string> Nombre;
  std::optional<std::string> Descripcion;
  std::optional<std::string> TipoIluminacion;
};
