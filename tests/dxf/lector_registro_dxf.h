// A DXF reader for the tests: every callback the reader makes is kept, in order, as a short event
// text, and the records it hands over are kept whole, so that a test can compare both.
#pragma once

#include "dxf/parser_dxf.h"

#include <string>
#include <vector>

// The hooks are called while the file is processed, and a test reads the public lists afterwards.
// Inherits the constructors of the reader, so it is created from a path like any other.
class LectorRegistroDXF : public ParserDXF {
public:
  using ParserDXF::ParserDXF;

  std::vector<std::string> eventos;
  std::vector<std::pair<std::string, std::string>> variables;
  std::vector<DatosCapaDXF> capas;
  std::vector<DatosLineaDXF> lineas;
  std::vector<DatosArcoDXF> arcos;
  std::vector<DatosCirculoDXF> circulos;
  std::vector<DatosPuntoDXF> puntos;
  // One flat list for all polylines. The vertices of a given one are found through the counts kept
  // in `polilineas`, in the same order.
  std::vector<DatosVerticeDXF> vertices;
  std::vector<DatosLWPolylineDXF> puntos_lw;
  std::vector<std::pair<DatosLWPolylineDXF, int32_t>> lwpolylines;
  std::vector<std::pair<DatosPolilineaDXF, int32_t>> polilineas;

protected:
  int InicioSeccionHeader() override { return Anota("InicioHeader"); }
  int FinSeccionHeader() override { return Anota("FinHeader"); }
  // The event carries only the name; the value is found in `variables`.
  int VariableHeader(const std::string &n, const std::string &v) override {
    variables.emplace_back(n, v);
    return Anota("Variable " + n);
  }
  int InicioSeccionTables() override { return Anota("InicioTables"); }
  int FinSeccionTables() override { return Anota("FinTables"); }
  // The second argument is left unnamed and is not recorded.
  int TablaOmitida(const char *tabla, const char *) override {
    return Anota(std::string("Omitida ") + tabla);
  }
  int InicioTablaLayer(int32_t n) override { return Anota("InicioLayer " + std::to_string(n)); }
  int FinTablaLayer(int32_t n) override { return Anota("FinLayer " + std::to_string(n)); }
  int Capa(const DatosCapaDXF &c) override {
    capas.push_back(c);
    return Anota("Capa " + c.Nombre);
  }
  int InicioSeccionBlocks() override { return Anota("InicioBlocks"); }
  int FinSeccionBlocks() override { return Anota("FinBlocks"); }
  int InicioSeccionEntities() override { return Anota("InicioEntities"); }
  int FinSeccionEntities() override { return Anota("FinEntities"); }
  int Linea(const DatosLineaDXF &d) override { return Guarda(lineas, d, "Linea"); }
  int Arco(const DatosArcoDXF &d) override { return Guarda(arcos, d, "Arco"); }
  int Circulo(const DatosCirculoDXF &d) override { return Guarda(circulos, d, "Circulo"); }
  int Punto(const DatosPuntoDXF &d) override { return Guarda(puntos, d, "Punto"); }
  int InicioPolilinea() override { return Anota("InicioPolilinea"); }
  int Vertice(const DatosVerticeDXF &d) override { return Guarda(vertices, d, "Vertice"); }
  // The data of the polyline arrive after its vertices, together with the count `n`, which is kept
  // beside them and also ends the event text, as in "FinPolilinea CAPA 3".
  int FinPolilinea(const DatosPolilineaDXF &d, int32_t n) override {
    polilineas.emplace_back(d, n);
    return Anota("FinPolilinea " + d.Capa + " " + std::to_string(n));
  }
  int InicioLWPolyline() override { return Anota("InicioLW"); }
  int PuntoLWPolyline(const DatosLWPolylineDXF &d) override {
    puntos_lw.push_back(d);
    return Anota("PuntoLW");
  }
  int FinLWPolyline(const DatosLWPolylineDXF &d, int32_t n) override {
    lwpolylines.emplace_back(d, n);
    return Anota("FinLW " + d.Capa + " " + std::to_string(n));
  }

private:
  // Answers 0 so that each hook can return it directly, which reports success to the reader.
  int Anota(std::string e) {
    eventos.push_back(std::move(e));
    return 0;
  }
  // An entity kept in its list and noted with its layer.
  template <typename Datos>
  int Guarda(std::vector<Datos> &lista, const Datos &d, const char *que) {
    lista.push_back(d);
    return Anota(std::string(que) + " " + d.Capa);
  }
};
