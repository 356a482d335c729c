// The signs' vision areas in the products window follow the placement palette: every sign's of
// each category the palette checks while no product is being placed and at most one is selected,
// and the selected signs' whenever the palette shows vision areas at all.
#include "ventana_productos_prueba.h"

#include "comun/listas_catalogo_prueba.h"
#include "comun/productos_plano_prueba.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/gestor_productos.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"
#include "core/referencia_catalogo.h"
#include "platform/contexto_dispositivo.h"
#include "platform/destino_registro.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace plano_editor_prueba;

namespace {

// The wall mounting's tilt as the placement palette stores it.
constexpr double kAlfaPared = 1.5707963267944118;

// A 10 × 8 m room with signage on, and an evacuation sign on a wall luminaire facing the room.
class ZonasVisionProductos : public VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    ASSERT_NO_FATAL_FAILURE(PreparaBaseProductos("('LUM-SALIDA', 'K1', 0, 0)"));
    ContestaCajas();
    Proyecto *proyecto = ObtenProyecto();
    proyecto->sennalizacion = new IndicadorSennalizacion{4, 1};
    VaciaListaFichasRotuloPrueba();
    FichaRotulo *f = AnnadeFichaRotuloPrueba(211, "EVAC", "INT");
    f->AlturaTecnica = 148;
    f->AnchuraTecnica = 297;
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
    Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    Plan()->objetivoSennalizacion->regla = REGLA_FIJA;
    Plan()->objetivoSennalizacion->distanciaVisionFija = 4.0;
    AbreVentanaProductos();
    v->ActualizaVista();
    v->PintaSiPendiente();

    rotulo = Luminaria(5.0, 1.0);
    rotulo->alfa = kAlfaPared;
    PonRotuloEnCaraPrueba(rotulo, 1, 211);
    rotulo->carasPosibles = 1;
    rotulo->numRotulos = 1;
    // A plain luminaire, selected with the sign when a case selects several products.
    otro = Luminaria(2.0, 4.0);
  }
  void TearDown() override {
    ObtenGestorSennalizacion().DestruyeTrazador();
    CierraVentanaProductos();
    VentanaProductosPrueba::TearDown();
  }
  // An exit-sign luminaire of the catalogue at that point, 2.5 m high.
  ProductoColocado *Luminaria(double x, double y) {
    ProductoColocado *p = AnnadeProductoPrueba(Plan(), "LUM-SALIDA", "K1");
    p->x = x;
    p->y = y;
    p->z = 2.5;
    return p;
  }
  // The drawing calls of the window's vision areas in the evacuation colour.
  int Trazos() {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    v->DibujaZonasVision(dc);
    const COLORREF evac = GestorSennalizacion::ObtenColorCategoria("EVAC") & 0xFFFFFF;
    int n = 0;
    for (const LlamadaDibujo &l : registro.Llamadas())
      if ((l.estado.pluma.color & 0xFFFFFF) == evac || (l.estado.brocha.color & 0xFFFFFF) == evac) ++n;
    return n;
  }
  ProductoColocado *rotulo = nullptr, *otro = nullptr;
};

TEST_F(ZonasVisionProductos, LasZonasSiguenLasCasillasDeLaPaleta) {
  const struct {
    const char *caso;
    bool conPaleta, areaVision;
    const char *categoria; // the one category the palette checks
    bool seleccionado;
    bool dibuja;
  } casos[] = {
      {"no palette", false, false, nullptr, false, false},
      {"evacuation checked", true, true, "EVAC", false, true},
      {"only fire checked", true, true, "FIRE", false, false},
      {"vision areas off", true, false, nullptr, false, false},
      {"two selected, evacuation checked, the selection's areas off", true, false, "EVAC", true, false},
      {"two selected, the selection's areas on", true, true, "FIRE", true, true},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    TFormVenProductos::AccionesPaletaProductos a;
    if (c.conPaleta) {
      a.areaVisionVisible = [&c] { return c.areaVision; };
      a.areaVisionRotulosVisible = [&c](const char *categoria) {
        return c.categoria && std::strcmp(categoria, c.categoria) == 0;
      };
    }
    v->PonAccionesPaleta(a);
    v->VaciaSeleccion();
    if (c.seleccionado) {
      ASSERT_EQ(v->AnnadeSeleccionProducto(rotulo), 1);
      ASSERT_EQ(v->AnnadeSeleccionProducto(otro), 1);
    }
    if (c.dibuja)
      EXPECT_GT(Trazos(), 0);
    else
      EXPECT_EQ(Trazos(), 0);
  }
}

} // namespace
