/*
 * Turns the two printer records into one line of text for the INI file and back. Guarda composes
 * the value and writes it; Lee reads it back through LeeValor, which walks the text from left to
 * right with one position that each bracketed text moves forward. Writer and reader agree only by
 * order and count, so a field added, removed or moved in ComponeValor needs the same change in
 * LeeValor.
 */
#include "core/conf_impresora.h"

#include "platform/formato.h"
#include "platform/perfil_privado.h"

#include <cstdlib>

namespace {
// Applied both when the value is composed and when it is read.
constexpr size_t kLargoValor = 1023;
constexpr size_t kLargoNombre = 32;

// The next bracketed text from `pos` on; false when a bracket is missing.
bool CortaCorchetes(const std::string &v, size_t &pos, std::string &texto) {
  const size_t abre = v.find('[', pos);
  if (abre == std::string::npos) return false;
  // With "[a],[b]" and pos 0 the brackets are at 0 and 2, the text is "a" and pos becomes 3, so
  // the next call finds the bracket at 4. On failure pos keeps its value.
  const size_t cierra = v.find(']', abre + 1);
  if (cierra == std::string::npos) return false;
  texto = v.substr(abre + 1, cierra - abre - 1);
  pos = cierra + 1;
  return true;
}

// Comma-separated decimal numbers of v[desde, hasta); the count read.
std::vector<long long> LeeNumeros(const std::string &v, size_t desde, size_t hasta) {
  std::vector<long long> numeros;
  size_t i = desde;
  while (i < hasta) {
    size_t coma = v.find(',', i);
    if (coma == std::string::npos || coma > hasta) coma = hasta;
    const std::string campo = v.substr(i, coma - i);
    // A field that gives no number ends the reading, unless it is empty, which is passed over
    // without counting. Callers must therefore check the count returned.
    if (auto n = LeeEntero(campo))
      numeros.push_back(*n);
    else if (!campo.empty())
      break;
    i = coma + 1;
  }
  return numeros;
}

// A fixed 32-character field: a longer text is cut (without a terminator).
std::string CampoNombre(const std::string &s) { return s.substr(0, std::min(s.size(), kLargoNombre)); }
} // namespace

void ConfImpresora::Libera() {
  modo_.reset();
  nombres_.reset();
  controlador_.clear();
  dispositivo_.clear();
  salida_.clear();
}

std::string ConfImpresora::ComponeValor(const ModoDispositivo &m, const NombresDispositivo &n) {
  std::string v = "[" + n.controlador + "],[" + n.dispositivo + "],[" + n.salida + "],";
  v += "[" + m.nombreDispositivo + "],";
  // Five unsigned and thirteen signed numbers, the 18 that LeeValor requires. The closing comma
  // matters: LeeValor searches back from the next bracket for it to find where the numbers end.
  v += FormateaC("%u,%u,%u,%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,", m.versionEspecificacion,
                 m.versionControlador, m.tamano, m.extraControlador, m.campos, m.orientacion, m.tamanoPapel,
                 m.largoPapel, m.anchoPapel, m.escala, m.copias, m.fuentePorDefecto, m.calidadImpresion,
                 m.color, m.duplex, m.resolucionY, m.opcionTrueType, m.intercalar);
  v += "[" + m.nombreFormulario + "],";
  v += FormateaC("%u,%u,%u,%u,%u,%u,", m.pixelesLogicos, m.bitsPorPixel, m.anchoPixeles, m.altoPixeles,
                 m.indicadoresPantalla, m.frecuenciaPantalla);
  // No closing comma here, because the reader takes the last number up to the end of the text.
  v += FormateaC("%u,%u,%u,%u,%u,%u", m.metodoICM, m.intencionICM, m.tipoSoporte, m.tipoTramado, m.reservado1,
                 m.reservado2);
  if (v.size() > kLargoValor) v.resize(kLargoValor);
  return v;
}

int ConfImpresora::Guarda(const char *seccion, const char *clave, const ModoDispositivo *modo,
                          const NombresDispositivo *nombres, const std::filesystem::path &ini) {
  if (!modo || !nombres || !seccion || !clave) return 1;
  return EscribeValorPerfil(ini, seccion, clave, ComponeValor(*modo, *nombres)) ? 0 : 1;
}

int ConfImpresora::Lee(const char *seccion, const char *clave, const std::filesystem::path &ini) {
  // Half-read settings would hand the print dialog a device mode with zeroed fields: on any
  // failure nothing is kept, and the dialog starts from the default printer.
  const int resultado = LeeValor(seccion, clave, ini);
  if (resultado != 0) Libera();
  return resultado;
}

// Fills the members as it advances and returns 1 at the first part missing, with the earlier parts
// still set. Lee clears them, so call this only through Lee.
int ConfImpresora::LeeValor(const char *seccion, const char *clave, const std::filesystem::path &ini) {
  Libera();
  if (!seccion || !clave) return 1;
  std::string v = LeeValorPerfil(ini, seccion, clave, "");
  if (v.size() > kLargoValor) v.resize(kLargoValor);
  if (v.empty()) return 1;

  size_t pos = 0;
  if (!CortaCorchetes(v, pos, controlador_) || !CortaCorchetes(v, pos, dispositivo_) ||
      !CortaCorchetes(v, pos, salida_))
    return 1;
  // The porDefecto field is not in the value and stays 0.
  nombres_ = std::make_unique<NombresDispositivo>();
  nombres_->controlador = controlador_;
  nombres_->dispositivo = dispositivo_;
  nombres_->salida = salida_;

  modo_ = std::make_unique<ModoDispositivo>();
  ModoDispositivo &m = *modo_;
  // Replaces the struct's default of 156 until the stored size is read below.
  m.tamano = 0;
  std::string texto;
  if (!CortaCorchetes(v, pos, texto)) return 1;
  m.nombreDispositivo = CampoNombre(texto);
  // The first comma after the device name opens the numbers, and the next bracket belongs to the
  // form name.
  const size_t coma = v.find(',', pos);
  const size_t siguiente = v.find('[', pos);
  if (coma == std::string::npos || siguiente == std::string::npos) return 1;
  const auto primeros = LeeNumeros(v, coma + 1, v.rfind(',', siguiente));
  if (primeros.size() < 18) return 1;
  // The casts keep only the low bits of an out-of-range number: 65537 becomes 1 here.
  m.versionEspecificacion = static_cast<uint16_t>(primeros[0]);
  m.versionControlador = static_cast<uint16_t>(primeros[1]);
  m.tamano = static_cast<uint16_t>(primeros[2]);
  m.extraControlador = static_cast<uint16_t>(primeros[3]);
  m.campos = static_cast<uint32_t>(primeros[4]);
  // Same order as the signed numbers in ComponeValor; the loop fills them from primeros[5] to
  // primeros[17].
  int16_t *cortos[] = {&m.orientacion, &m.tamanoPapel,      &m.largoPapel,       &m.anchoPapel, &m.escala,
                       &m.copias,      &m.fuentePorDefecto, &m.calidadImpresion, &m.color,      &m.duplex,
                       &m.resolucionY, &m.opcionTrueType,   &m.intercalar};
  for (size_t i = 0; i < 13; ++i) *cortos[i] = static_cast<int16_t>(primeros[5 + i]);

  // Goes back to the form name's bracket, since reading the numbers did not move pos.
  pos = siguiente;
  if (!CortaCorchetes(v, pos, texto)) return 1;
  m.nombreFormulario = CampoNombre(texto);
  const size_t comaFinal = v.find(',', pos);
  if (comaFinal == std::string::npos) return 1;
  const auto ultimos = LeeNumeros(v, comaFinal + 1, v.size());
  // One 16-bit number and the eleven 32-bit ones below; further numbers are ignored.
  if (ultimos.size() < 12) return 1;
  m.pixelesLogicos = static_cast<uint16_t>(ultimos[0]);
  uint32_t *largos[] = {&m.bitsPorPixel,       &m.anchoPixeles, &m.altoPixeles,  &m.indicadoresPantalla,
                        &m.frecuenciaPantalla, &m.metodoICM,    &m.intencionICM, &m.tipoSoporte,
                        &m.tipoTramado,        &m.reservado1,   &m.reservado2};
  for (size_t i = 0; i < 11; ++i) *largos[i] = static_cast<uint32_t>(ultimos[1 + i]);
  // Keeps the byte vector as long as extraControlador says it is.
  m.bytesControlador.assign(m.extraControlador, 0);
  return 0;
}
