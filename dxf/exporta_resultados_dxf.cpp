#include "dxf/exporta_resultados_dxf.h"

#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/tabla_cadenas.h"
#include "dxf/dxf_orbel.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/dialogos_fichero.h"
#include "platform/disco_duradero.h"
#include "platform/fichero_seguro.h"

#include <filesystem>
#include <system_error>

namespace {

std::string g_carpetaUltimaExportacion;

// Writes the drawing to `destino` through a temporary file beside it: the writer's state (-3 when
// the file could not be created, 1 when a write failed, 0 written and in place).
int EscribeDibujo(const std::filesystem::path &destino) {
  std::filesystem::path temporal;
  std::FILE *f = AbreTemporalJunto(destino, temporal);
  if (!f) return ESCRITOR_DXF_SIN_FICHERO;
  std::fclose(f);
  int estado;
  {
    DXFOrbel escritor(temporal);
    if (escritor.ObtenEstado() == ESCRITOR_DXF_OK) escritor.Escribe();
    estado = escritor.ObtenEstado();
  } // closes the file
  std::error_code ec;
  // On the disk, bytes and name, as a save is, before the user hears it is made.
  if (estado == ESCRITOR_DXF_OK) {
    if (SincronizaFicheroEnDisco(temporal) && RenombraEnDisco(temporal, destino))
      return SincronizaCarpetaDe(destino) ? ESCRITOR_DXF_OK : ESCRITOR_DXF_FALLO;
    estado = ESCRITOR_DXF_FALLO;
  }
  std::filesystem::remove(temporal, ec);
  return estado;
}

} // namespace

const std::string &ObtenCarpetaUltimaExportacionDXF() { return g_carpetaUltimaExportacion; }
void PonCarpetaUltimaExportacionDXF(const std::string &carpeta) { g_carpetaUltimaExportacion = carpeta; }

void ExportaResultadosDXF() {
  const FuncionesInterfazDXF &ui = ObtenFuncionesInterfazDXF();
  const char *titulo = TextoCadena(335);
  if (!SonRejillasValidas()) {
    const int respuesta =
        MuestraCajaMensaje(nullptr, TextoCadena(336), titulo, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (respuesta != IDYES && respuesta != IDNO) return;
    if (respuesta == IDYES) {
      if (ui.activaModoResultados) ui.activaModoResultados();
      if (ui.ponModoIsolux) ui.ponModoIsolux();
      if (ui.calcula) ui.calcula();
      if (!SonRejillasValidas()) MuestraCajaMensaje(nullptr, TextoCadena(337), titulo, MB_OK);
    }
  }

  const std::string nombre = ObtenPlanoActual()->nombre + ".dxf";
  std::string inicial = g_carpetaUltimaExportacion;
  if (inicial.empty()) inicial = LeeVariableEntorno("USERPROFILE").value_or("");

  std::error_code ec;
  const std::filesystem::path carpetaActual = std::filesystem::current_path(ec);
  DLGFichero dialogo;
  const char *elegido = dialogo.Guardar(inicial.c_str(), TextoCadena(332), nombre.c_str(), TextoCadena(207));
  if (!carpetaActual.empty()) std::filesystem::current_path(carpetaActual, ec);
  if (!elegido) return;
  const std::filesystem::path fichero = elegido;
  g_carpetaUltimaExportacion = fichero.parent_path().string();

  if (EscribeDibujo(fichero) == ESCRITOR_DXF_OK)
    MuestraCajaMensaje(nullptr, TextoCadena(333), titulo, MB_OK);
  else
    MuestraCajaMensaje(nullptr, TextoCadena(334), titulo, MB_OK | MB_ICONEXCLAMATION);
}
