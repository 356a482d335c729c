// A plan's rows against its file: PlanoRequiereRegenerar decides whether the PRODUCTOSUTILIZADOS
// rows of a plan read from its file still agree with it, and GuardaLuminariasPlano rewrites them
// (and the PRODUCTOS rows its luminaires need) from the plan's product list. Used when a project
// is synchronised on opening and when a plan's data are accepted.
#include "database/modulo_datos_oledb.h"

#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/version_fichero.h"

#include "platform/mayusculas.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// A failure marked on the way stays: later successes do not hide it.
void Marca(int &resultado, int paso) {
  if (paso == -1)
    resultado = -1;
  else if (paso == 1 && resultado == 0)
    resultado = 1;
}

std::vector<ProductoColocado *> Luminarias(Plano *plano) {
  std::vector<ProductoColocado *> v;
  const int32_t n = ListaObtenNumElementos(plano->productos);
  for (int32_t i = 1; i <= n; ++i)
    v.push_back(static_cast<ProductoColocado *>(ListaObtenElemento(plano->productos, i)));
  return v;
}

// Another luminaire of the plan carries the identifier (first 36 characters compared).
bool IdentificadorRepetido(const std::vector<ProductoColocado *> &luminarias,
                           const ProductoColocado *propia) {
  for (const ProductoColocado *l : luminarias)
    if (l != propia && std::strncmp(l->idColocado, propia->idColocado, 36) == 0) return true;
  return false;
}
} // namespace

int TModuloDatosOLEDB::PlanoRequiereRegenerar(Lista *planos, Plano *plano) {
  if (!plano) return -1;
  const int sincronizado = SincronizaPlano(planos, plano);
  if (sincronizado == -1) return -1;
  if (sincronizado == 1) return 1;
  if (sincronizado != 0) return 0;
  const char *producto = ObtenTextoVersionLeida();
  if (!producto || !IgualSinMayusculas(producto, "ORBEL")) return 1;
  if (CuentaLuminariasPlano(plano->identificador) != plano->numProductos) return 1;
  if (!CoincidenColocadasPlano(plano)) return 1;
  if (!CompruebaProductosLuminariasPlano(plano->identificador)) return 1;
  if (!CompruebaReferenciasLuminariasPlano(plano->identificador)) return 1;
  return 0;
}

int TModuloDatosOLEDB::GuardaLuminariasPlano(Plano *plano) {
  if (!plano) return -1;
  int resultado = 0;
  const std::vector<ProductoColocado *> luminarias = Luminarias(plano);
  for (ProductoColocado *l : luminarias) {
    // 1. The luminaire's PRODUCTOS row.
    if (!l->codigoReferencia) {
      if (l->referencia && ExisteReferenciaProducto(l->referencia->c_str())) {
        if (char *codigo = ObtenCodigoReferencia(l->referencia->c_str())) {
          l->codigoReferencia = std::string(codigo);
          delete[] codigo;
          // The placement row is written again below, where a failure counts.
          (void)ActualizaLuminariaColocada(l, plano);
          Marca(resultado, 1);
        }
      } else {
        if (!InsertaProductoLuminaria(l)) return -1;
        Marca(resultado, 1);
      }
    } else if (!ExisteCodigoProducto(l->codigoReferencia->c_str())) {
      bool ok;
      if (l->referencia && HayReferenciaSinCodigo(l->referencia->c_str()))
        // A luminaire without its row yet gets it in step 2; only an existing row is rewritten.
        ok = PonCodigoReferencia(l->referencia->c_str(), l->codigoReferencia->c_str()) &&
             (l->idColocado[0] == '\0' || !ExisteLuminariaColocada(l->idColocado, plano) ||
              ActualizaLuminariaColocada(l, plano) == MODULO_DATOS_CAMBIOS);
      else
        ok = InsertaProductoLuminaria(l);
      Marca(resultado, ok ? 1 : -1);
    }
    // 2. Its placement row.
    if (l->idColocado[0] == '\0') {
      bool dado = false;
      for (const std::string &id : BuscaLuminariasEnPosicion(l, plano)) {
        std::snprintf(l->idColocado, sizeof l->idColocado, "%s", id.c_str());
        if (!IdentificadorRepetido(luminarias, l)) {
          dado = true;
          break;
        }
        l->idColocado[0] = '\0';
      }
      if (!dado) {
        GeneraUuidProductoColocado(plano->productos, l);
        if (InsertaLuminariaColocada(l, plano) != MODULO_DATOS_OK) return -1;
        Marca(resultado, 1);
      }
    } else if (ExisteLuminariaColocada(l->idColocado, plano)) {
      const int n = ActualizaLuminariaColocada(l, plano);
      if (n == -1) return -1;
      if (n == 1) Marca(resultado, 1);
    } else {
      if (InsertaLuminariaColocada(l, plano) != MODULO_DATOS_OK) return -1;
      Marca(resultado, 1);
    }
  }
  const int filas = SincronizaLuminariasPlano(plano->productos, plano);
  Marca(resultado, filas);
  return resultado;
}
