// The catalogue link: this program's side of the conversation with the catalogue program of the
// project's catalogue. It keeps the link's state (EnlaceCatalogo: which catalogue, which program,
// which window to look for, the atoms of the last requests), finds or starts the catalogue
// program, sends it requests on the message bus, and broadcasts the notifications every running
// program shares. The catalogue program's answers arrive at the hidden message window
// ("VentanaQorve" / "VentanaMensajes"), which may run inside a request: sends handle the messages
// arriving for this program's own windows while they wait.
//
// Two generations of catalogue program are served: the current one (window class string 343,
// titled with the catalogue's name) and the legacy one (class string 16, title string 17) used by
// the catalogues "XXX_000", "ESP_000" and "EUR_000".
//
// A request whose time-out passes, or whose window vanished, counts as sent and nothing is
// reported, but for the documents the catalogue program makes for the reports (the data sheets,
// the budgets): what it answers is its own, and such a document counts as not made only when the
// program said so (MC_DOCUMENTO_NO_CREADO) or gave no answer at all, which is then said. A
// catalogue program is ended only when it is stopped (before it showed its window, it takes no
// request, or stopped in the middle of one) and this run started it: the next request starts it
// again. One that runs but does not take a request is at work on another document: it is left to
// finish it (the request stays with it, and it may still serve it), unless the user, asked, wants
// it ended and started again. Never two: one this run started that is slow to show its window is
// waited for by the next start, never started a second time while it runs; one stopped before it
// showed its window, or started for another catalogue, is ended (asked first) before another
// starts. Once its window has come (seen by any search for a catalogue's window, or, come and gone
// again with nothing looking, seen by a watch of the bus kept from its start) it is a running
// catalogue program like any other: when it later runs without a window (closed, and slow to end
// or staying), it takes no request and is not waited for, and the next request starts one as if
// none ran. A catalogue is given up (unavailable, out of the user's list) only when its program
// cannot be started or ends without its window, never for one slow to show it. Main thread only.
#pragma once

#include "platform/bus_mensajes.h"
#include "platform/caja_mensaje.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

struct InfoCatalogo;
class GestorFichConfig;

struct EnlaceCatalogo {
  std::string tituloVentana;
  std::string claseVentana;
  int32_t iniciado = 0;
  int32_t atiendeMensajes = 0;
  std::string bloqueCompartido; // text of the last data-sheet request (the block lParam points at)
  uint16_t atomoReferencia = 0;
  uint16_t atomoImprimePresupuesto = 0;
  uint16_t atomoExportaPresupuesto = 0;
  int32_t referenciasOtrosCatalogos = 0;
  int32_t catalogoDisponible = 0;
  InfoCatalogo *catalogo = nullptr; // owned copy
  std::string programa;
  std::optional<std::string> dirFotometrias;
  std::optional<std::string> dirPictogramas;
  double versionPrograma = -1.0;
};

// Waits of the link (milliseconds); tests shorten them. Each time-out is taken stretched by the
// test run's factor (PlazoEspera, platform/procesos.h): for a user, as written here.
struct TiemposEnlaceCatalogo {
  uint32_t msCorto = 10000;  // broadcasts, bringing the window to the front
  uint32_t msFicha = 60000;  // showing a data sheet
  uint32_t msLargo = 180000; // printing or exporting, and the reference update
  uint32_t msEsperaVentana = 7000;
  uint32_t msSondeoVentana = 10;
  uint32_t msTrasVentana = 2500;
  uint32_t msEsperaCambio = 25000;
};
void PonTiemposEnlaceCatalogo(const TiemposEnlaceCatalogo &tiempos);
TiemposEnlaceCatalogo ObtenTiemposEnlaceCatalogo();

// What the link asks of the user interface (start-up fills it, InstalaFuncionesInterfaz; tests
// with their own).
struct AccionesEnlaceCatalogo {
  // The modal "catalogue not available" dialog. Empty: nothing shown.
  std::function<void()> muestraCatalogoNoDisponible;
  // The catalogue chooser with its message: the chosen catalogue's name, nothing when cancelled.
  // Empty: nothing (as if cancelled).
  std::function<std::optional<std::string>(const std::string &mensaje)> eligeCatalogo;
};
// Replaces the whole table (a default table empties it).
void PonAccionesEnlaceCatalogo(AccionesEnlaceCatalogo acciones);
const AccionesEnlaceCatalogo &ObtenAccionesEnlaceCatalogo();

// The program-wide link (tests read it).
const EnlaceCatalogo &ObtenEnlaceCatalogo();

// The looks for the catalogue's window after which the link may start its program: a request's
// (or "Abrir catálogo"'s), the start's own, and each of the start's while it waits for the window.
enum class MiradaVentanaCatalogo { PETICION, ARRANQUE, ESPERA };
// Test seam: called after each such look that found no window, before the link acts on it, so
// that a test can make the window come exactly then. Empty (the default): nothing.
void PonGanchoSinVentanaCatalogo(std::function<void(MiradaVentanaCatalogo)> gancho);

// --- Set-up and state ---
void IniciaEnlaceCatalogo(const InfoCatalogo *catalogo, const char *programa, const char *dirFotometrias,
                          const char *dirPictogramas, double version);
void FinalizaEnlaceCatalogo();
// 0 ok, 1 the project's catalogue could not be replaced.
enum EstadoCambiaCatalogo : int {
  CAMBIA_CATALOGO_OK = 0,
  CAMBIA_CATALOGO_FALLO = 1,
};
[[nodiscard]] int CambiaCatalogoProyecto(const InfoCatalogo *catalogo, const char *programa,
                                         const char *dirFotometrias, const char *dirPictogramas,
                                         double version);
void PonProgramaEnlace(const char *programa);
void PonDirFotometriasEnlace(const char *carpeta);
void PonDirPictogramasEnlace(const char *carpeta);
void RefrescaEnlaceCatalogo(const GestorFichConfig *ini);

void PonAtiendeMensajesCatalogo(int32_t atiende);
int32_t ObtenAtiendeMensajesCatalogo();
const char *ObtenNombreCatalogoTrabajo();
const char *ObtenMonedaCatalogo();
uint16_t ObtenDecimalesCatalogo();
const char *ObtenDescripcionCatalogo();
bool TienePreciosCatalogo();
bool UsaTablasSennalizacionCatalogo();
const char *ObtenDirFotometriasCatalogo(); // null when none
const char *ObtenDirPictogramasCatalogo(); // null when none
const char *ObtenProgramaCatalogo();
double ObtenVersionProgramaCatalogo();
void MarcaReferenciasOtrosCatalogos();
void DesmarcaReferenciasOtrosCatalogos();
bool HayReferenciasOtrosCatalogos();
void PonCatalogoDisponible(int32_t disponible);
bool EsCatalogoDisponible();

// False for null and for the three legacy names (letter case ignored).
bool EsCatalogoNuevo(const char *nombre);
// a >= b; false when either is not a number.
bool MayorOIgual(double a, double b);

// --- Windows of the catalogue program ---
bool ExisteVentanaCatalogo(const char *nombre);
bool ExisteVentanaCatalogoAntiguo();
bool ExisteVentanaCatalogoNuevo();
// The title of the first window of class string 343 (the running catalogue's name), or nothing.
std::optional<std::string> ObtenTituloVentanaCatalogo();
std::optional<VentanaBus> ObtenVentanaCatalogo();
void MinimizaVentanaEntradaQorve();
bool ActivaVentanaCatalogo();
// Start "<program> QORVE" (program and keyword as separate arguments, never through a shell) and
// wait for the catalogue's window; the program this run started that is still on its way to it is
// waited for in place of a new one (and, when started minimised, brought to the front by
// LanzaCatalogo).
bool LanzaCatalogo(const char *nombre);
bool LanzaCatalogoMinimizado(const char *nombre);
// 0 the catalogue program is up, 1 no catalogue could be opened, 2 the chosen catalogue did not
// become the working one in time, 3 the user cancelled the choice. A working catalogue whose
// program was only slow to show its window (or stopped before it showed it) is not given up: a
// box says why it did not open, and 1 is returned.
enum EstadoAbreCatalogo : int {
  ABRE_CATALOGO_OK = 0,
  ABRE_CATALOGO_NINGUNO = 1,
  ABRE_CATALOGO_NO_RESPONDE = 2,
  ABRE_CATALOGO_CANCELADO = 3,
};
[[nodiscard]] int AbreCatalogoTrabajo();

// --- Requests and notifications ---
// Results of the requests that report one.
enum EstadoEnvioCatalogo : int {
  ENVIO_CATALOGO_OK = 0,
  ENVIO_CATALOGO_SIN_PROGRAMA = -1, // the catalogue program cannot be brought up (said why, as below)
  ENVIO_CATALOGO_TEXTO_LARGO = -2,  // the text does not fit an atom
  ENVIO_CATALOGO_NO_DISPONIBLE = 2,
  // The catalogue program said it did not make the document whole and in place, or gave no answer
  // (it ended, or did not answer in time): TextoDocumentoNoCreadoCatalogo names the file and the
  // reason.
  ENVIO_CATALOGO_DOCUMENTO_NO_CREADO = -3,
};
// 0 sent, 2 catalogue not available (its program cannot be started, or ended without its window:
// the catalogue was given up), -1 its program was only slow to show its window, or stopped before
// it (ended, to be started again): nothing was sent, the catalogue stays available and listed,
// and DiceActualizaReferenciaNoEnviada says why. The update waits at most the long time-out and gives up
// on a hung catalogue program.
[[nodiscard]] int EnviaActualizaReferencia(const char *codigo, const char *referencia, const char *catalogo);
// What an update of the references answered (`envio`, EnviaActualizaReferencia's), said to the user
// when it was not sent, in a box owned by `propietario` (`tipo`'s extra flags added): string 349 when
// the catalogue was given up, or, when its program was only slow to show its window (or stopped
// before it), why, the catalogue staying available. True when it was sent (no box).
bool DiceActualizaReferenciaNoEnviada(HVentana propietario, int envio, uint32_t tipo = 0);
// The update of the references from the working catalogue that a budget or a report asks for
// first (Yes at string 447). True when it was sent and the document goes on; false when it could
// not be, the user told why in a box owned by `propietario` (`tipo`'s extra flags added), and the
// document is to stop: string 349 when the catalogue was given up, or, when its program was only
// slow to show its window (or stopped before it), the reason, the catalogue staying available.
[[nodiscard]] bool ActualizaReferenciasAntesDelDocumento(HVentana propietario, uint32_t tipo = 0);
void EnviaVerFicha(const char *codigo, const char *referencia);
void EnviaImprimeFicha(const char *codigo, const char *referencia);
// The data sheets of the project's products, printed (the printed report's annex) or exported as
// RTF (beside the RTF report) by the catalogue program, which is started minimised when it does
// not run. 0 sent (or the link not set up: nothing to ask), -1 the catalogue program cannot be
// brought up (it is then marked unavailable), -3 the sheets were not made whole and in place
// (ENVIO_CATALOGO_DOCUMENTO_NO_CREADO). The wait is the long time-out.
[[nodiscard]] int EnviaImprimeFichasTecnicas();
[[nodiscard]] int EnviaExportaFichasRTF();
// The catalogue program's word that a document was not made (MC_DOCUMENTO_NO_CREADO), kept for
// the request that waits for it (the hidden window hands it over).
void AnotaDocumentoNoCreadoCatalogo(const MensajeBus &mensaje);
// The catalogue program's word that it wrote the RTF report's budget or could not
// (MC_PRESUPUESTO_RTF_OK or _ERROR, which the hidden window tells the user): the budget request
// then needs no word of its own.
void AnotaPresupuestoRTFCatalogo();
// The file and the reason of the last document not made, for the user ("file"\n\nreason): the
// catalogue program's reason; when it gave none, that it ended, or did not answer in time (and
// whether it was ended, to be started again, or is left to the user to close).
std::string TextoDocumentoNoCreadoCatalogo();
// `texto` (the failure's own sentence), followed by the file and the reason when the request's
// result `resultado` is ENVIO_CATALOGO_DOCUMENTO_NO_CREADO, or ENVIO_CATALOGO_SIN_PROGRAMA from a
// catalogue program that could not be brought up. The file is the one the catalogue program named;
// when it named none (it ended, did not answer, or never started), `documento`, the one asked for
// (nothing when empty: a printer).
std::string TextoFalloDocumentoCatalogo(std::string texto, int resultado,
                                        const std::filesystem::path &documento = {});
// The name the catalogue program gives a document it writes beside a report, in the program's
// language as it is now: the annex of data sheets ("<report> - Fichas Técnicas<extension>") or the
// budget ("<report> - Presupuesto<extension>"); empty without a report.
std::filesystem::path RutaDocumentoCatalogo(const std::filesystem::path &informe, bool presupuesto,
                                            const char *extension);
// A document the catalogue program is asked to make beside a report, its folder watched meanwhile
// to tell the user where it went when it took a free name: the catalogue program chooses the name
// (a file already at the usual one is kept) and need not say it. The names in the folder are
// taken when it is built.
class CarpetaDocumentoCatalogo {
public:
  // `documento`: the file at its usual name (RutaDocumentoCatalogo). Empty watches nothing.
  explicit CarpetaDocumentoCatalogo(std::filesystem::path documento);
  const std::filesystem::path &Documento() const { return documento_; }
  // The document that appeared since under a free name, "<its name> (n)<its extension>" with n
  // from 2, when a file was at its usual name before; nothing when none did (the first in name
  // order when several did). Other files, "X (2).pdf" beside "X.pdf" among them, are not it.
  std::optional<std::filesystem::path> NombreLibre() const;

private:
  std::filesystem::path documento_;
  std::set<std::string> antes_;
};
// What the user is told of a document put under a free name (the annex of data sheets, or the
// budget): where it went and why; empty when `carpeta` saw none.
std::string TextoNombreLibreCatalogo(const CarpetaDocumentoCatalogo &carpeta, bool presupuesto);
// The working catalogue's program brought up for a request, minimised, when its window does not
// exist (the other catalogue programs closed first). False when it cannot be: when it is not
// installed or cannot be started, or ends before showing its window, the catalogue is marked
// unavailable; one that started but was slow to show its window is not (it may yet come: the
// next request waits for it), nor one stopped before showing it (ended once the bus's hung time
// passes, and started again by the next request). TextoFalloDocumentoCatalogo says why.
[[nodiscard]] bool PonEnMarchaCatalogoTrabajo();
// 0 sent, -1 the catalogue program cannot be brought up or the text does not fit an atom, -3 the
// budget was not printed whole (ENVIO_CATALOGO_DOCUMENTO_NO_CREADO).
[[nodiscard]] int EnviaImprimePresupuesto(int32_t paginaInicial, double precioRotulo, int32_t numRotulos,
                                          const char *nombreProyecto);
// The export request for the open project: its label price and name, and the number of generic
// labels of its database (none when the data module cannot count them). Results as below.
[[nodiscard]] int EnviaExportaPresupuesto(uint8_t formato, uint8_t completaInforme);
// The export request with the project's values given: 0 sent (the catalogue program answered, or
// told the RTF budget's outcome), -1 the catalogue program cannot be brought up, -2 the text does
// not fit an atom, -3 no answer (ENVIO_CATALOGO_DOCUMENTO_NO_CREADO).
[[nodiscard]] int EnviaExportaPresupuesto(uint8_t formato, uint8_t completaInforme, double precioRotulo,
                                          int32_t numRotulos, const char *nombreProyecto);
// The budget texts (fields without separators; the label price with the catalogue's decimals
// when it carries prices, else six).
std::string TextoImprimePresupuesto(int32_t paginaInicial, double precioRotulo, int32_t numRotulos,
                                    const char *nombreProyecto);
std::string TextoExportaPresupuesto(uint8_t formato, uint8_t completaInforme, double precioRotulo,
                                    int32_t numRotulos, const char *nombreProyecto);
void EnviaAbreVentanaQorve();
void EnviaReleeCatalogo();
void EnviaCierraBaseExportacion();
void EnviaCierraQorve();
void EnviaCierraCatalogo();
void EnviaCierraVentanaQorve();
