// The progress form of a save, seen during the save: Guardar on the main window's tool bar, a
// project folder with papers of the user's, and the save held at each file of the project it puts
// on the disk (the disk-step hook) while the test's clock moves on. The form is not there in the save's first
// moment, and once the save has lasted longer than that it is on screen with the save's text and
// its bar partly filled, painted, in Spanish and in English. With ORBEL_FOTOS set, the picture
// of the screen's form is written there.
#include "shell/proyectos_principal_prueba.h"

#include "core/idioma.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "platform/disco_duradero.h"
#include "platform/form_barra_progreso.h"
#include "platform/progreso_operacion.h"

#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>


namespace fs = std::filesystem;

namespace {

// What the test saw of the form while the save was held.
struct FormVisto {
  bool antesDeLaDemora = false; // a form was there before the save had lasted a moment
  bool visto = false;
  bool visible = false;
  int pintados = 0;
  std::string texto;
  int valor = -1, maximo = -1;
  QImage pantalla;
  QRect etiqueta, barra;
};

// How many pixels of the rectangle are much darker than the form's background (the label's text).
int PixelesOscuros(const QImage &imagen, const QRect &r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (imagen.rect().contains(x, y) && qGray(imagen.pixel(x, y)) < 100) ++n;
  return n;
}

class ProgresoGuardadoPrincipal : public ProyectosPrincipalPrueba {
protected:
  void TearDown() override {
    PonGanchoPasosDisco(nullptr);
    PonRelojProgresoOperacion(nullptr);
    RestableceIdioma();
    ProyectosPrincipalPrueba::TearDown();
  }
};

} // namespace

TEST_F(ProgresoGuardadoPrincipal, ElFormularioMuestraSuTextoYSuBarraDuranteUnGuardadoLento) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  EscribeFicheroPrueba(obra / "nota 1.txt", "llamar al cliente");
  EscribeFicheroPrueba(obra / "nota 2.txt", "planta 2 pendiente");
  struct Caso {
    const char *idioma;
    const char *texto;
  };
  for (const Caso &caso : {Caso{"ES", "Guardando el proyecto..."}, Caso{"EN", "Saving the project..."}}) {
    SCOPED_TRACE(caso.idioma);
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", caso.idioma));
    ASSERT_EQ(IniciaIdioma(), 0);

    auto ahora = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    PonRelojProgresoOperacion([&ahora] { return ahora; });
    int ficheros = 0;
    FormVisto f;
    // The first file on the disk: the save has not lasted a moment; then it has, and the next
    // file finds the form up.
    PonGanchoPasosDisco([&](const PasoDiscoHecho &paso) {
      if (paso.paso != PasoDisco::SINCRONIZA_FICHERO) return;
      auto *form = static_cast<TFormBarraProgeso *>(ObtenFormProgresoOperacion());
      if (ficheros++ == 0) {
        f.antesDeLaDemora = form != nullptr;
        ahora += std::chrono::seconds(1);
      } else if (!f.visto && form) {
        f.visto = true;
        f.visible = form->isVisible();
        f.pintados = form->NumPintados();
        f.texto = form->Label1->text().toStdString();
        f.valor = form->ProgressBar1->value();
        f.maximo = form->ProgressBar1->maximum();
        f.pantalla = form->screen()->grabWindow(form->winId()).toImage();
        f.etiqueta = form->Label1->geometry();
        f.barra = form->ProgressBar1->geometry();
      }
    });
    ObtenProyecto()->modificado = 1;
    LimpiaCajasMostradas();
    QTest::mouseClick(v().bitbtGuardarPro, Qt::LeftButton);
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
    EXPECT_EQ(ObtenProyecto()->modificado, 0);
    EXPECT_GE(ficheros, 2);
    EXPECT_FALSE(f.antesDeLaDemora);
    ASSERT_TRUE(f.visto);
    EXPECT_TRUE(f.visible);
    EXPECT_GT(f.pintados, 0);
    EXPECT_EQ(f.texto, caso.texto);
    EXPECT_GT(f.valor, 0);
    EXPECT_LT(f.valor, f.maximo);
    EXPECT_EQ(ObtenFormProgresoOperacion(), nullptr) << "closed with the save";

    // On the screen: the text drawn in the label, the bar's start filled and its end not.
    ASSERT_FALSE(f.pantalla.isNull());
    EXPECT_GT(PixelesOscuros(f.pantalla, f.etiqueta), 20);
    const int y = f.barra.center().y();
    const QRgb inicio = f.pantalla.pixel(f.barra.left() + 4, y);
    const QRgb fin = f.pantalla.pixel(f.barra.right() - 4, y);
    EXPECT_NE(inicio, fin) << "the bar's filled start looks like its empty end";
    if (const char *fotos = std::getenv("ORBEL_FOTOS"); fotos && *fotos)
      f.pantalla.save(QString::fromStdString((fs::path(fotos) / (std::string("progreso-guardado-") +
                                                                  caso.idioma + ".png")).string()));
  }
}
