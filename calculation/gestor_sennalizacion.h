// The signage manager: the program's single GestorSennalizacion. It answers whether signage is on
// for the open project, computes the viewing distance of a sign under the viewing-distance rule of
// the plan's signage objective, names the rules, gives the colour of each sign category, finds and
// loads the pictograms of the signs, owns the 400 × 400 tracer of the summaries and measures a
// plan's signage against its objective (coverage of exits and point objects, heights, ceiling
// clearance, distances, lux on externally lit signs). It also builds, caches, frees and draws the
// visibility zones of the signs (zonas_visibilidad.cpp).
//
// Distances in metres, sign sizes in millimetres, illuminance in lux. Values that are not
// available are -1.0 or negative codes; the summaries show "--" for them. Category and lighting-kind
// texts are compared without regard to letter case. The counting operations work on the current
// plan (ObtenPlanoActual), which is the plan the callers pass to the other operations.
#pragma once

#include "calculation/trazador.h"
#include "platform/colores.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct Lista;
struct Punto;
struct CaraRotulo;
struct TablaCarasRotulo;
struct Plano;
struct Proyecto;
struct ProductoColocado;
struct Salida;
struct ObjetivoSennalizacion;
struct ImagenWMF;

// One entry of a viewing-distance table: width / height factor, sign height (mm), distance (m).
struct EntradaTablaVisibilidad {
  double factor = 0.0;
  double altura = 0.0;
  double distancia = 0.0;
};

// Colours of the sign categories (palette-relative).
inline constexpr COLORREF ColorCategoriaEvac = 0x020A460A;
inline constexpr COLORREF ColorCategoriaFire = 0x020A0A64;
inline constexpr COLORREF ColorCategoriaInfor = 0x02A61B1B;
inline constexpr COLORREF ColorCategoriaCustom = 0x023C3C3C;
inline constexpr COLORREF ColorCategoriaNinguna = 0x02000000;

// Colours of a sign that lacks its light and of its lux label (palette-relative).
inline constexpr COLORREF ColorRotuloSinLuz = 0x023C3C3C;
inline constexpr COLORREF ColorEtiquetaLuxBajo = 0x020000FF;
inline constexpr COLORREF ColorEtiquetaLuxAlcanzado = 0x02FFFF80;
inline constexpr COLORREF ColorEtiquetaLuxFondo = 0x02000000;

// Verdicts of the checks.
enum : int32_t {
  VEREDICTO_NO_APLICA = 0,
  VEREDICTO_CUMPLE = 1,
  VEREDICTO_NO_CUMPLE = 2
};

class GestorSennalizacion {
public:
  explicit GestorSennalizacion(uint8_t sennalizacionDefecto = 0);
  ~GestorSennalizacion();
  GestorSennalizacion(const GestorSennalizacion &) = delete;
  GestorSennalizacion &operator=(const GestorSennalizacion &) = delete;

  uint8_t ObtenSennalizacionDefecto() const { return sennalizacionDefecto_; }
  // "PICTOGRAMAS": the pictogram subfolder of the working folder and of DATOS.
  const std::string &ObtenNombreDirPictogramas() const { return dirPictogramas_; }

  // True when the open project's signage switch is set and its catalogue uses signage tables.
  bool HaySennalizacion() const;
  // Keeps the project's signage-reviewed flag only while both conditions of HaySennalizacion hold
  // for that project; clears it otherwise. Null is ignored.
  void AjustaRevisionSennalizacion(Proyecto *proyecto) const;

  // --- Viewing distances ---
  // The viewing distance of the sign under the plan's rule: -1.0 for a code of 0 or less, -2.0 for
  // a missing or unusable sign sheet, -3.0 without signage objective or with rule "Ninguna" or an
  // unknown rule.
  double CalculaDistanciaVisibilidad(const Plano *plano, int32_t codigoRotulo) const;
  // The "CTE" table of the factor (the 1.0 table depends on the category): a new Lista of
  // EntradaTablaVisibilidad that frees its entries; empty for another factor.
  static Lista *CreaTablaVisibilidad(const char *categoria, double factor);
  // The entries of the table that bracket the query's height (see the .cpp).
  enum EstadoBuscaEntradas : int32_t {
    BUSCA_ENTRADAS_OK = 0,
    BUSCA_ENTRADAS_SIN_TABLA = -1, // null or empty table, or a null argument
  };
  [[nodiscard]] static int32_t BuscaEntradasTabla(Lista *tabla, const EntradaTablaVisibilidad *consulta,
                                                  EntradaTablaVisibilidad *inferior,
                                                  EntradaTablaVisibilidad *superior);
  // The entries sorted by their distance to the reference in the factor-height plane; among equal
  // distances (1e-5) the later entry comes first.
  static void OrdenaPorDistancia(const EntradaTablaVisibilidad &referencia, int32_t n,
                                 const EntradaTablaVisibilidad *entradas, EntradaTablaVisibilidad *ordenadas);
  // Writes into the query's distance the plane through the three entries at the query's factor and
  // height (the first entry's distance when the plane is vertical).
  static void InterpolaPlano(const EntradaTablaVisibilidad *tres, EntradaTablaVisibilidad *consulta);
  // One rule each: -2.0 for a bad sign (negative or, for CTE, non-positive sizes, another kind).
  static double DistanciaVisibilidadCTE(const char *categoria, double altura, double anchura,
                                        const char *tipo);
  static double DistanciaVisibilidadEN1838(const char *categoria, double altura, double anchura,
                                           const char *tipo);
  static double DistanciaVisibilidadFrancia(const char *categoria, double altura, double anchura,
                                            const char *tipo);
  static double DistanciaVisibilidadPortugal(const char *categoria, double altura, double anchura,
                                             const char *tipo);
  static double DistanciaVisibilidadBS5266(const char *categoria, double altura, double anchura,
                                           const char *tipo);
  // The rule's name; string 1400 ("Ninguna") for a null objective or an unknown rule.
  static std::string ObtenNombreNorma(const ObjetivoSennalizacion *objetivo);
  // The drawing colour of the category; CUSTOM's for an unknown text, black for null.
  static COLORREF ObtenColorCategoria(const char *categoria);

  // --- Pictograms ---
  // The pictogram of the face (bit 1, 2, 4, 8 or 16), owned by the caller (LiberaImagenWMF); null
  // when the face carries no sign, or when even the fall-back picture cannot be had.
  ImagenWMF *CargaPictogramaRotulo(int32_t bitCara, ProductoColocado *producto) const;
  // Results of the pictogram-folder operations.
  enum EstadoPictogramas : int32_t {
    PICTOGRAMAS_OK = 0,
    PICTOGRAMAS_FALLO = -1,
  };
  // Copies the pictograms of the signs of the project database (of the product set `conjunto`
  // when given) into the folder, created when it is not usable; files already in it are left.
  // PICTOGRAMAS_FALLO when a copy or the query failed (the other files are still copied).
  [[nodiscard]] int32_t CopiaPictogramasADir(const char *conjunto,
                                             const std::filesystem::path &carpeta) const;
  // Deletes from the folder the pictograms of the signs of the set and of the catalogue (each when
  // given). PICTOGRAMAS_FALLO when the folder is missing or not writable or the query failed; files
  // that cannot be deleted are ignored.
  [[nodiscard]] int32_t BorraPictogramasDir(const char *conjunto, const char *catalogo,
                                            const std::filesystem::path &carpeta) const;

  // --- Tracer of the summaries ---
  // Creates the plan's 400 × 400 tracer (on the active plan window's context when there is one)
  // and keeps it, replacing any previous one. Null for a null plan.
  TrazadorSennalizacion *CreaTrazador(Plano *plano);
  TrazadorSennalizacion *ObtenTrazador() const { return trazador_.get(); }
  void DestruyeTrazador() { trazador_.reset(); }

  // --- Visibility zones ---
  // A zone is the fan of the points that a sign can be read from: 101 rays (and, when the rounding
  // of the angles lets it, one more just past the end, collapsed onto the centre) half a turn
  // around the face's horizontal direction, each as long as the sign's viewing distance, cut by
  // what is not walkable in the current plan's raster (the active plan window's, or one built for
  // the operation; none possible: every ray stays at the centre) and narrowed to the cone of
  // vision of the current plan's signage objective. Metres and radians.

  // A new Lista of Punto (the fan's end points in angle order, owned by the caller), or null for
  // a sign code of 0 or less, a vertical normal (|x| and |y| below 1e-5), a viewing distance of 0
  // or less, a null centre or normal, or no memory.
  Lista *CalculaPoligonoVisibilidad(Plano *plano, int32_t codigoRotulo, const Punto *centro,
                                    const double *normal) const;
  // The reach of one ray from the centre at the angle: the distance to the last walkable point
  // towards the viewing distance, then the cone. 0 for a null argument.
  double CalculaAlcanceRayo(const Punto *centro, double distancia, double angulo, const double *normal) const;
  // The reach, or 0 when the ray lies outside the cone (half the cone angle either side of the
  // face direction; half a turn when the objective is missing or its cone is -1) or the normal is
  // vertical.
  double AplicaConoVision(double alcance, double angulo, const double *normal) const;
  // Writes the face's centre and normal and its zone (replacing a cached one) when the product
  // has a sign table and the face (bit 1, 2, 4, 8 or 16) carries a sign.
  enum EstadoZonaVisibilidad : int32_t {
    ZONA_VISIBILIDAD_OK = 0, // zoned, or nothing to zone
    ZONA_VISIBILIDAD_SIN_ZONA = -1,
  };
  int32_t CalculaZonaVisibilidadCara(Plano *plano, ProductoColocado *producto, int32_t bitCara,
                                     int32_t monocromo) const;
  // The same for the five faces; ZONA_VISIBILIDAD_SIN_ZONA when any failed.
  int32_t CalculaZonasVisibilidadLuminaria(Plano *plano, ProductoColocado *producto, int32_t monocromo) const;
  // Destroys the cached zones of the product's (or the table's) five faces. Null is ignored.
  static void LiberaZonasVisibilidadLuminaria(ProductoColocado *producto);
  static void LiberaZonasTablaCaras(TablaCarasRotulo *tabla);
  // The zones of every placed product of the plan, and the manager's tracer.
  void LiberaZonasVisibilidadPlano(Plano *plano);
  // Rebuilds the product's zones and draws those of every signed face (1, 2, 4, 8, 16).
  void DibujaZonasVisibilidadLuminaria(ContextoDispositivo &dc, Plano *plano, ProductoColocado *producto,
                                       int32_t monocromo, int modoMezcla) const;
  // The same, drawing only the faces whose sheet is of the category; with a face without sheet the
  // other faces are still drawn.
  enum EstadoDibujaZonasCategoria : int32_t {
    DIBUJA_ZONAS_OK = 0,
    DIBUJA_ZONAS_ARGUMENTO_NULO = -1, // null product or category
    DIBUJA_ZONAS_SIN_FICHA = -2,      // a signed face has no sheet
  };
  int32_t DibujaZonasVisibilidadCategoria(ContextoDispositivo &dc, Plano *plano, ProductoColocado *producto,
                                          const char *categoria, int32_t monocromo, int modoMezcla) const;
  // One face's cached zone in its category's colour; an externally lit or photoluminescent sign
  // below the objective's lux in grey with its illuminance written on it (on screen), or not at all
  // (monochrome flag set: the report pictures).
  void DibujaZonaVisibilidadCara(ContextoDispositivo &dc, Plano *plano, ProductoColocado *producto,
                                 int32_t bitCara, int32_t monocromo, int modoMezcla) const;
  // A line from the face centre's pixel to each zone point's pixel in the plan's view.
  static void DibujaRayosZona(ContextoDispositivo &dc, const Plano *plano, const CaraRotulo *cara,
                              COLORREF color, int modoMezcla);
  // "%.2lf lx" of the illuminance, centred halfway between the face centre and the mean of the
  // zone's points that differ from it on both axes; nothing under R2_XORPEN, for an empty zone or
  // when no point differs. The context's modes and colours are put back.
  static void DibujaEtiquetaLuxRotulo(ContextoDispositivo &dc, double iluminancia, const CaraRotulo *cara,
                                      COLORREF colorBajo, COLORREF colorAlcanzado, COLORREF colorFondo,
                                      int modoMezcla);

  // --- Pictograms on the plan windows and the numbered sign plans ---
  // Results of the per-product dispatchers below.
  enum EstadoPictogramasLuminaria : int32_t {
    PICTOGRAMAS_LUMINARIA_OK = 0,
    PICTOGRAMAS_LUMINARIA_SIN_FICHA = -2, // a signed face has no sheet (the others are drawn)
  };
  // The pictograms of the product's signed faces (1, 2, 4, 8, 16) whose sheet is of the category,
  // drawn by the products window.
  int32_t DibujaPictogramasLuminaria(ContextoDispositivo &dc, ProductoColocado *producto,
                                     const char *categoria, int32_t monocromo) const;
  // The numbered pictograms of the product's externally lit and photoluminescent signs of the
  // category; the counter runs on from its value.
  int32_t NumeraRotulosExternos(ContextoDispositivo &dc, ProductoColocado *producto, const char *categoria,
                                int32_t *contador) const;

  // --- Checks against the signage objective ---
  // Without signage objective on the current plan the counts are 0: nothing can be covered
  // without its distance limits.
  int32_t CuentaPuntosCubiertos(bool lux) const;
  bool EsSalidaCubierta(const Salida *salida, bool lux) const;
  int32_t CuentaSalidasCubiertas(int16_t tipo, bool lux) const;
  int32_t CuentaTodasSalidasCubiertas(bool lux) const;
  int32_t CompruebaPuntosCubiertos(const Plano *plano) const;
  int32_t CompruebaSalidasCubiertas(const Plano *plano) const;
  int32_t CompruebaAlturasRotulos(const Plano *plano) const;
  int32_t CompruebaDistanciaTechoRotulos(const Plano *plano) const;
  int32_t CompruebaLuxRotulos(const Plano *plano) const;
  // Results of the measures of the plan's signs (the Calcula… below). The outputs are -1.0 for
  // any other result than MEDIDA_ROTULOS_OK, and for a measure that finds no sign of the category.
  enum EstadoMedidaRotulos : int32_t {
    MEDIDA_ROTULOS_OK = 0,
    MEDIDA_ROTULOS_ARGUMENTO_NULO = -1, // null plan or category
    MEDIDA_ROTULOS_SIN_OBJETIVOS = -2,  // no exit (no point object)
    MEDIDA_ROTULOS_SIN_LUZ = -2,        // CalculaLuxMinimoRotulos: no externally lit or
                                        // photoluminescent sign of the category
    MEDIDA_ROTULOS_SIN_ROTULOS = -3,    // no EVAC (FIRE) sign
    MEDIDA_ROTULOS_NINGUNO_VISTO = -4,  // no exit (point object) sees a sign
  };
  int32_t CalculaAlturasRotulos(const Plano *plano, const char *categoria, double *minima,
                                double *maxima) const;
  int32_t CalculaDistanciaTechoRotulos(const Plano *plano, const char *categoria, double *minima) const;
  int32_t CalculaDistanciaEntreRotulos(const Plano *plano, const char *categoria, double *distancia) const;
  // MEDIDA_ROTULOS_OK, _ARGUMENTO_NULO (null plan), _SIN_OBJETIVOS, _SIN_ROTULOS, _NINGUNO_VISTO.
  int32_t CalculaDistanciaSalidasRotulos(const Plano *plano, double *maxima) const;
  // The same over the point objects with FIRE signs.
  int32_t CalculaDistanciaPuntosRotulos(const Plano *plano, double *maxima) const;
  // MEDIDA_ROTULOS_OK, _ARGUMENTO_NULO or _SIN_LUZ.
  int32_t CalculaLuxMinimoRotulos(const Plano *plano, const char *categoria, double *minimo,
                                  double *maximo) const;

private:
  std::string dirPictogramas_;
  uint8_t sennalizacionDefecto_ = 0;
  std::unique_ptr<TrazadorSennalizacion> trazador_;
};

// The path of the pictogram file `nombre`: the first existing of the working folder's PICTOGRAMAS,
// the catalogue program's pictogram folder and DATOS/PICTOGRAMAS; when none holds it, the last
// candidate built. Empty for a null or empty name. Only the name's last component is used, so a
// name from data cannot leave those folders.
std::filesystem::path ObtenRutaPictograma(const GestorSennalizacion &gestor, const char *nombre);

// The program-wide instance. Start-up creates it with the default signage switch and shutdown
// releases it; ObtenGestorSennalizacion creates one with switch 0 when none exists.
GestorSennalizacion &IniciaGestorSennalizacion(uint8_t sennalizacionDefecto);
GestorSennalizacion &ObtenGestorSennalizacion();
void LiberaGestorSennalizacion();
