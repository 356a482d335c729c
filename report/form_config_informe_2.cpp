/*
 * Lets the user choose which chapters a report contains, for the whole project (mode 0) or for the
 * current plan (mode 1). The choices live in a record of numbered option words; one mapping from
 * word to check box serves both for showing the record and for saving it. Boxes form a tree, and
 * the click handlers pass the enabled state down from parent to child without changing ticks.
 * Opening loads the record, sets the ticks and then runs those handlers; accepting reads the ticks
 * back and saves them with the observations text. A hook, when set, answers in place of the user.
 */
#include "report/form_config_informe_2.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/carpetas_configuracion.h"
#include "core/texto_nombrado.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/objetivo_iluminacion.h"
#include "core/observaciones.h"
#include "core/plano.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "planeditor/form_trabajo.h"
#include "platform/caja_mensaje.h"
#include "platform/ventanas.h"
#include "interfaz/barra_pestanas.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/servicios_interfaz.h"
#include "interfaz/tiempo_pistas.h"
#include "interfaz/textos_interfaz.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The results pages on the program's own tab strip: the active tab bold white on black, the others
// underlined black on light grey, each as wide as its caption.
class PestanasResultados : public QTabWidget {
public:
  // The strip must be installed before the first addTab, as QTabWidget requires; the constructor
  // is therefore the place for it.
  explicit PestanasResultados(QWidget *padre) : QTabWidget(padre) {
    auto *barra = new TBarraPestanas(this);
    barra->setObjectName(QStringLiteral("barraPestanasResultados"));
    barra->PonAnchoPestana(0);
    barra->PonTamanoLetra(9);
    barra->PonMargenAlto(8);
    setTabBar(barra);
  }
};

} // namespace

namespace {
// While this is empty, Ejecuta shows the dialog; otherwise Ejecuta calls it and does not show the
// dialog itself.
GanchoConfigInforme g_gancho;

// Looks at the tick alone. It serves the boxes at the top of the tree, which have no parent box to
// depend on.
bool Marcada(const QCheckBox *c) { return c->isChecked(); }

// Enables the box only when the parent box is enabled and checked.
bool ActivaYMarcada(const QCheckBox *c) { return c->isEnabled() && c->isChecked(); }
} // namespace

// Replaces the former hook; an empty function brings the normal dialog back.
void PonGanchoConfigInforme(GanchoConfigInforme gancho) { g_gancho = std::move(gancho); }

bool PermiteDesglosado(double version, bool rtf) {
  if (version <= 7.02 + 1e-9) return false;
  if (std::fabs(version - 7.03) < 1e-9 && !rtf) return false;
  return true;
}

// Builds the widgets, lays them out, connects the handlers, and finally fills in texts and saved
// options. The last two steps touch nearly all the widgets, so they must stay after the whole
// construction.
TFormConfigInforme_2::TFormConfigInforme_2(int modo, QWidget *propietario)
    : QDialog(propietario), modo_(modo) {
  setObjectName(QStringLiteral("FormConfigInforme_2"));
  // Hints use a different duration while this dialog exists; the destructor sets the value used
  // afterwards.
  PonTiempoPistas(10000);
  // Creates a box with its member name as object name, so that it can be found by name. A null
  // parent means the dialog itself. Captions come later, from TraduceTextos.
  auto nueva = [this](const char *nombre, QWidget *padre) {
    auto *c = new QCheckBox(padre ? padre : this);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
  };

  lbTitulo = new QLabel(this);
  QFont negrita = lbTitulo->font();
  negrita.setBold(true);
  lbTitulo->setFont(negrita);

  // Cover and additional information.
  chbCabecera = nueva("chbCabecera", nullptr);
  gbInfoAdicional = new QGroupBox(this);
  chbNotaAdicional = nueva("chbNotaAdicional", gbInfoAdicional);
  chb_InfoAdicional_Catalogo = nueva("chb_InfoAdicional_Catalogo", gbInfoAdicional);
  chb_InfoAdicional_ObjLuminicos = nueva("chb_InfoAdicional_ObjLuminicos", gbInfoAdicional);
  chbObservaciones = nueva("chbObservaciones", gbInfoAdicional);
  memoObservaciones = new QPlainTextEdit(gbInfoAdicional);
  memoObservaciones->setObjectName(QStringLiteral("memoObservaciones"));
  memoObservaciones->setFixedHeight(40);
  chbDefAngulos = nueva("chbDefAngulos", gbInfoAdicional);
  chbNotaTCA = nueva("chbNotaTCA", gbInfoAdicional);
  {
    auto *l = new QVBoxLayout(gbInfoAdicional);
    l->setSpacing(0);
    l->setContentsMargins(6, 2, 6, 2);
    l->addWidget(chbNotaAdicional);
    for (QWidget *w : {static_cast<QWidget *>(chb_InfoAdicional_Catalogo),
                       static_cast<QWidget *>(chb_InfoAdicional_ObjLuminicos),
                       static_cast<QWidget *>(chbObservaciones), static_cast<QWidget *>(memoObservaciones),
                       static_cast<QWidget *>(chbDefAngulos), static_cast<QWidget *>(chbNotaTCA)}) {
      auto *fila = new QHBoxLayout;
      // Indentation shows dependence: 18 pixels for what hangs from chbNotaAdicional, and 36 for
      // the text field, which hangs from chbObservaciones one level further down.
      fila->addSpacing(w == memoObservaciones ? 36 : 18);
      fila->addWidget(w);
      l->addLayout(fila);
    }
  }

  // Plans.
  gbPlanos = new QGroupBox(this);
  chbListadoPlanos = nueva("chbListadoPlanos", gbPlanos);
  chbDisenoAlumbrado = nueva("chbDisenoAlumbrado", gbPlanos);
  chbPlanoSituacionProductos = nueva("chbPlanoSituacionProductos", gbPlanos);
  chPresupuestoPlano = nueva("chPresupuestoPlano", gbPlanos);
  chbResultados = nueva("chbResultados", gbPlanos);
  gbResultados = new QGroupBox(gbPlanos);
  pgCtrlResultados = new PestanasResultados(gbResultados);
  pgCtrlResultados->setObjectName(QStringLiteral("pgCtrlResultados"));
  // Both pages start without a parent; the addTab calls below hand them to the tab widget, which
  // then owns them.
  tbShIlum = new QWidget;
  tbShSennal = new QWidget;
  chb_Ilum_Antipanico = nueva("chb_Ilum_Antipanico", tbShIlum);
  chb_Ilum_Tramas = nueva("chb_Ilum_Tramas", tbShIlum);
  chb_Ilum_Isolux = nueva("chb_Ilum_Isolux", tbShIlum);
  // The box has a panel to itself because chb_Ilum_AntipanicoClick places the explanatory hint on
  // the panel and not on the box.
  pnl_Ilum_Antipanico_ResultVolum = new QWidget(tbShIlum);
  pnl_Ilum_Antipanico_ResultVolum->setObjectName(QStringLiteral("pnl_Ilum_Antipanico_ResultVolum"));
  chb_Ilum_ResultadoVolumetrico = nueva("chb_Ilum_ResultadoVolumetrico", pnl_Ilum_Antipanico_ResultVolum);
  {
    auto *l = new QHBoxLayout(pnl_Ilum_Antipanico_ResultVolum);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(chb_Ilum_ResultadoVolumetrico);
  }
  chb_Ilum_Evacuacion = nueva("chb_Ilum_Evacuacion", tbShIlum);
  chb_Ilum_Recorrido = nueva("chb_Ilum_Recorrido", tbShIlum);
  chb_Ilum_PuntosSeguridad = nueva("chb_Ilum_PuntosSeguridad", tbShIlum);
  {
    auto *l = new QVBoxLayout(tbShIlum);
    l->setSpacing(0);
    l->setContentsMargins(6, 2, 6, 2);
    // Puts a widget in a row of its own: indent 0 for a heading box, 18 for the options that
    // depend on it.
    auto fila = [l](QWidget *w, int sangria) {
      auto *f = new QHBoxLayout;
      f->addSpacing(sangria);
      f->addWidget(w);
      l->addLayout(f);
    };
    fila(chb_Ilum_Antipanico, 0);
    fila(chb_Ilum_Tramas, 18);
    fila(chb_Ilum_Isolux, 18);
    fila(pnl_Ilum_Antipanico_ResultVolum, 18);
    fila(chb_Ilum_Evacuacion, 0);
    fila(chb_Ilum_Recorrido, 18);
    fila(chb_Ilum_PuntosSeguridad, 18);
    l->addStretch();
  }
  chb_Sennal_EVAC_Titulo = nueva("chb_Sennal_EVAC_Titulo", tbShSennal);
  chb_Sennal_EVAC_AreaVision = nueva("chb_Sennal_EVAC_AreaVision", tbShSennal);
  chb_Sennal_EVAC_Instalacion = nueva("chb_Sennal_EVAC_Instalacion", tbShSennal);
  chb_Sennal_EVAC_RotulosIlumExt = nueva("chb_Sennal_EVAC_RotulosIlumExt", tbShSennal);
  chb_Sennal_FIRE_Titulo = nueva("chb_Sennal_FIRE_Titulo", tbShSennal);
  chb_Sennal_FIRE_AreaVision = nueva("chb_Sennal_FIRE_AreaVision", tbShSennal);
  chb_Sennal_FIRE_Instalacion = nueva("chb_Sennal_FIRE_Instalacion", tbShSennal);
  chb_Sennal_FIRE_RotulosIlumExt = nueva("chb_Sennal_FIRE_RotulosIlumExt", tbShSennal);
  chb_Sennal_INFOR_Titulo = nueva("chb_Sennal_INFOR_Titulo", tbShSennal);
  chb_Sennal_INFOR_AreaVision = nueva("chb_Sennal_INFOR_AreaVision", tbShSennal);
  chb_Sennal_INFOR_Instalacion = nueva("chb_Sennal_INFOR_Instalacion", tbShSennal);
  chb_Sennal_INFOR_RotulosIlumExt = nueva("chb_Sennal_INFOR_RotulosIlumExt", tbShSennal);
  {
    auto *l = new QVBoxLayout(tbShSennal);
    l->setSpacing(0);
    l->setContentsMargins(6, 2, 6, 2);
    for (QCheckBox *c :
         {chb_Sennal_EVAC_Titulo, chb_Sennal_EVAC_AreaVision, chb_Sennal_EVAC_Instalacion,
          chb_Sennal_EVAC_RotulosIlumExt, chb_Sennal_FIRE_Titulo, chb_Sennal_FIRE_AreaVision,
          chb_Sennal_FIRE_Instalacion, chb_Sennal_FIRE_RotulosIlumExt, chb_Sennal_INFOR_Titulo,
          chb_Sennal_INFOR_AreaVision, chb_Sennal_INFOR_Instalacion, chb_Sennal_INFOR_RotulosIlumExt}) {
      // The three heading boxes sit at the margin and the options of each follow it, indented.
      const bool titulo =
          c == chb_Sennal_EVAC_Titulo || c == chb_Sennal_FIRE_Titulo || c == chb_Sennal_INFOR_Titulo;
      auto *f = new QHBoxLayout;
      f->addSpacing(titulo ? 0 : 18);
      f->addWidget(c);
      l->addLayout(f);
    }
  }
  // The order matters: TraduceTextos and MuestraOpciones address lighting as tab 0 and signage as
  // tab 1. The captions stay empty until TraduceTextos sets them.
  pgCtrlResultados->addTab(tbShIlum, QString());
  pgCtrlResultados->addTab(tbShSennal, QString());
  {
    auto *l = new QVBoxLayout(gbResultados);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(pgCtrlResultados);
    auto *lp = new QVBoxLayout(gbPlanos);
    lp->setSpacing(0);
    lp->setContentsMargins(6, 2, 6, 2);
    lp->addWidget(chbListadoPlanos);
    for (QWidget *w :
         {static_cast<QWidget *>(chbDisenoAlumbrado), static_cast<QWidget *>(chbPlanoSituacionProductos),
          static_cast<QWidget *>(chPresupuestoPlano), static_cast<QWidget *>(chbResultados),
          static_cast<QWidget *>(gbResultados)}) {
      auto *f = new QHBoxLayout;
      // These two depend on chbDisenoAlumbrado, so they are indented one step more than it.
      const bool hijo = w == chbPlanoSituacionProductos || w == chPresupuestoPlano;
      f->addSpacing(hijo ? 36 : 18);
      f->addWidget(w);
      lp->addLayout(f);
    }
  }

  // Results summary and the project's products.
  chbListadoResultados = nueva("chbListadoResultados", nullptr);
  gbListadoResultados = new QGroupBox(this);
  chb_ListadoResultados_Ilum = nueva("chb_ListadoResultados_Ilum", gbListadoResultados);
  chb_ListadoResultados_Sennal = nueva("chb_ListadoResultados_Sennal", gbListadoResultados);
  {
    auto *l = new QHBoxLayout(gbListadoResultados);
    l->setContentsMargins(4, 0, 4, 0);
    l->addWidget(chb_ListadoResultados_Ilum);
    l->addWidget(chb_ListadoResultados_Sennal);
    l->addStretch();
  }
  chbPresupuestoProy = nueva("chbPresupuestoProy", nullptr);
  gbPresupuesto = new QGroupBox(this);
  chbPresupuestoProyDesglosado = nueva("chbPresupuestoProyDesglosado", gbPresupuesto);
  {
    auto *l = new QHBoxLayout(gbPresupuesto);
    l->setContentsMargins(4, 0, 4, 0);
    l->addWidget(chbPresupuestoProyDesglosado);
    l->addStretch();
  }
  chbFichasTecnicas = nueva("chbFichasTecnicas", nullptr);
  chbIndice = nueva("chbIndice", nullptr);

  bitbtAceptar = new QPushButton(this);
  bitbtCancelar = new QPushButton(this);
  // Pressing Enter accepts the dialog, unless the focused widget takes the key itself.
  bitbtAceptar->setDefault(true);
  QHBoxLayout *botones = CreaFilaBotones({bitbtAceptar, bitbtCancelar});

  auto *columna = new QVBoxLayout(this);
  // The caption already names the report: the title label stays out of sight, and the project
  // chapters take one row each, so that the dialog fits a 800-pixel-high screen.
  columna->setSpacing(1);
  columna->setContentsMargins(8, 6, 8, 8);
  lbTitulo->hide();
  columna->addWidget(lbTitulo);
  columna->addWidget(chbCabecera);
  columna->addWidget(gbInfoAdicional);
  columna->addWidget(gbPlanos);
  const std::pair<QWidget *, QWidget *> filas[] = {{chbListadoResultados, gbListadoResultados},
                                                   {chbPresupuestoProy, gbPresupuesto},
                                                   {chbFichasTecnicas, chbIndice}};
  for (const auto &[izquierda, derecha] : filas) {
    auto *fila = new QHBoxLayout;
    fila->addWidget(izquierda);
    // The right-hand widget takes the spare width, and the left one keeps the size it needs.
    fila->addWidget(derecha, 1);
    columna->addLayout(fila);
  }
  columna->addStretch();
  columna->addLayout(botones);
  setMinimumWidth(414);
  // The selector uses the object name set at the start of the constructor, so the background
  // applies to this dialog and not to the widgets inside it. Renaming the object would lose the
  // colour.
  setStyleSheet(QStringLiteral("QDialog#FormConfigInforme_2 { background: rgb(220, 224, 226); }"));

  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
  // Lists the boxes that have dependents. A new box that governs others needs a row here and a
  // call from its parent's handler, or from AplicaDependencias if it has no parent.
  const std::pair<QCheckBox *, void (TFormConfigInforme_2::*)()> clics[] = {
      {chbNotaAdicional, &TFormConfigInforme_2::chbNotaAdicionalClick},
      {chb_InfoAdicional_ObjLuminicos, &TFormConfigInforme_2::chb_InfoAdicional_ObjLuminicosClick},
      {chbObservaciones, &TFormConfigInforme_2::chbObservacionesClick},
      {chbListadoPlanos, &TFormConfigInforme_2::chbListadoPlanosClick},
      {chbDisenoAlumbrado, &TFormConfigInforme_2::chbDisenoAlumbradoClick},
      {chbResultados, &TFormConfigInforme_2::chbResultadosClick},
      {chb_Ilum_Antipanico, &TFormConfigInforme_2::chb_Ilum_AntipanicoClick},
      {chb_Ilum_Evacuacion, &TFormConfigInforme_2::chb_Ilum_EvacuacionClick},
      {chb_Sennal_EVAC_Titulo, &TFormConfigInforme_2::chb_Sennal_EVAC_TituloClick},
      {chb_Sennal_FIRE_Titulo, &TFormConfigInforme_2::chb_Sennal_FIRE_TituloClick},
      {chb_Sennal_INFOR_Titulo, &TFormConfigInforme_2::chb_Sennal_INFOR_TituloClick},
      {chbListadoResultados, &TFormConfigInforme_2::chbListadoResultadosClick},
      {chbPresupuestoProy, &TFormConfigInforme_2::chbPresupuestoProyClick},
  };
  for (const auto &[casilla, manejador] : clics) {
    // A structured binding cannot be captured by a lambda in C++17, hence the plain copy.
    auto m = manejador;
    // The clicked signal comes from the user's clicks and not from setChecked, so code that sets
    // ticks must run the handlers itself, as MuestraOpciones does through AplicaDependencias.
    connect(casilla, &QCheckBox::clicked, this, ManejadorProtegido(this, [this, m] { (this->*m)(); }));
  }
  TraduceTextos();
  MuestraOpciones();
}

TFormConfigInforme_2::~TFormConfigInforme_2() { PonTiempoPistas(5000); }

// The numbers are positions in the saved options record, so changing one would make existing
// records tick the wrong box. Words 6, 9, 10, 13, 14 and 21 have no box and give null, which both
// callers skip.
QCheckBox *TFormConfigInforme_2::CasillaPalabra(int palabra) const {
  switch (palabra) {
  case 0: return chbCabecera;
  case 1: return chbNotaAdicional;
  case 2: return chbListadoPlanos;
  case 3: return chb_Ilum_Tramas;
  case 4: return chb_Ilum_Isolux;
  case 5: return chb_Ilum_Recorrido;
  case 7: return chPresupuestoPlano;
  case 8: return chbPlanoSituacionProductos;
  case 11: return chbPresupuestoProy;
  case 12: return chbFichasTecnicas;
  case 15: return chb_Ilum_ResultadoVolumetrico;
  case 16: return chb_Ilum_PuntosSeguridad;
  case 17: return chbDisenoAlumbrado;
  case 18: return chb_Ilum_Antipanico;
  case 19: return chb_Ilum_Evacuacion;
  case 20: return chbObservaciones;
  case 22: return chbDefAngulos;
  case 23: return chbNotaTCA;
  case 24: return chbResultados;
  case 25: return chb_Sennal_EVAC_Titulo;
  case 26: return chb_Sennal_EVAC_AreaVision;
  case 27: return chb_Sennal_EVAC_Instalacion;
  case 28: return chb_Sennal_EVAC_RotulosIlumExt;
  case 29: return chb_Sennal_FIRE_Titulo;
  case 30: return chb_Sennal_FIRE_AreaVision;
  case 31: return chb_Sennal_FIRE_Instalacion;
  case 32: return chb_Sennal_FIRE_RotulosIlumExt;
  case 33: return chb_Sennal_INFOR_Titulo;
  case 34: return chb_Sennal_INFOR_AreaVision;
  case 35: return chb_Sennal_INFOR_Instalacion;
  case 36: return chb_Sennal_INFOR_RotulosIlumExt;
  case 37: return chbIndice;
  case 38: return chb_InfoAdicional_Catalogo;
  case 39: return chb_InfoAdicional_ObjLuminicos;
  case 40: return chbListadoResultados;
  case 41: return chb_ListadoResultados_Ilum;
  case 42: return chb_ListadoResultados_Sennal;
  case 43: return chbPresupuestoProyDesglosado;
  default: return nullptr;
  }
}

// Sets captions and hints from numbered texts. Three captions are looked up by name instead, with
// the Spanish wording passed along as UTF-8.
void TFormConfigInforme_2::TraduceTextos() {
  setWindowTitle(Texto(modo_ == 0 ? 636 : 637));
  lbTitulo->setText(windowTitle());
  const std::pair<QCheckBox *, int> textos[] = {
      {chbCabecera, 638},
      {chbNotaAdicional, 639},
      {chbObservaciones, 640},
      {chbDefAngulos, 150},
      {chbNotaTCA, 792},
      {chbListadoPlanos, 641},
      {chbDisenoAlumbrado, 642},
      {chbPlanoSituacionProductos, 643},
      {chPresupuestoPlano, 644},
      {chb_Ilum_Antipanico, 645},
      {chb_Ilum_Tramas, 646},
      {chb_Ilum_Isolux, 647},
      {chb_Ilum_ResultadoVolumetrico, 648},
      {chb_Ilum_Evacuacion, 649},
      {chb_Ilum_Recorrido, 650},
      {chb_Ilum_PuntosSeguridad, 651},
      {chb_Sennal_EVAC_Titulo, 1553},
      {chb_Sennal_EVAC_AreaVision, 1554},
      {chb_Sennal_EVAC_Instalacion, 1555},
      {chb_Sennal_EVAC_RotulosIlumExt, 1556},
      {chb_Sennal_FIRE_Titulo, 1557},
      {chb_Sennal_FIRE_AreaVision, 1558},
      {chb_Sennal_FIRE_Instalacion, 1559},
      {chb_Sennal_FIRE_RotulosIlumExt, 1560},
      {chb_Sennal_INFOR_Titulo, 1561},
      {chb_Sennal_INFOR_AreaVision, 1562},
      {chb_Sennal_INFOR_Instalacion, 1563},
      {chb_Sennal_INFOR_RotulosIlumExt, 1564},
      {chbListadoResultados, 1680},
      {chb_ListadoResultados_Ilum, 1552},
      {chb_ListadoResultados_Sennal, 1551},
      {chbPresupuestoProy, 652},
      {chbPresupuestoProyDesglosado, 1681},
      {chbFichasTecnicas, 653},
      {chbIndice, 1550},
  };
  for (const auto &[casilla, numero] : textos) casilla->setText(Texto(numero));
  chb_InfoAdicional_Catalogo->setText(QString::fromUtf8(TextoNombrado("INFORME_CATALOGO", "Catálogo")));
  chb_InfoAdicional_ObjLuminicos->setText(
      QString::fromUtf8(TextoNombrado("INFORME_OBJETIVOS_LUMINICOS", "Objetivos Lumínicos")));
  chbResultados->setText(QString::fromUtf8(TextoNombrado("INFORME_RESULTADOS", "RESULTADOS")));
  chbPresupuestoProyDesglosado->setToolTip(Texto(1682));
  pgCtrlResultados->setTabText(0, Texto(1552));
  pgCtrlResultados->setTabText(1, Texto(1551));
  bitbtAceptar->setText(Texto(155));
  bitbtCancelar->setText(Texto(156));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
}

// Brings the dialog to the saved state: visibility by mode, then ticks, then enabled states, and
// last the limits set by the catalogue and the signage. The later steps narrow what the earlier
// ones allow, so the order must be kept.
void TFormConfigInforme_2::MuestraOpciones() {
  guardado_ = false;
  setWindowTitle(Texto(modo_ == 0 ? 636 : 637));
  lbTitulo->setText(windowTitle());
  // The widgets hidden here concern the whole project. chbListadoPlanos goes too, because a plan's
  // report has no choice about it: it is ticked further down.
  const bool plano = modo_ == 1;
  for (QWidget *w :
       {static_cast<QWidget *>(chbListadoResultados), static_cast<QWidget *>(gbListadoResultados),
        static_cast<QWidget *>(chbPresupuestoProy), static_cast<QWidget *>(gbPresupuesto),
        static_cast<QWidget *>(chbPresupuestoProyDesglosado), static_cast<QWidget *>(chbFichasTecnicas),
        static_cast<QWidget *>(chbListadoPlanos)})
    w->setVisible(!plano);

  // The load comes before the copy, so that opciones_ holds what has just been loaded.
  CargaOpcionesInforme(nullptr);
  ObtenOpcionesInforme(&opciones_);
  for (int i = 0; i < NUM_OPCIONES_INFORME; ++i)
    if (QCheckBox *c = CasillaPalabra(i)) c->setChecked(opciones_.opcion[i] != 0);
  // The data sheets are offered every time, whatever was saved.
  chbFichasTecnicas->setChecked(true);
  // The record is kept in step with the tick, because Ejecuta may save opciones_ without reading
  // the boxes.
  opciones_.opcion[12] = 1;
  // Missing observations show as an empty text field.
  const std::optional<std::string> observaciones = LeeObservaciones(ObtenDirTrabajo());
  memoObservaciones->setPlainText(QString::fromUtf8(observaciones ? observaciones->c_str() : ""));
  const bool rtf = EsInformeRTF() != 0;
  // Hiding the box leaves its tick alone, so an RTF report does not alter the saved choice.
  chbIndice->setVisible(!rtf);
  // With this box unticked and hidden, the plan options would be greyed out and the user could not
  // reach them. The tick must be set before AplicaDependencias reads it.
  if (plano) {
    chbListadoPlanos->setChecked(true);
    opciones_.opcion[2] = 1;
  }

  // Catalogue: the itemised list is printed by the catalogue program.
  RefrescaEnlaceCatalogo(ObtenIniCatalogos());
  // An earlier call may have disabled these boxes, so they start enabled again; the steps below
  // then restrict them.
  chbPresupuestoProyDesglosado->setEnabled(true);
  chbFichasTecnicas->setEnabled(true);
  gbPresupuesto->setToolTip(QString());
  // Setting the ticks above ran no handler, so the enabled states are worked out here in one go.
  AplicaDependencias();
  if (!EsCatalogoDisponible()) {
    // The catalogue program prints the data sheets too: without it neither can be chosen.
    gbPresupuesto->setToolTip(Texto(1683));
    chbPresupuestoProyDesglosado->setEnabled(false);
    chbFichasTecnicas->setEnabled(false);
  }

  // Signage.
  bool sennal = ObtenGestorSennalizacion().HaySennalizacion();
  // For a single plan, signage in the project is not enough: the plan must have a signage target
  // of its own. A plan that follows the project's target does not show the page.
  if (sennal && plano) {
    const Plano *p = ObtenPlanoActual();
    sennal = p && p->objetivoSennalizacion && !p->sigueObjetivoSennalizacionProyecto;
  }
  // A hidden tab keeps its index and its boxes keep their ticks, so accepting saves the signage
  // options unchanged.
  pgCtrlResultados->setTabVisible(1, sennal);
  chb_ListadoResultados_Sennal->setVisible(sennal && !plano);
}

// The version is asked for only when the catalogue is available; the report format then decides
// together with it.
bool TFormConfigInforme_2::DesglosadoPermitido() const {
  return EsCatalogoDisponible() && PermiteDesglosado(ObtenVersionProgramaCatalogo(), EsInformeRTF() != 0);
}

// Calls the handlers of the four top boxes; each one sets its dependents, and those for notes and
// plans go on down through the lower levels.
void TFormConfigInforme_2::AplicaDependencias() {
  chbNotaAdicionalClick();
  chbListadoPlanosClick();
  chbListadoResultadosClick();
  chbPresupuestoProyClick();
}

// The children are enabled before the next handler is called, because that handler reads whether
// its own box is enabled. The other handlers that call further ones keep the same order.
void TFormConfigInforme_2::chbNotaAdicionalClick() {
  const bool nota = Marcada(chbNotaAdicional);
  chb_InfoAdicional_Catalogo->setEnabled(nota);
  chb_InfoAdicional_ObjLuminicos->setEnabled(nota);
  chbDefAngulos->setEnabled(nota);
  // This box needs both conditions: the notes ticked and EsConfiguracionKemro false.
  chbNotaTCA->setEnabled(nota && !EsConfiguracionKemro());
  chb_InfoAdicional_ObjLuminicosClick();
}

// Middle link of the chain: with the notes off, this box is greyed, so the observations box and
// then the text field go off as well.
void TFormConfigInforme_2::chb_InfoAdicional_ObjLuminicosClick() {
  chbObservaciones->setEnabled(ActivaYMarcada(chb_InfoAdicional_ObjLuminicos));
  chbObservacionesClick();
}

// Disabling the text field does not clear it; accepting still saves its text.
void TFormConfigInforme_2::chbObservacionesClick() {
  memoObservaciones->setEnabled(ActivaYMarcada(chbObservaciones));
}

// Top of the plans branch. Unticking it greys the design and results boxes, and through their
// handlers everything below them.
void TFormConfigInforme_2::chbListadoPlanosClick() {
  const bool planos = Marcada(chbListadoPlanos);
  chbDisenoAlumbrado->setEnabled(planos);
  chbResultados->setEnabled(planos);
  chbDisenoAlumbradoClick();
  chbResultadosClick();
}

// The two dependents need this box both enabled and ticked, so they also go off when
// chbListadoPlanos is unticked.
void TFormConfigInforme_2::chbDisenoAlumbradoClick() {
  const bool diseno = ActivaYMarcada(chbDisenoAlumbrado);
  chbPlanoSituacionProductos->setEnabled(diseno);
  chPresupuestoPlano->setEnabled(diseno);
}

void TFormConfigInforme_2::chbResultadosClick() {
  const bool resultados = ActivaYMarcada(chbResultados);
  // The tab widget is switched first: in Qt a child of a disabled widget reports itself disabled,
  // and the handlers called below depend on isEnabled of the boxes inside it.
  pgCtrlResultados->setEnabled(resultados);
  for (QCheckBox *c : {chb_Ilum_Antipanico, chb_Ilum_Evacuacion, chb_Sennal_EVAC_Titulo,
                       chb_Sennal_FIRE_Titulo, chb_Sennal_INFOR_Titulo})
    c->setEnabled(resultados);
  chb_Ilum_AntipanicoClick();
  chb_Ilum_EvacuacionClick();
  chb_Sennal_EVAC_TituloClick();
  chb_Sennal_FIRE_TituloClick();
  chb_Sennal_INFOR_TituloClick();
}

// The first two dependents simply follow this box. The volumetric result has further conditions,
// which differ between a plan and the whole project.
void TFormConfigInforme_2::chb_Ilum_AntipanicoClick() {
  const bool antipanico = ActivaYMarcada(chb_Ilum_Antipanico);
  chb_Ilum_Tramas->setEnabled(antipanico);
  chb_Ilum_Isolux->setEnabled(antipanico);
  // The hint is removed here, since it explains the volumetric option and that option is now off
  // for another reason.
  if (!antipanico) {
    chb_Ilum_ResultadoVolumetrico->setEnabled(false);
    pnl_Ilum_Antipanico_ResultVolum->setToolTip(QString());
    return;
  }
  const bool kemro = EsConfiguracionKemro();
  if (modo_ == 1) {
    const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
    // A height of -1.0 counts as no second plane. With a height of 0.5 the box is enabled, unless
    // EsConfiguracionKemro holds; with -1.0 or no target it is disabled and the hint appears.
    const bool segunda = objetivo && objetivo->alturaSegundoPlano != -1.0;
    chb_Ilum_ResultadoVolumetrico->setEnabled(segunda && !kemro);
    pnl_Ilum_Antipanico_ResultVolum->setToolTip(segunda ? QString() : Texto(1174));
  } else {
    // For the whole project no single target is checked: the box is offered unless
    // EsConfiguracionKemro holds, and the hint accompanies it while it is offered.
    chb_Ilum_ResultadoVolumetrico->setEnabled(!kemro);
    pnl_Ilum_Antipanico_ResultVolum->setToolTip(kemro ? QString() : Texto(1175));
  }
}

// Both dependents follow this box directly, with no further condition.
void TFormConfigInforme_2::chb_Ilum_EvacuacionClick() {
  const bool evacuacion = ActivaYMarcada(chb_Ilum_Evacuacion);
  chb_Ilum_Recorrido->setEnabled(evacuacion);
  chb_Ilum_PuntosSeguridad->setEnabled(evacuacion);
}

namespace {
// Shared by the three signage headings, whose options follow the same rule: they are enabled when
// the heading is both enabled and ticked.
void ActivaTresCasillas(const QCheckBox *titulo, QCheckBox *a, QCheckBox *b, QCheckBox *c) {
  const bool activa = ActivaYMarcada(titulo);
  for (QCheckBox *x : {a, b, c}) x->setEnabled(activa);
}
} // namespace

void TFormConfigInforme_2::chb_Sennal_EVAC_TituloClick() {
  ActivaTresCasillas(chb_Sennal_EVAC_Titulo, chb_Sennal_EVAC_AreaVision, chb_Sennal_EVAC_Instalacion,
                     chb_Sennal_EVAC_RotulosIlumExt);
}
void TFormConfigInforme_2::chb_Sennal_FIRE_TituloClick() {
  ActivaTresCasillas(chb_Sennal_FIRE_Titulo, chb_Sennal_FIRE_AreaVision, chb_Sennal_FIRE_Instalacion,
                     chb_Sennal_FIRE_RotulosIlumExt);
}
void TFormConfigInforme_2::chb_Sennal_INFOR_TituloClick() {
  ActivaTresCasillas(chb_Sennal_INFOR_Titulo, chb_Sennal_INFOR_AreaVision, chb_Sennal_INFOR_Instalacion,
                     chb_Sennal_INFOR_RotulosIlumExt);
}

// Both boxes are enabled together, even when the signage one is hidden by MuestraOpciones.
void TFormConfigInforme_2::chbListadoResultadosClick() {
  const bool listado = Marcada(chbListadoResultados);
  chb_ListadoResultados_Ilum->setEnabled(listado);
  chb_ListadoResultados_Sennal->setEnabled(listado);
}

// The itemised list needs the product list ticked and a catalogue program able to print it. The
// check is repeated at each click, so ticking the parent cannot enable the box against those
// limits.
void TFormConfigInforme_2::chbPresupuestoProyClick() {
  chbPresupuestoProyDesglosado->setEnabled(Marcada(chbPresupuestoProy) && DesglosadoPermitido());
}

// Turns the boxes into an options record, saves it and the observations, and closes with mrOk. A
// failed save gives a warning but does not keep the dialog open, as opciones_ already holds the
// choices.
void TFormConfigInforme_2::bitbtAceptarClick() {
  OpcionesInforme o{};
  // Starting from the current record keeps the words that the loop does not write, such as word
  // 21, which has no box.
  ObtenOpcionesInforme(&o);
  for (int i = 0; i < NUM_OPCIONES_INFORME; ++i) {
    QCheckBox *c = CasillaPalabra(i);
    if (!c) continue;
    // These words belong to the project chapters, which are hidden for a plan. Skipping them keeps
    // a plan's report from overwriting the project's choices.
    if (modo_ == 1 && (i == 40 || i == 41 || i == 42 || i == 11 || i == 43 || i == 12)) continue;
    // The tick is saved even if the box is greyed. With chbNotaAdicional off and chbDefAngulos
    // ticked, word 1 becomes 0 and word 22 becomes 1, so a reader of the record must check the
    // parent word too.
    o.opcion[i] = c->isChecked() ? 1 : 0;
  }
  // These words have no box and are written as 0, whatever the loaded record held.
  o.opcion[6] = o.opcion[9] = o.opcion[10] = 0;
  // Words 13 and 14 repeat word 8: with chbPlanoSituacionProductos ticked, all three are saved as
  // 1.
  o.opcion[13] = o.opcion[14] = o.opcion[8];
  opciones_ = o;
  bool ok = GuardaOpcionesInforme(o);

  const std::string texto = memoObservaciones->toPlainText().toStdString();
  // Text made up solely of line breaks counts as none, and null is passed on. A single space is
  // enough to count as text.
  const bool conTexto = texto.find_first_not_of("\r\n") != std::string::npos;
  // The observations are saved even if the options were not; a failure of either leads to one
  // shared message.
  if (!GuardaObservaciones(ObtenDirTrabajo(), conTexto ? texto.c_str() : nullptr)) ok = false;
  if (!ok) (void)MuestraCajaMensaje(this, TextoCadena(81), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
  // Set before closing, because Ejecuta returns mrOk after a shown dialog only if this flag is set
  // as well.
  guardado_ = true;
  done(mrOk);
}

// Nothing is saved, and guardado_ stays false.
void TFormConfigInforme_2::bitbtCancelarClick() { done(mrCancel); }

// Runs the choice to its end and returns mrOk or mrCancel. The flag is cleared first, so that an
// acceptance from an earlier run cannot count for this one.
int TFormConfigInforme_2::Ejecuta() {
  guardado_ = false;
  if (g_gancho) {
    // The hook receives the dialog itself; a false answer cancels without saving here.
    if (!g_gancho(*this)) return mrCancel;
    // If the hook went through bitbtAceptarClick, the options are already saved, and saving again
    // is skipped.
    if (guardado_) return mrOk;
    // The hook answered with a record, not with the boxes: that record is what is saved. It
    // becomes the program-wide one even when the file cannot be written; the report is made from
    // it all the same.
    (void)GuardaOpcionesInforme(opciones_);
    return mrOk;
  }
  // Centred across the main window: left to the toolkit, a dialog is placed from a guess at a
  // window frame it may not have.
  if (QWidget *principal = VentanaPrincipal()) CentraVentana(this, principal);
  const int resultado = exec();
  // Closing the window in some other way than by accepting gives mrCancel.
  return resultado == mrOk && guardado_ ? mrOk : mrCancel;
}
