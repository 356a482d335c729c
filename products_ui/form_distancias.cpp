/*
 * Works out and shows how far apart the luminaires of one product may stand, on the ceiling or on
 * a wall, for a mounting height, measuring plane, minimum lux, uniformity and maintenance factor.
 * The two functions at the end start it, one from the placed product and one from a grid row; both
 * use the one shared dialog. They end in Calcula, which fills the labels or raises the error flags
 * that MuestraErrores then reports, so the warnings must come after the calculation. Editing is a
 * separate mode: the fields are saved on entry, read back on accepting and restored on cancelling.
 */
#include "products_ui/form_distancias.h"

#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/elipse_cobertura.h"
#include "core/gestor_proyectos.h"
#include "core/numero_decimal.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/producto_colocado.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "platform/caja_mensaje.h"
#include "platform/form_barra_progreso.h"
#include "platform/formato.h"
#include "platform/ventanas.h"
#include "products_ui/dialogo_modal_productos.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/form_prod_presel.h"
#include "products_ui/ref_ubicacion.h"
#include "interfaz/servicios_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <strings.h>

// The one shared dialog. It is created on first demand by ObtenFormDistancias and then hidden and
// reused, so the field texts and the last result survive between uses.
TFormDistancias *FormDistancias = nullptr;

namespace {

// The alfa of a wall mounting in radians; a ceiling mounting has 0. An angle that is neither is
// possible too, see PonRadios.
constexpr double kMedioPi = std::numbers::pi / 2.0;

QString DosPuntos(int numero) { return QString::fromStdString(FormateaC("%s:", TextoCadena(numero))); }
QString Metros(int numero) { return QString::fromStdString(FormateaC("%s (m.):", TextoCadena(numero))); }
QString Con(const char *formato, double v) { return QString::fromStdString(FormateaC(formato, v)); }

// A function-local static, built on first use. While it is empty, CalculaResultadoDistancias uses
// CalculaDistanciasCobertura.
BusquedaCobertura &Busqueda() {
  static BusquedaCobertura busqueda;
  return busqueda;
}

// The field's number, read as every typed number is; false, and nothing written, for any other
// text (an infinite, undefined or absurd value included).
bool Lee(const QLineEdit *e, double *valor) {
  const std::optional<double> v = LeeNumeroCampo(e->text().toStdString());
  if (v) *valor = *v;
  return v.has_value();
}

void PonColorTexto(QLabel *l, const QColor &c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
}

// The plan-view schematic: ceiling (walls left and bottom, luminaires in a grid) or wall
// (luminaires on the bottom wall and the depth they cover).
QPixmap DibujaEsquema(bool techo) {
  QPixmap p(260, 163);
  p.fill(Qt::white);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // This thick pen is for the walls. The two helpers below set their own 1-pixel pens, so the
  // walls must be drawn before either helper is called.
  g.setPen(QPen(QColor(90, 90, 90), 6));
  auto flecha = [&g](QPointF a, QPointF b) {
    g.setPen(QPen(QColor(200, 0, 0), 1));
    g.drawLine(a, b);
    // The unit vector along the arrow, with n perpendicular to it. Both ends must differ, as the
    // length is the divisor.
    const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF n(-d.y(), d.x());
    // Each head is a triangle 6 pixels long and 6 wide. The sign s puts its base on the inner side
    // of the tip, so both heads point outwards.
    for (const auto &[punta, s] : {std::pair{a, 1.0}, std::pair{b, -1.0}})
      g.drawPolygon(QPolygonF({punta, punta + s * 6 * d + 3 * n, punta + s * 6 * d - 3 * n}));
  };
  auto luminaria = [&g](QPointF c) {
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(255, 230, 0));
    g.drawEllipse(c, 7, 7);
    g.setBrush(Qt::NoBrush);
  };
  g.drawLine(QPointF(4, 4), QPointF(4, 157));
  g.drawLine(QPointF(4, 157), QPointF(256, 157));
  if (techo) {
    // dx1 and dx2 along the lower row, dy1 down to the bottom wall, dy2 up to the next row.
    const QPointF a(60, 100), b(180, 100), c(60, 25);
    g.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    g.drawLine(a, b);
    g.drawLine(a, c);
    g.drawLine(a, QPointF(84, a.y()));
    g.drawLine(c, QPointF(84, c.y()));
    luminaria(a);
    luminaria(b);
    luminaria(c);
    // The arrow starts at x = 7 because the wall line, centred on 4 and 6 pixels wide, ends there.
    // The vertical arrows stop at y = 154 likewise, 3 above the centre of the bottom wall at 157.
    flecha(QPointF(7, 128), QPointF(a.x(), 128));
    flecha(QPointF(a.x(), 128), QPointF(b.x(), 128));
    flecha(QPointF(84, 154), QPointF(84, a.y()));
    flecha(QPointF(84, a.y()), QPointF(84, c.y()));
  } else {
    const QPointF a(60, 150), b(170, 150);
    g.setPen(QPen(QColor(120, 170, 255), 1, Qt::DashLine));
    g.setBrush(QColor(220, 235, 255));
    // Qt counts pie angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse. It is 160 high around y = 150 and reaches up to y = 70, where the depth arrow ends.
    g.drawPie(QRectF(a.x() - 55, a.y() - 80, 110, 160), 0, 180 * 16);
    g.drawPie(QRectF(b.x() - 55, b.y() - 80, 110, 160), 0, 180 * 16);
    g.setBrush(Qt::NoBrush);
    luminaria(a);
    luminaria(b);
    flecha(QPointF(7, 138), QPointF(a.x(), 138));
    flecha(QPointF(a.x(), 138), QPointF(b.x(), 138));
    flecha(QPointF(84, 154), QPointF(84, 70));
  }
  return p;
}

} // namespace

// The extent runs from centro - negativo to centro + positivo. When the origin lies strictly
// inside, the two ends have opposite signs and half the length is returned; otherwise all of it.
// With centre 0 and 4 each way, 4 * -4 < 0 gives 4. With centre 3 and 3 each way, the ends are 6
// and 0, the product is not negative and the result is 6.
double DistanciaCubiertaEje(double centro, double positivo, double negativo) {
  const double total = positivo + negativo;
  return (centro + positivo) * (centro - negativo) < 0.0 ? total / 2.0 : total;
}

// Replaces the search for the whole program, not for one dialog. An empty function brings the
// built-in one back.
void PonBusquedaCobertura(BusquedaCobertura busqueda) { Busqueda() = std::move(busqueda); }

// Runs the coverage search, turns its ellipse into the distances covered along each axis, and then
// asks for the spacing between luminaires. It touches no widget, so it can be used without the
// dialog.
ResultadoDistancias CalculaResultadoDistancias(const ParametrosCobertura &p) {
  ResultadoDistancias r;
  double cx = 0.0, cy = 0.0, xp = -1.0, xn = -1.0, yp = -1.0, yn = -1.0;
  r.codigo = Busqueda() ? Busqueda()(p, &cx, &cy, &xp, &xn, &yp, &yn)
                        : CalculaDistanciasCobertura(p, &cx, &cy, &xp, &xn, &yp, &yn);
  const ElipseCobertura elipse(cx, cy, xp, xn, yp, yn);
  r.area = elipse.CalculaArea();
  // Any code other than 0 is a failure. The area has been set by then, but the distances keep
  // their initial values, so callers must look at the code first.
  if (r.codigo != 0.0) return r;
  r.dx1 = DistanciaCubiertaEje(cx, xp, xn);
  r.dy1 = DistanciaCubiertaEje(cy, yp, yn);
  // The spacing along x gives the rows' offset along y, and the other way round.
  r.dx2 = CalculaDistanciaEntreLuminarias(p, 'x', &r.desplazamientoY);
  r.dy2 = CalculaDistanciaEntreLuminarias(p, 'y', &r.desplazamientoX);
  return r;
}

// ---------------------------------------------------------------------------------------------

TFormDistancias::TFormDistancias(QWidget *propietario, const char *nombre, const char *codigo)
    : QDialog(propietario, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  // Null names are kept as empty strings. Calcula turns an empty string back into an absent value
  // before looking the reference up.
  nombre_ = nombre ? nombre : "";
  codigo_ = codigo ? codigo : "";
  setFixedSize(641, 366);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xDC, 0xDE, 0xE2)); // 14868700 as BGR
  setPalette(pal);
  setFont(QFont(QStringLiteral("Verdana"), 8));
  QFont negrita = font();
  negrita.setBold(true);
  const QFont normal(QStringLiteral("Verdana"), 8, QFont::Normal);

  pnlTitRef = new QFrame(this);
  pnlTitRef->setGeometry(6, 6, 629, 28);
  pnlTitRef->setAutoFillBackground(true);
  QPalette gris = pnlTitRef->palette();
  gris.setColor(QPalette::Window, QColor(0xC6, 0xC6, 0xC6)); // 13027014
  pnlTitRef->setPalette(gris);
  lbTitRef = new QLabel(pnlTitRef);
  lbTitRef->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
  lbTitRef->setGeometry(8, 5, 110, 18);
  lbRef = new QLabel(pnlTitRef);
  lbRef->setObjectName(QStringLiteral("lbRef"));
  lbRef->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
  lbRef->setGeometry(120, 5, 500, 18);

  // The orange edge of edit mode: a panel 3 pixels larger on every side than the group box, which
  // is created after it and covers its middle. PonModoEdicion shows and hides it.
  shBorde = new QFrame(this);
  shBorde->setGeometry(3, 37, 308, 298);
  shBorde->setAutoFillBackground(true);
  QPalette borde = shBorde->palette();
  borde.setColor(QPalette::Window, QColor(0xFF, 0x57, 0x1E)); // 1988351 as BGR
  shBorde->setPalette(borde);
  gbObjetivos = new QGroupBox(this);
  gbObjetivos->setGeometry(6, 40, 302, 292);
  gbObjetivos->setAutoFillBackground(true);
  gbObjetivos->setFont(negrita);

  gbColocacion = new QGroupBox(gbObjetivos);
  gbColocacion->setGeometry(8, 20, 286, 44);
  gbColocacion->setFont(normal);
  rbTecho = new QRadioButton(gbColocacion);
  rbTecho->setObjectName(QStringLiteral("rbTecho"));
  rbTecho->setGeometry(12, 18, 120, 20);
  rbPared = new QRadioButton(gbColocacion);
  rbPared->setObjectName(QStringLiteral("rbPared"));
  rbPared->setGeometry(150, 18, 120, 20);

  // Builds one row, a caption and its edit field. The event filter is what lets eventFilter check
  // a field when it loses the focus; a field added without it would go unchecked.
  auto fila = [this, normal](int y, QLabel *&l, QLineEdit *&e, const char *nombreEdicion,
                             const char *inicial) {
    l = new QLabel(gbObjetivos);
    l->setFont(normal);
    l->setGeometry(8, y, 206, 18);
    e = new QLineEdit(gbObjetivos);
    e->setObjectName(QString::fromUtf8(nombreEdicion));
    e->setFont(normal);
    e->setGeometry(218, y - 1, 50, 20);
    e->setText(QString::fromUtf8(inicial));
    e->installEventFilter(this);
  };
  fila(76, lbAltura, edAltura, "edAltura", "2.5");
  fila(104, lbPlanoMedida, edPlanoMedida, "edPlanoMedida", "0.0");
  fila(132, lbLxMin, edLxMin, "edLxMin", "0.5");
  fila(160, lbUnifor, edUnif, "edUnif", "40");
  fila(188, lbFacMan, edFacMan, "edFacMan", "0.0");
  lbFacManValores = new QLabel(QStringLiteral("[0...1]"), gbObjetivos);
  lbFacManValores->setFont(normal);
  lbFacManValores->setGeometry(218, 210, 60, 16);

  // This button shares its place with the accept and cancel buttons below. PonModoEdicion shows
  // either this one or those two.
  bitbtModificar = new QPushButton(gbObjetivos);
  bitbtModificar->setObjectName(QStringLiteral("bitbtModificar"));
  bitbtModificar->setFont(normal);
  bitbtModificar->setGeometry(100, 246, 100, 30);
  bitbtAceptar = new QPushButton(gbObjetivos);
  bitbtAceptar->setObjectName(QStringLiteral("bitbtAceptar"));
  bitbtAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  bitbtAceptar->setGeometry(96, 246, 48, 30);
  bitbtCancelar = new QPushButton(gbObjetivos);
  bitbtCancelar->setObjectName(QStringLiteral("bitbtCancelar"));
  bitbtCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  bitbtCancelar->setGeometry(156, 246, 48, 30);

  gbDistancias = new QGroupBox(this);
  gbDistancias->setGeometry(314, 40, 321, 292);
  gbDistancias->setFont(negrita);
  lbVista = new QLabel(gbDistancias);
  lbVista->setFont(normal);
  lbVista->setGeometry(30, 20, 260, 16);
  lbVista->setAlignment(Qt::AlignCenter);
  imgEsquema = new QLabel(gbDistancias);
  imgEsquema->setObjectName(QStringLiteral("imgEsquema"));
  imgEsquema->setGeometry(30, 38, 260, 163);
  // The distance labels get a size but no position here. PonEsquema moves them, as their places
  // depend on the schematic.
  auto distancia = [this](const char *n) {
    auto *l = new QLabel(QStringLiteral("-----"), gbDistancias);
    l->setObjectName(QString::fromUtf8(n));
    l->setFont(QFont(QStringLiteral("Verdana"), 8, QFont::Bold));
    l->resize(70, 16);
    return l;
  };
  lbdx1 = distancia("lbdx1");
  lbdy1 = distancia("lbdy1");
  lbdx2 = distancia("lbdx2");
  lbdy2 = distancia("lbdy2");
  lbSuperficie = new QLabel(gbDistancias);
  lbSuperficie->setFont(normal);
  lbSuperficie->setGeometry(8, 232, 200, 34);
  lbSuperficie->setWordWrap(true);
  lbValorSuperficie = new QLabel(gbDistancias);
  lbValorSuperficie->setObjectName(QStringLiteral("lbValorSuperficie"));
  lbValorSuperficie->setGeometry(212, 230, 104, 36);

  bitbtCerrar = new QPushButton(this);
  bitbtCerrar->setObjectName(QStringLiteral("bitbtCerrar"));
  bitbtCerrar->setGeometry(545, 334, 90, 28);
  bitbtCerrar->setFont(negrita);

  connect(bitbtModificar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtModificarClick(); }));
  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtCerrarClick(); }));
  // The clicked signal comes from the user and not from setChecked. PonRadios can therefore set
  // the buttons from alfa_ without these handlers writing alfa_ in turn.
  connect(rbTecho, &QRadioButton::clicked, this, ManejadorProtegido(this, [this] { rbTechoClick(); }));
  connect(rbPared, &QRadioButton::clicked, this, ManejadorProtegido(this, [this] { rbParedClick(); }));

  TraduceTextos();
  PonModoEdicion(false);
  // Must come before PonEsquema, which chooses the schematic by this button.
  rbTecho->setChecked(true);
  PonEsquema();
  hide();
}

TFormDistancias::~TFormDistancias() {
  // Also covers the dialog being deleted by its Qt parent, which would otherwise leave the shared
  // pointer dangling. Another instance leaves the pointer alone.
  if (FormDistancias == this) FormDistancias = nullptr;
}

void TFormDistancias::TraduceTextos() {
  setWindowTitle(Texto(453));
  lbTitRef->setText(QString::fromStdString(FormateaC("%s :", TextoCadena(469))));
  gbObjetivos->setTitle(Texto(772));
  gbColocacion->setTitle(DosPuntos(455));
  rbTecho->setText(Texto(465));
  rbPared->setText(Texto(466));
  lbAltura->setText(Metros(456));
  lbPlanoMedida->setText(Metros(457));
  lbLxMin->setText(DosPuntos(458));
  lbUnifor->setText(DosPuntos(459));
  lbFacMan->setText(DosPuntos(470));
  bitbtModificar->setText(Texto(1176));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
  gbDistancias->setTitle(Texto(773));
  lbVista->setText(Texto(471));
  lbSuperficie->setText(DosPuntos(467));
  bitbtCerrar->setText(Texto(487));
  if (resultado_.codigo == 0.0) PonValorSuperficie(); // its caption is a text of the table too
}

void TFormDistancias::PonValorSuperficie() {
  lbValorSuperficie->setText(
      QString::fromStdString(FormateaC("%.2lf m\xC2\xB2 \n%s", resultado_.area, TextoCadena(468))));
}

void TFormDistancias::showEvent(QShowEvent *evento) {
  // The dialog outlives its closings, so the texts are read again at each showing and follow the
  // current string table.
  TraduceTextos();
  QDialog::showEvent(evento);
}

// Edit mode has no flag of its own; the accept button stands for it. isHidden is used because
// isVisible would also be false whenever the dialog itself is not on screen.
bool TFormDistancias::EstaEditando() const { return !bitbtAceptar->isHidden(); }

void TFormDistancias::PonModoEdicion(bool edicion) {
  shBorde->setVisible(edicion);
  gbColocacion->setEnabled(edicion);
  rbTecho->setEnabled(edicion);
  rbPared->setEnabled(edicion);
  for (QLineEdit *e : {edAltura, edPlanoMedida, edLxMin, edUnif, edFacMan}) {
    // MuestraErrores reads this flag to decide whether a field may take the focus, so it must be
    // kept in step with the enabled state.
    e->setReadOnly(!edicion);
    e->setEnabled(edicion);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, edicion ? QColor(255, 255, 255) : QColor(0xEE, 0xEE, 0xEE));
    // Has to follow the line above, which sets the colour for all the states of the widget, the
    // disabled one included.
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xEE, 0xEE, 0xEE));
    e->setPalette(p);
  }
  bitbtAceptar->setVisible(edicion);
  bitbtCancelar->setVisible(edicion);
  bitbtModificar->setVisible(!edicion);
}

// Shows the name, in red when the working catalogue is a new-style one and the reference belongs
// to another. A placed product is compared with the project's catalogue, a bare reference with the
// working one. Letter case does not count, and without a working catalogue the name is black.
void TFormDistancias::PonEtiquetaReferencia(const std::string &catalogo, bool paraProducto) {
  lbRef->setText(QString::fromStdString(nombre_));
  const char *trabajo = ObtenNombreCatalogoTrabajo();
  std::string comparado;
  if (paraProducto) {
    const Proyecto *p = ObtenProyecto();
    comparado = p && p->catalogo ? p->catalogo->nombre : std::string();
  } else {
    comparado = trabajo ? trabajo : "";
  }
  const bool rojo =
      trabajo && EsCatalogoNuevo(trabajo) && strcasecmp(catalogo.c_str(), comparado.c_str()) != 0;
  PonColorTexto(lbRef, rojo ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void TFormDistancias::PonRadios() {
  if (EsIgual(alfa_, 0.0)) {
    rbTecho->setChecked(true);
  } else if (EsIgual(alfa_, kMedioPi)) {
    rbPared->setChecked(true);
  } else {
    // An angle between the two, such as a quarter of pi, leaves both buttons off. A checked button
    // in an exclusive group cannot be unchecked, so the exclusiveness is lifted for the moment and
    // then put back.
    for (QRadioButton *r : {rbTecho, rbPared}) {
      r->setAutoExclusive(false);
      r->setChecked(false);
      r->setAutoExclusive(true);
    }
  }
}

void TFormDistancias::PonEsquema() {
  // The schematic follows the button, not alfa_, so PonRadios must run first when the angle comes
  // from outside. With both buttons off the wall schematic is drawn.
  const bool techo = rbTecho->isChecked();
  imgEsquema->setPixmap(DibujaEsquema(techo));
  // Positions over the group box (top, left) of the design, as move(left, top).
  if (techo) {
    lbdx1->move(paraProducto_ ? 48 : 40, 175);
    lbdy1->move(120, 210);
    lbdx2->move(160, 175);
    lbdy2->move(120, 150);
    lbdy2->show();
  } else {
    lbdx1->move(paraProducto_ ? 50 : 45, 195);
    lbdy1->move(120, 160);
    lbdx2->move(150, 195);
    // The wall schematic has a single row of luminaires, so there is no distance to a next row to
    // show.
    lbdy2->hide();
  }
  for (QLabel *l : {lbdx1, lbdy1, lbdx2, lbdy2}) l->raise();
}

// The common last step of both calculations. The reference, the angles and the label data come
// from the members, which the caller must have set, and the rest from the arguments, where -1
// stands for a lux, uniformity or factor that is not given.
void TFormDistancias::Calcula(double altura, double alturaPlano, double lux, double unif, double factor) {
  std::optional<std::string> codigo, nombre;
  if (!codigo_.empty()) codigo = codigo_;
  if (!nombre_.empty()) nombre = nombre_;
  ParametrosCobertura p;
  p.referencia = BuscaReferencia(codigo, nombre);
  p.alturaMontaje = altura;
  p.alfa = alfa_;
  p.beta = beta_;
  p.gamma = 0.0;
  p.numRotulos = static_cast<int16_t>(numRotulos_);
  p.carasRotulo = caras_;
  p.alturaPlano = alturaPlano;
  p.iluminanciaMinima = lux;
  p.uniformidad = unif;
  p.factorFlujo = factor;
  resultado_ = CalculaResultadoDistancias(p);
  if (resultado_.codigo == 0.0) {
    lbdx1->setText(Con("%.2lf m.", resultado_.dx1));
    lbdy1->setText(Con("%.2lf m.", resultado_.dy1));
    // A negative spacing means there is none to show, so it becomes dashes while the other
    // distances stay.
    lbdx2->setText(resultado_.dx2 >= 0.0 ? Con("%.2lf m.", resultado_.dx2) : QStringLiteral("-----"));
    lbdy2->setText(resultado_.dy2 >= 0.0 ? Con("%.2lf m.", resultado_.dy2) : QStringLiteral("-----"));
    if (FormTrabajo)
      FormTrabajo->PonTextoBarraEstado(FormateaC("desplazamiento X=%.2lf Y =%.2lf  ",
                                                 resultado_.desplazamientoX, resultado_.desplazamientoY),
                                       5);
    PonValorSuperficie();
  } else {
    for (QLabel *l : {lbdx1, lbdy1, lbdx2, lbdy2, lbValorSuperficie}) l->setText(QStringLiteral("-----"));
    // The flags are only raised here. Both callers clear all four before they start, so that an
    // old failure is not reported again.
    if (resultado_.codigo == -1.0) error1_ = true;
    if (resultado_.codigo == -3.0) error3_ = true;
    if (resultado_.codigo == -2.0) error2_ = true;
    if (resultado_.codigo == -4.0) error4_ = true;
  }
}

// Shows the distances of a product placed on the plan, with its own height and angles and the
// objective of the current plan. A product without code and name is ignored.
void TFormDistancias::CalculaDistanciasProducto(const ProductoColocado *producto) {
  if (!producto || (!producto->codigoReferencia && !producto->referencia)) return;
  error1_ = error2_ = error3_ = error4_ = false;
  codigo_ = producto->codigoReferencia.value_or("");
  nombre_ = producto->referencia.value_or("");
  std::optional<std::string> codigo = producto->codigoReferencia, nombre = producto->referencia;
  ReferenciaCatalogo *r = BuscaReferencia(codigo, nombre);
  numRotulos_ = producto->numRotulos;
  caras_ = static_cast<uint8_t>(producto->carasConRotulo);
  alfa_ = producto->alfa;
  beta_ = producto->beta;
  // With an unknown reference nothing is calculated and, as the flags were just cleared,
  // MuestraErrores has nothing to report.
  if (!r) return;
  paraProducto_ = true;
  PonEtiquetaReferencia(r->Catalogo, true);
  PonRadios();
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  // Without an objective the plane is the floor, 0, and the other values are absent, -1. An absent
  // value is shown below as an empty field.
  const double plano = o ? o->alturaPlano : 0.0;
  const double lux = o ? o->minimoRecorridos : -1.0;
  const double unif = o ? o->uniformidadPlano : -1.0;
  const double factor = o ? o->factorMantenimiento : -1.0;
  if (plano >= 0.0) edPlanoMedida->setText(Con("%.2lf", plano));
  edLxMin->setText(lux > 0.0 ? Con("%.2lf", lux) : QString());
  edUnif->setText(unif >= 0.0 ? Con("%.2lf", unif) : QString());
  edFacMan->setText(factor >= 0.0 ? Con("%.3lf", factor) : QString());
  edAltura->setText(Con("%.2lf", producto->z));
  PonEsquema();
  // The exact values are passed, not the rounded texts: a height of 2.456 shows as 2.46 but is
  // calculated as 2.456. CalculaDistanciasReferencia differs here, as it reads the fields back.
  Calcula(producto->z, plano, lux, unif, factor);
}

void TFormDistancias::CalculaDistanciasReferencia(const char *codigo, const char *nombre, int32_t numRotulos,
                                                  uint8_t caras, double alfa, double beta, int modo) {
  // Either a code or a name is enough. The mode says whether the fields are first filled from the
  // objective of the plan or of the project, or are left as they stand (SinRelleno). In all three
  // cases the calculation then uses what the fields say.
  if (!codigo && !nombre) return;
  error1_ = error2_ = error3_ = error4_ = false;
  const ObjetivoIluminacion *o = nullptr;
  if (modo == ObjetivoPlano) {
    o = ObtenObjetivoPlanoActual();
  } else if (const Proyecto *p = ObtenProyecto()) {
    // Reached with SinRelleno as well. The objective then fills no field and serves only as the
    // fallback for a measuring plane that does not read.
    o = p->objetivo;
  }
  codigo_ = codigo ? codigo : "";
  nombre_ = nombre ? nombre : "";
  numRotulos_ = numRotulos;
  caras_ = caras;
  alfa_ = alfa;
  beta_ = beta;
  std::optional<std::string> c, n;
  if (codigo) c = codigo;
  if (nombre) n = nombre;
  ReferenciaCatalogo *r = BuscaReferencia(c, n);
  if (!r) return;
  paraProducto_ = false;
  PonEtiquetaReferencia(r->Catalogo, false);
  const Plano *plano = ObtenPlanoActual();
  const double alturaDefecto = plano ? plano->alturaTecho : 0.0;
  // With SinRelleno this block is skipped, which is how typed values survive when
  // bitbtAceptarClick recalculates.
  if (modo == ObjetivoPlano || modo == ObjetivoProyecto) {
    PonRadios();
    if (o && o->alturaPlano >= 0.0) edPlanoMedida->setText(Con("%.2lf", o->alturaPlano));
    edLxMin->setText(o && o->minimoRecorridos > 0.0 ? Con("%.2lf", o->minimoRecorridos) : QString());
    edUnif->setText(o && o->uniformidadRecorridos >= 0.0 ? Con("%.2lf", o->uniformidadRecorridos)
                                                         : QString());
    edFacMan->setText(o && o->factorMantenimiento >= 0.0 ? Con("%.3lf", o->factorMantenimiento) : QString());
    edAltura->setText(Con("%.2lf", alturaDefecto));
  }
  // From here on the fields are the source, so a ceiling height of 2.456 is calculated as the 2.46
  // written above. A text that does not read is replaced by its fallback, and the field is
  // rewritten or emptied to show what was really used.
  double altura = 0.0, alturaPlano = 0.0, lux = -1.0, unif = -1.0, factor = -1.0;
  if (!Lee(edAltura, &altura)) {
    altura = alturaDefecto;
    edAltura->setText(Con("%.2lf", altura));
  }
  if (!Lee(edPlanoMedida, &alturaPlano)) {
    alturaPlano = o ? o->alturaPlano : 0.0;
    edPlanoMedida->setText(Con("%.2lf", alturaPlano));
  }
  if (!Lee(edLxMin, &lux)) {
    lux = -1.0;
    edLxMin->clear();
  }
  // A negative uniformity counts as none. Zero passes here, although edUnifExit refuses it while
  // typing.
  if (!Lee(edUnif, &unif) || unif < 0.0) {
    unif = -1.0;
    edUnif->clear();
  }
  if (!Lee(edFacMan, &factor)) {
    factor = -1.0;
    edFacMan->clear();
  } else if (factor < 0.0) {
    // The sign of a negative factor is dropped: -0.8 is used as 0.8 and the field then shows
    // 0.800.
    factor = std::fabs(factor);
    edFacMan->setText(Con("%.3lf", factor));
  }
  PonEsquema();
  Calcula(altura, alturaPlano, lux, unif, factor);
}

// Shows one box per raised flag and returns whether there was any. The flags stay raised, so a
// second call without a new calculation repeats the warnings.
bool TFormDistancias::MuestraErrores() {
  const std::string titulo = TextoCadena(29);
  const uint32_t tipo = MB_OK | MB_ICONWARNING | MB_TASKMODAL;
  if (error1_)
    (void)MuestraCajaMensaje(this, std::string(TextoCadena(257)) + " \n\n \"" + nombre_ + "\" ", titulo,
                             tipo); // OK only
  if (error3_) {
    (void)MuestraCajaMensaje(this, TextoCadena(463), titulo, tipo); // OK only
    // Outside edit mode the field is read-only and the focus stays where it is. That is the case
    // after accepting, which leaves edit mode before it calculates.
    if (!edLxMin->isReadOnly()) edLxMin->setFocus();
  }
  if (error2_) {
    (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(464), TextoCadena(456), TextoCadena(457)), titulo,
                             tipo); // OK only
    if (!edAltura->isReadOnly()) edAltura->setFocus();
  }
  if (error4_)
    (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(1674), nombre_.c_str()), titulo, tipo); // OK only
  return error1_ || error2_ || error3_ || error4_;
}

void TFormDistancias::bitbtModificarClick() {
  // With neither button on, the mounting angle is an intermediate one and alfa_ itself is saved,
  // so cancelling gives it back unchanged.
  alfaGuardada_ = rbTecho->isChecked() ? 0.0 : rbPared->isChecked() ? kMedioPi : alfa_;
  // A height that does not read keeps 0.
  if (!Lee(edAltura, &alturaGuardada_)) alturaGuardada_ = 0.0;
  if (!Lee(edPlanoMedida, &planoGuardado_)) planoGuardado_ = 0.0;
  // The -1 of an empty or unreadable field comes back as an empty field in RestauraValores. The
  // same goes for the two values below.
  if (!Lee(edLxMin, &luxGuardados_)) luxGuardados_ = -1.0;
  if (!Lee(edUnif, &unifGuardada_)) unifGuardada_ = -1.0;
  if (!Lee(edFacMan, &factorGuardado_)) factorGuardado_ = -1.0;
  PonModoEdicion(true);
  edAltura->setFocus();
}

void TFormDistancias::bitbtAceptarClick() {
  // Edit mode ends first because eventFilter and changeEvent act only while editing. The focus
  // changes caused by the warnings below would otherwise start field checks.
  PonModoEdicion(false);
  // Copies are passed because CalculaDistanciasReferencia assigns codigo_ and nombre_ and goes on
  // reading the pointers it was given.
  const std::string codigo = codigo_, nombre = nombre_;
  CalculaDistanciasReferencia(codigo.empty() ? nullptr : codigo.c_str(),
                              nombre.empty() ? nullptr : nombre.c_str(), numRotulos_, caras_, alfa_, beta_,
                              SinRelleno);
  (void)MuestraErrores(); // the warnings are the whole report
  bitbtCerrar->setFocus();
}

// Undoes an edit. The order matters: the angle sets the buttons and the buttons choose the
// schematic. Nothing is recalculated, as typing alone does not alter the distances on show.
void TFormDistancias::RestauraValores() {
  alfa_ = alfaGuardada_;
  PonRadios();
  edAltura->setText(Con("%.2lf", alturaGuardada_));
  edPlanoMedida->setText(Con("%.2lf", planoGuardado_));
  edLxMin->setText(luxGuardados_ >= 0.0 ? Con("%.2lf", luxGuardados_) : QString());
  edUnif->setText(unifGuardada_ > 0.0 ? Con("%.2lf", unifGuardada_) : QString());
  edFacMan->setText(factorGuardado_ > 0.0 ? Con("%.2lf", factorGuardado_) : QString());
  PonEsquema();
}

void TFormDistancias::bitbtCancelarClick() {
  RestauraValores();
  PonModoEdicion(false);
  bitbtCerrar->setFocus();
}

void TFormDistancias::bitbtCerrarClick() {
  // Calling done ends a modal run and gives it the result 2. A dialog that is not modal goes
  // through it too while its result is still 0; otherwise hiding is enough.
  if (isModal() || result() == 0) done(2);
  hide();
  if (FormTrabajo && FormTrabajo->ObtenModo() == 2) {
    if (TFormPaletaControl *p = FormTrabajo->ObtenPaletaActiva()) p->Actualiza();
    // The focus returns to the products window unless the products grid is open.
    if (!FormProdPresel && FormVenProductos) FormVenProductos->setFocus();
  }
}

void TFormDistancias::rbTechoClick() {
  // The new angle is only noted here, as in rbParedClick. The distances change when
  // bitbtAceptarClick recalculates, and cancelling brings alfaGuardada_ back.
  alfa_ = 0.0;
  PonEsquema();
}

void TFormDistancias::rbParedClick() {
  alfa_ = kMedioPi;
  PonEsquema();
}

// Checks one of the two heights against the other. A decimal comma is first rewritten as a point,
// then an unreadable or negative value is refused, and so is one equal to the other height: "2,5"
// becomes "2.5" and fails beside a plane of "2.50". If the other field does not read, the
// comparison is left out.
bool TFormDistancias::CompruebaAlturas(QLineEdit *propio, QLineEdit *otro) {
  QString t = propio->text();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  propio->setText(t);
  const uint32_t tipo = MB_OK | MB_ICONWARNING | MB_TASKMODAL;
  double valor = 0.0, otroValor = 0.0;
  if (!Lee(propio, &valor) || valor < 0.0) {
    propio->setFocus();
    (void)MuestraCajaMensaje(this, TextoCadena(462), TextoCadena(21), tipo); // OK only
    return false;
  }
  if (Lee(otro, &otroValor) && otroValor == valor) {
    propio->setFocus();
    (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(464), TextoCadena(456), TextoCadena(457)),
                             TextoCadena(21), tipo); // OK only
    return false;
  }
  return true;
}

bool TFormDistancias::edAlturaExit() { return CompruebaAlturas(edAltura, edPlanoMedida); }
bool TFormDistancias::edPlanoMedidaExit() { return CompruebaAlturas(edPlanoMedida, edAltura); }

bool TFormDistancias::edLxMinExit() {
  QString t = edLxMin->text();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  edLxMin->setText(t);
  double v = 0.0;
  // The minimum lux is compulsory: an empty field and 0 are both refused, unlike the uniformity,
  // which may be left empty.
  if (Lee(edLxMin, &v) && v > 0.0) return true;
  edLxMin->setFocus();
  (void)MuestraCajaMensaje(this, TextoCadena(461), TextoCadena(21),
                           MB_OK | MB_ICONWARNING | MB_TASKMODAL); // OK only
  return false;
}

bool TFormDistancias::edUnifExit() {
  QString t = edUnif->text();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  edUnif->setText(t);
  // Empty is accepted and means no uniformity requirement; CalculaDistanciasReferencia turns it
  // into -1.
  if (t.trimmed().isEmpty()) return true;
  double v = 0.0;
  if (Lee(edUnif, &v) && v > 0.0) return true;
  edUnif->setFocus();
  (void)MuestraCajaMensaje(this, TextoCadena(771), TextoCadena(29),
                           MB_OK | MB_ICONWARNING | MB_TASKMODAL); // OK only
  return false;
}

bool TFormDistancias::eventFilter(QObject *objeto, QEvent *evento) {
  // A failed check takes the focus back and opens a message box, which causes further focus
  // losses. The comprobando_ flag keeps those from starting another check, and also stops
  // changeEvent from taking the box for the user leaving. The maintenance factor has no check
  // here; it is put right when it is read.
  if (evento->type() == QEvent::FocusOut && !comprobando_ && EstaEditando()) {
    comprobando_ = true;
    (void)ProtegeManejador(this, [this, objeto] {
      if (objeto == edAltura)
        (void)edAlturaExit(); // refused values warn and take the focus back
      else if (objeto == edPlanoMedida)
        (void)edPlanoMedidaExit(); // as above
      else if (objeto == edLxMin)
        (void)edLxMinExit(); // as above
      else if (objeto == edUnif)
        (void)edUnifExit(); // as above
    });                     // reported by the guard
    comprobando_ = false;
  }
  return QDialog::eventFilter(objeto, evento);
}

void TFormDistancias::changeEvent(QEvent *evento) {
  // Switching to another window while editing counts as cancelling. The dialog's own warnings also
  // deactivate it, so a running check or an open modal widget is excepted.
  if (evento->type() == QEvent::ActivationChange && !isActiveWindow() && EstaEditando() && !comprobando_ &&
      !QApplication::activeModalWidget()) {
    (void)ProtegeManejador(this, [this] {
      RestauraValores();
      PonModoEdicion(false);
    }); // reported by the guard
  }
  QDialog::changeEvent(evento);
}

void TFormDistancias::keyPressEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    (void)ProtegeManejador(this, [this] {
      if (EstaEditando())
        bitbtAceptarClick();
      else
        bitbtCerrarClick();
    }); // reported by the guard
    // The key stops here because QDialog would go on to press its default button.
    return;
  }
  // Swallowed, since QDialog would reject the dialog at the press. keyReleaseEvent does the work,
  // so that Escape first cancels an edit and closes only when there is none.
  if (evento->key() == Qt::Key_Escape) return; // on release
  QDialog::keyPressEvent(evento);
}

void TFormDistancias::keyReleaseEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Escape) {
    (void)ProtegeManejador(this, [this] {
      if (EstaEditando())
        bitbtCancelarClick();
      else
        bitbtCerrarClick();
    }); // reported by the guard
    return;
  }
  QDialog::keyReleaseEvent(evento);
}

// ---------------------------------------------------------------------------------------------

TFormDistancias *ObtenFormDistancias(const char *nombre, const char *codigo) {
  // The arguments matter only at creation. For an existing dialog they are ignored, and the
  // calculation that follows sets the name and code.
  if (!FormDistancias) FormDistancias = new TFormDistancias(VentanaPrincipal(), nombre, codigo);
  return FormDistancias;
}

void CierraFormDistanciasVisible() {
  // Goes through the button's handler so that the palette and the focus are brought up to date as
  // in a normal closing.
  if (FormDistancias && FormDistancias->isVisible()) FormDistancias->bitbtCerrarClick();
}

void LiberaFormDistancias() {
  delete FormDistancias;
  FormDistancias = nullptr;
}

namespace {

// The progress form of a calculation: bar 0..3 in steps of 1, the text 554 with the name.
std::unique_ptr<TFormBarraProgeso> IniciaProgreso(TFormDistancias *d, const char *nombre) {
  auto barra = std::make_unique<TFormBarraProgeso>(d);
  barra->ProgressBar1->setRange(0, 3);
  barra->PonPaso(1);
  barra->Label1->setText(QString::fromStdString(FormateaC(TextoCadena(554), nombre ? nombre : "")));
  CentraVentana(barra.get(), d);
  // With a message box hook installed the form is built and stepped but not shown.
  if (!HayGanchoCajaMensaje()) barra->show();
  barra->StepIt();
  barra->Pinta();
  return barra;
}

} // namespace

void MuestraDistanciasCoberturaPaleta() {
  ProductoColocado *p = RefUbicacion::ObtenProducto();
  if (!p) return;
  if (TFormPaletaProductos *paleta = ObtenPaletaProductos()) paleta->MarcaBoton(paleta->BtDistanciaCobertura);
  if (FormVenProductos) {
    FormVenProductos->PonEstado(FormVenProductos->CuentaElementosSeleccionados() < 2
                                    ? EstadoVenProductos::Reposo
                                    : EstadoVenProductos::SeleccionMultiple);
    FormVenProductos->OcultaPista();
  }
  const char *nombre = p->referencia ? p->referencia->c_str() : nullptr;
  TFormDistancias *d =
      ObtenFormDistancias(nombre, p->codigoReferencia ? p->codigoReferencia->c_str() : nullptr);
  // A dialog already on screen keeps the place the user gave it.
  if (!d->isVisible() && VentanaPrincipal()) CentraVentana(d, VentanaPrincipal());
  {
    // The inner block destroys the progress form before the warnings and the modal dialog appear;
    // otherwise it would stay up until the dialog closed.
    std::unique_ptr<TFormBarraProgeso> barra = IniciaProgreso(d, nombre);
    d->CalculaDistanciasProducto(p);
    barra->ProgressBar1->setValue(2);
  }
  (void)d->MuestraErrores();         // the warnings are the whole report
  (void)EjecutaDialogoProductos(*d); // the dialog only shows
}

void MuestraDistanciasCoberturaGrid(const char *codigo, const char *nombre, bool coberturaPlano,
                                    QWidget *cerca) {
  if (!nombre) return;
  const int modo = coberturaPlano ? TFormDistancias::ObjetivoPlano : TFormDistancias::ObjetivoProyecto;
  const bool existia = FormDistancias != nullptr;
  TFormDistancias *d = ObtenFormDistancias(nombre, codigo);
  // An open dialog is neither moved nor refilled: it keeps its objectives, and the new reference
  // is calculated with them through SinRelleno below.
  const bool visible = existia && d->isVisible();
  if (!visible && cerca) CentraVentana(d, cerca);
  std::unique_ptr<TFormBarraProgeso> barra = IniciaProgreso(d, nombre);
  std::optional<std::string> c, n = std::string(nombre);
  if (codigo) c = codigo;
  int32_t rotulos = 0;
  uint8_t caras = 0;
  double alfa = 0.0;
  if (ReferenciaCatalogo *r = BuscaReferencia(c, n)) {
    rotulos = ObtenNumRotulosReferencia(r);
    if (rotulos > 0) {
      // A temporary product, needed because the label faces are fitted on a placed product. It
      // takes the faces the reference allows and requires, and the fitted result is copied out
      // before it is released.
      ProductoColocado *t = CreaProductoColocado();
      t->codigoReferencia = c;
      t->referencia = n;
      t->numRotulos = static_cast<int16_t>(rotulos);
      t->carasPosibles = ObtenPosiblePosicionRotulo(r);
      t->carasObligadasEmergencia = ObtenPosicionRotuloObligadaEmerg(r);
      t->carasObligadasSegunda = ObtenPosicionRotuloObligadaPRed(r);
      (void)AjustaCarasRotulos(t);        // fitted as well as they can be
      (void)AvisaConfiguracionRotulos(t); // the warning is its own report
      caras = static_cast<uint8_t>(t->carasConRotulo);
      LiberaProductoColocado(t);
    }
    // A wall reference is calculated at a right angle; any other keeps 0, the ceiling.
    if (r->EnPared == 1) alfa = kMedioPi;
  }
  d->CalculaDistanciasReferencia(codigo, nombre, rotulos, caras, alfa, 0.0,
                                 visible ? TFormDistancias::SinRelleno : modo);
  (void)d->MuestraErrores(); // the warnings are the whole report
  // Shown without a modal loop, unlike the palette's version, so the grid stays usable. The
  // progress form lives until this function returns, after the dialog is up.
  d->show();
  d->raise();
  barra->StepIt();
}
