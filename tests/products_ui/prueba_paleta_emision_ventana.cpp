// The placement palette's emission and coverage boxes decide what the products window draws: the
// emission arrows of the selected luminaires and the coverage ellipses of the current one appear
// on the window's own buffer when the box is ticked and go when it is unticked.

#include "planeditor/ventana_productos_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/fotometrias_plano.h"
#include "comun/entorno_pruebas.h"
#include "core/objetivo_iluminacion.h"
#include "database/modulo_datos_oledb.h"
#include "calculation/rejilla_calculo.h"
#include "comun/proyecto_prueba.h"
#include "core/lista.h"
#include "core/producto_colocado.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/datos_mapa_bits.h"
#include "products_ui/form_paleta_productos.h"

#include <QCheckBox>
#include <QTest>

#include <memory>
#include <vector>

using namespace plano_editor_prueba;

namespace {

constexpr COLORREF kEmision = 0x00FFFF80; // the arrows' colour

class PaletaEmisionVentana : public VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    ASSERT_NO_FATAL_FAILURE(PreparaBaseProductos("('LUZ', 'K1', 0, 0)"));
    ContestaCajas();
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 9, 9);
    Plan()->cargado = 1;
    AbreVentanaProductos();
    v->ActualizaVista();
    v->PintaSiPendiente();
  }
  void TearDown() override {
    CierraVentanaProductos();
    VentanaProductosPrueba::TearDown();
  }
  // Pixels of the arrows' colour on the window's buffer once it drew what is pending.
  int PixelesEmision() {
    v->ActualizaVista();
    v->PintaSiPendiente();
    const MapaBits &b = v->ObtenBufer();
    int n = 0;
    for (int32_t y = 0; y < b.Alto(); ++y)
      for (int32_t x = 0; x < b.Ancho(); ++x)
        if ((b.LeePixel(x, y) & 0xFFFFFF) == kEmision) ++n;
    return n;
  }
  std::vector<COLORREF> Bufer() {
    v->ActualizaVista();
    v->PintaSiPendiente();
    const MapaBits &b = v->ObtenBufer();
    std::vector<COLORREF> todo;
    for (int32_t y = 0; y < b.Alto(); ++y)
      for (int32_t x = 0; x < b.Ancho(); ++x) todo.push_back(b.LeePixel(x, y) & 0xFFFFFF);
    return todo;
  }
  ProductoColocado *Luminaria(double x, double y) {
    ProductoColocado *p = CreaProductoColocado();
    p->referencia = "LUZ";
    p->codigoReferencia = "K1";
    p->tipo = 0;
    p->x = x;
    p->y = y;
    p->z = 2.5;
    p->carasPosibles = 1 | 2 | 4 | 8 | 16;
    ListaAnnade(Plan()->productos, p);
    return p;
  }
};

TEST_F(PaletaEmisionVentana, LaCasillaDeEmisionPintaLasFlechasDeLaSeleccion) {
  TFormPaletaProductos *paleta = ObtenPaletaProductos();
  ASSERT_NE(paleta, nullptr);
  ASSERT_NE(Plan()->productos, nullptr);
  ProductoColocado *p = Luminaria(4.5, 4.5);
  v->Invalida();
  ASSERT_FALSE(paleta->chBEmision->isChecked());
  EXPECT_EQ(PixelesEmision(), 0);

  // The luminaire selected: the palette takes it and offers the box, still unticked.
  v->VuelveAReposo();
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(Px(4.5), Py(4.5)));
  ASSERT_TRUE(v->EstaSeleccionado(p));
  ASSERT_TRUE(paleta->chBEmision->isEnabled());
  EXPECT_EQ(PixelesEmision(), 0);

  // Ticked: its arrows.
  paleta->chBEmision->click();
  ASSERT_TRUE(paleta->chBEmision->isChecked());
  EXPECT_GT(PixelesEmision(), 4 * 15) << "four arrows of at least 15 pixels";

  // Unticked: gone, the selection staying.
  paleta->chBEmision->click();
  ASSERT_FALSE(paleta->chBEmision->isChecked());
  EXPECT_EQ(PixelesEmision(), 0);
  EXPECT_TRUE(v->EstaSeleccionado(p));

  // Ticked with nothing selected: nothing to draw.
  paleta->chBEmision->click();
  ASSERT_TRUE(paleta->chBEmision->isChecked());
  v->VaciaSeleccion();
  v->Invalida();
  EXPECT_EQ(PixelesEmision(), 0);
}

// The coverage box: with the sample isotropic photometry the selected luminaire's coverage ellipses
// change the window's picture while the box is ticked; unticked, the picture is the one before.
TEST_F(PaletaEmisionVentana, LaCasillaDeCoberturaPintaLasElipsesDelProductoActual) {
  ASSERT_NO_FATAL_FAILURE(PonFotometriaIsotropaPrueba("LUZ"));
  ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  ASSERT_NE(o, nullptr);
  o->alturaPlano = 0.0;
  o->factorMantenimiento = -1.0;
  o->uniformidadPlano = -1.0;
  o->uniformidadRecorridos = -1.0;
  o->iluminanciaPlano = 0.5;
  o->minimoRecorridos = 1.0;
  TFormPaletaProductos *paleta = ObtenPaletaProductos();
  ASSERT_NE(paleta, nullptr);
  ProductoColocado *p = Luminaria(4.5, 4.5);
  v->VuelveAReposo();
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(Px(4.5), Py(4.5)));
  ASSERT_TRUE(v->EstaSeleccionado(p));
  ASSERT_TRUE(paleta->ChBCobertura->isEnabled());
  ASSERT_FALSE(paleta->ChBCobertura->isChecked());
  const std::vector<COLORREF> antes = Bufer();

  paleta->ChBCobertura->click();
  ASSERT_TRUE(paleta->ChBCobertura->isChecked());
  const std::vector<COLORREF> con = Bufer();
  ASSERT_EQ(con.size(), antes.size());
  int distintos = 0;
  for (size_t i = 0; i < con.size(); ++i)
    if (con[i] != antes[i]) ++distintos;
  EXPECT_GT(distintos, 100) << "the ellipses drawn";

  paleta->ChBCobertura->click();
  ASSERT_FALSE(paleta->ChBCobertura->isChecked());
  EXPECT_EQ(Bufer(), antes);
}

} // namespace
