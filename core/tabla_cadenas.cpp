/*
 * Serves the program's texts by number or by name from tables filled on first use with the
 * built-in Spanish ones. Loading a language module overwrites, entry by entry, the texts it
 * supplies and leaves the others as they were; restoring refills the tables. The lookups return
 * pointers into these tables, so a pointer must not be kept across a load or a restore.
 */
#include "core/tabla_cadenas.h"

#include "platform/codificacion.h"
#include "platform/formato.h"
#include "platform/recursos.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kMaxCaracteres = 255;

struct EntradaCadena {
  uint32_t numero;
  std::string texto;
};

struct EntradaTexto {
  const char *nombre;
  const char *provisional;
  std::string texto;
};

struct Tablas {
  std::vector<EntradaCadena> cadenas;           // in the order of the built-in table
  // Holds positions in cadenas, so both must be rebuilt together.
  std::unordered_map<uint32_t, size_t> primera; // number -> its first entry
  std::vector<EntradaTexto> textos;
};

// The numbers of the built-in table, in its order; the currency rows stay out of it.
std::vector<uint32_t> NumerosIncorporados() {
  std::vector<uint32_t> numeros;
  const std::string_view t = ObtenRecursoIncorporado("textos/cadenas-es.tsv");
  size_t pos = 0;
  while (pos < t.size()) {
    size_t nl = t.find('\n', pos);
    std::string_view linea = t.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? t.size() : nl + 1;
    if (linea.empty() || linea.front() == '#') continue;
    auto n = LeeEntero(linea.substr(0, linea.find('\t')));
    // Zero, negative numbers, those that do not fit in 32 bits and the range 280 to 286 are left
    // out, as are lines that do not start with a number.
    if (!n || *n <= 0 || *n > 0xFFFFFFFFll || (*n >= 280 && *n <= 286)) continue;
    numeros.push_back(static_cast<uint32_t>(*n));
  }
  return numeros;
}

// Cuts by UTF-8 code points and not bytes, so an accented letter is never split: 255 two-byte
// letters keep all their 510 bytes.
std::string CortaCaracteres(std::string_view texto) {
  size_t pos = 0;
  for (size_t n = 0; n < kMaxCaracteres && pos < texto.size(); ++n) SiguienteCodigoUtf8(texto, pos);
  return std::string(texto.substr(0, pos));
}

void Llena(Tablas &t) {
  t.cadenas.clear();
  t.primera.clear();
  const ModuloIdioma *es = ModuloIdioma::Programa();
  for (uint32_t n : NumerosIncorporados()) {
    // A repeated number keeps its first position: if it stands at 3 and 7, lookups use 3, though
    // both entries are stored.
    t.primera.try_emplace(n, t.cadenas.size());
    t.cadenas.push_back({n, CortaCaracteres(es->BuscaCadena(n))});
  }
  t.textos = {
      {"NOTATEXTO1", "NotaTexto1", {}},
      {"NOTATEXTO2", "NotaTexto2", {}},
      {"TXT_DEF_GAMMA", "TXT_DEF_GAMMA", {}},
      {"TXT_DEF_ALFA", "TXT_DEF_ALFA", {}},
      {"TXT_DEF_BETA", "TXT_DEF_BETA", {}},
      {"TIT_TCA_PARRAFO1", "TIT_TCA_PARRAFO1", {}},
      {"TXT_TCA_PARRAFO11", "TXT_TCA_PARRAFO11", {}},
      {"TXT_TCA_PARRAFO12", "TXT_TCA_PARRAFO12", {}},
      {"TIT_TCA_PARRAFO2", "TIT_TCA_PARRAFO2", {}},
      {"TXT_TCA_PARRAFO2", "TXT_TCA_PARRAFO2", {}},
      {"TIT_TCA_PARRAFO3", "TIT_TCA_PARRAFO3", {}},
      {"TXT_TCA_PARRAFO3", "TXT_TCA_PARRAFO3", {}},
      {"NOTATEXTO2KEMRO", "NotaTexto2", {}},
      {"NOTA_INFORME_MEDIDAS", "NotaMedidas", {}},
      {"NOTA_INFORME_PTOSEG_SUPERFICIE", "NOTA_INFORME_PTOSEG_SUPERFICIE", {}},
  };
  // Until a module supplies a named text, its provisional one is shown.
  for (EntradaTexto &e : t.textos) e.texto = e.provisional;
}

Tablas &ObtenTablas() {
  // Built once, at the first lookup or load.
  static Tablas t = [] {
    Tablas nuevas;
    Llena(nuevas);
    return nuevas;
  }();
  return t;
}

} // namespace

const char *TextoCadena(int numero) {
  if (numero <= 0) return "";
  const Tablas &t = ObtenTablas();
  auto it = t.primera.find(static_cast<uint32_t>(numero));
  return it == t.primera.end() ? "" : t.cadenas[it->second].texto.c_str();
}

const char *TextoRecurso(const char *nombre, const char *defecto) {
  if (!nombre) return defecto ? defecto : "";
  for (const EntradaTexto &e : ObtenTablas().textos)
    if (std::strcmp(e.nombre, nombre) == 0) return e.texto.c_str();
  // An unknown name yields the caller's default, or an empty string when that is null too, so the
  // result is null only if never asked for: callers can print it directly.
  return defecto ? defecto : "";
}

const char *TextoRecurso(const char *nombre) { return TextoRecurso(nombre, nombre); }

std::vector<uint32_t> CargarTablaCadenas(const ModuloIdioma *modulo) {
  std::vector<uint32_t> rechazadas;
  if (!modulo) return rechazadas;
  const ModuloIdioma *programa = ModuloIdioma::Programa();
  for (EntradaCadena &e : ObtenTablas().cadenas) {
    std::string texto = CortaCaracteres(modulo->BuscaCadena(e.numero));
    // A text the module lacks keeps the one already in the table.
    if (texto.empty()) continue;
    // The program formats its texts with its own arguments: a translation may reword them but
    // must take the same ones, in the same order.
    if (modulo != programa &&
        FirmaFormatoC(texto) != FirmaFormatoC(CortaCaracteres(programa->BuscaCadena(e.numero)))) {
      // Entries that repeat a number side by side report it once. The rejected entry keeps its
      // present text.
      if (rechazadas.empty() || rechazadas.back() != e.numero) rechazadas.push_back(e.numero);
      continue;
    }
    e.texto = std::move(texto);
  }
  CargarTextosRecurso(modulo);
  return rechazadas;
}

void CargarTextosRecurso(const ModuloIdioma *modulo) {
  if (!modulo) return;
  // Names are looked up by nombre, not by the provisional text, and a name the module lacks stays
  // unchanged.
  for (EntradaTexto &e : ObtenTablas().textos)
    if (auto texto = modulo->BuscaTexto(e.nombre)) e.texto = std::string(*texto);
}

void RestableceTablasTexto() { Llena(ObtenTablas()); }
