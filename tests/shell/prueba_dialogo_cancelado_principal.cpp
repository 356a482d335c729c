// A cancelled dialog changes nothing: each command of the main window whose dialog can be cancelled,
// run on a saved project and cancelled there as a user does, leaves the project and the current plan
// unmodified, so that Salir asks nothing.
#include "shell/proyectos_principal_prueba.h"

#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "platform/dialogo_impresion.h"
#include "report/form_config_informe_2.h"
#include "shell/form_config_orbel.h"
#include "shell/form_formato_presu.h"
#include "shell/form_lst_proys.h"

#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>

namespace {

class DialogoCanceladoPrincipal : public ProyectosPrincipalPrueba {
protected:
  void TearDown() override {
    PonGanchoDialogo(nullptr);
    PonGanchoDialogoImpresion(nullptr);
    ProyectosPrincipalPrueba::TearDown();
  }

  // The file and folder choosers cancelled, each one counted.
  void CancelaElectores() {
    PonGanchoDialogo([this](const DialogoMostrado &) {
      ++electores_;
      return RespuestaDialogo{};
    });
  }
  // The print dialog cancelled, counted.
  void CancelaImpresion() {
    PonGanchoDialogoImpresion([this](EleccionImpresora &, uint32_t, uint32_t *error) {
      ++impresiones_;
      if (error) *error = 0;
      return false;
    });
  }

  int electores_ = 0, impresiones_ = 0;
};

void CancelaOpcionesInformeDialogo(TFormConfigInforme_2 &d) { d.bitbtCancelarClick(); }
void AceptaOpcionesInformeDialogo(TFormConfigInforme_2 &d) { d.bitbtAceptarClick(); }

} // namespace

// On the old code the printed and the RTF project reports and Guardar como saved the current plan
// before their dialog and marked the project modified, cancelled or not: Salir then asked to save.
// A change the user made before stays one.
TEST_F(DialogoCanceladoPrincipal, CancelarElDialogoDeUnComandoNoModificaElProyecto) {
  ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  struct Caso {
    const char *nombre;
    std::function<void()> comando;
    int electores = 0, impresiones = 0; // the choosers and print dialogs the command must have shown
  };
  const Caso casos[] = {
      {"Imprimir Informe: Cancelar en las opciones",
       [this] {
         AlAbrir<TFormConfigInforme_2>(CancelaOpcionesInformeDialogo);
         v().ImprInforme->trigger();
       }},
      {"Imprimir Informe: Cancelar en el diálogo de impresión",
       [this] {
         AlAbrir<TFormConfigInforme_2>(AceptaOpcionesInformeDialogo);
         CancelaImpresion();
         v().ImprInforme->trigger();
       },
       0, 1},
      {"Exportar Informe RTF: Cancelar en las opciones",
       [this] {
         AlAbrir<TFormConfigInforme_2>(CancelaOpcionesInformeDialogo);
         v().ExportInformeRTF->trigger();
       }},
      {"Exportar Informe RTF: Cancelar en el elector del fichero",
       [this] {
         AlAbrir<TFormConfigInforme_2>(AceptaOpcionesInformeDialogo);
         CancelaElectores();
         v().ExportInformeRTF->trigger();
       },
       1},
      {"Informe del plano: Cancelar en las opciones",
       [this] {
         AlAbrir<TFormConfigInforme_2>(CancelaOpcionesInformeDialogo);
         v().ActImprPlano->trigger();
       }},
      {"Informe RTF del plano: Cancelar en las opciones",
       [this] {
         AlAbrir<TFormConfigInforme_2>(CancelaOpcionesInformeDialogo);
         v().ActExportInformePlanoRTF->trigger();
       }},
      {"Guardar como: Cancelar en el elector de carpetas",
       [this] {
         CancelaElectores();
         v().GuardarcomoPro->trigger();
       },
       1},
      {"Abrir: Cancelar en la lista de proyectos",
       [this] {
         AlAbrir<TFormLstProys>([](TFormLstProys &d) { d.bitbtCancelarClick(); });
         QTest::mouseClick(v().bitbtAbrirPro, Qt::LeftButton);
       }},
      {"Borrar: Cancelar en la lista de proyectos",
       [this] {
         AlAbrir<TFormLstProys>([](TFormLstProys &d) { d.bitbtCancelarClick(); });
         v().BorrarPro->trigger();
       }},
      {"Exportar presupuesto: Cancelar en el formato",
       [this] {
         AlAbrir<TFormFormatoPresu>([](TFormFormatoPresu &d) { d.bitbtCancelarClick(); });
         v().ActExportPresuProy->trigger();
       }},
      {"Opciones: cerrar sin aceptar",
       [this] {
         AlAbrir<TFormConfigOrbel>([](TFormConfigOrbel &d) { d.reject(); });
         v().ValorDefecto->trigger();
       }},
      {"Plano nuevo: Cancelar",
       [this] {
         AlAbrir<TFormInfoPlano>([](TFormInfoPlano &d) { d.bitbtCancelarClick(); });
         v().frameLstPlanos1->bitbtNuevo->click();
       }},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    ASSERT_EQ(ObtenProyecto()->modificado, 0);
    ASSERT_EQ(ObtenPlanoActual()->modificado, 0);
    electores_ = impresiones_ = 0;
    LimpiaCajasMostradas();
    caso.comando();
    PonGanchoDialogo(nullptr);
    PonGanchoDialogoImpresion(nullptr);
    EXPECT_EQ(electores_, caso.electores);
    EXPECT_EQ(impresiones_, caso.impresiones);
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
    EXPECT_EQ(ObtenProyecto()->modificado, 0) << "the project is marked modified";
    EXPECT_EQ(ObtenPlanoActual()->modificado, 0) << "the plan is marked modified";
    ObtenProyecto()->modificado = 0;
    ObtenPlanoActual()->modificado = 0;
  }

  // A change the user made stays a change after a cancelled report: Salir still asks.
  ASSERT_EQ(MarcaPlanoModificado(), 0);
  AlAbrir<TFormConfigInforme_2>(CancelaOpcionesInformeDialogo);
  v().ImprInforme->trigger();
  EXPECT_NE(ObtenProyecto()->modificado + ObtenPlanoActual()->modificado, 0);
  LimpiaCajasMostradas();
  Responde({IDCANCEL});
  v().close();
  EXPECT_TRUE(v().isVisible()) << "the save question was not asked";
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("¿ Desea grabarlo antes ?"), std::string::npos);
}
