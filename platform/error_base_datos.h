// The failure of a database provider call (open, prepare, execute, transaction, conversion of a
// value read), raised by the connection and query objects. Operations of the data module catch it
// or let it reach their caller, each as its contract says.
#pragma once

#include <stdexcept>
#include <string>

class ErrorBaseDatos : public std::runtime_error {
public:
  // codigo: the provider's result code, or -1 for a failure of our own layer.
  ErrorBaseDatos(const std::string &mensaje, int codigo = -1)
      : std::runtime_error(mensaje), codigo_(codigo) {}
  int ObtenCodigo() const { return codigo_; }

private:
  int codigo_;
};
