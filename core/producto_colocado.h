// ProductoColocado: one product placed on a plan or in a project (luminaire, marker light or
// place-only item) and the TablaCarasRotulo with the signs of its five device faces; their chunks
// SLum, IRot and the groups ISen, LUSE, LUMS, SLLU, and the legacy SLUM. Metres and radians.
//
// SLum (134 + texts): u16 132 at 0; name slot at 2; x, y, z, alfa, beta, gamma f64 at 6 … 46;
// i16 sign count at 54; i32 serial number at 56; 12 reserved bytes at 60; u16 type at 72;
// identifier (38 bytes) at 74; code slot at 112; u16 centrally supplied at 116; five u16 face masks
// at 118 … 126; sign-table slot at 128; then the reference name and the code, each with a zero byte.
// IRot (59 + name): u16 58 at 0; i32 face at 2; normal (3 f64) at 6 and centre (2 f64) at 30; list slot at 46; i32 sign code at
// 50; name slot at 54; then the sign name and a zero byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/uuid.h"

struct BloqueFichero;
struct Lista;

inline constexpr int kNumCarasRotulo = 5;

struct CaraRotulo {
  uint16_t tamano = 58;
  int32_t cara = 0;
  double normal[3] = {};    // unit normal in plan axes, written with the zone
  double centro[2] = {};    // plan position of the face centre, metres
  Lista *zona = nullptr;    // run-time visibility zone (Punto list); never copied
  int32_t codigoRotulo = 0; // 0: the face carries no sign
  std::optional<std::string> nombreRotulo;
};

struct TablaCarasRotulo {
  uint16_t tamano = 292;
  CaraRotulo caras[kNumCarasRotulo];
};

struct ProductoColocado {
  uint16_t tamano = 132;
  std::optional<std::string> referencia;
  double x = 0, y = 0, z = 0;
  double alfa = 0, beta = 0, gamma = 0;
  int16_t numRotulos = 0;
  int32_t numSerie = 0;
  uint8_t reservado[12] = {};
  uint16_t tipo = 0;
  char idColocado[kTamIdentificador] = {};
  std::optional<std::string> codigoReferencia;
  uint16_t centralizada = 0;
  uint16_t carasPosibles = 0;
  uint16_t carasObligadasEmergencia = 0;
  uint16_t carasConRotulo = 0;
  uint16_t carasObligadasSegunda = 0;
  uint16_t carasFijas = 0;
  TablaCarasRotulo *tablaRotulos = nullptr;
};

inline constexpr uint16_t kTamProductoColocado = 132;

ProductoColocado *CreaProductoColocado(Lista *lista = nullptr);
ProductoColocado *CopiaProductoColocado(const ProductoColocado *producto);
ProductoColocado *DuplicaProductoColocado(Lista *lista, const ProductoColocado *producto);
void LiberaProductoColocado(ProductoColocado *producto);
int GeneraUuidProductoColocado(Lista *lista, ProductoColocado *producto);
Lista *CreaListaProductosColocados();

TablaCarasRotulo *CreaTablaCarasRotulo();
TablaCarasRotulo *CopiaTablaCarasRotulo(const TablaCarasRotulo *tabla);
void LiberaTablaCarasRotulo(TablaCarasRotulo *tabla);
// Face 0..4 of the product's table; null outside that range or without a table.
CaraRotulo *ObtenCaraRotulo(ProductoColocado *producto, int cara);

// Writers: size written, 0 for an empty list (no group), -1 on failure.
int32_t EscribeListaProductosColocados(Lista *lista, BloqueFichero &padre);
int32_t EscribeListaProductosCompatible(Lista *lista, BloqueFichero &padre);
int32_t EscribeProductoColocado(BloqueFichero &padre, const ProductoColocado &producto);
int32_t EscribeProductoConRotulos(BloqueFichero &padre, ProductoColocado &producto);
int32_t EscribeCarasRotulo(BloqueFichero &padre, TablaCarasRotulo &tabla);
int32_t EscribeCaraRotulo(BloqueFichero &padre, const CaraRotulo &cara);

// Readers. The group readers (LUMS, SLLU, LUSE, ISen) give LECTURA_PRODUCTO_OK or
// LECTURA_PRODUCTO_ERRONEA; the single-chunk ones (SLum, SLUM) also LECTURA_PRODUCTO_SIN_MEMORIA.
enum EstadoLecturaProducto : int {
  LECTURA_PRODUCTO_OK = 0,
  LECTURA_PRODUCTO_ERRONEA = 1,
  LECTURA_PRODUCTO_SIN_MEMORIA = 2,
};
[[nodiscard]] int LeeListaProductosColocados(Lista *lista, BloqueFichero &grupo);  // LUMS
[[nodiscard]] int LeeListaProductosCompatible(Lista *lista, BloqueFichero &grupo); // SLLU
// A LUMS or SLLU group of a project or plan file: the list of its kind is made anew and read (a
// group that fails keeps the products read before the fault).
void LeeGrupoProductos(BloqueFichero &grupo, Lista *&lums, Lista *&sllu);
// The products a file read gives: the LUMS list when there was one, else the SLLU list, else a new
// empty list (null without memory). Both are taken (the one not used is destroyed).
Lista *TomaProductosLeidos(Lista *&lums, Lista *&sllu);
// SLum: appends the product and hands it back.
[[nodiscard]] int LeeProductoColocado(BloqueFichero &bloque, Lista *lista, ProductoColocado **producto);
[[nodiscard]] int LeeProductoConRotulos(BloqueFichero &grupo, Lista *lista);        // LUSE
[[nodiscard]] int LeeCarasRotulo(BloqueFichero &grupo, ProductoColocado *producto); // ISen
// IRot: a face whose index is negative is skipped (LECTURA_CARA_OK).
enum EstadoLecturaCara : int {
  LECTURA_CARA_OK = 0,
  LECTURA_CARA_ERRONEA = -1, // null table or unreadable chunk
};
[[nodiscard]] int LeeCaraRotulo(BloqueFichero &bloque, TablaCarasRotulo *tabla);
[[nodiscard]] int LeeProductoAntiguo(BloqueFichero &bloque, Lista *lista); // SLUM
