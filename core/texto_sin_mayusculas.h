// Comparison of UTF-8 texts without regard to letter case, as the system compares objective names:
// ASCII letters and the accented Latin letters (á/Á, ñ/Ñ …) fold to one case.
#pragma once

#include <string_view>

bool SonIgualesSinMayusculas(std::string_view a, std::string_view b);
