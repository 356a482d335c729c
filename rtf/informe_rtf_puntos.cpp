// The safety points chapter: the plan with its numbered point objects and their table.
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/imagen_wmf.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/leyendas_informe.h"
#include "rtf/tabla_situacion_rtf.h"
#include "rtf/texto_rtf.h"

#include <string>

#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/redondeo.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"

namespace {

// Writes the safety points in two forms: a chapter with a plan page and a two-column table page,
// and a continuous form that two brands share, with picture, notes and table in turn. Both leave
// out test points, number the rest in list order and resolve objectives through the same helper.
// The current font belongs to the report, so it is set before the text that needs it. A table goes
// through columns, start, rows and end, and then the next grid begins. After a failure the writing
// goes on and the result code keeps it.
constexpr double kGradosPorRadian = 57.2957795131;

// The point's objective: its own when 0 or more, else the plan's at safety points when 0 or more,
// else none (-1).
double ObjetivoPunto(const PuntoSeguridad &p) {
  if (p.iluminanciaRequerida >= 0.0) return p.iluminanciaRequerida;
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  return o && o->iluminanciaPuntosSeguridad >= 0.0 ? o->iluminanciaPuntosSeguridad : -1.0;
}

// The font is selected first because the settings go to whichever font is current. All three are
// set together, so none carries over from earlier text.
void PonFuente(InformeRTF &i, const char *nombre, int puntos, bool negrita, bool subrayadoPalabras) {
  i.SeleccionaFuente(nombre);
  if (FuenteRTF *f = i.ObtenFuenteActual()) {
    f->PonTamanno(puntos);
    f->PonNegrita(negrita);
    f->PonSubrayadoPalabras(subrayadoPalabras);
  }
}

} // namespace

// The bracketed letter tells a vertical normal (1795) from the rest (1796) and turns red with its
// figure. An RTF colour lasts until the next \cf, so red cells must end by going back to negro.
std::string CeldaResultadoPunto(const PuntoSeguridad &p, int rojo, int negro) {
  const std::string letra = FormateaC("(%s)", TextoCadena(EsNormalPuntoVertical(&p) ? 1795 : 1796));
  const double objetivo = ObjetivoPunto(p);
  const bool hayObjetivo = objetivo >= 0.0;
  // A value of -1 marks a point without a result: it shows a dash, red if there was an objective
  // to meet.
  if (EsIgual(p.iluminanciaCalculada, -1.0))
    return hayObjetivo ? FormateaC("\\cf%d - %s \\cf%d", rojo, letra.c_str(), negro) : "- " + letra;
  // Both sides are rounded to the two decimals printed, so no cell turns red for a difference the
  // reader cannot see: 4.996 against 5.00 counts as met, 4.99 does not.
  if (hayObjetivo && RedondeaMultiplo(p.iluminanciaCalculada, 0.01) < RedondeaMultiplo(objetivo, 0.01))
    return FormateaC("\\cf%d %.2lf %s \\cf%d", rojo, p.iluminanciaCalculada, letra.c_str(), negro);
  return FormateaC("%.2lf %s", p.iluminanciaCalculada, letra.c_str());
}

int InformeRTF::EscribePuntosSeguridad() {
  int r = EscribeTituloPuntosSeguridad();
  if (const int t = EscribeTablaPuntosSeguridad(); t != 0) r = t;
  return r;
}

int InformeRTF::EscribeTituloPuntosSeguridad() {
  const Plano *plano = ObtenPlanoActual();
  const PaginaCapitulo pagina =
      AbrePaginaPlano(TextoCadena(1719), TextoCadena(1808), 5.7, 1, TextoCadena(1783));
  int r = pagina.resultado;
  const double W = pagina.ancho, B = pagina.alto;
  const double caja[4] = {0.5, W - 0.5, 1.5, B - 2.0};
  if (const int c = EscribeImagenPlanoJPEG(caja, ObtenBitmapsPlanoInformeRTF().creaBitmapPuntos); c != RTF_OK)
    r = c;
  // The symbols and names of the point kinds the plan holds, under the picture. Both pictures
  // hang on the page's closing paragraph, written after them: on the page of their title.
  const double arriba = (B - 2.0) + 0.2;
  const double leyenda[4] = {0.5, 15.5, arriba, arriba + 1.0};
  // The bitmap keeps the 15 to 1 shape of its box, or the symbols would be stretched: 1400 wide
  // gives 93.33, cut to 93.
  const auto alto = static_cast<int32_t>(1400.0 * 1.0 / 15.0);
  if (const int c = EscribeImagenJPEG(leyenda, CreaBitmapLeyendaSalidas(1400, alto, plano, "FIRE"));
      c != RTF_OK)
    r = c;
  if (EscribeSaltoLinea() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::EscribeTablaPuntosSeguridad() {
  const Plano *plano = ObtenPlanoActual();
  const PaginaCapitulo pagina = AbrePaginaPlano(TextoCadena(1719), TextoCadena(1808), 5.7, 2);
  int r = pagina.resultado;
  // The second column takes what is left. The other widths add up to 8.9 in all three grids below,
  // so the grids are equally wide and their edges meet. A pagina.ancho of 27 gives 4.1 here and 13
  // for the grid.
  const double c = pagina.ancho / 2.0 - 9.4;
  TablaSituacion t(*this, r);

  PonFuente(*this, "Arial", 8, false, false);
  // Three grids are stacked because the headings span different widths: 4.8 for the coordinates
  // title, then 3.6 + 1.2 for the units, then four columns of 1.2.
  for (const auto &[texto, ancho] :
       {std::pair{"Izquierda", 0.5}, {"Izquierda", c}, {"Centro", 4.8}, {"Centro", 1.8}, {"Centro", 1.8}})
    t.Columna("Centro", texto, ancho);
  t.Inicia();
  for (int k = 0; k < 3; ++k) t.Vacia(true);
  PonFuente(*this, "Arial", 8, true, true);
  t.Fila(true, {"", TextoCadena(131), TextoCadena(139), TextoCadena(386), TextoCadena(385)});
  PonFuente(*this, "Arial", 8, true, false);
  t.Vacia(true);
  t.Termina();

  PonFuente(*this, "Arial", 8, false, false);
  for (const auto &[texto, ancho] : {std::pair{"Izquierda", 0.5},
                                     {"Izquierda", c},
                                     {"Centro", 3.6},
                                     {"Centro", 1.2},
                                     {"Centro", 1.8},
                                     {"Centro", 1.8}})
    t.Columna("Centro", texto, ancho);
  t.Inicia();
  t.Fila(true, {"", "", "m.", "º", "lx", "lx"});
  t.Vacia(true);
  t.Termina();

  t.Columna("Centro", "Izquierda", 0.5);
  t.Columna("Centro", "Izquierda", c);
  for (int k = 0; k < 4; ++k) t.Columna("Centro", "Centro", 1.2);
  t.Columna("Centro", "Centro", 1.8);
  t.Columna("Centro", "Centro", 1.8);
  t.Inicia();
  t.Fila(true, {"", "", "x", "y", "h"});
  // Fila has filled five cells. The sixth is written apart because its g must be in the Symbol
  // font, where it shows as a gamma; two empty cells then complete the eight columns.
  PonFuente(*this, "Symbol", 8, false, false);
  if (EscribeCeldaCabecera(6, "g") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  PonFuente(*this, "Arial", 8, false, false);
  if (EscribeCeldaCabecera(7, "") != RTF_OK || EscribeCeldaCabecera(8, "") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  t.Vacia(true);
  const int rojo = ObtenIndiceColor(255, 0, 0), negro = ObtenIndiceColor(0, 0, 0);
  int k = 0;
  for (const PuntoSeguridad *p : Elementos<PuntoSeguridad>(plano ? plano->puntosSeguridad : nullptr)) {
    // Test points are skipped before k goes up, so the numbers have no gaps: if the second of
    // three is a test point, the others are 1 and 2.
    if (p->tipo == PUNTO_PRUEBA) continue;
    const double objetivo = ObjetivoPunto(*p);
    t.Fila(false, {"", FormateaC("%d", ++k), FormateaC("%.2lf", p->x), FormateaC("%.2lf", p->y),
                   FormateaC("%.2lf", p->alturaUso), FormateaC("%.2lf", p->orientacion * kGradosPorRadian),
                   objetivo >= 0.0 ? FormateaC("%.2lf", objetivo) : std::string("-"),
                   CeldaResultadoPunto(*p, rojo, negro)});
    t.Vacia(false);
  }
  t.Termina();
  return r;
}

int InformeRTF::EscribePlanoPuntosSeguridad() { return EscribePlanoPuntosSeguridadMarca(false); }

int InformeRTFKEMRO::EscribePlanoPuntosSeguridad() { return EscribePlanoPuntosSeguridadMarca(true); }

int InformeRTF::EscribePlanoPuntosSeguridadMarca(bool marcaKemro) {
  int r = 0;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const Plano *plano = ObtenPlanoActual();
  const double W = ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho();
  PonFuente(*this, "Tms Rmn", 20, true, false);
  Escribe(EscribeParrafo(TextoCadena(381), 0, 0, 2.0, 0.5, "Centro"));
  // Without a point of these three kinds the chapter is a title and a notice, with no picture or
  // table.
  if (!HayPuntoDeTipo(PUNTO_SEGURIDAD) && !HayPuntoDeTipo(PUNTO_EXTINTOR) &&
      !HayPuntoDeTipo(PUNTO_CUADRO_ELECTRICO)) {
    PonFuente(*this, "Tms Rmn", 20, false, false);
    Escribe(EscribeParrafo(TextoCadena(382), 0, 0, 3.0, 0, "Centro"));
    return r;
  }

  // The plan with its points; the second brand's spans the whole text width.
  const double izquierda = marcaKemro ? 0.0 : 0.5, derecha = marcaKemro ? W : W - 0.5;
  const double caja[4] = {izquierda, derecha, 5.0, 13.0};
  if (const int c = EscribeImagenGrabada(
          CreaImagenWMFPuntos(IMAGEN_EMF, MarcoImagenRTF(1500, izquierda, derecha, 5.0, 13.0)), caja);
      c != 0)
    r = c;

  // The notes as footnotes: the brand's disclaimer and (first brand) the catalogue's description.
  const auto Nota = [&](const std::string &texto, double antes) {
    PonFuente(*this, "Tms Rmn", 8, false, false);
    const std::string parrafo = std::string(TextoCadena(1026)) + FormateaNotaPie(texto.c_str());
    PonFuente(*this, "Tms Rmn", 12, false, false);
    Escribe(EscribeParrafo(parrafo.c_str(), 0.5, 0, antes, 0, "Izquierda"));
  };
  Nota(TextoCadena(marcaKemro ? 1204 : 1203), 0.1);
  if (!marcaKemro) {
    // The description is free text: unescaped, a brace or backslash in it would be read as RTF. A
    // missing description gives an empty note.
    const char *descripcion = ObtenDescripcionCatalogo();
    Nota(EscapaTextoRTF(descripcion ? descripcion : ""), 0);
  }

  PonFuente(*this, "Tms Rmn", 20, true, false);
  Escribe(EscribeParrafo(TextoCadena(383), 0, 0, marcaKemro ? 0.5 : 0.3, 0.5, "Centro"));
  Escribe(EscribeSaltoLinea());

  // Titles, units and coordinate names, then one row per point (test points left out).
  TablaSituacion t(*this, r);
  t.Columna("Arriba", "Derecha", 3.0);
  // The three grids are each 15 wide so that their edges meet: 3 + 6 + 2.5 + 3.5 here, with the 6
  // split below into 4.5 + 1.5 and then into four of 1.5.
  for (double ancho : {6.0, 2.5, 3.5}) t.Columna("Arriba", "Centro", ancho);
  t.Inicia();
  PonFuente(*this, "Tms Rmn", 12, true, true);
  t.Vacia(false);
  PonFuente(*this, "Tms Rmn", 8, false, false);
  const std::string notaResultado =
      FormateaNotaPie((std::string(TextoRecurso("NOTA_INFORME_PTOSEG_SUPERFICIE")) + " \\par " +
                       TextoRecurso("NOTA_INFORME_MEDIDAS"))
                          .c_str());
  PonFuente(*this, "Tms Rmn", 12, true, true);
  t.Fila(false, {TextoCadena(131), TextoCadena(139), TextoCadena(386), TextoCadena(385) + notaResultado});
  t.Termina();

  t.Columna("Arriba", "Derecha", 3.0);
  for (double ancho : {4.5, 1.5, 2.5, 3.5}) t.Columna("Arriba", "Centro", ancho);
  t.Inicia();
  PonFuente(*this, "Tms Rmn", 10, false, false);
  t.Fila(false, {" ", "(m.)", "(º)", "(lx.)", "(lx.)"});
  t.Vacia(false, " ");
  t.Termina();

  t.Columna("Centro", "Derecha", 3.0);
  for (int k = 0; k < 4; ++k) t.Columna("Centro", "Centro", 1.5);
  t.Columna("Centro", "Centro", 2.5);
  t.Columna("Centro", "Izquierda", 3.5);
  t.Inicia();
  PonFuente(*this, "Tms Rmn", 12, true, false);
  t.Fila(false, {" ", "x", "y", "h"});
  PonFuente(*this, "Symbol", 12, true, false);
  Escribe(EscribeCelda(5, "g"));
  PonFuente(*this, "Tms Rmn", 12, true, false);
  Escribe(EscribeCelda(6, " "));
  Escribe(EscribeCelda(7, " "));
  t.Vacia(false, " ");
  PonFuente(*this, "Tms Rmn", 12, false, false);
  int k = 0;
  for (const PuntoSeguridad *p : Elementos<PuntoSeguridad>(plano ? plano->puntosSeguridad : nullptr)) {
    if (p->tipo == PUNTO_PRUEBA) continue;
    // The angle is given just for points with a vertical normal, in whole degrees: %.lf has
    // precision zero, so 1.5708 radians reads 90. Results have no red in this table, and a
    // negative one prints as dashes.
    const bool vertical = EsNormalPuntoVertical(p);
    const double objetivo = ObjetivoPunto(*p);
    t.Fila(false, {FormateaC("%d", ++k), FormateaC("%.2lf", p->x), FormateaC("%.2lf", p->y),
                   FormateaC("%.2lf", p->alturaUso),
                   vertical ? FormateaC("%.lf", p->orientacion * kGradosPorRadian) : std::string("-"),
                   objetivo >= 0.0 ? FormateaC("%.2lf", objetivo) : std::string("----"),
                   p->iluminanciaCalculada >= 0.0
                       ? FormateaC("%.2lf (%s)", p->iluminanciaCalculada, TextoCadena(vertical ? 1323 : 1322))
                       : std::string("----")});
    t.Vacia(false, " ");
  }
  t.Termina();
  return r;
}
