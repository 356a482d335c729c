// The modal showing of the product dialogs (change quantity, substitution, coverage distances from
// the palette) goes through one function, so that tests answer a dialog without its modal loop: a
// hook, when set, gets the dialog ready to be shown and gives its result instead. Main thread only.
#pragma once

#include <functional>

class QDialog;

// exec() of the dialog, or the hook's answer while a hook is set.
int EjecutaDialogoProductos(QDialog &dialogo);
void PonGanchoDialogoProductos(std::function<int(QDialog &)> gancho);
