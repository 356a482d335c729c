// The location chapters of a plan: the luminaire table, the marker-light run table and the
// independent marker-light table (half-width tables in two text columns, one numbering: the
// luminaires 1 to L, the runs L + 1 to L + R, the independent marker lights from L + R + 1, the
// numbers the plan pictures print), and the full-width tables of the product location chapter.
#include <string>
#include <vector>

#include "core/gestor_proyectos.h"
#include "core/nombre_marca.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "platform/formato.h"
#include "rtf/consultas_informe_rtf.h"
#include "rtf/informe_rtf.h"
#include "rtf/tabla_situacion_rtf.h"
#include "rtf/texto_rtf.h"

namespace {

// Degrees in a radian, 180 / π: an angle held as 1.5708 prints as 90.
constexpr double kGradosSituacionRTF = 57.2957795131;

// An absent value becomes an empty cell, so the row keeps its number of cells. A present one is
// escaped, since a backslash or a brace in a name would be read as RTF syntax.
std::string TextoEscapado(const std::optional<std::string> &t) {
  return t ? EscapaTextoRTF(*t) : std::string();
}

// The maker of the row's reference as the reports print it; the report's brand when the catalogue
// does not hold the reference.
std::string MarcaProducto(std::optional<std::string> codigo, std::optional<std::string> nombre,
                          const char *porDefecto) {
  // The look-up trims the strings it receives, so both parameters are taken by value and the
  // caller's row keeps its text. The default brand is returned without escaping and has to be
  // plain text that RTF can hold as it stands.
  const ReferenciaCatalogo *ref = BuscaReferencia(codigo, nombre);
  return ref ? EscapaTextoRTF(ObtenNombreMarca(ref->Fabricante.c_str())) : std::string(porDefecto);
}

// Decides whether a row gets its three angles. The look-up and the predicate work on copies
// because the row is const and the look-up trims in place; an absent code or name reaches the
// predicate as a null pointer.
bool EsLuminaria(const ProductoInforme &p) {
  std::optional<std::string> codigo = p.codRef, nombre = p.ref;
  // Trims the trailing blanks as the look-up does; the result is the predicate's business.
  (void)BuscaReferencia(codigo, nombre);
  return EsReferenciaLuminaria(codigo ? codigo->c_str() : nullptr, nombre ? nombre->c_str() : nullptr);
}

} // namespace

namespace {
// Changes the size and style of whatever font is current and leaves its family alone; without a
// current font it does nothing. Mind the argument order: underline comes before bold here, while
// the `Estilo` lambda of EscribeTablasSituacionProductos takes bold first.
void PonFuente(InformeRTF &i, int puntos, bool subrayado, bool negrita) {
  if (FuenteRTF *f = i.ObtenFuenteActual()) {
    f->PonTamanno(puntos);
    f->PonSubrayadoPalabras(subrayado);
    f->PonNegrita(negrita);
  }
}

// The underlined 12 pt heading over a marker-light table: two blank rows, then the text in a
// column `ancho` wide after a 0.5 cm margin.
void EscribeEncabezadoBalizamiento(InformeRTF &i, TablaSituacion &t, double ancho, const char *texto) {
  // Arial stays selected after the heading. The two callers then adjust only size and style
  // through PonFuente, so their tables depend on this selection for their typeface.
  i.SeleccionaFuente("Arial");
  if (FuenteRTF *f = i.ObtenFuenteActual()) {
    f->PonTamanno(12);
    f->PonNegrita(false);
    f->PonSubrayado(true);
  }
  t.Columna("Centro", "Izquierda", 0.5);
  t.Columna("Centro", "Izquierda", ancho);
  t.Inicia();
  t.Vacia(true);
  t.Vacia(true);
  t.Fila(true, {"", texto});
  t.Termina();
}
} // namespace

// Returns 0 before opening a page when there is no current plan or it has no rows, so an empty
// chapter leaves no blank page. Otherwise it stacks four tables that read as one: title, units,
// axis names and data. Each has its own column split because the upper headings span several data
// columns.
int InformeRTF::EscribeTablaLuminarias() {
  const Plano *plano = ObtenPlanoActual();
  if (!plano) return 0;
  const std::vector<ProductoInforme> filas = LeeProductosInforme(plano->identificador, false);
  if (filas.empty()) return 0;
  const PaginaCapitulo pagina =
      AbrePaginaPlano(plano, TextoCadena(1715), TextoCadena(1811), 6.0, 2, TextoCadena(1789));
  int r = pagina.resultado;
  // The page is set in two text columns, so widths are worked out from half the page. Each of the
  // four tables adds up to H - 0.5: the first is 0.5 + 1.0 + (H - 9.2) + 7.2. A change to one
  // width must be balanced in all four, or the headings no longer stand over their data.
  const double H = pagina.ancho * 0.5;
  TablaSituacion t(*this, r);

  for (const auto &[texto, ancho] :
       {std::pair{"Izquierda", 0.5}, {"Izquierda", 1.0}, {"Izquierda", H - 9.2}, {"Centro", 7.2}})
    t.Columna("Centro", texto, ancho);
  t.Inicia();
  PonFuente(*this, 8, false, false);
  for (int k = 0; k < 3; ++k) t.Vacia(true);
  PonFuente(*this, 8, true, true);
  t.Fila(true, {"", TextoCadena(131), TextoCadena(133), TextoCadena(139)});
  t.Vacia(true);
  t.Termina();
  PonFuente(*this, 8, false, false);

  // The first column covers the margin, number and reference columns of the data table (0.5 + 1.0
  // + H - 9.2 = H - 7.7). Each 3.6 column then spans three data columns of 1.2: metres over x, y,
  // h and degrees over the angles.
  for (const auto &[texto, ancho] : {std::pair{"Izquierda", H - 7.7}, {"Centro", 3.6}, {"Centro", 3.6}})
    t.Columna("Centro", texto, ancho);
  t.Inicia();
  t.Fila(true, {"", "m.", "º"});
  t.Vacia(true);
  t.Termina();

  t.Columna("Centro", "Izquierda", H - 7.7);
  for (int k = 0; k < 6; ++k) t.Columna("Centro", "Centro", 1.2);
  t.Inicia();
  // Fills only the first four of the seven cells. The other three need another font, so they are
  // written one by one as cells 5 to 7 after it.
  t.Fila(true, {"", "x", "y", "h"});
  SeleccionaFuente("Symbol");
  if (FuenteRTF *f = ObtenFuenteActual()) f->PonTamanno(8);
  // In the Symbol font the letters g, a and b are drawn as γ, α and β, the same order in which the
  // data rows list gamma, alfa and beta. Arial has to be selected again afterwards, or the data
  // would come out in Greek letters.
  for (int c = 5; c <= 7; ++c)
    if (EscribeCeldaCabecera(c, c == 5 ? "g" : c == 6 ? "a" : "b") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  SeleccionaFuente("Arial");
  if (FuenteRTF *f = ObtenFuenteActual()) f->PonTamanno(8);
  t.Vacia(true);
  t.Termina();

  for (const auto &[texto, ancho] : {std::pair{"Izquierda", 0.5}, {"Izquierda", 1.0}, {"Izquierda", H - 9.2}})
    t.Columna("Centro", texto, ancho);
  for (int k = 0; k < 6; ++k) t.Columna("Centro", "Centro", 1.2);
  t.Inicia();
  int n = 0;
  for (const ProductoInforme &p : filas) {
    ++n;
    std::vector<std::string> celdas = {"",
                                       FormateaC("%d", n),
                                       TextoEscapado(p.ref),
                                       FormateaC("%.2lf", p.x),
                                       FormateaC("%.2lf", p.y),
                                       FormateaC("%.2lf", p.z)};
    // The list can hold products that are not luminaires. They keep their number and position, and
    // three empty strings stand in for the angles so that the row still has nine cells for nine
    // columns.
    if (EsLuminaria(p)) {
      for (double angulo : {p.gamma, p.alfa, p.beta})
        celdas.push_back(FormateaC("%3.0lf", angulo * kGradosSituacionRTF));
    } else {
      celdas.insert(celdas.end(), 3, "");
    }
    t.Fila(false, celdas);
    t.Vacia(false);
  }
  t.Termina();
  return r;
}

// Writes one numbered row for each marker-light run with its reference, height and number of
// units. Nothing is written, and 0 is returned, without a current plan or without runs.
int InformeRTF::EscribeTablaTramos() {
  const Plano *plano = ObtenPlanoActual();
  if (!plano) return 0;
  const std::vector<TramoInforme> tramos = LeeTramosInforme(plano->identificador);
  if (tramos.empty()) return 0;
  const PaginaCapitulo pagina =
      AbrePaginaPlano(plano, TextoCadena(1716), TextoCadena(1812), 5.0, 2, TextoCadena(1790));
  int r = pagina.resultado;
  const double H = pagina.ancho * 0.5;
  // Numbering goes on from the luminaires: with 12 of them the first run is 13, as `n` is raised
  // before it is printed. A negative count is taken as 0, so the numbers never start below 1.
  int n = std::max<int32_t>(CuentaProductosNoBalizaInforme(plano->identificador), 0);
  TablaSituacion t(*this, r);
  EscribeEncabezadoBalizamiento(*this, t, H - 1.0, TextoCadena(1729));

  // Shared by the heading table and the data table, so that both have the same columns; the widths
  // add up to H - 0.5.
  const auto Columnas = [&] {
    for (const auto &[texto, ancho] : {std::pair{"Izquierda", 0.5},
                                       {"Izquierda", 1.0},
                                       {"Izquierda", H - 6.0},
                                       {"Centro", 2.0},
                                       {"Centro", 2.0}})
      t.Columna("Centro", texto, ancho);
  };
  Columnas();
  t.Inicia();
  PonFuente(*this, 8, false, false);
  for (int k = 0; k < 3; ++k) t.Vacia(true);
  PonFuente(*this, 8, true, true);
  t.Fila(true, {"", TextoCadena(131), TextoCadena(133), TextoCadena(1157), TextoCadena(1158)});
  t.Vacia(true);
  PonFuente(*this, 8, false, false);
  // The metres belong to the height in the fourth column; the fifth is a count of units and has no
  // unit of measure.
  t.Fila(true, {"", "", "", "m.", ""});
  t.Vacia(true);
  t.Termina();

  Columnas();
  t.Inicia();
  for (const TramoInforme &tramo : tramos) {
    ++n;
    t.Fila(false, {"", FormateaC("%d", n), TextoEscapado(tramo.nombreRef), FormateaC("%.2lf", tramo.z),
                   FormateaC("%d", tramo.unidades)});
    // A label takes a second row under the reference with the number cell empty, so a labelled run
    // still uses up one number only.
    if (tramo.etiqueta) {
      t.Vacia(false);
      t.Fila(false, {"", "", TextoEscapado(tramo.etiqueta), "", ""});
    }
    t.Vacia(false);
  }
  t.Termina();
  return r;
}

// Writes the independent marker lights with their positions but no angles. It returns 0 before
// opening a page when there is no current plan or no such light.
int InformeRTF::EscribeTablaBalizas() {
  const Plano *plano = ObtenPlanoActual();
  if (!plano) return 0;
  const std::vector<ProductoInforme> balizas = LeeProductosInforme(plano->identificador, true);
  if (balizas.empty()) return 0;
  const PaginaCapitulo pagina =
      AbrePaginaPlano(plano, TextoCadena(1716), TextoCadena(1812), 5.0, 2, TextoCadena(1790));
  int r = pagina.resultado;
  const double H = pagina.ancho * 0.5;
  // With 12 luminaires and 4 runs the first marker light is 17. Each count is clamped on its own:
  // if the run count came back as -1, adding it unclamped would start the lights at 12 and repeat
  // the last luminaire's number.
  int n = std::max<int32_t>(CuentaProductosNoBalizaInforme(plano->identificador), 0) +
          std::max<int32_t>(CuentaTramosInforme(plano->identificador), 0);
  TablaSituacion t(*this, r);
  EscribeEncabezadoBalizamiento(*this, t, H - 0.5, TextoCadena(1730));

  for (const auto &[texto, ancho] :
       {std::pair{"Izquierda", 0.5}, {"Izquierda", 1.0}, {"Izquierda", H - 5.6}, {"Centro", 3.6}})
    t.Columna("Centro", texto, ancho);
  t.Inicia();
  PonFuente(*this, 8, true, true);
  for (int k = 0; k < 3; ++k) t.Vacia(true);
  t.Fila(true, {"", TextoCadena(131), TextoCadena(133), TextoCadena(139)});
  PonFuente(*this, 8, false, false);
  t.Vacia(true);
  t.Termina();

  // H - 4.1 is the margin, number and reference columns joined (0.5 + 1.0 + H - 5.6), which puts
  // the metres over the three coordinate columns of 1.2.
  t.Columna("Centro", "Izquierda", H - 4.1);
  t.Columna("Centro", "Centro", 3.6);
  t.Inicia();
  t.Fila(true, {"", "m."});
  t.Vacia(true);
  t.Termina();

  for (const auto &[texto, ancho] : {std::pair{"Izquierda", 0.5}, {"Izquierda", 1.0}, {"Izquierda", H - 5.6}})
    t.Columna("Centro", texto, ancho);
  for (int k = 0; k < 3; ++k) t.Columna("Centro", "Centro", 1.2);
  t.Inicia();
  t.Fila(true, {"", "", "", "x", "y", "h"});
  t.Vacia(false);
  PonFuente(*this, 8, false, false);
  for (const ProductoInforme &b : balizas) {
    ++n;
    // Two decimals already take at least four characters, so the width in "%4.2lf" adds no
    // padding: 0.5 prints as 0.50, just as "%.2lf" would give.
    t.Fila(false, {"", FormateaC("%d", n), TextoEscapado(b.ref), FormateaC("%4.2lf", b.x),
                   FormateaC("%4.2lf", b.y), FormateaC("%4.2lf", b.z)});
    t.Vacia(false);
  }
  t.Termina();
  return r;
}

// Writes up to three full-width tables, skipping each one whose list is empty. With `paginaPropia`
// it first opens a section headed by the project and plan names; otherwise it carries on in the
// current section. `notasCatalogo` picks the default brand and adds the catalogue footnotes. A
// failed write is recorded in the result, but the rest is still written.
int InformeRTF::EscribeTablasSituacionProductos(bool paginaPropia, bool notasCatalogo) {
  const Plano *plano = ObtenPlanoActual();
  if (!plano) return 0;
  int r = 0;
  const char *marcaPorDefecto = notasCatalogo ? "Travenio" : "Kemro";
  if (paginaPropia) {
    if (EscribeSaltoSeccion() != RTF_OK) r = RTF_ERROR_ESCRITURA;
    const Proyecto *proyecto = ObtenProyecto();
    if (DefineSeccionConCabecera(proyecto ? proyecto->nombre.c_str() : "", plano->nombre.c_str(), 'V') != 0)
      r = RTF_ERROR_ESCRITURA;
  }
  // All three lists are read before anything is printed, because the sizes of the first and third
  // fix the numbers of the later tables.
  const std::vector<ProductoInforme> luminarias = LeeProductosInforme(plano->identificador, false);
  const std::vector<ProductoInforme> balizas = LeeProductosInforme(plano->identificador, true);
  const std::vector<TramoInforme> tramos = LeeTramosInforme(plano->identificador);
  // One numbering with the plan picture: luminaires, then runs, then independent marker lights.
  int n = 0;
  // The tables are printed as luminaires, marker lights, runs, which is not the numbering order,
  // so each start is worked out beforehand. With 12 luminaires and 4 runs, `nTramo` is 12 and
  // `nBaliza` 16: the runs print 13 to 16 and the lights from 17, even though the lights come
  // first on the page.
  int nTramo = static_cast<int>(luminarias.size());
  int nBaliza = nTramo + static_cast<int>(tramos.size());
  TablaSituacion t(*this, r);
  FuenteRTF *f = ObtenFuenteActual();
  const auto Tamanno = [&](int puntos) {
    // The current font is asked for on each call, since SeleccionaFuente changes it between calls
    // and a pointer kept from before would style the wrong font.
    if ((f = ObtenFuenteActual())) f->PonTamanno(puntos);
  };
  const auto Estilo = [&](bool negrita, bool subrayado) {
    if ((f = ObtenFuenteActual())) {
      f->PonNegrita(negrita);
      f->PonSubrayadoPalabras(subrayado);
    }
  };
  const auto P = [&](const char *texto, double antes) {
    if (EscribeParrafo(texto, 0, 0, antes, 0, "Centro") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  // "Referencia", with the footnote of the working catalogue's description made at 8 pt.
  const auto Referencia = [&]() {
    // Changes the font on its way when notes are on and leaves it at 12 pt, bold and
    // word-underlined, the style of the heading row. Callers therefore build this text before they
    // start that row, and should expect that style afterwards.
    if (!notasCatalogo) return std::string(TextoCadena(133));
    Tamanno(8);
    Estilo(false, false);
    const char *descripcion = ObtenDescripcionCatalogo();
    const std::string nota = FormateaNotaPie(EscapaTextoRTF(descripcion ? descripcion : "").c_str());
    Tamanno(12);
    Estilo(true, true);
    return std::string(TextoCadena(133)) + nota;
  };
  // The marker lights and the runs share one main title; this flag lets the first of the two
  // tables present print it and stops the second from repeating it.
  bool tituloBalizamiento = false;

  if (!luminarias.empty()) {
    Tamanno(20);
    Estilo(true, false);
    P(TextoCadena(141), 0);
    Tamanno(12);
    // All four luminaire tables are 18.2 wide, and their coordinate columns start at 7.4. The data
    // table only moves 0.7 from the brand to the reference (4.0 and 2.2 against 3.3 and 2.9), so
    // the headings still fit.
    for (const auto &[v, texto, ancho] : {std::tuple{"Centro", "Derecha", 1.2},
                                          {"Centro", "Izquierda", 3.3},
                                          {"Centro", "Centro", 2.9},
                                          {"Centro", "Centro", 9.0},
                                          {"Arriba", "Izquierda", 1.8}})
      t.Columna(v, texto, ancho);
    t.Inicia();
    Estilo(true, true);
    t.Vacia(true);
    const std::string referencia = Referencia();
    t.Fila(true, {TextoCadena(131), referencia, TextoCadena(134), TextoCadena(139), TextoCadena(220)});
    t.Vacia(true);
    t.Termina();

    for (const auto &[v, texto, ancho] :
         {std::tuple{"Arriba", "Derecha", 1.2}, {"Arriba", "Izquierda", 3.3}, {"Arriba", "Izquierda", 2.9}})
      t.Columna(v, texto, ancho);
    for (int k = 0; k < 6; ++k) t.Columna("Arriba", "Centro", 1.5);
    t.Columna("Arriba", "Izquierda", 1.8);
    t.Inicia();
    Estilo(true, false);
    t.Fila(true, {" ", " ", " ", "x", "y", "h"});
    SeleccionaFuente("Symbol");
    Tamanno(12);
    Estilo(true, false);
    const char *simbolos[] = {"g", "a", "b", " "};
    // Cells 7 to 10 complete the row after the six written above: the three Greek letters and a
    // blank for the last column.
    for (int c = 0; c < 4; ++c)
      if (EscribeCeldaCabecera(7 + c, simbolos[c]) != RTF_OK) r = RTF_ERROR_ESCRITURA;
    t.Termina();

    // Leaves the Symbol font before the units are written; this typeface then serves the luminaire
    // rows as well.
    SeleccionaFuente("Tms Rmn");
    Tamanno(10);
    for (double ancho : {7.4, 4.5, 4.5, 1.8}) t.Columna("Centro", "Centro", ancho);
    t.Inicia();
    t.Fila(true, {" ", "(m.)", "( º )", " "});
    t.Vacia(true, " ");
    t.Termina();

    Tamanno(12);
    for (const auto &[texto, ancho] : {std::pair{"Derecha", 1.2}, {"Izquierda", 4.0}, {"Izquierda", 2.2}})
      t.Columna("Arriba", texto, ancho);
    for (int k = 0; k < 6; ++k) t.Columna("Arriba", "Centro", 1.5);
    t.Columna("Arriba", "Izquierda", 1.8);
    t.Inicia();
    for (const ProductoInforme &p : luminarias) {
      ++n;
      std::vector<std::string> celdas = {
          FormateaC("%d", n),      TextoEscapado(p.ref),    MarcaProducto(p.codRef, p.ref, marcaPorDefecto),
          FormateaC("%.2lf", p.x), FormateaC("%.2lf", p.y), FormateaC("%.2lf", p.z)};
      if (EsLuminaria(p)) {
        for (double angulo : {p.gamma, p.alfa, p.beta})
          celdas.push_back(FormateaC("%3.0lf", angulo * kGradosSituacionRTF));
      } else {
        celdas.insert(celdas.end(), 3, "");
      }
      // A count of zero is shown as "--" rather than 0.
      celdas.push_back(p.rotulos != 0 ? FormateaC("%d", p.rotulos) : std::string("--"));
      t.Fila(false, celdas);
      t.Vacia(false, " ");
    }
    t.Termina();
  }

  if (!balizas.empty()) {
    Tamanno(20);
    Estilo(true, false);
    if (!tituloBalizamiento) {
      P(TextoCadena(1155), 1.0);
      tituloBalizamiento = true;
    }
    P(TextoCadena(1156), 1.0);
    Tamanno(12);
    for (const auto &[texto, ancho] :
         {std::pair{"Derecha", 1.2}, {"Izquierda", 8.5}, {"Izquierda", 3.0}, {"Centro", 4.5}})
      t.Columna("Centro", texto, ancho);
    t.Inicia();
    Estilo(true, true);
    t.Vacia(true);
    const std::string referencia = Referencia();
    t.Fila(true, {TextoCadena(131), referencia, TextoCadena(134), TextoCadena(139)});
    t.Vacia(true);
    t.Termina();

    // Used for both the axis names and the data. The first three widths make 12.7 and the
    // coordinates 4.5, matching the units table between them.
    const auto Columnas = [&] {
      for (const auto &[texto, ancho] : {std::pair{"Derecha", 1.2}, {"Izquierda", 9.0}, {"Izquierda", 2.5}})
        t.Columna("Arriba", texto, ancho);
      for (int k = 0; k < 3; ++k) t.Columna("Arriba", "Centro", 1.5);
    };
    Columnas();
    t.Inicia();
    Estilo(true, false);
    t.Fila(true, {" ", " ", " ", "x", "y", "h"});
    t.Termina();

    SeleccionaFuente("Tms Rmn");
    Tamanno(10);
    t.Columna("Centro", "Centro", 12.7);
    t.Columna("Centro", "Centro", 4.5);
    t.Inicia();
    t.Fila(true, {" ", "(m.)"});
    t.Vacia(true, " ");
    t.Termina();

    Tamanno(12);
    Columnas();
    t.Inicia();
    int numero = nBaliza;
    for (const ProductoInforme &b : balizas) {
      ++n;
      ++numero;
      t.Fila(false,
             {FormateaC("%d", numero), TextoEscapado(b.ref), MarcaProducto(b.codRef, b.ref, marcaPorDefecto),
              FormateaC("%.2lf", b.x), FormateaC("%.2lf", b.y), FormateaC("%.2lf", b.z)});
      t.Vacia(false, " ");
    }
    t.Termina();
  }

  if (!tramos.empty()) {
    Tamanno(20);
    Estilo(true, false);
    if (!tituloBalizamiento) {
      P(TextoCadena(1155), 1.0);
      tituloBalizamiento = true;
    }
    P(TextoCadena(1154), 1.0);
    for (const auto &[v, texto, ancho] : {std::tuple{"Centro", "Derecha", 1.2},
                                          {"Centro", "Izquierda", 3.5},
                                          {"Centro", "Izquierda", 3.0},
                                          {"Centro", "Centro", 2.0},
                                          {"Centro", "Centro", 2.0},
                                          {"Arriba", "Centro", 6.5}})
      t.Columna(v, texto, ancho);
    t.Inicia();
    Tamanno(12);
    Estilo(true, true);
    t.Vacia(true);
    const std::string referencia = Referencia();
    t.Fila(true, {TextoCadena(131), referencia, TextoCadena(134), TextoCadena(1157), TextoCadena(1158),
                  TextoCadena(1159)});
    t.Vacia(true);
    t.Termina();

    for (const auto &[texto, ancho] : {std::pair{"Derecha", 1.2},
                                       {"Izquierda", 4.0},
                                       {"Izquierda", 2.5},
                                       {"Centro", 2.0},
                                       {"Centro", 2.0},
                                       {"Izquierda", 6.5}})
      t.Columna("Arriba", texto, ancho);
    t.Inicia();
    Estilo(false, false);
    // Starts at the number of luminaires and is raised before printing, so the first run gets the
    // next number although the marker lights have already been printed.
    int numero = nTramo;
    for (const TramoInforme &tramo : tramos) {
      ++n;
      ++numero;
      t.Fila(false,
             {FormateaC("%d", numero), TextoEscapado(tramo.nombreRef),
              MarcaProducto(tramo.codRef, tramo.nombreRef, marcaPorDefecto), FormateaC("%.2lf", tramo.z),
              FormateaC("%d", tramo.unidades), TextoEscapado(tramo.etiqueta)});
      // The blank row between runs is set at 6 pt to keep the gap small; the size must return to
      // 12 before the next run is written.
      Tamanno(6);
      t.Vacia(true, " ");
      Tamanno(12);
    }
    t.Termina();
  }
  return r;
}
