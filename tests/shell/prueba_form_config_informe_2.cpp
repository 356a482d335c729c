#include "report/form_config_informe_2.h"

#include "core/carpetas_configuracion.h"
#include "core/opciones_informe.h"
#include "core/tabla_cadenas.h"

#include "platform/ventanas.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

namespace {

// The dialog starts from the stored options, ticks "Listado de Planos" for a plan report, saves
// what is accepted and leaves the stored options alone after a cancel.
TEST(FormConfigInforme2, OpcionesGuardadasAceptarYCancelar) {
  (void)CreaCarpetaUsuario(); // INFORME.CFG lives there; a failure shows in the reads below
  RestableceOpcionesInforme();
  OpcionesInforme guardadas{};
  guardadas.opcion[0] = 1;
  guardadas.opcion[37] = 1;
  ASSERT_TRUE(GuardaOpcionesInforme(guardadas));
  RestableceOpcionesInforme(); // the dialog must read the file, not the record in memory

  const struct {
    int modo;
    bool acepta;
    const char *titulo;
  } casos[] = {{0, false, "Configuración del Informe del Proyecto"},
               {1, true, "Configuración del Informe del Plano"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.modo);
    TFormConfigInforme_2 dialogo(c.modo, nullptr);
    dialogo.MuestraOpciones();
    EXPECT_EQ(dialogo.windowTitle().toStdString(), c.titulo);
    EXPECT_EQ(dialogo.Opciones().opcion[0], 1);
    EXPECT_EQ(dialogo.Opciones().opcion[37], 1);
    EXPECT_EQ(dialogo.Opciones().opcion[2], c.modo == 1 ? 1 : 0);
    int vistos = 0;
    PonGanchoConfigInforme([&](TFormConfigInforme_2 &d) {
      ++vistos;
      d.Opciones().opcion[5] = 1; // the user ticks a box
      return c.acepta;
    });
    EXPECT_EQ(dialogo.Ejecuta(), c.acepta ? mrOk : mrCancel);
    EXPECT_EQ(vistos, 1);
    OpcionesInforme leidas{};
    CargaOpcionesInforme(&leidas);
    EXPECT_EQ(leidas.opcion[5], c.acepta ? 1 : 0);
    EXPECT_EQ(leidas.opcion[2], c.acepta ? 1 : 0);
  }
}

// The options dialog of the printed report, then of the RTF report, each centred on the main window
// as its command centres it: both open at the size they were centred with, centred across the
// window, their top on the screen, and wholly on it when the screen is tall enough for them.
TEST(FormConfigInforme2, SeAbreCentradoYEnLaPantallaUnaVezTrasOtra) {
  (void)CreaCarpetaUsuario();
  RestableceOpcionesInforme();
  const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget principal;
  principal.setGeometry(zona.adjusted(0, 0, 0, -zona.height() / 4)); // the upper three quarters
  principal.show();
  for (int modo : {0, 1, 0, 1}) {
    SCOPED_TRACE(modo);
    TFormConfigInforme_2 dialogo(modo, &principal);
    dialogo.MuestraOpciones();
    CentraVentana(&dialogo, &principal);
    const QPoint colocado = dialogo.pos();
    const QSize tamanno = dialogo.size();
    dialogo.show();
    const QRect r = dialogo.frameGeometry();
    EXPECT_EQ(dialogo.pos(), colocado);
    EXPECT_EQ(dialogo.size(), tamanno);
    EXPECT_GE(r.height(), dialogo.minimumSizeHint().height()) << "nothing of it cut";
    EXPECT_LE(std::abs(r.center().x() - principal.frameGeometry().center().x()), 1);
    EXPECT_GE(r.top(), zona.top());
    EXPECT_GE(r.left(), zona.left());
    EXPECT_LE(r.right(), zona.right());
    if (r.height() <= zona.height()) {
      EXPECT_LE(r.bottom(), zona.bottom());
    }
    dialogo.hide();
  }
}

} // namespace
