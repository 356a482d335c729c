// Trazador: the off-screen raster of a plan. The plan's calculation areas, pedestals, obstacles
// and walls are painted in flat colours on a 32-bit bitmap and read back pixel by pixel, which
// answers without polygon arithmetic whether a point is walkable (on an area or a pedestal),
// whether the straight line between two points crosses only walkable pixels (the shadowing of the
// luminaires in plan view) and which kind of floor a grid node stands on.
//
// Each plan window owns one of 600 × 800 pixels; the calculation builds one of the same size for
// the duration of an operation when no window holds one. The raster's mapping is its own (y up in
// the world, rows down in the raster); the world window is the plan's extent with a margin of 5 %
// of its width on every side. Metres, pixels.
//
// TrazadorSennalizacion adds the counts of the signage summary on a 400 × 400 raster: it paints the
// visibility zones of one sign category of the plan's products (building those not cached yet)
// and counts the covered square metres and the evacuation routes lying inside the EVAC zones.
#pragma once

#include "core/mapas_bits.h"
#include "platform/colores.h"
#include "platform/tipos_dibujo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct Plano;
struct Punto;
struct ProductoColocado;
struct CaraRotulo;
class ContextoDispositivo;

inline constexpr int32_t AnchoTrazadorVentana = 600;
inline constexpr int32_t AltoTrazadorVentana = 800;
inline constexpr int32_t LadoTrazadorSennalizacion = 400;

// Raster colours. Areas, pedestals and obstacles are plain RGB; the background is
// palette-relative (it draws as black).
inline constexpr COLORREF ColorTrazadorArea = 0x0000FF00;
inline constexpr COLORREF ColorTrazadorPeana = 0x00FF0000;
inline constexpr COLORREF ColorTrazadorObstaculo = 0x000000FF;
inline constexpr COLORREF ColorTrazadorFondo = 0x02000000;
inline constexpr double AlturaPeanaCodificada = -1000.0;

class Trazador {
public:
  // Builds the raster for the plan (not owned; it must outlive the tracer) with the map mode of
  // the window's context (MM_TEXT without one), cleared to the background. Nothing is painted:
  // PintaRecintos does that.
  Trazador(Plano *plano, const ContextoDispositivo *dc, int32_t ancho, int32_t alto);
  ~Trazador();
  Trazador(const Trazador &) = delete;
  Trazador &operator=(const Trazador &) = delete;

  // 0 when the raster exists, -1 otherwise.
  int32_t ObtenEstado() const;

  int32_t PasaXPlanoAPixel(double x) const;
  int32_t PasaYPlanoAPixel(double y) const;
  double PasaXPixelAPlano(int32_t columna) const;
  double PasaYPixelAPlano(int32_t fila) const;

  // Projects the plan's elements into this raster and paints areas, pedestals, obstacles (filled)
  // and walls (2 pixels wide), later kinds over earlier ones. The elements' pixel arrays are left
  // in this raster's mapping: the caller restores its own.
  void PintaRecintos();
  // The painting of PintaRecintos over the elements' pixel arrays as they are (already projected).
  void PintaRecintosProyectados();
  // Every element of one kind of the plan, filled or outlined in the colour.
  void PintaRecintosTipo(ContextoDispositivo &dc, int16_t tipo, COLORREF color, bool relleno);
  // Writes every element's pixel array (count + 1 points, the first repeated) in this mapping.
  void ProyectaRecintos();
  // 1 when the line in plan view from the product's position to (x, y) crosses only walkable
  // pixels (the start pixel included), else 0; 0 for a null product.
  int32_t EsProductoVisibleDesde(double x, double y, const ProductoColocado *producto) const;
  // The same test between two plan points, or two pixels (the start pixel included).
  bool EsVisibleDesde(double x0, double y0, double x1, double y1) const;
  // With both ends on the raster the line is walked in jumps over the distance map (below); the
  // pixels it jumps over are walkable by construction, so the answer is the pixel-by-pixel one.
  bool EsVisibleEntrePixeles(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  // EsVisibleEntrePixeles from each of n origins to one target pixel, 1 (visible) or 0 in
  // visibles[i]: the lines are walked side by side, one jump of each in turn, so that the
  // processor overlaps their reads instead of waiting for each read in turn.
  void SonVisiblesDesde(const POINT *origenes, size_t n, int32_t x2, int32_t y2, uint8_t *visibles) const;
  // The same answer read at every pixel of the line, without the distance map.
  bool EsVisibleEntrePixelesPasoAPaso(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  // 1 when the line from the start reaches the target over walkable pixels, else 0; the out point
  // receives the world position of the last walkable pixel met (the start itself when the start
  // pixel is not walkable). 0 and nothing written for a null point.
  int32_t BuscaUltimoPuntoVisible(const Punto *destino, const Punto *origen, Punto *ultimo) const;
  bool EstaEnRecintos(double x, double y) const;
  int32_t EstaFueraDeRecintos(double x, double y, bool comprueba) const;
  // The height coded in the pixel at (x, y) for the tracer's plan (DecodificaAltura).
  double ObtenAlturaEnPunto(double x, double y) const;
  // With h the plan's highest point (ObtenAlturaMaximaPlano, 0 for a null plan): blue in the
  // colour is a pedestal (-1000.0); otherwise red × h / 255 (0 on areas and the background, h on
  // obstacles and walls).
  static double DecodificaAltura(COLORREF color, const Plano *plano);
  void Limpia(COLORREF color);
  // Takes the raster's memory again after drawing on its context from outside this class.
  void ActualizaMemoria();

  // What the raster holds at a pixel, read straight from its memory: the grid calculation and
  // the line walks call it for every node and every step.
  enum class Suelo : uint8_t {
    Otro,
    Area,
    Peana
  };
  // (A byte per pixel taken from the raster's memory after every painting of this class: a
  // quarter of the memory to walk.)
  Suelo ObtenSuelo(int32_t columna, int32_t fila) const {
    if (static_cast<uint32_t>(columna) >= static_cast<uint32_t>(ancho_) ||
        static_cast<uint32_t>(fila) >= static_cast<uint32_t>(alto_) || suelos_.empty())
      return Suelo::Otro;
    return suelos_[static_cast<size_t>(fila) * static_cast<size_t>(ancho_) + static_cast<size_t>(columna)];
  }
  bool EsTransitable(int32_t columna, int32_t fila) const { return ObtenSuelo(columna, fila) != Suelo::Otro; }

  // The distance map: for every pixel, the chessboard distance (the larger of the column and row
  // differences) to the nearest pixel that is not walkable, 0 on those, at most
  // DistanciaMaximaMapa. Every pixel nearer than that to a pixel is walkable, which lets a sight
  // line jump over them. Built from the raster's memory on the first use after each painting
  // (a tracer serves one thread at a time); 0 off the raster or without memory.
  static constexpr uint8_t DistanciaMaximaMapa = 255;
  uint8_t ObtenDistanciaBloqueo(int32_t columna, int32_t fila) const;
  // Builds the distance map now, so that several threads may then walk sight lines on this tracer
  // at once (none of them builds it). False when it could not be built (no memory): the lines
  // would each try again, so one thread at a time only.
  bool PreparaMapaDistancias() const { return suelos_.empty() || ObtenMapaDistancias() != nullptr; }

  Plano *ObtenPlano() const { return plano_; }
  DIB *ObtenDIB() const { return dib_.get(); }
  int32_t Ancho() const { return ancho_; }
  int32_t Alto() const { return alto_; }
  double Escala() const { return escala_; }

protected:
  void AjustaVista();
  // Walks the pixels from (x1, y1) to (x2, y2) as the design draws its sight lines; calls
  // `visita` with each walkable pixel and stops at the first that is not. True when none blocked.
  template <typename F>
  bool RecorreLinea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, F visita) const;
  // RecorreLinea's answer for a line with both ends on the raster, jumping over the pixels the
  // distance map shows walkable.
  bool RecorreLineaSaltando(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  const uint8_t *ObtenMapaDistancias() const;

  int32_t ancho_ = 0;
  int32_t alto_ = 0;
  int32_t direccionY_ = 1;
  double escala_ = 1.0;
  int16_t origenX_ = 0, origenY_ = 0;
  double izquierda_ = 0, arriba_ = 0, derecha_ = 0, abajo_ = 0;
  POINT esquinas_[5]{};
  Plano *plano_ = nullptr;
  std::unique_ptr<DIB> dib_;
  std::vector<Suelo> suelos_;
  // Empty until a sight line asks for it after a painting.
  mutable std::vector<uint8_t> distancias_;
  COLORREF area_ = 0, peana_ = 0, mascara_ = 0x00FFFFFF;
};

class TrazadorSennalizacion : public Trazador {
public:
  using Trazador::Trazador;
  // The raster colour of a sign category ("EVAC", "FIRE", "INFOR", any letter case); the
  // background for any other text or null.
  static COLORREF ObtenColorCategoria(const char *categoria);
  // Square metres of walkable raster: clears, paints the elements with their pixel arrays as they
  // stand (the caller projects them first) and counts.
  double CalculaSuperficieLibre();
  // Paints the zones of the category of every placed product of the tracer's plan.
  void PintaZonasCategoria(const char *categoria);
  // Paints the zones of the product's faces of the category, building the zones not cached yet.
  // An externally lit ("EXT") sign is painted only when its face gets the objective's lux on
  // externally lit signs (when set); a photoluminescent one is painted whatever its light.
  void PintaZonasLuminaria(ProductoColocado *producto, const char *categoria);
  // Paints one face's cached zone in its sheet's category colour.
  void PintaZonaCara(ProductoColocado *producto, int32_t bitCara);
  // Fills the zone polygon (the face centre, the zone's points, the centre again) in the colour;
  // nothing for a face without zone points.
  void PintaPoligonoZona(const CaraRotulo *cara, COLORREF color);
  // Square metres covered by the category's zones (cleared and painted anew).
  double CalculaSuperficieCubierta(const char *categoria);
  // True when the pixel at the point has the category's colour.
  bool EstaCubierto(const Punto *punto, const char *categoria) const;
  // The share (%) of the route samples (every 0.2 m along each evacuation route) inside the EVAC
  // zones; 100.0 without routes or samples.
  double CalculaPorcentajeRecorridosCubiertos();
  // The number of evacuation routes none of whose samples lies outside the EVAC zones.
  int32_t CuentaRecorridosCubiertos();
};
