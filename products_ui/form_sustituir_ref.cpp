/*
 * Lets the user pick the replacement for one reference, and keeps the hook through which a
 * replacement is carried out. The dialog copies the old reference, limits an embedded grid to its
 * kind and, on accept, copies the chosen row, refuses an unchanged reference, asks for
 * confirmation when a calculable one is involved and closes with 1. It does not call
 * SustituyeReferencia itself: the opener reads the old and new pairs through the getters. Names
 * and codes are optional throughout, and an absent one is handed out as null.
 */
#include "products_ui/form_sustituir_ref.h"

#include "core/caras_rotulo.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "products_ui/frame_prod_presel.h"
#include "interfaz/estilo_interfaz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <strings.h>

TFormSustituirRef *FormSustituirRef = nullptr;

namespace {

// The static is built at the first call, so installing the function does not depend on the order
// in which files initialise their globals.
FuncionSustitucionReferencia &Sustitucion() {
  static FuncionSustitucionReferencia f;
  return f;
}

bool TieneTexto(const char *t) { return t && *t; }

} // namespace

// A later call replaces the earlier function, and an empty one uninstalls it, after which
// SustituyeReferencia returns -1.
void PonSustitucionReferencia(FuncionSustitucionReferencia funcion) { Sustitucion() = std::move(funcion); }

int SustituyeReferencia(bool enPlano, const char *codigosViejos, const char *nombreViejo,
                        const char *codigosNuevos, const char *nombreNuevo) {
  if (!Sustitucion()) return -1;
  return Sustitucion()(enPlano, codigosViejos, nombreViejo, codigosNuevos, nombreNuevo);
}

bool EsMismaReferencia(const char *codigosA, const char *nombreA, const char *codigosB, const char *nombreB) {
  // Null and "" both count as having no codes. "AB1" and "ab1" match even under different names,
  // since names are not looked at when both sides have codes. If one side alone has codes the
  // answer is false, even with equal names.
  const bool a = TieneTexto(codigosA), b = TieneTexto(codigosB);
  if (a && b) return strcasecmp(codigosA, codigosB) == 0;
  if (!a && !b) return nombreA && nombreB && strcasecmp(nombreA, nombreB) == 0;
  return false;
}

TFormSustituirRef::TFormSustituirRef(QWidget *propietario, const char *idPlano, const char *codigos,
                                     const char *nombre, bool coberturaPlano)
    : QDialog(propietario) {
  PonFondoPanel(this, QColor(206, 211, 214));
  setFont(QFont(QStringLiteral("Verdana"), 8));
  resize(1012, 337);
  // Null leaves the optional empty, so the getter returns null again. A null plan id becomes "",
  // which TraduceTextos takes as the whole project.
  if (nombre) nombreViejo_ = nombre;
  if (codigos) codigosViejos_ = codigos;
  idPlano_ = idPlano ? idPlano : "";

  pnlTitRef = new QFrame(this);
  pnlTitRef->setAutoFillBackground(true);
  QPalette gris = pnlTitRef->palette();
  gris.setColor(QPalette::Window, QColor(198, 198, 198));
  pnlTitRef->setPalette(gris);
  QFont negrita = font();
  negrita.setBold(true);
  lbTitRef = new QLabel(pnlTitRef);
  lbTitRef->setFont(negrita);
  lbRefASustituir = new QLabel(pnlTitRef);
  lbRefASustituir->setObjectName(QStringLiteral("lbRefASustituir"));
  lbRefASustituir->setFont(negrita);
  lbRefASustituir->setWordWrap(true);
  auto *titulo = new QHBoxLayout(pnlTitRef);
  titulo->setContentsMargins(8, 4, 8, 4);
  titulo->addWidget(lbTitRef);
  titulo->addWidget(lbRefASustituir, 1);

  FrameProdPresel1 = new TFrameProdPresel(this);
  FrameProdPresel1->setObjectName(QStringLiteral("FrameProdPresel1"));
  FrameProdPresel1->cbCatalogos->setEnabled(false);
  // The frame is shared with windows that manage the list; here it serves to pick a row. The
  // widgets are hidden, not deleted, so frame code can still use them, and an explicit hide()
  // holds when the dialog is shown.
  for (QWidget *w : std::initializer_list<QWidget *>{
           FrameProdPresel1->bitbtActualizarDatos, FrameProdPresel1->bitbtModifCantidad,
           FrameProdPresel1->bitbtBorrarNoUsadas, FrameProdPresel1->bitbtUbicar,
           FrameProdPresel1->bitbtnBorrarProd, FrameProdPresel1->bitbtSustituir,
           FrameProdPresel1->bibtGuardarPreseleccionados, FrameProdPresel1->lbPrecioTotalTitulo,
           FrameProdPresel1->lbPrecioTotal})
    w->hide();

  bitbtAceptar = new QPushButton(this);
  bitbtAceptar->setObjectName(QStringLiteral("bitbtAceptar"));
  bitbtAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  bitbtAceptar->setFixedSize(60, 30);
  bitbtAceptar->setStyleSheet(QStringLiteral("QPushButton { color: rgb(0, 128, 0); font-weight: bold; }"));
  bitbtCancelar = new QPushButton(this);
  bitbtCancelar->setObjectName(QStringLiteral("bitbtCancelar"));
  bitbtCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  bitbtCancelar->setFixedSize(60, 30);
  bitbtCancelar->setStyleSheet(QStringLiteral("QPushButton { color: rgb(200, 0, 0); font-weight: bold; }"));
  // Keeps Enter from accepting or cancelling through these two buttons as the dialog's default.
  bitbtAceptar->setAutoDefault(false);
  bitbtCancelar->setAutoDefault(false);

  auto *raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(3, 3, 3, 6);
  raiz->addWidget(pnlTitRef);
  raiz->addWidget(FrameProdPresel1, 1);
  QHBoxLayout *abajo = CreaFilaBotones({bitbtAceptar, bitbtCancelar});
  raiz->addLayout(abajo);

  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));

  // The kind of the reference decides what the grid lists.
  const bool baliza = EsReferenciaBaliza(codigos, nombre);
  // The marker light test wins, so exactly one of the three kind flags passed to Configura is
  // true: a marker light gives false, true, false, and a reference of neither kind gives false,
  // false, true.
  const bool luminosa = !baliza && EsReferenciaLuminosa(codigos, nombre);
  FrameProdPresel1->Configura(true, luminosa, baliza, !baliza && !luminosa, idPlano_.c_str(), coberturaPlano);
  FrameProdPresel1->RellenaGrid();
  lbRefASustituir->setText(QString::fromUtf8(nombre ? nombre : ""));
  // The lookup gets copies, so the stored old reference stays as received whatever it does with
  // its arguments.
  std::optional<std::string> c = codigosViejos_, n = nombreViejo_;
  const ReferenciaCatalogo *r = BuscaReferencia(c, n);
  const char *trabajo = ObtenNombreCatalogoTrabajo();
  // Red marks a reference found in a catalogue other than the working one. If it is not found, or
  // there is no working catalogue, it stays black.
  const bool rojo = r && trabajo && strcasecmp(r->Catalogo.c_str(), trabajo) != 0;
  QPalette p = lbRefASustituir->palette();
  p.setColor(QPalette::WindowText, rojo ? QColor(255, 0, 0) : QColor(0, 0, 0));
  lbRefASustituir->setPalette(p);
  FormSustituirRef = this;
  TraduceTextos();
}

TFormSustituirRef::~TFormSustituirRef() {
  // Leaves the pointer alone if a later dialog has already replaced it.
  if (FormSustituirRef == this) FormSustituirRef = nullptr;
}

void TFormSustituirRef::TraduceTextos() {
  const Plano *plano = ObtenPlanoActual();
  const Proyecto *proyecto = ObtenProyecto();
  // idPlano_ just chooses between plan and project; the name shown is that of the current plan, or
  // empty when there is none.
  const std::string donde = !idPlano_.empty() ? (plano ? plano->nombre : std::string())
                                              : (proyecto ? proyecto->nombre : std::string());
  setWindowTitle(QString::fromStdString(FormateaC(TextoCadena(1257), donde.c_str())));
  lbTitRef->setText(QString::fromUtf8(TextoCadena(1258)));
  bitbtAceptar->setToolTip(QString::fromUtf8(TextoCadena(486)));
  bitbtCancelar->setToolTip(QString::fromUtf8(TextoCadena(488)));
  FrameProdPresel1->TraduceTextos();
}

void TFormSustituirRef::showEvent(QShowEvent *evento) {
  QDialog::showEvent(evento);
  (void)ProtegeManejador(this, [this] { TraduceTextos(); }); // reported by the guard
}

void TFormSustituirRef::bitbtAceptarClick() {
  FrameProdPresel1->ObtenRefActivaGrid();
  // The dialog can stay open after a refused accept, so values from the earlier attempt must go;
  // otherwise old codes could be paired with a new name.
  nombreNuevo_.reset();
  codigosNuevos_.reset();
  if (const char *n = FrameProdPresel1->ObtenReferenciaActiva()) nombreNuevo_ = n;
  // Empty codes are stored as none, which makes the comparison below fall back to names.
  if (const char *c = FrameProdPresel1->ObtenCodigosActivos(); c && *c) codigosNuevos_ = c;
  // With no row chosen, accepting does nothing and the dialog stays.
  if (!nombreNuevo_ && !codigosNuevos_) return;
  // These two go into message formats as C strings, so null is turned into "".
  const char *viejo = ObtenReferenciaASustituir() ? ObtenReferenciaASustituir() : "";
  const char *nuevo = ObtenReferenciaNueva() ? ObtenReferenciaNueva() : "";
  if (EsMismaReferencia(ObtenCodigosASustituir(), ObtenReferenciaASustituir(), ObtenCodigosNuevos(),
                        ObtenReferenciaNueva())) {
    (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(1259), viejo, nuevo), TextoCadena(307),
                             MB_OK | MB_ICONINFORMATION); // OK only; the dialog stays
    return;
  }
  (void)CompruebaRotulosReferencia(ObtenCodigosNuevos(), ObtenReferenciaNueva()); // warns by itself
  // One calculable side is enough to ask. No and Cancel both return to the grid with the dialog
  // open.
  if (EsReferenciaCalculable(ObtenCodigosASustituir(), ObtenReferenciaASustituir()) != 0 ||
      EsReferenciaCalculable(ObtenCodigosNuevos(), ObtenReferenciaNueva()) != 0) {
    if (MuestraCajaMensaje(this, FormateaC(TextoCadena(1260), viejo, nuevo), TextoCadena(307),
                           MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
      return;
  }
  done(1);
}

// The new reference may still hold a refused attempt, so the opener must check for result 1 before
// reading it. Escape goes through QDialog's own reject and gives 0.
void TFormSustituirRef::bitbtCancelarClick() { done(2); }
