/*
 * Runs the dialog that creates, duplicates or modifies a plan: its name, description, remarks and
 * file name. OK saves the open plan, checks both names against text rules and the PLANOS table,
 * and hands over to Modifica, Duplica or Crea according to modo_. Each of these works on the plan
 * file and the database together, and refreshes the database's copy as its last step. If one part
 * fails, the database is put back from that copy and the file operation is undone, so the two keep
 * describing the same plans. A refusal before the database work leaves the dialog open for
 * correction.
 */
#include "planeditor/form_info_plano.h"

#include "core/fichero_plano.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "core/utilidades_ficheros.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/servicios_interfaz.h"
#include "planeditor/frame_lst_planos.h"
#include "interfaz/textos_interfaz.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The nine characters Windows forbids in a file name, plus the apostrophe. The list shown with
// message 1202 names the same ten, so both must change together.
constexpr const char kCaracteresNoValidos[] = "\\/:*?\"'<>|";

// The PLANOS row of an identifier (any letter case); nothing when no row has it.
std::optional<FilaPlano> BuscaFilaPlano(const std::string &idPlano) {
  // An empty identifier would match a row whose own identifier is empty.
  if (idPlano.empty()) return std::nullopt;
  for (FilaPlano &f : LeeFilasPlanos(nullptr, "nombrePlano", true))
    if (ComparaSinCaso(f.idPlano, idPlano) == 0) return std::move(f);
  return std::nullopt;
}

// Rows of PLANOS whose column equals the value (the database's comparison), leaving the edited
// plan out in modify mode.
int32_t CuentaPlanosCon(const char *columna, const std::string &valor, uint8_t modo,
                        const std::string &idPlano) {
  if (!ModuloDatosOLEDB) return 0;
  ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
  // A column name cannot be a query parameter, so it is joined into the text and must come from a
  // literal in the code, never from the user. The value typed by the user goes in as a parameter.
  std::string sql = std::string("SELECT COUNT(*) AS n FROM PLANOS WHERE ") + columna + " = ?";
  if (modo == kModoInfoPlanoModifica) sql += " AND IdPlano <> ?";
  q.PonSQL(sql);
  // Parameters are matched to the question marks by position: the value first, then the
  // identifier. When duplicating, the source plan is counted too, so a copy needs names of its
  // own.
  q.AnnadeParametro(valor);
  if (modo == kModoInfoPlanoModifica) q.AnnadeParametro(idPlano);
  q.Abre();
  return q.EsFin() ? 0 : q.Campo("n").ComoEntero();
}

// Name, file name and description into the record, each only when it changed (any change, letter
// case included).
void CopiaTextosEnPlano(Plano *plano, const std::string &nombre, const std::string &fichero,
                        const std::string &descripcion) {
  if (plano->nombre != nombre) plano->nombre = nombre;
  if (plano->nombreFichero != fichero) plano->nombreFichero = fichero;
  if (plano->descripcion != descripcion) plano->descripcion = descripcion;
}

int CopiaBaseAlDirTrabajo() {
  // A service that is not set gives -1, which the callers treat as a failed copy and undo their
  // work.
  const auto &s = ObtenServiciosGestorProyectos();
  return s.copiaBaseDatosDesdeDirTrabajo ? s.copiaBaseDatosDesdeDirTrabajo() : -1;
}

void RestauraBaseDesdeDirTrabajo() {
  if (!DirTemporalIntacto(false)) return; // nothing to put back into a folder that is not ours
  const auto &s = ObtenServiciosGestorProyectos();
  // A restore that fails has shown its own message; the dialog's message follows.
  if (s.copiaBaseDatosADirTrabajo) (void)s.copiaBaseDatosADirTrabajo();
}

// Lets each early return release a plan made by CreaPlano. unique_ptr does not call the deleter
// for a null pointer, so a failed CreaPlano needs no special case.
struct LiberaPlanoBorrador {
  void operator()(Plano *p) const { LiberaPlano(p); }
};
using PlanoPropio = std::unique_ptr<Plano, LiberaPlanoBorrador>;

} // namespace

std::string PropuestaFicheroPlano(int32_t numPlanos, const std::string &nombre) {
  // With 4 plans and the name Planta the proposal is 05Planta.pln; with 9 plans it is
  // 10Planta.pln.
  const int32_t n = numPlanos + 1;
  return FormateaC(n < 10 ? "0%d" : "%d", n) + nombre + ".pln";
}

// Gives the first rule broken, with the text rules ahead of the query so that the database is
// asked only about a usable name. The query can throw ErrorBaseDatos, which the caller must catch.
int CompruebaNombrePlano(const std::string &nombre, uint8_t modo, const std::string &idPlano) {
  if (nombre.empty()) return NOMBRE_PLANO_VACIO;
  if (nombre.find('\'') != std::string::npos) return NOMBRE_PLANO_APOSTROFO;
  if (CuentaPlanosCon("NombrePlano", nombre, modo, idPlano) > 0) return NOMBRE_PLANO_REPETIDO;
  return NOMBRE_PLANO_OK;
}

int CompruebaNombreFicheroPlano(const std::string &fichero, uint8_t modo, const std::string &idPlano) {
  // An empty name passes this test; bitbtAceptarClick therefore fills an empty field with the
  // proposal before it asks for the check.
  if (fichero.find_first_of(kCaracteresNoValidos) != std::string::npos) return FICHERO_PLANO_CARACTER;
  if (EsNombreReservadoProyecto(fichero)) return FICHERO_PLANO_RESERVADO;
  if (CuentaPlanosCon("NombreFichPlano", fichero, modo, idPlano) > 0) return FICHERO_PLANO_REPETIDO;
  return FICHERO_PLANO_OK;
}

TFormInfoPlano::TFormInfoPlano(QWidget *owner, uint8_t modo, const std::string &idPlano)
    : QDialog(owner), modo_(modo), idPlano_(idPlano) {
  setObjectName(QStringLiteral("FormInfoPlano"));
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  lbNombre = new QLabel(this);
  lbDescripcion = new QLabel(this);
  lbObservaciones = new QLabel(this);
  lbFichero = new QLabel(this);
  edNombre = new QLineEdit(this);
  edDescripcion = new QLineEdit(this);
  edObservaciones = new QLineEdit(this);
  edFichero = new QLineEdit(this);
  edNombre->setObjectName(QStringLiteral("edNombre"));
  edDescripcion->setObjectName(QStringLiteral("edDescripcion"));
  edObservaciones->setObjectName(QStringLiteral("edObservaciones"));
  edFichero->setObjectName(QStringLiteral("edFichero"));
  // The schema keeps 255 characters of each.
  for (QLineEdit *e : {edNombre, edDescripcion, edObservaciones, edFichero}) e->setMaxLength(255);
  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);
  auto *rejilla = new QGridLayout;
  rejilla->setContentsMargins(10, 10, 10, 4);
  rejilla->setHorizontalSpacing(8);
  rejilla->addWidget(lbNombre, 0, 0);
  rejilla->addWidget(edNombre, 0, 1);
  rejilla->addWidget(lbDescripcion, 1, 0);
  rejilla->addWidget(edDescripcion, 1, 1);
  rejilla->addWidget(lbObservaciones, 2, 0);
  rejilla->addWidget(edObservaciones, 2, 1);
  rejilla->addWidget(lbFichero, 3, 0);
  rejilla->addWidget(edFichero, 3, 1);
  QHBoxLayout *botones = CreaFilaBotones({bitbtAceptar, bitbtCancelar});
  botones->setContentsMargins(10, 0, 10, 8);
  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->addLayout(rejilla);
  todo->addStretch(1);
  todo->addLayout(botones);
  resize(449, 185);
  setTabOrder(edNombre, edDescripcion);
  setTabOrder(edDescripcion, edObservaciones);
  setTabOrder(edObservaciones, edFichero);
  setTabOrder(edFichero, bitbtAceptar);
  setTabOrder(bitbtAceptar, bitbtCancelar);

  lbNombre->setText(Texto(801));
  lbDescripcion->setText(Texto(804));
  lbObservaciones->setText(Texto(802));
  lbObservaciones->setToolTip(Texto(803));
  edObservaciones->setToolTip(Texto(803));
  lbFichero->setText(Texto(805));
  lbFichero->setToolTip(Texto(806));
  edFichero->setToolTip(Texto(806));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
  setWindowTitle(Texto(modo == kModoInfoPlanoModifica ? 798 : modo == kModoInfoPlanoDuplica ? 799 : 800));

  if (modo != kModoInfoPlanoCrea) {
    std::optional<FilaPlano> fila;
    try {
      fila = BuscaFilaPlano(idPlano);
    } catch (const ErrorBaseDatos &) {
      // An unreadable row gives empty edits; OK then checks against the database again.
    }
    if (fila) {
      // All four texts get the prefix, so the proposed name and file name already differ from
      // those of the source plan. The edits cut the result at 255 characters.
      const QString prefijo = modo == kModoInfoPlanoDuplica ? Texto(807) : QString();
      edNombre->setText(prefijo + QString::fromStdString(fila->nombrePlano));
      edDescripcion->setText(prefijo + QString::fromStdString(fila->descripcion));
      edObservaciones->setText(prefijo + QString::fromStdString(fila->observaciones));
      edFichero->setText(prefijo + QString::fromStdString(fila->nombreFichPlano));
    }
  }
  edNombre->installEventFilter(this);
  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
}

// A loss of focus is delivered to the edit and not to the dialog, hence the filter. Passing the
// event on lets the edit handle it as well.
bool TFormInfoPlano::eventFilter(QObject *objeto, QEvent *evento) {
  if (objeto == edNombre && evento->type() == QEvent::FocusOut)
    (void)ProtegeManejador(this, [this] { edNombreExit(); });
  return QDialog::eventFilter(objeto, evento);
}

// Return and Enter do not go on to QDialog, which could press a default button as well. Escape is
// taken here because QDialog would close with result 0 instead of 2.
void TFormInfoPlano::keyPressEvent(QKeyEvent *evento) {
  switch (evento->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter: (void)ProtegeManejador(this, [this] { bitbtAceptarClick(); }); break;
  case Qt::Key_Escape: bitbtCancelarClick(); break;
  default: QDialog::keyPressEvent(evento); break;
  }
}

void TFormInfoPlano::bitbtCancelarClick() { done(2); }

void TFormInfoPlano::edNombreExit() {
  // Fills an empty field only, so a file name that was typed or loaded is not overwritten.
  if (edNombre->text().isEmpty() || !edFichero->text().isEmpty()) return;
  edFichero->setText(QString::fromStdString(
      PropuestaFicheroPlano(ObtenProyecto()->numPlanos, edNombre->text().toStdString())));
}

int TFormInfoPlano::CompruebaNombre() {
  return CompruebaNombrePlano(edNombre->text().toStdString(), modo_, idPlano_);
}

int TFormInfoPlano::CompruebaNombreFichero() {
  return CompruebaNombreFicheroPlano(edFichero->text().toStdString(), modo_, idPlano_);
}

// Focus and selection come after the message is closed, so that the user can type over the refused
// text at once.
void TFormInfoPlano::AvisoEdit(QLineEdit *edit, const std::string &texto, int titulo, bool encima) {
  MuestraCajaMensaje(this, texto, TextoCadena(titulo),
                     MB_OK | MB_ICONEXCLAMATION | (encima ? static_cast<uint32_t>(MB_TOPMOST) : 0u));
  edit->setFocus();
  edit->selectAll();
}

void TFormInfoPlano::AvisoBaseDatos(int texto) {
  // The database failed because the private folder may no longer be written: that is what is said.
  if (!DirTemporalIntacto(true)) return;
  const std::string base = FormateaC(TextoCadena(512), ObtenDirTemporal().c_str(), "proyecto.mdb");
  MuestraCajaMensaje(this, FormateaC("%s\n\n", TextoCadena(texto)) + base, TextoCadena(21),
                     MB_OK | MB_ICONEXCLAMATION);
}

// The open plan is saved before anything else because Duplica copies a plan file from disk:
// changes held only in memory would be missing from the copy. The name is checked before the file
// name, since the proposed file name is built from it.
void TFormInfoPlano::bitbtAceptarClick() {
  if (!ModuloDatosOLEDB) return;
  // Plan files and the database are written into the private folder: not once it was deleted or
  // replaced (nor is anything undone there afterwards).
  if (!DirTemporalIntacto(true)) return;
  // 1. The current plan saved and the lists refreshed.
  if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) {
    MuestraCajaMensaje(this, TextoFalloGuardaPlanoActual(), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  ActualizaGridsPrincipal();

  // 2-4. Checks.
  int r = NOMBRE_PLANO_OK;
  try {
    r = CompruebaNombre();
  } catch (const ErrorBaseDatos &e) {
    MuestraCajaMensaje(this, e.what(), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  switch (r) {
  case NOMBRE_PLANO_VACIO: AvisoEdit(edNombre, TextoCadena(808), 8, true); return;
  case NOMBRE_PLANO_APOSTROFO: AvisoEdit(edNombre, FormateaC(TextoCadena(1200), "'"), 8, true); return;
  case NOMBRE_PLANO_REPETIDO: AvisoEdit(edNombre, TextoCadena(809), 8, true); return;
  default: break;
  }
  // Enter pressed inside the name edit does not move the focus, so the proposal may not have been
  // made yet.
  if (edFichero->text().isEmpty()) edNombreExit();
  try {
    r = CompruebaNombreFichero();
  } catch (const ErrorBaseDatos &e) {
    MuestraCajaMensaje(this, e.what(), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  switch (r) {
  case FICHERO_PLANO_REPETIDO: AvisoEdit(edFichero, TextoCadena(1201), 21); return;
  case FICHERO_PLANO_CARACTER:
    AvisoEdit(edFichero, FormateaC(TextoCadena(1202), "\\ / : * ? ' \" < > |"), 21);
    return;
  case FICHERO_PLANO_RESERVADO:
    AvisoEdit(
        edFichero,
        FormateaC(TextoNombrado("FICHERO_PLANO_RESERVADO",
                                "El nombre del fichero:\n\n\"%s\"\n\nno vale para un plano: es un nombre "
                                "reservado.\n\n%s"),
                  edFichero->text().toStdString().c_str(), TextoNombresReservadosProyecto().c_str()),
        21);
    return;
  default: break;
  }

  // 5. Old and new paths.
  std::string ficheroViejo;
  // The row is read again because it may have changed since the dialog was opened, and the old
  // path must come from the database and not from the edited field. A failed read leaves fila
  // empty and ends in the same message as a missing row. When creating, the old name stays empty
  // and the old path is not used.
  if (modo_ != kModoInfoPlanoCrea) {
    std::optional<FilaPlano> fila;
    try {
      fila = BuscaFilaPlano(idPlano_);
    } catch (const ErrorBaseDatos &) {}
    if (!fila) {
      MuestraCajaMensaje(this, TextoCadena(811), TextoCadena(8), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    ficheroViejo = fila->nombreFichPlano;
  }
  const std::string trabajo = ObtenDirTrabajo();
  const std::string ficheroNuevo = edFichero->text().toStdString();
  const std::string rutaVieja = (fs::path(trabajo) / ficheroViejo).string();
  const std::string rutaNueva = (fs::path(trabajo) / ficheroNuevo).string();
  switch (modo_) {
  case kModoInfoPlanoModifica: Modifica(rutaVieja, rutaNueva, ficheroViejo); break;
  case kModoInfoPlanoDuplica: Duplica(rutaVieja, rutaNueva); break;
  default: Crea(rutaNueva); break;
  }
}

// The file is renamed first, because the plan is then loaded from and saved to the new path. From
// there on, a failure has to go through deshazRenombre before leaving, or the database row would
// name a file that is gone.
void TFormInfoPlano::Modifica(const std::string &rutaVieja, const std::string &rutaNueva,
                              const std::string &ficheroViejo) {
  const std::string ficheroNuevo = edFichero->text().toStdString();
  if (ficheroNuevo.find_first_of("\\/") != std::string::npos) {
    AvisoEdit(edFichero, FormateaC(TextoCadena(422), ficheroNuevo.c_str()), 8);
    return;
  }
  // The rename, refusing to overwrite another file (a rename on this system would replace it).
  std::error_code ec;
  // With the name unchanged the tests below are skipped; otherwise the plan's own file would be
  // taken for another one in the way.
  const bool mismo = rutaVieja == rutaNueva;
  if (!mismo) {
    if (!fs::exists(rutaVieja, ec)) {
      AvisoEdit(edFichero, FormateaC(TextoCadena(423), ficheroViejo.c_str()), 8);
      return;
    }
    if (ficheroNuevo.empty()) {
      AvisoEdit(edFichero, TextoCadena(420), 8);
      return;
    }
    if (fs::exists(rutaNueva, ec)) {
      AvisoEdit(edFichero, FormateaC(TextoCadena(421), ficheroNuevo.c_str()), 8);
      return;
    }
    if (!DirTemporalIntacto(true)) return;
    fs::rename(rutaVieja, rutaNueva, ec);
    if (ec) {
      AvisoEdit(edFichero, FormateaC(TextoCadena(424), ficheroViejo.c_str(), ficheroNuevo.c_str()), 8);
      return;
    }
  }
  // Does nothing when there was no rename. Its own error code is ignored, so that the user is told
  // of the first failure and not of the undoing.
  auto deshazRenombre = [&] {
    std::error_code e2;
    if (!mismo && DirTemporalIntacto(false)) fs::rename(rutaNueva, rutaVieja, e2);
  };

  Plano *actual = ObtenPlanoActual();
  const bool esAbierto = ComparaSinCaso(actual->identificador, idPlano_) == 0;
  PlanoPropio cargado;
  Plano *registro = actual;
  // The open plan is changed through its live record. Any other plan is loaded from its file,
  // because GuardaPlano writes the whole record back and would lose the contents otherwise.
  if (!esAbierto) {
    cargado.reset(CreaPlano());
    const int r = cargado ? CargaPlano(cargado.get(), rutaNueva) : CARGA_PLANO_SIN_MEMORIA;
    // A file reported as CARGA_PLANO_VERSION_NUEVA is accepted as loaded, here and in Duplica.
    if (r != CARGA_PLANO_OK && r != CARGA_PLANO_VERSION_NUEVA) {
      deshazRenombre();
      MuestraCajaMensaje(this, TextoCadena(811), TextoCadena(8), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    registro = cargado.get();
  }
  // Kept so that a failure leaves the open plan as it was.
  const std::string nombreAntes = registro->nombre, ficheroAntes = registro->nombreFichero,
                    descripcionAntes = registro->descripcion;
  CopiaTextosEnPlano(registro, edNombre->text().toStdString(), ficheroNuevo,
                     edDescripcion->text().toStdString());

  bool fallo = false;
  try {
    // A false result and an exception end in the same flag, so that the undoing is written once,
    // below.
    fallo = !ModuloDatosOLEDB->ActualizaPlano(registro, edObservaciones->text().toUtf8().constData());
  } catch (const ErrorBaseDatos &) {
    fallo = true;
  }
  EnviaCierraBaseExportacion();
  if (!fallo) {
    if (esAbierto) (void)GuardaPlanoTemporal(); // the recovery copy; the plan file below is what counts
    // The order matters: when the plan file cannot be written, the database copy is not made, and
    // the earlier copy is still there for RestauraBaseDesdeDirTrabajo.
    fallo = GuardaPlano(registro, rutaNueva) != GUARDA_PLANO_OK || CopiaBaseAlDirTrabajo() != 0;
  }
  if (fallo) {
    RestauraBaseDesdeDirTrabajo();
    registro->nombre = nombreAntes;
    registro->nombreFichero = ficheroAntes;
    registro->descripcion = descripcionAntes;
    deshazRenombre();
    AvisoBaseDatos(811);
  } else {
    idPlano_ = registro->identificador;
    Proyecto *proyecto = ObtenProyecto();
    // The project's entry is found by the old file name, which is why that name was read from the
    // row before the change. The number of plans stays the same, so the entry is updated in place,
    // while Duplica and Crea rebuild the list.
    for (CabeceraPlano *c : Elementos<CabeceraPlano>(proyecto->planos)) {
      if (!EsCabeceraPlano(c) || c->nombreFichero != ficheroViejo) continue;
      c->nombreFichero = ficheroNuevo;
      c->nombre = registro->nombre;
    }
    proyecto->modificado = 1;
  }
  // Success and an undone failure both arrive here and close with 1, so that result says the work
  // was attempted, not that it succeeded.
  EnviaReleeCatalogo();
  done(1);
}

void TFormInfoPlano::Duplica(const std::string &rutaVieja, const std::string &rutaNueva) {
  std::error_code ec;
  // An existing target must be refused before copying: a later failure deletes rutaNueva, and that
  // must be a file made here.
  if (fs::exists(rutaNueva, ec)) {
    AvisoEdit(edFichero, TextoCadena(810), 8);
    return;
  }
  if (CopiaFichero(rutaVieja, rutaNueva) != COPIA_OK) {
    AvisoEdit(edFichero, TextoCadena(812), 8);
    return;
  }
  auto borraCopia = [&] {
    std::error_code e2;
    if (DirTemporalIntacto(false)) fs::remove(rutaNueva, e2);
  };
  // The copy is made on a record read from the copied file; the open plan takes its new identity
  // only once the database work has succeeded.
  PlanoPropio copia(CreaPlano());
  const int r = copia ? CargaPlano(copia.get(), rutaNueva) : CARGA_PLANO_SIN_MEMORIA;
  if (r != CARGA_PLANO_OK && r != CARGA_PLANO_VERSION_NUEVA) {
    borraCopia();
    MuestraCajaMensaje(this, TextoCadena(811), TextoCadena(8), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  Proyecto *proyecto = ObtenProyecto();
  Plano *actual = ObtenPlanoActual();
  const bool esAbierto = ComparaSinCaso(actual->identificador, idPlano_) == 0;
  // Taken before GeneraUuidPlano replaces the identifier, because CopiaTramosPlano needs the old
  // one to find the rows to copy.
  const std::string idViejo = copia->identificador;
  (void)GeneraUuidPlano(proyecto->planos, copia.get()); // always gives a fresh identifier
  CopiaTextosEnPlano(copia.get(), edNombre->text().toStdString(), edFichero->text().toStdString(),
                     edDescripcion->text().toStdString());

  bool fallo = false;
  try {
    // Each step runs only if the one before it succeeded, starting with the row of the plan
    // itself. The calls report failure in different ways: false, MODULO_DATOS_FALLO or
    // TRAMO_FALLO.
    fallo = !ModuloDatosOLEDB->InsertaPlano(copia.get(), edObservaciones->text().toUtf8().constData());
    if (!fallo) fallo = ModuloDatosOLEDB->GuardaLuminariasPlano(copia.get()) == MODULO_DATOS_FALLO;
    if (!fallo)
      fallo = ModuloDatosOLEDB->CopiaTramosPlano(idViejo.c_str(), copia->identificador) == TRAMO_FALLO;
  } catch (const ErrorBaseDatos &) {
    fallo = true;
  }
  try {
    Lista *referencias = ListaCrea();
    ListaPonDestructor(referencias, LiberaReferenciaCatalogo);
    (void)ModuloDatosOLEDB->AcumulaReferenciasEscalerasPlano(copia.get(), referencias); // always 0
    if (!fallo) fallo = ModuloDatosOLEDB->SumaUtilizadosLista(referencias, 1) == MODULO_DATOS_FALLO;
    LiberaListaReferencias(referencias);
  } catch (const ErrorBaseDatos &) {
    fallo = true;
  }
  EnviaCierraBaseExportacion();
  // Until this save the copied file still carries the identifier and texts of the source plan.
  if (!fallo) fallo = GuardaPlano(copia.get(), rutaNueva) != GUARDA_PLANO_OK || CopiaBaseAlDirTrabajo() != 0;
  if (fallo) {
    RestauraBaseDesdeDirTrabajo();
    borraCopia();
    AvisoBaseDatos(1219);
  } else {
    // Only the identity and the texts are taken over from the copy. From here on, saving the open
    // plan goes under the new identifier and file name.
    if (esAbierto) {
      // The open plan becomes the copy; the duplicated plan stays in its own file.
      std::snprintf(actual->identificador, sizeof actual->identificador, "%s", copia->identificador);
      actual->nombre = copia->nombre;
      actual->nombreFichero = copia->nombreFichero;
      actual->descripcion = copia->descripcion;
      (void)GuardaPlanoTemporal(); // the recovery copy follows the open plan; the plan file counts
    }
    // Done only after success, so a failed duplicate leaves the project's list and idPlano_ as
    // they were.
    ReconstruyeListaPlanosProyecto();
    idPlano_ = copia->identificador;
    proyecto->modificado = 1;
  }
  EnviaReleeCatalogo();
  done(1);
}

// Starts from a blank record set up for the project, inserts its row and only then writes the
// file. As in Duplica, the target must not exist beforehand, because the failure path removes
// whatever is at rutaNueva.
void TFormInfoPlano::Crea(const std::string &rutaNueva) {
  std::error_code ec;
  if (fs::exists(rutaNueva, ec)) {
    AvisoEdit(edFichero, TextoCadena(810), 8);
    return;
  }
  Proyecto *proyecto = ObtenProyecto();
  PlanoPropio plano(CreaPlano());
  if (!plano) return;
  (void)IniciaPlano(proyecto, plano.get());             // always 0
  (void)GeneraUuidPlano(proyecto->planos, plano.get()); // always gives a fresh identifier
  CopiaTextosEnPlano(plano.get(), edNombre->text().toStdString(), edFichero->text().toStdString(),
                     edDescripcion->text().toStdString());
  bool fallo = false;
  try {
    fallo = !ModuloDatosOLEDB->InsertaPlano(plano.get(), edObservaciones->text().toUtf8().constData());
  } catch (const ErrorBaseDatos &) {
    fallo = true;
  }
  EnviaCierraBaseExportacion();
  if (!fallo) fallo = GuardaPlano(plano.get(), rutaNueva) != GUARDA_PLANO_OK || CopiaBaseAlDirTrabajo() != 0;
  if (fallo) {
    RestauraBaseDesdeDirTrabajo();
    std::error_code e2;
    // When the insertion failed there is no file yet; removing a missing file is not an error, so
    // both cases share this line.
    if (DirTemporalIntacto(false)) fs::remove(rutaNueva, e2);
    AvisoBaseDatos(1220);
  } else {
    ReconstruyeListaPlanosProyecto();
    // The dialog now stands for the new plan; until this point idPlano_ keeps the value given to
    // the constructor.
    idPlano_ = plano->identificador;
    proyecto->modificado = 1;
  }
  EnviaReleeCatalogo();
  done(1);
}
