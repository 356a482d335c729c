/*
 * Writes and reads a container of nested, tagged chunks through a single stream held in g_fichero.
 * Opening is refused while that stream is in use, and closing or AbandonaFicheroBloques clears it.
 * When writing, a chunk adds its size to its parent's position, and a group's zero length is
 * patched from that position once its content is down, so inner groups must be finished before
 * outer ones. When reading, LeeCabeceraBloque moves the parent past the whole chunk, and the data
 * is fetched by its own offset or left alone.
 */
#include "core/fichero_bloques.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "core/bytes_registro.h"
#include "platform/fichero_seguro.h"
#include "platform/instancia_unica.h"

namespace {

constexpr size_t kPieza = 65000;

// The one open chunk file.
struct FicheroAbierto {
  // Null means no chunk file is open; the functions that open, use or close one test it first.
  std::FILE *f = nullptr;
  bool escritura = false;
  // Stays set until Olvida, so CierraFicheroBloquesEscritura discards the file even when the
  // caller ignored a -1 and later writes went well.
  bool fallo = false;             // a write of this file failed
  std::filesystem::path temporal; // writing: the file being filled
  std::filesystem::path destino;  // writing: the name it takes when complete
  int64_t tamano = 0;             // reading: size of the file
  int64_t lectura = -1;           // reading: the stream's offset, -1 when not known
};

FicheroAbierto g_fichero;
// Kept outside g_fichero, so the countdown survives Olvida and can be set before a file is opened.
int g_fallo_simulado = 0;

// Shifts give little-endian bytes whatever the machine's own order: 300 (0x12C) is stored as 2C 01
// 00 00.
void PonU32(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// The bytes are widened to uint32_t before shifting, because a top byte of 0x80 or more shifted by
// 24 would not fit in an int.
uint32_t LeeU32(const uint8_t *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Splits the data into pieces of kPieza: 150000 bytes go out as 65000, 65000 and 20000. The
// simulated failure counts calls, not pieces, and fires once, since the counter then rests at 0.
bool EscribeCrudo(const void *datos, size_t n) {
  if (g_fallo_simulado > 0 && --g_fallo_simulado == 0) {
    g_fichero.fallo = true;
    return false;
  }
  const auto *p = static_cast<const uint8_t *>(datos);
  while (n > 0) {
    size_t trozo = n < kPieza ? n : kPieza;
    if (std::fwrite(p, 1, trozo, g_fichero.f) != trozo) {
      g_fichero.fallo = true;
      return false;
    }
    p += trozo;
    n -= trozo;
  }
  return true;
}

bool EscribeCabecera(const char *etiqueta, uint32_t longitud) {
  uint8_t cab[8];
  std::memcpy(cab, etiqueta, 4);
  PonU32(cab + 4, longitud);
  return EscribeCrudo(cab, 8);
}

bool Situa(int64_t desplazamiento) {
  return fseeko(g_fichero.f, static_cast<off_t>(desplazamiento), SEEK_SET) == 0;
}

// Brings the stream being read to that offset. A file is read front to back, so the stream is
// nearly always there already; a short way forward is read through, and only a jump seeks (a seek
// of the stream drops its buffer and costs a system call each time).
bool SituaLectura(int64_t desplazamiento) {
  // Also the size of the stack buffer below, so a forward skip cannot overrun it. From offset
  // 1000, a jump to 9192 is read through and one to 9193 seeks.
  constexpr int64_t kSaltoLeido = 8192;
  if (g_fichero.lectura == desplazamiento) return true;
  if (g_fichero.lectura >= 0 && desplazamiento > g_fichero.lectura &&
      desplazamiento - g_fichero.lectura <= kSaltoLeido) {
    uint8_t tirar[kSaltoLeido];
    const auto n = static_cast<size_t>(desplazamiento - g_fichero.lectura);
    if (std::fread(tirar, 1, n, g_fichero.f) == n) {
      g_fichero.lectura = desplazamiento;
      return true;
    }
  }
  // Marked unknown before the seek: if the seek fails, the next read cannot mistake the old offset
  // for the real one.
  g_fichero.lectura = -1;
  if (!Situa(desplazamiento)) return false;
  g_fichero.lectura = desplazamiento;
  return true;
}

// Reads n bytes at the stream's offset, keeping that offset known.
bool LeeCrudo(void *destino, size_t n) {
  if (std::fread(destino, 1, n, g_fichero.f) != n) {
    // After a short read the stream may stand anywhere, so the next SituaLectura has to seek.
    g_fichero.lectura = -1;
    return false;
  }
  g_fichero.lectura += static_cast<int64_t>(n);
  return true;
}

// Does not close the stream; callers close it or hand it to DescartaTemporal or ConsolidaTemporal
// first.
void Olvida() { g_fichero = FicheroAbierto{}; }

} // namespace

bool EsEtiqueta(const BloqueFichero &bloque, const char *etiqueta) {
  return std::memcmp(bloque.etiqueta, etiqueta, 4) == 0;
}

// LeeCabeceraBloque advances the position by the whole chunk, so this turns false as soon as the
// last header is read, before that chunk's data is.
bool QuedanDatosGrupo(const BloqueFichero &grupo) { return grupo.posicion < grupo.longitud; }

void SimulaFalloEscrituraBloques(int n) { g_fallo_simulado = n; }

int AbreFicheroBloquesEscritura(const char *tipoForm, const std::filesystem::path &ruta) {
  if (g_fichero.f || !RutaEnCarpetaBloqueoIntacta(ruta)) return 1;
  std::filesystem::path temporal;
  std::FILE *f = AbreTemporalJunto(ruta, temporal);
  if (!f) return 1;
  // The global state is filled before the header is written because EscribeCrudo writes to
  // g_fichero.f.
  g_fichero.f = f;
  g_fichero.escritura = true;
  g_fichero.temporal = temporal;
  g_fichero.destino = ruta;
  uint8_t cab[12];
  std::memcpy(cab, "FORM", 4);
  PonU32(cab + 4, 0);
  std::memcpy(cab + 8, tipoForm, 4);
  if (!EscribeCrudo(cab, sizeof cab)) {
    DescartaTemporal(g_fichero.f, g_fichero.temporal);
    Olvida();
    return 2;
  }
  return 0;
}

int32_t EscribeBloque(BloqueFichero &padre, const char *etiqueta, const void *datos, size_t longitud) {
  if (!g_fichero.f || !g_fichero.escritura) return -1;
  // The first test must come first: it keeps the cast of longitud to int32_t in range for the last
  // one. With longitud 100, the parent may stand at 2147483539 at most, so that adding 108 still
  // fits in an int32_t.
  if (longitud > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 8) || (longitud > 0 && !datos) ||
      padre.posicion > std::numeric_limits<int32_t>::max() - 8 - static_cast<int32_t>(longitud)) {
    g_fichero.fallo = true;
    return -1;
  }
  if (!EscribeCabecera(etiqueta, static_cast<uint32_t>(longitud))) return -1;
  if (longitud > 0 && !EscribeCrudo(datos, longitud)) return -1;
  int32_t tam = 8 + static_cast<int32_t>(longitud);
  padre.posicion += tam;
  return tam;
}

int32_t EscribeBloque(BloqueFichero &padre, const char *etiqueta, const ImagenEscritura &imagen) {
  return EscribeBloque(padre, etiqueta, imagen.Bytes().data(), imagen.Bytes().size());
}

std::unique_ptr<BloqueFichero> AbreGrupoEscritura(const char *etiqueta) {
  if (!g_fichero.f || !g_fichero.escritura) return nullptr;
  // Taken before the header goes out, so the group's data starts 8 bytes further on.
  int64_t donde = ftello(g_fichero.f);
  if (donde < 0 || !EscribeCabecera(etiqueta, 0)) {
    g_fichero.fallo = true;
    return nullptr;
  }
  auto grupo = std::make_unique<BloqueFichero>();
  std::memcpy(grupo->etiqueta, etiqueta, 4);
  grupo->inicio = donde + 8;
  return grupo;
}

// Must be called with the stream at the end of the group's content. With 40 bytes of content
// ending at offset 100, the data starts at 60 and the length field is at 100 - 40 - 4 = 56. The
// stream then returns to 100 so that the next chunk is appended.
int CierraGrupoEscritura(BloqueFichero &grupo) {
  if (!g_fichero.f || !g_fichero.escritura) return 1;
  int64_t fin = ftello(g_fichero.f);
  uint8_t lon[4];
  PonU32(lon, static_cast<uint32_t>(grupo.posicion));
  // The group's data ends where the file ends now; its length field sits just before the data.
  if (fin < 0 || fin - grupo.posicion - 4 < 0 || !Situa(fin - grupo.posicion - 4) || !EscribeCrudo(lon, 4) ||
      !Situa(fin)) {
    g_fichero.fallo = true;
    return 1;
  }
  grupo.longitud = grupo.posicion;
  return 0;
}

int32_t TerminaGrupoEscritura(BloqueFichero &padre, BloqueFichero &grupo) {
  if (CierraGrupoEscritura(grupo) != 0) return -1;
  // Checked after closing, when grupo.longitud holds its final value; the parent must have room
  // for the 8-byte header too.
  if (padre.posicion > std::numeric_limits<int32_t>::max() - 8 - grupo.longitud) {
    g_fichero.fallo = true;
    return -1;
  }
  padre.posicion += 8 + grupo.longitud;
  return 8 + grupo.longitud;
}

// A file with a single chunk of 10 data bytes has a form length of 4 + 8 + 10 = 22 and must
// measure 30 bytes; any other size marks the file as failed and it is discarded.
int CierraFicheroBloquesEscritura(int32_t longitudForm) {
  if (!g_fichero.f || !g_fichero.escritura) return 1;
  uint8_t lon[4];
  PonU32(lon, static_cast<uint32_t>(longitudForm));
  bool escrito = Situa(4) && EscribeCrudo(lon, 4);
  // The form length must describe the file exactly, or every reader would refuse it.
  if (escrito && (std::fseek(g_fichero.f, 0, SEEK_END) != 0 ||
                  ftello(g_fichero.f) != static_cast<int64_t>(longitudForm) + 8))
    g_fichero.fallo = true;
  int resultado = 0;
  if (!escrito || g_fichero.fallo) {
    DescartaTemporal(g_fichero.f, g_fichero.temporal);
    resultado = 1;
  } else if (!ConsolidaTemporal(g_fichero.f, g_fichero.temporal, g_fichero.destino)) {
    resultado = 2;
  }
  Olvida();
  return resultado;
}

// The stream stays local until the checks pass, so a refused file leaves both g_fichero and raiz
// untouched.
int AbreFicheroBloquesLectura(const char *tipoForm, const std::filesystem::path &ruta, BloqueFichero &raiz) {
  if (g_fichero.f) return ABRE_BLOQUES_NO_SE_ABRE;
  std::FILE *f = std::fopen(ruta.c_str(), "rb");
  if (!f) return ABRE_BLOQUES_NO_SE_ABRE;
  uint8_t cab[12];
  if (std::fread(cab, 1, sizeof cab, f) != sizeof cab) {
    std::fclose(f);
    return ABRE_BLOQUES_FICHERO_CORTO;
  }
  // If the size cannot be found it stays negative, matches no form length and the file is refused
  // as malformed.
  int64_t tamano = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) tamano = ftello(f);
  uint32_t longitud = LeeU32(cab + 4);
  if (std::memcmp(cab, "FORM", 4) != 0 || std::memcmp(cab + 8, tipoForm, 4) != 0 ||
      tamano != static_cast<int64_t>(longitud) + 8 ||
      longitud > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
    std::fclose(f);
    return ABRE_BLOQUES_FORMA_ERRONEA;
  }
  g_fichero.f = f;
  g_fichero.escritura = false;
  g_fichero.tamano = tamano;
  g_fichero.lectura = -1; // the size was read at the end
  raiz = BloqueFichero{};
  std::memcpy(raiz.etiqueta, cab + 8, 4);
  raiz.longitud = static_cast<int32_t>(longitud);
  // The form type counts as the first 4 bytes of the form's data, so the first chunk is at 8 + 4 =
  // 12.
  raiz.posicion = 4;
  raiz.inicio = 8;
  return ABRE_BLOQUES_OK;
}

// On null the parent's position does not move, so a loop on QuedanDatosGrupo must stop by itself
// or it would ask for the same header again.
std::unique_ptr<BloqueFichero> LeeCabeceraBloque(BloqueFichero &padre) {
  if (!g_fichero.f || g_fichero.escritura) return nullptr;
  int64_t libre = static_cast<int64_t>(padre.longitud) - padre.posicion;
  if (padre.posicion < 0 || libre < 8) return nullptr;
  int64_t donde = padre.inicio + padre.posicion;
  uint8_t cab[8];
  if (!SituaLectura(donde) || !LeeCrudo(cab, 8)) return nullptr;
  uint32_t longitud = LeeU32(cab + 4);
  // With a parent of 30 bytes read up to 10, 20 are free and a chunk may hold at most 12 after its
  // header. The file size is checked as well, in 64 bits so that the sum cannot wrap.
  if (static_cast<int64_t>(longitud) > libre - 8 || donde + 8 + longitud > g_fichero.tamano) return nullptr;
  auto bloque = std::make_unique<BloqueFichero>();
  std::memcpy(bloque->etiqueta, cab, 4);
  bloque->longitud = static_cast<int32_t>(longitud);
  bloque->inicio = donde + 8;
  padre.posicion += 8 + bloque->longitud;
  return bloque;
}

int LeeDatosBloque(BloqueFichero &bloque) {
  if (!g_fichero.f || g_fichero.escritura || bloque.longitud < 0) return 1;
  try {
    bloque.datos.assign(static_cast<size_t>(bloque.longitud), 0);
  } catch (const std::bad_alloc &) {
    bloque.datos.clear();
    return 2;
  }
  size_t hecho = 0;
  bool bien = SituaLectura(bloque.inicio);
  while (bien && hecho < bloque.datos.size()) {
    size_t trozo = std::min(kPieza, bloque.datos.size() - hecho);
    bien = LeeCrudo(bloque.datos.data() + hecho, trozo);
    hecho += trozo;
  }
  if (!bien) {
    // Swapping with an empty vector gives the memory back; clear would keep its capacity.
    std::vector<uint8_t>().swap(bloque.datos);
    return 1;
  }
  bloque.posicion = bloque.longitud;
  return 0;
}

// Does no input: LeeCabeceraBloque has already moved the parent, and SituaLectura finds the next
// offset.
int SaltaBloque(BloqueFichero &bloque) {
  if (!g_fichero.f || g_fichero.escritura) return 1;
  // The next read goes to its own offset, past this chunk's data, by itself.
  bloque.posicion = bloque.longitud;
  return 0;
}

// The state is cleared even when fclose reports an error, because the stream is gone either way.
int CierraFicheroBloquesLectura() {
  if (!g_fichero.f || g_fichero.escritura) return 1;
  int r = std::fclose(g_fichero.f) == 0 ? 0 : 1;
  Olvida();
  return r;
}

void AbandonaFicheroBloques() {
  if (!g_fichero.f) return;
  if (g_fichero.escritura)
    DescartaTemporal(g_fichero.f, g_fichero.temporal);
  else
    std::fclose(g_fichero.f);
  Olvida();
}

int LeeBloquesFichero(const char *tipoForm, const std::filesystem::path &ruta, const char *etiqueta,
                      const std::function<void(BloqueFichero &)> &trata) {
  // The chunk lives for one turn of the loop, so `trata` must not keep a reference to it, nor open
  // another chunk file meanwhile. A header that cannot be read ends the loop just as the end of
  // the file does, and the result is still ABRE_BLOQUES_OK.
  BloqueFichero raiz{};
  const int r = AbreFicheroBloquesLectura(tipoForm, ruta, raiz);
  if (r != ABRE_BLOQUES_OK) return r;
  while (auto b = LeeCabeceraBloque(raiz)) {
    if (EsEtiqueta(*b, etiqueta))
      trata(*b);
    else
      (void)SaltaBloque(*b); // a seek that fails leaves the next header read to fail
  }
  (void)CierraFicheroBloquesLectura(); // what was read stands whatever closing says
  return ABRE_BLOQUES_OK;
}
