// The bytes of one request on the message bus and of its answers. A request travels alone on its
// own connection; the endpoint first answers with an acknowledgement as soon as its event loop has
// read the request (so a sender can tell a hung program from a busy one), then with the handler's
// result.
//
// Request, little-endian, no padding:
//   "OBP1"  u16 length of what follows
//   u8 kind (1 named message, 2 close, 3 minimise, 4 activate)
//   u8 name length, name bytes (a named message only: 1..255 bytes; 0 for the other kinds)
//   i64 wParam, i64 lParam
//   u8 text flag (0 none, 1 present), u8 text length, text bytes (0..255; 0 when no text)
// Acknowledgement: "OBA1". Result: "OBR1" i64.
// Names and texts hold no zero byte (they stand in for C strings and atoms). Anything else is
// refused: the endpoint drops the connection without calling its handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TipoMensajeBus : uint8_t {
  MENSAJE = 1,
  CIERRA = 2,
  MINIMIZA = 3,
  ACTIVA = 4
};

struct MensajeBus {
  TipoMensajeBus tipo = TipoMensajeBus::MENSAJE;
  std::string nombre; // registered name of a named message; empty for the other kinds
  int64_t wParam = 0;
  int64_t lParam = 0;
  std::optional<std::string> texto; // the text argument, in place of a global atom
};

inline constexpr size_t MAXIMO_TEXTO_BUS = 255;
inline constexpr size_t MAXIMO_NOMBRE_BUS = 255;
inline constexpr size_t TAMANO_ACUSE_BUS = 4;
inline constexpr size_t TAMANO_RESULTADO_BUS = 12;

// The request's bytes; empty when the message cannot travel (a named message without a name or
// with a name or text too long or holding a zero byte, or another kind carrying a name).
std::vector<uint8_t> CodificaTramaPeticion(const MensajeBus &mensaje);

enum class EstadoTrama {
  INCOMPLETA,
  VALIDA,
  RECHAZADA
};
// Reads one request from the start of the bytes. VALIDA fills `mensaje` and `consumidos`;
// INCOMPLETA asks for more bytes (only while what is there can still become a valid request);
// RECHAZADA for anything that can never be one.
EstadoTrama LeeTramaPeticion(const uint8_t *datos, size_t tamano, MensajeBus &mensaje, size_t &consumidos);

std::vector<uint8_t> CodificaAcuse();
std::vector<uint8_t> CodificaResultado(int64_t resultado);
