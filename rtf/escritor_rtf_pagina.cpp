// EscritorRTF: page set-up of a section, running header and footer with their pictures, breaks
// and text columns.
#include <cmath>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>
#include <utility>

#include "platform/formato.h"
#include "rtf/escritor_rtf.h"

namespace {

// Lines of a header or footer text, separated by line ends; none for an empty text.
std::vector<std::string> PartirLineas(const std::string &texto) {
  // Cuts at each '\n' and keeps empty pieces, so that a blank line holds its row in the header:
  // "a\n\nb" gives three lines and "a\n" gives two, the second empty. A '\r' is left in the line.
  std::vector<std::string> lineas;
  if (texto.empty()) return lineas;
  size_t inicio = 0;
  for (;;) {
    const size_t fin = texto.find('\n', inicio);
    if (fin == std::string::npos) {
      lineas.push_back(texto.substr(inicio));
      return lineas;
    }
    lineas.push_back(texto.substr(inicio, fin - inicio));
    // After a final line end this equals the length of the text; find then returns npos and substr
    // an empty string, both valid at that position.
    inicio = fin + 1;
  }
}

// 0 read; 7 no name or no such file; 6 unreadable or not a metafile.
int CargaMetarchivoFichero(const char *fichero, std::optional<MetarchivoRTF> &imagen) {
  // The callers compare these numbers with RTF_OK and RTF_FALTA_IMAGEN and two of them store the
  // number in estado_, so they have to stay equal to the RTF_ codes.
  std::error_code ec;
  if (!fichero || !*fichero || !std::filesystem::is_regular_file(fichero, ec)) return 7;
  std::ifstream f(fichero, std::ios::binary);
  if (!f) return 6;
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Checked after the read, as an error halfway would otherwise leave a truncated file to be
  // parsed as if complete.
  if (f.bad()) return 6;
  imagen = LeeMetarchivoRTF(bytes);
  return imagen ? 0 : 6;
}
} // namespace

// Writes the page set-up of the current section and keeps its measures for later. It must run
// before DefineCabeceraPagina and DefinePiePagina, which place their pictures with the stored
// values. A write failure is returned, but this method does not put it in estado_.
int EscritorRTF::DefinePagina(double ancho, double alto, double margenIzq, double margenDer, double margenSup,
                              double margenInf, double distCabecera, double distPie, bool bordeConCabecera,
                              bool bordeConPie, int primeraPagina, bool bordeSup, bool bordeInf,
                              bool bordeIzq, bool bordeDer, int grosorSup, int grosorInf, int grosorIzq,
                              int grosorDer, int colorSup, int colorInf, int colorIzq, int colorDer) {
  PaginaRTF p;
  RellenaPagina(p, ancho, alto, margenIzq, margenDer, margenSup, margenInf, distCabecera, distPie,
                bordeConCabecera, bordeConPie, primeraPagina);
  const bool hayBordes = bordeSup || bordeInf || bordeIzq || bordeDer;
  BordesRTF b;
  // b is filled just when some side has a border, and it is read below under the same condition.
  if (hayBordes)
    RellenaBordes(b, bordeSup, bordeInf, bordeIzq, bordeDer, grosorSup, grosorInf, grosorIzq, grosorDer,
                  colorSup, colorInf, colorIzq, colorDer);
  // Kept in twips, as RellenaPagina left them, not in the units of the arguments. The footer's
  // pictures are placed from altoPapel_ and margenInf_.
  anchoPapel_ = p.ancho;
  altoPapel_ = p.alto;
  margenIzq_ = p.margenIzq;
  margenDer_ = p.margenDer;
  margenSup_ = p.margenSup;
  margenInf_ = p.margenInf;

  std::string l = "\\paperw" + NumeroRTF(p.ancho) + "\\paperh" + NumeroRTF(p.alto);
  // The orientation follows from the sizes, with no flag to pass: 29.7 wide by 21 high is
  // landscape, and a square page is not.
  if (p.alto < p.ancho) l += "\\landscape";
  l += "\n";
  l += "\\margl" + NumeroRTF(p.margenIzq) + "\\margr" + NumeroRTF(p.margenDer) + "\\margt" +
       NumeroRTF(p.margenSup) + "\\margb" + NumeroRTF(p.margenInf) + "\n";
  // Footnotes go at the foot of the page and their numbers start again on each page.
  l += "\\headery" + NumeroRTF(p.distCabecera) + "\\footery" + NumeroRTF(p.distPie) + "\\ftnbj\\ftnrstpg";
  // A first page of 1 writes nothing, so the section carries on with the numbering of the one
  // before it; another value restarts the numbering there.
  if (p.primeraPagina != 1) l += FormateaC("\\pgnrestart\\pgnstarts%d", p.primeraPagina);
  l += "\n";
  if (hayBordes) {
    // These two words make the page border take in the header or the footer. They mean nothing
    // without a border, hence their place inside this condition.
    if (p.bordeConCabecera) l += "\\pgbrdrhead ";
    if (p.bordeConPie) l += "\\pgbrdrfoot ";
    if (b.sup) l += FormateaC("\\pgbrdrt\\brdrs\\brdrw%d\\brdrcf%d", b.grosorSup, b.colorSup);
    if (b.inf) l += FormateaC("\\pgbrdrb\\brdrs\\brdrw%d\\brdrcf%d", b.grosorInf, b.colorInf);
    if (b.izq) l += FormateaC("\\pgbrdrl\\brdrs\\brdrw%d\\brdrcf%d", b.grosorIzq, b.colorIzq);
    if (b.der) l += FormateaC("\\pgbrdrr\\brdrs\\brdrw%d\\brdrcf%d", b.grosorDer, b.colorDer);
    // A reader that skips the tables' row borders (LibreOffice) gives their style, width and colour
    // to the last border named before them: the page's last side would take the white rules of the
    // section's first table. An empty paragraph border, cleared at once, takes them in its place.
    l += "\\brdrt\\brdrnone\\pard\n";
  }
  return EscribeFragmento(l);
}

// Adds the borders of a paragraph, where DefinePagina writes those of the page with the \pgbrdr
// words. The caller must add them after \pard, which clears paragraph borders. The colours are
// positions in the document's colour table.
void EscritorRTF::AnnadeBordes(std::string &l, const BordesRTF &b) {
  if (b.sup) l += FormateaC("\\brdrt\\brdrs\\brdrw%d\\brdrcf%d", b.grosorSup, b.colorSup);
  if (b.inf) l += FormateaC("\\brdrb\\brdrs\\brdrw%d\\brdrcf%d", b.grosorInf, b.colorInf);
  if (b.izq) l += FormateaC("\\brdrl\\brdrs\\brdrw%d\\brdrcf%d", b.grosorIzq, b.colorIzq);
  if (b.der) l += FormateaC("\\brdrr\\brdrs\\brdrw%d\\brdrcf%d", b.grosorDer, b.colorDer);
}

// Header and footer share DefineCabeceraOPie, and the first argument tells them apart: 0 here, 1
// in DefinePiePagina. The long argument lists must stay in the same order in the three methods,
// since neighbours of equal type can be swapped without a compiler error.
int EscritorRTF::DefineCabeceraPagina(const char *textoIzq, const char *textoCentro, const char *textoDer,
                                      double tabIzq, double retranqueoDer, const char *imagenIzq,
                                      double anchoIzq, double altoIzq, const char *imagenCentro,
                                      double anchoCentro, double altoCentro, const char *imagenDer,
                                      double anchoDer, double altoDer, bool numeroPagina,
                                      const char *posicionNumero, bool bordeSup, bool bordeInf, bool bordeIzq,
                                      bool bordeDer, int grosorSup, int grosorInf, int grosorIzq,
                                      int grosorDer, int colorSup, int colorInf, int colorIzq, int colorDer) {
  return DefineCabeceraOPie(0, textoIzq, textoCentro, textoDer, tabIzq, retranqueoDer, imagenIzq, anchoIzq,
                            altoIzq, imagenCentro, anchoCentro, altoCentro, imagenDer, anchoDer, altoDer,
                            numeroPagina, posicionNumero, bordeSup, bordeInf, bordeIzq, bordeDer, grosorSup,
                            grosorInf, grosorIzq, grosorDer, colorSup, colorInf, colorIzq, colorDer);
}

int EscritorRTF::DefinePiePagina(const char *textoIzq, const char *textoCentro, const char *textoDer,
                                 double tabIzq, double retranqueoDer, const char *imagenIzq, double anchoIzq,
                                 double altoIzq, const char *imagenCentro, double anchoCentro,
                                 double altoCentro, const char *imagenDer, double anchoDer, double altoDer,
                                 bool numeroPagina, const char *posicionNumero, bool bordeSup, bool bordeInf,
                                 bool bordeIzq, bool bordeDer, int grosorSup, int grosorInf, int grosorIzq,
                                 int grosorDer, int colorSup, int colorInf, int colorIzq, int colorDer) {
  return DefineCabeceraOPie(1, textoIzq, textoCentro, textoDer, tabIzq, retranqueoDer, imagenIzq, anchoIzq,
                            altoIzq, imagenCentro, anchoCentro, altoCentro, imagenDer, anchoDer, altoDer,
                            numeroPagina, posicionNumero, bordeSup, bordeInf, bordeIzq, bordeDer, grosorSup,
                            grosorInf, grosorIzq, grosorDer, colorSup, colorInf, colorIzq, colorDer);
}

// Writes one \header or \footer group: a paragraph whose three columns are made with tab stops,
// then up to three picture frames inside the same group. An error is noted but the work goes on,
// so that the closing brace is still tried.
int EscritorRTF::DefineCabeceraOPie(int16_t tipo, const char *textoIzq, const char *textoCentro,
                                    const char *textoDer, double tabIzq, double retranqueoDer,
                                    const char *imagenIzq, double anchoIzq, double altoIzq,
                                    const char *imagenCentro, double anchoCentro, double altoCentro,
                                    const char *imagenDer, double anchoDer, double altoDer, bool numeroPagina,
                                    const char *posicionNumero, bool bordeSup, bool bordeInf, bool bordeIzq,
                                    bool bordeDer, int grosorSup, int grosorInf, int grosorIzq, int grosorDer,
                                    int colorSup, int colorInf, int colorIzq, int colorDer) {
  int resultado = RTF_OK;
  CabeceraPieRTF r;
  RellenaCabeceraPie(r, tipo, textoIzq, textoCentro, textoDer, numeroPagina, posicionNumero);
  const bool hayBordes = bordeSup || bordeInf || bordeIzq || bordeDer;
  BordesRTF b;
  if (hayBordes)
    RellenaBordes(b, bordeSup, bordeInf, bordeIzq, bordeDer, grosorSup, grosorInf, grosorIzq, grosorDer,
                  colorSup, colorInf, colorIzq, colorDer);
  std::optional<ImagenCabeceraRTF> imagenes[3]; // left, centre, right
  const char *ficheros[3] = {imagenIzq, imagenCentro, imagenDer};
  const double anchos[3] = {anchoIzq, anchoCentro, anchoDer};
  const double altos[3] = {altoIzq, altoCentro, altoDer};
  // A null name leaves its slot empty, and the picture loop further down skips it.
  for (int i = 0; i < 3; ++i)
    if (ficheros[i]) {
      imagenes[i].emplace();
      RellenaImagenCabecera(*imagenes[i], ficheros[i], anchos[i], altos[i]);
    }

  // This group stays open until the last write of the method, so the frames below belong to the
  // header or footer and are repeated on its pages.
  std::string l = r.tipo == 0 ? "\n{\\header \\pard\\plain" : "\n{\\footer \\pard\\plain";
  if (hayBordes) {
    AnnadeBordes(l, b);
    l += "\n";
  }
  const double w = AnchoTexto();
  // The columns are reached by tabs, and a tab moves to the next stop beyond the current position.
  // A stop at 0 would be passed over and the left text would land on the centre stop, so 0 becomes
  // 1 twip.
  const double izq = tabIzq == 0 ? 1 : tabIzq * 567.0;
  // The right stop is measured back from the right edge of the text: with 9072 twips of text and 1
  // cm of indent it falls at 8505.
  const double der = w - retranqueoDer * 567.0;
  const double centro = (der - izq) * 0.5;
  // The first stop aligns left by default; \tqc and \tqr make the next two centred and
  // right-aligned. Each of these words applies to the \tx that follows it.
  l += "\\tx" + NumeroRTF(izq) + "\\tqc\\tx" + NumeroRTF(centro) + "\\tqr\\tx" + NumeroRTF(der) + " ";
  l += ObtenFormatoFuente();

  const std::vector<std::string> lineas[3] = {PartirLineas(r.izquierda), PartirLineas(r.centro),
                                              PartirLineas(r.derecha)};
  // The longest column decides how many rows there are; the shorter ones just run out of text.
  size_t n = 0;
  for (const auto &ls : lineas) n = std::max(n, ls.size());
  static const char kCampoPagina[] = "{\\field {\\*\\fldinst {PAGE}}{\\fldrslt}}";
  for (size_t i = 0; i < n; ++i)
    for (int16_t columna = 0; columna < 3; ++columna) {
      // The tab is written even when the column has no text in this row, because the column is
      // known by the count of tabs: without it the right text would slip to the centre.
      l += "\\tab ";
      if (i < lineas[columna].size()) l += lineas[columna][i] + " ";
      // The page number is a PAGE field, which the reader fills in on each page. It goes once,
      // after the first line of the chosen column.
      if (r.numeroPagina && r.posicionNumero == columna && i == 0) l += kCampoPagina;
    }
  l += "\\par";
  if (EscribeFragmento(l) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;

  for (int i = 2; i >= 0; --i) { // right, centre, left
    if (!imagenes[i]) continue;
    // With 9072 twips of text, a picture 1134 wide starts at 7938 on the right, at 3969 in the
    // centre and at 0 on the left.
    const double pw = imagenes[i]->ancho * 567.0, ph = imagenes[i]->alto * 567.0;
    double x0 = 0;
    if (i == 2)
      x0 = w - pw;
    else if (i == 1)
      x0 = w * 0.5 - pw * 0.5;
    // In a header the picture's top is half its height above the origin, so its middle falls on
    // it. In a footer the top is 1190.7 twips, or 2.1 cm, above the bottom margin, whatever the
    // picture's height.
    const double y0 = r.tipo == 0 ? -ph * 0.5 : (altoPapel_ - margenInf_) - 1190.7;
    // Back to centimetres, the unit the frame methods take. The result is not used, so a picture
    // that cannot be loaded leaves the texts in place and does not change what this method
    // returns.
    EscribeMarcoFicheroMetarchivo(imagenes[i]->fichero.c_str(), x0 / 567.0, (x0 + pw) / 567.0, y0 / 567.0,
                                  (y0 + ph) / 567.0);
  }
  if (EscribeFragmento("\n}\n") != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

// Loads the file to learn its kind, then passes the name on to the matching method, which loads it
// again. A missing file is returned to the caller without setting estado_.
int EscritorRTF::EscribeMarcoFicheroMetarchivo(const char *fichero, double izquierda, double derecha,
                                               double arriba, double abajo) {
  std::optional<MetarchivoRTF> imagen;
  const int r = CargaMetarchivoFichero(fichero, imagen);
  if (r == RTF_FALTA_IMAGEN) return r;
  if (r != RTF_OK) return RTF_OK; // not a metafile: the header goes on without it
  // Kinds other than EMF go to the WMF method.
  if (imagen->tipo == MetarchivoRTF::Tipo::EMF)
    return EscribeMarcoFicheroEMF(fichero, izquierda, derecha, arriba, abajo);
  return EscribeMarcoFicheroWMF(fichero, izquierda, derecha, arriba, abajo);
}

int EscritorRTF::EscribeMarcoFicheroWMF(const char *fichero, double izquierda, double derecha, double arriba,
                                        double abajo) {
  // Hundredths of the centimetre value, the unit EscribeImagenWMFEnCaja expects for its box.
  const double bw = std::fabs(derecha - izquierda) * 100, bh = std::fabs(abajo - arriba) * 100;
  std::string l = "{\\pard\\plain\\posx" + NumeroRTF(izquierda * 567) + "\\posy" + NumeroRTF(arriba * 567) +
                  "\\absw" + NumeroRTF(std::fabs(derecha - izquierda) * 567) + "\\absh" +
                  NumeroRTF(std::fabs(abajo - arriba) * 567);
  std::optional<MetarchivoRTF> imagen;
  const int carga = CargaMetarchivoFichero(fichero, imagen);
  // The frame opening is still just a string at this point, so returning here writes nothing.
  if (carga != RTF_OK) {
    estado_ = carga;
    return carga;
  }
  const int resultado = EscribeImagenWMFEnCaja(std::move(l), *imagen, bw, bh);
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

// Fits the picture inside the frame by scale percentages instead of a goal size. It compares the
// box with the metafile's bounds, so both have to be in the same unit, here 1000 per cm.
int EscritorRTF::EscribeMarcoFicheroEMF(const char *fichero, double izquierda, double derecha, double arriba,
                                        double abajo) {
  std::optional<MetarchivoRTF> imagen;
  const int carga = CargaMetarchivoFichero(fichero, imagen);
  if (carga != RTF_OK) {
    estado_ = carga;
    return carga;
  }
  const double BW = std::fabs(derecha - izquierda) * 1000, BH = std::fabs(abajo - arriba) * 1000;
  const double FW = double(imagen->limites[2]) - imagen->limites[0];
  const double FH = double(imagen->limites[3]) - imagen->limites[1];
  const double a = FW / FH;
  double fw = BW, fh = BH;
  if (std::isfinite(a) && a > 0) {
    // The side that runs out first decides. For a 5000 × 5000 box and bounds of 10000 × 5000, the
    // aspect is 2 and the picture becomes 5000 × 2500.
    if (BW / BH < a) {
      fw = BW;
      fh = BW / a;
    } else {
      fh = BH;
      fw = BH * a;
    }
  }
  // 100 per cent remains when the bounds have no width or no height, which also avoids dividing by
  // zero. In the example above, 5000 / 10000 and 2500 / 5000 both give 50, so the proportions are
  // kept.
  float sx = 100, sy = 100;
  if (FW != 0 && FH != 0) {
    sx = static_cast<float>(fw) / static_cast<float>(FW) * 100.0f;
    sy = static_cast<float>(fh) / static_cast<float>(FH) * 100.0f;
  }
  std::string l = "{\\pard\\plain\\phmrg\\pvmrg\\posx" + NumeroRTF(izquierda * 567) + "\\posy" +
                  NumeroRTF(arriba * 567) + "\\absw" + NumeroRTF(std::fabs(derecha - izquierda) * 567) +
                  "\\absh" + NumeroRTF(std::fabs(abajo - arriba) * 567);
  l += "{\\pict\\emfblip\\picscalex" + NumeroRTF(sx) + "\\picscaley" + NumeroRTF(sy) + "\n";
  // From here on the pieces are all tried even if one fails, so that the picture and frame groups
  // can close.
  int resultado = EscribeFragmento(l);
  if (EscribeDatosImagen(imagen->bits) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (EscribeFragmento("}\\par}") != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

// The breaks and DefineColumnas return the write result and do not store it in estado_ themselves,
// so the caller has to look at it.
int EscritorRTF::EscribeSaltoPagina() { return EscribeFragmento("{\\page}"); }
// A section that ends with a table row ends with a one-point empty paragraph: some word processors
// (LibreOffice) end a section of columns at its last paragraph, which would leave the rows after
// the break out of the columns, in the page's single one. After the break the paragraph and
// character formatting start plain and one point high: the same readers open the new section with
// an empty paragraph of the formatting then current, which would push its first column down.
int EscritorRTF::EscribeSaltoSeccion() {
  // The formatting after {\sect} is outside the braces on purpose: inside them it would end with
  // the group and the new section would not start with it. The section's own settings carry over,
  // as there is no \sectd.
  return EscribeFragmento(std::string(finFilaTabla_ ? "{\\pard\\plain\\fs2\\par}" : "") +
                          "{\\sect}\\pard\\plain\\fs2 ");
}
int EscritorRTF::EscribeNuevaSeccion() {
  // \sectd puts the section settings back to their defaults, so page set-up and columns have to be
  // defined again after this call. That is the difference from EscribeSaltoSeccion.
  return EscribeFragmento(std::string(finFilaTabla_ ? "{\\pard\\plain\\fs2\\par}" : "") +
                          "{\\sect}\\pard\\plain\\fs2 \\sectd ");
}
int EscritorRTF::EscribeSaltoColumna() { return EscribeFragmento("\\column "); }

int EscritorRTF::DefineColumnas(int numero, double separacion) {
  // Applies to the section being written, so it goes after the section break. The gap comes in cm:
  // 2 gives 1134 twips. The number of columns is written unchecked, so the caller must pass at
  // least 1.
  return EscribeFragmento(FormateaC("\\cols%d", numero) + "\\colsx" + NumeroRTF(separacion * 567));
}
