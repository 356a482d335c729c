// The documents the stand-in catalogue makes for the program's reports, made in this process:
// where they go after the program's last print, and the printed budget's pages.
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "core/carpetas_configuracion.h"
#include "core/ini_programa.h"
#include "platform/fichero_seguro.h"
#include "report/impresora_usuario.h"
#include "tools/catalogue/documentos_catalogo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DocumentosCatalogo : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(CreaCarpetaUsuario(), 0);
    CalculaCarpetaCompartida();
    CreaInisPrograma();
  }
};

// The program's print choice read back: a PDF file with its paper, or a printer; the annex beside
// the file named after it; the spooler's default printer on A4 when the program kept no choice.
TEST_F(DocumentosCatalogo, DestinoDeLaUltimaImpresionDelPrograma) {
  DestinoImpresionCatalogo d = LeeDestinoImpresionPrograma();
  EXPECT_TRUE(d.impresora.empty());
  EXPECT_TRUE(d.fichero.empty());
  EXPECT_EQ(d.anchoPapel, 2100);

  EleccionImpresora e;
  e.fichero = CarpetaPrueba() / "entrega" / "informe final.pdf";
  e.anchoPapel = 2159;
  e.altoPapel = 2794;
  GuardaImpresoraUsuario(e);
  d = LeeDestinoImpresionPrograma();
  EXPECT_EQ(d.fichero, e.fichero);
  EXPECT_EQ(d.anchoPapel, 2159);
  EXPECT_EQ(d.altoPapel, 2794);
  EXPECT_EQ(RutaJuntoA(d.fichero, NombreFichasTecnicas(false), ".pdf"),
            CarpetaPrueba() / "entrega" / "informe final - Fichas Técnicas.pdf");
  EXPECT_EQ(RutaJuntoA(d.fichero, NombreFichasTecnicas(true), ".rtf"),
            CarpetaPrueba() / "entrega" / "informe final - Data Sheets.rtf");

  e = EleccionImpresora{};
  e.impresora = "Oficina";
  GuardaImpresoraUsuario(e);
  d = LeeDestinoImpresionPrograma();
  EXPECT_EQ(d.impresora, "Oficina");
  EXPECT_TRUE(d.fichero.empty());
}

// A budget longer than a page: its pages numbered on from the first number given, every line on
// one of them, the total on the last one, amounts to the cent however many units.
TEST_F(DocumentosCatalogo, PresupuestoEnVariasPaginas) {
  EXIGE_PROGRAMAS("pdftotext", "pdfinfo");
  PresupuestoCatalogo presupuesto;
  presupuesto.proyecto = "Hospital";
  std::vector<std::string> descripciones;
  for (int i = 0; i < 40; ++i) {
    presupuesto.partidas.push_back({"REF-" + std::to_string(100 + i), "", 1, 1000, 1000});
    descripciones.push_back("Producto " + std::to_string(i));
  }
  presupuesto.partidas.push_back({"REF-MUCHAS", "", 4000000000LL, 1240, 4960000000000LL});
  presupuesto.rotulos = 3;
  presupuesto.precioRotulo = 250;
  presupuesto.importeRotulos = 750;
  presupuesto.total = 40 * 1000 + 4960000000000LL + 750;
  DestinoImpresionCatalogo destino;
  destino.fichero = CarpetaPrueba() / "presupuesto.pdf";
  const ResultadoDocumento r = ImprimePresupuesto({"EUR_710", "Catálogo de muestra EUR_710", false},
                                                  presupuesto, descripciones, 5, destino);
  ASSERT_TRUE(r.hecho) << r.error;
  EXPECT_EQ(r.destino, destino.fichero.string());
  const std::string info = EjecutaOrden("pdfinfo " + Comillas(destino.fichero));
  const size_t en = info.find("Pages:");
  ASSERT_NE(en, std::string::npos) << info;
  const int paginas = std::stoi(info.substr(en + 6));
  ASSERT_GE(paginas, 2);
  std::string todo;
  for (int p = 1; p <= paginas; ++p) {
    SCOPED_TRACE(p);
    const std::string texto = EjecutaOrden("pdftotext -layout -f " + std::to_string(p) + " -l " +
                                           std::to_string(p) + " " + Comillas(destino.fichero) + " -");
    EXPECT_NE(texto.find("Página " + std::to_string(4 + p)), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Total") != std::string::npos, p == paginas) << texto;
    todo += texto;
  }
  for (const PartidaPresupuesto &l : presupuesto.partidas)
    EXPECT_NE(todo.find(l.referencia), std::string::npos) << l.referencia;
  EXPECT_NE(todo.find("Producto 39"), std::string::npos) << todo;
  // 40 × 10.00 + 4,000,000,000 × 12.40 + 3 labels × 2.50.
  EXPECT_NE(todo.find("49600000000.00 €"), std::string::npos) << todo;
  EXPECT_NE(todo.find("Rótulos genéricos"), std::string::npos) << todo;
  EXPECT_NE(todo.find("49600000407.50 €"), std::string::npos) << todo;
}

// The data sheets beside a report on a file system without hard links or unnamed files (a FAT
// stick): the printed annex and the RTF sheets are written whole, under the free name beside the
// user's file at theirs, and nothing else is left in the folder.
TEST_F(DocumentosCatalogo, AnexoEnUnaCarpetaSinEnlaces) {
  EXIGE_PROGRAMAS("pdftotext");
  PonCarenciasSistemaFicheros({true, true, true});
  const fs::path carpeta = CarpetaPrueba() / "memoria usb";
  const fs::path pdf = EscribeFicheroPrueba(carpeta / "informe - Fichas Técnicas.pdf", "del usuario");
  const fs::path rtf = EscribeFicheroPrueba(carpeta / "informe - Fichas Técnicas.rtf", "del usuario");
  const CatalogoDocumento catalogo{"EUR_710", "Catálogo de muestra EUR_710", false};
  FichaDocumento ficha;
  ficha.producto.referencia = "LUM-N60";
  ficha.producto.descripcion = "Luminaria de emergencia";
  DestinoImpresionCatalogo destino;
  destino.fichero = pdf;
  const ResultadoDocumento impreso = ImprimeFichas(catalogo, {ficha}, destino);
  const ResultadoDocumento exportado = ExportaFichasRTF(catalogo, {ficha}, rtf, false);
  PonCarenciasSistemaFicheros({});
  ASSERT_TRUE(impreso.hecho) << impreso.error;
  ASSERT_TRUE(exportado.hecho) << exportado.error;
  EXPECT_EQ(impreso.destino, (carpeta / "informe - Fichas Técnicas (2).pdf").string());
  EXPECT_EQ(exportado.destino, (carpeta / "informe - Fichas Técnicas (2).rtf").string());
  EXPECT_NE(EjecutaOrden("pdftotext " + Comillas(impreso.destino) + " -").find("LUM-N60"), std::string::npos);
  EXPECT_TRUE(RTFCompleto(exportado.destino));
  EXPECT_NE(LeeFicheroPrueba(exportado.destino).find("LUM-N60"), std::string::npos);
  EXPECT_EQ(LeeFicheroPrueba(pdf), "del usuario");
  EXPECT_EQ(LeeFicheroPrueba(rtf), "del usuario");
  size_t ficheros = 0;
  for ([[maybe_unused]] const auto &e : fs::directory_iterator(carpeta)) ++ficheros;
  EXPECT_EQ(ficheros, 4u);
}

} // namespace
