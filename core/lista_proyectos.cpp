#include "core/lista_proyectos.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <vector>

#include "core/fichero_proyecto.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/version_fichero.h"

namespace fs = std::filesystem;

void LiberaEntradaListaProyectos(void *entrada) { delete static_cast<EntradaListaProyectos *>(entrada); }

int ComparaEntradaListaProyectos(const void *clave, const void *entrada) {
  return static_cast<const EntradaListaProyectos *>(entrada)->nombreProyecto.compare(
      static_cast<const char *>(clave));
}

const char *ObtenNombreEntradaProyecto(const void *entrada) {
  return entrada ? static_cast<const EntradaListaProyectos *>(entrada)->nombreProyecto.c_str() : "";
}

Lista *ListaProyectosDirectorio(const fs::path &carpeta) {
  bool tolera = ObtenToleraVersionNueva();
  PonToleraVersionNueva(false);
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  (void)RecuperaGuardadosInterrumpidos(carpeta); // a project a cut-short save left hidden is listed
  Lista *lista = ListaCrea();
  if (lista) ListaPonFunciones(lista, LiberaEntradaListaProyectos, ComparaEntradaListaProyectos);
  std::vector<std::string> nombres;
  for (fs::directory_iterator it(carpeta, ec), fin; lista && !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    std::string nombre = it->path().filename().string();
    if (it->is_directory(ec2) && !nombre.empty() && nombre[0] != '.') nombres.push_back(nombre);
  }
  std::sort(nombres.begin(), nombres.end());
  for (const std::string &nombre : nombres) {
    Proyecto proyecto;
    int r = CargaProyecto(carpeta / nombre / ObtenNombreFicheroProyecto(), &proyecto);
    std::string nombreProyecto = proyecto.nombre;
    LiberaContenidoProyecto(&proyecto);
    if (r != CARGA_PROYECTO_OK) continue;
    auto *e = new (std::nothrow) EntradaListaProyectos{nombreProyecto, nombre};
    if (!e || ListaAnnade(lista, e) != LISTA_OK) {
      delete e;
      break;
    }
  }
  PonToleraVersionNueva(tolera);
  return lista;
}
