// The project's budget as the stand-in catalogue writes it: the products the exchange database
// counts as used (Utilizados > 0), by reference, each with its units, unit price and amount; the
// generic sign labels the request names (NR at PL each) and the total. The figures are counted
// once, in whole cents, and every document (FIEBDC, plain text, RTF) prints those same figures:
// an amount is the units times the unit price as printed, the total the sum of the amounts, exact
// whatever the quantities.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The request's text: the fields PP, FE, PL, NR, PR in this order, PR to the end (the printed
// budget's: NP, PL, NR, PR).
struct PeticionPresupuesto {
  bool paraInforme = false; // PP=0: the RTF budget that completes the program's RTF report
  int formato = -1;         // FE: 0 FIEBDC, 1 plain text, 2 RTF
  int64_t precioRotulo = 0; // PL, in cents
  int64_t rotulos = 0;      // NR
  std::string proyecto;     // PR
  int primeraPagina = 0;    // NP: the printed budget's first page number
};
PeticionPresupuesto LeePeticionPresupuesto(const std::string &texto);

struct PartidaPresupuesto {
  std::string referencia, codigo;
  int64_t unidades = 0; // a project's runs may add up beyond 32 bits
  int64_t precio = 0;   // cents
  int64_t importe = 0;  // cents: unidades × precio
};

struct PresupuestoCatalogo {
  std::string proyecto;
  std::vector<PartidaPresupuesto> partidas;
  int64_t rotulos = 0, precioRotulo = 0, importeRotulos = 0; // cents but the count
  int64_t total = 0;                                         // cents
};

// The budget of the request from the exchange database; nothing when the database cannot be read
// or an amount would not fit in 64 bits of cents.
std::optional<PresupuestoCatalogo> CalculaPresupuesto(const std::filesystem::path &base,
                                                      const PeticionPresupuesto &peticion);

// An amount in cents as the budgets print it: "-12.05", "49600000000.00".
std::string TextoCentimos(int64_t centimos);

// The documents' texts. `catalogo` names the catalogue in the FIEBDC header; `moneda` is the
// currency's symbol for the RTF budget's headings, whose texts are English when `ingles`.
std::string PresupuestoFIEBDC(const PresupuestoCatalogo &p, const std::string &catalogo);
std::string PresupuestoTexto(const PresupuestoCatalogo &p);
// Writes the RTF budget into the file; false when it could not be written whole.
bool EscribePresupuestoRTF(const std::filesystem::path &fichero, const PresupuestoCatalogo &p,
                           const std::string &moneda, bool ingles);
