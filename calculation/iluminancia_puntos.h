// The illuminance at single places: each point object of the current plan (safety points,
// extinguishers, electrical panels, test points) on the plane of its own normal turned by its
// orientation, and the face of a sign (every calculable luminaire but the sign's own). Each call
// loads the plan's photometry and uses the active window's tracer, or builds one for the call.
// Lux.
#pragma once

#include <cstdint>

struct CaraRotulo;
struct ProductoColocado;
struct PuntoSeguridad;

// Results of the point objects' calculation.
enum EstadoIluminanciaPuntos : int32_t {
  ILUMINANCIA_PUNTOS_OK = 0,
  ILUMINANCIA_PUNTOS_FALLO = -1,
  ILUMINANCIA_PUNTOS_SIN_AREA = -2, // no calculation area
};
// 0 done, -1 failure (string 356 shown), -2 no calculation area; a null point gives 0.
int32_t CalculaIluminanciaPunto(PuntoSeguridad *punto);
// Every point object of the current plan: 0 (also without points: nothing loaded), -1 failure or
// no work area, -2 no calculation area (every point keeps -1.0).
int32_t CalculaIluminanciaPuntos();
void ReiniciaIluminanciaPuntos();
// The illuminance on the face in lux; -1.0 no work area or failure, -2.0 no calculation area, -3.0
// a null argument, 0.0 when the plan has no placed products.
double CalculaIluminanciaRotulo(CaraRotulo *cara, ProductoColocado *producto);

// Called when a plan becomes current: both grids invalidated and set to the objective's heights,
// the size range taken from the plan and the stored cell size chosen (written back when it is not
// usable), and the point objects recalculated; the result of CalculaIluminanciaPuntos.
int32_t PreparaCalculoPlano();
