// ParserDXF: reads an ASCII DXF drawing once, group pair by group pair, and reports what it finds
// (sections, header variables, layers, and LINE, ARC, CIRCLE, POINT, POLYLINE/VERTEX and
// LWPOLYLINE entities of the ENTITIES section) to virtual callbacks. It keeps no drawing: a derived
// class overrides the callbacks (the plan import does). The base callbacks write a trace line to
// the standard output and return 0, so the base class alone traces a file. Every other entity of
// the ENTITIES section is reported by its type, layer and paper-space group alone
// (EntidadNoLeida), so that a reader can say what it left out.
//
// Lines may end in LF or CR LF; a UTF-8 byte-order mark at the start is passed over (and makes the
// file's texts UTF-8 whatever its version). A line longer than 4095 bytes keeps its first 4095 and the rest is
// dropped, so the pairs stay in step. Texts reach the callbacks in UTF-8 (see
// DecodificadorTextoDXF), each up to a NUL byte it may hold (none belongs in DXF: a text ends
// there, as for the programs that write the format); other control characters stay as they are.
// Strings in the records belong to the reader and live until the callback returns. Entities
// inside BLOCKS are not reported. Binary DXF is refused (state -2).
//
// Life: construct (opens the file) -> Procesa once -> ObtenEstado -> destroy (closes the file).
#pragma once

#include "dxf/decodificador_texto_dxf.h"
#include "dxf/registros_dxf.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Results of Procesa and ObtenEstado.
enum EstadoParserDXF : int {
  PARSER_DXF_OK = 0,
  PARSER_DXF_FALLO = -1,     // a read error, a pair out of place, a file cut off
  PARSER_DXF_NO_ES_DXF = -2, // failed before any section began
  PARSER_DXF_SIN_FICHERO = -3,
};

// One group of an entity's record: its code and the field its value goes to.
template <class Datos>
struct GrupoDXF {
  int32_t codigo;
  std::variant<int32_t Datos::*, double Datos::*> campo;
};

class ParserDXF {
public:
  explicit ParserDXF(const std::filesystem::path &fichero);
  virtual ~ParserDXF();
  ParserDXF(const ParserDXF &) = delete;
  ParserDXF &operator=(const ParserDXF &) = delete;

  // Reads the whole file. -3 the file is not open; -1 the reading failed (a read error, a pair
  // out of place, a file without its final "0"/"EOF"); 0 the whole file was read.
  [[nodiscard]] int Procesa();
  // -3 file not open; 0 no error (so far); -2 the reading failed before any section began (the
  // file is no DXF text: empty, binary DXF, other text); -1 it failed later (damaged or cut off).
  // What was reported before a failure stays reported.
  int ObtenEstado() const;
  // Where a failed reading stopped: the number of the line (1 the first) whose pair was the error,
  // or the file's last line when the file ended before its "0"/"EOF" pair; nothing after it was
  // read. 0 while the reading has not failed.
  int64_t ObtenLineaError() const { return linea_error_; }
  // Whether the reading failed because the file ended before its "0"/"EOF" pair (a file cut short)
  // rather than at a damaged pair with more of the file after it.
  bool ObtenFicheroCortado() const { return fichero_cortado_; }

protected:
  // Callbacks, in this order. Each returns an integer that the reader ignores. Those the reader
  // never calls keep their place so that every entity type has its slot.
  virtual int InicioSeccionHeader();
  virtual int FinSeccionHeader();
  virtual int VariableHeader(const std::string &nombre, const std::string &valor);
  virtual int InicioSeccionClasses();
  virtual int FinSeccionClasses();
  virtual int InicioSeccionTables();
  virtual int FinSeccionTables();
  virtual int TablaOmitida(const char *tabla, const char *traza);
  virtual int InicioTablaLayer(int32_t capas_declaradas);
  virtual int FinTablaLayer(int32_t capas_leidas);
  virtual int Capa(const DatosCapaDXF &capa);
  virtual int InicioSeccionBlocks();
  virtual int FinSeccionBlocks();
  virtual int InicioSeccionEntities();
  virtual int FinSeccionEntities();
  virtual int Entidad3DFace();
  virtual int Entidad3DSolid();
  virtual int EntidadAcadProxy();
  virtual int Arco(const DatosArcoDXF &arco);
  virtual int EntidadAttdef();
  virtual int EntidadAttrib();
  virtual int EntidadBody();
  virtual int Circulo(const DatosCirculoDXF &circulo);
  virtual int EntidadDimension();
  virtual int EntidadEllipse();
  virtual int EntidadHatch();
  virtual int EntidadImage();
  virtual int EntidadInsert();
  virtual int EntidadLeader();
  virtual int Linea(const DatosLineaDXF &linea);
  virtual int InicioLWPolyline();
  virtual int PuntoLWPolyline(const DatosLWPolylineDXF &polilinea);
  virtual int FinLWPolyline(const DatosLWPolylineDXF &polilinea, int32_t vertices);
  virtual int EntidadMline();
  virtual int EntidadMtext();
  virtual int EntidadOleframe();
  virtual int EntidadOle2frame();
  virtual int Punto(const DatosPuntoDXF &punto);
  virtual int InicioPolilinea();
  virtual int FinPolilinea(const DatosPolilineaDXF &polilinea, int32_t vertices);
  virtual int EntidadRay();
  virtual int EntidadRegion();
  virtual int EntidadSeqend();
  virtual int EntidadShape();
  virtual int EntidadSolid();
  virtual int EntidadSpline();
  virtual int EntidadText();
  virtual int EntidadTolerance();
  virtual int EntidadTrace();
  virtual int Vertice(const DatosVerticeDXF &vertice);
  virtual int EntidadViewport();
  virtual int EntidadXline();
  virtual int InicioSeccionObjects();
  virtual int FinSeccionObjects();
  // An entity of the ENTITIES section of a type not read above ("INSERT", "TEXT", "ATTRIB",
  // "SEQEND" …): its type as the file names it, and its groups 8 and 67. The base does nothing.
  virtual int EntidadNoLeida(const std::string &tipo, const DatosEntidadDXF &datos);

private:
  static constexpr size_t kLongitudMaxima = 4095;

  int LeePar();
  bool EsPar(int32_t codigo, std::string_view texto) const;
  bool LeeLineaFichero(std::string &destino);
  bool RellenaBloque();

  int LeeSeccion();
  int LeeSeccionHeader();
  int LeeVariableHeader(bool &pendiente);
  int LeeSeccionClasses();
  int LeeSeccionTables();
  int SaltaTabla(const char *tabla, const char *traza);
  int LeeTablaLayer();
  int LeeSeccionBlocks();
  int LeeSeccionEntities();
  int LeeSeccionObjects();
  int SaltaSeccion();
  int LeeLinea();
  int LeeArco();
  int LeeCirculo();
  int LeePunto();
  int LeePolilinea();
  int LeeLWPolyline();
  int LeeVertice();
  int LeeEntidadNoLeida();

  void LeeEntero(int32_t &campo) const;
  void LeeReal(double &campo) const;
  void LeeTexto(std::string &campo) const;
  // The groups every entity has (layer, paper space, colour, group 100); others are left.
  void LeeGrupoEntidad(DatosEntidadDXF &d) const;
  // Records where the reading failed, the first time it does: at the pair whose code is on line
  // `linea`, or (cortado) at the end of the file.
  void MarcaError(int64_t linea, bool cortado);
  // Reads the entity's pairs into a new record up to the next code-0 pair: the listed groups into
  // their fields, any other as LeeGrupoEntidad does; then hands the record to `entrega`. 0; -1 on
  // a read error (without the callback).
  template <class Datos>
  int LeeEntidad(std::span<const GrupoDXF<Datos>> grupos, int (ParserDXF::*entrega)(const Datos &));

  std::FILE *fichero_ = nullptr;
  std::vector<char> bloque_;
  size_t inicio_bloque_ = 0;
  size_t fin_bloque_ = 0;
  std::string linea_codigo_;
  ParDXF par_;
  bool error_ = false;              // a read error; never cleared
  bool estructura_erronea_ = false; // a pair out of place
  bool seccion_iniciada_ = false;
  bool primer_bloque_ = true;
  int64_t lineas_ = 0; // lines read so far
  int64_t linea_error_ = 0;
  bool fichero_cortado_ = false;
  DecodificadorTextoDXF decodificador_;
};
