/*
 * Sets up a project on a new database file and gives tests short ways to query it. The database
 * comes first: AbreBaseProyectoPrueba creates the file and the global data module, through whose
 * connection the product helpers and the fixture's queries run. Product rows are written by SQL
 * and the references then loaded again, so that the loaded list follows the table.
 * FilaConsultaPrueba instead takes its connection from the caller.
 */
#include "comun/proyecto_prueba.h"

#include "calculation/fotometrias_plano.h"
#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/servicios_gestor_proyectos.h"
#include "platform/conexion_base_datos.h"
#include "platform/consulta_base_datos.h"

std::string FilaConsultaPrueba(ConexionBaseDatos &bd, const std::string &sql,
                               const std::vector<ValorBaseDatos> &parametros) {
  ConsultaBaseDatos q(bd);
  q.PonSQL(sql);
  for (const auto &v : parametros) q.AnnadeParametro(v);
  q.Abre();
  if (q.EsFin()) return "?";
  std::string t;
  // Fields 7, null and A give "7|null|A"; a null and the stored text "null" come out alike.
  for (int i = 0; i < q.ObtenNumCampos(); ++i)
    t += (i ? "|" : "") + (q.CampoEn(i).EsNulo() ? std::string("null") : q.CampoEn(i).ComoTexto());
  return t;
}

void AbreBaseProyectoPrueba(std::filesystem::path fichero) {
  if (fichero.empty()) fichero = CarpetaPrueba() / "proyecto.mdb";
  ConexionBaseDatos::CreaBaseDatosVacia(fichero);
  // Needed before the two checks below, which call through the module's global pointer.
  CreaModuloDatos();
  ASSERT_TRUE(ModuloDatosOLEDB->PonBaseDatos(fichero.c_str()));
  ASSERT_EQ(ModuloDatosOLEDB->ActualizaEsquema(), 1);
}

void IniciaProyectoPrueba() {
  ReiniciaProyecto();
  ReiniciaPlanoActual();
}

void InsertaProductosPrueba(const std::string &valores) {
  // `valores` goes into the statement as it stands, so its texts bring their own quotes.
  ModuloDatosOLEDB->ConexionMDB.Ejecuta(
      "INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpOrbel, Utilizados) VALUES " + valores, {});
  ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
}

void PonFotometriaIsotropaPrueba(const char *referencia) {
  PonCarpetasFotometrias({}, CarpetaFuentes() / "data" / "FOTO");
  // Changes only rows already in PRODUCTOS: a reference not inserted before gets nothing, and no
  // check here tells.
  ModuloDatosOLEDB->ConexionMDB.Ejecuta(
      "UPDATE PRODUCTOS SET FichNarel = 'ISOTROPA.NRL', LT = 100, Lumenemerg = "
      "100, FactorFlujoAccNoRotulo = 1 WHERE Referencia = '" +
          std::string(referencia) + "'",
      {});
  ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
}

void PreparaProyectoSinBaseIntercambio() {
  // Starts from the services already set, so that those not replaced here stay as they were.
  ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
  s.regeneraBaseIntercambio = [] { return 0; };
  s.copiaBaseDatosDesdeDirTrabajo = [] { return 0; };
  s.copiaBaseDatosADirTrabajo = [] { return 0; };
  s.guardaPlanoBaseDatos = [](::Plano *) { return 0; };
  s.actualizaDatosReferenciasPlano = [](::Plano *) { return 0; };
  s.leeLuminariasPlano = [](::Plano *) { return 0; };
  PonServiciosGestorProyectos(std::move(s));
  (void)CreaCarpetaUsuario(); // the INI files below need it
  CalculaCarpetaCompartida();
  CreaInisPrograma();
  std::filesystem::create_directories(ObtenDirTrabajo());
}

void ProyectoPrueba::Ejecuta(const std::string &sql, const std::vector<ValorBaseDatos> &parametros) {
  m().ConexionMDB.Ejecuta(sql, parametros);
}

int32_t ProyectoPrueba::Entero(const std::string &sql, const std::vector<ValorBaseDatos> &parametros) {
  ConsultaBaseDatos q(m().ConexionMDB);
  q.PonSQL(sql);
  for (const auto &v : parametros) q.AnnadeParametro(v);
  q.Abre();
  // A stored -999 reads the same as no row.
  return q.EsFin() ? -999 : q.CampoEn(0).ComoEntero();
}

std::string ProyectoPrueba::Texto(const std::string &sql, const std::vector<ValorBaseDatos> &parametros) {
  ConsultaBaseDatos q(m().ConexionMDB);
  q.PonSQL(sql);
  for (const auto &v : parametros) q.AnnadeParametro(v);
  q.Abre();
  return q.EsFin() ? "?" : q.CampoEn(0).EsNulo() ? "null" : q.CampoEn(0).ComoTexto();
}
