// SincronizaProyecto: backup, legacy export, de-duplication, the project and plan steps, and the
// restoration of the backup on failure. A failure of any step stays a failure: no later change
// turns it into a success, an unreadable plan only raises "no change" to "changed", and every
// failure goes through the closing steps and puts the backup back.
#include "database/sincroniza_proyecto.h"

#include "core/tabla_cadenas.h"
#include "core/utilidades_ficheros.h"
#include "database/modulo_datos_oledb.h"

#include "platform/caja_mensaje.h"
#include "platform/mayusculas.h"
#include "platform/progreso_operacion.h"
#include "platform/ventanas.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
ServiciosSincronizacion g_serviciosSincronizacion = ServiciosSincronizacionProyecto();

// Folds the result of a step into the run's: -1 is final, 1 raises 0.
void Acumula(int &resultado, int paso) {
  if (paso == -1)
    resultado = -1;
  else if (paso == 1 && resultado == 0)
    resultado = 1;
}

int Llama(const std::function<int()> &paso) { return paso ? paso() : -1; }

// A text of the string table with the plan's name in place of its "%s" (the texts come from
// language modules, so they are never used as a format).
std::string TextoConNombre(int numero, const std::string &nombre) {
  std::string texto = TextoCadena(numero);
  const size_t marca = texto.find("%s");
  if (marca != std::string::npos) texto.replace(marca, 2, nombre);
  return texto;
}
} // namespace

void PonServiciosSincronizacion(ServiciosSincronizacion servicios) {
  g_serviciosSincronizacion = std::move(servicios);
}
const ServiciosSincronizacion &ObtenServiciosSincronizacion() { return g_serviciosSincronizacion; }

int TModuloDatosOLEDB::SincronizaProyecto() {
  const ServiciosSincronizacion &s = g_serviciosSincronizacion;
  if (!hayRutaBaseDatos_) return -1;
  const fs::path base = rutaBaseDatos_;
  const std::string carpeta = base.parent_path().string();
  if (!s.cargaProyecto || s.cargaProyecto(carpeta) != 0) return -1;
  auto liberaProyecto = [&] {
    if (s.liberaProyecto) s.liberaProyecto();
  };

  std::error_code ec;
  fs::path dbf = base.parent_path() / "LUMPRES.DBF";
  bool hayDbf = false;
  for (const auto &e : fs::directory_iterator(base.parent_path(), ec))
    if (IgualSinMayusculas(e.path().filename().string(), "LUMPRES.DBF")) {
      dbf = e.path();
      hayDbf = true;
    }
  const fs::path copia = base.parent_path() / "proyecto_AUX.mdb";
  DesconectaMDB();
  if (CopiaFichero(base, copia) != COPIA_OK) {
    fs::remove(copia, ec);
    liberaProyecto();
    return -1;
  }

  int resultado = 0;
  const std::optional<std::string> nombreCatalogo =
      s.obtenNombreCatalogo ? s.obtenNombreCatalogo() : std::nullopt;
  const char *catalogo = nombreCatalogo ? nombreCatalogo->c_str() : nullptr;
  if (hayDbf) Acumula(resultado, EliminaReferenciasDuplicadas(dbf.c_str(), catalogo));
  Acumula(resultado, EliminaReferenciasDuplicadas(base.c_str(), catalogo));
  if (!ConectaMDB()) resultado = -1;
  if (hayDbf && !ImportaDBF()) resultado = -1;
  if (resultado != -1 && CargaReferencias() < 0) resultado = -1;
  if (resultado != -1) Acumula(resultado, Llama(s.guardaProductosProyecto));
  if (resultado != -1) Acumula(resultado, Llama(s.aseguraProductosTramos));

  std::optional<std::vector<PlanoSincronizado>> planos;
  if (resultado != -1) {
    if (s.listaPlanos) planos = s.listaPlanos(carpeta);
    if (!planos) resultado = -1;
  }
  if (resultado != -1) {
    MuestraProgresoOperacion(static_cast<int32_t>(planos->size()), "");
    for (const PlanoSincronizado &p : *planos) {
      PonTextoProgresoOperacion(TextoConNombre(513, p.nombre));
      AvanzaProgresoOperacion();
      const int estado = s.sincronizaPlano ? s.sincronizaPlano(carpeta, p) : -1;
      if (estado == kPlanoIlegible) {
        MuestraCajaMensaje(ObtenVentanaConFoco(), TextoConNombre(517, p.nombre), TextoCadena(8),
                           MB_ICONWARNING | MB_OK);
        Acumula(resultado, 1);
      } else {
        Acumula(resultado, estado);
      }
    }
  }
  if (resultado != -1) Acumula(resultado, s.eliminaPlanosHuerfanos ? s.eliminaPlanosHuerfanos(*planos) : -1);
  if (resultado != -1) Acumula(resultado, Llama(s.actualizaProductosProyecto));
  if (resultado != -1) Acumula(resultado, Llama(s.refrescaReferenciasTramos));
  if (resultado != -1) Acumula(resultado, Llama(s.recalculaUtilizados));

  CierraProgresoOperacion();
  liberaProyecto();
  DesconectaMDB();
  if (resultado == -1) {
    // Byte for byte what was there before the run.
    fs::rename(copia, base, ec);
    if (ec) {
      // The backup is the only sound copy left: it goes only once it is back in place.
      if (CopiaFichero(copia, base) == COPIA_OK) fs::remove(copia, ec);
    }
    // The references were loaded from the rows being given up.
    CargaReferencias();
    DesconectaMDB();
  } else {
    fs::remove(copia, ec);
  }
  return resultado;
}
