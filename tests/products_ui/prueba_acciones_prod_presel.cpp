// The products grid's actions on a real exchange database and work folder, with an endpoint on the
// message bus standing as the catalogue program's window (it records what it is sent): the
// unplaced count, deleting a reference or the unused ones, a database failure and the rebuilt
// exchange database, and printing a data sheet with a printer that is gone.

#include "lista_productos_prueba.h"
#include <gtest/gtest.h>

#include "comun/proyecto_prueba.h"
#include "core/conf_impresora.h"
#include "core/gestor_proyectos_prueba.h"
#include "core/lista.h"
#include "core/producto_colocado.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "platform/bus_mensajes.h"
#include "platform/caja_mensaje.h"
#include "platform/conexion_base_datos.h"
#include "platform/consulta_base_datos.h"
#include "platform/dialogo_impresion.h"
#include "products_ui/dialogo_modal_productos.h"
#include "products_ui/form_modif_usadas.h"
#include "products_ui/frame_prod_presel.h"
#include "products_ui/no_ubicados_proyecto.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace fs = std::filesystem;

namespace {

// The tests see the same products in three places: PRODUCTOS in the exchange database, a copy of
// that file in the work folder, and the project's unplaced records. A change made through the grid
// is then checked in the others.
class AccionesProdPresel : public GestorProyectosPrueba {
protected:
  std::vector<std::string> recibidos; // what the catalogue program's window was sent
  std::unique_ptr<ExtremoBus> catalogo;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(GestorProyectosPrueba::SetUp());
    RegistraMensajesCatalogo();
    fs::remove(Temporal() / "proyecto.mdb");
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(Temporal() / "proyecto.mdb"));
    // NoUbicados agrees with the records added below: 3 for X9, 2 for PLACA without codes, 1 for
    // P1. LUZ has one used and none unplaced, so its unit counts as placed. The two PLACA rows
    // share a name and differ by codes.
    ModuloDatosOLEDB->ConexionMDB.Ejecuta(
        "INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpOrbel, Utilizados, NoUbicados, Catalogo) VALUES "
        "('EXTINTOR', 'X9', 1, 3, 3, 'EUR_710'), ('PLACA', NULL, 2, 2, 2, 'EUR_710'), "
        "('PLACA', 'P1', 2, 1, 1, 'EUR_710'), ('LUZ', 'K1', 0, 1, 0, 'EUR_710')",
        {});
    ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
    // The unplaced records: three of X9, one of a reference named EXTINTOR without codes, two
    // PLACA without codes and one PLACA of codes P1.
    Proyecto *p = ObtenProyecto();
    if (!p->productos) p->productos = CreaListaProductosColocados();
    auto registro = [p](const char *nombre, const char *codigo) {
      ProductoColocado *r = CreaProductoColocado();
      r->referencia = nombre;
      if (codigo) r->codigoReferencia = codigo;
      ListaAnnade(p->productos, r);
    };
    for (int i = 0; i < 3; ++i) registro("EXTINTOR", "X9");
    registro("EXTINTOR", nullptr);
    registro("PLACA", nullptr);
    registro("PLACA", "P1");
    registro("PLACA", nullptr);
    // The project as saved: its work folder holds the same database.
    ModuloDatosOLEDB->DesconectaMDB();
    // The connection is closed around the copy, so the file is not copied while held open, and
    // opened again for the test.
    fs::copy_file(Temporal() / "proyecto.mdb", Trabajo() / "proyecto.mdb",
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(ModuloDatosOLEDB->ConectaMDB());

    EnlazaCatalogoPrueba();
    PonCatalogoDisponible(1);
    // The handler keeps message names, which the tests compare as plain text, and answers 0. It
    // captures the fixture, so TearDown destroys the endpoint first.
    catalogo =
        std::make_unique<ExtremoBus>(TextoCadena(343), "EUR_710", [this](uint32_t n, const MensajeBus &) {
          recibidos.push_back(ObtenNombreMensajeBus(n));
          return int64_t{0};
        });
    ASSERT_TRUE(catalogo->EstaRegistrado());
    LimpiaCajasMostradas();
    // The low four bits of the type hold the button set, so the mask finds a yes/no box whatever
    // its icon. Those are answered Yes; other boxes get their default button.
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) {
      return (c.tipo & 0xF) == MB_YESNO ? IDYES : BotonPorDefectoCaja(c.tipo);
    });
  }

  void TearDown() override {
    catalogo.reset();
    // A failed ASSERT ends the test body but TearDown still runs, so a print hook that refers to a
    // test's local variable is also removed here.
    PonGanchoDialogoImpresion(nullptr);
  }

  // The first column of the first row of a database file (the exchange database by default).
  static std::string Valor(const std::string &sql, const fs::path &fichero = {}) {
    // A separate connection reads the file itself, so the answer does not rest on what the grid
    // holds. No row gives "?" and a null field "null", which an empty text cannot be mistaken for.
    ConexionBaseDatos bd;
    bd.PonFichero(fichero.empty() ? Temporal() / "proyecto.mdb" : fichero);
    ConsultaBaseDatos q(bd);
    q.PonSQL(sql);
    q.Abre();
    return q.EsFin() ? "?" : q.CampoEn(0).EsNulo() ? "null" : q.CampoEn(0).ComoTexto();
  }

  static void Selecciona(TFrameProdPresel &f, const std::string &ref, const char *codigos) {
    // Null codes are compared as empty text, so a null argument picks the PLACA row without codes
    // and not P1. With no match the current row stays as it was.
    auto *m = static_cast<ModeloProdPresel *>(f.dbgProductos->model());
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->Fila(i)->referencia == ref && m->Fila(i)->codigos.value_or("") == (codigos ? codigos : ""))
        f.dbgProductos->setCurrentIndex(m->index(i, COL_REFERENCIA));
  }
  static const FilaProdPresel *Fila(const TFrameProdPresel &f, const std::string &ref) {
    for (const FilaProdPresel &r : f.ObtenFilas())
      if (r.referencia == ref) return &r;
    return nullptr;
  }
  bool Recibido(const std::string &nombre) const {
    return std::find(recibidos.begin(), recibidos.end(), nombre) != recibidos.end();
  }
  // The change-quantity dialog answered with the text, or cancelled when null.
  static void RespondeCantidad(const char *texto) {
    // The hook's return value serves as the dialog's result, 2 being a cancel. The text goes
    // through the real Accept button, so the dialog's own checks apply. The cast requires the
    // opened dialog to be the change-quantity one.
    PonGanchoDialogoProductos([texto](QDialog &d) {
      auto &m = static_cast<TFormModifUsadas &>(d);
      if (!texto) return 2;
      m.edUsadas->setText(QString::fromUtf8(texto));
      m.bitbtAceptar->click();
      return m.result();
    });
  }
};

// Typing 1 over 3 lowers Utilizados and NoUbicados by 2 and removes two of the three X9 records.
// The EXTINTOR record without codes has to survive, since the codes identify X9.
TEST_F(AccionesProdPresel, BajarNoUbicadosQuitaLosRegistrosDeEsaReferencia) {
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  Selecciona(f, "EXTINTOR", "X9");
  ASSERT_TRUE(f.bitbtModifCantidad->isEnabled());
  RespondeCantidad("1");
  f.bitbtModifCantidad->click();
  EXPECT_EQ(Valor("SELECT Utilizados FROM PRODUCTOS WHERE Codigos = 'X9'"), "1");
  EXPECT_EQ(Valor("SELECT NoUbicados FROM PRODUCTOS WHERE Codigos = 'X9'"), "1");
  EXPECT_EQ(Valor("SELECT NoUbicados FROM PRODUCTOS WHERE Codigos = 'X9'", Trabajo() / "proyecto.mdb"), "1")
      << "kept in the project's work folder";
  ASSERT_NE(Fila(f, "EXTINTOR"), nullptr);
  EXPECT_EQ(Fila(f, "EXTINTOR")->utilizados, 1.0);
  EXPECT_EQ(Fila(f, "EXTINTOR")->noUbicados, 1.0);
  EXPECT_EQ(CuentaNoUbicadosReferencia("EXTINTOR", "X9"), 1);
  EXPECT_EQ(CuentaNoUbicadosReferencia("EXTINTOR", nullptr), 1)
      << "the record without codes is another reference";
  EXPECT_TRUE(Recibido("CierraBaseExportacion"));
  EXPECT_TRUE(Recibido("ReleeCatalogo"));
  EXPECT_TRUE(ObtenCajasMostradas().empty());

  // Raising a reference known by name: new records of its name, without codes.
  Selecciona(f, "PLACA", nullptr);
  // From 2 to 4 adds two records without codes; P1, of the same name, keeps its one.
  RespondeCantidad("4");
  f.bitbtModifCantidad->click();
  EXPECT_EQ(Valor("SELECT NoUbicados FROM PRODUCTOS WHERE Referencia = 'PLACA' AND Codigos IS NULL"), "4");
  EXPECT_EQ(CuentaNoUbicadosReferencia("PLACA", nullptr), 4);
  EXPECT_EQ(CuentaNoUbicadosReferencia("PLACA", "P1"), 1);
}

TEST_F(AccionesProdPresel, CancelarNoCambiaNadaNiAvisaAlCatalogo) {
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  Selecciona(f, "EXTINTOR", "X9");
  RespondeCantidad(nullptr);
  f.bitbtModifCantidad->click();
  EXPECT_EQ(Valor("SELECT NoUbicados FROM PRODUCTOS WHERE Codigos = 'X9'"), "3");
  EXPECT_EQ(CuentaNoUbicadosReferencia("EXTINTOR", "X9"), 3);
  EXPECT_TRUE(recibidos.empty());
}

TEST_F(AccionesProdPresel, FalloDeLaBaseMuestra480YRehaceLaBaseDeIntercambio) {
  // The frame is called g because f is the saved plan inherited from the fixture, used just below.
  TFrameProdPresel g(nullptr);
  g.RellenaGrid();
  Selecciona(g, "EXTINTOR", "X9");
  // The saved plan keeps the work folder as it is: the broken table stays in the exchange database.
  f.copiaDesdeTrabajo = -1;
  // The table is dropped once the grid is filled and a row selected, so the failure comes at the
  // write, after the dialog has accepted 1. The 3 read afterwards shows the table exists again
  // with its earlier value.
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("DROP TABLE PRODUCTOS", {});
  RespondeCantidad("1");
  g.bitbtModifCantidad->click();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "No se pudo modificar la Base de Luminarias:\n\n" + ObtenDirTemporal() + "\\proyecto.mdb");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ERROR");
  EXPECT_EQ(Valor("SELECT NoUbicados FROM PRODUCTOS WHERE Codigos = 'X9'"), "3")
      << "rebuilt from the project";
  EXPECT_EQ(CuentaNoUbicadosReferencia("EXTINTOR", "X9"), 3) << "the project's records are left as they were";
}

// LUZ has Utilizados 1 and NoUbicados 0, so one unit is placed and the deletion is refused. The
// refusal is the sole box, so no yes/no question came before it.
TEST_F(AccionesProdPresel, BorrarUnaLuminariaUbicadaSeRechazaCon557) {
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  Selecciona(f, "LUZ", "K1");
  f.bitbtnBorrarProd->click();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "No se puede borrar la referencia.\nPrimero debe borrar los productos "
            "con esta referencia ubicados en los planos.");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM PRODUCTOS WHERE Codigos = 'K1'"), "1");
  EXPECT_TRUE(recibidos.empty());
}

// A null codigos selects the row without codes. The counts are the records left after the
// deletion, out of 3, 1, 2 and 1 at the start.
struct CasoBorrado {
  const char *nombre, *codigos;
  int32_t quedanX9, quedanExtintorSinCodigos, quedanPlaca, quedanPlacaP1;
};

class BorradoNoLuminosa : public AccionesProdPresel, public ::testing::WithParamInterface<CasoBorrado> {};

TEST_P(BorradoNoLuminosa, QuitaSoloLosRegistrosDeEsaReferencia) {
  const CasoBorrado c = GetParam();
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  Selecciona(f, c.nombre, c.codigos);
  f.bitbtnBorrarProd->click();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "¿Desea borrar la referencia seleccionada?");
  EXPECT_EQ(CuentaNoUbicadosReferencia("EXTINTOR", "X9"), c.quedanX9);
  EXPECT_EQ(CuentaNoUbicadosReferencia("EXTINTOR", nullptr), c.quedanExtintorSinCodigos);
  EXPECT_EQ(CuentaNoUbicadosReferencia("PLACA", nullptr), c.quedanPlaca);
  EXPECT_EQ(CuentaNoUbicadosReferencia("PLACA", "P1"), c.quedanPlacaP1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM PRODUCTOS"), "3") << "only that row goes";
  EXPECT_EQ(f.ObtenFilas().size(), 3u);
}

// In each case one count falls to 0 and the other three keep their starting value. Deleting PLACA
// without codes takes its 2 records and leaves P1's; deleting X9 takes 3 and leaves the EXTINTOR
// record without codes.
INSTANTIATE_TEST_SUITE_P(Referencias, BorradoNoLuminosa,
                         ::testing::Values(CasoBorrado{"PLACA", nullptr, 3, 1, 0, 1},
                                           CasoBorrado{"PLACA", "P1", 3, 1, 2, 0},
                                           CasoBorrado{"EXTINTOR", "X9", 0, 1, 2, 1}));

// The four rows start with Utilizados 3, 2, 1 and 1, so none is unused and the button does not
// even ask.
TEST_F(AccionesProdPresel, BorrarNoUsadasSinNingunaNoHaceNada) {
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  f.bitbtBorrarNoUsadas->click();
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_TRUE(recibidos.empty());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM PRODUCTOS"), "4");

  // With one unused reference it asks and deletes only that one.
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = 0 WHERE Codigos = 'P1'", {});
  // The update went past the grid, so it is filled again to see P1 with 0 used. P1 still has
  // NoUbicados 1, and being unplaced does not save it.
  f.RellenaGrid();
  f.bitbtBorrarNoUsadas->click();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "¿Desea borrar las referencias no usadas?");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM PRODUCTOS"), "3");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM PRODUCTOS WHERE Codigos = 'P1'"), "0");
}

TEST_F(AccionesProdPresel, ImpresoraQueYaNoExisteMuestra331YSeOlvida) {
  ModoDispositivo modo;
  NombresDispositivo nombres;
  nombres.controlador = "CUPS";
  nombres.dispositivo = "oficina";
  ASSERT_EQ(ConfImpresora::Guarda("QORVE", "IMPRESORA", &modo, &nombres, ObtenIniUsuario()->ObtenRuta()), 0);
  std::string pedida;
  // False together with an error code means that the print dialog failed; false without one would
  // be a plain cancel. This error must erase the kept printer from the user's settings and stop
  // before a print message reaches the catalogue.
  PonGanchoDialogoImpresion([&pedida](EleccionImpresora &e, uint32_t, uint32_t *error) {
    pedida = e.impresora;
    *error = PDERR_PRINTERNOTFOUND;
    return false;
  });
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  Selecciona(f, "EXTINTOR", "X9");
  f.bitbtImprimirFicha->click();
  EXPECT_EQ(pedida, "oficina") << "the kept printer is offered";
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "La impresora no está disponible");
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "IMPRESORA", 1024), "");
  EXPECT_FALSE(Recibido("ImprimeFichaCatalogo"));
  EXPECT_FALSE(Recibido("Orbel_ImprimeFicha_Codigo"));
  PonGanchoDialogoImpresion(nullptr);
}

} // namespace

namespace {

// The column decides what a double click does: the unplaced one opens the change-quantity dialog,
// while the other cell tried takes the row's name and codes as the active reference. The counter
// staying at 1 shows that no second dialog opened.
TEST_F(AccionesProdPresel, DobleClicEnNoUbicadasCambiaLaCantidadYEnOtraCeldaTomaLaReferencia) {
  ModuloDatosOLEDB->ConexionMDB.Ejecuta(
      "INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpOrbel, Utilizados, "
      "NoUbicados, Catalogo) VALUES ('BALIZA', 'B1', 4, 2, 2, 'EUR_710')",
      {});
  ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
  int dialogos = 0;
  PonGanchoDialogoProductos([&dialogos](QDialog &) {
    ++dialogos;
    return 2;
  });
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  auto *m = static_cast<ModeloProdPresel *>(f.dbgProductos->model());
  int fila = -1;
  for (int i = 0; i < m->rowCount(); ++i)
    if (m->Fila(i)->referencia == "BALIZA") fila = i;
  ASSERT_GE(fila, 0);
  f.dbgProductos->setCurrentIndex(m->index(fila, COL_NOUBICADOS));
  ASSERT_TRUE(f.bitbtModifCantidad->isEnabled());
  f.dbgProductosDblClick(m->index(fila, COL_NOUBICADOS));
  EXPECT_EQ(dialogos, 1);
  f.dbgProductosDblClick(m->index(fila, COL_LUMENEMERG));
  EXPECT_EQ(dialogos, 1);
  EXPECT_STREQ(f.ObtenReferenciaActiva(), "BALIZA");
  EXPECT_STREQ(f.ObtenCodigosActivos(), "B1");
  f.dbgProductosDblClick(QModelIndex());
  EXPECT_EQ(dialogos, 1) << "outside the cells nothing happens";
}

} // namespace
