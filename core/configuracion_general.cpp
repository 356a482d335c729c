/*
 * Keeps the program's single configuration block, and reads and writes the designer file that
 * feeds part of it. Loading checks the file's mark, fills the designer from its slots and then
 * adds the objectives, lists and project listing; without a valid mark it builds the default block
 * and saves it. Both ways free the old members first. The last functions choose the definition
 * files of the user folder, some of them after bringing over an older or installed copy.
 */
#include "core/configuracion_general.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/lista_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"
#include "core/utilidades_ficheros.h"
#include "platform/carpetas_sistema.h"
#include "platform/codificacion.h"
#include "platform/fichero_seguro.h"

namespace fs = std::filesystem;

namespace {

// Owns what its pointers refer to; LiberaMiembros frees it all.
ConfiguracionGeneral g_config;

// An array of four characters without a terminator, so sizeof gives exactly the 4 bytes that
// precede the first slot.
constexpr char kMarca[4] = {'F', 'K', 'L', 'X'};
constexpr size_t kTamRanura = 256;
constexpr const char *kFicheroProyectista = "QORVE.CFG";
// Older names of each definition file, oldest first.
constexpr const char *kAntiguosObjetivo = "OBJET.DEF, OBJET_V4.DEF";
constexpr const char *kAntiguosNormativas = "LSTNORM.DEF, LSTNORM_V3.DEF, LSTNORM_V4.DEF";

fs::path CarpetaUsuario() { return fs::path(ObtenCarpetaUsuario()); }

bool Existe(const fs::path &ruta) {
  // With the error code nothing is thrown, and a path that cannot be examined counts as missing.
  std::error_code ec;
  return fs::exists(ruta, ec);
}

std::vector<std::string *> Textos(Proyectista &p) {
  // This order is the slot order of the file, for writing and reading alike; changing it would mix
  // up the fields of existing files. The pointers are valid only while p lives.
  return {&p.proyectista, &p.empresa, &p.direccion, &p.poblacion, &p.telefono, &p.fax, &p.correo};
}

// When `destino` is missing: the newest older file of the user folder, else the DATOS copy.
void PreparaFichero(const char *nombre, const char *antiguos) {
  fs::path destino = CarpetaUsuario() / nombre;
  if (Existe(destino)) return;
  std::string lista = antiguos ? antiguos : "";
  std::vector<std::string> campos;
  size_t inicio = 0;
  // In "OBJET.DEF, OBJET_V4.DEF" the comma is at 9, so the second field starts at 10 with a blank,
  // removed below. After the last field inicio becomes size + 1 and ends the loop; an empty list
  // gives one empty field, which is dropped.
  while (inicio <= lista.size()) {
    size_t coma = lista.find(',', inicio);
    if (coma == std::string::npos) coma = lista.size();
    std::string campo = lista.substr(inicio, coma - inicio);
    campo.erase(0, campo.find_first_not_of(" \t"));
    if (!campo.empty()) campos.push_back(campo);
    inicio = coma + 1;
  }
  // The names are listed oldest first, so going backwards finds the newest one present.
  for (auto it = campos.rbegin(); it != campos.rend(); ++it) {
    fs::path antiguo = CarpetaUsuario() / *it;
    if (Existe(antiguo)) {
      CopiaFichero(antiguo, destino);
      return;
    }
  }
  fs::path instalado = ObtenCarpetaDatosPrograma() / nombre;
  if (Existe(instalado)) CopiaFichero(instalado, destino);
}

void LiberaMiembros() {
  LiberaProyectista(g_config.proyectista);
  LiberaObjetivoIluminacion(g_config.objetivo);
  LiberaObjetivoSennalizacion(g_config.objetivoSennalizacion);
  ListaDestruye(g_config.normativas);
  ListaDestruye(g_config.normativasSennalizacion);
  ListaDestruye(g_config.proyectos);
  // Leaves no member pointing at freed memory.
  g_config = ConfiguracionGeneral{};
}

// Everything but the designer, as both the default and the loaded block have it.
void CargaRestoBloque() {
  // These assignments free nothing, so LiberaMiembros must have run before; only the project
  // listing is freed by its own function.
  g_config.objetivo = CopiaObjetivoIluminacionDefecto();
  g_config.objetivoSennalizacion = CopiaObjetivoSennalizacionDefecto();
  g_config.normativas = CargaListaNormativas();
  g_config.normativasSennalizacion = CargaListaNormativasSennalizacion();
  RecargaListaProyectosConfiguracion();
}

} // namespace

void RecargaListaProyectosConfiguracion() {
  // Pointers into the previous listing are no longer valid after this call.
  ListaDestruye(g_config.proyectos);
  const char *ultimo = ObtenDirUltimoProyecto();
  g_config.proyectos = ListaProyectosDirectorio(ultimo && *ultimo ? ultimo : ObtenDirProyectos());
}

// The address stays the same for the whole run, but the members it leads to are replaced by
// loading, so fetch them again afterwards.
ConfiguracionGeneral *ObtenConfiguracionGeneral() { return &g_config; }

void CreaConfiguracionGeneralPorDefecto() {
  LiberaMiembros();
  g_config.proyectista = CreaProyectista(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  CargaRestoBloque();
}

bool EscribeFicheroProyectista(const fs::path &ruta, const Proyectista &proyectista) {
  // Textos needs a modifiable object, hence the copy.
  Proyectista p = proyectista;
  // The zeros provide both the terminators and the filler, as only the texts are copied in.
  std::vector<char> bytes(kTamFicheroProyectista, 0);
  std::memcpy(bytes.data(), kMarca, sizeof kMarca);
  size_t off = sizeof kMarca;
  for (std::string *t : Textos(p)) {
    // At most 255 of the 256 bytes are used, so each slot ends in a zero. Slots start at 4, 260,
    // 516 and so on.
    std::string_view corto = CortaUtf8(*t, kTamRanura - 1);
    std::memcpy(bytes.data() + off, corto.data(), corto.size());
    off += kTamRanura;
  }
  fs::path temporal;
  std::FILE *f = AbreTemporalJunto(ruta, temporal);
  if (!f) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    DescartaTemporal(f, temporal);
    return false;
  }
  return ConsolidaTemporal(f, temporal, ruta);
}

fs::path ObtenFicheroProyectista() { return CarpetaUsuario() / kFicheroProyectista; }

bool GuardaProyectista() {
  if (!g_config.proyectista)
    g_config.proyectista = CreaProyectista(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  Proyectista *p = g_config.proyectista;
  if (!p) return false;
  const bool escrito = EscribeFicheroProyectista(ObtenFicheroProyectista(), *p);
  PonDatosProyectista(p->proyectista.c_str(), p->empresa.c_str(), p->direccion.c_str(), p->poblacion.c_str(),
                      p->telefono.c_str(), p->fax.c_str(), p->correo.c_str());
  return escrito;
}

Proyectista *SustituyeProyectista(const Proyectista *p) {
  // The copy is made before the old designer is freed, so `p` may be the block's own designer, and
  // if the copy fails the old one stays.
  Proyectista *nuevo = p ? CopiaProyectista(p)
                         : CreaProyectista(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (!nuevo) return g_config.proyectista;
  LiberaProyectista(g_config.proyectista);
  g_config.proyectista = nuevo;
  return nuevo;
}

void CargaConfiguracionGeneral() {
  std::error_code ec;
  fs::create_directories(CarpetaUsuario(), ec);
  fs::path ruta = CarpetaUsuario() / kFicheroProyectista;
  fs::path instalado = ObtenCarpetaDatosPrograma() / kFicheroProyectista;
  if (!Existe(ruta) && Existe(instalado)) CopiaFichero(instalado, ruta);

  std::vector<char> bytes;
  if (std::FILE *f = std::fopen(ruta.c_str(), "rb")) {
    bytes.resize(kTamFicheroProyectista);
    // Shrinks the buffer to what was really read; bytes past 1796 are not looked at.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
  }
  // A file that could not be opened leaves `bytes` empty and ends here too. The size test must
  // come first, so that the comparison stays inside the buffer.
  if (bytes.size() < sizeof kMarca || std::memcmp(bytes.data(), kMarca, sizeof kMarca) != 0) {
    CreaConfiguracionGeneralPorDefecto();
    (void)GuardaProyectista(); // the defaults hold for this run; the next save reports a failure
    return;
  }
  LiberaMiembros();
  auto *p = CreaProyectista(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (p) {
    // A short file gives empty texts for the slots it lacks.
    size_t off = sizeof kMarca;
    for (std::string *t : Textos(*p)) {
      if (off < bytes.size()) {
        // Limits the search for the terminator to the bytes present. In a 300-byte file the second
        // slot, at 260, has 40 bytes, and the third, at 516, is skipped.
        size_t n = std::min(kTamRanura - 1, bytes.size() - off);
        std::string crudo(bytes.data() + off, strnlen(bytes.data() + off, n));
        *t = TextoExternoAUtf8(crudo);
      }
      off += kTamRanura;
    }
    // Makes the program-wide designer record match what was loaded; on the default path
    // GuardaProyectista does this.
    PonDatosProyectista(p->proyectista.c_str(), p->empresa.c_str(), p->direccion.c_str(),
                        p->poblacion.c_str(), p->telefono.c_str(), p->fax.c_str(), p->correo.c_str());
  }
  // May be null if creation failed; GuardaProyectista then makes an empty designer.
  g_config.proyectista = p;
  CargaRestoBloque();
}

void LiberaConfiguracionGeneral() { LiberaMiembros(); }

void CargaObjetivoIluminacionUsuario() {
  // Must come before the load below, so that a migrated file is already in place when it is read.
  PreparaFichero("OBJET_V5.DEF", kAntiguosObjetivo);
  PonFicheroObjetivosDefecto(CarpetaUsuario() / "OBJET_V5.DEF");
  // A migrated file of an older layout is written back in the current form.
  ObjetivoIluminacion *leido = CargaObjetivoIluminacionDefecto();
  GuardaObjetivoIluminacionDefecto(leido);
  LiberaObjetivoIluminacion(leido);
}

void CargaObjetivoSennalizacionUsuario() {
  PonFicheroObjetivoSennalizacion(CarpetaUsuario() / "OBJETSEN_V1.DEF");
  CargaObjetivoSennalizacionDefecto(); // the default itself, kept by its unit
}

void PreparaFicheroListaNormativas() {
  PreparaFichero("LSTNORM_V5.DEF", kAntiguosNormativas);
  PonFicheroListaNormativas(CarpetaUsuario() / "LSTNORM_V5.DEF");
}

void PreparaFicheroListaNormativasSennalizacion() {
  // There are no older names for this file, so only the DATOS copy can supply it.
  PreparaFichero("LSTNORMSEN_V1.DEF", nullptr);
  PonFicheroListaNormativasSennalizacion(CarpetaUsuario() / "LSTNORMSEN_V1.DEF");
}

void CargaObjetivosPorDefecto() {
  CargaObjetivoIluminacionUsuario();
  CargaObjetivoSennalizacionUsuario();
}

void CargaListasNormativas() {
  PreparaFicheroListaNormativas();
  PreparaFicheroListaNormativasSennalizacion();
}
