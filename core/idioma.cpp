/*
 * Chooses the program's language, loads its module and switches between languages at run time. The
 * public functions share one state: the table of languages, the loaded modules and the current
 * row. IniciaIdioma reads the stored code, picks a row, loads its module when needed and fills the
 * string and currency texts, falling back to row 0. CambiaIdioma stores the new code and then runs
 * IniciaIdioma again, calling the interface's callbacks before and after it.
 */
#include "core/idioma.h"

#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "core/texto_nombrado.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/formato.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The module's texts that keep the Spanish wording because their conversions differ.
void AvisaTextosRechazados(const ModuloIdioma &modulo, const std::vector<uint32_t> &numeros) {
  std::string lista;
  for (size_t i = 0; i < numeros.size(); ++i) {
    // Keeps the message box readable: with 25 numbers, the first 20 are listed and an ellipsis
    // stands for the rest.
    if (i == 20) {
      lista += ", …";
      break;
    }
    lista += (i ? ", " : "") + std::to_string(numeros[i]);
  }
  // The text is itself a format, so its doubled percent sign shows as one and the two %s take the
  // file name and the list.
  MuestraCajaMensaje(nullptr,
                     FormateaC(TextoNombrado("IDIOMA_FORMATOS_DISTINTOS",
                                             "El módulo de idioma \"%s\" tiene textos cuyos formatos (%%) no "
                                             "coinciden con los del programa.\n\nSe mostrarán en español los "
                                             "textos número: %s."),
                               modulo.Ruta().filename().string().c_str(), lista.c_str()),
                     TextoNombrado("IDIOMA_MODULO", "Módulo de idioma"), MB_OK | MB_ICONEXCLAMATION);
}

// The pristine rows, from which the working table is copied at first use and again by
// RestableceIdioma. The null row lets a reader of the table stop without knowing the count.
constexpr Idioma kTablaInicial[NUM_IDIOMAS + 1] = {
    {"ES", "Español", "orbel_es.lng", "orbel_es.hlp", 1, nullptr},
    {"EN", "English", "orbel_en.lng", "orbel_en.hlp", 1, nullptr},
    {"EU", "Euskara", "orbel_eu.lng", "orbel_eu.hlp", 1, nullptr},
    {"DE", "Deutsch", "orbel_de.lng", "orbel_de.hlp", 1, nullptr},
    {"FR", "Français", "orbel_fr.lng", "orbel_fr.hlp", 1, nullptr},
    {"IT", "Italiano", "orbel_it.lng", "orbel_it.hlp", 1, nullptr},
    {"NL", "Nederlands", "orbel_nl.lng", "orbel_nl.hlp", 1, nullptr},
    {"DA", "Dansk", "orbel_da.lng", "orbel_da.hlp", 1, nullptr},
    {"CA", "Català", "orbel_ca.lng", "orbel_ca.hlp", 1, nullptr},
    {"GL", "Galego", "orbel_gl.lng", "orbel_gl.hlp", 1, nullptr},
    {"CS", "Czech", "orbel_cs.lng", "orbel_cs.hlp", 1, nullptr},
    {"FI", "Suomi", "orbel_fi.lng", "orbel_fi.hlp", 1, nullptr},
    {"HU", "Magyar", "orbel_hu.lng", "orbel_hu.hlp", 1, nullptr},
    {"NO", "Norsk", "orbel_no.lng", "orbel_no.hlp", 1, nullptr},
    {"PL", "Polski", "orbel_pl.lng", "orbel_pl.hlp", 1, nullptr},
    {"PT", "Português", "orbel_pt.lng", "orbel_pt.hlp", 1, nullptr},
    {"RO", "Romanian", "orbel_ro.lng", "orbel_ro.hlp", 1, nullptr},
    {"SK", "Slovak", "orbel_sk.lng", "orbel_sk.hlp", 1, nullptr},
    {"SL", "Slovensky", "orbel_sl.lng", "orbel_sl.hlp", 1, nullptr},
    {"HR", "Hrvatski", "orbel_hr.lng", "orbel_hr.hlp", 1, nullptr},
    {"SR", "Servian", "orbel_sr.lng", "orbel_sr.hlp", 1, nullptr},
    {"SV", "Svenska", "orbel_sv.lng", "orbel_sv.hlp", 1, nullptr},
    {"TR", "Turkish", "orbel_tr.lng", "orbel_tr.hlp", 1, nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, nullptr},
};

struct EstadoIdioma {
  // Working copy: IniciaIdioma changes the availability and module of its rows.
  std::array<Idioma, NUM_IDIOMAS + 1> tabla;
  // The table holds plain pointers into these. Slot 0 stays empty because row 0 points to the
  // program's own module, which is not owned here.
  std::array<std::unique_ptr<ModuloIdioma>, NUM_IDIOMAS> cargados; // owners of rows 1 on
  int indice = -1;
  // Kept so that a switch can start again with the same module that IniciaIdioma was given.
  const ModuloIdioma *programa = nullptr;
  AccionesCambioIdioma acciones;
  std::string ayuda;

  EstadoIdioma() { std::copy(std::begin(kTablaInicial), std::end(kTablaInicial), tabla.begin()); }
};

// Built on the first call, so it does not depend on the order in which static objects are
// initialised.
EstadoIdioma &Estado() {
  static EstadoIdioma e;
  return e;
}

// The user INI object, or one made for the call when the shell has not created it (tests, tools).
template <typename F>
void ConIniUsuario(F f) {
  if (GestorFichConfig *ini = ObtenIniUsuario()) {
    f(*ini);
    return;
  }
  GestorFichConfig local(ObtenFicheroIniUsuario());
  f(local);
}

} // namespace

void PonAccionesCambioIdioma(AccionesCambioIdioma acciones) { Estado().acciones = std::move(acciones); }
const AccionesCambioIdioma &ObtenAccionesCambioIdioma() { return Estado().acciones; }

int IniciaIdioma(const ModuloIdioma *programa) {
  EstadoIdioma &e = Estado();
  e.programa = programa ? programa : ModuloIdioma::Programa();
  const fs::path carpeta = ObtenCarpetaPrograma();

  std::string codigo;
  ConIniUsuario([&](GestorFichConfig &ini) {
    codigo = ini.LeeValor("QORVE", "IDIOMA", 256);
    if (codigo.empty()) {
      // First run for this user: the installed choice is copied into the user INI, and with none
      // there either, Spanish is.
      GestorFichConfig instalado((ObtenCarpetaDatosPrograma() / "Orbel.ini").c_str());
      codigo = instalado.LeeValor("GENERAL", "IDIOMA", 256);
      if (codigo.empty()) codigo = "ES";
      // Read back what was stored; when the INI cannot be written the installed choice still
      // holds for this run instead of an empty code (which would fall back to Spanish).
      if (ini.EscribeValor("QORVE", "IDIOMA", codigo.c_str())) codigo = ini.LeeValor("QORVE", "IDIOMA", 256);
    }
  });

  // Row 0 is not compared: "ES" keeps the row chosen before (none at start-up).
  std::error_code ec;
  for (int fila = 1; fila < NUM_IDIOMAS; ++fila) {
    Idioma &idi = e.tabla[static_cast<size_t>(fila)];
    // A code that matches no row leaves the index alone, so an unknown one at start-up ends at row
    // 0 below.
    if (codigo == idi.codigo) e.indice = fila;
    // Checked again on each run, so a module file added or removed since shows up in the table.
    // The error code form reports a failed check as absent instead of throwing.
    idi.disponible = fs::is_regular_file(carpeta / idi.fichero_modulo, ec) ? 1 : 0;
  }
  if (e.indice == -1) e.indice = 0;

  bool a_espannol = e.indice == 0 || !e.tabla[static_cast<size_t>(e.indice)].disponible;
  bool recien_cargado = false;
  if (!a_espannol) {
    Idioma &idi = e.tabla[static_cast<size_t>(e.indice)];
    // A module read earlier is reused, so going back to a language does not read its file again.
    if (!idi.modulo) {
      e.cargados[static_cast<size_t>(e.indice)] = ModuloIdioma::CargaFichero(carpeta / idi.fichero_modulo);
      idi.modulo = e.cargados[static_cast<size_t>(e.indice)].get();
      // A file that is present but cannot be loaded also ends in Spanish.
      a_espannol = idi.modulo == nullptr;
      recien_cargado = !a_espannol;
    }
  }
  if (a_espannol) {
    e.indice = 0;
    // Row 0 takes the program's module here, before the strings are loaded from it below.
    e.tabla[0].modulo = e.programa;
    // The choice holds for this run; an INI that cannot be written is asked again next start.
    ConIniUsuario([](GestorFichConfig &ini) { (void)ini.EscribeValor("QORVE", "IDIOMA", "ES"); });
  }

  const ModuloIdioma *modulo = e.tabla[static_cast<size_t>(e.indice)].modulo;
  const std::vector<uint32_t> rechazadas = CargarTablaCadenas(modulo);
  // Once per module file, when it is read: later switches back to it say nothing again.
  if (recien_cargado && !rechazadas.empty()) AvisaTextosRechazados(*modulo, rechazadas);
  CargaTextosMonedas(modulo);
  return 0;
}

int CambiaIdioma(int fila) {
  EstadoIdioma &e = Estado();
  // The range is tested before the row is used as an index; a row without its module file is
  // refused here, before anything is stored or marked.
  if (fila < 0 || fila >= NUM_IDIOMAS || fila == e.indice || !e.tabla[static_cast<size_t>(fila)].disponible)
    return 0;
  const Idioma &nueva = e.tabla[static_cast<size_t>(fila)];
  // Called while the index still holds the old row, which the menu needs in order to uncheck it.
  if (e.acciones.marcaMenuIdiomas) e.acciones.marcaMenuIdiomas(e.indice, fila);
  // The switch holds for this run whether or not the INI could keep it for the next one.
  ConIniUsuario([&](GestorFichConfig &ini) { (void)ini.EscribeValor("QORVE", "IDIOMA", nueva.codigo); });
  // Set before IniciaIdioma, which does not compare row 0: a switch to Spanish relies on the index
  // already being 0.
  e.indice = fila;
  // Gets the full path in the program folder, whereas ObtenFicheroAyudaIdioma gives the bare file
  // name.
  if (e.acciones.cierraAyuda) e.acciones.cierraAyuda((ObtenCarpetaPrograma() / nueva.fichero_ayuda).string());
  IniciaIdioma(e.programa);
  // The callbacks from here on run once the new texts are loaded, so what they draw or read is in
  // the new language.
  if (e.acciones.repintaAreaTrabajo) e.acciones.repintaAreaTrabajo();
  if (e.acciones.ponNombresPorDefecto) e.acciones.ponNombresPorDefecto();
  // Last, so that the windows show the new default names too (an unnamed project's).
  if (e.acciones.traduceTextos) e.acciones.traduceTextos();
  return 0;
}

void LiberaModulosIdioma() {
  EstadoIdioma &e = Estado();
  for (int fila = 1; fila < NUM_IDIOMAS; ++fila) {
    // Cleared before its owner is reset, so the table does not keep a pointer to a destroyed
    // module. Pointers obtained earlier from ObtenModuloIdioma for these rows stop being valid.
    e.tabla[static_cast<size_t>(fila)].modulo = nullptr;
    e.cargados[static_cast<size_t>(fila)].reset();
  }
}

const ModuloIdioma *ObtenModuloIdioma() {
  const EstadoIdioma &e = Estado();
  if (e.indice < 0) return ModuloIdioma::Programa();
  const ModuloIdioma *m = e.tabla[static_cast<size_t>(e.indice)].modulo;
  // Covers a row whose module has been released, so the caller still gets the program's module.
  return m ? m : ModuloIdioma::Programa();
}

const char *ObtenFicheroAyudaIdioma() {
  const EstadoIdioma &e = Estado();
  // Before IniciaIdioma has run, row 0 stands in and the Spanish help file is given.
  return e.tabla[static_cast<size_t>(e.indice < 0 ? 0 : e.indice)].fichero_ayuda;
}

const Idioma *ObtenTablaIdiomas() { return Estado().tabla.data(); }

int ObtenIndiceIdioma() { return Estado().indice; }

void RestableceIdioma() {
  // Goes first, while the table still matches the owned modules; the copy below then makes each
  // row available again and clears row 0's module too.
  LiberaModulosIdioma();
  EstadoIdioma &e = Estado();
  std::copy(std::begin(kTablaInicial), std::end(kTablaInicial), e.tabla.begin());
  e.indice = -1;
  e.programa = nullptr;
  e.acciones = {};
}
