/*
 * Builds the products palette at fixed coordinates inside a scroll area and keeps it in step with
 * the reference held by RefUbicacion and with the state of FormVenProductos. Actualiza leads to
 * MuestraReferencia, which refreshes the controls from the product, its catalogue entry and that
 * state, or falls back to MuestraVacia. Clicks travel the other way: BtMasClick stores a chosen
 * reference in RefUbicacion and then asks FormVenProductos to start placing it. FormVenProductos
 * and FormTrabajo may be null and are tested before use. The constructor registers the palette
 * with its partners before the first refresh, and the destructor withdraws it.
 */
#include "products_ui/form_paleta_productos.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/caras_rotulo.h"
#include "core/textos.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/numero_decimal.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/protege_manejador.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "database/enlace_catalogo.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/ventanas.h"
#include "products_ui/form_prod_presel.h"
#include "products_ui/iconos_productos.h"
#include "products_ui/ref_ubicacion.h"
#include "interfaz/imagenes_interfaz.h"
#include "interfaz/servicios_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// The palette built last, or null. The constructor sets it and the destructor clears it, so a
// pointer got from ObtenPaletaProductos must not be kept beyond the palette's life.
TFormPaletaProductos *Paleta = nullptr;

// Without a products window the state counts as Reposo, so the buttons that depend on it behave as
// they do at rest.
EstadoVenProductos EstadoVentana() {
  return FormVenProductos ? FormVenProductos->ObtenEstado() : EstadoVenProductos::Reposo;
}
// The condition shared by the controls that start something new or change the reference: they are
// available at rest or with a multiple selection, and blocked in the middle of another operation.
bool EnReposoOSeleccion() {
  const EstadoVenProductos e = EstadoVentana();
  return e == EstadoVenProductos::Reposo || e == EstadoVenProductos::SeleccionMultiple;
}
// True in any of the three export states; the export button then stays enabled and marked whether
// or not a product is shown.
bool Exportando() {
  const EstadoVenProductos e = EstadoVentana();
  return e == EstadoVenProductos::ExportacionReferencia || e == EstadoVenProductos::ExportacionPlano ||
         e == EstadoVenProductos::ExportacionInsercion;
}
// 0 without a window, which keeps disabled the buttons that need at least one selected element.
int32_t Seleccionados() { return FormVenProductos ? FormVenProductos->CuentaElementosSeleccionados() : 0; }

void PonColorTextoPaleta(QLabel *l, const QColor &c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
}

// Without autoFillBackground a child widget does not paint its Window colour, and the new palette
// entry would have no visible effect.
void PonFondo(QWidget *w, const QColor &c) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
}

} // namespace

TFormPaletaProductos *ObtenPaletaProductos() { return Paleta; }

// The order of the last steps matters: widgets first, then connections, then registration with
// RefUbicacion, FormVenProductos and Paleta, and at the end the texts and the first refresh, which
// already reads all those widgets.
TFormPaletaProductos::TFormPaletaProductos(QWidget *propietario) : TFormPaletaControl(propietario) {
  setFont(QFont(QStringLiteral("Verdana"), 8));
  desplazamiento = new QScrollArea(this);
  desplazamiento->setFrameShape(QFrame::NoFrame);
  // A narrower or shorter page than the palette's own size scrolls.
  desplazamiento->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  PanelProductos = new QWidget;
  PanelProductos->setObjectName(QStringLiteral("PanelProductos"));
  PanelProductos->setFixedSize(kAncho, kAlto);
  PonFondo(PanelProductos, palette().color(QPalette::Button));
  // The scroll area takes ownership of PanelProductos, which is why that widget is created without
  // a parent. Its size is fixed, so a smaller page shows scroll bars instead of squeezing the
  // controls.
  desplazamiento->setWidget(PanelProductos);

  auto boton = [](QWidget *padre, const char *nombre, QRect r) {
    auto *b = new QPushButton(padre);
    b->setObjectName(QString::fromUtf8(nombre));
    b->setGeometry(r);
    return b;
  };
  auto grupo = [](QWidget *padre, const char *nombre, QRect r) {
    auto *g = new QGroupBox(padre);
    g->setObjectName(QString::fromUtf8(nombre));
    g->setGeometry(r);
    return g;
  };
  auto etiqueta = [](QWidget *padre, QRect r) {
    auto *l = new QLabel(padre);
    l->setGeometry(r);
    return l;
  };
  auto edicion = [](QWidget *padre, const char *nombre, QRect r) {
    auto *e = new QLineEdit(padre);
    e->setObjectName(QString::fromUtf8(nombre));
    e->setGeometry(r);
    return e;
  };
  auto casilla = [](QWidget *padre, const char *nombre, QRect r) {
    auto *c = new QCheckBox(padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->setGeometry(r);
    return c;
  };
  auto radio = [](QWidget *padre, const char *nombre, QRect r) {
    auto *c = new QRadioButton(padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->setGeometry(r);
    return c;
  };

  // The underline goes to a copy of the palette's font, so just the two buttons given it are
  // underlined.
  QFont subrayada = font();
  subrayada.setUnderline(true);
  BtObjetivos = boton(PanelProductos, "BtObjetivos", {6, 6, 104, 24});
  BtObjetivos->setFont(subrayada);
  bitbtUbicadosPlano = boton(PanelProductos, "bitbtUbicadosPlano", {114, 6, 108, 24});
  bitbtUbicadosPlano->setFont(subrayada);
  gbZoom = grupo(PanelProductos, "gbZoom", {6, 34, 215, 40});
  bitbtLupaMas = boton(gbZoom, "bitbtLupaMas", {8, 12, 23, 23});
  bitbtLupaMas->setText(QStringLiteral("+"));
  bitbtLupaIgual = boton(gbZoom, "bitbtLupaIgual", {36, 12, 23, 23});
  bitbtLupaIgual->setText(QStringLiteral("="));

  GBProducto = grupo(PanelProductos, "GBProducto", {6, 80, 215, kAltoProductoConSennalizacion});
  QFont negrita10 = font();
  negrita10.setBold(true);
  negrita10.setPointSize(10);
  GBProducto->setFont(negrita10);
  // The children of GBProducto inherit its bold 10-point font, so those with text of their own are
  // set back to the palette's font. A new text control added to the group needs the same.
  const QFont normal = font();
  PanelDibujo = etiqueta(GBProducto, {8, 24, 71, 22});
  PanelDibujo->setObjectName(QStringLiteral("PanelDibujo"));
  PanelDibujo->setFont(normal);
  PanelDibujo->setAlignment(Qt::AlignCenter);
  PanelDibujo->setFrameShape(QFrame::Panel);
  PanelDibujo->setFrameShadow(QFrame::Raised);
  PanelDibujo->setCursor(Qt::PointingHandCursor);
  PonFondo(PanelDibujo, palette().color(QPalette::Button));
  // A QLabel has no clicked signal, so eventFilter turns the mouse release into a click.
  // ImgProducto needs the filter too, because it covers most of the panel and receives the mouse
  // events there.
  PanelDibujo->installEventFilter(this);
  ImgProducto = etiqueta(PanelDibujo, {10, 1, 50, 20});
  ImgProducto->setObjectName(QStringLiteral("ImgProducto"));
  ImgProducto->setAlignment(Qt::AlignCenter);
  ImgProducto->installEventFilter(this);
  bitbtFin = boton(GBProducto, "bitbtFin", {84, 24, 30, 22});
  bitbtFin->setFont(normal);
  Shape1 = new QFrame(GBProducto);
  Shape1->setGeometry(182, 23, 24, 24);
  BtMas = boton(GBProducto, "BtMas", {185, 26, 18, 18});
  BtMas->setFont(normal);
  BtMas->setText(QStringLiteral("..."));

  GBReferencia = grupo(GBProducto, "GBReferencia", {6, 52, 203, 84});
  GBReferencia->setFont(normal);
  LbRefBase = etiqueta(GBReferencia, {8, 16, 190, 16});
  LbRefBase->setObjectName(QStringLiteral("LbRefBase"));
  QFont negrita = normal;
  negrita.setBold(true);
  LbRefBase->setFont(negrita);
  LbRefResto = etiqueta(GBReferencia, {8, 32, 110, 16});
  LbRefResto->setObjectName(QStringLiteral("LbRefResto"));
  ChBRotulo = casilla(GBReferencia, "ChBRotulo", {8, 56, 16, 18});
  bitbtRotulo = boton(GBReferencia, "bitbtRotulo", {26, 54, 58, 22});
  chbCentralizada = casilla(GBReferencia, "chbCentralizada", {120, 32, 82, 18});
  bitbtVerFicha = boton(GBReferencia, "bitbtVerFicha", {88, 54, 24, 22});
  bitbtVerFicha->setText(QStringLiteral("i"));
  btCambiarRef = boton(GBReferencia, "btCambiarRef", {116, 54, 80, 22});

  gbPosicion = grupo(GBProducto, "gbPosicion", {6, 140, 203, 70});
  gbPosicion->setFont(normal);
  lbX = etiqueta(gbPosicion, {8, 20, 10, 18});
  lbX->setText(QStringLiteral("x"));
  edX = edicion(gbPosicion, "edX", {20, 20, 42, 18});
  lbY = etiqueta(gbPosicion, {70, 20, 10, 18});
  lbY->setText(QStringLiteral("y"));
  edY = edicion(gbPosicion, "edY", {82, 20, 42, 18});
  LbAlturaTitulo = etiqueta(gbPosicion, {8, 44, 60, 18});
  EdAltura = edicion(gbPosicion, "EdAltura", {70, 44, 42, 18});

  gbOrientacion = grupo(GBProducto, "gbOrientacion", {6, 214, 203, 44});
  gbOrientacion->setFont(normal);
  rbTecho = radio(gbOrientacion, "rbTecho", {8, 18, 90, 18});
  rbPared = radio(gbOrientacion, "rbPared", {104, 18, 90, 18});

  gbUbicar = grupo(GBProducto, "gbUbicar", {6, 262, 203, 66});
  gbUbicar->setFont(normal);
  rbIndependiente = radio(gbUbicar, "rbIndependiente", {8, 18, 180, 18});
  rbTramo = radio(gbUbicar, "rbTramo", {8, 40, 110, 18});
  edTramoUnidades = edicion(gbUbicar, "edTramoUnidades", {122, 40, 28, 18});
  // The filter sees the keys before the field does, which is how Enter is caught in eventFilter.
  edTramoUnidades->installEventFilter(this);

  ChBCobertura = casilla(GBProducto, "ChBCobertura", {8, 334, 16, 18});
  BtDistanciaCobertura = boton(GBProducto, "BtDistanciaCobertura", {28, 332, 120, 22});
  BtDistanciaCobertura->setFont(normal);
  chBEmision = casilla(GBProducto, "chBEmision", {152, 334, 60, 18});
  chBEmision->setFont(normal);
  chBEmision->hide();
  chBDistVision = casilla(GBProducto, "chBDistVision", {8, 360, 200, 18});
  chBDistVision->setFont(normal);
  gbSennalizacion = grupo(GBProducto, "gbSennalizacion", {6, 380, 203, 40});
  chBSennalEvac = casilla(gbSennalizacion, "chBSennalEvac", {10, 12, 40, 20});
  chBSennalFire = casilla(gbSennalizacion, "chBSennalFire", {76, 12, 40, 20});
  chBSennalInfor = casilla(gbSennalizacion, "chBSennalInfor", {142, 12, 40, 20});
  // Each box's category picture beside it, which the box's hint also explains.
  const auto imagen = [this](const char *nombre, const char *categoria) {
    auto *l = new QLabel(gbSennalizacion);
    l->setObjectName(QString::fromUtf8(nombre));
    // Narrower than the results palette's: three boxes and pictures share the tools column.
    l->setPixmap(ImagenCategoriaSennalizacion(categoria, QSize(18, 12)));
    return l;
  };
  imgSennalEvac = imagen("imgSennalEvac", "EVAC");
  imgSennalFire = imagen("imgSennalFire", "FIRE");
  imgSennalInfor = imagen("imgSennalInfor", "INFOR");

  bitbtExportProd = boton(PanelProductos, "bitbtExportProd", {6, kTopExportarConSennalizacion, 110, 22});
  gbDXF = grupo(PanelProductos, "gbDXF", {6, kTopDXFConSennalizacion, 215, 48});
  chbPlantillaDXF = casilla(gbDXF, "chbPlantillaDXF", {8, 20, 16, 18});
  btVerDXF = boton(gbDXF, "btVerDXF", {30, 18, 110, 22});

  connect(BtMas, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { BtMasClick(); }));
  connect(bitbtVerFicha, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtVerFichaClick(); }));
  connect(rbIndependiente, &QRadioButton::clicked, this,
          ManejadorProtegido(this, [this] { rbIndependienteClick(); }));
  connect(rbTramo, &QRadioButton::clicked, this, ManejadorProtegido(this, [this] { rbTramoClick(); }));
  connect(bitbtFin, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtFinClick(); }));
  ConectaTramos();
  ConectaEdicion();

  ConectaVista();
  // From here the partners can reach this palette. An earlier palette still alive is replaced in
  // all three places, and its destructor must then leave them alone.
  RefUbicacion::PonPaleta(this);
  if (FormVenProductos) FormVenProductos->PonPaleta(this);
  Paleta = this;
  const bool sennalizacion = ObtenGestorSennalizacion().HaySennalizacion();
  chBDistVision->setVisible(sennalizacion);
  chBDistVision->setChecked(true);
  // The category boxes follow chBDistVision, so this line has to come after the one that checks
  // it.
  gbSennalizacion->setEnabled(chBDistVision->isChecked());
  for (QCheckBox *c : {chBSennalEvac, chBSennalFire, chBSennalInfor}) c->setChecked(true);
  // Called while the boxes still have the geometry given above; FormCreate ends in
  // ColocaSennalizacion, which can change the height of GBProducto and move the export and DXF
  // controls.
  GuardaDisposicionAncha();
  TraduceTextos();
  FormCreate();
}

// Each registration is cleared only if it still names this palette. If a second palette was built
// before this one is destroyed, clearing without the test would disconnect the new one.
TFormPaletaProductos::~TFormPaletaProductos() {
  if (RefUbicacion::ObtenPaleta() == this) RefUbicacion::PonPaleta(nullptr);
  if (FormVenProductos && FormVenProductos->ObtenPaleta() == this) FormVenProductos->PonPaleta(nullptr);
  if (Paleta == this) Paleta = nullptr;
}

void TFormPaletaProductos::FormCreate() { Actualiza(); }

void TFormPaletaProductos::TraduceTextos() {
  BtObjetivos->setText(Texto(586));
  BtObjetivos->setToolTip(Texto(762));
  bitbtUbicadosPlano->setText(Texto(763));
  bitbtUbicadosPlano->setToolTip(Texto(764));
  bitbtLupaMas->setToolTip(Texto(600));
  bitbtLupaIgual->setToolTip(Texto(601));
  GBProducto->setTitle(Texto(560));
  // An empty text means that the panel shows a product's picture, and writing the prompt would put
  // words behind it. During construction it is still empty; MuestraVacia writes the prompt in the
  // first refresh if no reference is active.
  if (!PanelDibujo->text().isEmpty()) PanelDibujo->setText(Texto(561));
  bitbtFin->setText(Texto(1119));
  bitbtFin->setToolTip(Texto(1120));
  BtMas->setToolTip(Texto(564));
  GBReferencia->setTitle(Texto(565));
  bitbtRotulo->setText(Texto(1235));
  bitbtRotulo->setToolTip(Texto(1236));
  chbCentralizada->setText(Texto(568));
  bitbtVerFicha->setToolTip(Texto(571));
  btCambiarRef->setText(Texto(569));
  btCambiarRef->setToolTip(Texto(570));
  gbPosicion->setTitle(Texto(572));
  LbAlturaTitulo->setText(Texto(575));
  gbOrientacion->setTitle(Texto(577));
  rbTecho->setText(Texto(578));
  rbPared->setText(Texto(579));
  gbUbicar->setTitle(Texto(580));
  rbIndependiente->setText(Texto(581));
  rbTramo->setText(Texto(582));
  edTramoUnidades->setToolTip(Texto(1121));
  ChBCobertura->setToolTip(Texto(1241));
  BtDistanciaCobertura->setText(Texto(584));
  BtDistanciaCobertura->setToolTip(Texto(1242));
  chBEmision->setText(Texto(1239));
  chBEmision->setToolTip(Texto(1240));
  chBDistVision->setText(Texto(1600));
  chBDistVision->setToolTip(Texto(1601));
  chBSennalEvac->setToolTip(Texto(1603));
  chBSennalFire->setToolTip(Texto(1605));
  chBSennalInfor->setToolTip(Texto(1607));
  imgSennalEvac->setToolTip(Texto(1603));
  imgSennalFire->setToolTip(Texto(1605));
  imgSennalInfor->setToolTip(Texto(1607));
  // These boxes carry no words: their hints explain them, and the three category boxes also have a
  // picture beside them.
  for (QCheckBox *c : {chbPlantillaDXF, chBSennalEvac, chBSennalFire, chBSennalInfor}) c->setText(QString());
  bitbtExportProd->setText(Texto(1237));
  bitbtExportProd->setToolTip(Texto(1238));
  gbDXF->setTitle(Texto(765));
  chbPlantillaDXF->setToolTip(Texto(761));
  btVerDXF->setText(Texto(759));
  btVerDXF->setToolTip(Texto(760));
}

void TFormPaletaProductos::Actualiza() {
  const Plano *plano = ObtenPlanoActual();
  // The panel's state must be set before MuestraReferencia, which asks isEnabled of some children:
  // Qt answers false while an ancestor is disabled, and the radio buttons would then be disabled
  // explicitly and stay so after the panel came back.
  PanelProductos->setEnabled(plano && plano->cargado);
  MuestraReferencia(RefUbicacion::ObtenProducto());
}

// Shows or hides the signalling controls and closes the gap they leave. MuestraReferencia calls it
// on both its full and its empty path, so the layout follows the project even when no reference is
// active.
void TFormPaletaProductos::ColocaSennalizacion(bool sennalizacion) {
  chBDistVision->setVisible(sennalizacion);
  gbSennalizacion->setVisible(sennalizacion);
  // In the narrow arrangement DisponeEstrecha does the placing, and the heights and tops below,
  // which belong to the wide one, must not be applied over it.
  if (estrecha_) {
    DisponeEstrecha(sennalizacion);
    return;
  }
  // In the wide arrangement GBProducto changes height, and the two controls below it change their
  // top by the matching constants; their x is kept.
  QRect r = GBProducto->geometry();
  r.setHeight(sennalizacion ? kAltoProductoConSennalizacion : kAltoProductoSinSennalizacion);
  GBProducto->setGeometry(r);
  bitbtExportProd->move(bitbtExportProd->x(),
                        sennalizacion ? kTopExportarConSennalizacion : kTopExportarSinSennalizacion);
  gbDXF->move(gbDXF->x(), sennalizacion ? kTopDXFConSennalizacion : kTopDXFSinSennalizacion);
}

// The state without a usable reference: picking one stays possible, while the controls that
// describe a product are cleared and disabled. Children are disabled one by one besides their
// groups, and Qt keeps such a child disabled when its group is enabled again, so whatever is
// disabled here must be enabled by name in MuestraReferencia.
void TFormPaletaProductos::MuestraVacia() {
  bitbtUbicadosPlano->setEnabled(true);
  PanelDibujo->setEnabled(true);
  PanelDibujo->setText(Texto(561));
  PanelDibujo->setToolTip(QString());
  ImgProducto->hide();
  bitbtFin->hide();
  BtMas->setEnabled(true);
  BtMas->setToolTip(Texto(564));
  PonFondo(Shape1, QColor(0, 0, 255));
  GBReferencia->setEnabled(false);
  for (QLabel *l : {LbRefBase, LbRefResto}) {
    l->clear();
    l->setToolTip(QString());
  }
  ChBRotulo->setEnabled(false);
  ChBRotulo->setChecked(false);
  bitbtRotulo->setEnabled(false);
  bitbtVerFicha->setEnabled(false);
  btCambiarRef->setEnabled(false);
  chbCentralizada->setEnabled(false);
  chbCentralizada->setChecked(false);
  for (QWidget *w :
       {static_cast<QWidget *>(LbAlturaTitulo), static_cast<QWidget *>(lbX), static_cast<QWidget *>(lbY)})
    w->setEnabled(false);
  for (QLineEdit *e : {EdAltura, edX, edY}) {
    e->clear();
    e->setEnabled(false);
  }
  gbOrientacion->setEnabled(false);
  for (QRadioButton *r : {rbTecho, rbPared, rbIndependiente, rbTramo}) {
    // Qt refuses to uncheck the checked button of an exclusive group. Exclusivity is lifted for
    // the moment of the change so that no mounting and no mode stays chosen.
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
    r->setEnabled(false);
  }
  gbUbicar->setEnabled(false);
  edTramoUnidades->setEnabled(false);
  ChBCobertura->setEnabled(false);
  BtDistanciaCobertura->setEnabled(false);
  chBEmision->setEnabled(false);
  chBEmision->setChecked(false);
  // With nothing to describe, the export button is of use just while an export is already running.
  bitbtExportProd->setEnabled(Exportando());
  if (Exportando()) MarcaBoton(bitbtExportProd);
}

// The palette's central refresh. A null product, or one whose reference is not found in the
// catalogue, is shown as empty. The controls are written from the product and never the reverse,
// so it can be called again at any change of state.
void TFormPaletaProductos::MuestraReferencia(ProductoColocado *producto) {
  const uint8_t zoom = FormVenProductos ? FormVenProductos->ObtenEstadoZoom() : 0;
  if (zoom == 0) QuitaMarcaBoton();
  // In these two zoom states just the magnifier is marked; the return leaves everything else as it
  // was, including data of a product that may have changed since. Another non-zero value refreshes
  // the contents but does not remove the existing mark.
  if (zoom == 1 || zoom == 2) {
    MarcaBoton(bitbtLupaMas);
    return;
  }
  ReferenciaCatalogo *entrada = nullptr;
  if (producto) entrada = BuscaReferencia(producto->codigoReferencia, producto->referencia);

  // DXF template controls (also in the empty state).
  const Plano *plano = ObtenPlanoActual();
  const bool hayCapas = plano && ListaObtenNumElementos(plano->capas) > 0;
  btVerDXF->setEnabled(hayCapas);
  chbPlantillaDXF->setEnabled(hayCapas);
  // The box repeats the setting held by FormTrabajo; without that window it keeps its last value.
  if (FormTrabajo) chbPlantillaDXF->setChecked(FormTrabajo->ObtenVerPlantillaDXF() != 0);
  ColocaSennalizacion(ObtenGestorSennalizacion().HaySennalizacion());

  if (!producto || !entrada) {
    MuestraVacia();
    return;
  }
  // Having layers is not enough here: with a product shown, the template box must also be checked
  // for the button to stay enabled.
  if (FormTrabajo && !chbPlantillaDXF->isChecked()) btVerDXF->setEnabled(false);
  bitbtUbicadosPlano->setEnabled(EnReposoOSeleccion());
  ImgProducto->show();
  PanelDibujo->setText(QString());
  const QPixmap esquema = MapaBitsProducto(NombreEsquemaTipo(entrada->TipoDpOrbel));
  ImgProducto->setPixmap(esquema);
  ImgProducto->resize(esquema.size());
  // Centres the picture: in the constructor's 71 by 22 panel, a 50 by 20 picture goes to (71 - 50)
  // * 0.5 = 10.5, cut to 10, and to 1 from the top. A picture larger than the panel gets a
  // negative offset, so both sides are clipped about equally.
  ImgProducto->move(static_cast<int>((PanelDibujo->width() - esquema.width()) * 0.5),
                    static_cast<int>((PanelDibujo->height() - esquema.height()) * 0.5));
  MuestraUbicacionActiva(EstadoVentana() == EstadoVenProductos::Colocando, true);

  BtMas->setEnabled(EnReposoOSeleccion());
  // The coloured square behind BtMas follows the button's state: blue when it can be used, grey
  // when it cannot.
  PonFondo(Shape1, EnReposoOSeleccion() ? QColor(0, 0, 255) : QColor(192, 192, 192));
  const EstadoVenProductos estado = EstadoVentana();
  // bitbtFin is visible and marked while a run's vertices are being entered, from the first one
  // on, and hidden in the other states.
  const bool dibujandoTramo =
      estado == EstadoVenProductos::TramoPrimerVertice || estado == EstadoVenProductos::TramoSiguientes;
  bitbtFin->setVisible(dibujandoTramo);
  if (dibujandoTramo) MarcaBoton(bitbtFin);
  BtMas->setToolTip(Texto(564));
  GBReferencia->setEnabled(true);

  // Name split at its first "+".
  const std::string nombre = producto->referencia.value_or(std::string());
  // "A+B+C" gives base "A" and rest "B+C". Without a "+" the whole name is the base and the rest
  // is empty; a product without a name gives two empty labels.
  const size_t mas = nombre.find('+');
  const QString base = QString::fromStdString(mas == std::string::npos ? nombre : nombre.substr(0, mas));
  const QString resto =
      QString::fromStdString(mas == std::string::npos ? std::string() : nombre.substr(mas + 1));
  LbRefBase->setText(base);
  // 110 is the width given to the label in the constructor. A longer rest is cut with an ellipsis,
  // and the hint set below keeps it whole.
  LbRefResto->setText(LbRefResto->fontMetrics().elidedText(resto, Qt::ElideRight, 110));
  LbRefBase->setToolTip(base);
  LbRefResto->setToolTip(resto);
  const char *trabajo = ObtenNombreCatalogoTrabajo();
  // The comparison ignores case, and with no working catalogue it is false.
  const bool mismoCatalogo = trabajo && strcasecmp(entrada->Catalogo.c_str(), trabajo) == 0;
  // The reference is painted red, and its data sheet withheld, when the working catalogue is a new
  // one and the entry comes from another. With a working catalogue that is not new, an entry from
  // elsewhere stays black and keeps its sheet.
  if (EsCatalogoNuevo(trabajo) && !mismoCatalogo) {
    LbRefBase->setToolTip(base + Texto(566));
    LbRefResto->setToolTip(resto + Texto(566));
    PonColorTextoPaleta(LbRefBase, QColor(255, 0, 0));
    PonColorTextoPaleta(LbRefResto, QColor(255, 0, 0));
    bitbtVerFicha->setEnabled(false);
  } else {
    // The labels are reused for every product, so the black has to be restored or the red of an
    // earlier reference would remain.
    PonColorTextoPaleta(LbRefBase, Qt::black);
    PonColorTextoPaleta(LbRefResto, Qt::black);
    bitbtVerFicha->setEnabled(true);
  }

  // Signs and supply.
  ChBRotulo->setEnabled(false);
  ChBRotulo->setChecked(producto->numRotulos >= 1);
  // The box can be changed when the product has one sign and its catalogue entry has none. With
  // one sign in both, the box is checked but fixed; with no sign in the product, it is unchecked
  // and disabled.
  ChBRotulo->setEnabled(producto->numRotulos == 1 && ObtenNumRotulosReferencia(entrada) == 0);
  bitbtRotulo->setEnabled(producto->numRotulos > 0 && mismoCatalogo && EnReposoOSeleccion());
  chbCentralizada->setEnabled(false);
  // The option belongs to entries of type 5. For any other type the box is unchecked, even if the
  // product carries centralizada 1.
  chbCentralizada->setChecked(entrada->TipoDpOrbel == 5 && producto->centralizada == 1);
  chbCentralizada->setEnabled(entrada->TipoDpOrbel == 5);
  btCambiarRef->setEnabled(Seleccionados() >= 1 && EnReposoOSeleccion());

  // Position and mounting.
  for (QWidget *w : std::initializer_list<QWidget *>{LbAlturaTitulo, EdAltura, lbX, edX, lbY, edY})
    w->setEnabled(true);
  // The three fields show two decimals while the product keeps its full value: 2.678 appears as
  // 2.68, so the text is not an exact copy of the coordinate.
  EdAltura->setText(QString::fromStdString(FormateaC("%.2lf", producto->z)));
  edX->setText(QString::fromStdString(FormateaC("%.2lf", producto->x)));
  edY->setText(QString::fromStdString(FormateaC("%.2lf", producto->y)));
  gbOrientacion->setEnabled(false);
  // An angle that is neither 0 nor kAlfaPared leaves both buttons unchecked, which Qt does not
  // allow while they are exclusive. The second test excludes angle 0, so the two can never be
  // checked together.
  rbTecho->setAutoExclusive(false);
  rbPared->setAutoExclusive(false);
  rbTecho->setChecked(EsIgual(producto->alfa, 0.0));
  rbPared->setChecked(!EsIgual(producto->alfa, 0.0) && EsIgual(producto->alfa, kAlfaPared));
  rbTecho->setAutoExclusive(true);
  rbPared->setAutoExclusive(true);
  const char *codigo = TextoONulo(producto->codigoReferencia);
  const char *ref = TextoONulo(producto->referencia);
  // The mounting is shown for any product but can be changed for luminaires alone.
  gbOrientacion->setEnabled(EsReferenciaLuminaria(codigo, ref));
  rbTecho->setEnabled(gbOrientacion->isEnabled());
  rbPared->setEnabled(gbOrientacion->isEnabled());
  gbUbicar->setEnabled(true);
  rbIndependiente->setEnabled(true);
  // Anything that is not a marker light is placed singly: checking rbIndependiente also clears
  // rbTramo through the group's exclusivity. For a marker light the run option is made available
  // and the chosen mode is left untouched.
  if (!EsReferenciaBaliza(codigo, ref)) {
    rbIndependiente->setChecked(true);
    ActivaModoTramo(false);
  } else {
    ActivaModoTramo(true);
  }
  // Evaluated after the mode is settled, because ActivaModoTramo can disable the units field but
  // does not enable it.
  edTramoUnidades->setEnabled(rbTramo->isEnabled() && rbTramo->isChecked());

  const bool calculable = EsProductoCalculable(producto);
  ChBCobertura->setEnabled(calculable);
  BtDistanciaCobertura->setEnabled(calculable);
  chBEmision->setEnabled(calculable);

  if (Exportando()) {
    // During an export the button must remain usable and marked; otherwise it needs a selection
    // and no other operation under way.
    bitbtExportProd->setEnabled(true);
    MarcaBoton(bitbtExportProd);
  } else {
    bitbtExportProd->setEnabled(Seleccionados() >= 1 && EnReposoOSeleccion());
  }
}

// Colours the picture panel while a reference is being placed and restores the button colour
// afterwards. mantieneHint matters just in the active case: with false, a blank takes the place of
// the hint.
void TFormPaletaProductos::MuestraUbicacionActiva(bool activa, bool mantieneHint) {
  if (activa) {
    PonFondo(PanelDibujo, QColor(221, 248, 129));
    PanelDibujo->setToolTip(mantieneHint ? Texto(563) : QStringLiteral(" "));
  } else {
    PonFondo(PanelDibujo, palette().color(QPalette::Button));
    PanelDibujo->setToolTip(Texto(562));
  }
}

// ---- Placement mode and runs

void TFormPaletaProductos::PonModoTramo(bool marcado) {
  rbTramo->setChecked(marcado);
  // With exclusivity on, the setChecked(false) above is refused when rbTramo is the checked
  // button, so it is repeated with exclusivity lifted. Nothing is checked in its place, and the
  // palette can be left without a mode.
  if (!marcado) {
    rbTramo->setAutoExclusive(false);
    rbTramo->setChecked(false);
    rbTramo->setAutoExclusive(true);
  }
  edTramoUnidades->setEnabled(rbTramo->isChecked());
}

// Sets whether a run can be chosen, not whether it is chosen. Passing true leaves the units field
// alone; the caller decides on it from the mode.
void TFormPaletaProductos::ActivaModoTramo(bool activo) {
  rbTramo->setEnabled(activo);
  if (!activo) edTramoUnidades->setEnabled(false);
}

void TFormPaletaProductos::PonModoIndependiente(bool marcado) {
  // Lifting exclusivity lets the button be unchecked, but Qt then no longer clears the other one
  // when this is checked, so rbTramo is cleared by hand below. Passing false leaves rbTramo as it
  // was, and the units field is not touched in either case.
  rbIndependiente->setAutoExclusive(false);
  rbIndependiente->setChecked(marcado);
  rbIndependiente->setAutoExclusive(true);
  if (marcado) {
    rbTramo->setAutoExclusive(false);
    rbTramo->setChecked(false);
    rbTramo->setAutoExclusive(true);
  }
}

void TFormPaletaProductos::ActivaModoIndependiente(bool activo) { rbIndependiente->setEnabled(activo); }
bool TFormPaletaProductos::EsModoTramo() const { return rbTramo->isChecked(); }
bool TFormPaletaProductos::EsModoIndependiente() const { return rbIndependiente->isChecked(); }

void TFormPaletaProductos::PonUnidadesTramo(int32_t unidades) {
  edTramoUnidades->setText(QString::number(unidades));
}

void TFormPaletaProductos::PonTextoUnidadesTramo(const char *texto) {
  // A null text keeps what the field holds, while an empty one clears it.
  if (texto) edTramoUnidades->setText(QString::fromUtf8(texto));
}

int32_t TFormPaletaProductos::ObtenUnidadesTramo() const {
  // Read as at most 19 characters.
  const std::string texto = edTramoUnidades->text().toStdString().substr(0, 19);
  // "12.7" gives 12. An empty field gives -1, which the placing dialog's CargaModoPaleta shows as
  // an empty quantity.
  const std::optional<double> valor = LeeNumeroCampo(texto, 0.0, kMaxUnidadesTramo);
  return valor ? static_cast<int32_t>(std::trunc(*valor)) : -1;
}

void TFormPaletaProductos::MuestraBotonFin(bool visible) { bitbtFin->setVisible(visible); }

void TFormPaletaProductos::rbIndependienteClick() {
  edTramoUnidades->setEnabled(false);
  // The keyboard goes back to the products window so that its keys work at once after the mode is
  // changed with the mouse.
  if (FormVenProductos) FormVenProductos->setFocus();
}

void TFormPaletaProductos::rbTramoClick() {
  edTramoUnidades->setEnabled(true);
  // Even in run mode the focus goes to the products window and not to the units field, which the
  // user has to click to type in.
  if (FormVenProductos) FormVenProductos->setFocus();
}

// ---- Choosing and placing

void TFormPaletaProductos::BtMasClick() {
  // Name and code outlive the dialog: they are copied out of it, and stay empty if it was
  // cancelled. A catalogue entry found for them is turned into a temporary product, handed to
  // RefUbicacion, and only then is placing started.
  std::optional<std::string> nombre, codigo;
  int resultado = 0;
  {
    // The inner block destroys the dialog before the reference is processed and placing begins, so
    // it is no longer on screen by then.
    TFormProdPresel lista(VentanaPrincipal(), false, false, false, false, "", true);
    lista.setWindowTitle(Texto(526));
    if (QWidget *principal = VentanaPrincipal()) CentraVentana(&lista, principal);
    resultado = lista.exec();
    if (resultado == 1) {
      if (lista.ObtenReferencia()) nombre = lista.ObtenReferencia();
      if (lista.ObtenCodigos()) codigo = lista.ObtenCodigos();
    }
  }
  if (nombre) {
    ReferenciaCatalogo *entrada = BuscaReferencia(codigo, nombre);
    // No product is created for a reference that is not in the catalogue. The product is working
    // storage owned by this method and is released below.
    ProductoColocado *p = entrada ? CreaProductoColocado() : nullptr;
    if (entrada && p) {
      const int tipo = entrada->TipoDpOrbel;
      const bool luminaria = EsTipoLuminaria(tipo);
      const Plano *plano = ObtenPlanoActual();
      p->tamano = kTamProductoColocado;
      p->referencia = nombre;
      p->x = p->y = 0.0;
      // A luminaire starts at the plan's ceiling height, with the wall angle if its entry is
      // marked EnPared. Other types, and a luminaire when there is no plan, start at height 0.
      p->z = luminaria && plano ? plano->alturaTecho : 0.0;
      p->alfa = luminaria && entrada->EnPared == 1 ? kAlfaPared : 0.0;
      p->beta = p->gamma = 0.0;
      p->tipo = static_cast<uint16_t>(tipo);
      p->codigoReferencia = entrada->Codigos;
      // The number of signs and the possible and obligatory faces come from the entry and must be
      // filled in before AjustaCarasRotulos, which works on this same product.
      p->numRotulos = static_cast<int16_t>(ObtenNumRotulosReferencia(entrada));
      p->carasConRotulo = 0;
      p->carasPosibles = ObtenPosiblePosicionRotulo(entrada);
      p->carasObligadasEmergencia = ObtenPosicionRotuloObligadaEmerg(entrada);
      p->carasObligadasSegunda = ObtenPosicionRotuloObligadaPRed(entrada);
      p->carasFijas = 0;
      (void)AjustaCarasRotulos(p); // the faces are fitted as well as they can be
      RefUbicacion::PonDesdeProducto(p);
      if (EsTipoBaliza(tipo)) {
        // A marker light starts in run mode with no units typed, so ObtenUnidadesTramo returns -1
        // until a number is entered.
        PonModoTramo(true);
        edTramoUnidades->clear();
      }
    }
    if (p) LiberaProductoColocado(p);
  }
  // Started last, with the dialog gone and the temporary product released. Nothing is passed in
  // the call, so the new reference must already be in RefUbicacion.
  if (resultado == 1 && FormVenProductos) FormVenProductos->IniciaColocacionProducto();
}

// One click target with three outcomes: it cancels a placement in progress, opens the list when
// there is no active reference, or starts placing the active one. Without a products window it
// does nothing.
void TFormPaletaProductos::PanelDibujoClick() {
  if (!FormVenProductos) return;
  if (FormVenProductos->ObtenEstado() == EstadoVenProductos::Colocando) {
    FormVenProductos->CancelaOperacion(0, 0, 0);
    FormVenProductos->setFocus();
    return;
  }
  if (!RefUbicacion::ObtenProducto()) {
    BtMasClick();
    return;
  }
  FormVenProductos->IniciaColocacionProducto();
}

void TFormPaletaProductos::bitbtVerFichaClick() {
  ProductoColocado *p = RefUbicacion::ObtenProducto();
  if (!p) return;
  // The catalogue is opened just when its window does not exist yet. A non-zero result from
  // opening it ends the request here, before anything is sent.
  if (!ExisteVentanaCatalogo(ObtenNombreCatalogoTrabajo()) && AbreCatalogoTrabajo() != 0) return;
  if (p->referencia) EnviaVerFicha(TextoONulo(p->codigoReferencia), p->referencia->c_str());
}

// Gathers the input that has no signal of its own: releases on the picture panel and keys in the
// edit fields. Returning true consumes the event; the rest goes on to the base class.
bool TFormPaletaProductos::eventFilter(QObject *objeto, QEvent *evento) {
  if ((objeto == PanelDibujo || objeto == ImgProducto) && evento->type() == QEvent::MouseButtonRelease) {
    (void)ProtegeManejador(this, [this] { PanelDibujoClick(); }); // reported by the guard
    // Consumed so that a release on ImgProducto does not travel on to its parent PanelDibujo,
    // where this filter would run the click a second time.
    return true;
  }
  if (objeto == edTramoUnidades && evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent *>(evento)->key();
    (void)ProtegeManejador(this, [this, tecla] { edTramoUnidadesKeyDown(tecla); }); // reported by the guard
    // Enter stops here and does not reach the field or its parents; other keys go on to the field
    // after the handler has seen them. Key presses of this field therefore never get to
    // FiltraTeclasEdicion below.
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  }
  if (FiltraTeclasEdicion(objeto, evento)) return true;
  return TFormPaletaControl::eventFilter(objeto, evento);
}

void TFormPaletaProductos::resizeEvent(QResizeEvent *evento) {
  TFormPaletaControl::resizeEvent(evento);
  // No layout manager holds the scroll area, so it is fitted to the palette by hand at each
  // resize, before the arrangement for the width is chosen.
  desplazamiento->setGeometry(rect());
  DisponeSegunAncho();
}
