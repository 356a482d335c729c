// The set-up the project report benchmarks share: a Qt application (offscreen), a temporary home
// with the program's folders and INI files, and a project of `planos` plans saved to the working
// folder, each a 20 × 15 m room with a route and 6 luminaires of the batwing sample file, made
// current in turn. The plan switches and saves without the exchange database's copies. Any
// message box is answered at once (the question about references of other catalogues with No:
// there is no catalogue program here).
#pragma once

#include "calculation/fotometrias_plano.h"
#include "calculation/rejilla_calculo.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/recinto_formas.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "exige_bench.h"
#include "platform/caja_mensaje.h"
#include "platform/conexion_base_datos.h"
#include "referencia_muestra.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Leaks inside the system libraries that Qt loads once per process (fonts of the PDF pages), as
// the tests suppress them. Defined here (not inline, so that the sanitizer finds it): each benchmark
// program has one source file, and only the report ones include this header.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libfreetype\nleak:libharfbuzz\nleak:libQt6Gui\nleak:libQt6Core\n"
         "leak:libQt6Widgets\nleak:libdbus\nleak:libglib\n";
}

// Makes the project and returns its temporary root folder (removed by the caller). `programa`
// names the Qt application; `plantilla` is the mkdtemp pattern of the root folder, made under the
// system's temporary folder. Without the luminaires' photometric file the plans would calculate
// nothing and the report measured would be a lesser one: the run stops, naming the file.
inline std::filesystem::path PreparaProyectoInforme(const char *programa, const char *plantilla, int planos) {
  namespace fs = std::filesystem;
  if (!QApplication::instance()) {
    static int argc = 1;
    static std::string nombre = programa;
    static char *argv[] = {nombre.data(), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication aplicacion(argc, argv);
  }
  const fs::path raiz = CarpetaTemporalBanco(plantilla);
  for (const char *sub : {"datos", "comun", "documentos", "tmp", "casa", "run"})
    fs::create_directories(raiz / sub);
  setenv("XDG_DATA_HOME", (raiz / "datos").c_str(), 1);
  setenv("ORBEL_COMMON_DIR", (raiz / "comun").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (raiz / "documentos").c_str(), 1);
  setenv("TMPDIR", (raiz / "tmp").c_str(), 1);
  setenv("TEMP", (raiz / "tmp").c_str(), 1);
  setenv("HOME", (raiz / "casa").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (raiz / "run").c_str(), 1);
  (void)CreaCarpetaUsuario(); // the INI files need it; checked through the INI below
  CalculaCarpetaCompartida();
  CreaInisPrograma();
  Exige(ObtenIniUsuario() != nullptr, "INI del usuario");
  fs::create_directories(ObtenDirTrabajo());

  ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
  s.regeneraBaseIntercambio = [] { return 0; };
  s.copiaBaseDatosDesdeDirTrabajo = [] { return 0; };
  s.copiaBaseDatosADirTrabajo = [] { return 0; };
  s.guardaPlanoBaseDatos = [](Plano *) { return 0; };
  s.actualizaDatosReferenciasPlano = [](Plano *) { return 0; };
  s.leeLuminariasPlano = [](Plano *) { return 0; };
  PonServiciosGestorProyectos(std::move(s));

  const fs::path base = raiz / "proyecto.mdb";
  ConexionBaseDatos::CreaBaseDatosVacia(base);
  CreaModuloDatos();
  Exige(ModuloDatosOLEDB->PonBaseDatos(base.c_str()), "base del proyecto");
  Exige(ModuloDatosOLEDB->ActualizaEsquema() == 1, "esquema");

  ReferenciaCatalogo *r = PreparaReferenciaMuestra();
  r->CodProd = 1;
  (void)ModuloDatosOLEDB->ConexionMDB.Ejecuta( // one row
      "INSERT INTO PRODUCTOS (CodProd, Referencia, FichNarel, LT, Utilizados) VALUES (1, 'EMERG', "
      "'MURCIELAGO.NRL', 250, 0)");
  Exige(IniciaRejillasCalculo() == REJILLA_OK, "rejillas");
  ObtenProyecto()->nombre = "Hospital comarcal";
  for (int i = 0; i < planos; ++i) {
    ReiniciaPlanoActual();
    Plano *p = ObtenPlanoActual();
    p->nombre = "Planta " + std::to_string(i);
    ListaAnnade(p->recintos, CreaRecintoPorPuntos(RECINTO_AREA, {{0, 0}, {20, 0}, {20, 15}, {0, 15}}, true));
    ListaAnnade(p->recintos, CreaRecintoPorPuntos(RECINTO_RECORRIDO, {{1, 1}, {19, 1}, {19, 14}}, false));
    for (int k = 0; k < 6; ++k) {
      ProductoColocado *q = CreaProductoColocado();
      q->referencia = "EMERG";
      q->x = 3.0 + (k % 3) * 7.0;
      q->y = 4.0 + (k / 3) * 7.0;
      q->z = 2.7;
      GeneraUuidProductoColocado(p->productos, q);
      ListaAnnade(p->productos, q);
      Exige(ModuloDatosOLEDB->InsertaLuminariaColocada(q, p) == 0, "luminaria colocada");
    }
    Exige(GuardaPlanoEnDirTrabajo(p) == 0, "plano");
  }
  ReconstruyeListaPlanosProyecto();
  // What each plan's calculation loads: the photometric files of the plan's products.
  Exige(CargaFotometriasPlanoActual() == 1,
        ("the photometric file " + ObtenRutaFotometria(r->FichNarel.value_or("")).string()).c_str());
  LiberaFotometrias();

  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) {
    std::fprintf(stderr, "%s | %s\n", c.texto.c_str(), c.titulo.c_str()); // what the run met
    return c.texto == TextoCadena(447) ? IDNO : BotonPorDefectoCaja(c.tipo);
  });
  return raiz;
}

// The bytes of the document the report wrote.
inline std::string LeeDocumentoInforme(const std::filesystem::path &fichero) {
  std::ifstream f(fichero, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The places where `marca` stands in the document that do not begin `excluida` (a PDF's page
// objects "/Type /Page" but not its "/Type /Pages" tree; an RTF's section breaks "\sect" but not
// its section set-ups "\sectd").
inline int CuentaMarcasDocumento(const std::string &bytes, const std::string &marca,
                                 const std::string &excluida) {
  int n = 0;
  for (size_t i = bytes.find(marca); i != std::string::npos; i = bytes.find(marca, i + 1))
    n += bytes.compare(i, excluida.size(), excluida) != 0;
  return n;
}
