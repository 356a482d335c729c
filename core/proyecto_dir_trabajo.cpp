#include "core/proyecto_dir_trabajo.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "core/comprueba_dir_escribible.h"
#include "core/diario_guardado.h"
#include "core/fichero_plano.h"
#include "core/fichero_proyecto.h"
#include "core/ficheros_dir_trabajo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/logo_proyectista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/proyecto_compartido.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "core/texto_error_sistema.h"
#include "core/texto_nombrado.h"
#include "core/utilidades_ficheros.h"
#include "core/version_fichero.h"
#include "platform/caja_mensaje.h"
#include "platform/disco_duradero.h"
#include "platform/formato.h"
#include "platform/instancia_unica.h"
#include "platform/mayusculas.h"
#include "platform/progreso_operacion.h"
#include "platform/texto_sin_caso.h"
#include "platform/ventanas.h"

namespace fs = std::filesystem;

namespace {

// Written last, by a save of an earlier version, into a complete new copy of a project folder: a
// copy without it was cut short.
constexpr const char *MARCA_COPIA_COMPLETA = ".copia-completa";
// The suffixes of the hidden folders a save of an earlier version left beside a project folder
// while it ran, and of what it or the recovery set aside for good: a copy kept, an entry moved out
// of a leftover's way.
constexpr const char *SUFIJO_PREPARACION = ".guardando";
constexpr const char *SUFIJO_ANTERIOR = ".anterior";
constexpr const char *SUFIJO_CONSERVADA = ".conservada";
constexpr const char *SUFIJO_APARTADO = ".apartado";

// The files and folders a project folder and its working copy hold for the program itself; the
// files this program and the catalogue program write there are kFicherosEscritosDirTrabajo.
constexpr const char *kNombresPropios[] = {"PROY.DAT", "PLANO.TMP", "DISTLUM", "PICTOGRAMAS"};
// The project database, the copy the schema update keeps beside it, an older version's name of it
// and the legacy table the opening reads and deletes. The database engine makes its own files
// beside a database under its name followed by "-" (journal, write-ahead log, shared memory, …).
// The last two come from projects written on Windows, in whatever letter case a program gave them
// there, and the database module takes them in any case.
struct BaseDatosPropia {
  const char *nombre;
  bool enCualquierCaso;
};
constexpr BaseDatosPropia kBasesDatos[] = {
    {"proyecto.mdb", false}, {"proyecto_AUX.mdb", false}, {"proyectoOrbel.mdb", true}, {"LUMPRES.DBF", true}};

const ServiciosGestorProyectos &ServiciosDir() { return ObtenServiciosGestorProyectos(); }

std::function<void(const std::string &)> g_ganchoCopiaApertura;
// A file of the project folder copied by an opening (the test seam).
void CopiaAperturaHecha(const std::string &nombre) {
  if (g_ganchoCopiaApertura) g_ganchoCopiaApertura(nombre);
}
int LlamaEnteroDir(const std::function<int()> &f) { return f ? f() : -1; }

std::string CarpetaPictogramas() {
  return ServiciosDir().obtenCarpetaPictogramas ? ServiciosDir().obtenCarpetaPictogramas() : std::string();
}
// The folders of the project's own in a project folder: the photometric files and the pictograms.
std::vector<std::string> CarpetasPropias() {
  std::vector<std::string> v{"DISTLUM"};
  if (const std::string pict = CarpetaPictogramas(); !pict.empty() && pict != "DISTLUM") v.push_back(pict);
  return v;
}
bool HaySennalizacion() { return ServiciosDir().haySennalizacion && ServiciosDir().haySennalizacion(); }

std::vector<std::string> FicherosConIndicador(Lista *planos, uint32_t indicador) {
  std::vector<std::string> v;
  for (int32_t i = 1; planos && i <= ListaObtenNumElementos(planos); ++i) {
    void *e = ListaObtenElemento(planos, i);
    if (e && EsCabeceraPlano(e) && (static_cast<CabeceraPlano *>(e)->indicadores & indicador))
      v.push_back(static_cast<CabeceraPlano *>(e)->nombreFichero);
  }
  return v;
}

std::string UnePorLineas(const std::vector<std::string> &v) {
  std::string t;
  for (const std::string &s : v) t += (t.empty() ? "" : "\n") + s;
  return t;
}

// The plans of the plans table of {carpeta}/proyecto.mdb; nothing when it cannot be read.
std::optional<std::vector<PlanoBaseDatos>> PlanosBaseDatos(const fs::path &carpeta) {
  if (!ServiciosDir().leePlanosBaseDatos) return std::nullopt;
  return ServiciosDir().leePlanosBaseDatos(carpeta.string());
}

// Whether a plan of a plans table has its file among the plan files of a folder: by identifier or
// by file name.
bool PlanoConFichero(const PlanoBaseDatos &fila, Lista *ficheros) {
  for (int32_t i = 1; ficheros && i <= ListaObtenNumElementos(ficheros); ++i) {
    void *e = ListaObtenElemento(ficheros, i);
    if (!e || !EsCabeceraPlano(e)) continue;
    const auto *c = static_cast<const CabeceraPlano *>(e);
    if (!fila.identificador.empty() && ComparaSinCaso(c->identificador, fila.identificador) == 0) return true;
    if (!fila.fichero.empty() && ComparaSinCaso(c->nombreFichero, fila.fichero) == 0) return true;
  }
  return false;
}

// How a plan is named to the user: its file, with the plan's name when it has one.
std::string NombraPlano(const std::string &fichero, const std::string &nombre) {
  if (nombre.empty() || nombre == fichero) return fichero;
  return fichero.empty() ? nombre : fichero + " (" + nombre + ")";
}

// The plans the plans table lists whose file is not among `ficheros`.
std::vector<PlanoBaseDatos> PlanosSinFichero(const std::vector<PlanoBaseDatos> &filas, Lista *ficheros) {
  std::vector<PlanoBaseDatos> faltan;
  for (const PlanoBaseDatos &fila : filas)
    if (!PlanoConFichero(fila, ficheros)) faltan.push_back(fila);
  return faltan;
}

bool Existe(const fs::path &ruta) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(ruta, ec));
}

bool EsCarpetaReal(const fs::path &ruta) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(ruta, ec));
}

bool EsFicheroReal(const fs::path &ruta) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(ruta, ec));
}

bool EsNombreFicheroPropio(const std::string &nombre, bool sinCaso = false);
std::string NombreLibrePlano(const fs::path &carpeta, const std::string &nombre);

// Whether a file may be a plan by its name alone, so that only such files are ever opened to be
// judged: the names this program gives plan files ("PLN" and six capitals or digits, or a ".pln"
// one, any letter case, leading dots aside) and those the project's database lists (`deLaBase`).
bool PuedeSerPlano(const std::string &nombre, const std::set<std::string> &deLaBase) {
  if (deLaBase.count(nombre)) return true;
  std::string n = nombre;
  n.erase(0, n.find_first_not_of('.'));
  const std::string extension = fs::path(n).extension().string();
  if (extension.size() == 4 && IgualSinMayusculas(extension, ".pln")) return true;
  return n.size() == 9 && n.starts_with("PLN") &&
         std::all_of(n.begin() + 3, n.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// The plan files the database of {carpeta} lists; none when it cannot be read. It is read from a
// copy alone in the private folder: the database engine takes the files beside a database under
// its name for its own (a plan file named "proyecto.mdb-journal" would be rolled back and deleted).
// `error`, when given, gets the system's reason when that copy could not be made (0 otherwise).
std::set<std::string> FicherosPlanosBaseDatos(const fs::path &carpeta, int *error = nullptr) {
  std::set<std::string> nombres;
  if (error) *error = 0;
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(carpeta / "proyecto.mdb", ec))) return nombres;
  const fs::path aparte = fs::path(ObtenDirTemporal()) / "lectura-base";
  BorraArbolDirectorio(aparte);
  if (!fs::create_directories(aparte, ec) && ec) {
    if (error) *error = ec.value();
    return nombres;
  }
  errno = 0;
  if (CopiaFichero(carpeta / "proyecto.mdb", aparte / "proyecto.mdb") == COPIA_OK) {
    if (const auto filas = PlanosBaseDatos(aparte))
      for (const PlanoBaseDatos &fila : *filas)
        if (!fila.fichero.empty()) nombres.insert(fila.fichero);
  } else if (error) {
    *error = errno != 0 ? errno : EIO;
  }
  BorraArbolDirectorio(aparte);
  return nombres;
}

// A file of a project folder that is the project's: one under a name the project keeps for its
// files (PROY.DAT, its database, the logo, what this program and the catalogue write into the
// working folder), or a plan file (a hidden one too) named as one (PuedeSerPlano).
bool EsFicheroDelProyecto(const fs::path &ruta, const std::set<std::string> &deLaBase) {
  const std::string n = ruta.filename().string();
  if (!n.starts_with('.') && EsNombreFicheroPropio(n)) return true;
  return PuedeSerPlano(n, deLaBase) && EsFicheroPlano(ruta);
}

// The files of a folder's top (not hidden, as a copy takes them) in name order.
std::vector<std::string> NombresFicheros(const fs::path &carpeta) {
  std::vector<std::string> nombres;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    const std::string n = it->path().filename().string();
    if (!n.starts_with('.') && it->is_regular_file(ec2)) nombres.push_back(n);
  }
  std::sort(nombres.begin(), nombres.end());
  return nombres;
}

// The record of the project's own files of a project folder (kFicheroPropiosDirTrabajo): the
// folder on its first line, then a line for each file: its name at the top of the folder, or
// "{own folder}/{name}" for one in DISTLUM or the pictogram folder. A line "{own folder}/" says that
// the record lists that folder's files; a record of an earlier version lists none, and every file
// there is the project's. The line "proyecto.mdb/{mark}" tells which database the folder held when
// the record was written (MarcaBaseDatos): another one is another program's save since.
struct FicherosPropios {
  fs::path carpeta;
  std::set<std::string> nombres;  // at the top, and "{own folder}/{name}"
  std::set<std::string> carpetas; // the own folders whose files are listed
  std::optional<std::string> base;
};

fs::path RutaFicherosPropios() { return fs::path(ObtenDirTrabajo()) / kFicheroPropiosDirTrabajo; }

constexpr const char *kLineaBaseDatos = "proyecto.mdb/";

// The database a project folder holds, as a mark that changes when a save replaces it (each save
// writes a new file: another inode, made while the old one still stands); "-" for none.
std::string MarcaBaseDatos(const fs::path &carpeta) {
  struct stat st {};
  if (::lstat((carpeta / "proyecto.mdb").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "-";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// A file's name as the record and a save take it: one entry of a folder.
bool EsNombreDeEntrada(const std::string &n) {
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos && n.find('\0') == std::string::npos;
}

// Writes the record of `carpeta`: the files `nombres` (at the top, or "{own folder}/{name}"), every
// own folder's files listed, and the database the folder holds now.
// `marcaBase`, when given, is the database's mark as the opening found it while it copied.
void AnotaFicherosPropios(const fs::path &carpeta, const std::vector<std::string> &nombres,
                          const std::string *marcaBase = nullptr) {
  std::error_code ec;
  const std::string ruta = carpeta.lexically_normal().string();
  std::string texto = ruta + "\n";
  for (const std::string &n : nombres) texto += LineaFicheroPropio(n) + "\n";
  for (const std::string &sub : CarpetasPropias()) texto += LineaFicheroPropio(sub + "/") + "\n";
  texto += kLineaBaseDatos + (marcaBase ? *marcaBase : MarcaBaseDatos(carpeta)) + "\n";
  // Without a record the save takes every file of the project's kinds for its own, as before.
  if (ruta.find('\n') != std::string::npos || EscribeFicheroDuradero(RutaFicherosPropios(), texto) != COPIA_OK)
    fs::remove(RutaFicherosPropios(), ec);
}

// The record; a line that names nothing a save may take (a path out of the folder or into another
// of its folders, an escape it does not know) is left out.
std::optional<FicherosPropios> LeeFicherosPropios() {
  std::ifstream f(RutaFicherosPropios(), std::ios::binary);
  std::string linea;
  if (!f || !std::getline(f, linea) || linea.empty()) return std::nullopt;
  FicherosPropios propios{linea, {}, {}, std::nullopt};
  const std::vector<std::string> carpetasPropias = CarpetasPropias();
  while (std::getline(f, linea)) {
    const std::optional<std::string> nombre = linea.empty() ? std::nullopt : NombreFicheroPropio(linea);
    if (!nombre) continue;
    if (nombre->starts_with(kLineaBaseDatos)) {
      propios.base = nombre->substr(std::strlen(kLineaBaseDatos));
      continue;
    }
    const size_t barra = nombre->find('/');
    if (barra == std::string::npos) {
      if (EsNombreDeEntrada(*nombre)) propios.nombres.insert(*nombre);
      continue;
    }
    const std::string sub = nombre->substr(0, barra), dentro = nombre->substr(barra + 1);
    if (std::find(carpetasPropias.begin(), carpetasPropias.end(), sub) == carpetasPropias.end()) continue;
    if (dentro.empty())
      propios.carpetas.insert(sub);
    else if (EsNombreDeEntrada(dentro))
      propios.nombres.insert(*nombre);
  }
  return propios;
}

bool MismaCarpetaProyecto(const fs::path &a, const fs::path &b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) || a.lexically_normal() == b.lexically_normal();
}

// Whether a folder holds a project: its PROY.DAT reads (one of a newer version too).
bool EsCarpetaDeProyecto(const fs::path &carpeta) {
  std::error_code ec;
  if (!fs::is_regular_file(carpeta / "PROY.DAT", ec)) return false;
  const bool tolerabaNueva = ObtenToleraVersionNueva();
  PonToleraVersionNueva(true);
  Proyecto leido;
  const int r = CargaProyecto(carpeta / "PROY.DAT", &leido);
  LiberaContenidoProyecto(&leido);
  PonToleraVersionNueva(tolerabaNueva);
  return r == CARGA_PROYECTO_OK || r == CARGA_PROYECTO_VERSION_NUEVA;
}

// Which files of an existing folder a save into it takes for the project's own, and so replaces:
// the names of its record when the record is that folder's (what the opening brought, or the last
// save wrote); in a folder without a record, the project's kinds of files (EsFicheroDelProyecto)
// where the folder holds a project, and none where it does not (papers, a documents folder): every
// file there is the user's, and never replaced. In DISTLUM and the pictogram folder, the files the
// record lists; every file there where the record lists none of those folders (no record, or one
// of an earlier version).
// When another program has saved the project into the folder since the record was written (the
// folder's database is not the one the record names), what that save wrote is the project's too:
// the plans its database lists and the files under the program's own names, so that the project
// that opens next is this save's, with none of the other version's plans beside it; in the own
// folders, a file at a name this save writes is replaced, and the others stay.
class PropiosDeCarpeta {
public:
  explicit PropiosDeCarpeta(const fs::path &carpeta) : carpeta_(carpeta) {
    if (std::optional<FicherosPropios> r = LeeFicherosPropios(); r && MismaCarpetaProyecto(r->carpeta, carpeta)) {
      registro_ = std::move(r->nombres);
      carpetasRegistradas_ = std::move(r->carpetas);
      if (r->base && *r->base != MarcaBaseDatos(carpeta)) AnnadeLoQueGuardoOtroPrograma();
    } else if ((proyecto_ = EsCarpetaDeProyecto(carpeta))) {
      deLaBase_ = FicherosPlanosBaseDatos(carpeta);
    }
  }
  // Whether the file at `relativa` (its name at the top of the folder, or "{own folder}/{name}"; a
  // link when `enlace`) is the project's own.
  bool Sustituye(const fs::path &relativa, bool enlace) const {
    if (relativa.has_parent_path()) {
      if (!ListaCarpeta(relativa.parent_path().string())) return true;
      return otroGuardo_ || registro_->count(relativa.string()) > 0;
    }
    if (registro_) return registro_->count(relativa.string()) > 0;
    return proyecto_ && !enlace && EsFicheroDelProyecto(carpeta_ / relativa, deLaBase_);
  }
  // The names of the project's own files (those of the record, whether there or not; at the top
  // and in the own folders it lists).
  std::vector<std::string> Nombres() const {
    if (registro_) return {registro_->begin(), registro_->end()};
    std::vector<std::string> nombres;
    if (proyecto_)
      for (const std::string &n : NombresFicheros(carpeta_))
        if (EsFicheroDelProyecto(carpeta_ / n, deLaBase_)) nombres.push_back(n);
    return nombres;
  }
  // Whether the record lists the files of the own folder `sub` (else every file there is the
  // project's).
  bool ListaCarpeta(const std::string &sub) const { return registro_ && carpetasRegistradas_.count(sub) > 0; }

private:
  // The plans the folder's database lists (each a plan file of the folder) and the files under the
  // names the program writes, read once.
  void AnnadeLoQueGuardoOtroPrograma() {
    otroGuardo_ = true;
    for (const std::string &n : FicherosPlanosBaseDatos(carpeta_))
      if (EsNombreDeEntrada(n) && !registro_->count(n) && EsFicheroReal(carpeta_ / n) && EsFicheroPlano(carpeta_ / n))
        registro_->insert(n);
    std::vector<std::string> propios = {"PROY.DAT", "proyecto.mdb"};
    for (const char *escrito : kFicherosEscritosDirTrabajo)
      if (escrito[0] != '.') propios.push_back(escrito);
    for (int formato = 0; formato < kFormatoLogoNinguno; ++formato)
      if (const std::optional<std::string> logo = NombreLogoProyectista(formato)) propios.push_back(*logo);
    for (const std::string &n : propios)
      if (EsFicheroReal(carpeta_ / n)) registro_->insert(n);
  }

  fs::path carpeta_;
  std::optional<std::set<std::string>> registro_;
  std::set<std::string> carpetasRegistradas_;
  bool otroGuardo_ = false;
  std::set<std::string> deLaBase_;
  bool proyecto_ = false;
};

// Whether the save (and the finishing of its journal) takes the file at `relativa` in the project
// folder {destino} for the project's own, which it may replace or delete: an ordinary file (no
// link), in a real folder of its own where it is in one, that `propios` takes for the project's.
bool EsPropioQueSeSustituye(const PropiosDeCarpeta &propios, const fs::path &destino, const fs::path &relativa) {
  if (relativa.has_parent_path() && !EsCarpetaReal(destino / relativa.parent_path())) return false;
  return EsFicheroReal(destino / relativa) && propios.Sustituye(relativa, false);
}

// A ".pln" file of the project folder that is no plan of this program's, with a line for the box
// that names it (and says when it cannot be read).
std::string LineaAjeno(const std::string &nombre, ClaseFicheroPlano clase) {
  if (clase != ClaseFicheroPlano::ILEGIBLE) return " " + nombre;
  return " " + nombre + " " + TextoNombrado("FICHERO_PLN_ILEGIBLE", "(no se puede leer)");
}

// What an opening could not copy of the project folder, and why.
struct FalloCopia {
  fs::path ruta; // the file or folder of the project folder (or the folder the copy goes into)
  int error = 0; // errno
};

// Brings the project's own files of its folder into the working folder; the user's other files
// stay in the project folder alone, never opened: the files under the names the project keeps for
// its files are copied, and only those named as plans (PuedeSerPlano, the database the folder
// holds listing its plans) are read, to learn whether they are plans. A hidden plan file comes
// under a name a plan may have, after the others so that it takes none of theirs, with a line for
// the box that names the renamed plans. A ".pln" file that is another program's, or that cannot be
// read and is no plan the database lists, is left where it is, with a line in `ajenos`. `traidos`
// gets the names brought, as the project folder has them. 0; 1 when a copy failed, `fallo` naming
// what could not be copied and why.
int TraeFicherosDelProyecto(const fs::path &origen, const fs::path &trabajo, std::vector<std::string> &traidos,
                            std::string &renombrados, std::vector<std::string> &ajenos, FalloCopia &fallo) {
  const auto falla = [&fallo](const fs::path &ruta, int error) {
    fallo = {ruta, error != 0 ? error : EIO};
    return 1;
  };
  // A file copy leaves its reason in errno.
  const auto copia = [&](const std::string &n, const std::string &destino) {
    errno = 0;
    if (CopiaFichero(origen / n, trabajo / destino) == COPIA_OK) return true;
    const int error = errno;
    falla(origen / n, error);
    return false;
  };
  std::error_code ec;
  if (!fs::is_directory(origen, ec)) return falla(origen, ec ? ec.value() : ENOTDIR);
  if (!RutaEnCarpetaBloqueoIntacta(trabajo)) return falla(trabajo, ENOENT);
  fs::create_directories(trabajo, ec);
  if (ec) return falla(trabajo, ec.value());
  std::vector<std::string> candidatos, ocultos;
  std::vector<std::string> nombres;
  for (fs::directory_iterator it(origen, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    if (!it->is_directory(ec2)) nombres.push_back(it->path().filename().string());
  }
  // A folder listed in part would bring part of the project.
  if (ec) return falla(origen, ec.value());
  std::sort(nombres.begin(), nombres.end());
  for (const std::string &n : nombres) {
    if (n.starts_with('.') || !EsNombreFicheroPropio(n) || !EsFicheroReal(origen / n)) continue;
    if (!copia(n, n)) return 1;
    traidos.push_back(n);
    CopiaAperturaHecha(n);
  }
  // Without the database's list its plans under other names would be left behind as the user's.
  int errorBase = 0;
  const std::set<std::string> deLaBase = FicherosPlanosBaseDatos(trabajo, &errorBase);
  if (errorBase != 0) return falla(origen / "proyecto.mdb", errorBase);
  for (const std::string &n : nombres) {
    if ((!n.starts_with('.') && EsNombreFicheroPropio(n)) || EsTemporalCopia(n) || !PuedeSerPlano(n, deLaBase))
      continue;
    const ClaseFicheroPlano clase = ClasificaFicheroPlano(origen / n);
    const bool plano = clase == ClaseFicheroPlano::PLANO || clase == ClaseFicheroPlano::DANNADO;
    // One the database lists is the project's plan, read or not: its copy says whether it can be.
    if (plano || (clase == ClaseFicheroPlano::ILEGIBLE && deLaBase.count(n)))
      (n.starts_with('.') ? ocultos : candidatos).push_back(n);
    else if (!n.starts_with('.') && (clase == ClaseFicheroPlano::AJENO || clase == ClaseFicheroPlano::ILEGIBLE))
      ajenos.push_back(LineaAjeno(n, clase));
  }
  for (const std::string &n : candidatos) {
    if (!copia(n, n)) return 1;
    traidos.push_back(n);
    CopiaAperturaHecha(n);
  }
  for (const std::string &n : ocultos) {
    const std::string nuevo = NombreLibrePlano(trabajo, n);
    if (nuevo.empty()) continue; // it stays in the project folder, which the save keeps
    if (!copia(n, nuevo)) return 1;
    traidos.push_back(n);
    renombrados += " " + n + "  →  " + nuevo + "\n";
    CopiaAperturaHecha(n);
  }
  return 0;
}

// Empties the working folder: its files, DISTLUM and the pictogram folder.
int VaciaDirTrabajo() {
  if (!DirTemporalIntacto(false)) return -1;
  const fs::path trabajo = ObtenDirTrabajo();
  std::error_code ec;
  if (!fs::exists(trabajo, ec)) {
    fs::create_directories(trabajo, ec);
    return fs::is_directory(trabajo, ec) ? 0 : -1;
  }
  fs::remove(ObtenRutaPlanoTemporal(), ec);
  fs::remove(trabajo / kFicheroPropiosDirTrabajo, ec);
  if (BorraFicherosDirectorio(trabajo) != 0) return -1;
  for (const std::string &sub : {std::string("DISTLUM"), CarpetaPictogramas()}) {
    if (sub.empty() || !fs::exists(trabajo / sub, ec)) continue;
    if (BorraArbolDirectorio(trabajo / sub) != 0) return -1;
  }
  return 0;
}

// Recovers the current plan from PLANO.TMP; false when it cannot be recovered.
bool RecuperaPlanoTemporal() {
  Proyecto *proyecto = ObtenProyecto();
  Plano *actual = ObtenPlanoActual();
  Plano leido;
  const int r = CargaPlano(&leido, ObtenRutaPlanoTemporal());
  if (r != CARGA_PLANO_OK && r != CARGA_PLANO_VERSION_NUEVA) {
    LiberaContenidoPlano(&leido);
    return false;
  }
  LiberaContenidoPlano(actual);
  *actual = leido;
  leido = Plano{};
  for (int32_t i = 1; proyecto->planos && i <= ListaObtenNumElementos(proyecto->planos); ++i) {
    void *e = ListaObtenElemento(proyecto->planos, i);
    if (!e || !EsCabeceraPlano(e)) continue;
    auto *c = static_cast<CabeceraPlano *>(e);
    if (ComparaSinCaso(c->identificador, actual->identificador) != 0) continue;
    actual->nombreFichero = c->nombreFichero;
    // 1 means the refresh changed product data: the plan is kept and must be saved, as a plan
    // switch does; only an error throws the recovered edit away.
    const int refresco = ServiciosDir().actualizaDatosReferenciasPlano
                             ? ServiciosDir().actualizaDatosReferenciasPlano(actual)
                             : -1;
    if (refresco == REFRESCO_PRODUCTOS_FALLO) return false;
    if (!ServiciosDir().leeLuminariasPlano || ServiciosDir().leeLuminariasPlano(actual) != 0) return false;
    if (refresco == REFRESCO_PRODUCTOS_CAMBIADO) actual->modificado = 1;
    return GuardaPlanoTemporal() == GUARDA_PLANO_OK;
  }
  return false;
}

// A name for a plan file whose name the project keeps for itself: the same name (without leading
// dots) with ".pln" (and a number when that is taken), one that no entry of the folder has.
std::string NombreLibrePlano(const fs::path &carpeta, const std::string &nombre) {
  // A hidden name stays reserved whatever is added after it: its leading dots go.
  std::string base = nombre;
  base.erase(0, base.find_first_not_of('.'));
  if (base.empty()) base = "plano";
  // A name that is a plan's already keeps its extension once.
  const fs::path comoPlano(base);
  if (IgualSinMayusculas(comoPlano.extension().string(), ".pln") && !EsNombreReservadoProyecto(base))
    base = comoPlano.stem().string();
  for (int i = 1; i < 1000; ++i) {
    std::string n = base;
    if (i > 1) n.append("-").append(std::to_string(i));
    n += ".pln";
    std::error_code ec;
    if (!EsNombreReservadoProyecto(n) && !fs::exists(fs::symlink_status(carpeta / n, ec))) return n;
  }
  return {};
}

// The plan files of the working folder under a name the project keeps for itself (written by a
// version that let such names through, or hidden plans of the project folder brought in under a
// name of their own, already in `lineas`: the database engine takes "proyecto.mdb-journal" for its
// journal and deletes it, the save's mark would take ".copia-completa") are renamed before anything
// opens the database there, and a box names them. The database's rows follow the files when it is
// prepared, and the next save keeps the plans under their new names.
void RenombraPlanosConNombreReservado(const fs::path &trabajo, std::string lineas) {
  Lista *planos = ListaCabecerasPlanoDirectorio(trabajo);
  for (CabeceraPlano *c : Elementos<CabeceraPlano>(planos)) {
    if (!c || !EsCabeceraPlano(c) || !EsNombreReservadoProyecto(c->nombreFichero)) continue;
    const std::string nuevo = NombreLibrePlano(trabajo, c->nombreFichero);
    std::error_code ec;
    if (!nuevo.empty()) fs::rename(trabajo / c->nombreFichero, trabajo / nuevo, ec);
    if (nuevo.empty() || ec) continue;
    lineas += " " + c->nombreFichero + "  →  " + nuevo + "\n";
  }
  ListaDestruye(planos);
  if (lineas.empty()) return;
  MuestraCajaMensaje(
      ObtenVentanaConFoco(),
      FormateaC(TextoNombrado("PLANOS_NOMBRE_RESERVADO_RENOMBRADOS",
                              "Estos ficheros de planos tenían un nombre que Orbel reserva para "
                              "sí mismo y se han renombrado:\n\n%s\nAl guardar el proyecto "
                              "se guardarán con su nombre nuevo."),
                lineas.c_str()),
      TextoCadena(8), MB_OK | MB_ICONINFORMATION);
}

// The box, once at each opening, that names the files of the project folder named as plans that
// are another program's (or cannot be read): they are no plans of this program, stay in the folder
// as they are, and no save touches them.
void AvisaFicherosAjenosConExtensionPlano(const std::vector<std::string> &ajenos) {
  if (ajenos.empty()) return;
  MuestraCajaMensaje(ObtenVentanaConFoco(),
                     FormateaC(TextoNombrado("FICHEROS_PLN_AJENOS",
                                             "Estos ficheros de la carpeta del proyecto no son planos de "
                                             "Orbel, aunque su nombre acabe en \".pln\":\n\n%s\nSon de "
                                             "otro programa: Orbel no los abre y los deja en la carpeta "
                                             "tal como están, también al guardar el proyecto."),
                               (UnePorLineas(ajenos) + "\n").c_str()),
                     TextoCadena(8), MB_OK | MB_ICONINFORMATION);
}

std::string TextoDirTemporalSustituido() {
  return FormateaC(TextoNombrado("DIR_TEMPORAL_SUSTITUIDO",
                                 "La carpeta temporal de Orbel:\n\n %s\n\nya no es la que Orbel usaba al "
                                 "empezar: se ha borrado o sustituido mientras Orbel estaba abierto.\n\n"
                                 "Orbel no escribirá nada en ella. El proyecto guardado se conserva como "
                                 "estaba; cierre Orbel y vuelva a abrir el proyecto."),
                   ObtenDirTemporal().c_str());
}

} // namespace

bool DirTemporalIntacto(bool avisa) {
  if (CarpetaBloqueoIntacta(ObtenDirTemporal())) return true;
  if (avisa)
    MuestraCajaMensaje(ObtenVentanaConFoco(), TextoDirTemporalSustituido(), TextoCadena(8),
                       MB_OK | MB_ICONEXCLAMATION);
  return false;
}

std::string TextoFalloBaseDatosTemporal(const std::string &carpeta) {
  if (!DirTemporalIntacto(false)) return TextoDirTemporalSustituido();
  return FormateaC(TextoCadena(512), carpeta.c_str(), "proyecto.mdb");
}

std::vector<std::string> ListaFicherosPlanosDannados(Lista *planos) {
  return FicherosConIndicador(planos, CABECERA_DANNADO);
}
std::vector<std::string> ListaFicherosPlanosNuevos(Lista *planos) {
  return FicherosConIndicador(planos, CABECERA_VERSION_NUEVA);
}

bool HayProyectoEnDirTrabajo() {
  std::error_code ec;
  return fs::exists(fs::path(ObtenDirTrabajo()) / "PROY.DAT", ec);
}

int GuardaProyectoDirTrabajo() {
  if (!DirTemporalIntacto(false)) return GUARDA_PROYECTO_NO_SE_CREA;
  return GuardaProyecto(fs::path(ObtenDirTrabajo()) / "PROY.DAT", ObtenProyecto());
}

int CargaProyectoDirTrabajo() {
  std::error_code ec;
  if (!fs::exists(fs::path(ObtenDirTemporal()) / "proyecto.mdb", ec))
    return CARGA_DIR_TRABAJO_SIN_BASE_INTERCAMBIO;
  LlamaEnteroDir(ServiciosDir().abreBaseIntercambio);

  Proyecto leido;
  const int r = CargaProyecto(fs::path(ObtenDirTrabajo()) / "PROY.DAT", &leido);
  if (r != CARGA_PROYECTO_OK && r != CARGA_PROYECTO_VERSION_NUEVA) {
    LiberaContenidoProyecto(&leido);
    return CARGA_DIR_TRABAJO_SIN_PROYECTO;
  }
  Proyecto *proyecto = ObtenProyecto();
  LiberaContenidoProyecto(proyecto);
  *proyecto = leido;
  leido = Proyecto{};
  proyecto->modificado = 0;

  const IndicadorSennalizacion *defecto = ObtenIndicadorSennalizacionDefecto();
  const uint16_t activoDefecto = defecto ? defecto->activo : 0;
  if (!proyecto->sennalizacion || proyecto->sennalizacion->activo != activoDefecto) {
    PonIndicadorSennalizacionProyecto(proyecto, activoDefecto);
    proyecto->modificado = 1;
  }
  const uint16_t revisada = proyecto->sennalizacionRevisada;
  if (ServiciosDir().ajustaRevisionSennalizacion) ServiciosDir().ajustaRevisionSennalizacion(proyecto);
  if (proyecto->sennalizacionRevisada != revisada) proyecto->modificado = 1;
  proyecto->guardado = proyecto->carpeta.empty() ? 0 : 1;
  ReconstruyeListaPlanosProyecto();

  const bool hayTemporal = fs::exists(ObtenRutaPlanoTemporal(), ec);
  if (!hayTemporal || !RecuperaPlanoTemporal()) {
    ReiniciaPlanoActual();
    if (hayTemporal) fs::remove(ObtenRutaPlanoTemporal(), ec);
    LlamaEnteroDir(ServiciosDir().regeneraBaseIntercambio);
  }
  ObtenPlanoActual()->cargado = ObtenPlanoActual()->nombreFichero.empty() ? 0 : 1;
  if (ServiciosDir().preparaCalculoPlano) ServiciosDir().preparaCalculoPlano();
  if (ServiciosDir().avisaReferenciasTipoDesconocido) ServiciosDir().avisaReferenciasTipoDesconocido();
  return CARGA_DIR_TRABAJO_OK;
}

namespace {

bool TerminaDiariosDeCarpeta(const fs::path &carpeta, std::vector<fs::path> *ajenos,
                             std::vector<DiarioSinTerminar> *sinTerminar);

// What an entry of a project folder is, as a save changes it: a save writes each file anew (another
// inode, made while the old one still stands), so its identity, size and times tell one version of
// it from another.
struct EstadoEntrada {
  uint32_t tipo = 0, mayor = 0, menor = 0;
  uint64_t inodo = 0, tamanno = 0;
  int64_t modificado = 0, nacido = 0; // seconds; nacido where the file system keeps it
  uint32_t modificadoNs = 0, nacidoNs = 0;
  bool operator==(const EstadoEntrada &) const = default;
};
// A folder's entries that tell its version, by name ("DISTLUM/x" for one in a folder of its own,
// "DISTLUM/" for that folder).
using InstantaneaCarpeta = std::map<std::string, EstadoEntrada>;

void AnotaEstado(InstantaneaCarpeta &instantanea, const std::string &nombre, const fs::path &ruta) {
  struct statx st {};
  if (::statx(AT_FDCWD, ruta.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return;
  EstadoEntrada e;
  e.tipo = st.stx_mode & S_IFMT;
  e.mayor = st.stx_dev_major;
  e.menor = st.stx_dev_minor;
  e.inodo = st.stx_ino;
  e.tamanno = st.stx_size;
  e.modificado = st.stx_mtime.tv_sec;
  e.modificadoNs = st.stx_mtime.tv_nsec;
  if (st.stx_mask & STATX_BTIME) {
    e.nacido = st.stx_btime.tv_sec;
    e.nacidoNs = st.stx_btime.tv_nsec;
  }
  instantanea[nombre] = e;
}

// Whether an entry at the top of a project folder tells the project's version: a file the opening
// may bring (the project's own names, plan files by their names) or a mark of a save (the lock
// file, a journal, a save's temporary file). The user's other files play no part.
bool CuentaEnInstantanea(const std::string &n) {
  if (n == kFicheroBloqueoCarpeta || n.starts_with(kDiarioGuardado) || n.starts_with(kPrefijoNuevo)) return true;
  return (!n.starts_with('.') && EsNombreFicheroPropio(n)) || PuedeSerPlano(n, {});
}

// What an opening of {carpeta} brings, and what tells that a save began or ended: taken before
// the copy and after it, the same when no save ran meanwhile.
InstantaneaCarpeta TomaInstantanea(const fs::path &carpeta) {
  InstantaneaCarpeta r;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (CuentaEnInstantanea(n)) AnotaEstado(r, n, it->path());
  }
  for (const std::string &sub : CarpetasPropias()) {
    AnotaEstado(r, sub + "/", carpeta / sub);
    for (fs::directory_iterator it(carpeta / sub, ec), fin; !ec && it != fin; it.increment(ec))
      AnotaEstado(r, sub + "/" + it->path().filename().string(), it->path());
    ec.clear();
  }
  return r;
}

// What the user can do about a save cut short that could not be finished for the system's reason
// `causa`, so that the project opens whole again.
std::string RemedioGuardadoCortado(const std::error_code &causa) {
  switch (causa.value()) {
  case ENAMETOOLONG:
    return TextoNombrado("GUARDADO_CORTADO_RUTA_LARGA",
                         "mueva la carpeta del proyecto a una ruta más corta y ábralo allí: al abrirlo se "
                         "termina el guardado.");
  case EACCES:
  case EPERM:
  case EROFS:
    return TextoNombrado("GUARDADO_CORTADO_PERMISO",
                         "ábralo desde una cuenta que pueda escribir en la carpeta: al abrirlo se termina el "
                         "guardado.");
  case EBUSY:
  case ETXTBSY:
    return TextoNombrado("GUARDADO_CORTADO_EN_USO",
                         "cierre el programa que tiene ese fichero en uso (en este equipo o en otro, si la "
                         "carpeta es compartida) y vuelva a abrir el proyecto: al abrirlo se termina el "
                         "guardado.");
  default:
    return TextoNombrado("GUARDADO_CORTADO_OTRA_CAUSA",
                         "resuelva esa causa (por ejemplo, lleve la carpeta a un disco que admita los nombres "
                         "de sus ficheros) y vuelva a abrir el proyecto: al abrirlo se termina el guardado.");
  }
}

// Finishes the saves of {origen} that were cut short, before an opening copies it. False, after a
// box that names the journal, the file and the system's reason, when one that had begun its renames
// cannot be finished, whatever the reason: the folder may hold a mix of two versions, which is not
// opened. One that never reached its renames left the old version whole, which opens; so does a
// file at a journal's name that is no journal of ours (the user's).
bool TerminaGuardadoAntesDeAbrir(const fs::path &origen) {
  std::vector<fs::path> ajenos;
  std::vector<DiarioSinTerminar> sinTerminar;
  errno = 0;
  const bool terminado = TerminaDiariosDeCarpeta(origen, &ajenos, &sinTerminar);
  const int error = terminado ? 0 : errno;
  const std::vector<fs::path> quedan = DiariosQueCambian(origen, CarpetasPropias());
  if (quedan.empty()) return true;
  // The journal left and why: the one whose step failed, or the first left when the finishing
  // ended before it.
  DiarioSinTerminar d{quedan.front(), std::error_code(error != 0 ? error : EIO, std::generic_category()), {}};
  for (const DiarioSinTerminar &s : sinTerminar)
    if (std::find(quedan.begin(), quedan.end(), s.diario) != quedan.end()) {
      d = s;
      break;
    }
  const std::string fichero =
      d.fichero.empty() ? std::string()
                        : FormateaC(TextoNombrado("GUARDADO_CORTADO_FICHERO",
                                                  "El fichero que no se ha podido poner en su sitio o quitar:\n "
                                                  "%s\n\n"),
                                    d.fichero.lexically_normal().c_str());
  MuestraCajaMensaje(
      ObtenVentanaConFoco(),
      FormateaC(TextoNombrado("GUARDADO_CORTADO_NO_SE_ABRE",
                              "El proyecto:\n\n %s\n\nno se puede abrir: un guardado suyo se interrumpió y no se "
                              "ha podido terminar (%s). Hasta que se termine, la carpeta tiene ficheros de dos "
                              "versiones distintas del proyecto.\n\nLa nota del guardado:\n %s\n\n%sSi ese "
                              "proyecto es el que tiene abierto en Orbel, guárdelo de nuevo en esa carpeta antes "
                              "de nada: un guardado entero deja sin efecto la nota (o le pregunta, si no puede saber si "
                              "ese guardado ha terminado). Si no, %s\n\nNo borre la "
                              "nota a mano: la carpeta se quedaría con la mezcla."),
                origen.lexically_normal().c_str(), TextoErrorSistema(d.causa).c_str(),
                d.diario.lexically_normal().c_str(), fichero.c_str(), RemedioGuardadoCortado(d.causa).c_str()),
      TextoCadena(8), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// How many times an opening copies a folder that another program saves meanwhile.
constexpr int kCopiasApertura = 5;

// What an opening copied aside of its project folder.
struct CopiaApertura {
  std::vector<std::string> traidos, ajenos;
  std::string renombrados;
  std::string marcaBase; // the database the copy brought (MarcaBaseDatos)
};
enum class ResultadoCopiaApertura { HECHA, FALLIDA, SIN_ABRIR };

// What copying the entries of a folder's version (its snapshot) takes: the bytes of its files,
// and of the database once more, for the copy its plans are read from.
uint64_t TamannoCopiaApertura(const InstantaneaCarpeta &instantanea) {
  uint64_t total = 0;
  for (const auto &[nombre, e] : instantanea)
    if (e.tipo == S_IFREG && !fs::path(nombre).filename().string().starts_with('.'))
      total += e.tamanno * (nombre == "proyecto.mdb" ? 2 : 1);
  return total;
}

std::string MegasTexto(uint64_t bytes, bool porArriba) {
  constexpr uint64_t kMega = 1024 * 1024;
  return std::to_string(porArriba ? std::max<uint64_t>(1, (bytes + kMega - 1) / kMega) : bytes / kMega);
}

// The box of an opening whose copy of the project folder {origen} fell short: for a full disk, the
// private temporary folder it is copied into, what the copy needs (`necesita` bytes) and what is
// free there; else the file or folder that could not be copied and the system's reason.
void AvisaCopiaAperturaFallida(const fs::path &origen, const FalloCopia &fallo, uint64_t necesita) {
  const std::error_code causa(fallo.error, std::generic_category());
  std::string texto;
  if (EsDiscoLleno(causa)) {
    struct statvfs sv {};
    const uint64_t libres =
        ::statvfs(ObtenDirTemporal().c_str(), &sv) == 0 ? static_cast<uint64_t>(sv.f_bavail) * sv.f_frsize : 0;
    texto = FormateaC(TextoNombrado("PROYECTO_NO_CABE_AL_ABRIR",
                                    "El proyecto:\n\n %s\n\nno se ha podido abrir: no cabe en la carpeta temporal "
                                    "de Orbel:\n\n %s\n\n%s Copiar sus ficheros necesita %s MB, y hay %s MB "
                                    "libres.\n\nLibere espacio en ese disco y vuelva a abrir el proyecto."),
                      origen.lexically_normal().c_str(), ObtenDirTemporal().c_str(), TextoErrorSistema(causa).c_str(),
                      MegasTexto(necesita, true).c_str(), MegasTexto(libres, false).c_str());
  } else {
    texto = FormateaC(TextoNombrado("PROYECTO_NO_SE_COPIA_AL_ABRIR",
                                    "El proyecto:\n\n %s\n\nno se ha podido abrir: no se ha podido copiar:\n\n "
                                    "%s\n\n%s"),
                      origen.lexically_normal().c_str(), fallo.ruta.lexically_normal().c_str(),
                      TextoErrorSistema(causa).c_str());
  }
  MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_OK | MB_ICONEXCLAMATION);
}

// Copies the project's files of {origen} into {aparte}, one version whole: when the folder changed
// during the copy, another program's save is waited for (the lock taken again) and the files copied
// again. SIN_ABRIR after a box or a No (nothing of the open project touched), also when a file or
// folder of the project could not be copied whole (the box names it, or the private folder short of
// room): a project brought in part would take the files left behind for the user's. FALLIDA when
// there is no project there or the private folder is gone.
ResultadoCopiaApertura CopiaVersionEntera(AperturaCompartida &apertura, const fs::path &origen,
                                          const fs::path &aparte, CopiaApertura &copia) {
  for (int vez = 1;; ++vez) {
    // A save of the folder cut short is finished first, under the same lock, so that what is
    // copied is one whole version of the project.
    if (!TerminaGuardadoAntesDeAbrir(origen)) return ResultadoCopiaApertura::SIN_ABRIR;
    std::error_code ec;
    if (!fs::exists(origen / "PROY.DAT", ec)) return ResultadoCopiaApertura::FALLIDA;
    copia = {};
    if (Existe(aparte) && BorraArbolDirectorio(aparte) != 0) return ResultadoCopiaApertura::FALLIDA;
    const InstantaneaCarpeta antes = TomaInstantanea(origen);
    // The project file as this copy brings it: a save that lands after this look changes it.
    apertura.AnotaProyectoACopiar();
    FalloCopia fallo;
    bool copiada =
        TraeFicherosDelProyecto(origen, aparte, copia.traidos, copia.renombrados, copia.ajenos, fallo) == 0;
    // The photometric files and the pictograms; what they bring is the project's in those
    // folders, what the user adds there later is the user's.
    for (const std::string &sub : CarpetasPropias()) {
      if (!copiada || !fs::is_directory(origen / sub, ec)) continue;
      fs::path fallido;
      errno = 0;
      if (CopiaFicherosDirectorio(origen / sub, aparte / sub, &fallido) != 0) {
        const int error = errno;
        fallo = {fallido.empty() ? origen / sub : fallido, error != 0 ? error : EIO};
        copiada = false;
        break;
      }
      for (const std::string &n : NombresFicheros(aparte / sub)) copia.traidos.push_back(sub + "/" + n);
      CopiaAperturaHecha(sub + "/");
    }
    copia.marcaBase = MarcaBaseDatos(origen);
    if (TomaInstantanea(origen) == antes) {
      if (copiada) {
        CopiaAperturaHecha("");
        return ResultadoCopiaApertura::HECHA;
      }
      if (!DirTemporalIntacto(false)) return ResultadoCopiaApertura::FALLIDA;
      // What was copied goes first, so that the box says what is free without it.
      (void)BorraArbolDirectorio(aparte);
      AvisaCopiaAperturaFallida(origen, fallo, TamannoCopiaApertura(antes));
      return ResultadoCopiaApertura::SIN_ABRIR;
    }
    if (vez == kCopiasApertura) {
      MuestraCajaMensaje(
          ObtenVentanaConFoco(),
          FormateaC(TextoNombrado("PROYECTO_CAMBIA_AL_ABRIR",
                                  "El proyecto:\n\n %s\n\nno se ha podido abrir: mientras se copiaban sus "
                                  "ficheros, otro programa lo ha guardado una y otra vez, y lo copiado no sería "
                                  "de una sola versión.\n\nVuelva a abrirlo cuando ese programa termine."),
                    origen.lexically_normal().c_str()),
          TextoCadena(8), MB_OK | MB_ICONEXCLAMATION);
      return ResultadoCopiaApertura::SIN_ABRIR;
    }
    // Another program saved meanwhile: its save is waited for as the opening's start waits.
    if (!apertura.VuelveATomar()) return ResultadoCopiaApertura::SIN_ABRIR;
  }
}

// Moves what was copied aside into the emptied working folder; false when an entry cannot go.
bool LlevaCopiaAlDirTrabajo(const fs::path &aparte, const fs::path &trabajo) {
  std::error_code ec;
  for (fs::directory_iterator it(aparte, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    fs::rename(it->path(), trabajo / it->path().filename(), ec2);
    if (ec2) return false;
  }
  return !ec;
}

} // namespace

void PonGanchoCopiaApertura(std::function<void(const std::string &nombre)> gancho) {
  g_ganchoCopiaApertura = std::move(gancho);
}

int AbreProyecto(const char *nombreDado) {
  const fs::path trabajo = ObtenDirTrabajo();
  std::string nombre = nombreDado ? nombreDado : "";
  // The project's files are copied aside, one version whole, under the folder's lock, before
  // anything of the open project is touched: a No, or another program's save that does not end,
  // leaves it open as it was.
  const fs::path aparte = fs::path(ObtenDirTemporal()) / "APERTURA";
  std::optional<AperturaCompartida> apertura;
  CopiaApertura copia;
  fs::path origen;
  bool copiada = false;
  // The copy judges plan files as an opening does (a newer version's is no plan to copy); the open
  // project's own judgement comes back when nothing is opened.
  const bool tolerabaNueva = ObtenToleraVersionNueva();
  PonToleraVersionNueva(false);
  if (!nombre.empty()) {
    const char *ultimo = ObtenDirUltimoProyecto();
    origen = fs::path(ultimo ? ultimo : "") / nombre;
    apertura.emplace(origen);
    const ResultadoCopiaApertura r = apertura->Tomada() ? CopiaVersionEntera(*apertura, origen, aparte, copia)
                                                        : ResultadoCopiaApertura::SIN_ABRIR;
    if (r == ResultadoCopiaApertura::SIN_ABRIR) {
      if (Existe(aparte)) (void)BorraArbolDirectorio(aparte);
      PonToleraVersionNueva(tolerabaNueva);
      return ABRE_PROYECTO_SIN_ABRIR;
    }
    copiada = r == ResultadoCopiaApertura::HECHA;
  }

  if (ServiciosDir().borraBaseIntercambio) ServiciosDir().borraBaseIntercambio();
  const bool vaciado = VaciaDirTrabajo() == 0;
  if (vaciado) OlvidaProyectoAbierto();
  if (vaciado && copiada) copiada = LlevaCopiaAlDirTrabajo(aparte, trabajo);
  if (Existe(aparte)) (void)BorraArbolDirectorio(aparte);
  if (!vaciado) return ABRE_PROYECTO_SIN_DIR_TRABAJO;

  int resultado = ABRE_PROYECTO_OK;
  const auto abandona = [&](int codigo) {
    if (codigo != ABRE_PROYECTO_OK) resultado = codigo;
    nombre.clear();
    VaciaDirTrabajo();
  };
  std::error_code ec;

  if (!nombre.empty()) {
    if (!copiada) {
      abandona(ABRE_PROYECTO_NUEVO_EN_SU_LUGAR);
    } else {
      AnotaFicherosPropios(origen, copia.traidos, &copia.marcaBase);
      apertura->Abre();
      apertura->Termina();
      AvisaFicherosAjenosConExtensionPlano(copia.ajenos);
      RenombraPlanosConNombreReservado(trabajo, copia.renombrados);
    }
  }

  // The form is only a sign of life: the synchronisation below shows its own progress.
  MuestraProgresoOperacion(
      3, TextoNombrado("SINCRONIZANDO_LUMINARIAS", "Sincronizando la Base de Luminarias..."));
  AvanzaProgresoOperacion();
  PonPosicionProgresoOperacion(2);
  CierraProgresoOperacion();

  if (!nombre.empty()) {
    // Whether the project file itself was written by a newer version.
    PonToleraVersionNueva(true);
    Proyecto prueba;
    const bool proyectoNuevo = CargaProyecto(trabajo / "PROY.DAT", &prueba) == CARGA_PROYECTO_VERSION_NUEVA;
    LiberaContenidoProyecto(&prueba);
    PonToleraVersionNueva(false);

    Lista *planos = ListaPlanosDirTrabajo();
    std::vector<std::string> dannados = ListaFicherosPlanosDannados(planos);
    std::vector<std::string> nuevos = ListaFicherosPlanosNuevos(planos);
    // A plan the project's database lists whose file is missing is named with the damaged ones:
    // going on drops it, and what is placed on it, from the database.
    if (const auto filas = PlanosBaseDatos(trabajo))
      for (const PlanoBaseDatos &fila : PlanosSinFichero(*filas, planos))
        dannados.push_back(NombraPlano(fila.fichero, fila.nombre));
    ListaDestruye(planos);
    if (!dannados.empty()) {
      const std::string texto = FormateaC(TextoCadena(667), UnePorLineas(dannados).c_str());
      if (MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_YESNO | MB_ICONINFORMATION) !=
          IDYES)
        abandona(ABRE_PROYECTO_OK);
    }
    if (!nombre.empty() && (!nuevos.empty() || proyectoNuevo)) {
      if (proyectoNuevo) nuevos.push_back("PROY.DAT");
      const std::string texto = FormateaC(TextoCadena(666), UnePorLineas(nuevos).c_str());
      if (MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_YESNO | MB_ICONINFORMATION) !=
          IDYES)
        abandona(ABRE_PROYECTO_OK);
      else
        PonToleraVersionNueva(true);
    }
  }

  if (!nombre.empty()) {
    const int r = ServiciosDir().preparaBaseDatosProyecto
                      ? ServiciosDir().preparaBaseDatosProyecto(trabajo.string())
                      : -1;
    if (r == -2)
      abandona(ABRE_PROYECTO_OK);
    else if (r == -1)
      abandona(ABRE_PROYECTO_SIN_BASE_DATOS);
  }
  if (!nombre.empty() && LlamaEnteroDir(ServiciosDir().regeneraBaseIntercambio) != 0) {
    MuestraCajaMensaje(ObtenVentanaConFoco(), FormateaC(TextoCadena(511), ObtenDirTemporal().c_str()),
                       TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    abandona(ABRE_PROYECTO_SIN_BASE_INTERCAMBIO);
  }
  if (!nombre.empty()) {
    if (CargaProyectoDirTrabajo() != CARGA_DIR_TRABAJO_OK) {
      abandona(ABRE_PROYECTO_NUEVO_EN_SU_LUGAR);
    } else {
      Proyecto *proyecto = ObtenProyecto();
      if (proyecto->carpeta != nombre) {
        proyecto->carpeta = nombre;
        proyecto->modificado = 1;
      }
      if (!proyecto->sennalizacionRevisada && HaySennalizacion())
        MuestraCajaMensaje(ObtenVentanaConFoco(), TextoCadena(1590), TextoCadena(307),
                           MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
    }
  }

  if (nombre.empty()) {
    ReiniciaProyecto();
    Proyecto *proyecto = ObtenProyecto();
    proyecto->sennalizacionRevisada = 1;
    if (ServiciosDir().ajustaRevisionSennalizacion) ServiciosDir().ajustaRevisionSennalizacion(proyecto);
    if (LlamaEnteroDir(ServiciosDir().cargaBaseProductosPreseleccionados) != 0)
      return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (LlamaEnteroDir(ServiciosDir().copiaBaseDatosDesdeDirTrabajo) != 0)
      return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (CopiaLogoProyectistaADirTrabajo() != 0) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    if (GuardaProyectoDirTrabajo() != GUARDA_PROYECTO_OK) return ABRE_PROYECTO_SIN_DIR_TRABAJO;
    ReconstruyeListaPlanosProyecto();
    ObtenPlanoActual()->nombreFichero.clear();
    (void)CambiaPlanoActual(nullptr); // no name: an empty plan, nothing is read or written
    if (ServiciosDir().avisaReferenciasTipoDesconocido) ServiciosDir().avisaReferenciasTipoDesconocido();
  }
  LlamaEnteroDir(ServiciosDir().abreBaseIntercambio);
  if (ObtenProyecto()->planos) ListaPonComparador(ObtenProyecto()->planos, ComparaCabeceraPlanoPorNombre);
  if (nombre.empty()) OlvidaProyectoAbierto();
  return resultado;
}

namespace {

// --- The save in place and its journal.

// --- What a save of an earlier version left beside a project folder.

struct CarpetasGuardado {
  fs::path padre, destino, preparacion, anterior;
};

CarpetasGuardado CarpetasDeGuardado(const fs::path &padre, const std::string &base) {
  return {padre, padre / base, padre / ("." + base + SUFIJO_PREPARACION),
          padre / ("." + base + SUFIJO_ANTERIOR)};
}

bool EsCopiaCompleta(const fs::path &carpeta) {
  return EsCarpetaReal(carpeta) && EsFicheroReal(carpeta / MARCA_COPIA_COMPLETA);
}

// Whether a copy of a project folder can be opened whole: its PROY.DAT reads, every plan file in
// it parses and there are as many as PROY.DAT counts, and its database opens with every plan it
// lists present.
bool CopiaProyectoEntera(const fs::path &carpeta) {
  const bool tolerabaNueva = ObtenToleraVersionNueva();
  PonToleraVersionNueva(true); // a newer copy is whole all the same
  Proyecto leido;
  const int r = CargaProyecto(carpeta / "PROY.DAT", &leido);
  const uint16_t contados = leido.numPlanos;
  LiberaContenidoProyecto(&leido);
  bool entera = r == CARGA_PROYECTO_OK || r == CARGA_PROYECTO_VERSION_NUEVA;
  Lista *planos = entera ? ListaCabecerasPlanoDirectorio(carpeta) : nullptr;
  const int32_t n = planos ? ListaObtenNumElementos(planos) : 0;
  if (entera && (!planos || n < contados)) entera = false;
  for (int32_t i = 1; entera && i <= n; ++i) {
    const auto *c = static_cast<const CabeceraPlano *>(ListaObtenElemento(planos, i));
    Plano plano;
    const int lectura = c ? CargaPlano(&plano, carpeta / c->nombreFichero) : CARGA_PLANO_INSERVIBLE;
    LiberaContenidoPlano(&plano);
    entera = lectura == CARGA_PLANO_OK || lectura == CARGA_PLANO_VERSION_NUEVA;
  }
  if (entera) {
    const auto filas = PlanosBaseDatos(carpeta);
    entera = filas && PlanosSinFichero(*filas, planos).empty();
  }
  ListaDestruye(planos);
  PonToleraVersionNueva(tolerabaNueva);
  return entera;
}

// The files of a kept copy of a project folder that are the project's, by their exact names: its
// project file, database, logo and the files the program writes there, and its plans (by its
// database's plans table and by the plan files it holds). A file of the leftover copy under one of
// these names is that file's older version.
std::set<std::string> FicherosDelProyectoEnCopia(const fs::path &carpeta) {
  std::set<std::string> nombres;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (!n.starts_with('.') && EsNombreFicheroPropio(n) && EsFicheroReal(it->path())) nombres.insert(n);
  }
  if (const auto filas = PlanosBaseDatos(carpeta))
    for (const PlanoBaseDatos &fila : *filas) nombres.insert(fila.fichero);
  Lista *planos = ListaCabecerasPlanoDirectorio(carpeta);
  for (CabeceraPlano *c : Elementos<CabeceraPlano>(planos))
    if (c && EsCabeceraPlano(c)) nombres.insert(c->nombreFichero);
  ListaDestruye(planos);
  return nombres;
}

// What bringing a leftover back did beyond deleting the project's old files: the entries of the
// user's kept under a name of their own (" a  →  a (2)"), and those that could not be moved and
// stay in the leftover, with the reason (" a: …").
struct Retirada {
  std::vector<std::string> traidos; // moved across under their own names
  std::vector<std::string> conservados;
  std::vector<std::string> quedan;
};

// Moves an entry of a leftover into the project folder under `destino`, never over an entry
// there. A folder of the user's own without write permission (moving a folder to another parent
// writes its ".." entry) gets it for the move and its mode back after. False, with errno, when it
// cannot be moved.
bool LlevaAlProyecto(const fs::path &origen, const fs::path &destino, const struct stat &st) {
  if (RenombraSinSustituirEnDisco(origen, destino)) return true;
  if (errno != EACCES || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & S_IWUSR))
    return false;
  const mode_t modo = st.st_mode & 07777;
  if (::chmod(origen.c_str(), modo | S_IWUSR) != 0) {
    errno = EACCES;
    return false;
  }
  const bool movida = RenombraSinSustituirEnDisco(origen, destino);
  const int causa = errno;
  ::chmod((movida ? destino : origen).c_str(), modo);
  errno = causa;
  return movida;
}

// A free name in `carpeta` for an entry of the user's whose name is taken: "carta (2).pdf",
// "PROY (3).DAT", "Fotos (2)", …; empty when none is free.
std::string NombreConservado(const fs::path &carpeta, const std::string &nombre,
                             const fs::path &tambien = {}) {
  const fs::path n(nombre);
  const std::string raiz = n.stem().string(), extension = n.extension().string();
  for (int i = 2; i < 1000; ++i) {
    const std::string otro = raiz + " (" + std::to_string(i) + ")" + extension;
    if (!Existe(carpeta / otro) && (tambien.empty() || !Existe(tambien / otro))) return otro;
  }
  return {};
}

// Empties a leftover copy into the project folder that holds the name, and deletes it once empty.
// Only what is the project's old version goes: an entry that is the very file the project folder
// holds (the same inode: a link an earlier save made), a file under the exact name of one of the
// project's files the project folder holds (`propios`), the completeness mark and what a copy or a
// probe cut short left. Everything else is the user's and is moved across, under a name of its own
// where the name is taken; when not `mueve`, it stays where it is. The project's own folders are
// emptied into theirs in the same way.
void VaciaEnProyecto(const fs::path &resto, const fs::path &destino, const std::set<std::string> &propios,
                     Retirada &retirada, bool mueve, const std::string &prefijo = {}) {
  std::error_code ec;
  std::vector<fs::path> entradas;
  for (fs::directory_iterator it(resto, ec), fin; !ec && it != fin; it.increment(ec))
    entradas.push_back(it->path());
  std::sort(entradas.begin(), entradas.end());
  const std::vector<std::string> carpetasPropias = CarpetasPropias();
  bool movidas = false;
  std::vector<fs::path> borrar;
  for (const fs::path &e : entradas) {
    const std::string n = e.filename().string();
    struct stat st {};
    if (::lstat(e.c_str(), &st) != 0) continue;
    const bool carpeta = S_ISDIR(st.st_mode);
    struct stat ya {};
    const bool ocupado = ::lstat((destino / n).c_str(), &ya) == 0;
    if (!carpeta && ((ocupado && ya.st_dev == st.st_dev && ya.st_ino == st.st_ino) ||
                     (S_ISREG(st.st_mode) && ocupado && S_ISREG(ya.st_mode) && propios.count(n)) ||
                     (S_ISREG(st.st_mode) && (n == MARCA_COPIA_COMPLETA || EsTemporalCopia(n) ||
                                              EsRestoPruebaEscritura(e))))) {
      borrar.push_back(e);
      continue;
    }
    if (carpeta && prefijo.empty() && ocupado && S_ISDIR(ya.st_mode) &&
        std::find(carpetasPropias.begin(), carpetasPropias.end(), n) != carpetasPropias.end()) {
      // The photometric files and pictograms the project folder holds are the project's.
      std::set<std::string> suyos;
      for (fs::directory_iterator it(destino / n, ec), fin; !ec && it != fin; it.increment(ec))
        if (EsFicheroReal(it->path())) suyos.insert(it->path().filename().string());
      VaciaEnProyecto(e, destino / n, suyos, retirada, mueve, n + "/");
      if (BorraEnDisco(e)) movidas = true;
      continue;
    }
    if (!mueve) continue;
    const std::string nombre = ocupado ? NombreConservado(destino, n, resto) : n;
    if (nombre.empty()) errno = EEXIST;
    if (nombre.empty() || !LlevaAlProyecto(e, destino / nombre, st)) {
      retirada.quedan.push_back(" " + prefijo + n + ": " +
                                TextoErrorSistema(std::error_code(errno, std::generic_category())));
      continue;
    }
    if (nombre != n)
      retirada.conservados.push_back(" " + prefijo + n + "  →  " + prefijo + nombre);
    else
      retirada.traidos.push_back(" " + prefijo + n);
    movidas = true;
  }
  // Nothing is deleted before what was moved is on the disk under its new name.
  if (movidas && !(SincronizaCarpetaEnDisco(destino) && SincronizaCarpetaEnDisco(resto))) return;
  for (const fs::path &e : borrar) BorraEnDisco(e);
}

enum class GuardadoRecuperado {
  NINGUNO,
  COPIA_NUEVA,
  COPIA_ANTERIOR,
  // The new copy carries the mark but cannot be opened whole: the old one took the name and the
  // new one is set aside under a name of its own.
  ANTERIOR_CONSERVANDO_NUEVA,
  // The copy under the name cannot be opened whole: the old one is set aside under a name of its own.
  AMBAS_CONSERVADAS,
  // The only copy left, put back under the name although it cannot be opened whole.
  NUEVA_NO_ENTERA,
  FALLO,
};

struct Recuperacion {
  GuardadoRecuperado tipo = GuardadoRecuperado::NINGUNO;
  fs::path conservada; // where a copy that is kept now is
};

// Moves an entry aside under its name with `sufijo` (and a number when that is taken), a name that
// no save and no recovery takes for its own. Where it went; nothing when it cannot be moved.
std::optional<fs::path> Aparta(const fs::path &ruta, const std::string &sufijo) {
  for (int i = 1; i < 1000; ++i) {
    const fs::path aparte = ruta.string() + sufijo + (i == 1 ? std::string() : "-" + std::to_string(i));
    if (Existe(aparte)) continue;
    if (!RenombraSinSustituirEnDisco(ruta, aparte)) return std::nullopt;
    SincronizaCarpetaEnDisco(ruta.parent_path());
    return aparte;
  }
  return std::nullopt;
}

// Puts a renamed project folder's name on the disk: the folder itself, then its parent.
bool SincronizaTrasRenombrar(const fs::path &carpeta, const fs::path &padre) {
  return SincronizaCarpetaEnDisco(carpeta) && SincronizaCarpetaEnDisco(padre);
}

// Empties a leftover into the project folder (VaciaEnProyecto) and deletes it once empty; what
// stays in it is named in `retirada.quedan`. A new copy that was never completed holds only what
// that save copied or linked: what of it is not the project folder's own is set aside whole under
// a name of its own, never moved into the project. Where it went, when it was set aside.
std::optional<fs::path> RetiraResto(const fs::path &resto, const fs::path &destino, bool esCopiaNueva,
                                    Retirada &retirada) {
  VaciaEnProyecto(resto, destino, FicherosDelProyectoEnCopia(destino), retirada, !esCopiaNueva);
  if (BorraEnDisco(resto)) {
    SincronizaCarpetaEnDisco(resto.parent_path());
    return std::nullopt;
  }
  return esCopiaNueva ? Aparta(resto, SUFIJO_CONSERVADA) : std::nullopt;
}

// What a save of an earlier version, cut short, left of the project folder {padre}/{base}
// (".X.guardando", ".X.anterior"), put back under its name: the complete new copy when it opens
// whole, else the old one. The other copy is emptied into the project folder (RetiraResto) when
// the one under the name opens whole; otherwise it is set aside under a name of its own
// (".X.guardando.conservada", ".X.anterior.conservada") that nothing takes again. Nothing under
// those names that is not a real folder is touched. `retirada` gets what of the user's was kept
// under another name or could not be moved.
Recuperacion RecuperaGuardado(const CarpetasGuardado &c, Retirada &retirada) {
  Recuperacion r;
  if (!Existe(c.destino)) {
    const bool hayAnterior = EsCarpetaReal(c.anterior);
    if (EsCopiaCompleta(c.preparacion)) {
      const bool entera = CopiaProyectoEntera(c.preparacion);
      if (entera || !hayAnterior) {
        if (!RenombraSinSustituirEnDisco(c.preparacion, c.destino)) return {GuardadoRecuperado::FALLO, {}};
        SincronizaTrasRenombrar(c.destino, c.padre);
        r.tipo = entera ? GuardadoRecuperado::COPIA_NUEVA : GuardadoRecuperado::NUEVA_NO_ENTERA;
      } else {
        const std::optional<fs::path> aparte = Aparta(c.preparacion, SUFIJO_CONSERVADA);
        if (!aparte) return {GuardadoRecuperado::FALLO, {}};
        r = {GuardadoRecuperado::ANTERIOR_CONSERVANDO_NUEVA, *aparte};
      }
    }
    if (!Existe(c.destino) && hayAnterior) {
      if (!RenombraSinSustituirEnDisco(c.anterior, c.destino)) return {GuardadoRecuperado::FALLO, {}};
      SincronizaTrasRenombrar(c.destino, c.padre);
      if (r.tipo == GuardadoRecuperado::NINGUNO) r.tipo = GuardadoRecuperado::COPIA_ANTERIOR;
    }
  }
  if (!EsCarpetaReal(c.destino)) return r;
  const bool quedanRestos = EsCarpetaReal(c.anterior) || EsCarpetaReal(c.preparacion);
  if (quedanRestos && !CopiaProyectoEntera(c.destino)) {
    // The copy under the name does not open whole: the others are kept whole, aside.
    for (const fs::path &resto : {c.anterior, c.preparacion}) {
      if (!EsCarpetaReal(resto)) continue;
      const std::optional<fs::path> aparte = Aparta(resto, SUFIJO_CONSERVADA);
      if (!aparte) return {GuardadoRecuperado::FALLO, {}};
      if (r.tipo == GuardadoRecuperado::NINGUNO) r = {GuardadoRecuperado::AMBAS_CONSERVADAS, *aparte};
    }
    return r;
  }
  for (const fs::path &resto : {c.anterior, c.preparacion}) {
    if (!EsCarpetaReal(resto)) continue;
    const std::optional<fs::path> aparte = RetiraResto(resto, c.destino, resto == c.preparacion, retirada);
    if (aparte && r.tipo != GuardadoRecuperado::NUEVA_NO_ENTERA)
      r = {GuardadoRecuperado::ANTERIOR_CONSERVANDO_NUEVA, *aparte};
  }
  // The mark the copy under the name carries is no file of the user's.
  if (EsFicheroReal(c.destino / MARCA_COPIA_COMPLETA) && BorraEnDisco(c.destino / MARCA_COPIA_COMPLETA))
    SincronizaCarpetaEnDisco(c.destino);
  return r;
}

// The line of the recovery box that tells what became of the project {base}; nothing for a
// recovery that did nothing or failed.
std::optional<std::string> LineaRecuperado(const std::string &base, const Recuperacion &r,
                                           const Retirada &retirada = {}, const fs::path &anterior = {}) {
  std::string copia;
  switch (r.tipo) {
  case GuardadoRecuperado::COPIA_NUEVA:
    copia = TextoNombrado("GUARDADO_RECUPERADO_NUEVA", "la copia nueva, completa");
    break;
  case GuardadoRecuperado::COPIA_ANTERIOR:
    copia = TextoNombrado("GUARDADO_RECUPERADO_ANTERIOR", "la copia anterior al guardado");
    break;
  case GuardadoRecuperado::ANTERIOR_CONSERVANDO_NUEVA:
    copia = FormateaC(TextoNombrado("GUARDADO_RECUPERADO_ANTERIOR_CONSERVA_NUEVA",
                                    "la copia anterior al guardado; la copia nueva no se abre entera y "
                                    "se conserva en:\n  %s"),
                      r.conservada.c_str());
    break;
  case GuardadoRecuperado::AMBAS_CONSERVADAS:
    copia = FormateaC(TextoNombrado("GUARDADO_CONSERVA_AMBAS",
                                    "la copia nueva no se abre entera; la copia anterior al guardado se "
                                    "conserva en:\n  %s"),
                      r.conservada.c_str());
    break;
  case GuardadoRecuperado::NUEVA_NO_ENTERA:
    copia = TextoNombrado("GUARDADO_RECUPERADO_NUEVA_NO_ENTERA",
                          "la copia nueva, la única que quedaba, aunque no se abre entera");
    break;
  case GuardadoRecuperado::NINGUNO:
    if (retirada.traidos.empty() && retirada.conservados.empty() && retirada.quedan.empty())
      return std::nullopt;
    copia = TextoNombrado("GUARDADO_RECUPERADO_DEL_USUARIO",
                          "lo suyo que un guardado había dejado en la copia anterior");
    break;
  case GuardadoRecuperado::FALLO: return std::nullopt;
  }
  std::string linea = " " + base + ": " + copia + "\n";
  if (!retirada.traidos.empty()) {
    // A long list is cut short: the box must fit on the screen.
    constexpr size_t kLineas = 15;
    std::vector<std::string> lineas(retirada.traidos.begin(),
                                    retirada.traidos.begin() + std::min(kLineas, retirada.traidos.size()));
    if (retirada.traidos.size() > kLineas)
      lineas.push_back(FormateaC(TextoNombrado("GUARDAR_EN_CARPETA_Y_MAS", " … y %d más"),
                                 static_cast<int>(retirada.traidos.size() - kLineas)));
    linea += FormateaC(TextoNombrado("GUARDADO_RECUPERADO_DEVUELTOS",
                                     "  de vuelta en la carpeta del proyecto:\n%s\n"),
                       UnePorLineas(lineas).c_str());
  }
  if (!retirada.conservados.empty())
    linea += FormateaC(TextoNombrado("GUARDADO_RECUPERADO_CON_OTRO_NOMBRE",
                                     "  con otro nombre, porque la copia nueva tiene el suyo:\n%s\n"),
                       UnePorLineas(retirada.conservados).c_str());
  if (!retirada.quedan.empty())
    linea += FormateaC(
        TextoNombrado("GUARDADO_RECUPERADO_QUEDAN",
                      "  no se han podido llevar a la carpeta del proyecto y siguen en:\n  %s\n%s\n"),
        anterior.c_str(), UnePorLineas(retirada.quedan).c_str());
  return linea;
}

// The recovery box: the projects folder and a line for each project put back.
void AvisaRecuperados(const fs::path &carpeta, const std::string &lineas) {
  const std::string texto =
      FormateaC(TextoNombrado("GUARDADOS_RECUPERADOS",
                              "Un guardado interrumpido había dejado oculta la carpeta de estos proyectos "
                              "en:\n %s\n\nSe ha recuperado:\n%s"),
                carpeta.c_str(), lineas.c_str());
  MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_OK | MB_ICONINFORMATION);
}

// The leftovers of {padre}/{base} put back; the line of the recovery box, when there is one to say.
std::optional<std::string> RecuperaRestosDe(const fs::path &padre, const std::string &base) {
  const CarpetasGuardado c = CarpetasDeGuardado(padre, base);
  if (!EsCarpetaReal(c.anterior) && !EsCarpetaReal(c.preparacion)) return std::nullopt;
  Retirada retirada;
  const Recuperacion r = RecuperaGuardado(c, retirada);
  const fs::path queda = EsCarpetaReal(c.anterior) ? c.anterior : c.preparacion;
  return LineaRecuperado(base, r, retirada, queda);
}

// The project folder name of a save's leftover ".X.guardando" / ".X.anterior"; empty otherwise,
// also when X could not be a project folder's name (".", "..": the projects folder itself or the
// one above it).
std::string BaseDeRestoGuardado(const std::string &nombre) {
  for (const std::string fin : {SUFIJO_PREPARACION, SUFIJO_ANTERIOR}) {
    if (nombre.size() > fin.size() + 1 && nombre.starts_with('.') && nombre.ends_with(fin)) {
      std::string base = nombre.substr(1, nombre.size() - fin.size() - 1);
      return EsNombreCarpetaProyecto(base) ? base : std::string();
    }
  }
  return {};
}

// The plans the open project knows of that are missing from the working folder: those of its
// plan list and those of the plans table of the working folder's database (the copy the save
// writes), so that plan files gone from the folder are found even after the list was rebuilt
// from what is left there.
std::vector<std::string> PlanosQueFaltanEnDirTrabajo() {
  std::vector<std::string> faltan;
  const Proyecto *proyecto = ObtenProyecto();
  const fs::path trabajo = ObtenDirTrabajo();
  for (int32_t i = 1; proyecto->planos && i <= ListaObtenNumElementos(proyecto->planos); ++i) {
    void *e = ListaObtenElemento(proyecto->planos, i);
    if (!e || !EsCabeceraPlano(e)) continue;
    const auto *c = static_cast<const CabeceraPlano *>(e);
    std::error_code ec;
    if (c->nombreFichero.empty() || !fs::is_regular_file(trabajo / c->nombreFichero, ec))
      faltan.push_back(" " + c->nombre + " (" + c->nombreFichero + ")");
  }
  if (const auto filas = PlanosBaseDatos(trabajo)) {
    Lista *presentes = ListaPlanosDirTrabajo();
    for (const PlanoBaseDatos &fila : PlanosSinFichero(*filas, presentes)) {
      const std::string linea = " " + fila.nombre + " (" + fila.fichero + ")";
      if (std::find(faltan.begin(), faltan.end(), linea) == faltan.end()) faltan.push_back(linea);
    }
    ListaDestruye(presentes);
  }
  return faltan;
}

void AvisaGuardado(const std::string &texto) {
  MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool EsNombreCarpetaProyecto(const std::string &nombre) {
  return !nombre.empty() && nombre != "." && nombre != ".." && nombre.find('/') == std::string::npos &&
         nombre.find('\\') == std::string::npos;
}

namespace {

// The names of the files the project keeps in its folder besides its plans: a file of a project
// folder under one of them is the project's. They are the names exactly as the program and the
// catalogue program write them: a user's "presupuesto.txt" or "Observaciones.txt" is the user's
// own, never the program's PRESUPUESTO.TXT or OBSERVACIONES.TXT. Only the names the program itself
// gives or takes in any letter case are its own in any case: the designer's logo (copied in under
// the name the user folder gives it, and found in any case) and the legacy database and table of
// projects written on Windows. With `sinCaso`, every name in any letter case: the names that a
// project folder or a plan may not be given.
bool EsNombreFicheroPropio(const std::string &nombre, bool sinCaso) {
  const auto iguales = [&](std::string_view a, std::string_view b, bool enCualquierCaso) {
    return sinCaso || enCualquierCaso ? IgualSinMayusculas(a, b) : a == b;
  };
  const auto igual = [&](const std::string &otro, bool enCualquierCaso) {
    return !otro.empty() && iguales(nombre, otro, enCualquierCaso);
  };
  for (const char *propio : kNombresPropios)
    if (igual(propio, false)) return true;
  for (const char *escrito : kFicherosEscritosDirTrabajo)
    if (igual(escrito, false)) return true;
  if (igual(CarpetaPictogramas(), false)) return true;
  for (int formato = 0; formato < kFormatoLogoNinguno; ++formato)
    if (igual(NombreLogoProyectista(formato).value_or(""), true)) return true;
  for (const BaseDatosPropia &base : kBasesDatos) {
    const size_t largo = std::strlen(base.nombre);
    if (nombre.size() < largo || !iguales(std::string_view(nombre).substr(0, largo), base.nombre, base.enCualquierCaso))
      continue;
    // The engine's own files add "-" and a word or number, never a dot.
    if (nombre.size() == largo || (nombre[largo] == '-' && nombre.find('.', largo) == std::string::npos))
      return true;
  }
  return false;
}

} // namespace

bool EsNombreReservadoProyecto(const std::string &nombre) {
  if (nombre.starts_with('.') || EsNombreFicheroPropio(nombre, true)) return true;
  // Only the names the probe itself makes, in its capitals: "Temperatura" is a name like any other.
  if (EsNombrePruebaEscritura(nombre)) return true;
  // A leftover's suffix, also numbered ("-2") as what is set aside may be.
  std::string minusculas = AMinusculas(nombre);
  const size_t guion = minusculas.rfind('-');
  const bool numerado = guion != std::string::npos && guion + 1 < minusculas.size() &&
                        minusculas.find_first_not_of("0123456789", guion + 1) == std::string::npos;
  for (const std::string &n : {minusculas, numerado ? minusculas.substr(0, guion) : minusculas})
    for (const char *sufijo : {SUFIJO_PREPARACION, SUFIJO_ANTERIOR, SUFIJO_CONSERVADA, SUFIJO_APARTADO})
      if (n.ends_with(sufijo)) return true;
  return false;
}

bool EsNombreCarpetaProyectoNuevo(const std::string &nombre) {
  return EsNombreCarpetaProyecto(nombre) && !EsNombreReservadoProyecto(nombre);
}

std::string TextoNombresReservadosProyecto() {
  std::string escritos;
  for (const char *escrito : kFicherosEscritosDirTrabajo) escritos.append(escritos.empty() ? "" : ", ").append(escrito);
  return FormateaC(
      TextoNombrado("NOMBRES_RESERVADOS_PROYECTO",
                    "Orbel reserva para sí, en mayúsculas o minúsculas: los nombres que empiezan por un "
                    "punto; PROY.DAT, PLANO.TMP, DISTLUM, PICTOGRAMAS y los del logotipo del proyectista "
                    "(proyectista.jpg, …); los de los ficheros que Orbel y el catálogo escriben en la "
                    "carpeta de trabajo (%s); proyecto.mdb y los ficheros que su base de datos crea "
                    "junto a él (proyecto.mdb-journal, -wal, -shm, …); TEMP seguido de siete mayúsculas "
                    "o cifras, tal cual (como TEMPA1B2C3D); y los nombres que acaban en \".guardando\", "
                    "\".anterior\", \".conservada\" o \".apartado\"."),
      escritos.c_str());
}

int CompruebaNombreCarpetaProyecto(const std::string &nombre) {
  if (EsNombreCarpetaProyectoNuevo(nombre)) return CARPETA_PROYECTO_OK;
  AvisaGuardado(
      FormateaC(TextoNombrado("NOMBRE_CARPETA_PROYECTO_NO_VALIDO",
                              "El nombre:\n\n\"%s\"\n\nno vale para la carpeta de un proyecto: no puede "
                              "estar vacío, ser \".\" ni \"..\", llevar barras ni ser un nombre "
                              "reservado.\n\n%s"),
                nombre.c_str(), TextoNombresReservadosProyecto().c_str()));
  return CARPETA_PROYECTO_FALLO;
}

int CompruebaDirTrabajoParaGuardar() {
  if (!DirTemporalIntacto(true)) return CARPETA_PROYECTO_FALLO;
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(ObtenDirTrabajo(), ec))) return CARPETA_PROYECTO_OK;
  AvisaGuardado(FormateaC(TextoNombrado("DIR_TRABAJO_DESAPARECIDO",
                                        "Ha desaparecido la carpeta de trabajo del proyecto:\n\n %s\n\n"
                                        "(puede haberla borrado un programa que limpia los archivos "
                                        "temporales).\n\nNo se puede guardar el proyecto. El proyecto "
                                        "guardado se conserva como estaba."),
                          ObtenDirTrabajo().c_str()));
  return CARPETA_PROYECTO_FALLO;
}

namespace {

// The files at journal names that are no journals of ours already named in this run.
std::set<fs::path> g_diariosAjenosDichos;

// Finishes the journals of {carpeta}, judging what is the project's own as the save does, only
// when a journal asks (reading the folder's project costs).
bool TerminaDiariosDeCarpeta(const fs::path &carpeta, std::vector<fs::path> *ajenos,
                             std::vector<DiarioSinTerminar> *sinTerminar = nullptr) {
  std::optional<PropiosDeCarpeta> propios;
  const auto esPropio = [&](const fs::path &relativa) {
    if (!propios) propios.emplace(carpeta);
    return EsPropioQueSeSustituye(*propios, carpeta, relativa);
  };
  return TerminaDiarios(carpeta, CarpetasPropias(), esPropio, ajenos, {}, sinTerminar);
}

// The boxes that name, once in a run, the files at journal names that are no journals of ours and
// the journals of cut saves that could not be finished.
void AvisaDiariosAjenos(const std::vector<fs::path> &ajenos, const std::vector<DiarioSinTerminar> &sinTerminar = {}) {
  std::string lineas;
  for (const fs::path &a : ajenos)
    if (g_diariosAjenosDichos.insert(a).second) lineas += " " + a.string() + "\n";
  if (!lineas.empty())
    MuestraCajaMensaje(ObtenVentanaConFoco(),
                       FormateaC(TextoNombrado("DIARIO_GUARDADO_AJENO",
                                               "Estos ficheros tienen el nombre que Orbel da a la nota de un "
                                               "guardado en curso, pero no son notas suyas completas:\n\n%s\n"
                                               "Orbel no los usa ni los borra; los proyectos se abren y se "
                                               "guardan igualmente. Son suyos: para que este aviso no vuelva "
                                               "a salir cada vez que se inicia Orbel, cámbieles el nombre o "
                                               "llévelos a otra carpeta."),
                                 lineas.c_str()),
                       TextoCadena(8), MB_OK | MB_ICONINFORMATION);
  lineas.clear();
  for (const DiarioSinTerminar &d : sinTerminar) {
    if (!g_diariosAjenosDichos.insert(d.diario).second) continue;
    lineas += " " + d.diario.string() + "\n   (" + TextoErrorSistema(d.causa) + ")\n";
    if (!d.fichero.empty()) lineas += "   " + d.fichero.string() + "\n";
    lineas += FormateaC(TextoNombrado("DIARIO_SIN_TERMINAR_REMEDIO", "   Qué hacer: %s\n"),
                        RemedioGuardadoCortado(d.causa).c_str());
  }
  if (!lineas.empty())
    MuestraCajaMensaje(
        ObtenVentanaConFoco(),
        FormateaC(TextoNombrado("DIARIO_GUARDADO_SIN_TERMINAR",
                                "Orbel no ha podido terminar los guardados interrumpidos que describen estas "
                                "notas, con el fichero que no se ha podido poner en su sitio o quitar y lo que "
                                "se puede hacer:\n\n%s\nHasta que se terminen, esos proyectos no se abren: sus "
                                "carpetas tienen ficheros de dos versiones. Para no perder nada, primero guarde de "
                                "nuevo en su carpeta el proyecto que tiene abierto, si es uno de ellos: un "
                                "guardado entero deja sin efecto la nota (o le pregunta, si no puede saber si ese "
                                "guardado ha terminado). Con los demás, haga lo que se indica y "
                                "ábralos: al abrirlos se termina el guardado. No borre esas notas a mano: las "
                                "carpetas se quedarían con la mezcla."),
                  lineas.c_str()),
        TextoCadena(8), MB_OK | MB_ICONINFORMATION);
}

} // namespace

bool TerminaGuardadoInterrumpido(const fs::path &carpeta) { return TerminaDiariosDeCarpeta(carpeta, nullptr); }

int RecuperaGuardadosInterrumpidos(const fs::path &carpeta) {
  // What a writability probe of the projects folder left when it was cut short goes too.
  BorraRestosPruebaEscritura(carpeta);
  std::error_code ec;
  std::vector<std::string> bases;
  std::vector<fs::path> conDiario;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    const std::string base = BaseDeRestoGuardado(n);
    if (!base.empty() && std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(base);
    if (!n.starts_with('.') && EsCarpetaReal(it->path()) && HayDiarios(it->path())) conDiario.push_back(it->path());
  }
  std::vector<fs::path> ajenos;
  std::vector<DiarioSinTerminar> sinTerminar;
  for (const fs::path &proyecto : conDiario) {
    BloqueoCarpeta bloqueo; // another program's save under way is no save cut short
    if (!GuardaOtroPrograma(bloqueo, {proyecto})) (void)TerminaDiariosDeCarpeta(proyecto, &ajenos, &sinTerminar);
  }
  AvisaDiariosAjenos(ajenos, sinTerminar);
  std::sort(bases.begin(), bases.end());
  std::string lineas;
  int recuperados = 0;
  for (const std::string &base : bases) {
    BloqueoCarpeta bloqueo; // another program's save under way is no save cut short
    if (GuardaOtroPrograma(bloqueo, {carpeta / base, CarpetasDeGuardado(carpeta, base).anterior})) continue;
    const std::optional<std::string> linea = RecuperaRestosDe(carpeta, base);
    if (!linea) continue;
    ++recuperados;
    lineas += *linea;
  }
  if (recuperados > 0) AvisaRecuperados(carpeta, lineas);
  return recuperados;
}

namespace {

// The reasons of a failed save that are no system error.
enum class MotivoGuardado { FICHEROS_SUSTITUIDOS = 1 };

class CategoriaMotivoGuardado : public std::error_category {
public:
  const char *name() const noexcept override { return "guardado"; }
  std::string message(int) const override {
    return TextoNombrado("GUARDADO_FICHEROS_SUSTITUIDOS",
                         "Mientras se guardaba, otro programa ha quitado o sustituido en la carpeta del "
                         "proyecto ficheros que este guardado acababa de escribir (otro guardado a la vez, "
                         "la carpeta movida). El proyecto de la carpeta puede no ser el que usted ha "
                         "guardado: guárdelo de nuevo.");
  }
};

const CategoriaMotivoGuardado &CategoriaGuardadoFallido() {
  static const CategoriaMotivoGuardado categoria;
  return categoria;
}

} // namespace

std::string TextoGuardadoFallido(const std::error_code &causa) {
  std::string texto = TextoCadena(81);
  if (causa && causa.category() == CategoriaGuardadoFallido())
    texto += "\n\n" + causa.message();
  else if (causa)
    texto += "\n\n" + TextoErrorSistema(causa);
  return texto;
}

namespace {

// One file a save puts in place: where its new content is, its name relative to the project
// folder, and the temporary name it is written under in its final folder.
struct FicheroNuevo {
  fs::path origen;
  fs::path relativa;
  fs::path temporal;
};

// The progress form of a save, a step for each new file put on the disk; closed before any box.
class ProgresoGuardado {
public:
  explicit ProgresoGuardado(size_t pasos) : maximo_(static_cast<int32_t>(std::min<size_t>(pasos, 1 << 30))) {
    MuestraProgresoOperacion(maximo_, TextoNombrado("GUARDANDO_PROYECTO", "Guardando el proyecto..."));
  }
  ~ProgresoGuardado() { Cierra(); }
  ProgresoGuardado(const ProgresoGuardado &) = delete;
  ProgresoGuardado &operator=(const ProgresoGuardado &) = delete;
  void Avanza() {
    if (abierto_ && hechos_ < maximo_) PonPosicionProgresoOperacion(++hechos_);
  }
  void Cierra() {
    if (abierto_) CierraProgresoOperacion();
    abierto_ = false;
  }

private:
  int32_t maximo_ = 1, hechos_ = 0;
  bool abierto_ = true;
};

// An entry of the user's at a name the save needs, with the free name the user may give it.
struct EntradaEnSuSitio {
  fs::path relativa;
  std::string libre;
  bool carpeta = false;
};

// Asks whether the user's entries at names the save needs may be kept under a name of their own;
// on a yes they are renamed so. False when the answer is no or a rename failed (errno set; 0 for
// a no): nothing has been written then.
bool DejaSitioAlGuardado(const fs::path &destino, const std::vector<EntradaEnSuSitio> &ocupados) {
  std::string lineas;
  bool carpetas = false;
  for (const EntradaEnSuSitio &o : ocupados) {
    const fs::path nueva = o.relativa.parent_path() / o.libre;
    lineas.append(" ").append(o.relativa.string()).append("  →  ").append(nueva.string()).append("\n");
    carpetas |= o.carpeta;
  }
  const std::string texto = FormateaC(
      carpetas ? TextoNombrado("GUARDADO_NOMBRES_OCUPADOS_CARPETAS",
                               "En la carpeta del proyecto:\n\n %s\n\nhay ficheros y carpetas suyos con el "
                               "nombre que el proyecto necesita para sus ficheros. Orbel no los sustituye: "
                               "puede conservarlos con otro nombre,\n\n%s\ny guardar el proyecto.\n\n"
                               "¿Desea cambiarles el nombre y guardar? Si responde No, no se guarda nada.")
               : TextoNombrado("GUARDADO_NOMBRES_OCUPADOS",
                               "En la carpeta del proyecto:\n\n %s\n\nhay ficheros suyos con el nombre que "
                               "el proyecto necesita para sus ficheros. Orbel no los sustituye: puede "
                               "conservarlos con otro nombre,\n\n%s\ny guardar el proyecto.\n\n¿Desea "
                               "cambiarles el nombre y guardar? Si responde No, no se guarda nada."),
      destino.c_str(), lineas.c_str());
  if (MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    errno = 0; // whatever the box itself left there
    return false;
  }
  std::set<fs::path> carpetasTocadas;
  for (const EntradaEnSuSitio &o : ocupados) {
    const fs::path ruta = destino / o.relativa;
    if (!RenombraSinSustituirEnDisco(ruta, ruta.parent_path() / o.libre)) return false;
    carpetasTocadas.insert(ruta.parent_path());
  }
  return SincronizaCarpetas(carpetasTocadas);
}

// After a whole save into {destino}: the journals of older saves that it could not make void. Those
// whose save may still be under way (no lock file of the save's own kept other saves out) are
// named in a question: Yes, nobody else is saving, makes them void; No leaves them, and the opening
// would finish them. Those that could not be made void are named with the reason and what to do.
void AvisaDiariosNoSuperados(const fs::path &destino, const DiariosNoSuperados &noSuperados) {
  std::vector<DiarioSinTerminar> fallidos = noSuperados.fallidos;
  if (!noSuperados.dudosos.empty()) {
    std::string lineas;
    for (const fs::path &d : noSuperados.dudosos) lineas.append(" ").append(d.lexically_normal().string()).append("\n");
    const std::string texto = FormateaC(
        TextoNombrado("GUARDADO_NOTAS_DE_OTROS_GUARDADOS",
                      "Se ha guardado el proyecto en:\n\n %s\n\nEn su carpeta hay notas de guardados "
                      "interrumpidos de otros programas que no se han podido terminar:\n\n%s\nOrbel no puede "
                      "saber si esos programas siguen guardando: en esa carpeta no tiene su fichero de bloqueo, "
                      "que impide que otro programa guarde el proyecto a la vez. Si nadie más está guardando el proyecto ahora, esas notas son de "
                      "guardados más antiguos que este, que terminaron sin acabar: si se dejan, al abrir el "
                      "proyecto se terminarían y sus ficheros sustituirían los que acaba de guardar.\n\n¿Desea "
                      "dejar sin efecto esas notas? Responda Sí solo si ningún otro programa está guardando el "
                      "proyecto."),
        destino.lexically_normal().c_str(), lineas.c_str());
    if (MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
      const std::vector<DiarioSinTerminar> mas = AnulaDiarios(destino, CarpetasPropias(), noSuperados.dudosos);
      fallidos.insert(fallidos.end(), mas.begin(), mas.end());
    }
  }
  if (fallidos.empty()) return;
  std::string lineas;
  for (const DiarioSinTerminar &d : fallidos)
    lineas.append(" ").append(d.diario.lexically_normal().string()).append("\n   (").append(TextoErrorSistema(d.causa)).append(")\n");
  MuestraCajaMensaje(
      ObtenVentanaConFoco(),
      FormateaC(TextoNombrado("GUARDADO_NOTAS_NO_ANULADAS",
                              "Se ha guardado el proyecto en:\n\n %s\n\nPero en su carpeta quedan notas de "
                              "guardados interrumpidos más antiguos que Orbel no ha podido dejar sin efecto:\n\n%s\n"
                              "Si se abre el proyecto mientras estén ahí, se terminarían esos guardados y sus "
                              "ficheros sustituirían los que acaba de guardar. Resuelva la causa y vuelva a "
                              "guardar el proyecto en esa carpeta antes de abrirlo: un guardado entero las deja "
                              "sin efecto."),
                destino.lexically_normal().c_str(), lineas.c_str()),
      TextoCadena(8), MB_OK | MB_ICONEXCLAMATION);
}

int GuardaProyectoEnDirTomado(const char *destinoDado, std::error_code *causaDada) {
  std::error_code propia;
  std::error_code &causa = causaDada ? *causaDada : propia;
  causa.clear();
  // The system's reason for the step that just failed; called before anything else is tried.
  const auto anota = [&causa] {
    if (!causa && errno != 0) causa.assign(errno, std::generic_category());
    return CARPETA_PROYECTO_FALLO;
  };
  if (!destinoDado || !*destinoDado) return CARPETA_PROYECTO_FALLO;
  const fs::path destinoNormal = fs::path(destinoDado).lexically_normal();
  const fs::path destino = destinoNormal.has_filename() ? destinoNormal : destinoNormal.parent_path();
  const fs::path padre = destino.parent_path();
  const std::string base = destino.filename().string();
  if (!EsNombreCarpetaProyecto(base)) return CARPETA_PROYECTO_FALLO;
  std::error_code ec;
  // A target folder that is empty now (as the folder chooser makes it) is not left behind empty by
  // a save that fails. The lock file this save holds there is none of its contents.
  const auto vacio = [&destino] {
    std::error_code e;
    for (fs::directory_iterator it(destino, e), fin; !e && it != fin; it.increment(e))
      if (it->path().filename() != kFicheroBloqueoCarpeta) return false;
    return !e;
  };
  const bool destinoVacio = EsCarpetaReal(destino) && vacio();
  const auto falla = [&] {
    if (destinoVacio && EsCarpetaReal(destino) && vacio()) {
      ::unlink((destino / kFicheroBloqueoCarpeta).c_str());
      if (BorraEnDisco(destino)) SincronizaCarpetaEnDisco(padre);
    }
    return CARPETA_PROYECTO_FALLO;
  };
  const auto fallaSistema = [&] {
    anota();
    return falla();
  };
  if (CompruebaDirTrabajoParaGuardar() != CARPETA_PROYECTO_OK) return falla();
  // A plan the project lists that is not in the working folder would be lost from the saved copy.
  const std::vector<std::string> faltan = PlanosQueFaltanEnDirTrabajo();
  if (!faltan.empty()) {
    AvisaGuardado(FormateaC(TextoNombrado("PLANOS_FALTAN_DIR_TRABAJO",
                                          "Faltan en la carpeta de trabajo los planos:\n%s\n"
                                          "El proyecto guardado se conserva como estaba."),
                            UnePorLineas(faltan).c_str()));
    return falla();
  }
  errno = 0;
  if (GuardaProyectoDirTrabajo() != GUARDA_PROYECTO_OK) return fallaSistema();

  // What a save of an earlier version cut short left beside the folder is put back first.
  if (const std::optional<std::string> linea = RecuperaRestosDe(padre, base)) AvisaRecuperados(padre, *linea);
  errno = 0;
  if (!EsCarpetaReal(destino)) {
    fs::create_directories(padre, ec);
    if (!CreaCarpetaEnDisco(destino) || !EsCarpetaReal(destino)) {
      if (errno == 0) errno = ENOTDIR;
      return fallaSistema();
    }
    if (!SincronizaCarpetaEnDisco(padre)) return fallaSistema();
  }
  // The saves of this folder cut short are finished first. A file at a journal's name that is no
  // journal of ours is left as it is: the start names it.
  errno = 0;
  if (!TerminaGuardadoInterrumpido(destino)) return fallaSistema();
  struct stat carpetaAntes {};
  if (::lstat(destino.c_str(), &carpetaAntes) != 0) return fallaSistema();
  // What a writability probe of the folder, killed half-way, left there is no file of the user's.
  BorraRestosPruebaEscritura(destino);

  // The new files: those of the working folder and of its own folders. What a writability probe
  // killed half-way left there is no file of the project's.
  const fs::path trabajo = ObtenDirTrabajo();
  BorraRestosPruebaEscritura(trabajo);
  std::vector<FicheroNuevo> nuevos;
  std::vector<std::string> nombresNuevos = NombresFicheros(trabajo);
  for (const std::string &n : nombresNuevos) nuevos.push_back({trabajo / n, n, {}});
  std::vector<std::string> subcarpetas;
  for (const std::string &sub : CarpetasPropias()) {
    if (!EsCarpetaReal(trabajo / sub)) continue;
    subcarpetas.push_back(sub);
    for (const std::string &n : NombresFicheros(trabajo / sub)) nuevos.push_back({trabajo / sub / n, fs::path(sub) / n, {}});
  }
  const std::set<fs::path> relativasNuevas = [&] {
    std::set<fs::path> s;
    for (const FicheroNuevo &f : nuevos) s.insert(f.relativa);
    return s;
  }();

  // The project's files of the folder now: those it replaces, those that go (a plan deleted).
  const PropiosDeCarpeta propios(destino);
  const auto esPropio = [&](const fs::path &relativa) { return EsPropioQueSeSustituye(propios, destino, relativa); };
  std::vector<fs::path> borrados;
  for (const std::string &n : propios.Nombres())
    if (!relativasNuevas.count(n) && esPropio(n)) borrados.push_back(n);
  for (const std::string &sub : CarpetasPropias())
    if (!propios.ListaCarpeta(sub) && EsCarpetaReal(destino / sub))
      for (const std::string &n : NombresFicheros(destino / sub))
        if (!relativasNuevas.count(fs::path(sub) / n)) borrados.push_back(fs::path(sub) / n);

  // The user's entries at the names the save needs are never replaced: the user decides first.
  std::vector<EntradaEnSuSitio> ocupados;
  const auto ocupa = [&](const fs::path &relativa) {
    struct stat st {};
    if (::lstat((destino / relativa).c_str(), &st) != 0) return;
    // Two entries of one folder never get the same free name: their own names differ.
    ocupados.push_back({relativa, NombreConservado((destino / relativa).parent_path(), relativa.filename().string()),
                        S_ISDIR(st.st_mode)});
  };
  for (const std::string &sub : subcarpetas)
    if (Existe(destino / sub) && !EsCarpetaReal(destino / sub)) ocupa(sub);
  for (const FicheroNuevo &f : nuevos)
    if (Existe(destino / f.relativa) && !esPropio(f.relativa) &&
        (!f.relativa.has_parent_path() || EsCarpetaReal(destino / f.relativa.parent_path())))
      ocupa(f.relativa);
  if (!ocupados.empty()) {
    if (std::any_of(ocupados.begin(), ocupados.end(), [](const EntradaEnSuSitio &o) { return o.libre.empty(); })) {
      errno = EEXIST;
      return fallaSistema();
    }
    if (!DejaSitioAlGuardado(destino, ocupados)) {
      // A no writes nothing, and has no system reason; a rename that failed has one.
      if (errno == 0) return falla();
      return fallaSistema();
    }
  }

  // The database without its scratch table: a copy in the private folder, never the working one.
  const fs::path aparteBase = fs::path(ObtenDirTemporal()) / "guardado-base";
  struct BorraAparte {
    fs::path ruta;
    ~BorraAparte() { BorraArbolDirectorio(ruta); }
  } borraAparte{aparteBase};
  if (ServiciosDir().borraTablaAuxiliar && EsFicheroReal(trabajo / "proyecto.mdb")) {
    BorraArbolDirectorio(aparteBase);
    fs::create_directories(aparteBase, ec);
    errno = 0;
    if (CopiaFichero(trabajo / "proyecto.mdb", aparteBase / "proyecto.mdb") != COPIA_OK) return fallaSistema();
    ServiciosDir().borraTablaAuxiliar(aparteBase.string());
    for (FicheroNuevo &f : nuevos)
      if (f.relativa == "proyecto.mdb") f.origen = aparteBase / "proyecto.mdb";
  }

  // Each new file under a temporary name of this save's own in its final folder, on the disk; the
  // folders after. A journal naming those temporary files comes first, so that what a save cut
  // short left goes with it and no other file is ever taken for one.
  const std::string ficha = FichaGuardado();
  const FichaEnCurso enCurso(ficha);
  const std::vector<std::string> carpetasPropias = CarpetasPropias();
  DiarioGuardado diario;
  diario.duenno = DuennoGuardado();
  for (size_t i = 0; i < nuevos.size(); ++i) {
    nuevos[i].temporal = nuevos[i].relativa.parent_path() / NombreNuevo(ficha, static_cast<int>(i + 1));
    diario.temporales.push_back(nuevos[i].temporal);
  }
  ProgresoGuardado progreso(nuevos.size() + 1);
  std::set<fs::path> carpetasEscritas{destino};
  std::vector<fs::path> carpetasNuevas;
  bool conDiario = false;
  // A failure before the journal of the renames leaves the folder as it was: the temporary files,
  // the folders made for them and the journal go.
  const auto descarta = [&] {
    anota();
    progreso.Cierra();
    for (const FicheroNuevo &f : nuevos)
      if (EsFicheroReal(destino / f.temporal)) BorraEnDisco(destino / f.temporal);
    for (const fs::path &c : carpetasNuevas) BorraEnDisco(c);
    if (conDiario && BorraEnDisco(destino / NombreDiario(ficha))) SincronizaCarpetaEnDisco(destino);
    return falla();
  };
  for (const std::string &sub : subcarpetas) {
    errno = 0;
    const bool habia = Existe(destino / sub);
    if (!CreaCarpetaEnDisco(destino / sub)) return descarta();
    if (!habia) carpetasNuevas.push_back(destino / sub);
    carpetasEscritas.insert(destino / sub);
  }
  errno = 0;
  if (EscribeDiario(destino, ficha, diario) != COPIA_OK) return descarta();
  conDiario = true;
  // The very file each new one is, to find it under its final name after the renames.
  std::vector<std::pair<dev_t, ino_t>> escritos;
  for (FicheroNuevo &f : nuevos) {
    errno = 0;
    if (CopiaFicheroDuradero(f.origen, destino / f.temporal) != COPIA_OK) return descarta();
    struct stat st {};
    if (::lstat((destino / f.temporal).c_str(), &st) != 0) return descarta();
    escritos.emplace_back(st.st_dev, st.st_ino);
    progreso.Avanza();
  }
  errno = 0;
  if (!SincronizaCarpetas(carpetasEscritas)) return descarta();

  // The journal says what is renamed over what and what goes; once it is on the disk the save is
  // made, whatever stops it: the next save, opening or start finishes it. A name the record gives
  // that is no name of the folder's (a path that leaves it) never goes into it.
  for (const FicheroNuevo &f : nuevos) diario.renombres.emplace_back(f.temporal, f.relativa);
  for (const fs::path &b : borrados)
    if (EsRutaDelDiario(b, carpetasPropias)) diario.borrados.push_back(b);
  errno = 0;
  if (EscribeDiario(destino, ficha, diario) != COPIA_OK) return descarta();
  // The journals of older saves cut short that could not be finished go void before any rename of
  // this one, so that no later finishing puts their files over this version. While this save holds
  // the folder's lock file no other save is under way there: each is the remains of a save that
  // ended, whoever's.
  const DiariosNoSuperados noSuperados =
      SuperaDiarios(destino, carpetasPropias, ficha, [&destino] { return FicheroBloqueoPropio(destino); });
  errno = 0;
  const bool hecho = TerminaDiarios(destino, carpetasPropias, esPropio, nullptr, ficha);
  progreso.Avanza();
  progreso.Cierra();
  if (!hecho) return fallaSistema();
  // Each final name holds the very file this save wrote, in the folder it began in: otherwise
  // another program took or replaced them (another save at the same time, the folder moved away),
  // and the save says so.
  struct stat carpetaDespues {};
  bool entero = ::lstat(destino.c_str(), &carpetaDespues) == 0 && carpetaDespues.st_dev == carpetaAntes.st_dev &&
                carpetaDespues.st_ino == carpetaAntes.st_ino;
  for (size_t i = 0; entero && i < nuevos.size(); ++i) {
    struct stat st {};
    entero = ::lstat((destino / nuevos[i].relativa).c_str(), &st) == 0 && st.st_dev == escritos[i].first &&
             st.st_ino == escritos[i].second;
  }
  if (!entero) {
    causa.assign(static_cast<int>(MotivoGuardado::FICHEROS_SUSTITUIDOS), CategoriaGuardadoFallido());
    return CARPETA_PROYECTO_FALLO;
  }
  // A whole version is in place: what is left of the journals of older saves is said.
  AvisaDiariosNoSuperados(destino, noSuperados);
  // What this save wrote is the project's own in that folder from now on.
  for (const FicheroNuevo &f : nuevos)
    if (f.relativa.has_parent_path()) nombresNuevos.push_back(f.relativa.string());
  AnotaFicherosPropios(destino, nombresNuevos);
  return CARPETA_PROYECTO_OK;
}

} // namespace

int GuardaProyectoEnDir(const char *destino, std::error_code *causa) {
  // One save at a time into a folder: another program's save under way is waited for.
  GuardadoCompartido compartido(destino ? destino : "");
  if (!compartido.Tomado()) return CARPETA_PROYECTO_FALLO;
  return compartido.Termina(GuardaProyectoEnDirTomado(destino, causa));
}

int BorraDirProyecto(const char *carpeta) {
  if (!carpeta || !*carpeta) return CARPETA_PROYECTO_FALLO;
  return BorraArbolDirectorio(carpeta) == 0 ? CARPETA_PROYECTO_OK : CARPETA_PROYECTO_FALLO;
}

void ConfirmaSenalizacionRevisada() {
  Proyecto *proyecto = ObtenProyecto();
  if (proyecto->sennalizacionRevisada || !HaySennalizacion()) return;
  const std::string texto = FormateaC(
      TextoNombrado("SENNALIZACION_REVISADA", "¿Está revisada la señalización del proyecto:\n\n %s?"),
      proyecto->nombre.c_str());
  if (MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_YESNO | MB_ICONQUESTION) == IDYES)
    proyecto->sennalizacionRevisada = 1;
}

namespace {

std::string TextoCarpetaNoEscribible(const std::string &carpeta) {
  return std::string(TextoCadena(81)) + "\n\n" + FormateaC(TextoCadena(316), carpeta.c_str());
}

} // namespace

std::string TextoCarpetaProyectoNoEscribible(const std::string &carpeta, const std::error_code &causa) {
  // A full disk is said as the save says it when the disk fills during the copy.
  return EsDiscoLleno(causa) ? TextoGuardadoFallido(causa) : TextoCarpetaNoEscribible(carpeta);
}

std::string TextoPreguntaGuardarEnCarpetaExistente(const std::string &carpeta) {
  const fs::path ruta = fs::path(carpeta).lexically_normal();
  const PropiosDeCarpeta propios(ruta);
  const std::string pict = CarpetaPictogramas();
  std::vector<std::string> sustituidos;
  std::error_code ec;
  for (fs::directory_iterator it(ruta, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    const fs::path e = it->path();
    const std::string n = e.filename().string();
    const bool enlace = it->is_symlink(ec2);
    if (!enlace && it->is_directory(ec2)) {
      // The program's subfolders come from the working folder; the user's others are kept.
      if (n == "DISTLUM" || (!pict.empty() && n == pict)) sustituidos.push_back(n + "/");
      continue;
    }
    if (!enlace && !it->is_regular_file(ec2)) continue;
    if (n == MARCA_COPIA_COMPLETA || EsTemporalCopia(n) || EsRestoPruebaEscritura(e)) continue;
    if (propios.Sustituye(n, enlace)) sustituidos.push_back(n);
  }
  std::sort(sustituidos.begin(), sustituidos.end());
  if (sustituidos.empty())
    return FormateaC(TextoNombrado("GUARDAR_EN_CARPETA_SIN_PROYECTO",
                                   "Ya existe el directorio:\n\n\"%s\"\n\nNo guarda ningún proyecto de Orbel: "
                                   "el proyecto se guardará en él sin sustituir ninguno de sus ficheros, y "
                                   "los que tengan el nombre de uno del proyecto se conservarán con otro "
                                   "nombre.\n\n¿Desea guardar el proyecto en él?"),
                     carpeta.c_str());
  // A long list is cut short: the box must fit on the screen.
  constexpr size_t kLineas = 15;
  std::string lineas;
  for (size_t i = 0; i < sustituidos.size() && i < kLineas; ++i) lineas += " " + sustituidos[i] + "\n";
  if (sustituidos.size() > kLineas)
    lineas += FormateaC(TextoNombrado("GUARDAR_EN_CARPETA_Y_MAS", " … y %d más"),
                        static_cast<int>(sustituidos.size() - kLineas)) +
              "\n";
  return FormateaC(TextoNombrado("GUARDAR_EN_CARPETA_SUSTITUYE",
                                 "Ya existe el directorio:\n\n\"%s\"\n\nAl sobreescribirlo se sustituirá "
                                 "lo que tiene del proyecto:\n\n%s\nSus demás ficheros y carpetas se "
                                 "conservarán.\n\n¿Desea sobreescribirlo?"),
                   carpeta.c_str(), lineas.c_str());
}

int CompruebaCarpetaQueContieneProyecto(const std::string &destino) {
  fs::path carpeta = fs::path(destino).lexically_normal();
  if (!carpeta.has_filename()) carpeta = carpeta.parent_path();
  if (EsCarpetaReal(carpeta)) return CARPETA_PROYECTO_OK; // the save writes only inside it
  carpeta = carpeta.parent_path();
  if (carpeta.empty()) return CARPETA_PROYECTO_OK;
  std::error_code causa;
  switch (CompruebaDirEscribible(carpeta, causa)) {
  case DIR_FALLO_FICHERO:
  case DIR_FALLO_CREAR_CARPETA:
  case DIR_FALLO_BORRAR_CARPETA:
    AvisaGuardado(TextoCarpetaNoEscribible(carpeta.string()) + "\n\n" + TextoErrorSistema(causa));
    return CARPETA_PROYECTO_FALLO;
  default: return CARPETA_PROYECTO_OK; // a folder still to be made, or no folder: the save says so
  }
}

int GuardaProyectoEnCarpetaProyecto() {
  Proyecto *proyecto = ObtenProyecto();
  const char *ultimo = ObtenDirUltimoProyecto();
  const fs::path destino = fs::path(ultimo ? ultimo : "") / proyecto->carpeta;
  // Another program's save into the folder is waited for before the folder is tried: a save
  // clears what a writability probe cut short left there, which a probe under way looks like. Its
  // box says why nothing was saved.
  std::optional<GuardadoCompartido> compartido;
  if (!proyecto->carpeta.empty() && !compartido.emplace(destino).Tomado()) return CARPETA_PROYECTO_FALLO;
  std::error_code causaPrueba;
  if (proyecto->carpeta.empty() || CompruebaDirEscribible(destino, causaPrueba) == DIR_FALLO_FICHERO) {
    AvisaGuardado(TextoCarpetaProyectoNoEscribible(destino.string(), causaPrueba));
    return CARPETA_PROYECTO_FALLO;
  }
  if (CompruebaCarpetaQueContieneProyecto(destino.string()) != CARPETA_PROYECTO_OK)
    return CARPETA_PROYECTO_FALLO;
  ConfirmaSenalizacionRevisada();
  std::error_code causa;
  if (GuardaProyectoEnDir(destino.c_str(), &causa) != CARPETA_PROYECTO_OK) {
    AvisaGuardado(TextoGuardadoFallido(causa));
    return CARPETA_PROYECTO_FALLO;
  }
  proyecto->modificado = 0;
  proyecto->guardado = 1;
  return CARPETA_PROYECTO_OK;
}

int PonCarpetaProyectoElegida(const std::string &elegida) {
  // The name is taken as it was chosen, before any "." or ".." in it is resolved: "…/.." must
  // not make the folder above the project's parent the project.
  std::string sinBarraFinal = elegida;
  while (sinBarraFinal.size() > 1 && sinBarraFinal.back() == '/')
    sinBarraFinal.pop_back(); // "…/Obra/" names Obra
  const fs::path ruta(sinBarraFinal);
  const std::string carpeta = ruta.filename().string();
  if (sinBarraFinal == "/") {
    AvisaGuardado(TextoCarpetaNoEscribible(elegida));
    return CARPETA_PROYECTO_FALLO;
  }
  if (CompruebaNombreCarpetaProyecto(carpeta) != CARPETA_PROYECTO_OK) return CARPETA_PROYECTO_FALLO;
  ObtenProyecto()->carpeta = carpeta;
  PonDirUltimoProyecto(ruta.parent_path().lexically_normal().c_str());
  return CARPETA_PROYECTO_OK;
}

int PreguntaGuardarProyecto(const char *pregunta) {
  Proyecto *proyecto = ObtenProyecto();
  if (!proyecto->modificado && !ObtenPlanoActual()->modificado) return GUARDAR_PROYECTO_SIGUE;
  const int respuesta = MuestraCajaMensaje(
      ObtenVentanaConFoco(), FormateaC(pregunta ? pregunta : TextoCadena(13), proyecto->nombre.c_str()),
      TextoCadena(8), MB_YESNOCANCEL);
  if (respuesta == IDNO) return GUARDAR_PROYECTO_SIGUE;
  if (respuesta != IDYES) return GUARDAR_PROYECTO_PARA;
  if (CompruebaDirTrabajoParaGuardar() != CARPETA_PROYECTO_OK) return GUARDAR_PROYECTO_PARA;
  if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) return GUARDAR_PROYECTO_PARA;

  if (proyecto->carpeta.empty()) {
    PonDirUltimoProyecto(ObtenDirProyectos());
    const std::optional<std::string> elegida =
        ServiciosDir().eligeCreaDir ? ServiciosDir().eligeCreaDir() : std::nullopt;
    if (!elegida) return GUARDAR_PROYECTO_PARA;
    if (PonCarpetaProyectoElegida(*elegida) != CARPETA_PROYECTO_OK) return GUARDAR_PROYECTO_PARA;
  }
  return GuardaProyectoEnCarpetaProyecto() == CARPETA_PROYECTO_OK ? GUARDAR_PROYECTO_SIGUE
                                                                  : GUARDAR_PROYECTO_PARA;
}
