// Shows the main window over a small sample plan, so that it can be looked at and photographed:
//   orbel-muestra-ventana [proyecto | planos 1|2|3 | plegado 1|2|3 | presupuesto | acerca | travenio |
//                          calculo | tabla | resumen | calcular] [anchura altura]
// "planos" opens the PLANOS tab with the work area in that mode (1 plan geometry, 2 products,
// 3 results), "plegado" the same with the plan search panel folded; "calculo" the results mode after a
// calculation of the sample plan lit by two luminaires, "tabla" and "resumen" the same with the results
// table or the signage summary over it; "calcular" the results mode of the plan lit by five luminaires
// recorded in a project database, not calculated, at the finest cell size (the longest calculation of the plan, to be stopped with Esc); the last three open the budget format dialog or an about box over the window. The window stays until it is closed. Every folder is taken from the environment, as
// the program takes it: point XDG_DATA_HOME, TMPDIR and HOME at a scratch folder.
#include "calculation/calculo_rejillas.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_productos.h"
#include "database/modulo_datos_oledb.h"
#include "platform/conexion_base_datos.h"
#include "core/objetivo_sennalizacion.h"
#include "core/producto_colocado.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "objectives_ui/form_paleta_resultados.h"
#include "objectives_ui/form_resul.h"
#include "objectives_ui/form_resumen.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/recinto_formas.h"
#include "core/tabla_monedas.h"
#include "core/vista_plano.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_resultados.h"
#include "shell/barra_pestanas.h"
#include "shell/form_acerca_de_orbel.h"
#include "shell/form_acerca_de_travenio.h"
#include "shell/form_formato_presu.h"
#include "shell/form_principal.h"
#include "shell/funciones_interfaz.h"
#include "platform/ventanas.h"

#include <QApplication>
#include <QStackedWidget>

#include <clocale>
#include <filesystem>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

void AnnadeRectangulo(int16_t tipo, double x1, double y1, double x2, double y2) {
  Plano *plano = ObtenPlanoActual();
  if (Recinto *r = CreaRecintoRectangulo(plano, tipo, x1, y1, x2, y2)) ListaAnnade(plano->recintos, r);
}

// Two rooms and a corridor with an obstacle and a pedestal.
void PreparaPlanoMuestra() {
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  Proyecto *proyecto = ObtenProyecto();
  proyecto->nombre = "Nave de muestra";
  proyecto->descripcion = "Plano de muestra para ver la ventana principal";
  Plano *plano = ObtenPlanoActual();
  plano->nombre = "Planta baja";
  AnnadeRectangulo(0, 0, 0, 20, 12);
  AnnadeRectangulo(0, 20, 0, 32, 12);
  AnnadeRectangulo(1, 6, 4, 9, 7);
  AnnadeRectangulo(2, 24, 2, 27, 4);
  if (!proyecto->planos) proyecto->planos = CreaListaCabecerasPlano();
  CabeceraPlano *c = CreaCabeceraPlano();
  c->nombre = plano->nombre;
  ListaAnnade(proyecto->planos, c);
}

// Isotropic luminaires from DATOS/FOTO over the sample plan, with their reference, and a signage
// objective. With a project database (in TMPDIR) the palette's own Calcular finds their photometry.
void ColocaLuminariasMuestra(std::initializer_list<double> xs, bool conBase) {
  Lista *referencias = ListaCrea();
  ListaPonDestructor(referencias, LiberaReferenciaCatalogo);
  auto *r = new ReferenciaCatalogo();
  r->CodProd = 1;
  r->Referencia = "ISO";
  r->FichNarel = "ISOTROPA.NRL";
  r->LT = r->Lumenemerg = 3000.0;
  r->FactorFlujoAccNoRotulo = 1.0;
  ListaAnnade(referencias, r);
  PonListaReferencias(referencias);
  Plano *plano = ObtenPlanoActual();
  plano->cargado = 1;
  std::strcpy(plano->identificador, "PLANO-DE-MUESTRA");
  if (conBase) {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "orbel-muestra.mdb";
    std::error_code ec;
    std::filesystem::remove(base, ec);
    ConexionBaseDatos::CreaBaseDatosVacia(base);
    CreaModuloDatos();
    if (!ModuloDatosOLEDB->PonBaseDatos(base.c_str()) || ModuloDatosOLEDB->ActualizaEsquema() != 1) return;
    ModuloDatosOLEDB->ConexionMDB.Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, FichNarel, LT, "
                                          "Utilizados) VALUES (1, 'ISO', 'ISOTROPA.NRL', "
                                          "3000, 0)",
                                          {});
  }
  for (double x : xs) {
    ProductoColocado *p = CreaProductoColocado();
    p->referencia = "ISO";
    p->x = x;
    p->y = 6.0;
    p->z = 2.8;
    GeneraUuidProductoColocado(plano->productos, p);
    ListaAnnade(plano->productos, p);
    if (conBase) (void)ModuloDatosOLEDB->InsertaLuminariaColocada(p, plano); // unlit if it failed
  }
  plano->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  plano->objetivoSennalizacion->alturaMinimaRotulo = 2.0;
  plano->objetivoSennalizacion->alturaMaximaRotulo = 2.5;
}

// The sample plan calculated as the palette does, but with the photometry loaded by name.
void CalculaPlanoMuestra() {
  ColocaLuminariasMuestra({10.0, 26.0}, false);
  for (int32_t k = 1; k <= ObtenNumAlturasCalculo(); ++k)
    if (DimensionaRejilla(ObtenRejillaCalculo(k)) != REJILLA_OK) return;
  CargaFotometrias({"ISOTROPA.NRL"});
  (void)CalculaRejillas(); // the picture shows what came of it
  LiberaFotometrias();
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  PonNombreFicheroPrograma("orbel");
  if (CreaCarpetaUsuario() != 0) return 1;
  CalculaCarpetaCompartida();
  CreaInisPrograma();
  IniciaTablaMonedas();
  IniciaIdioma();
  InstalaFuncionesInterfaz();    // the calls up into the windows, as the program makes them
  (void)IniciaRejillasCalculo(); // the viewer calculates nothing
  PreparaPlanoMuestra();

  const std::string pestana = argc > 1 ? argv[1] : "proyecto";
  const int modo = argc > 2 ? std::atoi(argv[2]) : 1;
  TFormPrincipal ventana;
  if (argc > 4) ventana.resize(std::atoi(argv[3]), std::atoi(argv[4]));
  ventana.show();
  if (pestana == "calcular") {
    ColocaLuminariasMuestra({4.0, 10.0, 16.0, 22.0, 28.0}, true);
    ventana.CambiaPestana(1);
    if (TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo()) {
      trabajo->ActivaModoResultados();
      (void)PonNivelResolucion(0); // 0 when already the finest
      if (TFormPaletaResultados *paleta = ObtenPaletaResultados()) paleta->Actualiza();
    }
  }
  const bool calculo = pestana == "calculo" || pestana == "tabla" || pestana == "resumen";
  if (calculo) {
    ventana.CambiaPestana(1);
    if (TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo()) {
      trabajo->ActivaModoResultados();
      if (TFormPaletaResultados *paleta = ObtenPaletaResultados()) {
        paleta->Actualiza();
        CalculaPlanoMuestra();
        paleta->Actualiza();
        trabajo->ObtenVentanaResultados()->Invalida();
      }
    }
  }
  if (pestana == "planos" || pestana == "plegado") {
    ventana.CambiaPestana(1);
    if (pestana == "plegado") ventana.PliegaPanelBusqueda();
    TFormTrabajo *trabajo = ventana.ObtenAreaTrabajo();
    if (trabajo && modo == 2) trabajo->ActivaModoProductos();
    if (trabajo && modo == 3) trabajo->ActivaModoResultados();
  }
  std::unique_ptr<QDialog> dialogo;
  if (pestana == "presupuesto") {
    auto *d = new TFormFormatoPresu(&ventana);
    d->PreparaOpciones();
    dialogo.reset(d);
  } else if (pestana == "acerca") {
    dialogo = std::make_unique<TFormAcercaDeOrbel>(&ventana);
  } else if (pestana == "tabla") {
    dialogo = std::make_unique<TFormResul>(&ventana);
  } else if (pestana == "resumen") {
    dialogo = std::make_unique<TFormResumen>(&ventana, 1);
  } else if (pestana == "travenio") {
    dialogo = std::make_unique<TFormAcercaDeTravenio>(&ventana);
  }
  if (dialogo) {
    dialogo->show();
    CentraVentana(dialogo.get(), &ventana);
  }
  const int r = app.exec();
  dialogo.reset();
  if (ModuloDatosOLEDB) {
    DestruyeModuloDatos();
    std::error_code ec;
    std::filesystem::remove(std::filesystem::temp_directory_path() / "orbel-muestra.mdb", ec);
  }
  LiberaProyectoYPlanoActual();
  LiberaRejillasCalculo();
  LiberaModulosIdioma();
  LiberaTablaMonedas();
  DestruyeInisPrograma();
  return r;
}
