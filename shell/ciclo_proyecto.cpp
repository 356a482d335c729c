// The main window's project commands: New, Open, Save, Save as and Delete, and the folder chooser
// for a project's folder. The project, its files and its working folder belong to the project
// manager; these handlers decide the order of the steps, the questions and the messages.
//
// New and Open never throw away unsaved work: with a zone of the PROYECTO tab in edit they save
// the project first and go on only when that save succeeded (a failed save, or a Save as whose
// folder choice was cancelled, abandons the command).
#include "shell/form_principal.h"

#include "calculation/fotometrias_plano.h"
#include "calculation/gestor_sennalizacion.h"
#include "core/comprueba_dir_escribible.h"
#include "core/configuracion_general.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/lista_proyectos.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/proyecto_compartido.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/tabla_cadenas.h"
#include "core/utilidades_ficheros.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/ficheros_base_datos.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"
#include "shell/form_lst_proys.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

void Aviso(QWidget *propietario, const std::string &texto, int titulo,
           uint32_t tipo = MB_OK | MB_ICONEXCLAMATION) {
  MuestraCajaMensaje(propietario, texto, TextoCadena(titulo), tipo);
}

std::string CarpetaCompletaProyecto() {
  const char *ultimo = ObtenDirUltimoProyecto();
  return (fs::path(ultimo ? ultimo : "") / ObtenProyecto()->carpeta).string();
}

const char *NuloSiVacio(const std::string &s) { return s.empty() ? nullptr : s.c_str(); }

// The listing of the configuration block, made again from the folder the dialogs list.
void RecargaListadoParaElegir() {
  ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
  ListaDestruye(config->proyectos);
  const char *carpeta = ObtenUsarDirProyectos() ? ObtenDirProyectos() : ObtenDirUltimoProyecto();
  config->proyectos = ListaProyectosDirectorio(carpeta ? carpeta : "");
}

void CierraVentanasCatalogoViejas() {
  if (ExisteVentanaCatalogoAntiguo()) {
    PonAtiendeMensajesCatalogo(0);
    EnviaCierraQorve();
    PonAtiendeMensajesCatalogo(1);
  }
  if (!ExisteVentanaCatalogo(ObtenNombreCatalogoTrabajo()) && ExisteVentanaCatalogoNuevo())
    EnviaCierraCatalogo();
}

} // namespace

void TFormPrincipal::CopiaFotometriasYPictogramas() {
  const fs::path trabajo = ObtenDirTrabajo();
  // A photometric file or pictogram that does not reach the folder is looked up in the
  // catalogue's folders when it is needed.
  (void)CopiaFotometriasADir(nullptr, nullptr, trabajo / "DISTLUM");
  GestorSennalizacion &sennalizacion = ObtenGestorSennalizacion();
  (void)sennalizacion.CopiaPictogramasADir(nullptr, trabajo / sennalizacion.ObtenNombreDirPictogramas());
}

bool TFormPrincipal::ResuelveProyectoAntesDeCambiar() {
  if (EditandoZonaEnPestanaProyecto()) {
    if (GuardaCancelaZonaEnEdicionEnPestanaProyecto() == 2) return false;
    return GuardarProClick();
  }
  EnviaCierraBaseExportacion();
  return PreguntaGuardarProyecto() != GUARDAR_PROYECTO_PARA;
}

void TFormPrincipal::NuevoProClick() {
  if (!ResuelveProyectoAntesDeCambiar()) return;
  CreaProyectoNuevo();
}

void TFormPrincipal::CreaProyectoNuevo() {
  // A private folder deleted or replaced while the program ran is not emptied: the box says why.
  if (!DirTemporalIntacto(true)) return;
  // A working folder that cannot be emptied whole keeps what could not go; the new project
  // overwrites its own files.
  (void)BorraFicherosDirectorio(ObtenDirTrabajo());

  Lista *lista = ObtenListaCatalogos();
  DatosCatalogo *elegido = EligeCatalogoInstalado(lista);
  DatosCatalogo *propio = nullptr;
  if (ListaObtenNumElementos(lista) <= 0) {
    std::string nombre = BuscaCatalogoPreseleccionado();
    if (nombre.empty()) {
      Aviso(this, TextoCadena(320), 21, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
      nombre = "XXX_000";
    }
    propio = CreaDatosCatalogoDesdeNombre(nombre.c_str(), ObtenIniUsuario());
    elegido = propio;
  }
  auto libera = [&] {
    LiberaDatosCatalogo(propio);
    ListaDestruye(lista);
  };
  if (!elegido || !elegido->catalogo) {
    Aviso(this, TextoCadena(20), 21, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
    libera();
    close();
    return;
  }
  const InfoCatalogo &c = *elegido->catalogo;
  const char *trabajo = ObtenCatalogoTrabajo();
  if (ComparaSinCaso(c.nombre, trabajo ? trabajo : "") != 0) {
    PonCatalogoTrabajo(c.nombre.c_str());
    PonInfoCatalogoDefecto(c.nombre.c_str(), c.descripcion.c_str(), c.moneda, c.decimales,
                           c.preciosEnCatalogo, c.usaTablasSennalizacion);
  }
  CierraVentanasCatalogoViejas();

  PonAtiendeMensajesCatalogo(0);
  const int r = AbreProyecto(nullptr);
  PonAtiendeMensajesCatalogo(1);
  if (r == ABRE_PROYECTO_SIN_DIR_TRABAJO) {
    Aviso(this, TextoCadena(502), 8);
    libera();
    close();
    return;
  }
  FinalizaEnlaceCatalogo();
  IniciaEnlaceCatalogo(elegido->catalogo, NuloSiVacio(elegido->programa),
                       NuloSiVacio(elegido->dirFotometrias), NuloSiVacio(elegido->dirPictogramas),
                       elegido->versionPrograma);
  CopiaFotometriasYPictogramas();
  InicializaPestanaProyecto();
  (void)CambiaPestana(0); // from PLANOS back to PROYECTO nothing is asked
  libera();
}

void TFormPrincipal::EnlazaCatalogoProyectoAbierto(bool &fallido) {
  Proyecto *proyecto = ObtenProyecto();
  DatosCatalogo *deducido = nullptr;
  if (!proyecto->catalogo) {
    switch (DeduceCatalogoProyecto(*proyecto, &deducido)) {
    case DeduccionCatalogo::Deducida: proyecto->modificado = 1; break;
    case DeduccionCatalogo::SinNombre: Aviso(this, TextoCadena(326), 21); break;
    case DeduccionCatalogo::SinDatos: break;
    }
  }
  if (!proyecto->catalogo) {
    fallido = true;
    LiberaDatosCatalogo(deducido);
    return;
  }
  FinalizaEnlaceCatalogo();
  EnlazaCatalogoSegunIni(proyecto->catalogo);
  PonAtiendeMensajesCatalogo(0);
  EnviaReleeCatalogo();
  PonAtiendeMensajesCatalogo(1);
  CierraVentanasCatalogoViejas();
  LiberaDatosCatalogo(deducido);
}

void TFormPrincipal::AbrirProClick() {
  const bool habiaZona = EditandoZonaEnPestanaProyecto();
  if (!ResuelveProyectoAntesDeCambiar()) return;
  // Opening empties the working folder first: not in a private folder that is no longer ours.
  if (!DirTemporalIntacto(true)) return;
  if (!habiaZona) ActualizaGrids();
  RecargaListadoParaElegir();
  ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
  auto dialogo = std::make_unique<TFormLstProys>(this, ObtenNombreEntradaProyecto, config->proyectos,
                                                 TextoCadena(92), TextoCadena(93), false);
  const int resultado = dialogo->exec();
  if (resultado == LST_PROYS_NUEVO) {
    dialogo.reset();
    CreaProyectoNuevo();
    return;
  }
  if (resultado != LST_PROYS_ELEGIDO) return;

  // Where the open project is kept: an opening that does not take place leaves it so.
  const char *ultimoAntes = ObtenDirUltimoProyecto();
  const std::optional<std::string> dirUltimoAntes =
      ultimoAntes ? std::optional<std::string>(ultimoAntes) : std::nullopt;
  const uint8_t usarDirProyectosAntes = ObtenUsarDirProyectos();
  std::string subcarpeta;
  if (dialogo->ObtenProyectoElegido()) {
    const std::string &nombre = *dialogo->ObtenProyectoElegido();
    const EntradaListaProyectos *entrada = nullptr;
    for (const EntradaListaProyectos *e : Elementos<const EntradaListaProyectos>(dialogo->ObtenListado())) {
      if (ObtenNombreEntradaProyecto(e) == nombre) {
        entrada = e;
        break;
      }
    }
    if (!entrada) return;
    subcarpeta = entrada->carpeta;
    if (ObtenUsarDirProyectos() || dialogo->ObtenDirectorioElegido()) {
      PonDirUltimoProyecto(ObtenDirProyectos());
      PonUsarDirProyectos(0);
    }
  } else if (dialogo->ObtenDirectorioElegido()) {
    const fs::path carpeta = fs::path(*dialogo->ObtenDirectorioElegido()).lexically_normal();
    subcarpeta = (carpeta.has_filename() ? carpeta : carpeta.parent_path()).filename().string();
    const std::string ubicacion = dialogo->ObtenUbicacion();
    PonDirUltimoProyecto(ubicacion.c_str());
    PonUsarDirProyectos(0);
  } else {
    return;
  }
  dialogo.reset();

  PonAtiendeMensajesCatalogo(0);
  const int r = AbreProyecto(subcarpeta.c_str());
  PonAtiendeMensajesCatalogo(1);
  if (r == ABRE_PROYECTO_SIN_ABRIR) {
    // Declined, or a box said why: as Cancel in the list, the open project stays as it was.
    if (dirUltimoAntes) PonDirUltimoProyecto(dirUltimoAntes->c_str());
    PonUsarDirProyectos(usarDirProyectosAntes);
    return;
  }
  if (r == ABRE_PROYECTO_SIN_DIR_TRABAJO) {
    Aviso(this, FormateaC(TextoCadena(503), subcarpeta.c_str()), 8);
    close();
    return;
  }
  if (r == ABRE_PROYECTO_NUEVO_EN_SU_LUGAR || r == ABRE_PROYECTO_SIN_BASE_DATOS)
    Aviso(this, FormateaC(TextoCadena(504), subcarpeta.c_str()), 8);

  Proyecto *proyecto = ObtenProyecto();
  if (!proyecto->carpeta.empty() && CompruebaDirEscribible(CarpetaCompletaProyecto()) == DIR_FALLO_FICHERO)
    Aviso(this, FormateaC(TextoCadena(319), proyecto->nombre.c_str()), 8, MB_OK);

  bool fallido = false;
  EnlazaCatalogoProyectoAbierto(fallido);
  if (fallido) {
    Aviso(this, FormateaC(TextoCadena(330), proyecto->nombre.c_str()), 21);
    proyecto->modificado = 0;
    ObtenPlanoActual()->modificado = 0;
    CreaProyectoNuevo();
    return;
  }
  CopiaFotometriasYPictogramas();
  InicializaPestanaProyecto();
  (void)CambiaPestana(0); // from PLANOS back to PROYECTO nothing is asked
}

bool TFormPrincipal::GuardarProClick() {
  if (EditandoZonaEnPestanaProyecto() && GuardaCancelaZonaEnEdicionEnPestanaProyecto() == 2) return false;
  Proyecto *proyecto = ObtenProyecto();
  if (proyecto->carpeta.empty()) return GuardarcomoProClick();
  // A working folder a cleaner emptied or deleted must not reach the saved project.
  if (CompruebaDirTrabajoParaGuardar() != CARPETA_PROYECTO_OK) return false;
  EnviaCierraBaseExportacion();
  if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) {
    ActualizaGrids();
    Aviso(this, TextoFalloGuardaPlanoActual(), 8);
    return false;
  }
  ObtenPlanoActual()->modificado = 0;
  proyecto->modificado = 1;
  // The folder test, the signage review and the copy, each failure with its message.
  const bool guardado = GuardaProyectoEnCarpetaProyecto() == CARPETA_PROYECTO_OK;
  if (guardado) EnviaReleeCatalogo();
  RecargaListaProyectosConfiguracion();
  return guardado;
}

bool TFormPrincipal::GuardarcomoProClick() {
  if (EditandoZonaEnPestanaProyecto() && GuardaCancelaZonaEnEdicionEnPestanaProyecto() == 2) return false;
  if (CompruebaDirTrabajoParaGuardar() != CARPETA_PROYECTO_OK) return false;
  EnviaCierraBaseExportacion();
  // The folder chooser cancelled: the project as modified as it was before the plan's save.
  const MarcasModificado marcas;
  if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) {
    Aviso(this, TextoFalloGuardaPlanoActual(), 8);
    return false;
  }
  Proyecto *proyecto = ObtenProyecto();
  ObtenPlanoActual()->modificado = 0;
  proyecto->modificado = 1;
  bool guardado = false;
  if (const std::optional<std::string> elegida = ElegirCrearDir()) {
    // Another program's save into the folder is waited for before the folder is tried (a save
    // clears what a writability probe cut short left there); when it goes on, a box says that
    // nothing was saved.
    GuardadoCompartido compartido(*elegida);
    if (!compartido.Tomado()) return false;
    std::error_code causaPrueba;
    if (CompruebaDirEscribible(*elegida, causaPrueba) == DIR_FALLO_FICHERO) {
      Aviso(this, TextoCarpetaProyectoNoEscribible(*elegida, causaPrueba), 8);
      return false;
    }
    if (CompruebaCarpetaQueContieneProyecto(*elegida) != CARPETA_PROYECTO_OK) return false;
    if (PonCarpetaProyectoElegida(*elegida) != CARPETA_PROYECTO_OK) return false;
    PonUsarDirProyectos(0);
    // The folder as the project now names it, never the choice as typed.
    std::error_code causa;
    if (GuardaProyectoEnDir(CarpetaCompletaProyecto().c_str(), &causa) != CARPETA_PROYECTO_OK) {
      Aviso(this, TextoGuardadoFallido(causa), 8);
    } else {
      proyecto->guardado = 1;
      proyecto->modificado = 0;
      guardado = true;
    }
    RecargaListaProyectosConfiguracion();
  } else {
    marcas.Restaura();
  }
  EnviaReleeCatalogo();
  InicializaDatosPanelIdentifProy();
  return guardado;
}

std::optional<std::string> TFormPrincipal::ElegirCrearDir() {
  const Proyecto *proyecto = ObtenProyecto();
  const std::string propuesta = proyecto->carpeta.empty() ? proyecto->nombre : proyecto->carpeta;
  for (;;) {
    PonTextosDialogoCrearDirectorio(TextoCadena(449), TextoCadena(153), TextoCadena(154), TextoCadena(411),
                                    propuesta.c_str(), TextoCadena(155), TextoCadena(156));
    const char *inicial = ObtenUsarDirProyectos() ? ObtenDirProyectos() : ObtenDirUltimoProyecto();
    const char *elegida = EligeCreaDirectorio(nullptr, this, inicial ? inicial : "");
    if (!elegida) return std::nullopt;
    // The project folder is a new or existing folder of that name directly inside the folder
    // chosen: a name that would climb out of it, or name it, is refused before anything is made
    // or asked.
    if (CompruebaNombreCarpetaProyecto(ObtenNombreNuevoDirectorio()) != CARPETA_PROYECTO_OK) continue;
    const std::string carpeta = elegida;
    std::error_code ec;
    if (!fs::exists(carpeta, ec)) {
      if (!fs::create_directories(carpeta, ec) || ec) {
        Aviso(this, FormateaC(TextoCadena(315), carpeta.c_str()), 8);
        continue;
      }
      return carpeta;
    }
    if (MuestraCajaMensaje(this, TextoPreguntaGuardarEnCarpetaExistente(carpeta), TextoCadena(8),
                           MB_YESNO | MB_ICONQUESTION) == IDYES)
      return carpeta;
  }
}

void TFormPrincipal::BorrarProClick() {
  if (EditandoZonaEnPestanaProyecto() && GuardaCancelaZonaEnEdicionEnPestanaProyecto() == 2) return;
  RecargaListadoParaElegir();
  ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
  auto dialogo = std::make_unique<TFormLstProys>(this, ObtenNombreEntradaProyecto, config->proyectos,
                                                 TextoCadena(94), TextoCadena(93), true);
  if (dialogo->exec() != LST_PROYS_ELEGIDO) return;
  std::string carpeta;
  std::string nombre;
  if (dialogo->ObtenProyectoElegido()) {
    nombre = *dialogo->ObtenProyectoElegido();
    for (const EntradaListaProyectos *e : Elementos<const EntradaListaProyectos>(dialogo->ObtenListado())) {
      if (ObtenNombreEntradaProyecto(e) == nombre) {
        carpeta = (fs::path(dialogo->ObtenUbicacion()) / e->carpeta).string();
        break;
      }
    }
  } else if (dialogo->ObtenDirectorioElegido()) {
    carpeta = *dialogo->ObtenDirectorioElegido();
    nombre = carpeta;
  }
  if (carpeta.empty()) return;
  if (MuestraCajaMensaje(this, FormateaC(TextoCadena(305), nombre.c_str()), TextoCadena(8),
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // What could not be deleted stays in the folder, which the next listing shows again.
  (void)BorraDirProyecto(carpeta.c_str());
  RecargaListaProyectosConfiguracion();
}
