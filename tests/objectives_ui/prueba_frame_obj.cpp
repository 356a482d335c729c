// The lighting objectives frame over the real project, plan, grids and definition files.
#include "objetivos_prueba.h"

#include "objectives_ui/frame_obj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

// The cases drive TFrameObj the way a user does: MuestraObjetivo loads an objective, bitbtModif or
// PonModoEdicion opens editing, text goes into the fields, and LeeValores or one of the Guarda
// methods takes it in. Results are judged by the returned code, the recorded message boxes and
// what the project, plan or configuration holds afterwards. The separate class only gives these
// cases their own suite over the shared ObjetivosPrueba setup.
class FrameObjPrueba : public ObjetivosPrueba {};

} // namespace

// LeeValores turns the text of the fields into the edited objective. A comma counts as the decimal
// separator and is rewritten as a point, and an empty field is stored as -1.0, which keeps "no
// value" apart from a real 0. The plane height edAltura1 is the exception: it may not be left
// empty.
TEST_F(FrameObjPrueba, CadaCampoAceptaComaVacioYCeroPeroNoNegativos) {
  struct Caso {
    // Pointers to members let one loop reach a different field and value in each row. The refused
    // rows carry nullptr in valor, so it may be followed only when aceptado is true.
    QLineEdit *TFrameObj::*campo;
    const char *texto;
    bool aceptado;
    const char *escrito; // the text left in the field
    double ObjetivoIluminacion::*valor;
    double esperado;
  } casos[] = {
      {&TFrameObj::edLxPlano, "1,5", true, "1.5", &ObjetivoIluminacion::iluminanciaPlano, 1.5},
      {&TFrameObj::edLxPlano, "", true, "", &ObjetivoIluminacion::iluminanciaPlano, -1.0},
      {&TFrameObj::edFacMan, "1.5", true, "1.5", &ObjetivoIluminacion::factorMantenimiento, 1.5},
      {&TFrameObj::edLxRecorrido, "0", true, "0", &ObjetivoIluminacion::minimoRecorridos, 0.0},
      {&TFrameObj::edUnifPlano, "-1.00001", false, "-1.00001", nullptr, 0},
      {&TFrameObj::edLumM2, "abc", false, "abc", nullptr, 0},
      {&TFrameObj::edAltura1, "", false, "", nullptr, 0},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    // A new frame for each row keeps the text typed in one row from deciding the result of the
    // next.
    TFrameObj f;
    f.MuestraObjetivo(ObtenProyecto()->objetivo, MODO_OBJETIVO_PROYECTO);
    f.show();
    QTest::mouseClick(f.bitbtModif, Qt::LeftButton);
    Escribe(f.*c.campo, c.texto);
    // Boxes recorded up to here are dropped, so the counts below cover LeeValores and
    // SonValoresCorrectos alone. Exactly one box after both calls means that asking for the result
    // does not show the message again.
    LimpiaCajasMostradas();
    EXPECT_EQ(f.LeeValores(), c.aceptado ? GUARDA_OBJETIVO_OK : GUARDA_OBJETIVO_RECHAZADO);
    EXPECT_EQ((f.*c.campo)->text().toStdString(), c.escrito);
    EXPECT_EQ(f.SonValoresCorrectos(), c.aceptado);
    if (c.aceptado) {
      EXPECT_TRUE(ObtenCajasMostradas().empty());
      EXPECT_DOUBLE_EQ(f.ObtenObjetivoEditado()->*c.valor, c.esperado);
    } else {
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_EQ(ObtenCajasMostradas()[0].texto,
                "Valor incorrecto.\nTiene que ser un valor numérico y positivo.");
      EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ORBEL");
    }
  }
}

// A second plane exists only if it has a height. Ticking the box without typing one is no error:
// the save succeeds with -1.0, and the tick is gone when the objective is shown again.
TEST_F(FrameObjPrueba, SegundoPlanoMarcadoPeroVacioNoDaSegundoPlano) {
  TFrameObj f;
  f.MuestraObjetivo(ObtenProyecto()->objetivo, MODO_OBJETIVO_PROYECTO);
  f.show();
  QTest::mouseClick(f.bitbtModif, Qt::LeftButton);
  // The box has to start unticked, because click() toggles it and would otherwise remove the
  // second plane.
  EXPECT_FALSE(f.chbAltura2->isChecked());
  f.chbAltura2->click();
  EXPECT_TRUE(f.gbAltura2->isEnabled());
  EXPECT_TRUE(f.edAltura2->text().isEmpty());
  ASSERT_EQ(f.GuardaObjetivoProyecto(), GUARDA_OBJETIVO_OK);
  EXPECT_EQ(ObtenProyecto()->objetivo->alturaSegundoPlano, -1.0);
  // Loading the stored objective again shows that the tick is worked out from the height and not
  // remembered from the earlier click.
  f.MuestraObjetivo(ObtenProyecto()->objetivo, MODO_OBJETIVO_PROYECTO);
  EXPECT_FALSE(f.chbAltura2->isChecked());

  // With a height typed the plan has its second plane.
  QTest::mouseClick(f.bitbtModif, Qt::LeftButton);
  // The reload left the box unticked, so this click ticks it again.
  f.chbAltura2->click();
  Escribe(f.edAltura2, "1,25");
  ASSERT_EQ(f.GuardaObjetivoProyecto(), GUARDA_OBJETIVO_OK);
  EXPECT_DOUBLE_EQ(ObtenProyecto()->objetivo->alturaSegundoPlano, 1.25);
}

// Choosing a standard copies its values into the fields. After a save the frame compares the
// project's objective with the list entry of the same name, and a difference turns the item red
// and sets the tooltip.
TEST_F(FrameObjPrueba, ElegirUnaNormativaYCambiarUnValorPintaElItemEnRojoConElAviso) {
  ObjetivoIluminacion *norma = AnnadeNormativa("UNE 23", 1.0);
  // AnnadeNormativa hands back the entry kept in the list, so this value must be set before the
  // item is chosen and its values are copied.
  norma->minimoRecorridos = 3.0;
  TFrameObj f;
  f.edNombre->setVisible(false);
  f.MuestraObjetivo(ObtenProyecto()->objetivo, MODO_OBJETIVO_PROYECTO);
  f.show();
  QTest::mouseClick(f.bitbtModif, Qt::LeftButton);
  const int item = f.cbNormativas->findText(QStringLiteral("UNE 23"));
  ASSERT_GE(item, 0);
  f.cbNormativas->setCurrentIndex(item);
  f.cbNormativasChange(); // what choosing the item does
  // Both texts come from the list entry, shown with two decimals: 3.0 gives "3.00" and 1.0 gives
  // "1.00".
  EXPECT_EQ(f.edLxRecorrido->text().toStdString(), "3.00");
  EXPECT_EQ(f.edLxPlano->text().toStdString(), "1.00");
  ASSERT_EQ(f.GuardaObjetivoProyecto(), GUARDA_OBJETIVO_OK);
  // Saved unchanged, the objective equals its standard. This is the reference for the red case
  // that follows.
  EXPECT_EQ(f.ColorItemNormativa(f.cbNormativas->currentIndex(), false), QColor(Qt::black));
  EXPECT_FALSE(f.HayHintNormativa());

  QTest::mouseClick(f.bitbtModif, Qt::LeftButton);
  // The project's objective goes to 2 while the list entry stays at 1.0, and the name "UNE 23" is
  // kept, so the two now disagree.
  Escribe(f.edLxPlano, "2");
  ASSERT_EQ(f.GuardaObjetivoProyecto(), GUARDA_OBJETIVO_OK);
  EXPECT_EQ(ObtenProyecto()->objetivo->nombre, "UNE 23");
  EXPECT_EQ(ObtenProyecto()->objetivo->iluminanciaPlano, 2.0);
  // The index is asked for again instead of reusing item, so the checks follow whatever the combo
  // shows after the save.
  const int actual = f.cbNormativas->currentIndex();
  EXPECT_EQ(f.cbNormativas->itemText(actual).toStdString(), "UNE 23");
  EXPECT_EQ(f.ColorItemNormativa(actual, false), QColor(Qt::red));
  // With true as second argument the same mismatched item is white, so the warning colour applies
  // only to the false case.
  EXPECT_EQ(f.ColorItemNormativa(actual, true), QColor(Qt::white));
  EXPECT_EQ(f.toolTip().toStdString(),
            "Los valores de la normativa: UNE 23 asignados a: \"Hospital\" no coinciden "
            "con los valores en la lista de normativas");
}

// A save is all or nothing: with a bad name, even valid values stay out of the project and its
// modified flag stays at 0.
TEST_F(FrameObjPrueba, NombreRechazadoDevuelveMenosUnoYNoGuardaNada) {
  AnnadeNormativa("EN 1838", 1.0);
  ObtenProyecto()->objetivo->nombre = "EN 1838";
  const double antes = ObtenProyecto()->objetivo->iluminanciaPlano;
  TFrameObj f;
  f.cbNormativas->setVisible(false);
  f.MuestraObjetivo(ObtenProyecto()->objetivo, MODO_OBJETIVO_PROYECTO);
  f.show();
  QTest::mouseClick(f.bitbtModif, Qt::LeftButton);
  f.edNombre->clear();
  // 7 is an acceptable value, so the refusal can come only from the empty name.
  Escribe(f.edLxPlano, "7");
  EXPECT_EQ(f.GuardaObjetivoProyecto(), GUARDA_OBJETIVO_RECHAZADO);
  EXPECT_FALSE(f.EsNombreCorrecto());
  EXPECT_EQ(UltimaCaja(),
            "Valor incorrecto.\n\nEl nombre de la normativa no puede estar vacío ni ser \"Ninguna\"");
  EXPECT_EQ(ObtenProyecto()->objetivo->iluminanciaPlano, antes);
  EXPECT_EQ(ObtenProyecto()->modificado, 0);
  EXPECT_EQ(f.GuardaObjetivoPlano(), GUARDA_OBJETIVO_RECHAZADO);

  // In the lists "Ninguna" is refused on an objective with values, accepted without any.
  f.MuestraObjetivo(f.ObtenObjetivoNinguno(), MODO_OBJETIVO_NUEVOS);
  (void)f.LeeValores();
  EXPECT_TRUE(f.CompruebaNombre());
  Escribe(f.edLxPlano, "1");
  // LeeValores refuses an empty plane height, so a number is needed here before it can return OK;
  // 0 is enough.
  Escribe(f.edAltura1, "0");
  ASSERT_EQ(f.LeeValores(), GUARDA_OBJETIVO_OK);
  EXPECT_EQ(f.ObtenObjetivoEditado()->nombre, "Ninguna");
  // The name is the same as in the accepted call above. What changed is that the objective now
  // holds values, and the placeholder name may not carry any.
  EXPECT_FALSE(f.CompruebaNombre());
}

// Saving the project's objective also updates the plan when sigueObjetivoProyecto is 1: the plan
// takes the new values, its calculation grids lose their valid mark, and both plan and project
// count as modified.
TEST_F(FrameObjPrueba, ElObjetivoDelProyectoPasaAlPlanoQueLoSigueEInvalidaSusRejillas) {
  Plano *plano = ObtenPlanoActual();
  plano->sigueObjetivoProyecto = 1;
  // The grids are marked valid first, so a 0 afterwards can only come from the save.
  for (int n : {1, 2}) ObtenRejillaCalculo(n)->valida = 1;
  TFrameObj f;
  f.MuestraObjetivo(ObtenProyecto()->objetivo, MODO_OBJETIVO_PROYECTO);
  f.PonModoEdicion(true);
  Escribe(f.edLxPlano, "0.75");
  ASSERT_EQ(f.GuardaObjetivoProyecto(), GUARDA_OBJETIVO_OK);
  ASSERT_TRUE(plano->objetivo);
  EXPECT_EQ(plano->objetivo->iluminanciaPlano, 0.75);
  EXPECT_EQ(ObtenRejillaCalculo(1)->valida, 0u);
  EXPECT_EQ(ObtenRejillaCalculo(2)->valida, 0u);
  EXPECT_EQ(plano->modificado, 1);
  EXPECT_EQ(ObtenProyecto()->modificado, 1);

  // A plan with its own objective keeps it.
  plano->sigueObjetivoProyecto = 0;
  // The first save cleared both marks, so they are set again before checking that this one leaves
  // them alone.
  for (int n : {1, 2}) ObtenRejillaCalculo(n)->valida = 1;
  Escribe(f.edLxPlano, "0.9");
  ASSERT_EQ(f.GuardaObjetivoProyecto(), GUARDA_OBJETIVO_OK);
  // 0.75 is left from the first save. A plan sharing the project's object would show 0.9 here.
  EXPECT_EQ(plano->objetivo->iluminanciaPlano, 0.75);
  EXPECT_EQ(ObtenRejillaCalculo(1)->valida, 1u);
}

// Saving to the plan drops only the results that depend on the changed value: the lumens per
// square metre affect neither grid, the plane height affects grid 1, and the maintenance factor
// affects both.
TEST_F(FrameObjPrueba, GuardarEnElPlanoSoloInvalidaLoQueCambia) {
  Plano *plano = ObtenPlanoActual();
  plano->sigueObjetivoProyecto = 1;
  struct Caso {
    QLineEdit *TFrameObj::*campo;
    const char *texto;
    bool invalida1, invalida2;
  } casos[] = {{&TFrameObj::edLumM2, "3", false, false},
               {&TFrameObj::edAltura1, "1", true, false},
               {&TFrameObj::edFacMan, "0.5", true, true}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    // The marks are renewed in each row, since an earlier row may have cleared them.
    for (int n : {1, 2}) ObtenRejillaCalculo(n)->valida = 1;
    TFrameObj f;
    f.MuestraObjetivo(ObtenProyecto()->objetivo, MODO_OBJETIVO_PLANO);
    f.PonModoEdicion(true);
    Escribe(f.*c.campo, c.texto);
    ASSERT_EQ(f.GuardaObjetivoPlano(), GUARDA_OBJETIVO_OK);
    EXPECT_EQ(ObtenRejillaCalculo(1)->valida, c.invalida1 ? 0u : 1u);
    EXPECT_EQ(ObtenRejillaCalculo(2)->valida, c.invalida2 ? 0u : 1u);
    // Saving to the plan gives it an objective of its own. Only the first row sees the flag go
    // from 1 to 0; the later ones check that it stays there.
    EXPECT_EQ(plano->sigueObjetivoProyecto, 0);
  }
  // The grid carries the plane height itself, so a saved height must reach the grid as well as the
  // objective.
  EXPECT_EQ(ObtenRejillaCalculo(1)->alturaPlano, 1.0);
  EXPECT_EQ(plano->objetivo->factorMantenimiento, 0.5);
  // The frame was loaded from the project's objective, yet the edit stayed out of it: the frame
  // works on a copy.
  EXPECT_NE(ObtenProyecto()->objetivo->factorMantenimiento, 0.5);
}

TEST_F(FrameObjPrueba, ElDefectoQueNoSePuedeEscribirSeQuedaEnMemoriaYSeAvisaDelFichero) {
  // The folder is never created, so the file cannot be created inside it.
  const auto inaccesible = CarpetaPrueba() / "no_existe" / "OBJET_V5.DEF";
  PonFicheroObjetivosDefecto(inaccesible);
  TFrameObj f;
  f.MuestraObjetivo(ObtenProyecto()->objetivo, MODO_OBJETIVO_NUEVOS);
  f.PonModoEdicion(true);
  Escribe(f.edNombre, "Propia");
  Escribe(f.edLxPlano, "4");
  // OK refers to the values kept in memory. The failed write is reported by the message box and
  // not by the return code.
  EXPECT_EQ(f.GuardaObjetivoDefecto(), GUARDA_OBJETIVO_OK);
  EXPECT_EQ(ObtenObjetivoIluminacionDefecto()->iluminanciaPlano, 4.0);
  EXPECT_EQ(ObtenConfiguracionGeneral()->objetivo->iluminanciaPlano, 4.0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find(inaccesible.string()), std::string::npos)
      << ObtenCajasMostradas()[0].texto;
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Objetivos/Normativas");
  EXPECT_FALSE(std::filesystem::exists(inaccesible));

  // Written where it can be, without a message.
  PonFicheroObjetivosDefecto(defecto_);
  // The earlier warning has to be dropped, or the check for an empty list would still find it.
  LimpiaCajasMostradas();
  EXPECT_EQ(f.GuardaObjetivoDefecto(), GUARDA_OBJETIVO_OK);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_TRUE(std::filesystem::exists(defecto_));
}

// An entry may not take the name of another one in the list. The save is refused as a whole, and
// the entry that owns the name is neither replaced nor changed.
TEST_F(FrameObjPrueba, UnaNormativaRenombradaComoOtraSeRechazaCon33) {
  AnnadeNormativa("EN 1838", 1.0);
  const ObjetivoIluminacion *otra = AnnadeNormativa("UNE 23", 2.0);
  TFrameObj f;
  f.cbNormativas->setVisible(false);
  f.MuestraObjetivo(BuscaObjetivoIluminacion(ObtenConfiguracionGeneral()->normativas, "EN 1838"),
                    MODO_OBJETIVO_NUEVOS);
  f.show();
  QTest::mouseClick(f.bitbtModif, Qt::LeftButton);
  Escribe(f.edNombre, "UNE 23");
  // 7 differs from the 1.0 and 2.0 of the two entries, so a value written to the wrong one would
  // show in the last check.
  Escribe(f.edLxPlano, "7");
  // The frame reports the refusal, not a stored entry, and the other standard keeps its values.
  EXPECT_EQ(f.GuardaObjetivoLista(), GUARDA_OBJETIVO_RECHAZADO);
  EXPECT_EQ(UltimaCaja(), "Nombre de Normativa duplicado");
  // Comparing pointers shows that the entry is still the same object and not a new one under the
  // same name.
  EXPECT_EQ(BuscaObjetivoIluminacion(ObtenConfiguracionGeneral()->normativas, "UNE 23"), otra);
  EXPECT_EQ(otra->iluminanciaPlano, 2.0);
}

// Typed values that are no finite measure, or beyond any measure, are refused in every field with
// its message, and nothing of them reaches the objective being edited.
TEST_F(FrameObjPrueba, ValoresNoFinitosOFueraDeRangoSeRechazanEnCadaCampo) {
  QLineEdit *TFrameObj::*const campos[] = {
      &TFrameObj::edLxRecorrido, &TFrameObj::edLxMediosRecorrido, &TFrameObj::edUnifRecorrido,
      &TFrameObj::edLxPSeguridad, &TFrameObj::edLxPlano, &TFrameObj::edUnifPlano,
      &TFrameObj::edLumM2, &TFrameObj::edAltura1, &TFrameObj::edAltura2,
      &TFrameObj::edFacMan};
  TFrameObj f;
  f.MuestraObjetivo(ObtenProyecto()->objetivo, MODO_OBJETIVO_PROYECTO);
  f.show();
  QTest::mouseClick(f.bitbtModif, Qt::LeftButton);
  ASSERT_FALSE(f.chbAltura2->isChecked());
  // The second plane is switched on so that edAltura2 can be typed into and takes part in the
  // reading like the other fields.
  f.chbAltura2->click();
  ASSERT_TRUE(f.gbAltura2->isEnabled());
  // This is a copy by value, because a pointer would follow the edits and the comparison below
  // would prove nothing.
  const ObjetivoIluminacion antes = *f.ObtenObjetivoEditado();
  // The texts fail in different ways: 1e999 overflows a double, 1e300 is finite but far too large,
  // 2e12 is just twice the largest accepted value, and 5abc begins with a number, so a reader that
  // stops at the first bad character would take 5.
  for (QLineEdit *TFrameObj::*campo : campos)
    for (const char *texto : {"inf", "-inf", "1e999", "nan", "infinity", "1e300", "2e12", "5abc"}) {
      SCOPED_TRACE(testing::Message() << (f.*campo)->objectName().toStdString() << " \"" << texto << '"');
      const QString anterior = (f.*campo)->text();
      Escribe(f.*campo, texto);
      LimpiaCajasMostradas();
      EXPECT_EQ(f.LeeValores(), GUARDA_OBJETIVO_RECHAZADO);
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(990));
      const ObjetivoIluminacion *o = f.ObtenObjetivoEditado();
      // Exact equality is right for values that must not be touched, and it also catches a stored
      // NaN, which never equals anything.
      for (double ObjetivoIluminacion::*v :
           {&ObjetivoIluminacion::iluminanciaPlano, &ObjetivoIluminacion::iluminanciaPuntosSeguridad,
            &ObjetivoIluminacion::minimoRecorridos, &ObjetivoIluminacion::uniformidadPlano,
            &ObjetivoIluminacion::lumenesM2, &ObjetivoIluminacion::alturaPlano,
            &ObjetivoIluminacion::alturaSegundoPlano, &ObjetivoIluminacion::factorMantenimiento,
            &ObjetivoIluminacion::uniformidadRecorridos, &ObjetivoIluminacion::mediaRecorridos})
        EXPECT_EQ(o->*v, antes.*v);
      // The old text is put back so that only one field is bad at a time; otherwise a later
      // refusal could come from an earlier field.
      Escribe(f.*campo, anterior.toStdString().c_str());
    }
  // The largest measure is taken.
  Escribe(f.edLxPlano, "1e12");
  // The limit itself is accepted: 1e12 passes, while 2e12 was refused above.
  EXPECT_EQ(f.LeeValores(), GUARDA_OBJETIVO_OK);
  EXPECT_EQ(f.ObtenObjetivoEditado()->iluminanciaPlano, 1e12);
}
