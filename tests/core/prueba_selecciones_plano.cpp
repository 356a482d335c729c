// The selections that borrow from a plan are emptied when that plan's contents are freed or
// replaced, and only then.
#include "core/selecciones_plano.h"

#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tramos_producto.h"

#include <gtest/gtest.h>

namespace {

// The current plan and a second plan, each with an element, a point object and an exit.
class SeleccionesPlano : public ::testing::Test {
protected:
  // Starts from a fresh project and current plan, then gives each plan one object of each kind.
  // The plans hold these objects; the fixture keeps plain pointers to them for selecting and
  // comparing.
  void SetUp() override {
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    otro_ = CreaPlano();
    ASSERT_NE(otro_, nullptr);
    IniciaPlano(ObtenProyecto(), otro_);
    ASSERT_EQ(InsertaRecintoPlanoActual(recintoActual_ = CreaRecinto(RECINTO_AREA)), 0);
    ASSERT_EQ(InsertaPuntoSeguridadPlanoActual(puntoActual_ =
                                                   CreaPuntoSeguridad(PUNTO_SEGURIDAD, 1, 1, 1, nullptr)),
              0);
    ASSERT_EQ(InsertaSalidaPlanoActual(salidaActual_ = CreaSalida(0, 2, 2)), 0);
    // The second plan is filled through its own lists, because the insertion functions used above
    // work on the current plan.
    ListaAnnade(otro_->recintos, recintoOtro_ = CreaRecinto(RECINTO_AREA));
    ListaAnnade(otro_->puntosSeguridad, puntoOtro_ = CreaPuntoSeguridad(PUNTO_SEGURIDAD, 1, 1, 1, nullptr));
    ASSERT_EQ(AnnadeSalidaPlano(otro_, salidaOtro_ = CreaSalida(0, 2, 2)), 0);
  }
  // A test that frees the second plan itself must set otro_ to null, or the same plan would be
  // freed twice here.
  void TearDown() override { LiberaPlano(otro_); }

  Plano *otro_ = nullptr;
  Recinto *recintoActual_ = nullptr, *recintoOtro_ = nullptr;
  PuntoSeguridad *puntoActual_ = nullptr, *puntoOtro_ = nullptr;
  Salida *salidaActual_ = nullptr, *salidaOtro_ = nullptr;
};

} // namespace

TEST_F(SeleccionesPlano, LiberarOtroPlanoVaciaSoloLasSeleccionesQueTomanDeEl) {
  SeleccionaSoloRecinto(recintoOtro_);
  SeleccionaSoloPunto(puntoActual_);
  // Empties the exits first, so that the selection holds exactly the two toggled next, one from
  // each plan.
  VaciaSeleccionSalidas();
  AlternaSeleccionSalida(salidaOtro_);
  AlternaSeleccionSalida(salidaActual_);

  LiberaPlano(otro_);
  otro_ = nullptr;
  EXPECT_EQ(CuentaSeleccion(), 0) << "it held an element of the freed plan";
  // The whole exit selection goes, from 2 to 0, although one of the two exits belonged to the plan
  // that remains.
  EXPECT_EQ(CuentaSalidasSeleccionadas(), 0) << "one of its exits was the freed plan's";
  EXPECT_EQ(CuentaPuntosSeleccionados(), 1) << "the current plan's point stays selected";
  EXPECT_EQ(ObtenPuntoSeleccionadoUnico(), puntoActual_);
}

TEST_F(SeleccionesPlano, LiberarUnPlanoDelQueNadaTomaDejaLasSelecciones) {
  SeleccionaSoloRecinto(recintoActual_);
  PonSalidaActual(salidaActual_);
  LiberaPlano(otro_);
  otro_ = nullptr;
  // The check compares the object itself and not just a count, so a selection replaced by another
  // element would fail.
  EXPECT_EQ(ObtenSeleccionUnica(), recintoActual_);
  EXPECT_TRUE(EsSalidaActual(salidaActual_));
}

TEST_F(SeleccionesPlano, LaSalidaArrastradaDeUnPlanoLiberadoSeOlvida) {
  PonSalidaActual(salidaOtro_);
  // The exit goes with its plan. Afterwards salidaOtro_ is only an address to compare and must not
  // be followed.
  LiberaPlano(otro_);
  otro_ = nullptr;
  EXPECT_FALSE(EsSalidaActual(salidaOtro_));
}

TEST_F(SeleccionesPlano, SustituirElPlanoActualVaciaTodasSinCrearNinguna) {
  SeleccionaSoloRecinto(recintoActual_);
  SeleccionaSoloPunto(puntoActual_);
  // This call also creates the run selection when there is none; without one, the toggle below
  // would add nothing.
  VaciaSeleccionTramosProducto();
  // Runs are selected by code, as text, so no run with this code has to exist. There is no pointer
  // to tell which plan it came from.
  AlternaSeleccionTramoProducto("0123456789abcdef0123456789abcdef0123");
  ASSERT_EQ(ObtenNumTramosProductoSeleccionados(), 1);
  // A starting condition for the last check: the exit selection must not exist yet, or its absence
  // after the replacement would prove nothing.
  ASSERT_EQ(ObtenSeleccionSalidas(), nullptr);

  ReiniciaPlanoActual();
  EXPECT_EQ(CuentaSeleccion(), 0);
  EXPECT_EQ(CuentaPuntosSeleccionados(), 0);
  EXPECT_EQ(ObtenNumTramosProductoSeleccionados(), 0) << "the runs named are the replaced plan's";
  EXPECT_NE(ObtenSeleccionTramosProducto(), nullptr) << "emptied, still there for the products window";
  EXPECT_EQ(ObtenSeleccionSalidas(), nullptr) << "a selection that did not exist is not created";
}
