// TFormVenRecintos: the areas window, the plan window of plan mode, where the plan's geometry,
// point objects, exits and stairs are drawn and edited. This unit holds its tool state with the
// prompt of every state, and its painting: the plan in its editing colours, point objects and
// exits, the drawing grid and the origin cross, the selection, the XOR feedback of the tool in
// progress, the prompt and the work area's plan-name caption. Every repaint draws all of it; the
// tools erase and redraw their feedback between repaints with the same XOR drawings.
#pragma once

#include "core/punto.h"

struct Plano;
struct Recinto;
struct PuntoSeguridad;
class QAction;
class QMenu;
class QKeyEvent;
class QMouseEvent;
#include "planeditor/form_ven_edicion.h"

#include <cstdint>
#include <string>

// The tool state of the areas window.
enum class EstadoVenRecintos : uint8_t {
  Reposo = 0,
  PulsadoEnReposo = 1,
  RectanguloSeleccion = 2,
  RectanguloPrimerPunto = 3,
  RectanguloOpuesto = 4,
  CirculoCentro = 5,
  CirculoExterior = 6,
  PoligonoPrimerVertice = 7,
  PoligonoSiguientes = 8,
  EscalaPrimerPunto = 12,
  EscalaUltimoPunto = 13,
  NuevoOrigen = 14,
  MoverEspera = 15,
  MoverArrastre = 16,
  EdicionVertices = 17,
  ArrastreVertice = 18,
  ColocacionPunto = 19,
  OrientacionPuntoEspera = 20,
  OrientacionPunto = 21,
  EscaleraPrimerVertice = 22,
  EscaleraSiguientes = 23,
  EscaleraAncho = 24,
  MoverEscaleras = 25,
  DuplicarEscalera = 26,
  EdicionEscalera = 27,
  ArrastreVerticeEscalera = 28,
  OrientacionEscaleraBase = 29,
  OrientacionEscaleraGiro = 30,
  ColocacionSalida = 31,
  MoverSalidas = 32,
};

class TFormVenRecintos : public TFormVenEdicion {
  Q_OBJECT

public:
  // Starts idle with the element and point-object selections emptied.
  explicit TFormVenRecintos(QWidget *propietario);
  // An open vertex edit is ended first.
  ~TFormVenRecintos() override;

  void ActualizaVista() override;
  // The window's device context with the program's palette, DibujaVentana, then the keyboard
  // focus: to the plan search list while that panel is open, else to this window.
  void FormPaint() override;
  void DibujaVentana(ContextoDispositivo &dc, const RECT &cliente);

  // The prompt of the current state (panel 5 of the status bar); a zoom window's corner prompt
  // takes precedence.
  std::string ObtenTextoEstado() const;

  // ---- What the palette and the work area read
  EstadoVenRecintos ObtenEstado() const { return estado_; }
  int16_t ObtenTipoElemento() const { return tipoElemento_; }
  int16_t ObtenTipoPunto() const { return tipoPunto_; }
  int16_t ObtenTipoSalida() const { return tipoSalida_; }
  // Shape of the element being drawn: 0 rectangle, 1 circle, 2 polygon or polyline.
  uint8_t ObtenForma() const { return forma_; }
  // Non-zero while a tool measures from its first point (the readout then shows dx, dy and d).
  bool EstaMidiendo() const { return midiendo_; }

  // Enters a state with the tool's first point (plan metres) and the kinds the prompts name.
  void PonEstado(EstadoVenRecintos estado, Punto primerPunto = {0, 0});
  // Back to idle: state 0, the element, point-object and exit selections emptied, the hint hidden,
  // measuring off, the cross cursor in the window and the default one on the screen.
  void ReiniciaHerramienta();
  void PonTipoElemento(int16_t tipo) { tipoElemento_ = tipo; }
  void PonTipoPunto(int16_t tipo) { tipoPunto_ = tipo; }
  void PonTipoSalida(int16_t tipo) { tipoSalida_ = tipo; }
  void PonCopia(bool copia) { copia_ = copia; }
  // The pointer as the feedback last used it: pixel and plan point.
  POINT ObtenPunteroPixel() const { return segundoPixel_; }
  Punto ObtenPunteroPlano() const { return segundoPunto_; }
  // The second point of the stair orientation (the angle its prompt shows).
  void PonSegundoPunto(Punto punto) { segundoPunto_ = punto; }

  // ---- Tool starts (form_ven_recintos_comandos.cpp). Every start but the zooms, the whole-plan
  // view, move and copy first runs DeseleccionaTodo.
  // Finishes an element being drawn, empties the point, element and stair selections (not the
  // exits), hides the hint and repaints.
  void DeseleccionaTodo();
  // Kind (0 area, 1 obstacle, 2 pedestal, 3 evacuation route, 4 wall) and shape (0 rectangle,
  // 1 circle, 2 polygon): state 3, 5 or 7 (another shape leaves the state), the active palette
  // refreshed, the prompt shown and the keyboard focus taken.
  void IniciaCreacionElemento(uint8_t tipo, uint8_t forma);
  void IniciaCreacionPared() { IniciaCreacionElemento(4, 2); }
  void IniciaCreacionRecorrido() { IniciaCreacionElemento(3, 2); }
  // Point kind 0 safety point, 2 electrical panel, 3 test point: state 19 and its prompt; the
  // click places it (not outside the floors and pedestals).
  void IniciaColocacionPunto(uint8_t tipo);
  // Exit type 0 habitual, 1 emergency, 2 not an exit: state 31 and its prompt; the click places it
  // (not outside the floors and pedestals).
  void IniciaColocacionSalida(uint8_t tipo);
  // State 14: the next click becomes the plan's origin.
  void IniciaCambioOrigen();
  // State 12: a segment is marked, then the scale dialog asks for its real length.
  void IniciaCambioEscala();
  // Zoom sub-state 1 (zoom in) or 3 (zoom out); the tool state is kept.
  void IniciaZoomVentana();
  void IniciaZoomReduccion();
  // The plan's extent plus 5 % margins fitted into the window.
  void MuestraPlanoCompleto();
  // State 15 with the copy flag 0 (move) or 1 (copy), only when exactly one element or exactly
  // one point object is selected (not both, not neither); otherwise nothing.
  void IniciaMover();
  void IniciaCopiar();
  // ---- Stairs (form_ven_recintos_escaleras.cpp)
  // State 22: each click adds a vertex to side 1 of a new current stair.
  void IniciaCreacionEscalera();
  // With at least 2 vertices: the width step (state 24); otherwise the message "No ha marcado un
  // mínimo de 2 vértices.\nNo se creará la Escalera.", the stair dropped and the tool reset.
  void TerminaContornoEscalera();
  void IniciaAnchoEscalera();
  // The click of the width step: side 2 and the sections are built, the ceiling height and
  // round(length / 0.3) steps given, and the stair goes into the plan (selected alone). A width
  // that cannot be built drops the stair with a warning.
  void TerminaAnchoEscalera(int32_t x, int32_t y);
  // With exactly one stair selected, in idle: its contour follows the pointer from 20 pixels right
  // and up (state 26); the press places the copy.
  void IniciaDuplicacionEscalera();
  // The first selected stair becomes the current stair, its contour vertices editable (state 27).
  void IniciaEdicionGeometriaEscalera();
  // The sections rebuilt, the stair's height and steps applied again, the tool reset and the stair
  // selected again.
  void TerminaEdicionEscalera();
  // With a selected stair and no current stair: state 29, the base of the turn is chosen.
  void IniciaOrientacionEscalera();
  QMenu *menuEscalera = nullptr, *menuEscaleraEdi = nullptr;
  QAction *menuEscaleraEditarDatos = nullptr, *menuEscaleraEditarGeometria = nullptr,
          *menuEscaleraOrientar = nullptr, *menuEscaleraBorrar = nullptr, *menuEscaleraDuplicar = nullptr;
  QAction *menuEscaleraEdiAnadirPunto = nullptr, *menuEscaleraEdiBorrarPto = nullptr,
          *menuEscaleraEdiTerminar = nullptr;
  void menuEscaleraEditarDatosClick();
  void menuEscaleraBorrarClick();
  void menuEscaleraEdiAnadirPuntoClick();
  void menuEscaleraEdiBorrarPtoClick();
  // The menu of the single selected exit: its editor, the placing of another of its type, and the
  // work area's delete of the selection.
  QMenu *menuSalida = nullptr;
  QAction *menuSalidaEditar = nullptr, *menuSalidaDuplicar = nullptr, *menuSalidaBorrar = nullptr;
  void menuSalidaEditarClick();
  void menuSalidaDuplicarClick();
  void menuSalidaBorrarClick();

  // ---- Orientation of a point object (form_ven_recintos_orientacion.cpp)
  // With exactly one point object selected: state 20, the point in the orientation colour, the
  // armed rotation cursor and the prompt; the press starts turning it (state 21). Otherwise nothing.
  void IniciaOrientacionPunto();
  // While the left button is held in state 21: the point faces the pixel (its angle from the
  // upright direction, in multiples of 5 degrees, of 1 with the fine flag), its illuminance is
  // recomputed, its XOR feedback moves with it and the prompt and the hint show the angle.
  void OrientaPuntoConRaton(ContextoDispositivo &dc, int32_t x, bool fino, int32_t y);
  // The O key: the single selected point object, else the selected stair.
  void IniciaOrientacion();
  QAction *menuPtoSegOrientar = nullptr;
  void menuPtoSegOrientarClick() { IniciaOrientacionPunto(); }
  // The measuring plane of the single selected point object made horizontal; made vertical, when
  // it was not, and its orientation started.
  void menuPtoSegHorizontalClick();
  void menuPtoSegVerticalClick();

  // Finishes the polygon or polyline being drawn (states 7, 8): on failure the message "No se
  // pudo crear el elemento"; the stair contour (states 22, 23). Other states: nothing.
  void TerminaElemento();
  // Closes the polyline being drawn and inserts it (a route of length 0 is dropped); re-origins
  // the plan after an area; back to idle. Failed when nothing could be closed.
  [[nodiscard]] int32_t TerminaPoligono();

  // ---- Vertex editing of one element (states 17, 18)
  void IniciaEdicionRecinto(Recinto *recinto);
  // Re-origin after an area, grids invalidated (not for routes), illuminances recalculated, idle.
  void TerminaEdicionRecinto();
  // The vertex within 2 pixels on both axes of the pixel, first in list order; null when none.
  Punto *SeleccionaVerticeRecinto(POINT q);
  void QuitaSeleccionVerticeRecinto();
  Recinto *ObtenRecintoEdicion() const { return recintoEdicion_; }
  Punto *ObtenVerticeRecinto() const { return vertice_; }
  // Deletes the selected vertex; when fewer than two points remain the element leaves the plan,
  // is freed and the edit ends. Returns whether a vertex was removed.
  bool BorraVerticeRecinto();
  // The element under edit in the highlight colour with a square on every vertex.
  void DibujaRecintoEdicion(ContextoDispositivo &dc, const Recinto *recinto);
  // A 5 × 5 white square on the vertex, filled for the selected vertex.
  void DibujaVerticeRecinto(ContextoDispositivo &dc, const Punto *vertice);
  // XOR: the lines to the neighbouring vertices and a square on the vertex; twice removes it.
  void DibujaArrastreVerticeRecinto(ContextoDispositivo &dc, const Punto *vertice);

  // ---- Origin
  // Moves the current plan's origin to the plan point: its marker-light runs, placed luminaires
  // and entities (with its view window, so the picture stays) are shifted by -p; both grids
  // invalidated, the point illuminances recalculated, the plan marked modified, the window repainted.
  void DesplazaOrigen(Punto p);
  // The re-origin rule: the lower-left corner of the calculation areas becomes (0, 0); nothing
  // when the plan has no area with points or the corner is already there.
  void AplicaReglaOrigen();

  // ---- Mouse and keys, one handler per event (x, y client pixels; tiempo message milliseconds)
  void PulsaBotonIzquierdo(bool mayusculas, int32_t x, int32_t y, uint32_t tiempo);
  void SueltaBotonIzquierdo(bool mayusculas, int32_t x, int32_t y, uint32_t tiempo);
  void PulsaBotonDerecho(bool mayusculas, int32_t x, int32_t y);
  void SueltaBotonDerecho(bool mayusculas, int32_t x, int32_t y);
  void MueveRaton(bool mayusculas, int32_t x, int32_t y, bool botonIzquierdo = false, bool control = false);
  void FormDblClick() { dobleClick_ = true; }
  void FormKeyUp(int tecla, bool mayusculas);
  // The popup menu the last right press showed (null when none).
  QMenu *ObtenMenuMostrado() const { return menuMostrado_; }
  // The captions of the popup menus from the string table.
  void TraduceTextos();

  // ---- Popup menus and their handlers (form_ven_recintos_menus.cpp)
  QMenu *menuRec = nullptr, *menuPtoSeg = nullptr, *menuRecEdi = nullptr;
  QAction *menuRecEditar = nullptr, *menuRecMover = nullptr, *menuRecCopiar = nullptr,
          *menuRecBorrar = nullptr;
  QAction *menuPtoSegEditar = nullptr;
  QAction *menuPtoSegHorizontal = nullptr, *menuPtoSegVertical = nullptr, *menuPtoSegBorrar = nullptr;
  QAction *menuRecEdiBorraPunto = nullptr, *menuRecEdiTerminar = nullptr;
  void menuRecEditarClick();
  void menuRecMoverClick();
  void menuRecCopiarClick();
  void menuRecBorrarClick();
  void menuPtoSegEditarClick();
  void menuPtoSegBorrarClick();
  // The point object editor on the single selected point; the plan is marked modified on OK.
  void EditaPuntoSeleccionado();
  void menuRecEdiBorraPuntoClick();
  void menuRecEdiTerminarClick();

protected:
  void mousePressEvent(QMouseEvent *evento) override;
  void mouseReleaseEvent(QMouseEvent *evento) override;
  void mouseMoveEvent(QMouseEvent *evento) override;
  void mouseDoubleClickEvent(QMouseEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;

private:
  void CreaMenus();
  void DesplazaVistaMetros(double dx, double dy);
  // Tool steps (form_ven_recintos_herramientas.cpp).
  void Captura(bool captura);
  // Elements, point objects, stairs and exits: every selection emptied.
  void VaciaSelecciones();
  void TomaPrimerPunto(int32_t x, int32_t y);
  void DibujaRealimentacionXOR();
  void SigueRealimentacion(int32_t x, int32_t y);
  void DibujaRectanguloZoom();
  int32_t CorrigeYZoom(int32_t x, int32_t y) const;
  void PonLectura(int32_t x, int32_t y);
  void MuestraDistanciaSeleccion(int32_t x, int32_t y);
  void IniciaArrastreDesdeReposo(int32_t x, int32_t y);
  void SeleccionaConClick(bool mayusculas, int32_t x, int32_t y);
  void SeleccionaConRectangulo(bool mayusculas, int32_t x, int32_t y);
  void EditaObjetoDobleClick(int32_t x, int32_t y);
  void CreaRecintoForma(int32_t x, int32_t y);
  void AnnadeVerticePoligono(int32_t x, int32_t y);
  void QuitaVerticePoligono(int32_t x, int32_t y);
  void CambiaEscala(int32_t x, int32_t y);
  // Every coordinate of the plan, its runs and its placed luminaires times the factor.
  void EscalaContenidoPlano(Plano *plano, double factor);
  void IniciaArrastre(int32_t x, int32_t y);
  void TerminaArrastre(int32_t x, int32_t y);
  void AvisaColocacionPunto(const PuntoSeguridad *punto, double dx, double dy);
  void TerminaArrastreVertice(int32_t x, int32_t y);
  // Point objects and exits (4.153): placing one at the click, moving the selected exits.
  bool EstaFueraDeRecintos(double x, double y, double *alturaPlano);
  void ColocaPunto(int32_t x, int32_t y);
  void ColocaSalida(int32_t x, int32_t y);
  void AnnadeVerticeEscalera(int32_t x, int32_t y);
  void QuitaVerticeEscalera(int32_t x, int32_t y);
  void ColocaCopiaEscalera(int32_t x, int32_t y);
  void SueltaVerticeEscalera(int32_t x, int32_t y);
  void GiraEscaleraHasta(int32_t x, int32_t y);
  // Point orientation: the press in state 20, the release in 21 and its cancellation, which puts
  // the angle back as it was at the press.
  void EmpiezaGiroPunto();
  void TerminaGiroPunto();
  void CancelaGiroPunto();
  // In states 20 and 21, for a tool that starts over them: the turn cancelled, the mouse released,
  // the cross cursor back and no rotation cursor left on the screen; state 0.
  void DejaOrientacionPunto();
  // The selected point's symbol in the orientation colour and its orientation band, both XOR:
  // drawn twice they are gone.
  void DibujaPuntoOrientando(ContextoDispositivo &dc, const PuntoSeguridad *punto);
  // The rotation band of state 30 (XOR: drawn twice it is gone).
  void DibujaGiroEscalera(ContextoDispositivo &dc);
  // The press point of the last right press, for the vertex insertion of the stair menu.
  POINT puntoMenu_{};
  void TerminaArrastreSalidas(int32_t x, int32_t y);
  void MueveZoom(int32_t x, int32_t y);
  void SueltaZoom(int32_t x, int32_t y);
  void DibujaReticula(ContextoDispositivo &dc, const RECT &cliente);
  // The XOR feedback of the current state at the stored tool points: drawn once it shows, drawn
  // again it is gone.
  void DibujaRealimentacion(ContextoDispositivo &dc);
  // The part of the feedback that follows the pointer, at the stored tool points.
  void DibujaRealimentacionEstado(ContextoDispositivo &dc);

  EstadoVenRecintos estado_ = EstadoVenRecintos::Reposo;
  uint8_t forma_ = 0;
  Punto esquinaZoom1_{0, 0}, esquinaZoom2_{0, 0};
  POINT pixelZoom1_{}, pixelZoom2_{};
  Punto primerPunto_{0, 0}, segundoPunto_{0, 0};
  POINT primerPixel_{}, segundoPixel_{};
  int16_t tipoElemento_ = 0;
  bool midiendo_ = false;
  bool copia_ = false;
  uint32_t tiempoPulsacion_ = 0;
  bool dobleClick_ = false;
  Recinto *recintoEdicion_ = nullptr;
  Punto *vertice_ = nullptr, *verticeSiguiente_ = nullptr, *verticeAnterior_ = nullptr;
  int16_t tipoPunto_ = 0;
  // The point's orientation when the turn started (what a cancelled turn puts back).
  double orientacionInicial_ = 0.0;
  int16_t tipoSalida_ = 0;
  bool zoomVisible_ = false;
  POINT ultimoPuntero_{-1, -1};
  QMenu *menuMostrado_ = nullptr;
};

// The program's palette, selected around every plan window's painting.
class PaletaColores;
PaletaColores &ObtenPaletaColores();
