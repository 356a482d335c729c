// The products palette's DXF template box decides what the products window draws: probed on the
// window's own buffer at a point of the template's line.

#include "planeditor/ventana_productos_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/rejilla_calculo.h"
#include "comun/proyecto_prueba.h"
#include "core/colores_editor.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/datos_mapa_bits.h"
#include "products_ui/form_paleta_productos.h"

#include <QCheckBox>
#include <QPushButton>

#include <memory>

using namespace plano_editor_prueba;

namespace {

// Opens the products window over a plan with a 9 by 9 area and a DXF line from (1, 5) to (8, 5),
// and reads pixels from the window's own buffer. A test can then switch a palette box and see at
// (4.5, 5), the middle of that line, whether it was drawn.
class PaletaVentanaProductos : public VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba());
    ASSERT_NO_FATAL_FAILURE(InsertaProductosPrueba("('LUZ', 'K1', 0, 0)"));
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 9, 9);
    AnnadeRecinto(RECINTO_DIBUJO_DXF, {{1, 5}, {8, 5}}, false);
    // The enclosures and the loaded flag are in place before the window opens and draws for the
    // first time.
    Plan()->cargado = 1;
    AbreVentanaProductos();
    v->ActualizaVista();
    v->PintaSiPendiente();
  }
  void TearDown() override { CierraVentanaProductos(); }
  // The window's pixel at a plan point after it drew what is pending.
  COLORREF PixelVentana(double x, double y) {
    // Updating and painting come before the read; otherwise the buffer could still hold the
    // drawing from before the last box change.
    v->ActualizaVista();
    v->PintaSiPendiente();
    // The mask keeps the 24 colour bits, and the expected grey is masked the same way, so the top
    // byte cannot affect the comparison.
    return v->ObtenBufer().LeePixel(Px(x), Py(y)) & 0xFFFFFF;
  }
};

TEST_F(PaletaVentanaProductos, LaCasillaDeLaPlantillaDXFDecideSiSeDibuja) {
  TFormPaletaProductos *paleta = ObtenPaletaProductos();
  ASSERT_NE(paleta, nullptr);
  paleta->ActivaPlantillaDXF();
  // Starting unticked gives a reading without the line, which proves that the grey seen later
  // comes from the template.
  paleta->MarcaPlantillaDXF(false);
  const COLORREF gris = ColorGris & 0xFFFFFF;
  EXPECT_NE(PixelVentana(4.5, 5), gris);
  paleta->chbPlantillaDXF->click();
  ASSERT_TRUE(paleta->chbPlantillaDXF->isChecked());
  EXPECT_EQ(trabajo->ObtenVerPlantillaDXF(), 1u);
  EXPECT_EQ(PixelVentana(4.5, 5), gris) << "the template's line";
  EXPECT_TRUE(paleta->btVerDXF->isEnabled());
  paleta->chbPlantillaDXF->click();
  EXPECT_NE(PixelVentana(4.5, 5), gris);
  EXPECT_FALSE(paleta->btVerDXF->isEnabled());
}

TEST_F(PaletaVentanaProductos, LaVentanaLeeLasCasillasDeLaPaleta) {
  TFormPaletaProductos *paleta = ObtenPaletaProductos();
  ASSERT_NE(paleta, nullptr);
  // The window reaches the palette through these callbacks, so the test calls them as the window
  // would.
  const TFormVenProductos::AccionesPaletaProductos &a = v->ObtenAccionesPaleta();
  ASSERT_TRUE(a.coberturaVisible && a.emisionVisible && a.ponCoberturaVisible && a.distanciasCobertura);
  EXPECT_FALSE(a.coberturaVisible());
  // Coverage is set through the callback and read back from the palette; emission below goes the
  // other way, from the palette's box to the callback.
  a.ponCoberturaVisible(true);
  EXPECT_TRUE(paleta->EsVisibleCobertura());
  EXPECT_TRUE(a.coberturaVisible());
  paleta->chBEmision->setChecked(true);
  EXPECT_TRUE(a.emisionVisible());
}

} // namespace
