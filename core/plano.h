// Plano: one plan of a project with its elements (Recinto), placed products, point objects,
// exits, stairs, objectives and calculation settings; CabeceraPlano, the light entry of a
// project's plan list; and the plan list itself, whose entries are told apart by their first
// u16 (0xFFFF: a header; 210: a whole plan). Metres; the view scale in metres per pixel.
//
// A plan owns everything it points to; LiberaContenidoPlano frees it all. The stored image of a
// plan (SDT2) belongs to the plan file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/uuid.h"
#include "core/version_fichero.h"

struct Lista;
struct ObjetivoIluminacion;
struct ObjetivoSennalizacion;
struct ConfigCalculo;
struct Proyecto;
struct ResultadosCalculo; // the calculation's 80-byte record of ten f64; allocated zeroed here

inline constexpr size_t kTamResultadosCalculo = 80;
inline constexpr uint16_t kMarcaCabeceraPlano = 0xFFFF;
inline constexpr uint16_t kTamPlano = 210;

// Element types of a Recinto.
enum : int16_t {
  RECINTO_AREA = 0,
  RECINTO_OBSTACULO = 1,
  RECINTO_PEANA = 2,
  RECINTO_RECORRIDO = 3,
  RECINTO_PARED = 4,
  RECINTO_DIBUJO_DXF = 6, // shown, never saved
};

struct PixelRecinto {
  int32_t x, y;
};

// The fields are kept in an order that leaves no gaps (48 bytes): an imported drawing has hundreds
// of thousands of them. The record in a plan file is written field by field.
struct Recinto {
  int16_t numPuntos = 0;
  int16_t tipo = RECINTO_AREA;
  uint16_t tamano = 30;
  uint16_t cerrado = 0;
  // Of Punto, metres; a point taken out is freed with ListaLiberaElemento. Null for a drawing
  // element of a DXF import while it keeps its points in its store's slot: read points through
  // PuntosDe (core/puntos_recinto.h), which reads both.
  Lista *puntos = nullptr;
  // numPuntos + 1 entries, first repeated; rebuilt by the view. None for a drawing element
  // (RECINTO_DIBUJO_DXF): its pixels are worked out from its points when it is drawn.
  PixelRecinto *pixeles = nullptr;
  void *capa = nullptr; // CapaDXF of a drawing element; none for the user's own
  uint8_t reservado[10] = {};
  // Nonzero for an element of an AlmacenRecintos (a DXF import's): where its slot and node are, for
  // the store; 0 for a heap one. Never copied: set by the store, read by LiberaRecinto.
  uint32_t bytesAlmacen = 0;
};

// An element of the given type with an empty point list; with `puntosPrevistos` > 0 the list has
// room for that many points in its own block (AnnadePuntoARecinto fills it first, then goes on with
// points of their own). Null when out of memory.
Recinto *CreaRecinto(int16_t tipo, int32_t puntosPrevistos = 0);
// Frees the element, its points and its pixel array, wherever it was made. Null is ignored.
void LiberaRecinto(Recinto *recinto);
// An empty element list that frees its elements; null when out of memory.
Lista *CreaListaRecintos();

struct CabeceraPlano {
  uint16_t marca = kMarcaCabeceraPlano;
  std::string nombre;
  std::string nombreFichero;
  uint32_t indicadores = 0; // CABECERA_* bits
  VersionFichero version{};
  char identificador[kTamIdentificador] = {};
};

enum : uint32_t {
  CABECERA_VERSION_NUEVA = 1,
  CABECERA_DANNADO = 2,
  CABECERA_NOMBRE_CAMBIADO = 4,
};

struct Plano {
  uint16_t tamano = kTamPlano;
  std::string nombre;
  std::string descripcion;
  std::string nombreFichero;
  uint16_t numProductos = 0;
  uint16_t numRecorridos = 0;
  ObjetivoIluminacion *objetivo = nullptr;
  ResultadosCalculo *resultados = nullptr;
  double escala = 0.0;
  int16_t origenX = 0, origenY = 0;
  double alturaTecho = 0.0;
  double alturaPeana = 0.0;
  double alturaReservada = 0.0;
  Lista *recintos = nullptr;
  Lista *productos = nullptr;
  Lista *capas = nullptr;
  uint16_t numAreas = 0, numPeanas = 0, numObstaculos = 0;
  uint16_t modificado = 0;
  uint16_t cargado = 0;
  double vistaIzquierda = 0, vistaArriba = 0, vistaDerecha = 0, vistaAbajo = 0;
  ConfigCalculo *configCalculo = nullptr;
  Lista *puntosSeguridad = nullptr;
  double alturaPuntos = 0.0;
  char identificador[kTamIdentificador] = {};
  int32_t direccionY = 0;
  uint16_t sigueObjetivoProyecto = 0;
  Lista *listasReservadas[3] = {};
  Lista *escaleras = nullptr;
  ObjetivoSennalizacion *objetivoSennalizacion = nullptr;
  uint16_t sigueObjetivoSennalizacionProyecto = 0;
  Lista *salidas = nullptr;
};

// A zeroed plan with size 210 and a new identifier; null when out of memory.
Plano *CreaPlano();
// Frees the plan's contents and gives it every default of a new plan (objectives copied from the
// project's, or from the program-wide defaults). 0.
int IniciaPlano(Proyecto *proyecto, Plano *plano);
void LiberaContenidoPlano(Plano *plano);
void LiberaPlano(Plano *plano);
int GeneraUuidPlano(Lista *lista, Plano *plano);

CabeceraPlano *CreaCabeceraPlano();
// The plan list: headers and whole plans side by side, each freed as what it is.
Lista *CreaListaCabecerasPlano();
bool EsCabeceraPlano(const void *entrada);
// Name and identifier of an entry, whichever kind it is.
const std::string &NombreEntradaPlano(const void *entrada);
char *IdentificadorEntradaPlano(void *entrada);
// Makes the plan's identifier unique within the list. 0: the identifier occurs at most once and
// is copied into the plan; -1: it occurred twice, so the plan (marked modified) and one of the
// matching entries got a new identifier.
int CompruebaUuidPlanoUnico(Lista *lista, Plano *plano, const char *identificador);

// Default names ("Unnamed" until set); a null argument leaves that name as it is.
void PonNombresPorDefecto(const char *proyecto, const char *plano);
const char *ObtenNombreProyectoPorDefecto();
const char *ObtenNombrePlanoPorDefecto();
const char *ObtenNombreFicheroProyecto();
