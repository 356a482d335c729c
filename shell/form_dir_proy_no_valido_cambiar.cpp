/*
 * Judges whether a folder can hold the projects, words the refusal and runs the dialog that asks
 * for another one. MotivoRechazoDirProyectos checks the name's encoding and then probes the
 * folder, and MensajeDirProyectosNoValido turns the probe's code into text. A refused choice
 * leaves the dialog open with the new reason; an accepted one is set for the running program,
 * offered to the INI and confirmed before the dialog ends. Whether a main window exists at
 * construction decides which closing button is shown, and so what reject() returns.
 */
#include "shell/form_dir_proy_no_valido_cambiar.h"
#include "core/protege_manejador.h"

#include "core/comprueba_dir_escribible.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/tabla_cadenas.h"
#include "core/texto_error_sistema.h"
#include "core/texto_nombrado.h"
#include "platform/caja_mensaje.h"
#include "platform/codificacion.h"
#include "platform/dialogos_fichero.h"
#include "platform/formato.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr size_t kMaxTexto = 1023;

// At most kMaxTexto bytes, cut before a UTF-8 continuation byte.
std::string AcortaTexto(const char *texto) {
  // Null becomes an empty text, since a std::string cannot be built from a null pointer.
  std::string s = texto ? texto : "";
  if (s.size() <= kMaxTexto) return s;
  // s[n] is the first byte left out. If it continues a character, the cut moves back to that
  // character's lead byte: with a two-byte character at positions 1022 and 1023, n drops to 1022
  // and the whole character goes.
  size_t n = kMaxTexto;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

// Visibility is not tested, so a main window that has been created but not yet shown counts too.
bool HayVentanaPrincipal() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow *>(w)) return true;
  return false;
}

} // namespace

std::string MensajeDirProyectosNoValido(int resultado, const std::string &carpeta, const std::error_code &causa) {
  int cadena;
  switch (resultado) {
  case DIR_NO_EXISTE:
    // With no folder to name, string 501 is returned as it stands, without formatting.
    if (carpeta.empty()) return TextoCadena(501);
    cadena = 308;
    break;
  case DIR_FALLO_FICHERO: cadena = 310; break;
  case DIR_NO_ES_CARPETA: cadena = 311; break;
  case DIR_FALLO_CREAR_CARPETA: cadena = 312; break;
  case DIR_FALLO_BORRAR_CARPETA: cadena = 313; break;
  default: cadena = 314; break;
  }
  // The table string is the format and the folder its only argument, so translations of these
  // strings must not add further placeholders.
  std::string texto = FormateaC(TextoCadena(cadena), carpeta.c_str());
  // A full disk is said as such: the probe's file cannot be written for want of space.
  if (EsDiscoLleno(causa)) texto += "\n\n" + TextoErrorSistema(causa);
  return texto;
}

// The encoding check comes first, so a name that fails it is never probed and gets its own
// message.
std::string MotivoRechazoDirProyectos(const std::string &carpeta) {
  if (!EsUtf8Valido(carpeta))
    // Shown with its bytes read as the older Windows code page, the likeliest author of such a name.
    return FormateaC(
        TextoNombrado("DIR_PROYECTOS_NO_UTF8",
                      "El Directorio de Proyectos:\n\n\"%s\"\n\nno es válido porque su nombre no se "
                      "puede guardar en la configuración: tiene caracteres que no están en "
                      "UTF-8.\n\nElija otro directorio o cambie el nombre de la carpeta."),
        TextoExternoAUtf8(carpeta).c_str());
  std::error_code causa;
  const int resultado = CompruebaDirEscribible(carpeta, causa);
  return resultado == DIR_ESCRIBIBLE ? std::string() : MensajeDirProyectosNoValido(resultado, carpeta, causa);
}

// Both texts are copied, each cut to the limit, so the caller's pointers need not outlive the
// constructor.
TFormDirProyNoValidoCambiar::TFormDirProyNoValidoCambiar(QWidget *propietario, const char *carpeta,
                                                         const char *mensaje)
    : QDialog(propietario), carpeta_(AcortaTexto(carpeta)), mensaje_(AcortaTexto(mensaje)) {
  setObjectName(QStringLiteral("FormDirProyNoValidoCambiar"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  PonFondoPanel(this);
  setFont(FuentePrograma());

  lbTexto = new QLabel(this);
  lbTexto->setObjectName(QStringLiteral("lbTexto"));
  lbTexto->setWordWrap(true);
  lbTexto->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A folder name may contain something like "<b>"; plain text shows it literally, where Qt's
  // automatic detection could take it for markup.
  lbTexto->setTextFormat(Qt::PlainText);
  bitbtCambiarDir = new QPushButton(this);
  bitbtCambiarDir->setObjectName(QStringLiteral("bitbtCambiarDir"));
  bitbtCerrar = new QPushButton(this);
  bitbtCerrar->setObjectName(QStringLiteral("bitbtCerrar"));
  bitbtCancelar = new QPushButton(this);
  bitbtCancelar->setObjectName(QStringLiteral("bitbtCancelar"));
  // Qt makes push buttons in a dialog auto-default; with that off, there is no default button for
  // Enter to press.
  for (QPushButton *b : {bitbtCambiarDir, bitbtCerrar, bitbtCancelar}) b->setAutoDefault(false);

  auto *columna = new QVBoxLayout(this);
  columna->setContentsMargins(12, 12, 12, 12);
  columna->setSpacing(12);
  columna->addWidget(lbTexto, 1);
  auto *fila = new QHBoxLayout;
  fila->addStretch(1);
  fila->addWidget(bitbtCambiarDir);
  // Only one of the two is shown; the one shown takes the same place in the row.
  fila->addWidget(bitbtCerrar);
  fila->addWidget(bitbtCancelar);
  fila->addStretch(1);
  columna->addLayout(fila);

  connect(bitbtCambiarDir, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCambiarDirClick(); }));
  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtCerrarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));

  // Decided once, here: a main window created later does not change the buttons of this dialog.
  const bool principal = HayVentanaPrincipal();
  bitbtCerrar->setVisible(!principal);
  bitbtCancelar->setVisible(principal);

  // The texts must be in place before adjustSize, which measures them. The last resize only
  // restores the minimum: a fitted size of 400 x 100 becomes 400 x 129.
  TraduceTextos();
  lbTexto->setMinimumWidth(329);
  resize(353, 129);
  adjustSize();
  if (width() < 353 || height() < 129) resize(std::max(width(), 353), std::max(height(), 129));
}

// The reason is put back from mensaje_ as stored, so it stays in the language it was composed in
// while the title and buttons follow the current one.
void TFormDirProyNoValidoCambiar::TraduceTextos() {
  setWindowTitle(Texto(8));
  bitbtCambiarDir->setText(Texto(926));
  bitbtCerrar->setText(Texto(927));
  bitbtCancelar->setText(Texto(488));
  lbTexto->setText(QString::fromStdString(mensaje_));
}

void TFormDirProyNoValidoCambiar::bitbtCerrarClick() { done(DIR_PROY_CERRAR_ORBEL); }

void TFormDirProyNoValidoCambiar::bitbtCancelarClick() { done(DIR_PROY_CANCELADO); }

// isVisibleTo tells whether the button would show along with the dialog, so the answer holds even
// while the dialog itself is hidden.
void TFormDirProyNoValidoCambiar::reject() {
  // The close box and Escape do what the button shown does: at start-up there is no going on
  // without a projects folder.
  done(bitbtCerrar->isVisibleTo(this) ? DIR_PROY_CERRAR_ORBEL : DIR_PROY_CANCELADO);
}

void TFormDirProyNoValidoCambiar::bitbtCambiarDirClick() {
  // The dialog stays up under the folder chooser: hiding a dialog ends its modal loop.
  PonTextosDialogoDirectorio(TextoCadena(152), TextoCadena(153), TextoCadena(154), TextoCadena(155),
                             TextoCadena(156));
  const char *elegida = EligeDirectorio(nullptr, this, ObtenDirProyectos());
  // Leaving the chooser without a folder ends this dialog too, and the projects folder stays as it
  // was.
  if (!elegida) {
    done(DIR_PROY_CANCELADO);
    return;
  }
  const std::string carpeta = AcortaTexto(elegida);
  const std::string motivo = MotivoRechazoDirProyectos(carpeta);
  if (!motivo.empty()) {
    // The refused folder is kept along with its reason, so ObtenCarpeta and ObtenMensaje agree.
    // Only the result DIR_PROY_ELEGIDO tells that a folder was accepted.
    carpeta_ = carpeta;
    mensaje_ = AcortaTexto(motivo.c_str());
    lbTexto->setText(QString::fromStdString(mensaje_));
    adjustSize();
    return;
  }
  carpeta_ = carpeta;
  PonDirProyectos(carpeta.c_str());
  // The folder holds for this run even when the INI cannot keep it; the next start then asks again.
  if (GestorFichConfig *ini = ObtenIniUsuario())
    (void)ini->EscribeValor("QORVE", "DIRPROYECTOS", carpeta.c_str());
  MuestraCajaMensaje(this, FormateaC(TextoCadena(157), carpeta.c_str()), TextoCadena(152), MB_OK);
  done(DIR_PROY_ELEGIDO);
}
