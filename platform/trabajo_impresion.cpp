#include "platform/trabajo_impresion.h"

#include "platform/destino_qt.h"
#include "platform/fichero_seguro.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

// The pages of a job: a PDF writer on a temporary file, painted between IniciaPagina and
// TerminaPagina.
class DestinoPagina final : public DestinoQt {
public:
  int32_t anchoPapel = 2100; // 0.1 mm
  int32_t altoPapel = 2970;
  bool apaisado = false;
  int32_t ppp = 600;
  std::filesystem::path temporal;
  std::unique_ptr<QPdfWriter> escritor;
  std::unique_ptr<QPainter> pintor;
  bool enPagina = false;
  int paginas = 0;

  CaracteristicasDispositivo Caracteristicas() const override {
    CaracteristicasDispositivo c;
    double ancho = (apaisado ? altoPapel : anchoPapel) / 254.0 * ppp;
    double alto = (apaisado ? anchoPapel : altoPapel) / 254.0 * ppp;
    c.ancho = c.anchoFisico = static_cast<int32_t>(ancho);
    c.alto = c.altoFisico = static_cast<int32_t>(alto);
    c.pppX = c.pppY = ppp;
    c.bitsPorPixel = 24;
    return c;
  }

  void Cierra() {
    if (pintor) {
      if (pintor->isActive()) pintor->end();
      pintor.reset();
    }
    escritor.reset();
    enPagina = false;
    if (!temporal.empty()) {
      std::error_code ec;
      std::filesystem::remove(temporal, ec);
      temporal.clear();
    }
  }

protected:
  QImage *ImagenRaster() const override { return nullptr; }
  QPainter *PintorVectorial() override { return enPagina ? pintor.get() : nullptr; }
};

TrabajoImpresion::TrabajoImpresion()
    : destino_(std::make_unique<DestinoPagina>()),
      contexto_(std::make_unique<ContextoDispositivo>(*destino_)) {}

TrabajoImpresion::~TrabajoImpresion() { AbortaDocumento(); }

void TrabajoImpresion::PonImpresora(const std::string &nombre) {
  impresora_ = nombre;
  salida_.clear();
}

void TrabajoImpresion::PonFicheroSalida(const std::filesystem::path &ruta) {
  salida_ = ruta;
  impresora_.clear();
}

void TrabajoImpresion::PonPapel(int32_t ancho, int32_t alto, bool apaisado) {
  if (HayDocumento() || ancho <= 0 || alto <= 0) return;
  destino_->anchoPapel = ancho;
  destino_->altoPapel = alto;
  destino_->apaisado = apaisado;
}

void TrabajoImpresion::PonResolucion(int32_t ppp) {
  if (HayDocumento() || ppp < 72 || ppp > 4800) return;
  destino_->ppp = ppp;
}

bool TrabajoImpresion::PonOrientacion(bool apaisado) {
  if (destino_->enPagina || destino_->apaisado == apaisado) return false;
  destino_->apaisado = apaisado;
  // The writer lays out the next page it opens with its page layout as it is then.
  if (destino_->escritor)
    destino_->escritor->setPageOrientation(apaisado ? QPageLayout::Landscape : QPageLayout::Portrait);
  return true;
}

bool TrabajoImpresion::EsApaisado() const { return destino_->apaisado; }
int32_t TrabajoImpresion::ObtenAnchoPapel() const { return destino_->anchoPapel; }
int32_t TrabajoImpresion::ObtenAltoPapel() const { return destino_->altoPapel; }

ContextoDispositivo &TrabajoImpresion::Contexto() { return *contexto_; }
bool TrabajoImpresion::HayDocumento() const { return destino_->escritor != nullptr; }
int TrabajoImpresion::NumPaginas() const { return destino_->paginas; }

namespace {
bool g_simulaFalloInicio = false;

// Writes the pages into the file the user chose. That file is the user's, as every file the
// program saves: created with the permissions the umask gives, or keeping those of the file it
// replaces, never the private mode of the temporary page file. It takes its name only once it is
// complete, so that a failed copy leaves the previous file as it was.
bool CopiaDocumento(const std::filesystem::path &origen, const std::filesystem::path &destino,
                    std::string &error) {
  std::FILE *entrada = std::fopen(origen.c_str(), "rb");
  std::filesystem::path temporal;
  std::FILE *salida = entrada ? AbreTemporalJunto(destino, temporal) : nullptr;
  bool bien = salida != nullptr;
  char bloque[65536];
  while (bien) {
    const size_t leidos = std::fread(bloque, 1, sizeof bloque, entrada);
    if (leidos > 0 && std::fwrite(bloque, 1, leidos, salida) != leidos) bien = false;
    if (leidos < sizeof bloque) {
      bien = bien && !std::ferror(entrada);
      break;
    }
  }
  if (entrada) std::fclose(entrada);
  struct stat anterior {};
  if (bien && ::stat(destino.c_str(), &anterior) == 0 && S_ISREG(anterior.st_mode))
    bien = ::fchmod(::fileno(salida), anterior.st_mode & 07777) == 0;
  if (bien) {
    bien = ConsolidaTemporal(salida, temporal, destino);
  } else {
    DescartaTemporal(salida, temporal);
  }
  if (!bien) error = "cannot write " + destino.string();
  return bien;
}
} // namespace

void TrabajoImpresion::SimulaFalloIniciaDocumento(bool falla) { g_simulaFalloInicio = falla; }

bool TrabajoImpresion::IniciaDocumento(const std::string &nombre) {
  if (HayDocumento()) return false;
  error_.clear();
  if (g_simulaFalloInicio) {
    error_ = "cannot create the temporary file of the print job";
    return false;
  }
  std::error_code ec;
  std::string plantilla = (std::filesystem::temp_directory_path(ec) / "orbel-impresion-XXXXXX.pdf").string();
  if (ec) plantilla = "/tmp/orbel-impresion-XXXXXX.pdf";
  int fd = mkstemps(plantilla.data(), 4);
  if (fd < 0) {
    error_ = "cannot create the temporary file of the print job";
    return false;
  }
  ::close(fd);
  destino_->temporal = plantilla;
  destino_->escritor = std::make_unique<QPdfWriter>(QString::fromStdString(plantilla));
  QPdfWriter &w = *destino_->escritor;
  w.setResolution(destino_->ppp);
  w.setPageSize(
      QPageSize(QSizeF(destino_->anchoPapel / 10.0, destino_->altoPapel / 10.0), QPageSize::Millimeter));
  w.setPageOrientation(destino_->apaisado ? QPageLayout::Landscape : QPageLayout::Portrait);
  w.setPageMargins(QMarginsF(0, 0, 0, 0));
  w.setTitle(QString::fromStdString(nombre));
  w.setCreator(QStringLiteral("ORBEL"));
  destino_->paginas = 0;
  return true;
}

bool TrabajoImpresion::IniciaPagina() {
  if (!HayDocumento() || destino_->enPagina) return false;
  if (destino_->paginas == 0) {
    destino_->pintor = std::make_unique<QPainter>();
    if (!destino_->pintor->begin(destino_->escritor.get())) {
      error_ = "cannot open the first page";
      return false;
    }
  } else if (!destino_->escritor->newPage()) {
    error_ = "cannot open a new page";
    return false;
  }
  destino_->pintor->setRenderHint(QPainter::Antialiasing, true);
  destino_->enPagina = true;
  ++destino_->paginas;
  return true;
}

bool TrabajoImpresion::TerminaPagina() {
  if (!destino_->enPagina) return false;
  destino_->enPagina = false;
  return true;
}

bool TrabajoImpresion::TerminaDocumento() {
  if (!HayDocumento()) return false;
  destino_->enPagina = false;
  const bool conPaginas = destino_->paginas > 0;
  if (destino_->pintor && destino_->pintor->isActive()) destino_->pintor->end();
  destino_->pintor.reset();
  destino_->escritor.reset(); // flushes the file
  bool ok = true;
  if (conPaginas) {
    if (!salida_.empty()) {
      ok = CopiaDocumento(destino_->temporal, salida_, error_);
    } else {
      // The spooler's own client; the printer name and the file go as arguments, never through a shell.
      QStringList argumentos;
      if (!impresora_.empty()) argumentos << QStringLiteral("-d") << QString::fromStdString(impresora_);
      argumentos << QStringLiteral("--") << QString::fromStdString(destino_->temporal.string());
      QProcess lp;
      lp.start(QStringLiteral("lp"), argumentos);
      if (!lp.waitForFinished(60000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        error_ = "the printer did not accept the document";
        ok = false;
      }
    }
  }
  destino_->Cierra();
  return ok;
}

void TrabajoImpresion::AbortaDocumento() {
  if (!HayDocumento()) return;
  destino_->Cierra();
  destino_->paginas = 0;
}
