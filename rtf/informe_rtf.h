// InformeRTF: the RTF report. It is the RTF writer with what a report needs besides: the index
// of the chapters written, the numbered sections of the plan being written, a first-chapter flag,
// and one virtual operation per chapter. A command creates one report object on the chosen file
// (CreaInformeRTF picks the brand's class), checks ObtenEstado() is 0, begins the document,
// calls chapters, ends the document, reads ObtenEstado() again and destroys the object, which
// closes the file.
//
// Every chapter opens the same way: a new section unless it is the document's first chapter, the
// page set-up (DefineSeccion), the project and plan lines (EscribeCabeceraPlano), the title box
// with the section number (EscribeTituloApartado) and an index entry. Lengths are centimetres;
// boxes are placed from the left and top page margins (a negative top lies above the margin).
//
// Operations return 0 or the code of their last failing step (2 a write failed, 5 no memory or
// no picture, 10 a designer logo of another format, or a picture operation's code) and go on
// after a failing step; the writer's own status stays sticky for the command to read.
//
// Chapters whose content is not written yet are virtual operations that write nothing and
// return CAPITULO_NO_ESCRITO, so that the export commands can call every chapter in order and
// still tell a chapter written from one that is not.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "rtf/informe_indice.h"
#include "rtf/rtf.h"

struct Lista;
struct Plano;

// The result of a chapter this program does not write yet: never 0, which says written.
inline constexpr int CAPITULO_NO_ESCRITO = -1;

class InformeRTF : public RTF {
public:
  explicit InformeRTF(const std::filesystem::path &fichero);
  ~InformeRTF() override;

  // RTF version 1, ANSI, the font and colour tables, default tab 1 cm: 0, or 2 on a write error.
  int IniciaDocumento();
  // Closes the document group: 0, or 2 on a write error.
  int TerminaDocumento();

  InformeIndice *ObtenIndice() { return indice_.get(); }
  InformeApartadosPlano *ObtenApartados() { return apartados_.get(); }

  // Frame operations shared by the chapters.
  virtual uint8_t ObtenIndicador() const { return primerCapitulo_; }
  virtual void PonIndicador(uint8_t valor) { primerCapitulo_ = valor; }
  // 'V' when the plan's view is at least as tall as wide, else 'H'; 'V' for a null plan.
  virtual char ObtenOrientacionPlano(const Plano *plano) const;
  virtual int EscribeTituloApartado(const char *titulo, double ancho, double separacion, int numero);
  virtual int EscribeLogoProyectista(double izquierda, double derecha, double arriba, double abajo);
  virtual int DefineSeccion(char orientacion, int primeraPagina, bool numeroPagina, int columnas,
                            double separacion);
  virtual int DefineSeccionConCabecera(const char *proyecto, const char *plano, char orientacion);

  // Chapters, in the order of the report's operations.
  virtual int EscribePortada() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribePortadaSennalizacion() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeCapituloInformacionAdicional() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribePaginaPrueba() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeAntipanico() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeNotas() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeInformacionAdicional() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeCatalogoUtilizado() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeObjetivos() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeDefinicionEjes() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribePuestaEnMarcha() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeInformacionPlano() { return CAPITULO_NO_ESCRITO; }
  // The project line above the top margin, the plan line below it (one blank without a plan),
  // the designer logo at the foot, and optionally a rule between two text columns and an empty
  // box that reserves the foot of the page.
  virtual int EscribeCabeceraPlano(const char *proyecto, const char *plano, bool lineaCentral,
                                   double inicioLinea, double finLinea, bool reservaPie);
  virtual int EscribeTituloSituacionLuminarias() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeTablaLuminarias() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeTablaTramos() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeTablaBalizas() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribePlanoProductos() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeRejillaAltura() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeIsolux() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeVolumenAntipanico() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeResultadoVolumen() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeRecorridos() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeTituloRecorridos() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeTituloRecorridosPlano() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeResultadosRecorridos() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribePlanoRecorridos() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribePuntosSeguridad() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeTituloPuntosSeguridad() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeTablaPuntosSeguridad() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeCoberturaSennalizacion(Plano *, const char *) { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeInstalacionSennalizacion(Plano *, const char *) { return CAPITULO_NO_ESCRITO; }
  virtual int EscribePlanoRotulosExternos(Plano *, const char *) { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeIluminacionRotulos(Plano *, const char *) { return CAPITULO_NO_ESCRITO; }
  virtual int EscribePlanoPuntosSeguridad() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeProductosPlano() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeProductosPlanoFabricante() { return CAPITULO_NO_ESCRITO; }
  // "Resumen: Lista de productos": the project's references with their units and, with a priced
  // catalogue, the line amounts and the total; the generic sign labels on a row of their own.
  // Nothing is written (0) when the project has no references.
  virtual int EscribeProductosProyecto();
  // The maker's logos and certification marks, on a landscape page of its own; written only when
  // the project's designer company is the brand itself (any letter case), else nothing and 0.
  virtual int EscribePaginaLogos();
  virtual int EscribeProductosProyectoFabricante() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeTituloResumen() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeResumenIluminacion(int, double, double, double, double) { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeTituloResumenSennalizacion() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeResumenSennalizacion() { return CAPITULO_NO_ESCRITO; }
  virtual int EscribeTextoPuestaEnMarcha() { return CAPITULO_NO_ESCRITO; }

protected:
  // The section break and page set-up that open a chapter: a new section unless no chapter has
  // been written yet. 2 when the page set-up failed.
  int AbreSeccion(char orientacion, bool numeroPagina, int columnas, double separacion);
  // A metafile picture of the language module fitted and centred in the box: 0;
  // kErrorRecursoNoEncontrado when the module has no picture of that name; 6 when its bytes are
  // no metafile; or the writer's code.
  int EscribeLogoRecurso(const char *recurso, double izquierda, double derecha, double arriba, double abajo);
  // The logos page of a brand: its company name, its pictures (name and box relative to the half
  // text width) and the frame with its web address.
  struct LogoPagina {
    const char *recurso;
    double izquierda, derecha, arriba, abajo;
  };
  int EscribePaginaLogosMarca(const char *empresa, const LogoPagina *logos, int numLogos,
                              const LogoPagina &marco, const char *web);

  // The product table of a list chapter (half text width H), its generic sign labels and, with a
  // priced catalogue, its totals: 0, or 2 when a write failed.
  int EscribeTablaProductos(Lista *referencias, int32_t rotulosGenericos, double H);

private:
  std::unique_ptr<InformeIndice> indice_;
  std::unique_ptr<InformeApartadosPlano> apartados_;
  uint8_t primerCapitulo_ = 1;
};

// The web addresses printed on the brands' logos pages.
inline constexpr const char *kWebTravenio = "www.travenio.es";
inline constexpr const char *kWebKemro = "www.kemro.es";

// The system error code of a picture the language module does not hold.
inline constexpr int kErrorRecursoNoEncontrado = 1814;

// The brand's report class on the file: InformeRTFKEMRO under the second brand, else InformeRTF.
std::unique_ptr<InformeRTF> CreaInformeRTF(const std::filesystem::path &fichero);
