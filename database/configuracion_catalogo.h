// Catalogue configuration: which catalogues are installed for this user and what each one's INI
// section says (program, photometry and pictogram folders, currency, price decimals, prices and
// signage flags, maker, program version), the set-up run ("REGISTRO") a catalogue program does
// for a new user, the catalogues discarded for the rest of the run, the three legacy catalogues
// whose data are built in, the configured working catalogue and the search for a folder of
// preselected products.
//
// Each catalogue describes itself in the section "QORVE_<name>" of "Catalogos.ini" (shared by
// every user of the machine) and of the user INI; which of the two is read is an argument.
// Program-wide state (discarded list, configured working catalogue): main thread only.
#pragma once

#include "core/gestor_fich_config.h"

#include <cstdint>
#include <string>

struct InfoCatalogo;
struct Lista;
struct Proyecto;

struct DatosCatalogo {
  InfoCatalogo *catalogo = nullptr; // owned
  std::string programa;             // PROGCATALOGO
  std::string dirFotometrias;       // DISTLUM
  std::string fabricante;           // FABRICANTE
  std::string dirPictogramas;       // PICTOGRAMAS
  double versionPrograma = -1.0;    // VERSION_EXE; -1.0 when absent or not a number
};

// Reads every key of the catalogue's section of the INI (an empty description gives string 342).
// Null for a null argument or no memory.
DatosCatalogo *CreaDatosCatalogo(const char *nombre, const GestorFichConfig *ini);
// The legacy names get their fixed data; any other name takes its currency from its first three
// letters ("XXX": no currency, no prices) and its description from DESCRIPCION without default.
// Program, folders, maker, version and signage flag come from the section in every case. No
// memory: string 20 in a box with an empty title, and null.
DatosCatalogo *CreaDatosCatalogoDesdeNombre(const char *nombre, const GestorFichConfig *ini);
void LiberaDatosCatalogo(DatosCatalogo *datos);
// Element destructor and comparator (key: a catalogue name, letter case ignored) of every list of
// catalogues.
void LiberaDatosCatalogoLista(void *datos);
int ComparaNombreCatalogo(const void *nombre, const void *datos);

// The catalogues named in the key (separated by ",") whose program file exists, of the running
// brand's maker. Read from the user INI, the key is rewritten with the names whose program exists.
Lista *LeeCatalogosIni(const GestorFichConfig *ini, const char *seccion, const char *clave);
// The installed catalogues of the user; catalogues of the machine the user lacks run their
// set-up first (and are discarded for the run when it fails). A new list the caller destroys.
Lista *ObtenListaCatalogos();
DatosCatalogo *BuscaCatalogoEnLista(Lista *lista, const char *nombre);

// Removes the name (letter case ignored) from CATALOGOS of the user INI.
void QuitaCatalogoDeIni(const char *nombre);
// The configured working catalogue (VERSION_CATALOGO_TRABAJO of the user INI): read at start-up,
// replaced and written by PonCatalogoTrabajo when it differs.
void LeeCatalogoTrabajo();
void PonCatalogoTrabajo(const char *nombre);
const char *ObtenCatalogoTrabajo();
// The catalogue to work with among the installed ones: the working catalogue's entry when it is
// listed, else the list's last entry; null for an empty list.
DatosCatalogo *EligeCatalogoInstalado(Lista *lista);
// Forgets the working catalogue name (shutdown); the INI keeps it.
void LiberaCatalogoTrabajo();

bool EstaCatalogoEnCatalogosIni(const char *nombre);
bool EsCatalogoDescartado(const char *nombre);
// Discards for the run only catalogues that "Catalogos.ini" lists (a user's own entry is dropped
// from the user INI instead).
void DescartaCatalogo(const char *nombre);
void LiberaCatalogosDescartados();

// Keys of the catalogue's section; an empty text when absent.
std::string LeeProgramaCatalogo(const char *nombre, const GestorFichConfig *ini);
std::string LeeDirFotometriasCatalogo(const char *nombre, const GestorFichConfig *ini);
std::string LeeDescripcionCatalogo(const char *nombre, const GestorFichConfig *ini);
std::string LeeFabricanteCatalogo(const char *nombre, const GestorFichConfig *ini);
std::string LeeDirPictogramasCatalogo(const char *nombre, const GestorFichConfig *ini);
// VERSION_EXE read as a leading decimal number; -1.0 when absent or not a number.
double LeeVersionProgramaCatalogo(const char *nombre, const GestorFichConfig *ini);
// 1 when USATABLASSENNALIZACION is neither empty nor "NO" (letter case ignored).
uint16_t LeeUsaTablasSennalizacion(const char *nombre, const GestorFichConfig *ini);
// Links the catalogue (IniciaEnlaceCatalogo) with the program, photometry and pictogram folders
// and program version its section of the user INI gives (an empty key gives none).
void EnlazaCatalogoSegunIni(const InfoCatalogo *catalogo);

// What became of a project that records no catalogue when it was given the one its database names.
enum class DeduccionCatalogo {
  Deducida,  // the project has a copy of the catalogue's record
  SinNombre, // the database (proyecto.mdb of the temporary folder) names none
  SinDatos,  // the catalogue it names could not be read
};
// Gives the project the catalogue that its database names, read as CreaDatosCatalogoDesdeNombre
// reads it from the user INI. `*datos` receives what was read (null when nothing was), which the
// caller frees with LiberaDatosCatalogo.
[[nodiscard]] DeduccionCatalogo DeduceCatalogoProyecto(Proyecto &proyecto, DatosCatalogo **datos);

// Runs "<program> REGISTRO" (the program and the keyword as separate arguments, never through a
// shell) and waits for it at most the set-up wait; a program still running then is ended. True
// when it ended in time; false for a null argument.
bool RegistraCatalogo(const char *programa, const char *nombre);
// The set-up wait, 8000 ms unless a test shortens it.
void PonEsperaRegistroCatalogo(uint32_t milisegundos);

// Name of the first subfolder of the user folder (not hidden, not "FOTO") whose "proyecto.mdb"
// has at least one row in PRODUCTOS; empty when none.
std::string BuscaCatalogoPreseleccionado();

// Asks before the project changes to the target catalogue when the change may alter its results:
// placed lighting that is calculated, placed signs, or signage that the target catalogue turns on
// or off. True to go on (also when there is nothing to ask); false for a null target or No.
bool ConfirmaCambioCatalogo(const DatosCatalogo *destino);
