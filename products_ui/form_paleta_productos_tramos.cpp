// The placement palette's marker-light runs: the units edit (Enter gives the selected runs the
// reference and the new units), the FIN button that ends the run being drawn, the run editor, and
// the units the products window gives the next run it draws.
#include "core/gestor_proyectos.h"
#include "core/numero_decimal.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "platform/caja_mensaje.h"
#include "platform/ventanas.h"
#include "products_ui/edicion_seleccion.h"
#include "products_ui/form_ed_tramo.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/ref_ubicacion.h"
#include "interfaz/servicios_interfaz.h"

#include <QLineEdit>

#include <cmath>
#include <cstdio>
#include <string>

void TFormPaletaProductos::ConectaTramos() {
  // The products window draws its next run with the units shown here (-1 when none are given).
  connect(edTramoUnidades, &QLineEdit::textChanged, this, ManejadorProtegido(this, [this] {
            if (FormVenProductos) FormVenProductos->PonUnidadesTramoNuevo(ObtenUnidadesTramo());
          }));
}

void TFormPaletaProductos::edTramoUnidadesKeyDown(int tecla) {
  if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return;
  // Read as at most 19 characters.
  const std::string texto = edTramoUnidades->text().toStdString().substr(0, 19);
  const std::optional<double> valor = LeeNumeroCampo(texto, 0.0, kMaxUnidadesTramo);
  if (!valor) {
    (void)MuestraCajaMensaje(this, TextoCadena(1106), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION); // OK only
    edTramoUnidades->selectAll();
    edTramoUnidades->setFocus();
    return;
  }
  const auto unidades = static_cast<int32_t>(std::floor(*valor));
  PonUnidadesTramo(unidades);
  if (ObtenNumTramosProductoSeleccionados() > 0) {
    const ProductoColocado *ref = RefUbicacion::ObtenProducto();
    const Plano *plano = ObtenPlanoActual();
    const char *codigo = ref && ref->codigoReferencia ? ref->codigoReferencia->c_str() : nullptr;
    const char *nombre = ref && ref->referencia ? ref->referencia->c_str() : nullptr;
    if (ActualizaTramosProducto(plano ? plano->identificador : "", ObtenSeleccionTramosProducto(), codigo,
                                nombre, unidades) != 0)
      MuestraFalloBaseProductos(this);
  }
  if (FormVenProductos) {
    FormVenProductos->Invalida();
    FormVenProductos->setFocus();
  }
}

void TFormPaletaProductos::bitbtFinClick() {
  if (FormVenProductos) FormVenProductos->TerminaTramoProducto();
}

int TFormPaletaProductos::EditaTramo() {
  TFormEdTramo editor(this);
  editor.CargaTramo();
  if (QWidget *principal = VentanaPrincipal()) CentraVentana(&editor, principal);
  const int resultado = editor.exec();
  if (resultado != 1) return resultado;
  char primero[kTamCodigoTramoProducto] = {};
  ObtenPrimerTramoProductoSeleccionado(primero);
  RefUbicacion::PonDesdeTramo(primero);
  PonTextoUnidadesTramo(editor.edCantidad->text().toUtf8().constData());
  if (FormVenProductos) FormVenProductos->Invalida();
  if (Plano *plano = ObtenPlanoActual()) plano->modificado = 1;
  return resultado;
}
