// Opening an address with the desktop (the shell's "Open" verb): web pages, "mailto:" addresses
// and documents, each in the application the desktop chooses for it. Tests install a hook that
// records every address instead of opening it.
#pragma once

#include "platform/caja_mensaje.h"

#include <functional>
#include <string>
#include <vector>

// Opens the address (a URL such as "https://…" or "mailto:…", or a local file path). True when
// the desktop took it; false for an empty address or when no application could open it.
bool AbreEnEscritorio(HVentana propietario, const std::string &direccion);

// Test hook: when set, nothing is opened; the hook answers for the desktop and every address is
// recorded until LimpiaDireccionesAbiertas.
using GanchoEscritorio = std::function<bool(const std::string &direccion)>;
void PonGanchoEscritorio(GanchoEscritorio gancho);
const std::vector<std::string> &ObtenDireccionesAbiertas();
void LimpiaDireccionesAbiertas();
