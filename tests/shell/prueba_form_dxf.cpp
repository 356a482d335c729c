// The DXF layers dialog on the current plan inside a real work area: the list and its checks as
// the layers' visible flags, the enabling rules, converting the shown layers to obstacles and
// deleting the hidden ones (both mark the plan modified), and the dialog the table opens.
#include "paleta_plano_prueba.h"

#include "core/almacen_recintos.h"
#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/recinto_formas.h"
#include "dxf/importa_plano_dxf.h"
#include "dxf/qorve_dxf.h"
#include "planeditor/form_dxf.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace paleta_plano_prueba;

namespace {

class DialogoCapasDXF : public PaletaPlanoPrueba {
protected:
  // A layer and one wall drawn on it.
  CapaDXF *Capa(const char *nombre, bool visible) {
    if (!Plan()->capas) Plan()->capas = CreaListaCapasDXF();
    CapaDXF *c = CreaCapaDXF(nombre, 0, 7, "CONTINUOUS");
    c->visible = visible ? 1 : 0;
    EXPECT_EQ(AnnadeCapaDXF(Plan()->capas, c), 0);
    Recinto *r = AnnadeRecinto(4, {{0, 0}, {1, 1}}, false);
    r->capa = c;
    return c;
  }
  static std::vector<std::string> Items(const TFormDXF &d) {
    std::vector<std::string> v;
    for (int i = 0; i < d.chLiBoxCapas->count(); ++i) {
      const QListWidgetItem *it = d.chLiBoxCapas->item(i);
      v.push_back(it->text().toStdString() + (it->checkState() == Qt::Checked ? " [x]" : " [ ]"));
    }
    return v;
  }
  // Enabled state of: to obstacles, delete hidden, select all, deselect all.
  static std::vector<bool> Activos(const TFormDXF &d) {
    return {d.btObstaculos->isEnabled(), d.btBorrar->isEnabled(), d.btSeleccionarTodas->isEnabled(),
            d.btDeseleccionarTodas->isEnabled()};
  }
  // Elements of the plan drawn on a layer, and walls of the user's own.
  int CuentaEnCapas() const {
    int n = 0;
    for (Recinto *r : Elementos<Recinto>(ObtenPlanoActual()->recintos)) n += r->capa != nullptr;
    return n;
  }
  int CuentaParedesPropias() const {
    int n = 0;
    for (Recinto *r : Elementos<Recinto>(ObtenPlanoActual()->recintos))
      n += r->capa == nullptr && r->tipo == 4;
    return n;
  }
};

} // namespace

TEST_F(DialogoCapasDXF, SinCapasSoloCerrar) {
  TFormDXF d(nullptr);
  d.MuestraCapas(Plan(), true, true, true, true);
  EXPECT_TRUE(Items(d).empty());
  EXPECT_EQ(Activos(d), (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(d.bitbtCerrar->isEnabled());
  EXPECT_EQ(d.windowTitle().toStdString(), TextoCadena(632));
  EXPECT_EQ(d.bitbtCerrar->text().toStdString(), "Cerrar");
  EXPECT_TRUE(d.bitbtCerrar->font().bold());
}

TEST_F(DialogoCapasDXF, ListaOrdenadaConLasCapasVisiblesMarcadas) {
  Capa("puertas", true);
  Capa("MUROS", false);
  Capa("Cotas", true);
  TFormDXF d(nullptr);
  d.MuestraCapas(Plan(), true, true, true, true);
  EXPECT_EQ(Items(d), (std::vector<std::string>{"Cotas [x]", "MUROS [ ]", "puertas [x]"}));
  EXPECT_EQ(Activos(d), (std::vector<bool>{true, true, true, true}));

  // A check click on "MUROS" shows that layer only.
  Plan()->modificado = 0;
  d.chLiBoxCapas->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(BuscaCapaDXF(Plan()->capas, "MUROS")->visible, 1);
  EXPECT_EQ(BuscaCapaDXF(Plan()->capas, "puertas")->visible, 1);
  EXPECT_EQ(Activos(d), (std::vector<bool>{true, false, true, true})) << "no hidden layer left to delete";
  d.chLiBoxCapas->item(2)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(BuscaCapaDXF(Plan()->capas, "puertas")->visible, 0);
  EXPECT_EQ(BuscaCapaDXF(Plan()->capas, "MUROS")->visible, 1);

  d.btDeseleccionarTodas->click();
  EXPECT_EQ(Items(d), (std::vector<std::string>{"Cotas [ ]", "MUROS [ ]", "puertas [ ]"}));
  EXPECT_EQ(Activos(d), (std::vector<bool>{false, true, true, true}));
  d.btSeleccionarTodas->click();
  EXPECT_EQ(Items(d), (std::vector<std::string>{"Cotas [x]", "MUROS [x]", "puertas [x]"}));
  EXPECT_EQ(Activos(d), (std::vector<bool>{true, false, true, true}));
}

TEST_F(DialogoCapasDXF, PasarAObstaculosLasCapasVisibles) {
  Capa("A", true);
  Capa("B", false);
  TFormDXF d(nullptr);
  d.MuestraCapas(Plan(), true, true, true, true);
  Plan()->modificado = 0;
  d.btObstaculos->click();
  EXPECT_EQ(Items(d), (std::vector<std::string>{"B [ ]"}));
  EXPECT_EQ(BuscaCapaDXF(Plan()->capas, "A"), nullptr);
  ASSERT_NE(BuscaCapaDXF(Plan()->capas, "B"), nullptr);
  EXPECT_EQ(CuentaParedesPropias(), 1) << "the wall of A is now the user's own";
  EXPECT_EQ(CuentaEnCapas(), 1);
  EXPECT_EQ(Plan()->modificado, 1);
  EXPECT_EQ(Activos(d), (std::vector<bool>{false, true, true, true})) << "the only shown layer went";
}

// The drawing of an import keeps its points in the import's store until it becomes walls: memory
// short for the second shown layer's walls says so and leaves the plan and the list as they were,
// the first shown layer too; once memory is there, both are converted.
TEST_F(DialogoCapasDXF, SinMemoriaParaLasParedesNadaCambiaYLoDice) {
  AlmacenRecintos almacen;
  for (const char *nombre : {"A", "B", "C"}) {
    CapaDXF *capa = Capa(nombre, *nombre != 'C');
    Recinto *r = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 2);
    ASSERT_TRUE(AnnadePuntoARecinto(r, 0, 0) && AnnadePuntoARecinto(r, 2, 2));
    r->capa = capa;
    ASSERT_EQ(ListaAnnade(Plan()->recintos, r), LISTA_OK);
  }
  TFormDXF d(nullptr);
  d.MuestraCapas(Plan(), true, true, true, true);
  Plan()->modificado = 0;
  ListaSimulaFaltaMemoria(2); // the drawing of A has its list, that of B has not
  d.btObstaculos->click();
  ListaSimulaFaltaMemoria(0);
  EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(20, 21)});
  EXPECT_EQ(Items(d), (std::vector<std::string>{"A [x]", "B [x]", "C [ ]"}));
  EXPECT_EQ(ListaObtenNumElementos(Plan()->capas), 3);
  EXPECT_EQ(CuentaEnCapas(), 6);
  EXPECT_EQ(CuentaParedesPropias(), 0);
  EXPECT_EQ(Plan()->modificado, 0);

  LimpiaCajasMostradas();
  d.btObstaculos->click();
  EXPECT_TRUE(TextosCajasMostradas().empty());
  EXPECT_EQ(Items(d), (std::vector<std::string>{"C [ ]"}));
  EXPECT_EQ(CuentaParedesPropias(), 4);
  EXPECT_EQ(CuentaEnCapas(), 2);
  EXPECT_EQ(Plan()->modificado, 1);
}

TEST_F(DialogoCapasDXF, BorrarLasOcultasMarcaElPlano) {
  Capa("A", true);
  Capa("B", false);
  Capa("C", false);
  TFormDXF d(nullptr);
  d.MuestraCapas(Plan(), true, true, true, true);
  Plan()->modificado = 0;
  d.btBorrar->click();
  EXPECT_EQ(Items(d), (std::vector<std::string>{"A [x]"}));
  EXPECT_EQ(ListaObtenNumElementos(Plan()->capas), 1);
  EXPECT_EQ(CuentaEnCapas(), 1) << "the elements of B and C went with their layers";
  EXPECT_EQ(Plan()->modificado, 1);
  EXPECT_EQ(Activos(d), (std::vector<bool>{true, false, true, true}));
}

// A drawing's layers off or frozen there come in hidden: unticked, as any hidden layer.
TEST_F(DialogoCapasDXF, CapasApagadasOCongeladasDelDibujoSalenSinMarcar) {
  {
    QorveDXF lector(CarpetaFixtures() / "dibujos_dxf" / "capas_congeladas.dxf", Plan());
    ASSERT_EQ(lector.Procesa(), 0);
  }
  TFormDXF d(nullptr);
  d.MuestraCapas(Plan(), true, true, true, true);
  EXPECT_EQ(Items(d), (std::vector<std::string>{"0 [x]", "BLOQUEADA [x]", "COTAS [ ]", "MOBILIARIO [ ]",
                                                "MUROS [x]", "NUEVAS_VENTANAS [x]", "REJILLA [ ]"}));
  EXPECT_EQ(Activos(d), (std::vector<bool>{true, true, true, true}));
}

TEST_F(DialogoCapasDXF, LaPaletaDeProductosSoloEligeLasVisibles) {
  Capa("A", true);
  TFormDXF d(nullptr);
  d.MuestraCapas(Plan(), true, false, false, true);
  EXPECT_FALSE(d.btSeleccionarTodas->isHidden());
  EXPECT_FALSE(d.btDeseleccionarTodas->isHidden());
  EXPECT_TRUE(d.btBorrar->isHidden());
  EXPECT_TRUE(d.btObstaculos->isHidden());
}

TEST_F(DialogoCapasDXF, ElAreaDeTrabajoLoAbreConLosCuatroBotones) {
  Capa("A", true);
  bool visto = false;
  QTimer::singleShot(0, [&] {
    auto *d = qobject_cast<TFormDXF *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    visto = true;
    EXPECT_FALSE(d->btBorrar->isHidden());
    EXPECT_FALSE(d->btObstaculos->isHidden());
    EXPECT_EQ(d->parentWidget(), trabajo->ObtenVentanaActiva());
    // Bottom right of the plan window: 15 pixels in from its right, 28 above its bottom.
    QWidget *v = trabajo->ObtenVentanaActiva();
    const QPoint esquina = v->mapToGlobal(QPoint(v->width(), v->height()));
    EXPECT_EQ(d->frameGeometry().right() + 1, esquina.x() - 15);
    EXPECT_EQ(d->frameGeometry().bottom() + 1, esquina.y() - 28);
    d->bitbtCerrarClick();
  });
  MuestraCapasDXF();
  EXPECT_TRUE(visto);
}
