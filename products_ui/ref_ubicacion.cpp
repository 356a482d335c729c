/*
 * Keeps one product record as the program-wide template for placing, and refreshes a registered
 * palette when that record is replaced or emptied. The record is filled from an existing product
 * or from a run, and both ways first free the strings and sign table it owned. Whether it counts
 * as empty depends solely on its reference name being null. Fields changed directly through the
 * returned pointer do not refresh the palette.
 */
#include "products_ui/ref_ubicacion.h"

#include "core/producto_colocado.h"
#include "core/caras_rotulo.h"
#include "core/punto.h"
#include "core/referencia_catalogo.h"
#include "core/tramos_producto.h"
#include "database/modulo_datos_oledb.h"
#include "products_ui/form_paleta_productos.h"
#include "interfaz/form_paleta_control.h"

#include <algorithm>
#include <cstring>

namespace {

struct EstadoRefUbicacion {
  TFormPaletaControl *paleta = nullptr;
  ProductoColocado producto;
};

// The state is built on first use, so callers do not depend on the start-up order of other static
// objects.
EstadoRefUbicacion &Estado() {
  static EstadoRefUbicacion estado;
  return estado;
}

// Frees what the embedded record owns.
void LiberaTextos(ProductoColocado &p) {
  p.referencia.reset();
  p.codigoReferencia.reset();
  LiberaTablaCarasRotulo(p.tablaRotulos);
  p.tablaRotulos = nullptr;
}

} // namespace

void RefUbicacion::Notifica() {
  if (Estado().paleta) Estado().paleta->Actualiza();
}

// A newly set palette is refreshed at once; passing null detaches it, and later notifications do
// nothing.
void RefUbicacion::PonPaleta(TFormPaletaControl *paleta) {
  Estado().paleta = paleta;
  Notifica();
}

TFormPaletaControl *RefUbicacion::ObtenPaleta() { return Estado().paleta; }

ProductoColocado *RefUbicacion::ObtenProducto() {
  ProductoColocado &p = Estado().producto;
  return p.referencia.has_value() ? &p : nullptr;
}

// The numeric fields keep their old values, which readers do not see because ObtenProducto then
// returns null.
void RefUbicacion::Vacia() {
  LiberaTextos(Estado().producto);
  Notifica();
}

void RefUbicacion::PonDesdeProducto(const ProductoColocado *producto) {
  if (!producto) {
    Vacia();
    return;
  }
  ProductoColocado &r = Estado().producto;
  // A caller may pass back the pointer it got from ObtenProducto. Freeing first would then wipe
  // the source before it was copied, so this case only notifies.
  if (producto == &r) {
    Notifica();
    return;
  }
  LiberaTextos(r);
  r.tamano = kTamProductoColocado;
  r.referencia = producto->referencia;
  r.codigoReferencia = producto->codigoReferencia;
  r.x = producto->x;
  r.y = producto->y;
  r.z = producto->z;
  r.alfa = producto->alfa;
  r.beta = producto->beta;
  r.gamma = producto->gamma;
  r.numRotulos = producto->numRotulos;
  r.tipo = producto->tipo;
  r.centralizada = producto->centralizada;
  r.carasPosibles = producto->carasPosibles;
  r.carasObligadasEmergencia = producto->carasObligadasEmergencia;
  r.carasConRotulo = producto->carasConRotulo;
  r.carasObligadasSegunda = producto->carasObligadasSegunda;
  r.carasFijas = producto->carasFijas;
  // At most 37 characters and the terminating zero.
  std::memset(r.idColocado, 0, sizeof r.idColocado);
  std::memcpy(r.idColocado, producto->idColocado, strnlen(producto->idColocado, 37));
  // The record needs a table of its own, since LiberaTextos will free it later.
  r.tablaRotulos = CopiaTablaCarasRotulo(producto->tablaRotulos);
  Notifica();
}

void RefUbicacion::PonDesdeTramo(const char *codigoTramo) {
  // A null run code and an unknown reference take the same path: the template is emptied.
  const ReferenciaCatalogo *k = codigoTramo ? ObtenReferenciaTramoProducto(codigoTramo) : nullptr;
  if (!k) {
    Vacia();
    return;
  }
  ProductoColocado &r = Estado().producto;
  LiberaTextos(r);
  r.tamano = kTamProductoColocado;
  r.referencia = k->Referencia;
  // LiberaTextos has already cleared the code, so a reference without codes leaves it null.
  if (k->Codigos.has_value()) r.codigoReferencia = k->Codigos;
  Punto vertice{0, 0};
  (void)ObtenPrimerVerticeTramoProducto(codigoTramo, &vertice); // a run without vertices stands at (0, 0)
  r.x = vertice.x;
  r.y = vertice.y;
  r.z = ObtenAlturaTramoProducto(codigoTramo);
  r.alfa = r.beta = r.gamma = 0.0;
  // Only the low 16 bits are kept, to fit the narrower field.
  r.numRotulos = static_cast<int16_t>(ObtenNumRotulosReferencia(k) & 0xFFFF);
  r.tipo = static_cast<uint16_t>(k->TipoDpOrbel);
  r.centralizada = 0;
  r.carasPosibles = static_cast<uint16_t>(k->PosiblePosicionRotulo & 0xFFFF);
  Notifica();
  // The palette's units edit shows the run's units.
  if (TFormPaletaProductos *paleta = ObtenPaletaProductos(); paleta && ModuloDatosOLEDB)
    paleta->PonUnidadesTramo(ModuloDatosOLEDB->ObtenUnidadesTramo(codigoTramo));
}
