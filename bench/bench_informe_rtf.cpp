// The RTF project report of a project of 10 plans, as the main window's export action runs it:
// the options and save dialogs answered at once, every plan made current and calculated (a 20 ×
// 15 m room with 6 luminaires of the batwing sample file), the cover, each plan's location and
// anti-panic chapters with their JPEG pictures (drawn by the results renderers, as the results
// window draws them), the logos page. Counters: sections and bytes of the document.
#include "calculation/rejilla_calculo.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/opciones_informe.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/recinto_formas.h"
#include "core/tabla_cadenas.h"
#include "core/servicios_gestor_proyectos.h"
#include "database/modulo_datos_oledb.h"
#include "exige_bench.h"
#include "platform/caja_mensaje.h"
#include "platform/conexion_base_datos.h"
#include "referencia_muestra.h"
#include "calculation/dibujo_resultados.h"
#include "platform/contexto_dispositivo.h"
#include "platform/dialogos_fichero.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/exporta_informe_rtf.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

// Leaks inside the system libraries that Qt loads once per process (fonts of the PDF pages), as
// the tests suppress them.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libfreetype\nleak:libharfbuzz\nleak:libQt6Gui\nleak:libQt6Core\n"
         "leak:libQt6Widgets\nleak:libdbus\nleak:libglib\n";
}

namespace {

constexpr int kPlanos = 10;
fs::path g_raiz;

void PreparaEntorno() {
  if (!QApplication::instance()) {
    static int argc = 1;
    static char nombre[] = "bench_informe_rtf";
    static char *argv[] = {nombre, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication aplicacion(argc, argv);
  }
  char plantilla[] = "/tmp/orbel-banco-rtf-XXXXXX";
  Exige(mkdtemp(plantilla) != nullptr, "carpeta temporal");
  g_raiz = plantilla;
  for (const char *sub : {"datos", "comun", "documentos", "tmp", "casa", "run"})
    fs::create_directories(g_raiz / sub);
  setenv("XDG_DATA_HOME", (g_raiz / "datos").c_str(), 1);
  setenv("ORBEL_COMMON_DIR", (g_raiz / "comun").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (g_raiz / "documentos").c_str(), 1);
  setenv("TMPDIR", (g_raiz / "tmp").c_str(), 1);
  setenv("TEMP", (g_raiz / "tmp").c_str(), 1);
  setenv("HOME", (g_raiz / "casa").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (g_raiz / "run").c_str(), 1);
  (void)CreaCarpetaUsuario(); // the INI files need it; checked through the INI below
  CalculaCarpetaCompartida();
  CreaInisPrograma();
  Exige(ObtenIniUsuario() != nullptr, "INI del usuario");
  fs::create_directories(ObtenDirTrabajo());

  // The plan switches and saves without the exchange database's copies.
  ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
  s.regeneraBaseIntercambio = [] { return 0; };
  s.copiaBaseDatosDesdeDirTrabajo = [] { return 0; };
  s.copiaBaseDatosADirTrabajo = [] { return 0; };
  s.guardaPlanoBaseDatos = [](Plano *) { return 0; };
  s.actualizaDatosReferenciasPlano = [](Plano *) { return 0; };
  s.leeLuminariasPlano = [](Plano *) { return 0; };
  PonServiciosGestorProyectos(std::move(s));

  const fs::path base = g_raiz / "proyecto.mdb";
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
  for (int i = 0; i < kPlanos; ++i) {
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

  OpcionesInforme o{};
  for (int palabra : {0, 2, 7, 8, 17, 24, 18, 3, 4, 19, 5}) o.opcion[palabra] = 1;
  FuncionesExportaInformeRTF f;
  f.muestraOpciones = [o](int32_t) { return GuardaOpcionesInforme(o); };
  PonFuncionesExportaInformeRTF(std::move(f));
  PonGanchoDialogo([](const DialogoMostrado &) {
    RespuestaDialogo r;
    r.aceptado = true;
    r.ruta = (g_raiz / "informe.rtf").string();
    return r;
  });
  BitmapsPlanoInformeRTF b;
  b.creaBitmapResultados = [](int32_t w, int32_t h, RejillaCalculo *rejilla, bool tramas, bool isolux) {
    auto mapa = std::make_unique<MapaBits>(w, h);
    mapa->Contexto().RellenaRectangulo(RECT{0, 0, w, h}, CreaBrochaSolida(0xFFFFFF));
    const RECT r{50, 50, w - 50, h - 50};
    const VistaPlano vista = DibujoResultados::VistaInforme(&r);
    if (tramas) DibujoResultados::DibujaSombreadoInforme(mapa->Contexto(), rejilla, vista);
    if (isolux)
      DibujoResultados::DibujaIsoluxInforme(mapa->Contexto(), rejilla, vista,
                                            [](double) { return COLORREF{0}; });
    return mapa;
  };
  b.creaBitmapProductos = [](int32_t w, int32_t h) {
    auto mapa = std::make_unique<MapaBits>(w, h);
    mapa->Contexto().RellenaRectangulo(RECT{0, 0, w, h}, CreaBrochaSolida(0xFFFFFF));
    return mapa;
  };
  PonBitmapsPlanoInformeRTF(std::move(b));
  // The question about references of other catalogues answered No (there is no catalogue program
  // here); any other box with its default button, none shown.
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) {
    std::fprintf(stderr, "%s | %s\n", c.texto.c_str(), c.titulo.c_str()); // what the run met
    return c.texto == TextoCadena(447) ? IDNO : BotonPorDefectoCaja(c.tipo);
  });
}

void InformeProyectoRTF(benchmark::State &estado) {
  PreparaEntorno();
  const fs::path rtf = g_raiz / "informe.rtf";
  for (auto _ : estado) {
    fs::remove(rtf);
    Exige(ExportaInformeProyectoRTF() == EXPORTA_RTF_HECHO, "el informe");
  }
  Exige(fs::exists(rtf), "el documento");
  std::ifstream f(rtf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  int secciones = 0;
  for (size_t i = bytes.find("\\sect"); i != std::string::npos; i = bytes.find("\\sect", i + 1))
    secciones += bytes.compare(i, 6, "\\sectd") != 0;
  estado.counters["secciones"] = secciones;
  estado.counters["bytes"] = static_cast<double>(bytes.size());
  estado.counters["planos"] = kPlanos;
  PonFuncionesExportaInformeRTF({});
  PonBitmapsPlanoInformeRTF({});
  PonGanchoDialogo(nullptr);
  std::error_code ec;
  fs::remove_all(g_raiz, ec);
}
BENCHMARK(InformeProyectoRTF)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
