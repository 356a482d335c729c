// QorveDXF: the plan import's DXF reader. It reads a drawing into a plan: each LAYER entry the plan
// does not have yet becomes a CapaDXF, and each LINE, ARC, CIRCLE, POLYLINE and LWPOLYLINE of the
// ENTITIES section becomes a drawing element (Recinto of type RECINTO_DIBUJO_DXF) linked to the
// plan's layer of its name. Drawing units are taken as metres as they stand; z, thickness and the
// extrusion direction are ignored; bulges are drawn straight. Every other entity, everything
// inside blocks and every entity of a paper-space layout (group 67 = 1: title sheets, frames and
// viewports drawn over the model) is left out. Pixel positions are left to the caller (ActualizaPixelesPlano).
//
// Each element goes right after the element list's cursor, which does not move. A polyline's
// vertices are gathered by the reader itself, not through the plan editor's element under
// construction, so that an import never disturbs what the user is drawing and a long polyline
// grows in linear time; its element is made at its end, with its points in one block. A polyline
// still being built when the reading ends is discarded. The elements are made in the reader's
// AlmacenRecintos (core/almacen_recintos.h), each with its points in its slot, the first exactly and
// the others in single precision from it: they belong to the plan all the same, and outlive it.
//
// Outside input: an entity with a coordinate, radius or angle that is not a finite number gives
// no element (and such a vertex is skipped); arc angles are taken modulo 360; a polyline keeps at
// most its first 32767 vertices, the most an element can count.
#pragma once

#include "core/almacen_recintos.h"
#include "core/punto.h"
#include "dxf/parser_dxf.h"

#include <cstdint>
#include <filesystem>
#include <vector>

struct Plano;
struct Recinto;

class QorveDXF : public ParserDXF {
public:
  QorveDXF(const std::filesystem::path &fichero, Plano *plano);
  ~QorveDXF() override;

  // The drawing elements added to the plan so far.
  int32_t ObtenElementosImportados() const { return elementos_; }

protected:
  int InicioSeccionHeader() override { return 0; }
  int FinSeccionHeader() override { return 0; }
  int VariableHeader(const std::string &, const std::string &) override { return 0; }
  int InicioSeccionClasses() override { return 0; }
  int FinSeccionClasses() override { return 0; }
  int InicioSeccionTables() override { return 0; }
  int FinSeccionTables() override { return 0; }
  int TablaOmitida(const char *, const char *) override { return 0; }
  int InicioTablaLayer(int32_t) override { return 0; }
  int FinTablaLayer(int32_t) override { return 0; }
  int Capa(const DatosCapaDXF &capa) override;
  int InicioSeccionBlocks() override { return 0; }
  int FinSeccionBlocks() override { return 0; }
  int InicioSeccionEntities() override { return 0; }
  int FinSeccionEntities() override { return 0; }
  int Entidad3DFace() override { return 0; }
  int Entidad3DSolid() override { return 0; }
  int EntidadAcadProxy() override { return 0; }
  int Arco(const DatosArcoDXF &arco) override;
  int EntidadAttdef() override { return 0; }
  int EntidadAttrib() override { return 0; }
  int EntidadBody() override { return 0; }
  int Circulo(const DatosCirculoDXF &circulo) override;
  int EntidadDimension() override { return 0; }
  int EntidadEllipse() override { return 0; }
  int EntidadHatch() override { return 0; }
  int EntidadImage() override { return 0; }
  int EntidadInsert() override { return 0; }
  int EntidadLeader() override { return 0; }
  int Linea(const DatosLineaDXF &linea) override;
  int InicioLWPolyline() override;
  int PuntoLWPolyline(const DatosLWPolylineDXF &polilinea) override;
  int FinLWPolyline(const DatosLWPolylineDXF &polilinea, int32_t vertices) override;
  int EntidadMline() override { return 0; }
  int EntidadMtext() override { return 0; }
  int EntidadOleframe() override { return 0; }
  int EntidadOle2frame() override { return 0; }
  int Punto(const DatosPuntoDXF &) override { return 0; }
  int InicioPolilinea() override;
  int FinPolilinea(const DatosPolilineaDXF &polilinea, int32_t vertices) override;
  int EntidadRay() override { return 0; }
  int EntidadRegion() override { return 0; }
  int EntidadSeqend() override { return 0; }
  int EntidadShape() override { return 0; }
  int EntidadSolid() override { return 0; }
  int EntidadSpline() override { return 0; }
  int EntidadText() override { return 0; }
  int EntidadTolerance() override { return 0; }
  int EntidadTrace() override { return 0; }
  int Vertice(const DatosVerticeDXF &vertice) override;
  int EntidadViewport() override { return 0; }
  int EntidadXline() override { return 0; }
  int InicioSeccionObjects() override { return 0; }
  int FinSeccionObjects() override { return 0; }

private:
  void Inserta(Recinto *recinto, const std::string &capa, uint16_t cerrado);
  void AnnadeVertice(double x, double y);
  void TerminaPolilinea(const std::string &capa, int32_t flags, bool espacioPapel);

  Plano *plano_;
  // Where the drawing elements are made: their chunks go back with the last of them.
  AlmacenRecintos almacen_;
  std::vector<::Punto> vertices_; // of the polyline being read
  int32_t elementos_ = 0;
};
