// Plain records of the DXF reader: the group pair it is looking at, and what it hands to its
// callbacks for a layer and for each entity it reads. They know nothing of plans: an adapter turns
// them into plan elements.
//
// A record starts value-initialised (zeros, empty texts) before its groups are read; a group that
// is absent leaves its field so (or at the default noted), a group that occurs twice keeps the
// last value. Coordinates are in drawing units, angles in degrees, as in the file. Texts are UTF-8.
// "Integer" fields take the leading integer of the value ("0.5" gives 0); a value that is no
// number, or does not fit, leaves the field as it was.
#pragma once

#include <cstdint>
#include <string>

// One group pair: the code line and the value line (line end removed, at most 4095 bytes).
struct ParDXF {
  int32_t Codigo = 0;
  std::string Valor;
};

struct DatosCapaDXF {
  std::string Nombre;    // 2
  int32_t Flags = 0;     // 70
  int32_t Color = 0;     // 62 (negative: layer off)
  std::string TipoLinea; // 6
  int32_t Grupo100 = 0;  // 100 (the subclass texts of later versions leave it 0)
};

// The groups every entity has.
struct DatosEntidadDXF {
  std::string Capa;         // 8
  int32_t EspacioPapel = 0; // 67 (1: the entity belongs to a paper-space layout)
  int32_t Color = 0;        // 62
  int32_t Grupo100 = 0;     // 100
};

struct DatosLineaDXF : DatosEntidadDXF {
  int32_t Grosor = 0;                                    // 39
  double XInicio = 0, YInicio = 0, ZInicio = 0;          // 10, 20, 30
  double XFin = 0, YFin = 0, ZFin = 0;                   // 11, 21, 31
  double ExtrusionX = 0, ExtrusionY = 0, ExtrusionZ = 0; // 210, 220, 230
  int32_t HayExtrusion = 0;                              // 1 once group 210 was read
};

struct DatosArcoDXF : DatosEntidadDXF {
  int32_t Grosor = 0;                           // 39
  double XCentro = 0, YCentro = 0, ZCentro = 0; // 10, 20, 30
  double Radio = 0;                             // 40
  double AnguloInicio = 0, AnguloFin = 0;       // 50, 51
  double ExtrusionX = 0, ExtrusionY = 0, ExtrusionZ = 1.0; // 210, 220, 230
};

struct DatosCirculoDXF : DatosEntidadDXF {
  int32_t Grosor = 0;                           // 39
  double XCentro = 0, YCentro = 0, ZCentro = 0; // 10, 20, 30
  double Radio = 0;                             // 40
  double ExtrusionX = 0, ExtrusionY = 0, ExtrusionZ = 1.0; // 210, 220, 230
};

struct DatosPuntoDXF : DatosEntidadDXF {
  double X = 0, Y = 0, Z = 0; // 10, 20, 30
  int32_t Grosor = 0;         // 39
  double AnguloEjeX = 0;      // 50
};

struct DatosPolilineaDXF : DatosEntidadDXF {
  double Elevacion = 0;                     // 30
  int32_t Grosor = 0;                       // 39
  int32_t Flags = 0;                        // 70 (bit 0: closed; 8 3D polyline; 16 polygon mesh; 64 polyface mesh)
  int32_t AnchoInicial = 0, AnchoFinal = 0; // 40, 41
  int32_t NumM = 0, NumN = 0;               // 71, 72
  int32_t DensidadM = 0, DensidadN = 0;     // 73, 74
  int32_t TipoCurva = 0;                    // 75
  double ExtrusionX = 0, ExtrusionY = 0, ExtrusionZ = 1.0; // 210, 220, 230
};

struct DatosLWPolylineDXF : DatosEntidadDXF {
  int32_t NumVertices = 0;    // 90, as declared; the reader neither limits nor checks by it
  int32_t Flags = 0;          // 70 (bit 0: closed)
  int32_t AnchoConstante = 0; // 43
  double Elevacion = 0;       // 38 (the z of its plane)
  int32_t Grosor = 0;         // 39
  double ExtrusionX = 0, ExtrusionY = 0, ExtrusionZ = 1.0; // 210, 220, 230
  // The vertex being reported; a value not given for a vertex is 0.
  double X = 0, Y = 0;                     // 10, 20
  double AnchoInicial = 0, AnchoFinal = 0; // 40, 41
  double Comba = 0;                        // 42 (bulge)
};

struct DatosVerticeDXF : DatosEntidadDXF {
  double X = 0, Y = 0, Z = 0;               // 10, 20, 30
  int32_t AnchoInicial = 0, AnchoFinal = 0; // 40, 41
  double Comba = 0;                         // 42 (bulge)
  int32_t Flags = 0;                        // 70 (128 without 64: a face record of a polyface mesh, not a position)
  double DireccionTangente = 0;             // 50
};
