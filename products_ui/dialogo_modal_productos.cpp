/*
 * Shows a product dialog with exec(), or, while a hook is stored, returns the hook's answer
 * without starting the modal loop here.
 */
#include "products_ui/dialogo_modal_productos.h"

#include <QDialog>

namespace {
std::function<int(QDialog &)> &Gancho() {
  static std::function<int(QDialog &)> gancho;
  return gancho;
}
} // namespace

int EjecutaDialogoProductos(QDialog &dialogo) {
  if (Gancho()) {
    dialogo.setResult(0);
    return Gancho()(dialogo);
  }
  return dialogo.exec();
}

void PonGanchoDialogoProductos(std::function<int(QDialog &)> gancho) { Gancho() = std::move(gancho); }
