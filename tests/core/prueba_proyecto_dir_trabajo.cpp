#include "core/proyecto_dir_trabajo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/fichero_proyecto.h"
#include "core/gestor_proyectos_prueba.h"
#include "core/utilidades_ficheros.h"

namespace fs = std::filesystem;

namespace {

// Marks a chunk file as written by a program too new for this one (oldest reader date 2999).
void HazNuevo(const fs::path &ruta) {
  std::fstream f(ruta, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(32);
  f.write("29990101", 8);
}

class ProyectoDirTrabajo : public GestorProyectosPrueba {
 protected:
  // A saved project {projects}/Hospital with two plans, made through the manager itself.
  fs::path CreaProyectoGuardado() {
    EXPECT_EQ(AbreProyecto(nullptr), 0);
    ObtenProyecto()->nombre = "Hospital";
    ObtenProyecto()->carpeta = "Hospital";
    EscribePlano("PLN000001", "Planta baja");
    EscribePlano("PLN000002", "Planta 1");
    PonDirUltimoProyecto(ObtenDirProyectos());
    const fs::path destino = fs::path(ObtenDirProyectos()) / "Hospital";
    EXPECT_EQ(GuardaProyectoEnDir(destino.c_str()), 0);
    return destino;
  }
};

}  // namespace

TEST_F(ProyectoDirTrabajo, NuevoAbrirYGuardar) {
  const fs::path destino = CreaProyectoGuardado();
  EXPECT_TRUE(fs::exists(destino / "PROY.DAT"));
  EXPECT_TRUE(fs::exists(destino / "PLN000002"));
  EXPECT_TRUE(fs::exists(destino / "proyecto.mdb"));

  // A new project empties the working folder.
  ASSERT_EQ(AbreProyecto(nullptr), 0);
  EXPECT_FALSE(fs::exists(Trabajo() / "PLN000001"));
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());

  ASSERT_EQ(AbreProyecto("Hospital"), 0);
  EXPECT_EQ(ObtenProyecto()->nombre, "Hospital");
  EXPECT_EQ(ObtenProyecto()->numPlanos, 2);
  EXPECT_EQ(ObtenProyecto()->guardado, 1);
  EXPECT_TRUE(fs::exists(Trabajo() / "PLN000001"));
  EXPECT_EQ(ObtenPlanoActual()->cargado, 0);  // each plan is read when it becomes current
  ASSERT_EQ(CambiaPlanoActual("PLN000002"), 0);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "Planta 1");

  // Another folder: a second copy; the first stays.
  const fs::path otro = fs::path(ObtenDirProyectos()) / "Copia";
  ASSERT_EQ(GuardaProyectoEnDir(otro.c_str()), 0);
  EXPECT_TRUE(fs::exists(otro / "PLN000001"));
  EXPECT_TRUE(fs::exists(destino / "PLN000001"));
}

TEST_F(ProyectoDirTrabajo, AbrirSinProyectoDaMenosDosYUnProyectoNuevo) {
  PonDirUltimoProyecto(ObtenDirProyectos());
  fs::create_directories(fs::path(ObtenDirProyectos()) / "Vacia");
  EXPECT_EQ(AbreProyecto("Vacia"), -2);
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
  EXPECT_TRUE(fs::exists(Trabajo() / "PROY.DAT"));  // the new project's own file
}

TEST_F(ProyectoDirTrabajo, FallosDeLaBaseDeDatosAlAbrir) {
  CreaProyectoGuardado();
  f.preparaBase = -1;
  EXPECT_EQ(AbreProyecto("Hospital"), -3);
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
  f.preparaBase = 0;
  f.regenera = 1;
  EXPECT_EQ(AbreProyecto("Hospital"), -5);
  bool mostrado = false;
  for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
    mostrado |= c.texto == "Error copiando la Base de Datos a:\n\n " + ObtenDirTemporal() && c.titulo == "ERROR";
  EXPECT_TRUE(mostrado);
}

TEST_F(ProyectoDirTrabajo, PlanoDannadoSePreguntaYNoAbandona) {
  const fs::path destino = CreaProyectoGuardado();
  std::string bytes = LeeFicheroPrueba(destino / "PLN000002");
  bytes.resize(bytes.size() / 2);
  EscribeFicheroPrueba(destino / "PLN000002", bytes);

  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDNO; });
  EXPECT_EQ(AbreProyecto("Hospital"), 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("Los ficheros están dañados:\n PLN000002\n"), std::string::npos);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Gestor de Proyectos");
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
  EXPECT_FALSE(fs::exists(Trabajo() / "PLN000001"));

  LimpiaCajasMostradas();
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDYES; });
  EXPECT_EQ(AbreProyecto("Hospital"), 0);
  EXPECT_EQ(ObtenProyecto()->carpeta, "Hospital");
}

TEST_F(ProyectoDirTrabajo, FicherosNuevosSePreguntanConPROYDATAlFinal) {
  const fs::path destino = CreaProyectoGuardado();
  HazNuevo(destino / "PLN000001");
  HazNuevo(destino / "PROY.DAT");
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDYES; });
  EXPECT_EQ(AbreProyecto("Hospital"), 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("Los ficheros son incompatibles:\n PLN000001\nPROY.DAT \n"),
            std::string::npos);
  EXPECT_EQ(ObtenProyecto()->nombre, "Hospital");
  EXPECT_TRUE(ObtenToleraVersionNueva());
}

TEST_F(ProyectoDirTrabajo, UnaCopiaQueFallaAMitadDejaIntactoElProyectoGuardado) {
  const fs::path destino = CreaProyectoGuardado();
  const std::string antes = LeeFicheroPrueba(destino / "PLN000001");
  fs::create_directories(destino / "Documentos");
  EscribeFicheroPrueba(destino / "Documentos" / "nota.txt", "del usuario");
  EscribePlano("PLN000001", "Cambiado");
  EscribePlano("PLN000003", "Nuevo");

  // Fail at every write in turn until a save gets through.
  int fallos = 0;
  for (int n = 1;; ++n) {
    int escrituras = 0;
    PonGanchoCopiaFichero([&](OperacionCopia op, size_t) { return op != OperacionCopia::ESCRITURA || ++escrituras != n; });
    const int r = GuardaProyectoEnDir(destino.c_str());
    PonGanchoCopiaFichero(nullptr);
    if (r == 0) break;
    ++fallos;
    EXPECT_EQ(r, 1);
    EXPECT_EQ(LeeFicheroPrueba(destino / "PLN000001"), antes);
    EXPECT_FALSE(fs::exists(destino / "PLN000003"));
    EXPECT_TRUE(fs::exists(destino / "PLN000002"));
    ASSERT_LT(n, 100);
  }
  EXPECT_GT(fallos, 2);
  EXPECT_NE(LeeFicheroPrueba(destino / "PLN000001"), antes);
  EXPECT_TRUE(fs::exists(destino / "PLN000003"));
  EXPECT_EQ(LeeFicheroPrueba(destino / "Documentos" / "nota.txt"), "del usuario");
  // No staging folder is left beside the project, and the listing would not show one anyway.
  for (const auto &e : fs::directory_iterator(ObtenDirProyectos())) EXPECT_NE(e.path().filename().string()[0], '.');
}

TEST_F(ProyectoDirTrabajo, RecuperacionDePlanoTmpTrasUnFinalSucio) {
  CreaProyectoGuardado();
  ASSERT_EQ(AbreProyecto("Hospital"), 0);
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), 0);
  ObtenPlanoActual()->nombre = "Editado sin guardar";
  ASSERT_EQ(MarcaPlanoModificado(), 0);

  // The next run: the working folder and PLANO.TMP are still there, the current plan is not.
  ReiniciaPlanoActual();
  ReiniciaProyecto();
  ASSERT_TRUE(HayProyectoEnDirTrabajo());
  f.refresco = 1;  // the product refresh changed something: the edit is kept and marked modified
  ASSERT_EQ(CargaProyectoDirTrabajo(), 0);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "Editado sin guardar");
  EXPECT_EQ(ObtenPlanoActual()->nombreFichero, "PLN000001");
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  EXPECT_EQ(ObtenPlanoActual()->cargado, 1);

  // A refresh error throws the recovered plan away.
  f.refresco = -1;
  ASSERT_EQ(CargaProyectoDirTrabajo(), 0);
  EXPECT_EQ(ObtenPlanoActual()->cargado, 0);
  EXPECT_FALSE(fs::exists(ObtenRutaPlanoTemporal()));
}

TEST_F(ProyectoDirTrabajo, CargaProyectoDirTrabajoSinBaseDeIntercambioOSinProyecto) {
  ASSERT_EQ(AbreProyecto(nullptr), 0);
  ObtenProyecto()->nombre = "Abierto";
  fs::remove(Trabajo() / "PROY.DAT");
  EXPECT_EQ(CargaProyectoDirTrabajo(), 2);
  EXPECT_EQ(ObtenProyecto()->nombre, "Abierto");
  fs::remove(Temporal() / "proyecto.mdb");
  EXPECT_EQ(CargaProyectoDirTrabajo(), 5);
}
