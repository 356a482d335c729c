#pragma once

#include <QString>

#include "core/tabla_cadenas.h"

// A numbered string of the string table, in the language in use, as a window shows it.
inline QString Texto(int numero) { return QString::fromUtf8(TextoCadena(numero)); }
