// Joins two RTF documents: the second becomes a new section at the end of the first, which is
// rewritten in place. Used to put a budget and its back cover behind a report.
#pragma once

#include <filesystem>

// Appends document `origen` (only read) to document `destino`: destino's last "}" and whatever
// follows it are replaced by "{\sect}\sectd " and origen's text after its first "{", so that
// origen's own final "}" closes the joined document. The new text goes to a file beside destino
// that then takes its place: on any failure destino is left exactly as it was.
// 0 joined; -1 an empty path; -2 a file cannot be opened (destino must be writable); -3 no
// memory; -4 writing the joined document failed; -5 destino holds no "}"; -6 origen no "{".
enum EstadoAnnadeFicheroRTF : int {
  ANNADE_RTF_OK = 0,
  ANNADE_RTF_RUTA_VACIA = -1,
  ANNADE_RTF_NO_SE_ABRE = -2,
  ANNADE_RTF_SIN_MEMORIA = -3,
  ANNADE_RTF_FALLA_ESCRITURA = -4,
  ANNADE_RTF_DESTINO_SIN_CIERRE = -5,
  ANNADE_RTF_ORIGEN_SIN_APERTURA = -6,
};
[[nodiscard]] int AnnadeFicheroRTF(const std::filesystem::path &destino, const std::filesystem::path &origen);
