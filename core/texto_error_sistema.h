// The system's reason for a failed file operation in the user's language: why a save, a copy or a
// folder test could not be done, or a settings file could not be read or written (no space left, a
// name too long, no permission, a folder where a file was expected, links in a loop, …).
#pragma once

#include <string>
#include <system_error>

// A sentence naming the reason, in the current language; an empty text for no error. An error
// without a text of its own is named by its number and the system's description. EINVAL also
// stands for a file that is not an ordinary one (a pipe, a device), as the settings writer reports it.
std::string TextoErrorSistema(const std::error_code &causa);
class ModuloIdioma;
// The same sentence in the language of `modulo` (null: Spanish).
std::string TextoErrorSistema(const std::error_code &causa, const ModuloIdioma *modulo);
// Why a file was not written where a read-only file has its name: that file was kept.
std::string TextoFicheroSoloLectura();
std::string TextoFicheroSoloLectura(const ModuloIdioma *modulo);
// Whether the reason is a full disk: no space left, or the user's share of it used up.
bool EsDiscoLleno(const std::error_code &causa);
