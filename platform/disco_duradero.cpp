/*
 * Wraps the POSIX calls that write, flush, rename, delete and create entries, and reports each
 * completed step to an optional hook. Functions return false on failure, and a step is reported
 * only after its system call has succeeded. Writing or renaming does not flush anything by itself:
 * the caller has to synchronise the file and then the folder that holds its name. A second hook
 * can make the replacing rename fail on purpose.
 */
#include "platform/disco_duradero.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

GanchoPasosDisco g_ganchoDisco;
GanchoFalloRenombra g_falloRenombra;

void Informa(PasoDisco paso, const fs::path &ruta, const fs::path &destino, const struct stat *st) {
  if (!g_ganchoDisco) return;
  // Device and inode identify the file whatever its name; both are 0 when it could not be
  // examined.
  PasoDiscoHecho hecho{paso, ruta, destino, st ? st->st_dev : 0, st ? st->st_ino : 0};
  g_ganchoDisco(hecho);
}

void InformaDescriptor(PasoDisco paso, int fd) {
  // Tested here too, so that without a hook no fstat is spent.
  if (!g_ganchoDisco) return;
  struct stat st {};
  Informa(paso, {}, {}, ::fstat(fd, &st) == 0 ? &st : nullptr);
}

void InformaRuta(PasoDisco paso, const fs::path &ruta, const fs::path &destino = {}) {
  if (!g_ganchoDisco) return;
  struct stat st {};
  // After a rename the entry exists only under its new name, so that is the one examined; lstat
  // describes a link itself and not its target.
  const fs::path &mira = destino.empty() ? ruta : destino;
  Informa(paso, ruta, destino, ::lstat(mira.c_str(), &st) == 0 ? &st : nullptr);
}

int Sincroniza(int fd) {
  int r;
  do r = ::fsync(fd);
  while (r != 0 && errno == EINTR);
  return r;
}

} // namespace

void PonGanchoPasosDisco(GanchoPasosDisco gancho) { g_ganchoDisco = std::move(gancho); }

void PonGanchoFalloRenombra(GanchoFalloRenombra gancho) { g_falloRenombra = std::move(gancho); }

// write may take fewer bytes than asked: if 6 of 10 are accepted, the next round sends the
// remaining 4 from datos + 6. On failure some bytes may already be in the file. A size of 0
// succeeds without a report.
bool EscribeEnDisco(int fd, const char *datos, size_t tamano) {
  const size_t total = tamano;
  while (tamano > 0) {
    const ssize_t r = ::write(fd, datos, tamano);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) errno = EIO; // nothing written and no error named
    if (r <= 0) return false;
    datos += r;
    tamano -= static_cast<size_t>(r);
  }
  if (total > 0) InformaDescriptor(PasoDisco::ESCRITURA, fd);
  return true;
}

bool SincronizaFicheroEnDisco(int fd) {
  if (Sincroniza(fd) != 0) return false;
  InformaDescriptor(PasoDisco::SINCRONIZA_FICHERO, fd);
  return true;
}

bool SincronizaFicheroEnDisco(const fs::path &fichero) {
  // O_NOFOLLOW makes a symbolic link fail instead of flushing whatever it points to.
  const int fd = ::open(fichero.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool bien = Sincroniza(fd) == 0;
  if (bien) {
    struct stat st {};
    // Examined before the close, while the descriptor still names the flushed file.
    const bool conStat = ::fstat(fd, &st) == 0;
    ::close(fd);
    Informa(PasoDisco::SINCRONIZA_FICHERO, fichero, {}, conStat ? &st : nullptr);
    return true;
  }
  ::close(fd);
  return false;
}

// Flushing a folder makes its names durable, that is, the files created, renamed or deleted in it.
bool SincronizaCarpetaEnDisco(const fs::path &carpeta) {
  const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool bien = Sincroniza(fd) == 0;
  struct stat st {};
  const bool conStat = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (bien) Informa(PasoDisco::SINCRONIZA_CARPETA, carpeta, {}, conStat ? &st : nullptr);
  return bien;
}

bool SincronizaCarpetaDe(const fs::path &entrada) {
  // A bare name such as "a.dxf" has no parent part, so the current folder is used.
  const fs::path carpeta = entrada.has_parent_path() ? entrada.parent_path() : fs::path(".");
  if (SincronizaCarpetaEnDisco(carpeta)) return true;
  if (errno != EACCES) return false;
  // A folder its user may write but not read cannot be opened to be flushed; its file system is
  // flushed whole instead, through the entry (which that user may open), the folder with it.
  int fd = ::open(entrada.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  // Second try for an entry its user may write but not read; O_NONBLOCK keeps a pipe from blocking
  // the open.
  if (fd < 0 && errno == EACCES) fd = ::open(entrada.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Restores the folder's own error, which the attempts on the entry may have replaced.
    errno = EACCES;
    return false;
  }
  const bool bien = ::syncfs(fd) == 0;
  // Saved because close may change errno before the caller reads it.
  const int numero = errno;
  struct stat st {};
  // stat needs no read permission on the folder itself, so this works where opening it failed.
  const bool conStat = bien && ::stat(carpeta.c_str(), &st) == 0;
  ::close(fd);
  if (!bien) {
    errno = numero;
    return false;
  }
  Informa(PasoDisco::SINCRONIZA_CARPETA, carpeta, {}, conStat ? &st : nullptr);
  return true;
}

// An existing destination is replaced in one step. A non-zero value from the failure hook becomes
// errno, and nothing is renamed.
bool RenombraEnDisco(const fs::path &origen, const fs::path &destino) {
  if (g_falloRenombra)
    if (const int error = g_falloRenombra(origen, destino); error != 0) {
      errno = error;
      return false;
    }
  if (::rename(origen.c_str(), destino.c_str()) != 0) return false;
  InformaRuta(PasoDisco::RENOMBRA, origen, destino);
  return true;
}

bool RenombraSinReemplazarEnDisco(const fs::path &origen, const fs::path &destino) {
  // The kernel checks and renames in one operation, failing with EEXIST when the name is taken.
  if (::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) != 0) return false;
  InformaRuta(PasoDisco::RENOMBRA, origen, destino);
  return true;
}

bool RenombraSinSustituirEnDisco(const fs::path &origen, const fs::path &destino) {
  if (RenombraSinReemplazarEnDisco(origen, destino)) return true;
  // A file system that cannot promise it (some network shares): the name is looked at first.
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st {};
  // lstat also finds a link whose target is gone, so such a name counts as taken.
  if (::lstat(destino.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  if (::rename(origen.c_str(), destino.c_str()) != 0) return false;
  InformaRuta(PasoDisco::RENOMBRA, origen, destino);
  return true;
}

bool BorraEnDisco(const fs::path &ruta) {
  struct stat st {};
  // Examined first because the identity cannot be read once the entry is gone. A link to a folder
  // is unlinked as a link, and rmdir refuses a folder that is not empty.
  if (::lstat(ruta.c_str(), &st) != 0) return false;
  const int r = S_ISDIR(st.st_mode) ? ::rmdir(ruta.c_str()) : ::unlink(ruta.c_str());
  if (r != 0) return false;
  Informa(PasoDisco::BORRA, ruta, {}, &st);
  return true;
}

bool CreaCarpetaEnDisco(const fs::path &carpeta) {
  if (::mkdir(carpeta.c_str(), 0777) != 0) {
    struct stat st {};
    // A folder already there counts as success but is not reported as created; a file or a link
    // under that name is a failure.
    return errno == EEXIST && ::lstat(carpeta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  InformaRuta(PasoDisco::CREA_CARPETA, carpeta);
  return true;
}
