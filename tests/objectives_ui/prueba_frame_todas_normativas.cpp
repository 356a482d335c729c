// The lists of objectives by standard over real definition files.
#include "objetivos_prueba.h"

#include "core/fichero_bloques.h"
#include "objectives_ui/frame_lst_normativas.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "objectives_ui/frame_todas_normativas.h"
#include "objectives_ui/form_sel_obj_predef.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// Drives the frame that lists lighting and signage objectives by standard through simulated
// clicks, and compares the rows shown, the configuration in memory and the definition files read
// back. The fixture registers Alfa, Beta and Gamma with plane illuminances 1, 2 and 3 and makes
// Alfa the default for new projects. The frame tests call PonObjetivos to fill the lists before
// they act on them. Message boxes are recorded instead of shown, so an answer has to be queued in
// respuestas_ before the click that asks for it.
class FrameTodasNormativasPrueba : public ObjetivosPrueba {
protected:
  void SetUp() override {
    ObjetivosPrueba::SetUp();
    a_ = AnnadeNormativa("Alfa", 1.0);
    b_ = AnnadeNormativa("Beta", 2.0);
    AnnadeNormativa("Gamma", 3.0);
    ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
    ASSERT_EQ(GuardaObjetivoIluminacionDefecto(a_), 0);
    // The old objective is released before its pointer is overwritten. Alfa must already be saved
    // as the default, because the next line copies that default into the configuration.
    LiberaObjetivoIluminacion(config->objetivo);
    config->objetivo = CopiaObjetivoIluminacionDefecto();
  }
  // Adds "*" to a ticked row, so one comparison covers names, order and the default: a ticked Alfa
  // followed by Beta gives {"Alfa*", "Beta"}.
  static std::vector<std::string> Items(QListWidget *lista) {
    std::vector<std::string> v;
    for (int i = 0; i < lista->count(); ++i)
      v.push_back(lista->item(i)->text().toStdString() +
                  (lista->item(i)->checkState() == Qt::Checked ? "*" : ""));
    return v;
  }
  // The match is exact and case-sensitive. An absent text gives -1, for which QListWidget::item
  // returns null, so callers that dereference the item must ask for a row that is listed.
  static int Fila(QListWidget *lista, const char *texto) {
    for (int i = 0; i < lista->count(); ++i)
      if (lista->item(i)->text() == QString::fromUtf8(texto)) return i;
    return -1;
  }

  ObjetivoIluminacion *a_ = nullptr, *b_ = nullptr;
};

} // namespace

TEST_F(FrameTodasNormativasPrueba, MarcarOtraNormativaReescribeElDefectoEnElActo) {
  TFrameTodasNormativas t;
  t.PonObjetivos("Alfa", MODO_OBJETIVO_NUEVOS, MODO_OBJETIVO_NUEVOS, "Ninguna");
  t.show();
  QListWidget *l = t.chlstBxPredefinidosIlum;
  EXPECT_EQ(Items(l), (std::vector<std::string>{"Alfa*", "Beta", "Gamma"}));
  EXPECT_EQ(l->currentItem()->text().toStdString(), "Alfa");
  l->item(Fila(l, "Beta"))->setCheckState(Qt::Checked); // a click on Beta's check box
  EXPECT_EQ(Items(l), (std::vector<std::string>{"Alfa", "Beta*", "Gamma"}));
  EXPECT_EQ(ObtenConfiguracionGeneral()->objetivo->nombre, "Beta");
  ObjetivoIluminacion *leido = CargaObjetivoIluminacionDefecto(); // from the file
  ASSERT_TRUE(leido);
  EXPECT_EQ(leido->nombre, "Beta");
  // 2.0 is the value Beta got in SetUp, which shows that the file holds the whole entry and not
  // just its name.
  EXPECT_EQ(leido->iluminanciaPlano, 2.0);
  LiberaObjetivoIluminacion(leido);
  // Changing the default asks nothing and warns of nothing.
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

TEST_F(FrameTodasNormativasPrueba, BorrarLaNormativaMarcadaSeRechazaCon972) {
  TFrameTodasNormativas t;
  t.PonObjetivos("Alfa", MODO_OBJETIVO_NUEVOS, MODO_OBJETIVO_NUEVOS, "Ninguna");
  t.show();
  // PonObjetivos left Alfa as the current row, and Alfa is also the ticked default. The click is
  // therefore refused with a single notice, and no answer is queued.
  QTest::mouseClick(t.bitbtBorrarIlum, Qt::LeftButton);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "Para poder borrar la normativa: \"Alfa\"\npreviamente debes chequear otra "
            "normativa\npara utilizarla en proyectos nuevos.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ORBEL");
  EXPECT_EQ(ListaObtenNumElementos(ObtenConfiguracionGeneral()->normativas), 3);

  // Another one is deleted after the question; the one before it is selected.
  t.chlstBxPredefinidosIlum->setCurrentRow(Fila(t.chlstBxPredefinidosIlum, "Gamma"));
  // Gamma is not ticked, so this deletion reaches the yes/no question.
  respuestas_ = {IDYES};
  QTest::mouseClick(t.bitbtBorrarIlum, Qt::LeftButton);
  EXPECT_EQ(ObtenCajasMostradas().back().texto, "¿Desea borrar la normativa seleccionada:\n\"Gamma\"?");
  EXPECT_EQ(Items(t.chlstBxPredefinidosIlum), (std::vector<std::string>{"Alfa*", "Beta"}));
  // Gamma was row 2 of 0 to 2; once it is gone, the selection falls back to row 1, Beta.
  EXPECT_EQ(t.chlstBxPredefinidosIlum->currentItem()->text().toStdString(), "Beta");
  // Reading the list again from disk shows that the deletion was saved. The loaded list is
  // separate from the configuration's and is destroyed here.
  Lista *leida = CargaListaNormativas();
  EXPECT_EQ(ListaObtenNumElementos(leida), 2);
  ListaDestruye(leida);
}

TEST_F(FrameTodasNormativasPrueba, RenombrarAUnNombreExistenteEnOtraCajaSeRechazaCon970) {
  TFrameTodasNormativas t;
  // The name passed in picks the current row, while the tick follows the stored default: Gamma is
  // the one edited below, yet Alfa keeps the star.
  t.PonObjetivos("Gamma", MODO_OBJETIVO_NUEVOS, MODO_OBJETIVO_NUEVOS, "Ninguna");
  t.show();
  TFrameObj *f = t.FrameObjIlum;
  QTest::mouseClick(f->bitbtModif, Qt::LeftButton);
  // The list is locked during an edit, so the selection cannot move away from the entry being
  // changed.
  EXPECT_FALSE(t.chlstBxPredefinidosIlum->isEnabled());
  EXPECT_TRUE(t.BordeIluminacionVisible());
  // Differs from "Beta" only in case, which is enough to count as a duplicate.
  Escribe(f->edNombre, "BETA");
  QTest::mouseClick(f->bitbtAceptar, Qt::LeftButton);
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(UltimaCaja(), "Ya existe un normativa con el mismo nombre");
  EXPECT_EQ(ObtenCajasMostradas().back().titulo, "ERROR");
  // A refusal leaves the editor open and Gamma untouched, so the next name can be typed without
  // pressing the modify button again.
  EXPECT_TRUE(f->EstaEditando());
  EXPECT_FALSE(f->EsNombreCorrecto());
  EXPECT_TRUE(BuscaObjetivoIluminacion(ObtenConfiguracionGeneral()->normativas, "Gamma"));

  // A free name renames the entry in the list and in its file.
  Escribe(f->edNombre, "Delta");
  Escribe(f->edLxPlano, "4");
  QTest::mouseClick(f->bitbtAceptar, Qt::LeftButton);
  EXPECT_FALSE(f->EstaEditando());
  EXPECT_FALSE(t.BordeIluminacionVisible());
  EXPECT_EQ(Items(t.chlstBxPredefinidosIlum), (std::vector<std::string>{"Alfa*", "Beta", "Delta"}));
  Lista *leida = CargaListaNormativas();
  const ObjetivoIluminacion *delta = BuscaObjetivoIluminacion(leida, "Delta");
  ASSERT_TRUE(delta);
  EXPECT_EQ(delta->iluminanciaPlano, 4.0);
  // The old name must be gone from the file too; otherwise the rename would have added a second
  // entry.
  EXPECT_FALSE(BuscaObjetivoIluminacion(leida, "Gamma"));
  ListaDestruye(leida);
}

TEST_F(FrameTodasNormativasPrueba, NingunaEnSennalizacionPreguntaYNoBorraNiSeCreaOtra) {
  ActivaSennalizacion();
  AnnadeNormativaSennal("CTE", REGLA_CTE);
  TFrameTodasNormativas t;
  t.PonObjetivos("Alfa", MODO_OBJETIVO_NUEVOS, MODO_OBJETIVO_NUEVOS, "Ninguna");
  t.show();
  QListWidget *l = t.chlstBxPredefinidosSennal;
  // With no signage default set, the "Ninguna" row carries the tick.
  EXPECT_EQ(Items(l), (std::vector<std::string>{"CTE", "Ninguna*"}));
  // Ticking CTE makes it the default; then "Ninguna" may be deleted, which removes nothing.
  l->setCurrentRow(Fila(l, "CTE"));
  l->item(Fila(l, "CTE"))->setCheckState(Qt::Checked);
  ASSERT_TRUE(ObtenObjetivoSennalizacionDefecto());
  EXPECT_EQ(ObtenObjetivoSennalizacionDefecto()->nombre.value_or(""), "CTE");
  l->setCurrentRow(Fila(l, "Ninguna"));
  respuestas_ = {IDYES};
  // Forgets earlier boxes so that the count below covers the deletion question alone.
  LimpiaCajasMostradas();
  QTest::mouseClick(t.bitbtBorrarSennal, Qt::LeftButton);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "¿Desea borrar la normativa seleccionada:\n\"Ninguna\"?");
  EXPECT_EQ(Items(l), (std::vector<std::string>{"CTE*", "Ninguna"}));
  // "Ninguna" is a row without a stored entry: the list shows two rows but the configuration holds
  // one standard, before and after the yes.
  EXPECT_EQ(ListaObtenNumElementos(ObtenConfiguracionGeneral()->normativasSennalizacion), 1);

  // A new signage entry called "ninguna" is refused.
  QTest::mouseClick(t.bitbtNuevoSennal, Qt::LeftButton);
  TFrameObjSenalizacion *f = t.FrameObjSennal;
  EXPECT_TRUE(f->EstaEditando());
  Escribe(f->edNombre, "ninguna");
  LimpiaCajasMostradas();
  QTest::mouseClick(f->bitbtAceptar, Qt::LeftButton);
  EXPECT_EQ(UltimaCaja(), "Ya existe un normativa con el mismo nombre");
  EXPECT_TRUE(f->EstaEditando());

  // Ticking "Ninguna" again leaves new projects without a signage objective and deletes its file.
  QTest::mouseClick(f->bitbtCancelar, Qt::LeftButton);
  // Ticking CTE wrote this file. Requiring it here gives meaning to the later check that it has
  // disappeared.
  ASSERT_TRUE(std::filesystem::exists(defectoSennal_));
  l->setCurrentRow(Fila(l, "Ninguna"));
  l->item(Fila(l, "Ninguna"))->setCheckState(Qt::Checked);
  EXPECT_EQ(ObtenObjetivoSennalizacionDefecto(), nullptr);
  EXPECT_EQ(ObtenConfiguracionGeneral()->objetivoSennalizacion, nullptr);
  EXPECT_FALSE(std::filesystem::exists(defectoSennal_));
}

TEST_F(FrameTodasNormativasPrueba, UnFicheroDeDefinicionQueNoSeEscribeSeAvisaYElCambioQuedaEnMemoria) {
  TFrameTodasNormativas t;
  t.PonObjetivos("Alfa", MODO_OBJETIVO_NUEVOS, MODO_OBJETIVO_NUEVOS, "Ninguna");
  t.show();
  const auto antes = LeeFicheroPrueba(lista_);
  // Makes the block file write fail during the deletion; the call with 0 after the click restores
  // normal writing.
  SimulaFalloEscrituraBloques(1);
  t.chlstBxPredefinidosIlum->setCurrentRow(Fila(t.chlstBxPredefinidosIlum, "Beta"));
  respuestas_ = {IDYES};
  QTest::mouseClick(t.bitbtBorrarIlum, Qt::LeftButton);
  SimulaFalloEscrituraBloques(0);
  // First the deletion question, then the warning that names the file.
  ASSERT_EQ(ObtenCajasMostradas().size(), 2u);
  EXPECT_NE(ObtenCajasMostradas()[1].texto.find(lista_.string()), std::string::npos)
      << ObtenCajasMostradas()[1].texto;
  EXPECT_EQ(Items(t.chlstBxPredefinidosIlum), (std::vector<std::string>{"Alfa*", "Gamma"}));
  EXPECT_FALSE(BuscaObjetivoIluminacion(ObtenConfiguracionGeneral()->normativas, "Beta"));
  // Memory and disk now differ on purpose: Beta is gone from the configuration while the file
  // keeps its former contents.
  EXPECT_EQ(LeeFicheroPrueba(lista_), antes);

  // The signage default that cannot be deleted: reported, and none in memory.
  ActivaSennalizacion();
  const auto carpeta = CarpetaPrueba() / "bloqueo";
  // A directory with something inside stands where the objective's file should be, so a plain
  // delete of that path fails.
  std::filesystem::create_directories(carpeta / "dentro");
  PonFicheroObjetivoSennalizacion(carpeta);
  auto *cte = CreaObjetivoSennalizacionPorDefecto();
  cte->nombre = "CTE";
  PonObjetivoSennalizacionDefecto(cte);
  // The default and the configuration share this one object, so the test does not release it
  // itself.
  ObtenConfiguracionGeneral()->objetivoSennalizacion = cte;
  AnnadeNormativaSennal("CTE", REGLA_CTE);
  // Fills the same frame again, now that signage is active and CTE exists.
  t.PonObjetivos("Alfa", MODO_OBJETIVO_NUEVOS, MODO_OBJETIVO_NUEVOS, "CTE");
  QListWidget *l = t.chlstBxPredefinidosSennal;
  LimpiaCajasMostradas();
  l->setCurrentRow(Fila(l, "Ninguna"));
  l->item(Fila(l, "Ninguna"))->setCheckState(Qt::Checked);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find(carpeta.string()), std::string::npos);
  EXPECT_EQ(ObtenObjetivoSennalizacionDefecto(), nullptr);
}

TEST_F(FrameTodasNormativasPrueba, SeleccionDeObjetivosPredefinidos) {
  TFormSelObjPredef d(nullptr, MODO_OBJETIVO_PLANO, "Beta");
  EXPECT_EQ(d.windowTitle().toStdString(), "Selección de Objetivos para el Plano");
  d.show();
  EXPECT_EQ(d.framNormativas->chlstBxPredefinidos->currentItem()->text().toStdString(), "Beta");
  // Beta's 2.0, shown with two decimals.
  EXPECT_EQ(d.framNormativas->framObj->edLxPlano->text().toStdString(), "2.00");
  QTest::mouseClick(d.framNormativas->bitbtSeleccionar, Qt::LeftButton);
  // 1 is QDialog::Accepted: the select button closes the dialog as accepted, and the chosen name
  // can still be read afterwards.
  EXPECT_EQ(d.result(), 1);
  ASSERT_TRUE(d.framNormativas->ObtenNormativaSeleccionada());
  EXPECT_STREQ(d.framNormativas->ObtenNormativaSeleccionada(), "Beta");
}
