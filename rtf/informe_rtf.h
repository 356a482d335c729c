// InformeRTF: the RTF report. It is the RTF writer with what a report needs besides: the index
// of the chapters written, the numbered sections of the plan being written, a first-chapter flag,
// and one virtual operation per chapter. A command creates one report object on the chosen file
// (CreaInformeRTF picks the brand's class), checks ObtenEstado() is 0, begins the document,
// calls chapters, ends the document, closes it (Cierra, which puts it on the disk and gives the
// final status) before it tells the user anything about it, and destroys the object.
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
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tipos_dibujo.h"
#include "rtf/informe_indice.h"
#include "rtf/rtf.h"

struct ImagenWMF;
struct Lista;
struct Plano;
struct RejillaCalculo;
class MapaBits;

// The result of a chapter this program does not write yet: never 0, which says written.
inline constexpr int CAPITULO_NO_ESCRITO = -1;
// A signage chapter asked for a null plan or a category other than EVAC, FIRE and INFOR: nothing
// is written.
inline constexpr int RTF_CATEGORIA_DESCONOCIDA = 11;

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
  // 'V' when the plan's view is at least as tall as wide, else 'H'; 'V' for a null plan and for
  // a view without width or height, which counts as square.
  virtual char ObtenOrientacionPlano(const Plano *plano) const;
  virtual int EscribeTituloApartado(const char *titulo, double ancho, double separacion, int numero);
  virtual int EscribeLogoProyectista(double izquierda, double derecha, double arriba, double abajo);
  // With `logoProyectista`, the designer's logo at the foot of each of its pages.
  virtual int DefineSeccion(char orientacion, int primeraPagina, bool numeroPagina, int columnas,
                            double separacion, bool logoProyectista);
  virtual int DefineSeccionConCabecera(const char *proyecto, const char *plano, char orientacion);
  // The section break and page set-up that open a chapter (a new section unless no chapter has
  // been written yet) and its first paragraph, empty and one point high. 2 when the page set-up
  // failed.
  int AbreSeccion(char orientacion, bool numeroPagina, int columnas, double separacion, bool logoProyectista);

  // Chapters, in the order of the report's operations.
  // The plain cover (no export command writes it): the title and every particular of the project
  // and the designer, empty or not.
  virtual int EscribePortada();
  // The cover of both export commands: a landscape page with the project line, the title (with
  // signage when the project has signs) and the particulars that are not empty, at the foot.
  virtual int EscribePortadaSennalizacion();
  // The single-column form of the additional information (no export command writes it).
  virtual int EscribeCapituloInformacionAdicional();
  virtual int EscribePaginaPrueba() { return CAPITULO_NO_ESCRITO; }
  // "Iluminación antipánico" at the grid's calculation height: the height line, the plan picture
  // with the shading and/or isolux curves, the objectives against the results (a miss's number in
  // red) and the legend's title. 5 when the picture could not be made (the writer's status too).
  virtual int EscribeAntipanico(RejillaCalculo *rejilla, bool tramas, bool isolux);
  // A two-column sample page (no export command writes it).
  virtual int EscribeNotas();
  // "Información adicional": the notes the report options choose (catalogue, objectives, axes,
  // commissioning), two to a landscape page, one per text column. Nothing (0) when none is chosen.
  virtual int EscribeInformacionAdicional();
  // The notes of the chapter, each in the column box {left, top, right, bottom} (cm from the left
  // margin; only left and right are read): 0, or 2 when a write failed.
  virtual int EscribeCatalogoUtilizado(const double caja[4]);
  virtual int EscribeObjetivos(const double caja[4]);
  virtual int EscribeDefinicionEjes(const double caja[4]);
  virtual int EscribePuestaEnMarcha(const double caja[4]);
  // The first page of a plan's part: notes on the plan at the foot of the left column, the plan's
  // name over its numbered sections at the foot of the right one.
  virtual int EscribeInformacionPlano();
  // The project line above the top margin, the plan line below it (none without a plan),
  // the designer logo at the foot, and optionally a rule between two text columns and an empty
  // box that reserves the foot of the page.
  virtual int EscribeCabeceraPlano(const char *proyecto, const char *plano, bool lineaCentral,
                                   double inicioLinea, double finLinea, bool reservaPie);
  // "Plano de situación de luminarias": a landscape page with the plan's products and runs as a
  // JPEG picture turned to fill the frame. 5 when the picture could not be made.
  virtual int EscribeTituloSituacionLuminarias();
  // "Situación de luminarias": the plan's products other than marker lights, numbered 1 to L.
  virtual int EscribeTablaLuminarias();
  // "Situación de balizamiento": the plan's marker-light runs (numbered from L + 1, ordered by
  // their first vertex) and its independent marker lights (numbered from L + R + 1). Nothing
  // (0) when the plan has none of them.
  virtual int EscribeTablaTramos();
  virtual int EscribeTablaBalizas();
  // "Plano de situación de Productos" (no export command writes it): a portrait page with the
  // plan's products recorded as a picture as wide as the page, turned a quarter turn when the plan
  // lies the other way than its box, the disclaimer and the plan's notes, then the location tables.
  virtual int EscribePlanoProductos();
  // The older forms of the anti-panic chapter, written into the current section (a portrait
  // page): the title with the grid's height, the plan picture (the shading with the illuminance
  // legend, or the isolux curves), the maintenance factor and calculation resolution and, for the
  // shading, the objectives against the grid's results; then the notes. A grid that is not there
  // leaves the pictures out and reports an empty grid's values.
  virtual int EscribeRejillaAltura(RejillaCalculo *rejilla);
  virtual int EscribeIsolux(RejillaCalculo *rejilla);
  // "Iluminación antipánico en el volumen": on a landscape page, the table of the objectives
  // against the plan's results pushed to the foot of the page; the covered surface is the smaller
  // of the two heights'. A miss's number in red.
  virtual int EscribeVolumenAntipanico();
  // The same results in the older one-page form, into the current section, with the notes.
  virtual int EscribeResultadoVolumen();
  // "Recorridos de evacuación" at the grid's height: the title page with the plan and its
  // numbered routes, then the route pages, two routes to a landscape page, one per column.
  virtual int EscribeRecorridos(RejillaCalculo *rejilla);
  virtual int EscribeTituloRecorridos(RejillaCalculo *rejilla);
  virtual int EscribeTituloRecorridosPlano(RejillaCalculo *rejilla);
  // Route n (1-based) in the column between x0 and x1 (cm from the left margin): its name, its
  // outlined graph, its objectives against its results and the plane's height.
  virtual int EscribeResultadosRecorridos(int32_t recorrido, double x0, double x1, RejillaCalculo *rejilla);
  // The older form into the current section (no export command writes it): one page per route
  // with the route on the plan and its graph as recorded pictures, the grid's height, resolution
  // and maintenance factor, the objectives against the results (no colours) and the notes; the
  // graph draws the first calculation height's grid. Without routes, a line that says so.
  virtual int EscribePlanoRecorridos(RejillaCalculo *rejilla);
  // "Puntos de seguridad y cuadros eléctricos": the title page with the plan and its numbered
  // point objects, then their table (test points left out) in two columns: coordinates, height,
  // angle, objective and result, a result below its objective in red.
  virtual int EscribePuntosSeguridad();
  virtual int EscribeTituloPuntosSeguridad();
  virtual int EscribeTablaPuntosSeguridad();
  // "Señalización evacuación: Cobertura" (or its fire or information sister, by the category
  // "EVAC", "FIRE", "INFOR" in any letter case): the plan with the category's visibility zones and
  // pictograms, the exits or point objects legend, the viewing-distance rule and the coverage of
  // routes, exits and point objects as "c de n (p %) cumplido", red below 100 %. 5 when a picture
  // could not be made; RTF_CATEGORIA_DESCONOCIDA (nothing written) for a null plan or another
  // category.
  virtual int EscribeCoberturaSennalizacion(Plano *plano, const char *categoria);
  // "Señalización evacuación: Instalación" and its sisters: the sign heights, the clearance below
  // the ceiling, the largest exit-sign or point-sign distance and the illuminance on externally lit
  // signs, objective against result (a miss red, the reason when there is no figure); only the
  // heading rows without a signage objective.
  virtual int EscribeInstalacionSennalizacion(Plano *plano, const char *categoria);
  // "Rótulos iluminados externamente" of the category ("EVAC", "FIRE", "INFOR"): a landscape page
  // with the plan and the category's externally lit and photoluminescent signs numbered, then the
  // list. Nothing (0) when the plan has no such sign of the category. 5 when the picture could
  // not be made (the writer's status too); the list is written all the same.
  virtual int EscribePlanoRotulosExternos(Plano *plano, const char *categoria);
  // The list in two text columns: the illuminance required on such signs, then each sign numbered
  // as on the plan with its pictogram, position, a luminaire's angles and the illuminance
  // computed on it, red below the requirement, "--" when it cannot be computed.
  virtual int EscribeIluminacionRotulos(Plano *plano, const char *categoria);
  // The older form into the current section (no export command writes it): the plan with its
  // point objects as a recorded picture, the disclaimer and catalogue notes as footnotes, then
  // the table of the points (test points left out) without colours. Without points of those
  // kinds, a line that says so.
  virtual int EscribePlanoPuntosSeguridad();
  // "Lista de productos" of the current plan: its own landscape chapter in two columns. Nothing
  // (0) when the project has no references.
  virtual int EscribeProductosPlano();
  // The plan's list with a maker column, continuing the current section: 3 when the project has
  // no references (the heading and the header rows stay written).
  virtual int EscribeProductosPlanoFabricante();
  // "Resumen: Lista de productos": the project's references with their units and, with a priced
  // catalogue, the line amounts and the total; the generic sign labels on a row of their own.
  // Nothing is written (0) when the project has no references.
  virtual int EscribeProductosProyecto();
  // The maker's logos and certification marks, on a landscape page of its own; written only when
  // the project's designer company is the brand itself (any letter case), else nothing and 0.
  virtual int EscribePaginaLogos();
  // Whether EscribePaginaLogos writes a page for the open project (its designer is the brand).
  virtual bool HayPaginaLogos() const;
  virtual int EscribeProductosProyectoFabricante();
  // "Resumen: Resultados lumínicos": one block per plan of the results list, two plans to a
  // landscape page. Nothing when the list is empty.
  virtual int EscribeTituloResumen();
  // The block of the results list's element at the 0-based position, in the column whose box
  // {left, top, right, bottom} is given (only the top is read); 0 and nothing without one.
  virtual int EscribeResumenIluminacion(int indice, double izquierda, double arriba, double derecha,
                                        double abajo);
  // "Resumen: Resultados señalización": a half page per plan with a signage objective, two to a
  // page. Nothing when no plan has one.
  virtual int EscribeTituloResumenSennalizacion();
  virtual int EscribeResumenSennalizacion(int indice, double izquierda, double arriba, double derecha,
                                          double abajo);
  // The commissioning texts as a full page (written only by the single-column chapter).
  virtual int EscribeTextoPuestaEnMarcha();

  // Plan pictures. Each metafile is recorded (tipo 2: enhanced; 0, 1, 3: Windows) in the frame
  // {0, 0, width, height} of reference-screen pixels, the active plan window drawing the current
  // plan into the frame less 50 units on each side and then its axes in print sizes (the route
  // graph draws no axes); the screen gets its view back afterwards. The caller owns the image
  // (LiberaImagenWMF); null when the recording cannot start, with nothing drawn.
  ImagenWMF *CreaImagenWMFSombreado(int tipo, const RECT &marco, RejillaCalculo *rejilla);
  ImagenWMF *CreaImagenWMFIsolux(int tipo, const RECT &marco, RejillaCalculo *rejilla);
  ImagenWMF *CreaImagenWMFProductos(int tipo, const RECT &marco);
  ImagenWMF *CreaImagenWMFRecorrido(int tipo, const RECT &marco, int32_t recorrido);
  ImagenWMF *CreaImagenWMFGraficoRecorrido(int tipo, const RECT &marco, int32_t recorrido,
                                           RejillaCalculo *rejilla);
  ImagenWMF *CreaImagenWMFPuntos(int tipo, const RECT &marco);
  // The illuminance legend of the plan's objective over the whole frame ("Leyenda:" above it with
  // the title flag); the screen's view is given back all the same.
  ImagenWMF *CreaImagenWMFLeyenda(int tipo, const RECT &marco, bool titulo);
  // The illuminance graph of route n in a white bitmap of width × height pixels (truncated), drawn
  // into {35, 35, w − 35, h − 35}; null for a size without pixels.
  std::unique_ptr<MapaBits> CreaBitmapGraficoRecorrido(double ancho, double alto, int32_t recorrido,
                                                       RejillaCalculo *rejilla);

protected:
  // A JPEG picture of the current plan in the box {left, right, top, bottom} (cm): the bitmap
  // made at the size and turn that fill the box (2500 pixels on its longer side), turned and
  // converted. Without a bitmap or a JPEG image: the writer's status and the result are 5.
  using CreaBitmapPlano = std::function<std::unique_ptr<MapaBits>(int32_t ancho, int32_t alto)>;
  int EscribeImagenPlanoJPEG(const double caja[4], const CreaBitmapPlano &crea);
  // A picture that is no plan (a legend) as JPEG exactly in the box {left, right, top, bottom}
  // (cm), unturned: 5 (and the writer's status 5) without a bitmap or a JPEG image, 2 when the
  // write fails.
  int EscribeImagenJPEG(const double caja[4], std::unique_ptr<MapaBits> mapa, bool linea = false);
  // The notes under the older results chapters, 8 points: the brand's disclaimer (with the space
  // before it given), the measures note and the working catalogue's description.
  int EscribeNotasResultados(double antes);
  // The second brand's notes: its own disclaimer (with the space before it given) and the
  // measures note, neither indented; no catalogue note.
  int EscribeNotasResultadosKemro(double antes);
  // The older shading and isolux chapters; the second brand's layout and formats with marcaKemro.
  int EscribeRejillaAlturaMarca(RejillaCalculo *rejilla, bool marcaKemro);
  int EscribeIsoluxMarca(RejillaCalculo *rejilla, bool marcaKemro);
  // A recorded picture written into the box {left, right, top, bottom} (cm) and freed: 0; 2 when
  // the write failed; nothing and 0 for a picture that could not be recorded (null). With
  // `sinTextoAlLado` the text is kept off the picture's sides, so that the lines after it start
  // under it whatever the reader's fonts.
  int EscribeImagenGrabada(ImagenWMF *imagen, const double caja[4], bool sinTextoAlLado = false);
  // The older routes and safety points chapters; the second brand's pictures span the whole text
  // width and its notes are its own.
  int EscribePlanoRecorridosMarca(RejillaCalculo *rejilla, bool marcaKemro);
  int EscribePlanoPuntosSeguridadMarca(bool marcaKemro);
  // The anti-panic chapter; the second brand prints the uniformity and lumens with one decimal,
  // compares them unrounded and leaves the lumens out above the floor.
  int EscribeAntipanicoMarca(RejillaCalculo *rejilla, bool tramas, bool isolux, bool marcaKemro);
  // The product location plan page; the second brand opens no section and never turns the plan.
  int EscribePlanoProductosMarca(bool marcaKemro);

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

  // How a chapter opens: the section and its page set-up (landscape, page number, the columns),
  // the project and plan lines, the title box numbered after the plan's section of that title
  // (apartado; -1 without one) and the index entry.
  struct AperturaCapitulo {
    char orientacion = 'H';
    int columnas = 2;
    double separacionColumnas = 0.2;
    const char *plano = nullptr; // the plan line; null for none
    bool lineaCentral = true;
    double inicioLinea = 1.8, finLinea = 1.8;
    const char *apartado = nullptr; // title of the plan's section that numbers the chapter
    const char *titulo = "";
    double anchoTitulo = 5.0, separacionTitulo = 0.5;
    const char *entradaIndice = nullptr; // null: no index entry
  };
  // 0, 2 when the set-up or the title failed, or the plan lines' own code.
  int AbreCapitulo(const AperturaCapitulo &apertura);
  // The landscape page that opens a chapter of the current plan: one text column, or two with a
  // rule between them (on every page of the chapter, whether or not the right one is used); the
  // title box numbered after the plan's section `apartado` and, when given, the index entry. The
  // result (as AbreCapitulo's) and the new page's text width and body height (cm).
  struct PaginaCapitulo {
    int resultado = 0;
    double ancho = 0.0, alto = 0.0;
  };
  PaginaCapitulo AbrePaginaPlano(const char *apartado, const char *titulo, double anchoTitulo, int columnas,
                                 const char *entradaIndice = nullptr);
  // The same page for the plan given (null: no plan line).
  PaginaCapitulo AbrePaginaPlano(const Plano *plano, const char *apartado, const char *titulo,
                                 double anchoTitulo, int columnas, const char *entradaIndice = nullptr);
  // The number of the plan's section of that title (any letter case); -1 when there is none.
  int NumeroApartado(const char *titulo) const;

  // The heading of a note of the additional information and its body table (the note's text in
  // the middle cell of a white-bordered row): 0, or 2 when a write failed.
  int EscribeCabeceraNota(const char *titulo);
  int EscribeCuerpoNota(const double caja[4], const std::string &texto);
  // The catalogue and objectives notes with the brand's texts (named text, strings).
  int EscribeNotaCatalogo(const double caja[4], int titulo, const char *nota, int etiqueta);
  int EscribeNotaObjetivos(const double caja[4], int descargo);
  // The additional information chapter with or without the commissioning note; and its
  // single-column form with the brand's catalogue note and with or without the commissioning.
  int EscribeInformacionAdicionalMarca(bool puestaEnMarcha);
  int EscribeCapituloInformacionAdicionalMarca(const char *notaCatalogo, bool puestaEnMarcha);

  // A product list with a maker column: the list, its generic sign labels, the heading string,
  // the disclaimer string of its note, whether "Referencia" carries the catalogue footnote.
  int EscribeListaProductosFabricante(Lista *referencias, int32_t rotulosGenericos, int titulo, int descargo,
                                      bool notaCatalogo);

  // The three full-width product location tables of the plan picture's chapter (luminaires,
  // independent marker lights, runs), numbered as the picture numbers them; with the page of
  // their own and the catalogue footnotes, or (second brand) in the current section without them.
  int EscribeTablasSituacionProductos(bool paginaPropia, bool notasCatalogo);

  // The product table of a list chapter (half text width H), its generic sign labels and, with a
  // priced catalogue, its totals: 0, or 2 when a write failed.
  int EscribeTablaProductos(Lista *referencias, int32_t rotulosGenericos, double H);

  // The rule between the two text columns, from `inicio` below the top margin to `fin` above the
  // bottom one, hung on the paragraph written next.
  int EscribeReglaColumnas(double inicio, double fin);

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

// The frame of a plan picture for a box of the document (cm): `ancho` pixels wide and as high as
// the box's proportions make it (truncated); square for a box without width.
RECT MarcoImagenRTF(double ancho, double izquierda, double derecha, double arriba, double abajo);
// The rectangle a plan picture draws the plan into: the frame less 50 units on each side.
RECT RectanguloInteriorImagen(const RECT &marco);

// The result cell of a point object in the safety points table: the illuminance and the plane's
// letter, red (colour-table indexes) when below the point's objective at hundredths; a dash for a
// point not calculated, red when it has an objective.
struct PuntoSeguridad;
struct ObjetivoIluminacion;
// The picture box of the product location plan page (cm from the margins: left 0.5, top 3.0,
// right x1, bottom y1) and its recording: the box as long as the page's width allows with the
// plan's proportions (the longer way when turning is allowed), cut 1 cm above the bottom margin;
// the plan turned when it lies the other way than the box (a square box lies, a square plan
// stands); the recording 1500 units wide and as high as the plan's unturned picture. A plan
// without width or height counts as square.
struct MarcoPlanoProductosRTF {
  double x1 = 0.0, y1 = 0.0, rb = 1.0;
  bool girado = false;
  int32_t altoGrabacion = 0;
};
MarcoPlanoProductosRTF CalculaMarcoPlanoProductos(double anchoPagina, double altoPagina, double margenIzq,
                                                  double margenDer, double margenSup, double margenInf,
                                                  const Plano *plano, bool girable);
// What one route's rows report.
struct EstadisticasRecorridoRTF {
  double maximo = -1.0, minimo = -1.0, media = -1.0, uniformidad = -1.0, porcentaje = -1.0;
};
// The rows of a route's results (tabbed paragraphs: label, objective, result): uniformity, mean,
// minimum (each only when its objective is set), maximum, and the covered length when the minimum
// objective is 0 or more. A miss's number alone is red (colour-table indexes): values compared
// at hundredths, the covered length passing from 100.0 % at tenths.
std::vector<std::string> FilasResultadoRecorrido(const EstadisticasRecorridoRTF &estadisticas,
                                                 const ObjetivoIluminacion &objetivo, int rojo, int negro);
// What the anti-panic volume's rows report.
struct VolumenAntipanicoRTF {
  double porcentaje = 0.0, superficie = 0.0, uniformidad = 0.0, lumenes = 0.0;
};
// The rows of the anti-panic volume: covered surface, uniformity, lumens per m², each only when
// its objective is set; the uniformity and the lumens compared at hundredths, a miss in red.
std::vector<std::string> FilasVolumenAntipanico(const VolumenAntipanicoRTF &volumen,
                                                const ObjetivoIluminacion &objetivo, int rojo, int negro);
std::string CeldaResultadoPunto(const PuntoSeguridad &punto, int rojo, int negro);

// The brand's report class on the file: InformeRTFKEMRO under the second brand, else InformeRTF.
std::unique_ptr<InformeRTF> CreaInformeRTF(const std::filesystem::path &fichero);

// The commissioning heading's phrase between double quotes coloured red (quotes included) and
// the rest black (colour-table indexes); with `comillasBajas` a low double quote also opens and
// a left double quote also closes. A text without a whole quoted phrase is returned unchanged.
std::string ColoreaFraseEntreComillas(std::string_view texto, int rojo, int negro, bool comillasBajas);
