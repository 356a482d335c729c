#include "dxf/importa_plano_dxf.h"

#include "core/capa_dxf.h"
#include "core/capas_plano.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/fichero_plano.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/puntos_recinto.h"
#include "core/recinto_formas.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "core/vista_plano.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "dxf/qorve_dxf.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/dialogos_fichero.h"
#include "platform/formato.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

namespace {
std::string g_carpetaUltimaImportacion;

const char *TextoSinElementos() {
  return TextoNombrado("DXF_SIN_ELEMENTOS",
                       "El fichero DXF no contiene líneas, arcos, círculos ni polilíneas en el espacio modelo "
                       "(fuera de bloques y de las presentaciones de papel).\n\nNo se ha importado nada.");
}

std::string TextoFueraDeLimite() {
  return FormateaC(TextoNombrado("DXF_FUERA_DE_LIMITE",
                                 "El dibujo llega más allá de %g m del origen, la mayor medida que guarda un "
                                 "plano.\n\nNo se ha importado nada."),
                   kMedidaPlanoMaxima);
}

std::string TextoPolilineasCortadas(int32_t cortadas) {
  return FormateaC(TextoNombrado("DXF_POLILINEAS_CORTADAS",
                                 "%d polilínea(s) del dibujo tienen más de 32767 puntos: de cada una se han "
                                 "importado sus primeros 32767 puntos."),
                   cortadas);
}

// The plan as it was before the import: the elements and layers it brought taken out again.
void DeshazImportacion(Plano *plano, const std::unordered_set<Recinto *> &previos,
                       const std::vector<std::string> &capasPrevias) {
  std::vector<Recinto *> nuevos;
  for (Recinto *r : Elementos<Recinto>(plano->recintos))
    if (!previos.contains(r)) nuevos.push_back(r);
  for (Recinto *r : nuevos) {
    if (!ListaBorraElemento(plano->recintos, r)) continue;
    LiberaContenidoRecinto(r);
    LiberaRecinto(r);
  }
  for (int32_t i = ListaObtenNumElementos(plano->capas); i >= 1; --i) {
    const std::string nombre = static_cast<CapaDXF *>(ListaObtenElemento(plano->capas, i))->nombre;
    if (std::find(capasPrevias.begin(), capasPrevias.end(), nombre) == capasPrevias.end())
      BorraCapaDXF(plano, nombre.c_str());
  }
}
} // namespace

const std::string &ObtenCarpetaUltimaImportacionDXF() { return g_carpetaUltimaImportacion; }
void PonCarpetaUltimaImportacionDXF(const std::string &carpeta) { g_carpetaUltimaImportacion = carpeta; }

int32_t ImportaPlanoDXF() {
  const FuncionesInterfazDXF &ui = ObtenFuncionesInterfazDXF();
  const std::string inicial =
      g_carpetaUltimaImportacion.empty() ? ObtenCarpetaDocumentos().string() : g_carpetaUltimaImportacion;
  DLGFichero dialogo;
  const char *elegido = dialogo.AbrirConOpciones(inicial.c_str(), TextoCadena(206), TextoCadena(207),
                                                 OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR);
  if (!elegido) return IMPORTA_DXF_CANCELADA;
  const std::filesystem::path fichero = elegido;
  g_carpetaUltimaImportacion = fichero.parent_path().string();

  Plano *plano = ObtenPlanoActual();
  // The layers the plan had, so that an import that brings nothing leaves the plan as it was.
  std::vector<std::string> capasPrevias;
  for (int32_t i = 1; i <= ListaObtenNumElementos(plano->capas); ++i)
    capasPrevias.push_back(static_cast<CapaDXF *>(ListaObtenElemento(plano->capas, i))->nombre);
  std::unordered_set<Recinto *> previos;
  for (Recinto *r : Elementos<Recinto>(plano->recintos)) previos.insert(r);
  int32_t resultado = IMPORTA_DXF_OK;
  {
    QorveDXF lector(fichero, plano);
    if (lector.ObtenEstado() == PARSER_DXF_OK) {
      if (ui.ponCursorEspera) ui.ponCursorEspera(true);
      (void)lector.Procesa(); // the reader's state, asked below, tells how far it got
      if (ui.ponCursorEspera) ui.ponCursorEspera(false);
    }
    const char *titulo = TextoCadena(205);
    // A drawing reaching beyond what a plan file holds would give a plan that cannot be saved and
    // opened again once fitted to it (hidden layers too: they may be shown): it is refused whole.
    if ((lector.ObtenEstado() == PARSER_DXF_OK || lector.ObtenEstado() == PARSER_DXF_FALLO) &&
        !EscalaPlanoLegible(*plano, 1.0)) {
      DeshazImportacion(plano, previos, capasPrevias);
      MuestraCajaMensaje(nullptr, TextoFueraDeLimite(), titulo, MB_OK | MB_ICONEXCLAMATION);
      return IMPORTA_DXF_FUERA_DE_LIMITE;
    }
    const std::string cortadas = lector.ObtenPolilineasCortadas() > 0
                                     ? "\n\n" + TextoPolilineasCortadas(lector.ObtenPolilineasCortadas())
                                     : std::string();
    switch (lector.ObtenEstado()) {
    case PARSER_DXF_SIN_FICHERO:
      MuestraCajaMensaje(nullptr, TextoCadena(262), titulo, MB_OK | MB_ICONEXCLAMATION);
      return IMPORTA_DXF_SIN_FICHERO;
    case PARSER_DXF_NO_ES_DXF:
      MuestraCajaMensaje(nullptr, TextoCadena(208), titulo, MB_OK | MB_ICONEXCLAMATION);
      return IMPORTA_DXF_NO_ES_DXF;
    case PARSER_DXF_FALLO:
      MuestraCajaMensaje(nullptr, TextoCadena(209) + cortadas, titulo, MB_OK | MB_ICONEXCLAMATION);
      resultado = IMPORTA_DXF_DANNADO;
      break;
    default:
      // A drawing whose geometry all lies in blocks or on paper space gives the plan nothing.
      if (lector.ObtenElementosImportados() == 0) {
        MuestraCajaMensaje(nullptr, TextoSinElementos(), titulo, MB_OK | MB_ICONEXCLAMATION);
        for (int32_t i = ListaObtenNumElementos(plano->capas); i >= 1; --i) {
          const std::string nombre = static_cast<CapaDXF *>(ListaObtenElemento(plano->capas, i))->nombre;
          if (std::find(capasPrevias.begin(), capasPrevias.end(), nombre) == capasPrevias.end())
            BorraCapaDXF(plano, nombre.c_str());
        }
        return IMPORTA_DXF_SIN_ELEMENTOS;
      }
      MuestraCajaMensaje(nullptr, TextoCadena(210) + cortadas, titulo, MB_OK);
      break;
    }
  } // the reader closes the file and drops a polyline it was still building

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
  return resultado;
}

void MuestraCapasDXF() {
  const FuncionesInterfazDXF &ui = ObtenFuncionesInterfazDXF();
  Plano *plano = ObtenPlanoActual();
  if (ui.muestraDialogoCapasDXF) ui.muestraDialogoCapasDXF(plano);
  if (ListaObtenNumElementos(plano->capas) <= 0 && ui.obtenModo && ui.obtenModo() == 1 &&
      ui.desactivaControlesDXF)
    ui.desactivaControlesDXF();
}
