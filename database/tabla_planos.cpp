// The plans table PLANOS: one row per plan of the project (identifier, name, file name,
// description, observations), mirroring the plan records so that the database can be compared
// with the project. Texts are cut to the sizes the schema gives their columns, at a character
// boundary.
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "database/estructura_base_datos.h"
#include "database/modulo_datos_oledb.h"
#include "database/silencio_conexion.h"
#include "database/transaccion_mdb.h"

#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <cstring>

namespace {
// The open plan, or a whole plan of the project's list, with that identifier (exact match, as
// identifiers are written); null when neither is.
Plano *BuscaPlanoEnMemoria(const char *idPlano) {
  // The open plan is tried first, so it wins over a list entry that carries the same identifier.
  Plano *actual = ObtenPlanoActual();
  if (actual && std::strncmp(actual->identificador, idPlano, kTamIdentificador) == 0) return actual;
  Proyecto *proyecto = ObtenProyecto();
  Lista *planos = proyecto ? proyecto->planos : nullptr;
  const int32_t n = ListaObtenNumElementos(planos);
  // ListaObtenElemento moves the list's current position, so the position is noted here and set
  // again after the search. Without that, a mere look-up would shift the element on which other
  // users of the list stand. Positions start at 1, hence the loop bounds.
  const int32_t posicion = ListaObtenPosicion(planos);
  Plano *encontrado = nullptr;
  for (int32_t i = 1; i <= n && !encontrado; ++i) {
    void *entrada = ListaObtenElemento(planos, i);
    // A list entry may be a bare header instead of a whole plan. The header test must come before
    // the cast below, because a header does not have the fields of a Plano.
    if (entrada && !EsCabeceraPlano(entrada) &&
        std::strncmp(IdentificadorEntradaPlano(entrada), idPlano, kTamIdentificador) == 0)
      encontrado = static_cast<Plano *>(entrada);
  }
  if (posicion >= 1) ListaObtenElemento(planos, posicion);
  return encontrado;
}

void MuestraErrorPlanos() { MuestraCajaMensaje(nullptr, "Error ", "Error", MB_OK | MB_ICONERROR); }

// At most the column's size in characters (UTF-8 sequences are kept whole).
std::string Corta(const std::string &texto, const char *columna) {
  const uint32_t maximo = ObtenTamanoCampo("PLANOS", columna);
  size_t caracteres = 0;
  for (size_t i = 0; i < texto.size(); ++i) {
    // Continuation bytes of a UTF-8 sequence have the form 10xxxxxx and are not counted, so the
    // count advances once per character, on its first byte.
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) continue;
    // The cut falls on the first byte of the character that no longer fits. With a maximum of 3,
    // "añob" takes 5 bytes: a, ñ and o bring the count to 3, and b at index 4 returns the first 4
    // bytes, "año".
    if (caracteres++ == maximo) return texto.substr(0, i);
  }
  return texto;
}

// A null pointer gives a value without text, which is kept apart from an empty text: the latter
// goes through Corta and is stored as such.
ValorBaseDatos Observaciones(const char *observaciones) {
  return observaciones ? ValorBaseDatos(Corta(observaciones, "Observaciones")) : ValorBaseDatos();
}

constexpr const char *kInsertaPlano = "INSERT INTO PLANOS (IdPlano, NombrePlano, NombreFichPlano, "
                                      "Descripcion, Observaciones) VALUES (?, ?, ?, ?, ?)";

// The values follow the column order of kInsertaPlano and must be changed together with it, since
// the parameters are bound by position. The identifier is the one text that is not cut: it is the
// key by which the other statements find the row.
std::vector<ValorBaseDatos> ValoresPlano(const Plano *plano, const char *observaciones) {
  return {plano->identificador, Corta(plano->nombre, "NombrePlano"),
          Corta(plano->nombreFichero, "NombreFichPlano"), Corta(plano->descripcion, "Descripcion"),
          Observaciones(observaciones)};
}
} // namespace

// Gives -1 both for a null identifier and for a database error; only the error shows the message
// box. A result above 1 is possible and is handled by SincronizaPlano.
int32_t TModuloDatosOLEDB::CuentaPlanosId(const char *idPlano) {
  if (!idPlano) return -1;
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT COUNT(*) AS CUANTOS FROM PLANOS WHERE IdPlano = ?");
    q.AnnadeParametro(idPlano);
    q.Abre();
    return q.Campo("CUANTOS").ComoEntero();
  } catch (const ErrorBaseDatos &) {
    MuestraErrorPlanos();
    return -1;
  }
}

// Runs the bare insert, with no transaction and no catch of its own: a database error reaches the
// caller, and true means that exactly one row went in. SincronizaPlano turns both kinds of failure
// into -1.
bool TModuloDatosOLEDB::RegistraPlano(Plano *plano, const char *observaciones) {
  if (!plano) return false;
  return ConexionMDB.Ejecuta(kInsertaPlano, ValoresPlano(plano, observaciones)) == 1;
}

// The same insert inside its own transaction. A database error is rolled back and then thrown
// again, so false can only mean a null plan.
bool TModuloDatosOLEDB::InsertaPlano(Plano *plano, const char *observaciones) {
  if (!plano) return false;
  try {
    ConexionMDB.IniciaTransaccion();
    ConexionMDB.Ejecuta(kInsertaPlano, ValoresPlano(plano, observaciones));
    ConexionMDB.ConfirmaTransaccion();
  } catch (const ErrorBaseDatos &) {
    AnulaTransaccionMDB(ConexionMDB);
    throw;
  }
  return true;
}

// Null observations leave the column out of the statement, so the notes already stored survive.
// Errors are rolled back and thrown again, as in InsertaPlano.
bool TModuloDatosOLEDB::ActualizaPlano(Plano *plano, const char *observaciones) {
  if (!plano) return false;
  const std::string sql = std::string("UPDATE PLANOS SET NombrePlano = ?, Descripcion = ?, ") +
                          (observaciones ? "Observaciones = ?, " : "") +
                          "NombreFichPlano = ? WHERE IdPlano = ?";
  std::vector<ValorBaseDatos> v{Corta(plano->nombre, "NombrePlano"),
                                Corta(plano->descripcion, "Descripcion")};
  // The values are pushed in the order of the question marks: name, description, the optional
  // observations, file name, and last the identifier for the WHERE.
  if (observaciones) v.push_back(Observaciones(observaciones));
  v.push_back(Corta(plano->nombreFichero, "NombreFichPlano"));
  v.push_back(plano->identificador);
  try {
    ConexionMDB.IniciaTransaccion();
    ConexionMDB.Ejecuta(sql, v);
    ConexionMDB.ConfirmaTransaccion();
  } catch (const ErrorBaseDatos &) {
    AnulaTransaccionMDB(ConexionMDB);
    throw;
  }
  return true;
}

// Returns 0 when the row already matches, 1 after an update, -1 on a database error and -2 for a
// null plan. Observations take no part: they are neither compared nor written. A difference in
// upper or lower case alone counts as a match.
int TModuloDatosOLEDB::ActualizaPlanoSiCambia(Plano *plano) {
  if (!plano) return -2;
  std::string nombre, fichero, descripcion;
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT * FROM PLANOS WHERE IdPlano = ?");
    q.AnnadeParametro(plano->identificador);
    q.Abre();
    // Without a row the three texts stay empty, and the comparison below then runs against empty
    // texts.
    if (!q.EsFin()) {
      nombre = q.Campo("NombrePlano").ComoTexto();
      fichero = q.Campo("NombreFichPlano").ComoTexto();
      descripcion = q.Campo("Descripcion").ComoTexto();
    }
  } catch (const ErrorBaseDatos &) {
    MuestraErrorPlanos();
    return -1;
  }
  // Compared as stored: a text longer than its column is always cut first.
  if (IgualSinMayusculas(Corta(plano->nombre, "NombrePlano"), nombre) &&
      IgualSinMayusculas(Corta(plano->nombreFichero, "NombreFichPlano"), fichero) &&
      IgualSinMayusculas(Corta(plano->descripcion, "Descripcion"), descripcion))
    return 0;
  try {
    return ActualizaPlano(plano, nullptr) ? 1 : -1;
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}

// Brings the row of one plan into line with its record: 1 when a row was written, 0 when nothing
// differed, -1 on failure. A plan without an identifier, or one whose identifier is shared by
// several rows, gets a new identifier and a row of its own; a plan with one row is compared and
// updated if needed.
int TModuloDatosOLEDB::SincronizaPlano(Lista *planos, Plano *plano) {
  if (!plano) return -1;
  // Inserts the row and, when marca is set, marks the plan as modified. The mark is set after a
  // successful insert only, so a failed one leaves the flag as it was.
  auto registra = [&](bool marca) {
    try {
      if (!RegistraPlano(plano, nullptr)) return -1;
    } catch (const ErrorBaseDatos &) {
      return -1;
    }
    if (marca) plano->modificado = 1;
    return 1;
  };
  if (plano->identificador[0] == '\0') {
    GeneraUuidPlano(planos, plano);
    char id[kTamIdentificador];
    // The uniqueness check receives a separate copy of the identifier, not the plan's own buffer.
    // The whole fixed-size array is copied, terminator included.
    std::memcpy(id, plano->identificador, kTamIdentificador);
    CompruebaUuidPlanoUnico(planos, plano, id);
    return registra(true);
  }
  char id[kTamIdentificador];
  std::memcpy(id, plano->identificador, kTamIdentificador);
  if (CompruebaUuidPlanoUnico(planos, plano, id) == -1) return registra(true);
  const int32_t filas = CuentaPlanosId(plano->identificador);
  if (filas == 1) {
    const int r = ActualizaPlanoSiCambia(plano);
    return r < 0 ? -1 : r;
  }
  if (filas > 1) {
    // Several rows answer to this identifier, so none can be taken as the plan's own. The rows
    // found are left alone here.
    GeneraUuidPlano(planos, plano);
    std::memcpy(id, plano->identificador, kTamIdentificador);
    CompruebaUuidPlanoUnico(planos, plano, id);
    return registra(true);
  }
  // The plan keeps its identifier on this path, so it is not marked as modified.
  return registra(false);
}

// Takes the beacons of the plan's stairs off the usage counters. The identifier must not be null,
// since it is compared at once; BorraPlano checks it beforehand.
bool TModuloDatosOLEDB::RestaBalizasEscalerasPlano(const char *idPlano) {
  Plano *plano = BuscaPlanoEnMemoria(idPlano);
  Plano *leido = nullptr;
  if (!plano) {
    // A plan that is neither open nor held whole by the project is read from its file. One that
    // no folder knows (the row of a vanished plan) has no beacons counted; one whose file cannot
    // be read leaves its beacons counted, which is a failure.
    const int r = ObtenPlanoPorId(idPlano, &leido);
    if (r == -1) return false;
    if (!leido) return true;
    plano = leido;
    if (r == 0) leido = nullptr; // the current plan: not ours to free
  }
  Lista *balizas = ListaCrea();
  bool ok = balizas != nullptr;
  if (ok) {
    // The destructor is set before the list is filled, so that ListaDestruye also frees the
    // references gathered in it.
    ListaPonDestructor(balizas, LiberaReferenciaCatalogo);
    AcumulaReferenciasEscalerasPlano(plano, balizas);
    ok = SumaUtilizadosLista(balizas, -1) != MODULO_DATOS_FALLO;
    ListaDestruye(balizas);
  }
  if (leido) LiberaPlano(leido);
  return ok;
}

// The dependants go first and the plan's own row last. A failing step does not stop the following
// ones: the row is still deleted, and false tells that some part failed. Deleting a row that does
// not exist is no failure, as the number of rows is not looked at.
bool TModuloDatosOLEDB::BorraPlano(const char *idPlano, bool conDependientes) {
  if (!idPlano) return false;
  bool ok = true;
  if (conDependientes) {
    if (!BorraLuminariasPlano(idPlano)) ok = false;
    if (BorraTramos(idPlano, "") != TRAMO_OK) ok = false;
    if (!RestaBalizasEscalerasPlano(idPlano)) ok = false;
  }
  try {
    ConexionMDB.Ejecuta("DELETE FROM PLANOS WHERE IdPlano = ?", {idPlano});
  } catch (const ErrorBaseDatos &) {
    ok = false;
  }
  return ok;
}

// Returns 1 when something was deleted, 0 when nothing was, and -1 when a step failed. A failure
// sticks: later deletions raise the result to 1 only from 0.
int TModuloDatosOLEDB::EliminaPlanosHuerfanos(Lista *planos) {
  int resultado = 0;
  std::vector<std::string> filas;
  bool leidas = true;
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT idPlano FROM PLANOS");
    // The identifiers are copied out first, so that the query is finished before BorraPlano
    // changes the same table.
    for (q.Abre(); !q.EsFin(); q.Siguiente()) filas.push_back(q.Campo("IdPlano").ComoTexto());
  } catch (const ErrorBaseDatos &) {
    MuestraErrorPlanos();
    resultado = -1;
    leidas = false;
  }
  const int32_t n = ListaObtenNumElementos(planos);
  // The search is made only when the table has more rows than the list has entries: with 5 rows
  // and 4 entries, at least one row has no entry to itself. Headers count as entries here, so a
  // plan not held whole keeps its row.
  if (leidas && static_cast<int32_t>(filas.size()) > (n < 0 ? 0 : n)) {
    const int32_t posicion = ListaObtenPosicion(planos);
    for (const std::string &id : filas) {
      bool esta = false;
      for (int32_t i = 1; i <= n && !esta; ++i)
        esta = IgualSinMayusculas(IdentificadorEntradaPlano(ListaObtenElemento(planos, i)), id);
      if (esta) continue;
      if (!BorraPlano(id.c_str(), true))
        resultado = -1;
      else if (resultado == 0)
        resultado = 1;
    }
    if (posicion >= 1) ListaObtenElemento(planos, posicion);
  }
  try {
    // Runs even if the reading above failed. The inner IS NOT NULL matters: in SQL, NOT IN against
    // a set that contains a NULL is never true, and one plan row without an identifier would keep
    // the orphans from being found.
    if (ConexionMDB.Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS WHERE IdPlano IS NULL OR IdPlano NOT IN "
                            "(SELECT IdPlano FROM PLANOS WHERE IdPlano IS NOT NULL)") > 0 &&
        resultado == 0)
      resultado = 1;
  } catch (const ErrorBaseDatos &) {
    MuestraErrorPlanos();
    resultado = -1;
  }
  return resultado;
}

// Reads the plans of another database file. An empty vector means that the table has no rows,
// nullopt that the reading failed; rows gathered before a failure are dropped.
std::optional<std::vector<PlanoBaseDatos>> TModuloDatosOLEDB::LeePlanosBase(const char *fichero) {
  std::vector<PlanoBaseDatos> filas;
  SilenciaErrorConexion silencio;
  const bool bien = ConsultaOtraBase(fichero, [&] {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT IdPlano, NombrePlano, NombreFichPlano FROM PLANOS");
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      filas.push_back({q.Campo("IdPlano").ComoTexto(), q.Campo("NombrePlano").ComoTexto(),
                       q.Campo("NombreFichPlano").ComoTexto()});
  });
  if (!bien) return std::nullopt;
  return filas;
}

// A null identifier, a missing row, a NULL column and an empty text all give nullopt, so a result
// always holds some text. Database errors are not caught here and reach the caller.
std::optional<std::string> TModuloDatosOLEDB::ObtenObservacionesPlano(const char *idPlano) {
  if (!idPlano) return std::nullopt;
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT Observaciones FROM PLANOS WHERE IdPlano = ?");
  q.AnnadeParametro(idPlano);
  q.Abre();
  if (q.EsFin() || q.Campo("Observaciones").EsNulo()) return std::nullopt;
  std::string t = q.Campo("Observaciones").ComoTexto();
  if (t.empty()) return std::nullopt;
  return t;
}
