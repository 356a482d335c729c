/*
 * Gives each test a fresh folder tree and points the data, documents, temporary and home variables
 * into it. A GoogleTest listener does this as a test starts; as it ends, the listener resets the
 * program's state and hooks, then deletes the folder. The path helpers read the one global that
 * the listener sets and clears, so the test's folder is known only between those two events.
 */
#include "comun/entorno_pruebas.h"

#include "core/comprueba_dir_escribible.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"
#include "core/utilidades_ficheros.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogo_impresion.h"
#include "platform/trabajo_impresion.h"
#include "shell/form_catalogos.h"
#include "objectives_ui/form_ed_escalera.h"
#include "report/form_config_informe_2.h"
#include "platform/dialogos_fichero.h"
#include "platform/fallo_base_datos.h"
#include "platform/perfil_privado.h"
#include "shell/estado_programa.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Empty outside a running test, so a path built from CarpetaPrueba() then is relative to the
// working directory.
fs::path g_carpeta;

class EntornoPorPrueba : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo &info) override {
    // The base is read once: TMPDIR itself is pointed into each test's own folder.
    static const fs::path base = [] {
      if (const char *b = std::getenv("ORBEL_PRUEBAS_TMP")) return fs::path(b);
      return fs::temp_directory_path();
    }();
    std::string plantilla = (base / "orbel-prueba-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
    char *creada = mkdtemp(plantilla.data());
    ASSERT_NE(creada, nullptr) << "cannot create the test folder for " << info.name();
    g_carpeta = creada;
    for (const char *sub : {"datos", "comun", "documentos", "tmp", "casa", "run"})
      fs::create_directories(g_carpeta / sub);
    setenv("XDG_DATA_HOME", (g_carpeta / "datos").c_str(), 1);
    setenv("ORBEL_COMMON_DIR", (g_carpeta / "comun").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (g_carpeta / "documentos").c_str(), 1);
    setenv("TMPDIR", (g_carpeta / "tmp").c_str(), 1);
    setenv("HOME", (g_carpeta / "casa").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_carpeta / "run").c_str(), 1);
    LimpiaCajasMostradas();
    // Installed here as well as in RestableceEstadoPruebas, because no reset has run before the
    // first test.
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
  }
  void OnTestEnd(const ::testing::TestInfo &) override {
    RestableceEstadoPruebas();
    std::error_code ec;
    // The variable keeps the folder whatever its value, even an empty one. The path is empty when
    // mkdtemp failed, and there is nothing to remove; the error code keeps a failed deletion from
    // throwing.
    if (!g_carpeta.empty() && !std::getenv("ORBEL_PRUEBAS_CONSERVA")) fs::remove_all(g_carpeta, ec);
    g_carpeta.clear();
  }
};
} // namespace

void RestableceEstadoPruebas() {
  LiberaEstadoPrograma();
  PonGanchoCopiaFichero(nullptr);
  PonGanchoEscrituraPruebaDir(nullptr);
  PonGanchoDialogo(nullptr);
  PonGanchoDialogoImpresion(nullptr);
  TrabajoImpresion::SimulaFalloIniciaDocumento(false);
  PonGanchoConfigInforme(nullptr);
  PonGanchoEditorEscalera(nullptr);
  PonGanchoDialogoCatalogo(nullptr);
  LimpiaDialogosMostrados();
  PonFalloBaseDatos(0);
  ListaSimulaFaltaMemoria(0);
  SimulaFalloEscrituraBloques(0);
  PonRelojPerfiles({});
  // Not cleared with nullptr like the hooks above: a box shown after the reset still gets its
  // default button.
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
}

// The listener list takes ownership of the object and deletes it.
void InstalaEntornoPruebas() { ::testing::UnitTest::GetInstance()->listeners().Append(new EntornoPorPrueba); }

fs::path CarpetaPrueba() { return g_carpeta; }
fs::path CarpetaFixtures() { return ORBEL_DIR_FIXTURES; }
fs::path CarpetaFuentes() { return ORBEL_DIR_FUENTES; }
fs::path CarpetaBinarios() { return ORBEL_DIR_BINARIOS; }

// Defined by the address sanitizer's runtime, which only the sanitized copy of a test program links.
extern "C" void __asan_init() __attribute__((weak));

// A weak symbol that nothing defines has a null address, which marks the optimised copy; without
// an optimised catalogue on disk it falls back to the other one.
fs::path ProgramaCatalogoSuplente() {
  // The tests' code is compiled once for both copies: which one runs is told by what it linked.
  if (&__asan_init == nullptr) {
    const fs::path optimizado = CarpetaBinarios() / "orbel-catalogo_optimizada";
    std::error_code ec;
    if (fs::exists(optimizado, ec)) return optimizado;
  }
  return CarpetaBinarios() / "orbel-catalogo";
}

fs::path EscribeFicheroPrueba(const fs::path &ruta, const std::string &contenido) {
  // A bare file name has no parent, and create_directories would be handed an empty path.
  if (ruta.has_parent_path()) fs::create_directories(ruta.parent_path());
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  f.write(contenido.data(), static_cast<std::streamsize>(contenido.size()));
  return ruta;
}

std::string LeeFicheroPrueba(const fs::path &ruta) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream f(ruta, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
