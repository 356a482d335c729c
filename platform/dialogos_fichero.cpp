/*
 * Asks for folders and files, through Qt or through a test hook, and hands back C strings that
 * stay owned by this code. Both kinds of dialog work alike: the request is gathered in a
 * description, the hook or Qt produces an answer, and the answer becomes the stored result. Folder
 * dialogs keep their texts and result in variables shared by the whole program, so the texts have
 * to be set before the dialog is asked for. File dialogs keep their result and last folder in each
 * DLGFichero object.
 */
#include "platform/dialogos_fichero.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>

#include <cstdlib>
#include <optional>

namespace {
GanchoDialogo g_ganchoDialogo;
// Filled only while a hook answers; dialogs shown through Qt are not added.
std::vector<DialogoMostrado> g_mostrados;

struct TextosDirectorio {
  std::string titulo, unidades, directorios, etiquetaNombre, nombreInicial, aceptar, cancelar;
};
// One set serves both folder dialogs, so the setter called last decides the texts whichever dialog
// follows.
TextosDirectorio g_textos;
// Owns the characters behind the pointer returned to the caller, which is why it outlives the
// function.
std::optional<std::string> g_resultadoDirectorio;
std::string g_nombreNuevo; // the name typed in the last create dialog

// Null becomes "", since building a std::string from a null pointer is undefined.
std::string Texto(const char *t) { return t ? t : ""; }

// Widgets need a QApplication; with no application object, or only a QCoreApplication, the dialogs
// are skipped and the answer stays "not accepted".
bool HayInterfaz() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

// "/planos/a.dxf" gives "/planos", "/a.dxf" gives "/" rather than an empty text, and a bare
// "a.dxf" gives "".
std::string CarpetaDeRuta(const std::string &ruta) {
  const size_t barra = ruta.find_last_of('/');
  if (barra == std::string::npos) return std::string();
  return barra == 0 ? std::string("/") : ruta.substr(0, barra);
}

// Qt wants patterns separated by spaces inside parentheses and filters separated by ";;": "Planos
// DXF" with "*.dxf;*.DXF" becomes "Planos DXF (*.dxf *.DXF)".
QString FiltrosQt(const std::vector<FiltroFichero> &filtros) {
  QStringList lista;
  for (const auto &f : filtros) {
    QString patron = QString::fromStdString(f.patron);
    patron.replace(';', ' ');
    lista << QString::fromStdString(f.descripcion) + QStringLiteral(" (") + patron + QStringLiteral(")");
  }
  return lista.join(QStringLiteral(";;"));
}

// Common path of both folder dialogs; `crear` adds the question for a new name. Returns null
// unless the answer was accepted.
const char *EjecutaDirectorio(bool crear, HVentana propietario, const char *carpetaInicial) {
  g_resultadoDirectorio.reset();
  // Cleared at the start, so that after a cancel the name of an earlier dialog is not reported.
  g_nombreNuevo.clear();
  DialogoMostrado d;
  d.tipo = crear ? TipoDialogo::CrearDirectorio : TipoDialogo::Directorio;
  d.titulo = g_textos.titulo;
  d.carpetaInicial = carpetaInicial ? carpetaInicial : QDir::currentPath().toStdString();
  d.nombrePorDefecto = g_textos.nombreInicial;
  // The Qt dialogs below use only the title, the name label and the initial name; the other texts
  // are just passed on in the description.
  d.textos = {g_textos.unidades, g_textos.directorios, g_textos.etiquetaNombre, g_textos.aceptar,
              g_textos.cancelar};
  RespuestaDialogo r;
  if (g_ganchoDialogo) {
    r = g_ganchoDialogo(d);
    // Recorded after the hook returns, so a hook that reads the list sees only the earlier
    // dialogs.
    g_mostrados.push_back(d);
  } else if (HayInterfaz()) {
    QString carpeta = QFileDialog::getExistingDirectory(static_cast<QWidget *>(propietario),
                                                        QString::fromStdString(d.titulo),
                                                        QString::fromStdString(d.carpetaInicial));
    // Qt reports a cancelled folder dialog as an empty string.
    r.aceptado = !carpeta.isEmpty();
    r.ruta = carpeta.toStdString();
    // The name is asked for only once a parent folder is chosen, and cancelling this second
    // question cancels the whole dialog.
    if (r.aceptado && crear) {
      bool ok = false;
      QString nombre =
          QInputDialog::getText(static_cast<QWidget *>(propietario), QString::fromStdString(d.titulo),
                                QString::fromStdString(g_textos.etiquetaNombre), QLineEdit::Normal,
                                QString::fromStdString(g_textos.nombreInicial), &ok);
      r.aceptado = ok;
      r.nombreNuevo = nombre.toStdString();
    }
  }
  if (!r.aceptado) return nullptr;
  std::string resultado = r.ruta;
  // Kept exactly as typed, apart from the joined path, so the caller can examine the name alone.
  if (crear) g_nombreNuevo = r.nombreNuevo;
  if (crear && !r.nombreNuevo.empty()) {
    // Avoids a doubled slash at the root: "/" with "nueva" gives "/nueva", and "/planos" with
    // "nueva" gives "/planos/nueva". With an empty name the chosen folder is returned unchanged.
    if (resultado.empty() || resultado.back() != '/') resultado += '/';
    resultado += r.nombreNuevo;
  }
  g_resultadoDirectorio = resultado;
  return g_resultadoDirectorio->c_str();
}
} // namespace

void PonTextosDialogoDirectorio(const char *titulo, const char *etiquetaUnidades,
                                const char *etiquetaDirectorios, const char *textoAceptar,
                                const char *textoCancelar) {
  // The whole set is replaced, which also empties the name label and initial name left by the
  // other setter.
  g_textos =
      TextosDirectorio{Texto(titulo),       Texto(etiquetaUnidades), Texto(etiquetaDirectorios), "", "",
                       Texto(textoAceptar), Texto(textoCancelar)};
}

void PonTextosDialogoCrearDirectorio(const char *titulo, const char *etiquetaUnidades,
                                     const char *etiquetaDirectorios, const char *etiquetaNombreNuevo,
                                     const char *nombreNuevoInicial, const char *textoAceptar,
                                     const char *textoCancelar) {
  g_textos = TextosDirectorio{Texto(titulo),
                              Texto(etiquetaUnidades),
                              Texto(etiquetaDirectorios),
                              Texto(etiquetaNombreNuevo),
                              Texto(nombreNuevoInicial),
                              Texto(textoAceptar),
                              Texto(textoCancelar)};
}

const char *EligeDirectorio(void *, HVentana propietario, const char *carpetaInicial) {
  return EjecutaDirectorio(false, propietario, carpetaInicial);
}

const char *EligeCreaDirectorio(void *, HVentana propietario, const char *carpetaInicial) {
  return EjecutaDirectorio(true, propietario, carpetaInicial);
}

const char *ObtenNombreNuevoDirectorio() { return g_nombreNuevo.c_str(); }

// The last character serves as separator, so the text must end with it. Null or empty text gives
// no filters, which also keeps back() off an empty string.
std::vector<FiltroFichero> LeeFiltrosFichero(const char *filtro) {
  std::vector<FiltroFichero> filtros;
  if (!filtro || !*filtro) return filtros;
  const std::string texto = filtro;
  const char separador = texto.back();
  std::vector<std::string> partes;
  size_t inicio = 0;
  for (size_t i = 0; i < texto.size(); ++i)
    if (texto[i] == separador) {
      // Each separator closes a part, including the final one, so no remainder is left after the
      // loop.
      partes.push_back(texto.substr(inicio, i - inicio));
      inicio = i + 1;
    }
  // Parts are taken in pairs and a description without a pattern is dropped: "A|*.a|B|" has three
  // parts and yields one filter.
  for (size_t i = 0; i + 1 < partes.size(); i += 2) filtros.push_back({partes[i], partes[i + 1]});
  return filtros;
}

const char *DLGFichero::Abrir(const char *titulo, const char *filtro) {
  return Ejecuta(0, nullptr, titulo, nullptr, filtro, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP);
}

// A null folder falls back to that of this object's last accepted file, or to the home folder
// before there is one.
const char *DLGFichero::AbrirConOpciones(const char *carpetaInicial, const char *titulo, const char *filtro,
                                         uint32_t opciones) {
  return Ejecuta(0, carpetaInicial, titulo, nullptr, filtro, opciones);
}

const char *DLGFichero::Guardar(const char *carpetaInicial, const char *titulo, const char *nombrePorDefecto,
                                const char *filtro) {
  return Ejecuta(1, carpetaInicial, titulo, nombrePorDefecto, filtro, OFN_OVERWRITEPROMPT | OFN_SHOWHELP);
}

// `tipo` 0 opens and 1 saves. The arguments are copied into the description before ruta_ changes,
// so a path returned earlier by this object may be passed in again.
const char *DLGFichero::Ejecuta(int tipo, const char *carpetaInicial, const char *titulo, const char *nombre,
                                const char *filtro, uint32_t opciones) {
  DialogoMostrado d;
  d.tipo = tipo == 0 ? TipoDialogo::AbrirFichero : TipoDialogo::GuardarFichero;
  d.titulo = Texto(titulo);
  if (carpetaInicial)
    d.carpetaInicial = carpetaInicial;
  else if (tipo == 1)
    d.carpetaInicial = Texto(std::getenv("HOME")); // the user's profile folder
  else
    d.carpetaInicial = carpetaInicial_.empty() ? QDir::homePath().toStdString() : carpetaInicial_;
  d.nombrePorDefecto = Texto(nombre);
  d.filtros = LeeFiltrosFichero(filtro);
  d.opciones = opciones;

  RespuestaDialogo r;
  if (g_ganchoDialogo) {
    r = g_ganchoDialogo(d);
    g_mostrados.push_back(d);
  } else if (HayInterfaz()) {
    QFileDialog dialogo(nullptr, QString::fromStdString(d.titulo), QString::fromStdString(d.carpetaInicial),
                        FiltrosQt(d.filtros));
    if (tipo == 0) {
      dialogo.setAcceptMode(QFileDialog::AcceptOpen);
      // OFN_FILEMUSTEXIST and OFN_OVERWRITEPROMPT are the flags that alter the Qt dialog; the rest
      // travel only in the description.
      dialogo.setFileMode((opciones & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else {
      dialogo.setAcceptMode(QFileDialog::AcceptSave);
      dialogo.setFileMode(QFileDialog::AnyFile);
      // Qt confirms overwriting by default, so the question has to be switched off when the flag
      // is absent.
      if (!(opciones & OFN_OVERWRITEPROMPT)) dialogo.setOption(QFileDialog::DontConfirmOverwrite);
      if (!d.nombrePorDefecto.empty()) dialogo.selectFile(QString::fromStdString(d.nombrePorDefecto));
    }
    if (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty()) {
      r.aceptado = true;
      r.ruta = dialogo.selectedFiles().first().toStdString();
    }
  }
  // Leaving here keeps the previous path and folder, so a cancel does not disturb the next
  // dialog's starting point.
  if (!r.aceptado || r.ruta.empty()) return nullptr;
  ruta_ = r.ruta;
  const size_t barra = ruta_.find_last_of('/');
  titulo_ = barra == std::string::npos ? ruta_ : ruta_.substr(barra + 1);
  // Updated after saving as well as opening, so a later Abrir starts in the folder last used for
  // either.
  carpetaInicial_ = CarpetaDeRuta(ruta_);
  // The pointer belongs to this object and is valid until its next accepted dialog or its
  // destruction.
  return ruta_.c_str();
}

void PonGanchoDialogo(GanchoDialogo gancho) { g_ganchoDialogo = std::move(gancho); }
const std::vector<DialogoMostrado> &ObtenDialogosMostrados() { return g_mostrados; }
void LimpiaDialogosMostrados() { g_mostrados.clear(); }
