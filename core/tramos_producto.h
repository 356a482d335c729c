// Marker-light runs (TramoProducto): a row of identical marker lights along a polyline, stored only
// as rows of the project database and referred to by code (CodigoTramoProducto: the 36-character
// UUID text plus two NUL bytes, compared without regard to letter case; empty = no run).
//
// This unit holds the program-wide selection of runs (SeleccionTramosProducto: a Lista of owned
// 38-byte code copies, the most recently selected at the head; it exists from the products plan
// window's creation to its destruction), the plan's run list for the DXF export, the reading and
// changing of runs through the data module, the hit test in pixels of a plan's view, and the
// polyline helpers with which the renderers and the DXF export spread a run's units.
//
// Statuses of the data module pass through unchanged (0 success, -3 no query object, -1 or other
// negative values for database failures); a database failure that the data module lets through is
// turned into -1 here. Every operation that adds, copies, deletes or re-references runs broadcasts
// "ReleeCatalogo", which this program's own hidden message window receives as well. World
// rectangles are {left, top, right, bottom} in metres with top > bottom. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/tipos_dibujo.h"

struct Lista;
struct Plano;
struct Punto;
struct ReferenciaCatalogo;

inline constexpr size_t kTamCodigoTramoProducto = 38;
// The most units a run may be given where the user types them (as for a count of unplaced units):
// far beyond any run of a building, and small enough that every count and amount made from them
// stays exact.
inline constexpr int32_t kMaxUnidadesTramo = 99999;

// --- Selection ---
// Destroys the selection (freeing its codes) and creates a new empty one.
void VaciaSeleccionTramosProducto();
// Destroys the selection and leaves none.
void LiberaSeleccionTramosProducto();
Lista *ObtenSeleccionTramosProducto();
int32_t ObtenNumTramosProductoSeleccionados();
// True when the code is selected (any letter case); the list's cursor is left on it.
bool EsTramoProductoSeleccionado(const char *codigo);
// Selected: removed (0). Otherwise a copy is added at the head (1; 0 when it cannot be allocated
// or no selection exists).
int AlternaSeleccionTramoProducto(const char *codigo);
// The code of the first (most recently added) selected run; an empty text when none.
void ObtenPrimerTramoProductoSeleccionado(char codigo[kTamCodigoTramoProducto]);

// Creates the selection when missing and adds every run of the plan that is not selected yet and
// lies in the rectangle. 0, or -1 when the plan's runs cannot be read.
int SeleccionaTramosProductoEnRectangulo(const char *idPlano, const double rectangulo[4]);
// The same on a new empty selection.
int SeleccionaSoloTramosProductoEnRectangulo(const char *idPlano, const double rectangulo[4]);
// True when every vertex lies in the rectangle, edges included; a run without vertices lies in
// every rectangle. False when the vertices cannot be read.
bool EsTramoProductoEnRectangulo(const char *codigo, const double rectangulo[4]);

// --- Reading runs ---
// Number of runs of the plan; negative on failure.
int32_t CuentaTramosProductoPlano(const char *idPlano);
// Replaces the plan's run list by the codes of every run of the plan (in no particular order) and
// returns it; null (the previous list kept) when the runs cannot be read.
Lista *ObtenListaTramosProductoPlano(const char *idPlano);
void LiberaListaTramosProductoPlano();
// A new list owned by the caller with the codes of the plan's runs whose codRef and nombreRef
// equal the texts (a run with a null value is not found by it); empty when they cannot be read.
Lista *ObtenTramosProductoPlanoReferencia(const char *idPlano, const char *codRef, const char *nombreRef);
// The run's catalogue reference; null when the run or its reference is unknown.
ReferenciaCatalogo *ObtenReferenciaTramoProducto(const char *codigo);
// Vertex 0 of the run; its status ((0, 0) and 0 when the run has no vertex).
int ObtenPrimerVerticeTramoProducto(const char *codigo, Punto *punto);
// Mounting height of the run (metres); -1.0 when it cannot be read.
double ObtenAlturaTramoProducto(const char *codigo);
// Vertex count of the first selected run; 0 without one, -1 when it cannot be read.
int32_t CuentaVerticesTramoProductoSeleccionado();
// {minimum X, maximum Y, maximum X, minimum Y} of every vertex of the plan's runs.
void ObtenLimitesTramosProductoPlano(const char *idPlano, double rectangulo[4]);

// --- Changing runs ---
// Statuses are the data module's run codes (EstadoTramo: TRAMO_OK, TRAMO_FALLO, ...), and -3 when
// there is no data module (MODULO_DATOS_SIN_CONSULTA).
// A new run without vertices under a new code (written into `codigo`); broadcasts in any case;
// the insert's status.
[[nodiscard]] int CreaTramoProducto(char codigo[kTamCodigoTramoProducto], const char *idPlano,
                                    const char *codRef, const char *nombreRef, int32_t tipo, int32_t unidades,
                                    const char *etiqueta, double z);
// Copies the run and its vertices into the plan under a new code; broadcasts only on success.
[[nodiscard]] int CopiaTramoProducto(const char *codigo, char nuevoCodigo[kTamCodigoTramoProducto],
                                     const char *idPlano);
// Deletes the run with its vertices, or every run of the plan for an empty code, in one
// transaction; broadcasts in any case.
[[nodiscard]] int BorraTramoProducto(const char *idPlano, const char *codigo);
// BorraTramoProducto on the first selected run (the selection is not changed); 0 without one.
[[nodiscard]] int BorraTramoProductoSeleccionado(const char *idPlano);
// Gives every listed run the reference, its type and the units (-1 keeps each run's units),
// stopping at the first failure; the broadcast goes out with the hidden window's reaction off.
[[nodiscard]] int ActualizaTramosProducto(const char *idPlano, Lista *tramos, const char *codRef,
                                          const char *nombreRef, int32_t unidades);
// Height of each listed run and its vertices, in list order; the first non-zero status, else 0.
[[nodiscard]] int PonAlturaTramosProducto(Lista *tramos, double z);
// Every vertex of the plan's runs moves by (-dx, -dy). 0 (also without a data module), -1 when
// the vertices could not be moved (none moved).
[[nodiscard]] int DesplazaTramosProductoPlano(const char *idPlano, double dx, double dy);
// Every vertex of the plan's runs scaled about the plan's origin.
[[nodiscard]] int EscalaTramosProductoPlano(const char *idPlano, double factor);
// Moves each selected run so that its first vertex lies on X = valor ('X'/'x') or Y = valor
// ('Y'/'y'); -4 (nothing changed) for any other letter; the first failure.
[[nodiscard]] int AlineaTramosProductoSeleccionados(double valor, char eje);
// Takes back the run's last vertex: the remaining count, with the new last vertex written to
// `punto` (untouched when none remains); a negative status on failure.
[[nodiscard]] int BorraUltimoVerticeTramoProducto(const char *codigo, Punto *punto);

// --- Hit test ---
// The run of the plan nearest to the point in the pixels of that plan's view, when at most 15
// pixels away: its code in `codigo` (an empty text otherwise; a run with fewer than two vertices is
// never found; of runs at the same distance the one with the smaller code). 0, or -1 when the runs
// cannot be read.
int BuscaTramoProductoEnPunto(const Plano *plano, Punto punto, char codigo[kTamCodigoTramoProducto]);

// --- Polyline helpers ---
// Minimum distance in pixels from the point to the polyline of n points; 100000000.0 when n < 2.
double DistanciaPuntoPolilineaPixeles(POINT punto, const POINT *puntos, int32_t n);
// Length of segment i, from point i to point i + 1.
double LongitudSegmentoPolilinea(const Punto *puntos, int32_t i);
// The point at that distance along the polyline: 0 found; 1 (out untouched) when the polyline is
// not longer than the distance, n < 2 or an argument is null.
int PuntoADistanciaPolilinea(const Punto *puntos, int32_t n, double distancia, Punto *punto);
