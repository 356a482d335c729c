// The signage coverage and installation chapters: the coverage ratio and its colour, the lines
// each category shows, the installation rows with the reason in the result cell when a distance
// or an illuminance has no figure, and both chapters through LibreOffice with the signage plan of
// the work area as their picture.
#include "calculation/luminarias_prueba.h"
#include "rtf_pruebas.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/gestor_sennalizacion.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "core/ficha_rotulo.h"
#include "core/informe_apartados_plano.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/tabla_cadenas.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "report/informe_dibujos.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/informe_rtf_sennalizacion.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The document holds the program's texts in its character set (Windows-1252).
std::string Ansi(const std::string &utf8) {
  std::string s;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC3 && i + 1 < utf8.size()) {
      s += static_cast<char>(static_cast<unsigned char>(utf8[++i]) + 0x40);
    } else if (c == 0xC2 && i + 1 < utf8.size()) {
      s += utf8[++i];
    } else {
      s += utf8[i];
    }
  }
  return s;
}

// The cells of the document's table rows, each cell's text without the formatting the writer
// puts before it.
std::vector<std::vector<std::string>> FilasTabla(const std::string &rtf) {
  std::vector<std::vector<std::string>> filas;
  const std::regex formato(
      "^\\\\plain(\\\\q[lcrj] ?)?\\\\f\\d+ \\\\fs\\d+ \\\\cf\\d+ (\\\\ulw |\\\\ul )?(\\\\b )?(\\\\i )?");
  size_t desde = 0;
  for (size_t fin; (fin = rtf.find("\\row}", desde)) != std::string::npos; desde = fin + 5) {
    const size_t inicio = rtf.rfind("\\trowd", fin);
    std::string fila = rtf.substr(inicio, fin - inicio);
    std::vector<std::string> celdas;
    for (size_t p = fila.find("\\plain", fila.find("\\cellx")); p != std::string::npos;) {
      const size_t c = fila.find("\\cell ", p);
      if (c == std::string::npos) break;
      celdas.push_back(std::regex_replace(fila.substr(p, c - p), formato, ""));
      p = fila.find("\\plain", c);
    }
    filas.push_back(celdas);
  }
  return filas;
}

// The row whose label cell (the second) is the text; empty when there is none.
std::vector<std::string> Fila(const std::vector<std::vector<std::string>> &filas,
                              const std::string &etiqueta) {
  for (const std::vector<std::string> &f : filas)
    if (f.size() == 4 && f[1] == Ansi(etiqueta)) return f;
  return {};
}

// The colour of the first word of a PDF page equal to the text, in the page drawn at 100 dpi:
// 'r' when its dark pixels are mostly red, 'k' when black, '?' when the word is not there.
char ColorPalabraPDF(const fs::path &pdf, int pagina, const std::string &palabra) {
  const std::string p = std::to_string(pagina);
  const std::string cajas =
      EjecutaOrden("pdftotext -bbox -f " + p + " -l " + p + " '" + pdf.string() + "' -");
  const std::regex palabraPDF(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  for (std::sregex_iterator m(cajas.begin(), cajas.end(), palabraPDF), fin; m != fin; ++m) {
    if ((*m)[5] != palabra) continue;
    const fs::path png = CarpetaPrueba() / ("color" + p);
    EjecutaOrden("pdftoppm -f " + p + " -l " + p + " -r 100 -png -singlefile '" + pdf.string() + "' '" +
                 png.string() + "'");
    std::unique_ptr<MapaBits> imagen = MapaBits::CargaFichero(png.string() + ".png");
    if (!imagen) return '?';
    const double k = 100.0 / 72.0;
    int rojos = 0, negros = 0;
    for (auto y = static_cast<int32_t>(std::stod((*m)[2]) * k); y <= std::stod((*m)[4]) * k; ++y)
      for (auto x = static_cast<int32_t>(std::stod((*m)[1]) * k); x <= std::stod((*m)[3]) * k; ++x) {
        const COLORREF c = imagen->LeePixel(x, y);
        const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                  b = static_cast<int>((c >> 16) & 0xFF);
        if (r > 150 && g < 110 && b < 110) ++rojos;
        if (r < 110 && g < 110 && b < 110) ++negros;
      }
    return rojos > negros ? 'r' : negros > 0 ? 'k' : '?';
  }
  return '?';
}

// The document's text boxes: left edge and top (cm from the margins) and the text without the
// formatting the writer puts before it, in the order written.
struct CajaTexto {
  double izquierda = 0.0, arriba = 0.0;
  std::string texto;
};
std::vector<CajaTexto> CajasTexto(const std::string &rtf) {
  std::vector<CajaTexto> cajas;
  const std::regex caja(
      "\\\\shpleft(-?\\d+)\\\\shptop(-?\\d+)[^{]*(\\{\\\\sp ?\\{[^}]*\\}\\{[^}]*\\}\\})*"
      "\\{\\\\shptxt \\\\pard\\\\plain \\\\f\\d+ \\\\fs\\d+ \\\\cf\\d+ (\\\\ulw |\\\\ul )?(\\\\b )?"
      "(\\\\i )?(\\\\q[lcrj] )?([^}]*?)(?:\\\\par)?\\}");
  for (std::sregex_iterator m(rtf.begin(), rtf.end(), caja), fin; m != fin; ++m)
    cajas.push_back({std::stod((*m)[1]) / 567.0, std::stod((*m)[2]) / 567.0, (*m)[8]});
  return cajas;
}

class SennalizacionRTF : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    VaciaFichasRotulo();
    AnnadeFichaRotulo(1, "EVAC", "INT");
    AnnadeFichaRotulo(2, "EVAC", "EXT");
    AnnadeFichaRotulo(3, "FIRE", "INT");
    AnnadeFichaRotulo(4, "INFOR", "INT");
    Referencia("ISO", "ISOTROPA.NRL", 100.0);
    ObtenProyecto()->nombre = "Hospital";
    Plan()->nombre = "Planta baja";
    Plan()->alturaTecho = 3.0;
    Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    ObjetivoSennalizacion *o = ObjetivoSen();
    o->regla = REGLA_EN1838;
    for (double *campo :
         {&o->distanciaSalidaRotulo, &o->distanciaPuntoSeguridadRotulo, &o->alturaMinimaRotulo,
          &o->alturaMaximaRotulo, &o->distanciaTecho, &o->iluminanciaRotuloExterno})
      *campo = -1.0;
    plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 30, 10);
    // A wall across the room at x = 15.
    plano_prueba::AnnadeRecinto(RECINTO_PARED, {{15, -1}, {15, 11}});
    Plan()->vistaIzquierda = -1, Plan()->vistaArriba = 11, Plan()->vistaDerecha = 31, Plan()->vistaAbajo = -1;
    // The sign illuminance needs a work area.
    FuncionesInterfazCalculo f;
    f.hayAreaTrabajo = [] { return true; };
    PonFuncionesInterfazCalculo(f);
  }
  void TearDown() override {
    panel_.reset();
    PonBitmapsPlanoInformeRTF({});
    PonServiciosEditorPlano({});
    PonFuncionesInterfazCalculo({});
    PonFuncionesInterfazDXF({});
  }
  ObjetivoSennalizacion *ObjetivoSen() { return Plan()->objetivoSennalizacion; }
  // A luminaire at height z carrying the sign on its face 1, which looks towards +y.
  ProductoColocado *ColocaRotulo(double x, double y, double z, int32_t codigo) {
    ProductoColocado *p = Coloca("ISO", x, y, z);
    p->tablaRotulos = CreaTablaCarasRotulo();
    p->tablaRotulos->caras[1].codigoRotulo = codigo;
    p->carasConRotulo = 2;
    return p;
  }
  Salida *AnnadeSalida(int16_t tipo, double x, double y) {
    if (!Plan()->salidas) Plan()->salidas = CreaListaSalidas();
    Salida *s = CreaSalida(tipo, x, y);
    ListaAnnade(Plan()->salidas, s);
    return s;
  }
  PuntoSeguridad *AnnadePunto(int16_t tipo, double x, double y) {
    if (!Plan()->puntosSeguridad) Plan()->puntosSeguridad = CreaListaPuntosSeguridad();
    const double n[3] = {0, 0, 1};
    PuntoSeguridad *p = CreaPuntoSeguridad(tipo, x, y, 1.0, n);
    ListaAnnade(Plan()->puntosSeguridad, p);
    return p;
  }
  // The report on the file: `escribe` writes its chapters; the document's text.
  std::string Documento(const fs::path &fichero, const std::function<void(InformeRTF &)> &escribe,
                        bool kemro = false) {
    {
      std::unique_ptr<InformeRTF> informe =
          kemro ? std::make_unique<InformeRTFKEMRO>(fichero) : std::make_unique<InformeRTF>(fichero);
      EXPECT_EQ(informe->IniciaDocumento(), 0);
      rojo_ = informe->ObtenIndiceColor(255, 0, 0);
      negro_ = informe->ObtenIndiceColor(0, 0, 0);
      escribe(*informe);
      EXPECT_EQ(informe->TerminaDocumento(), 0);
      estado_ = informe->ObtenEstado();
    }
    return LeeFicheroPrueba(fichero);
  }
  std::string Capitulo(const std::function<int(InformeRTF &)> &escribe, int *resultado = nullptr) {
    return Documento(CarpetaPrueba() / "capitulo.rtf", [&](InformeRTF &i) {
      const int r = escribe(i);
      if (resultado) *resultado = r;
    });
  }
  std::string Rojo(const std::string &texto) const {
    return "\\cf" + std::to_string(rojo_) + " " + texto + " \\cf" + std::to_string(negro_);
  }
  // The work area with its plan windows, which draw the signage plan of the pictures.
  void AbreAreaTrabajo() {
    panel_ = std::make_unique<QWidget>();
    panel_->resize(800, 600);
    new TFormTrabajo(panel_.get());
    panel_->show();
    ConectaAreaTrabajo();
    BitmapsPlanoInformeRTF b;
    b.creaBitmapSennalizacion = CreaBitmapSennalizacion;
    PonBitmapsPlanoInformeRTF(std::move(b));
  }

  std::unique_ptr<QWidget> panel_;
  int rojo_ = -1, negro_ = -1, estado_ = -1;
};

// The coverage ratio: black from 100 % on, else all of it red, judged on the unrounded value; the
// count kept within the total.
TEST(TextosSennalizacionRTF, CoberturaYNorma) {
  const struct {
    int32_t cubiertos, total;
    std::string texto;
  } casos[] = {
      {5, 5, "5 de 5 (100 %) cumplido"},
      {249, 250, "\\cf3 249 de 250 (100 %) cumplido \\cf1"},
      {1, 2, "\\cf3 1 de 2 (50 %) cumplido \\cf1"},
      {0, 1, "\\cf3 0 de 1 (0 %) cumplido \\cf1"},
      {3, 2, "2 de 2 (100 %) cumplido"},
      {-1, 4, "\\cf3 0 de 4 (0 %) cumplido \\cf1"},
      {1, 0, ""},
  };
  for (const auto &c : casos)
    EXPECT_EQ(TextoCoberturaRTF(c.cubiertos, c.total, 3, 1), c.texto) << c.cubiertos << " / " << c.total;

  ObjetivoSennalizacion o;
  const struct {
    uint32_t regla;
    double fija;
    std::string nombre;
  } normas[] = {
      {REGLA_EN1838, 12.5, "EN 1838"},  {REGLA_CTE, -1.0, "CTE"},
      {REGLA_FIJA, -1.0, "FIJA (--)"},  {REGLA_FIJA, 12.5, "FIJA (12.50 m.)"},
      {REGLA_NINGUNA, 12.5, "Ninguna"},
  };
  for (const auto &n : normas) {
    o.regla = n.regla;
    o.distanciaVisionFija = n.fija;
    EXPECT_EQ(NombreNormaVisionRTF(&o), n.nombre);
  }
  EXPECT_EQ(NombreNormaVisionRTF(nullptr), "Ninguna");
}

// A null plan or a category of no signage chapter writes nothing.
TEST_F(SennalizacionRTF, CategoriaDesconocidaNoEscribe) {
  for (const char *categoria : {"CUSTOM", "", static_cast<const char *>(nullptr)}) {
    SCOPED_TRACE(categoria ? categoria : "null");
    int r = 0;
    std::string rtf =
        Capitulo([&](InformeRTF &i) { return i.EscribeCoberturaSennalizacion(Plan(), categoria); }, &r);
    EXPECT_EQ(r, RTF_CATEGORIA_DESCONOCIDA);
    EXPECT_EQ(rtf.find("Cobertura"), std::string::npos);
    rtf = Capitulo([&](InformeRTF &i) { return i.EscribeInstalacionSennalizacion(Plan(), categoria); }, &r);
    EXPECT_EQ(r, RTF_CATEGORIA_DESCONOCIDA);
    EXPECT_EQ(rtf.find("\\cell"), std::string::npos);
  }
  int r = 0;
  (void)Capitulo([](InformeRTF &i) { return i.EscribeInstalacionSennalizacion(nullptr, "EVAC"); }, &r);
  EXPECT_EQ(r, RTF_CATEGORIA_DESCONOCIDA);
}

// The coverage lines of each category, in order, with the covered exits and point objects in
// black and the shortfalls in red; the chapter numbered after the plan's section of the category.
TEST_F(SennalizacionRTF, LineasDeCoberturaPorCategoria) {
  ObjetivoSen()->distanciaSalidaRotulo = 10.0;
  ObjetivoSen()->distanciaPuntoSeguridadRotulo = 10.0;
  ColocaRotulo(5, 5, 2.5, 1);
  ColocaRotulo(5, 8, 2.5, 3);
  AnnadeSalida(SALIDA_EMERGENCIA, 8, 5); // 3 m from the evacuation sign
  AnnadeSalida(SALIDA_HABITUAL, 12, 5);  // 7 m
  AnnadeSalida(SALIDA_HABITUAL, 20, 5);  // beyond the wall
  AnnadePunto(PUNTO_SEGURIDAD, 9, 8);    // 4 m from the fire sign
  AnnadePunto(PUNTO_CUADRO_ELECTRICO, 25, 8);
  const struct {
    const char *categoria;
    std::string titulo;
    std::vector<std::string> lineas; // in order; R marks a red ratio
    std::vector<std::string> ausentes;
  } casos[] = {
      {"evac",
       "Señalización evacuación: Cobertura",
       {"Cobertura de señalización", "Salidas emergencia: |1 de 1 (100 %) cumplido",
        "Salidas habituales: |R1 de 2 (50 %) cumplido"},
       {"No salidas", "Recorridos", "Puntos de seguridad"}},
      {"FIRE",
       "Señalización antiincendios: Cobertura",
       {"Cobertura de señalización", "Puntos de seguridad/cuadros eléctricos: |R1 de 2 (50 %) cumplido"},
       {"Salidas"}},
      {"INFOR",
       "Señalización información: Cobertura",
       {},
       {"Cobertura de señalización", "Salidas", "Puntos"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.categoria);
    int r = -1;
    const std::string rtf =
        Capitulo([&](InformeRTF &i) { return i.EscribeCoberturaSennalizacion(Plan(), c.categoria); }, &r);
    EXPECT_EQ(r, 5) << "no signage picture without a work area";
    EXPECT_EQ(estado_, 5) << "the writer says so too";
    EXPECT_NE(rtf.find(Ansi(c.titulo)), std::string::npos);
    // The pieces in their columns at 10 and 15 cm, each line lower than the one before.
    std::vector<std::pair<double, std::string>> esperadas = {
        {10.0, "Objetivos"}, {15.0, "Resultados"}, {10.0, "Distancia de visión"}, {15.0, "EN 1838"}};
    for (const std::string &l : c.lineas) {
      const size_t barra = l.find('|');
      if (barra == std::string::npos)
        esperadas.emplace_back(10.0, Ansi(l));
      else
        esperadas.emplace_back(15.0,
                               Ansi(l.substr(0, barra)) +
                                   (l[barra + 1] == 'R' ? Rojo(l.substr(barra + 2)) : l.substr(barra + 1)));
    }
    const std::vector<CajaTexto> cajas = CajasTexto(rtf);
    size_t k = 0;
    double arriba = 0.0;
    for (const auto &[columna, texto] : esperadas) {
      while (k < cajas.size() && cajas[k].texto != Ansi(texto)) ++k;
      ASSERT_LT(k, cajas.size()) << texto;
      EXPECT_NEAR(cajas[k].izquierda, columna, 0.01) << texto;
      if (columna == 10.0 || texto.find(':') != std::string::npos)
        EXPECT_GT(cajas[k].arriba, arriba) << texto << " on a line of its own";
      else
        EXPECT_NEAR(cajas[k].arriba, arriba, 0.01) << texto << " beside its label";
      EXPECT_GT(cajas[k].arriba, 12.8) << texto << " under the legend";
      arriba = cajas[k].arriba;
    }
    for (const std::string &a : c.ausentes) EXPECT_EQ(rtf.find(Ansi(a)), std::string::npos) << a;
  }
}

// The routes line stands without the exits' distance objective; a fixed rule without its distance
// shows "(--)"; a plan whose only point objects are test points has no coverage heading.
TEST_F(SennalizacionRTF, RecorridosSinObjetivoDeSalidas) {
  ObjetivoSen()->regla = REGLA_FIJA;
  ObjetivoSen()->distanciaVisionFija = -1.0;
  AnnadeSalida(SALIDA_EMERGENCIA, 8, 5);
  plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{2, 2}, {6, 2}});
  plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{20, 2}, {26, 2}});
  AnnadePunto(PUNTO_PRUEBA, 5, 5);
  std::string rtf = Capitulo([&](InformeRTF &i) { return i.EscribeCoberturaSennalizacion(Plan(), "EVAC"); });
  std::vector<std::string> textos;
  for (const CajaTexto &caja : CajasTexto(rtf)) textos.push_back(caja.texto);
  EXPECT_NE(std::find(textos.begin(), textos.end(), "FIJA (--)"), textos.end());
  const auto recorridos = std::find_if(textos.begin(), textos.end(),
                                       [](const std::string &t) { return t.rfind("Recorridos: ", 0) == 0; });
  ASSERT_NE(recorridos, textos.end());
  EXPECT_NE(recorridos->find(" de 2 ("), std::string::npos) << *recorridos;
  EXPECT_EQ(rtf.find("Salidas emergencia"), std::string::npos);
  EXPECT_NE(ObtenGestorSennalizacion().ObtenTrazador(), nullptr) << "the tracer stays with the manager";

  rtf = Capitulo([&](InformeRTF &i) { return i.EscribeCoberturaSennalizacion(Plan(), "FIRE"); });
  EXPECT_EQ(rtf.find(Ansi("Cobertura de señalización")), std::string::npos);
}

// The installation rows as the plan gains exits, point objects and signs: the reason in the
// result cell while a distance or an illuminance has no figure, then the figures against the
// objectives, a miss in red.
TEST_F(SennalizacionRTF, FilasDeInstalacion) {
  ObjetivoSennalizacion *o = ObjetivoSen();
  o->distanciaSalidaRotulo = 10.0;
  o->distanciaPuntoSeguridadRotulo = 10.0;
  o->iluminanciaRotuloExterno = 5.0;
  o->alturaMinimaRotulo = 2.0;
  o->alturaMaximaRotulo = 2.6;
  const std::string salidas = "Distancia Horizontal entre una Salida y un Rótulo de Evacuación (m.)";
  const std::string puntos =
      "Distancia Horizontal entre un Punto de Seguridad/Cuadro Eléctrico y un Rótulo AntiIncendio (m.)";
  const std::string luz = "Luxes en Rótulos iluminados exteriormente",
                    altura = "Altura de colocación de un Rótulo (m.)";
  struct Paso {
    const char *nombre;
    std::function<void()> cambia;
    const char *categoria;
    std::vector<std::vector<std::string>> filas; // label, objective, result (R: red number)
    std::vector<std::string> sinFila;
  };
  PuntoSeguridad *punto = nullptr;
  Salida *salida = nullptr;
  const std::vector<Paso> pasos = {
      {"no exits, no signs",
       [] {},
       "EVAC",
       {{salidas, "máxima = 10.00 ", "No hay Salidas declaradas"},
        {luz, "mínimo = 5.00", "No hay Rótulos iluminados exteriormente"}},
       {altura, puntos}},
      {"no point objects",
       [] {},
       "FIRE",
       {{puntos, "máxima = 10.00", "No hay ni Puntos de Seguridad ni Cuadros Eléctricos definidos"}},
       {salidas}},
      {"an exit and a point object, no sign of the category",
       [&] {
         salida = AnnadeSalida(SALIDA_EMERGENCIA, 20, 5);
         punto = AnnadePunto(PUNTO_SEGURIDAD, 20, 8);
         ColocaRotulo(25, 2, 2.5, 4); // an information sign sees them both
       },
       "EVAC",
       {{salidas, "máxima = 10.00 ", "No hay Rótulos colocados"}},
       {}},
      {"the same for fire signs",
       [] {},
       "FIRE",
       {{puntos, "máxima = 10.00", "No hay Rótulos colocados"}},
       {}},
      {"signs beyond the wall",
       [&] {
         ColocaRotulo(5, 5, 2.5, 1);
         ColocaRotulo(5, 8, 1.8, 3);
       },
       "EVAC",
       {{salidas, "máxima = 10.00 ", "No hay visión directa entre Salidas y Rótulos"},
        {altura, "mínima = 2.00 ", "mínima =  2.50"},
        {"", "máxima = 2.60 ", "máxima =  2.50"}},
       {}},
      {"the fire sign beyond the wall, too low",
       [] {},
       "FIRE",
       {{puntos, "máxima = 10.00",
         "No hay visión directa entre Puntos de Seguridad/Cuadros Eléctricos y Rótulos"},
        {altura, "mínima = 2.00 ", "mínima =  R1.80"}},
       {}},
      {"exit and point object in sight, the exit too far",
       [&] {
         salida->x = 13.0; // 8 m
         punto->x = 9.0;   // 4 m
         o->distanciaSalidaRotulo = 7.5;
       },
       "EVAC",
       {{salidas, "máxima = 7.50 ", "máxima = R8.00"}},
       {}},
      {"the point object near enough", [] {}, "FIRE", {{puntos, "máxima = 10.00", "máxima = 4.00"}}, {}},
      {"an evacuation sign lit from outside, in the dark, too high",
       [&] { ColocaRotulo(10, 2, 2.8, 2); },
       "EVAC",
       {{luz, "mínimo = 5.00", "mínimo = R0.00"},
        {"", "", "máximo = R0.00"},
        {altura, "mínima = 2.00 ", "mínima =  2.50"},
        {"", "máxima = 2.60 ", "máxima =  R2.80"}},
       {}},
  };
  for (const Paso &p : pasos) {
    SCOPED_TRACE(p.nombre);
    p.cambia();
    int r = -1;
    const std::string rtf =
        Capitulo([&](InformeRTF &i) { return i.EscribeInstalacionSennalizacion(Plan(), p.categoria); }, &r);
    EXPECT_EQ(r, 0);
    const std::vector<std::vector<std::string>> filas = FilasTabla(rtf);
    ASSERT_GE(filas.size(), 3u);
    EXPECT_EQ(filas[0], (std::vector<std::string>{"", "", "Objetivos", "Resultados"}));
    for (const std::vector<std::string> &f : p.filas) {
      std::string resultado = f[2];
      if (const size_t rr = resultado.find('R'); rr != std::string::npos && rr + 1 < resultado.size() &&
                                                 std::isdigit(static_cast<unsigned char>(resultado[rr + 1])))
        resultado = resultado.substr(0, rr) + Rojo(resultado.substr(rr + 1));
      bool hallada = false;
      for (size_t k = 0; k < filas.size() && !hallada; ++k)
        hallada = filas[k] == std::vector<std::string>{"", Ansi(f[0]), Ansi(f[1]), Ansi(resultado)};
      EXPECT_TRUE(hallada) << f[0] << " | " << f[1] << " | " << resultado << "\n" << rtf;
    }
    for (const std::string &s : p.sinFila) EXPECT_TRUE(Fila(filas, s).empty()) << s;
  }

  // The clearance below the ceiling: the manager's figure, red below the objective.
  double techo = -1.0;
  ASSERT_EQ(ObtenGestorSennalizacion().CalculaDistanciaTechoRotulos(Plan(), "EVAC", &techo), 0);
  ASSERT_GT(techo, 0.0);
  const std::string etiqueta = "Altura entre el Techo y el borde inferior del Rótulo (m.)";
  for (const double objetivo : {techo - 0.1, techo + 0.1}) {
    o->distanciaTecho = objetivo;
    const std::vector<std::vector<std::string>> filas = FilasTabla(
        Capitulo([&](InformeRTF &i) { return i.EscribeInstalacionSennalizacion(Plan(), "EVAC"); }));
    const std::string valor = FormateaC("%.2lf", techo);
    EXPECT_EQ(Fila(filas, etiqueta),
              (std::vector<std::string>{"", Ansi(etiqueta), Ansi(FormateaC("mínima = %.2lf ", objetivo)),
                                        Ansi("mínima = ") + (objetivo > techo ? Rojo(valor) : valor)}));
  }
}

// Without a signage objective only the heading rows; with one that asks nothing, the same.
TEST_F(SennalizacionRTF, InstalacionSinRequisitos) {
  ColocaRotulo(5, 5, 2.5, 1);
  AnnadeSalida(SALIDA_EMERGENCIA, 8, 5);
  for (bool conObjetivo : {true, false}) {
    SCOPED_TRACE(conObjetivo ? "an objective without requirements" : "no objective");
    if (!conObjetivo) {
      LiberaObjetivoSennalizacion(Plan()->objetivoSennalizacion);
      Plan()->objetivoSennalizacion = nullptr;
    }
    int r = -1;
    const std::string rtf =
        Capitulo([&](InformeRTF &i) { return i.EscribeInstalacionSennalizacion(Plan(), "EVAC"); }, &r);
    EXPECT_EQ(r, 0);
    const std::vector<std::vector<std::string>> filas = FilasTabla(rtf);
    ASSERT_EQ(filas.size(), 3u) << rtf;
    EXPECT_EQ(filas[1], std::vector<std::string>(4, ""));
    EXPECT_EQ(filas[2], std::vector<std::string>(4, ""));
  }
}

// The second brand writes both chapters exactly as the first.
TEST_F(SennalizacionRTF, LaSegundaMarcaEscribeLoMismo) {
  ObjetivoSen()->distanciaSalidaRotulo = 10.0;
  ObjetivoSen()->alturaMinimaRotulo = 2.0;
  ColocaRotulo(5, 5, 1.8, 1);
  AnnadeSalida(SALIDA_EMERGENCIA, 8, 5);
  const auto Escribe = [&](InformeRTF &i) {
    (void)i.EscribeCoberturaSennalizacion(Plan(), "EVAC");   // 5 without a work area, in both
    (void)i.EscribeInstalacionSennalizacion(Plan(), "EVAC"); // 0, checked by the other tests
  };
  const std::string primera = Documento(CarpetaPrueba() / "primera.rtf", Escribe);
  const std::string segunda = Documento(CarpetaPrueba() / "segunda.rtf", Escribe, true);
  EXPECT_NE(primera.find("Salidas emergencia"), std::string::npos);
  EXPECT_EQ(primera, segunda);
}

// The five chapters of a plan in one document read back by LibreOffice: one page each, the titles,
// the coverage lines with a shortfall in red and a full coverage in black, the installation's
// reasons in the result column beside their labels, and ten pictures (plan and legend of each
// coverage chapter), the signage plans showing the category's zones on the page.
TEST_F(SennalizacionRTF, DocumentoEnLibreOffice) {
  EXIGE_PROGRAMAS("soffice", "pdfinfo", "pdftotext", "pdfimages", "pdftoppm");
  ObjetivoSennalizacion *o = ObjetivoSen();
  o->regla = REGLA_FIJA;
  o->distanciaVisionFija = 6.0;
  o->distanciaSalidaRotulo = 10.0;
  o->distanciaPuntoSeguridadRotulo = 10.0;
  o->iluminanciaRotuloExterno = 5.0;
  o->alturaMinimaRotulo = 2.0;
  o->alturaMaximaRotulo = 2.6;
  ColocaRotulo(5, 5, 2.5, 1);
  ColocaRotulo(5, 8, 1.8, 3);
  ColocaRotulo(22, 8, 2.5, 4);
  AnnadeSalida(SALIDA_EMERGENCIA, 8, 5);
  AnnadeSalida(SALIDA_HABITUAL, 12, 5);
  AnnadeSalida(SALIDA_HABITUAL, 20, 5);
  AnnadePunto(PUNTO_SEGURIDAD, 9, 8);
  AnnadePunto(PUNTO_CUADRO_ELECTRICO, 25, 3);
  AbreAreaTrabajo();
  const fs::path fichero = CarpetaPrueba() / "sennalizacion.rtf";
  (void)Documento(fichero, [&](InformeRTF &i) {
    EXPECT_EQ(i.EscribeCoberturaSennalizacion(Plan(), "EVAC"), 0);
    EXPECT_EQ(i.EscribeInstalacionSennalizacion(Plan(), "EVAC"), 0);
    EXPECT_EQ(i.EscribeCoberturaSennalizacion(Plan(), "FIRE"), 0);
    EXPECT_EQ(i.EscribeInstalacionSennalizacion(Plan(), "FIRE"), 0);
    EXPECT_EQ(i.EscribeCoberturaSennalizacion(Plan(), "INFOR"), 0);
  }); // read back through LibreOffice below
  EXPECT_EQ(estado_, 0);
  std::vector<std::string> paginas = PaginasPDF(fichero);
  ASSERT_EQ(paginas.size(), 5u);
  for (std::string &p : paginas) p = Compacta(p);
  const struct {
    std::vector<std::string> textos; // in reading order, a line's pieces as pdftotext lays them out
  } esperadas[] = {
      {{"Señalización evacuación:", "Plano : Planta baja", "Objetivos Resultados",
        "Distancia de visión FIJA (6.00 m.)", "Cobertura de señalización",
        "Salidas emergencia: 1 de 1 (100 %) cumplido", "Salidas habituales: 1 de 2 (50 %) cumplido"}},
      {{"Instalación", "Objetivos Resultados",
        "Altura de colocación de un Rótulo (m.) mínima = 2.00 mínima = 2.50",
        "Distancia Horizontal entre una Salida y un máxima = 10.00 máxima = 7.00",
        "Luxes en Rótulos iluminados exteriormente mínimo = 5.00 No hay Rótulos"}},
      {{"antiincendios", "Cobertura de señalización",
        "Puntos de seguridad/cuadros eléctricos: 1 de 2 (50 %)"}},
      {{"antiincendios", "Instalación", "mínima = 2.00 mínima = 1.80",
        "Distancia Horizontal entre un Punto de máxima = 10.00 máxima = 4.00"}},
      {{"información", "Cobertura", "Distancia de visión FIJA (6.00 m.)"}},
  };
  for (size_t k = 0; k < paginas.size(); ++k) {
    SCOPED_TRACE("page " + std::to_string(k + 1));
    size_t desde = 0;
    for (const std::string &t : esperadas[k].textos) {
      const size_t en = paginas[k].find(t, desde);
      EXPECT_NE(en, std::string::npos) << t << "\n" << paginas[k];
      if (en != std::string::npos) desde = en;
    }
  }
  EXPECT_EQ(paginas[4].find("Cobertura de se"), std::string::npos)
      << "no coverage lines for information signs";

  const fs::path pdf = CarpetaPrueba() / "convertido" / "sennalizacion.pdf";
  EXPECT_EQ(ColorPalabraPDF(pdf, 1, "(50"), 'r');
  EXPECT_EQ(ColorPalabraPDF(pdf, 1, "(100"), 'k');
  EXPECT_EQ(ColorPalabraPDF(pdf, 4, "1.80"), 'r');
  EXPECT_EQ(ColorPalabraPDF(pdf, 2, "7.00"), 'k');

  const std::string imagenes = EjecutaOrden("pdfimages -list '" + pdf.string() + "'");
  EXPECT_EQ(Cuenta(imagenes, " image "), 6u) << imagenes;
  // The signage plan on each coverage page: walls and signs dark, the category's zones and
  // pictograms of its hue (the category's colour and its lighter edges, not the brighter exit and
  // point symbols), within the picture's box (1.5 to 12.3 cm below the top margin at 2.7 cm).
  const struct {
    int pagina;
    COLORREF color;
  } planos[] = {{1, ColorCategoriaEvac}, {3, ColorCategoriaFire}, {5, ColorCategoriaInfor}};
  for (const auto &p : planos) {
    SCOPED_TRACE("page " + std::to_string(p.pagina));
    const std::string n = std::to_string(p.pagina);
    const fs::path png = CarpetaPrueba() / ("plano" + n);
    EjecutaOrden("pdftoppm -f " + n + " -l " + n + " -r 100 -png -singlefile '" + pdf.string() + "' '" +
                 png.string() + "'");
    std::unique_ptr<MapaBits> imagen = MapaBits::CargaFichero(png.string() + ".png");
    ASSERT_NE(imagen, nullptr);
    const double cm = 100.0 / 2.54;
    // The channel that dominates the category's colour: red, green or blue.
    const int canal[3] = {static_cast<int>(p.color & 0xFF), static_cast<int>((p.color >> 8) & 0xFF),
                          static_cast<int>((p.color >> 16) & 0xFF)};
    const int dominante = static_cast<int>(std::max_element(canal, canal + 3) - canal);
    int oscuros = 0, zona = 0, fuera = 0;
    for (int32_t y = 0; y < imagen->Alto(); ++y)
      for (int32_t x = 0; x < imagen->Ancho(); ++x) {
        const COLORREF c = imagen->LeePixel(x, y);
        const int v[3] = {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                          static_cast<int>((c >> 16) & 0xFF)};
        const bool dentro = y > (2.7 + 1.5) * cm && y < (2.7 + 12.3) * cm && x > 2.0 * cm && x < 28.2 * cm;
        bool deZona = v[dominante] < 200;
        for (int k = 0; k < 3; ++k)
          if (k != dominante) deZona = deZona && v[dominante] - v[k] > 25;
        if (dentro && v[0] + v[1] + v[2] < 300) ++oscuros;
        if (deZona) (dentro ? zona : fuera)++;
      }
    EXPECT_GT(oscuros, 300) << "the plan drawn in its box";
    EXPECT_GT(zona, 80) << "the zones and pictograms in the category's colour";
    EXPECT_LT(fuera, zona) << "the zones inside the picture's box";
  }
}

} // namespace
