// EscritorDXF: writes the current plan and its calculation results as an ASCII DXF drawing: an
// empty HEADER and CLASSES section, the LAYER table, the symbol blocks, the ENTITIES section and
// the end marker. The base class decides what is written, where and in which colour; every
// geometric primitive goes through five virtual hooks that write nothing here (DXFOrbel turns them
// into records with the primitive writers below). No handles, no header variables, no classes.
//
// Lines end in CR LF. Metres; angles handed to the insertion hook in degrees. Texts are UTF-8
// inside the program; in the file they are Windows-1252 with "\U+XXXX" for any other character
// (what a reader assumes of a file without $DWGCODEPAGE), and control characters are written in
// caret form ("^J" for a line break, "^ " for a caret) so that no value can break the pair
// structure.
//
// Life: construct (opens the file) -> ObtenEstado = 0 -> Escribe once -> ObtenEstado -> destroy.
// The error flag only goes from 0 to 1.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Lista;
struct Plano;
struct ProductoColocado;
struct Punto;
struct PuntoSeguridad;
struct Recinto;
struct ReferenciaCatalogo;
struct RejillaCalculo;

struct EntidadPuntoDXF {
  std::string capa;
  int32_t color = 0;
  int32_t espacio = 0;
  int32_t visibilidad = 0;
  double x = 0, y = 0, z = 0;
  int32_t grosor = 0;
  double extrusionX = 0, extrusionY = 0, extrusionZ = 1.0;
  double angulo = 0;
};

struct EntidadPolilineaDXF {
  std::string capa;
  int32_t color = 0;
  int32_t espacio = 0;
  int32_t visibilidad = 0;
  double elevacion = 0;
};

struct EntidadVerticeDXF {
  std::string capa;
  int32_t color = 0;
  double x = 0, y = 0, z = 0;
};

struct EntidadInsertDXF {
  std::string capa;
  int32_t color = 0;
  std::string bloque;
  double x = 0, y = 0, z = 0;
  double escalaX = 1.0, escalaY = 1.0, escalaZ = 1.0;
  double rotacion = 0; // degrees
};

struct EntidadTextoDXF {
  std::string capa;
  int32_t color = 0;
  double x = 0, y = 0, z = 0;
  double altura = 0;
  std::string texto;
};

struct EntidadCirculoDXF {
  std::string capa;
  int32_t color = 0;
  double x = 0, y = 0, z = 0;
  double radio = 0;
};

// Degrees per radian as the drawing uses it.
inline constexpr double kGradosPorRadianDXF = 57.2957795131;

// A value as it goes into the file: caret form for control characters and the caret itself,
// Windows-1252 bytes, "\U+XXXX" for characters outside that code page. Invalid UTF-8 bytes become
// "?".
std::string CodificaTextoDXF(const std::string &utf8);

// The writer's state (ObtenEstado).
enum EstadoEscritorDXF : int {
  ESCRITOR_DXF_OK = 0,
  ESCRITOR_DXF_FALLO = 1,        // a write failed
  ESCRITOR_DXF_SIN_FICHERO = -3, // the file could not be created
};

class EscritorDXF {
public:
  explicit EscritorDXF(const std::filesystem::path &fichero);
  virtual ~EscritorDXF();
  EscritorDXF(const EscritorDXF &) = delete;
  EscritorDXF &operator=(const EscritorDXF &) = delete;

  // -3 when the file could not be created, else the error flag (0 all written, 1 a write failed).
  int ObtenEstado() const;
  // Writes the whole file; a part that fails sets the error flag and the next part is written.
  // Nothing when the file is not open.
  void Escribe();
  int32_t ObtenParesEscritos() const { return pares_; }

  // Pair writing. PonPar copies the value (cut at 4095 bytes, at a character boundary, after its
  // encoding for the file); EscribePar writes the current pair: 1 when a line failed, else 0.
  void PonPar(int32_t codigo, const std::string &texto);
  void PonPar(int32_t codigo, int32_t valor);
  void PonPar(int32_t codigo, double valor);
  int EscribePar();
  int EscribePar(int32_t codigo, const std::string &texto);
  int EscribePar(int32_t codigo, int32_t valor);
  int EscribePar(int32_t codigo, double valor);
  // The three coordinates of a point under codigo, codigo + 10 and codigo + 20 (10, 20, 30 for an
  // entity's first point; 210, 220, 230 for its extrusion direction). 1 when a line failed.
  int EscribeCoordenadas(int32_t codigo, double x, double y, double z);
  // An entity's first pairs: its type (code 0), its layer (8) and its colour (62).
  int EscribeInicioEntidad(const char *tipo, const std::string &capa, int32_t color);

  int EscribeInicioSeccion();
  int EscribeFinSeccion();
  int EscribeInicioTabla();
  int EscribeFinTabla();
  int EscribeInicioBloque();
  int EscribeFinBloque();
  int EscribeFinFichero();

  // Primitive writers: 0, or 1 when any pair failed (the whole entity is attempted).
  int EscribePunto(const EntidadPuntoDXF &e);
  int EscribePolilinea(const EntidadPolilineaDXF &e);
  int EscribeVertice(const EntidadVerticeDXF &e);
  int EscribeSeqend();
  int EscribeInsert(const EntidadInsertDXF &e);
  int EscribeTexto(const EntidadTextoDXF &e);
  int EscribeCirculo(const EntidadCirculoDXF &e);

  // Block names.
  static bool TieneSufijoRotulo(const std::string &nombre);
  static bool TieneSufijoAlfa(const std::string &nombre);
  static bool TieneSufijoNoCalculable(const std::string &nombre);
  static std::string AnnadeSufijoRotulo(const std::string &nombre);
  // "_ALFAP" / "_ALFAN" by the sign of sin(alfa); the name unchanged when the sine is 0.
  static std::string AnnadeSufijoAlfa(const std::string &nombre, double alfa);
  static std::string AnnadeSufijoNoCalculable(const std::string &nombre);
  // The point-object variant: the suffix appended to the plain name.
  static std::string AnnadeSufijoAlfaBloque(const std::string &nombre, double alfa);
  // "E" and the 1-based position, with "_ROT" when the reference carries signs; "E0" for none.
  static std::string NombreBloqueReferencia(const ReferenciaCatalogo *referencia, int32_t posicion);
  // The layer name of the isolux curves of a calculation height (metres).
  static std::string NombreCapaIsolux(double altura);

protected:
  // Hooks, in slot order: 0 success, non-zero failure. The base writes nothing and returns 0.
  // `puntos` is a Lista of Punto (metres).
  virtual int Punto(double x, double y, double z, const std::string &capa);
  virtual int Polilinea(Lista *puntos, double elevacion, const std::string &capa, int32_t color);
  virtual int Insercion(double x, double y, double z, double escala, double rotacion,
                        const std::string &bloque, const std::string &capa, int32_t color);
  virtual int Texto(double x, double y, double altura, const std::string &texto, const std::string &capa,
                    int32_t color);
  virtual int Circulo(double x, double y, double z, double radio, const std::string &capa, int32_t color);

  // Sections and parts, each 0 or non-zero on failure.
  int EscribeSeccionVacia(const char *nombre);
  int EscribeSeccionTables();
  int EscribeCapa(const std::string &nombre, int32_t color);
  int EscribeSeccionBlocks();
  int EscribeBloque(const std::string &nombre, int (EscritorDXF::*entidades)(const std::string &));
  int EntidadesBloquePuntoSeguridad(const std::string &nombre);
  int EntidadesBloqueCuadroElectrico(const std::string &nombre);
  int EntidadesBloqueLuminaria(const std::string &nombre);
  int EntidadesBloqueSoloUbicable(const std::string &nombre);
  int EntidadesBloqueBaliza(const std::string &nombre);
  int EscribeBloquesLuminaria(const std::string &base);
  int EscribeBloquesSoloUbicable(const std::string &base, bool calculable);
  int EscribeBloquesBaliza(const std::string &base, bool calculable);

  // The ENTITIES section and its parts: 0, 1 (a write or hook failed) or 2 (no memory).
  int EscribeSeccionEntities();
  int EscribeAreas();
  int EscribeProductos();
  int EscribeTramos();
  int EscribeTramo(const char *codigo);
  int EscribeRecorridos();
  int EscribePuntosSeguridad();
  int EscribeIsolux();
  int EscribeNivelIsolux(RejillaCalculo *rejilla, double nivel, const std::string &capa, int32_t color);
  int EscribeLeyenda();
  int EscribeLeyendaProductos(double x0, double &y, double paso);

  // The block name of a placed product; false when there is no reference list.
  bool NombreBloqueProducto(ProductoColocado *producto, std::string &nombre);
  // The block name of a run's reference (code, name); false when there is no reference list.
  bool NombreBloqueTramo(const std::optional<std::string> &codigo, const std::optional<std::string> &nombre,
                         std::string &bloque);

  // A polyline of the points through hook 1 (a closed outline repeats its first point).
  int PolilineaPuntos(const std::vector<std::pair<double, double>> &puntos, double elevacion,
                      const std::string &capa, int32_t color);
  int LineaBloque(double x1, double y1, double x2, double y2, int32_t color);

private:
  int EscribeLinea(const std::string &linea);

  std::FILE *fichero_ = nullptr;
  int32_t codigo_ = 0;
  std::string valor_;
  int error_ = 0;
  int32_t pares_ = 0;
};
