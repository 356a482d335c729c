// ObjetivoIluminacion: the lighting objectives (anti-panic plane, safety points, evacuation routes,
// lumens per m², measuring heights, maintenance factor), its DOBJ chunk, the program-wide default
// objective with its file "OBJET_V5.DEF" (form FOBJ) and the lists by standard
// ("LSTNORM_V5.DEF", form NORM). Lux, metres; -1.0 means "not set".
//
// DOBJ layout (121 + name length): name slot at 0; f64 at 4, 12, 20, 28, 36, 44 (fields 2-7);
// reserved u16 at 52; tag "ObjDef" (8 bytes) at 54; u16 size 120 at 62; f64 at 64, 72, 80;
// normal at 88, 96, 104; f64 route average at 112; then the name and a zero byte. The size field
// sits in the middle of the record, not at its start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct BloqueFichero;
struct Lista;

struct ObjetivoIluminacion {
  std::string nombre;
  double iluminanciaPlano = 0.2;
  double iluminanciaPuntosSeguridad = 5.0;
  double minimoRecorridos = 1.0;
  double uniformidadPlano = 40.0;
  double lumenesM2 = -1.0;
  double alturaPlano = 0.0;
  uint16_t reservado = 0;
  char etiqueta[8] = {'O', 'b', 'j', 'D', 'e', 'f', 0, 0};
  uint16_t tamano = 120;
  double alturaSegundoPlano = -1.0;
  double factorMantenimiento = -1.0;
  double uniformidadRecorridos = 40.0;
  double normalPuntosSeguridad[3] = {0.0, 0.0, 1.0};
  double mediaRecorridos = -1.0;
};

inline constexpr uint16_t kTamObjetivoIluminacion = 120;

ObjetivoIluminacion *CreaObjetivoIluminacionPorDefecto();
ObjetivoIluminacion *CopiaObjetivoIluminacion(const ObjetivoIluminacion *objetivo);
void LiberaObjetivoIluminacion(ObjetivoIluminacion *objetivo);
// Null gives "". -1 for a null record.
int PonNombreObjetivoIluminacion(ObjetivoIluminacion *objetivo, const char *nombre);
// 1 when every value but the name and the reserved word is equal after rounding to 0.001.
int ComparaObjetivosIluminacion(const ObjetivoIluminacion *a, const ObjetivoIluminacion *b);
// First objective of the list whose name equals `nombre` ignoring letter case; null when none.
ObjetivoIluminacion *BuscaObjetivoIluminacion(Lista *lista, const char *nombre);
// An empty list that frees its objectives when destroyed.
Lista *CreaListaObjetivosIluminacion();

// DOBJ chunk: the chunk size or -1 / a new record, null when the data cannot be read.
int32_t EscribeObjetivoIluminacion(BloqueFichero &padre, const ObjetivoIluminacion &objetivo);
ObjetivoIluminacion *LeeObjetivoIluminacion(BloqueFichero &bloque);
// Project and plan files always carry a lighting objective: for null, the default values are
// written. -1 also when they cannot be made.
int32_t EscribeObjetivoIluminacionOPorDefecto(BloqueFichero &padre, const ObjetivoIluminacion *objetivo);
// Completes what older layouts lack: tag, size, second height and maintenance factor -1.0,
// route uniformity = plane uniformity, vertical normal, route average -1.0.
void CompletaObjetivoIluminacionAntiguo(ObjetivoIluminacion &objetivo);

// Program-wide default.
ObjetivoIluminacion *ObtenObjetivoIluminacionDefecto();
ObjetivoIluminacion *CopiaObjetivoIluminacionDefecto();
ObjetivoIluminacion *PonObjetivoIluminacionDefecto(const ObjetivoIluminacion *objetivo);
// Reads the default objective file (FOBJ, or the legacy plain layout); a copy of what it read
// becomes the default, and the record read is returned (the caller frees it).
ObjetivoIluminacion *CargaObjetivoIluminacionDefecto();
// Makes the record the default and writes the FOBJ file. 0 (also for null: nothing written), 1.
int GuardaObjetivoIluminacionDefecto(const ObjetivoIluminacion *objetivo);
void PonFicheroObjetivosDefecto(const std::filesystem::path &ruta);
void PonFicheroListaNormativas(const std::filesystem::path &ruta);
// The definition files in use (for the messages that name a file that could not be written).
const std::filesystem::path &ObtenFicheroObjetivosDefecto();
const std::filesystem::path &ObtenFicheroListaNormativas();
// Frees the default (shutdown, and tests between cases).
void LiberaObjetivoIluminacionDefecto();

// Lists by standard.
Lista *CargaListaNormativas();
// One record per DOBJ chunk of a NORM file; an empty list when the file does not open; null only
// when no list can be made.
Lista *LeeListaObjetivosIluminacion(const std::filesystem::path &ruta);
// Results of the writers of an objective list file (of either kind). The old file stays on any
// failure.
enum EstadoEscribeListaObjetivos : int {
  ESCRIBE_OBJETIVOS_OK = 0,
  ESCRIBE_OBJETIVOS_NO_SE_CREA = -1,
  ESCRIBE_OBJETIVOS_NO_TERMINA = 3, // a write or finishing the file failed
};
[[nodiscard]] int EscribeListaObjetivosIluminacion(const std::filesystem::path &ruta, Lista *lista);
// Writes a file of objectives (of either kind) of that form type, whose chunks `escribe` writes
// (false when one failed). ESCRIBE_OBJETIVOS_*.
[[nodiscard]] int EscribeFicheroObjetivos(const char *tipoForm, const std::filesystem::path &ruta,
                                          const std::function<bool(BloqueFichero &raiz)> &escribe);
// Results of adding to and removing from an objective list (of either kind), which is saved at once.
enum EstadoListaObjetivos : int {
  LISTA_OBJETIVOS_OK = 0,              // added and saved; removed and saved
  LISTA_OBJETIVOS_NOMBRE_REPETIDO = 1, // adding: an objective of that name exists
  LISTA_OBJETIVOS_NO_ESTA = 1,         // removing: none has the name (or a null argument)
  LISTA_OBJETIVOS_NO_GUARDADA = 2,     // adding: saving failed (the record stays in the list)
  LISTA_OBJETIVOS_FALLO = -1,          // adding: null list or appending failed; removing: saving
                                       // failed (the objective is put back at the end)
};
[[nodiscard]] int AnnadeObjetivoIluminacionLista(Lista *lista, ObjetivoIluminacion *objetivo);
// The unlinked records are handed to the caller, not freed.
[[nodiscard]] int BorraObjetivoIluminacionLista(Lista *lista, const char *nombre);

// Writes the list to "<ruta>.tmp" and, when that succeeds, puts it in place of `ruta`; on failure
// the temporary file is removed and the old file stays. Shared by both kinds of objective list.
enum EstadoGuardaListaPorTemporal : int {
  GUARDA_TEMPORAL_OK = 0,
  GUARDA_TEMPORAL_FALLO = 1,
};
[[nodiscard]] int GuardaListaPorTemporal(const std::filesystem::path &ruta, Lista *lista,
                                         int (*escribe)(const std::filesystem::path &, Lista *));
// Adding to and removing from an objective list (of either kind) saved at once in `ruta` through
// GuardaListaPorTemporal. LISTA_OBJETIVOS_*; `repetido`: the list has an objective of its name.
[[nodiscard]] int AnnadeObjetivoListaGuardada(Lista *lista, void *objetivo, bool repetido,
                                              const std::filesystem::path &ruta,
                                              int (*escribe)(const std::filesystem::path &, Lista *));
// Removes each objective `busca` finds, saving after each one.
[[nodiscard]] int BorraObjetivosListaGuardada(Lista *lista, const std::function<void *()> &busca,
                                              const std::filesystem::path &ruta,
                                              int (*escribe)(const std::filesystem::path &, Lista *));
