/*
 * Builds the two result pages, lighting and signage, and turns clicks on them into changes of the
 * results view. The state lives elsewhere: the height and the safety points in the shared view
 * state, the drawing mode and the signage categories in the palette. A handler changes that state
 * first, then refreshes or focuses the results window if it is open, and on the lighting side
 * finally offers to calculate when the grid needed is not valid. The buttons that open dialogs
 * report to the palette, while the dialogs themselves are opened by the click methods here.
 */
#include "objectives_ui/frame_todos_resul.h"

#include "calculation/gestor_sennalizacion.h"
#include "interfaz/imagenes_interfaz.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "objectives_ui/estado_vista_resultados.h"
#include "objectives_ui/form_paleta_resultados.h"
#include "objectives_ui/form_resul.h"
#include "objectives_ui/form_resumen.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_valores_isolux.h"
#include "planeditor/form_ven_resultados.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/ventanas.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/servicios_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr QSize kTamPestana(55, 15);
const QColor kColorPestanaInactiva(210, 214, 215);

// The page control with the owner-drawn strip (set before any page is added).
class PaginasResultados : public QTabWidget {
public:
  explicit PaginasResultados(QWidget *padre) : QTabWidget(padre) {
    barra = new BarraPestanasResultados(this);
    setTabBar(barra);
  }
  BarraPestanasResultados *barra;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Tab strip

BarraPestanasResultados::BarraPestanasResultados(QWidget *padre) : QTabBar(padre) {
  setCursor(Qt::PointingHandCursor);
  setDrawBase(false);
  // Tabs keep the width given by tabSizeHint instead of stretching over the whole strip.
  setExpanding(false);
}

QSize BarraPestanasResultados::tabSizeHint(int) const {
  // The design's 55 × 15, widened only as far as the caption needs at a larger screen scale.
  QFont f = font();
  // Measured in bold because paintEvent draws the active tab in bold; a width taken from the
  // normal font could cut the caption once its tab is selected.
  f.setBold(true);
  const QFontMetrics m(f);
  int ancho = kTamPestana.width();
  // The widest caption sets the width of every tab, so the index is ignored. With captions of 40
  // and 60 pixels the results are 48 and 68, and both tabs become 68 wide; with 40 and 45 both
  // stay at 55.
  for (int i = 0; i < count(); ++i) ancho = std::max(ancho, m.horizontalAdvance(tabText(i)) + 8);
  return QSize(ancho, std::max(kTamPestana.height(), m.height() + 2));
}

void BarraPestanasResultados::paintEvent(QPaintEvent *) {
  QPainter p(this);
  for (int i = 0; i < count(); ++i) {
    if (!isTabVisible(i)) continue;
    const QRect r = tabRect(i);
    const bool activa = i == currentIndex();
    QFont f = font();
    // The active tab is bold, white on black; the others are underlined on grey. The font is taken
    // afresh for each tab, so no style carries over to the next one.
    f.setBold(activa);
    f.setUnderline(!activa);
    p.setFont(f);
    p.fillRect(r, activa ? QColor(Qt::black) : kColorPestanaInactiva);
    p.setPen(activa ? QColor(Qt::white) : QColor(Qt::black));
    p.drawText(r, Qt::AlignCenter, tabText(i));
  }
}

// ---------------------------------------------------------------------------------------------
// Frame

TFrameTodosResul::TFrameTodosResul(QWidget *padre, TFormPaletaResultados *paleta)
    : QWidget(padre), paleta_(paleta) {
  PonFondoPanel(this, palette().color(QPalette::Button));
  auto *raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  auto *paginas = new PaginasResultados(this);
  pgCtrlResult = paginas;
  barra_ = paginas->barra;
  QFont f = pgCtrlResult->font();
  f.setPointSize(8);
  pgCtrlResult->setFont(f);
  raiz->addWidget(pgCtrlResult);

  tbShIluminacionPagina = new QWidget();
  auto *il = new QVBoxLayout(tbShIluminacionPagina);
  il->setContentsMargins(1, 3, 1, 3);
  il->setSpacing(2);
  pnlAlturas = new QWidget(tbShIluminacionPagina);
  auto *al = new QVBoxLayout(pnlAlturas);
  al->setContentsMargins(0, 0, 0, 0);
  al->setSpacing(1);
  rbAltura1 = new QRadioButton(pnlAlturas);
  rbAltura2 = new QRadioButton(pnlAlturas);
  al->addWidget(rbAltura1);
  al->addWidget(rbAltura2);
  il->addWidget(pnlAlturas);
  auto *linea = new QFrame(tbShIluminacionPagina);
  linea->setFrameShape(QFrame::HLine);
  linea->setFrameShadow(QFrame::Sunken);
  il->addWidget(linea);
  // The mode radios stand in their own group, apart from the heights.
  auto *modos = new QWidget(tbShIluminacionPagina);
  auto *ml = new QVBoxLayout(modos);
  ml->setContentsMargins(0, 0, 0, 0);
  ml->setSpacing(1);
  rbTramas = new QRadioButton(modos);
  auto *filaIsolux = new QHBoxLayout();
  rbIsolux = new QRadioButton(modos);
  btValoresIsolux = new QPushButton(QStringLiteral("..."), modos);
  QFont negrita = btValoresIsolux->font();
  negrita.setBold(true);
  btValoresIsolux->setFont(negrita);
  btValoresIsolux->setFixedSize(22, 16);
  filaIsolux->addWidget(rbIsolux);
  filaIsolux->addWidget(btValoresIsolux);
  filaIsolux->addStretch(1);
  rbCortes = new QRadioButton(modos);
  rbRecorridos = new QRadioButton(modos);
  ml->addWidget(rbTramas);
  ml->addLayout(filaIsolux);
  ml->addWidget(rbCortes);
  ml->addWidget(rbRecorridos);
  il->addWidget(modos);
  chbPSeguridad = new QCheckBox(tbShIluminacionPagina);
  chbPSeguridad->setChecked(true);
  il->addWidget(chbPSeguridad);
  btResultados = new QPushButton(tbShIluminacionPagina);
  il->addWidget(btResultados);
  il->addStretch(1);
  // One group per question: picking a height clears only the other height, and picking a mode
  // clears only the other modes.
  auto *grupoAlturas = new QButtonGroup(this);
  grupoAlturas->addButton(rbAltura1);
  grupoAlturas->addButton(rbAltura2);
  auto *grupoModos = new QButtonGroup(this);
  for (QRadioButton *rb : {rbTramas, rbIsolux, rbCortes, rbRecorridos}) grupoModos->addButton(rb);

  tbShSenalizacionPagina = new QWidget();
  auto *sl = new QVBoxLayout(tbShSenalizacionPagina);
  sl->setContentsMargins(4, 6, 4, 4);
  // Takes the member pointers by reference and fills them in, so each call below creates one row
  // and sets the box and picture members of its category.
  const auto casilla = [&](QCheckBox *&box, QLabel *&imagen, const char *categoria) {
    auto *fila = new QHBoxLayout();
    box = new QCheckBox(tbShSenalizacionPagina);
    imagen = new QLabel(tbShSenalizacionPagina);
    imagen->setPixmap(ImagenCategoriaSennalizacion(categoria));
    fila->addWidget(box);
    fila->addWidget(imagen);
    fila->addStretch(1);
    sl->addLayout(fila);
  };
  casilla(chbSennalEvac, imgSennalEvac, "EVAC");
  casilla(chbSennalFire, imgSennalFire, "FIRE");
  casilla(chbSennalInfor, imgSennalInfor, "INFOR");
  btResultSenal = new QPushButton(tbShSenalizacionPagina);
  sl->addWidget(btResultSenal);
  sl->addStretch(1);

  // The order of these two calls fixes the page indices. It must agree with tbShIluminacion and
  // tbShSenalizacion, which are used as indices for captions, visibility and the current page.
  pgCtrlResult->addTab(tbShIluminacionPagina, QString());
  pgCtrlResult->addTab(tbShSenalizacionPagina, QString());

  // The controls are connected through clicked, which Qt does not emit for setChecked. Code can
  // therefore bring the radios and boxes up to date without running the handlers, which would
  // toggle state or ask questions.
  const auto conecta = [this](auto *control, auto signal, void (TFrameTodosResul::*manejador)()) {
    connect(control, signal, this, ManejadorProtegido(this, [this, manejador] { (this->*manejador)(); }));
  };
  conecta(rbAltura1, &QRadioButton::clicked, &TFrameTodosResul::rbAltura1Click);
  conecta(rbAltura2, &QRadioButton::clicked, &TFrameTodosResul::rbAltura2Click);
  conecta(rbTramas, &QRadioButton::clicked, &TFrameTodosResul::rbTramasClick);
  conecta(rbIsolux, &QRadioButton::clicked, &TFrameTodosResul::rbIsoluxClick);
  conecta(rbCortes, &QRadioButton::clicked, &TFrameTodosResul::rbCortesClick);
  conecta(rbRecorridos, &QRadioButton::clicked, &TFrameTodosResul::rbRecorridosClick);
  conecta(chbPSeguridad, &QCheckBox::clicked, &TFrameTodosResul::chbPSeguridadClick);
  conecta(chbSennalEvac, &QCheckBox::clicked, &TFrameTodosResul::chbSennalEvacClick);
  conecta(chbSennalFire, &QCheckBox::clicked, &TFrameTodosResul::chbSennalFireClick);
  conecta(chbSennalInfor, &QCheckBox::clicked, &TFrameTodosResul::chbSennalInforClick);
  // The palette forwards the three buttons, marking the one pressed.
  connect(btValoresIsolux, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { paleta_->FrameTodosResul1btValoresIsoluxClick(); }));
  connect(btResultados, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { paleta_->FrameTodosResul1btResultadosClick(); }));
  connect(btResultSenal, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { paleta_->FrameTodosResul1btResultSenalClick(); }));
  // Only a change the user makes: the palette's refresh never changes the page.
  connect(barra_, &QTabBar::tabBarClicked, this, [this](int indice) {
    // Qt emits tabBarClicked before it switches the tab, so currentIndex is still the old page
    // here and a click on the active tab does nothing.
    if (indice == pgCtrlResult->currentIndex()) return;
    (void)ProtegeManejador(this, [this, indice] { CambiaPagina(indice); });
  });
}

// The height radios get only tooltips here. Their captions are left alone, and the questions about
// missing calculations quote them to name the height.
void TFrameTodosResul::TraduceTextos() {
  pgCtrlResult->setTabText(tbShIluminacion, Texto(1620));
  pgCtrlResult->setTabToolTip(tbShIluminacion, Texto(1621));
  pgCtrlResult->setTabText(tbShSenalizacion, Texto(1622));
  pgCtrlResult->setTabToolTip(tbShSenalizacion, Texto(1623));
  rbAltura1->setToolTip(Texto(712));
  rbAltura2->setToolTip(Texto(713));
  rbTramas->setText(Texto(676));
  rbIsolux->setText(Texto(677));
  btValoresIsolux->setToolTip(Texto(711));
  rbCortes->setText(Texto(678));
  rbRecorridos->setText(Texto(679));
  chbPSeguridad->setText(Texto(680));
  chbPSeguridad->setToolTip(Texto(681));
  btResultados->setText(Texto(674));
  btResultados->setToolTip(Texto(675));
  const std::pair<QCheckBox *, QLabel *> casillas[3] = {
      {chbSennalEvac, imgSennalEvac}, {chbSennalFire, imgSennalFire}, {chbSennalInfor, imgSennalInfor}};
  // The boxes have no caption, as the picture beside each one identifies it. Box and picture share
  // a tooltip: 1624 for the first pair, 1625 for the second, 1626 for the third.
  for (int i = 0; i < 3; ++i) {
    casillas[i].first->setText(QString());
    casillas[i].first->setToolTip(Texto(1624 + i));
    casillas[i].second->setToolTip(Texto(1624 + i));
  }
  btResultSenal->setText(Texto(674));
  btResultSenal->setToolTip(Texto(1627));
}

int TFrameTodosResul::ObtenPaginaActiva() const { return pgCtrlResult->currentIndex(); }

void TFrameTodosResul::MuestraPestanaSennalizacion(bool muestra) {
  // The page is moved before its tab is hidden, so the choice of the next page is not left to Qt.
  // It goes straight to setCurrentIndex and not through CambiaPagina, so hiding the tab neither
  // redraws the results nor asks to calculate.
  if (!muestra && pgCtrlResult->currentIndex() == tbShSenalizacion)
    pgCtrlResult->setCurrentIndex(tbShIluminacion);
  pgCtrlResult->setTabVisible(tbShSenalizacion, muestra);
}

bool TFrameTodosResul::HayPestanaSennalizacion() const {
  return pgCtrlResult->isTabVisible(tbShSenalizacion);
}

void TFrameTodosResul::CambiaPagina(int pagina) {
  // A click on the strip beside the tabs arrives as index -1; isTabVisible is false for it, so it
  // ends here as well.
  if (pagina == pgCtrlResult->currentIndex() || !pgCtrlResult->isTabVisible(pagina)) return;
  pgCtrlResult->setCurrentIndex(pagina);
  // Called by hand after the switch, because it reads the current index to decide whether to ask
  // about the grids.
  pgCtrlResultChange();
}

void TFrameTodosResul::ActualizaVentanaResultados() {
  // The results window may not be open; the state already changed by the caller then stands
  // without a redraw.
  if (!FormVenResultados) return;
  FormVenResultados->Invalida();
  FormVenResultados->setFocus();
}

// Offers to calculate when the grid of the given plane (1 or 2) is not valid. The question names
// the height by its radio's caption; Yes starts the palette's calculation, and any other answer
// leaves everything as it is.
void TFrameTodosResul::PreguntaCalcular(int plano) {
  if (EsRejillaValida(ObtenRejillaCalculo(plano))) return;
  const QRadioButton *radio = plano == 1 ? rbAltura1 : rbAltura2;
  const std::string texto = FormateaC(TextoCadena(1185), radio->text().toStdString().c_str());
  if (MuestraCajaMensaje(this, texto, "ORBEL", MB_YESNO | MB_ICONQUESTION) == IDYES)
    paleta_->bitbtCalcularClick();
}

// The height radios exclude each other, so at most one question appears. With soloPrimero set and
// the second height selected, nothing is asked.
void TFrameTodosResul::PreguntaPlanosSeleccionados(bool soloPrimero) {
  if (SonRejillasValidas()) return;
  if (rbAltura1->isChecked()) PreguntaCalcular(1);
  if (!soloPrimero && rbAltura2->isChecked()) PreguntaCalcular(2);
}

void TFrameTodosResul::CambiaAltura(int plano) {
  if (!pnlAlturas->isEnabled()) return;
  // Choosing the height already shown only returns the focus to the results window: no redraw and
  // no question, even if its grid is not valid.
  if (ObtenAlturaResultados() == static_cast<uint32_t>(plano)) {
    if (FormVenResultados) FormVenResultados->setFocus();
    return;
  }
  // The new height is stored before the redraw and the question, so the results window is already
  // invalidated for it when the message box opens. Answering No keeps the new height.
  PonAlturaResultados(static_cast<uint32_t>(plano));
  ActualizaVentanaResultados();
  PreguntaCalcular(plano);
}

void TFrameTodosResul::rbAltura1Click() { CambiaAltura(1); }
void TFrameTodosResul::rbAltura2Click() { CambiaAltura(2); }

// Shared by the four mode radios: ponModo is the palette method that sets the mode. The mode is
// set before the question about the grids, so it stays in force even if the user declines to
// calculate.
void TFrameTodosResul::CambiaModoPaleta(void (TFormPaletaResultados::*ponModo)(), bool soloPrimerPlano) {
  if (!isEnabled()) return;
  (paleta_->*ponModo)();
  if (FormVenResultados) FormVenResultados->setFocus();
  PreguntaPlanosSeleccionados(soloPrimerPlano);
}

void TFrameTodosResul::rbTramasClick() { CambiaModoPaleta(&TFormPaletaResultados::PonModoTramas, false); }

void TFrameTodosResul::rbIsoluxClick() { CambiaModoPaleta(&TFormPaletaResultados::PonModoIsolux, false); }

void TFrameTodosResul::rbCortesClick() { CambiaModoPaleta(&TFormPaletaResultados::PonModoCortes, false); }

// Routes are shown on the first plane only.
void TFrameTodosResul::rbRecorridosClick() {
  CambiaModoPaleta(&TFormPaletaResultados::PonModoRecorridos, true);
}

void TFrameTodosResul::btValoresIsoluxClick() {
  TFormValoresIsolux dialogo(this, ObtenPlanoActual());
  CentraVentana(&dialogo, VentanaPrincipal());
  dialogo.exec();
}

void TFrameTodosResul::chbPSeguridadClick() {
  if (!chbPSeguridad->isEnabled()) return;
  // The stored flag is toggled, not copied from the box, and the box is then set from the flag.
  // With the flag at 1, a click stores 0 and leaves the box unticked, whatever the box showed
  // before.
  PonVerPuntosSeguridad(ObtenVerPuntosSeguridad() ? 0 : 1);
  chbPSeguridad->setChecked(ObtenVerPuntosSeguridad() != 0);
  ActualizaVentanaResultados();
}

// Toggles one signage category: 0, 1, or anything else for the third. The new value is the
// opposite of what the palette holds, not the state of the box, which is set to match at the end.
// No grid is checked, as signage views do not ask for a calculation.
void TFrameTodosResul::CambiaCategoria(QCheckBox *casilla, int categoria) {
  if (!isEnabled()) return;
  uint8_t ver = 0;
  switch (categoria) {
  case 0:
    ver = paleta_->ObtenVerAreaVisionEvac() ? 0 : 1;
    paleta_->PonVerAreaVisionEvac(ver);
    break;
  case 1:
    ver = paleta_->ObtenVerAreaVisionFire() ? 0 : 1;
    paleta_->PonVerAreaVisionFire(ver);
    break;
  default:
    ver = paleta_->ObtenVerAreaVisionInfor() ? 0 : 1;
    paleta_->PonVerAreaVisionInfor(ver);
    break;
  }
  casilla->setChecked(ver != 0);
  ActualizaVentanaResultados();
}

void TFrameTodosResul::chbSennalEvacClick() { CambiaCategoria(chbSennalEvac, 0); }
void TFrameTodosResul::chbSennalFireClick() { CambiaCategoria(chbSennalFire, 1); }
void TFrameTodosResul::chbSennalInforClick() { CambiaCategoria(chbSennalInfor, 2); }

void TFrameTodosResul::pgCtrlResultChange() {
  ActualizaVentanaResultados();
  // Only a move to the lighting page can lead to the question; the signage page is just redrawn.
  if (pgCtrlResult->currentIndex() == tbShIluminacion) PreguntaPlanosSeleccionados(false);
}

// Opens the results table only when the grids are valid. Otherwise it asks once, naming the
// heights still to be calculated, and then checks again.
void TFrameTodosResul::btResultadosClick() {
  if (!SonRejillasValidas()) {
    std::string texto;
    const std::string h1 = rbAltura1->text().toStdString(), h2 = rbAltura2->text().toStdString();
    if (ObtenNumAlturasCalculo() == 2) {
      const bool valida1 = EsRejillaValida(ObtenRejillaCalculo(1));
      const bool valida2 = EsRejillaValida(ObtenRejillaCalculo(2));
      // String 1186 takes both captions and 1185 takes one. If height 1 is valid and height 2 is
      // not, the first test fails and the second picks h2; with a single calculation height the
      // text always names h1.
      if (!valida1 && !valida2)
        texto = FormateaC(TextoCadena(1186), h1.c_str(), h2.c_str());
      else
        texto = FormateaC(TextoCadena(1185), (!valida1 ? h1 : h2).c_str());
    } else {
      texto = FormateaC(TextoCadena(1185), h1.c_str());
    }
    if (MuestraCajaMensaje(VentanaPrincipal(), texto, "ORBEL", MB_YESNO | MB_ICONQUESTION) == IDYES)
      paleta_->bitbtCalcularClick();
  }
  // Checked again because the user may have answered No or the calculation may have ended without
  // valid grids; in either case the table is not opened.
  if (!SonRejillasValidas()) return;
  TFormResul tabla(this);
  CentraVentana(&tabla, VentanaPrincipal());
  tabla.exec();
}

void TFrameTodosResul::btResultSenalClick() {
  const Plano *plano = ObtenPlanoActual();
  // The summary needs a current plan with a signage objective. Without one, a message is shown and
  // nothing opens; unlike the lighting table, no calculation is offered.
  if (!plano || !plano->objetivoSennalizacion) {
    MuestraCajaMensaje(nullptr, TextoCadena(1628), TextoCadena(307), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  TFormResumen resumen(this, 1);
  CentraVentana(&resumen, VentanaPrincipal());
  resumen.exec();
}
