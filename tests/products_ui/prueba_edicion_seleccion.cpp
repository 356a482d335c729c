// Editing the selected products from the placement palette: height and position typed with Enter
// (every selected product written, the lighting refreshed once, a failed write restoring its
// product and stopping the walk, the misplaced references listed), mounting, the central supply
// and the question of a change of reference.

#include <gtest/gtest.h>

#include "calculation/rejilla_calculo.h"
#include "comun/proyecto_prueba.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/ventana_productos_prueba.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "products_ui/edicion_seleccion.h"
#include "products_ui/ref_ubicacion.h"

#include <QWidget>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace plano_editor_prueba;

struct Base : ProyectoPrueba {
  using ProyectoPrueba::Ejecuta;
};

class EdicionSeleccion : public VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    ASSERT_NO_FATAL_FAILURE(PreparaBaseProductos(
        "('LUZ', 'K1', 0, 0), ('SOLO', 'K2', 1, 0), ('CENTRAL', 'K5', 5, 0), ('BALIZA', 'K4', 4, 0)"));
    ContestaCajas();
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 8, 8);
    AbreVentanaProductos();
    ASSERT_NE(v->ObtenTrazador(), nullptr);
    v->ActualizaVista();
    PonFuncionesEdicionSeleccion({[this] { ++refrescos; }});
  }
  void TearDown() override {
    PonFuncionesEdicionSeleccion({});
    CierraVentanaProductos();
    VentanaProductosPrueba::TearDown();
  }
  double Columna(const char *columna, const ProductoColocado *p) {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL(std::string("SELECT ") + columna + " FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?");
    q.AnnadeParametro(std::string(p->idColocado));
    q.Abre();
    return q.EsFin() ? -999.0 : q.CampoEn(0).ComoDouble();
  }

  int refrescos = 0;
};

// "3,5" + Enter in the height: every selected luminaire and the reference take 3.5, in memory and
// in the database; the lighting is refreshed once.
TEST_F(EdicionSeleccion, AlturaConComaEscribeTodaLaSeleccion) {
  ProductoColocado *a = ColocaSeleccionado("LUZ", "K1", 2, 2);
  ProductoColocado *b = ColocaSeleccionado("LUZ", "K1", 4, 4);
  ProductoColocado *c = ColocaSeleccionado("SOLO", "K2", 6, 6);
  Plan()->modificado = 0;
  LimpiaCajasMostradas();
  const ResultadoEdicionCampo r = EditaCampoSeleccion(CampoEdicion::Altura, QStringLiteral("3,5"), nullptr);
  EXPECT_TRUE(r.numero);
  EXPECT_EQ(r.escritos, 3);
  EXPECT_FALSE(r.fallo);
  EXPECT_EQ(refrescos, 1);
  for (ProductoColocado *p : {a, b, c}) {
    EXPECT_EQ(p->z, 3.5);
    EXPECT_EQ(Columna("CoordenadaZ", p), 3.5);
  }
  EXPECT_EQ(RefUbicacion::ObtenProducto()->z, 3.5);
  EXPECT_EQ(Plan()->modificado, 1);
  EXPECT_TRUE(ObtenCajasMostradas().empty()) << "every product inside the area";
}

// Only place-only items changed: nothing calculable, no lighting refresh.
TEST_F(EdicionSeleccion, SoloUbicablesNoRefrescanLaIluminacion) {
  ColocaSeleccionado("SOLO", "K2", 6, 6);
  EXPECT_EQ(EditaCampoSeleccion(CampoEdicion::X, QStringLiteral("5"), nullptr).escritos, 1);
  EXPECT_EQ(refrescos, 0);
}

// A text that is no number, or no finite measure of a plan: the field's message, nothing changed
// in memory or in the database.
TEST_F(EdicionSeleccion, TextoNoNumericoNoCambiaNada) {
  struct Caso {
    CampoEdicion campo;
    int cadena;
    const char *columna;
  };
  ProductoColocado *a = ColocaSeleccionado("LUZ", "K1", 2, 2);
  const auto valor = [a](CampoEdicion campo) {
    return campo == CampoEdicion::X ? a->x : campo == CampoEdicion::Y ? a->y : a->z;
  };
  for (const Caso &c : {Caso{CampoEdicion::Altura, 576, "CoordenadaZ"}, Caso{CampoEdicion::X, 573, "CoordenadaX"},
                        Caso{CampoEdicion::Y, 574, "CoordenadaY"}})
    for (const char *texto : {"tres", "inf", "-inf", "1e999", "nan", "-nan", "1e300", "-2e12", "12abc"}) {
      SCOPED_TRACE(testing::Message() << c.columna << " \"" << texto << '"');
      const double antes = valor(c.campo);
      LimpiaCajasMostradas();
      EXPECT_FALSE(EditaCampoSeleccion(c.campo, QString::fromLatin1(texto), nullptr).numero);
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(c.cadena));
      EXPECT_EQ(valor(c.campo), antes);
      EXPECT_EQ(Columna(c.columna, a), antes);
    }
  EXPECT_EQ(a->x, 2.0);
  EXPECT_EQ(a->z, 2.5);
  EXPECT_EQ(refrescos, 0);
  // The largest measure still goes in.
  EXPECT_EQ(EditaCampoSeleccion(CampoEdicion::X, QStringLiteral("-1e12"), nullptr).escritos, 1);
  EXPECT_EQ(a->x, -1e12);
}

// The second product's write fails: it gets its old value back, message 512, the walk stops (the
// third is not written); the first stays changed and the lighting is still refreshed.
TEST_F(EdicionSeleccion, FalloEnElSegundoProductoLoRestauraYPara) {
  ProductoColocado *a = ColocaSeleccionado("LUZ", "K1", 2, 2);
  ProductoColocado *b = ColocaSeleccionado("LUZ", "K1", 4, 4);
  ProductoColocado *c = ColocaSeleccionado("LUZ", "K1", 6, 6);
  Base::Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", {std::string(b->idColocado)});
  LimpiaCajasMostradas();
  const ResultadoEdicionCampo r = EditaCampoSeleccion(CampoEdicion::X, QStringLiteral("1.5"), nullptr);
  EXPECT_TRUE(r.fallo);
  EXPECT_EQ(r.escritos, 1);
  EXPECT_EQ(a->x, 1.5);
  EXPECT_EQ(b->x, 4.0);
  EXPECT_EQ(c->x, 6.0);
  EXPECT_EQ(Columna("CoordenadaX", c), 6.0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto.rfind("No se pudo modificar la Base de Datos:", 0), 0u);
  EXPECT_EQ(refrescos, 1);
  EXPECT_EQ(RefUbicacion::ObtenProducto()->x, 1.5) << "the reference takes the value all the same";
}

// Moved out of the area, a calculable luminaire is listed by name; a place-only item is not. Y
// takes string 1608 as heading, X the fixed text.
TEST_F(EdicionSeleccion, ProductosFueraDeLasAreasSeListan) {
  ColocaSeleccionado("LUZ", "K1", 2, 2);
  ColocaSeleccionado("SOLO", "K2", 4, 4);
  ColocaSeleccionado("LUZ", "K1", 6, 6);
  LimpiaCajasMostradas();
  ResultadoEdicionCampo r = EditaCampoSeleccion(CampoEdicion::X, QStringLiteral("20"), nullptr);
  EXPECT_EQ(r.malColocadas, "LUZ,LUZ");
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Referencias con Ubicación incorrecta:\n\nLUZ,LUZ");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(67));
  LimpiaCajasMostradas();
  r = EditaCampoSeleccion(CampoEdicion::Y, QStringLiteral("30"), nullptr);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, std::string(TextoCadena(1608)) + "LUZ,LUZ");
}

// Ceiling and wall: the reference and the selected products take alfa 0 or the wall value.
TEST_F(EdicionSeleccion, TechoYPared) {
  ProductoColocado *a = ColocaSeleccionado("LUZ", "K1", 2, 2);
  ProductoColocado *b = ColocaSeleccionado("LUZ", "K1", 4, 4);
  ColocaSeleccionMontaje(true);
  EXPECT_EQ(RefUbicacion::ObtenProducto()->alfa, AlfaPared);
  EXPECT_EQ(a->alfa, AlfaPared);
  EXPECT_EQ(b->alfa, AlfaPared);
  EXPECT_EQ(Columna("Alfa", b), AlfaPared);
  ColocaSeleccionMontaje(false);
  EXPECT_EQ(RefUbicacion::ObtenProducto()->alfa, 0.0);
  EXPECT_EQ(a->alfa, 0.0);
  EXPECT_EQ(b->alfa, 0.0);
}

// The central supply goes only to products whose reference is of type 5.
TEST_F(EdicionSeleccion, CentralizadaSoloTipoCinco) {
  ProductoColocado *luz = ColocaSeleccionado("LUZ", "K1", 2, 2);
  ProductoColocado *central = ColocaSeleccionado("CENTRAL", "K5", 4, 4);
  EXPECT_EQ(CambiaCentralizadaSeleccion(true, nullptr), 1);
  EXPECT_EQ(central->centralizada, 1);
  EXPECT_EQ(luz->centralizada, 0);
  EXPECT_EQ(Columna("Centralizada", central), -1.0) << "stored as the database's true";
  EXPECT_EQ(RefUbicacion::ObtenProducto()->centralizada, 1) << "the last placed reference is of type 5";
  EXPECT_EQ(refrescos, 1);
  EXPECT_EQ(CambiaCentralizadaSeleccion(true, nullptr), 0) << "nothing differs";
}

// A change of reference asks 1122 for one selected item and 587 for several; No changes the
// reference only, Yes the selection too.
TEST_F(EdicionSeleccion, CambioDeReferenciaPregunta) {
  ProductoColocado *a = ColocaSeleccionado("LUZ", "K1", 2, 2);
  respuesta = IDNO;
  LimpiaCajasMostradas();
  EXPECT_FALSE(CambiaReferenciaSeleccionada("K5", "CENTRAL", nullptr));
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(1122));
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(22));
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(*a->referencia, "LUZ");
  EXPECT_EQ(*RefUbicacion::ObtenProducto()->referencia, "CENTRAL");
  EXPECT_EQ(RefUbicacion::ObtenProducto()->tipo, 5);

  ProductoColocado *b = ColocaSeleccionado("LUZ", "K1", 4, 4);
  respuesta = IDYES;
  LimpiaCajasMostradas();
  EXPECT_TRUE(CambiaReferenciaSeleccionada("K5", "CENTRAL", nullptr));
  ASSERT_GE(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(587));
  EXPECT_EQ(*a->referencia, "CENTRAL");
  EXPECT_EQ(*b->referencia, "CENTRAL");
}

} // namespace
