#include "platform/trabajo_impresion.h"

#include "platform/destino_qt.h"
#include "platform/fichero_seguro.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <unistd.h>

// The bytes of a job's PDF written straight into its file, each write's failure kept with the
// system's reason (a full disk), which a writer on a plain file would drop.
class DispositivoDocumento final : public QIODevice {
public:
  explicit DispositivoDocumento(int fd) : fd_(fd) {}
  bool isSequential() const override { return false; }
  int error() const { return error_; }

protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *datos, qint64 tamano) override {
    if (error_) return -1;
    qint64 hecho = 0;
    while (hecho < tamano) {
      const ssize_t r = ::pwrite(fd_, datos + hecho, static_cast<size_t>(tamano - hecho), pos() + hecho);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        error_ = r < 0 ? errno : EIO;
        return -1;
      }
      hecho += r;
    }
    return hecho;
  }

private:
  int fd_;
  int error_ = 0;
};

// The pages of a job: a PDF writer on a file without a name (beside the output file, or in the
// temporary folder for a printer), painted between IniciaPagina and TerminaPagina. A job cut
// short, the process killed included, leaves no file behind.
class DestinoPagina final : public DestinoQt {
public:
  int32_t anchoPapel = 2100; // 0.1 mm
  int32_t altoPapel = 2970;
  bool apaisado = false;
  int32_t ppp = 600;
  FicheroEntero contenido;
  std::unique_ptr<DispositivoDocumento> dispositivo;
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

  // The writer ended (its last bytes written); the system's reason of a write that failed, 0.
  int TerminaEscritor() {
    if (pintor) {
      if (pintor->isActive()) pintor->end();
      pintor.reset();
    }
    escritor.reset();
    const int error = dispositivo ? dispositivo->error() : 0;
    dispositivo.reset();
    return error;
  }

  void Cierra() {
    TerminaEscritor();
    enPagina = false;
    contenido.Descarta();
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

} // namespace

void TrabajoImpresion::SimulaFalloIniciaDocumento(bool falla) { g_simulaFalloInicio = falla; }

bool TrabajoImpresion::IniciaDocumento(const std::string &nombre) {
  if (HayDocumento()) return false;
  error_.clear();
  causa_.clear();
  entregado_.clear();
  if (g_simulaFalloInicio) {
    error_ = "cannot create the temporary file of the print job";
    return false;
  }
  // The pages go into a file without a name: beside the output file, which takes its name only
  // once the document is whole, or in the temporary folder for the printer.
  std::error_code ec;
  std::filesystem::path donde = salida_;
  if (donde.empty()) {
    donde = std::filesystem::temp_directory_path(ec) / "orbel-impresion.pdf";
    if (ec) donde = "/tmp/orbel-impresion.pdf";
  }
  if (!destino_->contenido.Abre(donde, causa_)) {
    error_ = (salida_.empty() ? std::string("cannot create the temporary file of the print job")
                              : "cannot write " + salida_.string()) +
             ": " + causa_.message();
    return false;
  }
  destino_->dispositivo = std::make_unique<DispositivoDocumento>(destino_->contenido.Descriptor());
  destino_->dispositivo->open(QIODevice::WriteOnly);
  destino_->escritor = std::make_unique<QPdfWriter>(destino_->dispositivo.get());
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
  const int errorEscritura = destino_->TerminaEscritor(); // the last bytes written
  bool ok = true;
  if (errorEscritura != 0) {
    causa_ = std::error_code(errorEscritura, std::generic_category());
    error_ = "cannot write the document: " + causa_.message();
    ok = false;
  } else if (conPaginas) {
    if (!salida_.empty()) {
      const std::optional<std::filesystem::path> final = destino_->contenido.Consolida(sustitucion_, causa_);
      ok = final.has_value();
      if (ok)
        entregado_ = *final;
      else
        error_ = "cannot write " + salida_.string() + ": " + causa_.message();
    } else {
      // The spooler's own client, the printer's name as an argument, never through a shell; the
      // document, which has no name, as its standard input.
      QStringList argumentos;
      if (!impresora_.empty()) argumentos << QStringLiteral("-d") << QString::fromStdString(impresora_);
      argumentos << QStringLiteral("--") << QStringLiteral("/dev/stdin");
      QProcess lp;
      lp.setStandardInputFile(QString::fromStdString(destino_->contenido.Ruta().string()));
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
