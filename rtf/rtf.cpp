/*
 * Turns the caller's centimetres, alignment words and nullable strings into the records that the
 * base writer works with. Page, paragraph, table, tab and shape measures are scaled here, once,
 * while colours, border widths and flags pass through as given. The table functions work as a
 * pair: `RellenaTabla` copies the columns gathered so far into the table's record and
 * `LiberaTabla` empties it.
 */
#include "rtf/rtf.h"

#include <initializer_list>
#include <utility>

namespace {
// An inch has 1440 twips and 2.54 cm, so a centimetre is 566.93 twips, rounded here to 567: 2.5 cm
// gives 1417.5.
constexpr double kTwipsPorCm = 567.0;
// Equals 567 twips of 635 English metric units each, so it differs slightly from the exact 360000
// used for the text margins.
constexpr double kEmuSeparacionPorCm = 360045.0;
constexpr double kEmuMargenPorCm = 360000.0;

// Each field set to its measure in centimetres times `porCm`.
void Convierte(double porCm, std::initializer_list<std::pair<double *, double>> campos) {
  // Writes through the pointers, so the target fields must outlive the call.
  for (const auto &[campo, cm] : campos) *campo = cm * porCm;
}
} // namespace

double RTF::ConvierteMedida(double cm) { return cm * kTwipsPorCm; }

void RTF::RellenaPagina(PaginaRTF &p, double ancho, double alto, double margenIzq, double margenDer,
                        double margenSup, double margenInf, double distCabecera, double distPie,
                        bool bordeConCabecera, bool bordeConPie, int primeraPagina) {
  Convierte(kTwipsPorCm, {{&p.ancho, ancho},
                          {&p.alto, alto},
                          {&p.margenIzq, margenIzq},
                          {&p.margenDer, margenDer},
                          {&p.margenSup, margenSup},
                          {&p.margenInf, margenInf},
                          {&p.distCabecera, distCabecera},
                          {&p.distPie, distPie}});
  p.bordeConCabecera = bordeConCabecera;
  p.bordeConPie = bordeConPie;
  p.primeraPagina = primeraPagina;
}

void RTF::RellenaCabeceraPie(CabeceraPieRTF &r, int16_t tipo, const char *textoIzq, const char *textoCentro,
                             const char *textoDer, bool numeroPagina, const char *posicionNumero) {
  r.tipo = tipo;
  r.izquierda = textoIzq ? textoIzq : "";
  r.centro = textoCentro ? textoCentro : "";
  r.derecha = textoDer ? textoDer : "";
  r.numeroPagina = numeroPagina;
  // Without a page number the word is not read and `posicionNumero` keeps its earlier value.
  if (numeroPagina) r.posicionNumero = ObtenCodigoAlineacion(posicionNumero);
}

void RTF::RellenaParrafo(ParrafoRTF &p, double m0, double m1, double m2, double m3, double m4, double m5,
                         const char *alineacion, const char *texto) {
  const double m[6] = {m0, m1, m2, m3, m4, m5};
  for (int i = 0; i < 6; ++i) p.medidas[i] = m[i] * kTwipsPorCm;
  p.alineacion = ObtenCodigoAlineacion(alineacion);
  // Keeps a null text apart from an empty one, since `texto` is "" for both.
  p.tieneTexto = texto != nullptr;
  p.texto = texto ? texto : "";
}

void RTF::RellenaBordes(BordesRTF &b, bool sup, bool inf, bool izq, bool der, int grosorSup, int grosorInf,
                        int grosorIzq, int grosorDer, int colorSup, int colorInf, int colorIzq,
                        int colorDer) {
  // The values go in by position, so this list must follow the field order of `BordesRTF`; two
  // swapped fields of the same type would still compile.
  b = BordesRTF{sup,       inf,       izq,      der,      grosorSup, grosorInf,
                grosorIzq, grosorDer, colorSup, colorInf, colorIzq,  colorDer};
}

int RTF::RellenaTabla(TablaRTF *tabla, int colorBordes, const char *alineacion) {
  if (!tabla) return RTF_SIN_TABLA;
  Lista *columnas = ObtenColumnasTabla();
  // Both early returns leave the table's record untouched.
  if (ListaObtenNumElementos(columnas) <= 0) return RTF_ERROR_COLUMNA;
  tabla->colorBordes = colorBordes;
  const int16_t a = ObtenCodigoAlineacion(alineacion);
  // An alignment code above `ALINEA_DERECHA` is not kept for a table and becomes 0.
  tabla->alineacion = a <= ALINEA_DERECHA ? a : 0;
  tabla->columnas.clear();
  for (const ColumnaTablaRTF *columna : Elementos<const ColumnaTablaRTF>(columnas)) {
    // The copy is scaled, not the listed column, which stays in centimetres. A 2 cm column gives
    // 1134 twips each time the list is used; scaling in place would multiply it by 567 again.
    ColumnaTablaRTF c = *columna;
    c.ancho *= kTwipsPorCm;
    tabla->columnas.push_back(c);
  }
  tabla->numColumnas = static_cast<int32_t>(tabla->columnas.size());
  return RTF_OK;
}

// Empties the columns but neither deletes the record nor resets its border colour and alignment.
void RTF::LiberaTabla(TablaRTF *tabla) {
  if (!tabla) return;
  tabla->columnas.clear();
  tabla->numColumnas = 0;
}

void RTF::RellenaTabulador(TabuladorRTF &r, const TabuladorRTF &t) {
  r.posicion = t.posicion * kTwipsPorCm;
  r.alineacion = t.alineacion;
}

// The separations arrive as left, right, top, bottom, but the margins as left, top, right, bottom.
void RTF::RellenaForma(FormaRTF &f, double izquierda, double derecha, double arriba, double abajo,
                       double sepIzq, double sepDer, double sepSup, double sepInf, bool linea,
                       double margenIzq, double margenSup, double margenDer, double margenInf) {
  Convierte(kTwipsPorCm,
            {{&f.izquierda, izquierda}, {&f.derecha, derecha}, {&f.arriba, arriba}, {&f.abajo, abajo}});
  Convierte(kEmuSeparacionPorCm,
            {{&f.sepIzq, sepIzq}, {&f.sepDer, sepDer}, {&f.sepSup, sepSup}, {&f.sepInf, sepInf}});
  f.linea = linea;
  Convierte(kEmuMargenPorCm, {{&f.margenIzq, margenIzq},
                              {&f.margenSup, margenSup},
                              {&f.margenDer, margenDer},
                              {&f.margenInf, margenInf}});
}

// A null file name leaves the whole record as it was; the sizes are stored unscaled, unlike the
// other measures.
void RTF::RellenaImagenCabecera(ImagenCabeceraRTF &r, const char *fichero, double ancho, double alto) {
  if (!fichero) return;
  r.fichero = fichero;
  r.ancho = ancho;
  r.alto = alto;
}
