// Orientation geometry of a placed luminaire: the turn of a point by three plane rotations, the
// three orientation angles of a product's axes, the correction of a measuring direction by the
// reference's measuring rotation, and the offset of the light emission point from the mounting
// point. Angles in radians; the reference's GiroMedidasPhy/Theta/Beta are stored in degrees.
// Offsets in metres.
#pragma once

struct ProductoColocado;

// Results of the product-orientation operations below. On a failure their outputs stay 0.
enum EstadoOrientacionProducto : int {
  ORIENTACION_OK = 0,
  ORIENTACION_ARGUMENTO_NULO = -1,
  ORIENTACION_SIN_REFERENCIA = -2, // the product's reference is not loaded
};

// Turns (x, y, z): about z by a2, then in the (y, z) plane by a1, then about z by a3.
void GiraPunto3D(double x, double y, double z, double a1, double a2, double a3, double *xs, double *ys,
                 double *zs);

// The three angles of the product's axes after the reference's measuring rotation and the
// placement angles. ORIENTACION_ARGUMENTO_NULO for a null product. The outputs are set to 0 first
// (a null output is skipped).
int CalculaAngulosEjesProducto(ProductoColocado *producto, double *angulo1, double *angulo2, double *angulo3);
// Turns a direction (polar angle from +z, azimuth) back by the reference's measuring rotation,
// in place. ORIENTACION_ARGUMENTO_NULO for a null product or output.
int CorrigeDireccionGiroMedidas(ProductoColocado *producto, double *polar, double *azimut);
// The offset of the emission point: (0, 0, 0) when the reference's DistanciaAmarreEmision is
// exactly 0. ORIENTACION_ARGUMENTO_NULO for a null product. Outputs set to 0 first.
int CalculaDesplazamientoEmision(ProductoColocado *producto, double *dx, double *dy, double *dz);
