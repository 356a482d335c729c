/*
 * Carries a printer choice into a Qt print dialog and back again, or lets an installed hook answer
 * in its place. The choice is loaded into a QPrinter, the dialog edits that object, and the result
 * is written back only after acceptance. The hook and the last error are shared by the whole
 * program, and each new dialog call starts by clearing the error.
 */
#include "platform/dialogo_impresion.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace {
GanchoDialogoImpresion g_ganchoImpresion;
uint32_t g_error = PDERR_NINGUNO;
} // namespace

void PonGanchoDialogoImpresion(GanchoDialogoImpresion gancho) { g_ganchoImpresion = std::move(gancho); }
uint32_t ObtenErrorDialogoImpresion() { return g_error; }

std::vector<std::string> ObtenImpresorasDisponibles() {
  std::vector<std::string> r;
  for (const QString &n : QPrinterInfo::availablePrinterNames()) r.push_back(n.toStdString());
  return r;
}

bool MuestraDialogoImpresion(HVentana propietario, uint32_t indicadores, EleccionImpresora &eleccion) {
  g_error = PDERR_NINGUNO;
  if (g_ganchoImpresion) {
    uint32_t error = PDERR_NINGUNO;
    const bool r = g_ganchoImpresion(eleccion, indicadores, &error);
    // An error the hook sets is dropped when it also accepts; a refusal without an error reads as
    // a cancel.
    g_error = r ? PDERR_NINGUNO : error;
    return r;
  }
  // A kept printer the spooler does not know any more: the dialog is not shown.
  if (!eleccion.impresora.empty()) {
    // Checked before the dialog is built; an empty name skips the check and leaves QPrinter on the
    // default printer.
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(eleccion.impresora));
    if (info.isNull()) {
      g_error = PDERR_PRINTERNOTFOUND;
      return false;
    }
  }
  QPrinter impresora(QPrinter::HighResolution);
  if (!eleccion.impresora.empty()) impresora.setPrinterName(QString::fromStdString(eleccion.impresora));
  // Applied after the printer name, so when both are set the output goes to the PDF file.
  if (!eleccion.fichero.empty()) {
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(QString::fromStdString(eleccion.fichero.string()));
  }
  // Tenths of a millimetre become millimetres: 2100 by 2970 is passed as 210 by 297.
  impresora.setPageSize(
      QPageSize(QSizeF(eleccion.anchoPapel / 10.0, eleccion.altoPapel / 10.0), QPageSize::Millimeter));
  impresora.setPageOrientation(eleccion.apaisado ? QPageLayout::Landscape : QPageLayout::Portrait);
  impresora.setCopyCount(eleccion.copias);
  QPrintDialog dialogo(&impresora, static_cast<QWidget *>(propietario));
  QAbstractPrintDialog::PrintDialogOptions opciones = dialogo.options();
  if (indicadores & PD_NOSELECTION) opciones &= ~QAbstractPrintDialog::PrintSelection;
  if (indicadores & PD_NOPAGENUMS) opciones &= ~QAbstractPrintDialog::PrintPageRange;
  dialogo.setOptions(opciones);
  // A cancel leaves the caller's choice untouched and the error at PDERR_NINGUNO.
  if (dialogo.exec() != QDialog::Accepted) return false;
  // File and printer exclude each other on return: whichever was not chosen is cleared, or the
  // next call would start from both.
  if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty()) {
    eleccion.fichero = impresora.outputFileName().toStdString();
    eleccion.impresora.clear();
  } else {
    eleccion.fichero.clear();
    eleccion.impresora = impresora.printerName().toStdString();
  }
  // QPageSize does not depend on the orientation, so landscape A4 still comes back as 2100 by
  // 2970.
  const QSizeF mm = impresora.pageLayout().pageSize().size(QPageSize::Millimeter);
  // The added half rounds to the nearest tenth; a width that arrives as 215.8999 mm gives 2159,
  // where plain truncation would give 2158.
  eleccion.anchoPapel = static_cast<int32_t>(mm.width() * 10.0 + 0.5);
  eleccion.altoPapel = static_cast<int32_t>(mm.height() * 10.0 + 0.5);
  eleccion.apaisado = impresora.pageLayout().orientation() == QPageLayout::Landscape;
  eleccion.copias = impresora.copyCount();
  return true;
}
