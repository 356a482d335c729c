/*
 * Fills a two-column grid with bold titles and selectable values, all read in the constructor, so
 * the dialog shows a snapshot taken when it is created. The catalogue link is refreshed first,
 * because many of the rows query it. AnnadeFila appends each row and gives the value label the
 * object name that TextoValor later searches for. The button and the closing keys all end in
 * BitBtn1Click, which finishes with Rejected.
 */
#include "shell/form_congif_general.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/gestor_fich_config.h"
#include "core/proyecto.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "platform/carpetas_sistema.h"
#include "interfaz/textos_interfaz.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Without a user INI, or when the reading is empty, the row shows string 274 in place of a blank.
std::string ValorIni(const char *clave) {
  const GestorFichConfig *ini = ObtenIniUsuario();
  const std::string valor = ini ? ini->LeeValor("QORVE", clave, 1023) : std::string();
  return valor.empty() ? TextoCadena(274) : valor;
}

// Null and empty are tested before a path is built from the pointer. The error_code overload keeps
// a file system failure from throwing; such a failure counts as not existing.
bool ExisteCarpeta(const char *ruta) {
  std::error_code ec;
  return ruta && *ruta && fs::exists(ruta, ec);
}

} // namespace

TFormCongifGeneral::TFormCongifGeneral(QWidget *propietario) : QDialog(propietario) {
  setObjectName(QStringLiteral("FormCongifGeneral"));
  setWindowTitle(Texto(778));
  setStyleSheet(QStringLiteral("QDialog#FormCongifGeneral { background: rgb(220, 224, 226); }"));
  RefrescaEnlaceCatalogo(ObtenIniCatalogos());

  rejilla_ = new QGridLayout;
  rejilla_->setHorizontalSpacing(12);
  rejilla_->setVerticalSpacing(8);
  rejilla_->setColumnMinimumWidth(1, 300);

  AnnadeFila(779, "lbUbicacion", ValorIni("PROGQORVE"), true);
  AnnadeFila(780, "lbVersion", ValorIni("VERSION"), false);
  AnnadeFila(781, "lbDirProg", ValorIni("DIRQORVE"), true);
  AnnadeFila(782, "lbDirProy", ValorIni("DIRPROYECTOS"), true);
  AnnadeFila(783, "lbDirTemporal", ValorIni("DIRTEMP"), true);
  AnnadeFila(1221, "lbFichConfig", ValorIni("FICHEROCONFIG"), true);
  AnnadeFila(785, "lbFichExportacion", ValorIni("FICHEROEXPORT"), true);
  AnnadeFila(786, "lbProgCatalogo",
             EsCatalogoDisponible() ? std::string(ObtenProgramaCatalogo()) : TextoCadena(352), true);
  // The catalogue's own folder is shown only if it is found on disk. Otherwise the row gives FOTO
  // under the program data folder, without checking that this one exists.
  const char *fotometrias = ObtenDirFotometriasCatalogo();
  AnnadeFila(787, "lbDistLum",
             ExisteCarpeta(fotometrias) ? std::string(fotometrias)
                                        : (ObtenCarpetaDatosPrograma() / "FOTO").string(),
             true);
  // Same choice as for photometry, but the last part of the fallback path comes from the signage
  // manager.
  const char *pictogramas = ObtenDirPictogramasCatalogo();
  AnnadeFila(
      1817, "lbPictogramas",
      ExisteCarpeta(pictogramas)
          ? std::string(pictogramas)
          : (ObtenCarpetaDatosPrograma() / ObtenGestorSennalizacion().ObtenNombreDirPictogramas()).string(),
      true);
  AnnadeFila(788, "lbPreciosCatalogo", TextoCadena(TienePreciosCatalogo() ? 353 : 354), false);
  AnnadeFila(1818, "lbDatosSennalizacion", TextoCadena(UsaTablasSennalizacionCatalogo() ? 353 : 354), false);
  AnnadeFila(789, "lbIdioma", ValorIni("IDIOMA"), true);
  std::string catalogo = ObtenNombreCatalogoTrabajo();
  const Proyecto *proyecto = ObtenProyecto();
  // The mark needs an open project whose own catalogo is unset, plus references to other
  // catalogues: "ABC" then reads "ABC (*)".
  if (proyecto && !proyecto->catalogo && HayReferenciasOtrosCatalogos()) catalogo += " (*)";
  AnnadeFila(790, "lbVersCatalogo", catalogo, true);
  const double version = ObtenVersionProgramaCatalogo();
  std::string textoVersion = TextoCadena(274);
  // Exactly -1.0 counts as no version and leaves string 274 in the row; any other number gets two
  // decimals, so 2.5 reads "2.50".
  if (version != -1.0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", version);
    textoVersion = buf;
  }
  AnnadeFila(1671, "lbVersCatalogoEXE", textoVersion, false);

  BitBtn1 = new QPushButton(Texto(487), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  connect(BitBtn1, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { BitBtn1Click(); }));
  auto *columna = new QVBoxLayout(this);
  columna->setContentsMargins(16, 16, 16, 12);
  // The grid was created without a parent; adding it here passes its ownership to the dialog's
  // layout.
  columna->addLayout(rejilla_);
  columna->addStretch();
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BitBtn1);
  columna->addLayout(botones);
  setMinimumWidth(520);
}

// Rows go in at filas_, so the order of the calls is the order on screen. Each nombre must be
// unique, or TextoValor could return another row's text.
void TFormCongifGeneral::AnnadeFila(int titulo, const char *nombre, const std::string &valor, bool conPista) {
  auto *lbTitulo = new QLabel(Texto(titulo), this);
  lbTitulo->setWordWrap(true);
  QFont negrita = lbTitulo->font();
  negrita.setBold(true);
  lbTitulo->setFont(negrita);
  lbTitulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto *lbValor = new QLabel(QString::fromUtf8(valor), this);
  lbValor->setObjectName(QString::fromLatin1(nombre));
  lbValor->setWordWrap(true);
  // The hint test below uses the same 360 pixels, so both must change together: a text 400 wide
  // gets a hint, one of exactly 360 does not.
  lbValor->setMaximumWidth(360);
  lbValor->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The hint repeats a text wider than its label.
  if (conPista && lbValor->fontMetrics().horizontalAdvance(lbValor->text()) > 360)
    lbValor->setToolTip(lbValor->text());
  rejilla_->addWidget(lbTitulo, filas_, 0);
  rejilla_->addWidget(lbValor, filas_, 1);
  ++filas_;
}

// Returns the label's full text, however it is wrapped on screen.
std::string TFormCongifGeneral::TextoValor(const char *nombre) const {
  const auto *l = findChild<QLabel *>(QString::fromLatin1(nombre));
  return l ? l->text().toStdString() : std::string();
}

void TFormCongifGeneral::BitBtn1Click() { done(QDialog::Rejected); }

void TFormCongifGeneral::keyPressEvent(QKeyEvent *evento) {
  (void)ProtegeManejador(this, [&] { // a fault is reported by the guard itself
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: BitBtn1Click(); break;
    default: QDialog::keyPressEvent(evento);
    }
  });
}
