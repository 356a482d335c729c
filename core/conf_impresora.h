// ConfImpresora: the printer chosen in the print dialog, with its paper, orientation and other
// settings, kept from one run to the next as one INI value (key "IMPRESORA" of section "QORVE").
// The value holds the device-names record (driver, device, output port) and the device-mode
// record's stored fields; the panning fields and the driver's private bytes are not stored (the
// driver-extra size is, and comes back as that many zero bytes).
//
// Value layout, fields separated by commas, texts in square brackets:
//   [driver],[device],[port],[device name],18 numbers,[form name],6 numbers,6 numbers
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The device-mode record: the printer's settings.
struct ModoDispositivo {
  std::string nombreDispositivo; // at most 32 characters
  uint16_t versionEspecificacion = 0;
  uint16_t versionControlador = 0;
  uint16_t tamano = 156;
  uint16_t extraControlador = 0;
  uint32_t campos = 0;
  int16_t orientacion = 0;
  int16_t tamanoPapel = 0;
  int16_t largoPapel = 0;
  int16_t anchoPapel = 0;
  int16_t escala = 0;
  int16_t copias = 0;
  int16_t fuentePorDefecto = 0;
  int16_t calidadImpresion = 0;
  int16_t color = 0;
  int16_t duplex = 0;
  int16_t resolucionY = 0;
  int16_t opcionTrueType = 0;
  int16_t intercalar = 0;
  std::string nombreFormulario; // at most 32 characters
  uint16_t pixelesLogicos = 0;
  uint32_t bitsPorPixel = 0;
  uint32_t anchoPixeles = 0;
  uint32_t altoPixeles = 0;
  uint32_t indicadoresPantalla = 0;
  uint32_t frecuenciaPantalla = 0;
  uint32_t metodoICM = 0;
  uint32_t intencionICM = 0;
  uint32_t tipoSoporte = 0;
  uint32_t tipoTramado = 0;
  uint32_t reservado1 = 0;
  uint32_t reservado2 = 0;
  uint32_t anchoPanoramica = 0;
  uint32_t altoPanoramica = 0;
  std::vector<uint8_t> bytesControlador; // the driver's extra bytes
  friend bool operator==(const ModoDispositivo &, const ModoDispositivo &) = default;
};

// The device-names record.
struct NombresDispositivo {
  std::string controlador;
  std::string dispositivo;
  std::string salida;
  uint16_t porDefecto = 0;
  friend bool operator==(const NombresDispositivo &, const NombresDispositivo &) = default;
};

class ConfImpresora {
public:
  ConfImpresora() = default;

  // Reads the value and rebuilds both records; 0 ok, 1 when the value is empty or malformed (the
  // object then holds nothing and both getters give null).
  int Lee(const char *seccion, const char *clave, const std::filesystem::path &ini);
  // Writes the value built from the two records; 1 (nothing written) when either is missing or
  // the file cannot be written.
  static int Guarda(const char *seccion, const char *clave, const ModoDispositivo *modo,
                    const NombresDispositivo *nombres, const std::filesystem::path &ini);
  // The value Guarda writes (at most 1023 characters).
  static std::string ComponeValor(const ModoDispositivo &modo, const NombresDispositivo &nombres);

  const ModoDispositivo *ObtenDevMode() const { return modo_ && nombres_ ? modo_.get() : nullptr; }
  const NombresDispositivo *ObtenDevNames() const { return modo_ && nombres_ ? nombres_.get() : nullptr; }
  const std::string &ObtenControlador() const { return controlador_; }
  const std::string &ObtenDispositivo() const { return dispositivo_; }
  const std::string &ObtenSalida() const { return salida_; }

private:
  void Libera();
  int LeeValor(const char *seccion, const char *clave, const std::filesystem::path &ini);
  std::unique_ptr<ModoDispositivo> modo_;
  std::unique_ptr<NombresDispositivo> nombres_;
  std::string controlador_;
  std::string dispositivo_;
  std::string salida_;
};
