// The situation plan section of a plan's chapter: a landscape page with the plan picture whose
// products carry their numbers, then the tables that give each number's reference and position
// (luminaires, runs of marker lights, independent marker lights) in two columns per page, and the
// coordinate table headers they repeat at the top of every column. The numbers of the picture and
// of the tables follow one order: the products that are not marker lights by type, x, y; the runs
// by their first vertex; the independent marker lights by x, y.
#include "report/informe.h"

#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "report/informe_dibujos.h"
#include "rtf/consultas_informe_rtf.h"
#include "rtf/gestion_dibujos.h"

#include <functional>
#include <string>

namespace {

// Degrees in one radian, 180 divided by pi: the angles of the luminaires table are multiplied by
// it before printing, so 1.5708 comes out as 90.
constexpr double kGradosSituacion = 57.2957795131;

// An absent reference and one made of blanks both give an empty string, so the row code needs a
// single empty() test for the two cases.
std::string SinBlancosFinales(const std::optional<std::string> &t) {
  if (!t) return {};
  std::string s = *t;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The two columns of the section's table pages, the current one and its column edges.
class TablaSituacion {
public:
  using SlotCabecera = void (Informe::*)(RECT &, const int32_t *, bool);

  // Keeps references to the report and its device context, and the page opener passed in captures
  // locals of its caller, so the table must not outlive the method that builds it.
  TablaSituacion(Informe &informe, std::function<void(const char *, int32_t, int32_t)> abrePagina)
      : informe_(informe), dc_(informe.Dc()), abrePagina_(std::move(abrePagina)) {
    const int32_t u = informe.UnidadesMm();
    const double medio = (informe.CuerpoIzquierda() + informe.CuerpoDerecha()) / 2.0;
    // Heights grow upwards on the page: a column's top is its larger value, and subtracting moves
    // down. The edges are worked out once, here, so the page orientation has to be set before the
    // table is built.
    columnas_[0] = {informe.CuerpoIzquierda() + 5 * u, informe.CuerpoArriba() - 20 * u,
                    static_cast<int32_t>(medio - 5 * u), informe.CuerpoAbajo() + 20 * u};
    columnas_[1] = {static_cast<int32_t>(medio + 5 * u), informe.CuerpoArriba() - 20 * u,
                    informe.CuerpoDerecha() - 5 * u, informe.CuerpoAbajo() + 20 * u};
    actual_ = columnas_[0];
  }
  // Width of a column in millimetres.
  int32_t W() const { return (columnas_[0].right - columnas_[0].left) / informe_.UnidadesMm(); }
  // Edges are millimetres from the left of the current column, so the same index lands on the
  // matching cell in either column and row code need not know which one it is in.
  int32_t X(int i) const { return actual_.left + bordes_[i] * informe_.UnidadesMm(); }
  // Takes at most nine edges, the size of bordes_, and marks the unused ones with -1. It has to
  // run before the header and the rows of each table, since all of them place their text by these
  // edges.
  void PonBordes(std::initializer_list<int32_t> bordes) {
    int i = 0;
    for (int32_t b : bordes) bordes_[i++] = b;
    for (; i < 9; ++i) bordes_[i] = -1;
  }
  // Copies the whole rectangle back, which also returns the writing height to the top of the
  // column. The caller draws the header afterwards.
  void Izquierda() {
    derecha_ = false;
    actual_ = columnas_[0];
  }
  // The header receives actual_ by reference and lowers its top past the headings, which is where
  // the first row then starts. derecha_ asks for the separator, so the line between columns is
  // drawn with the right one.
  void Cabecera(SlotCabecera cabecera) { (informe_.*cabecera)(actual_, bordes_, derecha_); }
  // The column rule: the right column, or a new page with its title block, then the header.
  void Salta(const char *titulo, int32_t anchoTitulo, int32_t numero, SlotCabecera cabecera) {
    // From the left column the table carries on at the right of the same page. From the right one
    // the page is closed first, and a new page is opened with its title before going back to the
    // left.
    if (!derecha_) {
      derecha_ = true;
    } else {
      informe_.AcabaPagina();
      abrePagina_(titulo, anchoTitulo, numero);
      derecha_ = false;
    }
    // The fresh copy restores the full height that the rows of the previous column had used up. It
    // must come before the header, which lowers the top again.
    actual_ = columnas_[derecha_ ? 1 : 0];
    Cabecera(cabecera);
  }
  // Returned by reference because the rows move down by subtracting from it.
  int32_t &Y() { return actual_.top; }
  int32_t Abajo() const { return actual_.bottom; }
  // The text wrapped at blanks between edges i and j from y down; the lines written (at least 1).
  int Escribe(const std::string &texto, int i, int j, int32_t y) {
    // Each call returns the text still to be written, and line k goes k text heights below y.
    // Testing escritas == 0 forces one pass even for an empty text, hence the minimum of 1.
    const int32_t h = ObtenAltoTexto(dc_);
    int escritas = 0;
    for (const char *resto = texto.c_str(); escritas == 0 || (resto && *resto); ++escritas)
      resto = EscribeTextoAlineado(dc_, X(i), y - escritas * h, resto, X(j), 0);
    return escritas;
  }
  void Centra(const std::string &texto, int i, int j) {
    (void)EscribeTextoAlineado(dc_, X(i), actual_.top, texto.c_str(), X(j), 6); // short numbers
  }
  // An empty text counts as 0 lines here, while Escribe would report 1; the row code therefore
  // handles an empty reference separately when it moves down.
  int Lineas(const std::string &texto, int i, int j) {
    return texto.empty() ? 0 : CuentaLineasTexto(dc_, X(i), texto.c_str(), X(j));
  }

private:
  Informe &informe_;
  ContextoDispositivo &dc_;
  std::function<void(const char *, int32_t, int32_t)> abrePagina_;
  // These stay as built; actual_ is the working copy whose top descends with the rows.
  RECT columnas_[2]{};
  RECT actual_{};
  bool derecha_ = false;
  int32_t bordes_[9]{};
};

} // namespace

void Informe::ImprimePlanoSituacion() {
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TipoFuente titulo("Arial", -50, 0);
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  const std::string nombrePlano = plano->nombre;
  // Comes before the body edges are read and the table is built, so that both are measured on the
  // landscape page.
  CambiaOrientacion('H');
  FuentePequenna()->Selecciona(&dc);
  const int32_t L = CuerpoIzquierda(), T = CuerpoArriba(), R = CuerpoDerecha(), B = CuerpoAbajo();

  // A new page of the section: header, and the title block of the table's string.
  const auto abrePagina = [&](const char *textoTitulo, int32_t ancho, int32_t numero) {
    AbrePaginaPlano(titulo, textoTitulo, ancho, numero);
  };

  // 1. The plan page.
  abrePagina(nullptr, 0, 0);
  // The index entry follows the opening of the page because its number is taken from
  // ObtenNumPagina().
  Indice().AnnadeEntrada(nombrePlano.c_str(), TextoCadena(1788), ObtenNumPagina() - 1);
  ImprimeBloqueTitulo(titulo, TextoCadena(1810), 85, NumeroApartado(TextoCadena(1714)));
  DibujaImagenPlano(plano, RECT{L + 3 * u, T - 5 * u, R - 3 * u, B + 6 * u},
                    [&](int32_t ancho, int32_t alto) { return CreaBitmapProductos(ancho, alto); });
  AcabaPagina();

  TablaSituacion tabla(*this, abrePagina);
  const int32_t W = tabla.W();
  // Runs on through the three tables without being reset: with 4 luminaires and 2 runs, the first
  // independent marker light is number 7. Resetting it or reordering the tables would break the
  // match with the picture.
  int32_t numero = 0;
  // Tells the last table whether the runs left their page open for it to continue on.
  bool paginaAbierta = false;

  // 3. Luminaires.
  const std::vector<ProductoInforme> luminarias = LeeProductosInforme(plano->identificador, false);
  if (!luminarias.empty()) {
    const int32_t apartado = NumeroApartado(TextoCadena(1715));
    // Six cells of 12 mm at the right hold x, y, height and the three angles; the reference gets
    // what is left between 10 and W - 72.
    tabla.PonBordes({0, 10, W - 72, W - 60, W - 48, W - 36, W - 24, W - 12, W});
    // Opened without a title, since the title block is printed separately just below; the
    // continuation pages get theirs through Salta.
    abrePagina(nullptr, 0, 0);
    Indice().AnnadeEntrada(nombrePlano.c_str(), TextoCadena(1789), ObtenNumPagina() - 1);
    ImprimeBloqueTitulo(titulo, TextoCadena(1811), 85, apartado);
    tabla.Izquierda();
    tabla.Cabecera(&Informe::ImprimeCabeceraTablaLuminarias);
    for (const ProductoInforme &p : luminarias) {
      const std::string ref = SinBlancosFinales(p.ref);
      const int32_t h = ObtenAltoTexto(dc);
      const int lineas = tabla.Lineas(ref, 1, 2);
      // Tested before anything of the row is written, so that its number, reference and
      // coordinates move together to the next column.
      if (tabla.Y() - h * lineas < tabla.Abajo())
        tabla.Salta(TextoCadena(1811), 85, apartado, &Informe::ImprimeCabeceraTablaLuminarias);
      (void)EscribeTextoAlineado(dc, tabla.X(0), tabla.Y(), FormateaC("%d", ++numero).c_str(), tabla.X(1),
                                 0); // a number fits its column
      // Without a reference the row still counts as one line, which makes the extra drop at its
      // end zero.
      const int escritas = ref.empty() ? 1 : tabla.Escribe(ref, 1, 2, tabla.Y());
      tabla.Centra(FormateaC("%4.2lf", p.x), 2, 3);
      tabla.Centra(FormateaC("%4.2lf", p.y), 3, 4);
      tabla.Centra(FormateaC("%4.2lf", p.z), 4, 5);
      // Products that EsReferenciaLuminaria does not accept leave the angle cells blank. It is
      // given null for an absent code or reference.
      if (EsReferenciaLuminaria(p.codRef ? p.codRef->c_str() : nullptr, p.ref ? p.ref->c_str() : nullptr)) {
        tabla.Centra(FormateaC("%3.0lf", p.gamma * kGradosSituacion), 5, 6);
        tabla.Centra(FormateaC("%3.0lf", p.alfa * kGradosSituacion), 6, 7);
        tabla.Centra(FormateaC("%3.0lf", p.beta * kGradosSituacion), 7, 8);
      }
      // Done after all the cells, because Centra writes at the current height. A reference of
      // three lines lowers the next row by two text heights plus 6 mm.
      tabla.Y() -= h * (escritas - 1) + 6 * u;
    }
    AcabaPagina();
  }

  // 4. Runs of marker lights.
  const std::vector<TramoInforme> tramos = LeeTramosInforme(plano->identificador);
  const int32_t apartadoBalizas = NumeroApartado(TextoCadena(1716));
  if (!tramos.empty()) {
    abrePagina(nullptr, 0, 0);
    tabla.PonBordes({0, 10, W - 32, W - 16, W});
    Indice().AnnadeEntrada(nombrePlano.c_str(), TextoCadena(1790), ObtenNumPagina() - 1);
    ImprimeBloqueTitulo(titulo, TextoCadena(1812), 72, apartadoBalizas);
    tabla.Izquierda();
    tabla.Cabecera(&Informe::ImprimeCabeceraTablaTramos);
    for (const TramoInforme &t : tramos) {
      const std::string ref = t.nombreRef.value_or(std::string());
      const std::string etiqueta = t.etiqueta.value_or(std::string());
      const int32_t h = ObtenAltoTexto(dc);
      // The label goes under the reference in the same cell, so the lines of both are added: one
      // of reference and two of label ask for three text heights.
      if (tabla.Y() - h * (tabla.Lineas(ref, 1, 2) + tabla.Lineas(etiqueta, 1, 2)) < tabla.Abajo())
        tabla.Salta(TextoCadena(1812), 72, apartadoBalizas, &Informe::ImprimeCabeceraTablaTramos);
      (void)EscribeTextoAlineado(dc, tabla.X(0), tabla.Y(), FormateaC("%d", ++numero).c_str(), tabla.X(1),
                                 0); // a number fits its column
      const int lineasRef = ref.empty() ? 1 : tabla.Escribe(ref, 1, 2, tabla.Y());
      tabla.Centra(FormateaC("%.2lf", t.z), 2, 3);
      tabla.Centra(FormateaC("%d", t.unidades), 3, 4);
      // With one line each, reference and label take 5 + 6 = 11 mm, against 6 mm for a run without
      // a label. A label that is present but empty still takes its line.
      if (t.etiqueta) {
        tabla.Y() -= h * (lineasRef - 1) + 5 * u;
        const int lineasEti = etiqueta.empty() ? 1 : tabla.Escribe(etiqueta, 1, 2, tabla.Y());
        tabla.Y() -= h * (lineasEti - 1) + 6 * u;
      } else {
        tabla.Y() -= h * (lineasRef - 1) + 6 * u;
      }
    }
    // The page is not closed here: the independent marker lights follow in the same column, below
    // the last run.
    paginaAbierta = true;
  }

  // 5. Independent marker lights.
  const std::vector<ProductoInforme> balizas = LeeProductosInforme(plano->identificador, true);
  if (!balizas.empty()) {
    tabla.PonBordes({0, 10, W - 36, W - 24, W - 12, W});
    // After a table of runs, neither the column nor the height is reset and no second index entry
    // is made.
    if (!paginaAbierta) {
      abrePagina(nullptr, 0, 0);
      Indice().AnnadeEntrada(nombrePlano.c_str(), TextoCadena(1716), ObtenNumPagina() - 1);
      ImprimeBloqueTitulo(titulo, TextoCadena(1812), 70, apartadoBalizas);
      tabla.Izquierda();
      paginaAbierta = true;
    }
    bool primera = true;
    for (const ProductoInforme &p : balizas) {
      const std::string ref = SinBlancosFinales(p.ref);
      const int32_t h = ObtenAltoTexto(dc);
      const int lineas = tabla.Lineas(ref, 1, 2);
      const int32_t sitio = h * lineas + (primera ? 25 * u : 0);
      // Salta already draws the header in the new column, so the first row draws its own only when
      // it stays in this one; otherwise the headings would appear twice.
      if (tabla.Y() - sitio < tabla.Abajo()) {
        tabla.Salta(TextoCadena(1812), 70, apartadoBalizas, &Informe::ImprimeCabeceraTablaBalizas);
      } else if (primera) {
        tabla.Y() -= 20 * u;
        tabla.Cabecera(&Informe::ImprimeCabeceraTablaBalizas);
      }
      primera = false;
      (void)EscribeTextoAlineado(dc, tabla.X(0), tabla.Y(), FormateaC("%d", ++numero).c_str(), tabla.X(1),
                                 0); // a number fits its column
      const int escritas = ref.empty() ? 1 : tabla.Escribe(ref, 1, 2, tabla.Y());
      tabla.Centra(FormateaC("%4.2lf", p.x), 2, 3);
      tabla.Centra(FormateaC("%4.2lf", p.y), 3, 4);
      tabla.Centra(FormateaC("%4.2lf", p.z), 4, 5);
      tabla.Y() -= h * (escritas - 1) + 6 * u;
    }
  }
  if (paginaAbierta) AcabaPagina();
}

// ---------------------------------------------------------------- coordinate table headers

namespace {
// Built for a single header call over the caller's column and edges. Its methods take the height
// as an argument and leave r alone; each header lowers r.top itself.
struct CabeceraCoordenadas {
  Informe &informe;
  ContextoDispositivo &dc;
  const RECT &r;
  const int32_t *bordes;
  int32_t X(int i) const { return r.left + bordes[i] * informe.UnidadesMm(); }
  void Izquierda(const char *t, int i, int j, int32_t y) const {
    (void)EscribeTextoAlineado(dc, X(i), y, t, X(j), 0); // headings fit their columns
  }
  void Centrado(const char *t, int i, int j, int32_t y) const {
    (void)EscribeTextoAlineado(dc, X(i), y, t, X(j), 6);
  }
  // The rule under the headings row and, in the right column, the separator.
  void Reglas(int32_t y, bool separador) const {
    const int32_t u = informe.UnidadesMm();
    LineaInforme(dc, r.left, y - 3 * u, r.right, y - 3 * u);
    if (separador) {
      // The same midpoint the columns were laid out from, so the line falls in the middle of the
      // 10 mm gap between them.
      const auto x = static_cast<int32_t>((informe.CuerpoIzquierda() + informe.CuerpoDerecha()) / 2.0);
      LineaInforme(dc, x, y + 2 * u, x, r.bottom);
    }
  }
  // The number and reference headings in bold at y; the small font stays bold.
  void NumeroYReferencia(int32_t y) const {
    informe.FuentePequenna()->PonPeso(700);
    Izquierda(TextoCadena(131), 0, 1, y);
    Izquierda(TextoCadena(133), 1, 2, y);
  }
  void Titulo(int texto, int32_t y) const {
    TipoFuente t("Arial", -40, 0);
    t.PonSubrayado(1);
    t.Selecciona(&dc);
    (void)EscribeTextoAlineado(dc, X(0), y, TextoCadena(texto), -1, 0); // whole, on one line
    // Puts back the font in use before the title, as the headings that follow are written in the
    // small one.
    t.Restaura();
  }
  void Simbolos(int desde, int32_t y) const {
    TipoFuente s("Symbol", 25, 0);
    s.Selecciona(&dc);
    // In the Symbol font these letters print as gamma, alpha and beta, the order in which the rows
    // write their angles.
    Centrado("g", desde, desde + 1, y);
    Centrado("a", desde + 1, desde + 2, y);
    Centrado("b", desde + 2, desde + 3, y);
    s.Restaura();
  }
};
} // namespace

void Informe::ImprimeCabeceraTablaLuminarias(RECT &r, const int32_t *bordes, bool separador) {
  const int32_t u = UnidadesMm(), y = r.top;
  const CabeceraCoordenadas c{*this, Dc(), r, bordes};
  c.NumeroYReferencia(y);
  c.Centrado(TextoCadena(139), 2, 8, y);
  c.Reglas(y, separador);
  // Ends the bold left on by NumeroYReferencia; otherwise the units and the rows after them would
  // be bold too.
  FuentePequenna()->PonPeso(400);
  c.Centrado("m.", 2, 5, y - 9 * u);
  c.Centrado("º", 5, 8, y - 9 * u);
  c.Centrado("x", 2, 3, y - 16 * u);
  c.Centrado("y", 3, 4, y - 16 * u);
  c.Centrado("h", 4, 5, y - 16 * u);
  c.Simbolos(5, y - 16 * u);
  // Writing to r is how the caller learns where the rows begin: 23 mm below the old top, 7 mm
  // under the axis letters.
  r.top = y - 23 * u;
}

void Informe::ImprimeCabeceraTablaBalizas(RECT &r, const int32_t *bordes, bool separador) {
  const int32_t u = UnidadesMm(), y = r.top;
  const CabeceraCoordenadas c{*this, Dc(), r, bordes};
  // The title takes the first 10 mm, so each later height is that of the luminaires header plus
  // 10: units at 19, letters at 26, rows at 33.
  c.Titulo(1730, y);
  c.NumeroYReferencia(y - 10 * u);
  c.Centrado(TextoCadena(139), 2, 5, y - 10 * u);
  c.Reglas(y - 10 * u, separador);
  FuentePequenna()->PonPeso(400);
  c.Centrado("m.", 2, 5, y - 19 * u);
  c.Centrado("x", 2, 3, y - 26 * u);
  c.Centrado("y", 3, 4, y - 26 * u);
  c.Centrado("h", 4, 5, y - 26 * u);
  r.top = y - 33 * u;
}

void Informe::ImprimeCabeceraTablaTramos(RECT &r, const int32_t *bordes, bool separador) {
  const int32_t u = UnidadesMm(), y = r.top;
  const CabeceraCoordenadas c{*this, Dc(), r, bordes};
  c.Titulo(1729, y);
  c.NumeroYReferencia(y - 10 * u);
  c.Centrado(TextoCadena(1157), 2, 3, y - 10 * u);
  c.Centrado(TextoCadena(1158), 3, 4, y - 10 * u);
  c.Reglas(y - 10 * u, separador);
  FuentePequenna()->PonPeso(400);
  c.Centrado("m.", 2, 3, y - 19 * u);
  // There is no row of axis letters here, so the rows start 7 mm under the unit, at 26 mm instead
  // of 33.
  r.top = y - 26 * u;
}
