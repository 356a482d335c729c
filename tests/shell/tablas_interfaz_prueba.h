// The tables of calls up into the user interface as a test leaves them after installing the
// program's (InstalaFuncionesInterfaz): every one emptied, the project synchronisation back to its
// own services.
#pragma once

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/enlace_paleta_resultados.h"
#include "core/idioma.h"
#include "core/salidas_plano.h"
#include "core/servicios_gestor_proyectos.h"
#include "database/enlace_catalogo.h"
#include "database/escritores_informe_rtf.h"
#include "database/sincroniza_proyecto.h"
#include "database/ventana_mensajes_catalogo.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/servicios_editor_plano.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/exporta_informe_rtf.h"

// Every table empty.
inline void VaciaTablasInterfaz() {
  PonFuncionesInterfazCalculo({});
  PonFuncionesInterfazDXF({});
  PonServiciosGestorProyectos({});
  PonAccionesVentanaMensajes({});
  PonEscritoresInformeRTF({});
  PonAccionesEnlaceCatalogo({});
  PonServiciosSincronizacion({});
  PonAccionesCambioIdioma({});
  PonAccionesSalidas({});
  PonServiciosEditorPlano({});
  PonFuncionesPaletaResultados({});
  PonFuncionesExportaInformeRTF({});
  PonDibujosPlanoInformeRTF({});
  PonBitmapsPlanoInformeRTF({});
}

// After a test that installed the program's tables.
inline void RestableceTablasInterfaz() {
  VaciaTablasInterfaz();
  PonServiciosSincronizacion(ServiciosSincronizacionProyecto());
}
