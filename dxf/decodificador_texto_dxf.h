// Turns the text values of a DXF file into UTF-8. Files of version AC1021 (R2007) and later are
// UTF-8, as is a file that begins with a UTF-8 byte-order mark; older ones are in the code page their $DWGCODEPAGE names (ANSI_1252 when it is absent
// or unknown). In every version a "\U+XXXX" sequence stands for one Unicode character.
// The DXF reader feeds it the two header variables as it meets them.
#pragma once

#include <string>
#include <string_view>

class DecodificadorTextoDXF {
public:
  // The value of $ACADVER ("AC1009", "AC1027" …).
  void PonVersion(std::string_view acadver);
  // The value of $DWGCODEPAGE ("ANSI_1252", "dos932" …).
  void PonPaginaCodigos(std::string_view dwgcodepage);
  // The file began with a UTF-8 byte-order mark: its texts are UTF-8 whatever its version says.
  void PonMarcaUtf8() { marca_utf8_ = true; }
  bool EsUtf8() const { return utf8_ || marca_utf8_; }
  // The code page used for files before AC1021, as the C library names it ("CP1252" …).
  const std::string &ObtenPaginaCodigos() const { return pagina_; }

  // A value as read from the file, in UTF-8. Bytes that are not valid in the file's encoding
  // never pass through unchanged: invalid UTF-8 is read as Windows-1252, unmappable bytes of other
  // code pages become U+FFFD.
  std::string Decodifica(std::string_view bruto) const;

private:
  bool utf8_ = false;
  bool marca_utf8_ = false;
  std::string pagina_ = "CP1252";
};

// The C library's name of a DXF code page name; "CP1252" for one it does not recognise.
std::string NombrePaginaCodigosDXF(std::string_view dwgcodepage);
// Replaces each "\U+XXXX" (four hex digits) by its character; a surrogate or U+0000 gives U+FFFD.
std::string SustituyeEscapesUnicodeDXF(std::string_view utf8);
