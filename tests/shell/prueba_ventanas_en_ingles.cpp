// With the English module chosen, every window and dialog of the program shows English: no text
// of any widget is a Spanish text of the string table that the module translates, and none holds a
// character only Spanish uses. The user's own data (plan names, projects) are given without them.
#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/lista_proyectos.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/tabla_cadenas.h"
#include "core/texto_error_sistema.h"
#include "core/configuracion_general.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/capa_dxf.h"
#include "core/producto_colocado.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/salida.h"
#include "objectives_ui/form_ed_escalera.h"
#include "objectives_ui/form_obj_todos.h"
#include "objectives_ui/form_resul.h"
#include "objectives_ui/form_resumen.h"
#include "objectives_ui/form_sel_obj_predef.h"
#include "objectives_ui/valores_objetivos.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_recintos.h"
#include "products_ui/form_distancias.h"
#include "products_ui/form_ed_tramo.h"
#include "products_ui/form_edi_prod.h"
#include "products_ui/form_gest_rotulo.h"
#include "products_ui/form_info_angulos.h"
#include "products_ui/form_modif_usadas.h"
#include "products_ui/form_modo_ubic.h"
#include "shell/form_acerca_de_orbel.h"
#include "shell/form_acerca_de_travenio.h"
#include "shell/form_catalogos.h"
#include "report/form_config_informe_2.h"
#include "shell/form_config_orbel.h"
#include "shell/form_congif_general.h"
#include "shell/form_dir_proy_no_valido_cambiar.h"
#include "planeditor/form_dxf.h"
#include "planeditor/form_ed_pto_seguridad.h"
#include "planeditor/form_edi_salida.h"
#include "planeditor/form_escala.h"
#include "shell/form_formato_presu.h"
#include "planeditor/form_info_plano.h"
#include "shell/form_lst_proys.h"
#include "shell/form_principal.h"
#include "planeditor/frame_lst_planos.h"
#include "shell/funciones_interfaz.h"
#include "comun/listas_catalogo_prueba.h"
#include "core/gestor_productos.h"
#include "shell/tablas_interfaz_prueba.h"
#include "shell/ventana_principal_prueba.h"

#include "calculation/rejilla_calculo.h"
#include "platform/formato.h"
#include "platform/recursos.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A text as compared: without accelerator marks and surrounding blanks.
std::string Limpio(const QString &texto) {
  QString t = texto;
  t.remove('&');
  return t.trimmed().toStdString();
}

class VentanasEnIngles : public VentanaPrincipalPrueba {
protected:
  void SetUp() override {
    VentanaPrincipalPrueba::SetUp();
    fs::copy_file(CarpetaFuentes() / "languages" / "orbel_en.lng", programa_ / "orbel_en.lng",
                  fs::copy_options::overwrite_existing);
    IniciaIdiomaPrueba("EN");
    ASSERT_EQ(ObtenIndiceIdioma(), 1);
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    // The Spanish texts of the table that the module words differently.
    const ModuloIdioma *es = ModuloIdioma::Programa();
    const ModuloIdioma *en = ObtenModuloIdioma();
    std::set<std::string> ingles;
    for (uint32_t n = 1; n < 2000; ++n)
      if (!en->BuscaCadena(n).empty()) ingles.insert(Limpio(QString::fromUtf8(en->BuscaCadena(n))));
    for (uint32_t n = 1; n < 2000; ++n) {
      const std::string t = Limpio(QString::fromUtf8(es->BuscaCadena(n)));
      if (t.size() > 1 && !en->BuscaCadena(n).empty() && !ingles.count(t)) espannol_.insert(t);
    }
    ASSERT_GT(espannol_.size(), 500u);
    // Kept as they are: what the module itself gives unchanged (the maker's address) and the names
    // of the languages in the language menu, each in its own language.
    guardados_ = ingles;
    for (const Idioma *i = ObtenTablaIdiomas(); i->codigo; ++i) guardados_.insert(i->nombre);
  }
  void TearDown() override {
    ventana_.reset();
    LiberaRejillasCalculo();
    VentanaPrincipalPrueba::TearDown();
  }

  // The texts of one widget that a user reads.
  static std::vector<QString> Textos(QWidget *w) {
    std::vector<QString> r;
    if (auto *l = qobject_cast<QLabel *>(w)) r.push_back(l->text());
    if (auto *b = qobject_cast<QAbstractButton *>(w)) r.push_back(b->text());
    if (auto *g = qobject_cast<QGroupBox *>(w)) r.push_back(g->title());
    if (auto *t = qobject_cast<QTabBar *>(w))
      for (int i = 0; i < t->count(); ++i) r.push_back(t->tabText(i));
    if (auto *c = qobject_cast<QComboBox *>(w))
      for (int i = 0; i < c->count(); ++i) r.push_back(c->itemText(i));
    if (auto *h = qobject_cast<QHeaderView *>(w); h && h->model())
      for (int i = 0; i < h->count(); ++i)
        r.push_back(h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString());
    if (auto *m = qobject_cast<QMenu *>(w)) r.push_back(m->title());
    for (QAction *a : w->actions()) {
      r.push_back(a->text());
      r.push_back(a->toolTip());
      if (a->menu())
        for (QAction *s : a->menu()->actions()) r.push_back(s->text());
    }
    if (w->isWindow()) r.push_back(w->windowTitle());
    r.push_back(w->toolTip());
    return r;
  }

  // A Spanish text of the table that the module translates, or one with a character only Spanish
  // uses; not what is kept as it is.
  bool EsEspannol(const std::string &t) const {
    if (t.empty() || guardados_.count(t)) return false;
    bool espannol = espannol_.count(t) > 0;
    for (const char *c : {"á", "é", "í", "ó", "ú", "ñ", "¿", "¡", "Á", "É", "Í", "Ó", "Ú", "Ñ"})
      espannol = espannol || t.find(c) != std::string::npos;
    return espannol;
  }

  // Every Spanish text under a window, each with the class and name of its widget.
  std::vector<std::string> TextosEnEspannol(QWidget *ventana) const {
    std::vector<std::string> r;
    std::vector<QWidget *> widgets{ventana};
    for (QWidget *w : ventana->findChildren<QWidget *>()) widgets.push_back(w);
    for (QWidget *w : widgets) {
      for (const QString &texto : Textos(w)) {
        const std::string t = Limpio(texto);
        if (EsEspannol(t))
          r.push_back(std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() + ": " +
                      t);
      }
    }
    return r;
  }

  void CompruebaIngles(QWidget *ventana, const char *nombre) {
    SCOPED_TRACE(nombre);
    const std::vector<std::string> encontrados = TextosEnEspannol(ventana);
    std::string lista;
    for (const std::string &t : encontrados) lista += "\n  " + t;
    EXPECT_TRUE(encontrados.empty()) << "Spanish texts:" << lista;
  }

  TFormPrincipal &Principal() {
    ventana_ = std::make_unique<TFormPrincipal>();
    ventana_->resize(1024, 700);
    ventana_->show();
    return *ventana_;
  }

  std::set<std::string> espannol_;
  std::set<std::string> guardados_;
  std::unique_ptr<TFormPrincipal> ventana_;
};

TEST_F(VentanasEnIngles, LaVentanaPrincipalConSusPestanasYElAreaDeTrabajo) {
  AnnadePlanoAlProyecto("Ground floor");
  TFormPrincipal &v = Principal();
  CompruebaIngles(&v, "PROYECTO");
  ASSERT_TRUE(v.CambiaPestana(1));
  TFormTrabajo *trabajo = v.ObtenAreaTrabajo();
  ASSERT_NE(trabajo, nullptr);
  CompruebaIngles(&v, "PLANOS, plan geometry");
  // Drawing a stair: the status line tells what to click.
  TFormVenRecintos *recintos = trabajo->ObtenVentanaRecintos();
  recintos->IniciaCreacionEscalera();
  ASSERT_FALSE(recintos->ObtenTextoEstado().empty());
  EXPECT_FALSE(EsEspannol(recintos->ObtenTextoEstado())) << recintos->ObtenTextoEstado();
  CompruebaIngles(&v, "PLANOS, drawing a stair");
  trabajo->ActivaModoProductos();
  CompruebaIngles(&v, "PLANOS, products");
  trabajo->ActivaModoResultados();
  CompruebaIngles(&v, "PLANOS, results");
  // The windows that the work area keeps outside the main window (tools, palettes).
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w != &v && w->isVisible()) CompruebaIngles(w, w->metaObject()->className());
}

TEST_F(VentanasEnIngles, LosDialogos) {
  TFormPrincipal &v = Principal();
  Plano *plano = ObtenPlanoActual();
  CreaConfiguracionGeneralPorDefecto();
  if (!plano->capas) plano->capas = CreaListaCapasDXF();
  (void)AnnadeCapaDXF(plano->capas, CreaCapaDXF("MUROS", 0, 7, "CONTINUOUS")); // a sample layer
  PuntoSeguridad *punto = CreaPuntoSeguridad(PUNTO_SEGURIDAD, 4.0, 6.0, 1.5, nullptr);
  if (!plano->puntosSeguridad) plano->puntosSeguridad = CreaListaPuntosSeguridad();
  ListaAnnade(plano->puntosSeguridad, punto);
  (void)VaciaSeleccionPuntos();
  (void)SeleccionaSoloPunto(punto);
  ProductoColocado *producto = CreaProductoColocado();
  producto->referencia = "LUZ";
  producto->x = 2.0;
  producto->y = 2.0;
  producto->z = 2.5;
  if (!plano->productos) plano->productos = CreaListaProductosColocados();
  ListaAnnade(plano->productos, producto);
  Salida salida{20, SALIDA_EMERGENCIA, 12.5, 3.0};
  Lista *proyectos = ListaCrea();
  ListaPonDestructor(proyectos, LiberaEntradaListaProyectos);
  ListaAnnade(proyectos, new EntradaListaProyectos{"Nave", "Nave"});

  const std::vector<std::pair<const char *, std::function<QDialog *()>>> dialogos = {
      {"about", [&] { return new TFormAcercaDeOrbel(&v); }},
      {"about maker", [&] { return new TFormAcercaDeTravenio(&v); }},
      {"budget",
       [&] {
         auto *d = new TFormFormatoPresu(&v);
         d->PreparaOpciones();
         return d;
       }},
      {"exit", [&] { return new TFormEdiSalida(&v, &salida); }},
      {"scale", [&] { return new TFormEscala(&v, QPoint(100, 100), QPoint(300, 100), 12.5); }},
      {"point", [&] { return new TFormEdPtoSeguridad(&v); }},
      {"dxf",
       [&] {
         auto *d = new TFormDXF(&v);
         d->MuestraCapas(plano, true, true, true, true);
         return d;
       }},
      {"settings", [&] { return new TFormConfigOrbel(&v); }},
      {"technical", [&] { return new TFormCongifGeneral(&v); }},
      {"project report",
       [&] {
         auto *d = new TFormConfigInforme_2(0, &v);
         d->MuestraOpciones();
         return d;
       }},
      {"plan report",
       [&] {
         auto *d = new TFormConfigInforme_2(1, &v);
         d->MuestraOpciones();
         return d;
       }},
      {"plan modify", [&] { return new TFormInfoPlano(&v, 0, ""); }},
      {"plan duplicate", [&] { return new TFormInfoPlano(&v, 1, ""); }},
      {"plan create", [&] { return new TFormInfoPlano(&v, 2, ""); }},
      {"projects",
       [&] {
         return new TFormLstProys(&v, ObtenNombreEntradaProyecto, proyectos, TextoCadena(92), TextoCadena(93),
                                  false);
       }},
      {"plans", [&] { return new TFormLstPlanos(&v); }},
      {"angles", [&] { return new TFormInfoAngulos(&v); }},
      {"used", [&] { return new TFormModifUsadas(&v, 3, "EXTINTOR", "X9"); }},
      {"placement",
       [&] {
         auto *d = new TFormModoUbic(&v);
         d->CargaModoPaleta();
         return d;
       }},
      {"objectives",
       [&] { return new TFormObjTodos(&v, 0, plano->objetivoSennalizacion, 0, plano->objetivo); }},
      {"standard", [&] { return new TFormSelObjPredef(&v, 0, "EN 1838"); }},
      {"results", [&] { return new TFormResul(&v); }},
      {"summary", [&] { return new TFormResumen(&v, 1); }},
      {"run", [&] { return new TFormEdTramo(&v); }},
      {"sign", [&] { return new TFormGestRotulo(&v, producto); }},
      {"product", [&] { return new TFormEdiProd(&v, producto); }},
      {"distances", [&] { return new TFormDistancias(&v, "LUZ", nullptr); }},
      {"folder", [&] { return new TFormDirProyNoValidoCambiar(&v, "/tmp/x", TextoCadena(2)); }},
      {"catalogue", [&] { return new TFormElegirCatalogo(&v); }},
      {"no catalogue", [&] { return new TFormCatalogoNoDisponible(&v); }},
      {"withdrawn", [&] { return new TFormRefDescatalogadas(&v); }},
  };
  for (const auto &[nombre, crea] : dialogos) {
    std::unique_ptr<QDialog> d(crea());
    d->show();
    CompruebaIngles(d.get(), nombre);
  }
  ListaDestruye(proyectos);
}

TEST_F(VentanasEnIngles, ElEditorDeEscaleras) {
  TFormPrincipal &v = Principal();
  Escalera *e = CreaEscaleraActual();
  for (const Punto &p : {Punto{2, 2}, Punto{6, 2}, Punto{6, 6}}) (void)AnnadePuntoEscaleraActual(p, 1);
  (void)GeneraSegundoLadoEscalera(e, {5, 3});
  (void)RehaceTramosEscalera(e);
  OlvidaEscaleraActual();
  PonDesnivelYPeldanosEscalera(e, 3.0, 18);
  e->nombre = "North";
  if (!ObtenPlanoActual()->escaleras) ObtenPlanoActual()->escaleras = CreaListaEscaleras();
  (void)AnnadeEscalera(ObtenPlanoActual()->escaleras, e);
  TFormEdEscalera d(&v, e);
  d.show();
  for (int pagina = 0; pagina < 3; ++pagina) {
    (void)d.CambiaPestana(pagina);
    CompruebaIngles(&d, "stair");
  }
}

// Why a save failed, and which names a project keeps for itself, come in English too.
TEST_F(VentanasEnIngles, ElMotivoDeUnGuardadoFallidoYLosNombresReservados) {
  const std::string noSeGuardo = TextoCadena(81);
  EXPECT_EQ(TextoGuardadoFallido(std::make_error_code(std::errc::no_space_on_device)),
            noSeGuardo + "\n\nThere is no free space left on the disk.");
  EXPECT_EQ(TextoGuardadoFallido(std::make_error_code(std::errc::filename_too_long)),
            noSeGuardo + "\n\nA name is too long for the file system.");
  EXPECT_EQ(TextoErrorSistema(std::make_error_code(std::errc::permission_denied)),
            "There is no permission to read or write the file or the folder.");
  // What keeps a settings file from being written: a folder, links in a loop, a pipe.
  EXPECT_EQ(TextoErrorSistema(std::make_error_code(std::errc::is_a_directory)),
            "It is a folder, not a file.");
  EXPECT_EQ(TextoErrorSistema(std::make_error_code(std::errc::too_many_symbolic_link_levels)),
            "The symbolic links of the path form a loop or too long a chain.");
  EXPECT_EQ(TextoErrorSistema(std::make_error_code(std::errc::invalid_argument)),
            "The file system does not accept that name or that operation (or it is not an ordinary file).");
  // A projects folder whose name the settings cannot keep.
  EXPECT_EQ(
      MotivoRechazoDirProyectos("/datos/proyectos a\xf1o"),
      "The Projects Folder:\n\n\"/datos/proyectos a\u00f1o\"\n\nis not valid because its name cannot be kept "
      "in the settings: it has characters that are not in UTF-8.\n\nChoose another folder or rename the "
      "folder.");
  EXPECT_EQ(
      TextoNombresReservadosProyecto().rfind("Orbel keeps for itself, in capitals or small letters:", 0), 0u);
}

// The language changed while the program runs: the main window with both tabs, the work area in
// its three modes with its plan windows and palettes, all opened in Spanish, then English chosen
// from the language menu. No widget under any window shown (labels, buttons, group boxes, tabs,
// headers, lists, menus and their items, tool tips, the popup menus and legends not shown yet
// included) keeps a Spanish text; chosen back, no English text stays either.
class CambioDeIdiomaEnMarcha : public VentanasEnIngles {
protected:
  void SetUp() override {
    VentanasEnIngles::SetUp();
    // The English texts of the module that no Spanish text of the table reads like.
    const ModuloIdioma *es = ModuloIdioma::Programa();
    const ModuloIdioma *en = ObtenModuloIdioma();
    std::set<std::string> espannol;
    for (uint32_t n = 1; n < 2000; ++n) espannol.insert(Limpio(QString::fromUtf8(es->BuscaCadena(n))));
    for (uint32_t n = 1; n < 2000; ++n) {
      const std::string t = Limpio(QString::fromUtf8(en->BuscaCadena(n)));
      if (t.size() > 1 && !espannol.count(t)) ingles_.insert(t);
    }
    ASSERT_GT(ingles_.size(), 500u);
    ASSERT_EQ(CambiaIdioma(0), 0); // Spanish, the English module staying installed
    ASSERT_EQ(ObtenIndiceIdioma(), 0);
  }
  // Every text of the other language under the windows shown, in each tab and mode.
  std::vector<std::string> TextosDeOtroIdioma(TFormPrincipal &v, bool buscaEspannol) {
    std::vector<std::string> r;
    std::set<std::string> vistos; // each widget's text once, where it is first found
    auto recorre = [&](const std::string &donde) {
      for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        std::vector<QWidget *> widgets{w};
        for (QWidget *h : w->findChildren<QWidget *>()) widgets.push_back(h);
        for (QWidget *h : widgets)
          for (const QString &texto : Textos(h)) {
            const std::string t = Limpio(texto);
            if (!(buscaEspannol ? EsEspannol(t) : (ingles_.count(t) > 0 && !guardados_.count(t)))) continue;
            const std::string quien =
                std::string(h->metaObject()->className()) + " " + h->objectName().toStdString() + ": " + t;
            if (vistos.insert(quien).second) r.push_back(donde + ", " + quien);
          }
      }
    };
    EXPECT_TRUE(v.CambiaPestana(0));
    recorre("PROYECTO");
    EXPECT_TRUE(v.CambiaPestana(1));
    TFormTrabajo *trabajo = v.ObtenAreaTrabajo();
    trabajo->ActivaModoPlano();
    recorre("plan geometry");
    trabajo->ActivaModoProductos();
    recorre("products");
    trabajo->ActivaModoResultados();
    recorre("results");
    return r;
  }
  static QAction *ItemIdioma(TFormPrincipal &v, const char *nombre) {
    for (QAction *a : v.mnuIdiomas->actions())
      if (a->objectName() == nombre) return a;
    return nullptr;
  }
  static std::string Lista(const std::vector<std::string> &textos) {
    std::string lista;
    for (const std::string &t : textos) lista += "\n  " + t;
    return lista;
  }

  std::set<std::string> ingles_;
};

TEST_F(CambioDeIdiomaEnMarcha, CadaVentanaAbiertaCambiaDeIdiomaAlMomento) {
  AnnadePlanoAlProyecto("Planta baja");
  TFormPrincipal &v = Principal();
  // Every tab and mode visited in Spanish, so that all of them exist before the change.
  const std::vector<std::string> inglesAntes = TextosDeOtroIdioma(v, false);
  EXPECT_TRUE(inglesAntes.empty()) << "English texts before the change:" << Lista(inglesAntes);

  QAction *ingles = ItemIdioma(v, "idioma1");
  ASSERT_NE(ingles, nullptr);
  ingles->trigger();
  ASSERT_EQ(ObtenIndiceIdioma(), 1);
  const std::vector<std::string> espannol = TextosDeOtroIdioma(v, true);
  EXPECT_TRUE(espannol.empty()) << "Spanish texts after choosing English:" << Lista(espannol);

  ItemIdioma(v, "idioma0")->trigger();
  ASSERT_EQ(ObtenIndiceIdioma(), 0);
  const std::vector<std::string> inglesDespues = TextosDeOtroIdioma(v, false);
  EXPECT_TRUE(inglesDespues.empty()) << "English texts after choosing Spanish again:" << Lista(inglesDespues);
}

// Two corners of the switch, with the program's own language switch installed: the coverage
// distances dialog that the PROYECTO tab's products grid shows without blocking, left open with a
// result, takes the new texts at once (the caption of its covered area too); and the unnamed
// project, whose name is the default name of the language shown, takes the new one ("Untitled",
// back to "Sin Nombre"), on the PROYECTO tab too. A project's own name stays as it is.
TEST_F(CambioDeIdiomaEnMarcha, LasDistanciasAbiertasYElProyectoSinNombre) {
  InstalaFuncionesInterfaz();
  const std::string nombresAntes = ObtenNombreProyectoPorDefecto();
  PonNombresPorDefecto(TextoCadena(2), TextoCadena(2)); // as start-up does
  ObtenProyecto()->nombre = ObtenNombreProyectoPorDefecto();
  VaciaListaReferenciasPrueba();
  AnnadeReferenciaPrueba(ObtenListaReferencias(), "LUZ");
  PonBusquedaCobertura([](const ParametrosCobertura &, double *cx, double *cy, double *xp, double *xn,
                          double *yp, double *yn) {
    *cx = *cy = 0.0;
    *xp = *xn = *yp = *yn = 1.0;
    return 0.0;
  });
  TFormPrincipal &v = Principal();
  ASSERT_TRUE(v.CambiaPestana(0));
  EXPECT_EQ(v.pnlIdentifProyedNombre->text().toStdString(), "Sin Nombre");
  MuestraDistanciasCoberturaGrid(nullptr, "LUZ", false, v.frameProdPresel1);
  TFormDistancias *d = FormDistancias;
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->isVisible());
  EXPECT_FALSE(d->isModal());
  const QString area = d->lbValorSuperficie->text();
  ASSERT_TRUE(area.startsWith("3.14 m")) << area.toStdString();

  const struct {
    const char *idioma;
    const char *proyecto;
    bool ingles;
  } pasos[] = {{"idioma1", "Untitled", true}, {"idioma0", "Sin Nombre", false}};
  for (const auto &p : pasos) {
    SCOPED_TRACE(p.idioma);
    ItemIdioma(v, p.idioma)->trigger();
    ASSERT_EQ(ObtenIndiceIdioma(), p.ingles ? 1 : 0);
    std::vector<QWidget *> widgets{d};
    for (QWidget *w : d->findChildren<QWidget *>()) widgets.push_back(w);
    std::vector<std::string> otras;
    for (QWidget *w : widgets)
      for (const QString &texto : Textos(w)) {
        const std::string t = Limpio(texto);
        if (p.ingles ? EsEspannol(t) : ingles_.count(t) > 0 && !guardados_.count(t))
          otras.push_back(w->objectName().toStdString() + ": " + t);
      }
    EXPECT_TRUE(otras.empty()) << "texts of the other language in the open dialog:" << Lista(otras);
    EXPECT_EQ(d->windowTitle().toStdString(), TextoCadena(453));
    EXPECT_EQ(d->gbDistancias->title().toStdString(), TextoCadena(773));
    EXPECT_EQ(d->lbValorSuperficie->text().toStdString(), FormateaC("3.14 m\xC2\xB2 \n%s", TextoCadena(468)));
    EXPECT_TRUE(d->isVisible()) << "still open";
    EXPECT_EQ(ObtenProyecto()->nombre, p.proyecto);
    EXPECT_EQ(v.pnlIdentifProyedNombre->text().toStdString(), p.proyecto);
    EXPECT_EQ(ObtenNombreProyectoPorDefecto(), std::string(p.proyecto)) << "new projects' name";
  }
  ObtenProyecto()->nombre = "Sin Nombre del cliente";
  ItemIdioma(v, "idioma1")->trigger();
  EXPECT_EQ(ObtenProyecto()->nombre, "Sin Nombre del cliente");
  EXPECT_EQ(v.pnlIdentifProyedNombre->text().toStdString(), "Sin Nombre del cliente");
  EXPECT_EQ(ObtenProyecto()->modificado, 0) << "following the language changes nothing of the project";

  ventana_.reset();
  LiberaFormDistancias();
  PonBusquedaCobertura(nullptr);
  PonListaReferencias(nullptr);
  PonNombresPorDefecto(nombresAntes.c_str(), nombresAntes.c_str());
  RestableceTablasInterfaz();
}

// Texts without a number come from the module under their names: the plan-edit palette's stair
// buttons tell what they do in English.
TEST_F(VentanasEnIngles, LasPistasConNombreDeLaPaletaDelPlano) {
  AnnadePlanoAlProyecto("Ground floor");
  TFormPrincipal &v = Principal();
  ASSERT_TRUE(v.CambiaPestana(1));
  const struct {
    const char *boton;
    const char *nombre;
  } casos[] = {{"bitbtEscalera", "ESC_INSERTAR"}, {"bibtBorrarEscalera", "ESC_ELIMINAR_TODAS"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.boton);
    const auto ingles = ObtenModuloIdioma()->BuscaTexto(c.nombre);
    ASSERT_TRUE(ingles);
    QAbstractButton *boton = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (!boton) boton = w->findChild<QAbstractButton *>(QString::fromLatin1(c.boton));
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->toolTip().toStdString(), std::string(*ingles));
  }
}

// A warning worded by the program without a number: the definition file that could not be saved.
TEST_F(VentanasEnIngles, ElAvisoDelFicheroDeDefinicionNoGuardado) {
  LimpiaCajasMostradas();
  AvisaFicheroDefinicionNoGuardado(nullptr, "/sin/permiso/normas.dat");
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  const auto ingles = ObtenModuloIdioma()->BuscaTexto("FICHERO_DEFINICION_NO_GUARDADO");
  ASSERT_TRUE(ingles);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            FormateaC(std::string(*ingles).c_str(), "/sin/permiso/normas.dat"));
}

// Why a plan was not saved, in English: which measure is beyond the limit, with its value.
TEST_F(VentanasEnIngles, LaMedidaQueImpideGuardarElPlano) {
  Plano *plano = ObtenPlanoActual();
  const double antes = plano->vistaDerecha;
  plano->vistaDerecha = 2e15;
  const std::string texto = TextoFalloGuardaPlanoActual();
  plano->vistaDerecha = antes;
  const auto buscado = [](const char *nombre) {
    const auto t = ObtenModuloIdioma()->BuscaTexto(nombre);
    EXPECT_TRUE(t) << nombre;
    return t ? std::string(*t) : std::string();
  };
  EXPECT_EQ(texto, std::string(ObtenModuloIdioma()->BuscaCadena(79)) + "\n\n" +
                       FormateaC(buscado("PLANO_FUERA_DE_LIMITE").c_str(),
                                 buscado("PLANO_MEDIDA_VISTA").c_str(), 2e15, 1e15) +
                       "\n\n" + buscado("PLANO_VISTA_ACERQUE"));
  EXPECT_EQ(texto.rfind("The plan could not be saved correctly\n\n", 0), 0u) << texto;
  EXPECT_NE(texto.find("The view of the plan is 2e+15, beyond 1e+15 m"), std::string::npos) << texto;
}

// The marks of the projects listed that do not read or that a newer version wrote.
TEST_F(VentanasEnIngles, LasMarcasDeLosProyectosDannadosONuevos) {
  const fs::path carpeta = CarpetaPrueba() / "proyectos";
  EscribeFicheroPrueba(carpeta / "roto" / "PROY.DAT", "");
  const auto dannado = ObtenModuloIdioma()->BuscaTexto("PROYECTO_LISTA_DANNADO");
  ASSERT_TRUE(dannado);
  ASSERT_TRUE(ObtenModuloIdioma()->BuscaTexto("PROYECTO_LISTA_VERSION_NUEVA"));
  Lista *l = ListaProyectosDirectorio(carpeta);
  ASSERT_EQ(ListaObtenNumElementos(l), 1);
  EXPECT_EQ(std::string(ObtenNombreEntradaProyecto(ListaObtenElemento(l, 1))),
            "roto " + std::string(*dannado));
  ListaDestruye(l);
}

} // namespace
