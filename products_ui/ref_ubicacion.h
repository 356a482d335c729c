// RefUbicacion: the program's current placement reference, the catalogue reference with the
// position, height and orientation that the next product placed on the plan takes. It holds one
// embedded placed product (empty while its reference name is null) and the palette to notify after
// every change. The products window, the product dialogs and the catalogue link read and change it.
// Lives from start to exit; emptied when the program's state is released. Main thread only.
#pragma once

struct ProductoColocado;
class TFormPaletaControl;

class RefUbicacion {
public:
  // Sets or clears the palette whose Actualiza runs after every change below.
  static void PonPaleta(TFormPaletaControl *paleta);
  static TFormPaletaControl *ObtenPaleta();
  // The embedded record, or null while the reference is empty. Callers change its fields in place.
  static ProductoColocado *ObtenProducto();
  // The reference becomes a copy of the product (name, code, position, angles, sign count, type,
  // supply, face masks, identifier and sign table; not the serial number). Null empties it.
  static void PonDesdeProducto(const ProductoColocado *producto);
  // Frees the name, the code and the sign table, leaving them null.
  static void Vacia();
  // The product of a marker-light run: its reference, first vertex and height, no orientation, no
  // signs table; emptied when the run's reference is unknown.
  static void PonDesdeTramo(const char *codigoTramo);

private:
  static void Notifica();
};
