// Qt's own dialogs and standard buttons follow the program's language through Qt's translations.
#include "platform/traduccion_qt.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The box is built anew on each call so that its button takes its text from the translation in
// force now; the & marking the shortcut key is removed.
QString TextoCancelar() {
  QDialogButtonBox botones(QDialogButtonBox::Cancel);
  return botones.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
}

class TraduccionQt : public ::testing::Test {
protected:
  // The translation belongs to the whole application and would outlast the test. The result is
  // dropped because "EN" returns false, as the last test expects.
  void TearDown() override { (void)PonIdiomaDialogosQt("EN"); }
};

TEST_F(TraduccionQt, LosDialogosDeQtHablanElIdiomaDelPrograma) {
  ASSERT_TRUE(PonIdiomaDialogosQt("ES"))
      << "Qt's Spanish translation (qt6-translations-l10n) is not installed";
  EXPECT_EQ(TextoCancelar(), QStringLiteral("Cancelar"));
  EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));

  // A switch of language takes the new one.
  ASSERT_TRUE(PonIdiomaDialogosQt("FR"));
  EXPECT_EQ(TextoCancelar(), QStringLiteral("Annuler"));
}

TEST_F(TraduccionQt, SinTraduccionQuedanEnIngles) {
  struct Caso {
    const char *codigo;
  } casos[] = {{"EN"}, {""}, {"XX"}};
  for (const Caso &c : casos) {
    // Spanish is put back before each code, so reading "Cancel" afterwards proves that the failed
    // call also removed the earlier translation.
    ASSERT_TRUE(PonIdiomaDialogosQt("ES"));
    EXPECT_FALSE(PonIdiomaDialogosQt(c.codigo)) << c.codigo;
    EXPECT_EQ(TextoCancelar(), QStringLiteral("Cancel")) << c.codigo;
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print")) << c.codigo;
  }
}

} // namespace
