// PuntoSeguridad: a point object of a plan (safety point, extinguisher, electrical panel, test
// point) and its DPTS chunk. Metres, lux, radians; -1.0 means "not set" or "not computed".
//
// DPTS (81 + label): u16 80 at 0; i16 kind at 2; f64 x, y, height of use, required and computed
// illuminance at 4, 12, 20, 28, 36; label slot at 44; f64 orientation at 48; normal at 56, 64, 72;
// then the label and a zero byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct BloqueFichero;
struct Lista;

enum TipoPuntoSeguridad : int16_t {
  PUNTO_SEGURIDAD = 0,
  PUNTO_EXTINTOR = 1,
  PUNTO_CUADRO_ELECTRICO = 2,
  PUNTO_PRUEBA = 3,
};

struct PuntoSeguridad {
  uint16_t tamano = 80;
  int16_t tipo = PUNTO_SEGURIDAD;
  double x = 0, y = 0;
  double alturaUso = 0;
  double iluminanciaRequerida = -1.0;
  double iluminanciaCalculada = -1.0;
  std::optional<std::string> etiqueta;
  double orientacion = 0.0;
  double normal[3] = {};
};

PuntoSeguridad *CreaPuntoSeguridad(int16_t tipo, double x, double y, double alturaUso, const double *normal);
// A copy without label and with the computed illuminance reset.
PuntoSeguridad *CopiaPuntoSeguridad(const PuntoSeguridad *punto);
void LiberaPuntoSeguridad(PuntoSeguridad *punto);
Lista *CreaListaPuntosSeguridad();

int32_t EscribePuntoSeguridad(BloqueFichero &padre, const PuntoSeguridad &punto);
// Null when the data cannot be read. A chunk of versions older than the label reads with no label,
// orientation 0 and a zero normal.
PuntoSeguridad *LeePuntoSeguridad(BloqueFichero &bloque);
