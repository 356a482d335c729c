// Ending a transaction of the project database on a failure path. A rollback that itself fails
// must not leave the transaction pending (the next operation would find it open): the connection
// is then closed, which rolls the transaction back, and reopens on its next use.
#pragma once

#include "platform/conexion_base_datos.h"
#include "platform/error_base_datos.h"

inline void AnulaTransaccionMDB(ConexionBaseDatos &conexion) noexcept {
  try {
    if (conexion.EstaEnTransaccion()) conexion.AnulaTransaccion();
  } catch (const ErrorBaseDatos &) {
    conexion.Cierra();
  }
}
