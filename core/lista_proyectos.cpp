/*
 * Builds the list of projects found under a folder, and supplies the callbacks that free, compare
 * and label its entries. The listing gathers the subfolder names, sorts them, and has
 * EntradaCarpeta load the project file of each one to name and mark it. Loading depends on a
 * newer-version switch that outlives the call, so the listing saves it first and puts it back
 * last.
 */
#include "core/lista_proyectos.h"

#include <algorithm>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include "core/fichero_proyecto.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/texto_nombrado.h"
#include "core/version_fichero.h"

namespace fs = std::filesystem;

void LiberaEntradaListaProyectos(void *entrada) { delete static_cast<EntradaListaProyectos *>(entrada); }

// The sign is that of the entry against the key, not the reverse: key "B" with entry "A" gives a
// negative number. The key must be a C string, not null.
int ComparaEntradaListaProyectos(const void *clave, const void *entrada) {
  return static_cast<const EntradaListaProyectos *>(entrada)->nombreProyecto.compare(
      static_cast<const char *>(clave));
}

// The pointer belongs to the entry: it lasts only until the entry is freed or its texts change.
const char *ObtenNombreEntradaProyecto(const void *entrada) {
  if (!entrada) return "";
  const auto *e = static_cast<const EntradaListaProyectos *>(entrada);
  return e->texto.empty() ? e->nombreProyecto.c_str() : e->texto.c_str();
}

namespace {

// The entry of one project folder; nullopt when it holds no project file.
std::optional<EntradaListaProyectos> EntradaCarpeta(const fs::path &carpeta, const std::string &nombre) {
  const fs::path fichero = carpeta / nombre / ObtenNombreFicheroProyecto();
  std::error_code ec;
  if (!fs::exists(fichero, ec)) return std::nullopt;
  EntradaListaProyectos e{{}, nombre};
  Proyecto proyecto;
  PonToleraVersionNueva(false);
  int r = CargaProyecto(fichero, &proyecto);
  if (r != CARGA_PROYECTO_OK) {
    // Read again with newer files let in: a newer version's project still tells its name.
    PonToleraVersionNueva(true);
    r = CargaProyecto(fichero, &proyecto);
    PonToleraVersionNueva(false);
  }
  // A file that the second load accepts with CARGA_PROYECTO_OK is listed unmarked; the newer mark
  // needs that load to answer CARGA_PROYECTO_VERSION_NUEVA.
  if (r == CARGA_PROYECTO_OK) {
    e.nombreProyecto = proyecto.nombre;
  } else if (r == CARGA_PROYECTO_VERSION_NUEVA) {
    e.nombreProyecto = proyecto.nombre;
    e.estado = ENTRADA_PROYECTO_VERSION_NUEVA;
    e.texto =
        e.nombreProyecto + " " + TextoNombrado("PROYECTO_LISTA_VERSION_NUEVA", "(versión más reciente)");
  } else {
    e.nombreProyecto = nombre;
    e.estado = ENTRADA_PROYECTO_DANNADO;
    e.texto = e.nombreProyecto + " " + TextoNombrado("PROYECTO_LISTA_DANNADO", "(dañado)");
  }
  LiberaContenidoProyecto(&proyecto);
  return e;
}

} // namespace

Lista *ListaProyectosDirectorio(const fs::path &carpeta) {
  bool tolera = ObtenToleraVersionNueva();
  PonToleraVersionNueva(false);
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  (void)RecuperaGuardadosInterrumpidos(carpeta); // a project a cut-short save left hidden is listed
  Lista *lista = ListaCrea();
  if (lista) ListaPonFunciones(lista, LiberaEntradaListaProyectos, ComparaEntradaListaProyectos);
  std::vector<std::string> nombres;
  // A folder that cannot be opened sets ec, so the result is an empty list, not null. Names are
  // collected and sorted before loading because directory order is unspecified.
  for (fs::directory_iterator it(carpeta, ec), fin; lista && !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    std::string nombre = it->path().filename().string();
    if (it->is_directory(ec2) && !nombre.empty() && nombre[0] != '.') nombres.push_back(nombre);
  }
  std::sort(nombres.begin(), nombres.end());
  for (const std::string &nombre : nombres) {
    std::optional<EntradaListaProyectos> leida = EntradaCarpeta(carpeta, nombre);
    if (!leida) continue;
    auto *e = new (std::nothrow) EntradaListaProyectos(std::move(*leida));
    // The list owns an entry only once ListaAnnade accepts it; a refused one is deleted here, and
    // the entries added before it are still returned.
    if (!e || ListaAnnade(lista, e) != LISTA_OK) {
      delete e;
      break;
    }
  }
  PonToleraVersionNueva(tolera);
  return lista;
}
