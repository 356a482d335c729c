/*
 * Runs the window where the user sets what new projects start from: designer, catalogue, projects
 * folder and objectives. The constructor builds the widgets, loads them from the general
 * configuration and the catalogue list, and then redirects the buttons of the embedded frames to
 * this window. One zone is edited at a time: a modify button shows that zone's border and
 * ActivaZonas(false) locks the others until accept or cancel unlocks them. The visible borders are
 * thus the state that decides what Enter and Escape do. Catalogue and folder have no such edit
 * mode and take effect when chosen.
 */
#include "shell/form_config_orbel.h"

#include "core/carpetas_configuracion.h"
#include "core/configuracion_general.h"
#include "core/gestor_fich_config.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/configuracion_catalogo.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "objectives_ui/frame_todas_normativas.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"
#include "platform/ventanas.h"
#include "shell/form_congif_general.h"
#include "shell/form_dir_proy_no_valido_cambiar.h"
#include "shell/frame_portada_informe.h"
#include "shell/inicio_programa.h"
#include "interfaz/textos_interfaz.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace {

// Ignores case and treats null as an empty name, so two nulls are equal and "Abc" equals "ABC".
bool MismoNombre(const char *a, const char *b) { return ComparaSinCaso(a ? a : "", b ? b : "") == 0; }

// Makes the catalogue the working one and also records its data as the default for new projects,
// so the two stay in step. Without catalogue data it changes nothing.
void PonCatalogoDefecto(const DatosCatalogo *d) {
  if (!d || !d->catalogo) return;
  const InfoCatalogo &c = *d->catalogo;
  PonCatalogoTrabajo(c.nombre.c_str());
  (void)PonInfoCatalogoDefecto(c.nombre.c_str(), c.descripcion.c_str(), c.moneda, c.decimales,
                               c.preciosEnCatalogo, c.usaTablasSennalizacion); // kept by the core
}

// The signage entry the objective frame stands for: the list's current entry ("Ninguna" has no
// objective, so the frame itself shows an empty one), else the name the frame shows.
std::string NombreSennalMostrada(const TFrameTodasNormativas &f) {
  if (const QListWidgetItem *item = f.chlstBxPredefinidosSennal->currentItem())
    return item->text().toStdString();
  return f.FrameObjSennal->edNombre->text().toStdString();
}

} // namespace

TFormConfigOrbel::TFormConfigOrbel(QWidget *propietario) : QDialog(propietario) {
  setObjectName(QStringLiteral("FormConfigOrbel"));
  setStyleSheet(QStringLiteral("QDialog#FormConfigOrbel { background: rgb(220, 224, 226); }"));
  resize(1013, 734);

  // Left: the designer and the catalogue and folder for new projects.
  auto *izda = new QFrame(this);
  izda->setFrameShape(QFrame::Panel);
  izda->setFrameShadow(QFrame::Sunken);
  pnlIzda = izda;
  pnllbTitParaProyNuevos = new QWidget(pnlIzda);
  pnllbTitParaProyNuevos->setObjectName(QStringLiteral("pnllbTitParaProyNuevos"));
  pnllbTitParaProyNuevos->setStyleSheet(
      QStringLiteral("QWidget#pnllbTitParaProyNuevos { background: rgb(198, 198, 198); }"));
  // Makes Qt paint the style sheet's background on a plain QWidget.
  pnllbTitParaProyNuevos->setAttribute(Qt::WA_StyledBackground);
  lbTitParaProyNuevos = new QLabel(pnllbTitParaProyNuevos);
  QFont negrita = lbTitParaProyNuevos->font();
  negrita.setBold(true);
  lbTitParaProyNuevos->setFont(negrita);
  {
    auto *l = new QHBoxLayout(pnllbTitParaProyNuevos);
    l->setContentsMargins(6, 3, 6, 3);
    l->addWidget(lbTitParaProyNuevos);
  }
  // A container for the cover frame and its border: as siblings they share coordinates, and the
  // border can be placed beneath the frame.
  auto *zonaPortada = new QWidget(pnlIzda);
  framePortadaInforme = new TFramePortadaInforme(zonaPortada);
  // Left out of the layout on purpose; FramePortadaInformebitbtModifClick sets its geometry by
  // hand.
  shBordeIzdo = new QWidget(zonaPortada);
  shBordeIzdo->setObjectName(QStringLiteral("shBordeIzdo"));
  shBordeIzdo->setStyleSheet(QStringLiteral("QWidget#shBordeIzdo { background: rgb(255, 86, 30); }"));
  shBordeIzdo->setAttribute(Qt::WA_StyledBackground);
  // Being hidden also means that the cover is not being edited; keyPressEvent reads it that way.
  shBordeIzdo->hide();
  {
    auto *l = new QVBoxLayout(zonaPortada);
    // The 4-pixel margin leaves room for the border, which sticks out 3 pixels around the frame.
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(framePortadaInforme);
  }
  lbCatalogoDef = new QLabel(pnlIzda);
  cbCatalogos = new QComboBox(pnlIzda);
  cbCatalogos->setObjectName(QStringLiteral("cbCatalogos"));
  lbDirProyectos = new QLabel(pnlIzda);
  edDirProyectos = new QLineEdit(pnlIzda);
  // The folder changes through the button beside it, where it is checked; typed text would bypass
  // that check.
  edDirProyectos->setReadOnly(true);
  edDirProyectos->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
  bitbtCambiarDirProy = new QPushButton(QStringLiteral("…"), pnlIzda);
  {
    auto *l = new QVBoxLayout(pnlIzda);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(pnllbTitParaProyNuevos);
    l->addWidget(zonaPortada);
    l->addSpacing(8);
    l->addWidget(lbCatalogoDef);
    l->addWidget(cbCatalogos);
    l->addSpacing(8);
    l->addWidget(lbDirProyectos);
    auto *fila = new QHBoxLayout;
    fila->addWidget(edDirProyectos, 1);
    fila->addWidget(bitbtCambiarDirProy);
    l->addLayout(fila);
    l->addStretch();
  }

  // Right: the objectives lists.
  pnlDcha = new QWidget(this);
  frameTodasNormativas = new TFrameTodasNormativas(pnlDcha);
  bitbtConfigGeneral = new QPushButton(pnlDcha);
  bitbtCerrar = new QPushButton(pnlDcha);
  {
    auto *l = new QVBoxLayout(pnlDcha);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(frameTodasNormativas, 1);
    auto *botones = new QHBoxLayout;
    botones->addWidget(bitbtConfigGeneral);
    botones->addStretch();
    botones->addWidget(bitbtCerrar);
    l->addLayout(botones);
  }
  auto *todo = new QHBoxLayout(this);
  todo->addWidget(pnlIzda, 0);
  todo->addWidget(pnlDcha, 1);

  // 1. The designer, the objectives, the catalogues, the folder and the texts.
  ConfiguracionGeneral *conf = ObtenConfiguracionGeneral();
  framePortadaInforme->MuestraProyectista(conf ? conf->proyectista : nullptr,
                                          std::filesystem::path(ObtenCarpetaUsuario()));
  const std::string iluminacion = conf && conf->objetivo ? conf->objetivo->nombre : std::string();
  // With no signage objective configured, the name passed on is string 1400, the entry that stands
  // for none.
  const std::string sennalizacion = conf && conf->objetivoSennalizacion && conf->objetivoSennalizacion->nombre
                                        ? *conf->objetivoSennalizacion->nombre
                                        : std::string(TextoCadena(1400));
  frameTodasNormativas->PonObjetivos(iluminacion.c_str(), 2, 2, sennalizacion.c_str());
  // Both objective frames start out read-only; editing begins with their modify buttons.
  frameTodasNormativas->FrameObjIlum->PonModoEdicion(false);
  frameTodasNormativas->FrameObjSennal->PonModoEdicion(false);
  (void)frameTodasNormativas->CambiaPestana(0); // the lighting tab; nothing is being edited

  // The window keeps this list until its destructor, since the combo's rows are translated back
  // into its elements.
  catalogos_ = ObtenListaCatalogos();
  const int32_t n = ListaObtenNumElementos(catalogos_);
  DatosCatalogo *elegido = nullptr, *construido = nullptr;
  if (n > 0) {
    // Prefers the current working catalogue. If it is not installed, element n is taken, the one
    // the combo shows in its first row.
    elegido = BuscaCatalogoEnLista(catalogos_, ObtenCatalogoTrabajo());
    if (!elegido) elegido = static_cast<DatosCatalogo *>(ListaObtenElemento(catalogos_, n));
  } else {
    // With an empty list, a preselected name may still yield a catalogue. construido remembers
    // that this data was created here and is not part of the list, so it is freed separately
    // below; elegido alone could also point to a list element, which must not be freed there.
    const std::string nombre = BuscaCatalogoPreseleccionado();
    if (!nombre.empty())
      elegido = construido = CreaDatosCatalogoDesdeNombre(nombre.c_str(), ObtenIniCatalogos());
  }
  // Skipped when the choice is already the working catalogue. It has to run before construido is
  // freed, because elegido may be that same object, and before RellenaCatalogos, which selects the
  // row of the working catalogue.
  if (elegido && elegido->catalogo && !MismoNombre(elegido->catalogo->nombre.c_str(), ObtenCatalogoTrabajo()))
    PonCatalogoDefecto(elegido);
  LiberaDatosCatalogo(construido);
  RellenaCatalogos();

  edDirProyectos->setText(QString::fromUtf8(ObtenDirProyectos()));
  // Lets the user read a path that is too long for the box.
  edDirProyectos->setToolTip(edDirProyectos->text());
  TraduceTextos();

  // The frames' buttons go through this window's zone logic.
  QObject::disconnect(framePortadaInforme->bitbtModif, nullptr, framePortadaInforme, nullptr);
  // The frame's own connections are removed because the handlers below call the same frame methods
  // themselves; with both in place a click would run them twice.
  QObject::disconnect(framePortadaInforme->bitbtAceptar, nullptr, framePortadaInforme, nullptr);
  QObject::disconnect(framePortadaInforme->bitbtCancelar, nullptr, framePortadaInforme, nullptr);
  QObject::disconnect(framePortadaInforme->bitbtBorrarLogo, nullptr, framePortadaInforme, nullptr);
  // The member pointer m is captured by value, as the connection outlives this constructor.
  auto conecta = [this](QPushButton *b, void (TFormConfigOrbel::*m)()) {
    connect(b, &QPushButton::clicked, this, ManejadorProtegido(this, [this, m] { (this->*m)(); }));
  };
  conecta(framePortadaInforme->bitbtModif, &TFormConfigOrbel::FramePortadaInformebitbtModifClick);
  conecta(framePortadaInforme->bitbtAceptar, &TFormConfigOrbel::framePortadaInformebitbtAceptarClick);
  conecta(framePortadaInforme->bitbtCancelar, &TFormConfigOrbel::framePortadaInformebitbtCancelarClick);
  conecta(framePortadaInforme->bitbtBorrarLogo, &TFormConfigOrbel::framePortadaInformebitbtBorrarLogoClick);
  // The objective frames report their buttons through callbacks instead of signals, so assigning
  // one is enough and nothing has to be disconnected.
  frameTodasNormativas->FrameObjIlum->alPulsarModificar = [this] { FrameObjIlumbitbtModifClick(); };
  frameTodasNormativas->FrameObjIlum->alPulsarAceptar = [this] { FrameObjIlumbitbtAceptarClick(); };
  frameTodasNormativas->FrameObjIlum->alPulsarCancelar = [this] { FrameObjIlumbitbtCancelarClick(); };
  frameTodasNormativas->FrameObjSennal->alPulsarModificar = [this] { FrameObjSennalbitbtModifClick(); };
  frameTodasNormativas->FrameObjSennal->alPulsarAceptar = [this] { FrameObjSennalbitbtAceptarClick(); };
  frameTodasNormativas->FrameObjSennal->alPulsarCancelar = [this] { FrameObjSennalbitbtCancelarClick(); };
  QObject::disconnect(frameTodasNormativas->bitbtBorrarSennal, &QPushButton::clicked, frameTodasNormativas,
                      nullptr);
  conecta(frameTodasNormativas->bitbtBorrarSennal,
          &TFormConfigOrbel::frameTodasNormativasbitbtBorrarSennalClick);
  // activated is emitted when the user picks a row, not by setCurrentIndex, so filling the combo
  // does not trigger a change of catalogue.
  connect(cbCatalogos, &QComboBox::activated, this,
          ManejadorProtegido(this, [this] { cbCatalogosChange(); }));
  conecta(bitbtCambiarDirProy, &TFormConfigOrbel::bitbtCambiarDirProyClick);
  conecta(bitbtConfigGeneral, &TFormConfigOrbel::bitbtConfigGeneralClick);
  conecta(bitbtCerrar, &TFormConfigOrbel::bitbtCerrarClick);
}

TFormConfigOrbel::~TFormConfigOrbel() { ListaDestruye(catalogos_); }

// Fills the combo from the last element to the first and selects the working catalogue.
// cbCatalogosChange relies on this order.
void TFormConfigOrbel::RellenaCatalogos() {
  cbCatalogos->clear();
  const int32_t n = ListaObtenNumElementos(catalogos_);
  int seleccion = 0;
  for (int32_t i = n; i >= 1; --i) {
    auto *d = static_cast<DatosCatalogo *>(ListaObtenElemento(catalogos_, i));
    const std::string &descripcion = d->catalogo->descripcion;
    cbCatalogos->addItem(QString::fromUtf8(descripcion.empty() ? TextoCadena(342) : descripcion));
    // Element i lands on row n - i: with n = 4, element 3 is row 1. If no name matches, row 0
    // stays selected.
    if (MismoNombre(d->catalogo->nombre.c_str(), ObtenCatalogoTrabajo())) seleccion = n - i;
  }
  // Keeps the combo from being empty; cbCatalogosChange ignores this row because n is 0.
  if (n <= 0) cbCatalogos->addItem(Texto(352));
  cbCatalogos->setCurrentIndex(seleccion);
}

// Does not touch the combo, whose texts for a missing description or an empty list are set by
// RellenaCatalogos.
void TFormConfigOrbel::TraduceTextos() {
  setWindowTitle(Texto(991));
  lbTitParaProyNuevos->setText(Texto(992));
  lbCatalogoDef->setText(Texto(993));
  lbDirProyectos->setText(Texto(994));
  bitbtCambiarDirProy->setToolTip(Texto(995));
  bitbtConfigGeneral->setText(Texto(996));
  bitbtCerrar->setText(Texto(487));
  frameTodasNormativas->TraduceTextos();
}

// Locks or unlocks the buttons that would start another edit or change the objectives lists while
// a zone is being edited. Accept and cancel are not in the list, as the edit in progress needs
// them.
void TFormConfigOrbel::ActivaZonas(bool activa) {
  TFrameTodasNormativas *f = frameTodasNormativas;
  // The button with the focus is left as it is, since Qt moves the focus elsewhere when a focused
  // widget is disabled.
  QWidget *foco = QApplication::focusWidget();
  for (QWidget *w :
       {static_cast<QWidget *>(framePortadaInforme->bitbtModif),
        static_cast<QWidget *>(f->FrameObjIlum->bitbtModif), static_cast<QWidget *>(f->bitbtNuevoIlum),
        static_cast<QWidget *>(f->bitbtBorrarIlum), static_cast<QWidget *>(f->bitbtGuardarPorDefectoIlum),
        static_cast<QWidget *>(f->FrameObjSennal->bitbtModif), static_cast<QWidget *>(f->bitbtNuevoSennal),
        static_cast<QWidget *>(f->bitbtBorrarSennal),
        static_cast<QWidget *>(f->bitbtGuardarPorDefectoSennal)})
    if (w != foco) w->setEnabled(activa);
}

void TFormConfigOrbel::FramePortadaInformebitbtModifClick() {
  const QRect r = framePortadaInforme->geometry();
  // A frame at (4, 4) measuring 300 x 200 gets a border at (1, 1) measuring 306 x 206. It is
  // worked out at each click because the layout may have resized the frame.
  shBordeIzdo->setGeometry(r.adjusted(-3, -3, 3, 3));
  shBordeIzdo->show();
  // Put beneath the frame, so that just the 3-pixel rim shows; on top it would cover the fields.
  shBordeIzdo->lower();
  framePortadaInforme->bitbtModifClick();
  ActivaZonas(false);
}

void TFormConfigOrbel::framePortadaInformebitbtAceptarClick() {
  (void)framePortadaInforme->GuardaEnConfiguracion(); // a logo that was not stored is reported there
  // The data is stored above, before the frame leaves its edit mode. Unlike the objectives, the
  // cover has no validity check, so the zones are unlocked in any case.
  framePortadaInforme->bitbtAceptarClick();
  shBordeIzdo->hide();
  ActivaZonas(true);
}

void TFormConfigOrbel::framePortadaInformebitbtCancelarClick() {
  framePortadaInforme->bitbtCancelarClick();
  shBordeIzdo->hide();
  ActivaZonas(true);
}

// Just forwards to the frame. Border and zones stay as they are, so an edit in progress goes on.
void TFormConfigOrbel::framePortadaInformebitbtBorrarLogoClick() {
  framePortadaInforme->bitbtBorrarLogoClick();
}

void TFormConfigOrbel::cbCatalogosChange() {
  const int32_t n = ListaObtenNumElementos(catalogos_);
  const int i = cbCatalogos->currentIndex();
  // Nothing to do for the placeholder row, for no selection, or when there are fewer than two rows
  // to choose from.
  if (n <= 0 || i < 0 || cbCatalogos->count() < 2 || i >= n) return;
  // The reverse of RellenaCatalogos: with n = 4, row 1 is element 3.
  auto *d = static_cast<DatosCatalogo *>(ListaObtenElemento(catalogos_, n - i));
  // Picking the current catalogue again changes nothing. At most the first 255 characters of the
  // name are compared.
  if (d && d->catalogo && !MismoNombre(d->catalogo->nombre.substr(0, 255).c_str(), ObtenCatalogoTrabajo()))
    PonCatalogoDefecto(d);
}

void TFormConfigOrbel::bitbtCambiarDirProyClick() {
  PonTextosDialogoDirectorio(TextoCadena(152), TextoCadena(153), TextoCadena(154), TextoCadena(155),
                             TextoCadena(156));
  // Every path leaves by a break, so the folder picker appears once per click and control reaches
  // the refresh below.
  for (;;) {
    const char *elegida = EligeDirectorio(nullptr, this, ObtenDirProyectos());
    if (!elegida) break;
    // Copied, so the later calls do not depend on how long the returned pointer stays valid.
    const std::string carpeta = elegida;
    const std::string motivo = MotivoRechazoDirProyectos(carpeta);
    // An empty reason means the folder is accepted; otherwise the reason is shown in the dialog
    // further down.
    if (motivo.empty()) {
      // 0 means the folder is now in use; just then is it written to the user INI and confirmed to
      // the user.
      if (PonDirProyectos(carpeta.c_str()) == 0) {
        if (GestorFichConfig *ini = ObtenIniUsuario())
          (void)ini->EscribeValor("QORVE", "DIRPROYECTOS", carpeta.c_str()); // the folder is in use anyway
        (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(157), carpeta.c_str()), TextoCadena(152), MB_OK);
      }
      break;
    }
    TFormDirProyNoValidoCambiar dialogo(this, carpeta.c_str(), motivo.c_str());
    const int r = dialogo.exec();
    if (r == DIR_PROY_CERRAR_ORBEL) TerminaPrograma(0);
    break; // 1: the dialog stored the folder it chose; 2: nothing changes
  }
  // Read back from the program instead of using carpeta, because the folder may have been refused,
  // or replaced by the one chosen in the second dialog.
  edDirProyectos->setText(QString::fromUtf8(ObtenDirProyectos()));
  edDirProyectos->setToolTip(edDirProyectos->text());
}

void TFormConfigOrbel::FrameObjIlumbitbtModifClick() {
  frameTodasNormativas->FrameObjIlumbitbtModifClick();
  ActivaZonas(false);
}

// The frame handles the accept first; its values and name are then tested here, because a refused
// accept leaves the edit open. In that case the other zones must stay locked until the data is
// corrected or the edit is cancelled.
void TFormConfigOrbel::FrameObjIlumbitbtAceptarClick() {
  frameTodasNormativas->FrameObjIlumbitbtAceptarClick();
  const TFrameObj *f = frameTodasNormativas->FrameObjIlum;
  if (f->SonValoresCorrectos() && f->EsNombreCorrecto()) ActivaZonas(true);
}

void TFormConfigOrbel::FrameObjIlumbitbtCancelarClick() {
  frameTodasNormativas->FrameObjIlumbitbtCancelarClick();
  // Cancelling needs no check, so the zones are unlocked at once.
  ActivaZonas(true);
}

void TFormConfigOrbel::FrameObjSennalbitbtModifClick() {
  const std::string nombre = NombreSennalMostrada(*frameTodasNormativas);
  // The entry for no signage objective cannot be edited. Returning here, before the frame opens
  // its edit, leaves the zones unlocked.
  if (ComparaSinCaso(nombre.c_str(), TextoCadena(1400)) == 0) {
    (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(1570), TextoCadena(1400)), TextoCadena(31),
                             MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  frameTodasNormativas->FrameObjSennalbitbtModifClick();
  ActivaZonas(false);
}

void TFormConfigOrbel::FrameObjSennalbitbtAceptarClick() {
  frameTodasNormativas->FrameObjSennalbitbtAceptarClick();
  const TFrameObjSenalizacion *f = frameTodasNormativas->FrameObjSennal;
  // The same rule as for lighting: wrong values or a wrong name keep the edit open and the other
  // zones locked.
  if (f->SonValoresCorrectos() && f->EsNombreCorrecto()) ActivaZonas(true);
}

void TFormConfigOrbel::FrameObjSennalbitbtCancelarClick() {
  frameTodasNormativas->FrameObjSennalbitbtCancelarClick();
  ActivaZonas(true);
}

void TFormConfigOrbel::frameTodasNormativasbitbtBorrarSennalClick() {
  const std::string nombre = NombreSennalMostrada(*frameTodasNormativas);
  if (ComparaSinCaso(nombre.c_str(), "Ninguna") == 0) {
    (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(1571), TextoCadena(1400)), TextoCadena(31),
                             MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Deleting opens no edit, so ActivaZonas is not involved.
  frameTodasNormativas->bitbtBorrarSennalClick();
}

void TFormConfigOrbel::bitbtConfigGeneralClick() {
  TFormCongifGeneral vista(this);
  // Centred before exec(), which returns once the dialog has been closed.
  CentraVentana(&vista, this);
  vista.exec();
}

// Catalogue and folder were applied when they were chosen and the cover when it was accepted, so
// nothing is left to save here.
void TFormConfigOrbel::bitbtCerrarClick() { done(QDialog::Rejected); }

// Sends Enter and Escape to the zone being edited, as accept and cancel. With no edit open both
// close the window, so during an edit a first Escape cancels it and a second one closes.
void TFormConfigOrbel::keyPressEvent(QKeyEvent *evento) {
  (void)ProtegeManejador(this, [&] { // a fault is reported by the guard itself
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    const bool escape = evento->key() == Qt::Key_Escape;
    // Other keys keep QDialog's usual handling.
    if (!enter && !escape) {
      QDialog::keyPressEvent(evento);
      return;
    }
    TFrameTodasNormativas *f = frameTodasNormativas;
    // isHidden reports the border's own hide() and show(), whatever the state of its parents. The
    // cover is tested first, then lighting, then signage; ActivaZonas keeps them from being edited
    // together.
    if (!shBordeIzdo->isHidden())
      enter ? framePortadaInformebitbtAceptarClick() : framePortadaInformebitbtCancelarClick();
    else if (f->BordeIluminacionVisible())
      enter ? FrameObjIlumbitbtAceptarClick() : FrameObjIlumbitbtCancelarClick();
    else if (f->BordeSennalizacionVisible())
      enter ? FrameObjSennalbitbtAceptarClick() : FrameObjSennalbitbtCancelarClick();
    else
      bitbtCerrarClick();
  });
}
