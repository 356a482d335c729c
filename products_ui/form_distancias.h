// TFormDistancias: for one catalogue reference mounted on the ceiling or on a wall, how far from
// the walls (dx1, dy1) and how far apart (dx2, dy2) such luminaires may stand so that the
// measuring plane keeps the objective's minimum and uniformity, and the floor one luminaire
// covers. It shows the objective values used, lets the user change them and compute again, and
// draws the answer on a plan-view schematic. One instance for the whole program (FormDistancias),
// made on first use, owned by the main window, on top of the other windows: shown modally by the
// products palette and without blocking by the products grid. Main thread only.
#pragma once

#include "calculation/distancias_cobertura.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ProductoColocado;

// What one calculation shows: the result code (0 done; -1, -2, -3, -4 as the coverage search), the
// four distances (-1 when absent), the offsets of the rows and the covered area.
struct ResultadoDistancias {
  double codigo = -1.0;
  double dx1 = -1.0, dy1 = -1.0, dx2 = -1.0, dy2 = -1.0;
  double desplazamientoX = 0.0, desplazamientoY = 0.0;
  double area = -1.0;
};

// The covered length along one axis from the centre of the covered zone and its two distances: their
// sum, halved when the luminaire stands inside its own covered stretch ((c + pos) (c - neg) < 0).
double DistanciaCubiertaEje(double centro, double positivo, double negativo);

// The coverage search the dialog runs (the calculation's own by default; tests put another).
using BusquedaCobertura = std::function<double(const ParametrosCobertura &, double *cx, double *cy,
                                               double *xp, double *xn, double *yp, double *yn)>;
void PonBusquedaCobertura(BusquedaCobertura busqueda);

// Distances, spacings and area of the parameters.
ResultadoDistancias CalculaResultadoDistancias(const ParametrosCobertura &p);

class TFormDistancias : public QDialog {
  Q_OBJECT

public:
  // Fill modes of CalculaDistanciasReferencia.
  enum ModoRelleno : int {
    SinRelleno = 0,
    ObjetivoPlano = 1,
    ObjetivoProyecto = 2
  };

  TFormDistancias(QWidget *propietario, const char *nombre, const char *codigo);
  ~TFormDistancias() override;

  // Its captions in the current language; the language switch calls it on the open dialog too.
  Q_INVOKABLE void TraduceTextos();
  void CalculaDistanciasProducto(const ProductoColocado *producto);
  void CalculaDistanciasReferencia(const char *codigo, const char *nombre, int32_t numRotulos, uint8_t caras,
                                   double alfa, double beta, int modo);
  // Reports the failures of the last calculation; true when there was one.
  bool MuestraErrores();
  void PonModoEdicion(bool edicion);
  bool EstaEditando() const;
  const ResultadoDistancias &ObtenResultado() const { return resultado_; }
  const std::string &ObtenNombre() const { return nombre_; }
  double ObtenAlfa() const { return alfa_; }

  void bitbtModificarClick();
  void bitbtAceptarClick();
  void bitbtCancelarClick();
  void bitbtCerrarClick();
  bool edAlturaExit();
  bool edPlanoMedidaExit();
  bool edLxMinExit();
  bool edUnifExit();
  void rbTechoClick();
  void rbParedClick();

  QFrame *pnlTitRef = nullptr;
  QLabel *lbTitRef = nullptr, *lbRef = nullptr;
  QGroupBox *gbObjetivos = nullptr, *gbColocacion = nullptr, *gbDistancias = nullptr;
  QRadioButton *rbTecho = nullptr, *rbPared = nullptr;
  QLabel *lbAltura = nullptr, *lbPlanoMedida = nullptr, *lbLxMin = nullptr, *lbUnifor = nullptr,
         *lbFacMan = nullptr, *lbFacManValores = nullptr;
  QLineEdit *edAltura = nullptr, *edPlanoMedida = nullptr, *edLxMin = nullptr, *edUnif = nullptr,
            *edFacMan = nullptr;
  QPushButton *bitbtModificar = nullptr, *bitbtAceptar = nullptr, *bitbtCancelar = nullptr,
              *bitbtCerrar = nullptr;
  QFrame *shBorde = nullptr;
  QLabel *lbVista = nullptr, *lbSuperficie = nullptr, *lbValorSuperficie = nullptr, *imgEsquema = nullptr;
  QLabel *lbdx1 = nullptr, *lbdy1 = nullptr, *lbdx2 = nullptr, *lbdy2 = nullptr;

protected:
  void showEvent(QShowEvent *evento) override;
  void keyPressEvent(QKeyEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;
  void changeEvent(QEvent *evento) override;
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  void PonEtiquetaReferencia(const std::string &catalogo, bool paraProducto);
  void PonRadios();
  void PonEsquema();
  // The covered area of the last calculation, which gave one, with its caption.
  void PonValorSuperficie();
  void Calcula(double altura, double alturaPlano, double lux, double unif, double factor);
  void RestauraValores();
  bool CompruebaAlturas(QLineEdit *propio, QLineEdit *otro);

  std::string nombre_, codigo_;
  double alfaGuardada_ = 0.0, alturaGuardada_ = 0.0, planoGuardado_ = 0.0, luxGuardados_ = -1.0,
         unifGuardada_ = -1.0, factorGuardado_ = -1.0;
  bool error1_ = false, error3_ = false, error2_ = false, error4_ = false;
  int32_t numRotulos_ = 0;
  uint8_t caras_ = 0;
  double alfa_ = 0.0, beta_ = 0.0;
  bool paraProducto_ = false;
  bool comprobando_ = false;
  ResultadoDistancias resultado_;
};

// The program-wide instance, or null.
extern TFormDistancias *FormDistancias;
// The instance, made on first use with the main window as owner for that reference.
TFormDistancias *ObtenFormDistancias(const char *nombre, const char *codigo);
// Closes the instance when it is open and visible.
void CierraFormDistanciasVisible();
// Destroys the instance (a mode change of the work area, the end of the program).
void LiberaFormDistancias();

// The coverage distances of the palette's current reference, shown modally (the palette's
// button and the products window's menu items).
void MuestraDistanciasCoberturaPaleta();
// The coverage distances of a reference chosen in a products grid, shown without blocking;
// coberturaPlano: fill from the current plan's objective, else the project's; cerca: the widget
// near which a dialog that was hidden is centred.
void MuestraDistanciasCoberturaGrid(const char *codigo, const char *nombre, bool coberturaPlano,
                                    QWidget *cerca);
