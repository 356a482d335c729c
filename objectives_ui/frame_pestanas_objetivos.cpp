/*
 * Keeps two objective frames on tabs whose strip and page stack share one index, and holds the
 * user on a tab while its frame is being edited. A derived frame calls ColocaPaginas once, before
 * it asks for the editing state or the borders, because the frame pointers and the borders are set
 * there. A tab change first asks pgCtrlObjetivosChanging through puedeCambiar; once the strip's
 * index moves, currentChanged turns the stack to the same index.
 */
#include "objectives_ui/frame_pestanas_objetivos.h"

#include "core/tabla_cadenas.h"
#include "objectives_ui/controles_objetivos.h"
#include "objectives_ui/frame_base_objetivo.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "interfaz/estilo_interfaz.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <string>

TFramePestanasObjetivos::TFramePestanasObjetivos(QWidget *padre, int cadenaEnEdicion)
    : QWidget(padre), cadenaEnEdicion_(cadenaEnEdicion) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
  pnlTitulo = new QWidget(this);
  lbTitulo = CreaBandaTitulo(pnlTitulo);
  auto *titulo = new QVBoxLayout(pnlTitulo);
  titulo->setContentsMargins(0, 0, 0, 0);
  titulo->addWidget(lbTitulo);
  pgCtrlObjetivos = new TBarraPestanasObjetivos(this);
  pgCtrlObjetivos->setObjectName(QStringLiteral("pgCtrlObjetivos"));
  paginas = new QStackedWidget(this);
}

void TFramePestanasObjetivos::ColocaPaginas(QWidget *paginaIluminacion, TFrameBaseObjetivo *marcoIluminacion,
                                            QWidget *paginaSennalizacion,
                                            TFrameBaseObjetivo *marcoSennalizacion) {
  marcoIluminacion_ = marcoIluminacion;
  marcoSennalizacion_ = marcoSennalizacion;
  // Lighting goes first into both the stack and the strip, so that index 0 matches
  // kPestanaIluminacion and index 1 kPestanaSennalizacion; another order would show the wrong page
  // under a tab.
  paginas->addWidget(paginaIluminacion);
  paginas->addWidget(paginaSennalizacion);
  pgCtrlObjetivos->addTab(QString());
  pgCtrlObjetivos->addTab(QString());
  shBordeIlum = CreaBordeEdicion(paginaIluminacion);
  shBordeSennal = CreaBordeEdicion(paginaSennalizacion);
  shBordeIlum->lower();
  shBordeSennal->lower();

  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->setSpacing(0);
  todo->addWidget(pnlTitulo);
  todo->addWidget(pgCtrlObjetivos);
  todo->addWidget(paginas, 1);

  pgCtrlObjetivos->puedeCambiar = [this](int, int) { return pgCtrlObjetivosChanging(); };
  connect(pgCtrlObjetivos, &QTabBar::currentChanged, paginas, &QStackedWidget::setCurrentIndex);
  pgCtrlObjetivos->PonTamanoLetra(8);
}

void TFramePestanasObjetivos::TraduceTituloYPestanas(int cadena) {
  // The five strings must be consecutive: from 1580, the lighting tab takes 1581 and its hint
  // 1582, the signage tab 1583 and its hint 1584.
  lbTitulo->setText(TextoQ(cadena));
  pgCtrlObjetivos->setTabText(kPestanaIluminacion, TextoQ(cadena + 1));
  pgCtrlObjetivos->setTabToolTip(kPestanaIluminacion, TextoQ(cadena + 2));
  pgCtrlObjetivos->setTabText(kPestanaSennalizacion, TextoQ(cadena + 3));
  pgCtrlObjetivos->setTabToolTip(kPestanaSennalizacion, TextoQ(cadena + 4));
}

bool TFramePestanasObjetivos::EditandoObjetivo() const {
  return PestanaActiva() == kPestanaSennalizacion ? marcoSennalizacion_->EstaEditando()
                                                  : marcoIluminacion_->EstaEditando();
}

int TFramePestanasObjetivos::PestanaActiva() const { return pgCtrlObjetivos->currentIndex(); }

bool TFramePestanasObjetivos::CambiaPestana(int indice) { return pgCtrlObjetivos->CambiaPestana(indice); }

bool TFramePestanasObjetivos::pgCtrlObjetivosChanging() {
  if (!EditandoObjetivo()) return true;
  // The tab has not changed yet at this point, so the message names the one whose edit is still
  // open, not the one asked for.
  const std::string pestana = pgCtrlObjetivos->tabText(PestanaActiva()).toStdString();
  (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(cadenaEnEdicion_), pestana.c_str()), TextoCadena(31),
                           MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void TFramePestanasObjetivos::PonPestanaSennalizacionVisible(bool visible) {
  // Lighting is made current before the signage tab is hidden, so that QTabBar is not left to pick
  // the next tab.
  if (!visible && PestanaActiva() == kPestanaSennalizacion)
    pgCtrlObjetivos->setCurrentIndex(kPestanaIluminacion);
  pgCtrlObjetivos->setTabVisible(kPestanaSennalizacion, visible);
}

void TFramePestanasObjetivos::MuestraBordeDe(bool iluminacion) {
  if (iluminacion)
    MuestraBordeEdicion(shBordeIlum, marcoIluminacion_);
  else
    MuestraBordeEdicion(shBordeSennal, marcoSennalizacion_);
}

void TFramePestanasObjetivos::OcultaBordes() {
  shBordeIlum->setVisible(false);
  shBordeSennal->setVisible(false);
}

// isHidden tells the border's own state; isVisible would also be false whenever its page is behind
// the other one or the window is not on screen.
bool TFramePestanasObjetivos::BordeIluminacionVisible() const { return !shBordeIlum->isHidden(); }

bool TFramePestanasObjetivos::BordeSennalizacionVisible() const { return !shBordeSennal->isHidden(); }
