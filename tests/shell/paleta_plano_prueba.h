// A work area over the current plan of a fresh project, for the plan-edit palette and the small
// plan editors: the real areas window, the tools form, and the plan-edit palette on its page.
// Every message box is answered with its default button and recorded.
#pragma once

#include "comun/cajas_mostradas_prueba.h"
#include "planeditor/plano_editor_prueba.h"

#include "calculation/gestor_sennalizacion.h"
#include "calculation/rejilla_calculo.h"
#include "core/proyecto.h"
#include "core/puntos_plano.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "platform/caja_mensaje.h"
#include "planeditor/form_herramientas.h"
#include "planeditor/form_pal_edicion_plano.h"
#include "shell/funciones_interfaz.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace paleta_plano_prueba {

using namespace plano_editor_prueba;

class PaletaPlanoPrueba : public PlanoEditorPrueba {
protected:
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    Plan()->cargado = 1;
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje(
        [this](const CajaMensajeMostrada &c) { return respuesta ? respuesta : BotonPorDefectoCaja(c.tipo); });
    panel = std::make_unique<QWidget>();
    panel->resize(900, 720);
    trabajo = new TFormTrabajo(panel.get());
    panel->show();
    InstalaFuncionesInterfaz(); // the program's tables, the work area's answers among them
    // The work area's plan-edit palette, the palette the areas window refreshes in plan mode.
    paleta = dynamic_cast<TFormPalEdicionPlano *>(trabajo->ObtenPaletaEdicionPlano());
    ASSERT_NE(paleta, nullptr);
  }
  void TearDown() override {
    panel.reset();
    PonServiciosEditorPlano({});
    PonFuncionesInterfazCalculo({});
    PonFuncionesInterfazDXF({});
    PonGanchoCajaMensaje(nullptr);
    LimpiaCajasMostradas();
    VaciaSeleccionPuntos();
    VaciaSeleccionSalidas();
    LimpiaSeleccion();
    LiberaRejillasCalculo();
    PlanoEditorPrueba::TearDown();
  }
  TFormVenRecintos &Ventana() { return *trabajo->ObtenVentanaRecintos(); }
  void Sennalizacion(bool activa) {
    Proyecto *proyecto = ObtenProyecto();
    PonInfoCatalogoProyecto(proyecto, "ESP_100", "", "EUR", 2, 0, 1);
    PonIndicadorSennalizacionProyecto(proyecto, activa ? 1 : 0);
  }

  std::unique_ptr<QWidget> panel;
  TFormTrabajo *trabajo = nullptr;        // owned by the panel
  TFormPalEdicionPlano *paleta = nullptr; // owned by the plan page
  int respuesta = 0;
};

} // namespace paleta_plano_prueba
