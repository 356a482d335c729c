// GestorFichConfig: a handle on one INI file of the program (the user INI, "Catalogos.ini", the
// project manager's temporary INI). Every read uses the empty text as default; every value is a
// plain text. The path is split at its last '/' into folder and file name; a path without a folder
// gives three empty texts, and such a handle reads nothing and writes nothing.
#pragma once

#include <string>

class GestorFichConfig {
public:
  explicit GestorFichConfig(const char *ruta);
  GestorFichConfig(const GestorFichConfig &) = delete;
  GestorFichConfig &operator=(const GestorFichConfig &) = delete;

  // Copies at most tam - 1 bytes of the value (cut at a character boundary) and a terminating zero
  // into `buffer`; the number of bytes copied. A missing file, section or key gives the empty
  // text. Nothing is written for a null buffer or tam < 1.
  int LeeValor(const char *seccion, const char *clave, char *buffer, int tam) const;
  // The same value as a string, with the same limit of tam - 1 bytes.
  std::string LeeValor(const char *seccion, const char *clave, int tam) const;
  // Writes the value, creating the folder, the file and the section as needed; false when it was not written
  // (also for a value holding a line break, which would break the file apart, and for one that is
  // not valid UTF-8, in which the file is not kept).
  [[nodiscard]] bool EscribeValor(const char *seccion, const char *clave, const char *valor) const;
  // Removes the key; true when the file no longer holds it.
  [[nodiscard]] bool BorraValor(const char *seccion, const char *clave) const;

  const char *ObtenNombreFichero() const { return nombre_.c_str(); }
  const char *ObtenRuta() const { return ruta_.c_str(); }
  const char *ObtenDirectorio() const { return directorio_.c_str(); }

private:
  std::string directorio_;
  std::string nombre_;
  std::string ruta_;
};
