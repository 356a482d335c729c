// The summaries that close a project report, written from the results list the plans' sections
// filled: the lighting results (one block per plan) and the signage results (one half page per
// plan with a signage objective), two plans to a landscape page, one in each text column. A
// result that misses its objective is written in red inside its text.
#include <numeric>
#include <string>
#include <vector>

#include "calculation/rejilla_calculo.h"
#include "calculation/resultados.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"
#include "core/redondeo.h"
#include "core/tabla_cadenas.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "rtf/informe_rtf.h"
#include "rtf/texto_rtf.h"

namespace {

// Rebuilt from the shared results list at each call. The vector holds plain pointers into that
// list and owns nothing, so it must not outlive the entries.
std::vector<Resultados *> ListaResultados() {
  std::vector<Resultados *> v;
  for (Resultados *r : Elementos<Resultados>(ObtenListaResultados())) v.push_back(r);
  return v;
}

// Indices are positions in the full, unfiltered list, so the list must keep its order between the
// moment a title method collects them and the moment a block looks them up. An index out of range
// gives null, which the blocks take as nothing to write.
Resultados *ResultadoEn(int indice) {
  const std::vector<Resultados *> v = ListaResultados();
  return indice >= 0 && indice < static_cast<int>(v.size()) ? v[static_cast<size_t>(indice)] : nullptr;
}

// The value -1.0 marks an objective or result as not set, so zero counts as a real value.
bool Fijado(double valor) { return !EsIgual(valor, -1.0); }
// Results and objectives go through this on both sides of a comparison, so that a difference finer
// than the two decimals printed does not decide the verdict.
double R2(double valor) { return RedondeaMultiplo(valor, 0.01); }

// The plan's name is free text, so it is escaped before it goes between RTF control words; a
// backslash or brace in it would otherwise be read as markup. The \b0 ends the bold before the
// name.
std::string NombrePlano(const Resultados &r) {
  return FormateaC("\\b %s \\b0 %s", TextoCadena(117), EscapaTextoRTF(r.nombrePlano.value_or("")).c_str());
}

// "c de n (p %) cumplido", red below 100 %: the word stays "cumplido", the colour tells the shortfall.
std::string Razon(int32_t cumplen, int32_t total, int rojo, int negro, bool blancoFinal) {
  // The guard avoids a division by zero, and a total of 0 falls to the red text with 0 %. The test
  // below uses the unrounded figure: 3 of 4 gives 75 and is red, and 299 of 300 gives 99.67 and is
  // still red although it prints as 100 %.
  const double p = total > 0 ? 100.0 * cumplen / total : 0.0;
  if (p >= 100.0)
    return FormateaC(blancoFinal ? "%d %s %d (%.0lf %%) %s " : "%d %s %d (%.0lf %%) %s", cumplen,
                     TextoCadena(389), total, p, TextoCadena(1724));
  return FormateaC("\\cf%d %d %s %d (%.0lf %%) %s \\cf%d", rojo, cumplen, TextoCadena(389), total, p,
                   TextoCadena(1724), negro);
}

// The first entry whose category matches, ignoring case; entries without a category are passed
// over. Null when the plan has no results for it, which the callers must handle.
const ResultadosSennalizacion *Categoria(const Resultados &r, const char *categoria) {
  for (const ResultadosSennalizacion *s : Elementos<const ResultadosSennalizacion>(r.sennalizacion))
    if (s && s->categoria && IgualSinMayusculas(*s->categoria, categoria)) return s;
  return nullptr;
}

// The cells and rows of the summaries' tables (white borders, rows aligned left).
class Tabla {
public:
  // The status is the calling method's own variable, held by reference: a failed write sets it and
  // nothing here sets it back to 0. For each table, declare the columns, then call Inicia, write
  // the cells and call Termina.
  Tabla(InformeRTF &i, int &r) : i_(i), r_(r) {}
  void Columna(const char *vertical, const char *texto, double ancho) {
    i_.AnnadeColumnaTabla(vertical, texto, ancho);
  }
  void Inicia() {
    if (i_.IniciaTabla(i_.ObtenIndiceColor(255, 255, 255), "Izquierda") != RTF_OK) r_ = RTF_ERROR_ESCRITURA;
  }
  void Fila(const std::vector<std::string> &celdas) {
    // Table columns count from 1 while the vector counts from 0. A row should carry one text for
    // each declared column, blank ones included.
    for (size_t c = 0; c < celdas.size(); ++c) Celda(static_cast<int>(c + 1), celdas[c]);
  }
  void Celda(int columna, const std::string &texto) {
    if (i_.EscribeCelda(columna, texto.c_str()) != RTF_OK) r_ = RTF_ERROR_ESCRITURA;
  }
  void Termina() {
    // The declared columns are dropped with the table, so the next one starts from an empty set
    // and must declare its own.
    i_.BorraColumnasTabla();
    i_.TerminaTabla();
  }

private:
  InformeRTF &i_;
  int &r_;
};

// The head of a plan's block in a text column `ancho` wide: the plan's name, then the objective's
// and the result's column titles (bold from there on), over a rule of underscores and, when
// `filaBlanca`, a blank row.
void EscribeCabeceraBloque(Tabla &t, FuenteRTF *f, const Resultados &res, double ancho, double anchoObjetivo,
                           double anchoResultado, bool filaBlanca) {
  // The name column takes what the others leave, so the table ends 0.5 cm short of `ancho`. With
  // 2.0 and 3.5 it is `ancho` - 6.5 wide, which puts the objective at `ancho` - 6.0 and the result
  // at `ancho` - 4.0. The blocks place their own rows by these same positions.
  for (const auto &[v, a] : {std::pair{"Centro", 0.5},
                             {"Abajo", ancho - (1.0 + anchoObjetivo + anchoResultado)},
                             {"Centro", anchoObjetivo},
                             {"Centro", anchoResultado}})
    t.Columna(v, "Izquierda", a);
  t.Inicia();
  t.Celda(1, "");
  t.Celda(2, NombrePlano(res));
  // Bold is left on when this method returns; the block that called it has to switch it off before
  // its plain text.
  if (f) f->PonNegrita(true);
  t.Celda(3, TextoCadena(364));
  t.Celda(4, TextoCadena(365));
  t.Termina();
  t.Columna("Centro", "Izquierda", 0.5);
  t.Columna("Centro", "Izquierda", ancho - 1.0);
  t.Inicia();
  t.Fila({"", std::string(78, '_')});
  if (filaBlanca) t.Fila({"", ""});
  t.Termina();
}

// A plan's block of a summary, written from `arriba` (cm) down.
using BloqueResumen = int (InformeRTF::*)(int indice, double izquierda, double arriba, double derecha,
                                          double abajo);

// The blocks of the results at `indices`, two plans to a landscape page, one in each text column.
// Each page opens a new section (unless no chapter has been written yet) with the project line
// from `arriba` and the title box numbered `numero`. A block's failure becomes the writer's
// status. 0, or the last failure's code.
int EscribeBloquesResumen(InformeRTF &i, const std::vector<int> &indices, const char *titulo,
                          double anchoTitulo, int numero, double arriba, BloqueResumen bloque) {
  int r = 0;
  for (size_t k = 0; k < indices.size(); ++k) {
    const double W = i.ObtenAnchoPagina() - i.ObtenMargenIzquierdo() - i.ObtenMargenDerecho();
    double caja[3];
    // Parity goes by the position in `indices`, not by the plan's index: for {0, 2, 5}, plans 0
    // and 2 share a page and plan 5 opens the next one.
    if (k % 2 == 0) {
      // The page's lines hang on the section's first paragraph, an empty one at the top: hung on
      // the block's heading, some readers would set them down by its space before.
      if (i.AbreSeccion('H', true, 2, 0.2, true) != 0) r = RTF_ERROR_ESCRITURA;
      const Proyecto *proyecto = ObtenProyecto();
      if (const int c = i.EscribeCabeceraPlano(proyecto ? proyecto->nombre.c_str() : "", nullptr, true,
                                               arriba, 1.8, false);
          c != 0)
        r = c;
      if (i.EscribeTituloApartado(titulo, anchoTitulo, 0.5, numero) != 0) r = RTF_ERROR_ESCRITURA;
      // Measured again because the section just opened may have changed the page's size; the W
      // above was read before it. On an odd turn the landscape page is already current and W
      // holds.
      const double Wn = i.ObtenAnchoPagina() - i.ObtenMargenIzquierdo() - i.ObtenMargenDerecho();
      caja[0] = 0.0, caja[1] = arriba, caja[2] = Wn * 0.5;
    } else {
      if (i.EscribeSaltoColumna() != RTF_OK) r = RTF_ERROR_ESCRITURA;
      caja[0] = W * 0.5, caja[1] = arriba, caja[2] = W;
    }
    // Both blocks use only the index and the top. What moves a block to the right half is the
    // column break, not the horizontal values of `caja`, and the bottom is passed as 0. A failure
    // does not stop the plans that follow.
    if (const int b = (i.*bloque)(indices[k], caja[0], caja[1], caja[2], 0); b != 0) {
      r = b;
      i.PonEstado(b);
    }
  }
  return r;
}

} // namespace

int InformeRTF::EscribeTituloResumen() {
  const std::string titulo = TextoCadena(1746);
  const int numero = NumeroApartado(titulo.c_str());
  if (InformeIndice *indice = ObtenIndice()) indice->AnnadeEntrada(nullptr, titulo.c_str(), 33);
  // Every result gets a block here, so the indices are simply 0, 1, 2 and so on; three plans fill
  // one page and half of another.
  std::vector<int> indices(ListaResultados().size());
  std::iota(indices.begin(), indices.end(), 0);
  return EscribeBloquesResumen(*this, indices, titulo.c_str(), 6.5, numero, 6.0,
                               &InformeRTF::EscribeResumenIluminacion);
}

// Writes straight down the current text column: heading table, tabbed lines for each objective
// that is set, then the tab stops are cleared. Missing results read as 0 instead of leaving the
// line out.
int InformeRTF::EscribeResumenIluminacion(int indice, double, double arriba, double, double) {
  const Resultados *res = ResultadoEn(indice);
  if (!res) return 0;
  int r = 0;
  const double H = (ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho()) * 0.5;
  const int rojo = ObtenIndiceColor(255, 0, 0), negro = ObtenIndiceColor(0, 0, 0);
  FuenteRTF *f = ObtenFuenteActual();
  const auto Negrita = [&](bool v) {
    if (f) f->PonNegrita(v);
  };
  const auto Subrayado = [&](bool v) {
    if (!f) return;
    if (v)
      f->PonSubrayado(true);
    else
      f->PonSubrayadoPalabras(false);
  };
  const auto P = [&](const std::string &texto, double antes, double despues) {
    if (EscribeParrafo(texto.c_str(), 0.5, 0, antes, despues, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const auto Linea = [&](const std::string &texto) {
    if (EscribeParrafoTabulado(texto.c_str(), 0, 0.25) != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  if (f) f->PonTamanno(8);
  // An empty paragraph whose space before brings the text down to the block's top: with `arriba`
  // at 6.0 it adds 5.0 cm.
  P("", arriba - 1.0, 0);

  Tabla t(*this, r);
  EscribeCabeceraBloque(t, f, *res, H, 2.0, 3.5, false);

  // The last two stops fall on the left edges of the heading's objective and result columns, so
  // changing the widths 2.0 and 3.5 given above means changing these too. Lines start with two
  // tabs to reach the label at 1.5.
  for (double posicion : {0.5, 1.5, H - 6.0, H - 4.0}) (void)AnnadeTabulador(posicion, "Izquierda");
  const ObjetivoIluminacion *o = res->objetivoIluminacion;
  const ResultadosIluminacion *il = res->iluminacion;
  const ResultadosCalculo *primeros = il ? il->primeros : nullptr;
  const ResultadosCalculo *segundos = il ? il->segundos : nullptr;
  const std::string cumplido = TextoCadena(1724);
  const auto Uniformidad = [&](double altura, const ResultadosCalculo *plano) {
    const double u = plano ? plano->uniformidad : 0.0;
    std::string l = "\\tab \\tab " + FormateaC(TextoCadena(1750), altura) +
                    FormateaC(" \\tab %.2lf", o->uniformidadPlano);
    // Uniformity is maximum over minimum, so a lower figure is better: against an objective of 40,
    // a result of 35 passes and 45 is written in red.
    if (R2(u) <= R2(o->uniformidadPlano))
      l += FormateaC(" \\tab %.2lf (%s)", u, cumplido.c_str());
    else
      l += FormateaC(" \\tab \\cf%d %.2lf (%s) \\cf%d ", rojo, u, TextoCadena(1791), negro);
    Linea(l);
  };
  // `unidad` is a whole format, with its own tab, and must take exactly one double.
  const auto Cuenta = [&](int etiqueta, double objetivo, const char *unidad, int32_t cumplen, int32_t total) {
    Linea("\\tab \\tab " + std::string(TextoCadena(etiqueta)) + FormateaC(unidad, objetivo) + " \\tab " +
          Razon(cumplen, total, rojo, negro, false));
  };
  const auto Encabezado = [&](int texto, double antes) {
    Subrayado(true);
    Negrita(true);
    P(TextoCadena(texto), antes, 0.5);
    Subrayado(false);
    Negrita(false);
  };

  if (o && (Fijado(o->iluminanciaPlano) || Fijado(o->uniformidadPlano))) {
    Subrayado(true);
    P(TextoCadena(1748), 1.0, 0.5);
    Subrayado(false);
    Negrita(false);
    if (Fijado(o->iluminanciaPlano)) {
      // With a second plane, the plane that covers less gives the values.
      const bool segundo = segundos && Fijado(o->alturaSegundoPlano) &&
                           il->superficieCumpleSegunda < il->superficieCumplePrimera;
      // One choice selects both the covered and the total area, so the percentage and the m²
      // describe the same plane; on a tie the first is kept. `segundos` can only be non-null when
      // `il` is, which lets the test above read through `il`.
      const double cubierta =
          il ? (segundo ? il->superficieCumpleSegunda : il->superficieCumplePrimera) : 0.0;
      const double total = il ? (segundo ? il->superficieSegunda : il->superficiePrimera) : 0.0;
      // Nothing calculated: no percentage to give.
      const std::string porcentaje = total > 0.0 ? FormateaC("%4.1lf %%", 100.0 * cubierta / total) : "--";
      Linea("\\tab \\tab " + std::string(TextoCadena(1749)) +
            FormateaC(" \\tab %.2lf lx", o->iluminanciaPlano) + " \\tab " + porcentaje +
            FormateaC(" %s %4.1lf m²", TextoCadena(389), total));
    }
    if (Fijado(o->uniformidadPlano)) {
      Uniformidad(o->alturaPlano, primeros);
      if (Fijado(o->alturaSegundoPlano)) Uniformidad(o->alturaSegundoPlano, segundos);
    }
  }
  const int32_t N = res->numRecorridos;
  // Without routes the heading is left out too, so no ratio over a total of 0 is printed. With
  // routes but no lighting results, the counts are 0 and show in red.
  if (o && N > 0 &&
      (Fijado(o->minimoRecorridos) || Fijado(o->mediaRecorridos) || Fijado(o->uniformidadRecorridos))) {
    Encabezado(1751, 0.5);
    if (Fijado(o->minimoRecorridos))
      Cuenta(1749, o->minimoRecorridos, " \\tab %.2lf lx", il ? il->recorridosMinimo : 0, N);
    if (Fijado(o->mediaRecorridos))
      Cuenta(1835, o->mediaRecorridos, " \\tab %.2lf lx", il ? il->recorridosMedia : 0, N);
    if (Fijado(o->uniformidadRecorridos))
      Cuenta(1752, o->uniformidadRecorridos, " \\tab %.2lf", il ? il->recorridosUniformidad : 0, N);
  }
  const int32_t Pn = res->numPuntos;
  if (o && Pn > 0 && Fijado(o->iluminanciaPuntosSeguridad)) {
    Encabezado(1753, 0.5);
    Cuenta(1749, o->iluminanciaPuntosSeguridad, " \\tab %.2lf lx", il ? il->puntosCumplen : 0, Pn);
  }
  if (o && Fijado(o->lumenesM2)) {
    const double lm = primeros ? primeros->lumenesPorMetroCuadrado : 0.0;
    std::string l = FormateaC("\\tab \\b \\ul %s \\b0 \\ul0", TextoCadena(1754)) +
                    FormateaC("\\tab %.2lf lm / m²", o->lumenesM2);
    // Here the objective is a minimum, so the comparison runs the opposite way to the
    // uniformity's.
    if (R2(lm) >= R2(o->lumenesM2))
      l += FormateaC("\\tab %.2lf (%s)", lm, cumplido.c_str());
    else
      l += FormateaC("\\tab \\cf%d %.2lf (%s) \\cf%d", rojo, lm, TextoCadena(1791), negro);
    if (EscribeParrafoTabulado(l.c_str(), 0.5, 0.25) != RTF_OK) r = RTF_ERROR_ESCRITURA;
  }
  // Tab stops stay in force until cleared, and the next plan's block adds its own.
  BorraTabuladores();
  return r;
}

// Keeps only the plans with a signage objective, by their positions in the full list, since the
// block looks them up there: objectives on plans 0, 2 and 3 give {0, 2, 3}. With none, neither a
// page nor an index entry is made.
int InformeRTF::EscribeTituloResumenSennalizacion() {
  const std::vector<Resultados *> lista = ListaResultados();
  std::vector<int> indices;
  for (size_t i = 0; i < lista.size(); ++i)
    if (lista[i]->objetivoSennalizacion) indices.push_back(static_cast<int>(i));
  if (indices.empty()) return 0;
  if (InformeIndice *indice = ObtenIndice()) indice->AnnadeEntrada(nullptr, TextoCadena(1786), 33);
  return EscribeBloquesResumen(*this, indices, TextoCadena(1747), 6.4, -1, 1.8,
                               &InformeRTF::EscribeResumenSennalizacion);
}

int InformeRTF::EscribeResumenSennalizacion(int indice, double, double arriba, double, double) {
  const Resultados *res = ResultadoEn(indice);
  if (!res) return 0;
  int r = 0;
  const double C = (ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho()) * 0.5;
  const int rojo = ObtenIndiceColor(255, 0, 0), negro = ObtenIndiceColor(0, 0, 0);
  FuenteRTF *f = ObtenFuenteActual();
  const auto Tamanno = [&](int puntos) {
    if (f) f->PonTamanno(puntos);
  };
  const auto Estilo = [&](bool negrita, bool subrayado) {
    if (!f) return;
    f->PonNegrita(negrita);
    if (subrayado)
      f->PonSubrayado(true);
    else
      f->PonSubrayadoPalabras(false);
  };
  Tamanno(8);
  if (EscribeParrafo("", 0.5, 0, arriba - 1.0, 0, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  Tabla t(*this, r);
  EscribeCabeceraBloque(t, f, *res, C, 3.0, 4.5, true);

  const ResultadosSennalizacion *evac = Categoria(*res, "EVAC");
  const ResultadosSennalizacion *fire = Categoria(*res, "FIRE");
  const ResultadosSennalizacion *infor = Categoria(*res, "INFOR");
  // A heading is a table of its own, so it must be called with no other table open: after the
  // previous Termina and before the columns of the next one. It leaves bold and underline off.
  const auto Titulo = [&](int texto) {
    t.Columna("Abajo", "Izquierda", 0.5);
    t.Columna("Centro", "Izquierda", C - 1.0);
    t.Inicia();
    Estilo(true, true);
    t.Fila({"", TextoCadena(texto)}); // no underlined blank left of the margin
    t.Fila({"", ""});
    t.Termina();
    Estilo(false, false);
  };

  if (res->numSalidas > 0 || res->numRecorridos > 0 || res->numPuntos > 0) {
    Titulo(1755);
    // The widths 1.5 and C - 9.5 add up to C - 8.0, where the heading's objective column starts;
    // the 3.0 and 4.5 then repeat its last two columns.
    for (const auto &[v, ancho] :
         {std::pair{"Centro", 1.5}, {"Centro", C - 9.5}, {"Centro", 3.0}, {"Centro", 4.5}})
      t.Columna(v, "Izquierda", ancho);
    t.Inicia();
    // Exits and routes are counted from the EVAC results, points from FIRE. A negative count is
    // raised to 0 so that it cannot give a negative percentage.
    const struct {
      int32_t total;
      int etiqueta;
      int32_t cubiertos;
    } filas[] = {
        {res->numSalidas, 1756, evac ? std::max<int32_t>(evac->salidasVistas, 0) : 0},
        {res->numRecorridos, 1757, evac ? std::max<int32_t>(evac->recorridosCubiertos, 0) : 0},
        {res->numPuntos, 1758, fire ? std::max<int32_t>(fire->puntosCubiertos, 0) : 0},
    };
    for (const auto &fila : filas) {
      if (fila.total <= 0) continue;
      t.Fila({" ", TextoCadena(fila.etiqueta), " ", Razon(fila.cubiertos, fila.total, rojo, negro, false)});
      // The blank row in 4 pt is a narrow gap between rows; the size must go back to 8 for the
      // next text.
      Tamanno(4);
      t.Fila({"", "", "", ""});
      Tamanno(8);
    }
    t.Termina();
  }

  const ObjetivoSennalizacion *o = res->objetivoSennalizacion;
  // The title method passes only plans that have an objective; called for another plan, the block
  // ends after the coverage counts.
  if (!o) return r;
  // A category's value against the objective: blank without the category or the value; red when
  // it misses (below a minimum, above a maximum).
  const auto Valor = [&](const ResultadosSennalizacion *s, double ResultadosSennalizacion::*campo,
                         double objetivo, bool minimo) -> std::string {
    if (!s || EsIgual(s->*campo, -1.0)) return " ";
    const double v = s->*campo;
    const bool falla = minimo ? R2(v) < R2(objetivo) : R2(v) > R2(objetivo);
    return falla ? FormateaC("\\cf%d %.2lf \\cf%d", rojo, v, negro) : FormateaC("%.2lf", v);
  };
  // `palabra`: the string of "mínima", "máxima" or "mínimo", in the report's language.
  const auto Requisito = [&](double objetivo, int palabra, double ResultadosSennalizacion::*campo,
                             bool minimo) {
    // The member pointer lets one row read the same field from the three categories. The order
    // EVAC, FIRE, INFOR has to match the column titles written further down.
    t.Fila({" ", " ", FormateaC("%s = %.2lf", TextoCadena(palabra), objetivo),
            Valor(evac, campo, objetivo, minimo), Valor(fire, campo, objetivo, minimo),
            Valor(infor, campo, objetivo, minimo)});
  };
  const auto Etiqueta = [&](int texto) { t.Fila({" ", TextoCadena(texto), " ", " ", " ", " "}); };
  // Opens the six-column table the requirement rows need, the three of 1.5 sharing the 4.5 cm of
  // the heading's result column. Each call needs its own Termina.
  const auto Filas = [&] {
    t.Columna("Abajo", "Izquierda", 1.5);
    t.Columna("Centro", "Izquierda", C - 9.5);
    t.Columna("Abajo", "Izquierda", 3.0);
    for (int k = 0; k < 3; ++k) t.Columna("Centro", "Centro", 1.5);
    t.Inicia();
  };
  const bool hMin = Fijado(o->alturaMinimaRotulo), hMax = Fijado(o->alturaMaximaRotulo),
             techo = Fijado(o->distanciaTecho), entre = Fijado(o->distanciaEntreLuminariasRotulo),
             salida = Fijado(o->distanciaSalidaRotulo), punto = Fijado(o->distanciaPuntoSeguridadRotulo),
             lux = Fijado(o->iluminanciaRotuloExterno);
  // The category titles are written once, and only when at least one requirement row will follow.
  if (hMin || hMax || techo || entre || salida || punto || lux) {
    // C - 5.0 spans the margin, label and objective columns of the tables below, so the three
    // titles stand over their values.
    t.Columna("Centro", "Izquierda", C - 5.0);
    t.Columna("Abajo", "Centro", 1.5);
    t.Columna("Centro", "Centro", 1.5);
    t.Columna("Centro", "Centro", 1.5);
    t.Inicia();
    Estilo(true, false);
    t.Fila({" ", TextoCadena(1792), TextoCadena(1793), TextoCadena(1794)});
    Estilo(false, false);
    t.Termina();
  }
  if (hMin || hMax || techo) {
    Titulo(1759);
    Filas();
    if (hMin || hMax) Etiqueta(1654);
    if (hMin) Requisito(o->alturaMinimaRotulo, 1726, &ResultadosSennalizacion::alturaMinima, true);
    if (hMax) Requisito(o->alturaMaximaRotulo, 1728, &ResultadosSennalizacion::alturaMaxima, false);
    // The distance to the ceiling is a minimum, like the lowest height, while the distances in the
    // next group are maxima; the flag and the word string have to agree in each call.
    if (techo) {
      Etiqueta(1418);
      Requisito(o->distanciaTecho, 1726, &ResultadosSennalizacion::distanciaTecho, true);
    }
    t.Termina();
  }
  if (entre || salida || punto) {
    Titulo(1760);
    Filas();
    if (entre) {
      Etiqueta(1416);
      Requisito(o->distanciaEntreLuminariasRotulo, 1728, &ResultadosSennalizacion::distanciaEntreRotulos,
                false);
    }
    if (salida) {
      Etiqueta(1414);
      Requisito(o->distanciaSalidaRotulo, 1728, &ResultadosSennalizacion::distanciaSalidas, false);
    }
    if (punto) {
      Etiqueta(1415);
      Requisito(o->distanciaPuntoSeguridadRotulo, 1728, &ResultadosSennalizacion::distanciaPuntos, false);
    }
    t.Termina();
  }
  if (lux) {
    Titulo(1761);
    Filas();
    Etiqueta(1419);
    // String 1725 is the masculine "mínimo", where the heights and distances take the feminine
    // 1726.
    Requisito(o->iluminanciaRotuloExterno, 1725, &ResultadosSennalizacion::luxMinimo, true);
    t.Termina();
  }
  return r;
}
