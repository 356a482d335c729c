// Text encodings met in files written elsewhere. Inside the program text is UTF-8; Windows-1252
// is the code page of the system's older files, of RTF and of most DXF and dBASE files.
#pragma once

#include <string>
#include <string_view>

bool EsUtf8Valido(std::string_view bytes);
// Windows-1252 bytes to UTF-8. The five bytes that code page leaves undefined map to U+FFFD.
std::string Cp1252AUtf8(std::string_view bytes);
// UTF-8 when the bytes are valid UTF-8, else read as Windows-1252 (the rule for our own files).
std::string TextoExternoAUtf8(std::string_view bytes);
// A Windows-1252 byte for one Unicode code point; -1 when that code page has no such character.
int CodigoCp1252(char32_t cp);
// UTF-8 to Windows-1252; characters the code page lacks become `sustituto`.
std::string Utf8ACp1252(std::string_view utf8, char sustituto = '?');
// Decodes the next code point of `utf8` from `pos` (advancing it); invalid bytes give U+FFFD and
// advance by one.
char32_t SiguienteCodigoUtf8(std::string_view utf8, size_t &pos);
void AnnadeUtf8(std::string &destino, char32_t cp);
// The longest prefix of at most `max_bytes` bytes that does not cut a UTF-8 character.
std::string_view CortaUtf8(std::string_view utf8, size_t max_bytes);
