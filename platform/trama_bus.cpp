/*
 * Turns bus requests into bytes and back, and builds the two fixed-size answers. The encoder and
 * the reader apply the same limits, so a request the encoder accepts is one the reader accepts
 * too. The reader keeps no state between calls: while it reports INCOMPLETA, the caller has to
 * gather more bytes and pass the request again from its first byte.
 */
#include "platform/trama_bus.h"

#include <cstring>

namespace {

constexpr char MAGIA_PETICION[4] = {'O', 'B', 'P', '1'};
constexpr char MAGIA_ACUSE[4] = {'O', 'B', 'A', '1'};
constexpr char MAGIA_RESULTADO[4] = {'O', 'B', 'R', '1'};
// Kind, name length, two integers, text flag and text length, plus the longest name and text.
constexpr size_t MAXIMO_CUERPO = 1 + 1 + MAXIMO_NOMBRE_BUS + 16 + 2 + MAXIMO_TEXTO_BUS;

// Writes the lowest byte first whatever the machine's own byte order: 276 in two bytes becomes
// 0x14, 0x01.
void PonEntero(std::vector<uint8_t> &b, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint64_t LeeEntero(const uint8_t *p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; i++) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

bool SinCeros(const std::string &s) { return s.find('\0') == std::string::npos; }

} // namespace

std::vector<uint8_t> CodificaTramaPeticion(const MensajeBus &m) {
  const bool conNombre = m.tipo == TipoMensajeBus::MENSAJE;
  // The name's length travels in one byte, so a longer name would be cut to a wrong length; the
  // limit is checked before the cast below.
  if (conNombre && (m.nombre.empty() || m.nombre.size() > MAXIMO_NOMBRE_BUS || !SinCeros(m.nombre)))
    return {};
  if (!conNombre && !m.nombre.empty()) return {};
  if (m.tipo != TipoMensajeBus::MENSAJE && m.tipo != TipoMensajeBus::CIERRA &&
      m.tipo != TipoMensajeBus::MINIMIZA && m.tipo != TipoMensajeBus::ACTIVA)
    return {};
  if (m.texto && (m.texto->size() > MAXIMO_TEXTO_BUS || !SinCeros(*m.texto))) return {};
  std::vector<uint8_t> cuerpo;
  cuerpo.push_back(static_cast<uint8_t>(m.tipo));
  cuerpo.push_back(static_cast<uint8_t>(m.nombre.size()));
  cuerpo.insert(cuerpo.end(), m.nombre.begin(), m.nombre.end());
  PonEntero(cuerpo, static_cast<uint64_t>(m.wParam), 8);
  PonEntero(cuerpo, static_cast<uint64_t>(m.lParam), 8);
  // The flag keeps an empty text apart from no text, since both have length 0.
  cuerpo.push_back(m.texto ? 1 : 0);
  cuerpo.push_back(static_cast<uint8_t>(m.texto ? m.texto->size() : 0));
  if (m.texto) cuerpo.insert(cuerpo.end(), m.texto->begin(), m.texto->end());
  std::vector<uint8_t> trama(MAGIA_PETICION, MAGIA_PETICION + 4);
  // The length counts the body alone: a named message "AB" without text has 1+1+2+16+2 = 22 bytes,
  // and the whole frame 28.
  PonEntero(trama, cuerpo.size(), 2);
  trama.insert(trama.end(), cuerpo.begin(), cuerpo.end());
  return trama;
}

EstadoTrama LeeTramaPeticion(const uint8_t *datos, size_t tamano, MensajeBus &mensaje, size_t &consumidos) {
  if (!datos && tamano > 0) return EstadoTrama::RECHAZADA;
  // The magic is checked byte by byte as it arrives, so garbage is refused at once.
  for (size_t i = 0; i < 4 && i < tamano; i++)
    if (datos[i] != static_cast<uint8_t>(MAGIA_PETICION[i])) return EstadoTrama::RECHAZADA;
  if (tamano < 6) return EstadoTrama::INCOMPLETA;
  const size_t largo = LeeEntero(datos + 4, 2);
  // 20 is the smallest body: kind, name length, two 8-byte integers, text flag and text length,
  // with no name or text.
  if (largo < 20 || largo > MAXIMO_CUERPO) return EstadoTrama::RECHAZADA;
  if (tamano < 6 + largo) return EstadoTrama::INCOMPLETA;

  const uint8_t *p = datos + 6;
  const uint8_t *fin = p + largo;
  MensajeBus m;
  const uint8_t tipo = *p++;
  if (tipo < 1 || tipo > 4) return EstadoTrama::RECHAZADA;
  m.tipo = static_cast<TipoMensajeBus>(tipo);
  const size_t largoNombre = *p++;
  // Besides the name, 18 bytes must remain for the integers, the flag and the text length, so the
  // reads below stay inside the body.
  if (static_cast<size_t>(fin - p) < largoNombre + 18) return EstadoTrama::RECHAZADA;
  m.nombre.assign(reinterpret_cast<const char *>(p), largoNombre);
  p += largoNombre;
  if ((m.tipo == TipoMensajeBus::MENSAJE) != (largoNombre > 0) || !SinCeros(m.nombre))
    return EstadoTrama::RECHAZADA;
  m.wParam = static_cast<int64_t>(LeeEntero(p, 8));
  m.lParam = static_cast<int64_t>(LeeEntero(p + 8, 8));
  p += 16;
  const uint8_t hayTexto = *p++;
  const size_t largoTexto = *p++;
  if (hayTexto > 1 || (hayTexto == 0 && largoTexto != 0)) return EstadoTrama::RECHAZADA;
  // The text must end exactly where the body does; spare bytes are refused as well as missing
  // ones.
  if (static_cast<size_t>(fin - p) != largoTexto) return EstadoTrama::RECHAZADA;
  if (hayTexto) {
    m.texto = std::string(reinterpret_cast<const char *>(p), largoTexto);
    if (!SinCeros(*m.texto)) return EstadoTrama::RECHAZADA;
  }
  // The outputs are written only here, so a refused or incomplete request leaves the caller's
  // variables untouched.
  mensaje = std::move(m);
  consumidos = 6 + largo;
  return EstadoTrama::VALIDA;
}

std::vector<uint8_t> CodificaAcuse() { return std::vector<uint8_t>(MAGIA_ACUSE, MAGIA_ACUSE + 4); }

std::vector<uint8_t> CodificaResultado(int64_t resultado) {
  std::vector<uint8_t> b(MAGIA_RESULTADO, MAGIA_RESULTADO + 4);
  PonEntero(b, static_cast<uint64_t>(resultado), 8);
  return b;
}
