/*
 * Lets the user pick a project, by name from a listing or by browsing to its folder, and ends the
 * dialog with a result code. The constructor builds the window, fills the list and wires the
 * buttons; each handler then either calls done with its code or refills the list and stays open.
 * listado_ feeds the list widget through LlenaLista, and the projects-folder button replaces both
 * the configuration's listing and this pointer. The chosen name or folder stays in its optional
 * member for the caller to read after the dialog has ended.
 */
#include "shell/form_lst_proys.h"

#include "core/configuracion_general.h"
#include "core/fichero_proyecto.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/lista_proyectos.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "core/version_fichero.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "platform/formato.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Auto-default is off so that Enter stays with the accept button, which the constructor makes the
// default; a push button inside a dialog would otherwise take over that role when focused.
QPushButton *BotonPequenno(QWidget *padre, const char *nombre, QStyle::StandardPixmap icono) {
  auto *b = new QPushButton(padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setIcon(padre->style()->standardIcon(icono));
  b->setAutoDefault(false);
  b->setFixedSize(30, 26);
  return b;
}
} // namespace

TFormLstProys::TFormLstProys(QWidget *owner, TextoEntrada texto, Lista *listado, const std::string &titulo,
                             const std::string &tituloLista, bool ocultaNuevo)
    : QDialog(owner), texto_(texto), listado_(listado) {
  setObjectName(QStringLiteral("FormLstProys"));
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  gbTitulo = new QGroupBox(this);
  lbUbicacion = new QLabel(gbTitulo);
  lbUbicacion->setObjectName(QStringLiteral("lbUbicacion"));
  lbUbicacion->setWordWrap(true);
  auto *enGrupo = new QVBoxLayout(gbTitulo);
  enGrupo->addWidget(lbUbicacion);
  lbTitLista = new QLabel(this);
  lbxProys = new QListWidget(this);
  lbxProys->setObjectName(QStringLiteral("lbxProys"));
  // Rows are sorted by their text, so a row number says nothing about the entry's position in
  // listado_. That is why accepting reads the row's text and not its index.
  lbxProys->setSortingEnabled(true);
  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtAceptar->setDefault(true);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);
  bitbtExplorar = BotonPequenno(this, "bitbtExplorar", QStyle::SP_DirOpenIcon);
  bitbtDirProys = BotonPequenno(this, "bitbtDirProys", QStyle::SP_DirHomeIcon);
  bitbtProyNuevo = BotonPequenno(this, "bitbtProyNuevo", QStyle::SP_FileIcon);
  auto *carpetas = new QHBoxLayout;
  carpetas->addWidget(bitbtExplorar);
  carpetas->addWidget(bitbtDirProys);
  carpetas->addWidget(bitbtProyNuevo);
  carpetas->addStretch(1);
  QHBoxLayout *botones = CreaFilaBotones({bitbtAceptar, bitbtCancelar});
  auto *todo = new QVBoxLayout(this);
  todo->addWidget(gbTitulo);
  todo->addWidget(lbTitLista);
  todo->addWidget(lbxProys, 1);
  todo->addLayout(carpetas);
  todo->addLayout(botones);
  resize(326, 264);

  setWindowTitle(QString::fromStdString(titulo));
  lbTitLista->setText(QString::fromStdString(tituloLista));
  gbTitulo->setTitle(Texto(1068));
  // Either source may give null, which is shown as an empty location.
  const char *ubicacion = ObtenUsarDirProyectos() ? ObtenDirProyectos() : ObtenDirUltimoProyecto();
  lbUbicacion->setText(QString::fromUtf8(ubicacion ? ubicacion : ""));
  bitbtExplorar->setToolTip(Texto(1069));
  bitbtDirProys->setToolTip(Texto(1070));
  bitbtProyNuevo->setToolTip(Texto(1071));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
  bitbtProyNuevo->setVisible(!ocultaNuevo);
  LlenaLista();

  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(lbxProys, &QListWidget::itemDoubleClicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
  connect(bitbtProyNuevo, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtProyNuevoClick(); }));
  connect(bitbtDirProys, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtDirProysClick(); }));
  connect(bitbtExplorar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtExplorarClick(); }));
}

// Rebuilds the rows from listado_, which must point to a live listing. Without a text function the
// project name is shown. The first row in sorted order becomes current, so accepting at once picks
// it; an empty listing leaves no current row.
void TFormLstProys::LlenaLista() {
  lbxProys->clear();
  for (const EntradaListaProyectos *e : Elementos<const EntradaListaProyectos>(listado_))
    lbxProys->addItem(QString::fromUtf8(texto_ ? texto_(e) : e->nombreProyecto.c_str()));
  if (lbxProys->count() > 0) lbxProys->setCurrentRow(0);
}

std::string TFormLstProys::ObtenUbicacion() const { return lbUbicacion->text().toStdString(); }

void TFormLstProys::keyPressEvent(QKeyEvent *evento) {
  switch (evento->key()) {
  // Handled here because QDialog's own Escape would end with 0, which is none of the dialog's
  // three result codes.
  case Qt::Key_Escape: bitbtCancelarClick(); break;
  case Qt::Key_Return:
  case Qt::Key_Enter: (void)ProtegeManejador(this, [this] { bitbtAceptarClick(); }); break;
  default: QDialog::keyPressEvent(evento); break;
  }
}

// What is kept is the text shown in the row. With no current row nothing is stored and the result
// is 12 instead of 11.
void TFormLstProys::bitbtAceptarClick() {
  if (QListWidgetItem *item = lbxProys->currentItem()) proyectoElegido_ = item->text().toStdString();
  done(proyectoElegido_ ? LST_PROYS_ELEGIDO : LST_PROYS_NADA);
}

void TFormLstProys::bitbtCancelarClick() { done(LST_PROYS_NADA); }

void TFormLstProys::bitbtProyNuevoClick() { done(LST_PROYS_NUEVO); }

void TFormLstProys::bitbtDirProysClick() {
  ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
  const char *dir = ObtenDirProyectos();
  const std::string proyectos = dir ? dir : "";
  // The old listing is destroyed first, which leaves listado_ pointing at freed data until it is
  // reassigned below; LlenaLista must not run in between.
  ListaDestruye(config->proyectos);
  config->proyectos = ListaProyectosDirectorio(proyectos);
  listado_ = config->proyectos;
  directorioElegido_ = proyectos;
  lbUbicacion->setText(QString::fromStdString(proyectos));
  LlenaLista();
}

// Validates a browsed folder by loading its PROY.DAT into a throwaway project, freed at once
// whatever the result. Newer file versions are tolerated during the check, and the earlier setting
// is put back before the dialog ends or stays open. Cancelling the chooser changes no location; a
// folder that fails to load is reported and the dialog stays open.
void TFormLstProys::bitbtExplorarClick() {
  const bool tolera = ObtenToleraVersionNueva();
  PonToleraVersionNueva(true);
  directorioElegido_.reset();
  PonTextosDialogoDirectorio(windowTitle().toUtf8().constData(), TextoCadena(153), TextoCadena(154),
                             TextoCadena(155), TextoCadena(156));
  const std::string inicial = ObtenUbicacion();
  if (const char *elegida = EligeDirectorio(nullptr, this, inicial.c_str())) {
    const std::string carpeta = elegida;
    Proyecto borrador;
    const int r = CargaProyecto(fs::path(carpeta) / "PROY.DAT", &borrador);
    LiberaContenidoProyecto(&borrador);
    if (r == CARGA_PROYECTO_OK || r == CARGA_PROYECTO_VERSION_NUEVA) {
      directorioElegido_ = carpeta;
      // The label shows the parent folder: for /obras/casa it becomes /obras, while
      // directorioElegido_ keeps the full path.
      const size_t corte = carpeta.find_last_of('/');
      lbUbicacion->setText(
          QString::fromStdString(corte == std::string::npos ? carpeta : carpeta.substr(0, corte)));
      PonToleraVersionNueva(tolera);
      done(LST_PROYS_ELEGIDO);
      return;
    }
    MuestraCajaMensaje(this, FormateaC(TextoCadena(450), carpeta.c_str()), TextoCadena(8),
                       MB_OK | MB_ICONEXCLAMATION);
  }
  PonToleraVersionNueva(tolera);
}
