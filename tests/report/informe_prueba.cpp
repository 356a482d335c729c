/*
 * Runs the poppler command-line tools on printed PDF files and turns their output into words with
 * boxes, running text, page counts and pixels that report tests can compare. ImprimePdf covers the
 * whole path: it starts a print job, lets the caller's function draw on a report, ends the job and
 * reads the words back. Those words then feed the search and colour helpers. The rest opens and
 * closes the work area for plan pictures and answers the report's dialogs through hooks set before
 * printing.
 */
#include "informe_prueba.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/dialogo_impresion.h"
#include "report/form_config_informe_2.h"

#include <QProcess>
#include <QWidget>
#include <QStandardPaths>

#include <fstream>
#include <regex>

namespace fs = std::filesystem;

bool HayHerramientaPdf(const char *nombre) { return !QStandardPaths::findExecutable(nombre).isEmpty(); }

namespace {
// Waits up to 60 seconds and returns only standard output. A program that cannot be started gives
// an empty string, which the text readers below turn into no words, an empty text or -1 pages.
std::string Ejecuta(const QString &programa, const QStringList &argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  p.waitForFinished(60000);
  return p.readAllStandardOutput().toStdString();
}

std::string DesescapaHtml(std::string s) {
  const std::pair<const char *, const char *> entidades[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
  for (auto [de, a] : entidades)
    for (size_t i = s.find(de); i != std::string::npos; i = s.find(de, i + 1))
      s.replace(i, std::strlen(de), a);
  return s;
}
} // namespace

std::vector<PalabraPdf> LeePalabrasPdf(const fs::path &pdf) {
  const std::string html = Ejecuta("pdftotext", {"-bbox", QString::fromStdString(pdf.string()), "-"});
  std::vector<PalabraPdf> r;
  int pagina = 0;
  const std::regex palabra(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::istringstream lineas(html);
  // A point is 1/72 inch, so 72 points become 25.4 mm and an x of 595 becomes about 209.9 mm.
  constexpr double kMmPorPunto = 25.4 / 72.0;
  for (std::string linea; std::getline(lineas, linea);) {
    if (linea.find("<page ") != std::string::npos) ++pagina;
    std::smatch m;
    if (std::regex_search(linea, m, palabra))
      r.push_back({pagina, std::stod(m[1]) * kMmPorPunto, std::stod(m[2]) * kMmPorPunto,
                   std::stod(m[3]) * kMmPorPunto, std::stod(m[4]) * kMmPorPunto, DesescapaHtml(m[5])});
  }
  return r;
}

std::string TextoPdf(const std::vector<PalabraPdf> &palabras) {
  std::string r;
  for (const PalabraPdf &p : palabras) r += (r.empty() ? "" : " ") + p.texto;
  return r;
}

// The result points into the given vector, so it holds only while that vector lives unchanged.
const PalabraPdf *BuscaPalabra(const std::vector<PalabraPdf> &palabras, const std::string &texto,
                               int pagina) {
  for (const PalabraPdf &p : palabras)
    if (p.texto == texto && (pagina == 0 || p.pagina == pagina)) return &p;
  return nullptr;
}

std::string TextoSeguidoPdf(const fs::path &pdf) {
  const std::string texto = Ejecuta("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
  std::string r;
  // A blank is added only after a non-blank, so leading blanks vanish and a trailing run leaves a
  // single one.
  for (char c : texto) {
    const bool blanco = c == ' ' || c == '\n' || c == '\f' || c == '\r';
    if (!blanco)
      r += c;
    else if (!r.empty() && r.back() != ' ')
      r += ' ';
  }
  return r;
}

int NumPaginasPdf(const std::vector<PalabraPdf> &, const fs::path &pdf) {
  const std::string info = Ejecuta("pdfinfo", {QString::fromStdString(pdf.string())});
  std::smatch m;
  static const std::regex paginas(R"(Pages:\s+(\d+))");
  return std::regex_search(info, m, paginas) ? std::stoi(m[1]) : -1;
}

// The box excludes x1 and y1 and may run past the page, since Oscuro is false outside it. Dark
// pixels at x 12 and 40 give {12, 40}.
std::pair<int, int> PaginaGris::ExtensionOscura(int x0, int y0, int x1, int y1) const {
  int minimo = -1, maximo = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Oscuro(x, y)) {
        if (minimo < 0 || x < minimo) minimo = x;
        maximo = std::max(maximo, x);
      }
  return {minimo, maximo};
}

PaginaGris LeePaginaPdf(const fs::path &pdf, int pagina) {
  const fs::path base = pdf.parent_path() / ("pagina" + std::to_string(pagina));
  // 254 dots an inch are 10 pixels per millimetre. With -singlefile the picture is named exactly
  // base plus .pgm, without a page number added, which the open below relies on.
  Ejecuta("pdftoppm",
          {"-r", "254", "-gray", "-singlefile", "-f", QString::number(pagina), "-l", QString::number(pagina),
           QString::fromStdString(pdf.string()), QString::fromStdString(base.string())});
  std::ifstream f(base.string() + ".pgm", std::ios::binary);
  PaginaGris img;
  std::string magia;
  int maximo = 0;
  f >> magia >> img.ancho >> img.alto >> maximo;
  // One whitespace byte separates the PGM header from the pixels; without skipping it every pixel
  // would shift by one place.
  f.get();
  img.pixeles.resize(static_cast<size_t>(std::max(img.ancho, 0)) * std::max(img.alto, 0));
  f.read(reinterpret_cast<char *>(img.pixeles.data()), static_cast<std::streamsize>(img.pixeles.size()));
  return img;
}

void InformePdf::SetUp() {
  pdf_ = CarpetaPrueba() / "informe.pdf";
  trabajo_ = std::make_unique<TrabajoImpresion>();
  trabajo_->PonFicheroSalida(pdf_);
}

// The colour of the darkest pixels under the word: 'r' red, 'k' black, '?' none.
char ColorPalabra(const fs::path &pdf, const PalabraPdf &p) {
  const fs::path base = pdf.parent_path() / ("color" + std::to_string(p.pagina));
  // Only the word's box is drawn (at 254 dots an inch, ten dots a millimetre), not the whole page.
  const int x0 = static_cast<int>(p.xMin * 10), y0 = static_cast<int>(p.yMin * 10);
  const int x1 = static_cast<int>(p.xMax * 10), y1 = static_cast<int>(p.yMax * 10);
  QProcess proceso;
  proceso.start("pdftoppm",
                {"-r", "254", "-singlefile", "-f", QString::number(p.pagina), "-l", QString::number(p.pagina),
                 "-x", QString::number(x0), "-y", QString::number(y0), "-W",
                 QString::number(std::max(x1 - x0, 1)), "-H", QString::number(std::max(y1 - y0, 1)),
                 QString::fromStdString(pdf.string()), QString::fromStdString(base.string())});
  proceso.waitForFinished(60000);
  std::ifstream f(base.string() + ".ppm", std::ios::binary);
  std::string magia;
  int ancho = 0, alto = 0, maximo = 0;
  f >> magia >> ancho >> alto >> maximo;
  f.get();
  std::vector<unsigned char> px(static_cast<size_t>(std::max(ancho, 0)) * std::max(alto, 0) * 3);
  f.read(reinterpret_cast<char *>(px.data()), static_cast<std::streamsize>(px.size()));
  int rojos = 0, negros = 0;
  for (int y = 0; y < y1 - y0 && y < alto; ++y)
    for (int x = 0; x < x1 - x0 && x < ancho; ++x) {
      const unsigned char *c = &px[(static_cast<size_t>(y) * ancho + x) * 3];
      // White paper and light edge pixels fall in neither count. (250, 20, 20) is red and (30, 30,
      // 30) black; red must outnumber black, so equal counts give 'k'.
      if (c[0] > 150 && c[1] < 100 && c[2] < 100) ++rojos;
      if (c[0] < 100 && c[1] < 100 && c[2] < 100) ++negros;
    }
  return rojos > negros ? 'r' : negros > 0 ? 'k' : '?';
}

std::vector<PalabraPdf> ImprimePdf(const fs::path &pdf, const char *documento,
                                   const std::function<void(Informe &)> &imprime, int *paginas) {
  TrabajoImpresion t;
  t.PonFicheroSalida(pdf);
  EXPECT_TRUE(t.IniciaDocumento(documento));
  {
    // The report is destroyed at the end of this block, before the job it prints on is ended. Its
    // page counter holds the next number, so 3 means two pages taken.
    Informe informe(t);
    imprime(informe);
    if (paginas) *paginas = informe.ObtenNumPagina() - 1;
  }
  EXPECT_TRUE(t.TerminaDocumento());
  return LeePalabrasPdf(pdf);
}

// Defined here, where QWidget is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
AreaTrabajoInforme::AreaTrabajoInforme() = default;
AreaTrabajoInforme::~AreaTrabajoInforme() = default;

void AreaTrabajoInforme::AbreAreaTrabajo() {
  panel = std::make_unique<QWidget>();
  panel->resize(800, 600);
  // The panel owns this widget as its Qt parent, so panel.reset() deletes it and trabajo must not
  // be used afterwards.
  trabajo = new TFormTrabajo(panel.get());
  panel->show();
  ConectaAreaTrabajo();
}

void AreaTrabajoInforme::AbreAreaTrabajoCalculada(double celda) {
  AbreAreaTrabajo();
  // Each ASSERT returns only from this function, so the caller must check for a fatal failure
  // itself. The cell size is set between preparing and calculating so that the calculation uses
  // it.
  ASSERT_EQ(PreparaCalculoPlano(), 0);
  PonTamCeldaCercano(ObtenRejillaCalculo(1), celda);
  ASSERT_EQ(CalculaPlanoActual(), 0);
  trabajo->ActivaModoResultados();
}

void AreaTrabajoInforme::CierraAreaTrabajo() {
  panel.reset();
  PonServiciosEditorPlano({});
  PonFuncionesInterfazCalculo({});
  PonFuncionesInterfazDXF({});
}

void AceptaDialogosInforme(const OpcionesInforme &opciones, const fs::path &pdf) {
  PonGanchoConfigInforme([&opciones](TFormConfigInforme_2 &d) {
    d.Opciones() = opciones;
    return true;
  });
  PonGanchoDialogoImpresion([&pdf](EleccionImpresora &e, uint32_t, uint32_t *) {
    e.fichero = pdf;
    return true;
  });
}
