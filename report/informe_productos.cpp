// The product lists of the project and of the current plan: one row per catalogue reference with
// units, its quantity, its name and, when the working catalogue carries prices, the price of those
// units; then the generic sign labels (never priced) and the total. The rows run in two blocks per
// landscape page, each with its header row; a row never splits between blocks, and the labels and
// the total move to the next block when they do not fit. A price that is not available shows
// "N.D." with a star; any such row (a reference without a price or of another catalogue) and the
// generic labels mark the total with a star and bring the note that explains it.
#include "report/informe.h"

#include "core/escritor_texto.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/referencia_catalogo.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "database/enlace_catalogo.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "rtf/consultas_informe_rtf.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

// How one list differs: its page header and title block, and the room a row of n lines needs.
struct ListaProductosInforme {
  Lista *referencias = nullptr;
  int32_t rotulosGenericos = 0;
  std::function<void()> cabeceraYTitulo; // on a page just started
  bool filaDeSeisMm = false;             // the plan's list: 6 mm per line in the fit test
};

// The table of one list: the two blocks of the page, the current one and its columns.
class TablaProductos {
public:
  TablaProductos(Informe &informe, const ListaProductosInforme &lista)
      : informe_(informe), dc_(informe.Dc()), lista_(lista) {
    const int32_t u = informe.UnidadesMm();
    informe.CalculaBloquesTabla(bloques_);
    const int32_t w = (bloques_[0].right - bloques_[0].left) / u;
    columnas_[0] = 0;
    columnas_[1] = 16;
    columnas_[2] = w - 43;
    columnas_[3] = w - 18;
    columnas_[4] = w;
  }

  void Imprime();

private:
  int32_t X(int columna) const { return actual_.left + columnas_[columna] * informe_.UnidadesMm(); }
  void AbreBloque(int bloque) {
    bloque_ = bloque;
    actual_ = bloques_[bloque];
    informe_.ImprimeCabeceraTablaProductos(actual_, columnas_, bloque == 1);
  }
  void Salta() {
    if (bloque_ == 0) {
      AbreBloque(1);
      return;
    }
    informe_.AcabaPagina();
    informe_.EmpiezaPagina();
    lista_.cabeceraYTitulo();
    AbreBloque(0);
  }

  Informe &informe_;
  ContextoDispositivo &dc_;
  const ListaProductosInforme &lista_;
  RECT bloques_[2]{};
  RECT actual_{};
  int bloque_ = 0;
  int32_t columnas_[5]{};
};

void TablaProductos::Imprime() {
  const int32_t u = informe_.UnidadesMm();
  const bool precios = TienePreciosCatalogo();
  const int decimales = std::clamp<int>(ObtenDecimalesCatalogo(), 0, MAXIMO_DECIMALES_MONEDA);
  const int32_t G = lista_.rotulosGenericos;

  // Prices incomplete: a used reference of another catalogue or without a price (its row reads
  // N.D.), or generic labels, with prices on.
  bool incompletos = false;
  if (precios) {
    for (const ReferenciaCatalogo *ref : Elementos<const ReferenciaCatalogo>(lista_.referencias))
      if (ref && ref->Utilizados != 0 && (EsDeOtroCatalogo(*ref) || PrecioMostrado(*ref) == 0.0)) {
        incompletos = true;
        break;
      }
    if (G != 0) incompletos = true;
  }

  informe_.FuentePequenna()->Selecciona(&dc_);
  informe_.EmpiezaPagina();
  lista_.cabeceraYTitulo();
  AbreBloque(0);

  double total = 0.0;
  int lineasUltima = 0;
  int32_t avanceUltimo = 0;
  for (const ReferenciaCatalogo *ref : Elementos<const ReferenciaCatalogo>(lista_.referencias)) {
    if (!ref || ref->Utilizados == 0) continue;
    const char *nombre = ref->Referencia.c_str();
    const int32_t h = ObtenAltoTexto(dc_);
    const int n = CuentaLineasTexto(dc_, X(1), nombre, X(3));
    if (actual_.top - (lista_.filaDeSeisMm ? 6 * u : h) * n < actual_.bottom) Salta();
    const double precio = PrecioMostrado(*ref);
    (void)EscribeTextoAlineado(dc_, X(0), actual_.top, FormateaC("%d", ref->Utilizados).c_str(), X(1),
                               0); // a count fits its column
    int escritas = 0;
    for (const char *resto = nombre; escritas == 0 || (resto && *resto); ++escritas)
      resto = EscribeTextoAlineado(dc_, X(1), actual_.top - escritas * h, resto, X(3), 0);
    if (precios) {
      const std::string celda = precio == 0.0 ? FormateaC("%s *", TextoCadena(259))
                                              : FormateaC("%3.*lf", decimales, ref->Utilizados * precio);
      (void)EscribeTextoAlineado(dc_, X(3), actual_.top, celda.c_str(), X(4), 2); // one line
    }
    lineasUltima = escritas;
    avanceUltimo = h * (escritas - 1) + 6 * u;
    actual_.top -= avanceUltimo;
    total += ref->Utilizados * precio;
  }

  // Back to the last row's baseline, then the generic labels and the total.
  actual_.top += lineasUltima > 0 ? avanceUltimo : 6 * u - ObtenAltoTexto(dc_);
  const int32_t sitio = (G != 0 ? 7 * u : 0) + (precios ? 10 * u : 0);
  if (actual_.top - sitio < actual_.bottom) Salta();
  if (G != 0) {
    actual_.top -= 6 * u;
    (void)EscribeTextoAlineado(dc_, X(0), actual_.top, FormateaC("%d", G).c_str(), X(1), 0);      // a count
    (void)EscribeTextoAlineado(dc_, X(1), actual_.top, TextoCadena(G == 1 ? 222 : 223), X(3), 0); // short
    if (precios)
      (void)EscribeTextoAlineado(dc_, X(3), actual_.top, FormateaC("%s*", TextoCadena(259)).c_str(), X(4),
                                 2); // short
  }
  if (precios) {
    actual_.top -= 3 * u;
    LineaInforme(dc_, X(2), actual_.top, actual_.right, actual_.top);
    actual_.top -= 6 * u;
    (void)EscribeTextoAlineado(dc_, X(2), actual_.top, TextoCadena(138), X(3), 0); // the label fits
    const std::string textoTotal = FormateaC(incompletos ? "%3.*lf *" : "%3.*lf", decimales, total);
    (void)EscribeTextoAlineado(dc_, X(3), actual_.top, textoTotal.c_str(), X(4), 2); // one line
  }
  if (incompletos) {
    TipoFuente nota("Arial", 30, 0);
    nota.Selecciona(&dc_);
    const std::string texto = FormateaC("(*) %s", TextoCadena(360));
    int32_t y = bloques_[0].bottom - 5 * u;
    for (const char *resto = texto.c_str(); resto && *resto; y -= 5 * u)
      resto = EscribeTextoAlineado(dc_, bloques_[0].left, y, resto, bloques_[1].right, 0);
    nota.Restaura();
  }
  informe_.AcabaPagina();
}

} // namespace

void Informe::ImprimeCabeceraTablaProductos(RECT &r, const int32_t (&columnas)[5], bool bloqueDerecho) {
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  const auto X = [&](int c) { return r.left + columnas[c] * u; };
  FuentePequenna()->PonPeso(700);
  (void)EscribeTextoAlineado(dc, X(0), r.top, TextoCadena(132), X(1), 0); // heads are short
  (void)EscribeTextoAlineado(dc, X(1), r.top, TextoCadena(133), X(3), 0);
  if (TienePreciosCatalogo()) {
    const char *moneda = ObtenMonedaCatalogo();
    const std::string simbolo = SimboloMoneda(moneda ? moneda : "");
    (void)EscribeTextoAlineado(dc, X(3), r.top, FormateaC(TextoCadena(135), simbolo.c_str()).c_str(), X(4),
                               2); // one line
  }
  LineaInforme(dc, r.left, r.top - 3 * u, r.right, r.top - 3 * u);
  if (bloqueDerecho) {
    const auto x = static_cast<int32_t>((CuerpoIzquierda() + CuerpoDerecha()) / 2.0);
    LineaInforme(dc, x, r.top + 2 * u, x, r.bottom);
  }
  FuentePequenna()->PonPeso(400);
  r.top -= 9 * u;
}

void Informe::ImprimeProductosProyecto() {
  TipoFuente titulo("Arial", -5 * UnidadesMm(), 0);
  ListaProductosInforme lista;
  lista.rotulosGenericos = RotulosGenericosProyecto();
  lista.referencias = ObtenListaReferencias();
  if (!lista.referencias || ListaObtenNumElementos(lista.referencias) == 0) return;
  const Proyecto *proyecto = ObtenProyecto();
  const std::string nombre = proyecto ? proyecto->nombre : std::string();
  bool primera = true;
  lista.cabeceraYTitulo = [&] {
    ImprimeCabeceraPlano(nombre.c_str(), nullptr, TomaNumPagina());
    if (primera) Indice().AnnadeEntrada(nullptr, TextoCadena(129), ObtenNumPagina() - 1);
    primera = false;
    ImprimeBloqueTitulo(titulo, TextoCadena(1762), 60, -1);
  };
  CambiaOrientacion('H');
  TablaProductos(*this, lista).Imprime();
}

void Informe::ImprimeProductosPlano() {
  TipoFuente titulo("Arial", -5 * UnidadesMm(), 0);
  ListaPlano copia;
  if (!copia.lista || ListaObtenNumElementos(copia.lista) <= 0) return;
  ListaProductosInforme lista;
  lista.referencias = copia.lista;
  lista.rotulosGenericos = RotulosGenericosPlano();
  lista.filaDeSeisMm = true;
  const Proyecto *proyecto = ObtenProyecto();
  const std::string nombre = proyecto ? proyecto->nombre : std::string();
  const Plano *plano = ObtenPlanoActual();
  const std::string nombrePlano = plano ? plano->nombre : std::string();
  const int32_t numero = NumeroApartado(TextoCadena(1723));
  lista.cabeceraYTitulo = [&] {
    ImprimeCabeceraPlano(nombre.c_str(), nombrePlano.c_str(), TomaNumPagina());
    ImprimeBloqueTitulo(titulo, TextoCadena(1809), 65, numero);
  };
  CambiaOrientacion('H');
  TablaProductos(*this, lista).Imprime();
}
