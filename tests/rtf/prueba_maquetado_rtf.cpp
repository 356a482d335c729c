// The RTF report as LibreOffice lays it out, page by page: a whole project's report (every chapter
// the options give, two calculation heights, routes, safety points, signage, the designer's logo)
// and one plan's report, converted in one call and checked for what a reader sees: each plan picture
// on the page of its title with its legend under it, the page frame whole, no text out of it, over
// a picture or over another text, no text cut away (the axes picture's caption), the two columns of
// a page starting level and the rule between them on every page of two, the header's plan line
// on the plan's pages only, the title block right-aligned with its large number, the underlines.
#include "calculation/luminarias_prueba.h"
#include "maquetado_pdf.h"
#include "rtf_pruebas.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/resultados.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "comun/proyecto_prueba.h"
#include "core/carpetas_configuracion.h"
#include "core/ficha_rotulo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/opciones_informe.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "platform/caja_mensaje.h"
#include "platform/contexto_dispositivo.h"
#include "platform/dialogos_fichero.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/exporta_informe_rtf.h"
#include "rtf/gestion_dibujos.h"
#include "rtf/informe_rtf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A stand-in picture: white with a dark outline and a cross, which no text matches.
std::unique_ptr<MapaBits> Figura(int32_t w, int32_t h) {
  auto mapa = std::make_unique<MapaBits>(w, h);
  mapa->Contexto().RellenaRectangulo(RECT{0, 0, w, h}, CreaBrochaSolida(0xFFFFFF));
  mapa->Contexto().RellenaRectangulo(RECT{0, 0, w, 4}, CreaBrochaSolida(0x404040));
  mapa->Contexto().RellenaRectangulo(RECT{0, h - 4, w, h}, CreaBrochaSolida(0x404040));
  mapa->Contexto().RellenaRectangulo(RECT{0, 0, 4, h}, CreaBrochaSolida(0x404040));
  mapa->Contexto().RellenaRectangulo(RECT{w - 4, 0, w, h}, CreaBrochaSolida(0x404040));
  return mapa;
}

class MaquetadoRTF : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    PreparaProyectoSinBaseIntercambio();
    ObtenProyecto()->nombre = "Hospital comarcal";
    Referencia("ISO", "ISOTROPA.NRL", 100.0);
    plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 8);
    // Two routes: one to each column of their page.
    plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{1, 1}, {19, 1}, {19, 7}});
    plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{1, 7}, {10, 7}});
    Coloca("ISO", 2.5, 4, 2.8);
    Coloca("ISO", 12.5, 4, 2.8);
    // Enough more for the location table to run on into its page's second column.
    for (int i = 0; i < 26; ++i) Coloca("ISO", 1.5 + (i % 13) * 1.4, i < 13 ? 2.0 : 6.0, 2.8);
    Objetivo()->alturaSegundoPlano = 1.0; // two calculation heights
    Objetivo()->uniformidadPlano = 40.0;
    Objetivo()->iluminanciaPlano = 0.5;
    Objetivo()->iluminanciaPuntosSeguridad = 5.0;
    if (!Plan()->puntosSeguridad) Plan()->puntosSeguridad = CreaListaPuntosSeguridad();
    const double normal[3] = {0, 0, 1};
    ListaAnnade(Plan()->puntosSeguridad, CreaPuntoSeguridad(PUNTO_SEGURIDAD, 5, 5, 1.2, normal));
    ListaAnnade(Plan()->puntosSeguridad, CreaPuntoSeguridad(PUNTO_SEGURIDAD, 15, 3, 1.2, normal));
    AnnadeSennalizacion();
    Plan()->nombre = "Planta baja";
    Plan()->vistaIzquierda = -1, Plan()->vistaAbajo = -1, Plan()->vistaDerecha = 21, Plan()->vistaArriba = 9;
    ASSERT_EQ(GuardaPlanoEnDirTrabajo(Plan()), 0);
    ReconstruyeListaPlanosProyecto();
    (void)PreparaCalculoPlano();
    for (int altura : {1, 2}) PonTamCeldaCercano(ObtenRejillaCalculo(altura), 0.5);

    // The designer's logo in the working folder.
    std::unique_ptr<ImagenJPEG> jpeg = ConvierteBitmapEnJpeg(Figura(160, 30));
    ASSERT_TRUE(jpeg);
    std::ofstream(fs::path(ObtenDirTrabajo()) / "proyectista.jpg", std::ios::binary) << jpeg->datos;

    BitmapsPlanoInformeRTF b;
    b.creaBitmapResultados = [](int32_t w, int32_t h, RejillaCalculo *, bool, bool) { return Figura(w, h); };
    b.creaBitmapProductos = Figura;
    b.creaBitmapPuntos = Figura;
    b.creaBitmapRecorridos = Figura;
    b.creaBitmapSennalizacion = [](int32_t w, int32_t h, const char *) { return Figura(w, h); };
    b.creaBitmapRotulosNumerados = b.creaBitmapSennalizacion;
    PonBitmapsPlanoInformeRTF(std::move(b));

    FuncionesExportaInformeRTF f;
    f.muestraOpciones = [this](int32_t) { return GuardaOpcionesInforme(opciones_); };
    PonFuncionesExportaInformeRTF(std::move(f));
    PonGanchoDialogo([this](const DialogoMostrado &) {
      RespuestaDialogo r;
      r.aceptado = true;
      r.ruta = ruta_.string();
      return r;
    });
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) {
      return c.texto == TextoCadena(447) ? IDNO : BotonPorDefectoCaja(c.tipo);
    });
  }
  void TearDown() override {
    PonGanchoCajaMensaje(nullptr);
    PonFuncionesExportaInformeRTF({});
    PonGanchoDialogo(nullptr);
    PonBitmapsPlanoInformeRTF({});
  }

  // A sign of the evacuation category on a luminaire, the plan's signage objective.
  void AnnadeSennalizacion() {
    Proyecto *proyecto = ObtenProyecto();
    LiberaIndicadorSennalizacion(proyecto->sennalizacion);
    proyecto->sennalizacion = CreaIndicadorSennalizacion(1);
    if (!proyecto->catalogo) proyecto->catalogo = CreaInfoCatalogo("CATALOGO", "", "EUR", 2, 0, 1);
    proyecto->catalogo->usaTablasSennalizacion = 1;
    VaciaFichasRotulo();
    AnnadeFichaRotulo(1, "EVAC", "INT");
    ProductoColocado *rotulo = Coloca("ISO", 10, 6, 2.5);
    rotulo->tablaRotulos = CreaTablaCarasRotulo();
    rotulo->tablaRotulos->caras[1].codigoRotulo = 1;
    rotulo->carasConRotulo = 2;
    Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    Plan()->objetivoSennalizacion->distanciaSalidaRotulo = 10.0;
  }

  // The document of the command with these option words, at `ruta`.
  fs::path Exporta(const std::vector<int> &palabras, const fs::path &ruta, bool proyecto) {
    opciones_ = OpcionesInforme{};
    for (int p : palabras) opciones_.opcion[p] = 1;
    ruta_ = ruta;
    LimpiaCajasMostradas();
    const int r = proyecto ? ExportaInformeProyectoRTF() : ExportaInformePlanoRTF(ObtenPlanoActual());
    EXPECT_EQ(r, EXPORTA_RTF_HECHO);
    const std::string escrito = MensajeResultadoRTF(0, ruta.string());
    bool hecho = false;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) hecho = hecho || c.texto == escrito;
    EXPECT_TRUE(hecho) << ruta;
    return ruta;
  }

  OpcionesInforme opciones_{};
  fs::path ruta_;
};

// What the pages of both reports must show, besides what every page must.
ReglasMaquetado Reglas() {
  ReglasMaquetado r;
  // The pages that carry a plan: the location plan, the anti-panic heights (their height line),
  // the routes' and the safety points' plans (their chapters' table pages carry none).
  // The plan's information page and the summaries name the chapters without being them.
  const std::vector<std::string> otras = {"Información del plano", "Resumen"};
  const auto Y = [](std::vector<std::string> v, const char *t) {
    v.push_back(t);
    return v;
  };
  r.titulosConPlano = {{"Plano de situación de luminarias", otras},
                       {"Tramas", otras},
                       {"Recorridos de evacuación", Y(otras, "Recorrido 1")},
                       {"Puntos de seguridad y cuadros eléctricos", Y(otras, "Coordenadas")}};
  r.titulosConLeyenda = {"Tramas", "Puntos de seguridad y cuadros eléctricos"};
  // The pages of two columns whose columns open with a heading each: the routes and the
  // additional information's notes.
  r.columnasNiveladas = {{"Recorrido 1", "Recorrido 2"},
                         {TextoCadena(1692), TextoCadena(1696)},
                         {TextoCadena(150), TextoCadena(792)}};
  // The chapters set in two columns, each page with the rule between them: the additional
  // information (the axes note alone on its page too), the location tables, the routes' results
  // and the safety points' table (their picture pages are of one column), the externally lit
  // signs, the product lists and the summaries.
  const auto Titulo = [](int cadena) {
    std::istringstream palabras(TextoCadena(cadena));
    std::string t;
    for (std::string w; palabras >> w;) t += (t.empty() ? "" : " ") + w;
    return t;
  };
  r.titulosConRegla = {{Titulo(1813), ""},
                       {Titulo(1811), ""},
                       {Titulo(1812), ""},
                       {Titulo(1807), "Recorrido "},
                       {Titulo(1808), "Coordenadas"},
                       {Titulo(1803), ""},
                       {Titulo(1809), ""},
                       {"Resumen:", ""}};
  // The plan line under the project's on the plan's pages; none on the project's own: the cover
  // (its title, with signage when the project has signs), the additional information, the summaries.
  r.etiquetaPlano = "Plano :";
  r.plano = "Planta baja";
  r.paginasProyecto = {TextoCadena(1690), "Información adicional", "Resumen:"};
  // The headings of the notes and the height line of the anti-panic pages.
  r.subrayados = {TextoCadena(1692), TextoCadena(1696), TextoCadena(150), TextoCadena(792),
                  "Tramas e isolux a"};
  return r;
}

std::string Lineas(const std::vector<std::string> &v) {
  std::string s;
  for (const std::string &l : v) s += l + "\n";
  return s;
}

// The designer's logo in the working folder goes at the foot of every chapter page, inside the
// frame, on the page number's line: a JPEG picture of 1.6 × 0.3 cm centred in its box, hung on the
// section's header and placed from the paper's top edge; none without the file.
TEST_F(MaquetadoRTF, LogoDelProyectistaDentroDelMarco) {
  const fs::path fichero = CarpetaPrueba() / "logo.rtf";
  const auto Logos = [&] {
    {
      InformeRTF informe(fichero);
      EXPECT_EQ(informe.IniciaDocumento(), 0);
      EXPECT_EQ(informe.EscribeVolumenAntipanico(), 0);
      EXPECT_EQ(informe.TerminaDocumento(), 0);
      EXPECT_EQ(informe.ObtenEstado(), 0);
    }
    const std::string rtf = LeeFicheroPrueba(fichero);
    static const std::regex forma(
        "\\\\shpleft(-?\\d+)\\\\shptop(-?\\d+)\\\\shpright(-?\\d+)\\\\shpbottom(-?\\d+)"
        "\\\\shpbxmargin\\\\shpbypage(?:(?!shpinst)[^\\n])*\\{\\\\pict \\\\picw160\\\\pich30\\\\jpegblip");
    std::vector<std::vector<double>> cajas;
    for (std::sregex_iterator i(rtf.begin(), rtf.end(), forma), fin; i != fin; ++i) {
      std::vector<double> caja;
      for (int k = 1; k <= 4; ++k) caja.push_back(std::stod((*i)[k]) / 567.0);
      cajas.push_back(caja);
    }
    return cajas;
  };
  const std::vector<std::vector<double>> cajas = Logos();
  ASSERT_EQ(cajas.size(), 1u);
  // Box {1.5, 3.7} across from the margin, {P − 0.4, P} down from the paper's top with P 1 cm
  // above its foot (21 cm high, landscape); the picture 1.6 × 0.3 cm at its centre.
  EXPECT_NEAR(cajas[0][0], 1.8, 0.01);
  EXPECT_NEAR(cajas[0][2], 3.4, 0.01);
  EXPECT_NEAR(cajas[0][1], 20.0 - 0.4 + 0.05, 0.01);
  EXPECT_NEAR(cajas[0][3], 20.0 - 0.4 + 0.35, 0.01);
  fs::remove(fs::path(ObtenDirTrabajo()) / "proyectista.jpg");
  EXPECT_TRUE(Logos().empty());
}

TEST_F(MaquetadoRTF, InformeCompletoYDePlanoPaginaAPagina) {
  EXIGE_LIBREOFFICE();
  const fs::path carpeta = CarpetaPrueba() / "informes";
  fs::create_directories(carpeta);
  const fs::path proyecto = Exporta(
      {0, 1, 38, 39, 22, 23, 2, 17, 8, 7, 24, 18, 3, 4, 15, 19, 5, 16, 25, 26, 27, 28, 40, 41, 42, 11},
      carpeta / "proyecto.rtf", true);
  const fs::path plano = Exporta({17, 8, 7, 24, 18, 3, 19, 5, 16}, carpeta / "plano.rtf", false);
  const std::vector<fs::path> pdfs = ConvierteConLibreOffice({proyecto, plano}, CarpetaPrueba() / "pdf");
  for (const fs::path &pdf : pdfs) {
    SCOPED_TRACE(pdf.stem().string());
    const std::vector<PaginaMaquetada> paginas = LeeMaquetado(pdf);
    ASSERT_GT(paginas.size(), 3u);
    EXPECT_EQ(Lineas(FallosMaquetado(paginas, Reglas())), "");
  }
}

} // namespace
