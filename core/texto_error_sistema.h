// The system's reason for a failed file operation in the user's language: why a save, a copy or a
// folder test could not be done (no space left, a name too long, no permission, …).
#pragma once

#include <string>
#include <system_error>

// A sentence naming the reason, in the current language; an empty text for no error. An error
// without a text of its own is named by its number and the system's description.
std::string TextoErrorSistema(const std::error_code &causa);
