// The RTF project report of a project of 10 plans, as the main window's export action runs it:
// the options and save dialogs answered at once, every plan made current and calculated (a 20 ×
// 15 m room with 6 luminaires of the batwing sample file), the cover, each plan's location and
// anti-panic chapters with their JPEG pictures (drawn by the results renderers, as the results
// window draws them), the logos page. Counters: sections and bytes of the document.
#include "una_vez_bench.h"
#include "core/opciones_informe.h"
#include "proyecto_informe_bench.h"
#include "calculation/dibujo_resultados.h"
#include "platform/contexto_dispositivo.h"
#include "platform/dialogos_fichero.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/escritor_rtf.h"
#include "rtf/exporta_informe_rtf.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kPlanos = 10;
fs::path g_raiz;

void PreparaEntorno() {
  g_raiz = PreparaProyectoInforme("bench_informe_rtf", "orbel-banco-rtf-XXXXXX", kPlanos);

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
  // The other plan pictures blank: a missing one would leave its chapter without a picture and
  // the document reported as not written.
  const auto blanco = [](int32_t w, int32_t h) {
    auto mapa = std::make_unique<MapaBits>(w, h);
    mapa->Contexto().RellenaRectangulo(RECT{0, 0, w, h}, CreaBrochaSolida(0xFFFFFF));
    return mapa;
  };
  b.creaBitmapProductos = blanco;
  b.creaBitmapPuntos = blanco;
  b.creaBitmapRecorridos = blanco;
  b.creaBitmapSennalizacion = [blanco](int32_t w, int32_t h, const char *) { return blanco(w, h); };
  b.creaBitmapRotulosNumerados = b.creaBitmapSennalizacion;
  PonBitmapsPlanoInformeRTF(std::move(b));
}

void InformeProyectoRTF(benchmark::State &estado) {
  PreparaEntorno();
  const fs::path rtf = g_raiz / "informe.rtf";
  // Each run must end in the "written" message, not only write a file.
  int escritos = 0;
  const std::string escrito = MensajeResultadoRTF(RTF_OK, rtf.string());
  PonGanchoCajaMensaje([&escritos, &escrito](const CajaMensajeMostrada &c) {
    std::fprintf(stderr, "%s | %s\n", c.texto.c_str(), c.titulo.c_str());
    if (c.texto == escrito) ++escritos;
    return c.texto == TextoCadena(447) ? IDNO : BotonPorDefectoCaja(c.tipo);
  });
  int64_t vueltas = 0;
  for (auto _ : estado) {
    fs::remove(rtf);
    Exige(ExportaInformeProyectoRTF() == EXPORTA_RTF_HECHO, "el informe");
    ++vueltas;
  }
  Exige(escritos == vueltas, "el mensaje de documento escrito");
  Exige(fs::exists(rtf), "el documento");
  const std::string bytes = LeeDocumentoInforme(rtf);
  estado.counters["secciones"] = CuentaMarcasDocumento(bytes, "\\sect", "\\sectd");
  estado.counters["bytes"] = static_cast<double>(bytes.size());
  estado.counters["planos"] = kPlanos;
  PonFuncionesExportaInformeRTF({});
  PonBitmapsPlanoInformeRTF({});
  PonGanchoDialogo(nullptr);
  std::error_code ec;
  fs::remove_all(g_raiz, ec);
}
BENCHMARK(InformeProyectoRTF)->Unit(benchmark::kMillisecond)->Iterations(Vueltas(3));

} // namespace
