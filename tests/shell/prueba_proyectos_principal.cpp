// The project commands of the main window (New, Open, Save, Save as, Delete and the folder
// chooser), the zones of the PROYECTO tab and the report cover frame, over the started program.
#include "shell/proyectos_principal_prueba.h"

#include "core/configuracion_general.h"
#include "core/fichero_proyecto.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "platform/dialogos_fichero.h"
#include "shell/form_lst_proys.h"
#include "planeditor/frame_lst_planos.h"
#include "shell/frame_portada_informe.h"
#include "calculation/gestor_sennalizacion.h"
#include "core/objetivo_iluminacion.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "objectives_ui/frame_todos_objs.h"
#include "core/comprueba_dir_escribible.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "database/ventana_mensajes_catalogo.h"
#include "products_ui/frame_prod_presel.h"
#include "platform/formato.h"
#include "comun/respeta_permisos_prueba.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractItemModel>
#include <QKeySequence>
#include <QTableView>
#include <QPlainTextEdit>
#include <QTest>

#include <cstring>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ProyectosPrincipal : public ProyectosPrincipalPrueba {
protected:
  // Folder dialogs answered in order; an empty path cancels.
  void RespondeCarpetas(std::vector<RespuestaDialogo> respuestas) {
    carpetas_ = std::move(respuestas);
    PonGanchoDialogo([this](const DialogoMostrado &) {
      if (carpetas_.empty()) return RespuestaDialogo{};
      RespuestaDialogo r = carpetas_.front();
      carpetas_.erase(carpetas_.begin());
      return r;
    });
  }
  // A saved project named `nombre` in {projects}/{carpeta}, made through Save as.
  void GuardaProyectoComo(const std::string &nombre, const std::string &carpeta) {
    ObtenProyecto()->nombre = nombre;
    RespondeCarpetas({{true, proyectos_.string(), carpeta}});
    ASSERT_TRUE(v().GuardarcomoProClick());
  }
  static fs::path Trabajo() { return ObtenDirTrabajo(); }
  static const CajaMensajeMostrada *Caja(const std::string &texto) {
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
      if (c.texto == texto) return &c;
    return nullptr;
  }

  std::vector<RespuestaDialogo> carpetas_;
};

} // namespace

TEST_F(ProyectosPrincipal, GuardarUnProyectoNuncaGuardadoVaAGuardarComoYLoEscribeEnLaCarpeta) {
  ObtenProyecto()->nombre = "Hospital";
  RespondeCarpetas({{true, proyectos_.string(), "Hospital"}});
  EXPECT_TRUE(v().GuardarProClick());
  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  EXPECT_EQ(ObtenDialogosMostrados()[0].tipo, TipoDialogo::CrearDirectorio);
  EXPECT_EQ(ObtenDialogosMostrados()[0].titulo, "Guardar Proyecto");
  EXPECT_EQ(ObtenDialogosMostrados()[0].nombrePorDefecto, "Hospital");
  EXPECT_TRUE(fs::exists(proyectos_ / "Hospital" / "PROY.DAT"));
  EXPECT_EQ(ObtenProyecto()->carpeta, "Hospital");
  EXPECT_EQ(ObtenProyecto()->modificado, 0);
  EXPECT_EQ(v().pnlIdentifProyedNombreDir->text().toStdString(), (proyectos_ / "Hospital").string());
  // Saved once, Save writes there without asking.
  LimpiaDialogosMostrados();
  ObtenProyecto()->descripcion = "segunda";
  EXPECT_TRUE(v().GuardarProClick());
  EXPECT_TRUE(ObtenDialogosMostrados().empty());
}

TEST_F(ProyectosPrincipal, UnaCarpetaQueYaExistePreguntaYNoVuelveAlElector) {
  fs::create_directories(proyectos_ / "Existe");
  ObtenProyecto()->nombre = "Obra";
  RespondeCarpetas({{true, proyectos_.string(), "Existe"}, {true, proyectos_.string(), "Nueva"}});
  Responde({IDNO});
  EXPECT_TRUE(v().GuardarcomoProClick());
  const std::string pregunta =
      "Ya existe el directorio:\n\n\"" + (proyectos_ / "Existe").string() +
      "\"\n\nNo guarda ningún proyecto de Orbel: el proyecto se guardará en él sin sustituir ninguno de sus "
      "ficheros, y los que tengan el nombre de uno del proyecto se conservarán con otro nombre.\n\n"
      "¿Desea guardar el proyecto en él?";
  const CajaMensajeMostrada *c = Caja(pregunta);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->tipo, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
  ASSERT_EQ(ObtenDialogosMostrados().size(), 2u);
  EXPECT_EQ(ObtenDialogosMostrados()[1].nombrePorDefecto, "Obra");
  EXPECT_FALSE(fs::exists(proyectos_ / "Existe" / "PROY.DAT"));
  EXPECT_TRUE(fs::exists(proyectos_ / "Nueva" / "PROY.DAT"));
}

TEST_F(ProyectosPrincipal, UnaCarpetaQueNoSePuedeCrearLoDiceYVuelveAlElector) {
  // A plain file where the parent folder should be: the folder cannot be made under it.
  const fs::path fichero = EscribeFicheroPrueba(proyectos_ / "no-es-carpeta", "x");
  ObtenProyecto()->nombre = "Obra";
  RespondeCarpetas({{true, fichero.string(), "Obra"}, {}});
  EXPECT_FALSE(v().GuardarcomoProClick());
  EXPECT_NE(Caja("No se puede crear el directorio:\n\n\"" + (fichero / "Obra").string() + "\""), nullptr)
      << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(ObtenDialogosMostrados().size(), 2u);
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
}

TEST_F(ProyectosPrincipal, UnaCarpetaDondeNoSePuedeEscribirLoDiceYElProyectoSigueModificado) {
  // A folder of the kernel's own that nobody, not even the administrator, can add files to.
  const fs::path soloLectura = "/proc/sys";
  if (!fs::is_directory(soloLectura)) GTEST_SKIP() << "no /proc/sys";
  ObtenProyecto()->nombre = "Obra";
  ObtenProyecto()->modificado = 1;
  // The folder is named inside its parent, as a project folder is.
  RespondeCarpetas({{true, soloLectura.parent_path().string(), soloLectura.filename().string()}});
  Responde({IDYES}); // the folder exists: overwrite it
  EXPECT_FALSE(v().GuardarcomoProClick());
  const std::string texto = "No se pudo salvar correctamente\n\nEl Directorio:\n\n\"" + soloLectura.string() +
                            "\"\n\nno es válido porque no se puede escribir en él";
  EXPECT_NE(Caja(texto), nullptr) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(ObtenProyecto()->modificado, 1);
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
}

TEST_F(ProyectosPrincipal, NuevoVaciaLaCarpetaDeTrabajoYRellenaLaPestana) {
  ObtenProyecto()->nombre = "Viejo";
  ObtenProyecto()->modificado = 1;
  v().InicializaPestanaProyecto();
  EscribeFicheroPrueba(Trabajo() / "sobra.pln", "x");
  Responde({IDNO}); // do not save the old project
  v().NuevoPro->trigger();
  EXPECT_EQ(ObtenCajasMostradas().front().texto,
            "El proyecto \"Viejo\" ha sido modificado\n¿ Desea grabarlo antes ?");
  EXPECT_FALSE(fs::exists(Trabajo() / "sobra.pln"));
  EXPECT_NE(ObtenProyecto()->nombre, "Viejo");
  EXPECT_EQ(v().pnlIdentifProyedNombre->text().toStdString(), ObtenProyecto()->nombre);
  EXPECT_EQ(v().pnlIdentifProyedNombreDir->text().toStdString(), "----------");
  EXPECT_EQ(v().ObtenPestanaActiva(), 0);
  EXPECT_EQ(v().frameLstPlanos1->NumFilas(), 0);
}

TEST_F(ProyectosPrincipal, AbrirListaLosProyectosOrdenadosYAbreElElegido) {
  GuardaProyectoComo("Beta", "beta");
  GuardaProyectoComo("Alfa", "alfa");
  Responde({IDNO});
  std::vector<std::string> listados;
  std::string titulo;
  AlAbrir<TFormLstProys>([&](TFormLstProys &d) {
    titulo = d.windowTitle().toStdString();
    for (int i = 0; i < d.lbxProys->count(); ++i)
      listados.push_back(d.lbxProys->item(i)->text().toStdString());
    d.lbxProys->setCurrentRow(1);
    d.bitbtAceptarClick();
  });
  v().AbrirPro->trigger();
  EXPECT_EQ(titulo, "Abrir Proyecto");
  EXPECT_EQ(listados, (std::vector<std::string>{"Alfa", "Beta"}));
  EXPECT_EQ(ObtenProyecto()->nombre, "Beta");
  EXPECT_EQ(ObtenProyecto()->carpeta, "beta");
  EXPECT_EQ(v().pnlIdentifProyedNombre->text().toStdString(), "Beta");
}

TEST_F(ProyectosPrincipal, ExplorarUnaCarpetaSinProyectoAvisaYNuevoDesdeElDialogoHaceUnProyectoNuevo) {
  const fs::path vacia = proyectos_ / "vacia";
  fs::create_directories(vacia);
  ObtenProyecto()->nombre = "Anterior";
  bool sigueAbierto = false;
  AlAbrir<TFormLstProys>([&](TFormLstProys &d) {
    PonGanchoDialogo([&](const DialogoMostrado &) { return RespuestaDialogo{true, vacia.string(), ""}; });
    d.bitbtExplorarClick();
    sigueAbierto = d.isVisible();
    d.bitbtProyNuevoClick();
  });
  v().AbrirProClick();
  EXPECT_TRUE(sigueAbierto);
  EXPECT_NE(Caja("No hay ningún Proyecto en el Directorio elegido:\n\n\" " + vacia.string() + " \""), nullptr)
      << ::testing::PrintToString(TextosCajas());
  EXPECT_NE(ObtenProyecto()->nombre, "Anterior");
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
}

TEST_F(ProyectosPrincipal, BorrarPreguntaYBorraLaCarpetaDelProyecto) {
  GuardaProyectoComo("Beta", "beta");
  ASSERT_TRUE(fs::exists(proyectos_ / "beta"));
  for (int respuesta : {IDNO, IDYES}) {
    LimpiaCajasMostradas();
    Responde({respuesta});
    std::string titulo;
    AlAbrir<TFormLstProys>([&](TFormLstProys &d) {
      titulo = d.windowTitle().toStdString();
      EXPECT_FALSE(d.bitbtProyNuevo->isVisible());
      d.bitbtAceptarClick();
    });
    v().BorrarPro->trigger();
    EXPECT_EQ(titulo, "Borrar Proyecto");
    EXPECT_NE(Caja("¿Quiere borrar el Proyecto:\n\n\"Beta\" ?"), nullptr);
    EXPECT_EQ(fs::exists(proyectos_ / "beta"), respuesta == IDNO);
  }
}

TEST_F(ProyectosPrincipal, ModificarUnaZonaPoneElBordeYDesactivaLasOtras) {
  v().pnlIdentifProybitbtModif->click();
  EXPECT_TRUE(v().EditandoZonaEnPestanaProyecto());
  EXPECT_TRUE(v().shBorde->isVisible());
  const QRect zona = v().pnlIdentifProyDatos->geometry();
  EXPECT_EQ(v().shBorde->geometry(), zona.adjusted(-3, -3, 3, 3));
  EXPECT_EQ(v().shBorde->palette().color(QPalette::Window), QColor(255, 86, 30));
  EXPECT_FALSE(v().framePortadaInforme1->bitbtModif->isEnabled());
  EXPECT_FALSE(v().frameLstPlanos1->bitbtNuevo->isEnabled());
  EXPECT_FALSE(v().pnlIdentifProyedNombre->isReadOnly());
  // Cancelar puts the project's texts back.
  v().pnlIdentifProyedNombre->setText("Tecleado");
  v().pnlIdentifProybitbtCancelar->click();
  EXPECT_EQ(v().pnlIdentifProyedNombre->text().toStdString(), ObtenProyecto()->nombre);
  EXPECT_FALSE(v().shBorde->isVisible());
  EXPECT_TRUE(v().framePortadaInforme1->bitbtModif->isEnabled());
  EXPECT_TRUE(v().frameLstPlanos1->bitbtNuevo->isEnabled());

  // The designer zone frames its own panel.
  v().framePortadaInforme1->bitbtModif->click();
  EXPECT_EQ(v().shBorde->geometry(), v().pnlProyectistaDatos->geometry().adjusted(-3, -3, 3, 3));
  EXPECT_FALSE(v().pnlIdentifProybitbtModif->isEnabled());
  v().framePortadaInforme1->bitbtCancelar->click();
  EXPECT_FALSE(v().EditandoZonaEnPestanaProyecto());
}

TEST_F(ProyectosPrincipal, UnaOrdenDeProyectoConUnaZonaEnEdicionPreguntaYSoloSigueSiSeGuardo) {
  ObtenProyecto()->nombre = "Obra";
  v().InicializaPestanaProyecto();
  EscribeFicheroPrueba(Trabajo() / "sigue.pln", "x");
  v().pnlIdentifProybitbtModif->click();
  v().pnlIdentifProyedNombre->setText("Obra nueva");
  // Cancel abandons the command and keeps the zone in edit.
  Responde({IDCANCEL});
  v().NuevoProClick();
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(ObtenCajasMostradas().back().texto,
            "Estaba realizando cambios en el apartado:\n IDENTIFICACIÓN \n\n ¿Desea guardarlos?");
  EXPECT_EQ(ObtenCajasMostradas().back().tipo, static_cast<uint32_t>(MB_YESNOCANCEL | MB_ICONQUESTION));
  EXPECT_TRUE(v().EditandoZonaEnPestanaProyecto());
  // Yes keeps the texts, then the save of a never-saved project asks for a folder; cancelling it
  // abandons New: the project and its working folder stay.
  Responde({IDYES});
  RespondeCarpetas({});
  v().NuevoProClick();
  EXPECT_FALSE(v().EditandoZonaEnPestanaProyecto());
  EXPECT_EQ(ObtenProyecto()->nombre, "Obra nueva");
  EXPECT_TRUE(fs::exists(Trabajo() / "sigue.pln"));
  EXPECT_EQ(ObtenDialogosMostrados().size(), 1u);
  // No drops the texts; the save then goes to the chosen folder and New goes on.
  v().pnlIdentifProybitbtModif->click();
  v().pnlIdentifProyedNombre->setText("Descartado");
  Responde({IDNO});
  RespondeCarpetas({{true, proyectos_.string(), "obra"}});
  v().NuevoProClick();
  EXPECT_TRUE(fs::exists(proyectos_ / "obra" / "PROY.DAT"));
  Proyecto guardado;
  ASSERT_EQ(CargaProyecto(proyectos_ / "obra" / "PROY.DAT", &guardado), CARGA_PROYECTO_OK);
  EXPECT_EQ(guardado.nombre, "Obra nueva");
  LiberaContenidoProyecto(&guardado);
  EXPECT_FALSE(fs::exists(Trabajo() / "sigue.pln"));
}

// ---- Report cover frame

namespace {

class PortadaInforme : public ProyectosPrincipalPrueba {
protected:
  void SetUp() override {
    ProyectosPrincipalPrueba::SetUp();
    carpeta_ = CarpetaPrueba() / "logos";
    fs::create_directories(carpeta_);
  }
  static void EscribeImagen(const fs::path &ruta, const char *formato, QColor color) {
    QImage i(40, 20, QImage::Format_RGB32);
    i.fill(color);
    ASSERT_TRUE(i.save(QString::fromStdString(ruta.string()), formato));
  }
  // The frame shown over a designer record and the logo folder.
  TFramePortadaInforme &Frame() {
    frame_ = std::make_unique<TFramePortadaInforme>();
    Proyectista *p = CreaProyectista("Ana", "Luz SA", "Calle 1", "Burgos", "900", "901", "ana@luz.es");
    frame_->MuestraProyectista(p, carpeta_);
    LiberaProyectista(p);
    return *frame_;
  }
  void EligeFichero(const fs::path &ruta) {
    PonGanchoDialogo([ruta](const DialogoMostrado &) { return RespuestaDialogo{true, ruta.string(), ""}; });
  }
  static std::vector<std::string> FicherosDe(const fs::path &carpeta) {
    std::vector<std::string> r;
    for (const auto &e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

  fs::path carpeta_;
  std::unique_ptr<TFramePortadaInforme> frame_;
};

} // namespace

TEST_F(PortadaInforme, CancelarDevuelveTextosYLogo) {
  EscribeImagen(carpeta_ / "proyectista.bmp", "BMP", Qt::red);
  TFramePortadaInforme &f = Frame();
  EXPECT_TRUE(f.HayImagenLogo());
  EXPECT_TRUE(f.edProyectista->isReadOnly());
  f.bitbtModifClick();
  EXPECT_FALSE(f.edProyectista->isReadOnly());
  EXPECT_FALSE(f.bitbtModif->isVisibleTo(&f));
  f.edEmpresa->setText("Otra");
  f.bitbtBorrarLogoClick();
  EXPECT_FALSE(f.HayImagenLogo());
  f.bitbtCancelarClick();
  EXPECT_EQ(f.edEmpresa->text().toStdString(), "Luz SA");
  EXPECT_TRUE(f.HayImagenLogo());
  EXPECT_TRUE(f.edEmpresa->isReadOnly());
  EXPECT_EQ(FicherosDe(carpeta_), (std::vector<std::string>{"proyectista.bmp"}));
}

TEST_F(PortadaInforme, UnLogoJPEGSeGuardaConSuExtensionYLosDemasSeVan) {
  for (const char *nombre : {"foto.jpg", "FOTO.JPEG"}) {
    SCOPED_TRACE(nombre);
    fs::remove_all(carpeta_);
    fs::create_directories(carpeta_);
    EscribeImagen(carpeta_ / "proyectista.bmp", "BMP", Qt::red);
    EscribeFicheroPrueba(carpeta_ / "proyectista.wmf", "viejo");
    const fs::path elegido = CarpetaPrueba() / nombre;
    EscribeImagen(elegido, "JPEG", Qt::blue);
    TFramePortadaInforme &f = Frame();
    f.bitbtModifClick();
    EligeFichero(elegido);
    f.bitbtCambiarLogoClick();
    ASSERT_TRUE(f.HayImagenLogo());
    EXPECT_EQ(f.GuardaEnProyecto(), 0);
    f.bitbtAceptarClick();
    const std::string esperado = std::string(nombre) == "foto.jpg" ? "proyectista.jpg" : "proyectista.jpeg";
    EXPECT_EQ(FicherosDe(carpeta_), (std::vector<std::string>{esperado}));
    EXPECT_EQ(fs::file_size(carpeta_ / esperado), fs::file_size(elegido));
    EXPECT_EQ(ObtenProyecto()->proyectista->empresa, "Luz SA");
    EXPECT_EQ(ObtenProyecto()->modificado, 1);
  }
}

TEST_F(PortadaInforme, UnaImagenIlegibleNoSeTomaYElLogoAnteriorSeQueda) {
  EscribeImagen(carpeta_ / "proyectista.bmp", "BMP", Qt::red);
  const fs::path roto = EscribeFicheroPrueba(CarpetaPrueba() / "roto.jpg", "esto no es una imagen");
  TFramePortadaInforme &f = Frame();
  f.bitbtModifClick();
  EligeFichero(roto);
  f.bitbtCambiarLogoClick();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Formato de fichero no válido.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ERROR");
  EXPECT_TRUE(f.HayImagenLogo());
  EXPECT_FALSE(f.ObtenFicheroLogoNuevo().has_value());
  EXPECT_EQ(f.GuardaEnProyecto(), 0);
  EXPECT_EQ(FicherosDe(carpeta_), (std::vector<std::string>{"proyectista.bmp"}));
  // A picture of a format that is no logo format keeps the old logo too.
  const fs::path png = CarpetaPrueba() / "dibujo.png";
  EscribeImagen(png, "PNG", Qt::green);
  EligeFichero(png);
  f.bitbtCambiarLogoClick();
  EXPECT_TRUE(f.HayImagenLogo());
  EXPECT_EQ(f.GuardaEnProyecto(), -1);
  EXPECT_EQ(ObtenCajasMostradas().back().texto, "Formato de fichero no válido.");
  EXPECT_EQ(FicherosDe(carpeta_), (std::vector<std::string>{"proyectista.bmp"}));
}

TEST_F(PortadaInforme, BorrarElLogoYAceptarQuitaLosFicherosDeLogo) {
  EscribeImagen(carpeta_ / "proyectista.jpg", "JPEG", Qt::red);
  EscribeImagen(carpeta_ / "proyectista.bmp", "BMP", Qt::red);
  TFramePortadaInforme &f = Frame();
  EXPECT_EQ(f.ObtenFicheroLogo()->filename(), "proyectista.jpg");
  f.bitbtModifClick();
  f.bitbtBorrarLogoClick();
  EXPECT_FALSE(f.bitbtBorrarLogo->isEnabled());
  EXPECT_EQ(f.GuardaEnProyecto(), 0);
  EXPECT_TRUE(FicherosDe(carpeta_).empty());
}

// ---- The objectives zone and the keys of the zones

namespace {

class ZonasProyecto : public ProyectosPrincipal {
protected:
  void SetUp() override {
    ProyectosPrincipal::SetUp();
    // A project saved once: accepting a zone saves it without asking for a folder.
    ObtenProyecto()->nombre = "Obra";
    RespondeCarpetas({{true, proyectos_.string(), "obra"}});
    ASSERT_TRUE(v().GuardarcomoProClick());
    if (!ObtenProyecto()->objetivo) ObtenProyecto()->objetivo = CreaObjetivoIluminacionPorDefecto();
    ObtenProyecto()->objetivo->iluminanciaPuntosSeguridad = 5.0;
    v().InicializaPestanaProyecto();
    LimpiaCajasMostradas();
  }
  TFrameTodosObjs &Objetivos() { return *v().FrameTodosObjs1; }
  TFrameObj &Iluminacion() { return *v().FrameTodosObjs1->FrameObjIlum; }
  // The lighting objective as written in the project's folder.
  double LuxesPuntosSeguridadGuardados() {
    Proyecto guardado;
    EXPECT_EQ(CargaProyecto(proyectos_ / "obra" / "PROY.DAT", &guardado), CARGA_PROYECTO_OK);
    const double luxes = guardado.objetivo ? guardado.objetivo->iluminanciaPuntosSeguridad : -99.0;
    LiberaContenidoProyecto(&guardado);
    return luxes;
  }
  static void Escribe(QLineEdit *e, const char *texto) {
    e->clear();
    QTest::keyClicks(e, QString::fromUtf8(texto));
  }
  // The project has signage: the objectives zone offers its signage tab.
  void ActivaSennalizacion() {
    Proyecto *p = ObtenProyecto();
    if (!p->sennalizacion) p->sennalizacion = CreaIndicadorSennalizacion(1);
    p->sennalizacion->activo = 1;
    if (!p->catalogo) p->catalogo = CreaInfoCatalogo("EUR_710", "Catálogo", "EUR", 2, 1, 0);
    p->catalogo->usaTablasSennalizacion = 1;
    v().InicializaPestanaProyecto();
  }
};

} // namespace

TEST_F(ZonasProyecto, LaZonaDeObjetivosEnmarcaSuPanelYSoloGuardaUnValorAceptado) {
  QTest::mouseClick(Iluminacion().bitbtModif, Qt::LeftButton);
  EXPECT_TRUE(v().EditandoZonaEnPestanaProyecto());
  EXPECT_EQ(v().TituloZonaEditadaEnPestanaProyecto(),
            std::optional<std::string>("OBJETIVOS LUMÍNICOS (Iluminación)"));
  EXPECT_TRUE(v().shBorde->isVisible());
  EXPECT_EQ(v().shBorde->geometry(), v().pnlObjDatos->geometry().adjusted(-3, -3, 3, 3));
  EXPECT_FALSE(Objetivos().BordeIluminacionVisible()); // one border: the zone's
  for (QWidget *otro : std::initializer_list<QWidget *>{
           v().pnlIdentifProybitbtModif, v().framePortadaInforme1->bitbtModif,
           v().frameLstPlanos1->bitbtNuevo, Objetivos().FrameObjSenal->bitbtModif})
    EXPECT_FALSE(otro->isEnabled()) << otro->objectName().toStdString();

  // A refused value: the frame says so and stays in edit; nothing reaches the project or its file.
  Escribe(Iluminacion().edLxPSeguridad, "12");
  Escribe(Iluminacion().edAltura1, "");
  QTest::mouseClick(Iluminacion().bitbtAceptar, Qt::LeftButton);
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(ObtenCajasMostradas().back().texto, TextoCadena(990));
  EXPECT_TRUE(v().EditandoZonaEnPestanaProyecto());
  EXPECT_TRUE(v().shBorde->isVisible());
  EXPECT_EQ(ObtenProyecto()->objetivo->iluminanciaPuntosSeguridad, 5.0);
  EXPECT_EQ(LuxesPuntosSeguridadGuardados(), 5.0);

  // Accepted: stored in the project and the project saved in its folder; the zones come back, and
  // the current plan, which follows the project, takes the objective.
  ObtenPlanoActual()->sigueObjetivoProyecto = 1;
  Escribe(Iluminacion().edAltura1, "0.85");
  QTest::mouseClick(Iluminacion().bitbtAceptar, Qt::LeftButton);
  EXPECT_FALSE(v().EditandoZonaEnPestanaProyecto());
  EXPECT_FALSE(v().shBorde->isVisible());
  EXPECT_TRUE(v().pnlIdentifProybitbtModif->isEnabled());
  EXPECT_TRUE(v().frameLstPlanos1->bitbtNuevo->isEnabled());
  EXPECT_EQ(ObtenProyecto()->objetivo->iluminanciaPuntosSeguridad, 12.0);
  EXPECT_EQ(LuxesPuntosSeguridadGuardados(), 12.0);
  EXPECT_EQ(ObtenProyecto()->modificado, 0);
  ASSERT_NE(ObtenPlanoActual()->objetivo, nullptr);
  EXPECT_EQ(ObtenPlanoActual()->objetivo->iluminanciaPuntosSeguridad, 12.0);
}

// The signage tab follows the project's signage when the catalogue link reports a change of
// catalogue.
TEST_F(ZonasProyecto, LaPestanaDeSennalizacionSigueAlCambioDeCatalogo) {
  EXPECT_FALSE(Objetivos().EsPestanaVisible(TFrameTodosObjs::kPestanaSennalizacion));
  Proyecto *p = ObtenProyecto();
  if (!p->sennalizacion) p->sennalizacion = CreaIndicadorSennalizacion(1);
  p->sennalizacion->activo = 1;
  if (!p->catalogo) p->catalogo = CreaInfoCatalogo("EUR_710", "Catálogo", "EUR", 2, 1, 0);
  for (const uint16_t tablas : {1, 0}) {
    SCOPED_TRACE(tablas);
    p->catalogo->usaTablasSennalizacion = tablas;
    ObtenAccionesVentanaMensajes().actualizaTrasCambioCatalogo();
    EXPECT_EQ(Objetivos().EsPestanaVisible(TFrameTodosObjs::kPestanaSennalizacion), tablas == 1);
  }
}

// Enter accepts and Escape cancels whichever zone is in edit, pressed in the field just typed in.
TEST_F(ZonasProyecto, EnterAceptaYEscapeCancelaLaZonaEnEdicion) {
  struct Zona {
    const char *nombre;
    std::function<QLineEdit *()> editaCampo; // enters edit, gives the field to type in
    std::function<std::string()> valorProyecto;
  };
  const Zona zonas[] = {
      {"identificación",
       [&] {
         v().pnlIdentifProybitbtModif->click();
         return v().pnlIdentifProyedNombre;
       },
       [] { return ObtenProyecto()->nombre; }},
      {"proyectado por",
       [&] {
         v().framePortadaInforme1->bitbtModif->click();
         return v().framePortadaInforme1->edEmpresa;
       },
       [] { return ObtenProyecto()->proyectista ? ObtenProyecto()->proyectista->empresa : std::string(); }},
      {"objetivos",
       [&] {
         Iluminacion().bitbtModif->click();
         return Iluminacion().edLxPSeguridad;
       },
       [] { return FormateaC("%.0lf", ObtenProyecto()->objetivo->iluminanciaPuntosSeguridad); }},
  };
  for (const Zona &zona : zonas) {
    for (const int tecla : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(std::string(zona.nombre) + " " + QKeySequence(tecla).toString().toStdString());
      const std::string antes = zona.valorProyecto();
      QLineEdit *campo = zona.editaCampo();
      ASSERT_TRUE(v().EditandoZonaEnPestanaProyecto());
      const std::string tecleado = antes == "7" ? "8" : "7";
      Escribe(campo, tecleado.c_str());
      QTest::keyClick(campo, static_cast<Qt::Key>(tecla));
      EXPECT_FALSE(v().EditandoZonaEnPestanaProyecto());
      EXPECT_FALSE(v().shBorde->isVisible());
      const bool acepta = tecla != Qt::Key_Escape;
      EXPECT_EQ(zona.valorProyecto(), acepta ? tecleado : antes);
      EXPECT_EQ(campo->text().toStdString().substr(0, 1), (acepta ? tecleado : antes).substr(0, 1));
      EXPECT_EQ(ObtenProyecto()->modificado, 0); // accepted: saved; cancelled: nothing to save
    }
  }
  // With the signage tab in edit the keys reach the signage frame, not the lighting one.
  ActivaSennalizacion();
  ASSERT_TRUE(Objetivos().CambiaPestana(TFrameTodosObjs::kPestanaSennalizacion));
  for (const int tecla : {Qt::Key_Escape, Qt::Key_Return}) {
    Objetivos().FrameObjSenal->bitbtModif->click();
    ASSERT_TRUE(v().EditandoZonaEnPestanaProyecto());
    QTest::keyClick(Objetivos().FrameObjSenal->edDistMaxSennales, static_cast<Qt::Key>(tecla));
    EXPECT_FALSE(Objetivos().FrameObjSenal->EstaEditando()) << tecla;
    EXPECT_FALSE(v().EditandoZonaEnPestanaProyecto()) << tecla;
  }
  // With no zone in edit the keys change nothing.
  const std::string nombre = ObtenProyecto()->nombre;
  QTest::keyClick(v().pnlIdentifProyedNombre, Qt::Key_Return);
  EXPECT_FALSE(v().EditandoZonaEnPestanaProyecto());
  EXPECT_EQ(ObtenProyecto()->nombre, nombre);
}

// The zone question (1267) names the objectives page in edit; Yes stores the objective, No drops it,
// Cancel abandons the command. A refused value abandons it too: the frame stays in edit.
TEST_F(ZonasProyecto, LaPreguntaDeZonaCubreLosObjetivos) {
  const struct {
    int respuesta;
    const char *altura; // the plane height typed: empty is refused
    bool guardado;      // the command (Save) went on
    double luxes;       // the project's objective afterwards
    bool enEdicion;
  } casos[] = {
      {IDYES, "0.85", true, 12.0, false},
      {IDNO, "0.85", true, 5.0, false},
      {IDCANCEL, "0.85", false, 5.0, true},
      {IDYES, "", false, 5.0, true},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.respuesta);
    ObtenProyecto()->objetivo->iluminanciaPuntosSeguridad = 5.0;
    v().InicializaPestanaProyecto();
    LimpiaCajasMostradas();
    Iluminacion().bitbtModif->click();
    Escribe(Iluminacion().edLxPSeguridad, "12");
    Escribe(Iluminacion().edAltura1, c.altura);
    Responde({c.respuesta});
    EXPECT_EQ(v().GuardarProClick(), c.guardado);
    ASSERT_FALSE(ObtenCajasMostradas().empty());
    EXPECT_EQ(ObtenCajasMostradas().front().texto, "Estaba realizando cambios en el apartado:\n OBJETIVOS "
                                                   "LUMÍNICOS (Iluminación) \n\n ¿Desea guardarlos?");
    EXPECT_EQ(ObtenProyecto()->objetivo->iluminanciaPuntosSeguridad, c.luxes);
    EXPECT_EQ(v().EditandoZonaEnPestanaProyecto(), c.enEdicion);
    EXPECT_EQ(v().shBorde->isVisible(), c.enEdicion);
    if (c.guardado) {
      EXPECT_EQ(LuxesPuntosSeguridadGuardados(), c.luxes);
    }
    if (c.respuesta == IDNO) {
      EXPECT_EQ(Iluminacion().edLxPSeguridad->text().toStdString(), "5.00");
    }
    if (c.enEdicion) Iluminacion().bitbtCancelar->click();
  }
}

// ---- Opening a project whose folder takes no new file

// A project opened from a folder where no file can be written is opened all the same, with the
// warning that its changes will not be saved there (319); a writable folder gives no warning.
TEST_F(ProyectosPrincipal, AbrirDesdeUnaCarpetaSinEscrituraAvisaYAbre) {
  GuardaProyectoComo("Archivo", "archivo");
  const fs::path carpeta = proyectos_ / "archivo";
  const std::string aviso = "No se guardarán los cambios en el Proyecto:\n\n\"Archivo\"";
  for (const bool soloLectura : {false, true}) {
    SCOPED_TRACE(soloLectura);
    fs::permissions(carpeta,
                    soloLectura ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
    Responde({IDNO}); // a project left modified is not saved
    v().NuevoProClick();
    respuestas_.clear();
    ASSERT_NE(ObtenProyecto()->nombre, "Archivo");
    LimpiaCajasMostradas();
    {
      RespetaPermisos permisos;
      if (soloLectura && CompruebaDirEscribible(carpeta) != DIR_FALLO_FICHERO) {
        fs::permissions(carpeta, fs::perms::owner_all);
        GTEST_SKIP() << "this process writes into read-only folders";
      }
      AlAbrir<TFormLstProys>([&](TFormLstProys &d) {
        for (int i = 0; i < d.lbxProys->count(); ++i)
          if (d.lbxProys->item(i)->text() == QStringLiteral("Archivo")) d.lbxProys->setCurrentRow(i);
        d.bitbtAceptarClick();
      });
      v().AbrirProClick();
    }
    fs::permissions(carpeta, fs::perms::owner_all);
    EXPECT_EQ(ObtenProyecto()->nombre, "Archivo");
    EXPECT_EQ(ObtenProyecto()->carpeta, "archivo");
    EXPECT_EQ(v().pnlIdentifProyedNombre->text().toStdString(), "Archivo");
    const CajaMensajeMostrada *c = Caja(aviso);
    EXPECT_EQ(c != nullptr, soloLectura) << ::testing::PrintToString(TextosCajas());
    if (c) {
      EXPECT_EQ(c->titulo, "Gestor de Proyectos");
      EXPECT_EQ(c->tipo, static_cast<uint32_t>(MB_OK));
    }
  }
}

// New refills the products grid from the new project: the old project's products go from it.
TEST_F(ProyectosPrincipal, NuevoVaciaLaListaDeProductos) {
  ASSERT_NE(ModuloDatosOLEDB, nullptr);
  ModuloDatosOLEDB->ConexionMDB.Ejecuta(
      "INSERT INTO PRODUCTOS (Referencia, TipoDpOrbel, Utilizados, NoUbicados) VALUES ('LUZ', 0, 0, 0)", {});
  ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
  v().ActualizaGrids();
  ASSERT_EQ(v().frameProdPresel1->dbgProductos->model()->rowCount(), 1);
  Responde({IDNO}); // the old project is not saved
  v().NuevoProClick();
  EXPECT_EQ(v().frameProdPresel1->dbgProductos->model()->rowCount(), 0);
}

// ---- Damaged projects and files, and saves that cannot be made

namespace {

// What is left of a project file: its first half.
void CortaALaMitad(const fs::path &fichero) {
  const std::string bytes = LeeFicheroPrueba(fichero);
  EscribeFicheroPrueba(fichero, bytes.substr(0, bytes.size() / 2));
}

// The project file of a newer version of the program (its oldest reader date set to 2999).
void HazDeVersionNueva(const fs::path &fichero) {
  std::string bytes = LeeFicheroPrueba(fichero);
  bytes.replace(32, 8, "29990101");
  EscribeFicheroPrueba(fichero, bytes);
}

} // namespace

// A project whose file does not read, or that a newer version wrote, stays in the open dialog,
// marked; opening it gives the program's own messages.
TEST_F(ProyectosPrincipal, LosProyectosDannadosONuevosSeListanMarcadosYAlAbrirseSeAvisa) {
  GuardaProyectoComo("Alfa", "alfa");
  GuardaProyectoComo("Beta", "beta");
  GuardaProyectoComo("Gamma", "gamma");
  CortaALaMitad(proyectos_ / "beta" / "PROY.DAT");
  HazDeVersionNueva(proyectos_ / "gamma" / "PROY.DAT");
  v().NuevoProClick();
  std::vector<std::string> listados;
  const auto abre = [&](const char *texto) {
    LimpiaCajasMostradas();
    AlAbrir<TFormLstProys>([&listados, texto](TFormLstProys &d) {
      listados.clear();
      for (int i = 0; i < d.lbxProys->count(); ++i) {
        listados.push_back(d.lbxProys->item(i)->text().toStdString());
        if (listados.back() == texto) d.lbxProys->setCurrentRow(i);
      }
      d.bitbtAceptarClick();
    });
    v().AbrirProClick();
  };

  abre("beta (dañado)");
  std::sort(listados.begin(), listados.end());
  EXPECT_EQ(listados, (std::vector<std::string>{"Alfa", "Gamma (versión más reciente)", "beta (dañado)"}));
  EXPECT_EQ(TextosCajas(),
            std::vector<std::string>{
                "Error abriendo el Proyecto:\n\n \" beta \".\n\nOrbel ha generado un Proyecto Nuevo."});
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());

  // The newer project: the program's question; No leaves it closed, Yes opens it.
  for (const int respuesta : {IDNO, IDYES}) {
    SCOPED_TRACE(respuesta);
    Responde({respuesta});
    abre("Gamma (versión más reciente)");
    ASSERT_FALSE(ObtenCajasMostradas().empty());
    EXPECT_EQ(ObtenCajasMostradas()[0].texto.rfind("Los ficheros son incompatibles:\n PROY.DAT", 0), 0u)
        << ::testing::PrintToString(TextosCajas());
    EXPECT_EQ(ObtenProyecto()->carpeta, respuesta == IDYES ? "gamma" : "");
    EXPECT_EQ(ObtenProyecto()->nombre == "Gamma", respuesta == IDYES);
  }
}

// A project database that does not open gives the program's message only, in its language.
TEST_F(ProyectosPrincipal, UnaBaseDeDatosDannadaSoloDaElMensajeDelPrograma) {
  GuardaProyectoComo("Delta", "delta");
  const fs::path base = proyectos_ / "delta" / "proyecto.mdb";
  EscribeFicheroPrueba(base, std::string(static_cast<size_t>(fs::file_size(base)), 'x'));
  v().NuevoProClick();
  LimpiaCajasMostradas();
  AlAbrir<TFormLstProys>([](TFormLstProys &d) {
    for (int i = 0; i < d.lbxProys->count(); ++i)
      if (d.lbxProys->item(i)->text() == QStringLiteral("Delta")) d.lbxProys->setCurrentRow(i);
    d.bitbtAceptarClick();
  });
  v().AbrirProClick();
  EXPECT_EQ(TextosCajas(),
            std::vector<std::string>{
                "Error abriendo el Proyecto:\n\n \" delta \".\n\nOrbel ha generado un Proyecto Nuevo."});
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
}

// A projects folder where nothing can be written: the save writes only inside the project's own
// folder, so Save and Save as over it land. When the project's folder has gone (moved away
// meanwhile) and a new one cannot be made there, the save says which folder and why, and nothing
// is left beside the project.
TEST_F(ProyectosPrincipal, UnaCarpetaDeProyectosSinEscrituraDiceLaCarpetaYLaCausa) {
  GuardaProyectoComo("Obra", "obra");
  const std::string texto = "No se pudo salvar correctamente\n\nEl Directorio:\n\n\"" + proyectos_.string() +
                            "\"\n\nno es válido porque no se puede escribir en él\n\n"
                            "No hay permiso para leer o escribir en el fichero o la carpeta.";
  fs::permissions(proyectos_, fs::perms::owner_read | fs::perms::owner_exec);
  for (const bool como : {false, true}) {
    SCOPED_TRACE(como);
    ObtenProyecto()->descripcion = como ? "segunda" : "primera";
    ObtenProyecto()->modificado = 1;
    LimpiaCajasMostradas();
    bool guardado = false;
    {
      RespetaPermisos permisos;
      if (CompruebaDirEscribible(proyectos_) != DIR_FALLO_FICHERO) {
        fs::permissions(proyectos_, fs::perms::owner_all);
        GTEST_SKIP() << "this process writes into read-only folders";
      }
      if (como) {
        RespondeCarpetas({{true, proyectos_.string(), "obra"}});
        Responde({IDYES}); // the folder exists: overwrite it
        guardado = v().GuardarcomoProClick();
      } else {
        guardado = v().GuardarProClick();
      }
    }
    EXPECT_TRUE(guardado) << ::testing::PrintToString(TextosCajas());
    EXPECT_EQ(ObtenProyecto()->modificado, 0);
  }

  // The project's folder moved away: Save cannot make it again in the read-only projects folder.
  fs::permissions(proyectos_, fs::perms::owner_all);
  const fs::path movida = CarpetaPrueba() / "obra movida";
  fs::rename(proyectos_ / "obra", movida);
  fs::permissions(proyectos_, fs::perms::owner_read | fs::perms::owner_exec);
  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  bool guardado = true;
  {
    RespetaPermisos permisos;
    guardado = v().GuardarProClick();
  }
  EXPECT_FALSE(guardado);
  const CajaMensajeMostrada *c = Caja(texto);
  EXPECT_NE(c, nullptr) << ::testing::PrintToString(TextosCajas());
  if (c) {
    EXPECT_EQ(c->titulo, "Gestor de Proyectos");
  }
  EXPECT_EQ(ObtenProyecto()->modificado, 1);
  fs::permissions(proyectos_, fs::perms::owner_all);
  // Nothing of the failed save is left in the projects folder.
  std::vector<std::string> hay;
  for (const auto &e : fs::directory_iterator(proyectos_)) hay.push_back(e.path().filename().string());
  EXPECT_EQ(hay, std::vector<std::string>{});
}

// The logo cannot be put in place under its own name: the old logo stays, and the user is told.
TEST_F(PortadaInforme, UnLogoQueNoSePuedePonerEnSuSitioDejaElAnteriorYSeDice) {
  EscribeImagen(carpeta_ / "proyectista.bmp", "BMP", Qt::red);
  // A folder holds the new logo's name.
  fs::create_directories(carpeta_ / "proyectista.jpg" / "ocupado");
  const fs::path elegido = CarpetaPrueba() / "foto.jpg";
  EscribeImagen(elegido, "JPEG", Qt::blue);
  TFramePortadaInforme &f = Frame();
  f.bitbtModifClick();
  EligeFichero(elegido);
  f.bitbtCambiarLogoClick();
  LimpiaCajasMostradas();
  EXPECT_EQ(f.GuardaEnConfiguracion(), -1);
  EXPECT_EQ(FicherosDe(carpeta_), (std::vector<std::string>{"proyectista.bmp", "proyectista.jpg"}));
  EXPECT_TRUE(fs::is_regular_file(carpeta_ / "proyectista.bmp"));
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(ObtenCajasMostradas()[0].texto.rfind(
                "No se ha podido guardar el logotipo en:\n " + carpeta_.string() + "\n\n", 0),
            0u)
      << ObtenCajasMostradas()[0].texto;
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ERROR");
  // The frame shows the logo that stayed.
  ASSERT_TRUE(f.ObtenFicheroLogo().has_value());
  EXPECT_EQ(f.ObtenFicheroLogo()->filename(), "proyectista.bmp");
  EXPECT_FALSE(f.ObtenFicheroLogoNuevo().has_value());
  EXPECT_TRUE(f.HayImagenLogo());
}

// The designer's details that their file cannot keep: said, and kept for this run.
TEST_F(PortadaInforme, UnosDatosDelProyectistaQueNoSeEscribenSeDicen) {
  const fs::path fichero = ObtenFicheroProyectista();
  fs::remove(fichero);
  fs::create_directories(fichero / "ocupado"); // a folder holds the file's name
  TFramePortadaInforme &f = Frame();
  f.bitbtModifClick();
  f.edEmpresa->setText("Otra SA");
  LimpiaCajasMostradas();
  EXPECT_EQ(f.GuardaEnConfiguracion(), 0);
  f.bitbtAceptarClick();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "No se ha podido guardar el fichero:\n " + fichero.string() +
                                                "\n\nEl cambio se mantiene hasta que se cierre el programa.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ERROR");
  EXPECT_EQ(ObtenConfiguracionGeneral()->proyectista->empresa, "Otra SA");
  fs::remove_all(fichero);
}
