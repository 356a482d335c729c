// With signage on, the products window draws the pictogram of every sign, and the back end keeps
// the texts of those pictures (their measures and glyph masks) from one repaint to the next. After
// each change a user makes (zoom, pan, a sign turned or moved, the selection, signage off and on)
// the window's buffer must be exactly the picture drawn from nothing on a new bitmap, whose back
// end has kept nothing.
#include "ventana_productos_prueba.h"

#include "core/caras_rotulo.h"
#include "core/paleta_colores.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/form_ven_recintos.h"
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

class RepintadoSennalizacion : public VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    ASSERT_NO_FATAL_FAILURE(PreparaBaseProductos("('LUZ', 'K1', 0, 0)"));
    ContestaCajas();
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 8, 8);
    Proyecto *proyecto = ObtenProyecto();
    proyecto->sennalizacion = new IndicadorSennalizacion{4, 1};
    proyecto->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
    AbreVentanaProductos(420, 360);
    v->ActualizaVista();
    // Signs at several turns, on the ceiling and on a wall, the same turn at several places.
    for (int k = 0; k < 10; ++k) {
      ProductoColocado *p = CreaProductoColocado();
      p->referencia = "LUZ";
      p->codigoReferencia = "K1";
      p->x = 1.0 + 0.7 * k;
      p->y = k % 2 == 0 ? 2.0 : 5.5;
      p->z = 2.5;
      p->alfa = k % 3 == 0 ? AlfaPared : 0.0;
      p->gamma = 0.5 * (k % 4);
      p->numRotulos = 1;
      p->carasPosibles = 1;
      p->carasConRotulo = 1;
      p->tablaRotulos = CreaTablaCarasRotulo();
      p->tablaRotulos->caras[0].codigoRotulo = 7;
      ListaAnnade(Plan()->productos, p);
      productos.push_back(p);
    }
  }
  void TearDown() override {
    CierraVentanaProductos();
    VentanaProductosPrueba::TearDown();
  }

  // The rows in which the window's buffer differs from the window drawn on a new bitmap of its
  // size, on the plan windows' grey ("" when none).
  std::string FilasDistintasDeUnDibujoNuevo() {
    const MapaBits &bufer = v->ObtenBufer();
    MapaBits nuevo(bufer.Ancho(), bufer.Alto());
    nuevo.Rellena(0x00C0C0C0);
    ObtenPaletaColores().Selecciona(nuevo.Contexto());
    v->DibujaVentana(nuevo.Contexto(), RECT{0, 0, nuevo.Ancho(), nuevo.Alto()});
    ObtenPaletaColores().Restaura(nuevo.Contexto());
    std::string filas;
    for (int y = 0; y < nuevo.Alto(); ++y)
      if (std::memcmp(bufer.Fila(y), nuevo.Fila(y), static_cast<size_t>(nuevo.Ancho()) * 4) != 0)
        filas += std::to_string(y) + " ";
    return filas;
  }
  std::string Bufer() {
    const MapaBits &b = v->ObtenBufer();
    return std::string(reinterpret_cast<const char *>(b.Fila(0)),
                       static_cast<size_t>(b.BytesPorFila()) * b.Alto());
  }

  std::vector<ProductoColocado *> productos;
};

TEST_F(RepintadoSennalizacion, CadaCambioRepintaIgualQueUnDibujoNuevo) {
  auto repinta = [&] {
    v->Invalida();
    v->PintaSiPendiente();
  };
  repinta();
  ASSERT_EQ(FilasDistintasDeUnDibujoNuevo(), "") << "first repaint";
  repinta();
  ASSERT_EQ(FilasDistintasDeUnDibujoNuevo(), "") << "the same picture again";
  const struct {
    const char *cambio;
    std::function<void()> aplica;
  } cambios[] = {
      {"zoom in",
       [&] {
         v->ZoomRueda(120, POINT{Px(4), Py(4)});
       }},
      {"pan by whole pixels", [&] { v->DesplazaVista(9, -4); }},
      {"a sign turned", [&] { productos[2]->gamma += 0.25; }},
      {"a sign put on the wall", [&] { productos[4]->alfa = AlfaPared; }},
      {"a sign moved less than a pixel", [&] { productos[5]->x += 0.011; }},
      {"a sign selected", [&] { (void)v->AnnadeSeleccionProducto(productos[6]); }},
      {"signage off", [] { ObtenProyecto()->sennalizacion->activo = 0; }},
      {"signage on", [] { ObtenProyecto()->sennalizacion->activo = 1; }},
      {"zoom out",
       [&] {
         v->ZoomRueda(-120, POINT{Px(3), Py(5)});
       }},
  };
  for (const auto &c : cambios) {
    SCOPED_TRACE(c.cambio);
    const std::string antes = Bufer();
    c.aplica();
    repinta();
    EXPECT_NE(Bufer(), antes) << "the change does not show";
    EXPECT_EQ(FilasDistintasDeUnDibujoNuevo(), "");
  }
}

} // namespace
