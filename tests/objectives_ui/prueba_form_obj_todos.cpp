// The plan objectives dialog and the two-tab frame of the project tab.
#include "objetivos_prueba.h"

#include "objectives_ui/form_obj_todos.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "objectives_ui/frame_todos_objs.h"
#include "interfaz/barra_pestanas.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Drives the objectives dialog and its tab frame with simulated clicks and keys, then reads the
// outcome from the plan, the project and the calculation grids. The fixture gives the plan an
// objective of its own while it still follows the project's, so a test can tell which of the two
// an edit reaches. An edit starts with Modificar and ends by accepting or cancelling; while it
// lasts, Return and Escape act on the edit instead of closing the dialog, and a tab change is
// refused.
class FormObjTodosPrueba : public ObjetivosPrueba {
protected:
  void SetUp() override {
    ObjetivosPrueba::SetUp();
    Plano *plano = ObtenPlanoActual();
    plano->objetivo = CopiaObjetivoIluminacion(ObtenProyecto()->objetivo);
    plano->sigueObjetivoProyecto = 1;
  }
};

} // namespace

TEST_F(FormObjTodosPrueba, IntroAceptaLaPestanaEnEdicionYSinEdicionCierra) {
  Plano *plano = ObtenPlanoActual();
  TFormObjTodos d(nullptr, MODO_OBJETIVO_PLANO, plano->objetivoSennalizacion, MODO_OBJETIVO_PLANO,
                  plano->objetivo);
  d.show();
  EXPECT_EQ(d.windowTitle().toStdString(), "Objetivos lumínicos del plano");
  // Signage has not been activated in this test, so its tab stays hidden.
  EXPECT_FALSE(d.FrameTodosObjs1->EsPestanaVisible(TFrameTodosObjs::kPestanaSennalizacion));
  TFrameObj *f = d.FrameTodosObjs1->FrameObjIlum;
  QTest::mouseClick(f->bitbtModif, Qt::LeftButton);
  EXPECT_TRUE(d.FrameTodosObjs1->BordeIluminacionVisible());
  EXPECT_TRUE(d.FrameTodosObjs1->EditandoObjetivo());
  // The decimal comma is accepted: "3,5" is stored as 3.5.
  Escribe(f->edLxPlano, "3,5");
  QTest::keyClick(f->edLxPlano, Qt::Key_Return);
  EXPECT_EQ(plano->objetivo->iluminanciaPlano, 3.5);
  // Accepting an edit made on the plan detaches it from the project: the flag set to 1 in SetUp
  // drops to 0, and the project's own value stays as it was.
  EXPECT_EQ(plano->sigueObjetivoProyecto, 0);
  EXPECT_NE(ObtenProyecto()->objetivo->iluminanciaPlano, 3.5);
  EXPECT_FALSE(f->EstaEditando());
  EXPECT_FALSE(d.FrameTodosObjs1->BordeIluminacionVisible());
  EXPECT_TRUE(d.isVisible());

  // With no edit left to accept, the same key now closes the dialog. Its result is 2, which is
  // neither QDialog::Accepted (1) nor QDialog::Rejected (0).
  QTest::keyClick(&d, Qt::Key_Return);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), 2);
}

TEST_F(FormObjTodosPrueba, CambiarDePestanaEditandoSeRechazaCon1436) {
  // Activated before the dialog is built; the assertion after show() needs the signage tab to be
  // visible.
  ActivaSennalizacion();
  Plano *plano = ObtenPlanoActual();
  TFormObjTodos d(nullptr, MODO_OBJETIVO_PLANO, plano->objetivoSennalizacion, MODO_OBJETIVO_PLANO,
                  plano->objetivo);
  d.show();
  ASSERT_TRUE(d.FrameTodosObjs1->EsPestanaVisible(TFrameTodosObjs::kPestanaSennalizacion));
  // Without a plan or project signage objective the signage frame shows "Ninguna".
  EXPECT_EQ(d.FrameTodosObjs1->FrameObjSenal->cbNormativas->currentText().toStdString(), "Ninguna");
  QTest::mouseClick(d.FrameTodosObjs1->FrameObjIlum->bitbtModif, Qt::LeftButton);
  // The refusal shows in three ways: the call returns false, the illumination tab stays active and
  // exactly one box appears.
  EXPECT_FALSE(d.FrameTodosObjs1->CambiaPestana(TFrameTodosObjs::kPestanaSennalizacion));
  EXPECT_EQ(d.FrameTodosObjs1->PestanaActiva(), TFrameTodosObjs::kPestanaIluminacion);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "Está realizando cambios en los valores de los objetivos de Iluminación.\n\n"
            "Para cambiar de pestaña debe aceptar o cancelar los cambios.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Objetivos/Normativas");

  // Escape cancels the tab in edit; then the change goes through.
  QTest::keyClick(&d, Qt::Key_Escape);
  // Escape ends the edit but leaves the dialog open, so the tab can be changed afterwards.
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.FrameTodosObjs1->EditandoObjetivo());
  EXPECT_TRUE(d.FrameTodosObjs1->CambiaPestana(TFrameTodosObjs::kPestanaSennalizacion));
}

TEST_F(FormObjTodosPrueba, NombreRechazadoDejaLaPestanaEnEdicion) {
  Plano *plano = ObtenPlanoActual();
  // The empty name is what makes Aceptar fail; the illuminance typed below is not the cause.
  plano->objetivo->nombre.clear();
  plano->objetivo->iluminanciaPlano = 0.4;
  TFormObjTodos d(nullptr, MODO_OBJETIVO_PLANO, nullptr, MODO_OBJETIVO_PLANO, plano->objetivo);
  d.show();
  TFrameObj *f = d.FrameTodosObjs1->FrameObjIlum;
  QTest::mouseClick(f->bitbtModif, Qt::LeftButton);
  Escribe(f->edLxPlano, "9");
  QTest::mouseClick(f->bitbtAceptar, Qt::LeftButton);
  EXPECT_EQ(UltimaCaja(),
            "Valor incorrecto.\n\nEl nombre de la normativa no puede estar vacío ni ser \"Ninguna\"");
  EXPECT_TRUE(f->EstaEditando());
  EXPECT_TRUE(d.FrameTodosObjs1->BordeIluminacionVisible());
  // A refused accept writes nothing: the stored value is still 0.4 and not the 9 typed, and the
  // plan still follows the project.
  EXPECT_EQ(plano->objetivo->iluminanciaPlano, 0.4);
  EXPECT_EQ(plano->sigueObjetivoProyecto, 1);
}

TEST_F(FormObjTodosPrueba, DesdeLaPestanaDelProyectoElObjetivoPasaAlPlanoQueLoSigue) {
  // Both grids start as valid, so the zeros checked at the end can only come from the edit.
  for (int n : {1, 2}) ObtenRejillaCalculo(n)->valida = 1;
  TFrameTodosObjs marco;
  int avisos = 0;
  marco.EnlazaBotonesProyecto([&] { ++avisos; });
  marco.MuestraObjetivosProyecto();
  marco.show();
  TFrameObj *f = marco.FrameObjIlum;
  EXPECT_EQ(f->ObtenModo(), MODO_OBJETIVO_PROYECTO);
  QTest::mouseClick(f->bitbtModif, Qt::LeftButton);
  EXPECT_TRUE(marco.EditandoObjetivo());
  Escribe(f->edLxPSeguridad, "12");
  QTest::mouseClick(f->bitbtAceptar, Qt::LeftButton);
  EXPECT_FALSE(marco.EditandoObjetivo());
  // The callback has run twice in all over one round of Modificar and Aceptar.
  EXPECT_EQ(avisos, 2);
  EXPECT_EQ(ObtenProyecto()->objetivo->iluminanciaPuntosSeguridad, 12.0);
  // The plan's flag is still 1, so the value accepted for the project is also written to the
  // plan's separate objective.
  EXPECT_EQ(ObtenPlanoActual()->objetivo->iluminanciaPuntosSeguridad, 12.0);
  EXPECT_EQ(ObtenRejillaCalculo(1)->valida, 0u);
  EXPECT_EQ(ObtenRejillaCalculo(2)->valida, 0u);

  // A standard changed in the lists shows at once in the project frame.
  ObtenProyecto()->objetivo->iluminanciaPuntosSeguridad = 20.0;
  // The call names no frame, yet the one on screen is refreshed, and 20.0 is shown with two
  // decimals.
  TFrameTodosObjs::RefrescaObjetivosProyecto();
  EXPECT_EQ(f->edLxPSeguridad->text().toStdString(), "20.00");
}

// Modificar, then Cancelar or Aceptar, on either tab: the dialog keeps the size it opened with (it
// widened on Modificar and stayed wide with its lower part empty), and its frames are not cut.
TEST_F(FormObjTodosPrueba, ModificarNoEnsanchaElDialogo) {
  ActivaSennalizacion();
  Plano *plano = ObtenPlanoActual();
  TFormObjTodos d(nullptr, MODO_OBJETIVO_PLANO, plano->objetivoSennalizacion, MODO_OBJETIVO_PLANO,
                  plano->objetivo);
  d.show();
  // Lets pending layout work finish, so that the size taken as reference is the settled one.
  QCoreApplication::processEvents();
  const QSize abierto = d.size();
  for (int pestana : {TFrameTodosObjs::kPestanaIluminacion, TFrameTodosObjs::kPestanaSennalizacion}) {
    // The two frames have different types, so both are cast to their common base to give the
    // conditional one type.
    TFrameBaseObjetivo *f = pestana == TFrameTodosObjs::kPestanaIluminacion
                                ? static_cast<TFrameBaseObjetivo *>(d.FrameTodosObjs1->FrameObjIlum)
                                : static_cast<TFrameBaseObjetivo *>(d.FrameTodosObjs1->FrameObjSenal);
    ASSERT_TRUE(d.FrameTodosObjs1->CambiaPestana(pestana));
    // Two tabs with two ways to finish make four rounds, each compared with the size at opening.
    for (QPushButton *fin : {f->bitbtCancelar, f->bitbtAceptar}) {
      SCOPED_TRACE(pestana);
      QTest::mouseClick(f->bitbtModif, Qt::LeftButton);
      QCoreApplication::processEvents();
      ASSERT_TRUE(f->EstaEditando());
      EXPECT_EQ(d.size(), abierto) << "editing";
      EXPECT_GE(f->width(), f->minimumSizeHint().width()) << "the frame is not cut";
      QTest::mouseClick(fin, Qt::LeftButton);
      QCoreApplication::processEvents();
      EXPECT_FALSE(f->EstaEditando());
      EXPECT_EQ(d.size(), abierto) << "after editing";
    }
  }
}
