// The catalogue availability dialogs: the chooser's list and choice, the download link's language,
// and the other-catalogues references dialog.
#include "shell/form_catalogos.h"

#include "comun/carpetas_programa_prueba.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/gestor_productos.h"
#include "core/lista.h"
#include "core/proyecto.h"
#include "core/ini_programa.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "platform/caja_mensaje.h"
#include "platform/escritorio.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Prepares the program folders but no project database, which the deletion test below relies on to
// make the deletion fail.
class DialogosCatalogo : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(PreparaCarpetasPrograma()); }
  static std::vector<std::string> Elementos(const QComboBox *cb) {
    std::vector<std::string> v;
    for (int i = 0; i < cb->count(); ++i) v.push_back(cb->itemText(i).toStdString());
    return v;
  }
};

TEST_F(DialogosCatalogo, ListaInvertidaYEleccion) {
  InstalaCatalogosPrueba({{"EUR_701", "Catálogo A"}, {"EUR_702", "Catálogo B"}, {"EUR_703", "Catálogo C"}});
  TFormElegirCatalogo d(nullptr, std::string("Elija"));
  EXPECT_EQ(d.lbTexto->text().toStdString(), "Elija");
  EXPECT_EQ(Elementos(d.cbCatalogos), (std::vector<std::string>{"Catálogo C", "Catálogo B", "Catálogo A"}));
  EXPECT_STREQ(d.ObtenCatalogoElegido(), "EUR_703"); // the first item is selected
  // Rows run against the order of installation: with 701, 702 and 703 installed, row 0 is 703 and
  // row 1 is 702.
  d.cbCatalogos->setCurrentIndex(1);
  EXPECT_STREQ(d.ObtenCatalogoElegido(), "EUR_702");
  d.bitbtAceptar->click();
  EXPECT_EQ(d.result(), 1);
  d.bitbtCancelar->click();
  EXPECT_EQ(d.result(), 2);
}

// A catalogue with an empty description is listed under text 342 but still yields its own name.
// The _000 ones are left out of the list; when there are no others, the list holds one placeholder
// row and the chosen name is null.
TEST_F(DialogosCatalogo, SinDescripcionYSoloAntiguos) {
  InstalaCatalogosPrueba({{"EUR_701", ""}, {"ESP_000", "Antiguo"}});
  {
    TFormElegirCatalogo d(nullptr, std::string("Elija"));
    EXPECT_EQ(Elementos(d.cbCatalogos), (std::vector<std::string>{TextoCadena(342)}));
    EXPECT_STREQ(d.ObtenCatalogoElegido(), "EUR_701");
  }
  InstalaCatalogosPrueba({{"ESP_000", "Antiguo"}, {"EUR_000", "Antiguo 2"}});
  TFormElegirCatalogo d(nullptr, std::string("Elija"));
  EXPECT_EQ(Elementos(d.cbCatalogos), (std::vector<std::string>{"No disponible"}));
  EXPECT_EQ(d.ObtenCatalogoElegido(), nullptr);
}

// The chooser installed as the link's action gives the chosen name, nothing when cancelled.
TEST_F(DialogosCatalogo, AccionDelEnlace) {
  InstalaCatalogosPrueba({{"EUR_701", "A"}, {"EUR_702", "B"}});
  InstalaDialogosCatalogo();
  std::string mensaje;
  PonGanchoDialogoCatalogo([&](QDialog &q) {
    // A cast to a reference throws if the link shows any other dialog, which fails the test.
    auto &d = dynamic_cast<TFormElegirCatalogo &>(q);
    mensaje = d.lbTexto->text().toStdString();
    // Two catalogues give the rows B, A, so row 1 is EUR_701.
    d.cbCatalogos->setCurrentIndex(1);
    return 1;
  });
  EXPECT_EQ(ObtenAccionesEnlaceCatalogo().eligeCatalogo("Otro"), std::optional<std::string>("EUR_701"));
  EXPECT_EQ(mensaje, "Otro");
  // The hook's return value stands for the dialog's result: 1 above gave the chosen name, 2 gives
  // no name.
  PonGanchoDialogoCatalogo([](QDialog &) { return 2; });
  EXPECT_EQ(ObtenAccionesEnlaceCatalogo().eligeCatalogo("Otro"), std::nullopt);
}

// The code in the link is the upper-case language for pt, ES and de; CA and an empty setting fall
// back to EN.
TEST_F(DialogosCatalogo, EnlaceDeDescargaPorIdioma) {
  const struct {
    const char *idioma;
    const char *codigo;
  } casos[] = {{"pt", "PT"}, {"ES", "ES"}, {"de", "DE"}, {"CA", "EN"}, {"", "EN"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.idioma);
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", c.idioma));
    // Answers success in place of the desktop; the address is recorded all the same, and exactly
    // one per click is expected.
    PonGanchoEscritorio([](const std::string &) { return true; });
    LimpiaDireccionesAbiertas();
    TFormCatalogoNoDisponible d(nullptr);
    d.lbWebClick();
    ASSERT_EQ(ObtenDireccionesAbiertas().size(), 1u);
    EXPECT_EQ(ObtenDireccionesAbiertas()[0],
              std::string(kSitioDescargaCatalogo) +
                  "/comun/programas/redireccion.asp?zona=ORBELDESCARGACATALOGO&idioma=" + c.codigo);
  }
  PonGanchoEscritorio(nullptr);
}

// Ignorar closes with 5 and sets the mark that references of other catalogues are present, which
// starts unset on a newly started link.
TEST_F(DialogosCatalogo, IgnorarMarcaLasReferencias) {
  IniciaEnlaceCatalogo(nullptr, nullptr, nullptr, nullptr, 7.05);
  EXPECT_FALSE(HayReferenciasOtrosCatalogos());
  TFormRefDescatalogadas d(nullptr);
  d.btIgnorar->click();
  EXPECT_EQ(d.result(), 5);
  EXPECT_TRUE(HayReferenciasOtrosCatalogos());
  FinalizaEnlaceCatalogo();
}

// Without a project database the deletion fails (326); references of other catalogues still
// present afterwards give 301. The result is 1 in both cases.
TEST_F(DialogosCatalogo, BorrarSinBaseYConReferenciasQueQuedan) {
  IniciaEnlaceCatalogo(nullptr, nullptr, nullptr, nullptr, 7.05);
  // Set by hand, as there are no rows to find. The failed deletion does not clear it, so 301
  // follows 326.
  MarcaReferenciasOtrosCatalogos();
  LimpiaCajasMostradas();
  TFormRefDescatalogadas d(nullptr);
  d.btBorrar->click();
  EXPECT_EQ(d.result(), 1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 2u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(326));
  EXPECT_EQ(ObtenCajasMostradas()[1].texto, TextoCadena(301));
  EXPECT_EQ(ObtenCajasMostradas()[1].titulo, "ERROR");
  FinalizaEnlaceCatalogo();
}

class BorrarReferencias : public ProyectoPrueba {};

// With the project database (no products of other catalogues) the deletion succeeds and the
// references are re-read: no message.
TEST_F(BorrarReferencias, ConBaseSinMensajes) {
  IniciaEnlaceCatalogo(nullptr, nullptr, nullptr, nullptr, 7.05);
  LimpiaCajasMostradas();
  TFormRefDescatalogadas d(nullptr);
  d.btBorrar->click();
  EXPECT_EQ(d.result(), 1);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  FinalizaEnlaceCatalogo();
}

// "Borrar referencias" on a real project database: the rows that do not belong to the working
// catalogue's pricing go unless a plan places them; what stays of them is reported (301).
TEST_F(BorrarReferencias, BorraLasReferenciasAjenasNoColocadas) {
  // Which rows belong depends on the catalogue name. With EUR_000 a row needs a Price, with
  // ESP_000 a Precio, and with XXX_000 the row that belongs has neither. In the last case CON
  // PRECIO (10, NULL) is therefore deleted, SIN PRECIO (NULL, NULL) stays, and COLOCADO (NULL, 4)
  // does not belong but stays because it is placed, which brings the 301.
  const struct {
    const char *catalogo;
    const char *filas; // VALUES of (Referencia, Price, Precio)
    // In alphabetical order, as the rows are read back sorted by Referencia.
    std::vector<std::string> quedan;
    bool aviso301;
  } casos[] = {
      {"EUR_000",
       "('CON PRECIO', 10, NULL), ('SIN PRECIO', NULL, NULL), ('COLOCADO', NULL, NULL)",
       {"COLOCADO", "CON PRECIO"},
       true},
      {"EUR_000", "('CON PRECIO', 10, NULL), ('SIN PRECIO', NULL, 7)", {"CON PRECIO"}, false},
      {"ESP_000", "('CON PRECIO', NULL, 10), ('SIN PRECIO', 12, NULL)", {"CON PRECIO"}, false},
      {"XXX_000",
       "('CON PRECIO', 10, NULL), ('SIN PRECIO', NULL, NULL), ('COLOCADO', NULL, 4)",
       {"COLOCADO", "SIN PRECIO"},
       true},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.catalogo) + " " + c.filas);
    Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS");
    Ejecuta("DELETE FROM PRODUCTOS");
    Ejecuta(std::string("INSERT INTO PRODUCTOS (Referencia, Price, Precio) VALUES ") + c.filas);
    // Places COLOCADO only in the cases that have it; in the others the SELECT finds no row and
    // nothing is inserted.
    Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CodProd) "
            "SELECT 'x', 'p', CodProd FROM PRODUCTOS WHERE Referencia = 'COLOCADO'");
    // The rows were changed by plain SQL, so the list in memory is loaded again before the dialog
    // works.
    ASSERT_EQ(m().CargaReferencias(), 0);
    InfoCatalogo info;
    info.nombre = c.catalogo;
    IniciaEnlaceCatalogo(&info, "", "", "", 7.05);
    LimpiaCajasMostradas();
    TFormRefDescatalogadas d(nullptr);
    d.btBorrar->click();
    EXPECT_EQ(d.result(), 1);
    std::vector<std::string> quedan;
    // One row per query: i counts from 1 and the offset from 0. The order by Referencia keeps the
    // offsets steady between queries.
    for (int32_t i = 1; i <= Entero("SELECT COUNT(*) FROM PRODUCTOS"); ++i)
      quedan.push_back(
          Texto("SELECT Referencia FROM PRODUCTOS ORDER BY Referencia LIMIT 1 OFFSET ?", {i - 1}));
    EXPECT_EQ(quedan, c.quedan);
    // The list in memory must shrink with the table, which shows it was read again after the
    // deletion.
    EXPECT_EQ(ListaObtenNumElementos(ObtenListaReferencias()), static_cast<int32_t>(c.quedan.size()));
    EXPECT_EQ(HayReferenciasOtrosCatalogos(), c.aviso301);
    std::vector<std::string> avisos;
    for (const CajaMensajeMostrada &caja : ObtenCajasMostradas()) avisos.push_back(caja.texto);
    EXPECT_EQ(avisos, c.aviso301 ? std::vector<std::string>{TextoCadena(301)} : std::vector<std::string>{});
    FinalizaEnlaceCatalogo();
  }
}

// A project database whose products table cannot be changed nor read again: the dialog reports
// 326, not the database's own error.
TEST_F(BorrarReferencias, UnaBaseQueNoSePuedeCambiarDa326) {
  Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES ('SIN PRECIO')");
  ASSERT_EQ(m().CargaReferencias(), 0);
  // Dropped after the references are loaded, so the dialog starts from a normal list and both its
  // deletion and its new reading find no table. A single box is still expected.
  Ejecuta("DROP TABLE PRODUCTOS");
  InfoCatalogo info;
  info.nombre = "EUR_000";
  IniciaEnlaceCatalogo(&info, "", "", "", 7.05);
  LimpiaCajasMostradas();
  TFormRefDescatalogadas d(nullptr);
  d.btBorrar->click();
  EXPECT_EQ(d.result(), 1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(326));
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ERROR");
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_OK | MB_ICONWARNING | MB_SETFOREGROUND));
  FinalizaEnlaceCatalogo();
}

} // namespace
