// The edits that the product placement palette applies at once to the current placement reference
// (RefUbicacion) and to the products selected in the products plan window, writing each changed
// product to the project database: height and position typed with Enter, ceiling or wall mounting,
// the central supply, the generic sign label, the sign faces and rotation (sign dialog), the change
// of reference of the selection and the placed-product editor. The palette calls these from its
// handlers and keeps the parts that are its own (focus, showing the reference, marking buttons,
// the products list window, the coverage drawing).
//
// A failed database write puts the product back, shows message 512 and stops the walk; products
// written before stay changed and the refreshes still run.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QWidget;
struct ProductoColocado;

enum class CampoEdicion : uint8_t {
  Altura, // CoordenadaZ, message 576
  X,      // CoordenadaX, message 573
  Y,      // CoordenadaY, message 574; misplaced heading 1608
};

// What a typed field did.
struct ResultadoEdicionCampo {
  bool numero = false;  // false: the text was no number (the message was shown)
  int32_t escritos = 0; // products written successfully
  bool fallo = false;   // a database write failed (the walk stopped)
  bool iluminacionRefrescada = false;
  std::string malColocadas; // reference names outside every area, joined by ","
};

// Calls that the edits make into the rest of the program, replaceable for tests: the lighting
// refresh (both grids invalidated, point illuminances recalculated).
struct FuncionesEdicionSeleccion {
  std::function<void()> refrescaIluminacion;
};
void PonFuncionesEdicionSeleccion(FuncionesEdicionSeleccion funciones);

// The database failure message of the product edits (string 512 with the temporary folder and
// the project database's file name).
void MuestraFalloBaseProductos(QWidget *propietario);

// The coverage of a product drawn again in the products window: only while the palette's coverage
// box is checked and the product's reference is calculable.
void RedibujaCoberturaProducto(const ProductoColocado *producto);

// The lighting refresh of the edits.
void RefrescaIluminacionEdicion();

// Enter in the height, x or y edit of the palette with its text (commas read as full stops).
// `propietario` owns the message boxes.
ResultadoEdicionCampo EditaCampoSeleccion(CampoEdicion campo, const QString &texto, QWidget *propietario);

// Ceiling (false) or wall (true) mounting of the current reference, the current product and the
// multi-selection.
void ColocaSeleccionMontaje(bool pared);

// The central supply of the selected products of type 5 and of the reference. Products written.
int32_t CambiaCentralizadaSeleccion(bool marcada, QWidget *propietario);

// The generic sign label of the selected products whose reference has no signs of its own, and of
// the reference. Products written.
int32_t CambiaRotuloGenericoSeleccion(bool marcada, QWidget *propietario);

// The sign dialog on the first selected product (or the reference); on OK the faces and beta go to
// every selected product and the reference. The dialog's result (0 when nothing to show).
int MueveRotuloProductos(QWidget *propietario);

// After the products list window gave a name (and code, possibly null): the reference takes it
// with its sign and type values, then question 1122 (one item selected) or 587 asks whether the
// selection changes too. True when it was answered Yes.
bool CambiaReferenciaSeleccionada(const char *codigo, const char *nombre, QWidget *propietario);

// The placed-product editor on the products plan window's current product; on OK the product
// becomes the reference, the lighting is refreshed, the plan marked modified and the lists
// refreshed. The editor's result (0 when not opened).
int EditaProductoSeleccionado(QWidget *propietario);
