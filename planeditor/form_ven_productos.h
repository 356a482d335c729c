// TFormVenProductos: the plan window of the work area's products mode, in which the user places
// catalogue products (emergency luminaires, marker lights, place-only items) on the current plan,
// selects, moves, orients, mounts them on the wall or the ceiling, changes their reference and
// deletes them. Every placed product is a ProductoColocado of the current plan's product list; its
// row in the project database follows every change. The reference being placed is the program's
// current reference (RefUbicacion).
//
// The window keeps its current product (borrowed from the plan's list), a kept copy of it taken
// each time a product becomes current (to put the record back when a database update fails), its
// own selection of placed products (borrowed, the list frees only its nodes), and one tool state
// (EstadoVenProductos) driven by the mouse and keys. Products are drawn as symbols by type: the
// luminaire's body of six faces with sign panels or pictograms (the geometry is the calculation's,
// calculation/cuerpo_producto.h), the place-only X, the marker-light disc, the unknown "?".
// Feedback between repaints is drawn with R2_XORPEN straight into the window's back buffer.
//
// Files: form_ven_productos.cpp (operations), form_ven_productos_herramientas.cpp (mouse and key
// tools), form_ven_productos_dibujo.cpp (painting, symbols, signage passes). Plan metres (y up),
// client pixels (y down), radians. Main thread only.
#pragma once

#include "core/elipse_cobertura.h"
#include "core/producto_colocado.h"
#include "planeditor/form_ven_edicion.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ColocacionPictograma;
struct CuerpoProducto;
struct Lista;
struct Plano;
struct Punto;
struct ReferenciaCatalogo;
class TFormPaletaControl;
class QAction;
class QMenu;

// The tool state of the products window (the prompt of each is ObtenTextoEstado's).
enum class EstadoVenProductos : uint8_t {
  Reposo = 0,
  PulsadoEnReposo = 1,
  MoviendoProductos = 2,
  Colocando = 3,
  OrientacionEspera = 4,
  Orientando = 5,
  SeleccionMultiple = 6,
  MoviendoPunto = 7,
  OrientacionPuntoEspera = 8,
  OrientandoPunto = 9,
  RectanguloSeleccion = 10,
  TramoPrimerVertice = 11,
  TramoSiguientes = 12,
  MoviendoTramo = 13,
  DuplicandoTramo = 14,
  EdicionTramo = 15,
  ArrastreVerticeTramo = 16,
  ExportacionReferencia = 17,
  ExportacionPlano = 18,
  ExportacionInsercion = 19,
};

// Keys and buttons held with a mouse or key event.
enum : uint32_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
enum class BotonRaton : uint8_t {
  Izquierdo,
  Derecho,
  Central
};

// The tilt of a wall-mounted luminaire, stored and compared exactly (slightly below the true π/2).
inline constexpr double AlfaPared = 1.5707963267944118;

class TFormVenProductos : public TFormVenEdicion {
  Q_OBJECT

public:
  // Fits the view to the plan's extents grown by 5 % of their width, starts idle with every
  // selection emptied and the cross cursor.
  explicit TFormVenProductos(QWidget *propietario);
  ~TFormVenProductos() override;

  void ActualizaVista() override;
  void FormPaint() override;
  // The whole drawing of the window in its order of passes (grid, plan, zones, stairs, exits,
  // points, products, placing feedback, prompt, origin cross, plan name).
  void DibujaVentana(ContextoDispositivo &dc, const RECT &cliente);
  void TraduceTextos() {
    TraduceTextosMenus();
    Invalida();
  }

  // ---- State seen by the palettes and dialogs
  void PonPaleta(TFormPaletaControl *paleta) { paleta_ = paleta; }
  TFormPaletaControl *ObtenPaleta() const { return paleta_; }
  EstadoVenProductos ObtenEstado() const { return estado_; }
  void PonEstado(EstadoVenProductos estado) { estado_ = estado; }
  ProductoColocado *ObtenProductoActual() const { return actual_; }
  bool HayProductoActual() const { return actual_ != nullptr; }
  // Selected products when at least 2, else 0.
  int32_t CuentaSeleccionMultiple() const;
  Lista *ObtenSeleccionProductos() const { return seleccion_; }
  // Selected products plus selected marker-light runs.
  int32_t CuentaElementosSeleccionados() const;
  // The prompt of the current state (status panel 5).
  std::string ObtenTextoEstado() const;

  // ---- Product operations
  // Starts placing the palette's reference as a single product (state 3).
  void IniciaColocacionIndependiente();
  // A copy of the current reference at the pixel, checked, inserted in the database and the plan;
  // null when refused or failed (each with its message).
  ProductoColocado *AnnadeProductoColocado(int32_t x, int32_t y);
  // Deletes the selected products and runs after the question (strings 655, 654).
  void BorraElementosSeleccionados();
  // 0 removed or not in the plan, -1 database failure (string 512; the product stays).
  enum EstadoBorraProducto : int32_t {
    BORRA_PRODUCTO_OK = 0,
    BORRA_PRODUCTO_FALLO = -1
  };
  [[nodiscard]] int32_t BorraProductoColocado(ProductoColocado *producto);
  void IniciaOrientacion();
  void OrientaProducto(ContextoDispositivo &dc, const ProductoColocado *pivote, int32_t x, int32_t y,
                       bool fino);
  void ColocaEnPared();
  void ColocaEnTecho();
  void ColocaSeleccionEnPared();
  void ColocaSeleccionEnTecho();
  // 0 done or nothing to do, -1 null product or database failure.
  enum EstadoColocaProducto : int32_t {
    COLOCA_PRODUCTO_OK = 0,
    COLOCA_PRODUCTO_FALLO = -1
  };
  [[nodiscard]] int32_t ColocaProductoEnPared(ProductoColocado *producto);
  [[nodiscard]] int32_t ColocaProductoEnTecho(ProductoColocado *producto);
  // 0 done, -1 the reference is not in the catalogue or the database failed.
  enum EstadoCambiaReferencia : int32_t {
    CAMBIA_REFERENCIA_OK = 0,
    CAMBIA_REFERENCIA_FALLO = -1
  };
  [[nodiscard]] int32_t CambiaReferenciaProducto(ProductoColocado *producto, const char *codigo,
                                                 const char *nombre);
  [[nodiscard]] int32_t CambiaReferenciaSeleccion(const char *codigo, const char *nombre);

  // ---- Hit test and selection
  // The nearest placed product within 15 pixels (ties: the earlier in the plan's list), or null.
  ProductoColocado *BuscaProductoEnPixel(int32_t x, int32_t y) const;
  double DistanciaPixelesProducto(int32_t x, int32_t y, const ProductoColocado *producto) const;
  // 1 added, 0 removed (Alterna) or already there (Annade).
  int32_t AlternaSeleccionProducto(ProductoColocado *producto);
  int32_t AnnadeSeleccionProducto(ProductoColocado *producto);
  void VaciaSeleccionProductos();
  // Plan rectangle {left x, top y, right x, bottom y}, top > bottom, bounds included.
  void SeleccionaEnRectangulo(const double *rectangulo);
  void AnnadeSeleccionEnRectangulo(const double *rectangulo);
  static bool EstaEnRectangulo(const double *rectangulo, const ProductoColocado *producto);
  bool EstaSeleccionado(const ProductoColocado *producto) const;
  // Products and runs deselected, no current product.
  void VaciaSeleccion();

  // ---- Tools (form_ven_productos_herramientas.cpp)
  void FormMouseDown(BotonRaton boton, uint32_t teclas, int32_t x, int32_t y);
  void PulsaBotonIzquierdo(uint32_t teclas, int32_t x, int32_t y);
  void PulsaBotonDerecho(uint32_t teclas, int32_t x, int32_t y);
  void FormMouseMove(uint32_t teclas, int32_t x, int32_t y);
  void FormMouseUp(BotonRaton boton, uint32_t teclas, int32_t x, int32_t y);
  void SueltaBotonIzquierdo(uint32_t teclas, int32_t x, int32_t y);
  void FormDblClick() { dobleClic_ = 1; }
  void CancelaOperacion(uint32_t teclas, int32_t x, int32_t y);
  void FormKeyUp(int tecla, uint32_t teclas);
  void VuelveAReposo();
  void IniciaColocacionProducto();
  void IniciaZoomVentana();
  void MuestraPlanoCompleto();

  // ---- Drawing of products (form_ven_productos_dibujo.cpp)
  void DibujaProducto(ContextoDispositivo &dc, ProductoColocado *producto, COLORREF color, int rop,
                      int32_t monocromo, int32_t marco);
  void DibujaProductoXOR(ContextoDispositivo &dc, ProductoColocado *producto);
  void DibujaProductoSeleccion(ContextoDispositivo &dc, ProductoColocado *producto, bool resalta, int rop,
                               int32_t modo);
  void DibujaRotuloCara(ContextoDispositivo &dc, int32_t cara, int32_t marco, int32_t monocromo,
                        double grados, int rop, COLORREF color, ProductoColocado *producto);
  void DibujaPanelRotulo(ContextoDispositivo &dc, int32_t cara, int32_t marco, int32_t monocromo,
                         double grados, int rop, COLORREF color, ProductoColocado *producto);
  void DibujaPictogramaRotulo(ContextoDispositivo &dc, int32_t cara, int32_t marco, int32_t monocromo,
                              int rop, ProductoColocado *producto);
  void DibujaOrientacionProducto(ContextoDispositivo &dc, ProductoColocado *producto, COLORREF color,
                                 int rop);
  // The cross and the faces take the product's body worked out once by DibujaProducto.
  void DibujaMarcaNoCalculable(ContextoDispositivo &dc, int32_t cara, const CuerpoProducto &cuerpo, int rop,
                               COLORREF color);
  void DibujaCaraProducto(ContextoDispositivo &dc, COLORREF color, double grados, int32_t cara,
                          const CuerpoProducto &cuerpo, int rop);
  void DibujaContornoRotulo(ContextoDispositivo &dc, int32_t cara, ProductoColocado *producto, COLORREF color,
                            int32_t monocromo, double margen, bool relleno);
  void DibujaSimboloSoloUbicable(ContextoDispositivo &dc, const ProductoColocado *producto, int rop,
                                 COLORREF color);
  void DibujaSimboloBaliza(ContextoDispositivo &dc, const ProductoColocado *producto, int rop,
                           COLORREF color);
  void DibujaSimboloDesconocido(ContextoDispositivo &dc, const ProductoColocado *producto, int rop,
                                COLORREF color);
  void DibujaSoloUbicableSeleccion(ContextoDispositivo &dc, ProductoColocado *producto, int rop,
                                   bool resalta);
  void DibujaBalizaSeleccion(ContextoDispositivo &dc, ProductoColocado *producto, int rop, bool resalta);
  void DibujaDesconocidoSeleccion(ContextoDispositivo &dc, ProductoColocado *producto, int rop, bool resalta);
  void DibujaSoloUbicableXOR(ContextoDispositivo &dc, ProductoColocado *producto);
  void DibujaBalizaXOR(ContextoDispositivo &dc, ProductoColocado *producto);
  void DibujaDesconocidoXOR(ContextoDispositivo &dc, ProductoColocado *producto);
  void DibujaProductoSegunTipo(ContextoDispositivo &dc, ProductoColocado *producto, COLORREF color, int rop);
  void DibujaProductoSegunTipoXOR(ContextoDispositivo &dc, ProductoColocado *producto);
  void MueveProductoActual(ContextoDispositivo &dc, int32_t x, int32_t y);
  void MueveSoloUbicableActual(ContextoDispositivo &dc, int32_t x, int32_t y);
  void MueveBalizaActual(ContextoDispositivo &dc, int32_t x, int32_t y);
  void MueveDesconocidoActual(ContextoDispositivo &dc, int32_t x, int32_t y);
  void MueveProductoActualSegunTipo(ContextoDispositivo &dc, int32_t x, int32_t y);
  // The paint pass of one product type (the base colour is not used: the pass has its own).
  void DibujaProductosTipo(ContextoDispositivo &dc, int32_t tipo, COLORREF colorBase);
  void DesplazaPuntosAProducto(const ProductoColocado *producto, POINT *puntos, int32_t n) const;
  static void DibujaCirculo(ContextoDispositivo &dc, COLORREF color, int rop, int32_t izquierda,
                            int32_t arriba, int32_t derecha, int32_t abajo);
  // Integer pixel offsets turned by the angle with the window's y direction, rounded half up.
  void RotaPuntos(const POINT *origen, POINT *destino, double angulo, int32_t n) const;

  // ---- Signage passes
  void DibujaZonasVision(ContextoDispositivo &dc);
  void DibujaZonasSeleccion(ContextoDispositivo &dc);
  void DibujaZonasSeleccionado(ContextoDispositivo &dc, ProductoColocado *producto);
  void DibujaZonasProducto(ContextoDispositivo &dc, ProductoColocado *producto, int rop);
  // What follows a product being placed, moved or oriented, by the palette's boxes: its sign
  // visibility zones, and for a calculated product its emission vectors and coverage ellipses.
  // Drawn with R2_XORPEN by the tools, so that drawing twice erases.
  void DibujaSuperposicionesProducto(ContextoDispositivo &dc, ProductoColocado *producto, int rop);
  // The zones of one category ("EVAC", "FIRE", "INFOR") for every placed product of the plan.
  void DibujaZonasRotulosCapa(ContextoDispositivo &dc, const char *categoria, int32_t monocromo);
  void DibujaNumeroRotulo(ContextoDispositivo &dc, int32_t cara, int32_t numero, double factor,
                          COLORREF color, ProductoColocado *producto);

  // ---- Body geometry of the calculation, for the sign frames and the report drawings
  static void CalculaAngulosCaras(ProductoColocado *producto, double angulos[6]);
  static void OrdenaCarasPorAngulo(const double angulos[6], int32_t caras[6], double ordenados[6]);
  static bool CalculaPoligonoRotulo(ProductoColocado *producto, Punto poligono[5], int32_t monocromo,
                                    int32_t cara);
  static bool CalculaColocacionPictograma(ProductoColocado *producto, int32_t cara, ColocacionPictograma *c,
                                          int32_t monocromo);

  // The pictogram panel of a face for the sign frames of the product dialogs, in plan metres: the
  // anchor code, the corner c, the length along the direction, the length across it (to the right
  // of the direction: c, c + along, c + along + across, c + across) and the direction in radians.
  // False for a face code other than 1, 2, 4, 8, 16 or a null product (outputs untouched).
  bool CalculaPanelRotulo(ProductoColocado *producto, int32_t cara, int32_t *anclaje, Punto *esquina,
                          double *largo, double *ancho, double *direccion, int32_t monocromo) const;

  // ---- Marker-light runs (form_ven_productos_tramos.cpp)
  // The paint pass of every run of the current plan: the runs, their units and vertices are read
  // once per pass (two queries), never per run.
  void DibujaTramosProducto(ContextoDispositivo &dc, COLORREF color);
  void DibujaTramoProducto(ContextoDispositivo &dc, const Plano *plano, int rop, COLORREF color,
                           const char *codigo);
  void DibujaTramoDuplicado(ContextoDispositivo &dc, const Plano *plano, int rop, COLORREF color,
                            const POINT *fantasma, const char *codigo);
  // A count of -1 takes the vertex count of the first selected run.
  static void DibujaPolilineaTramo(ContextoDispositivo &dc, const POINT *vertices, int rop, COLORREF color,
                                   int32_t n);
  // The unit discs of the run (its units read from the database; -3 when unreadable: one disc).
  void DibujaUnidadesTramo(ContextoDispositivo &dc, const Plano *plano, int rop, COLORREF color,
                           const char *codigo, int32_t n, const POINT *vertices);
  void DibujaUnidadesTramo(ContextoDispositivo &dc, const Plano *plano, int rop, COLORREF color,
                           int32_t unidades, int32_t n, const POINT *vertices);
  void DibujaTramoEnEdicion(ContextoDispositivo &dc, COLORREF color, int rop);
  void DibujaMarcaVerticeTramo(ContextoDispositivo &dc, const POINT *vertices, int32_t indice, int32_t n);
  void DibujaVerticeSeleccionadoTramo(ContextoDispositivo &dc, const Punto *seleccionado);
  // Exactly one run selected, idle: the ghost of the run follows the cursor until a click (state 14).
  void IniciaDuplicacionTramo();
  // The first selected run's geometry is edited (state 15).
  void IniciaEdicionFormaTramo();
  // Starts, ends and takes back the run being drawn vertex by vertex (states 11 and 12).
  void IniciaTramoProducto();
  void TerminaTramoProducto();
  void TerminaEdicionTramo();
  void QuitaUltimoVerticeTramo(int32_t x, int32_t y);
  // The vertex commands of the run-edit menu: a vertex at the client pixel where the menu opened,
  // and the deletion of the selected vertex (also the Delete key while editing).
  void AnnadeVerticeTramoEnPixel(POINT cliente);
  void BorraVerticeTramoEnEdicion();
  // Whether the run under the client pixel is the run being edited.
  bool EsTramoEnEdicionEnPixel(int32_t x, int32_t y) const;
  // The units of the runs drawn next (the palette's run units).
  void PonUnidadesTramoNuevo(int32_t unidades) { unidadesTramoNuevo_ = unidades; }
  int32_t ObtenUnidadesTramoNuevo() const { return unidadesTramoNuevo_; }

  // ---- Popup menus (form_ven_productos_menus.cpp)
  // The popup menu of the single selected item under the pixel (or of the run being edited); the
  // menu the last right press showed is kept (null when none).
  QMenu *ObtenMenuMostrado() const { return menuMostrado_; }
  // The captions of every menu item from the string table.
  void TraduceTextosMenus();
  // The products palette's commands that the menus forward to; an item whose command is not
  // connected is disabled.
  struct AccionesPaletaProductos {
    std::function<void()> editaProducto;       // the product editor on the current product
    std::function<void()> editaTramo;          // the run editor on the selected run
    std::function<void()> verFicha;            // the data sheet of the current reference
    std::function<void()> distanciasCobertura; // the coverage-distance button
    std::function<bool()> distanciasActivo;    // whether that button is enabled
    std::function<void()> eligeReferencia;     // the reference chooser (the "..." button)
    std::function<bool()> coberturaActiva, coberturaVisible;
    std::function<void(bool)> ponCoberturaVisible;
    std::function<bool()> emisionActiva, emisionVisible;
    std::function<void(bool)> ponEmisionVisible;
    std::function<bool()> rotuloActivo;
    std::function<void()> mueveRotulo;
    std::function<void(bool)> ponCentralizada; // the current product's central supply switched
    // The signs' vision areas shown at all (those of the selection), and those of every sign of a
    // category ("EVAC", "FIRE", "INFOR"). Empty: no vision area is drawn.
    std::function<bool()> areaVisionVisible;
    std::function<bool(const char *categoria)> areaVisionRotulosVisible;
  };
  void PonAccionesPaleta(AccionesPaletaProductos acciones) { accionesPaleta_ = std::move(acciones); }
  const AccionesPaletaProductos &ObtenAccionesPaleta() const { return accionesPaleta_; }

  QMenu *menLumCalc = nullptr, *menuLumNOCalc = nullptr, *menuBaliza = nullptr, *menuSoloUbicable = nullptr,
        *menuLumCentralizable = nullptr, *menuDpDesconocido = nullptr, *menuPtoSeg = nullptr,
        *menuTramo = nullptr, *menuTramoEdi = nullptr, *menuEscalera = nullptr;
  QAction *menLumCalcEditar = nullptr, *menLumCalcTecho = nullptr, *menuLumCalcPared = nullptr,
          *menuLumCalcOrientar = nullptr, *menuLumCalcVerFicha = nullptr, *menuLumCalcVerDistCober = nullptr,
          *menuLumCalcCoberGraf = nullptr, *menuLumCalcSuprimir = nullptr, *menuLumCalcDuplicar = nullptr,
          *menuLumCalcMoverRot = nullptr, *menuLumCalcEmision = nullptr;
  QAction *menuLumNOCalcEditar = nullptr, *menuLumNOCalcTecho = nullptr, *menuLumNOCalcPared = nullptr,
          *menuLumNOCalcOrientar = nullptr, *menuLumNOCalcVerFicha = nullptr,
          *menuLumNOCalcSuprimir = nullptr, *menuLumNOCalcDuplicar = nullptr,
          *menuLumNOCalcMoverRot = nullptr;
  QAction *menuBalizaEditar = nullptr, *menuBalizaVerFicha = nullptr, *menuBalizaSuprimir = nullptr,
          *MenuBalizaDuplicar = nullptr;
  QAction *menuSoloUbicableEditar = nullptr, *menuSoloUbicableVerFicha = nullptr,
          *menuSoloUbicableSuprimir = nullptr, *menuSoloUbicableDuplicar = nullptr;
  QAction *menuLumCentralizableEditar = nullptr, *menuLumcentralizableTecho = nullptr,
          *menuLumCentralizablePared = nullptr, *menuLumCentralizableOrientar = nullptr,
          *menuLumCentralizableConectada = nullptr, *menuLumCentralizableVerFicha = nullptr,
          *menuLumCentralizableVerDistCober = nullptr, *menuLumCentralizableCoberGraf = nullptr,
          *menuLumCentralizableSuprimir = nullptr, *menuLumCentralizableDuplicar = nullptr,
          *menuLumCentralizableMoverRot = nullptr, *menuLumCentralizableEmision = nullptr;
  QAction *menuDpDesconocidoEditar = nullptr, *menuDpDesconocidoVerFicha = nullptr,
          *menuDpDesconocidoSuprimir = nullptr, *menuDpDesconocidoDuplicar = nullptr;
  QAction *menuPtoSegEditar = nullptr, *menuPtoSegOrientar = nullptr, *menuPtoSegHorizontal = nullptr,
          *menuPtoSegVertical = nullptr, *menuPtoSegBorrar = nullptr;
  QAction *menuTramoEditarDatos = nullptr, *menuTramoEditarForma = nullptr, *menuTramoVerFicha = nullptr,
          *menuTramoDuplicar = nullptr, *menuTramoSuprimir = nullptr;
  QAction *menuTramoEdiAnadirPto = nullptr, *menuTramoEdiBorrarPto = nullptr, *menuTramoEdiTerminar = nullptr;
  QAction *menuEscaleraEditarDatos = nullptr, *menuEscaleraBorrar = nullptr;
  void menuPtoSegEditarClick();
  void menuPtoSegOrientarClick() { IniciaOrientacionPunto(); }
  // The stair editor on the first selected stair; the selected stairs deleted.
  void menuEscaleraEditarDatosClick();
  void menuEscaleraBorrarClick();
  void menuPtoSegBorrarClick();

  // ---- Emission vectors (form_ven_productos_emision.cpp)
  // The arrows of faces 1, 2, 4, 8 and 16 that may carry a sign; the plan's photometric files are
  // loaded once for the five arrows.
  void DibujaCoberturaProducto(ContextoDispositivo &dc, ProductoColocado *producto, COLORREF color, int rop,
                               bool marco);
  // One arrow; the intensity is read from the loaded photometric files.
  void DibujaVectorEmisionCara(ContextoDispositivo &dc, int32_t cara, bool marco, int rop, COLORREF color,
                               ProductoColocado *producto);
  // The arrow from `inicio` along the unit direction for an intensity in candela at a face seen at
  // angle `anguloCara` (0.1 m per cd, scaled by 1 - a/π), its pixel length kept within the limits
  // (past the maximum it is cut: a gap from 30 % to 70 % with three dots). The limited pixel length.
  static int32_t DibujaFlechaEmision(ContextoDispositivo &dc, const Plano *plano, Punto inicio,
                                     Punto direccion, double candelas, double anguloCara, int32_t minimo,
                                     int32_t maximo, COLORREF color, int rop);
  // The smaller side (pixels) of the drawing of the sign frame that draws with the frame flag:
  // its arrows stay inside it.
  void PonLadoMenorMarco(int32_t lado) { ladoMenorMarco_ = lado; }
  // The face whose sign the sign frame of the product dialogs is dragging while it draws the
  // product with the frame flag (0 when none): its panel is outlined in drag green.
  void PonCaraArrastradaMarco(int32_t cara) { caraArrastradaMarco_ = cara; }

  // ---- Coverage display (form_ven_productos_cobertura.cpp)
  // Both coverage ellipses of the reference under the current plan's objective (null when the
  // reference is unknown).
  void MuestraDistanciasCobertura(const char *nombre, const char *codigo, uint8_t caras, int16_t rotulos,
                                  double angulo, double beta, double alfa, double z);
  // Both ellipses around the pixel (the lower requirement amber, the other dark) and, outside the
  // drag tools, their objective values and areas placed by the quadrant of gamma.
  void DibujaDistanciasCobertura(ContextoDispositivo &dc, int rop, int32_t y, int32_t x, double gamma);
  const ElipseCobertura *ObtenElipseAntipanico() const { return elipseAntipanico_.get(); }
  const ElipseCobertura *ObtenElipseRecorrido() const { return elipseRecorrido_.get(); }
  void PonElipsesCobertura(std::unique_ptr<ElipseCobertura> antipanico,
                           std::unique_ptr<ElipseCobertura> recorrido) {
    elipseAntipanico_ = std::move(antipanico);
    elipseRecorrido_ = std::move(recorrido);
  }

  // ---- Commands (form_ven_productos_comandos.cpp)
  // The base extents merged with those of the placed products and of the marker-light runs.
  void ObtenLimitesPlano(double rectangulo[4]) override;
  // The extents grown on all four sides by 5 % of their width.
  void ObtenLimitesVista(double rectangulo[4]) { ObtenVentanaConMargen(rectangulo); }
  enum EstadoSustituyeReferencia : int32_t {
    SUSTITUYE_OK = 0,
    SUSTITUYE_FALLO = -1
  };
  // The old reference (code, or name when it has no code) replaced by the new one on the current
  // plan's products and runs, the plan saved before and after. A failed step makes the result
  // SUSTITUYE_FALLO while the remaining products are still changed.
  [[nodiscard]] int32_t SustituyeReferenciaPlano(const char *codViejo, const char *nomViejo,
                                                 const char *nomNuevo, const char *codNuevo);
  // The same in every plan of the project that uses a luminous reference, each loaded in turn with
  // its progress shown, ending on the plan the user had (never on a new one); a reference that
  // gives no light goes to SustituyeReferenciaNoLuminosa.
  [[nodiscard]] int32_t SustituyeReferenciaTodosPlanos(const char *codViejo, const char *nomViejo,
                                                       const char *nomNuevo, const char *codNuevo);
  // No plan changes: the old reference's unplaced units move to the new one, and as many of the
  // project-level products of the old reference take the new one.
  [[nodiscard]] int32_t SustituyeReferenciaNoLuminosa(const char *codViejo, const char *nomViejo,
                                                      const char *nomNuevo, const char *codNuevo);
  // A new pending export of the selected products and runs (a previous one is dropped): waits for
  // the reference point (state 17).
  void IniciaExportacionProductos();
  // The current centrally supplied luminaire's connected flag inverted and stored; put back when
  // the database refuses it (string 512).
  void CambiaCentralizadaProductoActual();
  void VerDistanciasCobertura();
  // The palette's coverage box changed: the template's ellipses computed when on, the window
  // repainted.
  void ActualizaDistanciasCobertura(bool activa);
  // Whether the palette shows the coverage display.
  bool EsVisibleCobertura() const;
  // The product's ellipses computed when the coverage display is shown and its reference is
  // calculable.
  void MuestraCoberturaProducto(const ProductoColocado *producto);
  // Exactly one point object selected: its orientation armed (state 8).
  void IniciaOrientacionPunto();
  // The single selected point turned towards the pixel in 5-degree steps (1 with `fino`).
  void OrientaPuntoSeleccionado(ContextoDispositivo &dc, int32_t x, bool fino, int32_t y);
  void menuPtoSegHorizontalClick();
  void menuPtoSegVerticalClick();
  // Each ellipse alone (MuestraDistanciasCobertura computes both).
  void CalculaElipseAntipanico(const char *nombre, const char *codigo, uint8_t caras, int16_t rotulos,
                               double angulo, double beta, double alfa, double z);
  void CalculaElipseRecorrido(const char *nombre, const char *codigo, uint8_t caras, int16_t rotulos,
                              double angulo, double beta, double alfa, double z);
  // ---- Report pictures of the plan with its numbered products and runs
  // (form_ven_productos_informe.cpp). With a rectangle the plan's view is fitted into it first;
  // without one the view fitted by the caller is used. The numbers follow the report's product
  // lists: the products that are not marker lights by type, x, y (1 … P), the runs by their first
  // vertex (P + 1 … P + R), the marker lights by x, y (from P + R + 1).
  // The plan with its areas framed, obstacles filled and walls outlined in orange, the numbered
  // products, the exits when signage is on and the white 1 m origin cross. A plan without
  // elements shows the cross alone.
  void DibujaPlanoProductosInforme(ContextoDispositivo &dc, const RECT *rectangulo);
  // The same with the elements in black and never the exits (the last two words are not used).
  void DibujaPlanoProductosImagen(ContextoDispositivo &dc, const RECT *rectangulo, int32_t = 0, int32_t = 0);
  void DibujaProductosNumerados(ContextoDispositivo &dc);
  // By the reference's type: place-only, marker light, else (or no reference) the luminaire.
  void DibujaProductoNumerado(ContextoDispositivo &dc, ProductoColocado *producto, int32_t numero,
                              const ReferenciaCatalogo *referencia);
  void DibujaLuminariaNumerada(ContextoDispositivo &dc, ProductoColocado *producto, int32_t numero);
  void DibujaSoloUbicableNumerado(ContextoDispositivo &dc, ProductoColocado *producto, int32_t numero);
  // The marker light's disc in a report is at least 10 pixels wide.
  void DibujaBalizaNumerada(ContextoDispositivo &dc, ProductoColocado *producto, int32_t numero);
  void DibujaTramosProductoInforme(ContextoDispositivo &dc, Plano *plano, const RECT *rectangulo);
  void DibujaTramoNumeradoInforme(ContextoDispositivo &dc, const Plano *plano, int32_t numero, COLORREF color,
                                  const char *codigo);
  void DibujaTramoInforme(ContextoDispositivo &dc, const char *codigo, COLORREF color);
  // The run's unit discs, at least 8 pixels wide in a report.
  void DibujaUnidadesTramoInforme(ContextoDispositivo &dc, const POINT *vertices, COLORREF color,
                                  const char *codigo, int32_t n);

  // The tool points (anchor and current) as the tools keep them.
  POINT ObtenPixelAncla() const { return pixelAncla_; }
  POINT ObtenPixelActual() const { return pixelActual_; }

protected:
  void mousePressEvent(QMouseEvent *evento) override;
  void mouseReleaseEvent(QMouseEvent *evento) override;
  void mouseMoveEvent(QMouseEvent *evento) override;
  void mouseDoubleClickEvent(QMouseEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;

private:
  // Makes the product current and takes the kept copy.
  void HazActual(ProductoColocado *producto);
  // Puts the current product back from the kept copy (texts and sign table shared).
  void RestauraCopiaActual();
  // Both grids invalidated and the point illuminances recalculated.
  void RefrescaIluminacion();
  // A luminaire turned to `alfa` (on a wall or under the ceiling), its zones and row following; the
  // placing statuses.
  [[nodiscard]] int32_t GiraProducto(ProductoColocado *producto, double alfa);
  void RefrescaPaleta();
  // The reference to place, when the catalogue has it; null after offering the palette's chooser
  // (no reference) or dropping a reference the catalogue no longer has.
  ProductoColocado *ReferenciaDeColocacion();
  // The warning of a placement outside the areas (null when none), with the window's raster.
  bool CompruebaColocacion(const ProductoColocado *producto, std::string *aviso) const;
  void MuestraErrorBaseDatos(const char *titulo, bool aviso);
  void AvisaListasYCatalogo();
  void PonCursorCruz();
  void PonCursorArrastre();
  // Writes the prompt into status panel 5 and keeps it for the states that show the last one.
  void MuestraPrompt(const std::string &texto);
  // The tool steps of the left release (form_ven_productos_herramientas.cpp).
  void TerminaClic(uint32_t teclas, int32_t x, int32_t y);
  // The current product's overlays in exclusive or (drawn twice: erased).
  void DibujaSuperposicionesActual(ContextoDispositivo &dc);
  // The release of a double click: the editor of the selected product, run, point object or stair.
  void EditaSeleccionDobleClic(uint32_t teclas, int32_t x, int32_t y);
  void TerminaMovimiento(int32_t x, int32_t y);
  void TerminaOrientacion();
  void TerminaSeleccionMultiple(uint32_t teclas, int32_t x, int32_t y);
  void TerminaRectangulo(uint32_t teclas, int32_t x, int32_t y);
  void IniciaArrastre(uint32_t teclas);
  void SueltaZoom(int32_t x, int32_t y);
  void MueveZoom(int32_t x, int32_t y);
  // A placed product of the current plan with its reference's type (-1 when the reference is not
  // loaded), read once per repaint for all the passes by type.
  struct ProductoTipado {
    ProductoColocado *producto;
    int32_t tipo;
  };
  std::vector<ProductoTipado> TiposProductos() const;
  void DibujaProductosTipo(ContextoDispositivo &dc, int32_t tipo,
                           const std::vector<ProductoTipado> &productos);
  // The pass over the selection of DibujaProductosTipo.
  void DibujaSeleccionTipo(ContextoDispositivo &dc, int32_t tipo);

  TFormPaletaControl *paleta_ = nullptr;
  EstadoVenProductos estado_ = EstadoVenProductos::Reposo;
  ProductoColocado *actual_ = nullptr;
  ProductoColocado copiaActual_;
  Lista *seleccion_ = nullptr;
  int32_t dobleClic_ = 0;
  double anclaX_ = 0, anclaY_ = 0, actualX_ = 0, actualY_ = 0;
  POINT pixelAncla_{}, pixelActual_{};
  uint8_t rectanguloElastico_ = 0;
  double zoom1X_ = 0, zoom1Y_ = 0, zoom2X_ = 0, zoom2Y_ = 0;
  POINT pixelZoom1_{}, pixelZoom2_{};
  POINT ultimoMovimiento_{-100000, -100000};
  std::string ultimoPrompt_;
  int32_t unidadesTramoNuevo_ = 1;
  int32_t ladoMenorMarco_ = 0;
  int32_t caraArrastradaMarco_ = 0;
  std::unique_ptr<ElipseCobertura> elipseAntipanico_, elipseRecorrido_;
  std::unique_ptr<ElipseCobertura> CalculaElipse(const char *nombre, const char *codigo, uint8_t caras,
                                                 int16_t rotulos, double angulo, double beta, double alfa,
                                                 double z, bool recorrido);
  QMenu *menuMostrado_ = nullptr;
  POINT puntoMenu_{};
  AccionesPaletaProductos accionesPaleta_;
  void CreaMenus();
  // The checks and captions of a luminaire menu from the current product and the palette.
  void PreparaMenuLuminaria(int32_t tipo);
  // The tool steps of the runs (form_ven_productos_tramos.cpp).
  void PulsaEnTramo(int32_t x, int32_t y);
  void MueveEnTramo(ContextoDispositivo &dc, int32_t x, int32_t y);
  void SueltaEnTramo(int32_t x, int32_t y);
  // The point objects' and the export's tool steps (form_ven_productos_herramientas.cpp).
  void MuevePuntoArrastrado(ContextoDispositivo &dc, int32_t x, int32_t y);
  void TerminaMovimientoPunto(int32_t x, int32_t y);
  void EligePlanoExportacion(int32_t x, int32_t y);
  // The side of a dragged point object's outline (pixels).
  static constexpr int32_t kLadoContornoPunto = 16;
};

// The face's pictogram in the report's numbered sign plans, then its running number beside it.
void DibujaRotuloNumerado(ContextoDispositivo &dc, int32_t cara, int32_t *contador,
                          ProductoColocado *producto);

// Where the unit discs of a run lie, in plan metres: from the first vertex every L / (u - 1)
// (at least 0.2 m) while short of the run's length L, then the last vertex when u > 1; a single
// unit (or unreadable units, -3) at the first vertex only; none for u = 0 or fewer than 1 vertex.
std::vector<Punto> PosicionesUnidadesTramo(const Punto *vertices, int32_t n, int32_t unidades);

// The coverage texts: "%.2lf lx." ("-- lx." below 0) and "(%.2lf m²)" ("-- m²" for an absent area).
std::string TextoLuxCobertura(double lux);
std::string TextoAreaCobertura(double area);
