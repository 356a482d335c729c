// The products and results windows' repaint into their back buffer keeps what it can from one
// repaint to the next (the masks of their figures); after every change a user makes (zoom, pan, a
// product's reference, orientation or place, the selection, the template; the calculated values,
// the objective, the results mode) the buffer must hold exactly the picture drawn from nothing
// into a new bitmap.
#include "ventana_productos_prueba.h"

#include "comun/rejilla_prueba.h"
#include "core/objetivo_iluminacion.h"
#include "planeditor/form_ven_resultados.h"

#include "core/paleta_colores.h"
#include "core/producto_colocado.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

// The first pixel where the window's buffer differs from the same picture drawn into a new bitmap
// of its size ("" when none).
template <typename Ventana>
std::string DiferenciaConDibujoNuevo(Ventana &ventana) {
  const MapaBits &bufer = ventana.ObtenBufer();
  MapaBits nuevo(bufer.Ancho(), bufer.Alto());
  nuevo.Rellena(0x00C0C0C0); // the plan windows' background
  ContextoDispositivo &dc = nuevo.Contexto();
  ObtenPaletaColores().Selecciona(dc);
  ventana.DibujaVentana(dc, RECT{0, 0, nuevo.Ancho(), nuevo.Alto()});
  ObtenPaletaColores().Restaura(dc);
  for (int y = 0; y < nuevo.Alto(); ++y)
    for (int x = 0; x < nuevo.Ancho(); ++x)
      if (bufer.LeePixel(x, y) != nuevo.LeePixel(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

std::vector<uint32_t> Pixeles(const MapaBits &b) {
  std::vector<uint32_t> v;
  for (int y = 0; y < b.Alto(); ++y)
    for (int x = 0; x < b.Ancho(); ++x) v.push_back(b.LeePixel(x, y));
  return v;
}

template <typename Ventana>
void Repinta(Ventana &ventana) {
  ventana.Invalida();
  ventana.PintaSiPendiente();
}

struct Cambio {
  const char *cambio;
  std::function<void()> aplica;
};

// Each change, applied in turn on top of the ones before, must show in the next repaint (the
// picture changes) and leave it equal to a drawing from nothing.
template <typename Ventana>
void CompruebaCambios(Ventana &ventana, const std::vector<Cambio> &cambios) {
  Repinta(ventana);
  ASSERT_EQ(DiferenciaConDibujoNuevo(ventana), "") << "first repaint";
  Repinta(ventana);
  ASSERT_EQ(DiferenciaConDibujoNuevo(ventana), "") << "the same picture again";
  for (const Cambio &c : cambios) {
    SCOPED_TRACE(c.cambio);
    const std::vector<uint32_t> antes = Pixeles(ventana.ObtenBufer());
    c.aplica();
    Repinta(ventana);
    EXPECT_NE(Pixeles(ventana.ObtenBufer()), antes) << "the change does not show";
    EXPECT_EQ(DiferenciaConDibujoNuevo(ventana), "");
  }
}

class RepintadoVentanas : public VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    ASSERT_NO_FATAL_FAILURE(PreparaPlanoProductos());
    AnnadeRectangulo(RECINTO_OBSTACULO, 5, 5, 6, 6.5);
    AnnadeRecinto(RECINTO_DIBUJO_DXF, {{0.5, 0.5}, {7.3, 1.2}, {7.1, 7.7}, {0.7, 6.1}});
    AnnadeRecinto(RECINTO_DIBUJO_DXF, {{1, 4}, {7, 4}}, false);
    AbreVentanaProductos(420, 360);
    ServiciosEditorPlano s = ObtenServiciosEditorPlano();
    s.obtenVerPlantillaDXF = [this] { return plantilla ? 1u : 0u; };
    PonServiciosEditorPlano(s);
    v->ActualizaVista();
    // Luminaires at several orientations, twice each at places a whole number of pixels apart
    // where the view allows, so that the second finds the masks of the first.
    for (int k = 0; k < 12; ++k) {
      ProductoColocado *p = CreaProductoColocado();
      p->referencia = k % 4 == 3 ? "NOCALC" : "LUZ";
      p->codigoReferencia = k % 4 == 3 ? "K3" : "K1";
      p->tipo = k % 4 == 3 ? 3 : 0;
      p->x = 1.0 + 0.55 * k;
      p->y = k % 2 == 0 ? 2.0 : 5.25;
      p->z = 2.5;
      p->alfa = k % 3 == 0 ? AlfaPared : 0.0;
      p->gamma = 0.4 * (k % 3);
      ListaAnnade(Plan()->productos, p);
      productos.push_back(p);
    }
  }
  void TearDown() override {
    CierraVentanaProductos();
    VentanaProductosPrueba::TearDown();
  }

  std::vector<ProductoColocado *> productos;
  bool plantilla = true;
};

// Each change, applied in turn on top of the ones before, must show in the next repaint (the
// picture changes) and leave it equal to a drawing from nothing.
TEST_F(RepintadoVentanas, ProductosCadaCambioRepintaIgualQueUnDibujoNuevo) {
  auto recambia = [&](ProductoColocado *p, const char *referencia, const char *codigo, uint16_t tipo) {
    p->referencia = referencia;
    p->codigoReferencia = codigo;
    p->tipo = tipo;
  };
  auto mueveLineaPlantilla = [&] {
    for (Recinto *r : Elementos<Recinto>(Plan()->recintos))
      if (r->tipo == RECINTO_DIBUJO_DXF && r->numPuntos == 2)
        for (Punto *q : Elementos<Punto>(r->puntos)) q->y += 1.5;
    ActualizaPixelesPlano(Plan());
  };
  const std::vector<Cambio> cambios = {
      {"zoom in",
       [&] {
         v->ZoomRueda(120, POINT{Px(4), Py(4)});
       }},
      {"pan by whole pixels", [&] { v->DesplazaVista(7, -5); }},
      {"zoom out",
       [&] {
         v->ZoomRueda(-120, POINT{Px(3), Py(5)});
       }},
      {"a luminaire's reference", [&] { recambia(productos[1], "NOCALC", "K3", 3); }},
      {"a luminaire become only placeable", [&] { recambia(productos[9], "SOLO", "K2", 1); }},
      {"a luminaire turned", [&] { productos[2]->gamma += 0.3; }},
      {"a luminaire tilted", [&] { productos[4]->alfa = 0.6; }},
      {"a luminaire moved less than a pixel", [&] { productos[5]->x += 0.013; }},
      // Each a new one: added.
      {"a luminaire selected", [&] { (void)v->AnnadeSeleccionProducto(productos[6]); }},
      {"another selected", [&] { (void)v->AnnadeSeleccionProducto(productos[8]); }},
      {"the template hidden", [&] { plantilla = false; }},
      {"the template shown", [&] { plantilla = true; }},
      {"a template line moved", mueveLineaPlantilla},
  };
  CompruebaCambios(*v, cambios);
}

// The results window's shading over an area with an obstacle: cells of a few sizes and many greys.
class RepintadoResultados : public PlanoEditorPrueba {
protected:
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    ServiciosEditorPlano s;
    s.obtenModoResultados = [this] { return modo; };
    s.obtenAlturaResultados = [] { return 1; };
    s.obtenVerPuntosSeguridad = [] { return false; };
    PonServiciosEditorPlano(s);
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 20);
    AnnadeRectangulo(RECINTO_OBSTACULO, 12, 3, 14, 9);
    ObtenObjetivoPlanoActual()->iluminanciaPlano = 0.5;
    ASSERT_NO_FATAL_FAILURE(Llena(1.0));
  }
  void TearDown() override {
    PonServiciosEditorPlano({});
    LiberaRejillasCalculo();
  }
  // A field falling off from (8, 11), scaled.
  static void Llena(double factor) {
    LlenaPrimeraRejilla(3, 20, [factor](double x, double y) {
      return factor * 60.0 / (1.0 + 0.3 * ((x - 8) * (x - 8) + (y - 11) * (y - 11)));
    });
  }
  int32_t modo = 0;
};

TEST_F(RepintadoResultados, CadaCambioRepintaIgualQueUnDibujoNuevo) {
  TFormVenResultados ventana(nullptr);
  ventana.resize(360, 300);
  ventana.ActualizaVista();
  auto agranda = [&] {
    ventana.resize(410, 330);
    ventana.ActualizaVista();
  };
  const std::vector<Cambio> cambios = {
      {"other values", [] { ASSERT_NO_FATAL_FAILURE(Llena(0.37)); }},
      {"other objective", [] { ObtenObjetivoPlanoActual()->iluminanciaPlano = 0.9; }},
      {"window larger", agranda},
      {"isolux mode", [&] { modo = 1; }},
      {"shading again", [&] { modo = 0; }},
  };
  CompruebaCambios(ventana, cambios);
}

} // namespace
