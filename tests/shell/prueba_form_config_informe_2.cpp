#include "shell/form_config_informe_2.h"

#include "core/carpetas_configuracion.h"
#include "core/opciones_informe.h"
#include "core/tabla_cadenas.h"

#include <gtest/gtest.h>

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

} // namespace
