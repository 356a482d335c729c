// What the results table shows, worked out without a window: for each row the objective, the value
// on the first measuring plane, the value over the volume between the two planes and the mark
// (green tick met, red cross not met, or none), with the texts in the table's formats and the
// colour of each value. The rules compare values rounded to 0.01 (RedondeaMultiplo: a remainder
// of exactly half a step rounds down); a value or objective of -1.0 is "not available" / "not
// set". Lux, square metres, metres. Main thread only (LeeDatosTablaResultados reads the program's
// grids and current plan).
#pragma once

#include "calculation/rejilla_calculo.h"
#include "core/objetivo_iluminacion.h"

#include <array>
#include <string>

enum class MarcaResultado {
  Ninguna,
  Cumple,
  NoCumple
};

struct CeldaResultado {
  std::string texto;
  bool rojo = false;
};

struct FilaResultado {
  std::string objetivo;
  CeldaResultado plano;
  CeldaResultado volumen; // empty for the rows without a volume cell
  MarcaResultado marca = MarcaResultado::Ninguna;
};

// The rows, top to bottom.
enum FilaTablaResultados : int {
  FILA_MINIMO_RECORRIDOS,
  FILA_MEDIA_RECORRIDOS,
  FILA_UNIFORMIDAD_RECORRIDOS,
  FILA_COBERTURA_RECORRIDOS,
  FILA_PUNTOS_SEGURIDAD,
  FILA_COBERTURA_PLANO,
  FILA_UNIFORMIDAD_PLANO,
  FILA_LUMENES_M2,
  NUM_FILAS_RESULTADOS
};

// Everything the table is made from.
struct DatosTablaResultados {
  ObjetivoIluminacion objetivo;
  bool dosAlturas = false;
  double altura1 = 0.0, altura2 = 0.0;
  ResultadosCalculo primera, segunda, plano; // segunda only with two heights
  double porcentajeRecorridos = 0.0;         // samples reaching the objective's minimum on routes
  bool puntosCumplen = true;                 // every point object reaches its requirement
  double superficie1 = 0.0, superficieCumple1 = 0.0;
  double superficie2 = 0.0, superficieCumple2 = 0.0;
};

struct TablaResultados {
  std::array<FilaResultado, NUM_FILAS_RESULTADOS> filas;
  std::string alturaPlano; // "h = 0.00 m."
  std::string volumen;     // "h = 0.00-1.00 m."; empty with one height (hidden)
  std::string media;       // "%4.2lf lx"
  std::string superficie;  // "%4.1lf m²"
  std::string factorMantenimiento;
};

// Refreshes the route and point statistics into the calculation results (ActualizaEstadisticas-
// Resultados) and reads the grids, the surfaces and the current plan's objective. The grids must be
// valid.
DatosTablaResultados LeeDatosTablaResultados();
// The table's texts, colours and marks.
TablaResultados CalculaTablaResultados(const DatosTablaResultados &datos);
