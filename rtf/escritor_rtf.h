// EscritorRTF: writes an RTF document as it goes. Each operation composes one fragment of RTF
// and writes it to the file at once; the writer keeps only the font and colour tables, the page
// geometry, the tab stops and the table being written. Callers give lengths in centimetres; the
// document is in twips, 567 to the centimetre. Texts are written unchanged (callers may embed
// control words such as "\tab " and footnotes); user and database texts must be escaped by the
// caller with EscapaTextoRTF. Fragments are UTF-8 inside the program and reach the file as
// Windows-1252 with \uN? for other characters.
//
// EscritorRTF works from records already in twips and alignment codes; RTF (rtf/rtf.h) fills
// those records from the caller's centimetres and alignment words through the virtual
// operations, which do nothing here.
//
// Status: 0 ok, 1 the file did not open (ObtenEstado only), 2 a write failed, 3 a table without
// columns or a cell outside them, 4 a cell with no table, 5 no memory, 6 a picture file could not
// be read, 7 a picture file missing or no name, 8 no metafile. The status is sticky: a later
// success never clears it (only PonEstado does).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/lista.h"
#include "rtf/fuente_rtf.h"
#include "rtf/metarchivo_rtf.h"

struct ImagenJPEG;

enum ResultadoRTF : int {
  RTF_OK = 0,
  RTF_SIN_FICHERO = 1,
  RTF_ERROR_ESCRITURA = 2,
  RTF_ERROR_COLUMNA = 3,
  RTF_SIN_TABLA = 4,
  RTF_SIN_MEMORIA = 5,
  RTF_ERROR_LECTURA_IMAGEN = 6,
  RTF_FALTA_IMAGEN = 7,
  RTF_SIN_METARCHIVO = 8,
};

// Alignment codes of the alignment words "Izquierda", "Centro", "Derecha", "Justificado",
// "Arriba", "Abajo" (compared without regard to case; any other word or none gives 0).
enum CodigoAlineacionRTF : int16_t {
  ALINEA_IZQUIERDA = 0,
  ALINEA_CENTRO = 1,
  ALINEA_DERECHA = 2,
  ALINEA_JUSTIFICADO = 3,
  ALINEA_ARRIBA = 4,
  ALINEA_ABAJO = 5,
};
int16_t ObtenCodigoAlineacion(const char *palabra);

// Page set-up of a section, in twips.
struct PaginaRTF {
  double ancho = 0, alto = 0;
  double margenIzq = 0, margenDer = 0, margenSup = 0, margenInf = 0;
  double distCabecera = 0, distPie = 0;
  bool bordeConCabecera = false, bordeConPie = false;
  int32_t primeraPagina = 1;
};

// Borders of a page or paragraph: flags, widths in twips and colour indices.
struct BordesRTF {
  bool sup = false, inf = false, izq = false, der = false;
  int32_t grosorSup = 0, grosorInf = 0, grosorIzq = 0, grosorDer = 0;
  int32_t colorSup = 0, colorInf = 0, colorIzq = 0, colorDer = 0;
};

// A running header (tipo 0) or footer (tipo 1): three tab columns of text, lines separated by
// line ends, and an optional PAGE field at a position code 0 left, 1 centre, 2 right.
struct CabeceraPieRTF {
  int16_t tipo = 0;
  std::string izquierda, centro, derecha; // empty when not given
  bool numeroPagina = false;
  int16_t posicionNumero = 0;
};

// A header or footer picture: a metafile file and its size in cm.
struct ImagenCabeceraRTF {
  std::string fichero;
  double ancho = 0, alto = 0;
};

// Six measures in twips (their meaning depends on the operation), the alignment code, the text.
struct ParrafoRTF {
  double medidas[6] = {0, 0, 0, 0, 0, 0};
  int16_t alineacion = 0;
  bool tieneTexto = false;
  std::string texto;
};

// A tab stop of the writer's list (cm from the left margin) and as written (twips).
struct TabuladorRTF {
  double posicion = 0;
  int16_t alineacion = 0;
};

// A column definition (cm) and a column of the table being written (twips).
struct ColumnaTablaRTF {
  int16_t alineacionTexto = 0;
  int16_t alineacionVertical = 0;
  double ancho = 0;
};

struct TablaRTF {
  int32_t colorBordes = 0;
  int32_t alineacion = 0; // rows: 0 left, 1 centre, 2 right
  std::vector<ColumnaTablaRTF> columnas;
  int32_t numColumnas = 0;
};

// A shape: rectangle in twips, wrap distances in EMU (360045 per cm), text margins in EMU
// (360000 per cm), outline flag.
struct FormaRTF {
  double izquierda = 0, derecha = 0, arriba = 0, abajo = 0;
  double sepIzq = 0, sepDer = 0, sepSup = 0, sepInf = 0;
  bool linea = false;
  double margenIzq = 0, margenSup = 0, margenDer = 0, margenInf = 0;
};

class EscritorRTF {
public:
  // Opens (creates or empties) the file. The seven fixed colours, A4 paper with 3 cm side and
  // 2.5 cm top and bottom margins.
  explicit EscritorRTF(const std::filesystem::path &fichero);
  virtual ~EscritorRTF();
  EscritorRTF(const EscritorRTF &) = delete;
  EscritorRTF &operator=(const EscritorRTF &) = delete;

  // 1 when the file did not open; otherwise the sticky status.
  int ObtenEstado() const;
  void PonEstado(int estado) { estado_ = estado; }
  // Closes the file, its bytes and its entry in the folder flushed to the disk, as a save is: the
  // document is whole on the disk before anyone is told it was made. A step that fails makes the
  // status a write failure. Nothing can be written after it; the status stays readable. Returns
  // the status. (Destroying the writer without it only closes the file.)
  int Cierra();

  // Page geometry in cm (stored in twips).
  void PonAnchoPagina(double cm) { anchoPapel_ = cm * 567.0; }
  void PonAltoPagina(double cm) { altoPapel_ = cm * 567.0; }
  double ObtenAnchoPagina() const { return anchoPapel_ / 567.0; }
  double ObtenAltoPagina() const { return altoPapel_ / 567.0; }
  double ObtenMargenIzquierdo() const { return margenIzq_ / 567.0; }
  double ObtenMargenDerecho() const { return margenDer_ / 567.0; }
  double ObtenMargenSuperior() const { return margenSup_ / 567.0; }
  double ObtenMargenInferior() const { return margenInf_ / 567.0; }

  // Fonts: added before IniciaDocumento, which writes the table. 1 added, 0 no memory.
  int AnnadeFuente(const char *familia, const char *nombre);
  // Makes a fresh copy of the first font of that name (any case) current, with 12 points,
  // colour 1 and no styles; false (current font unchanged) when there is none.
  bool SeleccionaFuente(const char *nombre);
  FuenteRTF *ObtenFuenteActual() { return fuenteActual_.get(); }
  // The font run of the current font: "\f%d \fs%d \cf%d " and the style words; empty when no
  // font has been selected.
  std::string ObtenFormatoFuente() const;

  // 1-based index of the colour in the fixed table; 0 when it is not there.
  int ObtenIndiceColor(int rojo, int verde, int azul) const;

  // {\rtf1\ANSI, the font table (when there are fonts) and the colour table.
  int IniciaDocumento(double version, const char *juegoCaracteres);
  int PonTabuladorDefecto(double cm);
  // A line end, "}" and a line end.
  int CierraGrupo();

  // Page set-up, sections, header and footer.
  int DefinePagina(double ancho, double alto, double margenIzq, double margenDer, double margenSup,
                   double margenInf, double distCabecera, double distPie, bool bordeConCabecera,
                   bool bordeConPie, int primeraPagina, bool bordeSup, bool bordeInf, bool bordeIzq,
                   bool bordeDer, int grosorSup, int grosorInf, int grosorIzq, int grosorDer, int colorSup,
                   int colorInf, int colorIzq, int colorDer);
  int DefineCabeceraPagina(const char *textoIzq, const char *textoCentro, const char *textoDer, double tabIzq,
                           double retranqueoDer, const char *imagenIzq, double anchoIzq, double altoIzq,
                           const char *imagenCentro, double anchoCentro, double altoCentro,
                           const char *imagenDer, double anchoDer, double altoDer, bool numeroPagina,
                           const char *posicionNumero, bool bordeSup, bool bordeInf, bool bordeIzq,
                           bool bordeDer, int grosorSup, int grosorInf, int grosorIzq, int grosorDer,
                           int colorSup, int colorInf, int colorIzq, int colorDer);
  int DefinePiePagina(const char *textoIzq, const char *textoCentro, const char *textoDer, double tabIzq,
                      double retranqueoDer, const char *imagenIzq, double anchoIzq, double altoIzq,
                      const char *imagenCentro, double anchoCentro, double altoCentro, const char *imagenDer,
                      double anchoDer, double altoDer, bool numeroPagina, const char *posicionNumero,
                      bool bordeSup, bool bordeInf, bool bordeIzq, bool bordeDer, int grosorSup,
                      int grosorInf, int grosorIzq, int grosorDer, int colorSup, int colorInf, int colorIzq,
                      int colorDer);
  // Appends the paragraph border words of the record to `linea`.
  static void AnnadeBordes(std::string &linea, const BordesRTF &bordes);
  // A header or footer picture from a metafile file, box in cm from the paragraph. 7 when the
  // file does not exist (not stored); 0 and nothing written when it is not a metafile.
  int EscribeMarcoFicheroMetarchivo(const char *fichero, double izquierda, double derecha, double arriba,
                                    double abajo);
  int EscribeMarcoFicheroWMF(const char *fichero, double izquierda, double derecha, double arriba,
                             double abajo);
  int EscribeMarcoFicheroEMF(const char *fichero, double izquierda, double derecha, double arriba,
                             double abajo);
  int EscribeSaltoPagina();
  int EscribeSaltoSeccion();
  int EscribeNuevaSeccion();
  int EscribeSaltoColumna();
  int DefineColumnas(int numero, double separacion);

  // Paragraphs, frames, tab stops and footnotes.
  int EscribeParrafo(const char *texto, double sangriaIzq, double limiteDer, double espacioAntes,
                     double espacioDespues, const char *alineacion);
  int EscribeParrafoConBordes(const char *texto, double sangriaIzq, double limiteDer, double espacioAntes,
                              double espacioDespues, const char *alineacion, bool bordeInf, bool bordeSup,
                              bool bordeIzq, bool bordeDer, int grosorInf, int grosorSup, int grosorIzq,
                              int grosorDer, int colorInf, int colorSup, int colorIzq, int colorDer);
  int EscribeMarco(double x1, double y1, double x2, double y2, const char *alineacion, const char *texto);
  int AnnadeTabulador(double posicion, const char *alineacion);
  void BorraTabuladores();
  int EscribeParrafoTabulado(const char *texto, double espacioAntes, double espacioDespues);
  int EscribeSaltoLinea();
  std::string FormateaNotaPie(const char *texto) const;
  std::string FormateaNotaAsterisco(const char *texto) const;

  // Tables.
  int AnnadeColumnaTabla(const char *alineacionVertical, const char *alineacionTexto, double ancho);
  void BorraColumnasTabla();
  Lista *ObtenColumnasTabla() { return columnas_; }
  int IniciaTabla(int colorBordes, const char *alineacion);
  void TerminaTabla();
  int EscribeCelda(int columna, const char *texto);
  int EscribeCeldaCabecera(int columna, const char *texto);
  // A metafile picture fitted into an ancho × alto cm cell box; a null picture leaves it empty.
  int EscribeCeldaImagen(int columna, const MetarchivoRTF *imagen, double ancho, double alto);

  // Pictures in frames (cm from the page margins). While `sinTextoAlLado` is on, the frames
  // written keep the text off their sides: it flows above and below them only.
  void PonMarcosSinTextoAlLado(bool sinTextoAlLado) { marcosSinTextoAlLado_ = sinTextoAlLado; }
  // While on, the shapes written are placed down from the top of the paragraph they hang on (the
  // next one written) in place of the top margin; across from the left margin all the same.
  void PonFormasDesdeParrafo(bool desdeParrafo) {
    formasDesde_ = desdeParrafo ? FormasDesde::Parrafo : FormasDesde::Margen;
  }
  // While on, the shapes written are placed down from the paper's top edge in place of the top
  // margin (a shape in a header or footer: readers measure its margin differently); across from
  // the left margin all the same.
  void PonFormasDesdePagina(bool desdePagina) {
    formasDesde_ = desdePagina ? FormasDesde::Pagina : FormasDesde::Margen;
  }
  // While on, the shapes written are placed across from the left edge of the text column of the
  // paragraph they hang on in place of the left margin (readers differ on the margin of a shape
  // hung in a page's second column).
  void PonFormasDesdeColumna(bool desdeColumna) { formasDesdeColumna_ = desdeColumna; }
  // While on, the text does not wrap round the shapes written: they never push it.
  void PonFormasSinAjuste(bool sinAjuste) { formasSinAjuste_ = sinAjuste; }
  bool ObtenFormasSinAjuste() const { return formasSinAjuste_; }
  int EscribeImagenWMF(const MetarchivoRTF *metarchivo, double izquierda, double derecha, double arriba,
                       double abajo);
  int EscribeImagenEMF(const MetarchivoRTF *metarchivo, double izquierda, double derecha, double arriba,
                       double abajo);
  // A Windows metafile of the program's built-in resources, by name.
  int EscribeImagenRecursoWMF(const char *recurso, double izquierda, double derecha, double arriba,
                              double abajo);

  // Shapes (cm from the page margins; wrap distances and text margins in cm).
  int EscribeFormaFicheroWMF(const char *fichero, double izquierda, double derecha, double arriba,
                             double abajo, double sepIzq, double sepDer, double sepSup, double sepInf,
                             bool linea, bool centrar);
  int EscribeFormaFicheroJPEG(const char *fichero, double izquierda, double derecha, double arriba,
                              double abajo, double sepIzq, double sepDer, double sepSup, double sepInf,
                              bool linea, bool centrar);
  int EscribeFormaFicheroBMP(const char *fichero, double izquierda, double derecha, double arriba,
                             double abajo, double sepIzq, double sepDer, double sepSup, double sepInf,
                             bool linea, bool centrar);
  int EscribeFormaJPEGAjustada(const ImagenJPEG &imagen, double izquierda, double derecha, double arriba,
                               double abajo, double sepIzq, double sepDer, double sepSup, double sepInf,
                               bool linea, bool centrar);
  int EscribeFormaJPEG(const ImagenJPEG &imagen, double izquierda, double derecha, double arriba,
                       double abajo, double sepIzq, double sepDer, double sepSup, double sepInf, bool linea);
  // A JPEG picture ancho × alto cm in a paragraph of its own, in line with the text (so that what
  // follows flows below it in every reader): left and right indents from the text column, the
  // space before, outlined by the paragraph's box when asked.
  int EscribeParrafoJPEG(const ImagenJPEG &imagen, double sangriaIzq, double sangriaDer, double ancho,
                         double alto, double espacioAntes, bool linea);
  // A JPEG picture filling a positioned frame (cm from the page margins), as the metafile
  // pictures above: readers place frames from the margins, and text flows beside them.
  int EscribeMarcoJPEG(const ImagenJPEG &imagen, double izquierda, double derecha, double arriba,
                       double abajo);
  int EscribeCuadroTexto(double izquierda, double arriba, double derecha, double abajo, double sepIzq,
                         double sepDer, double sepSup, double sepInf, double margenTextoIzq,
                         double margenTextoSup, double margenTextoDer, double margenTextoInf, bool linea,
                         const char *alineacion, const char *texto);
  int EscribeInicioForma(double izquierda, double derecha, double arriba, double abajo, double sepIzq,
                         double sepDer, double sepSup, double sepInf, double margenTextoIzq,
                         double margenTextoSup, double margenTextoDer, double margenTextoInf, bool linea);
  int CierraForma();

protected:
  // Filled by RTF from the caller's centimetres and words; here they leave the records alone.
  virtual double ConvierteMedida(double cm);
  virtual void RellenaPagina(PaginaRTF &pagina, double ancho, double alto, double margenIzq, double margenDer,
                             double margenSup, double margenInf, double distCabecera, double distPie,
                             bool bordeConCabecera, bool bordeConPie, int primeraPagina);
  virtual void RellenaCabeceraPie(CabeceraPieRTF &registro, int16_t tipo, const char *textoIzq,
                                  const char *textoCentro, const char *textoDer, bool numeroPagina,
                                  const char *posicionNumero);
  virtual void RellenaParrafo(ParrafoRTF &parrafo, double m0, double m1, double m2, double m3, double m4,
                              double m5, const char *alineacion, const char *texto);
  virtual void RellenaBordes(BordesRTF &bordes, bool sup, bool inf, bool izq, bool der, int grosorSup,
                             int grosorInf, int grosorIzq, int grosorDer, int colorSup, int colorInf,
                             int colorIzq, int colorDer);
  // 0, or 3 no column definition, 4 no record.
  virtual int RellenaTabla(TablaRTF *tabla, int colorBordes, const char *alineacion);
  virtual void LiberaTabla(TablaRTF *tabla);
  virtual void RellenaTabulador(TabuladorRTF &registro, const TabuladorRTF &tabulador);
  virtual void RellenaForma(FormaRTF &forma, double izquierda, double derecha, double arriba, double abajo,
                            double sepIzq, double sepDer, double sepSup, double sepInf, bool linea,
                            double margenIzq, double margenSup, double margenDer, double margenInf);
  virtual void RellenaImagenCabecera(ImagenCabeceraRTF &registro, const char *fichero, double ancho,
                                     double alto);

  // Writes a fragment (UTF-8, converted for the file); 0, or 2 when the write failed (stored).
  int EscribeFragmento(std::string_view fragmento);
  // Writes picture bytes as hexadecimal digits, a line end after every 16 (the first line 17).
  int EscribeDatosImagen(std::string_view datos);
  // A picture: its opening, its bytes (as EscribeDatosImagen) and its closing. The opening's
  // result, or 2 when a later write failed.
  int EscribeImagenEntera(std::string_view apertura, std::string_view datos, std::string_view cierre);
  // A metafile picture shape, fitted into the box keeping its aspect (centred when asked).
  int EscribeFormaMetarchivo(const MetarchivoRTF &imagen, double izquierda, double derecha, double arriba,
                             double abajo, double sepIzq, double sepDer, double sepSup, double sepInf,
                             bool linea, bool centrar);

private:
  int DefineCabeceraOPie(int16_t tipo, const char *textoIzq, const char *textoCentro, const char *textoDer,
                         double tabIzq, double retranqueoDer, const char *imagenIzq, double anchoIzq,
                         double altoIzq, const char *imagenCentro, double anchoCentro, double altoCentro,
                         const char *imagenDer, double anchoDer, double altoDer, bool numeroPagina,
                         const char *posicionNumero, bool bordeSup, bool bordeInf, bool bordeIzq,
                         bool bordeDer, int grosorSup, int grosorInf, int grosorIzq, int grosorDer,
                         int colorSup, int colorInf, int colorIzq, int colorDer);
  int EscribeCeldaComun(int columna, bool cabecera, const std::string *texto, const MetarchivoRTF *imagen,
                        double ancho, double alto);
  int EscribeDefinicionFila(bool cabecera);
  int EscribeImagenCeldaWMF(const MetarchivoRTF &imagen, double ancho, double alto);
  // After the frame's opening `l`, the Windows metafile picture fitted into a box of bw × bh
  // hundredths of a millimetre keeping its aspect, and the frame's close; 0, or 2 when a write failed.
  int EscribeImagenWMFEnCaja(std::string l, const MetarchivoRTF &imagen, double bw, double bh);
  int EscribeImagenCeldaEMF(const MetarchivoRTF &imagen, double ancho, double alto);
  int EscribeEscritura(std::string_view bytes); // raw bytes, no conversion
  int AnnadeColor(int rojo, int verde, int azul);
  double AnchoTexto() const { return anchoPapel_ - margenDer_ - margenIzq_; }

  std::FILE *fichero_ = nullptr;
  std::filesystem::path ruta_;
  bool cerrado_ = false;
  int estado_ = RTF_OK;
  Lista *fuentes_ = nullptr; // FuenteRTF
  Lista *colores_ = nullptr; // int32_t[3]
  double tabuladorDefecto_ = 0;
  double anchoPapel_ = 11907, altoPapel_ = 16840;
  double margenIzq_ = 1701, margenDer_ = 1701, margenSup_ = 1417.5, margenInf_ = 1417.5;
  Lista *tabuladores_ = nullptr; // TabuladorRTF (cm)
  Lista *columnas_ = nullptr;    // ColumnaTablaRTF (cm)
  std::unique_ptr<TablaRTF> tabla_;
  std::unique_ptr<FuenteRTF> fuenteActual_;
  bool marcosSinTextoAlLado_ = false;
  enum class FormasDesde {
    Margen,
    Parrafo,
    Pagina
  };
  FormasDesde formasDesde_ = FormasDesde::Margen;
  bool formasSinAjuste_ = false;
  bool formasDesdeColumna_ = false;
  bool finFilaTabla_ = false; // the last bytes written end a table row
};

// A measure or a number of the document's control words: rounded to a whole number.
std::string NumeroRTF(double valor);
