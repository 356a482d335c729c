// The summaries that close the project report: for every calculated plan a block setting its
// lighting objectives beside its results, and for every plan with a signage objective a block
// with the signs' coverage, heights, distances and illuminance per category; two blocks to a
// landscape page. A result that misses its objective is written in red.
#include "report/informe.h"

#include "calculation/rejilla_calculo.h"
#include "calculation/resultados.h"
#include "core/comprobar_valores.h"
#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"
#include "core/redondeo.h"
#include "core/tabla_cadenas.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// -1.0 is the mark of an objective that was never set; other negative values count as set here, so
// several rows below also test the sign.
bool FijadoResumen(double valor) { return !EsIgual(valor, -1.0); }
// Applied to both sides of a comparison, so that a verdict agrees with the two decimals printed.
double R2(double valor) { return RedondeaMultiplo(valor, 0.01); }

// One piece of the text (the rest that does not fit is not printed).
void Escribe(ContextoDispositivo &dc, int32_t x, int32_t y, const std::string &texto, int32_t derecha) {
  (void)EscribeTextoAlineado(dc, x, y, texto.c_str(), derecha, 0); // the rest is cut by design
}

// The previous colour is put back, so a red result does not tint the text written after it.
void EscribeColor(ContextoDispositivo &dc, int32_t x, int32_t y, const std::string &texto, int32_t derecha,
                  COLORREF color) {
  const COLORREF anterior = dc.PonColorTexto(color);
  Escribe(dc, x, y, texto, derecha);
  dc.PonColorTexto(anterior);
}

// Every piece of the text, each one line lower; the number of lines written.
int EscribeEntero(ContextoDispositivo &dc, int32_t x, int32_t y, const std::string &texto, int32_t derecha) {
  const int32_t h = ObtenAltoTexto(dc);
  int lineas = 0;
  for (const char *resto = texto.c_str(); resto && *resto; ++lineas)
    resto = EscribeTextoAlineado(dc, x, y - lineas * h, resto, derecha, 0);
  // Empty text still counts as one line, which keeps the callers' (lines - 1) * h from going
  // negative.
  return std::max(lineas, 1);
}

// "c de n (p %) cumplido" with the counted value kept within 0..n, so that p never passes 100.
std::string Razon(int32_t cumplen, int32_t total, double *porcentaje) {
  // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow. A
  // count of 5 out of 3 becomes 3 of 3, 100 %.
  cumplen = std::clamp<int32_t>(cumplen, 0, std::max<int32_t>(total, 0));
  const double p = total > 0 ? 100.0 * cumplen / total : 0.0;
  // The caller gets the unrounded figure, while the text shows no decimals: 299 of 300 reads "100
  // %" but is still below 100 for the caller's colour test.
  if (porcentaje) *porcentaje = p;
  return FormateaC("%d %s %d (%.0lf %%) %s", cumplen, TextoCadena(389), total, p, TextoCadena(1724));
}

// Returns the first entry whose category matches in any letter case, skipping entries without one.
// The result is null when there is no match, and callers have to test for it.
const ResultadosSennalizacion *Categoria(const Resultados &r, const char *categoria) {
  for (const ResultadosSennalizacion *s : Elementos<const ResultadosSennalizacion>(r.sennalizacion))
    if (s && s->categoria && IgualSinMayusculas(*s->categoria, categoria)) return s;
  return nullptr;
}

// The pages of a summary: the header without a plan, the title box, two blocks per page.
class PaginasResumen {
public:
  // Building the object already prints: it opens the first page with its header, title and index
  // entry. Do any check that could cancel the summary before constructing it.
  PaginasResumen(Informe &informe, int titulo, int32_t anchoTitulo, int entradaIndice)
      : informe_(informe), titulo_(TextoCadena(titulo)), anchoTitulo_(anchoTitulo),
        fuenteTitulo_("Arial", -5 * informe.UnidadesMm(), 0) {
    informe_.CambiaOrientacion('H');
    informe_.FuentePequenna()->Selecciona(&informe_.Dc());
    informe_.EmpiezaPagina();
    // The number is taken once and used for both the page header and the index, so the two agree.
    const int32_t pagina = Cabecera();
    informe_.Indice().AnnadeEntrada(nullptr, TextoCadena(entradaIndice), pagina);
    Titulo();
    const int32_t u = informe.UnidadesMm();
    informe.CalculaBloquesTabla(bloques_);
    // Whole millimetres, with the remainder dropped; the summaries derive their column positions
    // from this width.
    ancho_ = (bloques_[0].right - bloques_[0].left) / u;
  }
  // Destruction does not close the open page; Termina has to be called after the last block.
  ~PaginasResumen() = default;
  // A copy would keep its own count of used blocks while printing on the same pages.
  PaginasResumen(const PaginasResumen &) = delete;
  PaginasResumen &operator=(const PaginasResumen &) = delete;

  int32_t AnchoMm() const { return ancho_; }
  // The block of the next entry: the right one after a left one, else the left one of a new page.
  RECT Siguiente() {
    // The page changes only when a third block is asked for, so an even number of blocks leaves no
    // blank page behind. Calls 1 and 2 get blocks 0 and 1 of the page opened by the constructor;
    // call 3 opens a page and gets block 0 again.
    if (usados_ > 0 && usados_ % 2 == 0) {
      informe_.AcabaPagina();
      informe_.EmpiezaPagina();
      (void)Cabecera(); // the index has its entry
      Titulo();
    }
    // The rectangle is handed out as a copy, so callers may move its top without disturbing later
    // pages.
    return bloques_[usados_++ % 2];
  }
  // Refers to the block last handed out, so it is meaningful only after Siguiente: after the
  // second call usados_ is 2 and (2 - 1) % 2 gives 1, the right block.
  bool Derecho() const { return usados_ > 0 && (usados_ - 1) % 2 == 1; }
  void Termina() { informe_.AcabaPagina(); }

private:
  int32_t Cabecera() {
    const Proyecto *proyecto = ObtenProyecto();
    const int32_t pagina = informe_.TomaNumPagina();
    informe_.ImprimeCabeceraPlano(proyecto ? proyecto->nombre.c_str() : "", nullptr, pagina);
    return pagina;
  }
  void Titulo() { informe_.ImprimeBloqueTitulo(fuenteTitulo_, titulo_.c_str(), anchoTitulo_, -1); }

  Informe &informe_;
  std::string titulo_;
  int32_t anchoTitulo_;
  TipoFuente fuenteTitulo_;
  RECT bloques_[2]{};
  int32_t ancho_ = 0;
  int usados_ = 0;
};

// The header row of both summaries; `objetivos` and `resultados` are the column pairs of the two
// headings.
void CabeceraResumen(Informe &informe, RECT &r, const int32_t *c, bool separador, const char *plano,
                     int objetivos, int resultados, int finResultados) {
  ContextoDispositivo &dc = informe.Dc();
  const int32_t u = informe.UnidadesMm();
  const auto X = [&](int i) { return r.left + c[i] * u; };
  TipoFuente *f = informe.FuentePequenna();
  f->Selecciona(&dc);
  f->PonPeso(700);
  const int32_t h = ObtenAltoTexto(dc);
  const int32_t y = r.top;
  int32_t y0 = y;
  // A name that wraps starts higher and grows upwards, away from the rule below: one measured at
  // three lines starts 2 * h above y.
  if (plano) y0 = y + (CuentaLineasTexto(dc, X(0), plano, X(1)) - 1) * h;
  Escribe(dc, X(0), y0, TextoCadena(117), X(1));
  // The name's first piece goes on from where the label ended; the loop sends the following pieces
  // back to X(0). A null name skips the loop and leaves the label alone.
  int32_t x = ObtenXCursorTexto();
  f->PonPeso(400);
  for (const char *resto = plano; resto && *resto; y0 -= h, x = X(0))
    resto = EscribeTextoAlineado(dc, x, y0, resto, X(1), 0);
  f->PonPeso(700);
  Escribe(dc, X(objetivos), y, TextoCadena(364), X(objetivos + 1));
  Escribe(dc, X(resultados), y, TextoCadena(365), X(finResultados));
  LineaInforme(dc, r.left, y - 3 * u, r.right, y - 3 * u);
  if (separador) {
    const auto xs = static_cast<int32_t>((informe.CuerpoIzquierda() + informe.CuerpoDerecha()) / 2.0);
    LineaInforme(dc, xs, y + 2 * u, xs, r.bottom);
  }
  f->PonPeso(400);
  // r is the caller's rectangle, so the block printed next starts below this header.
  r.top -= 9 * u;
}

// A section title in bold, underlined.
void TituloSeccion(Informe &informe, int32_t x, int32_t y, int texto, int32_t derecha) {
  // Weight and underline are reset on leaving, because the rows that follow use the same font
  // object.
  TipoFuente *f = informe.FuentePequenna();
  f->PonPeso(700);
  f->PonSubrayado(1);
  Escribe(informe.Dc(), x, y, FormateaC("%s", TextoCadena(texto)), derecha);
  f->PonSubrayado(0);
  f->PonPeso(400);
}

// Labels run from c[2] to c[1], objectives from c[3] to c[4] and results from c[5] to c[6], while
// y walks down from the top left by the header. The header is already on the page when this
// returns early for a missing objective or result.
void BloqueIluminacion(Informe &informe, RECT r, const int32_t (&c)[7], const Resultados &res) {
  ContextoDispositivo &dc = informe.Dc();
  const int32_t u = informe.UnidadesMm();
  const auto X = [&](int i) { return r.left + c[i] * u; };
  const ObjetivoIluminacion *o = res.objetivoIluminacion;
  const ResultadosIluminacion *il = res.iluminacion;
  if (!o || !il) return; // nothing to set against each other
  // Stands in for a missing first or second calculation, so the rows below can read their values
  // without testing pointers.
  const ResultadosCalculo vacio{};
  const ResultadosCalculo &primeros = il->primeros ? *il->primeros : vacio;
  const ResultadosCalculo &segundos = il->segundos ? *il->segundos : vacio;
  int32_t y = r.top;
  const auto Seccion = [&](int texto) {
    y -= 5 * u;
    TituloSeccion(informe, X(0), y, texto, X(1));
    y -= 7 * u;
  };
  const auto Fila = [&](const std::string &etiqueta, const std::string &objetivo,
                        const std::string &resultado,
                        int color) { // color: -1 unchanged, 0 black, 1 red
    Escribe(dc, X(2), y, etiqueta, X(1));
    Escribe(dc, X(3), y, objetivo, X(4));
    if (color < 0)
      Escribe(dc, X(5), y, resultado, X(6));
    else
      EscribeColor(dc, X(5), y, resultado, X(6), color ? kRojoInforme : kNegroInforme);
    y -= 5 * u;
  };
  const auto Cumplido = [](bool cumple) { return TextoCadena(cumple ? 1724 : 1791); };

  Seccion(1748);
  {
    // With a second plane set, the row reports whichever plane has the smaller complying area.
    // With 80 m² on the first and 60 m² on the second, the second is shown.
    const bool segundo =
        FijadoResumen(o->alturaSegundoPlano) && il->superficieCumpleSegunda < il->superficieCumplePrimera;
    const double cubierta = segundo ? il->superficieCumpleSegunda : il->superficieCumplePrimera;
    // The total comes from the same plane as the covered area; mixing planes would give a
    // meaningless percentage.
    const double total = segundo ? il->superficieSegunda : il->superficiePrimera;
    // Nothing measured: no percentage to give.
    const std::string porcentaje = total > 0.0 ? FormateaC("%4.1lf %%", 100.0 * cubierta / total) : "--";
    Fila(TextoCadena(1749), o->iluminanciaPlano < 0 ? "--" : FormateaC("%.2lf lx", o->iluminanciaPlano),
         porcentaje + FormateaC(" %s %4.1lf m²", TextoCadena(389), total), -1);
  }
  {
    // Uniformity passes when it does not exceed its objective. A negative objective shows "--" and
    // the result passes.
    const bool cumple = R2(o->uniformidadPlano) < 0 || R2(primeros.uniformidad) <= R2(o->uniformidadPlano);
    Fila(FormateaC(TextoCadena(1750), o->alturaPlano),
         o->uniformidadPlano < 0 ? "--" : FormateaC("%.2lf", o->uniformidadPlano),
         FormateaC("%.2lf (%s)", primeros.uniformidad, Cumplido(cumple)), cumple ? 0 : 1);
  }
  if (FijadoResumen(o->alturaSegundoPlano)) {
    // For the second plane an objective of zero also counts as none: it shows "--" and passes.
    const bool cumple = R2(o->uniformidadPlano) <= 0 || R2(segundos.uniformidad) <= R2(o->uniformidadPlano);
    Fila(FormateaC(TextoCadena(1750), o->alturaSegundoPlano),
         o->uniformidadPlano <= 0 ? "--" : FormateaC("%.2lf", o->uniformidadPlano),
         FormateaC("%.2lf (%s)", segundos.uniformidad, Cumplido(cumple)), cumple ? 0 : 1);
  }
  const int32_t N = res.numRecorridos;
  // The section title appears only when at least one of its three rows will follow.
  if (N > 0 && (o->minimoRecorridos >= 0 || o->mediaRecorridos >= 0 || o->uniformidadRecorridos >= 0)) {
    Seccion(1751);
    const auto Recorridos = [&](int etiqueta, double objetivo, const char *formato, int32_t cumplen) {
      double p = 0;
      const std::string t = Razon(cumplen, N, &p);
      // A single route that misses the objective turns the row red.
      Fila(TextoCadena(etiqueta), FormateaC(formato, objetivo), t, p < 100.0 ? 1 : 0);
    };
    if (o->minimoRecorridos >= 0) Recorridos(1749, o->minimoRecorridos, "%.2lf lx", il->recorridosMinimo);
    if (o->mediaRecorridos >= 0) Recorridos(1835, o->mediaRecorridos, "%.2lf lx", il->recorridosMedia);
    if (o->uniformidadRecorridos >= 0)
      Recorridos(1752, o->uniformidadRecorridos, "%.2lf", il->recorridosUniformidad);
  }
  if (res.numPuntos > 0 && o->iluminanciaPuntosSeguridad >= 0) {
    Seccion(1753);
    const double objetivo = o->iluminanciaPuntosSeguridad;
    double p = 0;
    const std::string t = Razon(il->puntosCumplen, res.numPuntos, &p);
    // A zero objective prints "--" in both columns and stays black, since there is nothing to
    // judge.
    Fila(TextoCadena(1749), objetivo == 0 ? "--" : FormateaC("%.2lf lx", objetivo), objetivo == 0 ? "--" : t,
         objetivo > 0 && p < 100.0 ? 1 : 0);
  }
  // Title and values share one line, as TituloSeccion leaves y where it was. Here more is better,
  // and an objective of zero or less passes.
  if (FijadoResumen(o->lumenesM2)) {
    y -= 5 * u;
    TituloSeccion(informe, X(0), y, 1754, X(1));
    const double lm = primeros.lumenesPorMetroCuadrado;
    const bool cumple = o->lumenesM2 <= 0 || R2(lm) >= R2(o->lumenesM2);
    Escribe(dc, X(3), y, o->lumenesM2 <= 0 ? "--" : FormateaC("%.2lf lm / m²", o->lumenesM2), X(4));
    EscribeColor(dc, X(5), y, FormateaC("%.2lf (%s)", lm, Cumplido(cumple)), X(6),
                 cumple ? kNegroInforme : kRojoInforme);
  }
}

// Prints coverage first, then the sections on heights, distances and illuminance. Every step
// lowers y by what it wrote, so a missing row or section leaves no gap.
void BloqueSennalizacion(Informe &informe, RECT r, const int32_t (&c)[12], const Resultados &res) {
  ContextoDispositivo &dc = informe.Dc();
  const int32_t u = informe.UnidadesMm();
  const auto X = [&](int i) { return r.left + c[i] * u; };
  const int32_t h = ObtenAltoTexto(dc);
  // The order fixes the result columns: entry k is written between c[5 + 2k] and c[6 + 2k], under
  // heading 1792 + k.
  const ResultadosSennalizacion *categorias[3] = {Categoria(res, "EVAC"), Categoria(res, "FIRE"),
                                                  Categoria(res, "INFOR")};
  int32_t y = r.top;

  const int32_t salidas = std::max<int32_t>(res.numSalidas, 0);
  if (salidas > 0 || res.numRecorridos > 0 || res.numPuntos > 0) {
    y -= 5 * u;
    TituloSeccion(informe, X(0), y, 1755, X(1));
    y -= 6 * u;
    // Exits and routes are read from the first category and points from the second. A missing
    // category counts as nothing covered, so its row shows 0 % in red.
    const struct {
      int etiqueta;
      int32_t cubiertos, total;
    } filas[] = {
        {1756, categorias[0] ? categorias[0]->salidasVistas : 0, salidas},
        {1757, categorias[0] ? categorias[0]->recorridosCubiertos : 0, res.numRecorridos},
        {1758, categorias[1] ? categorias[1]->puntosCubiertos : 0, res.numPuntos},
    };
    bool alguna = false;
    for (const auto &f : filas) {
      if (f.total <= 0) continue;
      alguna = true;
      const int a = EscribeEntero(dc, X(0) + 10 * u, y, TextoCadena(f.etiqueta), X(1));
      double p = 0;
      const std::string t = Razon(f.cubiertos, f.total, &p);
      const COLORREF anterior = dc.PonColorTexto(p < 100.0 ? kRojoInforme : kNegroInforme);
      const int b = EscribeEntero(dc, X(4), y, t, X(11));
      dc.PonColorTexto(anterior);
      // The taller of label and ratio sets the step: with a label of two lines and a ratio of one,
      // y drops by h plus 5 mm.
      y -= (std::max(a, b) - 1) * h + 5 * u;
    }
    if (alguna) y -= 3 * u;
  }

  const ObjetivoSennalizacion *o = res.objetivoSennalizacion;
  if (!o) return;
  // Each flag says whether its objective was set; together they decide which headings, sections
  // and rows appear.
  const bool hMin = o->alturaMinimaRotulo != -1.0, hMax = o->alturaMaximaRotulo != -1.0,
             techo = o->distanciaTecho != -1.0, entre = o->distanciaEntreLuminariasRotulo != -1.0,
             salida = o->distanciaSalidaRotulo != -1.0, punto = o->distanciaPuntoSeguridadRotulo != -1.0,
             lux = o->iluminanciaRotuloExterno != -1.0;
  TipoFuente *f = informe.FuentePequenna();
  // The category headings do not move y, so they stand on the same line as the first section's
  // title, and they are skipped when no section will follow.
  if (hMin || hMax || techo || entre || salida || punto || lux) {
    f->PonPeso(700);
    for (int k = 0; k < 3; ++k)
      Escribe(dc, X(5 + 2 * k), y, FormateaC("%s", TextoCadena(1792 + k)), X(6 + 2 * k));
    f->PonPeso(400);
  }
  const auto Seccion = [&](int texto) {
    TituloSeccion(informe, X(0), y, texto, X(1));
    y -= 6 * u;
  };
  // Drops below all its lines plus 2 mm, so the value line starts under the label and not beside
  // it.
  const auto Etiqueta = [&](int texto) {
    const int n = EscribeEntero(dc, X(0) + 10 * u, y, TextoCadena(texto), X(1));
    y -= n * h + 2 * u;
  };
  int lineasMinima = 1;
  // The value line: the objective, and each category's value against it (none without a field).
  const auto Valores = [&](int palabra, double objetivo, double ResultadosSennalizacion::*campo, bool minimo,
                           int lineasAntes) {
    const int n = EscribeEntero(dc, X(2), y, FormateaC("%s = %.2lf", TextoCadena(palabra), objetivo), X(3));
    // A null member pointer prints the objective alone, without any category values.
    for (int k = 0; campo && k < 3; ++k) {
      const ResultadosSennalizacion *s = categorias[k];
      if (!s || EsIgual(s->*campo, -1.0)) continue;
      const double v = s->*campo;
      if (campo == &ResultadosSennalizacion::luxMinimo && v < 0) {
        Escribe(dc, X(5 + 2 * k), y, "--", X(6 + 2 * k)); // not calculated: no verdict
        continue;
      }
      // minimo selects the direction: true requires at least the objective, false at most. With an
      // objective of 2.00, a value of 2.50 passes as a minimum and fails as a maximum.
      const bool cumple = minimo ? v >= objetivo : v <= objetivo;
      EscribeColor(dc, X(5 + 2 * k), y, FormateaC("%.2lf", v), X(6 + 2 * k),
                   cumple ? kNegroInforme : kRojoInforme);
    }
    // The step uses the larger of this row's line count and the one passed in, so a caller passing
    // 1 gets the row's own height.
    const int lineas = std::max(n, lineasAntes);
    y -= (lineas - 1) * h + 5 * u;
    return n;
  };
  if (hMin || hMax || techo) {
    Seccion(1759);
    // The minimum and maximum heights share this one label, so it is written when either of them
    // is set.
    if (hMin || hMax) Etiqueta(1654);
    if (hMin)
      lineasMinima = Valores(1726, o->alturaMinimaRotulo, &ResultadosSennalizacion::alturaMinima, true, 1);
    if (hMax)
      (void)Valores(1728, o->alturaMaximaRotulo, &ResultadosSennalizacion::alturaMaxima, false,
                    lineasMinima); // lines used above
    if (techo) {
      Etiqueta(1418);
      (void)Valores(1726, o->distanciaTecho, &ResultadosSennalizacion::distanciaTecho, true,
                    1); // last of its section
    }
  }
  if (entre || salida || punto) {
    Seccion(1760);
    if (entre) {
      Etiqueta(1416);
      (void)Valores(1728, o->distanciaEntreLuminariasRotulo, nullptr, false, 1); // never a value
    }
    if (salida) {
      Etiqueta(1414);
      (void)Valores(1728, o->distanciaSalidaRotulo, &ResultadosSennalizacion::distanciaSalidas, false,
                    1); // its own
    }
    if (punto) {
      Etiqueta(1415);
      (void)Valores(1728, o->distanciaPuntoSeguridadRotulo, &ResultadosSennalizacion::distanciaPuntos, false,
                    1); // its own
    }
  }
  if (lux) {
    Seccion(1761);
    Etiqueta(1419);
    (void)Valores(1725, o->iluminanciaRotuloExterno, &ResultadosSennalizacion::luxMinimo, true,
                  1); // the last
  }
}

} // namespace

// Columns 3 to 4 carry the objectives heading and 5 to 6 the results heading.
void Informe::ImprimeCabeceraResumenIluminacion(RECT &bloque, const int32_t *columnas, bool separador,
                                                const char *plano) {
  CabeceraResumen(*this, bloque, columnas, separador, plano, 3, 5, 6);
}

// The objectives heading spans columns 2 to 3; the results heading runs from column 4 to 11,
// across all three categories.
void Informe::ImprimeCabeceraResumenSennalizacion(RECT &bloque, const int32_t *columnas, bool separador,
                                                  const char *plano) {
  CabeceraResumen(*this, bloque, columnas, separador, plano, 2, 4, 11);
}

void Informe::ImprimeResumenIluminacion() {
  // The first page is opened here, before the loop, so an empty list of results still prints a
  // titled page.
  PaginasResumen paginas(*this, 1746, 80, 1785);
  const int32_t W = paginas.AnchoMm();
  // Positions in millimetres from the block's left edge, not in ascending order: c[2] is the
  // indent of the row labels. A width of 120 gives 0, 57, 12, 62, 82, 85, 120.
  const int32_t c[7] = {0, W - 63, 12, W - 58, W - 38, W - 35, W};
  for (Resultados *res : Elementos<Resultados>(ObtenListaResultados())) {
    if (!res) continue;
    RECT r = paginas.Siguiente();
    // The header starts 90 mm above the block's bottom whatever the block's height, which leaves
    // the room above for a plan name that wraps upwards.
    r.top = r.bottom + 90 * UnidadesMm();
    const std::string plano = res->nombrePlano.value_or("");
    ImprimeCabeceraResumenIluminacion(r, c, paginas.Derecho(), res->nombrePlano ? plano.c_str() : nullptr);
    BloqueIluminacion(*this, r, c, *res);
  }
  paginas.Termina();
}

void Informe::ImprimeResumenSennalizacion() {
  bool alguno = false;
  // This scan has to come before PaginasResumen, whose constructor prints at once; with no signage
  // objective there is then neither a page nor an index entry.
  for (const Resultados *res : Elementos<const Resultados>(ObtenListaResultados()))
    alguno = alguno || (res && res->objetivoSennalizacion);
  if (!alguno) return;
  PaginasResumen paginas(*this, 1747, 73, 1786);
  const int32_t W = paginas.AnchoMm();
  // Each category gets 10 mm, in the pairs 5-6, 7-8 and 9-10, and c[11] ends the results heading.
  // A width of 120 puts them at 85-95, 98-108 and 111-121.
  const int32_t c[12] = {0, W - 75, W - 70, W - 45, W - 35, W - 35, W - 25, W - 22, W - 12, W - 9, W + 1, W};
  for (Resultados *res : Elementos<Resultados>(ObtenListaResultados())) {
    // The same condition as the scan above, so the page already opened receives at least one
    // block.
    if (!res || !res->objetivoSennalizacion) continue;
    RECT r = paginas.Siguiente();
    const std::string plano = res->nombrePlano.value_or("");
    ImprimeCabeceraResumenSennalizacion(r, c, paginas.Derecho(), res->nombrePlano ? plano.c_str() : nullptr);
    BloqueSennalizacion(*this, r, c, *res);
  }
  paginas.Termina();
}
