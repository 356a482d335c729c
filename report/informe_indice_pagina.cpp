/*
 * Lays out the report's index in two columns per landscape page from the entries collected in
 * Informe's index. For each entry it counts the lines needed, changes column if they do not fit,
 * then writes any group heading, the title and the page number. The current column, the baseline
 * and the open "Resumen" group carry over from entry to entry. Baselines fall from the column's
 * top to its bottom, as y grows upwards. Entries added after ImprimeIndice has run do not appear,
 * so it has to come after the chapters it lists.
 */
#include "report/informe_indice_pagina.h"

#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "report/informe.h"

#include <string>

namespace {
// Chapters of the whole project listed at the top level; any other entry without a plan belongs
// to the "Resumen" group.
bool EsCapituloPrincipal(const std::string &titulo) {
  // Titles are compared with the strings of the current language, so an entry counts as a chapter
  // if it was added with one of these same strings.
  for (int n : {1785, 1786, 129})
    if (IgualSinMayusculas(titulo, TextoCadena(n))) return true;
  return false;
}

// Writes the text line by line from baseline y; the number of lines written.
int EscribeLineas(ContextoDispositivo &dc, int32_t x, int32_t y, const char *texto, int32_t derecha) {
  const int32_t h = ObtenAltoTexto(dc);
  int lineas = 0;
  // An empty text gives 0 lines, which is why callers raise the count to 1 before they move down.
  for (const char *resto = texto; resto && *resto; ++lineas)
    resto = EscribeTextoAlineado(dc, x, y - lineas * h, resto, derecha, 0);
  return lineas;
}

class PaginaIndice {
public:
  explicit PaginaIndice(Informe &informe) : informe_(informe), dc_(informe.Dc()), titulo_("Arial", -50, 0) {}

  void Imprime() {
    const Proyecto *proyecto = ObtenProyecto();
    proyecto_ = proyecto ? proyecto->nombre : std::string();
    informe_.CambiaOrientacion('H');
    informe_.FuentePequenna()->Selecciona(&dc_);
    informe_.FuentePequenna()->PonPeso(400);
    EmpiezaPagina();
    columna_ = Columna(false);
    ImprimeCabeceraColumnaIndice(informe_, columna_, false);
    // Read after the column heading, which lowers `arriba` to the first free baseline.
    y_ = columna_.arriba;
    // Measured once for all pages: every column heading selects the small font again and leaves it
    // at weight 400.
    const int32_t h = ObtenAltoTexto(dc_);
    const InformeIndice &indice = informe_.Indice();
    for (size_t i = 0; i < indice.Entradas().size(); ++i) {
      const InformeIndice::Entrada &e = indice.Entradas()[i];
      const char *plano = e.tieneTitulo ? e.titulo.c_str() : nullptr;
      const std::string titulo = e.tieneTexto ? e.texto : std::string();
      const bool principal = !plano && EsCapituloPrincipal(titulo);
      const bool primera = plano && indice.EsPrimeraEntradaPlano(i, plano);
      // These are for counting lines. The writing below calls X again, because CambiaColumna may
      // have moved the column in between.
      const int32_t x0 = X(0), x10 = X(10), limite = X(W() - 22);
      int n = 0;
      std::string cabeceraPlano;
      if (!plano) {
        n = CuentaLineasTexto(dc_, principal ? x0 : x10, titulo.c_str(), limite);
        // One more line for the "Resumen" heading that will go above this entry.
        if (!principal && !resumen_) ++n;
      } else {
        if (primera) {
          // Used for counting alone; the heading itself is written below in two parts, the word
          // and the plan's name.
          cabeceraPlano = FormateaC(TextoCadena(1501), plano);
          n += CuentaLineasTexto(dc_, x0, cabeceraPlano.c_str(), limite);
        }
        n += CuentaLineasTexto(dc_, x10, titulo.c_str(), limite);
      }
      // Tests the baseline of the entry's last line. With y_ = 300, h = 35 and n = 3 that is 230,
      // so a column ending at 250 sends the whole entry to the next one.
      if (y_ - h * (n - 1) < columna_.abajo) CambiaColumna();
      int lineasTitulo = 0;
      if (!plano && principal) {
        lineasTitulo = EscribeLineas(dc_, X(0), y_, titulo.c_str(), X(W() - 22));
        resumen_ = false;
      } else if (!plano) {
        if (!resumen_) {
          (void)EscribeTextoAlineado(dc_, X(0), y_, TextoCadena(1787), X(W() - 22), 0); // one word
          resumen_ = true;
          y_ -= 60;
        }
        lineasTitulo = EscribeLineas(dc_, X(10), y_, titulo.c_str(), X(W() - 22));
      } else {
        if (primera) {
          (void)EscribeTextoAlineado(dc_, X(0), y_, TextoCadena(1784), X(10), 0); // one word
          const int lineasNombre = EscribeLineas(dc_, X(10), y_, plano, X(W() - 22));
          // Extra lines of the name cost h each, and 60 leads to the next text: two lines with h =
          // 35 lower y_ by 95.
          y_ -= h * (std::max(lineasNombre, 1) - 1) + 60;
        }
        lineasTitulo = EscribeLineas(dc_, X(10), y_, titulo.c_str(), X(W() - 22));
        resumen_ = false;
      }
      // An entry with a page below 1 is listed without a number. `y_` is still the title's first
      // baseline, so the number stands beside that line.
      if (e.pagina >= 1)
        (void)EscribeTextoAlineado(dc_, X(W() - 17), y_, FormateaC("%d", e.pagina).c_str(), X(W() - 7),
                                   2); // a number fits
      y_ -= h * (std::max(lineasTitulo, 1) - 1) + 60;
    }
    informe_.AcabaPagina();
  }

private:
  // Page start: unnumbered header and the title block.
  void EmpiezaPagina() {
    informe_.EmpiezaPagina();
    informe_.ImprimeCabeceraProyecto(proyecto_.c_str());
    informe_.ImprimeBloqueTitulo(titulo_, TextoCadena(1500), 40, -1);
  }
  // The 200 at the top leaves room for the title block. The columns lie 100 apart, 50 on either
  // side of the middle.
  ColumnaIndice Columna(bool derecha) const {
    const int32_t L = informe_.CuerpoIzquierda(), T = informe_.CuerpoArriba(), R = informe_.CuerpoDerecha(),
                  B = informe_.CuerpoAbajo();
    const int32_t M = static_cast<int32_t>((L + R) * 0.5);
    return derecha ? ColumnaIndice{M + 50, T - 200, R - 50, B + 200}
                   : ColumnaIndice{L + 50, T - 200, M - 50, B + 200};
  }
  // From the left column it moves right on the same page; from the right one it closes the page
  // and opens another. One page is thus open throughout, and Imprime closes the last.
  void CambiaColumna() {
    const bool derecha = !enDerecha_;
    if (!derecha) {
      informe_.AcabaPagina();
      EmpiezaPagina();
    }
    enDerecha_ = derecha;
    columna_ = Columna(derecha);
    ImprimeCabeceraColumnaIndice(informe_, columna_, derecha);
    y_ = columna_.arriba;
  }
  int32_t W() const { return (columna_.derecha - columna_.izquierda) / 10; }
  int32_t X(int32_t mm) const { return columna_.izquierda + mm * 10; }

  Informe &informe_;
  ContextoDispositivo &dc_;
  TipoFuente titulo_;
  std::string proyecto_;
  ColumnaIndice columna_;
  bool enDerecha_ = false;
  // The "Resumen" heading stands over the entries that follow: its group's entries after another
  // group's (a chapter, a plan's sections) get it again, so that the annex at the end does not
  // read as part of the product list above it.
  bool resumen_ = false;
  int32_t y_ = 0;
};
} // namespace

// `columna` is changed: its top comes back 90 lower, below the heading, so a second call on the
// same column would lower it again.
void ImprimeCabeceraColumnaIndice(Informe &informe, ColumnaIndice &columna, bool separador) {
  ContextoDispositivo &dc = informe.Dc();
  TipoFuente *fuente = informe.FuentePequenna();
  fuente->Selecciona(&dc);
  fuente->PonPeso(700);
  const int32_t W = (columna.derecha - columna.izquierda) / 10;
  (void)EscribeTextoAlineado(dc, columna.izquierda + (W - 17) * 10, columna.arriba, TextoCadena(1780),
                             columna.izquierda + W * 10, 6); // centred, may overhang
  dc.MueveA(columna.izquierda, columna.arriba - 30);
  dc.LineaA(columna.derecha, columna.arriba - 30);
  // Drawn while `arriba` still has its old value, so the rule starts above the heading.
  if (separador) {
    const int32_t M = static_cast<int32_t>((informe.CuerpoIzquierda() + informe.CuerpoDerecha()) * 0.5);
    dc.MueveA(M, columna.arriba + 20);
    dc.LineaA(M, columna.abajo);
  }
  columna.arriba -= 90;
  fuente->PonPeso(400);
}

void ImprimeIndice(Informe &informe) { PaginaIndice(informe).Imprime(); }
