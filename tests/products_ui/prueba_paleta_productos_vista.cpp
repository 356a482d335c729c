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
#include "products_ui/form_paleta_productos.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

class VistaPaleta : public ProyectoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    ObtenPlanoActual()->cargado = 1;
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
  }
  static void Sennalizacion() {
    Proyecto *p = ObtenProyecto();
    p->sennalizacion = new IndicadorSennalizacion{4, 1};
    if (!p->catalogo) p->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
    p->catalogo->usaTablasSennalizacion = 1;
    ASSERT_TRUE(ObtenGestorSennalizacion().HaySennalizacion());
  }
};

TEST_F(VistaPaleta, SinSennalizacionNoHayAreasDeVision) {
  TFormPaletaProductos paleta(nullptr);
  ASSERT_TRUE(paleta.chBDistVision->isChecked());
  EXPECT_FALSE(paleta.EsVisibleAreaVision());
  for (const char *c : {"EVAC", "FIRE", "INFOR"}) EXPECT_FALSE(paleta.EsVisibleAreaVisionRotulos(c)) << c;
}

TEST_F(VistaPaleta, CategoriasEnCualquierCaja) {
  ASSERT_NO_FATAL_FAILURE(Sennalizacion());
  TFormPaletaProductos paleta(nullptr);
  paleta.chBSennalFire->setChecked(false);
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
  paleta.chBDistVision->click();
  EXPECT_FALSE(paleta.EsVisibleAreaVision());
  EXPECT_FALSE(paleta.gbSennalizacion->isEnabled());
  for (QCheckBox *c : {paleta.chBSennalEvac, paleta.chBSennalFire, paleta.chBSennalInfor})
    EXPECT_FALSE(c->isEnabled());
  EXPECT_TRUE(paleta.chBSennalEvac->isChecked());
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
  paleta.MarcaPlantillaDXF(true);
  paleta.chbPlantillaDXF->click();
  EXPECT_FALSE(paleta.chbPlantillaDXF->isChecked());
  EXPECT_FALSE(paleta.btVerDXF->isEnabled());
  paleta.chbPlantillaDXF->click();
  EXPECT_TRUE(paleta.btVerDXF->isEnabled());
}

TEST_F(VistaPaleta, ExportarMarcaElBoton) {
  TFormPaletaProductos paleta(nullptr);
  paleta.bitbtExportProd->setEnabled(false);
  paleta.MarcaBotonExportar();
  EXPECT_TRUE(paleta.bitbtExportProd->isEnabled());
  EXPECT_EQ(paleta.ObtenBotonMarcado(), paleta.bitbtExportProd);
}

} // namespace
