// Random identifiers: version 4 UUIDs in their 36-character text form (lower-case hexadecimal,
// four hyphens, no braces), the form the system keeps for plans, placed products, stairs and runs.
#pragma once

#include <string>

std::string GeneraTextoUuid();
