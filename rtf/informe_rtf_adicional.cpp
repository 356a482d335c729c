// The additional information chapter that follows the cover: up to four notes (the catalogue
// used, the lighting objectives, the axes and angles of the luminaires, the commissioning of the
// installation), two to a landscape page, one per text column; its single-column form; and the
// commissioning texts. The program's own texts may carry control words and are written as they
// are; the observations of the user are escaped.
#include <string>
#include <string_view>
#include <vector>

#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/observaciones.h"
#include "core/opciones_informe.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "platform/formato.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/texto_rtf.h"

namespace {

// The lines of a text cut at its line feeds, carriage returns removed; a line feed at the very
// end starts no further line. An empty text has no line.
std::vector<std::string> Lineas(std::string_view texto) {
  // Carriage returns go first, so a text with CR LF line ends is cut like one with LF alone:
  // "a\r\n\r\nb\n" gives "a", "" and "b". Blank lines inside the text are kept as empty strings,
  // and the callers turn them into empty paragraphs.
  std::string limpio;
  for (char c : texto)
    if (c != '\r') limpio += c;
  std::vector<std::string> lineas;
  size_t inicio = 0;
  while (inicio < limpio.size()) {
    const size_t fin = limpio.find('\n', inicio);
    if (fin == std::string::npos) {
      lineas.push_back(limpio.substr(inicio));
      break;
    }
    lineas.push_back(limpio.substr(inicio, fin - inicio));
    inicio = fin + 1;
  }
  return lineas;
}

// The project's observations when the report shows them (option word 20): its lines, escaped.
std::vector<std::string> LineasObservaciones(const OpcionesInforme &o) {
  // With the option off the observations are not even read. This case, a text that cannot be had
  // and an empty text all give an empty list, which the callers take as the sign to leave the
  // heading out too.
  if (o.opcion[20] == 0) return {};
  const std::optional<std::string> texto = LeeObservaciones(ObtenDirTrabajo());
  if (!texto) return {};
  std::vector<std::string> lineas = Lineas(*texto);
  // Escaping comes after the cut, line by line, so that Lineas works on the user's raw text and
  // the "\\par " the callers add later stays a control word.
  for (std::string &l : lineas) l = EscapaTextoRTF(l);
  return lineas;
}

} // namespace

// The heading's phrase between quotes in red, quotes included, the rest black. With `comillasBajas`
// an opening quote may also be the low double quote and a closing one the left double quote.
// Without a whole quoted phrase the text is black throughout.
std::string ColoreaFraseEntreComillas(std::string_view texto, int rojo, int negro, bool comillasBajas) {
  // Both marks take several bytes in UTF-8, so positions and lengths here are bytes and each
  // mark's own size is kept with it. The text must be in the same encoding as these literals for
  // them to be found.
  static constexpr std::string_view kBaja = "\u201E", kAlta = "\u201C";
  size_t abre = std::string_view::npos, largoAbre = 1;
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '"') {
      abre = i;
      break;
    }
    // Near the end of the text substr gives a shorter piece, which simply compares unequal, so no
    // separate length check is needed.
    if (comillasBajas && texto.substr(i, kBaja.size()) == kBaja) {
      abre = i;
      largoAbre = kBaja.size();
      break;
    }
  }
  if (abre == std::string_view::npos) return std::string(texto);
  size_t cierra = std::string_view::npos, largoCierra = 1;
  // The search starts after the whole opening mark; otherwise a straight quote, which both opens
  // and closes, would be found as its own end. The kinds may be mixed: a low quote can be closed
  // by a straight one.
  for (size_t i = abre + largoAbre; i < texto.size(); ++i) {
    if (texto[i] == '"') {
      cierra = i;
      break;
    }
    if (comillasBajas && texto.substr(i, kAlta.size()) == kAlta) {
      cierra = i;
      largoCierra = kAlta.size();
      break;
    }
  }
  // An opening mark with no closing one gets no colour words at all, so the text keeps the colour
  // in force where it is written.
  if (cierra == std::string_view::npos) return std::string(texto);
  const size_t fin = cierra + largoCierra;
  // The first phrase alone is coloured. With red 3 and black 1, the text Pulse "Test" ya has abre
  // 6, cierra 11 and fin 12, and becomes Pulse \cf3 "Test"\cf1  ya. The space that ends each \cf
  // word is swallowed by the RTF reader, so the spacing of the text does not change.
  return std::string(texto.substr(0, abre)) + FormateaC("\\cf%d ", rojo) +
         std::string(texto.substr(abre, fin - abre)) + FormateaC("\\cf%d ", negro) +
         std::string(texto.substr(fin));
}

int InformeRTF::EscribeInformacionAdicional() { return EscribeInformacionAdicionalMarca(true); }
int InformeRTFKEMRO::EscribeInformacionAdicional() { return EscribeInformacionAdicionalMarca(false); }

// Chooses the notes first and lays them out afterwards, so that the ones left out leave no gap in
// the columns. Without puestaEnMarcha the commissioning note is dropped whatever its option says.
int InformeRTF::EscribeInformacionAdicionalMarca(bool puestaEnMarcha) {
  OpcionesInforme o;
  ObtenOpcionesInforme(&o);
  using Nota = int (InformeRTF::*)(const double[4]);
  // Pairs an option word with the note it switches on. The notes are virtual and are called
  // through these pointers, so a derived class's override runs although the table names
  // InformeRTF.
  struct Eleccion {
    int palabra;
    Nota nota;
  };
  std::vector<Eleccion> notas;
  // The order of this list is the order of the notes on the pages, not that of the option words.
  for (const Eleccion &e :
       {Eleccion{38, &InformeRTF::EscribeCatalogoUtilizado}, Eleccion{39, &InformeRTF::EscribeObjetivos},
        Eleccion{22, &InformeRTF::EscribeDefinicionEjes}, Eleccion{23, &InformeRTF::EscribePuestaEnMarcha}})
    if (o.opcion[e.palabra] != 0 && (e.palabra != 23 || puestaEnMarcha)) notas.push_back(e);
  // Word 1 switches the whole chapter. Leaving here, before any section is opened, is what avoids
  // an empty page when nothing is chosen.
  if (o.opcion[1] == 0 || notas.empty()) return 0;

  int r = 0;
  const Proyecto *proyecto = ObtenProyecto();
  for (size_t n = 0; n < notas.size(); ++n) {
    // Even positions open a page and odd ones move to its right column. Three notes give a full
    // page and then a second page with its left column alone in use.
    const bool columnaIzquierda = n % 2 == 0;
    if (columnaIzquierda) {
      // Each page a section of its own: its lines hang on its own first paragraph (after a page
      // break within the section a reader may hang them on the paragraph the break is in, on the
      // page before), and its columns end with it.
      if (AbreSeccion('H', true, 2, 0.2, true) != 0) r = RTF_ERROR_ESCRITURA;
      // The lines' own code replaces an earlier one in r: the last failing step decides the
      // result, and the steps after it still run.
      if (const int c =
              EscribeCabeceraPlano(proyecto ? proyecto->nombre.c_str() : "", nullptr, true, 1.8, 1.8, false);
          c != 0)
        r = c;
      if (EscribeTituloApartado(TextoCadena(1813), 5.0, 0.5, -1) != 0) r = RTF_ERROR_ESCRITURA;
    } else if (EscribeSaltoColumna() != RTF_OK) {
      r = RTF_ERROR_ESCRITURA;
    }
    // Measured once the section is set up, since the page's size and margins come from that
    // set-up. With W = 25 the boxes run from 0 to 12.5 and from 12.5 to 25.
    const double W = ObtenAnchoPagina() - ObtenMargenDerecho() - ObtenMargenIzquierdo();
    const double izquierda[4] = {0, 0, W / 2, 0}, derecha[4] = {W / 2, 0, W, 0};
    // A note's failure stays in the writer's status; the chapter's result is its frame's.
    (void)(this->*notas[n].nota)(columnaIzquierda ? izquierda : derecha);
  }
  return r;
}

// Leaves Arial at 12 points with underlining on as the writer's state, so whatever is written
// after it must set its own font, as EscribeCuerpoNota does.
int InformeRTF::EscribeCabeceraNota(const char *titulo) {
  int r = 0;
  SeleccionaFuente("Arial");
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonTamanno(12);
    f->PonNegrita(false);
    f->PonSubrayado(true);
  }
  if (EscribeParrafo(titulo, 0.5, 0, 1.0, 0, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (EscribeParrafo("", 0, 0, 0, 0, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  return r;
}

// The text is written as it comes, control words included: the caller must have escaped whatever
// is user or catalogue data in it.
int InformeRTF::EscribeCuerpoNota(const double caja[4], const std::string &texto) {
  int r = 0;
  SeleccionaFuente("Arial");
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonTamanno(8);
    f->PonNegrita(false);
    f->PonSubrayadoPalabras(false);
  }
  // The two side cells are the margins of the note. The three widths add up to the box: 12.5 wide
  // gives 0.5 + 11.5 + 0.5. A box of 1 cm or less would leave nothing for the text.
  AnnadeColumnaTabla("Arriba", "Centro", 0.5);
  AnnadeColumnaTabla("Arriba", "Justificado", (caja[2] - caja[0]) - 1.0);
  AnnadeColumnaTabla("Arriba", "Centro", 0.5);
  // The columns must be declared before the table starts, and they are removed at the end so that
  // they do not carry over into the next table. White borders hide the grid on the page.
  if (IniciaTabla(ObtenIndiceColor(255, 255, 255), "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (EscribeCelda(1, "") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (EscribeCelda(2, texto.c_str()) != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (EscribeCelda(3, "") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  BorraColumnasTabla();
  TerminaTabla();
  return r;
}

// titulo and etiqueta are string numbers, while nota is the name of a text resource.
int InformeRTF::EscribeNotaCatalogo(const double caja[4], int titulo, const char *nota, int etiqueta) {
  int r = EscribeCabeceraNota(TextoCadena(titulo));
  const char *descripcion = ObtenDescripcionCatalogo();
  // The program's text goes in raw because it may hold control words; the catalogue's description
  // is data and is escaped, so a brace or backslash in it cannot break the document. A null
  // description is written as empty.
  const std::string texto = std::string(TextoRecurso(nota)) + "\\par \\par \\par \\b " +
                            TextoCadena(etiqueta) + " \\b0 " + EscapaTextoRTF(descripcion ? descripcion : "");
  if (EscribeCuerpoNota(caja, texto) != 0) r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::EscribeCatalogoUtilizado(const double caja[4]) {
  return EscribeNotaCatalogo(caja, 1692, "NOTATEXTO2", 1694);
}
int InformeRTFKEMRO::EscribeCatalogoUtilizado(const double caja[4]) {
  return EscribeNotaCatalogo(caja, 1693, "NOTATEXTO2KEMRO", 1695);
}

// Builds the whole note as one string for a single cell: the introduction, the standard, the
// observations if there are some, the surface note, the brand's disclaimer and the footnote. Each
// part is set off by three \par and a bold label.
int InformeRTF::EscribeNotaObjetivos(const double caja[4], int descargo) {
  int r = EscribeCabeceraNota(TextoCadena(1696));
  OpcionesInforme o;
  ObtenOpcionesInforme(&o);
  const Proyecto *proyecto = ObtenProyecto();
  // The objective's name comes from the project and is escaped; without a project or an objective
  // a fixed string of the program stands in.
  const std::string norma = proyecto && proyecto->objetivo ? EscapaTextoRTF(proyecto->objetivo->nombre)
                                                           : std::string(TextoCadena(1698));
  std::string texto = std::string(TextoRecurso("NOTATEXTO1")) + "\\par \\par \\par \\b " +
                      FormateaC("%s *: \\b0 ", TextoCadena(1697)) + norma;
  const std::vector<std::string> observaciones = LineasObservaciones(o);
  if (!observaciones.empty()) {
    texto += "\\par \\par \\par \\b " + FormateaC("%s: \\b0 ", TextoCadena(1699));
    for (const std::string &linea : observaciones) texto += linea + " \\par ";
  }
  texto += "\\par \\par \\par \\b " + FormateaC("%s: \\b0 ", TextoCadena(1700)) +
           TextoRecurso("NOTA_INFORME_PTOSEG_SUPERFICIE");
  texto += "\\par \\par \\par \\b " + FormateaC("%s: \\b0 ", TextoCadena(1026)) + TextoCadena(descargo);
  // Eighteen empty paragraphs push the footnote for the asterisk after the standard's label down
  // the column. The count is fixed, not measured, so longer observations push the footnote further
  // down.
  for (int i = 0; i < 18; ++i) texto += "\\par ";
  texto += FormateaC("(*) %s", TextoCadena(1701));
  if (EscribeCuerpoNota(caja, texto) != 0) r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::EscribeObjetivos(const double caja[4]) { return EscribeNotaObjetivos(caja, 1203); }
int InformeRTFKEMRO::EscribeObjetivos(const double caja[4]) { return EscribeNotaObjetivos(caja, 1204); }

int InformeRTF::EscribeDefinicionEjes(const double caja[4]) {
  int r = EscribeCabeceraNota(TextoCadena(150));
  // The picture is 6 cm wide and 8 cm high, and its sides are counted from the box's left edge so
  // that it falls in whichever column the note was given.
  if (EscribeImagenRecursoWMF("METAEJES", caja[0] + 3.25, caja[0] + 9.25, 3.0, 11.0) != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  // The placed picture does not push the text down; this empty paragraph does, with its height
  // plus 1.5 cm (9.5 cm). A change to the picture's top or bottom must be made here as well.
  if (EscribeParrafo("", 0, 0, (11.0 - 3.0) + 1.5, 0, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  AnnadeColumnaTabla("Arriba", "Centro", 0.5);
  AnnadeColumnaTabla("Arriba", "Centro", 1.0);
  AnnadeColumnaTabla("Arriba", "Justificado", (caja[2] - caja[0]) - 2.0);
  AnnadeColumnaTabla("Arriba", "Centro", 0.5);
  if (IniciaTabla(ObtenIndiceColor(255, 255, 255), "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  const auto Celda = [&](int columna, const char *texto) {
    if (EscribeCelda(columna, texto) != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  // In the Symbol font the letters g, a and b print as the Greek gamma, alpha and beta.
  const std::pair<const char *, const char *> angulos[] = {
      {"g :", "TXT_DEF_GAMMA"}, {"a :", "TXT_DEF_ALFA"}, {"b :", "TXT_DEF_BETA"}};
  for (size_t i = 0; i < 3; ++i) {
    // A row of four empty cells separates the definitions, which makes five rows in all. Cells
    // must be written in full rows of four for the columns to stay in step.
    if (i > 0)
      for (int c = 1; c <= 4; ++c) Celda(c, "");
    Celda(1, "");
    SeleccionaFuente("Symbol");
    if (FuenteRTF *f = ObtenFuenteActual()) {
      f->PonNegrita(true);
      f->PonTamanno(8);
    }
    Celda(2, angulos[i].first);
    // Back to Arial before the definition, which would otherwise come out in Greek letters.
    SeleccionaFuente("Arial");
    if (FuenteRTF *f = ObtenFuenteActual()) f->PonTamanno(8);
    Celda(3, FormateaC("%s", TextoRecurso(angulos[i].second)).c_str());
    Celda(4, "");
  }
  BorraColumnasTabla();
  TerminaTabla();
  return r;
}

int InformeRTF::EscribePuestaEnMarcha(const double caja[4]) {
  int r = EscribeCabeceraNota(TextoCadena(792));
  const int negro = ObtenIndiceColor(0, 0, 0), rojo = ObtenIndiceColor(255, 0, 0);
  std::string texto = FormateaC("\\cf%d \\ul0 ", negro);
  texto += ColoreaFraseEntreComillas(TextoRecurso("TIT_TCA_PARRAFO1"), rojo, negro, true) + "\\par ";
  // An RTF reader ignores raw line feeds, so each line needs its own \par to stay a line.
  for (const std::string &l : Lineas(TextoRecurso("TXT_TCA_PARRAFO11"))) texto += l + "\\par ";
  texto += std::string("\\b ") + TextoRecurso("TXT_TCA_PARRAFO12") + "\\b0" + "\\par \\par \\par ";
  // Black is restored straight after the title; without it the red would run on through the
  // paragraphs below.
  texto +=
      FormateaC("\\cf%d ", rojo) + TextoRecurso("TIT_TCA_PARRAFO2") + "\\par " + FormateaC("\\cf%d ", negro);
  for (const std::string &l : Lineas(TextoRecurso("TXT_TCA_PARRAFO2"))) texto += l + "\\par ";
  texto += "\\par \\par ";
  texto +=
      FormateaC("\\cf%d ", rojo) + TextoRecurso("TIT_TCA_PARRAFO3") + "\\par " + FormateaC("\\cf%d ", negro);
  for (const std::string &l : Lineas(TextoRecurso("TXT_TCA_PARRAFO3"))) texto += l + "\\par ";
  if (EscribeCuerpoNota(caja, texto) != 0) r = RTF_ERROR_ESCRITURA;
  return r;
}

// Unlike EscribePuestaEnMarcha, which puts control words into one cell's text, this form writes
// separate paragraphs and changes size, weight and colour through the current font.
int InformeRTF::EscribeTextoPuestaEnMarcha() {
  int r = 0;
  const double W = ObtenAnchoPagina() - ObtenMargenDerecho() - ObtenMargenIzquierdo();
  const auto P = [&](const std::string &texto) {
    if (EscribeParrafo(texto.c_str(), 0.5, W - 0.5, 0, 0, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const auto Salto = [&] {
    if (EscribeSaltoLinea() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  SeleccionaFuente("Tms Rmn");
  FuenteRTF *f = ObtenFuenteActual();
  if (f) f->PonTamanno(16);
  Salto();
  Salto();
  if (EscribeParrafo(TextoCadena(792), 0, 0, 0, 0, "Centro") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (f) f->PonTamanno(12);
  for (int i = 0; i < 3; ++i) Salto();
  const int negro = ObtenIndiceColor(0, 0, 0), rojo = ObtenIndiceColor(255, 0, 0);
  // Straight quotes alone delimit the phrase here; the column form also accepts the typographic
  // ones.
  P(ColoreaFraseEntreComillas(TextoRecurso("TIT_TCA_PARRAFO1"), rojo, negro, false));
  for (const std::string &l : Lineas(TextoRecurso("TXT_TCA_PARRAFO11"))) P(l);
  if (f) f->PonNegrita(true);
  for (const std::string &l : Lineas(TextoRecurso("TXT_TCA_PARRAFO12"))) P(l);
  if (f) f->PonNegrita(false);
  Salto();
  for (const auto &[titulo, cuerpo] : {std::pair{"TIT_TCA_PARRAFO2", "TXT_TCA_PARRAFO2"},
                                       std::pair{"TIT_TCA_PARRAFO3", "TXT_TCA_PARRAFO3"}}) {
    if (f) f->PonColor(rojo);
    P(TextoRecurso(titulo));
    if (f) f->PonColor(negro);
    for (const std::string &l : Lineas(TextoRecurso(cuerpo))) P(l);
    // The blank line separates the two parts, so none follows the last.
    if (std::string_view(titulo) == "TIT_TCA_PARRAFO2") Salto();
  }
  return r;
}

int InformeRTF::EscribeCapituloInformacionAdicional() {
  return EscribeCapituloInformacionAdicionalMarca("NOTATEXTO2", true);
}
int InformeRTFKEMRO::EscribeCapituloInformacionAdicional() {
  return EscribeCapituloInformacionAdicionalMarca("NOTATEXTO2KEMRO", false);
}

// Writes into the current section with the current font, and opens neither a section nor a title
// box. The caller must have set up the page.
int InformeRTF::EscribeCapituloInformacionAdicionalMarca(const char *notaCatalogo, bool puestaEnMarcha) {
  int r = 0;
  OpcionesInforme o;
  ObtenOpcionesInforme(&o);
  FuenteRTF *f = ObtenFuenteActual();
  const auto Tamanno = [&](int puntos) {
    if (f) f->PonTamanno(puntos);
  };
  const auto P = [&](const std::string &texto, double sangria, double limite, double antes, double despues,
                     const char *alineacion) {
    if (EscribeParrafo(texto.c_str(), sangria, limite, antes, despues, alineacion) != RTF_OK)
      r = RTF_ERROR_ESCRITURA;
  };
  const auto Salto = [&] {
    if (EscribeSaltoLinea() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  if (f) {
    f->PonTamanno(24);
    f->PonCursiva(false);
    f->PonNegrita(true);
  }
  P(TextoCadena(148), 0, 0, 3.0, 0.5, "Centro");
  Tamanno(12);
  if (f) f->PonNegrita(false);
  // A list of the contents first: one dashed line per chosen option, with the same test for the
  // commissioning as the part itself has below.
  for (const auto &[palabra, cadena] : {std::pair{20, 665}, {21, 149}, {22, 150}, {23, 792}})
    if (o.opcion[palabra] != 0 && (palabra != 23 || puestaEnMarcha))
      P(FormateaC("- %s", TextoCadena(cadena)), 5.0, 0, 0.5, 0, "Izquierda");
  const std::vector<std::string> observaciones = LineasObservaciones(o);
  if (!observaciones.empty()) {
    Tamanno(16);
    P(TextoCadena(665), 0, 0, 1.5, 0, "Centro");
    Salto();
    Tamanno(12);
    for (const std::string &l : observaciones) P(l, 2.0, 0, 0, 0, "Izquierda");
  }
  // Word 21 brings both the objectives text and the catalogue text, which have a word each (39 and
  // 38) in the two-column form.
  if (o.opcion[21] != 0) {
    Tamanno(16);
    P(TextoCadena(149), 0, 0, 1.0, 0, "Centro");
    Salto();
    Tamanno(12);
    P(TextoRecurso("NOTATEXTO1"), 2.0, 16.0, 0, 0, "Justificado");
    Salto();
    P(TextoRecurso(notaCatalogo), 2.0, 16.0, 0, 0, "Justificado");
  }
  if (o.opcion[22] != 0) {
    if (EscribeSaltoPagina() != RTF_OK) r = RTF_ERROR_ESCRITURA;
    Tamanno(16);
    P(TextoCadena(150), 0, 0, 3.0, 0, "Centro");
    if (EscribeImagenRecursoWMF("METAEJES", 5.0, 12.0, 7.5, 16.82) != RTF_OK) r = RTF_ERROR_ESCRITURA;
    // Moves the text past the placed picture: its 9.32 cm of height plus 4 cm. It must follow any
    // change to the picture's box.
    P("", 0, 0, (16.82 - 7.5) + 4.0, 0, "Izquierda");
    Salto();
    AnnadeColumnaTabla("Arriba", "Centro", 3.0);
    AnnadeColumnaTabla("Arriba", "Justificado", 13.0);
    if (IniciaTabla(ObtenIndiceColor(255, 255, 255), "Centro") != RTF_OK) r = RTF_ERROR_ESCRITURA;
    const std::pair<const char *, const char *> angulos[] = {
        {"g :", "TXT_DEF_GAMMA"}, {"a :", "TXT_DEF_ALFA"}, {"b :", "TXT_DEF_BETA"}};
    for (size_t i = 0; i < 3; ++i) {
      if (i > 0) {
        if (EscribeCelda(1, "") != RTF_OK || EscribeCelda(2, "") != RTF_OK) r = RTF_ERROR_ESCRITURA;
      }
      // The font is switched for each cell: Symbol for the Greek letter, then back to the text
      // font for its definition.
      SeleccionaFuente("Symbol");
      if (FuenteRTF *s = ObtenFuenteActual()) {
        s->PonNegrita(true);
        s->PonTamanno(12);
      }
      if (EscribeCelda(1, angulos[i].first) != RTF_OK) r = RTF_ERROR_ESCRITURA;
      SeleccionaFuente("Tms Rmn");
      if (FuenteRTF *s = ObtenFuenteActual()) s->PonTamanno(12);
      if (EscribeCelda(2, TextoRecurso(angulos[i].second)) != RTF_OK) r = RTF_ERROR_ESCRITURA;
    }
    BorraColumnasTabla();
    TerminaTabla();
  }
  if (o.opcion[23] != 0 && puestaEnMarcha) {
    if (EscribeSaltoPagina() != RTF_OK) r = RTF_ERROR_ESCRITURA;
    if (EscribeTextoPuestaEnMarcha() != 0) r = RTF_ERROR_ESCRITURA;
  }
  return r;
}

int InformeRTF::EscribeNotas() {
  int r = 0;
  // Read before it is cleared, because DefineSeccion still needs to know whether this was the
  // first chapter. A nonzero flag means there is no earlier section to break from; clearing it
  // makes the next chapter start with a break.
  const uint8_t primera = ObtenIndicador();
  if (primera == 0) {
    if (EscribeSaltoSeccion() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  } else {
    PonIndicador(0);
  }
  if (DefineSeccion('H', primera, false, 1, -1.0, true) != 0) r = RTF_ERROR_ESCRITURA;
  const Proyecto *proyecto = ObtenProyecto();
  if (const int c =
          EscribeCabeceraPlano(proyecto ? proyecto->nombre.c_str() : "", nullptr, true, 1.8, 1.8, false);
      c != 0)
    r = c;
  if (EscribeTituloApartado(TextoCadena(148), 5.0, 0.5, -1) != 0) r = RTF_ERROR_ESCRITURA;
  if (InformeIndice *indice = ObtenIndice()) indice->AnnadeEntrada(nullptr, TextoCadena(150), 33);
  const double W = ObtenAnchoPagina() - ObtenMargenDerecho() - ObtenMargenIzquierdo();
  if (EscribeParrafo("Texto en la izquierda", 0.5, 0, 3.0, 0, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (EscribeSaltoColumna() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (EscribeParrafo("Texto en la derecha", 0.5, W - 0.5, 3.0, 0, "Izquierda") != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  return r;
}
