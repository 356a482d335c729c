// RTF: the RTF writer as the report uses it. It fills the writer's records from the caller's
// centimetres (twips = cm × 567; wrap distances × 360045 and text margins × 360000 English
// metric units) and alignment words (see ObtenCodigoAlineacion).
#pragma once

#include "rtf/escritor_rtf.h"

// Supplies the conversion steps that `EscritorRTF` declares as virtual. They are protected, so
// outside code cannot call them through this class. Each one fills a record passed in by reference
// or pointer and keeps nothing in the object, as the class adds no fields of its own.
class RTF : public EscritorRTF {
public:
  explicit RTF(const std::filesystem::path &fichero) : EscritorRTF(fichero) {}
  ~RTF() override = default;

protected:
  double ConvierteMedida(double cm) override;
  void RellenaPagina(PaginaRTF &pagina, double ancho, double alto, double margenIzq, double margenDer,
                     double margenSup, double margenInf, double distCabecera, double distPie,
                     bool bordeConCabecera, bool bordeConPie, int primeraPagina) override;
  void RellenaCabeceraPie(CabeceraPieRTF &registro, int16_t tipo, const char *textoIzq,
                          const char *textoCentro, const char *textoDer, bool numeroPagina,
                          const char *posicionNumero) override;
  // `m0` to `m5` go in that order into `medidas[0]` to `medidas[5]`, all in twips.
  void RellenaParrafo(ParrafoRTF &parrafo, double m0, double m1, double m2, double m3, double m4, double m5,
                      const char *alineacion, const char *texto) override;
  void RellenaBordes(BordesRTF &bordes, bool sup, bool inf, bool izq, bool der, int grosorSup, int grosorInf,
                     int grosorIzq, int grosorDer, int colorSup, int colorInf, int colorIzq,
                     int colorDer) override;
  // Returns `RTF_SIN_TABLA` for a null table, `RTF_ERROR_COLUMNA` when no column has been added,
  // else `RTF_OK`.
  int RellenaTabla(TablaRTF *tabla, int colorBordes, const char *alineacion) override;
  // Accepts null, and may be called again on a table already emptied.
  void LiberaTabla(TablaRTF *tabla) override;
  // Only the position is scaled; the alignment is already a code and is copied.
  void RellenaTabulador(TabuladorRTF &registro, const TabuladorRTF &tabulador) override;
  void RellenaForma(FormaRTF &forma, double izquierda, double derecha, double arriba, double abajo,
                    double sepIzq, double sepDer, double sepSup, double sepInf, bool linea, double margenIzq,
                    double margenSup, double margenDer, double margenInf) override;
  void RellenaImagenCabecera(ImagenCabeceraRTF &registro, const char *fichero, double ancho,
                             double alto) override;
};
