// One value bound to a statement parameter or read from a result column: null, a whole number, a
// floating-point number or a UTF-8 text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

class ValorBaseDatos {
public:
  ValorBaseDatos() = default;       // null
  ValorBaseDatos(std::nullptr_t) {} // null
  ValorBaseDatos(int v) : v_(static_cast<int64_t>(v)) {}
  ValorBaseDatos(int64_t v) : v_(v) {}
  ValorBaseDatos(double v) : v_(v) {}
  ValorBaseDatos(bool) = delete; // a yes/no value is written as -1 or 0 explicitly
  ValorBaseDatos(std::string v) : v_(std::move(v)) {}
  ValorBaseDatos(const char *v) {
    if (v) v_ = std::string(v);
  } // a null text is a null value
  ValorBaseDatos(const std::optional<std::string> &v) {
    if (v) v_ = *v;
  }
  // Copied and moved out of line: inlined into a caller that knows which kind of value it holds,
  // the variant's copy of the other kinds made the optimiser warn of a text read uninitialised.
  ValorBaseDatos(const ValorBaseDatos &otro);
  ValorBaseDatos(ValorBaseDatos &&otro) noexcept;
  ValorBaseDatos &operator=(const ValorBaseDatos &otro);
  ValorBaseDatos &operator=(ValorBaseDatos &&otro) noexcept;
  ~ValorBaseDatos() = default;

  bool EsNulo() const { return std::holds_alternative<std::monostate>(v_); }
  bool EsEntero() const { return std::holds_alternative<int64_t>(v_); }
  bool EsDouble() const { return std::holds_alternative<double>(v_); }
  bool EsTexto() const { return std::holds_alternative<std::string>(v_); }
  int64_t Entero() const { return std::get<int64_t>(v_); }
  double Double() const { return std::get<double>(v_); }
  const std::string &Texto() const { return std::get<std::string>(v_); }

  bool operator==(const ValorBaseDatos &) const = default;

private:
  std::variant<std::monostate, int64_t, double, std::string> v_;
};
