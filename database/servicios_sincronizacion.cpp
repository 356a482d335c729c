// The steps of a project's synchronisation done by the real units: the project file and the plan
// files of the database's folder (read, and rewritten there when their rows changed them), the
// placed-products, plans, runs and counters tables. This is the table the run uses unless a
// caller puts another in its place.
#include "database/sincroniza_proyecto.h"

#include "core/fichero_plano.h"
#include "core/fichero_proyecto.h"
#include "core/gestor_productos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "database/modulo_datos_oledb.h"
#include "database/protege_llamada.h"

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {
// What one run keeps between its steps.
struct EstadoSincronizacion {
  fs::path carpeta;
  Proyecto *proyecto = nullptr;
  Lista *planos = nullptr;  // CabeceraPlano of the folder's plan files
  Lista *balizas = nullptr; // ReferenciaCatalogo: the stair beacons of every plan, for the recount
};
EstadoSincronizacion g_estadoSincronizacion;

TModuloDatosOLEDB &M() { return *ModuloDatosOLEDB; }

// The project file of the folder is rewritten after a step changed the project's products.
int GuardaProyectoCarpeta() {
  return GuardaProyecto(g_estadoSincronizacion.carpeta / "PROY.DAT", g_estadoSincronizacion.proyecto) ==
                 GUARDA_PROYECTO_OK
             ? 1
             : -1;
}

void Libera() {
  if (g_estadoSincronizacion.proyecto) {
    LiberaContenidoProyecto(g_estadoSincronizacion.proyecto);
    delete g_estadoSincronizacion.proyecto;
  }
  ListaDestruye(g_estadoSincronizacion.planos);
  ListaDestruye(g_estadoSincronizacion.balizas);
  g_estadoSincronizacion = {};
}

// The codes and names of a plan's luminaires against PRODUCTOS: missing rows are made (or a
// code-less row of the name takes the code) and the luminaire's row rewritten.
int AseguraProductosLuminarias(Plano *plano) {
  TModuloDatosOLEDB &m = M();
  int estado = 0;
  for (ProductoColocado *l : Elementos<ProductoColocado>(plano->productos)) {
    bool cambiado = false;
    auto inserta = [&] {
      if (m.InsertaProductoLuminaria(l)) {
        cambiado = true;
        if (estado != -1) estado = 1;
      } else {
        estado = -1;
      }
    };
    if (l->codigoReferencia) {
      if (!m.ExisteCodigoProducto(l->codigoReferencia->c_str())) {
        if (l->referencia && m.ExisteReferenciaSinCodigo("PRODUCTOS", l->referencia->c_str())) {
          if (m.PonCodigoReferencia(l->referencia->c_str(), l->codigoReferencia->c_str())) {
            cambiado = true;
            if (estado != -1) estado = 1;
          } else {
            estado = -1;
          }
        } else {
          inserta();
        }
      }
    } else if (!l->referencia || !m.ExisteReferenciaProducto(l->referencia->c_str())) {
      inserta();
    }
    if (cambiado) {
      if (m.ActualizaLuminariaColocada(l, plano) == MODULO_DATOS_CAMBIOS) {
        if (estado != -1) estado = 1;
        plano->modificado = 1;
      } else {
        estado = -1;
      }
    }
  }
  return estado;
}

int SincronizaPlanoFichero(const std::string &carpeta, const PlanoSincronizado &entrada) {
  const fs::path ruta = fs::path(carpeta) / entrada.fichero;
  std::unique_ptr<Plano, void (*)(Plano *)> plano(CreaPlano(), LiberaPlano);
  if (!plano) return -1;
  const int leido = CargaPlano(plano.get(), ruta);
  if (leido != CARGA_PLANO_OK && leido != CARGA_PLANO_VERSION_NUEVA) return kPlanoIlegible;
  Plano *p = plano.get();
  if (leido == CARGA_PLANO_VERSION_NUEVA) p->modificado = 1;
  return Protege([&] {
    TModuloDatosOLEDB &m = M();
    int estado = 0;
    const int requiere = m.PlanoRequiereRegenerar(g_estadoSincronizacion.planos, p);
    if (requiere == -1) return -1;
    if (requiere == 1) {
      const int guardado = m.GuardaLuminariasPlano(p);
      if (guardado == -1)
        estado = -1;
      else {
        if (guardado == 1) estado = 1;
        p->modificado = 1;
      }
    }
    const int productos = AseguraProductosLuminarias(p);
    if (productos == -1)
      estado = -1;
    else if (productos == 1 && estado == 0)
      estado = 1;
    if (m.AseguraProductosEscalerasPlano(p) == MODULO_DATOS_FALLO) estado = -1;
    if (!g_estadoSincronizacion.balizas) {
      g_estadoSincronizacion.balizas = ListaCrea();
      ListaPonDestructor(g_estadoSincronizacion.balizas, LiberaReferenciaCatalogo);
    }
    m.AcumulaReferenciasEscalerasPlano(p, g_estadoSincronizacion.balizas);
    if (estado != -1 && p->modificado) {
      // The file keeps the plan as it now agrees with its rows, no longer marked modified.
      p->modificado = 0;
      if (GuardaPlano(p, ruta) != GUARDA_PLANO_OK)
        estado = -1;
      else
        estado = 1;
    }
    return estado;
  });
}
} // namespace

ServiciosSincronizacion ServiciosSincronizacionProyecto() {
  ServiciosSincronizacion s;
  s.cargaProyecto = [](const std::string &carpeta) {
    Libera();
    g_estadoSincronizacion.carpeta = carpeta;
    g_estadoSincronizacion.proyecto = new Proyecto();
    const int r = CargaProyecto(g_estadoSincronizacion.carpeta / "PROY.DAT", g_estadoSincronizacion.proyecto);
    if (r != CARGA_PROYECTO_OK && r != CARGA_PROYECTO_VERSION_NUEVA) {
      Libera();
      return -1;
    }
    return 0;
  };
  s.liberaProyecto = [] { Libera(); };
  s.obtenNombreCatalogo = []() -> std::optional<std::string> {
    if (!g_estadoSincronizacion.proyecto || !g_estadoSincronizacion.proyecto->catalogo) return std::nullopt;
    return g_estadoSincronizacion.proyecto->catalogo->nombre;
  };
  s.guardaProductosProyecto = [] {
    return Protege([] {
      const int r = M().GuardaProductosProyecto(g_estadoSincronizacion.proyecto);
      return r == 1 ? GuardaProyectoCarpeta() : r;
    });
  };
  s.aseguraProductosTramos = [] { return Protege([] { return M().AseguraProductosTramos(); }); };
  s.listaPlanos = [](const std::string &carpeta) -> std::optional<std::vector<PlanoSincronizado>> {
    ListaDestruye(g_estadoSincronizacion.planos);
    g_estadoSincronizacion.planos = ListaCabecerasPlanoDirectorio(carpeta);
    if (!g_estadoSincronizacion.planos) return std::nullopt;
    std::vector<PlanoSincronizado> planos;
    for (const CabeceraPlano *c : Elementos<const CabeceraPlano>(g_estadoSincronizacion.planos)) {
      planos.push_back({c->nombreFichero, c->nombre.empty() ? c->nombreFichero : c->nombre});
    }
    return planos;
  };
  s.sincronizaPlano = SincronizaPlanoFichero;
  s.eliminaPlanosHuerfanos = [](const std::vector<PlanoSincronizado> &) {
    return Protege([] { return M().EliminaPlanosHuerfanos(g_estadoSincronizacion.planos); });
  };
  s.actualizaProductosProyecto = [] {
    return Protege([] {
      // A project without its own products has nothing to refresh.
      if (!g_estadoSincronizacion.proyecto->productos) return 0;
      const int r = M().ActualizaProductosProyecto(g_estadoSincronizacion.proyecto);
      return r == 1 ? GuardaProyectoCarpeta() : r;
    });
  };
  s.refrescaReferenciasTramos = [] { return Protege([] { return M().RefrescaReferenciasTramos(); }); };
  s.recalculaUtilizados = [] {
    return Protege([] {
      return M().RecalculaUtilizados(g_estadoSincronizacion.proyecto, g_estadoSincronizacion.balizas);
    });
  };
  return s;
}
