// The brand name the reports print for a product's maker: the product lists and location tables
// of both reports show it in their maker column.
#pragma once

#include <string>

// The brand of the running configuration ("Kemro" under the second brand, else "Travenio") for a
// null name or any maker that is neither brand; a name equal to "Kemro" (any letter case) as it
// was given; a name equal to "Travenio" (any letter case) as "Travenio".
std::string ObtenNombreMarca(const char *nombre);
