// Text as an RTF file holds it. The program's texts are UTF-8; an RTF document is written in
// Windows-1252, with \uN? for every character that code page lacks. User and database texts are
// escaped so that a "\", "{" or "}" in them shows literally instead of breaking the document;
// the program's own texts may carry intended control words and are not escaped.
#pragma once

#include <string>
#include <string_view>

// A text from the user or the database made safe for an RTF document: "\", "{" and "}" get a
// backslash before them. Everything else is left as it is (line ends included).
std::string EscapaTextoRTF(std::string_view texto);

// A UTF-8 fragment of RTF as the bytes of the file: ASCII and the other Windows-1252 characters
// as their byte, any other character as \uN? (N a signed 16-bit number; characters beyond the
// basic plane as their two surrogates). Invalid UTF-8 bytes become U+FFFD.
std::string CodificaTextoRTF(std::string_view utf8);
