/*
 * Deletes product references through two functions that hand their DELETE statements to
 * EnTransaccion, which commits them together or, on a database error, rolls back and returns
 * false.
 */
#include "database/borrado_referencias.h"

#include "database/modulo_datos_oledb.h"
#include "platform/error_base_datos.h"

#include <functional>

namespace {

bool EnTransaccion(const std::function<void(ConexionBaseDatos &)> &trabajo) {
  if (!ModuloDatosOLEDB) return false;
  ConexionBaseDatos &c = ModuloDatosOLEDB->ConexionMDB;
  try {
    c.IniciaTransaccion();
    trabajo(c);
    c.ConfirmaTransaccion();
    return true;
  } catch (const ErrorBaseDatos &) {
    try {
      // The error may come from IniciaTransaccion itself or from a lost connection, so the
      // rollback runs only while a transaction is open.
      if (c.EstaEnTransaccion()) c.AnulaTransaccion();
    } catch (const ErrorBaseDatos &) {
      // The connection is gone; nothing was committed.
    }
    return false;
  }
}

} // namespace

bool BorraReferenciaBaseDatos(const char *codigos, const char *nombre) {
  const bool conCodigos = codigos && *codigos;
  if (!conCodigos && !nombre) return false;
  return EnTransaccion([&](ConexionBaseDatos &c) {
    if (conCodigos) {
      c.Ejecuta("DELETE FROM CAT_ELEMENTOS WHERE UPPER(CodConjunto) = UPPER(?)", {codigos});
      c.Ejecuta("DELETE FROM PRODUCTOS WHERE UPPER(Codigos) = UPPER(?)", {codigos});
    } else {
      c.Ejecuta(
          "DELETE FROM PRODUCTOS WHERE UPPER(Referencia) = UPPER(?) AND (Codigos IS NULL OR Codigos = '')",
          {nombre});
    }
  });
}

bool BorraReferenciasNoUsadasBaseDatos() {
  return EnTransaccion([](ConexionBaseDatos &c) {
    // These rows go first because their codes are found through PRODUCTOS; after the next DELETE
    // the subquery would find none.
    c.Ejecuta("DELETE FROM CAT_ELEMENTOS WHERE CodConjunto IN "
              "(SELECT Codigos FROM PRODUCTOS WHERE Utilizados = 0 AND Codigos IS NOT NULL)");
    c.Ejecuta("DELETE FROM PRODUCTOS WHERE Utilizados = 0");
  });
}
