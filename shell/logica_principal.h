// The main window's rules that need no widget: its caption, the items of the language submenu,
// the language code and address of the web tutorial, the state of the plan search panel, the
// options of the budget format dialog and the format they give. The forms bind controls to these;
// the tests check them without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Idioma;

// "Orbel v8.04".
std::string TituloVentanaPrincipal();

// One item of the language submenu: the row's display name, named "idioma" and the row index,
// checked on the current row, enabled and visible only when the row's module is installed.
struct ElementoMenuIdioma {
  std::string nombre;
  std::string texto;
  bool marcado = false;
  bool disponible = false;
};
// The items of a language table ended by a row without code; an empty list for a null table.
std::vector<ElementoMenuIdioma> ElementosMenuIdiomas(const Idioma *tabla, int filaActual);
// The row named by an item ("idioma%d": the number after the prefix); nullopt when the name does
// not start that way or no number follows.
std::optional<int> LeeFilaMenuIdioma(std::string_view nombre);

// The tutorial's language for the IDIOMA key of the user INI, compared without regard to case:
// ES, EN, FR and IT as they are, PT in Spanish, anything else (the empty text too) in English.
std::string CodigoIdiomaTutorial(std::string_view idioma);
// The full address of the maker's web tutorial page in that language.
std::string DireccionTutorial(std::string_view idioma);
// The host of the maker's web redirector (a setting of this program, the path is fixed).
extern const char *const kServidorRedireccion;

// The plan search panel of the PLANOS tab: its width limits, and whether a width counts as open
// (at or beyond its maximum).
inline constexpr int kAnchoMinimoBusqueda = 2;
inline constexpr int kAnchoMaximoBusqueda = 257;
bool EsPanelBusquedaAbierto(int ancho);

// Budget formats: 0 FIEBDC, 1 plain text, 2 RTF, -1 cancelled.
inline constexpr int8_t kFormatoFIEBDC = 0;
inline constexpr int8_t kFormatoTexto = 1;
inline constexpr int8_t kFormatoRTF = 2;
inline constexpr int8_t kFormatoCancelado = -1;
// Which options the budget format dialog offers: FIEBDC and plain text only while the working
// catalogue's program is available, RTF always; the option checked first is the first one enabled
// and visible in the order FIEBDC, FIEBDC-or-text (never visible), RTF.
struct OpcionesFormatoPresupuesto {
  bool fiebdcActivo = false;
  bool textoActivo = false;
  int8_t marcado = kFormatoRTF;
};
OpcionesFormatoPresupuesto PreparaOpcionesPresupuesto(bool catalogoDisponible);
// The format of the checked option when the dialog is accepted.
int8_t FormatoPresupuestoElegido(bool fiebdc, bool fiebdcTexto, bool texto);
