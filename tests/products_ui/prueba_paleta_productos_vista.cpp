// The products palette's view switches as other code reads them: coverage and emission, the sign
// vision areas by category (only with signage on), and the DXF template box with its button.

#include <gtest/gtest.h>

#include "calculation/gestor_sennalizacion.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "database/enlace_catalogo.h"
#include "platform/caja_mensaje.h"
#include "core/producto_colocado.h"
#include "products_ui/dialogo_modal_productos.h"
#include "products_ui/form_distancias.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/ref_ubicacion.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <numbers>

namespace {

// Test base for the palette over a test project: the current plan is marked as loaded and a hook
// answers each message box with the default button of its type, so none waits for a user. Signage
// is a separate step, and the tests that want it run it before building their palette.
class VistaPaleta : public ProyectoPrueba {
protected:
  void SetUp() override {
    // A fatal assertion inside the base setup only returns from that function; the wrapper stops
    // here too, before the current plan is dereferenced.
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    ObtenPlanoActual()->cargado = 1;
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
  }
  // Gives the project a signage indicator and a catalogue that uses the sign tables, then confirms
  // that the manager reports signage. A fatal assertion only leaves this helper, so callers wrap
  // the call in ASSERT_NO_FATAL_FAILURE.
  static void Sennalizacion() {
    Proyecto *p = ObtenProyecto();
    p->sennalizacion = new IndicadorSennalizacion{4, 1};
    // An existing catalogue is kept; one is created only when the project has none, since the next
    // line writes through the pointer.
    if (!p->catalogo) p->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
    p->catalogo->usaTablasSennalizacion = 1;
    ASSERT_TRUE(ObtenGestorSennalizacion().HaySennalizacion());
  }
};

TEST_F(VistaPaleta, SinSennalizacionNoHayAreasDeVision) {
  TFormPaletaProductos paleta(nullptr);
  // The general box is already ticked, so the false results below come from the missing signage
  // and not from the box.
  ASSERT_TRUE(paleta.chBDistVision->isChecked());
  EXPECT_FALSE(paleta.EsVisibleAreaVision());
  for (const char *c : {"EVAC", "FIRE", "INFOR"}) EXPECT_FALSE(paleta.EsVisibleAreaVisionRotulos(c)) << c;
}

TEST_F(VistaPaleta, CategoriasEnCualquierCaja) {
  ASSERT_NO_FATAL_FAILURE(Sennalizacion());
  TFormPaletaProductos paleta(nullptr);
  paleta.chBSennalFire->setChecked(false);
  // "evac" must match like "EVAC", and "Fire" is false because its box was unticked above.
  // Unknown, empty and null names must give false.
  struct Caso {
    const char *categoria;
    bool visible;
  } casos[] = {{"EVAC", true},  {"evac", true}, {"Fire", false}, {"INFOR", true},
               {"OTRA", false}, {"", false},    {nullptr, false}};
  for (const Caso &c : casos)
    EXPECT_EQ(paleta.EsVisibleAreaVisionRotulos(c.categoria), c.visible)
        << (c.categoria ? c.categoria : "null");
}

TEST_F(VistaPaleta, QuitarAreasDeVisionDesactivaLasCategoriasSinPerderSuEstado) {
  ASSERT_NO_FATAL_FAILURE(Sennalizacion());
  TFormPaletaProductos paleta(nullptr);
  paleta.chBSennalInfor->setChecked(false);
  // click() toggles the box and emits clicked() as a user would, while setChecked() emits no
  // clicked().
  paleta.chBDistVision->click();
  EXPECT_FALSE(paleta.EsVisibleAreaVision());
  EXPECT_FALSE(paleta.gbSennalizacion->isEnabled());
  for (QCheckBox *c : {paleta.chBSennalEvac, paleta.chBSennalFire, paleta.chBSennalInfor})
    EXPECT_FALSE(c->isEnabled());
  EXPECT_TRUE(paleta.chBSennalEvac->isChecked());
  // EVAC is still ticked, yet its area is hidden: the general box overrides the category's own.
  EXPECT_FALSE(paleta.EsVisibleAreaVisionRotulos("EVAC"));
  paleta.chBDistVision->click();
  EXPECT_TRUE(paleta.chBSennalEvac->isEnabled());
  EXPECT_TRUE(paleta.EsVisibleAreaVisionRotulos("EVAC"));
  EXPECT_FALSE(paleta.EsVisibleAreaVisionRotulos("INFOR")) << "its own check kept";
}

TEST_F(VistaPaleta, CoberturaYEmision) {
  TFormPaletaProductos paleta(nullptr);
  EXPECT_FALSE(paleta.EsVisibleCobertura());
  EXPECT_FALSE(paleta.EsVisibleEmision());
  // click() does nothing on a disabled box, so it is enabled first.
  paleta.ChBCobertura->setEnabled(true);
  paleta.ChBCobertura->click();
  EXPECT_TRUE(paleta.EsVisibleCobertura());
  paleta.chBEmision->setEnabled(false);
  EXPECT_FALSE(paleta.EsActivaEmision());
}

TEST_F(VistaPaleta, PlantillaDXFActivaSuBoton) {
  TFormPaletaProductos paleta(nullptr);
  paleta.ActivaPlantillaDXF();
  EXPECT_TRUE(paleta.chbPlantillaDXF->isEnabled());
  // Starting from ticked, the first click unticks the box and disables the button; the second
  // reverses both.
  paleta.MarcaPlantillaDXF(true);
  paleta.chbPlantillaDXF->click();
  EXPECT_FALSE(paleta.chbPlantillaDXF->isChecked());
  EXPECT_FALSE(paleta.btVerDXF->isEnabled());
  paleta.chbPlantillaDXF->click();
  EXPECT_TRUE(paleta.btVerDXF->isEnabled());
}

TEST_F(VistaPaleta, ExportarMarcaElBoton) {
  TFormPaletaProductos paleta(nullptr);
  // Disabled beforehand to show that marking the button also enables it.
  paleta.bitbtExportProd->setEnabled(false);
  paleta.MarcaBotonExportar();
  EXPECT_TRUE(paleta.bitbtExportProd->isEnabled());
  EXPECT_EQ(paleta.ObtenBotonMarcado(), paleta.bitbtExportProd);
}

} // namespace

namespace {

TEST_F(VistaPaleta, DistanciasDeCoberturaDeLaReferenciaActualEnModal) {
  InsertaProductosPrueba("('LUZ', NULL, 0, 0)");
  // Fixed search results make the dialog's text predictable: a distance of 1.0 appears as "1.00
  // m.".
  PonBusquedaCobertura([](const ParametrosCobertura &, double *cx, double *cy, double *xp, double *xn,
                          double *yp, double *yn) {
    *cx = *cy = 0.0;
    *xp = *xn = *yp = *yn = 1.0;
    return 0.0;
  });
  ProductoColocado p;
  p.referencia = "LUZ";
  p.z = 2.8;
  p.alfa = std::numbers::pi / 2.0;
  // The dialog takes its height and mounting from this reference, so it is set before the click:
  // 2.8 shows as "2.80" and an angle of pi/2 ticks the wall button.
  RefUbicacion::PonDesdeProducto(&p);
  TFormPaletaProductos paleta(nullptr);
  paleta.BtDistanciaCobertura->setEnabled(true);
  int mostrado = 0;
  // The hook counts each showing and supplies the dialog's result, so the click returns without a
  // user.
  PonGanchoDialogoProductos([&](QDialog &d) {
    ++mostrado;
    EXPECT_EQ(&d, FormDistancias);
    EXPECT_EQ(paleta.ObtenBotonMarcado(), paleta.BtDistanciaCobertura) << "marked while it shows";
    return 2;
  });
  paleta.BtDistanciaCobertura->click();
  EXPECT_EQ(mostrado, 1);
  ASSERT_NE(FormDistancias, nullptr);
  EXPECT_EQ(FormDistancias->edAltura->text(), "2.80") << "the product's own height";
  EXPECT_TRUE(FormDistancias->rbPared->isChecked());
  EXPECT_EQ(FormDistancias->lbdx1->text(), "1.00 m.");
  // The next call reuses the same window.
  TFormDistancias *antes = FormDistancias;
  // The same pointer with a count of 2 shows that the window was shown again and not rebuilt.
  paleta.BtDistanciaCobertura->click();
  EXPECT_EQ(FormDistancias, antes);
  EXPECT_EQ(mostrado, 2);
}

} // namespace
