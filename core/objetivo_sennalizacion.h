// ObjetivoSennalizacion: the signage objectives (viewing-distance rule, what must be signalled,
// distances, sign heights, cone of vision), its OBSE chunk, the program-wide default with its file
// "OBJETSEN_V1.DEF" (form FOSE) and the lists by standard ("LSTNORMSEN_V1.DEF", form NOSE).
// Metres, lux, radians; -1.0 means "not set".
//
// OBSE layout (89 + name length): u16 88 at 0; name slot at 2; u32 rule at 6; five flags at 10-14;
// reserved byte at 15; nine f64 at 16, 24 … 80; then the name and a zero byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/objetivo_iluminacion.h"

struct BloqueFichero;
struct Lista;

// Viewing-distance rules.
enum : uint32_t {
  REGLA_NINGUNA = 0,
  REGLA_FIJA = 1,
  REGLA_EN1838 = 2,
  REGLA_CTE = 3,
  REGLA_FRANCIA = 4,
  REGLA_PORTUGAL = 5,
  REGLA_BS5266 = 6,
};

struct ObjetivoSennalizacion {
  uint16_t tamano = 88;
  std::optional<std::string> nombre = std::string();
  uint32_t regla = REGLA_NINGUNA;
  uint8_t sennalizarPuntosSeguridad = 1;
  uint8_t sennalizarRecorridos = 1;
  uint8_t sennalizarSalidasHabituales = 1;
  uint8_t sennalizarSalidasEmergencia = 1;
  uint8_t sennalizarNoSalidas = 1;
  uint8_t reservado = 0;
  double distanciaPuntoSeguridadRotulo = -1.0;
  double distanciaEntreLuminariasRotulo = -1.0;
  double distanciaSalidaRotulo = 0.0;
  double distanciaVisionFija = 0.0;
  double alturaMaximaRotulo = -1.0;
  double alturaMinimaRotulo = -1.0;
  double distanciaTecho = -1.0;
  double iluminanciaRotuloExterno = -1.0;
  double anguloCono = 0.7853981633972059;
};

inline constexpr uint16_t kTamObjetivoSennalizacion = 88;

ObjetivoSennalizacion *CreaObjetivoSennalizacionPorDefecto();
ObjetivoSennalizacion *CopiaObjetivoSennalizacion(const ObjetivoSennalizacion *objetivo);
void LiberaObjetivoSennalizacion(ObjetivoSennalizacion *objetivo);
// Null clears the name. -1 for a null record.
int PonNombreObjetivoSennalizacion(ObjetivoSennalizacion *objetivo, const char *nombre);
ObjetivoSennalizacion *BuscaObjetivoSennalizacion(Lista *lista, const char *nombre);
// True when the two objectives are equal in values (EsIgual, 1e-5): the same rule, the same fixed
// distance when the first one's rule is REGLA_FIJA (it means nothing under the others), the same
// five what-to-signal flags, and the same three distances, two sign heights, ceiling clearance,
// illuminance on externally lit signs and cone angle. Names are not compared. False when either is
// null. No side effect.
bool ComparaObjetivosSennalizacion(const ObjetivoSennalizacion *a, const ObjetivoSennalizacion *b);
Lista *CreaListaObjetivosSennalizacion();

int32_t EscribeObjetivoSennalizacion(BloqueFichero &padre, const ObjetivoSennalizacion &objetivo);
ObjetivoSennalizacion *LeeObjetivoSennalizacion(BloqueFichero &bloque);

// Program-wide default (may be none).
ObjetivoSennalizacion *ObtenObjetivoSennalizacionDefecto();
ObjetivoSennalizacion *CopiaObjetivoSennalizacionDefecto();
ObjetivoSennalizacion *PonObjetivoSennalizacionDefecto(const ObjetivoSennalizacion *objetivo);
// Reads the FOSE file; its last OBSE becomes the default (none when it holds none).
ObjetivoSennalizacion *CargaObjetivoSennalizacionDefecto();
// Makes it the default and writes the FOSE file, or deletes the file for null.
enum EstadoGuardaObjetivoDefecto : int {
  GUARDA_OBJETIVO_DEFECTO_OK = 0,
  GUARDA_OBJETIVO_DEFECTO_FALLO = 1,
};
[[nodiscard]] int GuardaObjetivoSennalizacionDefecto(const ObjetivoSennalizacion *objetivo);
void PonFicheroObjetivoSennalizacion(const std::filesystem::path &ruta);
void PonFicheroListaNormativasSennalizacion(const std::filesystem::path &ruta);
const std::filesystem::path &ObtenFicheroObjetivoSennalizacion();
const std::filesystem::path &ObtenFicheroListaNormativasSennalizacion();
void LiberaObjetivoSennalizacionDefecto();

Lista *CargaListaNormativasSennalizacion();
Lista *LeeListaObjetivosSennalizacion(const std::filesystem::path &ruta);
// The writer, adding and removing give the results of the lighting objective lists
// (EstadoEscribeListaObjetivos, EstadoListaObjetivos).
[[nodiscard]] int EscribeListaObjetivosSennalizacion(const std::filesystem::path &ruta, Lista *lista);
[[nodiscard]] int AnnadeObjetivoSennalizacionLista(Lista *lista, ObjetivoSennalizacion *objetivo);
[[nodiscard]] int BorraObjetivoSennalizacionLista(Lista *lista, const char *nombre);
