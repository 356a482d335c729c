// DXFOrbel: the system's DXF writer. Its five hooks turn the primitives that EscritorDXF asks for
// into DXF records: POINT, POLYLINE with its VERTEX records and SEQEND, INSERT, TEXT and CIRCLE.
// Texts are placed by layer: on the legend layer 0.0475 below the given point, on the run labels'
// layer half their height below it, on any other layer centred on it.
#pragma once

#include "dxf/escritor_dxf.h"

class DXFOrbel : public EscritorDXF {
public:
  using EscritorDXF::EscritorDXF;

  int Punto(double x, double y, double z, const std::string &capa) override;
  int Polilinea(Lista *puntos, double elevacion, const std::string &capa, int32_t color) override;
  int Insercion(double x, double y, double z, double escala, double rotacion, const std::string &bloque,
                const std::string &capa, int32_t color) override;
  int Texto(double x, double y, double altura, const std::string &texto, const std::string &capa,
            int32_t color) override;
  int Circulo(double x, double y, double z, double radio, const std::string &capa, int32_t color) override;

protected:
  int EscribeVerticePolilinea(const ::Punto &punto, double elevacion, const std::string &capa, int32_t color);
};
