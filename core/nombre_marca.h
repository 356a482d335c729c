// The brand name the reports print for a manufacturer's name.
#pragma once

#include <string>

// The running brand ("Kemro" for the second brand, else "Travenio") for null, an empty text or
// any other maker's name; the name itself, in its own letter case, when it is "Kemro" in any
// letter case; "Travenio" for "Travenio" in any letter case.
std::string ObtenNombreMarca(const char *nombre);
