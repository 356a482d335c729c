// The folder chooser (choose a folder, or choose a parent folder and type the name of a new one)
// and `DLGFichero`, the open and save file dialogs, with the system's arguments and results.
// Paths use '/'. Tests answer every dialog through a hook and see what each one asked.
#pragma once

#include "platform/caja_mensaje.h"

#include <functional>
#include <string>
#include <vector>

// Option flags of the file dialogs.
enum : uint32_t {
  OFN_OVERWRITEPROMPT = 0x00000002,
  OFN_SHOWHELP = 0x00000010,
  OFN_NOCHANGEDIR = 0x00000008,
  OFN_PATHMUSTEXIST = 0x00000800,
  OFN_FILEMUSTEXIST = 0x00001000,
};

// Texts of the two folder dialogs (kept until the next call of the setter).
void PonTextosDialogoDirectorio(const char *titulo, const char *etiquetaUnidades,
                                const char *etiquetaDirectorios, const char *textoAceptar,
                                const char *textoCancelar);
void PonTextosDialogoCrearDirectorio(const char *titulo, const char *etiquetaUnidades,
                                     const char *etiquetaDirectorios, const char *etiquetaNombreNuevo,
                                     const char *nombreNuevoInicial, const char *textoAceptar,
                                     const char *textoCancelar);
// The chosen folder, or null after Cancel; valid until the next folder dialog. `modulo` is kept
// for the callers' sake and not used.
const char *EligeDirectorio(void *modulo, HVentana propietario, const char *carpetaInicial);
// The chosen folder with "/" and the typed name appended when a name was typed; null after
// Cancel. The folder is not created here.
const char *EligeCreaDirectorio(void *modulo, HVentana propietario, const char *carpetaInicial);
// The name typed in the last create dialog that was accepted, as typed ("" when none was typed,
// or after Cancel), so that the caller can judge it before it becomes part of a path.
const char *ObtenNombreNuevoDirectorio();

// One filter of a file dialog: its description and patterns ("*.dxf;*.DXF").
struct FiltroFichero {
  std::string descripcion;
  std::string patron;
  friend bool operator==(const FiltroFichero &, const FiltroFichero &) = default;
};
// A filter text whose last character is its separator ("Planos DXF|*.dxf|") as its pairs.
std::vector<FiltroFichero> LeeFiltrosFichero(const char *filtro);

class DLGFichero {
public:
  DLGFichero() = default;
  // Open dialog: the file and its path must exist. The chosen path, or null.
  const char *Abrir(const char *titulo, const char *filtro);
  const char *AbrirConOpciones(const char *carpetaInicial, const char *titulo, const char *filtro,
                               uint32_t opciones);
  // Save dialog starting in the folder given, or the user's profile folder; overwriting asks.
  const char *Guardar(const char *carpetaInicial, const char *titulo, const char *nombrePorDefecto,
                      const char *filtro);
  const std::string &ObtenCarpetaInicial() const { return carpetaInicial_; }

private:
  const char *Ejecuta(int tipo, const char *carpetaInicial, const char *titulo, const char *nombre,
                      const char *filtro, uint32_t opciones);
  std::string carpetaInicial_;
  std::string ruta_;
  std::string titulo_;
};

// What a dialog asked, for the test hook.
enum class TipoDialogo {
  Directorio,
  CrearDirectorio,
  AbrirFichero,
  GuardarFichero
};
struct DialogoMostrado {
  TipoDialogo tipo = TipoDialogo::AbrirFichero;
  std::string titulo;
  std::string carpetaInicial;
  std::string nombrePorDefecto; // save dialog, or the initial new name of the create dialog
  std::vector<FiltroFichero> filtros;
  uint32_t opciones = 0;
  std::vector<std::string> textos; // the folder dialogs' labels and captions, in setter order
};
// The hook's answer: accepted with a path (the folder, for the folder dialogs) and, for the create
// dialog, the typed name; or cancelled.
struct RespuestaDialogo {
  bool aceptado = false;
  std::string ruta;
  std::string nombreNuevo;
};
using GanchoDialogo = std::function<RespuestaDialogo(const DialogoMostrado &)>;
// With a hook set, no dialog is shown; every one asked is recorded until LimpiaDialogosMostrados.
void PonGanchoDialogo(GanchoDialogo gancho);
const std::vector<DialogoMostrado> &ObtenDialogosMostrados();
void LimpiaDialogosMostrados();
