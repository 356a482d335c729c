/*
 * Checks that a chunk file comes out byte for byte as expected and can be walked again. A file is
 * FORM, a little-endian length and a four-letter type, followed by chunks of tag, length and data;
 * a group is a chunk whose data are chunks. Writing goes from the open call through a root
 * BloqueFichero, whose position grows with what is written and gives the form length to the
 * closing call. Reading takes a header from the root or a group, then reads or skips its data.
 */
#include "core/fichero_bloques.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "comun/entorno_pruebas.h"
#include "core/bloques_prueba.h"

namespace fs = std::filesystem;

namespace {

class FicheroBloques : public ::testing::Test {
protected:
  fs::path Ruta(const char *nombre = "f.dat") { return CarpetaPrueba() / nombre; }

  // Reads every top-level chunk: tag and data (groups are read whole as data).
  std::vector<std::pair<std::string, std::string>> LeeTodo(const fs::path &ruta, const char *tipo) {
    std::vector<std::pair<std::string, std::string>> r;
    BloqueFichero raiz{};
    EXPECT_EQ(AbreFicheroBloquesLectura(tipo, ruta, raiz), 0);
    while (auto b = LeeCabeceraBloque(raiz)) {
      EXPECT_EQ(LeeDatosBloque(*b), 0);
      r.emplace_back(std::string(b->etiqueta, 4), std::string(b->datos.begin(), b->datos.end()));
    }
    EXPECT_EQ(CierraFicheroBloquesLectura(), 0);
    return r;
  }
};

TEST_F(FicheroBloques, FicheroVacioSonDoceBytes) {
  ASSERT_EQ(AbreFicheroBloquesEscritura("DPRO", Ruta()), 0);
  // The length passed in counts what follows the length field, so a file without chunks gives 4,
  // the type tag alone, and 4 + 4 + 4 = 12 bytes on disk.
  ASSERT_EQ(CierraFicheroBloquesEscritura(4), 0);
  EXPECT_EQ(LeeFicheroPrueba(Ruta()), "FORM" + U32LE(4) + "DPRO");
  EXPECT_TRUE(LeeTodo(Ruta(), "DPRO").empty());
}

TEST_F(FicheroBloques, GruposConLongitudParcheadaYBloqueImpar) {
  ASSERT_EQ(AbreFicheroBloquesEscritura("DSAL", Ruta()), 0);
  BloqueFichero raiz{};
  // The result includes the 8 bytes of tag and length: 8 + 3 = 11. An odd length gets no padding
  // byte, as the expected bytes below show.
  EXPECT_EQ(EscribeBloque(raiz, "AAAA", "xyz", 3), 11);
  auto g = AbreGrupoEscritura("GRUP");
  ASSERT_TRUE(g);
  EXPECT_EQ(EscribeBloque(*g, "HIJO", "1", 1), 9);
  auto vacio = AbreGrupoEscritura("VACI");
  ASSERT_TRUE(vacio);
  // Groups are ended from the inside out, because ending a group adds its full size to its
  // parent's position. The empty one adds 8, so g holds 9 + 8 = 17, and ending g adds 8 + 17 = 25
  // to the root, which reaches 36 and gives a form length of 40.
  EXPECT_EQ(TerminaGrupoEscritura(*g, *vacio), 8);
  EXPECT_EQ(TerminaGrupoEscritura(raiz, *g), 8 + 17);
  EXPECT_EQ(raiz.posicion, 11 + 25);
  ASSERT_EQ(CierraFicheroBloquesEscritura(4 + raiz.posicion), 0);

  const std::string esperado =
      Form("DSAL", Bloque("AAAA", "xyz") + Bloque("GRUP", Bloque("HIJO", "1") + Bloque("VACI", "")));
  EXPECT_EQ(LeeFicheroPrueba(Ruta()), esperado);
}

TEST_F(FicheroBloques, AperturaRechazaTamannoTipoYMagia) {
  // The good file has 12 + 8 + 2 = 22 bytes and a stored length of 14. The length must match the
  // real size exactly, so one byte more or less is refused with 3, like a wrong type or magic,
  // while fewer than 12 bytes give 2.
  const std::string bueno = Form("DSAL", Bloque("AAAA", "xy"));
  struct Caso {
    const char *nombre;
    std::string bytes;
    int esperado;
  } casos[] = {
      {"bueno", bueno, 0},
      {"un byte de mas", bueno + "x", 3},
      {"un byte de menos", bueno.substr(0, bueno.size() - 1), 3},
      {"otro tipo", Form("DPRO", Bloque("AAAA", "xy")), 3},
      {"sin FORM", "RIFF" + bueno.substr(4), 3},
      {"cabecera corta", bueno.substr(0, 11), 2},
      {"vacio", "", 2},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::path ruta = EscribeFicheroPrueba(Ruta(), c.bytes);
    BloqueFichero raiz{};
    EXPECT_EQ(AbreFicheroBloquesLectura("DSAL", ruta, raiz), c.esperado);
    if (c.esperado == 0) {
      EXPECT_EQ(raiz.longitud, static_cast<int32_t>(bueno.size() - 8));
      EXPECT_EQ(raiz.posicion, 4);
      EXPECT_EQ(CierraFicheroBloquesLectura(), 0);
    } else {
      // Nothing may stay open after a refusal: the next file opens normally.
      EXPECT_EQ(AbreFicheroBloquesEscritura("DSAL", Ruta("otro")), 0);
      EXPECT_EQ(CierraFicheroBloquesEscritura(4), 0);
    }
  }
  BloqueFichero raiz{};
  EXPECT_EQ(AbreFicheroBloquesLectura("DSAL", Ruta("no-existe"), raiz), 1);
}

TEST_F(FicheroBloques, BloqueDe65001BytesIdaYVuelta) {
  std::string grande(65001, '\0');
  // The step of 7 runs through all 256 byte values before it repeats, so a block shifted by
  // anything but a multiple of 256 would show.
  for (size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<char>(i * 7 + 3);
  ASSERT_EQ(AbreFicheroBloquesEscritura("NORM", Ruta()), 0);
  BloqueFichero raiz{};
  EXPECT_EQ(EscribeBloque(raiz, "BIG ", grande.data(), grande.size()), 65009);
  ASSERT_EQ(CierraFicheroBloquesEscritura(4 + raiz.posicion), 0);
  EXPECT_EQ(LeeFicheroPrueba(Ruta()), Form("NORM", Bloque("BIG ", grande)));
  auto todo = LeeTodo(Ruta(), "NORM");
  ASSERT_EQ(todo.size(), 1u);
  EXPECT_EQ(todo[0].second, grande);
}

TEST_F(FicheroBloques, EtiquetasDesconocidasSeSaltanEnRaizYEnGrupos) {
  // The reader knows KNOW at the top level and, inside GRUP, HIJO; everything else is skipped.
  const std::string bytes =
      Form("DSAL", Bloque("????", "basura") + Bloque("KNOW", "1") +
                       Bloque("GRUP", Bloque("xxxx", "zz") + Bloque("HIJO", "a") +
                                          Bloque("SUBG", Bloque("HIJO", "oculto")) + Bloque("HIJO", "b")) +
                       Bloque("know", "minusculas") + Bloque("KNOW", "2"));
  fs::path ruta = EscribeFicheroPrueba(Ruta(), bytes);
  BloqueFichero raiz{};
  ASSERT_EQ(AbreFicheroBloquesLectura("DSAL", ruta, raiz), 0);
  std::vector<std::string> vistos;
  while (auto b = LeeCabeceraBloque(raiz)) {
    if (EsEtiqueta(*b, "KNOW")) {
      ASSERT_EQ(LeeDatosBloque(*b), 0);
      vistos.emplace_back(b->datos.begin(), b->datos.end());
    } else if (EsEtiqueta(*b, "GRUP")) {
      while (QuedanDatosGrupo(*b)) {
        auto h = LeeCabeceraBloque(*b);
        ASSERT_TRUE(h);
        if (EsEtiqueta(*h, "HIJO")) {
          ASSERT_EQ(LeeDatosBloque(*h), 0);
          vistos.push_back("g:" + std::string(h->datos.begin(), h->datos.end()));
        } else {
          // SUBG is passed over as a whole, so the HIJO inside it never reaches vistos. Tags are
          // compared with regard to case, which is why know is skipped as well further down.
          EXPECT_EQ(SaltaBloque(*h), 0);
        }
      }
    } else {
      EXPECT_EQ(SaltaBloque(*b), 0);
    }
  }
  EXPECT_EQ(CierraFicheroBloquesLectura(), 0);
  EXPECT_EQ(vistos, (std::vector<std::string>{"1", "g:a", "g:b", "2"}));
}

TEST_F(FicheroBloques, SaltosLargosYDatosLeidosFueraDeOrden) {
  // The reader goes front to back and reads short gaps through: a long chunk passed over, and the
  // data of chunks read after the next header, or in reverse order, still come from their place.
  const std::string largo(20000, 'L'), corto(100, 'c');
  const std::string bytes = Form("DSAL", Bloque("LARG", largo) + Bloque("CORT", corto) + Bloque("UNO ", "1") +
                                             Bloque("DOS ", "22") + Bloque("TRES", "333"));
  fs::path ruta = EscribeFicheroPrueba(Ruta(), bytes);
  BloqueFichero raiz{};
  ASSERT_EQ(AbreFicheroBloquesLectura("DSAL", ruta, raiz), 0);
  auto l = LeeCabeceraBloque(raiz);
  ASSERT_TRUE(l);
  EXPECT_EQ(SaltaBloque(*l), 0);
  auto c = LeeCabeceraBloque(raiz);
  ASSERT_TRUE(c);
  EXPECT_EQ(SaltaBloque(*c), 0);
  // The declarators are evaluated from left to right, so the three headers come in file order.
  // Reading a header doesn't need the data of the one before to have been read or skipped.
  auto uno = LeeCabeceraBloque(raiz), dos = LeeCabeceraBloque(raiz), tres = LeeCabeceraBloque(raiz);
  ASSERT_TRUE(uno && dos && tres);
  EXPECT_FALSE(LeeCabeceraBloque(raiz));
  ASSERT_EQ(LeeDatosBloque(*tres), 0);
  ASSERT_EQ(LeeDatosBloque(*uno), 0);
  ASSERT_EQ(LeeDatosBloque(*dos), 0);
  ASSERT_EQ(LeeDatosBloque(*l), 0); // back to the start, past two already passed over
  EXPECT_EQ(std::string(uno->datos.begin(), uno->datos.end()), "1");
  EXPECT_EQ(std::string(dos->datos.begin(), dos->datos.end()), "22");
  EXPECT_EQ(std::string(tres->datos.begin(), tres->datos.end()), "333");
  EXPECT_EQ(std::string(l->datos.begin(), l->datos.end()), largo);
  EXPECT_EQ(CierraFicheroBloquesLectura(), 0);
}

TEST_F(FicheroBloques, BloqueQueNoCabeEnSuPadreNoSeLee) {
  // A child that claims more than its group holds, and a top-level chunk longer than the file.
  const std::string grupo = Bloque("GRUP", "HIJO" + U32LE(100) + "abc");
  // The group really holds 4 + 4 + 3 = 11 bytes, and its HIJO claims 100 with 3 left. The length
  // of LARG lies 15 below the largest signed 32-bit value, so adding the current position to it in
  // 32 bits would overflow instead of comparing as too long.
  const std::string bytes = Form("DSAL", grupo + "LARG" + U32LE(0x7FFFFFF0) + "x");
  fs::path ruta = EscribeFicheroPrueba(Ruta(), bytes);
  BloqueFichero raiz{};
  ASSERT_EQ(AbreFicheroBloquesLectura("DSAL", ruta, raiz), 0);
  auto g = LeeCabeceraBloque(raiz);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->longitud, 11);
  EXPECT_FALSE(LeeCabeceraBloque(*g));
  EXPECT_FALSE(LeeCabeceraBloque(raiz));
  EXPECT_EQ(CierraFicheroBloquesLectura(), 0);
}

TEST_F(FicheroBloques, EscrituraFallidaConservaElFicheroAnterior) {
  const std::string antiguo = Form("FOBJ", Bloque("DOBJ", "antiguo"));
  // Every low-level write of a small file, failed in turn: the old file survives each failure
  // and no temporary file is left in the folder.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    EscribeFicheroPrueba(Ruta(), antiguo);
    SimulaFalloEscrituraBloques(n);
    int r = AbreFicheroBloquesEscritura("FOBJ", Ruta());
    BloqueFichero raiz{};
    if (r == 0) {
      // The results of the single writes are ignored here, so a failure in one of them has to come
      // back from the closing call.
      EscribeBloque(raiz, "DOBJ", "nuevo", 5);
      if (auto g = AbreGrupoEscritura("GRUP")) {
        EscribeBloque(*g, "HIJO", "h", 1);
        TerminaGrupoEscritura(raiz, *g);
      }
      r = CierraFicheroBloquesEscritura(4 + raiz.posicion);
    }
    SimulaFalloEscrituraBloques(0);
    std::vector<fs::path> ficheros;
    for (const auto &e : fs::directory_iterator(CarpetaPrueba()))
      if (e.is_regular_file()) ficheros.push_back(e.path().filename());
    if (r == 0) {
      EXPECT_EQ(LeeFicheroPrueba(Ruta()),
                Form("FOBJ", Bloque("DOBJ", "nuevo") + Bloque("GRUP", Bloque("HIJO", "h"))));
      EXPECT_GE(n, 7); // header, 2 chunk writes, group header, child (2), patch, form length
      break;
    }
    EXPECT_EQ(LeeFicheroPrueba(Ruta()), antiguo);
    EXPECT_EQ(ficheros, std::vector<fs::path>{"f.dat"});
  }
}

TEST_F(FicheroBloques, UnSoloFicheroAbiertoALaVez) {
  ASSERT_EQ(AbreFicheroBloquesEscritura("DPRO", Ruta("a")), 0);
  EXPECT_EQ(AbreFicheroBloquesEscritura("DPRO", Ruta("b")), 1);
  BloqueFichero raiz{};
  // Opening for reading is refused with 1 as well, since reading and writing share the single open
  // file. The refused calls leave the open one usable, and no file b is created.
  EXPECT_EQ(AbreFicheroBloquesLectura("DPRO", Ruta("a"), raiz), 1);
  EXPECT_EQ(CierraFicheroBloquesEscritura(4), 0);
  EXPECT_FALSE(fs::exists(Ruta("b")));
}

} // namespace
