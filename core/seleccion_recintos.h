// The program-wide selection of elements of the plan geometry window: a Lista of borrowed Recinto
// pointers of the plan being edited (emptying it frees nodes only). It does not exist until the
// first LimpiaSeleccion, SeleccionaSoloRecinto or rectangle selection. Also the operations on the
// single selected element (copy, move) and the deletion of the selection. Main thread only.
#pragma once

#include <cstdint>

struct Lista;
struct Plano;
struct Recinto;

Lista *ObtenSeleccion();
int32_t CuentaSeleccion();
// The former count; the list is replaced by a new empty one.
int32_t LimpiaSeleccion();
// Destroys the selection (nodes only) and leaves none, as before the first LimpiaSeleccion.
void LiberaSeleccion();
// True when the list is non-empty and holds this very pointer.
bool EstaRecintoEnLista(const Recinto *recinto, Lista *lista);
// LimpiaSeleccion, then the element alone; the new count.
int32_t SeleccionaSoloRecinto(Recinto *recinto);
// Removes the element when selected, else inserts it after the list's cursor; the new count. No
// change (0) while the selection does not exist.
int32_t AlternaSeleccionRecinto(Recinto *recinto);
int32_t DeseleccionaRecinto(Recinto *recinto);
// The selected element when exactly one is selected, else null.
Recinto *ObtenSeleccionUnica();
// Inserts after the cursor every element of the plan not on a hidden layer, not yet selected and
// wholly inside the rectangle {left, top, right, bottom}; the number added. Creates the list.
int32_t AnnadeRecintosEnRectangulo(const Plano *plano, const double rectangulo[4]);
int32_t SeleccionaRecintosEnRectangulo(const Plano *plano, const double rectangulo[4]);
// Takes every selected element that is in the plan out of it and frees it; each deleted evacuation
// route lowers the plan's route count while it is above 0. The selection is then emptied. 1 when any
// element was deleted, else 0.
int BorraSeleccion(Plano *plano);

// A copy of the single selected element (count, type, layer, closed flag) moved by (dx, dy) metres,
// its pixels those of the original moved by (dpx, dpy) pixels; null when not exactly one element
// is selected or memory is short.
Recinto *CopiaRecintoSeleccionado(double dx, double dy, int32_t dpx, int32_t dpy);
// Moves the points and every pixel entry (closing one included) of the single selected element.
// False, the element where it was, when memory is short for the point list a drawing element moved
// out of its slot's range needs; true otherwise (also when no single element is selected).
[[nodiscard]] bool MueveRecintoSeleccionado(double dx, double dy, int32_t dpx, int32_t dpy);
