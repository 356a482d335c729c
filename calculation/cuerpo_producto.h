// The body of a device that carries signs, as the plans draw it: a small box seen from above,
// tilted and turned by the product's orientation, whose faces 1, 2, 4, 8 and 16 may carry signs
// (face 32, the back, never does). The sign zones take each sign's position (the face centre) and
// viewing direction (the face normal) from here, and the products window draws the same body.
//
// Plan coordinates in metres, angles in radians. The body keeps a minimum size on the screen:
// its half-length is never below 6 pixels of the plan's view (12 with the monochrome flag, set
// for the report pictures), its half-width and depth never below 2 pixels, so the face centres
// depend slightly on the view and on the flag. The plan must have a view (a non-zero scale);
// without one the body keeps its base size.
#pragma once

#include "core/punto.h"

#include <cstdint>

struct FichaRotulo;
struct Plano;
struct ProductoColocado;

// Base sizes of the body: half-length, half-width, depth (metres).
inline constexpr double SemilargoCuerpo = 0.165;
inline constexpr double SemianchoCuerpo = 0.0475;
inline constexpr double FondoCuerpo = 0.0335;

// The scaled body sizes for the plan's view.
void ObtenMedidasProducto(const Plano *plano, double *semilargo, double *semiancho, double *fondo,
                          int32_t monocromo);
// 2 when one of faces 2, 4 and one of faces 8, 16 may carry a sign; 1 when only faces 8 or 16
// may; 0 otherwise (also for a null product).
int32_t ObtenTipoMontajeRotulos(const ProductoColocado *producto);
// The closed base outline (5 points) of the product's mounting kind, scaled, unturned.
void CalculaContornoBase(const Plano *plano, const ProductoColocado *producto, Punto contorno[5],
                         int32_t monocromo);
// The points turned by the product's orientation (about z by a2, x foreshortened by cos a1, about
// z by a3, with the angles of CalculaAngulosEjesProducto; all 0 when its reference is not loaded).
void ProyectaPuntosProducto(const Punto *entrada, Punto *salida, ProductoColocado *producto, int32_t n);
// The points moved by the plan projection of a height along the product's tilted axis.
void ElevaPuntosProducto(const Punto *entrada, Punto *salida, double altura, ProductoColocado *producto,
                         int32_t n);
// The polygon of a face (5 points, the last repeating the first) in the body's frame, centred on
// the body origin. False for a face code other than 1, 2, 4, 8, 16, 32 or a null product.
bool CalculaPoligonoCara(const Plano *plano, ProductoColocado *producto, Punto poligono[5], int32_t monocromo,
                         int32_t cara);
// The body centre in the same frame: the mean of the six face centroids.
Punto CalculaCentroProducto(const Plano *plano, ProductoColocado *producto, int32_t monocromo);
// The polygon index of corner 1 … 4 of the face; -1 for another corner number or face.
int32_t ObtenIndiceEsquina(int32_t esquina, int32_t cara);
// A face corner in plan coordinates (the body centred on the product's position). False for a bad
// face or corner number.
bool ObtenEsquinaCara(const Plano *plano, ProductoColocado *producto, int32_t cara, Punto *esquina,
                      int32_t monocromo, int32_t numero);
// The face centre in plan coordinates: the mean of its four corners. False for a bad face.
bool CalculaCentroCara(const Plano *plano, ProductoColocado *producto, int32_t cara, int32_t monocromo,
                       Punto *centro);
// The face's unit normal in plan axes (x, y, z): the local normal with its vertical component
// negated, turned by GiraPunto3D with the product's angles. False (and (0, 0, 0)) for a bad face.
bool CalculaNormalCara(int32_t cara, ProductoColocado *producto, double normal[3]);
// The face's "up" direction in plan axes: the local up turned by GiraPunto3D with the first angle
// negated. False (and (0, 0, 0)) for a bad face.
bool CalculaArribaCara(int32_t cara, ProductoColocado *producto, double arriba[3]);

// A product's whole body worked out once, for drawing every face and corner of it without working
// out the reference, the angles and the turns again: the turned base outline, the outline raised
// by the depth, the body centre (as CalculaCentroProducto), the product's position and angles.
// The faces and angles taken from it are the very values of the per-face functions.
struct CuerpoProducto {
  Punto base[5] = {};
  Punto techo[5] = {};
  Punto centro = {};
  double x = 0.0, y = 0.0;
  double a1 = 0.0, a2 = 0.0, a3 = 0.0;
};
// False (and the body left as it was) for a null product or body.
bool CalculaCuerpoProducto(const Plano *plano, ProductoColocado *producto, int32_t monocromo,
                           CuerpoProducto *cuerpo);
// A face's polygon in plan coordinates, the body centred on the product's position: the points of
// CalculaPoligonoCara moved by the product's position less CalculaCentroProducto. False for a face
// code other than 1, 2, 4, 8, 16, 32.
bool ObtenPoligonoCaraCuerpo(const CuerpoProducto &cuerpo, int32_t cara, Punto poligono[5]);
// The angles of CalculaAngulosCaras from the body's angles.
void CalculaAngulosCarasCuerpo(const CuerpoProducto &cuerpo, double angulos[6]);

// The angle of each face (order 1, 2, 4, 8, 16, 32), each folded into [0, π]: the face with the
// smallest angle faces the viewer above the plan, one of π/2 is seen edge-on.
void CalculaAngulosCaras(ProductoColocado *producto, double angulos[6]);
// The six faces sorted by ascending angle (stable: among equal angles the order 1 … 32 stays).
void OrdenaCarasPorAngulo(const double angulos[6], int32_t caras[6], double ordenados[6]);
// One face's angle; 0.0 for a null product or another code.
double ObtenAnguloCara(ProductoColocado *producto, int32_t cara);

// Pixel lengths of the scaled half-length and half-width (each at least 2).
void ObtenMedidasProductoPixeles(const Plano *plano, int32_t monocromo, int32_t medidas[2]);
// The half sizes (metres) of a sign sheet, scaled up with the body's rule: the half-width at least
// the plan length of 6 pixels (12 monochrome), each at least 2 pixels. Both 0 without a sheet.
void CalculaSemidimensionesPictograma(const Plano *plano, double *semiancho, double *semialto,
                                      int32_t monocromo, const FichaRotulo *ficha);

// The sign panel of a face (1, 2, 4, 8, 16) in plan coordinates, 5 points: the whole grown outline
// raised above the body for face 1, a strip standing outside the body along its side for the
// others. False for another face code or a null product.
bool CalculaPoligonoRotulo(const Plano *plano, ProductoColocado *producto, Punto poligono[5],
                           int32_t monocromo, int32_t cara);

// The face edge on which the face's pictogram stands, moved `separacion` metres outwards, and the
// angle of the outward perpendicular. False for a bad face.
bool CalculaBordePictograma(const Plano *plano, ProductoColocado *producto, int32_t cara, int32_t monocromo,
                            double *angulo, Punto borde[2], const double normal[3], const double arriba[3],
                            double separacion);

// Where a face's pictogram goes: anchor code (always 1), reference corner, width and height
// (metres) and rotation in [0, 2π).
struct ColocacionPictograma {
  int32_t anclaje = 1;
  double esquinaX = 0.0, esquinaY = 0.0;
  double ancho = 0.0, alto = 0.0;
  double rotacion = 0.0;
};
// False for a bad face or a null product.
bool CalculaColocacionPictograma(const Plano *plano, ProductoColocado *producto, int32_t cara,
                                 ColocacionPictograma *colocacion, int32_t monocromo);
// The pictogram's rectangle: P0 the corner, P1 = P0 + width along the rotation, P2 = P1 + height
// to its right, P3 = P0 + the same; grown by `margen` metres on every side.
void CalculaRectanguloPictograma(const ColocacionPictograma &c, double margen, Punto rectangulo[4]);
