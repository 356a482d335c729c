/*
 * Shows one reference, a quantity and a note, and writes them to the selected runs when accepted.
 * The constructor only lays out and captions the widgets, so CargaTramo has to fill them before
 * the dialog is shown. nombreRef_ and codRef_ are the shared state: CargaTramo sets them,
 * bitbtCambiarClick replaces them as a pair, and the data-sheet and accept handlers read them.
 * Buttons, keys and the window's close request end in the same click methods, so the result is 1
 * or 2 whichever way the user leaves.
 */
#include "products_ui/form_ed_tramo.h"

#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/numero_decimal.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/protege_manejador.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "core/tramos_producto.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/caja_mensaje.h"
#include "platform/ventanas.h"
#include "products_ui/edicion_seleccion.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/form_prod_presel.h"
#include "products_ui/frame_prod_presel.h"
#include "products_ui/iconos_productos.h"
#include "products_ui/ref_ubicacion.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <strings.h>

namespace {

// Keeps null apart from an empty string, and owns the text, so the result outlives the dialog the
// pointer came from.
std::optional<std::string> Copia(const char *texto) {
  return texto ? std::optional<std::string>(texto) : std::nullopt;
}

// Case does not count. A missing entry, or no working catalogue, gives false, which
// MuestraReferencia turns into the red name.
bool DelCatalogoDeTrabajo(const ReferenciaCatalogo *entrada) {
  const char *trabajo = ObtenNombreCatalogoTrabajo();
  return entrada && trabajo && strcasecmp(entrada->Catalogo.c_str(), trabajo) == 0;
}

void PonColorTextoTramo(QLabel *l, const QColor &c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
}

} // namespace

TFormEdTramo::TFormEdTramo(QWidget *propietario) : QDialog(propietario) {
  setFont(FuentePrograma());
  PonFondoPanel(this, QColor(0xDC, 0xDF, 0xE2)); // 14868700 as a BGR value
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  QFont negrita = font();
  negrita.setBold(true);

  gbRef = new QGroupBox(this);
  gbRef->setFont(negrita);
  imgProducto = new QLabel(gbRef);
  imgProducto->setFixedSize(50, 18);
  imgProducto->setAlignment(Qt::AlignCenter);
  lbRef = new QLabel(gbRef);
  lbRef->setObjectName(QStringLiteral("lbRef"));
  // Children of a group box inherit its font, here the bold one for the title; setting the
  // dialog's own font puts the name back to normal weight.
  lbRef->setFont(font());
  lbRef->setWordWrap(true);
  lbRef->setFixedWidth(241);
  bitbtCambiar = new QPushButton(gbRef);
  bitbtCambiar->setObjectName(QStringLiteral("bitbtCambiar"));
  bitbtCambiar->setFont(font());
  bitbtFicha = new QPushButton(QStringLiteral("i"), gbRef);
  bitbtFicha->setObjectName(QStringLiteral("bitbtFicha"));
  bitbtFicha->setFixedSize(25, 25);
  auto *rejillaRef = new QGridLayout(gbRef);
  rejillaRef->addWidget(imgProducto, 0, 0, Qt::AlignTop);
  rejillaRef->addWidget(lbRef, 0, 1, 1, 2);
  rejillaRef->addWidget(bitbtCambiar, 1, 1, Qt::AlignLeft);
  rejillaRef->addWidget(bitbtFicha, 1, 2, Qt::AlignRight);

  lbTitCant = new QLabel(this);
  lbTitCant->setFont(negrita);
  edCantidad = new QLineEdit(this);
  edCantidad->setObjectName(QStringLiteral("edCantidad"));
  edCantidad->setFixedWidth(50);
  auto *filaCantidad = new QHBoxLayout;
  filaCantidad->addWidget(lbTitCant);
  filaCantidad->addWidget(edCantidad);
  filaCantidad->addStretch(1);

  chbNota = new QCheckBox(this);
  chbNota->setObjectName(QStringLiteral("chbNota"));
  chbNota->setFont(negrita);
  gbNota = new QGroupBox(this);
  lbTitTexto = new QLabel(gbNota);
  edNota = new QLineEdit(gbNota);
  edNota->setObjectName(QStringLiteral("edNota"));
  edNota->setMinimumWidth(313);
  edNota->setMaxLength(kLongitudNota);
  auto *columnaNota = new QVBoxLayout(gbNota);
  columnaNota->addWidget(lbTitTexto);
  columnaNota->addWidget(edNota);

  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);
  auto *botones = new QHBoxLayout;
  botones->addWidget(bitbtAceptar);
  botones->addStretch(1);
  botones->addWidget(bitbtCancelar);

  auto *todo = new QVBoxLayout(this);
  todo->addWidget(gbRef);
  todo->addLayout(filaCantidad);
  todo->addWidget(chbNota);
  todo->addWidget(gbNota);
  todo->addStretch(1);
  todo->addLayout(botones);
  resize(346, 233);
  TraduceTextos();

  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
  connect(bitbtCambiar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCambiarClick(); }));
  connect(bitbtFicha, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtFichaClick(); }));
  // clicked comes from the user and not from setChecked, so filling the check box in CargaTramo
  // does not run chbNotaClick; CargaTramo therefore enables the note fields itself.
  connect(chbNota, &QCheckBox::clicked, this, ManejadorProtegido(this, [this] { chbNotaClick(); }));
}

TFormEdTramo::~TFormEdTramo() = default;

void TFormEdTramo::TraduceTextos() {
  setWindowTitle(Texto(1107));
  gbRef->setTitle(Texto(1108));
  bitbtCambiar->setText(Texto(1110));
  bitbtCambiar->setToolTip(Texto(1111));
  bitbtFicha->setToolTip(Texto(1113));
  lbTitCant->setText(Texto(1114));
  chbNota->setText(Texto(1115));
  chbNota->setToolTip(Texto(1116));
  lbTitTexto->setText(Texto(1117));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
}

// The pointer reaches into the member string and is good only until CargaTramo or
// bitbtCambiarClick replaces the reference.
const char *TFormEdTramo::ObtenNombreRef() const { return nombreRef_ ? nombreRef_->c_str() : nullptr; }
const char *TFormEdTramo::ObtenCodRef() const { return codRef_ ? codRef_->c_str() : nullptr; }

void TFormEdTramo::MuestraReferencia(const ReferenciaCatalogo *entrada) {
  // Without an entry the name is still shown, as not of the working catalogue.
  lbRef->setText(QString::fromStdString(entrada ? entrada->Referencia : nombreRef_.value_or(std::string())));
  if (DelCatalogoDeTrabajo(entrada)) {
    PonColorTextoTramo(lbRef, Qt::black);
    lbRef->setToolTip(QString());
  } else {
    PonColorTextoTramo(lbRef, QColor(255, 0, 0));
    lbRef->setToolTip(Texto(1109));
  }
  bool ficha = entrada && EsCatalogoDisponible();
  // With a new-style catalogue the data sheet is offered only for entries of the working
  // catalogue; otherwise any entry found will do.
  if (ficha && EsCatalogoNuevo(ObtenNombreCatalogoTrabajo())) ficha = DelCatalogoDeTrabajo(entrada);
  bitbtFicha->setEnabled(ficha);
}

void TFormEdTramo::CargaTramo() {
  TFormPaletaProductos *paleta = ObtenPaletaProductos();
  if (!paleta) return;
  // The link is refreshed before MuestraReferencia asks EsCatalogoDisponible, which decides the
  // data-sheet button.
  RefrescaEnlaceCatalogo(ObtenIniUsuario());
  const ProductoColocado *ref = RefUbicacion::ObtenProducto();
  nombreRef_ = ref ? ref->referencia : std::nullopt;
  codRef_ = ref ? ref->codigoReferencia : std::nullopt;
  const ReferenciaCatalogo *entrada = nombreRef_ ? BuscaReferencia(codRef_, nombreRef_) : nullptr;
  MuestraReferencia(entrada);
  MuestraEsquema(entrada);
  const int32_t unidades = paleta->ObtenUnidadesTramo();
  // A negative count leaves the field empty: 12 shows "12", 0 shows "0", -1 shows nothing.
  edCantidad->setText(unidades >= 0 ? QString::number(unidades) : QString());

  std::optional<std::string> nota;
  // Only the first selected run supplies the note, yet accepting writes it to the whole selection.
  // Whether a note exists decides the check box, not its text, so an empty note still ticks it.
  if (ObtenNumTramosProductoSeleccionados() > 0 && ModuloDatosOLEDB) {
    char primero[kTamCodigoTramoProducto] = {};
    ObtenPrimerTramoProductoSeleccionado(primero);
    nota = ModuloDatosOLEDB->ObtenEtiquetaTramo(primero);
  }
  chbNota->setChecked(nota.has_value());
  lbTitTexto->setEnabled(nota.has_value());
  edNota->setEnabled(nota.has_value());
  edNota->setText(nota ? QString::fromStdString(*nota) : QString());
}

void TFormEdTramo::showEvent(QShowEvent *evento) {
  QDialog::showEvent(evento);
  edCantidad->setFocus();
}

void TFormEdTramo::chbNotaClick() {
  lbTitTexto->setEnabled(chbNota->isChecked());
  edNota->setEnabled(chbNota->isChecked());
  if (isVisible() && edNota->isEnabled()) {
    edNota->setFocus();
    edNota->selectAll();
  }
}

void TFormEdTramo::bitbtCambiarClick() {
  // These live outside the block because the list dialog is destroyed at its end; the texts are
  // copied while it still exists. Any result but 1 leaves the reference as it was.
  std::optional<std::string> nombre, codigo;
  {
    TFormProdPresel lista(this, true, false, true, true, "", false);
    lista.setWindowTitle(QString::fromUtf8(TextoNombrado("TRAMO_LISTA_PRODUCTOS", "LISTA DE PRODUCTOS USABLES EN TRAMO")));
    lista.FrameProdPresel1->bitbtSustituir->hide();
    CentraVentana(&lista, this);
    if (lista.exec() != 1) return;
    nombre = Copia(lista.ObtenReferencia());
    codigo = Copia(lista.ObtenCodigos());
  }
  // An accepted list without a chosen name changes nothing, so name and code never come from
  // different references.
  if (!nombre) return;
  nombreRef_ = nombre;
  codRef_ = codigo;
  const ReferenciaCatalogo *entrada = BuscaReferencia(codRef_, nombreRef_);
  MuestraReferencia(entrada);
  MuestraEsquema(entrada);
}

void TFormEdTramo::MuestraEsquema(const ReferenciaCatalogo *entrada) {
  if (!entrada) return;
  const int tipo = entrada->TipoDpOrbel;
  // Another type keeps the picture it has.
  if (EsTipoLuminaria(tipo) || tipo == 1 || EsTipoBaliza(tipo))
    imgProducto->setPixmap(MapaBitsProducto(NombreEsquemaTipo(tipo)));
}

void TFormEdTramo::bitbtFichaClick() {
  // The working catalogue is opened only when its window is not there yet; if opening fails, no
  // request is sent.
  if (!ExisteVentanaCatalogo(ObtenNombreCatalogoTrabajo()) && AbreCatalogoTrabajo() != 0) return;
  if (nombreRef_) EnviaVerFicha(ObtenCodRef(), nombreRef_->c_str());
}

void TFormEdTramo::bitbtAceptarClick() {
  const std::string texto = edCantidad->text().toStdString();
  const std::optional<double> valor = LeeNumeroCampo(texto, 0.0, kMaxUnidadesTramo);
  if (!valor) {
    (void)MuestraCajaMensaje(this, TextoCadena(1118), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION); // OK only
    edCantidad->setFocus();
    edCantidad->selectAll();
    return;
  }
  // Units are whole: 12.7 is stored as 12 and 0.5 as 0. The field is rewritten to show the number
  // really used.
  const auto cantidad = static_cast<int32_t>(std::floor(*valor));
  edCantidad->setText(QString::number(cantidad));
  std::optional<std::string> nota;
  // Without the tick the note stays unset and reaches the database module as null, which is
  // different from a ticked but empty note.
  if (chbNota->isChecked()) nota = edNota->text().left(kLongitudNota).toStdString();

  const Plano *plano = ObtenPlanoActual();
  // Runs first, notes second: the notes are attempted only when the runs were updated. A failure
  // of either, or no database module, shows the message, and the dialog still closes with 1.
  if (ActualizaTramosProducto(plano ? plano->identificador : "", ObtenSeleccionTramosProducto(),
                              ObtenCodRef(), ObtenNombreRef(), cantidad) != 0) {
    MuestraFalloBaseProductos(this);
  } else if (!ModuloDatosOLEDB || ModuloDatosOLEDB->ActualizaEtiquetaTramos(
                                      ObtenSeleccionTramosProducto(), nota ? nota->c_str() : nullptr) != 0) {
    MuestraFalloBaseProductos(this);
  }
  done(1);
}

void TFormEdTramo::bitbtCancelarClick() { done(2); }

void TFormEdTramo::keyPressEvent(QKeyEvent *evento) {
  // Taking Enter here keeps it from QDialog, which would click its default button instead of
  // accepting.
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    ProtegeManejador(this, [this] { bitbtAceptarClick(); });
    return;
  }
  if (evento->key() == Qt::Key_Escape) return; // Escape cancels when released
  QDialog::keyPressEvent(evento);
}

void TFormEdTramo::keyReleaseEvent(QKeyEvent *evento) {
  // A held key can send repeated releases; only the real one cancels.
  if (evento->key() == Qt::Key_Escape && !evento->isAutoRepeat()) {
    ProtegeManejador(this, [this] { bitbtCancelarClick(); });
    return;
  }
  QDialog::keyReleaseEvent(evento);
}

// QDialog calls this when the window is closed by its title bar, so that way out also gives 2 and
// not Qt's own 0.
void TFormEdTramo::reject() { bitbtCancelarClick(); }
