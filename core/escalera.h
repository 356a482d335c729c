// Escalera: a stair of a plan, drawn as two side outlines and a sequence of sections
// (TramoEscalera: flights, ramps and the joints between them), with an optional marker-light
// layout (BaseEscalera); the plan's stair list and the stair chunks of the plan file. Metres.
//
// The stair owns its name, both side lists with their points, its sections and its layout; the
// layout owns its two texts. Side points are plain heap Punto records (freed with free).
//
// Chunks: ESLS group of ESCA groups; ESCA = ESDT, [ESBA], [ESCT side 1], [ESCT side 2], [ESLT].
// ESDT (99 + name): u16 98; identifier (38) at 2; f64 width, height, riser, tread at 40, 48, 56,
// 64; i32 steps at 72; i16 slope direction at 76; five slots at 78 … 94; then the name.
// ESBA (34 + texts): u16 32; code and reference slots at 2, 6; i32 count at 10; i32 count given
// at 14; f64 maximum spacing at 18; i32 per step at 26; u8 class at 30; reserved at 31; then code
// and reference. ESCT: one ESPT (f64 x, f64 y) per point. ESLT: one ESTR (96 bytes) per section:
// u16 96; u8 kind at 2; reserved at 3; points at 4, 20, 36, 52 (and 68 for joints); flights and
// ramps: f64 fixed height at 68, i32 fixed steps at 76, f64 riser at 80, f64 tread at 88.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/punto.h"
#include "core/uuid.h"

struct Plano;

struct BloqueFichero;
struct Lista;

inline constexpr uint16_t kTamEscalera = 98;
inline constexpr uint16_t kTamTramoEscalera = 96;
inline constexpr uint16_t kTamBaseEscalera = 32;

// Section kinds.
enum : uint8_t {
  TRAMO_PELDANNOS = 0,
  TRAMO_RAMPA = 1,
  TRAMO_UNION_RECTA = 2,
  TRAMO_UNION_CURVA = 3,
};

struct TramoEscalera {
  uint16_t tamano = kTamTramoEscalera;
  uint8_t tipo = TRAMO_PELDANNOS;
  uint8_t reservado = 0;
  Punto puntos[5] = {};       // four corners of a flight or ramp; five points of a joint
  double alturaFija = 0.0;    // flights and ramps: -1.0 when the user did not fix it
  int32_t peldannosFijos = 0; // flights and ramps: -1 when the user did not fix it
  double contrahuella = 0.0;  // height of one step of this section
  double huella = 0.0;        // depth of one step of this section
};

// True for flights and ramps (four corners and their own values); joints have five points.
bool EsTramoConPeldannos(uint8_t tipo);

struct BaseEscalera {
  uint16_t tamano = kTamBaseEscalera;
  std::optional<std::string> codigo;
  std::optional<std::string> referencia;
  int32_t numBalizas = 0;
  int32_t numBalizasDado = 0;     // -1 when the user did not give the total count
  double separacionMaxima = 0.0;  // -1.0 when not given
  int32_t balizasPorPeldanno = 0; // -1 when not given
  uint8_t tipoProducto = 0;
  uint8_t reservado = 0;
};

struct Escalera {
  uint16_t tamano = kTamEscalera;
  char identificador[kTamIdentificador] = {};
  double ancho = 0.0;
  double altura = 0.0;
  double contrahuella = 0.0;
  double huella = 0.0;
  int32_t peldannos = 0;
  int16_t pendiente = 1; // 1 or -1: the direction in which the stair rises along its sections
  Lista *lado1 = nullptr;
  Lista *lado2 = nullptr;
  std::optional<std::string> nombre;
  Lista *tramos = nullptr;
  BaseEscalera *balizas = nullptr;
};

// Size 98, a new identifier, name "", slope 1, no lists, no layout; null when out of memory.
Escalera *CreaEscalera();
// A deep copy with a new identifier; both side lists take the number of points of side 1 (a
// shorter side 2 is completed with zero points). Null for null or out of memory.
Escalera *CopiaEscalera(const Escalera *escalera);
// Frees everything the stair owns and the record. Null is accepted. 0.
int LiberaEscalera(Escalera *escalera);

// The greatest height among the stairs of the plan's stair list; 0.0 when there is none.
double AlturaMaximaEscalerasPlano(const Plano *plano);

BaseEscalera *CreaBaseEscalera();
int LiberaBaseEscalera(BaseEscalera *base);

// A flight or ramp with its four corners (null corners stay zero) and values.
TramoEscalera *CreaTramoEscalera(uint8_t tipo, const Punto *esquinas[4], double alturaFija,
                                 int32_t peldannosFijos, double huella, double contrahuella);
// A joint; up to five points, each may be null (left zero).
TramoEscalera *CreaTramoEscaleraPuntos(uint8_t tipo, const Punto *p1, const Punto *p2, const Punto *p3,
                                       const Punto *p4, const Punto *p5);
void LiberaTramoEscalera(TramoEscalera *tramo);

// The plan's stair list: frees its stairs, finds them by identifier (first 36 characters).
Lista *CreaListaEscaleras();
void DestruyeListaEscaleras(Lista *lista);
// A ResultadoLista: LISTA_OK, LISTA_NULA for a null list or stair, or the list's failure (the
// stair then stays the caller's).
int AnnadeEscalera(Lista *lista, Escalera *escalera);
Escalera *BuscaEscalera(Lista *lista, const char *identificador);
void LiberaEscaleraLista(void *escalera);
int ComparaUuidEscalera(const void *identificador, const void *escalera);
// Destroys the current plan's whole stair list (every stair freed) and leaves the plan without one.
void BorraEscalerasPlanoActual();

Lista *CreaListaTramosEscalera();
void DestruyeListaTramosEscalera(Lista *lista);
Lista *CreaListaPuntosEscalera();
// A new heap point for a side list; null when out of memory.
Punto *CreaPuntoEscalera(double x, double y);

// Geometry with the plan: every side and section point (four per flight or ramp, five per joint).
// Widths, heights, risers and treads are not changed.
void GiraEscalera(Escalera *escalera, double angulo, double cx, double cy);
void EscalaEscalera(Escalera *escalera, double factor);
// Subtracts dx and dy from every point.
void TrasladaEscalera(Escalera *escalera, double dx, double dy);
// Calls f on each of those points, read only.
void RecorrePuntosEscalera(const Escalera *escalera, const std::function<void(const Punto &)> &f);

// Writers: the chunk or group size, 0 when nothing is written (ESLS of an empty list), -1 failure.
int32_t EscribeListaEscaleras(Lista *lista, BloqueFichero &padre);
int32_t EscribeEscalera(BloqueFichero &padre, Escalera &escalera);
int32_t EscribeDatosEscalera(BloqueFichero &padre, Escalera &escalera);
int32_t EscribeBaseEscalera(BloqueFichero &padre, BaseEscalera &base);
int32_t EscribeListaPuntosEscalera(BloqueFichero &padre, Lista *puntos);
int32_t EscribePuntoEscalera(BloqueFichero &padre, const Punto &punto);
int32_t EscribeListaTramosEscalera(BloqueFichero &padre, Lista *tramos);
int32_t EscribeTramoEscalera(BloqueFichero &padre, TramoEscalera &tramo);

// Readers: the new record or list, null when it cannot be read. LeeListaEscaleras leaves out a
// stair that does not read; LeeEscalera gives none without an ESDT.
Lista *LeeListaEscaleras(BloqueFichero &grupo);
Escalera *LeeEscalera(BloqueFichero &grupo);
Escalera *LeeDatosEscalera(BloqueFichero &bloque);
BaseEscalera *LeeBaseEscalera(BloqueFichero &bloque);
Lista *LeeListaPuntosEscalera(BloqueFichero &grupo);
Punto *LeePuntoEscalera(BloqueFichero &bloque);
Lista *LeeListaTramosEscalera(BloqueFichero &grupo);
TramoEscalera *LeeTramoEscalera(BloqueFichero &bloque);
