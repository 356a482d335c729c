/*
 * Checks copying and deleting of files and folders on the real disk, and the splitting of a path
 * into folder and file name. A hook, called for the reads and writes of a copy, answers false to
 * make that call fail, so errors can be produced at a chosen point. The tests then look at the
 * return code and at what is left on disk: a failed copy must leave the target as it was. The hook
 * and its counters outlive a single copy, so tests that loop reset the counters they depend on
 * before copying again.
 */
#include "core/utilidades_ficheros.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Records the size of every piece written, and can make the Nth read or write fail.
class CopiaFicheroTest : public ::testing::Test {
protected:
  std::vector<size_t> escritas;
  int lecturas = 0;
  int fallaLectura = 0, fallaEscritura = 0; // 1-based call that fails; 0 none

  void SetUp() override {
    PonGanchoCopiaFichero([this](OperacionCopia op, size_t bytes) {
      // Counting starts at 1, so a failing number of 0 matches no call. The byte count of a read
      // is ignored.
      if (op == OperacionCopia::LECTURA) return ++lecturas != fallaLectura;
      // Recorded before the comparison, so the size of the list is the number of this write, and a
      // write made to fail is listed too.
      escritas.push_back(bytes);
      return static_cast<int>(escritas.size()) != fallaEscritura;
    });
  }

  // Names in a folder, hidden ones included (a leftover temporary file would show here).
  static std::set<std::string> Nombres(const fs::path &carpeta) {
    std::set<std::string> n;
    for (const auto &e : fs::directory_iterator(carpeta)) n.insert(e.path().filename().string());
    return n;
  }
};

// Multiplying by 7 alone would repeat every 256 bytes; adding i / 251 shifts the pattern. Bytes 0,
// 64000 and 128000 become 0, 254 and 253, so pieces swapped or written twice would not compare
// equal.
std::string Bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; i++) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

} // namespace

TEST_F(CopiaFicheroTest, CopiaEnPiezasDe64000) {
  struct Caso {
    size_t tamano;
    std::vector<size_t> piezas;
  };
  // An empty file makes no write at all, yet its target must exist. 128001 is two full pieces and
  // one byte.
  const Caso casos[] = {
      {0, {}}, {1, {1}}, {64000, {64000}}, {64001, {64000, 1}}, {128001, {64000, 64000, 1}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.tamano);
    // Only the writes need clearing: with fallaLectura at 0 the read count may go on growing. From
    // the second case on, the copy also replaces the target of the case before.
    escritas.clear();
    const std::string contenido = Bytes(c.tamano);
    const fs::path origen = EscribeFicheroPrueba(CarpetaPrueba() / "origen.bin", contenido);
    const fs::path destino = CarpetaPrueba() / "sub" / "destino.bin";
    fs::create_directories(destino.parent_path());
    EXPECT_EQ(CopiaFichero(origen, destino), COPIA_OK);
    EXPECT_EQ(escritas, c.piezas);
    EXPECT_TRUE(fs::exists(destino));
    EXPECT_EQ(LeeFicheroPrueba(destino), contenido);
    EXPECT_EQ(Nombres(destino.parent_path()), std::set<std::string>{"destino.bin"});
  }
}

TEST_F(CopiaFicheroTest, CopiaQueFallaNoDejaDestinoCompleto) {
  const std::string contenido = Bytes(128001);
  const fs::path origen = EscribeFicheroPrueba(CarpetaPrueba() / "origen.bin", contenido);
  const fs::path carpeta = CarpetaPrueba() / "destino";
  fs::create_directories(carpeta);
  struct Caso {
    int lectura, escritura;
  };
  // A failure at each read and each write of the three pieces.
  const Caso casos[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {0, 2}, {0, 3}};
  // Three reads bring 64000, 64000 and 1 bytes; the fourth is the one that would find the end.
  // When it fails every byte has been written, and the copy must still be reported as failed.
  for (const Caso &c : casos) {
    SCOPED_TRACE(testing::Message() << "read " << c.lectura << " write " << c.escritura);
    // Once with no target, once over an earlier target that must stay as it was.
    for (bool habiaDestino : {false, true}) {
      const fs::path destino = carpeta / "copia.bin";
      fs::remove(destino);
      if (habiaDestino) EscribeFicheroPrueba(destino, "anterior");
      // The hook compares for equality, so a count carried over from the previous round would
      // already be past the chosen call and nothing would fail.
      escritas.clear();
      lecturas = 0;
      fallaLectura = c.lectura;
      fallaEscritura = c.escritura;
      EXPECT_NE(CopiaFichero(origen, destino), COPIA_OK);
      if (habiaDestino) {
        EXPECT_EQ(LeeFicheroPrueba(destino), "anterior");
        // Comparing the whole folder, not just the target, also catches a temporary file left
        // behind.
        EXPECT_EQ(Nombres(carpeta), std::set<std::string>{"copia.bin"});
      } else {
        EXPECT_FALSE(fs::exists(destino));
        EXPECT_TRUE(Nombres(carpeta).empty());
      }
    }
  }
  // With both numbers at 0 the old counts do no harm. The last round left "anterior" in place, so
  // this copy shows that a success does replace an earlier target.
  fallaLectura = fallaEscritura = 0;
  EXPECT_EQ(CopiaFichero(origen, carpeta / "copia.bin"), COPIA_OK);
  EXPECT_EQ(LeeFicheroPrueba(carpeta / "copia.bin"), contenido);
}

TEST_F(CopiaFicheroTest, ErroresRealesDeApertura) {
  const fs::path origen = EscribeFicheroPrueba(CarpetaPrueba() / "a.txt", "abc");
  EXPECT_EQ(CopiaFichero(CarpetaPrueba() / "no-existe", CarpetaPrueba() / "b.txt"), COPIA_SIN_ACCESO);
  // The missing folder of the target is not created by CopiaFichero; the folder copies below do
  // create theirs.
  EXPECT_EQ(CopiaFichero(origen, CarpetaPrueba() / "no-existe" / "b.txt"), COPIA_SIN_ACCESO);
  // A folder opens for reading but every read fails: a failure, and no target.
  fs::create_directories(CarpetaPrueba() / "carpeta");
  EXPECT_EQ(CopiaFichero(CarpetaPrueba() / "carpeta", CarpetaPrueba() / "c.txt"), COPIA_ERROR_E_S);
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "c.txt"));
  // Copying a file onto itself keeps its contents.
  EXPECT_EQ(CopiaFichero(origen, origen), COPIA_OK);
  EXPECT_EQ(LeeFicheroPrueba(origen), "abc");
}

TEST(UtilidadesFicheros, CopiasDeCarpetas) {
  const fs::path o = CarpetaPrueba() / "origen";
  EscribeFicheroPrueba(o / "uno.txt", "1");
  EscribeFicheroPrueba(o / "dos.dat", "22");
  EscribeFicheroPrueba(o / ".oculto", "x");
  EscribeFicheroPrueba(o / "sub" / "tres.txt", "333");
  EscribeFicheroPrueba(o / "sub" / "hondo" / "cuatro.txt", "4444");

  // The flat copy makes the target folder itself and takes only visible files directly inside the
  // source.
  EXPECT_EQ(CopiaFicherosDirectorio(o, CarpetaPrueba() / "planos"), 0);
  EXPECT_EQ(LeeFicheroPrueba(CarpetaPrueba() / "planos" / "dos.dat"), "22");
  EXPECT_TRUE(fs::exists(CarpetaPrueba() / "planos" / "uno.txt"));
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "planos" / "sub"));
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "planos" / ".oculto"));

  // Neither "arbol" nor "nuevo" exists yet, so the tree copy has to create more than one level.
  const fs::path d = CarpetaPrueba() / "arbol" / "nuevo";
  EXPECT_EQ(CopiaArbolDirectorio(o, d), 0);
  EXPECT_EQ(LeeFicheroPrueba(d / "sub" / "tres.txt"), "333");
  EXPECT_EQ(LeeFicheroPrueba(d / "sub" / "hondo" / "cuatro.txt"), "4444");
  EXPECT_EQ(LeeFicheroPrueba(d / "uno.txt"), "1");

  // The target exists by now, so the 1 can only come from the missing source.
  EXPECT_EQ(CopiaFicherosDirectorio(CarpetaPrueba() / "no-existe", d), 1);
  EXPECT_EQ(CopiaArbolDirectorio(CarpetaPrueba() / "no-existe", d), 1);
  // A target that cannot be made a folder.
  EscribeFicheroPrueba(CarpetaPrueba() / "fichero", "f");
  EXPECT_EQ(CopiaArbolDirectorio(o, CarpetaPrueba() / "fichero"), 1);
}

TEST(UtilidadesFicheros, CopiaDeCarpetaSeParaEnElPrimerFallo) {
  const fs::path o = CarpetaPrueba() / "origen";
  EscribeFicheroPrueba(o / "a.txt", "a");
  EscribeFicheroPrueba(o / "b.txt", "b");
  EscribeFicheroPrueba(o / "c.txt", "c");
  int escrituras = 0;
  // Each file holds one byte and so takes one write, which makes the second write that of the
  // second file. Expecting it to be b.txt requires copying in name order, which a plain directory
  // iteration does not promise.
  PonGanchoCopiaFichero(
      [&](OperacionCopia op, size_t) { return op == OperacionCopia::LECTURA || ++escrituras != 2; });
  const fs::path d = CarpetaPrueba() / "destino";
  EXPECT_EQ(CopiaFicherosDirectorio(o, d), 1);
  // The hook refers to the local counter escrituras, so it must be taken out before this test
  // returns.
  PonGanchoCopiaFichero(nullptr);
  EXPECT_TRUE(fs::exists(d / "a.txt"));  // copied before the failure: stays
  EXPECT_FALSE(fs::exists(d / "b.txt")); // the failed one leaves nothing
  EXPECT_FALSE(fs::exists(d / "c.txt")); // not attempted
}

TEST(UtilidadesFicheros, BorradoDeCarpetas) {
  const fs::path c = CarpetaPrueba() / "carpeta";
  EscribeFicheroPrueba(c / "a.txt", "a");
  EscribeFicheroPrueba(c / "b.txt", "b");
  EscribeFicheroPrueba(c / "sub" / "c.txt", "c");
  EXPECT_EQ(BorraFicherosDirectorio(c), 0);
  EXPECT_FALSE(fs::exists(c / "a.txt"));
  EXPECT_FALSE(fs::exists(c / "b.txt"));
  EXPECT_TRUE(fs::exists(c / "sub" / "c.txt"));
  EXPECT_EQ(BorraFicherosDirectorio(CarpetaPrueba() / "no-existe"), 1);

  // A hidden file must not keep the folder from being removed with everything in it.
  EscribeFicheroPrueba(c / ".oculto", "x");
  EXPECT_EQ(BorraArbolDirectorio(c), 0);
  EXPECT_FALSE(fs::exists(c));
  EXPECT_EQ(BorraArbolDirectorio(c), 1);
  EXPECT_EQ(BorraArbolDirectorio(EscribeFicheroPrueba(CarpetaPrueba() / "f.txt", "f")), 1); // not a folder
  EXPECT_TRUE(fs::exists(CarpetaPrueba() / "f.txt"));
}

TEST(UtilidadesFicheros, BorradoQueFallaDejaLoQueNoPudoBorrar) {
  // Permission bits do not stop root, so the deletion expected to fail below would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "the super-user may delete anything: no undeletable file to test with";
  const fs::path c = CarpetaPrueba() / "carpeta";
  EscribeFicheroPrueba(c / "a.txt", "a");
  EscribeFicheroPrueba(c / "protegida" / "fijo.txt", "f");
  // Deleting a file needs write permission on the folder holding it, not on the file, so taking it
  // from "protegida" is what protects fijo.txt.
  ASSERT_EQ(chmod((c / "protegida").c_str(), 0555), 0);
  EXPECT_EQ(BorraArbolDirectorio(c), 1);
  EXPECT_TRUE(fs::exists(c / "protegida" / "fijo.txt"));
  // This must hold whichever entry is visited first, so a failure in one may not stop the deletion
  // of the others.
  EXPECT_FALSE(fs::exists(c / "a.txt"));
  // Gives write permission back so that the folder can be deleted afterwards.
  chmod((c / "protegida").c_str(), 0755);
}

TEST(UtilidadesFicheros, PartesDeUnaRuta) {
  struct Caso {
    const char *ruta, *directorio, *fichero;
  };
  // Both kinds of slash separate. Without one, both functions give back the whole text; a slash at
  // the end gives an empty file name, and one only at the start an empty folder.
  const Caso casos[] = {
      {"/a/b.txt", "/a", "b.txt"}, {"b.txt", "b.txt", "b.txt"}, {"C:\\a\\b.txt", "C:\\a", "b.txt"},
      {"/a/", "/a", ""},           {"/b.txt", "", "b.txt"},     {"", "", ""},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(ObtenDirectorioRuta(c.ruta), c.directorio) << c.ruta;
    EXPECT_EQ(ObtenFicheroRuta(c.ruta), c.fichero) << c.ruta;
  }
}
