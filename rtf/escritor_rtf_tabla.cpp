// EscritorRTF: tables described by their columns and written cell by cell; the row definition
// goes out with the first cell of a row and the row ends after its last cell.
#include <cmath>
#include <new>
#include <utility>

#include "platform/formato.h"
#include "rtf/escritor_rtf.h"

namespace {

// Writes RTF tables one cell at a time from a list of column descriptions. Columns are added
// first, IniciaTabla then builds the table from them, and the cell methods all pass through
// EscribeCeldaComun. Column 1 opens a row group and the last column closes it, so the cells of a
// row must be written in order from first to last. Ending a table leaves the column list in place
// for another one, until BorraColumnasTabla.
void DestruyeColumna(void *e) { delete static_cast<ColumnaTablaRTF *>(e); }

const char *PalabraTexto(int16_t codigo) {
  switch (codigo) {
  case ALINEA_CENTRO: return "\\qc ";
  case ALINEA_DERECHA: return "\\qr ";
  case ALINEA_JUSTIFICADO: return "\\qj ";
  default: return "\\ql ";
  }
}

// Codes other than centre and bottom, including a horizontal one, mean top.
const char *PalabraVertical(int16_t codigo) {
  switch (codigo) {
  case ALINEA_CENTRO: return "\\clvertalc";
  case ALINEA_ABAJO: return "\\clvertalb";
  default: return "\\clvertalt";
  }
}
} // namespace

int EscritorRTF::AnnadeColumnaTabla(const char *alineacionVertical, const char *alineacionTexto,
                                    double ancho) {
  if (!columnas_) {
    columnas_ = ListaCrea();
    if (!columnas_) return RTF_SIN_MEMORIA;
    ListaPonDestructor(columnas_, DestruyeColumna);
  }
  // The structure holds the text alignment before the vertical one, the reverse of this method's
  // parameters.
  auto *c = new (std::nothrow) ColumnaTablaRTF{ObtenCodigoAlineacion(alineacionTexto),
                                               ObtenCodigoAlineacion(alineacionVertical), ancho};
  if (!c) return RTF_SIN_MEMORIA;
  if (ListaAnnade(columnas_, c) != LISTA_OK) {
    delete c;
    return RTF_SIN_MEMORIA;
  }
  return RTF_OK;
}

void EscritorRTF::BorraColumnasTabla() {
  ListaDestruye(columnas_);
  columnas_ = nullptr;
}

int EscritorRTF::IniciaTabla(int colorBordes, const char *alineacion) {
  // The previous table is released before any check, so a failed start leaves no table open.
  TerminaTabla();
  if (ListaObtenNumElementos(columnas_) <= 0) return RTF_ERROR_COLUMNA;
  auto tabla = std::unique_ptr<TablaRTF>(new (std::nothrow) TablaRTF);
  if (!tabla) return RTF_SIN_MEMORIA;
  const int r = RellenaTabla(tabla.get(), colorBordes, alineacion);
  if (r != RTF_OK) {
    // RellenaTabla may fail half way, so what it had filled is released before the object itself
    // goes.
    LiberaTabla(tabla.get());
    return r;
  }
  // The member is set only after a complete fill, so the cell methods never see a partial table.
  tabla_ = std::move(tabla);
  return RTF_OK;
}

void EscritorRTF::TerminaTabla() {
  if (!tabla_) return;
  LiberaTabla(tabla_.get());
  tabla_.reset();
}

int EscritorRTF::EscribeCelda(int columna, const char *texto) {
  const std::string t = texto ? texto : "";
  // A null text is passed on as null, which still produces an empty cell.
  return EscribeCeldaComun(columna, false, texto ? &t : nullptr, nullptr, 0, 0);
}

// The header mark belongs to the row definition, so it takes effect only through column 1; on
// later columns this acts like EscribeCelda.
int EscritorRTF::EscribeCeldaCabecera(int columna, const char *texto) {
  const std::string t = texto ? texto : "";
  return EscribeCeldaComun(columna, true, texto ? &t : nullptr, nullptr, 0, 0);
}

int EscritorRTF::EscribeCeldaImagen(int columna, const MetarchivoRTF *imagen, double ancho, double alto) {
  return EscribeCeldaComun(columna, false, nullptr, imagen, ancho, alto);
}

int EscritorRTF::EscribeDefinicionFila(bool cabecera) {
  const TablaRTF &t = *tabla_;
  const int color = t.colorBordes;
  // This group stays open when the method returns; EscribeCeldaComun closes it after the last
  // column.
  std::string l = "{\\pard\\plain\\trowd\\trgaph70 ";
  if (cabecera) l += "\\trhdr\n";
  l += t.alineacion == 1 ? "\\trqc" : t.alineacion == 2 ? "\\trqr" : "\\trql";
  // The letters v and h are the inner lines between cells, which exist for the row but not for a
  // single cell.
  for (const char *lado : {"t", "b", "l", "r", "v", "h"})
    l += FormateaC("\\trbrdr%s\\brdrs\\brdrw15\\brdrcf%d\n", lado, color);
  int resultado = EscribeFragmento(l);
  double borde = 0;
  for (int i = 0; i < t.numColumnas; ++i) {
    const ColumnaTablaRTF &c = t.columnas[static_cast<size_t>(i)];
    std::string lc;
    for (const char *lado : {"t", "b", "l", "r"})
      lc += FormateaC("\\clbrdr%s\\brdrs\\brdrw15\\brdrcf%d\n", lado, color);
    lc += PalabraVertical(c.alineacionVertical);
    // \cellx wants the right edge of the cell, not its width, so widths are accumulated: 1000,
    // 2000 and 1500 give edges 1000, 3000 and 4500.
    borde += c.ancho;
    lc += "\\cellx" + NumeroRTF(borde) + "\n";
    if (EscribeFragmento(lc) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  }
  if (EscribeFragmento("\\intbl\\cgrid ") != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  return resultado;
}

int EscritorRTF::EscribeCeldaComun(int columna, bool cabecera, const std::string *texto,
                                   const MetarchivoRTF *imagen, double ancho, double alto) {
  if (!tabla_ || tabla_->columnas.empty() || tabla_->numColumnas <= 0) {
    estado_ = RTF_SIN_TABLA;
    return RTF_SIN_TABLA;
  }
  // Columns count from 1 for callers, while the vector index below is one less.
  if (columna < 1 || columna > tabla_->numColumnas) {
    estado_ = RTF_ERROR_COLUMNA;
    return RTF_ERROR_COLUMNA;
  }
  int resultado = RTF_OK;
  if (columna == 1 && EscribeDefinicionFila(cabecera) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (texto) {
    const ColumnaTablaRTF &c = tabla_->columnas[static_cast<size_t>(columna - 1)];
    // \plain drops the character format left by the previous cell without touching \intbl, which a
    // \pard would cancel.
    if (EscribeFragmento("\\plain" + std::string(PalabraTexto(c.alineacionTexto)) + ObtenFormatoFuente() +
                         *texto) != RTF_OK)
      resultado = RTF_ERROR_ESCRITURA;
  } else if (imagen) {
    const int r = imagen->tipo == MetarchivoRTF::Tipo::EMF ? EscribeImagenCeldaEMF(*imagen, ancho, alto)
                                                           : EscribeImagenCeldaWMF(*imagen, ancho, alto);
    if (r != RTF_OK) resultado = r;
  }
  // Written even for an empty cell or after a failure, since the row needs one \cell for each
  // \cellx. In a table of one column the same call opens and closes the row.
  if (EscribeFragmento("\\cell ") != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (columna == tabla_->numColumnas && EscribeFragmento("\\row}\n") != RTF_OK)
    resultado = RTF_ERROR_ESCRITURA;
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

int EscritorRTF::EscribeImagenCeldaWMF(const MetarchivoRTF &imagen, double ancho, double alto) {
  const double bw = std::fabs(ancho) * 100, bh = std::fabs(alto) * 100;
  // The paragraph group opened here is passed on unfinished as the prefix of the picture.
  std::string l = "{\\pard\\plain\\absw" + NumeroRTF(std::fabs(ancho) * 567) + "\\absh" +
                  NumeroRTF(std::fabs(alto) * 567) + "\\qc";
  return EscribeImagenWMFEnCaja(std::move(l), imagen, bw, bh);
}

int EscritorRTF::EscribeImagenCeldaEMF(const MetarchivoRTF &imagen, double ancho, double alto) {
  const double BW = ancho * 1000, BH = alto * 1000;
  // Width over height of the picture's bounds. Converting to double before subtracting avoids
  // integer overflow.
  const double a = std::fabs(double(imagen.limites[2]) - imagen.limites[0]) /
                   std::fabs(double(imagen.limites[3]) - imagen.limites[1]);
  double w = ancho * 567, h = alto * 567;
  // Empty bounds give zero, infinity or NaN, and then the picture simply takes the whole box.
  if (std::isfinite(a) && a > 0) {
    // Fits the picture inside the box keeping its proportions. For a 4 by 3 box and a ratio of 2,
    // 1.33 is below 2, so the width rules: w is 2268 and h 1134. With a ratio of 1 the height
    // rules and both are 1701.
    if (BW / BH < a) {
      w = ancho * 567;
      h = ancho * 567 / a;
    } else {
      h = alto * 567;
      w = alto * 567 * a;
    }
  }
  std::string l = "{\\pard\\plain\\phmrg\\pvmrg\\absw" + NumeroRTF(w) + "\\absh" + NumeroRTF(h) + "\\qc";
  l += "{\\pict\\emfblip\\picwgoal" + NumeroRTF(w) + "\\pichgoal" + NumeroRTF(h) + "\n";
  int resultado = EscribeFragmento(l);
  if (EscribeDatosImagen(imagen.bits) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  // Closes the picture and then its paragraph group, even if the data failed, to keep the braces
  // balanced.
  if (EscribeFragmento("}\\par}") != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  return resultado;
}
