/*
 * Supplies the main window's title, language menu, tutorial address and budget format choices as
 * plain values, without touching a widget. ElementosMenuIdiomas writes each table row number into
 * an item's name and LeeFilaMenuIdioma reads it back, so both must keep the same prefix. The
 * functions share no changing state and can be called in any order.
 */
#include "shell/logica_principal.h"

#include "core/idioma.h"
#include "core/version_programa.h"
#include "platform/formato.h"

#include <cctype>

// The maker gives the real host at installation; this reserved name opens nothing by accident.
const char *const kServidorRedireccion = "https://www.travenio.example";

std::string TituloVentanaPrincipal() { return FormateaC("Orbel v%s", VersionPrograma); }

std::vector<ElementoMenuIdioma> ElementosMenuIdiomas(const Idioma *tabla, int filaActual) {
  std::vector<ElementoMenuIdioma> elementos;
  if (!tabla) return elementos;
  // The table ends at the first row whose codigo is null; unavailable languages keep their item,
  // so item and row numbers match.
  for (int fila = 0; tabla[fila].codigo; ++fila) {
    ElementoMenuIdioma e;
    e.nombre = "idioma" + std::to_string(fila);
    e.texto = tabla[fila].nombre ? tabla[fila].nombre : "";
    e.marcado = fila == filaActual;
    e.disponible = tabla[fila].disponible != 0;
    elementos.push_back(std::move(e));
  }
  return elementos;
}

// "idioma12" gives 12 and "idioma-3x" gives -3; the caller must still check the row against the
// table.
std::optional<int> LeeFilaMenuIdioma(std::string_view nombre) {
  constexpr std::string_view prefijo = "idioma";
  if (nombre.substr(0, prefijo.size()) != prefijo) return std::nullopt;
  nombre.remove_prefix(prefijo.size());
  // As "%d" reads it: an optional sign, then at least one digit; what follows is ignored.
  size_t i = 0;
  bool negativo = false;
  if (i < nombre.size() && (nombre[i] == '-' || nombre[i] == '+')) negativo = nombre[i++] == '-';
  if (i >= nombre.size() || !std::isdigit(static_cast<unsigned char>(nombre[i]))) return std::nullopt;
  long valor = 0;
  for (; i < nombre.size() && std::isdigit(static_cast<unsigned char>(nombre[i])); ++i) {
    valor = valor * 10 + (nombre[i] - '0');
    // Tested at each digit, so a long run of digits cannot overflow valor.
    if (valor > 1000000) return std::nullopt; // no row of the table is that far
  }
  return static_cast<int>(negativo ? -valor : valor);
}

// Ignores case: "pt" gives "ES", while "de" or an empty text gives "EN".
std::string CodigoIdiomaTutorial(std::string_view idioma) {
  std::string mayusculas(idioma);
  for (char &c : mayusculas) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (mayusculas == "ES" || mayusculas == "EN" || mayusculas == "FR" || mayusculas == "IT") return mayusculas;
  if (mayusculas == "PT") return "ES";
  return "EN";
}

std::string DireccionTutorial(std::string_view idioma) {
  std::string direccion = kServidorRedireccion;
  direccion += "/comun/programas/redireccion.asp?zona=ORBELTUTORIAL&idioma=";
  return direccion += CodigoIdiomaTutorial(idioma);
}

bool EsPanelBusquedaAbierto(int ancho) { return ancho >= kAnchoMaximoBusqueda; }

OpcionesFormatoPresupuesto PreparaOpcionesPresupuesto(bool catalogoDisponible) {
  OpcionesFormatoPresupuesto o;
  o.fiebdcActivo = catalogoDisponible;
  o.textoActivo = catalogoDisponible;
  // The marked format must be an enabled one; without a catalogue that leaves RTF.
  o.marcado = o.fiebdcActivo ? kFormatoFIEBDC : kFormatoRTF;
  return o;
}

// The first match wins, so FIEBDC beats text when both are set; with nothing set the result is
// RTF.
int8_t FormatoPresupuestoElegido(bool fiebdc, bool fiebdcTexto, bool texto) {
  if (fiebdcTexto || fiebdc) return kFormatoFIEBDC;
  if (texto) return kFormatoTexto;
  return kFormatoRTF;
}
