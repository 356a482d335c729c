#include "objectives_ui/frame_todos_objs.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/gestor_proyectos.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "objectives_ui/controles_objetivos.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "shell/estilo_interfaz.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// The frames alive, so that the lists of standards can refresh those bound to the project.
std::vector<TFrameTodosObjs *> &Instancias() {
  static std::vector<TFrameTodosObjs *> instancias;
  return instancias;
}

QWidget *CreaBorde(QWidget *padre) {
  auto *b = new QWidget(padre);
  b->setAutoFillBackground(true);
  QPalette p = b->palette();
  p.setColor(QPalette::Window, kColorBordeEdicion);
  b->setPalette(p);
  b->setVisible(false);
  return b;
}

// A tab page holding one frame, with room for the border around it.
QWidget *CreaPagina(QWidget *marco) {
  auto *pagina = new QWidget;
  auto *l = new QVBoxLayout(pagina);
  l->setContentsMargins(4, 4, 4, 4);
  l->addWidget(marco);
  l->addStretch(1);
  return pagina;
}

} // namespace

TFrameTodosObjs::TFrameTodosObjs(QWidget *padre) : QWidget(padre) {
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
  FrameObjIlum = new TFrameObj;
  FrameObjSenal = new TFrameObjSenalizacion;
  tbShIluminacion = CreaPagina(FrameObjIlum);
  tbShSenalizacion = CreaPagina(FrameObjSenal);
  paginas->addWidget(tbShIluminacion);
  paginas->addWidget(tbShSenalizacion);
  pgCtrlObjetivos->addTab(QString());
  pgCtrlObjetivos->addTab(QString());
  shBordeIlum = CreaBorde(tbShIluminacion);
  shBordeSennal = CreaBorde(tbShSenalizacion);
  shBordeIlum->lower();
  shBordeSennal->lower();
  // In this frame both frames take the name from their standards combo.
  FrameObjSenal->cbNormativas->setVisible(true);
  FrameObjSenal->lbTitNormativa->setVisible(true);
  FrameObjSenal->lbNormativa->setVisible(true);
  FrameObjSenal->edNombre->setVisible(false);
  FrameObjSenal->lbNombre->setVisible(false);
  FrameObjIlum->edNombre->setVisible(false);
  FrameObjIlum->lbNombre->setVisible(false);

  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->setSpacing(0);
  todo->addWidget(pnlTitulo);
  todo->addWidget(pgCtrlObjetivos);
  todo->addWidget(paginas, 1);

  pgCtrlObjetivos->puedeCambiar = [this](int, int) { return pgCtrlObjetivosChanging(); };
  connect(pgCtrlObjetivos, &QTabBar::currentChanged, paginas, &QStackedWidget::setCurrentIndex);
  PonTamanoLetra(8);
  TraduceTextos();
  Instancias().push_back(this);
}

TFrameTodosObjs::~TFrameTodosObjs() { std::erase(Instancias(), this); }

void TFrameTodosObjs::RefrescaObjetivosProyecto() {
  for (TFrameTodosObjs *f : Instancias()) {
    if (!f->deProyecto_) continue;
    f->MuestraObjetivosProyecto();
    if (f->alCambiarEdicion_) f->alCambiarEdicion_();
  }
}

void TFrameTodosObjs::TraduceTextos() {
  lbTitulo->setText(TextoQ(1431));
  pgCtrlObjetivos->setTabText(kPestanaIluminacion, TextoQ(1432));
  pgCtrlObjetivos->setTabToolTip(kPestanaIluminacion, TextoQ(1433));
  pgCtrlObjetivos->setTabText(kPestanaSennalizacion, TextoQ(1434));
  pgCtrlObjetivos->setTabToolTip(kPestanaSennalizacion, TextoQ(1435));
  FrameObjIlum->TraduceTextos();
  FrameObjSenal->TraduceTextos();
}

bool TFrameTodosObjs::EditandoObjetivo() const {
  return PestanaActiva() == kPestanaSennalizacion ? FrameObjSenal->EstaEditando()
                                                  : FrameObjIlum->EstaEditando();
}

int TFrameTodosObjs::PestanaActiva() const { return pgCtrlObjetivos->currentIndex(); }

bool TFrameTodosObjs::EsPestanaVisible(int indice) const { return pgCtrlObjetivos->isTabVisible(indice); }

bool TFrameTodosObjs::CambiaPestana(int indice) { return pgCtrlObjetivos->CambiaPestana(indice); }

bool TFrameTodosObjs::pgCtrlObjetivosChanging() {
  if (!EditandoObjetivo()) return true;
  const std::string pestana = pgCtrlObjetivos->tabText(PestanaActiva()).toStdString();
  (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(1436), pestana.c_str()), TextoCadena(31),
                           MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void TFrameTodosObjs::ActualizaPestanaSennalizacion() {
  const bool hay = ObtenGestorSennalizacion().HaySennalizacion();
  if (!hay && PestanaActiva() == kPestanaSennalizacion) pgCtrlObjetivos->setCurrentIndex(kPestanaIluminacion);
  pgCtrlObjetivos->setTabVisible(kPestanaSennalizacion, hay);
  pgCtrlObjetivos->update();
}

void TFrameTodosObjs::PonTamanoLetra(int puntos) { pgCtrlObjetivos->PonTamanoLetra(puntos); }

void TFrameTodosObjs::MuestraBorde() {
  const bool ilum = PestanaActiva() == kPestanaIluminacion;
  QWidget *borde = ilum ? shBordeIlum : shBordeSennal;
  QWidget *marco = ilum ? static_cast<QWidget *>(FrameObjIlum) : FrameObjSenal;
  borde->setGeometry(marco->geometry().adjusted(-3, -3, 3, 3));
  borde->setVisible(true);
  borde->lower();
}

void TFrameTodosObjs::OcultaBordes() {
  shBordeIlum->setVisible(false);
  shBordeSennal->setVisible(false);
}

bool TFrameTodosObjs::BordeIluminacionVisible() const { return !shBordeIlum->isHidden(); }

bool TFrameTodosObjs::BordeSennalizacionVisible() const { return !shBordeSennal->isHidden(); }

void TFrameTodosObjs::MuestraObjetivosProyecto() {
  Proyecto *p = ObtenProyecto();
  if (p->objetivo) FrameObjIlum->MuestraObjetivo(p->objetivo, MODO_OBJETIVO_PROYECTO);
  FrameObjIlum->PonModoEdicion(false);
  FrameObjSenal->MuestraObjetivo(p->objetivoSennalizacion, MODO_OBJETIVO_PROYECTO);
  FrameObjSenal->PonModoEdicion(false);
  OcultaBordes();
}

void TFrameTodosObjs::EnlazaBotonesProyecto(std::function<void()> alCambiarEdicion,
                                            std::function<void()> alGuardar) {
  deProyecto_ = true;
  alCambiarEdicion_ = alCambiarEdicion;
  auto avisa = [alCambiarEdicion] {
    if (alCambiarEdicion) alCambiarEdicion();
  };
  auto guardado = [alGuardar] {
    if (alGuardar) alGuardar();
  };
  FrameObjIlum->alPulsarModificar = [this, avisa] {
    FrameObjIlum->bitbtModifClick();
    MuestraBorde();
    avisa();
  };
  FrameObjIlum->alPulsarAceptar = [this, avisa, guardado] {
    if (FrameObjIlum->GuardaObjetivoProyecto() != GUARDA_OBJETIVO_OK) return;
    FrameObjIlum->bitbtAceptarClick();
    OcultaBordes();
    avisa();
    guardado();
  };
  FrameObjIlum->alPulsarCancelar = [this, avisa] {
    FrameObjIlum->bitbtCancelarClick();
    OcultaBordes();
    avisa();
  };
  FrameObjSenal->alPulsarModificar = [this, avisa] {
    FrameObjSenal->bitbtModifClick();
    MuestraBorde();
    avisa();
  };
  FrameObjSenal->alPulsarAceptar = [this, avisa, guardado] {
    if (FrameObjSenal->GuardaObjetivoProyecto() != GUARDA_OBJETIVO_OK) return;
    FrameObjSenal->bitbtAceptarClick();
    OcultaBordes();
    avisa();
    guardado();
  };
  FrameObjSenal->alPulsarCancelar = [this, avisa] {
    FrameObjSenal->bitbtCancelarClick();
    OcultaBordes();
    avisa();
  };
}
