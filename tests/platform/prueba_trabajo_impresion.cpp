#include "platform/trabajo_impresion.h"
#include "platform/destino_registro.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
bool HayHerramienta(const char *nombre) { return !QStandardPaths::findExecutable(nombre).isEmpty(); }

#define EXIGE_HERRAMIENTA(nombre)                                                                            \
  do {                                                                                                       \
    if (!HayHerramienta(nombre)) {                                                                           \
      if (std::getenv("ORBEL_EXIGE_HERRAMIENTAS")) FAIL() << nombre << " is not installed";                  \
      GTEST_SKIP() << nombre << " is not installed";                                                         \
    }                                                                                                        \
  } while (0)

std::string Ejecuta(const QString &programa, const QStringList &argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  p.waitForFinished(60000);
  return p.readAllStandardOutput().toStdString();
}

// A binary PGM (P5) as rows of grey values.
struct ImagenGris {
  int ancho = 0, alto = 0;
  std::vector<uint8_t> pixeles;
  int Oscuros(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, alto); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, ancho); ++x) n += pixeles[y * ancho + x] < 128;
    return n;
  }
};

ImagenGris LeePGM(const fs::path &ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::string magia;
  int maximo = 0;
  ImagenGris img;
  f >> magia >> img.ancho >> img.alto >> maximo;
  f.get();
  img.pixeles.resize(static_cast<size_t>(img.ancho) * img.alto);
  f.read(reinterpret_cast<char *>(img.pixeles.data()), static_cast<std::streamsize>(img.pixeles.size()));
  return img;
}

bool CarpetaVacia(const fs::path &carpeta) { return fs::is_empty(carpeta); }
} // namespace

TEST(TrabajoImpresion, PaginaEnDecimasDeMilimetroAPdf) {
  EXIGE_HERRAMIENTA("pdftotext");
  EXIGE_HERRAMIENTA("pdftoppm");
  const fs::path pdf = CarpetaPrueba() / "informe.pdf";
  TrabajoImpresion trabajo;
  trabajo.PonFicheroSalida(pdf);
  ContextoDispositivo &dc = trabajo.Contexto();
  EXPECT_EQ(dc.ObtenCapacidad(HORZSIZE), 210);
  EXPECT_EQ(dc.ObtenCapacidad(LOGPIXELSY), 600);
  ASSERT_TRUE(trabajo.IniciaDocumento("Informe"));
  ASSERT_TRUE(trabajo.IniciaPagina());
  dc.PonModoMapeo(MM_LOMETRIC);
  dc.PonModoFondo(TRANSPARENT);
  Fuente f;
  f.cara = "Arial";
  f.alto = -50; // 5 mm
  dc.SeleccionaFuente(f);
  dc.DibujaTexto(200, -300, "Proyecto de alumbrado");
  // A big T whose bar shows which way up the text is: 100 mm from the left, 100 mm down.
  f.alto = -200;
  dc.SeleccionaFuente(f);
  dc.DibujaTexto(1000, -1000, "T");
  dc.Rectangulo(100, -2500, 600, -2800);
  ASSERT_TRUE(trabajo.TerminaPagina());
  ASSERT_TRUE(trabajo.IniciaPagina());
  f.alto = -50;
  dc.SeleccionaFuente(f);
  dc.DibujaTexto(200, -300, "Segunda página");
  ASSERT_TRUE(trabajo.TerminaPagina());
  ASSERT_TRUE(trabajo.TerminaDocumento());
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_TRUE(CarpetaVacia(CarpetaPrueba() / "tmp")); // the temporary file is gone

  const std::string texto = Ejecuta("pdftotext", {QString::fromStdString(pdf.string()), "-"});
  EXPECT_NE(texto.find("Proyecto de alumbrado"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Segunda página"), std::string::npos) << texto;

  // 50 pixels per inch: 1 mm is 1.97 pixels.
  Ejecuta("pdftoppm", {"-r", "50", "-gray", "-f", "1", "-l", "1", QString::fromStdString(pdf.string()),
                       QString::fromStdString((CarpetaPrueba() / "pagina").string())});
  fs::path pgm = CarpetaPrueba() / "pagina-1.pgm";
  ASSERT_TRUE(fs::exists(pgm));
  const ImagenGris pagina = LeePGM(pgm);
  EXPECT_NEAR(pagina.ancho, 413, 1);
  // The first text: its top at 30 mm (59 px), from 20 mm (39 px) rightwards.
  EXPECT_GT(pagina.Oscuros(39, 59, 200, 71), 50);
  EXPECT_EQ(pagina.Oscuros(0, 0, 413, 55), 0);
  EXPECT_EQ(pagina.Oscuros(0, 59, 36, 71), 0);
  // The T: its cell 20 mm high from 100 mm down (197 px to 236 px), the capital's bar about 4 mm
  // below the cell's top; upright, the bar is above the stem.
  EXPECT_EQ(pagina.Oscuros(150, 150, 300, 197), 0);
  const int barra = pagina.Oscuros(190, 202, 240, 210);
  const int pie = pagina.Oscuros(190, 222, 240, 230);
  EXPECT_GT(barra, 2 * pie) << barra << " " << pie;
  EXPECT_GT(pie, 0);
  // The rectangle 10 mm to 60 mm across, 250 mm to 280 mm down.
  EXPECT_GT(pagina.Oscuros(19, 490, 119, 494), 50);
  EXPECT_EQ(pagina.Oscuros(25, 500, 110, 545), 0);
}

TEST(TrabajoImpresion, AbortarOSinPaginasNoDejaNada) {
  const fs::path pdf = CarpetaPrueba() / "abortado.pdf";
  {
    TrabajoImpresion trabajo;
    trabajo.PonFicheroSalida(pdf);
    ASSERT_TRUE(trabajo.IniciaDocumento("Abortado"));
    ASSERT_TRUE(trabajo.IniciaPagina());
    trabajo.Contexto().DibujaTexto(0, 0, "nada");
    trabajo.AbortaDocumento();
    EXPECT_FALSE(trabajo.HayDocumento());
    EXPECT_FALSE(trabajo.IniciaPagina());

    // No page: ending prints nothing.
    ASSERT_TRUE(trabajo.IniciaDocumento("Vacio"));
    EXPECT_TRUE(trabajo.TerminaDocumento());
    EXPECT_EQ(trabajo.NumPaginas(), 0);

    // A job left open is aborted when it goes away.
    ASSERT_TRUE(trabajo.IniciaDocumento("Olvidado"));
    ASSERT_TRUE(trabajo.IniciaPagina());
  }
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_TRUE(CarpetaVacia(CarpetaPrueba() / "tmp"));
}

TEST(TrabajoImpresion, OrdenDeLasLlamadas) {
  TrabajoImpresion trabajo;
  trabajo.PonFicheroSalida(CarpetaPrueba() / "orden.pdf");
  EXPECT_FALSE(trabajo.IniciaPagina());
  EXPECT_FALSE(trabajo.TerminaDocumento());
  ASSERT_TRUE(trabajo.IniciaDocumento("Orden"));
  EXPECT_FALSE(trabajo.IniciaDocumento("Otro"));
  EXPECT_FALSE(trabajo.TerminaPagina());
  ASSERT_TRUE(trabajo.IniciaPagina());
  EXPECT_FALSE(trabajo.IniciaPagina());
  EXPECT_TRUE(trabajo.TerminaPagina());
  EXPECT_TRUE(trabajo.TerminaDocumento());
  EXPECT_EQ(trabajo.NumPaginas(), 1);
}

// Each page keeps the orientation set before it opened: portrait, landscape, landscape, portrait;
// the device's size follows at once, and a page that is open keeps its own.
TEST(TrabajoImpresion, OrientacionEntrePaginas) {
  EXIGE_HERRAMIENTA("pdfinfo");
  const fs::path pdf = CarpetaPrueba() / "orientacion.pdf";
  TrabajoImpresion trabajo;
  trabajo.PonFicheroSalida(pdf);
  ContextoDispositivo &dc = trabajo.Contexto();
  EXPECT_FALSE(trabajo.PonOrientacion(false)); // already portrait
  ASSERT_TRUE(trabajo.IniciaDocumento("Orientacion"));
  const bool apaisadas[] = {false, true, true, false};
  for (bool apaisado : apaisadas) {
    const bool cambia = trabajo.EsApaisado() != apaisado;
    EXPECT_EQ(trabajo.PonOrientacion(apaisado), cambia);
    EXPECT_EQ(dc.ObtenCapacidad(HORZSIZE), apaisado ? 297 : 210);
    EXPECT_EQ(dc.ObtenCapacidad(VERTSIZE), apaisado ? 210 : 297);
    ASSERT_TRUE(trabajo.IniciaPagina());
    EXPECT_FALSE(trabajo.PonOrientacion(!apaisado)); // not inside a page
    dc.PonModoMapeo(MM_LOMETRIC);
    dc.DibujaTexto(200, -300, apaisado ? "apaisada" : "vertical");
    ASSERT_TRUE(trabajo.TerminaPagina());
  }
  ASSERT_TRUE(trabajo.TerminaDocumento());
  const std::string info = Ejecuta("pdfinfo", {"-f", "1", "-l", "4", QString::fromStdString(pdf.string())});
  std::vector<std::string> tamannos;
  std::istringstream lineas(info);
  for (std::string linea; std::getline(lineas, linea);)
    if (linea.rfind("Page", 0) == 0 && linea.find("size:") != std::string::npos)
      tamannos.push_back(linea.substr(linea.find("size:") + 5));
  ASSERT_EQ(tamannos.size(), 4u) << info;
  for (size_t i = 0; i < 4; ++i) {
    double ancho = 0, alto = 0;
    ASSERT_EQ(std::sscanf(tamannos[i].c_str(), " %lf x %lf", &ancho, &alto), 2) << tamannos[i];
    EXPECT_EQ(ancho > alto, apaisadas[i]) << i << ": " << tamannos[i];
  }
}

TEST(DestinoRegistro, AnotaCadaLlamadaConPosicionFuenteYColor) {
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  dc.PonModoMapeo(MM_LOMETRIC);
  Fuente f;
  f.cara = "Verdana";
  f.alto = -35;
  dc.SeleccionaFuente(f);
  dc.PonColorTexto(RGB(0, 0, 255));
  dc.DibujaTexto(100, -200, "Salida");
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, RGB(255, 0, 0)));
  dc.MueveA(0, 0);
  dc.LineaA(10, -10);
  dc.RellenaRectangulo(RECT{0, 0, 5, -5}, CreaBrochaSolida(RGB(0, 255, 0)));

  const auto &llamadas = registro.Llamadas();
  ASSERT_EQ(llamadas.size(), 3u);
  EXPECT_EQ(llamadas[0].operacion, "Texto");
  EXPECT_EQ(llamadas[0].texto, "Salida");
  EXPECT_EQ(llamadas[0].puntos[0], (POINT{100, -200}));
  EXPECT_EQ(llamadas[0].estado.fuente.cara, "Verdana");
  EXPECT_EQ(llamadas[0].estado.fuente.alto, -35);
  EXPECT_EQ(llamadas[0].color, RGB(0, 0, 255));
  EXPECT_EQ(llamadas[0].estado.modoMapeo, MM_LOMETRIC);
  EXPECT_EQ(llamadas[1].operacion, "Linea");
  EXPECT_EQ(llamadas[1].puntos, (std::vector<POINT>{{0, 0}, {10, -10}}));
  EXPECT_EQ(llamadas[1].color, RGB(255, 0, 0));
  EXPECT_EQ(llamadas[2].operacion, "RellenaRectangulo");
  EXPECT_EQ(llamadas[2].color, RGB(0, 255, 0));
}

// The PDF the user keeps is a file of theirs, like the RTF document: a new one gets the permissions
// the umask gives (not the private mode of the temporary page file), a replaced one keeps its own.
TEST(TrabajoImpresion, ElPdfGuardadoSigueLaUmask) {
  const auto imprime = [](const fs::path &pdf) {
    TrabajoImpresion trabajo;
    trabajo.PonFicheroSalida(pdf);
    if (!trabajo.IniciaDocumento("Permisos") || !trabajo.IniciaPagina()) return false;
    trabajo.Contexto().Rectangulo(100, -100, 600, -600);
    return trabajo.TerminaPagina() && trabajo.TerminaDocumento();
  };
  const auto permisos = [](const fs::path &f) { return fs::status(f).permissions() & fs::perms::mask; };
  struct Caso {
    mode_t umask;
    fs::perms esperados;
  };
  for (const Caso &c : {Caso{022, fs::perms(0644)}, Caso{027, fs::perms(0640)}, Caso{002, fs::perms(0664)}}) {
    SCOPED_TRACE(c.umask);
    const fs::path pdf = CarpetaPrueba() / ("informe-" + std::to_string(c.umask) + ".pdf");
    const mode_t antes = ::umask(c.umask);
    const bool impreso = imprime(pdf);
    ::umask(antes);
    ASSERT_TRUE(impreso);
    EXPECT_EQ(permisos(pdf), c.esperados);
  }
  // A document printed over an existing file keeps that file's permissions.
  const fs::path existente = CarpetaPrueba() / "existente.pdf";
  EscribeFicheroPrueba(existente, "viejo");
  fs::permissions(existente, fs::perms(0604));
  ASSERT_TRUE(imprime(existente));
  EXPECT_EQ(permisos(existente), fs::perms(0604));
  EXPECT_EQ(LeeFicheroPrueba(existente).rfind("%PDF", 0), 0u);
  // Nothing is left beside the documents.
  for (const auto &e : fs::directory_iterator(CarpetaPrueba()))
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}
