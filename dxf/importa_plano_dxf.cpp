#include "dxf/importa_plano_dxf.h"

#include "core/capa_dxf.h"
#include "core/capas_plano.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/tabla_cadenas.h"
#include "core/vista_plano.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "dxf/qorve_dxf.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/dialogos_fichero.h"

#include <filesystem>

namespace {
std::string g_carpetaUltimaImportacion;
}

const std::string &ObtenCarpetaUltimaImportacionDXF() { return g_carpetaUltimaImportacion; }
void PonCarpetaUltimaImportacionDXF(const std::string &carpeta) { g_carpetaUltimaImportacion = carpeta; }

void ImportaPlanoDXF() {
  const FuncionesInterfazDXF &ui = ObtenFuncionesInterfazDXF();
  const std::string inicial =
      g_carpetaUltimaImportacion.empty() ? ObtenCarpetaDocumentos().string() : g_carpetaUltimaImportacion;
  DLGFichero dialogo;
  const char *elegido =
      dialogo.AbrirConOpciones(inicial.c_str(), TextoCadena(206), TextoCadena(207), OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR);
  if (!elegido) return;
  const std::filesystem::path fichero = elegido;
  g_carpetaUltimaImportacion = fichero.parent_path().string();

  Plano *plano = ObtenPlanoActual();
  {
    QorveDXF lector(fichero, plano);
    if (lector.ObtenEstado() == 0) {
      if (ui.ponCursorEspera) ui.ponCursorEspera(true);
      lector.Procesa();
      if (ui.ponCursorEspera) ui.ponCursorEspera(false);
    }
    const char *titulo = TextoCadena(205);
    switch (lector.ObtenEstado()) {
      case -3:
        MuestraCajaMensaje(nullptr, TextoCadena(262), titulo, MB_OK | MB_ICONEXCLAMATION);
        return;
      case -2:
        MuestraCajaMensaje(nullptr, TextoCadena(208), titulo, MB_OK | MB_ICONEXCLAMATION);
        return;
      case -1:
        MuestraCajaMensaje(nullptr, TextoCadena(209), titulo, MB_OK | MB_ICONEXCLAMATION);
        break;
      default:
        MuestraCajaMensaje(nullptr, TextoCadena(210), titulo, MB_OK);
        break;
    }
  }  // the reader closes the file and drops a polyline it was still building

  if (ui.ponVerPlantillaDXF) ui.ponVerPlantillaDXF(true);
  const int32_t modo = ui.obtenModo ? ui.obtenModo() : 0;
  if (modo == 1) {
    if (ui.activaControlesDXF) ui.activaControlesDXF();
    if (ui.marcaPlantillaDXF) ui.marcaPlantillaDXF();
  } else if (modo == 2) {
    if (ui.activaPlantillaDXFProductos) ui.activaPlantillaDXFProductos();
  }
  if (plano->capas && BuscaCapaDXF(plano->capas, "ORBEL")) ConvierteCapaEnObstaculos(plano, "ORBEL");
  ActualizaPixelesPlano(plano);

  // The plan's content with a margin of 5 % of its width on every side.
  double r[4];
  CalculaExtensionPlano(plano, r);
  const double m = (r[2] - r[0]) * 0.05;
  const double ventana[4] = {r[0] - m, r[1] + m, r[2] + m, r[3] - m};
  if (ui.ajustaVentanaPlano) ui.ajustaVentanaPlano(ventana);
  if (ui.ponVerReticula) ui.ponVerReticula(false);
}

void MuestraCapasDXF() {
  const FuncionesInterfazDXF &ui = ObtenFuncionesInterfazDXF();
  Plano *plano = ObtenPlanoActual();
  if (ui.muestraDialogoCapasDXF) ui.muestraDialogoCapasDXF(plano);
  if (ListaObtenNumElementos(plano->capas) <= 0 && ui.obtenModo && ui.obtenModo() == 1 && ui.desactivaControlesDXF)
    ui.desactivaControlesDXF();
}
