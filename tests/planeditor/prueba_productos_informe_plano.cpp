// The report pictures of the products window over a real project database: the numbering of
// products, runs and marker lights as the report's lists number them, the report's minimum disc
// sizes, the exits (printed situation plans only, with signage on), the element colours of both
// variants, and a plan without elements.
#include "ventana_productos_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/rejilla_calculo.h"
#include "comun/productos_plano_prueba.h"
#include "comun/proyecto_prueba.h"
#include "core/colores_editor.h"
#include "core/gestor_proyectos.h"
#include "core/proyecto.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/tramos_producto.h"
#include "database/modulo_datos_oledb.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/contexto_dispositivo.h"
#include "platform/destino_registro.h"

#include <QWidget>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

class PlanoProductosInforme : public VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    ASSERT_NO_FATAL_FAILURE(
        PreparaBaseProductos("('LUZ', 'K1', 0, 0), ('SOLO', 'K2', 1, 0), ('BALIZA', 'K4', 4, 0)"));
    ContestaCajas();
    AbreVentanaProductos();
  }
  void TearDown() override {
    CierraVentanaProductos();
    VentanaProductosPrueba::TearDown();
  }

  // A placed product of the reference, in the plan and in the database.
  ProductoColocado *Producto(const char *nombre, const char *codigo, uint16_t tipo, double x, double y) {
    ProductoColocado *p = AnnadeProductoPrueba(Plan(), nombre, codigo);
    p->tipo = tipo;
    p->x = x;
    p->y = y;
    RegistraProductoPrueba(p, Plan());
    return p;
  }
  // Both report renderers as the callers call them, into a 2000 × 2000 rectangle (200 px per m).
  std::vector<LlamadaDibujo> DibujaInforme(bool imagen) {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    const RECT r{0, 0, 2000, 2000};
    if (imagen)
      v->DibujaPlanoProductosImagen(dc, &r);
    else
      v->DibujaPlanoProductosInforme(dc, &r);
    v->DibujaTramosProductoInforme(dc, Plan(), &r);
    return registro.Llamadas();
  }
  static std::map<int, POINT> Numeros(const std::vector<LlamadaDibujo> &llamadas) {
    std::map<int, POINT> n;
    for (const LlamadaDibujo &l : llamadas)
      if (l.operacion == "Texto") n[std::stoi(l.texto)] = l.puntos[0];
    return n;
  }
};

// 3 luminaires, 1 place-only item, 2 runs and 4 marker lights: the luminaires and the place-only
// item 1 to 4 (type, then x, then y), the runs 5 and 6 (first vertex x, then y), the marker lights
// 7 to 10 (x, then y). Each number stands beside (right of and below, y up) its own item.
TEST_F(PlanoProductosInforme, NumeraComoLasListasDelInforme) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  struct Item {
    int numero;
    double x, y;
  };
  // Placed out of order so that the list order cannot give the numbers.
  Producto("SOLO", "K2", 1, 1, 1);
  Producto("LUZ", "K1", 0, 7, 8);
  Producto("LUZ", "K1", 0, 2, 8);
  Producto("LUZ", "K1", 0, 2, 4);
  Producto("BALIZA", "K4", 4, 9, 1);
  Producto("BALIZA", "K4", 4, 4, 6);
  Producto("BALIZA", "K4", 4, 4, 2);
  Producto("BALIZA", "K4", 4, 6, 3);
  (void)Tramo({{5, 9}, {8, 9}}, 2);
  (void)Tramo({{3, 9}, {3, 6}}, 3);
  const std::vector<Item> esperados = {{1, 2, 4}, {2, 2, 8}, {3, 7, 8}, {4, 1, 1}, {5, 3, 9},
                                       {6, 5, 9}, {7, 4, 2}, {8, 4, 6}, {9, 6, 3}, {10, 9, 1}};
  const std::map<int, POINT> numeros = Numeros(DibujaInforme(false));
  ASSERT_EQ(numeros.size(), esperados.size());
  for (const Item &e : esperados) {
    ASSERT_TRUE(numeros.count(e.numero)) << e.numero;
    const POINT t = numeros.at(e.numero);
    // Beside its own item: to the right of it, and nearer to it than to any other item.
    EXPECT_GT(t.x, Px(e.x)) << e.numero;
    const Item *cercano = nullptr;
    double mejor = 1e9;
    for (const Item &o : esperados) {
      const double d = std::hypot(t.x - Px(o.x), t.y - Py(o.y));
      if (d < mejor) mejor = d, cercano = &o;
    }
    EXPECT_EQ(cercano->numero, e.numero)
        << "number " << e.numero << " stands " << mejor << " px from item " << cercano->numero;
  }
}

// A marker light's disc is 0.1 m wide but at least 10 pixels, a run's unit disc at least 8
// (the screen keeps 5 for both).
TEST_F(PlanoProductosInforme, DiscosConTamannoMinimoDelInforme) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  Producto("BALIZA", "K4", 4, 5, 5);
  (void)Tramo({{1, 1}, {9, 1}}, 1);
  struct Caso {
    const char *nombre;
    double ventana; // metres of plan across the 2000 pixels
    int baliza, unidad;
  };
  for (const Caso &c :
       {Caso{"200 px/m: 0.1 m is 20 px", 10, 20, 20}, Caso{"2 px/m: the minimums", 1000, 10, 8}}) {
    PonVentanaVistaPlano(0, c.ventana, c.ventana, 0);
    const std::vector<LlamadaDibujo> llamadas = DibujaInforme(false);
    std::vector<int> anchos;
    for (const LlamadaDibujo &l : llamadas)
      if (l.operacion == "Elipse") anchos.push_back(l.puntos[1].x - l.puntos[0].x);
    ASSERT_EQ(anchos.size(), 2u) << c.nombre;
    EXPECT_NEAR(anchos[0], c.baliza, 1) << c.nombre << ": the marker light";
    EXPECT_NEAR(anchos[1], c.unidad, 1) << c.nombre << ": the run's unit";
  }
}

// The elements in orange for the printed situation plan and in black for the picture; the exits
// only in the printed plan, and only with signage on.
TEST_F(PlanoProductosInforme, SalidasYColoresSegunLaVariante) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  AnnadeRectangulo(RECINTO_OBSTACULO, 4, 4, 6, 6);
  if (!Plan()->salidas) Plan()->salidas = CreaListaSalidas();
  ListaAnnade(Plan()->salidas, CreaSalida(0, 5, 0));
  auto cuenta = [](const std::vector<LlamadaDibujo> &ll, COLORREF color) {
    int n = 0;
    for (const LlamadaDibujo &l : ll)
      if ((l.operacion == "Poligono" && (l.estado.brocha.color & 0xFFFFFF) == (color & 0xFFFFFF)) ||
          ((l.operacion == "RellenaRegion" || l.operacion == "PintaRegion") &&
           (l.brocha.color & 0xFFFFFF) == (color & 0xFFFFFF)))
        ++n;
    return n;
  };
  const size_t informeSin = DibujaInforme(false).size();
  const size_t imagenSin = DibujaInforme(true).size();

  Proyecto *p = ObtenProyecto();
  if (!p->sennalizacion) p->sennalizacion = new IndicadorSennalizacion;
  p->sennalizacion->activo = 1;
  if (!p->catalogo) p->catalogo = CreaInfoCatalogo("EUR_710", "Catálogo", "EUR", 2, 1, 0);
  p->catalogo->usaTablasSennalizacion = 1;
  const std::vector<LlamadaDibujo> informe = DibujaInforme(false);
  const std::vector<LlamadaDibujo> imagen = DibujaInforme(true);
  EXPECT_GT(informe.size(), informeSin) << "the exit is drawn in the printed plan";
  EXPECT_EQ(imagen.size(), imagenSin) << "the picture never draws the exits";

  EXPECT_GE(cuenta(informe, 0x02007DFC), 1) << "orange obstacle";
  EXPECT_EQ(cuenta(informe, ColorNegro), 0);
  EXPECT_GE(cuenta(imagen, ColorNegro), 1) << "black obstacle";
  EXPECT_EQ(cuenta(imagen, 0x02007DFC), 0);
}

// Without elements the plan shows only the white origin cross, even with products placed; the
// runs still appear with their numbers, since the callers draw them next.
TEST_F(PlanoProductosInforme, PlanoSinElementosSoloLaCruzYLosTramos) {
  Producto("LUZ", "K1", 0, 2, 2);
  Producto("BALIZA", "K4", 4, 4, 2);
  (void)Tramo({{1, 5}, {9, 5}}, 1);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  const RECT r{0, 0, 2000, 2000};
  v->DibujaPlanoProductosInforme(dc, &r);
  ASSERT_EQ(registro.Llamadas().size(), 2u);
  for (const LlamadaDibujo &l : registro.Llamadas()) {
    EXPECT_EQ(l.operacion, "Linea");
    EXPECT_EQ(l.estado.pluma.color & 0xFFFFFF, 0xFFFFFFu) << "the cross is white";
  }
  // A 1 m cross: 200 pixels at this view.
  EXPECT_NEAR(std::abs(registro.Llamadas()[0].puntos[1].x - registro.Llamadas()[0].puntos[0].x), 200, 1);
  registro.Limpia();
  v->DibujaTramosProductoInforme(dc, Plan(), &r);
  const std::map<int, POINT> numeros = Numeros(registro.Llamadas());
  ASSERT_EQ(numeros.size(), 1u);
  EXPECT_EQ(numeros.begin()->first, 2) << "after the one product that is not a marker light";
}

} // namespace
