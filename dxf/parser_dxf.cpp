/*
 * Reads a text DXF drawing as a stream of pairs, a group code line and a value line, and hands
 * what it finds to callbacks. Procesa takes the pairs that open sections and passes each section
 * to its own reader, which works down through tables, entities and vertices. They share one
 * current pair, par_, which LeePar overwrites; a reader that meets the start of the next item
 * leaves it there for its caller, so nothing is read twice or lost. The first error fixes its line
 * number and ends the reading, and ObtenEstado then tells how it failed. Callback results are not
 * looked at, so a callback cannot stop the reading.
 */
#include "dxf/parser_dxf.h"

#include "platform/formato.h"

#include <algorithm>
#include <charconv>
#include <type_traits>
#include <cmath>
#include <cstring>

namespace {

// Bytes asked of the file at a time (65536). It sets no limit on a line, since LeeLineaFichero
// joins the pieces of one that crosses from one block to the next.
constexpr size_t kTamBloque = 1 << 16;

// The text goes out through fputs, not as a printf format, because it carries names and values
// from the drawing, and a '%' in a layer name must be printed as it is.
void Traza(const std::string &texto) { std::fputs(texto.c_str(), stdout); }

// Tables the reader passes over, with the trace text it reports for each.
struct TablaSaltada {
  const char *nombre;
  const char *traza;
};
constexpr TablaSaltada kTablasSaltadas[] = {
    {"APPID", "Tabla APPID\n"},       {"BLOCK_RECORD", "Tabla BLOCK_RECORD\n"},
    {"DIMSTYLE", "Tabla DIMSTYLE\n"}, {"LTYPE", "Tabla LTYPE\n"},
    {"STYLE", "Tabla STYLE\n"},       {"UCS", "Tabla UCS\n"},
    {"VIEW", "Tabla VIEW\n"},         {"VPORT", "Tabla VPORT\n"},
};

// A group code line: an integer with optional surrounding blanks and nothing else, in int32 range.
bool ConvierteCodigo(std::string_view t, int32_t &codigo) {
  // codigo is written only on success, so a refused line leaves the caller's value as it was.
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negativo = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negativo = t[i++] == '-';
  const size_t primera_cifra = i;
  int64_t v = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    v = v * 10 + (t[i] - '0');
    // Stopping here keeps v far from overflowing however many digits the line has. The bound is
    // one more than INT32_MAX so that -2147483648 can still be read; the unsigned 2147483648
    // passes here and is refused by the range check once the sign is applied.
    if (v > 2147483648LL) return false;
    ++i;
  }
  // A blank line or a lone sign has no digit and is no group code.
  if (i == primera_cifra) return false;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i != t.size()) return false;
  if (negativo) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  codigo = static_cast<int32_t>(v);
  return true;
}

// Leading blanks and a '+' are allowed before a number; from_chars accepts neither.
const char *SaltaInicioNumero(const char *p, const char *fin) {
  while (p < fin && (*p == ' ' || *p == '\t')) ++p;
  // The '+' is skipped only when something other than '-' follows: "+5" is read as 5, while "+-5"
  // keeps its '+' and from_chars refuses it instead of giving -5.
  if (p + 1 < fin && *p == '+' && *(p + 1) != '-') ++p;
  return p;
}

} // namespace

// A file that cannot be opened throws nothing: fichero_ stays null, the buffer stays empty, and
// Procesa and ObtenEstado answer PARSER_DXF_SIN_FICHERO.
ParserDXF::ParserDXF(const std::filesystem::path &fichero) {
  fichero_ = std::fopen(fichero.c_str(), "rb");
  if (fichero_) bloque_.resize(kTamBloque);
}

// The parser owns the handle from the constructor on and keeps it open until here, also after
// Procesa has ended.
ParserDXF::~ParserDXF() {
  if (fichero_) std::fclose(fichero_);
}

// The same error means two things according to when it came: before any section had its name read,
// the text is taken as not being a DXF; after that, as a damaged one. With neither flag set the
// state is OK, so it is meaningful only once Procesa has run.
int ParserDXF::ObtenEstado() const {
  if (!fichero_) return PARSER_DXF_SIN_FICHERO;
  if (error_ || estructura_erronea_) return seccion_iniciada_ ? PARSER_DXF_FALLO : PARSER_DXF_NO_ES_DXF;
  return PARSER_DXF_OK;
}

// ---------------------------------------------------------------------------------------------
// Pairs

bool ParserDXF::RellenaBloque() {
  // Called only when the current block is used up, as its bytes are overwritten. The result tells
  // whether there is text left to read.
  if (!fichero_) return false;
  const size_t n = std::fread(bloque_.data(), 1, bloque_.size(), fichero_);
  inicio_bloque_ = 0;
  fin_bloque_ = n;
  // The mark can stand only at the very start of the file, so later blocks are not searched for
  // it.
  if (primer_bloque_) {
    primer_bloque_ = false;
    // A UTF-8 byte-order mark, as some programs begin a text file: the file's texts are UTF-8.
    if (n >= 3 && std::memcmp(bloque_.data(), "\xEF\xBB\xBF", 3) == 0) {
      inicio_bloque_ = 3;
      decodificador_.PonMarcaUtf8();
    }
  }
  // Compared with inicio_bloque_ and not with 0, so that a file holding just the three bytes of
  // the mark counts as empty.
  return n > inicio_bloque_;
}

// Gives the next line without its line end, taking as many blocks as it needs. It returns false
// only when no byte was left: an empty line is a line read, and so is a last line that has no
// '\n'.
bool ParserDXF::LeeLineaFichero(std::string &destino) {
  destino.clear();
  bool leida = false;
  for (;;) {
    if (inicio_bloque_ == fin_bloque_ && !RellenaBloque()) break;
    const char *inicio = bloque_.data() + inicio_bloque_;
    const size_t disponibles = fin_bloque_ - inicio_bloque_;
    const char *salto = static_cast<const char *>(std::memchr(inicio, '\n', disponibles));
    const size_t n = salto ? static_cast<size_t>(salto - inicio) : disponibles;
    leida = true;
    // Past the limit the rest of the line is dropped, so that the next line read is the next one.
    if (destino.size() < kLongitudMaxima)
      destino.append(inicio, std::min(n, kLongitudMaxima - destino.size()));
    // The whole piece is consumed, including what did not fit in destino; otherwise the rest of a
    // long line would be taken as the next line and codes and values would change places.
    inicio_bloque_ += n;
    if (salto) {
      ++inicio_bloque_;
      break;
    }
  }
  // Done after the pieces are joined, so a "\r\n" split between two blocks is handled like any
  // other.
  if (!destino.empty() && destino.back() == '\r') destino.pop_back();
  // Counts lines of the file, long ones as one, because error positions are taken from this
  // number.
  if (leida) ++lineas_;
  return leida;
}

void ParserDXF::MarcaError(int64_t linea, bool cortado) {
  if (linea_error_ > 0) return;
  linea_error_ = linea > 0 ? linea : 1;
  fichero_cortado_ = cortado;
}

// Reads the next code and value into par_, returning 0 or -1. After -1 par_ must not be used: it
// may hold a new code beside the old value. The failure is lasting, so each later call returns -1
// at once and the nested readers all unwind.
int ParserDXF::LeePar() {
  if (error_) return -1;
  if (!LeeLineaFichero(linea_codigo_)) {
    error_ = true;
    MarcaError(lineas_, true);
    return -1;
  }
  if (!ConvierteCodigo(linea_codigo_, par_.Codigo)) {
    error_ = true;
    MarcaError(lineas_, false);
    return -1;
  }
  if (!LeeLineaFichero(par_.Valor)) {
    error_ = true;
    MarcaError(lineas_, true);
    return -1;
  }
  return 0;
}

// Texts are compared exactly, with case and blanks. For a comment pair (999) the text does not
// count, only whether the caller asked for that code.
bool ParserDXF::EsPar(int32_t codigo, std::string_view texto) const {
  if (par_.Codigo == 999) return codigo == 999;
  return par_.Codigo == codigo && par_.Valor == texto;
}

// Takes the number at the start of the value and ignores what follows it: "7.0" gives 7. With no
// number there, or one beyond int32, campo keeps what it had, which is how a record's initial
// values survive bad groups.
void ParserDXF::LeeEntero(int32_t &campo) const {
  const char *fin = par_.Valor.data() + par_.Valor.size();
  const char *p = SaltaInicioNumero(par_.Valor.data(), fin);
  int32_t v = 0;
  if (std::from_chars(p, fin, v).ec == std::errc()) campo = v;
}

void ParserDXF::LeeReal(double &campo) const {
  // from_chars reads in the C locale whatever the process locale is.
  const char *fin = par_.Valor.data() + par_.Valor.size();
  const char *p = SaltaInicioNumero(par_.Valor.data(), fin);
  double v = 0;
  // from_chars also accepts "inf" and "nan"; isfinite keeps them out of the coordinates. As with
  // LeeEntero, a value that is refused leaves campo unchanged.
  if (std::from_chars(p, fin, v).ec == std::errc() && std::isfinite(v)) campo = v;
}

namespace {
// A text value up to the NUL byte it may hold.
std::string_view HastaNulo(std::string_view valor) { return valor.substr(0, valor.find('\0')); }
} // namespace

// The decoding depends on what the decoder has been told so far by the byte-order mark and the
// header variables, so the same bytes may give another text before and after the HEADER section.
void ParserDXF::LeeTexto(std::string &campo) const {
  campo = decodificador_.Decodifica(HastaNulo(par_.Valor));
}

// ---------------------------------------------------------------------------------------------
// Top level and sections

int ParserDXF::Procesa() {
  // Returns OK only when the pair (0, EOF) is reached at top level; a text that just stops gives
  // PARSER_DXF_FALLO. The callbacks for what came before an error have already been made by then.
  // ObtenEstado tells the kinds of failure apart.
  if (!fichero_) return PARSER_DXF_SIN_FICHERO;
  bool fin_de_fichero = false;
  for (;;) {
    if (LeePar() != 0) break;
    if (par_.Codigo == 999) continue;
    if (EsPar(0, "SECTION")) {
      if (LeeSeccion() != 0) break;
      continue;
    }
    if (EsPar(0, "EOF")) {
      fin_de_fichero = true;
      break;
    }
    // A pair out of place: the section it leads to, if any, is still read, then the reading stops.
    estructura_erronea_ = true;
    MarcaError(lineas_ - 1, false);
    // Reading that section's name sets seccion_iniciada_, which turns the state from "not a DXF"
    // into "damaged". The result is not needed, as the structure error is already set.
    if (LeePar() == 0 && EsPar(0, "SECTION")) LeeSeccion();
    break;
  }
  return fin_de_fichero && ObtenEstado() == PARSER_DXF_OK ? PARSER_DXF_OK : PARSER_DXF_FALLO;
}

// Entered with (0, SECTION) as the current pair. The next pair must be the name, code 2; a section
// reader then returns 0 with (0, ENDSEC) as the current pair, or -1 when the reading must stop.
int ParserDXF::LeeSeccion() {
  if (LeePar() != 0) return -1;
  if (par_.Codigo != 2) {
    estructura_erronea_ = true;
    MarcaError(lineas_ - 1, false);
    return -1;
  }
  const std::string nombre = par_.Valor;
  // Set before the contents are read, so that an error on the section's first pair already counts
  // as damage to a DXF.
  seccion_iniciada_ = true;
  if (nombre == "HEADER") return LeeSeccionHeader();
  if (nombre == "CLASSES") return LeeSeccionClasses();
  if (nombre == "TABLES") return LeeSeccionTables();
  if (nombre == "BLOCKS") return LeeSeccionBlocks();
  if (nombre == "ENTITIES") return LeeSeccionEntities();
  if (nombre == "OBJECTS") return LeeSeccionObjects();
  // Later versions add sections (ACDSDATA, THUMBNAILIMAGE …) that hold nothing the reader takes.
  return SaltaSeccion();
}

// Looks at nothing but the closing pair, so whatever the section holds is passed over without
// callbacks.
int ParserDXF::SaltaSeccion() {
  for (;;) {
    if (LeePar() != 0) return -1;
    if (EsPar(0, "ENDSEC")) return 0;
  }
}

int ParserDXF::LeeSeccionHeader() {
  InicioSeccionHeader();
  // True when par_ holds a pair that LeeVariableHeader read but did not use; the next turn then
  // looks at it without reading another.
  bool pendiente = false;
  for (;;) {
    if (!pendiente && LeePar() != 0) return -1;
    pendiente = false;
    if (EsPar(0, "ENDSEC")) break;
    // Only the first pair after the name is reported. A point variable with groups 10, 20 and 30
    // gives its 10; the 20 and 30 come through this loop and match nothing.
    if (par_.Codigo == 9 && LeeVariableHeader(pendiente) != 0) return -1;
  }
  FinSeccionHeader();
  return 0;
}

// At a group 9: reads the variable's first value pair and reports it. A variable without a value
// (the next pair is another variable or the section's end) is not reported and that pair is left
// for the caller (pendiente).
int ParserDXF::LeeVariableHeader(bool &pendiente) {
  // Copied because the next LeePar overwrites par_.Valor.
  const std::string nombre = par_.Valor;
  if (LeePar() != 0) return -1;
  if (par_.Codigo == 9 || par_.Codigo == 0) {
    pendiente = true;
    return 0;
  }
  // The version and code page go to the decoder before the value is decoded, and they hold for all
  // the texts read afterwards, such as layer names.
  if (nombre == "$ACADVER") decodificador_.PonVersion(par_.Valor);
  if (nombre == "$DWGCODEPAGE") decodificador_.PonPaginaCodigos(par_.Valor);
  VariableHeader(nombre, decodificador_.Decodifica(HastaNulo(par_.Valor)));
  return 0;
}

int ParserDXF::LeeSeccionClasses() { return SaltaSeccion(); }

int ParserDXF::LeeSeccionObjects() { return SaltaSeccion(); }

// What is drawn inside block definitions reaches no entity callback. The closing callback is made
// only when the section's end was found.
int ParserDXF::LeeSeccionBlocks() {
  InicioSeccionBlocks();
  if (SaltaSeccion() != 0) return -1;
  FinSeccionBlocks();
  return 0;
}

int ParserDXF::LeeSeccionTables() {
  InicioSeccionTables();
  bool pendiente = false;
  for (;;) {
    if (!pendiente && LeePar() != 0) return -1;
    pendiente = false;
    if (EsPar(0, "ENDSEC")) break;
    if (!EsPar(0, "TABLE")) continue;
    if (LeePar() != 0) return -1;
    if (par_.Codigo != 2) {
      // That pair may be the section's ENDSEC or the next TABLE; reading past it would lose one or
      // the other.
      pendiente = true; // a table without a name: look at that pair again
      continue;
    }
    if (par_.Valor == "LAYER") {
      if (LeeTablaLayer() != 0) return -1;
      continue;
    }
    for (const TablaSaltada &t : kTablasSaltadas) {
      if (par_.Valor == t.nombre) {
        if (SaltaTabla(t.nombre, t.traza) != 0) return -1;
        break;
      }
    }
    // Any other table is passed over pair by pair.
  }
  FinSeccionTables();
  return 0;
}

// Entered after the table's name. TablaOmitida is called even when the text ends inside the table,
// so the trace shows where the reading got to.
int ParserDXF::SaltaTabla(const char *tabla, const char *traza) {
  int resultado = 0;
  for (;;) {
    if (LeePar() != 0) {
      resultado = -1;
      break;
    }
    if (EsPar(0, "ENDTAB")) break;
  }
  TablaOmitida(tabla, traza);
  return resultado;
}

// First reads the table's own groups, taking the declared count from 70, until the first LAYER. A
// table that ends before any layer returns there, with neither InicioTablaLayer nor FinTablaLayer
// called.
int ParserDXF::LeeTablaLayer() {
  int32_t declaradas = 0;
  for (;;) {
    if (LeePar() != 0) return -1;
    if (EsPar(0, "LAYER")) break;
    if (EsPar(0, "ENDTAB")) return 0;
    if (par_.Codigo == 70) LeeEntero(declaradas);
  }
  InicioTablaLayer(declaradas);
  int32_t leidas = 0;
  for (;;) {
    // A new record for each layer, so that a group one layer omits does not take the value of the
    // layer before.
    DatosCapaDXF capa;
    // Counted when the layer begins. If the text breaks off inside the third layer, FinTablaLayer
    // receives 3 while Capa has been called for two.
    ++leidas;
    for (;;) {
      if (LeePar() != 0) {
        FinTablaLayer(leidas);
        return -1;
      }
      if (EsPar(0, "LAYER") || EsPar(0, "ENDTAB")) break;
      switch (par_.Codigo) {
      case 2: LeeTexto(capa.Nombre); break;
      case 70: LeeEntero(capa.Flags); break;
      case 62: LeeEntero(capa.Color); break;
      case 6: LeeTexto(capa.TipoLinea); break;
      case 100: LeeEntero(capa.Grupo100); break;
      default: break;
      }
    }
    Capa(capa);
    // The pair that closed this layer is still current: ENDTAB ends the table, and LAYER begins
    // the next turn without another read.
    if (EsPar(0, "ENDTAB")) break;
  }
  FinTablaLayer(leidas);
  return 0;
}

int ParserDXF::LeeSeccionEntities() {
  InicioSeccionEntities();
  // r is the result of the last read, whether made here or inside an entity reader. Each turn
  // begins with par_ already filled, so the branches that call a reader go back with continue and
  // skip the LeePar at the bottom.
  int r = LeePar();
  for (;;) {
    if (r != 0) return -1;
    // An entity reader stops at the pair that begins the next entity and leaves it to be looked
    // at here, so that consecutive entities are all seen.
    if (par_.Codigo == 0) {
      // A view into par_.Valor, good only until the next LeePar. The comparisons are all made
      // before a reader is called, and continue then takes a new view.
      const std::string_view tipo = par_.Valor;
      if (tipo == "ENDSEC") break;
      if (tipo == "LINE") {
        r = LeeLinea();
        continue;
      }
      if (tipo == "CIRCLE") {
        r = LeeCirculo();
        continue;
      }
      if (tipo == "ARC") {
        r = LeeArco();
        continue;
      }
      if (tipo == "POINT") {
        r = LeePunto();
        continue;
      }
      if (tipo == "POLYLINE") {
        r = LeePolilinea();
        continue;
      }
      if (tipo == "LWPOLYLINE") {
        r = LeeLWPolyline();
        continue;
      }
      r = LeeEntidadNoLeida();
      continue;
    }
    r = LeePar();
  }
  FinSeccionEntities();
  return 0;
}

namespace {

// The groups each entity reads into its record, besides those every entity has.
constexpr GrupoDXF<DatosArcoDXF> kGruposArco[] = {
    {39, &DatosArcoDXF::Grosor},     {10, &DatosArcoDXF::XCentro},     {20, &DatosArcoDXF::YCentro},
    {30, &DatosArcoDXF::ZCentro},    {40, &DatosArcoDXF::Radio},       {50, &DatosArcoDXF::AnguloInicio},
    {51, &DatosArcoDXF::AnguloFin},  {210, &DatosArcoDXF::ExtrusionX}, {220, &DatosArcoDXF::ExtrusionY},
    {230, &DatosArcoDXF::ExtrusionZ}};
// Each row ties a group code to the member it fills; LeeEntidad picks the integer or the real
// reading from the member's type, so reading one more group takes one more row. A code should
// stand once in a table, as the first match is used.
constexpr GrupoDXF<DatosCirculoDXF> kGruposCirculo[] = {
    {39, &DatosCirculoDXF::Grosor},      {10, &DatosCirculoDXF::XCentro},
    {20, &DatosCirculoDXF::YCentro},     {30, &DatosCirculoDXF::ZCentro},
    {40, &DatosCirculoDXF::Radio},       {210, &DatosCirculoDXF::ExtrusionX},
    {220, &DatosCirculoDXF::ExtrusionY}, {230, &DatosCirculoDXF::ExtrusionZ}};
constexpr GrupoDXF<DatosPuntoDXF> kGruposPunto[] = {{10, &DatosPuntoDXF::X},
                                                    {20, &DatosPuntoDXF::Y},
                                                    {30, &DatosPuntoDXF::Z},
                                                    {39, &DatosPuntoDXF::Grosor},
                                                    {50, &DatosPuntoDXF::AnguloEjeX}};
constexpr GrupoDXF<DatosVerticeDXF> kGruposVertice[] = {
    {10, &DatosVerticeDXF::X},          {20, &DatosVerticeDXF::Y},
    {30, &DatosVerticeDXF::Z},          {40, &DatosVerticeDXF::AnchoInicial},
    {41, &DatosVerticeDXF::AnchoFinal}, {42, &DatosVerticeDXF::Comba},
    {70, &DatosVerticeDXF::Flags},      {50, &DatosVerticeDXF::DireccionTangente}};

} // namespace

// ---------------------------------------------------------------------------------------------
// Entities. Each reads pairs into its record up to the next code-0 pair, which it leaves as the
// current pair; a read error ends it without its callback.

void ParserDXF::LeeGrupoEntidad(DatosEntidadDXF &d) const {
  // Codes not listed, comments (999) among them, are ignored, so the entity readers can send here
  // whatever they do not know.
  switch (par_.Codigo) {
  case 8: LeeTexto(d.Capa); break;
  case 67: LeeEntero(d.EspacioPapel); break;
  case 62: LeeEntero(d.Color); break;
  case 100: LeeEntero(d.Grupo100); break;
  default: break;
  }
}

// Has its own switch, apart from LeeEntidad, because group 210 must also set HayExtrusion, which a
// row of code and member cannot express.
int ParserDXF::LeeLinea() {
  DatosLineaDXF d;
  for (;;) {
    if (LeePar() != 0) return -1;
    switch (par_.Codigo) {
    case 0: Linea(d); return 0;
    case 39: LeeEntero(d.Grosor); break;
    case 10: LeeReal(d.XInicio); break;
    case 20: LeeReal(d.YInicio); break;
    case 30: LeeReal(d.ZInicio); break;
    case 11: LeeReal(d.XFin); break;
    case 21: LeeReal(d.YFin); break;
    case 31: LeeReal(d.ZFin); break;
    case 210:
      LeeReal(d.ExtrusionX);
      d.HayExtrusion = 1;
      break;
    case 220: LeeReal(d.ExtrusionY); break;
    case 230: LeeReal(d.ExtrusionZ); break;
    default: LeeGrupoEntidad(d); break;
    }
  }
}

template <class Datos>
int ParserDXF::LeeEntidad(std::span<const GrupoDXF<Datos>> grupos, int (ParserDXF::*entrega)(const Datos &)) {
  // Starts from the record's initial values, which stay for the groups the entity does not give.
  Datos d;
  for (;;) {
    if (LeePar() != 0) return -1;
    if (par_.Codigo == 0) break;
    const auto g = std::find_if(grupos.begin(), grupos.end(),
                                [this](const GrupoDXF<Datos> &x) { return x.codigo == par_.Codigo; });
    if (g == grupos.end()) {
      LeeGrupoEntidad(d);
      continue;
    }
    // The member pointer in the row may be to a real or to an integer. The choice is made at
    // compile time for each kind, because LeeReal and LeeEntero take references to different types
    // and the wrong call would not compile.
    std::visit(
        [this, &d](auto campo) {
          if constexpr (std::is_same_v<std::remove_reference_t<decltype(d.*campo)>, double>)
            LeeReal(d.*campo);
          else
            LeeEntero(d.*campo);
        },
        g->campo);
  }
  (this->*entrega)(d);
  // The code-0 pair that ended the entity is still in par_, and the caller must look at it before
  // reading on.
  return 0;
}

// Any other entity: its layer and paper-space groups, then EntidadNoLeida with its type.
int ParserDXF::LeeEntidadNoLeida() {
  // Copied because the loop below overwrites par_.Valor before the type is reported. Records that
  // belong to an entity, such as the ATTRIB and SEQEND after an INSERT, begin with code 0 too and
  // are reported one by one.
  const std::string tipo = par_.Valor;
  DatosEntidadDXF d;
  for (;;) {
    if (LeePar() != 0) return -1;
    if (par_.Codigo == 0) break;
    if (par_.Codigo == 8 || par_.Codigo == 67) LeeGrupoEntidad(d);
  }
  EntidadNoLeida(tipo, d);
  return 0;
}

// The record type is written out because an array converts to std::span only when the template
// argument does not have to be deduced from it.
int ParserDXF::LeeArco() { return LeeEntidad<DatosArcoDXF>(kGruposArco, &ParserDXF::Arco); }
int ParserDXF::LeeCirculo() { return LeeEntidad<DatosCirculoDXF>(kGruposCirculo, &ParserDXF::Circulo); }
int ParserDXF::LeePunto() { return LeeEntidad<DatosPuntoDXF>(kGruposPunto, &ParserDXF::Punto); }
int ParserDXF::LeeVertice() { return LeeEntidad<DatosVerticeDXF>(kGruposVertice, &ParserDXF::Vertice); }

// The groups that follow SEQEND (those of the SEQEND entity itself) are read into the polyline's
// record too, so its layer and other listed groups overwrite the polyline's.
int ParserDXF::LeePolilinea() {
  // Called before any group is read: the layer and flags are known only at FinPolilinea, after all
  // the vertices have been delivered. For VERTEX, VERTEX, SEQEND, LINE the calls are
  // InicioPolilinea, Vertice twice, and FinPolilinea with 2 when LINE is met.
  InicioPolilinea();
  DatosPolilineaDXF d;
  int32_t vertices = 0;
  int r = LeePar();
  for (;;) {
    if (r != 0) return -1;
    switch (par_.Codigo) {
    case 0:
      if (par_.Valor == "VERTEX") {
        if (LeeVertice() != 0) return -1;
        ++vertices;
        continue; // the pair that ended the vertex is looked at again
      }
      if (par_.Valor != "SEQEND") {
        FinPolilinea(d, vertices);
        return 0;
      }
      // SEQEND does not close the polyline; the reading goes on to the next code-0 pair that is
      // neither VERTEX nor SEQEND.
      break;
    case 30: LeeReal(d.Elevacion); break;
    case 39: LeeEntero(d.Grosor); break;
    case 70: LeeEntero(d.Flags); break;
    case 40: LeeEntero(d.AnchoInicial); break;
    case 41: LeeEntero(d.AnchoFinal); break;
    case 71: LeeEntero(d.NumM); break;
    case 72: LeeEntero(d.NumN); break;
    case 73: LeeEntero(d.DensidadM); break;
    case 74: LeeEntero(d.DensidadN); break;
    case 75: LeeEntero(d.TipoCurva); break;
    case 210: LeeReal(d.ExtrusionX); break;
    case 220: LeeReal(d.ExtrusionY); break;
    case 230: LeeReal(d.ExtrusionZ); break;
    default: LeeGrupoEntidad(d); break;
    }
    r = LeePar();
  }
}

int ParserDXF::LeeLWPolyline() {
  InicioLWPolyline();
  // One record serves for the polyline's own groups and for the vertex being read, so X, Y, the
  // widths and the bulge change from one PuntoLWPolyline to the next and a callback must copy what
  // it wants to keep.
  DatosLWPolylineDXF d;
  int32_t vertices = 0;
  // A vertex has no closing group: it is known to be complete only when the next 10 or the end of
  // the entity comes. With 10=0, 20=0, 10=5, 20=0, 42=1 and then a new entity, (0,0) is delivered
  // at the second 10 and (5,0) with bulge 1 at the end, and FinLWPolyline receives 2.
  bool vertice_empezado = false;
  int r = LeePar();
  for (;;) {
    if (r != 0) return -1; // a vertex still open is not reported
    switch (par_.Codigo) {
    case 0:
      if (par_.Valor == "VERTEX") {
        if (LeeVertice() != 0) return -1;
        ++vertices;
        continue;
      }
      if (par_.Valor != "SEQEND") {
        // The last vertex has no later 10 to deliver it, so it is delivered here, before the count
        // is passed on.
        if (vertice_empezado) {
          PuntoLWPolyline(d);
          ++vertices;
        }
        FinLWPolyline(d, vertices);
        return 0;
      }
      break;
    case 10:
      if (vertice_empezado) {
        PuntoLWPolyline(d);
        ++vertices;
      }
      vertice_empezado = true;
      // A vertex's y, widths and bulge are written only when they are not 0 (bulge, widths):
      // what a vertex does not give is 0, never the previous vertex's value.
      d.Y = d.AnchoInicial = d.AnchoFinal = d.Comba = 0;
      LeeReal(d.X);
      break;
    // The declared number is only kept in the record; the count given to FinLWPolyline is of the
    // vertices really delivered.
    case 90: LeeEntero(d.NumVertices); break;
    case 70: LeeEntero(d.Flags); break;
    case 43: LeeEntero(d.AnchoConstante); break;
    case 38: LeeReal(d.Elevacion); break;
    case 39: LeeEntero(d.Grosor); break;
    case 210: LeeReal(d.ExtrusionX); break;
    case 220: LeeReal(d.ExtrusionY); break;
    case 230: LeeReal(d.ExtrusionZ); break;
    case 20: LeeReal(d.Y); break;
    case 40: LeeReal(d.AnchoInicial); break;
    case 41: LeeReal(d.AnchoFinal); break;
    case 42: LeeReal(d.Comba); break;
    default: LeeGrupoEntidad(d); break;
    }
    r = LeePar();
  }
}

// ---------------------------------------------------------------------------------------------
// Base callbacks: a trace line on the standard output.

int ParserDXF::InicioSeccionHeader() {
  Traza("\nInicio de Sección HEADER\n");
  return 0;
}
int ParserDXF::FinSeccionHeader() {
  Traza("Fin de Sección HEADER\n");
  return 0;
}
int ParserDXF::VariableHeader(const std::string &nombre, const std::string &valor) {
  Traza(nombre + "=" + valor + "\n");
  return 0;
}
int ParserDXF::InicioSeccionClasses() { return 0; }
int ParserDXF::FinSeccionClasses() { return 0; }
int ParserDXF::InicioSeccionTables() {
  Traza("\nInicio de Sección TABLES\n");
  return 0;
}
int ParserDXF::FinSeccionTables() {
  Traza("Fin de Sección TABLES\n");
  return 0;
}
int ParserDXF::TablaOmitida(const char *, const char *traza) {
  Traza(traza);
  return 0;
}
int ParserDXF::InicioTablaLayer(int32_t capas_declaradas) {
  // The %c must print some character, so the singular ends in a blank: 0 or 1 gives "capa " and 3
  // gives "capas". This is the count the table declares, which may differ from the one
  // FinTablaLayer reports.
  Traza(FormateaC("Tabla LAYER con %d capa%c\n", capas_declaradas, capas_declaradas < 2 ? ' ' : 's'));
  return 0;
}
int ParserDXF::FinTablaLayer(int32_t capas_leidas) {
  Traza(FormateaC("Tabla LAYER con %d capa%c\n", capas_leidas, capas_leidas < 2 ? ' ' : 's'));
  return 0;
}
int ParserDXF::Capa(const DatosCapaDXF &c) {
  Traza(FormateaC("Capa \"%s\":\t(%d:%d:%d, \"%s\")\n", c.Nombre.c_str(), c.Flags, c.Color, c.Grupo100,
                  c.TipoLinea.c_str()));
  return 0;
}
int ParserDXF::InicioSeccionBlocks() {
  Traza("\nInicio de Sección BLOCKS\n");
  return 0;
}
int ParserDXF::FinSeccionBlocks() {
  Traza("Fin de Sección BLOCKS\n");
  return 0;
}
int ParserDXF::InicioSeccionEntities() {
  Traza("\nInicio de Sección ENTITIES\n");
  return 0;
}
int ParserDXF::FinSeccionEntities() {
  Traza("Fin de Sección ENTITIES\n");
  return 0;
}
int ParserDXF::Entidad3DFace() { return 0; }
int ParserDXF::Entidad3DSolid() { return 0; }
int ParserDXF::EntidadAcadProxy() { return 0; }
int ParserDXF::Arco(const DatosArcoDXF &a) {
  Traza(FormateaC("Arco (%s): Centro=(%4.2lf,%4.2lf,%4.2lf) (r=%4.2lf,a1=%4.2lf,a2=%4.2lf)\n", a.Capa.c_str(),
                  a.XCentro, a.YCentro, a.ZCentro, a.Radio, a.AnguloInicio, a.AnguloFin));
  return 0;
}
int ParserDXF::EntidadAttdef() { return 0; }
int ParserDXF::EntidadAttrib() { return 0; }
int ParserDXF::EntidadBody() { return 0; }
int ParserDXF::Circulo(const DatosCirculoDXF &c) {
  Traza(FormateaC("Círculo (%s): R=%4.2lf (%4.2lf,%4.2lf,%4.2lf)\n", c.Capa.c_str(), c.Radio, c.XCentro,
                  c.YCentro, c.ZCentro));
  return 0;
}
int ParserDXF::EntidadDimension() { return 0; }
int ParserDXF::EntidadEllipse() { return 0; }
int ParserDXF::EntidadHatch() { return 0; }
int ParserDXF::EntidadImage() { return 0; }
int ParserDXF::EntidadInsert() { return 0; }
int ParserDXF::EntidadLeader() { return 0; }
int ParserDXF::Linea(const DatosLineaDXF &l) {
  Traza(FormateaC("Línea (%s): (%4.2lf,%4.2lf,%4.2lf) (%4.2lf,%4.2lf,%4.2lf)\n", l.Capa.c_str(), l.XInicio,
                  l.YInicio, l.ZInicio, l.XFin, l.YFin, l.ZFin));
  return 0;
}
int ParserDXF::InicioLWPolyline() {
  Traza("Comenzamos a crear LWPolyline\n");
  return 0;
}
int ParserDXF::PuntoLWPolyline(const DatosLWPolylineDXF &p) {
  Traza(FormateaC("Punto de la LWPOLYLINE : (%4.2lf,%4.2lf)\n", p.X, p.Y));
  return 0;
}
int ParserDXF::FinLWPolyline(const DatosLWPolylineDXF &p, int32_t vertices) {
  Traza(FormateaC("Fin de LwPolyline (en capa %s) de %d puntos\n", p.Capa.c_str(), vertices));
  return 0;
}
int ParserDXF::EntidadMline() { return 0; }
int ParserDXF::EntidadMtext() { return 0; }
int ParserDXF::EntidadOleframe() { return 0; }
int ParserDXF::EntidadOle2frame() { return 0; }
int ParserDXF::Punto(const DatosPuntoDXF &p) {
  Traza(FormateaC("Point (%s): (%4.2lf,%4.2lf,%4.2lf) ang:%3.2lf\n", p.Capa.c_str(), p.X, p.Y, p.Z,
                  p.AnguloEjeX));
  return 0;
}
int ParserDXF::InicioPolilinea() {
  Traza("Comenzamos a crear Polilínea\n");
  return 0;
}
int ParserDXF::FinPolilinea(const DatosPolilineaDXF &p, int32_t vertices) {
  Traza(FormateaC("Fin de Polilínea (en capa %s) de %d puntos\n", p.Capa.c_str(), vertices));
  return 0;
}
int ParserDXF::EntidadRay() { return 0; }
int ParserDXF::EntidadRegion() { return 0; }
int ParserDXF::EntidadSeqend() { return 0; }
int ParserDXF::EntidadShape() { return 0; }
int ParserDXF::EntidadSolid() { return 0; }
int ParserDXF::EntidadSpline() { return 0; }
int ParserDXF::EntidadText() { return 0; }
int ParserDXF::EntidadTolerance() { return 0; }
int ParserDXF::EntidadTrace() { return 0; }
int ParserDXF::Vertice(const DatosVerticeDXF &v) {
  Traza(FormateaC("Vértice (%s): (%4.2lf,%4.2lf,%4.2lf)\n", v.Capa.c_str(), v.X, v.Y, v.Z));
  return 0;
}
int ParserDXF::EntidadViewport() { return 0; }
int ParserDXF::EntidadXline() { return 0; }
int ParserDXF::EntidadNoLeida(const std::string &, const DatosEntidadDXF &) { return 0; }
int ParserDXF::InicioSeccionObjects() { return 0; }
int ParserDXF::FinSeccionObjects() { return 0; }
