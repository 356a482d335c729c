// The failure of a database provider call (open, prepare, execute, transaction, conversion of a
// value read), raised by the connection and query objects. Operations of the data module catch it
// or let it reach their caller, each as its contract says.
#pragma once

#include <stdexcept>
#include <string>

// The code of a refusal of our own layer: the database file lies in the program's private folder
// and that folder was deleted or replaced while the program ran (RutaEnCarpetaBloqueoIntacta):
// nothing is opened or written there.
inline constexpr int kErrorBaseDatosCarpetaSustituida = -2;

class ErrorBaseDatos : public std::runtime_error {
public:
  // codigo: the provider's result code, or -1 for a failure of our own layer.
  ErrorBaseDatos(const std::string &mensaje, int codigo = -1)
      : std::runtime_error(mensaje), codigo_(codigo) {}
  int ObtenCodigo() const { return codigo_; }

private:
  int codigo_;
};
