#include "core/opciones_informe.h"

#include "comun/entorno_pruebas.h"
#include "opciones_informe_prueba.h"
#include "core/carpetas_configuracion.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {
class OpcionesInformeFichero : public OpcionesInformePrueba {
protected:
  // A file of `palabras` words, word i holding valor(i).
  template <typename F>
  std::string Fichero(int palabras, F valor) {
    OpcionesInforme o{};
    for (int i = 0; i < NUM_OPCIONES_INFORME; ++i) o.opcion[i] = valor(i);
    return SerializaOpcionesInforme(o).substr(0, static_cast<size_t>(palabras) * 4);
  }
};
} // namespace

TEST_F(OpcionesInformeFichero, BytesDelFichero) {
  OpcionesInforme o{};
  o.opcion[0] = 1;
  o.opcion[1] = -1;
  o.opcion[43] = 0x01020304;
  const std::string b = SerializaOpcionesInforme(o);
  ASSERT_EQ(b.size(), 176u);
  EXPECT_EQ(b.substr(0, 8), std::string("\x01\x00\x00\x00\xff\xff\xff\xff", 8));
  EXPECT_EQ(b.substr(172), std::string("\x04\x03\x02\x01", 4));
  // The file installed with the program holds the defaults.
  EXPECT_EQ(LeeFicheroPrueba(CarpetaFuentes() / "data" / "INFORME.CFG"),
            SerializaOpcionesInforme(OpcionesInformePorDefecto()));
}

TEST_F(OpcionesInformeFichero, FicheroCortoDe52Bytes) {
  // Words 0 to 12 hold 0 except word 8 (1); the program-wide record is still the default one.
  EscribeFicheroPrueba(usuario_, Fichero(13, [](int i) { return i == 8 ? 1 : 0; }));
  OpcionesInforme o{};
  CargaOpcionesInforme(&o);
  const OpcionesInforme def = OpcionesInformePorDefecto();
  for (int i = 0; i <= 12; ++i) EXPECT_EQ(o.opcion[i], i == 8 ? 1 : 0) << i;
  EXPECT_EQ(o.opcion[13], 1);
  EXPECT_EQ(o.opcion[14], 1);
  for (int i = 15; i <= 43; ++i) {
    if (i != 21) {
      EXPECT_EQ(o.opcion[i], def.opcion[i]) << i;
    }
  }
  EXPECT_EQ(o.opcion[21], -1); // no fill for it
  OpcionesInforme global{};
  ObtenOpcionesInforme(&global);
  EXPECT_EQ(SerializaOpcionesInforme(global), SerializaOpcionesInforme(o));

  // A later short file takes the missing words from the record read before, not the defaults.
  EscribeFicheroPrueba(usuario_, Fichero(22, [](int i) { return i == 21 ? 0 : (i == 8 ? 0 : 1); }));
  CargaOpcionesInforme(&o);
  EXPECT_EQ(o.opcion[13], 1); // held by the file: no fill
  EXPECT_EQ(o.opcion[21], 0);
  EXPECT_EQ(o.opcion[38], 0); // 38 and 39 follow word 21 when the file held it
  EXPECT_EQ(o.opcion[39], 0);
  EXPECT_EQ(o.opcion[23], 0); // default 0, and word 23 was not in the file
  EXPECT_EQ(o.opcion[43], 0);

  // A word cut in the middle keeps 0xFF in its missing bytes.
  EscribeFicheroPrueba(usuario_, std::string("\x01\x00", 2));
  CargaOpcionesInforme(&o);
  EXPECT_EQ(o.opcion[0], static_cast<int32_t>(0xFFFF0001u));
  EXPECT_EQ(o.opcion[1], -1);
}

TEST_F(OpcionesInformeFichero, FicheroCompletoSeTomaComoEsta) {
  EscribeFicheroPrueba(usuario_, Fichero(44, [](int i) { return i % 3 == 0 ? -1 : i % 2; }) + "extra");
  OpcionesInforme o{};
  CargaOpcionesInforme(&o);
  for (int i = 0; i < NUM_OPCIONES_INFORME; ++i) EXPECT_EQ(o.opcion[i], i % 3 == 0 ? -1 : i % 2) << i;
}

TEST_F(OpcionesInformeFichero, CopiaInstaladaYFicheroIlegible) {
  EscribeFicheroPrueba(programa_ / "DATOS" / "INFORME.CFG",
                       Fichero(44, [](int i) { return i == 5 ? 0 : 1; }));
  OpcionesInforme o{};
  CargaOpcionesInforme(&o);
  EXPECT_TRUE(fs::exists(usuario_));
  EXPECT_EQ(o.opcion[5], 0);
  EXPECT_EQ(o.opcion[43], 1);

  // No file anywhere: the caller gets the record in force, which stays as it was.
  fs::remove(usuario_);
  fs::remove(programa_ / "DATOS" / "INFORME.CFG");
  o = OpcionesInforme{};
  CargaOpcionesInforme(&o);
  EXPECT_EQ(o.opcion[5], 0);
  for (int i = 0; i < NUM_OPCIONES_INFORME; ++i) {
    EXPECT_EQ(o.opcion[i], i == 5 ? 0 : 1) << i;
  }
  OpcionesInforme global{};
  ObtenOpcionesInforme(&global);
  EXPECT_EQ(global.opcion[5], 0);
  EXPECT_EQ(global.opcion[43], 1);
}

TEST_F(OpcionesInformeFichero, Guardar) {
  OpcionesInforme o = OpcionesInformePorDefecto();
  o.opcion[20] = 1;
  ASSERT_TRUE(GuardaOpcionesInforme(o));
  EXPECT_EQ(LeeFicheroPrueba(usuario_), SerializaOpcionesInforme(o));
  OpcionesInforme global{};
  ObtenOpcionesInforme(&global);
  EXPECT_EQ(global.opcion[20], 1);

  // A failed write still changes the options in effect.
  fs::remove(usuario_);
  fs::create_directory(usuario_);
  o.opcion[20] = 0;
  EXPECT_FALSE(GuardaOpcionesInforme(o));
  ObtenOpcionesInforme(&global);
  EXPECT_EQ(global.opcion[20], 0);
}
