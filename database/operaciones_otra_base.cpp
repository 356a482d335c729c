/*
 * Runs one product-table operation on a named database file by borrowing the global data module.
 * The public functions check their keys, then hand EnOtraBase a lambda that turns the module's
 * answer into 0, -3 or a count. EnOtraBase notes the current path and open state, switches files
 * if needed, runs the lambda and then goes back.
 */
#include "database/operaciones_otra_base.h"

#include "database/modulo_datos_oledb.h"
#include "database/transaccion_mdb.h"

#include "platform/error_base_datos.h"

#include <functional>
#include <optional>
#include <string>

namespace {
// Runs the operation on the file and puts the module back. `operacion` returns the result to give
// when it ran (its own failure code included); a provider failure gives -3.
int EnOtraBase(const char *fichero, bool cierraSiEstabaCerrada,
               const std::function<int(TModuloDatosOLEDB &)> &operacion) {
  if (!ModuloDatosOLEDB) return -2;
  TModuloDatosOLEDB &m = *ModuloDatosOLEDB;
  const char *actual = m.ObtenRutaBaseDatos();
  // A copy, so the old path does not depend on the module's pointer once PonBaseDatos sets
  // another.
  const std::optional<std::string> anterior = actual ? std::optional<std::string>(actual) : std::nullopt;
  const bool estabaAbierta = m.ConexionMDB.EstaAbierta();
  // The comparison is exact, so another spelling of the same path goes through a full switch.
  const bool cambia = !anterior || *anterior != fichero;
  if (cambia) {
    m.DesconectaMDB();
    if (!m.PonBaseDatos(fichero)) return -2;
  }
  int resultado;
  try {
    m.ConexionMDB.Abre();
    resultado = operacion(m);
  } catch (const ErrorBaseDatos &) {
    // A provider failure can leave the purge's transaction open, so it is undone before the
    // connection is closed or handed back.
    AnulaTransaccionMDB(m.ConexionMDB);
    resultado = -3;
  }
  if (cambia) {
    m.DesconectaMDB();
    // A module that had no file keeps pointing at this one: there is nothing to go back to.
    if (anterior && !m.PonBaseDatos(anterior->c_str())) return -2;
  }
  if (estabaAbierta) {
    // A failure to reopen replaces the operation's own result with -2, even when the operation
    // took effect.
    if (!m.ConectaMDB()) return -2;
  } else if (cierraSiEstabaCerrada || cambia) {
    m.DesconectaMDB();
  }
  return resultado;
}
} // namespace

int PonUtilizadosBase(const char *fichero, const char *nombre, const char *codigo, int32_t valor) {
  if (!fichero || (!nombre && !codigo)) return -1;
  return EnOtraBase(fichero, false, [&](TModuloDatosOLEDB &m) {
    return m.PonUtilizados(nombre, codigo, valor) == MODULO_DATOS_OK ? 0 : -3;
  });
}

int ModificaNoUbicadosBase(const char *fichero, const char *nombre, const char *codigo, int32_t cantidad) {
  if (!fichero || !nombre) return -1;
  return EnOtraBase(fichero, false, [&](TModuloDatosOLEDB &m) {
    return m.ModificaNoUbicados(nombre, codigo, cantidad) == NO_UBICADOS_OK ? 0 : -3;
  });
}

int LeeUtilizadosReferenciaBase(const char *fichero, const char *nombre, const char *codigo) {
  if (!fichero || (!nombre && !codigo)) return -1;
  return EnOtraBase(fichero, false, [&](TModuloDatosOLEDB &m) {
    // The count shares the int with the codes -1 to -3, so callers test for a negative result
    // before using it.
    return static_cast<int>(m.ObtenUtilizadosReferencia(nombre, codigo));
  });
}

int PurgaProductosNoUsadosBase(const char *fichero) {
  if (!fichero) return -1;
  return EnOtraBase(fichero, true, [](TModuloDatosOLEDB &m) {
    m.ConexionMDB.IniciaTransaccion();
    // A failure reported as a status raises no exception, so EnOtraBase's catch does not run and
    // the rollback is done here.
    if (m.PurgaProductosNoUsados() != MODULO_DATOS_OK) {
      AnulaTransaccionMDB(m.ConexionMDB);
      return -3;
    }
    m.ConexionMDB.ConfirmaTransaccion();
    return 0;
  });
}
