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
  bool contable = true;     // PL and NR read exactly (else the budget is refused)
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

// A decimal number as written ("12.4", "16777217.0", "1.0e+19") in whole units of 10^-decimales,
// exactly, rounding half away from zero beyond them; nothing when it is not a number or does not
// fit in 64 bits. `exacto`, when given, tells whether no digit other than 0 was rounded off.
std::optional<int64_t> LeeDecimalExacto(const std::string &texto, int decimales, bool *exacto = nullptr);

// Why a budget was not counted.
enum class FalloPresupuesto {
  NINGUNO,
  BASE,      // the exchange database cannot be read
  INCONTABLE, // a count, a price or an amount that 64 bits of cents cannot hold (or no number)
};
// The budget of the request from the exchange database; nothing when the database cannot be read
// or a unit count, price or amount cannot be counted exactly in 64 bits of cents (`fallo` says
// which).
std::optional<PresupuestoCatalogo> CalculaPresupuesto(const std::filesystem::path &base,
                                                      const PeticionPresupuesto &peticion,
                                                      FalloPresupuesto *fallo = nullptr);

// An amount in cents as the budgets print it: "-12.05", "49600000000.00".
std::string TextoCentimos(int64_t centimos);

// The documents' texts. `catalogo` names the catalogue in the FIEBDC header; `moneda` is the
// currency's symbol for the RTF budget's headings, whose texts are English when `ingles`. The FIEBDC
// root concept breaks down into every product and the generic sign labels (which add up to its
// price); a reference's characters that mean something to FIEBDC readers (the separators ~ | \,
// the chapter and root mark #, the percentage mark %) never reach a code, which takes '_' for them;
// its texts are in Windows-1252, the ANSI its header declares.
std::string PresupuestoFIEBDC(const PresupuestoCatalogo &p, const std::string &catalogo);
std::string PresupuestoTexto(const PresupuestoCatalogo &p);
// The file proposed for a budget exported on its own: "Presupuesto <project>.bc3" (".txt", ".rtf";
// "Budget …" in English) in the project's folder (the user's documents folder when it names none).
std::filesystem::path PropuestaFicheroPresupuesto(int formato, const std::string &proyecto,
                                                  const std::filesystem::path &carpetaProyecto, bool ingles);
// The catalogue's save dialog for that budget, starting at the proposal; the file chosen (its
// replacing confirmed in the dialog), empty after Cancel.
std::filesystem::path EligeFicheroPresupuesto(int formato, const std::filesystem::path &propuesta, bool ingles);

// Writes the RTF budget into the file; false when it could not be written whole.
bool EscribePresupuestoRTF(const std::filesystem::path &fichero, const PresupuestoCatalogo &p,
                           const std::string &moneda, bool ingles);
