// What the signage summary shows, worked out without a window: the texts of the objective cells,
// the result and marks of the five "Señalizar" rows, the sign-height cell with its width and
// place, and the covered-area texts; and the filling of the whole summary from the signage
// manager (LeeResumenSennalizacion). Metres, square metres, radians; -1.0 means "not set".
#pragma once

#include <cstdint>
#include <string>

struct ObjetivoSennalizacion;

// The 13 × 13 marks of the OBJETIVO and CUMPLIDO columns.
enum class MarcaSennal {
  OkNegro,
  GuionNegro,
  Ok,
  CruzRoja
};

struct FilaSennalizar {
  std::string resultado;
  MarcaSennal objetivo = MarcaSennal::GuionNegro;
  MarcaSennal cumplido = MarcaSennal::GuionNegro;
  bool rojo = false;
};

// One "Señalizar" row: n elements, p percent of them signalled, the objective's flag for the kind,
// whether it is the routes row, and whether the row's maximum distance objective is set (exits and
// points; a route row has none).
FilaSennalizar CalculaFilaSennalizar(int32_t n, double p, bool pedido, bool recorridos, bool distanciaFijada);

// The CUMPLIDO mark of a check's result: 0 nothing to judge (dash), 1 met (tick), 2 not met (cross).
MarcaSennal MarcaComprobacion(int32_t resultado);

// "<= %.2lf" or "--".
std::string TextoDistanciaMaxima(double distancia);
// " >= %.2lf" or "--".
std::string TextoMinimo(double valor);
// "2.00 <= h <= 2.50", "2.00 <=", "<= 2.50" or "--".
std::string TextoAlturaRotulo(double minima, double maxima);
// The sign-height cell: 120 px wide at 287 px when both limits are set, else 70 px at 312 px.
struct GeometriaCelda {
  int32_t izquierda, ancho;
};
GeometriaCelda GeometriaAlturaRotulo(double minima, double maxima);
// The rule's name; for the fixed rule " (%.2lf m.)" with the distance, or " (--)" without it.
std::string TextoDistanciaVision(const ObjetivoSennalizacion &objetivo);
// The cone angle in whole degrees, or "--".
std::string TextoAnguloConoResumen(double angulo);
// "12.5 m²   (40.0 %)": the covered area and its share of the plan's surface.
std::string TextoSuperficieCubierta(double area, double superficie);
// Half the cone angle, or π/2 when it is not set.
double SemiAnguloCono(double angulo);

// The whole summary of the current plan, which must have a signage objective.
struct ResumenSennalizacion {
  std::string distanciaVision;
  std::string anguloCono;
  double anguloConoRadianes = -1.0;
  // Routes, habitual exits, emergency exits, exits of type 2, point objects.
  FilaSennalizar filas[5];
  // Exit to sign, point to sign, sign height, ceiling clearance, lux on externally lit signs.
  std::string objetivos[5];
  MarcaSennal cumplidos[5] = {};
  GeometriaCelda geometriaAltura{};
  // The distance between signs with a sign: listed with its objective, never judged.
  std::string distanciaEntreRotulos;
  // EVAC, FIRE, INFOR.
  std::string superficies[3];
};
// Creates the signage manager's tracer when it has none (and keeps it), projects the plan onto it,
// fills every cell, and recomputes the plan's screen pixels afterwards.
ResumenSennalizacion LeeResumenSennalizacion();
