/*
 * Implements three modal dialogs about catalogues and plugs them into the modules that need them.
 * InstalaDialogosCatalogo registers lambdas as actions; when one is called it builds its dialog on
 * the stack, runs it through Ejecuta and turns the modal result into what the action returns. The
 * three Ejecuta methods go through EjecutaDialogo, so a single hook can answer any of them. The
 * chooser keeps its own catalogue list, whose order is the reverse of the combo's rows.
 */
#include "shell/form_catalogos.h"

#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "platform/formato.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/ficheros_base_datos.h"
#include "database/ventana_mensajes_catalogo.h"
#include "platform/caja_mensaje.h"
#include "platform/escritorio.h"
#include "platform/ventanas.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/servicios_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// Shared by the three dialogs; while it is empty they run with exec().
GanchoDialogoCatalogo g_gancho;

int EjecutaDialogo(QDialog &d) { return g_gancho ? g_gancho(d) : d.exec(); }

} // namespace

// Passing an empty function brings back the normal exec().
void PonGanchoDialogoCatalogo(GanchoDialogoCatalogo gancho) { g_gancho = std::move(gancho); }

const char *const kSitioDescargaCatalogo = "https://www.travenio.example";

// Examples: "fr" gives a page address ending in idioma=FR, while "ca" or an empty code ends in
// idioma=EN.
std::string DireccionDescargaCatalogo(const std::string &idioma) {
  std::string codigo = idioma;
  // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(codigo.begin(), codigo.end(), codigo.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  static const char *const kCodigos[] = {"ES", "EN", "FR", "IT", "PT", "DE"};
  if (std::find_if(std::begin(kCodigos), std::end(kCodigos), [&](const char *c) { return codigo == c; }) ==
      std::end(kCodigos))
    codigo = "EN";
  std::string direccion = kSitioDescargaCatalogo;
  direccion += "/comun/programas/redireccion.asp?zona=ORBELDESCARGACATALOGO&idioma=";
  return direccion += codigo;
}

// --- TFormElegirCatalogo ---

TFormElegirCatalogo::TFormElegirCatalogo(QWidget *propietario, std::optional<std::string> mensaje)
    : QDialog(propietario) {
  setObjectName(QStringLiteral("FormElegirCatalogo"));
  lbTexto = new QLabel(this);
  lbTexto->setWordWrap(true);
  lbTexto->setText(
      QString::fromUtf8(mensaje ? *mensaje : FormateaC(TextoCadena(1271), ObtenDescripcionCatalogo())));
  lbTitulo = new QLabel(this);
  QFont negrita = lbTitulo->font();
  negrita.setBold(true);
  lbTitulo->setFont(negrita);
  cbCatalogos = new QComboBox(this);
  cbCatalogos->setObjectName(QStringLiteral("cbCatalogos"));
  bitbtAceptar = new QPushButton(this);
  bitbtCancelar = new QPushButton(this);
  bitbtAceptar->setDefault(true);
  QHBoxLayout *botones = CreaFilaBotones({bitbtAceptar, bitbtCancelar});
  auto *columna = new QVBoxLayout(this);
  columna->addWidget(lbTexto);
  columna->addSpacing(6);
  columna->addWidget(lbTitulo);
  columna->addWidget(cbCatalogos);
  columna->addStretch();
  columna->addLayout(botones);
  resize(404, 188);
  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
  TraduceTextos();
  // Needs cbCatalogos to exist already; the destructor frees the list that this call stores in
  // catalogos_.
  RellenaCatalogos();
}

TFormElegirCatalogo::~TFormElegirCatalogo() { ListaDestruye(catalogos_); }

void TFormElegirCatalogo::TraduceTextos() {
  setWindowTitle(Texto(76));
  lbTitulo->setText(Texto(1270));
  bitbtAceptar->setText(Texto(155));
  bitbtCancelar->setText(Texto(156));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
}

// Replaces catalogos_ and the combo together, because ObtenCatalogoElegido turns a row into a list
// position and both must describe the same list.
void TFormElegirCatalogo::RellenaCatalogos() {
  ListaDestruye(catalogos_);
  catalogos_ = ObtenListaCatalogos();
  // Legacy catalogues cannot be chosen.
  if (catalogos_) {
    // Goes from the last element to the first, so that removing element i does not shift those
    // still to be visited.
    for (int32_t i = ListaObtenNumElementos(catalogos_); i >= 1; --i) {
      auto *d = static_cast<DatosCatalogo *>(ListaObtenElemento(catalogos_, i));
      // Entries without catalogue data are dropped as well; the loop that fills the combo counts
      // on it when it reads d->catalogo untested.
      if (!d || !d->catalogo || !EsCatalogoNuevo(d->catalogo->nombre.c_str()))
        LiberaDatosCatalogoLista(ListaBorraElemento(catalogos_, d));
    }
  }
  cbCatalogos->clear();
  // Counted after the removal above, so n matches the rows added below.
  const int32_t n = catalogos_ ? ListaObtenNumElementos(catalogos_) : 0;
  // Row r shows element n - r, as list positions start at 1: with n = 3, row 0 is element 3 and
  // row 2 is element 1.
  for (int32_t i = n; i >= 1; --i) {
    auto *d = static_cast<DatosCatalogo *>(ListaObtenElemento(catalogos_, i));
    const std::string &descripcion = d->catalogo->descripcion;
    cbCatalogos->addItem(QString::fromUtf8(descripcion.empty() ? TextoCadena(342) : descripcion));
  }
  // The placeholder is a row with no list element behind it; ObtenCatalogoElegido recognises this
  // case by n == 0.
  if (n == 0) cbCatalogos->addItem(Texto(352));
  cbCatalogos->setCurrentIndex(0);
}

// Undoes the reversed order of the combo: with n = 3, row 1 gives element 2. The returned pointer
// belongs to elegido_, so it is valid until the next call or the end of the dialog.
const char *TFormElegirCatalogo::ObtenCatalogoElegido() {
  elegido_.reset();
  const int32_t n = catalogos_ ? ListaObtenNumElementos(catalogos_) : 0;
  const int i = cbCatalogos->currentIndex();
  if (n == 0 || i < 0 || i >= n) return nullptr;
  auto *d = static_cast<DatosCatalogo *>(ListaObtenElemento(catalogos_, n - i));
  if (!d || !d->catalogo) return nullptr;
  elegido_ = d->catalogo->nombre;
  return elegido_->c_str();
}

int TFormElegirCatalogo::Ejecuta() { return EjecutaDialogo(*this); }

void TFormElegirCatalogo::bitbtAceptarClick() { done(1); }
void TFormElegirCatalogo::bitbtCancelarClick() { done(2); }

// Centres the dialog over the main window whenever it is shown; with no main window it stays where
// Qt put it.
void TFormElegirCatalogo::showEvent(QShowEvent *evento) {
  QDialog::showEvent(evento);
  (void)ProtegeManejador(this, [this] { // a fault is reported by the guard itself
    if (QWidget *principal = VentanaPrincipal()) CentraVentana(this, principal);
  });
}

// --- TFormCatalogoNoDisponible ---

TFormCatalogoNoDisponible::TFormCatalogoNoDisponible(QWidget *propietario) : QDialog(propietario) {
  setObjectName(QStringLiteral("FormCatalogoNoDisponible"));
  setWindowTitle(Texto(1179));
  // The selector names this dialog, so the background colour does not spread to its child widgets.
  setStyleSheet(QStringLiteral("QDialog#FormCatalogoNoDisponible { background: rgb(220, 224, 226); }"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setText(QStringLiteral("TRAVENIO"));
  QFont logo = Image1->font();
  logo.setBold(true);
  logo.setPointSize(logo.pointSize() + 6);
  Image1->setFont(logo);
  Image1->setAlignment(Qt::AlignCenter);
  lbMensaje = new QLabel(Texto(1180), this);
  lbMensaje->setWordWrap(true);
  const std::string sitio = TextoCadena(1181);
  // String 1181 changes just the text on the label; the address opened is built by lbWebClick.
  // When the string is empty the site constant is shown.
  lbWeb = new QLabel(QString::fromUtf8(sitio.empty() ? kSitioDescargaCatalogo : sitio), this);
  QFont enlace = lbWeb->font();
  enlace.setBold(true);
  enlace.setUnderline(true);
  lbWeb->setFont(enlace);
  lbWeb->setAlignment(Qt::AlignCenter);
  lbWeb->setCursor(Qt::PointingHandCursor);
  lbWeb->setToolTip(Texto(1182));
  lbWeb->installEventFilter(this);
  bitbtCerrar = new QPushButton(Texto(487), this);
  auto *columna = new QVBoxLayout(this);
  columna->addWidget(Image1);
  columna->addWidget(lbMensaje);
  columna->addWidget(lbWeb);
  columna->addStretch();
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(bitbtCerrar);
  botones->addStretch();
  columna->addLayout(botones);
  resize(373, 214);
  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtCerrarClick(); }));
}

int TFormCatalogoNoDisponible::Ejecuta() { return EjecutaDialogo(*this); }

void TFormCatalogoNoDisponible::bitbtCerrarClick() { done(2); }

void TFormCatalogoNoDisponible::lbWebClick() {
  // With no user INI the language stays empty, which DireccionDescargaCatalogo maps to English.
  const GestorFichConfig *ini = ObtenIniUsuario();
  const std::string idioma = ini ? ini->LeeValor("QORVE", "IDIOMA", 255) : std::string();
  // The desktop reports nothing we could add to: a page that does not open leaves the dialog up.
  (void)AbreEnEscritorio(this, DireccionDescargaCatalogo(idioma));
}

bool TFormCatalogoNoDisponible::eventFilter(QObject *objeto, QEvent *evento) {
  // Qt calls this filter directly, not through a connection wrapped in ManejadorProtegido, so the
  // guard is applied here.
  if (objeto == lbWeb && evento->type() == QEvent::MouseButtonRelease) {
    (void)ProtegeManejador(this, [this] { lbWebClick(); }); // the guard reports a fault itself
    return true;
  }
  return QDialog::eventFilter(objeto, evento);
}

// --- TFormRefDescatalogadas ---

TFormRefDescatalogadas::TFormRefDescatalogadas(QWidget *propietario) : QDialog(propietario) {
  setObjectName(QStringLiteral("FormRefDescatalogadas"));
  setWindowTitle(Texto(793));
  lbTexto = new QLabel(Texto(794), this);
  btBorrar = new QPushButton(Texto(795), this);
  btBorrar->setToolTip(Texto(796));
  btIgnorar = new QPushButton(Texto(797), this);
  auto *columna = new QVBoxLayout(this);
  columna->addWidget(lbTexto);
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(btBorrar);
  botones->addWidget(btIgnorar);
  columna->addLayout(botones);
  resize(352, 114);
  connect(btBorrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { btBorrarClick(); }));
  connect(btIgnorar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { btIgnorarClick(); }));
}

int TFormRefDescatalogadas::Ejecuta() { return EjecutaDialogo(*this); }

// Closes the dialog first and then deletes, so the messages appear over the main window and not
// over a dialog on its way out. The object is still alive at this point, because exec() has not
// returned to the function that holds it.
void TFormRefDescatalogadas::btBorrarClick() {
  setResult(1);
  done(1);
  const uint32_t tipo = MB_OK | MB_ICONWARNING | MB_SETFOREGROUND;
  // A non-zero result shows string 326. The check below runs in either case, after the deletion,
  // so it sees the references that remain.
  if (BorraProductosSinPrecio() != 0)
    (void)MuestraCajaMensaje(VentanaPrincipal(), TextoCadena(326), TextoCadena(21), tipo);
  if (HayReferenciasOtrosCatalogos())
    (void)MuestraCajaMensaje(VentanaPrincipal(), TextoCadena(301), TextoCadena(21), tipo);
}

void TFormRefDescatalogadas::btIgnorarClick() {
  MarcaReferenciasOtrosCatalogos();
  // Closing with Escape gives 0 instead and skips the marking above.
  done(mrIgnorarCatalogo);
}

// --- Installation ---

void InstalaDialogosCatalogo() {
  // Takes the current set, replaces two actions and stores it back, so that actions installed by
  // others are kept.
  AccionesEnlaceCatalogo a = ObtenAccionesEnlaceCatalogo();
  a.muestraCatalogoNoDisponible = [] {
    if (EsConfiguracionKemro()) {
      (void)MuestraCajaMensaje(nullptr, TextoCadena(349), TextoCadena(21), MB_OK | MB_ICONWARNING);
      return;
    }
    TFormCatalogoNoDisponible d(VentanaPrincipal());
    if (VentanaPrincipal()) CentraVentana(&d, VentanaPrincipal());
    (void)d.Ejecuta(); // it only closes
  };
  a.eligeCatalogo = [](const std::string &mensaje) -> std::optional<std::string> {
    TFormElegirCatalogo d(VentanaPrincipal(), mensaje);
    // Result 2, or the 0 of a closed window, means no choice; so does accepting with the
    // placeholder row.
    if (d.Ejecuta() != 1) return std::nullopt;
    const char *nombre = d.ObtenCatalogoElegido();
    if (!nombre) return std::nullopt;
    // Copied into a string of its own because nombre points into d, which is destroyed on return.
    return std::string(nombre);
  };
  PonAccionesEnlaceCatalogo(std::move(a));

  // The same read, replace and store as above, for the message window's set.
  AccionesVentanaMensajes m = ObtenAccionesVentanaMensajes();
  m.muestraRefDescatalogadas = [] {
    TFormRefDescatalogadas d(VentanaPrincipal());
    (void)d.Ejecuta(); // the dialog did what was chosen
  };
  PonAccionesVentanaMensajes(std::move(m));
}
