#include "entorno_fuzz.h"

#include "platform/caja_mensaje.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path CarpetaFuzz() {
  static const fs::path carpeta = [] {
    std::string plantilla = (fs::temp_directory_path() / "orbel-fuzz-XXXXXX").string();
    const char *hecha = mkdtemp(plantilla.data());
    return fs::path(hecha ? hecha : plantilla);
  }();
  return carpeta;
}

void PreparaEntornoFuzz() {
  static const bool preparado = [] {
    const fs::path c = CarpetaFuzz();
    for (const char *sub : {"datos", "comun", "documentos", "tmp", "casa", "run", "programa/DATOS"})
      fs::create_directories(c / sub);
    setenv("XDG_DATA_HOME", (c / "datos").c_str(), 1);
    setenv("ORBEL_COMMON_DIR", (c / "comun").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (c / "documentos").c_str(), 1);
    setenv("HOME", (c / "casa").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (c / "run").c_str(), 1);
    setenv("ORBEL_DIR_PROGRAMA", (c / "programa").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char nombre[] = "orbel-fuzz";
    static char *argv[] = {nombre, nullptr};
    // Never destroyed: the fuzzer ends the process with exit(), and Qt's clean-up then runs after
    // the objects it would clean have gone.
    static QApplication *aplicacion = new QApplication(argc, argv);
    (void)aplicacion;
    std::setlocale(LC_NUMERIC, "C");
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &m) { return BotonPorDefectoCaja(m.tipo); });
    // The folder goes when the run ends.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(CarpetaFuzz(), ec);
    });
    return true;
  }();
  (void)preparado;
  // The record of boxes shown grows with every input otherwise.
  LimpiaCajasMostradas();
}

fs::path EscribeEntradaFuzz(std::string_view nombre, const uint8_t *datos, size_t tamano) {
  const fs::path ruta = CarpetaFuzz() / nombre;
  if (std::FILE *f = std::fopen(ruta.c_str(), "wb")) {
    if (tamano) std::fwrite(datos, 1, tamano, f);
    std::fclose(f);
  }
  return ruta;
}
