/*
 * Builds a fixed-size modal dialog around two interchangeable sign frames and reports the button
 * pressed through its result code. Both frames are created, but the constructor shows just one,
 * chosen from the signage state at that moment, and gives the product to that one alone. The same
 * stored choice drives ObtenFrameVisible(), so a caller reads the faces from the frame the user
 * worked in. The product arrives as const and the dialog writes nothing back to it.
 */
#include "products_ui/form_gest_rotulo.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/producto_colocado.h"
#include "core/protege_manejador.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "platform/mayusculas.h"
#include "products_ui/frame_gest_rotulo.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {} // namespace

bool EsReferenciaCatalogoTrabajo(const ProductoColocado *producto) {
  if (!producto) return false;
  // The look-up trims the product's texts in place: work on a copy.
  ProductoColocado copia;
  // Just these two texts are filled in; the other fields of the copy keep their defaults during
  // the look-up.
  copia.referencia = producto->referencia;
  copia.codigoReferencia = producto->codigoReferencia;
  const ReferenciaCatalogo *r = BuscaReferenciaProducto(&copia);
  const char *trabajo = ObtenNombreCatalogoTrabajo();
  // Both pointers are tested before the names are compared, so a reference that is not found, or a
  // null working catalogue name, gives false.
  return r && trabajo && IgualSinMayusculas(r->Catalogo, trabajo);
}

TFormGestRotulo::TFormGestRotulo(QWidget *propietario, const ProductoColocado *producto)
    : QDialog(propietario) {
  setFont(FuentePrograma());
  PonFondoPanel(this); // background colour 14868700 (BGR): the panel's RGB 220, 224, 226
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  pnlTitRef = new QWidget(this);
  PonFondoPanel(pnlTitRef, QColor(198, 198, 198));
  lbTitRef = new QLabel(pnlTitRef);
  lbRef = new QLabel(pnlTitRef);
  QFont negrita(QStringLiteral("Verdana"), 10);
  negrita.setBold(true);
  lbTitRef->setFont(negrita);
  lbRef->setFont(negrita);
  lbExplicacion = new QLabel(this);
  lbExplicacion->setWordWrap(true);
  frameGestRotulo = new TFrameGestRotulo(this);
  FrameGestPictRotulo1 = new TFrameGestPictRotulo(this);
  // Both frames have one size because they take turns in the same place: 465 of dialog width less
  // two margins of 14 leaves 437.
  frameGestRotulo->setFixedSize(437, 345);
  FrameGestPictRotulo1->setFixedSize(437, 345);
  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);

  auto *titulo = new QHBoxLayout(pnlTitRef);
  titulo->addWidget(lbTitRef);
  titulo->addWidget(lbRef, 1);
  QHBoxLayout *botones = CreaFilaBotones({bitbtAceptar, bitbtCancelar});
  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(14, 10, 14, 10);
  todo->addWidget(pnlTitRef);
  todo->addWidget(lbExplicacion);
  todo->addWidget(frameGestRotulo, 0, Qt::AlignHCenter);
  todo->addWidget(FrameGestPictRotulo1, 0, Qt::AlignHCenter);
  todo->addStretch(1);
  todo->addLayout(botones);
  setFixedSize(465, 503);

  lbRef->setText(producto ? QString::fromStdString(producto->referencia.value_or("")) : QString());
  // A reference missing from the catalogue list, or of another catalogue, shows in red.
  QPalette paleta = lbRef->palette();
  paleta.setColor(QPalette::WindowText,
                  EsReferenciaCatalogoTrabajo(producto) ? Qt::black : QColor(255, 0, 0));
  lbRef->setPalette(paleta);
  TraduceTextos();

  // The choice is stored before ObtenFrameVisible() is called below, since that method reads it;
  // the hidden frame never receives the product here.
  conPictogramas_ = ObtenGestorSennalizacion().HaySennalizacion();
  FrameGestPictRotulo1->setVisible(conPictogramas_);
  frameGestRotulo->setVisible(!conPictogramas_);
  ObtenFrameVisible()->PonProducto(producto);

  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
}

void TFormGestRotulo::TraduceTextos() {
  setWindowTitle(Texto(1249));
  lbTitRef->setText(Texto(1250));
  lbExplicacion->setText(Texto(1251));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
}

TFrameRotuloBase *TFormGestRotulo::ObtenFrameVisible() const {
  // The casts give both branches the common base type, which the conditional operator cannot
  // deduce from two different frame classes.
  return conPictogramas_ ? static_cast<TFrameRotuloBase *>(FrameGestPictRotulo1)
                         : static_cast<TFrameRotuloBase *>(frameGestRotulo);
}

void TFormGestRotulo::bitbtAceptarClick() { done(1); }
// Cancel gives 2, while Escape or the window's close button gives QDialog's own 0, so callers
// should test for 1.
void TFormGestRotulo::bitbtCancelarClick() { done(2); }
