/*
 * Moves the current plan between memory, its file in the working folder, the recovery copy and the
 * database. A switch reads the wanted file into a scratch plan, takes over its contents, brings
 * its objectives in line with the project's and refreshes its product data. A save writes recovery
 * copy, plan file and plan row in that order, then copies the exchange database and rebuilds the
 * project's plan list from the folder. The current plan and the project are shared state, so
 * pointers into the plan's contents go stale after a switch, and pointers into the plan list after
 * a save. Database and calculation work goes through callbacks that may be unset.
 */
#include "core/plano_actual.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>

#include "core/configuracion_general.h"
#include "core/fichero_plano.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "platform/formato.h"
#include "platform/caja_mensaje.h"
#include "platform/texto_sin_caso.h"
#include "platform/ventanas.h"

namespace fs = std::filesystem;

namespace {

const ServiciosGestorProyectos &S() { return ObtenServiciosGestorProyectos(); }

// An unset callback gives -1, so a caller that tests for 0 treats it like a call that failed.
int LlamaEntero(const std::function<int()> &f) { return f ? f() : -1; }

void PreparaCalculo() {
  if (S().preparaCalculoPlano) S().preparaCalculoPlano();
}

// A name made from PLNXXXXXX that no file of the working folder has yet.
std::string NombreFicheroPlanoUnico() {
  static const char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device azar;
  std::mt19937 gen(azar());
  // Bounds are inclusive: sizeof counts 36 characters plus the terminator, 37, so the last index
  // is 35, the '9'. With -1 the terminator could be drawn into a file name.
  std::uniform_int_distribution<int> d(0, static_cast<int>(sizeof kLetras) - 2);
  const fs::path trabajo = ObtenDirTrabajo();
  for (;;) {
    std::string nombre = "PLN";
    for (int i = 0; i < 6; ++i) nombre += kLetras[d(gen)];
    std::error_code ec;
    if (!fs::exists(trabajo / nombre, ec)) return nombre;
  }
}

// Two missing objectives are equal, one missing is a difference. Names must match in letter case
// too, stricter than the test by which a plan starts to follow again, so a following plan also
// picks up a project name that changed only in case.
bool ObjetivosIluminacionIguales(const ObjetivoIluminacion *a, const ObjetivoIluminacion *b) {
  if (!a || !b) return a == b;
  return a->nombre == b->nombre && ComparaObjetivosIluminacion(a, b) == 1;
}

// Without the comparison callback two existing objectives count as different, so a following plan
// takes a fresh copy.
bool ObjetivosSennalizacionIguales(const ObjetivoSennalizacion *a, const ObjetivoSennalizacion *b) {
  if (!a || !b) return a == b;
  return a->nombre == b->nombre && S().comparaObjetivosSennalizacion &&
         S().comparaObjetivosSennalizacion(a, b);
}

} // namespace

// Tells equal from unequal and gives no order, so it serves a search but not a sort.
int ComparaCabeceraPlanoPorNombre(const void *clave, const void *entrada) {
  if (!clave || !entrada) return 1;
  return NombreEntradaPlano(entrada) == static_cast<const char *>(clave) ? 0 : 1;
}

Lista *ListaPlanosDirTrabajo() { return ListaCabecerasPlanoDirectorio(ObtenDirTrabajo()); }

void ReconstruyeListaPlanosProyecto() {
  Proyecto *p = ObtenProyecto();
  // Frees the old entries: a header pointer taken from the list before this call must not be used
  // after it.
  ListaDestruye(p->planos);
  p->planos = ListaPlanosDirTrabajo();
  p->numPlanos = p->planos ? static_cast<uint16_t>(ListaObtenNumElementos(p->planos)) : 0;
  if (p->planos) ListaPonComparador(p->planos, ComparaCabeceraPlanoPorNombre);
}

int CargaPlanoDirTrabajo(Plano *plano, const char *fichero) {
  if (!plano || !fichero) return CARGA_PLANO_SIN_MEMORIA;
  return CargaPlano(plano, fs::path(ObtenDirTrabajo()) / fichero);
}

int GuardaPlanoEnDirTrabajo(Plano *plano) {
  if (!plano) return GUARDA_PLANO_SIN_MEMORIA;
  // Checked before a name is made up, so a refused write leaves an unnamed plan unnamed.
  if (!DirTemporalIntacto(false)) return GUARDA_PLANO_NO_SE_CREA;
  // The name stays in the plan even if the write then fails, and the next try uses the same file.
  if (plano->nombreFichero.empty()) plano->nombreFichero = NombreFicheroPlanoUnico();
  return GuardaPlano(plano, fs::path(ObtenDirTrabajo()) / plano->nombreFichero);
}

int GuardaPlanoEnTemporal(Plano *plano) {
  if (!plano) return GUARDA_PLANO_SIN_MEMORIA;
  if (!DirTemporalIntacto(false)) return GUARDA_PLANO_NO_SE_CREA;
  return GuardaPlano(plano, ObtenRutaPlanoTemporal());
}

int GuardaPlanoTemporal() { return GuardaPlanoEnTemporal(ObtenPlanoActual()); }

int MarcaPlanoModificado() {
  ObtenPlanoActual()->modificado = 1;
  return GuardaPlanoTemporal();
}

int SincronizaObjetivoPlano(Plano *plano) {
  if (!plano) return 0;
  Proyecto *proyecto = ObtenProyecto();
  // A plan that follows the project takes its objective again; only a real difference counts as
  // a change, so that opening a plan does not mark an untouched project modified.
  if (plano->sigueObjetivoProyecto) {
    // A project without an objective leaves the following plan with the one it has.
    if (!ObjetivosIluminacionIguales(plano->objetivo, proyecto->objetivo) && proyecto->objetivo) {
      // The copy is made before the old objective is freed; if it cannot be made, the plan keeps a
      // valid objective and reports no change.
      if (ObjetivoIluminacion *copia = CopiaObjetivoIluminacion(proyecto->objetivo)) {
        LiberaObjetivoIluminacion(plano->objetivo);
        plano->objetivo = copia;
        return 1;
      }
    }
    return 0;
  }
  // An unnamed objective is only given a name here. Both ways out return before the follow test
  // below, so a plan that has just taken the project's name can start to follow at the next call,
  // not in this one.
  if (plano->objetivo && plano->objetivo->nombre.empty()) {
    ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
    Lista *normas = config ? config->normativas : nullptr;
    for (ObjetivoIluminacion *o : Elementos<ObjetivoIluminacion>(normas)) {
      if (o && ComparaObjetivosIluminacion(o, plano->objetivo) == 1) {
        plano->objetivo->nombre = o->nombre;
        return 1;
      }
    }
    return 0;
  }
  if (plano->objetivo && proyecto->objetivo &&
      ComparaSinCaso(plano->objetivo->nombre, proyecto->objetivo->nombre) == 0 &&
      ComparaObjetivosIluminacion(plano->objetivo, proyecto->objetivo) == 1) {
    plano->sigueObjetivoProyecto = 1;
    return 1;
  }
  return 0;
}

// Differs from the lighting version in that having no signage objective is a valid state, which
// can itself be followed.
int SincronizaObjetivoSennalizacionPlano(Plano *plano) {
  if (!plano) return 0;
  Proyecto *proyecto = ObtenProyecto();
  if (plano->sigueObjetivoSennalizacionProyecto) {
    if (ObjetivosSennalizacionIguales(plano->objetivoSennalizacion, proyecto->objetivoSennalizacion))
      return 0;
    // A project without a signage objective gives null here, and the following plan then loses its
    // own.
    ObjetivoSennalizacion *copia = proyecto->objetivoSennalizacion
                                       ? CopiaObjetivoSennalizacion(proyecto->objetivoSennalizacion)
                                       : nullptr;
    LiberaObjetivoSennalizacion(plano->objetivoSennalizacion);
    plano->objetivoSennalizacion = copia;
    return 1;
  }
  if (!plano->objetivoSennalizacion) {
    // A plan with none while the project has one keeps that difference as its own choice; it
    // follows only when both have none.
    if (proyecto->objetivoSennalizacion) return 0;
    plano->sigueObjetivoSennalizacionProyecto = 1;
    return 1;
  }
  // A missing name counts as an empty one, so two unnamed objectives with equal values match.
  if (proyecto->objetivoSennalizacion &&
      ComparaSinCaso(plano->objetivoSennalizacion->nombre.value_or(""),
                     proyecto->objetivoSennalizacion->nombre.value_or("")) == 0 &&
      S().comparaObjetivosSennalizacion &&
      S().comparaObjetivosSennalizacion(plano->objetivoSennalizacion, proyecto->objetivoSennalizacion)) {
    plano->sigueObjetivoSennalizacionProyecto = 1;
    return 1;
  }
  return 0;
}

int ActualizaObjetivosPlano(Plano *plano) {
  // Both calls are made before the results are joined; written directly inside the || a change in
  // lighting would skip the signage.
  const int iluminacion = SincronizaObjetivoPlano(plano);
  const int sennalizacion = SincronizaObjetivoSennalizacionPlano(plano);
  return iluminacion || sennalizacion ? 1 : 0;
}

int CambiaPlanoActual(const char *fichero) {
  Plano *actual = ObtenPlanoActual();
  if (fichero && !actual->nombreFichero.empty() && ComparaSinCaso(fichero, actual->nombreFichero) == 0)
    return CAMBIA_PLANO_OK;

  // A failure here only warns the user, and the switch goes on.
  if (LlamaEntero(S().regeneraBaseIntercambio) != 0)
    MuestraCajaMensaje(ObtenVentanaConFoco(), TextoCadena(24), TextoCadena(22), MB_OK | MB_ICONEXCLAMATION);

  if (!fichero) {
    ReiniciaPlanoActual();
    PreparaCalculo();
    return CAMBIA_PLANO_OK;
  }

  // Read into a scratch plan so that a failed read leaves the current plan as it was.
  Plano leido;
  int resultado = CargaPlanoDirTrabajo(&leido, fichero);
  // Read although newer: accepted, as the user allowed it.
  if (resultado == CARGA_PLANO_VERSION_NUEVA) resultado = CARGA_PLANO_OK;
  if (resultado != CARGA_PLANO_OK) {
    // A failed read may have left elements behind, and Plano has no destructor that frees what its
    // pointers own.
    LiberaContenidoPlano(&leido);
    return resultado;
  }
  // The assignment below copies bare pointers, so the old contents must be freed first or they
  // would be lost.
  LiberaContenidoPlano(actual);
  *actual = leido;
  // Drops the scratch plan's pointers, leaving the current plan as their one owner.
  leido = Plano{};
  // Compared with letter case. If the name left by the read is not that of the file asked for, the
  // requested one wins and the plan counts as modified, since its file does not yet hold that
  // name.
  if (actual->nombreFichero != fichero) {
    actual->nombreFichero = fichero;
    actual->modificado = 1;
  } else {
    actual->modificado = 0;
  }
  actual->cargado = 1;

  if (ActualizaObjetivosPlano(actual)) {
    // PLANO.TMP is written again at the end of the switch, and that write gives the result.
    (void)GuardaPlanoTemporal();
    actual->modificado = 1;
  }

  // By now the old plan is gone: a failed refresh returns with the new plan already current, but
  // without the recalculation and the last write of PLANO.TMP.
  const int refresco = S().actualizaDatosReferenciasPlano ? S().actualizaDatosReferenciasPlano(actual) : -1;
  if (refresco == REFRESCO_PRODUCTOS_FALLO) return CAMBIA_PLANO_SIN_DATOS_PRODUCTOS;
  if (refresco == REFRESCO_PRODUCTOS_CAMBIADO) {
    // The refreshed plan stays in memory and the project is marked modified, so the next save
    // writes it whether or not this early write got through.
    (void)GuardaDatosPlanoActual();
    ObtenProyecto()->modificado = 1;
  }
  if (ObtenRecalculoAlCargarPlano()) PreparaCalculo();
  // A nonzero code from this write does not undo the switch; the new plan is current either way.
  return GuardaPlanoTemporal();
}

int RecargaPlanoActual() {
  // A copy, not a reference: the plan's own name is cleared below while this one is still needed.
  const std::string fichero = ObtenPlanoActual()->nombreFichero;
  if (fichero.empty() || !ObtenPlanoActual()->cargado) return CambiaPlanoActual(nullptr);
  // Forget the name first: the switch skips a plan whose name is already current.
  ObtenPlanoActual()->nombreFichero.clear();
  const int resultado = CambiaPlanoActual(fichero.c_str());
  // After a failed read the old plan is still there with its name cleared. Without the name, the
  // next save would invent a new PLN name and write a second file.
  if (ObtenPlanoActual()->nombreFichero.empty()) ObtenPlanoActual()->nombreFichero = fichero;
  return resultado;
}

// Stops at the first step that fails, so the plan row is not touched unless both files were
// written. An unset database callback counts as failure.
int GuardaDatosPlanoActual() {
  Plano *actual = ObtenPlanoActual();
  if (GuardaPlanoTemporal() != GUARDA_PLANO_OK) return GUARDA_PLANO_ACTUAL_FALLO;
  if (GuardaPlanoEnDirTrabajo(actual) != GUARDA_PLANO_OK) return GUARDA_PLANO_ACTUAL_FALLO;
  if (!S().guardaPlanoBaseDatos || S().guardaPlanoBaseDatos(actual) != 0) return GUARDA_PLANO_ACTUAL_FALLO;
  return GUARDA_PLANO_ACTUAL_OK;
}

int GuardaPlanoActual() {
  Plano *actual = ObtenPlanoActual();
  if (actual->cargado) {
    // Returning here leaves the modified mark and the plan list as they were, so the plan still
    // counts as unsaved.
    if (GuardaDatosPlanoActual() != GUARDA_PLANO_ACTUAL_OK) return GUARDA_PLANO_ACTUAL_FALLO;
    if (LlamaEntero(S().copiaBaseDatosDesdeDirTrabajo) != 0) return GUARDA_PLANO_ACTUAL_FALLO;
    actual->cargado = 1;
    actual->modificado = 0;
  } else {
    // With no loaded plan there is nothing to write but the database copy, whose result is
    // dropped: this branch still ends in success.
    LlamaEntero(S().copiaBaseDatosDesdeDirTrabajo);
  }
  ReconstruyeListaPlanosProyecto();
  ObtenProyecto()->modificado = 1;
  return GUARDA_PLANO_ACTUAL_OK;
}

MarcasModificado::MarcasModificado() {
  if (const Proyecto *p = ObtenProyecto()) proyecto_ = p->modificado;
  if (const Plano *p = ObtenPlanoActual()) plano_ = p->modificado;
}

// Puts back the marks alone; files written in the meantime stay written.
void MarcasModificado::Restaura() const {
  if (Proyecto *p = ObtenProyecto()) p->modificado = proyecto_;
  if (Plano *p = ObtenPlanoActual()) p->modificado = plano_;
}

std::string TextoFalloGuardaPlanoActual() {
  std::string texto = TextoCadena(79);
  const std::optional<MedidaPlanoIlegible> fuera = BuscaMedidaPlanoIlegible(*ObtenPlanoActual());
  // No measure out of range means the failure has another cause, and the general text is all that
  // can be said.
  if (!fuera) return texto;
  const char *medida = "";
  switch (fuera->medida) {
  case MedidaPlano::ESCALA: medida = TextoNombrado("PLANO_MEDIDA_ESCALA", "La escala"); break;
  case MedidaPlano::ALTURA_TECHO:
    medida = TextoNombrado("PLANO_MEDIDA_ALTURA_TECHO", "La altura del techo");
    break;
  case MedidaPlano::ALTURA_PEANA:
    medida = TextoNombrado("PLANO_MEDIDA_ALTURA_PEANA", "La altura de las peanas");
    break;
  case MedidaPlano::VISTA: medida = TextoNombrado("PLANO_MEDIDA_VISTA", "La vista"); break;
  case MedidaPlano::ALTURA_PUNTOS:
    medida = TextoNombrado("PLANO_MEDIDA_ALTURA_PUNTOS", "La altura de los puntos");
    break;
  }
  // The arguments are the measure's name, its value and the limit, so a translated text must keep
  // %s, %g, %g in that order.
  texto += "\n\n" +
           FormateaC(TextoNombrado("PLANO_FUERA_DE_LIMITE",
                                   "%s del plano vale %g, más allá de %g m, la mayor medida que guarda un "
                                   "plano: el plano no se ha escrito, y su fichero guarda la última "
                                   "versión que se puede abrir."),
                     medida, fuera->valor, kMedidaPlanoMaxima);
  // A view fitted to a plan that reaches that far: a closer one can be saved.
  if (fuera->medida == MedidaPlano::VISTA)
    texto +=
        "\n\n" + std::string(TextoNombrado("PLANO_VISTA_ACERQUE",
                                           "Acerque la vista a una parte del plano y vuelva a guardar."));
  return texto;
}

namespace {

// The length is capped at the field size, so an identifier that fills its array without a
// terminator is not read past its end.
std::string_view IdentificadorDe(const char *id) { return {id, strnlen(id, kTamIdentificador)}; }

const std::string &FicheroEntradaPlano(const void *entrada) {
  return EsCabeceraPlano(entrada) ? static_cast<const CabeceraPlano *>(entrada)->nombreFichero
                                  : static_cast<const Plano *>(entrada)->nombreFichero;
}

bool MismaCarpeta(const fs::path &a, const fs::path &b) {
  std::error_code ec;
  // equivalent asks the file system and fails when a path does not exist; the comparison of
  // normalised text then decides, for which "a/./b" and "a/b" are the same.
  if (fs::equivalent(a, b, ec)) return true;
  return a.lexically_normal() == b.lexically_normal();
}

} // namespace

int ObtenPlanoPorId(const char *idPlano, Plano **plano) {
  if (!plano) return PLANO_POR_ID_FALLO;
  if (!idPlano) return PLANO_POR_ID_ACTUAL_O_NINGUNO;
  const std::string_view id = IdentificadorDe(idPlano);
  Plano *actual = ObtenPlanoActual();
  if (IdentificadorDe(actual->identificador) == id) {
    *plano = actual;
    return PLANO_POR_ID_ACTUAL_O_NINGUNO;
  }

  const std::string base = S().obtenRutaBaseDatosActual ? S().obtenRutaBaseDatosActual() : std::string();
  fs::path carpeta = fs::path(base).parent_path();
  // The exchange database stands for the project of the working folder.
  if (base.empty() || MismaCarpeta(carpeta, ObtenDirTemporal())) carpeta = ObtenDirTrabajo();
  // Tested again because the folder may just have been replaced by the working folder.
  const bool enTrabajo = MismaCarpeta(carpeta, ObtenDirTrabajo());
  // Two kinds of ownership: the project's list is borrowed, while a scanned one belongs to this
  // function and is destroyed after the search. The file name is copied out as a string to outlive
  // it.
  Lista *planos = enTrabajo ? ObtenProyecto()->planos : ListaCabecerasPlanoDirectorio(carpeta);

  std::string fichero;
  bool hallado = false;
  for (int32_t i = 1; planos && i <= ListaObtenNumElementos(planos); ++i) {
    void *e = ListaObtenElemento(planos, i);
    if (e && IdentificadorDe(IdentificadorEntradaPlano(e)) == id) {
      fichero = FicheroEntradaPlano(e);
      hallado = true;
      break;
    }
  }
  if (!enTrabajo) ListaDestruye(planos);
  if (!hallado) return PLANO_POR_ID_ACTUAL_O_NINGUNO;

  Plano *leido = CreaPlano();
  if (!leido) return PLANO_POR_ID_FALLO;
  // A matching entry without a file name is treated as a failed read, since the path would
  // otherwise be the folder itself.
  const int r = fichero.empty() ? CARGA_PLANO_INSERVIBLE : CargaPlano(leido, carpeta / fichero);
  if (r != CARGA_PLANO_OK && r != CARGA_PLANO_VERSION_NUEVA) {
    LiberaPlano(leido);
    return PLANO_POR_ID_FALLO;
  }
  *plano = leido;
  return PLANO_POR_ID_LEIDO;
}

int BorraPlanoProyecto(const char *idPlano) {
  if (!idPlano) return BORRA_PLANO_NO_EXISTE;
  Proyecto *proyecto = ObtenProyecto();
  Plano *actual = ObtenPlanoActual();
  Lista *planos = proyecto->planos;
  const int32_t n = planos ? ListaObtenNumElementos(planos) : 0;
  int32_t posicion = 0;
  std::string fichero;
  for (int32_t i = 1; i <= n; ++i) {
    auto *c = static_cast<CabeceraPlano *>(ListaObtenElemento(planos, i));
    // Letter case is ignored here, unlike in ObtenPlanoPorId.
    if (c && ComparaSinCaso(c->identificador, idPlano) == 0) {
      posicion = i;
      fichero = c->nombreFichero;
      break;
    }
  }
  if (posicion == 0) return BORRA_PLANO_NO_EXISTE;
  // Settled before anything is loaded, because reading the replacement overwrites the current
  // plan's identifier.
  const bool esActual = ComparaSinCaso(actual->identificador, idPlano) == 0;

  int fallo = BORRA_PLANO_OK;
  // This callback reports success as true, whereas the save callbacks report it as 0.
  if (!S().borraPlanoBaseDatos || !S().borraPlanoBaseDatos(idPlano)) fallo = BORRA_PLANO_FALLA_BASE_DATOS;
  if (fallo == BORRA_PLANO_OK && esActual) {
    if (n == 1) {
      ReiniciaPlanoActual();
    } else {
      // Shows the first plan in the list, or the second when the first is the one deleted: of
      // three plans, deleting position 1 shows 2 and deleting position 3 shows 1.
      auto *otro = static_cast<CabeceraPlano *>(ListaObtenElemento(planos, posicion == 1 ? 2 : 1));
      if (CargaPlanoDirTrabajo(actual, otro->nombreFichero.c_str()) != CARGA_PLANO_OK) {
        fallo = BORRA_PLANO_FALLA_LECTURA_OTRO;
      } else {
        actual->nombreFichero = otro->nombreFichero;
        actual->cargado = 1;
        if (S().actualizaDatosReferenciasPlano) S().actualizaDatosReferenciasPlano(actual);
      }
    }
    if (fallo == BORRA_PLANO_OK) {
      PreparaCalculo();
      (void)GuardaPlanoTemporal(); // written again by the save below
      if (S().invalidaRejillas) S().invalidaRejillas();
    }
  }
  if (fallo != BORRA_PLANO_OK) {
    // The rows may be half deleted: the exchange database goes back to the saved copy.
    LlamaEntero(S().copiaBaseDatosADirTrabajo);
    return fallo;
  }
  std::error_code ec;
  // The file goes last, once the rows are deleted and any replacement has been read, so the
  // failures above leave it in place. remove also gives false for a file that was not there, which
  // yields 1.
  const int borrado = fs::remove(fs::path(ObtenDirTrabajo()) / fichero, ec) ? 0 : 1;
  // The plan list must lose the deleted plan even when the current plan cannot be saved now (its
  // changes stay in memory, marked modified, for the next save).
  if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) ReconstruyeListaPlanosProyecto();
  // Reports the file delete alone; a failed save of the current plan does not show in the result.
  return borrado;
}
