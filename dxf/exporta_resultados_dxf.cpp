#include "dxf/exporta_resultados_dxf.h"

#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/tabla_cadenas.h"
#include "core/texto_error_sistema.h"
#include "dxf/dxf_orbel.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/dialogos_fichero.h"
#include "platform/fichero_seguro.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string g_carpetaUltimaExportacion;

// Writes the drawing to `destino` whole or not at all: on any failure the file at that name stays
// as it was, and a read-only one is never replaced. False with the reason in `causa`.
bool EscribeDibujo(const std::filesystem::path &destino, std::error_code &causa) {
  FicheroEntero contenido;
  if (!contenido.Abre(destino, causa)) return false;
  errno = 0;
  int estado;
  {
    DXFOrbel escritor(contenido.Ruta());
    if (escritor.ObtenEstado() == ESCRITOR_DXF_OK) escritor.Escribe();
    estado = escritor.ObtenEstado();
  } // closes the file
  if (estado != ESCRITOR_DXF_OK) {
    causa = {errno != 0 ? errno : EIO, std::generic_category()};
    return false;
  }
  // On the disk, bytes and name, as a save is, before the user hears it is made.
  return contenido.Consolida(FicheroEntero::Sustitucion::REEMPLAZA, causa).has_value();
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

  std::error_code causa;
  if (EscribeDibujo(fichero, causa)) {
    MuestraCajaMensaje(nullptr, TextoCadena(333), titulo, MB_OK);
    return;
  }
  // Why: a read-only file at the name (kept), or the system's reason.
  const bool soloLectura = causa == std::errc::permission_denied && EsFicheroSoloLectura(fichero);
  const std::string razon = soloLectura ? TextoFicheroSoloLectura() : TextoErrorSistema(causa);
  MuestraCajaMensaje(nullptr, std::string(TextoCadena(334)) + (razon.empty() ? "" : "\n\n" + razon), titulo,
                     MB_OK | MB_ICONEXCLAMATION);
}
