// The placement palette's layout for the width its host gives it: the design's layout at 227
// pixels, and one column of the same controls for a narrower host such as the work area's tools
// column, where the page scrolls vertically and the signage controls still move the lower
// controls by 50 pixels.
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
  PanelProductos->setFixedSize(kAncho, kAlto);
  ColocaSennalizacion(sennalizacion);
}

void TFormPaletaProductos::DisponeEstrecha(bool sennalizacion) {
  const int altoProducto = sennalizacion ? 550 : 500;
  const int abajo = 96 + altoProducto;
  const int alto = abajo + 86;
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
  GBReferencia->setGeometry(1, 76, g, 128);
  LbRefBase->setGeometry(4, 16, d, 16);
  LbRefResto->setGeometry(4, 32, std::min(d, 110), 16);
  chbCentralizada->setGeometry(4, 50, d, 18);
  ChBRotulo->setGeometry(4, 74, 16, 18);
  bitbtRotulo->setGeometry(24, 72, d - 48, 22);
  bitbtVerFicha->setGeometry(g - 30, 72, 24, 22);
  btCambiarRef->setGeometry(4, 98, d, 22);
  gbPosicion->setGeometry(1, 208, g, 88);
  lbX->setGeometry(6, 18, 12, 18);
  edX->setGeometry(20, 18, 50, 18);
  lbY->setGeometry(6, 40, 12, 18);
  edY->setGeometry(20, 40, 50, 18);
  LbAlturaTitulo->setGeometry(6, 62, d - 48, 18);
  EdAltura->setGeometry(d - 40, 62, 46, 18);
  gbOrientacion->setGeometry(1, 300, g, 62);
  rbTecho->setGeometry(2, 18, g - 4, 18);
  rbPared->setGeometry(2, 38, g - 4, 18);
  gbUbicar->setGeometry(1, 366, g, 86);
  rbIndependiente->setGeometry(2, 18, g - 4, 18);
  rbTramo->setGeometry(2, 40, g - 4, 18);
  edTramoUnidades->setGeometry(24, 62, 40, 18);
  ChBCobertura->setGeometry(2, 458, 16, 18);
  BtDistanciaCobertura->setGeometry(20, 456, a - 22, 22);
  chBEmision->setGeometry(4, 482, d, 18);
  chBDistVision->setGeometry(4, 482, g - 4, 18);
  gbSennalizacion->setGeometry(1, 502, g, 40);
  chBSennalEvac->setGeometry(6, 12, 30, 20);
  chBSennalFire->setGeometry(6 + (g - 12) / 3, 12, 30, 20);
  chBSennalInfor->setGeometry(6 + 2 * (g - 12) / 3, 12, 30, 20);

  // Signage off: the lower controls move up by 50 pixels, as in the design's layout.
  GBProducto->setGeometry(3, 96, a, altoProducto);
  bitbtExportProd->setGeometry(3, abajo + 6, a, 22);
  gbDXF->setGeometry(3, abajo + 32, a, 48);
  chbPlantillaDXF->setGeometry(6, 20, 16, 18);
  btVerDXF->setGeometry(24, 18, a - 30, 22);
  PanelProductos->setFixedSize(ancho, abajo + 86);
}
