/*
 * Defines the copy and move operations with their default bodies, which hand the work to the
 * variant member.
 */
#include "platform/valor_base_datos.h"

#include <utility>

ValorBaseDatos::ValorBaseDatos(const ValorBaseDatos &otro) = default;
ValorBaseDatos::ValorBaseDatos(ValorBaseDatos &&otro) noexcept = default;
ValorBaseDatos &ValorBaseDatos::operator=(const ValorBaseDatos &otro) = default;
ValorBaseDatos &ValorBaseDatos::operator=(ValorBaseDatos &&otro) noexcept = default;
