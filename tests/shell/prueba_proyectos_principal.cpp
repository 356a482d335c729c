// The project commands of the main window (New, Open, Save, Save as, Delete and the folder
// chooser), the zones of the PROYECTO tab and the report cover frame, over the started program.
#include "shell/proyectos_principal_prueba.h"

#include "core/configuracion_general.h"
#include "core/fichero_proyecto.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "platform/dialogos_fichero.h"
#include "shell/form_lst_proys.h"
#include "shell/frame_lst_planos.h"
#include "shell/frame_portada_informe.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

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
      "Ya existe el directorio:\n\n\"" + (proyectos_ / "Existe").string() + "\"\n\n¿Desea sobreescribirlo?";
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
  RespondeCarpetas({{true, soloLectura.string(), ""}});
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
