// Informe: the printed report, one object per document. It draws every page on the print job's
// device context in the 0.1 mm map mode (y grows upwards, every point of a page has y <= 0), keeps
// the page geometry (the body rectangle inside the margins 15, 27, 10 and 10 mm), the report's two
// fonts, the running page number, the index being collected and the section list of the plan
// being printed. Every page, header and title block is a virtual operation, so that the second
// brand's report can replace single pages.
//
// The page protocol every page follows: CambiaOrientacion; select its font; EmpiezaPagina (start
// the page, map mode); on a numbered page TomaNumPagina; the header (ImprimeCabeceraPlano on
// numbered pages, ImprimeCabeceraProyecto on unnumbered ones); the index entry; the title block;
// the body; AcabaPagina.
//
// A page that cannot be started or ended throws FalloInforme: the drivers abort the document.
#pragma once

#include "core/informe_apartados_plano.h"
#include "core/tipo_fuente.h"
#include "platform/colores.h"
#include "rtf/informe_indice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class ContextoDispositivo;
class MapaBits;
class RejillaCalculo;
class TrabajoImpresion;
struct Plano;

// A failure of the print job in the middle of a document.
class FalloInforme : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Black and red as the report's texts and lines ask the palette for them.
inline constexpr COLORREF kNegroInforme = 0x02000000;
inline constexpr COLORREF kRojoInforme = 0x020000FF;

// A line from (x0, y0) to (x1, y1) with the context's pen.
void LineaInforme(ContextoDispositivo &dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

class Informe {
public:
  // On the print job the print dialog chose; the job's context is set to the 0.1 mm map mode and
  // transparent text background, the body rectangle follows the device's size.
  explicit Informe(TrabajoImpresion &trabajo);
  virtual ~Informe();
  Informe(const Informe &) = delete;
  Informe &operator=(const Informe &) = delete;

  // 'H' landscape, 'V' portrait: changes the device's orientation when it differs (between pages
  // only); any other letter changes nothing. The body rectangle is recomputed in every case.
  void CambiaOrientacion(char orientacion);
  // The number the next numbered page will print.
  int32_t ObtenNumPagina() const { return numPagina_; }
  // Takes the next page number (a numbered page) and advances the member.
  int32_t TomaNumPagina() { return numPagina_++; }
  // The catalogue program's budget pages continue the numbering: one number taken for them.
  void AvanzaNumPagina() { ++numPagina_; }

  // Page start (StartPage, then the 0.1 mm map mode again) and end; FalloInforme on failure.
  void EmpiezaPagina();
  void AcabaPagina();

  ContextoDispositivo &Dc() const;
  TrabajoImpresion &Trabajo() const { return trabajo_; }
  int32_t UnidadesMm() const { return unidadesMm_; }
  int32_t AnchoPagina() const { return anchoPagina_; } // mm
  int32_t AltoPagina() const { return altoPagina_; }
  int32_t CuerpoIzquierda() const { return cuerpoIzquierda_; }
  int32_t CuerpoArriba() const { return cuerpoArriba_; }
  int32_t CuerpoDerecha() const { return cuerpoDerecha_; }
  int32_t CuerpoAbajo() const { return cuerpoAbajo_; }
  TipoFuente *FuentePequenna() const { return fuentePequenna_.get(); }
  TipoFuente *FuenteGrande() const { return fuenteGrande_.get(); }
  InformeIndice &Indice() { return indice_; }
  InformeApartadosPlano &Apartados() { return apartados_; }
  // The section's number in the plan's list, or -1 when it is not listed.
  int32_t NumeroApartado(const char *titulo) const { return apartados_.BuscaNumero(titulo); }

  // ---- Page furniture
  // Frame, project label and name, designer logo of unnumbered pages.
  virtual void ImprimeCabeceraProyecto(const char *proyecto);
  // Frame, project and plan (null: none) labels and names, page number and logo of numbered pages.
  virtual void ImprimeCabeceraPlano(const char *proyecto, const char *plano, int32_t pagina);
  // The title block in the rectangle, the title right-aligned with its last line on the bottom
  // line, the section number (-1: none) in 14 mm light grey right of a separator.
  virtual void ImprimeTituloPagina(const char *titulo, int32_t izquierda, int32_t arriba, int32_t derecha,
                                   int32_t abajo, double margenDerecho, int32_t numero);
  // The title block every body page carries above the body's top right corner: `anchoMm` wide
  // and 15 mm high, the title in `fuente` (selected for it and put back), 5 mm right margin.
  void ImprimeBloqueTitulo(TipoFuente &fuente, const char *titulo, int32_t anchoMm, int32_t numero);
  // A new numbered page of the current plan: EmpiezaPagina, the header with the project's and the
  // current plan's names ("" for none) and the next page number, and with a title its title block.
  void AbrePaginaPlano(TipoFuente &fuente, const char *titulo, int32_t anchoMm, int32_t numero);
  // The two blocks of a landscape table page: the body's halves, 5 mm in from its sides and from
  // the middle, from 20 mm below its top to 20 mm above its bottom.
  void CalculaBloquesTabla(RECT (&bloques)[2]) const;
  // A plan picture in the page frame {left, top, right, bottom}: `crea` makes it at the size that
  // fits the frame (CalculaTamannoImagenPlano), turned when the plan lies across the frame, and it
  // is stretched into the frame keeping its proportions; nothing when `crea` makes none.
  void DibujaImagenPlano(const Plano *plano, const RECT &marco,
                         const std::function<std::unique_ptr<MapaBits>(int32_t, int32_t)> &crea);
  // The working folder's designer logo fitted into the rectangle keeping its proportions (centred
  // when asked); nothing without a logo or with another format.
  virtual void ImprimeLogoProyectista(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo,
                                      bool centra);
  virtual void ImprimeLogoWMF(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo, bool centra);
  virtual void ImprimeLogoJPEG(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo,
                               bool centra);
  virtual void ImprimeLogoBMP(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo, bool centra);

  // ---- Pages
  virtual void ImprimeDatosProyecto();

  // ---- Chapters and sections of the report's later pages. Their pages come with their own
  // units; until then each of these prints no page and takes no page number.
  // The additional information chapter: the sections the report options switch on, two to a
  // landscape page, each with its index entry.
  virtual void ImprimeInformacionAdicional();
  // The opening page of the current plan's chapter: its data at the bottom left, its name and the
  // numbered sections that follow at the bottom right.
  virtual void ImprimeInformacionPlano();
  // The situation plan: the plan picture with numbered products on a landscape page, then the
  // luminaires, runs and independent marker lights with their numbers and positions, two columns
  // to a page.
  virtual void ImprimePlanoSituacion();
  // The coordinate table headers at the rectangle's top (the rectangle's top moves below them:
  // 23, 33 and 26 mm); `bordes` are nine column edges in millimetres from its left (-1 unused);
  // the separator between the columns is drawn for the right column.
  virtual void ImprimeCabeceraTablaLuminarias(RECT &rect, const int32_t *bordes, bool separador);
  virtual void ImprimeCabeceraTablaBalizas(RECT &rect, const int32_t *bordes, bool separador);
  virtual void ImprimeCabeceraTablaTramos(RECT &rect, const int32_t *bordes, bool separador);
  // The anti-panic lighting page of measuring height 1 or 2: the plan with its shading and/or
  // isolux curves, their legends and the results table; nothing with both flags off.
  virtual void ImprimeTramasIsolux(int32_t bloque, bool sombreado, bool isolux);
  // The table of the plan's objectives against the grid's results from the rectangle's top down
  // (only left, top and right are used); a result that misses its objective is red.
  virtual void ImprimeResultados(RejillaCalculo *rejilla, const RECT &rect);
  // The anti-panic volume page of a plan calculated on two planes: the covered surface of the less
  // covered plane, the uniformity and the lumens per square metre against the plan's objectives.
  virtual void ImprimeVolumenAntipanico();
  // The evacuation routes' chapter for measuring height 1 or 2: the plan picture of its numbered
  // routes, then two routes to a page with their profile and results table; nothing without routes.
  virtual void ImprimeRecorridos(int32_t bloque);
  // One route's results table in the box (its top-left corner at x1, y1), against the plan's
  // objectives; releases the small font.
  void ImprimeTablaRecorrido(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t recorrido,
                             RejillaCalculo *rejilla);
  // The point objects' chapter: the plan picture of the safety points and electrical panels with
  // their legend, then the table of the points with their objective and result, two halves to a
  // page; nothing for a plan without point objects.
  virtual void ImprimePuntosSeguridad();
  // The table's three header rows at the half's top (its top moves 23 mm down); `columnas` holds
  // the start and end of the seven columns in millimetres from the half's left edge.
  void ImprimeCabeceraTablaPuntos(RECT &rect, const int32_t *columnas, bool derecha);
  // The signage coverage page of the current plan for the category, with its coverage table.
  virtual void ImprimeCoberturaSennalizacion(const char *categoria);
  // The coverage table in the rectangle: the viewing distance rule, and the routes, exits or
  // point objects covered by the category's signs against their totals.
  void ImprimeTablaCoberturaSennalizacion(const char *categoria, int32_t izquierda, int32_t arriba,
                                          int32_t derecha, int32_t abajo);
  // The signage installation page of the current plan for the category ("EVAC", "FIRE",
  // "INFOR"): heights, ceiling clearance, distances and illuminance against its objective.
  virtual void ImprimeInstalacionSennalizacion(const char *categoria);
  // The externally lit signs of the current plan for the category: a picture page with the
  // category's externally lit signs numbered, then their table pages; nothing when the plan has no
  // such sign.
  virtual void ImprimeRotulosIluminadosExternamente(const char *categoria);
  // The table pages of the externally lit signs, two blocks to a page, numbered as the picture:
  // position, angles of a luminaire and the illuminance on the sign against the plan's objective.
  void ImprimeTablaIluminacionRotulos(const char *categoria);
  // The externally lit signs' table header at the block's top (its top moves 23 mm down);
  // `bordes` are the start and end of nine columns in millimetres from the block's left edge; the
  // separator between the blocks is drawn for the right block.
  virtual void ImprimeCabeceraTablaRotulos(RECT &rect, const int32_t *bordes, bool separador);
  // The current plan's product list (its units on the plan, its generic sign labels and total),
  // in the two-block table; the driver adds its index entry.
  virtual void ImprimeProductosPlano();
  // The lighting summary: a block per entry of the results list, two to a landscape page, with
  // one index entry.
  virtual void ImprimeResumenIluminacion();
  // The signage summary: a block per entry with a signage objective; nothing without one.
  virtual void ImprimeResumenSennalizacion();
  // The header rows of the summaries' blocks: "Plano : " and the plan's name (null: none) ending
  // on the block's top line, the column headings, the rule and, for the right block, the
  // separator; the block's top moves 9 mm down. `columnas` are millimetres from the block's left.
  virtual void ImprimeCabeceraResumenIluminacion(RECT &bloque, const int32_t *columnas, bool separador,
                                                 const char *plano);
  virtual void ImprimeCabeceraResumenSennalizacion(RECT &bloque, const int32_t *columnas, bool separador,
                                                   const char *plano);
  // The project's product list, with its own index entry; nothing without references.
  virtual void ImprimeProductosProyecto();
  // The product table's header row at the block's top (quantity, reference, and the price in the
  // working catalogue's currency when it carries prices), its rule, and the separator between the
  // blocks for the right block; the block's top moves 9 mm down. `columnas` are millimetres from
  // the block's left edge: quantity, reference, total label, price, right limit.
  virtual void ImprimeCabeceraTablaProductos(RECT &bloque, const int32_t (&columnas)[5], bool bloqueDerecho);
  // The maker's closing page (marks, logo, web address), only when the designer's company is the
  // maker's name; no page number.
  virtual void ImprimeUltimaPagina();
  // The pictures the last closing page drew and those its boxes asked for (a missing picture
  // leaves its box empty).
  int32_t ObtenLogosDibujados() const { return logosDibujados_; }
  int32_t ObtenLogosPedidos() const { return logosPedidos_; }

  // ---- Sections of the additional information chapter, each inside the half page given.
  virtual void ImprimeNotaCatalogo(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);
  virtual void ImprimeNotaObjetivos(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);
  virtual void ImprimeDefinicionEjes(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);
  virtual void ImprimePuestaEnMarcha(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);

protected:
  // One picture of the closing page: x from the page's centre, y down from the body's top (0.1 mm).
  struct LogoUltimaPagina {
    const char *recurso;
    int32_t desde, hasta, arriba, abajo;
  };
  // The results table of either brand (the second brand's number formats, exact comparisons and
  // lumens row only on the floor).
  void ImprimeResultadosMarca(RejillaCalculo *rejilla, const RECT &rect, bool segundaMarca);
  // The chapter with the catalogue note's index title; the commissioning text only when asked.
  void ImprimeCapituloAdicional(int tituloCatalogo, bool puestaEnMarcha);
  // The catalogue note with the brand's title, disclaimer resource and label; the description
  // whole (wrapping) or in one piece on the label's line.
  void ImprimeNotaCatalogoMarca(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo, int titulo,
                                const char *descargo, int etiqueta, bool descripcionEntera);
  // The objectives note with the brand's disclaimer string.
  void ImprimeNotaObjetivosMarca(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo,
                                 int descargo);
  // The closing page of the brand whose company name is `empresa`.
  void ImprimeUltimaPaginaMarca(const char *empresa, const LogoUltimaPagina *logos, int numLogos,
                                const char *web, int32_t bajadaWeb);
  int32_t logosDibujados_ = 0, logosPedidos_ = 0;

public:
  // The rectangle a picture of `ancho` × `alto` takes in the box {izquierda, arriba, derecha,
  // abajo} keeping its proportions: the box's height when the box is relatively wider, else its
  // width; centred in the box when asked, else at its top-left corner. An empty picture keeps the
  // whole box.
  static RECT AjustaImagenCaja(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo,
                               double ancho, double alto, bool centra);

private:
  void CalculaCuerpo();
  void DibujaMapaBitsLogo(const std::string &ruta, int32_t izquierda, int32_t arriba, int32_t derecha,
                          int32_t abajo, bool centra);

  TrabajoImpresion &trabajo_;
  int32_t unidadesMm_ = 10;
  int32_t anchoPagina_ = 0;
  int32_t altoPagina_ = 0;
  int32_t cuerpoIzquierda_ = 0;
  int32_t cuerpoArriba_ = 0;
  int32_t cuerpoDerecha_ = 0;
  int32_t cuerpoAbajo_ = 0;
  int32_t margenIzquierdo_ = 15;
  int32_t margenSuperior_ = 27;
  int32_t margenDerecho_ = 10;
  int32_t margenInferior_ = 10;
  std::unique_ptr<TipoFuente> fuentePequenna_;
  std::unique_ptr<TipoFuente> fuenteGrande_;
  int32_t numPagina_ = 1;
  InformeIndice indice_;
  InformeApartadosPlano apartados_;
};
