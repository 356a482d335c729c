// QorveDXF: the plan import's DXF reader. It reads a drawing into a plan: each LAYER entry the plan
// does not have yet becomes a CapaDXF, and each LINE, ARC, CIRCLE, POLYLINE and LWPOLYLINE of the
// ENTITIES section becomes a drawing element (Recinto of type RECINTO_DIBUJO_DXF) linked to the
// plan's layer of its name. Drawing units are taken as metres as they stand, and the plan is the
// drawing seen from above: an ARC, CIRCLE, LWPOLYLINE or 2D POLYLINE drawn in a plane of its own
// (its extrusion direction, groups 210-230) is brought into world coordinates by the DXF
// arbitrary-axis rule and its world x and y are taken (a mirrored entity, direction (0, 0, -1),
// lands at x → -x with its arcs still running counter-clockwise); LINE and 3D polylines are in
// world coordinates already; z and thickness are ignored otherwise. A bulged polyline segment
// (group 42) is drawn as its arc, with the points of an ARC (segments under 10°). A polyface mesh
// gives one element through its position vertices: its face records are no points. A spline-fit
// polyline (flag 4) gives its fitted curve, the vertices a CAD program shows: its frame's control
// points (VERTEX flag 16) are no points of it (when it has no fitted vertex, the frame is all there
// is and is kept). Every other entity, everything inside blocks and every entity of a paper-space
// layout (group 67 = 1: title sheets, frames and viewports drawn over the model) is left out; the
// model-space entities left out are counted by kind (ObtenNoImportadas). Pixel positions are left
// to the caller (ActualizaPixelesPlano).
//
// Layers are matched without regard to letter case in any script (MismaCapaDXF), as CAD programs
// name them: a LAYER entry the plan has in another spelling is the plan's, and an entity on a
// layer the plan lacks (a file without a LAYER table, or a name the table misses) makes that layer,
// spelt as the entity first names it, colour 7, shown. A LAYER entry off or frozen in the drawing
// starts hidden (CreaCapaDXF). An entity naming no layer is on "0", as in DXF.
//
// The header's drawing unit ($INSUNITS) is kept for the caller (ObtenUnidadesDibujo); coordinates
// are not scaled by it.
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
// most its first 32767 points (its bulges' arc points counted), the most an element can count, and
// is counted among the cut ones (ObtenPolilineasCortadas) so that the user is told.
#pragma once

#include "core/almacen_recintos.h"
#include "core/punto.h"
#include "dxf/parser_dxf.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

struct CapaDXF;

struct Plano;
struct Recinto;

// The kinds of model-space entity the import leaves out, as it names them to the user.
enum TipoNoImportadoDXF : int {
  NO_IMPORTADA_BLOQUE, // INSERT: a block reference
  NO_IMPORTADA_ELIPSE,
  NO_IMPORTADA_SPLINE,
  NO_IMPORTADA_TEXTO,     // TEXT, MTEXT, ATTDEF
  NO_IMPORTADA_SOMBREADO, // HATCH, MPOLYGON
  NO_IMPORTADA_COTA,      // DIMENSION, ARC_DIMENSION, LARGE_RADIAL_DIMENSION, TOLERANCE
  NO_IMPORTADA_DIRECTRIZ, // LEADER, MLEADER, MULTILEADER
  NO_IMPORTADA_PUNTO,
  NO_IMPORTADA_IMAGEN,   // IMAGE, WIPEOUT, OLEFRAME, OLE2FRAME, PDFUNDERLAY …
  NO_IMPORTADA_SOLIDO,   // SOLID, TRACE, 3DFACE: filled outlines
  NO_IMPORTADA_AUXILIAR, // XLINE, RAY: construction lines
  NO_IMPORTADA_OTRA,     // any other (3DSOLID, REGION, MESH, proxies …)
  NUM_TIPOS_NO_IMPORTADOS
};
// The kind an entity type left out by the import falls in; -1 for the records that are part of
// another entity (ATTRIB, SEQEND, VERTEX) or no drawing (VIEWPORT).
int TipoNoImportadoDe(const std::string &tipo);

class QorveDXF : public ParserDXF {
public:
  QorveDXF(const std::filesystem::path &fichero, Plano *plano);
  ~QorveDXF() override;

  // The drawing elements added to the plan so far.
  int32_t ObtenElementosImportados() const { return elementos_; }
  // The polylines that had more points than an element holds, kept with their first 32767.
  int32_t ObtenPolilineasCortadas() const { return cortadas_; }
  // The model-space entities left out, by kind.
  const std::array<int32_t, NUM_TIPOS_NO_IMPORTADOS> &ObtenNoImportadas() const { return noImportadas_; }
  // The header's $INSUNITS (0 unitless, 1 inches, 4 millimetres, 6 metres …); -1 when absent.
  int32_t ObtenUnidadesDibujo() const { return unidades_; }

protected:
  int InicioSeccionHeader() override { return 0; }
  int FinSeccionHeader() override { return 0; }
  int VariableHeader(const std::string &nombre, const std::string &valor) override;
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
  int Punto(const DatosPuntoDXF &punto) override;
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
  int EntidadNoLeida(const std::string &tipo, const DatosEntidadDXF &datos) override;

private:
  struct VerticeDXF {
    double x, y, comba;
  };
  void Inserta(Recinto *recinto, const std::string &capa, uint16_t cerrado);
  // The plan's layer of an entity's layer name, made when the plan has none; null only when
  // memory is short.
  CapaDXF *CapaDeEntidad(const std::string &nombre);
  // The plan's layer of that name (letter case aside, read up to a NUL byte, as BuscaCapaDXF
  // finds it), or null.
  CapaDXF *BuscaCapa(const std::string &nombre);
  // Appends a new layer to the plan's list; false (the layer not taken) when memory is short.
  bool AnnadeCapa(CapaDXF *capa);
  void AnnadeVertice(double x, double y, double comba);
  bool AnnadeArcoComba(const VerticeDXF &a, const VerticeDXF &b, std::vector<::Punto> &puntos,
                       size_t limite) const;
  // plana: the vertices lie in the polyline's own plane (given by the extrusion direction, at the
  // elevation) and may carry bulges; otherwise they are world points.
  void TerminaPolilinea(const std::string &capa, int32_t flags, bool espacioPapel, bool plana, double ex,
                        double ey, double ez, double elevacion);

  Plano *plano_;
  // Where the drawing elements are made: their chunks go back with the last of them.
  AlmacenRecintos almacen_;
  // The polyline being read: its vertices as the file gives them, its spline frame's control
  // points and its outline, bulges drawn. They are the thread's (Borrador), kept from one reading
  // to the next, so that a long polyline finds its room already in memory rather than in fresh
  // pages; a reading clears them at each polyline's start and end.
  struct Borrador {
    std::vector<VerticeDXF> vertices, marco;
    std::vector<::Punto> puntos;
  };
  static Borrador &BorradorDelHilo();
  Borrador &borrador_ = BorradorDelHilo();
  std::vector<VerticeDXF> &vertices_ = borrador_.vertices;
  std::vector<VerticeDXF> &marco_ = borrador_.marco;
  std::vector<::Punto> &puntos_ = borrador_.puntos;
  bool cortada_ = false; // the polyline being read has more points than an element holds
  int32_t elementos_ = 0;
  int32_t cortadas_ = 0;
  std::array<int32_t, NUM_TIPOS_NO_IMPORTADOS> noImportadas_{};
  int32_t unidades_ = -1;
  // The plan's layer of each spelling met in the entities, so that each is looked up once.
  std::unordered_map<std::string, CapaDXF *> capasPorNombre_;
  // The plan's layers by their key (ClaveCapaDXF), the first of a key where the list has two, so
  // that a layer is found at once rather than by a walk of every layer made so far (a drawing may
  // have tens of thousands). Filled from the plan's list at the first look-up.
  std::unordered_map<std::string, CapaDXF *> capasPorClave_;
  bool clavesLeidas_ = false;
};
