// TFormVenRecintos: the areas window, the plan window of plan mode, where the plan's geometry,
// point objects, exits and stairs are drawn and edited. This unit holds its tool state with the
// prompt of every state, and its painting: the plan in its editing colours, point objects and
// exits, the drawing grid and the origin cross, the selection, the XOR feedback of the tool in
// progress, the prompt and the work area's plan-name caption. Every repaint draws all of it; the
// tools erase and redraw their feedback between repaints with the same XOR drawings.
#pragma once

#include "core/punto.h"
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

  void ActualizaVista() override;
  // The window's device context with the program's palette, DibujaVentana, then the keyboard
  // focus: to the plan search list while that panel is open, else to this window.
  void FormPaint() override;
  void DibujaVentana(ContextoDispositivo &dc, const RECT &cliente);

  // The prompt of the current state (panel 5 of the status bar).
  std::string ObtenTextoEstado() const;

  EstadoVenRecintos ObtenEstado() const { return estado_; }
  // Enters a state with the tool's first point (plan metres) and the kinds the prompts name.
  void PonEstado(EstadoVenRecintos estado, Punto primerPunto = {0, 0});
  // Back to idle: state 0, the element, point-object and exit selections emptied, the hint hidden,
  // the cross cursor in the window and the default one on the screen.
  void ReiniciaHerramienta();
  void PonTipoElemento(int16_t tipo) { tipoElemento_ = tipo; }
  void PonTipoPunto(int16_t tipo) { tipoPunto_ = tipo; }
  void PonTipoSalida(int16_t tipo) { tipoSalida_ = tipo; }
  void PonCopia(bool copia) { copia_ = copia; }
  int16_t ObtenTipoElemento() const { return tipoElemento_; }
  int16_t ObtenTipoPunto() const { return tipoPunto_; }
  // The pointer as the feedback last used it: pixel and plan point.
  POINT ObtenPunteroPixel() const { return punteroPixel_; }
  Punto ObtenPunteroPlano() const { return punteroPlano_; }
  // The second point of the stair orientation (the angle its prompt shows).
  void PonSegundoPunto(Punto punto) { segundoPunto_ = punto; }

  // ---- Tool starts and the origin (form_ven_recintos_comandos.cpp)
  // Kind (0 area, 1 obstacle, 2 pedestal, 3 evacuation route, 4 wall) and shape (0 rectangle,
  // 1 circle, 2 polygon): state 3, 5 or 7 (another shape leaves the state), the active palette
  // refreshed, the prompt shown and the keyboard focus taken.
  void IniciaCreacionElemento(uint8_t tipo, uint8_t forma);
  void IniciaCreacionRecorrido() { IniciaCreacionElemento(3, 2); }
  // Point kind 0 safety point, 2 electrical panel, 3 test point: state 19 and its prompt.
  void IniciaColocacionPunto(uint8_t tipo);
  // Moves the current plan's origin to the plan point: its marker-light runs, placed luminaires
  // and entities (with its view window, so the picture stays) are shifted by -p; both grids
  // invalidated, the point illuminances recalculated, the plan marked modified, the window repainted.
  void DesplazaOrigen(Punto p);

private:
  void DibujaReticula(ContextoDispositivo &dc, const RECT &cliente);
  void DibujaRealimentacion(ContextoDispositivo &dc);

  EstadoVenRecintos estado_ = EstadoVenRecintos::Reposo;
  int16_t tipoElemento_ = 0;
  int16_t tipoPunto_ = 0;
  int16_t tipoSalida_ = 0;
  bool copia_ = false;
  Punto primerPunto_{0, 0};
  Punto segundoPunto_{0, 0};
  POINT primerPixel_{};
  POINT punteroPixel_{};
  Punto punteroPlano_{0, 0};
};

// The program's palette, selected around every plan window's painting.
class PaletaColores;
PaletaColores &ObtenPaletaColores();
