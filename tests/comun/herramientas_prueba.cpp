/*
 * Runs outside programs for the tests and turns their exit status or output into something a test
 * can check. EjecutaOrden keeps the output in the running test's folder, so it and the PDF listing
 * built on it need a test in progress.
 */
#include "comun/herramientas_prueba.h"

#include "comun/entorno_pruebas.h"

#include <QProcess>

#include <cstdlib>
#include <sstream>
#include <filesystem>
#include <string_view>

bool HayPrograma(const char *nombre) {
  return std::system(("command -v " + std::string(nombre) + " >/dev/null 2>&1").c_str()) == 0;
}

bool EsEjecucionBarajada() {
  const char *valor = std::getenv("ORBEL_BARAJADA");
  // Unset, empty and "0" all mean an ordinary run.
  return valor && *valor && std::string_view(valor) != "0";
}

bool HayEzdxf() {
  QProcess p;
  p.start("/usr/bin/python3", {"-c", "import ezdxf"});
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::string Comillas(const std::filesystem::path &p) {
  std::string s = "'";
  // A quote closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
  for (char c : p.string()) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return s + "'";
}

std::string EjecutaOrden(const std::string &orden) {
  const std::filesystem::path salida = CarpetaPrueba() / "salida_orden.txt";
  const int r = std::system((orden + " >" + salida.string() + " 2>&1").c_str());
  std::string texto = LeeFicheroPrueba(salida);
  // EXPECT rather than ASSERT, so the output is returned after a failure too.
  EXPECT_EQ(r, 0) << orden << "\n" << texto;
  return texto;
}

std::vector<int> ImagenesPorPaginaPdf(const std::filesystem::path &pdf) {
  std::istringstream lineas(EjecutaOrden("pdfimages -list " + Comillas(pdf)));
  std::vector<int> cuentas;
  for (std::string linea; std::getline(lineas, linea);) {
    std::istringstream campos(linea);
    int pagina = 0, numero = 0;
    std::string tipo;
    // Rows start with the page and the picture's number; the two heading lines do not.
    if (!(campos >> pagina >> numero >> tipo) || tipo != "image" || pagina < 1) continue;
    // Skipped pages get 0: a first picture on page 3 gives {0, 0, 1}.
    if (cuentas.size() < static_cast<size_t>(pagina)) cuentas.resize(static_cast<size_t>(pagina), 0);
    ++cuentas[static_cast<size_t>(pagina) - 1];
  }
  return cuentas;
}
