#include "database/presupuesto.h"

#include <filesystem>

#include "core/gestor_fich_config.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "core/utilidades_ficheros.h"
#include "database/enlace_catalogo.h"
#include "database/escritores_informe_rtf.h"
#include "database/mensajes_catalogo.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "platform/formato.h"
#include "platform/ventanas.h"

namespace {

std::string g_ruta_documento_rtf;

const uint32_t kAviso = MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST;

void Aviso(const std::string &texto, int titulo, uint32_t tipo = kAviso) {
  MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(titulo), tipo);
}

// References of other catalogues: false when the export must stop.
bool ConfirmaReferenciasOtroCatalogo() {
  const char *catalogo = ObtenNombreCatalogoTrabajo();
  if (!HayReferenciasDeOtroCatalogo(catalogo)) return true;
  const int r = MuestraCajaMensaje(ObtenVentanaConFoco(), TextoCadena(447), TextoCadena(76),
                                   MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST);
  if (r == IDCANCEL) return false;
  return r != IDYES || ActualizaReferenciasAntesDelDocumento(ObtenVentanaConFoco(), MB_TOPMOST);
}

} // namespace

const std::string &RutaDocumentoRTF() { return g_ruta_documento_rtf; }
void PonRutaDocumentoRTF(const std::string &ruta) { g_ruta_documento_rtf = ruta; }

void ExportaPresupuestoCatalogo(uint8_t formato, uint8_t completaInforme) {
  if (!EsCatalogoNuevo(ObtenNombreCatalogoTrabajo()) && formato != 2) {
    Aviso(TextoCadena(506), 76);
    return;
  }
  // The budget is made from the exchange database, which holds every placed product whether or
  // not the plan's files could be written now; the plan stays modified for the next save. A
  // budget not asked for after all leaves the marks as they were.
  const MarcasModificado marcas;
  (void)GuardaPlanoActual();
  if (!ConfirmaReferenciasOtroCatalogo()) {
    marcas.Restaura();
    return;
  }
  // The catalogue program proposes the project's folder for a budget saved on its own.
  if (const GestorFichConfig *ini = ObtenIniUsuario()) {
    const char *ultimo = ObtenDirUltimoProyecto();
    std::filesystem::path carpeta = ultimo && *ultimo ? ultimo : ObtenDirProyectos();
    if (!ObtenProyecto()->carpeta.empty()) carpeta /= ObtenProyecto()->carpeta;
    (void)ini->EscribeValor(kSeccionInformeRTFCatalogo, kClaveCarpetaProyectoCatalogo, carpeta.c_str());
  }
  const int r = EnviaExportaPresupuesto(formato, completaInforme);
  if (r == ENVIO_CATALOGO_TEXTO_LARGO)
    Aviso(TextoCadena(20), 335);
  else if (r == ENVIO_CATALOGO_SIN_PROGRAMA)
    Aviso(TextoFalloDocumentoCatalogo(TextoCadena(338), r), 335);
  else if (r == ENVIO_CATALOGO_DOCUMENTO_NO_CREADO) // no answer from the catalogue program
    Aviso(TextoFalloDocumentoCatalogo(TextoNombrado("CATALOGO_PRESUPUESTO_NO_EXPORTADO", "No se ha exportado el presupuesto."),
                                      r),
          335);
}

void ExportaPresupuestoRTF() {
  RefrescaEnlaceCatalogo(ObtenIniUsuario());
  if (MayorOIgual(ObtenVersionProgramaCatalogo(), 7.03) && EsCatalogoDisponible()) {
    ExportaPresupuestoCatalogo(2, 0);
    return;
  }
  const std::string carpeta =
      g_ruta_documento_rtf.empty() ? std::string() : ObtenDirectorioRuta(g_ruta_documento_rtf);
  const std::string propuesto = FormateaC("%s %s.rtf", TextoCadena(505), ObtenProyecto()->nombre.c_str());
  DLGFichero dialogo;
  const char *elegido = dialogo.Guardar(carpeta.empty() ? nullptr : carpeta.c_str(), TextoCadena(435),
                                        propuesto.c_str(), TextoCadena(443));
  if (!elegido) return;
  const std::string ruta = elegido;
  g_ruta_documento_rtf = ruta;
  PonDirectorioRTF(ObtenDirectorioRuta(ruta).c_str());
  // The budget is made from the exchange database, which holds every placed product whether or
  // not the plan's files could be written now; the plan stays modified for the next save. A
  // budget not asked for after all leaves the marks as they were.
  const MarcasModificado marcas;
  (void)GuardaPlanoActual();
  if (!ConfirmaReferenciasOtroCatalogo()) {
    marcas.Restaura();
    return;
  }
  const EscritoresInformeRTF &escritores = ObtenEscritoresInformeRTF();
  const int r = escritores.escribePresupuesto ? escritores.escribePresupuesto(ruta) : 1;
  if (r == 0)
    Aviso(FormateaC(TextoCadena(436), ruta.c_str()), 335, MB_OK | MB_TOPMOST);
  else
    Aviso(FormateaC(TextoCadena(442), ruta.c_str()), 21);
}
