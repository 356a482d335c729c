// Brings a plan's products in line with the PRODUCTOS rows after the catalogue program changed
// references, or when a project or plan is loaded: the placed products of the luminaire list
// (identity and sign state; changed records are rewritten in PRODUCTOSUTILIZADOS) and the
// marker-light references of the stairs, which live only in the plan and its file. Records are
// changed in place. Selection failures reach the caller as ErrorBaseDatos.
#include "core/caras_rotulo.h"
#include "core/escalera.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "database/modulo_datos_oledb.h"

#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/mayusculas.h"
#include "platform/ventanas.h"

#include <optional>
#include <string>
#include <vector>

namespace {
std::optional<int32_t> Entero(const CampoConsulta &c) {
  if (c.EsNulo()) return std::nullopt;
  return c.ComoEntero();
}

// The PRODUCTOS values the refresh uses.
struct FilaProductoPlano {
  std::optional<std::string> codigos, referencia;
  std::optional<int32_t> tipo, numRotulos, posibles;
  bool conCatalogo = false;
  double factorFlujo = -1.0; // a null factor is unset, as the reference loader reads it
  int32_t obligadaEmerg = 0, obligadaPRed = 0;
};

// Assigning marks the record changed: `Fuerza` always, `Pon` only when the value differs.
struct Cambios {
  bool cambiado = false;
  template <class T, class V>
  void Fuerza(T &campo, V valor) {
    campo = static_cast<T>(valor);
    cambiado = true;
  }
  template <class T, class V>
  void Pon(T &campo, V valor) {
    if (campo != static_cast<T>(valor)) cambiado = true;
    campo = static_cast<T>(valor);
  }
};

// The sign state: faces with signs, possible faces and the two kinds of mandatory faces.
template <class F>
void Caras(ProductoColocado *l, F asigna, int32_t conRotulo, int32_t posibles, int32_t obligadas) {
  asigna(l->carasConRotulo, conRotulo);
  asigna(l->carasPosibles, posibles);
  asigna(l->carasObligadasEmergencia, obligadas);
  asigna(l->carasObligadasSegunda, obligadas);
}

void AjustaEstadoRotulos(ProductoColocado *l, const FilaProductoPlano &f, const ReferenciaCatalogo *ref,
                         Cambios &c) {
  const int32_t R = l->numRotulos;
  auto fuerza = [&](auto &campo, int32_t v) { c.Fuerza(campo, v); };
  auto pon = [&](auto &campo, int32_t v) { c.Pon(campo, v); };
  // A product outside any catalogue: a single sign needs a face to stand on.
  if (!f.conCatalogo && f.tipo) {
    if (R == 1 && l->carasConRotulo == 0) Caras(l, fuerza, 1, 1, 0);
    return;
  }
  if (!f.numRotulos) {
    const bool sinRotulos = f.factorFlujo == -1.0;
    if (R >= 2) {
      fuerza(l->numRotulos, sinRotulos ? 0 : 1);
      Caras(l, fuerza, sinRotulos ? 0 : 1, 1, 0);
    } else if (R == 1) {
      if (sinRotulos) {
        fuerza(l->numRotulos, 0);
        Caras(l, fuerza, 0, 1, 0);
      } else {
        Caras(l, pon, 1, 1, 0);
      }
    } else if (R == 0) {
      Caras(l, pon, 0, 1, 0);
    }
    return;
  }
  const int32_t N = *f.numRotulos;
  if (f.posibles) {
    bool conservaRotuloGenerico = false;
    if (N != R) {
      if (R == 1 && N == 0) {
        // The generic label stays; its faces come from the reference (from the row itself when
        // the reference is not loaded).
        conservaRotuloGenerico = true;
        int32_t posibles = ref ? ObtenPosiblePosicionRotulo(ref) : (*f.posibles & 0xFF);
        if (posibles == 0) posibles = 1;
        fuerza(l->carasPosibles, posibles);
        fuerza(l->carasObligadasEmergencia,
               ref ? ObtenPosicionRotuloObligadaEmerg(ref) : (f.obligadaEmerg & 0xFF));
        fuerza(l->carasObligadasSegunda,
               ref ? ObtenPosicionRotuloObligadaPRed(ref) : (f.obligadaPRed & 0xFF));
      } else {
        fuerza(l->numRotulos, N);
      }
    }
    if (!conservaRotuloGenerico) {
      pon(l->carasPosibles, *f.posibles);
      pon(l->carasObligadasEmergencia, f.obligadaEmerg);
      pon(l->carasObligadasSegunda, f.obligadaPRed);
    }
    const int32_t antes = l->carasConRotulo;
    if (AjustaCarasRotulos(l) != antes) c.cambiado = true;
    return;
  }
  if (R >= 2) {
    fuerza(l->numRotulos, N);
    Caras(l, fuerza, N == 1 ? 1 : 0, 1, N == 1 ? 1 : 0);
  } else if (R == 1) {
    Caras(l, pon, 1, 1, N != 0 ? 1 : 0);
  } else if (R == 0) {
    if (N == 1) {
      fuerza(l->numRotulos, 1);
      Caras(l, fuerza, 1, 1, 1);
    } else {
      Caras(l, pon, 0, 1, 0);
    }
  }
}
} // namespace

int TModuloDatosOLEDB::ActualizaDatosReferenciasPlano(Plano *plano) {
  const int luminarias = ActualizaReferenciasLuminarias(plano);
  if (luminarias == -1) return -1;
  const int escaleras = ActualizaReferenciasEscaleras(plano);
  if (escaleras == -1) return -1;
  return luminarias == 1 || escaleras == 1 ? 1 : 0;
}

int TModuloDatosOLEDB::ActualizaReferenciasLuminarias(Plano *plano) {
  if (!plano) return -1;
  int resultado = 0;
  for (ProductoColocado *l : Elementos<ProductoColocado>(plano->productos)) {
    if (!l) continue;
    Cambios c;
    const ReferenciaCatalogo *ref = BuscaReferencia(l->codigoReferencia, l->referencia);

    FilaProductoPlano f;
    {
      ConsultaBaseDatos q(ConexionMDB);
      if (l->codigoReferencia) {
        q.PonSQL("SELECT * FROM PRODUCTOS WHERE Codigos = ?");
        q.AnnadeParametro(*l->codigoReferencia);
      } else if (l->referencia) {
        q.PonSQL("SELECT * FROM PRODUCTOS WHERE Referencia = ?");
        q.AnnadeParametro(*l->referencia);
      } else {
        q.PonSQL("SELECT * FROM PRODUCTOS WHERE CodProd = (SELECT CodProd FROM PRODUCTOSUTILIZADOS WHERE "
                 "IdColocado = ?)");
        q.AnnadeParametro(l->idColocado);
      }
      q.Abre();
      if (q.EsFin()) continue;
      f.codigos = CampoTextoOpcional(q.Campo("Codigos"));
      f.referencia = CampoTextoOpcional(q.Campo("Referencia"));
      f.tipo = Entero(q.Campo("TipoDpOrbel"));
      f.conCatalogo = !q.Campo("Catalogo").EsNulo();
      f.numRotulos = Entero(q.Campo("NumRotulos"));
      f.posibles = Entero(q.Campo("PosiblePosicionRotulo"));
      if (!q.Campo("FactorFlujoAccRotulo").EsNulo())
        f.factorFlujo = q.Campo("FactorFlujoAccRotulo").ComoDouble();
      f.obligadaEmerg = q.Campo("ObligadaPosicionRotuloEmerg").ComoEntero();
      f.obligadaPRed = q.Campo("ObligadaPosicionRotuloPRed").ComoEntero();
    }
    {
      // A row missing one of the values it should hold needs completing. A null code or name is
      // missing only when the product has one: a product without a code stores a null CodRef.
      ConsultaBaseDatos q(ConexionMDB);
      q.PonSQL("SELECT CodRef, Ref, PosicionRotulo, PosiblePosicionRotulo, ObligadaPosicionRotuloEmerg, "
               "ObligadaPosicionRotuloPRed FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?");
      q.AnnadeParametro(l->idColocado);
      q.Abre();
      if (q.EsFin() || (l->codigoReferencia && q.CampoEn(0).EsNulo()) ||
          (l->referencia && q.CampoEn(1).EsNulo()))
        c.cambiado = true;
      for (int k = 2; k < 6 && !q.EsFin(); ++k)
        if (q.CampoEn(k).EsNulo()) c.cambiado = true;
    }

    const int32_t tipo = f.tipo.value_or(0);
    // With a code the row was selected by it, so only the name and the type can differ.
    if ((!l->codigoReferencia && f.codigos) || (!l->referencia && f.referencia) ||
        (l->referencia && f.referencia && !IgualSinMayusculas(*l->referencia, *f.referencia)) ||
        tipo != l->tipo) {
      c.cambiado = true;
      if (f.codigos && !l->codigoReferencia) l->codigoReferencia = f.codigos;
      if (f.referencia) l->referencia = f.referencia;
      l->tipo = static_cast<uint16_t>(tipo);
      if (l->tipo != 5) l->centralizada = 0;
    }

    AjustaEstadoRotulos(l, f, ref, c);

    if (c.cambiado) resultado = ActualizaLuminariaColocada(l, plano) == MODULO_DATOS_FALLO ? -1 : 1;
  }
  CompruebaRotulosProductos(plano->productos);
  return resultado;
}

int TModuloDatosOLEDB::ActualizaReferenciasEscaleras(Plano *plano) {
  if (!plano) return 0;
  int resultado = 0;
  std::vector<std::string> yaNoBalizas;
  for (Escalera *e : Elementos<Escalera>(plano->escaleras)) {
    BaseEscalera *b = e ? e->balizas : nullptr;
    if (!b || (!b->codigo && !b->referencia)) continue;
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL(b->codigo ? "SELECT Codigos, Referencia, TipoDpOrbel FROM PRODUCTOS WHERE Codigos = ?"
                       : "SELECT Codigos, Referencia, TipoDpOrbel FROM PRODUCTOS WHERE Referencia = ?");
    q.AnnadeParametro(b->codigo ? *b->codigo : *b->referencia);
    q.Abre();
    if (q.EsFin()) continue;
    const std::optional<std::string> codigos = CampoTextoOpcional(q.Campo("Codigos")),
                                     referencia = CampoTextoOpcional(q.Campo("Referencia"));
    // The stair keeps the type's low byte, which is the product type proper.
    const int32_t tipo = q.Campo("TipoDpOrbel").ComoEntero() & 0xFF;
    const bool tipoCambia = tipo != b->tipoProducto;
    if (!((!b->codigo && codigos) || (b->codigo && codigos && !IgualSinMayusculas(*b->codigo, *codigos)) ||
          (b->referencia && referencia && !IgualSinMayusculas(*b->referencia, *referencia)) || tipoCambia))
      continue;
    b->codigo = codigos;
    b->referencia = referencia;
    // Only a reference that is no longer a marker light needs the user's attention, and each
    // name is listed once however many stairs carry it.
    if (tipoCambia && tipo != 4 && referencia) {
      bool listado = false;
      for (const std::string &nombre : yaNoBalizas)
        listado = listado || IgualSinMayusculas(nombre, *referencia);
      if (!listado) yaNoBalizas.push_back(*referencia);
    }
    b->tipoProducto = static_cast<uint8_t>(tipo);
    resultado = 1;
  }
  if (!yaNoBalizas.empty()) {
    std::string lista;
    for (const std::string &nombre : yaNoBalizas) lista += (lista.empty() ? "" : ", ") + nombre;
    MuestraCajaMensaje(ObtenVentanaConFoco(),
                       TextoNombrado("ESC_YA_NO_BALIZAS",
                                     "Las referencias han dejado de ser balizas.\nDebería sustituir los aparatos "
                                     "con estas referencias colocados en escaleras.\n") +
                           lista,
                       TextoCadena(307), MB_ICONINFORMATION);
  }
  return resultado;
}
