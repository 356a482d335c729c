/*
 * Turns an error code into one sentence for the user. The overloads without a module take the
 * current one and pass it on; the others look each wording up by name in the given module, with
 * the Spanish text beside it as the fallback. Known errno values have sentences of their own, and
 * whatever is left ends in a general sentence with the number and the system's description.
 * Results are std::string copies, so they outlast a language switch.
 */
#include "core/texto_error_sistema.h"

#include <cerrno>

#include "core/idioma.h"
#include "core/texto_nombrado.h"
#include "platform/formato.h"

namespace {
// The named texts of the given module, under TextoNombrado's own name.
auto NombradoDe(const ModuloIdioma *modulo) {
  // The closure keeps just the module pointer, so it must not be used after that module is
  // released; here it lives no longer than the function that makes it.
  return [modulo](const char *nombre, const char *espannol) { return ::TextoNombrado(modulo, nombre, espannol); };
}
} // namespace

bool EsDiscoLleno(const std::error_code &causa) {
  // The category is checked before the number because another category may use the same value for
  // something unrelated. Both categories are accepted since, on POSIX systems, both carry errno
  // values.
  return causa && (causa.category() == std::generic_category() || causa.category() == std::system_category()) &&
         (causa.value() == ENOSPC || causa.value() == EDQUOT);
}

std::string TextoFicheroSoloLectura() { return TextoFicheroSoloLectura(ObtenModuloIdioma()); }

std::string TextoFicheroSoloLectura(const ModuloIdioma *modulo) {
  // The local name hides the global function, so the calls below look like the usual lookup but
  // read the module passed in, not the current one.
  const auto TextoNombrado = NombradoDe(modulo);
  return TextoNombrado("CATALOGO_DOCUMENTO_SOLO_LECTURA",
                       "Ya hay un fichero de solo lectura con ese nombre: se ha dejado como estaba.");
}

std::string TextoErrorSistema(const std::error_code &causa) { return TextoErrorSistema(causa, ObtenModuloIdioma()); }

std::string TextoErrorSistema(const std::error_code &causa, const ModuloIdioma *modulo) {
  const auto TextoNombrado = NombradoDe(modulo);
  // Must come first: a code of value 0 would otherwise reach the general sentence and be reported
  // as a system error.
  if (!causa) return {};
  // Codes of other categories skip the switch, even when their number equals an errno value, and
  // get the general sentence.
  if (causa.category() == std::generic_category() || causa.category() == std::system_category()) {
    switch (causa.value()) {
    case ENOSPC: return TextoNombrado("ERROR_SISTEMA_SIN_ESPACIO", "No queda espacio libre en el disco.");
    case EDQUOT:
      return TextoNombrado("ERROR_SISTEMA_CUOTA", "Se ha agotado el espacio en disco asignado al usuario.");
    case EFBIG:
      return TextoNombrado("ERROR_SISTEMA_FICHERO_GRANDE",
                           "Un fichero es más grande de lo que admite el sistema de archivos.");
    case ENAMETOOLONG:
      return TextoNombrado("ERROR_SISTEMA_NOMBRE_LARGO",
                           "Un nombre es demasiado largo para el sistema de archivos.");
    // Values that share a sentence are grouped: the user is told the same thing whether access is
    // denied by permissions (EACCES) or the operation is not permitted (EPERM).
    case EACCES:
    case EPERM:
      return TextoNombrado("ERROR_SISTEMA_SIN_PERMISO",
                           "No hay permiso para leer o escribir en el fichero o la carpeta.");
    case EROFS:
      return TextoNombrado("ERROR_SISTEMA_SOLO_LECTURA", "El disco o la carpeta son de solo lectura.");
    case EIO: return TextoNombrado("ERROR_SISTEMA_E_S", "Error de lectura o escritura en el disco.");
    case ENOENT:
      return TextoNombrado("ERROR_SISTEMA_NO_EXISTE",
                           "Una carpeta o un fichero no existen, o han desaparecido mientras se usaban.");
    case ENOTDIR:
      return TextoNombrado("ERROR_SISTEMA_NO_ES_CARPETA", "Una parte de la ruta no es una carpeta.");
    case EISDIR: return TextoNombrado("ERROR_SISTEMA_ES_CARPETA", "Es una carpeta, no un fichero.");
    case EEXIST:
    case ENOTEMPTY:
      return TextoNombrado("ERROR_SISTEMA_YA_EXISTE", "Ya hay un fichero o una carpeta con ese nombre.");
    case EBUSY: return TextoNombrado("ERROR_SISTEMA_OCUPADO", "Un fichero o una carpeta están en uso.");
    case EMFILE:
    case ENFILE:
      return TextoNombrado("ERROR_SISTEMA_DEMASIADOS_ABIERTOS", "Hay demasiados ficheros abiertos.");
    case ENOMEM: return TextoNombrado("ERROR_SISTEMA_SIN_MEMORIA", "No queda memoria libre.");
    case ELOOP:
      return TextoNombrado("ERROR_SISTEMA_ENLACES",
                           "Los enlaces simbólicos de la ruta forman un bucle o una cadena demasiado larga.");
    case EINVAL:
      return TextoNombrado("ERROR_SISTEMA_NOMBRE_NO_VALIDO",
                           "El sistema de archivos no admite ese nombre o esa operación (o no es un "
                           "fichero ordinario).");
    case EOPNOTSUPP:
      return TextoNombrado("ERROR_SISTEMA_NO_ADMITIDO",
                           "El sistema de archivos de esa carpeta no admite la operación (un disco "
                           "extraíble o una carpeta de red, por ejemplo).");
    default: break;
    }
  }
  // On Linux, EPIPE has no case above and gives "Error del sistema 32: " plus the system's
  // description. The arguments must stay a number and then a string, matching %d and %s in the
  // wording. The temporary from message() lives until the whole call has ended, so its c_str() is
  // valid while formatting.
  return FormateaC(TextoNombrado("ERROR_SISTEMA_OTRO", "Error del sistema %d: %s."), causa.value(),
                   causa.message().c_str());
}
