// The product-list chapters: one row per catalogue reference with units, its quantity and, when
// the working catalogue carries prices, the amount of the line; then the generic sign labels
// (never priced) and the total in the catalogue's currency. A price that is not available
// (none in the table, or a reference of another catalogue while a named catalogue is the working
// one) shows "N.D." with an asterisk; the first one carries the footnote that explains it.
#include <algorithm>
#include <string>

#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/nombre_marca.h"
#include "core/recuentos_productos.h"
#include "core/referencia_catalogo.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "rtf/consultas_informe_rtf.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/texto_rtf.h"

namespace {

// The price cells of one chapter: they share the count of prices not available.
class CeldasPrecio {
public:
  // The writer is kept by reference, so it must outlive this object. Each list makes an object of
  // its own, because the total and the count of missing prices start at zero and are not reset.
  CeldasPrecio(const EscritorRTF &escritor, bool precios, int decimales)
      : escritor_(escritor), precios_(precios), decimales_(decimales) {}

  // The cell of `unidades` at `precio`; the line's amount goes into the total.
  std::string Celda(int32_t unidades, double precio) {
    // The amount is added before either test, so the total grows even when no prices are shown. A
    // missing price is 0 and adds nothing: 3 units at 2.50 and 4 at 0 leave 7.50, and the total
    // then carries the asterisk.
    total_ += unidades * precio;
    if (!precios_) return " ";
    if (precio == 0.0) return NoDisponible();
    return FormateaC("%3s", FormateaDecimales(unidades * precio, decimales_).c_str());
  }
  // "N.D.": the first one with the footnote, every later one with the asterisk alone.
  std::string NoDisponible() {
    // The count goes up after the comparison, so just the first call builds the footnote. A caller
    // that drops that result loses the explanation for the whole list.
    if (noDisponibles_++ == 0) {
      std::string nota = escritor_.FormateaNotaAsterisco(TextoCadena(360));
      // When the writer gives no footnote text, a bare asterisk still marks the cell.
      if (nota.empty()) nota = " \\super *";
      return FormateaC("%s ", TextoCadena(259)) + nota;
    }
    return FormateaC("%s \\super *", TextoCadena(259));
  }
  // Call this after the last price cell: the sum and the asterisk reflect only the calls made so
  // far. The sum is held unrounded and gets its decimals here, so it can differ slightly from the
  // printed amounts added up.
  std::string Total() const {
    return FormateaDecimales(total_, decimales_) + " " + (noDisponibles_ ? "\\super *" : "");
  }

private:
  const EscritorRTF &escritor_;
  bool precios_;
  int decimales_;
  double total_ = 0.0;
  int noDisponibles_ = 0;
};

} // namespace

// Writes the list as one table and, when there are prices, a second one for the total. H is the
// width to fill, half the text width in both callers. Rows go through Fila, so a failed cell makes
// the result RTF_ERROR_ESCRITURA while the writing goes on.
int InformeRTF::EscribeTablaProductos(Lista *referencias, int32_t rotulosGenericos, double H) {
  int r = 0;
  auto Fila = [&](bool cabecera, const std::string(&celdas)[4]) {
    for (int c = 0; c < 4; ++c) {
      const int e =
          cabecera ? EscribeCeldaCabecera(c + 1, celdas[c].c_str()) : EscribeCelda(c + 1, celdas[c].c_str());
      if (e != RTF_OK) r = RTF_ERROR_ESCRITURA;
    }
  };
  const bool precios = TienePreciosCatalogo();
  const int decimales = std::clamp<int>(ObtenDecimalesCatalogo(), 0, MAXIMO_DECIMALES_MONEDA);
  const char *moneda = ObtenMonedaCatalogo();
  const std::string simbolo = EscapaTextoRTF(SimboloMoneda(moneda ? moneda : ""));
  const int blanco = ObtenIndiceColor(255, 255, 255);
  FuenteRTF *f = ObtenFuenteActual();

  // These widths add up to H - 0.5, and so do those of the total's table, which keeps the amounts
  // and their total on the same right edge. With H at 12.85 the reference column is 7.75 and the
  // table 12.35.
  for (const auto &[texto, ancho] :
       {std::pair{"Izquierda", 0.5}, {"Izquierda", 2.1}, {"Izquierda", H - 5.1}, {"Derecha", 2.0}})
    AnnadeColumnaTabla("Centro", texto, ancho);
  if (IniciaTabla(blanco, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (f) {
    f->PonTamanno(8);
    f->PonSubrayadoPalabras(false);
    f->PonNegrita(false);
  }
  const std::string vacias[4] = {"", "", "", ""};
  const std::string blancas[4] = {" ", " ", " ", " "};
  for (int i = 0; i < 3; ++i) Fila(true, vacias);
  if (f) {
    f->PonNegrita(true);
    f->PonSubrayado(true);
  }
  // Text 135 is itself a format string that receives the currency symbol, so a translation of it
  // must still accept that one string argument.
  Fila(true, {"", TextoCadena(132), TextoCadena(133),
              precios ? FormateaC(TextoCadena(135), simbolo.c_str()) : std::string()});
  if (f) {
    f->PonSubrayadoPalabras(false);
    f->PonNegrita(false);
  }
  Fila(true, vacias);

  CeldasPrecio celdas(*this, precios, decimales);
  for (const ReferenciaCatalogo *ref : Elementos<const ReferenciaCatalogo>(referencias)) {
    if (!ref || ref->Utilizados == 0) continue;
    // The reference list is the program's: the price is judged here, never written back.
    const double precio = PrecioMostrado(*ref);
    Fila(false, {"", FormateaC("%4d", ref->Utilizados), EscapaTextoRTF(ref->Referencia),
                 celdas.Celda(ref->Utilizados, precio)});
    Fila(false, blancas);
  }
  // The labels have no price, so they add nothing to the total, but they count as a missing price:
  // the total gets its asterisk, and the footnote appears here if no earlier row needed it.
  if (rotulosGenericos != 0) {
    Fila(false, {" ", FormateaC("%3d", rotulosGenericos), TextoCadena(rotulosGenericos == 1 ? 222 : 223),
                 precios ? celdas.NoDisponible() : std::string(" ")});
    Fila(false, blancas);
  }
  if (precios) {
    // The total needs other column widths, hence a second table. The first one's columns are
    // cleared before the new ones are added.
    BorraColumnasTabla();
    TerminaTabla();
    for (const auto &[texto, ancho] :
         {std::pair{"Izquierda", 0.5}, {"Izquierda", 2.0}, {"Derecha", H - 5.0}, {"Derecha", 2.0}})
      AnnadeColumnaTabla("Centro", texto, ancho);
    if (IniciaTabla(blanco, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
    Fila(false, {" ", " ", " ", "__________"});
    Fila(false, blancas);
    Fila(false, {" ", " ", FormateaC("%s", TextoCadena(138)), celdas.Total()});
  }
  BorraColumnasTabla();
  TerminaTabla();
  return r;
}

// A missing or empty list returns 0 before any section is opened, so the report gets no empty
// chapter, even if the project has generic labels.
int InformeRTF::EscribeProductosProyecto() {
  Lista *referencias = ObtenListaReferencias();
  if (!referencias || ListaObtenNumElementos(referencias) == 0) return 0;
  int r = AbreSeccion('H', true, 2, 0.2, true);
  const double H = (ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho()) * 0.5;
  const Proyecto *proyecto = ObtenProyecto();
  if (const int c =
          EscribeCabeceraPlano(proyecto ? proyecto->nombre.c_str() : "", nullptr, true, 1.8, 1.8, false);
      c != 0)
    r = c;
  if (EscribeTituloApartado(TextoCadena(1762), 5.5, 0.5, -1) != 0) r = RTF_ERROR_ESCRITURA;
  // The index is optional, and its entry uses text 129 while the page's heading uses 1762.
  if (indice_) indice_->AnnadeEntrada(nullptr, TextoCadena(129), 33);
  if (EscribeTablaProductos(referencias, RotulosGenericosProyecto(), H) != 0) r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::EscribeProductosPlano() {
  // This object holds the list the table reads, so it has to stay in scope until the rows are
  // written.
  ListaPlano referencias;
  if (!referencias.lista || ListaObtenNumElementos(referencias.lista) <= 0) return 0;
  const Plano *plano = ObtenPlanoActual();
  AperturaCapitulo a;
  // The chapter data points into the plan's own name, so the plan must stay unchanged until
  // AbreCapitulo returns.
  a.plano = plano ? plano->nombre.c_str() : "";
  a.apartado = TextoCadena(1723);
  a.titulo = TextoCadena(1809);
  a.anchoTitulo = 4.0;
  a.entradaIndice = TextoCadena(130);
  int r = AbreCapitulo(a);
  const double H = (ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho()) * 0.5;
  if (EscribeTablaProductos(referencias.lista, RotulosGenericosPlano(), H) != 0) r = RTF_ERROR_ESCRITURA;
  return r;
}

// Shared body of the four manufacturer lists, which differ in list, title, disclaimer and
// catalogue footnote. It opens no section. The result is 3 for a missing or empty list; otherwise
// it reports only the title and the disclaimer paragraph.
int InformeRTF::EscribeListaProductosFabricante(Lista *referencias, int32_t rotulosGenericos, int titulo,
                                                int descargo, bool notaCatalogo) {
  int r = 0;
  const bool precios = TienePreciosCatalogo();
  const int decimales = std::clamp<int>(ObtenDecimalesCatalogo(), 0, MAXIMO_DECIMALES_MONEDA);
  const char *moneda = ObtenMonedaCatalogo();
  const std::string simbolo = EscapaTextoRTF(SimboloMoneda(moneda ? moneda : ""));
  const int blanco = ObtenIndiceColor(255, 255, 255);
  SeleccionaFuente("Tms Rmn");
  FuenteRTF *f = ObtenFuenteActual();
  const auto Fuente = [&](int puntos, bool negrita) {
    if (f) {
      f->PonTamanno(puntos);
      f->PonNegrita(negrita);
    }
  };
  Fuente(20, true);
  if (EscribeParrafo(TextoCadena(titulo), 0, 0, 2.0, 0, "Centro") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  Fuente(8, false);
  if (f) f->PonSubrayadoPalabras(false);
  // Built at 8 pt for the footnote's sake, before the font goes back to 12 pt for the paragraph.
  const std::string nota = std::string(TextoCadena(1026)) + FormateaNotaPie(TextoCadena(descargo));
  Fuente(12, false);
  if (EscribeParrafo(nota.c_str(), 0.5, 0, 0, 0, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;

  // Cells of these lists do not change the result; their failures stay in the writer's status.
  const auto Fila = [&](const std::string(&celdas)[4]) {
    for (int c = 0; c < 4; ++c) (void)EscribeCelda(c + 1, celdas[c].c_str());
  };
  const auto Cabecera = [&](const std::string(&celdas)[4]) {
    for (int c = 0; c < 4; ++c) (void)EscribeCeldaCabecera(c + 1, celdas[c].c_str());
  };
  const std::string blancas[4] = {" ", " ", " ", " "};
  // Fixed widths, 18 in all. The table for the labels and total also adds up to 18 (3, 7, 5 and
  // 3), so a change to one needs the same change in the other.
  for (const auto &[texto, ancho] :
       {std::pair{"Centro", 3.0}, {"Izquierda", 9.0}, {"Centro", 3.0}, {"Centro", 3.0}})
    AnnadeColumnaTabla("Arriba", texto, ancho);
  (void)IniciaTabla(blanco, "Izquierda");
  Fuente(12, true);
  Cabecera(blancas);
  Cabecera(blancas);
  std::string referencia = TextoCadena(133);
  // The catalogue's description hangs as a footnote on the reference heading, built at 8 pt before
  // the heading row is written in bold 12 pt.
  if (notaCatalogo) {
    Fuente(8, false);
    const char *descripcion = ObtenDescripcionCatalogo();
    referencia += FormateaNotaPie(EscapaTextoRTF(descripcion ? descripcion : "").c_str());
    Fuente(12, true);
  }
  Cabecera({TextoCadena(132), referencia, TextoCadena(134),
            precios ? FormateaC(TextoCadena(135), simbolo.c_str()) : std::string(" ")});
  Cabecera(blancas);
  Fuente(12, false);
  // Title, disclaimer and headings are already written by now, so the open table must be closed
  // before leaving. Generic labels are not listed in this case.
  if (!referencias || ListaObtenNumElementos(referencias) <= 0) {
    BorraColumnasTabla();
    TerminaTabla();
    return 3;
  }

  // The footnote of the first price not available is made at 8 pt.
  const auto NoDisponible = [&](auto &celdas) {
    Fuente(8, false);
    std::string texto = celdas.NoDisponible();
    Fuente(12, false);
    return texto;
  };
  CeldasPrecio celdas(*this, precios, decimales);
  for (const ReferenciaCatalogo *ref : Elementos<const ReferenciaCatalogo>(referencias)) {
    if (!ref || ref->Utilizados == 0) continue;
    const double precio = PrecioMostrado(*ref);
    std::string precioCelda;
    // This repeats the test inside Celda, because the font must be at 8 pt before Celda builds a
    // possible footnote. If the rule for a missing price changes there, it must change here too.
    if (precios && precio == 0.0) {
      Fuente(8, false);
      precioCelda = celdas.Celda(ref->Utilizados, precio);
      Fuente(12, false);
    } else {
      precioCelda = celdas.Celda(ref->Utilizados, precio);
    }
    Fila({FormateaC("%4d", ref->Utilizados), EscapaTextoRTF(ref->Referencia),
          EscapaTextoRTF(ObtenNombreMarca(ref->Fabricante.c_str())), precioCelda});
    Fila(blancas);
  }
  BorraColumnasTabla();
  TerminaTabla();
  for (const auto &[texto, ancho] :
       {std::pair{"Centro", 3.0}, {"Izquierda", 7.0}, {"Derecha", 5.0}, {"Centro", 3.0}})
    AnnadeColumnaTabla("Arriba", texto, ancho);
  (void)IniciaTabla(blanco, "Izquierda");
  // The labels come before the total so that their missing price is counted when Total decides on
  // the asterisk.
  if (rotulosGenericos != 0) {
    Fila(blancas);
    Fila({FormateaC("%3d", rotulosGenericos), TextoCadena(rotulosGenericos == 1 ? 222 : 223),
          precios ? std::string(TextoCadena(224)) : std::string(" "),
          precios ? NoDisponible(celdas) : std::string(" ")});
  }
  if (precios) {
    Fila({" ", " ", " ", "__________"});
    Fila(blancas);
    Fila({" ", " ", FormateaC("%s", TextoCadena(138)), celdas.Total()});
  }
  BorraColumnasTabla();
  TerminaTabla();
  return r;
}

// The list may be null or empty here; the shared body checks for both.
int InformeRTF::EscribeProductosPlanoFabricante() {
  ListaPlano referencias;
  return EscribeListaProductosFabricante(referencias.lista, RotulosGenericosPlano(), 130, 1203, true);
}

int InformeRTF::EscribeProductosProyectoFabricante() {
  return EscribeListaProductosFabricante(ObtenListaReferencias(), RotulosGenericosProyecto(), 129, 1203,
                                         true);
}

// The KEMRO lists take disclaimer 1204 instead of 1203 and leave out the footnote with the
// catalogue's description.
int InformeRTFKEMRO::EscribeProductosPlanoFabricante() {
  ListaPlano referencias;
  return EscribeListaProductosFabricante(referencias.lista, RotulosGenericosPlano(), 130, 1204, false);
}

// Same project list and title 129 as the base report, so changes to the shared body reach both
// brands.
int InformeRTFKEMRO::EscribeProductosProyectoFabricante() {
  return EscribeListaProductosFabricante(ObtenListaReferencias(), RotulosGenericosProyecto(), 129, 1204,
                                         false);
}
