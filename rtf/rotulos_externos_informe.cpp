/*
 * Gathers a plan's lit sign faces in report order, works out the illuminance of each and words the
 * results. The order comes from the project database and the sign data from the plan's products,
 * so `RotulosExternos` joins the two by product id. Each pair it returns points at a product of
 * the plan, which must still exist when `CalculaIluminanciaRotuloExterno` takes the pair. The
 * value -1.0 stands for "no value" from the calculation and the objective through to the texts.
 */
#include "rtf/rotulos_externos_informe.h"

#include <optional>
#include <string>
#include <vector>

#include "calculation/iluminancia_puntos.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/ficha_rotulo.h"
#include "core/gestor_productos.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/recuentos_productos.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "platform/consulta_base_datos.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"

namespace {

// A sheet field that is absent matches no value.
bool EsTextoRotulo(const std::optional<std::string> &texto, const char *valor) {
  return texto && IgualSinMayusculas(*texto, valor);
}

} // namespace

int IndiceCategoriaSennalizacion(const char *categoria) {
  const char *nombres[] = {"EVAC", "FIRE", "INFOR"};
  for (int i = 0; i < 3; ++i)
    if (categoria && IgualSinMayusculas(categoria, nombres[i])) return i;
  return -1;
}

bool HayRotulosExternos(const Plano *plano, const char *categoria) {
  return plano && (CuentaRotulosPlanoAmbitoIluminacion(plano, "EXT", categoria) > 0 ||
                   CuentaRotulosPlanoAmbitoIluminacion(plano, "FOT", categoria) > 0);
}

std::vector<RotuloExterno> RotulosExternos(Plano *plano, const char *categoria) {
  std::vector<RotuloExterno> rotulos;
  if (!plano || !categoria || !ModuloDatosOLEDB) return rotulos;
  // The ids are collected first, so the query object is gone before the products are searched.
  std::vector<std::string> ids;
  { // a failure of the query goes up to the report, as every other of its queries
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    // The NULL test is needed because in SQL `NULL <> 4` is not true, which would drop the
    // products without a type.
    q.PonSQL("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND "
             "(TDpOrbel IS NULL OR TDpOrbel <> ?) ORDER BY CoordenadaX, CoordenadaY");
    q.AnnadeParametro(std::string(plano->identificador));
    q.AnnadeParametro(int32_t{4});
    for (q.Abre(); !q.EsFin(); q.Siguiente()) ids.push_back(q.Campo("IdColocado").ComoTexto());
  }
  for (const std::string &id : ids) {
    ProductoColocado *p = BuscaProductoColocado(id.c_str(), plano->productos);
    if (!p || !p->tablaRotulos) continue;
    for (int cara = 0; cara < kNumCarasRotulo; ++cara) {
      if (!TieneRotuloCara(ObtenBitCara(cara), p)) continue;
      const FichaRotulo *ficha = BuscaFichaRotulo(p->tablaRotulos->caras[cara].codigoRotulo);
      if (!ficha || !EsTextoRotulo(ficha->Ambito, categoria)) continue;
      if (EsTextoRotulo(ficha->TipoIluminacion, "EXT") || EsTextoRotulo(ficha->TipoIluminacion, "FOT"))
        rotulos.push_back({p, cara});
    }
  }
  return rotulos;
}

double CalculaIluminanciaRotuloExterno(const RotuloExterno &rotulo) {
  ProductoColocado *p = rotulo.producto;
  // The face number is checked before it indexes `caras`.
  if (!p || !p->tablaRotulos || rotulo.cara < 0 || rotulo.cara >= kNumCarasRotulo) return -1.0;
  CaraRotulo cara = p->tablaRotulos->caras[rotulo.cara];
  cara.zona = nullptr; // the copy does not own the face's zone
  return CalculaIluminanciaRotulo(&cara, p);
}

double IluminanciaRequeridaRotulos(const Plano *plano) {
  const ObjetivoSennalizacion *o = plano ? plano->objetivoSennalizacion : nullptr;
  return o && !EsIgual(o->iluminanciaRotuloExterno, -1.0) ? o->iluminanciaRotuloExterno : -1.0;
}

std::string TextoRequisitoRotulos(double requerida) {
  if (EsIgual(requerida, -1.0)) return TextoCadena(1745);
  return FormateaC("%s: %.2lf lx.", TextoCadena(1744), requerida);
}

std::string CeldaIluminanciaRotulo(double iluminancia, double requerida, int rojo, int negro) {
  if (EsIgual(iluminancia, -1.0)) return "--";
  // The unrounded value is compared: with 5 required, 4.996 prints as 5.00 and is still red, "\cf2
  // 5.00 \cf1" for indexes 2 and 1.
  if (!EsIgual(requerida, -1.0) && iluminancia < requerida)
    return FormateaC("\\cf%d %.2lf \\cf%d", rojo, iluminancia, negro);
  return FormateaC("%.2lf", iluminancia);
}
