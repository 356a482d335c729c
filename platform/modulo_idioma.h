// Language modules: the string table, the named texts and the pictures of one language. Spanish
// is built into the program (resources textos/cadenas-es.tsv, textos/textos-es.tsv and, when
// present, textos/imagenes-es.tsv); every other language is a file "orbel_xx.lng" beside the
// program, plain UTF-8 text a translator can edit:
//
//   # comment                      lines starting with '#' and blank lines are ignored
//   [cadenas]                      number<TAB>text (a third column, a translator's note, is ignored)
//   15<TAB>Execution module
//   [textos]                       NAME<TAB>text   (named texts, names compare exactly)
//   NOTATEXTO1<TAB>Following the standards ...
//   [imagenes]                     NAME<TAB>file name of a picture beside the module
//   METAEJES<TAB>ejes_en.emf
//
// Texts keep C escapes: \n, \t, \r, \", \\ (any other backslash stays as written). Lines before
// the first section header belong to [cadenas]. A number or a name given twice is found at its
// first line. A file that is not valid UTF-8 is read as Windows-1252.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class ModuloIdioma {
public:
  // Loads a module file; null when it cannot be read. Malformed lines are skipped.
  static std::unique_ptr<ModuloIdioma> CargaFichero(const std::filesystem::path &ruta);
  // The built-in Spanish module (the program itself); lives for the whole run.
  static const ModuloIdioma *Programa();
  // A module from texts in the file format above (tests, and the built-in one).
  static std::unique_ptr<ModuloIdioma> CreaDesdeTexto(std::string_view texto);

  // The text of a number; the empty text when the module does not hold it.
  std::string_view BuscaCadena(uint32_t numero) const;
  // The named text; nullopt when the module does not hold that name.
  std::optional<std::string_view> BuscaTexto(std::string_view nombre) const;
  // The bytes of the named picture (a built-in resource or a file beside the module); nullopt
  // when the module names no such picture or its file cannot be read.
  std::optional<std::string> LeeImagen(std::string_view nombre) const;

  bool EsIncorporado() const { return incorporado_; }
  const std::filesystem::path &Ruta() const { return ruta_; }
  size_t NumeroCadenas() const { return cadenas_.size(); }

private:
  void AnnadeTexto(std::string_view texto, int seccion_inicial);

  bool incorporado_ = false;
  std::filesystem::path ruta_;
  std::unordered_map<uint32_t, std::string> cadenas_;
  std::unordered_map<std::string, std::string> textos_;
  std::unordered_map<std::string, std::string> imagenes_;
};

// Reads the C escapes of a module text.
std::string DesescapaTextoModulo(std::string_view texto);
