// EscritorRTF: paragraphs, positioned frames, tab stops and footnotes.
#include <cmath>
#include <new>

#include "platform/formato.h"
#include "rtf/escritor_rtf.h"

namespace {

// Builds RTF control words for paragraphs, positioned frames, blank lines and notes as strings.
// Paragraph and frame methods first fill a ParrafoRTF with measures, alignment and text, then hand
// one finished fragment to EscribeFragmento. Tab stops are the state kept between calls: they are
// collected beforehand and apply to tabbed paragraphs until they are cleared. The note methods
// write nothing themselves; they return markup for the caller to place in a text.
const char *PalabraAlineacion(int16_t codigo) {
  switch (codigo) {
  case ALINEA_CENTRO: return "\\qc ";
  case ALINEA_DERECHA: return "\\qr ";
  case ALINEA_JUSTIFICADO: return "\\qj ";
  default: return "\\ql ";
  }
}

void DestruyeTabulador(void *e) { delete static_cast<TabuladorRTF *>(e); }
} // namespace

int EscritorRTF::EscribeParrafo(const char *texto, double sangriaIzq, double limiteDer, double espacioAntes,
                                double espacioDespues, const char *alineacion) {
  return EscribeParrafoConBordes(texto, sangriaIzq, limiteDer, espacioAntes, espacioDespues, alineacion,
                                 false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0);
}

int EscritorRTF::EscribeParrafoConBordes(const char *texto, double sangriaIzq, double limiteDer,
                                         double espacioAntes, double espacioDespues, const char *alineacion,
                                         bool bordeInf, bool bordeSup, bool bordeIzq, bool bordeDer,
                                         int grosorInf, int grosorSup, int grosorIzq, int grosorDer,
                                         int colorInf, int colorSup, int colorIzq, int colorDer) {
  ParrafoRTF p;
  RellenaParrafo(p, sangriaIzq, 0, limiteDer, 0, espacioAntes, espacioDespues, alineacion, texto);
  // The brace opens a group closed after \par, so the borders, indents and font set here end with
  // this paragraph.
  std::string l = "{\\pard\\plain ";
  if (bordeInf || bordeSup || bordeIzq || bordeDer) {
    BordesRTF b;
    // RellenaBordes takes top before bottom, while this method's parameters put bottom first.
    // Flags, widths and colours must all be swapped alike, or a side gets another side's style.
    RellenaBordes(b, bordeSup, bordeInf, bordeIzq, bordeDer, grosorSup, grosorInf, grosorIzq, grosorDer,
                  colorSup, colorInf, colorIzq, colorDer);
    AnnadeBordes(l, b);
  }
  // Spacing that is zero or negative is left out, because \pard has already reset it to zero.
  if (p.medidas[4] > 0) l += "\\sb" + NumeroRTF(p.medidas[4]) + " ";
  if (p.medidas[5] > 0) l += "\\sa" + NumeroRTF(p.medidas[5]) + " ";
  l += "\\li" + NumeroRTF(p.medidas[0]) + " ";
  // The limit is a position from the left, but \ri is a distance from the right edge, hence the
  // subtraction: a text width of 9000 and a limit of 8000 give \ri1000. A limit of 0 means no
  // right indent.
  l += "\\ri" + NumeroRTF(p.medidas[2] == 0 ? 0 : AnchoTexto() - p.medidas[2]) + " ";
  l += ObtenFormatoFuente();
  l += PalabraAlineacion(p.alineacion);
  if (p.tieneTexto) l += p.texto;
  l += "\\par}\n";
  return EscribeFragmento(l);
}

int EscritorRTF::EscribeMarco(double x1, double y1, double x2, double y2, const char *alineacion,
                              const char *texto) {
  ParrafoRTF p;
  RellenaParrafo(p, x1, y1, x2, y2, 0, 0, alineacion, texto);
  const double *m = p.medidas;
  // The first corner gives the position and the absolute differences give the size: x values 1000
  // and 4000 produce \posx1000 and \absw3000.
  std::string l = "{\\pard\\plain \\phmrg\\pvmrg\\posx" + NumeroRTF(m[0]) + "\\posy" + NumeroRTF(m[1]) +
                  "\\absw" + NumeroRTF(std::fabs(m[2] - m[0])) + "\\absh" +
                  NumeroRTF(std::fabs(m[3] - m[1])) + " ";
  l += PalabraAlineacion(p.alineacion);
  l += ObtenFormatoFuente();
  if (p.tieneTexto) l += " " + p.texto + "\\par";
  l += "}\n";
  return EscribeFragmento(l);
}

int EscritorRTF::AnnadeTabulador(double posicion, const char *alineacion) {
  if (!tabuladores_) {
    tabuladores_ = ListaCrea();
    if (!tabuladores_) return RTF_SIN_MEMORIA;
    // The list owns its entries from here on, so destroying it also deletes the tab stops.
    ListaPonDestructor(tabuladores_, DestruyeTabulador);
  }
  auto *t = new (std::nothrow) TabuladorRTF{posicion, ObtenCodigoAlineacion(alineacion)};
  if (!t) return RTF_SIN_MEMORIA;
  if (ListaAnnade(tabuladores_, t) != LISTA_OK) {
    // A failed insertion leaves the entry outside the list, so it has to be deleted here.
    delete t;
    return RTF_SIN_MEMORIA;
  }
  return RTF_OK;
}

void EscritorRTF::BorraTabuladores() {
  ListaDestruye(tabuladores_);
  // Clearing the pointer lets the next AnnadeTabulador start a new list.
  tabuladores_ = nullptr;
}

// Needs at least one earlier AnnadeTabulador: without a list the paragraph is still written, but
// the call returns RTF_SIN_MEMORIA. The stored stops are read through copies and stay for the next
// paragraph.
int EscritorRTF::EscribeParrafoTabulado(const char *texto, double espacioAntes, double espacioDespues) {
  ParrafoRTF p;
  RellenaParrafo(p, 0, 0, 0, 0, espacioAntes, espacioDespues, "Izquierda", texto);
  int resultado = RTF_OK;
  std::vector<TabuladorRTF> registros;
  if (!tabuladores_) {
    resultado = RTF_SIN_MEMORIA;
  } else {
    for (const TabuladorRTF *t : Elementos<const TabuladorRTF>(tabuladores_)) {
      TabuladorRTF r;
      RellenaTabulador(r, *t);
      registros.push_back(r);
    }
  }
  std::string l = "\\pard\\plain";
  if (p.medidas[4] > 0) l += "\\sb" + NumeroRTF(p.medidas[4]) + " ";
  if (p.medidas[5] > 0) l += "\\sa" + NumeroRTF(p.medidas[5]) + " ";
  for (const TabuladorRTF &t : registros) {
    // The kind of stop must come before the \tx it qualifies. Left needs no word, being the RTF
    // default, and other codes are treated as left.
    if (t.alineacion == ALINEA_CENTRO)
      l += "\\tqc";
    else if (t.alineacion == ALINEA_DERECHA)
      l += "\\tqr";
    l += "\\tx" + NumeroRTF(t.posicion);
  }
  l += ObtenFormatoFuente();
  if (p.tieneTexto) l += p.texto;
  l += "\\par";
  // A write error takes precedence over the missing list in both the result and estado_.
  if (EscribeFragmento(l) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

int EscritorRTF::EscribeSaltoLinea() { return EscribeFragmento("\\pard" + ObtenFormatoFuente() + "\\par"); }

std::string EscritorRTF::FormateaNotaPie(const char *texto) const {
  const std::string t = texto ? texto : "";
  // The first \chftn numbers the reference in the body and the second repeats that number inside
  // the note. Without a current font the note falls back to \fs20, which is 10 points because \fs
  // counts half-points.
  if (fuenteActual_)
    return "\\chftn {\\footnote\\pard\\plain{\\chftn} " + ObtenFormatoFuente() + " " + t + "}";
  return "\\chftn {\\footnote\\pard\\plain{\\chftn}\\fs20 " + t + "}";
}

std::string EscritorRTF::FormateaNotaAsterisco(const char *texto) const {
  const std::string t = texto ? texto : "";
  if (fuenteActual_)
    return "\\super * {\\footnote\\pard\\plain{\\super *} " + ObtenFormatoFuente() + " " + t + "}";
  return "\\super * {\\footnote\\pard\\plain{\\super *}\\fs20 " + t + "}";
}
