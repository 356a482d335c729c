/*
 * Checks the program's and the manufacturer's about boxes: their texts, the ways of closing them,
 * their links and their language. The fixture starts the test language after the base set-up, so
 * each test builds its boxes with the string table ready. Boxes are constructed directly with no
 * parent and shown without a nested loop, so events sent by QTest act on them at once.
 */
#include "shell/form_acerca_de_orbel.h"
#include "shell/form_acerca_de_travenio.h"
#include "shell/ventana_principal_prueba.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
class AcercaDe : public VentanaPrincipalPrueba {
protected:
  void SetUp() override {
    VentanaPrincipalPrueba::SetUp();
    IniciaIdiomaPrueba();
  }
};
} // namespace

TEST_F(AcercaDe, CajaDelProgramaConLaVersionYLosTextosDeLaTabla) {
  TFormAcercaDeOrbel caja(nullptr);
  EXPECT_EQ(caja.windowTitle().toStdString(), "Acerca de");
  EXPECT_EQ(caja.lbTitVersion->text().toStdString(), "Versión: ");
  EXPECT_EQ(caja.lbVersion->text().toStdString(), "Orbel v 8.04");
  // Compared with the table's own entry, not a literal, so rewording strings 839 or 840 does not
  // break the test.
  EXPECT_EQ(caja.lbDesarrollo->text().toStdString(), TextoCadena(839));
  EXPECT_EQ(caja.lbDesarrollo2->text().toStdString(), TextoCadena(840));
  EXPECT_EQ(caja.bitbtCerrar->text().toStdString(), "Cerrar");
  EXPECT_FALSE(caja.Image1->pixmap().isNull());
  EXPECT_GE(caja.width(), 320);
  EXPECT_GE(caja.height(), 164);
}

TEST_F(AcercaDe, LasDosCajasSeCierranConCerrarIntroYEscapeAlSoltarla) {
  enum class Forma {
    Boton,
    Intro,
    Escape
  };
  for (Forma f : {Forma::Boton, Forma::Intro, Forma::Escape}) {
    for (int caja = 0; caja < 2; ++caja) {
      // Tens give the way of closing and units the box: 21 is Escape (2) on the manufacturer's box
      // (1).
      SCOPED_TRACE(static_cast<int>(f) * 10 + caja);
      // The button is taken from the concrete type first, since the QDialog pointer that owns the
      // box cannot reach it.
      std::unique_ptr<QDialog> d;
      QPushButton *cerrar = nullptr;
      if (caja == 0) {
        auto *o = new TFormAcercaDeOrbel(nullptr);
        cerrar = o->bitbtCerrar;
        d.reset(o);
      } else {
        auto *t = new TFormAcercaDeTravenio(nullptr);
        cerrar = t->bitbtCerrar;
        d.reset(t);
      }
      d->show();
      switch (f) {
      case Forma::Boton: QTest::mouseClick(cerrar, Qt::LeftButton); break;
      case Forma::Intro: QTest::keyPress(d.get(), Qt::Key_Return); break;
      case Forma::Escape:
        QTest::keyPress(d.get(), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible()); // not on the press
        QTest::keyRelease(d.get(), Qt::Key_Escape);
        break;
      }
      EXPECT_FALSE(d->isVisible());
      // 1 is QDialog::Accepted. Escape must give it too, although a plain QDialog rejects with 0,
      // and does so on the key press.
      EXPECT_EQ(d->result(), 1);
    }
  }
}

TEST_F(AcercaDe, LosEnlacesDelFabricanteSeAbrenConElEscritorio) {
  TFormAcercaDeTravenio caja(nullptr);
  EXPECT_EQ(caja.windowTitle().toStdString(), "Acerca de");
  EXPECT_EQ(caja.lbLeyenda->text().toStdString(), "Equipos y Luminarias de Emergencia");
  EXPECT_EQ(caja.lbWeb->toolTip().toStdString(), "ir a la página web");
  EXPECT_EQ(caja.lbMail->toolTip().toStdString(), "enviar un mensaje");
  EXPECT_EQ(caja.lbWeb->cursor().shape(), Qt::PointingHandCursor);
  caja.show();
  QTest::mouseClick(caja.lbWeb, Qt::LeftButton);
  QTest::mouseClick(caja.lbMail, Qt::LeftButton);
  // The whole list is compared, so order counts and an extra opening fails; only the mail address
  // gains a scheme here.
  EXPECT_EQ(ObtenDireccionesAbiertas(),
            (std::vector<std::string>{TFormAcercaDeTravenio::kWeb,
                                      std::string("mailto:") + TFormAcercaDeTravenio::kMail}));
}

TEST_F(AcercaDe, UnCambioDeIdiomaSeVeAlAbrirLaCajaOtraVez) {
  InstalaModulo("orbel_en.lng", "[cadenas]\n837\tAbout\n103\tOrbel version %s\n");
  IniciaIdiomaPrueba(); // sees the module now installed
  TFormAcercaDeOrbel antes(nullptr);
  ASSERT_EQ(CambiaIdioma(1), 0);
  // A box built before the change keeps its title; only one constructed afterwards shows the new
  // language.
  EXPECT_EQ(antes.windowTitle().toStdString(), "Acerca de");
  TFormAcercaDeOrbel despues(nullptr);
  EXPECT_EQ(despues.windowTitle().toStdString(), "About");
  // The module's string 103 has its %s filled with the version, 8.04.
  EXPECT_EQ(despues.lbVersion->text().toStdString(), "Orbel version 8.04");
}
