// The per-plan results summary of the reports. While a report is generated each plan in turn is
// loaded and calculated, and its results are condensed into a Resultados appended to one
// program-wide list; the summary pages are then written from that list alone. The records are
// snapshots held in memory only: later changes to the plans do not reach them.
//
// The report's per-plan step calls CreaListaResultados when ObtenListaResultados is null, then
// AnadeResultadosPlano with the current plan just calculated; the report drivers call
// DestruyeListaResultados at the end. Main thread only: building the signage blocks borrows the
// signage manager's tracer and destroys it. Lux, square metres, metres; -1 / -1.0 where a value
// is not available.
#pragma once

#include "core/plano.h"

#include <cstdint>
#include <optional>
#include <string>

struct Lista;
struct ObjetivoIluminacion;
struct ObjetivoSennalizacion;
struct ResultadosCalculo;

// The lighting block (owned copies of the grids' results).
struct ResultadosIluminacion {
  ResultadosIluminacion() = default;
  ~ResultadosIluminacion();
  ResultadosIluminacion(const ResultadosIluminacion &) = delete;
  ResultadosIluminacion &operator=(const ResultadosIluminacion &) = delete;

  ResultadosCalculo *primeros = nullptr;
  ResultadosCalculo *segundos = nullptr; // only with a second measuring plane
  double superficieCumplePrimera = 0.0;
  double superficieCumpleSegunda = 0.0;
  double superficiePrimera = 0.0;
  double superficieSegunda = 0.0;
  int32_t recorridosMinimo = 0; // routes at 100 %
  int32_t recorridosMedia = 0;
  int32_t recorridosUniformidad = 0;
  int32_t puntosCumplen = 0; // point objects (no test points) meeting their illuminance
};

// One signage category the plan uses.
struct ResultadosSennalizacion {
  std::optional<std::string> categoria; // "EVAC", "FIRE" or "INFOR"
  int32_t salidasVistas = 0;            // EVAC only, else -1
  int32_t recorridosCubiertos = 0;      // EVAC only, else -1
  int32_t puntosCubiertos = 0;          // FIRE only, else -1
  double alturaMinima = 0.0;
  double alturaMaxima = 0.0;
  double distanciaTecho = 0.0;
  double distanciaEntreRotulos = 0.0; // never computed: -1.0
  double distanciaSalidas = 0.0;      // EVAC only, else -1.0
  double distanciaPuntos = 0.0;       // FIRE only, else -1.0
  double luxMinimo = 0.0;             // on the externally lit and photoluminescent signs
};

class Resultados {
public:
  // A snapshot of the plan (the current plan, just calculated). A null plan or a plan without a
  // name gives a record with every field empty.
  explicit Resultados(Plano *plano);
  ~Resultados();
  Resultados(const Resultados &) = delete;
  Resultados &operator=(const Resultados &) = delete;

  char idPlano[kTamIdentificador] = {};
  std::optional<std::string> nombrePlano;
  int32_t numRecorridos = 0;
  int32_t numPuntos = 0;
  int32_t numSalidas = 0;
  ObjetivoIluminacion *objetivoIluminacion = nullptr;
  ObjetivoSennalizacion *objetivoSennalizacion = nullptr;
  ResultadosIluminacion *iluminacion = nullptr;
  Lista *sennalizacion = nullptr; // of ResultadosSennalizacion; null without signage objective

private:
  void CreaListaSennalizacion(Plano *plano);
  ResultadosSennalizacion *CreaResultadosSennalizacion(Plano *plano, const char *categoria);
};

// Destroys a previous list with its records and creates an empty one.
void CreaListaResultados();
// Appends a record of the plan; 0, or -1 when it cannot be made (or no list exists).
int32_t AnadeResultadosPlano(Plano *plano);
// Null before the first creation and after destruction.
Lista *ObtenListaResultados();
// Destroys the list with every record; harmless when there is none.
void DestruyeListaResultados();

// Callbacks of the lists: the plan identifier (char*) and the category text (char*) are the keys.
void LiberaResultados(void *resultados);
int ComparaResultados(const void *idPlano, const void *resultados);
void LiberaResultadosSennalizacion(void *resultados);
int ComparaResultadosSennalizacion(const void *categoria, const void *resultados);

// Point objects other than test points whose computed illuminance reaches their own required
// illuminance, or the objective's illuminance at safety points when they have none; both rounded
// to 0.01, a requirement of -1.0 counts as met. 0 for a null plan.
int32_t CuentaPuntosCumplenIluminancia(const Plano *plano);
