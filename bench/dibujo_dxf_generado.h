// The benchmarks' generated drawing: LINE, ARC, CIRCLE and LWPOLYLINE entities in turn on four
// layers, with handles and subclass markers, as in an R2000 file, CR LF line ends. Each polyline
// is closed and has its vertices at `contorno` from its entity's place.
#pragma once

#include "exige_bench.h"

#include "platform/formato.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// Writes a synthetic DXF text file of any size, the same for the same arguments. Two small lambdas
// emit the code and value pairs in call order, so the comma chains below read as the file does:
// header, layer table, entities, end mark. A failed write ends the program through Exige.
inline void EscribeDibujoDXFGenerado(const std::filesystem::path &ruta, int entidades,
                                     const std::vector<std::pair<double, double>> &contorno) {
  // Binary mode keeps the CR LF pairs exactly as written.
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  auto par = [&f](int codigo, const std::string &valor) {
    f << FormateaC("%3d", codigo) << "\r\n" << valor << "\r\n";
  };
  // Four decimals: contour offsets finer than that are rounded.
  auto real = [&par](int codigo, double v) { par(codigo, FormateaC("%.4f", v)); };
  par(0, "SECTION"), par(2, "HEADER"), par(9, "$ACADVER"), par(1, "AC1015"), par(9, "$DWGCODEPAGE"),
      par(3, "ANSI_1252"), par(0, "ENDSEC");
  par(0, "SECTION"), par(2, "TABLES"), par(0, "TABLE"), par(2, "LAYER"), par(70, "4");
  for (int i = 0; i < 4; ++i)
    par(0, "LAYER"), par(2, "CAPA-" + std::to_string(i)), par(70, "0"), par(62, "7"), par(6, "CONTINUOUS");
  par(0, "ENDTAB"), par(0, "ENDSEC");
  par(0, "SECTION"), par(2, "ENTITIES");
  for (int i = 0; i < entidades; ++i) {
    // Rows of 1000 by integer division: entity 2500 stands at x = 625, y = 1.5.
    const double x = (i % 1000) * 1.25, y = (i / 1000) * 0.75;
    // Layer and type both follow i % 4, so CAPA-0 holds only lines and CAPA-3 only polylines.
    const std::string capa = "CAPA-" + std::to_string(i % 4);
    const std::string handle = FormateaC("%X", 0x100 + i);
    switch (i % 4) {
    case 0:
      par(0, "LINE"), par(5, handle), par(100, "AcDbEntity"), par(8, capa), par(100, "AcDbLine");
      real(10, x), real(20, y), real(11, x + 3.5), real(21, y + 1.25);
      break;
    case 1:
      par(0, "ARC"), par(5, handle), par(100, "AcDbEntity"), par(8, capa), par(100, "AcDbCircle");
      // Centre and radius go under the circle marker, the angles under the arc's own: 15 to 195
      // degrees, a half circle.
      real(10, x), real(20, y), real(40, 0.5), par(100, "AcDbArc"), real(50, 15), real(51, 195);
      break;
    case 2:
      par(0, "CIRCLE"), par(5, handle), par(100, "AcDbEntity"), par(8, capa), par(100, "AcDbCircle");
      real(10, x), real(20, y), real(40, 0.25);
      break;
    default:
      par(0, "LWPOLYLINE"), par(5, handle), par(100, "AcDbEntity"), par(8, capa), par(100, "AcDbPolyline");
      // The vertex count must match the pairs written next; flag 1 closes the outline.
      par(90, std::to_string(contorno.size())), par(70, "1");
      for (const auto &[dx, dy] : contorno) real(10, x + dx), real(20, y + dy);
      break;
    }
  }
  par(0, "ENDSEC"), par(0, "EOF");
  // Stream errors stick, so this one check also catches a failed open.
  Exige(f.good(), "el dibujo generado");
}
