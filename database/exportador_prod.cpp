/*
 * Copies a picked set of luminaires and product runs to a destination plan, shifted by the vector
 * from an origin point to a destination point. The constructor takes its own copies of both lists,
 * so the exporter does not depend on the caller's. The destination plan and both points must be
 * set before Exporta, which copies through the database module, saves the current plan and, on
 * failure, reloads it.
 */
#include "database/exportador_prod.h"

#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/referencias_producto.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <cstdlib>
#include <cstring>

ExportadorProd *ExportadorActual = nullptr;

namespace {

void LiberaLuminaria(void *elemento) { LiberaProductoColocado(static_cast<ProductoColocado *>(elemento)); }

// Copies at most kTamIdentificador - 2 bytes over a zeroed buffer, so the result is always
// terminated; a null id gives an empty one.
void CopiaId(char destino[kTamIdentificador], const char *id) {
  std::memset(destino, 0, kTamIdentificador);
  if (id) std::memcpy(destino, id, strnlen(id, kTamIdentificador - 2));
}

// Each copy goes right after the first node, the cursor staying there: e1, e2 … en give
// e1, en … e2 (and a list built from that gives e1 … en again).
bool InsertaCopia(Lista *lista, void *copia) {
  // On false the list has not taken the copy, and the caller must free it.
  if (!copia) return false;
  if (ListaObtenNumElementos(lista) > 0) ListaRebobina(lista);
  return ListaInsertaTrasActual(lista, copia) == LISTA_OK;
}

Lista *CopiaTramos(Lista *tramos) {
  Lista *copia = ListaCrea();
  const int32_t n = ListaObtenNumElementos(tramos);
  for (int32_t i = 1; copia && i <= n; ++i) {
    auto *codigo = static_cast<char *>(std::calloc(kTamIdentificador, 1));
    // strncpy adds no terminator when it fills its limit; the zeros from calloc supply it.
    if (codigo)
      std::strncpy(codigo, static_cast<const char *>(ListaObtenElemento(tramos, i)), kTamIdentificador - 2);
    if (!InsertaCopia(copia, codigo)) std::free(codigo);
  }
  return copia;
}

Lista *CopiaLuminarias(Lista *luminarias) {
  if (!luminarias) return nullptr;
  Lista *copia = ListaCrea();
  if (!copia) return nullptr;
  ListaPonDestructor(copia, LiberaLuminaria);
  const int32_t n = ListaObtenNumElementos(luminarias);
  for (int32_t i = 1; i <= n; ++i) {
    ProductoColocado *p =
        CopiaProductoColocado(static_cast<const ProductoColocado *>(ListaObtenElemento(luminarias, i)));
    // A luminaire that cannot be added is left out and the loop goes on, so the copy may be
    // shorter than its source; Clona detects this by comparing counts.
    if (!InsertaCopia(copia, p)) LiberaProductoColocado(p);
  }
  return copia;
}

} // namespace

ExportadorProd::ExportadorProd(const Plano *origen, Lista *luminarias, Lista *tramos) {
  if (origen) {
    CopiaId(idOrigen_, origen->identificador);
    nombreOrigen_ = origen->nombre;
  }
  tramos_ = CopiaTramos(tramos);
  luminarias_ = CopiaLuminarias(luminarias);
}

ExportadorProd::~ExportadorProd() {
  ListaDestruye(luminarias_);
  ListaDestruye(tramos_);
  // Cleared whichever exporter is destroyed, which is why Clona has to restore it.
  ExportadorActual = nullptr;
}

void ExportadorProd::PonPuntoOrigen(Punto punto) { origen_ = punto; }

void ExportadorProd::PonPuntoDestino(Punto punto) { destino_ = punto; }

void ExportadorProd::PonPlanoDestino(const char *idPlano, const char *nombre) {
  CopiaId(idDestino_, idPlano);
  if (nombre)
    nombreDestino_ = nombre;
  else
    nombreDestino_.reset();
}

// Passes the constructor a temporary plan holding just the id and name, the two fields it reads,
// then copies the destination and points. Gives null if memory runs out or an element is lost; the
// caller owns the clone.
ExportadorProd *ExportadorProd::Clona() const {
  Plano temporal;
  CopiaId(temporal.identificador, idOrigen_);
  temporal.nombre = nombreOrigen_;
  auto *clon = new (std::nothrow) ExportadorProd(&temporal, luminarias_, tramos_);
  if (!clon) return nullptr;
  if (!clon->tramos_ || ListaObtenNumElementos(clon->tramos_) != ListaObtenNumElementos(tramos_) ||
      (luminarias_ && ListaObtenNumElementos(clon->luminarias_) != ListaObtenNumElementos(luminarias_))) {
    // A clone that lost elements would export less than the user picked.
    const bool eraActual = ExportadorActual == this;
    delete clon;
    if (eraActual) ExportadorActual = const_cast<ExportadorProd *>(this);
    return nullptr;
  }
  CopiaId(clon->idDestino_, idDestino_);
  clon->nombreDestino_ = nombreDestino_;
  clon->origen_ = origen_;
  clon->destino_ = destino_;
  return clon;
}

// Looks first at the luminaires, which are in memory, and queries the database for the runs only
// if none of them is calculable.
bool ExportadorProd::HayElementosCalculables() const {
  const int32_t nl = ListaObtenNumElementos(luminarias_);
  for (int32_t i = 1; i <= nl; ++i)
    if (EsProductoCalculable(static_cast<const ProductoColocado *>(ListaObtenElemento(luminarias_, i))))
      return true;
  if (!ModuloDatosOLEDB) return false;
  const int32_t nt = ListaObtenNumElementos(tramos_);
  for (int32_t i = 1; i <= nt; ++i) {
    const char *codigo = static_cast<const char *>(ListaObtenElemento(tramos_, i));
    try {
      const std::optional<std::string> codRef = ModuloDatosOLEDB->ObtenCodRefTramo(codigo);
      const std::optional<std::string> nombreRef = ModuloDatosOLEDB->ObtenNombreRefTramo(codigo);
      if (EsReferenciaCalculable(codRef ? codRef->c_str() : nullptr,
                                 nombreRef ? nombreRef->c_str() : nullptr) == 1)
        return true;
    } catch (const ErrorBaseDatos &) {
      // A run that cannot be read counts as not calculable; the others are still looked at.
    }
  }
  return false;
}

int ExportadorProd::Exporta() {
  // From origin (2, 3) to destination (10, 5) the shift is dx = 8, dy = 2.
  const double dx = destino_.x - origen_.x, dy = destino_.y - origen_.y;
  // This value remains when there is no database module.
  int resultado = -3;
  if (ModuloDatosOLEDB) {
    int tramos = -1, luminarias = -1;
    try {
      tramos = ModuloDatosOLEDB->CopiaTramosDesplazados(tramos_, idDestino_, dx, dy);
    } catch (const ErrorBaseDatos &) {
      tramos = -1;
    }
    // Tried even if the runs failed. This call is not given idDestino_, unlike the one for the
    // runs.
    try {
      luminarias = ModuloDatosOLEDB->CopiaLuminariasAPlanoActual(luminarias_, dx, dy);
    } catch (const ErrorBaseDatos &) {
      luminarias = -1;
    }
    // The runs' error takes precedence: -1 and 0 give -1, while 0 and -1 also give -1; only two
    // zeros give 0.
    resultado = tramos != 0 ? tramos : luminarias;
  }
  // Must come before the reload check below, because a failed save turns a good result into -1.
  if (resultado == 0) {
    if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) {
      resultado = -1;
    } else {
      ObtenPlanoActual()->modificado = 0;
      ObtenProyecto()->modificado = 1;
    }
  }
  if (resultado != 0) {
    // The plan in memory may hold some of the copies: it is read again from its file (a failed
    // read leaves it as it is in memory, with the export's failure already reported).
    (void)RecargaPlanoActual();
  }
  EnviaReleeCatalogo();
  // The cheap id comparison goes first, so the database may be queried only when source and
  // destination are the same plan. Both grids are invalidated before the points are calculated
  // again.
  if (IgualSinMayusculas(idDestino_, idOrigen_) && HayElementosCalculables()) {
    InvalidaRejilla(ObtenRejillaCalculo(1));
    InvalidaRejilla(ObtenRejillaCalculo(2));
    CalculaIluminanciaPuntos();
  }
  return resultado;
}
