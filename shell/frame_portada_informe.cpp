/*
 * Shows and edits a designer's seven text details and logo, then stores them in the open project
 * or the program's configuration. MuestraProyectista copies a record and finds the folder's logo,
 * and MuestraDatos fills the widgets from both. Edits live only in the widgets and in a remembered
 * logo choice until GuardaEnProyecto or GuardaEnConfiguracion collects them with RecogeDatos and
 * ends with GuardaLogo. Three members carry the logo's state between these steps: the picture on
 * show, the file in the folder and the file chosen but not yet copied. Accepting only leaves edit
 * mode, so the host must call one of the two saving methods afterwards.
 */
#include "shell/frame_portada_informe.h"

#include "core/configuracion_general.h"
#include "core/ficheros_dir_trabajo.h"
#include "core/gestor_proyectos.h"
#include "core/logo_proyectista.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "core/utilidades_ficheros.h"
#include "objectives_ui/valores_objetivos.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "platform/tipos_dibujo.h"
#include "rtf/imagen_wmf.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <system_error>

namespace fs = std::filesystem;

namespace {

// Size in pixels of the logo box. Metafiles are drawn at twice this, 200 x 114, and PonImagen
// scales every picture down or up to fit it.
constexpr QSize kTamLogo(100, 57);

// The picture of a logo file: raster formats through the image readers, Windows and enhanced
// metafiles played by the program's own player onto a white bitmap. A null picture when the file
// cannot be read as a picture.
QPixmap CargaImagenLogo(const fs::path &fichero) {
  const int formato = FormatoLogo(fichero.filename().c_str());
  // Formats 3 and 4 are the metafiles, which go to the player; every other value falls through to
  // the image reader.
  if (formato == 3 || formato == 4) {
    ImagenWMF *imagen = CargaImagenWMFFichero(fichero);
    if (!imagen) return {};
    const int ancho = kTamLogo.width() * 2, alto = kTamLogo.height() * 2;
    MapaBits mapa(ancho, alto);
    // White ground first, because a metafile paints only its own shapes and the rest of the bitmap
    // would show through.
    mapa.Rellena(0x00FFFFFF);
    const RECT caja{0, 0, ancho, alto};
    (void)DibujaImagenWMF(imagen, &mapa.Contexto(), &caja, 0); // always 0
    LiberaImagenWMF(imagen);
    // This QImage only wraps the bitmap's memory, with its own row length. The deep copy is needed
    // because mapa is destroyed on return.
    QImage copia(mapa.Fila(0), ancho, alto, mapa.BytesPorFila(), QImage::Format_RGB32);
    return QPixmap::fromImage(copia.copy());
  }
  QImageReader lector(QString::fromStdString(fichero.string()));
  // The reader goes by the file's bytes and not its extension, so a PNG renamed to .jpg still
  // loads.
  lector.setDecideFormatFromContent(true);
  const QImage imagen = lector.read();
  return imagen.isNull() ? QPixmap() : QPixmap::fromImage(imagen);
}

// Colour and read-only state change together: white means the field can be typed in, grey that it
// only shows its text.
void PonColorEdicion(QLineEdit *e, bool editando) {
  QPalette p = e->palette();
  p.setColor(QPalette::Base, editando ? QColor(255, 255, 255) : QColor(238, 238, 238));
  e->setPalette(p);
  e->setReadOnly(!editando);
}

} // namespace

TFramePortadaInforme::TFramePortadaInforme(QWidget *owner) : QWidget(owner) {
  setObjectName(QStringLiteral("framePortadaInforme"));
  setFont(FuentePrograma());
  PonFondoPanel(this);
  // Takes the label and edit members by reference, because it creates the widgets and stores them
  // there.
  auto par = [this](QLabel *&l, QLineEdit *&e, const char *nombre) {
    l = new QLabel(this);
    e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(255); // the designer file keeps 255 bytes of each text
    e->setMinimumWidth(150);
  };
  par(lbProyectista, edProyectista, "edProyectista");
  par(lbEmpresa, edEmpresa, "edEmpresa");
  par(lbDireccion, edDireccion, "edDireccion");
  par(lbLocalidad, edLocalidad, "edLocalidad");
  par(lbTelefono, edTelefono, "edTelefono");
  par(lbFax, edFax, "edFax");
  par(lbMail, edMail, "edMail");
  lbLogo = new QLabel(this);
  auto *panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  pnlLogotipo = panel;
  pnlLogotipo->setObjectName(QStringLiteral("pnlLogotipo"));
  imgLogo = new QLabel(pnlLogotipo);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  imgLogo->setAlignment(Qt::AlignCenter);
  imgLogo->setFixedSize(kTamLogo);
  // QLabel has no double-click signal, so eventFilter catches the event for it.
  imgLogo->installEventFilter(this);
  auto *enPanel = new QHBoxLayout(pnlLogotipo);
  enPanel->setContentsMargins(2, 2, 2, 2);
  enPanel->addWidget(imgLogo);
  bitbtModif = new QPushButton(this);
  bitbtModif->setObjectName(QStringLiteral("bitbtModif"));
  bitbtModif->setAutoDefault(false);
  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);
  bitbtCambiarLogo = new QPushButton(this);
  bitbtCambiarLogo->setObjectName(QStringLiteral("bitbtCambiarLogo"));
  bitbtCambiarLogo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  bitbtBorrarLogo = new QPushButton(this);
  bitbtBorrarLogo->setObjectName(QStringLiteral("bitbtBorrarLogo"));
  bitbtBorrarLogo->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  for (QPushButton *b : {bitbtAceptar, bitbtCancelar, bitbtCambiarLogo, bitbtBorrarLogo})
    b->setAutoDefault(false);

  auto *rejilla = new QGridLayout;
  rejilla->setContentsMargins(6, 4, 6, 4);
  rejilla->setVerticalSpacing(2);
  int fila = 0;
  // The order of the pairs is the order on screen. They fill rows 0 to 6, which leaves fila at 7
  // for the logo's row.
  for (auto [l, e] :
       {std::pair{lbProyectista, edProyectista}, std::pair{lbEmpresa, edEmpresa},
        std::pair{lbDireccion, edDireccion}, std::pair{lbLocalidad, edLocalidad},
        std::pair{lbTelefono, edTelefono}, std::pair{lbFax, edFax}, std::pair{lbMail, edMail}}) {
    rejilla->addWidget(l, fila, 0);
    rejilla->addWidget(e, fila, 1, 1, 2);
    ++fila;
  }
  auto *botonesLogo = new QVBoxLayout;
  botonesLogo->addWidget(bitbtCambiarLogo);
  botonesLogo->addWidget(bitbtBorrarLogo);
  botonesLogo->addStretch(1);
  // The edit buttons share the logo's row, at its bottom right: the frame stays low enough for
  // the lists under it in the project tab.
  auto *botones = new QHBoxLayout;
  botones->addWidget(bitbtModif);
  botones->addWidget(bitbtAceptar);
  botones->addWidget(bitbtCancelar);
  auto *logo = new QHBoxLayout;
  logo->addWidget(pnlLogotipo);
  logo->addLayout(botonesLogo);
  logo->addStretch(1);
  logo->addLayout(botones);
  logo->setAlignment(botones, Qt::AlignBottom);
  rejilla->addWidget(lbLogo, fila, 0, Qt::AlignTop);
  rejilla->addLayout(logo, fila, 1, 1, 2);
  rejilla->setColumnStretch(1, 1);
  setLayout(rejilla);

  // Modificar, Aceptar and Cancelar belong to the host, which adds its zone and its saving step.
  connect(bitbtCambiarLogo, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCambiarLogoClick(); }));
  connect(bitbtBorrarLogo, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtBorrarLogoClick(); }));
  // Both calls touch the labels, fields and buttons, so they come after all of these exist. The
  // frame starts out of edit.
  TraduceTextos();
  PonModoEdicion(false);
}

// The frame owns its record, whether MuestraProyectista or RecogeDatos made it last.
TFramePortadaInforme::~TFramePortadaInforme() { LiberaProyectista(proyectista_); }

// Sets captions and tooltips only, so it can run again after a change of language without losing
// what is typed in the fields.
void TFramePortadaInforme::TraduceTextos() {
  lbProyectista->setText(Texto(919));
  lbEmpresa->setText(Texto(920));
  lbDireccion->setText(Texto(921));
  lbLocalidad->setText(Texto(922));
  lbTelefono->setText(Texto(923));
  lbFax->setText(QStringLiteral("Fax:"));
  lbMail->setText(Texto(924));
  lbLogo->setText(Texto(1207));
  bitbtModif->setText(Texto(918));
  bitbtModif->setToolTip(Texto(918));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
  bitbtCambiarLogo->setToolTip(Texto(1209));
  bitbtBorrarLogo->setToolTip(Texto(1208));
}

// Answers for the picture on show, not for the folder: after bitbtBorrarLogoClick it is false
// although the file stays until GuardaLogo runs.
bool TFramePortadaInforme::HayImagenLogo() const { return !imagen_.isNull(); }

bool TFramePortadaInforme::EstaEditando() const { return editando_; }

// Keeps the picture at full size and gives the label a scaled copy with its proportions kept: 200
// x 200 becomes 57 x 57 in the 100 x 57 box. A null picture empties the box and disables the
// delete button.
void TFramePortadaInforme::PonImagen(const QPixmap &imagen) {
  imagen_ = imagen;
  if (imagen.isNull())
    imgLogo->clear();
  else
    imgLogo->setPixmap(imagen.scaled(kTamLogo, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  bitbtBorrarLogo->setEnabled(HayImagenLogo());
}

// A null designer gives an empty record, so the fields come up blank. Without a folder, the folder
// and logo file of the previous call stay in force.
void TFramePortadaInforme::MuestraProyectista(const Proyectista *proyectista,
                                              const std::optional<fs::path> &carpeta) {
  LiberaProyectista(proyectista_);
  proyectista_ = proyectista ? CopiaProyectista(proyectista)
                             : CreaProyectista(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The logo file is looked up before MuestraDatos, which loads the picture from ficheroLogo_.
  if (carpeta) {
    carpetaLogo_ = *carpeta;
    ficheroLogo_ = BuscaLogoProyectista(*carpeta);
  }
  MuestraDatos();
  PonModoEdicion(false);
}

void TFramePortadaInforme::MuestraDatos() {
  // Stands in when there is no record, so every field is emptied instead of keeping old text.
  const Proyectista vacio;
  const Proyectista &p = proyectista_ ? *proyectista_ : vacio;
  edProyectista->setText(QString::fromStdString(p.proyectista));
  edEmpresa->setText(QString::fromStdString(p.empresa));
  edDireccion->setText(QString::fromStdString(p.direccion));
  edLocalidad->setText(QString::fromStdString(p.poblacion));
  edTelefono->setText(QString::fromStdString(p.telefono));
  edFax->setText(QString::fromStdString(p.fax));
  edMail->setText(QString::fromStdString(p.correo));
  std::error_code ec;
  // The error code form of exists does not throw: a file that is gone or cannot be reached just
  // gives an empty box.
  PonImagen(ficheroLogo_ && fs::exists(*ficheroLogo_, ec) ? CargaImagenLogo(*ficheroLogo_) : QPixmap());
  // Drops a logo chosen but not saved. Together with the reload above, this is how cancelling
  // undoes a choice.
  ficheroLogoNuevo_.reset();
}

// Replaces the record with what the fields hold now. The old one can go first because nothing is
// read from it, and the temporary strings behind the c_str() pointers last until CreaProyectista
// returns.
void TFramePortadaInforme::RecogeDatos() {
  LiberaProyectista(proyectista_);
  auto t = [](QLineEdit *e) { return e->text().toStdString(); };
  proyectista_ =
      CreaProyectista(t(edProyectista).c_str(), t(edEmpresa).c_str(), t(edDireccion).c_str(),
                      t(edLocalidad).c_str(), t(edTelefono).c_str(), t(edFax).c_str(), t(edMail).c_str());
}

// Switches the whole frame at once: Modificar shows only out of edit, and Aceptar, Cancelar and
// the two logo buttons only in edit. It neither reads nor changes the data.
void TFramePortadaInforme::PonModoEdicion(bool editando) {
  editando_ = editando;
  for (QLineEdit *e : {edProyectista, edEmpresa, edDireccion, edLocalidad, edTelefono, edFax, edMail})
    PonColorEdicion(e, editando);
  bitbtAceptar->setVisible(editando);
  bitbtCancelar->setVisible(editando);
  bitbtModif->setVisible(!editando);
  bitbtCambiarLogo->setVisible(editando);
  bitbtBorrarLogo->setVisible(editando);
  bitbtBorrarLogo->setEnabled(HayImagenLogo());
  imgLogo->setCursor(editando ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TFramePortadaInforme::bitbtModifClick() {
  PonModoEdicion(true);
  edProyectista->setFocus();
}

// The typed texts and the chosen logo stay in the frame, unsaved, for the saving method that
// follows.
void TFramePortadaInforme::bitbtAceptarClick() { PonModoEdicion(false); }

// Refills the fields from the record, which still holds the values last shown or collected, and
// reloads the folder's logo.
void TFramePortadaInforme::bitbtCancelarClick() {
  PonModoEdicion(false);
  MuestraDatos();
}

void TFramePortadaInforme::bitbtCambiarLogoClick() {
  DLGFichero dialogo;
  const char *elegido = dialogo.Abrir(TextoCadena(1211), TextoCadena(1673));
  if (elegido) {
    const fs::path fichero = elegido;
    const QPixmap imagen = CargaImagenLogo(fichero);
    if (imagen.isNull()) {
      // An unreadable picture is not taken: the previous logo stays.
      MuestraCajaMensaje(this, TextoCadena(1212), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    } else {
      // Only the path is remembered here. The folder is not touched until GuardaLogo, so
      // cancelling needs no file work.
      ficheroLogoNuevo_ = fichero;
      PonImagen(imagen);
    }
  }
  bitbtBorrarLogo->setEnabled(HayImagenLogo());
}

// Empties the box only. ficheroLogo_ is kept so that cancelling can load it again; GuardaLogo
// deletes the files.
void TFramePortadaInforme::bitbtBorrarLogoClick() {
  PonImagen(QPixmap());
  ficheroLogoNuevo_.reset();
}

void TFramePortadaInforme::imgLogoDblClick() {
  // Out of edit, a double click on the logo does nothing.
  if (editando_) bitbtCambiarLogoClick();
}

bool TFramePortadaInforme::eventFilter(QObject *objeto, QEvent *evento) {
  if (objeto == imgLogo && evento->type() == QEvent::MouseButtonDblClick) {
    (void)ProtegeManejador(this, [this] { imgLogoDblClick(); });
    // The double click is consumed here; other events go on to the base class.
    return true;
  }
  return QWidget::eventFilter(objeto, evento);
}

// Brings the folder into line with the picture on show. Returns 0 when that is done or nothing was
// needed, and -1, after a message, when the new logo could not be stored. No folder means nothing
// to do.
int TFramePortadaInforme::GuardaLogo() {
  if (!carpetaLogo_) return 0;
  const fs::path &carpeta = *carpetaLogo_;
  if (!HayImagenLogo()) {
    // The picture was emptied: no logo any more. A delete that failed was reported by the helper.
    (void)BorraLogosProyectista(carpeta);
    ficheroLogo_.reset();
    return 0;
  }
  if (!ficheroLogoNuevo_) return 0; // the folder's logo stays as it is
  const int formato = FormatoLogo(ficheroLogoNuevo_->filename().c_str());
  // The stored name comes from the picture's format, not from the chosen file's name. A format
  // without a name ends here, before any file is touched.
  const std::optional<std::string> nombre = NombreLogoProyectista(formato);
  if (!nombre) {
    MuestraCajaMensaje(this, TextoCadena(1212), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  // The new picture is copied beside the old ones and put in place under its own name; the old
  // ones go only once it is there. Until then a failure leaves the old logo as it was.
  const fs::path provisional = carpeta / kFicheroLogoNuevo;
  std::error_code ec;
  if (CopiaFichero(*ficheroLogoNuevo_, provisional) != COPIA_OK) {
    fs::remove(provisional, ec);
    MuestraCajaMensaje(this, TextoCadena(1212), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  // Both names are in the same folder, so this is a plain rename, and it replaces an old logo that
  // has the same name.
  fs::rename(provisional, carpeta / *nombre, ec);
  if (ec) {
    // The cause is read first because the remove below overwrites ec.
    const std::string causa = ec.message();
    fs::remove(provisional, ec);
    const std::string texto =
        FormateaC(TextoNombrado("LOGO_NO_GUARDADO", "No se ha podido guardar el logotipo en:\n %s\n\n%s\n\n"
                                                    "Se mantiene el logotipo anterior."),
                  carpeta.string().c_str(), causa.c_str());
    MuestraCajaMensaje(this, texto, TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    // The frame shows again the logo that stays.
    ficheroLogoNuevo_.reset();
    PonImagen(ficheroLogo_ && fs::exists(*ficheroLogo_, ec) ? CargaImagenLogo(*ficheroLogo_) : QPixmap());
    return -1;
  }
  // From here the new file is the folder's logo, the one a later cancel reloads. Clearing the
  // choice keeps the next save from copying it again.
  ficheroLogo_ = carpeta / *nombre;
  ficheroLogoNuevo_.reset();
  (void)BorraLogosProyectista(carpeta, *nombre); // a delete that failed was reported by the helper
  return 0;
}

// The record is replaced before GuardaProyectista, which takes no argument and writes the one the
// program holds. The result speaks only for the logo: details that could not be written are
// reported, but do not change it.
int TFramePortadaInforme::GuardaEnConfiguracion() {
  RecogeDatos();
  SustituyeProyectista(proyectista_);
  // The details hold for this run even when their file cannot keep them.
  if (!GuardaProyectista()) AvisaFicheroDefinicionNoGuardado(this, ObtenFicheroProyectista(), 21);
  return GuardaLogo();
}

// Needs an open project. The result is that of GuardaLogo.
int TFramePortadaInforme::GuardaEnProyecto() {
  RecogeDatos();
  Proyecto *proyecto = ObtenProyecto();
  (void)PonProyectistaProyecto(proyecto, proyectista_); // keeps its own copy; always 0
  const int r = GuardaLogo();
  // Set even when the logo failed, because the project's designer details have been replaced by
  // then.
  proyecto->modificado = 1;
  return r;
}
