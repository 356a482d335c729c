// The message boxes shown, as the tests compare them: "text | title" for each.
#pragma once

#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"

#include <string>
#include <vector>

// Every box shown since the record was last cleared, in order.
inline std::vector<std::string> TextosCajasMostradas() {
  std::vector<std::string> v;
  for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) v.push_back(c.texto + " | " + c.titulo);
  return v;
}

// A box of the numbered text with that title, or with the numbered title.
inline std::string TextoCaja(int texto, const std::string &titulo) {
  return std::string(TextoCadena(texto)) + " | " + titulo;
}
inline std::string TextoCaja(int texto, int titulo) { return TextoCaja(texto, TextoCadena(titulo)); }
