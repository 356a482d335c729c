// The products window of the work area for the tests of the plan editor and of the product tools:
// the current plan with the test project's database and its products, the work area in a panel,
// the products mode active and the view window {0, 10, 10, 0}.
#pragma once

#include "plano_editor_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/rejilla_calculo.h"
#include "comun/proyecto_prueba.h"
#include "core/producto_colocado.h"
#include "core/referencias_producto.h"
#include "core/tramos_producto.h"
#include "database/modulo_datos_oledb.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "products_ui/ref_ubicacion.h"

#include <QWidget>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace plano_editor_prueba {

class VentanaProductosPrueba : public PlanoEditorPrueba {
protected:
  // The plan named "PLANO-DE-PRUEBA", the calculation grids, and the test project's database with
  // the products of `filas` ("('REF', 'CODE', type, 0), ...").
  void PreparaBaseProductos(const char *filas) {
    std::strcpy(Plan()->identificador, "PLANO-DE-PRUEBA");
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba());
    ASSERT_NO_FATAL_FAILURE(InsertaProductosPrueba(filas));
  }
  // The plan of the products window's tests: the database with the references LUZ, SOLO, NOCALC
  // and BALIZA (types 0, 1, 3 and 4; codes K1 to K4), the boxes answered as ContestaCajas says and
  // a calculation area of 8 × 8 m from the origin.
  void PreparaPlanoProductos() {
    ASSERT_NO_FATAL_FAILURE(
        PreparaBaseProductos("('LUZ', 'K1', 0, 0), ('SOLO', 'K2', 1, 0), ('NOCALC', 'K3', 3, 0), "
                             "('BALIZA', 'K4', 4, 0)"));
    ContestaCajas();
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 8, 8);
  }
  // No box recorded yet; each box is answered with `respuesta` while it is set, else with its
  // default button.
  void ContestaCajas() {
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje(
        [this](const CajaMensajeMostrada &c) { return respuesta ? respuesta : BotonPorDefectoCaja(c.tipo); });
  }
  // The work area in a shown panel of that size, its products window active on the view window
  // {0, 10, 10, 0} (not yet brought up to date).
  void AbreVentanaProductos(int ancho = 800, int alto = 600) {
    panel = std::make_unique<QWidget>();
    panel->resize(ancho, alto);
    trabajo = new TFormTrabajo(panel.get());
    panel->show();
    ConectaAreaTrabajo();
    trabajo->ActivaModoProductos();
    v = trabajo->ObtenVentanaProductos();
    PonVentanaVistaPlano(0, 10, 10, 0);
  }
  // A product of the catalogue reference placed through the window at a plan point, 2.5 m high.
  ProductoColocado *ColocaProducto(const char *nombre, const char *codigo, double x, double y) {
    ProductoColocado ref;
    ref.referencia = nombre;
    ref.codigoReferencia = codigo;
    ref.z = 2.5;
    ref.tipo = static_cast<uint16_t>(ObtenTipoReferencia(codigo, nombre));
    RefUbicacion::PonDesdeProducto(&ref);
    ProductoColocado *p = v->AnnadeProductoColocado(Px(x), Py(y));
    EXPECT_NE(p, nullptr) << nombre;
    return p;
  }
  // The same, added to the selection.
  ProductoColocado *ColocaSeleccionado(const char *nombre, const char *codigo, double x, double y) {
    ProductoColocado *p = ColocaProducto(nombre, codigo, x, y);
    if (p) (void)v->AnnadeSeleccionProducto(p); // a new product: added
    return p;
  }
  // A run of the marker light BALIZA (code K4), 0.5 m high, on the plan with its vertices, straight
  // into the database; its code.
  std::string Tramo(std::initializer_list<Punto> vertices, int32_t unidades) {
    char codigo[kTamCodigoTramoProducto] = {};
    EXPECT_EQ(CreaTramoProducto(codigo, Plan()->identificador, "K4", "BALIZA", 4, unidades, nullptr, 0.5), 0);
    for (const Punto &p : vertices) EXPECT_EQ(ModuloDatosOLEDB->InsertaVerticeTramo(codigo, -1, p.x, p.y), 0);
    return codigo;
  }
  // The panel closed and the services and grids the window used released.
  void CierraVentanaProductos() {
    panel.reset();
    PonServiciosEditorPlano({});
    PonFuncionesInterfazCalculo({});
    PonFuncionesInterfazDXF({});
    LiberaRejillasCalculo();
  }

  std::unique_ptr<QWidget> panel;
  TFormTrabajo *trabajo = nullptr;
  TFormVenProductos *v = nullptr;
  // The button every message box answers while not 0.
  int respuesta = 0;
};

} // namespace plano_editor_prueba
