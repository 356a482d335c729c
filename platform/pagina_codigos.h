// Legacy code pages named by files written elsewhere (a DXF drawing's $DWGCODEPAGE, for one).
// Windows-1252 has its own fast path in codificacion.h; this covers the rest through the C
// library's converters, so the logic folders need no converter of their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Bytes in the named code page ("CP932", "CP850", "ISO-8859-2" …, as the C library names them) to
// UTF-8. Bytes the code page cannot map, and a sequence cut at the end, become U+FFFD.
// std::nullopt when the C library does not know the code page.
std::optional<std::string> PaginaCodigosAUtf8(const std::string &pagina, std::string_view bytes);
