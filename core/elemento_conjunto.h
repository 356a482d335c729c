// One row of CAT_ELEMENTOS: an element of a product set (for example a sign that belongs to a
// luminaire). Owned by the Elementos list of its reference; freed by LiberaElementoConjunto.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct ElementoConjunto {
  int32_t CaraElto = -1; // face of the device the element sits on; -1 none
  std::optional<std::string> CodArticulo;
  int32_t CodElto = -1; // for a sign: its sign code in CAT_FICHA_ROTULOS; -1 none
  uint8_t EsCaraEltoFija = 0;
  std::optional<std::string> RefArticulo;
  std::optional<std::string> TipoElto; // "ELTO_ROTULO" marks a sign
  uint8_t EsArticuloPrincipal = 0;     // the article of the set code's first field
};
