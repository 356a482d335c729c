// The DXF writer's file skeleton: pairs, structure markers, primitive writers, the LAYER table and
// the symbol blocks. The ENTITIES section is in escritor_dxf_entidades.cpp.
#include "dxf/escritor_dxf.h"

#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/punto.h"
#include "core/recuentos_productos.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/caras_rotulo.h"
#include "platform/codificacion.h"
#include "platform/formato.h"

#include <cmath>
#include <cstdlib>

namespace {

// The formatting buffer holds 1024 characters: a value keeps at most 1022 bytes.
constexpr size_t kLongitudMaximaValor = 1022;
// Limit for CodificaTextoDXF; the values that PonPar stores take the shorter limit above.
constexpr size_t kLongitudMaximaPar = 4095;

// Appends the file form of one character; false when it does not fit in `limite` bytes.
bool AnnadeCaracterDXF(std::string &destino, char32_t cp, size_t limite) {
  // The unit is built whole before the length check, so a cut never leaves half an escape: with 5
  // bytes free, the 7 bytes of \U+4E2D are left out entirely.
  std::string unidad;
  if (cp < 0x20 || cp == 0x7F) {
    // Adding 0x40 gives the caret letter: a line feed, 0x0A, becomes 0x4A, so "^J". Written raw,
    // it would split the value over two lines and shift the pairs that follow.
    unidad = {'^', static_cast<char>(cp == 0x7F ? '?' : cp + 0x40)};
  } else if (cp == '^') {
    unidad = "^ ";
  } else if (const int byte = CodigoCp1252(cp); byte >= 0) {
    unidad = std::string(1, static_cast<char>(byte));
  } else if (cp <= 0xFFFF) {
    unidad = FormateaC("\\U+%04X", static_cast<unsigned>(cp));
  } else {
    unidad.assign(1, '?');
  }
  if (destino.size() + unidad.size() > limite) return false;
  destino += unidad;
  return true;
}

// SiguienteCodigoUtf8 moves pos forward, which is what ends the loop. The first character that
// does not fit stops the copy, even if a shorter one follows, so the result always stands for a
// prefix of the text.
std::string CodificaTextoLimitado(const std::string &utf8, size_t limite) {
  std::string salida;
  size_t pos = 0;
  while (pos < utf8.size())
    if (!AnnadeCaracterDXF(salida, SiguienteCodigoUtf8(utf8, pos), limite)) break;
  return salida;
}

// Finds the text anywhere in the name, not just at its end, because suffixes are stacked:
// E3_ROT_ALFAP_NOCALCEMER contains three of them.
bool Contiene(const std::string &nombre, const char *sufijo) {
  return nombre.find(sufijo) != std::string::npos;
}

// The name with `texto` inserted before the first occurrence of `marca`.
std::string InsertaAntes(const std::string &nombre, const char *marca, const std::string &texto) {
  // The mark must be present: std::string::insert throws on the npos that find returns otherwise.
  // The callers test for it first.
  std::string r = nombre;
  r.insert(nombre.find(marca), texto);
  return r;
}

// The block name up to its first "_", as the symbol's label.
std::string EtiquetaBloque(const std::string &nombre) { return nombre.substr(0, nombre.find('_')); }

} // namespace

std::string CodificaTextoDXF(const std::string &utf8) {
  return CodificaTextoLimitado(utf8, kLongitudMaximaPar);
}

EscritorDXF::EscritorDXF(const std::filesystem::path &fichero) {
  // Binary mode: the line ends are written as CR LF by hand.
  fichero_ = std::fopen(fichero.c_str(), "wb");
}

EscritorDXF::~EscritorDXF() {
  if (fichero_) std::fclose(fichero_);
}

int EscritorDXF::ObtenEstado() const { return fichero_ ? error_ : ESCRITOR_DXF_SIN_FICHERO; }

void EscritorDXF::Escribe() {
  if (!fichero_) return;
  // Folds each result into the flag without stopping: a 2 for lack of memory also becomes 1, and a
  // later success does not clear it.
  auto parte = [this](int resultado) {
    if (resultado != 0) error_ = 1;
  };
  parte(EscribeSeccionVacia("HEADER"));
  parte(EscribeSeccionVacia("CLASSES"));
  // Layers and blocks go out before the entities that refer to them by name.
  parte(EscribeSeccionTables());
  parte(EscribeSeccionBlocks());
  parte(EscribeSeccionEntities());
  parte(EscribeFinFichero());
  // A full disk shows only when the buffer goes out.
  if (std::fflush(fichero_) != 0 || std::ferror(fichero_)) error_ = 1;
}

// --- Pairs ---------------------------------------------------------------------------------------

void EscritorDXF::PonPar(int32_t codigo, const std::string &texto) {
  codigo_ = codigo;
  // The cut counts bytes after the encoding, 1022 at most; a \U+ escape uses seven of them.
  valor_ = CodificaTextoLimitado(texto, kLongitudMaximaValor);
}

void EscritorDXF::PonPar(int32_t codigo, int32_t valor) {
  codigo_ = codigo;
  valor_ = FormateaC("%d", valor);
}

void EscritorDXF::PonPar(int32_t codigo, double valor) {
  codigo_ = codigo;
  // Six decimals, so 0.0475 is stored as 0.047500. Infinity and NaN would print as words instead
  // of numbers, so zero replaces them.
  valor_ = std::isfinite(valor) ? FormateaC("%lf", valor) : "0.000000";
}

int EscritorDXF::EscribeLinea(const std::string &linea) {
  if (!fichero_) return 1;
  const std::string completa = linea + "\r\n";
  // ferror stays set after a failure, so from then on each line reports 1 even if its own bytes go
  // through.
  if (std::fwrite(completa.data(), 1, completa.size(), fichero_) != completa.size() || std::ferror(fichero_))
    return 1;
  return 0;
}

int EscritorDXF::EscribePar() {
  if (EscribeLinea(FormateaC(" %d", codigo_)) != 0 || EscribeLinea(valor_) != 0) return 1;
  ++pares_;
  return 0;
}

int EscritorDXF::EscribePar(int32_t codigo, const std::string &texto) {
  PonPar(codigo, texto);
  return EscribePar();
}

int EscritorDXF::EscribePar(int32_t codigo, int32_t valor) {
  PonPar(codigo, valor);
  return EscribePar();
}

int EscritorDXF::EscribePar(int32_t codigo, double valor) {
  PonPar(codigo, valor);
  return EscribePar();
}

int EscritorDXF::EscribeCoordenadas(int32_t codigo, double x, double y, double z) {
  // The |= form, used in the writers below as well, still makes the remaining calls after a
  // failure, whereas || would skip them.
  int f = EscribePar(codigo, x);
  f |= EscribePar(codigo + 10, y);
  f |= EscribePar(codigo + 20, z);
  return f;
}

int EscritorDXF::EscribeInicioEntidad(const char *tipo, const std::string &capa, int32_t color) {
  int f = EscribePar(0, std::string(tipo));
  f |= EscribePar(8, capa);
  f |= EscribePar(62, color);
  return f;
}

int EscritorDXF::EscribeInicioSeccion() { return EscribePar(0, std::string("SECTION")); }
int EscritorDXF::EscribeFinSeccion() { return EscribePar(0, std::string("ENDSEC")); }
int EscritorDXF::EscribeInicioTabla() { return EscribePar(0, std::string("TABLE")); }
int EscritorDXF::EscribeFinTabla() { return EscribePar(0, std::string("ENDTAB")); }
int EscritorDXF::EscribeInicioBloque() { return EscribePar(0, std::string("BLOCK")); }
int EscritorDXF::EscribeFinBloque() { return EscribePar(0, std::string("ENDBLK")); }
int EscritorDXF::EscribeFinFichero() { return EscribePar(0, std::string("EOF")); }

// --- Primitive writers ---------------------------------------------------------------------------

int EscritorDXF::EscribePunto(const EntidadPuntoDXF &e) {
  int f = EscribeInicioEntidad("POINT", e.capa, e.color);
  f |= EscribePar(67, e.espacio);
  f |= EscribePar(60, e.visibilidad);
  f |= EscribeCoordenadas(10, e.x, e.y, e.z);
  f |= EscribePar(39, e.grosor);
  f |= EscribeCoordenadas(210, e.extrusionX, e.extrusionY, e.extrusionZ);
  f |= EscribePar(50, e.angulo);
  return f ? 1 : 0;
}

int EscritorDXF::EscribePolilinea(const EntidadPolilineaDXF &e) {
  int f = EscribeInicioEntidad("POLYLINE", e.capa, e.color);
  f |= EscribePar(67, e.espacio);
  f |= EscribePar(60, e.visibilidad);
  // Group 66 announces vertices, so the caller must follow this record with VERTEX records and
  // close them with EscribeSeqend. The zeros below are placeholders for x and y; the height goes
  // in group 30.
  f |= EscribePar(66, std::string("1"));
  f |= EscribePar(10, std::string("0"));
  f |= EscribePar(20, std::string("0"));
  f |= EscribePar(30, e.elevacion);
  return f ? 1 : 0;
}

int EscritorDXF::EscribeVertice(const EntidadVerticeDXF &e) {
  int f = EscribeInicioEntidad("VERTEX", e.capa, e.color);
  f |= EscribeCoordenadas(10, e.x, e.y, e.z);
  return f ? 1 : 0;
}

int EscritorDXF::EscribeSeqend() { return EscribePar(0, std::string("SEQEND")); }

int EscritorDXF::EscribeInsert(const EntidadInsertDXF &e) {
  int f = EscribePar(0, std::string("INSERT"));
  f |= EscribePar(8, e.capa);
  // The name must equal, suffixes included, one that EscribeSeccionBlocks wrote, or the INSERT
  // refers to no block.
  f |= EscribePar(2, e.bloque);
  f |= EscribePar(62, e.color);
  f |= EscribeCoordenadas(10, e.x, e.y, e.z);
  f |= EscribePar(41, e.escalaX);
  f |= EscribePar(42, e.escalaY);
  f |= EscribePar(43, e.escalaZ);
  f |= EscribePar(50, e.rotacion);
  return f ? 1 : 0;
}

int EscritorDXF::EscribeTexto(const EntidadTextoDXF &e) {
  int f = EscribeInicioEntidad("TEXT", e.capa, e.color);
  // No alignment pair is written, so the point is the left end of the baseline; centring is up to
  // the Texto hook.
  f |= EscribeCoordenadas(10, e.x, e.y, e.z);
  f |= EscribePar(40, e.altura);
  f |= EscribePar(1, e.texto);
  return f ? 1 : 0;
}

int EscritorDXF::EscribeCirculo(const EntidadCirculoDXF &e) {
  int f = EscribeInicioEntidad("CIRCLE", e.capa, e.color);
  f |= EscribeCoordenadas(10, e.x, e.y, e.z);
  f |= EscribePar(40, e.radio);
  return f ? 1 : 0;
}

// --- Hooks of the base: nothing is drawn ---------------------------------------------------------

int EscritorDXF::Punto(double, double, double, const std::string &) { return 0; }
int EscritorDXF::Polilinea(Lista *, double, const std::string &, int32_t) { return 0; }
int EscritorDXF::Insercion(double, double, double, double, double, const std::string &, const std::string &,
                           int32_t) {
  return 0;
}
int EscritorDXF::Texto(double, double, double, const std::string &, const std::string &, int32_t) {
  return 0;
}
int EscritorDXF::Circulo(double, double, double, double, const std::string &, int32_t) { return 0; }

int EscritorDXF::PolilineaPuntos(const std::vector<std::pair<double, double>> &puntos, double elevacion,
                                 const std::string &capa, int32_t color) {
  // Builds the Lista that the hook expects. Running out of memory returns 2 before the hook is
  // called, so no part of the polyline is written.
  Lista *lista = ListaCrea();
  if (!lista) return 2;
  int r = 0;
  for (const auto &[x, y] : puntos) {
    auto *p = static_cast<::Punto *>(std::malloc(sizeof(::Punto)));
    if (!p || ListaAnnade(lista, p) != LISTA_OK) {
      std::free(p);
      r = 2;
      break;
    }
    p->x = x;
    p->y = y;
  }
  if (r == 0) r = Polilinea(lista, elevacion, capa, color) != 0 ? 1 : 0;
  ListaDestruye(lista);
  return r;
}

int EscritorDXF::LineaBloque(double x1, double y1, double x2, double y2, int32_t color) {
  // Layer "0" and colour 0 inside a block mean that the line takes the layer and colour of the
  // INSERT that places it; other colours stay fixed.
  return PolilineaPuntos({{x1, y1}, {x2, y2}}, 0.0, "0", color);
}

// --- Block names ---------------------------------------------------------------------------------

bool EscritorDXF::TieneSufijoRotulo(const std::string &nombre) { return Contiene(nombre, "_ROT"); }
bool EscritorDXF::TieneSufijoAlfa(const std::string &nombre) { return Contiene(nombre, "_ALFA"); }
bool EscritorDXF::TieneSufijoNoCalculable(const std::string &nombre) {
  return Contiene(nombre, "_NOCALCEMER");
}

std::string EscritorDXF::AnnadeSufijoRotulo(const std::string &nombre) {
  // Keeps the order _ROT, then _ALFAP or _ALFAN, then _NOCALCEMER that EscribeBloquesLuminaria
  // uses for its names: E3_ALFAP_NOCALCEMER becomes E3_ROT_ALFAP_NOCALCEMER. _ALFA is tested
  // before _NOCALCEMER because it stands further left.
  if (nombre.find('_') == std::string::npos) return nombre + "_ROT";
  if (TieneSufijoRotulo(nombre)) return nombre;
  if (TieneSufijoAlfa(nombre)) return InsertaAntes(nombre, "_ALFA", "_ROT");
  if (TieneSufijoNoCalculable(nombre)) return InsertaAntes(nombre, "_NOCALCEMER", "_ROT");
  return nombre + "_ROT";
}

std::string EscritorDXF::AnnadeSufijoAlfa(const std::string &nombre, double alfa) {
  const double seno = std::sin(alfa);
  if (seno == 0.0) return nombre;
  const std::string sufijo = seno > 0 ? "_ALFAP" : "_ALFAN";
  if (nombre.find('_') == std::string::npos) return nombre + sufijo;
  if (TieneSufijoAlfa(nombre)) return nombre;
  if (TieneSufijoNoCalculable(nombre)) return InsertaAntes(nombre, "_NOCALCEMER", sufijo);
  std::string r = nombre;
  // The 4 is the length of _ROT, so the suffix lands right behind it: E3_ROT becomes E3_ROT_ALFAP.
  r.insert(nombre.find("_ROT") + 4, sufijo);
  return r;
}

std::string EscritorDXF::AnnadeSufijoNoCalculable(const std::string &nombre) {
  return TieneSufijoNoCalculable(nombre) ? nombre : nombre + "_NOCALCEMER";
}

std::string EscritorDXF::AnnadeSufijoAlfaBloque(const std::string &nombre, double alfa) {
  const double seno = std::sin(alfa);
  if (seno == 0.0) return nombre;
  return nombre + (seno > 0 ? "_ALFAP" : "_ALFAN");
}

std::string EscritorDXF::NombreBloqueReferencia(const ReferenciaCatalogo *referencia, int32_t posicion) {
  if (!referencia) return "E0";
  // posicion has to be counted as EscribeSeccionBlocks counts it, over the whole list. Position 7
  // with signs gives E7_ROT.
  std::string nombre = FormateaC("E%d", posicion);
  if (ObtenNumRotulosReferencia(referencia) > 0) nombre += "_ROT";
  return nombre;
}

std::string EscritorDXF::NombreCapaIsolux(double altura) {
  // Cuts to whole centimetres: 1.25 gives 125, then 1 and 25 for the format. Infinite, NaN or huge
  // heights become 0, since converting them to int32_t would be undefined.
  const double centimetros = std::trunc(altura * 100.0);
  const int32_t cm =
      std::isfinite(centimetros) && std::fabs(centimetros) < 2e9 ? static_cast<int32_t>(centimetros) : 0;
  return FormateaC(TextoCadena(431), cm / 100, cm % 100);
}

// --- Tables --------------------------------------------------------------------------------------

int EscritorDXF::EscribeSeccionVacia(const char *nombre) {
  int f = EscribeInicioSeccion();
  f |= EscribePar(2, std::string(nombre));
  f |= EscribeFinSeccion();
  return f;
}

int EscritorDXF::EscribeCapa(const std::string &nombre, int32_t color) {
  int f = EscribePar(0, std::string("LAYER"));
  f |= EscribePar(2, nombre);
  f |= EscribePar(70, int32_t{64});
  f |= EscribePar(62, color);
  f |= EscribePar(6, std::string("CONTINUOUS"));
  return f;
}

int EscritorDXF::EscribeSeccionTables() {
  int f = EscribeInicioSeccion();
  f |= EscribePar(2, std::string("TABLES"));
  f |= EscribeInicioTabla();
  f |= EscribePar(2, std::string("LAYER"));
  f |= EscribePar(70, int32_t{14});
  f |= EscribeCapa(TextoCadena(426), 76);
  f |= EscribeCapa(TextoCadena(427), 253);
  f |= EscribeCapa(TextoCadena(428), 253);
  f |= EscribeCapa(TextoCadena(429), 10);
  f |= EscribeCapa(TextoCadena(430), 170);
  if (SonRejillasValidas()) {
    const int32_t alturas = ObtenNumAlturasCalculo();
    // Heights count from 1. A negative layer colour means switched off in DXF, so only the first
    // height's curves show at first. The test is on the index: if grid 1 is null, the others still
    // start switched off.
    for (int32_t i = 1; i <= alturas; ++i)
      if (RejillaCalculo *rejilla = ObtenRejillaCalculo(i))
        f |= EscribeCapa(NombreCapaIsolux(rejilla->alturaPlano), i == 1 ? 50 : -50);
  }
  f |= EscribeCapa(TextoCadena(432), 255);
  f |= EscribeCapa(TextoCadena(1160), 220);
  f |= EscribeCapa(TextoCadena(1161), 220);
  f |= EscribeFinTabla();
  f |= EscribeFinSeccion();
  return f;
}

// --- Blocks --------------------------------------------------------------------------------------

int EscritorDXF::EscribeBloque(const std::string &nombre,
                               int (EscritorDXF::*entidades)(const std::string &)) {
  // The base point is the origin, so the symbol's coordinates are offsets from the insertion
  // point. The name also goes to entidades, since its suffixes can change what is drawn.
  int f = EscribeInicioBloque();
  f |= EscribePar(8, std::string("0"));
  f |= EscribePar(2, nombre);
  f |= EscribePar(70, int32_t{0});
  f |= EscribePar(10, std::string("0.0"));
  f |= EscribePar(20, std::string("0.0"));
  f |= EscribePar(30, std::string("0.0"));
  f |= EscribePar(3, nombre);
  f |= EscribePar(1, std::string(" "));
  f |= (this->*entidades)(nombre);
  f |= EscribeFinBloque();
  return f;
}

namespace {
const std::vector<std::pair<double, double>> kCuadroPunto = {
    {-0.075, 0.075}, {0.075, 0.075}, {0.075, -0.075}, {-0.075, -0.075}, {-0.075, 0.075}};
}

int EscritorDXF::EntidadesBloquePuntoSeguridad(const std::string &nombre) {
  // The stem starts on the edge of the square, at 0.075, and ends at 0.3: upwards for _ALFAP,
  // downwards for _ALFAN. The plain name draws neither.
  int f = PolilineaPuntos(kCuadroPunto, 0.0, "0", 0);
  if (Contiene(nombre, "_ALFAP")) f |= LineaBloque(0, 0.075, 0, 0.3, 0);
  if (Contiene(nombre, "_ALFAN")) f |= LineaBloque(0, -0.075, 0, -0.3, 0);
  return f;
}

int EscritorDXF::EntidadesBloqueCuadroElectrico(const std::string &nombre) {
  int f = PolilineaPuntos(kCuadroPunto, 0.0, "0", 0);
  f |= LineaBloque(-0.075, 0.075, 0.075, -0.075, 0);
  if (Contiene(nombre, "_ALFAP")) f |= LineaBloque(0, 0.075, 0, 0.3, 0);
  if (Contiene(nombre, "_ALFAN")) f |= LineaBloque(0, -0.075, 0, -0.3, 0);
  return f;
}

int EscritorDXF::EntidadesBloqueLuminaria(const std::string &nombre) {
  auto rectangulo = [](double margen) {
    // margen shrinks the outline on all sides: 0.005 turns the half sizes 0.165 and 0.0475 into
    // 0.16 and 0.0425, so the _ROT outlines nest inside the first.
    const double x = 0.165 - margen, y = 0.0475 - margen;
    return std::vector<std::pair<double, double>>{{-x, y}, {x, y}, {x, -y}, {-x, -y}, {-x, y}};
  };
  int f = PolilineaPuntos(rectangulo(0.0), 0.0, "0", 0);
  if (TieneSufijoRotulo(nombre)) {
    f |= PolilineaPuntos(rectangulo(0.005), 0.0, "0", 90);
    f |= PolilineaPuntos(rectangulo(0.010), 0.0, "0", 90);
  }
  if (Contiene(nombre, "_ALFAP")) f |= LineaBloque(0, 0.0475, 0, 0.33, 0);
  if (Contiene(nombre, "_ALFAN")) f |= LineaBloque(0, -0.0475, 0, -0.33, 0);
  // The crossed diagonals show that the name lacks _NOCALCEMER. Their colour 10 is fixed, so the
  // INSERT does not recolour them.
  if (!TieneSufijoNoCalculable(nombre)) {
    f |= LineaBloque(0.165, 0.0475, -0.165, -0.0475, 10);
    f |= LineaBloque(-0.165, 0.0475, 0.165, -0.0475, 10);
  }
  // The variants of one base share its label: E7_ROT_ALFAP shows E7.
  f |= Texto(0, 0, 0.05, EtiquetaBloque(nombre), "0", 0) != 0 ? 1 : 0;
  return f;
}

int EscritorDXF::EntidadesBloqueSoloUbicable(const std::string &nombre) {
  // Here the name only feeds the label, so the plain block and its _NOCALCEMER twin look the same.
  int f = LineaBloque(-0.055, -0.055, 0.055, 0.055, 0);
  f |= LineaBloque(-0.055, 0.055, 0.055, -0.055, 0);
  f |= Texto(0, -0.11, 0.05, EtiquetaBloque(nombre), "0", 0) != 0 ? 1 : 0;
  return f;
}

int EscritorDXF::EntidadesBloqueBaliza(const std::string &nombre) {
  int f = Circulo(0, 0, 0, 0.05, "0", 0) != 0 ? 1 : 0;
  f |= Texto(0, -0.1, 0.05, EtiquetaBloque(nombre), "0", 0) != 0 ? 1 : 0;
  return f;
}

int EscritorDXF::EscribeBloquesLuminaria(const std::string &base) {
  int f = 0;
  // Covers the combinations of the three suffixes: E3 yields twelve blocks, E3_ROT only six,
  // because its base already has _ROT. A new suffix needs its variants here, or an INSERT could
  // name a block that does not exist.
  auto seis = [&](const std::string &b) {
    for (const char *sufijo :
         {"", "_ALFAP", "_ALFAN", "_NOCALCEMER", "_ALFAP_NOCALCEMER", "_ALFAN_NOCALCEMER"})
      f |= EscribeBloque(b + sufijo, &EscritorDXF::EntidadesBloqueLuminaria);
  };
  seis(base);
  if (!TieneSufijoRotulo(base)) seis(base + "_ROT");
  return f;
}

int EscritorDXF::EscribeBloquesSoloUbicable(const std::string &base, bool calculable) {
  int f = EscribeBloque(base, &EscritorDXF::EntidadesBloqueSoloUbicable);
  // The _NOCALCEMER twin is written only for a reference that cannot be calculated; these symbols
  // get no variants by angle.
  if (!calculable) f |= EscribeBloque(base + "_NOCALCEMER", &EscritorDXF::EntidadesBloqueSoloUbicable);
  return f;
}

int EscritorDXF::EscribeBloquesBaliza(const std::string &base, bool calculable) {
  int f = EscribeBloque(base, &EscritorDXF::EntidadesBloqueBaliza);
  if (!calculable) f |= EscribeBloque(base + "_NOCALCEMER", &EscritorDXF::EntidadesBloqueBaliza);
  return f;
}

int EscritorDXF::EscribeSeccionBlocks() {
  int f = EscribeInicioSeccion();
  f |= EscribePar(2, std::string("BLOCKS"));
  for (const auto &[texto, entidades] : {std::pair{433, &EscritorDXF::EntidadesBloquePuntoSeguridad},
                                         std::pair{479, &EscritorDXF::EntidadesBloqueCuadroElectrico}}) {
    // Both fixed symbols are written in three forms, whether or not the plan uses them.
    const std::string nombre = TextoCadena(texto);
    f |= EscribeBloque(nombre, entidades);
    f |= EscribeBloque(nombre + "_ALFAP", entidades);
    f |= EscribeBloque(nombre + "_ALFAN", entidades);
  }
  // E0 is the name for a missing reference, so its blocks are written even without a plan.
  f |= EscribeBloquesLuminaria(NombreBloqueReferencia(nullptr, 0));

  // The counts read the current plan: without one there is nothing to count.
  Lista *usados = ObtenPlanoActual() ? ObtenProductosUtilizadosPlano() : nullptr;
  if (usados) {
    int32_t posicion = 0;
    for (const ReferenciaCatalogo *r : Elementos<const ReferenciaCatalogo>(usados)) {
      // Counted before the unused ones are skipped, so the number is the place in the whole list:
      // if the second of three is unused, the blocks are E1 and E3.
      ++posicion;
      if (r->Utilizados == 0) continue;
      const std::string base = NombreBloqueReferencia(r, posicion);
      const char *codigo = r->Codigos ? r->Codigos->c_str() : nullptr;
      const bool calculable = EsReferenciaCalculable(codigo, r->Referencia.c_str()) != 0;
      // Only the low byte selects the symbol: 1 the cross, 4 the circle, any other value the
      // rectangle.
      const int32_t tipo = r->TipoDpOrbel & 0xFF;
      if (tipo == 1)
        f |= EscribeBloquesSoloUbicable(base, calculable);
      else if (tipo == 4)
        f |= EscribeBloquesBaliza(base, calculable);
      else
        f |= EscribeBloquesLuminaria(base);
    }
    ListaDestruye(usados);
  } else {
    // No plan or no list counts as a failure, yet ENDSEC still follows, so the section is closed.
    // An empty list is not a failure.
    f = 1;
  }
  f |= EscribeFinSeccion();
  return f;
}
