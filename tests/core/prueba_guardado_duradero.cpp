// The save of a project folder against power cuts and crashes: every step of the save goes through
// the disk layer, whose hook lets these tests stop the save after any step and follow the order of
// the steps. A small model of the disk stands in for the power cut: the bytes of a file that were
// written but never flushed are lost (the file is left empty, as a journalled file system leaves
// it), and the "reboot" is the next listing of the projects and the opening of the project.
#include "core/proyecto_dir_trabajo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <csignal>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "comun/respeta_permisos_prueba.h"
#include "core/diario_guardado.h"
#include "core/ficheros_dir_trabajo.h"
#include "core/gestor_proyectos_prueba.h"
#include "core/lista_proyectos.h"
#include "core/producto_colocado.h"
#include "core/proyecto_compartido.h"
#include "core/texto_error_sistema.h"
#include "core/utilidades_ficheros.h"
#include "platform/bloqueo_carpeta.h"
#include "platform/disco_duradero.h"
#include "platform/fichero_seguro.h"

namespace fs = std::filesystem;

namespace {

using Inodo = std::pair<dev_t, ino_t>;

// What the project holds, as a user sees it: each plan file with its plan's name and the
// references of the products placed on it.
using ContenidoProyecto = std::map<std::string, std::pair<std::string, std::vector<std::string>>>;

struct Apagon {};

const ContenidoProyecto kAntiguo = {
    {"PLN000001", {"Planta baja", {"LUM-A1", "LUM-A2"}}},
    {"PLN000002", {"Planta 1", {"SEN-B1"}}},
};
const ContenidoProyecto kNuevo = {
    {"PLN000001", {"Planta baja reformada", {"LUM-A1", "LUM-A2", "LUM-A3"}}},
    {"PLN000002", {"Planta 1", {"SEN-B1"}}},
    {"PLN000003", {"Sótano", {"LUM-C1"}}},
};

bool Existe(const fs::path &ruta) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(ruta, ec));
}

Inodo InodoDe(const fs::path &ruta) {
  struct stat st {};
  if (::lstat(ruta.c_str(), &st) != 0) return {0, 0};
  return {st.st_dev, st.st_ino};
}

class GuardadoDuradero : public GestorProyectosPrueba {
protected:
  void TearDown() override {
    PonGanchoPasosDisco(nullptr);
    PonGanchoFalloRenombra(nullptr);
    PonProcesosOcultos(false);
    PonErrorFicheroBloqueoCarpeta(0);
  }

  static fs::path Proyectos() { return ObtenDirProyectos(); }
  static fs::path Destino() { return Proyectos() / "Hospital"; }

  // Writes the plans of `contenido` into the working folder, each with its placed products.
  void PonEnDirTrabajo(const ContenidoProyecto &contenido) {
    for (const auto &[fichero, plano] : contenido) {
      Plano p;
      IniciaPlano(ObtenProyecto(), &p);
      p.nombre = plano.first;
      p.nombreFichero = fichero;
      if (!p.productos) p.productos = CreaListaProductosColocados();
      for (const std::string &ref : plano.second) {
        ProductoColocado *producto = CreaProductoColocado();
        producto->referencia = ref;
        ListaAnnade(p.productos, producto);
      }
      ASSERT_EQ(GuardaPlano(&p, Trabajo() / fichero), 0);
      LiberaContenidoPlano(&p);
    }
  }

  // {projects}/Hospital saved with the old content, the working folder then holding the new.
  void PreparaGuardado() {
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(Proyectos())) fs::remove_all(e.path(), ec);
    ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
    ObtenProyecto()->nombre = "Hospital";
    ObtenProyecto()->carpeta = "Hospital";
    PonDirUltimoProyecto(ObtenDirProyectos());
    PonEnDirTrabajo(kAntiguo);
    ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
    fs::create_directories(Destino() / "Documentos");
    EscribeFicheroPrueba(Destino() / "Documentos" / "acta.txt", "del usuario");
    PonEnDirTrabajo(kNuevo);
  }

  // What a save of an earlier version, which made the new copy beside the project folder and
  // renamed the folders, left when it was cut short: the new copy (the working folder's files,
  // with its completeness mark unless `incompleta`) at ".Hospital.guardando", or under the name
  // when `nuevaConNombre`, and the old project folder at ".Hospital.anterior".
  void DejaRestosDeGuardadoAntiguo(bool nuevaConNombre, bool incompleta = false) {
    const fs::path nueva = Proyectos() / ".Hospital.guardando";
    ASSERT_EQ(GuardaProyectoDirTrabajo(), 0);
    fs::create_directories(nueva);
    for (const auto &e : fs::directory_iterator(Trabajo()))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.')
        fs::copy_file(e.path(), nueva / e.path().filename());
    if (!incompleta) EscribeFicheroPrueba(nueva / ".copia-completa", "ORBEL\n");
    fs::rename(Destino(), Proyectos() / ".Hospital.anterior");
    if (nuevaConNombre) fs::rename(nueva, Destino());
  }

  // The project as the program opens it: listed, opened, every plan made current in turn.
  ContenidoProyecto AbreYLee() {
    Lista *lista = ListaProyectosDirectorio(Proyectos());
    const bool listado = lista && ListaBusca(lista, "Hospital");
    ListaDestruye(lista);
    if (!listado) return {{"(no listado)", {}}};
    return AbreSinListarYLee();
  }

  // The project "Hospital" of the last project folder opened, without listing the projects, every
  // plan made current in turn.
  static ContenidoProyecto AbreSinListarYLee() {
    if (AbreProyecto("Hospital") != ABRE_PROYECTO_OK || ObtenProyecto()->carpeta != "Hospital")
      return {{"(no se abre)", {}}};
    return LeeProyectoAbierto();
  }

  // The open project, every plan made current in turn.
  static ContenidoProyecto LeeProyectoAbierto() {
    ContenidoProyecto leido;
    std::vector<std::string> ficheros;
    Lista *planos = ObtenProyecto()->planos;
    for (int32_t i = 1; planos && i <= ListaObtenNumElementos(planos); ++i)
      ficheros.push_back(static_cast<CabeceraPlano *>(ListaObtenElemento(planos, i))->nombreFichero);
    for (const std::string &fichero : ficheros) {
      if (CambiaPlanoActual(fichero.c_str()) != CAMBIA_PLANO_OK) {
        leido[fichero] = {"(ilegible)", {}};
        continue;
      }
      Plano *p = ObtenPlanoActual();
      std::vector<std::string> refs;
      for (int32_t i = 1; p->productos && i <= ListaObtenNumElementos(p->productos); ++i)
        refs.push_back(
            static_cast<ProductoColocado *>(ListaObtenElemento(p->productos, i))->referencia.value_or(""));
      leido[fichero] = {p->nombre, refs};
    }
    return leido;
  }

  // The power cut's model: every file whose last bytes were never flushed is left empty.
  static void PierdeLoNoSincronizado(const std::set<Inodo> &sucios) {
    for (const auto &e : fs::recursive_directory_iterator(Proyectos()))
      if (e.is_regular_file() && sucios.count(InodoDe(e.path()))) fs::resize_file(e.path(), 0);
  }

  // The save of the working folder into Hospital with a power cut after its step `parada`: true
  // when it ended before that step. The disk then loses what was not flushed.
  static bool GuardaConApagonTrasPaso(int parada) {
    std::set<Inodo> sucios;
    int pasos = 0;
    PonGanchoPasosDisco([&](const PasoDiscoHecho &p) {
      const Inodo i{p.dispositivo, p.inodo};
      if (p.paso == PasoDisco::ESCRITURA) sucios.insert(i);
      if (p.paso == PasoDisco::SINCRONIZA_FICHERO) sucios.erase(i);
      if (++pasos == parada) throw Apagon{};
    });
    bool terminado = false;
    try {
      terminado = GuardaProyectoEnDir(Destino().c_str()) == CARPETA_PROYECTO_OK;
    } catch (const Apagon &) {}
    PonGanchoPasosDisco(nullptr);
    PierdeLoNoSincronizado(sucios);
    return terminado;
  }
};

std::string Describe(const ContenidoProyecto &c) {
  std::string t;
  for (const auto &[fichero, plano] : c) {
    t += fichero + " \"" + plano.first + "\":";
    for (const std::string &r : plano.second) t += " " + r;
    t += "; ";
  }
  return t;
}

} // namespace

// A power cut after each step of the save in turn: once the disk has lost what was not flushed and
// the program starts again, the project opens whole, old or new, every plan with every product.
TEST_F(GuardadoDuradero, UnApagonEnCualquierPasoDejaElProyectoAntiguoOElNuevoEntero) {
  int pasosDelGuardado = 0;
  bool nuevoVisto = false, antiguoVisto = false;
  for (int parada = 1;; ++parada) {
    SCOPED_TRACE("power cut after step " + std::to_string(parada));
    PreparaGuardado();
    if (HasFatalFailure()) return;
    const bool terminado = GuardaConApagonTrasPaso(parada);

    LimpiaCajasMostradas();
    const ContenidoProyecto abierto = AbreYLee();
    EXPECT_TRUE(abierto == kAntiguo || abierto == kNuevo) << Describe(abierto);
    nuevoVisto |= abierto == kNuevo;
    antiguoVisto |= abierto == kAntiguo;
    // The user's own subfolder is kept, whichever copy holds the name.
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "Documentos" / "acta.txt"), "del usuario");
    if (terminado) {
      EXPECT_EQ(abierto, kNuevo);
      pasosDelGuardado = parada - 1;
      break;
    }
    ASSERT_LT(parada, 400);
  }
  EXPECT_GT(pasosDelGuardado, 20);
  EXPECT_TRUE(nuevoVisto);
  EXPECT_TRUE(antiguoVisto);
}

// A file system without hard links (FAT and exFAT sticks, many network shares), and one with them:
// a power cut after any step of the save leaves every entry of the user's in the project folder as
// it was once the program starts again, with the project old or new and nothing left hidden
// beside it: a letter, a named pipe, the user's "presupuesto.txt" (not the program's
// PRESUPUESTO.TXT) and another project's plan file copied in after the opening.
TEST_F(GuardadoDuradero, SinEnlacesDurosUnApagonEnCualquierPasoNoPierdeNadaDelUsuario) {
  for (const bool sinEnlaces : {true, false}) {
    for (int parada = 1;; ++parada) {
      SCOPED_TRACE(std::string(sinEnlaces ? "no hard links" : "hard links") + ", power cut after step " +
                   std::to_string(parada));
      PreparaGuardado();
      if (HasFatalFailure()) return;
      EscribeFicheroPrueba(Destino() / "carta.odt", "carta al cliente");
      EscribeFicheroPrueba(Destino() / "presupuesto.txt", "mi presupuesto");
      ASSERT_EQ(::mkfifo((Destino() / "tubo").c_str(), 0600), 0);
      {
        // Another project's plan, copied in by the user while this one is open.
        Plano otro;
        IniciaPlano(ObtenProyecto(), &otro);
        otro.nombre = "Otra obra";
        otro.nombreFichero = "PLNOTRA01";
        ASSERT_EQ(GuardaPlano(&otro, Destino() / "PLNOTRA01"), 0);
        LiberaContenidoPlano(&otro);
      }
      const std::string otroPlano = LeeFicheroPrueba(Destino() / "PLNOTRA01");
      if (sinEnlaces) PonCarenciasSistemaFicheros({.sinFicherosSinNombre = true, .sinEnlaces = true});
      const bool terminado = GuardaConApagonTrasPaso(parada);
      PonCarenciasSistemaFicheros({});

      LimpiaCajasMostradas();
      ContenidoProyecto abierto = AbreYLee();
      // The other project's plan is in the folder, so the opening takes it in as a plan of this one.
      EXPECT_EQ(abierto.count("PLNOTRA01"), 1u);
      abierto.erase("PLNOTRA01");
      EXPECT_TRUE(abierto == kAntiguo || abierto == kNuevo) << Describe(abierto);
      EXPECT_EQ(LeeFicheroPrueba(Destino() / "carta.odt"), "carta al cliente");
      EXPECT_EQ(LeeFicheroPrueba(Destino() / "presupuesto.txt"), "mi presupuesto");
      EXPECT_EQ(LeeFicheroPrueba(Destino() / "PLNOTRA01"), otroPlano);
      EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Destino() / "tubo")));
      EXPECT_EQ(LeeFicheroPrueba(Destino() / "Documentos" / "acta.txt"), "del usuario");
      EXPECT_FALSE(Existe(Proyectos() / ".Hospital.anterior"));
      EXPECT_FALSE(Existe(Proyectos() / ".Hospital.guardando"));
      if (terminado) {
        EXPECT_EQ(abierto, kNuevo);
        break;
      }
      ASSERT_LT(parada, 400);
    }
  }
}

// The order of the steps: nothing takes a name before its bytes and entries are on the disk, no
// new file takes its name before the journal is on the disk, nothing of the project's is deleted
// before every new file is in place, and the journal goes last; the user's folder is not touched.
TEST_F(GuardadoDuradero, NadaSeRenombraNiSeBorraAntesDeEstarEnElDisco) {
  PreparaGuardado();
  fs::remove(Trabajo() / "PLN000002"); // a plan deleted: its file goes from the project folder
  std::set<Inodo> ficherosSucios, carpetasSucias;
  std::vector<std::string> fallos;
  std::vector<std::string> pasos;
  const auto ensucia = [&](const fs::path &carpeta) { carpetasSucias.insert(InodoDe(carpeta)); };
  PonGanchoPasosDisco([&](const PasoDiscoHecho &p) {
    const Inodo i{p.dispositivo, p.inodo};
    switch (p.paso) {
    case PasoDisco::ESCRITURA: ficherosSucios.insert(i); break;
    case PasoDisco::SINCRONIZA_FICHERO: ficherosSucios.erase(i); break;
    case PasoDisco::SINCRONIZA_CARPETA: carpetasSucias.erase(i); break;
    case PasoDisco::CREA_CARPETA: ensucia(p.ruta.parent_path()); break;
    case PasoDisco::RENOMBRA: {
      if (p.ruta.parent_path() != Destino()) break; // the working folder's record
      pasos.push_back("renombra " + p.ruta.filename().string() + " -> " + p.destino.filename().string());
      // What is renamed, and all it holds, must be on the disk already.
      std::vector<fs::path> dentro{p.destino};
      if (fs::is_directory(fs::symlink_status(p.destino)))
        for (const auto &e : fs::recursive_directory_iterator(p.destino)) dentro.push_back(e.path());
      for (const fs::path &r : dentro)
        if (ficherosSucios.count(InodoDe(r)) || carpetasSucias.count(InodoDe(r)))
          fallos.push_back(pasos.back() + ": " + r.string() + " not flushed");
      ensucia(p.ruta.parent_path());
      ensucia(p.destino.parent_path());
      break;
    }
    case PasoDisco::BORRA:
      pasos.push_back("borra " + p.ruta.filename().string());
      if (!ficherosSucios.empty() || !carpetasSucias.empty())
        fallos.push_back("delete of " + p.ruta.string() + " before everything else was flushed");
      break;
    }
  });
  ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
  PonGanchoPasosDisco(nullptr);
  EXPECT_EQ(fallos, std::vector<std::string>{});
  EXPECT_TRUE(ficherosSucios.empty());
  EXPECT_TRUE(carpetasSucias.empty());

  // The new files take their names only once the journal is on the disk, the journal goes last,
  // and nothing of the user's and no folder is renamed or deleted.
  const auto vaDiario = std::find_if(pasos.rbegin(), pasos.rend(), [](const std::string &p) {
    return p.find("renombra ..guardado-en-curso-") == 0 && p.find(" -> .guardado-en-curso-") != std::string::npos;
  }).base() - 1;
  ASSERT_NE(vaDiario, pasos.end()) << ::testing::PrintToString(pasos);
  std::set<std::string> colocados;
  for (auto p = pasos.begin(); p != pasos.end(); ++p) {
    const bool aSuNombre = p->find("renombra .orbel-nuevo-") == 0;
    if (aSuNombre) {
      EXPECT_GT(p, vaDiario) << *p;
      colocados.insert(p->substr(p->find(" -> ") + 4));
    }
    EXPECT_EQ(p->find("Documentos"), std::string::npos) << *p;
  }
  EXPECT_EQ(colocados, (std::set<std::string>{"PLN000001", "PLN000003", "PROY.DAT", "proyecto.mdb"}));
  const auto borraPlano = std::find(pasos.begin(), pasos.end(), "borra PLN000002");
  ASSERT_NE(borraPlano, pasos.end()) << ::testing::PrintToString(pasos);
  for (auto p = pasos.begin(); p != borraPlano; ++p)
    if (p->find("renombra .orbel-nuevo-") == 0) colocados.erase(p->substr(p->find(" -> ") + 4));
  EXPECT_TRUE(colocados.empty()) << "placed after the delete: " << ::testing::PrintToString(colocados);
  EXPECT_FALSE(Existe(Destino() / "PLN000002"));
  ASSERT_FALSE(pasos.empty());
  EXPECT_TRUE(pasos.back().starts_with("borra .guardado-en-curso-")) << pasos.back();
  EXPECT_TRUE(Existe(Destino() / "Documentos" / "acta.txt"));
  EXPECT_FALSE(Existe(Destino() / ".guardado-en-curso"));
}

// What a save of an earlier version left when it was killed between its two renames, or with
// only one copy left hidden: listing the projects puts the project back under its name, the
// complete new copy before the old one, and says so; the user's folder comes back with it.
TEST_F(GuardadoDuradero, UnGuardadoCortadoEntreSusRenombresSeRecuperaAlListar) {
  struct Caso {
    const char *nombre;
    bool quitaMarcaNueva; // the new copy was not complete
    bool quitaNueva;      // only the old copy is left
    bool quitaAntigua;    // only the new copy is left
    const ContenidoProyecto *esperado;
    const char *dice;
  };
  const Caso casos[] = {
      {"both copies", false, false, false, &kNuevo, "la copia nueva, completa"},
      {"new copy incomplete", true, false, false, &kAntiguo, "la copia anterior al guardado"},
      {"only the old copy", false, true, false, &kAntiguo, "la copia anterior al guardado"},
      {"only the new copy", false, false, true, &kNuevo, "la copia nueva, completa"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    DejaRestosDeGuardadoAntiguo(false, c.quitaMarcaNueva);
    const fs::path nueva = Proyectos() / ".Hospital.guardando";
    const fs::path antigua = Proyectos() / ".Hospital.anterior";
    ASSERT_FALSE(fs::exists(Destino()));
    if (c.quitaNueva) fs::remove_all(nueva);
    if (c.quitaAntigua) fs::remove_all(antigua);

    LimpiaCajasMostradas();
    const ContenidoProyecto abierto = AbreYLee();
    EXPECT_EQ(abierto, *c.esperado) << Describe(abierto);
    ASSERT_FALSE(ObtenCajasMostradas().empty());
    const CajaMensajeMostrada &caja = ObtenCajasMostradas().front();
    EXPECT_EQ(caja.titulo, "Gestor de Proyectos");
    EXPECT_NE(caja.texto.find(" Hospital: " + std::string(c.dice)), std::string::npos) << caja.texto;
    EXPECT_NE(caja.texto.find(Proyectos().string()), std::string::npos) << caja.texto;
    if (!c.quitaAntigua) {
      EXPECT_EQ(LeeFicheroPrueba(Destino() / "Documentos" / "acta.txt"), "del usuario");
    }
    EXPECT_FALSE(Existe(Destino() / ".copia-completa"));
    // Listed again: nothing more to restore, nothing said.
    LimpiaCajasMostradas();
    ListaDestruye(ListaProyectosDirectorio(Proyectos()));
    EXPECT_TRUE(ObtenCajasMostradas().empty());

    // The next save keeps the project whole and leaves nothing hidden beside it.
    ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
    PonEnDirTrabajo(kNuevo);
    ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
    EXPECT_FALSE(fs::exists(nueva));
    EXPECT_FALSE(fs::exists(antigua));
    EXPECT_EQ(AbreYLee(), kNuevo);
  }
}

// What a save of an earlier version, cut short on a stick without hard links, left in the old
// copy: the user's files it had not yet moved across (a "presupuesto.txt" of theirs beside the
// program's PRESUPUESTO.TXT, another project's plan file copied in after the opening, a folder).
// The next start brings them into the project folder and deletes only the project's old files.
TEST_F(GuardadoDuradero, LoDelUsuarioQueUnGuardadoAntiguoDejoEnLaCopiaAnteriorNoSeBorra) {
  PreparaGuardado();
  EscribeFicheroPrueba(Trabajo() / "PRESUPUESTO.TXT", "el del catálogo");
  DejaRestosDeGuardadoAntiguo(true);
  const fs::path antigua = Proyectos() / ".Hospital.anterior";
  EscribeFicheroPrueba(antigua / "presupuesto.txt", "mi presupuesto");
  EscribeFicheroPrueba(antigua / "PRESUPUESTO.TXT", "el del catálogo, antiguo");
  Plano otro;
  IniciaPlano(ObtenProyecto(), &otro);
  otro.nombre = "Otra obra";
  ASSERT_EQ(GuardaPlano(&otro, antigua / "PLNOTRA01"), 0);
  LiberaContenidoPlano(&otro);
  const std::string otroPlano = LeeFicheroPrueba(antigua / "PLNOTRA01");

  LimpiaCajasMostradas();
  EXPECT_EQ(RecuperaGuardadosInterrumpidos(Proyectos()), 1);
  EXPECT_FALSE(Existe(antigua));
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "presupuesto.txt"), "mi presupuesto");
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "PRESUPUESTO.TXT"), "el del catálogo");
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "PLNOTRA01"), otroPlano);
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "Documentos" / "acta.txt"), "del usuario");
  ContenidoProyecto abierto = AbreYLee();
  abierto.erase("PLNOTRA01");
  EXPECT_EQ(abierto, kNuevo) << Describe(abierto);
}

// A plan the project lists that has gone from the working folder (another copy of the program
// emptied it): the save names it and leaves the saved project as it was.
TEST_F(GuardadoDuradero, UnPlanoQueFaltaEnLaCarpetaDeTrabajoNoSeGuardaYSeNombra) {
  PreparaGuardado();
  ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  ASSERT_EQ(ObtenProyecto()->numPlanos, 2);
  const std::string antes = LeeFicheroPrueba(Destino() / "PLN000002");
  fs::remove(Trabajo() / "PLN000002");

  LimpiaCajasMostradas();
  EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_FALLO);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "Faltan en la carpeta de trabajo los planos:\n Planta 1 (PLN000002)\n"
            "El proyecto guardado se conserva como estaba.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Gestor de Proyectos");
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "PLN000002"), antes);
  EXPECT_EQ(AbreYLee(), kAntiguo);
}

namespace {

// The plans table of a database that lists the new content's plans, by file name.
std::vector<PlanoBaseDatos> FilasDe(const ContenidoProyecto &contenido) {
  std::vector<PlanoBaseDatos> filas;
  for (const auto &[fichero, plano] : contenido) filas.push_back({"", plano.first, fichero});
  return filas;
}

// A file's bytes as a short mark that tells two contents apart (and prints readably).
std::string Huella(const std::string &bytes) {
  return std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
}

// Every entry under a folder, with the bytes of each file, to tell that nothing changed.
std::map<std::string, std::string> Arbol(const fs::path &carpeta) {
  std::map<std::string, std::string> r;
  for (const auto &e : fs::recursive_directory_iterator(carpeta)) {
    const std::string rel = fs::relative(e.path(), carpeta).string();
    r[rel] = e.is_regular_file() && !e.is_symlink() ? Huella(LeeFicheroPrueba(e.path())) : "(carpeta)";
  }
  return r;
}

} // namespace

// Plan files gone from the working folder (a temporary-files cleaner) are missed by the plan list,
// which the save of the current plan rebuilds from what is left there; the plans table of the
// database to be saved still lists them: the save names them and the saved project stays whole.
TEST_F(GuardadoDuradero, LosPlanosQueListaLaBaseDeDatosYFaltanNoSeGuardanAunqueLaListaSeRehaga) {
  PreparaGuardado();
  ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  f.planosBase = FilasDe(kAntiguo);
  const auto antes = Arbol(Destino());
  fs::remove(Trabajo() / "PLN000001");
  fs::remove(Trabajo() / "PLN000002");
  ReconstruyeListaPlanosProyecto(); // as the save of the current plan does
  ASSERT_EQ(ObtenProyecto()->numPlanos, 0);

  LimpiaCajasMostradas();
  EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_FALLO);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "Faltan en la carpeta de trabajo los planos:\n Planta baja (PLN000001)\n"
            " Planta 1 (PLN000002)\nEl proyecto guardado se conserva como estaba.");
  EXPECT_EQ(Arbol(Destino()), antes);
  f.planosBase.clear();
  EXPECT_EQ(AbreYLee(), kAntiguo);
}

// Names that a save's leftovers could give but that name no project folder (".", "..": the
// projects folder itself and the one above it) are left alone by the recovery, even with every
// mark a complete copy carries.
TEST_F(GuardadoDuradero, LosRestosCuyoNombreNoEsDeUnProyectoSeDejanEnPaz) {
  PreparaGuardado();
  for (const char *nombre : {"...anterior", "....anterior", "...guardando", "....guardando"}) {
    fs::create_directories(Proyectos() / nombre / ("Sub" + std::string(nombre)));
    EscribeFicheroPrueba(Proyectos() / nombre / ".copia-completa", "ORBEL\n");
  }
  EscribeFicheroPrueba(Proyectos() / ".copia-completa", "ORBEL\n");
  EscribeFicheroPrueba(Proyectos().parent_path() / ".copia-completa", "ORBEL\n");
  EscribeFicheroPrueba(Proyectos().parent_path() / "carta.txt", "de la usuaria");
  const auto proyectos = Arbol(Proyectos());
  const auto encima = Arbol(Proyectos().parent_path());

  LimpiaCajasMostradas();
  EXPECT_EQ(RecuperaGuardadosInterrumpidos(Proyectos()), 0);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_EQ(Arbol(Proyectos()), proyectos);
  EXPECT_EQ(Arbol(Proyectos().parent_path()), encima);
}

// A new copy that carries the completeness mark but cannot be opened whole (a plan file empty or
// missing, a database that does not open) is never put back in place of the old copy, and the
// old copy, the only whole one, is never deleted: both are kept, and the box says so.
TEST_F(GuardadoDuradero, UnaCopiaNuevaMarcadaQueNoSeAbreEnteraNoBorraLaAnterior) {
  struct Caso {
    const char *nombre;
    const char *fichero; // what is damaged in the new copy
    bool vacia;          // emptied (else removed)
    bool nuevaConNombre; // the new copy had taken the name (else killed between the renames)
  };
  const Caso casos[] = {
      {"an empty plan, between the renames", "PLN000003", true, false},
      {"a missing plan, between the renames", "PLN000003", false, false},
      {"an empty database, between the renames", "proyecto.mdb", true, false},
      {"an empty plan, under the name", "PLN000003", true, true},
      {"a missing plan, under the name", "PLN000003", false, true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    f.planosBase = FilasDe(kNuevo);
    const fs::path nueva = Proyectos() / ".Hospital.guardando";
    const fs::path antigua = Proyectos() / ".Hospital.anterior";
    DejaRestosDeGuardadoAntiguo(c.nuevaConNombre);
    const fs::path danada = (c.nuevaConNombre ? Destino() : nueva) / c.fichero;
    ASSERT_TRUE(fs::exists(danada));
    ASSERT_TRUE(fs::is_directory(antigua));
    if (c.vacia)
      fs::resize_file(danada, 0);
    else
      fs::remove(danada);
    const auto antiguaAntes = Arbol(antigua);

    const auto nuevaAntes = c.nuevaConNombre ? Arbol(Destino()) : Arbol(nueva);

    LimpiaCajasMostradas();
    EXPECT_EQ(RecuperaGuardadosInterrumpidos(Proyectos()), 1);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    const std::string texto = ObtenCajasMostradas()[0].texto;
    // The copy not under the name is set aside at once under a name of its own, which the box
    // names; it is said once: the next listing finds nothing to say.
    const fs::path conservada = (c.nuevaConNombre ? antigua : nueva).string() + ".conservada";
    EXPECT_EQ(Arbol(conservada), c.nuevaConNombre ? antiguaAntes : nuevaAntes);
    EXPECT_FALSE(Existe(antigua));
    EXPECT_FALSE(Existe(nueva));
    if (c.nuevaConNombre) {
      EXPECT_EQ(Arbol(Destino()), nuevaAntes);
      EXPECT_NE(texto.find(" Hospital: la copia nueva no se abre entera; la copia anterior al guardado se "
                           "conserva en:\n  " +
                           conservada.string()),
                std::string::npos)
          << texto;
    } else {
      // The old copy takes the name back whole.
      EXPECT_EQ(Arbol(Destino()), antiguaAntes);
      EXPECT_NE(texto.find(" Hospital: la copia anterior al guardado; la copia nueva no se abre entera y se "
                           "conserva en:\n  " +
                           conservada.string()),
                std::string::npos)
          << texto;
    }
    LimpiaCajasMostradas();
    EXPECT_EQ(RecuperaGuardadosInterrumpidos(Proyectos()), 0);
    ListaDestruye(ListaProyectosDirectorio(Proyectos()));
    EXPECT_TRUE(ObtenCajasMostradas().empty()) << ObtenCajasMostradas()[0].texto;
    f.planosBase.clear();
    if (!c.nuevaConNombre) {
      EXPECT_EQ(AbreYLee(), kAntiguo);
    }

    // The next save keeps the copy set aside as it was.
    ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
    PonEnDirTrabajo(kNuevo);
    EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
    EXPECT_EQ(Arbol(conservada), c.nuevaConNombre ? antiguaAntes : nuevaAntes);
    EXPECT_FALSE(Existe(antigua));
    EXPECT_FALSE(Existe(nueva));
    EXPECT_EQ(AbreYLee(), kNuevo);
    fs::remove_all(conservada);
  }
}

// The names the project folder, its working copy and the save keep for themselves, in any letter
// case, are refused for a project folder and a plan file alike, and so are the files this program
// and the catalogue program write into the working folder; names that only look like them are
// not. Of the writability probe's names only those it makes itself ("TEMP" and seven capitals or
// digits): "Temperatura", "Tempranillo" and "Temporada01" are ordinary names.
TEST_F(GuardadoDuradero, LosNombresQueElProyectoGuardaParaSiSeReservanEnCualquierCaso) {
  for (const char *nombre : {".copia-completa",
                             ".Obra",
                             ".x.pln",
                             "PROY.DAT",
                             "proy.dat",
                             "PLANO.TMP",
                             "plano.tmp",
                             "OBSERVACIONES.TXT",
                             "proyecto.mdb",
                             "PROYECTO.MDB",
                             "proyecto.mdb-journal",
                             "Proyecto.MDB-Journal",
                             "proyecto.mdb-wal",
                             "proyecto.mdb-shm",
                             "proyecto.mdb-mj1A2B3C9F0",
                             "proyecto_AUX.mdb",
                             "proyecto_AUX.mdb-journal",
                             "proyectoOrbel.mdb",
                             "lumpres.dbf",
                             "DISTLUM",
                             "distlum",
                             "PICTOGRAMAS",
                             "Pictogramas",
                             "proyectista.jpg",
                             "PROYECTISTA.BMP",
                             "TEMPAB12CD3",
                             "TEMPERATURA",
                             "PRESUPUESTO.TXT",
                             "presupuesto.rtf",
                             "PRESUPUESTO.BC3",
                             "Orbel_ContraPortada.rtf",
                             "ORBEL_CONTRAPORTADA.RTF",
                             "logo_nuevo.tmp",
                             "Obra.guardando",
                             "Obra.GUARDANDO",
                             "Obra.anterior",
                             "Obra.anterior.conservada",
                             "Obra.anterior.conservada-2",
                             "Obra.apartado",
                             "Obra.guardando.apartado-12"}) {
    SCOPED_TRACE(nombre);
    EXPECT_TRUE(EsNombreReservadoProyecto(nombre));
    EXPECT_FALSE(EsNombreCarpetaProyectoNuevo(nombre));
  }
  for (const char *nombre : {"Obra", "01Planta baja.pln", "proyecto.mdb.pln", "proyecto.mdb-journal.pln",
                             "PROY.DAT.pln", "DISTLUM2", "TEMPAB12CD", "TEMPAB12CD34", "TEMP-B12CD3",
                             "tempab12cd3", "Temperatura", "Tempranillo", "Temporada01", "TEMPab12cd3",
                             "PRESUPUESTO.TXT.pln", "Presupuesto.pdf",
                             "Obra.anterior-x", "guardando", "Obra.conservadas", "PLN3K9Z2A"}) {
    SCOPED_TRACE(nombre);
    EXPECT_FALSE(EsNombreReservadoProyecto(nombre));
    EXPECT_TRUE(EsNombreCarpetaProyectoNuevo(nombre));
  }
}

// Entries under the name of an earlier version's leftover that are not real folders (a plain
// file; a link to a folder of the user's, whose subfolders must never be moved into the project)
// are left as they are, never followed, and the save goes through.
TEST_F(GuardadoDuradero, UnaEntradaAjenaConElNombreDeUnRestoSeDejaSinSeguirla) {
  struct Caso {
    const char *nombre;
    const char *resto;
    bool enlace;
  };
  const Caso casos[] = {
      {"a file at the staging name", ".Hospital.guardando", false},
      {"a file at the old copy's name", ".Hospital.anterior", false},
      {"a link at the old copy's name", ".Hospital.anterior", true},
      {"a link at the staging name", ".Hospital.guardando", true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    const fs::path usuario = Proyectos().parent_path() / "Cartas";
    fs::remove_all(usuario);
    fs::create_directories(usuario / "Abril");
    EscribeFicheroPrueba(usuario / "Abril" / "carta.txt", "querida");
    const fs::path resto = Proyectos() / c.resto;
    if (c.enlace)
      fs::create_directory_symlink(usuario, resto);
    else
      EscribeFicheroPrueba(resto, "mío");
    const auto delUsuario = Arbol(usuario);

    LimpiaCajasMostradas();
    EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
    EXPECT_EQ(Arbol(usuario), delUsuario);
    EXPECT_FALSE(fs::exists(Destino() / "Abril"));
    if (c.enlace) {
      EXPECT_TRUE(fs::is_symlink(resto));
    } else {
      EXPECT_EQ(LeeFicheroPrueba(resto), "mío");
    }
    EXPECT_EQ(AbreYLee(), kNuevo);
    fs::remove(resto);
  }
}

// What a writability probe left in a project folder when it was killed half-way (its file empty
// or holding its name, its empty folder) was carried from save to save: it goes at the next save.
// A user's file that only looks like one stays.
TEST_F(GuardadoDuradero, LoQueDejaUnaPruebaDeEscrituraCortadaNoPasaAlGuardar) {
  PreparaGuardado();
  EscribeFicheroPrueba(Destino() / "TEMPAB12CD3", "TEMPAB12CD3");
  EscribeFicheroPrueba(Destino() / "TEMPZZ99YY8", "");
  EscribeFicheroPrueba(Destino() / "TEMPKK55LL6", "TEMP");
  fs::create_directories(Destino() / "TEMPQQ11WW2");
  EscribeFicheroPrueba(Destino() / "TEMPAAAAAAA", "hola");
  ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  PonEnDirTrabajo(kNuevo);
  ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
  for (const char *resto : {"TEMPAB12CD3", "TEMPZZ99YY8", "TEMPKK55LL6", "TEMPQQ11WW2"}) {
    EXPECT_FALSE(fs::exists(Destino() / resto)) << resto;
  }
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "TEMPAAAAAAA"), "hola");
  EXPECT_EQ(AbreYLee(), kNuevo);

  // The same left in the projects folder by its own probe goes when the projects are listed.
  EscribeFicheroPrueba(Proyectos() / "TEMPAB12CD3", "TEMPAB");
  fs::create_directories(Proyectos() / "TEMPQQ11WW2");
  EscribeFicheroPrueba(Proyectos() / "TEMPAAAAAAA", "hola");
  ListaDestruye(ListaProyectosDirectorio(Proyectos()));
  EXPECT_FALSE(fs::exists(Proyectos() / "TEMPAB12CD3"));
  EXPECT_FALSE(fs::exists(Proyectos() / "TEMPQQ11WW2"));
  EXPECT_EQ(LeeFicheroPrueba(Proyectos() / "TEMPAAAAAAA"), "hola");
}

// The folder chosen for a project is judged by its name as typed: "." and ".." (which resolve to
// the folder chosen or the one above it), hidden names and the save's own leftover names are
// refused with a box, and nothing of the project changes.
TEST_F(GuardadoDuradero, UnNombreDeCarpetaQueNoEsDeProyectoSeRechaza) {
  ObtenProyecto()->carpeta = "Obra";
  PonDirUltimoProyecto(ObtenDirProyectos());
  const std::string proyectos = Proyectos().string();
  for (const char *nombre :
       {"..", ".", ".Obra", "Obra.guardando", "Obra.anterior", "../..", "PROY.DAT", "proyecto.mdb-journal"}) {
    SCOPED_TRACE(nombre);
    LimpiaCajasMostradas();
    EXPECT_EQ(PonCarpetaProyectoElegida(proyectos + "/" + std::string(nombre)), CARPETA_PROYECTO_FALLO);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    const std::string ultimo = fs::path(nombre).filename().string();
    EXPECT_EQ(ObtenCajasMostradas()[0].texto,
              "El nombre:\n\n\"" + ultimo +
                  "\"\n\nno vale para la carpeta de un proyecto: no puede estar vacío, ser \".\" ni \"..\", "
                  "llevar barras ni ser un nombre reservado.\n\n" +
                  TextoNombresReservadosProyecto());
    EXPECT_EQ(ObtenProyecto()->carpeta, "Obra");
    EXPECT_EQ(std::string(ObtenDirUltimoProyecto()), proyectos);
  }
  for (const std::string &elegida : {proyectos + "/Nueva", proyectos + "/Nueva/", proyectos + "//Nueva//"}) {
    SCOPED_TRACE(elegida);
    EXPECT_EQ(PonCarpetaProyectoElegida(elegida), CARPETA_PROYECTO_OK);
    EXPECT_EQ(ObtenProyecto()->carpeta, "Nueva");
    EXPECT_EQ(fs::path(ObtenDirUltimoProyecto()), Proyectos());
  }
}

namespace {

// The name of an earlier version's journal.
const char *const kDiarioAntiguo = ".guardado-en-curso";

// The files of a folder whose names begin so (the journals and temporary files a save leaves).
std::vector<std::string> QueEmpiezan(const fs::path &carpeta, const std::string &inicio) {
  std::vector<std::string> v;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
    if (it->path().filename().string().starts_with(inicio)) v.push_back(it->path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

} // namespace

// Names Linux allows that hold a backslash, a plan file's and a photometric file's (made by a file
// manager, or unpacked from another system's archive): the save writes them, and the next one too.
TEST_F(GuardadoDuradero, LosNombresConBarraInvertidaSeGuardanUnaYOtraVez) {
  PreparaGuardado();
  const ContenidoProyecto conBarra = {{"Planta\\Baja.pln", {"Planta baja", {"LUM-A1"}}}};
  PonEnDirTrabajo(conBarra);
  EscribeFicheroPrueba(Trabajo() / "DISTLUM" / "IES\\A.ies", "IESNA:LM-63");
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE("save " + std::to_string(vez));
    std::error_code causa;
    EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "Planta\\Baja.pln"), LeeFicheroPrueba(Trabajo() / "Planta\\Baja.pln"));
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "DISTLUM" / "IES\\A.ies"), "IESNA:LM-63");
    EXPECT_EQ(QueEmpiezan(Destino(), ".guardado-en-curso"), std::vector<std::string>{});
    EXPECT_EQ(QueEmpiezan(Destino(), ".orbel-nuevo-"), std::vector<std::string>{});
  }
}

// A file at the journal's name that this program did not write whole: the save goes on and lands,
// the file is left as it is, nothing outside the project is touched, and the start names it once.
TEST_F(GuardadoDuradero, UnDiarioQueNoEsNuestroNoImpideGuardarYSeDiceUnaVez) {
  // "../Otra/carta.txt" from the project folder, and the same by its absolute path.
  const std::string fuera = (Proyectos() / "Otra" / "carta.txt").string();
  struct Caso {
    const char *nombre;
    std::string contenido;
  };
  const Caso casos[] = {
      {"cut short", "ORBEL GUARDADO 1\nR\n.orbel-nuevo-1\n"},
      {"random bytes", std::string("\x7f\x00\xff\x13ORBEL\n\n\x01", 11)},
      {"the user's text", "Notas de la reunión del martes\n"},
      {"a path above the folder", "ORBEL GUARDADO 1\nB\n../Otra/carta.txt\nFIN\n"},
      {"an absolute path", "ORBEL GUARDADO 1\nB\n" + fuera + "\nFIN\n"},
      {"a rename from a name of the user's", "ORBEL GUARDADO 1\nR\ncarta.txt\nPROY.DAT\nFIN\n"},
  };
  int numero = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    EscribeFicheroPrueba(fuera, "la carta de fuera");
    EscribeFicheroPrueba(Destino() / "carta.txt", "la carta de dentro");
    // An earlier version's journal name, or a save's own: each case its own, as each is named once.
    const std::string nombre = numero++ == 0 ? std::string(kDiarioAntiguo)
                                             : std::string(kDiarioAntiguo) + "-00000000000000" +
                                                   (numero < 10 ? "0" : "") + std::to_string(numero);
    const fs::path diario = Destino() / nombre;
    EscribeFicheroPrueba(diario, c.contenido);

    std::error_code causa;
    LimpiaCajasMostradas();
    EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
    EXPECT_EQ(LeeFicheroPrueba(diario), c.contenido);
    EXPECT_EQ(LeeFicheroPrueba(fuera), "la carta de fuera");
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "carta.txt"), "la carta de dentro");

    // The start names it, once in the run.
    LimpiaCajasMostradas();
    RecuperaGuardadosInterrumpidos(Proyectos());
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_NE(ObtenCajasMostradas()[0].texto.find((diario).string()), std::string::npos)
        << ObtenCajasMostradas()[0].texto;
    LimpiaCajasMostradas();
    RecuperaGuardadosInterrumpidos(Proyectos());
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_EQ(LeeFicheroPrueba(diario), c.contenido);
    EXPECT_EQ(AbreYLee(), kNuevo);
  }
}

// A journal an earlier version's save left when it was cut short is finished, but only within the
// project's own files: a name of the user's that it lists stays, a link in place of DISTLUM is
// never followed, and a hidden file of the user's that looks like a temporary one stays too.
TEST_F(GuardadoDuradero, TerminarUnDiarioSoloTocaLosFicherosDelProyecto) {
  struct Caso {
    const char *nombre;
    bool distlumEnlace;
  };
  for (const Caso &c : {Caso{"DISTLUM a folder", false}, Caso{"DISTLUM a link to a folder outside", true}}) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    const fs::path fuera = Proyectos().parent_path() / "Fotometrias";
    fs::remove_all(fuera);
    EscribeFicheroPrueba(fuera / "x.ies", "de otro sitio");
    fs::remove_all(Destino() / "DISTLUM");
    if (c.distlumEnlace) {
      fs::create_directory_symlink(fuera, Destino() / "DISTLUM");
    } else {
      // A photometric file of the project's own: the last save wrote it there.
      EscribeFicheroPrueba(Trabajo() / "DISTLUM" / "x.ies", "del proyecto");
      ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
      fs::remove(Trabajo() / "DISTLUM" / "x.ies");
    }
    EscribeFicheroPrueba(Destino() / "carta.txt", "del usuario");
    EscribeFicheroPrueba(Destino() / ".orbel-nuevo-3", "oculto del usuario");
    // The new PROY.DAT under an earlier version's temporary name, and its journal.
    ASSERT_EQ(GuardaProyectoDirTrabajo(), 0);
    fs::copy_file(Trabajo() / "PROY.DAT", Destino() / ".orbel-nuevo-7");
    EscribeFicheroPrueba(Destino() / kDiarioAntiguo,
                         "ORBEL GUARDADO 1\nR\n.orbel-nuevo-7\nPROY.DAT\nB\ncarta.txt\nB\nDISTLUM/x.ies\nFIN\n");

    LimpiaCajasMostradas();
    RecuperaGuardadosInterrumpidos(Proyectos());
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_FALSE(Existe(Destino() / kDiarioAntiguo));
    EXPECT_FALSE(Existe(Destino() / ".orbel-nuevo-7"));
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "PROY.DAT"), LeeFicheroPrueba(Trabajo() / "PROY.DAT"));
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "carta.txt"), "del usuario");
    EXPECT_EQ(LeeFicheroPrueba(fuera / "x.ies"), "de otro sitio");
    if (!c.distlumEnlace) {
      EXPECT_FALSE(Existe(Destino() / "DISTLUM" / "x.ies"));
    }
    EXPECT_EQ(LeeFicheroPrueba(Destino() / ".orbel-nuevo-3"), "oculto del usuario");
  }
}

// The user's own hidden files under names like the save's temporary ones, at the folder's top and
// in DISTLUM, are no files of the save's: they stay, save after save.
TEST_F(GuardadoDuradero, LosFicherosOcultosDelUsuarioNoSonTemporalesDelGuardado) {
  PreparaGuardado();
  EscribeFicheroPrueba(Trabajo() / "DISTLUM" / "A.ies", "IESNA");
  ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
  EscribeFicheroPrueba(Destino() / ".orbel-nuevo-3", "mío");
  EscribeFicheroPrueba(Destino() / "DISTLUM" / ".orbel-nuevo-2", "mío también");
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE("save " + std::to_string(vez));
    ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
    EXPECT_EQ(LeeFicheroPrueba(Destino() / ".orbel-nuevo-3"), "mío");
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "DISTLUM" / ".orbel-nuevo-2"), "mío también");
    EXPECT_EQ(QueEmpiezan(Destino(), ".orbel-nuevo-"), std::vector<std::string>{".orbel-nuevo-3"});
  }
  ListaDestruye(ListaProyectosDirectorio(Proyectos()));
  EXPECT_EQ(LeeFicheroPrueba(Destino() / ".orbel-nuevo-3"), "mío");
}

// The record of the project's own files names paths that leave the folder (it is a file of the
// private folder, which another program may have written): they never go into a journal, the save
// lands, and those files stay.
TEST_F(GuardadoDuradero, LosNombresDelRegistroQueSalenDeLaCarpetaNoEntranEnElDiario) {
  PreparaGuardado();
  const fs::path otra = Proyectos() / "Otra" / "carta.txt";
  const fs::path absoluta = Proyectos().parent_path() / "absoluta.txt";
  EscribeFicheroPrueba(otra, "de otra obra");
  EscribeFicheroPrueba(absoluta, "de fuera");
  const fs::path registro = Trabajo() / kFicheroPropiosDirTrabajo;
  ASSERT_TRUE(fs::exists(registro));
  EscribeFicheroPrueba(registro, LeeFicheroPrueba(registro) + "../Otra/carta.txt\n" + absoluta.string() + "\n");
  std::error_code causa;
  EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
  EXPECT_EQ(LeeFicheroPrueba(otra), "de otra obra");
  EXPECT_EQ(LeeFicheroPrueba(absoluta), "de fuera");
  EXPECT_EQ(QueEmpiezan(Destino(), ".guardado-en-curso"), std::vector<std::string>{});
}

// Another program takes or replaces what this save has just put in place (another save at the same
// moment, without a lock between them): the save says it failed, and why, never that it saved.
TEST_F(GuardadoDuradero, UnGuardadoCuyosFicherosSustituyeOtroProgramaNoDiceQueGuardo) {
  struct Caso {
    const char *nombre;
    std::function<void()> hace;
  };
  const Caso casos[] = {
      {"PROY.DAT replaced", [] {
         EscribeFicheroPrueba(Destino() / "otro.tmp", "PROY.DAT de otro programa");
         fs::rename(Destino() / "otro.tmp", Destino() / "PROY.DAT");
       }},
      {"a plan deleted", [] { fs::remove(Destino() / "PLN000003"); }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    bool hecho = false;
    // Once every new file is in place, as the journal goes.
    PonGanchoPasosDisco([&](const PasoDiscoHecho &p) {
      if (p.paso == PasoDisco::BORRA && p.ruta.filename().string().starts_with(".guardado-en-curso") && !hecho) {
        hecho = true;
        c.hace();
      }
    });
    std::error_code causa;
    EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str(), &causa), CARPETA_PROYECTO_FALLO);
    PonGanchoPasosDisco(nullptr);
    EXPECT_TRUE(hecho);
    EXPECT_EQ(TextoGuardadoFallido(causa),
              "No se pudo salvar correctamente\n\nMientras se guardaba, otro programa ha quitado o sustituido "
              "en la carpeta del proyecto ficheros que este guardado acababa de escribir (otro guardado a la "
              "vez, la carpeta movida). El proyecto de la carpeta puede no ser el que usted ha guardado: "
              "guárdelo de nuevo.");
  }
}

// A power cut after any step of a save, then the project opened from where the user moved it, out
// of the projects folder (as "Explorar" opens one): the opening finishes the cut save first, so the
// project that opens is one whole version, old or new, never a mix.
TEST_F(GuardadoDuradero, AbrirFueraDeLaCarpetaDeProyectosTerminaUnGuardadoCortado) {
  const fs::path otraCarpeta = Proyectos().parent_path() / "Explorado";
  bool nuevoVisto = false, antiguoVisto = false;
  for (int parada = 1;; ++parada) {
    SCOPED_TRACE("power cut after step " + std::to_string(parada));
    PreparaGuardado();
    if (HasFatalFailure()) return;
    const bool terminado = GuardaConApagonTrasPaso(parada);
    fs::remove_all(otraCarpeta);
    fs::create_directories(otraCarpeta);
    fs::rename(Destino(), otraCarpeta / "Hospital");
    PonDirUltimoProyecto(otraCarpeta.c_str());

    LimpiaCajasMostradas();
    const ContenidoProyecto abierto = AbreSinListarYLee();
    EXPECT_TRUE(abierto == kAntiguo || abierto == kNuevo) << Describe(abierto);
    nuevoVisto |= abierto == kNuevo;
    antiguoVisto |= abierto == kAntiguo;
    fs::rename(otraCarpeta / "Hospital", Destino());
    PonDirUltimoProyecto(Proyectos().c_str());
    if (terminado) break;
    ASSERT_LT(parada, 400);
  }
  EXPECT_TRUE(nuevoVisto);
  EXPECT_TRUE(antiguoVisto);
}

namespace {

// A process of this computer for a journal to name: alive until the object goes, or already ended
// (and waited for, so that its id is free), with its start as /proc gave it while it ran.
struct ProcesoNombrado {
  pid_t pid = -1;
  uint64_t inicio = 0;
  bool vivo;

  explicit ProcesoNombrado(bool vivo_) : vivo(vivo_) {
    int tubo[2];
    if (::pipe(tubo) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      // Waits until the test has read its start, then ends or stays until killed.
      char c;
      (void)!::read(tubo[0], &c, 1);
      if (vivo)
        for (;;) ::pause();
      ::_exit(0);
    }
    ::close(tubo[0]);
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string linea;
    std::getline(f, linea);
    std::istringstream campos(linea.substr(linea.rfind(')') + 1));
    std::string campo;
    for (int n = 3; n <= 22 && campos >> campo; ++n)
      if (n == 22) inicio = std::strtoull(campo.c_str(), nullptr, 10);
    (void)!::write(tubo[1], "x", 1);
    ::close(tubo[1]);
    if (!vivo) ::waitpid(pid, nullptr, 0);
  }
  ~ProcesoNombrado() {
    if (vivo && pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

// The owner line of a journal, as DuennoGuardado writes it: host name, boot, process, start, and
// the machine id unless `maquina` is null (an earlier version's line).
std::string LineaDuenno(const std::string &equipo, const std::string &arranque, int64_t proceso,
                        const std::string &inicio, const std::string *maquina) {
  std::string l = equipo + "\t" + arranque + "\t" + std::to_string(proceso) + "\t" + inicio;
  if (maquina) l += "\t" + *maquina;
  return l;
}

} // namespace

// The journal of a save that never reached its renames, and what its first write cut short left:
// undone at the next start and save only when the program it names has provably ended, by the rule
// that judges a lock file's holder. Another account's save on this computer, where /proc hides its
// process, and a computer with the same host name are never undone.
TEST_F(GuardadoDuradero, UnDiarioSinRenombresSoloSeDeshaceSiSuProgramaHaTermino) {
  const ProcesoNombrado vivo(true), terminado(false);
  ASSERT_GT(vivo.pid, 0);
  ASSERT_GT(terminado.pid, 0);
  ASSERT_NE(vivo.inicio, 0u);
  const ProgramaNombrado propio = ProgramaPropio();
  const std::string &equipo = propio.equipo, &arranque = propio.arranque, &maquina = propio.maquina;
  const std::string otraMaquina = "0123456789abcdef0123456789abcdef";
  struct Caso {
    const char *nombre;
    std::string duenno;
    bool procesosOcultos; // /proc shows no other process, as for another account's with hidepid
    bool deshecho;
  };
  const Caso casos[] = {
      // The start it wrote: nothing on this account can read it.
      {"another account's live save, /proc hidden",
       LineaDuenno(equipo, arranque, vivo.pid, std::to_string(vivo.inicio + 1), &maquina), true, false},
      {"another computer of the same host name",
       LineaDuenno(equipo, arranque, terminado.pid, std::to_string(terminado.inicio), &otraMaquina), false, false},
      {"another computer", LineaDuenno("pc-de-ana", arranque, terminado.pid, "1", &maquina), false, false},
      {"a live save of this computer",
       LineaDuenno(equipo, arranque, vivo.pid, std::to_string(vivo.inicio), &maquina), false, false},
      {"this computer, its process ended",
       LineaDuenno(equipo, arranque, terminado.pid, std::to_string(terminado.inicio), &maquina), false, true},
      {"an earlier version's line, its process ended",
       LineaDuenno(equipo, arranque, terminado.pid, std::to_string(terminado.inicio), nullptr), false, true},
      {"this computer restarted since",
       LineaDuenno(equipo, "otro-arranque", vivo.pid, std::to_string(vivo.inicio), &maquina), false, true},
      {"a start out of range, its process ended",
       LineaDuenno(equipo, arranque, terminado.pid, "99999999999999999999999999", &maquina), false, true},
      {"a process id out of range", LineaDuenno(equipo, arranque, INT64_MAX, "1", &maquina), false, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    const std::string ficha = FichaGuardado(), fichaCopia = FichaGuardado();
    const fs::path diario = Destino() / NombreDiario(ficha);
    const fs::path temporal = Destino() / NombreNuevo(ficha, 1);
    // The copy a journal's write left, cut in its second record.
    const fs::path copia = Destino() / ("." + NombreDiario(fichaCopia) + ".copia-" + std::to_string(vivo.pid) + "-1");
    EscribeFicheroPrueba(diario, "ORBEL GUARDADO 1\nP\n" + c.duenno + "\nN\n" + NombreNuevo(ficha, 1) + "\nFIN\n");
    EscribeFicheroPrueba(temporal, "a medio escribir");
    EscribeFicheroPrueba(copia, "ORBEL GUARDADO 1\nP\n" + c.duenno + "\nN\n.orbel-nuevo-" + fichaCopia.substr(0, 5));
    PonProcesosOcultos(c.procesosOcultos);
    LimpiaCajasMostradas();
    RecuperaGuardadosInterrumpidos(Proyectos());
    std::error_code causa;
    EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
    PonProcesosOcultos(false);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_EQ(Existe(diario), !c.deshecho);
    EXPECT_EQ(Existe(temporal), !c.deshecho);
    EXPECT_EQ(Existe(copia), !c.deshecho);
    EXPECT_EQ(AbreYLee(), kNuevo);
  }
}

// A save cut (a crash) while its first journal was being written, five times: the copy each cut
// left goes at the next start or save, so none piles up. The user's files under names like it, or
// whose content is no journal of ours, stay; so does one a power cut left empty, which says not
// which computer's program wrote it.
TEST_F(GuardadoDuradero, LaCopiaQueDejaElDiarioCortadoNoSeAcumulaYLaDelUsuarioSeQueda) {
  PreparaGuardado();
  const std::string ficha = "0123456789abcdef";
  const std::string terminado =
      "ORBEL GUARDADO 1\nP\n" + LineaDuenno(ProgramaPropio().equipo, "otro-arranque", 4242, "1", nullptr) + "\nFIN\n";
  const std::string prefijo = "." + NombreDiario(ficha);
  const std::map<std::string, std::string> delUsuario = {
      {prefijo + ".copia-1-1", "Notas de la reunión del martes\n"},
      {prefijo + ".copia-1-2", ""},
      {prefijo + ".copia-1-3", "ORBEL GUARDADO 1\nP\n"},
      {prefijo + ".copia-1-4", "ORBEL GUARDADO 1\nP\npc-de-ana\tb\t7\t1\tm\nFIN\n"},
      {prefijo + ".copia-1-1.txt", terminado},
      {prefijo + ".copia-x-1", terminado},
      {"..guardado-en-curso-0123456789abcdeg.copia-1-1", terminado},
      {"..guardado-en-curso.copia-1-1", terminado},
      {NombreDiario(ficha).substr(1) + ".copia-1-1", terminado},
      {"." + prefijo + ".copia-1-1", terminado},
  };
  for (const auto &[nombre, contenido] : delUsuario) EscribeFicheroPrueba(Destino() / nombre, contenido);
  // A link and a folder under such a name, to a journal's copy of a save that ended.
  EscribeFicheroPrueba(Proyectos() / "fuera.txt", terminado);
  fs::create_symlink(Proyectos() / "fuera.txt", Destino() / (prefijo + ".copia-2-1"));
  fs::create_directory(Destino() / (prefijo + ".copia-2-2"));
  const std::vector<std::string> quedan = QueEmpiezan(Destino(), "..guardado-en-curso");

  for (int vez = 1; vez <= 5; ++vez) {
    SCOPED_TRACE("cut " + std::to_string(vez));
    // Killed once the journal's bytes are written, or once they are flushed, before its rename.
    const PasoDisco corte = vez % 2 ? PasoDisco::ESCRITURA : PasoDisco::SINCRONIZA_FICHERO;
    bool cortado = false;
    PonGanchoPasosDisco([&](const PasoDiscoHecho &p) {
      if (p.paso == corte && QueEmpiezan(Destino(), "..guardado-en-curso") != quedan) {
        cortado = true;
        throw Apagon{};
      }
    });
    try {
      (void)GuardaProyectoEnDir(Destino().c_str());
    } catch (const Apagon &) {}
    PonGanchoPasosDisco(nullptr);
    ASSERT_TRUE(cortado);
    ASSERT_EQ(QueEmpiezan(Destino(), "..guardado-en-curso").size(), quedan.size() + 1);

    LimpiaCajasMostradas();
    if (vez % 2) {
      RecuperaGuardadosInterrumpidos(Proyectos());
    } else {
      std::error_code causa;
      EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
    }
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_EQ(QueEmpiezan(Destino(), "..guardado-en-curso"), quedan);
    for (const auto &[nombre, contenido] : delUsuario) EXPECT_EQ(LeeFicheroPrueba(Destino() / nombre), contenido) << nombre;
  }
  EXPECT_TRUE(fs::is_symlink(Destino() / (prefijo + ".copia-2-1")));
  EXPECT_EQ(LeeFicheroPrueba(Proyectos() / "fuera.txt"), terminado);
  EXPECT_TRUE(fs::is_directory(Destino() / (prefijo + ".copia-2-2")));
  EXPECT_EQ(AbreYLee(), kNuevo);
}

// A whole journal that names what cannot be done: a name longer than the file system takes (no
// journal of ours, as its writer names only files it made), or a path longer than the system takes
// once the project sits deep (another computer's save). The start names it once and every save goes
// on. A file that is none of ours is left as it is, and the project opens. A journal whose renames
// cannot be done leaves a mix: the project does not open until a whole save, which holds the
// folder's lock file (no other save under way), makes that journal void; then it opens, the newest
// save whole.
TEST_F(GuardadoDuradero, UnDiarioQueNoSePuedeTerminarSeDejaSeNombraYSeSigueGuardando) {
  struct Caso {
    const char *nombre;
    size_t largoNombre; // of the name the journal renames to
    bool hondo;         // the project in a folder whose path leaves little room
    const char *caja;   // the start of the box that names it
    bool deOrbel;       // a journal of ours, which a whole save makes void
  };
  const Caso casos[] = {
      {"a 300-byte name", 300, false, "Estos ficheros tienen el nombre que Orbel da a la nota", false},
      {"a path longer than the system takes", 200, true, "Orbel no ha podido terminar los guardados interrumpidos",
       true},
  };
  const fs::path hondo = [] {
    fs::path h = Proyectos().parent_path() / "Hondo";
    while (h.string().size() < PATH_MAX - 200) h /= std::string(std::min<size_t>(250, PATH_MAX - 200 - h.string().size()), 'h');
    return h;
  }();
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    fs::path carpetaProyectos = Proyectos();
    if (c.hondo) {
      fs::remove_all(Proyectos().parent_path() / "Hondo");
      fs::create_directories(hondo);
      fs::rename(Destino(), hondo / "Hospital");
      carpetaProyectos = hondo;
      PonDirUltimoProyecto(hondo.c_str());
    }
    const fs::path destino = carpetaProyectos / "Hospital";
    const std::string ficha = FichaGuardado();
    const std::string texto = "ORBEL GUARDADO 1\nP\npc-de-ana\tarranque\t4242\t1\tm\nN\n" + NombreNuevo(ficha, 1) +
                              "\nR\n" + NombreNuevo(ficha, 1) + "\n" + std::string(c.largoNombre, 'n') + "\nFIN\n";
    const fs::path diario = destino / NombreDiario(ficha);
    EscribeFicheroPrueba(diario, texto);
    EscribeFicheroPrueba(destino / NombreNuevo(ficha, 1), "nuevo de otro guardado");
    // The start names it once in the run.
    LimpiaCajasMostradas();
    RecuperaGuardadosInterrumpidos(carpetaProyectos);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_TRUE(ObtenCajasMostradas()[0].texto.starts_with(c.caja)) << ObtenCajasMostradas()[0].texto;
    EXPECT_NE(ObtenCajasMostradas()[0].texto.find(diario.string()), std::string::npos);
    LimpiaCajasMostradas();
    RecuperaGuardadosInterrumpidos(carpetaProyectos);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_EQ(LeeFicheroPrueba(diario), texto);
    if (c.deOrbel) {
      // The folder may hold a mix: nothing opens, the project open before stays.
      LimpiaCajasMostradas();
      EXPECT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_SIN_ABRIR);
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_NE(ObtenCajasMostradas()[0].texto.find(diario.string()), std::string::npos);
    }
    for (int vez = 1; vez <= 2; ++vez) {
      SCOPED_TRACE("save " + std::to_string(vez));
      LimpiaCajasMostradas();
      std::error_code causa;
      EXPECT_EQ(GuardaProyectoEnDir(destino.c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
      EXPECT_TRUE(ObtenCajasMostradas().empty());
      if (c.deOrbel) {
        EXPECT_FALSE(Existe(diario));
        EXPECT_FALSE(Existe(destino / NombreNuevo(ficha, 1)));
      } else {
        EXPECT_EQ(LeeFicheroPrueba(diario), texto);
        EXPECT_EQ(LeeFicheroPrueba(destino / NombreNuevo(ficha, 1)), "nuevo de otro guardado");
      }
    }
    LimpiaCajasMostradas();
    RecuperaGuardadosInterrumpidos(carpetaProyectos);
    EXPECT_EQ(AbreSinListarYLee(), kNuevo);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    if (c.hondo) {
      fs::rename(destino, Destino());
      PonDirUltimoProyecto(Proyectos().c_str());
      fs::remove_all(Proyectos().parent_path() / "Hondo");
    }
  }
}

namespace {

// Every file under a folder with its bytes, each folder marked as such.
std::map<std::string, std::string> ArbolConBytes(const fs::path &carpeta) {
  std::map<std::string, std::string> r;
  for (const auto &e : fs::recursive_directory_iterator(carpeta))
    r[fs::relative(e.path(), carpeta).string()] = e.is_regular_file() ? LeeFicheroPrueba(e.path()) : "(carpeta)";
  return r;
}

} // namespace

// Another computer's save played through the project folder while an opening copies it (where
// the folder's lock does not reach): its journal made, its new files renamed over the project's,
// its journal removed, each at the moment the opening has copied PROY.DAT and not yet the
// database. The opening brings one version whole, never the other's PROY.DAT with the old
// database; when the folder never settles a box says so, and the project open before stays open
// as it was.
TEST_F(GuardadoDuradero, UnaAperturaDuranteElGuardadoDeOtroEquipoTraeUnaVersionEntera) {
  const fs::path otroEquipo = Proyectos().parent_path() / "OtroEquipo" / "Hospital";
  const std::string diario = NombreDiario("00112233445566ff");
  const auto empieza = [&] {
    DiarioGuardado d;
    d.duenno = "pc-de-luis\tarranque\t4242\t77";
    d.temporales = {fs::path(NombreNuevo("00112233445566ff", 1))};
    EscribeFicheroPrueba(Destino() / diario, TextoDiario(d));
  };
  const auto acaba = [&] {
    for (const auto &e : fs::directory_iterator(otroEquipo))
      if (e.is_regular_file()) fs::rename(e.path(), Destino() / e.path().filename());
    fs::remove(Destino() / diario);
  };
  struct Caso {
    const char *nombre;
    std::function<void(int copia)> otroGuarda; // at the copy of PROY.DAT (1 the first)
    const ContenidoProyecto *esperado;         // null: not opened
    int copias;
  } casos[] = {
      {"the other save's renames during the copy", [&](int copia) { if (copia == 1) acaba(); }, &kNuevo, 2},
      {"a save begun during one copy and ended during the next",
       [&](int copia) {
         if (copia == 1) empieza();
         if (copia == 2) acaba();
       },
       &kNuevo, 3},
      {"a save begun during the copy, not ended", [&](int copia) { if (copia == 1) empieza(); }, &kAntiguo, 2},
      {"a folder that never settles",
       [&](int) {
         if (fs::exists(Destino() / diario))
           fs::remove(Destino() / diario);
         else
           empieza();
       },
       nullptr, 5},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    if (HasFatalFailure()) return;
    fs::remove_all(otroEquipo.parent_path());
    fs::create_directories(otroEquipo.parent_path());
    ASSERT_EQ(GuardaProyectoEnDir(otroEquipo.c_str()), CARPETA_PROYECTO_OK);
    // The project open before: the old version.
    ASSERT_EQ(AbreSinListarYLee(), kAntiguo);
    ObtenProyecto()->modificado = 1;
    const auto trabajo = ArbolConBytes(Trabajo());

    int copias = 0;
    PonGanchoCopiaApertura([&](const std::string &nombre) {
      if (nombre == "PROY.DAT") c.otroGuarda(++copias);
    });
    LimpiaCajasMostradas();
    const int r = AbreProyecto("Hospital");
    PonGanchoCopiaApertura(nullptr);
    EXPECT_EQ(copias, c.copias);
    if (c.esperado) {
      ASSERT_EQ(r, ABRE_PROYECTO_OK);
      const ContenidoProyecto abierto = LeeProyectoAbierto();
      EXPECT_EQ(abierto, *c.esperado) << Describe(abierto);
      EXPECT_TRUE(ObtenCajasMostradas().empty());
    } else {
      EXPECT_EQ(r, ABRE_PROYECTO_SIN_ABRIR);
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_EQ(ObtenCajasMostradas().front().texto,
                "El proyecto:\n\n " + Destino().string() +
                    "\n\nno se ha podido abrir: mientras se copiaban sus ficheros, otro programa lo ha guardado "
                    "una y otra vez, y lo copiado no sería de una sola versión.\n\nVuelva a abrirlo cuando ese "
                    "programa termine.");
      EXPECT_EQ(ArbolConBytes(Trabajo()), trabajo);
      EXPECT_EQ(ObtenProyecto()->carpeta, "Hospital");
      EXPECT_EQ(ObtenProyecto()->modificado, 1);
      EXPECT_EQ(LeeProyectoAbierto(), kAntiguo);
    }
    fs::remove(Destino() / diario);
  }
}

// An account that cannot write the project folder (its permissions binding the administrator too)
// finds a save of it cut short by a power cut: once its first journal is written, and after each of
// its renames. Where the save had begun its renames, the opening says that the project cannot be
// opened and why, and the project open before stays open as it was; before them the old project
// opens whole. Never a mix of the two versions. An account that can write the folder then finishes
// the save, and the project opens whole.
TEST_F(GuardadoDuradero, UnaCuentaQueNoPuedeTerminarUnGuardadoCortadoNoAbreUnaMezcla) {
  // The steps of a whole save: the first journal in place, then each file renamed to its name.
  std::vector<int> paradas;
  {
    PreparaGuardado();
    if (HasFatalFailure()) return;
    int pasos = 0;
    PonGanchoPasosDisco([&](const PasoDiscoHecho &p) {
      ++pasos;
      if (p.paso != PasoDisco::RENOMBRA) return;
      const std::string a = p.destino.filename().string();
      if ((a.starts_with(kDiarioGuardado) && paradas.empty()) || !a.starts_with('.')) paradas.push_back(pasos);
    });
    ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
    PonGanchoPasosDisco(nullptr);
  }
  ASSERT_GE(paradas.size(), 4u);
  int negadas = 0, abiertas = 0;
  for (const int parada : paradas) {
    SCOPED_TRACE("power cut after step " + std::to_string(parada));
    PreparaGuardado();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(GuardaConApagonTrasPaso(parada));
    ASSERT_TRUE(HayDiarios(Destino()));
    ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
    ObtenProyecto()->nombre = "Abierto antes";
    const auto trabajo = ArbolConBytes(Trabajo());
    std::vector<fs::path> carpetas{Destino()};
    for (const auto &e : fs::recursive_directory_iterator(Destino()))
      if (e.is_directory()) carpetas.push_back(e.path());
    for (const fs::path &carpeta : carpetas) fs::permissions(carpeta, fs::perms(0555));
    int r = 0;
    ContenidoProyecto abierto;
    LimpiaCajasMostradas();
    {
      const RespetaPermisos permisos;
      r = AbreProyecto("Hospital");
      if (r == ABRE_PROYECTO_OK) abierto = LeeProyectoAbierto();
    }
    for (const fs::path &carpeta : carpetas) fs::permissions(carpeta, fs::perms(0755));
    if (r == ABRE_PROYECTO_SIN_ABRIR) {
      ++negadas;
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      // The journal, the file whose step was refused and the reason: the permissions.
      const std::vector<std::string> diarios = QueEmpiezan(Destino(), kDiarioAntiguo);
      ASSERT_EQ(diarios.size(), 1u);
      const std::string &texto = ObtenCajasMostradas().front().texto;
      const std::string inicio =
          "El proyecto:\n\n " + Destino().string() +
          "\n\nno se puede abrir: un guardado suyo se interrumpió y no se ha podido terminar (" +
          TextoErrorSistema(std::error_code(EACCES, std::generic_category())) +
          "). Hasta que se termine, la carpeta tiene ficheros de dos versiones distintas del proyecto.\n\nLa nota "
          "del guardado:\n " + (Destino() / diarios[0]).string() +
          "\n\nEl fichero que no se ha podido poner en su sitio o quitar:\n " + Destino().string() + "/";
      EXPECT_TRUE(texto.starts_with(inicio)) << texto;
      EXPECT_TRUE(texto.ends_with("Si ese proyecto es el que tiene abierto en Orbel, guárdelo de nuevo en esa "
                                  "carpeta antes de nada: un guardado entero deja sin efecto la nota (o le pregunta, si no "
                                  "puede saber si ese guardado ha terminado). Si no, ábralo "
                                  "desde una cuenta que pueda escribir en la carpeta: al abrirlo se termina el "
                                  "guardado.\n\nNo borre la nota a mano: la carpeta se quedaría con la mezcla."))
          << texto;
      EXPECT_EQ(ObtenProyecto()->nombre, "Abierto antes");
      EXPECT_EQ(ArbolConBytes(Trabajo()), trabajo);
    } else {
      ++abiertas;
      ASSERT_EQ(r, ABRE_PROYECTO_OK);
      EXPECT_TRUE(abierto == kAntiguo || abierto == kNuevo) << Describe(abierto);
    }
    const ContenidoProyecto despues = AbreSinListarYLee();
    EXPECT_TRUE(despues == kAntiguo || despues == kNuevo) << Describe(despues);
  }
  EXPECT_GT(negadas, 0);
  EXPECT_GT(abiertas, 0);
}

namespace {

// The content a save cut short was putting in place in the tests below: the new version with its
// first plan changed again.
const ContenidoProyecto kCortado = {
    {"PLN000001", {"Planta baja del guardado cortado", {"LUM-Z9"}}},
    {"PLN000002", {"Planta 1", {"SEN-B1"}}},
    {"PLN000003", {"Sótano", {"LUM-C1"}}},
};

// A folder of the length that leaves 200 bytes of PATH_MAX, under the projects' parent folder.
fs::path CarpetaHonda() {
  fs::path h = fs::path(ObtenDirProyectos()).parent_path() / "Hondo";
  while (h.string().size() < PATH_MAX - 200) h /= std::string(std::min<size_t>(250, PATH_MAX - 200 - h.string().size()), 'h');
  return h;
}

// Moves the project folder {proyecto} into CarpetaHonda(), made anew; the folder it is in then.
fs::path LlevaAHondo(const fs::path &proyecto) {
  fs::remove_all(fs::path(ObtenDirProyectos()).parent_path() / "Hondo");
  fs::create_directories(CarpetaHonda());
  fs::rename(proyecto, CarpetaHonda() / proyecto.filename());
  return CarpetaHonda();
}

// Brings the project folder back from CarpetaHonda() to {proyecto}, the deep folders removed.
void TraeDeHondo(const fs::path &proyecto) {
  fs::rename(CarpetaHonda() / proyecto.filename(), proyecto);
  fs::remove_all(fs::path(ObtenDirProyectos()).parent_path() / "Hondo");
}

// The journal that a save of the working folder into {carpeta}, by the program `duenno`, leaves when
// it is cut short once its new files are on the disk: each file of the working folder under a
// temporary name of the save `ficha`, and the journal renaming them in name order, with `otro` (one
// more file of the save's) renamed at `puesto`. An empty `ficha`: an earlier version's save, whose
// journal and temporary names have no mark and whose journal names neither its owner nor its
// temporary files apart from its renames. Returns the journal's path.
fs::path DejaGuardadoCortado(const fs::path &carpeta, const std::string &ficha, const std::string &duenno,
                             const std::string &otro, size_t puesto) {
  std::vector<std::string> nombres;
  for (const auto &e : fs::directory_iterator(ObtenDirTrabajo()))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') nombres.push_back(e.path().filename().string());
  std::sort(nombres.begin(), nombres.end());
  nombres.insert(nombres.begin() + static_cast<std::ptrdiff_t>(std::min(puesto, nombres.size())), otro);
  DiarioGuardado d;
  d.duenno = duenno;
  for (size_t i = 0; i < nombres.size(); ++i) {
    const std::string temporal = ficha.empty() ? std::string(kPrefijoNuevo) + std::to_string(i + 1)
                                               : NombreNuevo(ficha, static_cast<int>(i + 1));
    if (nombres[i] == otro)
      EscribeFicheroPrueba(carpeta / temporal, "otro fichero del guardado");
    else
      fs::copy_file(fs::path(ObtenDirTrabajo()) / nombres[i], carpeta / temporal);
    if (!ficha.empty()) d.temporales.push_back(temporal);
    d.renombres.emplace_back(temporal, nombres[i]);
  }
  const fs::path diario = carpeta / (ficha.empty() ? std::string(kDiarioGuardado) : NombreDiario(ficha));
  EscribeFicheroPrueba(diario, TextoDiario(d));
  return diario;
}

// The box of an opening that finds a save cut short it cannot finish.
std::string TextoNoSeAbre(const fs::path &proyecto, int error, const fs::path &diario, const fs::path &fichero,
                          const std::string &remedio) {
  return "El proyecto:\n\n " + proyecto.string() +
         "\n\nno se puede abrir: un guardado suyo se interrumpió y no se ha podido terminar (" +
         TextoErrorSistema(std::error_code(error, std::generic_category())) +
         "). Hasta que se termine, la carpeta tiene ficheros de dos versiones distintas del proyecto.\n\nLa nota del "
         "guardado:\n " + diario.string() + "\n\nEl fichero que no se ha podido poner en su sitio o quitar:\n " +
         fichero.string() +
         "\n\nSi ese proyecto es el que tiene abierto en Orbel, guárdelo de nuevo en esa carpeta antes de nada: un "
         "guardado entero deja sin efecto la nota (o le pregunta, si no puede saber si ese guardado ha terminado). "
         "Si no, " + remedio +
         "\n\nNo borre la nota a mano: la carpeta se quedaría con la mezcla.";
}

const char *const kRemedioRutaLarga =
    "mueva la carpeta del proyecto a una ruta más corta y ábralo allí: al abrirlo se termina el guardado.";
const char *const kRemedioEnUso = "cierre el programa que tiene ese fichero en uso (en este equipo o en otro, si la "
                                  "carpeta es compartida) y vuelva a abrir el proyecto: al abrirlo se termina el "
                                  "guardado.";

} // namespace

// A save cut short once its new files were on the disk, whose renames cannot all be done: a file
// of it whose path is longer than the system takes, renamed after the first plan or before it, or a
// file the system holds busy. The opening opens nothing of the folder, whatever it managed to
// rename, and its box names the journal, the file, the true reason and what to do; the project open
// before stays open as it was. Once the cause is gone, the opening finishes the save and the
// project opens whole.
TEST_F(GuardadoDuradero, UnGuardadoCortadoQueNoSePuedeTerminarNoAbreNadaYDiceLaCausa) {
  struct Caso {
    const char *nombre;
    bool hondo;     // a file of the save's path is too long there; the folder is moved out after
    size_t puesto;  // where that file or the busy one comes among the renames
    bool ocupado;   // PROY.DAT held busy (EBUSY) until the cause is gone
  };
  const Caso casos[] = {
      {"a path too long after the first plan", true, 1, false},
      {"a path too long before every plan", true, 0, false},
      {"a busy PROY.DAT", false, 0, true},
  };
  const std::string largo(200, 'n');
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    if (HasFatalFailure()) return;
    const fs::path proyectos = c.hondo ? LlevaAHondo(Destino()) : Proyectos();
    const fs::path destino = proyectos / "Hospital";
    ASSERT_EQ(GuardaProyectoDirTrabajo(), 0);
    const std::string ficha = FichaGuardado();
    const fs::path diario = DejaGuardadoCortado(destino, ficha, DuennoGuardado(), c.hondo ? largo : "LEEME.txt", c.puesto);
    if (c.ocupado)
      PonGanchoFalloRenombra([](const fs::path &, const fs::path &a) { return a.filename() == "PROY.DAT" ? EBUSY : 0; });

    // The project open before.
    PonDirUltimoProyecto(Proyectos().c_str());
    ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
    ObtenProyecto()->nombre = "Abierto antes";
    const auto trabajo = ArbolConBytes(Trabajo());
    PonDirUltimoProyecto(proyectos.c_str());
    LimpiaCajasMostradas();
    EXPECT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_SIN_ABRIR);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto,
              c.hondo ? TextoNoSeAbre(destino, ENAMETOOLONG, diario, destino / largo, kRemedioRutaLarga)
                      : TextoNoSeAbre(destino, EBUSY, diario, destino / "PROY.DAT", kRemedioEnUso));
    EXPECT_EQ(ObtenProyecto()->nombre, "Abierto antes");
    EXPECT_EQ(ArbolConBytes(Trabajo()), trabajo);
    EXPECT_TRUE(Existe(diario));

    // The cause gone: the folder moved to a short path, the file no longer busy.
    PonGanchoFalloRenombra(nullptr);
    if (c.hondo) TraeDeHondo(Destino());
    PonDirUltimoProyecto(Proyectos().c_str());
    LimpiaCajasMostradas();
    EXPECT_EQ(AbreSinListarYLee(), kNuevo);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_EQ(QueEmpiezan(Destino(), kDiarioAntiguo), std::vector<std::string>{});
  }
}

// A save cut short whose renames cannot be done where its folder sits deep, then whole saves of
// the project into that folder: the first whole save supersedes the cut one's journal (its program
// has ended; another computer's too, as the save holds the folder's lock file and no other save is
// under way there), so that once the folder is moved to a short path the opening brings the newest
// save, never the cut save's files over it.
TEST_F(GuardadoDuradero, UnGuardadoEnteroDejaSinEfectoLosGuardadosCortadosQueNoSePudieronTerminar) {
  struct Caso {
    const char *nombre;
    size_t puesto; // where the file of the long path comes among the renames
    bool otroEquipo;
  };
  const Caso casos[] = {
      {"the long path before every plan", 0, false},
      {"the long path after the first plan", 1, false},
      {"another computer's save", 0, true},
  };
  const fs::path hondo = CarpetaHonda();
  const std::string largo(200, 'n');
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    if (HasFatalFailure()) return;
    fs::remove_all(Proyectos().parent_path() / "Hondo");
    fs::create_directories(hondo);
    const fs::path destino = hondo / "Hospital";
    fs::rename(Destino(), destino);
    PonDirUltimoProyecto(hondo.c_str());
    // The cut save put the version kCortado in place; the working folder then holds kNuevo.
    PonEnDirTrabajo(kCortado);
    ASSERT_EQ(GuardaProyectoDirTrabajo(), 0);
    const std::string ficha = FichaGuardado();
    const std::string duenno = c.otroEquipo ? "pc-de-ana\tarranque\t4242\t1\tm" : DuennoGuardado();
    const fs::path diario = DejaGuardadoCortado(destino, ficha, duenno, largo, c.puesto);
    PonEnDirTrabajo(kNuevo);

    for (int vez = 1; vez <= 2; ++vez) {
      SCOPED_TRACE("save " + std::to_string(vez));
      std::error_code causa;
      EXPECT_EQ(GuardaProyectoEnDir(destino.c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
      EXPECT_FALSE(Existe(diario));
      EXPECT_EQ(QueEmpiezan(destino, std::string(kPrefijoNuevo) + ficha), std::vector<std::string>{});
    }
    LimpiaCajasMostradas();
    RecuperaGuardadosInterrumpidos(hondo);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    fs::rename(destino, Destino());
    fs::remove_all(Proyectos().parent_path() / "Hondo");
    PonDirUltimoProyecto(Proyectos().c_str());
    LimpiaCajasMostradas();
    const ContenidoProyecto abierto = AbreSinListarYLee();
    EXPECT_EQ(abierto, kNuevo) << Describe(abierto);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_FALSE(Existe(Destino() / largo));
  }
}

// A save cut short once its new files were on the disk, by a program whose end this computer cannot
// judge: another computer's, an earlier version's (its journal names no owner), or one whose owner
// line cannot be read. A whole save finds it and cannot finish it: one of its renames is refused (a
// file held on a share) or its path is too long where the folder sits. The save holds the folder's
// lock file, so no other save is under way there: the cut save's journal is the remains of a save
// that ended, and the whole save makes it void. Once the cause is gone, the start and the opening
// bring the newest save whole, never the cut save's files over it, and say nothing.
TEST_F(GuardadoDuradero, UnGuardadoEnteroDejaSinEfectoElGuardadoCortadoDeCualquierPrograma) {
  struct Caso {
    const char *nombre;
    std::string ficha; // empty: an earlier version's journal
    std::string duenno;
    bool hondo; // the path too long where the folder sits; else the rename of LEEME.txt refused
  };
  const Caso casos[] = {
      {"another computer's, a rename refused", FichaGuardado(), "pc-de-ana\tarranque\t4242\t1\tm", false},
      {"an earlier version's, a rename refused", "", "", false},
      {"an owner line that cannot be read, a rename refused", FichaGuardado(), "pc-de-ana sin campos", false},
      {"another computer's, a path too long", FichaGuardado(), "pc-de-ana\tarranque\t4242\t1\tm", true},
      {"an earlier version's, a path too long", "", "", true},
      {"an owner line that cannot be read, a path too long", FichaGuardado(), "\t\t\t", true},
  };
  const std::string largo(200, 'n');
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    if (HasFatalFailure()) return;
    const fs::path proyectos = c.hondo ? LlevaAHondo(Destino()) : Proyectos();
    PonDirUltimoProyecto(proyectos.c_str());
    const fs::path destino = proyectos / "Hospital";
    // The cut save was putting the version kCortado in place, the file it cannot rename first; the
    // working folder then holds kNuevo.
    PonEnDirTrabajo(kCortado);
    ASSERT_EQ(GuardaProyectoDirTrabajo(), 0);
    const fs::path diario = DejaGuardadoCortado(destino, c.ficha, c.duenno, c.hondo ? largo : "LEEME.txt", 0);
    if (!c.hondo)
      PonGanchoFalloRenombra([](const fs::path &, const fs::path &a) { return a.filename() == "LEEME.txt" ? EBUSY : 0; });
    PonEnDirTrabajo(kNuevo);

    LimpiaCajasMostradas();
    std::error_code causa;
    EXPECT_EQ(GuardaProyectoEnDir(destino.c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_FALSE(Existe(diario));
    // Its files not renamed went with it; the user's stay.
    EXPECT_EQ(QueEmpiezan(destino, kPrefijoNuevo), std::vector<std::string>{});
    EXPECT_EQ(QueEmpiezan(destino, kDiarioAntiguo), std::vector<std::string>{});
    EXPECT_EQ(LeeFicheroPrueba(destino / "Documentos" / "acta.txt"), "del usuario");

    // The cause gone: the file freed, the folder moved to a short path. The program starts, then
    // opens the project.
    PonGanchoFalloRenombra(nullptr);
    if (c.hondo) TraeDeHondo(Destino());
    PonDirUltimoProyecto(Proyectos().c_str());
    LimpiaCajasMostradas();
    RecuperaGuardadosInterrumpidos(Proyectos());
    const ContenidoProyecto abierto = AbreSinListarYLee();
    EXPECT_EQ(abierto, kNuevo) << Describe(abierto);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_FALSE(Existe(Destino() / "LEEME.txt"));
    EXPECT_FALSE(Existe(Destino() / largo));
  }
}

// The same cut save of another program, where the whole save cannot tell that it ended: no lock file
// of its own keeps other saves out of the folder (the file system refuses to make it, or an entry of
// the user's has its name), and the journal names no program of this computer that has ended. The
// save says so once it has landed and asks: Yes makes the journal void, and the newest save opens;
// No leaves it as it was. A journal of a program of this computer that has ended is made void with
// no question. Where the lock file is held and the journal cannot be written again (the rename over
// it refused), it is removed all the same, its files with it.
TEST_F(GuardadoDuradero, SinSuFicheroDeBloqueoUnGuardadoEnteroPreguntaAntesDeDejarSinEfectoUnaNotaAjena) {
  const ProcesoNombrado terminado(false);
  ASSERT_GT(terminado.pid, 0);
  const ProgramaNombrado propio = ProgramaPropio();
  const std::string otroEquipo = "pc-de-ana\tarranque\t4242\t1\tm";
  const std::string terminadoAqui =
      LineaDuenno(propio.equipo, propio.arranque, terminado.pid, std::to_string(terminado.inicio), &propio.maquina);
  struct Caso {
    const char *nombre;
    int errorFichero;    // what making the lock file answers (0: made)
    bool entradaAjena;   // a folder of the user's at the lock file's name
    bool rehusaReescribir; // the rename over the journal refused
    std::string duenno;
    int respuesta; // to the question; 0: no question
    bool anulado;
  };
  const Caso casos[] = {
      {"no lock file can be made, Yes", EOPNOTSUPP, false, false, otroEquipo, IDYES, true},
      {"no lock file can be made, No", EOPNOTSUPP, false, false, otroEquipo, IDNO, false},
      {"an earlier version's, no lock file can be made, Yes", EOPNOTSUPP, false, false, "", IDYES, true},
      {"a folder of the user's at the lock file's name, Yes", 0, true, false, otroEquipo, IDYES, true},
      {"no lock file can be made, this computer's save ended", EOPNOTSUPP, false, false, terminadoAqui, 0, true},
      {"the lock file held, the journal not to be written again", 0, false, true, otroEquipo, 0, true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    if (HasFatalFailure()) return;
    PonEnDirTrabajo(kCortado);
    ASSERT_EQ(GuardaProyectoDirTrabajo(), 0);
    const std::string ficha = c.duenno.empty() ? std::string() : FichaGuardado();
    const fs::path diario = DejaGuardadoCortado(Destino(), ficha, c.duenno, "LEEME.txt", 0);
    const std::string texto = LeeFicheroPrueba(diario);
    const std::vector<std::string> temporales = QueEmpiezan(Destino(), kPrefijoNuevo);
    PonEnDirTrabajo(kNuevo);
    if (c.entradaAjena) fs::create_directory(Destino() / kFicheroBloqueoCarpeta);
    PonErrorFicheroBloqueoCarpeta(c.errorFichero);
    PonGanchoFalloRenombra([&](const fs::path &, const fs::path &a) {
      return a.filename() == "LEEME.txt" || (c.rehusaReescribir && a == diario) ? EBUSY : 0;
    });
    const std::string pregunta =
        "Se ha guardado el proyecto en:\n\n " + Destino().string() +
        "\n\nEn su carpeta hay notas de guardados interrumpidos de otros programas que no se han podido "
        "terminar:\n\n " + diario.string() +
        "\n\nOrbel no puede saber si esos programas siguen guardando: en esa carpeta no tiene su fichero de "
        "bloqueo, que impide que otro programa guarde el proyecto a la vez. Si nadie más está guardando el proyecto ahora, esas notas son de guardados más "
        "antiguos que este, que terminaron sin acabar: si se dejan, al abrir el proyecto se terminarían y sus "
        "ficheros sustituirían los que acaba de guardar.\n\n¿Desea dejar sin efecto esas notas? Responda Sí "
        "solo si ningún otro programa está guardando el proyecto.";
    PonGanchoCajaMensaje([&](const CajaMensajeMostrada &caja) {
      return caja.texto == pregunta ? c.respuesta : BotonPorDefectoCaja(caja.tipo);
    });
    LimpiaCajasMostradas();
    std::error_code causa;
    EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
    std::vector<std::string> preguntas;
    for (const CajaMensajeMostrada &caja : ObtenCajasMostradas())
      if (caja.texto.starts_with("Se ha guardado el proyecto en")) preguntas.push_back(caja.texto);
    EXPECT_EQ(preguntas, c.respuesta ? std::vector<std::string>{pregunta} : std::vector<std::string>{});
    PonGanchoFalloRenombra(nullptr);
    PonErrorFicheroBloqueoCarpeta(0);
    if (!c.anulado) {
      // Left as it was, for the user to see to.
      EXPECT_EQ(LeeFicheroPrueba(diario), texto);
      EXPECT_EQ(QueEmpiezan(Destino(), kPrefijoNuevo), temporales);
      continue;
    }
    EXPECT_FALSE(Existe(diario));
    EXPECT_EQ(QueEmpiezan(Destino(), kPrefijoNuevo), std::vector<std::string>{});
    EXPECT_EQ(fs::is_directory(Destino() / kFicheroBloqueoCarpeta), c.entradaAjena);
    LimpiaCajasMostradas();
    RecuperaGuardadosInterrumpidos(Proyectos());
    const ContenidoProyecto abierto = AbreSinListarYLee();
    EXPECT_EQ(abierto, kNuevo) << Describe(abierto);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_FALSE(Existe(Destino() / "LEEME.txt"));
  }
}

// A save whose own rename the system refuses (PROY.DAT held busy, as a file open on a share): it
// says it failed, and keeps its journal, as the folder holds a mix. The next start names it and
// says what to do in an order that loses nothing, never that the note may go before the project
// is saved again; the opening opens nothing of the folder. Saved again once the file is free, the
// project is whole.
TEST_F(GuardadoDuradero, UnGuardadoCuyoRenombreSeRehusaGuardaSuNotaYNoSeAbreUnaMezcla) {
  PreparaGuardado();
  if (HasFatalFailure()) return;
  PonGanchoFalloRenombra([](const fs::path &, const fs::path &a) { return a.filename() == "PROY.DAT" ? EBUSY : 0; });
  std::error_code causa;
  EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str(), &causa), CARPETA_PROYECTO_FALLO);
  EXPECT_EQ(causa, std::error_code(EBUSY, std::generic_category()));
  const std::vector<std::string> diarios = QueEmpiezan(Destino(), kDiarioAntiguo);
  ASSERT_EQ(diarios.size(), 1u);
  const fs::path diario = Destino() / diarios[0];

  LimpiaCajasMostradas();
  RecuperaGuardadosInterrumpidos(Proyectos());
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "Orbel no ha podido terminar los guardados interrumpidos que describen estas notas, con el fichero que "
            "no se ha podido poner en su sitio o quitar y lo que se puede hacer:\n\n " + diario.string() + "\n   (" +
                TextoErrorSistema(std::error_code(EBUSY, std::generic_category())) + ")\n   " +
                (Destino() / "PROY.DAT").string() + "\n   Qué hacer: " + kRemedioEnUso +
                "\n\nHasta que se terminen, esos proyectos no se abren: sus carpetas tienen ficheros de dos "
                "versiones. Para no perder nada, primero guarde de nuevo en su carpeta el proyecto que tiene "
                "abierto, si es uno de ellos: un guardado entero deja sin efecto la nota (o le pregunta, si no puede "
                "saber si ese guardado ha terminado). Con los demás, haga lo "
                "que se indica y ábralos: al abrirlos se termina el guardado. No borre esas notas a mano: las "
                "carpetas se quedarían con la mezcla.");
  EXPECT_TRUE(Existe(diario));

  // The project open is the one being saved: an opening of the folder would bring a mix.
  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  EXPECT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_SIN_ABRIR);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            TextoNoSeAbre(Destino(), EBUSY, diario, Destino() / "PROY.DAT", kRemedioEnUso));
  EXPECT_EQ(ObtenProyecto()->modificado, 1);

  // The file free again, the open project saved first, as the box says.
  PonGanchoFalloRenombra(nullptr);
  EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
  EXPECT_EQ(QueEmpiezan(Destino(), kDiarioAntiguo), std::vector<std::string>{});
  LimpiaCajasMostradas();
  EXPECT_EQ(AbreYLee(), kNuevo);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// Files whose names are near a journal's but are none (capital letters, a letter that is no
// hexadecimal digit), holding a journal's text that renames: they are the user's, at the start, at
// a save and at an opening alike. The project opens, saves and starts with no box, and they stay.
TEST_F(GuardadoDuradero, UnFicheroConNombreCercanoAlDeUnaNotaEsDelUsuarioEnTodasPartes) {
  for (const std::string ficha : {"0123456789ABCDEF", "0123456789abcdeg", "0123456789abcdeF"}) {
    SCOPED_TRACE(ficha);
    PreparaGuardado();
    if (HasFatalFailure()) return;
    const fs::path cercano = Destino() / (std::string(kDiarioAntiguo) + "-" + ficha);
    const fs::path temporal = Destino() / (std::string(kPrefijoNuevo) + ficha + "-1");
    const std::string texto = "ORBEL GUARDADO 1\nP\n" + DuennoGuardado() + "\nN\n" + temporal.filename().string() +
                              "\nR\n" + temporal.filename().string() + "\nPLN000001\nFIN\n";
    EscribeFicheroPrueba(cercano, texto);
    EscribeFicheroPrueba(temporal, "del usuario");

    LimpiaCajasMostradas();
    RecuperaGuardadosInterrumpidos(Proyectos());
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    std::error_code causa;
    EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
    EXPECT_EQ(AbreYLee(), kNuevo);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_EQ(LeeFicheroPrueba(cercano), texto);
    EXPECT_EQ(LeeFicheroPrueba(temporal), "del usuario");
  }
}

// An opening whose copy of the project folder falls short opens nothing: the private folder out of
// room in the middle of a big photometric file (the project open before and the copy aside both
// need room there) or of a plan, the user's share of the disk used up, a project file or a
// pictogram that cannot be read, the copy of the database its plans are read from that cannot be
// written. One box names the folder short of room and what the copy needs, or the file and the
// system's reason; the project open before stays open as it was, nothing of the copy is left in the
// private folder, and its next save takes none of the project's files for the user's.
TEST_F(GuardadoDuradero, UnaAperturaQueNoCopiaEnteroElProyectoNoAbreNadaYDicePorQue) {
  ServiciosGestorProyectos servicios = ObtenServiciosGestorProyectos();
  servicios.obtenCarpetaPictogramas = [] { return std::string("PICTOGRAMAS"); };
  PonServiciosGestorProyectos(std::move(servicios));
  const std::string lambert(300000, 'L'); // several pieces of a copy, the last file of DISTLUM
  const auto tamanno = [](const fs::path &ruta) { return static_cast<uint64_t>(fs::file_size(ruta)); };
  // The bytes the copies of an opening had written once the seam named each copy done.
  std::map<std::string, uint64_t> hasta;
  const auto sinSitio = [&](const std::string &quien) {
    return "El proyecto:\n\n " + Destino().string() + "\n\nno se ha podido abrir: no cabe en la carpeta temporal de " +
           "Orbel:\n\n " + Temporal().string() + "\n\n" + quien + " Copiar sus ficheros necesita 1 MB, y hay ";
  };
  const std::string finSinSitio = " MB libres.\n\nLibere espacio en ese disco y vuelva a abrir el proyecto.";
  const auto noCopiado = [&](const fs::path &ruta, int error) {
    return "El proyecto:\n\n " + Destino().string() + "\n\nno se ha podido abrir: no se ha podido copiar:\n\n " +
           ruta.string() + "\n\n" + TextoErrorSistema(std::error_code(error, std::generic_category()));
  };
  const std::string lleno = TextoErrorSistema(std::error_code(ENOSPC, std::generic_category()));
  const std::string cuota = TextoErrorSistema(std::error_code(EDQUOT, std::generic_category()));
  struct Caso {
    const char *nombre;
    std::function<uint64_t()> sitio; // the bytes the copies may write before the failure
    OperacionCopia operacion;        // that fails: a write that does not fit, a read once past it
    int error;
    std::function<std::string()> caja;
    bool sinSitio; // the box ends with what is free, which the machine says
  };
  const Caso casos[] = {
      {"no room in the middle of a photometric file",
       [&] { return hasta["DISTLUM/"] - lambert.size() / 2; }, OperacionCopia::ESCRITURA, ENOSPC,
       [&] { return sinSitio(lleno); }, true},
      {"the user's share used up in the middle of a plan", [&] { return hasta["PLN000002"] - 1; },
       OperacionCopia::ESCRITURA, EDQUOT, [&] { return sinSitio(cuota); }, true},
      {"the copy of the database its plans are read from cannot be written",
       [&] { return hasta["PLN000001"] - tamanno(Destino() / "PLN000001") - 1; }, OperacionCopia::ESCRITURA, EIO,
       [&] { return noCopiado(Destino() / "proyecto.mdb", EIO); }, false},
      {"the project file cannot be read", [&] { return hasta["PROY.DAT"] - 1; }, OperacionCopia::LECTURA, EACCES,
       [&] { return noCopiado(Destino() / "PROY.DAT", EACCES); }, false},
      {"a pictogram cannot be read", [&] { return hasta["DISTLUM/"]; }, OperacionCopia::LECTURA, EIO,
       [&] { return noCopiado(Destino() / "PICTOGRAMAS" / "EVACUACION.WMF", EIO); }, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    if (HasFatalFailure()) return;
    fs::create_directories(Destino() / "DISTLUM");
    for (int i = 1; i <= 20; ++i)
      EscribeFicheroPrueba(Destino() / "DISTLUM" / ("FOTOMETRIA" + std::to_string(i) + ".NRL"), "fotometría " + std::to_string(i));
    EscribeFicheroPrueba(Destino() / "DISTLUM" / "LAMBERT.NRL", lambert);
    fs::create_directories(Destino() / "PICTOGRAMAS");
    EscribeFicheroPrueba(Destino() / "PICTOGRAMAS" / "EVACUACION.WMF", "pictograma de evacuación");
    EscribeFicheroPrueba(Destino() / "PICTOGRAMAS" / "SALIDA.WMF", "pictograma de salida");
    const auto proyecto = ArbolConBytes(Destino());

    // The project open before: its first opening, whose copies are counted.
    uint64_t escritos = 0;
    hasta.clear();
    PonGanchoCopiaFichero([&](OperacionCopia operacion, size_t bytes) {
      if (operacion == OperacionCopia::ESCRITURA) escritos += bytes;
      return true;
    });
    PonGanchoCopiaApertura([&](const std::string &nombre) { hasta[nombre] = escritos; });
    ASSERT_EQ(AbreSinListarYLee(), kAntiguo);
    ASSERT_EQ(LeeFicheroPrueba(Trabajo() / "DISTLUM" / "LAMBERT.NRL"), lambert);
    ASSERT_TRUE(hasta.count("DISTLUM/") && hasta.count("PLN000002") && hasta.count("PICTOGRAMAS/"));
    ObtenProyecto()->modificado = 1;
    const auto trabajo = ArbolConBytes(Trabajo());

    // The same opening again, the copy failing where the case says.
    // A full disk stays full; another error strikes once.
    const uint64_t sitio = c.sitio();
    escritos = 0;
    bool fallado = false;
    PonGanchoCopiaFichero([&](OperacionCopia operacion, size_t bytes) {
      const bool cabe = operacion == OperacionCopia::ESCRITURA ? escritos + bytes <= sitio : escritos <= sitio;
      if (operacion == OperacionCopia::ESCRITURA) escritos += bytes;
      if (operacion != c.operacion || cabe || (fallado && !c.sinSitio)) return true;
      fallado = true;
      errno = c.error;
      return false;
    });
    PonGanchoCopiaApertura(nullptr);
    LimpiaCajasMostradas();
    const int r = AbreProyecto("Hospital");
    PonGanchoCopiaFichero(nullptr);
    EXPECT_EQ(r, ABRE_PROYECTO_SIN_ABRIR);
    EXPECT_EQ(ObtenCajasMostradas().size(), 1u);
    const std::string texto = ObtenCajasMostradas().empty() ? "" : ObtenCajasMostradas().front().texto;
    if (c.sinSitio) {
      const std::string inicio = c.caja();
      const bool forma = texto.starts_with(inicio) && texto.ends_with(finSinSitio) &&
                         texto.size() > inicio.size() + finSinSitio.size();
      const std::string libres =
          forma ? texto.substr(inicio.size(), texto.size() - inicio.size() - finSinSitio.size()) : "";
      EXPECT_TRUE(forma && std::all_of(libres.begin(), libres.end(), [](char d) { return d >= '0' && d <= '9'; }))
          << texto;
    } else {
      EXPECT_EQ(texto, c.caja());
    }
    EXPECT_EQ(ArbolConBytes(Trabajo()), trabajo);
    EXPECT_EQ(ObtenProyecto()->carpeta, "Hospital");
    EXPECT_EQ(ObtenProyecto()->modificado, 1);
    EXPECT_FALSE(Existe(Temporal() / "APERTURA"));
    EXPECT_FALSE(Existe(Temporal() / "lectura-base"));
    EXPECT_EQ(LeeProyectoAbierto(), kAntiguo);

    // Its save takes every file of the project for its own, and asks nothing.
    LimpiaCajasMostradas();
    std::error_code causa;
    EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str(), &causa), CARPETA_PROYECTO_OK) << causa.message();
    for (const auto &caja : ObtenCajasMostradas()) ADD_FAILURE() << caja.texto;
    const auto propias = [](const std::map<std::string, std::string> &arbol) {
      std::map<std::string, std::string> r;
      for (const auto &[nombre, bytes] : arbol)
        if (nombre.starts_with("DISTLUM") || nombre.starts_with("PICTOGRAMAS")) r[nombre] = bytes;
      return r;
    };
    const auto guardado = ArbolConBytes(Destino());
    EXPECT_EQ(propias(guardado), propias(proyecto));
    for (const auto &[nombre, bytes] : guardado) EXPECT_EQ(nombre.find(" (2)"), std::string::npos) << nombre;
    EXPECT_EQ(AbreSinListarYLee(), kAntiguo);
    EXPECT_EQ(LeeFicheroPrueba(Trabajo() / "DISTLUM" / "LAMBERT.NRL"), lambert);
  }
}

// Another computer's save replaces the project file right after an opening checked its copy
// (where the folder's lock does not reach): the version copied opens, and its next save says that
// another program had saved the project since it was opened; the save after that says nothing.
TEST_F(GuardadoDuradero, UnGuardadoDeOtroEquipoTrasLaCopiaDeUnaAperturaLoDiceElGuardadoSiguiente) {
  const std::string sustituye = "Se ha guardado el proyecto en:\n\n " + Destino().string() +
                                "\n\nOtro programa (usuario " + NombreUsuario(::geteuid()) +
                                ") lo había guardado después de que usted lo abriera o lo guardara por última "
                                "vez: lo que guardó ese programa se ha sustituido por esta versión.";
  struct Caso {
    const char *nombre;
    bool otroGuarda;
    std::vector<std::string> cajas; // of the first save
  } casos[] = {
      {"another computer's save right after the checked copy", true, {sustituye}},
      {"no other save", false, {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PreparaGuardado();
    if (HasFatalFailure()) return;
    int comprobadas = 0;
    PonGanchoCopiaApertura([&](const std::string &nombre) {
      if (!nombre.empty()) return;
      ++comprobadas;
      if (!c.otroGuarda) return;
      // Its new project file, made beside the old one and renamed over it.
      const fs::path nuevo = Destino() / ".PROY.DAT.otro-equipo";
      fs::copy_file(Destino() / "PROY.DAT", nuevo);
      fs::rename(nuevo, Destino() / "PROY.DAT");
    });
    LimpiaCajasMostradas();
    const int r = AbreProyecto("Hospital");
    PonGanchoCopiaApertura(nullptr);
    ASSERT_EQ(r, ABRE_PROYECTO_OK);
    EXPECT_EQ(comprobadas, 1);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_EQ(LeeProyectoAbierto(), kAntiguo);
    for (int guardado = 1; guardado <= 2; ++guardado) {
      SCOPED_TRACE("save " + std::to_string(guardado));
      ObtenProyecto()->modificado = 1;
      LimpiaCajasMostradas();
      ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
      std::vector<std::string> cajas;
      for (const auto &caja : ObtenCajasMostradas()) cajas.push_back(caja.texto);
      EXPECT_EQ(cajas, guardado == 1 ? c.cajas : std::vector<std::string>{});
    }
  }
}
