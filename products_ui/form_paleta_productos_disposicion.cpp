// The placement palette's layout for the width its host gives it: the design's layout at 227
// pixels, and one column of the same controls for a narrower host such as the work area's tools
// column, where the page scrolls vertically when the host is too short. Without signage the
// lower controls move up by 50 pixels, as in the design's layout; with signage the column closes
// up instead, so that it fits a 1280x800 screen's tools column whole.
#include "calculation/gestor_sennalizacion.h"
#include "products_ui/form_paleta_productos.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {
// The narrowest column the controls are laid out for; a narrower host scrolls sideways.
constexpr int kAnchoMinimoEstrecho = 112;
} // namespace

void TFormPaletaProductos::GuardaDisposicionAncha() {
  disposicionAncha_.clear();
  for (QWidget *w : PanelProductos->findChildren<QWidget *>())
    disposicionAncha_.emplace_back(w, w->geometry());
}

void TFormPaletaProductos::DisponeSegunAncho() {
  const bool estrecha = width() < kAncho;
  if (estrecha == estrecha_ && !estrecha) return;
  const bool cambia = estrecha != estrecha_;
  estrecha_ = estrecha;
  const bool sennalizacion = ObtenGestorSennalizacion().HaySennalizacion();
  if (estrecha) {
    desplazamiento->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DisponeEstrecha(sennalizacion);
    return;
  }
  if (!cambia) return;
  for (const auto &[w, r] : disposicionAncha_) w->setGeometry(r);
  chBDistVision->setText(chBDistVision->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
  PanelProductos->setFixedSize(kAncho, kAlto);
  ColocaSennalizacion(sennalizacion);
}

namespace {
// The caption on two lines, broken at its last space, when one line is wider than a check box of
// the given width shows.
QString PartidoSiNoCabe(const QCheckBox &casilla, QString texto, int ancho) {
  texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QStyle *estilo = casilla.style();
  const int indicador = estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &casilla) +
                        estilo->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &casilla);
  const qsizetype espacio = texto.lastIndexOf(QLatin1Char(' '));
  if (espacio > 0 && casilla.fontMetrics().horizontalAdvance(texto) + indicador > ancho)
    texto[espacio] = QLatin1Char('\n');
  return texto;
}
} // namespace

void TFormPaletaProductos::DisponeEstrecha(bool sennalizacion) {
  // With signage on, the signage controls take a row more; the boxes close up (tighter gaps and
  // rows, a lower signage box) so that the page still fits the tools column at a 1280x800 screen
  // without a vertical scroll bar, which would narrow the page and cut the captions. Without
  // signage every control keeps its place.
  const int hueco = sennalizacion ? 2 : 4;   // between two boxes inside GBProducto
  const int paso = sennalizacion ? 20 : 22;  // between two rows of the position and placing boxes
  const int relleno = sennalizacion ? 4 : 8; // below the last row of a box
  const int altoReferencia = sennalizacion ? 120 : 128;
  const int filaReferencia = sennalizacion ? -2 : 0; // the reference box's lower rows move up
  const int yPosicion = 76 + altoReferencia + hueco;
  const int altoPosicion = 18 + 2 * paso + 18 + relleno;
  const int yOrientacion = yPosicion + altoPosicion + hueco;
  const int altoOrientacion = sennalizacion ? 60 : 62;
  const int yUbicar = yOrientacion + altoOrientacion + hueco;
  const int altoUbicar = 18 + 2 * paso + 18 + (sennalizacion ? 4 : 6);
  const int yCobertura = yUbicar + altoUbicar + hueco;
  const int yVision = yCobertura + 22 + hueco;
  // A caption too long for the column goes on two lines rather than being cut; judged on the
  // page's width with a scroll bar, which is not known yet.
  const int anchoVision =
      std::max(kAnchoMinimoEstrecho, width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2) - 14;
  chBDistVision->setText(PartidoSiNoCabe(*chBDistVision, chBDistVision->text(), anchoVision));
  const bool dosLineas = chBDistVision->text().contains(QLatin1Char('\n'));
  const int altoVision = dosLineas ? 32 : 18;
  const int ySennalizacion = yVision + altoVision + 2;
  const int altoSennalizacion = 24;
  const int altoProducto = sennalizacion ? ySennalizacion + altoSennalizacion + 2 : 500;
  const int abajo = 96 + altoProducto;
  const int yExportar = abajo + (sennalizacion ? 2 : 6);
  const int altoDXF = sennalizacion ? 44 : 48;
  const int alto = yExportar + 26 + altoDXF + (sennalizacion ? 2 : 6);
  // The vertical scroll bar takes its room only when the column is taller than the host.
  const int barra = alto > height() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 : 0;
  const int ancho = std::max(kAnchoMinimoEstrecho, width() - barra);
  const int a = ancho - 6; // the width of the page's own boxes
  BtObjetivos->setGeometry(3, 4, a, 22);
  bitbtUbicadosPlano->setGeometry(3, 28, a, 22);
  gbZoom->setGeometry(3, 52, a, 40);

  // The reference box: one column inside GBProducto.
  const int g = a - 4;  // the width of the boxes inside GBProducto
  const int d = g - 12; // the width of the controls inside those boxes
  PanelDibujo->move(6, 24);
  BtMas->move(a - 27, 26);
  Shape1->move(a - 30, 23);
  bitbtFin->setGeometry(6, 50, 40, 22);
  GBReferencia->setGeometry(1, 76, g, altoReferencia);
  LbRefBase->setGeometry(4, 16, d, 16);
  LbRefResto->setGeometry(4, 32, std::min(d, 110), 16);
  chbCentralizada->setGeometry(4, 50 + filaReferencia, d, 18);
  ChBRotulo->setGeometry(4, 74 + 2 * filaReferencia, 16, 18);
  bitbtRotulo->setGeometry(24, 72 + 2 * filaReferencia, d - 48, 22);
  bitbtVerFicha->setGeometry(g - 30, 72 + 2 * filaReferencia, 24, 22);
  btCambiarRef->setGeometry(4, 98 + 4 * filaReferencia, d, 22);
  gbPosicion->setGeometry(1, yPosicion, g, altoPosicion);
  lbX->setGeometry(6, 18, 12, 18);
  edX->setGeometry(20, 18, 50, 18);
  lbY->setGeometry(6, 18 + paso, 12, 18);
  edY->setGeometry(20, 18 + paso, 50, 18);
  LbAlturaTitulo->setGeometry(6, 18 + 2 * paso, d - 48, 18);
  EdAltura->setGeometry(d - 40, 18 + 2 * paso, 46, 18);
  gbOrientacion->setGeometry(1, yOrientacion, g, altoOrientacion);
  rbTecho->setGeometry(2, 18, g - 4, 18);
  rbPared->setGeometry(2, 38, g - 4, 18);
  gbUbicar->setGeometry(1, yUbicar, g, altoUbicar);
  rbIndependiente->setGeometry(2, 18, g - 4, 18);
  rbTramo->setGeometry(2, 18 + paso, g - 4, 18);
  edTramoUnidades->setGeometry(24, 18 + 2 * paso, 40, 18);
  ChBCobertura->setGeometry(2, yCobertura + 2, 16, 18);
  BtDistanciaCobertura->setGeometry(20, yCobertura, a - 22, 22);
  chBEmision->setGeometry(4, yVision, d, 18);
  chBDistVision->setGeometry(4, yVision, g - 4, altoVision);
  gbSennalizacion->setGeometry(1, ySennalizacion, g, altoSennalizacion);
  const std::pair<QCheckBox *, QLabel *> categorias[3] = {
      {chBSennalEvac, imgSennalEvac}, {chBSennalFire, imgSennalFire}, {chBSennalInfor, imgSennalInfor}};
  for (int i = 0; i < 3; ++i) {
    const int x = 3 + i * (g - 4) / 3;
    categorias[i].first->setGeometry(x, 2, 16, 20);
    categorias[i].second->setGeometry(x + 16, 6, 18, 12);
  }

  // Signage off: the lower controls move up by 50 pixels, as in the design's layout.
  GBProducto->setGeometry(3, 96, a, altoProducto);
  bitbtExportProd->setGeometry(3, yExportar, a, 22);
  gbDXF->setGeometry(3, yExportar + 26, a, altoDXF);
  chbPlantillaDXF->setGeometry(6, 20, 16, 18);
  btVerDXF->setGeometry(24, 18, a - 30, 22);
  PanelProductos->setFixedSize(ancho, alto);
}
